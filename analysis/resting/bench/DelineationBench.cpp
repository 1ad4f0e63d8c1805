// The filter bank of the delineation: both transforms (4 and 6 scales) of the twelve standard
// leads' median beats, as one analysis runs them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Delineation.h"
#include "RestState.h"

using namespace ecginterp;

namespace {

void BM_WaveletTwelveLeads(benchmark::State& state)
{
    std::vector<int16_t> beat(kMedianSamples);
    for (int i = 0; i < kMedianSamples; ++i) {
        beat[i] = static_cast<int16_t>(1000 * std::exp(-0.5 * std::pow((i - 500) / 12.0, 2)) +
                                       250 * std::exp(-0.5 * std::pow((i - 800) / 50.0, 2)));
    }
    static int16_t rows[6][kMedianSamples];
    for (auto _ : state) {
        for (int lead = 0; lead < 12; ++lead) {
            WaveletRows(kMedianSamples, beat.data(), &rows[0][0], 4);
            WaveletRows(kMedianSamples, beat.data(), &rows[0][0], 6);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WaveletTwelveLeads)->Unit(benchmark::kMicrosecond);

}  // namespace
