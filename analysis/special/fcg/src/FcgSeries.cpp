/*
 * Turns a raw lead into a decimated, mean-free series, then into segment spectra and averaged
 * power, and reduces finished curves to 0/1 findings. The functions keep no state between calls; a
 * caller chains Decimate, one of the two in-place mean removals, SegmentSpectra and AveragePower.
 * The mean has to go before the segments are cut, because no later step subtracts an offset. Empty
 * results pass along the chain without error. Both findings functions start from the same strict
 * search for local extrema and compare heights by peak order, not by position.
 */
#include "FcgSeries.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fcg {

int DecimationStep(int rate) { return rate >= 100 && rate % 100 == 0 ? rate / 100 : 0; }

Series Decimate(const short* x, int n, int step)
{
    Series out;
    if (x == nullptr || n <= 0 || step <= 0) return out;
    // Counts the indices 0, step, 2 step, ... below n: n = 2556 with step 5 gives 2555 / 5 + 1 =
    // 512. The 64-bit type also keeps k * step below from overflowing an int.
    const int64_t m = std::min<int64_t>((static_cast<int64_t>(n) - 1) / step + 1, kMaxDecimated);
    out.resize(static_cast<std::size_t>(m));
    for (int64_t k = 0; k < m; ++k) out[static_cast<std::size_t>(k)] = x[k * step];
    return out;
}

std::size_t PaddedLength(std::size_t m)
{
    std::size_t n = 1;
    while (n < m) n *= 2;
    return n;
}

void RemoveFloatMean(Series& s)
{
    if (s.empty()) return;
    float sum = 0.0f;  // single precision, as the analysis always summed
    for (int32_t v : s) sum += static_cast<float>(v);
    // The cast drops the fraction, so a mean of -3.5 becomes -3 and the series keeps an offset of
    // less than one unit. Large float sums are rounded as they grow, so this mean can differ from
    // that of RemoveIntegerMean.
    const auto mean = static_cast<int16_t>(static_cast<int32_t>(sum / static_cast<float>(s.size())));
    for (int32_t& v : s) v -= mean;
}

void RemoveIntegerMean(Series& s)
{
    if (s.empty()) return;
    int64_t sum = 0;
    for (int32_t v : s) sum += v;
    // The length is cast to a signed type first; dividing by the unsigned size would turn a
    // negative sum into a huge positive one.
    const auto mean = static_cast<int32_t>(sum / static_cast<int64_t>(s.size()));
    for (int32_t& v : s) v -= mean;
}

void WriteFrequencies(float* freq)
{
    for (int i = 0; i < kFcgFrequencyValues; ++i) freq[i] = static_cast<float>(i * 100) / 512.0f;
}

void WriteLags(float* lag)
{
    for (int k = -kMaxLag; k <= kMaxLag; ++k) lag[k + kMaxLag] = static_cast<float>(k) / 100.0f;
}

std::vector<SegmentSpectrum> SegmentSpectra(const Series& s)
{
    std::vector<SegmentSpectrum> spectra;
    std::vector<Complex> data(kSegmentLength);
    std::vector<Complex> work(kSegmentLength);
    // Samples after the last full segment are dropped: 12000 samples give 45 segments, the last
    // starting at 11264, and the final 224 go unused.
    for (std::size_t start = 0; start + kSegmentLength <= s.size(); start += kSegmentStep) {
        // Fft leaves the previous spectrum in this buffer, so it is reloaded for each segment.
        data.assign(kSegmentLength, Complex());
        for (int t = 0; t < kSegmentLength; ++t) data[static_cast<std::size_t>(t)] = s[start + static_cast<std::size_t>(t)];
        Fft(data, work);
        SegmentSpectrum& bins = spectra.emplace_back();
        std::copy_n(data.begin(), kFcgSpectrumBins, bins.begin());
    }
    return spectra;
}

std::array<double, kFcgSpectrumBins> AveragePower(const std::vector<SegmentSpectrum>& spectra)
{
    std::array<double, kFcgSpectrumBins> power{};
    if (spectra.empty()) return power;
    for (const SegmentSpectrum& bins : spectra) {
        for (int k = 0; k < kFcgSpectrumBins; ++k) power[k] += std::norm(bins[k]) / kSegmentLength;
    }
    for (double& p : power) p /= static_cast<double>(spectra.size());
    return power;
}

namespace {

// Positions i + 1 where the series rises into i + 1 and falls after it (or the reverse).
std::vector<int> LocalExtrema(const float* v, int n, bool maxima)
{
    std::vector<int> at;
    // The first and last values can't be extrema, as both neighbours are needed. Both comparisons
    // are strict, so a flat top such as 1, 3, 3, 1 yields none.
    for (int i = 0; i + 2 < n; ++i) {
        const float before = v[i + 1] - v[i];
        const float after = v[i + 2] - v[i + 1];
        if (maxima ? (before > 0 && after < 0) : (before < 0 && after > 0)) at.push_back(i + 1);
    }
    return at;
}

// The maxima whose power exceeds a tenth of the eighth largest maximum; with fewer than eight
// maxima the smallest one sets the level, so every maximum is significant.
std::vector<int> SignificantPeaks(const float* power, const std::vector<int>& maxima)
{
    std::vector<float> values;
    for (int i : maxima) values.push_back(power[i]);
    std::sort(values.begin(), values.end());
    // The sort is ascending, so with nine values the eighth largest sits at index 1. The list must
    // not be empty, since values[rank] is read unconditionally.
    const std::size_t rank = values.size() >= 8 ? values.size() - 8 : 0;
    const float level = values[rank] / 10.0f;
    std::vector<int> peaks;
    for (int i : maxima) {
        if (power[i] > level) peaks.push_back(i);
    }
    return peaks;
}

bool GapsIrregular(const std::vector<int>& peaks)
{
    if (peaks.size() < 2) return false;
    const std::size_t gaps = peaks.size() - 1;
    double mean = 0.0;
    for (std::size_t i = 0; i < gaps; ++i) mean += peaks[i + 1] - peaks[i];
    mean /= static_cast<double>(gaps);
    double variance = 0.0;
    for (std::size_t i = 0; i < gaps; ++i) variance += std::pow(peaks[i + 1] - peaks[i] - mean, 2.0);
    // The limit is one squared bin. Peaks at 5, 9, 20, 22 have gaps 4, 11, 2 and a variance near
    // 14.9, which is irregular; gaps 7 and 8 give 0.25, which is not.
    return variance / static_cast<double>(gaps) > 1.0;
}

}  // namespace

int SpectrumFindings(const float* power, int leadKind, float reference, POWERSPECTRUM& f)
{
    f = POWERSPECTRUM{};
    const std::vector<int> maxima = LocalExtrema(power, kFcgSpectrumBins, true);
    if (maxima.empty()) return -1;
    // At least one peak survives for non-negative power, because a maximum is then positive and
    // exceeds a tenth of itself. p(0) and s.front() below depend on that.
    const std::vector<int> s = SignificantPeaks(power, maxima);
    const auto has = [&](std::size_t i) { return i < s.size(); };
    const auto p = [&](std::size_t i) { return power[s[i]]; };
    const bool v5 = leadKind == 1;
    const float r = reference;

    f.firstPeakRatio = has(1) && p(0) / p(1) <= (v5 ? 0.85f : 0.9f);
    f.spacingIrregular = GapsIrregular(s);
    f.firstPeakLow = p(0) < r / 50;
    // A missing harmonic takes no part: its comparisons drop out of the test.
    const float harmonic = v5 ? r / 5 : 5 * r / 50;
    const float quietBase = 4 * r / 50;
    const float quietHarmonic = v5 ? 3 * r / 50 : 4 * r / 50;
    const bool lowHarmonic = (has(2) && p(2) < harmonic) || (has(3) && p(3) < harmonic);
    // A lone peak at r / 100 lies below 4 r / 50 and has no harmonic to contradict it, so it
    // counts as quiet.
    const bool allQuiet = p(0) < quietBase && (!has(2) || p(2) < quietHarmonic) && (!has(3) || p(3) < quietHarmonic);
    f.harmonicsLow = lowHarmonic || allQuiet;
    for (std::size_t i = 4; i <= 9 && has(i); ++i) {
        if (p(i) > p(0)) f.laterPeakHigher = 1;
    }
    int aboveTwice = 0, aboveOneAndHalf = 0, aboveOnce = 0;
    for (std::size_t i = 0; i <= 3 && has(i); ++i) {
        aboveTwice += p(i) > 2 * r;
        aboveOneAndHalf += p(i) > 1.5f * r;
        aboveOnce += p(i) > r;
    }
    // Set by two of the first four peaks above 2 r, three above 1.5 r or four above r. A single
    // peak of 2.5 r adds one to each count and reaches none of these.
    f.peaksHigh = !(aboveTwice < 2 && aboveOneAndHalf < 3 && aboveOnce < 4);
    return s.front();
}

IMPULSERESPONSE ImpulseFindings(const float* h)
{
    IMPULSERESPONSE f{};
    const std::vector<int> maxima = LocalExtrema(h, kFcgLagValues, true);
    const std::vector<int> minima = LocalExtrema(h, kFcgLagValues, false);
    // A lone spike on a flat floor has no strict minimum, so it returns with all findings 0.
    if (maxima.empty() || minima.empty()) return f;
    float minV = h[minima.front()];
    for (int i : minima) minV = std::min(minV, h[i]);
    std::size_t main = 0;
    for (std::size_t i = 1; i < maxima.size(); ++i) {
        // The strict comparison keeps the earliest of equally high maxima.
        if (h[maxima[i]] > h[maxima[main]]) main = i;
    }
    const int at = maxima[main];
    const float maxV = h[at];

    f.negativeDominant = maxV < std::fabs(minV);
    f.sidePeaksHigh = (main > 0 && h[maxima[main - 1]] > 0.6f * maxV) ||
                      (main + 1 < maxima.size() && h[maxima[main + 1]] > 0.6f * maxV);
    // LocalExtrema returns ascending positions, which this binary search needs. It finds the first
    // minimum past the main peak; the entry before it is the nearest one on the other side.
    const auto after = std::upper_bound(minima.begin(), minima.end(), at);
    const bool valleyBefore = after != minima.begin() && h[*(after - 1)] > 0.3f * maxV;
    const bool valleyAfter = after != minima.end() && h[*after] > 0.3f * maxV;
    f.valleysShallow = valleyBefore || valleyAfter;
    const auto high = [&](int from) {
        return from >= 0 && from + 2 < kFcgLagValues && h[from] > 0.7f * maxV && h[from + 1] > 0.7f * maxV &&
               h[from + 2] > 0.7f * maxV;
    };
    // Needs three consecutive values above 0.7 of the peak directly before or after it, the peak
    // itself excluded. Near an edge the range check rejects the side: a peak at 1 gives from = -2.
    f.peakBroad = high(at - 3) || high(at + 1);
    return f;
}

}  // namespace fcg
