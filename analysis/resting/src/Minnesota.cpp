// Minnesota code classification of the median-beat measurements: per-lead features, the Q/QS,
// axis, high R, ST, T, A-V conduction, ventricular conduction, arrhythmia and miscellaneous
// codes, and the exclusion rules between them.
#include "Minnesota.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

// Sorts the median-beat measurements into Minnesota codes, each stored in a fixed slot of a table.
// PrepareMinnesotaFeatures gathers per-lead features, axis, rate and rhythm bits from the shared
// state into a MinnesotaInput, and Classifier works from that input alone. It sets codes group by
// group, using guard flags to let a stronger finding suppress weaker ones in the same lead group,
// and applies the exclusions last. The measurement stages must have finished before
// EvaluateMinnesotaCodes runs. These lead numbers index the per-lead arrays directly, and several
// loops rely on V1 to V6 being consecutive.
enum { kMinnesotaI, kMinnesotaII, kMinnesotaIII, kMinnesotaAVR, kMinnesotaAVL, kMinnesotaAVF, kMinnesotaV1, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5, kMinnesotaV6 };
// Lead groups that share guard flags: a finding in one group does not hold back the codes of
// another.
enum Group { kA, kB, kC, kGroups };
// Strength levels that have already been met in a group: two for Q codes and three for ST codes.
enum Guard { kQ1, kQ2, kSt1, kSt2, kSt3, kGuards };

// Ties a code to its place in the result table. The numbering has gaps, and other steps address
// ranges of it: 0 to 27 hold the Q codes, 30 to 34 the axis, 40 to 43 high R, 50 to 54 ST and 60
// to 63 T. A code used with Set, Has or Clear must have an entry, because the slot found here is
// used as an index directly.
struct CodeSlot {
    int32_t code;
    int slot;
};
constexpr CodeSlot kMinnesotaCodeSlots[] = {
    {111, 0}, {112, 1}, {113, 2}, {114, 3}, {115, 4}, {116, 5}, {117, 6}, {121, 10}, {122, 11},
    {123, 12}, {124, 13}, {125, 14}, {127, 16}, {131, 20}, {132, 21}, {133, 22}, {134, 23}, {135, 24},
    {136, 25}, {137, 26}, {138, 27}, {21, 30}, {22, 31}, {23, 32}, {24, 33}, {25, 34}, {31, 40},
    {32, 41}, {33, 42}, {34, 43}, {411, 50}, {412, 51}, {42, 52}, {43, 53}, {44, 54}, {51, 60},
    {52, 61}, {53, 62}, {54, 63}, {61, 70}, {621, 71}, {623, 73}, {63, 74}, {641, 75}, {65, 77},
    {711, 90}, {721, 92}, {73, 94}, {74, 95}, {75, 96}, {76, 97}, {811, 110}, {812, 111}, {813, 112},
    {821, 115}, {831, 119}, {832, 120}, {841, 123}, {87, 131}, {88, 132}, {91, 140}, {92, 141},
    {941, 143}, {942, 144}, {95, 145}, {10, 159},
};

// The default takes V1 to V5. It would also take aVR, but no rule lists that lead.
int GroupOf(int lead)
{
    switch (lead) {
    case kMinnesotaI:
    case kMinnesotaAVL:
    case kMinnesotaV6:
        return kA;
    case kMinnesotaII:
    case kMinnesotaIII:
    case kMinnesotaAVF:
        return kB;
    default:
        return kC;
    }
}

// Both ends are included, so neighbouring ranges can share a limit such as a duration of 30; the
// guards then decide which code wins.
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// One evaluation: the input, the slot table and the guard flags of the three groups.
class Classifier {
public:
    // The caller's table is wiped first because the rules only add codes, and results of an
    // earlier evaluation would otherwise remain. The input is held by reference and must outlive
    // the object.
    Classifier(const MinnesotaInput& in, int32_t* slots) : in_(in), slots_(slots)
    {
        std::memset(slots_, 0, sizeof(int32_t) * kMinnesotaTableSlots);
        std::memset(guard_, 0, sizeof guard_);
    }

    // The order matters: ConductionCodes looks at the Q slots, and Exclusions needs the complete
    // table.
    void Run()
    {
        QCodes();
        AxisCodes();
        HighRCodes();
        StCodes();
        TCodes();
        ConductionCodes();
        RhythmCodes();
        MiscellaneousCodes();
        bool any = false;
        for (int k = 0; k < 159; ++k) {
            any = any || slots_[k] != 0;
        }
        // Code 10 stands for no finding at all. It is decided before the exclusions, so a table
        // that they empty does not receive it: code 65 alone at a rate of 110 ends as an empty
        // table.
        if (!any) {
            Set(10);
        }
        Exclusions();
    }

private:
    const MinnesotaLead& L(int lead) const { return in_.lead[lead]; }
    bool Has(int32_t code) const { return slots_[MinnesotaSlot(code)] != 0; }
    // The slot holds the code itself, so any value other than 0 means the code is present.
    void Set(int32_t code) { slots_[MinnesotaSlot(code)] = code; }
    void Clear(int32_t code) { slots_[MinnesotaSlot(code)] = 0; }
    // Takes slot numbers, not codes, and includes both ends.
    void ClearSlots(int first, int last)
    {
        for (int k = first; k <= last; ++k) {
            slots_[k] = 0;
        }
    }
    // The list names slots, not codes. Callers convert with MinnesotaSlot or write the slot number
    // directly.
    void ClearAllBut(std::initializer_list<int> keep)
    {
        for (int k = 0; k < kMinnesotaTableSlots; ++k) {
            if (std::find(keep.begin(), keep.end(), k) == keep.end()) {
                slots_[k] = 0;
            }
        }
    }
    // One raised flag out of the list is enough; an empty list never blocks.
    bool Guarded(int group, std::initializer_list<int> guards) const
    {
        for (int g : guards) {
            if (guard_[group][g]) {
                return true;
            }
        }
        return false;
    }

    // Sets `code` when any listed lead passes `test`, and `flag` (when >= 0) for the group of each
    // lead that passed. Leads of a group whose `guards` are set are skipped.
    template <typename Test>
    void Rule(int32_t code, std::initializer_list<int> leads, Test test, int flag = -1,
              std::initializer_list<int> guards = {})
    {
        for (int lead : leads) {
            // Guards work per group, while a code has a single slot. So 111 found in V2 stops 121
            // in the chest group, yet lead II can still set 121 beside it.
            const int group = GroupOf(lead);
            if (Guarded(group, guards) || !test(L(lead))) {
                continue;
            }
            // The loop goes on after a hit so that the flag is raised for the group of every lead
            // that passes.
            Set(code);
            if (flag >= 0) {
                guard_[group][flag] = true;
            }
        }
    }

    // Works through three strengths. The 11x codes raise kQ1, which blocks the 12x codes of the
    // same group; those raise kQ2, and either flag blocks the 13x codes. The 13x codes raise
    // nothing, so several of them can stand together. Moving a rule across these levels changes
    // which codes survive.
    void QCodes()
    {
        // Asks for a Q of at least a third of R, multiplied out to stay in integers. Q 100 with R
        // 300 just passes, and a lead without R passes as well.
        const auto q111 = [](const MinnesotaLead& l) { return 3 * l.qAmplitude >= l.rAmplitude && l.qDuration >= 30; };
        Rule(111, {kMinnesotaI, kMinnesotaV6, kMinnesotaII, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5}, q111, kQ1);
        // From a duration of 40 the ratio to R no longer matters, and V1 is included.
        Rule(112, {kMinnesotaI, kMinnesotaV6, kMinnesotaII, kMinnesotaV1, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5}, [](const MinnesotaLead& l) { return l.qDuration >= 40; }, kQ1);
        if (L(kMinnesotaAVL).qDuration >= 40 && L(kMinnesotaAVL).rAmplitude >= 300) {
            Set(113);
            guard_[kA][kQ1] = true;
        }
        // The duration comes from III but the depth from aVF, so both leads have to be measured.
        if (L(kMinnesotaIII).qDuration >= 50 && L(kMinnesotaAVF).qAmplitude >= 100) {
            Set(114);
            guard_[kB][kQ1] = true;
        }
        // Asked only when lead III did not already give 114.
        if (!Has(114) && L(kMinnesotaAVF).qDuration >= 50 && L(kMinnesotaAVF).qAmplitude >= 100) {
            Set(115);
            guard_[kB][kQ1] = true;
        }
        // A QS counts here when the chest lead just before it still starts with an R above 25 µV,
        // meaning that the R wave is lost from one lead to the next.
        if ((L(kMinnesotaV3).qs && L(kMinnesotaV2).initialRAmplitude > 25) || (L(kMinnesotaV4).qs && L(kMinnesotaV3).initialRAmplitude > 25) ||
            (L(kMinnesotaV5).qs && L(kMinnesotaV4).initialRAmplitude > 25) || (L(kMinnesotaV6).qs && L(kMinnesotaV5).initialRAmplitude > 25)) {
            Set(116);
            guard_[kC][kQ1] = true;
        }
        if (L(kMinnesotaV1).qs && L(kMinnesotaV2).qs && L(kMinnesotaV3).qs && L(kMinnesotaV4).qs) {
            Set(117);
            guard_[kC][kQ1] = true;
        }

        Rule(121, {kMinnesotaI, kMinnesotaV6, kMinnesotaII, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5},
             [](const MinnesotaLead& l) {
                 // Durations of 20 to 30 share the limit 30 with 111. A Q of 30 with this ratio
                 // has already set 111 and raised the guard, so it does not reach this test.
                 return 3 * l.qAmplitude >= l.rAmplitude && l.qAmplitude >= 100 && Between(l.qDuration, 20, 30);
             },
             kQ2, {kQ1});
        Rule(122, {kMinnesotaI, kMinnesotaV6, kMinnesotaII, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5},
             [](const MinnesotaLead& l) { return 3 * l.qAmplitude < l.rAmplitude && Between(l.qDuration, 30, 40); },
             kQ2, {kQ1});
        Rule(123, {kMinnesotaI, kMinnesotaII}, [](const MinnesotaLead& l) { return l.qs != 0; }, kQ2, {kQ1});
        if (!guard_[kB][kQ1]) {
            // Again lead III gives the duration and both leads need a depth of 100 µV; aVF may not
            // last longer than 50. If this fails, aVF is tried alone for 125.
            if (Between(L(kMinnesotaIII).qDuration, 40, 50) && L(kMinnesotaIII).qAmplitude >= 100 && L(kMinnesotaAVF).qDuration <= 50 &&
                L(kMinnesotaAVF).qAmplitude >= 100) {
                Set(124);
                guard_[kB][kQ2] = true;
            }
            if (!Has(124) && Between(L(kMinnesotaAVF).qDuration, 40, 50) && L(kMinnesotaAVF).qAmplitude >= 100) {
                Set(125);
                guard_[kB][kQ2] = true;
            }
        }
        // A QS in V4 as well would have set 117 and with it the guard, so this is the pattern that
        // ends at V3.
        if (!guard_[kC][kQ1] && L(kMinnesotaV1).qs && L(kMinnesotaV2).qs && L(kMinnesotaV3).qs) {
            Set(127);
            guard_[kC][kQ2] = true;
        }

        // 131: in each group the first lead with a Q of 20..30 decides.
        const std::initializer_list<int> order131[kGroups] = {{kMinnesotaI, kMinnesotaV6}, {kMinnesotaII}, {kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5}};
        for (int group = 0; group < kGroups; ++group) {
            if (Guarded(group, {kQ1, kQ2})) {
                continue;
            }
            for (int lead : order131[group]) {
                const MinnesotaLead& l = L(lead);
                if (!Between(l.qDuration, 20, 30)) {
                    continue;
                }
                // R must lie strictly between three and five times Q: for a Q of 100, from 301 to
                // 499.
                if (3 * l.qAmplitude < l.rAmplitude && l.rAmplitude < 5 * l.qAmplitude && l.qAmplitude >= 100) {
                    Set(131);
                }
                // The search ends at the first lead with a Q of this duration, even when its
                // amplitudes did not qualify. A later lead of the group is not asked.
                break;
            }
        }
        if (!Guarded(kC, {kQ1, kQ2}) && L(kMinnesotaV1).qs && L(kMinnesotaV2).qs) {
            Set(132);
        }
        if (!Guarded(kA, {kQ1, kQ2}) && Between(L(kMinnesotaAVL).qDuration, 30, 40) && L(kMinnesotaAVL).rAmplitude >= 300) {
            Set(133);
        }
        if (!Guarded(kB, {kQ1, kQ2})) {
            if (L(kMinnesotaAVF).qAmplitude >= 100 && Between(L(kMinnesotaIII).qDuration, 30, 40)) {
                Set(134);
            }
            if (Between(L(kMinnesotaAVF).qDuration, 30, 40) && L(kMinnesotaAVF).qAmplitude >= 100) {
                Set(135);
            }
            if (L(kMinnesotaIII).qs && L(kMinnesotaAVF).qs) {
                Set(136);
            }
            // 137 is for aVF alone; together with III the finding is 136.
            if (!Has(136) && L(kMinnesotaAVF).qs) {
                Set(137);
            }
        }
        if (!Guarded(kC, {kQ1, kQ2})) {
            // Looks for an initial R above 200 µV that drops to 200 or less in any later chest
            // lead, not just the next one. 600 in V2 and 150 in V4 set 138. The Has test stops the
            // outer loop after the first hit.
            for (int lead = kMinnesotaV2; lead <= kMinnesotaV5 && !Has(138); ++lead) {
                if (L(lead).initialRAmplitude < 201) {
                    continue;
                }
                for (int later = lead + 1; later <= kMinnesotaV6; ++later) {
                    if (L(later).initialRAmplitude < 201) {
                        Set(138);
                        break;
                    }
                }
            }
        }
    }

    // Expects whole degrees folded to -179 to 180, as PrepareMinnesotaFeatures delivers them. The
    // ranges do not overlap, so at most one axis code is set.
    void AxisCodes()
    {
        const int a = in_.axis;
        if (Between(a, -89, -30)) {
            Set(21);
        }
        if (a >= 120 || a <= -150) {
            Set(22);
        }
        if (Between(a, 91, 119)) {
            Set(23);
        }
        if (Between(a, -149, -91)) {
            Set(24);
        }
        if (a == 90) {
            Set(25);
        }
    }

    void HighRCodes()
    {
        // Amplitudes are in µV, so the limits correspond to 2.6, 2.0 and 1.2 mV.
        if (L(kMinnesotaV5).rAmplitude > 2600 || L(kMinnesotaV6).rAmplitude > 2600 || L(kMinnesotaI).rAmplitude > 2000 ||
            L(kMinnesotaII).rAmplitude > 2000 || L(kMinnesotaIII).rAmplitude > 2000 || L(kMinnesotaAVF).rAmplitude > 2000 ||
            L(kMinnesotaAVL).rAmplitude > 1200) {
            Set(31);
        }
        bool deepS = false;
        for (int lead = kMinnesotaV2; lead <= kMinnesotaV6; ++lead) {
            deepS = deepS || L(lead).SSize() > L(lead).rAmplitude;
        }
        // A tall R in V1 counts only if it is not smaller than the S there and at least one of V2
        // to V6 has an S larger than its R.
        if (L(kMinnesotaV1).rAmplitude >= 500 && L(kMinnesotaV1).rAmplitude >= L(kMinnesotaV1).SSize() && deepS) {
            Set(32);
        }
        if (Between(L(kMinnesotaI).rAmplitude, 1501, 1999) || L(kMinnesotaV1).SSize() + L(kMinnesotaV5).rAmplitude > 3500 ||
            L(kMinnesotaV1).SSize() + L(kMinnesotaV6).rAmplitude > 3500) {
            Set(33);
        }
        // Must follow the tests for 31 and 32, since it only marks that both are present.
        if (Has(31) && Has(32)) {
            Set(34);
        }
    }

    // Goes from the deepest depression to the mildest. Each level is skipped in groups that
    // already have a stronger one, but 411 and 412 raise the same flag without checking it, so
    // different leads can set both.
    void StCodes()
    {
        const std::initializer_list<int> leads = {kMinnesotaI, kMinnesotaAVL, kMinnesotaV6, kMinnesotaII, kMinnesotaAVF, kMinnesotaV1, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5};
        // Slope values come from LeadFeatures: 0 level, 1 rising, 2 falling.
        const auto flatOrDown = [](const MinnesotaLead& l) { return l.stSlope == 0 || l.stSlope == 2; };
        Rule(411, leads, [&](const MinnesotaLead& l) { return l.stJ <= -200 && flatOrDown(l); }, kSt1);
        Rule(412, leads, [&](const MinnesotaLead& l) { return Between(l.stJ, -199, -100) && flatOrDown(l); }, kSt1);
        Rule(42, leads, [&](const MinnesotaLead& l) { return Between(l.stJ, -99, -50) && flatOrDown(l); }, kSt2,
             {kSt1});
        Rule(43, {kMinnesotaI, kMinnesotaAVL, kMinnesotaV6, kMinnesotaII, kMinnesotaAVF, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5},
             [](const MinnesotaLead& l) {
                 // A J point this close to the baseline is not enough by itself. ST must also
                 // fall, and either the late ST point or the T minimum must reach -50 µV.
                 return Between(l.stJ, -49, -1) && l.stSlope == 2 && (l.stLate <= -50 || l.tAmplitude <= -50);
             },
             kSt3, {kSt1, kSt2});
        // Covers a J point that is low but followed by a rising ST, in groups where none of the
        // stronger codes applied. It raises no flag because no later rule depends on it.
        Rule(44, leads, [](const MinnesotaLead& l) { return l.stJ <= -100 && l.stSlope == 1; }, -1,
             {kSt1, kSt2, kSt3});
    }

    // aVL and aVF take part only when their QRS is upright enough, since a negative T following a
    // mainly negative QRS is expected. The other leads have no such condition.
    bool TLeadCondition(int lead) const
    {
        if (lead == kMinnesotaAVL) {
            return L(kMinnesotaAVL).rAmplitude >= 500;
        }
        if (lead == kMinnesotaAVF) {
            return L(kMinnesotaAVF).rPlusS >= 1;
        }
        return true;
    }

    void TCodes()
    {
        for (int lead : {kMinnesotaI, kMinnesotaV6, kMinnesotaAVL, kMinnesotaII, kMinnesotaAVF, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5}) {
            if (!TLeadCondition(lead)) {
                continue;
            }
            // The amplitude here is the minimum of the T wave, so more negative means deeper. The
            // limit of -100 belongs to 52; 53 starts at -99.
            if (L(lead).tAmplitude <= -500) {
                Set(51);
            }
            if (Between(L(lead).tAmplitude, -499, -100)) {
                Set(52);
            }
        }

        const auto patterned = [this](int lead) {
            // Selects the T shape codes that the search for 53 accepts.
            const int p = L(lead).tPattern;
            return p == 0 || p == 2 || p == 4;
        };
        bool decided = false;
        for (int lead : {kMinnesotaI, kMinnesotaV6}) {
            if (patterned(lead)) {
                if (L(lead).tAmplitude > -100) {
                    Set(53);
                }
                decided = true;
                break;
            }
        }
        if (!decided && patterned(kMinnesotaAVL) && L(kMinnesotaAVL).tAmplitude >= -99 && L(kMinnesotaAVL).rAmplitude >= 500) {
            Set(53);
        }
        if (patterned(kMinnesotaII) && L(kMinnesotaII).tAmplitude > -100) {
            Set(53);
        }
        for (int lead : {kMinnesotaV3, kMinnesotaV4, kMinnesotaV5}) {
            if (patterned(lead)) {
                if (L(lead).tAmplitude > -100) {
                    Set(53);
                }
                break;
            }
        }

        for (int lead : {kMinnesotaI, kMinnesotaAVL, kMinnesotaV6, kMinnesotaII, kMinnesotaV3, kMinnesotaV4, kMinnesotaV5}) {
            const MinnesotaLead& l = L(lead);
            // A low upright T: its peak is under a twentieth of an R of at least 1 mV. For R 1200
            // a peak of 59 passes and 60 does not.
            if (l.tPattern == 1 && 20 * l.tPeak < l.rAmplitude && l.rAmplitude >= 1000) {
                Set(54);
            }
        }
    }

    // Combines rhythm bits with PR and QRS measurements. The later tests read codes set earlier in
    // this method and the Q slots, so their order has to stay.
    void ConductionCodes()
    {
        const std::initializer_list<int> limb = {kMinnesotaI, kMinnesotaII, kMinnesotaIII, kMinnesotaAVL, kMinnesotaAVF};
        if (in_.rhythm & kMcAvb3) {
            Set(61);
        }
        if (in_.rhythm & kMcMobitz2) {
            Set(621);
        }
        if (in_.rhythm & kMcWenckebach) {
            Set(623);
        }
        int shortPr = 0;
        for (int lead : limb) {
            // One limb lead is enough for a long PR, whereas a short PR has to appear in at least
            // two.
            if (L(lead).pr >= 220) {
                Set(63);
            }
            // A lead without a measured P (PR 0) says nothing about the PR interval.
            shortPr += (L(lead).pr > 0 && L(lead).pr < 120) ? 1 : 0;
        }
        if (in_.rhythm & kMcWpw) {
            Set(641);
        }
        if (shortPr >= 2) {
            Set(65);
        }

        // The two flags are exact opposites: one wide limb lead ends the narrow case. So 73 cannot
        // be set in the same run as 711, 721 or 74.
        bool wideLimb = false;
        bool allNarrowLimb = true;
        for (int lead : limb) {
            wideLimb = wideLimb || L(lead).qrsDuration >= 120;
            allNarrowLimb = allNarrowLimb && L(lead).qrsDuration < 120;
        }
        bool lateR = false;
        for (int lead : {kMinnesotaI, kMinnesotaII, kMinnesotaIII, kMinnesotaV5, kMinnesotaV6}) {
            lateR = lateR || L(lead).rPeakTime >= 60;
        }
        if (wideLimb && lateR) {
            Set(711);
        }
        // S is signed, so below -25 means an S deeper than 25 µV between or after the R waves.
        const auto rsr = [this](int lead) { return L(lead).r2Amplitude > L(lead).rAmplitude && L(lead).sAmplitude < -25; };
        const auto lateNet = [this](int lead) { return L(lead).rPlusS >= 1 && L(lead).rPeakTime >= 60; };
        if (wideLimb && (rsr(kMinnesotaV1) || rsr(kMinnesotaV2) || lateNet(kMinnesotaV1) || lateNet(kMinnesotaV2) || L(kMinnesotaI).sDuration > L(kMinnesotaI).rDuration ||
                         L(kMinnesotaII).sDuration > L(kMinnesotaII).rDuration)) {
            Set(721);
        }
        if (allNarrowLimb && L(kMinnesotaV1).r2Amplitude > L(kMinnesotaV1).rAmplitude) {
            Set(73);
        }
        // What remains when the QRS is wide but neither of the two patterns fits.
        if (!Has(711) && !Has(721) && wideLimb) {
            Set(74);
        }
        for (int lead : {kMinnesotaV1, kMinnesotaV2}) {
            const MinnesotaLead& l = L(lead);
            // The reverse of the 73 pattern: the first R is at least as large as the second, and
            // both reach 25 µV.
            if (l.rAmplitude >= l.r2Amplitude && l.rAmplitude >= 25 && l.r2Amplitude >= 25 && l.sAmplitude <= -25) {
                Set(75);
            }
        }
        bool early = false;
        // Slots 0 to 29 can hold only Q codes, so QCodes must have run before this borderline
        // width is accepted.
        for (int k = 0; k <= 29; ++k) {
            early = early || slots_[k] != 0;
        }
        bool borderline = true;
        for (int lead : {kMinnesotaI, kMinnesotaAVL, kMinnesotaV5, kMinnesotaV6}) {
            // All four leads must lie within 100 to 120; one outside is enough to drop the code.
            borderline = borderline && Between(L(lead).qrsDuration, 100, 120);
        }
        if (!early && borderline) {
            Set(76);
        }
    }

    void RhythmCodes()
    {
        // Pairs each rhythm bit with its code. The bits for block and pre-excitation are missing
        // here because ConductionCodes handles them.
        const struct {
            uint32_t bit;
            int32_t code;
        } rows[] = {{kMcSve, 811}, {kMcVe, 812}, {kMcArrest, 821}, {kMcAf, 831}, {kMcAfl, 832},
                    {kMcSvt, 841}, {kMcSinusTachy, 87}, {kMcSinusBrady, 88}};
        for (const auto& row : rows) {
            if (in_.rhythm & row.bit) {
                Set(row.code);
            }
        }
        // Marks that both kinds of extra beat occur; 811 and 812 stay set beside it.
        if (Has(811) && Has(812)) {
            Set(813);
        }
    }

    void MiscellaneousCodes()
    {
        bool lowLimb = true;
        for (int lead : {kMinnesotaI, kMinnesotaII, kMinnesotaIII}) {
            // Low voltage needs every lead of a set to be low, with 500 for the limb leads and
            // 1000 for the chest leads, but either set is enough.
            lowLimb = lowLimb && L(lead).rMinusS < 500;
        }
        bool lowChest = true;
        for (int lead = kMinnesotaV1; lead <= kMinnesotaV6; ++lead) {
            lowChest = lowChest && L(lead).rMinusS < 1000;
        }
        if (lowLimb || lowChest) {
            Set(91);
        }
        bool st = false;
        for (int lead : {kMinnesotaI, kMinnesotaII, kMinnesotaIII, kMinnesotaAVL, kMinnesotaV5, kMinnesotaV6}) {
            // One flag gathers three different reasons for code 92: a raised J point, with a
            // higher limit in V1 to V4, or a P wave of at least 250 µV in II, III or aVF.
            st = st || L(lead).stJ >= 100;
        }
        for (int lead : {kMinnesotaV1, kMinnesotaV2, kMinnesotaV3, kMinnesotaV4}) {
            st = st || L(lead).stJ >= 200;
        }
        for (int lead : {kMinnesotaII, kMinnesotaIII, kMinnesotaAVF}) {
            st = st || L(lead).pAmplitude >= 250;
        }
        if (st) {
            Set(92);
        }
        bool positiveRight = false;
        bool allPositiveRight = true;
        for (int lead : {kMinnesotaV1, kMinnesotaV2, kMinnesotaV3}) {
            // 941 needs one mainly positive lead among V1 to V3. 942 needs all three, together
            // with a negative one among V4 to V6.
            positiveRight = positiveRight || L(lead).rPlusS >= 1;
            allPositiveRight = allPositiveRight && L(lead).rPlusS >= 1;
        }
        if (positiveRight) {
            Set(941);
        }
        bool negativeLeft = false;
        for (int lead : {kMinnesotaV4, kMinnesotaV5, kMinnesotaV6}) {
            negativeLeft = negativeLeft || L(lead).rPlusS < 0;
        }
        if (negativeLeft && allPositiveRight) {
            Set(942);
        }
        for (int lead = 0; lead < 12; ++lead) {
            // aVR is left out, and the peak rather than the minimum of the T wave is used.
            if (lead != kMinnesotaAVR && L(lead).tPeak >= 1201) {
                Set(95);
            }
        }
    }

    // Removes what a wide QRS makes unreadable: 138, the axis, high R, ST and T codes, and 92,
    // 941, 942 and 95. With withSomeQ it also drops 123, 127, 132, 136 and 137, which rest on QS
    // complexes. Code 91 in slot 140 is kept.
    void ClearRepolarisationAndRest(bool withSomeQ)
    {
        if (withSomeQ) {
            for (int k : {12, 16, 21, 25, 26}) {
                slots_[k] = 0;
            }
        }
        slots_[27] = 0;
        ClearSlots(30, 63);
        for (int k : {141, 143, 144, 145}) {
            slots_[k] = 0;
        }
    }

    // Each step tests the table as the steps before left it, so a code removed early no longer
    // triggers its own exclusions. Reordering the blocks changes the result.
    void Exclusions()
    {
        bool early = false;
        for (int k = 0; k <= 27; ++k) {
            early = early || slots_[k] != 0;
        }
        if (early) {
            Clear(76);
        }
        if (Has(31)) {
            Clear(132);
        }
        if (Has(32)) {
            Clear(138);
            // With 73 gone here, the block for 73 further down does nothing.
            Clear(73);
        }
        if (Has(61)) {
            // The bare numbers are slots, not Q codes: 115 is the slot of code 821, so that code
            // survives complete block.
            ClearAllBut({MinnesotaSlot(61), 115, 116, 117, 118});
        }
        if (Has(641)) {
            // Nothing else stays beside 641, not even 61, and the later blocks find their codes
            // already gone.
            ClearAllBut({MinnesotaSlot(641)});
        }
        if (Has(711)) {
            ClearRepolarisationAndRest(true);
        }
        if (Has(721)) {
            ClearRepolarisationAndRest(false);
        }
        if (Has(73)) {
            Clear(138);
        }
        if (Has(74)) {
            // Unlike the calls for 711 and 721, this leaves 138 in place.
            ClearSlots(30, 63);
            for (int k : {141, 143, 144, 145}) {
                slots_[k] = 0;
            }
        }
        if (Has(821)) {
            ClearAllBut({MinnesotaSlot(821)});
        }
        if (Has(831) || Has(832)) {
            Clear(811);
            Clear(812);
        }
        if (Has(841)) {
            Clear(65);
            // At this rate only the two second-degree block codes, 74 and 841 itself remain. Below
            // it, just the short-PR code is dropped.
            if (in_.heartRate >= 140) {
                ClearAllBut({MinnesotaSlot(621), MinnesotaSlot(623), MinnesotaSlot(74), MinnesotaSlot(841)});
            }
        }
        if (in_.heartRate > 100) {
            Clear(65);
        }
        // Low voltage makes the axis unreliable, so its codes go last, after the steps that could
        // have removed 91.
        if (Has(91)) {
            for (int32_t code : {21, 22, 23, 24, 25}) {
                Clear(code);
            }
        }
    }

    const MinnesotaInput& in_;
    // Memory of the caller, with room for kMinnesotaTableSlots entries.
    int32_t* slots_;
    // Indexed by lead group, then by strength level; raised during a run and not lowered again.
    bool guard_[kGroups][kGuards];
};

// Drops the fraction towards zero. A scale of 0 or less gives 0 instead of a division by zero;
// with a scale of 0.5, 30 units are 60 µV.
int Microvolts(int32_t sampleUnits)
{
    const double scale = State().settings.amplitudeScale;
    return scale > 0 ? static_cast<int>(sampleUnits / scale) : 0;
}

// Expects f to be zeroed, because wave features are written only when the wave exists. Waves are
// taken in order: a Q counts only in first place, and the first two R waves and the first S are
// kept.
void LeadFeatures(int lead, MinnesotaLead& f)
{
    const RestState& s = State();
    const LEADQRSPAR& q = s.leadQrs[lead];
    const LEADTPAR& t = s.leadT[lead];
    const LEADPPAR& p = s.leadP[lead];
    const int count = std::clamp(q.waveCount, 0, 10);

    // A P onset outside the median beat, or one not before the QRS, leaves the PR at 0, which
    // ConductionCodes treats as not measured.
    if (p.pOnset >= 0 && p.pOnset < kMedianSamples && q.qrsOnset > p.pOnset) {
        f.pr = q.qrsOnset - p.pOnset;
    }
    f.pAmplitude = p.pMaximum;

    int rSeen = 0;
    bool sSeen = false;
    for (int i = 0; i < count; ++i) {
        const QrsWave& w = q.wave[i];
        const int amplitude = Microvolts(w.peak);
        if (i == 0 && q.waveType[0] == kWaveQ) {
            // Q is stored as a positive size, while S further down keeps its negative sign. The
            // rules compare them accordingly.
            f.qAmplitude = amplitude < 0 ? -amplitude : amplitude;
            f.qDuration = w.durationMs;
        } else if (q.waveType[i] == kWaveR) {
            if (rSeen == 0) {
                f.rAmplitude = amplitude;
                f.rDuration = w.durationMs;
            } else if (rSeen == 1) {
                f.r2Amplitude = amplitude;
            }
            // R waves after the second are counted but not stored.
            ++rSeen;
        } else if (q.waveType[i] == kWaveS && !sSeen) {
            f.sAmplitude = amplitude;
            f.sDuration = w.durationMs;
            sSeen = true;
        }
    }

    // Initial R: the first upward wave of some size before any deep downward one.
    for (int i = 0; i < count; ++i) {
        const QrsWave& w = q.wave[i];
        const int amplitude = Microvolts(w.peak);
        // Above 50 µV any upward wave counts; between 26 and 50 it must also peak within 20
        // samples of its start.
        if (!w.negative && (amplitude > 50 || (amplitude > 25 && w.peakPosition - w.start <= 20))) {
            f.initialR = 1;
            f.initialRAmplitude = amplitude;
            break;
        }
        // A wave this deep ends the search, so an R behind it is not initial. Shallower downward
        // waves are passed over.
        if (w.negative && amplitude <= -100) {
            break;
        }
    }
    // W pattern: a deep wave followed by a tall one that has come back down 40 ms after its peak.
    for (int i = 0; i + 1 < count; ++i) {
        if (Microvolts(q.wave[i].peak) > -100) {
            continue;
        }
        const QrsWave& next = q.wave[i + 1];
        const int amplitude = Microvolts(next.peak);
        // Clamped so that a peak near the end of the median beat still reads a valid sample.
        const int at = std::clamp(next.peakPosition + s.dc.D40, 0, kMedianSamples - 1);
        const int later = Microvolts(s.medianLowPass[lead][at] - q.baseline);
        // The level D40 samples after the peak must be less than 25 µV below it: a peak of 300
        // with 280 there sets the flag, with 200 it does not.
        if (amplitude >= 100 && amplitude - later < 25) {
            f.wPattern = 1;
        }
        // Only the first deep wave is examined, whatever the outcome.
        break;
    }
    bool deep = false;
    for (int i = 0; i < count; ++i) {
        deep = deep || Microvolts(q.wave[i].peak) <= -100;
    }
    // Needs the two searches above: a deep wave is a QS only when no initial R precedes it and no
    // W pattern was found.
    f.qs = (deep && !f.initialR && !f.wPattern) ? 1 : 0;

    // This and the ST slope angle below are written by MeasureStAndP, which therefore has to run
    // first.
    f.rPeakTime = q.rPeakTimeMs;
    f.rPlusS = q.rPlusS;
    f.rMinusS = q.rMinusS;
    f.qrsDuration = q.qrsDurationMs;
    f.stJ = t.stAtJ;
    f.stLate = t.stAtJ8;
    const int angle = s.leadSt[lead].stSlopeAngle;
    // Angles from -2 to 2 degrees count as level.
    f.stSlope = angle < -2 ? 2 : (angle > 2 ? 1 : 0);
    f.tPattern = t.shapeCode;
    f.tPeak = t.tMaximum;
    // The minimum serves as T amplitude, so inverted waves show as negative values, while the
    // maximum goes to tPeak for the low and tall T tests.
    f.tAmplitude = t.tMinimum;
}

bool ListHolds(std::initializer_list<int32_t> codes)
{
    const RestState& s = State();
    // The count is clamped so that the loop stays within the statement array.
    const int n = std::clamp(s.rhythmStatementCount, 0, kRhythmStatementSlots);
    for (int i = 0; i < n; ++i) {
        if (std::find(codes.begin(), codes.end(), s.rhythmStatements[i]) != codes.end()) {
            return true;
        }
    }
    return false;
}

bool MorphologyHolds(int32_t code)
{
    const int j = MorphologyIndexOfCode(code);
    // A negative index means that the code has no morphology entry. Otherwise the entry must hold
    // this very code.
    return j >= 0 && State().morphologyCodes[j] == code;
}

}  // namespace

// Returns -1 for a code without an entry, so callers that index with the result must pass codes
// from the table.
int MinnesotaSlot(int32_t code)
{
    for (const CodeSlot& cs : kMinnesotaCodeSlots) {
        if (cs.code == code) {
            return cs.slot;
        }
    }
    return -1;
}

// Starts from an empty input, because LeadFeatures and the rhythm bits only add to it.
void PrepareMinnesotaFeatures(MinnesotaInput& in)
{
    in = MinnesotaInput{};
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        LeadFeatures(lead, in.lead[lead]);
    }
    const RestState& s = State();
    int axis = s.global.QrsAxis;
    // AxisOf can return up to about 270, while AxisCodes works with negative angles: 210 becomes
    // -150 and gives code 22.
    if (axis >= 181 && axis <= 359) {
        axis -= 360;
    }
    in.axis = axis;
    in.heartRate = s.global.HeartRate;
    const struct {
        uint32_t bit;
        std::initializer_list<int32_t> codes;
    } rows[] = {
        {kMcSve, {63, 53, 195, 203}},
        {kMcVe, {201, 206, 181, 231, 176, 179, 180}},
        {kMcArrest, {193, 241}},
        {kMcAf, {50}},
        {kMcAfl, {36, 80, 110, 125}},
        {kMcSvt, {104, 105, 108, 109, 111, 112, 123, 124}},
        {kMcSinusTachy, {58, 82, 157}},
        {kMcSinusBrady, {56, 154, 155}},
        {kMcAvb3, {242}},
        {kMcMobitz2, {84}},
        {kMcWenckebach, {60}},
        {kMcWpw, {158}},
    };
    // One matching statement is enough for a bit, and a statement in none of the lists has no
    // effect here.
    for (const auto& row : rows) {
        if (ListHolds(row.codes)) {
            in.rhythm |= row.bit;
        }
    }
    // The bit behind code 641 can also come from a morphology code, without any rhythm statement.
    for (int32_t code : {521, 522, 523, 524}) {
        if (MorphologyHolds(code)) {
            in.rhythm |= kMcWpw;
        }
    }
}

// The table needs room for kMinnesotaTableSlots entries, all of which are overwritten. No shared
// state is read on this path apart from what the input already carries.
void ClassifyMinnesota(const MinnesotaInput& in, int32_t slots[kMinnesotaTableSlots])
{
    Classifier(in, slots).Run();
}

void EvaluateMinnesotaCodes()
{
    static MinnesotaInput input;   // the process-wide working copy of one evaluation
    PrepareMinnesotaFeatures(input);
    // The classifier clears and fills kMinnesotaTableSlots entries, so both slot counts have to
    // stay equal.
    static_assert(kMinnesotaSlots == kMinnesotaTableSlots);
    ClassifyMinnesota(input, State().minnesota);
}

}  // namespace ecginterp
