// Spectra of the signal-averaged leads and the frequency-domain ECG of two leads: averaged
// auto and cross spectra over 2048-point segments every 512 samples, coherence, transfer
// phase, impulse response and cross-correlation, each with its yes/no findings.
#include <VelmoraZip/Saecg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Turns sampled leads into spectra and lag curves and checks these against fixed limits. The
// two-lead functions and AutoPowerSpectrum first call Prepare, then write the output count and
// axis, and only then test whether the input is usable, so a return of 0 still leaves a valid axis
// and a zeroed curve. Except for Xcorr, which works on the samples directly, they build on
// AveragedSpectra. PowerSpectrum stands apart with its own 1024-point segments in double
// precision. Several work buffers are static, so calls that use the same one must not overlap in
// time.
constexpr int kSegment = 2048;
constexpr int kHop = 512;
constexpr double kZeroSpectrum = 0.0009;  // divisor standing in for a zero auto spectrum

// In-place radix-2 transform of N points, natural order in and out. sign -1 forward, +1 inverse
// (unscaled).
template <typename T, int N>
void Transform(std::array<std::complex<T>, N>& v, int sign)
{
    static_assert((N & (N - 1)) == 0);
    // j counts in bit-reversed order by carrying from the top bit down: for N = 8, i = 1, 2, 3
    // give j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (int i = 1, j = 0; i < N; ++i) {
        int bit = N >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
    }
    // Computed once per combination of T and N, in double and for the forward direction; the
    // inverse takes the conjugate.
    static const std::array<std::complex<double>, N / 2> roots = [] {
        std::array<std::complex<double>, N / 2> r{};
        for (int k = 0; k < N / 2; ++k)
            r[static_cast<std::size_t>(k)] = std::polar(1.0, -2.0 * std::numbers::pi * k / N);
        return r;
    }();
    for (int len = 2; len <= N; len <<= 1) {
        // A stage of length len needs every N / len-th root: for N = 2048 and len = 8 that is
        // every 256th.
        const int step = N / len;
        for (int i = 0; i < N; i += len)
            for (int k = 0; k < len / 2; ++k) {
                std::complex<double> w = roots[static_cast<std::size_t>(k * step)];
                if (sign > 0)
                    w = std::conj(w);
                const std::complex<T> tw(static_cast<T>(w.real()), static_cast<T>(w.imag()));
                // Both inputs are read before either output is stored, since the results go back
                // into the same two places.
                const std::complex<T> a = v[static_cast<std::size_t>(i + k)];
                const std::complex<T> b = v[static_cast<std::size_t>(i + k + len / 2)] * tw;
                v[static_cast<std::size_t>(i + k)] = a + b;
                v[static_cast<std::size_t>(i + k + len / 2)] = a - b;
            }
    }
}

using Spectrum = std::array<std::complex<float>, kSegment>;

// The input of the group, cut to 60 s, with its axes.
struct Series {
    int count = 0;
    int rate = 0;
    int segments = 0;
    bool usable = false;
};

Series Prepare(int count, int rate)
{
    Series s;
    s.rate = rate;
    if (rate <= 0)
        return s;
    // A negative count becomes 0, and 64 bits keep 60 x rate from overflowing.
    s.count = static_cast<int>(std::min<int64_t>(std::max(count, 0), 60LL * rate));
    // Only whole segments count: 60000 samples give (60000 - 2048) / 512 + 1 = 114, and the rest
    // at the end is ignored.
    s.segments = s.count >= kSegment ? (s.count - kSegment) / kHop + 1 : 0;
    // Both tests are needed: at 250 Hz eight seconds are 2000 samples, too few for a single
    // segment.
    s.usable = static_cast<int64_t>(s.count) >= 8LL * rate && s.segments > 0;
    return s;
}

// Bins of f = i x rate / 2048 up to 21.0 Hz, at most 1023.
int SpectrumBins(int rate)
{
    if (rate <= 0)
        return 0;
    // At 1000 Hz 21 * 2048 / 1000 is 43, so 44 bins including bin 0, the last at about 20.996 Hz.
    // The caller's arrays must hold that many.
    return std::min(1023, static_cast<int>(21LL * kSegment / rate) + 1);
}

void FrequencyAxis(float* freq, int n, int rate)
{
    if (!freq)
        return;
    for (int i = 0; i < n; ++i)
        freq[i] = static_cast<float>(i) * static_cast<float>(rate) / kSegment;
}

int LagCount(int rate)
{
    // The lags cover 1.8 s to either side, 1800 samples at 1000 Hz.
    return static_cast<int>(1.8 * rate);
}

void LagAxis(float* lags, int L, int rate)
{
    if (!lags || rate <= 0)
        return;
    // Lag 0 sits at index L, so the array needs 2L + 1 places.
    for (int k = -L; k <= L; ++k)
        lags[k + L] = static_cast<float>(k) / static_cast<float>(rate);
}

int64_t IntegerMean(const int16_t* s, int count)
{
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += s[i];
    return count > 0 ? sum / count : 0;
}

void SegmentTransform(const int16_t* s, int from, int64_t mean, Spectrum& out)
{
    // The samples enter without a taper; what the mean leaves behind shows up in bin 0 and,
    // through the segment edges, elsewhere.
    for (int j = 0; j < kSegment; ++j)
        out[static_cast<std::size_t>(j)] = std::complex<float>(static_cast<float>(s[from + j] - mean), 0.0f);
    Transform<float, kSegment>(out, -1);
}

// Averaged auto spectrum of x and, with y, the averaged cross spectrum X conj(Y) / 2048.
void AveragedSpectra(const int16_t* x, const int16_t* y, const Series& s, bool removeMean, std::vector<float>* pxx,
                     std::vector<float>* pyy, std::vector<std::complex<float>>* sxy)
{
    static Spectrum fx, fy;
    // Without removeMean the constant level stays in the spectra; only AutoPowerSpectrum asks for
    // its removal.
    const int64_t mx = removeMean ? IntegerMean(x, s.count) : 0;
    const int64_t my = removeMean && y ? IntegerMean(y, s.count) : 0;
    if (pxx)
        pxx->assign(kSegment, 0.0f);
    if (pyy)
        pyy->assign(kSegment, 0.0f);
    if (sxy)
        sxy->assign(kSegment, {});
    for (int seg = 0; seg < s.segments; ++seg) {
        SegmentTransform(x, seg * kHop, mx, fx);
        if (y)
            SegmentTransform(y, seg * kHop, my, fy);
        for (int k = 0; k < kSegment; ++k) {
            const std::complex<float> a = fx[static_cast<std::size_t>(k)];
            if (pxx)
                (*pxx)[static_cast<std::size_t>(k)] += std::norm(a) / kSegment;
            if (y) {
                const std::complex<float> b = fy[static_cast<std::size_t>(k)];
                if (pyy)
                    (*pyy)[static_cast<std::size_t>(k)] += std::norm(b) / kSegment;
                // The phase of this product is that of x minus that of y, so swapping the leads
                // turns its sign.
                if (sxy)
                    (*sxy)[static_cast<std::size_t>(k)] += a * std::conj(b) / static_cast<float>(kSegment);
            }
        }
    }
    // Callers must have checked usable, which guarantees at least one segment; with none this
    // would divide by zero.
    const float segments = static_cast<float>(s.segments);
    for (auto* v : {pxx, pyy})
        if (v)
            for (float& p : *v)
                p /= segments;
    if (sxy)
        for (auto& c : *sxy)
            c /= segments;
}

std::complex<float> Transfer(std::complex<float> sxy, float pyy)
{
    // The quotient is the transfer from y to x. Only an exactly zero pyy is replaced.
    return sxy / (pyy == 0.0f ? static_cast<float>(kZeroSpectrum) : pyy);
}

void Zero(float* v, int n)
{
    if (v)
        std::fill(v, v + n, 0.0f);
}

} // namespace

namespace velmora::saecg {

void SpectrumFindings(const float* p, int n, double adValue, int mode, int32_t* findings)
{
    std::fill(findings, findings + 6, 0);
    std::vector<int> peaks;
    // Both slopes must be strict, so a flat top of two equal values is not a peak. The list runs
    // by frequency, not by height.
    for (int k = 0; k + 2 < n; ++k)
        if (p[k + 1] - p[k] > 0 && p[k + 2] - p[k + 1] < 0)
            peaks.push_back(k + 1);
    // The findings use the first five peaks at least; with fewer all six stay 0.
    if (peaks.size() < 5)
        return;
    // Power grows with the square of the amplitude, so the limits scale with adValue squared:
    // adValue 200 gives A = 40000.
    const double A = adValue * adValue;
    const bool first = mode != 2;
    auto P = [&](int i) { return static_cast<double>(p[peaks[static_cast<std::size_t>(i)]]); };
    findings[0] = P(0) < (first ? 0.85 : 0.9) * P(1);
    int above2 = 0, above15 = 0, above1 = 0;
    for (int i = 0; i < 4; ++i) {
        above2 += P(i) > 2 * A;
        above15 += P(i) > 1.5 * A;
        above1 += P(i) > A;
    }
    // Among the first four peaks, at least two above 2 A, three above 1.5 A, or all four above A.
    findings[1] = above2 > 1 || above15 > 2 || above1 > 3;
    // For A = 40000 the limit is about 1053, or 800 in mode 2.
    const double t = first ? A / 38 : A / 50;
    findings[2] = P(0) < t;
    // Either the third or the fourth peak alone is below t, or the first, third and fourth
    // together fall below wider limits.
    findings[3] = P(2) < t || P(3) < t ||
                  (P(0) < (first ? 4 * A / 38 : 5 * A / 50) && P(2) < (first ? 3 * A / 38 : 4 * A / 50) &&
                   P(3) < (first ? 3 * A / 38 : 4 * A / 50));
    int64_t spacingSum = 0;
    int widest = 0, narrowest = 0;
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        const int gap = peaks[i] - peaks[i - 1];
        spacingSum += gap;
        widest = i == 1 ? gap : std::max(widest, gap);
        narrowest = i == 1 ? gap : std::min(narrowest, gap);
    }
    // Marks uneven spacing: gaps of 4, 4, 4 and 20 bins have mean 8, less than the spread of 16.
    findings[4] = spacingSum / static_cast<int64_t>(peaks.size() - 1) < widest - narrowest;
    // Set when one of the fifth to tenth peaks rises above the first.
    for (std::size_t i = 4; i < std::min<std::size_t>(peaks.size(), 10); ++i)
        findings[5] |= P(static_cast<int>(i)) > P(0);
}

}  // namespace velmora::saecg

namespace {

// Findings of the impulse response r[0 .. n-1].
void ResponseFindings(const float* r, int n, int32_t* findings)
{
    std::fill(findings, findings + 4, 0);
    std::vector<int> minima, maxima;
    for (int i = 1; i + 1 < n; ++i) {
        const float before = r[i] - r[i - 1], after = r[i + 1] - r[i];
        if (before < 0 && after > 0)
            minima.push_back(i);
        else if (before > 0 && after < 0)
            maxima.push_back(i);
    }
    if (minima.empty() || maxima.empty())
        return;
    // The strict comparisons below keep the earliest of equal extremes.
    std::size_t iMax = 0, iMin = 0;
    for (std::size_t i = 1; i < maxima.size(); ++i)
        if (r[maxima[i]] > r[maxima[iMax]])
            iMax = i;
    for (std::size_t i = 1; i < minima.size(); ++i)
        if (r[minima[i]] < r[minima[iMin]])
            iMin = i;
    const double M = r[maxima[iMax]], m = r[minima[iMin]];
    // The deepest minimum counts as the main deflection when it is larger in size than the highest
    // maximum.
    const bool negative = std::abs(m) > M;
    findings[0] = negative;
    const std::vector<int>& list = negative ? minima : maxima;
    const std::size_t main = negative ? iMin : iMax;
    // Without an earlier extreme of its kind there is no left neighbour to compare; findings 1 to
    // 3 stay 0.
    if (main == 0)
        return;
    const double size = std::abs(r[list[main]]);
    // A neighbour of the same kind with more than 60 percent of the main size means that the main
    // deflection does not stand alone.
    findings[1] = std::abs(r[list[main - 1]]) > 0.6 * size ||
                  (main + 1 < list.size() && std::abs(r[list[main + 1]]) > 0.6 * size);
    // Minima around the main maximum; the first minimum stands in for a missing one.
    const int at = maxima[iMax];
    int before = -1, after = -1;
    // The list is in rising order, so before ends as the last minimum ahead of the maximum and
    // after keeps the first one behind it.
    for (int k : minima) {
        if (k < at)
            before = k;
        else if (k > at && after < 0)
            after = k;
    }
    if (before < 0)
        before = minima.front();
    if (after < 0)
        after = minima.front();
    // A minimum next to the maximum that stays above 30 percent of its height means the curve does
    // not fall back far.
    findings[2] = r[before] > 0.3 * M || r[after] > 0.3 * M;
    const int peak = negative ? minima[iMin] : at;
    const double level = 0.7 * (negative ? std::abs(m) : M);
    if (peak > 2) {
        // Three samples in a row must exceed 70 percent of the peak; positions outside the
        // response count as a failure.
        auto all = [&](int from) {
            for (int k = from; k < from + 3; ++k)
                if (k < 0 || k >= n || (negative ? std::abs(r[k]) : r[k]) <= level)
                    return false;
            return true;
        };
        // A wide deflection is one that holds the level on at least one side, over peak - 3 to
        // peak - 1 or peak + 1 to peak + 3.
        findings[3] = all(peak - 3) || all(peak + 1);
    }
}

} // namespace

extern "C" int32_t PowerSpectrum(const SPowerSpectrumIn* in, double (*rows)[1024])
{
    if (!in || !in->signal || in->start < 0 || !rows)
        return kSaecgRefused;
    static std::array<std::complex<double>, 1024> v;
    for (int i = 0; i < in->count; ++i) {
        // The row of a skipped segment is left as the caller had it, and the function still
        // returns 0.
        if (in->length <= 0)
            continue;
        const double* segment = in->signal + static_cast<int64_t>(i) * in->stride;
        const int length = std::min(in->length, 1024);
        // Short segments are padded with zeros and long ones cut, while the divisor stays 1024
        // either way.
        for (int j = 0; j < 1024; ++j)
            v[static_cast<std::size_t>(j)] = j < length ? segment[j] : 0.0;
        Transform<double, 1024>(v, -1);
        for (int k = 0; k < 1024; ++k)
            rows[i][k] = std::norm(v[static_cast<std::size_t>(k)]) / 1024.0;
    }
    return 0;
}

extern "C" int32_t AutoPowerSpectrum(const int16_t* s, int32_t count, int32_t rate, int32_t adValue, int32_t mode,
                                     float* power, float* freq, int32_t* n, int32_t findings[6])
{
    const Series series = Prepare(count, rate);
    const int bins = SpectrumBins(rate);
    if (n)
        *n = bins;
    FrequencyAxis(freq, bins, rate);
    if (findings)
        std::fill(findings, findings + 6, 0);
    if (!series.usable || !s || !power) {
        Zero(power, bins);
        return 0;
    }
    std::vector<float> p;
    // Removing the mean keeps a constant offset from swamping the low bins in which the peaks are
    // sought.
    AveragedSpectra(s, nullptr, series, true, &p, nullptr, nullptr);
    std::copy(p.begin(), p.begin() + bins, power);
    if (findings)
        velmora::saecg::SpectrumFindings(power, bins, adValue, mode, findings);
    return 1;
}

extern "C" int32_t RF(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* coherence, float* freq,
                      int32_t* n, int32_t* flag)
{
    const Series series = Prepare(count, rate);
    const int bins = SpectrumBins(rate);
    if (n)
        *n = bins;
    FrequencyAxis(freq, bins, rate);
    // The flag starts at 1 here, so unusable input reports a finding, unlike in PhaseFrequency.
    if (flag)
        *flag = 1;
    if (!series.usable || !x || !y || !coherence) {
        Zero(coherence, bins);
        return 0;
    }
    std::vector<float> pxx, pyy;
    std::vector<std::complex<float>> sxy;
    AveragedSpectra(x, y, series, false, &pxx, &pyy, &sxy);
    int found = 0;
    for (int k = 0; k < bins; ++k) {
        const double product = static_cast<double>(pxx[static_cast<std::size_t>(k)]) * pyy[static_cast<std::size_t>(k)];
        // The ratio lies between 0 and 1 apart from rounding. It tells something only over several
        // segments: with a single one it is 1 wherever the product is not zero.
        coherence[k] = product == 0 ? 1.0f
                                    : static_cast<float>(std::abs(sxy[static_cast<std::size_t>(k)]) / std::sqrt(product));
        // One bin below 0.66 is enough. At 1000 Hz the search begins at bin 13, about 6.35 Hz.
        if (!found && static_cast<double>(k) * rate / kSegment > 6.0 && coherence[k] < 0.66f)
            found = 1;
    }
    if (flag)
        *flag = found;
    return 1;
}

extern "C" int32_t PhaseFrequency(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* phase,
                                  float* freq, int32_t* n, int32_t* flag)
{
    const Series series = Prepare(count, rate);
    const int bins = SpectrumBins(rate);
    if (n)
        *n = bins;
    FrequencyAxis(freq, bins, rate);
    if (flag)
        *flag = 0;
    if (!series.usable || !x || !y || !phase) {
        Zero(phase, bins);
        return 0;
    }
    std::vector<float> pyy;
    std::vector<std::complex<float>> sxy;
    AveragedSpectra(x, y, series, false, nullptr, &pyy, &sxy);
    for (int k = 0; k < bins; ++k) {
        const std::complex<float> h = Transfer(sxy[static_cast<std::size_t>(k)], pyy[static_cast<std::size_t>(k)]);
        // atan of the quotient folds the phase into -90 to 90 degrees, so 1 + 1i and -1 - 1i both
        // give 45. A zero real part alone yields plus or minus 90; the test avoids 0 / 0.
        phase[k] = h.real() == 0 && h.imag() == 0
                       ? 0.0f
                       : static_cast<float>(std::atan(static_cast<double>(h.imag()) / h.real()) * 57.29578);
    }
    auto f = [&](int k) { return static_cast<double>(k) * rate / kSegment; };
    int from = 0;
    while (from < bins && f(from) < 6.0)
        ++from;
    int to = from;
    while (to < bins && f(to) < 20.0)
        ++to;
    // Without a bin at 20 Hz or above the band is incomplete and the flag stays 0.
    if (to >= bins || !flag)
        return 1;
    // The first run above 48 degrees that spans more than 1.25 Hz.
    int runStart = -1;
    for (int k = from; k <= to; ++k) {
        if (std::abs(phase[k]) > 48) {
            if (runStart < 0)
                runStart = k;
        } else if (runStart >= 0) {
            // The span is measured between bin centres: at 1000 Hz the bins lie 0.488 Hz apart, so
            // a run needs at least four of them, 3 x 0.488 = 1.46 Hz.
            if (f(k - 1) - f(runStart) > 1.25)
                *flag = 1;
            break;
        }
    }
    if (*flag)
        return 1;
    // A rise or a fall of more than 48 degrees within one monotone stretch over more than 1.25 Hz.
    for (int i = from; i <= to && !*flag; ++i) {
        // Each bin is compared with the start of the stretch, not with its neighbour, so a dip
        // that stays above phase[i] does not end it.
        for (int m = i + 1; m <= to && phase[m] > phase[i]; ++m)
            if (phase[m] - phase[i] > 48 && f(m) - f(i) > 1.25) {
                *flag = 1;
                break;
            }
        for (int m = i + 1; m <= to && !*flag && phase[m] < phase[i]; ++m)
            if (phase[i] - phase[m] > 48 && f(m) - f(i) > 1.25)
                *flag = 1;
    }
    return 1;
}

extern "C" int32_t PIH(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* response, float* lags,
                       int32_t* n, int32_t findings[4])
{
    const Series series = Prepare(count, rate);
    // The response reaches at most 2047 lags either way (the transform's length).
    const int L = std::clamp(LagCount(rate), 0, kSegment - 1);
    if (n)
        *n = 2 * L + 1;
    LagAxis(lags, L, rate);
    if (findings)
        std::fill(findings, findings + 4, 0);
    if (!series.usable || !x || !y || !response) {
        Zero(response, 2 * L + 1);
        return 0;
    }
    std::vector<float> pyy;
    std::vector<std::complex<float>> sxy;
    AveragedSpectra(x, y, series, false, nullptr, &pyy, &sxy);
    static std::array<std::complex<double>, kSegment> h, hc;
    for (int k = 0; k < kSegment; ++k) {
        const std::complex<float> t = Transfer(sxy[static_cast<std::size_t>(k)], pyy[static_cast<std::size_t>(k)]);
        h[static_cast<std::size_t>(k)] = std::complex<double>(t.real(), t.imag());
        // The inverse transform of the conjugate spectrum is the conjugate of the response
        // mirrored in time, so the real part of hc[k] is the response at lag -k.
        hc[static_cast<std::size_t>(k)] = std::conj(h[static_cast<std::size_t>(k)]);
    }
    Transform<double, kSegment>(h, +1);
    Transform<double, kSegment>(hc, +1);
    // Starting at 1 leaves lag 0 to the next loop. The division makes up for the unscaled inverse
    // transform.
    for (int k = 1; k <= L; ++k)
        response[L - k] = static_cast<float>(hc[static_cast<std::size_t>(k)].real() / kSegment);
    for (int k = 0; k <= L; ++k)
        response[L + k] = static_cast<float>(h[static_cast<std::size_t>(k)].real() / kSegment);
    if (findings)
        ResponseFindings(response, 2 * L + 1, findings);
    return 1;
}

extern "C" int32_t Xcorr(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, int32_t* correlation,
                         float* lags, int32_t* n)
{
    const Series series = Prepare(count, rate);
    const int L = std::max(LagCount(rate), 0);
    if (n)
        *n = 2 * L + 1;
    LagAxis(lags, L, rate);
    // The last test keeps N - lag positive, as it is both the number of pairs and the divisor.
    if (!series.usable || !x || !y || !correlation || L >= series.count) {
        if (correlation)
            std::fill(correlation, correlation + 2 * L + 1, 0);
        return 0;
    }
    const int N = series.count;
    const int64_t mx = IntegerMean(x, N), my = IntegerMean(y, N);
    std::vector<int32_t> dx(static_cast<std::size_t>(N)), dy(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i) {
        dx[static_cast<std::size_t>(i)] = static_cast<int32_t>(x[i] - mx);
        dy[static_cast<std::size_t>(i)] = static_cast<int32_t>(y[i] - my);
    }
    // Sums in 64 bits: 60 s of full-scale samples pass the 32-bit range.
    auto sum = [&](const std::vector<int32_t>& a, const std::vector<int32_t>& b, int lag) {
        int64_t total = 0;
        for (int i = 0; i < N - lag; ++i)
            total += static_cast<int64_t>(a[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(i + lag)];
        // Dividing by the pairs that actually overlap keeps long lags from shrinking merely
        // because fewer samples meet.
        return static_cast<int32_t>(std::clamp<int64_t>(total / (N - lag), INT32_MIN, INT32_MAX));
    };
    // Positive lags mean that x follows y: a spike at sample 100 in y and 120 in x peaks at lag
    // +20. PIH uses the same direction.
    for (int lag = 0; lag <= L; ++lag)
        correlation[L + lag] = sum(dy, dx, lag);
    for (int m = 1; m <= L; ++m)
        correlation[L - m] = sum(dx, dy, m);
    return 1;
}
