// The frequency-domain cardiogram on synthetic leads: the transform against a direct DFT, the
// decimation and segment layout, the axes, refusals, coherence, phase, lags and findings.
#include <FcgCalc/FcgCalc.h>

#include "FcgSeries.h"
#include "Fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using fcg::Complex;

constexpr float kSentinel = -12345.0f;

std::unique_ptr<ECGRECORD> Record(uint32_t countsPerMillivolt)
{
    auto rec = std::make_unique<ECGRECORD>();
    std::memset(rec.get(), 0, sizeof(ECGRECORD));
    rec->countsPerMillivolt = countsPerMillivolt;
    return rec;
}

// Broadband noise of moderate amplitude.
std::vector<short> Noise(int n, unsigned seed, int amplitude = 2000)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(-amplitude, amplitude);
    std::vector<short> v(static_cast<std::size_t>(n));
    for (short& s : v) s = static_cast<short>(d(gen));
    return v;
}

// y[i] = x[i - shift], the first `shift` samples from noise of their own.
std::vector<short> Delayed(const std::vector<short>& x, int shift)
{
    std::vector<short> y = Noise(shift, 99);
    y.insert(y.end(), x.begin(), x.end() - shift);
    return y;
}

// The turns e^(sign 2 pi i j / N) of a direct DFT in long double with the exact pi.
std::vector<std::complex<long double>> DirectDftTurns(std::size_t n, int sign)
{
    const long double pi = std::acos(-1.0L);
    std::vector<std::complex<long double>> turn(n);
    for (std::size_t j = 0; j < n; ++j) {
        const long double a = sign * 2 * pi * static_cast<long double>(j) / static_cast<long double>(n);
        turn[j] = std::complex<long double>(std::cos(a), std::sin(a));
    }
    return turn;
}

// The direct forward DFT (sign -1) in long double of a real series. The sums are written out
// (a c, a d: the products of a complex multiply whose second factor's imaginary part is 0) and
// the turn index k t mod N is stepped by k. The bins above N/2 are the conjugates of those below,
// as for every real series.
std::vector<std::complex<long double>> DirectDftOfReal(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    const std::vector<std::complex<long double>> turn = DirectDftTurns(n, -1);
    std::vector<std::complex<long double>> out(n);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        std::size_t j = 0;
        for (std::size_t t = 0; t < n; ++t) {
            const long double a = x[t];
            re += a * turn[j].real();
            im += a * turn[j].imag();
            j += k;
            if (j >= n) j -= n;
        }
        out[k] = std::complex<long double>(re, im);
    }
    for (std::size_t k = n / 2 + 1; k < n; ++k) out[k] = std::conj(out[n - k]);
    return out;
}

// The real part of the direct inverse DFT (sign +1, no 1/N) in long double: the sums of
// a c - b d, as a complex multiply forms the real part for finite values. Bins k and N - k share
// the cosines and have opposite sines, so both come from the same two sums over the series.
std::vector<long double> DirectInverseDftRealPart(const std::vector<Complex>& x)
{
    const std::size_t n = x.size();
    const std::vector<std::complex<long double>> turn = DirectDftTurns(n, +1);
    std::vector<long double> out(n);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        long double cosines = 0, sines = 0;  // the sums of a c and of b d
        std::size_t j = 0;
        for (std::size_t t = 0; t < n; ++t) {
            cosines += static_cast<long double>(x[t].real()) * turn[j].real();
            sines += static_cast<long double>(x[t].imag()) * turn[j].imag();
            j += k;
            if (j >= n) j -= n;
        }
        out[k] = cosines - sines;
        if (k != 0 && k != n - k) out[n - k] = cosines + sines;
    }
    return out;
}

TEST(FcgTransform, ForwardAndInverseMatchADirectDft)
{
    for (const std::size_t n : {std::size_t{512}, std::size_t{8192}}) {
        std::mt19937 gen(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> d(-1000.0, 1000.0);
        std::vector<double> samples(n);
        for (double& v : samples) v = d(gen);
        std::vector<Complex> x(n);
        for (std::size_t k = 0; k < n; ++k) x[k] = Complex(samples[k], 0.0);
        const auto expected = DirectDftOfReal(samples);
        long double largest = 0;
        for (const auto& v : expected) largest = std::max(largest, std::abs(v));

        std::vector<Complex> data = x, work;
        fcg::Fft(data, work);
        long double worst = 0;
        for (std::size_t k = 0; k < n; ++k)
            worst = std::max(worst, std::abs(std::complex<long double>(data[k].real(), data[k].imag()) - expected[k]));
        EXPECT_LT(worst / largest, 1e-6L) << n << " points, forward";

        // The inverse of a complex spectrum against the direct inverse, real part over N.
        std::vector<Complex> spectrum(n);
        for (Complex& v : spectrum) v = Complex(d(gen), d(gen));
        const std::vector<long double> inverse = DirectInverseDftRealPart(spectrum);
        std::vector<double> real;
        data = spectrum;
        fcg::InverseFftReal(data, work, real);
        ASSERT_EQ(real.size(), n);
        long double biggest = 0, error = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const long double want = inverse[k] / static_cast<long double>(n);
            biggest = std::max(biggest, std::fabs(want));
            error = std::max(error, std::fabs(real[k] - want));
        }
        EXPECT_LT(error / biggest, 1e-6L) << n << " points, inverse";
    }
}

TEST(FcgSeries, DecimationSegmentsAndPadding)
{
    struct Case { int rate, step, m, segments; std::size_t pad; };
    const Case cases[] = {{500, 5, 12000, 45, 16384}, {1000, 10, 6000, 22, 8192}};
    for (const Case& c : cases) {
        const std::vector<short> x = Noise(60000, 1);
        EXPECT_EQ(fcg::DecimationStep(c.rate), c.step);
        const fcg::Series s = fcg::Decimate(x.data(), 60000, c.step);
        ASSERT_EQ(static_cast<int>(s.size()), c.m);
        EXPECT_EQ(s[1], x[static_cast<std::size_t>(c.step)]);
        EXPECT_EQ(s.back(), x[static_cast<std::size_t>((c.m - 1) * c.step)]);
        EXPECT_EQ(static_cast<int>(fcg::SegmentSpectra(s).size()), c.segments) << c.rate;
        EXPECT_EQ(fcg::PaddedLength(s.size()), c.pad) << c.rate;
    }
    EXPECT_EQ(fcg::PaddedLength(4096), 4096u);  // a power of two is not padded
    for (const int rate : {0, 50, 99, 150, 250, -100}) EXPECT_EQ(fcg::DecimationStep(rate), 0) << rate;
}

TEST(FcgSpectrum, FrequencyAxisAndCountAndPeakIndex)
{
    CFcgCalc calc;
    EXPECT_EQ(calc.peakIndex, -1);
    auto rec = Record(1000);
    const std::vector<short> x = Noise(60000, 2);
    std::vector<float> power(110, kSentinel), freq(110, kSentinel);
    int count = -1;
    POWERSPECTRUM findings{};
    calc.PowerSpectrum(rec.get(), 10, const_cast<short*>(x.data()), 60000, 500, 1, power.data(), freq.data(), &count,
                       &findings);
    EXPECT_EQ(count, kFcgSpectrumBins);
    EXPECT_FLOAT_EQ(freq[0], 0.0f);
    EXPECT_FLOAT_EQ(freq[102], 102 * 100.0f / 512);
    EXPECT_NEAR(freq[103], 20.117f, 5e-4f);
    EXPECT_EQ(freq[104], kSentinel);   // 104 values written
    EXPECT_NE(power[102], kSentinel);
    EXPECT_EQ(power[103], kSentinel);  // 103 bins
    EXPECT_GE(calc.peakIndex, 1);
    EXPECT_LE(calc.peakIndex, 101);
}

// Every operation refuses a rate off the 100 Hz grid and too short an input: count 0, buffers
// and findings as they were.
TEST(FcgRefusals, CountZeroAndOutputsUntouched)
{
    auto rec = Record(1000);
    const std::vector<short> x = Noise(60000, 3), y = Noise(60000, 4);
    short* px = const_cast<short*>(x.data());
    short* py = const_cast<short*>(y.data());
    struct Case { int n, rate; bool spectraRefused, lagsRefused; const char* why; };
    const Case cases[] = {
        {60000, 0, true, true, "no rate"},
        {60000, 99, true, true, "below 100 Hz"},
        {60000, 250, true, true, "not a multiple of 100"},
        {60000, -500, true, true, "negative"},
        {511 * 5, 500, true, false, "511 decimated samples: no segment"},
        {512 * 5 - 4, 500, false, false, "512 decimated samples: one segment"},
        {180 * 5, 500, true, true, "180 decimated samples: lags do not fit"},
        {181 * 5 - 4, 500, true, false, "181 decimated samples"},
        {0, 500, true, true, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CFcgCalc calc;
        calc.peakIndex = 42;
        std::vector<float> a(400, kSentinel), b(400, kSentinel);
        std::vector<int> corr(400, 777);
        int count = -1, flag = 5;
        POWERSPECTRUM ps{9, 9, 9, 9, 9, 9};
        IMPULSERESPONSE ir{9, 9, 9, 9};
        const auto untouched = [&](bool refused) {
            if (!refused) return;
            EXPECT_EQ(count, 0);
            EXPECT_EQ(a[0], kSentinel);
            EXPECT_EQ(b[0], kSentinel);
            EXPECT_EQ(corr[0], 777);
            EXPECT_EQ(flag, 5);
            EXPECT_EQ(ps.firstPeakRatio, 9);
            EXPECT_EQ(ir.peakBroad, 9);
            EXPECT_EQ(calc.peakIndex, 42);
        };
        calc.PowerSpectrum(rec.get(), 10, px, c.n, c.rate, 1, a.data(), b.data(), &count, &ps);
        untouched(c.spectraRefused);
        if (!c.spectraRefused) { EXPECT_EQ(count, kFcgSpectrumBins); }
        count = -1;
        calc.RF(rec.get(), 10, px, py, c.n, c.rate, a.data(), b.data(), &count, &flag);
        untouched(c.spectraRefused);
        count = -1;
        calc.PhaseFrequency(px, py, c.n, c.rate, a.data(), b.data(), &count, &flag);
        untouched(c.spectraRefused);
        count = -1;
        calc.Xcorr(px, py, c.n, c.rate, corr.data(), b.data(), &count);
        untouched(c.lagsRefused);
        if (!c.lagsRefused) { EXPECT_EQ(count, kFcgLagValues); }
        count = -1;
        calc.PIH(px, py, c.n, c.rate, a.data(), b.data(), &count, &ir);
        untouched(c.lagsRefused);
        if (!c.lagsRefused) { EXPECT_EQ(count, kFcgLagValues); }
    }
    // Null buffers are refused the same way.
    CFcgCalc calc;
    int count = -1;
    std::vector<float> f(400);
    calc.PowerSpectrum(nullptr, 10, px, 60000, 500, 1, f.data(), f.data(), &count, nullptr);
    EXPECT_EQ(count, 0);
    count = -1;
    calc.PIH(px, nullptr, 60000, 500, f.data(), f.data(), &count, nullptr);
    EXPECT_EQ(count, 0);
    calc.Xcorr(px, py, 60000, 500, nullptr, nullptr, nullptr);  // nothing to write: no crash
}

TEST(FcgCoherence, ALeadWithItselfIsOneAndAFlatLeadLeavesTheBufferAlone)
{
    auto rec = Record(1000);
    const std::vector<short> x = Noise(60000, 5);
    short* px = const_cast<short*>(x.data());
    CFcgCalc calc;
    std::vector<float> coherence(kFcgSpectrumBins, kSentinel), freq(kFcgFrequencyValues);
    int count = 0, flag = -1;
    calc.RF(rec.get(), 10, px, px, 60000, 500, coherence.data(), freq.data(), &count, &flag);
    ASSERT_EQ(count, kFcgSpectrumBins);
    for (int k = 1; k < kFcgSpectrumBins; ++k) EXPECT_NEAR(coherence[k], 1.0f, 1e-5f) << k;
    EXPECT_EQ(flag, 0);

    // A flat lead has no power anywhere: no entry is written and the flag stays 0.
    const std::vector<short> flat(60000, 321);
    std::fill(coherence.begin(), coherence.end(), kSentinel);
    calc.RF(rec.get(), 10, const_cast<short*>(flat.data()), px, 60000, 500, coherence.data(), freq.data(), &count,
            &flag);
    EXPECT_EQ(count, kFcgSpectrumBins);
    for (int k = 0; k < kFcgSpectrumBins; ++k) EXPECT_EQ(coherence[k], kSentinel) << k;
    EXPECT_EQ(flag, 0);
    EXPECT_NE(calc.peakIndex, -1);  // the first significant peak of y
}

// Independent leads have low coherence at y's first peak.
TEST(FcgCoherence, IndependentLeadsRaiseTheFlag)
{
    auto rec = Record(1000);
    const std::vector<short> x = Noise(60000, 6), y = Noise(60000, 7);
    CFcgCalc calc;
    std::vector<float> coherence(kFcgSpectrumBins), freq(kFcgFrequencyValues);
    int count = 0, flag = -1;
    calc.RF(rec.get(), 10, const_cast<short*>(x.data()), const_cast<short*>(y.data()), 60000, 500, coherence.data(),
            freq.data(), &count, &flag);
    ASSERT_EQ(count, kFcgSpectrumBins);
    ASSERT_NE(calc.peakIndex, -1);
    EXPECT_LT(coherence[calc.peakIndex], 0.7f);
    EXPECT_EQ(flag, 1);
}

TEST(FcgPhase, EqualLeadsGiveFlatPhaseAndADelayTurnsIt)
{
    const std::vector<short> x = Noise(60000, 8);
    short* px = const_cast<short*>(x.data());
    CFcgCalc calc;
    std::vector<float> phase(kFcgSpectrumBins, kSentinel), freq(kFcgFrequencyValues);
    int count = 0, flag = -1;
    calc.PhaseFrequency(px, px, 60000, 500, phase.data(), freq.data(), &count, &flag);
    ASSERT_EQ(count, kFcgSpectrumBins);
    for (float p : phase) EXPECT_NEAR(p, 0.0f, 1e-6f);
    EXPECT_EQ(flag, 0);

    // y = x + 0.9 x delayed by 3 decimated samples: the phase of X / Y is -arg(1 + 0.9 e^(-3 i w))
    // and swings by about 2.2 radians around 16.7 Hz, over several hertz.
    std::vector<short> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = static_cast<short>(x[i] + (i >= 15 ? 0.9 * x[i - 15] : 0.0));
    calc.PhaseFrequency(px, y.data(), 60000, 500, phase.data(), freq.data(), &count, &flag);
    for (const int k : {20, 40, 60, 102}) {
        const double w = 2 * M_PI * freq[k] / 100;
        EXPECT_NEAR(phase[k], -std::arg(1.0 + 0.9 * std::polar(1.0, -3 * w)), 0.1) << k;  // estimation noise
    }
    EXPECT_EQ(flag, 1);

    // A pure delay wraps the principal value: the largest and smallest phase sit in neighbouring
    // bins, too close to count.
    const std::vector<short> delayed = Delayed(x, 25);
    calc.PhaseFrequency(px, const_cast<short*>(delayed.data()), 60000, 500, phase.data(), freq.data(), &count, &flag);
    EXPECT_EQ(flag, 0);
}

TEST(FcgLags, ADelayOfFiveSamplesPeaksAtMinusFiftyMilliseconds)
{
    const std::vector<short> x = Noise(60000, 9);
    const std::vector<short> y = Delayed(x, 25);  // 5 decimated samples at 500 Hz
    short* px = const_cast<short*>(x.data());
    short* py = const_cast<short*>(y.data());
    CFcgCalc calc;
    std::vector<int> corr(kFcgLagValues);
    std::vector<float> lag(kFcgLagValues, kSentinel), h(kFcgLagValues);
    int count = 0;
    calc.Xcorr(px, py, 60000, 500, corr.data(), lag.data(), &count);
    ASSERT_EQ(count, kFcgLagValues);
    EXPECT_FLOAT_EQ(lag.front(), -1.8f);
    EXPECT_FLOAT_EQ(lag.back(), 1.8f);
    const auto top = std::max_element(corr.begin(), corr.end()) - corr.begin();
    EXPECT_FLOAT_EQ(lag[static_cast<std::size_t>(top)], -0.05f);

    IMPULSERESPONSE findings{9, 9, 9, 9};
    calc.PIH(px, py, 60000, 500, h.data(), lag.data(), &count, &findings);
    ASSERT_EQ(count, kFcgLagValues);
    const auto impulse = std::max_element(h.begin(), h.end()) - h.begin();
    EXPECT_FLOAT_EQ(lag[static_cast<std::size_t>(impulse)], -0.05f);
    EXPECT_NEAR(h[static_cast<std::size_t>(impulse)], 1.0f, 0.1f);
    EXPECT_EQ(findings.negativeDominant, 0);
    EXPECT_EQ(findings.peakBroad, 0);
    EXPECT_EQ(findings.sidePeaksHigh, 0);
}

TEST(FcgLags, FullScaleInputDoesNotOverflow)
{
    // Blocks of +32767 and -32768: every product is about 2^30, far beyond a 32-bit sum.
    std::vector<short> x(60000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = (i / 500) % 2 ? short(32767) : short(-32768);
    CFcgCalc calc;
    std::vector<int> corr(kFcgLagValues);
    std::vector<float> lag(kFcgLagValues);
    int count = 0;
    calc.Xcorr(x.data(), x.data(), 60000, 500, corr.data(), lag.data(), &count);
    ASSERT_EQ(count, kFcgLagValues);
    // The decimated series is 100 samples per block; its mean is -0.5, truncated to 0.
    for (int k = -180; k <= 180; ++k) {
        const int64_t m = 12000 - std::abs(k);
        int64_t sum = 0;
        for (int64_t j = std::max(0, -k); j < m + std::max(0, -k); ++j)
            sum += int64_t{x[static_cast<std::size_t>((j + k) * 5)]} * x[static_cast<std::size_t>(j * 5)];
        EXPECT_EQ(corr[static_cast<std::size_t>(k + 180)], sum / m) << k;
    }
    EXPECT_GT(corr[180], 1'070'000'000);
}

TEST(FcgUpdateData, RaisesByTheNegativeMinimum)
{
    struct Case { std::vector<int> in, out; };
    const Case cases[] = {
        {{5, 9, 7}, {5, 9, 7}},        // minimum 5: unchanged
        {{3, -7, 0}, {10, 0, 7}},      // minimum -7: +7 everywhere
        {{0, 0}, {0, 0}},
        {{-32768, 1}, {0, 32769}},
    };
    CFcgCalc calc;
    for (const Case& c : cases) {
        std::vector<int> v = c.in;
        calc.UpdateDataFun(v.data(), static_cast<int>(v.size()));
        EXPECT_EQ(v, c.out);
    }
    calc.UpdateDataFun(nullptr, 3);
    int one = -4;
    calc.UpdateDataFun(&one, 0);
    EXPECT_EQ(one, -4);
}

// Handmade spectra of 103 bins with peaks at given bins and powers, on a floor of 1.
std::vector<float> Spectrum(std::initializer_list<std::pair<int, float>> peaks)
{
    std::vector<float> p(kFcgSpectrumBins, 1.0f);
    for (const auto& [bin, value] : peaks) p[static_cast<std::size_t>(bin)] = value;
    return p;
}

TEST(FcgFindings, PowerSpectrumTable)
{
    const float r = 1.0e6f;  // 1000 units per mV
    struct Case {
        const char* why;
        std::vector<float> power;
        int kind;
        POWERSPECTRUM want;
        int peak;
    };
    const float big = 3.0e6f;
    const Case cases[] = {
        {"no maximum: all 0, no peak", std::vector<float>(kFcgSpectrumBins, 5.0f), 1, {0, 0, 0, 0, 0, 0}, -1},
        {"regular harmonics, all high",
         Spectrum({{7, big}, {14, big}, {21, big}, {28, big}, {35, big}, {42, big}, {49, big}, {56, big}, {63, big},
                   {70, big}}),
         1, {0, 0, 0, 0, 0, 1}, 7},
        {"ratio exactly 0.85 counts for V5",
         Spectrum({{7, 0.85f * big}, {14, big}, {21, big}, {28, big}}), 1, {1, 0, 0, 0, 0, 1}, 7},
        {"ratio 0.88 does not for V5", Spectrum({{7, 0.88f * big}, {14, big}, {21, big}, {28, big}}), 1,
         {0, 0, 0, 0, 0, 1}, 7},
        {"ratio 0.88 does for lead II", Spectrum({{7, 0.88f * big}, {14, big}, {21, big}, {28, big}}), 2,
         {1, 0, 0, 0, 0, 1}, 7},
        {"irregular gaps", Spectrum({{5, big}, {9, big}, {20, big}, {22, big}}), 1, {0, 1, 0, 0, 0, 1}, 5},
        {"weak first peak, weak harmonics",
         Spectrum({{7, r / 60}, {14, r / 10}, {21, r / 30}, {28, r / 30}}), 1, {1, 0, 1, 1, 0, 0}, 7},
        {"a later peak above the first",
         Spectrum({{5, big}, {10, big}, {15, big}, {20, big}, {25, 2 * big}}), 1, {0, 0, 0, 0, 1, 1}, 5},
        // One peak only: the tests that need s1 .. s3 see no such peak.
        {"one peak", Spectrum({{30, 2.5f * r}}), 1, {0, 0, 0, 0, 0, 0}, 30},
        {"one low peak: harmonics missing, base quiet", Spectrum({{30, r / 100}}), 1, {0, 0, 1, 1, 0, 0}, 30},
        // Eight maxima and more: a tenth of the eighth largest decides what is significant.
        {"small maxima below the level are dropped",
         Spectrum({{4, 10.0f}, {7, big}, {14, big}, {21, big}, {28, big}, {35, big}, {42, big}, {49, big},
                   {56, big}}),
         1, {0, 0, 0, 0, 0, 1}, 7},
    };
    for (const Case& c : cases) {
        POWERSPECTRUM f{7, 7, 7, 7, 7, 7};
        const int peak = fcg::SpectrumFindings(c.power.data(), c.kind, r, f);
        EXPECT_EQ(peak, c.peak) << c.why;
        EXPECT_EQ(std::memcmp(&f, &c.want, sizeof f), 0)
            << c.why << ": " << f.firstPeakRatio << f.spacingIrregular << f.firstPeakLow << f.harmonicsLow
            << f.laterPeakHigher << f.peaksHigh;
    }
}

TEST(FcgFindings, ASpectrumWithoutMaximaClearsTheLastPeak)
{
    auto rec = Record(1000);
    CFcgCalc calc;
    calc.peakIndex = 17;
    // A flat lead has no power at all, so no local maximum.
    std::vector<float> power(kFcgSpectrumBins), freq(kFcgFrequencyValues);
    int count = 0;
    POWERSPECTRUM f{1, 1, 1, 1, 1, 1};
    const std::vector<short> flat(60000, 5);
    calc.PowerSpectrum(rec.get(), 10, const_cast<short*>(flat.data()), 60000, 500, 2, power.data(), freq.data(),
                       &count, &f);
    EXPECT_EQ(count, kFcgSpectrumBins);
    EXPECT_EQ(calc.peakIndex, -1);
    const POWERSPECTRUM zero{};
    EXPECT_EQ(std::memcmp(&f, &zero, sizeof f), 0);
}

// Impulse responses of 361 values: a floor of 0 with bumps.
std::vector<float> Response(std::initializer_list<std::pair<int, float>> points)
{
    std::vector<float> h(kFcgLagValues, 0.0f);
    for (const auto& [at, value] : points) h[static_cast<std::size_t>(at)] = value;
    return h;
}

TEST(FcgFindings, ImpulseResponseTable)
{
    struct Case { const char* why; std::vector<float> h; IMPULSERESPONSE want; };
    const Case cases[] = {
        {"no minimum: all 0", Response({{180, 1.0f}}), {0, 0, 0, 0}},
        {"clean spike with valleys", Response({{170, -0.2f}, {180, 1.0f}, {190, -0.1f}}), {0, 0, 0, 0}},
        {"deep valley dominates", Response({{170, -1.5f}, {180, 1.0f}}), {1, 0, 0, 0}},
        {"high side peak", Response({{150, 0.7f}, {160, -0.1f}, {180, 1.0f}}), {0, 1, 0, 0}},
        {"side peak exactly 0.6 does not count", Response({{150, 0.6f}, {160, -0.1f}, {180, 1.0f}}),
         {0, 0, 0, 0}},
        {"shallow valley before the peak", Response({{170, 0.5f}, {171, 0.4f}, {172, 0.45f}, {180, 1.0f}}),
         {0, 0, 1, 0}},
        {"broad peak", Response({{100, -0.1f}, {177, 0.8f}, {178, 0.85f}, {179, 0.9f}, {180, 1.0f}}),
         {0, 0, 0, 1}},
        {"peak near the start: no three values before it",
         Response({{1, 1.0f}, {2, 0.5f}, {3, 0.4f}, {4, 0.3f}, {10, -0.1f}}), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const IMPULSERESPONSE f = fcg::ImpulseFindings(c.h.data());
        EXPECT_EQ(std::memcmp(&f, &c.want, sizeof f), 0)
            << c.why << ": " << f.negativeDominant << f.sidePeaksHigh << f.valleysShallow << f.peakBroad;
    }
}

}  // namespace
