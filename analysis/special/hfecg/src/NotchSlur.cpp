/*
 * Counts notches and slurs of single beats in one lead. AnalyseBeat finds the QRS limits on the
 * smoothed signal, cuts the same range out of the raw signal, decides whether the main deflection
 * points up or down, and hands the segment with its extrema to CountNotches and CountSlurs. An
 * upward segment is first narrowed around its peak and its extrema are found again, since
 * positions are relative to the segment they came from. The functions share no state; the sampling
 * rate enters through the limits from LimitsFor.
 */
#include "NotchSlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hfecg {

// The spacing limits stay fractional and the comparisons decide which whole spacings pass. At 1000
// Hz these are 2 to 7 samples for notches and 5 or 6 for slurs; the window is 150 samples and the
// smoothing width 18.
NotchSlurLimits LimitsFor(int rate)
{
    NotchSlurLimits l;
    l.notchMin = rate * 0.00167;
    l.notchMax = rate * 0.007;
    l.slurMin = rate * 0.004;
    l.slurMax = rate * 0.007;
    l.window = static_cast<int>(static_cast<float>(rate) * 0.15f);
    l.smoothing = static_cast<int>(rate * 0.018);
    return l;
}

std::vector<float> MovingAverage(const std::vector<float>& x, int width)
{
    if (width <= 0) return x;
    const int count = static_cast<int>(x.size());
    const int half = width / 2;
    std::vector<float> s(x.size());
    for (int i = 0; i < count; ++i) {
        const int from = std::max(i - half, 0);
        const int to = std::min(i + half, count - 1);
        float sum = 0.0f;
        for (int j = from; j <= to; ++j) sum += x[static_cast<std::size_t>(j)];
        // Away from the ends 2 * half + 1 values are divided by width: for width 18, 19 values of
        // 90 give 95, while a clipped window divides by its own count and gives 90.
        const bool whole = i - half >= 0 && i + half < count;
        s[static_cast<std::size_t>(i)] = sum / static_cast<float>(whole ? width : to - from + 1);
    }
    return s;
}

namespace {

float Step(const std::vector<float>& z, int j) { return z[static_cast<std::size_t>(j) + 1] - z[static_cast<std::size_t>(j)]; }
float At(const std::vector<float>& z, int j) { return z[static_cast<std::size_t>(j)]; }

// Index in `values` of the first largest (or smallest) of z at the given positions.
std::size_t FirstExtreme(const std::vector<float>& z, const std::vector<int>& positions, bool largest)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const float v = At(z, positions[i]);
        if (largest ? v > At(z, positions[best]) : v < At(z, positions[best])) best = i;
    }
    return best;
}

std::size_t FirstSmallest(const std::vector<float>& z, std::size_t from, std::size_t to)
{
    std::size_t best = from;
    for (std::size_t i = from + 1; i <= to; ++i) {
        if (z[i] < z[best]) best = i;
    }
    return best;
}

// The upward case re-analyses the segment from the minimum before the main peak to just before
// the minimum after it.
std::vector<float> AroundPeak(const std::vector<float>& z, std::size_t k)
{
    const std::size_t l = FirstSmallest(z, 0, k);
    std::size_t end = z.size() - 1;
    if (k + 1 <= z.size() - 1) {
        const std::size_t r = FirstSmallest(z, k + 1, z.size() - 1) - (k + 1);
        // r counts from k + 1, so k + r is the sample before the minimum. For {3, 1, 5, 2, 0, 4}
        // and k = 2, l is 1, r is 1 and the result is {1, 5, 2}.
        if (k + r < z.size() - 1) end = k + r;
    } else {
        end = k;
    }
    return std::vector<float>(z.begin() + static_cast<std::ptrdiff_t>(l), z.begin() + static_cast<std::ptrdiff_t>(end) + 1);
}

}  // namespace

std::vector<int> Extrema(const std::vector<float>& z)
{
    std::vector<int> at;
    const int m = static_cast<int>(z.size());
    for (int j = 0; j + 2 < m; ++j) {
        const float before = Step(z, j);
        const float after = Step(z, j + 1);
        // Both steps must be non-zero, so a flat top such as {1, 3, 3, 2} yields no extremum.
        // Positions run from 1 to m - 2, which keeps Step valid at each of them.
        if ((before < 0 && after > 0) || (before > 0 && after < 0)) at.push_back(j + 1);
    }
    return at;
}

int CountNotches(const std::vector<float>& z, const std::vector<int>& extrema, int peak, bool upward,
                 const NotchSlurLimits& limits)
{
    const auto found = std::find(extrema.begin(), extrema.end(), peak);
    if (found == extrema.end()) return 0;
    const int c = static_cast<int>(found - extrema.begin());
    const int last = static_cast<int>(extrema.size()) - 2;
    int notches = 0;
    for (int j = 0; j <= last; ++j) {
        if (j == c - 1 || j == c) continue;  // the pairs that end or start at the peak
        const bool before = j < c;
        const int a = extrema[static_cast<std::size_t>(j)];
        const int b = extrema[static_cast<std::size_t>(j) + 1];
        const int spacing = b - a;
        if (spacing < limits.notchMin || spacing > limits.notchMax) continue;
        // Before a positive peak a reversal is a maximum then a minimum, after it a minimum then a
        // maximum; a negative deflection swaps the two. On a rising flank at 1000 Hz, 400 at index
        // 10 and 370 at index 13 form a notch: spacing 3, difference 30.
        const bool maxThenMin = upward == before;
        const bool shape = maxThenMin ? (Step(z, a) < 0 && Step(z, b) > 0) : (Step(z, a) > 0 && Step(z, b) < 0);
        const double difference = maxThenMin ? double(At(z, a)) - At(z, b) : double(At(z, b)) - At(z, a);
        if (shape && difference > 0 && difference <= kNotchSlurAmplitude) ++notches;
    }
    return notches;
}

int CountSlurs(const std::vector<float>& z, const std::vector<int>& extrema, const NotchSlurLimits& limits)
{
    const int m = static_cast<int>(z.size());
    std::vector<float> e(z.size(), 0.0f);
    // The second difference is stored one sample after its centre; entries 0 and 1 stay zero and
    // so take part in no sign change.
    for (int j = 2; j < m; ++j) e[static_cast<std::size_t>(j)] = At(z, j) - 2 * At(z, j - 1) + At(z, j - 2);
    std::vector<int> inflections;
    for (int j = 0; j + 1 < m; ++j) {
        const float here = e[static_cast<std::size_t>(j)];
        const float next = e[static_cast<std::size_t>(j) + 1];
        if ((here > 0 && next < 0) || (here < 0 && next > 0)) inflections.push_back(j + 1);
    }
    int slurs = 0;
    for (std::size_t i = 0; i + 1 < inflections.size(); ++i) {
        const int a = inflections[i];
        const int b = inflections[i + 1];
        const bool enclosesExtremum = std::any_of(extrema.begin(), extrema.end(), [&](int p) { return p >= a && p <= b; });
        if (enclosesExtremum || b - a <= limits.slurMin || b - a >= limits.slurMax) continue;
        // b can be the last index, where Step(z, b) would read past the end.
        if (std::fabs(double(At(z, b)) - At(z, a)) > kNotchSlurAmplitude || b + 1 >= m) continue;
        // The angles come from steps in amplitude units per sample. Steps of 20 then 2 give 1.52 -
        // 1.11 = 0.41 and count; 20 then 10 give 0.05 and do not.
        if (std::atan(double(Step(z, a))) - std::atan(double(Step(z, b))) >= 0.3) ++slurs;
    }
    return slurs;
}

namespace {

struct QrsLimits {
    int start = 0;
    int end = 0;
};

// The first and last step of s[p .. e] larger than a quarter of its largest step; false when the
// window is flat.
bool FindQrs(const std::vector<float>& s, int p, int e, QrsLimits& q)
{
    float largest = 0.0f;
    for (int j = p; j < e; ++j) largest = std::max(largest, std::fabs(Step(s, j)));
    if (largest == 0.0f) return false;
    q.start = -1;
    for (int j = p; j < e; ++j) {
        if (std::fabs(Step(s, j)) <= largest / 4) continue;
        if (q.start < 0) q.start = j;
        q.end = j;
    }
    return true;
}

}  // namespace

BeatCounts AnalyseBeat(const std::vector<float>& x, const std::vector<float>& s, int p, int lastSample,
                       const NotchSlurLimits& limits)
{
    const int e = std::min(p + limits.window, lastSample);
    QrsLimits q;
    // FindQrs reads s up to index e, so the range checks must come before it. A QRS with a single
    // large step is dropped too.
    if (p < 0 || e <= p || e >= static_cast<int>(s.size()) || !FindQrs(s, p, e, q) || q.end <= q.start) return {};
    // The reference point lies a fixed 40 samples before the steepest step of the QRS.
    int steepest = 1;
    for (int j = 2; j <= q.end - q.start; ++j) {
        if (std::fabs(s[static_cast<std::size_t>(q.start + j)] - s[static_cast<std::size_t>(q.start + j - 1)]) >
            std::fabs(s[static_cast<std::size_t>(q.start + steepest)] - s[static_cast<std::size_t>(q.start + steepest - 1)]))
            steepest = j;
    }
    const int ref = q.start + steepest - 40;
    if (ref < 0) return {};
    const std::vector<float> z(x.begin() + q.start, x.begin() + q.end + 1);
    const std::vector<int> extrema = Extrema(z);
    BeatCounts counts;
    if (s[static_cast<std::size_t>(q.start)] <= s[static_cast<std::size_t>(ref)]) {
        if (extrema.empty()) return {};
        const int k = extrema[FirstExtreme(z, extrema, true)];
        const std::vector<float> around = AroundPeak(z, static_cast<std::size_t>(k));
        const std::vector<int> aroundExtrema = Extrema(around);
        // When the minimum directly follows the peak, the narrowed segment ends at the peak, which
        // is then no extremum, so the list can be empty.
        if (!aroundExtrema.empty()) {
            const int peak = aroundExtrema[FirstExtreme(around, aroundExtrema, true)];
            counts.notches = CountNotches(around, aroundExtrema, peak, true, limits);
        }
        counts.slurs = CountSlurs(around, aroundExtrema, limits);
    } else {
        if (!extrema.empty()) {
            const int k = extrema[FirstExtreme(z, extrema, false)];
            counts.notches = CountNotches(z, extrema, k, false, limits);
        }
        counts.slurs = CountSlurs(z, extrema, limits);
    }
    return counts;
}

}  // namespace hfecg
