// The P wave of whole analyses of synthetic twelve-lead recordings whose PR segment carries the
// atrial repolarisation: after the P wave a slow deflection of the opposite sign runs on into the
// QRS upstroke. That deflection does not start the P wave.
#include <gtest/gtest.h>

#include <cmath>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "SyntheticBeatShapes.h"

namespace {

constexpr int kPwinRate = 1000;
constexpr int kPwinRr = 900;         // samples
constexpr int kPwinFirstBeat = 500;  // R peak of the first beat
constexpr int kPwinPEnd = -150;      // the P wave ends here (ms from the R peak)
constexpr int kPwinFall = 40;        // its last flank falls over this long
constexpr int kPwinSteepHalf = 25;   // the R rises over this many samples to its peak

// One beat relative to its R peak `d`: a P wave from `pOn` rising slowly and falling over its last
// kPwinFall ms, then (repolarisation share `ta` of the P's height) a dip of the opposite sign that
// returns over the last part of the PR segment and joins the QRS upstroke without a flat stretch,
// the QRS and the T wave.
double PwinBeat(const synthetic_beats::LeadShape& m, int d, int pOn, double ta)
{
    const int top = kPwinPEnd - kPwinFall;
    double v = m.p * synthetic_beats::Rise(d, pOn, top) * (1.0 - synthetic_beats::Rise(d, top, kPwinPEnd));
    const int steep = -kPwinSteepHalf;
    const double dip = -ta * m.p;
    v += dip * synthetic_beats::Rise(d, kPwinPEnd - 10, kPwinPEnd + 40) * (1.0 - synthetic_beats::Rise(d, steep - 60, steep));
    v += m.r * synthetic_beats::Bump(d, steep, kPwinSteepHalf);
    v += m.s * synthetic_beats::Bump(d, 15, 50);
    v += 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 200, 420) * (m.r >= 0 ? 1 : -1);
    return v;
}

void PwinSynthesise(RestRecord& rec, int pOn, double ta)
{
    synthetic_beats::SynthesiseBeats(rec, kPwinFirstBeat, kPwinRr, [&](int lead, int, int d) {
        return PwinBeat(synthetic_beats::kAdultLeads[lead], d, pOn, ta);
    });
}

struct PwinOutcome {
    bool analysed = false;
    int pOnset = 0, pEnd = 0;  // ms from the R peak of the first beat with a P wave
};

PwinOutcome PwinAnalyse(RestRecord& rec)
{
    PwinOutcome out;
    const synthetic_beats::AnalysedBeats analysed = synthetic_beats::AnalyseBeats(rec);
    out.analysed = analysed.analysed;
    const EVERYBEATPAR* beats = analysed.beats;
    for (int k = 0; k < analysed.count; ++k) {
        if (beats[k].POnset <= 0 || beats[k].PEnd <= 0 || beats[k].QrsOnset <= 0) continue;
        const int beat = (beats[k].QrsOnset + kPwinRr / 2 - kPwinFirstBeat) / kPwinRr;
        const int r = kPwinFirstBeat + beat * kPwinRr;
        out.pOnset = beats[k].POnset - r;
        out.pEnd = beats[k].PEnd - r;
        break;
    }
    return out;
}

}  // namespace

// A P wave of 130 or 160 ms whose first flank is the lower, followed by a repolarisation dip as
// deep as the P is high that returns straight into the QRS: the P onset stays near the wave's
// start (the composite would otherwise pair the P wave's last flank with the dip's return and
// start the wave inside it, 28 ms late, or find none). Without the dip onset and end are unchanged.
TEST(RestEcgPWave, RepolarisationRunningIntoTheQrsDoesNotStartThePWave)
{
    const struct {
        const char* name;
        int pOn;      // true P onset, ms from the R peak
        double ta;    // depth of the repolarisation dip, share of the P's height
        int lateBy;   // the onset found may lie this much after the true onset
    } cases[] = {
        {"130 ms P, deep dip", -280, 1.0, 20},
        {"160 ms P, deep dip", -310, 1.0, 30},
        {"100 ms P, no dip", -250, 0.0, 10},
    };
    for (const auto& c : cases) {
        RestRecord rec(kPwinRate, 10000);
        PwinSynthesise(rec, c.pOn, c.ta);
        const PwinOutcome o = PwinAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        ASSERT_NE(o.pOnset, 0) << c.name << ": no P wave found";
        EXPECT_GE(o.pOnset, c.pOn - 10) << c.name;
        EXPECT_LE(o.pOnset, c.pOn + c.lateBy) << c.name;
        // The end is asserted only without the dip: with it the end follows the dip's return to
        // 8-13 ms before the QRS, where in real records late atrial components also end.
        if (c.ta == 0) {
            EXPECT_NEAR(o.pEnd, kPwinPEnd, 10) << c.name;
        }
    }
}

namespace {

// A P wave from `pOn` to `pEnd` (ms from the R peak) that peaks `rise` ms after its onset and falls
// slowly from there to its end, as the late left-atrial part of a wide P wave does; a flat PR
// segment follows up to the QRS.
double SlowFallBeat(const synthetic_beats::LeadShape& m, int d, int pOn, int rise, int pEnd)
{
    const int top = pOn + rise;
    double v = m.p * synthetic_beats::Rise(d, pOn, top) * (1.0 - synthetic_beats::Rise(d, top, pEnd));
    v += m.r * synthetic_beats::Bump(d, -kPwinSteepHalf, kPwinSteepHalf);
    v += m.s * synthetic_beats::Bump(d, 15, 50);
    v += 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 200, 420) * (m.r >= 0 ? 1 : -1);
    return v;
}

void SlowFallSynthesise(RestRecord& rec, int pOn, int rise, int pEnd)
{
    synthetic_beats::SynthesiseBeats(rec, kPwinFirstBeat, kPwinRr, [&](int lead, int, int d) {
        return SlowFallBeat(synthetic_beats::kAdultLeads[lead], d, pOn, rise, pEnd);
    });
}

}  // namespace

// A P wave whose last flank falls slowly ends where its signal has returned to the flat PR
// segment, not where its slope has begun to flatten: over an 80-90 ms flank the end was found 23-27
// ms early (over 60 ms, 11 ms), while the wave was still 10-20 uV above the baseline in the larger
// leads. No end runs on into the PR segment.
TEST(RestEcgPWave, SlowLastFlankEndsWhereTheSignalIsBackOnTheBaseline)
{
    const struct {
        const char* name;
        int pOn, rise, pEnd;  // ms from the R peak
        int earlyBy;          // the end found may lie this much before the true end
    } cases[] = {
        {"120 ms P falling over 80 ms", -260, 40, -120, 20},
        {"140 ms P falling over 90 ms", -280, 50, -140, 20},
        {"100 ms P falling over 60 ms", -250, 40, -150, 10},
    };
    for (const auto& c : cases) {
        RestRecord rec(kPwinRate, 10000);
        SlowFallSynthesise(rec, c.pOn, c.rise, c.pEnd);
        const PwinOutcome o = PwinAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        ASSERT_NE(o.pEnd, 0) << c.name << ": no P wave found";
        EXPECT_GE(o.pEnd, c.pEnd - c.earlyBy) << c.name;
        EXPECT_LE(o.pEnd, c.pEnd + 5) << c.name;
        EXPECT_NEAR(o.pOnset, c.pOn, 10) << c.name;
    }
}

namespace {

// The right-atrial part of the P wave (µV per lead: I, II, III, aVR, aVL, aVF, V1..V6), largest in
// the inferior leads, and the left-atrial part that follows it, pointing left and back: upright in
// I, aVL, V5 and V6, inverted in V1 and III. The second part starts before the first has ended, so
// that where it is seen the wave is notched or runs on.
constexpr double kRightAtrium[12] = {40, 140, 110, -90, -30, 120, 70, 80, 70, 60, 40, 30};
constexpr double kLeftAtrium[12] = {90, 20, -60, -50, 80, -20, -70, -20, 10, 30, 70, 80};
constexpr int kRightAtriumMs = 90;  // length of the right-atrial part
constexpr int kLeftAtriumMs = 70;   // length of the left-atrial part

// One beat: the right-atrial part from `pOn`, the left-atrial part (share `la` of the heights above)
// from `laOn` ms after it, a flat PR segment and the QRS and T wave; only the leads in `laLeads`
// (bits by lead number) show the left-atrial part.
double AtrialPartsBeat(int lead, int d, int pOn, int laOn, double la, unsigned laLeads)
{
    const synthetic_beats::LeadShape& m = synthetic_beats::kAdultLeads[lead];
    double v = kRightAtrium[lead] * synthetic_beats::Bump(d, pOn, pOn + kRightAtriumMs);
    if ((laLeads >> lead) & 1u) {
        v += la * kLeftAtrium[lead] * synthetic_beats::Bump(d, pOn + laOn, pOn + laOn + kLeftAtriumMs);
    }
    v += m.r * synthetic_beats::Bump(d, -kPwinSteepHalf, kPwinSteepHalf);
    v += m.s * synthetic_beats::Bump(d, 15, 50);
    v += 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 200, 420) * (m.r >= 0 ? 1 : -1);
    return v;
}

}  // namespace

// A wide P wave whose left-atrial part follows the right-atrial one (interatrial delay): the leads
// facing the left atrium show it as a late lobe, and the P wave ends with it. The composite window
// closes with the larger right-atrial part, and where the second part starts 60-70 ms after the
// first the global end stayed at the first part's end, 40 ms early (at 50 ms the window holds the
// lobe). Where only one lead shows such a lobe the leads do not agree on it and the end stays with
// the others; without the left-atrial part the end is unchanged.
TEST(RestEcgPWave, LateLeftAtrialLobeEndsTheWave)
{
    constexpr unsigned kFacingLeftAtrium = (1u << 0) | (1u << 4) | (1u << 6) | (1u << 10) | (1u << 11);
    constexpr int kPOn = -260;
    const struct {
        const char* name;
        int laOn;        // the left-atrial part starts this long after the right-atrial one
        double la;       // its size, share of the heights above
        unsigned leads;  // the leads that show it
        int pEnd;        // the true end of the P wave, ms from the R peak
        int tolerance;
    } cases[] = {
        {"left-atrial part 50 ms late", 50, 1.0, kFacingLeftAtrium, kPOn + 50 + kLeftAtriumMs, 12},
        {"left-atrial part 60 ms late", 60, 1.0, kFacingLeftAtrium, kPOn + 60 + kLeftAtriumMs, 12},
        {"left-atrial part 60 ms late, smaller", 60, 0.8, kFacingLeftAtrium, kPOn + 60 + kLeftAtriumMs, 12},
        {"left-atrial part 70 ms late", 70, 1.0, kFacingLeftAtrium, kPOn + 70 + kLeftAtriumMs, 12},
        {"late lobe in aVL alone", 60, 1.0, 1u << 4, kPOn + kRightAtriumMs, 12},
        {"no left-atrial part", 60, 0.0, 0u, kPOn + kRightAtriumMs, 10},
    };
    for (const auto& c : cases) {
        RestRecord rec(kPwinRate, 10000);
        synthetic_beats::SynthesiseBeats(rec, kPwinFirstBeat, kPwinRr, [&](int lead, int, int d) {
            return AtrialPartsBeat(lead, d, kPOn, c.laOn, c.la, c.leads);
        });
        const PwinOutcome o = PwinAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        ASSERT_NE(o.pEnd, 0) << c.name << ": no P wave found";
        EXPECT_NEAR(o.pEnd, c.pEnd, c.tolerance) << c.name;
        EXPECT_NEAR(o.pOnset, kPOn, 12) << c.name;
    }
}
