// ST level and slope with their running medians, and the QT measurement of a batch of beats on
// synthetic beats whose Q onset and T end are known.
#include <VelmoraZip/StQt.h>

#include "QtResample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// --- ST ----------------------------------------------------------------------------------------

constexpr int16_t kIso = 60, kSt = 160, kJ = 100;

// Starts the medians over at `rate` (a call at another rate, then one at this rate that is
// refused after the set-up).
void FreshMedians(int16_t rate)
{
    int16_t x[8] = {};
    int16_t out[2 * kStOutputLeads] = {};
    calST(x, 0, 3, static_cast<int16_t>(rate + 1), kIso, kSt, kJ, out);
    calST(x, 0, 3, rate, kIso, kSt, kJ, out);
}

// One beat window of one second, lead-major: per lead a step to `level` 50 ms after R and a
// rise of `rise` units from the J point to the ST point (the ST level is then level + rise).
std::vector<int16_t> StBeat(int rate, const std::vector<int>& levels, int rise)
{
    const int count = rate;
    std::vector<int16_t> x(static_cast<size_t>(count * levels.size()), 0);
    for (size_t c = 0; c < levels.size(); ++c)
        for (int i = 0; i < count; ++i) {
            const double ms = i * 1000.0 / rate - 500.0;
            double v = 0;
            if (ms >= 50)
                v = levels[c];
            if (ms >= kJ)
                v += rise * std::min(1.0, (ms - kJ) / (kSt - kJ));
            x[c * count + i] = static_cast<int16_t>(std::lround(v));
        }
    return x;
}

TEST(CalSt, RefusalsLeaveTheOutputAlone)
{
    FreshMedians(1000);
    const std::vector<int16_t> beat = StBeat(1000, {10, 20, 30, 40, 50, 60, 70, 80}, 6);
    struct Case {
        const char* what;
        int16_t count, leads, rate, iso, st, j;
        int16_t expected;
    } cases[] = {
        {"window of exactly 500 ms", 500, 3, 1000, kIso, kSt, kJ, kStBadWindow},
        {"no samples", 0, 3, 1000, kIso, kSt, kJ, kStBadWindow},
        {"ST point at window - 500", 1000, 3, 1000, kIso, 500, kJ, kStBadPoints},
        {"J point at the ST point", 1000, 3, 1000, kIso, kSt, kSt, kStBadPoints},
        {"J point at 0", 1000, 3, 1000, kIso, kSt, 0, kStBadPoints},
        {"isoelectric point 0", 1000, 3, 1000, 0, kSt, kJ, kStBadPoints},
        {"isoelectric point 501", 1000, 3, 1000, 501, kSt, kJ, kStBadPoints},
        {"five leads", 1000, 5, 1000, kIso, kSt, kJ, kStBadLeads},
        {"no leads", 1000, 0, 1000, kIso, kSt, kJ, kStBadLeads},
        {"rate 0", 1000, 3, 0, kIso, kSt, kJ, kStBadWindow},
        // At 360 Hz a 360-sample window with the ST point at 499 ms rounds onto sample 360.
        {"ST point rounding past the window", 360, 3, 360, kIso, 499, kJ, kStBadPoints},
    };
    for (const Case& c : cases) {
        std::array<int16_t, 2 * kStOutputLeads> out;
        out.fill(0x5A5A);
        EXPECT_EQ(calST(beat.data(), c.count, c.leads, c.rate, c.iso, c.st, c.j, out.data()), c.expected) << c.what;
        for (int16_t v : out)
            ASSERT_EQ(v, 0x5A5A) << c.what;
    }
    int16_t out[2 * kStOutputLeads] = {};
    EXPECT_EQ(calST(nullptr, 1000, 3, 1000, kIso, kSt, kJ, out), kStBadWindow);
    EXPECT_EQ(calST(beat.data(), 1000, 3, 1000, kIso, kSt, kJ, nullptr), kStBadWindow);
    // The largest accepted ST point: window - 501 ms.
    FreshMedians(1000);
    EXPECT_EQ(calST(beat.data(), 1000, 3, 1000, kIso, 499, kJ, out), kStMeasured);
}

TEST(CalSt, SeventeenBeatsTurnTheMedian)
{
    for (int level : {37, -37, 1}) {
        FreshMedians(1000);
        const std::vector<int16_t> beat = StBeat(1000, {level, 2 * level, 0}, 6);
        int16_t out[6] = {};
        for (int k = 1; k <= 17; ++k) {
            ASSERT_EQ(calST(beat.data(), 1000, 3, 1000, kIso, kSt, kJ, out), kStMeasured);
            const bool turned = k >= 17;
            EXPECT_EQ(out[0], turned ? level + 6 : 0) << "level " << level << " beat " << k;
            EXPECT_EQ(out[2], turned ? 2 * level + 6 : 0) << "level " << level << " beat " << k;
            EXPECT_EQ(out[4], turned ? 6 : 0);
            // 6 units over the 60 ms from J to ST: 100 units per second.
            EXPECT_EQ(out[1], turned ? 100 : 0) << "slope, beat " << k;
        }
    }
}

TEST(CalSt, EightLeadModeDerivesTheLimbLeads)
{
    FreshMedians(500);
    // ST levels of II and III odd and of either sign (step + rise), so that halving by a shift
    // differs from a division.
    const std::vector<int> levels = {2, 22, 30, 31, 32, 33, 34, -17};
    const std::vector<int16_t> beat = StBeat(500, levels, -9);
    int16_t out[2 * kStOutputLeads] = {};
    for (int k = 0; k < 40; ++k) {
        ASSERT_EQ(calST(beat.data(), 500, 8, 500, kIso, kSt, kJ, out), kStMeasured);
        for (int v = 0; v < 2; ++v)
            ASSERT_EQ(out[v], static_cast<int16_t>(out[2 + v] - out[4 + v])) << "beat " << k;
    }
    const int16_t ii = -7, iii = 13, slope = -150;  // -9 units over 60 ms
    const int16_t expectedLevels[12] = {static_cast<int16_t>(ii - iii), ii, iii, static_cast<int16_t>((iii >> 1) - ii),
                                        static_cast<int16_t>((ii >> 1) - iii), static_cast<int16_t>((ii + iii) >> 1),
                                        21, 22, 23, 24, 25, -26};
    for (int o = 0; o < 12; ++o)
        EXPECT_EQ(out[2 * o], expectedLevels[o]) << "output lead " << o;
    EXPECT_EQ(out[3 * 2 + 1], static_cast<int16_t>((slope >> 1) - slope)) << "aVR slope";
    EXPECT_EQ(out[5 * 2 + 1], static_cast<int16_t>((slope + slope) >> 1)) << "aVF slope";
    EXPECT_EQ(out[11 * 2 + 1], slope);
}

TEST(CalSt, AnotherRateStartsOver)
{
    FreshMedians(1000);
    int16_t out[6] = {};
    const std::vector<int16_t> at1000 = StBeat(1000, {40, 40, 40}, 0);
    for (int k = 0; k < 17; ++k)
        calST(at1000.data(), 1000, 3, 1000, kIso, kSt, kJ, out);
    ASSERT_EQ(out[0], 40);
    // The same beat at 250 Hz: fresh medians, positions at 4 ms per sample.
    const std::vector<int16_t> at250 = StBeat(250, {-30, -30, -30}, 0);
    ASSERT_EQ(calST(at250.data(), 250, 3, 250, kIso, kSt, kJ, out), kStMeasured);
    EXPECT_EQ(out[0], 0) << "the 1000 Hz medians were carried over";
    for (int k = 1; k < 17; ++k)
        calST(at250.data(), 250, 3, 250, kIso, kSt, kJ, out);
    EXPECT_EQ(out[0], -30);
    // Back at 1000 Hz everything starts over again.
    calST(at1000.data(), 1000, 3, 1000, kIso, kSt, kJ, out);
    EXPECT_EQ(out[0], 0);
}

// --- QT ----------------------------------------------------------------------------------------

TEST(QtResampling, WorkingLength)
{
    EXPECT_EQ(velmora::qt::WorkingSamples(1000), 320);
    EXPECT_EQ(velmora::qt::WorkingSamples(500), 320);
    EXPECT_EQ(velmora::qt::WorkingSamples(128), 317);
    EXPECT_EQ(velmora::qt::WorkingSamples(200), 319);
}

TEST(QtResampling, CommonGridInterpolation)
{
    // 500 -> 200 Hz: input j at grid time 2 (j + 1), output m at 5 m.
    std::vector<int32_t> in(20);
    for (int j = 0; j < 20; ++j)
        in[j] = 100 * j + (j % 2) * 7;
    std::vector<int32_t> out(9, -1);
    velmora::qt::ResampleLinear(in, 500, 200, &out);
    // m = 1: t = 5 between j = 1 (t 4) and j = 2 (t 6), offset 1 of 2.
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], in[1] + (in[2] - in[1]) * 1 / 2);
    EXPECT_EQ(out[2], in[4]);  // t = 10: exact hit on j = 4
    EXPECT_EQ(out[7], in[16] + (in[17] - in[16]) / 2);
    EXPECT_EQ(out[8], in[19]);  // t = 40: j = 19, the last input
    // 128 -> 100 Hz: steps of 25 (input) and 32 (output) grid units; truncation toward zero.
    std::vector<int32_t> down(40);
    for (int j = 0; j < 40; ++j)
        down[j] = -30 * j;
    std::vector<int32_t> r(40, -1);
    velmora::qt::ResampleLinear(down, 128, 100, &r);
    EXPECT_EQ(r[1], -8);            // t = 32: j = 0 at 25, offset 7: -210 / 25 toward zero
    EXPECT_EQ(r[31], -1140 - 20);   // t = 992: j = 38 at 975, offset 17: -510 / 25
    for (int m = 32; m < 40; ++m)
        EXPECT_EQ(r[m], 0) << "positions the input does not reach stay 0";
}

// One lead of beats at `rate`: QRS from 60 ms before R to 60 ms after, T wave ending 360 ms after
// R, 0.35 mV high. Lead c has c + 1 times the amplitude. Gain 1000 units per mV.
struct Batch {
    int rate = 0;
    std::vector<int16_t> samples;
    std::vector<int32_t> r;
    std::vector<int32_t> flags;
};

Batch SyntheticBatch(int rate, int beats, double rrSeconds, int leads = 1)
{
    Batch b;
    b.rate = rate;
    const int rr = static_cast<int>(std::lround(rrSeconds * rate));
    const int first = rate;  // one second before the first R
    const int frames = first + beats * rr + 2 * rate;
    b.samples.assign(static_cast<size_t>(frames) * leads, 0);
    for (int k = 0; k < beats; ++k) {
        const int r = first + k * rr;
        b.r.push_back(r);
        b.flags.push_back(0);
        for (int i = -rate / 2; i < rate; ++i) {
            const double ms = i * 1000.0 / rate;
            double mv = 0;
            if (ms >= -60 && ms < 0)
                mv = 1.5 * (ms + 60) / 60;
            else if (ms >= 0 && ms < 40)
                mv = 1.5 - 1.8 * ms / 40;
            else if (ms >= 40 && ms < 60)
                mv = -0.3 + 0.3 * (ms - 40) / 20;
            else if (ms >= 160 && ms < 360)
                mv = 0.35 * std::sin(M_PI * (ms - 160) / 200);
            for (int c = 0; c < leads; ++c)
                b.samples[static_cast<size_t>(r + i) * leads + c] =
                    static_cast<int16_t>(std::lround(mv * 1000 * (c + 1)));
        }
    }
    return b;
}

struct QtValues {
    std::vector<int32_t> qt, qtc, dispersion;
    explicit QtValues(size_t n) : qt(n, -9), qtc(n, -9), dispersion(n, -9) {}
    QtSynDetectOutput Out() { return {qt.data(), qtc.data(), dispersion.data()}; }
};

QtSynDetectInput InputOf(const Batch& b, int leads = 1, int gain = 1000, int correction = 0)
{
    QtSynDetectInput in;
    in.samples = b.samples.data();
    in.frames = static_cast<int32_t>(b.samples.size() / leads);
    in.leads = leads;
    in.sampleRate = b.rate;
    in.rPositions = b.r.data();
    in.beatCount = static_cast<int32_t>(b.r.size());
    in.beatFlags = b.flags.data();
    in.gain = gain;
    in.correction = correction;
    return in;
}

TEST(QtSynDetect, InitialValuesAfterLoading)
{
    // A fresh process: the batch of four gets the values the library starts with.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Batch b = SyntheticBatch(500, 4, 1.0);
            QtValues v(4);
            QtSynDetectOutput out = v.Out();
            const QtSynDetectInput in = InputOf(b);
            const bool ok = QTSynDetect(&out, &in) == kQtDone && v.qt == std::vector<int32_t>(4, 400) &&
                            v.qtc == std::vector<int32_t>(4, 400) && v.dispersion == std::vector<int32_t>(4, 0);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(QtSynDetect, QtOfASyntheticBeatAtSeveralRates)
{
    for (int rate : {1000, 500, 360, 250, 128}) {
        Batch b = SyntheticBatch(rate, 10, 1.0);
        QtValues v(10);
        QtSynDetectOutput out = v.Out();
        const QtSynDetectInput in = InputOf(b);
        ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
        EXPECT_NEAR(v.qt[0], 420, 20) << rate << " Hz";
        EXPECT_EQ(v.qtc[0], v.qt[0]) << "RR of one second";
        EXPECT_EQ(v.dispersion[0], 0);
        for (int k = 1; k < 10; ++k)
            EXPECT_EQ(v.qt[k], v.qt[0]);
        std::printf("synthetic beat at %d Hz: QT %d ms\n", rate, v.qt[0]);
    }
}

// Beats at `heartRate` whose QT (Q onset 60 ms before R to T end) is `qt` ms: the QRS of
// SyntheticBatch and a smooth T wave that starts at 0.45 QT, peaks 60 % of the way to its end and
// returns to the baseline with zero slope, 0.35 mV high, at 500 Hz.
Batch LongQtBatch(int heartRate, int qt)
{
    Batch b = SyntheticBatch(500, 10, 60.0 / heartRate);
    const double end = qt - 60.0, start = 0.45 * qt - 60.0, apex = start + 0.6 * (end - start);
    const int rr = b.r[1] - b.r[0];
    for (int32_t r : b.r)
        for (int i = 30; i < rr - 30; ++i) {  // from the end of the QRS to the next Q onset
            const double ms = i * 2.0;
            double mv = 0;
            if (ms >= start && ms < apex)
                mv = 0.175 * (1 - std::cos(M_PI * (ms - start) / (apex - start)));
            else if (ms >= apex && ms < end)
                mv = 0.175 * (1 + std::cos(M_PI * (ms - apex) / (end - apex)));
            b.samples[static_cast<size_t>(r + i)] = static_cast<int16_t>(std::lround(mv * 1000));
        }
    return b;
}

// Long QT is not cut short: QT 360 to 600 ms at 50 to 120 bpm, wherever the T wave peaks before
// mid-cycle (a later T would run into the next P wave), comes out within 25 ms of the QT drawn.
// Searches bounded by fixed multiples of the rate-predicted QT gave 300 to 460 ms for all QTs
// above about 1.16 times that prediction, and 460 ms for QT 360 at 50 bpm.
TEST(QtSynDetect, LongQtAtEveryHeartRateIsNotCapped)
{
    int measured = 0;
    for (int heartRate : {50, 60, 75, 90, 120}) {
        std::printf("%3d bpm:", heartRate);
        for (int qt : {360, 420, 480, 540, 600}) {
            const double apexMs = 0.45 * qt - 60 + 0.6 * 0.55 * qt;
            if (apexMs >= 30000.0 / heartRate) {
                std::printf("     -");
                continue;
            }
            Batch b = LongQtBatch(heartRate, qt);
            QtValues v(10);
            QtSynDetectOutput out = v.Out();
            const QtSynDetectInput in = InputOf(b);
            ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
            std::printf(" %5d", v.qt[0]);
            EXPECT_NEAR(v.qt[0], qt, 25) << "QT " << qt << " ms at " << heartRate << " bpm";
            ++measured;
        }
        std::printf("\n");
    }
    EXPECT_GE(measured, 15);
}

// Three leads of SyntheticBatch (QT about 420 ms) whose third lead's T wave is replaced by a
// smooth wave of `mv` millivolts from 160 to 480 ms after R (a lead QT of 540 ms).
Batch LateTBatch(double mv)
{
    Batch b = SyntheticBatch(500, 10, 1.0, 3);
    const int rr = b.r[1] - b.r[0];
    for (int32_t r : b.r)
        for (int i = 30; i < rr - 30; ++i) {
            const double ms = i * 2.0;
            const double t = ms >= 160 && ms < 480 ? mv * 0.5 * (1 - std::cos(2 * M_PI * (ms - 160) / 320)) : 0.0;
            b.samples[static_cast<size_t>(r + i) * 3 + 2] = static_cast<int16_t>(std::lround(t * 1000));
        }
    return b;
}

// A flat T wave does not set the batch's QT: its end cannot be told from the baseline, and on
// PTB s0010_re the flat T of V1 made the QT 470 ms where the other leads end by 450 ms. A T wave
// of 30 uV is left out; the same wave at 0.35 mV ends the QT. A batch whose only T wave is flat
// is still measured from it.
TEST(QtSynDetect, FlatTWaveDoesNotSetTheQt)
{
    struct Case {
        double mv;
        int leads;
        int low, high;
    };
    for (const Case& k : {Case{0.03, 3, 395, 440}, Case{0.35, 3, 515, 565}, Case{0.03, 1, 301, 1000}}) {
        Batch b = LateTBatch(k.mv);
        if (k.leads == 1) {  // the flat lead alone
            std::vector<int16_t> one;
            for (size_t i = 2; i < b.samples.size(); i += 3)
                one.push_back(b.samples[i]);
            b.samples = one;
        }
        QtValues v(10);
        QtSynDetectOutput out = v.Out();
        const QtSynDetectInput in = InputOf(b, k.leads);
        ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
        std::printf("T wave of %.2f mV in %d lead(s): QT %d ms, dispersion %d ms\n", k.mv, k.leads, v.qt[0],
                    v.dispersion[0]);
        EXPECT_GE(v.qt[0], k.low) << k.mv << " mV, " << k.leads << " leads";
        EXPECT_LE(v.qt[0], k.high) << k.mv << " mV, " << k.leads << " leads";
    }
}

TEST(QtSynDetect, CorrectionFormulas)
{
    Batch b = SyntheticBatch(500, 10, 0.8);  // RR 800 ms
    for (int code : {0, 1, 2, 3, 4, 7, -1}) {
        QtValues v(10);
        QtSynDetectOutput out = v.Out();
        const QtSynDetectInput in = InputOf(b, 1, 1000, code);
        ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
        const double qt = v.qt[0];
        double expected = qt / std::sqrt(0.8);
        if (code == 1)
            expected = qt + 400 * (1 - std::sqrt(0.8));
        else if (code == 2)
            expected = qt / std::cbrt(0.8);
        else if (code == 3)
            expected = qt + 0.154 * 200;
        else if (code == 4)
            expected = 0;
        EXPECT_EQ(v.qtc[0], static_cast<int32_t>(expected)) << "code " << code;
    }
}

TEST(QtSynDetect, UnmeasurableBatchesGetTheLastValues)
{
    Batch good = SyntheticBatch(500, 10, 1.0);
    QtValues measured(10);
    QtSynDetectOutput out = measured.Out();
    QtSynDetectInput in = InputOf(good);
    ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);

    struct Case {
        const char* what;
        void (*spoil)(Batch*, QtSynDetectInput*);
    } cases[] = {
        {"four beats", [](Batch*, QtSynDetectInput* i) { i->beatCount = 4; }},
        {"the most regular beat is beat 1 and flagged",
         [](Batch* b, QtSynDetectInput*) {
             for (int32_t& f : b->flags)
                 f = 1;
         }},
        {"the measured beat's window leaves the block",
         [](Batch*, QtSynDetectInput* i) { i->frames = i->rPositions[1] + 100; }},
        {"rate 0", [](Batch*, QtSynDetectInput* i) { i->sampleRate = 0; }},
        {"19 leads", [](Batch*, QtSynDetectInput* i) { i->leads = 19; }},
        {"R positions descending",
         [](Batch* b, QtSynDetectInput*) {
             for (size_t k = 0; k < b->r.size(); ++k)
                 b->r[k] = 20000 - static_cast<int32_t>(k) * 500;
         }},
    };
    for (const Case& c : cases) {
        Batch b = good;
        QtSynDetectInput i = InputOf(b);
        c.spoil(&b, &i);
        QtValues v(10);
        QtSynDetectOutput o = v.Out();
        EXPECT_EQ(QTSynDetect(&o, &i), kQtDone) << c.what;
        const int n = i.beatCount;
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(v.qt[k], k < n ? measured.qt[0] : -9) << c.what << ", beat " << k;
        EXPECT_EQ(v.qtc[0], measured.qtc[0]) << c.what;
        EXPECT_EQ(v.dispersion[0], measured.dispersion[0]) << c.what;
    }
}

TEST(QtSynDetect, FlaggedBeatsAreNotMeasured)
{
    // Beat 1 is the most regular (the others jitter) but flagged; beat 5, flag 0, is chosen.
    Batch b = SyntheticBatch(500, 10, 1.0);
    for (size_t k = 0; k < b.r.size(); ++k)
        b.r[k] += (k % 2) * (k < 4 ? 0 : 3) + (k > 6 ? 4 * static_cast<int>(k) : 0);
    b.flags[1] = 1;
    QtValues v(10);
    QtSynDetectOutput out = v.Out();
    const QtSynDetectInput in = InputOf(b);
    ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
    EXPECT_NEAR(v.qt[0], 420, 20);
}

TEST(QtSynDetect, GainZeroOrSmallQrsLeadsAreNotMeasured)
{
    Batch b = SyntheticBatch(500, 10, 1.0);
    for (int gain : {0, -5, 100000}) {
        QtValues v(10);
        QtSynDetectOutput out = v.Out();
        const QtSynDetectInput in = InputOf(b, 1, gain);
        ASSERT_EQ(QTSynDetect(&out, &in), kQtDone) << gain;
        EXPECT_EQ(v.qt[0], 300) << "gain " << gain << ": Q at 60, T at 120";
        EXPECT_EQ(v.dispersion[0], 0);
    }
}

TEST(QtSynDetect, NullPointersWriteNothing)
{
    Batch b = SyntheticBatch(500, 10, 1.0);
    QtValues v(10);
    for (int which = 0; which < 8; ++which) {
        QtSynDetectOutput out = v.Out();
        QtSynDetectInput in = InputOf(b);
        QtSynDetectOutput* o = &out;
        const QtSynDetectInput* i = &in;
        switch (which) {
        case 0: o = nullptr; break;
        case 1: i = nullptr; break;
        case 2: out.qt = nullptr; break;
        case 3: out.qtc = nullptr; break;
        case 4: out.dispersion = nullptr; break;
        case 5: in.samples = nullptr; break;
        case 6: in.rPositions = nullptr; break;
        case 7: in.beatFlags = nullptr; break;
        }
        EXPECT_EQ(QTSynDetect(o, i), kQtNullPointer) << which;
        EXPECT_EQ(v.qt, std::vector<int32_t>(10, -9)) << which;
    }
}

TEST(QtSynDetect, DispersionAcrossLeads)
{
    // Three leads of one beat shape at one, two and three times the amplitude: the lead QTs agree.
    Batch b = SyntheticBatch(500, 10, 1.0, 3);
    QtValues v(10);
    QtSynDetectOutput out = v.Out();
    const QtSynDetectInput in = InputOf(b, 3);
    ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
    EXPECT_NEAR(v.qt[0], 420, 20);
    EXPECT_LE(v.dispersion[0], 20);
    EXPECT_EQ(GetQTSynDetectVersion(), 16);
}

}  // namespace

namespace {

// Batches whose R positions are anything at all never read outside the block (run under
// AddressSanitizer); every beat still receives values.
TEST(QtSynDetect, AnyPositionsStayInsideTheBlock)
{
    Batch b = SyntheticBatch(360, 12, 0.9, 2);
    std::vector<int16_t> tight(b.samples);
    uint32_t seed = 99;
    for (int round = 0; round < 200; ++round) {
        std::vector<int32_t> r(12), flags(12, 0);
        for (int32_t& v : r) {
            seed = seed * 1664525u + 1013904223u;
            v = round % 2 == 0 ? static_cast<int32_t>(seed) : static_cast<int32_t>(seed % (tight.size() / 2 + 2000));
        }
        if (round % 3 == 0)
            std::sort(r.begin(), r.end());
        QtValues v(12);
        QtSynDetectOutput out = v.Out();
        QtSynDetectInput in;
        in.samples = tight.data();
        in.frames = static_cast<int32_t>(tight.size() / 2);
        in.leads = 2;
        in.sampleRate = 360;
        in.rPositions = r.data();
        in.beatCount = 12;
        in.beatFlags = flags.data();
        in.gain = round % 5 == 0 ? 0 : 1000;
        ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
        for (int32_t q : v.qt)
            ASSERT_NE(q, -9);
    }
}

}  // namespace
