// The late-potential record reader: the head in one block, then each lead from the offset the
// file names, every read bounded by the file's real length.
#include <PluginFrame/RecordReader.h>

#include <platform/Folders.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Returns kRecordRead with all three leads filled to the same length. On other results the record
// is zeroed and the leads are empty, except when a pointer is null: then nothing is touched.
int CMyReadFile::ReadVlpFile(const QString& path, VLPRECORD* record, std::vector<int32_t>* x, std::vector<int32_t>* y,
                             std::vector<int32_t>* z)
{
    if (!record || !x || !y || !z) return kRecordNoFile;
    std::memset(record->bytes, 0, sizeof(record->bytes));
    std::vector<int32_t>* leads[3] = {x, y, z};
    for (std::vector<int32_t>* lead : leads) {
        lead->clear();
        // clear alone keeps the capacity; this asks for the memory of an earlier record to be
        // given back.
        lead->shrink_to_fit();
    }
    if (path.isEmpty()) return kRecordNoFile;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kRecordNoFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kRecordNoFile;
    }
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // Shared exit for a file that opened but cannot be used: it closes the descriptor and drops
    // whatever was already read, including leads completed before a later one failed.
    auto refuse = [&] {
        ::close(fd);
        std::memset(record->bytes, 0, sizeof(record->bytes));
        for (std::vector<int32_t>* lead : leads) {
            lead->clear();
            lead->shrink_to_fit();
        }
        return kRecordRefused;
    };
    if (fileSize < vlprec::kHeadBytes || !platform::ReadFileAt(fd, record->bytes, vlprec::kHeadBytes, 0))
        return refuse();
    const uint64_t n = record->Get<uint32_t>(vlprec::kSampleCount);
    if (n == 0 || record->Get<uint16_t>(vlprec::kSampleRate) == 0) return refuse();
    // Each lead must lie wholly behind the head and inside the file before anything is allocated.
    uint64_t offsets[3];
    for (int k = 0; k < 3; ++k) {
        offsets[k] = record->Get<uint32_t>(static_cast<int>(vlprec::kArrayWords) + 4 * k);
        // The offset is compared with the file size before the subtraction, so the unsigned
        // difference cannot wrap. With 4003 bytes left, 4003 / 4 allows at most 1000 samples.
        if (offsets[k] < vlprec::kHeadBytes || offsets[k] > fileSize || n > (fileSize - offsets[k]) / 4)
            return refuse();
    }
    for (int k = 0; k < 3; ++k) {
        leads[k]->resize(static_cast<std::size_t>(n));
        const long long at = static_cast<long long>(offsets[k]);
        if (!platform::ReadFileAt(fd, leads[k]->data(), static_cast<std::size_t>(n) * 4, at)) return refuse();
    }
    ::close(fd);
    return kRecordRead;
}
