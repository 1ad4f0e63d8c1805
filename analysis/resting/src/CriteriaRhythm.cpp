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

enum Lead { kI, kII, kIII, kAVR, kAVL, kAVF, kV1, kV2, kV3, kV4, kV5, kV6 };

int32_t& SlotRef(int slot) { return State().slots[slot]; }
bool SlotIs(int slot, int32_t code) { return State().slots[slot] == code; }
float K() { return State().ageSex.durationScale; }
int HR() { return State().globalPart.heartRate; }
int PR() { return State().globalPart.pr; }
int QRSd() { return State().globalPart.qrsDuration; }
int PAxis() { return static_cast<int16_t>(State().globalPart.pAxis); }
int QrsAxis() { return static_cast<int16_t>(State().globalPart.qrsAxis); }
int TAxis() { return static_cast<int16_t>(State().globalPart.tAxis); }
const LeadInterp& L(int lead) { return State().leadInterp[lead]; }
int AgeYears() { return State().patient.ageYears; }
bool Paediatric() { return State().patient.ageDays <= 5400; }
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
    return Samples(static_cast<float>(QRSd()));
}

// The dominant beats' QRS duration measured on each beat itself as the beats of another shape are
// (the median, in samples); 0 where no dominant beat was so measured.
int DominantOwnWidth()
{
    const int count = BeatCount();
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        if (Beats().beats[i].dominant != 0 && Beats().beats[i].ownQrs > 0) {
            widths.push_back(Beats().beats[i].ownQrs);
        }
    }
    if (widths.empty()) {
        return 0;
    }
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return widths[widths.size() / 2];
}

// That width, or the median beat's where no dominant beat was measured on itself.
float DominantOwnWidthSamples()
{
    const int own = DominantOwnWidth();
    return own > 0 ? static_cast<float>(own) : DominantWidthSamples();
}

// A beat typed apart from the dominant beats whose QRS has their shape in three leads of four or
// more (DominantShapeLikeness: six of the eight leads of their own information) is a dominant beat
// that noise disturbed in the others: one electrode's artefact or the baseline wander of one lead
// changes one or two of those leads, while a beat arising elsewhere or conducted another way takes
// another activation sequence, which every lead sees. Such a beat is neither ventricular nor
// aberrant nor an ectopic beat of no named origin; only its timing can make it premature.
constexpr int kNoiseOnDominantShape = 750;
bool DominantShapeUnderNoise(const BeatRecord& b)
{
    return b.dominant == 0 && b.shapeLikeness >= kNoiseOnDominantShape;
}

// A beat conducted from the atria spreads through the bundle branches like the dominant beat and
// is no wider than it, even where a bundle-branch block makes every beat wide; a ventricular beat
// bypasses them: wide, and wider than the dominant beat. The two widths are compared as measured
// by one method on the beats themselves (the median-beat boundaries and a single beat's activity
// curve differ by tens of milliseconds on the same complex).
bool WideAsVentricular(const BeatRecord& b)
{
    const float w = static_cast<float>(b.qrsDuration);
    return w > Samples(115 * K()) && w > DominantOwnWidthSamples();
}

// A beat of its own shape (not of the dominant template) whose QRS lasts clearly longer than the
// dominant beat's has left the conduction path of the dominant beat: it spreads (partly) from
// muscle cell to muscle cell, as a ventricular or aberrantly conducted beat does, even when its
// width stays under the wide-QRS limit. The margin is that of the wide-beat count of the
// fibrillation criterion (20 ms beyond the reference width). Without any dominant beat in the
// record there is no shape to differ from, and the test does not apply.
bool WiderShapeThanDominant(const BeatRecord& b)
{
    const float margin = Samples(20.0f * K());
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

// A beat of its own shape that comes only a little early (at 85 % of the cycle or later) and is
// followed by a fully compensatory pause (the next beat comes where the second sinus beat was due:
// the two intervals around it make two cycles, within a tenth of one cycle). This late in the
// cycle the bundle branches have long recovered from the preceding beat and a beat from the atria
// would be conducted like the dominant beat (aberrant conduction needs an early beat): a wider one
// arose in the ventricles, and the undisturbed sinus rhythm says the same.
bool LateAndCompensated(int i, int cycle)
{
    const int count = BeatCount();
    if (cycle <= 0 || i < 1 || i + 1 >= count || Beats().beats[i].dominant != 0) {
        return false;
    }
    const int64_t before = Rr(i), pair = before + Rr(i + 1);
    return before < cycle && 20 * before >= 17LL * cycle && 10 * std::llabs(pair - 2LL * cycle) <= cycle;
}

// A beat of its own shape wider than the dominant beats by the margin of WiderShapeThanDominant,
// both measured on the beats themselves by one method.
bool OwnWidthAboveDominant(const BeatRecord& b)
{
    const int dominant = DominantOwnWidth();
    if (dominant == 0 || b.dominant != 0) {
        return false;
    }
    return static_cast<float>(b.ownQrs) > static_cast<float>(dominant) + Samples(20.0f * K());
}

// An atrial premature beat interrupts an atrial rhythm whose P waves are seen: a sinus rhythm, or
// another atrial rhythm with a P wave before most beats. Where the median beat's P is not sinus
// and most beats show no P wave, the atrial activity is not followed beat by beat, and an early
// beat is one more interval of an irregular ventricular response, not a premature atrial beat.
bool AtrialRhythmSeen()
{
    const int count = BeatCount();
    int withP = 0;
    for (int i = 0; i < count; ++i) {
        withP += Beats().beats[i].pClass > 0 ? 1 : 0;
    }
    return ClassifyPAxis() == 1 || 2 * withP >= count;
}

// Interpolation is judged against the cycle of a rhythm whose atrial activity is followed (0: none).
int FollowedCycle() { return AtrialRhythmSeen() ? DominantCycle() : 0; }

// The PR interval of the rhythm: the median over the beats with a P wave found, 0 with fewer than
// three of them.
int RhythmPr()
{
    const int count = BeatCount();
    std::vector<int> prs;
    for (int i = 0; i < count; ++i) {
        if (Beats().beats[i].pClass > 0 && Beats().beats[i].pr > 0) prs.push_back(Beats().beats[i].pr);
    }
    if (prs.size() < 3) {
        return 0;
    }
    std::nth_element(prs.begin(), prs.begin() + prs.size() / 2, prs.end());
    return prs[prs.size() / 2];
}

// A P wave found before an early beat whose PR differs from the rhythm's by 20 ms or more arose
// elsewhere than the sinus node: an atrial focus nearer the AV node reaches it sooner (a shorter
// PR), an early impulse finds the node not yet recovered and crosses it more slowly (a longer
// one). Beat to beat the PR of the sinus beats varies far less than that. `rhythmPr` 0: no PR to
// compare with.
bool OtherPrThanRhythm(const BeatRecord& b, int rhythmPr)
{
    return rhythmPr > 0 && b.pClass > 0 && b.pr > 0 &&
           static_cast<float>(std::abs(b.pr - rhythmPr)) >= 20.0f * K();
}

// An early beat conducted from the atria, only aberrantly (an early impulse can find a bundle
// branch still refractory and the QRS widens), shows two signs of where it came from:
// - its QRS begins like the dominant beats' (the first 40 ms alike, per mille): the impulse enters
//   the ventricles through the same bundle and septum, and only the later part is delayed, where a
//   ventricular beat starts at its own focus and runs another way from the first;
// - the sinus rhythm was reset: the next beat comes neither where the next sinus beat was due (an
//   interpolated beat: the two intervals around it make one cycle) nor where the second was due
//   (the compensatory pause of a beat that did not reach the sinus node: two cycles), each within a
//   tenth of a cycle as in Interpolated and LateAndCompensated, but in between: the early atrial
//   impulse discharged the sinus node, which then needed a full cycle to fire again.
// A beat that shows both, early as the beat typing counts it (before nine tenths of the cycle), is
// not called ventricular by its width. 900 per mille: the dominant beats of a record reach 950 to
// 1000 against their mean.
constexpr int kAberrantInitialLikeness = 900;
bool AberrantAtrialBeat(int i, int cycle)
{
    const int count = BeatCount();
    if (cycle <= 0 || i < 1 || i + 1 >= count || Beats().beats[i].dominant != 0) {
        return false;
    }
    const int64_t before = Rr(i), pair = before + Rr(i + 1);
    const bool early = 10 * before < 9LL * cycle;
    const bool reset = 10 * pair > 11LL * cycle && 10 * pair < 19LL * cycle;
    return early && reset && Beats().beats[i].initialLikeness >= kAberrantInitialLikeness;
}

// The dominant beats' share of leads whose T wave opposes the QRS (the median, per mille); -1 where
// none was measured.
int DominantDiscordance()
{
    const int count = BeatCount();
    std::vector<int> shares;
    for (int i = 0; i < count; ++i) {
        if (Beats().beats[i].dominant != 0 && Beats().beats[i].discordance >= 0) {
            shares.push_back(Beats().beats[i].discordance);
        }
    }
    if (shares.empty()) {
        return -1;
    }
    std::nth_element(shares.begin(), shares.begin() + shares.size() / 2, shares.end());
    return shares[shares.size() / 2];
}

// A beat of its own shape whose T wave opposes its QRS in most leads (four in five of those
// measured) where the dominant beats' T waves follow their QRS in most (at most two in five
// oppose it): the secondary repolarisation of a beat activated from muscle cell to muscle cell, as
// a ventricular beat is, whatever its width (a beat from a fascicle or the high septum stays
// narrow). Where the dominant beats themselves repolarise against their QRS (a bundle-branch
// block), a beat repolarising so says nothing of where it arose.
constexpr int kOpposedRepolarisation = 800, kFollowingRepolarisation = 400;
bool RepolarisesAgainstItsQrs(const BeatRecord& b)
{
    if (b.dominant != 0 || b.discordance < kOpposedRepolarisation) {
        return false;
    }
    const int dominant = DominantDiscordance();
    return dominant >= 0 && dominant <= kFollowingRepolarisation;
}

// A beat of its own shape that is ventricular by its width alone, or wider than the dominant beats
// (both measured on the beats) while the sinus rhythm went on undisturbed around it, or that
// repolarises against its QRS where the dominant beats do not; not a beat that shows the signs of
// aberrant conduction from the atria.
bool VentricularBeat(int i, int cycle)
{
    const BeatRecord& b = Beats().beats[i];
    if (b.dominant != 0 || DominantShapeUnderNoise(b) || AberrantAtrialBeat(i, cycle)) {
        return false;
    }
    const bool sinusUndisturbed = Interpolated(i, cycle) || LateAndCompensated(i, cycle);
    return WideAsVentricular(b) || (sinusUndisturbed && OwnWidthAboveDominant(b)) || RepolarisesAgainstItsQrs(b);
}

// The ventricles stay refractory for some 200 ms after they are activated: no second QRS complex
// follows a beat that closely. Two complexes found so close are one beat found twice or an
// artefact taken for a beat, and neither names a premature beat.
bool WithinRefractoryOfNeighbour(int i)
{
    const int count = BeatCount();
    const float refractory = Samples(200.0f);
    const bool before = i >= 1 && Rr(i) > 0 && static_cast<float>(Rr(i)) < refractory;
    const bool after = i + 1 < count && Rr(i + 1) > 0 && static_cast<float>(Rr(i + 1)) < refractory;
    return before || after;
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

bool Bigeminy(const std::vector<int>& list, bool needMoreThanTwo)
{
    const int pairs = BigeminalPairs(list);
    if (needMoreThanTwo && list.size() <= 2) {
        return false;
    }
    return pairs >= 1 && pairs >= BeatCount() / 4;
}

float Rmax(int l) { return std::max(L(l).r, L(l).r2); }

bool IsDextroLead(int l)
{
    const LeadInterp& x = L(l);
    return (x.p2p < 4 * std::fabs(x.q) && x.r > 0.1f) || (x.r < 0.05f && x.r2 > 0.1f && x.p2p < 4 * std::fabs(x.s));
}

bool RepolarisationExclusions(int32_t repolCCode)
{
    const RestState& s = State();
    if (QRSd() >= 120 || HR() > 125 || AgeYears() == 0) {
        return false;
    }
    if (SlotIs(kSlotNonspecificBlock, 741) || SlotIs(kSlotRightBundle, 722) || SlotIs(kSlotLeftBundle, 711)) {
        return false;
    }
    for (int slot = kSlotAnteriorInfarct; slot <= kSlotInferiorInfarct; ++slot) {
        if (s.slots[slot] != 0) {
            return false;
        }
    }
    if (SlotIs(kSlotRepolB, 562) || SlotIs(repolCCode == 561 ? kSlotRepolB : kSlotRepolC, repolCCode) ||
        SlotIs(kSlotRepolA, 51) || SlotIs(kSlotRightHypertrophy, 313) || SlotIs(kSlotLeftHypertrophy, 325)) {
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
    const float wideLimit = Samples((flutter ? 130.0f : 120.0f) * K());
    // A wide beat among beats that are not all wide names aberrant conduction or a ventricular beat
    // only when it is wider than the dominant beat by the margin of WiderShapeThanDominant: where a
    // bundle-branch block makes the dominant beat itself nearly as wide, a beat a few ms over the
    // limit was conducted the same way (its width is measured on the beat, the dominant one on the
    // median beat: the two differ by that much).
    // A beat of its own shape repolarising against its QRS where the dominant beats do not
    // (RepolarisesAgainstItsQrs) was activated another way too, however wide it is measured.
    // A beat of the dominant shape under noise (DominantShapeUnderNoise) counts as dominant.
    int nWide = 0, nWider = 0, nWideBeyondDominant = 0, nShape = 0, nDominant = 0;
    for (int i = 0; i < count; ++i) {
        const BeatRecord& b = Beats().beats[i];
        if (DominantShapeUnderNoise(b)) {
            ++nDominant;
            continue;
        }
        nShape += WiderShapeThanDominant(b) || RepolarisesAgainstItsQrs(b) ? 1 : 0;
        nDominant += b.dominant != 0 ? 1 : 0;
        if (b.dominant != 0 || !(b.qrsDuration > wideLimit)) {
            continue;
        }
        ++nWide;
        nWider += static_cast<float>(b.qrsDuration - meanWidth) > Samples(20) ? 1 : 0;
        const float beyond = static_cast<float>(b.qrsDuration) - DominantWidthSamples();
        nWideBeyondDominant += beyond > Samples(20.0f * K()) ? 1 : 0;
    }
    if (flutter) {
        SlotRef(kSlotAtrialFlutter) = 8250;
    } else if (!fibrillation) {
        if (pClass == 3 && HR() >= 140 && HR() <= 154 && AgeYears() > 2) {
            SlotRef(kSlotAtrialFlutter) = 82505;
        }
    }
    if (fibrillation) {
        SlotRef(kSlotAtrialFibrillation) = HR() >= Tachy() ? 82101 : HR() < Brady() ? 82102 : 8210;
    }
    if ((nWider > 0 && nWide == count) || (nWideBeyondDominant > 0 && nWide < count) || (nShape > 0 && nDominant > 0)) {
        int32_t& af = SlotRef(kSlotAtrialFibrillation);
        af = af == 8210 ? 82103 : af == 82101 ? 82108 : af == 82102 ? 82109 : af;
        int32_t& fl = SlotRef(kSlotAtrialFlutter);
        fl = fl == 8250 ? 82503 : fl;
    }
}

void EvaluateAvBlock()
{
    const ConditionFlags& c = State().conditions;
    if (c.avState == 2) {
        SlotRef(kSlotAvBlockMobitz) = 622;
    } else if (c.avState == 1) {
        SlotRef(kSlotAvBlockWenckebach) = 621;
    } else if (c.atrialCode3 != 0) {
        SlotRef(kSlotAvBlockThird) = 611;
    } else if (PAxis() >= -60 && PAxis() <= 240 && PR() >= 210 * K()) {
        SlotRef(kSlotAvBlockFirst) = 623;
    }
}

// The rate that names the rhythm: that of the rhythm's own beats. Ventricular ectopic beats are
// not part of the atrial rhythm, yet their short coupling intervals raise the mean rate of all
// beats: a sinus bradycardia with ventricular bigeminy would read as a normal rate. With ventricular
// beats present, the rate comes from the intervals between consecutive dominant beats; otherwise
// (supraventricular premature beats belong to the atrial rhythm) it is the heart rate. A beat is
// ventricular here exactly when the ventricular-ectopic statement counts it so (VentricularBeat).
// Like the heart rate the record publishes, the rate is compared in whole beats per minute, so the
// rhythm named always agrees with the rate printed beside it.
int RhythmRate()
{
    const int count = BeatCount();
    const BeatPart& bp = Beats();
    const int cycle = FollowedCycle();
    int64_t sum = 0;
    int pairs = 0;
    bool ventricular = false;
    for (int i = 0; i < count; ++i) {
        ventricular = ventricular || VentricularBeat(i, cycle);
        if (i >= 1 && bp.beats[i].dominant != 0 && bp.beats[i - 1].dominant != 0 && Rr(i) > 0) {
            sum += Rr(i);
            ++pairs;
        }
    }
    const int rate = State().settings.rate > 0 ? State().settings.rate : 1000;
    if (!ventricular || pairs < 2) {
        return HR();
    }
    return static_cast<int>(60.0 * rate * pairs / static_cast<double>(sum) + 0.5);
}

// The sinus rhythm class by the rate of the sinus node.
int32_t SinusRateCode(int rate) { return rate >= Tachy() ? 8120 : rate < Brady() + 10 ? 8130 : 8110; }

// The rate of the sinus node where premature beats interrupt its rhythm: the mean over the sinus
// cycles, the intervals between two consecutive beats of the dominant shape neither of which is
// premature (`early`: per beat record). A premature beat comes before the sinus node fires and the
// pause after it lasts until the node (reset or not) fires again; neither interval is a cycle of
// the node, and together they move the mean of all intervals away from it: a premature beat that
// resets the node leaves a pause shorter than the two cycles it interrupted, and the mean rate of
// all beats rises over the node's. The interval of the first record runs from a complex before
// the record, unseen, and counts no cycle; nor does one beside a complex found within the
// refractory period of its neighbour (one beat found twice). Rounded to whole beats per minute as
// the heart rate is.
// The rate is taken only where the sinus cycles are at least three and at least half of the
// record's intervals: the rhythm named is that of the record. Where premature beats interrupt the
// sinus rhythm on most cycles (bigeminy, trigeminy), the few cycles left each follow the return
// cycle of a premature beat that discharged the node, and that overdrive depresses the node's
// automaticity for the next cycles: they run slower than the node's own rate. 0 where the cycles
// are too few.
int SinusCycleRate(const std::vector<char>& early)
{
    const int count = BeatCount();
    const BeatPart& bp = Beats();
    auto sinusBeat = [&](int i) {
        const BeatRecord& b = bp.beats[i];
        return early[i] == 0 && (b.dominant != 0 || DominantShapeUnderNoise(b)) && !WithinRefractoryOfNeighbour(i);
    };
    int64_t sum = 0;
    int cycles = 0, intervals = 0;
    for (int i = 1; i < count; ++i) {
        if (Rr(i) <= 0) {
            continue;
        }
        ++intervals;
        if (sinusBeat(i - 1) && sinusBeat(i)) {
            sum += Rr(i);
            ++cycles;
        }
    }
    if (cycles < 3 || 2 * cycles < intervals) {
        return 0;
    }
    const int rate = State().settings.rate > 0 ? State().settings.rate : 1000;
    return static_cast<int>(60.0 * rate * cycles / static_cast<double>(sum) + 0.5);
}

void EvaluateRateRhythm()
{
    const int hr = RhythmRate();
    const int pClass = ClassifyPAxis();
    const int axis = PAxis();
    if (pClass == 1) {
        SlotRef(kSlotSinusRate) = SinusRateCode(hr);
    } else if (pClass == 2) {
        const bool shortPr = PR() <= 140 * K();
        const bool atrial = shortPr ? ((axis >= 120 && axis <= 240) || (axis >= -60 && axis <= -31))
                                    : ((axis >= 120 && axis <= 270) || (axis >= -90 && axis <= -31));
        if (atrial) {
            SlotRef(kSlotAtrialRhythm) = hr > 100 ? 8220 : 8200;
        }
        if (shortPr && ((axis >= -89 && axis <= -61) || (axis >= 241 && axis <= 270))) {
            if (hr < 71) {
                SlotRef(kSlotJunctionalRhythm) = 8300;
            } else if (AgeYears() > 3) {
                SlotRef(kSlotJunctionalRhythm) = 8320;
            }
            if (hr > 80 && AgeYears() < 4) {
                SlotRef(kSlotJunctionalRhythm) = 8320;
            }
        }
    } else if (pClass == 3) {
        if (SlotRef(kSlotAtrialFibrillation) == 0 && SlotRef(kSlotAtrialFlutter) == 0 && QRSd() < 120 * K()) {
            SlotRef(kSlotSupraventricularRhythm) = hr >= Tachy() ? 8420 : hr < Brady() ? 8430 : 8400;
        }
        if (QRSd() >= 120) {
            SlotRef(kSlotVentricularRhythm) = hr < Tachy() ? 8500 : 8520;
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
    if (HR() < 100 && 3 * pairs > static_cast<int64_t>(count - 2) * (count - 1) && !SlotIs(kSlotAvBlockWenckebach, 621) &&
        !SlotIs(kSlotAvBlockMobitz, 622)) {
        SlotRef(kSlotMarkedIrregularity) = 8002;
    }
}

void EvaluateEctopicBeats()
{
    const int count = BeatCount();
    const int mean = MeanRr();
    const BeatPart& bp = Beats();

    const bool atrialRhythmSeen = AtrialRhythmSeen();
    const int cycle = FollowedCycle();
    std::vector<int> premature;
    if (atrialRhythmSeen && SlotRef(kSlotMarkedIrregularity) == 0 && !SlotIs(kSlotAvBlockWenckebach, 621) &&
        !SlotIs(kSlotAvBlockMobitz, 622) && SlotRef(kSlotSinusArrhythmia) == 0) {
        const int rhythmPr = RhythmPr();
        // The first record's interval runs from the first QRS complex found, which the record may
        // have cut; it makes the first beat premature only when the pause that a premature atrial
        // beat leaves (the reset sinus node needs a full cycle or more) follows it.
        if (count >= 3 && Rr(0) > 0 && Rr(0) < mean * 3 / 4 && Rr(1) >= mean && !Interpolated(0, cycle) &&
            !WithinRefractoryOfNeighbour(0)) {
            premature.push_back(0);
        }
        for (int i = 1; i < count; ++i) {
            if (Interpolated(i, cycle) || Interpolated(i - 1, cycle) || WithinRefractoryOfNeighbour(i)) {
                continue;
            }
            // Less early, a beat is premature where its P wave is missing or is not the sinus P
            // wave by its conduction time.
            const bool earlier = static_cast<float>(Rr(i)) < static_cast<float>(mean) - Samples(100);
            if (Rr(i) < mean * 3 / 4 ||
                (earlier && (bp.beats[i].pSign == -1 || OtherPrThanRhythm(bp.beats[i], rhythmPr)))) {
                premature.push_back(i);
            }
        }
        // The complex dropped at the window's end has no beat record, yet its interval from the
        // last beat is whole and so is its QRS. Early by the interval rule and with the dominant
        // beats' QRS shape in most leads (the share that DominantShapeUnderNoise takes for the
        // dominant shape), it reached the ventricles by their path from above: a premature atrial
        // beat, as it would be a beat earlier in the record. Its pause lies beyond the window.
        const BeatRecord& trailing = State().trailingBeat;
        if (count >= 3 && trailing.rrBefore > 0 && trailing.rrBefore < mean * 3 / 4 &&
            static_cast<float>(trailing.rrBefore) >= Samples(200.0f) && trailing.shapeLikeness >= kNoiseOnDominantShape) {
            premature.push_back(count);
        }
        if (!premature.empty()) {
            SlotRef(kSlotSupraventricularEctopics) = premature.size() <= 2 ? 8470 : 8474;
            if (premature.size() >= 3 && Bigeminy(premature, false)) {
                SlotRef(kSlotSupraventricularEctopics) = 8475;
            }
        }
    }

    std::vector<int> ventricular, ectopic;
    bool record0Ventricular = false, record0Ectopic = false;
    const float k = K();
    for (int i = 0; i < count; ++i) {
        const BeatRecord& b = bp.beats[i];
        if (b.dominant != 0 || DominantShapeUnderNoise(b) || WithinRefractoryOfNeighbour(i)) {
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
        if (VentricularBeat(i, cycle)) {
            if (i == 0) record0Ventricular = true; else ventricular.push_back(i);
        } else if (w > Samples(60 * k) && (i != 0 || w < Samples(115 * k))) {
            if (i == 0) record0Ectopic = true; else ectopic.push_back(i);
        }
    }
    const size_t nv = ventricular.size() + (record0Ventricular ? 1 : 0);
    const size_t ne = ectopic.size() + (record0Ectopic ? 1 : 0);
    if (nv > 0) {
        SlotRef(kSlotVentricularEctopics) = nv <= 2 ? 8570 : 8574;
        if (Bigeminy(ventricular, true)) {
            SlotRef(kSlotVentricularEctopics) = 8575;
        }
    }
    if (ne > 0) {
        SlotRef(kSlotEctopics) = ne <= 2 ? 8970 : 8974;
        if (Bigeminy(ectopic, true)) {
            SlotRef(kSlotEctopics) = 8975;
        }
    }
    if (SlotRef(kSlotSupraventricularEctopics) != 0 && SlotRef(kSlotEctopics) != 0) {
        SlotRef(kSlotEctopics) = 0;
    }
    if (SlotRef(kSlotVentricularEctopics) != 0) {
        SlotRef(kSlotSupraventricularEctopics) = 0;
    }

    // With premature beats found, of whatever origin, a sinus rhythm whose sinus node fires at a
    // bradycardia's rate (SinusCycleRate, where enough sinus cycles remain to give it) is a sinus
    // bradycardia: the early beats and the reset of the node after them raised the mean rate of
    // all beats over the limit. The heart rate the record publishes stays the rate of all beats.
    // A tachycardia is still named by the rate of the rhythm's beats (RhythmRate), among which the
    // atrial premature beats count.
    if (SlotIs(kSlotSinusRate, 8110) && (!premature.empty() || nv > 0 || ne > 0)) {
        std::vector<char> early(static_cast<size_t>(count), 0);
        // The premature list may end with the complex dropped at the window's end (number
        // `count`), which has no beat record and bounds no interval counted here.
        for (const std::vector<int>* list : {&premature, &ventricular, &ectopic}) {
            for (int i : *list) {
                if (i >= 0 && i < count) early[static_cast<size_t>(i)] = 1;
            }
        }
        if (count > 0 && (record0Ventricular || record0Ectopic)) {
            early[0] = 1;
        }
        const int sinusRate = SinusCycleRate(early);
        if (sinusRate > 0 && SinusRateCode(sinusRate) == 8130) {
            SlotRef(kSlotSinusRate) = 8130;
        }
    }
}

void EvaluateSinusArrhythmia()
{
    const int count = BeatCount();
    if (SlotRef(kSlotSinusRate) == 0 || SlotRef(kSlotMarkedIrregularity) != 0 || SlotRef(kSlotSupraventricularEctopics) != 0 ||
        SlotRef(kSlotVentricularEctopics) != 0 || SlotRef(kSlotEctopics) != 0 || count < 1) {
        return;
    }
    // Intervals around a complex found within the refractory period of its neighbour measure no
    // sinus cycle, nor do those around a dominant beat under noise: the artefact that changed its
    // shape in some leads may have drawn its detected position off the QRS.
    int lo = 0, hi = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (WithinRefractoryOfNeighbour(i)) continue;
        if (DominantShapeUnderNoise(Beats().beats[i]) || (i >= 1 && DominantShapeUnderNoise(Beats().beats[i - 1]))) continue;
        lo = any ? std::min(lo, Rr(i)) : Rr(i);
        hi = any ? std::max(hi, Rr(i)) : Rr(i);
        any = true;
    }
    const int64_t range5 = 5LL * (hi - lo);
    const int64_t mean = MeanRr();
    if (range5 > 2 * mean) {
        SlotRef(kSlotSinusArrhythmia) = 8108;
    } else if (mean < range5) {
        SlotRef(kSlotSinusArrhythmia) = 8102;
    }
}

void EvaluateUndeterminedRhythm()
{
    for (int slot : {kSlotAtrialFlutter, kSlotAtrialFibrillation, kSlotSinusRate, kSlotAtrialRhythm, kSlotJunctionalRhythm,
                     kSlotSupraventricularRhythm, kSlotVentricularRhythm}) {
        if (SlotRef(slot) != 0) {
            return;
        }
    }
    const int count = BeatCount();
    int lo = 0, hi = 0;
    for (int i = 1; i < count; ++i) {
        lo = i == 1 ? Rr(i) : std::min(lo, Rr(i));
        hi = i == 1 ? Rr(i) : std::max(hi, Rr(i));
    }
    SlotRef(kSlotUndeterminedRhythm) = MeanRr() <= 8LL * (hi - lo) ? 8902 : 8901;
}

void EvaluateShortPr()
{
    if (PAxis() >= -60 && PAxis() <= 240 && PR() < 120 * K()) {
        SlotRef(kSlotShortPr) = 631;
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
        nd += L(l).delta != 0 ? 1 : 0;
    }
    const float k = K();
    if (Paediatric()) {
        const int limit = s.ageBand[6].i;
        if (nd > 2 && PAxis() >= -29 && PAxis() <= 119 && PR() <= limit) {
            SlotRef(kSlotPreexcitation) = 643;
        }
        const int gap = s.global.Fiducials[2] - s.global.Fiducials[1];
        if (nd > 4 && PR() <= limit + 25 && gap < 12) {
            SlotRef(kSlotPreexcitation) = 643;
        }
        return;
    }
    if (!(PR() <= 170 * k && QRSd() >= 100 * k && QRSd() <= 200 * k && HR() <= 120)) {
        return;
    }
    const LeadInterp& v1 = L(kV1);
    const float n1 = v1.s == 0 ? std::fabs(v1.q) : std::max(std::fabs(v1.s), std::fabs(v1.s2));
    const int32_t code = Rmax(kV1) > n1 ? 641 : 642;
    if ((PR() <= 130 * k && nd > 1) || (PR() > 130 * k && PR() <= 140 * k && nd > 2)) {
        SlotRef(kSlotPreexcitation) = code;
    }
    if (nd > 4) {
        SlotRef(kSlotPreexcitation) = code;
    }
}

void EvaluateDextrocardia()
{
    if (Paediatric()) {
        const LeadInterp& v1 = L(kV1);
        if (v1.p2p >= 1.9f * L(kV5).p2p && v1.p2p >= 1.9f * L(kV6).p2p && QRSd() < State().ageBand[9].i) {
            int passing = 0;
            for (int l : {kI, kAVL, kV5, kV6}) {
                passing += IsDextroLead(l) ? 1 : 0;
            }
            if (passing >= 2) {
                SlotRef(kSlotDextrocardia) = 971;
            }
        }
        return;
    }
    const int qa = QrsAxis(), pa = PAxis();
    if (!(qa >= 91 && qa <= 270 && pa >= 91 && pa <= 270 && PR() >= 110 * K() && (L(kI).q != 0 || L(kI).r < 0.15f))) {
        return;
    }
    const LeadInterp& v6 = L(kV6);
    // net: the QRS area value of the lead record (already in units of 1000).
    const int net = v6.qrsArea;
    if (v6.r < 0.5f && net <= 0 && v6.p1 < 0.02f && v6.p2 < 0.02f && (v6.p1 < -0.02f || v6.p2 < -0.02f)) {
        SlotRef(kSlotDextrocardia) = 971;
    } else if (v6.r >= 0.5f || std::fabs(v6.s) < v6.r || v6.p1 >= 0.02f || v6.p2 >= 0.02f) {
        SlotRef(kSlotDextrocardia) = 972;
    } else if (v6.p1 >= -0.02f && v6.p2 >= -0.02f) {
        SlotRef(kSlotDextrocardia) = 972;
    }
}

void EvaluateQtAndQrsTAngle()
{
    const RestState& s = State();
    if (RepolarisationExclusions(561)) {
        const int qt = s.globalPart.qt, qtc = s.globalPart.qtc;
        const int qtm = (qt + static_cast<int>(std::trunc(1.75 * (HR() - 60))) + qtc) / 2;
        const bool longQt = s.patient.male ? qtm >= 460 : (qtm >= 470 || (qtm >= 460 && AgeYears() <= 49));
        if (longQt) {
            SlotRef(kSlotQt) = 941;
        } else if (qtm < 351) {
            SlotRef(kSlotQt) = 942;
        }
    }
    if (RepolarisationExclusions(571)) {
        const int diff = QrsAxis() - TAxis();
        if ((diff > 60 && TAxis() < 0) || (diff < -60 && TAxis() > 90)) {
            SlotRef(kSlotQrsTAngle) = 973;
        }
    }
}

}  // namespace ecginterp
