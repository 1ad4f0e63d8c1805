// The final statement stage frame and the age and sex dependent limits: band choice, limits by age
// and sex, Q-wave scores, the P-wave class, conflict rules and the slot-to-flag translation.
#include <gtest/gtest.h>

#include <cstring>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

using namespace ecginterp;

namespace {

// Each test works on the one state that State() returns, so values set by one case would reach the
// next. Calling this first in each case or table row prevents that. The amplitude scale is set
// after the reset, so that the reset cannot overwrite it.
void FreshStage()
{
    ResetWorkingState();
    State().settings.amplitudeScale = 1.0;
}

// Compares "flag is set" with "this is the wanted index" at each position, so it fails both when
// the wanted flag is clear and when another flag is set. An index outside the array would give
// true when no flag is set at all.
bool OnlyFlag(int index)
{
    const RestState& s = State();
    for (int i = 0; i < kFinalFlagCount; ++i) {
        if ((s.finalFlags[i] != 0) != (i == index)) {
            return false;
        }
    }
    return true;
}

// Returns the whole flag word, not a yes or no: code 571 carries a lead mask beside the found bit,
// so callers compare with the exact value.
int Flag(int32_t code) { return State().finalFlags[FinalIndexOfCode(code)]; }

}  // namespace

TEST(RestAgeLimits, AgeBandChoice)
{
    // The rows sit on both sides of band edges. Day 2 to day 3 moves the lower axis from 59 to 77,
    // and day 60 to 61 moves the upper one from 113 to 104. Zero or negative ages return -1 with
    // zero limits. Past the last band, at 5401 days, the limits are zero too, but the result is
    // still 1, so the return value alone does not show that limits were found.
    const struct {
        int days, result, upperAxis, lowerAxis;
        float rV1;
    } cases[] = {
        {0, -1, 0, 0, 0.0f},     {-4, -1, 0, 0, 0.0f},   {1, 1, 187, 59, 2.6f},  {2, 1, 187, 59, 2.7f},
        {3, 1, 187, 77, 2.4f},   {6, 1, 187, 77, 2.4f},  {7, 1, 161, 65, 2.1f},  {60, 1, 113, 13, 1.8f},
        {61, 1, 104, 7, 2.0f},   {3961, 1, 130, 11, 1.0f}, {5400, 1, 130, 11, 1.0f}, {5401, 1, 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        FreshStage();
        State().ageBand[20].f = 55.0f;  // stale value from an earlier patient
        EXPECT_EQ(SelectAgeBandLimits(c.days), c.result) << c.days;
        EXPECT_EQ(State().ageBand[2].i, c.upperAxis) << c.days;
        EXPECT_EQ(State().ageBand[3].i, c.lowerAxis) << c.days;
        EXPECT_FLOAT_EQ(State().ageBand[14].f, c.rV1) << c.days;
        // Holds for the rejected ages and for 5401 days as well: the table must be overwritten or
        // cleared even when no band applies, or limits from an earlier patient would remain.
        EXPECT_NE(State().ageBand[20].f, 55.0f) << c.days;
    }
    FreshStage();
    SelectAgeBandLimits(300);  // band 7
    EXPECT_EQ(State().ageBand[6].i, 110);
    EXPECT_EQ(State().ageBand[9].i, 90);
    EXPECT_FLOAT_EQ(State().ageBand[20].f, 3.9f);
    EXPECT_FLOAT_EQ(State().ageBand[27].f, 3.2f);
    EXPECT_EQ(State().ageBand[0].i, 0) << "values the criteria never read stay 0";
}

TEST(RestAgeLimits, LimitsByAgeAndSex)
{
    // One scale k, falling with age from 1.0 to 0.76, is expected for both the general and the PR
    // durations. Sex matters even in adults: at 30 years sV6 is 0.3 for female and 0.4 for male.
    // The rows for 10, 7 and 5 years expect zero axis and voltage limits, while the wide S,
    // bradycardia and tachycardia limits are still filled.
    const struct {
        int years;
        uint8_t male;
        float k;
        int16_t moderateLeft, abnormalLeft, abnormalRight;
        float rV1, sV6;
        uint16_t wideS, brady, tachy;
    } cases[] = {
        {30, 0, 1.0f, -20, -30, 100, 1.0f, 0.3f, 39, 50, 100},
        {30, 1, 1.0f, -20, -30, 100, 1.0f, 0.4f, 39, 50, 100},
        {17, 1, 0.91f, -14, -24, 109, 1.4f, 0.5f, 39, 50, 100},
        {15, 0, 0.91f, 13, 3, 110, 1.15f, 0.36f, 39, 50, 120},
        {13, 0, 0.88f, 20, 10, 107, 1.2f, 0.35f, 39, 50, 120},
        {12, 1, 0.88f, 5, -5, 107, 1.6f, 0.47f, 39, 55, 130},
        {10, 1, 0.85f, 0, 0, 0, 0.0f, 0.0f, 37, 55, 130},
        {7, 1, 0.83f, 0, 0, 0, 0.0f, 0.0f, 34, 60, 135},
        {5, 0, 0.76f, 0, 0, 0, 0.0f, 0.0f, 31, 65, 140},
    };
    for (const auto& c : cases) {
        FreshStage();
        // SetAgeSexLimits takes no arguments and works from the patient part of the state, so age
        // and sex must be stored before the call.
        State().patient.ageYears = static_cast<uint8_t>(c.years);
        State().patient.male = c.male;
        SetAgeSexLimits();
        const AgeSexLimits& l = State().ageSex;
        SCOPED_TRACE(std::to_string(c.years) + (c.male ? " male" : " female"));
        EXPECT_FLOAT_EQ(l.durationScale, c.k);
        EXPECT_FLOAT_EQ(l.prDurationScale, c.k);
        EXPECT_EQ(l.moderateLeftAxis, c.moderateLeft);
        EXPECT_EQ(l.abnormalLeftAxis, c.abnormalLeft);
        EXPECT_EQ(l.abnormalRightAxis, c.abnormalRight);
        EXPECT_FLOAT_EQ(l.rV1, c.rV1);
        EXPECT_FLOAT_EQ(l.sV6, c.sV6);
        EXPECT_EQ(l.wideS, c.wideS);
        EXPECT_EQ(l.bradycardiaBase, c.brady);
        EXPECT_EQ(l.tachycardiaLimit, c.tachy);
    }
}

TEST(RestAgeLimits, QWaveScores)
{
    // Longer duration and a smaller R against Q each raise the score. With Q at -0.3, 3|Q| is 0.9
    // and 4|Q| is 1.2. At 45 ms an R of 0.8 is below both and scores 40, 1.1 is below 4|Q| only
    // and scores 35, and 1.3 is below neither and scores 30. A Q that is too short (19 ms), too
    // shallow (-0.1), zero or positive scores 0, however small the R is.
    const struct {
        float q, qd, r;
        int score;
    } cases[] = {
        {-0.3f, 30, 1.0f, 30},  // below 4|Q| but not below 3|Q|
        {-0.3f, 30, 0.8f, 35}, {-0.3f, 45, 0.8f, 40}, {-0.3f, 45, 1.1f, 35}, {-0.3f, 45, 1.3f, 30},
        {-0.3f, 25, 1.3f, 25}, {-0.3f, 25, 1.6f, 0},  {-0.3f, 19, 0.1f, 0},  {-0.1f, 50, 0.0f, 0},
        {0.3f, 50, 0.0f, 0},   {0.0f, 50, 0.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreQWave(c.q, c.qd, c.r), c.score) << c.q << " " << c.qd << " " << c.r;
    }
    FreshStage();
    State().leadInterp[4].q = -0.3f;
    State().leadInterp[4].qd = 30;
    State().leadInterp[4].r = 1.0f;
    // A stale score in a lead without a Q wave: ScoreQWaves must write 0 there, not just skip the
    // lead.
    State().qWaveScores[0] = 99;
    ScoreQWaves();
    EXPECT_EQ(State().qWaveScores[4], 30);
    EXPECT_EQ(State().qWaveScores[0], 0);
}

TEST(RestFinalStatements, PWaveClass)
{
    // Class 3 means there is no P duration or PR is 0, whatever the axis. Otherwise -30 to 119
    // degrees gives class 1, the stretches from -90 to -31 and from 120 to 270 give class 2, and
    // values beyond either end give 0. Both ends of each range are included.
    const struct {
        bool pDurations;
        uint16_t pr;
        int axis, cls;
    } cases[] = {
        {false, 160, 60, 3}, {true, 0, 60, 3},   {true, 160, 60, 1},   {true, 160, -30, 1}, {true, 160, 119, 1},
        {true, 160, -31, 2}, {true, 160, -90, 2}, {true, 160, 120, 2}, {true, 160, 270, 2}, {true, 160, -91, 0},
        {true, 160, 271, 0},
    };
    for (const auto& c : cases) {
        FreshStage();
        if (c.pDurations) {
            // A P duration in a single lead is enough to leave class 3.
            State().leadInterp[11].p1d = 80;
        }
        State().globalPart.pr = c.pr;
        // The field is unsigned, so -30 is stored as 65506. ClassifyPAxis has to read it back as a
        // signed 16-bit value, or the negative axes would fall outside the ranges.
        State().globalPart.pAxis = static_cast<uint16_t>(c.axis);
        EXPECT_EQ(ClassifyPAxis(), c.cls) << c.axis;
    }
}

TEST(RestFinalStatements, NotAnalysableFlagsOnly982)
{
    // Either condition is enough by itself: variant 0 sets the not-analysable flag with a normal
    // rate of 72, variant 1 leaves the flag clear but has a heart rate of 0.
    for (int variant = 0; variant < 2; ++variant) {
        FreshStage();
        ConditionFlags conditions{};
        GlobalPart global{};
        global.heartRate = variant == 0 ? 72 : 0;
        conditions.notAnalysable = variant == 0 ? 1 : 0;
        PatientPart patient{};
        patient.ageDays = 10950;
        patient.ageYears = 30;
        patient.male = 1;
        // The stage must clear the slots before it gives up early, or this old code would be
        // published beside 982.
        State().slots[kSlotSinusRate] = 8110;  // left from an earlier stage run
        AssembleFinalStatements(State().beatPart, conditions, patient, global);
        EXPECT_TRUE(OnlyFlag(kFlagCannotAnalyse)) << variant;
        EXPECT_EQ(State().slots[kSlotSinusRate], 0);
    }
}

TEST(RestFinalStatements, NoFindingPublishes982)
{
    FreshStage();
    // With no slot filled, the finishing step itself writes 982 to its slot and sets the matching
    // flag, so a result is never empty.
    FinishFinalStatements();
    EXPECT_TRUE(OnlyFlag(kFlagCannotAnalyse));
    EXPECT_EQ(State().slots[kSlotNotAnalysable], 982);
}

TEST(RestFinalStatements, SlotsBecomeFlags)
{
    FreshStage();
    RestState& s = State();
    s.slots[kSlotSinusRate] = 8110;
    s.slots[kSlotSinusArrhythmia] = 8108;
    s.slots[kSlotAnteroseptalInfarct] = 1223;
    s.slots[kSlotInferiorInfarct] = 16232;
    s.slots[kSlotRepolC] = 571;
    // Leads 0, 6, 10 and 11 as bits. The mask is combined with the found bit in the flag of 571.
    s.repol571LeadMask = 0x0C41;
    s.slots[kSlotAxisDeviation] = 22;
    s.slots[kSlotS1S2S3] = 23;
    s.slots[kSlotHypertrophyNote] = 4;   // a score, never published
    s.slots[kSlotAtrialFibrillation] = 8211;  // not a code of the slot: sets nothing
    FinishFinalStatements();
    EXPECT_EQ(Flag(8110), 0) << "sinus arrhythmia replaces sinus rhythm";
    EXPECT_EQ(Flag(8108), kFinalFlagFound);
    EXPECT_EQ(Flag(1223), kFinalFlagFound);
    EXPECT_EQ(Flag(16232), kFinalFlagFound);
    EXPECT_EQ(Flag(571), kFinalFlagFound | 0x0C41);
    EXPECT_EQ(Flag(22), kFinalFlagFound);
    EXPECT_EQ(Flag(23), kFinalFlagFound);
    EXPECT_EQ(s.finalFlags[kFlagCannotAnalyse], 0);
    int set = 0;
    for (int i = 0; i < kFinalFlagCount; ++i) {
        set += s.finalFlags[i] != 0;
    }
    // The six are 8108, 1223, 16232, 571, 22 and 23. Counting catches a flag set by mistake for
    // the score 4 or the foreign code 8211, which the single checks above would miss.
    EXPECT_EQ(set, 6);
}

TEST(RestFinalStatements, BiventricularNoteReplacesHypertrophyStatements)
{
    for (int note : {1, 2}) {
        FreshStage();
        RestState& s = State();
        s.slots[kSlotRightBundle] = 721;
        s.slots[kSlotRightHypertrophy] = 312;
        s.slots[kSlotLeftHypertrophy] = 322;
        s.slots[kSlotBiventricularNote] = note;
        FinishFinalStatements();
        EXPECT_EQ(Flag(721), 0);
        // Checks the whole hypertrophy range, not just 312 and 322, so turning one of them into
        // another hypertrophy code would fail too.
        for (int i = kFlagFirstHypertrophy; i <= kFlagLastHypertrophy; ++i) {
            EXPECT_EQ(s.finalFlags[i], 0) << i;
        }
        EXPECT_EQ(Flag(3120), note == 1 ? kFinalFlagFound : 0);
        EXPECT_EQ(Flag(3121), note == 2 ? kFinalFlagFound : 0);
    }
}

TEST(RestFinalStatements, DeltaFlagsKeptOnlyWithPreexcitation)
{
    for (int32_t preexcitation : {0, 641}) {
        FreshStage();
        State().slots[kSlotPreexcitation] = preexcitation;
        // Gives the run without preexcitation a finding as well, so the delta flag is cleared
        // because of the missing preexcitation code and not because the record has no findings.
        State().slots[kSlotSinusRate] = 8110;
        State().leadInterp[7].delta = 1;
        FinishFinalStatements();
        EXPECT_EQ(State().leadInterp[7].delta, preexcitation ? 1 : 0);
    }
}

TEST(RestFinalStatements, ConflictRules)
{
    struct Slot {
        int slot;
        int32_t value;
    };
    // The slots in "before" are filled, then only those in "after" are compared. A slot missing
    // from "after" is not checked, even if the rule changes it.
    struct Case {
        const char* name;
        std::vector<Slot> before;
        std::vector<Slot> after;
    };
    // Many rules depend on the exact code, not just on a filled slot. Right bundle code 722 clears
    // right axis 25 but 723 leaves it, and right hypertrophy clears 724 and 341 but keeps 723 and
    // 342. Some rules merge two findings: 311 with repolarisation code 54 becomes 313, and 322
    // with 51 becomes 325, with the repolarisation slot emptied in both. A new rule can affect
    // rows written for others.
    const Case cases[] = {
        {"LBBB clears left axis and fascicles",
         {{kSlotLeftBundle, 711}, {kSlotAxisDeviation, 21}, {kSlotLeftAnteriorFascicle, 731}, {kSlotLeftPosteriorFascicle, 732}},
         {{kSlotLeftBundle, 711}, {kSlotAxisDeviation, 0}, {kSlotLeftAnteriorFascicle, 0}, {kSlotLeftPosteriorFascicle, 0}}},
        {"LBBB keeps other axis", {{kSlotLeftBundle, 711}, {kSlotAxisDeviation, 22}}, {{kSlotAxisDeviation, 22}}},
        {"incomplete LBBB clears 21", {{kSlotLeftBundle, 712}, {kSlotAxisDeviation, 21}}, {{kSlotAxisDeviation, 0}}},
        {"RBBB clears right axis", {{kSlotRightBundle, 722}, {kSlotAxisDeviation, 25}}, {{kSlotAxisDeviation, 0}}},
        {"incomplete RBBB keeps right axis", {{kSlotRightBundle, 723}, {kSlotAxisDeviation, 25}}, {{kSlotAxisDeviation, 25}}},
        {"LAFB clears left axis", {{kSlotLeftAnteriorFascicle, 731}, {kSlotAxisDeviation, 22}}, {{kSlotAxisDeviation, 0}}},
        {"LPFB clears right axis", {{kSlotLeftPosteriorFascicle, 732}, {kSlotAxisDeviation, 24}}, {{kSlotAxisDeviation, 0}}},
        {"RVH with repolarisation code becomes 313",
         {{kSlotRightHypertrophy, 311}, {kSlotRepolA, 54}},
         {{kSlotRightHypertrophy, 313}, {kSlotRepolA, 0}}},
        {"LVH strain clears conduction delays",
         {{kSlotLeftHypertrophy, 325}, {kSlotLeftBundle, 712}, {kSlotConductionDelay, 742}, {kSlotNonspecificBlock, 741}},
         {{kSlotLeftBundle, 0}, {kSlotConductionDelay, 0}, {kSlotNonspecificBlock, 0}}},
        {"possible LVH with repolarisation code becomes 325",
         {{kSlotLeftHypertrophy, 322}, {kSlotRepolA, 51}, {kSlotRightAtrial, 342}},
         {{kSlotLeftHypertrophy, 325}, {kSlotRepolA, 0}, {kSlotRightAtrial, 0}}},
        {"RVH clears its mimics",
         {{kSlotRightHypertrophy, 312}, {kSlotNonspecificBlock, 741}, {kSlotRightBundle, 724}, {kSlotAxisDeviation, 24},
          {kSlotS1S2S3, 23}, {kSlotLowVoltage, 911}, {kSlotIndeterminateAxis, 26}, {kSlotRightAtrial, 341},
          {kSlotConductionDelay, 742}, {kSlotLeftPosteriorFascicle, 732}},
         {{kSlotNonspecificBlock, 0}, {kSlotRightBundle, 0}, {kSlotAxisDeviation, 0}, {kSlotS1S2S3, 0},
          {kSlotLowVoltage, 0}, {kSlotIndeterminateAxis, 0}, {kSlotRightAtrial, 0}, {kSlotConductionDelay, 0},
          {kSlotLeftPosteriorFascicle, 0}}},
        {"RVH keeps definite right atrial enlargement and RBBB",
         {{kSlotRightHypertrophy, 311}, {kSlotRightAtrial, 342}, {kSlotRightBundle, 723}},
         {{kSlotRightAtrial, 342}, {kSlotRightBundle, 723}}},
        {"S1S2S3 clears right axis", {{kSlotS1S2S3, 23}, {kSlotAxisDeviation, 25}}, {{kSlotAxisDeviation, 0}}},
        {"571 clears 572", {{kSlotRepolC, 571}, {kSlotRepolF, 572}}, {{kSlotRepolF, 0}}},
        {"ventricular ectopics win",
         {{kSlotVentricularEctopics, 8570}, {kSlotSupraventricularEctopics, 8470}, {kSlotEctopics, 8970},
          {kSlotSinusArrhythmia, 8102}},
         {{kSlotVentricularEctopics, 8570}, {kSlotSupraventricularEctopics, 0}, {kSlotEctopics, 0}, {kSlotSinusArrhythmia, 0}}},
        {"supraventricular ectopics clear sinus arrhythmia only",
         {{kSlotSupraventricularEctopics, 8474}, {kSlotSinusArrhythmia, 8108}},
         {{kSlotSupraventricularEctopics, 8474}, {kSlotSinusArrhythmia, 0}}},
        {"pulmonary pattern",
         {{kSlotPulmonaryPattern, 974}, {kSlotRightAtrial, 342}, {kSlotIndeterminateAxis, 26}, {kSlotS1S2S3, 23},
          {kSlotLowVoltage, 912}},
         {{kSlotRightAtrial, 0}, {kSlotIndeterminateAxis, 0}, {kSlotS1S2S3, 0}, {kSlotLowVoltage, 0}}},
    };
    for (const Case& c : cases) {
        FreshStage();
        // Opens the QRS duration gate for the table: 100 is below 120 x 1.0. Without it the row
        // that turns 311 into 313 could not pass.
        State().ageSex.durationScale = 1.0f;
        State().globalPart.qrsDuration = 100;
        for (const Slot& s : c.before) {
            State().slots[s.slot] = s.value;
        }
        // Called directly, so the slots are seen as the rules leave them and no flags are
        // involved.
        ResolveConflicts();
        for (const Slot& s : c.after) {
            EXPECT_EQ(State().slots[s.slot], s.value) << c.name << ", slot " << s.slot;
        }
    }

    // The QRS duration gate of rule 6 scales with k.
    FreshStage();
    State().ageSex.durationScale = 0.76f;
    State().globalPart.qrsDuration = 100;  // not below 120 x 0.76 = 91.2
    State().slots[kSlotRightHypertrophy] = 312;
    State().slots[kSlotRepolA] = 51;
    ResolveConflicts();
    EXPECT_EQ(State().slots[kSlotRightHypertrophy], 312);
    // The repolarisation code must stay when the hypertrophy code is not raised; emptying the slot
    // here would lose the finding.
    EXPECT_EQ(State().slots[kSlotRepolA], 51);
}
