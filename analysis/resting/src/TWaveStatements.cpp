// T-wave abnormality statements by region and severity, and the nonspecific ST-T statements, of
// the ST-T group.
#include <initializer_list>

#include "RestState.h"
#include "StTCriteria.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

int TAmp(int lead) { return State().leadT[lead].tAmplitude; }
// Amplitude of the first T phase, which MeasureLeadT stores after dividing by the amplitude scale.
int TWaveE1(int lead) { return State().leadT[lead].phase[0].amplitude; }
// Both limits are strict: a T wave of exactly -500 is inverted but not deep. Every deep lead also
// passes Inverted, which lets the severe statements build on the mild ones.
bool Deep(int lead) { return TAmp(lead) < -500; }
bool Inverted(int lead) { return TAmp(lead) < -100; }
bool Young() { return State().settings.ageYears < 16; }

// Statement 5110 of the morphology criteria (incomplete right bundle branch block).
bool IncompleteRightBundleBranchBlock()
{
    const RestState& s = State();
    for (int j = 0; j < kFirstStStatement; ++j) {
        if (MorphologyNumericCode(j) == 5110) {
            // The presence array shares its index with the statement table, and an entry counts as
            // present when it holds its own code.
            return s.morphologyCodes[j] == 5110;
        }
    }
    return false;
}

bool TWaveAnyFinal(std::initializer_list<int32_t> codes)
{
    for (int32_t c : codes) {
        if (FinalPresent(c)) {
            return true;
        }
    }
    return false;
}

// Both ends are included, matching the first and last constants below.
bool AnyFinalBetween(int first, int last)   // flag indices
{
    for (int i = first; i <= last; ++i) {
        if (State().finalFlags[i] != 0) {
            return true;
        }
    }
    return false;
}

constexpr int kFlagAnteriorFirst = 56, kFlagAnteriorLast = 65;    // 1113 .. 1134
constexpr int kFlagLateralFirst = 96, kFlagLateralLast = 105;     // 1513 .. 1534
constexpr int kFlagInferiorFirst = 106, kFlagInferiorLast = 125;  // 1613 .. 16342

template <typename Test>
uint32_t Leads(std::initializer_list<int> leads, Test test, int* count)
{
    // Mask and count both start at zero, so one counter can be reused from call to call.
    uint32_t mask = 0;
    *count = 0;
    for (int lead : leads) {
        if (test(lead)) {
            mask |= Bit(lead);
            ++*count;
        }
    }
    return mask;
}

void Assert(int32_t code, uint32_t mask)
{
    StAssert(code);
    // The mask is merged, not replaced. A withdrawn statement keeps its mask, so leads recorded
    // earlier for the same code remain in it.
    StMask(code) |= mask;
}

// `to` takes the mask of `from`, which is withdrawn (the atrial fibrillation variants).
int Transfer(int32_t from, int32_t to)
{
    // Does nothing unless the source statement stands and the fibrillation marker is set. The
    // result of 0 or 1 is added straight to the group's count.
    if (!StPresent(from) || !FibrillationMarker()) {
        return 0;
    }
    StMask(to) = StMask(from);
    StWithdraw(from);
    StAssert(to);
    return 1;
}

bool StPresentAll(std::initializer_list<int32_t> codes)
{
    for (int32_t c : codes) {
        if (!StPresent(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each region goes from inverted to deep to the fibrillation variant, and the anterior and lateral
// results are merged last. The result counts steps, not surviving statements: V3 and V4 at -600
// first make 1121 and then replace it with 1123, which counts two.
int RunTWaveGroup()
{
    const StTGroupResults& g = StTResults();
    // Conduction, hypertrophy, injury and pericarditis findings rule out the whole group, so the
    // groups that fill StTResults have to run first.
    if (TWaveAnyFinal({741, 711, 712, 311, 312, 313, 322, 325}) || g.injury != 0 || g.pericarditis != 0 ||
        StPresent(1104) || StPresent(1105) || StPresent(1106)) {
        return 0;
    }
    int made = 0;
    int n = 0;

    // Anterior.
    if (!AnyFinalBetween(kFlagAnteriorFirst, kFlagAnteriorLast)) {
        if (Inverted(kLeadV3) && Inverted(kLeadV4)) {
            Assert(1121, Bit(kLeadV3) | Bit(kLeadV4));
            ++made;
        } else if (Young() && IncompleteRightBundleBranchBlock()) {
            // V3 and V4 are not both inverted here, so two leads can only mean V2 with one of
            // them.
            const uint32_t m = Leads({kLeadV2, kLeadV3, kLeadV4}, Inverted, &n);
            if (n >= 2) {
                Assert(1121, m);
                ++made;
            }
        }
    }
    if (StPresent(1121)) {
        if (Deep(kLeadV3) && Deep(kLeadV4)) {
            StWithdraw(1121);
            Assert(1123, Bit(kLeadV3) | Bit(kLeadV4));
            ++made;
        } else {
            // For a young patient with the bundle branch pattern one deep lead is enough. The new
            // mask holds the deep leads only, not those of 1121.
            const uint32_t m = Leads({kLeadV2, kLeadV3, kLeadV4}, Deep, &n);
            if (n >= 1 && Young() && IncompleteRightBundleBranchBlock()) {
                StWithdraw(1121);
                Assert(1123, m);
                ++made;
            }
        }
    }
    // Follows the upgrade to 1123, so only a statement that stayed at the milder grade gets the
    // fibrillation variant.
    made += Transfer(1121, 1122);

    // Lateral.
    if (!AnyFinalBetween(kFlagLateralFirst, kFlagLateralLast)) {
        const uint32_t m = Leads({kLeadI, kLeadV4, kLeadV5, kLeadV6}, Inverted, &n);
        // One inverted lead is enough when the first R in aVL exceeds 500; otherwise two are
        // needed.
        if (n >= 2 || (FirstRAmplitude(kLeadAVL) > 500 && n >= 1)) {
            Assert(1127, m);
            ++made;
        }
    }
    if (StPresent(1127)) {
        const uint32_t m = Leads({kLeadI, kLeadV5, kLeadV6}, Deep, &n);
        if (n >= 1) {
            // The mask is saved so that 1129 names the merely inverted leads as well. V4 can
            // support 1127 but is not among the leads tested for depth.
            const uint32_t lateral = StMask(1127);
            StWithdraw(1127);
            Assert(1129, m | lateral);
            ++made;
        } else if (FirstRAmplitude(kLeadAVL) > 500 && Deep(kLeadAVL)) {
            const uint32_t lateral = StMask(1127);
            StWithdraw(1127);
            Assert(1129, Bit(kLeadAVL) | lateral);
            ++made;
        }
    }
    made += Transfer(1127, 1128);

    // Inferior.
    if (!AnyFinalBetween(kFlagInferiorFirst, kFlagInferiorLast)) {
        // Two leads that agree need only be below zero, so -20 in II with -10 in aVF qualifies. A
        // single lead has to pass -100, and aVF alone also needs a positive R plus S sum.
        if (TAmp(kLeadII) < 0 && TAmp(kLeadAVF) < 0) {
            Assert(11210, Bit(kLeadII) | Bit(kLeadAVF));
            ++made;
        } else if (Inverted(kLeadII)) {
            Assert(11210, Bit(kLeadII));
            ++made;
        } else if (Inverted(kLeadAVF) && State().leadQrs[kLeadAVF].rPlusS > 0) {
            Assert(11210, Bit(kLeadAVF));
            ++made;
        }
    }
    if (StPresent(11210)) {
        // Lead II is asked first and aVF only when II is not deep. Merging with the old mask below
        // keeps a second inverted lead.
        const uint32_t m = Deep(kLeadII) ? Bit(kLeadII) : (Deep(kLeadAVF) ? Bit(kLeadAVF) : 0u);
        if (m != 0) {
            const uint32_t inferior = StMask(11210);
            StWithdraw(11210);
            Assert(11212, m | inferior);
            ++made;
        }
    }
    made += Transfer(11210, 11211);

    // Anterolateral.
    if (StPresentAll({1121, 1127})) {
        // With the fibrillation marker set, 1121 and 1127 have already become 1122 and 1128, so
        // that pair reaches 1125 further down instead.
        const uint32_t m = StMask(1121) | StMask(1127);
        StWithdraw(1121);
        StWithdraw(1127);
        Assert(1124, m);
        ++made;
    }
    if (StPresentAll({1121, 1129}) || StPresentAll({1122, 1129}) || StPresentAll({1127, 1123}) ||
        StPresentAll({1128, 1123}) || StPresentAll({1123, 1129})) {
        uint32_t m = 0;
        // The masks of all eight codes are read whether or not they stand, so leads of statements
        // withdrawn earlier are carried into 1126.
        for (int32_t code : {1121, 1122, 1123, 1124, 1125, 1127, 1128, 1129}) {
            m |= StMask(code);
            StWithdraw(code);
        }
        Assert(1126, m);
        ++made;
    }
    if (StPresentAll({1122, 1128})) {
        const uint32_t m = StMask(1122) | StMask(1128);
        StWithdraw(1122);
        StWithdraw(1128);
        Assert(1125, m);
        ++made;
    }
    return made;
}

int RunNonspecificGroup()
{
    const StTGroupResults& g = StTResults();
    // Runs after the other groups, since any specific finding they recorded suppresses the
    // nonspecific statements. Depression alone does not; it is used further down to form 1151.
    if (TWaveAnyFinal({741, 721, 722, 723, 711, 712, 311, 312, 313, 322, 325}) || AnyInfarctStatement() ||
        g.pericarditis != 0 || g.elevation != 0 || g.injury != 0 || g.tWave != 0 || StPresent(1104) ||
        StPresent(1105) || StPresent(1106)) {
        return 0;
    }
    int made = 0;
    int n = 0;
    uint32_t m = Leads({kLeadI, kLeadII, kLeadAVL, kLeadAVF, kLeadV3, kLeadV4, kLeadV5, kLeadV6},
                       [](int lead) {
                           // A low T counts only beside a first R above 500. The low limit is held
                           // per lead.
                           return TAmp(lead) < State().leadT[lead].tLowLimit && FirstRAmplitude(lead) > 500;
                       },
                       &n);
    if (n >= 2) {
        Assert(1154, m);
        ++made;
    }
    made += Transfer(1154, 1155);

    if (State().global.QtcInterval <= 450) {
        const std::initializer_list<int> tall = {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4,
                                                     kLeadV5, kLeadV6};
        m = Leads(tall, [](int lead) { return TWaveE1(lead) > 2000 && FirstRAmplitude(lead) < 4000; }, &n);
        if (n >= 3) {
            Assert(1153, m);
            ++made;
        } else {
            // The second try accepts a single lead with a higher T: with T at 3200 and R at 4500 a
            // lead fails the first test on its R but passes here. The mask is rebuilt, so it holds
            // only leads that meet this stricter T limit.
            m = Leads(tall, [](int lead) { return TWaveE1(lead) > 3000 && FirstRAmplitude(lead) < 6000; }, &n);
            if (n >= 1) {
                Assert(1153, m);
                ++made;
            }
        }
    }
    if (StPresentAll({1154, 1153}) && (g.depression != 0 || g.nonspecificElevation != 0)) {
        // 1151 takes the leads of the low T waves only; the tall T leads of 1153 are not carried
        // over.
        m = StMask(1154);
        StWithdraw(1154);
        StWithdraw(1153);
        Assert(1151, m);
        ++made;
    }
    made += Transfer(1151, 1152);
    return made;
}

}  // namespace ecginterp
