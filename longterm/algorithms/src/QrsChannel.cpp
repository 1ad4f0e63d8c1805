// The per-channel QRS detector: running median, triangular high-pass and low-pass,
// derivative and moving-window integration; peak picking with pre-blanking; a learning
// phase; adaptive QRS and noise levels; T-wave, baseline-shift and search-back rules;
// re-learning after eight silent seconds; and the delineation branch that measures the
// previous beat and tests the beat history for alternating patterns.
#include "QrsChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velmora::qrs {


namespace {

// The QRS sensitivity of the record copy the channel is being run with.
inline float Ratio(const Channel& c) { return c.param->qrsRatio; }

// Rounds k milliseconds to the nearest sample: at 250 Hz, 10 ms gives (2500 + 500) / 1000 = 3.
inline int QrsChannelMs(int fs, int k) { return (fs * k + 500) / 1000; }

// Wraps any position into 0..n-1.
inline int Wrap(int i, int n)
{
    // The remainder keeps the sign of i, so a negative position needs n added once: -5 in a ring
    // of 388 becomes 383.
    i %= n;
    return i < 0 ? i + n : i;
}

template <int Capacity>
void ClearTriangle(TriangleState<Capacity>& t)
{
    // Ring and running sums must be cleared together: the recursion has no decay, so a sum that no
    // longer matches its ring would leave a lasting error in the output.
    std::memset(&t, 0, sizeof t);
}

// One step of the triangular recursion over the last n inputs; returns the triangular sum
// and gives the input delayed by n/2.
template <int Capacity>
int64_t TriangleStep(TriangleState<Capacity>& t, int n, int32_t x, int32_t& delayedHalf)
{
    // The slot about to be overwritten holds the input from n steps ago, so it has to be read
    // before x is stored.
    const int32_t xN = t.ring[t.index];
    // Half a ring ahead of the oldest slot lies the input from n/2 steps ago; this needs an even
    // n, which the callers get by building every length as twice a whole number.
    int half = t.index + n / 2;
    if (half >= n)
        half -= n;
    delayedHalf = t.ring[half];
    // Second-order form of two cascaded sums of n/2 inputs, with a constant-input gain of (n/2)^2.
    // With n = 4 and a steady input of 1 the outputs run 1, 3, 4, 4. Integers keep it exact,
    // because rounding errors would accumulate in y1 and y2.
    const int64_t y = 2 * t.y1 - t.y2 + x - 2 * static_cast<int64_t>(delayedHalf) + xN;
    t.y2 = t.y1;
    t.y1 = y;
    t.ring[t.index] = x;
    t.index = t.index + 1 == n ? 0 : t.index + 1;
    return y;
}

// Makes room for a new value at index 0 and drops index 7. Index 0 keeps its old value until the
// caller overwrites it.
void ShiftDown8(int32_t* b)
{
    for (int i = 6; i >= 0; --i)
        b[i + 1] = b[i];
}

// The sum is 32 bits wide, so eight entries together must fit in it; the division truncates
// towards zero.
int32_t Mean8(const int32_t* b)
{
    int32_t s = 0;
    for (int i = 0; i < 8; ++i)
        s += b[i];
    return s / 8;
}

// Ages every row by one beat and drops the oldest. Row 0 keeps a copy of the previous beat until
// its fields are overwritten, so QrsThreshold still finds that beat's kFeatureMin there.
void HistoryDown(Channel& c)
{
    std::memmove(&c.history[1][0], &c.history[0][0], sizeof(int32_t) * kBeatWords * (kHistory - 1));
}

// Reverses HistoryDown when the row just opened turns out not to be a beat; the newest row is lost
// and the former newest returns to row 0.
void HistoryUp(Channel& c)
{
    std::memmove(&c.history[0][0], &c.history[1][0], sizeof(int32_t) * kBeatWords * (kHistory - 1));
}

// ---------------------------------------------------------------------------------------
// Delineation branch.

void ResetDelineationBranch(Channel& c)
{
    std::memset(c.decRing, 0, sizeof c.decRing);
    c.decPos = 0;
    c.decSum = 0;
    c.decCount = 0;
    ClearTriangle(c.baseline);
    ClearTriangle(c.highBand);
    ClearTriangle(c.swLowPass);
    c.swPrevIn = 0.0;
    c.swPrevOut = 0.0;
    std::memset(c.baselineRing, 0, sizeof c.baselineRing);
    std::memset(c.highBandRing, 0, sizeof c.highBandRing);
    std::memset(c.slowWaveRing, 0, sizeof c.slowWaveRing);
    c.delinPos = 0;
}

void InitDelineationConsts(Channel& c)
{
    const float f = static_cast<float>(c.fsDec);
    // Sample counts for DelineateQrs at the decimated rate. dA is where the window places the R,
    // 0.4 s in, and dE is the window length of one second; at 125 Hz they are 50 and 125.
    c.dA = static_cast<int>(0.4f * f);
    c.dB1 = static_cast<int>(0.1f * f);
    c.dG = static_cast<int>(0.2f * f);
    c.dC4 = static_cast<int>(0.04f * f);
    c.dC5 = static_cast<int>(0.05f * f);
    c.dC6 = static_cast<int>(0.06f * f);
    c.dE = c.fsDec;
    // 0.8 Hz first-order high-pass of the slow-wave band (bilinear form).
    const double K = std::tan(0.8 * M_PI / c.fsDec);
    c.swA = 1.0 / (1.0 + K);
    c.swB = (1.0 - K) / (1.0 + K);
    // Halving inside and doubling outside keeps the lengths even, as TriangleStep needs. At 125 Hz
    // they come to 82, 4 and 50.
    c.baselineN = 2 * (c.fsDec / 3);
    c.highBandN = 2 * (c.fsDec / 50);
    c.slowWaveN = 2 * static_cast<int>(0.2 * c.fsDec);
    // Each reciprocal cancels the triangular gain (N/2)^2, for example 82 * 82 / 4 = 1681 for the
    // baseline filter.
    c.baselineInv = 1.0f / static_cast<float>((c.baselineN * c.baselineN) >> 2);
    c.highBandInv = 1.0f / static_cast<float>((c.highBandN * c.highBandN) >> 2);
    c.slowWaveInv = 1.0f / static_cast<float>((c.slowWaveN * c.slowWaveN) >> 2);
}

// Averages k median-filtered inputs into one decimated sample and runs it through three filters.
// On the other k - 1 calls it returns before touching the delineation rings.
void FeedDecimatedBranch(Channel& c, int32_t m)
{
    int32_t v = m;
    if (c.k > 1) {
        c.decRing[c.decPos] = m;
        c.decPos = c.decPos + 1 == 10 ? 0 : c.decPos + 1;
        c.decSum += m;
        if (++c.decCount < c.k)
            return;
        // The block mean limits aliasing, and clearing sum and count keeps the blocks from
        // overlapping. At 500 Hz k is 4, so 125 samples per second go on.
        v = c.decSum / c.k;
        c.decSum = 0;
        c.decCount = 0;
    }
    int32_t delayed;
    // Baseline removal: the input delayed by N/2 minus its triangular average.
    {
        const int64_t tri = TriangleStep(c.baseline, c.baselineN, v, delayed);
        // A steady level cancels out here. The stored value belongs to the input N/2 decimated
        // samples back, which MeasurePrevBeat makes up for by adding fsDec / 3.
        c.baselineRing[c.delinPos] = delayed - static_cast<int32_t>(static_cast<float>(tri) * c.baselineInv);
    }
    {
        const int64_t tri = TriangleStep(c.highBand, c.highBandN, v, delayed);
        c.highBandRing[c.delinPos] = delayed - static_cast<int32_t>(static_cast<float>(tri) * c.highBandInv);
    }
    {
        // 0.8 Hz first-order high-pass (bilinear), then a triangular low-pass.
        const double y = c.swA * (v - c.swPrevIn) + c.swB * c.swPrevOut;
        // The filter state stays in double precision; just the value handed to the integer
        // triangle is truncated.
        c.swPrevIn = v;
        c.swPrevOut = y;
        const int64_t tri = TriangleStep(c.swLowPass, c.slowWaveN, static_cast<int32_t>(y), delayed);
        c.slowWaveRing[c.delinPos] = static_cast<int32_t>(static_cast<float>(tri) * c.slowWaveInv);
    }
    // The three rings share this position, so it moves once, after all of them are written.
    c.delinPos = c.delinPos + 1 == kDelineationRing ? 0 : c.delinPos + 1;
}

// Window reads beyond 0..E-1 see zeros; the pads keep every search inside the buffer.
constexpr int kWindowPad = 64;
// The window holds fsDec samples. Since k is fs / 125 and at least 1, fsDec stays below 250 and
// fits.
constexpr int kWindowSize = 800;

// Finds the steepest rise and fall near the expected R, then walks outwards from them until the
// slope drops below a quarter of the weaker one, bridging short flat stretches. y must be readable
// on both sides of the window, because slope(0) already reads y[-1].
int DelineateQrs(const int32_t* y, const Channel& c, int& onset, int& offset, int& onsetValue, int& amplitude)
{
    const int A = c.dA, B1 = c.dB1, G = c.dG, C4 = c.dC4, C5 = c.dC5, C6 = c.dC6, E = c.dE;
    auto slope = [&](int i) { return y[i] - y[i - 1]; };
    int up = slope(A - B1), iu = A - B1, dn = 0, id = A - B1;
    // Searches from 0.1 s before to 0.2 s after the expected R, samples 38 to 74 at 125 Hz.
    for (int i = A - B1; i <= A + G - 1; ++i) {
        const int s = slope(i);
        if (s > up) {
            up = s;
            iu = i;
        } else if (s < dn) {
            dn = s;
            id = i;
        }
    }
    // The steeper flank anchors the search limits: the main walks stay within G samples of it.
    const int idx = std::abs(up) > std::abs(dn) ? iu : id;
    // Taking the weaker flank keeps the limits reachable on both sides. A rise of 80 and a fall of
    // 42 give m = 42, Tp = 10 and Tn = -11, as the shift rounds down.
    const int m = std::min(up, -dn);
    const int Tp = m >> 2;
    const int Tn = (-m) >> 2;
    // Rise before fall means an upright main wave; the other branch treats an inverted one with
    // the signs swapped.
    if (iu < id) {
        int j = iu;
        while (j > idx - G && j > 0 && slope(j) > Tp)
            --j;
        onset = j - 1;
        // A flat stretch shorter than C4 samples may be a notch. If the steep rise resumes beyond
        // it, the onset moves further back.
        while (j > onset - C4 && j > 0 && slope(j) <= Tp)
            --j;
        if (j > onset - C4 && j > 0) {
            while (j > idx - G && j > 0 && slope(j) > Tp)
                --j;
            onset = j - 1;
        }
        // Looks up to C4 samples ahead of the onset for a steep fall, as a Q wave gives, and moves
        // the onset to where that fall begins.
        int k = onset + 1;
        while (k > onset - C4 && k > -kWindowPad + 2 && y[k - 1] - y[k] < Tp)
            --k;
        if (k > onset - C4) {
            while (k > 0 && y[k - 1] - y[k] > Tp)
                --k;
            onset = k - 1;
        }
        j = id;
        while (j < E && j < idx + G && slope(j) < Tn)
            ++j;
        offset = j;
        // The same notch rule on the falling side: a steep fall that resumes within C4 samples
        // extends the offset.
        while (j < offset + C4 && j < E && slope(j) >= Tn)
            ++j;
        if (j < offset + C4 && j < E) {
            while (j < E && j < idx + G && slope(j) < Tn)
                ++j;
            offset = j;
        }
        // y[j - 1] - y[j] is the negated slope, so this loop stops at a steep rise, the return
        // from an S wave, and the offset then moves to the end of that rise.
        j = offset;
        while (j < offset + C4 && y[j - 1] - y[j] > Tn)
            ++j;
        if (j < offset + C4) {
            while (j < E && y[j - 1] - y[j] < Tn)
                ++j;
            offset = j;
            // After the S wave's return, one more steep fall within C6 samples is also counted
            // into the complex.
            while (j < offset + C6 && slope(j) > Tn)
                ++j;
            if (j < offset + C6) {
                while (j < E && slope(j) < Tn)
                    ++j;
                offset = j;
            }
        }
    } else {
        // Mirror image of the branch above: the onset is sought from the steepest fall and the
        // offset from the steepest rise.
        int j = id;
        while (j > idx - G && j > 0 && slope(j) < Tn)
            --j;
        onset = j - 1;
        while (j > onset - C4 && j > 0 && slope(j) >= Tn)
            --j;
        if (j > onset - C4 && j > 0) {
            while (j > idx - G && j > 0 && slope(j) < Tn)
                --j;
            onset = j - 1;
        }
        // Here the small wave ahead of the onset is a steep rise, so the comparisons use Tn.
        int k = onset + 1;
        while (k > onset - C4 && k > -kWindowPad + 2 && y[k - 1] - y[k] > Tn)
            --k;
        if (k > onset - C4) {
            while (k > 0 && y[k - 1] - y[k] < Tn)
                --k;
            onset = k - 1;
        }
        j = iu;
        while (j < E && j < idx + G && slope(j) > Tp)
            ++j;
        offset = j;
        while (j < offset + C4 && j < E && slope(j) <= Tp)
            ++j;
        if (j < offset + C4 && j < E) {
            while (j < E && j < idx + G && slope(j) > Tp)
                ++j;
            offset = j;
        }
        j = offset;
        while (j < offset + C4 && y[j - 1] - y[j] < Tp)
            ++j;
        if (j < offset + C4) {
            while (j < E && y[j - 1] - y[j] > Tp)
                ++j;
            offset = j;
        }
    }
    // Keeps the onset off the window's first samples, and an offset within C5 samples of the end
    // is moved to the end.
    onset = std::max(onset, C5 - 1);
    if (E - offset < C5)
        offset = E;
    onsetValue = y[onset];
    int hi = y[onset], lo = y[onset];
    for (int i = onset; i < offset; ++i) {
        hi = std::max(hi, y[i]);
        lo = std::min(lo, y[i]);
    }
    // Peak-to-peak height between onset and offset, so it does not depend on the polarity or on a
    // remaining level shift.
    amplitude = hi - lo;
    // A complex that collapsed, for example with the offset before the onset, is reported as zero
    // width and zero amplitude.
    if (offset - onset < (C4 >> 3)) {
        amplitude = 0;
        onset = 0;
        offset = 0;
    }
    return 1;
}

// Ring position of the previous beat's R, before the ring's half delay is added.
int PrevBeatRingPos(const Channel& c)
{
    // Goes back by the RR to the newest beat plus the previous beat's own detection delay, both in
    // input samples, hence the division by k. An RR of 400 and a delay of 120 with k = 4 give 130
    // positions. The result may be negative, so callers wrap it.
    return c.delinPos - (c.history[0][kRRBefore] + c.history[1][kDelay]) / c.k;
}

// Cuts one second around the previous beat out of the baseline ring, delineates it and stores
// shape values in row 1. The feature extremes go into row 0, because they describe the present
// moment.
int MeasurePrevBeat(Channel& c)
{
    int32_t buffer[kWindowPad + kWindowSize + kWindowPad] = {};
    int32_t* y = buffer + kWindowPad;
    // fsDec / 3 makes up for the filter delay, and 400 ms back places the R at index dA. At 500 Hz
    // that is 40 * 5 / 4 = 50 samples.
    const int start = PrevBeatRingPos(c) + c.fsDec / 3 - (40 * c.ms10) / c.k;
    int pos = Wrap(start, kDelineationRing);
    for (int i = 0; i < c.dE; ++i) {
        y[i] = c.baselineRing[pos];
        pos = pos + 1 == kDelineationRing ? 0 : pos + 1;
    }
    int onset = 0, offset = 0, onsetValue = 0, amplitude = 0;
    DelineateQrs(y, c, onset, offset, onsetValue, amplitude);
    int32_t* r1 = c.history[1];
    const int width = offset - onset;
    r1[kOnsetValue] = onsetValue;
    r1[kAmplitude] = amplitude;
    // Converts decimated samples to milliseconds: 10 samples at 125 Hz are 80 ms.
    r1[kWidthMs] = width * 1000 / c.fsDec;
    // The ratio is kept as an integer scaled by 1024; the 64-bit product avoids overflow and the
    // added 1 avoids division by zero.
    r1[kAmpPerWidth] = static_cast<int32_t>((static_cast<int64_t>(amplitude) * 1024) / (r1[kWidthMs] + 1));
    int32_t s = 0;
    if (onset <= offset)
        for (int i = onset; i <= offset; ++i)
            s += y[i];
    // Drop between the end points times the width; it is taken off the summed signal, so a level
    // difference across the beat counts less as area.
    const int32_t area = std::abs((y[onset] - y[offset]) * width);
    r1[kArea] = std::abs(s - area);
    r1[kAmpPerArea] = static_cast<int32_t>((static_cast<int64_t>(amplitude) * 1024) / (static_cast<int64_t>(r1[kArea]) + 1));

    // The ring covers the last half second of the feature signal. Its minimum becomes the floor B
    // that QrsThreshold reads from row 0.
    int32_t fmin = c.featureRing[0], fmax = c.featureRing[0];
    for (int i = 0; i < c.featureLen; ++i) {
        fmin = std::min(fmin, c.featureRing[i]);
        fmax = std::max(fmax, c.featureRing[i]);
    }
    int32_t* r0 = c.history[0];
    r0[kFeatureMin] = fmin;
    r0[kFeatureMax] = fmax;
    r0[kFeatureRatio] = fmax / (fmin + 1);
    return 1;
}

// Sums the band's absolute values over two thirds of a second around the previous beat and relates
// them to its amplitude, scaled by 1024. kAmplitude of row 1 must be measured first.
int32_t BandRatio(const Channel& c, const int32_t* ring, int halfDelay)
{
    const int third = c.fsDec / 3;
    if (third <= 0)
        return 0;
    const int centre = PrevBeatRingPos(c) + halfDelay;
    int pos = Wrap(centre - third, kDelineationRing);
    int64_t s = 0;
    for (int i = 0; i < 2 * third; ++i) {
        s += std::abs(ring[pos]);
        pos = pos + 1 == kDelineationRing ? 0 : pos + 1;
    }
    // 2 * third values divided by third give twice their mean; the added 1 covers a beat whose
    // amplitude was set to zero.
    return static_cast<int32_t>(((s / third) * 1024) / (c.history[1][kAmplitude] + 1));
}

int SlowWaveRatio(Channel& c)
{
    // The half delay equals slowWaveN / 2, which lines the window up with the beat in this ring.
    c.history[1][kSlowWave] = BandRatio(c, c.slowWaveRing, static_cast<int>(0.2 * c.fsDec));
    return 1;
}

int HighBandRatio(Channel& c)
{
    c.history[1][kHighBand] = BandRatio(c, c.highBandRing, c.fsDec / 50);
    return 1;
}

// Compares rows 2 to 9 as four pairs, the even row being the newer beat. Each even beat must be
// much taller and come early. An empty history fails, since 0 > 0 is false.
int IsTallShortPairs(const Channel& c)
{
    const auto& h = c.history;
    bool all = true;
    for (int n = 2; n <= 8; n += 2) {
        const int32_t* a = h[n];
        const int32_t* b = h[n + 1];
        if (!(a[kPeak] > 2.5 * b[kPeak] && a[kRRBefore] < c.ms250 && 1.2 * a[kRRBefore] < b[kRRBefore]))
            all = false;
    }
    if (all)
        return 1;
    // Second chance with a lower peak ratio of 2.0, but then the delineated amplitude must be more
    // than twice as large too. Peaks of 1000 against 450 fail the first test and can pass here.
    for (int n = 2; n <= 8; n += 2) {
        const int32_t* a = h[n];
        const int32_t* b = h[n + 1];
        if (!(a[kPeak] > 2.0 * b[kPeak] && a[kRRBefore] < c.ms250 && 1.2 * a[kRRBefore] < b[kRRBefore] &&
              a[kAmplitude] > 2.0 * b[kAmplitude]))
            return 0;
    }
    return 1;
}

// The opposite pattern: the newer beat of each pair is the smaller one and has the shorter RR. The
// first test uses rows 2 to 9, the second rows 1 to 8, so row 1 must already be measured.
int IsSmallEarlyPairs(const Channel& c)
{
    const auto& h = c.history;
    bool all = true;
    for (int n = 2; n <= 8; n += 2)
        if (!(h[n][kPeak] < 0.3 * h[n + 1][kPeak] && h[n][kRRBefore] < h[n + 1][kRRBefore]))
            all = false;
    if (all)
        return 1;
    int a = 0, b = 0;
    for (int n = 1; n <= 7; n += 2) {
        const int32_t* nw = h[n];
        const int32_t* od = h[n + 1];
        if (nw[kPeak] < 0.6 * od[kPeak] && nw[kRRBefore] < od[kRRBefore] && 2 * nw[kWidthMs] > od[kWidthMs] &&
            nw[kWidthMs] > 200)
            ++a;
        else if (od[kSmallBeat] == 1 && od[kWidthMs] > 200)
            ++b;
    }
    // There are four pairs, so a + b >= 4 asks each of them to match one way or the other, at
    // least two of them by the stricter peak and width rule.
    return a >= 2 && a + b >= 4 ? 1 : 0;
}

// The order matters: the band ratios divide by the amplitude that MeasurePrevBeat stores, and the
// pattern tests read the new width. The type is left in row 1 for AcceptPeak.
int DelineateAndTypePrevBeat(Channel& c)
{
    MeasurePrevBeat(c);
    SlowWaveRatio(c);
    HighBandRatio(c);
    c.history[1][kType] = 1;
    if (IsTallShortPairs(c)) {
        c.history[1][kType] = 2;
        return 0;
    }
    if (IsSmallEarlyPairs(c)) {
        c.history[1][kType] = 3;
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Filter chain and peak picker.

void ResetFilterChain(Channel& c)
{
    // The window and its sorted copy must hold the same values, and all zeros satisfies that at
    // the start.
    std::memset(c.medianWin, 0, sizeof c.medianWin);
    std::memset(c.medianSorted, 0, sizeof c.medianSorted);
    c.medianPos = 0;
    ClearTriangle(c.highPass);
    ClearTriangle(c.lowPass);
    std::memset(c.derivRing, 0, sizeof c.derivRing);
    c.derivPos = 0;
    std::memset(c.integRing, 0, sizeof c.integRing);
    c.integPos = 0;
    c.integSum = 0;
    std::memset(c.rawRing, 0, sizeof c.rawRing);
    c.rawPos = 0;
    ResetDelineationBranch(c);
}

// Keeps a sorted copy of the window and replaces one value per sample instead of sorting again. A
// width of 1 or less passes the input through.
int32_t RunningMedian(Channel& c, int32_t x)
{
    const int w = c.medianW;
    if (w <= 1)
        return x;
    const int32_t old = c.medianWin[c.medianPos];
    c.medianWin[c.medianPos] = x;
    c.medianPos = c.medianPos + 1 == w ? 0 : c.medianPos + 1;
    int32_t* s = c.medianSorted;
    // Finds the slot of the outgoing value; the bound stops the search at the last slot.
    int at = 0;
    while (at < w - 1 && s[at] != old)
        ++at;
    // Remove the oldest value and insert the new one, keeping the order.
    if (x > old) {
        // Moves smaller neighbours down until x fits. With 1 3 5 7, outgoing 3 and incoming 6, the
        // result is 1 5 6 7.
        while (at + 1 < w && s[at + 1] < x) {
            s[at] = s[at + 1];
            ++at;
        }
    } else {
        while (at > 0 && s[at - 1] > x) {
            s[at] = s[at - 1];
            --at;
        }
    }
    s[at] = x;
    // For an even width this is the lower of the two middle values, for example index 2 of 6.
    return s[(w - 1) / 2];
}

int32_t QrsFilterChain(Channel& c, int32_t x, int first)
{
    if (first)
        ResetFilterChain(c);
    const int32_t m = RunningMedian(c, x);
    // The delineation branch takes the signal before the QRS band-pass, so the slow parts of the
    // beat are still in it.
    FeedDecimatedBranch(c, m);
    int32_t delayed;
    int64_t tri = TriangleStep(c.highPass, c.hpLen, m, delayed);
    // Delayed input minus its triangular average removes the baseline; the low-pass that follows
    // then smooths out fast noise.
    const int32_t h = delayed - static_cast<int32_t>(static_cast<double>(tri) * c.hpInv);
    tri = TriangleStep(c.lowPass, c.lpLen, h, delayed);
    const int32_t l = static_cast<int32_t>(static_cast<double>(tri) * c.lpInv);
    // The ring holds eight values and is read before it is written, so the lag may be at most 8
    // samples.
    int lagPos = c.derivPos - c.derivLag;
    if (lagPos < 0)
        lagPos += 8;
    const int32_t d = l - c.derivRing[lagPos];
    c.derivRing[c.derivPos] = l;
    c.derivPos = (c.derivPos + 1) & 7;
    // Moving sum of the rectified derivative: the newest value enters as the one from integP
    // samples ago leaves. Integer arithmetic keeps the sum equal to the ring's content.
    c.integSum += std::abs(d) - c.integRing[c.integPos];
    c.integRing[c.integPos] = std::abs(d);
    c.integPos = c.integPos + 1 == c.integP ? 0 : c.integPos + 1;
    const int32_t f = static_cast<int32_t>(static_cast<float>(c.integSum) * c.integInv);
    c.featureRing[c.featurePos] = f;
    c.featurePos = c.featurePos + 1 >= c.featureLen ? 0 : c.featurePos + 1;
    return f;
}

int32_t PickPeak(Channel& c, int32_t f, int first)
{
    if (first) {
        c.pkMax = 0;
        c.pkTimeSinceMax = 0;
        c.pkPrev = 0;
        c.pkEndKind = 0;
    }
    if (c.pkTimeSinceMax > 0)
        ++c.pkTimeSinceMax;
    // Follows the signal upwards. A rise that stays at or below the maximum goes on to the end
    // tests.
    if (f > c.pkPrev && f > c.pkMax) {
        c.pkMax = f;
        if (f > 2)
            c.pkTimeSinceMax = 1;
        c.pkPrev = f;
        return 0;
    }
    // The rise has stopped: the peak ends on a clear fall, a fall below the threshold, or a
    // timeout.
    const int32_t mx = c.pkMax;
    bool ends = false;
    // A peak of 1000 ends below 500. One near the minimum ends sooner: with minPeak 100, a peak of
    // 110 ends below 88.
    if (f < (mx >> 1) || (static_cast<float>(f) < 0.8f * static_cast<float>(mx) &&
                          static_cast<float>(mx) < 1.2f * static_cast<float>(c.minPeak))) {
        c.pkEndKind = 0;
        ends = true;
    } else if (f < c.thr && c.thr < static_cast<int32_t>(0.8 * mx) && mx > 2 * c.minPeak) {
        // A large peak may also end once it falls under the QRS threshold, provided that threshold
        // is below 80% of the peak.
        c.pkEndKind = 0;
        ends = true;
    } else if (c.pkTimeSinceMax > c.ms95) {
        // A plateau without a new maximum for more than 95 ms is closed, so that a slow decay
        // cannot hold the peak back.
        c.pkEndKind = 3;
        ends = true;
    }
    int32_t result = 0;
    if (ends) {
        result = mx;
        c.pkMax = 0;
        c.pkTimeSinceMax = 0;
    }
    // Remembering the falling value keeps the tail of a finished peak from starting a new one: the
    // signal must rise again first.
    c.pkPrev = f;
    return result;
}

// ---------------------------------------------------------------------------------------
// Levels and rules.

int32_t QrsThreshold(Channel& c, int32_t nmean, int32_t qmean)
{
    // B is the recent floor of the feature signal. A high floor relative to the QRS level raises
    // the fraction h, which stays between the record's ratio and 0.6, or at the ratio if that is
    // larger.
    const int32_t B = c.history[0][kFeatureMin];
    const float g = static_cast<float>(B) / static_cast<float>(qmean + 1);
    float h = g < 0.1f ? Ratio(c) : Ratio(c) + 0.6f * g;
    h = std::clamp(h, Ratio(c), std::max(Ratio(c), 0.6f));
    // Keeps the newest entry of the QRS buffer as the reference for AcceptSearchBack.
    c.qref = c.qrsBuf[0];
    // Noise counts for at most half the QRS level, so a noisy stretch cannot push the threshold up
    // to the beats themselves.
    const int32_t np = std::min(nmean, qmean / 2);
    // With qmean 1000, noise 100 and h = 0.4 this gives 900 * 0.4 + 100 = 460.
    int32_t thr = static_cast<int32_t>(static_cast<float>(qmean - np) * h + static_cast<float>(np));
    // With a floor above an eighth of the QRS level, the threshold is set 60% of the way from
    // floor to level: a floor of 200 under 1000 gives 680.
    if (qmean < 8 * B)
        thr = static_cast<int32_t>(B + 0.6 * (qmean - B));
    else if (B < thr && np < B)
        thr += B;
    return std::max(thr, c.minPeak);
}

int32_t AddQrsPeak(Channel& c, int32_t p)
{
    // One outsized peak counts as at most twice the mean, 2000 instead of 5000 at a mean of 1000.
    // The cap is off while no mean exists.
    if (c.qmean > 0 && p > 2 * c.qmean)
        p = 2 * c.qmean;
    ShiftDown8(c.qrsBuf);
    c.qrsBuf[0] = p;
    c.qmean = Mean8(c.qrsBuf);
    return QrsThreshold(c, c.nmean, c.qmean);
}

int32_t AddNoisePeak(Channel& c, int32_t v)
{
    // Takes back the row that AcceptPeak opened, so this must follow a HistoryDown.
    HistoryUp(c);
    ShiftDown8(c.noiseBuf);
    // Limits how far one entry can lift the noise level: the old mean plus 1 plus a sixteenth of
    // the QRS level.
    c.noiseBuf[0] = std::min(v, c.nmean + 1 + c.qmean / 16);
    c.nmean = Mean8(c.noiseBuf);
    if (c.nmean < c.qmean / 16)
        for (int i = 0; i < 8; ++i)
            c.noiseBuf[i] = c.qmean / 16;
    return QrsThreshold(c, c.nmean, c.qmean);
}

// In an alternating pattern half of the stored peaks are not QRS complexes. The four largest set
// the QRS level and the four smallest the noise: alternating 1000 and 200 give exactly those two
// levels.
int32_t ResetLevelsFromPairs(Channel& c)
{
    int32_t sorted[8];
    std::memcpy(sorted, c.qrsBuf, sizeof sorted);
    QuickSortInts(sorted, 0, 7, 1);
    const int32_t qTop = (sorted[0] + sorted[1] + sorted[2] + sorted[3]) / 4;
    const int32_t nLow = (sorted[4] + sorted[5] + sorted[6] + sorted[7]) / 4;
    for (int i = 0; i < 8; ++i) {
        c.qrsBuf[i] = qTop;
        c.noiseBuf[i] = nLow;
    }
    // The two short intervals of a pair form one true RR, for example 200 + 600 = 800.
    const int32_t pair = c.history[0][kRRBefore] + c.history[1][kRRBefore];
    // Equal peaks in these rows also keep the pattern tests from matching again at the next beat.
    for (int r = 0; r < 8; ++r) {
        c.history[r][kPeak] = qTop;
        c.history[r][kRRBefore] = pair;
        c.history[r][kRRAfter] = pair;
    }
    for (int i = 0; i < 8; ++i)
        c.rr8[i] = pair;
    c.qmean = Mean8(c.qrsBuf);
    c.nmean = Mean8(c.noiseBuf);
    return QrsThreshold(c, c.nmean, c.qmean);
}

// Derives a first threshold from the peaks of single seconds, newest at index 0, or returns 0 if
// they are not convincing. Index 7 is left out of every loop here.
int32_t LearnQrsLevel(Channel& c, const int32_t* v, int n)
{
    int32_t sum = 0, counted = 0, largest = 0, largestAt = 0;
    for (int i = 1; i <= 6; ++i) {
        if (v[i] > c.minPeak) {
            sum += v[i];
            ++counted;
        }
        if (v[i] > largest) {
            largest = v[i];
            largestAt = i;
        }
    }
    if (sum <= 0 || counted <= 1)
        return 0;
    bool any = false;
    for (int i = 0; i <= 6; ++i) {
        // Some other second must exceed a fifth of the largest; otherwise a lone spike would set
        // the level.
        if (i == largestAt || 5 * v[i] <= largest)
            continue;
        any = true;
    }
    if (!any)
        return 0;
    const int32_t mean = sum / counted;
    // The mean must lie between minPeak and 512 times minPeak; the 64-bit constant keeps the
    // product from overflowing.
    if (mean < c.minPeak || mean > 512LL * c.minPeak)
        return 0;
    c.qref = v[0];
    const int32_t t = static_cast<int32_t>(static_cast<float>(mean) * Ratio(c));
    int first = -1;
    for (int i = 0; i <= 6; ++i)
        if (v[i] > t) {
            first = i;
            break;
        }
    if (first < 0)
        return 0;
    int above = 0;
    for (int i = first + 1; i <= 6; ++i)
        if (v[i] > t)
            ++above;
    // The demand eases as seconds accumulate: four seconds above the threshold after 5 or 6, three
    // after 7, two after 8.
    if ((above > 2 && n > 4) || (above > 0 && n > 7) || (above > 1 && n > 6))
        return t;
    return 0;
}

// Four gates must all be passed, then one of five rules. The longer the silence and the later the
// candidate, the smaller it may be.
int AcceptSearchBack(const Channel& c, int32_t maxNoise, int32_t thr, int32_t count, int32_t sb, int32_t sbTime)
{
    const float mn = static_cast<float>(maxNoise);
    const float th = static_cast<float>(thr);
    const float mp = static_cast<float>(c.minPeak);
    const float cnt = static_cast<float>(count);
    const float sbf = static_cast<float>(sb);
    if (!(thr >= c.minPeak && maxNoise > 0))
        return 0;
    // The candidate must reach a quarter of the last QRS peak or lie in the later half of the
    // search-back span.
    if (!(maxNoise >= (c.qref >> 2) || sbTime >= sb / 2))
        return 0;
    if (!(mn >= 0.45f * static_cast<float>(c.qref) || count >= 1.2 * sb || sbTime >= 40 * c.ms10))
        return 0;
    if (!(cnt >= 1.6f * sbf || sbTime >= 28 * c.ms10))
        return 0;
    // With a threshold of 400 this asks for more than 208, and for more than 80% of minPeak.
    const bool a = mn > 0.52f * th && mn > 0.8f * mp;
    const bool b = mn > 0.85f * th && mn > 0.8f * mp && maxNoise > (c.qref >> 2);
    const bool cc = maxNoise > c.minPeak && sbTime > c.fiveS;
    // After more than a second, 40% of the threshold is enough at 1.2 times the search-back span,
    // and 30% at 1.6 times.
    const bool d = mn > 0.4f * th && maxNoise > c.minPeak && count > c.fs && cnt > 1.2f * sbf;
    const bool e = mn > 0.3f * th && maxNoise > c.minPeak && count > c.fs && cnt > 1.6f * sbf;
    return a || b || cc || d || e ? 1 : 0;
}

// A QRS has a steep rise and a steep fall close together, while a shift goes mainly one way.
// Returns 1 for a shift, which drops the peak. A completely flat window also counts as one.
int IsBaselineShift(const Channel& c, int idx, int32_t gain)
{
    // Must equal the wrap length used in RecordRawSlope.
    constexpr int n = 388;
    // Reaches back by the detection delay to where the peak's raw signal lies, give or take 95 ms.
    // The ring must span detDelay + ms95 samples.
    const int from = idx - c.ms95 - c.detDelay;
    const int to = idx + c.ms95 - c.detDelay;
    int32_t mx = 0, mn = 0;
    int atMx = 0, atMn = 0;
    int pos = Wrap(from, n);
    // i runs on without wrapping, so the distance between the two extremes stays right across the
    // ring's end.
    for (int i = from; i < to; ++i) {
        const int32_t s = c.slopeRing[pos];
        if (s > mx) {
            mx = s;
            atMx = i;
        }
        if (s < mn) {
            mn = s;
            atMn = i;
        }
        pos = pos + 1 == n ? 0 : pos + 1;
    }
    const int64_t g10 = 10LL * gain;
    // Neither slope may reach ten times the other, so a rise of 300 with a fall of 20 is a shift.
    if (-static_cast<int64_t>(mn) < 10LL * mx && mx < -10LL * mn && std::abs(atMx - atMn) < c.ms195 &&
        std::abs(mx) < g10 && std::abs(mn) < g10)
        return 0;
    return 1;
}

int IsTWaveCandidate(Channel& c, float tRatio)
{
    // A ratio outside 0.35 to 0.8 is replaced by 0.6.
    const float tr = tRatio >= 0.35f && tRatio <= 0.8f ? tRatio : 0.6f;
    const int32_t* r0 = c.history[0];
    int32_t* r1 = c.history[1];
    const float p0 = static_cast<float>(r0[kPeak]);
    const float p1 = static_cast<float>(r1[kPeak]);
    // Marks the previous beat when the new peak is clearly smaller and came earlier;
    // IsSmallEarlyPairs reads the mark later.
    r1[kSmallBeat] = (p0 < 0.8f * tr * p1 && r0[kRRBefore] < r1[kRRBefore]) ? 1 : 0;
    // Small relative to the beat before and within 390 ms of it. If that beat was itself four
    // times the mean or more, the comparison says little and the peak is kept as a beat.
    return (p0 < tr * p1 && r0[kRRBefore] < 2 * c.ms195 && r1[kPeak] < 4 * c.qmean) ? 1 : 0;
}

// Averages the RR intervals whose beats look undisturbed in both bands. Rows 1 to 13 are read, so
// the history must be at least 14 rows deep.
int32_t CleanRRMean(Channel& c)
{
    int32_t s[12], t[12];
    for (int r = 1; r <= 12; ++r) {
        s[r - 1] = c.history[r][kHighBand];
        t[r - 1] = c.history[r][kSlowWave];
    }
    std::sort(s, s + 12);
    std::sort(t, t + 12);
    // The high-band limit follows the sixth smallest of twelve values, the slow-wave limit the
    // second largest; the L levels keep both from becoming too strict on quiet signals.
    const int32_t sLim = std::max(static_cast<int32_t>(1.2 * s[5]), static_cast<int32_t>(0.75 * c.L18));
    const int32_t tLim = std::max(static_cast<int32_t>(1.3 * t[10]), static_cast<int32_t>(0.75 * c.L20));
    int64_t sum = 0;
    int n = 0;
    for (int r = 1; r <= 12; ++r) {
        const int32_t* a = c.history[r];
        const int32_t* b = c.history[r + 1];
        const int32_t rr = a[kRRBefore];
        // An RR spans two beats, so the older neighbour must be within the limits as well.
        if (a[kHighBand] < sLim && a[kSlowWave] < tLim && b[kHighBand] < sLim && b[kSlowWave] < tLim &&
            c.ms150 < rr && rr < c.fiveS) {
            sum += rr;
            ++n;
        }
    }
    // With three or fewer usable intervals the former mean stays in force.
    return n > 3 ? static_cast<int32_t>(sum / n) : c.rrMean;
}

// Adapts the disturbance limits to the heart rate, once four plausible RRs and eight beats exist.
int UpdateBeatLevels(Channel& c, int beats)
{
    int counted = 0;
    int32_t sum = 0;
    for (int i = 0; i < 4; ++i) {
        if (c.rr12[i] > c.ms100 && c.rr12[i] < 41 * c.ms100)
            ++counted;
        sum += c.rr12[i];
    }
    const int32_t m = sum >> 2;
    if (counted != 4 || m < c.ms100 || m > c.fiveS || beats < 8)
        return 0;
    if (m > c.fs) {
        c.L18 = 150;
        c.L19 = 200;
        return 1;
    }
    // Faster rates get wider limits: an RR of a quarter second gives sqrt(4) = 2, so L18 becomes
    // 300. The factor stops at 3.
    const float l = std::min(std::sqrt(static_cast<float>(c.fs) / static_cast<float>(m)), 3.0f);
    c.L18 = static_cast<int32_t>(150.0f * l);
    c.L19 = static_cast<int32_t>(200.0f * l);
    c.L20 = c.L21 = static_cast<int32_t>(4000.0f * l);
    const bool small = c.param->mode == 1 ? c.qmean < 1.5 * c.minPeak : c.qmean < 2 * c.minPeak;
    if (small) {
        c.L18 *= 2;
        c.L19 *= 2;
    }
    return 1;
}

// Called at each new beat, so that RelearnAfterSilence counts its eight seconds from there.
void ClearRelearnCounters(Channel& c)
{
    c.second2 = 0;
    c.sampleInSecond = 0;
    c.secondMax = 0;
}

} // namespace

// Sorts a[lo..hi], both ends included, in place; an empty or one-element range is left as it is.
int QuickSortInts(int32_t* a, int lo, int hi, int descending)
{
    while (lo < hi) {
        // Lifting the pivot out leaves a free slot at lo, which is why the scan from the right
        // goes first. The slot then moves from side to side until both scans meet and the pivot
        // fills it.
        const int32_t pivot = a[lo];
        int i = lo, j = hi;
        while (i < j) {
            if (descending) {
                while (i < j && a[j] <= pivot)
                    --j;
                a[i] = a[j];
                while (i < j && a[i] >= pivot)
                    ++i;
                a[j] = a[i];
            } else {
                while (i < j && a[j] >= pivot)
                    --j;
                a[i] = a[j];
                while (i < j && a[i] <= pivot)
                    ++i;
                a[j] = a[i];
            }
        }
        a[i] = pivot;
        // Recurse into the smaller side, loop over the larger: the depth stays logarithmic.
        if (i - lo < hi - i) {
            QuickSortInts(a, lo, i - 1, descending);
            lo = i + 1;
        } else {
            QuickSortInts(a, i + 1, hi, descending);
            hi = i - 1;
        }
    }
    return 1;
}

// Derives all lengths and delays from the sampling rate and clears the beat history. The filter
// states are cleared later, by the first call of DetectQrsChannel.
void InitQrsChannel(DetectorState& q, int fs, int ch, const SQrsDetParam& p)
{
    Channel& c = q.ch[ch];
    c.fs = fs;
    c.ms10 = QrsChannelMs(fs, 10);
    c.ms25 = QrsChannelMs(fs, 25);
    c.ms30 = QrsChannelMs(fs, 30);
    c.ms80 = QrsChannelMs(fs, 80);
    c.ms95 = QrsChannelMs(fs, 95);
    c.ms100 = QrsChannelMs(fs, 100);
    c.ms120 = QrsChannelMs(fs, 120);
    c.ms125 = QrsChannelMs(fs, 125);
    c.ms150 = QrsChannelMs(fs, 150);
    c.ms160 = QrsChannelMs(fs, 160);
    c.ms175 = QrsChannelMs(fs, 175);
    c.ms195 = QrsChannelMs(fs, 195);
    c.ms200 = QrsChannelMs(fs, 200);
    c.ms220 = QrsChannelMs(fs, 220);
    c.ms250 = QrsChannelMs(fs, 250);
    c.ms300 = QrsChannelMs(fs, 300);
    c.ms360 = QrsChannelMs(fs, 360);
    c.ms450 = QrsChannelMs(fs, 450);
    c.ms1200 = QrsChannelMs(fs, 1200);
    c.ms1500 = QrsChannelMs(fs, 1500);
    c.fiveS = 5 * fs;
    c.bpmNum = 60 * fs;
    // At 500 Hz k = 4 and fsDec = 125; at 360 Hz k = 2 and fsDec = 180.
    c.k = std::max(fs / 125, 1);
    c.fsDec = fs / c.k;
    c.medianW = p.mode == 1 ? 2 * c.ms10 : c.ms10 / 2;
    c.hpLen = 2 * c.ms95;
    c.lpLen = 2 * c.ms25;
    c.derivLag = c.ms10;
    c.integP = 10 * c.ms10;
    // The shortest RR at the highest rate, less 10 ms: at 500 Hz and 300 beats per minute, 100 - 5
    // = 95 samples.
    if (p.maxHeartRate > 0)
        c.preBlank = 60 * fs / p.maxHeartRate - c.ms10;
    // Adds up half of each filter's length and the blanking. At 500 Hz, with preBlank 95 and mode
    // not 1, the sum 157.5 is cut to 157 and half the median width adds 1, giving 158; detDelay is
    // then 158 + 26 + 50 = 234.
    c.delay = static_cast<int>(c.lpLen * 0.5 - 1 + c.ms10 * 0.5 + c.hpLen * 0.5 + c.preBlank) + c.medianW / 2;
    c.detDelay = c.delay + c.lpLen + c.integP;
    c.maxDelay = c.detDelay + c.ms30;
    int mFactor = 15;
    if (p.mode == 1)
        mFactor = p.qrsRatio > 0.5f ? 80 : p.qrsRatio > 0.45f ? 70 : 55;
    // Smallest peak accepted, proportional to the gain; a gain of 1000 with factor 15 gives 4. The
    // 64-bit product avoids overflow.
    c.minPeak = static_cast<int>(static_cast<int64_t>(p.adGain) * mFactor / 3146);
    c.featureLen = std::max(fs / 2, 1);
    c.hpInv = 1.0 / ((c.hpLen * c.hpLen) >> 2);
    c.lpInv = 1.0 / ((c.lpLen * c.lpLen) >> 2);
    c.integInv = 1.0f / static_cast<float>(c.integP);

    std::memset(q.input[ch], 0, sizeof q.input[ch]);
    q.inputPos[ch] = 0;
    q.saturation[ch].valid = false;
    std::memset(c.history, 0, sizeof c.history);
    std::memset(c.featureRing, 0, sizeof c.featureRing);
    c.featurePos = 0;
    std::memset(c.rr12, 0, sizeof c.rr12);
    c.rr12Changed = true;
    c.rrMean = 0;
    c.nmean = 0;
    c.qmean = 0;
    std::memset(c.slopeRing, 0, sizeof c.slopeRing);
    c.slopePos = 0;
    // Wide starting limits, in force until UpdateBeatLevels first has enough beats.
    c.L18 = 1200;
    c.L19 = 1600;
    c.L20 = 32000;
    c.L21 = 48000;
    // Needs fsDec, so it has to come after the rate settings above.
    InitDelineationConsts(c);
}

namespace {

// The counters of the learning phase, the search-back and the pre-blanking at a channel's start.
void ResetDetectionCounters(Channel& c)
{
    c.sbThresh = c.fiveS;
    c.count = 0;
    // A value below 8 is what marks the channel as learning.
    c.second = 0;
    c.blankCount = 0;
    c.blankPeak = 0;
    c.secondMax = 0;
    c.sampleInSecond = 0;
    c.maxNoise = 0;
    c.sbCount = 0;
}

// Pre-blanking: of peaks closer than the pre-blanking span only the largest is confirmed. The
// confirmed peak once its span has passed, else 0.
inline int32_t ConfirmAfterBlanking(Channel& c, int32_t pk)
{
    // With a span of 95, a peak of 500 followed 40 samples later by one of 800 restarts the span,
    // and 800 is confirmed 95 samples after its own arrival. A smaller or equal peak is dropped
    // and just counts the span down.
    if (pk > 0) {
        if (c.blankCount == 0) {
            c.blankPeak = pk;
            c.blankCount = c.preBlank;
        } else if (pk > c.blankPeak) {
            c.blankPeak = pk;
            c.blankCount = c.preBlank;
        } else if (--c.blankCount == 0) {
            return c.blankPeak;
        }
    } else if (c.blankCount > 0 && --c.blankCount == 0) {
        return c.blankPeak;
    }
    return 0;
}

// The raw slope over 10 ms into the slope ring that the baseline-shift test reads.
inline void RecordRawSlope(Channel& c, int32_t x)
{
    // Takes the unfiltered input, because the high-pass would remove the very shift being looked
    // for.
    int lag = c.rawPos - c.ms10;
    if (lag < 0)
        lag += 8;
    const int32_t s = x - c.rawRing[lag];
    c.rawRing[c.rawPos] = x;
    c.rawPos = (c.rawPos + 1) & 7;
    c.slopeRing[c.slopePos] = s;
    c.slopePos = c.slopePos + 1 == 388 ? 0 : c.slopePos + 1;
}

// Learning: the largest peak of each of the first seconds; from the fifth on, the QRS level
// learnt from them ends the learning once it is above zero.
void LearnInitialLevels(Channel& c, int32_t d)
{
    ++c.count;
    // Restarting at integP matches AcceptPeak, so the first RR after learning is measured from the
    // last learnt peak.
    if (d > 0)
        c.count = c.integP;
    c.secondMax = std::max(c.secondMax, d);
    if (++c.sampleInSecond < c.fs)
        return;
    c.sampleInSecond = 0;
    // Filled from index 7 downwards, which leaves the newest second at the lowest index, as
    // LearnQrsLevel expects.
    c.qrsBuf[7 - c.second] = c.secondMax;
    c.secondMax = 0;
    ++c.second;
    if (c.second < 5)
        return;
    c.rrMean = c.fs;
    c.nmean = 0;
    c.sbThresh = c.fiveS;
    c.thr = LearnQrsLevel(c, c.qrsBuf, c.second);
    // LearnQrsLevel returned mean times ratio; dividing by the ratio recovers the mean.
    c.qmean = static_cast<int32_t>(static_cast<float>(c.thr) / Ratio(c));
    if (c.thr > 0) {
        for (int i = 0; i < 8; ++i)
            c.noiseBuf[i] = c.qmean / 16 + 1;
        c.second = 8;
        // Seconds without a clear beat are lifted to 80% of the level, so they do not pull down
        // the next mean.
        for (int i = 0; i < 8; ++i)
            if (c.qrsBuf[i] < c.thr)
                c.qrsBuf[i] = static_cast<int32_t>(0.8 * c.qmean);
    } else if (c.second >= 8) {
        // Still nothing after eight seconds: the window slides by one and the next second lands in
        // index 0.
        ShiftDown8(c.qrsBuf);
        c.second = 7;
    }
}

// A new beat's RR into the RR histories and the levels that follow them.
void RecordBeatRR(DetectorState& q, int ch, Channel& c, int32_t rr)
{
    ShiftDown8(c.rr8);
    c.rr8[0] = rr;
    std::memmove(c.rr12 + 1, c.rr12, sizeof(int32_t) * 11);
    c.rr12[0] = rr;
    // The newest RR must be in rr12 before UpdateBeatLevels averages its first four entries.
    c.rr12Changed = true;
    c.rrMean = CleanRRMean(c);
    UpdateBeatLevels(c, q.beatCount[ch]);
}

// A peak above the threshold: a T wave (counted as noise) or a QRS. The detection delay of a
// QRS, else 0. The beat before it is delineated and typed either way; a tall-short or
// small-early pair resets the levels and the RR history.
int AcceptPeak(DetectorState& q, int ch, Channel& c, int32_t d, int32_t rr, const SQrsDetParam& p)
{
    int result = 0;
    HistoryDown(c);
    c.history[0][kDelay] = c.detDelay;
    c.history[0][kPeak] = d;
    c.history[0][kRRBefore] = rr;
    c.history[1][kRRAfter] = rr;
    if (IsTWaveCandidate(c, p.tWaveRatio)) {
        // The present noise mean is passed in place of d, so a T wave does not lift the noise
        // level by its size. This call also removes the history row opened above.
        c.thr = AddNoisePeak(c, c.nmean);
        // Still kept as a search-back candidate. The count is not restarted, so the next RR runs
        // on from the last beat.
        if (d > c.maxNoise && rr >= c.ms250) {
            c.maxNoise = d;
            c.sbTime = rr;
        }
    } else {
        c.sbCount = 0;
        c.history[0][kType] = 1;
        c.thr = AddQrsPeak(c, d);
        RecordBeatRR(q, ch, c, rr);
        // rr8[5] is filled once six beats are recorded. A mean RR of 400 with integP 50 then gives
        // a search-back limit of 600 + 50 = 650.
        if (c.rr8[5] > c.ms30 && c.rrMean > c.ms100)
            c.sbThresh = c.rrMean + c.rrMean / 2 + c.integP;
        else
            c.sbThresh = c.fiveS;
        // Starting at integP, which the caller subtracts again, makes rr the distance between the
        // two peaks.
        c.count = c.integP;
        result = c.detDelay;
        c.maxNoise = 0;
        ClearRelearnCounters(c);
    }
    DelineateAndTypePrevBeat(c);
    const int32_t type = c.history[1][kType];
    if (type == 2 || type == 3) {
        c.thr = ResetLevelsFromPairs(c);
        // ResetLevelsFromPairs has put the pair's RR into rr8, and the longer history follows it.
        for (int i = 0; i < 12; ++i)
            c.rr12[i] = c.rr8[0];
        c.rr12Changed = true;
        c.rrMean = Mean8(c.rr8);
        c.sbThresh = static_cast<int32_t>(c.rrMean * 1.5 + c.integP);
    }
    return result;
}

// A peak under the threshold: into the noise levels, and the search-back's candidate when it is
// the largest since the last beat and at least 250 ms after it.
void RecordNoisePeak(Channel& c, int32_t d, int32_t rr)
{
    // Unlike AddNoisePeak this enters the peak at full size and leaves the history alone, as no
    // row was opened for it.
    ShiftDown8(c.noiseBuf);
    c.noiseBuf[0] = d;
    c.nmean = Mean8(c.noiseBuf);
    c.thr = QrsThreshold(c, c.nmean, c.qmean);
    if (d > c.maxNoise && rr >= c.ms250) {
        c.maxNoise = d;
        c.sbTime = rr;
    }
}

// Search-back for a missed beat: the largest noise peak since the last beat becomes a beat and
// the QRS levels are lowered towards it (the more, the more search-backs in a row). The beat's
// delay from the current sample.
int SearchBackBeat(DetectorState& q, int ch, Channel& c)
{
    c.sbCount = std::min(c.sbCount + 1, 4);
    ShiftDown8(c.qrsBuf);
    const float ratio = Ratio(c);
    if (c.sbCount == 1) {
        // On a first search-back all levels are replaced just when the silence is long and the
        // peak reaches minPeak. Otherwise the peak enters as one of eight values.
        if (c.count > 1.3 * c.sbThresh && c.maxNoise >= c.minPeak) {
            const int32_t level = static_cast<int32_t>(0.9 * c.maxNoise / ratio);
            for (int i = 0; i < 8; ++i) {
                c.qrsBuf[i] = level;
                c.noiseBuf[i] = 0;
            }
            c.qmean = level;
        } else {
            c.qrsBuf[0] = c.maxNoise;
        }
    } else {
        // The factor is 0.36 at the second search-back in a row and 0.3 from the third on.
        const double h = std::max(0.9 - 0.27 * c.sbCount, 0.3);
        const int32_t level = static_cast<int32_t>(c.maxNoise * h / ratio);
        for (int i = 0; i < 8; ++i) {
            c.qrsBuf[i] = level;
            c.noiseBuf[i] = 0;
        }
        c.qmean = level;
    }
    c.qmean = Mean8(c.qrsBuf);
    c.thr = QrsThreshold(c, c.nmean, c.qmean);
    HistoryDown(c);
    c.history[0][kPeak] = c.maxNoise;
    c.history[0][kRRBefore] = c.sbTime;
    c.history[0][kType] = 1;
    c.history[1][kRRAfter] = c.sbTime;
    RecordBeatRR(q, ch, c, c.sbTime);
    // The count now runs from the recovered beat: 700 less an RR of 380 leaves 320, and with a
    // delay of 158 the returned value is 478.
    c.count -= c.sbTime;
    const int result = c.count + c.delay;
    // This delay differs from beat to beat, so it is stored with the beat for PrevBeatRingPos.
    c.history[0][kDelay] = result;
    c.maxNoise = 0;
    DelineateAndTypePrevBeat(c);
    ClearRelearnCounters(c);
    return result;
}

// Re-learning after eight seconds without a beat: the levels are learnt anew from the largest
// peak of each of those seconds.
void RelearnAfterSilence(Channel& c)
{
    // Runs alongside normal detection; each new beat restarts it.
    if (++c.sampleInSecond < c.fs)
        return;
    c.sampleInSecond = 0;
    c.relearn[7 - c.second2] = c.secondMax;
    c.secondMax = 0;
    ++c.second2;
    if (c.second2 < 8)
        return;
    std::memcpy(c.qrsBuf, c.relearn, sizeof c.qrsBuf);
    std::memset(c.noiseBuf, 0, sizeof c.noiseBuf);
    c.nmean = 0;
    c.rrMean = c.fs;
    c.sbThresh = c.fiveS;
    const int32_t t = LearnQrsLevel(c, c.qrsBuf, 8);
    // No level found: both buffers slide by one second and the attempt is repeated a second later.
    if (t < 1) {
        ShiftDown8(c.qrsBuf);
        ShiftDown8(c.relearn);
        c.second2 = 7;
        return;
    }
    c.qmean = static_cast<int32_t>(static_cast<float>(t) / Ratio(c));
    c.thr = t;
    for (int i = 0; i < 8; ++i)
        c.noiseBuf[i] = c.qmean / 16 + 1;
    c.maxNoise = 0;
    ClearRelearnCounters(c);
    // Brings outlying seconds into range: those below the threshold become 80% of the level, those
    // above twice the level are cut to it.
    for (int i = 0; i < 8; ++i) {
        if (c.qrsBuf[i] < t)
            c.qrsBuf[i] = static_cast<int32_t>(0.8 * c.qmean);
        else if (c.qrsBuf[i] > 2 * c.qmean)
            c.qrsBuf[i] = 2 * c.qmean;
    }
}

}  // namespace

// Takes one sample and returns 0, or the number of samples by which the beat just found lies back.
// InitQrsChannel must have run, and the first sample must come with first set.
int DetectQrsChannel(DetectorState& q, int ch, int32_t x, int first, const SQrsDetParam& p)
{
    Channel& c = q.ch[ch];
    // Set before anything else, because the threshold helpers read the ratio through this pointer.
    c.param = &p;
    if (first)
        ResetDetectionCounters(c);
    const int32_t f = QrsFilterChain(c, x, first);
    const int32_t d = ConfirmAfterBlanking(c, PickPeak(c, f, first));
    // Recorded during learning too, so the baseline-shift test has a filled ring when detection
    // starts.
    RecordRawSlope(c, x);
    if (c.second < 8) {
        LearnInitialLevels(c, d);
        return 0;
    }

    int result = 0;
    ++c.count;
    c.secondMax = std::max(c.secondMax, d);
    // A peak on a baseline shift becomes neither beat nor noise, though it has already entered
    // secondMax.
    if (d > 0 && !IsBaselineShift(c, c.slopePos, p.adGain)) {
        const int32_t rr = c.count - c.integP;
        if (d > c.thr)
            result = AcceptPeak(q, ch, c, d, rr, p);
        else
            RecordNoisePeak(c, d, rr);
    }
    // Tested on every sample, after the peak: a beat accepted just now has restarted the count and
    // so prevents a search-back.
    if (c.count > c.sbThresh && AcceptSearchBack(c, c.maxNoise, c.thr, c.count, c.sbThresh, c.sbTime))
        result = SearchBackBeat(q, ch, c);
    RelearnAfterSilence(c);
    return result;
}

} // namespace velmora::qrs
