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

enum { I, II, III, AVR, AVL, AVF, V1, V2, V3, V4, V5, V6 };

// Indicators of the anterior rule that the lateral rule reads, (a) .. (h).
struct InfarctIndicators {
    int32_t anterior[8];
};
InfarctIndicators& Indicators()
{
    static InfarctIndicators indicators;
    return indicators;
}

const LeadInterp& L(int lead) { return State().leadInterp[lead]; }
int32_t& SlotValue(int slot) { return State().slots[slot]; }
int QrsD() { return State().globalPart.qrsDuration; }

bool Found(int32_t code)
{
    for (int32_t v : State().slots) {
        if (v == code) {
            return true;
        }
    }
    return false;
}

bool NoQ(int lead) { return L(lead).q == 0.0f; }
float AbsQ(int lead) { return std::fabs(L(lead).q); }
float AbsR(int lead) { return std::fabs(L(lead).r); }
float AbsR2(int lead) { return std::fabs(L(lead).r2); }
float Rmax(int lead) { return std::max(L(lead).r, L(lead).r2); }
float Smax(int lead) { return std::max(std::fabs(L(lead).s), std::fabs(L(lead).s2)); }
int Qd(int lead) { return static_cast<int>(L(lead).qd); }
int Rd(int lead) { return static_cast<int>(L(lead).rd); }
int Sd(int lead) { return static_cast<int>(L(lead).sd); }
int QrsSum(int lead) { return Qd(lead) + Rd(lead) + Sd(lead); }
float T(int lead) { return L(lead).tAmplitude; }
float St1(int lead) { return L(lead).stAtJ; }
float St2(int lead) { return L(lead).stAtJ16; }
float St3(int lead) { return L(lead).stAtJ8; }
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
        acute = acute && St2(l) > g.limit && St3(l) > g.limit && T(l) >= 0;
        recent = recent && St2(l) > 0.05f && St3(l) > 0.05f && T(l) < 0;
        old = old && St2(l) < 0.03f && St3(l) < 0.03f && T(l) >= 0;
    }
    return acute ? 1 : (recent ? 2 : (old ? 3 : 4));
}

// Width of a chest lead: its Q duration, or its S duration when it has no Q and a short R.
int Width(int lead, int rBound) { return (NoQ(lead) && Rd(lead) < rBound) ? Sd(lead) : Qd(lead); }

void EvaluateAnteriorInfarct()
{
    if (Found(711)) {
        return;
    }
    const bool hyp = Hypertrophy();
    int qLimit = 35;
    if (QrsD() < 120) {
        if (L(V4).r > 1.2f) {
            qLimit = std::min(30 + static_cast<int>((L(V4).r - 1.2f) / 0.1f), 40);
        }
    } else if (NoQ(V1) && L(V1).r2 == 0.0f && L(V1).s < 0 && Rd(V1) > 35) {
        qLimit = std::min(Rd(V1) + 3, 45);
    }

    int32_t* ind = Indicators().anterior;
    ind[0] = Qd(V3) > 30 && AbsQ(V3) > 0.075f;
    ind[1] = Qd(V4) > qLimit && AbsQ(V4) >= 0.075f;
    ind[2] = AbsQ(V3) > 0.1f && L(V3).pol == -1;
    ind[3] = AbsQ(V4) >= 0.1f && L(V4).pol == -1;
    ind[4] = AbsQ(V2) > 0.2f && Qd(V2) > 20 && AbsQ(V3) > 0.2f && Qd(V3) > 20;
    const bool negativeV1V2 = L(V1).pol == -1 && L(V2).pol == -1;
    if (!hyp && negativeV1V2) {
        const bool lowV3 = AbsR(V3) < 0.2f && AbsR(V2) - AbsR(V3) >= 0.025f;
        ind[5] = (lowV3 && AbsR2(V3) < 0.2f && AbsR(V2) - AbsR2(V3) >= 0.025f && QrsSum(V3) <= 50) ||
                 (lowV3 && QrsSum(V3) >= 50);
    }
    if (QrsD() < 120 && NoQ(V2) && !hyp) {
        const LeadInterp& v3 = L(V3);
        const int all = static_cast<int>(v3.qd + v3.rd + v3.r2d + v3.sd + v3.s2d);
        ind[6] = (AbsR(V3) < 0.1f && AbsR2(V3) < 0.1f && QrsSum(V3) < 51 && all > 10) ||
                 (AbsR(V3) < 0.1f && QrsSum(V3) >= 50);
    }
    if (Rmax(V4) + Smax(V4) > 0.05f) {
        const bool dropV4 = AbsR(V3) - AbsR(V4) >= 0.025f;
        ind[7] = (QrsSum(V4) <= 50 && !hyp && negativeV1V2 && dropV4 && AbsR(V3) - AbsR2(V4) >= 0.025f) ||
                 (QrsSum(V4) >= 50 && AbsR(V4) < 0.2f && negativeV1V2 && dropV4 && !hyp);
    }
    bool any = false;
    for (int k = 0; k < 8; ++k) {
        any = any || ind[k] != 0;
    }
    if (!any) {
        return;
    }
    bool changed = false;
    for (int l : {V3, V4}) {
        changed = changed || St2(l) >= 0.03f || St3(l) >= 0.03f || T(l) < 0;
    }
    SlotValue(kSlotAnteriorInfarct) = changed ? 1114 : 1113;
    if (Found(913) || Found(741)) {
        return;
    }

    const int digit = AgeDigit({{V3, 0.2f}, {V4, 0.2f}});
    // Possible evidence.
    auto v3Test = [] {
        bool evidence = (!NoQ(V3) || Rd(V3) > 19) ? Qd(V3) >= 36 : Sd(V3) > 40;
        return evidence || Width(V4, 25) > 40;
    };
    auto v4Test = [&] {
        if (NoQ(V4) && Rd(V4) < 45) {
            return Sd(V4) >= 41 || v3Test();
        }
        return Qd(V4) >= 36 || v3Test();
    };
    bool possible;
    if (NoQ(V3) && Rd(V3) < 30) {
        possible = Sd(V3) >= 41 ? v4Test() : v3Test();
    } else {
        possible = Qd(V3) > 30 ? v4Test() : v3Test();
    }
    if (possible) {
        SlotValue(kSlotAnteriorInfarct) = 1120 + digit;
    }
    // Definite evidence.
    bool definite = false;
    if ((NoQ(V3) && Rd(V3) < 26 && Sd(V3) > 40) || Qd(V3) > 29) {
        definite = Width(V4, 31) > 40;
    }
    if (!definite) {
        definite = Width(V3, 15) >= 41 || (NoQ(V4) && Rd(V4) < 20 && Sd(V4) > 40) || Qd(V4) > 50 || T(V3) < -0.15f;
    }
    if (definite) {
        SlotValue(kSlotAnteriorInfarct) = 1130 + digit;
    }
}

void EvaluateSeptalInfarct()
{
    if (Found(711)) {
        return;
    }
    const RestState& s = State();
    const int32_t anterior = SlotValue(kSlotAnteriorInfarct);
    const bool v1Qr = !NoQ(V1) && L(V1).r != 0.0f && L(V1).s == 0.0f && s.conditions.atrialFibrillation == 0 &&
                      s.conditions.atrialFlutter == 0 && Qd(V2) > 29;
    const bool indicator =
        v1Qr || Qd(V2) > 34 || (AbsQ(V2) >= 0.1f && (L(V2).pol == -1 || Found(721) || Found(722))) ||
        (NoQ(V1) && AbsR(V1) - AbsR(V2) > 0.05f && AbsR(V2) <= 0.2f && !(anterior >= 1131 && anterior <= 1134) &&
         Rmax(V2) + Smax(V2) > 0.05f);
    if (!indicator) {
        return;
    }
    SlotValue(kSlotSeptalInfarct) = (St2(V2) >= 0.05f || T(V2) < 0) ? 1414 : 1413;
    if ((St2(V2) > 0.05f && L(V2).t1 <= 0 && L(V2).t2 <= 0) ||
        (!Found(323) && !Found(325) && SlotValue(kSlotBiventricularNote) == 0 && !Found(741))) {
        if (St2(V2) > 0.2f && St3(V2) > 0.2f && T(V2) >= 0) {
            SlotValue(kSlotSeptalInfarct) = 1431;
        } else if (St2(V2) > 0.05f && St3(V2) > 0.05f && T(V2) < 0) {
            SlotValue(kSlotSeptalInfarct) = 1432;
        } else if (St2(V2) < 0.05f && T(V2) >= 0) {
            SlotValue(kSlotSeptalInfarct) = 1433;
        } else {
            SlotValue(kSlotSeptalInfarct) = 1434;
        }
    }
}

bool IsLateralQ(int lead, int minDuration)
{
    const float factor = (lead == I || lead == AVL) ? 4.0f : 5.0f;
    return Qd(lead) > minDuration && AbsQ(lead) > 0.075f && AbsR(lead) < factor * AbsQ(lead);
}

void EvaluateLateralInfarct()
{
    const int digit = AgeDigit({{V5, 0.2f}, {V6, 0.2f}, {I, 0.1f}, {AVL, 0.1f}});
    const int32_t* ind = Indicators().anterior;
    const bool noAnterior = !(ind[0] || ind[1] || ind[2] || ind[3] || ind[4]);
    const bool poorV5 = (QrsSum(V5) < 51 && AbsR(V5) < 0.1f && AbsR2(V5) < 0.1f && Rmax(V5) + Smax(V5) > 0.05f) ||
                        (QrsSum(V5) >= 51 && AbsR(V5) < 0.1f);
    const bool poorV6 = AbsR(V6) < 0.1f && AbsR2(V6) < 0.1f &&
                        ((QrsSum(V6) < 51 && Rmax(V6) + Smax(V6) > 0.05f) || QrsSum(V6) > 50);
    int weak = 0, strong = 0;
    for (int l : {I, V5, V6, AVL}) {
        weak += IsLateralQ(l, 25) ? 1 : 0;
        strong += IsLateralQ(l, 30) ? 1 : 0;
    }
    if ((noAnterior && (poorV5 || poorV6)) || weak >= 2) {
        SlotValue(kSlotLateralInfarct) = 1520 + digit;
    }
    if (strong >= 2) {
        SlotValue(kSlotAxisDeviation) = 0;
        if (L(V3).qd == 0 && AbsQ(V3) > 0.2f) {
            SlotValue(kSlotAnteriorInfarct) = 0;
        }
        if (!Found(731)) {
            SlotValue(kSlotLeftPosteriorFascicle) = 0;
        }
        SlotValue(kSlotLateralInfarct) = 1530 + digit;
    }
}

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

float QLessTmin(int lead) { return AbsQ(lead) - L(lead).tMin; }

bool IsWeakInferiorQ(int lead)
{
    const int axis = static_cast<int16_t>(State().globalPart.qrsAxis);
    return (AbsQ(lead) > 0.05f && Qd(lead) >= 25 && L(lead).r < 4.5f * QLessTmin(lead)) ||
           (AbsQ(lead) > 0.05f && Qd(lead) >= 20 && (axis > 240 || axis < -45) && L(AVF).r < 0.1f &&
            L(AVF).r2 < 0.1f);
}

bool IsMediumInferiorQ(int lead)
{
    if (AbsQ(lead) <= 0.075f) {
        return false;
    }
    const float r = L(lead).r;
    const float m = QLessTmin(lead);
    const int qd = Qd(lead);
    return (qd > 34 && r < 5 * m) || (qd > 29 && r < 4 * m) || (qd > 24 && r < 3 * m) ||
           (qd > 19 && St1(lead) > 0.05f && St2(lead) >= 0.05f && T(lead) < -0.05f) ||
           (qd > 19 && St1(lead) >= 0.1f && St2(lead) >= 0.1f && L(lead).t1 <= St3(lead) + 0.1f &&
            L(lead).t2 <= St3(lead) + 0.1f);
}

bool IsStrongInferiorQ(int lead)
{
    const float r = L(lead).r;
    const float m = QLessTmin(lead);
    const int qd = Qd(lead);
    return (St1(lead) > 0.1f && T(lead) <= St3(lead) - 0.2f) ||
           (AbsQ(lead) > 0.1f && ((qd >= 40 && r < 4 * m) || (qd >= 35 && r < 3 * m) || (qd >= 30 && r < 2 * m)));
}

void EvaluateInferiorInfarct()
{
    if (Found(711)) {
        return;
    }
    if (IsWeakInferiorQ(II) || IsWeakInferiorQ(AVF) || (Qd(AVF) + Rd(AVF) <= 19 && L(AVF).r < 0.05f && Found(731))) {
        bool changed = false;
        for (int l : {II, AVF}) {
            changed = changed || St2(l) >= 0.03f || St3(l) >= 0.03f || T(l) < 0;
        }
        SlotValue(kSlotInferiorInfarct) = changed ? 1614 : 1613;
    }
    if (IsMediumInferiorQ(II) || IsMediumInferiorQ(AVF)) {
        const int digit = AgeDigit({{II, 0.1f}, {AVF, 0.1f}});
        SlotValue(kSlotInferiorInfarct) = 1620 + digit;
        if (IsStrongInferiorQ(II) || IsStrongInferiorQ(AVF)) {
            SlotValue(kSlotInferiorInfarct) = 1630 + digit;
        }
    }
}

bool BothBelow(int lead, float limit) { return St1(lead) < limit && St2(lead) < limit; }

void EvaluateInferoposteriorInfarct()
{
    const int32_t inferior = SlotValue(kSlotInferiorInfarct);
    if (inferior < 1631 || inferior > 1634 || !NoQ(V1) || !NoQ(V2) || QrsD() >= 120 || Found(721) || Found(722)) {
        return;
    }
    const bool evidence =
        (Rd(V1) >= 35 && Rd(V2) >= 35 && L(V1).pol == 1 && L(V2).pol == 1) ||
        (BothBelow(V1, -0.05f) && L(V2).pol == 1) ||
        ((Rd(V1) >= 41 || Rd(V2) >= 41) && (L(V1).r > 0.2f || L(V2).r > 0.2f) &&
         (BothBelow(V1, -0.1f) || BothBelow(V2, -0.1f))) ||
        (L(V3).pol == 1 && BothBelow(V3, -0.1f) && BothBelow(V2, -0.05f)) ||
        (BothBelow(V1, -0.05f) && BothBelow(V2, -0.05f) && BothBelow(V3, -0.05f));
    if (!evidence) {
        return;
    }
    SlotValue(kSlotRightHypertrophy) = 0;
    SlotValue(kSlotRightBundle) = 0;
    SlotValue(kSlotBiventricularNote) = 0;
    SlotValue(kSlotInferiorInfarct) = 16302 + 10 * AgeDigit({{II, 0.1f}, {AVF, 0.1f}});
}

void EvaluatePosteriorInfarct()
{
    const RestState& s = State();
    if (SlotValue(kSlotInferiorInfarct) != 0 || s.patient.ageYears <= 29 || QrsD() >= 120 || Found(721) ||
        Found(722) || Found(723) || SlotValue(kSlotBiventricularNote) != 0 || Found(311) || Found(312)) {
        return;
    }
    const bool b1 = (L(V1).pol == 1 && L(V2).pol == 1) || (L(V3).pol == 1 && L(V2).pol == 1);
    const bool b3 = T(V1) > 0 || T(V2) > 0;
    const bool b4 = BothBelow(V1, -0.1f) || BothBelow(V2, -0.1f);
    const bool normalVariant = std::fabs(L(V1).s) < 3 * L(V1).r && L(V1).r > 0.1f && Rd(V1) > 39 && T(V1) >= 0 &&
                               T(V2) > 0.2f && T(V3) > 0.2f && !Found(323) && !Found(325);
    if (b1 && b3 && b4 && !normalVariant) {
        SlotValue(kSlotPosteriorInfarct) = 1712;
    }
}

}  // namespace

void ResetInfarctCriteria()
{
    std::memset(&Indicators(), 0, sizeof(InfarctIndicators));
    State().repol571LeadMask = 0;
}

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

void EvaluatePaediatricInfarcts()
{
    if (!Found(711)) {
        int count = 0;
        for (int l : {I, AVL, V4, V5, V6}) {
            count += (AbsQ(l) > 0.1f && Qd(l) >= 25 && L(l).r < 2.5f * AbsQ(l)) ? 1 : 0;
        }
        if (count >= 3) {
            SlotValue(kSlotLateralInfarct) = 1524;
        }
    }
    if (!Found(323) && !Found(325) && SlotValue(kSlotBiventricularNote) == 0 && !Found(312) && !Found(313) &&
        !Found(722) && Qd(AVF) > 30 && AbsQ(AVF) > 0.1f && AbsQ(AVF) > 0.35f * L(AVF).r) {
        SlotValue(kSlotInferiorInfarct) = 1624;
    }
}

void EvaluateRepolarisationPatterns()
{
    RestState& s = State();
    bool eligible[kStandardLeads];
    for (int l = 0; l < kStandardLeads; ++l) {
        eligible[l] = l != III && l != AVR && l != AVL && l != V1 && s.qWaveScores[l] < 30;
    }

    int marked = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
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
    auto largestPositiveT = [](int l) { return std::max({L(l).t1, L(l).t2, 0.0f}); };
    if (!Found(324) && !Found(721)) {
        if (above(I, 0.05f) || above(II, 0.05f) || above(AVF, 0.05f)) {
            uint16_t mask = 0;
            for (int l = V2; l <= V6; ++l) {
                if (above(l, 0.075f) && s.qWaveScores[l] < 30 && s.qWaveScores[l] >= 25) {
                    mask = static_cast<uint16_t>(mask | (1u << l));
                }
            }
            if (mask != 0) {
                SlotValue(kSlotRepolC) = 571;
                s.repol571LeadMask = mask;
            }
        }
        bool limb = false;
        for (int l : {I, II, AVF}) {
            limb = limb || (above(l, 0.075f) && 4 * St1(l) > largestPositiveT(l));
        }
        if (limb && above(V2, 0.09f) && s.qWaveScores[V2] <= 29 && 4 * St1(V2) > largestPositiveT(V2)) {
            SlotValue(kSlotRepolB) = 561;
        }
        if (Found(561) && s.globalPart.heartRate > 140) {
            SlotValue(kSlotRepolB) = 562;
        }
    }

    if (Found(325) || Found(313) || Found(51) || Found(561) || Found(562)) {
        return;
    }
    bool set52 = false;
    for (int l = 0; l < kStandardLeads; ++l) {
        if (eligible[l] && (L(l).t1 < -0.5f || L(l).t2 < -0.5f)) {
            set52 = true;
        }
    }
    if (set52) {
        SlotValue(kSlotRepolD) = 52;
    }
    bool flat = false;
    for (int l = 0; l < kStandardLeads; ++l) {
        flat = flat || (eligible[l] && L(l).qrsArea / 1000 > 0 && 10 * std::fabs(L(l).t1) < L(l).r &&
                        10 * std::fabs(L(l).t2) < L(l).r);
    }
    if (flat && !set52) {
        SlotValue(kSlotRepolE) = 53;
    }
    bool allTall = true;
    int moderate = 0, high = 0;
    for (int l : {I, II, V2, V3, V4, V5, V6}) {
        const float t1 = L(l).t1, t2 = L(l).t2;
        allTall = allTall && eligible[l] && ((t1 > 0 && t1 > L(l).r / 2) || (t2 > 0 && t2 > L(l).r / 2));
        moderate += ((t1 > 1.0f && t1 <= 1.5f) || (t2 > 1.0f && t2 <= 1.5f)) ? 1 : 0;
        high += (t1 > 1.5f || t2 > 1.5f) ? 1 : 0;
    }
    if (allTall && (moderate > 2 || high >= 1)) {
        SlotValue(kSlotRepolF) = 572;
    }
}

}  // namespace ecginterp
