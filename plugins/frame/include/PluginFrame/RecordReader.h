// The plug-ins' reader of packed ECG record files.
#pragma once

#include <EcgRecord.h>

#include <QString>

// Results of CMyReadFile::ReadEcgRecord.
inline constexpr int kRecordRead = 0;
// The path is empty or the file cannot be opened: the caller shows its missing-file text.
inline constexpr int kRecordNoFile = -1;
// The file opened but is not a record this reader can hold (a frame count above 300000, a file
// shorter than its frame count needs): the caller shows its unsupported-recording text.
inline constexpr int kRecordRefused = -2;

class CMyReadFile {
public:
  virtual ~CMyReadFile() = default;
  // Reads the packed (or whole-image) record file at `path` into `record`. An empty path leaves
  // the record untouched; any other path clears the record first, so a file that cannot be read
  // never leaves the previous patient's recording behind.
  int ReadEcgRecord(const QString& path, ECGRECORD* record);
};
