// Segment power spectra against a direct DFT written here.
#include "SegmentSpectrum.h"

#include <SaecgCalc/DetectSAECG.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace saecgcalc;

namespace {

using Row = double[kSaecgCapacity];

// |X[k]|^2 / 1024 of the 1024-point DFT of x zero-padded, summed directly.
std::vector<double> DirectPower(const double* x, int count)
{
    // Samples beyond count are zero and add nothing, so the inner loop can stop at count; a
    // segment longer than 1024 is cut there.
    const int n = kSaecgCapacity;
    std::vector<double> p(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        long double re = 0, im = 0;
        for (int j = 0; j < count && j < n; ++j) {
            // Reducing j * k modulo n keeps the angle within one turn, where sine and cosine lose
            // no accuracy to large arguments: j = 3, k = 500 gives 1500 % 1024 = 476.
            const long double a = -2.0L * 3.141592653589793238462643383279L * ((static_cast<long>(j) * k) % n) / n;
            re += x[j] * std::cos(a);
            im += x[j] * std::sin(a);
        }
        p[static_cast<std::size_t>(k)] = static_cast<double>((re * re + im * im) / n);
    }
    return p;
}

// Repeatable pseudo-random values from -100 to 100 in steps of 0.01; the same seed gives the same
// curve. The unsigned seed wraps modulo 2^32, and the shift drops the weak low bits. Seed 3
// becomes 3310558080, shifted 12931867, modulo 20001 gives 11221, so the first value is 12.21.
std::vector<double> Noise(int n, uint32_t seed)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = static_cast<double>(((seed = seed * 1103515245u + 12345u) >> 8) % 20001) / 100.0 - 100.0;
    return v;
}

TEST(SaecgFft, MatchesTheDftAtEverySize)
{
    for (int n : {2, 8, 64, 1024}) {
        const std::vector<double> x = Noise(n, 3);
        std::vector<double> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n));
        fft(x.data(), n, re.data(), im.data());
        // The sum of magnitudes bounds every bin of the transform, so the tolerance follows the
        // size of the input and not that of a single bin, which may be close to 0.
        double scale = 0;
        for (double v : x) scale += std::fabs(v);
        for (int k = 0; k < n; ++k) {
            long double r = 0, i = 0;
            for (int j = 0; j < n; ++j) {
                const long double a = -2.0L * 3.141592653589793238462643383279L * ((static_cast<long>(j) * k) % n) / n;
                r += x[static_cast<std::size_t>(j)] * std::cos(a);
                i += x[static_cast<std::size_t>(j)] * std::sin(a);
            }
            // pi is 3.1415926 in the transform: errors of order 1e-7 of the input's size.
            EXPECT_NEAR(re[static_cast<std::size_t>(k)], static_cast<double>(r), 1e-6 * scale) << n << " " << k;
            EXPECT_NEAR(im[static_cast<std::size_t>(k)], static_cast<double>(i), 1e-6 * scale) << n << " " << k;
        }
    }
}

TEST(SaecgPowerSpectrum, SegmentsMatchTheDirectDft)
{
    // Three segments of 80 values, 7 apart, of a random curve; and one of 1500 values of which
    // the first 1024 count.
    const std::vector<double> curve = Noise(2000, 11);
    // Segment i starts at i * stride, so the segments of the first and last case overlap. The
    // furthest read is 100 + 1024 = 1124, within the 2000 values. A stride of 0 is fine for a
    // single segment.
    struct Case {
        int32_t stride, count, length;
    } cases[] = {{7, 3, 80}, {0, 1, 1500}, {100, 2, 1024}};
    CDetectSAECG detector;
    for (const Case& c : cases) {
        auto out = std::make_unique<Row[]>(static_cast<std::size_t>(c.count));
        // The second field is the span of all segments, stride times count: 21, 0 and 200 for the
        // three cases.
        SAECG_SPECTRUM_IN in{curve.data(), c.stride * c.count, c.stride, c.count, c.length};
        ASSERT_EQ(detector.PowerSpectrum(&in, out.get()), kSaecgDone);
        for (int32_t i = 0; i < c.count; ++i) {
            const std::vector<double> expected = DirectPower(curve.data() + i * c.stride, c.length);
            // The error is measured against the strongest bin, since weak bins carry rounding
            // errors that stem from the strong ones.
            double peak = 0;
            for (double v : expected) peak = std::max(peak, v);
            for (int k = 0; k < kSaecgCapacity; ++k)
                ASSERT_NEAR(out[static_cast<std::size_t>(i)][k], expected[static_cast<std::size_t>(k)], 1e-6 * peak)
                    << "segment " << i << " bin " << k << " of length " << c.length;
        }
    }
}

TEST(SaecgPowerSpectrum, ImpulseAndConstantSegments)
{
    std::vector<double> impulse(80, 0.0), ones(1024, 1.0);
    impulse[0] = 1;
    CDetectSAECG detector;
    auto out = std::make_unique<Row[]>(1);
    SAECG_SPECTRUM_IN in{impulse.data(), 0, 1, 1, 80};
    ASSERT_EQ(detector.PowerSpectrum(&in, out.get()), kSaecgDone);
    // A unit impulse has magnitude 1 in every bin, so each power is 1 / 1024.
    for (int k = 0; k < kSaecgCapacity; ++k) EXPECT_NEAR(out[0][k], 1.0 / 1024, 1e-15) << k;
    in = {ones.data(), 0, 1, 1, 1024};
    ASSERT_EQ(detector.PowerSpectrum(&in, out.get()), kSaecgDone);
    // Ones over the full length sum to 1024 in bin 0, and 1024 * 1024 / 1024 = 1024. The remaining
    // bins must cancel to exactly 0, so even a rounding residue there fails.
    EXPECT_NEAR(out[0][0], 1024.0, 1e-9);
    for (int k = 1; k < kSaecgCapacity; ++k) EXPECT_EQ(out[0][k], 0.0) << k;
}

TEST(SaecgPowerSpectrum, WritesNothingWithoutSegmentsAndRefusesBadInput)
{
    const std::vector<double> curve(100, 1.0);
    CDetectSAECG detector;
    auto out = std::make_unique<Row[]>(1);
    // Power cannot be negative, so -5 marks entries that were not written.
    std::fill(out[0], out[0] + kSaecgCapacity, -5.0);
    struct Case {
        const char* name;
        SAECG_SPECTRUM_IN in;
        bool nullOut;
        // Having nothing to compute counts as success, whereas null pointers and a negative span
        // are refused; in both groups the output must keep its marker.
        int32_t result;
    } cases[] = {
        {"no segments", {curve.data(), 0, 1, 0, 80}, false, kSaecgDone},
        {"negative segment count", {curve.data(), 0, 1, -3, 80}, false, kSaecgDone},
        {"empty segments", {curve.data(), 0, 1, 1, 0}, false, kSaecgDone},
        {"null data", {nullptr, 0, 1, 1, 80}, false, kSaecgRefused},
        {"negative span", {curve.data(), -1, 1, 1, 80}, false, kSaecgRefused},
        {"null output", {curve.data(), 0, 1, 1, 80}, true, kSaecgRefused},
    };
    for (Case& c : cases) {
        EXPECT_EQ(detector.PowerSpectrum(&c.in, c.nullOut ? nullptr : out.get()), c.result) << c.name;
        // One buffer serves all cases and is checked after each, so a stray write is reported
        // under the case that caused it.
        for (int k = 0; k < kSaecgCapacity; ++k) ASSERT_EQ(out[0][k], -5.0) << c.name;
    }
    EXPECT_EQ(detector.PowerSpectrum(nullptr, out.get()), kSaecgRefused);
}

}  // namespace
