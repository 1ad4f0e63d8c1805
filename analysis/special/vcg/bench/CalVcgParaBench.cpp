// CalVCGPara on a synthetic beat of 1000 samples per lead (three elliptic loops), and on a beat
// of 1500 samples whose QRS loop winds 25 times (the polygon keeps several hundred points and
// the crossing analysis sees every pair of segments).
#include <VcgCalc/CalVcgPara.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<int16_t> Beat(int count, double turns)
{
    std::vector<int16_t> s(static_cast<std::size_t>(3) * count, 0);
    const auto loop = [&](int start, int end, double amplitude, double windings) {
        for (int i = start; i < end; ++i) {
            const double u = static_cast<double>(i - start) / (end - start);
            const double r = amplitude * (windings > 1 ? 0.1 + u : 1.0);
            const double t = kTwoPi * windings * u;
            s[static_cast<std::size_t>(i)] = static_cast<int16_t>(std::lround(r * std::cos(t)));
            s[static_cast<std::size_t>(count + i)] = static_cast<int16_t>(std::lround(0.8 * r * std::sin(t)));
            s[static_cast<std::size_t>(2 * count + i)] = static_cast<int16_t>(std::lround(0.6 * r * std::sin(t + 2.1)));
        }
    };
    loop(100, 180, 150, 1);
    loop(250, count == 1000 ? 350 : 1250, 3000, turns);
    loop(count == 1000 ? 350 : 1250, count - 1, 900, 1);
    return s;
}

void Run(benchmark::State& state, int count, double turns)
{
    const std::vector<int16_t> samples = Beat(count, turns);
    const int qrsOffset = count == 1000 ? 350 : 1250;
    VCGPARA_IN in{samples.data(), static_cast<int16_t>(count), 100, 180, 250, qrsOffset, qrsOffset + 50, count - 1,
                  1000, 2000};
    VCGPARA_OUT out;
    for (auto _ : state) {
        CalVCGPara(&in, &out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_CalVCGParaAveragedBeat(benchmark::State& state) { Run(state, 1000, 1); }
void BM_CalVCGParaWindingLoop(benchmark::State& state) { Run(state, 1500, 25); }

BENCHMARK(BM_CalVCGParaAveragedBeat);
BENCHMARK(BM_CalVCGParaWindingLoop);

}  // namespace
