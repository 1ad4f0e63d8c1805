// Beat acceptance: the correlation, the table maximum, the exponential average and which beats
// GetBeatAccFlag flags.
#include "BeatAcceptance.h"
#include "SyntheticXyz.h"

#include <SaecgCalc/DetectSAECG.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace saecgcalc;

namespace {

// `periods` periods of a sine over n samples.
std::vector<int32_t> Wave(int n, double amplitude, double phase = 0, int32_t offset = 0, int periods = 3)
{
    std::vector<int32_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] =
            offset + static_cast<int32_t>(std::lround(amplitude * std::sin(2 * 3.14159265358979 * periods * i / n + phase)));
    return v;
}

std::vector<int32_t> Negated(std::vector<int32_t> v)
{
    for (auto& x : v) x = -x;
    return v;
}

TEST(SaecgCorr, Table)
{
    const int n = 280;
    const std::vector<int32_t> wave = Wave(n, 1000);
    const std::vector<int32_t> flat(n, 5);
    // A single spike against the same spike moved: a circular shift correlates fully.
    std::vector<int32_t> spike(n, 0), moved(n, 0);
    spike[10] = 1000;
    moved[50] = 1000;
    // An impulse below n units keeps its integer mean at 0, so its negation correlates at no lag
    // (a periodic signal's negation is one of its circular shifts and correlates fully).
    std::vector<int32_t> impulse(n, 0);
    impulse[30] = 200;
    // Beats of 2^20 units (the 32-bit sums of the products overflowed on these and rejected
    // identical beats).
    const std::vector<int32_t> tall = Wave(n, 1 << 20);
    struct Case {
        const char* name;
        std::vector<int32_t> a, b;
        int32_t expected;
    } cases[] = {
        {"identical", wave, wave, 10000},
        {"negation", impulse, Negated(impulse), 0},
        {"periodic negation", wave, Negated(wave), 10000},
        {"constant template", flat, wave, 10000},
        {"constant beat", wave, flat, 10000},
        {"circular shift", spike, moved, 10000},
        {"tall identical beats", tall, tall, 10000},
        {"tall against another", tall, Wave(n, 1 << 20, 0, 0, 5), 0},
        {"offset does not matter", wave, Wave(n, 1000, 0, 40000), 10000},
    };
    for (const Case& c : cases) EXPECT_EQ(Corr(c.a.data(), c.b.data(), n), c.expected) << c.name;

    // A quarter-period phase shift of a three-period wave is a circular lag: still 10000 within
    // the rounding of the samples.
    const std::vector<int32_t> shifted = Wave(n, 1000, 3.14159265358979 / 2);
    EXPECT_GE(Corr(wave.data(), shifted.data(), n), 9990);
    // Unrelated noise correlates far below the acceptance level.
    std::vector<int32_t> noise(n);
    uint32_t seed = 7;
    for (auto& x : noise) x = static_cast<int32_t>(((seed = seed * 1103515245u + 12345u) >> 16) % 2001) - 1000;
    EXPECT_LT(Corr(wave.data(), noise.data(), n), kAcceptMatch);
    EXPECT_EQ(Corr(wave.data(), wave.data(), 0), 0);
}

TEST(SaecgMaxinArray, Table)
{
    struct Case {
        const char* name;
        std::vector<int32_t> values;
        int rows, cols;
        int32_t max, row, col;
    } cases[] = {
        {"single maximum", {1, 5, 3, 2, 0, 4}, 2, 3, 5, 0, 1},
        {"tie goes to the highest position", {1, 7, 3, 7, 0, 4}, 2, 3, 7, 1, 0},
        {"element 0 wins its ties", {7, 2, 7, 1, 7, 3}, 3, 2, 7, 0, 0},
        {"all equal", {4, 4, 4, 4}, 1, 4, 4, 0, 0},
        {"last element", {0, 0, 0, 0, 0, 0, 0, 9}, 1, 8, 9, 0, 7},
        {"negative values", {-5, -3, -9}, 1, 3, -3, 0, 1},
    };
    for (const Case& c : cases) {
        int32_t out[3] = {-1, -1, -1};
        ASSERT_EQ(MaxinArray(out, c.values.data(), c.rows, c.cols), 0) << c.name;
        EXPECT_EQ(out[0], c.max) << c.name;
        EXPECT_EQ(out[1], c.row) << c.name;
        EXPECT_EQ(out[2], c.col) << c.name;
    }
    int32_t out[3] = {11, 12, 13};
    const int32_t v[2] = {1, 2};
    EXPECT_EQ(MaxinArray(out, v, 0, 2), -1);
    EXPECT_EQ(MaxinArray(out, v, 1, 0), -1);
    EXPECT_EQ(MaxinArray(out, nullptr, 1, 2), -1);
    EXPECT_EQ(MaxinArray(nullptr, v, 1, 2), -1);
    EXPECT_EQ(out[0], 11);
}

TEST(SaecgUpdateBeat, WeighsTheNewBeatOneEighthWithArithmeticShifts)
{
    int32_t t[4] = {800, -800, 0, 2147483647};
    const int32_t b[4] = {0, 0, -9, 2147483647};
    UpdateBeat(t, b, 4);
    EXPECT_EQ(t[0], 700);
    EXPECT_EQ(t[1], -700);
    EXPECT_EQ(t[2], -2);  // -9 >> 3 rounds toward minus infinity
    EXPECT_EQ(t[3], 2147483646);  // 7 t does not overflow
}

TEST(SaecgLearnBeat, MatchingBeatsJoinAClassOthersOpenOneUpToEight)
{
    TemplateBank bank;
    const int n = 280;
    const std::vector<int32_t> wave = Wave(n, 1000);
    LearnBeat(bank, wave.data(), n, n);
    LearnBeat(bank, wave.data(), n, n);
    EXPECT_EQ(bank.classCount, 1);
    EXPECT_EQ(bank.counts[0], 2);
    // Sines of other whole numbers of periods are orthogonal to it and to each other.
    for (int periods = 4; periods < 14; ++periods) {
        const std::vector<int32_t> other = Wave(n, 1000, 0, 0, periods);
        LearnBeat(bank, other.data(), n, n);
    }
    EXPECT_EQ(bank.classCount, kTemplateSlots);
}

// The beat-acceptance entry over synthetic leads of 30 identical beats.
class SaecgAcceptance : public ::testing::Test {
protected:
    saecgtest::SyntheticXyz x = saecgtest::MakeXyz(1000, 1000, 30, saecgtest::QrsEnd::Sharp);
    CDetectSAECG detector;
};

TEST_F(SaecgAcceptance, FlagsEveryMatchingBeatButTheLast)
{
    SAECG_IN in = saecgtest::InputOf(x);
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    for (std::size_t j = 0; j + 1 < x.flags.size(); ++j) EXPECT_EQ(x.flags[j], 1) << j;
    EXPECT_EQ(x.flags.back(), 0);
}

TEST_F(SaecgAcceptance, LeavesFlagsOfOddBeatsAndSetFlagsAlone)
{
    // Beat 5 becomes its negation in X; beat 7 too, but its flag is already set.
    for (int b : {5, 7}) {
        const int32_t start = x.r[static_cast<std::size_t>(b)] - 120;
        for (int32_t s = 0; s < 800; ++s) x.samples[static_cast<std::size_t>(start + s)] *= -1;
    }
    x.flags[7] = 1;
    x.flags.back() = 1;  // the caller's own 1 on the last beat stays
    SAECG_IN in = saecgtest::InputOf(x);
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    EXPECT_EQ(x.flags[5], 0);
    EXPECT_EQ(x.flags[7], 1);
    EXPECT_EQ(x.flags[6], 1);
    EXPECT_EQ(x.flags.back(), 1);
}

TEST_F(SaecgAcceptance, SkipsBeatsWhoseWindowLeavesTheLeads)
{
    // The first R lies within 120 ms of the start and the last but one too close to the end.
    x.r.front() = 100;
    x.r[x.r.size() - 2] = x.stride - 100;
    SAECG_IN in = saecgtest::InputOf(x);
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    EXPECT_EQ(x.flags.front(), 0);
    EXPECT_EQ(x.flags[x.flags.size() - 2], 0);
    EXPECT_EQ(x.flags[1], 1);
}

TEST_F(SaecgAcceptance, LearnsFromTheBeatsThatExist)
{
    // Three beats: learning uses beats 0..2; only beats 0 and 1 can be flagged.
    x.r.resize(3);
    x.flags.assign(3, 0);
    SAECG_IN in = saecgtest::InputOf(x);
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    EXPECT_EQ(x.flags, (std::vector<int32_t>{1, 1, 0}));
}

TEST_F(SaecgAcceptance, RefusesNullPointersAndRatesOutsideTheRange)
{
    struct Case {
        const char* name;
        void (*spoil)(SAECG_IN&);
    } cases[] = {
        {"samples", [](SAECG_IN& in) { in.samples = nullptr; }},
        {"R positions", [](SAECG_IN& in) { in.rPositions = nullptr; }},
        {"flags", [](SAECG_IN& in) { in.acceptFlags = nullptr; }},
        {"rate 0", [](SAECG_IN& in) { in.sampleRate = 0; }},
        {"rate 1281", [](SAECG_IN& in) { in.sampleRate = 1281; }},
    };
    for (const Case& c : cases) {
        SAECG_IN in = saecgtest::InputOf(x);
        c.spoil(in);
        EXPECT_EQ(detector.GetBeatAccFlag(&in), kSaecgRefused) << c.name;
        EXPECT_EQ(x.flags, std::vector<int32_t>(x.flags.size(), 0)) << c.name;
    }
    EXPECT_EQ(detector.GetBeatAccFlag(nullptr), kSaecgRefused);
}

TEST_F(SaecgAcceptance, NoUsableBeatFlagsNothing)
{
    for (auto& r : x.r) r = 50;  // every window would start before the leads
    SAECG_IN in = saecgtest::InputOf(x);
    EXPECT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    EXPECT_EQ(x.flags, std::vector<int32_t>(x.flags.size(), 0));
    in.beatCount = 0;
    EXPECT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
}

TEST_F(SaecgAcceptance, ObjectsKeepTheirOwnTemplates)
{
    SAECG_IN in = saecgtest::InputOf(x);
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    // A copy carries the learnt templates and keeps working on its own.
    CDetectSAECG copy(detector);
    std::fill(x.flags.begin(), x.flags.end(), 0);
    ASSERT_EQ(copy.GetBeatAccFlag(&in), kSaecgDone);
    EXPECT_EQ(x.flags.front(), 1);
    EXPECT_EQ(detector.GetVersion(), 0x1000001);
}

}  // namespace
