// Welch and Burg spectra of the short-term HRV and their band powers (trapezoid rule on the
// one-sided density, band edges interpolated linearly between the neighbouring points).
#include "HrvSpectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velmora::hrv {
namespace {

constexpr int kHrvSpectrumHalf = kFftSize / 2;  // index of the last one-sided point (512)

// The one Hann table: w(i) = 0.5 (1 - cos(2 pi i / 1023)), the symmetric 1024-point window.
// Shorter segments use its first values, not a shorter window.
const std::array<double, kFftSize>& HannTable()
{
    static const std::array<double, kFftSize> table = [] {
        std::array<double, kFftSize> w{};
        for (int i = 0; i < kFftSize; ++i)
            w[i] = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (kFftSize - 1)));
        return w;
    }();
    return table;
}

// Forward radix-2 complex transform of 1024 points, in place.
void Fft(std::array<double, kFftSize>& re, std::array<double, kFftSize>& im)
{
    for (int i = 1, j = 0; i < kFftSize; ++i) {
        int bit = kFftSize >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (int len = 2; len <= kFftSize; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / len;
        for (int k = 0; k < len / 2; ++k) {
            const double wr = std::cos(angle * k);
            const double wi = std::sin(angle * k);
            for (int start = 0; start < kFftSize; start += len) {
                const int a = start + k;
                const int b = a + len / 2;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

using Density = std::array<double, kHrvSpectrumHalf + 1>;

// Two-sided power of the first 513 points to the one-sided density (ms^2/Hz).
void OneSided(Density& p, int rate)
{
    for (int k = 0; k <= kHrvSpectrumHalf; ++k)
        p[k] = (k == 0 || k == kHrvSpectrumHalf ? p[k] : 2.0 * p[k]) / rate;
}

Density Welch(const std::vector<double>& y, int segment, int rate)
{
    const auto& w = HannTable();
    double u = 0.0;
    for (int i = 0; i < segment; ++i)
        u += w[i] * w[i];
    const int hop = segment / 2;
    const int m = static_cast<int>(y.size());
    // (m - S/2) / (S/2) segments; an odd S (3 samples at 3 Hz) must still end inside y.
    const int segments = std::min((m - hop) / hop, (m - segment) / hop + 1);
    Density p{};
    std::array<double, kFftSize> re{};
    std::array<double, kFftSize> im{};
    for (int s = 0; s < segments; ++s) {
        re.fill(0.0);
        im.fill(0.0);
        const double* x = y.data() + static_cast<std::size_t>(s) * hop;
        for (int i = 0; i < segment; ++i)
            re[i] = x[i] * w[i];
        Fft(re, im);
        for (int k = 0; k <= kHrvSpectrumHalf; ++k)
            p[k] += (re[k] * re[k] + im[k] * im[k]) / u;
    }
    for (double& v : p)
        v /= segments;
    OneSided(p, rate);
    return p;
}

Density Burg(const std::vector<double>& y, int order, int rate)
{
    const std::size_t m = y.size();
    std::vector<double> f(y);
    std::vector<double> b(y);
    std::vector<double> a(static_cast<std::size_t>(order) + 1, 0.0);  // room for order 50 as well
    std::vector<double> previous(a.size(), 0.0);
    a[0] = 1.0;
    double power = 0.0;
    for (double v : y)
        power += v * v;
    power /= static_cast<double>(m);
    for (int k = 1; k <= order; ++k) {
        double num = 0.0;
        double den = 0.0;
        for (std::size_t n = k; n < m; ++n) {
            num += f[n] * b[n - 1];
            den += f[n] * f[n] + b[n - 1] * b[n - 1];
        }
        if (den == 0.0)
            break;  // the errors vanished: the model of this order is exact
        const double reflection = -2.0 * num / den;
        for (std::size_t n = m - 1; n >= static_cast<std::size_t>(k); --n) {
            const double forward = f[n];
            f[n] = forward + reflection * b[n - 1];
            b[n] = b[n - 1] + reflection * forward;
        }
        previous = a;
        for (int i = 1; i < k; ++i)
            a[i] = previous[i] + reflection * previous[k - i];
        a[k] = reflection;
        power *= 1.0 - reflection * reflection;
    }
    std::array<double, kFftSize> re{};
    std::array<double, kFftSize> im{};
    std::copy(a.begin(), a.end(), re.begin());
    Fft(re, im);
    Density p{};
    for (int k = 0; k <= kHrvSpectrumHalf; ++k)
        p[k] = power / (re[k] * re[k] + im[k] * im[k]);
    OneSided(p, rate);
    return p;
}

// Index i of the point with f(i) <= limit < f(i + 1), searching from `from` up to `count`
// points. When no point below `count` lies above the limit (a limit of 0.5 Hz at 1 Hz), the
// last point below `count` is taken.
int EdgeIndex(const Density& f, double limit, int from, int count)
{
    for (int k = from; k < count; ++k)
        if (f[k] > limit)
            return std::max(k - 1, 0);
    return count - 1;
}

// Density interpolated linearly at `e` inside [f(j), f(j + 1)].
double At(const Density& f, const Density& p, int j, double e)
{
    if (j >= kHrvSpectrumHalf)
        return p[kHrvSpectrumHalf];
    return p[j] + (p[j + 1] - p[j]) * (e - f[j]) / (f[j + 1] - f[j]);
}

// Power between two band edges a <= b, with f(ia) <= a and f(ib) <= b: the piece from a to the
// next point, the whole steps between, and the piece from the last point to b. Two edges within
// one step give the trapezoid between them.
double Area(const Density& f, const Density& p, double df, double a, int ia, double b, int ib)
{
    if (ia == ib)
        return (b - a) * (At(f, p, ia, a) + At(f, p, ib, b)) / 2.0;
    double area = (f[ia + 1] - a) * (At(f, p, ia, a) + p[ia + 1]) / 2.0;
    if (ib > ia + 1) {
        double inner = p[ia + 1] / 2.0 + p[ib] / 2.0;
        for (int j = ia + 2; j < ib; ++j)
            inner += p[j];
        area += df * inner;
    }
    area += (b - f[ib]) * (p[ib] + At(f, p, ib, b)) / 2.0;
    return area;
}

void Bands(const Density& p, const Density& f, int count, const SpectrumSettings& s, HHRV_Spectrum_para* block)
{
    const double df = f[1] - f[0];
    const double vlf = s.vlf;
    const double lf = s.lf;
    const double hf = s.hf;
    const int iV = EdgeIndex(f, vlf, 0, count);
    const int iL = EdgeIndex(f, lf, iV, count);
    const int iH = EdgeIndex(f, hf, iL, count);
    const double vlfPower = Area(f, p, df, 0.0, 0, vlf, iV);
    const double lfPower = Area(f, p, df, vlf, iV, lf, iL);
    const double hfPower = Area(f, p, df, lf, iL, hf, iH);
    const double total = Area(f, p, df, 0.0, 0, hf, iH);
    block->TP = static_cast<float>(total);
    block->VLF = static_cast<float>(vlfPower);
    block->LF = static_cast<float>(lfPower);
    block->HF = static_cast<float>(hfPower);
    // Ratios of an empty band are 0 rather than infinite.
    block->LF_HF = hfPower != 0.0 ? static_cast<float>(lfPower / hfPower) : 0.0f;
    const double above = total - vlfPower;
    block->LFnorm = above != 0.0 ? static_cast<float>(100.0 * lfPower / above) : 0.0f;
    block->HFnorm = above != 0.0 ? static_cast<float>(100.0 * hfPower / above) : 0.0f;
}

void Store(const Density& p, const Density& f, int count, const SpectrumSettings& s, HHRV_Spectrum_para* block)
{
    for (int k = 0; k <= kHrvSpectrumHalf; ++k) {
        block->PSD[k] = static_cast<float>(p[k]);
        block->Freq[k] = static_cast<float>(f[k]);
    }
    block->Count = count;
    block->PSDMax = *std::max_element(block->PSD, block->PSD + count);
    Bands(p, f, count, s, block);
}

}  // namespace

void ComputeSpectra(const std::vector<double>& y, const SpectrumSettings& settings, HHRV_Fredomain_para* out)
{
    if (std::none_of(y.begin(), y.end(), [](double v) { return v > 0.000001; }))
        return;
    Density f{};
    for (int k = 1; k <= kHrvSpectrumHalf; ++k)
        f[k] = f[k - 1] + settings.rate * 0.0009765625;
    int count = kHrvSpectrumHalf + 1;
    for (int k = 0; k <= kHrvSpectrumHalf; ++k)
        if (f[k] > 0.5) {
            count = k;
            break;
        }
    out->FreqCount = kHrvSpectrumPoints;
    Store(Welch(y, settings.segment, settings.rate), f, count, settings, &out->Welch);
    Store(Burg(y, settings.order, settings.rate), f, count, settings, &out->AR);
}

}  // namespace velmora::hrv
