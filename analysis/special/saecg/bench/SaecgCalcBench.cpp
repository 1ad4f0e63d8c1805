// SaecgCalc throughput: beat acceptance and averaging of a five-minute synthetic recording
// (375 beats at 1000 Hz), and the 200 segment spectra of one spectro-temporal map.
#include <SaecgCalc/DetectSAECG.h>

#include <SyntheticXyz.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace saecgcalc;

// Each iteration times the construction of a detector, beat acceptance and averaging together. The
// flags are cleared every time because acceptance only sets them; leftovers would carry over from
// the previous iteration.
static void BM_AcceptAndAverage(benchmark::State& state)
{
    auto x = saecgtest::MakeXyz(1000, 1000, static_cast<int>(state.range(0)), saecgtest::QrsEnd::LateTail);
    auto out = std::make_unique<SAECG_OUT>();
    for (auto _ : state) {
        std::fill(x.flags.begin(), x.flags.end(), 0);
        SAECG_IN in = saecgtest::InputOf(x);
        CDetectSAECG detector;
        benchmark::DoNotOptimize(detector.GetBeatAccFlag(&in));
        benchmark::DoNotOptimize(detector.SAECG_Detect(out.get(), &in));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AcceptAndAverage)->Arg(40)->Arg(375)->Unit(benchmark::kMillisecond);

static void BM_SpectroTemporalMap(benchmark::State& state)
{
    std::vector<double> curve(1024);
    // Gives a repeatable curve between -50 and 50: i = 1 yields 7919 % 101 - 50 = -9.
    for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<double>((i * 7919) % 101) - 50.0;
    auto out = std::make_unique<double[][kSaecgCapacity]>(200);
    // Segments start one value apart and are 80 long, so the last covers 199 to 278, inside the
    // 1024 values.
    SAECG_SPECTRUM_IN in{curve.data(), 200, 1, 200, 80};
    CDetectSAECG detector;
    for (auto _ : state) benchmark::DoNotOptimize(detector.PowerSpectrum(&in, out.get()));
    // An item here is one segment spectrum, whereas the other benchmark counts beats.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SpectroTemporalMap)->Unit(benchmark::kMillisecond);
