// Whole analyses of synthetic twelve-lead recordings whose P wave or QRS onset is drawn to the
// shape that tells one rhythm or conduction from another: the P wave of a sinus rhythm whose later
// part turns the frontal P axis superior against the P wave of a low atrial focus, and an R' after
// a briskly rising R against a delta wave.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "SyntheticBeatShapes.h"

namespace {

constexpr int kOriginRate = 1000;
constexpr int kOriginRr = 900;         // samples: 66 /min
constexpr int kOriginFirstBeat = 500;  // R peak of the first beat

// Frontal lead directions (degrees) of I, II, III, aVR, aVL, aVF.
constexpr double kOriginLimbAngle[6] = {0, 60, 120, -150, -30, 90};

// One atrial component: a raised-cosine bump over [from, to) ms from the R peak whose frontal
// vector of `size` µV points at `angle` degrees; the chest leads take `chest` times their normal
// P height.
struct OriginAtrialPart {
    int from, to;
    double angle, size, chest;
};

double OriginAtrial(const OriginAtrialPart& a, int lead, int d)
{
    const double height = lead < 6 ? a.size * std::cos((a.angle - kOriginLimbAngle[lead]) * synthetic_beats::kPi / 180)
                                   : a.chest * synthetic_beats::kAdultLeads[lead].p;
    return height * synthetic_beats::Bump(d, a.from, a.to);
}

struct OriginBeat {
    OriginAtrialPart first{-230, -150, 60, 110, 1};
    OriginAtrialPart second{0, 0, 0, 0, 0};  // none when from == to
};

// The normal QRS (peaking at the R peak) and T wave of the lead.
double OriginQrsAndT(int lead, int d)
{
    const synthetic_beats::LeadShape& m = synthetic_beats::kAdultLeads[lead];
    double v = m.r * synthetic_beats::Bump(d, -25, 25) + m.s * synthetic_beats::Bump(d, 15, 50);
    v += 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 200, 420) * (m.r >= 0 ? 1 : -1);
    return v;
}

template <typename Shape>
void OriginSynthesise(RestRecord& rec, Shape shape)
{
    synthetic_beats::SynthesiseBeats(rec, kOriginFirstBeat, kOriginRr, [&](int lead, int, int d) { return shape(lead, d); });
}

struct OriginOutcome {
    bool analysed = false;
    int pAxis = 0, pr = 0;
    std::set<int> codes;
    std::string text;
};

OriginOutcome OriginAnalyse(RestRecord& rec)
{
    OriginOutcome out;
    out.analysed = RestEcgAnalysis(rec.record(), nullptr) == kRestEcgAnalysed;
    out.pAxis = static_cast<int16_t>(rec.record()->Global.PAxis);
    out.pr = rec.record()->Global.PrInterval;
    for (const RESTECG_STATEMENT& s : rec.record()->Statements) {
        if (s.Code == 0) break;
        out.codes.insert(s.Code);
        out.text += std::to_string(s.Code) + " ";
    }
    return out;
}

}  // namespace

// A P wave that begins upright in I, II and aVF is a sinus P wave even when a larger terminal part
// pointing superiorly (the left atrium activated from below past an interatrial block: +/- in II,
// III and aVF) turns the frontal area axis past -30 degrees: sinus rhythm, not "atrial rhythm".
// The P wave of a low atrial focus, inverted in the inferior leads from its start, points the same
// way and stays an atrial rhythm; so does one whose first part is inverted before the sinus-like
// rest. A PR above and below the 140 ms limit of the axis ranges.
TEST(RestEcgPWaveOrigin, SuperiorAreaAxisNamesAnAtrialRhythmOnlyWhenThePWaveBeginsInverted)
{
    const struct {
        const char* name;
        OriginBeat beat;
        bool longPr;  // the PR measured lies above 140 ms
        bool atrial;  // 8200 expected, else sinus rhythm 8110
    } cases[] = {
        {"sinus P, superior terminal part, long PR",
         {{-230, -170, 60, 110, 1}, {-185, -115, -75, 160, -0.8}},
         true,
         false},
        {"sinus P, superior terminal part, short PR",
         {{-142, -87, 60, 110, 1}, {-102, -40, -75, 170, -0.8}},
         false,
         false},
        {"low atrial P, long PR", {{-230, -130, -50, 130, 0.5}, {0, 0, 0, 0, 0}}, true, true},
        {"low atrial P, short PR", {{-160, -60, -50, 130, 0.5}, {0, 0, 0, 0, 0}}, false, true},
        {"inverted first part, long PR", {{-230, -170, -75, 160, 0}, {-180, -120, 60, 80, 1}}, true, true},
    };
    for (const auto& c : cases) {
        RestRecord rec(kOriginRate, 10000);
        OriginSynthesise(rec, [&](int lead, int d) {
            double v = OriginAtrial(c.beat.first, lead, d) + OriginQrsAndT(lead, d);
            if (c.beat.second.to > c.beat.second.from) v += OriginAtrial(c.beat.second, lead, d);
            return v;
        });
        const OriginOutcome o = OriginAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        // The drawn P wave does point superiorly in every case: the rule under test is reached.
        EXPECT_LE(o.pAxis, -31) << c.name << ": " << o.text;
        EXPECT_GE(o.pAxis, -90) << c.name << ": " << o.text;
        EXPECT_EQ(o.pr > 140, c.longPr) << c.name << ": PR " << o.pr;
        EXPECT_EQ(o.codes.count(8200), c.atrial ? 1u : 0u) << c.name << ": P axis " << o.pAxis << ", " << o.text;
        EXPECT_EQ(o.codes.count(8110), c.atrial ? 0u : 1u) << c.name << ": P axis " << o.pAxis << ", " << o.text;
    }
}

// A short PR and a QRS of more than 100 ms, with two shapes of its start. An rSR' in V1 to V3
// (with the broad lateral S of a right bundle-branch delay) whose small r starts slowly but peaks
// within 40 ms carries no delta wave: the R' that makes those leads' R-peak time long is late
// activation, and the record is a sinus rhythm, not pre-excitation. A delta wave drawn into every
// lead (a slow initial deflection that delays the first peak by some 75 ms, the P wave running
// into it) is pre-excitation.
TEST(RestEcgPreexcitation, DeltaWaveIsASlurDelayingTheFirstPeakNotALateRPrime)
{
    const struct {
        const char* name;
        bool rPrime;  // rSR' in V1 to V3, else a delta wave in every lead
        bool preexcitation;
    } cases[] = {
        {"rSR' in V1 to V3 after an early peaking r", true, false},
        {"delta wave in every lead", false, true},
    };
    for (const auto& c : cases) {
        RestRecord rec(kOriginRate, 10000);
        const OriginAtrialPart p =
            c.rPrime ? OriginAtrialPart{-150, -60, 60, 110, 1} : OriginAtrialPart{-190, -85, 60, 110, 1};
        OriginSynthesise(rec, [&](int lead, int d) {
            const synthetic_beats::LeadShape& m = synthetic_beats::kAdultLeads[lead];
            double v = OriginAtrial(p, lead, d);
            if (c.rPrime && lead >= 6 && lead <= 8) {
                // The r: a slow start, then a steep rise to a peak some 40 ms after the onset.
                v += 60 * synthetic_beats::Rise(d, -55, -25) * (1 - synthetic_beats::Rise(d, -10, 10));
                v += 250 * synthetic_beats::Bump(d, -25, 5) - 800 * synthetic_beats::Bump(d, 0, 40);
                v += 700 * synthetic_beats::Bump(d, 35, 95);
                v -= 200 * synthetic_beats::Bump(d, 200, 420);
            } else {
                v += OriginQrsAndT(lead, d);
                // The broad terminal S of the lateral leads that goes with the R'.
                if (c.rPrime && (lead == 0 || lead == 4 || lead >= 9)) {
                    v -= 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 30, 90);
                }
            }
            if (!c.rPrime) v += 0.2 * m.r * synthetic_beats::Rise(d, -80, -20) * (1 - synthetic_beats::Rise(d, 0, 40));
            return v;
        });
        const OriginOutcome o = OriginAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        EXPECT_LE(o.pr, 130) << c.name << ": " << o.text;
        const bool preexcitation = o.codes.count(641) + o.codes.count(642) > 0;
        EXPECT_EQ(preexcitation, c.preexcitation) << c.name << ": PR " << o.pr << ", " << o.text;
        EXPECT_EQ(o.codes.count(8110), c.preexcitation ? 0u : 1u) << c.name << ": " << o.text;
    }
}
