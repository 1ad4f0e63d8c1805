// Time-domain measures, the triangular measures (TINN and triangular index) and the report's RR
// and heart-rate histograms. Means and deviations accumulate in single precision, the squared
// deviations coming from the power function as the measures have always been computed.
#include <HrvCalc/Hrvana.h>

#include "HrvStore.h"

#include <array>
#include <cmath>
#include <cstdlib>

using hrvcalc::store;

namespace {

// Shell sort, ascending: gap n/2 halved down to 1, each element inserted among those a gap apart,
// moving an element only when it is strictly greater than the one being inserted.
template <typename T>
void ShellSort(T* x, int n)
{
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; ++i) {
            const T v = x[i];
            int j = i;
            for (; j >= gap && x[j - gap] > v; j -= gap) x[j] = x[j - gap];
            x[j] = v;
        }
}

// Histogram of `n` values in `bins` equal-width bins from the smallest to the largest value:
// edges[0 .. bins + 1], counts[0 .. bins] at most. A value on an edge belongs to the bin above it.
template <typename T>
void EqualWidthHistogram(T* x, int n, int bins, float* edges, short* counts)
{
    const float w = static_cast<float>(x[n - 1] - x[0]) / static_cast<float>(bins);
    edges[0] = static_cast<float>(x[0]);
    for (int k = 1; k <= bins + 1; ++k) edges[k] = edges[k - 1] + w;
    // Walk the sorted values; crossing an edge records how many values lie below it. The edge
    // index stops at `bins` (the largest value may reach that edge and get a count of its own);
    // without that stop a series of equal values (width 0) would walk past the edges.
    int k = 1;
    int c = 0;
    for (int i = 0; i < n; ++i)
        while (k <= bins && edges[k] <= static_cast<float>(x[i])) {
            counts[c++] = static_cast<short>(i);
            ++k;
        }
    counts[c] = static_cast<short>(n);
    for (int j = c; j >= 1; --j) counts[j] = static_cast<short>(counts[j] - counts[j - 1]);
}

// Mean accumulated in single precision (0 for no values).
template <typename T>
float Mean(const T* x, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += static_cast<float>(x[i]);
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

// Sample standard deviation (divisor n - 1; 0 below two values), the squared deviations from the
// power function accumulated in single precision.
template <typename T>
float SampleSd(const T* x, int n)
{
    if (n < 2) return 0.0f;
    const float mean = Mean(x, n);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum = static_cast<float>(sum + std::pow(static_cast<float>(x[i]) - mean, 2.0));
    return std::sqrt(sum / static_cast<float>(n - 1));
}

}  // namespace

float CHrvana::fun_smean(short* x, int n) { return Mean(x, n); }

float CHrvana::fun_fmean(float* x, int n) { return Mean(x, n); }

float CHrvana::fun_sstd(short* x, int n) { return SampleSd(x, n); }

float CHrvana::fun_fstd(float* x, int n) { return SampleSd(x, n); }

void CHrvana::fun_sort(short* x, int n) { ShellSort(x, n); }

void CHrvana::fun_fsort(float* x, int n) { ShellSort(x, n); }

void CHrvana::fun_timedomain_0(int n, short* rr, float* hr)
{
    HRV_parameter& p = store().result;
    p.meanRR = fun_smean(rr, n);
    p.meanHR = fun_fmean(hr, n);
    int nn50 = 0;
    int nn20 = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int d = std::abs(rr[i + 1] - rr[i]);
        if (d > 50) ++nn50;
        if (d > 20) ++nn20;
    }
    p.NN50 = nn50;
    p.NN20 = nn20;
    // Percent of the number of intervals, not of the number of differences.
    p.pNN50 = static_cast<float>(nn50 * 1.0 / (n * 1.0) * 100);
    p.pNN20 = static_cast<float>(nn20 * 1.0 / (n * 1.0) * 100);
}

void CHrvana::fun_timedomain_1(int n, float* x, float* hr)
{
    HRV_parameter& p = store().result;
    float* d = store().work.data();
    float sq = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        d[i] = x[i + 1] - x[i];
        sq += d[i] * d[i];
    }
    p.SDNN = fun_fstd(x, n);
    p.STDHR = fun_fstd(hr, n);
    p.RMSSD = n > 1 ? std::sqrt(sq / static_cast<float>(n - 1)) : 0.0f;
    p.SDSD = fun_fstd(d, n - 1);
    p.TINN = fun_TINN(x, n, &p.triIndex);
}

float CHrvana::fun_TINN(float* x, int n, float* index)
{
    constexpr int kBins = 520;
    constexpr float kWidth = 7.8125f;
    constexpr float kHalfWidth = 3.90625f;
    float hi = x[0];
    float lo = x[0];
    for (int i = 1; i < n; ++i) {
        if (x[i] > hi) hi = x[i];
        if (x[i] < lo) lo = x[i];
    }
    if (hi - lo <= kWidth) {
        *index = 1e-7f;
        return (hi - lo) * 1000.0f;
    }
    std::array<float, kBins> centre{};
    std::array<short, kBins> count{};
    centre[0] = -2000.0f;
    for (int j = 1; j < kBins; ++j) centre[j] = centre[j - 1] + kWidth;
    for (int j = 0; j < kBins; ++j)
        for (int i = 0; i < n; ++i)
            if (centre[j] - kHalfWidth < x[i] && x[i] <= centre[j] + kHalfWidth) ++count[j];
    int peak = 0;
    for (int j = 1; j < kBins; ++j)
        if (count[j] > count[peak]) peak = j;
    // No value inside the span of the bins: no histogram, no triangle.
    if (count[peak] == 0) {
        *index = 0.0f;
        return 0.0f;
    }
    *index = static_cast<float>(n) / static_cast<float>(count[peak]);
    int first = 0;
    while (count[first] == 0) ++first;
    int last = kBins - 1;
    while (count[last] == 0) --last;
    const float hp = count[peak];
    const float cp = centre[peak];
    // Each side: the least-squares line through the peak point fitted to the histogram outline;
    // its foot on the axis bounds the triangle. A side with no descent (the peak bin is the outer
    // non-empty bin, or the outline stays flat) has no line: its foot is that outer bin's centre.
    auto foot = [&](int from, int to, bool leftSide) {
        const int outer = leftSide ? from : to;
        float num = 0.0f;
        float den = 0.0f;
        for (int j = from; j <= to; ++j) {
            num += (count[j] - hp) * (centre[j] - cp);
            den += (centre[j] - cp) * (centre[j] - cp);
        }
        const float slope = den > 0.0f ? num / den : 0.0f;
        const bool descends = leftSide ? slope > 0.0f : slope < 0.0f;
        return descends ? cp - hp / slope : centre[outer];
    };
    const float left = foot(first, peak, true);
    const float right = foot(peak, last, false);
    return right - left;
}

void CHrvana::fun_datahist(short* x, int n, int bins, float* edges, short* counts)
{
    if (n <= 0 || bins <= 0) return;
    fun_sort(x, n);
    EqualWidthHistogram(x, n, bins, edges, counts);
}

void CHrvana::fun_dfloathist(float* x, int n, int bins, float* edges, short* counts)
{
    if (n <= 0 || bins <= 0) return;
    fun_fsort(x, n);
    EqualWidthHistogram(x, n, bins, edges, counts);
}

void CHrvana::CalcTDHist(short* rr, int n, HIST_para* hist)
{
    if (hist == nullptr) return;
    constexpr int kBins = 15;
    bool valid = rr != nullptr && n >= 1 && n <= kMaxIntervals;
    for (int i = 0; valid && i < n; ++i) valid = rr[i] > 0;
    if (!valid) {
        for (int k = 0; k < 20; ++k) {
            hist->rrEdges[k] = hist->hrEdges[k] = 0.0f;
            hist->rrCounts[k] = hist->hrCounts[k] = 0;
        }
        hist->binCount = 0;
        return;
    }
    std::array<short, kMaxIntervals> copy{};
    for (int i = 0; i < n; ++i) copy[i] = rr[i];
    fun_datahist(copy.data(), n, kBins, hist->rrEdges, hist->rrCounts);
    hist->binCount = kBins;
    std::array<float, kMaxIntervals> hr{};
    for (int i = 0; i < n; ++i) hr[i] = 60000.0f / static_cast<float>(rr[i]);
    fun_dfloathist(hr.data(), n, kBins, hist->hrEdges, hist->hrCounts);
    hist->binCount = kBins;
}
