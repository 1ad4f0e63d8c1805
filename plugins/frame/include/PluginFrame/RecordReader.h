// The plug-ins' reader of packed ECG record files.
#pragma once

#include <EcgRecord.h>
#include <VlpRecord.h>

#include <QString>

#include <cstdint>
#include <vector>

// Results of CMyReadFile::ReadEcgRecord.
inline constexpr int kRecordRead = 0;
// The path is empty or the file cannot be opened: the caller shows its missing-file text.
inline constexpr int kRecordNoFile = -1;
// The file opened but is not a record this reader can hold (a frame count above 300000, a file
// shorter than its frame count needs): the caller shows its unsupported-recording text.
inline constexpr int kRecordRefused = -2;

// The HRV data record: one block of this many bytes, read whole.
inline constexpr int kHrvRecordBytes = 605836;
// Offsets the HRV record reader checks: the sample count and the capacity of the lead.
inline constexpr int kHrvSampleCountOffset = 740;
inline constexpr int kHrvSamplesOffset = 4812;
inline constexpr int kHrvMaxSamples = 300000;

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
};
