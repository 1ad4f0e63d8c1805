// Morphology criteria: the criteria block (presence array with its markers), the QRS wave
// accessors, the initial-slur test, and the conduction, pre-excitation and right ventricular
// hypertrophy criteria evaluated on the measured median beats.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Delineation.h"
#include "RestState.h"
#include "RhythmStatements.h"
#include "Stages.h"
#include "StTCriteria.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

// The values index the per-lead arrays of the state directly, so their order must match the order
// in which the leads are stored there.
enum MorphologyLead { kMorphologyI, kMorphologyII, kMorphologyIII, kMorphologyAVR, kMorphologyAVL, kMorphologyAVF, kMorphologyV1, kMorphologyV2, kMorphologyV3, kMorphologyV4, kMorphologyV5, kMorphologyV6 };
// These values are the selector argument of the wave accessors; kR2 and kS2 mean the second R or S
// wave in the lead, not a different wave type.
enum Selector { kR = 0, kR2 = 1, kS = 2, kS2 = 3, kQ = 4 };

// Finds a wave by counting waves of the wanted type in stored order. With Q, R, S, R in a lead, kR
// gives index 1 and kR2 index 3. A null result means the lead is out of range or has no such wave.
// The pointer refers into the shared state, so it shows later changes there.
const QrsWave* SelectWave(int selector, int lead)
{
    if (lead < 0 || lead >= kMaxLeads) {
        return nullptr;
    }
    const LEADQRSPAR& q = State().leadQrs[lead];
    // The count is limited to the ten entries the loop may read, and a negative count acts as no
    // waves.
    const int count = std::clamp(q.waveCount, 0, 10);
    // A Q wave counts only as the first deflection, so the search below is not used for it.
    if (selector == kQ) {
        return (count > 0 && q.waveType[0] == kWaveQ) ? &q.wave[0] : nullptr;
    }
    const int kind = (selector == kR || selector == kR2) ? kWaveR : kWaveS;
    const int wanted = (selector == kR2 || selector == kS2) ? 2 : 1;
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        if (q.waveType[i] == kind && ++seen == wanted) {
            return &q.wave[i];
        }
    }
    return nullptr;
}

// The shorthands from here on return 0 for an absent wave. The criteria rely on this: S(l) == 0
// stands for "no S wave", and a test such as Q(l) > -20 also passes when there is no Q. Q and S
// amplitudes are compared as negative numbers.
int Amp(int selector, int lead) { return QrsWaveAmplitude(selector, lead); }
int Dur(int selector, int lead) { return QrsWaveDuration(selector, lead); }
int R(int lead) { return Amp(kR, lead); }
int R2(int lead) { return Amp(kR2, lead); }
int S(int lead) { return Amp(kS, lead); }
int S2(int lead) { return Amp(kS2, lead); }
int Q(int lead) { return Amp(kQ, lead); }
int MorphologyRd(int lead) { return Dur(kR, lead); }
int R2d(int lead) { return Dur(kR2, lead); }
int MorphologySd(int lead) { return Dur(kS, lead); }
int S2d(int lead) { return Dur(kS2, lead); }
int MorphologyQd(int lead) { return Dur(kQ, lead); }
int LeadQrsMs(int lead) { return State().leadQrs[lead].qrsDurationMs; }
const GLOBALPAR& G() { return State().global; }
const LEADSTPAR& St(int lead) { return State().leadSt[lead]; }

// |a / b| with the substitute value when b is 0 (integer division toward zero).
int AbsRatio(int a, int b, int substitute) { return b == 0 ? substitute : std::abs(a / b); }

int MorphologyAgeYears() { return State().settings.ageYears > 0 ? State().settings.ageYears : 30; }

}  // namespace

// Divides the stored peak by the amplitude scale and drops the fraction toward zero, so a peak of
// -305 at scale 2 gives -152. A missing wave or a scale that is not positive gives 0, which also
// avoids the division by zero.
int QrsWaveAmplitude(int selector, int lead)
{
    const QrsWave* w = SelectWave(selector, lead);
    const double scale = State().settings.amplitudeScale;
    if (w == nullptr || scale <= 0) {
        return 0;
    }
    return static_cast<int>(std::trunc(w->peak / scale));
}

int QrsWaveDuration(int selector, int lead)
{
    const QrsWave* w = SelectWave(selector, lead);
    return w ? w->durationMs : 0;
}

// A code is present when its slot holds the code itself; an empty slot holds 0. A code without a
// slot reads as absent.
bool MorphologyPresent(int32_t code)
{
    const int j = MorphologyIndexOfCode(code);
    return j >= 0 && State().morphologyCodes[j] == code;
}

// Repeating the call changes nothing, since the slot simply receives its own code again. A code
// without a slot is ignored.
void AssertMorphology(int32_t code)
{
    const int j = MorphologyIndexOfCode(code);
    if (j >= 0) {
        State().morphologyCodes[j] = code;
    }
}

void WithdrawMorphology(int32_t code)
{
    const int j = MorphologyIndexOfCode(code);
    if (j >= 0) {
        State().morphologyCodes[j] = 0;
    }
}

// Must run before the first assertion of a pass, because it wipes every code and lead mask. It
// also writes the corrected age back into the settings, where the age limits of the later criteria
// read it.
void ResetCriteria()
{
    RestState& s = State();
    std::memset(s.morphologyCodes, 0, sizeof s.morphologyCodes);
    std::memset(s.morphologyLeadMasks, 0, sizeof s.morphologyLeadMasks);
    // A marker slot holds its own index when set; the incomplete right bundle criterion compares
    // against that same value.
    if (s.rhythmAfIndicator == 1) {
        s.morphologyCodes[kMarkerAtrialFibrillation] = kMarkerAtrialFibrillation;
    }
    if (s.rhythmFlutterIndicator == 1) {
        s.morphologyCodes[kMarkerAtrialFlutter] = kMarkerAtrialFlutter;
    }
    int days = s.settings.ageDays;
    // An age of zero, a negative age or one of 200 years and more is replaced by 10950 days, which
    // is 30 years of 365 days. 72999 days still passes, as it divides to 199.
    if (days <= 0 || days / 365 >= 200) {
        days = 10950;
    }
    s.settings.ageDays = days;
    s.settings.ageYears = days / 365;
}

// Compares the area under the first upstroke with the triangle under a straight line from QRS
// onset to the first peak. A slurred start stays low and leaves area missing from the triangle.
// The result is 1 for a slur, and 0 for no slur or when the gates or sample limits rule the test
// out.
int InitialSlurTest(int lead)
{
    const RestState& s = State();
    if (lead < 0 || lead >= kMaxLeads) {
        return 0;
    }
    const LEADQRSPAR& q = s.leadQrs[lead];
    // A delta wave delays the peak of the R wave whose upstroke it slurs. The lead's R-peak time
    // runs to its last R wave; where an R' follows an S, that peak belongs to the late activation
    // the R' shows (a terminal conduction delay), and the upstroke the test examines ends at the
    // first R, so the gate reads the first R's peak time.
    int rPeakTimeMs = q.rPeakTimeMs;
    int firstR = -1, rWaves = 0;
    for (int k = 0; k < q.waveCount && k < 10; ++k) {
        if (q.waveType[k] == kWaveR) {
            firstR = firstR < 0 ? k : firstR;
            ++rWaves;
        }
    }
    // Only a lead with more than one R wave needs the recalculated time. A first R peak 40 samples
    // after onset at rate 500 gives 80 ms, which passes the 60 ms gate below.
    if (rWaves > 1 && s.settings.rate > 0) {
        rPeakTimeMs = (q.wave[firstR].peakPosition - q.qrsOnset) * 1000 / s.settings.rate;
    }
    if (s.global.PrInterval > 130 || s.global.HeartRate > 120 || rPeakTimeMs < 60 || q.waveCount < 1) {
        return 0;
    }
    const int o = q.qrsOnset;
    const int p = q.wave[0].peakPosition;
    // Both positions index the median beat, so they are checked before any sample is read.
    if (o < 0 || o >= kMedianSamples || p < 0 || p >= kMedianSamples) {
        return 0;
    }
    const int16_t* x = s.medianRaw[lead];  // the median beat the T wave is measured on
    int64_t area = 0;
    if (o <= p) {
        for (int i = o; i <= p; ++i) {
            area += std::abs(x[i] - x[o]);
        }
    }
    // With x[o] = 0, x[p] = 100 and ten samples between them, the triangle is 500. A straight rise
    // sums to 550, so d is -50 and there is no slur; a sagging rise that sums to 300 gives d =
    // 200, which reaches x[p] and counts as one. The product is formed in 64 bits.
    const int64_t d = ((static_cast<int64_t>(std::abs(x[p] - x[o])) * (p - o)) >> 1) - area;
    if (x[p] < 1) {
        return d <= x[p] ? 1 : 0;
    }
    return d >= x[p] ? 1 : 0;
}

// 512: left bundle branch block.
void EvaluateLeftBundleBlock()
{
    const int lateral[] = {kMorphologyI, kMorphologyV5, kMorphologyV6};
    bool broadR = false;
    int durationSum = 0;
    for (int l : lateral) {
        // An R qualifies only without a real Q before it, and an R' only without a real S; one of
        // the three leads is enough.
        broadR = broadR || (MorphologyRd(l) > 100 && Q(l) > -20) || (R2d(l) > 100 && S(l) > -20);
        durationSum += MorphologyRd(l) + R2d(l);
    }
    const bool v1Deep = (MorphologyQd(kMorphologyV1) >= 90 && Q(kMorphologyV1) < -1000) || (MorphologySd(kMorphologyV1) >= 90 && S(kMorphologyV1) < -1000);
    auto slowDominantR = [](int l) {
        // Integer amplitude per ms: 1500 over 110 ms gives 13, a slow rise. The substitute 19 lets
        // a lead without an R pass this half of the test, and it also prevents a division by zero.
        const int slope = (R(l) == 0 || MorphologyRd(l) == 0) ? 19 : R(l) / MorphologyRd(l);
        // The R must be at least five times the S: 1500 against -300 gives 5 and passes, against
        // -400 gives 3 and fails. Without an S the ratio is taken as 5.
        return slope < 20 && AbsRatio(R(l), S(l), 5) >= 5;
    };
    const bool slowR = slowDominantR(kMorphologyI) && (slowDominantR(kMorphologyV5) || slowDominantR(kMorphologyV6));
    const int rate = State().settings.rate;
    int wide = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        const LEADQRSPAR& q = State().leadQrs[l];
        // The limit is converted to samples: at rate 500 it is 60, so a lead counts from 61
        // samples on.
        wide += (q.qrsEnd - q.qrsOnset) > rate * 120 / 1000 ? 1 : 0;
    }
    // All conditions must hold together; the duration sum needs about 90 ms of R and R' on average
    // in each of the three lateral leads.
    if (broadR && v1Deep && durationSum >= 271 && slowR && wide >= 2 && R(kMorphologyV2) + R2(kMorphologyV2) < 300) {
        AssertMorphology(512);
    }
}

// 514: incomplete left bundle branch block.
void EvaluateIncompleteLeftBundleBlock()
{
    const bool lateral = (R2d(kMorphologyV5) >= 71 && R2(kMorphologyV5) >= -19) || (MorphologySd(kMorphologyV6) >= 71 && S(kMorphologyV6) >= -19) ||
                         (MorphologyRd(kMorphologyV5) >= 71 && Q(kMorphologyV5) >= -19) || (MorphologyRd(kMorphologyV6) >= 71 && Q(kMorphologyV6) >= -19);
    auto inRange = [](int l) { return LeadQrsMs(l) >= 101 && LeadQrsMs(l) <= 129; };
    const bool duration = (inRange(kMorphologyV5) || inRange(kMorphologyV6)) && (inRange(kMorphologyV1) || inRange(kMorphologyV2));
    const bool slopes = St(0).slopeLevelHalf < 100 && St(0).slopeLevelFiveEighths < 100;
    if (!lateral || !duration || !slopes) {
        return;
    }
    if (MorphologySd(kMorphologyI) >= 36 && S(kMorphologyI) < -150 && AbsRatio(R(kMorphologyI), S(kMorphologyI), 5) < 5) {
        return;
    }
    if (S2d(kMorphologyI) < 36 || S2(kMorphologyI) >= -150 || AbsRatio(R(kMorphologyI), S2(kMorphologyI), 5) >= 5) {
        AssertMorphology(514);
    }
}

// The QRS shape shared by codes 515 and 516. The callers then separate the two by axis, so a
// change here moves both.
bool RightBundleCore()
{
    const bool lateral = LeadQrsMs(kMorphologyV5) > 100 || LeadQrsMs(kMorphologyV6) > 100;
    const bool right = LeadQrsMs(kMorphologyV1) > 100 || LeadQrsMs(kMorphologyV2) > 100;
    const bool broadS = (MorphologySd(kMorphologyI) > 35 && S(kMorphologyI) < -150) || (S2d(kMorphologyI) > 35 && S2(kMorphologyI) < -150);
    const bool sRatio = S(kMorphologyI) != 0 && std::abs((S(kMorphologyI) / 2 + R(kMorphologyI)) / S(kMorphologyI)) < 5;
    const bool rV1 = MorphologyRd(kMorphologyV1) > 45 || R2d(kMorphologyV1) > 45 || MorphologyRd(kMorphologyV2) > 45 || R2d(kMorphologyV2) > 45;
    return lateral && right && broadS && sRatio && rV1;
}

// 515: right bundle branch block.
void EvaluateRightBundleBlock()
{
    if (!RightBundleCore()) {
        return;
    }
    const LEADSTPAR& st = St(0);
    const int axis = G().QrsAxis;
    // Codes 41 and 621 must already be decided when this runs, since both change the outcome.
    const bool indeterminate = MorphologyPresent(41);
    const bool rvh = MorphologyPresent(621);
    if (st.slopeLevelHalf >= 40 && st.slopeLevelFiveEighths >= 40) {
        return;
    }
    if (State().leadT[kMorphologyV1].tMinimum >= -100) {
        return;
    }
    // Keeps 515 out of the left axis range that 516 covers, unless the axis is indeterminate, in
    // which case 516 cannot apply.
    if (!(axis < -120 || axis > -60 || indeterminate)) {
        return;
    }
    // Fails only for an axis of 100 to 135 with tall R waves in both II and III and no hypertrophy
    // code.
    const bool any = (axis < 100 || axis > 135 || indeterminate) || (R(kMorphologyII) < 800 && R2(kMorphologyII) < 800) ||
                     (R(kMorphologyIII) < 1000 && R2(kMorphologyIII) < 1000) || rvh;
    if (!any) {
        return;
    }
    int wide = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        wide += LeadQrsMs(l) > 110 ? 1 : 0;
    }
    // When right ventricular hypertrophy is present, the widening must show in at least two leads;
    // otherwise the global duration is enough.
    if (G().QrsDuration > 114 && (wide >= 2 || !rvh)) {
        AssertMorphology(515);
    }
}

// 516: right bundle branch block with left anterior fascicular block.
void EvaluateRightBundleWithLafb()
{
    if (!RightBundleCore()) {
        return;
    }
    const LEADSTPAR& st = St(0);
    const int axis = G().QrsAxis;
    if (st.slopeLevelHalf < 40 && st.slopeLevelFiveEighths < 40 && State().leadT[kMorphologyV1].tMinimum < -100 &&
        axis >= -119 && axis <= -61 && !MorphologyPresent(41)) {
        AssertMorphology(516);
    }
}

// 518: intraventricular conduction defect of right bundle branch block type.
void EvaluateRightBundleTypeDelay()
{
    // This is the fallback for a delay that none of the specific block codes explains, so those
    // must be evaluated first.
    for (int32_t code : {511, 512, 513, 514, 515, 516}) {
        if (MorphologyPresent(code)) {
            return;
        }
    }
    int wide = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        wide += LeadQrsMs(l) > 110 ? 1 : 0;
    }
    const bool a = wide >= 2 && G().QrsDuration > 120 && !MorphologyPresent(621);
    // Either a lone R without an S, or an R', has to last longer than 45 ms.
    auto bLead = [](int l) { return (MorphologyRd(l) > 45 && MorphologySd(l) == 0) || R2d(l) > 45; };
    const bool b = bLead(kMorphologyV1) || bLead(kMorphologyV2);
    auto sTest = [](int l) { return MorphologySd(l) > 35 && (S(l) < -150 || AbsRatio(R(l), S(l), 5) < 4); };
    auto s2Test = [](int l) { return S2d(l) > 35 && (S2(l) < -150 || AbsRatio(R2(l), S2(l), 5) < 4); };
    const bool onlyQ = S(kMorphologyI) == 0 && S2(kMorphologyI) == 0 && R(kMorphologyI) == 0 && Q(kMorphologyI) != 0;
    const bool c = onlyQ || (sTest(kMorphologyI) && (sTest(kMorphologyV5) || sTest(kMorphologyV6))) || (s2Test(kMorphologyI) && (s2Test(kMorphologyV5) || s2Test(kMorphologyV6)));
    // An R or R' in V1 longer than 120 ms is sufficient without the other three conditions.
    if ((a && b && c) || MorphologyRd(kMorphologyV1) > 120 || R2d(kMorphologyV1) > 120) {
        AssertMorphology(518);
    }
}

// 5110: incomplete right bundle branch block, from V1 and then V2.
void EvaluateIncompleteRightBundleBlock()
{
    if (MorphologyPresent(515) || MorphologyPresent(518)) {
        return;
    }
    const bool fibrillation = State().morphologyCodes[kMarkerAtrialFibrillation] == kMarkerAtrialFibrillation;
    for (int l : {kMorphologyV1, kMorphologyV2}) {
        const int r2 = R2(l);
        // The R' must stand more than 50 above the ST level, so that a raised ST segment is not
        // taken for a terminal R'. It must also exceed the first R.
        bool ok = r2 > 100 && r2 - St(l).stAtJK > 50 && S2(l) > -200 && r2 > R(l);
        if (ok && fibrillation) {
            // In fibrillation the R' has to exceed three times one of the P window extremes. With
            // R' 160 and extremes 40 and -60 it passes, because 160 is above 120.
            ok = r2 > 3 * std::abs(St(l).pMaximum) || r2 > 3 * std::abs(St(l).pMinimum);
        }
        if (ok) {
            AssertMorphology(5110);
        }
    }
}

// 521 (type A), 522 (type B), 523: pre-excitation.
void EvaluateMorphologyPreexcitation()
{
    const RestState& s = State();
    int slurred = 0, wide = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        slurred += InitialSlurTest(l) == 1 ? 1 : 0;
        wide += (LeadQrsMs(l) >= 120 && s.leadQrs[l].qrsOnset - s.leadP[l].pOnset < 121) ? 1 : 0;
    }
    const int pAxis = G().PAxis;
    auto lateral = [&](int l) {
        return s.leadQrs[l].qrsOnset - s.leadP[l].pOnset <= 120 && s.leadQrs[l].rPeakTimeMs >= 120;
    };
    // Four slurred leads already imply a PR interval of at most 130 ms and a heart rate of at most
    // 120, because InitialSlurTest returns 0 beyond those limits.
    if (G().PrInterval != 0 && pAxis >= -29 && pAxis <= 119 && St(kMorphologyAVF).pMinimum + St(kMorphologyAVF).pMaximum >= -49 &&
        wide >= 6 && slurred >= 4 && lateral(kMorphologyV5) && lateral(kMorphologyV6)) {
        // The sign of the QRS area in V1 picks the type: positive gives 521, negative 522, and
        // zero 523.
        const float area = s.leadQrs[kMorphologyV1].qrsArea;
        AssertMorphology(area > 0 ? 521 : area < 0 ? 522 : 523);
    }
}

// Adds points for independent signs and asserts 621 from 6 points. For example, a dominant S in
// lead I (2), a tall R in V1 with a low T (2) and no Q or S in V1 (3) make 7. Codes 521, 522 and
// 41 must be settled first.
int RightHypertrophyScore()
{
    if (MorphologyPresent(521) || MorphologyPresent(522)) {
        return 0;
    }
    const RestState& s = State();
    const int age = MorphologyAgeYears();
    const int axis = G().QrsAxis;
    const bool indeterminate = MorphologyPresent(41);
    int score = 0;
    if ((std::abs(S(kMorphologyI)) > 400 || std::abs(S2(kMorphologyI)) > 400) && R(kMorphologyI) > 100 &&
        (std::abs(S(kMorphologyI)) > R(kMorphologyI) || std::abs(S2(kMorphologyI)) > R2(kMorphologyI))) {
        score += 2;
    }
    // Both limits change at age 30: younger patients need less R amplitude, and a higher T wave is
    // still accepted.
    const int rLimit = age > 29 ? 900 : 800;
    const int tLimit = age < 30 ? 700 : 500;
    if ((R(kMorphologyV1) > rLimit || R2(kMorphologyV1) > rLimit) && s.leadT[kMorphologyV1].tMaximum < tLimit) {
        score += 2;
    }
    if (R2(kMorphologyV1) > 100 && R(kMorphologyV1) > R2(kMorphologyV1)) {
        score += 1;
    }
    if (S(kMorphologyV1) == 0 && S2(kMorphologyV1) == 0 && Q(kMorphologyV1) == 0 && (R(kMorphologyV1) >= 401 || R2(kMorphologyV1) >= 401) && s.leadT[kMorphologyV1].tMaximum <= 500) {
        score += 3;
    }
    const int stj = St(kMorphologyV1).stAtJ;
    // Two V1 shapes are recognised: a Q followed by a tall R, or a tiny R, then an S, then a tall
    // R'. In both, the tall wave must rise at least 41 above the J point level, and together they
    // score only once.
    const bool qR = std::abs(Q(kMorphologyV1)) >= 101 && MorphologyQd(kMorphologyV1) >= 26 && R(kMorphologyV1) >= 301 && R(kMorphologyV1) - stj >= 41 && S(kMorphologyV1) == 0;
    const bool rsr = std::abs(S(kMorphologyV1)) >= 101 && MorphologySd(kMorphologyV1) >= 26 && R2(kMorphologyV1) >= 301 && R2(kMorphologyV1) - stj >= 41 && R(kMorphologyV1) < 75;
    if (qR || rsr) {
        score += 3;
    }
    if (St(kMorphologyAVF).pMaximum > 300) {
        score += 1;
    }
    const int pattern = s.leadT[kMorphologyAVF].shapeCode;
    // A J point below zero scores by itself; a negative T scores only if its shape code is not 2,
    // 3 or 4.
    if (St(kMorphologyAVF).stAtJ < 0 || (s.leadT[kMorphologyAVF].tMinimum < -100 && pattern != 2 && pattern != 3 && pattern != 4)) {
        score += 1;
    }
    if (St(kMorphologyV2).stAtJK < 0 && St(kMorphologyV2).stSlopeAngle < -10 && s.leadT[kMorphologyV2].tMinimum < -200) {
        score += 1;
    }
    if (!indeterminate && axis >= 90 && axis <= 269) {
        score += 1;
    }
    if (std::abs(S(kMorphologyI)) > 200 && std::abs(S(kMorphologyII)) > 200 && std::abs(S(kMorphologyIII)) >= 201 && !indeterminate && axis >= 1) {
        score += 1;
    }
    if (score >= 6) {
        AssertMorphology(621);
    }
    return score;
}

// Runs one complete pass, in an order that matters because later criteria read codes set by
// earlier ones. Calling it again starts afresh, since the codes are reset.
void RunMorphologyCriteria(int mode)
{
    RestState& s = State();
    // The per-lead ST levels, P extremes, R-peak times and slope levels the criteria read.
    MeasureStAndP();
    ResetCriteria();
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        MeasureStT(lead);
    }
    // The noise check is skipped above a heart rate of 130; below that, one noisy lead is enough.
    if (s.global.HeartRate <= 130) {
        for (int lead = 0; lead < kStandardLeads; ++lead) {
            if (static_cast<double>(s.noiseLevel[lead]) > A(40)) {
                AssertMorphology(134);
                break;
            }
        }
    }
    // The axis counts as indeterminate until one limb lead disproves it. R 400, Q -50 and S -300
    // sum to 50 and leave the code; R 600 with S -200 sums to 400 and withdraws it. The
    // axis-dependent criteria below read the result.
    AssertMorphology(41);
    for (int lead : {kMorphologyI, kMorphologyII, kMorphologyIII}) {
        if (std::abs(R(lead) + Q(lead) + S(lead)) > 150) {
            WithdrawMorphology(41);
            break;
        }
    }
    EvaluateLeftBundleBlock();
    EvaluateRightBundleWithLafb();
    EvaluateMorphologyPreexcitation();
    // Called for its side effect: code 621 feeds the tests for 515 and 518 below. It follows the
    // pre-excitation step because codes 521 and 522 suppress the score.
    RightHypertrophyScore();
    EvaluateIncompleteLeftBundleBlock();
    EvaluateRightBundleBlock();
    EvaluateRightBundleWithLafb();
    // Has to follow the bundle branch criteria that exclude it and precede the incomplete right
    // bundle test, which 518 in turn excludes.
    EvaluateRightBundleTypeDelay();
    EvaluateIncompleteRightBundleBlock();
    if (mode == 1) {
        EvaluateStTGroup();
    }
    bool preexcitation = false;
    for (int32_t code : {521, 522, 523, 524, 525, 526}) {
        preexcitation = preexcitation || MorphologyPresent(code);
    }
    // Pre-excitation removes rhythm statement 161. Entries are set to 0 in place and the count
    // stays the same, so the list can contain zeros afterwards.
    if (preexcitation) {
        for (int i = 0; i < s.rhythmStatementCount; ++i) {
            if (s.rhythmStatements[i] == 161) {
                s.rhythmStatements[i] = 0;
            }
        }
    }
}

}  // namespace ecginterp
