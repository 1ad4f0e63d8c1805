// Packed and whole-image ECGRECORD files. A packed file is the record with the two sample areas
// cut to frameCount frames:
//   file [0, 41636)                 record [0, 41636)          head .. median beats
//   file [41636, +24n)              record 41636               samples (leads 1-12)
//   file [41636 + 24n, +12n)        record 7241636             extraSamples (leads 13-18)
//   file [41636 + 36n, +29104)      record 10841636            beat table .. reserved blocks
#include <EcgRecordFile/EcgRecordFile.h>

#include <platform/Folders.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record files are little-endian images");

namespace {

constexpr std::size_t kHeadBytes = offsetof(ECGRECORD, samples);                      // 41636
constexpr std::size_t kSamplesOffset = offsetof(ECGRECORD, samples);
constexpr std::size_t kExtraOffset = offsetof(ECGRECORD, extraSamples);
constexpr std::size_t kTailOffset = offsetof(ECGRECORD, beatTable);
constexpr std::size_t kTailBytes = kEcgRecordSize - kTailOffset;                     // 29104
constexpr std::size_t kFrameBytes = sizeof(ECGRECORD::samples[0]);                   // 24
constexpr std::size_t kExtraFrameBytes = sizeof(ECGRECORD::extraSamples[0]);         // 12
static_assert(kHeadBytes == 41636 && kExtraOffset == 7241636 && kTailOffset == 10841636);
static_assert(kHeadBytes + kTailBytes == kPackedEcgRecordFixedBytes);
static_assert(kFrameBytes + kExtraFrameBytes == kPackedEcgRecordBytesPerFrame);
static_assert(PackedEcgRecordSize(kEcgRecordMaxFrames) == kEcgRecordSize);

constexpr std::size_t kFrameCountOffset = offsetof(ECGRECORD, frameCount);

// Closes the descriptor when the scope ends.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a regular file for reading; its size goes to `size`.
bool OpenForReading(const char* path, Fd& file, std::size_t& size)
{
    if (path == nullptr || path[0] == '\0') return false;
    file.fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) return false;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    size = static_cast<std::size_t>(st.st_size);
    return true;
}

// The frame count stored in a file (the same offset in both forms); false when the file is too
// short to hold it or the count exceeds what the record can hold.
bool FrameCountOf(int fd, std::size_t fileSize, uint32_t& frames)
{
    if (fileSize < kFrameCountOffset + sizeof frames) return false;
    if (!platform::ReadFileAt(fd, &frames, sizeof frames, kFrameCountOffset)) return false;
    return frames <= static_cast<uint32_t>(kEcgRecordMaxFrames);
}

int ReadWholeOpen(int fd, std::size_t size, ECGRECORD* record)
{
    uint32_t frames = 0;
    if (size != kEcgRecordSize || !FrameCountOf(fd, size, frames)) return -1;
    return platform::ReadFileAt(fd, record, kEcgRecordSize, 0) ? 0 : -1;
}

}  // namespace

int ReadPackedEcgRecord(const char* path, ECGRECORD* record)
{
    Fd file;
    std::size_t size = 0;
    if (record == nullptr || !OpenForReading(path, file, size)) return -1;
    if (size == kEcgRecordSize) return ReadWholeOpen(file.fd, size, record);

    uint32_t frames = 0;
    if (!FrameCountOf(file.fd, size, frames) || size < PackedEcgRecordSize(frames)) return -1;
    auto* bytes = reinterpret_cast<char*>(record);
    const std::size_t sampleBytes = kFrameBytes * frames;
    const std::size_t extraBytes = kExtraFrameBytes * frames;
    const bool ok = platform::ReadFileAt(file.fd, bytes, kHeadBytes, 0)
        && platform::ReadFileAt(file.fd, bytes + kSamplesOffset, sampleBytes, kHeadBytes)
        && platform::ReadFileAt(file.fd, bytes + kExtraOffset, extraBytes, kHeadBytes + sampleBytes)
        && platform::ReadFileAt(file.fd, bytes + kTailOffset, kTailBytes, kHeadBytes + sampleBytes + extraBytes);
    return ok ? 0 : -1;
}

int WritePackedEcgRecord(const char* path, const ECGRECORD* record)
{
    if (path == nullptr || path[0] == '\0' || record == nullptr) return -1;
    const uint32_t frames = record->frameCount;
    if (frames > static_cast<uint32_t>(kEcgRecordMaxFrames)) return -1;
    const auto* bytes = reinterpret_cast<const char*>(record);
    const std::size_t sampleBytes = kFrameBytes * frames;
    const std::size_t extraBytes = kExtraFrameBytes * frames;
    std::string image;
    image.reserve(PackedEcgRecordSize(frames));
    image.append(bytes, kHeadBytes);
    image.append(bytes + kSamplesOffset, sampleBytes);
    image.append(bytes + kExtraOffset, extraBytes);
    image.append(bytes + kTailOffset, kTailBytes);
    return platform::WriteFileAtomically(path, image) ? 0 : -1;
}

int ReadWholeEcgRecord(const char* path, ECGRECORD* record)
{
    Fd file;
    std::size_t size = 0;
    if (record == nullptr || !OpenForReading(path, file, size)) return -1;
    return ReadWholeOpen(file.fd, size, record);
}

int WriteWholeEcgRecord(const char* path, const ECGRECORD* record)
{
    if (path == nullptr || path[0] == '\0' || record == nullptr) return -1;
    // A count the record cannot hold would make a file that no reader accepts.
    if (record->frameCount > static_cast<uint32_t>(kEcgRecordMaxFrames)) return -1;
    const std::string_view image(reinterpret_cast<const char*>(record), kEcgRecordSize);
    return platform::WriteFileAtomically(path, image) ? 0 : -1;
}
