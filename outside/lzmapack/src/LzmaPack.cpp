// LZMA-alone packing of whole files through liblzma, streamed in fixed blocks (no file is held
// in memory), with the target written through a temporary file and a rename.
#include <LzmaPack/LzmaPack.h>

#include <lzma.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockBytes = 1 << 20;
constexpr int kDefaultPreset = 6;

enum Result { kDone = 0, kBadArgument = -1, kBadStream = -2, kWriteFailed = -3, kNoMemory = -4 };

// A file descriptor closed on every path.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

struct Stream {
    lzma_stream s = LZMA_STREAM_INIT;
    ~Stream() { lzma_end(&s); }
};

// Bytes read (fewer only at the end of the file), or -1 on an error.
ssize_t ReadSome(int fd, uint8_t* to, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool WriteAll(int fd, const uint8_t* from, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, from, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        from += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Where the output of a coder goes: a temporary file beside the target, or a comparison with
// the bytes of an existing file.
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool Put(const uint8_t* bytes, size_t size) = 0;
};

class TempFileSink : public Sink {
public:
    explicit TempFileSink(const std::string& target)
    {
        pattern_ = target + ".XXXXXX";
        fd_ = ::mkstemp(pattern_.data());
    }
    ~TempFileSink() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_ && fd_ >= 0)
            ::unlink(pattern_.c_str());
    }
    bool IsOpen() const { return fd_ >= 0; }
    bool Put(const uint8_t* bytes, size_t size) override { return WriteAll(fd_, bytes, size); }
    // Flushes, closes and renames over the target; false (temporary file removed) on failure.
    bool Commit(const std::string& target)
    {
        if (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0) {
            return false;
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || ::rename(pattern_.c_str(), target.c_str()) != 0) {
            ::unlink(pattern_.c_str());
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    std::string pattern_;
    int fd_ = -1;
    bool committed_ = false;
};

class CompareSink : public Sink {
public:
    explicit CompareSink(int fd) : fd_(fd), buffer_(kBlockBytes) {}
    bool Put(const uint8_t* bytes, size_t size) override
    {
        while (size > 0) {
            const size_t step = std::min(size, buffer_.size());
            if (ReadSome(fd_, buffer_.data(), step) != static_cast<ssize_t>(step) ||
                std::memcmp(buffer_.data(), bytes, step) != 0)
                return false;
            bytes += step;
            size -= step;
        }
        return true;
    }
    // True when the compared file has no bytes left.
    bool AtEnd()
    {
        uint8_t extra = 0;
        return ReadSome(fd_, &extra, 1) == 0;
    }

private:
    int fd_;
    std::vector<uint8_t> buffer_;
};

// Runs the prepared coder over the whole input file into the sink. kDone only when the coder
// reached its end of stream after the last input byte; a decoder given a stream that stops
// early, carries bytes after its end or fails its checks gives kBadStream.
int Run(lzma_stream& s, int in, Sink& sink, bool decoding)
{
    std::vector<uint8_t> inBuf(kBlockBytes), outBuf(kBlockBytes);
    lzma_action action = LZMA_RUN;
    s.next_out = outBuf.data();
    s.avail_out = outBuf.size();
    for (;;) {
        if (s.avail_in == 0 && action == LZMA_RUN) {
            const ssize_t n = ReadSome(in, inBuf.data(), inBuf.size());
            if (n < 0)
                return kBadArgument;
            s.next_in = inBuf.data();
            s.avail_in = static_cast<size_t>(n);
            if (static_cast<size_t>(n) < inBuf.size())
                action = LZMA_FINISH;
        }
        const lzma_ret ret = lzma_code(&s, action);
        if (s.avail_out == 0 || ret == LZMA_STREAM_END) {
            const size_t size = outBuf.size() - s.avail_out;
            if (size > 0 && !sink.Put(outBuf.data(), size))
                return kWriteFailed;
            s.next_out = outBuf.data();
            s.avail_out = outBuf.size();
        }
        if (ret == LZMA_STREAM_END) {
            if (!decoding)
                return kDone;
            // Bytes after the end of the stream: not a file this packer wrote.
            if (s.avail_in != 0)
                return kBadStream;
            if (action == LZMA_RUN) {
                uint8_t extra = 0;
                if (ReadSome(in, &extra, 1) != 0)
                    return kBadStream;
            }
            return kDone;
        }
        if (ret == LZMA_MEM_ERROR)
            return kNoMemory;
        if (ret != LZMA_OK)
            return decoding ? kBadStream : kBadArgument;
        // The input is used up and the coder wants more: a truncated stream.
        if (decoding && action == LZMA_FINISH && s.avail_in == 0 && s.avail_out != 0)
            return kBadStream;
    }
}

bool MakeEncoder(lzma_stream& s, int option)
{
    lzma_options_lzma options;
    const uint32_t preset = (option >= 0 && option <= 9) ? static_cast<uint32_t>(option) : kDefaultPreset;
    if (lzma_lzma_preset(&options, preset))
        return false;
    return lzma_alone_encoder(&s, &options) == LZMA_OK;
}

// The memory limit refuses headers that ask for huge dictionaries (the largest preset needs
// about 65 MiB to unpack).
constexpr uint64_t kDecoderMemoryLimit = 256ull << 20;

bool MakeDecoder(lzma_stream& s) { return lzma_alone_decoder(&s, kDecoderMemoryLimit) == LZMA_OK; }

int OpenForReading(const char* path)
{
    struct stat st {};
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int Convert(const char* source, const char* target, bool decoding, int option)
{
    if (source == nullptr || target == nullptr || *source == '\0' || *target == '\0')
        return kBadArgument;
    Fd in(OpenForReading(source));
    if (in.fd < 0)
        return kBadArgument;
    Stream stream;
    if (!(decoding ? MakeDecoder(stream.s) : MakeEncoder(stream.s, option)))
        return kNoMemory;
    TempFileSink out(target);
    if (!out.IsOpen())
        return kWriteFailed;
    const int result = Run(stream.s, in.fd, out, decoding);
    if (result != kDone)
        return result;
    return out.Commit(target) ? kDone : kWriteFailed;
}

// 1 when unpacking `packed` gives exactly the bytes of `plain`.
int PackedMatches(const char* packed, const char* plain, bool packedIsSource)
{
    if (packed == nullptr || plain == nullptr)
        return kBadArgument;
    Fd packedFd(OpenForReading(packed));
    Fd plainFd(OpenForReading(plain));
    const int sourceFd = packedIsSource ? packedFd.fd : plainFd.fd;
    if (sourceFd < 0)
        return kBadArgument;
    if (packedFd.fd < 0 || plainFd.fd < 0)
        return 0;
    Stream stream;
    if (!MakeDecoder(stream.s))
        return kNoMemory;
    CompareSink compare(plainFd.fd);
    return Run(stream.s, packedFd.fd, compare, true) == kDone && compare.AtEnd() ? 1 : 0;
}

}  // namespace

int Pravk_LzmaPackEncode(const char* source, const char* target, int option)
{
    return Convert(source, target, false, option);
}

int Pravk_LzmaPackDecode(const char* source, const char* target, int /*option*/)
{
    return Convert(source, target, true, 0);
}

int Pravk_IsEncodeDone(const char* source, const char* target) { return PackedMatches(target, source, false); }

int Pravk_IsDecodeDone(const char* source, const char* target) { return PackedMatches(source, target, true); }
