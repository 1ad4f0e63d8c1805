// Speed of the HRV analyses over a 24-hour NN series (the reference NN intervals of MIT-BIH 100
// and 208, repeated): the short-term analysis of all 288 five-minute pieces, as the short-term
// runner calls it, and the long-term analysis of the whole day in one call.
#include <VelmoraZip/Hrv.h>

#include "NnSeries.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPieceMs = 300000;  // five minutes

struct Day {
    std::vector<int> nn;
    std::vector<int> pieceCounts;  // intervals per five-minute piece, 288 pieces
};

const Day& TheDay()
{
    static const Day day = [] {
        Day d;
        hrvtest::NnSeries records[2];
        std::string error;
        if (!hrvtest::ReadNnSeries("100", &records[0], &error) || !hrvtest::ReadNnSeries("208", &records[1], &error))
            return d;
        // 48 records of about 30 minutes one after the other make the day; the intervals are cut
        // into five-minute pieces by the recording time of their closing beat.
        std::vector<std::vector<int>> pieces(288);
        double offset = 0.0;
        for (int r = 0; r < 48; ++r) {
            const hrvtest::NnSeries& rec = records[r % 2];
            for (std::size_t i = 0; i < rec.nn.size(); ++i) {
                const auto k = static_cast<std::size_t>((offset + rec.endSample[i] / rec.rate) * 1000.0 / kPieceMs);
                if (k < pieces.size())
                    pieces[k].push_back(rec.nn[i]);
            }
            offset += rec.seconds;
        }
        for (const auto& p : pieces) {
            d.nn.insert(d.nn.end(), p.begin(), p.end());
            d.pieceCounts.push_back(static_cast<int>(p.size()));
        }
        return d;
    }();
    return day;
}

void ShortTermDay(benchmark::State& state)
{
    const Day& day = TheDay();
    if (day.pieceCounts.size() != 288) {
        state.SkipWithError("the recordings cannot be read");
        return;
    }
    auto out = std::make_unique<HHRV_Out_Parameter>();
    int computed = 0;
    for (auto _ : state) {
        computed = 0;
        const int* piece = day.nn.data();
        for (int count : day.pieceCounts) {
            computed += HHRVAnalyse(out.get(), 0, 4, 16, 0.04f, 0.15f, 0.4f, piece, count, 1);
            piece += count;
        }
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["pieces"] = static_cast<double>(day.pieceCounts.size());
    state.counters["with spectra"] = computed;
}
BENCHMARK(ShortTermDay)->Unit(benchmark::kMillisecond);

void LongTermDay(benchmark::State& state)
{
    const Day& day = TheDay();
    if (day.pieceCounts.size() != 288) {
        state.SkipWithError("the recordings cannot be read");
        return;
    }
    std::vector<int> nn;
    HCCHRV_Out_Parameter out{};
    for (auto _ : state) {
        state.PauseTiming();
        nn = day.nn;  // the call clips in place
        state.ResumeTiming();
        HCCHRVAnalyse(&out, nn.data(), static_cast<int>(nn.size()), day.pieceCounts.data(),
                      static_cast<int>(day.pieceCounts.size()));
        benchmark::DoNotOptimize(&out);
    }
    state.counters["intervals"] = static_cast<double>(day.nn.size());
}
BENCHMARK(LongTermDay)->Unit(benchmark::kMillisecond);

}  // namespace
