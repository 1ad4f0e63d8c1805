// The record reader over the record file module: clears, then reads or refuses.
#include <PluginFrame/RecordReader.h>

#include <EcgRecordFile/EcgRecordFile.h>

#include <platform/Folders.h>

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CMyReadFile::ReadEcgRecord(const QString& path, ECGRECORD* record)
{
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

int CMyReadFile::ReadHrvFile(const QString& path, unsigned char* record)
{
    if (path.isEmpty() || !record) return kRecordNoFile;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kRecordNoFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kRecordNoFile;
    }
    // One block, read in as many pieces as the system hands back; a short file is refused rather
    // than analysed with whatever the buffer held before.
    const long long got = platform::ReadUpTo(fd, record, kHrvRecordBytes);
    ::close(fd);
    int32_t count = 0;
    if (got == kHrvRecordBytes) std::memcpy(&count, record + kHrvSampleCountOffset, 4);
    if (got != kHrvRecordBytes || count < 0 || count > kHrvMaxSamples) {
        std::memset(record, 0, kHrvRecordBytes);
        return kRecordRefused;
    }
    return kRecordRead;
}
