// Atrial activity, the beat sequence and the per-beat parameters.
// The beat sequence holds one record per QRS complex after the first (record k describes slot
// k + 2 of the QRS list); dominant beats take the global fiducials of the median beat moved to the
// beat, the others are delimited on the beat itself with a twelve-lead activity curve.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }

int RecordCount()
{
    const RestState& s = State();
    return std::clamp(s.qrsCount - 1, 0, kBeatSlots - 2);
}

int QrsPosition(int k)  // position of the QRS that record k describes
{
    const RestState& s = State();
    const int slot = k + 2;
    return (slot >= 1 && slot < kQrsSlots) ? s.qrsList[slot] : 0;
}

int CollectedIndexOf(int beat)
{
    const RestState& s = State();
    for (int j = 0; j < s.collectedCount && j < kBeatSlots; ++j) {
        if (s.collectedBeat[j] == beat) return j;
    }
    return -1;
}

// Twelve-lead activity curve sum |x[i] - x[i-2]| over [start, start + length) of the window.
int32_t gCurve[12 * 130];

int BuildActivityCurve(int start, int length)
{
    const RestState& s = State();
    const int n = s.settings.windowSamples;
    length = std::min(length, static_cast<int>(sizeof gCurve / sizeof gCurve[0]));
    for (int k = 0; k < length; ++k) {
        const int i = start + k;
        int32_t sum = 0;
        if (i >= 2 && i < n) {
            for (int lead = 0; lead < kStandardLeads; ++lead) sum += Abs(s.lowPass[lead][i] - s.lowPass[lead][i - 2]);
        }
        gCurve[k] = sum;
    }
    return length;
}

inline int32_t Curve(int i, int length) { return (i >= 0 && i < length) ? gCurve[i] : 0; }

int PeakOfCurve(int from, int to, int length)
{
    int best = std::max(from, 0);
    int32_t value = Curve(best, length);
    for (int i = std::max(from, 0); i < std::min(to, length); ++i) {
        if (gCurve[i] >= value) {
            value = gCurve[i];
            best = i;
        }
    }
    return best;
}

int SearchLeft(int peak, int length, int32_t t, const int offsets[4], int lowest)
{
    for (int i = peak - 1; i > lowest; i -= 2) {
        bool below = true;
        for (int k = 0; k < 4; ++k) below = below && Curve(i - offsets[k], length) < t;
        if (below) return i;
    }
    return peak;
}

int SearchRight(int peak, int length, int32_t t, const int offsets[4], int limit)
{
    for (int i = peak + 1; i < limit && i < length; i += 2) {
        bool below = true;
        for (int k = 0; k < 4; ++k) below = below && Curve(i + offsets[k], length) < t;
        if (below) return i;
    }
    return peak;
}

}  // namespace

void BuildBeatSequence()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int n = RecordCount();
    const int F = 4 * dc.d500;
    const int G = s.wave.qrsPeak;
    s.wave.dominantCount = 0;
    s.wave.otherCount = 0;
    for (int k = 0; k < n; ++k) {
        for (int g = 0; g < kAnalysisLeads; ++g) {
            BEATSEQPAR& r = s.beatSeq[g][k];
            r.rrBefore = QrsPosition(k) - QrsPosition(k - 1);
            r.rrAfter = QrsPosition(k + 1) != 0 ? QrsPosition(k + 1) - QrsPosition(k) : 0;
        }
        if (s.beatSeq[0][k].type == 1) {
            ++s.wave.dominantCount;
            const int j = CollectedIndexOf(k + 1);
            for (int g = 0; g < kAnalysisLeads; ++g) {
                const int shift = j >= 0 ? s.alignShift[kAnalysisLeadIndex[g]][j] : 0;
                const int base = QrsPosition(k) + shift - F;
                BEATSEQPAR& r = s.beatSeq[g][k];
                r.qrsOnset = base + s.fiducials[2];
                r.qrsEnd = base + s.fiducials[3];
                r.qrsDuration = s.fiducials[3] - s.fiducials[2];
            }
            continue;
        }
        ++s.wave.otherCount;
        const int start = QrsPosition(k) - 30 * dc.D10;
        const int length = BuildActivityCurve(start, 5 * dc.D100);
        const int peak = PeakOfCurve(0, length, length);
        const int onOffsets[4] = {1, 6, 11, 21};
        const int endOffsets[4] = {-1, -7, -12, -22};
        int32_t t = static_cast<int32_t>(A(60));
        int onset = peak;
        for (int pass = 0; pass < 35 && onset == peak; ++pass) {
            onset = SearchLeft(peak, length, t, onOffsets, 10);
            t = static_cast<int32_t>(1.1 * t) + 1;
        }
        t = static_cast<int32_t>(A(85));
        int end = peak;
        for (int pass = 0; pass < 35 && end == peak; ++pass) {
            end = SearchRight(peak, length, t, endOffsets, std::min(length, peak + 2 * dc.D100));
            t = static_cast<int32_t>(1.1 * t) + 1;
        }
        int duration = end - onset;
        if (duration < 5 * dc.D10 || duration > 250 * dc.D10 || onset == G || end == G) duration = 13 * dc.D10;
        for (int g = 0; g < kAnalysisLeads; ++g) {
            s.beatSeq[g][k].qrsOnset = onset + start;
            s.beatSeq[g][k].qrsEnd = end + start;
        }
        s.beatSeq[0][k].qrsDuration = duration;
    }

    // RR statistics over consecutive dominant pairs.
    long sum = 0;
    int pairs = 0, longest = 0, shortest = 0;
    for (int k = 1; k < n; ++k) {
        if (s.beatSeq[0][k].type != 1 || s.beatSeq[0][k - 1].type != 1) continue;
        const int rr = s.beatSeq[0][k].rrBefore;
        if (pairs == 0 || rr > longest) longest = rr;
        if (pairs == 0 || rr < shortest) shortest = rr;
        sum += rr;
        ++pairs;
    }
    if (pairs > 0) {
        s.wave.rrLongest = longest;
        s.wave.rrShortest = shortest;
        s.wave.rrMean = static_cast<int32_t>(sum / pairs);
        s.wave.rrVariability = s.wave.rrMean > 0 ? static_cast<float>(longest - shortest) / s.wave.rrMean : 0.0f;
    } else {
        int first = 0;
        for (int k = 1; k < n && first == 0; ++k) {
            if (s.beatSeq[0][k].type == 1) first = s.beatSeq[0][k].rrBefore;
        }
        s.wave.rrLongest = s.wave.rrShortest = s.wave.rrMean = first;
        s.wave.rrVariability = 0.0f;
    }
}

void AnalyseAtrialActivity(int mode)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    // P candidates from the tenth-rate slopes are not searched yet: the P search then starts from
    // the RR-based estimate.
    s.wave.pCandidateCount = 0;
    if (mode == 0) return;

    // Trust in the median-beat P wave: the voted P wave must exist and have a plausible width.
    const int pon = s.fiducials[0], poff = s.fiducials[1];
    const bool pWave = pon != kNotMeasured && poff != kNotMeasured && poff - pon > 6 * dc.D10 && poff - pon < 25 * dc.D10;
    const int D = s.wave.dominantCount;
    int pn = 0;
    const int n = RecordCount();
    for (int k = 0; k < n; ++k) {
        BEATSEQPAR& r = s.beatSeq[0][k];
        r.pFound = 0;
        r.prMs = 0;
        s.wave.pPosition[k] = 0;
        if (!pWave || r.type != 1) continue;
        const int pPos = r.qrsOnset - (s.fiducials[2] - pon);
        r.pFound = 1;
        r.prMs = (r.qrsOnset - pPos) * 1000 / s.settings.rate;
        s.wave.pPosition[k] = pPos;
        ++pn;
    }
    if (2 * pn < D || pn + 4 < D || pn < 2) {
        s.wave.sinusP = 0;
        pn = 0;
    } else {
        s.wave.sinusP = 1;
    }
    s.wave.pn = pn;
}

void FillEveryBeatPar()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int n = std::min(RecordCount(), kRestEcgEveryBeatCount);
    const int F = 4 * dc.d500;
    const GLOBALPAR& g = s.global;
    const bool pValid = s.fiducials[0] != kNotMeasured && s.fiducials[1] != kNotMeasured;
    for (int k = 0; k < n; ++k) {
        const BEATSEQPAR& r = s.beatSeq[0][k];
        EVERYBEATPAR& e = s.everyBeat[k];
        e.RrBefore = r.rrBefore;
        e.RrAfter = r.rrAfter;
        e.PAxis = g.PAxis;
        e.TAxis = g.TAxis;
        e.QrsAxis = g.QrsAxis;
        int base;
        if (r.type == 1) {
            const int j = CollectedIndexOf(k + 1);
            base = QrsPosition(k) + (j >= 0 ? s.alignShift[kAnalysisLeadIndex[0]][j] : 0) - F;
            e.QrsOnset = base + s.fiducials[2];
            e.QrsEnd = base + s.fiducials[3];
            e.QrsDuration = s.fiducials[3] - s.fiducials[2];
            e.TOnset = base + s.fiducials[4];
            e.TEnd = base + s.fiducials[5];
            e.POnset = pValid ? base + s.fiducials[0] : -kNotMeasured;
            e.PEnd = pValid ? base + s.fiducials[1] : -kNotMeasured;
        } else {
            e.QrsOnset = r.qrsOnset;
            e.QrsEnd = r.qrsEnd;
            e.QrsDuration = r.qrsEnd - r.qrsOnset;
            e.TOnset = r.qrsEnd;
            e.TEnd = r.qrsEnd + (r.rrAfter * 3) / 8;
            e.POnset = r.qrsOnset - dc.D100;
            e.PEnd = r.qrsOnset - dc.D10;
        }
    }
}

void FinishAtrialAnalysis()
{
    RestState& s = State();
    AnalyseAtrialActivity(1);
    const int rate = s.settings.rate;
    // Atrial cycle: the smallest distance of two matched P positions.
    int best = 0;
    int prev = 0;
    for (int k = 0; k < RecordCount(); ++k) {
        const int p = s.wave.pPosition[k];
        if (p == 0) continue;
        if (prev != 0 && (best == 0 || p - prev < best)) best = p - prev;
        prev = p;
    }
    if (s.wave.sinusP) {
        s.wave.atrialCycleMs = best > 0 ? best * 1000 / rate : 100 * rate * 1000 / rate;
        s.wave.pAxisCopy = s.global.PAxis;
        s.wave.qrsDurationCopy = s.global.QrsDuration;
    } else {
        for (int lead = 0; lead < kMaxLeads; ++lead) s.leadSt[lead].pPresent = 0;
    }
}

}  // namespace ecginterp
