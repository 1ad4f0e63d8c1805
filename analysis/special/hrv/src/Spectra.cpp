// Resampling, detrending and spectra of the HRV pipeline: beat times and grid size, the natural
// cubic spline onto an even grid of about 4 points a second, polynomial detrending by orthogonal
// polynomials, smoothness-priors detrending, the radix-2 transform, Welch's averaged periodogram,
// Burg's autoregressive model of order 16 and the band powers of both spectra. Single precision
// throughout, with the constants the results have always been computed with (pi as 3.14159).
#include <HrvCalc/Hrvana.h>

#include "HrvStore.h"

#include <cmath>
#include <utility>

using hrvcalc::kFft;
using hrvcalc::kHalf;
using hrvcalc::store;

namespace {

// Band powers of a one-sided density on f[k] = k / 512 Hz (trapezoids between neighbouring
// points, each assigned to the band of its upper point): total, VLF, LF, HF, LF/HF, LF norm,
// HF norm. A ratio over zero power is 0.
struct Bands {
    float total, vlf, lf, hf, lfhf, lfnorm, hfnorm;
};

Bands IntegrateBands(const float* f, const float* p)
{
    const float df = f[1] - f[0];
    float total = 0.0f, vlf = 0.0f, lf = 0.0f, hf = 0.0f;
    for (int j = 1; j <= kHalf; ++j) {
        const float area = (p[j] + p[j - 1]) * df / 2.0f;
        if (f[j] < 0.4) total += area;
        if (f[j] < 0.04) vlf += area;
        if (f[j] >= 0.04 && f[j] < 0.15) lf += area;
        if (f[j] >= 0.15 && f[j] < 0.4) hf += area;
    }
    const float rest = total - vlf;
    return {total, vlf, lf, hf, hf > 0.0f ? lf / hf : 0.0f, rest > 0.0f ? lf / rest * 100.0f : 0.0f,
            rest > 0.0f ? hf / rest * 100.0f : 0.0f};
}

// Band powers of the one-sided spectrum in the store into the seven fields of one estimator, and
// its first 257 points to `out` (the caller's buffer, not written when null).
void FinishSpectrum(float* out, float& tp, float& vlf, float& lf, float& hf, float& lfhf, float& lfnorm,
                    float& hfnorm)
{
    auto& s = store();
    const Bands w = IntegrateBands(s.freq.data(), s.onesided.data());
    tp = w.total, vlf = w.vlf, lf = w.lf, hf = w.hf, lfhf = w.lfhf, lfnorm = w.lfnorm, hfnorm = w.hfnorm;
    if (out != nullptr)
        for (int k = 0; k < CHrvana::kSpectrumPoints; ++k) out[k] = s.onesided[k];
}

}  // namespace

int CHrvana::fun_relen(int n, short* rr, float* t)
{
    float span = 0.0f;
    t[0] = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const float r = static_cast<float>(rr[i]) / 1000.0f;
        t[i + 1] = t[i] + r;
        span += r;
    }
    return (static_cast<int>(span) + 1) * 4;
}

float CHrvana::fun_f(float* x, float* y, int i, int j)
{
    if (j == i + 1) return (y[j] - y[i]) / (x[j] - x[i]);
    const float num = fun_f(x, y, i + 1, j) - fun_f(x, y, i, j - 1);
    return num / (x[j] - x[i]);
}

void CHrvana::fun_resample(float* y, float* x, float* out, float* xi, int n, int m)
{
    if (n < 3 || m < 2) return;
    float* M = store().splineM.data();
    float* U = store().splineU.data();
    float* V = store().splineV.data();

    const float step = (x[n - 1] - x[0]) / static_cast<float>(m - 1);
    xi[0] = x[0];
    for (int k = 1; k < m - 1; ++k) xi[k] = xi[k - 1] + step;
    xi[m - 1] = x[n - 1];

    // Natural end conditions M[0] = M[n-1] = 0; forward sweep, then back substitution.
    M[0] = M[n - 1] = 0.0f;
    U[1] = (x[2] - x[1]) / (2.0f * (x[2] - x[0]));
    V[1] = 3.0f * fun_f(x, y, 0, 2);
    for (int i = 2; i <= n - 2; ++i) {
        const float lambda = (x[i + 1] - x[i]) / (x[i + 1] - x[i - 1]);
        const float mu = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const float d = 6.0f * fun_f(x, y, i - 1, i + 1);
        const float den = 2.0f - mu * U[i - 1];
        U[i] = lambda / den;
        V[i] = (d - mu * V[i - 1]) / den;
    }
    for (int i = n - 2; i >= 1; --i) M[i] = V[i] - U[i] * M[i + 1];

    auto piece = [&](int j, float s) {
        const float h = x[j + 1] - x[j];
        const float a = x[j + 1] - s;
        const float b = s - x[j];
        return (b * y[j + 1] + a * y[j] - a * b * ((M[j] + M[j + 1]) * h + b * M[j + 1] + a * M[j]) / 6.0f) / h;
    };
    // The grid rises, so the interval holding each grid time only moves forward.
    int j = 0;
    for (int k = 0; k < m; ++k) {
        const float s = xi[k];
        if (s < x[0]) {
            out[k] = piece(0, s);
        } else if (s >= x[n - 1]) {
            out[k] = piece(n - 2, s);
        } else {
            while (!(s < x[j + 1])) ++j;
            out[k] = piece(j, s);
        }
    }
}

void CHrvana::fun_curvefit(float* x, float* y, int n, float* a, int m)
{
    for (int k = 0; k < m; ++k) a[k] = 0.0f;
    if (m > n) m = n;
    if (m > 20) m = 20;
    if (m < 1) return;
    // Orthogonal polynomials over the abscissas: P0 = 1, P1 = x - alpha1,
    // Pj = (x - alphaj) Pj-1 - betaj Pj-2; each carries its power-series coefficients, and
    // cj Pj is added into a[] as it is formed.
    float* older = store().poly0.data();
    float* prev = store().poly1.data();
    float* cur = store().poly2.data();
    float coefOlder[20] = {}, coefPrev[20] = {}, coefCur[20] = {};

    float sumY = 0.0f;
    for (int i = 0; i < n; ++i) {
        prev[i] = 1.0f;
        sumY += y[i];
    }
    coefPrev[0] = 1.0f;
    a[0] = sumY / static_cast<float>(n);
    float normPrev = static_cast<float>(n);  // sum of P0^2
    float normOlder = 0.0f;
    for (int j = 1; j < m; ++j) {
        float sxp = 0.0f;
        for (int i = 0; i < n; ++i) sxp += x[i] * prev[i] * prev[i];
        const float alpha = sxp / normPrev;
        const float beta = j >= 2 ? normPrev / normOlder : 0.0f;
        float norm = 0.0f, syp = 0.0f;
        for (int i = 0; i < n; ++i) {
            cur[i] = (x[i] - alpha) * prev[i] - (j >= 2 ? beta * older[i] : 0.0f);
            norm += cur[i] * cur[i];
            syp += y[i] * cur[i];
        }
        for (int k = 0; k <= j; ++k)
            coefCur[k] = (k > 0 ? coefPrev[k - 1] : 0.0f) - alpha * coefPrev[k] - beta * coefOlder[k];
        if (!(norm > 0.0f)) break;  // the abscissas hold no further independent polynomial
        const float c = syp / norm;
        for (int k = 0; k <= j; ++k) a[k] += c * coefCur[k];
        float* spare = older;
        older = prev;
        prev = cur;
        cur = spare;
        for (int k = 0; k < 20; ++k) {
            coefOlder[k] = coefPrev[k];
            coefPrev[k] = coefCur[k];
        }
        normOlder = normPrev;
        normPrev = norm;
    }
}

void CHrvana::fun_detrend0(float* x, float* y, float* out, int n, int order, int* trend, int* trendCount,
                           int withTrend)
{
    float a[21] = {};
    fun_curvefit(x, y, n, a, order + 1);
    for (int i = 0; i < n; ++i) {
        float t = a[0];
        for (int k = 1; k <= order; ++k) t = static_cast<float>(t + a[k] * std::pow(x[i], k));
        out[i] = y[i] - t;
        if (withTrend && trend != nullptr) trend[i] = static_cast<int>(t + 0.5f);
    }
    if (withTrend && trendCount != nullptr) *trendCount = n;
}

void CHrvana::fun_detrend(float* y, float* out, int n, int* trend, int* trendCount, int withTrend)
{
    if (n < 3) return;
    // The trend solves (I + lambda^2 D2' D2) trend = y, D2 the (n-2) x n second-difference
    // matrix, lambda = 500. The matrix is symmetric, positive definite and five-banded: it is
    // factored as L D L' with L unit lower triangular of bandwidth 2, in double precision.
    constexpr double kLambda2 = 250000.0;
    double* D = store().bandD.data();
    double* l1 = store().bandL1.data();  // L[i+1][i]
    double* l2 = store().bandL2.data();  // L[i+2][i]
    double* z = store().bandZ.data();
    // Bands of the matrix: diagonal in D, first and second off-diagonals in l1 and l2.
    for (int i = 0; i < n; ++i) D[i] = 1.0, l1[i] = 0.0, l2[i] = 0.0;
    for (int r = 0; r + 2 < n; ++r) {
        D[r] += kLambda2;
        D[r + 1] += 4.0 * kLambda2;
        D[r + 2] += kLambda2;
        l1[r] += -2.0 * kLambda2;
        l1[r + 1] += -2.0 * kLambda2;
        l2[r] += kLambda2;
    }
    for (int i = 0; i < n; ++i) {
        if (i >= 1) D[i] -= l1[i - 1] * l1[i - 1] * D[i - 1];
        if (i >= 2) D[i] -= l2[i - 2] * l2[i - 2] * D[i - 2];
        if (i >= 1) l1[i] -= l2[i - 1] * l1[i - 1] * D[i - 1];
        l1[i] /= D[i];
        l2[i] /= D[i];
    }
    for (int i = 0; i < n; ++i) {
        z[i] = y[i];
        if (i >= 1) z[i] -= l1[i - 1] * z[i - 1];
        if (i >= 2) z[i] -= l2[i - 2] * z[i - 2];
    }
    for (int i = 0; i < n; ++i) z[i] /= D[i];
    for (int i = n - 1; i >= 0; --i) {
        if (i + 1 < n) z[i] -= l1[i] * z[i + 1];
        if (i + 2 < n) z[i] -= l2[i] * z[i + 2];
    }
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(z[i]);
        out[i] = y[i] - t;
        if (withTrend && trend != nullptr) trend[i] = static_cast<int>(t + 0.5f);
    }
    if (withTrend && trendCount != nullptr) *trendCount = n;
}

void CHrvana::fun_fft(float* re, float* im, int n)
{
    if (n < 2 || n > 32768 || (n & (n - 1)) != 0) return;
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (int h = 1; h < n; h *= 2) {
        const double theta = 3.14159 / h;
        const float wr = static_cast<float>(std::cos(theta));
        const float wi = static_cast<float>(-std::sin(theta));
        float ur = 1.0f, ui = 0.0f;
        for (int j = 0; j < h; ++j) {
            for (int i = j; i < n; i += 2 * h) {
                const float tr = ur * re[i + h] - ui * im[i + h];
                const float ti = ur * im[i + h] + ui * re[i + h];
                re[i + h] = re[i] - tr;
                im[i + h] = im[i] - ti;
                re[i] += tr;
                im[i] += ti;
            }
            const float nr = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = nr;
        }
    }
}

void CHrvana::pwelch(float* x, int n, int L, float* freq, float* psd)
{
    auto& s = store();
    for (int k = 0; k < kFft; ++k) s.sum[k] = 0.0f;
    const int hop = L / 2;
    const int segments = hop > 0 && L <= kFft && n >= L ? (n - hop) / hop : 0;
    float u = 0.0f;
    for (int i = 0; i < L && i < kFft; ++i) {
        s.window[i] = static_cast<float>(0.54 - 0.46 * std::cos(6.28318 * i / (L - 1)));
        u += s.window[i] * s.window[i];
    }
    for (int seg = 0; seg < segments; ++seg) {
        const int start = seg * hop;
        for (int i = 0; i < kFft; ++i) {
            s.re[i] = i < L ? x[start + i] * s.window[i] : 0.0f;
            s.im[i] = 0.0f;
        }
        fun_fft(s.re.data(), s.im.data(), kFft);
        for (int k = 0; k <= kHalf; ++k) s.sum[k] += (s.re[k] * s.re[k] + s.im[k] * s.im[k]) / u;
    }
    for (int k = 0; k <= kHalf; ++k) {
        const float avg = segments > 0 ? s.sum[k] / static_cast<float>(segments) : 0.0f;
        const float one = k == 0 || k == kHalf ? avg : 2.0f * avg;
        freq[k] = 4.0f * static_cast<float>(k) / static_cast<float>(kFft);
        psd[k] = one / 4.0f;
    }
}

void CHrvana::fun_pwelch(float* x, int n, int b, float* out)
{
    auto& s = store();
    pwelch(x, n, 4 * b, s.freq.data(), s.onesided.data());
    HRV_parameter& r = s.result;
    FinishSpectrum(out, r.fftTP, r.fftVLF, r.fftLF, r.fftHF, r.fftLFHF, r.fftLFnorm, r.fftHFnorm);
}

void CHrvana::burg(float* x, int n, float* a, float* power)
{
    float* f = store().burgF.data();
    float* b = store().burgB.data();
    a[0] = 1.0f;
    for (int k = 1; k <= hrvcalc::kArOrder; ++k) a[k] = 0.0f;
    float p = 0.0f;
    for (int i = 0; i < n; ++i) p += x[i] * x[i];
    p /= static_cast<float>(n);
    // f[i] and b[i] are the forward error at i and the backward error at i - 1.
    for (int i = 1; i < n; ++i) {
        f[i] = x[i];
        b[i] = x[i - 1];
    }
    for (int m = 1; m <= hrvcalc::kArOrder; ++m) {
        float num = 0.0f, den = 0.0f;
        for (int i = m; i < n; ++i) {
            num += f[i] * b[i];
            den += f[i] * f[i] + b[i] * b[i];
        }
        // A series without power has nothing left to model: the remaining coefficients stay 0.
        const float k = den > 0.0f ? -2.0f * num / den : 0.0f;
        float prev[hrvcalc::kArOrder + 1];
        for (int i = 0; i < m; ++i) prev[i] = a[i];
        a[m] = k;
        for (int i = 1; i < m; ++i) a[i] = prev[i] + k * prev[m - i];
        p = (1.0f - k * k) * p;
        for (int i = n - 1; i >= m + 1; --i) {
            f[i] = f[i] + k * b[i];
            b[i] = b[i - 1] + k * f[i - 1];
        }
    }
    *power = p;
}

void CHrvana::psd(float* a, float power, float* psdOut, float* freq, int count)
{
    auto& s = store();
    for (int i = 0; i < kFft; ++i) {
        s.re[i] = i <= hrvcalc::kArOrder ? a[i] : 0.0f;
        s.im[i] = 0.0f;
    }
    fun_fft(s.re.data(), s.im.data(), kFft);
    for (int k = 0; k < count && k <= kHalf; ++k) {
        freq[k] = 4.0f * static_cast<float>(k) / static_cast<float>(kFft);
        // Squared magnitude of 1 / A at the frequency, times the prediction-error power.
        const float mag = s.re[k] * s.re[k] + s.im[k] * s.im[k];
        float v = 0.0f;
        if (mag > 0.0f) {
            const float ir = s.re[k] / mag;
            const float ii = -s.im[k] / mag;
            v = power * (ir * ir + ii * ii);
        }
        psdOut[k] = k == 0 || k == kHalf ? v / 4.0f : v / 2.0f;
    }
}

void CHrvana::fun_ar(float* x, int n, float* out)
{
    auto& s = store();
    float a[hrvcalc::kArOrder + 1];
    float power = 0.0f;
    burg(x, n, a, &power);
    psd(a, power, s.onesided.data(), s.freq.data(), kHalf + 1);
    HRV_parameter& r = s.result;
    FinishSpectrum(out, r.arTP, r.arVLF, r.arLF, r.arHF, r.arLFHF, r.arLFnorm, r.arHFnorm);
}
