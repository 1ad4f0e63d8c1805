// CalHeartrate throughput: an hour-long stream of a synthetic 75-a-minute rhythm at 1000 Hz.
#include <QRS/CalHeartrate.h>

#include <benchmark/benchmark.h>

#include <vector>

// Builds one minute of triangular pulses outside the timed loop, then feeds it sample by sample.
// Detector state carries over between iterations, and the last pulse at 59400 wraps round to 200
// with the same 800-sample gap.
static void BM_CalHeartrate(benchmark::State& state)
{
    const int rate = 1000;
    std::vector<int> x(60 * rate, 0);
    for (int b = 200; b + 20 < static_cast<int>(x.size()); b += 800)
        for (int k = -20; k <= 20; ++k) x[b + k] = 1000 * (20 - (k < 0 ? -k : k)) / 20;
    QRSINFO info{};
    for (auto _ : state) {
        for (int v : x) benchmark::DoNotOptimize(CalHeartrate(v, rate, &info));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(x.size()));
}
BENCHMARK(BM_CalHeartrate);
