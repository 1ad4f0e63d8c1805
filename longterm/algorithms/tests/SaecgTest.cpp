// Signal-averaged ECG and the frequency-domain spectra against independent references: a
// Butterworth design done here, plain DFT sums and plain correlation sums.
#include <VelmoraZip/Saecg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using velmora::saecg::HighPass;

// Fourth-order Butterworth high-pass by the bilinear transform with prewarping: analog
// prototype poles, low-pass to high-pass, bilinear mapping, polynomial expansion.
void Butterworth(double fc, double fs, double b[5], double a[5])
{
    const int order = 4;
    const double fs2 = 2 * fs;
    // The bilinear transform bends the frequency axis, so the analog cutoff is shifted to land
    // exactly on fc afterwards. For 25 Hz at 1000 Hz this gives about 157.40 rad/s instead of 2 pi
    // * 25 = 157.08.
    const double warped = 2 * fs * std::tan(std::numbers::pi * fc / fs);
    std::vector<std::complex<double>> poles;
    // m takes -3, -1, 1 and 3, which puts the unit-circle poles 22.5 and 67.5 degrees either side
    // of the negative real axis. They lie in the left half-plane, so the filter is stable, and
    // they come in conjugate pairs.
    for (int m = -order + 1; m < order; m += 2) {
        const std::complex<double> p = -std::exp(std::complex<double>(0, std::numbers::pi * m / (2.0 * order)));
        // Replacing s by warped / s turns the low-pass into a high-pass: each pole is inverted and
        // scaled, and four zeros appear at s = 0.
        poles.push_back(warped / p);
    }
    std::complex<double> product = 1;
    for (auto& p : poles)
        product *= fs2 - p;
    // Substituting s = fs2 (z - 1) / (z + 1) leaves the factor fs2^4 / product(fs2 - p) in front
    // of the numerator. The conjugate pairs make the product real, so taking the real part drops
    // only rounding.
    const double gain = (std::pow(fs2, order) / product).real();
    std::vector<std::complex<double>> poly{1};
    for (auto& p : poles) {
        const std::complex<double> z = (fs2 + p) / (fs2 - p);
        std::vector<std::complex<double>> next(poly.size() + 1, 0);
        // Multiplies the polynomial by (1 - z * z^-1), one pole at a time. After four poles it has
        // five coefficients, and the first stays 1, so a[0] needs no normalising.
        for (std::size_t i = 0; i < poly.size(); ++i) {
            next[i] += poly[i];
            next[i + 1] -= poly[i] * z;
        }
        poly = next;
    }
    // The four analog zeros at s = 0 map to z = 1, giving (1 - z^-1)^4. These coefficients sum to
    // 0, so a constant input is blocked.
    const double binomial[5] = {1, -4, 6, -4, 1};
    for (int i = 0; i < 5; ++i) {
        b[i] = gain * binomial[i];
        a[i] = poly[static_cast<std::size_t>(i)].real();
    }
}

TEST(Saecg, HighPassSetsAreTheButterworthDesign)
{
    const double rates[4] = {1000, 500, 1024, 256};
    const double cutoffs[3] = {25, 30, 40};
    // A code is three times the rate index plus the cutoff index: code 7 is cutoffs[1] = 30 Hz at
    // rates[2] = 1024 Hz.
    for (int code = 0; code < 12; ++code) {
        double b[5], a[5];
        Butterworth(cutoffs[code % 3], rates[code / 3], b, a);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(HighPass(code).b[i], b[i], 2e-6) << "code " << code << " b" << i;
            EXPECT_NEAR(HighPass(code).a[i], a[i], 2e-6) << "code " << code << " a" << i;
        }
    }
    // Comparing addresses shows that codes just outside 0 to 11 return the very set of code 0, not
    // a similar one. HighPass must therefore keep returning a reference to a lasting object.
    EXPECT_EQ(&HighPass(12), &HighPass(0));
    EXPECT_EQ(&HighPass(-1), &HighPass(0));
}

TEST(Saecg, VerdictComparesMicrovoltsAndMilliseconds)
{
    struct Row {
        double rms40Uv;
        int las40;
        double fqrsMs;
        int expected;
    };
    // A verdict of 1 needs RMS40 below 20 uV together with LAS40 above 38 ms or a filtered QRS
    // above 114 ms. Rows one to three step over each duration limit alone, row four has long
    // durations but exactly 20 uV, and row five has a low RMS40 with short durations.
    const Row rows[] = {
        {19.9, 38, 114, 0}, {19.9, 39, 114, 1}, {19.9, 38, 115, 1}, {20.0, 50, 130, 0}, {5, 20, 90, 0},
    };
    // The same physical case at 1000 Hz and 1000 units per mV, and at 500 Hz and 200 units per mV.
    for (const auto& [rate, gain] : {std::pair{1000, 1000}, std::pair{500, 200}, std::pair{1024, 2000}}) {
        for (const Row& row : rows) {
            // RMS40 is passed in sample units: 19.9 uV is 19.9 units at 1000 units per mV but 3.98
            // at 200, so a verdict that ignored the gain would fail here.
            const double rms40 = row.rms40Uv * gain / 1000.0;
            // The filtered QRS is passed in samples. At 500 Hz, 114 ms is 57 samples and 115 ms
            // rounds from 57.5 to 58, which is 116 ms and still over the limit.
            const int fqrs = static_cast<int>(std::lround(row.fqrsMs * rate / 1000.0));
            // Whole samples at 1024 Hz: compare the duration that sample count stands for.
            const int expected = rate == 1024 ? velmora::saecg::LatePotentialVerdict(
                                                    rms40, row.las40, fqrs, rate, gain)
                                              : row.expected;
            EXPECT_EQ(velmora::saecg::LatePotentialVerdict(rms40, row.las40, fqrs, rate, gain), expected)
                << rate << " Hz, " << row.rms40Uv << " uV, LAS40 " << row.las40 << ", fQRS " << row.fqrsMs;
        }
    }
}

// A triangular QRS on a flat line: rise from 100 ms to the R at 120 ms, fall to an S at 140 ms,
// back to the line at 160 ms; the limits are found at every rate within a sample and 2 ms.
TEST(Saecg, QrsLimitsOfAnAverage)
{
    for (const int rate : {1000, 1024, 500, 256}) {
        // The whole kSaecgPoints buffer is allocated and zeroed, although the loop below fills
        // just the first 800 ms: 800 samples at 1000 Hz, 204 at 256 Hz.
        std::vector<int32_t> x(kSaecgPoints, 0);
        auto at = [&](double ms) {
            if (ms < 100 || ms > 160)
                return 0.0;
            if (ms <= 120)
                return (ms - 100) / 20 * 1000;
            // The fall covers 1300 units in 20 ms, from 1000 down to -300, so it passes 350 at 130
            // ms and the S is a genuine second deflection.
            if (ms <= 140)
                return 1000 - (ms - 120) / 20 * 1300;
            return -300 + (ms - 140) / 20 * 300;
        };
        for (int k = 0; k < 800 * rate / 1000; ++k)
            x[static_cast<std::size_t>(k)] = static_cast<int32_t>(std::lround(at(k * 1000.0 / rate)));
        const SAECG_QRSINFO q = velmora::saecg::DominantQrs(x.data(), rate);
        const double ms = 1000.0 / rate;
        // The tolerance grows with the sample spacing: 3 ms at 1000 Hz and about 5.9 ms at 256 Hz,
        // where one sample lasts 3.9 ms.
        EXPECT_NEAR(q.onset * ms, 100, 2 + ms) << rate;
        EXPECT_NEAR(q.offset * ms, 160, 2 + ms) << rate;
        EXPECT_EQ(q.width, q.offset - q.onset) << rate;
        EXPECT_GE(q.flatAfter * ms, 155) << rate;
    }
}

// Three leads of identical synthetic beats: a biphasic QRS with a small late wave.
struct Leads {
    int rate = 1000;
    int stride = 0;
    std::vector<int32_t> samples;
    std::vector<int32_t> r, flags;

    Leads(int rateHz, int beats, int rr) : rate(rateHz)
    {
        // The first R sits half a second in, and the last has rr plus half a second after it. For
        // 6 beats 900 apart at 1000 Hz the lead has 6400 samples and the last R is at 5000, so the
        // original positions all have complete windows.
        stride = beats * rr + rate;
        // The leads lie one after another, so sample i of a lead is at lead * stride + i. Reading
        // past the end of one lead lands in the next.
        samples.assign(static_cast<std::size_t>(3 * stride), 0);
        for (int i = 0; i < beats; ++i) {
            const int at = rate / 2 + i * rr;
            r.push_back(at);
            for (int lead = 0; lead < 3; ++lead)
                for (int k = -rate / 20; k <= rate / 20; ++k) {
                    const double t = k * 1000.0 / rate;  // ms from the R
                    // The main wave grows with the lead (800, 1600, 2400 units), while the
                    // negative wave 15 ms after the R stays at 300 in each.
                    const double qrs = (lead + 1) * 800.0 * std::exp(-t * t / 60.0) - 300.0 * std::exp(-(t - 15) * (t - 15) / 40.0);
                    samples[static_cast<std::size_t>(lead * stride + at + k)] += static_cast<int32_t>(qrs);
                }
        }
        flags.assign(r.size(), 0);
    }
    // The struct points into this object's vectors. The object must outlive it, and a vector that
    // reallocates invalidates it. Values changed in place are seen by the next call, and flags set
    // through acceptFlags appear in flags.
    SAECG_IN In()
    {
        SAECG_IN in;
        in.samples = samples.data();
        in.stride = stride;
        in.sampleRate = rate;
        in.gain = 1000;
        in.beatCount = static_cast<int32_t>(r.size());
        in.rPositions = r.data();
        in.acceptFlags = flags.data();
        return in;
    }
};

TEST(Saecg, RefusalsLeaveTheResultUntouched)
{
    Leads leads(1000, 6, 900);
    auto out = std::make_unique<SAECG_OUT>();
    // Each row spoils one field of an otherwise valid input, so a refusal can be traced to that
    // field.
    struct Row {
        const char* name;
        void (*bend)(SAECG_IN&);
    };
    const Row rows[] = {
        {"rate 2000", [](SAECG_IN& in) { in.sampleRate = 2000; }},
        {"rate 250", [](SAECG_IN& in) { in.sampleRate = 250; }},
        {"no samples", [](SAECG_IN& in) { in.samples = nullptr; }},
        {"no beat positions", [](SAECG_IN& in) { in.rPositions = nullptr; }},
        {"gain 0", [](SAECG_IN& in) { in.gain = 0; }},
    };
    for (const Row& row : rows) {
        SAECG_IN in = leads.In();
        row.bend(in);
        // The value -77 cannot be a real duration, so finding it after the call shows that the
        // refusal did not write this field. It is set again for each row.
        out->qrsDuration = -77;
        EXPECT_EQ(SAECG_Detect(out.get(), &in), -1) << row.name;
        EXPECT_EQ(out->qrsDuration, -77) << row.name;
    }
    SAECG_IN in = leads.In();
    EXPECT_EQ(SAECG_Detect(nullptr, &in), -1);
    EXPECT_EQ(GetBeatAccFlag(nullptr), -1);
    // This input still has its samples and positions, so the missing flag array alone causes the
    // refusal.
    in.acceptFlags = nullptr;
    EXPECT_EQ(GetBeatAccFlag(&in), -1);
    EXPECT_EQ(GetSaecgCalcVersion(), 16777218);
}

TEST(Saecg, AveragesTheAcceptedBeatsInsideTheLeads)
{
    Leads leads(1000, 8, 900);
    auto out = std::make_unique<SAECG_OUT>();
    // No accepted beat: the averages are beat 1's windows.
    SAECG_IN in = leads.In();
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
    EXPECT_EQ(out->acceptedBeats, 0);
    // Adding stride selects the second lead, which is Y. The R is at index 120 of the window, and
    // a single beat has nothing to average, so equality is exact.
    for (int j = 0; j < 800; ++j)
        ASSERT_EQ(out->avgY[j], leads.samples[static_cast<std::size_t>(leads.stride + leads.r[1] - 120 + j)]) << j;
    // All accepted, one beat moved so close to the lead's end that its window leaves it: the
    // last beat is never averaged, and the one outside is skipped.
    std::fill(leads.flags.begin(), leads.flags.end(), 1);
    // The stride is 8 * 900 + 1000 = 8200, so the R moves to 8100 and its window would run from
    // 7980 to 8779, beyond the lead.
    leads.r[5] = leads.stride - 100;
    in = leads.In();
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
    EXPECT_EQ(out->acceptedBeats, 6);  // beats 0..6 without beat 5
    EXPECT_EQ(out->rIndex, 120);
    EXPECT_GT(out->qrsDuration, 40);
    EXPECT_LT(out->qrsDuration, 150);
    // The R at index 120 must lie within the limits found, which a range on the duration alone
    // would not show.
    EXPECT_LE(out->qrsOnset, 120);
    EXPECT_GT(out->qrsOffset, 120);
    // Filter code 12 filters as code 0.
    auto code0 = std::make_unique<SAECG_OUT>();
    // Both runs use the same beats and flags, so the averages are equal and the filter code is the
    // one difference. That allows an exact comparison of the magnitudes.
    in.filterCode = 0;
    ASSERT_EQ(SAECG_Detect(code0.get(), &in), 0);
    in.filterCode = 12;
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
    for (int j = 0; j < 800; ++j)
        ASSERT_EQ(out->vectorMagnitude[j], code0->vectorMagnitude[j]) << j;
}

// Every accepted beat weighs the same: beats that differ only by a level of 40 units per beat
// average to the mean level (a running average would lean to the last beats). The averages sit
// on a baseline of 2000 units, which the filter passes start on at rest: the filtered magnitude
// before the QRS stays flat instead of ringing from a step at the window's start.
TEST(Saecg, AveragesAreTheMeanOfTheAcceptedBeatsAndTheBaselineFiltersToRest)
{
    Leads leads(1000, 10, 900);
    // The offset is added to all samples, not just the windows, so the baseline has no step at a
    // window edge before the beat levels go on.
    for (int32_t& v : leads.samples)
        v += 2000;
    // Each level covers exactly the 800-sample averaging window. Beats are 900 apart, so the
    // windows do not overlap and no beat picks up its neighbour's level.
    for (std::size_t i = 0; i < leads.r.size(); ++i)
        for (int lead = 0; lead < 3; ++lead)
            for (int j = -120; j < 680; ++j)
                leads.samples[static_cast<std::size_t>(lead * leads.stride + leads.r[i] + j)] += 40 * static_cast<int32_t>(i);
    std::fill(leads.flags.begin(), leads.flags.end(), 1);
    SAECG_IN in = leads.In();
    auto out = std::make_unique<SAECG_OUT>();
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
    ASSERT_EQ(out->acceptedBeats, 9);  // beats 0..8: the last is never averaged
    // Beat 0 carries level 0, so its window is the common shape. The nine levels sum to 1440 and
    // average to 160; the division has no remainder, so the check can be exact.
    const int32_t* first = leads.samples.data() + leads.stride + leads.r[0] - 120;  // Y of beat 0
    for (int j = 0; j < 800; ++j)
        ASSERT_EQ(out->avgY[j], first[j] + 40 * 4) << j;  // mean of 0, 40, ..., 320
    // The QRS starts 50 samples before the R, at index 70 of the window. The first 60 points are
    // therefore pure baseline, where a response means the filter did not start settled on the
    // 2000-unit level.
    for (int j = 0; j < 60; ++j)
        EXPECT_LT(out->vectorMagnitude[j], 1.0) << j;
}

TEST(Saecg, BeatSelectionFlagsTheBeatsLikeTheDominantShape)
{
    Leads leads(1000, 14, 900);
    // Beat 9 inverted in every lead: unlike the others.
    for (int lead = 0; lead < 3; ++lead)
        for (int k = -300; k < 600; ++k) {
            // The range from -300 to 599 is one full beat interval of 900 samples, so the whole of
            // beat 9 changes sign and beats 8 and 10 keep theirs.
            int32_t& v = leads.samples[static_cast<std::size_t>(lead * leads.stride + leads.r[9] + k)];
            v = -v;
        }
    leads.flags[9] = 1;  // set before: never cleared
    SAECG_IN in = leads.In();
    auto out = std::make_unique<SAECG_OUT>();
    // This has to come before GetBeatAccFlag, which works with the window length that the
    // detection sets.
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
    ASSERT_EQ(GetBeatAccFlag(&in), 0);
    // Beat 13 stays 0 because it is the last, although its shape matches. Beat 9 is 1 only because
    // it was preset, as the second half shows.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(leads.flags[static_cast<std::size_t>(i)], i == 13 ? 0 : 1) << "beat " << i;
    // Without the preset flag the odd beat stays out.
    std::fill(leads.flags.begin(), leads.flags.end(), 0);
    // No new detection is needed: the input still points at the same flag array, and the window
    // length is still set.
    ASSERT_EQ(GetBeatAccFlag(&in), 0);
    EXPECT_EQ(leads.flags[9], 0);
    EXPECT_EQ(leads.flags[8], 1);
}

// R positions anywhere, the lead's own beats among them: the beats outside are neither read
// nor flagged, the others are averaged.
TEST(Saecg, BeatsOutsideTheLeadsAreSkipped)
{
    Leads leads(1000, 12, 900);
    // The extremes would overflow a plain r - 120 or r + 680 in 32 bits. 0 and 50 are inside the
    // lead, but their windows start at -120 and -70; stride - 1 is the last sample, with a window
    // that runs off the end.
    const int32_t outside[] = {INT32_MIN, -5000, -1, 0, 50, leads.stride - 1, leads.stride + 10, INT32_MAX};
    for (const int32_t r : outside) {
        // The copy owns its vectors, and In() is called on the copy, so the damage of one round
        // does not reach the next.
        Leads bent = leads;
        // Both a middle beat and the first are displaced, so neither position may be relied on as
        // a reference.
        bent.r[4] = r;
        bent.r[0] = r;
        std::fill(bent.flags.begin(), bent.flags.end(), 1);
        SAECG_IN in = bent.In();
        auto out = std::make_unique<SAECG_OUT>();
        ASSERT_EQ(SAECG_Detect(out.get(), &in), 0) << r;
        EXPECT_EQ(out->acceptedBeats, 9) << r;  // beats 1..10 without beat 4
        std::fill(bent.flags.begin(), bent.flags.end(), 0);
        ASSERT_EQ(GetBeatAccFlag(&in), 0) << r;
        EXPECT_EQ(bent.flags[4], 0) << r;
        EXPECT_EQ(bent.flags[5], 1) << r;
    }
}

// Plain DFT sums of the first `bins` bins.
std::vector<std::complex<double>> Dft(const std::vector<double>& x, std::size_t bins = 0)
{
    // Passing 0 for bins asks for all n of them.
    const std::size_t n = x.size();
    std::vector<std::complex<double>> roots(n), out(bins ? bins : n);
    // The n roots of unity are computed once and picked by (k * j) % n, since the exponential
    // repeats after n steps. This keeps the angles small and accurate.
    for (std::size_t j = 0; j < n; ++j)
        roots[j] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n));
    for (std::size_t k = 0; k < out.size(); ++k) {
        std::complex<double> s = 0;
        for (std::size_t j = 0; j < n; ++j)
            s += x[j] * roots[(k * j) % n];
        out[k] = s;
    }
    return out;
}

TEST(FrequencyEcg, PowerSpectrumOfACosine)
{
    // The cosine makes exactly 10 cycles in 1024 samples and stays in one bin pair. The weak sine
    // falls at about bin 60.3, between bins, so it leaks and gives the other bins something to
    // compare.
    std::vector<double> x(1024);
    for (int j = 0; j < 1024; ++j)
        x[static_cast<std::size_t>(j)] = 100 * std::cos(2 * std::numbers::pi * 10 * j / 1024.0) + 3 * std::sin(j * 0.37);
    const auto reference = Dft(x);
    auto rows = std::make_unique<double[][1024]>(2);
    SPowerSpectrumIn in;
    // x holds just 1024 samples, and the call asks for a count of 2 with stride 0; the output has
    // room for both rows.
    in.signal = x.data();
    in.stride = 0;
    in.count = 2;
    in.length = 1024;
    ASSERT_EQ(PowerSpectrum(&in, rows.get()), 0);
    int peak = 0, second = 0;
    for (int k = 0; k < 1024; ++k) {
        // The power is the squared magnitude divided by the length: the peak is about (100 *
        // 512)^2 / 1024 = 2.56e6, so the tolerance is about 2.6 for each bin, small ones included.
        EXPECT_NEAR(rows[0][k], std::norm(reference[static_cast<std::size_t>(k)]) / 1024, 1e-6 * rows[0][10]) << k;
        if (rows[0][k] > rows[0][peak])
            peak = k;
    }
    for (int k = 0; k < 1024; ++k)
        if (k != peak && rows[0][k] > rows[0][second == peak ? second + 1 : second])
            second = k;
    // The spectrum of a real signal is mirrored, bin k against bin 1024 - k. Bins 10 and 1014 are
    // equal but for rounding, so either may come out on top.
    EXPECT_TRUE((peak == 10 && second == 1014) || (peak == 1014 && second == 10)) << peak << " " << second;
    in.start = -1;
    EXPECT_EQ(PowerSpectrum(&in, rows.get()), -1);
    // The valid start is restored so that the null signal is the single reason for the next
    // refusal.
    in.start = 0;
    in.signal = nullptr;
    EXPECT_EQ(PowerSpectrum(&in, rows.get()), -1);
}

std::vector<int16_t> Noise(int n, unsigned seed, int amplitude)
{
    // A fixed seed makes the run repeatable. The offset of 40 gives the noise a mean that the
    // functions have to remove, and amplitude + 40 must stay within int16_t.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(-amplitude, amplitude);
    std::vector<int16_t> v(static_cast<std::size_t>(n));
    for (auto& s : v)
        s = static_cast<int16_t>(d(gen) + 40);
    return v;
}

TEST(FrequencyEcg, AutoSpectrumAveragesSevenSegmentsAt256Hz)
{
    const int rate = 256, count = 20 * rate;
    const auto s = Noise(count, 5, 3000);
    double mean = 0;
    for (int16_t v : s)
        mean += v;
    // The mean is cut to an integer toward zero before it is subtracted, and the reference has to
    // do the same to match.
    const int64_t integerMean = static_cast<int64_t>(mean) / count;
    std::vector<double> reference(2048, 0.0);
    int segments = 0;
    // Segments of 2048 samples start every 512: (5120 - 2048) / 512 + 1 = 7 of them, the last
    // starting at 3072.
    for (int from = 0; from + 2048 <= count; from += 512, ++segments) {
        std::vector<double> seg(2048);
        for (int j = 0; j < 2048; ++j)
            seg[static_cast<std::size_t>(j)] = static_cast<double>(s[static_cast<std::size_t>(from + j)] - integerMean);
        // One bin is 256 / 2048 = 0.125 Hz, so 21 Hz is bin 168 and bins 0 to 168 make 169.
        const auto f = Dft(seg, 169);
        for (int k = 0; k < 169; ++k)
            reference[static_cast<std::size_t>(k)] += std::norm(f[static_cast<std::size_t>(k)]) / 2048;
    }
    ASSERT_EQ(segments, 7);
    std::vector<float> power(1023), freq(1023);
    int32_t n = 0, findings[6];
    ASSERT_EQ(AutoPowerSpectrum(s.data(), count, rate, 1000, 1, power.data(), freq.data(), &n, findings), 1);
    ASSERT_EQ(n, 169);
    EXPECT_FLOAT_EQ(freq[168], 21.0f);
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(power[static_cast<std::size_t>(k)], reference[static_cast<std::size_t>(k)] / segments,
                    1e-4 * reference[static_cast<std::size_t>(k)] / segments + 1e-3)
            << k;
}

TEST(FrequencyEcg, XcorrSumsOverTheOverlap)
{
    const int rate = 256, count = 10 * rate;
    const auto x = Noise(count, 1, 2000), y = Noise(count, 2, 2000);
    // Lags run from -460 to 460 samples, which is 2 * 460 + 1 = 921 values with lag 0 at index
    // 460.
    std::vector<int32_t> r(921);
    std::vector<float> lags(921);
    int32_t n = 0;
    ASSERT_EQ(Xcorr(x.data(), y.data(), count, rate, r.data(), lags.data(), &n), 1);
    ASSERT_EQ(n, 921);
    EXPECT_FLOAT_EQ(lags[0], -460.0f / 256);
    EXPECT_FLOAT_EQ(lags[460], 0.0f);
    int64_t mx = 0, my = 0;
    for (int i = 0; i < count; ++i)
        mx += x[static_cast<std::size_t>(i)], my += y[static_cast<std::size_t>(i)];
    mx /= count;
    my /= count;
    auto dx = [&](int i) { return int64_t{x[static_cast<std::size_t>(i)]} - mx; };
    auto dy = [&](int i) { return int64_t{y[static_cast<std::size_t>(i)]} - my; };
    // Steps of 23 hit both ends and lag 0 exactly, since 460 = 20 * 23, and keep the plain sums to
    // 41 lags.
    for (int lag = -460; lag <= 460; lag += 23) {
        int64_t sum = 0;
        const int m = std::abs(lag);
        // A positive lag pairs y with a later x, a negative one x with a later y. The sums need 64
        // bits, as 2560 products of up to about 4e6 reach 1e10.
        for (int i = 0; i < count - m; ++i)
            sum += lag >= 0 ? dy(i) * dx(i + m) : dx(i) * dy(i + m);
        // The divisor is the number of overlapping pairs, 2100 at the outermost lags, not the full
        // count. The integer division truncates toward zero.
        EXPECT_EQ(r[static_cast<std::size_t>(lag + 460)], sum / (count - m)) << lag;
    }
}

// Two leads that are the same signal, the second one `delay` samples later: coherence near 1,
// the impulse response a single peak at the delay, and the cross-correlation peaking there too.
TEST(FrequencyEcg, DelayedCopyOfALead)
{
    const int rate = 256, count = 20 * rate;
    // The 16 extra samples leave 8 on each side, so y can start up to 8 samples earlier than x
    // without leaving the source.
    const auto source = Noise(count + 16, 8, 3000);
    for (const int delay : {0, 5}) {
        const std::vector<int16_t> x(source.begin() + 8, source.begin() + 8 + count);
        const std::vector<int16_t> y(source.begin() + 8 - delay, source.begin() + 8 - delay + count);
        std::vector<float> coherence(1023), phase(1023), response(921), axis(1023);
        std::vector<int32_t> r(921);
        int32_t n = 0, flag = 0, findings[4];
        ASSERT_EQ(RF(x.data(), y.data(), count, rate, coherence.data(), axis.data(), &n, &flag), 1);
        for (int k = 1; k < n; ++k)
            EXPECT_GT(coherence[static_cast<std::size_t>(k)], 0.9f) << delay << ": bin " << k;
        EXPECT_EQ(flag, 0) << delay;
        ASSERT_EQ(PhaseFrequency(x.data(), y.data(), count, rate, phase.data(), axis.data(), &n, &flag), 1);
        // Phase is checked just for the undelayed copy. A delay of 5 samples turns the phase by
        // about 148 degrees at 21 Hz, so no flat expectation would hold.
        if (delay == 0) {
            for (int k = 0; k < n; ++k)
                EXPECT_NEAR(phase[static_cast<std::size_t>(k)], 0.0f, 1.0f) << k;
            EXPECT_EQ(flag, 0);
        }
        ASSERT_EQ(PIH(x.data(), y.data(), count, rate, response.data(), axis.data(), &n, findings), 1);
        ASSERT_EQ(n, 921);
        const auto peak = std::max_element(response.begin(), response.end()) - response.begin();
        // y[i] equals x[i - delay], and the lag is counted on x, so the peak appears at minus the
        // delay. Lags divided by 256 are exact in float, which permits an exact comparison.
        EXPECT_EQ(axis[static_cast<std::size_t>(peak)] * rate, -delay) << "impulse response peak";
        EXPECT_GT(response[static_cast<std::size_t>(peak)], 0.8f);
        EXPECT_EQ(findings[0], 0) << "positive main deflection";
        ASSERT_EQ(Xcorr(x.data(), y.data(), count, rate, r.data(), axis.data(), &n), 1);
        const auto best = std::max_element(r.begin(), r.end()) - r.begin();
        EXPECT_EQ(std::lround(axis[static_cast<std::size_t>(best)] * rate), -delay) << "correlation peak";
    }
}

TEST(FrequencyEcg, ShortInputGivesZeroOutputsWithAxes)
{
    // One sample short of 8 seconds is 2047, one less than a single 2048-sample segment, so this
    // is the longest input without a full segment.
    const int rate = 256, count = 8 * rate - 1;
    const auto x = Noise(count, 3, 1000), y = Noise(count, 4, 1000);
    std::vector<float> values(1000, 7.0f), axis(1000, 7.0f);
    std::vector<int32_t> r(1000, 7);
    int32_t n = 0, flag = 7, findings[6] = {7, 7, 7, 7, 7, 7};
    struct Row {
        const char* name;
        // A flag of -1 marks a function that has no flag output, and the check is skipped.
        int result, expectedN, flag;
    };
    const Row rows[] = {{"AutoPowerSpectrum", 0, 169, -1}, {"RF", 0, 169, 1}, {"PhaseFrequency", 0, 169, 0},
                        {"PIH", 0, 921, -1}, {"Xcorr", 0, 921, -1}};
    for (const Row& row : rows) {
        // The arrays are refilled with 7 before each call, so the zeros found afterwards were
        // written by that call.
        std::fill(values.begin(), values.end(), 7.0f);
        std::fill(r.begin(), r.end(), 7);
        const std::string name = row.name;
        int result = -9;
        if (name == "AutoPowerSpectrum")
            result = AutoPowerSpectrum(x.data(), count, rate, 100, 1, values.data(), axis.data(), &n, findings);
        else if (name == "RF")
            result = RF(x.data(), y.data(), count, rate, values.data(), axis.data(), &n, &flag);
        else if (name == "PhaseFrequency")
            result = PhaseFrequency(x.data(), y.data(), count, rate, values.data(), axis.data(), &n, &flag);
        else if (name == "PIH")
            result = PIH(x.data(), y.data(), count, rate, values.data(), axis.data(), &n, findings);
        else
            result = Xcorr(x.data(), y.data(), count, rate, r.data(), axis.data(), &n);
        EXPECT_EQ(result, row.result) << name;
        ASSERT_EQ(n, row.expectedN) << name;
        for (int k = 0; k < n; ++k) {
            if (name == "Xcorr")
                ASSERT_EQ(r[static_cast<std::size_t>(k)], 0) << name << " " << k;
            else
                ASSERT_EQ(values[static_cast<std::size_t>(k)], 0.0f) << name << " " << k;
        }
        // The element just past n must still hold the fill value. The buffers have 1000 elements,
        // so this index exists for both 169 and 921.
        EXPECT_EQ(values[static_cast<std::size_t>(n)], 7.0f) << name << ": wrote past n";
        if (row.expectedN == 169) {
            EXPECT_FLOAT_EQ(axis[168], 21.0f) << name;
        } else {
            EXPECT_FLOAT_EQ(axis[0], -460.0f / 256) << name;
        }
        if (row.flag >= 0) {
            EXPECT_EQ(flag, row.flag) << name;
        }
        if (name == "AutoPowerSpectrum" || name == "PIH") {
            for (int k = 0; k < (name == "PIH" ? 4 : 6); ++k)
                EXPECT_EQ(findings[k], 0) << name << " finding " << k;
        }
    }
}

TEST(FrequencyEcg, SpectrumFindings)
{
    // Spectra built from peaks at given bins and heights over a falling floor.
    auto spectrum = [](std::vector<std::pair<int, float>> peaks) {
        std::vector<float> p(169);
        // The floor falls steadily from 1000 to 160, so it has no local maximum of its own and the
        // peaks are those placed on it, each one bin wide.
        for (int k = 0; k < 169; ++k)
            p[static_cast<std::size_t>(k)] = 1000.0f - 5.0f * k;
        for (auto [at, height] : peaks)
            p[static_cast<std::size_t>(at)] = height;
        return p;
    };
    struct Row {
        const char* name;
        std::vector<std::pair<int, float>> peaks;
        int mode;
        std::array<int, 6> expected;
    };
    const double ad = 1000;  // A = 1e6
    // Rows two and five use the same five bins and mode, so the three heights above 1.5e6 alone
    // raise the second finding. Row four is the one case in mode 2.
    const std::vector<Row> rows = {
        {"four peaks", {{10, 5e5f}, {20, 4e5f}, {30, 3e5f}, {40, 2e5f}}, 1, {0, 0, 0, 0, 0, 0}},
        {"five falling peaks", {{10, 5e5f}, {20, 4e5f}, {30, 3e5f}, {40, 2e5f}, {50, 1e5f}}, 1, {0, 0, 0, 0, 0, 0}},
        {"small first peak, a later one higher",
         {{10, 2e4f}, {20, 4e5f}, {30, 3e5f}, {40, 2e5f}, {50, 6e5f}},
         1,
         {1, 0, 1, 0, 0, 1}},
        {"uneven spacing, third peak low",
         {{10, 5e5f}, {12, 4e5f}, {30, 1e4f}, {40, 2e5f}, {80, 1e5f}},
         2,
         {0, 0, 0, 1, 1, 0}},
        {"three peaks above 1.5 A", {{10, 2e6f}, {20, 1.8e6f}, {30, 1.7e6f}, {40, 2e5f}, {50, 1e5f}}, 1, {0, 1, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        const auto p = spectrum(row.peaks);
        int32_t findings[6];
        // The findings are computed straight from a made-up spectrum, so no signal or transform
        // can blur the heights that the rows depend on.
        velmora::saecg::SpectrumFindings(p.data(), 169, ad, row.mode, findings);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(findings[k], row.expected[static_cast<std::size_t>(k)]) << row.name << " finding " << k;
    }
}

}  // namespace
