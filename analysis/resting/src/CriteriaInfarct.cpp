// Infarct and repolarisation criteria of the final statement stage: myocardial infarction by site
// (anterior, septal, lateral, their combinations, inferior, inferoposterior, posterior), certainty
// and age for adults, two simpler rules for children, and the repolarisation patterns.
// Amplitudes in mV and durations in ms, as the per-lead interpretation records hold them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

// Classifies infarcts by site, certainty and age from the lead measurements in State(), then looks
// for repolarisation patterns, and records each finding as a statement code in a slot. The slots
// are also the means of communication: Found() searches them, so an earlier rule can block, refine
// or clear a later statement. In the adult path the anterior rule leaves its indicators for the
// lateral rule, matching anterior results are merged, and the inferior result then steers the two
// posterior rules. ResetInfarctCriteria has to run before a new record is evaluated, because the
// indicators and the lead mask outlive a call.
enum { kInfarctI, kInfarctII, kInfarctIII, kInfarctAVR, kInfarctAVL, kInfarctAVF, kInfarctV1, kInfarctV2, kInfarctV3, kInfarctV4, kInfarctV5, kInfarctV6 };

// Indicators of the anterior rule that the lateral rule reads, (a) .. (h).
struct InfarctIndicators {
    // Index 0 is (a) and index 7 is (h). The anterior rule needs one nonzero entry among the
    // eight, while the lateral rule reads just indices 0 to 4.
    int32_t anterior[8];
};
// The function-local static gives both rules the same instance, which keeps its contents from one
// evaluation to the next until it is reset.
InfarctIndicators& Indicators()
{
    static InfarctIndicators indicators;
    return indicators;
}

const LeadInterp& InfarctL(int lead) { return State().leadInterp[lead]; }
int32_t& SlotValue(int slot) { return State().slots[slot]; }
int QrsD() { return State().globalPart.qrsDuration; }

// Scans the slots by value, so the position of a code does not matter. A code that an earlier step
// has overwritten or zeroed is no longer found, which makes the order of the rules significant.
bool Found(int32_t code)
{
    for (int32_t v : State().slots) {
        if (v == code) {
            return true;
        }
    }
    return false;
}

// The exact comparison works only because an absent Q is held as exactly zero; a tiny nonzero
// value counts as a Q.
bool NoQ(int lead) { return InfarctL(lead).q == 0.0f; }
float InfarctAbsQ(int lead) { return std::fabs(InfarctL(lead).q); }
float AbsR(int lead) { return std::fabs(InfarctL(lead).r); }
float AbsR2(int lead) { return std::fabs(InfarctL(lead).r2); }
float InfarctRmax(int lead) { return std::max(InfarctL(lead).r, InfarctL(lead).r2); }
float InfarctSmax(int lead) { return std::max(std::fabs(InfarctL(lead).s), std::fabs(InfarctL(lead).s2)); }
int InfarctQd(int lead) { return static_cast<int>(InfarctL(lead).qd); }
int InfarctRd(int lead) { return static_cast<int>(InfarctL(lead).rd); }
int InfarctSd(int lead) { return static_cast<int>(InfarctL(lead).sd); }
// Adds Q, R and S but leaves out r2d and s2d, so a QRS with secondary waves can last longer than
// this sum.
int QrsSum(int lead) { return InfarctQd(lead) + InfarctRd(lead) + InfarctSd(lead); }
float InfarctT(int lead) { return InfarctL(lead).tAmplitude; }
float St1(int lead) { return InfarctL(lead).stAtJ; }
float St2(int lead) { return InfarctL(lead).stAtJ16; }
float St3(int lead) { return InfarctL(lead).stAtJ8; }
// In the anterior rule this withholds indicators (f), (g) and (h), which rest on low or falling R
// waves.
bool Hypertrophy() { return Found(323) || Found(325) || SlotValue(kSlotBiventricularNote) != 0; }

struct AgeLead {
    int lead;
    float limit;
};

// Age digit over a set of leads: 1 acute, 2 recent, 3 old, 4 undetermined.
int AgeDigit(std::initializer_list<AgeLead> leads)
{
    bool acute = true, recent = true, old = true;
    for (const AgeLead& g : leads) {
        const int l = g.lead;
        acute = acute && St2(l) > g.limit && St3(l) > g.limit && InfarctT(l) >= 0;
        recent = recent && St2(l) > 0.05f && St3(l) > 0.05f && InfarctT(l) < 0;
        old = old && St2(l) < 0.03f && St3(l) < 0.03f && InfarctT(l) >= 0;
    }
    return acute ? 1 : (recent ? 2 : (old ? 3 : 4));
}

// Width of a chest lead: its Q duration, or its S duration when it has no Q and a short R.
int Width(int lead, int rBound) { return (NoQ(lead) && InfarctRd(lead) < rBound) ? InfarctSd(lead) : InfarctQd(lead); }

// Works in three steps: an indicator gives 1113 or 1114, possible evidence raises it to 112x,
// definite evidence to 113x, where x is the age digit. Without an indicator the slot is left
// untouched.
void EvaluateAnteriorInfarct()
{
    if (Found(711)) {
        return;
    }
    const bool hyp = Hypertrophy();
    int qLimit = 35;
    if (QrsD() < 120) {
        if (InfarctL(kInfarctV4).r > 1.2f) {
            // The Q limit grows by 1 ms per 0.1 mV of R above 1.2, truncated and capped at 40: an
            // R of 1.55 gives 30 + 3 = 33, an R of 2.5 gives 40.
            qLimit = std::min(30 + static_cast<int>((InfarctL(kInfarctV4).r - 1.2f) / 0.1f), 40);
        }
    } else if (NoQ(kInfarctV1) && InfarctL(kInfarctV1).r2 == 0.0f && InfarctL(kInfarctV1).s < 0 && InfarctRd(kInfarctV1) > 35) {
        // For a wide QRS the limit follows the R duration in V1, capped at 45: 38 ms gives 41, 44
        // ms gives 45.
        qLimit = std::min(InfarctRd(kInfarctV1) + 3, 45);
    }

    // Entries 5 to 7 are written only when their guards hold and otherwise keep what they had, so
    // without the reset a previous record could trigger this rule.
    int32_t* ind = Indicators().anterior;
    ind[0] = InfarctQd(kInfarctV3) > 30 && InfarctAbsQ(kInfarctV3) > 0.075f;
    ind[1] = InfarctQd(kInfarctV4) > qLimit && InfarctAbsQ(kInfarctV4) >= 0.075f;
    ind[2] = InfarctAbsQ(kInfarctV3) > 0.1f && InfarctL(kInfarctV3).pol == -1;
    ind[3] = InfarctAbsQ(kInfarctV4) >= 0.1f && InfarctL(kInfarctV4).pol == -1;
    ind[4] = InfarctAbsQ(kInfarctV2) > 0.2f && InfarctQd(kInfarctV2) > 20 && InfarctAbsQ(kInfarctV3) > 0.2f && InfarctQd(kInfarctV3) > 20;
    const bool negativeV1V2 = InfarctL(kInfarctV1).pol == -1 && InfarctL(kInfarctV2).pol == -1;
    if (!hyp && negativeV1V2) {
        const bool lowV3 = AbsR(kInfarctV3) < 0.2f && AbsR(kInfarctV2) - AbsR(kInfarctV3) >= 0.025f;
        // A short QRS must also have a low R', because the R' could otherwise hide preserved
        // voltage; from 50 ms on, the low R alone is enough.
        ind[5] = (lowV3 && AbsR2(kInfarctV3) < 0.2f && AbsR(kInfarctV2) - AbsR2(kInfarctV3) >= 0.025f && QrsSum(kInfarctV3) <= 50) ||
                 (lowV3 && QrsSum(kInfarctV3) >= 50);
    }
    if (QrsD() < 120 && NoQ(kInfarctV2) && !hyp) {
        const LeadInterp& v3 = InfarctL(kInfarctV3);
        // Includes the secondary waves, unlike QrsSum. The check against 10 ms keeps a lead with
        // no measured QRS, whose amplitudes are all zero, from passing as a low R.
        const int all = static_cast<int>(v3.qd + v3.rd + v3.r2d + v3.sd + v3.s2d);
        ind[6] = (AbsR(kInfarctV3) < 0.1f && AbsR2(kInfarctV3) < 0.1f && QrsSum(kInfarctV3) < 51 && all > 10) ||
                 (AbsR(kInfarctV3) < 0.1f && QrsSum(kInfarctV3) >= 50);
    }
    // An almost empty V4 would look like a complete loss of R after V3, so some voltage is
    // required first.
    if (InfarctRmax(kInfarctV4) + InfarctSmax(kInfarctV4) > 0.05f) {
        const bool dropV4 = AbsR(kInfarctV3) - AbsR(kInfarctV4) >= 0.025f;
        ind[7] = (QrsSum(kInfarctV4) <= 50 && !hyp && negativeV1V2 && dropV4 && AbsR(kInfarctV3) - AbsR2(kInfarctV4) >= 0.025f) ||
                 (QrsSum(kInfarctV4) >= 50 && AbsR(kInfarctV4) < 0.2f && negativeV1V2 && dropV4 && !hyp);
    }
    bool any = false;
    for (int k = 0; k < 8; ++k) {
        any = any || ind[k] != 0;
    }
    if (!any) {
        return;
    }
    bool changed = false;
    for (int l : {kInfarctV3, kInfarctV4}) {
        changed = changed || St2(l) >= 0.03f || St3(l) >= 0.03f || InfarctT(l) < 0;
    }
    // The last digit follows the age scheme: 3 when ST and T are unchanged in V3 and V4, 4 when
    // either lead shows a change.
    SlotValue(kSlotAnteriorInfarct) = changed ? 1114 : 1113;
    // With 913 or 741 present the statement stays at 1113 or 1114 and is not raised to possible or
    // definite.
    if (Found(913) || Found(741)) {
        return;
    }

    const int digit = AgeDigit({{kInfarctV3, 0.2f}, {kInfarctV4, 0.2f}});
    // Possible evidence.
    auto v3Test = [] {
        bool evidence = (!NoQ(kInfarctV3) || InfarctRd(kInfarctV3) > 19) ? InfarctQd(kInfarctV3) >= 36 : InfarctSd(kInfarctV3) > 40;
        return evidence || Width(kInfarctV4, 25) > 40;
    };
    auto v4Test = [&] {
        if (NoQ(kInfarctV4) && InfarctRd(kInfarctV4) < 45) {
            return InfarctSd(kInfarctV4) >= 41 || v3Test();
        }
        return InfarctQd(kInfarctV4) >= 36 || v3Test();
    };
    // V3 decides which test applies. A Q of 32 ms in V3 opens v4Test, where a Q of 36 ms in V4 is
    // enough; with 28 ms in V3 only v3Test runs, and the same V4 fails because its width must
    // exceed 40. v4Test falls back on v3Test, so it is the more lenient one.
    bool possible;
    if (NoQ(kInfarctV3) && InfarctRd(kInfarctV3) < 30) {
        possible = InfarctSd(kInfarctV3) >= 41 ? v4Test() : v3Test();
    } else {
        possible = InfarctQd(kInfarctV3) > 30 ? v4Test() : v3Test();
    }
    if (possible) {
        SlotValue(kSlotAnteriorInfarct) = 1120 + digit;
    }
    // Definite evidence.
    bool definite = false;
    if ((NoQ(kInfarctV3) && InfarctRd(kInfarctV3) < 26 && InfarctSd(kInfarctV3) > 40) || InfarctQd(kInfarctV3) > 29) {
        definite = Width(kInfarctV4, 31) > 40;
    }
    if (!definite) {
        definite = Width(kInfarctV3, 15) >= 41 || (NoQ(kInfarctV4) && InfarctRd(kInfarctV4) < 20 && InfarctSd(kInfarctV4) > 40) || InfarctQd(kInfarctV4) > 50 || InfarctT(kInfarctV3) < -0.15f;
    }
    if (definite) {
        SlotValue(kSlotAnteriorInfarct) = 1130 + digit;
    }
}

// Must run after the anterior rule and before the merge, since it reads the anterior slot. A
// definite anterior infarct (1131 to 1134) disables the indicator based on R falling from V1 to
// V2, for example from 0.2 to 0.12.
void EvaluateSeptalInfarct()
{
    if (Found(711)) {
        return;
    }
    const RestState& s = State();
    const int32_t anterior = SlotValue(kSlotAnteriorInfarct);
    const bool v1Qr = !NoQ(kInfarctV1) && InfarctL(kInfarctV1).r != 0.0f && InfarctL(kInfarctV1).s == 0.0f && s.conditions.atrialFibrillation == 0 &&
                      s.conditions.atrialFlutter == 0 && InfarctQd(kInfarctV2) > 29;
    const bool indicator =
        v1Qr || InfarctQd(kInfarctV2) > 34 || (InfarctAbsQ(kInfarctV2) >= 0.1f && (InfarctL(kInfarctV2).pol == -1 || Found(721) || Found(722))) ||
        (NoQ(kInfarctV1) && AbsR(kInfarctV1) - AbsR(kInfarctV2) > 0.05f && AbsR(kInfarctV2) <= 0.2f && !(anterior >= 1131 && anterior <= 1134) &&
         InfarctRmax(kInfarctV2) + InfarctSmax(kInfarctV2) > 0.05f);
    if (!indicator) {
        return;
    }
    SlotValue(kSlotSeptalInfarct) = (St2(kInfarctV2) >= 0.05f || InfarctT(kInfarctV2) < 0) ? 1414 : 1413;
    // Hypertrophy or 741 keeps the result at 1413 or 1414, unless V2 has raised ST together with
    // no positive T component.
    if ((St2(kInfarctV2) > 0.05f && InfarctL(kInfarctV2).t1 <= 0 && InfarctL(kInfarctV2).t2 <= 0) ||
        (!Found(323) && !Found(325) && SlotValue(kSlotBiventricularNote) == 0 && !Found(741))) {
        // The age comes from V2 alone and with its own limits, not from AgeDigit. ST of 0.1 with
        // an upright T is too low for acute and too high for old, so it gives 1434.
        if (St2(kInfarctV2) > 0.2f && St3(kInfarctV2) > 0.2f && InfarctT(kInfarctV2) >= 0) {
            SlotValue(kSlotSeptalInfarct) = 1431;
        } else if (St2(kInfarctV2) > 0.05f && St3(kInfarctV2) > 0.05f && InfarctT(kInfarctV2) < 0) {
            SlotValue(kSlotSeptalInfarct) = 1432;
        } else if (St2(kInfarctV2) < 0.05f && InfarctT(kInfarctV2) >= 0) {
            SlotValue(kSlotSeptalInfarct) = 1433;
        } else {
            SlotValue(kSlotSeptalInfarct) = 1434;
        }
    }
}

bool IsLateralQ(int lead, int minDuration)
{
    const float factor = (lead == kInfarctI || lead == kInfarctAVL) ? 4.0f : 5.0f;
    return InfarctQd(lead) > minDuration && InfarctAbsQ(lead) > 0.075f && AbsR(lead) < factor * InfarctAbsQ(lead);
}

// Needs the anterior indicators to be current. Poor R waves in V5 or V6 count only when (a) to (e)
// are all clear, whereas two leads with a qualifying Q count regardless.
void EvaluateLateralInfarct()
{
    const int digit = AgeDigit({{kInfarctV5, 0.2f}, {kInfarctV6, 0.2f}, {kInfarctI, 0.1f}, {kInfarctAVL, 0.1f}});
    const int32_t* ind = Indicators().anterior;
    const bool noAnterior = !(ind[0] || ind[1] || ind[2] || ind[3] || ind[4]);
    // Below 51 ms the lead must show some voltage and also have a low R'; a longer QRS already
    // proves that a complex was measured.
    const bool poorV5 = (QrsSum(kInfarctV5) < 51 && AbsR(kInfarctV5) < 0.1f && AbsR2(kInfarctV5) < 0.1f && InfarctRmax(kInfarctV5) + InfarctSmax(kInfarctV5) > 0.05f) ||
                        (QrsSum(kInfarctV5) >= 51 && AbsR(kInfarctV5) < 0.1f);
    const bool poorV6 = AbsR(kInfarctV6) < 0.1f && AbsR2(kInfarctV6) < 0.1f &&
                        ((QrsSum(kInfarctV6) < 51 && InfarctRmax(kInfarctV6) + InfarctSmax(kInfarctV6) > 0.05f) || QrsSum(kInfarctV6) > 50);
    int weak = 0, strong = 0;
    for (int l : {kInfarctI, kInfarctV5, kInfarctV6, kInfarctAVL}) {
        weak += IsLateralQ(l, 25) ? 1 : 0;
        strong += IsLateralQ(l, 30) ? 1 : 0;
    }
    if ((noAnterior && (poorV5 || poorV6)) || weak >= 2) {
        SlotValue(kSlotLateralInfarct) = 1520 + digit;
    }
    // Leads that pass at 30 ms also pass at 25, so this always replaces a 152x code. The axis
    // deviation statement is withdrawn here, and the left posterior fascicle statement too unless
    // 731 is present.
    if (strong >= 2) {
        SlotValue(kSlotAxisDeviation) = 0;
        if (InfarctL(kInfarctV3).qd == 0 && InfarctAbsQ(kInfarctV3) > 0.2f) {
            SlotValue(kSlotAnteriorInfarct) = 0;
        }
        if (!Found(731)) {
            SlotValue(kSlotLeftPosteriorFascicle) = 0;
        }
        SlotValue(kSlotLateralInfarct) = 1530 + digit;
    }
}

// Merges only when certainty and age both match: 1131 with 1431 leaves the digits 31 and becomes
// 1231, and the two source slots are emptied. Septal is tried first, so a lateral result that
// matches as well stays a separate statement.
void CombineAnteriorInfarcts()
{
    const int32_t anterior = SlotValue(kSlotAnteriorInfarct);
    if (anterior < 1100 || anterior > 1199) {
        return;
    }
    const int32_t digits = anterior - 1100;
    if (SlotValue(kSlotSeptalInfarct) == 1400 + digits) {
        SlotValue(kSlotAnteroseptalInfarct) = 1200 + digits;
        SlotValue(kSlotAnteriorInfarct) = 0;
        SlotValue(kSlotSeptalInfarct) = 0;
    } else if (SlotValue(kSlotLateralInfarct) == 1500 + digits) {
        SlotValue(kSlotAnterolateralInfarct) = 1300 + digits;
        SlotValue(kSlotAnteriorInfarct) = 0;
        SlotValue(kSlotLateralInfarct) = 0;
    }
}

// A negative tMin enlarges the result and so tolerates a taller R: Q 0.1 with tMin -0.1 gives 0.2,
// which doubles the R limit compared with tMin 0.
float QLessTmin(int lead) { return InfarctAbsQ(lead) - InfarctL(lead).tMin; }

bool IsWeakInferiorQ(int lead)
{
    const int axis = static_cast<int16_t>(State().globalPart.qrsAxis);
    // The second alternative accepts a shorter Q when the axis points far to the left and aVF has
    // almost no R. Both bounds are needed because the same direction can appear as 270 or as -90.
    return (InfarctAbsQ(lead) > 0.05f && InfarctQd(lead) >= 25 && InfarctL(lead).r < 4.5f * QLessTmin(lead)) ||
           (InfarctAbsQ(lead) > 0.05f && InfarctQd(lead) >= 20 && (axis > 240 || axis < -45) && InfarctL(kInfarctAVF).r < 0.1f &&
            InfarctL(kInfarctAVF).r2 < 0.1f);
}

bool IsMediumInferiorQ(int lead)
{
    if (InfarctAbsQ(lead) <= 0.075f) {
        return false;
    }
    const float r = InfarctL(lead).r;
    const float m = QLessTmin(lead);
    const int qd = InfarctQd(lead);
    // The longer the Q, the taller the R may be: at 32 ms R must stay below 4 times the value, at
    // 36 ms below 5 times. From 20 ms on, ST elevation with an inverted or low T can stand in for
    // the R ratio.
    return (qd > 34 && r < 5 * m) || (qd > 29 && r < 4 * m) || (qd > 24 && r < 3 * m) ||
           (qd > 19 && St1(lead) > 0.05f && St2(lead) >= 0.05f && InfarctT(lead) < -0.05f) ||
           (qd > 19 && St1(lead) >= 0.1f && St2(lead) >= 0.1f && InfarctL(lead).t1 <= St3(lead) + 0.1f &&
            InfarctL(lead).t2 <= St3(lead) + 0.1f);
}

// The first alternative needs no Q at all, only ST elevation with a T well below it. The caller
// therefore asks for a medium Q in II or aVF first.
bool IsStrongInferiorQ(int lead)
{
    const float r = InfarctL(lead).r;
    const float m = QLessTmin(lead);
    const int qd = InfarctQd(lead);
    return (St1(lead) > 0.1f && InfarctT(lead) <= St3(lead) - 0.2f) ||
           (InfarctAbsQ(lead) > 0.1f && ((qd >= 40 && r < 4 * m) || (qd >= 35 && r < 3 * m) || (qd >= 30 && r < 2 * m)));
}

void EvaluateInferiorInfarct()
{
    if (Found(711)) {
        return;
    }
    if (IsWeakInferiorQ(kInfarctII) || IsWeakInferiorQ(kInfarctAVF) || (InfarctQd(kInfarctAVF) + InfarctRd(kInfarctAVF) <= 19 && InfarctL(kInfarctAVF).r < 0.05f && Found(731))) {
        bool changed = false;
        for (int l : {kInfarctII, kInfarctAVF}) {
            changed = changed || St2(l) >= 0.03f || St3(l) >= 0.03f || InfarctT(l) < 0;
        }
        SlotValue(kSlotInferiorInfarct) = changed ? 1614 : 1613;
    }
    // Tested even when the weak rule failed, because it is not a subset: Q 0.1, tMin 0, 36 ms and
    // R 0.48 misses the weak limit of 0.45 but meets the medium limit of 0.5. The strong sign may
    // come from the other lead.
    if (IsMediumInferiorQ(kInfarctII) || IsMediumInferiorQ(kInfarctAVF)) {
        const int digit = AgeDigit({{kInfarctII, 0.1f}, {kInfarctAVF, 0.1f}});
        SlotValue(kSlotInferiorInfarct) = 1620 + digit;
        if (IsStrongInferiorQ(kInfarctII) || IsStrongInferiorQ(kInfarctAVF)) {
            SlotValue(kSlotInferiorInfarct) = 1630 + digit;
        }
    }
}

bool BothBelow(int lead, float limit) { return St1(lead) < limit && St2(lead) < limit; }

// Extends only a definite inferior infarct, and needs a narrow QRS and no Q in V1 and V2, where it
// looks for upright, broad complexes or ST depression.
void EvaluateInferoposteriorInfarct()
{
    const int32_t inferior = SlotValue(kSlotInferiorInfarct);
    if (inferior < 1631 || inferior > 1634 || !NoQ(kInfarctV1) || !NoQ(kInfarctV2) || QrsD() >= 120 || Found(721) || Found(722)) {
        return;
    }
    const bool evidence =
        (InfarctRd(kInfarctV1) >= 35 && InfarctRd(kInfarctV2) >= 35 && InfarctL(kInfarctV1).pol == 1 && InfarctL(kInfarctV2).pol == 1) ||
        (BothBelow(kInfarctV1, -0.05f) && InfarctL(kInfarctV2).pol == 1) ||
        ((InfarctRd(kInfarctV1) >= 41 || InfarctRd(kInfarctV2) >= 41) && (InfarctL(kInfarctV1).r > 0.2f || InfarctL(kInfarctV2).r > 0.2f) &&
         (BothBelow(kInfarctV1, -0.1f) || BothBelow(kInfarctV2, -0.1f))) ||
        (InfarctL(kInfarctV3).pol == 1 && BothBelow(kInfarctV3, -0.1f) && BothBelow(kInfarctV2, -0.05f)) ||
        (BothBelow(kInfarctV1, -0.05f) && BothBelow(kInfarctV2, -0.05f) && BothBelow(kInfarctV3, -0.05f));
    if (!evidence) {
        return;
    }
    SlotValue(kSlotRightHypertrophy) = 0;
    SlotValue(kSlotRightBundle) = 0;
    SlotValue(kSlotBiventricularNote) = 0;
    // Puts a 2 behind the definite inferior code: age digit 3 gives 16302 + 30 = 16332. The slot
    // stays nonzero, so the posterior rule will not fire as well.
    SlotValue(kSlotInferiorInfarct) = 16302 + 10 * AgeDigit({{kInfarctII, 0.1f}, {kInfarctAVF, 0.1f}});
}

void EvaluatePosteriorInfarct()
{
    const RestState& s = State();
    if (SlotValue(kSlotInferiorInfarct) != 0 || s.patient.ageYears <= 29 || QrsD() >= 120 || Found(721) ||
        Found(722) || Found(723) || SlotValue(kSlotBiventricularNote) != 0 || Found(311) || Found(312)) {
        return;
    }
    const bool b1 = (InfarctL(kInfarctV1).pol == 1 && InfarctL(kInfarctV2).pol == 1) || (InfarctL(kInfarctV3).pol == 1 && InfarctL(kInfarctV2).pol == 1);
    const bool b3 = InfarctT(kInfarctV1) > 0 || InfarctT(kInfarctV2) > 0;
    const bool b4 = BothBelow(kInfarctV1, -0.1f) || BothBelow(kInfarctV2, -0.1f);
    // An upright V1 with a broad R and clearly positive T waves in V2 and V3 is taken as a normal
    // variant and vetoes the finding, unless 323 or 325 is present.
    const bool normalVariant = std::fabs(InfarctL(kInfarctV1).s) < 3 * InfarctL(kInfarctV1).r && InfarctL(kInfarctV1).r > 0.1f && InfarctRd(kInfarctV1) > 39 && InfarctT(kInfarctV1) >= 0 &&
                               InfarctT(kInfarctV2) > 0.2f && InfarctT(kInfarctV3) > 0.2f && !Found(323) && !Found(325);
    if (b1 && b3 && b4 && !normalVariant) {
        SlotValue(kSlotPosteriorInfarct) = 1712;
    }
}

}  // namespace

// Run before the evaluations of each record. The lead mask needs it too, since the repolarisation
// step writes the mask only when a lead qualifies. The slots are not cleared here.
void ResetInfarctCriteria()
{
    std::memset(&Indicators(), 0, sizeof(InfarctIndicators));
    State().repol571LeadMask = 0;
}

// The order is binding: septal reads the anterior slot, lateral reads the anterior indicators and
// may clear that slot, the merge needs all three, and the posterior rules depend on the inferior
// result.
void EvaluateAdultInfarcts()
{
    EvaluateAnteriorInfarct();
    EvaluateSeptalInfarct();
    EvaluateLateralInfarct();
    CombineAnteriorInfarcts();
    EvaluateInferiorInfarct();
    EvaluateInferoposteriorInfarct();
    EvaluatePosteriorInfarct();
}

// Uses neither the indicators nor AgeDigit. ST and T are not examined, so both codes are fixed and
// end in 4, age undetermined.
void EvaluatePaediatricInfarcts()
{
    if (!Found(711)) {
        int count = 0;
        for (int l : {kInfarctI, kInfarctAVL, kInfarctV4, kInfarctV5, kInfarctV6}) {
            count += (InfarctAbsQ(l) > 0.1f && InfarctQd(l) >= 25 && InfarctL(l).r < 2.5f * InfarctAbsQ(l)) ? 1 : 0;
        }
        // Three of the five leads must agree; in each, a Q of 0.2 requires an R below 0.5.
        if (count >= 3) {
            SlotValue(kSlotLateralInfarct) = 1524;
        }
    }
    // The Q in aVF must exceed 35 percent of the R: with an R of 0.4 it has to be deeper than
    // 0.14.
    if (!Found(323) && !Found(325) && SlotValue(kSlotBiventricularNote) == 0 && !Found(312) && !Found(313) &&
        !Found(722) && InfarctQd(kInfarctAVF) > 30 && InfarctAbsQ(kInfarctAVF) > 0.1f && InfarctAbsQ(kInfarctAVF) > 0.35f * InfarctL(kInfarctAVF).r) {
        SlotValue(kSlotInferiorInfarct) = 1624;
    }
}

void EvaluateRepolarisationPatterns()
{
    RestState& s = State();
    bool eligible[kStandardLeads];
    for (int l = 0; l < kStandardLeads; ++l) {
        // Leads with a Q wave score of 30 or more are left out, as are III, aVR, aVL and V1, so
        // they cannot contribute to the patterns that test this flag.
        eligible[l] = l != kInfarctIII && l != kInfarctAVR && l != kInfarctAVL && l != kInfarctV1 && s.qWaveScores[l] < 30;
    }

    int marked = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        // A steadily falling ST counts even without depression, for example 0.10, 0.08, 0.05;
        // otherwise both later points must be below -0.05 and the last no higher than the first.
        if (eligible[l] && ((St2(l) < St1(l) && St3(l) < St2(l)) ||
                            (St2(l) < -0.05f && St3(l) < -0.05f && St3(l) <= St1(l)))) {
            ++marked;
        }
    }
    bool set51 = false;
    if (marked >= 2 && !Found(721) && !Found(325) && !Found(324) && !Found(313)) {
        SlotValue(kSlotRepolA) = 51;
        set51 = true;
    }
    // Plain depression is the fallback. It ignores the codes that block 51, so 54 can still appear
    // when one of them is present.
    if (!set51) {
        marked = 0;
        for (int l = 0; l < kStandardLeads; ++l) {
            marked += (eligible[l] && St2(l) < -0.05f && St3(l) < -0.05f) ? 1 : 0;
        }
        if (marked >= 2) {
            SlotValue(kSlotRepolA) = 54;
        }
    }

    auto above = [](int l, float v) { return St1(l) > v && St2(l) > v && St3(l) > v; };
    auto largestPositiveT = [](int l) { return std::max({InfarctL(l).t1, InfarctL(l).t2, 0.0f}); };
    if (!Found(324) && !Found(721)) {
        if (above(kInfarctI, 0.05f) || above(kInfarctII, 0.05f) || above(kInfarctAVF, 0.05f)) {
            uint16_t mask = 0;
            for (int l = kInfarctV2; l <= kInfarctV6; ++l) {
                if (above(l, 0.075f) && s.qWaveScores[l] < 30 && s.qWaveScores[l] >= 25) {
                    // The bit number is the lead index: V2 is 7 and V3 is 8, so both together give
                    // 128 + 256 = 384.
                    mask = static_cast<uint16_t>(mask | (1u << l));
                }
            }
            if (mask != 0) {
                SlotValue(kSlotRepolC) = 571;
                s.repol571LeadMask = mask;
            }
        }
        bool limb = false;
        for (int l : {kInfarctI, kInfarctII, kInfarctAVF}) {
            // ST must exceed a quarter of the T: with 0.1 at the J point, T has to stay below 0.4.
            // Without a positive T the maximum is 0, and the elevation alone is enough.
            limb = limb || (above(l, 0.075f) && 4 * St1(l) > largestPositiveT(l));
        }
        if (limb && above(kInfarctV2, 0.09f) && s.qWaveScores[kInfarctV2] <= 29 && 4 * St1(kInfarctV2) > largestPositiveT(kInfarctV2)) {
            SlotValue(kSlotRepolB) = 561;
        }
        // A rate above 140 replaces 561 with 562 in the same slot, so the two are not reported
        // together from here.
        if (Found(561) && s.globalPart.heartRate > 140) {
            SlotValue(kSlotRepolB) = 562;
        }
    }

    // The T wave patterns below are skipped after these findings, including those just written
    // above. 54 and 571 do not stop them.
    if (Found(325) || Found(313) || Found(51) || Found(561) || Found(562)) {
        return;
    }
    bool set52 = false;
    for (int l = 0; l < kStandardLeads; ++l) {
        if (eligible[l] && (InfarctL(l).t1 < -0.5f || InfarctL(l).t2 < -0.5f)) {
            set52 = true;
        }
    }
    if (set52) {
        SlotValue(kSlotRepolD) = 52;
    }
    bool flat = false;
    for (int l = 0; l < kStandardLeads; ++l) {
        // Both T components must be smaller than a tenth of the R: with an R of 1.0, within 0.1
        // either way. A lead without an R cannot qualify.
        flat = flat || (eligible[l] && InfarctL(l).qrsArea / 1000 > 0 && 10 * std::fabs(InfarctL(l).t1) < InfarctL(l).r &&
                        10 * std::fabs(InfarctL(l).t2) < InfarctL(l).r);
    }
    if (flat && !set52) {
        SlotValue(kSlotRepolE) = 53;
    }
    bool allTall = true;
    int moderate = 0, high = 0;
    for (int l : {kInfarctI, kInfarctII, kInfarctV2, kInfarctV3, kInfarctV4, kInfarctV5, kInfarctV6}) {
        const float t1 = InfarctL(l).t1, t2 = InfarctL(l).t2;
        // One ineligible lead among the seven is enough to rule out 572.
        allTall = allTall && eligible[l] && ((t1 > 0 && t1 > InfarctL(l).r / 2) || (t2 > 0 && t2 > InfarctL(l).r / 2));
        moderate += ((t1 > 1.0f && t1 <= 1.5f) || (t2 > 1.0f && t2 <= 1.5f)) ? 1 : 0;
        high += (t1 > 1.5f || t2 > 1.5f) ? 1 : 0;
    }
    // Besides tall T waves relative to R in all seven leads, absolute height is required: three
    // leads above 1.0 up to 1.5, or a single one above 1.5.
    if (allTall && (moderate > 2 || high >= 1)) {
        SlotValue(kSlotRepolF) = 572;
    }
}

}  // namespace ecginterp
