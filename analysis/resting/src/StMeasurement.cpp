// ST and T measurement per lead on the median beats, and the ST-segment statements of the ST-T
// group: pericarditis, ST depression, injury, ST elevation and nonspecific ST elevation.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"
#include "StTCriteria.h"

namespace ecginterp {
namespace {

// These are positions in finalFlags, not statement codes; the trailing numbers give the codes.
// AnyInfarctStatement scans both ends inclusively, so a change in the order of the final
// statements has to be carried into both constants.
constexpr int kFirstInfarctFlag = 56;    // 1113
constexpr int kLastInfarctFlag = 125;    // 16342

// Median-beat level of a lead in µV relative to a baseline in sample units; positions outside the
// window read the nearest sample of the window.
int Level(const int16_t* x, int i, int baseline)
{
    i = std::clamp(i, 0, kMedianSamples - 1);
    // The baseline is subtracted in sample units before scaling, and the cast drops the fraction
    // toward zero. Callers must have ruled out a zero amplitudeScale.
    return static_cast<int>((x[i] - baseline) / State().settings.amplitudeScale);
}

// Analysis rate x mean RR / 1000: the RR interval the ST points are placed by.
int RrSpan()
{
    const RestState& s = State();
    // The product is formed in 64 bits so a long RR cannot overflow it. With rate 500 and meanRr
    // 800 the span is 400, which puts the ST points 25 (1/16) and 50 (1/8) samples after J.
    return static_cast<int>(static_cast<int64_t>(s.settings.rate) * s.meanRr / 1000);
}

bool ValidPosition(int p) { return p >= 0 && p < kMedianSamples; }

// Takes the first wave of the given kind in stored order and ignores later ones. A missing wave, a
// bad lead and an unusable scale all give 0, so callers cannot tell them from a true zero
// amplitude. The clamp on waveCount limits the search to ten entries.
int FirstWaveAmplitude(int lead, int kind)
{
    const RestState& s = State();
    if (lead < 0 || lead >= kMaxLeads || s.settings.amplitudeScale <= 0) {
        return 0;
    }
    const LEADQRSPAR& q = s.leadQrs[lead];
    const int count = std::clamp(q.waveCount, 0, 10);
    for (int i = 0; i < count; ++i) {
        if (q.waveType[i] == kind) {
            return static_cast<int>(q.wave[i].peak / s.settings.amplitudeScale);
        }
    }
    return 0;
}

// Extends the line through the J and J+1/8 RR levels to the T peak and asks how far the peak
// stands above it. With stAtJ 100, stAtJ8 150, r 400 and a peak 100 samples after J, q is 100 and
// the margin is 200, so the amplitude must exceed 400. It needs r of at least 8 to avoid dividing
// by zero, which MeasureStT ensures. The flag is only set here, never cleared.
void TallTTest(LEADTPAR& t, int amplitude, int position, int j, int r)
{
    // 64-bit: with a very small amplitude scale the product leaves the 32-bit range.
    const int64_t run = -(r >> 3);
    const int64_t q = (static_cast<int64_t>(position - j) * (t.stAtJ - t.stAtJ8)) / run;
    if (amplitude - q - t.stAtJ > ((3 * static_cast<int64_t>(t.stAtJ)) >> 1) + 50) {
        t.tallTFlag = 1;
    }
}

}  // namespace

// One shared instance for the whole program; RunStTGroup resets it at the start of a run, so its
// values describe the latest run.
StTGroupResults& StTResults()
{
    static StTGroupResults results;
    return results;
}

int FirstRAmplitude(int lead) { return FirstWaveAmplitude(lead, kWaveR); }
int FirstSAmplitude(int lead) { return FirstWaveAmplitude(lead, kWaveS); }

// Searches only from kFirstStStatement onward, so a code that belongs to an earlier part of the
// morphology table gives -1. The helpers below therefore cannot change statements outside this
// group.
int StElement(int32_t code)
{
    for (int j = kFirstStStatement; j < kMorphologyStatementCount; ++j) {
        if (MorphologyNumericCode(j) == code) {
            return j;
        }
    }
    return -1;
}

// A statement is present when its slot holds its own code; StWithdraw marks absence with 0.
bool StPresent(int32_t code)
{
    const int j = StElement(code);
    return j >= 0 && State().morphologyCodes[j] == code;
}

// An unknown code is ignored silently. The lead mask is not touched, so rules that report leads
// must fill it through StMask.
void StAssert(int32_t code)
{
    const int j = StElement(code);
    if (j >= 0) {
        State().morphologyCodes[j] = code;
    }
}

// Clears the code but leaves the lead mask, which keeps its bits until RunStTGroup clears the
// group's masks.
void StWithdraw(int32_t code)
{
    const int j = StElement(code);
    if (j >= 0) {
        State().morphologyCodes[j] = 0;
    }
}

// Returns a reference into the state for direct writing. For an unknown code it hands out a dummy
// that is zeroed on each such call, so a write there has no effect on the state.
uint32_t& StMask(int32_t code)
{
    static uint32_t nowhere = 0;
    const int j = StElement(code);
    if (j < 0) {
        nowhere = 0;
        return nowhere;
    }
    return State().morphologyLeadMasks[j];
}

// Reads finalFlags, whereas StPresent reads morphologyCodes. StAssert writes only the latter, so a
// statement just asserted in this group does not show up here through that call.
bool FinalPresent(int32_t code)
{
    const int i = FinalIndexOfCode(code);
    return i >= 0 && State().finalFlags[i] != 0;
}

bool AnyInfarctStatement()
{
    for (int i = kFirstInfarctFlag; i <= kLastInfarctFlag; ++i) {
        if (State().finalFlags[i] != 0) {
            return true;
        }
    }
    return false;
}

bool FibrillationMarker()
{
    // The marker's index doubles as its stored value, so the slot is compared with its own index.
    return State().morphologyCodes[kMarkerAtrialFibrillation] == kMarkerAtrialFibrillation;
}

// Covers all standard leads, whatever leadCount is, because the rules read these sums for the full
// set. With r 800 and a negative sw of -300, rPlusS is the net 500 and rMinusS the peak-to-peak
// 1100.
void MeasureQrsNet()
{
    RestState& s = State();
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        const int r = FirstRAmplitude(lead);
        const int sw = FirstSAmplitude(lead);
        s.leadQrs[lead].rPlusS = r + sw;
        s.leadQrs[lead].rMinusS = r - sw;
    }
}

void MeasureStT(int lead)
{
    RestState& s = State();
    if (lead < 0 || lead >= kMaxLeads) {
        return;
    }
    LEADQRSPAR& q = s.leadQrs[lead];
    LEADTPAR& t = s.leadT[lead];
    if (lead < kStandardLeads) {
        const int r = FirstRAmplitude(lead);
        const int sw = FirstSAmplitude(lead);
        q.rPlusS = r + sw;
        q.rMinusS = r - sw;
        // The J-point limit is higher for chest leads whose net QRS is negative. It is set before
        // the early returns below, so the limit is available even when the ST points cannot be
        // measured.
        t.elevationLimit = (lead >= kLeadV1 && q.rPlusS < 0) ? 400 : 300;
    }
    // The limit grows by a twentieth of a positive net QRS: rPlusS 1000 gives 75, while zero or a
    // negative net stays at 25.
    t.tLowLimit = q.rPlusS >= 1 ? 25 + q.rPlusS / 20 : 25;

    // The measurement needs the QRS onset and end, ten milliseconds of samples before the onset
    // and an RR interval; without them (a stopped analysis) the lead keeps its zero values.
    const int onset = s.fiducials[2];
    const int j = s.fiducials[3];
    const int c10 = s.dc.D10;
    const int r = RrSpan();
    // Requiring r >> 4 to be positive means an RR span of at least 16 samples, which keeps the
    // divisors of the slope and of TallTTest from being zero. The onset - c10 test keeps the
    // baseline loop inside the window; the ST points need no such test because Level clamps them.
    if (s.settings.amplitudeScale <= 0 || c10 <= 0 || (r >> 4) <= 0 || !ValidPosition(onset) ||
        !ValidPosition(j) || onset - c10 < 0 || j <= onset) {
        return;
    }
    const int16_t* x = s.medianLowPass[lead];

    // The baseline is the integer mean of the D10 samples just before QRS onset, with the onset
    // itself left out. It stays in sample units, as Level expects.
    int sum = 0;
    for (int i = onset - c10; i < onset; ++i) {
        sum += x[i];
    }
    const int b = sum / c10;
    t.stAtJ = Level(x, j, b);
    t.stAtJ16 = Level(x, j + (r >> 4), b);
    t.stAtJ8 = Level(x, j + (r >> 3), b);
    // Only J and J+1/16 RR enter the minimum. Rules that also care about the later point must test
    // stAtJ8 themselves.
    t.stMinimum = std::min(t.stAtJ, t.stAtJ16);
    // The slope is sixteen times the µV per sample; multiplying first keeps small slopes from
    // truncating to 0. A rise of 50 µV over 25 samples gives 32. Rule1161 scales its QRS slope the
    // same way, so the two factors must stay equal.
    t.stSlope = ((t.stAtJ16 - t.stAtJ) * 16) / (r >> 4);

    // Without valid T limits the ST values above still stand, but tAmplitude and the tall T flag
    // are left untouched.
    if (!ValidPosition(t.tOnset) || !ValidPosition(t.tEnd)) {
        return;
    }
    // T is measured from the higher of its two end levels: a peak of 300 with ends at 40 and 10
    // gives 260.
    const int level = std::max(Level(x, t.tEnd, b), Level(x, t.tOnset, b));
    const int e1 = t.phase[0].amplitude;
    const int p1 = t.phase[0].amplitudePosition;
    const int e2 = t.phase[1].amplitude;
    const int p2 = t.phase[1].amplitudePosition;
    // With two phases, a negative second one supplies tAmplitude and the first is tested for
    // tallness; otherwise the roles swap. Any other phase count leaves tAmplitude as it was.
    if (t.phaseCount == 1) {
        t.tAmplitude = e1 - level;
        if (e1 > 0) {
            TallTTest(t, e1, p1, j, r);
        }
    } else if (t.phaseCount == 2) {
        if (e2 < 0) {
            t.tAmplitude = e2 - level;
            TallTTest(t, e1, p1, j, r);
        } else {
            t.tAmplitude = e1 - level;
            TallTTest(t, e2, p2, j, r);
        }
    }
}

// --- ST-segment statements ---------------------------------------------------------------------

namespace {

const LEADTPAR& StT(int lead) { return State().leadT[lead]; }
int StE1(int lead) { return State().leadT[lead].phase[0].amplitude; }
int E2(int lead) { return State().leadT[lead].phase[1].amplitude; }
int RPlusS(int lead) { return State().leadQrs[lead].rPlusS; }
int RMinusS(int lead) { return State().leadQrs[lead].rMinusS; }
// Relies on the lead numbering placing the limb leads up to aVF ahead of the chest leads.
bool Limb(int lead) { return lead <= kLeadAVF; }
int QrsDuration() { return State().global.QrsDuration; }

bool StAnyFinal(std::initializer_list<int32_t> codes)
{
    for (int32_t c : codes) {
        if (FinalPresent(c)) {
            return true;
        }
    }
    return false;
}

// The range runs over table positions between the two codes, both included, not over numeric code
// values. If either code is unknown the loop does not run and the result is false.
bool AnyFinalInRange(int32_t first, int32_t last)
{
    const int a = FinalIndexOfCode(first);
    const int b = FinalIndexOfCode(last);
    for (int i = a; a >= 0 && i <= b; ++i) {
        if (State().finalFlags[i] != 0) {
            return true;
        }
    }
    return false;
}

// Collects the leads of `leads` that satisfy `test`; asserts `code` with them when at least
// `needed` qualify. Returns 1 when asserted.
template <typename Test>
int CollectAndAssert(int32_t code, std::initializer_list<int> leads, int needed, Test test)
{
    uint32_t mask = 0;
    int count = 0;
    for (int lead : leads) {
        if (test(lead)) {
            mask |= Bit(lead);
            ++count;
        }
    }
    // Below the required count nothing is written, not even the mask. Above it, the leads are
    // added to bits already in the mask rather than replacing them.
    if (count >= needed) {
        StAssert(code);
        StMask(code) |= mask;
        return 1;
    }
    return 0;
}

// Needs ST elevation in at least five of eight leads and, in at least four of five leads, a
// positive first T phase under four times the J level. With stAtJ 100, that T phase must be
// between 1 and 399.
int Rule1141()
{
    if (AnyInfarctStatement() || QrsDuration() >= 120) {
        return 0;
    }
    uint32_t mask = 0;
    int elevated = 0;
    for (int lead : {kLeadI, kLeadII, kLeadAVF}) {
        if (StT(lead).stMinimum > 74) {
            ++elevated;
            mask |= Bit(lead);
        }
    }
    for (int lead = kLeadV2; lead <= kLeadV6; ++lead) {
        if (StT(lead).stMinimum > 89) {
            ++elevated;
            mask |= Bit(lead);
        }
    }
    int upright = 0;
    for (int lead : {kLeadI, kLeadII, kLeadV4, kLeadV5, kLeadV6}) {
        if (StE1(lead) > 0 && StE1(lead) < 4 * StT(lead).stAtJ) {
            ++upright;
        }
    }
    // A single lead other than aVR and V1 vetoes the statement if its ST minimum is -100 or lower
    // or its first T phase is not positive.
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        if (lead == kLeadAVR || lead == kLeadV1) {
            continue;
        }
        if (StT(lead).stMinimum <= -100 || StE1(lead) <= 0) {
            return 0;
        }
    }
    if (elevated < 5 || upright < 4) {
        return 0;
    }
    StAssert(1141);
    StMask(1141) |= mask;
    return 1;
}

// Upgrades 1141 to 1142 when five of the same eight leads also pass the higher limits, 90 instead
// of 75 and 110 instead of 90. It must run after Rule1141, whose statement it requires and
// replaces.
int Rule1142()
{
    if (!StPresent(1141)) {
        return 0;
    }
    uint32_t mask = 0;
    int count = 0;
    for (int lead : {kLeadI, kLeadII, kLeadAVF}) {
        if (StT(lead).stMinimum > 89) {
            ++count;
            mask |= Bit(lead);
        }
    }
    for (int lead = kLeadV2; lead <= kLeadV6; ++lead) {
        if (StT(lead).stMinimum > 109) {
            ++count;
            mask |= Bit(lead);
        }
    }
    if (count < 5) {
        return 0;
    }
    StWithdraw(1141);
    StAssert(1142);
    StMask(1142) |= mask;
    return 1;
}

constexpr std::initializer_list<int> kListA = {kLeadI, kLeadII, kLeadAVL, kLeadAVF, kLeadV1, kLeadV2,
                                               kLeadV3, kLeadV4, kLeadV5, kLeadV6};
// Same as kListA without V1 and V2; used for patients under 16 and when a final statement
// restricts the depression rules.
constexpr std::initializer_list<int> kListB = {kLeadI, kLeadII, kLeadAVL, kLeadAVF, kLeadV3, kLeadV4,
                                               kLeadV5, kLeadV6};

int DepressionGroup(int pericarditis)
{
    if (StAnyFinal({741, 711, 712, 325}) || pericarditis != 0) {
        return 0;
    }
    const bool young = State().settings.ageYears < 16;
    // When one of these final statements is set, only 1104 to 1106 are tried, and on the shorter
    // lead list.
    const bool blockOrHypertrophy = StAnyFinal({721, 722, 723, 313});
    if (!blockOrHypertrophy) {
        const auto& ageList = young ? kListB : kListA;
        // 1101 wants a falling segment: a later point must be below both J and -50. 1102 is
        // satisfied by a mild but steady depression, with all three points below -25.
        CollectAndAssert(1101, ageList, 2, [](int l) {
            const LEADTPAR& t = StT(l);
            return (t.stAtJ16 < t.stAtJ && t.stAtJ16 < -50) || (t.stAtJ8 < t.stAtJ && t.stAtJ8 < -50);
        });
        CollectAndAssert(1102, ageList, 2, [](int l) {
            const LEADTPAR& t = StT(l);
            return t.stAtJ < -25 && t.stAtJ16 < -25 && t.stAtJ8 < -25;
        });
        CollectAndAssert(1103, kListA, 2, [](int l) {
            const LEADTPAR& t = StT(l);
            return (t.stAtJ16 < -50 && t.stAtJ8 < 0) ||
                   (t.stAtJ8 < t.stAtJ && t.stAtJ8 < t.stAtJ16 && t.stAtJ8 < -50);
        });
        // 1107 and 1108 both start from J below -100 and differ in recovery. 1107 needs the level
        // back to 0 or above at J+1/8 RR; 1108 needs it still negative but at least halved, so
        // -300 at J with -100 later passes and -150 with -100 does not.
        CollectAndAssert(1107, kListA, 2, [](int l) { return StT(l).stAtJ < -100 && StT(l).stAtJ8 >= 0; });
        CollectAndAssert(1108, kListA, 2, [](int l) {
            const LEADTPAR& t = StT(l);
            return t.stAtJ < -100 && t.stAtJ8 < 0 && t.stAtJ <= 2 * t.stAtJ8;
        });
    }
    const auto& markedList = blockOrHypertrophy ? kListB : kListA;
    CollectAndAssert(1104, markedList, 2, [](int l) {
        const LEADTPAR& t = StT(l);
        return t.stAtJ < -100 && t.stAtJ16 < -100 && t.stAtJ8 < -100;
    });
    // 1105 takes over the leads of 1104 and, being the higher code, displaces it in the loop
    // below.
    if (StPresent(1104) && FibrillationMarker()) {
        StAssert(1105);
        StMask(1105) = StMask(1104);
    }
    CollectAndAssert(1106, markedList, 2, [](int l) {
        const LEADTPAR& t = StT(l);
        return t.stAtJ < -200 && t.stAtJ16 < -200 && t.stAtJ8 < -200;
    });

    // Only the highest of 1101..1108 stays.
    bool kept = false;
    // Walking downward makes the first code found the winner, so the numbering is the priority:
    // with 1102, 1104 and 1105 present, only 1105 survives. A new code in this range takes its
    // rank from its number.
    for (int32_t code = 1108; code >= 1101; --code) {
        if (!StPresent(code)) {
            continue;
        }
        if (kept) {
            StWithdraw(code);
        }
        kept = true;
    }
    return kept ? 1 : 0;
}

// Per-lead injury flags; may assert 1133 (see the reciprocal step).
void InjuryFlags(bool flags[kStandardLeads])
{
    // aVR and V1 are never eligible, and each infarct range removes its own leads. Any such range
    // also sets excluded, which blocks the 1133 step at the end.
    bool eligible[kStandardLeads];
    std::fill(eligible, eligible + kStandardLeads, true);
    eligible[kLeadAVR] = eligible[kLeadV1] = false;
    bool excluded = false;
    if (AnyFinalInRange(1113, 1134)) {
        eligible[kLeadV2] = eligible[kLeadV3] = eligible[kLeadV4] = false;
        excluded = true;
    }
    if (AnyFinalInRange(1413, 1434)) {
        eligible[kLeadV2] = false;
        excluded = true;
    }
    if (AnyFinalInRange(1513, 1534)) {
        eligible[kLeadI] = eligible[kLeadAVL] = eligible[kLeadV5] = eligible[kLeadV6] = false;
        excluded = true;
    }
    if (AnyFinalInRange(1613, 16342)) {
        eligible[kLeadII] = eligible[kLeadIII] = eligible[kLeadAVF] = false;
        excluded = true;
    }
    // One lead at or above its limit is enough to make this false, with aVR and V1 counted too.
    // The net QRS is signed, so a deeply negative lead passes.
    bool allLow = true;
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        allLow = allLow && RPlusS(lead) < (Limb(lead) ? 1000 : 2000);
    }

    bool elevated[kStandardLeads] = {};
    bool candidate[kStandardLeads] = {};
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        const LEADTPAR& t = StT(lead);
        if (!eligible[lead] || t.stAtJ <= t.elevationLimit) {
            continue;
        }
        elevated[lead] = true;
        const int d = State().leadQrs[lead].qrsDurationMs;
        const int64_t rp = RPlusS(lead);
        const int64_t rm = RMinusS(lead);
        // From 120 ms on, the required net share of the peak-to-peak QRS rises with duration: over
        // 15 %, over a quarter, then over half. A net of 300 out of 1000 passes at 125 and 140 ms
        // but not at 160 ms. The products use 64-bit operands.
        if (d < 120) {
            candidate[lead] = t.stAtJ16 < (Limb(lead) ? 100 : 200);
        } else if (d < 130) {
            candidate[lead] = 100 * rp > 15 * rm;
        } else if (d < 150) {
            candidate[lead] = 4 * rp > rm;
        } else {
            candidate[lead] = 2 * rp > rm;
        }
    }

    std::fill(flags, flags + kStandardLeads, false);
    // With low voltage throughout, smaller elevations count. A limb lead with 150 at J and 80 at
    // J+1/16 RR is flagged if rMinusS is 600, since 150 exceeds 100; with rMinusS 900 it is
    // flagged only if the first T phase is below 300.
    if (allLow) {
        for (int lead : {kLeadI, kLeadII, kLeadIII, kLeadAVL, kLeadAVF, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6}) {
            const bool limb = Limb(lead);
            const int a = limb ? 201 : 301;
            const int b = limb ? 100 : 200;
            const int c = limb ? 750 : 1000;
            const LEADTPAR& t = StT(lead);
            if (t.stAtJ >= a || t.stAtJ16 >= a) {
                flags[lead] = true;
            } else if (RMinusS(lead) < c) {
                flags[lead] = flags[lead] || t.stAtJ > b || t.stAtJ16 > b;
            } else {
                flags[lead] = flags[lead] || 2 * t.stAtJ > StE1(lead) || 2 * t.stAtJ16 > StE1(lead);
            }
        }
    }
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        if (!elevated[lead]) {
            continue;
        }
        const LEADTPAR& t = StT(lead);
        const int e1 = StE1(lead);
        const int e2 = E2(lead);
        // An elevated lead is flagged outright unless T reaches at least twice both ST levels.
        // With such a T it still counts if the second phase is below -150 and deeper than an
        // eighth of the first, or, with a shallower second phase, if J clears its limit by more
        // than 200 (limb) or 300 (chest).
        const bool uprightTall = e1 >= 0 && 2 * t.stAtJ <= e1 && 2 * t.stAtJ16 <= e1;
        if (!uprightTall) {
            flags[lead] = true;
        } else if ((e2 < -150 && e1 < -8 * e2) ||
                   (e2 >= -150 && t.stAtJ - t.elevationLimit > (Limb(lead) ? 200 : 300))) {
            flags[lead] = true;
        }
    }
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        if (!candidate[lead]) {
            continue;
        }
        const LEADTPAR& t = StT(lead);
        const int level = Limb(lead) ? 100 : 50;
        const int e1 = StE1(lead);
        const int e2 = E2(lead);
        if (t.stAtJ > level && t.stAtJ16 > level && e2 < -150 && t.stAtJ > t.elevationLimit &&
            (e1 < -8 * e2 || e1 < 0)) {
            flags[lead] = true;
        }
    }

    // Reciprocal depression.
    int reciprocal = 0;
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        if (lead == kLeadAVR || lead == kLeadV1 || !(elevated[lead] || allLow)) {
            continue;
        }
        if (StT(lead).stAtJ < -50 && StT(lead).stAtJ16 < -50) {
            ++reciprocal;
        }
    }
    // One reciprocal lead clears every flag and skips the 1133 step, so InjuryGroup then asserts
    // nothing.
    if (reciprocal != 0) {
        std::fill(flags, flags + kStandardLeads, false);
        return;
    }
    const bool anyFlag = std::any_of(flags, flags + kStandardLeads, [](bool f) { return f; });
    // With final 321 alone the flags are kept and 1133 is asserted as well; if 325 is also set the
    // flags are dropped instead.
    if (anyFlag && !excluded && FinalPresent(321)) {
        if (!FinalPresent(325)) {
            StAssert(1133);
        } else {
            std::fill(flags, flags + kStandardLeads, false);
        }
    }
}

int InjuryGroup(int pericarditis)
{
    if (StAnyFinal({711, 712, 721, 722, 723, 741}) || pericarditis != 0) {
        return 0;
    }
    bool flags[kStandardLeads];
    InjuryFlags(flags);
    // A flag alone is not enough: J must also exceed the lead's limit. Leads flagged only by the
    // low-voltage pass can thus lead to 1133 without producing an injury statement.
    auto injured = [&flags](std::initializer_list<int> leads) {
        for (int lead : leads) {
            if (StT(lead).stAtJ > StT(lead).elevationLimit && flags[lead]) {
                return true;
            }
        }
        return false;
    };
    int made = 0;
    if (injured({kLeadV2, kLeadV3, kLeadV4})) {
        StAssert(1111);
        ++made;
    }
    if (injured({kLeadI, kLeadAVL, kLeadV5, kLeadV6})) {
        StAssert(1119);
        ++made;
    }
    if (injured({kLeadII, kLeadAVF})) {
        StAssert(11111);
        ++made;
    }
    return made;
}

int Rule1133()
{
    const RestState& s = State();
    if (StAnyFinal({711, 721, 722}) || AnyInfarctStatement()) {
        return 0;
    }
    const bool male = s.settings.male != 0;
    // The chest limit is 250 for males under 40, 200 for older males and 150 otherwise. Elevation
    // is required in both a chest and a limb lead, each with a positive net QRS.
    const int chestLimit = male ? (s.settings.ageYears < 40 ? 250 : 200) : 150;
    bool chest = false;
    for (int lead = kLeadV2; lead <= kLeadV6; ++lead) {
        chest = chest || (StT(lead).stAtJ >= chestLimit && RPlusS(lead) > 0);
    }
    bool limb = false;
    for (int lead : {kLeadI, kLeadII, kLeadIII, kLeadAVF, kLeadAVL}) {
        limb = limb || (StT(lead).stAtJ > 99 && RPlusS(lead) > 0);
    }
    if (!chest || !limb) {
        return 0;
    }

    // Elevation alone does not assert 1133; one supporting finding is needed. The tests run in
    // turn until one holds: inverted T phases, then a negative T in aVL with an axis or ST
    // condition, then two leads with a negative ST minimum, then the pair count.
    bool fire = false;
    for (int lead : {kLeadI, kLeadII, kLeadAVF, kLeadV3, kLeadV4, kLeadV5, kLeadV6}) {
        fire = fire || StE1(lead) < 0 || E2(lead) < -50;
    }
    if (!fire && (StE1(kLeadAVL) < -100 || E2(kLeadAVL) < -100)) {
        const bool inferior = StT(kLeadII).stMinimum > 100 || StT(kLeadIII).stMinimum > 100 ||
                              StT(kLeadAVF).stMinimum > 100;
        const bool lateral = StT(kLeadV5).stMinimum < 50 || StT(kLeadV6).stMinimum < 50;
        fire = s.global.QrsAxis < 50 || (inferior && lateral);
    }
    auto counted = [](int lead) { return lead != kLeadAVR && lead != kLeadV1; };
    if (!fire) {
        int negative = 0;
        for (int lead = 0; lead < kStandardLeads; ++lead) {
            negative += counted(lead) && StT(lead).stMinimum < 0 ? 1 : 0;
        }
        fire = negative >= 2;
    }
    if (!fire) {
        // This is reached with at most one counted lead below zero, so it fires when that lead is
        // under -50 and two others are below 20. For example, -60 with 10 and 15 elsewhere counts
        // two pairs.
        int count = 0;
        for (int lead = 0; lead < kStandardLeads && !fire; ++lead) {
            if (!counted(lead) || StT(lead).stMinimum >= -50) {
                continue;
            }
            for (int other = 0; other < kStandardLeads && !fire; ++other) {
                if (other != lead && counted(other) && StT(other).stMinimum < 20) {
                    fire = ++count >= 2;
                }
            }
        }
    }
    if (!fire) {
        return 0;
    }
    StAssert(1133);
    return 1;
}

int ElevationStep()
{
    int result = 0;
    if (QrsDuration() < 141) {
        result += Rule1133();
    }
    // Tests for the statement rather than the result of Rule1133, so a 1133 left by InjuryFlags is
    // also turned into 1131, even when the QRS is too wide for the rule. The return value is 2
    // when the rule fired here and 1 when only the replacement happened.
    if (StPresent(1133)) {
        StWithdraw(1133);
        StAssert(1131);
        ++result;
    }
    return result;
}

int Rule1161()
{
    const RestState& s = State();
    if (StAnyFinal({641, 642, 643, 644, 711, 712, 721, 722, 723}) || AnyInfarctStatement() ||
        QrsDuration() >= 120) {
        return 0;
    }
    const int onset = s.fiducials[2];
    const int j = s.fiducials[3];
    // The positions are checked again because the test below indexes the samples directly and
    // divides by j - onset.
    if (!ValidPosition(onset) || !ValidPosition(j) || j <= onset) {
        return 0;
    }
    return CollectAndAssert(1161, {kLeadI, kLeadII, kLeadIII, kLeadAVF, kLeadV3, kLeadV4, kLeadV5, kLeadV6}, 2,
                            [&](int lead) {
                                const LEADTPAR& t = StT(lead);
                                const int16_t* x = s.medianLowPass[lead];
                                // Mean slope from QRS onset to J, in the same units as stSlope:
                                // 100 sample units over 50 samples at scale 1 gives 32. The ST
                                // segment may not rise faster than this.
                                const int u = static_cast<int>(((x[j] - x[onset]) * 16 / (j - onset)) /
                                                               s.settings.amplitudeScale);
                                return t.stMinimum >= 60 && t.stAtJ8 >= 60 && t.tallTFlag == 0 && t.stSlope <= u;
                            });
}

}  // namespace

// Measures the leads, then runs the rule groups in a fixed order, since each result gates later
// ones. Pericarditis suppresses depression, injury and elevation; injury also suppresses
// elevation; and depression blocks 1161. Only the group's lead masks are cleared here, not its
// codes. The return value is 1 even when the scale stops the run early.
int RunStTGroup()
{
    RestState& s = State();
    StTGroupResults& g = StTResults();
    g = StTGroupResults{};
    for (int j = kFirstStStatement; j < kMorphologyStatementCount; ++j) {
        s.morphologyLeadMasks[j] = 0;
    }
    if (s.settings.amplitudeScale <= 0) {
        return 1;
    }
    MeasureQrsNet();
    const int leads = std::clamp(s.settings.leadCount, 0, kMaxLeads);
    for (int lead = 0; lead < leads; ++lead) {
        MeasureStT(lead);
    }

    g.pericarditis = Rule1141();
    // The sum is 2 when 1142 has replaced 1141; the groups below only ask whether it is nonzero.
    g.pericarditis += Rule1142();
    g.depression = DepressionGroup(g.pericarditis);
    g.injury = InjuryGroup(g.pericarditis);
    g.tWave = RunTWaveGroup();
    if (g.injury == 0 && g.pericarditis == 0) {
        g.elevation = ElevationStep();
        // Only depression is checked here, so 1161 may still be added after ElevationStep has
        // asserted 1131.
        if (g.depression == 0) {
            g.nonspecificElevation = Rule1161();
        }
    }
    RunNonspecificGroup();
    return 1;
}

// The ST-T group of a mode-1 run of the morphology criteria.
void EvaluateStTGroup()
{
    RunStTGroup();
}

}  // namespace ecginterp
