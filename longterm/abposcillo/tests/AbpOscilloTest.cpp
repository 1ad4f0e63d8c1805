// Oscillometric blood pressure: argument checks, the window, the oscillation filter against a
// direct convolution, and synthetic readings whose pressure points are known.
#include <AbpOscilloSearch/AbpOscillo.h>

#include "AbpSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 32;

// Pulses at `bpm` under a Gaussian envelope peaking at `centre` (index of the wave as passed),
// on a cuff pressure that falls with time; built in time order, then reversed as the ABP data
// manager passes it (so the systolic side lies at the higher indices).
std::vector<int16_t> Reading(int length, int bpm, int centre, double sigma, double amplitude = 300)
{
    std::vector<int16_t> w(static_cast<size_t>(length));
    const double beat = 60.0 * kRate / bpm;
    for (int t = 0; t < length; ++t) {
        const int index = length - 1 - t;  // index of this sample in the passed wave
        const double envelope = std::exp(-0.5 * std::pow((index - centre) / sigma, 2));
        const double phase = std::fmod(t, beat);
        const double pulse = std::exp(-0.5 * std::pow((phase - 6) / 2.0, 2));
        const double cuff = 4000 - 2.0 * t;
        w[static_cast<size_t>(index)] = static_cast<int16_t>(std::lround(cuff + amplitude * envelope * pulse));
    }
    return w;
}

SAbpOscilloInput InputOver(const std::vector<int16_t>& w, int pulse, int peak, float dia = 0.5f, float sys = 0.55f)
{
    SAbpOscilloInput in;
    in.samples = w.data();
    in.count = static_cast<int32_t>(w.size());
    in.pulseRate = pulse;
    in.peakIndex = peak;
    in.sampleRate = kRate;
    in.diaRatio = dia;
    in.sysRatio = sys;
    return in;
}

TEST(AbpOscillo, ArgumentChecks)
{
    const std::vector<int16_t> w = Reading(800, 60, 400, 120);
    struct Case {
        const char* what;
        int pulse, peak, count;
        int32_t expected;
    } cases[] = {
        {"pulse 30", 30, 400, 800, kAbpBadArgument},   {"pulse 301", 301, 400, 800, kAbpBadArgument},
        {"pulse 31", 31, 400, 800, kAbpDone},          {"pulse 300", 300, 400, 800, kAbpDone},
        {"peak 0", 60, 0, 800, kAbpBadArgument},       {"peak = count", 60, 800, 800, kAbpBadArgument},
        {"peak count - 1", 60, 799, 800, kAbpDone},    {"count 0", 60, 400, 0, kAbpBadArgument},
    };
    for (const Case& c : cases) {
        SAbpOscilloInput in = InputOver(w, c.pulse, c.peak);
        in.count = c.count;
        int32_t out[3] = {-7, -7, -7};
        EXPECT_EQ(AbpOscillo(out, &in), c.expected) << c.what;
        if (c.expected != kAbpDone) {
            EXPECT_EQ(out[0], -7) << c.what;
        }
    }
    SAbpOscilloInput in = InputOver(w, 60, 400);
    int32_t out[3] = {-7, -7, -7};
    EXPECT_EQ(AbpOscillo(nullptr, &in), kAbpNullArgument);
    EXPECT_EQ(AbpOscillo(out, nullptr), kAbpNullArgument);
    in.samples = nullptr;
    EXPECT_EQ(AbpOscillo(out, &in), kAbpNullArgument);
    in = InputOver(w, 60, 400);
    in.sampleRate = 0;
    EXPECT_EQ(AbpOscillo(out, &in), kAbpBadArgument);
    EXPECT_EQ(out[0], -7);
}

TEST(AbpOscillo, EndMark)
{
    // A -1 at index i >= 12 ends the analysed wave at n = i - 2; an earlier one is ignored. On a
    // flat wave no pulse lies below the ratio on the upper side, so sysPos is n.
    struct Case {
        int mark;
        int32_t n;
    } cases[] = {{5, 400}, {11, 400}, {12, 10}, {40, 38}};
    for (const Case& c : cases) {
        std::vector<int16_t> w(400, 100);
        w[static_cast<size_t>(c.mark)] = -1;
        SAbpOscilloInput in = InputOver(w, 60, 300, 0.5f, 0.5f);
        int32_t out[3] = {};
        ASSERT_EQ(AbpOscillo(out, &in), kAbpDone) << c.mark;
        EXPECT_EQ(out[kAbpSystolic], c.n) << "mark at " << c.mark;
    }
}

TEST(AbpOscillo, ConstantWave)
{
    // Nothing oscillates: the filtered wave is 0 from position 1 on, so the mean point is the
    // first position of its window (peakIndex - e + 1), no pulse is found on either side, the
    // diastolic point is 0 and the systolic point the length n.
    struct Case {
        int pulse, peak;
        int32_t mean;
    } cases[] = {{60, 60, 36}, {60, 25, 1}, {100, 150, 136}, {31, 300, 252}};
    for (const Case& c : cases) {
        const std::vector<int16_t> w(500, 1234);
        SAbpOscilloInput in = InputOver(w, c.pulse, c.peak);
        int32_t out[3] = {-7, -7, -7};
        ASSERT_EQ(AbpOscillo(out, &in), kAbpDone);
        EXPECT_EQ(out[kAbpMean], c.mean) << c.pulse << " bpm, peak " << c.peak;
        EXPECT_EQ(out[kAbpDiastolic], 0);
        EXPECT_EQ(out[kAbpSystolic], 500);
    }
}

TEST(AbpOscillo, Window)
{
    EXPECT_EQ(velmora::abp::PulseWindow(kRate, 31), 49);
    EXPECT_EQ(velmora::abp::PulseWindow(kRate, 60), 25);
    EXPECT_EQ(velmora::abp::PulseWindow(kRate, 100), 15);
    EXPECT_EQ(velmora::abp::PulseWindow(kRate, 300), 5);
}

TEST(AbpOscillo, FilterIsTheTriangularAverageRemover)
{
    uint32_t seed = 4242;
    std::vector<int16_t> w(500);
    for (int16_t& v : w) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int16_t>(static_cast<int>((seed >> 8) % 20001) - 10000);
    }
    std::vector<int32_t> e;
    velmora::abp::OscillationFilter(w.data(), static_cast<int>(w.size()), &e);
    const int n = static_cast<int>(w.size());
    ASSERT_EQ(e.size(), static_cast<size_t>(n + 36));
    // The padded input u and its outputs: u(m - 17) minus the weighted sum over u(m - 34..m) / 324.
    std::vector<int32_t> u(18, w.front());
    u.insert(u.end(), w.begin(), w.end());
    u.insert(u.end(), 18, w.back());
    auto at = [&](int i) { return i >= 0 ? u[static_cast<size_t>(i)] : 0; };
    for (int m = 0; m < n + 36; ++m) {
        int64_t s = 0;
        for (int k = 0; k <= 34; ++k)
            s += static_cast<int64_t>(k <= 17 ? k + 1 : 35 - k) * at(m - k);
        const int32_t expected = at(m - 17) - static_cast<int32_t>(s / 324);  // truncation toward zero
        ASSERT_EQ(e[static_cast<size_t>(m)], expected) << m;
    }
}

TEST(AbpOscillo, SyntheticReadingAt60Bpm)
{
    const double sigma = 120;
    const std::vector<int16_t> w = Reading(800, 60, 400, sigma);
    SAbpOscilloInput in = InputOver(w, 60, 390);
    int32_t out[3] = {};
    ASSERT_EQ(AbpOscillo(out, &in), kAbpDone);
    const int window = 25;
    EXPECT_NEAR(out[kAbpMean], 400, window / 2);
    // The envelope falls to a fraction f at 400 -+ sigma sqrt(-2 ln f).
    const double dia = 400 - sigma * std::sqrt(-2 * std::log(0.5));
    const double sys = 400 + sigma * std::sqrt(-2 * std::log(0.55));
    EXPECT_NEAR(out[kAbpDiastolic], dia, 32) << "within one beat";
    EXPECT_NEAR(out[kAbpSystolic], sys, 32) << "within one beat";
    EXPECT_LT(out[kAbpDiastolic], out[kAbpMean]);
    EXPECT_LT(out[kAbpMean], out[kAbpSystolic]);
    std::printf("60 bpm: dia %d (envelope 0.5 at %.0f), mean %d, sys %d (0.55 at %.0f)\n", out[kAbpDiastolic], dia,
                out[kAbpMean], out[kAbpSystolic], sys);
}

TEST(AbpOscillo, SystolicRatioAboveOneGivesTheMeanPoint)
{
    // The first listed upper peak is the mean point itself; with a ratio above 1 it is already
    // below the limit, once the walk has found at least one pulse after it.
    const std::vector<int16_t> w = Reading(800, 60, 400, 120);
    SAbpOscilloInput in = InputOver(w, 60, 390, 0.5f, 1.5f);
    int32_t out[3] = {};
    ASSERT_EQ(AbpOscillo(out, &in), kAbpDone);
    EXPECT_EQ(out[kAbpSystolic], out[kAbpMean]);
    EXPECT_GT(out[kAbpMean], 300);
}

TEST(AbpOscillo, LongReadingAnalysedWhole)
{
    // 3000 samples (more than the 1164 a fixed buffer of 1200 would hold), largest pulses near
    // 2400: every position lies in the far part of the wave.
    const std::vector<int16_t> w = Reading(3000, 60, 2400, 150);
    SAbpOscilloInput in = InputOver(w, 60, 2400);
    int32_t out[3] = {};
    ASSERT_EQ(AbpOscillo(out, &in), kAbpDone);
    EXPECT_NEAR(out[kAbpMean], 2400, 16) << "the pulse nearest the envelope's peak";
    EXPECT_GT(out[kAbpDiastolic], 2000);
    EXPECT_GT(out[kAbpSystolic], 2500);
    EXPECT_LT(out[kAbpSystolic], 3000);
}

TEST(AbpOscillo, PlateauAcceptedAtItsLowerPosition)
{
    // Flat wave with three pulses; the middle one is a plateau over 110 and 111, symmetric about
    // 110.5 so that the filtered values of the two samples agree as well.
    std::vector<int16_t> w(300, 1000);
    auto pulse = [&](int at, int height, bool plateau) {
        for (int k = 0; k <= 4; ++k) {
            const int16_t v = static_cast<int16_t>(1000 + height * (5 - k) / 5);
            w[static_cast<size_t>(at - k)] = v;
            w[static_cast<size_t>(at + k + (plateau ? 1 : 0))] = v;
        }
    };
    pulse(150, 400, false);  // the largest
    pulse(110, 300, true);
    pulse(70, 200, false);
    SAbpOscilloInput in = InputOver(w, 60, 150);  // W = 25
    int32_t out[3] = {};
    ASSERT_EQ(AbpOscillo(out, &in), kAbpDone);
    EXPECT_EQ(out[kAbpMean], 150);
    // Lower list {150, 110, 70}: 110 is not below half, 70 is the last entry (never examined).
    EXPECT_EQ(out[kAbpDiastolic], 0);
    in.diaRatio = 0.9f;  // now 110 qualifies, taken at its lower position
    ASSERT_EQ(AbpOscillo(out, &in), kAbpDone);
    EXPECT_EQ(out[kAbpDiastolic], 110);
}

}  // namespace
