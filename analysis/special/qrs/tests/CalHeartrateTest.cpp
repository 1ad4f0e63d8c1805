// CalHeartrate on synthetic rhythms: timing constants, the learning period, restarts, rates and
// the regularity flag.
#include <QRS/CalHeartrate.h>

#include "QrsCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A train of narrow triangular complexes (40 ms, 1000 units) on a flat line; beats at the given
// sample positions.
std::vector<int> Train(int rate, const std::vector<int>& beats, int length)
{
    std::vector<int> x(length, 0);
    const int half = rate * 20 / 1000;
    for (int b : beats)
        for (int k = -half; k <= half; ++k)
            if (b + k >= 0 && b + k < length) x[b + k] = 1000 * (half - (k < 0 ? -k : k)) / half;
    return x;
}

std::vector<int> Beats(int first, const std::vector<int>& pattern, int length)
{
    std::vector<int> beats;
    int p = first;
    for (std::size_t i = 0; p < length; ++i) {
        beats.push_back(p);
        p += pattern[i % pattern.size()];
    }
    return beats;
}

struct Feed_ {
    std::vector<int> positions;  // R positions (index - delay)
    QRSINFO last{};
    int lastReturn = 0;
};

Feed_ Feed(const std::vector<int>& x, int rate)
{
    Feed_ run;
    for (std::size_t i = 0; i < x.size(); ++i) {
        run.lastReturn = CalHeartrate(x[i], rate, &run.last);
        if (run.last.beatDetected) run.positions.push_back(static_cast<int>(i) - run.last.detectionDelay);
    }
    return run;
}

// Forces a fresh start: a rate below 100 marks the detector for re-initialisation.
void Restart()
{
    QRSINFO info{};
    CalHeartrate(0, 99, &info);
}

TEST(QrsTiming, WorkedValues)
{
    qrs::Timing t;
    t.Derive(500, qrs::kHeartRateVariant);
    EXPECT_EQ(t.D, 5); EXPECT_EQ(t.L, 26); EXPECT_EQ(t.H, 63); EXPECT_EQ(t.W, 40);
    EXPECT_EQ(t.P, 98); EXPECT_EQ(t.FD, 143); EXPECT_EQ(t.DH, 233);
    t.Derive(1000, qrs::kHeartRateVariant);
    EXPECT_EQ(t.D, 10); EXPECT_EQ(t.L, 50); EXPECT_EQ(t.H, 125); EXPECT_EQ(t.W, 80);
    EXPECT_EQ(t.P, 195); EXPECT_EQ(t.FD, 286); EXPECT_EQ(t.DH, 466);
    t.Derive(1200, qrs::kHeartRateVariant);  // the fixed delay lines are exactly long enough
    EXPECT_EQ(t.D, qrs::kDerivCap); EXPECT_EQ(t.L, qrs::kLowPassCap); EXPECT_EQ(t.H, qrs::kHighPassCap);
    EXPECT_EQ(t.W, qrs::kIntegrateCap); EXPECT_EQ(t.DH, qrs::kHistoryCap);
}

// The lead chooser's variant: L = 2 x S(24), H = S(126), W = trunc(0.7 x S(80)); the filter
// delay and the history length follow from them.
TEST(QrsTiming, LeadChoiceVariantWorkedValues)
{
    struct Case { int rate, D, L, H, W, P, FD, DH; };
    const Case cases[] = {
        {500, 5, 24, 63, 28, 98, 142, 220},
        {1000, 10, 48, 126, 56, 195, 285, 441},
        {1091, 11, 52, 137, 60, 213, 311, 480},  // the highest rate its high-pass ring holds
    };
    for (const Case& c : cases) {
        qrs::Timing t;
        t.Derive(c.rate, qrs::kLeadChoiceVariant);
        EXPECT_EQ(t.D, c.D) << c.rate; EXPECT_EQ(t.L, c.L) << c.rate; EXPECT_EQ(t.H, c.H) << c.rate;
        EXPECT_EQ(t.W, c.W) << c.rate; EXPECT_EQ(t.P, c.P) << c.rate; EXPECT_EQ(t.FD, c.FD) << c.rate;
        EXPECT_EQ(t.DH, c.DH) << c.rate;
        EXPECT_LE(t.H, qrs::kHighPassCap); EXPECT_LE(t.DH, qrs::kHistoryCap);
    }
    qrs::Timing r;
    r.Derive(1000, qrs::kRWaveVariant);  // the R-wave pass keeps the heart-rate filters
    EXPECT_EQ(r.L, 50); EXPECT_EQ(r.H, 125); EXPECT_EQ(r.W, 80);
}

TEST(CalHeartrate, RegularRhythmFoundAfterLearningWithRateAndNoIrregularFlag)
{
    for (int rate : {250, 360, 500, 1000}) {
        SCOPED_TRACE(rate);
        Restart();
        const int length = 30 * rate;
        const std::vector<int> beats = Beats(rate / 2, {rate}, length);
        const Feed_ run = Feed(Train(rate, beats, length), rate);
        ASSERT_FALSE(run.positions.empty());
        for (int p : run.positions) EXPECT_GE(p, 8 * rate - 2 * rate) << "beat reported while learning";
        // Every reported position lies on a complex.
        for (int p : run.positions) {
            int best = length;
            for (int b : beats) best = std::min(best, std::abs(b - p));
            EXPECT_LE(best, rate * 60 / 1000);
        }
        // From the tenth beat on every complex is found.
        EXPECT_GE(run.positions.size(), beats.size() - 12);
        EXPECT_EQ(run.last.heartRate, 60);
        EXPECT_EQ(run.last.instantRate, 60);
        EXPECT_EQ(run.lastReturn, 0);
    }
}

TEST(CalHeartrate, FirstEightSecondsNeverReportBeats)
{
    Restart();
    const int rate = 500;
    const std::vector<int> x = Train(rate, Beats(100, {400}, 8 * rate), 8 * rate);
    QRSINFO info{};
    for (std::size_t i = 0; i < x.size(); ++i) {
        CalHeartrate(x[i], rate, &info);
        ASSERT_EQ(info.beatDetected, 0) << i;
    }
}

TEST(CalHeartrate, IrregularAndOutOfRangeRhythmsRaiseTheFlag)
{
    struct Case { std::vector<int> pattern; int expected; const char* note; };
    const Case cases[] = {
        {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1300}, 1, "spread 300 of mean 1037"},
        {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1201}, 0, "spread 201 within a fifth of 1025"},
        {{500}, 1, "120 a minute: the bound is inclusive"},
        {{1200}, 1, "50 a minute: below 55"},
        {{800}, 0, "75 a minute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Restart();
        const int rate = 1000;
        const int length = 40 * rate;
        const Feed_ run = Feed(Train(rate, Beats(300, c.pattern, length), length), rate);
        ASSERT_GE(run.positions.size(), 20u);
        EXPECT_EQ(run.lastReturn, c.expected);
    }
}

TEST(CalHeartrate, LowRateZeroesRatesKeepsDelayAndRestarts)
{
    Restart();
    const int rate = 500;
    const int length = 20 * rate;
    const Feed_ run = Feed(Train(rate, Beats(100, {500}, length), length), rate);
    ASSERT_GT(run.last.heartRate, 0);
    QRSINFO info{7, 7, 1, 123};
    EXPECT_EQ(CalHeartrate(1000, 99, &info), 0);
    EXPECT_EQ(info.heartRate, 0);
    EXPECT_EQ(info.instantRate, 0);
    EXPECT_EQ(info.beatDetected, 0);
    EXPECT_EQ(info.detectionDelay, 123);
    // Rates past the fixed delay lines are refused the same way.
    info = QRSINFO{7, 7, 1, 55};
    EXPECT_EQ(CalHeartrate(1000, 1201, &info), 0);
    EXPECT_EQ(info.heartRate, 0);
    EXPECT_EQ(info.detectionDelay, 55);
    // The next valid call re-learns: eight seconds without beats.
    const Feed_ again = Feed(Train(rate, Beats(100, {500}, 8 * rate), 8 * rate), rate);
    EXPECT_TRUE(again.positions.empty());
    EXPECT_EQ(CalHeartrate(0, 500, nullptr), 0);
}

TEST(CalHeartrate, TenSecondsWithoutBeatsClearRateAndRestart)
{
    Restart();
    const int rate = 500;
    const int length = 25 * rate;
    std::vector<int> x = Train(rate, Beats(100, {500}, length), length);
    x.resize(length + 11 * rate, 0);
    QRSINFO info{};
    bool zeroSeen = false;
    int beatsAfterFlat = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        CalHeartrate(x[i], rate, &info);
        if (i >= static_cast<std::size_t>(length) && info.heartRate == 0) zeroSeen = true;
        if (i >= static_cast<std::size_t>(length + rate) && info.beatDetected) ++beatsAfterFlat;
    }
    EXPECT_TRUE(zeroSeen);
    EXPECT_EQ(beatsAfterFlat, 0);
    // Beats resume: nothing for eight seconds, then detections again.
    const Feed_ run = Feed(Train(rate, Beats(100, {500}, 20 * rate), 20 * rate), rate);
    ASSERT_FALSE(run.positions.empty());
    EXPECT_GE(run.positions.front(), 6 * rate);
}

}  // namespace
