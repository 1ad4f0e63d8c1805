// CalVCGPara as its caller sees it: unit conversion and baseline, the loop and plane mapping of
// the parameter block, the fields it leaves alone, and input it cannot measure.
#include <VcgCalc/CalVcgPara.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int16_t kUntouched = 0x5A5A;
constexpr double kTwoPi = 6.283185307179586;

enum Plane { kSagittal = 0, kFrontal = 1, kHorizontal = 2 };

// A beat of `count` samples per lead, all zero; fiducials P 100-180, QRS 250-350, T 400-700.
struct Beat {
    int count;
    std::vector<int16_t> samples;
    VCGPARA_IN in;

    // Samples in µV (1000 units per mV) at 1000 Hz.
    explicit Beat(int n = 1000)
        : count(n),
          samples(static_cast<std::size_t>(3) * n, 0),
          in{nullptr, static_cast<int16_t>(n), 100, 180, 250, 350, 400, 700, 1000, 1000}
    {
    }
    int16_t& At(int lead, int i) { return samples[static_cast<std::size_t>(lead) * count + i]; }
    void Set(int i, int x, int y, int z)
    {
        At(0, i) = static_cast<int16_t>(x);
        At(1, i) = static_cast<int16_t>(y);
        At(2, i) = static_cast<int16_t>(z);
    }
    // Calls the function on an exactly sized copy of the samples (overreads show under ASan).
    VCGPARA_OUT Run()
    {
        std::unique_ptr<int16_t[]> exact(new int16_t[samples.size()]);
        std::memcpy(exact.get(), samples.data(), samples.size() * sizeof(int16_t));
        VCGPARA_IN call = in;
        call.samples = exact.get();
        VCGPARA_OUT out;
        std::fill(&out.planes[0][0], &out.planes[0][0] + 180, kUntouched);
        out.qrsSpatialMax = out.tSpatialMax = kUntouched;
        out.tQrsRatio = -1.0f;
        CalVCGPara(&call, &out);
        for (const auto& block : out.planes)
            for (int f = 4; f <= 35; ++f) EXPECT_EQ(block[f], kUntouched) << "field " << f;
        return out;
    }
};

// The loop [start, end) as an ellipse: X = rx cos, Y = ry sin, Z = rz sin(phase + 120 degrees).
// Frontal X/Y and right sagittal Z/Y turn counter-clockwise, horizontal X/Z clockwise.
void Ellipse(Beat& beat, int start, int end, double rx, double ry, double rz)
{
    for (int i = start; i < end; ++i) {
        const double t = kTwoPi * (i - start) / (end - start);
        beat.Set(i, static_cast<int>(std::lround(rx * std::cos(t))), static_cast<int>(std::lround(ry * std::sin(t))),
                 static_cast<int>(std::lround(rz * std::sin(t + kTwoPi / 3))));
    }
}

TEST(CalVCGPara, RotationOfEachLoopInEachPlane)
{
    Beat beat;
    Ellipse(beat, 100, 180, 80, 60, 50);
    Ellipse(beat, 250, 350, 900, 700, 500);
    Ellipse(beat, 350, 700, 300, 250, 200);
    const VCGPARA_OUT out = beat.Run();
    for (int loop = 0; loop < 3; ++loop) {
        EXPECT_EQ(out.planes[kSagittal][loop], -1) << loop;
        EXPECT_EQ(out.planes[kFrontal][loop], -1) << loop;
        EXPECT_EQ(out.planes[kHorizontal][loop], 1) << loop;
    }
}

TEST(CalVCGPara, PlanesTakeTheirLeadsInOrder)
{
    Beat beat;
    beat.Set(300, 100, 200, 300);  // the QRS maximum
    const VCGPARA_OUT out = beat.Run();
    // Sagittal (Z, Y), frontal (X, Y), horizontal (X, Z).
    const int16_t magnitude[3] = {360, 223, 316};
    const int16_t angle[3] = {34, 63, 72};
    for (int plane = 0; plane < 3; ++plane) {
        EXPECT_EQ(out.planes[plane][38], magnitude[plane]) << plane;
        EXPECT_EQ(out.planes[plane][39], angle[plane]) << plane;
    }
    EXPECT_EQ(out.qrsSpatialMax, 374);
}

TEST(CalVCGPara, ConvertsToMicrovoltsByTruncation)
{
    Beat beat;
    beat.in.countsPerMillivolt = 3495;
    beat.Set(260, 3495, 0, 0);  // 1000 µV
    beat.Set(270, -7, 0, 0);    // -2.003 µV: truncated toward zero, not rounded down to -3
    const VCGPARA_OUT out = beat.Run();
    EXPECT_EQ(out.planes[kFrontal][42], 1000);
    EXPECT_EQ(out.planes[kFrontal][43], 0);
    EXPECT_EQ(out.planes[kFrontal][44], 2);
    EXPECT_EQ(out.planes[kFrontal][45], 180);
}

TEST(CalVCGPara, BaselineOfTheTenMillisecondsUpToQrsOnset)
{
    // Every lead sits 400 µV high, with a spike at sample 0 that the baseline never includes.
    Beat beat;
    for (int i = 0; i < beat.count; ++i) beat.Set(i, 400, 400, 400);
    beat.Set(320, 1400, 400, 400);
    struct Case {
        int32_t qrsOnset;
        int16_t sampleRate;
        int16_t spike;   // sample 0 of every lead
        int16_t qrsMax;  // frontal QRS maximum magnitude
    } cases[] = {
        {250, 1000, 30000, 1000},  // 10 samples of 400 removed
        {5, 1000, 30000, 1000},    // samples 1 .. 5 only (index 0 left out), divided by 5
        {250, 500, 30000, 1000},   // 5 samples at 500 Hz
        {0, 1000, 400, 1456},      // QRS onset 0: no baseline, sqrt(1400² + 400²)
    };
    for (const Case& c : cases) {
        beat.Set(0, c.spike, c.spike, c.spike);
        beat.in.qrsOnset = c.qrsOnset;
        beat.in.pOnset = 0;
        beat.in.pOffset = 0;
        beat.in.sampleRate = c.sampleRate;
        const VCGPARA_OUT out = beat.Run();
        EXPECT_EQ(out.planes[kFrontal][38], c.qrsMax) << c.qrsOnset << " at " << c.sampleRate;
    }
    // A ramp before the onset: the baseline is the integer mean of its last 10 samples.
    Beat ramp;
    for (int i = 0; i < ramp.count; ++i) ramp.Set(i, i, 0, 0);
    ramp.in.qrsOnset = 100;  // mean of 91 .. 100 = 95.5 -> 95
    const VCGPARA_OUT out = ramp.Run();
    EXPECT_EQ(out.planes[kFrontal][42], 15);  // sample 110 - 95
}

TEST(CalVCGPara, TLoopStartsAtQrsOffsetAndSpatialTAfterTOnset)
{
    Beat beat;
    beat.Set(350, 0, 900, 0);   // qrsOffset: first sample of the T loop, outside the QRS scan
    beat.Set(400, 0, 0, 800);   // tOnset: left out of the spatial T maximum
    beat.Set(401, 0, 0, -300);
    beat.Set(699, 200, 0, 0);   // last sample of the T loop
    beat.Set(700, 999, 0, 0);   // tOffset: outside both
    beat.Set(260, 600, 0, 0);   // QRS maximum
    beat.Set(250, 990, 0, 0);   // qrsOnset: in the QRS loop, outside the spatial QRS maximum
    for (int i = 241; i < 250; ++i) beat.Set(i, -110, 0, 0);  // the baseline window sums to 0
    const VCGPARA_OUT out = beat.Run();
    EXPECT_EQ(out.planes[kFrontal][40], 900);
    EXPECT_EQ(out.planes[kFrontal][41], 90);
    EXPECT_EQ(out.planes[kFrontal][38], 990);
    EXPECT_EQ(out.planes[kFrontal][3], 90);  // T 90, QRS 0
    EXPECT_EQ(out.tSpatialMax, 300);
    EXPECT_EQ(out.qrsSpatialMax, 600);
    EXPECT_FLOAT_EQ(out.tQrsRatio, 0.5f);
}

TEST(CalVCGPara, InstantaneousSpanAndQuadrantFields)
{
    Beat beat;
    for (int i = 250; i < 350; ++i) beat.Set(i, i - 250, 2 * (i - 250), -(i - 250));
    beat.Set(180, -30, -40, 0);
    beat.Set(100, 0, 0, 0);
    const VCGPARA_OUT out = beat.Run();
    const int16_t* frontal = out.planes[kFrontal];
    for (int k = 0; k < 5; ++k) {
        const int t = 10 * (k + 1);
        EXPECT_EQ(frontal[42 + 2 * k], static_cast<int16_t>(std::sqrt(5.0) * t)) << t;
        EXPECT_EQ(frontal[43 + 2 * k], 63) << t;
    }
    EXPECT_EQ(frontal[56], 50);     // P span (-30, -40)
    EXPECT_EQ(frontal[57], -127);
    EXPECT_EQ(frontal[58], 0);      // QRS span: back to (0, 0) at sample 350
    // A line out into quadrant 1: all its area lies there.
    EXPECT_EQ(frontal[52], 100);
    for (int q = 1; q < 4; ++q) EXPECT_EQ(frontal[52 + q], 0);
    Beat circle;
    for (int i = 250; i < 350; ++i) {
        const double t = kTwoPi * (i - 250) / 100;
        circle.Set(i, static_cast<int>(std::lround(500 * std::cos(t))), static_cast<int>(std::lround(500 * std::sin(t))), 0);
    }
    for (int i = 241; i < 250; ++i) circle.Set(i, -55, 0, 0);  // baseline (500 - 495) / 10 = 0
    const VCGPARA_OUT round = circle.Run();
    for (int q = 0; q < 4; ++q) EXPECT_EQ(round.planes[kFrontal][52 + q], 25) << q;
}

void ExpectUnmeasured(const VCGPARA_OUT& out, bool p, bool qrs, bool t, const char* what)
{
    for (const auto& block : out.planes) {
        EXPECT_TRUE(!p || block[0] == 9) << what;
        EXPECT_TRUE(!qrs || block[1] == 9) << what;
        EXPECT_TRUE(!t || block[2] == 9) << what;
        if (p) {
            for (int f : {36, 37, 56, 57}) EXPECT_EQ(block[f], 0) << what << " field " << f;
        }
        if (qrs) {
            for (int f = 42; f <= 55; ++f) EXPECT_EQ(block[f], 0) << what << " field " << f;
            for (int f : {3, 38, 39, 58, 59}) EXPECT_EQ(block[f], 0) << what << " field " << f;
        }
        if (t) {
            for (int f : {3, 40, 41}) EXPECT_EQ(block[f], 0) << what << " field " << f;
        }
    }
    if (qrs) {
        EXPECT_EQ(out.qrsSpatialMax, 0) << what;
        EXPECT_EQ(out.tQrsRatio, 0.0f) << what;
    }
}

TEST(CalVCGPara, InputItCannotMeasure)
{
    struct Case {
        const char* what;
        int count;  // samples per lead actually provided
        void (*edit)(VCGPARA_IN&);
    } cases[] = {
        {"count above 1500", 1501, [](VCGPARA_IN& in) { in.count = 1501; }},
        {"count 0", 1000, [](VCGPARA_IN& in) { in.count = 0; }},
        {"count negative", 1000, [](VCGPARA_IN& in) { in.count = -5; }},
        {"no units per mV", 1000, [](VCGPARA_IN& in) { in.countsPerMillivolt = 0; }},
        {"negative units per mV", 1000, [](VCGPARA_IN& in) { in.countsPerMillivolt = -3495; }},
        {"rate 99", 1000, [](VCGPARA_IN& in) { in.sampleRate = 99; }},
        {"rate negative", 1000, [](VCGPARA_IN& in) { in.sampleRate = -1000; }},
    };
    for (const Case& c : cases) {
        Beat beat(c.count);
        Ellipse(beat, 250, 350, 900, 700, 500);
        c.edit(beat.in);
        const VCGPARA_OUT out = beat.Run();
        ExpectUnmeasured(out, true, true, true, c.what);
        EXPECT_EQ(out.tSpatialMax, 0) << c.what;
    }
    Beat beat;
    beat.in.samples = nullptr;
    VCGPARA_OUT out;
    std::memset(&out, 0x5A, sizeof out);
    CalVCGPara(&beat.in, &out);
    ExpectUnmeasured(out, true, true, true, "no samples");
    CalVCGPara(nullptr, &out);
    CalVCGPara(&beat.in, nullptr);
}

TEST(CalVCGPara, FiducialsOutsideTheSamplesOrOutOfOrder)
{
    struct Case {
        const char* what;
        int32_t pOnset, pOffset, qrsOnset, qrsOffset, tOnset, tOffset;
        bool p, qrs, t, tWave;  // which loops cannot be measured
    } cases[] = {
        {"P end at count", 100, 400, 250, 350, 360, 390, true, false, false, false},
        {"P end 9999", 100, 9999, 250, 350, 360, 390, true, false, false, false},
        {"P start negative", -1, 180, 250, 350, 360, 390, true, false, false, false},
        {"P reversed", 180, 100, 250, 350, 360, 390, true, false, false, false},
        {"QRS reversed (T loop 250 .. 390 stays)", 100, 180, 350, 250, 360, 390, false, true, false, false},
        {"QRS end at count", 100, 180, 250, 400, 360, 390, false, true, true, false},
        {"QRS onset beyond the samples", 100, 180, 5000, 350, 360, 390, false, true, false, false},
        {"T end at count", 100, 180, 250, 350, 360, 400, false, false, true, true},
        {"T onset after T end", 100, 180, 250, 350, 395, 390, false, false, false, true},
        {"T end before QRS offset", 100, 180, 250, 350, 200, 300, false, false, true, false},
    };
    for (const Case& c : cases) {
        Beat beat(400);
        Ellipse(beat, 250, 350, 900, 700, 500);
        Ellipse(beat, 350, 399, 300, 250, 200);
        beat.in = {nullptr, 400, c.pOnset, c.pOffset, c.qrsOnset, c.qrsOffset, c.tOnset, c.tOffset, 1000, 1000};
        const VCGPARA_OUT out = beat.Run();
        ExpectUnmeasured(out, c.p, c.qrs, c.t, c.what);
        EXPECT_EQ(out.qrsSpatialMax > 0, !c.qrs) << c.what;
        EXPECT_EQ(out.planes[kFrontal][40] > 0, !c.t) << c.what;
        EXPECT_EQ(out.tSpatialMax > 0, !c.tWave) << c.what;
    }
}

TEST(CalVCGPara, InstantaneousVectorsBeyondTheLastSampleAreZero)
{
    Beat beat(300);
    // Zero in the baseline window 256 .. 265 of the later onset, 100 µV everywhere else.
    for (int i = 0; i < 300; ++i) beat.Set(i, i < 256 || i > 265 ? 100 : 0, i < 256 || i > 265 ? 100 : 0, 0);
    beat.in = {nullptr, 300, 0, 10, 0, 275, 280, 299, 1000, 1000};
    const VCGPARA_OUT out = beat.Run();
    for (int k = 0; k < 5; ++k) {
        const bool inside = 10 * (k + 1) < 300;
        EXPECT_EQ(out.planes[kFrontal][42 + 2 * k], inside ? 141 : 0) << k;
    }
    beat.in.qrsOnset = 265;
    const VCGPARA_OUT late = beat.Run();
    EXPECT_EQ(late.planes[kFrontal][42], 141);  // sample 275
    EXPECT_EQ(late.planes[kFrontal][44], 141);  // sample 285
    EXPECT_EQ(late.planes[kFrontal][46], 141);  // sample 295
    EXPECT_EQ(late.planes[kFrontal][48], 0);    // 305: beyond the samples
    EXPECT_EQ(late.planes[kFrontal][50], 0);
}

TEST(CalVCGPara, ShortLoopsAreUndetermined)
{
    Beat beat;
    Ellipse(beat, 250, 350, 900, 700, 500);
    beat.in.pOnset = 100;
    beat.in.pOffset = 102;  // two samples
    beat.in.tOffset = 350;  // no T samples at all
    beat.in.tOnset = 350;
    const VCGPARA_OUT out = beat.Run();
    for (const auto& block : out.planes) {
        EXPECT_EQ(block[0], 9);
        EXPECT_EQ(block[2], 9);
        EXPECT_EQ(block[40], 0);
    }
    EXPECT_EQ(out.tSpatialMax, 0);
}

}  // namespace
