// The two file forms of an ECGRECORD.
//
// Whole image: the 10870740 bytes of the record as in memory.
// Packed: the same blocks in the same order with the two sample areas cut to frameCount frames,
// 70740 + 36 x frameCount bytes; the tail blocks (beat table, extra median beats, texts and the
// two reserved blocks) follow the samples at file offset 41636 + 36 x frameCount.
//
// Every function returns 0 on success and -1 on failure. A failed read leaves the record as it
// was; a failed write leaves any existing file as it was (writes go to a temporary file that is
// renamed over the target).
#pragma once

#include <cstddef>

#include <EcgRecord.h>

// Bytes of a packed file holding `frameCount` frames.
inline constexpr std::size_t kPackedEcgRecordFixedBytes = 70740;
inline constexpr std::size_t kPackedEcgRecordBytesPerFrame = 36;
constexpr std::size_t PackedEcgRecordSize(std::size_t frameCount)
{
    return kPackedEcgRecordFixedBytes + kPackedEcgRecordBytesPerFrame * frameCount;
}

// Reads a packed record file into `record`. The file is opened for reading only. Refused (-1,
// record untouched): an empty or null path, a file that cannot be opened, a frameCount above
// 300000, and a file shorter than its frameCount needs. A file of exactly 10870740 bytes is read
// as a whole image (the workstation hands whole images around under the same names). The
// record is not cleared first: frames at and beyond frameCount keep what the record held.
int ReadPackedEcgRecord(const char* path, ECGRECORD* record);

// Writes `record` as a packed file of 70740 + 36 x frameCount bytes. -1 for an empty path, a
// null record, a frameCount above 300000, or a file that cannot be written.
int WritePackedEcgRecord(const char* path, const ECGRECORD* record);

// Reads a whole-image file into `record`. Refused (-1, record untouched): an empty path, a file
// that cannot be opened, a file that is not exactly 10870740 bytes long, a frameCount above
// 300000.
int ReadWholeEcgRecord(const char* path, ECGRECORD* record);

// Writes the 10870740 bytes of `record` as they stand; -1 for an empty path, a null record, a
// frameCount above 300000 or a file that cannot be written.
int WriteWholeEcgRecord(const char* path, const ECGRECORD* record);
