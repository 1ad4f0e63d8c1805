// The steps of the HRV pipeline, each against an independent computation written here in double
// precision: the natural cubic spline, the smoothness-priors trend, the Welch spectrum, Burg's
// model, the band edges, the grid sizes and the polynomial detrending.
#include <HrvCalc/Hrvana.h>

#include "HrvStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Opens the protected steps of the analysis to the tests.
struct Steps : CHrvana {
    using CHrvana::burg;
    using CHrvana::fun_ar;
    using CHrvana::fun_detrend;
    using CHrvana::fun_detrend0;
    using CHrvana::fun_pwelch;
    using CHrvana::fun_relen;
    using CHrvana::fun_resample;
    using CHrvana::pwelch;
};

// Natural cubic spline through (x, y) evaluated at s (second derivatives from the standard
// tridiagonal system, solved with the Thomas algorithm), extrapolated by the end pieces.
std::vector<double> NaturalSpline(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& s)
{
    const std::size_t n = x.size();
    std::vector<double> h(n - 1), M(n, 0.0), c(n, 0.0), d(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) h[i] = x[i + 1] - x[i];
    // Rows i = 1 .. n-2: h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = rhs.
    std::vector<double> diag(n, 1.0), rhs(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        diag[i] = 2.0 * (h[i - 1] + h[i]);
        rhs[i] = 6.0 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
    }
    for (std::size_t i = 2; i + 1 < n; ++i) {
        const double w = h[i - 1] / diag[i - 1];
        diag[i] -= w * h[i - 1];
        rhs[i] -= w * rhs[i - 1];
    }
    for (std::size_t i = n - 2; i >= 1; --i) M[i] = (rhs[i] - h[i] * M[i + 1]) / diag[i];
    std::vector<double> out;
    for (double t : s) {
        std::size_t j = std::upper_bound(x.begin(), x.end(), t) - x.begin();
        j = std::clamp<std::size_t>(j == 0 ? 0 : j - 1, 0, n - 2);
        const double a = x[j + 1] - t, b = t - x[j];
        out.push_back(M[j] * a * a * a / (6 * h[j]) + M[j + 1] * b * b * b / (6 * h[j]) +
                      (y[j] / h[j] - M[j] * h[j] / 6) * a + (y[j + 1] / h[j] - M[j + 1] * h[j] / 6) * b);
    }
    return out;
}

// Welch's averaged periodogram by direct DFT: Hamming-windowed segments of L points with half
// overlap, each zero-padded to 2048, power over the window's energy, averaged, one-sided, over 4 Hz.
std::vector<double> DirectWelch(const std::vector<float>& x, int L)
{
    const int n = static_cast<int>(x.size());
    const int hop = L / 2;
    const int segments = (n - hop) / hop;
    std::vector<double> w(L);
    double u = 0.0;
    for (int i = 0; i < L; ++i) {
        w[i] = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (L - 1));
        u += w[i] * w[i];
    }
    std::vector<double> p(257, 0.0);
    for (int seg = 0; seg < segments; ++seg)
        for (int k = 0; k <= 256; ++k) {
            std::complex<double> sum = 0.0;
            for (int t = 0; t < L; ++t)
                sum += x[seg * hop + t] * w[t] * std::polar(1.0, -2 * std::numbers::pi * k * t / 2048.0);
            p[k] += std::norm(sum) / u;
        }
    for (int k = 0; k <= 256; ++k) p[k] = p[k] / segments * (k == 0 ? 1.0 : 2.0) / 4.0;
    return p;
}

TEST(HrvSteps, SplineMatchesNaturalCubicSplineOnRandomSeries)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> interval(550, 1150);
    std::vector<short> rr(120);
    for (auto& v : rr) v = static_cast<short>(interval(rng));
    Steps steps;
    std::vector<float> t(rr.size()), y(rr.begin(), rr.end());
    const int m = steps.fun_relen(static_cast<int>(rr.size()), rr.data(), t.data());
    std::vector<float> out(m), grid(m);
    steps.fun_resample(y.data(), t.data(), out.data(), grid.data(), static_cast<int>(rr.size()), m);

    // The grid runs from the first knot exactly to the last one.
    EXPECT_EQ(grid.front(), t.front());
    EXPECT_EQ(grid.back(), t.back());
    const auto expected = NaturalSpline(std::vector<double>(t.begin(), t.end()),
                                        std::vector<double>(y.begin(), y.end()),
                                        std::vector<double>(grid.begin(), grid.end()));
    double worst = 0.0;
    for (int k = 0; k < m; ++k) worst = std::max(worst, std::abs(out[k] - expected[k]));
    EXPECT_LT(worst, 1e-2);
}

TEST(HrvSteps, GridAndWelchSegmentSizes)
{
    Steps steps;
    std::vector<short> rr(300, 1000);
    std::vector<float> t(300);
    EXPECT_EQ(steps.fun_relen(300, rr.data(), t.data()), 1200);
    EXPECT_EQ(t[299], 299.0f);
    struct Row {
        int m, quarter;
    } rows[] = {{1200, 256}, {1800, 256}, {1024, 256}, {1023, 128}, {600, 128}, {512, 128}, {16, 4}, {4, 1}};
    for (const Row& r : rows) EXPECT_EQ(hrvcalc::WelchQuarter(r.m), r.quarter) << "m " << r.m;
}

TEST(HrvSteps, WelchMatchesDirectTransformOfWindowedSegments)
{
    std::mt19937 rng(11);
    std::normal_distribution<float> noise(0.0f, 20.0f);
    // 1200 points give one segment of 1024; 1800 points two.
    for (int n : {1200, 1800, 700}) {
        std::vector<float> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = 30.0f * std::sin(2.0f * 3.14159265f * 0.1f * i / 4.0f) + noise(rng);
        const int L = 4 * hrvcalc::WelchQuarter(n);
        Steps steps;
        std::vector<float> out(257);
        steps.fun_pwelch(x.data(), n, L / 4, out.data());
        const auto expected = DirectWelch(x, L);
        const double peak = *std::max_element(expected.begin(), expected.end());
        for (int k = 0; k <= 256; ++k) EXPECT_NEAR(out[k], expected[k], 1e-3 * peak) << "n " << n << " k " << k;
    }
}

TEST(HrvSteps, BurgRecoversSecondOrderModel)
{
    std::mt19937 rng(3);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<float> x(1500);
    double x1 = 0.0, x2 = 0.0;
    for (int i = 0; i < 1700; ++i) {  // the first 200 points let the process settle
        const double v = 1.5 * x1 - 0.75 * x2 + e(rng);
        x2 = x1;
        x1 = v;
        if (i >= 200) x[i - 200] = static_cast<float>(v);
    }
    Steps steps;
    float a[17];
    float power = 0.0f;
    steps.burg(x.data(), 1500, a, &power);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_NEAR(a[1], -1.5, 0.05);
    EXPECT_NEAR(a[2], 0.75, 0.05);
    EXPECT_NEAR(power, 1.0, 0.15);  // the innovation variance
}

TEST(HrvSteps, SineAtTenthOfHertzIsLowFrequencyPower)
{
    const float amplitude = 40.0f;
    std::vector<float> x(1200);
    for (int i = 0; i < 1200; ++i) x[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 0.1 * i / 4.0));
    Steps steps;
    std::vector<float> welch(257), ar(257);
    steps.fun_pwelch(x.data(), 1200, 256, welch.data());
    steps.fun_ar(x.data(), 1200, ar.data());
    const HRV_parameter& p = hrvcalc::store().result;
    const float power = amplitude * amplitude / 2;
    EXPECT_NEAR(p.fftLF, power, 0.03 * power);
    EXPECT_LT(p.fftHF, 0.01 * power);
    EXPECT_LT(p.fftVLF, 0.01 * power);
    EXPECT_NEAR(p.fftLFnorm, 100.0f, 2.0f);

    // A pure sine is predicted without error by a second-order model, so the autoregressive
    // spectrum needs noise to have a shape at all (too little, and its peak is narrower than the
    // 1/512 Hz spacing of the band integration). The noise adds 1.6 % of the power to HF.
    std::mt19937 rng(13);
    std::normal_distribution<float> noise(0.0f, 10.0f);
    for (auto& v : x) v += noise(rng);
    steps.fun_ar(x.data(), 1200, ar.data());
    EXPECT_NEAR(p.arLF, power, 0.1 * power);
    EXPECT_LT(p.arHF, 0.03 * power);
    EXPECT_EQ(std::max_element(ar.begin(), ar.end()) - ar.begin(), 51);  // 0.1 Hz = 51.2 / 512 Hz
}

TEST(HrvSteps, BandEdgesFallBetweenBins20And21And76And77)
{
    // Band sums recomputed from the spectrum with the bin ranges 1..20 (VLF), 21..76 (LF),
    // 77..204 (HF) and 1..204 (total); a shifted edge moves a whole trapezoid between bands.
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(0.0f, 25.0f);
    std::vector<float> x(1600);
    for (auto& v : x) v = noise(rng);
    Steps steps;
    std::vector<float> f(1025), p(1025), out(257);
    steps.pwelch(x.data(), 1600, 1024, f.data(), p.data());
    steps.fun_pwelch(x.data(), 1600, 256, out.data());
    auto band = [&](int from, int to) {
        double sum = 0.0;
        for (int j = from; j <= to; ++j) sum += (p[j] + p[j - 1]) * (1.0 / 512) / 2;
        return sum;
    };
    const HRV_parameter& r = hrvcalc::store().result;
    EXPECT_NEAR(r.fftVLF, band(1, 20), 1e-4 * band(1, 20));
    EXPECT_NEAR(r.fftLF, band(21, 76), 1e-4 * band(21, 76));
    EXPECT_NEAR(r.fftHF, band(77, 204), 1e-4 * band(77, 204));
    EXPECT_NEAR(r.fftTP, band(1, 204), 1e-4 * band(1, 204));
    EXPECT_GT(std::abs(band(1, 21) - band(1, 20)), 1e-3 * band(1, 20));  // the check can see one bin
    EXPECT_NEAR(r.fftLFHF, r.fftLF / r.fftHF, 1e-5 * r.fftLFHF);
    EXPECT_NEAR(r.fftLFnorm + r.fftHFnorm, 100.0f, 1e-3);
    for (int k = 0; k <= 256; ++k) EXPECT_EQ(out[k], p[k]);
}

TEST(HrvSteps, FirstOrderDetrendingOfALineLeavesNoResidual)
{
    // A line of whole milliseconds over whole-second abscissas: the trend is the line itself.
    const int n = 600;
    std::vector<float> x(n), y(n), out(n);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i) * 0.5f;
        y[i] = 700.0f + 2.0f * static_cast<float>(i);
    }
    std::vector<int> trend(1800, -1);
    int count = -1;
    Steps steps;
    steps.fun_detrend0(x.data(), y.data(), out.data(), n, 1, trend.data(), &count, 1);
    EXPECT_EQ(count, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(out[i], 0.0f, 0.05f) << i;
        EXPECT_EQ(trend[i], 700 + 2 * i) << i;
    }
    EXPECT_EQ(trend[n], -1);
    // Orders 2 and 3 also reproduce a polynomial of their order.
    for (int order : {2, 3}) {
        for (int i = 0; i < n; ++i) y[i] = 800.0f - 0.01f * x[i] * x[i] + (order == 3 ? 1e-5f * x[i] * x[i] * x[i] : 0.0f);
        steps.fun_detrend0(x.data(), y.data(), out.data(), n, order, nullptr, nullptr, 0);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], 0.0f, 0.2f) << "order " << order << " point " << i;
    }
}

TEST(HrvSteps, SmoothnessPriorsTrendSolvesTheRegularisedSystem)
{
    // Dense solve of (I + lambda^2 D2' D2) trend = y by Gaussian elimination with partial pivoting.
    const int n = 80;
    std::mt19937 rng(9);
    std::normal_distribution<float> noise(0.0f, 30.0f);
    std::vector<float> y(n), out(n);
    for (int i = 0; i < n; ++i) y[i] = 800.0f + 2.0f * i + noise(rng);
    std::vector<std::vector<double>> A(n, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i) {
        A[i][i] = 1.0;
        A[i][n] = y[i];
    }
    const double l2 = 250000.0;
    for (int r = 0; r + 2 < n; ++r) {
        const int c[3] = {r, r + 1, r + 2};
        const double d[3] = {1.0, -2.0, 1.0};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) A[c[a]][c[b]] += l2 * d[a] * d[b];
    }
    for (int k = 0; k < n; ++k) {
        int piv = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(A[i][k]) > std::abs(A[piv][k])) piv = i;
        std::swap(A[k], A[piv]);
        for (int i = k + 1; i < n; ++i) {
            const double f = A[i][k] / A[k][k];
            for (int j = k; j <= n; ++j) A[i][j] -= f * A[k][j];
        }
    }
    std::vector<double> trend(n);
    for (int i = n - 1; i >= 0; --i) {
        double s = A[i][n];
        for (int j = i + 1; j < n; ++j) s -= A[i][j] * trend[j];
        trend[i] = s / A[i][i];
    }
    std::vector<int> rounded(n);
    int count = 0;
    Steps steps;
    steps.fun_detrend(y.data(), out.data(), n, rounded.data(), &count, 1);
    EXPECT_EQ(count, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(y[i] - out[i], trend[i], 1e-3) << i;
        EXPECT_EQ(rounded[i], static_cast<int>(static_cast<float>(trend[i]) + 0.5f)) << i;
    }
}

}  // namespace
