// Little-endian field access over byte buffers: a growing writer and a reader bounded by the
// length of the bytes it was given. The reader never reads past its end; a read beyond it gives
// zero and marks the reader short, so callers check the length first and the flag after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace holter_view {

static_assert(sizeof(float) == 4);

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void U8(uint8_t v) { m_out.push_back(v); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U16(uint16_t v)
    {
        m_out.push_back(static_cast<uint8_t>(v & 0xFFu));
        m_out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_out.push_back(static_cast<uint8_t>((v >> shift) & 0xFFu));
    }
    void F32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Zero(size_t count) { m_out.insert(m_out.end(), count, 0); }
    void Bytes(const uint8_t* bytes, size_t count) { m_out.insert(m_out.end(), bytes, bytes + count); }
    size_t Size() const { return m_out.size(); }

private:
    std::vector<uint8_t>& m_out;
};

class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(bytes == nullptr ? 0 : length) {}

    uint8_t U8()
    {
        if (!Take(1))
            return 0;
        return m_bytes[m_pos++];
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint16_t U16()
    {
        if (!Take(2))
            return 0;
        const uint16_t v = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint32_t U32()
    {
        if (!Take(4))
            return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | m_bytes[m_pos + static_cast<size_t>(i)];
        m_pos += 4;
        return v;
    }
    float F32()
    {
        const uint32_t bits = U32();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void Skip(size_t count)
    {
        if (Take(count))
            m_pos += count;
    }
    // Copies count bytes out (zeros when the reader is short of them).
    void Bytes(uint8_t* out, size_t count)
    {
        if (!Take(count)) {
            std::memset(out, 0, count);
            return;
        }
        std::memcpy(out, m_bytes + m_pos, count);
        m_pos += count;
    }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_length - m_pos; }
    bool Short() const { return m_short; }

private:
    bool Take(size_t count)
    {
        if (count > m_length - m_pos) {
            m_short = true;
            m_pos = m_length;
            return false;
        }
        return true;
    }

    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_pos = 0;
    bool m_short = false;
};

}  // namespace holter_view
