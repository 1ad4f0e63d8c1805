// ArrhymiaDetect throughput: one minute of a synthetic 75-a-minute twelve-lead stream at 500 Hz
// per iteration.
#include <ArrhythmiaWatch/ArrhythmiaWatch.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

static void BM_ArrhymiaDetect(benchmark::State& state)
{
    const int rate = 500, rr = 400;
    std::vector<int32_t> lead(60 * rate, 0);
    for (int i = 0; i < static_cast<int>(lead.size()); ++i) {
        // The spike is a triangle peaking at 200 in the middle of each 400-sample period and
        // reaching 0 ten samples either side. The 30000 samples hold exactly 75 periods, so the
        // lead repeats across iterations without a seam.
        const int k = (i % rr) - rr / 2;
        lead[i] = std::abs(k) <= 10 ? 200 * (10 - std::abs(k)) / 10 : 0;
    }
    SArrhythmiaConfig config;
    SArrhythmiaThresholds thresholds;
    const int32_t channels[2] = {1, 2};
    int32_t values[12] = {};
    SArrhythmiaSample sample{};
    sample.LeadCount = 2;
    sample.Channels = channels;
    sample.Values = values;
    bool first = true;
    for (auto _ : state) {
        for (int32_t v : lead) {
            for (int c = 1; c < 12; ++c) values[c] = v;
            sample.SampleRate = rate;
            // The call shifts the record's gain word, so it has to be set again before every
            // sample.
            sample.Gain = 200;
            // Raised for the very first call alone; later iterations continue the same stream.
            config.FirstSample = first ? 1 : 0;
            first = false;
            SArrhythmiaResult result{};
            benchmark::DoNotOptimize(ArrhymiaDetect(&result, &config, &sample, &thresholds));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lead.size()));
}
BENCHMARK(BM_ArrhymiaDetect);
