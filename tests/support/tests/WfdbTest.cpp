// The WFDB test reader: headers, both sample formats, annotations and resampling, on the shared
// recordings and on crafted bytes (short and malformed input must fail cleanly).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Wfdb.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

}  // namespace

TEST(WfdbReader, HeaderWithCommentsAndBlankLines)
{
    wfdb::Header h;
    std::string error;
    ASSERT_TRUE(wfdb::ReadHeader(kData / "100.hea", &h, &error)) << error;
    EXPECT_EQ(h.record, "100");
    EXPECT_EQ(h.frequency, 360.0);
    EXPECT_EQ(h.sampleCount, 650000);
    ASSERT_EQ(h.signals.size(), 2u);
    EXPECT_EQ(h.signals[0].format, 212);
    EXPECT_EQ(h.signals[0].gain, 200.0);
    EXPECT_EQ(h.signals[0].baseline, 1024) << "no baseline given: the ADC zero";
    EXPECT_EQ(h.signals[0].initialValue, 995);
    EXPECT_EQ(h.signals[0].description, "MLII");
    EXPECT_EQ(h.signals[1].description, "V5");

    // The same header object is filled a second time, so the count of 15 also shows that the two
    // signals of the first record were replaced and not added to.
    ASSERT_TRUE(wfdb::ReadHeader(kData / "s0010_re.hea", &h, &error)) << error;
    ASSERT_EQ(h.signals.size(), 15u);
    EXPECT_EQ(h.signals[0].format, 16);
    EXPECT_EQ(h.signals[0].gain, 2000.0);
    EXPECT_EQ(h.signals[12].fileName, "s0010_re.xyz");
    EXPECT_EQ(h.signals[11].description, "v6");
    EXPECT_FALSE(h.comments.empty());
}

TEST(WfdbReader, HeaderFields)
{
    wfdb::Header h;
    std::string error;
    // The signal line packs several values into one word: 16+24 is format 16 starting at byte 24,
    // and 200(-12)/uV is gain 200, baseline -12 and the unit. The explicit -12 must win over the
    // ADC zero of 0 that follows. The text after the last number, spaces included, is the
    // description.
    ASSERT_TRUE(wfdb::ParseHeader("rec 1 500/1000(0) 1200\nrec.dat 16+24 200(-12)/uV 16 0 7 0 0 lead x\n", &h, &error))
        << error;
    EXPECT_EQ(h.frequency, 500.0);
    EXPECT_EQ(h.signals[0].byteOffset, 24);
    EXPECT_EQ(h.signals[0].baseline, -12);
    EXPECT_EQ(h.signals[0].units, "uV");
    EXPECT_EQ(h.signals[0].description, "lead x");

    const char* bad[] = {
        "",                                       // no record line
        "rec 2 360\nrec.dat 212 200\n",           // fewer signals than declared
        "rec 1 360\nrec.dat 8 200\n",             // unsupported format
        "rec 1 360\n../rec.dat 16 200\n",         // outside the record's folder
        "rec/2 1 360\nrec.dat 16\n",              // multi-segment
        "rec x 360\n",                            // bad count
        "rec 1 -5\nrec.dat 16\n",                 // bad rate
        "rec 1 360\nrec.dat 16x2 200\n",          // several samples per frame
    };
    for (const char* text : bad) {
        EXPECT_FALSE(wfdb::ParseHeader(text, &h, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(WfdbReader, Format212And16Bytes)
{
    // 0x123 and -2 (0xFFE): byte 0 = 0x23, byte 1 = high nibbles (0xF << 4 | 0x1), byte 2 = 0xFE.
    const uint8_t packed[] = {0x23, 0xF1, 0xFE, 0x00, 0x08};
    std::vector<int32_t> v;
    // Three samples take five bytes: three for the first pair and two for the odd one, whose upper
    // four bits are the low nibble of the last byte. So 0x00 and 0x08 give 0x800, which as a
    // signed 12-bit number is -2048.
    ASSERT_TRUE(wfdb::Decode212(packed, 5, 3, &v));
    EXPECT_EQ(v[0], 0x123);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], -2048);
    EXPECT_FALSE(wfdb::Decode212(packed, 5, 4, &v)) << "the fourth sample needs a sixth byte";
    EXPECT_FALSE(wfdb::Decode212(packed, 1, 1, &v));

    const uint8_t le[] = {0x34, 0x12, 0xFF, 0xFF, 0x00};
    // The low byte comes first. Two samples use four bytes and the spare fifth is ignored; a third
    // sample would need six.
    ASSERT_TRUE(wfdb::Decode16(le, 5, 2, &v));
    EXPECT_EQ(v[0], 0x1234);
    EXPECT_EQ(v[1], -1);
    EXPECT_FALSE(wfdb::Decode16(le, 5, 3, &v));
}

TEST(WfdbReader, SignalsOfRealRecords)
{
    wfdb::Header h;
    std::vector<std::vector<int32_t>> s;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(kData / "100.hea", &h, &s, &error, 0, 10)) << error;
    EXPECT_EQ(s[0][0], 995) << "the header's initial value";
    EXPECT_EQ(s[1][0], 1011);
    // An odd first sample of a two-signal 212 file still starts inside a byte triple.
    std::vector<std::vector<int32_t>> t;
    // Start 3 and count 4 cover samples 3 to 6, so index 0 here matches index 3 of the first read,
    // and index 3 matches 6.
    ASSERT_TRUE(wfdb::ReadSignals(kData / "100.hea", &h, &t, &error, 3, 4)) << error;
    EXPECT_EQ(t[0][0], s[0][3]);
    EXPECT_EQ(t[1][3], s[1][6]);
    EXPECT_FALSE(wfdb::ReadSignals(kData / "100.hea", &h, &t, &error, 649999, 2)) << "past the end";

    ASSERT_TRUE(wfdb::ReadSignals(kData / "s0010_re.hea", &h, &s, &error)) << error;
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(s[0].size(), 38400u);
    EXPECT_EQ(s[0][0], -489);
    EXPECT_EQ(s[12][0], -3) << "first sample of the second file";
    EXPECT_FALSE(wfdb::ReadSignals(kData / "missing.hea", &h, &s, &error));
}

TEST(WfdbReader, Annotations)
{
    std::vector<wfdb::Annotation> a;
    std::string error;
    ASSERT_TRUE(wfdb::ReadAnnotations(kData / "100.atr", &a, &error)) << error;
    std::map<int, int> counts;
    for (const auto& x : a) {
        // A code that is not a beat still gets an entry but stays at 0, so the totals below hold
        // only if IsBeatCode accepts both codes.
        counts[x.code] += wfdb::IsBeatCode(x.code) ? 1 : 0;
    }
    EXPECT_EQ(counts[wfdb::kNormal], 2239);
    EXPECT_EQ(counts[wfdb::kPvc], 1);
    ASSERT_TRUE(wfdb::ReadAnnotations(kData / "208.atr", &a, &error)) << error;
    int pvc = 0;
    for (const auto& x : a) {
        pvc += x.code == wfdb::kPvc ? 1 : 0;
    }
    EXPECT_EQ(pvc, 992);

    // Crafted: a beat after 10 samples, a skip of 70000, a beat with text, the end marker.
    const uint8_t bytes[] = {
        0x0A, 0x04,              // code 1, step 10
        0x00, 0xEC, 0x01, 0x00, 0x70, 0x11,  // skip: 0x00011170 = 70000
        0x05, 0x14,              // code 5, step 5
        0x03, 0xFC, 'a', 'b', 'c', 0x00,  // aux of 3 bytes, padded
        0x00, 0x00};
    // Each word is little-endian with the code in the upper six bits and the step in the lower
    // ten: 0x040A is code 1, step 10. The skip stores its high half first, 0x0001 then 0x1170. The
    // second beat lands at 10 + 70000 + 5 = 70015, and the text joins the beat before it.
    ASSERT_TRUE(wfdb::ParseAnnotations(bytes, sizeof bytes, &a, &error)) << error;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].sample, 10);
    EXPECT_EQ(a[1].sample, 70015);
    EXPECT_EQ(a[1].code, 5);
    EXPECT_EQ(a[1].aux, "abc");
    // The cuts fall inside the skip's code word, inside its four-byte length, and after the first
    // letter of the text.
    for (std::size_t cut : {3u, 5u, 13u}) {
        EXPECT_FALSE(wfdb::ParseAnnotations(bytes, cut, &a, &error)) << cut;
    }
}

TEST(WfdbReader, Resampling)
{
    const std::vector<int32_t> in = {0, 360, 720, 1080};
    // Output index i lies at input position i * 0.36. Index 1 gives 0.36 * 360 = 129.6, rounded to
    // 130; index 10 gives 3.6, past the last input at 3, so 1080 is held. The size comes from 4 *
    // 1000 / 360 = 11.1.
    const std::vector<int32_t> out = wfdb::Resample(in, 360.0, 1000.0);
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 130) << "linear between the first two samples";
    EXPECT_EQ(out[10], 1080);
    EXPECT_EQ(wfdb::ResampleIndex(360, 360.0, 1000.0), 1000);
    // 1000 / 360 is 2.78, so the index goes to the nearest whole number and is not cut down to 2.
    EXPECT_EQ(wfdb::ResampleIndex(1, 360.0, 1000.0), 3);
    EXPECT_TRUE(wfdb::Resample({}, 360.0, 1000.0).empty());
}
