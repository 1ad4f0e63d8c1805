// Wavelet filter bank, per-lead wave delineation and the vote of the global fiducials.
// Every position is an index of the 1500-sample median-beat window; 9999 marks "not found".
// All reads go through bounded helpers: a search window that leaves the median beat is cut to
// it, and a neighbour outside the window reads as 0.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

namespace {

constexpr int kDelineationSamples = kMedianSamples;

inline int DelineationAt(const int16_t* w, int i) { return (i >= 0 && i < kDelineationSamples) ? w[i] : 0; }
inline int DelineationAbs(int v) { return v < 0 ? -v : v; }
inline int AbsAt(const int16_t* w, int i) { return DelineationAbs(DelineationAt(w, i)); }
inline int DelineationClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Grow(int t) { return static_cast<int>(1.1 * t) + 5; }

// The approximation of the scale being computed and of the next one (swapped per scale).
int16_t gWork[kWaveletBuffer];
int16_t gNext[kWaveletBuffer];
int16_t gRows[6][kDelineationSamples];

}  // namespace

int WaveletRows(int count, const int16_t* samples, int16_t* out, int scales)
{
    // Per scale j, with the holes a = 2^(j-1), L = a + 1 and M = 3a + 1:
    //   detail[k] = w[k] - w[k - a]                          for a <= k < count, else 0
    //   row[k]    = detail[k + (L-1)/2]                      for k < count, else 0
    //   smooth[k] = (w[k] + 3 w[k-a] + 3 w[k-2a] + w[k-3a]) >> 2   for M-1 <= k < count, else 0
    //   next w[k] = smooth[k + (M-1)/2]                      for k < count, else 0
    // Each output range is split where those conditions change, so the loops hold no test per
    // sample and vectorise.
    count = DelineationClamp(count, 0, kDelineationSamples);
    int16_t* w = gWork;
    int16_t* next = gNext;
    std::memcpy(w, samples, sizeof(int16_t) * count);
    int L = 2, M = 4;
    for (int j = 1; j <= scales; ++j) {
        int16_t* row = out + (j - 1) * kDelineationSamples;
        const int dshift = (L - 1) / 2;
        const int span = L - 1;
        // Detail rows: k + dshift in [L-1, count).
        const int rowFrom = std::min(std::max(span - dshift, 0), count);
        const int rowTo = std::max(count - dshift, rowFrom);
        std::fill(row, row + rowFrom, int16_t{0});
        {
            const int16_t* hi = w + dshift;
            const int16_t* lo = w + dshift - span;
            for (int k = rowFrom; k < rowTo; ++k) {
                row[k] = static_cast<int16_t>(hi[k] - lo[k]);
            }
        }
        std::fill(row + rowTo, row + kDelineationSamples, int16_t{0});
        if (j == scales) {
            break;  // the last approximation is not used
        }
        const int a = M / 3;
        const int sshift = (M - 1) / 2;
        // Next approximation: k + sshift in [M-1, count).
        const int nextFrom = std::min(std::max(M - 1 - sshift, 0), count);
        const int nextTo = std::max(count - sshift, nextFrom);
        std::fill(next, next + nextFrom, int16_t{0});
        {
            const int16_t* p0 = w + sshift;
            const int16_t* p1 = w + sshift - a;
            const int16_t* p2 = w + sshift - 2 * a;
            const int16_t* p3 = w + sshift - 3 * a;
            for (int k = nextFrom; k < nextTo; ++k) {
                const int sum = p0[k] + 3 * p1[k] + 3 * p2[k] + p3[k];
                next[k] = static_cast<int16_t>(sum >> 2);
            }
        }
        std::fill(next + nextTo, next + count, int16_t{0});
        std::swap(w, next);
        L = 2 * L - 1;
        M = 2 * M - 1;
    }
    return 1;
}

void WaveletTransform(const int16_t* x, int scales, int32_t* detail)
{
    scales = DelineationClamp(scales, 1, 6);
    WaveletRows(kDelineationSamples, x, &gRows[0][0], scales);
    for (int i = 0; i < kDelineationSamples; ++i) {
        detail[i] = gRows[scales - 1][i];
    }
}

int FindMaximum(const int16_t* x, int from, int to, int* value, int* position)
{
    from = DelineationClamp(from, 0, kDelineationSamples - 1);
    to = DelineationClamp(to, 0, kDelineationSamples);
    *value = x[from];
    *position = from;
    if (from >= to) {
        return 0;
    }
    for (int i = from; i < to; ++i) {
        if (x[i] >= *value) {
            *value = x[i];
            *position = i;
        }
    }
    return 1;
}

int FindMinimum(const int16_t* x, int from, int to, int* value, int* position)
{
    from = DelineationClamp(from, 0, kDelineationSamples - 1);
    to = DelineationClamp(to, 0, kDelineationSamples);
    *value = x[from];
    *position = from;
    if (from >= to) {
        return 0;
    }
    for (int i = from; i < to; ++i) {
        if (x[i] <= *value) {
            *value = x[i];
            *position = i;
        }
    }
    return 1;
}

void FindLargestPeak(const int16_t* x, int from, int to, int* value, int* position)
{
    *value = 0;
    *position = from;
    bool found = false;
    for (int i = std::max(from, 1); i < std::min(to, kDelineationSamples - 1); ++i) {
        if (x[i] >= x[i - 1] && x[i] >= x[i + 1] && (!found || x[i] > *value)) {
            *value = x[i];
            *position = i;
            found = true;
        }
    }
}

void FindSmallestTrough(const int16_t* x, int from, int to, int* value, int* position)
{
    *value = 0;
    *position = from;
    bool found = false;
    for (int i = std::max(from, 1); i < std::min(to, kDelineationSamples - 1); ++i) {
        if (x[i] <= x[i - 1] && x[i] <= x[i + 1] && (!found || x[i] < *value)) {
            *value = x[i];
            *position = i;
            found = true;
        }
    }
}

int SameSign(int a, int b) { return ((a > 0 && b > 0) || (a < 0 && b < 0)) ? 1 : 0; }

// --- QRS ---------------------------------------------------------------------------------------

void DelineateQrsOn(const int16_t* w, int lead)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rr = s.meanRr;
    const int qc = s.wave.qrsPeak;
    const int qon = s.composite[2];
    const int qend = s.composite[3];

    int maxV, maxP, minV, minP;
    FindMaximum(w, qc - dc.D100, qc + dc.D100, &maxV, &maxP);
    FindMinimum(w, qc - dc.D100, qc + dc.D100, &minV, &minP);
    int m = maxV, p = maxP;
    if (DelineationAbs(maxV) <= DelineationAbs(minV)) {
        m = minV;
        p = minP;
    }
    const int tA = DelineationAbs(m) * 5 / 100;
    int tB = DelineationAbs(m) * 8 / 100;
    if (tB > A(90)) {
        tB = static_cast<int>(A(90));
    }

    int f = p;
    for (int r = p - 1; r > qon && r >= 1; --r) {
        const int v = AbsAt(w, r);
        if (v > tA && v >= AbsAt(w, r - 1) && v >= AbsAt(w, r + 1)) {
            f = r;
        }
    }
    int e = qend;
    if (qend == kNotMeasured) {
        e = p + DelineationClamp(static_cast<int>(rr * 0.14), dc.D60, dc.D125);
    }
    int g = p;
    for (int r = p + 1; r < e && r < kDelineationSamples; ++r) {
        const int v = AbsAt(w, r);
        if (v > tB && v >= AbsAt(w, r - 1) && v >= AbsAt(w, r + 1) && v >= AbsAt(w, r - 2) &&
            v >= AbsAt(w, r + 2)) {
            g = r;
        }
    }
    s.wave.firstPeak[lead] = f;
    s.wave.lastPeak[lead] = g;

    const int v = DelineationAt(w, f);
    int onsetT;
    if (v > 0) {
        onsetT = DelineationAbs(v) * 5 / 100;
    } else if (DelineationAbs(v) >= A(250)) {
        onsetT = DelineationAbs(v) * 7 / 100;
    } else {
        onsetT = DelineationAbs(v) * 80 / 100;
    }
    const int u = DelineationAt(w, g);
    int endT;
    if (u > 0) {
        const int pct = u >= A(3500) ? 9 : u >= A(1500) ? 15 : u >= A(500) ? 35 : 60;
        endT = u * pct / 100;
    } else {
        const int au = DelineationAbs(u);
        const int pct = au >= A(1000) ? 40 : au >= A(500) ? 70 : 85;
        endT = au * pct / 100;
    }
    if (endT < static_cast<int>(A(60))) {
        endT = static_cast<int>(A(60));
    }

    int end = g;
    for (int pass = 0; pass < 15 && end == g; ++pass) {
        for (int r = g + 2; r < g + dc.D125 && r < kDelineationSamples; ++r) {
            const int a = AbsAt(w, r);
            const bool valley = a < DelineationAbs(DelineationAt(w, r + 1) - 5) && a < DelineationAbs(DelineationAt(w, r - 1) - 5) &&
                                a < DelineationAbs(DelineationAt(w, r + 2) - 5) && a < AbsAt(w, r - 2) - 5;
            if (valley || a < DelineationAbs(endT) || static_cast<long>(DelineationAt(w, r)) * DelineationAt(w, r + 1) <= 0) {
                end = r;
                break;
            }
        }
        endT = Grow(endT);
    }
    if (end > e + dc.D10 && qend != kNotMeasured) {
        end = e;
    }

    int onset = f;
    for (int pass = 0; pass < 15 && onset == f; ++pass) {
        if (f > 3) {
            for (int r = f; r >= 4 && r > f - dc.D125; --r) {
                const int a = AbsAt(w, r);
                if ((a < AbsAt(w, r + 1) && a < AbsAt(w, r - 1)) || a < DelineationAbs(onsetT) ||
                    static_cast<long>(DelineationAt(w, r - 1)) * DelineationAt(w, r) <= 0) {
                    onset = r;
                    break;
                }
            }
        }
        onsetT = Grow(onsetT);
    }
    if (qon != kNotMeasured && onset < qon - dc.D10 / 2) {
        onset = qon;
    }
    if (end - onset > 25 * dc.D10) {
        end = kNotMeasured;
    }
    s.leadQrs[lead].qrsOnset = onset;
    s.leadQrs[lead].qrsEnd = end;
}

void DelineateLeadQrs(int lead)
{
    RestState& s = State();
    int16_t* keep = s.wave.detail4[lead];
    for (int i = 0; i < kDelineationSamples; ++i) {
        keep[i] = static_cast<int16_t>(s.waveletDetail[lead][i]);
    }
    DelineateQrsOn(keep, lead);
}

// --- T -----------------------------------------------------------------------------------------

int32_t MeanPrematureCoupling()
{
    const RestState& s = State();
    const int n = s.qrsCount - 1;
    const BEATSEQPAR* b = s.beatSeq[0];
    long sum = 0;
    int count = 0;
    for (int k = 0; k <= n - 2 && k + 1 < kBeatSlots; ++k) {
        if (b[k].type == 1 && b[k + 1].type != 1) {
            sum += b[k + 1].rrBefore;
            ++count;
        }
    }
    if (count >= 1 && 3 * count >= n - 2) {
        return static_cast<int32_t>(sum / count);
    }
    return 0;
}

int TWindowMs(int rrMs)
{
    if (rrMs < 350) return static_cast<int>(rrMs * 0.75);
    if (rrMs < 400) return static_cast<int>(rrMs * 0.65) + 10;
    if (rrMs < 600) return static_cast<int>(rrMs * 0.43) + 100;
    if (rrMs < 800) return static_cast<int>(rrMs * 0.3) + 230;
    return static_cast<int>(rrMs * 0.23) + 273;
}

namespace {

// Candidate extremum of |w| at r over the neighbours r +- 1 .. r +- reach.
bool TCandidate(const int16_t* w, int r, int threshold)
{
    const int v = AbsAt(w, r);
    if (v <= threshold) return false;
    for (int k = 1; k <= 3; ++k) {
        if (v < AbsAt(w, r - k) || v < AbsAt(w, r + k)) return false;
    }
    return true;
}

bool StrictLocalMax(const int16_t* w, int r)
{
    const int v = AbsAt(w, r);
    return v > AbsAt(w, r - 1) && v > AbsAt(w, r + 1) && v > AbsAt(w, r - 2) && v > AbsAt(w, r + 2);
}

void NoT(LEADTPAR& t)
{
    t.tOnset = kNotMeasured;
    t.tEnd = kNotMeasured;
}

// The larger in magnitude of the maximum and the minimum of w over [from, to) (the maximum on a tie).
void LargestDetail(const int16_t* w, int from, int to, int* value, int* position)
{
    int maxV, maxP, minV, minP;
    FindMaximum(w, from, to, &maxV, &maxP);
    FindMinimum(w, from, to, &minV, &minP);
    *value = maxV;
    *position = maxP;
    if (DelineationAbs(minV) > DelineationAbs(maxV)) {
        *value = minV;
        *position = minP;
    }
}

// The T end threshold in percent of the last slope's detail magnitude: the larger the slope, the
// further the detail must have fallen.
int TEndThresholdPercent(int magnitude)
{
    return magnitude > A(3000) ? 30 : magnitude > A(1500) ? 40 : magnitude > A(600) ? 70 : magnitude > A(400) ? 85 : 98;
}

// The T end of a lead whose T wave showed one slope only (shape 0), when that slope is the wave's
// ascent: the signal `x` (the lead's smoothed median beat, isoelectric level `baseline`, noise
// band `band`) runs on from the slope at `rx` away from the isoelectric line to an apex beyond it.
// The end walk from that slope stops just after it, on the ascending limb, where no T wave ends;
// the wave ends on its descending limb. That limb is the detail's lobe of the other sign that
// follows the apex: its steepest point must be at least a fifth of the ascent's, and the end lies
// where the detail has fallen below the end threshold of the T scan for that size (or where the
// lobe gives way to the next wave). A lobe cut off by the search limit `limit` before it has
// flattened gives no end. Otherwise, or when the slope at rx already returns the signal to the
// isoelectric line, the end stays at `end`.
int EndAfterAscent(const int16_t* w, const int16_t* x, int baseline, int band, int rx, int end, int limit)
{
    const DurationConstants& dc = State().dc;
    limit = std::min(limit, kDelineationSamples - 1);
    if (rx <= 0 || rx >= limit) return end;
    const int slope = DelineationAt(w, rx);
    const int sign = slope > 0 ? 1 : -1;
    int apex = rx;
    while (apex < limit && sign * DelineationAt(w, apex) > 0) ++apex;
    if (apex >= limit) return end;
    const int atSlope = sign * (DelineationAt(x, rx) - baseline);
    const int atApex = sign * (DelineationAt(x, apex) - baseline);
    if (atSlope < -band || atApex <= band || atApex <= atSlope + band) return end;
    int steepest = 0, at = -1, r = apex;
    for (; r < limit && -sign * DelineationAt(w, r) >= 0; ++r) {
        if (-sign * DelineationAt(w, r) > steepest) {
            steepest = -sign * DelineationAt(w, r);
            at = r;
        }
    }
    if (at < 0 || 5 * steepest < DelineationAbs(slope)) return end;
    const bool cut = r >= limit;
    if (cut && at >= r - dc.D10) return end;
    const int threshold = steepest * TEndThresholdPercent(steepest) / 100;
    for (int k = at + 2; k < r; ++k) {
        if (AbsAt(w, k) < threshold) return k;
    }
    return cut ? end : r;
}

// A wave's end after its last turn at `rx`: the first sample before `limit` where the detail has
// fallen under the threshold or turns, the threshold growing until one is found; `rx` if none.
int EndAfterTurn(const int16_t* w, int rx, int threshold, int limit)
{
    int end = rx;
    for (int pass = 0; pass < 15 && end == rx; ++pass) {
        for (int r = rx + 2; r < limit; ++r) {
            if (AbsAt(w, r) < threshold || StrictLocalMax(w, r)) {
                end = r;
                break;
            }
        }
        threshold = Grow(threshold);
    }
    return end;
}

// The stretch of a lead's scale-6 detail searched for its T wave: from just after the QRS end to
// the composite T end (or, without one, a little before the close of the T window the RR gives).
struct TSearchWindow {
    int start = 0;  // first sample after the QRS end
    int last = 0;   // the search stops before this sample
    int close = 0;  // the close of the T window: the QRS onset plus the T window for the RR
};

// The T search window of a lead with `count` detail samples and QRS onset `qrsOnset`; false when
// the RR leaves no room for a T wave after the QRS.
bool TSearchWindowOf(int count, int qrsOnset, TSearchWindow* window)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    const int rrMs = rate > 0 ? rr * 1000 / rate : 0;
    const int start = s.fiducials[3] + rr / 50;
    int wMs = TWindowMs(rrMs);
    if (wMs > rr - dc.D80) {
        wMs = rr - dc.D80;
    }
    int z = qrsOnset + rate * wMs / 1000;
    const int c = MeanPrematureCoupling();
    if (c != 0) {
        z = qrsOnset - dc.D10 + c;
    }
    if (z <= start) {
        return false;
    }
    if (z - qrsOnset > 55 * dc.D10) {
        z = qrsOnset + 55 * dc.D10;
    }
    int y = s.composite[5] != kNotMeasured ? s.composite[5] : z - rr / 50;
    if (y >= count) {
        y = count - 10;
    }
    if (y < start + rr / 10 || start < 0) {
        return false;
    }
    *window = {start, y, z};
    return true;
}

// A value of the detail and where it lies.
struct DetailPoint {
    int value = 0;
    int at = 0;
};

// The main T slope of a lead: the largest detail in the window. A largest detail at the window's
// first samples that only falls from there is the decaying tail of the QRS (its flattened copy
// steps onto the ST level), not a slope of the T wave: the T wave's slopes are turning points of
// the detail inside the window. The main extremum is then taken after that tail has died away.
// Taken at the window's start, the lead's T wave was delineated on the ST segment and its end
// fell before the T peak.
DetailPoint MainTSlope(const int16_t* w, const TSearchWindow& window)
{
    const int start = window.start, y = window.last;
    int v, pk;
    LargestDetail(w, start, y, &v, &pk);
    if (pk - start <= 3) {
        int r = pk;
        while (r + 1 < y && AbsAt(w, r + 1) < AbsAt(w, r) && SameSign(DelineationAt(w, r + 1), v)) ++r;
        if (r > pk && r + 1 < y) LargestDetail(w, r, y, &v, &pk);
    }
    return {v, pk};
}

// The turns of the detail around the main slope: up to three slopes of alternating sign (sorted),
// the first and the last turn found with their detail values, and where the largest turn of the
// other sign than the main slope lies (0 when there is none).
struct TTurns {
    int list[8] = {};
    int count = 0;
    DetailPoint first, last;
    int opposite = 0;
};

// Looks for the turns before and after the main slope `main`, lowering the candidate threshold
// over up to six rounds until a turn other than the main slope is found.
TTurns CollectTTurns(const int16_t* w, const TSearchWindow& window, DetailPoint main)
{
    const DurationConstants& dc = State().dc;
    const int rr = State().meanRr;
    const int start = window.start, y = window.last;
    const int v = main.value, pk = main.at;
    const int a = DelineationAbs(v);
    int p = a > A(3500) ? a / 6 : a > A(2500) ? a / 5 : a * 40 / 100;

    int list[8] = {pk, 0, 0, 0, 0, 0, 0, 0};
    int listCount = 1;
    int lx = pk, rx = pk, lv = v, rv = v;
    int b = 0, cMag = 0;
    for (int round = 0; round < 6 && lx == rx; ++round) {
        for (int r = lx - 5; r > start && pk - r < 25 * dc.D10 && listCount < 3; --r) {
            if (!TCandidate(w, r, p)) continue;
            const int wr = DelineationAt(w, r);
            if (DelineationAbs(wr) > cMag && !SameSign(wr, v)) {
                cMag = DelineationAbs(wr);
                b = r;
            }
            lx = r;
            lv = wr;
            const int last = list[listCount - 1];
            if (a < 4 * DelineationAbs(wr) && !SameSign(wr, DelineationAt(w, last)) && DelineationAbs(r - last) > dc.D10) {
                list[listCount++] = r;
            }
        }
        std::swap(list[0], list[listCount - 1]);
        for (int r = rx + 5; r < y - rr * 40 / 1000 && r - pk < 25 * dc.D10 && listCount < 3; ++r) {
            if (!TCandidate(w, r, p)) continue;
            const int wr = DelineationAt(w, r);
            if (DelineationAbs(wr) > cMag && !SameSign(wr, v)) {
                cMag = DelineationAbs(wr);
                b = r;
            }
            rx = r;
            rv = wr;
            const int last = list[listCount - 1];
            if (a < 5 * DelineationAbs(wr) && !SameSign(wr, DelineationAt(w, last)) && DelineationAbs(r - last) > dc.D10) {
                list[listCount++] = r;
            }
        }
        p = static_cast<int>(0.95 * p + 1);
        p = static_cast<int>(0.95 * p + 1);
    }
    listCount = std::clamp(listCount, 1, 3);
    std::sort(list, list + listCount);
    while (listCount > 3) {
        --listCount;
        rx = list[listCount - 1];
        rv = DelineationAt(w, rx);
    }

    TTurns turns;
    std::copy(std::begin(list), std::end(list), std::begin(turns.list));
    turns.count = listCount;
    turns.first = {lv, lx};
    turns.last = {rv, rx};
    turns.opposite = b;
    return turns;
}

// The lead's T phases and shape code from its turns: two or three slopes give one or two phases
// (shape 1/2 or 3/4 by the sign of the first); one slope with a turn of the other sign gives the
// phase between them; one slope alone gives shape 0.
void AssignTPhases(const int16_t* w, const TTurns& turns, LEADTPAR& t)
{
    const int* list = turns.list;
    const int b = turns.opposite;
    t.phase[0] = TPhase{};
    t.phase[1] = TPhase{};
    if (turns.count == 2) {
        t.phaseCount = 1;
        t.phase[0].start = list[0];
        t.phase[0].end = list[1];
        t.shapeCode = DelineationAt(w, list[0]) > 0 ? 1 : 2;
    } else if (turns.count == 3) {
        t.phaseCount = 2;
        t.phase[0].start = list[0];
        t.phase[0].end = list[1];
        t.phase[1].start = list[1];
        t.phase[1].end = list[2];
        t.shapeCode = DelineationAt(w, list[0]) > 0 ? 3 : 4;
    } else if (b != 0) {
        const int e0 = std::min(list[0], b), e1 = std::max(list[0], b);
        t.phaseCount = 1;
        t.phase[0].start = e0;
        t.phase[0].end = e1;
        t.shapeCode = DelineationAt(w, e0) > 0 ? 1 : 2;
    } else {
        t.phaseCount = 1;
        t.shapeCode = 0;
        t.phase[0].start = list[0];
        t.phase[0].end = list[0];
    }
}

// The T onset before the first turn: the first sample back from it, after the window's start,
// where the detail has fallen under the onset threshold or turns, the threshold growing until one
// is found. The threshold follows the first turn's size (and for a middling one the last turn's).
int TOnsetBeforeFirstTurn(const int16_t* w, const TTurns& turns, int start)
{
    const int lx = turns.first.at;
    const int l = DelineationAbs(turns.first.value);
    int onT;
    if (l > A(3000)) onT = l * 30 / 100;
    else if (l > A(1500)) onT = l * 40 / 100;
    else if (l >= A(500)) onT = DelineationAbs(turns.last.value) * 60 / 100;
    else onT = l * 90 / 100;

    int onset = lx;
    for (int pass = 0; pass < 15 && onset == lx; ++pass) {
        for (int r = lx - 1; r > start; --r) {
            if (AbsAt(w, r) < onT || StrictLocalMax(w, r)) {
                onset = r;
                break;
            }
        }
        onT = Grow(onT);
    }
    return onset;
}

// The T end of a lead whose T wave showed its ascent only (shape 0): it ends on its descending
// limb. The descent may run past the T window, whose length follows the RR for a normal QT and
// which a long QT outlasts; it cannot run into the next P wave, which starts no earlier than 250
// ms before the next QRS for a PR up to 250 ms, nor past the T search's 550 ms cap.
int TEndOnDescendingLimb(const int16_t* w, int count, int qrsOnset, int lead, const TSearchWindow& window, int rx,
                         int end)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int16_t* x = s.medianSmoothed[lead];
    const int baseline = BaselineBeforeQrs(x, qrsOnset, s.settings.rate);
    const int band = WaveMeasureNoiseBand(x, qrsOnset, dc.D10, 3.0, std::numeric_limits<int>::max());
    const int reach = std::max(window.close, std::min(qrsOnset + s.meanRr - dc.D250, qrsOnset + 55 * dc.D10));
    return EndAfterAscent(w, x, baseline, band, rx, end, std::min(reach, count - 1));
}

}  // namespace

void DelineateTOn(const int16_t* w, int count, int qrsOnset, int lead)
{
    LEADTPAR& t = State().leadT[lead];
    TSearchWindow window;
    if (!TSearchWindowOf(count, qrsOnset, &window)) {
        NoT(t);
        return;
    }
    const DetailPoint main = MainTSlope(w, window);
    if (DelineationAbs(main.value) < A(400)) {
        NoT(t);
        return;
    }
    const TTurns turns = CollectTTurns(w, window, main);
    AssignTPhases(w, turns, t);

    const int rmag = DelineationAbs(turns.last.value);
    const int endT = rmag * TEndThresholdPercent(rmag) / 100;
    t.tOnset = TOnsetBeforeFirstTurn(w, turns, window.start);
    t.tEnd = EndAfterTurn(w, turns.last.at, endT, window.last);
    if (t.shapeCode == 0) {
        t.tEnd = TEndOnDescendingLimb(w, count, qrsOnset, lead, window, turns.last.at, t.tEnd);
    }
}

void DelineateLeadT(int lead)
{
    RestState& s = State();
    int16_t* keep = s.wave.detail6[lead];
    for (int i = 0; i < kDelineationSamples; ++i) {
        keep[i] = static_cast<int16_t>(s.waveletDetail[lead][i]);
    }
    DelineateTOn(keep, kDelineationSamples, s.fiducials[2], lead);
}

// --- P -----------------------------------------------------------------------------------------

int32_t EstimatePSearchStart(int tEnd, int qrsOnset, int rr)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int qt = s.fiducials[5] - s.fiducials[2];
    int f;
    if (s.wave.pCandidateCount == 1) {
        const int d = s.wave.pCandidates[1];
        if (d < rate * 100 / 1000) {
            f = qrsOnset + rate / 4 - rr * 4 / 5;
            if (f < d - 25 * dc.D10) f = d - 25 * dc.D10;
            if (f - qrsOnset + rr < qt) f = qt - rr + qrsOnset;
        } else {
            f = qrsOnset - rate * 160 / 1000 - d;
            if (f - qrsOnset + rr < qt) f = qt - rr + qrsOnset;
            if (qrsOnset - f > rate * 400 / 1000) f = qrsOnset - rate * 400 / 1000;
        }
    } else {
        f = qrsOnset + rate / 4 - rr * 4 / 5;
    }
    if (rr > rate / 2) {
        if (qrsOnset - dc.D15 - tEnd + rr < rate * 230 / 1000 || (rate > 0 && rr * 1000 / rate > 1200)) {
            f = tEnd + dc.D15 - rr;
        }
    } else {
        f = qt - rr + qrsOnset;
    }
    if (f < dc.D80) f = dc.D80;
    return f > qrsOnset ? qrsOnset - rr / 2 : f;
}

namespace {

bool PCandidate(const int16_t* w, int r, int threshold)
{
    const int v = AbsAt(w, r);
    if (v <= threshold) return false;
    const int reach[3] = {1, 2, 4};
    for (int k : reach) {
        if (v < AbsAt(w, r - k) || v < AbsAt(w, r + k)) return false;
    }
    return true;
}

int NoP(LEADPPAR& p)
{
    p.pOnset = kNotMeasured;
    p.pEnd = kNotMeasured;
    return 0;
}

// The P end of one lead where its signal `y` (the unsmoothed median beat) returns into the lead's
// own noise band. The scale-6 detail places the end where the detail has fallen to 70-93 % of the
// last turn's size; on a slow last flank (the late left-atrial part of the wave, often in I, aVL
// and the right chest leads) the wave is then still well above the baseline. From that end the
// first flat 10 ms stretch within the next 40 ms (its range within the band, never past `limit`)
// gives the baseline level, and the end is the last sample before it that lies outside the band
// around that level for three samples running. The band is three times the lead's median-beat
// noise just before the QRS, at least 5 uV, as for the QRS end. No flat stretch in reach, or none
// before the wave's end: the end stays where it was.
int PEndInNoiseBand(const int16_t* y, int end, int limit, int qrsOnset)
{
    const DurationConstants& dc = State().dc;
    const int band = WaveMeasureNoiseBand(y, qrsOnset, dc.D10, 3.0, std::numeric_limits<int>::max());
    const int last = std::min(limit, end + dc.D40);
    for (int i = end; i + dc.D10 <= last; ++i) {
        int mx, mp, mn, np;
        FindMaximum(y, i, i + dc.D10, &mx, &mp);
        FindMinimum(y, i, i + dc.D10, &mn, &np);
        if (mx - mn > band) continue;
        long sum = 0;
        for (int k = i; k < i + dc.D10; ++k) sum += DelineationAt(y, k);
        const int level = static_cast<int>(sum / dc.D10);
        auto outside = [&](int k) { return DelineationAbs(DelineationAt(y, k) - level) > band; };
        for (int j = i; j > end; --j) {
            if (outside(j) && outside(j - 1) && outside(j - 2)) return j;
        }
        return end;
    }
    return end;
}

// The end threshold of a last P turn at `rx`: the detail's fall to 70-93 % of the turn's size.
int EndThreshold(const int16_t* w, int rx)
{
    const int m = AbsAt(w, rx);
    return m * (m > A(2500) ? 70 : m >= A(1000) ? 80 : 93) / 100;
}

// The lead's P search closes at the composite P end, where the summed detail has fallen: the
// leads with the larger right-atrial part of the wave set it. The left atrium is activated last,
// and a lead facing it (I, aVL, V1, V5-V6) can show a last lobe whose peak lies near that end and
// whose descent (or, for the terminal negative part in V1, return) comes after it: the lead's last
// turn is then the lobe's rise and its end lies on the lobe. The first turn of the detail after
// the window, if it is of the opposite sign and at least half the last turn's size, is that
// descent, and the end follows it, never past `limit` (15 ms before the QRS onset, clear of the
// QRS's first deflection, which the voted onset places some ms late). A first turn of the same
// sign is a new deflection, not this wave's end. The global end still needs three leads' ends to
// agree, so one lead's noise hump on the PR segment does not move it.
int EndAfterDescentPastWindow(const int16_t* w, int rx, int end, int n, int limit)
{
    const int wr = DelineationAt(w, rx);
    const int threshold = DelineationAbs(wr) / 2;
    for (int r = std::max(end, n); r < limit; ++r) {
        if (!PCandidate(w, r, threshold)) continue;
        if (SameSign(DelineationAt(w, r), wr)) return end;
        return std::max(end, EndAfterTurn(w, r, EndThreshold(w, r), limit));
    }
    return end;
}

}  // namespace

int DelineatePOn(const int16_t* w, int tEnd, int qrsOnset, int lead)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    LEADPPAR& pp = s.leadP[lead];

    int n = s.composite[1] != kNotMeasured ? s.composite[1] : qrsOnset - rate * 5 / 1000;
    int start;
    if (s.composite[0] != kNotMeasured) {
        start = s.composite[0];
    } else {
        start = EstimatePSearchStart(tEnd, qrsOnset, rr);
        if (start > n) start = n - static_cast<int>(rr * 0.333);
        if (n - start > 35 * dc.D10) start = n - 35 * dc.D10;
        if (start < 0) start = 20;
    }
    // A composite P window narrower than the shortest P wave (8 x D10, as the second-difference
    // composite gives around the P peak) holds neither flank of the wave on the scale-6 detail:
    // the lead's search is widened to that length around it, never past the QRS onset.
    if (s.composite[0] != kNotMeasured && s.composite[1] != kNotMeasured && n - start < 8 * dc.D10) {
        const int grow = (8 * dc.D10 - (n - start)) / 2;
        start = std::max(start - grow, 0);
        n = std::max(n, std::min(n + grow, qrsOnset));
    }
    // The composite onset lies where the summed detail has risen to two thirds of its first peak:
    // on a wide or notched P wave that is inside the first hump, and a lead searching only after
    // it cuts the wave short (on LUDB by 60 to 100 ms where the atria are enlarged). The lead's
    // onset search reaches D40 before it, never into the 80 ms after the preceding beat's T end
    // (in a fast rhythm the P wave sits close to the T wave).
    bool widened = false;
    if (s.composite[0] != kNotMeasured) {
        int from = std::max(s.composite[0] - dc.D40, 0);
        if (tEnd != kNotMeasured && tEnd > 0) from = std::max(from, tEnd - rr + dc.D80);
        widened = from < start;
        start = std::min(start, from);
    }
    if (n <= start || n > kDelineationSamples) {
        return NoP(pp);
    }

    int hv, hp, lv, lp;
    FindLargestPeak(w, start, n, &hv, &hp);
    FindSmallestTrough(w, start, n, &lv, &lp);
    const int lastCandidate = s.wave.pCandidateCount > 0 ? s.wave.pCandidates[s.wave.pCandidateCount] : 0;
    const int d = lastCandidate - qrsOnset;
    bool chooseMin = (DelineationAbs(hp + d) > 15 * dc.D10 && DelineationAbs(lp + d) < 15 * dc.D10) ||
                     (DelineationAbs(hp - lp) <= dc.D150 && DelineationAbs(hv) < DelineationAbs(lv)) ||
                     (DelineationAbs(hp - lp) > dc.D150 && hp < lp && hv < 1.2 * DelineationAbs(lv));
    const int v = chooseMin ? lv : hv;
    const int pk = chooseMin ? lp : hp;
    const int a = DelineationAbs(v);
    if (a < A(400)) {
        return NoP(pp);
    }
    const int f = a <= A(2000) ? 350 : 200;
    int pr = a * f / 1000;
    int pl = pr;
    if (pl > A(400)) pl = static_cast<int>(A(400));
    if (start < pk - dc.D150) start = pk - dc.D150;

    int lastLeft = v, lastRight = v;
    int leftCount = 1, rightCount = 1;
    int lx = pk, rx = pk;
    for (int round = 0; round < 6 && lx == rx; ++round) {
        for (int r = rx + 5; r < n && r < rx + 18 * dc.D10; ++r) {
            if (!PCandidate(w, r, pr)) continue;
            const int wr = DelineationAt(w, r);
            int limit = -1;
            if (!SameSign(wr, lastRight)) limit = dc.D150;
            else if (2.5 * DelineationAbs(wr) > a) limit = 18 * dc.D10;
            if (limit < 0) continue;
            lastRight = wr;
            ++rightCount;
            if (DelineationAbs(r - lx) > limit || rightCount > 2) break;
            rx = r;
        }
        for (int r = lx - 5; r > start && r > lx - 18 * dc.D10; --r) {
            if (!PCandidate(w, r, pl)) continue;
            const int wr = DelineationAt(w, r);
            int limit = -1;
            if (!SameSign(wr, lastLeft)) limit = dc.D200;
            else if (2.5 * DelineationAbs(wr) > a) limit = 18 * dc.D10;
            if (limit < 0) continue;
            lastLeft = wr;
            ++leftCount;
            if (DelineationAbs(r - rx) > limit || leftCount > 2) break;
            lx = r;
        }
        pr = static_cast<int>(0.85 * pr + 1);
        pl = static_cast<int>(0.85 * pl + 1);
    }
    if (lead == 1) {
        s.wave.leadIIPPositive = lastLeft > 0 ? 1 : 0;
    }
    if (lx == rx) {
        return NoP(pp);
    }
    const int lmag = AbsAt(w, lx);
    int onT = lmag * (lmag > A(2500) ? 70 : lmag >= A(1000) ? 80 : 85) / 100;
    const int endT = EndThreshold(w, rx);

    int onset = lx;
    for (int pass = 0; pass < 15 && onset == lx; ++pass) {
        for (int r = lx - 1; r > start; --r) {
            if (AbsAt(w, r) < onT || StrictLocalMax(w, r)) {
                onset = r;
                break;
            }
        }
        onT = Grow(onT);
    }
    // An onset at the very start of a widened search has run off the window rather than reached
    // the baseline: the composite onset stands for it.
    if (widened && onset < s.composite[0] && onset - start < dc.D10 / 2) {
        onset = s.composite[0];
    }
    const int16_t* x = s.medianSmoothed[lead];
    const auto plausible = [&](int e) {
        const int width = e - onset;
        if (DelineationAbs(DelineationAt(x, e) - DelineationAt(x, onset)) <= A(60)) {
            return width <= 350 * dc.D10 && width >= 5 * dc.D10;
        }
        return width <= 15 * dc.D10;
    };
    int end = EndAfterTurn(w, rx, endT, n);
    // A later end after a last lobe's descent is taken only where the wave it closes is one the
    // lead would keep: a lead's P wave is never lost for it.
    const int later = EndAfterDescentPastWindow(w, rx, end, n, qrsOnset - dc.D15);
    if (later != end && plausible(later)) end = later;
    if (!plausible(end)) return NoP(pp);
    pp.pOnset = onset;
    pp.pEnd = PEndInNoiseBand(s.medianRaw[lead], end, qrsOnset - rate * 5 / 1000, qrsOnset);
    return 1;
}

void DelineateLeadP(int lead)
{
    RestState& s = State();
    DelineatePOn(s.wave.detail6[lead], s.fiducials[5], s.fiducials[2], lead);
}

// --- Vote --------------------------------------------------------------------------------------

namespace {

int MedianOf(const int16_t* v, int first, int n)
{
    if (n <= 0) return kNotMeasured;
    if (n % 2 == 1) return v[first + n / 2];
    return (v[first + n / 2 - 1] + v[first + n / 2]) / 2;
}

}  // namespace

int32_t VoteFiducialValues(int mode, int16_t* values)
{
    const RestState& s = State();
    const int rate = s.settings.rate;
    int tol = (mode == 0 || mode == 3) ? rate * 8 / 1000 : (mode == 1 || mode == 2) ? rate * 6 / 1000 : rate * 15 / 1000;
    const bool onset = mode == 0 || mode == 2 || mode == 4;
    if (onset) {
        std::sort(values, values + 12);
    } else {
        std::sort(values, values + 12, [](int16_t a, int16_t b) { return a > b; });
    }
    int n = 0;
    for (int i = 0; i < 12; ++i) {
        if (values[i] != kNotMeasured) ++n;
    }
    const int first = onset ? 0 : 12 - n;
    const int last = first + n;  // exclusive
    auto within = [&](int a, int b, int t) { return std::abs(a - b) <= t; };

    switch (mode) {
    case 0:
    case 1: {
        if (n < 3) {
            if (!s.wave.pFallback) return kNotMeasured;
            return s.composite[mode];
        }
        if (s.wave.noP) return kNotMeasured;
        for (int round = 0; round < 4; ++round, tol += 2) {
            for (int c = first; c < last; ++c) {
                int count = 0;
                for (int j = first; j < last; ++j) {
                    if (!within(values[j], values[c], tol)) continue;
                    ++count;
                    if (mode == 0 && ((count == 3 && s.composite[1] != kNotMeasured) || count > 3)) {
                        return values[j];
                    }
                    // The P end is the latest end on which three leads agree, as the onset is
                    // the earliest: asking four let four early ends in leads where the wave is
                    // small outvote three that saw it to its end (on LUDB up to 40 ms inside it).
                    if (mode == 1 && count >= 3) {
                        return values[c];
                    }
                }
            }
        }
        return MedianOf(values, first, n);
    }
    case 2:
    case 3: {
        if (n < 3) return kNotMeasured;
        for (int c = first; c < last; ++c) {
            int count = 0;
            for (int j = first; j < last; ++j) {
                if (!within(values[j], values[c], tol)) continue;
                if (++count > 2) return values[j - 1];
            }
        }
        return s.composite[mode];
    }
    case 4:
    case 5: {
        if (mode == 4 && n < 3) return kNotMeasured;
        if (mode == 5 && n < 5) {
            return s.composite[5] == kNotMeasured ? 0 : s.composite[5] - s.meanRr / 25;
        }
        // The T wave of the whole heart ends with the latest lead's: a lead sees the wave end when
        // the repolarisation's projection on it returns to zero, which comes early in a lead nearly
        // at right angles to the last forces. The global end is the second latest lead end, so that
        // one lead's stray end (a noise hump, the next P wave) does not set it. The latest end on
        // which three leads agree (within 15 ms, the second of them) lay 15-25 ms before the
        // latest lead marks on LUDB and passed over the ends that only two or three leads with a
        // low or late T wave reach; the latest end two leads agree on within the tolerance, or the
        // latest of the three, left the spread where it was.
        if (mode == 5) return values[first + 1];
        int counter = 0;
        do {
            for (int c = first; c < last; ++c) {
                int count = 0;
                for (int j = first; j < last; ++j) {
                    if (!within(values[j], values[c], tol)) continue;
                    if (++count > 2) return mode == 4 ? values[c] : values[j - 1];
                }
                ++counter;
                tol += 2;
            }
        } while (counter < 4 && n > 0);
        return MedianOf(values, first, n);
    }
    default:
        return 0;
    }
}

int VoteGlobalFiducial(int mode)
{
    const RestState& s = State();
    int16_t values[12];
    for (int lead = 0; lead < 12; ++lead) {
        int32_t v = 0;
        switch (mode) {
        case 0: v = s.leadP[lead].pOnset; break;
        case 1: v = s.leadP[lead].pEnd; break;
        case 2: v = s.leadQrs[lead].qrsOnset; break;
        case 3: v = s.leadQrs[lead].qrsEnd; break;
        case 4: v = s.leadT[lead].tOnset; break;
        case 5: v = s.leadT[lead].tEnd; break;
        default: return 0;
        }
        values[lead] = static_cast<int16_t>(v);
    }
    return VoteFiducialValues(mode, values);
}

}  // namespace ecginterp
