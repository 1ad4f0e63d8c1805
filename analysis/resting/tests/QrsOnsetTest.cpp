// The QRS onset of whole analyses of synthetic twelve-lead recordings whose first QRS deflection
// is a low step before the steep complex: the onset follows each lead's own noise band.
#include <gtest/gtest.h>

#include <cmath>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "SyntheticBeatShapes.h"

namespace {

constexpr int kOnsetRate = 1000;
constexpr int kOnsetRr = 840;            // samples; the ripple below repeats exactly in every beat
constexpr int kOnsetFirstBeat = 450;     // R peak of the first beat
constexpr int kOnsetStepLead = 15;       // the low step starts this long before the steep part
constexpr int kOnsetSteepHalf = 25;      // the steep R rises over this many samples to its peak
// The low first deflection takes the R's sign.
using OnsetLeadShape = synthetic_beats::LeadShape;
constexpr const OnsetLeadShape (&kOnsetLeads)[12] = synthetic_beats::kAdultLeads;

// One beat relative to its R peak `d` (samples): P wave, a low first deflection of `stepUv` that
// rises within 4 ms at -(steep half + step lead) and holds until the steep R begins, the R, the S
// and the T wave.
double OnsetBeat(const OnsetLeadShape& m, int d, double stepUv)
{
    const int steep = -kOnsetSteepHalf;
    const int step = steep - kOnsetStepLead;
    double v = m.p * synthetic_beats::Bump(d, -210, -110);
    const double sign = m.r >= 0 ? 1.0 : -1.0;
    // The step holds under the R's upstroke and fades with it.
    v += sign * stepUv * synthetic_beats::Rise(d, step, step + 4) * (1.0 - synthetic_beats::Rise(d, 0, 20));
    v += m.r * synthetic_beats::Bump(d, steep, kOnsetSteepHalf);
    v += m.s * synthetic_beats::Bump(d, 15, 50);
    v += 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 200, 420) * (m.r >= 0 ? 1 : -1);
    return v;
}

struct OnsetRecordSpec {
    double stepUv = 15;
    int noisyLead = -1;        // this lead carries a ripple repeating in every beat
    double rippleUv = 0;
};

void OnsetSynthesise(RestRecord& rec, const OnsetRecordSpec& spec)
{
    synthetic_beats::SynthesiseBeats(rec, kOnsetFirstBeat, kOnsetRr, [&](int lead, int i, int d) {
        double v = OnsetBeat(kOnsetLeads[lead], d, spec.stepUv);
        if (lead == spec.noisyLead) v += spec.rippleUv * std::sin(2 * synthetic_beats::kPi * i / 8.0);
        return v;
    });
}

struct OnsetOutcome {
    bool analysed = false;
    int globalOnset = 0;              // the record's global QRS onset, ms from the step's start
    int leadOnset[12] = {};           // each lead's onset, ms from the step's start
};

// Analyses the record and measures the onsets against the step's start in each dominant beat.
OnsetOutcome OnsetAnalyse(RestRecord& rec)
{
    OnsetOutcome out;
    const synthetic_beats::AnalysedBeats analysed = synthetic_beats::AnalyseBeats(rec);
    out.analysed = analysed.analysed;
    if (!out.analysed) return out;
    const EVERYBEATPAR* beats = analysed.beats;
    const int count = analysed.count;
    const int32_t medianOnset = rec.record()->Global.Fiducials[2];
    // The first beat whose onset lies in the record: its shift from the median-beat window.
    for (int k = 0; k < count; ++k) {
        const int onset = beats[k].QrsOnset;
        if (onset <= 0) continue;
        const int beat = (onset + kOnsetRr / 2 - kOnsetFirstBeat) / kOnsetRr;
        const int stepStart = kOnsetFirstBeat + beat * kOnsetRr - kOnsetSteepHalf - kOnsetStepLead;
        out.globalOnset = onset - stepStart;
        const int shift = onset - medianOnset;
        for (int lead = 0; lead < 12; ++lead) {
            out.leadOnset[lead] = rec.record()->LeadResults[lead].QrsOnset + shift - stepStart;
        }
        break;
    }
    return out;
}

}  // namespace

// Eleven quiet leads begin their QRS with a 15 uV step 15 ms before the steep complex, as the low
// first deflections that cardiologists mark as the QRS start: the global onset lands at the step.
// V6 carries a ripple so strong that five times its median-beat noise exceeds the lead's noise-level
// threshold: it keeps that threshold, so it passes over its step to the steep part and no further.
// A beat without the step keeps its onset at the steep part.
TEST(RestEcgQrsOnset, LowFirstDeflectionStartsTheQrsInQuietLeads)
{
    constexpr int kV6 = 11;
    const struct {
        const char* name;
        OnsetRecordSpec spec;
        int globalOnset;  // ms from the step's start
    } cases[] = {
        {"quiet leads", {15, -1, 0}, 0},
        {"V6 rippled", {15, kV6, 40}, 0},
        {"no step", {0, -1, 0}, kOnsetStepLead},
    };
    for (const auto& c : cases) {
        RestRecord rec(kOnsetRate, 10000);
        OnsetSynthesise(rec, c.spec);
        const OnsetOutcome o = OnsetAnalyse(rec);
        ASSERT_TRUE(o.analysed) << c.name;
        EXPECT_NEAR(o.globalOnset, c.globalOnset, 2) << c.name;
        if (c.spec.noisyLead >= 0) {
            const int onset = o.leadOnset[c.spec.noisyLead];
            EXPECT_GE(onset, kOnsetStepLead - 5) << c.name << ": the rippled lead passes over its step";
            EXPECT_LE(onset, kOnsetStepLead) << c.name << ": the rippled lead's onset stays at the foot of the steep part";
        }
    }
}
