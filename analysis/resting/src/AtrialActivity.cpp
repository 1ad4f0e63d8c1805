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

// --- P candidates -------------------------------------------------------------------------------

int16_t gHeld[kMaxWindowSamples];
int32_t gSlope[kMaxWindowSamples / 10 + 1];
int32_t gPeaks[kMaxWindowSamples / 10 + 1];
int32_t gTroughs[kMaxWindowSamples / 10 + 1];

int GroupOfLead(int lead) { return lead <= 1 ? 0 : (lead == 6 || lead == 7) ? 1 : 2; }

// The lead with every QRS held at the sample before its onset, thinned to a tenth and turned into
// the 5-against-5 slope; returns the number of tenth-rate values.
int TenthRateSlope(int lead)
{
    const RestState& s = State();
    const int n = s.settings.windowSamples;
    std::memcpy(gHeld, s.signal[lead], sizeof(int16_t) * n);
    const int g = GroupOfLead(lead);
    for (int k = 0; k < RecordCount(); ++k) {
        const int on = s.beatSeq[g][k].qrsOnset, end = s.beatSeq[g][k].qrsEnd;
        if (on < 1 || on >= n) continue;
        for (int i = on; i <= end && i < n; ++i) gHeld[i] = gHeld[on - 1];
    }
    const int m = n / 10;
    for (int i = 0; i < m; ++i) {
        gSlope[i] = 0;
        if (i < 5 || i > m - 6) continue;
        int32_t sum = 0;
        for (int d = 1; d <= 5; ++d) sum += gHeld[(i + d) * 10] - gHeld[(i - d) * 10];
        gSlope[i] = sum >> 2;
    }
    return m;
}

// Sorted descending, then smoothed by the peak (trough = false) or trough rules.
void SmoothList(int32_t* v, int n, bool trough)
{
    std::sort(v, v + n, [](int32_t a, int32_t b) { return a > b; });
    if (n < 2) return;
    static int32_t out[kMaxWindowSamples / 10 + 1];
    out[0] = (v[0] + v[1]) / 2;
    out[n - 1] = (v[n - 2] + v[n - 1]) / 2;
    for (int i = 1; i < n - 1; ++i) {
        const int left = v[i - 1] - v[i], right = v[i] - v[i + 1];
        if (!trough) {
            out[i] = (left < 2 && right < 2) ? (v[i - 1] + v[i] + v[i + 1]) / 3 : v[i];
        } else if (left < 2 && right < 2) {
            out[i] = (v[i - 1] + v[i] + v[i + 1]) / 3;
        } else if (left < 2) {
            out[i] = (v[i - 1] + v[i]) / 2;
        } else if (left >= 4 && right < 4) {
            out[i] = (v[i] + v[i + 1]) / 2;
        } else {
            out[i] = v[i];
        }
    }
    std::memcpy(v, out, sizeof(int32_t) * n);
}

int Clusters(const int32_t* v, int n, int used, int tolerance, int replaceDistance, int firstOnset, int m,
             int32_t* entries)
{
    int count = 0;
    for (int c = 0; c < n; ++c) {
        int r = 0;
        for (int j = c + 1; j < n && v[c] - v[j] <= tolerance && v[c] - v[j] >= 0; ++j) ++r;
        if (r < used - 1) continue;
        if (count == 0) {
            entries[++count] = v[c];
            continue;
        }
        const int last = entries[count];
        if (last - v[c] <= replaceDistance) {
            const int a = firstOnset - v[c], b = firstOnset - last;
            const int ya = (a >= 0 && a < m) ? Abs(gSlope[a]) : 0;
            const int yb = (b >= 0 && b < m) ? Abs(gSlope[b]) : 0;
            if (ya > yb) entries[count] = v[c];
        } else {
            if (count == 3) break;
            entries[++count] = v[c];
        }
    }
    return count;
}

// P candidates of one lead: distances (tenth rate) from the QRS onset back to P-like extrema that
// recur at the same distance in the used beats. Returns the count; entries 1..count.
int PCandidatesOfLead(int lead, int32_t* entries)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int m = TenthRateSlope(lead);
    const int n = RecordCount();
    const BEATSEQPAR* b = s.beatSeq[GroupOfLead(lead)];
    const BEATSEQPAR* b0 = s.beatSeq[0];
    const int D = s.wave.dominantCount;

    int seventh = 0;
    if (D >= 7) {
        int32_t rrs[kBeatSlots];
        int c = 0;
        for (int k = 0; k < n; ++k) {
            if (b0[k].type == 1) rrs[c++] = b0[k].rrBefore;
        }
        std::sort(rrs, rrs + c, [](int32_t x, int32_t y) { return x > y; });
        seventh = rrs[std::min(6, c - 1)];
    }
    int peaks = 0, troughs = 0, used = 0, examined = 0, firstOnset = -1;
    const double floor15 = A(15);
    for (int k = 0; k < n; ++k) {
        if (D < 7 ? b0[k].type != 1 : b0[k].rrBefore < seventh) continue;
        if (D >= 7 && ++examined > 7) break;
        if (b0[k].rrBefore * 1.2 < s.meanRr) continue;
        ++used;
        const int o = b[k].qrsOnset / 10;
        if (firstOnset < 0) firstOnset = o;
        int start = o - b0[k].rrBefore / 10 + (250 * rate / 1000 + s.global.RrMedian / 5) / 10;
        if (o - start < 17 * dc.D10 / 10) start = o - 13 * dc.D10 / 10;
        if (o - start > 40 * dc.D10 / 10) start = o - 40 * dc.D10 / 10;
        for (int i = std::max(start + 2, 2); i <= o - 3 && i + 2 < m; ++i) {
            const int32_t y = gSlope[i];
            if (Abs(y) <= floor15) continue;
            if (y >= gSlope[i + 1] && y >= gSlope[i - 1] && gSlope[i + 1] > gSlope[i + 2] && gSlope[i - 1] > gSlope[i - 2]) {
                gPeaks[peaks++] = o - i;
            } else if (y <= gSlope[i + 1] && y <= gSlope[i - 1] && gSlope[i + 1] < gSlope[i + 2] &&
                       gSlope[i - 1] < gSlope[i - 2]) {
                gTroughs[troughs++] = o - i;
            }
        }
    }
    if (used == 0) return 0;
    int count = 0;
    if (peaks > 0) {
        SmoothList(gPeaks, peaks, false);
        count = Clusters(gPeaks, peaks, used, 2, 25 * dc.D10 / 10, firstOnset, m, entries);
    }
    if (count == 0 && troughs > 0) {
        SmoothList(gTroughs, troughs, true);
        count = Clusters(gTroughs, troughs, used, 3, 200 * dc.D10 / 10, firstOnset, m, entries);
    }
    if (count > 0 && entries[count] > 40 * dc.D10 / 10) count = 0;
    return count;
}

}  // namespace

// Chooses one entry from the first entries of three leads (0: the lead found nothing). A lead
// that found nothing is never chosen while another one found a candidate.
int ChoosePCandidate(int a, int b, int c)
{
    int v;
    if (b < a && b != 0 && b <= c) v = b;
    else if (b < a) v = c;
    else if (a != 0 && a <= c) v = a;
    else if (b > a) v = c;
    else if (b != 0 && b <= c) v = b;
    else v = c;
    if (v == 0) {
        v = 0;
        for (int x : {a, b, c}) {
            if (x != 0 && (v == 0 || x < v)) v = x;
        }
    }
    return v;
}

namespace {
// --- P match per beat ---------------------------------------------------------------------------

int32_t gSignals[3][kMaxWindowSamples / 10 + 1];
int32_t gTemplates[3][kMedianSamples / 10 + 1];

double PlainCorrelation(const int32_t* x, const int32_t* y, int n)
{
    double xy = 0, xx = 0, yy = 0;
    for (int i = 0; i < n; ++i) {
        xy += static_cast<double>(x[i]) * y[i];
        xx += static_cast<double>(x[i]) * x[i];
        yy += static_cast<double>(y[i]) * y[i];
    }
    if (yy == 0 || xx < A(100)) return 0;
    return xy / std::sqrt(xx * yy);
}

// Tenth-rate 5-against-5 slope of a lead's median beat with its QRS held.
void MedianSlope(int lead, int32_t* out)
{
    const RestState& s = State();
    static int16_t held[kMedianSamples];
    std::memcpy(held, s.medianSmoothed[lead], sizeof held);
    const int on = s.fiducials[2], end = s.fiducials[3];
    if (on >= 1 && on < kMedianSamples) {
        for (int i = on; i <= end && i < kMedianSamples; ++i) held[i] = held[on - 1];
    }
    const int m = kMedianSamples / 10;
    for (int i = 0; i < m; ++i) {
        out[i] = 0;
        if (i < 5 || i > m - 6) continue;
        int32_t sum = 0;
        for (int d = 1; d <= 5; ++d) sum += held[(i + d) * 10] - held[(i - d) * 10];
        out[i] = sum >> 2;
    }
}

// Gate of one position: a strong single correlation or sum, and agreement of the leads.
bool PMatches(double r1, double r2, double r3, double theta)
{
    const double sum = r1 + r2 + r3;
    const bool strong = r1 > theta || r2 > theta || r3 > theta || sum > 2.5;
    const bool agree = sum > 1.8 || r1 + r2 > 1.7 || r1 + r3 > 1.7 || r2 + r3 > 1.7;
    return strong && agree;
}

void RunPMatch()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int n = RecordCount();
    const int pon = s.fiducials[0], poff = s.fiducials[1], qon = s.fiducials[2];
    const int width = poff - pon;
    const bool pValid = pon != kNotMeasured && poff != kNotMeasured;
    int pn = 0;
    for (int k = 0; k < n; ++k) {
        for (int g = 0; g < kAnalysisLeads; ++g) {
            s.beatSeq[g][k].pFound = 0;
            s.beatSeq[g][k].prMs = 0;
        }
        s.wave.pPosition[k] = 0;
    }
    const bool run = pValid && ((width > 8 * dc.D10 && width < 25 * dc.D10 && qon - pon < s.meanRr / 3) ||
                                (s.wave.pCandidateCount > 0 && width > 6 * dc.D10));
    if (run) {
        s.wave.pCandidateCount = 1;
        // Slots: II, then the two standard leads with the largest P waves.
        int slots[3] = {1, -1, -1};
        for (int which = 1; which < 3; ++which) {
            int best = -1, bestP2p = -1;
            for (int lead = 0; lead < kStandardLeads; ++lead) {
                if (lead == 1 || (which == 1 && lead == 6) || (which == 2 && lead == slots[1])) continue;
                const int p2p = s.leadP[lead].pMaximum - s.leadP[lead].pMinimum;
                if (p2p > bestP2p) {
                    bestP2p = p2p;
                    best = lead;
                }
            }
            slots[which] = best;
        }
        s.quietLeads[0] = slots[0];
        s.quietLeads[1] = slots[1];
        s.quietLeads[2] = slots[2];
        int e = poff <= qon - dc.D10 ? poff + 2 * dc.D10 : qon;
        int st = pon - 2 * dc.D10;
        if (e - st > 25 * dc.D10) st = e - 25 * dc.D10;
        if (width < 8 * dc.D10) st = e - 8 * dc.D10;
        if (width > 25 * dc.D10) st = e - 25 * dc.D10;
        const int L = std::max((e - st) / 10, 1);
        const int t0 = std::clamp(st / 10, 0, kMedianSamples / 10 - L);
        int m = 0;
        for (int k = 0; k < 3; ++k) {
            MedianSlope(slots[k], gTemplates[k]);
            m = TenthRateSlope(slots[k]);
            std::memcpy(gSignals[k], gSlope, sizeof(int32_t) * m);
        }
        for (int k = 0; k < n; ++k) {
            BEATSEQPAR& r = s.beatSeq[0][k];
            if (r.type != 1) continue;
            const int o = r.qrsOnset / 10;
            const double theta = s.meanRr > 1.2 * r.rrBefore ? 0.92 : 0.88;
            int p = (r.qrsOnset - dc.D50 - qon + pon) / 10;
            if (o - p < dc.D80 / 10) p = o - dc.D80 / 10;
            for (; p < o - L + 2; ++p) {
                if (p < 0 || p + L > m) continue;
                const double r1 = PlainCorrelation(gTemplates[0] + t0, gSignals[0] + p, L);
                const double r2 = PlainCorrelation(gTemplates[1] + t0, gSignals[1] + p, L);
                const double r3 = PlainCorrelation(gTemplates[2] + t0, gSignals[2] + p, L);
                if (PMatches(r1, r2, r3, theta)) {
                    for (int g = 0; g < kAnalysisLeads; ++g) s.beatSeq[g][k].pFound = 1;
                    s.wave.pPosition[k] = p * 10;
                    ++pn;
                    break;
                }
            }
        }
    }
    const int D = s.wave.dominantCount;
    if (2 * pn < D || pn == 1 || pn == 0) {
        pn = 0;
        s.wave.pCandidateCount = 0;
    } else {
        s.wave.pCandidateCount = 1;
        s.wave.fibrillation = 0;
        s.wave.flutter = 0;
        for (int k = 0; k < n; ++k) {
            if (!s.beatSeq[0][k].pFound) continue;
            const int pr = (s.beatSeq[0][k].qrsOnset - s.wave.pPosition[k]) * 1000 / rate;
            for (int g = 0; g < kAnalysisLeads; ++g) s.beatSeq[g][k].prMs = pr;
        }
    }
    if (2 * pn < D || pn + 4 < D || pn < 2) {
        s.wave.sinusP = 0;
        pn = 0;
    } else {
        s.wave.sinusP = 1;
    }
    s.wave.pn = pn;
}

}  // namespace

bool PMatchGate(double r1, double r2, double r3, double theta) { return PMatches(r1, r2, r3, theta); }

namespace {
// Positions of a beat that is not dominant, searched on the beat with the activity curve.
void DelimitOtherBeat(int k, int rrAfter, EVERYBEATPAR* e)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int G = s.wave.qrsPeak;
    const int start = QrsPosition(k) - 40 * dc.D10;
    const int length = BuildActivityCurve(start, 12 * dc.D100);
    const int pk = PeakOfCurve(dc.D50, dc.D50 + 4 * dc.D100, length);
    const int32_t m = Curve(pk, length);
    auto raise = [](int32_t t) { return static_cast<int32_t>(1.1 * t + 1); };

    const int onOffsets[4] = {1, 6, 11, 21};
    int32_t t = std::max(static_cast<int32_t>(0.05 * m), static_cast<int32_t>(A(35)));
    int onset = pk;
    for (int pass = 0; pass < 5 && onset == pk; ++pass, t = raise(t)) onset = SearchLeft(pk, length, t, onOffsets, 10);
    const int endOffsets[4] = {1, 7, 12, 22};
    t = static_cast<int32_t>(0.08 * m);
    if (t < A(35)) t = static_cast<int32_t>(A(38));
    int end = pk;
    for (int pass = 0; pass < 5 && end == pk; ++pass, t = raise(t)) {
        end = SearchRight(pk, length, t, endOffsets, std::min(5 * dc.D100, pk + 2 * dc.D100));
    }
    int duration = end - onset;
    if (duration > 250 * dc.D10 || duration < 4 * dc.D10 || onset == G || end == G) {
        duration = 14 * dc.D10;
        onset = G - 6 * dc.D10;
        end = G + 6 * dc.D10;
    }

    const int tLimit = static_cast<int>(0.75 * rrAfter);
    int tPeak = end;
    int32_t tValue = Curve(end, length);
    for (int i = end; i < tLimit && i < length; ++i) {
        if (i >= 0 && gCurve[i] >= tValue) {
            tValue = gCurve[i];
            tPeak = i;
        }
    }
    const int tOnOffsets[4] = {1, 6, 11, 15};
    t = std::max(static_cast<int32_t>(0.8 * tValue), static_cast<int32_t>(A(10)));
    int tOn = tPeak;
    for (int pass = 0; pass < 5 && tOn == tPeak; ++pass, t = raise(t)) {
        tOn = SearchLeft(tPeak, length, t, tOnOffsets, end + 16);
    }
    const int tEndOffsets[4] = {1, 7, 12, 15};
    t = std::max(static_cast<int32_t>(0.7 * tValue), static_cast<int32_t>(A(15)));
    int tEnd = tPeak;
    for (int pass = 0; pass < 5 && tEnd == tPeak; ++pass, t = raise(t)) {
        tEnd = SearchRight(tPeak, length, t, tEndOffsets, end + static_cast<int>(0.75 * rrAfter));
    }
    e->QrsOnset = onset + start;
    e->QrsEnd = end + start;
    e->QrsDuration = duration;
    e->TOnset = tOn + start;
    e->TEnd = tEnd + start;
    e->POnset = e->QrsOnset - dc.D100;
    e->PEnd = e->QrsOnset - dc.D10;
}

}  // namespace

namespace {
// --- Fibrillation phases ------------------------------------------------------------------------

int32_t gTq[kMaxWindowSamples / 10 + 1];

// The TQ interval of record k in a lead: the QRS-held lead with the QRST complex of record k - 1
// cancelled by the lead's median beat, thinned to a tenth and turned into the 5-against-5 slope.
// Returns the number of tenth-rate values.
int CancelledTqSlope(int lead, int k)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int n = s.settings.windowSamples;
    const int g = GroupOfLead(lead);
    TenthRateSlope(lead);  // fills gHeld with the QRS-held lead
    if (k < 1) return 0;
    const BEATSEQPAR& prev = s.beatSeq[g][k - 1];
    const int base = prev.qrsOnset - s.fiducials[2];
    const int16_t* median = s.medianRaw[lead];
    const int from = base + s.fiducials[3], to = base + s.fiducials[5] + dc.D40;
    long follow = 0;
    for (int i = to; i < to + dc.D10; ++i) follow += (i >= 0 && i < n) ? gHeld[i] : 0;
    const int mean = dc.D10 > 0 ? static_cast<int>(follow / dc.D10) : 0;
    for (int i = std::max(from, 0); i < std::min(to, n); ++i) {
        const int j = i - base;
        const int med = (j >= 0 && j < kMedianSamples) ? median[j] : 0;
        gHeld[i] = static_cast<int16_t>(gHeld[i] - med + mean);
    }
    const int tqFrom = std::max(prev.qrsEnd, 0);
    const int tqTo = std::min(s.beatSeq[g][k].qrsOnset, n);
    const int m = std::max(tqTo - tqFrom, 0) / 10;
    for (int i = 0; i < m; ++i) {
        gTq[i] = 0;
        if (i < 5 || i > m - 6) continue;
        int32_t sum = 0;
        for (int d = 1; d <= 5; ++d) sum += gHeld[tqFrom + (i + d) * 10] - gHeld[tqFrom + (i - d) * 10];
        gTq[i] = sum >> 2;
    }
    return m;
}

bool LocalMax(const int32_t* y, int i, int n, bool strictThree)
{
    auto v = [&](int k) { return (k >= 0 && k < n) ? y[k] : 0; };
    return y[i] >= v(i - 1) && y[i] >= v(i + 1) && y[i] >= v(i - 2) && y[i] >= v(i + 2) &&
           (!strictThree || (y[i] > v(i - 3) && y[i] > v(i + 3)));
}

bool LocalMin(const int32_t* y, int i, int n, bool strictThree)
{
    auto v = [&](int k) { return (k >= 0 && k < n) ? y[k] : 0; };
    return y[i] <= v(i - 1) && y[i] <= v(i + 1) && y[i] <= v(i - 2) && y[i] <= v(i + 2) &&
           (!strictThree || (y[i] < v(i - 3) && y[i] < v(i + 3)));
}

}  // namespace

int FibrillationWaveTest(const int32_t* y, int n, int rrBefore)
{
    const RestState& s = State();
    const int rate = s.settings.rate;
    const int fs = rate / 10;
    if (n < 10) return 0;
    double sq = 0;
    for (int i = 0; i < n; ++i) sq += static_cast<double>(y[i]) * y[i];
    long t = static_cast<long>(1.2 * std::sqrt(sq / n));
    if (t < A(25)) t = static_cast<long>(A(25));
    if (t > A(40) && t < A(100)) t = static_cast<long>(A(40));
    long limit = -3 * t * t / 4;
    if (s.wave.pCandidateCount == 1 && rate > 0) {
        const int hi = n - (s.fiducials[2] - s.fiducials[1]) * fs / rate + 1;
        const int lo = n - s.global.PrInterval * fs / 1000 - 2;
        long mx = 0, mn = 0;
        bool hasMax = false, hasMin = false;
        for (int i = std::min(hi, n - 2); i > lo && i >= 1; --i) {
            if (y[i] >= y[i - 1] && y[i] >= y[i + 1] && (!hasMax || y[i] > mx)) {
                mx = y[i];
                hasMax = true;
            }
            if (y[i] <= y[i - 1] && y[i] <= y[i + 1] && (!hasMin || y[i] < mn)) {
                mn = y[i];
                hasMin = true;
            }
        }
        const long v = mx * mn >= 0 ? (mx + mn) * (mx + mn) / 8 : -mx * mn / 2;
        limit = std::min(limit, -v);
    }
    const int w = std::max(fs * 100 / 1000, 1);
    int waves = 0;
    int pos[8] = {0};
    for (int i = 4; i < n - 4 && waves <= 5;) {
        const bool top = LocalMax(y, i, n, true), bottom = LocalMin(y, i, n, true);
        int found = -1;
        if (top || bottom) {
            for (int j = i; j < i + 1.5 * w && j < n - 2; ++j) {
                const bool other = top ? LocalMin(y, j, n, true) : LocalMax(y, j, n, true);
                if (other && static_cast<long>(y[i]) * y[j] < limit && std::abs(3L * y[i]) > std::abs(static_cast<long>(y[j])) &&
                    std::abs(static_cast<long>(y[i])) < std::abs(3L * y[j])) {
                    found = j;
                    break;
                }
            }
        }
        if (found >= 0) {
            if (waves < 8) pos[waves] = i;
            ++waves;
            i = found + w / 2;
        } else {
            ++i;
        }
    }
    if (waves >= 4) return 1;
    if (waves == 3 && (pos[2] - pos[0]) / 3 < fs * 300 / 1000) return 1;
    if (waves == 2 && (pos[1] - pos[0]) / 2 < fs * 250 / 1000 && rrBefore < rate / 2) return 1;
    return 0;
}

namespace {

// Counts the TQ intervals of consecutive dominant pairs in a lead that show f waves; with early
// set, the first positive interval counts as enough when P waves are mostly missing.
int ScanFibrillation(int lead, int required, bool early, int* longestRecord)
{
    const RestState& s = State();
    int count = 0, longest = -1;
    for (int k = 1; k < RecordCount(); ++k) {
        const BEATSEQPAR& r = s.beatSeq[0][k];
        if (r.type != 1 || s.beatSeq[0][k - 1].type != 1) continue;
        if (longest < 0 || r.rrBefore > s.beatSeq[0][longest].rrBefore) longest = k;
        const int m = CancelledTqSlope(lead, k);
        count += FibrillationWaveTest(gTq, m, r.rrBefore);
        if (early && count >= 1) count = required + 1;
    }
    if (longestRecord) *longestRecord = longest;
    return count;
}

void FibrillationPhases()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    if (s.wave.flutter) return;
    int m = 0;
    for (int k = 1; k < RecordCount(); ++k) {
        if (s.beatSeq[0][k].type == 1 && s.beatSeq[0][k - 1].type == 1) ++m;
    }
    const int D = s.wave.dominantCount;
    auto setFibrillation = [&]() {
        s.wave.fibrillation = 1;
        s.wave.sinusP = 0;
        s.wave.pn = 0;
    };
    if ((s.wave.pCandidateCount == 1 && s.wave.rrVariability > 0.3f) || (3 * s.wave.pn < 2 * D && D >= 11)) {
        const int required = m < 6 ? 2 : m < 16 ? 3 : 4;
        const bool early = s.wave.pn + 1 < D && s.medianRr < 5 * dc.D100;
        if (ScanFibrillation(6, required, early, nullptr) >= required ||
            ScanFibrillation(5, required, early, nullptr) >= required) {
            setFibrillation();
        } else {
            s.wave.fibrillation = 0;
        }
    }
    if (!s.wave.fibrillation && (s.wave.pCandidateCount == 0 || s.wave.sinusP == 0)) {
        const int required = m > 12 ? m / 4 : m > 5 ? m / 3 : 2;
        int longest = -1;
        if (ScanFibrillation(6, required, false, &longest) >= required ||
            ScanFibrillation(5, required, false, nullptr) > required) {
            s.wave.fibrillation = 1;
            s.avState = 0;
        } else {
            s.wave.fibrillation = 0;
        }
    }
}

}  // namespace

namespace {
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
        const int endOffsets[4] = {1, 7, 12, 22};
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
    // Lead choice: II, V1, V6; when none of them shows P candidates, V2, I, V4.
    s.wave.pCandidateCount = 0;
    int32_t entries[4] = {0, 0, 0, 0};
    int first[3] = {0, 0, 0};
    int total = 0;
    const int pass1[3] = {1, 6, 11}, pass2[3] = {7, 0, 9};
    for (int k = 0; k < 3; ++k) {
        const int count = PCandidatesOfLead(pass1[k], entries);
        first[k] = count > 0 ? entries[1] : 0;
        total += count;
    }
    if (total == 0) {
        for (int k = 0; k < 3; ++k) {
            const int count = PCandidatesOfLead(pass2[k], entries);
            first[k] = count > 0 ? entries[1] : 0;
            total += count;
        }
        s.quietLeads[0] = 0;
        s.quietLeads[1] = 7;
        s.quietLeads[2] = 9;
    }
    if (total >= 1) {
        s.wave.pCandidateCount = 1;
        s.wave.pCandidates[1] = ChoosePCandidate(first[0], first[1], first[2]) * 10;
    }
    if (mode == 0) return;

    RunPMatch();
    FibrillationPhases();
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
            DelimitOtherBeat(k, r.rrAfter, &e);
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
