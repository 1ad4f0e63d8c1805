// The conduction statements of whole analyses of synthetic twelve-lead recordings drawn with the
// shapes of delayed ventricular activation.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "SyntheticBeatShapes.h"

namespace {

constexpr int kConductionRate = 1000;
constexpr int kConductionRr = 1000;         // samples: 60/min
constexpr int kConductionFirstBeat = 500;   // reference point of the first complex

struct ConductionOutcome {
    bool analysed = false;
    std::set<int> codes;
    std::string text;
    int qrsDuration = 0;
};

ConductionOutcome ConductionAnalyse(RestRecord& rec)
{
    ConductionOutcome o;
    o.analysed = RestEcgAnalysis(rec.record(), nullptr) == kRestEcgAnalysed;
    o.qrsDuration = rec.record()->Global.QrsDuration;
    for (const RESTECG_STATEMENT& s : rec.record()->Statements) {
        if (s.Code == 0) break;
        o.codes.insert(s.Code);
        o.text += std::to_string(s.Code) + " ";
    }
    return o;
}

// A left bundle-branch delay of about 120 ms around d = 0 (ms): a sinus P wave 170 ms before the
// QRS onset; V1 and V2 a small r and a deep broad S; I and V5, V6 (and through I and II the derived
// leads) a broad R without a septal q, which, when `notchDepthUv` is not 0, a notch in its middle
// splits into two halves of some 55 ms each, the notch dipping that far under the baseline for
// about 15 ms; the T wave opposed to the main QRS deflection.
// With `lateralQMs` not 0, V5 and V6 begin with a Q wave of that many ms (250 uV deep) and their
// broad R follows it.
double LeftDelayBeat(int lead, int d, double notchDepthUv, int lateralQMs = 0)
{
    using synthetic_beats::Bump;
    double v = 0;
    if (lateralQMs != 0 && (lead == 10 || lead == 11)) {
        v += 90 * Bump(d, -230, -130) - 250 * Bump(d, -60, -60 + lateralQMs) +
             (lead == 10 ? 1000 : 900) * Bump(d, -60 + lateralQMs - 5, 60) - 250 * Bump(d, 170, 400);
        return v;
    }
    v += (lead == 6 ? 60 : lead == 3 ? -80 : 90) * Bump(d, -230, -130);  // P (aVR inverted)
    auto broadR = [&](double uv) {
        if (notchDepthUv == 0) return uv * Bump(d, -60, 60);
        return uv * (Bump(d, -60, -2) + Bump(d, 2, 60)) - notchDepthUv * Bump(d, -8, 8);
    };
    switch (lead) {
    case 0: v += broadR(1000) - 250 * Bump(d, 170, 400); break;                   // I
    case 1: v += broadR(500) - 120 * Bump(d, 170, 400); break;                    // II
    case 6: v += 120 * Bump(d, -60, -35) - 1500 * Bump(d, -40, 60) + 300 * Bump(d, 170, 400); break;  // V1
    case 7: v += 150 * Bump(d, -60, -35) - 1900 * Bump(d, -40, 60) + 400 * Bump(d, 170, 400); break;  // V2
    case 8: v += 300 * Bump(d, -60, -25) - 1200 * Bump(d, -30, 60) + 300 * Bump(d, 170, 400); break;  // V3
    case 9: v += 600 * Bump(d, -60, 10) - 600 * Bump(d, 5, 60) + 100 * Bump(d, 170, 400); break;      // V4
    case 10: v += broadR(1000) - 250 * Bump(d, 170, 400); break;                  // V5
    case 11: v += broadR(900) - 220 * Bump(d, 170, 400); break;                   // V6
    default: break;  // III, aVR, aVL, aVF are derived from I and II
    }
    return v;
}

}  // namespace

// A broad lateral R of a left bundle-branch delay split by a notch that dips just under the
// baseline: the wave list holds it as R, a brief shallow S and R', each half under the wide-R
// limit. Counted as one R wave the record names a left bundle-branch block (incomplete or
// complete), as the same complex with its notch staying above the baseline does; counted by its
// first half alone, a nonspecific conduction delay or block was named in its place.
TEST(RestEcgConduction, NotchedBroadLateralRNamesTheLeftBundleBranchBlock)
{
    const struct {
        const char* name;
        double notchDepthUv;
    } cases[] = {
        {"broad R, no notch", 0},
        {"notch 120 uV under the baseline", 120},
    };
    for (const auto& c : cases) {
        RestRecord rec(kConductionRate, 10000);
        synthetic_beats::SynthesiseBeats(rec, kConductionFirstBeat, kConductionRr,
                                         [&](int lead, int, int d) { return LeftDelayBeat(lead, d, c.notchDepthUv); });
        const ConductionOutcome o = ConductionAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        const auto& v6 = ecginterp::State().leadInterp[11];
        EXPECT_EQ(o.codes.count(711) + o.codes.count(712), 1u)
            << c.name << ": QRS " << o.qrsDuration << " ms, V6 R " << v6.r << "/" << v6.rd << " S " << v6.s << "/"
            << v6.sd << " R' " << v6.r2 << "/" << v6.r2d << ", " << o.text;
        EXPECT_EQ(o.codes.count(741) + o.codes.count(742), 0u) << c.name << ": " << o.text;
    }
}

// The same left bundle-branch delay with a Q wave before the broad R of V5 and V6. A brief one is
// the septal q of normal left-to-right septal activation, which the block abolishes: no left
// bundle-branch block is named. A broad one (50 ms) is a scar's and leaves the block its name.
TEST(RestEcgConduction, OnlyASeptalQInTheLateralLeadsWithholdsTheLeftBundleBranchBlock)
{
    const struct {
        const char* name;
        int qMs;
        bool leftBundle;
    } cases[] = {
        {"septal q of 20 ms in V5 and V6", 20, false},
        {"scar Q of 50 ms in V5 and V6", 50, true},
    };
    for (const auto& c : cases) {
        RestRecord rec(kConductionRate, 10000);
        synthetic_beats::SynthesiseBeats(rec, kConductionFirstBeat, kConductionRr,
                                         [&](int lead, int, int d) { return LeftDelayBeat(lead, d, 0, c.qMs); });
        const ConductionOutcome o = ConductionAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        const auto& v5 = ecginterp::State().leadInterp[10];
        const auto& v6 = ecginterp::State().leadInterp[11];
        EXPECT_EQ(o.codes.count(711) + o.codes.count(712), c.leftBundle ? 1u : 0u)
            << c.name << ": QRS " << o.qrsDuration << " ms, V5 Q " << v5.q << "/" << v5.qd << " V6 Q " << v6.q << "/"
            << v6.qd << " R " << v6.r << "/" << v6.rd << ", " << o.text;
    }
}
