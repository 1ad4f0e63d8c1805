// The high-pass sets, the bidirectional filter, the statistics, the filtered-QRS measures and
// the verdict.
#include "BeatAcceptance.h"
#include "LatePotentials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

using namespace saecgcalc;

namespace {

// |H(e^jw)| in dB of a coefficient set at f Hz of `rate`.
double GainDb(const HighPassSet& set, double f, double rate)
{
    const std::complex<double> z = std::polar(1.0, -2 * 3.14159265358979323846 * f / rate);
    std::complex<double> num = 0, den = 0, zk = 1;
    for (int k = 0; k < 5; ++k, zk *= z) {
        num += set.b[k] * zk;
        den += set.a[k] * zk;
    }
    return 20 * std::log10(std::abs(num / den));
}

TEST(SaecgHighPass, CutOffsOfBothSetsAt1000Hz)
{
    struct Case {
        int32_t type;
        double cutOff;
    } cases[] = {{0, 25}, {1, 25}, {3, 25}, {4, 25}, {5, 25}, {-7, 25}, {2, 40}};
    for (const Case& c : cases) {
        const HighPassSet& set = HighPassSetOf(c.type);
        EXPECT_NEAR(GainDb(set, c.cutOff, 1000), -3.01, 0.005) << c.type;
        EXPECT_LT(GainDb(set, c.cutOff / 2, 1000), -8.0) << c.type;  // stop band
        EXPECT_NEAR(GainDb(set, 250, 1000), 0.0, 0.01) << c.type;    // pass band
    }
}

TEST(SaecgHighPass, FilterRunsTheDifferenceEquation)
{
    // The filter's step response against the difference equation written out here.
    const HighPassSet& set = HighPassSetOf(0);
    HighPassFilter filter(set);
    std::vector<double> x(50, 1.0), y(50, 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        double acc = 0;
        for (std::size_t k = 0; k < 5 && k <= n; ++k) acc += set.b[k] * x[n - k];
        for (std::size_t k = 1; k < 5 && k <= n; ++k) acc -= set.a[k] * y[n - k];
        y[n] = acc / set.a[0];
        EXPECT_NEAR(filter.Step(x[n]), y[n], 1e-12) << n;
    }
    // A constant input dies out: the filter blocks DC.
    for (int n = 0; n < 2000; ++n) filter.Step(1.0);
    EXPECT_NEAR(filter.Step(1.0), 0.0, 1e-6);
    filter.Reset();
    EXPECT_NEAR(filter.Step(1.0), set.b[0], 1e-15);
}

TEST(SaecgBiFilter, ForwardUpToTheSplitBackwardFromTheEnd)
{
    const HighPassSet& set = HighPassSetOf(0);
    // A ramp on an offset up to the split and another beyond it: the forward pass filters the
    // first part from its first value on, the backward pass the second from its last value on,
    // each from a zero history; the offsets themselves never ring.
    std::vector<double> x(200);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = i < 120 ? 300.0 + 0.5 * i : -200.0 + 0.25 * i;
    const std::vector<double> in = x;
    ASSERT_EQ(BiFilter(x.data(), 200, 120, set), 0);
    HighPassFilter forward(set), backward(set);
    for (int i = 0; i < 120; ++i)
        EXPECT_DOUBLE_EQ(x[static_cast<std::size_t>(i)], forward.Step(in[static_cast<std::size_t>(i)] - in[0])) << i;
    for (int i = 199; i >= 120; --i)
        EXPECT_DOUBLE_EQ(x[static_cast<std::size_t>(i)], backward.Step(in[static_cast<std::size_t>(i)] - in[199])) << i;
    EXPECT_DOUBLE_EQ(x[0], 0.0);
    EXPECT_DOUBLE_EQ(x[199], 0.0);

    double y[4] = {1, 2, 3, 4};
    EXPECT_EQ(BiFilter(y, 4, 5, set), -1);
    EXPECT_EQ(BiFilter(y, 4, -1, set), -1);
    EXPECT_EQ(BiFilter(nullptr, 4, 2, set), -1);
    EXPECT_EQ(y[0], 1);
}

TEST(SaecgStatistics, MeanAndPopulationDeviation)
{
    const double v[6] = {2, 4, 4, 4, 5, 5};
    struct Case {
        int32_t first, last;
        double mean, sd;
    } cases[] = {{0, 5, 4.0, std::sqrt(1.0)}, {1, 3, 4.0, 0.0}, {4, 4, 5.0, 0.0}, {0, 1, 3.0, 1.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(MeanofArray(v, c.first, c.last), c.mean);
        EXPECT_DOUBLE_EQ(STD(v, c.first, c.last), c.sd);
    }
    EXPECT_EQ(MeanofArray(v, 3, 2), -1);
    EXPECT_EQ(STD(v, 3, 2), -1);
    EXPECT_EQ(MeanofArray(nullptr, 0, 1), -1);
}

TEST(SaecgVerdict, Table)
{
    struct Case {
        double rmsMicrovolts;
        int32_t las40;
        int32_t fqrsMs;
        int32_t verdict;
    } cases[] = {
        {19.9, 39, 90, 1},   // low RMS40 and long LAS40
        {20.0, 39, 120, 0},  // RMS40 at 20 uV: never late potentials
        {20.0, 100, 200, 0},
        {10, 38, 114, 0},    // neither LAS40 nor the QRS long enough
        {10, 38, 115, 1},    // QRS above 114 ms
        {10, 39, 80, 1},
        {25, 60, 140, 0},
    };
    // The same beats at 1000 and 2000 units/mV: the verdict does not move with the units; at
    // 1280 Hz the filtered QRS is counted in more samples for the same milliseconds.
    for (int32_t unitsPerMv : {1000, 2000}) {
        for (int32_t rate : {1000, 1280}) {
            for (const Case& c : cases) {
                const double rms40 = c.rmsMicrovolts * unitsPerMv / 1000;
                const int32_t samples = c.fqrsMs * rate / 1000;
                EXPECT_EQ(LatePotentialVerdict(rms40, c.las40, samples, rate, unitsPerMv), c.verdict)
                    << c.rmsMicrovolts << " uV, " << c.las40 << " ms, " << c.fqrsMs << " ms at " << unitsPerMv
                    << " units/mV, " << rate << " Hz";
            }
        }
    }
}

// The measures over a hand-made vector magnitude at 1000 Hz (R at 120).
class SaecgMeasures : public ::testing::Test {
protected:
    std::unique_ptr<SAECG_OUT> out = std::make_unique<SAECG_OUT>();
    double* vm = out->curves[kCurveVectorMagnitude];
    MeasureContext c{*out, 1000, 1000, 120, 800};
};

TEST_F(SaecgMeasures, FlatMagnitudeGivesTheSearchStarts)
{
    std::fill(vm, vm + 800, 7.0);
    EXPECT_EQ(GetFQRSOnset(c), 120 - 70);
    EXPECT_EQ(GetVLPOffset(c), 120 + 150);
    EXPECT_EQ(GetVLPOnset(c), 120);  // 7 is below 40 uV at once
    // Never below 40 uV after R: the low-amplitude start is R and LAS40 is 0.
    std::fill(vm, vm + 800, 100.0);
    EXPECT_EQ(GetVLPOnset(c), 120);
    EXPECT_EQ(GetLAS40(c, 120, 199), 0);
}

TEST_F(SaecgMeasures, OnsetAndOffsetAreTheRunsLeavingTheBaseline)
{
    // Baseline 1 with a QRS of 500 over 90 .. 170.
    std::fill(vm, vm + 800, 1.0);
    for (int i = 90; i <= 170; ++i) vm[i] = 500;
    // Onset: the first run i .. i + 5 from 50 up whose mean exceeds the baseline: i = 85, centre 88.
    EXPECT_EQ(GetFQRSOnset(c), 85 + 3);
    // Offset: from 270 down, the first run reaching into the QRS: i = 170, centre 173.
    EXPECT_EQ(GetVLPOffset(c), 170 + 3);
    // A late-potential tail of 30 over 171 .. 200 is found although it outlasts 80 ms after R.
    for (int i = 171; i <= 200; ++i) vm[i] = 30;
    EXPECT_EQ(GetVLPOffset(c), 200 + 3);
    for (int i = 171; i <= 200; ++i) vm[i] = 1;
    EXPECT_EQ(GetVLPOffset(c), 170 + 3);
}

TEST_F(SaecgMeasures, Las40CountsTheSamplesAtOrBelow40MicrovoltsBeforeTheEnd)
{
    std::fill(vm, vm + 800, 0.0);
    for (int i = 120; i < 150; ++i) vm[i] = 400;
    for (int i = 150; i < 190; ++i) vm[i] = 30;  // low-amplitude signal
    vm[160] = 45;                                 // one point above 40 uV inside it
    EXPECT_EQ(GetVLPOnset(c), 150);
    EXPECT_EQ(GetLAS40(c, 150, 190), 39);
    // At 500 Hz the same count of samples is twice as long.
    MeasureContext half{*out, 500, 1000, 60, 400};
    EXPECT_EQ(GetLAS40(half, 150, 190), 78);
    // A QRS end before the first low point gives 0, not a negative duration.
    EXPECT_EQ(GetLAS40(c, 150, 140), 0);
}

TEST_F(SaecgMeasures, Rms40DividesByTheValuesItSums)
{
    // 41 values end - 40 .. end: 40 of 10 and the end itself 0.
    std::fill(vm, vm + 800, 1000.0);
    for (int i = 150; i < 190; ++i) vm[i] = 10;
    vm[190] = 0;
    EXPECT_DOUBLE_EQ(GetRMS40(c, 190), std::sqrt(40 * 100.0 / 41));
}

TEST_F(SaecgMeasures, NoiseIsTheMeanLeadDeviationOverTheRootOfTheBeats)
{
    // 60 .. 100 ms after R: X alternates +-3 (SD 3), Y +-6, Z constant.
    for (int i = 180; i <= 220; ++i) {
        out->averageBeat[0][i] = (i % 2) ? 3 : -3;
        out->averageBeat[1][i] = (i % 2) ? 6 : -6;
        out->averageBeat[2][i] = 11;
    }
    out->averagedBeats = 4;
    const double sdX = std::sqrt((21 * 9.0 + 20 * 9.0) / 41 - std::pow((21 * 3.0 - 20 * 3.0) / 41, 2));
    EXPECT_NEAR(GetNosieLevel(c), (sdX + 2 * sdX) / 3 / 2, 1e-12);
}

}  // namespace
