// Criteria of the final statement stage: rhythm, AV conduction, global, conduction, axis,
// hypertrophy and atrial criteria, each group with measurement sets just inside and outside its
// limits, and the stage end to end on a normal input (never "cannot be analysed").
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

using namespace ecginterp;

namespace {

enum Lead { kI, kII, kIII, kAVR, kAVL, kAVF, kV1, kV2, kV3, kV4, kV5, kV6 };

struct Input {
    int years = 30;
    int male = 1;
    int hr = 70, pr = 160, qrsd = 90, qt = 400, qtc = 410;
    int pAxis = 60, qrsAxis = 60, tAxis = 40;
    float atrialPValue = 0;
    std::function<void(RestState&)> more;
};

// Loads the interpretation input, resets the stage and sets the limits, as the chain does before
// its first criterion.
void Prepare(const Input& in)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.amplitudeScale = 1.0;
    s.patient.ageDays = static_cast<uint32_t>(in.years * 365 + 10);
    s.patient.ageYears = static_cast<uint8_t>(in.years);
    s.patient.male = static_cast<uint8_t>(in.male);
    GlobalPart& g = s.globalPart;
    g.heartRate = static_cast<uint16_t>(in.hr);
    g.pr = static_cast<uint16_t>(in.pr);
    g.qrsDuration = static_cast<uint16_t>(in.qrsd);
    g.qt = static_cast<uint16_t>(in.qt);
    g.qtc = static_cast<uint16_t>(in.qtc);
    g.pAxis = static_cast<uint16_t>(static_cast<int16_t>(in.pAxis));
    g.qrsAxis = static_cast<uint16_t>(static_cast<int16_t>(in.qrsAxis));
    g.tAxis = static_cast<uint16_t>(static_cast<int16_t>(in.tAxis));
    g.atrialPValue = in.atrialPValue;
    for (int l = 0; l < kStandardLeads; ++l) {
        s.leadInterp[l].p1 = 0.1f;
        s.leadInterp[l].p1d = 80;
        s.leadInterp[l].r = 1.0f;
        s.leadInterp[l].rd = 40;
    }
    if (in.more) {
        in.more(s);
    }
    ResetInterpretation();
    SetAgeSexLimits();
}

int32_t SlotOf(int slot) { return State().slots[slot]; }

// First P components of I, II and aVF as a P wave pointing at `axis` degrees projects them (the
// fixture's P waves are otherwise upright in every lead).
void PointPWaves(RestState& s, double axis)
{
    const std::pair<int, double> leads[] = {{kI, 0.0}, {kII, 60.0}, {kAVF, 90.0}};
    for (const auto& [lead, angle] : leads) {
        s.leadInterp[lead].p1 = static_cast<float>(0.1 * std::cos((axis - angle) * 3.14159265358979 / 180));
    }
}

void Beats(RestState& s, std::initializer_list<std::array<int, 4>> beats)
{
    // {RR before, width, dominant, P sign}
    int i = 0;
    for (const auto& b : beats) {
        BeatRecord& r = s.beatPart.beats[i++];
        r.rrBefore = b[0];
        r.qrsDuration = b[1];
        r.dominant = b[2];
        r.pSign = b[3];
    }
    s.beatPart.count = i;
}

}  // namespace

TEST(RestFinalRhythm, RateRhythmByPWaveClass)
{
    const struct {
        int hr, pr, qrsd;
        int slot;
        int32_t expected;
    } cases[] = {
        {59, 160, 90, kSlotSinusRate, 8130},   // below bradycardia base + 10
        {60, 160, 90, kSlotSinusRate, 8110},   // at it
        {99, 160, 90, kSlotSinusRate, 8110},
        {100, 160, 90, kSlotSinusRate, 8120},  // at the tachycardia limit
        {70, 0, 119, kSlotSupraventricularRhythm, 8400},
        {49, 0, 119, kSlotSupraventricularRhythm, 8430},
        {100, 0, 119, kSlotSupraventricularRhythm, 8420},
        {70, 0, 120, kSlotVentricularRhythm, 8500},
        {100, 0, 125, kSlotVentricularRhythm, 8520},
    };
    for (const auto& c : cases) {
        Input in;
        in.hr = c.hr, in.pr = c.pr, in.qrsd = c.qrsd;
        Prepare(in);
        EvaluateRateRhythm();
        EXPECT_EQ(SlotOf(c.slot), c.expected) << c.hr << " " << c.pr << " " << c.qrsd;
    }
    // Class 2: P axis 150 with a long PR is an atrial rhythm; P axis -70 with a short PR junctional.
    Input atrial;
    atrial.pAxis = 150, atrial.pr = 160;
    atrial.more = [](RestState& s) { PointPWaves(s, 150); };
    Prepare(atrial);
    EvaluateRateRhythm();
    EXPECT_EQ(SlotOf(kSlotAtrialRhythm), 8200);
    // The same superior axis from a P wave whose first component is upright in I, II and aVF (a
    // sinus P wave with a large terminal part) names the sinus rhythm.
    Input sinusBeginning;
    sinusBeginning.pAxis = -45, sinusBeginning.pr = 160;
    Prepare(sinusBeginning);
    EvaluateRateRhythm();
    EXPECT_EQ(SlotOf(kSlotSinusRate), 8110);
    EXPECT_EQ(SlotOf(kSlotAtrialRhythm), 0);
    Input junctional;
    junctional.pAxis = -70, junctional.pr = 120, junctional.hr = 65;
    junctional.more = [](RestState& s) { PointPWaves(s, -70); };
    Prepare(junctional);
    EvaluateRateRhythm();
    EXPECT_EQ(SlotOf(kSlotJunctionalRhythm), 8300);
    EXPECT_EQ(SlotOf(kSlotAtrialRhythm), 0);

    // Sinus beats every 1300 ms (46 a minute) with a ventricular premature beat after every other
    // one: the beats come at 70 a minute, the sinus rhythm is a bradycardia. Narrow premature beats
    // belong to the atrial rhythm and leave the rate of all beats in charge.
    for (const int ectopicWidth : {150, 90}) {
        Input bigeminy;
        bigeminy.hr = 70;
        bigeminy.more = [ectopicWidth](RestState& s) {
            Beats(s, {{{1300, 90, 1, 1}}, {{1300, 90, 1, 1}}, {{500, ectopicWidth, 0, -1}}, {{800, 90, 1, 1}},
                      {{1300, 90, 1, 1}}, {{500, ectopicWidth, 0, -1}}, {{800, 90, 1, 1}}, {{1300, 90, 1, 1}}});
        };
        Prepare(bigeminy);
        EvaluateRateRhythm();
        EXPECT_EQ(SlotOf(kSlotSinusRate), ectopicWidth > 115 ? 8130 : 8110) << ectopicWidth;
    }
    // Sinus beats every 1040 ms (58 a minute) and one interpolated beat of its own shape (480 +
    // 560 ms): the beats come at 62 a minute. 100 ms wide on the beat against the dominant beats'
    // 74 the early beat is ventricular under the width limit too (the ventricular-ectopic statement
    // calls it so), and the rate of the sinus rhythm is that of the dominant beats; 80 ms wide it
    // is an ectopic beat of no named origin and the rate of all beats stays in charge.
    for (const auto& [ownWidth, expected] : {std::pair{100, 8130}, std::pair{80, 8110}}) {
        Input interpolated;
        interpolated.hr = 62;
        interpolated.more = [ownWidth = ownWidth](RestState& s) {
            Beats(s, {{{1040, 90, 1, 1}}, {{1040, 90, 1, 1}}, {{1040, 90, 1, 1}}, {{480, 100, 0, -1}},
                      {{560, 90, 1, 1}}, {{1040, 90, 1, 1}}, {{1040, 90, 1, 1}}, {{1040, 90, 1, 1}}});
            for (int i = 0; i < s.beatPart.count; ++i) {
                BeatRecord& r = s.beatPart.beats[i];
                r.ownQrs = r.dominant ? 74 : ownWidth;
                r.qrsDuration = r.dominant ? 90 : ownWidth;
                r.pClass = r.dominant;
            }
        };
        Prepare(interpolated);
        EvaluateRateRhythm();
        EXPECT_EQ(SlotOf(kSlotSinusRate), expected) << "interpolated beat " << ownWidth << " ms wide";
    }
}

TEST(RestFinalRhythm, AvBlockShortPrAndPreexcitation)
{
    const struct {
        int avState, code3, pr;
        int slot;
        int32_t expected;
    } av[] = {
        {2, 0, 160, kSlotAvBlockMobitz, 622}, {1, 0, 160, kSlotAvBlockWenckebach, 621},
        {3, 1, 160, kSlotAvBlockThird, 611},  {0, 0, 210, kSlotAvBlockFirst, 623},
        {0, 0, 209, kSlotAvBlockFirst, 0},
    };
    for (const auto& c : av) {
        Input in;
        in.pr = c.pr;
        in.more = [&](RestState& s) {
            s.conditions.avState = static_cast<uint8_t>(c.avState);
            s.conditions.atrialCode3 = static_cast<uint8_t>(c.code3);
        };
        Prepare(in);
        EvaluateAvBlock();
        EXPECT_EQ(SlotOf(c.slot), c.expected) << c.avState << " " << c.pr;
    }
    for (int pr : {119, 120}) {
        Input in;
        in.pr = pr;
        Prepare(in);
        EvaluateShortPr();
        EXPECT_EQ(SlotOf(kSlotShortPr), pr < 120 ? 631 : 0) << pr;
    }
    // Adult pre-excitation: PR 135 needs three delta leads, PR 125 two; five leads whatever the PR.
    const struct {
        int pr, deltaLeads;
        int32_t expected;
    } pre[] = {{135, 2, 0}, {135, 3, 641}, {125, 2, 641}, {125, 1, 0}, {165, 4, 0}, {165, 5, 641}};
    for (const auto& c : pre) {
        Input in;
        in.pr = c.pr, in.qrsd = 110;
        in.more = [&](RestState& s) {
            for (int l = 0; l < c.deltaLeads; ++l) s.leadInterp[l].delta = 1;
            s.leadInterp[kV1].r = 1.0f;
            s.leadInterp[kV1].s = -0.5f;
        };
        Prepare(in);
        EvaluatePreexcitation();
        EXPECT_EQ(SlotOf(kSlotPreexcitation), c.expected) << c.pr << " " << c.deltaLeads;
    }
}

TEST(RestFinalRhythm, FibrillationWithAndWithoutAberrantBeats)
{
    // The cases with one beat of another shape have dominant beats of 80 ms (of 112 ms, a
    // bundle-branch block, where given): 20 ms wider than the dominant beat is aberrant or
    // ventricular even under the 120 ms limit, a shape change alone (or a narrower beat) is not,
    // nor a beat just over the limit that is no wider than that beside wide dominant beats.
    const struct {
        const char* name;
        int wideRecords;
        int32_t expected;
        int otherShapeWidth = 0;  // QRS of record 3 when the others are dominant, 0: no dominant
        int dominantWidth = 80;
    } cases[] = {
        {"every record wide, none 20 wider than the mean", 6, 8210},
        {"some records wide", 2, 82103},
        {"no wide record", 0, 8210},
        {"one beat of its own shape 30 ms wider than the dominant", 0, 82103, 110},
        {"one beat of its own shape 10 ms wider than the dominant", 0, 8210, 90},
        {"one beat of its own shape, narrower than the dominant", 0, 8210, 60},
        {"bundle-branch block, a beat 12 ms wider, over the limit", 0, 8210, 124, 112},
        {"bundle-branch block, a beat 28 ms wider", 0, 82103, 140, 112},
    };
    for (const auto& c : cases) {
        Input in;
        in.pr = 0;
        in.qrsd = c.otherShapeWidth != 0 ? c.dominantWidth : in.qrsd;
        in.more = [&](RestState& s) {
            s.conditions.atrialFibrillation = 1;
            for (int i = 0; i < 6; ++i) {
                BeatRecord& r = s.beatPart.beats[i];
                r.rrBefore = 700 + 50 * i;
                r.qrsDuration = i < c.wideRecords ? 130 : 90;
                if (c.otherShapeWidth != 0) {
                    r.dominant = i == 3 ? 0 : 1;
                    r.qrsDuration = i == 3 ? c.otherShapeWidth : c.dominantWidth;
                }
            }
            s.beatPart.count = 6;
        };
        Prepare(in);
        EvaluateAtrialFibrillationFlutter();
        EXPECT_EQ(SlotOf(kSlotAtrialFibrillation), c.expected) << c.name;
    }
}

TEST(RestFinalRhythm, EctopicBeatsIrregularityAndUndetermined)
{
    // One supraventricular premature beat (RR below 3/4 of the mean RR).
    Input sv;
    sv.more = [](RestState& s) {
        Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{700, 90, 1, 1}}, {{1300, 90, 1, 1}},
                  {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}});
    };
    Prepare(sv);
    EvaluateEctopicBeats();
    EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), 8470);

    // The same early beat where the median beat's P is not sinus (axis 200°): an atrial premature
    // beat only where the beats show their P waves; without them it is one more interval of an
    // irregular response whose atrial activity is not followed.
    for (const auto& [pOnBeats, expected] : {std::pair{true, 8470}, std::pair{false, 0}}) {
        Input other;
        other.pAxis = 200;
        other.more = [pOnBeats = pOnBeats](RestState& s) {
            PointPWaves(s, 200);
            Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{700, 90, 1, 1}}, {{1300, 90, 1, 1}},
                      {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}});
            for (int i = 0; i < s.beatPart.count; ++i) s.beatPart.beats[i].pClass = pOnBeats ? 1 : 0;
        };
        Prepare(other);
        EvaluateEctopicBeats();
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), expected) << (pOnBeats ? "P waves on the beats" : "no P waves");
    }

    // A beat 150 ms early (under the mean minus 100 ms, not under 3/4 of it) after P waves with a PR
    // of 160 ms: premature when its P wave is missing, or when its PR differs from the others' by
    // 20 ms or more (either way); not when it differs by less, nor when too few P waves give a PR.
    const struct {
        int pr;
        bool pFound;
        int withP;  // beats before the early one with a P wave
        int32_t expected;
    } earlyP[] = {
        {160, true, 6, 0}, {145, true, 6, 0}, {135, true, 6, 8470}, {185, true, 6, 8470},
        {0, false, 6, 8470}, {135, true, 0, 0},
    };
    for (const auto& c : earlyP) {
        Input in;
        in.more = [c](RestState& s) {
            Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}},
                      {{1000, 90, 1, 1}}, {{850, 90, 1, 1}}, {{1000, 90, 1, 1}}});
            for (int i = 0; i < s.beatPart.count; ++i) {
                BeatRecord& r = s.beatPart.beats[i];
                const bool withP = i == 6 ? c.pFound : i < c.withP || i == 7;
                r.pClass = withP ? 1 : 0;
                r.pSign = withP ? 1 : -1;
                r.pr = withP ? (i == 6 ? c.pr : 160) : 0;
            }
        };
        Prepare(in);
        EvaluateEctopicBeats();
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), c.expected) << c.pr << " " << c.pFound << " " << c.withP;
    }

    // Twelve records, every fourth premature (RR `early`, then the pause) and `wide`; the others
    // dominant and `narrow`. Lengths in samples, at 1000 Hz the milliseconds.
    const auto everyFourthEarly = [](RestState& s, int early, int pause, int cycle, int wide, int narrow) {
        s.beatPart.count = 12;
        for (int i = 0; i < 12; ++i) {
            BeatRecord& r = s.beatPart.beats[i];
            const bool ectopic = i % 4 == 3;
            r.rrBefore = ectopic ? early : (i % 4 == 0 ? pause : cycle);
            r.qrsDuration = ectopic ? wide : narrow;
            r.dominant = ectopic ? 0 : 1;
            r.pSign = ectopic ? -1 : 1;
        }
    };
    // Every fourth beat premature and wide: ventricular ectopics, three or more.
    Input pvc;
    pvc.more = [&](RestState& s) { everyFourthEarly(s, 600, 1400, 1000, 140, 90); };
    Prepare(pvc);
    EvaluateEctopicBeats();
    EXPECT_EQ(SlotOf(kSlotVentricularEctopics), 8574);
    EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), 0) << "ventricular ectopics clear the supraventricular slot";

    // The same premature beats 140 ms wide in a bundle-branch block whose conducted beats are
    // 150 ms wide: no wider than the dominant beat, they are conducted (supraventricular); with
    // dominant beats of 130 ms they are wider and ventricular.
    for (const int dominantMs : {150, 130}) {
        Input block = pvc;
        block.qrsd = dominantMs;
        block.more = [&](RestState& s) { everyFourthEarly(s, 600, 1400, 1000, 140, 150); };
        Prepare(block);
        EvaluateEctopicBeats();
        const bool conducted = dominantMs >= 140;
        EXPECT_EQ(SlotOf(kSlotVentricularEctopics), conducted ? 0 : 8574) << dominantMs;
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), conducted ? 8474 : 0) << dominantMs;
    }

    // The widths are compared as one method measures them: with the dominant beats also measured on
    // themselves (as the beats of another shape are), their own width is the reference, not the
    // median beat's duration. Dominant beats of 100 ms on themselves beside a median beat of 150:
    // the 140 ms beats are wider, ventricular; of 150 ms beside a median beat of 130: conducted.
    const struct {
        int medianMs, ownMs;
        bool ventricular;
    } byOneMethod[] = {{150, 100, true}, {130, 150, false}};
    for (const auto& c : byOneMethod) {
        Input block = pvc;
        block.qrsd = c.medianMs;
        block.more = [&](RestState& s) {
            everyFourthEarly(s, 600, 1400, 1000, 140, c.medianMs);
            for (int i = 0; i < s.beatPart.count; ++i) {
                BeatRecord& r = s.beatPart.beats[i];
                r.ownQrs = r.dominant != 0 ? c.ownMs : r.qrsDuration;
            }
        };
        Prepare(block);
        EvaluateEctopicBeats();
        EXPECT_EQ(SlotOf(kSlotVentricularEctopics), c.ventricular ? 8574 : 0) << c.medianMs << " " << c.ownMs;
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), c.ventricular ? 0 : 8474) << c.medianMs << " " << c.ownMs;
    }

    // The beat records count in samples: the same ventricular beats recorded at 500 Hz (every
    // interval and width half as many samples: 140 ms wide, 400 ms early) are ventricular there
    // too; the width and prematurity limits are durations, not sample counts.
    Input slow = pvc;
    slow.more = [&](RestState& s) {
        s.settings.rate = 500;
        everyFourthEarly(s, 300, 700, 500, 70, 45);
    };
    Prepare(slow);
    EvaluateEctopicBeats();
    EXPECT_EQ(SlotOf(kSlotVentricularEctopics), 8574) << "500 Hz";
    EXPECT_EQ(SlotOf(kSlotEctopics), 0) << "500 Hz";

    // Sinus cycle 1000 ms, dominant beats 74 ms wide measured on the beats (90 ms on the median
    // beat). An early beat of its own shape at 480 ms, then the next beat `after` later:
    // - 520 ms: the next sinus beat comes on time, the early beat is interpolated. Only a beat
    //   from the ventricles leaves the sinus rhythm undisturbed: 100 ms wide on the beat (26 ms
    //   over the dominant beats) it is ventricular though under the wide-QRS limit, and the sinus
    //   beat after it is no premature atrial beat. 80 ms wide it is an ectopic beat of no named
    //   origin.
    // - 1000 ms: a full cycle follows, the sinus node was reset: the early beat is not
    //   interpolated, and under the wide-QRS limit it is not called ventricular.
    // A beat of its own shape only a little early (900 ms) with a fully compensatory pause (1100)
    // reaches bundle branches that have recovered: 26 ms wider than the dominant beats it is
    // ventricular, 6 ms wider an ectopic beat of no named origin, and without the compensatory
    // pause (850) it is not called ventricular either. Early (640 ms), where a beat from the atria
    // may be conducted aberrantly, the compensatory pause (1360) does not make it ventricular.
    const struct {
        int before, after, ownWidth;
        int32_t ventricular, supraventricular, ectopic;
    } interpolation[] = {
        {480, 520, 100, 8570, 0, 0},    {480, 520, 80, 0, 0, 8970},  {480, 1000, 100, 0, 8470, 0},
        {900, 1100, 100, 8570, 0, 0},   {900, 1100, 80, 0, 0, 8970}, {900, 850, 100, 0, 0, 8970},
        {640, 1360, 100, 0, 8470, 0},
    };
    for (const auto& c : interpolation) {
        Input in;
        in.qrsd = 90;
        in.more = [c](RestState& s) {
            Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{c.before, 100, 0, -1}},
                      {{c.after, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}});
            for (int i = 0; i < s.beatPart.count; ++i) {
                BeatRecord& r = s.beatPart.beats[i];
                r.ownQrs = r.dominant ? 74 : c.ownWidth;
                r.qrsDuration = r.dominant ? 90 : c.ownWidth;
                r.pClass = r.dominant;
            }
        };
        Prepare(in);
        EvaluateEctopicBeats();
        EXPECT_EQ(SlotOf(kSlotVentricularEctopics), c.ventricular) << c.before << " " << c.after << " " << c.ownWidth;
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), c.supraventricular) << c.before << " " << c.after << " " << c.ownWidth;
        EXPECT_EQ(SlotOf(kSlotEctopics), c.ectopic) << c.before << " " << c.after << " " << c.ownWidth;
    }

    // The first record's interval starts at the first QRS complex found: short (700 ms), it makes
    // the first beat premature when a reset sinus node's full cycle or more follows (1300, 1000),
    // not when a short interval does (850).
    for (const auto& [second, expected] : {std::pair{1300, 8470}, std::pair{1000, 8470}, std::pair{850, 0}}) {
        Input first;
        first.more = [second = second](RestState& s) {
            Beats(s, {{{700, 90, 1, 1}}, {{second, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}},
                      {{1000, 90, 1, 1}}});
        };
        Prepare(first);
        EvaluateEctopicBeats();
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), expected) << "first interval 700, then " << second;
    }

    // Three filled records and no premature beat: no ectopic and no bigeminy statement.
    Input three;
    three.more = [](RestState& s) { Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}}); };
    Prepare(three);
    EvaluateEctopicBeats();
    EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), 0);
    EXPECT_EQ(SlotOf(kSlotVentricularEctopics), 0);
    EXPECT_EQ(SlotOf(kSlotEctopics), 0);

    // Undetermined rhythm: no rhythm slot set; a steady RR gives 8901, a large range 8902.
    // Mean RR over records 1..3 against 8 x their range: 1043 > 1040 (spread 130), 1043 <= 1048 (131).
    for (int spread : {100, 130, 131}) {
        Input none;
        none.more = [&](RestState& s) {
            Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000 + spread, 90, 1, 1}}, {{1000, 90, 1, 1}}});
        };
        Prepare(none);
        EvaluateUndeterminedRhythm();
        EXPECT_EQ(SlotOf(kSlotUndeterminedRhythm), spread == 131 ? 8902 : 8901) << spread;
    }
}

TEST(RestFinalGlobal, QtInterval)
{
    const struct {
        int years, male, qtm;
        int32_t expected;
    } cases[] = {
        {45, 0, 465, 941}, {55, 0, 465, 0},  {55, 0, 470, 941}, {30, 1, 460, 941},
        {30, 1, 459, 0},   {30, 1, 351, 0},  {30, 1, 350, 942},
    };
    for (const auto& c : cases) {
        Input in;
        in.years = c.years, in.male = c.male, in.hr = 60, in.qt = c.qtm, in.qtc = c.qtm;
        Prepare(in);
        EvaluateQtAndQrsTAngle();
        EXPECT_EQ(SlotOf(kSlotQt), c.expected) << c.years << " " << c.male << " " << c.qtm;
    }
    // QRS-T angle: more than 60 degrees apart with a negative T axis.
    for (int tAxis : {-1, 0}) {
        Input in;
        in.qrsAxis = 60, in.tAxis = tAxis;
        Prepare(in);
        EvaluateQtAndQrsTAngle();
        EXPECT_EQ(SlotOf(kSlotQrsTAngle), tAxis < 0 ? 973 : 0) << tAxis;
    }
}

TEST(RestFinalConduction, BundleBranchAndNonspecificBlocks)
{
    // Adult of 30: wide S in four lateral leads, V1 net positive, no V1 pattern.
    auto rbbb = [](float rV1, int axis) {
        Input in;
        in.qrsd = 130, in.qrsAxis = axis;
        in.more = [rV1](RestState& s) {
            for (int l : {kI, kAVL, kV5, kV6}) {
                s.leadInterp[l].s = -0.3f;
                s.leadInterp[l].sd = 50;
                s.leadInterp[l].rd = 0;
            }
            s.leadInterp[kV4].rd = 0;
            s.leadInterp[kV1].r = rV1;
            s.leadInterp[kV1].rd = 40;
            s.leadInterp[kV1].qrsArea = 10;
        };
        Prepare(in);
        EvaluateConductionBlocks();
        return SlotOf(kSlotRightBundle);
    };
    EXPECT_EQ(rbbb(0.8f, 60), 722);
    EXPECT_EQ(rbbb(2.2f, 115), 721);
    EXPECT_EQ(rbbb(2.2f, 109), 722) << "axis below 110";

    const struct {
        int qrsd;
        int32_t nonspecific, delay;
    } cases[] = {{117, 0, 0}, {118, 0, 742}, {125, 0, 742}, {126, 741, 0}};
    for (const auto& c : cases) {
        Input in;
        in.qrsd = c.qrsd;
        Prepare(in);
        EvaluateConductionBlocks();
        EXPECT_EQ(SlotOf(kSlotNonspecificBlock), c.nonspecific) << c.qrsd;
        EXPECT_EQ(SlotOf(kSlotConductionDelay), c.delay) << c.qrsd;
    }
}

TEST(RestFinalConduction, AxisAndLowVoltage)
{
    const auto& lim = [] {
        Input in;
        Prepare(in);
        return State().ageSex;
    }();
    const struct {
        int axis;
        int32_t expected;
    } axes[] = {
        {lim.moderateLeftAxis + 1, 0},     {lim.moderateLeftAxis, 21},        {lim.abnormalLeftAxis + 1, 21},
        {lim.abnormalLeftAxis, 22},        {-89, 22},                         {lim.moderateRightAxis, 0},
        {lim.moderateRightAxis + 1, 25},   {lim.abnormalRightAxis, 25},       {lim.abnormalRightAxis + 1, 24},
    };
    for (const auto& c : axes) {
        Input in;
        in.qrsAxis = c.axis;
        Prepare(in);
        EvaluateAxis();
        EXPECT_EQ(SlotOf(kSlotAxisDeviation), c.expected) << c.axis;
    }

    const struct {
        float limb, chest;
        int32_t expected;
    } voltages[] = {{0.4f, 0.9f, 911}, {0.4f, 1.0f, 912}, {0.5f, 0.9f, 913}, {0.5f, 1.0f, 0}};
    for (const auto& c : voltages) {
        Input in;
        in.more = [&](RestState& s) {
            for (int l = 0; l < kStandardLeads; ++l) s.leadInterp[l].r = l < kV1 ? c.limb : c.chest;
        };
        Prepare(in);
        EvaluateLowVoltage();
        EXPECT_EQ(SlotOf(kSlotLowVoltage), c.expected) << c.limb << " " << c.chest;
    }
}

TEST(RestFinalHypertrophy, LeftVentricleAndAtria)
{
    const struct {
        int years;
        float rAvl;
        int32_t expected;
        int score;
    } lvh[] = {{30, 1.35f, 322, 3}, {30, 1.2f, 321, 2}, {30, 1.1f, 0, 0}, {19, 2.0f, 0, 0}, {45, 1.5f, 323, 5}};
    for (const auto& c : lvh) {
        Input in;
        in.years = c.years;
        in.more = [&](RestState& s) {
            for (int l = 0; l < kStandardLeads; ++l) s.leadInterp[l].r = 0.8f;
            s.leadInterp[kAVL].r = c.rAvl;
        };
        Prepare(in);
        EvaluateLeftHypertrophy();
        EXPECT_EQ(SlotOf(kSlotLeftHypertrophy), c.expected) << c.years << " " << c.rAvl;
        EXPECT_EQ(SlotOf(kSlotHypertrophyNote), c.score) << c.years << " " << c.rAvl;
    }

    const struct {
        float pValue, p2;
        uint32_t p2d;
        int32_t expected;
    } la[] = {{4.0f, -0.15f, 70, 331}, {4.0f, -0.25f, 70, 332}, {4.0f, -0.15f, 60, 0}, {3.9f, -0.25f, 70, 0},
              {-4.0f, -0.15f, 70, 331}};
    for (const auto& c : la) {
        Input in;
        in.atrialPValue = c.pValue;
        in.more = [&](RestState& s) {
            s.leadInterp[kV1].p2 = c.p2;
            s.leadInterp[kV1].p2d = c.p2d;
        };
        Prepare(in);
        EvaluateLeftAtrium();
        EXPECT_EQ(SlotOf(kSlotLeftAtrial), c.expected) << c.pValue << " " << c.p2 << " " << c.p2d;
    }

    const struct {
        float p1II, p1III;
        int32_t expected;
    } ra[] = {{0.25f, 0.25f, 0}, {0.26f, 0.2f, 341}, {0.31f, 0.2f, 342}, {0.2f, 0.31f, 342}};
    for (const auto& c : ra) {
        Input in;
        in.more = [&](RestState& s) {
            s.leadInterp[kII].p1 = c.p1II;
            s.leadInterp[kIII].p1 = c.p1III;
        };
        Prepare(in);
        EvaluateRightAtrium();
        EXPECT_EQ(SlotOf(kSlotRightAtrial), c.expected) << c.p1II << " " << c.p1III;
    }
}

TEST(RestFinalStage, NormalInputIsNeverCannotBeAnalysed)
{
    const struct {
        const char* name;
        int pr, pAxis;
        int32_t expected;
    } cases[] = {
        {"sinus rhythm", 160, 60, 8110},
        {"P-wave class 0", 160, 150 + 130, 8901},
        {"no P waves", 0, 60, 8400},
    };
    for (const auto& c : cases) {
        Input in;
        in.pr = c.pr, in.pAxis = c.pAxis;
        in.more = [](RestState& s) {
            Beats(s, {{{857, 90, 1, 1}}, {{857, 90, 1, 1}}, {{857, 90, 1, 1}}, {{857, 90, 1, 1}}, {{857, 90, 1, 1}}});
        };
        Prepare(in);
        RestState& s = State();
        std::memset(s.finalFlags, 0, sizeof s.finalFlags);
        AssembleFinalStatements(s.beatPart, s.conditions, s.patient, s.globalPart);
        EXPECT_EQ(s.finalFlags[kFlagCannotAnalyse], 0) << c.name;
        EXPECT_NE(s.finalFlags[FinalIndexOfCode(c.expected)], 0) << c.name;
    }
}

TEST(RestFinalHypertrophy, RightVentricleAdultPoints)
{
    // V1 R 1.0 mV against S 0.3 mV: three points; the axis adds one each above 89, 99 and 109.
    const struct {
        int axis;
        float sV1;
        int32_t expected;
    } cases[] = {{89, -0.3f, 0}, {95, -0.3f, 311}, {115, -0.3f, 312}, {115, -1.1f, 0}, {59, -0.3f, 0}};
    for (const auto& c : cases) {
        Input in;
        in.qrsAxis = c.axis;
        in.more = [&](RestState& s) {
            s.leadInterp[kV1].r = 1.0f;
            s.leadInterp[kV1].s = c.sV1;
        };
        Prepare(in);
        EvaluateRightHypertrophy();
        EXPECT_EQ(SlotOf(kSlotRightHypertrophy), c.expected) << c.axis << " " << c.sV1;
    }
}

TEST(RestFinalConduction, PulmonaryPatternAndLeftAnteriorFascicle)
{
    for (int points : {3, 4}) {
        Input in;
        Prepare(in);
        RestState& s = State();
        s.slots[kSlotRightAtrial] = 342;
        s.slots[kSlotIndeterminateAxis] = 26;
        s.slots[kSlotS1S2S3] = 23;
        if (points == 4) s.slots[kSlotLowVoltage] = 912;
        EvaluatePulmonaryPattern();
        EXPECT_EQ(SlotOf(kSlotPulmonaryPattern), points > 3 ? 974 : 0) << points;
    }
    for (int axis : {-44, -45, -89, -90}) {
        Input in;
        in.qrsAxis = axis;
        in.more = [](RestState& s) {
            s.leadInterp[kI].q = -0.05f;
            s.leadInterp[kII].r = 0.3f;
            s.leadInterp[kII].s = -0.6f;
        };
        Prepare(in);
        EvaluateConductionBlocks();
        EXPECT_EQ(SlotOf(kSlotLeftAnteriorFascicle), (axis <= -45 && axis >= -89) ? 731 : 0) << axis;
    }
}

TEST(RestFinalRhythm, MarkedIrregularityAndSinusArrhythmia)
{
    const struct {
        int hr;
        std::array<int, 5> rr;
        int32_t expected;
    } irregular[] = {
        {70, {1000, 1400, 1000, 700, 500}, 8002},
        {100, {1000, 1400, 1000, 700, 500}, 0},
        {70, {1000, 900, 900, 900, 900}, 0},
    };
    for (const auto& c : irregular) {
        Input in;
        in.hr = c.hr;
        in.more = [&](RestState& s) {
            for (int i = 0; i < 5; ++i) s.beatPart.beats[i].rrBefore = c.rr[i], s.beatPart.beats[i].dominant = 1;
            s.beatPart.count = 5;
        };
        Prepare(in);
        EvaluateMarkedIrregularity();
        EXPECT_EQ(SlotOf(kSlotMarkedIrregularity), c.expected) << c.hr << " " << c.rr[1];
    }
    // Mean RR 1000 over records 1..4; 5 x range against the mean and twice the mean.
    const struct {
        std::array<int, 5> rr;
        int32_t expected;
    } arrhythmia[] = {
        {{1000, 1000, 1100, 900, 1000}, 0},
        {{1000, 1000, 1105, 895, 1000}, 8102},
        {{1000, 1000, 1200, 800, 1000}, 8102},
        {{1000, 1000, 1200, 799, 1001}, 8108},
    };
    for (const auto& c : arrhythmia) {
        Input in;
        in.more = [&](RestState& s) {
            for (int i = 0; i < 5; ++i) s.beatPart.beats[i].rrBefore = c.rr[i], s.beatPart.beats[i].dominant = 1;
            s.beatPart.count = 5;
        };
        Prepare(in);
        State().slots[kSlotSinusRate] = 8110;
        EvaluateSinusArrhythmia();
        EXPECT_EQ(SlotOf(kSlotSinusArrhythmia), c.expected) << c.rr[2] << " " << c.rr[3];
    }
}

TEST(RestFinalRhythm, DextrocardiaAndLimbLeadReversal)
{
    // Adult: QRS and P axes both 91..270, PR at least 110 ms, lead I with a Q wave.
    const struct {
        int qrsAxis, pAxis;
        float rV6, p1V6;
        int32_t expected;
    } cases[] = {
        {120, 120, 0.3f, -0.03f, 971}, // small V6 with inverted P: mirror-image dextrocardia
        {120, 120, 0.8f, 0.1f, 972},   // V6 normal: limb leads reversed
        {90, 120, 0.8f, 0.1f, 0},
        {120, 90, 0.8f, 0.1f, 0},
    };
    for (const auto& c : cases) {
        Input in;
        in.qrsAxis = c.qrsAxis, in.pAxis = c.pAxis;
        in.more = [&](RestState& s) {
            s.leadInterp[kI].q = -0.2f;
            s.leadInterp[kV6].r = c.rV6;
            s.leadInterp[kV6].p1 = c.p1V6;
            s.leadInterp[kV6].qrsArea = -5;
        };
        Prepare(in);
        EvaluateDextrocardia();
        EXPECT_EQ(SlotOf(kSlotDextrocardia), c.expected) << c.qrsAxis << " " << c.pAxis << " " << c.rV6;
    }
}

TEST(RestFinalConduction, PaediatricAxisByAgeBand)
{
    Input child;
    child.years = 3;
    Prepare(child);
    const int upper = State().ageBand[2].i, lower = State().ageBand[3].i;
    ASSERT_LT(lower, upper);
    const struct {
        int axis;
        int32_t expected;
    } cases[] = {{lower - 1, 22}, {lower, 0}, {upper - 1, 0}, {upper, 24}};
    for (const auto& c : cases) {
        Input in;
        in.years = 3;
        in.qrsAxis = c.axis;
        Prepare(in);
        EvaluateAxis();
        EXPECT_EQ(SlotOf(kSlotAxisDeviation), c.expected) << c.axis;
    }
}

// A sinus bradycardia (cycle about 1250 ms, dominant beats 107 ms) where an artefact in two leads
// was found as a complex of its own shape shortly before a QRS complex that the artefact also
// deformed. Within the ventricles' refractory period (148 ms apart) the two complexes are one beat
// and an artefact: no premature beat of any origin, and the short interval is no sinus arrhythmia.
// The same wide pair 300 ms apart are two beats, ventricular.
TEST(RestFinalRhythm, ComplexesWithinTheRefractoryPeriodNameNoPrematureBeat)
{
    const struct {
        int gap;
        int32_t ventricular;
    } cases[] = {{148, 0}, {300, 8570}};
    for (const auto& c : cases) {
        Input in;
        in.hr = 56;
        in.qrsd = 107;
        in.more = [c](RestState& s) {
            Beats(s, {{{1260, 107, 1, 1}}, {{1144 - c.gap, 130, 0, -1}}, {{c.gap, 138, 0, -1}}, {{1336, 107, 1, 1}},
                      {{1272, 107, 1, 1}}, {{1236, 107, 1, 1}}, {{1232, 107, 1, 1}}});
        };
        Prepare(in);
        EvaluateRateRhythm();
        EvaluateMarkedIrregularity();
        EvaluateEctopicBeats();
        EvaluateSinusArrhythmia();
        EXPECT_EQ(SlotOf(kSlotVentricularEctopics), c.ventricular) << c.gap;
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), 0) << c.gap;
        EXPECT_EQ(SlotOf(kSlotEctopics), 0) << c.gap;
        if (c.ventricular == 0) {
            EXPECT_EQ(SlotOf(kSlotSinusArrhythmia), 0) << c.gap;
            EXPECT_EQ(SlotOf(kSlotMarkedIrregularity), 0) << c.gap;
        }
    }
}

// A beat typed apart from the dominant beats, early and 140 ms wide in sinus rhythm (against 90),
// or 30 ms wider than the dominant beats in fibrillation, names ventricular or aberrant beats as
// long as its QRS differs from theirs in most of the eight independent leads; where it keeps
// their shape in six of the eight or more (750 per mille), the difference is noise on one or two
// leads and it is a dominant beat: in sinus rhythm neither ventricular nor an ectopic beat of no
// named origin, only what its timing makes it (coming early, a supraventricular premature beat).
TEST(RestFinalRhythm, BeatOfTheDominantShapeUnderNoiseNamesNoBeatClass)
{
    const struct {
        int shapeLikeness;
        bool named;
    } cases[] = {{0, true}, {625, true}, {750, false}, {1000, false}};
    for (const auto& c : cases) {
        Input sinus;
        sinus.more = [c](RestState& s) {
            Beats(s, {{{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{600, 140, 0, -1}}, {{1400, 90, 1, 1}},
                      {{1000, 90, 1, 1}}, {{1000, 90, 1, 1}}, {{600, 140, 0, -1}}, {{1400, 90, 1, 1}}, {{1000, 90, 1, 1}}});
            s.beatPart.beats[3].shapeLikeness = c.shapeLikeness;
            s.beatPart.beats[7].shapeLikeness = c.shapeLikeness;
        };
        Prepare(sinus);
        EvaluateEctopicBeats();
        EXPECT_EQ(SlotOf(kSlotVentricularEctopics), c.named ? 8570 : 0) << c.shapeLikeness;
        EXPECT_EQ(SlotOf(kSlotEctopics), 0) << c.shapeLikeness;
        EXPECT_EQ(SlotOf(kSlotSupraventricularEctopics), c.named ? 0 : 8470) << c.shapeLikeness;

        Input fibrillation;
        fibrillation.pr = 0;
        fibrillation.qrsd = 80;
        fibrillation.more = [c](RestState& s) {
            s.conditions.atrialFibrillation = 1;
            for (int i = 0; i < 6; ++i) {
                BeatRecord& r = s.beatPart.beats[i];
                r.rrBefore = 700 + 50 * i;
                r.dominant = i == 3 ? 0 : 1;
                r.qrsDuration = i == 3 ? 110 : 80;
                r.shapeLikeness = i == 3 ? c.shapeLikeness : 0;
            }
            s.beatPart.count = 6;
        };
        Prepare(fibrillation);
        EvaluateAtrialFibrillationFlutter();
        EXPECT_EQ(SlotOf(kSlotAtrialFibrillation), c.named ? 82103 : 8210) << c.shapeLikeness;
    }
}
