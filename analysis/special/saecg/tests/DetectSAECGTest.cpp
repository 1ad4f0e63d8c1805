// The whole analysis over synthetic orthogonal leads: late-potential tail against a sharp QRS
// end, the window at the highest rate, the units of the verdict and the refusals.
#include "SyntheticXyz.h"

#include <SaecgCalc/DetectSAECG.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace saecgcalc;
using saecgtest::MakeXyz;
using saecgtest::QrsEnd;

namespace {

// Holds the return code beside the output it belongs to. The output block sits on the heap, so an
// Analysis is move-only and returning it hands over a pointer instead of copying the curve arrays.
// It starts zeroed.
struct Analysis {
    int32_t result = 0;
    std::unique_ptr<SAECG_OUT> out = std::make_unique<SAECG_OUT>();
};

// Flags the beats and averages them, as the late-potential plug-in does.
Analysis Analyse(saecgtest::SyntheticXyz& x, int32_t highPassType = 0)
{
    // The input holds pointers into x, so x must outlive it; the flags written in the next step
    // land in x itself, which is why x is taken by non-const reference.
    SAECG_IN in = saecgtest::InputOf(x);
    in.highPassType = highPassType;
    CDetectSAECG detector;
    // Flagging has to come before detection: with all flags 0 the detector answers
    // kSaecgNoAcceptedBeat. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    Analysis run;
    run.result = detector.SAECG_Detect(run.out.get(), &in);
    return run;
}

// Converts sample units to microvolts: 40 units at 2000 units/mV are 40 * 1000 / 2000 = 20 uV.
double Microvolts(const saecgtest::SyntheticXyz& x, double units) { return units * 1000 / x.countsPerMillivolt; }

// Diagnostic output only, nothing is checked here. Onsets, offsets and fqrsDuration are in
// samples, which equal milliseconds only at 1000 Hz, while las40 is already in milliseconds.
void Print(const char* what, const saecgtest::SyntheticXyz& x, const SAECG_OUT& o)
{
    std::printf("%s at %d Hz, %d units/mV: beats %d, fQRS %d..%d (%d samples), LAS40 %d ms, RMS40 %.2f uV, "
                "low-amplitude start %d, noise %.3f uV, verdict %d, dominant QRS %d..%d\n",
                what, x.rate, x.countsPerMillivolt, o.averagedBeats, o.fqrsOnset, o.fqrsOffset, o.fqrsDuration,
                o.las40, Microvolts(x, o.rms40), o.lowAmplitudeStart, Microvolts(x, o.noiseLevel), o.lateVerdict,
                o.domQrs.onset, o.domQrs.offset);
}

TEST(SaecgDetect, LateTailAgainstSharpQrsEnd)
{
    // The 20 uV limit is 20 units at the first scale and 40 at the second, so a verdict that
    // compared raw units would fail in one of the two passes.
    for (int32_t unitsPerMv : {1000, 2000}) {
        auto late = MakeXyz(1000, unitsPerMv, 30, QrsEnd::LateTail);
        auto sharp = MakeXyz(1000, unitsPerMv, 30, QrsEnd::Sharp);
        const Analysis a = Analyse(late), b = Analyse(sharp);
        ASSERT_EQ(a.result, kSaecgDone);
        ASSERT_EQ(b.result, kSaecgDone);
        Print("late tail", late, *a.out);
        Print("sharp end", sharp, *b.out);
        for (const Analysis* run : {&a, &b}) {
            const SAECG_OUT& o = *run->out;
            // Of the 30 beats made, the last one is not averaged, which leaves 29.
            EXPECT_EQ(o.averagedBeats, 29);  // beats 0 .. 28
            EXPECT_EQ(o.rIndex, 120);
            // The dominant-QRS record carries R one past the window's R, hence 121 beside 120 at
            // this rate.
            EXPECT_EQ(o.domQrs.rIndex, 121);
            // One sample is 1 ms here, so these bounds allow an onset in 72 .. 122 and an offset
            // in 124 .. 202.
            EXPECT_GE(o.fqrsOnset, 120 - 48);
            EXPECT_LE(o.fqrsOnset, 120 + 2);
            EXPECT_GE(o.fqrsOffset, 120 + 4);
            EXPECT_LE(o.fqrsOffset, 120 + 82);
            // The duration is the plain difference of the two indices, without counting both end
            // samples.
            EXPECT_EQ(o.fqrsDuration, o.fqrsOffset - o.fqrsOnset);
            EXPECT_EQ(o.fqrsEnd, o.fqrsOffset);
        }
        // A positive verdict needs an RMS40 below 20 uV together with a LAS40 above 38 ms or a QRS
        // above 114 ms. The tail meets the first two; for the sharp end an RMS40 of 20 uV or more
        // is enough to give 0.
        EXPECT_LT(Microvolts(late, a.out->rms40), 20.0);
        EXPECT_GT(a.out->las40, 38);
        EXPECT_EQ(a.out->lateVerdict, 1);
        EXPECT_GE(Microvolts(sharp, b.out->rms40), 20.0);
        EXPECT_EQ(b.out->lateVerdict, 0);
        // The tail moves the filtered QRS end later.
        EXPECT_GT(a.out->fqrsOffset, b.out->fqrsOffset);
    }
}

TEST(SaecgDetect, SameBeatsInOtherUnitsGiveTheSameMeasures)
{
    auto a = MakeXyz(1000, 1000, 30, QrsEnd::LateTail);
    auto b = MakeXyz(1000, 2000, 30, QrsEnd::LateTail);
    const Analysis ra = Analyse(a), rb = Analyse(b);
    ASSERT_EQ(ra.result, kSaecgDone);
    ASSERT_EQ(rb.result, kSaecgDone);
    EXPECT_EQ(ra.out->lateVerdict, rb.out->lateVerdict);
    // RMS40 comes back in sample units, so both values are converted before they are compared.
    // Integer samples step by 1 uV at 1000 units/mV and by 0.5 uV at 2000, so the results agree
    // within a tolerance and not exactly.
    EXPECT_NEAR(Microvolts(a, ra.out->rms40), Microvolts(b, rb.out->rms40), 1.0);
    EXPECT_NEAR(ra.out->fqrsOffset, rb.out->fqrsOffset, 2);
}

TEST(SaecgDetect, CurvesAreTheFilteredLeadsTheirMagnitudesAndTheVectorMagnitude)
{
    auto x = MakeXyz(1000, 1000, 30, QrsEnd::LateTail);
    // Type 2 selects the 40 Hz high-pass; the default 0 used further down selects the 25 Hz one.
    const Analysis run = Analyse(x, 2);
    ASSERT_EQ(run.result, kSaecgDone);
    const SAECG_OUT& o = *run.out;
    for (int s = 0; s < 800; ++s) {
        double sum = 0;
        for (int lead = 0; lead < 3; ++lead) {
            ASSERT_TRUE(std::isfinite(o.curves[lead][s]));
            // Taking the absolute value only clears the sign, so exact equality holds; the square
            // root of the sum below may round differently and gets a few units in the last place.
            EXPECT_EQ(o.curves[kCurveAbsX + lead][s], std::fabs(o.curves[lead][s]));
            sum += o.curves[lead][s] * o.curves[lead][s];
        }
        EXPECT_DOUBLE_EQ(o.curves[kCurveVectorMagnitude][s], std::sqrt(sum));
    }
    // The 40 Hz set takes more of the QRS away than the 25 Hz one.
    const Analysis wide = Analyse(x, 0);
    double peak40 = 0, peak25 = 0;
    for (int s = 0; s < 800; ++s) {
        peak40 = std::max(peak40, o.curves[kCurveVectorMagnitude][s]);
        peak25 = std::max(peak25, wide.out->curves[kCurveVectorMagnitude][s]);
    }
    EXPECT_LT(peak40, peak25);
}

TEST(SaecgDetect, WindowLengthFollowsTheRate)
{
    // A baseline of 500 uV makes every value inside the window non-zero; outside it is 0.
    struct Case {
        // The window covers 800 ms: 0.8 * 500 = 400 samples, and 0.8 * 1280 = 1024, which fills
        // the whole capacity.
        int32_t rate, window;
    } cases[] = {{1000, 800}, {1280, 1024}, {500, 400}};
    for (const Case& c : cases) {
        auto x = MakeXyz(c.rate, 1000, 25, QrsEnd::Sharp, 500);
        const Analysis run = Analyse(x);
        ASSERT_EQ(run.result, kSaecgDone) << c.rate;
        // Integer division truncates: 120 * 1280 / 1000 gives 153, not 154.
        EXPECT_EQ(run.out->rIndex, 120 * c.rate / 1000);
        for (int lead = 0; lead < 3; ++lead) {
            EXPECT_NE(run.out->averageBeat[lead][c.window - 1], 0) << c.rate;
            // At 1280 Hz the window ends at the capacity, so there is no sample after it to read.
            if (c.window < kSaecgCapacity) {
                EXPECT_EQ(run.out->averageBeat[lead][c.window], 0) << c.rate;
            }
        }
        for (int s = 0; s < c.window; ++s) ASSERT_TRUE(std::isfinite(run.out->curves[kCurveVectorMagnitude][s]));
    }
}

TEST(SaecgDetect, RefusalsLeaveTheOutputUntouched)
{
    auto x = MakeXyz(1000, 1000, 30, QrsEnd::Sharp);
    SAECG_IN good = saecgtest::InputOf(x);
    CDetectSAECG detector;
    // The base input is flagged and valid, so each case below fails for its one spoiled field and
    // for no other reason.
    ASSERT_EQ(detector.GetBeatAccFlag(&good), kSaecgDone);
    struct Case {
        const char* name;
        void (*spoil)(SAECG_IN&);
        // Unusable input gives kSaecgRefused, while well-formed input with nothing to average
        // gives kSaecgNoAcceptedBeat.
        int32_t result;
    } cases[] = {
        {"rate 1281", [](SAECG_IN& in) { in.sampleRate = 1281; }, kSaecgRefused},
        {"rate 0", [](SAECG_IN& in) { in.sampleRate = 0; }, kSaecgRefused},
        {"units/mV 0", [](SAECG_IN& in) { in.countsPerMillivolt = 0; }, kSaecgRefused},
        {"units/mV negative", [](SAECG_IN& in) { in.countsPerMillivolt = -1000; }, kSaecgRefused},
        {"null samples", [](SAECG_IN& in) { in.samples = nullptr; }, kSaecgRefused},
        {"null R positions", [](SAECG_IN& in) { in.rPositions = nullptr; }, kSaecgRefused},
        {"null flags", [](SAECG_IN& in) { in.acceptFlags = nullptr; }, kSaecgRefused},
        {"no beats", [](SAECG_IN& in) { in.beatCount = 0; }, kSaecgNoAcceptedBeat},
        // Only the last beat is flagged: it is never averaged.
        {"only the last beat", [](SAECG_IN& in) { in.beatCount = 1; }, kSaecgNoAcceptedBeat},
    };
    for (const Case& c : cases) {
        // The copy is shallow: spoiling it replaces fields of this copy, and the samples and flags
        // behind good stay as they are for the next case.
        SAECG_IN in = good;
        c.spoil(in);
        auto out = std::make_unique<SAECG_OUT>();
        // A non-zero pattern also exposes an output that was merely cleared, which a zeroed block
        // would hide.
        std::memset(out.get(), 0x5A, sizeof(SAECG_OUT));
        const auto before = std::make_unique<SAECG_OUT>(*out);
        EXPECT_EQ(detector.SAECG_Detect(out.get(), &in), c.result) << c.name;
        EXPECT_EQ(std::memcmp(out.get(), before.get(), sizeof(SAECG_OUT)), 0) << c.name;
    }
    EXPECT_EQ(detector.SAECG_Detect(nullptr, &good), kSaecgRefused);
    auto out = std::make_unique<SAECG_OUT>();
    EXPECT_EQ(detector.SAECG_Detect(out.get(), nullptr), kSaecgRefused);
}

TEST(SaecgDetect, NoFlaggedBeatIsAFailureOfItsOwn)
{
    auto x = MakeXyz(1000, 1000, 30, QrsEnd::Sharp);
    SAECG_IN in = saecgtest::InputOf(x);  // flags all 0: GetBeatAccFlag not called
    CDetectSAECG detector;
    auto out = std::make_unique<SAECG_OUT>();
    // With 30 beats the detector could not produce 77 itself, so the value surviving shows that
    // the field was not written.
    out->averagedBeats = 77;
    EXPECT_EQ(detector.SAECG_Detect(out.get(), &in), kSaecgNoAcceptedBeat);
    EXPECT_EQ(out->averagedBeats, 77);
    // One flagged beat before the last is averaged (twice, as the first beat of the average).
    x.flags[3] = 1;
    // The same input works again without being rebuilt, because it points at x.flags and sees the
    // flag just set.
    EXPECT_EQ(detector.SAECG_Detect(out.get(), &in), kSaecgDone);
    EXPECT_EQ(out->averagedBeats, 1);
    EXPECT_TRUE(std::isfinite(out->noiseLevel));
}

}  // namespace
