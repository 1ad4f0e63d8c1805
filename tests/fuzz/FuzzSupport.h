// Small helpers shared by the fuzz targets: a bounded reader over the input bytes and a scratch
// file of this process for the entries that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// A file named after the process and `name`, removed at exit: in /dev/shm where there is one
// (writes that flush to disk would slow the targets down), else in the temporary folder.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) : path_(Folder() / ("quenta-fuzz-" + std::to_string(::getpid()) + "-" + name))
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
    bool Write(const void* data, std::size_t size) const
    {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (!file)
            return false;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    static std::filesystem::path Folder()
    {
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
            return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

}  // namespace quenta::fuzz
