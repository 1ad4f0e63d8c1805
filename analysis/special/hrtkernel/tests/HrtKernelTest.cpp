// The turbulence of tachograms with known TO and TS, the qualification rules, the averaged rows,
// and a twelve-lead record built from the PTB s0010_re median beat with wide premature beats
// inserted at known places, through the kernel's two calls.
#include <HrtKernel/HrtKernel.h>

#include <HrtSynthRecord.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// An RR series (ms) with its labels; rr[k] ends at beat k.
struct Series {
    // Entry 0 is a placeholder in both vectors: no interval ends at the first beat, so real
    // intervals start at index 1 and Count() is one more than their number.
    std::vector<double> rr{0.0};
    std::vector<int16_t> v{0};
    // Appends to both vectors together, so v[k] always labels the beat at the end of rr[k].
    void Add(double interval, bool ventricular = false) {
        rr.push_back(interval);
        v.push_back(ventricular ? 1 : 0);
    }
    void Normal(int n, double interval) {
        for (int k = 0; k < n; ++k) Add(interval);
    }
    // Coupling and pause around a V beat, then `after` normal intervals.
    void Premature(double coupling, double pause, const std::vector<double>& after) {
        // Only the coupling carries the V flag, because it ends at the premature beat; the pause
        // ends at the next normal beat.
        Add(coupling, true);
        Add(pause);
        for (double a : after) Add(a);
    }
    int Count() const { return static_cast<int>(rr.size()); }
};

// The recovery of the fixture: 780, 770, 760, 770, 780, then rising 10 ms a beat (15 intervals).
std::vector<double> FixtureRecovery(double base = 780.0) {
    // The dip bottoms at 760, and from there to the last value, 880, each interval is 10 ms
    // longer. Five-interval windows on that stretch therefore have a slope of exactly 10 ms a
    // beat.
    std::vector<double> after{base, base - 10, base - 20, base - 10, base};
    while (after.size() < 15) after.push_back(after.back() + 10);
    return after;
}

TEST(HrtTurbulence, FixtureTachogramGivesOnsetAndSlope) {
    Series s;
    // The V beat lands at index 9, so tachogram position 0 is index 6. The pause is index 10, the
    // recovery fills 11 to 25 (positions 5 to 19), and the four trailing normals supply positions
    // 20 to 23.
    s.Normal(8, 800);
    s.Premature(560, 1100, FixtureRecovery());
    s.Normal(4, 800);
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    ASSERT_EQ(hrtkernel::TurbulenceOfSeries(s.rr.data(), s.v.data(), s.Count(), beats.data(), 273, &average), 1);
    EXPECT_NEAR(beats[0].to, -3.125, 1e-5);  // (780 + 770 - 1600) / 1600
    EXPECT_NEAR(beats[0].ts, 10.0, 1e-5);
    EXPECT_NEAR(average.to, -3.125, 1e-5);
    EXPECT_NEAR(average.ts, 10.0, 1e-5);
    // One beat: all three rows are its own tachogram, position 3 the coupling.
    const int expected[] = {800, 800, 800, 560, 1100, 780, 770, 760, 770, 780, 790, 800, 810, 820, 830, 840, 850,
                            860, 870, 880, 800, 800, 800, 800};
    for (int p = 0; p < kHrtTachogramPositions; ++p) {
        EXPECT_EQ(average.meanRR[p], expected[p]) << p;
        EXPECT_EQ(average.maxRR[p], expected[p]) << p;
        EXPECT_EQ(average.minRR[p], expected[p]) << p;
    }
}

TEST(HrtTurbulence, TwoBeatsGiveThePerPositionMeanMaximumAndMinimum) {
    Series s;
    s.Normal(8, 800);
    s.Premature(560, 1100, FixtureRecovery());
    // These six intervals serve two purposes: the first four fill positions 20 to 23 of the first
    // beat, and the last five are the reference of the second, whose mean is therefore 820.
    s.Normal(6, 820);
    // The second: other reference, coupling, pause and a recovery rising 6 ms a beat.
    std::vector<double> second;
    for (int k = 0; k < 15; ++k) second.push_back(790 + 6 * k);
    s.Premature(600, 1050, second);
    s.Normal(6, 880);
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    ASSERT_EQ(hrtkernel::TurbulenceOfSeries(s.rr.data(), s.v.data(), s.Count(), beats.data(), 273, &average), 2);
    // The reference is two intervals of 820 ms, so TO is -54 / 1640, about -3.29 %.
    const double to2 = (790 + 796 - 1640) / 1640.0 * 100.0;
    EXPECT_NEAR(beats[1].to, to2, 1e-4);
    EXPECT_NEAR(beats[1].ts, 6.0, 1e-4);
    EXPECT_NEAR(average.to, (-3.125 + to2) / 2, 1e-4);
    // The series holds exactly two V beats, at indices 9 and 32, so `found` stays within the
    // array.
    int vs[2], found = 0;
    for (int k = 0; k < s.Count(); ++k) {
        if (s.v[static_cast<std::size_t>(k)]) vs[found++] = k;
    }
    // Kept unrounded, because the slope below is fitted to these values while the kernel's rows
    // are compared as whole milliseconds.
    std::vector<double> meanRow(kHrtTachogramPositions);
    for (int p = 0; p < kHrtTachogramPositions; ++p) {
        const double a = s.rr[static_cast<std::size_t>(vs[0] - 3 + p)];
        const double b = s.rr[static_cast<std::size_t>(vs[1] - 3 + p)];
        meanRow[static_cast<std::size_t>(p)] = (a + b) / 2;
        EXPECT_EQ(average.meanRR[p], std::lround((a + b) / 2)) << p;
        EXPECT_EQ(average.maxRR[p], std::lround(std::max(a, b))) << p;
        EXPECT_EQ(average.minRR[p], std::lround(std::min(a, b))) << p;
    }
    // TS of the mean row: the steepest five-interval line after the pause.
    double steepest = -1e9;
    // The windows start at positions 5 to 15, so none reaches past position 19, the last recovery
    // interval. The steepest is 8 ms a beat, for example over 781, 789, 797, 805, 813 at positions
    // 7 to 11.
    for (int k = 5; k + 5 <= 20; ++k) {
        double sxy = 0, sxx = 0, mean = 0;
        for (int j = 0; j < 5; ++j) mean += meanRow[static_cast<std::size_t>(k + j)] / 5;
        for (int j = 0; j < 5; ++j) {
            // Least-squares slope with the abscissas centred on the middle interval (-2 to 2),
            // which makes sxx 10 and removes the need for an intercept.
            sxy += (j - 2) * (meanRow[static_cast<std::size_t>(k + j)] - mean);
            sxx += (j - 2) * (j - 2);
        }
        steepest = std::max(steepest, sxy / sxx);
    }
    EXPECT_NEAR(average.ts, steepest, 1e-4);
}

// The qualification rules, each broken once next to its passing neighbour.
TEST(HrtTurbulence, QualificationRules) {
    struct Case {
        const char* what;
        std::function<void(Series&)> build;
        int qualifying;
    };
    // The inner lambda copies its captures: it runs later from the case loop, when the parameters
    // of this call no longer exist.
    auto fixture = [](double reference, double coupling, double pause, std::vector<double> after) {
        return [=](Series& s) {
            s.Normal(8, reference);
            s.Premature(coupling, pause, after);
            s.Normal(4, reference);
        };
    };
    const std::vector<double> recovery = FixtureRecovery();
    std::vector<double> deviating = recovery;
    // 968 ms in place of 810, in the middle of the fifteen intervals after the pause; the rest
    // stay within 10 % of the 800 ms reference.
    deviating[7] = 800 * 1.21;
    std::vector<double> longGap(15, 1700);
    // The limits are inclusive: 960 = 1.2 x 800 and 640 = 0.8 x 800 still qualify. The rows with
    // other references keep the ratios valid so that only the absolute limit decides. With 1700
    // ms, for instance, the coupling ratio is 0.76 and the pause ratio 1.24, leaving the 2100 ms
    // pause as the sole reason for rejection.
    const Case cases[] = {
        {"the fixture", fixture(800, 560, 1100, recovery), 1},
        {"pause 1.2 x the mean", fixture(800, 560, 960, recovery), 1},
        {"pause 1.19 x the mean", fixture(800, 560, 952, recovery), 0},
        {"coupling 0.8 x the mean", fixture(800, 640, 1100, recovery), 1},
        {"coupling 0.81 x the mean", fixture(800, 648, 1100, recovery), 0},
        {"an interval 21 % off the mean", fixture(800, 560, 1100, deviating), 0},
        {"a 1990 ms pause", fixture(1650, 1300, 1990, std::vector<double>(15, 1650)), 1},
        {"a 2100 ms pause", fixture(1700, 1300, 2100, longGap), 0},
        {"a 300 ms coupling", fixture(380, 300, 460, std::vector<double>(15, 380)), 1},
        {"a 290 ms coupling", fixture(380, 290, 460, std::vector<double>(15, 380)), 0},
        {"a second V within 15 beats",
         [&](Series& s) {
             s.Normal(8, 800);
             s.Premature(560, 1100, std::vector<double>(recovery.begin(), recovery.begin() + 10));
             // With only two normal intervals after it, this second V cannot qualify either, so
             // the expected count depends on the first V alone.
             s.Premature(560, 1100, {800, 800});
         },
         0},
        {"a second V right after the 15",
         [&](Series& s) {
             s.Normal(8, 800);
             s.Premature(560, 1100, recovery);
             // The first V has its full fifteen intervals before this one starts and counts; this
             // one is again cut short by the end of the series.
             s.Premature(560, 1100, {800, 800});
         },
         1},
        {"only four normal intervals before",
         [&](Series& s) {
             // The V falls at index 5, so a fifth entry before it would be the placeholder rr[0],
             // which is not an interval.
             s.Normal(4, 800);
             s.Premature(560, 1100, recovery);
             s.Normal(2, 800);
         },
         0},
        {"a V among the five before",
         [&](Series& s) {
             s.Normal(6, 800);
             // This V fails because the next one comes within its fifteen intervals. The next one
             // fails because its five preceding entries include this V's coupling and pause.
             s.Premature(560, 1100, {800, 800});
             s.Premature(560, 1100, recovery);
             s.Normal(2, 800);
         },
         0},
    };
    for (const Case& c : cases) {
        Series s;
        c.build(s);
        std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
        AVERHRTINFO average{};
        EXPECT_EQ(hrtkernel::TurbulenceOfSeries(s.rr.data(), s.v.data(), s.Count(), beats.data(), 273, &average),
                  c.qualifying)
            << c.what;
    }
}

TEST(HrtTurbulence, RowsPastTheCheckedIntervalsTakeOnlyNormalIntervals) {
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    // A V right after the fifteen: its coupling (position 20) and pause (21) are left out.
    Series t;
    t.Normal(8, 800);
    t.Premature(560, 1100, FixtureRecovery());
    // Only four normal intervals follow this second V, so it does not qualify itself and the
    // averaged rows come from the first beat alone.
    t.Premature(600, 1100, {800, 800, 800, 800});
    ASSERT_EQ(hrtkernel::TurbulenceOfSeries(t.rr.data(), t.v.data(), t.Count(), beats.data(), 273, &average), 1);
    EXPECT_EQ(average.meanRR[20], 0);  // no beat has a normal interval there
    // Normal intervals resume at position 22 and are used again: exclusion works position by
    // position and does not cut the row off at the second V.
    EXPECT_EQ(average.meanRR[22], 800);
}

TEST(HrtTurbulence, QualifyingBeatsStopAtTheCallersCapacity) {
    Series s;
    s.Normal(8, 800);
    // All 300 beats meet the rules, each with at least five 800 ms intervals before it, so only
    // the capacity of 273 passed below can limit the result.
    for (int k = 0; k < 300; ++k) {
        s.Premature(560, 1100, FixtureRecovery());
        s.Normal(6, 800);
    }
    // The extra element and the -99 fill form a guard: entry 272 must be the last one written and
    // entry 273 must keep its fill.
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats + 1, HRTINFO{-99.0f, -99.0f});
    AVERHRTINFO average{};
    EXPECT_EQ(hrtkernel::TurbulenceOfSeries(s.rr.data(), s.v.data(), s.Count(), beats.data(), 273, &average), 273);
    EXPECT_FLOAT_EQ(beats[272].to, -3.125f);
    EXPECT_FLOAT_EQ(beats[273].to, -99.0f);
}

using namespace hrtsynth;

TEST(HrtKernelRecord, MedianBeatRecordWithInsertedWideBeats) {
    SynthRecord synth = BuildSynthRecord();
    ASSERT_TRUE(synth.record);
    CHrtKernel kernel;
    std::vector<int> r(kHrtMaxRPositions);
    int count = 0;
    kernel.DetectRPosition(synth.record.get(), r.data(), &count);

    // Every designed R is found within 20 ms, and nothing else.
    ASSERT_EQ(count, static_cast<int>(synth.r.size()));
    // The tolerance is in samples; 10 samples are 20 ms at 500 samples a second.
    for (int i = 0; i < count; ++i) EXPECT_LE(std::abs(r[i] - synth.r[static_cast<std::size_t>(i)]), 10) << i;

    std::vector<int> ii(synth.record->frameCount), v1(synth.record->frameCount);
    // The record stores all leads frame by frame, whereas HRTAnalysis takes each lead as its own
    // contiguous array.
    for (uint32_t f = 0; f < synth.record->frameCount; ++f) {
        ii[f] = synth.record->samples[f][1];
        v1[f] = synth.record->samples[f][6];
    }
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    std::vector<HRTWAVEINFO> labels(6000);
    int aux = -1;
    const int result = kernel.HRTAnalysis(ii.data(), v1.data(), kSynthRate, static_cast<int>(synth.record->frameCount),
                                          1, beats.data(), &average, labels.data(), &aux);
    // The V labels fall on exactly the inserted beats.
    int inserted = 0;
    // Label i is matched to designed beat i, which relies on HRTAnalysis numbering the same beats
    // in the same order as DetectRPosition above.
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(labels[static_cast<std::size_t>(i)].label, synth.v[static_cast<std::size_t>(i)] ? 1 : 0) << i;
        inserted += synth.v[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(aux, inserted);
    // Fatal on mismatch, because the loop below indexes synth.to and synth.ts up to `result`.
    ASSERT_EQ(result, static_cast<int>(synth.to.size()));
    double toSum = 0.0;
    for (int k = 0; k < result; ++k) {
        EXPECT_NEAR(beats[static_cast<std::size_t>(k)].to, synth.to[static_cast<std::size_t>(k)], 0.1) << k;
        EXPECT_NEAR(beats[static_cast<std::size_t>(k)].ts, synth.ts[static_cast<std::size_t>(k)], 0.1) << k;
        toSum += synth.to[static_cast<std::size_t>(k)];
    }
    EXPECT_NEAR(average.to, toSum / result, 0.1);
    // Exact to the millisecond although single R positions may be off by samples: an offset common
    // to all beats cancels when positions are subtracted.
    EXPECT_EQ(average.meanRR[kHrtCouplingPosition], 560);
    EXPECT_EQ(average.meanRR[kHrtCouplingPosition + 1], 1100);

    // Calls keep no state: a second analysis gives the same.
    std::vector<HRTINFO> again(kHrtMaxQualifyingBeats);
    AVERHRTINFO average2{};
    std::vector<HRTWAVEINFO> labels2(6000);
    // The fifth argument is 0 here and 1 in the first call, so this also checks that it does not
    // alter the numeric results.
    EXPECT_EQ(kernel.HRTAnalysis(ii.data(), v1.data(), kSynthRate, static_cast<int>(synth.record->frameCount), 0,
                                 again.data(), &average2, labels2.data(), &aux),
              result);
    // Compares the whole buffer, including entries past `result`; both vectors start zeroed, so
    // those must match too.
    EXPECT_EQ(std::memcmp(again.data(), beats.data(), sizeof(HRTINFO) * beats.size()), 0);
    EXPECT_EQ(std::memcmp(&average2, &average, sizeof average), 0);
}

TEST(HrtKernelRecord, RefusedInputFillsNothing) {
    CHrtKernel kernel;
    std::vector<int> lead(1000, 0);
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    // The 7s and the -5 are marks that a refused call must leave in place.
    std::vector<HRTWAVEINFO> labels(6000, HRTWAVEINFO{7, 7});
    int aux = -5;
    EXPECT_EQ(kernel.HRTAnalysis(nullptr, lead.data(), 500, 1000, 1, beats.data(), &average, labels.data(), &aux), 0);
    EXPECT_EQ(kernel.HRTAnalysis(lead.data(), lead.data(), 99, 1000, 1, beats.data(), &average, labels.data(), &aux), 0);
    EXPECT_EQ(kernel.HRTAnalysis(lead.data(), lead.data(), 500, 0, 1, beats.data(), &average, labels.data(), &aux), 0);
    // The array holds just 1000 samples, so the refusal has to come from the count, before any
    // sample is read.
    EXPECT_EQ(kernel.HRTAnalysis(lead.data(), lead.data(), 500, 300001, 1, beats.data(), &average, labels.data(), &aux), 0);
    EXPECT_EQ(labels[0].label, 7);
    EXPECT_EQ(aux, -5);
    // A flat lead: no beat, nothing labelled.
    EXPECT_EQ(kernel.HRTAnalysis(lead.data(), lead.data(), 500, 1000, 1, beats.data(), &average, labels.data(), &aux), 0);
    // Unlike the refused calls, a flat lead is valid input, so the V count is written, as 0.
    EXPECT_EQ(aux, 0);
    int count = -1;
    std::vector<int> r(kHrtMaxRPositions);
    kernel.DetectRPosition(nullptr, r.data(), &count);
    // Refusal differs here: DetectRPosition still writes its count, replacing the -1 with 0.
    EXPECT_EQ(count, 0);
}

}  // namespace
