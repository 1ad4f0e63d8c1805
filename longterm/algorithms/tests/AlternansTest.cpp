// T-wave alternans: input checks, the extremum finder, the timing constants and the
// moving-average step, and three minutes of synthetic beats with and without alternation.
#include <VelmoraZip/Alternans.h>

#include "AlternansSteps.h"
#include "TwaResultArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using twatest::TwaResult;

// Beats at `bpm` over `seconds`, QRS of 1000 units, a T wave of 200 units whose amplitude moves
// by +alternation on even and -alternation on odd beats, and a small deterministic noise.
struct TwaSignal {
    std::vector<int16_t> samples, type, aux;
    std::vector<int32_t> r;
    // The vectors own the arrays that input refers to, so they must outlive every call made with
    // it. A test that changes type afterwards changes what the next call sees, and a copied input
    // still shares the same arrays.
    TwaInput input;
};

TwaSignal MakeSignal(int rate, int bpm, int seconds, int alternation)
{
    TwaSignal s;
    // Integer division gives the beat spacing in samples: 400 at 500 Hz and 75 bpm. Over 180 s
    // that makes 90000 samples and 225 beats, with R at 0, 400, up to 89600.
    const int rr = rate * 60 / bpm;
    const int count = rate * seconds;
    s.samples.assign(static_cast<size_t>(count), 0);
    // The fixed seed gives the same noise on every run, between -2 and 2. Two signals of equal
    // rate and length therefore differ only in their alternation.
    uint32_t seed = 12345;
    for (int16_t& v : s.samples) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int16_t>(static_cast<int>((seed >> 16) % 5) - 2);
    }
    for (int k = 0; k * rr < count; ++k) {
        const int r = k * rr;
        s.r.push_back(5000 + r);  // the caller's numbering starts elsewhere
        s.type.push_back(0);
        s.aux.push_back(0);
        const double t = 200.0 + (k % 2 == 0 ? alternation : -alternation);
        // Each beat fills the span from a tenth of a second before its R to the same point before
        // the next R, for example -50 to 349 at 500 Hz. Spans meet without overlapping, so no
        // sample receives two beats.
        for (int i = -rate / 10; i < rr - rate / 10 && r + i < count; ++i) {
            // The first R lies at sample 0, so the rise of its QRS would fall before the array.
            if (r + i < 0)
                continue;
            const double ms = i * 1000.0 / rate;
            double v = 0;
            // The pieces join without a jump: up to 1000 at R, down to -200 at 40 ms, back to 0 at
            // 60 ms. The T wave is a half sine from 150 to 400 ms that reaches t at 275 ms.
            if (ms >= -40 && ms < 0)
                v = 1000 * (ms + 40) / 40;
            else if (ms >= 0 && ms < 40)
                v = 1000 - 1200 * ms / 40;
            else if (ms >= 40 && ms < 60)
                v = -200 + 200 * (ms - 40) / 20;
            else if (ms >= 150 && ms < 400)
                v = t * std::sin(M_PI * (ms - 150) / 250);
            s.samples[static_cast<size_t>(r + i)] += static_cast<int16_t>(std::lround(v));
        }
    }
    s.input = twatest::InputOver(rate, s.samples, s.type, s.aux, s.r);
    return s;
}

TEST(TwaInputChecks, RefusedAsBadInput)
{
    // This input is valid, so each case fails for its one change alone. It holds 225 beats and
    // 90000 samples, fewer than the counts of 601 and 230401 claim, so those cases must be refused
    // before the arrays are walked.
    const TwaSignal good = MakeSignal(500, 75, 180, 0);
    struct Case {
        const char* what;
        void (*spoil)(TwaInput*, out_twa_res*);
        int16_t status;
    } cases[] = {
        {"119 beats", [](TwaInput* i, out_twa_res*) { i->BeatCount = 119; }, kTwaBadInput},
        {"601 beats", [](TwaInput* i, out_twa_res*) { i->BeatCount = 601; }, kTwaBadInput},
        {"rate 0", [](TwaInput* i, out_twa_res*) { i->SampleRate = 0; }, kTwaBadInput},
        {"rate 1281", [](TwaInput* i, out_twa_res*) { i->SampleRate = 1281; }, kTwaBadInput},
        {"230401 samples", [](TwaInput* i, out_twa_res*) { i->SampleCount = 230401; }, kTwaBadInput},
        {"no samples", [](TwaInput* i, out_twa_res*) { i->SampleCount = 0; }, kTwaTooFewBeats},
        {"sample array missing", [](TwaInput* i, out_twa_res*) { i->Samples = nullptr; }, kTwaBadInput},
        {"beat types missing", [](TwaInput* i, out_twa_res*) { i->BeatType = nullptr; }, kTwaBadInput},
        {"second beat values missing", [](TwaInput* i, out_twa_res*) { i->BeatAux = nullptr; }, kTwaBadInput},
        {"R positions missing", [](TwaInput* i, out_twa_res*) { i->RPos = nullptr; }, kTwaBadInput},
        {"EvenLen missing", [](TwaInput*, out_twa_res* o) { o->EvenLen = nullptr; }, kTwaBadInput},
        {"OddLen missing", [](TwaInput*, out_twa_res* o) { o->OddLen = nullptr; }, kTwaBadInput},
        {"EvenWave missing", [](TwaInput*, out_twa_res* o) { o->EvenWave = nullptr; }, kTwaBadInput},
        {"OddWave missing", [](TwaInput*, out_twa_res* o) { o->OddWave = nullptr; }, kTwaBadInput},
        {"TPeak missing", [](TwaInput*, out_twa_res* o) { o->TPeak = nullptr; }, kTwaBadInput},
        {"BeatFlag missing", [](TwaInput*, out_twa_res* o) { o->BeatFlag = nullptr; }, kTwaBadInput},
        {"QrsStart missing", [](TwaInput*, out_twa_res* o) { o->QrsStart = nullptr; }, kTwaBadInput},
        {"TEnd missing", [](TwaInput*, out_twa_res* o) { o->TEnd = nullptr; }, kTwaBadInput},
        {"TPeakPos missing", [](TwaInput*, out_twa_res* o) { o->TPeakPos = nullptr; }, kTwaBadInput},
    };
    for (const Case& c : cases) {
        // A fresh copy of the input and a fresh result keep one case's damage out of the next.
        TwaInput in = good.input;
        TwaResult res;
        c.spoil(&in, &res.out);
        TWAProcInterface(&in, &res.out);
        EXPECT_EQ(res.out.Status, c.status) << c.what;
        // The check looks at the vector itself, so it also holds for the case that nulls the
        // BeatFlag pointer. It relies on the flags starting at -1, and covers the too-few-beats
        // case as well as the refusals.
        EXPECT_EQ(res.beatFlag, std::vector<int16_t>(kTwaMaxBeats, -1)) << c.what << ": arrays written";
    }
    TwaResult res;
    TWAProcInterface(nullptr, &res.out);
    EXPECT_EQ(res.out.Status, kTwaBadInput);
    TWAProcInterface(&good.input, nullptr);  // nothing to report into; must not crash

    // 120 beats and 1280 Hz are accepted; 20 beats within the samples are too few.
    TwaSignal fast = MakeSignal(1280, 75, 180, 0);
    // This sits on three limits at once: 120 beats where 119 are refused, 1280 Hz where 1281 is
    // refused, and 1280 x 180 = 230400 samples where 230401 are refused.
    fast.input.BeatCount = 120;
    TWAProcInterface(&fast.input, &res.out);
    EXPECT_NE(res.out.Status, kTwaBadInput);
    TwaInput shortStretch = good.input;
    // Beats are 400 samples apart, so only those with R at 0 to 7600 lie inside. BeatCount stays
    // 225, so the count check passes and the shortage shows only once positions are compared with
    // the samples.
    shortStretch.SampleCount = 20 * 400;
    TWAProcInterface(&shortStretch, &res.out);
    EXPECT_EQ(res.out.Status, kTwaTooFewBeats);
}

TEST(CalExtremam, Modes)
{
    struct Case {
        const char* what;
        std::vector<int16_t> x;
        int16_t mode;
        int16_t value;
        int index;
    } cases[] = {
        // Minimum, last occurrence.
        {"minimum", {5, 3, -4, 8, -4, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, -4, 4},
        // A positive hump on a flat line: the maximum dominates.
        {"positive T", {0, 0, 0, 2, 6, 10, 14, 10, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 14, 6},
        // An inverted hump: the local minimum dominates.
        {"negative T", {0, 0, 0, -2, -6, -10, -14, -10, -6, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, -14, 6},
        // A steady rise has no local extremum: the global maximum stands in.
        {"monotonic", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 1, 19, 19},
    };
    for (const Case& c : cases) {
        // The outputs start at a value no case expects, so a call that writes nothing fails.
        int16_t value = -999;
        int index = -999;
        CalExtremam(c.x.data(), static_cast<int>(c.x.size()), c.mode, &value, &index);
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
    // Fewer than 20 samples, a null array or an unknown mode write nothing; null outputs are allowed.
    const std::vector<int16_t> x(19, 7);
    int16_t value = -999;
    int index = -999;
    // Each of these three calls breaks one condition only: 19 samples with a known mode, a null
    // array with a sufficient length, and mode 2 on a valid array of exactly 20.
    CalExtremam(x.data(), 19, 0, &value, &index);
    CalExtremam(nullptr, 40, 0, &value, &index);
    CalExtremam(cases[0].x.data(), 20, 2, &value, &index);
    EXPECT_EQ(value, -999);
    EXPECT_EQ(index, -999);
    CalExtremam(cases[0].x.data(), 20, 1, nullptr, nullptr);
}

TEST(TwaSteps, TimingConstants)
{
    const velmora::twa::Timing at1000(1000);
    EXPECT_EQ(at1000.ms60, 60);
    EXPECT_EQ(at1000.ms100, 100);
    EXPECT_EQ(at1000.ms220, 220);
    EXPECT_EQ(at1000.ms320, 320);
    EXPECT_EQ(at1000.ms40, 40);
    EXPECT_EQ(at1000.episode, 15000);
    const velmora::twa::Timing at360(360);  // rounded to the nearest sample
    // 60 ms is 21.6 samples here, the one value that tells rounding from truncation, which would
    // give 21. The others round down, such as 220 ms at 79.2.
    EXPECT_EQ(at360.ms60, 22);
    EXPECT_EQ(at360.ms100, 36);
    EXPECT_EQ(at360.ms220, 79);
    EXPECT_EQ(at360.ms320, 115);
    EXPECT_EQ(at360.ms40, 14);
}

TEST(TwaSteps, MovingAverageMovesByAnEighth)
{
    // The move is the difference divided by 8 and rounded down, so -1 already moves the average by
    // -1 while 7 leaves it alone. Once the move would reach 32 either way, the sample is an
    // outlier and the average stays: 256 / 8 is 32, and -249 / 8 rounds down to -32.
    struct Case {
        int32_t difference;  // sample deviation minus average
        int32_t move;
        bool outlier;
    } cases[] = {
        {-1, -1, false}, {1, 0, false},   {7, 0, false},      {8, 1, false},      {-8, -1, false},
        {-9, -2, false}, {255, 31, false}, {256, 0, true},    {-248, -31, false}, {-249, 0, true},
    };
    for (const Case& c : cases) {
        int32_t average = 100;
        EXPECT_EQ(velmora::twa::MovingAverageStep(100 + c.difference, &average), c.outlier) << c.difference;
        EXPECT_EQ(average, 100 + c.move) << c.difference;
    }
}

TEST(TwaSynthetic, AlternationIsMeasured)
{
    constexpr int kA = 50;
    TwaSignal alternating = MakeSignal(500, 75, 180, kA);
    TwaResult res;
    TWAProcInterface(&alternating.input, &res.out);
    ASSERT_EQ(res.out.Status, kTwaValid);
    // Even beats have a T wave of 250 and odd ones 150, so the expected alternation is 100,
    // accepted from 75 to 125.
    EXPECT_NEAR(res.out.AltMax, 2 * kA, 2 * kA / 4);
    EXPECT_EQ(res.out.AltMaxCopy, res.out.AltMax);
    EXPECT_EQ(res.out.Pairs, kTwaMaxPairs);
    EXPECT_EQ(res.out.FirstPair, 0);
    EXPECT_GE(res.out.Episodes, 1);
    EXPECT_LE(res.out.Episodes, kTwaMaxEpisodes);
    EXPECT_GT(res.out.EvenLen[0], 0);
    EXPECT_EQ(res.out.EvenLen[0], res.out.OddLen[0]);
    // The T window: 0.4 x sqrt(0.8 s) x 500.
    EXPECT_EQ(res.out.TWindow, static_cast<int>(0.4 * std::sqrt(0.8) * 500));
    EXPECT_GE(res.out.AltMax, res.out.AltMean);
    int flagged = 0;
    for (int16_t f : res.beatFlag)
        flagged += f == 1;
    // A pair is one even and one odd beat, hence two flags for each. Only flags equal to 1 are
    // counted, as other entries may hold different values.
    EXPECT_EQ(flagged, 2 * res.out.Pairs);
    std::printf("alternation +-%d: AltMax %d at %d, AltMean %d, AltSD %d, noise %d, %d episodes\n", kA,
                res.out.AltMax, res.out.AltMaxIndex, res.out.AltMean, res.out.AltSD, res.out.Noise, res.out.Episodes);

    TwaSignal steady = MakeSignal(500, 75, 180, 0);
    TwaResult calm;
    TWAProcInterface(&steady.input, &calm.out);
    ASSERT_EQ(calm.out.Status, kTwaValid);
    EXPECT_LT(calm.out.AltMax, kA / 2);
    std::printf("no alternation: AltMax %d, noise %d\n", calm.out.AltMax, calm.out.Noise);
}

TEST(TwaSynthetic, TooManyVentricularBeats)
{
    TwaSignal s = MakeSignal(500, 75, 180, 0);
    // Marks 33 of the 225 beats, from 0 to 224.
    for (size_t k = 0; k < s.type.size(); k += 7)
        s.type[k] = 1;  // one beat in seven, about 14 %
    TwaResult res;
    TWAProcInterface(&s.input, &res.out);
    EXPECT_EQ(res.out.Status, kTwaVentricular);
    // Clears every second mark, at 0, 14 and so on, which leaves 16 of 225. The two runs thus lie
    // on either side of the accepted share.
    for (size_t k = 0; k < s.type.size(); k += 7)
        s.type[k] = k % 14 == 0 ? 0 : 1;  // one in fourteen, about 7 %
    TWAProcInterface(&s.input, &res.out);
    EXPECT_EQ(res.out.Status, kTwaValid);
}

}  // namespace

namespace {

// R positions in any order and far outside the samples never lead to a read outside them (run
// under AddressSanitizer): such beats are simply not usable.
TEST(TwaSynthetic, DisorderedPositionsStayInside)
{
    TwaSignal s = MakeSignal(360, 75, 180, 20);
    std::vector<int16_t> tight(s.samples.begin(), s.samples.end());  // exactly SampleCount samples
    s.input.Samples = tight.data();
    uint32_t seed = 7;
    for (int round = 0; round < 20; ++round) {
        // Each round starts again from the ordered positions, while the seed runs on, so every
        // round is disordered differently.
        std::vector<int32_t> r = s.r;
        // The first position is kept because it is the base for the others. About a fifth of the
        // rest go anywhere in the 32-bit range, and another fifth crowd within 200 samples after
        // the first beat, giving duplicates and reversals.
        for (size_t k = 1; k < r.size(); ++k) {
            seed = seed * 1664525u + 1013904223u;
            if (seed % 5 == 0)
                r[k] = static_cast<int32_t>(seed);  // anywhere, negative included
            else if (seed % 5 == 1)
                r[k] = r[0] + static_cast<int32_t>(seed % 200);
        }
        // r lives for one round only, so the pointer has to be set again before each call.
        s.input.RPos = r.data();
        TwaResult res;
        TWAProcInterface(&s.input, &res.out);
        // The outcome of a disordered round is not predicted; the status only has to be one within
        // the known range.
        EXPECT_GE(res.out.Status, kTwaValid);
        EXPECT_LE(res.out.Status, kTwaInconsistent);
    }
}

}  // namespace
