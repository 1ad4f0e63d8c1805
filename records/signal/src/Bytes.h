// Bounded little-endian access to a received record. Every read is checked against the
// record's real length by the caller through Fits(); the getters themselves never read past
// the end (they return 0 out of range), so a missed check cannot become an overread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace records {

class Bytes {
public:
    Bytes(const uint8_t* data, uint64_t size) : data_(data), size_(data ? size : 0) {}

    uint64_t Size() const { return size_; }
    const uint8_t* Data() const { return data_; }

    // True when [offset, offset + length) lies inside the record.
    bool Fits(uint64_t offset, uint64_t length) const
    {
        return offset <= size_ && length <= size_ - offset;
    }

    template <typename T>
    T Get(uint64_t offset) const
    {
        T value{};
        if (Fits(offset, sizeof(T)))
            std::memcpy(&value, data_ + offset, sizeof(T));
        return value;
    }
    uint8_t U8(uint64_t offset) const { return Get<uint8_t>(offset); }
    uint16_t U16(uint64_t offset) const { return Get<uint16_t>(offset); }
    int16_t I16(uint64_t offset) const { return Get<int16_t>(offset); }
    uint32_t U32(uint64_t offset) const { return Get<uint32_t>(offset); }
    int32_t I32(uint64_t offset) const { return Get<int32_t>(offset); }

    // Copies `length` bytes to `dest`; zero-fills what lies outside the record.
    void Copy(uint64_t offset, void* dest, uint64_t length) const
    {
        if (Fits(offset, length)) {
            std::memcpy(dest, data_ + offset, length);
            return;
        }
        std::memset(dest, 0, length);
    }

    // Single-byte text of at most `length` bytes, ending at the first NUL.
    std::string_view Text(uint64_t offset, uint64_t length) const
    {
        if (!Fits(offset, length))
            return {};
        const char* p = reinterpret_cast<const char*>(data_ + offset);
        return std::string_view(p, ::strnlen(p, length));
    }

private:
    const uint8_t* data_;
    uint64_t size_;
};

// Little-endian stores into a writable buffer whose bounds the caller has checked.
template <typename T>
inline void Put(uint8_t* dest, uint64_t offset, T value)
{
    std::memcpy(dest + offset, &value, sizeof(T));
}

}  // namespace records
