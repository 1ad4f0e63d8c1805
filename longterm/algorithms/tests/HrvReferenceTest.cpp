// HRV on real NN intervals (MIT-BIH 100) and on pieces of chosen grid lengths, scored against an
// independent numpy/scipy script (tests/hrv_reference.py): the published time-domain
// definitions, the triangular index and TINN, the entropies, and scipy's Welch density of the
// script's own natural-spline resampling.
#include <VelmoraZip/Hrv.h>

#include "NnSeries.h"
#include "ReferenceScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using hrvtest::Reference;
using hrvtest::Values;

// The tolerance scales with the expected value, so an expected 0 demands an exact 0. A NaN on
// either side fails, since the comparison is then false.
void ExpectRelative(double actual, double expected, double tolerance, const std::string& what)
{
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected)) << what << ": " << actual << " against "
                                                                             << expected;
}

// A failed read is reported without ending the test, because a fatal assertion cannot be used in a
// function that returns a value; the callers' size assertions then stop on too few pieces.
hrvtest::NnSeries HrvReferenceRecord(const std::string& name)
{
    hrvtest::NnSeries series;
    std::string error;
    EXPECT_TRUE(hrvtest::ReadNnSeries(name, &series, &error)) << error;
    return series;
}

TEST(HrvReference, LongTermParametersOfSixSegmentsOfRecord100)
{
    const auto pieces = hrvtest::SplitByTime(HrvReferenceRecord("100"), 300.0);
    ASSERT_EQ(pieces.size(), 6u);
    std::vector<int> nn;
    std::vector<int> counts;
    // The pieces are joined end to end, so the counts add up to nn.size() and mark where each
    // segment begins.
    for (const auto& p : pieces) {
        nn.insert(nn.end(), p.begin(), p.end());
        counts.push_back(static_cast<int>(p.size()));
    }
    // The script's long-term input is the number of segments, then each count, then all intervals
    // in order.
    std::vector<int> input = {static_cast<int>(counts.size())};
    input.insert(input.end(), counts.begin(), counts.end());
    input.insert(input.end(), nn.begin(), nn.end());
    const Values ref = Reference("longterm", input);
    ASSERT_FALSE(ref.empty());

    HCCHRV_Out_Parameter out{};
    // HCCHRVAnalyse cuts intervals above 6000 ms down in this very array, so the script's input is
    // copied before the call.
    ASSERT_EQ(HCCHRVAnalyse(&out, nn.data(), static_cast<int>(nn.size()), counts.data(), 6), kHrvComputed);
    const std::pair<const char*, float> fields[] = {
        {"SDNN", out.SDNN}, {"SDANN", out.SDANN}, {"RMSSD", out.RMSSD}, {"SDNN_Index", out.SDNN_Index},
        {"SDSD", out.SDSD}, {"pNN50", out.pNN50}, {"TriIndex", out.TriIndex}};
    for (const auto& [name, value] : fields)
        ExpectRelative(value, ref.at(name), 1e-3, name);
    // A count is compared exactly, not within a tolerance.
    EXPECT_EQ(out.NN50, static_cast<int>(ref.at("NN50")));
    // SDANN is 0 when fewer than two segments hold intervals, and a relative check would accept 0
    // against 0; this line proves that the segment statistics were really computed.
    EXPECT_GT(out.SDANN, 0.0f);
    std::cout << "Long-term HRV of 100 (" << nn.size() << " NN intervals): SDNN " << out.SDNN << ", SDANN " << out.SDANN
              << ", RMSSD " << out.RMSSD << ", SDNN index " << out.SDNN_Index << ", SDSD " << out.SDSD << " ms, NN50 "
              << out.NN50 << ", pNN50 " << out.pNN50 << " %, triangular index " << out.TriIndex << '\n';
}

// Time domain, TINN, entropies and the Welch density of one piece against the script.
void ExpectShortTermAsReference(const std::vector<int>& nn, int rate, int expectedSegment)
{
    std::vector<int> input = {rate};
    input.insert(input.end(), nn.begin(), nn.end());
    const Values ref = Reference("shortterm", input);
    ASSERT_FALSE(ref.empty());
    // This checks the segment length the script chose, so that the density comparison below covers
    // the intended length.
    ASSERT_EQ(static_cast<int>(ref.at("segment")), expectedSegment);

    auto out = std::make_unique<HHRV_Out_Parameter>();
    // The final 1 turns on the nonlinear part, without which the entropies compared below would
    // stay 0.
    ASSERT_EQ(HHRVAnalyse(out.get(), 0, rate, 16, 0.04f, 0.15f, 0.4f, nn.data(), static_cast<int>(nn.size()), 1),
              kHrvComputed);
    const auto& td = out->Timedomain;
    const std::pair<const char*, float> fields[] = {{"MeanNN", td.MeanNN}, {"SDNN", td.SDNN},
                                                    {"RMSSD", td.RMSSD},   {"SDSD", td.SDSD},
                                                    {"pNN50", td.pNN50},   {"TriIndex", td.TriIndex}};
    for (const auto& [name, value] : fields)
        ExpectRelative(value, ref.at(name), 1e-6, name);
    EXPECT_EQ(td.NN50, static_cast<int>(ref.at("NN50")));
    EXPECT_EQ(td.TINN, static_cast<int>(ref.at("TINN")));
    // The entropies use an absolute tolerance, which still works for values near 0.
    EXPECT_NEAR(out->Nonlinear.SampEn, ref.at("SampEn"), 1e-6);
    EXPECT_NEAR(out->Nonlinear.ApEn, ref.at("ApEn"), 1e-6);

    // DFA alpha1 and both LF/HF ratios are only printed, not compared.
    std::cout << "Short-term HRV (" << nn.size() << " intervals at " << rate << " Hz): SDNN " << td.SDNN << " ms, TINN "
              << td.TINN << " ms, ApEn " << out->Nonlinear.ApEn << ", SampEn " << out->Nonlinear.SampEn << ", DFA alpha1 "
              << out->Nonlinear.DFA_Alpha1 << ", Welch LF/HF " << out->Fredomain.Welch.LF_HF << ", AR LF/HF "
              << out->Fredomain.AR.LF_HF << '\n';
    const auto& welch = out->Fredomain.Welch;
    // The count must match before the loop reads that many points.
    ASSERT_EQ(out->Fredomain.FreqCount, kHrvSpectrumPoints);
    // Each point is held to its own size, so errors in weak parts of the spectrum are not hidden
    // by the peak.
    for (int k = 0; k < kHrvSpectrumPoints; ++k)
        ExpectRelative(welch.PSD[k], ref.at("psd" + std::to_string(k)), 1e-4, "PSD[" + std::to_string(k) + "]");
}

TEST(HrvReference, ShortTermPieceOfRecord100)
{
    const auto pieces = hrvtest::SplitByTime(HrvReferenceRecord("100"), 300.0);
    ASSERT_GE(pieces.size(), 2u);
    // Too few intervals would give kHrvNotComputed and no spectrum to compare.
    ASSERT_GE(pieces[1].size(), 256u);
    ExpectShortTermAsReference(pieces[1], 4, 1024);
}

// A varying series of n intervals whose beat times (after the first) span exactly `spanMs`.
std::vector<int> SeriesSpanning(int n, int spanMs)
{
    std::vector<int> nn(static_cast<std::size_t>(n));
    // Beat times start at the end of the first interval, so n - 1 intervals make the span and n
    // must be at least 2. For 280 intervals over 274800 ms the base is 984.
    const int base = spanMs / (n - 1);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        // The swing stays within 55 ms, well below the bases of 984 and 685 ms used here.
        nn[i] = base + static_cast<int>(std::lround(40.0 * std::sin(0.7 * i) + 15.0 * std::cos(2.3 * i)));
        if (i > 0)
            sum += nn[i];
    }
    // The last interval takes up what the division and the swing left over, making the sum from
    // index 1 on exactly spanMs.
    nn[n - 1] += spanMs - sum;
    return nn;
}

// At 4 Hz a grid of 1100 points takes segments of 1024 samples (one of them); a grid of 700
// points segments of 512 samples windowed by the first half of the 1024-point table.
TEST(HrvReference, SegmentLengthFollowsTheGridLength)
{
    const struct {
        int intervals;
        int spanMs;   // m = floor(span x 4) + 1
        // 274.8 s x 4 = 1099.2 gives 1100 points, and 174.8 s x 4 = 699.2 gives 700; the fraction
        // of 0.2 keeps rounding from shifting the floor.
        int segment;
    } cases[] = {{280, 274800, 1024}, {256, 174800, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        // A fatal assertion inside the helper leaves only the helper, so the next case still runs.
        ExpectShortTermAsReference(SeriesSpanning(c.intervals, c.spanMs), 4, c.segment);
    }
}

}  // namespace
