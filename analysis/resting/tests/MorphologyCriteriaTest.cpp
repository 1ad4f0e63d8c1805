// Morphology criteria: wave accessors, indeterminate axis and noise, the right bundle branch core,
// pre-excitation counts, the right ventricular score, incomplete right bundle branch block in
// atrial fibrillation, and the withdrawal of the short-PR rhythm statement.
#include <gtest/gtest.h>

#include <cstring>

#include "RestState.h"
#include "RhythmStatements.h"
#include "Stages.h"
#include "StatementTables.h"

using namespace ecginterp;

namespace {

// These tests hand-build the shared state returned by State(), run one or more morphology criteria
// on it and read back which statement codes are present. Fresh must come first in each case
// because it wipes that state; Waves and direct assignments then describe the leads, and the
// criterion runs last. The enumerators double as indices into the per-lead arrays. Most tables put
// their rows on either side of a limit, so a changed threshold or comparison shows up as a failing
// row.
enum Lead { kI, kII, kIII, kAVR, kAVL, kAVF, kV1, kV2, kV3, kV4, kV5, kV6 };

// Leaves an ordinary 40-year-old adult at 70 beats per minute. The PR of 160 ms is above the 130
// ms limit of the slur test, so that test stays off unless a case shortens the PR.
void Fresh()
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.amplitudeScale = 1.0;
    s.settings.rate = 1000;
    s.settings.ageDays = 40 * 365;
    s.settings.ageYears = 40;
    s.global.HeartRate = 70;
    s.global.PrInterval = 160;
}

struct W {
    int kind, peak, duration;
};

// Replaces a lead's wave list in the order given. Only kind, peak and duration are written: peak
// positions, QRS durations and areas keep their values, and entries past the new waveCount are not
// cleared.
void Waves(int lead, std::initializer_list<W> waves)
{
    LEADQRSPAR& q = State().leadQrs[lead];
    q.waveCount = 0;
    for (const W& w : waves) {
        q.waveType[q.waveCount] = w.kind;
        q.wave[q.waveCount].peak = w.peak;
        q.wave[q.waveCount].durationMs = w.duration;
        ++q.waveCount;
    }
}

bool Present(int32_t code) { return MorphologyPresent(code); }

}  // namespace

TEST(RestMorphology, WaveAccessors)
{
    Fresh();
    Waves(kV1, {{kWaveQ, -900, 80}});
    EXPECT_EQ(QrsWaveAmplitude(2, kV1), 0) << "a lone QS complex has no S wave";
    EXPECT_EQ(QrsWaveAmplitude(4, kV1), -900);
    EXPECT_EQ(QrsWaveDuration(4, kV1), 80);
    EXPECT_EQ(QrsWaveAmplitude(0, kV1), 0);

    Waves(kV2, {{kWaveR, 301, 30}, {kWaveS, -501, 40}, {kWaveR, 201, 20}, {kWaveS, -101, 10}});
    // The odd peaks make the rounding visible: 301 / 2 gives 150, and -501 / 2 gives -250, where
    // rounding down would give -251. Durations are not scaled.
    State().settings.amplitudeScale = 2.0;
    // Selectors 0 and 1 pick the first and second R, 2 and 3 the first and second S, and 4 the Q,
    // which this lead lacks and so reads 0.
    const struct {
        int selector, amplitude, duration;
    } cases[] = {{0, 150, 30}, {1, 100, 20}, {2, -250, 40}, {3, -50, 10}, {4, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(QrsWaveAmplitude(c.selector, kV2), c.amplitude) << c.selector << " (truncated toward zero)";
        EXPECT_EQ(QrsWaveDuration(c.selector, kV2), c.duration) << c.selector;
    }
}

TEST(RestMorphology, IndeterminateAxisAndNoise)
{
    // The net amplitude of each limb lead I, II and III must lie within 150 of zero, limit
    // included; a single lead at 151 or -151 is enough to drop the statement.
    const struct {
        int netI, netII, netIII;
        bool expected;
    } axis[] = {{150, -150, 150, true}, {151, 0, 0, false}, {0, 0, -151, false}, {0, 150, 0, true}};
    for (const auto& c : axis) {
        Fresh();
        Waves(kI, {{kWaveR, c.netI + 100, 30}, {kWaveS, -100, 30}});
        Waves(kII, {{kWaveR, c.netII + 100, 30}, {kWaveS, -100, 30}});
        // The Q has to count towards the net: -50 + (150 + 100) - 50 = 150 passes, while leaving
        // it out would give 200 and fail the first row.
        Waves(kIII, {{kWaveQ, -50, 10}, {kWaveR, c.netIII + 100, 30}, {kWaveS, -50, 30}});
        Waves(kV1, {{kWaveR, 3000, 30}});
        RunMorphologyCriteria(0);
        EXPECT_EQ(Present(41), c.expected) << c.netI << " " << c.netII << " " << c.netIII;
    }

    const struct {
        int hr;
        int32_t noise;
        bool expected;
    } noise[] = {{130, 41, true}, {130, 40, false}, {131, 1000, false}};
    for (const auto& c : noise) {
        Fresh();
        State().global.HeartRate = static_cast<uint16_t>(c.hr);
        // Noise in one lead is enough. It must exceed 40, and at 131 beats per minute even 1000
        // gives no statement.
        State().noiseLevel[7] = c.noise;
        RunMorphologyCriteria(0);
        EXPECT_EQ(Present(134), c.expected) << c.hr << " " << c.noise;
    }
}

TEST(RestMorphology, RightBundleCoreAndIncompleteBlock)
{
    // Each failing row changes one amplitude of the passing one: no S in lead I, a taller R, or a
    // shallower S.
    const struct {
        int rI, sI;
        bool expected;
    } core[] = {{600, -200, true}, {600, 0, false}, {1100, -200, false}, {600, -150, false}};
    for (const auto& c : core) {
        Fresh();
        RestState& s = State();
        s.leadQrs[kV5].qrsDurationMs = 101;
        s.leadQrs[kV1].qrsDurationMs = 101;
        Waves(kI, {{kWaveR, c.rI, 30}, {kWaveS, c.sI, 36}});
        Waves(kV1, {{kWaveR, 300, 46}});
        EXPECT_EQ(RightBundleCore(), c.expected) << c.rI << " " << c.sI;
    }

    // Incomplete right bundle branch block from V1's R'; in atrial fibrillation the R' must also
    // exceed three times a P peak of the lead.
    const struct {
        bool fibrillation, blockPresent;
        int pPeak, r2;
        bool expected;
    } irbbb[] = {
        {false, false, 0, 101, true}, {false, false, 0, 100, false}, {true, false, 45, 140, true},
        {true, false, 50, 140, false}, {false, true, 0, 300, false},
    };
    for (const auto& c : irbbb) {
        Fresh();
        RestState& s = State();
        // The second R is the R' under test; outside fibrillation it must exceed 100, so 101
        // passes and 100 does not.
        Waves(kV1, {{kWaveR, 50, 20}, {kWaveS, -300, 30}, {kWaveR, c.r2, 30}});
        // In fibrillation a P peak of 45 asks for more than 135, which an R' of 140 meets; a peak
        // of 50 asks for more than 150, which it does not.
        s.leadSt[kV1].pMaximum = c.pPeak;
        s.leadSt[kV1].pMinimum = -c.pPeak;
        if (c.fibrillation) s.morphologyCodes[kMarkerAtrialFibrillation] = kMarkerAtrialFibrillation;
        // A block statement already present suppresses the incomplete one even with an R' of 300,
        // so it has to be asserted before the evaluation.
        if (c.blockPresent) AssertMorphology(518);
        EvaluateIncompleteRightBundleBlock();
        EXPECT_EQ(Present(5110), c.expected) << c.fibrillation << " " << c.pPeak << " " << c.r2;
    }
}

namespace {

// A pre-excitation set: every lead wide with its QRS close to the P onset; the first `slurred`
// leads start with a slow, concave upstroke, the others with a straight one.
void PreexcitationSet(int slurred, float v1Area)
{
    Fresh();
    RestState& s = State();
    s.global.PrInterval = 100;
    s.global.PAxis = 60;
    for (int l = 0; l < kStandardLeads; ++l) {
        LEADQRSPAR& q = s.leadQrs[l];
        q.qrsOnset = 500;
        q.qrsDurationMs = 130;
        q.rPeakTimeMs = 120;
        q.waveCount = 1;
        q.waveType[0] = kWaveR;
        q.wave[0].peakPosition = 600;
        q.wave[0].peak = 1000;
        s.leadP[l].pOnset = 400;
        for (int i = 500; i <= 600; ++i) {
            const double f = (i - 500) / 100.0;
            // Both upstrokes reach 1000 at sample 600, matching the stored peak, but differ on the
            // way: at sample 550 the cubic one stands at 125 and the straight one at 500.
            s.medianRaw[l][i] = static_cast<int16_t>(1000 * (l < slurred ? f * f * f : f));
        }
    }
    s.leadQrs[kV1].qrsArea = v1Area;
}

}  // namespace

TEST(RestMorphology, Preexcitation)
{
    // Four slurred leads are needed, three give nothing. The sign of V1's QRS area then picks the
    // code: positive 521, negative 522, zero 523.
    const struct {
        int slurred;
        float area;
        int32_t expected;
    } cases[] = {{4, 10.0f, 521}, {4, -10.0f, 522}, {4, 0.0f, 523}, {3, 10.0f, 0}};
    for (const auto& c : cases) {
        PreexcitationSet(c.slurred, c.area);
        EXPECT_EQ(InitialSlurTest(0), 1);
        EXPECT_EQ(InitialSlurTest(11), 0);
        EvaluateMorphologyPreexcitation();
        for (int32_t code : {521, 522, 523}) {
            EXPECT_EQ(Present(code), code == c.expected) << c.slurred << " " << c.area << " " << code;
        }
    }
    // The slur test is off above a PR of 130 ms or a heart rate of 120.
    PreexcitationSet(4, 10.0f);
    State().global.PrInterval = 131;
    EXPECT_EQ(InitialSlurTest(0), 0);
    PreexcitationSet(4, 10.0f);
    State().global.HeartRate = 121;
    EXPECT_EQ(InitialSlurTest(0), 0);

    // A pre-excitation statement withdraws the short-PR rhythm statement in place.
    PreexcitationSet(4, -10.0f);
    RestState& s = State();
    s.rhythmStatements[0] = 156;
    s.rhythmStatements[1] = 161;
    s.rhythmStatementCount = 2;
    RunMorphologyCriteria(0);
    EXPECT_TRUE(Present(522));
    // Withdrawal zeroes the entry without closing the gap, so the count stays 2 and a reader of
    // the list has to expect zeros inside it.
    EXPECT_EQ(s.rhythmStatementCount, 2);
    EXPECT_EQ(s.rhythmStatements[0], 156);
    EXPECT_EQ(s.rhythmStatements[1], 0);
    for (int j = kFirstStStatement; j < kMorphologyStatementCount; ++j) {
        EXPECT_EQ(s.morphologyCodes[j], 0) << "mode 0 makes no ST-T statement: entry " << j;
    }
}

TEST(RestMorphology, RightVentricularScore)
{
    // The waves and ST values below give 2 + 1 + 1 + 1 = 5 points, and an axis of 100 adds the
    // sixth; 5 points make no statement. Pre-excitation brings the score to 0 despite the same
    // findings.
    const struct {
        int axis;
        bool preexcitation;
        int score;
        bool expected;
    } cases[] = {{100, false, 6, true}, {80, false, 5, false}, {100, true, 0, false}};
    for (const auto& c : cases) {
        Fresh();
        RestState& s = State();
        s.global.QrsAxis = static_cast<int16_t>(c.axis);
        Waves(kV1, {{kWaveR, 1000, 30}, {kWaveS, -50, 10}, {kWaveR, 200, 20}});  // 2 + 1 points
        s.leadSt[kAVF].pMaximum = 301;                                         // 1 point
        s.leadSt[kAVF].stAtJ = -1;                                             // 1 point
        if (c.preexcitation) AssertMorphology(522);
        // The scoring call also asserts statement 621; no other criterion runs before the check
        // below.
        EXPECT_EQ(RightHypertrophyScore(), c.score) << c.axis;
        EXPECT_EQ(Present(621), c.expected) << c.axis;
    }
}

TEST(RestMorphology, LeftBundleBlockAndRightBundleTypeDelay)
{
    // The S in V1 must be deeper than 1000 and the R in V2 must stay below 300; both limits
    // themselves fail.
    const struct {
        int sV1, rV2;
        bool expected;
    } lbbb[] = {{-1001, 200, true}, {-1000, 200, false}, {-1001, 299, true}, {-1001, 300, false}};
    for (const auto& c : lbbb) {
        Fresh();
        RestState& s = State();
        for (int l = 0; l < kStandardLeads; ++l) {
            s.leadQrs[l].qrsOnset = 0;
            s.leadQrs[l].qrsEnd = 130;
        }
        for (int l : {kI, kV5, kV6}) Waves(l, {{kWaveR, 1000, 101}});
        Waves(kV1, {{kWaveR, 100, 20}, {kWaveS, c.sV1, 90}});
        Waves(kV2, {{kWaveR, c.rV2, 30}, {kWaveS, -1500, 60}});
        EvaluateLeftBundleBlock();
        EXPECT_EQ(Present(512), c.expected) << c.sV1 << " " << c.rV2;
    }

    // A V1 R of 46 ms counts once the global QRS exceeds 120 ms. The last row shows a second
    // route: an R of 121 ms is enough with a global QRS of only 100 ms.
    const struct {
        int qrsd, rdV1;
        bool expected;
    } delay[] = {{121, 46, true}, {120, 46, false}, {121, 45, false}, {100, 121, true}};
    for (const auto& c : delay) {
        Fresh();
        RestState& s = State();
        s.global.QrsDuration = static_cast<uint16_t>(c.qrsd);
        s.leadQrs[kV1].qrsDurationMs = 111;
        s.leadQrs[kV2].qrsDurationMs = 111;
        Waves(kV1, {{kWaveR, 600, c.rdV1}});
        Waves(kI, {{kWaveQ, -400, 60}});
        EvaluateRightBundleTypeDelay();
        EXPECT_EQ(Present(518), c.expected) << c.qrsd << " " << c.rdV1;
    }
}
