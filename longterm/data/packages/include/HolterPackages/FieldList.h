// Field lists of stored records: one function per record names its fields in file order, and the
// writer, the reader and the byte counter below walk the same list, so a record is written and
// read by one description. A field marked Blank is written as zeros whatever it holds; the reader
// keeps what it finds there in a number and passes over a blank byte run.
//
// A record's list is a function template `Fields(Io& io, Rec<Io, Record>& r)` calling io(field)
// or io.Blank(field) for each field; ListedBytes holds the list to the record's size.
#pragma once

#include <HolterPackages/ByteCursor.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace holter_view {

struct FieldWriter {
    static constexpr bool kReads = false;
    ByteWriter& out;
    void operator()(int32_t v) { out.I32(v); }
    void operator()(int16_t v) { out.I16(v); }
    void operator()(uint8_t v) { out.U8(v); }
    void operator()(float v) { out.F32(v); }
    template <typename T, size_t N>
    void operator()(const T (&values)[N])
    {
        for (const T& v : values)
            (*this)(v);
    }
    template <typename T>
    void Blank(const T&)
    {
        out.Zero(sizeof(T));
    }
};

struct FieldReader {
    static constexpr bool kReads = true;
    ByteReader& in;
    void operator()(int32_t& v) { v = in.I32(); }
    void operator()(int16_t& v) { v = in.I16(); }
    void operator()(uint8_t& v) { v = in.U8(); }
    void operator()(float& v) { v = in.F32(); }
    template <typename T, size_t N>
    void operator()(T (&values)[N])
    {
        for (T& v : values)
            (*this)(v);
    }
    void Blank(int32_t& v) { (*this)(v); }
    void Blank(int16_t& v) { (*this)(v); }
    void Blank(uint8_t&) { in.Skip(1); }
    template <size_t N>
    void Blank(uint8_t (&)[N])
    {
        in.Skip(N);
    }
};

// Counts the bytes a field list covers, to hold each list to its record's size.
struct FieldBytes {
    static constexpr bool kReads = false;
    size_t bytes = 0;
    template <typename T>
    constexpr void operator()(const T&)
    {
        bytes += sizeof(T);
    }
    template <typename T>
    constexpr void Blank(const T&)
    {
        bytes += sizeof(T);
    }
};

// The record as a field list sees it: read into, or written from.
template <typename Io, typename Record>
using Rec = std::conditional_t<Io::kReads, Record, const Record>;

}  // namespace holter_view
