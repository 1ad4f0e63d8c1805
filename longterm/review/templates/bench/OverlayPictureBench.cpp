// The superposition picture's arithmetic over a large template: the density colouring and a
// rubber-band hit test across 20000 beats of 164 samples.
#include <HolterTemplates/OverlayPointColours.h>

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

// Times two pure calculations on the same synthetic beats, built before the timed loops so that
// only the calculation counts. The colouring takes vectors, while the band selection takes maps
// keyed by position.
constexpr int kBeats = 20000;
constexpr int kSamples = 164;

std::vector<std::vector<short>> MakeBeats()
{
    std::vector<std::vector<short>> beats(kBeats, std::vector<short>(kSamples));
    // The pattern is repeatable, with values from -48 to 48 and a peak of 600 more at sample 49:
    // beat 0 has 52 - 48 + 600 = 604 there.
    for (int b = 0; b < kBeats; ++b)
        for (int s = 0; s < kSamples; ++s)
            beats[b][s] = static_cast<short>((s * 7 + b * 13) % 97 - 48 + (s == 49 ? 600 : 0));
    return beats;
}

void BM_PointColours(benchmark::State& state)
{
    const auto beats = MakeBeats();
    const std::vector<short> baselines(kBeats, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcPointColours(beats, baselines));
}
BENCHMARK(BM_PointColours)->Unit(benchmark::kMillisecond);

void BM_BandSelection(benchmark::State& state)
{
    const auto list = MakeBeats();
    std::map<int, std::vector<short>> beats;
    std::map<int, short> baselines;
    // Beats get distinct ascending keys 200 apart.
    for (int b = 0; b < kBeats; ++b) {
        beats[b * 200] = list[b];
        baselines[b * 200] = 0;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SelectBeatsInRect(beats, baselines, 0, 300, 40, 0, 60, 10));
}
BENCHMARK(BM_BandSelection)->Unit(benchmark::kMillisecond);

}  // namespace
