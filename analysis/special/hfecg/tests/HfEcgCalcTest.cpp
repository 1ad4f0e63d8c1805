// The high-frequency ECG library on synthetic signals: the detector's constants and behaviour
// (one detection per beat, blanking, restart, search-back), the notch and slur tests and their
// limits, and whole records through MyNotchSlurDetectFun.
#include <HfEcgCalc/HfEcgCalc.h>

#include "NotchSlur.h"
#include "ThreeLeadDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using hfecg::DetectThreeLeadBeats;

TEST(HfEcgConstants, At250And1000Hz)
{
    const hfecg::DetectorConstants c = hfecg::ConstantsFor(250);
    EXPECT_EQ(c.s, 256);
    EXPECT_EQ(c.k, 1024);
    EXPECT_EQ(c.width, 8);
    EXPECT_EQ(c.peakOffset, 2);
    EXPECT_EQ(c.ms5, 1);
    EXPECT_EQ(c.ms50, 12);
    EXPECT_EQ(c.ms100, 25);
    EXPECT_EQ(c.ms200, 50);
    EXPECT_EQ(c.ms300, 75);
    EXPECT_EQ(c.ms350, 87);
    EXPECT_EQ(c.ms350Rounded, 88);
    EXPECT_EQ(c.ms1200, 300);

    const hfecg::NotchSlurLimits l = hfecg::LimitsFor(1000);
    EXPECT_EQ(l.window, 150);
    EXPECT_EQ(l.smoothing, 18);
    EXPECT_DOUBLE_EQ(l.notchMin, 1.67);
    EXPECT_DOUBLE_EQ(l.notchMax, 7.0);
    EXPECT_DOUBLE_EQ(l.slurMin, 4.0);
    EXPECT_DOUBLE_EQ(l.slurMax, 7.0);

    // 19 values summed and divided by 18 inside; the mean of what exists at the ends.
    const std::vector<float> s = hfecg::MovingAverage(std::vector<float>(100, 18.0f), l.smoothing);
    EXPECT_FLOAT_EQ(s[50], 19.0f);
    EXPECT_FLOAT_EQ(s[0], 18.0f);
    EXPECT_FLOAT_EQ(s[99], 18.0f);
    EXPECT_FLOAT_EQ(s[9], 19.0f);   // first full window
    EXPECT_FLOAT_EQ(s[8], 18.0f);
}

// --- the three-lead detector at 250 Hz ---------------------------------------------------------

// A triangular beat: `rise` samples up to `height`, `fall` samples back down.
void AddBeat(std::vector<int16_t>& x, int start, int height, int rise = 5, int fall = 5)
{
    for (int i = 0; i <= rise + fall; ++i) {
        const int at = start + i;
        if (at < 0 || at >= static_cast<int>(x.size())) continue;
        const int v = i <= rise ? height * i / rise : height * (rise + fall - i) / fall;
        x[static_cast<std::size_t>(at)] = static_cast<int16_t>(x[static_cast<std::size_t>(at)] + v);
    }
}

struct ThreeLeads {
    std::vector<int16_t> a, b, c;
    explicit ThreeLeads(int n) : a(n), b(n), c(n) {}
    void Beat(int start, int height, int leads = 3)
    {
        AddBeat(a, start, height);
        if (leads >= 2) AddBeat(b, start, height * 6 / 10);
        if (leads >= 3) AddBeat(c, start, height * 8 / 10);
    }
    std::vector<int> Detect()
    {
        const std::vector<int32_t> p = DetectThreeLeadBeats(a.data(), b.data(), c.data(), static_cast<int>(a.size()), 250);
        std::vector<int> out;
        EXPECT_EQ(p.front(), 0);
        for (std::size_t i = 1; i < p.size() && p[i] != 0; ++i) out.push_back(p[i]);
        return out;
    }
};

// Each expected beat onset has exactly one detection within 20 ms (5 samples) before its apex.
void ExpectOnePerBeat(const std::vector<int>& found, const std::vector<int>& onsets)
{
    EXPECT_EQ(found.size(), onsets.size());
    for (int onset : onsets) {
        const auto n = std::count_if(found.begin(), found.end(), [&](int p) { return p >= onset - 5 && p <= onset + 5; });
        EXPECT_EQ(n, 1) << "beat at " << onset;
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
}

TEST(HfEcgDetector, OneDetectionPerBeatIncludingTheFirstAfterTheRestart)
{
    // 75 beats per minute for 60 s; the first beat lies inside the first pass's start-up, so only
    // the one restart from sample 0 finds it.
    ThreeLeads leads(15000);
    std::vector<int> onsets;
    for (int start = 60; start + 20 < 15000; start += 200) {
        leads.Beat(start, 2000);
        onsets.push_back(start);
    }
    ExpectOnePerBeat(leads.Detect(), onsets);
}

TEST(HfEcgDetector, BlankingHidesASecondDeflectionWithin200ms)
{
    // Each beat is followed 30 samples (120 ms, beyond the 100 ms spacing) later by a sharp
    // deflection as tall as the beat: the 200 ms blanking keeps it from being a beat.
    ThreeLeads leads(10000);
    std::vector<int> onsets;
    for (int start = 60; start + 60 < 10000; start += 200) {
        leads.Beat(start, 2000);
        leads.Beat(start + 30, -2000);
        onsets.push_back(start);
    }
    ExpectOnePerBeat(leads.Detect(), onsets);

    // The same deflection 60 samples (240 ms) later is a beat of its own.
    ThreeLeads late(10000);
    int beats = 0;
    for (int start = 60; start + 80 < 10000; start += 200, ++beats) {
        late.Beat(start, 2000);
        late.Beat(start + 60, -2000);
    }
    EXPECT_EQ(late.Detect().size(), static_cast<std::size_t>(2 * beats));
}

TEST(HfEcgDetector, SearchBackPutsBackASmallBeatInADoubledInterval)
{
    // Beat 20 is small: the running threshold misses it, so its interval doubles. The search
    // back finds it where two leads peak; a control where the same slope sits in one lead only
    // does not.
    const auto train = [](int smallLeads) {
        ThreeLeads leads(10000);
        std::vector<int> onsets;
        for (int k = 0; 60 + 200 * k + 20 < 10000; ++k) {
            const int start = 60 + 200 * k;
            onsets.push_back(start);
            if (k != 20) {
                leads.Beat(start, 2000);
            } else if (smallLeads == 3) {
                leads.Beat(start, 600);
            } else {
                AddBeat(leads.a, start, 600 * 24 / 10);  // the same slope sum in one lead
            }
        }
        return std::make_pair(leads.Detect(), onsets);
    };
    const auto [found, onsets] = train(3);
    ExpectOnePerBeat(found, onsets);

    const auto [control, controlOnsets] = train(1);
    EXPECT_EQ(control.size(), controlOnsets.size() - 1);
    EXPECT_TRUE(std::none_of(control.begin(), control.end(), [&](int p) { return std::abs(p - controlOnsets[20]) < 50; }));
}

TEST(HfEcgDetector, DegenerateInputsEndTheListAtOnce)
{
    const std::vector<int16_t> flat(5000, 100);
    struct Case { int n; int rate; const char* why; };
    const Case cases[] = {{5000, 250, "flat leads"}, {0, 250, "empty"}, {5000, 0, "no rate"}, {3, 250, "three samples"},
                          {1, 250, "one sample"}};
    for (const Case& c : cases) {
        const std::vector<int32_t> p = DetectThreeLeadBeats(flat.data(), flat.data(), flat.data(), c.n, c.rate);
        ASSERT_FALSE(p.empty()) << c.why;
        EXPECT_EQ(p.front(), 0) << c.why;
    }
}

// --- notches and slurs ---------------------------------------------------------------------------

// An upward QRS segment: 0 up to a peak of 1000 at index 10, then down by 50 per sample with a
// dip of the given depth and spacing starting at 700.
std::vector<float> NotchedSegment(float depth, int spacing)
{
    std::vector<float> z;
    for (int i = 0; i <= 10; ++i) z.push_back(100.0f * i);
    z.push_back(900);
    z.push_back(800);
    z.push_back(700);                                        // the notch's minimum
    for (int i = 1; i <= spacing; ++i) z.push_back(700 + depth * i / spacing);  // up to its maximum
    for (float v = 700 + depth - 50; v > 0; v -= 50) z.push_back(v);
    z.push_back(0);
    return z;
}

TEST(HfEcgNotch, AmplitudeAndSpacingLimitsAt1000Hz)
{
    const hfecg::NotchSlurLimits limits = hfecg::LimitsFor(1000);
    struct Case { float depth; int spacing; int notches; const char* why; };
    const Case cases[] = {
        {40, 2, 1, "small notch"},
        {82, 3, 1, "amplitude exactly 82 counts"},
        {82.5f, 3, 0, "82.5 does not"},
        {40, 1, 0, "spacing 1 is too close"},
        {40, 7, 1, "spacing 7 counts"},
        {40, 8, 0, "spacing 8 does not"},
    };
    for (const Case& c : cases) {
        const std::vector<float> z = NotchedSegment(c.depth, c.spacing);
        const std::vector<int> extrema = hfecg::Extrema(z);
        ASSERT_EQ(extrema.size(), 3u) << c.why;
        EXPECT_EQ(hfecg::CountNotches(z, extrema, 10, true, limits), c.notches) << c.why;
        // Read as a downward segment the same pair has the wrong shape.
        EXPECT_EQ(hfecg::CountNotches(z, extrema, 10, false, limits), 0) << c.why;
    }
    // The mirror image is a downward segment with the same notch.
    std::vector<float> mirror = NotchedSegment(40, 2);
    for (float& v : mirror) v = -v;
    EXPECT_EQ(hfecg::CountNotches(mirror, hfecg::Extrema(mirror), 10, false, limits), 1);
}

// A rise at 20 per sample with a shoulder whose slope falls smoothly to 0 and comes back.
std::vector<float> ShoulderSegment(bool withShoulder)
{
    std::vector<int> slopes(10, 20);
    const int shoulder[] = {20, 22, 21, 15, 6, 2, 1, 0, 1, 2, 6, 15, 21, 22, 20};
    for (int g : shoulder) slopes.push_back(withShoulder ? g : 20);
    slopes.insert(slopes.end(), 10, 20);
    std::vector<float> z{0};
    for (int g : slopes) z.push_back(z.back() + static_cast<float>(g));
    return z;
}

TEST(HfEcgSlur, AShoulderIsOneSlurAndAnEnclosedExtremumNone)
{
    const hfecg::NotchSlurLimits limits = hfecg::LimitsFor(1000);
    const std::vector<float> shoulder = ShoulderSegment(true);
    EXPECT_EQ(hfecg::CountSlurs(shoulder, hfecg::Extrema(shoulder), limits), 1);
    const std::vector<float> plain = ShoulderSegment(false);
    EXPECT_EQ(hfecg::CountSlurs(plain, hfecg::Extrema(plain), limits), 0);
    // The same inflection pair with an extremum between its points is no slur.
    std::vector<int> enclosed = hfecg::Extrema(shoulder);
    enclosed.push_back(17);
    EXPECT_EQ(hfecg::CountSlurs(shoulder, enclosed, limits), 0);
    // At 500 Hz the slur spacing lies strictly between 2 and 3.5 samples: 6 is too wide.
    EXPECT_EQ(hfecg::CountSlurs(shoulder, hfecg::Extrema(shoulder), hfecg::LimitsFor(500)), 0);
}

// --- whole records -----------------------------------------------------------------------------

constexpr int kRate = 1000;

// A QRS at 1000 Hz: up 50 samples at 20 per sample, down 20 samples at 50 per sample. `notch`
// puts a 40-unit dip on the down stroke, `shoulder` a shoulder on the up stroke.
std::vector<int> Qrs(bool notch, bool shoulder)
{
    std::vector<int> slopes(50, 20);
    if (shoulder) {
        const int s[] = {20, 22, 21, 15, 6, 2, 1, 0, 1, 2, 6, 15, 21, 22, 20};
        std::copy(std::begin(s), std::end(s), slopes.begin() + 20);
    }
    std::vector<int> v{0};
    for (int g : slopes) v.push_back(v.back() + g);
    for (int k = 1; k <= 20; ++k) {
        int next = v.back() - 50;
        if (notch && k == 9) next = v.back() + 20;  // 600 -> 620 -> 640 -> down again
        if (notch && k == 10) next = v.back() + 20;
        v.push_back(std::max(next, 0));
    }
    v.push_back(0);
    return v;
}

std::unique_ptr<ECGRECORD> SyntheticRecord(int frames, int rate, int rr, const std::vector<int>& onsets = {})
{
    auto rec = std::make_unique<ECGRECORD>();
    std::memset(rec.get(), 0, sizeof(ECGRECORD));
    rec->sampleRate = static_cast<uint16_t>(rate);
    rec->frameCount = static_cast<uint32_t>(frames);
    rec->countsPerMillivolt = 1000;
    std::vector<int> starts = onsets;
    if (starts.empty()) {
        for (int s = rate / 2; s + rate / 5 < frames; s += rr) starts.push_back(s);
    }
    const std::vector<int> clean = Qrs(false, false), notched = Qrs(true, false), shouldered = Qrs(false, true);
    for (int s : starts) {
        for (std::size_t i = 0; i < clean.size() && s + static_cast<int>(i) < frames; ++i) {
            int16_t* frame = rec->samples[s + static_cast<int>(i)];
            frame[1] = frame[7] = frame[11] = static_cast<int16_t>(clean[i]);  // II, V2, V6 detect
            frame[0] = static_cast<int16_t>(notched[i]);                      // I: a notch
            frame[2] = static_cast<int16_t>(clean[i]);                        // III: a clean copy
            frame[3] = static_cast<int16_t>(shouldered[i]);                   // aVR: a shoulder
        }
    }
    return rec;
}

using Table = std::vector<std::array<int, kHfEcgRowLength>>;

Table Filled(int value)
{
    Table t(kHfEcgRows);
    for (auto& row : t) row.fill(value);
    return t;
}

TEST(HfEcgRecord, NotchAndShoulderLandInTheirLeadsRows)
{
    auto rec = SyntheticRecord(12000, kRate, 800);
    CHfEcgCalc calc;
    Table table = Filled(-1);
    calc.MyNotchSlurDetectFun(rec.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
    const int beats = 15;  // starts 500, 1300, ... 11700
    for (int b = 0; b < beats; ++b) {
        EXPECT_EQ(table[0][b], 1) << "lead I notches, beat " << b;
        EXPECT_EQ(table[1][b], 0) << "lead I slurs, beat " << b;
        for (const int lead : {1, 2, 7, 11}) {
            EXPECT_EQ(table[2 * lead][b], 0) << "clean lead " << lead << ", beat " << b;
            EXPECT_EQ(table[2 * lead + 1][b], 0) << "clean lead " << lead << ", beat " << b;
        }
        EXPECT_EQ(table[6][b], 0) << "aVR notches, beat " << b;
        EXPECT_EQ(table[7][b], 1) << "aVR slurs, beat " << b;
    }
    EXPECT_EQ(table[0][beats], -1);  // no further beat
    // Flat leads (aVL, aVF, V1, V3, V4, V5) keep the caller's rows.
    for (const int lead : {4, 5, 6, 8, 9, 10}) {
        EXPECT_TRUE(std::all_of(table[2 * lead].begin(), table[2 * lead].end(), [](int v) { return v == -1; })) << lead;
        EXPECT_TRUE(std::all_of(table[2 * lead + 1].begin(), table[2 * lead + 1].end(), [](int v) { return v == -1; }));
    }
}

TEST(HfEcgRecord, RefusedAndEdgeRecordsKeepOrZeroTheirRows)
{
    struct Case { const char* why; int frames, rate; std::vector<int> onsets; };
    const Case cases[] = {
        {"rate below 250 Hz", 6000, 200, {}},
        {"no frames", 0, 1000, {}},
        {"flat record: no beat", 6000, 1000, {7000}},
    };
    for (const Case& c : cases) {
        auto rec = SyntheticRecord(c.frames, c.rate, 800, c.onsets);
        CHfEcgCalc calc;
        Table table = Filled(-1);
        calc.MyNotchSlurDetectFun(rec.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
        EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](const auto& row) {
            return std::all_of(row.begin(), row.end(), [](int v) { return v == -1; });
        })) << c.why;
    }
    CHfEcgCalc calc;
    calc.MyNotchSlurDetectFun(nullptr, nullptr);
    int count = 7;
    calc.DetectRPosition(nullptr, nullptr, &count);
    EXPECT_EQ(count, 0);
}

// The beats of the last run, in table order: one per QRS of the synthetic record (starts 500,
// 1300, ...), each near its QRS; a later run that finds no beat leaves none behind.
TEST(HfEcgRecord, LastRunsBeatPositionsAreTheTablesBeats)
{
    CHfEcgCalc calc;
    EXPECT_TRUE(calc.LastBeatPositions().empty());
    auto rec = SyntheticRecord(12000, kRate, 800);
    Table table = Filled(-1);
    calc.MyNotchSlurDetectFun(rec.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
    const std::vector<int>& beats = calc.LastBeatPositions();
    ASSERT_EQ(beats.size(), 15u);
    for (std::size_t b = 0; b < beats.size(); ++b) {
        EXPECT_LE(std::abs(beats[b] - (500 + 800 * static_cast<int>(b))), 100) << b;
        EXPECT_NE(table[0][b], -1) << b;
    }
    EXPECT_EQ(table[0][beats.size()], -1);

    auto flat = SyntheticRecord(6000, kRate, 800, {7000});
    calc.MyNotchSlurDetectFun(flat.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
    EXPECT_TRUE(calc.LastBeatPositions().empty());
    calc.MyNotchSlurDetectFun(rec.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
    calc.MyNotchSlurDetectFun(nullptr, nullptr);
    EXPECT_TRUE(calc.LastBeatPositions().empty());
}

// One beat of lead I's notched QRS placed at `onset` in a lead of 400 samples, analysed from
// R position `p`.
hfecg::BeatCounts NotchedBeat(int onset, int p, bool flat = false)
{
    std::vector<float> x(400, 0.0f);
    const std::vector<int> qrs = Qrs(true, false);
    for (std::size_t i = 0; i < qrs.size(); ++i) {
        const int at = onset + static_cast<int>(i);
        if (!flat && at >= 0 && at < 400) x[static_cast<std::size_t>(at)] = static_cast<float>(qrs[i]);
    }
    const hfecg::NotchSlurLimits limits = hfecg::LimitsFor(kRate);
    return hfecg::AnalyseBeat(x, hfecg::MovingAverage(x, limits.smoothing), p, 399, limits);
}

TEST(HfEcgBeat, BeatsWithoutAReferenceOrAQrsCountNothing)
{
    struct Case { const char* why; int onset, p; bool flat; int notches; };
    const Case cases[] = {
        {"whole beat", 100, 110, false, 1},
        {"beat 10 ms after the start", 10, 12, false, 1},
        {"reference point before the first sample", -30, 0, false, 0},
        {"flat window", 100, 110, true, 0},
        {"R position at the last sample", 100, 399, false, 0},
        {"R position beyond the lead", 100, 500, false, 0},
        {"negative R position", 100, -5, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NotchedBeat(c.onset, c.p, c.flat).notches, c.notches) << c.why;
}

TEST(HfEcgRecord, AFullRecordAt500HzRunsToItsEnd)
{
    // 300000 frames at 500 Hz (10 minutes, 150000 samples at 250 Hz and about 750 beats): the
    // working storage grows with the input.
    auto rec = SyntheticRecord(kEcgRecordMaxFrames, 500, 400);
    CHfEcgCalc calc;
    Table table = Filled(-1);
    calc.MyNotchSlurDetectFun(rec.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
    const int beats = (kEcgRecordMaxFrames - 250 - 100) / 400 + 1;
    int counted = 0;
    while (counted < kHfEcgRowLength && table[2][counted] != -1) ++counted;
    EXPECT_EQ(counted, beats);
    EXPECT_EQ(table[2][beats - 1], 0);
}

}  // namespace
