// QRS detection on the decimated three-channel detection signal: a slope detection function,
// an adaptive threshold learnt from the first seconds, refractory period, threshold decay and a
// search-back for a missed beat. Onsets and ends come from searches on the smoothed function.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int kSeconds = kWindowSeconds;
constexpr int kQrsDetectionSlots = kQrsSlots;

// Detector working data (process-wide like the rest of the analysis; filled anew per call).
struct Detector {
    int n = 0, R = 0, q = 0, last = 0;
    int16_t D[kMaxWindowSamples / 4];
    int16_t S[kMaxWindowSamples / 4];
    const int16_t (*x)[3] = nullptr;

    int L(int ms) const { return (q * ms) >> 10; }
    int s(int i) const { return i >= 0 && i < n ? S[i] : 0; }
};
Detector g_det;

int QrsDetectionAbs(int v)
{
    return v < 0 ? -v : v;
}

int16_t TruncGrow(int t)
{
    return static_cast<int16_t>(static_cast<int>(t * 1.1 + 1.0));
}

// Backwards from the peak p with threshold a / d.
int OnsetSearch(const Detector& g, int p, int d, int a)
{
    int t = a / d;
    const int R = g.R;
    if (p < R / 7) {
        return p;
    }
    const int lo = p > R / 7 + 10 ? p - R / 7 : 10;
    int remembered = -1;
    for (int j = p - 1; j >= lo + 1; --j) {
        bool candidate = g.s(j + 1) < t && g.s(j) <= t;
        for (int k = 1; k <= 9 && candidate; ++k) {
            candidate = g.s(j - k) < t;
        }
        if (candidate) {
            bool accepted = true;
            for (int k = j; k > j - R / 12 && k >= 1; --k) {
                if (g.s(k) > a / 3) {
                    accepted = false;
                    break;
                }
            }
            if (accepted) {
                return j;
            }
            remembered = j;
        }
        t = TruncGrow(t);
    }
    return remembered >= 0 ? remembered : p;
}

// Forwards from the peak p with threshold a / d, up to ten scans with a growing threshold.
int EndSearch(const Detector& g, int d, int p, int a)
{
    int t = a / d;
    const int hi = std::min(p + g.R / 4, kSeconds * g.R - 20);
    int remembered = -1;
    for (int scan = 0; scan < 10; ++scan) {
        bool lastMetFirstTwo = false;
        bool lastHadLowFollower = false;
        for (int j = p + 1; j <= hi - 1; ++j) {
            const bool firstTwo = g.s(j - 1) < t && g.s(j + 1) <= t;
            bool allBelow = firstTwo;
            bool anyBelow = false;
            for (int k = 1; k <= 9; ++k) {
                const bool below = g.s(j + k) < t;
                allBelow = allBelow && below;
                anyBelow = anyBelow || below;
            }
            if (j == hi - 1) {
                lastMetFirstTwo = firstTwo;
                lastHadLowFollower = anyBelow;
            }
            if (!allBelow) {
                continue;
            }
            if (j >= g.n) {
                return j;
            }
            bool accepted = true;
            for (int k = j; k < std::min(j + g.R / 12, g.n); ++k) {
                if (g.s(k) > a / 3) {
                    accepted = false;
                    break;
                }
            }
            if (accepted) {
                return j;
            }
            remembered = j;
        }
        if (lastMetFirstTwo && lastHadLowFollower) {
            break;
        }
        t = TruncGrow(t);
    }
    return remembered >= 0 ? remembered : p;
}

// Position of the largest S in [from, to), the first on ties.
int PeakOf(const Detector& g, int from, int to)
{
    int p = from;
    for (int j = from; j < to; ++j) {
        if (g.s(j) > g.s(p)) {
            p = j;
        }
    }
    return p;
}

// The slope level the record's T waves reach: the median, over up to five of the latest beats
// before the last interval that are followed by 550 ms or more without a beat, of the largest
// smoothed slope 200 to 450 ms after the beat (where its T wave lies). 0 when no beat qualifies.
int QrsDetectionRepolarisationSlope(const Detector& g, const int32_t* A, int c)
{
    int peaks[5];
    int count = 0;
    for (int k = c - 2; k >= 1 && count < 5; --k) {
        if (A[k + 1] - A[k] < g.L(550)) {
            continue;
        }
        const int p = PeakOf(g, A[k] + g.L(200), A[k] + g.L(450));
        peaks[count++] = g.s(p);
    }
    if (count == 0) {
        return 0;
    }
    std::sort(peaks, peaks + count);
    return peaks[count / 2];
}

void OnsetAndEnd(const Detector& g, int p, int i, uint16_t* onset, uint16_t* end)
{
    const int a = g.s(p);
    int o = OnsetSearch(g, p, 4, a);
    int e = EndSearch(g, 4, p, a);
    if (o == 0) {
        o = OnsetSearch(g, p, 3, a);
        e = EndSearch(g, 3, p, a);
        if (o < 1) {
            o = i;
        }
    }
    *onset = static_cast<uint16_t>(std::max(o, 0));
    *end = static_cast<uint16_t>(std::max(e, 0));
}

}  // namespace

int QrsRrAverage(const int32_t* A, int c)
{
    if (c < 2) {
        return 0;
    }
    auto rr = [&](int k) { return A[k + 1] - A[k] + 1; };
    int sum = 0;
    if (c >= 7) {
        for (int k = c - 5; k <= c - 1; ++k) {
            sum += rr(k);
        }
    } else {
        sum = (7 - c) * rr(1);
        for (int k = 2; k <= c - 1; ++k) {
            sum += rr(k);
        }
    }
    return (sum + 2) / 5;
}

namespace {

// 1. Detection function and its smoothed form over the window of `w` frames. The start never lies
// before the second frame: the differences reach two frames back (an odd frame count would start
// at 1).
void BuildDetectionFunction(Detector& g, int w)
{
    const int n = g.n, last = g.last;
    const int16_t (*x)[3] = g.x;
    std::memset(g.D, 0, sizeof g.D);
    std::memset(g.S, 0, sizeof g.S);
    for (int i = std::max(n - last, 2); i <= last - 1 && i + 2 < n; ++i) {
        int sum = 0;
        for (int c = 0; c < 3; ++c) {
            sum += QrsDetectionAbs(x[i + 2][c] - x[i - 2][c]);
        }
        g.D[i] = static_cast<int16_t>(sum >> 2);
    }
    for (int i = w / 2; i <= last - w / 2 - 1; ++i) {
        int sum = 0;
        for (int k = i - w / 2; k <= i + w / 2 - 1; ++k) {
            sum += g.D[k];
        }
        g.S[i] = static_cast<int16_t>(sum >> 3);
    }
}

// 2. Learning: the detection threshold from the largest slope of the first five seconds, lowered
// until at least three slopes cross it; none when the signal is too flat to detect beats on.
std::optional<float> LearnDetectionThreshold(const Detector& g)
{
    const int n = g.n, R = g.R;
    int p0 = 0;
    for (int i = 0; i < 5 * R && i < n; ++i) {
        if (g.S[i] > g.S[p0]) {
            p0 = i;
        }
    }
    float T = 0.6f * g.S[p0];
    if (T < A(15)) {
        return std::nullopt;
    }
    int crossings = 0;
    for (int pass = 0; pass < 5; ++pass) {
        for (int i = 4 * R - 10; i < n; ++i) {
            if (QrsDetectionAbs(i - p0) > R / 2 && g.s(i - 1) > T && g.s(i) > T && g.s(i + 1) > T) {
                ++crossings;
                i += R / 2 - 1;
            }
        }
        T = 0.9f * T;
        if (crossings >= 3) {
            break;
        }
    }
    if (T < A(15)) {
        return std::nullopt;
    }
    return std::min(T, static_cast<float>(A(10000)));
}

// The state of the beat tracking: the detections so far (At[1..c]), the threshold Th with its
// search-back decrement Db, the last five slope levels, and what the loop remembers between frames.
struct BeatTracking {
    int16_t history[5];
    int32_t At[100] = {};
    int c = 1;
    float Th = 0;
    float Db = 0;
    bool previousWasDetection = false;
    bool restarted = false;
    int rrAverage = 0;
    int rrAverageFor = -1;
    int searchedBackFor = -1;
};

// 3. Start: the history filled with the learnt threshold and the first detection at the first
// frame of the first five seconds above 60 % of it. Returns the frame the tracking starts at.
int StartBeatTracking(const Detector& g, float T, int w, uint16_t* O, BeatTracking* k)
{
    for (auto& v : k->history) {
        v = static_cast<int16_t>(T);
    }
    for (int i = 0; i < 5 * g.R && i < g.n; ++i) {
        if (g.S[i] > 0.6f * T) {
            k->At[1] = i;
            break;
        }
    }
    O[0] = 0;
    k->c = 1;
    k->Th = T;
    k->Db = 0;
    return 5 * w + k->At[1];
}

// Search-back at frame i for a beat missed between the last two detections (k->c >= 2): a
// detection inserted before the last one, with its onset and end in O and E.
void SearchBackForMissedBeat(const Detector& g, int h, int i, uint16_t* O, uint16_t* E, BeatTracking* k)
{
    const int R = g.R;
    const int16_t (*x)[3] = g.x;
    int32_t* At = k->At;
    const int c = k->c;
    if (k->rrAverageFor != c) {
        k->rrAverage = QrsRrAverage(At, c);
        k->rrAverageFor = c;
    }
    const int rrAverage = k->rrAverage;
    const int since = i - At[c];
    if (2 * rrAverage / 3 < since && since <= rrAverage) {
        k->Db = k->Db - 2.0f * (k->Th / R) / 7.0f;
    }
    if (k->searchedBackFor == c || c + 1 >= kQrsDetectionSlots) {
        return;
    }
    k->searchedBackFor = c;
    bool doubled = false;
    if (c >= 3) {
        const int rrPrevious = At[c - 1] - At[c - 2] + 1;  // RR[c-2]
        const int rrLast = At[c] - At[c - 1] + 1;          // RR[c-1]
        doubled = rrAverage - rrPrevious < 0.34 * rrAverage && QrsDetectionAbs(rrLast - 2 * rrAverage) < rrAverage / 2;
    }
    int historySum = 0;
    for (int v : k->history) {
        historySum += v;
    }
    // An interval that is not a doubled one is searched too, for an early beat the tracking
    // threshold missed (a premature beat of smaller slope than the dominant beats, such as an
    // aberrant atrial beat at a short coupling, whose pause is too short to read as a doubled
    // interval). Past the ventricular refractory period of its neighbour such a complex may land on
    // the T wave, so it must also rise to twice the slope the record's own T waves reach; without T
    // waves measured on beats with room after them, only a doubled interval is searched. The search
    // starts 300 ms after the earlier beat: sooner than that the AV node, still refractory,
    // conducts no atrial impulse, and the T wave's apex lies before it.
    int level = historySum / 7;
    if (!doubled) {
        const int repolarisation = QrsDetectionRepolarisationSlope(g, At, c);
        level = repolarisation > 0 ? std::max(level, 2 * repolarisation) : -1;
    }
    if (level < 0) {
        return;
    }
    for (int j = At[c - 1] + g.L(doubled ? 200 : 300); j <= At[c] - g.L(200); ++j) {
        if (j - h < 0 || j + h >= g.n) {
            continue;
        }
        bool slope = false;
        for (int ch = 0; ch < 3 && !slope; ++ch) {
            const int a = x[j][ch] - x[j + h][ch];
            const int b = x[j][ch] - x[j - h][ch];
            slope = a * b > 40;
        }
        if (!slope || !(g.s(j) > level)) {
            continue;
        }
        const int p = PeakOf(g, j, std::min(j + g.L(200), At[c] - g.L(200)));
        At[c + 1] = At[c];
        O[c + 1] = O[c];
        E[c + 1] = E[c];
        At[c] = j;
        OnsetAndEnd(g, p, j, &O[c], &E[c]);
        ++k->c;
        return;
    }
}

// One restart from the beginning with the threshold learnt so far. The onset and end lists are
// cleared too, so nothing of the first pass remains past the detections of the second.
void RestartWithLearntThreshold(uint16_t* O, uint16_t* E, BeatTracking* k)
{
    k->restarted = true;
    int sum = 0;
    const int count = std::min(k->c, 5);
    for (int j = 0; j < count; ++j) {
        sum += k->history[j];
    }
    k->Th = count > 0 ? static_cast<float>(sum) / count : k->Th;
    k->Db = 0;
    k->c = 0;
    std::memset(k->At, 0, sizeof k->At);
    std::memset(O, 0, sizeof(uint16_t) * kQrsDetectionSlots);
    std::memset(E, 0, sizeof(uint16_t) * kQrsDetectionSlots);
    k->rrAverageFor = -1;
    k->searchedBackFor = -1;
}

// A detection at frame i: its peak, onset and end, and the threshold moved to the mean of the last
// five slope levels (a level far above the others counts as 110 % of the latest). Returns the
// frame the tracking goes on from.
int RecordQrsDetection(const Detector& g, int i, uint16_t* O, uint16_t* E, BeatTracking* k)
{
    ++k->c;
    const int c = k->c;
    k->At[c] = i;
    const int p = PeakOf(g, i, std::min(i + g.L(200), g.last - 1));
    const int sMax = g.s(p);
    OnsetAndEnd(g, p, i, &O[c], &E[c]);
    int16_t* history = k->history;
    int v = (3 * sMax) / 5;
    if (v > (15 * history[4]) / 10) {
        v = (11 * history[4]) / 10;
    }
    std::memmove(history, history + 1, sizeof(int16_t) * 4);
    history[4] = static_cast<int16_t>(v);
    int sum = 0;
    for (int e : k->history) {
        sum += e;
    }
    k->Th = static_cast<float>(sum) / 5.0f;
    k->Db = 0;
    k->previousWasDetection = true;
    return std::min(i + g.L(200), g.last - 1);
}

}  // namespace

int DetectQrsOnSignal(const int16_t (*x)[3], int n, int R, uint16_t* O, uint16_t* E)
{
    Detector& g = g_det;
    std::memset(O, 0, sizeof(uint16_t) * kQrsDetectionSlots);
    std::memset(E, 0, sizeof(uint16_t) * kQrsDetectionSlots);
    if (n > kMaxWindowSamples / 4) {
        n = kMaxWindowSamples / 4;
    }
    g.n = n;
    g.R = R;
    g.x = x;
    g.q = (R * 1024) / 1000;
    const int w = g.L(10) * 4;
    const int h = g.L(8);
    g.last = n - g.L(5);
    if (g.last % 2 != 0) {
        g.last -= 1;
    }
    const int last = g.last;

    BuildDetectionFunction(g, w);
    if (kSeconds < 5 || n < 5 * R) {
        return 0;
    }
    const std::optional<float> learnt = LearnDetectionThreshold(g);
    if (!learnt) {
        return 0;
    }
    BeatTracking k;
    int i = StartBeatTracking(g, *learnt, w, O, &k);
    const int refractoryFrom = (g.q * 350 + 512) >> 10;

    while (i < last) {
        if (k.c > 5 * kSeconds) {
            return 0;
        }
        // Decay of the threshold between beats.
        if (k.At[k.c] + g.L(200) - 1 <= i && i <= k.At[k.c] + g.L(1200)) {
            k.Th = k.Th - 0.4f * k.Th / R;
        }
        // Refractory step after a detection.
        if (i >= refractoryFrom && k.previousWasDetection) {
            k.previousWasDetection = false;
            i = k.At[k.c] + g.L(200);
            continue;
        }
        k.previousWasDetection = false;
        if (k.c >= 2) {
            SearchBackForMissedBeat(g, h, i, O, E, &k);
        }

        // Detection test.
        const float thr = k.Th + k.Db;
        const bool detected = g.s(i) >= thr && g.s(i + 1) >= thr && (k.c < 1 || i - O[k.c] > g.L(100));
        if (!detected) {
            ++i;
            if (!k.restarted && i >= 4 * R) {
                RestartWithLearntThreshold(O, E, &k);
                i = 0;
            }
            continue;
        }
        if (k.c + 1 >= kQrsDetectionSlots) {
            return 0;
        }
        i = RecordQrsDetection(g, i, O, E, &k);
    }
    return k.c >= 1 ? 1 : 0;
}

int DetectQrs()
{
    RestState& s = State();
    return DetectQrsOnSignal(s.detection, s.detectionFrames, s.dc.decimatedRate, s.qrsList, s.qrsWidths);
}

void CompactQrsList()
{
    RestState& s = State();
    int first = 1;
    while (first < kQrsDetectionSlots && s.qrsList[first] == 0) {
        ++first;
    }
    if (first >= kQrsDetectionSlots) {
        return;
    }
    if (first > 1) {
        const int count = kQrsDetectionSlots - first;
        std::memmove(s.qrsList + 1, s.qrsList + first, sizeof(uint16_t) * count);
        std::memmove(s.qrsWidths + 1, s.qrsWidths + first, sizeof(uint16_t) * count);
        for (int k = 1 + count; k < kQrsDetectionSlots; ++k) {
            s.qrsList[k] = 0;
            s.qrsWidths[k] = 0;
        }
    }
    for (int k = 1; k < kQrsDetectionSlots && s.qrsList[k] != 0; ++k) {
        s.qrsList[k] = static_cast<uint16_t>(s.qrsList[k] * 4);
        s.qrsWidths[k] = static_cast<uint16_t>(s.qrsWidths[k] * 4);
    }
}

namespace {

// Keeps the complexes 1..n for which keep(k) holds, asked in order, moved down in order; the slots
// left free are cleared. keep(k) may read the complexes from k on, which are not yet moved.
template <typename Keep>
void KeepComplexes(RestState& s, int n, Keep keep)
{
    int kept = 0;
    for (int k = 1; k <= n; ++k) {
        if (!keep(k)) continue;
        ++kept;
        s.qrsList[kept] = s.qrsList[k];
        s.qrsWidths[kept] = s.qrsWidths[k];
    }
    for (int k = kept + 1; k <= n; ++k) {
        s.qrsList[k] = 0;
        s.qrsWidths[k] = 0;
    }
}

}  // namespace

// A complex found on the detection signal must show in the leads that did not find it. The
// ventricles' depolarisation is one wavefront that every lead sees from its own direction, so a
// sinus, supraventricular or ventricular complex deflects nearly every lead, while the deflection
// of one electrode (its contact or cable moving: a step or swing of the baseline as fast as a
// QRS) shows only in the lead that uses that electrode, or in two when neighbouring electrodes
// move together, and the detector, which sums the slopes of three leads, takes it for a beat.
// Each complex's swing (largest minus smallest value of the low-pass signal from 20 ms before its
// onset to 20 ms after its end, the end taken 60 to 160 ms after the onset) is measured in each of
// the eight independent leads (I, II, V1-V6; the other limb leads are sums of I and II) and
// compared with that lead's median swing over all the complexes. A complex that reaches its
// lead's median swing in one lead while at most two leads show even a third of theirs is the
// deflection of one electrode and is dropped. Small complexes in every lead (a QRS cut by the
// window's start) and everything where fewer than six leads are intact are left alone.
void DropSingleElectrodeDeflections()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int N = s.settings.windowSamples;
    constexpr int kLeads[] = {0, 1, 6, 7, 8, 9, 10, 11};
    constexpr int kLeadCount = sizeof kLeads / sizeof kLeads[0];
    constexpr int kMinimumIntact = 6, kMostShowing = 2;
    int n = 0;
    while (n + 1 < kQrsDetectionSlots && s.qrsList[n + 1] != 0) {
        ++n;
    }
    if (n < 3) {
        return;
    }
    int leads[kLeadCount];
    int intact = 0;
    for (int lead : kLeads) {
        if (lead < s.settings.leadCount && !LeadBroken(lead)) {
            leads[intact++] = lead;
        }
    }
    if (intact < kMinimumIntact) {
        return;
    }
    static int32_t swing[kLeadCount][kQrsDetectionSlots];
    int32_t median[kLeadCount];
    for (int j = 0; j < intact; ++j) {
        const int16_t* x = s.lowPass[leads[j]];
        int32_t sorted[kQrsDetectionSlots];
        for (int k = 1; k <= n; ++k) {
            const int onset = s.qrsList[k];
            const int end = std::clamp(static_cast<int>(s.qrsWidths[k]), onset + 6 * dc.D10, onset + 16 * dc.D10);
            const int from = std::max(0, onset - 2 * dc.D10);
            const int to = std::min(N, end + 2 * dc.D10);
            int lo = 0, hi = 0;
            if (from < to) {
                const auto [a, b] = std::minmax_element(x + from, x + to);
                lo = *a;
                hi = *b;
            }
            swing[j][k] = hi - lo;
            sorted[k - 1] = hi - lo;
        }
        std::nth_element(sorted, sorted + n / 2, sorted + n);
        median[j] = sorted[n / 2];
    }
    KeepComplexes(s, n, [&](int k) {
        int showing = 0;
        bool full = false;
        for (int j = 0; j < intact; ++j) {
            if (median[j] <= 0) {
                ++showing;  // a flat lead cannot tell
                continue;
            }
            showing += 3 * swing[j][k] >= median[j] ? 1 : 0;
            full = full || swing[j][k] >= median[j];
        }
        return !(full && showing <= kMostShowing);
    });
}

// Detections in a recording with pacemaker pulses that are no ventricular complexes. A complex is
// led by a pulse when one lies from 80 ms before to 20 ms after its onset (the paced QRS starts at
// the spike). Two kinds are dropped:
// - The T wave of a paced complex. A paced ventricular complex is slow (conducted from muscle cell
//   to muscle cell), so its slope on the detection function is not much above that of its own T
//   wave, which in a paced beat is large and discordant; after one T wave taken for a beat the
//   tracking threshold follows the T waves and the detector takes every one. Such a detection is
//   led by no pulse, lies within 400 ms of a pulse-led complex, where that complex repolarises,
//   and its largest slope is under two thirds of that complex's: repolarisation is slower than
//   depolarisation, while a premature ventricular beat on the T wave is a depolarisation as steep
//   as the paced complex. A paced complex that starts slowly (the wavefront creeping from the
//   electrode through the muscle before it reaches the conduction system) has a lower largest
//   slope, and its T wave can exceed two thirds of it. Its T wave is still told by where it
//   stands: at a fixed paced rate every complex repolarises at one interval after its onset, so
//   the T waves taken for beats follow the pulse-led complexes at one delay (within 20 ms, the
//   beat-to-beat variation of the QT and the detector's onset jitter). Such a detection, one of
//   at least three at that delay that are most of the unled detections after pulse-led
//   complexes, is dropped when its largest slope is under that of the complex it follows.
// - A detection that no pulse leads and that a pulse-led complex follows within 300 ms (the
//   longest paced AV delay): a pacemaker that senses a ventricular complex restarts its interval
//   and sends no ventricular pulse for hundreds of milliseconds, so this was no ventricular
//   complex but the atrial part of the paced beat (an atrial spike or P wave).
void DropPacedNonVentricularDetections()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const Detector& g = g_det;
    if (s.pulseCount <= 0 || g.q <= 0) {
        return;
    }
    int n = 0;
    bool led[kQrsDetectionSlots] = {};
    for (int k = 1; k < kQrsDetectionSlots && s.qrsList[k] != 0; ++k) {
        n = k;
        led[k] = PulseLeading(s.qrsList[k]) >= 0;
    }
    // The largest smoothed slope within 200 ms of a complex's onset (full-rate position).
    const auto peakSlope = [&](int onset) {
        const int from = onset / 4;
        return g.s(PeakOf(g, from, std::min(from + g.L(200), g.n)));
    };
    // The unled detections that follow a pulse-led complex within 400 ms with a smaller largest
    // slope, their delays after it, and whether that delay is the one they share.
    bool slower[kQrsDetectionSlots] = {};
    int delay[kQrsDetectionSlots] = {};
    int delays[kQrsDetectionSlots];
    int following = 0;
    for (int k = 2; k <= n; ++k) {
        const int d = s.qrsList[k] - s.qrsList[k - 1];
        if (led[k] || !led[k - 1] || d >= 8 * dc.D50) continue;
        delay[k] = d;
        delays[following++] = d;
        slower[k] = peakSlope(s.qrsList[k]) < peakSlope(s.qrsList[k - 1]);
    }
    bool recurring[kQrsDetectionSlots] = {};
    if (following >= 3) {
        std::nth_element(delays, delays + following / 2, delays + following);
        const int median = delays[following / 2];
        int agreeing = 0;
        for (int k = 2; k <= n; ++k) {
            recurring[k] = delay[k] > 0 && QrsDetectionAbs(delay[k] - median) <= dc.D20;
            agreeing += recurring[k] ? 1 : 0;
        }
        if (agreeing < 3 || 2 * agreeing <= following) std::fill(recurring, recurring + kQrsDetectionSlots, false);
    }
    int ledOnset = -1, ledSlope = 0;
    KeepComplexes(s, n, [&](int k) {
        const int onset = s.qrsList[k];
        if (led[k]) {
            ledOnset = onset;
            ledSlope = peakSlope(onset);
        } else if (k < n && led[k + 1] && s.qrsList[k + 1] - onset < dc.D300) {
            return false;
        } else if (ledOnset >= 0 && onset - ledOnset < 8 * dc.D50 && 3 * peakSlope(onset) < 2 * ledSlope) {
            return false;
        } else if (recurring[k] && slower[k]) {
            return false;
        } else {
            ledOnset = -1;
        }
        return true;
    });
}

}  // namespace ecginterp
