// Pieces shared by the tests that draw synthetic twelve-lead records beat by beat: the P, R and S
// heights of a normal adult per lead, the raised-cosine pieces the waves are drawn with, and the
// whole analysis of such a record with its beat list.
#pragma once

#include <cmath>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"

namespace synthetic_beats {

constexpr double kPi = 3.14159265358979323846;

struct LeadShape {
    double p, r, s;
};

// µV per lead (I, II, III, aVR, aVL, aVF, V1..V6): P, R and S of a normal adult.
inline constexpr LeadShape kAdultLeads[12] = {
    {80, 700, -100},  {120, 1100, -150}, {40, 400, -100},  {-100, -800, 150}, {20, 300, -100}, {80, 750, -120},
    {60, -1000, 250}, {80, -1300, 500},  {80, 800, -900},  {90, 1200, -500},  {90, 1300, -300}, {90, 1000, -200},
};

// Raised cosine rising from 0 at `from` to 1 at `to` and staying there.
inline double Rise(int i, int from, int to)
{
    if (i <= from) return 0;
    if (i >= to) return 1;
    return 0.5 - 0.5 * std::cos(kPi * (i - from) / (to - from));
}

// Raised-cosine bump over [from, to).
inline double Bump(int i, int from, int to)
{
    if (i < from || i >= to) return 0;
    return 0.5 - 0.5 * std::cos(2 * kPi * (i - from) / (to - from));
}

// The record analysed through the analysis's own entry, and the beats it found; `analysed` is
// false (and the list empty) when the analysis refuses the record.
struct AnalysedBeats {
    bool analysed = false;
    EVERYBEATPAR beats[kRestEcgEveryBeatCount] = {};
    int count = 0;
};

inline AnalysedBeats AnalyseBeats(RestRecord& rec)
{
    AnalysedBeats out;
    out.analysed = RestEcgAnalysis(rec.record(), nullptr) == kRestEcgAnalysed;
    if (out.analysed) GetEveryBeatPar(out.beats, &out.count);
    return out;
}

// Writes a record of one beat repeated every `rr` samples, the first R peak at sample `firstBeat`:
// sample i of each lead is value(lead, i, d), d its distance in samples from the nearest R peak
// (negative before it), rounded; the patient a man of 40.
template <typename Value>
void SynthesiseBeats(RestRecord& rec, int firstBeat, int rr, Value value)
{
    const int n = rec.record()->SampleCount;
    for (int lead = 0; lead < 12; ++lead) {
        int16_t* x = rec.lead(lead);
        for (int i = 0; i < n; ++i) {
            const int d = (i - firstBeat + 4 * rr) % rr;
            const int centred = d > rr / 2 ? d - rr : d;
            x[i] = static_cast<int16_t>(std::lround(value(lead, i, centred)));
        }
    }
    rec.record()->AgeDays = static_cast<uint16_t>(40 * 365);
    rec.record()->Sex = 1;
}

}  // namespace synthetic_beats
