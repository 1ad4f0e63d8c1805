// The final statement stage: resets the interpretation, runs the statement criteria in their fixed
// chain, resolves conflicts between statement families and turns the interpretation slots into the
// flags from which the statement pairs are published.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

// A slot holds one code of its statement family, or 0 for no finding. The reference points into
// the shared state, so assigning through it changes what all later criteria see.
int32_t& FinalSlotRef(int slot) { return State().slots[slot]; }
bool FinalSlotIs(int slot, int32_t code) { return State().slots[slot] == code; }
bool FinalSlotIn(int slot, std::initializer_list<int32_t> codes)
{
    const int32_t v = State().slots[slot];
    // The test for 0 keeps an empty slot from ever matching, whatever the list contains.
    return v != 0 && std::find(codes.begin(), codes.end(), v) != codes.end();
}
// Clears the slot only when it holds one of the listed codes; another finding of the same family
// stays.
void ClearIf(int slot, std::initializer_list<int32_t> codes)
{
    if (FinalSlotIn(slot, codes)) {
        FinalSlotRef(slot) = 0;
    }
}
float FinalK() { return State().ageSex.durationScale; }

// Derives the lower T value, the main QRS polarity and the peak-to-peak height per lead. It reads
// the wave amplitudes already in leadInterp, so these must be filled before ResetInterpretation
// runs.
void ComputeLeadWorkingValues()
{
    RestState& s = State();
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        LeadInterp& li = s.leadInterp[lead];
        li.tMin = std::min(li.t1, li.t2);
        const float rmax = std::max(li.r, li.r2);
        // Absolute values make the comparison independent of the sign in which Q and S are stored.
        // With R 800, Q -100 and S -900 this is 900, so the polarity is -1 and the height 1700.
        // Equal sizes also count as negative.
        const float neg = std::max({std::fabs(li.q), std::fabs(li.s), std::fabs(li.s2)});
        li.pol = rmax > neg ? 1 : -1;
        li.p2p = static_cast<int32_t>(neg + rmax);
    }
}

// A P wave whose first component is upright in I, II and aVF began with the leftward and
// downward activation that spreads from the sinus node at the top of the right atrium. Its later
// part can still turn the frontal area axis superior or rightward: the left atrium activated from
// below past an interatrial block (the +/- P wave of II, III and aVF), or the atrial
// repolarisation that a P end placed late in the PR segment takes in. A low atrial or junctional
// focus activates the atria from below and inverts the inferior leads' P wave from its start; an
// ectopic focus in the left atrium inverts lead I's.
bool PWaveBeginsFromSinusNode()
{
    const RestState& s = State();
    for (int lead : {0, 1, 5}) {  // I, II, aVF
        const LeadInterp& li = s.leadInterp[lead];
        // One of the three leads without a first component, or with one that is flat or inverted,
        // is enough to deny the sinus origin.
        if (li.p1d == 0 || !(li.p1 > 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 3 when there is no usable P wave, 1 for an axis accepted as sinus, 2 for an ectopic one
// and 0 for an axis outside -90 to 270. RunCriteriaChain itself only asks whether the result is 3.
int ClassifyPAxis()
{
    const RestState& s = State();
    int withP = 0;
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        if (s.leadInterp[lead].p1d != 0) {
            ++withP;
        }
    }
    // One lead with a P wave is enough to go on, but a PR interval of 0 counts as no P wave at
    // all.
    if (withP == 0 || s.globalPart.pr == 0) {
        return 3;
    }
    // Reads the low 16 bits as a signed number, so a stored 65506 means -30.
    const int axis = static_cast<int16_t>(s.globalPart.pAxis);
    // The limits are inclusive: 119 is accepted at once, while 120 and -31 depend on how the P
    // wave begins.
    if (axis >= -30 && axis <= 119) {
        return 1;
    }
    if ((axis >= -90 && axis <= -31) || (axis >= 120 && axis <= 270)) {
        // The frontal axis sums the whole P window; where the wave began as a sinus P wave, that
        // sum names no ectopic focus.
        return PWaveBeginsFromSinusNode() ? 1 : 2;
    }
    return 0;
}

// Returns the slots and scores to a blank state before each interpretation, because the criteria
// and ResolveConflicts take any nonzero slot for a finding. The age band is selected after its
// memory has been cleared; the other order would erase it.
void ResetInterpretation()
{
    RestState& s = State();
    s.ageSex = AgeSexLimits{};
    std::memset(s.ageBand, 0, sizeof s.ageBand);
    std::memset(s.qWaveScores, 0, sizeof s.qWaveScores);
    ResetInfarctCriteria();
    std::memset(s.slots, 0, sizeof s.slots);
    s.repol571LeadMask = 0;
    SelectAgeBandLimits(static_cast<int>(s.patient.ageDays));
    ComputeLeadWorkingValues();
}

// Runs the criteria in a fixed order in which later steps read the slots that earlier ones filled.
// An early return also skips ResolveConflicts, so the slots are then translated into flags just as
// they stand.
void RunCriteriaChain()
{
    RestState& s = State();
    // Without analysable data or a heart rate, 982 is the only finding, and FinishFinalStatements
    // publishes it without translating the other slots.
    if (s.conditions.notAnalysable == 1 || s.globalPart.heartRate == 0) {
        FinalSlotRef(kSlotNotAnalysable) = 982;
        return;
    }
    SetAgeSexLimits();
    ScoreQWaves();

    // Dextrocardia and preexcitation are judged only when there is a P wave. Either finding ends
    // the chain, so no axis, hypertrophy or infarct statement is derived from a QRS complex that
    // it distorts.
    if (ClassifyPAxis() != 3) {
        EvaluateDextrocardia();
        if (FinalSlotIn(kSlotDextrocardia, {971, 972})) {
            return;
        }
        EvaluatePreexcitation();
        if (FinalSlotIn(kSlotPreexcitation, {641, 642, 643}) || FinalSlotIs(kSlotIntermittentPreexcitation, 644)) {
            return;
        }
    }

    EvaluateAtrialFibrillationFlutter();
    // The AV block and sinus rhythm criteria depend on P waves, so fibrillation or flutter rules
    // them out.
    if (FinalSlotRef(kSlotAtrialFibrillation) == 0 && FinalSlotRef(kSlotAtrialFlutter) == 0) {
        EvaluateAvBlock();
        // Code 623 is left out on purpose of this test: with it the rate and rhythm are still
        // evaluated. The later test before EvaluateShortPr does include it, since a long PR cannot
        // also be short.
        const bool avBlock = FinalSlotIs(kSlotAvBlockThird, 611) || FinalSlotIs(kSlotAvBlockWenckebach, 621) ||
                             FinalSlotIs(kSlotAvBlockMobitz, 622);
        if (!avBlock) {
            EvaluateRateRhythm();
            EvaluateMarkedIrregularity();
            EvaluateEctopicBeats();
            EvaluateSinusArrhythmia();
            EvaluateUndeterminedRhythm();
        }
    }

    // A ventricular rhythm leaves no basis for single ectopic beats or for the form criteria, so
    // the ectopic slots are emptied and the chain ends here.
    if (FinalSlotRef(kSlotVentricularRhythm) != 0) {
        FinalSlotRef(kSlotSupraventricularEctopics) = 0;
        FinalSlotRef(kSlotVentricularEctopics) = 0;
        FinalSlotRef(kSlotEctopics) = 0;
        return;
    }

    EvaluateLowVoltage();
    EvaluateAxis();
    if (ClassifyPAxis() != 3) {
        EvaluateLeftAtrium();
        EvaluateRightAtrium();
        EvaluatePulmonaryPattern();
        const bool avBlock = FinalSlotIs(kSlotAvBlockThird, 611) || FinalSlotIs(kSlotAvBlockWenckebach, 621) ||
                             FinalSlotIs(kSlotAvBlockMobitz, 622) || FinalSlotIs(kSlotAvBlockFirst, 623);
        if (!avBlock) {
            EvaluateShortPr();
        }
    }

    // Conduction comes before hypertrophy and infarct, and all of them before repolarisation,
    // because the test further down reads the block and hypertrophy slots.
    EvaluateConductionBlocks();
    EvaluateRightHypertrophy();
    EvaluateLeftHypertrophy();
    EvaluateBiventricular();

    // The limit is in days, a little under 15 years: 5401 uses the adult criteria, 5400 still the
    // paediatric ones.
    if (s.patient.ageDays > 5400) {
        EvaluateAdultInfarcts();
    } else {
        EvaluatePaediatricInfarcts();
    }

    // These three findings change the ST segment and T wave themselves, so a separate
    // repolarisation statement would have no independent meaning. Code 712 in the left bundle slot
    // does not prevent it.
    if (!FinalSlotIs(kSlotNonspecificBlock, 741) && !FinalSlotIs(kSlotLeftBundle, 711) && !FinalSlotIs(kSlotLeftHypertrophy, 325)) {
        EvaluateRepolarisationPatterns();
    }

    ResolveConflicts();
}

// The rules run in sequence and each sees the slots as the previous ones left them. Moving one can
// change the outcome: rule 6 can raise the right hypertrophy code to 313, and rule 8 then acts on
// that slot.
void ResolveConflicts()
{
    RestState& s = State();
    const float qrsd = static_cast<float>(s.globalPart.qrsDuration);

    // 1. QT and QRS-T angle only without major conduction, hypertrophy or repolarisation findings.
    const bool majorFinding = FinalSlotIs(kSlotLeftBundle, 711) || FinalSlotIn(kSlotRightBundle, {721, 722}) ||
                              FinalSlotIs(kSlotRightHypertrophy, 313) || FinalSlotIs(kSlotLeftHypertrophy, 325) ||
                              FinalSlotIs(kSlotRepolA, 51) || FinalSlotIs(kSlotRepolD, 52) || FinalSlotIs(kSlotRepolE, 53) ||
                              FinalSlotIn(kSlotRepolB, {561, 562}) || FinalSlotIs(kSlotRepolC, 571) ||
                              FinalSlotIs(kSlotRepolF, 572);
    // Judged on the slots as the criteria left them, before the rules below change any code.
    if (!majorFinding) {
        EvaluateQtAndQrsTAngle();
    }
    // 2.
    if (FinalSlotIs(kSlotLeftBundle, 711)) {
        // Code 711 also removes both fascicular blocks, while 712 below removes only axis code 21.
        ClearIf(kSlotAxisDeviation, {21});
        FinalSlotRef(kSlotLeftAnteriorFascicle) = 0;
        FinalSlotRef(kSlotLeftPosteriorFascicle) = 0;
    } else if (FinalSlotIs(kSlotLeftBundle, 712)) {
        ClearIf(kSlotAxisDeviation, {21});
    }
    // 3. - 5.
    if (FinalSlotIn(kSlotRightBundle, {721, 722})) {
        ClearIf(kSlotAxisDeviation, {24, 25});
    }
    if (FinalSlotIs(kSlotLeftAnteriorFascicle, 731)) {
        // Left anterior fascicular block is itself recognised by its axis, so a separate axis code
        // would state the same finding twice. The next rule does this for the posterior fascicle.
        ClearIf(kSlotAxisDeviation, {21, 22});
    }
    if (FinalSlotIs(kSlotLeftPosteriorFascicle, 732)) {
        ClearIf(kSlotAxisDeviation, {24, 25});
    }
    // 6.
    if (FinalSlotIn(kSlotRightHypertrophy, {311, 312}) && FinalSlotIn(kSlotRepolA, {51, 54}) && qrsd < 120 * FinalK()) {
        // Joins the two findings into the single code 313 and empties the repolarisation slot, so
        // they are not published twice. With a duration scale of 1, a QRS of 119 ms qualifies and
        // one of 120 does not.
        FinalSlotRef(kSlotRepolA) = 0;
        FinalSlotRef(kSlotRightHypertrophy) = 313;
    }
    // 7.
    if (FinalSlotIs(kSlotLeftHypertrophy, 325)) {
        // Code 325 outranks the incomplete conduction findings, but 711 in the same slot is kept.
        ClearIf(kSlotLeftBundle, {712});
        FinalSlotRef(kSlotConductionDelay) = 0;
        FinalSlotRef(kSlotNonspecificBlock) = 0;
    } else if (FinalSlotIs(kSlotLeftHypertrophy, 322)) {
        FinalSlotRef(kSlotRightAtrial) = 0;
        // Code 322 together with repolarisation code 51 or 54 becomes 325, which then stands for
        // both.
        if (FinalSlotIn(kSlotRepolA, {51, 54})) {
            FinalSlotRef(kSlotLeftHypertrophy) = 325;
            FinalSlotRef(kSlotRepolA) = 0;
        }
    }
    // 8.
    if (FinalSlotRef(kSlotRightHypertrophy) != 0) {
        // Applies to every right hypertrophy code, including a 313 just set by rule 6. Only 724 is
        // removed from the right bundle slot, so 721 and 722 remain beside the hypertrophy.
        FinalSlotRef(kSlotNonspecificBlock) = 0;
        ClearIf(kSlotRightBundle, {724});
        ClearIf(kSlotAxisDeviation, {24, 25});
        FinalSlotRef(kSlotS1S2S3) = 0;
        FinalSlotRef(kSlotLowVoltage) = 0;
        FinalSlotRef(kSlotIndeterminateAxis) = 0;
        ClearIf(kSlotRightAtrial, {341});
        FinalSlotRef(kSlotConductionDelay) = 0;
        FinalSlotRef(kSlotLeftPosteriorFascicle) = 0;
    }
    // 9.
    if (FinalSlotIs(kSlotS1S2S3, 23)) {
        ClearIf(kSlotAxisDeviation, {24, 25});
    }
    // 10.
    if (FinalSlotIs(kSlotRepolC, 571)) {
        FinalSlotRef(kSlotRepolF) = 0;
    }
    // 11.
    if (FinalSlotRef(kSlotSupraventricularEctopics) != 0 || FinalSlotRef(kSlotVentricularEctopics) != 0 || FinalSlotRef(kSlotEctopics) != 0) {
        // Ectopic beats explain the irregular intervals, so sinus arrhythmia is dropped. Among the
        // ectopic findings the ventricular one wins and empties the other two slots.
        FinalSlotRef(kSlotSinusArrhythmia) = 0;
        if (FinalSlotRef(kSlotVentricularEctopics) != 0) {
            FinalSlotRef(kSlotSupraventricularEctopics) = 0;
            FinalSlotRef(kSlotEctopics) = 0;
        }
    }
    // 12.
    if (FinalSlotIs(kSlotPulmonaryPattern, 974)) {
        FinalSlotRef(kSlotRightAtrial) = 0;
        FinalSlotRef(kSlotIndeterminateAxis) = 0;
        FinalSlotRef(kSlotS1S2S3) = 0;
        FinalSlotRef(kSlotLowVoltage) = 0;
    }
}

// Sets a flag only where a slot holds exactly the code of a table entry. It must run after the
// conflicts are resolved, because a code cleared later would keep its flag.
void TranslateSlotsToFlags()
{
    RestState& s = State();
    for (int i = 0; i < kSlotFlagTableSize; ++i) {
        const SlotFlag& entry = kSlotFlagTable[i];
        if (s.slots[entry.slot] == entry.code) {
            s.finalFlags[entry.flag] = kFinalFlagFound;
        }
    }
    if (FinalSlotIn(kSlotSinusArrhythmia, {8102, 8108})) {
        // Has to follow the table loop, which may have set this flag.
        s.finalFlags[1] = 0;
    }
    if (FinalSlotIs(kSlotRepolC, 571)) {
        // Replaces the plain flag by one that also carries the low twelve bits of the lead mask,
        // so 0x1005 contributes 0x005. Readers should test this flag for nonzero and not for
        // equality with kFinalFlagFound.
        s.finalFlags[152] = static_cast<uint16_t>(kFinalFlagFound | (s.repol571LeadMask & 0x0FFF));
    }
    // Relies on the infarct slots having consecutive numbers from anterior to inferior; a slot
    // inserted between them would be included.
    for (int slot = kSlotAnteriorInfarct; slot <= kSlotInferiorInfarct; ++slot) {
        const int index = FinalIndexOfCode(s.slots[slot]);
        // Drops any index outside the infarct range, so such a code cannot set a flag of another
        // family.
        if (index >= 56 && index <= 125) {
            s.finalFlags[index] = kFinalFlagFound;
        }
    }
}

// Stores the four inputs in the shared state and then runs reset, criteria and publication in that
// order. All three work on the state and not on the arguments.
void AssembleFinalStatements(const BeatPart& beats, const ConditionFlags& conditions, const PatientPart& patient,
                             const GlobalPart& global)
{
    RestState& s = State();
    // A caller may pass the state's own parts, in which case the copy is skipped.
    if (&beats != &s.beatPart) std::memmove(&s.beatPart, &beats, sizeof beats);
    if (&conditions != &s.conditions) std::memmove(&s.conditions, &conditions, sizeof conditions);
    if (&patient != &s.patient) std::memmove(&s.patient, &patient, sizeof patient);
    if (&global != &s.globalPart) std::memmove(&s.globalPart, &global, sizeof global);

    ResetInterpretation();
    RunCriteriaChain();
    FinishFinalStatements();
}

void FinishFinalStatements()
{
    RestState& s = State();

    // The cannot-analyse flag is set alone; slots filled before the chain stopped are not
    // translated.
    if (FinalSlotIs(kSlotNotAnalysable, 982)) {
        s.finalFlags[kFlagCannotAnalyse] = kFinalFlagFound;
        return;
    }
    TranslateSlotsToFlags();

    // A combined hypertrophy statement replaces the single ones. Its flag is set after the
    // clearing, so the loop cannot erase it. Note value 1 selects the plain form, any other
    // nonzero value the one with repolarisation.
    if (s.slots[kSlotBiventricularNote] != 0) {
        s.finalFlags[kFlagRightBundlePlusRvh] = 0;
        for (int i = kFlagFirstHypertrophy; i <= kFlagLastHypertrophy; ++i) {
            s.finalFlags[i] = 0;
        }
        s.finalFlags[s.slots[kSlotBiventricularNote] == 1 ? kFlagBiventricular : kFlagBiventricularRepol] =
            kFinalFlagFound;
    }

    // Delta values are kept only when they support a preexcitation finding; otherwise they are
    // zeroed in each standard lead.
    if (FinalSlotRef(kSlotPreexcitation) == 0 && FinalSlotRef(kSlotIntermittentPreexcitation) == 0) {
        for (int lead = 0; lead < kStandardLeads; ++lead) {
            s.leadInterp[lead].delta = 0;
        }
    }

    // Looks only at flags up to kLastPublishedFinal. If none is left, for example because the
    // conflict rules emptied the last slot, the result becomes 982 and not an empty statement
    // list.
    bool any = false;
    for (int i = 0; i <= kLastPublishedFinal; ++i) {
        any = any || s.finalFlags[i] != 0;
    }
    if (!any) {
        FinalSlotRef(kSlotNotAnalysable) = 982;
        s.finalFlags[kFlagCannotAnalyse] = kFinalFlagFound;
    }
}

}  // namespace ecginterp
