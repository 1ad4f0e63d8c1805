// The analysis of the normal-to-normal intervals of the first 300 s of MIT-BIH record 100 (both
// beats of an interval annotated normal), against the published definitions computed here in
// double precision on the same series.
#include <HrvCalc/Hrvana.h>

#include <Wfdb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

namespace {

const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

std::vector<short> NormalIntervals(double seconds)
{
    std::vector<wfdb::Annotation> annotations;
    std::string error;
    EXPECT_TRUE(wfdb::ReadAnnotations(kData / "100.atr", &annotations, &error)) << error;
    const double rate = 360.0;
    std::vector<short> rr;
    const wfdb::Annotation* previous = nullptr;
    for (const auto& a : annotations) {
        if (!wfdb::IsBeatCode(a.code)) continue;
        if (a.sample > seconds * rate) break;
        if (previous != nullptr && previous->code == wfdb::kNormal && a.code == wfdb::kNormal)
            rr.push_back(static_cast<short>(std::lround((a.sample - previous->sample) * 1000.0 / rate)));
        previous = &a;
    }
    return rr;
}

double Mean(const std::vector<double>& x)
{
    double s = 0.0;
    for (double v : x) s += v;
    return s / x.size();
}

double SampleSd(const std::vector<double>& x)
{
    const double m = Mean(x);
    double s = 0.0;
    for (double v : x) s += (v - m) * (v - m);
    return std::sqrt(s / (x.size() - 1));
}

// Chebyshev distance of the templates of length m starting at i and j.
int Distance(const std::vector<short>& x, int i, int j, int m)
{
    int d = 0;
    for (int k = 0; k < m; ++k) d = std::max(d, std::abs(x[i + k] - x[j + k]));
    return d;
}

// Approximate entropy (Pincus): Phi_m - Phi_m+1, Phi_m the mean log of the fraction of templates
// within r of each template, the template itself included.
double ApproximateEntropy(const std::vector<short>& x, double r)
{
    auto phi = [&](int m) {
        const int N = static_cast<int>(x.size()) - m + 1;
        double s = 0.0;
        for (int i = 0; i < N; ++i) {
            int c = 0;
            for (int j = 0; j < N; ++j) c += Distance(x, i, j, m) <= r;
            s += std::log(static_cast<double>(c) / N);
        }
        return s / N;
    };
    return phi(2) - phi(3);
}

// Sample entropy (Richman and Moorman): -ln(A / B), B the pairs of distinct templates of length
// 2 within r and A those of length 3, over the same n - 2 starting points.
double SampleEntropy(const std::vector<short>& x, double r)
{
    const int N = static_cast<int>(x.size()) - 2;
    long a = 0, b = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            if (i == j) continue;
            b += Distance(x, i, j, 2) <= r;
            a += Distance(x, i, j, 3) <= r;
        }
    return -std::log(static_cast<double>(a) / b);
}

TEST(HrvRealData, Record100FirstFiveMinutes)
{
    std::vector<short> rr = NormalIntervals(300.0);
    ASSERT_GT(rr.size(), 340u);
    ASSERT_LT(rr.size(), 380u);
    const int n = static_cast<int>(rr.size());

    std::vector<int> trend(1800);
    int trendCount = 0;
    std::vector<float> welch(257), ar(257);
    DFA_para dfa{};
    CHrvana hrv;
    const HRV_parameter p = hrv.Fun_HRV(rr.data(), n, 0, 0, trend.data(), &trendCount, welch.data(), ar.data(), &dfa);

    std::vector<double> x(rr.begin(), rr.end()), d;
    int nn50 = 0;
    for (int i = 0; i + 1 < n; ++i) {
        d.push_back(x[i + 1] - x[i]);
        nn50 += std::abs(d.back()) > 50;
    }
    double sq = 0.0;
    for (double v : d) sq += v * v;
    const double meanRR = Mean(x), sdnn = SampleSd(x), rmssd = std::sqrt(sq / d.size()), sdsd = SampleSd(d);
    EXPECT_NEAR(meanRR, 809, 15);
    EXPECT_NEAR(sdnn, 25, 8);
    EXPECT_NEAR(rmssd, 26, 8);

    EXPECT_NEAR(p.meanRR, meanRR, 0.01);
    EXPECT_NEAR(p.SDNN, sdnn, 0.01);
    EXPECT_NEAR(p.RMSSD, rmssd, 0.01);
    EXPECT_NEAR(p.SDSD, sdsd, 0.01);
    EXPECT_EQ(p.NN50, nn50);
    // pNN50 divides by the number of intervals, not of differences: 1/n below the usual form.
    EXPECT_FLOAT_EQ(p.pNN50, nn50 * 100.0f / n);
    EXPECT_NEAR(p.pNN50, nn50 * 100.0 / (n - 1), 100.0 * nn50 / (n - 1) / n + 1e-6);

    // Triangular index: intervals over the largest count of the 1/128 s histogram.
    std::map<long, int> bins;
    for (double v : x) ++bins[static_cast<long>(std::ceil((v + 2003.90625) / 7.8125))];
    int peak = 0;
    for (const auto& [bin, count] : bins) peak = std::max(peak, count);
    EXPECT_FLOAT_EQ(p.triIndex, static_cast<float>(n) / peak);
    EXPECT_GT(p.TINN, 0.0f);

    // Entropies with r = 0.2 x SD.
    const double r = 0.2 * sdnn;
    EXPECT_NEAR(p.ApEn, ApproximateEntropy(rr, r), 1e-4);
    EXPECT_NEAR(p.SampEn, SampleEntropy(rr, r), 0.02);

    // Poincare deviations from the successive differences; the area as this system reports it.
    EXPECT_NEAR(p.SD1, std::sqrt(0.5) * sdsd, 1e-3);
    const double sd2 = std::sqrt(2 * sdnn * sdnn - 0.5 * sdsd * sdsd);
    EXPECT_NEAR(p.SD2, sd2, 0.01 * sd2);
    EXPECT_NEAR(p.Parea, 3.14159 * std::sqrt(p.SD1 * p.SD2), 1e-3);

    // Plausible values for a resting adult at 74 beats a minute.
    EXPECT_NEAR(p.meanHR, 60000.0 / meanRR, 1.0);
    EXPECT_GT(p.fftTP, 0.0f);
    EXPECT_GT(p.arTP, 0.0f);
    EXPECT_NEAR(p.fftLFnorm + p.fftHFnorm, 100.0f, 1e-3);
    EXPECT_GT(p.alpha1, 0.3f);
    EXPECT_LT(p.alpha1, 1.8f);
    EXPECT_GT(p.CorrD, 0.0f);
    EXPECT_GT(p.REC, 0.0f);
    EXPECT_EQ(dfa.count1, 9);
    std::printf("record 100, %d intervals: meanRR %.2f SDNN %.2f RMSSD %.2f NN50 %d pNN50 %.3f triIndex %.3f "
                "TINN %.1f LF %.1f HF %.1f (AR %.1f %.1f) SD1 %.2f SD2 %.2f ApEn %.4f SampEn %.4f alpha1 %.3f "
                "alpha2 %.3f REC %.2f DET %.2f CorrD %.3f\n",
                n, p.meanRR, p.SDNN, p.RMSSD, p.NN50, p.pNN50, p.triIndex, p.TINN, p.fftLF, p.fftHF, p.arLF, p.arHF,
                p.SD1, p.SD2, p.ApEn, p.SampEn, p.alpha1, p.alpha2, p.REC, p.DET, p.CorrD);
}

}  // namespace
