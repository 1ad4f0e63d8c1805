// The plug-ins' reader of packed ECG record files.
#pragma once

#include <EcgRecord.h>
#include <HrvDataRecord.h>
#include <MirelRecords.h>
#include <RestEcgRecord.h>
#include <VlpRecord.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// Results of CMyReadFile::ReadEcgRecord.
inline constexpr int kRecordRead = 0;
// The path is empty or the file cannot be opened: the caller shows its missing-file text.
inline constexpr int kRecordNoFile = -1;
// The file opened but is not a record this reader can hold (a frame count above 300000, a file
// shorter than its frame count needs): the caller shows its unsupported-recording text.
inline constexpr int kRecordRefused = -2;

// The HRV data record: one block of this many bytes, read whole (layout in HrvDataRecord.h).
inline constexpr int kHrvRecordBytes = hrvrec::kRecordBytes;
inline constexpr int kHrvSampleCountOffset = hrvrec::kSampleCount;
inline constexpr int kHrvSamplesOffset = hrvrec::kSamples;
inline constexpr int kHrvMaxSamples = hrvrec::kMaxSamples;

// Room of the resting-analysis record the converters read and write: 18 leads of 60000 samples.
inline constexpr std::size_t kAnalysisImageBytes = kRestEcgRecordSizeSmall;

// Packed local date (year << 16 | month << 8 | day) and time (hour << 16 | minute << 8 | second)
// of a conversion; the stream converters ask the clock they are given (the local time when null).
struct ReaderDateTime {
    uint32_t date = 0;
    uint32_t time = 0;
};
using ReaderClock = ReaderDateTime (*)();

class CMyReadFile {
public:
    virtual ~CMyReadFile() = default;
    // Reads the packed (or whole-image) record file at `path` into `record`. An empty path leaves
    // the record untouched; any other path clears the record first, so a file that cannot be read
    // never leaves the previous patient's recording behind.
    int ReadEcgRecord(const QString& path, ECGRECORD* record);
    // Reads the first kHrvRecordBytes bytes of the HRV data record at `path` into `record` (room
    // for kHrvRecordBytes bytes). kRecordNoFile when the path is empty or cannot be opened as a
    // regular file (the record is untouched); kRecordRefused, with the record cleared, when the
    // file is shorter than one record or its sample count lies outside 0..300000, so that nothing
    // past the recording is ever taken for samples.
    int ReadHrvFile(const QString& path, unsigned char* record);
    // Reads the late-potential data record at `path`: its first vlprec::kHeadBytes bytes into
    // `record` and its X, Y and Z leads from the offsets the file names. The record and the three
    // leads are cleared first. kRecordNoFile when the path is empty or cannot be opened as a
    // regular file; kRecordRefused, with everything cleared, when the file is shorter than the
    // head, its sample count or rate is 0, or an array starts inside the head or runs past the
    // file's end. Nothing is allocated before the file is known to hold the leads.
    int ReadVlpFile(const QString& path, VLPRECORD* record, std::vector<int32_t>* x, std::vector<int32_t>* y,
                    std::vector<int32_t>* z);
    // Writes the late-potential record: the three leads (each at least the record's sample count
    // long) at 56432, 56432 + 4n and 56432 + 8n, the head at 0 with those offsets and a zero in
    // the four array words (four zeros when the count is 0). -1 when the path is empty, the
    // record is null, a lead is shorter than the count or the file cannot be written; a failed
    // write leaves any earlier file as it was.
    int WriteVlpFile(const QString& path, const VLPRECORD* record, const std::vector<int32_t>& x,
                     const std::vector<int32_t>& y, const std::vector<int32_t>& z);
    // Writes the kHrvRecordBytes bytes of `record`. -1 as WriteVlpFile.
    int WriteHrvFile(const QString& path, const unsigned char* record);

    // The packed record file (0, or -1 for an empty path, a null record, a file that cannot be
    // opened or written, or a frame count above 300000).
    int WriteEcgRecord(const QString& path, const ECGRECORD* record);
    // Whole-image files. Reads give -1 with the buffer untouched when the path is empty, the
    // buffer null, the file missing or shorter than its form; writes give -1 when the file
    // cannot be written, leaving any earlier file as it was.
    int ReadEcgImage(const QString& path, ECGRECORD* record);
    int WriteEcgImage(const QString& path, const ECGRECORD* record);
    int ReadAnalysisImage(const QString& path, RESTECG_RECORD* record);  // kAnalysisImageBytes
    int ReadMirelKfImage(const QString& path, MIRELKF_RECORD* record);
    int WriteMirelKfImage(const QString& path, const MIRELKF_RECORD* record);
    int ReadMirelKeImage(const QString& path, MIRELKE_RECORD* record);
    int WriteMirelKeImage(const QString& path, const MIRELKE_RECORD* record);
    // The first 72 bytes of a record file; the 208-byte patient block from offset 72.
    int ReadRecordHead(const QString& path, unsigned char* head);
    int ReadPatientBlock(const QString& path, unsigned char* patient);

    // Writes `record` in the packed-file layout into `buffer` (room for 70740 + 36 x frameCount
    // bytes) and returns that length, also through `length`. 0 for a null record or buffer or a
    // frame count above 300000.
    int PackEcgRecord(const ECGRECORD* record, unsigned char* buffer, int32_t* length);
    // The reverse from `length` bytes. -1, the record untouched, for a null buffer or record, a
    // frame count above 300000 or a buffer shorter than its frame count needs; else 0.
    int UnpackEcgRecord(const unsigned char* buffer, std::size_t length, ECGRECORD* record);
    // Multiplies every sample below frameCount (at most 300000) of the twelve and the six extra
    // leads by `factor`, clamped to 16 bits and truncated; countsPerMillivolt becomes the smallest
    // integer not below countsPerMillivolt x factor (0 when that is negative). Returns 0.
    int ScaleEcgRecord(ECGRECORD* record, float factor);
    // "2016-08-18" and "  14:30:05" (two leading blanks) of packed dates and times.
    QString FormatDate(uint32_t packed) const;
    QString FormatTime(uint32_t packed) const;
    // Fills `field` with `size` zero bytes and writes `text` into it in the legacy code page, at
    // most size - 1 bytes.
    void SetNarrowText(const QString& text, char* field, int size) const;
    // The record form the device name belongs to: 0 Mirel-KE, 1 Mirel-KF, 2 ECGRECORD,
    // 3 resting-analysis record.
    int GetDeviceFormat(const ECGRECORD* head) const;

    // Converters between ECGRECORD and the other record forms. They read only what the source
    // form holds and return 0 (-1 for a null argument, the target untouched). The resting-analysis
    // record takes kAnalysisImageBytes bytes.
    int AnalysisToEcgRecord(ECGRECORD* target, const RESTECG_RECORD* source);
    int EcgRecordToAnalysis(RESTECG_RECORD* target, const ECGRECORD* source);
    // As EcgRecordToAnalysis with the samples from `startFrame` on (-1 when it lies outside the
    // recording).
    int EcgRecordToAnalysisFrom(RESTECG_RECORD* target, const ECGRECORD* source, int startFrame);
    // Into a prepared record (nothing cleared): the name split at its first blank, sex 1 or 2,
    // the age in years, the measurements, the scale and the samples.
    int EcgRecordToAnalysisSplitName(const ECGRECORD* source, RESTECG_RECORD* target);
    int MirelKfToEcgRecord(ECGRECORD* target, const MIRELKF_RECORD* source);
    int EcgRecordToMirelKf(MIRELKF_RECORD* target, const ECGRECORD* source);
    int MirelKeToEcgRecord(ECGRECORD* target, const MIRELKE_RECORD* source);
    int EcgRecordToMirelKe(MIRELKE_RECORD* target, const ECGRECORD* source);
    // The device data stream of `length` bytes. 1, the target untouched, when the stream is
    // shorter than kDeviceStreamSize or does not begin with 0xFF, 0x00, 0xAA, 0x55, "OK".
    int StreamToEcgRecord(ECGRECORD* target, const unsigned char* stream, std::size_t length,
                          ReaderClock clock = nullptr);
    int StreamToAnalysis(RESTECG_RECORD* target, const unsigned char* stream, std::size_t length,
                         ReaderClock clock = nullptr);

    // Filter settings: the device's filter code as a filter word, and the resting-analysis
    // record's three settings {a, b, type} with the further byte as a filter word and back.
    static uint16_t FilterCodeToWord(int code);
    static uint16_t PackFilterWord(const uint16_t settings[3], uint16_t extra);
    static void UnpackFilterWord(uint16_t word, uint16_t settings[3]);
};
