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

enum Lead { kI, kII, kIII, kAVR, kAVL, kAVF, kV1, kV2, kV3, kV4, kV5, kV6 };
constexpr int kLateral[] = {kI, kAVL, kV4, kV5, kV6};

int32_t& SlotRef(int slot) { return State().slots[slot]; }
bool SlotIs(int slot, int32_t code) { return State().slots[slot] == code; }
bool SlotIn(int slot, std::initializer_list<int32_t> codes)
{
    const int32_t v = State().slots[slot];
    return v != 0 && std::find(codes.begin(), codes.end(), v) != codes.end();
}
float K() { return State().ageSex.durationScale; }
float QRSd() { return static_cast<float>(State().globalPart.qrsDuration); }
int Axis() { return static_cast<int16_t>(State().globalPart.qrsAxis); }
const LeadInterp& L(int lead) { return State().leadInterp[lead]; }
int AgeYears() { return State().patient.ageYears; }
bool Paediatric() { return State().patient.ageDays <= 5400; }
int BandI(int i) { return State().ageBand[i].i; }
float BandF(int i) { return State().ageBand[i].f; }
const AgeSexLimits& Lim() { return State().ageSex; }

float Rmax(int l) { return std::max(L(l).r, L(l).r2); }
float Smax(int l) { return std::max(std::fabs(L(l).s), std::fabs(L(l).s2)); }
float AbsQ(int l) { return std::fabs(L(l).q); }
float AbsS(int l) { return std::fabs(L(l).s); }
int Net(int l) { return L(l).qrsArea; }
float RDurations(int l) { return static_cast<float>(L(l).rd + L(l).r2d); }

// Whole steps of `step` by which x exceeds `limit`, plus one; 0 when it does not exceed it.
int StepPoints(float x, float limit, float step)
{
    if (!(x > limit)) {
        return 0;
    }
    return 1 + static_cast<int>(std::floor((static_cast<double>(x) - limit) / step + 1e-6));
}

bool RightPrecordialStrain()
{
    bool each = true, st1 = true, st3 = true, t1 = true;
    for (int l : {kV1, kV2, kV3}) {
        const LeadInterp& x = L(l);
        each = each && x.stAtJ16 < x.stAtJ && x.stAtJ8 < x.stAtJ16;
        st1 = st1 && x.stAtJ < -0.1f;
        st3 = st3 && x.stAtJ8 < -0.1f;
        t1 = t1 && x.t1 < -0.1f;
    }
    return each || st1 || st3 || t1;
}

bool LateralStrain()
{
    for (int l : kLateral) {
        const LeadInterp& x = L(l);
        if ((x.stAtJ16 < x.stAtJ || x.stAtJ8 < x.stAtJ) && x.stAtJ8 < -0.05f && x.r > 1.1f) {
            return true;
        }
    }
    return false;
}

bool AtrialFibrillationSlotSet() { return SlotRef(kSlotAtrialFibrillation) != 0; }

}  // namespace

void EvaluateConductionBlocks()
{
    const float k = K();
    const float qrsd = QRSd();
    const AgeSexLimits& lim = Lim();
    int nS1 = 0, nS2 = 0, nRshort = 0, nR = 0;
    for (int l : kLateral) {
        nS1 += L(l).sd >= lim.wideS ? 1 : 0;
        nS2 += L(l).sd >= lim.wideS2 ? 1 : 0;
        nRshort += L(l).rd < lim.shortR ? 1 : 0;
    }
    for (int l : {kI, kAVL, kV5, kV6}) {
        nR += L(l).rd >= lim.wideR ? 1 : 0;
    }
    const LeadInterp& v1 = L(kV1);
    const bool v1Pattern = v1.sd != 0 && !(v1.r2d != 0 && v1.s2d == 0);

    if ((v1.r2 - v1.stAtJ > 0.2f && v1.r2d > 20 && v1.s2d == 0) ||
        (v1.r - v1.stAtJ > 0.2f && v1.rd > 20 && v1.s == 0 && v1.q != 0)) {
        SlotRef(kSlotRightBundle) = 724;
    }
    auto tallRight = [](int l) {
        const LeadInterp& x = L(l);
        return (x.rd > 29 && x.r > 0.1f && x.sd == 0) || (x.r2d > 29 && x.r2 > 0.1f && x.s2d == 0);
    };
    if (qrsd > 90 * k && qrsd < 120 * k && nS1 > 1 && (tallRight(kV1) || tallRight(kV2))) {
        SlotRef(kSlotRightBundle) = 723;
    }
    if ((qrsd >= 120 * k && Net(kV1) > 0 && nS1 > 1 && nRshort > 3 && !v1Pattern) ||
        (qrsd >= 105 * k && (v1.rd > 60 || v1.r2d > 60) && Net(kV1) > 0 && nS2 > 2)) {
        SlotRef(kSlotRightBundle) = 722;
    }
    if (SlotIn(kSlotRightBundle, {722, 723}) && ((AgeYears() != 0 && Rmax(kV1) > 1.5f) || Rmax(kV1) > 2.0f)) {
        const int low = AgeYears() < 15 ? 121 : 110;
        if (Axis() >= low && Axis() <= 270) {
            SlotRef(kSlotRightBundle) = 721;
            SlotRef(kSlotLeftPosteriorFascicle) = 0;
        }
    }
    auto deepLeft = [](int l) { return L(l).qd >= 80 || L(l).sd >= 80; };
    int lateralQ = 0;
    for (int l : {kI, kV5, kV6}) {
        lateralQ += L(l).q != 0 ? 1 : 0;
    }
    if (qrsd > 105 * k && Net(kV1) < 0 && Net(kV2) < 0 && deepLeft(kV1) && deepLeft(kV2) && lateralQ < 2 && nR >= 2) {
        SlotRef(kSlotLeftBundle) = 712;
    }
    if (SlotIs(kSlotLeftBundle, 712)) {
        const bool longR = RDurations(kI) >= lim.shortR || RDurations(kAVL) >= lim.shortR || RDurations(kV6) >= lim.shortR;
        auto slowR = [qrsd](int l) { return L(l).r * qrsd < 4.0f * Net(l); };
        if (longR && (slowR(kI) || slowR(kV6))) {
            const float sum = RDurations(kI) + RDurations(kAVL) + RDurations(kV6);
            if (qrsd >= 160 * k) {
                SlotRef(kSlotLeftBundle) = 711;
            } else if (qrsd >= 140 * k) {
                if (sum >= lim.rSum) {
                    SlotRef(kSlotLeftBundle) = 711;
                }
            } else if (qrsd >= 120 * k && sum >= lim.rSum) {
                int broad = 0;
                for (int l : {kV6, kAVL, kI}) {
                    broad += static_cast<float>(L(l).qrsEnd - L(l).qrsOnset) * L(l).r < 2.5f * Net(l) ? 1 : 0;
                }
                if (broad >= 2) {
                    SlotRef(kSlotLeftBundle) = 711;
                }
            }
        }
    }
    const int axis = Axis();
    if (axis >= -89 && axis <= -45 && AbsQ(kI) < L(kI).r && AbsQ(kAVL) < L(kAVL).r && L(kI).q != 0 &&
        (Rmax(kII) < AbsS(kII) || Rmax(kII) < std::fabs(L(kII).s2)) && !SlotIs(kSlotLeftBundle, 711)) {
        SlotRef(kSlotLeftAnteriorFascicle) = 731;
    }
    if (!SlotIs(kSlotS1S2S3, 23) && !SlotIs(kSlotPulmonaryPattern, 974) && !SlotIs(kSlotRightBundle, 721) && axis >= 111 &&
        axis <= 179 && !SlotIs(kSlotIndeterminateAxis, 26) && AbsQ(kIII) < L(kIII).r && AbsQ(kAVF) < L(kAVF).r &&
        L(kIII).q != 0 && L(kAVF).q != 0) {
        SlotRef(kSlotLeftPosteriorFascicle) = 732;
    }
    if (SlotRef(kSlotLeftBundle) == 0 && SlotRef(kSlotRightBundle) == 0) {
        if (qrsd > 125 * k) {
            SlotRef(kSlotNonspecificBlock) = 741;
        } else if (qrsd >= 118 * k) {
            SlotRef(kSlotConductionDelay) = 742;
            SlotRef(kSlotLeftPosteriorFascicle) = 0;
        }
    }
}

void EvaluateAxis()
{
    const int axis = Axis();
    if (Paediatric()) {
        auto bigQ = [](int l) { return AbsQ(l) > 0.04f; };
        if (axis < BandI(3)) {
            SlotRef(kSlotAxisDeviation) = 22;
        }
        if (axis > BandI(4) && (bigQ(kI) || bigQ(kAVL)) && !bigQ(kII) && !bigQ(kIII) && !bigQ(kAVF)) {
            SlotRef(kSlotAxisDeviation) = 22;
        }
        if (axis >= BandI(2)) {
            SlotRef(kSlotAxisDeviation) = 24;
        }
        if (axis >= BandI(4) && !bigQ(kI) && !bigQ(kAVL) && (bigQ(kII) || bigQ(kIII) || bigQ(kAVF))) {
            SlotRef(kSlotAxisDeviation) = 24;
        }
    } else {
        const AgeSexLimits& lim = Lim();
        if (lim.moderateRightAxis < axis && axis <= lim.abnormalRightAxis) {
            SlotRef(kSlotAxisDeviation) = 25;
        }
        if (lim.abnormalRightAxis < axis && axis < 271) {
            SlotRef(kSlotAxisDeviation) = 24;
        }
        if (lim.abnormalLeftAxis < axis && axis <= lim.moderateLeftAxis) {
            SlotRef(kSlotAxisDeviation) = 21;
        }
        if (-89 <= axis && axis <= lim.abnormalLeftAxis) {
            SlotRef(kSlotAxisDeviation) = 22;
        }
    }
    const bool adultRange = Paediatric() || axis < -89 || axis > Lim().abnormalLeftAxis;
    if (SlotRef(kSlotAxisDeviation) == 0 && adultRange) {
        bool small = true;
        for (int l : {kI, kII, kIII}) {
            const float r = L(l).r + L(l).r2;
            const float s = std::fabs(L(l).s + L(l).s2);
            small = small && (r - s) < 0.33f * (r + s);
        }
        if (small) {
            SlotRef(kSlotIndeterminateAxis) = 26;
        }
    }
    if (QRSd() < 120 * K() && AgeYears() > 15) {
        bool exception = false;
        for (int l : {kI, kII, kIII}) {
            exception = exception || AbsS(l) <= L(l).r;
        }
        exception = exception && (AbsS(kI) <= 0.3f || AbsS(kII) <= 0.4f || AbsS(kIII) <= 0.7f);
        bool all = true;
        for (int l : {kI, kII, kIII}) {
            all = all && L(l).r2 == 0 && AbsS(l) > 0.2f;
        }
        if (!exception && all) {
            SlotRef(kSlotS1S2S3) = 23;
        }
    }
}

void EvaluateLowVoltage()
{
    if (Paediatric()) {
        if (QRSd() > 120) {
            return;
        }
        if (L(kI).p2p + L(kII).p2p + L(kIII).p2p == 0) {
            SlotRef(kSlotLowVoltage) = 912;
            return;
        }
        bool low = true;
        for (int l = kI; l <= kAVF; ++l) {
            low = low && L(l).p2p == 0;
        }
        for (int l = kV1; l <= kV6; ++l) {
            low = low && L(l).p2p <= 1;
        }
        if (low) {
            SlotRef(kSlotLowVoltage) = 912;
        }
        return;
    }
    if (!(QRSd() < 120 * K())) {
        return;
    }
    auto sum = [](int l) { return Rmax(l) + std::max({AbsQ(l), AbsS(l), std::fabs(L(l).s2)}); };
    int nL = 0, nC = 0, nC2 = 0;
    for (int l = kI; l <= kAVF; ++l) {
        nL += sum(l) < 0.5f ? 1 : 0;
    }
    for (int l = kV1; l <= kV6; ++l) {
        nC += sum(l) < 1.0f ? 1 : 0;
        nC2 += (l >= kV4 && sum(l) < 0.5f) ? 1 : 0;
    }
    const bool chest = nC == 6 || nC2 == 3;
    if (nL == 6) {
        SlotRef(kSlotLowVoltage) = chest ? 911 : 912;
    } else if (chest) {
        SlotRef(kSlotLowVoltage) = 913;
    }
}

void EvaluateRightHypertrophy()
{
    if (SlotIn(kSlotRightBundle, {721, 722})) {
        return;
    }
    const LeadInterp& v1 = L(kV1);
    const LeadInterp& v6 = L(kV6);
    if (Paediatric()) {
        if (SlotIs(kSlotRightBundle, 723) || SlotIs(kSlotLeftBundle, 711)) {
            return;
        }
        const int age = AgeYears();
        bool rvh = (Smax(kV6) > BandF(24) + 0.2f && v6.p2p < 4 * Smax(kV6)) ||
                   (v6.sd != 0 && Smax(kV6) > 0 && Rmax(kV6) / Smax(kV6) < BandF(26)) ||
                   (v1.sd != 0 && Smax(kV1) > 0 && Rmax(kV1) / Smax(kV1) > BandF(20)) ||
                   (age >= 1 && age <= 7 && v1.t1 > 0.1f && v1.t2 == 0 && v6.stAtJ8 > 0 && L(kV5).tAmplitude > 0.05f &&
                    v6.tAmplitude > 0.05f) ||
                   (Rmax(kV1) > 0.5f && AbsQ(kV1) > 0.02f);
        if (!rvh) {
            return;
        }
        SlotRef(kSlotRightHypertrophy) = 311;
        if (!(Rmax(kV1) > BandF(14) || (Rmax(kV1) > 0.75f && AbsQ(kV1) > 0.02f))) {
            return;
        }
        SlotRef(kSlotRightHypertrophy) = 312;
        bool falling = true, negRight = true;
        for (int l : {kV1, kV2, kV3}) {
            const LeadInterp& x = L(l);
            falling = falling && (x.stAtJ16 < x.stAtJ || x.stAtJ8 < x.stAtJ);
            negRight = negRight && (x.stAtJ16 < -0.1f || x.stAtJ8 < -0.1f || x.t1 < -0.1f);
        }
        int negLeft = 0;
        for (int l : {kV4, kV5, kV6}) {
            const LeadInterp& x = L(l);
            negLeft += (x.stAtJ16 < -0.1f || x.stAtJ8 < -0.1f || x.t1 < -0.1f) ? 1 : 0;
        }
        if (falling || (negRight && negLeft < 2)) {
            SlotRef(kSlotRightHypertrophy) = 313;
        }
        return;
    }

    const int axis = Axis();
    const int age = AgeYears();
    if (QRSd() > 140 * K() || v1.pol == -1 || axis < 60 || (age > 17 && Smax(kV1) > 1.0f)) {
        return;
    }
    const bool indeterminate = SlotIs(kSlotIndeterminateAxis, 26);
    int points = 0;
    if (age > 17 || 2 * Rmax(kV1) < AbsS(kV1)) {
        points += Rmax(kV1) > 0.5f ? 1 : 0;
        const float opposing = std::max(AbsQ(kV1), Smax(kV1));
        if (Rmax(kV1) > opposing) {
            points += 1;
            points += Rmax(kV1) - opposing > 0.5f ? 1 : 0;
        }
        if ((Net(kV5) < 0 && AbsS(kV5) > 0.5f) || (Net(kV6) < 0 && AbsS(kV6) > 0.5f)) {
            points += 1;
        }
        if (!indeterminate) {
            points += (axis > 89 ? 1 : 0) + (axis > 99 ? 1 : 0) + (axis > 109 ? 1 : 0);
        }
        if (State().globalPart.heartRate < 120) {
            for (int l : {kII, kIII, kAVF, kV1, kV2}) {
                if (L(l).p1 > 0.25f) {
                    points += 1;
                    break;
                }
            }
        }
        points += SlotIs(kSlotS1S2S3, 23) ? 1 : 0;
        points += age > 30 ? 1 : 0;
        points += indeterminate ? 1 : 0;
    } else {
        const AgeSexLimits& lim = Lim();
        points += (AbsQ(kV1) > 0.04f && v1.r > 0.7f && AbsS(kV1) < 0.5f) ? 3 : 0;
        points += v1.r > lim.rV1 ? 3 : 0;
        points += AbsS(kV6) > lim.sV6 ? 3 : 0;
        if ((SlotIs(kSlotRightBundle, 724) && AbsS(kV1) < 0.5f && v1.r2 > 1.0f && age != 0) || v1.r2 > 1.5f) {
            points += 2;
        }
        points += (L(kV5).r + AbsS(kV1) < AbsS(kV5) + v1.r && age > 2) ? 3 : 0;
        if (SlotIs(kSlotAxisDeviation, 24) || SlotIs(kSlotAxisDeviation, 25)) {
            points += SlotIs(kSlotAxisDeviation, 24) ? 2 : 1;
            points += SlotIs(kSlotRightBundle, 723) ? 1 : 0;
        }
    }
    if (SlotIs(kSlotRightBundle, 723) && (v1.r > 1.0f || v1.r2 > 1.0f) && axis > 109) {
        points = 6;
    }
    if (points < 4) {
        return;
    }
    SlotRef(kSlotLeftPosteriorFascicle) = 0;
    if (QRSd() < 120 * K() && RightPrecordialStrain()) {
        SlotRef(kSlotRightHypertrophy) = 313;
    } else {
        SlotRef(kSlotRightHypertrophy) = points >= 6 ? 312 : 311;
    }
}

void EvaluateLeftHypertrophy()
{
    if (SlotIs(kSlotLeftBundle, 711)) {
        return;
    }
    if (Paediatric()) {
        if (SlotIn(kSlotRightBundle, {721, 722})) {
            return;
        }
        const float sV1 = Smax(kV1), rV6 = Rmax(kV6);
        if ((sV1 > BandF(17) && L(kV1).p2p < 4 * sV1) || rV6 > BandF(21)) {
            SlotRef(kSlotLeftHypertrophy) = 322;
            if (sV1 + rV6 > BandF(27) || (sV1 > BandF(17) + 0.5f && rV6 > BandF(21) + 0.5f)) {
                SlotRef(kSlotLeftHypertrophy) = 323;
            }
            if (LateralStrain() && !AtrialFibrillationSlotSet()) {
                SlotRef(kSlotLeftHypertrophy) = 325;
            }
        }
        return;
    }
    if (QRSd() > 140 * K() && Net(kV1) < 0) {
        return;
    }
    const int age = AgeYears();
    if (age < 20) {
        return;
    }
    const float sLimit = age < 30 ? 3.0f : 2.4f;
    const float rLimit = age < 30 ? 3.0f : 2.6f;
    const float sumLimit = age < 30 ? 4.5f : age < 40 ? 4.0f : 3.5f;
    int score = StepPoints(Rmax(kAVL), 1.1f, 0.1f) + StepPoints(Smax(kV1), sLimit, 0.2f) +
                StepPoints(Rmax(kV5), rLimit, 0.2f) + StepPoints(Smax(kV1) + std::max(Rmax(kV5), Rmax(kV6)), sumLimit, 0.3f);
    if (score >= 1) {
        SlotRef(kSlotLeftHypertrophy) = score >= 5 ? 323 : score >= 3 ? 322 : 321;
        if (SlotIn(kSlotLeftAtrial, {331, 332})) {
            SlotRef(kSlotLeftHypertrophy) = 323;
        }
        if (LateralStrain() && !AtrialFibrillationSlotSet()) {
            SlotRef(kSlotLeftHypertrophy) = 325;
        }
        if (QRSd() >= 115 && !SlotIn(kSlotRightBundle, {721, 722})) {
            if (SlotIn(kSlotRightBundle, {723, 724})) {
                SlotRef(kSlotRightBundle) = 0;
            }
            if (SlotIs(kSlotNonspecificBlock, 741)) {
                SlotRef(kSlotNonspecificBlock) = 0;
            }
            if (SlotIs(kSlotLeftBundle, 712)) {
                SlotRef(kSlotLeftBundle) = 0;
            }
        }
    }
    SlotRef(kSlotHypertrophyNote) = score;
}

void EvaluateBiventricular()
{
    int32_t& note = SlotRef(kSlotBiventricularNote);
    if (Paediatric()) {
        const int32_t lv = SlotRef(kSlotLeftHypertrophy), rv = SlotRef(kSlotRightHypertrophy);
        note = (lv == 323 && rv == 312) ? 1 : (lv == 325 && rv == 312) ? 2 : ((lv == 323 || lv == 325) && rv == 313) ? 2 : 0;
        return;
    }
    const LeadInterp& v1 = L(kV1);
    const LeadInterp& v6 = L(kV6);
    const bool noDeepV1 = !(AbsQ(kV1) >= 0.5f || AbsS(kV1) >= 0.5f || std::fabs(v1.s2) >= 0.5f);
    const bool a = (SlotRef(kSlotHypertrophyNote) >= 1 && SlotIn(kSlotRightHypertrophy, {312, 313})) ||
                   (AgeYears() > 29 && Axis() > 89 && (Rmax(kV5) >= 2.6f || Rmax(kV6) >= 2.6f)) ||
                   (noDeepV1 && (v6.r >= 2.6f || v6.r2 >= 2.6f));
    if (!a) {
        return;
    }
    SlotRef(kSlotRightHypertrophy) = 312;
    if ((RightPrecordialStrain() && QRSd() < 120 * K()) || LateralStrain()) {
        note = 2;
        SlotRef(kSlotLeftHypertrophy) = 325;
    } else {
        note = 1;
        SlotRef(kSlotLeftHypertrophy) = 322;
    }
}

void EvaluateRightAtrium()
{
    const RestState& s = State();
    if (Paediatric()) {
        if (s.globalPart.pr == 0 || SlotRef(kSlotPreexcitation) != 0 || SlotRef(kSlotIntermittentPreexcitation) != 0) {
            return;
        }
        for (int l = 0; l < kStandardLeads; ++l) {
            if (L(l).p1 > 0.25f || L(l).p2 > 0.25f) {
                SlotRef(kSlotRightAtrial) = 342;
                return;
            }
        }
        return;
    }
    if (s.globalPart.heartRate >= 120) {
        return;
    }
    bool tall = false;
    for (int l : {kII, kIII, kAVF, kV1, kV2}) {
        tall = tall || L(l).p1 > 0.25f || L(l).p2 > 0.25f;
    }
    if (!tall) {
        return;
    }
    if (L(kII).p1 > 0.3f || L(kII).p2 > 0.3f || L(kIII).p1 > 0.3f) {
        SlotRef(kSlotRightAtrial) = 342;
        return;
    }
    bool small = L(kIII).p2 <= 0.3f;
    for (int l : {kAVF, kV1, kV2}) {
        small = small && L(l).p1 <= 0.3f && L(l).p2 <= 0.3f;
    }
    SlotRef(kSlotRightAtrial) = small ? 341 : 342;
}

void EvaluateLeftAtrium()
{
    const LeadInterp& v1 = L(kV1);
    if (Paediatric()) {
        if (!(v1.p1d > 40)) {
            return;
        }
        if ((v1.p2d > 60 && v1.p2 < -0.1f) || (v1.p2d > 50 && v1.p2 < -0.125f) || (v1.p2d > 40 && v1.p2 < -0.15f)) {
            SlotRef(kSlotLeftAtrial) = 331;
            if (v1.p2 < -0.2f || (L(kII).p1d + L(kII).p2d > 140 && v1.p2 < -0.1f)) {
                SlotRef(kSlotLeftAtrial) = 332;
            }
        }
        return;
    }
    if (!(std::fabs(State().globalPart.atrialPValue) >= 4.0f)) {
        return;
    }
    if ((v1.p1 < -0.2f && v1.p1d > 60) || (v1.p2 < -0.2f && v1.p2d > 60)) {
        SlotRef(kSlotLeftAtrial) = 332;
    } else if ((v1.p1 < -0.1f && v1.p1d > 60) || (v1.p2 < -0.1f && v1.p2d > 60)) {
        SlotRef(kSlotLeftAtrial) = 331;
    }
}

void EvaluatePulmonaryPattern()
{
    const int axis = Axis();
    const AgeSexLimits& lim = Lim();
    int points = 0;
    points += SlotIn(kSlotRightAtrial, {341, 342}) ? 1 : 0;
    points += (axis >= -90 && axis < lim.abnormalLeftAxis) ? 1 : 0;
    points += (axis > lim.moderateRightAxis && axis < 271) ? 1 : 0;
    points += SlotIs(kSlotIndeterminateAxis, 26) ? 1 : 0;
    points += SlotIs(kSlotS1S2S3, 23) ? 1 : 0;
    points += SlotIn(kSlotLowVoltage, {912, 913}) ? 1 : 0;
    points += (Rmax(kV5) < Smax(kV5) && L(kV6).r < 0.5f && L(kV6).r2 < 0.5f) ? 2 : 0;
    if (QRSd() < 120 * K() && points > 3) {
        SlotRef(kSlotPulmonaryPattern) = 974;
    }
}

}  // namespace ecginterp
