// Atrial activity, the beat sequence and the per-beat parameters.
// The beat sequence holds one record per QRS complex after the first (record k describes slot
// k + 2 of the QRS list); dominant beats take the global fiducials of the median beat moved to the
// beat, the others are delimited on the beat itself with a twelve-lead activity curve.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "BeatAnalysis.h"
#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

// Largest relative deviation of the regular RR intervals of an organised rhythm (see
// RegularApartFromPrematureBeats).
constexpr double kOrganisedRrTolerance = 0.15;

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

// First index of an activity curve starting at `start` that may hold the QRS peak of record k:
// halfway from the previous QRS to this one. A premature beat's curve reaches back over the
// previous complex, whose larger activity must not be taken for this beat's QRS.
int FirstOwnIndex(int k, int start)
{
    return std::max((QrsPosition(k - 1) + QrsPosition(k)) / 2 - start, 0);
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

int LongestRrTest();
void HiddenPTest();

// Set by the flutter search when the flutter it found is of a fixed ratio of three or more (see
// FixedRatioFlutterLag): one of its waves stands at the same place before every QRS complex and
// matches beat to beat as a P wave does.
bool gFixedRatioFlutter = false;

// The flutter cycle found fits twice into the mean RR (within a tenth): with 2:1 conduction one
// flutter wave stands before every QRS complex where a P wave would, and matches beat to beat as
// a P wave does; the other falls on the T wave. A sinus P wave comes once per cycle, so a confirmed
// atrial periodicity at half the RR is flutter, not a sinus rhythm.
bool TwoToOneConduction()
{
    const RestState& s = State();
    const long cycle = static_cast<long>(s.wave.flutterMs) * s.settings.rate / 1000;
    return cycle > 0 && 10L * s.meanRr >= 18L * cycle && 10L * s.meanRr <= 22L * cycle;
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
        // Slots: II (its stand-in when broken), then the two standard leads with the largest P waves.
        int slots[3] = {IntactStandIn(1), -1, -1};
        for (int which = 1; which < 3; ++which) {
            int best = -1, bestP2p = -1;
            for (int lead = 0; lead < kStandardLeads; ++lead) {
                if (lead == 1 || lead == slots[0] || (which == 1 && lead == 6) || (which == 2 && lead == slots[1])) continue;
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
    } else if (s.wave.flutter &&
               (TwoToOneConduction() || gFixedRatioFlutter || (LongestRrTest() == 1 && s.meanRr > rate / 2))) {
        // Flutter waves mimic P waves: the match is dropped.
        pn = 0;
        s.wave.pCandidateCount = 0;
        for (int k = 0; k < n; ++k) {
            for (int g = 0; g < kAnalysisLeads; ++g) s.beatSeq[g][k].pFound = 0;
        }
    } else {
        s.wave.pCandidateCount = 1;
        s.wave.fibrillation = 0;
        s.wave.flutter = 0;
        HiddenPTest();
        for (int k = 0; k < n; ++k) {
            if (!s.beatSeq[0][k].pFound) continue;
            const int pr = (s.beatSeq[0][k].qrsOnset - s.wave.pPosition[k]) * 1000 / rate;
            for (int g = 0; g < kAnalysisLeads; ++g) s.beatSeq[g][k].prMs = pr;
        }
    }
    // The trust test counts the beats that should show the sinus P wave: in a rhythm that is
    // regular apart from isolated premature beats, the premature beats and the pauses after them
    // carry their own (or a hidden) P wave and are left out.
    int irregular = 0;
    const int expected = RegularApartFromPrematureBeats(kOrganisedRrTolerance, nullptr, &irregular) ? D - irregular : D;
    if (2 * pn < expected || pn + 4 < expected || pn < 2) {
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
    const int own = std::max(dc.D50, FirstOwnIndex(k, start));
    const int pk = PeakOfCurve(own, dc.D50 + 4 * dc.D100, length);
    const int32_t m = Curve(pk, length);
    auto raise = [](int32_t t) { return static_cast<int32_t>(1.1 * t + 1); };

    const int onOffsets[4] = {1, 6, 11, 21};
    int32_t t = std::max(static_cast<int32_t>(0.05 * m), static_cast<int32_t>(A(35)));
    int onset = pk;
    const int lowest = std::max(10, own - 1);
    for (int pass = 0; pass < 5 && onset == pk; ++pass, t = raise(t)) onset = SearchLeft(pk, length, t, onOffsets, lowest);
    const int endOffsets[4] = {1, 7, 12, 22};
    t = static_cast<int32_t>(0.08 * m);
    if (t < A(35)) t = static_cast<int32_t>(A(38));
    int end = pk;
    for (int pass = 0; pass < 5 && end == pk; ++pass, t = raise(t)) {
        end = SearchRight(pk, length, t, endOffsets, pk + 2 * dc.D100);
    }
    int duration = end - onset;
    if (duration > 250 * dc.D10 || duration < 4 * dc.D10 || onset == G || end == G) {
        duration = 14 * dc.D10;
        onset = G - 6 * dc.D10;
        end = G + 6 * dc.D10;
    }

    // The T wave lies between the end of the QRS complex and three quarters of the following RR
    // interval later (the RR before it for the last beat); both limits count from the QRS end.
    const int rr = rrAfter > 0 ? rrAfter : s.beatSeq[0][k].rrBefore;
    const int tLimit = end + static_cast<int>(0.75 * rr);
    // The search starts in the ST segment: from the QRS end the activity is followed down to its
    // trough, so the falling tail of the QRS complex is not taken for the T wave.
    int st = end;
    for (bool lower = true; lower && st < tLimit && st < length;) {
        lower = false;
        int next = st;
        for (int i = st + 1; i <= st + dc.D10 && i < tLimit && i < length; ++i) {
            if (gCurve[i] < Curve(next, length)) next = i;
        }
        if (next != st) {
            st = next;
            lower = true;
        }
    }
    int tPeak = st;
    int32_t tValue = Curve(st, length);
    for (int i = st; i < tLimit && i < length; ++i) {
        if (i >= 0 && gCurve[i] >= tValue) {
            tValue = gCurve[i];
            tPeak = i;
        }
    }
    // The activity curve follows the slope of the T wave: it has a hump on each flank and falls
    // low at the apex. The highest hump is one flank; the other one, where it reaches half the
    // height within 150 ms beyond a dip below half, is the other. The onset is searched before the
    // earlier flank and the end after the later one, so the apex is not taken for either.
    int firstFlank = tPeak, lastFlank = tPeak;
    {
        const int32_t half = tValue / 2;
        const int reach = 15 * dc.D10;
        int32_t best = 0;
        bool dipped = false;
        for (int i = tPeak + 1; i < std::min({tPeak + reach, tLimit, length}); ++i) {
            dipped = dipped || gCurve[i] < half;
            if (dipped && gCurve[i] >= half && gCurve[i] > best) {
                best = gCurve[i];
                lastFlank = i;
            }
        }
        best = 0;
        dipped = false;
        for (int i = tPeak - 1; i > std::max(tPeak - reach, std::max(st, end + 16)); --i) {
            dipped = dipped || gCurve[i] < half;
            if (dipped && gCurve[i] >= half && gCurve[i] > best) {
                best = gCurve[i];
                firstFlank = i;
            }
        }
    }
    const int tOnOffsets[4] = {1, 6, 11, 15};
    t = std::max(static_cast<int32_t>(0.8 * tValue), static_cast<int32_t>(A(10)));
    int tOn = firstFlank;
    for (int pass = 0; pass < 5 && tOn == firstFlank; ++pass, t = raise(t)) {
        tOn = SearchLeft(firstFlank, length, t, tOnOffsets, end + 16);
    }
    const int tEndOffsets[4] = {1, 7, 12, 15};
    t = std::max(static_cast<int32_t>(0.7 * tValue), static_cast<int32_t>(A(15)));
    int tEnd = lastFlank;
    for (int pass = 0; pass < 5 && tEnd == lastFlank; ++pass, t = raise(t)) {
        tEnd = SearchRight(lastFlank, length, t, tEndOffsets, tLimit);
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
    // The median beat is aligned to the beat over the T wave (shifts up to D40) when every sample
    // the alignment compares lies inside both signals.
    int shift = 0;
    const int tOn = s.fiducials[4], tOff = s.fiducials[5];
    if (tOn != kNotMeasured && tOff != kNotMeasured && tOff > tOn && tOn - dc.D60 >= 0 && tOff <= kMedianSamples &&
        base + tOn - dc.D60 - dc.D40 - 4 >= 0 && base + tOff + dc.D40 + 4 <= n) {
        shift = AlignBeat(median + tOn, gHeld + (base + tOn), tOff - tOn, dc.D40, dc.D60);
    }
    const int from = base + s.fiducials[3], to = base + s.fiducials[5] + dc.D40;
    long follow = 0;
    for (int i = to; i < to + dc.D10; ++i) follow += (i >= 0 && i < n) ? gHeld[i] : 0;
    const int mean = dc.D10 > 0 ? static_cast<int>(follow / dc.D10) : 0;
    for (int i = std::max(from, 0); i < std::min(to, n); ++i) {
        const int j = i - base - shift;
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

namespace {
int FWaveTest(const int32_t* y, int n, int rrBefore, int scanStart, bool pLimit);
}  // namespace

int FibrillationWaveTest(const int32_t* y, int n, int rrBefore) { return FWaveTest(y, n, rrBefore, 4, true); }

namespace {
int FWaveTest(const int32_t* y, int n, int rrBefore, int scanStart, bool pLimit)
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
    if (pLimit && s.wave.pCandidateCount == 1 && rate > 0) {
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
    for (int i = std::max(scanStart, 0); i < n - 4 && waves <= 5;) {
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

// Atrial waves in a TQ interval (tenth-rate slope values); two or three like waves far apart
// point to a blocked conduction and set the AV state.
int AtrialWaveCount(const int32_t* y, int n)
{
    RestState& s = State();
    if (n < 10) return 0;
    const int fs = s.settings.rate / 10;
    double sq = 0;
    for (int i = 0; i < n; ++i) sq += static_cast<double>(y[i]) * y[i];
    const long t = std::max(static_cast<long>(1.2 * std::sqrt(sq / n)), static_cast<long>(A(15)));
    const int w = fs * 120 / 1000;
    int waves = 0;
    int pos[12] = {0}, ends[12] = {0};
    for (int i = 3; i < n - 2 && waves <= 10;) {
        const bool top = LocalMax(y, i, n, false), bottom = LocalMin(y, i, n, false);
        int found = -1;
        if (top || bottom) {
            for (int j = i; j < i + 1.5 * w && j < n - 2; ++j) {
                const bool other = top ? LocalMin(y, j, n, false) : LocalMax(y, j, n, false);
                if (other && static_cast<long>(y[i]) * y[j] < -t * t / 2) {
                    found = j;
                    break;
                }
            }
        }
        if (found >= 0) {
            if (waves < 12) {
                pos[waves] = i;
                ends[waves] = found;
            }
            ++waves;
            i = found + w / 2 + 1;
        } else {
            ++i;
        }
    }
    auto alike = [](long a, long b) { return a < 2 * b && b < 2 * a; };
    auto amp = [&](int i) { return static_cast<long>(std::abs(y[i])); };
    const int hr = s.global.HeartRate;
    const float rho = s.wave.rrVariability;
    if (waves == 2) {
        if (std::abs(pos[1] - pos[0]) > 4 * w && alike(amp(pos[0]), amp(pos[1])) && alike(amp(ends[0]), amp(ends[1])) &&
            std::abs((ends[0] - pos[0]) - (ends[1] - pos[1])) < w / 3) {
            s.avState = (hr >= 50 || rho >= 0.1f) ? 2 : 3;
        }
    } else if (waves == 3) {
        const bool apart = pos[1] - pos[0] > 5 * w && pos[2] - pos[1] > 5 * w && pos[2] - pos[0] > 5 * w;
        const bool like = alike(amp(pos[0]), amp(pos[1])) && alike(amp(pos[0]), amp(pos[2])) &&
                          alike(amp(pos[1]), amp(pos[2]));
        if (apart && like && hr < 50 && rho < 0.1f) s.avState = 3;
    }
    return waves;
}

// The record (k >= 1) with the longest RR before among consecutive dominant pairs, -1 when none.
int LongestDominantPair()
{
    const RestState& s = State();
    int longest = -1;
    for (int k = 1; k < RecordCount(); ++k) {
        const BEATSEQPAR& r = s.beatSeq[0][k];
        if (r.type != 1 || s.beatSeq[0][k - 1].type != 1) continue;
        if (longest < 0 || r.rrBefore > s.beatSeq[0][longest].rrBefore) longest = k;
    }
    return longest;
}

// With flutter found and a long mean RR, the longest interval is checked for f waves in V1 and
// aVF; the result is the fibrillation flag as it then stands.
int LongestRrTest()
{
    RestState& s = State();
    if (s.wave.rrMean < 2.2 * s.wave.flutterMs) return 0;
    const int k = LongestDominantPair();
    if (k < 1) return s.wave.fibrillation;
    const int start = s.beatSeq[0][k - 1].qrsDuration / 10;
    for (int lead : {6, 5}) {
        const int m = CancelledTqSlope(lead, k);
        s.wave.fibrillation = FWaveTest(gTq, m, s.beatSeq[0][k].rrBefore, start, false);
        if (s.wave.fibrillation) break;
    }
    return s.wave.fibrillation;
}

double PlainCorrelation16(const int16_t* x, const int16_t* y, int n)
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

// A P wave hidden at the end of the T wave: the composite P stretch recurs around the T end.
void HiddenPTest()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    s.avState = 0;
    if (s.wave.rrVariability > 0.3f) return;
    const int poff = s.fiducials[1], tEnd = s.fiducials[5];
    int pon = s.fiducials[0];
    if (pon == kNotMeasured || poff == kNotMeasured || tEnd == kNotMeasured) return;
    if (poff - pon > 25 * dc.D10) pon = poff - 25 * dc.D10;
    pon = std::max(pon, 0);
    const int len = std::min(poff, kMedianSamples) - pon;
    if (len < 1) return;
    const int16_t* d6 = s.wave.d6Copy;
    long a = 0;
    for (int i = pon; i < pon + len; ++i) a += std::abs(d6[i]);
    const int from = tEnd - s.meanRr / 20;
    const int to = std::min(tEnd + s.meanRr / 20, s.fiducials[0] + s.meanRr - dc.D100);
    for (int q = std::max(from, 0); q < to && q + len <= kMedianSamples; ++q) {
        const float r = CorrelateSegments(d6 + pon, d6 + q, len);
        if (r < 0.95f) continue;
        long b = 0;
        for (int i = q; i < q + len; ++i) b += std::abs(d6[i]);
        const long d = std::labs(a - b);
        if (!((d < 0.2 * a && r > 0.96f) || (r > 0.975f && d < 0.3 * a))) continue;
        if (PlainCorrelation16(d6 + pon, d6 + q, len) <= 0.95) continue;
        s.avState = 2;
        s.fiducials[5] = q;
        for (int lead = 0; lead < kMaxLeads; ++lead) {
            if (s.leadT[lead].tEnd > q) s.leadT[lead].tEnd = q;
        }
        return;
    }
}

// Further atrial peaks of the detail composite in the P window outside the P wave.
int FurtherAtrialPeaks()
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int pon = s.composite[0], poff = s.composite[1], peak = s.wave.pPeak;
    if (pon == kNotMeasured || poff == kNotMeasured || peak < 0 || peak >= kMedianSamples) return 0;
    const int16_t* d6 = s.wave.d6Copy;
    const int from = std::max(s.wave.pWindowStart + 10, 10);
    const int to = std::min(s.wave.pWindowEnd - 10, kMedianSamples - 11);
    if (from > to) return 0;
    int b = d6[from];
    for (int i = from; i <= to; ++i) b = std::min<int>(b, d6[i]);
    const int h = d6[peak] - b;
    int count = 0;
    for (int i = from; i <= to; ++i) {
        if (i >= pon && i <= poff) continue;
        const int v = d6[i];
        bool top = v > d6[i - 10] && v > d6[i + 10];
        for (int k : {1, 2, 4}) top = top && v >= d6[i - k] && v >= d6[i + k];
        if (!top) continue;
        const int lift = v - b;
        if (lift >= h / 2 || (lift >= A(120) && lift >= h / 3)) {
            ++count;
            i += dc.D10 - 1;
        }
    }
    return count;
}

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

// Atrial waves in the TQ interval of record k of lead II (its stand-in when broken), QRST-cancelled,
// five samples short.
int AtrialWavesBefore(int k)
{
    const int m = CancelledTqSlope(IntactStandIn(1), k);
    return AtrialWaveCount(gTq, std::max(m - 5, 0));
}

// Block patterns in the TQ intervals: the longest interval first, then (with a regular rhythm)
// every interval of a dominant pair.
void BlockTests(int longest, int pairs)
{
    RestState& s = State();
    if (s.wave.fibrillation && s.wave.rrLongest <= 1.2 * s.settings.rate) return;
    if (longest >= 1) {
        AtrialWavesBefore(longest);
        if (s.avState == 3) s.wave.fibrillation = 0;
    }
    if (s.wave.fibrillation) return;
    if (s.wave.rrVariability >= 0.2f) return;
    int sum = 0;
    for (int k = 1; k < RecordCount(); ++k) {
        if (s.beatSeq[0][k].type != 1 || s.beatSeq[0][k - 1].type != 1) continue;
        sum += AtrialWavesBefore(k);
    }
    if (sum <= 1.2 * pairs && 3 * sum <= pairs && sum > 1 && s.avState == 0) s.avState = 4;
}

}  // namespace

// The RR intervals of the records, apart from isolated premature beats and the pause after each,
// lie within `tolerance` of their mean: a sinus (or other organised) rhythm interrupted by single
// premature beats, which the f-wave test must not turn into fibrillation. A premature beat ends an
// RR interval shorter than 88 % of the median; two in a row (a run) are not isolated. An isolated
// premature beat is followed by a pause, an interval at least as long as the median: a premature
// atrial beat resets the sinus node, which then needs a full cycle or more, and a ventricular beat
// leaves a compensatory pause. A short interval followed by another that is no pause is the
// irregular response of fibrillation, not a premature beat in an organised rhythm (a premature
// beat that ends the record shows no pause either way). At least four regular intervals, and a
// third of all, must remain.
bool RegularApartFromPrematureBeats(double tolerance, double* spreadOut, int* dominantLeftOut)
{
    const RestState& s = State();
    const int n = RecordCount();
    if (spreadOut) *spreadOut = -1;
    if (dominantLeftOut) *dominantLeftOut = 0;
    if (n < 4) return false;
    int32_t sorted[kBeatSlots];
    for (int k = 0; k < n; ++k) sorted[k] = s.beatSeq[0][k].rrBefore;
    std::sort(sorted, sorted + n);
    const int32_t median = sorted[n / 2];
    auto premature = [&](int k) { return k >= 0 && k < n && 100L * s.beatSeq[0][k].rrBefore < 88L * median; };
    long sum = 0;
    int regular = 0;
    int dominantLeft = 0;
    for (int k = 0; k < n; ++k) {
        if (premature(k) && k + 1 < n && s.beatSeq[0][k + 1].rrBefore < median) return false;
        if (premature(k) || premature(k - 1)) {
            dominantLeft += s.beatSeq[0][k].type == 1 ? 1 : 0;
            continue;
        }
        sum += s.beatSeq[0][k].rrBefore;
        ++regular;
    }
    if (regular < 4 || 3 * regular < n) return false;
    const double mean = static_cast<double>(sum) / regular;
    double spread = 0;
    for (int k = 0; k < n; ++k) {
        if (premature(k) || premature(k - 1)) continue;
        spread = std::max(spread, std::fabs(s.beatSeq[0][k].rrBefore - mean) / mean);
    }
    if (spreadOut) *spreadOut = spread;
    if (dominantLeftOut) *dominantLeftOut = dominantLeft;
    return spread <= tolerance;
}

// The RR intervals of the records lie within `tolerance` of a base cycle or of twice it: a regular
// rhythm with dropped beats (blocked premature beats, exit block), whose pauses must not make it
// fibrillation. The base cycle is the mean of the intervals up to 1.4 times the shortest; at least
// four of them and one pause are needed.
bool RegularWithPauses(double tolerance)
{
    const RestState& s = State();
    const int n = RecordCount();
    if (n < 5) return false;
    int32_t shortest = s.beatSeq[0][0].rrBefore;
    for (int k = 1; k < n; ++k) shortest = std::min(shortest, s.beatSeq[0][k].rrBefore);
    if (shortest <= 0) return false;
    long sum = 0;
    int base = 0;
    for (int k = 0; k < n; ++k) {
        const int32_t rr = s.beatSeq[0][k].rrBefore;
        if (10L * rr <= 14L * shortest) {
            sum += rr;
            ++base;
        }
    }
    if (base < 4 || base == n) return false;
    const double cycle = static_cast<double>(sum) / base;
    for (int k = 0; k < n; ++k) {
        const double rr = s.beatSeq[0][k].rrBefore;
        if (std::fabs(rr - cycle) > tolerance * cycle && std::fabs(rr - 2 * cycle) > tolerance * 2 * cycle) return false;
    }
    return true;
}

bool OrganisedRhythm()
{
    return RegularApartFromPrematureBeats(kOrganisedRrTolerance, nullptr, nullptr) ||
           RegularWithPauses(kOrganisedRrTolerance);
}

namespace {

// Fewer than half of the records of the beat sequence have a P wave matched before their QRS
// complex: no atrial rhythm is followed beat by beat.
bool PWaveBeforeFewBeats()
{
    const RestState& s = State();
    int withP = 0;
    for (int k = 0; k < RecordCount(); ++k) withP += s.beatSeq[0][k].pFound != 0 ? 1 : 0;
    return 2 * withP < RecordCount();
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
    // A rhythm that is regular apart from isolated premature beats is organised: the waves the
    // f-wave test finds in its TQ intervals (P and T waves of a fast rhythm) are no fibrillation.
    const bool organised = OrganisedRhythm();
    auto setFibrillation = [&]() {
        if (organised) {
            s.wave.fibrillation = 0;
            return;
        }
        s.wave.fibrillation = 1;
        s.wave.sinusP = 0;
        s.wave.pn = 0;
    };
    if ((s.wave.pCandidateCount == 1 && s.wave.rrVariability > 0.3f) || (3 * s.wave.pn < 2 * D && D >= 11)) {
        const int required = m < 6 ? 2 : m < 16 ? 3 : 4;
        const bool early = s.wave.pn + 1 < D && s.medianRr < 5 * dc.D100;
        if (ScanFibrillation(IntactStandIn(6), required, early, nullptr) >= required ||
            ScanFibrillation(IntactStandIn(5), required, early, nullptr) >= required) {
            setFibrillation();
        } else {
            s.wave.fibrillation = 0;
        }
    }
    if (s.wave.pCandidateCount == 1 && s.wave.rrVariability < 0.3f &&
        (FurtherAtrialPeaks() > 1 || D > 1.5 * s.wave.pn)) {
        const int required = m <= 5 ? 3 : m / 2;
        const bool early = s.wave.pn + 1 < D && s.medianRr < 6 * dc.D100;
        if (ScanFibrillation(IntactStandIn(6), required, early, nullptr) >= required) {
            setFibrillation();
        } else {
            s.wave.fibrillation = 0;
        }
    }
    if (!s.wave.fibrillation && (s.wave.pCandidateCount == 0 || s.wave.sinusP == 0)) {
        const int required = m > 12 ? m / 4 : m > 5 ? m / 3 : 2;
        int longest = -1;
        const int inV1 = ScanFibrillation(IntactStandIn(6), required, false, &longest);
        if (inV1 >= required || ScanFibrillation(IntactStandIn(5), required, false, nullptr) > required) {
            // The waves an organised rhythm shows in its TQ intervals are its own P waves (or the T
            // waves of a fast one). Where most beats have no P wave before them and V1 shows
            // fibrillatory waves in most TQ intervals, nothing organises the atria: the ventricular
            // response of fibrillation merely ran near regular over the ten seconds.
            const bool atriaOrganised = organised && !(PWaveBeforeFewBeats() && 2 * inV1 > m);
            s.wave.fibrillation = atriaOrganised ? 0 : 1;
            if (!atriaOrganised) s.avState = 0;
        } else {
            s.wave.fibrillation = 0;
        }
        BlockTests(longest, m);
    }
}

}  // namespace

namespace {

// The QRS complex of record k measured on the beat itself with the twelve-lead activity curve:
// onset and end in window samples, the duration in samples as the return value (13 x D10 when the
// search gives no plausible complex).
int MeasureOwnQrs(int k, int* onsetOut, int* endOut)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int G = s.wave.qrsPeak;
    const int start = QrsPosition(k) - 30 * dc.D10;
    const int length = BuildActivityCurve(start, 5 * dc.D100);
    const int own = FirstOwnIndex(k, start);
    const int peak = PeakOfCurve(own, length, length);
    const int onOffsets[4] = {1, 6, 11, 21};
    const int endOffsets[4] = {1, 7, 12, 22};
    // A premature beat's QRS rides on the previous T wave and its own P wave, whose activity
    // exceeds the fixed thresholds of a quiet baseline: both thresholds are at least a tenth of
    // the beat's peak activity, so a narrow beat is not measured wide.
    const int32_t floor = static_cast<int32_t>(Curve(peak, length) / 10);
    int32_t t = std::max(static_cast<int32_t>(A(60)), floor);
    int onset = peak;
    for (int pass = 0; pass < 35 && onset == peak; ++pass) {
        onset = SearchLeft(peak, length, t, onOffsets, std::max(10, own - 1));
        t = static_cast<int32_t>(1.1 * t) + 1;
    }
    t = std::max(static_cast<int32_t>(A(85)), floor);
    int end = peak;
    for (int pass = 0; pass < 35 && end == peak; ++pass) {
        end = SearchRight(peak, length, t, endOffsets, std::min(length, peak + 2 * dc.D100));
        t = static_cast<int32_t>(1.1 * t) + 1;
    }
    int duration = end - onset;
    if (duration < 5 * dc.D10 || duration > 250 * dc.D10 || onset == G || end == G) duration = 13 * dc.D10;
    *onsetOut = onset + start;
    *endOut = end + start;
    return duration;
}

// The first 40 ms of the QRS complex in the twelve leads, each lead taken from its value at the
// onset: the direction in which the ventricles begin to be activated, as a reader compares the
// first deflections lead by lead.
constexpr int kInitialQrsMaxSamples = 200;
float gInitialQrsDominant[kStandardLeads][kInitialQrsMaxSamples];

// A direction needs both planes: leads I and II (frontal) and three or more chest leads V1 to V6
// (horizontal) carrying the dominant beats' initial activity (a lead with under a hundredth of
// the strongest lead's energy carries none: a missing or flat lead). With fewer, a like beginning
// in the leads there are says little about where the activation starts.
bool InitialQrsSpansBothPlanes()
{
    double energy[kStandardLeads] = {};
    double strongest = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        for (float v : gInitialQrsDominant[l]) energy[l] += static_cast<double>(v) * v;
        strongest = std::max(strongest, energy[l]);
    }
    int chest = 0;
    for (int l = 6; l < kStandardLeads; ++l) chest += 100 * energy[l] > strongest ? 1 : 0;
    return strongest > 0 && 100 * energy[0] > strongest && 100 * energy[1] > strongest && chest >= 3;
}

int InitialQrsSamples() { return std::min(4 * State().dc.D10, kInitialQrsMaxSamples); }

bool InitialQrsInWindow(int onset)
{
    return onset >= 0 && onset + InitialQrsSamples() < State().settings.windowSamples;
}

// Likeness (per mille, the cosine of the angle between the two twelve-lead curves) of the first
// 40 ms from `onset` with the dominant beats' mean, the best over onsets up to 10 ms either way:
// the two onsets are found separately and may differ by that much.
int InitialQrsLikeness(int onset)
{
    const RestState& s = State();
    const int w = InitialQrsSamples();
    const int reach = s.dc.D10;
    double best = -1.0;
    for (int shift = -reach; shift <= reach; ++shift) {
        const int o = onset + shift;
        if (!InitialQrsInWindow(o)) continue;
        double xy = 0, xx = 0, yy = 0;
        for (int l = 0; l < kStandardLeads; ++l) {
            const int16_t* x = s.lowPass[l];
            for (int j = 0; j < w; ++j) {
                const double a = x[o + j] - x[o], b = gInitialQrsDominant[l][j];
                xy += a * b;
                xx += a * a;
                yy += b * b;
            }
        }
        if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
    }
    return static_cast<int>(std::lround(1000.0 * best));
}

// The direction of repolarisation against that of depolarisation, lead by lead, on one beat: the
// net area of the QRS (onset to end) and of the T wave (from 40 ms after the QRS end for 260 ms,
// and no later than 200 ms before the next QRS, where its P wave may begin), both from the level at
// the QRS onset. A beat conducted through the bundle branches repolarises roughly the way it was
// activated, so in most leads its T wave has the sign of its QRS; a beat spreading from muscle cell
// to muscle cell repolarises in the order it was activated, from the same focus, and its T wave
// opposes the QRS in most leads (secondary repolarisation change). Leads whose QRS or T area is
// under a fifth of the largest lead's (a biphasic complex, a flat T) are not counted. Per mille of
// the counted leads whose T opposes the QRS; -1 with fewer than four counted leads or a T window
// under 100 ms.
int RepolarisationDiscordance(int onset, int end, int nextQrs)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int tFrom = end + 4 * dc.D10;
    int tTo = end + 30 * dc.D10;
    if (nextQrs > 0) tTo = std::min(tTo, nextQrs - 20 * dc.D10);
    tTo = std::min(tTo, s.settings.windowSamples);
    if (onset < 0 || end <= onset || end > s.settings.windowSamples || tTo - tFrom < 10 * dc.D10) return -1;
    double qrsArea[kStandardLeads] = {}, tArea[kStandardLeads] = {};
    double qrsMax = 0, tMax = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        const int16_t* x = s.lowPass[l];
        const double level = x[onset];
        for (int j = onset; j < end; ++j) qrsArea[l] += x[j] - level;
        for (int j = tFrom; j < tTo; ++j) tArea[l] += x[j] - level;
        tArea[l] *= static_cast<double>(end - onset) / (tTo - tFrom);
        qrsMax = std::max(qrsMax, std::fabs(qrsArea[l]));
        tMax = std::max(tMax, std::fabs(tArea[l]));
    }
    int counted = 0, opposed = 0;
    for (int l = 0; l < kStandardLeads; ++l) {
        if (5 * std::fabs(qrsArea[l]) < qrsMax || 5 * std::fabs(tArea[l]) < tMax) continue;
        ++counted;
        opposed += (qrsArea[l] > 0) != (tArea[l] > 0) ? 1 : 0;
    }
    return counted >= 4 ? 1000 * opposed / counted : -1;
}

// The eight leads of the twelve that carry their own information (I, II, V1-V6; the other limb
// leads are sums of I and II).
constexpr int kShapeLeads[] = {0, 1, 6, 7, 8, 9, 10, 11};
constexpr int kShapeLeadCount = sizeof kShapeLeads / sizeof kShapeLeads[0];

// Correlation of the `length` samples of x with the mean-free reference r of energy `energy`,
// given the sum and the sum of squares of those samples.
double CorrelationWithReference(const int16_t* x, const float* r, int length, double sum, double squares, double energy)
{
    double cross = 0;
    for (int i = 0; i < length; ++i) cross += static_cast<double>(x[i]) * r[i];  // r has no mean: x's drops out
    const double variance = squares - sum * sum / length;
    return variance > 0 && energy > 0 ? cross / std::sqrt(variance * energy) : 0.0;
}

// Share (per mille) of the leads of kShapeLeads in which the QRS found at `position` has the shape of
// the median beat's QRS: the two correlate above 0.9 over the median QRS (10 ms either side of its
// onset and end) at one shift common to all leads, the shift of up to 100 ms where the
// correlations add up highest (an artefact can draw the detected position that far off the QRS).
// The activation of the ventricles is one sequence seen from every lead: a beat that arose
// elsewhere or was conducted another way changes the QRS in most leads, while noise on an
// electrode or baseline wander in one lead changes it in one or two. Leads whose median QRS is
// too small to have a shape are not compared; -1 where fewer than six leads are.
int DominantShapeLikeness(int position)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int N = s.settings.windowSamples;
    const int F = 4 * dc.d500;
    const int from = s.fiducials[2] - dc.D10;
    const int length = s.fiducials[3] + dc.D10 - from;
    constexpr int kMaxLength = kMaxRate / 2, kMaxReach = kMaxRate / 10;
    const int reach = std::min(dc.D100, kMaxReach);
    const int start = position - F + from;
    if (from < 0 || length < 4 || length > kMaxLength || from + length > kMedianSamples) {
        return -1;
    }
    const int lo = std::max(-reach, -start), hi = std::min(reach, N - length - start);
    if (lo > hi) {
        return -1;
    }
    // The median QRS of each lead, less its mean, and its energy. A QRS whose deviation from its
    // mean stays under 30 uV (root mean square) has no shape to compare: what the lead shows is
    // its noise.
    float reference[kShapeLeadCount][kMaxLength];
    double energy[kShapeLeadCount] = {};
    bool usable[kShapeLeadCount] = {};
    int measured = 0;
    const double quiet = 30.0 * s.settings.amplitudeScale;
    for (int j = 0; j < kShapeLeadCount; ++j) {
        const int16_t* m = s.medianRaw[kShapeLeads[j]] + from;
        double mean = 0;
        for (int i = 0; i < length; ++i) mean += m[i];
        mean /= length;
        for (int i = 0; i < length; ++i) {
            reference[j][i] = static_cast<float>(m[i] - mean);
            energy[j] += static_cast<double>(reference[j][i]) * reference[j][i];
        }
        usable[j] = energy[j] > quiet * quiet * length;
        measured += usable[j] ? 1 : 0;
    }
    if (measured < 6) {
        return -1;
    }
    // The correlations of every shift, lead by lead, from running sums of the beat's samples.
    double total[2 * kMaxReach + 1] = {};
    double runSum[2 * kMaxReach + kMaxLength + 1], runSquares[2 * kMaxReach + kMaxLength + 1];
    const int span = hi - lo + length;
    for (int j = 0; j < kShapeLeadCount; ++j) {
        if (!usable[j]) continue;
        const int16_t* x = s.signal[kShapeLeads[j]] + start + lo;
        runSum[0] = runSquares[0] = 0;
        for (int i = 0; i < span; ++i) {
            runSum[i + 1] = runSum[i] + x[i];
            runSquares[i + 1] = runSquares[i] + static_cast<double>(x[i]) * x[i];
        }
        for (int o = 0; o <= hi - lo; ++o) {
            total[o] += CorrelationWithReference(x + o, reference[j], length, runSum[o + length] - runSum[o],
                                                 runSquares[o + length] - runSquares[o], energy[j]);
        }
    }
    int best = 0;
    for (int o = 1; o <= hi - lo; ++o) {
        if (total[o] > total[best]) best = o;
    }
    int alike = 0;
    for (int j = 0; j < kShapeLeadCount; ++j) {
        if (!usable[j]) continue;
        const int16_t* x = s.signal[kShapeLeads[j]] + start + lo + best;
        double sum = 0, squares = 0;
        for (int i = 0; i < length; ++i) {
            sum += x[i];
            squares += static_cast<double>(x[i]) * x[i];
        }
        alike += CorrelationWithReference(x, reference[j], length, sum, squares, energy[j]) > 0.9 ? 1 : 0;
    }
    return 1000 * alike / measured;
}

// A beat that the label revision put with the dominant beats for the likeness of the summed slope
// of II, V2 and V6, over a lead that had told it apart, and whose QRS has the median beat's shape
// in fewer than half of the eight leads of their own information (DominantShapeLikeness) keeps
// its own shape. The sum of three leads can resemble the dominant beats' sum while the leads
// themselves differ; the activation of the ventricles is one sequence that every lead sees, and
// a beat that arose elsewhere or was conducted another way changes the QRS in most of them,
// where noise on an electrode changes one or two. Such a beat takes the type its label before
// the revision gives it.
void RetypeRevisedBeatsOfAnotherShape()
{
    RestState& s = State();
    const int n = RecordCount();
    for (int k = 0; k < n; ++k) {
        const int32_t label = s.revisedFrom[k + 1];
        if (label < 0 || s.beatSeq[0][k].type != 1) continue;
        const int likeness = DominantShapeLikeness(QrsPosition(k));
        if (likeness < 0 || 2 * likeness >= 1000) continue;
        for (int g = 0; g < kAnalysisLeads; ++g) {
            s.beatSeq[g][k].type = label + 5;
            s.beatSeq[g][k].atrial = 0;
        }
    }
}

}  // namespace

void BuildBeatSequence()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int n = RecordCount();
    const int F = 4 * dc.d500;
    RetypeRevisedBeatsOfAnotherShape();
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
        int onset = 0, end = 0;
        const int duration = MeasureOwnQrs(k, &onset, &end);
        for (int g = 0; g < kAnalysisLeads; ++g) {
            s.beatSeq[g][k].qrsOnset = onset;
            s.beatSeq[g][k].qrsEnd = end;
        }
        s.beatSeq[0][k].qrsDuration = duration;
        s.beatSeq[0][k].ownQrsDuration = duration;
        s.beatSeq[0][k].discordance = RepolarisationDiscordance(onset, end, QrsPosition(k + 1));
        s.beatSeq[0][k].shapeLikeness = DominantShapeLikeness(QrsPosition(k));
    }
    // The complex dropped at the window's end is compared alike: its QRS lies within the window.
    s.trailingLikeness = s.trailingQrs > 0 ? DominantShapeLikeness(s.trailingQrs) : -1;
    // The dominant beats measured the same way, so that a beat of another shape is compared with
    // them by one method: the median-beat boundaries and the activity curve of a single beat differ
    // by tens of milliseconds on the same complex. Without another shape nothing is compared.
    // Beside them, the first 40 ms of the dominant beats' QRS (from the onsets found this way) are
    // summed (the likeness is a cosine: the sum has the mean's direction), for the likeness of each
    // other beat's beginning (0 where there is nothing to compare).
    std::memset(gInitialQrsDominant, 0, sizeof gInitialQrsDominant);
    int initialCount = 0;
    const int initialSamples = InitialQrsSamples();
    for (int k = 0; k < n && s.wave.otherCount > 0; ++k) {
        if (s.beatSeq[0][k].type != 1) continue;
        int onset = 0, end = 0;
        s.beatSeq[0][k].ownQrsDuration = MeasureOwnQrs(k, &onset, &end);
        s.beatSeq[0][k].discordance = RepolarisationDiscordance(onset, end, QrsPosition(k + 1));
        if (!InitialQrsInWindow(onset)) continue;
        ++initialCount;
        for (int l = 0; l < kStandardLeads; ++l) {
            const int16_t* x = s.lowPass[l];
            for (int j = 0; j < initialSamples; ++j) gInitialQrsDominant[l][j] += static_cast<float>(x[onset + j] - x[onset]);
        }
    }
    const bool comparable = initialCount > 0 && InitialQrsSpansBothPlanes();
    for (int k = 0; k < n; ++k) {
        BEATSEQPAR& r = s.beatSeq[0][k];
        r.initialLikeness = r.type != 1 && comparable ? InitialQrsLikeness(r.qrsOnset) : 0;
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
    // Lead choice: II, V1, V6; when none of them shows P candidates, V2, I, V4.
    s.wave.pCandidateCount = 0;
    int32_t entries[4] = {0, 0, 0, 0};
    int first[3] = {0, 0, 0};
    int total = 0;
    // A broken lead gives way to its intact stand-in (the broken leads are silent).
    const int pass1[3] = {IntactStandIn(1), IntactStandIn(6), IntactStandIn(11)};
    const int pass2[3] = {IntactStandIn(7), IntactStandIn(0), IntactStandIn(9)};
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
        s.quietLeads[0] = pass2[1];
        s.quietLeads[1] = pass2[0];
        s.quietLeads[2] = pass2[2];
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

namespace {
// --- Flutter search -----------------------------------------------------------------------------

constexpr int kBlank = 9999;
constexpr int kMaxFlutterLag = kMaxRate * 75 / 1000 + 1;
int32_t gDiff[kMaxWindowSamples / 10 + 1];
int32_t gSorted[kMaxWindowSamples / 10 + 1];
float gCurves[3][kMaxFlutterLag + 2];

// Tenth-rate first difference of a lead with its QRS regions held, the QRS regions of the span
// between the first and the last record blanked, the rest quantized to -1, 0, +1. Returns the
// span [*from, *to) of tenth-rate samples that carries values.
void QuantizedDifference(int lead, int* from, int* to)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    TenthRateSlope(lead);  // fills gHeld with the QRS-held lead
    const int m = s.settings.windowSamples / 10;
    for (int i = 0; i < m; ++i) gDiff[i] = (i < 5 || i > m - 6) ? 0 : gHeld[(i + 1) * 10] - gHeld[(i - 1) * 10];
    const int n = RecordCount();
    const int g = GroupOfLead(lead);
    *from = *to = 0;
    if (n < 1) return;
    *from = std::clamp(s.beatSeq[g][0].qrsOnset / 10, 0, m);
    *to = std::clamp(s.beatSeq[g][n - 1].qrsOnset / 10, *from, m);
    for (int k = 0; k < n; ++k) {
        const int a = std::max((s.beatSeq[g][k].qrsOnset - dc.D10) / 10, *from);
        const int b = std::min((s.beatSeq[g][k].qrsEnd + dc.D10) / 10, *to - 1);
        for (int i = a; i <= b; ++i) gDiff[i] = kBlank;
    }
    int count = 0;
    for (int i = *from; i < *to; ++i) {
        if (gDiff[i] != kBlank) gSorted[count++] = gDiff[i];
    }
    if (count == 0) return;
    std::sort(gSorted, gSorted + count, [](int32_t x, int32_t y) { return x > y; });
    const int32_t low = gSorted[std::min(count * 90 / 100, count - 1)];
    const int32_t high = gSorted[count * 10 / 100];
    for (int i = *from; i < *to; ++i) {
        if (gDiff[i] == kBlank) continue;
        gDiff[i] = gDiff[i] < low ? -1 : gDiff[i] >= high ? 1 : 0;
    }
}

// Normalized autocorrelation of the quantized difference for lags minLag..maxLag (blank samples
// skipped); curve[lag] is left 0 outside that range.
void Autocorrelation(int from, int to, int minLag, int maxLag, float* curve)
{
    const int fs = State().settings.rate / 10;
    const int length = std::min(to - from, 10 * fs) - fs;
    for (int lag = 0; lag <= maxLag + 1; ++lag) curve[lag] = 0.0f;
    if (length <= 0) return;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        long xy = 0, xx = 0, yy = 0;
        for (int i = from; i < from + length && i + lag < to; ++i) {
            const int32_t x = gDiff[i], y = gDiff[i + lag];
            if (x == kBlank || y == kBlank) continue;
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        curve[lag] = (xx > 0 && yy > 0) ? static_cast<float>(xy / std::sqrt(static_cast<double>(xx) * yy)) : 0.0f;
    }
}

inline bool LocalPeak(const float* c, int lag, int maxLag)
{
    return lag >= 1 && lag <= maxLag && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1];
}

// The largest local maximum around twice the lag must be 0.4 to 1.5 times the peak at the lag;
// with `twoToOne` (twice the lag is the ventricular cycle) no upper limit applies.
bool SecondPeakConfirms(const float* c, int lag, int maxLag, bool twoToOne = false)
{
    float best = -2.0f;
    bool found = false;
    for (int k = 2 * lag - 3; k <= 2 * lag + 3; ++k) {
        if (!LocalPeak(c, k, maxLag)) continue;
        if (!found || c[k] > best) best = c[k];
        found = true;
    }
    if (!found || c[lag] <= 0.0f) return false;
    const float ratio = best / c[lag];
    return ratio > 0.4f && (twoToOne || ratio < 1.5f);
}

}  // namespace

int CountAtrialWaves(const int32_t* y, int n) { return AtrialWaveCount(y, n); }

int FlutterLagOfCurve(const float* curve, int maxLag)
{
    for (int lag = 15; lag <= 34 && lag <= maxLag; ++lag) {
        if (curve[lag] > 0.32f && LocalPeak(curve, lag, maxLag)) return SecondPeakConfirms(curve, lag, maxLag) ? lag : 0;
    }
    return 0;
}

bool FlutterConfirmedOnMean(const float* curve, int lag, int maxLag, int ventricularCycle)
{
    // With 2:1 conduction the second flutter wave after a QRS complex falls one ventricular cycle
    // on, where the ventricles' own activity left outside the blanked QRS (the T wave) repeats as
    // well: the peak at twice the lag then gathers both and may exceed 1.5 times the first. A
    // second peak that large otherwise says the lag is half of the true period; at 2:1 it says
    // nothing, and only its lower limit applies.
    const bool twoToOne = ventricularCycle > 0 && 10 * ventricularCycle >= 18 * lag && 10 * ventricularCycle <= 22 * lag;
    return lag >= 1 && lag <= maxLag && curve[lag] > 0.2f && LocalPeak(curve, lag, maxLag) &&
           SecondPeakConfirms(curve, lag, maxLag, twoToOne);
}

// A lag at the ventricular cycle (within one step) is the ventricles' own repetition, the T waves
// outside the blanked QRS complexes and the one P wave of every cycle of a fast sinus or atrial
// rhythm; it says nothing of flutter. With 2:1 conduction the flutter waves repeat at half of it
// as well: every lead then peaks at half the lag, where a rhythm with one atrial wave per beat
// shows nothing (its P and T waves differ). Such a peak in all three leads names the flutter
// cycle; otherwise the lag stands.
int FlutterHalfOfVentricularCycle(const float* const curves[3], int lag, int ventricularCycle, int maxLag)
{
    if (std::abs(lag - ventricularCycle) > 1) return lag;
    int best = 0;
    float bestSum = 0.0f;
    // Each lead's peak within a step of half the lag (the lags are whole steps of 10 ms); the
    // cycle is the lag where the three curves sum highest.
    const int from = std::max(lag / 2 - 1, 15), to = (lag + 1) / 2 + 1;
    for (int k = 0; k < 3; ++k) {
        bool peak = false;
        for (int half = from; half <= to && !peak; ++half) {
            peak = curves[k][half] > 0.15f && LocalPeak(curves[k], half, maxLag);
        }
        if (!peak) return lag;
    }
    for (int half = from; half <= to; ++half) {
        const float sum = curves[0][half] + curves[1][half] + curves[2][half];
        if (best == 0 || sum > bestSum) {
            best = half;
            bestSum = sum;
        }
    }
    return best > 0 ? best : lag;
}

namespace {

// Flutter with a fixed conduction ratio of three or more: every n-th wave conducts, so the waves
// keep one phase to the QRS and the ventricular cycle is n atrial cycles. Outside the blanked QRS
// complexes a lead then repeats at the atrial cycle L and again at (n - 1) L, where the first wave
// after one QRS complex meets the last one before the next; a sinus rhythm has only its P and T
// waves there and no such n-fold repeat. The wave the P match takes is then one that does not
// conduct: the next wave of the cycle still lies before the QRS, and the PR found is long (a
// first-degree block in a sinus reading). The rule asks that this next wave begin at least 80 ms,
// the least time AV conduction takes, before the QRS onset: a sinus P wave has no further atrial
// wave between it and its QRS complex. A second lead must peak at the same cycle (within a step),
// as one macro re-entry shows the same cycle everywhere. Returns L in tenth-rate steps, 0 when the
// pattern is absent.
int FixedRatioFlutterLag(const float* const curves[3], int rrLag, int prMs, int maxLag)
{
    const RestState& s = State();
    const int rate = s.settings.rate;
    if (rate <= 0 || rrLag <= 0 || prMs <= 0 || prMs > 450 || s.wave.rrVariability >= 0.2f) return 0;
    constexpr float kPeak = 0.1f;
    // Atrial cycles of 150-340 ms; the ventricular cycle fits n of them within 25 ms or 3 %.
    const int lowest = std::max(150 * rate / 10000, 2), highest = std::min(340 * rate / 10000, maxLag - 1);
    const int fitSteps = std::max(25 * rate / 10000, 3 * rrLag / 100);
    const int longestCycle = (prMs - 80) * rate / 10000;
    // A lead's local peak of at least kPeak within a step of the lag.
    const auto peaksNear = [&](const float* c, int lag) {
        for (int j = lag - 1; j <= lag + 1; ++j) {
            if (j >= 1 && j <= maxLag && c[j] >= kPeak && LocalPeak(c, j, maxLag)) return true;
        }
        return false;
    };
    for (int k = 0; k < 3; ++k) {
        const float* c = curves[k];
        for (int lag = lowest; lag <= highest && lag <= longestCycle; ++lag) {
            if (c[lag] < kPeak || !LocalPeak(c, lag, maxLag)) continue;
            const int n = (rrLag + lag / 2) / lag;
            if (n < 3 || std::abs(rrLag - n * lag) > fitSteps || !peaksNear(c, (n - 1) * rrLag / n)) continue;
            for (int other = 0; other < 3; ++other) {
                if (other != k && peaksNear(curves[other], lag)) return lag;
            }
        }
    }
    return 0;
}

void SearchFlutter()
{
    RestState& s = State();
    const int rate = s.settings.rate;
    gFixedRatioFlutter = false;
    if (rate <= 0 || s.meanRr <= rate / 3) return;
    s.wave.flutter = 0;
    const int minLag = (11 * rate / 1000) / 10;
    const int maxLag = std::min((75 * rate / 10) / 100, kMaxFlutterLag - 1);
    const int leads[3] = {1, 5, 6};
    for (int k = 0; k < 3; ++k) {
        int from = 0, to = 0;
        QuantizedDifference(leads[k], &from, &to);
        Autocorrelation(from, to, minLag, maxLag, gCurves[k]);
        if (!s.wave.flutter) {
            const int lag = FlutterLagOfCurve(gCurves[k], maxLag);
            if (lag > 0) {
                s.wave.flutter = 1;
                s.wave.flutterMs = lag * 10000 / rate;
            }
        }
    }
    if (!s.wave.flutter) {
        const float* const curves[3] = {gCurves[0], gCurves[1], gCurves[2]};
        const int lag = FixedRatioFlutterLag(curves, s.meanRr / 10, s.global.PrInterval, maxLag);
        if (lag > 0) {
            s.wave.flutter = 1;
            s.wave.flutterMs = lag * 10000 / rate;
            gFixedRatioFlutter = true;
        }
        return;
    }
    static float mean[kMaxFlutterLag + 2];
    for (int lag = 0; lag <= maxLag + 1; ++lag) mean[lag] = (gCurves[0][lag] + gCurves[1][lag] + gCurves[2][lag]) / 3.0f;
    // The three leads see the same atrial cycle, measured to one tenth-rate step: the averaged
    // curve confirms it at its peak within one step of the lag found in the first lead.
    const int found = s.wave.flutterMs * rate / 10000;
    int confirmed = 0;
    for (int lag : {found, found - 1, found + 1}) {
        if (confirmed == 0 && FlutterConfirmedOnMean(mean, lag, maxLag, s.meanRr / 10)) confirmed = lag;
    }
    // Flutter waves are often plain in V1 alone, the lead over the right atrium, while the
    // inferior leads show them too small to stand out: V1's own confirmed peak then holds, provided
    // the ventricles follow the waves in an orderly way (conduction ratios differing by one step,
    // RR range below half the mean RR); an irregularly irregular response is fibrillation.
    if (confirmed == 0 && s.wave.rrVariability < 0.5f) confirmed = FlutterLagOfCurve(gCurves[2], maxLag);
    if (confirmed == 0) {
        s.wave.flutter = 0;
    } else {
        // A peak at the lag L is also found when the flutter cycle is L / 2 and one lead shows
        // only every other wave: a lead with its own confirmed peak at half the lag names the cycle.
        int cycle = confirmed;
        for (int k = 0; k < 3 && cycle == confirmed; ++k) {
            for (int lag = confirmed / 2 - 1; lag <= confirmed / 2 + 1; ++lag) {
                if (lag >= 15 && gCurves[k][lag] > 0.32f && LocalPeak(gCurves[k], lag, maxLag) &&
                    SecondPeakConfirms(gCurves[k], lag, maxLag)) {
                    cycle = lag;
                    break;
                }
            }
        }
        const float* const curves[3] = {gCurves[0], gCurves[1], gCurves[2]};
        if (cycle == confirmed) cycle = FlutterHalfOfVentricularCycle(curves, confirmed, s.meanRr / 10, maxLag);
        s.wave.flutterMs = cycle * 10000 / rate;
    }
}

// --- Discrete atrial waves in V1 ----------------------------------------------------------------

// V1 lies over the right atrium, where flutter waves show as discrete waves of one cycle with an
// isoelectric baseline between them, also when the ventricles respond irregularly (variable block)
// and the inferior leads show no clear sawtooth. Fibrillation waves there are continuous and of
// varying cycle. The lead is taken at about 250 Hz with the dominant beats' average QRS-T (100 ms
// before to 500 ms after each QRS, cut 100 ms before the next) subtracted, the QRS (60 ms each side)
// and every beat of another type masked. The residual keeps every step-th sample, step = rate / 250:
// 250 Hz at 1000 Hz, 300 Hz at 1200 Hz, up to 333 Hz just under 1000 Hz; every duration below is
// counted at the residual's own rate.
constexpr int kV1Lead = 6;
constexpr int kV1Rate = 250;
constexpr int kV1MaxRate = 334;  // above the fastest residual rate, for the buffers' sizes
constexpr int kV1Max = kWindowSeconds * kV1MaxRate + 2;
constexpr int kV1MaxTemplate = 600 * kV1MaxRate / 1000;
constexpr int kV1MaxLagLimit = 350 * kV1MaxRate / 1000;

// Durations of the residual in its own samples.
struct ResidualTiming {
    int inputRate = 1000;
    int step = 4;    // input samples per residual sample
    int rate = 250;  // the residual's rate (Hz, truncated)
    int before = 0, templ = 0, blank = 0;
    int minLag = 0;  // 150 ms, 400/min: beyond it the cycle is fibrillation's
    int maxLag = 0;  // 350 ms, 170/min: the slowest flutter
    int slopeSpan = 0, shortHalf = 0, longHalf = 0, spectrumLags = 0;

    int Samples(int ms) const { return ms * rate / 1000; }
    int Ms(int samples) const { return samples * 1000 * step / inputRate; }
};

ResidualTiming TimingAt(int inputRate)
{
    ResidualTiming t;
    t.inputRate = std::max(inputRate, 1);
    t.step = std::max(t.inputRate / kV1Rate, 1);
    t.rate = std::min(t.inputRate / t.step, kV1MaxRate - 1);
    t.before = t.Samples(100);
    t.templ = t.Samples(600);
    t.blank = t.Samples(60);
    t.minLag = t.Samples(150);
    t.maxLag = t.Samples(350);
    t.slopeSpan = std::max(t.Samples(8), 1);
    t.shortHalf = t.Samples(10) / 2 + 1;
    t.longHalf = t.Samples(120) / 2;
    t.spectrumLags = t.Samples(2000);
    return t;
}

// An isoelectric baseline between discrete waves: at least this share of the atrial signal has a
// slope under a tenth of its steep limbs' (the 95th percentile). Continuous fibrillation waves,
// even of a regular dominant cycle, keep it at or below a quarter; discrete flutter waves raise it
// above 0.3.
constexpr float kV1FlatShare = 0.28f;
// One constant cycle: the autocorrelation of the atrial band at the cycle.
constexpr float kV1CyclePeak = 0.3f;
float gV1[kV1Max];
float gV1Band[kV1Max];
float gV1Slope[kV1Max];
double gV1Sums[kV1Max + 1];
uint8_t gV1Mask[kV1Max];
float gV1Mean[kV1MaxTemplate];
ResidualTiming gV1Timing;

// The residual atrial signal of a lead and its mask; returns its length (0 without dominant beats).
int AtrialResidual(int lead)
{
    const RestState& s = State();
    gV1Timing = TimingAt(s.settings.rate);
    const ResidualTiming& tm = gV1Timing;
    const int step = tm.step, before = tm.before, templ = tm.templ;
    const int m = std::min(s.settings.windowSamples / step, kV1Max);
    const int beats = std::clamp(s.qrsCount, 0, std::min(kBeatSlots - 1, kQrsSlots - 1));
    for (int i = 0; i < m; ++i) {
        long sum = 0;
        for (int j = 0; j < step; ++j) sum += s.signal[lead][i * step + j];
        gV1[i] = static_cast<float>(sum) / step;
        gV1Mask[i] = 0;
    }
    // The first QRS of the window has no beat record: it counts as dominant when the next does.
    auto dominant = [&](int k) { return s.beatSeq[0][std::max(k - 1, 0)].type == 1; };
    std::fill(gV1Mean, gV1Mean + templ, 0.0f);
    int used = 0;
    for (int k = 0; k < beats; ++k) {
        const int q = s.qrsList[k + 1] / step;
        if (!dominant(k) || q - before < 0 || q - before + templ > m) continue;
        for (int t = 0; t < templ; ++t) gV1Mean[t] += gV1[q - before + t];
        ++used;
    }
    if (used == 0) return 0;
    for (int t = 0; t < templ; ++t) gV1Mean[t] /= used;
    const int blank = tm.blank;
    for (int k = 0; k < beats; ++k) {
        const int q = s.qrsList[k + 1] / step;
        const int next = k + 1 < beats ? s.qrsList[k + 2] / step - before : m;
        const int from = std::max(q - before, 0), to = std::min({q - before + templ, next, m});
        for (int i = from; i < to; ++i) {
            if (dominant(k)) {
                gV1[i] -= gV1Mean[i - (q - before)];
            } else {
                gV1Mask[i] = 1;
            }
        }
        for (int i = std::max(q - blank, 0); i < std::min(q + blank, m); ++i) gV1Mask[i] = 1;
    }
    for (int i = 0; i < m; ++i) {
        if (gV1Mask[i]) gV1[i] = 0.0f;
    }
    return m;
}

// Share of the unmasked 16 ms slopes under a tenth of the 95th percentile of their size.
float V1FlatShare(int m)
{
    const int span = gV1Timing.slopeSpan;
    int n = 0;
    for (int i = span; i + span < m; ++i) {
        bool masked = false;
        for (int j = i - span; j <= i + span; ++j) masked = masked || gV1Mask[j];
        if (!masked) gV1Slope[n++] = std::fabs(gV1[i + span] - gV1[i - span]);
    }
    if (n < 50) return 0.0f;
    std::nth_element(gV1Slope, gV1Slope + n * 95 / 100, gV1Slope + n);
    const float limit = gV1Slope[n * 95 / 100] / 10;
    if (limit <= 0.0f) return 0.0f;
    int under = 0;
    for (int i = 0; i < n; ++i) under += gV1Slope[i] < limit ? 1 : 0;
    return static_cast<float>(under) / n;
}

// The band of the atrial waves: a 12 ms moving average of the residual less a 124 ms one.
void AtrialBand(int m)
{
    const int shortHalf = gV1Timing.shortHalf, longHalf = gV1Timing.longHalf;
    gV1Sums[0] = 0;
    for (int i = 0; i < m; ++i) gV1Sums[i + 1] = gV1Sums[i] + gV1[i];
    const auto mean = [m](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, m - 1);
        return (gV1Sums[to + 1] - gV1Sums[from]) / (to - from + 1);
    };
    for (int i = 0; i < m; ++i) {
        gV1Band[i] = static_cast<float>(mean(i - shortHalf + 1, i + shortHalf - 1) - mean(i - longHalf, i + longHalf));
    }
}

// The highest local maximum of the atrial band's autocorrelation over the flutter cycles; returns
// the cycle in ms (0: none).
int V1Cycle(int m, float* peakOut)
{
    AtrialBand(m);
    const int minLag = gV1Timing.minLag, maxLag = gV1Timing.maxLag;
    float curve[kV1MaxLagLimit + 2];
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i + lag < m; ++i) {
            if (gV1Mask[i] || gV1Mask[i + lag]) continue;
            const double x = gV1Band[i], y = gV1Band[i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        curve[lag] = (xx > 0 && yy > 0) ? static_cast<float>(xy / std::sqrt(xx * yy)) : 0.0f;
    }
    int best = 0;
    *peakOut = 0.0f;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (curve[lag] >= curve[lag - 1] && curve[lag] >= curve[lag + 1] && curve[lag] > *peakOut) {
            *peakOut = curve[lag];
            best = lag;
        }
    }
    return gV1Timing.Ms(best);
}

// The cycle (ms) of discrete, regular atrial waves in V1, or 0 (also when V1 is broken: the spikes
// of a loose electrode on a quiet baseline are no atrial waves).
int DiscreteV1FlutterCycle()
{
    if (LeadBroken(kV1Lead)) return 0;
    const int m = AtrialResidual(kV1Lead);
    if (m == 0 || V1FlatShare(m) < kV1FlatShare) return 0;
    float peak = 0.0f;
    const int cycle = V1Cycle(m, &peak);
    return peak >= kV1CyclePeak ? cycle : 0;
}

// --- One slow dominant frequency in the inferior leads and V1 -----------------------------------

// Flutter is one macro re-entry circling the right atrium at 240 to 340/min: every lead sees the
// same cycle, and in the inferior leads its waves join into a continuous sawtooth with no
// isoelectric baseline, which the V1 rule above does not take. Fibrillation's wavelets run at 350
// to 600/min and differ region to region. The atrial band of II, III, aVF and V1 is taken as
// spectrum (the cosine transform of its autocorrelation over 2 s, pairs with a masked sample left
// out, under a Hann lag window) and the highest power of 3 to 10 Hz names each lead's dominant
// frequency: when it lies at 5.5 Hz (330/min) or below in all four, within 0.5 Hz of one another,
// the activity is one circuit at a flutter's rate. The band passes little under 4 Hz (the 124 ms
// average takes most of it away), so a lead names a slow frequency only where the slow wave
// clearly outweighs its harmonics, as it does in flutter's rounded sawtooth.
constexpr int kSpectrumLeads[] = {1, 2, 5, 6};
constexpr int kMaxSpectrumLags = 2000 * kV1MaxRate / 1000;
constexpr int kLowestBin = 30, kHighestBin = 100;  // 0.1 Hz steps
constexpr int kFastestFlutterBin = 55;
constexpr int kCommonSpreadBins = 5;
// The autocorrelation is taken through the Fourier transform, the residual and the lags fitting
// in one transform without wrapping round.
constexpr int kFftSize = 4096;
static_assert(kFftSize >= kV1Max + kMaxSpectrumLags, "the transform holds the residual and its lags");
std::complex<double> gFftSignal[kFftSize];
std::complex<double> gFftWeight[kFftSize];
std::complex<double> gFftProduct[kFftSize];
float gAtrialAcf[kMaxSpectrumLags];

// Product of two complex values written out: the library's operator checks for infinities and
// NaNs on every call, which the values here never hold.
inline std::complex<double> Times(std::complex<double> a, std::complex<double> b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// In-place radix-2 Fourier transform of kFftSize values (inverse: the conjugate kernel, unscaled).
void Fft(std::complex<double>* a, bool inverse)
{
    static std::complex<double> twiddle[kFftSize / 2];
    static bool ready = false;
    if (!ready) {
        for (int k = 0; k < kFftSize / 2; ++k) twiddle[k] = std::polar(1.0, -2 * M_PI * k / kFftSize);
        ready = true;
    }
    for (int i = 1, j = 0; i < kFftSize; ++i) {
        int bit = kFftSize >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (int length = 2; length <= kFftSize; length <<= 1) {
        const int stride = kFftSize / length;
        for (int i = 0; i < kFftSize; i += length) {
            for (int k = 0; k < length / 2; ++k) {
                const std::complex<double> w = inverse ? std::conj(twiddle[k * stride]) : twiddle[k * stride];
                const std::complex<double> u = a[i + k], v = Times(a[i + k + length / 2], w);
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// Autocorrelation of the atrial band with the pairs that hold a masked sample left out, each lag
// normalised by the energy of its own pairs: with x the band (0 where masked) and w the unmasked
// indicator, sum x[i] x[i + lag] / sqrt(sum x[i]^2 w[i + lag] * sum w[i] x[i + lag]^2). The band
// and its square go through one transform as the real and imaginary parts, and the two real
// correlations come back from one inverse transform the same way.
void MaskedAutocorrelation(int m)
{
    for (int i = 0; i < kFftSize; ++i) {
        const bool used = i < m && !gV1Mask[i];
        const double x = used ? gV1Band[i] : 0.0;
        gFftSignal[i] = {x, x * x};
        gFftWeight[i] = {used ? 1.0 : 0.0, 0.0};
    }
    Fft(gFftSignal, false);
    Fft(gFftWeight, false);
    for (int k = 0; k < kFftSize; ++k) {
        const std::complex<double> z = gFftSignal[k], mirror = std::conj(gFftSignal[(kFftSize - k) % kFftSize]);
        const std::complex<double> band = 0.5 * (z + mirror);
        const std::complex<double> square(0.5 * (z.imag() - mirror.imag()), -0.5 * (z.real() - mirror.real()));
        const std::complex<double> energy = Times(std::conj(square), gFftWeight[k]);
        gFftProduct[k] = {std::norm(band) - energy.imag(), energy.real()};
    }
    Fft(gFftProduct, true);
    // The sums are of non-negative terms; rounding leaves a trace where they are empty.
    const double floor = 1e-9 * std::max(gFftProduct[0].real(), 0.0);
    for (int lag = 0; lag < gV1Timing.spectrumLags; ++lag) {
        const double xy = gFftProduct[lag].real();
        const double xx = gFftProduct[lag].imag(), yy = gFftProduct[(kFftSize - lag) % kFftSize].imag();
        gAtrialAcf[lag] = (xx > floor && yy > floor) ? static_cast<float>(xy / std::sqrt(xx * yy)) : 0.0f;
    }
}

// Dominant frequency (0.1 Hz) of the atrial band in 3-10 Hz: the bin of highest power, a local
// maximum inside the range; 0 when there is none or the band carries no power. The band is read at
// its own rate (the residual keeps every step-th sample, 250 to 333 Hz).
int DominantAtrialFrequency(int m)
{
    const double rate = static_cast<double>(gV1Timing.inputRate) / gV1Timing.step;
    MaskedAutocorrelation(m);
    if (gAtrialAcf[0] <= 0.0f) return 0;
    // The Hann lag window, doubled for the negative lags.
    const int lags = gV1Timing.spectrumLags;
    for (int lag = 1; lag < lags; ++lag) {
        gAtrialAcf[lag] *= static_cast<float>(1.0 + std::cos(M_PI * lag / lags));
    }
    // cos(k w) of every bin by the recurrence cos(k w) = 2 cos(w) cos((k - 1) w) - cos((k - 2) w),
    // the bins side by side.
    constexpr int bins = kHighestBin - kLowestBin + 3;
    double power[bins], twice[bins], before[bins], now[bins];
    for (int b = 0; b < bins; ++b) {
        const double c1 = std::cos(2 * M_PI * (kLowestBin - 1 + b) / 10.0 / rate);
        twice[b] = 2 * c1;
        before[b] = 1.0;
        now[b] = c1;
        power[b] = gAtrialAcf[0];
    }
    for (int lag = 1; lag < lags; ++lag) {
        const double r = gAtrialAcf[lag];
        for (int b = 0; b < bins; ++b) {
            power[b] += r * now[b];
            const double next = twice[b] * now[b] - before[b];
            before[b] = now[b];
            now[b] = next;
        }
    }
    // power[b] is the bin kLowestBin - 1 + b.
    int best = 1;
    for (int b = 1; b < bins - 1; ++b) {
        if (power[b] > power[best]) best = b;
    }
    const bool peak = power[best] > 0 && power[best] >= power[best - 1] && power[best] >= power[best + 1];
    return peak && best > 1 && best < bins - 2 ? kLowestBin - 1 + best : 0;
}

// The cycle (ms) of one slow atrial activity common to II, III, aVF and V1, or 0 (also when one of
// the four is broken or has no residual). The search ends at the first lead that rules it out.
int CommonSlowAtrialCycle()
{
    int lowest = kHighestBin, highest = 0, sum = 0;
    for (int lead : kSpectrumLeads) {
        if (LeadBroken(lead)) return 0;
    }
    for (int lead : kSpectrumLeads) {
        const int m = AtrialResidual(lead);
        if (m == 0) return 0;
        AtrialBand(m);
        const int bin = DominantAtrialFrequency(m);
        if (bin == 0) return 0;
        lowest = std::min(lowest, bin);
        highest = std::max(highest, bin);
        sum += bin;
        if (highest > kFastestFlutterBin || highest - lowest > kCommonSpreadBins) return 0;
    }
    constexpr int leads = static_cast<int>(std::size(kSpectrumLeads));
    return 10000 * leads / sum;
}

}  // namespace

void FinishAtrialAnalysis()
{
    RestState& s = State();
    SearchFlutter();
    AnalyseAtrialActivity(1);
    // An irregular rhythm about to be called fibrillation whose V1 shows discrete atrial waves of
    // one constant cycle, or whose atrial activity runs at one slow dominant frequency in the
    // inferior leads and V1, is flutter with variable conduction.
    const bool fibrillationCall =
        s.wave.fibrillation || (20 * s.wave.pn <= 3 * s.wave.dominantCount && !OrganisedRhythm());
    if (!s.wave.flutter && fibrillationCall && s.settings.rate > 0) {
        int cycle = DiscreteV1FlutterCycle();
        if (cycle == 0) cycle = CommonSlowAtrialCycle();
        if (cycle > 0) {
            s.wave.flutter = 1;
            s.wave.flutterMs = cycle;
            s.wave.fibrillation = 0;
            s.wave.sinusP = 0;
            s.wave.pn = 0;
        }
    }
    if (s.wave.flutter) {
        s.morphologyCodes[401] = 401;
        for (int lead = 0; lead < kMaxLeads; ++lead) s.leadSt[lead].pPresent = 0;
    }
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
