// Rhythm, AV conduction and global criteria of the final statement stage: atrial fibrillation and
// flutter, AV block, the rhythm by P-wave class and rate, marked irregularity, ectopic beats,
// sinus arrhythmia, undetermined rhythm, short PR, pre-excitation, dextrocardia and limb-lead
// reversal, QT interval and QRS-T angle.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

enum RhythmLead { kRhythmI, kRhythmII, kRhythmIII, kRhythmAVR, kRhythmAVL, kRhythmAVF, kRhythmV1, kRhythmV2, kRhythmV3, kRhythmV4, kRhythmV5, kRhythmV6 };

int32_t& RhythmSlotRef(int slot) { return State().slots[slot]; }
bool RhythmSlotIs(int slot, int32_t code) { return State().slots[slot] == code; }
float RhythmK() { return State().ageSex.durationScale; }
int HR() { return State().globalPart.heartRate; }
int PR() { return State().globalPart.pr; }
int RhythmQRSd() { return State().globalPart.qrsDuration; }
int PAxis() { return static_cast<int16_t>(State().globalPart.pAxis); }
int QrsAxis() { return static_cast<int16_t>(State().globalPart.qrsAxis); }
int TAxis() { return static_cast<int16_t>(State().globalPart.tAxis); }
const LeadInterp& RhythmL(int lead) { return State().leadInterp[lead]; }
int RhythmAgeYears() { return State().patient.ageYears; }
bool RhythmPaediatric() { return State().patient.ageDays <= 5400; }
int Brady() { return State().ageSex.bradycardiaBase; }
int Tachy() { return State().ageSex.tachycardiaLimit; }

const BeatPart& Beats() { return State().beatPart; }
int BeatCount() { return std::clamp(State().beatPart.count, 0, 180); }
int Rr(int i) { return Beats().beats[i].rrBefore; }

// A duration in milliseconds as samples of the record: the beat records count in samples.
float Samples(float ms)
{
    const int rate = State().settings.rate > 0 ? State().settings.rate : 1000;
    return ms * static_cast<float>(rate) / 1000.0f;
}

// QRS duration of the dominant beat in samples.
float DominantWidthSamples()
{
    return Samples(static_cast<float>(RhythmQRSd()));
}

// A beat conducted from the atria spreads through the bundle branches like the dominant beat and
// is no wider than it, even where a bundle-branch block makes every beat wide; a ventricular beat
// bypasses them: wide, and wider than the dominant beat.
bool WideAsVentricular(const BeatRecord& b)
{
    const float w = static_cast<float>(b.qrsDuration);
    return w > Samples(115 * RhythmK()) && w > DominantWidthSamples();
}

// A beat of its own shape (not of the dominant template) whose QRS lasts clearly longer than the
// dominant beat's has left the conduction path of the dominant beat: it spreads (partly) from
// muscle cell to muscle cell, as a ventricular or aberrantly conducted beat does, even when its
// width stays under the wide-QRS limit. The margin is that of the wide-beat count of the
// fibrillation criterion (20 ms beyond the reference width). Without any dominant beat in the
// record there is no shape to differ from, and the test does not apply.
bool WiderShapeThanDominant(const BeatRecord& b)
{
    const float margin = Samples(20.0f * RhythmK());
    return b.dominant == 0 && static_cast<float>(b.qrsDuration) > DominantWidthSamples() + margin;
}

// The cycle of the rhythm: the median RR between consecutive dominant beats, 0 with fewer than
// two such intervals.
int DominantCycle()
{
    const int count = BeatCount();
    std::vector<int> rr;
    for (int i = 1; i < count; ++i) {
        if (Beats().beats[i].dominant != 0 && Beats().beats[i - 1].dominant != 0 && Rr(i) > 0) {
            rr.push_back(Rr(i));
        }
    }
    if (rr.size() < 2) {
        return 0;
    }
    std::nth_element(rr.begin(), rr.begin() + rr.size() / 2, rr.end());
    return rr[rr.size() / 2];
}

// An interpolated beat: an early beat of its own shape after which the next beat comes on time, as
// if the early one had not been there (the two intervals around it add up to one cycle, within a
// tenth). A beat from the atria would have reset the sinus node and a full cycle would follow it;
// only a beat that arises in the ventricles, without reaching the atria, leaves the sinus rhythm
// undisturbed. The beat after it is the sinus beat on time, not a premature one.
bool Interpolated(int i, int cycle)
{
    const int count = BeatCount();
    if (cycle <= 0 || i < 0 || i + 1 >= count || Beats().beats[i].dominant != 0) {
        return false;
    }
    const int64_t before = Rr(i), pair = static_cast<int64_t>(Rr(i)) + Rr(i + 1);
    return 4 * before < 3LL * cycle && 10 * std::llabs(pair - cycle) <= cycle;
}

// A beat of its own shape wider than the dominant beats by the margin of WiderShapeThanDominant,
// both measured on the beats themselves by one method.
bool OwnWidthAboveDominant(const BeatRecord& b)
{
    const int count = BeatCount();
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        if (Beats().beats[i].dominant != 0 && Beats().beats[i].ownQrs > 0) {
            widths.push_back(Beats().beats[i].ownQrs);
        }
    }
    if (widths.empty() || b.dominant != 0) {
        return false;
    }
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return static_cast<float>(b.ownQrs) > static_cast<float>(widths[widths.size() / 2]) + Samples(20.0f * RhythmK());
}

// Mean of the RR before over records 1 .. count - 1.
int MeanRr()
{
    const int count = BeatCount();
    if (count <= 1) {
        return 0;
    }
    int64_t sum = 0;
    for (int i = 1; i < count; ++i) {
        sum += Rr(i);
    }
    return static_cast<int>(sum / (count - 1));
}

// Bigeminal pairs in a list of premature records (ascending record numbers).
int BigeminalPairs(const std::vector<int>& list)
{
    const int count = BeatCount();
    int pairs = 0;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const int p = list[i];
        if (p < count - 2 && p >= 1 && Beats().beats[p - 1].dominant == 1 && Beats().beats[p + 1].dominant == 1 &&
            list[i + 1] == p + 2) {
            ++pairs;
        }
    }
    return pairs;
}

bool RhythmBigeminy(const std::vector<int>& list, bool needMoreThanTwo)
{
    const int pairs = BigeminalPairs(list);
    if (needMoreThanTwo && list.size() <= 2) {
        return false;
    }
    return pairs >= 1 && pairs >= BeatCount() / 4;
}

float RhythmRmax(int l) { return std::max(RhythmL(l).r, RhythmL(l).r2); }

bool IsDextroLead(int l)
{
    const LeadInterp& x = RhythmL(l);
    return (x.p2p < 4 * std::fabs(x.q) && x.r > 0.1f) || (x.r < 0.05f && x.r2 > 0.1f && x.p2p < 4 * std::fabs(x.s));
}

bool RepolarisationExclusions(int32_t repolCCode)
{
    const RestState& s = State();
    if (RhythmQRSd() >= 120 || HR() > 125 || RhythmAgeYears() == 0) {
        return false;
    }
    if (RhythmSlotIs(kSlotNonspecificBlock, 741) || RhythmSlotIs(kSlotRightBundle, 722) || RhythmSlotIs(kSlotLeftBundle, 711)) {
        return false;
    }
    for (int slot = kSlotAnteriorInfarct; slot <= kSlotInferiorInfarct; ++slot) {
        if (s.slots[slot] != 0) {
            return false;
        }
    }
    if (RhythmSlotIs(kSlotRepolB, 562) || RhythmSlotIs(repolCCode == 561 ? kSlotRepolB : kSlotRepolC, repolCCode) ||
        RhythmSlotIs(kSlotRepolA, 51) || RhythmSlotIs(kSlotRightHypertrophy, 313) || RhythmSlotIs(kSlotLeftHypertrophy, 325)) {
        return false;
    }
    return true;
}

}  // namespace

void EvaluateAtrialFibrillationFlutter()
{
    const RestState& s = State();
    const int pClass = ClassifyPAxis();
    const int count = BeatCount();
    if ((pClass != 0 && pClass != 3) || count < 1) {
        return;
    }
    const bool flutter = s.conditions.atrialFlutter != 0;
    const bool fibrillation = s.conditions.atrialFibrillation != 0;
    int64_t widthSum = 0;
    for (int i = 0; i < count; ++i) {
        widthSum += Beats().beats[i].qrsDuration;
    }
    const int64_t meanWidth = widthSum / count;
    const float wideLimit = Samples((flutter ? 130.0f : 120.0f) * RhythmK());
    int nWide = 0, nWider = 0, nShape = 0, nDominant = 0;
    for (int i = 0; i < count; ++i) {
        const BeatRecord& b = Beats().beats[i];
        nShape += WiderShapeThanDominant(b) ? 1 : 0;
        nDominant += b.dominant != 0 ? 1 : 0;
        if (b.dominant != 0 || !(b.qrsDuration > wideLimit)) {
            continue;
        }
        ++nWide;
        nWider += static_cast<float>(b.qrsDuration - meanWidth) > Samples(20) ? 1 : 0;
    }
    if (flutter) {
        RhythmSlotRef(kSlotAtrialFlutter) = 8250;
    } else if (!fibrillation) {
        if (pClass == 3 && HR() >= 140 && HR() <= 154 && RhythmAgeYears() > 2) {
            RhythmSlotRef(kSlotAtrialFlutter) = 82505;
        }
    }
    if (fibrillation) {
        RhythmSlotRef(kSlotAtrialFibrillation) = HR() >= Tachy() ? 82101 : HR() < Brady() ? 82102 : 8210;
    }
    if ((nWider > 0 && nWide == count) || (nWide > 0 && nWide < count) || (nShape > 0 && nDominant > 0)) {
        int32_t& af = RhythmSlotRef(kSlotAtrialFibrillation);
        af = af == 8210 ? 82103 : af == 82101 ? 82108 : af == 82102 ? 82109 : af;
        int32_t& fl = RhythmSlotRef(kSlotAtrialFlutter);
        fl = fl == 8250 ? 82503 : fl;
    }
}

void EvaluateAvBlock()
{
    const ConditionFlags& c = State().conditions;
    if (c.avState == 2) {
        RhythmSlotRef(kSlotAvBlockMobitz) = 622;
    } else if (c.avState == 1) {
        RhythmSlotRef(kSlotAvBlockWenckebach) = 621;
    } else if (c.atrialCode3 != 0) {
        RhythmSlotRef(kSlotAvBlockThird) = 611;
    } else if (PAxis() >= -60 && PAxis() <= 240 && PR() >= 210 * RhythmK()) {
        RhythmSlotRef(kSlotAvBlockFirst) = 623;
    }
}

// The rate that names the rhythm: that of the rhythm's own beats. Ventricular ectopic beats are
// not part of the atrial rhythm, yet their short coupling intervals raise the mean rate of all
// beats: a sinus bradycardia with ventricular bigeminy would read as a normal rate. With ventricular
// beats present, the rate comes from the intervals between consecutive dominant beats; otherwise
// (supraventricular premature beats belong to the atrial rhythm) it is the heart rate.
int RhythmRate()
{
    const int count = BeatCount();
    const BeatPart& bp = Beats();
    int64_t sum = 0;
    int pairs = 0;
    bool ectopic = false;
    for (int i = 0; i < count; ++i) {
        ectopic = ectopic || (bp.beats[i].dominant == 0 && WideAsVentricular(bp.beats[i]));
        if (i >= 1 && bp.beats[i].dominant != 0 && bp.beats[i - 1].dominant != 0 && Rr(i) > 0) {
            sum += Rr(i);
            ++pairs;
        }
    }
    const int rate = State().settings.rate > 0 ? State().settings.rate : 1000;
    if (!ectopic || pairs < 2) {
        return HR();
    }
    return static_cast<int>(60.0 * rate * pairs / static_cast<double>(sum) + 0.5);
}

void EvaluateRateRhythm()
{
    const int hr = RhythmRate();
    const int pClass = ClassifyPAxis();
    const int axis = PAxis();
    if (pClass == 1) {
        RhythmSlotRef(kSlotSinusRate) = hr >= Tachy() ? 8120 : hr < Brady() + 10 ? 8130 : 8110;
    } else if (pClass == 2) {
        const bool shortPr = PR() <= 140 * RhythmK();
        const bool atrial = shortPr ? ((axis >= 120 && axis <= 240) || (axis >= -60 && axis <= -31))
                                    : ((axis >= 120 && axis <= 270) || (axis >= -90 && axis <= -31));
        if (atrial) {
            RhythmSlotRef(kSlotAtrialRhythm) = hr > 100 ? 8220 : 8200;
        }
        if (shortPr && ((axis >= -89 && axis <= -61) || (axis >= 241 && axis <= 270))) {
            if (hr < 71) {
                RhythmSlotRef(kSlotJunctionalRhythm) = 8300;
            } else if (RhythmAgeYears() > 3) {
                RhythmSlotRef(kSlotJunctionalRhythm) = 8320;
            }
            if (hr > 80 && RhythmAgeYears() < 4) {
                RhythmSlotRef(kSlotJunctionalRhythm) = 8320;
            }
        }
    } else if (pClass == 3) {
        if (RhythmSlotRef(kSlotAtrialFibrillation) == 0 && RhythmSlotRef(kSlotAtrialFlutter) == 0 && RhythmQRSd() < 120 * RhythmK()) {
            RhythmSlotRef(kSlotSupraventricularRhythm) = hr >= Tachy() ? 8420 : hr < Brady() ? 8430 : 8400;
        }
        if (RhythmQRSd() >= 120) {
            RhythmSlotRef(kSlotVentricularRhythm) = hr < Tachy() ? 8500 : 8520;
        }
    }
}

void EvaluateMarkedIrregularity()
{
    const int count = BeatCount();
    const int mean = MeanRr();
    int64_t pairs = 0;
    for (int i = 1; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            pairs += 8LL * (Rr(i) - Rr(j)) > mean ? 1 : 0;
        }
    }
    if (HR() < 100 && 3 * pairs > static_cast<int64_t>(count - 2) * (count - 1) && !RhythmSlotIs(kSlotAvBlockWenckebach, 621) &&
        !RhythmSlotIs(kSlotAvBlockMobitz, 622)) {
        RhythmSlotRef(kSlotMarkedIrregularity) = 8002;
    }
}

void EvaluateEctopicBeats()
{
    const int count = BeatCount();
    const int mean = MeanRr();
    const BeatPart& bp = Beats();

    // An atrial premature beat interrupts an atrial rhythm whose P waves are seen: a sinus rhythm, or
    // another atrial rhythm with a P wave before most beats. Where the median beat's P is not sinus
    // and most beats show no P wave, the atrial activity is not followed beat by beat, and an early
    // beat is one more interval of an irregular ventricular response, not a premature atrial beat.
    int withP = 0;
    for (int i = 0; i < count; ++i) {
        withP += bp.beats[i].pClass > 0 ? 1 : 0;
    }
    const bool atrialRhythmSeen = ClassifyPAxis() == 1 || 2 * withP >= count;
    // Interpolation is judged against the cycle of a rhythm whose atrial activity is followed.
    const int cycle = atrialRhythmSeen ? DominantCycle() : 0;
    if (atrialRhythmSeen && RhythmSlotRef(kSlotMarkedIrregularity) == 0 && !RhythmSlotIs(kSlotAvBlockWenckebach, 621) &&
        !RhythmSlotIs(kSlotAvBlockMobitz, 622) && RhythmSlotRef(kSlotSinusArrhythmia) == 0) {
        std::vector<int> premature;
        for (int i = 1; i < count; ++i) {
            if (Interpolated(i, cycle) || Interpolated(i - 1, cycle)) {
                continue;
            }
            if (Rr(i) < mean * 3 / 4 || (static_cast<float>(Rr(i)) < static_cast<float>(mean) - Samples(100) &&
                                         bp.beats[i].pSign == -1)) {
                premature.push_back(i);
            }
        }
        if (!premature.empty()) {
            RhythmSlotRef(kSlotSupraventricularEctopics) = premature.size() <= 2 ? 8470 : 8474;
            if (premature.size() >= 3 && RhythmBigeminy(premature, false)) {
                RhythmSlotRef(kSlotSupraventricularEctopics) = 8475;
            }
        }
    }

    std::vector<int> ventricular, ectopic;
    bool record0Ventricular = false, record0Ectopic = false;
    const float k = RhythmK();
    for (int i = 0; i < count; ++i) {
        const BeatRecord& b = bp.beats[i];
        if (b.dominant != 0) {
            continue;
        }
        const bool hasAfter = i + 1 < count;
        const float after = hasAfter ? static_cast<float>(Rr(i + 1)) : 0.0f;
        const float rr = static_cast<float>(Rr(i)), meanRr = static_cast<float>(mean);
        bool qualifies;
        if (i == 0) {
            qualifies = hasAfter && after > meanRr + Samples(100);
        } else {
            const float margin = Samples(b.pClass > 0 ? 100.0f : 40.0f);
            qualifies = rr + margin < meanRr || (hasAfter && after > meanRr + margin);
        }
        if (!qualifies && !Interpolated(i, cycle)) {
            continue;
        }
        const float w = static_cast<float>(b.qrsDuration);
        if (WideAsVentricular(b) || (Interpolated(i, cycle) && OwnWidthAboveDominant(b))) {
            if (i == 0) record0Ventricular = true; else ventricular.push_back(i);
        } else if (w > Samples(60 * k) && (i != 0 || w < Samples(115 * k))) {
            if (i == 0) record0Ectopic = true; else ectopic.push_back(i);
        }
    }
    const size_t nv = ventricular.size() + (record0Ventricular ? 1 : 0);
    const size_t ne = ectopic.size() + (record0Ectopic ? 1 : 0);
    if (nv > 0) {
        RhythmSlotRef(kSlotVentricularEctopics) = nv <= 2 ? 8570 : 8574;
        if (RhythmBigeminy(ventricular, true)) {
            RhythmSlotRef(kSlotVentricularEctopics) = 8575;
        }
    }
    if (ne > 0) {
        RhythmSlotRef(kSlotEctopics) = ne <= 2 ? 8970 : 8974;
        if (RhythmBigeminy(ectopic, true)) {
            RhythmSlotRef(kSlotEctopics) = 8975;
        }
    }
    if (RhythmSlotRef(kSlotSupraventricularEctopics) != 0 && RhythmSlotRef(kSlotEctopics) != 0) {
        RhythmSlotRef(kSlotEctopics) = 0;
    }
    if (RhythmSlotRef(kSlotVentricularEctopics) != 0) {
        RhythmSlotRef(kSlotSupraventricularEctopics) = 0;
    }
}

void EvaluateSinusArrhythmia()
{
    const int count = BeatCount();
    if (RhythmSlotRef(kSlotSinusRate) == 0 || RhythmSlotRef(kSlotMarkedIrregularity) != 0 || RhythmSlotRef(kSlotSupraventricularEctopics) != 0 ||
        RhythmSlotRef(kSlotVentricularEctopics) != 0 || RhythmSlotRef(kSlotEctopics) != 0 || count < 1) {
        return;
    }
    int lo = Rr(0), hi = Rr(0);
    for (int i = 0; i < count; ++i) {
        lo = std::min(lo, Rr(i));
        hi = std::max(hi, Rr(i));
    }
    const int64_t range5 = 5LL * (hi - lo);
    const int64_t mean = MeanRr();
    if (range5 > 2 * mean) {
        RhythmSlotRef(kSlotSinusArrhythmia) = 8108;
    } else if (mean < range5) {
        RhythmSlotRef(kSlotSinusArrhythmia) = 8102;
    }
}

void EvaluateUndeterminedRhythm()
{
    for (int slot : {kSlotAtrialFlutter, kSlotAtrialFibrillation, kSlotSinusRate, kSlotAtrialRhythm, kSlotJunctionalRhythm,
                     kSlotSupraventricularRhythm, kSlotVentricularRhythm}) {
        if (RhythmSlotRef(slot) != 0) {
            return;
        }
    }
    const int count = BeatCount();
    int lo = 0, hi = 0;
    for (int i = 1; i < count; ++i) {
        lo = i == 1 ? Rr(i) : std::min(lo, Rr(i));
        hi = i == 1 ? Rr(i) : std::max(hi, Rr(i));
    }
    RhythmSlotRef(kSlotUndeterminedRhythm) = MeanRr() <= 8LL * (hi - lo) ? 8902 : 8901;
}

void EvaluateShortPr()
{
    if (PAxis() >= -60 && PAxis() <= 240 && PR() < 120 * RhythmK()) {
        RhythmSlotRef(kSlotShortPr) = 631;
    }
}

void EvaluatePreexcitation()
{
    const RestState& s = State();
    if (PR() == 0) {
        return;
    }
    int nd = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        nd += RhythmL(l).delta != 0 ? 1 : 0;
    }
    const float k = RhythmK();
    if (RhythmPaediatric()) {
        const int limit = s.ageBand[6].i;
        if (nd > 2 && PAxis() >= -29 && PAxis() <= 119 && PR() <= limit) {
            RhythmSlotRef(kSlotPreexcitation) = 643;
        }
        const int gap = s.global.Fiducials[2] - s.global.Fiducials[1];
        if (nd > 4 && PR() <= limit + 25 && gap < 12) {
            RhythmSlotRef(kSlotPreexcitation) = 643;
        }
        return;
    }
    if (!(PR() <= 170 * k && RhythmQRSd() >= 100 * k && RhythmQRSd() <= 200 * k && HR() <= 120)) {
        return;
    }
    const LeadInterp& v1 = RhythmL(kRhythmV1);
    const float n1 = v1.s == 0 ? std::fabs(v1.q) : std::max(std::fabs(v1.s), std::fabs(v1.s2));
    const int32_t code = RhythmRmax(kRhythmV1) > n1 ? 641 : 642;
    if ((PR() <= 130 * k && nd > 1) || (PR() > 130 * k && PR() <= 140 * k && nd > 2)) {
        RhythmSlotRef(kSlotPreexcitation) = code;
    }
    if (nd > 4) {
        RhythmSlotRef(kSlotPreexcitation) = code;
    }
}

void EvaluateDextrocardia()
{
    if (RhythmPaediatric()) {
        const LeadInterp& v1 = RhythmL(kRhythmV1);
        if (v1.p2p >= 1.9f * RhythmL(kRhythmV5).p2p && v1.p2p >= 1.9f * RhythmL(kRhythmV6).p2p && RhythmQRSd() < State().ageBand[9].i) {
            int passing = 0;
            for (int l : {kRhythmI, kRhythmAVL, kRhythmV5, kRhythmV6}) {
                passing += IsDextroLead(l) ? 1 : 0;
            }
            if (passing >= 2) {
                RhythmSlotRef(kSlotDextrocardia) = 971;
            }
        }
        return;
    }
    const int qa = QrsAxis(), pa = PAxis();
    if (!(qa >= 91 && qa <= 270 && pa >= 91 && pa <= 270 && PR() >= 110 * RhythmK() && (RhythmL(kRhythmI).q != 0 || RhythmL(kRhythmI).r < 0.15f))) {
        return;
    }
    const LeadInterp& v6 = RhythmL(kRhythmV6);
    // net: the QRS area value of the lead record (already in units of 1000).
    const int net = v6.qrsArea;
    if (v6.r < 0.5f && net <= 0 && v6.p1 < 0.02f && v6.p2 < 0.02f && (v6.p1 < -0.02f || v6.p2 < -0.02f)) {
        RhythmSlotRef(kSlotDextrocardia) = 971;
    } else if (v6.r >= 0.5f || std::fabs(v6.s) < v6.r || v6.p1 >= 0.02f || v6.p2 >= 0.02f) {
        RhythmSlotRef(kSlotDextrocardia) = 972;
    } else if (v6.p1 >= -0.02f && v6.p2 >= -0.02f) {
        RhythmSlotRef(kSlotDextrocardia) = 972;
    }
}

void EvaluateQtAndQrsTAngle()
{
    const RestState& s = State();
    if (RepolarisationExclusions(561)) {
        const int qt = s.globalPart.qt, qtc = s.globalPart.qtc;
        const int qtm = (qt + static_cast<int>(std::trunc(1.75 * (HR() - 60))) + qtc) / 2;
        const bool longQt = s.patient.male ? qtm >= 460 : (qtm >= 470 || (qtm >= 460 && RhythmAgeYears() <= 49));
        if (longQt) {
            RhythmSlotRef(kSlotQt) = 941;
        } else if (qtm < 351) {
            RhythmSlotRef(kSlotQt) = 942;
        }
    }
    if (RepolarisationExclusions(571)) {
        const int diff = QrsAxis() - TAxis();
        if ((diff > 60 && TAxis() < 0) || (diff < -60 && TAxis() > 90)) {
            RhythmSlotRef(kSlotQrsTAngle) = 973;
        }
    }
}

}  // namespace ecginterp
