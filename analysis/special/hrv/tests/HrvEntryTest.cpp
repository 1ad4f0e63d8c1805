// The analysis entry and the histograms: refusals, the time-domain and triangular measures, the
// keep flag, detrending, the fluctuation plot record and series without variation.
#include <HrvCalc/Hrvana.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kSentinel = -12345.0f;

// The caller's buffers of one analysis, pre-filled with sentinels.
struct Buffers {
    std::vector<int> trend = std::vector<int>(1800, -7);
    int trendCount = -7;
    std::vector<float> welch = std::vector<float>(257, kSentinel);
    std::vector<float> ar = std::vector<float>(257, kSentinel);
    DFA_para dfa{};
    Buffers()
    {
        for (int i = 0; i < 100; ++i) dfa.logN1[i] = dfa.logF1[i] = dfa.logN2[i] = dfa.logF2[i] = kSentinel;
        dfa.count1 = dfa.count2 = -7;
    }
    HRV_parameter Run(std::vector<short>& rr, int detrendKind = 0, short keep = 0)
    {
        CHrvana hrv;
        return hrv.Fun_HRV(rr.data(), static_cast<int>(rr.size()), detrendKind, keep, trend.data(), &trendCount,
                           welch.data(), ar.data(), &dfa);
    }
    bool Untouched() const
    {
        for (int v : trend)
            if (v != -7) return false;
        for (float v : welch)
            if (v != kSentinel) return false;
        for (float v : ar)
            if (v != kSentinel) return false;
        for (int i = 0; i < 100; ++i)
            if (dfa.logN1[i] != kSentinel || dfa.logF2[i] != kSentinel) return false;
        return trendCount == -7 && dfa.count1 == -7;
    }
};

bool AllZero(const HRV_parameter& p)
{
    const HRV_parameter zero{};
    return std::memcmp(&p, &zero, sizeof p) == 0;
}

// Every field of the record as a number, for finiteness checks.
std::vector<double> Fields(const HRV_parameter& p)
{
    std::vector<double> out;
    const auto* words = reinterpret_cast<const unsigned char*>(&p);
    for (int i = 0; i < 39; ++i) {
        if (i == 6 || i == 7 || i == 30) {
            int32_t v;
            std::memcpy(&v, words + 4 * i, 4);
            out.push_back(v);
        } else {
            float v;
            std::memcpy(&v, words + 4 * i, 4);
            out.push_back(v);
        }
    }
    return out;
}

std::vector<short> Noise(int n, int mean, double sd, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> d(0.0, sd);
    std::vector<short> rr(n);
    for (auto& v : rr) v = static_cast<short>(std::lround(mean + d(rng)));
    return rr;
}

TEST(HrvEntry, RefusesInputOutsideTheLimitsWithoutWritingAnything)
{
    std::vector<short> good = Noise(300, 800, 30, 1);
    Buffers first;
    const HRV_parameter reference = first.Run(good);
    ASSERT_GT(reference.meanRR, 0.0f);

    struct Row {
        std::string what;
        std::vector<short> rr;
        int detrendKind;
    };
    std::vector<Row> rows = {
        {"1801 intervals", std::vector<short>(1801, 240), 0},
        {"first 450 intervals span 450 s", std::vector<short>(451, 1000), 0},
        {"an interval of 0 ms", [] { auto v = Noise(200, 800, 30, 2); v[77] = 0; return v; }(), 0},
        {"a negative interval", [] { auto v = Noise(200, 800, 30, 2); v[199] = -800; return v; }(), 0},
        {"detrending kind 5", Noise(200, 800, 30, 2), 5},
        {"detrending kind -1", Noise(200, 800, 30, 2), -1},
        {"two intervals", std::vector<short>{800, 810}, 0},
    };
    for (auto& row : rows) {
        Buffers b;
        EXPECT_TRUE(AllZero(b.Run(row.rr, row.detrendKind))) << row.what;
        EXPECT_TRUE(b.Untouched()) << row.what;
        // The keep flag still refers to the last full analysis.
        Buffers kept;
        const HRV_parameter again = kept.Run(good, 1, 1);
        EXPECT_EQ(again.meanRR, reference.meanRR) << row.what;
        EXPECT_EQ(again.SD1, reference.SD1) << row.what;
    }
    CHrvana hrv;
    EXPECT_TRUE(AllZero(hrv.Fun_HRV(nullptr, 300, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr)));

    // The limits themselves are accepted: 1800 intervals near 240 ms, and 450 s ending on the last.
    std::vector<short> capacity(1800, 240);
    Buffers c;
    EXPECT_EQ(c.Run(capacity).meanRR, 240.0f);
    EXPECT_EQ(c.trendCount, -7);  // no detrending asked
    std::vector<short> span(451, 1000);
    span.pop_back();
    span.push_back(1000);
    span.resize(450);
    EXPECT_EQ(c.Run(span, 1).meanRR, 1000.0f);
    EXPECT_EQ(c.trendCount, 4 * 450);
}

TEST(HrvEntry, SuccessiveDifferencesCountOnlyAboveTheirLimits)
{
    struct Row {
        std::string what;
        std::vector<short> rr;
        int nn50, nn20;
        float pnn50;
    };
    auto alternate = [](int n, short a, short b) {
        std::vector<short> v(n);
        for (int i = 0; i < n; ++i) v[i] = i % 2 ? b : a;
        return v;
    };
    // 500 intervals of 800 ms with five beats of 860 ms: ten differences of 60 ms.
    auto spikes = std::vector<short>(500, 800);
    for (int i : {50, 150, 250, 350, 450}) spikes[i] = 860;
    std::vector<Row> rows = {
        {"differences of exactly 50 ms", alternate(100, 800, 850), 0, 99, 0.0f},
        {"differences of 51 ms", alternate(100, 800, 851), 99, 99, 99.0f},
        {"differences of exactly 20 ms", alternate(100, 800, 820), 0, 0, 0.0f},
        {"differences of 21 ms", alternate(100, 800, 821), 0, 99, 0.0f},
        {"ten large differences in 500 intervals", spikes, 10, 10, 2.0f},
    };
    for (auto& row : rows) {
        Buffers b;
        const HRV_parameter p = b.Run(row.rr);
        EXPECT_EQ(p.NN50, row.nn50) << row.what;
        EXPECT_EQ(p.NN20, row.nn20) << row.what;
        EXPECT_FLOAT_EQ(p.pNN50, row.pnn50) << row.what;
        EXPECT_FLOAT_EQ(p.pNN20, row.nn20 * 100.0f / row.rr.size()) << row.what;
    }
}

// Width of the triangle fitted to a histogram of 7.8125 ms bins through the peak bin p, each side
// the least-squares line through the peak point (bin centres relative to the peak).
double TriangleWidth(const std::vector<int>& counts, int p)
{
    auto foot = [&](int from, int to) {
        double num = 0.0, den = 0.0;
        for (int j = from; j <= to; ++j) {
            num += (counts[j] - counts[p]) * (j - p) * 7.8125;
            den += (j - p) * 7.8125 * (j - p) * 7.8125;
        }
        return -counts[p] / (num / den);
    };
    return foot(p, static_cast<int>(counts.size()) - 1) - foot(0, p);
}

TEST(HrvEntry, TriangularMeasures)
{
    // Bins of 7.8125 ms: 789 ms, 797 ms, 805 ms and 813 ms fall in four neighbouring bins.
    // Counts 1, 6, 6, 3: the tie goes to the first of the two peak bins.
    std::vector<short> tie;
    for (auto [value, count] : {std::pair{789, 1}, {797, 6}, {805, 6}, {813, 3}})
        tie.insert(tie.end(), count, static_cast<short>(value));
    Buffers b;
    const HRV_parameter p = b.Run(tie);
    const std::vector<int> counts = {1, 6, 6, 3};
    EXPECT_NEAR(p.TINN, TriangleWidth(counts, 1), 1e-3);
    EXPECT_GT(std::abs(TriangleWidth(counts, 1) - TriangleWidth(counts, 2)), 1.0);
    EXPECT_FLOAT_EQ(p.triIndex, 16.0f / 6.0f);

    // A range of at most one bin width: index 1e-7, width the range times 1000.
    std::vector<short> narrow(120, 800);
    for (int i = 0; i < 120; i += 3) narrow[i] = 807;
    const HRV_parameter q = b.Run(narrow);
    EXPECT_FLOAT_EQ(q.triIndex, 1e-7f);
    EXPECT_FLOAT_EQ(q.TINN, 7000.0f);
}

TEST(HrvEntry, KeepFlagKeepsOnlyTheLastFullAnalysisOfTheSameSeries)
{
    std::vector<short> a = Noise(400, 800, 40, 21);
    std::vector<short> other = Noise(400, 700, 25, 22);
    Buffers full;
    const HRV_parameter first = full.Run(a);
    const DFA_para plot = full.dfa;

    Buffers kept;
    const HRV_parameter second = kept.Run(a, 2, 1);
    EXPECT_EQ(second.meanRR, first.meanRR);
    EXPECT_EQ(second.meanHR, first.meanHR);
    EXPECT_EQ(second.NN50, first.NN50);
    EXPECT_EQ(second.SD1, first.SD1);
    EXPECT_EQ(second.alpha1, first.alpha1);
    EXPECT_EQ(second.CorrD, first.CorrD);
    EXPECT_NE(second.SDNN, first.SDNN);          // the residual series after detrending
    EXPECT_EQ(kept.dfa.count1, -7);              // the plot record is left to the caller
    EXPECT_EQ(kept.trendCount, 4 * (static_cast<int>(std::accumulate(a.begin(), a.end() - 1, 0) / 1000) + 1));

    // Another series with the keep flag: everything belongs to that series.
    Buffers fresh;
    const HRV_parameter third = fresh.Run(other, 2, 1);
    Buffers reference;
    const HRV_parameter expected = reference.Run(other, 2, 0);
    EXPECT_EQ(std::memcmp(&third, &expected, sizeof third), 0);
    EXPECT_EQ(std::memcmp(&fresh.dfa, &reference.dfa, sizeof(DFA_para)), 0);
    EXPECT_NE(third.meanRR, first.meanRR);
    (void)plot;
}

TEST(HrvEntry, DetrendingOfALinearRampLeavesSmallResiduals)
{
    // Intervals falling linearly by 1 ms a beat (a steady acceleration) with a little noise.
    std::vector<short> rr = Noise(300, 0, 3, 31);
    for (int i = 0; i < 300; ++i) rr[i] = static_cast<short>(rr[i] + 950 - i);
    for (int kind : {1, 2, 3, 4}) {
        Buffers b;
        const HRV_parameter p = b.Run(rr, kind);
        const int m = b.trendCount;
        EXPECT_EQ(m, 4 * (static_cast<int>(std::accumulate(rr.begin(), rr.end() - 1, 0) / 1000) + 1)) << kind;
        EXPECT_LT(p.SDNN, 8.0f) << "kind " << kind;  // the ramp alone has an SDNN of 87 ms
        EXPECT_GT(b.trend[0], b.trend[m - 1] + 250) << kind;
        EXPECT_EQ(b.trend[m], -7) << kind;
        EXPECT_NEAR(p.meanRR, 800.0f, 2.0f) << kind;  // from the raw input
    }
    Buffers none;
    EXPECT_GT(none.Run(rr, 0).SDNN, 80.0f);
}

TEST(HrvEntry, FluctuationExponentsAndPlotRecord)
{
    std::mt19937 rng(41);
    std::normal_distribution<double> d(0.0, 30.0);
    std::uniform_int_distribution<int> step(0, 1);
    std::vector<short> white(500), walk(500);
    int level = 800;
    for (int i = 0; i < 500; ++i) {
        white[i] = static_cast<short>(std::lround(800 + d(rng)));
        level = std::clamp(level + (step(rng) ? 5 : -5), 500, 1100);
        walk[i] = static_cast<short>(level);
    }
    Buffers w;
    const HRV_parameter pw = w.Run(white);
    EXPECT_NEAR(pw.alpha1, 0.5, 0.2);
    EXPECT_NEAR(pw.alpha2, 0.5, 0.2);
    EXPECT_EQ(w.dfa.count1, 9);
    EXPECT_EQ(w.dfa.count2, 52);
    EXPECT_FLOAT_EQ(w.dfa.logN1[0], std::log10(4.0f));
    EXPECT_FLOAT_EQ(w.dfa.logN1[8], std::log10(12.0f));
    EXPECT_FLOAT_EQ(w.dfa.logN2[51], std::log10(64.0f));
    EXPECT_EQ(w.dfa.logN1[9], 0.0f);
    EXPECT_EQ(w.dfa.logN2[60], 0.0f);
    for (int i = 61; i < 100; ++i) {
        EXPECT_EQ(w.dfa.logN1[i], kSentinel) << i;
        EXPECT_EQ(w.dfa.logF2[i], kSentinel) << i;
    }
    EXPECT_NEAR((w.dfa.fit1Last - w.dfa.fit1First) / (w.dfa.logN1[8] - w.dfa.logN1[0]), pw.alpha1, 1e-5);

    Buffers r;
    const HRV_parameter pr = r.Run(walk);
    EXPECT_NEAR(pr.alpha1, 1.5, 0.25);
    EXPECT_NEAR(pr.alpha2, 1.5, 0.25);

    // Fewer than 64 intervals: no box of 64, no exponents, an empty plot record.
    std::vector<short> shortSeries(white.begin(), white.begin() + 63);
    Buffers s;
    const HRV_parameter ps = s.Run(shortSeries);
    EXPECT_EQ(ps.alpha1, 0.0f);
    EXPECT_EQ(ps.alpha2, 0.0f);
    EXPECT_EQ(s.dfa.count1, 0);
    EXPECT_EQ(s.dfa.count2, 0);
    EXPECT_EQ(s.dfa.logF1[0], 0.0f);
    EXPECT_EQ(s.dfa.logF1[61], kSentinel);
    EXPECT_GT(ps.SD1, 0.0f);  // the other measures still describe the series
}

TEST(HrvEntry, SeriesWithoutVariationGiveFiniteFields)
{
    // A fixed-rate paced rhythm, and series too short for the embeddings of the nonlinear measures.
    struct Row {
        std::string what;
        std::vector<short> rr;
    };
    std::vector<Row> rows = {
        {"constant 857 ms", std::vector<short>(400, 857)},
        {"three intervals", std::vector<short>{800, 820, 790}},
        {"nine intervals", Noise(9, 800, 30, 51)},
        {"twelve intervals", Noise(12, 800, 30, 52)},
    };
    for (auto& row : rows)
        for (int kind = 0; kind <= 4; ++kind) {
            Buffers b;
            const HRV_parameter p = b.Run(row.rr, kind);
            EXPECT_GT(p.meanRR, 0.0f) << row.what;
            const auto fields = Fields(p);
            for (std::size_t i = 0; i < fields.size(); ++i)
                EXPECT_TRUE(std::isfinite(fields[i])) << row.what << " kind " << kind << " field " << i + 1;
            for (float v : b.welch) EXPECT_TRUE(std::isfinite(v)) << row.what;
            for (float v : b.ar) EXPECT_TRUE(std::isfinite(v)) << row.what;
        }
    Buffers c;
    std::vector<short> constant(400, 857);
    const HRV_parameter p = c.Run(constant);
    // No recurrent pair at radius 0: rate, determinism, line length and entropy are 0.
    EXPECT_EQ(p.REC, 0.0f);
    EXPECT_EQ(p.DET, 0.0f);
    EXPECT_EQ(p.Lmean, 0.0f);
    EXPECT_EQ(p.ShanEn, 0.0f);
    EXPECT_EQ(p.LMax, 0);
    EXPECT_EQ(c.dfa.count1, 0);
}

TEST(HrvEntry, RecurrenceLinesOfAPeriodicSeries)
{
    // Alternating intervals: embedding vectors an even number of beats apart are identical, so
    // the diagonals at offsets 2, 4, ... are full lines; vectors an odd number apart lie
    // sqrt(10) x 200 ms apart, beyond the radius sqrt(10) x SD (SD about 100 ms).
    std::vector<short> rr;
    for (int i = 0; i < 100; ++i) rr.push_back(static_cast<short>(i % 2 ? 900 : 700));
    Buffers b;
    const HRV_parameter p = b.Run(rr);
    const int N = 100 - 9;
    int points = 0, longest = 0, lines = 0, sum = 0;
    for (int d = 2; d < N; d += 2) {
        points += 2 * (N - d);
        if (N - d >= 2) {
            lines += 2;
            sum += 2 * (N - d);
            longest = std::max(longest, N - d);
        }
    }
    EXPECT_NEAR(p.REC, points * 100.0 / (N * N), 1e-4);
    EXPECT_EQ(p.LMax, longest);
    // The corner diagonal at offset 90 holds one point: recurrent, but no line.
    EXPECT_EQ(points - sum, 2);
    EXPECT_NEAR(p.DET, sum * 100.0 / points, 1e-4);
    EXPECT_NEAR(p.Lmean, static_cast<double>(sum) / lines, 1e-4);
    EXPECT_NEAR(p.ShanEn, std::log(lines / 2.0), 1e-4);  // every length twice, all distinct
}

TEST(HrvHistogram, EdgesCountsAndRefusals)
{
    // 600, 605, ..., 750 and one more 750: width 10 ms, the maximum lies exactly on edge 15.
    std::vector<short> rr;
    for (int v = 600; v <= 750; v += 5) rr.push_back(static_cast<short>(v));
    rr.push_back(750);
    std::vector<short> copy = rr;
    HIST_para h;
    std::memset(&h, 0x5A, sizeof h);
    CHrvana hrv;
    hrv.CalcTDHist(rr.data(), static_cast<int>(rr.size()), &h);
    EXPECT_EQ(rr, copy);
    EXPECT_EQ(h.binCount, 15);
    for (int k = 0; k <= 16; ++k) EXPECT_FLOAT_EQ(h.rrEdges[k], 600.0f + 10.0f * k) << k;
    for (int k = 0; k < 15; ++k) EXPECT_EQ(h.rrCounts[k], 2) << k;
    EXPECT_EQ(h.rrCounts[15], 2);
    float untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    EXPECT_EQ(std::memcmp(&h.rrEdges[17], &untouched, 4), 0);
    EXPECT_EQ(h.rrCounts[16], 0x5A5A);
    EXPECT_EQ(h.reserved[0], 0x5A5A5A5A);
    EXPECT_FLOAT_EQ(h.hrEdges[0], 80.0f);   // 60000 / 750
    EXPECT_NEAR(h.hrEdges[15], 100.0f, 1e-4);  // 60000 / 600, up to the rounding of the edge sums
    std::memset(&h, 0, sizeof h);
    hrv.CalcTDHist(rr.data(), static_cast<int>(rr.size()), &h);
    int total = 0;
    for (int k = 0; k <= 15; ++k) total += h.hrCounts[k];
    EXPECT_EQ(total, static_cast<int>(rr.size()));

    // Equal values: no width, every value in one bin, nothing past the arrays.
    std::vector<short> flat(50, 800);
    hrv.CalcTDHist(flat.data(), 50, &h);
    int flatTotal = 0;
    for (int k = 0; k <= 15; ++k) flatTotal += h.rrCounts[k];
    EXPECT_EQ(flatTotal, 50);

    struct Row {
        std::string what;
        std::vector<short> rr;
        int n;
    } rows[] = {{"no intervals", {}, 0}, {"1801 intervals", std::vector<short>(1801, 800), 1801},
                {"an interval of 0 ms", {800, 0, 800}, 3}};
    for (auto& row : rows) {
        std::memset(&h, 0x5A, sizeof h);
        hrv.CalcTDHist(row.rr.data(), row.n, &h);
        EXPECT_EQ(h.binCount, 0) << row.what;
        EXPECT_EQ(h.rrCounts[0], 0) << row.what;
        EXPECT_EQ(h.reserved[9], 0x5A5A5A5A) << row.what;
    }
    hrv.CalcTDHist(rr.data(), static_cast<int>(rr.size()), nullptr);
}

}  // namespace
