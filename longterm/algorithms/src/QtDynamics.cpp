// QT, QTc and QT dispersion of a batch of beats. The most regular normal beat of the batch is
// resampled to 200 Hz per lead, smoothed, high-passed in both directions and smoothed again;
// Q onset is the sharpest bend before the QRS after a flat stretch, T end the sharpest bend (or
// the first turn) after the steepest descent of the T wave, searched within the beat's RR. The
// batch's QT runs from the earliest Q onset of all leads to the latest T end of the leads whose
// T wave is not flat (of all leads when every T wave is flat); the dispersion is taken over the
// same leads.
#include <VelmoraZip/StQt.h>

#include "QtResample.h"
#include "Refuse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

constexpr int kRate = velmora::qt::kWorkingRate;
constexpr int kNotMeasuredQ = 60;      // lead positions given to a lead that cannot be measured
constexpr int kNotMeasuredT = 120;
constexpr int kFlatPasses = 1000;      // relaxations of the flat-point threshold before giving up
constexpr int kMinSamples = 120;       // the QRS search and Q onset read up to index 98
constexpr int32_t kQtDynamicsMaxRate = 100000;
constexpr int kSearchBeats = 119;

struct Remembered {
    int32_t qt = 400;
    int32_t qtc = 400;
    int32_t dispersion = 0;
};
Remembered g_last;

// Truncation toward zero into int32, NaN as 0.
int32_t Truncate(double v)
{
    if (!(v == v))
        return 0;
    v = std::clamp(v, static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(v);
}

// The per-lead work buffers, sized once per call.
struct Work {
    std::vector<int32_t> raw;
    std::vector<int32_t> mid;   // 100 Hz stage of low rates
    std::vector<int32_t> x;     // 200 Hz
    std::vector<double> y, z, s;
};

// Samples of lead c at 200 Hz (n values).
void To200Hz(const int16_t* block, int leads, int c, int64_t first, int length, int rate, int n, Work* w)
{
    w->raw.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        w->raw[static_cast<std::size_t>(i)] = block[(first + i) * leads + c];
    w->x.assign(static_cast<std::size_t>(n), 0);
    if (rate > kRate) {
        velmora::qt::ResampleLinear(w->raw, rate, kRate, &w->x);
        return;
    }
    const int m = (n + 1) / 2;
    w->mid.assign(static_cast<std::size_t>(m), 0);
    velmora::qt::ResampleLinear(w->raw, rate, kRate / 2, &w->mid);
    for (int i = 0; i < m; ++i) {
        w->x[static_cast<std::size_t>(2 * i)] = w->mid[static_cast<std::size_t>(i)];
        if (i + 1 < m)
            w->x[static_cast<std::size_t>(2 * i + 1)] =
                (w->mid[static_cast<std::size_t>(i)] + w->mid[static_cast<std::size_t>(i + 1)]) >> 1;
    }
}

// Smoothing, zero-phase high-pass at 0.64 Hz and the 7-point quadratic Savitzky-Golay filter.
void Condition(Work* w, int n)
{
    const std::vector<int32_t>& x = w->x;
    std::vector<double>& y = w->y;
    y.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = 2; j <= n - 4; ++j)
        y[j] = 0.25 * (x[j - 1] + x[j] + x[j + 1] + x[j + 2]) - ((x[j - 1] + x[j + 3]) / 2) / 4;
    y[0] = y[1] = y[2];
    y[n - 3] = y[n - 2] = y[n - 1] = y[n - 4];

    const double k = std::tan(0.01005309632);
    const double b0 = 1.0 / (1.0 + k);
    const double b1 = -b0;
    const double a = (1.0 - k) / (1.0 + k);
    std::vector<double>& z = w->z;
    z.assign(static_cast<std::size_t>(n), 0.0);
    double prevV = 0.0, prevZ = 0.0;
    for (int j = 0; j < n; ++j) {
        const double v = y[j] - y[0];
        z[j] = b0 * v + b1 * prevV + a * prevZ;
        prevV = v;
        prevZ = z[j];
    }
    const double last = z[n - 1];
    double nextV = 0.0, nextU = 0.0;
    for (int j = n - 1; j >= 1; --j) {
        const double v = z[j] - last;
        const double u = b0 * v + b1 * nextV + a * nextU;
        nextV = v;
        nextU = u;
        y[j] = u;  // y now holds the high-passed wave
    }
    y[0] = 0.0;

    std::vector<double>& s = w->s;
    s.assign(static_cast<std::size_t>(n), 0.0);
    static constexpr double kSg[7] = {-10, 15, 30, 35, 30, 15, -10};
    for (int j = 3; j <= n - 4; ++j) {
        double sum = 0.0;
        for (int t = 0; t < 7; ++t)
            sum += kSg[t] * y[j - 3 + t];
        s[j] = sum * 0.009523809523809525;
    }
    s[0] = s[1] = s[2] = s[3];
    s[n - 3] = s[n - 2] = s[n - 1] = s[n - 4];
}

struct LeadPoints {
    int q = kNotMeasuredQ;
    int t = kNotMeasuredT;
    bool measured = false;
    double fall = 0.0;  // the T wave's fall from its peak to its end
};

// A T wave falling less than 50 uV from its peak to its end is flat: its end is lost in the
// baseline's noise and drift (on a flat T of V1 the bend search lands anywhere on the baseline).
constexpr double kFlatT = 0.05;  // mV

// Q onset: a flat stretch before the QRS, the QRS start after it, and the sharpest bend between.
// Returns false when no flat stretch qualifies within the bounded relaxations.
bool QOnset(const std::vector<double>& s, int q, double amplitude, double gain, int* onset)
{
    double th = std::max(0.02 * amplitude, 0.02 * gain);
    int flat = -1;
    for (int pass = 0; pass < kFlatPasses && flat < 0; ++pass) {
        const double m4 = pass == 0 ? 4.0 : 8.0;
        const double m3 = pass == 0 ? 3.0 : 6.0;
        if (pass >= 2)
            th += gain / 1000.0;
        for (int i = q - 4; i >= q - 15; --i) {
            double steepest = 0.0;
            for (int t = i - 4; t <= i; ++t)
                steepest = std::max(steepest, std::fabs(s[t] - s[t - 1]));
            if (steepest < th && std::fabs(s[i] - s[i - 4]) < m4 * th && std::fabs(s[i] - s[i - 2]) < m3 * th &&
                std::fabs(s[i - 4] - s[i - 2]) < m3 * th && std::fabs(s[i]) < 0.1 * gain + th) {
                flat = i - 4;
                break;
            }
        }
    }
    if (flat < 0)
        return false;

    int start = 0;
    const double bump = 0.015 * amplitude;
    const double step = 0.02 * amplitude;
    for (int k = flat + 2; k < q - 2; ++k) {
        if ((s[k] - s[k - 2] > bump && s[k] - s[k + 2] > bump) || (s[k - 2] - s[k] > bump && s[k + 2] - s[k] > bump)) {
            start = k + 1;
            break;
        }
        const double d[7] = {s[k] - s[k + 2],     s[k + 2] - s[k + 4], s[k + 3] - s[k + 5], s[k + 4] - s[k + 6],
                             s[k + 5] - s[k + 7], s[k + 6] - s[k + 8], s[k + 7] - s[k + 9]};
        const bool allUp = std::all_of(d, d + 7, [&](double v) { return v > step; });
        const bool allDown = std::all_of(d, d + 7, [&](double v) { return v < -step; });
        if (allUp || allDown) {
            start = k + 4;
            break;
        }
    }
    if (start == 0)
        start = flat + 6;

    const int b = flat + 2 > start - 2 ? flat : flat + 2;
    const int positions = start - b - 2;
    int best = b;
    double bestBend = -1.0;
    for (int p = b; p < b + positions; ++p) {
        const double bend =
            std::fabs(std::atan(125.0 * (s[p + 2] - s[p]) / gain) - std::atan(125.0 * (s[p] - s[p - 2]) / gain));
        if (bend > bestBend) {
            bestBend = bend;
            best = p;
        }
    }
    *onset = best;
    return true;
}

// T end after the T peak, the steepest point and the next extremum of the curvature product.
// The searches follow the beat's RR (`beat`, in 200 Hz samples from this QRS to the next): the T
// peak is sought from 0.6 X (at most 200 ms) after the QRS up to half the RR, and never later than
// 240 ms before the next QRS, where its P wave may stand; a later peak widens the two searches
// after it in proportion, as a long QT has a wide T wave. Nothing is read past 90 ms before the
// next QRS. A fixed multiple of X alone would cap every QT longer than about 1.16 X.
int TEnd(const std::vector<double>& s, int n, int q, int x, int beat, double* fall)
{
    // c(k) reads 8 samples either side: every search stays within [8, n - 9].
    const int lo = 8, hi = n - 9;
    auto clampIndex = [&](int k) { return std::clamp(k, lo, hi); };
    auto c = [&](int k) { return (s[k - 8] - s[k]) * (s[k] - s[k + 8]); };
    auto smallest = [&](int from, int to) {
        from = clampIndex(from);
        to = std::min(to, hi + 1);
        int at = from;
        double best = 1000.0;
        for (int k = from; k < to; ++k)
            if (c(k) < best) {
                best = c(k);
                at = k;
            }
        return at;
    };
    const int stop = q + beat - 18;  // c(k) then still ends before the next QRS begins
    const int peakFrom = q + std::min(static_cast<int>(0.6 * x), 40);
    const int peakTo = std::min(std::max(q + static_cast<int>(0.8 * x), q + std::min(beat / 2, beat - 48)), stop);
    const int p = smallest(peakFrom, peakTo);
    const int reach = static_cast<int>(0.18 * std::max(static_cast<double>(x), (p - q) / 0.7));
    int steep = p;
    {
        double best = -1000.0;
        for (int k = p; k < std::min({p + reach, hi + 1, stop}); ++k)
            if (c(k) > best) {
                best = c(k);
                steep = k;
            }
    }
    const int e = smallest(steep, std::min(steep + reach, stop));
    const double a = std::fabs(s[p] - s[e]);
    *fall = a;
    int f = steep;
    for (int k = steep; k < e; ++k)
        if (std::fabs(s[k] - s[steep]) > 0.8 * a) {
            f = k;
            break;
        }
    const int b = f + 2 > e - 2 ? f : f + 2;
    int best = b;
    double bestBend = -1.0;
    for (int pos = b; pos <= e - 3; ++pos) {
        const double after = std::atan(s[pos + 2] - s[pos]);
        const double before = std::atan(s[pos] - s[pos - 2]);
        if (after * before < 0.0)
            return f + (pos - b);
        const double bend = std::fabs(after - before);
        if (bend > bestBend) {
            bestBend = bend;
            best = pos;
        }
    }
    return f + (best - b);
}

LeadPoints QtDynamicsMeasureLead(const std::vector<double>& s, int n, double gain, int x, int beat)
{
    LeadPoints pts;
    if (gain <= 0.0)
        return pts;
    int up = 40, down = 40;
    double dMax = -std::numeric_limits<double>::infinity(), dMin = std::numeric_limits<double>::infinity();
    for (int j = 40; j <= 79; ++j) {
        const double d = s[j] - s[j - 1];
        if (d > dMax) {
            dMax = d;
            up = j;
        }
        if (d <= dMin) {
            dMin = d;
            down = j;
        }
    }
    const int q = std::min(up, down);
    const auto [lo, hi] = std::minmax_element(s.begin() + (q - 20), s.begin() + (q + 20));
    const double amplitude = *hi - *lo;
    if (amplitude < 0.2 * gain)
        return pts;
    int onset = 0;
    if (!QOnset(s, q, amplitude, gain, &onset))
        return pts;
    pts.q = onset;
    pts.t = TEnd(s, n, q, x, beat, &pts.fall);
    pts.measured = true;
    return pts;
}

void Fill(QtSynDetectOutput* out, int32_t count, const Remembered& v)
{
    for (int32_t i = 0; i < count; ++i) {
        out->qt[i] = v.qt;
        out->qtc[i] = v.qtc;
        out->dispersion[i] = v.dispersion;
    }
}

int32_t Remember(QtSynDetectOutput* out, const QtSynDetectInput& in, const char* check)
{
    if (check != nullptr)
        velmora::Refuse("QTSynDetect", kQtDone, check);
    Fill(out, in.beatCount, g_last);
    return kQtDone;
}

double Corrected(int32_t qt, int32_t rrMs, int32_t code)
{
    const double rr = rrMs / 1000.0;
    switch (code) {
    case kQtcHodges400: return qt + 400.0 * (1.0 - std::sqrt(rr));
    case kQtcFridericia: return qt / std::cbrt(rr);
    case kQtcFramingham: return qt + 0.154 * (1000 - rrMs);
    case kQtcNone: return 0.0;
    default: return qt / std::sqrt(rr);
    }
}

}  // namespace

uint8_t GetQTSynDetectVersion() { return 16; }

int32_t QTSynDetect(QtSynDetectOutput* out, const QtSynDetectInput* in)
{
    if (out == nullptr || in == nullptr || out->qt == nullptr || out->qtc == nullptr || out->dispersion == nullptr ||
        in->samples == nullptr || in->rPositions == nullptr || in->beatFlags == nullptr)
        return velmora::Refuse("QTSynDetect", kQtNullPointer, "a record, array or sample pointer is null");
    if (in->beatCount < 5)
        return Remember(out, *in, nullptr);
    if (in->sampleRate < 1 || in->sampleRate > kQtDynamicsMaxRate)
        return Remember(out, *in, "sample rate outside 1..100000");
    if (in->leads < 1 || in->leads > kQtMaxLeads)
        return Remember(out, *in, "lead count outside 1..18");

    // The most regular beat of flag 0 (beat 1 is the first candidate whatever its flag).
    const int32_t* r = in->rPositions;
    const int last = std::min(in->beatCount - 2, kSearchBeats);
    auto irregularity = [&](int k) {
        return std::llabs(static_cast<int64_t>(r[k - 1]) - 2 * static_cast<int64_t>(r[k]) + r[k + 1]);
    };
    int chosen = 1;
    int64_t best = irregularity(1);
    for (int k = 2; k <= last; ++k)
        if (in->beatFlags[k] == 0 && irregularity(k) < best) {
            best = irregularity(k);
            chosen = k;
        }
    if (chosen == 1 && in->beatFlags[1] != 0)
        return Remember(out, *in, nullptr);
    const int64_t rr = static_cast<int64_t>(r[chosen]) - r[chosen - 1];
    if (rr <= 0)
        return Remember(out, *in, "R positions not ascending");

    const int rate = in->sampleRate;
    const int pre = static_cast<int>(0.3 * rate);
    const int length = static_cast<int>(1.6 * rate);
    const int64_t first = static_cast<int64_t>(r[chosen]) - pre;
    if (first < 0 || first + length > in->frames)
        return Remember(out, *in, "the measured beat's window leaves the block");
    const int n = velmora::qt::WorkingSamples(rate);
    if (n < kMinSamples)
        return Remember(out, *in, "window too short at this rate");

    const double gain = in->gain;
    const int x = static_cast<int>(80.0 * std::sqrt(static_cast<double>(rr) / rate));
    const int beat = static_cast<int>(std::min<int64_t>(rr * kRate / rate, n));  // RR in 200 Hz samples
    Work work;
    std::vector<LeadPoints> points(static_cast<std::size_t>(in->leads));
    bool anyT = false;
    for (int c = 0; c < in->leads; ++c) {
        To200Hz(in->samples, in->leads, c, first, length, rate, n, &work);
        Condition(&work, n);
        points[c] = QtDynamicsMeasureLead(work.s, n, gain, x, beat);
        anyT = anyT || (points[c].measured && points[c].fall >= kFlatT * gain);
    }
    int earliestQ = std::numeric_limits<int>::max(), latestT = std::numeric_limits<int>::min();
    int shortest = std::numeric_limits<int>::max(), longest = std::numeric_limits<int>::min();
    // The T end and the lead QTs come from the leads with a T wave to measure; when every T wave
    // is flat, from all leads.
    for (int c = 0; c < in->leads; ++c) {
        const LeadPoints& p = points[c];
        earliestQ = std::min(earliestQ, p.q);
        if (anyT && p.measured && p.fall < kFlatT * gain)
            continue;
        latestT = std::max(latestT, p.t);
        shortest = std::min(shortest, p.t - p.q);
        longest = std::max(longest, p.t - p.q);
    }
    Remembered v;
    v.qt = (latestT - earliestQ) * 1000 / kRate;
    v.dispersion = (longest - shortest) * 1000 / kRate;
    const int32_t rrMs = Truncate(1000.0 * static_cast<double>(rr) / rate);
    v.qtc = rrMs > 0 ? Truncate(Corrected(v.qt, rrMs, in->correction)) : 0;
    g_last = v;
    Fill(out, in->beatCount, v);
    return kQtDone;
}

namespace velmora::qt {

int WorkingSamples(int rate)
{
    const int64_t length = static_cast<int64_t>(1.6 * rate);
    if (rate > kRate)
        return static_cast<int>(length * kRate / rate);
    return 2 * static_cast<int>(length * (kRate / 2) / rate) - 1;
}

void ResampleLinear(const std::vector<int32_t>& in, int rate, int target, std::vector<int32_t>* out)
{
    const int64_t g = std::gcd(rate, target);
    const int64_t inStep = target / g;
    const int64_t outStep = rate / g;
    const int64_t len = static_cast<int64_t>(in.size());
    std::fill(out->begin(), out->end(), 0);
    if (len == 0 || out->empty())
        return;
    (*out)[0] = in[0];
    for (std::size_t m = 1; m < out->size(); ++m) {
        const int64_t t = static_cast<int64_t>(m) * outStep;
        const int64_t j = t / inStep - 1;  // the input at or before t
        const int64_t offset = t - (j + 1) * inStep;
        if (j < 0) {  // before input 1 when the target rate is the higher one
            (*out)[m] = in[0];
            continue;
        }
        if (offset == 0) {
            if (j >= len)
                break;
            (*out)[m] = in[static_cast<std::size_t>(j)];
            continue;
        }
        if (j + 1 >= len)
            break;
        const int64_t a = in[static_cast<std::size_t>(j)];
        const int64_t b = in[static_cast<std::size_t>(j + 1)];
        (*out)[m] = static_cast<int32_t>(a + (b - a) * offset / inStep);
    }
}

}  // namespace velmora::qt
