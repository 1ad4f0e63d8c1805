// Nonlinear measures of the input RR series (integer milliseconds): Poincare deviations,
// approximate and sample entropy, detrended fluctuation analysis with its plot data, recurrence
// plot analysis and the correlation dimension. The recurrence plot and the correlation sums are
// walked pair by pair (diagonal by diagonal for the lines), so no N x N matrix is kept.
#include <HrvCalc/Hrvana.h>

#include "HrvStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

using hrvcalc::store;

namespace {

constexpr int kEmbed = 10;  // embedding dimension of the recurrence and correlation measures

// Clears what the fluctuation analysis writes into the plot record: entries 0..60 of the four
// arrays, the fitted end points and the counts (entries 61..99 are never written).
void ClearPlot(DFA_para* dfa)
{
    for (int i = 0; i <= 60; ++i) dfa->logN1[i] = dfa->logF1[i] = dfa->logN2[i] = dfa->logF2[i] = 0.0f;
    dfa->fit1First = dfa->fit1Last = dfa->fit2First = dfa->fit2Last = 0.0f;
    dfa->count1 = dfa->count2 = 0;
}

}  // namespace

void CHrvana::fun_Poincare(short* rr, int n)
{
    HRV_parameter& p = store().result;
    float* u = store().work.data();
    float* v = store().resHR.data();  // free once the spectra are done
    const float c = static_cast<float>(std::cos(0.7853975));
    for (int i = 0; i + 1 < n; ++i) {
        u[i] = c * static_cast<float>(rr[i] - rr[i + 1]);
        v[i] = c * static_cast<float>(rr[i] + rr[i + 1]);
    }
    p.SD1 = fun_fstd(u, n - 1);
    p.SD2 = fun_fstd(v, n - 1);
    // The square root of the product, as the area has always been reported.
    p.Parea = static_cast<float>(std::sqrt(p.SD1 * p.SD2) * 3.14159);
}

C_nlapara CHrvana::fun_C(int m, float r, short* x, int n)
{
    const int count = n + 1 - m;
    if (count < 2 || m < 1 || m > 11) return {0.0f, 0.0f};
    float phi = 0.0f;
    float rate = 0.0f;
    for (int i = 0; i < count; ++i) {
        int matches = 0;
        for (int j = 0; j < count; ++j) {
            int dist = 0;
            for (int k = 0; k < m && dist <= r; ++k) dist = std::max(dist, std::abs(x[i + k] - x[j + k]));
            if (dist <= r) ++matches;
        }
        phi += static_cast<float>(std::log(static_cast<double>(matches) / count));
        rate += static_cast<float>(matches - 1) / static_cast<float>(count - 1);
    }
    return {phi / static_cast<float>(count), rate / static_cast<float>(count)};
}

void CHrvana::fun_entropy(short* rr, int n)
{
    HRV_parameter& p = store().result;
    const float r = 0.2f * fun_sstd(rr, n);
    const C_nlapara two = fun_C(2, r, rr, n);
    const C_nlapara three = fun_C(3, r, rr, n);
    p.ApEn = two.phi - three.phi;
    // Without matches of either length the sample entropy is undefined; it is reported as 0.
    p.SampEn = two.matchRate > 0.0f && three.matchRate > 0.0f
                   ? static_cast<float>(std::log(two.matchRate / three.matchRate))
                   : 0.0f;
}

void CHrvana::polyfit1(float* x, float* y, int n, float* c)
{
    float sx = 0.0f, sy = 0.0f;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    const float mx = sx / static_cast<float>(n);
    const float my = sy / static_cast<float>(n);
    float num = 0.0f, den = 0.0f;
    for (int i = 0; i < n; ++i) {
        num += (x[i] - mx) * y[i];
        den += (x[i] - mx) * (x[i] - mx);
    }
    c[1] = den > 0.0f ? num / den : 0.0f;
    c[0] = my - mx * c[1];
}

float CHrvana::fun_Fn(int s, float* y, int n)
{
    if (s < 2 || s > 64) return 0.0f;
    const int boxes = n / s;
    if (boxes < 1) return 0.0f;
    std::array<float, 64> bx{};
    for (int j = 0; j < s; ++j) bx[j] = static_cast<float>(j + 1);
    float total = 0.0f;
    for (int b = 0; b < boxes; ++b) {
        float* by = y + b * s;
        float c[2];
        polyfit1(bx.data(), by, s, c);
        float sq = 0.0f;
        for (int j = 0; j < s; ++j) {
            const float e = by[j] - (c[0] + c[1] * bx[j]);
            sq += e * e;
        }
        total += sq / static_cast<float>(s);
    }
    return std::sqrt(total / static_cast<float>(boxes));
}

void CHrvana::fun_DFA(short* rr, int n, DFA_para* dfa)
{
    HRV_parameter& p = store().result;
    p.alpha1 = p.alpha2 = 0.0f;
    // The largest box holds 64 intervals: a shorter series gives no exponents and an empty plot.
    if (n < 64) {
        if (dfa != nullptr) ClearPlot(dfa);
        return;
    }
    float* y = store().work.data();
    const float mu = fun_smean(rr, n);
    y[0] = static_cast<float>(rr[0]) - mu;
    for (int i = 1; i < n; ++i) y[i] = static_cast<float>(rr[i]) + y[i - 1] - mu;

    std::array<float, 65> F{};
    for (int s = 4; s <= 64; ++s) {
        F[s] = fun_Fn(s, y, n) / 1000.0f;
        // A series without fluctuation (constant intervals) has no logarithm to fit.
        if (!(F[s] > 0.0f)) {
            if (dfa != nullptr) ClearPlot(dfa);
            return;
        }
    }
    std::array<float, 61> A{}, B{}, C{}, D{};
    for (int i = 0; i < 9; ++i) {
        A[i] = static_cast<float>(std::log10(i + 4.0));
        B[i] = static_cast<float>(std::log10(F[i + 4]));
    }
    for (int i = 0; i < 52; ++i) {
        C[i] = static_cast<float>(std::log10(i + 13.0));
        D[i] = static_cast<float>(std::log10(F[i + 13]));
    }
    if (dfa != nullptr) {
        dfa->count1 = 9;
        dfa->count2 = 52;
        for (int i = 0; i <= 60; ++i) {
            dfa->logN1[i] = A[i];
            dfa->logF1[i] = B[i];
            dfa->logN2[i] = C[i];
            dfa->logF2[i] = D[i];
        }
    }
    float c[2];
    polyfit1(A.data(), B.data(), 9, c);
    for (int i = 0; i < 9; ++i) B[i] = c[0] + c[1] * A[i];
    polyfit1(C.data(), D.data(), 52, c);
    for (int i = 0; i < 52; ++i) D[i] = c[0] + c[1] * C[i];
    if (dfa != nullptr) {
        dfa->fit1First = B[0];
        dfa->fit1Last = B[8];
        dfa->fit2First = D[0];
        dfa->fit2Last = D[51];
    }
    p.alpha1 = (B[8] - B[0]) / (A[8] - A[0]);
    p.alpha2 = (D[51] - D[0]) / (C[51] - C[0]);
}

void CHrvana::fun_RPA(short* rr, int n)
{
    HRV_parameter& p = store().result;
    p.REC = p.DET = p.Lmean = p.ShanEn = 0.0f;
    p.LMax = 0;
    const int N = n - (kEmbed - 1);
    if (N < 2) return;
    const float r = static_cast<float>(std::sqrt(10.0) * fun_sstd(rr, n));
    auto recurrent = [&](int i, int j) {
        float sum = 0.0f;
        for (int k = 0; k < kEmbed; ++k) {
            const float d = static_cast<float>(rr[i + k] - rr[j + k]);
            sum += d * d;
        }
        return std::sqrt(sum) < r;
    };
    // The plot is symmetric: each diagonal above the main one is walked once and counts for its
    // mirror too. A line is a run of two or more recurrent points along a diagonal.
    auto& lengths = store().lineCounts;
    std::fill(lengths.begin(), lengths.end(), 0);
    int64_t points = 0;
    int64_t lines = 0;
    int64_t lineSum = 0;
    int longest = 0;
    for (int d = 1; d < N; ++d) {
        int run = 0;
        for (int i = 0; i + d <= N; ++i) {
            const bool rec = i + d < N && recurrent(i, i + d);
            if (rec) {
                ++run;
                points += 2;
                continue;
            }
            if (run >= 2) {
                lengths[run] += 2;
                lines += 2;
                lineSum += 2 * static_cast<int64_t>(run);
                longest = std::max(longest, run);
            }
            run = 0;
        }
    }
    p.REC = static_cast<float>(points * 100.0 / (static_cast<double>(N) * N));
    p.LMax = longest;
    if (points > 0) p.DET = static_cast<float>(lineSum * 100.0 / points);
    if (lines > 0) {
        p.Lmean = static_cast<float>(static_cast<double>(lineSum) / lines);
        double h = 0.0;
        for (int len = 2; len <= N; ++len)
            if (lengths[len] > 0) {
                const double q = static_cast<double>(lengths[len]) / lines;
                h -= q * std::log(q);
            }
        p.ShanEn = static_cast<float>(h);
    }
}

void CHrvana::fun_CorrelationD(short* rr, int n)
{
    HRV_parameter& p = store().result;
    p.CorrD = 0.0f;
    const int N = n - (kEmbed - 1);
    if (N < 1) return;
    constexpr int kRadii = 100;
    std::array<float, kRadii> rho{};
    std::array<double, kRadii> eps{};
    for (int k = 0; k < kRadii; ++k) {
        rho[k] = static_cast<float>(k) * 0.05f - 4.0f;
        eps[k] = std::pow(10.0, static_cast<double>(rho[k]));
    }
    // pairCounts[k]: ordered pairs (self-pairs included) whose distance first falls below eps[k];
    // summed upwards it is the number of pairs closer than eps[k].
    auto& counts = store().pairCounts;
    std::fill(counts.begin(), counts.end(), 0);
    counts[0] += N;  // every vector is at distance 0 from itself
    for (int i = 0; i < N; ++i)
        for (int j = i + 1; j < N; ++j) {
            double sum = 0.0;
            for (int k = 0; k < kEmbed; ++k) {
                const double d = rr[i + k] - rr[j + k];
                sum += d * d;
            }
            const double dist = std::sqrt(sum) / 1000.0;
            const auto first = std::upper_bound(eps.begin(), eps.end(), dist);
            if (first != eps.end()) counts[first - eps.begin()] += 2;
        }
    std::array<float, kRadii> Y{};
    int64_t closer = 0;
    for (int k = 0; k < kRadii; ++k) {
        closer += counts[k];
        Y[k] = static_cast<float>(std::log10(static_cast<double>(closer) / N / N));
    }
    std::array<float, kRadii - 1> slope{};
    std::array<int, kRadii - 1> index{};
    for (int k = 0; k + 1 < kRadii; ++k) {
        slope[k] = (Y[k + 1] - Y[k]) / (rho[k + 1] - rho[k]);
        index[k] = k;
    }
    // The eight steepest local slopes, by exchange with any later, strictly steeper one.
    for (int pos = 0; pos < 8; ++pos)
        for (int q = pos + 1; q < kRadii - 1; ++q)
            if (slope[q] > slope[pos]) {
                std::swap(slope[q], slope[pos]);
                std::swap(index[q], index[pos]);
            }
    int lo = index[0], hi = index[0];
    for (int pos = 1; pos < 8; ++pos) {
        lo = std::min(lo, index[pos]);
        hi = std::max(hi, index[pos]);
    }
    if (hi < kRadii - 1) ++hi;
    if (lo > 0) --lo;
    float c[2];
    polyfit1(&rho[lo], &Y[lo], hi - lo + 1, c);
    p.CorrD = c[1];
}

void CHrvana::fun_HRV_nonlinear(short* rr, int n, DFA_para* dfa)
{
    fun_Poincare(rr, n);
    fun_entropy(rr, n);
    fun_DFA(rr, n, dfa);
    fun_RPA(rr, n);
    fun_CorrelationD(rr, n);
}
