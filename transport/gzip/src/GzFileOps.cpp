#include <GzFileOps/GzFileOps.h>

#include <platform/Text.h>

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gzfile {
namespace {

constexpr std::size_t kCompressBlock = 160384;  // bytes read from the source per step
constexpr unsigned kUncompressBlock = 16384;    // uncompressed bytes read per step

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A gzip handle closed on every path unless the caller closes it itself to see the result.
class GzFile {
public:
    GzFile(const std::string& path, const char* mode) : handle_(gzopen(path.c_str(), mode)) {}
    ~GzFile()
    {
        if (handle_ != nullptr)
            gzclose(handle_);
    }
    GzFile(const GzFile&) = delete;
    GzFile& operator=(const GzFile&) = delete;
    gzFile get() const { return handle_; }
    // Closes now; false when zlib reports an error (for a written file: the last data or the
    // trailer did not reach the disk).
    bool Close()
    {
        const int code = gzclose(handle_);
        handle_ = nullptr;
        return code == Z_OK;
    }

private:
    gzFile handle_;
};

// The file system path of a legacy code page path; empty when it cannot be converted.
std::string FsPath(const char* legacyPath)
{
    if (legacyPath == nullptr || *legacyPath == '\0')
        return {};
    bool ok = false;
    std::string path = platform::LegacyToUtf8(legacyPath, &ok);
    return ok ? path : std::string();
}

// Length of a file in bytes, or -1 when it cannot be opened or measured.
long long FileLength(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return -1;
    const long long length = ftello(file.get());
    return length;
}

// Opens `gzPath` for reading and checks that it holds gzip data, not a plain file that zlib
// would read transparently.
bool OpenGzipForCheck(const std::string& gzPath, std::unique_ptr<GzFile>& out)
{
    auto file = std::make_unique<GzFile>(gzPath, "rb");
    if (file->get() == nullptr || gzdirect(file->get()) != 0)
        return false;
    out = std::move(file);
    return true;
}

// True when reading stopped on an error, a truncated stream included.
bool StreamError(gzFile file)
{
    int code = Z_OK;
    gzerror(file, &code);
    return code != Z_OK && code != Z_STREAM_END;
}

}  // namespace

int GzCompressFile(const char* gzPath, const char* sourcePath)
{
    const std::string source = FsPath(sourcePath);
    const std::string target = FsPath(gzPath);
    if (source.empty() || target.empty())
        return 1;
    File in(std::fopen(source.c_str(), "rb"));
    if (!in)
        return 1;
    GzFile out(target, "wb6f");
    if (out.get() == nullptr)
        return 1;

    int result = 0;
    std::vector<unsigned char> block(kCompressBlock);
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), in.get());
        if (std::ferror(in.get())) {
            result = 1;
            break;
        }
        if (n == 0)
            break;
        if (gzwrite(out.get(), block.data(), static_cast<unsigned>(n)) != static_cast<int>(n)) {
            result = 1;
            break;
        }
    }
    if (!out.Close())
        result = 1;
    if (result != 0)
        std::remove(target.c_str());
    return result;
}

int GzUncompressFile(const char* targetPath, const char* gzPath)
{
    const std::string source = FsPath(gzPath);
    const std::string target = FsPath(targetPath);
    if (source.empty() || target.empty())
        return 1;
    GzFile in(source, "rb");
    if (in.get() == nullptr)
        return 1;
    File out(std::fopen(target.c_str(), "wb"));
    if (!out)
        return 1;

    int result = 0;
    std::vector<unsigned char> block(kUncompressBlock);
    for (;;) {
        const int n = gzread(in.get(), block.data(), kUncompressBlock);
        if (n < 0) {
            result = 1;  // corrupt or truncated data
            break;
        }
        if (n == 0) {
            // zlib ends a truncated stream like a complete one and keeps the error for gzerror.
            if (StreamError(in.get()))
                result = 1;
            break;
        }
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(n), out.get())
            != static_cast<std::size_t>(n)) {
            result = 1;
            break;
        }
    }
    if (std::fclose(out.release()) != 0)
        result = 1;
    if (result != 0)
        std::remove(target.c_str());
    return result;
}

int GzCheckCompressed(const char* gzPath, const char* rawPath)
{
    const long long length = FileLength(FsPath(rawPath));
    if (length <= 0)
        return 1;
    std::unique_ptr<GzFile> gz;
    if (!OpenGzipForCheck(FsPath(gzPath), gz))
        return 1;
    // The content reaches at least `length` bytes when a byte can be read at length - 1.
    if (gzseek(gz->get(), static_cast<z_off_t>(length - 1), SEEK_SET) < 0)
        return 1;
    std::vector<unsigned char> block(kUncompressBlock);
    const int n = gzread(gz->get(), block.data(), kUncompressBlock);
    return n > 0 ? 0 : 1;  // 0 bytes: shorter; negative: a read error is no success
}

int GzCheckUncompressed(const char* gzPath, const char* rawPath)
{
    const long long length = FileLength(FsPath(rawPath));
    if (length <= 0)
        return 1;
    std::unique_ptr<GzFile> gz;
    if (!OpenGzipForCheck(FsPath(gzPath), gz))
        return 1;
    if (gzseek(gz->get(), static_cast<z_off_t>(length), SEEK_SET) < 0)
        return 1;
    std::vector<unsigned char> block(kUncompressBlock);
    const int n = gzread(gz->get(), block.data(), kUncompressBlock);
    // Content beyond the raw length, a read error or a truncated stream: no success.
    return n == 0 && !StreamError(gz->get()) ? 0 : 1;
}

}  // namespace gzfile
