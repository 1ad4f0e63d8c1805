// The record reader over the record file module: clears, then reads or refuses.
#include <PluginFrame/RecordReader.h>

#include <EcgRecordFile/EcgRecordFile.h>

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CMyReadFile::ReadEcgRecord(const QString& path, ECGRECORD* record) {
  if (path.isEmpty() || !record) return kRecordNoFile;
  std::memset(static_cast<void*>(record), 0, sizeof(ECGRECORD));
  const QByteArray name = QFile::encodeName(path);
  // A file that cannot be opened (or is no regular file) is a missing file, not a bad record.
  const int probe = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (probe < 0) return kRecordNoFile;
  struct stat st {};
  const bool regular = ::fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
  ::close(probe);
  if (!regular) return kRecordNoFile;
  if (ReadPackedEcgRecord(name.constData(), record) != 0) {
    // A refused read may have stopped half way: nothing of it is kept.
    std::memset(static_cast<void*>(record), 0, sizeof(ECGRECORD));
    return kRecordRefused;
  }
  return kRecordRead;
}
