// Speed of the heart-rate analyses over a 24-hour NN series (the reference NN intervals of
// MIT-BIH 100 and 208, repeated): the short-term HRV of all 288 five-minute pieces, as the
// short-term runner calls it; the long-term HRV of the whole day in one call; deceleration and
// acceleration capacity with the eight window lengths of the capacity runner; and the pacing
// classification of 100000 beats and spikes.
#include <VelmoraZip/Capacity.h>
#include <VelmoraZip/Hrv.h>
#include <VelmoraZip/Pacing.h>

#include "NnSeries.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Day {
    std::vector<int> nn;
    std::vector<int> pieceCounts;  // intervals per five-minute piece, 288 pieces
};

const Day& TheDay()
{
    static const Day day = [] {
        Day d;
        hrvtest::NnSeries series;
        std::string error;
        if (!hrvtest::ReadDaySeries(&series, &error))
            return d;
        for (const auto& piece : hrvtest::SplitByTime(series, 300.0)) {
            d.nn.insert(d.nn.end(), piece.begin(), piece.end());
            d.pieceCounts.push_back(static_cast<int>(piece.size()));
        }
        return d;
    }();
    return day;
}

bool Ready(benchmark::State& state)
{
    if (TheDay().pieceCounts.size() == 288)
        return true;
    state.SkipWithError("the recordings cannot be read");
    return false;
}

void ShortTermDay(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Day& day = TheDay();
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
    if (!Ready(state))
        return;
    const Day& day = TheDay();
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

// The capacity runner's sixteen calls: dc and ac for L = 11, 21, ..., 81.
void CapacityDay(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::vector<int16_t> rr(TheDay().nn.begin(), TheDay().nn.end());
    std::vector<int32_t> anchors(rr.size());
    DcAcResult result{};
    for (auto _ : state)
        for (int L = 11; L <= 81; L += 10) {
            benchmark::DoNotOptimize(dc(&result, static_cast<int32_t>(rr.size()), rr.data(), L, anchors.data()));
            benchmark::DoNotOptimize(ac(&result, static_cast<int32_t>(rr.size()), rr.data(), L, anchors.data()));
        }
    state.counters["intervals"] = static_cast<double>(rr.size());
}
BENCHMARK(CapacityDay)->Unit(benchmark::kMillisecond);

// 100000 beats at 1000 Hz, each with a spike pair (atrial 160 ms, ventricular 20 ms before) on
// every other beat and a single ventricular spike on the rest: 150000 spikes.
void PacingDay(benchmark::State& state)
{
    std::vector<int32_t> beats;
    std::vector<int32_t> spikes;
    int32_t r = 1000;
    for (int k = 0; k < 100000; ++k) {
        r += 800 + (k % 7) * 10;
        beats.push_back(r);
        if (k % 2 == 0)
            spikes.push_back(r - 160);
        spikes.push_back(r - 20);
    }
    std::vector<PaceClassItem> out(spikes.size());
    PaceClassInput in;
    in.PacePos = spikes.data();
    in.PaceCount = static_cast<int32_t>(spikes.size());
    in.BeatPos = beats.data();
    in.BeatCount = static_cast<int32_t>(beats.size());
    in.SampleRate = 1000;
    for (auto _ : state)
        benchmark::DoNotOptimize(HPaceClass(out.data(), &in));
    state.counters["spikes"] = static_cast<double>(spikes.size());
}
BENCHMARK(PacingDay)->Unit(benchmark::kMillisecond);

}  // namespace
