/*
 * Computes averaged spectra, coherence, phase, cross-correlation and impulse response from one or
 * two leads. Each of these operations first passes its input through Prepare, whose empty series
 * stands for refused input, and checks its output pointers before the first write. The spectral
 * ones then average over 512-sample segments, while the two lag operations use the whole series.
 * PowerSpectrum leaves its first significant peak in peakIndex, and RF relies on that by calling
 * it for x and then y. UpdateDataFun stands apart and only shifts an integer array.
 */
#include <FcgCalc/FcgCalc.h>

#include "FcgSeries.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

using namespace fcg;

namespace {

// The decimated series of x, or an empty one when the rate is refused or fewer than `minimum`
// decimated samples result.
Series Prepare(const short* x, int n, int rate, int minimum)
{
    // At 500 Hz the step is 5; a step of 0 stands for a refused rate.
    const int step = DecimationStep(rate);
    if (x == nullptr || step == 0) return {};
    Series s = Decimate(x, n, step);
    if (static_cast<int>(s.size()) < minimum) return {};
    return s;
}

void Refuse(int* count)
{
    // The callers come here also when count itself is the null pointer.
    if (count != nullptr) *count = 0;
}

// The power of a 1 mV signal in sample units squared (the caller's display scale cancels).
float MillivoltPower(const ECGRECORD& rec)
{
    // For 1000 counts per millivolt this gives 1,000,000.
    const auto g = static_cast<float>(rec.countsPerMillivolt);
    return g * g;
}

// Both leads come from the same n and rate, so the two lists have equal length and one segment
// index serves both.
struct PairSpectra {
    std::vector<SegmentSpectrum> x;
    std::vector<SegmentSpectrum> y;
};

// Both leads decimated, less their single-precision means, cut into segments alike; empty when
// the call is refused.
PairSpectra PrepareSpectra(const short* x, const short* y, int n, int rate)
{
    Series sx = Prepare(x, n, rate, kSegmentLength);
    Series sy = Prepare(y, n, rate, kSegmentLength);
    if (sx.empty() || sy.empty()) return {};
    RemoveFloatMean(sx);
    RemoveFloatMean(sy);
    return {SegmentSpectra(sx), SegmentSpectra(sy)};
}

// The averaged cross spectrum X conj(Y) / 512 per bin.
std::array<Complex, kFcgSpectrumBins> CrossSpectrum(const PairSpectra& s)
{
    std::array<Complex, kFcgSpectrumBins> cross{};
    for (std::size_t seg = 0; seg < s.x.size(); ++seg) {
        // Multiplying by the conjugate leaves the phase difference between the leads. Segments
        // where that difference is steady add up, and those where it wanders cancel.
        for (int k = 0; k < kFcgSpectrumBins; ++k) cross[k] += s.x[seg][k] * std::conj(s.y[seg][k]) / double(kSegmentLength);
    }
    for (Complex& c : cross) c /= static_cast<double>(s.x.size());
    return cross;
}

std::vector<Complex> Padded(const Series& s, std::size_t n)
{
    // Entries beyond the series stay zero, which is the padding; n must be at least the length of
    // s.
    std::vector<Complex> data(n);
    for (std::size_t i = 0; i < s.size(); ++i) data[i] = static_cast<double>(s[i]);
    return data;
}

}  // namespace

CFcgCalc::~CFcgCalc() = default;

void CFcgCalc::PowerSpectrum(ECGRECORD* rec, int /*scale*/, short* x, int n, int rate, int leadKind, float* power,
                             float* freq, int* count, POWERSPECTRUM* findings)
{
    Series s = Prepare(x, n, rate, kSegmentLength);
    if (rec == nullptr || s.empty() || power == nullptr || freq == nullptr || count == nullptr || findings == nullptr)
        return Refuse(count);
    RemoveFloatMean(s);
    const auto p = AveragePower(SegmentSpectra(s));
    WriteFrequencies(freq);
    for (int k = 0; k < kFcgSpectrumBins; ++k) power[k] = static_cast<float>(p[k]);
    peakIndex = SpectrumFindings(power, leadKind, MillivoltPower(*rec), *findings);
    *count = kFcgSpectrumBins;
}

void CFcgCalc::RF(ECGRECORD* rec, int scale, short* x, short* y, int n, int rate, float* coherence, float* freq,
                  int* count, int* flag)
{
    const PairSpectra s = PrepareSpectra(x, y, n, rate);
    if (rec == nullptr || s.x.empty() || coherence == nullptr || freq == nullptr || count == nullptr || flag == nullptr)
        return Refuse(count);
    *flag = 0;
    float pxx[kFcgSpectrumBins];
    float pyy[kFcgSpectrumBins];
    POWERSPECTRUM discarded{};
    int bins = 0;
    // The order matters: each call overwrites peakIndex, and the flag below needs the one from y.
    // The frequencies are merely written twice with the same values.
    PowerSpectrum(rec, scale, x, n, rate, 1, pxx, freq, &bins, &discarded);
    PowerSpectrum(rec, scale, y, n, rate, 2, pyy, freq, &bins, &discarded);
    const auto cross = CrossSpectrum(s);
    float atPeak = -1.0f;  // no coherence where a power is 0: no flag there
    for (int k = 0; k < kFcgSpectrumBins; ++k) {
        // The product is formed in double because two large powers could overflow a float.
        const double both = static_cast<double>(pxx[k]) * static_cast<double>(pyy[k]);
        if (both == 0.0) continue;
        coherence[k] = static_cast<float>(std::abs(cross[k]) / std::sqrt(both));
        if (k == peakIndex) atPeak = coherence[k];
    }
    *flag = peakIndex != -1 && atPeak >= 0.0f && atPeak < 0.7f;
    *count = kFcgSpectrumBins;
}

void CFcgCalc::PhaseFrequency(short* x, short* y, int n, int rate, float* phase, float* freq, int* count, int* flag)
{
    const PairSpectra s = PrepareSpectra(x, y, n, rate);
    if (s.x.empty() || phase == nullptr || freq == nullptr || count == nullptr || flag == nullptr) return Refuse(count);
    *flag = 0;
    WriteFrequencies(freq);
    for (int k = 0; k < kFcgSpectrumBins; ++k) {
        Complex mx, my;
        for (std::size_t seg = 0; seg < s.x.size(); ++seg) {
            // The complex values are averaged before the division, so segments with opposing
            // phases cancel here, unlike in the cross spectrum of RF.
            mx += s.x[seg][k];
            my += s.y[seg][k];
        }
        mx /= static_cast<double>(s.x.size());
        my /= static_cast<double>(s.y.size());
        const Complex h = std::norm(my) != 0.0 ? mx / my : Complex();
        // The arctangent of the ratio cannot tell h from -h: -1 + i gives -pi/4, not 3pi/4. A zero
        // real part yields phase 0.
        phase[k] = h.real() != 0.0 ? static_cast<float>(std::atan(h.imag() / h.real())) : 0.0f;
    }
    int from = 0;
    while (from < kFcgSpectrumBins && freq[from] < 6.0f) ++from;
    // Keeps the index valid if no bin reaches 6 Hz. With steps of 100/512 Hz the search ends at
    // bin 31, 6.05 Hz.
    if (from == kFcgSpectrumBins) from = 0;
    // Tracks the bins of the lowest and highest phase, the earlier one on a tie. The distance of
    // 1.43 Hz means at least 8 bins, as 7 span only 1.37 Hz.
    int lowAt = from, highAt = from;
    for (int k = from + 1; k < kFcgSpectrumBins; ++k) {
        if (phase[k] < phase[lowAt]) lowAt = k;
        if (phase[k] > phase[highAt]) highAt = k;
    }
    *flag = phase[highAt] - phase[lowAt] >= 1.675516f && std::fabs(freq[highAt] - freq[lowAt]) >= 1.4285714f;
    *count = kFcgSpectrumBins;
}

void CFcgCalc::Xcorr(short* x, short* y, int n, int rate, int* corr, float* lag, int* count)
{
    Series sx = Prepare(x, n, rate, kMinLagSeries);
    Series sy = Prepare(y, n, rate, kMinLagSeries);
    if (sx.empty() || sy.empty() || corr == nullptr || lag == nullptr || count == nullptr) return Refuse(count);
    RemoveIntegerMean(sx);
    RemoveIntegerMean(sy);
    const auto m = static_cast<int64_t>(sx.size());
    for (int k = -kMaxLag; k <= kMaxLag; ++k) {
        int64_t sum = 0;
        // Starting at -k for negative lags keeps j + k from falling below 0: at k = -180 the first
        // pair is x[0] and y[180].
        for (int64_t j = std::max<int64_t>(0, -k); j < m && j + k < m; ++j)
            sum += static_cast<int64_t>(sx[static_cast<std::size_t>(j + k)]) * sy[static_cast<std::size_t>(j)];
        // Divides by the number of overlapping pairs, so long lags are not weakened. At least 181
        // samples leave one pair or more at lag 180.
        const int64_t r = sum / (m - std::abs(k));
        corr[k + kMaxLag] = static_cast<int>(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
    }
    WriteLags(lag);
    *count = kFcgLagValues;
}

void CFcgCalc::PIH(short* x, short* y, int n, int rate, float* h, float* lag, int* count, IMPULSERESPONSE* findings)
{
    Series sx = Prepare(x, n, rate, kMinLagSeries);
    Series sy = Prepare(y, n, rate, kMinLagSeries);
    if (sx.empty() || sy.empty() || h == nullptr || lag == nullptr || count == nullptr || findings == nullptr)
        return Refuse(count);
    RemoveFloatMean(sx);
    RemoveFloatMean(sy);
    // With 181 samples or more the power of two is at least 256, so entries up to 180 exist in
    // both inverse transforms.
    const std::size_t size = PaddedLength(sx.size());
    const double dn = static_cast<double>(size);
    std::vector<Complex> fx = Padded(sx, size);
    std::vector<Complex> fy = Padded(sy, size);
    std::vector<Complex> work;
    Fft(fx, work);
    Fft(fy, work);
    std::vector<Complex> transfer(size);
    std::vector<Complex> conjugate(size);
    for (std::size_t k = 0; k < size; ++k) {
        const double syy = std::norm(fy[k]) / dn;
        const Complex sxy = fx[k] * std::conj(fy[k]) / dn;
        // The factor dn cancels, leaving X / Y per frequency; where y has no power the response is
        // set to 0 instead of dividing by zero.
        transfer[k] = syy != 0.0 ? sxy / syy : Complex();
        // For real series, conjugating the transfer function reverses the response in time, which
        // brings the negative lags to the front of the second transform.
        conjugate[k] = std::conj(transfer[k]);
    }
    std::vector<double> forward, backward;
    InverseFftReal(transfer, work, forward);
    InverseFftReal(conjugate, work, backward);
    // Negative lags from the transform of the conjugate: lag -L is its entry L.
    for (int k = -kMaxLag; k < 0; ++k) h[k + kMaxLag] = static_cast<float>(backward[static_cast<std::size_t>(-k)]);
    // Lag 0 comes from the forward transform and lands at h[180], the middle of the axis.
    for (int k = 0; k <= kMaxLag; ++k) h[k + kMaxLag] = static_cast<float>(forward[static_cast<std::size_t>(k)]);
    WriteLags(lag);
    *findings = ImpulseFindings(h);
    *count = kFcgLagValues;
}

void CFcgCalc::UpdateDataFun(int* data, int n)
{
    if (data == nullptr || n <= 0) return;
    // The cast keeps the low 16 bits: a minimum of -300 raises all values by 300, and one of 40000
    // reads as -25536 and raises them by 25536.
    const auto low = static_cast<int16_t>(*std::min_element(data, data + n));
    if (low >= 0) return;
    // The difference is taken in 64 bits and capped, since raising a value near INT_MAX would
    // overflow an int.
    for (int i = 0; i < n; ++i) data[i] = static_cast<int>(std::min<int64_t>(int64_t{data[i]} - low, INT_MAX));
}
