// Long-term and short-term HRV on synthetic series: the cases the arithmetic fixes, the setting
// replacements, spectra of a known oscillation, fluctuation exponents of white noise and a random
// walk, and the series the library must treat soundly (empty periods, tiny spans, short series).
#include <VelmoraZip/Hrv.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

HCCHRV_Out_Parameter LongTerm(std::vector<int> nn, std::vector<int> segments, int* result = nullptr)
{
    HCCHRV_Out_Parameter out;
    std::memset(&out, 0x5a, sizeof out);  // the call must write every field
    const int r = HCCHRVAnalyse(&out, nn.data(), static_cast<int>(nn.size()), segments.data(),
                                static_cast<int>(segments.size()));
    if (result != nullptr)
        *result = r;
    return out;
}

struct ShortTerm {
    std::unique_ptr<HHRV_Out_Parameter> out = std::make_unique<HHRV_Out_Parameter>();
    int result = -1;
};

ShortTerm Analyse(const std::vector<int>& nn, int detrend = 0, int rate = 4, int order = 16, float vlf = 0.04f,
                  float lf = 0.15f, float hf = 0.4f)
{
    ShortTerm s;
    std::memset(s.out.get(), 0x5a, sizeof *s.out);
    s.result = HHRVAnalyse(s.out.get(), detrend, rate, order, vlf, lf, hf, nn.data(), static_cast<int>(nn.size()), 1);
    return s;
}

bool SameRecord(const ShortTerm& a, const ShortTerm& b)
{
    return std::memcmp(a.out.get(), b.out.get(), sizeof *a.out) == 0;
}

bool AllZero(const void* p, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Beats of RR = 1000 + 50 sin(2 pi f t) ms over `seconds`, t the beat time.
std::vector<int> Oscillation(double hz, double seconds)
{
    std::vector<int> nn;
    for (double t = 0.0; t < seconds;) {
        const double rr = 1000.0 + 50.0 * std::sin(2.0 * std::numbers::pi * hz * t);
        nn.push_back(static_cast<int>(std::lround(rr)));
        t += rr / 1000.0;
    }
    return nn;
}

std::vector<int> Ramp(int n)
{
    std::vector<int> nn(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        nn[i] = 800 + i;
    return nn;
}

std::vector<int> Varying(int n)
{
    std::vector<int> nn(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        nn[i] = 800 + static_cast<int>(std::lround(30.0 * std::sin(0.9 * i) + 20.0 * std::sin(0.13 * i)));
    return nn;
}

TEST(LongTermHrv, CasesOfTheArithmetic)
{
    const struct {
        const char* what;
        std::vector<int> nn;
        std::vector<int> segments;
        int result;
        int nn50;
        float triIndex;  // 0: not checked
    } cases[] = {
        {"all equal", {800, 800, 800}, {3}, kHrvNotComputed, 0, 0.0f},
        {"steps of exactly 50 ms", {800, 850, 800, 850}, {4}, kHrvComputed, 0, 0.0f},
        {"steps of 51 ms", {800, 851, 800, 749}, {4}, kHrvComputed, 3, 0.0f},
        {"10 ms span is one bin", {800, 810, 805, 800}, {4}, kHrvComputed, 0, 1.0f},
        {"16 ms span: two bins of 8 ms", {800, 807, 808, 816}, {4}, kHrvComputed, 0, 2.0f},
        {"a value on an inner edge opens the upper bin", {800, 808, 808, 816}, {4}, kHrvComputed, 0, 4.0f / 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int result = -1;
        const HCCHRV_Out_Parameter out = LongTerm(c.nn, c.segments, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(out.NN50, c.nn50);
        if (c.triIndex != 0.0f) {
            EXPECT_FLOAT_EQ(out.TriIndex, c.triIndex);
        }
        if (c.result == kHrvNotComputed) {
            EXPECT_TRUE(AllZero(&out, sizeof out));
        } else {  // one segment: no segment statistics
            EXPECT_TRUE(out.SDANN == 0.0f && out.SDNN_Index == 0.0f);
        }
    }
}

TEST(LongTermHrv, SmallSeriesByHand)
{
    // Mean 900; differences 100, 100, -100 (mean 33.3).
    const HCCHRV_Out_Parameter out = LongTerm({800, 900, 1000, 900}, {2, 2});
    EXPECT_NEAR(out.SDNN, std::sqrt(20000.0 / 3.0), 1e-3);
    EXPECT_NEAR(out.RMSSD, 100.0, 1e-3);
    EXPECT_NEAR(out.SDSD, std::sqrt((2 * (200.0 / 3) * (200.0 / 3) + (400.0 / 3) * (400.0 / 3)) / 2.0), 1e-3);
    EXPECT_FLOAT_EQ(out.pNN50, 100.0f);
    // Segment means 850 and 950, deviations 70.71 each.
    EXPECT_NEAR(out.SDANN, std::sqrt(5000.0), 1e-3);
    EXPECT_NEAR(out.SDNN_Index, std::sqrt(5000.0), 1e-3);
}

TEST(LongTermHrv, LongIntervalsAreClippedInTheCallersArray)
{
    std::vector<int> nn = {800, 7000, 900, 850, 820};
    std::vector<int> segments = {5};
    HCCHRV_Out_Parameter clipped{};
    ASSERT_EQ(HCCHRVAnalyse(&clipped, nn.data(), 5, segments.data(), 1), kHrvComputed);
    EXPECT_EQ(nn[1], 6000);
    const HCCHRV_Out_Parameter direct = LongTerm({800, 6000, 900, 850, 820}, {5});
    EXPECT_EQ(std::memcmp(&clipped, &direct, sizeof direct), 0);
}

// Faults of the arithmetic as first written, and the sound results in their place.
TEST(LongTermHrv, MendedCases)
{
    // Day and night calls pass 0 for the segments of the other period: they are left out.
    const HCCHRV_Out_Parameter day = LongTerm({800, 900, 1000, 900, 850, 870}, {2, 0, 2, 0, 2, 0});
    const HCCHRV_Out_Parameter packed = LongTerm({800, 900, 1000, 900, 850, 870}, {2, 2, 2});
    EXPECT_TRUE(std::isfinite(day.SDANN));
    EXPECT_EQ(std::memcmp(&day, &packed, sizeof day), 0);
    // Only one segment holds intervals: no spread of segment means.
    const HCCHRV_Out_Parameter one = LongTerm({800, 900, 1000}, {0, 3, 0});
    EXPECT_EQ(one.SDANN, 0.0f);
    EXPECT_EQ(one.SDNN_Index, 0.0f);
    // A span under half a bin is one bin.
    EXPECT_FLOAT_EQ(LongTerm({800, 803, 800, 803}, {4}).TriIndex, 1.0f);
    // Two intervals: one difference, no deviation of differences.
    const HCCHRV_Out_Parameter two = LongTerm({800, 900}, {2});
    EXPECT_EQ(two.SDSD, 0.0f);
    EXPECT_NEAR(two.RMSSD, 100.0f, 1e-3);
}

TEST(LongTermHrv, RefusedInputGivesAZeroRecord)
{
    std::vector<int> nn = {800, 900, 1000};
    const struct {
        const char* what;
        int* nn;
        int count;
        std::vector<int> segments;
    } cases[] = {
        {"no intervals", nn.data(), 0, {0}},
        {"null intervals", nullptr, 3, {3}},
        {"negative segment count", nn.data(), 3, {4, -1}},
        {"segments reach past the series", nn.data(), 3, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> segments = c.segments;
        HCCHRV_Out_Parameter out;
        std::memset(&out, 0x5a, sizeof out);
        EXPECT_EQ(HCCHRVAnalyse(&out, c.nn, c.count, segments.data(), static_cast<int>(segments.size())),
                  kHrvNotComputed);
        EXPECT_TRUE(AllZero(&out, sizeof out));
    }
    EXPECT_EQ(HCCHRVAnalyse(nullptr, nn.data(), 3, nullptr, 0), kHrvNotComputed);
}

TEST(ShortTermHrv, CasesOfTheArithmetic)
{
    std::vector<int> flat(300, 1000);
    flat[150] = 1010;
    const ShortTerm one = Analyse(flat);
    EXPECT_EQ(one.result, kHrvComputed);
    EXPECT_NEAR(one.out->Timedomain.MeanNN, 1000.0333f, 1e-3);
    EXPECT_EQ(one.out->Timedomain.NN50, 0);
    EXPECT_EQ(one.out->Fredomain.FreqCount, kHrvSpectrumPoints);
    EXPECT_GT(one.out->Fredomain.Welch.PSDMax, 0.0f);
    EXPECT_GT(one.out->Fredomain.AR.PSDMax, 0.0f);

    const ShortTerm few = Analyse(Varying(200));
    EXPECT_EQ(few.result, kHrvNotComputed);
    EXPECT_GT(few.out->Timedomain.SDNN, 0.0f);
    EXPECT_GT(few.out->Timedomain.TINN, 0);
    EXPECT_TRUE(AllZero(&few.out->Fredomain, sizeof few.out->Fredomain));
    EXPECT_EQ(few.out->Nonlinear.DFA_Count, kDfaSizes);

    const ShortTerm equal = Analyse(std::vector<int>(300, 750));
    EXPECT_EQ(equal.result, kHrvNotComputed);
    EXPECT_FLOAT_EQ(equal.out->Timedomain.MeanNN, 750.0f);
    EXPECT_FLOAT_EQ(equal.out->Timedomain.MeanHR, 80.0f);
    HHRV_Out_Parameter rest = *equal.out;
    rest.Timedomain.MeanNN = rest.Timedomain.MeanHR = 0.0f;
    EXPECT_TRUE(AllZero(&rest, sizeof rest));

    // 60000/interval averaged over the non-zero intervals, divided by all of them.
    EXPECT_NEAR(Analyse({600, 1200, 0, 1000}).out->Timedomain.MeanHR, (100.0 + 50.0 + 60.0) / 4.0, 1e-4);
}

TEST(ShortTermHrv, SettingsOutOfRangeAreReplaced)
{
    const std::vector<int> nn = Varying(400);
    const ShortTerm standard = Analyse(nn);
    const struct {
        const char* what;
        ShortTerm replaced;
        ShortTerm accepted;  // an accepted value of the same setting changes the record
    } cases[] = {
        {"detrending degree 7", Analyse(nn, 7), Analyse(nn, 1)},
        {"rate 5", Analyse(nn, 0, 5), Analyse(nn, 0, 2)},
        {"AR order 4", Analyse(nn, 0, 4, 4), Analyse(nn, 0, 4, 20)},
        {"HF limit 0.6", Analyse(nn, 0, 4, 16, 0.04f, 0.15f, 0.6f), Analyse(nn, 0, 4, 16, 0.04f, 0.15f, 0.35f)},
        {"LF below VLF", Analyse(nn, 0, 4, 16, 0.1f, 0.05f, 0.4f), Analyse(nn, 0, 4, 16, 0.03f, 0.15f, 0.4f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameRecord(c.replaced, standard));
        EXPECT_FALSE(SameRecord(c.accepted, standard));
    }
}

TEST(ShortTermHrv, OscillationAtAQuarterHertzIsHighFrequencyPower)
{
    const ShortTerm s = Analyse(Oscillation(0.25, 300.0));
    ASSERT_EQ(s.result, kHrvComputed);
    const int expected = static_cast<int>(std::lround(0.25 / (4.0 / 1024)));
    for (const HHRV_Spectrum_para* block : {&s.out->Fredomain.Welch, &s.out->Fredomain.AR}) {
        const int peak = static_cast<int>(std::max_element(block->PSD, block->PSD + block->Count) - block->PSD);
        EXPECT_NEAR(peak, expected, 2);
        EXPECT_FLOAT_EQ(block->PSDMax, block->PSD[peak]);
        EXPECT_GT(block->HF, block->LF);
        EXPECT_EQ(block->Count, 129);  // 0.5 Hz at 4 Hz / 1024 is point 128
        EXPECT_NEAR(block->TP, block->VLF + block->LF + block->HF, 1e-3 * block->TP);
        EXPECT_NEAR(block->LFnorm + block->HFnorm, 100.0f, 1e-3);
        EXPECT_FLOAT_EQ(block->Freq[expected], 0.25f);
    }
    // The sine's power (50^2 / 2 ms^2) is in the spectrum.
    EXPECT_NEAR(s.out->Fredomain.Welch.HF, 1250.0, 250.0);
}

TEST(ShortTermHrv, FluctuationExponents)
{
    std::mt19937 gen(53);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<int> white(1000);
    std::vector<int> walk(1000);
    double level = 0.0;
    for (std::size_t i = 0; i < white.size(); ++i) {
        white[i] = 800 + static_cast<int>(std::lround(40.0 * noise(gen)));
        level += 10.0 * noise(gen);
        walk[i] = 2000 + static_cast<int>(std::lround(level));
    }
    const ShortTerm w = Analyse(white);
    const ShortTerm r = Analyse(walk);
    EXPECT_NEAR(w.out->Nonlinear.DFA_Alpha1, 0.5, 0.1);
    EXPECT_NEAR(r.out->Nonlinear.DFA_Alpha1, 1.5, 0.15);
    const auto& d = w.out->Nonlinear;
    EXPECT_EQ(d.DFA_Count, kDfaSizes);
    EXPECT_FLOAT_EQ(d.DFA_LogN[0], std::log10(4.0f));
    EXPECT_FLOAT_EQ(d.DFA_LogN[kDfaSizes - 1], std::log10(64.0f));
    EXPECT_FLOAT_EQ(d.DFA_Lines[0], std::log10(4.0f));
    EXPECT_FLOAT_EQ(d.DFA_Lines[5], std::log10(64.0f));
    EXPECT_NEAR(d.DFA_Alpha1, (d.DFA_Lines[3] - d.DFA_Lines[2]) / (d.DFA_Lines[1] - d.DFA_Lines[0]), 1e-4);
    // Poincare: SD12 is pi times the root of the product.
    EXPECT_NEAR(d.SD12, 3.14159 * std::sqrt(d.SD1 * d.SD2), 1e-3);
    // White noise: SD1 and SD2 both near the deviation.
    EXPECT_NEAR(d.SD1, 40.0, 5.0);
    EXPECT_NEAR(d.SD2, 40.0, 5.0);
}

TEST(ShortTermHrv, DetrendingRemovesASlowDrift)
{
    std::vector<int> nn = Varying(400);
    std::vector<int> drifting = nn;
    for (std::size_t i = 0; i < nn.size(); ++i)
        drifting[i] += static_cast<int>(i / 2);  // 200 ms over the piece
    const ShortTerm raw = Analyse(drifting);
    const ShortTerm detrended = Analyse(drifting, 1);
    const ShortTerm flat = Analyse(nn, 1);
    EXPECT_FLOAT_EQ(detrended.out->Timedomain.MeanNN, raw.out->Timedomain.MeanNN);  // raw mean either way
    EXPECT_LT(detrended.out->Timedomain.SDNN, 0.5f * raw.out->Timedomain.SDNN);
    EXPECT_NEAR(detrended.out->Timedomain.SDNN, flat.out->Timedomain.SDNN, 0.1f * flat.out->Timedomain.SDNN);
}

// Faults of the arithmetic as first written, and the sound results in their place; run under
// AddressSanitizer these also show that short series are never read past their end.
TEST(ShortTermHrv, MendedCases)
{
    // A recurrence plot of two vectors has no line: Lmax 1, determinism, mean and entropy 0.
    const ShortTerm two = Analyse(Ramp(11));
    const auto& rq = two.out->Nonlinear;
    EXPECT_FLOAT_EQ(rq.RQA_REC, 50.0f);
    EXPECT_EQ(rq.RQA_Lmax, 1);
    EXPECT_EQ(rq.RQA_DET, 0.0f);
    EXPECT_EQ(rq.RQA_Lmean, 0.0f);
    EXPECT_EQ(rq.RQA_ShanEn, 0.0f);

    const struct {
        const char* what;
        std::vector<int> nn;
        bool poincare, recurrence, fluctuation;
    } shortSeries[] = {
        {"one interval", {900}, false, false, false},
        {"two intervals", {800, 900}, false, false, false},
        {"five intervals", {800, 900, 850, 870, 820}, true, false, false},
        {"twelve intervals", Ramp(12), true, true, false},
        {"sixty-four intervals", Varying(64), true, true, true},
    };
    for (const auto& c : shortSeries) {
        SCOPED_TRACE(c.what);
        const ShortTerm s = Analyse(c.nn);
        EXPECT_EQ(s.result, kHrvNotComputed);
        const auto& n = s.out->Nonlinear;
        EXPECT_EQ(n.SD1 != 0.0f, c.poincare);
        EXPECT_EQ(n.RQA_REC != 0.0f, c.recurrence);
        EXPECT_EQ(n.DFA_Count, c.fluctuation ? kDfaSizes : 0);
        EXPECT_TRUE(std::isfinite(s.out->Timedomain.SDSD));
    }
    EXPECT_EQ(Analyse({800, 900}).out->Timedomain.SDSD, 0.0f);
    EXPECT_FLOAT_EQ(Analyse({900}).out->Timedomain.MeanNN, 900.0f);

    // AR order 50 is accepted and has room for all its coefficients.
    const std::vector<int> nn = Varying(400);
    const ShortTerm order50 = Analyse(nn, 0, 4, 50);
    EXPECT_EQ(order50.result, kHrvComputed);
    EXPECT_FALSE(SameRecord(order50, Analyse(nn)));
    for (int k = 0; k < kHrvSpectrumPoints; ++k)
        ASSERT_TRUE(std::isfinite(order50.out->Fredomain.AR.PSD[k])) << k;

    // An HF limit of 0.5 Hz at 1 Hz has no point above it: the band ends at the last point.
    const ShortTerm slow = Analyse(nn, 0, 1, 16, 0.04f, 0.15f, 0.5f);
    EXPECT_EQ(slow.result, kHrvComputed);
    EXPECT_EQ(slow.out->Fredomain.Welch.Count, kHrvSpectrumPoints);
    EXPECT_TRUE(std::isfinite(slow.out->Fredomain.Welch.HF));
    EXPECT_GT(slow.out->Fredomain.Welch.HF, 0.0f);

    // Equal LF and HF limits: an empty HF band gives ratios of 0, not infinities.
    const ShortTerm empty = Analyse(nn, 0, 4, 16, 0.04f, 0.4f, 0.4f);
    EXPECT_EQ(empty.out->Fredomain.Welch.HF, 0.0f);
    EXPECT_EQ(empty.out->Fredomain.Welch.LF_HF, 0.0f);
    // Equal VLF and LF limits inside one step: LF is empty, not a whole step's trapezoid.
    EXPECT_EQ(Analyse(nn, 0, 4, 16, 0.1f, 0.1f, 0.4f).out->Fredomain.Welch.LF, 0.0f);

    // Intervals of 0 ms cannot be resampled: time domain only.
    std::vector<int> zeros = nn;
    zeros[10] = 0;
    const ShortTerm z = Analyse(zeros);
    EXPECT_EQ(z.result, kHrvNotComputed);
    EXPECT_TRUE(AllZero(&z.out->Fredomain, sizeof z.out->Fredomain));
    EXPECT_GT(z.out->Timedomain.SDNN, 0.0f);
}

TEST(ShortTermHrv, RefusedInputGivesAZeroRecord)
{
    ShortTerm s;
    std::memset(s.out.get(), 0x5a, sizeof *s.out);
    EXPECT_EQ(HHRVAnalyse(s.out.get(), 0, 4, 16, 0.04f, 0.15f, 0.4f, nullptr, 300, 1), kHrvNotComputed);
    EXPECT_TRUE(AllZero(s.out.get(), sizeof *s.out));
    const int one = 800;
    std::memset(s.out.get(), 0x5a, sizeof *s.out);
    EXPECT_EQ(HHRVAnalyse(s.out.get(), 0, 4, 16, 0.04f, 0.15f, 0.4f, &one, 0, 1), kHrvNotComputed);
    EXPECT_TRUE(AllZero(s.out.get(), sizeof *s.out));
    EXPECT_EQ(HHRVAnalyse(nullptr, 0, 4, 16, 0.04f, 0.15f, 0.4f, &one, 1, 1), kHrvNotComputed);
}

TEST(ShortTermHrv, NonlinearFlagOffLeavesThePartZero)
{
    std::vector<int> nn = Varying(300);
    HHRV_Out_Parameter out;
    HHRVAnalyse(&out, 0, 4, 16, 0.04f, 0.15f, 0.4f, nn.data(), 300, 0);
    EXPECT_TRUE(AllZero(&out.Nonlinear, sizeof out.Nonlinear));
}

}  // namespace
