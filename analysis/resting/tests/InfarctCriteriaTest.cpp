// Infarct and repolarisation criteria on constructed per-lead interpretation records (mV, ms):
// anterior certainty with a nonspecific block, the anterolateral combination, the posterior age
// limit, and the lead conditions of the repolarisation patterns.
#include <gtest/gtest.h>

#include <cstring>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

using namespace ecginterp;

namespace {

enum { I, II, III, AVR, AVL, AVF, V1, V2, V3, V4, V5, V6 };

// Every lead an upright qRs-free R wave with a normal T; patient 50 years, QRS 90 ms.
void Fresh(int ageYears = 50)
{
    ResetWorkingState();
    ResetInfarctCriteria();
    RestState& s = State();
    s.patient.ageYears = static_cast<uint8_t>(ageYears);
    s.patient.ageDays = static_cast<uint32_t>(ageYears * 365);
    s.globalPart.qrsDuration = 90;
    s.globalPart.heartRate = 70;
    for (int l = 0; l < kStandardLeads; ++l) {
        LeadInterp& li = s.leadInterp[l];
        li.r = 1.0f;
        li.rd = 40;
        li.s = -0.2f;
        li.sd = 30;
        li.t1 = 0.3f;
        li.tAmplitude = 0.3f;
        li.tMin = 0.0f;
        li.pol = 1;
    }
}

LeadInterp& Lead(int l) { return State().leadInterp[l]; }
int32_t SlotOf(int slot) { return State().slots[slot]; }

void DeepQ(int l, uint32_t qd)
{
    Lead(l).q = -0.3f;
    Lead(l).qd = qd;
    Lead(l).r = 0.5f;
}

}  // namespace

TEST(RestInfarctCriteria, AnteriorWithNonspecificBlockStaysCannotRuleOut)
{
    for (bool block : {false, true}) {
        Fresh();
        DeepQ(V3, 45);
        DeepQ(V4, 45);
        if (block) {
            State().slots[kSlotNonspecificBlock] = 741;
        }
        EvaluateAdultInfarcts();
        EXPECT_EQ(SlotOf(kSlotAnteriorInfarct), block ? 1113 : 1133) << block;
    }
    // A T inversion in V3 makes the indicator "cannot rule out, changes present".
    Fresh();
    DeepQ(V3, 45);
    Lead(V3).tAmplitude = -0.1f;
    State().slots[kSlotNonspecificBlock] = 741;
    EvaluateAdultInfarcts();
    EXPECT_EQ(SlotOf(kSlotAnteriorInfarct), 1114);
}

TEST(RestInfarctCriteria, AnteriorAndLateralCombineAndClearTheAxis)
{
    Fresh();
    DeepQ(V3, 45);
    DeepQ(V4, 45);
    for (int l : {I, V5, V6}) {
        Lead(l).q = -0.2f;
        Lead(l).qd = 35;
        Lead(l).r = 0.5f;
    }
    State().slots[kSlotAxisDeviation] = 21;
    EvaluateAdultInfarcts();
    EXPECT_EQ(SlotOf(kSlotAnterolateralInfarct), 1333);
    EXPECT_EQ(SlotOf(kSlotAnteriorInfarct), 0);
    EXPECT_EQ(SlotOf(kSlotLateralInfarct), 0);
    EXPECT_EQ(SlotOf(kSlotAxisDeviation), 0);

    // With ST elevation and upright T in V3 and V4 the age digit is 1 (possible acute).
    Fresh();
    DeepQ(V3, 45);
    DeepQ(V4, 45);
    for (int l : {V3, V4}) {
        Lead(l).stAtJ16 = 0.3f;
        Lead(l).stAtJ8 = 0.3f;
    }
    EvaluateAdultInfarcts();
    EXPECT_EQ(SlotOf(kSlotAnteriorInfarct), 1131);
}

TEST(RestInfarctCriteria, PosteriorNeedsThirtyYears)
{
    for (int age : {20, 29, 30}) {
        Fresh(age);
        Lead(V1).pol = 1;
        Lead(V2).pol = 1;
        Lead(V1).tAmplitude = 0.2f;
        Lead(V1).stAtJ = -0.15f;
        Lead(V1).stAtJ16 = -0.15f;
        Lead(V1).rd = 30;   // no normal-variant exception
        EvaluateAdultInfarcts();
        EXPECT_EQ(SlotOf(kSlotPosteriorInfarct), age > 29 ? 1712 : 0) << age;
    }
}

TEST(RestInfarctCriteria, PaediatricRules)
{
    Fresh(10);
    for (int l : {I, AVL, V5}) {
        Lead(l).q = -0.2f;
        Lead(l).qd = 30;
        Lead(l).r = 0.4f;
    }
    Lead(AVF).q = -0.2f;
    Lead(AVF).qd = 35;
    Lead(AVF).r = 0.5f;
    EvaluatePaediatricInfarcts();
    EXPECT_EQ(SlotOf(kSlotLateralInfarct), 1524);
    EXPECT_EQ(SlotOf(kSlotInferiorInfarct), 1624);
}

TEST(RestRepolarisationPatterns, DescendingStAndQScores)
{
    // Downsloping ST in V5 and V6; ignored when those leads carry Q scores of 30.
    for (int score : {0, 30}) {
        Fresh();
        for (int l : {V5, V6}) {
            Lead(l).stAtJ = -0.02f;
            Lead(l).stAtJ16 = -0.08f;
            Lead(l).stAtJ8 = -0.12f;
            State().qWaveScores[l] = score;
        }
        EvaluateRepolarisationPatterns();
        EXPECT_EQ(SlotOf(kSlotRepolA), score < 30 ? 51 : 0) << score;
    }
}

TEST(RestRepolarisationPatterns, TallTNeedsAllSevenLeads)
{
    for (int tallLeads : {6, 7}) {
        Fresh();
        const int leads[] = {I, II, V2, V3, V4, V5, V6};
        for (int k = 0; k < tallLeads; ++k) {
            Lead(leads[k]).t1 = 1.6f;
        }
        EvaluateRepolarisationPatterns();
        EXPECT_EQ(SlotOf(kSlotRepolF), tallLeads == 7 ? 572 : 0) << tallLeads;
    }
    // Deep T inversion: 52.
    Fresh();
    Lead(V4).t1 = -0.6f;
    EvaluateRepolarisationPatterns();
    EXPECT_EQ(SlotOf(kSlotRepolD), 52);
}
