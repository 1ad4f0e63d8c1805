/*
 * Converts file content between its form on disk and the zlib stream used in transfers. For an
 * upload, ReadWholeFile fills a vector, and DeflateUploadBuffer compresses it through
 * CompressAtLevel, a second time without compression if the first try saved nothing.
 * InflateDownloadBuffer goes the other way and grows its output up to the caller's limit. No state
 * is kept between calls, and failures are reported through return values.
 */
#include "FileTransport.h"

#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace teleconsult {
namespace {

bool CompressAtLevel(const unsigned char* data, std::size_t length, int level,
                     std::vector<unsigned char>& stream)
{
    // compressBound gives the worst-case size, so the output has room at either level. compress2
    // then replaces capacity with the real length, and the second resize trims the vector to it.
    uLongf capacity = compressBound(static_cast<uLong>(length));
    stream.resize(capacity);
    if (compress2(stream.data(), &capacity, data, static_cast<uLong>(length), level) != Z_OK)
        return false;
    stream.resize(capacity);
    return true;
}

}  // namespace

bool DeflateUploadBuffer(const unsigned char* data, std::size_t length,
                         std::vector<unsigned char>& stream)
{
    if (length > std::numeric_limits<uint32_t>::max())
        return false;
    static const unsigned char kNothing = 0;
    if (data == nullptr)
        data = &kNothing;
    if (!CompressAtLevel(data, length, Z_DEFAULT_COMPRESSION, stream))
        return false;
    // Equal length also counts as not shrunk. An empty file always takes the second pass, because
    // even its stream has a header and trailer. That pass overwrites the first result.
    if (stream.size() < length)
        return true;
    // Not shrunk: the stored (raw) blocks of the deflate format carry the bytes as they are.
    return CompressAtLevel(data, length, Z_NO_COMPRESSION, stream);
}

std::unique_ptr<unsigned char[]> InflateDownloadBuffer(const unsigned char* data,
                                                       std::size_t length, uint64_t maxLength,
                                                       uint64_t& inflatedLength)
{
    if (data == nullptr || length == 0)
        return nullptr;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return nullptr;
    // Releases zlib's state on every exit below, including an exception from new.
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};

    // Start from a guess and double: no pass over the data twice, no quadratic copying.
    uint64_t capacity = std::min<uint64_t>(std::max<uint64_t>(uint64_t{length} * 4, 64 * 1024),
                                           std::max<uint64_t>(maxLength, 1));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]);
    uint64_t produced = 0;
    const unsigned char* next = data;
    std::size_t left = length;
    for (;;) {
        if (produced == capacity) {
            // With maxLength 100000 and 1000 input bytes, capacity goes from 65536 to 100001 and
            // then stops here.
            if (capacity >= maxLength + 1)
                return nullptr;
            // One byte beyond the limit is room enough to see that the content is too long.
            const uint64_t grown = std::min<uint64_t>(capacity * 2, maxLength + 1);
            std::unique_ptr<unsigned char[]> larger(new unsigned char[grown]);
            std::memcpy(larger.get(), buffer.get(), produced);
            buffer = std::move(larger);
            capacity = grown;
        }
        // zlib counts in 32-bit uInt, so larger input and output are handed over in pieces of at
        // most 1 GiB.
        const uInt inChunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        const uInt outChunk = static_cast<uInt>(std::min<uint64_t>(capacity - produced, 1u << 30));
        z.next_in = const_cast<Bytef*>(next);
        z.avail_in = inChunk;
        z.next_out = buffer.get() + produced;
        z.avail_out = outChunk;
        const int code = inflate(&z, Z_NO_FLUSH);
        // inflate lowers avail_in and avail_out by what it used, so the differences are the bytes
        // consumed and produced in this round.
        next += inChunk - z.avail_in;
        left -= inChunk - z.avail_in;
        produced += outChunk - z.avail_out;
        if (produced > maxLength)
            return nullptr;
        if (code == Z_STREAM_END)
            break;
        if (code == Z_BUF_ERROR && left == 0 && z.avail_out != 0)
            return nullptr;  // truncated stream
        if (code != Z_OK && code != Z_BUF_ERROR)
            return nullptr;  // not zlib data, or corrupt
        if (left == 0 && z.avail_out != 0)
            return nullptr;  // the input ended before the stream did
    }
    // Set on success only; the null returns leave it untouched.
    inflatedLength = produced;
    return buffer;
}

ReadStatus ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return ReadStatus::Missing;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return ReadStatus::OpenFailed;
    struct Close {
        std::FILE* f;
        ~Close() { std::fclose(f); }
    } close{file};
    struct stat opened {};
    // Checks the opened file and not the path again, so type and size belong to what is read even
    // if the path was replaced meanwhile.
    if (::fstat(fileno(file), &opened) != 0 || !S_ISREG(opened.st_mode)
        || static_cast<uint64_t>(opened.st_size) > std::numeric_limits<uint32_t>::max())
        return ReadStatus::ReadFailed;
    bytes.resize(static_cast<std::size_t>(opened.st_size));
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    if (std::ferror(file))
        return ReadStatus::ReadFailed;
    bytes.resize(n);  // what was actually read is what goes out
    return ReadStatus::Ok;
}

std::u16string UploadFileName(const std::u16string& path)
{
    // "/in/a.dat" gives "a.dat"; a path ending in a separator gives an empty name.
    const auto cut = path.find_last_of(u"/\\");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

std::u16string UploadFileExtension(const std::u16string& fileName)
{
    const auto dot = fileName.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : fileName.substr(dot + 1);
}

}  // namespace teleconsult
