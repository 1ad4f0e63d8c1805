// Test helpers: a fixed clock, a counting sample allocator, record byte builders and the
// object under test wired to them.
#pragma once

#include "EcgSignal.h"
#include "TimeConvert.h"

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace records::test {

// The clock every test converter reads; tests set it.
inline platform::SystemTime& FixedNow()
{
    static platform::SystemTime now{2024, 2, 4, 29, 10, 0, 0, 0};  // Thursday 2024-02-29 10:00
    return now;
}
inline platform::SystemTime FixedClock() { return FixedNow(); }

inline platform::SystemTime Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    platform::SystemTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    t.hour = hh;
    t.minute = mm;
    t.second = ss;
    return t;
}

// Buffers handed out by the allocator; freed by the fixture.
inline std::vector<int16_t*>& Allocations()
{
    static std::vector<int16_t*> list;
    return list;
}
inline int16_t* CountingAllocator(uint32_t count)
{
    auto* p = new int16_t[count]();
    Allocations().push_back(p);
    return p;
}

// A VCG calculation that marks what it was given.
inline bool FakeVcg(VCGPARA_IN* in, VCGPARA_OUT* out)
{
    out->planes[0][0] = in->count;
    out->planes[0][1] = in->sampleRate;
    out->planes[0][2] = static_cast<int16_t>(in->countsPerMillivolt);
    out->planes[0][3] = static_cast<int16_t>(in->qrsOnset);
    out->planes[0][4] = in->samples[0];     // first X sample
    out->planes[0][5] = in->samples[2999];  // last Z sample
    out->tQrsRatio = 1.5f;
    return true;
}
inline bool MissingVcg(VCGPARA_IN*, VCGPARA_OUT*) { return false; }

// Writable record image with little-endian stores.
struct Record {
    std::vector<uint8_t> bytes;
    explicit Record(std::size_t size) : bytes(size, 0) {}
    // Stores outside the image are dropped, so a fixture can be built shorter than its layout.
    template <typename T>
    void Set(std::size_t offset, T value)
    {
        if (offset + sizeof(T) <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    void Text(std::size_t offset, const std::string& text)
    {
        if (offset + text.size() <= bytes.size()) std::memcpy(bytes.data() + offset, text.data(), text.size());
    }
    int16_t I16(std::size_t offset) const { int16_t v; std::memcpy(&v, bytes.data() + offset, 2); return v; }
    uint32_t U32(std::size_t offset) const { uint32_t v; std::memcpy(&v, bytes.data() + offset, 4); return v; }
};

// The caller's blocks, filled with a pattern so that untouched blocks can be recognised.
struct Blocks {
    SEcgRecordHeader header;
    tagECGCheckList exam;
    tagECGPatient patient;
    SEcgWaveSettings wave;
    SEcgRhythmBlock rhythm;
    tagECGResult results;
    std::vector<EVERYBEATPAR> beatParams = std::vector<EVERYBEATPAR>(kEcgBeatParamCapacity);

    explicit Blocks(uint8_t fill = 0)
    {
        std::memset(&header, fill, sizeof header);
        std::memset(&exam, fill, sizeof exam);
        std::memset(&patient, fill, sizeof patient);
        std::memset(&wave, fill, sizeof wave);
        std::memset(&rhythm, fill, sizeof rhythm);
        std::memset(&results, fill, sizeof results);
        wave.Samples = nullptr;
        wave.Templates = nullptr;
        results.Diagnosis = nullptr;
        results.Feature = nullptr;
        results.BeatParams = beatParams.data();
    }
    bool SameAs(const Blocks& other) const
    {
        return std::memcmp(&header, &other.header, sizeof header) == 0 &&
               std::memcmp(&exam, &other.exam, sizeof exam) == 0 &&
               std::memcmp(&patient, &other.patient, sizeof patient) == 0 &&
               std::memcmp(&wave, &other.wave, sizeof wave) == 0 &&
               std::memcmp(&rhythm, &other.rhythm, sizeof rhythm) == 0 &&
               std::memcmp(&results, &other.results, offsetof(tagECGResult, BeatParams)) == 0;
    }
};

inline std::string Utf8(const char16_t* field, std::size_t capacity) { return platform::FieldToUtf8(field, capacity); }
template <std::size_t N>
std::string Utf8(const char16_t (&field)[N]) { return platform::FieldToUtf8(field, N); }

// Fixture: the object under test with the fixed clock and a fake VCG calculation.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FixedNow() = Date(2024, 2, 29, 10, 0, 0);
        FixedNow().dayOfWeek = 4;
    }
    void TearDown() override
    {
        for (int16_t* p : Allocations()) delete[] p;
        Allocations().clear();
    }
    // Parses `bytes` from an exactly sized heap copy, so that any read past the end is caught
    // under AddressSanitizer.
    int Parse(const std::vector<uint8_t>& bytes, Blocks& b, std::size_t length = SIZE_MAX)
    {
        const std::size_t n = std::min(length, bytes.size());
        std::unique_ptr<uint8_t[]> exact(new uint8_t[n == 0 ? 1 : n]);
        std::memcpy(exact.get(), bytes.data(), n);
        return signal.ParseRecord(exact.get(), static_cast<uint32_t>(n), b.header, b.exam, b.patient, b.wave,
                                  b.rhythm, b.results);
    }
    // A refused record leaves the blocks as they were and allocates nothing.
    void ExpectRefused(const std::vector<uint8_t>& bytes, std::size_t length = SIZE_MAX)
    {
        Blocks b(0xA5), before(0xA5);
        const std::size_t allocations = Allocations().size();
        EXPECT_EQ(Parse(bytes, b, length), 0);
        EXPECT_TRUE(b.SameAs(before));
        EXPECT_EQ(Allocations().size(), allocations);
    }

    CTimeConvert time{&FixedClock};
    CEcgSignal signal{&CountingAllocator, Environment{&time, &FakeVcg}};
};

}  // namespace records::test
