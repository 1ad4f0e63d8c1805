// Small helpers shared by the fuzz targets: a bounded reader over the input bytes and a scratch
// file of this process for the entries that take a path.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace quenta::fuzz {

// Reads fixed-width little-endian values from the front of the input; past the end every value
// reads as zero. Rest() is what the values have not consumed.
class InputReader {
public:
    InputReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take()
    {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_ - used_);
        std::memcpy(&value, data_ + used_, n);
        used_ += n;
        return value;
    }
    const uint8_t* RestData() const { return data_ + used_; }
    std::size_t RestSize() const { return size_ - used_; }
    std::string_view Rest() const { return {reinterpret_cast<const char*>(RestData()), RestSize()}; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

// Where scratch files go: /dev/shm where there is one (writes that flush to disk would slow the
// targets down), else the temporary folder.
inline std::filesystem::path ScratchRoot()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Replaces the file's content; false when it cannot be written.
inline bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// A file named after the process and `name`, removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) : path_(ScratchRoot() / ("quenta-fuzz-" + std::to_string(::getpid()) + "-" + name))
    {
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's content; false when it cannot be written.
    bool Write(const void* data, std::size_t size) const { return WriteFile(path_, data, size); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An empty folder named after the process and `name`, removed with everything in it at exit, in
// the same place as the scratch files.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(ScratchRoot() / ("quenta-fuzz-" + std::to_string(::getpid()) + "-" + name))
    {
        Empty();
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Removes everything in the folder; false when it cannot be made empty.
    bool Empty() const
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        return std::filesystem::create_directories(path_, error) && !error;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole content of a file (empty when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// Whether a folder or one below it holds a file.
inline bool HoldsFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!it->is_directory())
            return true;
    return false;
}

// Files this process writes stop growing at `bytes`: a write past it fails (as on a full disk)
// instead of ending the process. For the unpackers, whose few input bytes may stand for gigabytes.
inline bool LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Ends the run when a target cannot reach the code it fuzzes (a library that does not load, an
// entry it does not export, a peer that cannot be set up): a target that returned at once would
// run thousands of empty inputs and pass.
[[noreturn]] inline void Unreachable(const std::string& what)
{
    std::fprintf(stderr, "fuzz target cannot reach its code: %s\n", what.c_str());
    std::abort();
}

}  // namespace quenta::fuzz
