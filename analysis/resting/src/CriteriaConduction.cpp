// Conduction, axis, hypertrophy and atrial criteria of the final statement stage: bundle branch
// and fascicular blocks, frontal QRS axis, low voltage, ventricular hypertrophy, the biventricular
// note, atrial enlargement and the pulmonary pattern. Amplitudes are mV, durations ms.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

// Each evaluator turns the measured waves, intervals and axis in the shared `State()` into numeric
// statement codes. It writes them to slots, where 0 means no statement and a later write replaces
// an earlier one. Evaluators also read and clear each other's slots, so results depend on call
// order. Axis, low voltage and right atrium feed the pulmonary pattern, whose code the conduction
// rules test. Both hypertrophy rules read and clear conduction slots, the left one also reads the
// left atrial slot, and the biventricular rule comes after both. Children and adults mostly take
// separate branches.
enum ConductionLead { kConductionI, kConductionII, kConductionIII, kConductionAVR, kConductionAVL, kConductionAVF, kConductionV1, kConductionV2, kConductionV3, kConductionV4, kConductionV5, kConductionV6 };
constexpr int kLateral[] = {kConductionI, kConductionAVL, kConductionV4, kConductionV5, kConductionV6};

// Returns a writable reference into the shared state, so an assignment through it replaces
// whatever an earlier rule stored there.
int32_t& ConductionSlotRef(int slot) { return State().slots[slot]; }
bool ConductionSlotIs(int slot, int32_t code) { return State().slots[slot] == code; }
// An empty slot (0) is never a match, even if 0 were listed among the codes.
bool ConductionSlotIn(int slot, std::initializer_list<int32_t> codes)
{
    const int32_t v = State().slots[slot];
    return v != 0 && std::find(codes.begin(), codes.end(), v) != codes.end();
}
// Multiplies the millisecond limits of the QRS rules: with a factor of 0.9, a limit written as 120
// applies at 108 ms.
float ConductionK() { return State().ageSex.durationScale; }
float ConductionQRSd() { return static_cast<float>(State().globalPart.qrsDuration); }
// The rules read this in degrees with left axes negative and right axes running on past 180 up to
// 270, so range tests must not assume -180 to 180.
int Axis() { return static_cast<int16_t>(State().globalPart.qrsAxis); }
const LeadInterp& ConductionL(int lead) { return State().leadInterp[lead]; }
int ConductionAgeYears() { return State().patient.ageYears; }
// The cutoff is in days, about 14.8 years, while other rules test `ageYears`. The adult branches
// therefore still need their own age checks for teenagers.
bool ConductionPaediatric() { return State().patient.ageDays <= 5400; }
// An age band entry is read either as integer or as float, depending on its index. `EvaluateAxis`
// takes entries 2 to 4 through `BandI`, the hypertrophy rules take entries 14 to 27 through
// `BandF`; reading an entry with the other function gives a meaningless limit.
int BandI(int i) { return State().ageBand[i].i; }
float BandF(int i) { return State().ageBand[i].f; }
const AgeSexLimits& Lim() { return State().ageSex; }

float ConductionRmax(int l) { return std::max(ConductionL(l).r, ConductionL(l).r2); }
// S amplitudes carry a sign, so the magnitude is taken first. This covers both S and S', whereas
// `AbsS` sees the first S only; the rules below choose between them deliberately by name.
float ConductionSmax(int l) { return std::max(std::fabs(ConductionL(l).s), std::fabs(ConductionL(l).s2)); }
float ConductionAbsQ(int l) { return std::fabs(ConductionL(l).q); }
float AbsS(int l) { return std::fabs(ConductionL(l).s); }
int Net(int l) { return ConductionL(l).qrsArea; }
float RDurations(int l) { return static_cast<float>(ConductionL(l).rd + ConductionL(l).r2d); }

// An R wave split by a notch that dips under the baseline: R and R' with an S between them that
// is briefer than either half and less than half as deep as the taller half is high (a true S
// followed by a small r' is as long as or longer than the r').
bool NotchedR(int l)
{
    // With R 40 ms, S 15 ms and R' 35 ms, an S of -0.2 mV and a taller half of 0.9 mV, both tests
    // hold (15 < 35, 0.2 < 0.45). An S of 25 ms before an R' of 20 ms fails, so that R' stays a
    // separate wave.
    const LeadInterp& x = ConductionL(l);
    return x.r2d != 0 && x.sd != 0 && x.sd < std::min(x.rd, x.r2d) && std::fabs(x.s) < ConductionRmax(l) / 2;
}

// Whole steps of `step` by which x exceeds `limit`, plus one; 0 when it does not exceed it.
int StepPoints(float x, float limit, float step)
{
    // Written as a negated comparison so that a NaN also scores 0.
    if (!(x > limit)) {
        return 0;
    }
    // The 1e-6 absorbs float rounding at exact steps. For x 1.3, limit 1.1 and step 0.1 the
    // quotient comes out just under 2; with the margin it floors to 2 and the result is 3 rather
    // than 2.
    return 1 + static_cast<int>(std::floor((static_cast<double>(x) - limit) / step + 1e-6));
}

// Four separate patterns are tracked, and one of them has to hold in all of V1 to V3. Leads that
// each meet a different pattern do not add up to strain.
bool RightPrecordialStrain()
{
    bool each = true, st1 = true, st3 = true, t1 = true;
    for (int l : {kConductionV1, kConductionV2, kConductionV3}) {
        const LeadInterp& x = ConductionL(l);
        // Requires a steady fall from `stAtJ` through `stAtJ16` to `stAtJ8`. Levels of -0.05,
        // -0.08 and -0.12 pass here although the first is not below -0.1.
        each = each && x.stAtJ16 < x.stAtJ && x.stAtJ8 < x.stAtJ16;
        st1 = st1 && x.stAtJ < -0.1f;
        st3 = st3 && x.stAtJ8 < -0.1f;
        t1 = t1 && x.t1 < -0.1f;
    }
    return each || st1 || st3 || t1;
}

// One lateral lead is enough, but that same lead must show the falling ST, the depression below
// -0.05 mV and a first R above 1.1 mV.
bool LateralStrain()
{
    for (int l : kLateral) {
        const LeadInterp& x = ConductionL(l);
        if ((x.stAtJ16 < x.stAtJ || x.stAtJ8 < x.stAtJ) && x.stAtJ8 < -0.05f && x.r > 1.1f) {
            return true;
        }
    }
    return false;
}

bool AtrialFibrillationSlotSet() { return ConductionSlotRef(kSlotAtrialFibrillation) != 0; }

}  // namespace

// Within a bundle slot the rules run from the weaker to the stronger finding and overwrite as they
// go, so their order decides the final code. The fascicular and nonspecific rules come last
// because they test the bundle codes settled above them.
void EvaluateConductionBlocks()
{
    const float k = ConductionK();
    const float qrsd = ConductionQRSd();
    const AgeSexLimits& lim = Lim();
    int nS1 = 0, nS2 = 0, nRshort = 0, nR = 0;
    for (int l : kLateral) {
        nS1 += ConductionL(l).sd >= lim.wideS ? 1 : 0;
        nS2 += ConductionL(l).sd >= lim.wideS2 ? 1 : 0;
        // A lead without an R has duration 0 and so counts as a short R whenever the limit is
        // positive.
        nRshort += ConductionL(l).rd < lim.shortR ? 1 : 0;
    }
    // A broad lateral R of delayed left ventricular activation is often notched; where the notch
    // dips just under the baseline the wave list holds it as R, a brief shallow S and R', and only
    // R and R' together span the R wave (as the left bundle branch rule below reads it).
    for (int l : {kConductionI, kConductionAVL, kConductionV5, kConductionV6}) {
        nR += (NotchedR(l) ? RDurations(l) : static_cast<float>(ConductionL(l).rd)) >= lim.wideR ? 1 : 0;
    }
    const LeadInterp& v1 = ConductionL(kConductionV1);
    // True when V1 has an S and does not end in an R' (an R' with no second S after it). It keeps
    // a complex that finishes downward out of the first 722 rule.
    const bool v1Pattern = v1.sd != 0 && !(v1.r2d != 0 && v1.s2d == 0);

    // Two shapes qualify: a final R' after which no S follows, or a qR without an S. The height is
    // measured from the J level, so a raised ST does not pass for an R wave, and QRS duration is
    // not considered.
    if ((v1.r2 - v1.stAtJ > 0.2f && v1.r2d > 20 && v1.s2d == 0) ||
        (v1.r - v1.stAtJ > 0.2f && v1.rd > 20 && v1.s == 0 && v1.q != 0)) {
        ConductionSlotRef(kSlotRightBundle) = 724;
    }
    // Looks for a final upright wave: an R with no S after it, or an R' with no second S, lasting
    // at least 30 ms if durations are whole milliseconds.
    auto tallRight = [](int l) {
        const LeadInterp& x = ConductionL(l);
        return (x.rd > 29 && x.r > 0.1f && x.sd == 0) || (x.r2d > 29 && x.r2 > 0.1f && x.s2d == 0);
    };
    if (qrsd > 90 * k && qrsd < 120 * k && nS1 > 1 && (tallRight(kConductionV1) || tallRight(kConductionV2))) {
        ConductionSlotRef(kSlotRightBundle) = 723;
    }
    // The second alternative starts at 105 ms (scaled), inside the range of the 723 rule, and can
    // replace that code. At a scale of 1, a QRS of 110 ms with a positive V1, an R' of 65 ms and
    // three lateral leads with a wide S gives 722.
    if ((qrsd >= 120 * k && Net(kConductionV1) > 0 && nS1 > 1 && nRshort > 3 && !v1Pattern) ||
        (qrsd >= 105 * k && (v1.rd > 60 || v1.r2d > 60) && Net(kConductionV1) > 0 && nS2 > 2)) {
        ConductionSlotRef(kSlotRightBundle) = 722;
    }
    // Codes 722 and 723 become 721 when V1 is tall and the axis lies to the right; in the first
    // year of life the R must exceed 2.0 mV instead of 1.5. The posterior fascicular slot is
    // emptied here, and the 732 rule further down refuses to fill it while 721 stands.
    if (ConductionSlotIn(kSlotRightBundle, {722, 723}) && ((ConductionAgeYears() != 0 && ConductionRmax(kConductionV1) > 1.5f) || ConductionRmax(kConductionV1) > 2.0f)) {
        const int low = ConductionAgeYears() < 15 ? 121 : 110;
        if (Axis() >= low && Axis() <= 270) {
            ConductionSlotRef(kSlotRightBundle) = 721;
            ConductionSlotRef(kSlotLeftPosteriorFascicle) = 0;
        }
    }
    // Despite the name this tests width, not depth: a Q or S of 80 ms or more.
    auto deepLeft = [](int l) { return ConductionL(l).qd >= 80 || ConductionL(l).sd >= 80; };
    // The septal q of I, V5 and V6 (left-to-right septal activation) is lost in a left bundle-branch
    // block; a broad Q there (40 ms or more) is a scar's, which the block does not remove.
    int lateralQ = 0;
    for (int l : {kConductionI, kConductionV5, kConductionV6}) {
        lateralQ += ConductionL(l).q != 0 && ConductionL(l).qd < 40 ? 1 : 0;
    }
    // One narrow lateral q is tolerated, two are not. At least two of I, aVL, V5 and V6 must have
    // a wide R.
    if (qrsd > 105 * k && Net(kConductionV1) < 0 && Net(kConductionV2) < 0 && deepLeft(kConductionV1) && deepLeft(kConductionV2) && lateralQ < 2 && nR >= 2) {
        ConductionSlotRef(kSlotLeftBundle) = 712;
    }
    // Code 712 is the entry point for 711: the tests inside only upgrade it, so a QRS that fails
    // any of them keeps 712.
    if (ConductionSlotIs(kSlotLeftBundle, 712)) {
        const bool longR = RDurations(kConductionI) >= lim.shortR || RDurations(kConductionAVL) >= lim.shortR || RDurations(kConductionV6) >= lim.shortR;
        // Compares the net area with R height times QRS duration, so a full, slow wave passes and
        // a thin spike of equal height fails. An R of 1.0 mV in a QRS of 150 ms needs an area
        // above 37.5.
        auto slowR = [qrsd](int l) { return ConductionL(l).r * qrsd < 4.0f * Net(l); };
        if (longR && (slowR(kConductionI) || slowR(kConductionV6))) {
            const float sum = RDurations(kConductionI) + RDurations(kConductionAVL) + RDurations(kConductionV6);
            // The shorter the QRS, the more proof is asked: from 160 ms (scaled) none further,
            // from 140 ms a long summed R, from 120 ms also two leads with a full R wave.
            if (qrsd >= 160 * k) {
                ConductionSlotRef(kSlotLeftBundle) = 711;
            } else if (qrsd >= 140 * k) {
                if (sum >= lim.rSum) {
                    ConductionSlotRef(kSlotLeftBundle) = 711;
                }
            } else if (qrsd >= 120 * k && sum >= lim.rSum) {
                int broad = 0;
                for (int l : {kConductionV6, kConductionAVL, kConductionI}) {
                    // The same area test as `slowR` but stricter, and based on the lead's own QRS
                    // width: an R of 1.0 mV over 130 ms needs an area above 52.
                    broad += static_cast<float>(ConductionL(l).qrsEnd - ConductionL(l).qrsOnset) * ConductionL(l).r < 2.5f * Net(l) ? 1 : 0;
                }
                if (broad >= 2) {
                    ConductionSlotRef(kSlotLeftBundle) = 711;
                }
            }
        }
    }
    const int axis = Axis();
    if (axis >= -89 && axis <= -45 && ConductionAbsQ(kConductionI) < ConductionL(kConductionI).r && ConductionAbsQ(kConductionAVL) < ConductionL(kConductionAVL).r && ConductionL(kConductionI).q != 0 &&
        (ConductionRmax(kConductionII) < AbsS(kConductionII) || ConductionRmax(kConductionII) < std::fabs(ConductionL(kConductionII).s2)) && !ConductionSlotIs(kSlotLeftBundle, 711)) {
        ConductionSlotRef(kSlotLeftAnteriorFascicle) = 731;
    }
    // Codes 23, 974 and 26 offer another reading of a right axis and block this one, but only if
    // `EvaluateAxis` and `EvaluatePulmonaryPattern` have already stored them. Both III and aVF
    // need a q smaller than their R.
    if (!ConductionSlotIs(kSlotS1S2S3, 23) && !ConductionSlotIs(kSlotPulmonaryPattern, 974) && !ConductionSlotIs(kSlotRightBundle, 721) && axis >= 111 &&
        axis <= 179 && !ConductionSlotIs(kSlotIndeterminateAxis, 26) && ConductionAbsQ(kConductionIII) < ConductionL(kConductionIII).r && ConductionAbsQ(kConductionAVF) < ConductionL(kConductionAVF).r &&
        ConductionL(kConductionIII).q != 0 && ConductionL(kConductionAVF).q != 0) {
        ConductionSlotRef(kSlotLeftPosteriorFascicle) = 732;
    }
    // Any bundle code, even 724, suppresses these two. At a scale of 1, 118 to 125 ms gives 742
    // and 126 ms gives 741; only 742 also withdraws the posterior fascicular code.
    if (ConductionSlotRef(kSlotLeftBundle) == 0 && ConductionSlotRef(kSlotRightBundle) == 0) {
        if (qrsd > 125 * k) {
            ConductionSlotRef(kSlotNonspecificBlock) = 741;
        } else if (qrsd >= 118 * k) {
            ConductionSlotRef(kSlotConductionDelay) = 742;
            ConductionSlotRef(kSlotLeftPosteriorFascicle) = 0;
        }
    }
}

void EvaluateAxis()
{
    const int axis = Axis();
    if (ConductionPaediatric()) {
        auto bigQ = [](int l) { return ConductionAbsQ(l) > 0.04f; };
        if (axis < BandI(3)) {
            ConductionSlotRef(kSlotAxisDeviation) = 22;
        }
        if (axis > BandI(4) && (bigQ(kConductionI) || bigQ(kConductionAVL)) && !bigQ(kConductionII) && !bigQ(kConductionIII) && !bigQ(kConductionAVF)) {
            ConductionSlotRef(kSlotAxisDeviation) = 22;
        }
        if (axis >= BandI(2)) {
            ConductionSlotRef(kSlotAxisDeviation) = 24;
        }
        if (axis >= BandI(4) && !bigQ(kConductionI) && !bigQ(kConductionAVL) && (bigQ(kConductionII) || bigQ(kConductionIII) || bigQ(kConductionAVF))) {
            ConductionSlotRef(kSlotAxisDeviation) = 24;
        }
    } else {
        const AgeSexLimits& lim = Lim();
        // The adult ranges do not overlap while the limits are in ascending order. The right
        // limits themselves belong to the milder side, whereas `abnormalLeftAxis` itself already
        // counts as 22.
        if (lim.moderateRightAxis < axis && axis <= lim.abnormalRightAxis) {
            ConductionSlotRef(kSlotAxisDeviation) = 25;
        }
        if (lim.abnormalRightAxis < axis && axis < 271) {
            ConductionSlotRef(kSlotAxisDeviation) = 24;
        }
        if (lim.abnormalLeftAxis < axis && axis <= lim.moderateLeftAxis) {
            ConductionSlotRef(kSlotAxisDeviation) = 21;
        }
        if (-89 <= axis && axis <= lim.abnormalLeftAxis) {
            ConductionSlotRef(kSlotAxisDeviation) = 22;
        }
    }
    const bool adultRange = ConductionPaediatric() || axis < -89 || axis > Lim().abnormalLeftAxis;
    if (ConductionSlotRef(kSlotAxisDeviation) == 0 && adultRange) {
        bool small = true;
        for (int l : {kConductionI, kConductionII, kConductionIII}) {
            const float r = ConductionL(l).r + ConductionL(l).r2;
            const float s = std::fabs(ConductionL(l).s + ConductionL(l).s2);
            // Holds while R is less than about twice S. R 0.6 and S 0.4 pass (0.2 < 0.33), R 0.8
            // and S 0.2 do not (0.6 > 0.33). A mostly negative lead passes too, but a lead without
            // R and S fails because 0 < 0 is false.
            small = small && (r - s) < 0.33f * (r + s);
        }
        if (small) {
            ConductionSlotRef(kSlotIndeterminateAxis) = 26;
        }
    }
    if (ConductionQRSd() < 120 * ConductionK() && ConductionAgeYears() > 15) {
        bool exception = false;
        for (int l : {kConductionI, kConductionII, kConductionIII}) {
            exception = exception || AbsS(l) <= ConductionL(l).r;
        }
        // The exception needs both parts: some limb lead whose S does not exceed its R, and some S
        // that is shallow for its lead. If every S is deeper than its R, shallow S waves do not
        // prevent code 23.
        exception = exception && (AbsS(kConductionI) <= 0.3f || AbsS(kConductionII) <= 0.4f || AbsS(kConductionIII) <= 0.7f);
        bool all = true;
        for (int l : {kConductionI, kConductionII, kConductionIII}) {
            all = all && ConductionL(l).r2 == 0 && AbsS(l) > 0.2f;
        }
        if (!exception && all) {
            ConductionSlotRef(kSlotS1S2S3) = 23;
        }
    }
}

// Children are judged by peak-to-peak values and can only receive 912. Adults are judged by summed
// wave heights, and only when the QRS is below 120 ms (scaled).
void EvaluateLowVoltage()
{
    if (ConductionPaediatric()) {
        if (ConductionQRSd() > 120) {
            return;
        }
        if (ConductionL(kConductionI).p2p + ConductionL(kConductionII).p2p + ConductionL(kConductionIII).p2p == 0) {
            ConductionSlotRef(kSlotLowVoltage) = 912;
            return;
        }
        bool low = true;
        for (int l = kConductionI; l <= kConductionAVF; ++l) {
            low = low && ConductionL(l).p2p == 0;
        }
        for (int l = kConductionV1; l <= kConductionV6; ++l) {
            low = low && ConductionL(l).p2p <= 1;
        }
        if (low) {
            ConductionSlotRef(kSlotLowVoltage) = 912;
        }
        return;
    }
    if (!(ConductionQRSd() < 120 * ConductionK())) {
        return;
    }
    // Tallest upward wave plus deepest downward wave, an approximate peak-to-peak height in mV.
    auto sum = [](int l) { return ConductionRmax(l) + std::max({ConductionAbsQ(l), AbsS(l), std::fabs(ConductionL(l).s2)}); };
    int nL = 0, nC = 0, nC2 = 0;
    for (int l = kConductionI; l <= kConductionAVF; ++l) {
        nL += sum(l) < 0.5f ? 1 : 0;
    }
    for (int l = kConductionV1; l <= kConductionV6; ++l) {
        nC += sum(l) < 1.0f ? 1 : 0;
        nC2 += (l >= kConductionV4 && sum(l) < 0.5f) ? 1 : 0;
    }
    // The chest counts as low when all six leads are under 1.0 mV, or when V4 to V6 are all under
    // 0.5 mV, whatever V1 to V3 show. Limb and chest together give 911, limb alone 912, chest
    // alone 913.
    const bool chest = nC == 6 || nC2 == 3;
    if (nL == 6) {
        ConductionSlotRef(kSlotLowVoltage) = chest ? 911 : 912;
    } else if (chest) {
        ConductionSlotRef(kSlotLowVoltage) = 913;
    }
}

void EvaluateRightHypertrophy()
{
    if (ConductionSlotIn(kSlotRightBundle, {721, 722})) {
        return;
    }
    const LeadInterp& v1 = ConductionL(kConductionV1);
    const LeadInterp& v6 = ConductionL(kConductionV6);
    if (ConductionPaediatric()) {
        if (ConductionSlotIs(kSlotRightBundle, 723) || ConductionSlotIs(kSlotLeftBundle, 711)) {
            return;
        }
        const int age = ConductionAgeYears();
        // Any one of the alternatives suffices. The checks for an S duration and an S amplitude
        // above 0 come before the R/S ratios and keep them from dividing by zero.
        bool rvh = (ConductionSmax(kConductionV6) > BandF(24) + 0.2f && v6.p2p < 4 * ConductionSmax(kConductionV6)) ||
                   (v6.sd != 0 && ConductionSmax(kConductionV6) > 0 && ConductionRmax(kConductionV6) / ConductionSmax(kConductionV6) < BandF(26)) ||
                   (v1.sd != 0 && ConductionSmax(kConductionV1) > 0 && ConductionRmax(kConductionV1) / ConductionSmax(kConductionV1) > BandF(20)) ||
                   (age >= 1 && age <= 7 && v1.t1 > 0.1f && v1.t2 == 0 && v6.stAtJ8 > 0 && ConductionL(kConductionV5).tAmplitude > 0.05f &&
                    v6.tAmplitude > 0.05f) ||
                   (ConductionRmax(kConductionV1) > 0.5f && ConductionAbsQ(kConductionV1) > 0.02f);
        if (!rvh) {
            return;
        }
        ConductionSlotRef(kSlotRightHypertrophy) = 311;
        if (!(ConductionRmax(kConductionV1) > BandF(14) || (ConductionRmax(kConductionV1) > 0.75f && ConductionAbsQ(kConductionV1) > 0.02f))) {
            return;
        }
        ConductionSlotRef(kSlotRightHypertrophy) = 312;
        bool falling = true, negRight = true;
        for (int l : {kConductionV1, kConductionV2, kConductionV3}) {
            const LeadInterp& x = ConductionL(l);
            // Either drop below the J level is enough here, unlike in `RightPrecordialStrain`,
            // which wants a steady fall.
            falling = falling && (x.stAtJ16 < x.stAtJ || x.stAtJ8 < x.stAtJ);
            negRight = negRight && (x.stAtJ16 < -0.1f || x.stAtJ8 < -0.1f || x.t1 < -0.1f);
        }
        int negLeft = 0;
        for (int l : {kConductionV4, kConductionV5, kConductionV6}) {
            const LeadInterp& x = ConductionL(l);
            negLeft += (x.stAtJ16 < -0.1f || x.stAtJ8 < -0.1f || x.t1 < -0.1f) ? 1 : 0;
        }
        // Negative ST or T in V1 to V3 counts as right-sided only if at most one of V4 to V6 shows
        // it as well.
        if (falling || (negRight && negLeft < 2)) {
            ConductionSlotRef(kSlotRightHypertrophy) = 313;
        }
        return;
    }

    const int axis = Axis();
    const int age = ConductionAgeYears();
    if (ConductionQRSd() > 140 * ConductionK() || v1.pol == -1 || axis < 60 || (age > 17 && ConductionSmax(kConductionV1) > 1.0f)) {
        return;
    }
    const bool indeterminate = ConductionSlotIs(kSlotIndeterminateAxis, 26);
    int points = 0;
    // Picks one of two scoring schemes. Everyone over 17, and younger patients whose V1 R is under
    // half the S, get the first; the others get the second, which relies on the age and sex
    // limits. Four points are needed in both.
    if (age > 17 || 2 * ConductionRmax(kConductionV1) < AbsS(kConductionV1)) {
        points += ConductionRmax(kConductionV1) > 0.5f ? 1 : 0;
        const float opposing = std::max(ConductionAbsQ(kConductionV1), ConductionSmax(kConductionV1));
        // With R 1.2 and S 0.3 mV in V1, the height above 0.5, the dominance and the margin above
        // 0.5 give one point each. An axis of 112 adds three more, for a total of 6 and code 312.
        if (ConductionRmax(kConductionV1) > opposing) {
            points += 1;
            points += ConductionRmax(kConductionV1) - opposing > 0.5f ? 1 : 0;
        }
        if ((Net(kConductionV5) < 0 && AbsS(kConductionV5) > 0.5f) || (Net(kConductionV6) < 0 && AbsS(kConductionV6) > 0.5f)) {
            points += 1;
        }
        if (!indeterminate) {
            points += (axis > 89 ? 1 : 0) + (axis > 99 ? 1 : 0) + (axis > 109 ? 1 : 0);
        }
        if (State().globalPart.heartRate < 120) {
            for (int l : {kConductionII, kConductionIII, kConductionAVF, kConductionV1, kConductionV2}) {
                if (ConductionL(l).p1 > 0.25f) {
                    points += 1;
                    // Stops at the first tall P, so the P wave adds one point at most.
                    break;
                }
            }
        }
        points += ConductionSlotIs(kSlotS1S2S3, 23) ? 1 : 0;
        points += age > 30 ? 1 : 0;
        points += indeterminate ? 1 : 0;
    } else {
        const AgeSexLimits& lim = Lim();
        points += (ConductionAbsQ(kConductionV1) > 0.04f && v1.r > 0.7f && AbsS(kConductionV1) < 0.5f) ? 3 : 0;
        points += v1.r > lim.rV1 ? 3 : 0;
        points += AbsS(kConductionV6) > lim.sV6 ? 3 : 0;
        if ((ConductionSlotIs(kSlotRightBundle, 724) && AbsS(kConductionV1) < 0.5f && v1.r2 > 1.0f && age != 0) || v1.r2 > 1.5f) {
            points += 2;
        }
        points += (ConductionL(kConductionV5).r + AbsS(kConductionV1) < AbsS(kConductionV5) + v1.r && age > 2) ? 3 : 0;
        if (ConductionSlotIs(kSlotAxisDeviation, 24) || ConductionSlotIs(kSlotAxisDeviation, 25)) {
            points += ConductionSlotIs(kSlotAxisDeviation, 24) ? 2 : 1;
            points += ConductionSlotIs(kSlotRightBundle, 723) ? 1 : 0;
        }
    }
    if (ConductionSlotIs(kSlotRightBundle, 723) && (v1.r > 1.0f || v1.r2 > 1.0f) && axis > 109) {
        points = 6;
    }
    if (points < 4) {
        return;
    }
    // From four points on, the right axis is attributed to the hypertrophy and the posterior
    // fascicular code is dropped, so `EvaluateConductionBlocks` must have run before.
    ConductionSlotRef(kSlotLeftPosteriorFascicle) = 0;
    if (ConductionQRSd() < 120 * ConductionK() && RightPrecordialStrain()) {
        ConductionSlotRef(kSlotRightHypertrophy) = 313;
    } else {
        ConductionSlotRef(kSlotRightHypertrophy) = points >= 6 ? 312 : 311;
    }
}

void EvaluateLeftHypertrophy()
{
    if (ConductionSlotIs(kSlotLeftBundle, 711)) {
        return;
    }
    if (ConductionPaediatric()) {
        if (ConductionSlotIn(kSlotRightBundle, {721, 722})) {
            return;
        }
        const float sV1 = ConductionSmax(kConductionV1), rV6 = ConductionRmax(kConductionV6);
        if ((sV1 > BandF(17) && ConductionL(kConductionV1).p2p < 4 * sV1) || rV6 > BandF(21)) {
            ConductionSlotRef(kSlotLeftHypertrophy) = 322;
            // Raised to 323 either by the sum of both waves or by both exceeding their own limit
            // by more than 0.5 mV.
            if (sV1 + rV6 > BandF(27) || (sV1 > BandF(17) + 0.5f && rV6 > BandF(21) + 0.5f)) {
                ConductionSlotRef(kSlotLeftHypertrophy) = 323;
            }
            if (LateralStrain() && !AtrialFibrillationSlotSet()) {
                ConductionSlotRef(kSlotLeftHypertrophy) = 325;
            }
        }
        return;
    }
    if (ConductionQRSd() > 140 * ConductionK() && Net(kConductionV1) < 0) {
        return;
    }
    const int age = ConductionAgeYears();
    if (age < 20) {
        return;
    }
    const float sLimit = age < 30 ? 3.0f : 2.4f;
    const float rLimit = age < 30 ? 3.0f : 2.6f;
    const float sumLimit = age < 30 ? 4.5f : age < 40 ? 4.0f : 3.5f;
    // At age 45, an aVL R of 1.35 scores 3, a V1 S of 2.5 scores 1, a V5 R of 1.5 scores 0 and the
    // sum of 4.0 scores 2. The total of 6 gives 323.
    int score = StepPoints(ConductionRmax(kConductionAVL), 1.1f, 0.1f) + StepPoints(ConductionSmax(kConductionV1), sLimit, 0.2f) +
                StepPoints(ConductionRmax(kConductionV5), rLimit, 0.2f) + StepPoints(ConductionSmax(kConductionV1) + std::max(ConductionRmax(kConductionV5), ConductionRmax(kConductionV6)), sumLimit, 0.3f);
    if (score >= 1) {
        ConductionSlotRef(kSlotLeftHypertrophy) = score >= 5 ? 323 : score >= 3 ? 322 : 321;
        // Takes effect only if `EvaluateLeftAtrium` has already filled its slot. Strain is tested
        // afterwards and replaces the code with 325.
        if (ConductionSlotIn(kSlotLeftAtrial, {331, 332})) {
            ConductionSlotRef(kSlotLeftHypertrophy) = 323;
        }
        if (LateralStrain() && !AtrialFibrillationSlotSet()) {
            ConductionSlotRef(kSlotLeftHypertrophy) = 325;
        }
        // From 115 ms on, the hypertrophy is taken to account for the widening, and the lesser
        // conduction codes are removed. A 721 or 722 leaves all of them in place.
        if (ConductionQRSd() >= 115 && !ConductionSlotIn(kSlotRightBundle, {721, 722})) {
            if (ConductionSlotIn(kSlotRightBundle, {723, 724})) {
                ConductionSlotRef(kSlotRightBundle) = 0;
            }
            if (ConductionSlotIs(kSlotNonspecificBlock, 741)) {
                ConductionSlotRef(kSlotNonspecificBlock) = 0;
            }
            if (ConductionSlotIs(kSlotLeftBundle, 712)) {
                ConductionSlotRef(kSlotLeftBundle) = 0;
            }
        }
    }
    // Stored even when the score is 0, because `EvaluateBiventricular` reads it; the early returns
    // above leave the slot as it was.
    ConductionSlotRef(kSlotHypertrophyNote) = score;
}

void EvaluateBiventricular()
{
    int32_t& note = ConductionSlotRef(kSlotBiventricularNote);
    if (ConductionPaediatric()) {
        const int32_t lv = ConductionSlotRef(kSlotLeftHypertrophy), rv = ConductionSlotRef(kSlotRightHypertrophy);
        // Only the stronger grades combine: 323 with 312 gives 1, and a pairing with 325 or 313
        // gives 2. A 322 or 311 on either side leaves 0.
        note = (lv == 323 && rv == 312) ? 1 : (lv == 325 && rv == 312) ? 2 : ((lv == 323 || lv == 325) && rv == 313) ? 2 : 0;
        return;
    }
    const LeadInterp& v1 = ConductionL(kConductionV1);
    const LeadInterp& v6 = ConductionL(kConductionV6);
    const bool noDeepV1 = !(ConductionAbsQ(kConductionV1) >= 0.5f || AbsS(kConductionV1) >= 0.5f || std::fabs(v1.s2) >= 0.5f);
    const bool a = (ConductionSlotRef(kSlotHypertrophyNote) >= 1 && ConductionSlotIn(kSlotRightHypertrophy, {312, 313})) ||
                   (ConductionAgeYears() > 29 && Axis() > 89 && (ConductionRmax(kConductionV5) >= 2.6f || ConductionRmax(kConductionV6) >= 2.6f)) ||
                   (noDeepV1 && (v6.r >= 2.6f || v6.r2 >= 2.6f));
    if (!a) {
        return;
    }
    // Both sides are rewritten to match the note, whatever grade they held before: 312 on the
    // right, and 325 or 322 on the left.
    ConductionSlotRef(kSlotRightHypertrophy) = 312;
    if ((RightPrecordialStrain() && ConductionQRSd() < 120 * ConductionK()) || LateralStrain()) {
        note = 2;
        ConductionSlotRef(kSlotLeftHypertrophy) = 325;
    } else {
        note = 1;
        ConductionSlotRef(kSlotLeftHypertrophy) = 322;
    }
}

void EvaluateRightAtrium()
{
    const RestState& s = State();
    if (ConductionPaediatric()) {
        if (s.globalPart.pr == 0 || ConductionSlotRef(kSlotPreexcitation) != 0 || ConductionSlotRef(kSlotIntermittentPreexcitation) != 0) {
            return;
        }
        for (int l = 0; l < kStandardLeads; ++l) {
            if (ConductionL(l).p1 > 0.25f || ConductionL(l).p2 > 0.25f) {
                ConductionSlotRef(kSlotRightAtrial) = 342;
                return;
            }
        }
        return;
    }
    if (s.globalPart.heartRate >= 120) {
        return;
    }
    bool tall = false;
    for (int l : {kConductionII, kConductionIII, kConductionAVF, kConductionV1, kConductionV2}) {
        tall = tall || ConductionL(l).p1 > 0.25f || ConductionL(l).p2 > 0.25f;
    }
    if (!tall) {
        return;
    }
    if (ConductionL(kConductionII).p1 > 0.3f || ConductionL(kConductionII).p2 > 0.3f || ConductionL(kConductionIII).p1 > 0.3f) {
        ConductionSlotRef(kSlotRightAtrial) = 342;
        return;
    }
    // Lead II and the first P part of III are known to be at most 0.3 mV after the return above,
    // so only the remaining values are tested. A highest P of 0.27 gives 341, one of 0.32 in aVF
    // gives 342.
    bool small = ConductionL(kConductionIII).p2 <= 0.3f;
    for (int l : {kConductionAVF, kConductionV1, kConductionV2}) {
        small = small && ConductionL(l).p1 <= 0.3f && ConductionL(l).p2 <= 0.3f;
    }
    ConductionSlotRef(kSlotRightAtrial) = small ? 341 : 342;
}

void EvaluateLeftAtrium()
{
    const LeadInterp& v1 = ConductionL(kConductionV1);
    if (ConductionPaediatric()) {
        if (!(v1.p1d > 40)) {
            return;
        }
        // The shorter the second P part in V1, the deeper it must be: at 55 ms it has to fall
        // below -0.125 mV, at 45 ms below -0.15 mV.
        if ((v1.p2d > 60 && v1.p2 < -0.1f) || (v1.p2d > 50 && v1.p2 < -0.125f) || (v1.p2d > 40 && v1.p2 < -0.15f)) {
            ConductionSlotRef(kSlotLeftAtrial) = 331;
            if (v1.p2 < -0.2f || (ConductionL(kConductionII).p1d + ConductionL(kConductionII).p2d > 140 && v1.p2 < -0.1f)) {
                ConductionSlotRef(kSlotLeftAtrial) = 332;
            }
        }
        return;
    }
    if (!(std::fabs(State().globalPart.atrialPValue) >= 4.0f)) {
        return;
    }
    // Depth and duration must come from the same part of the P wave; a deep first part and a long
    // second part do not combine.
    if ((v1.p1 < -0.2f && v1.p1d > 60) || (v1.p2 < -0.2f && v1.p2d > 60)) {
        ConductionSlotRef(kSlotLeftAtrial) = 332;
    } else if ((v1.p1 < -0.1f && v1.p1d > 60) || (v1.p2 < -0.1f && v1.p2d > 60)) {
        ConductionSlotRef(kSlotLeftAtrial) = 331;
    }
}

void EvaluatePulmonaryPattern()
{
    const int axis = Axis();
    const AgeSexLimits& lim = Lim();
    int points = 0;
    // Four points are required, and the slots read here count only if their evaluators ran first.
    // A right atrial code, a right axis and a 912 make 3, which is not enough; a dominant S in V5
    // with small R waves in V6 adds 2 and yields 974.
    points += ConductionSlotIn(kSlotRightAtrial, {341, 342}) ? 1 : 0;
    points += (axis >= -90 && axis < lim.abnormalLeftAxis) ? 1 : 0;
    points += (axis > lim.moderateRightAxis && axis < 271) ? 1 : 0;
    points += ConductionSlotIs(kSlotIndeterminateAxis, 26) ? 1 : 0;
    points += ConductionSlotIs(kSlotS1S2S3, 23) ? 1 : 0;
    points += ConductionSlotIn(kSlotLowVoltage, {912, 913}) ? 1 : 0;
    points += (ConductionRmax(kConductionV5) < ConductionSmax(kConductionV5) && ConductionL(kConductionV6).r < 0.5f && ConductionL(kConductionV6).r2 < 0.5f) ? 2 : 0;
    if (ConductionQRSd() < 120 * ConductionK() && points > 3) {
        ConductionSlotRef(kSlotPulmonaryPattern) = 974;
    }
}

}  // namespace ecginterp
