// Fun_HRV at the capacity of its storage: 1800 intervals near 240 ms (a span of about 432 s),
// every measure computed (keep flag 0), for each detrending kind.
#include <HrvCalc/Hrvana.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

static void BM_FunHrvAtCapacity(benchmark::State& state)
{
    // The fixed seed gives every detrending kind the same series.
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> jitter(-12, 12);
    std::vector<short> rr(1800);
    // A mean near 240 ms keeps the span below the 450 s limit; beyond it Fun_HRV would refuse the
    // series and the loop would time only the refusal.
    for (auto& v : rr) v = static_cast<short>(240 + jitter(rng));
    std::vector<int> trend(1800);
    int trendCount = 0;
    std::vector<float> welch(257), ar(257);
    DFA_para dfa{};
    CHrvana hrv;
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // With a non-zero keep flag, iterations after the first would reuse the nonlinear measures
        // of this same series instead of computing them.
        HRV_parameter p = hrv.Fun_HRV(rr.data(), 1800, kind, 0, trend.data(), &trendCount, welch.data(), ar.data(), &dfa);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_FunHrvAtCapacity)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

static void BM_CalcTDHist(benchmark::State& state)
{
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> jitter(-12, 12);
    std::vector<short> rr(1800);
    for (auto& v : rr) v = static_cast<short>(240 + jitter(rng));
    HIST_para hist{};
    CHrvana hrv;
    for (auto _ : state) {
        // CalcTDHist leaves the series unchanged, so no fresh copy is needed per iteration.
        hrv.CalcTDHist(rr.data(), 1800, &hist);
        benchmark::DoNotOptimize(hist);
    }
}
BENCHMARK(BM_CalcTDHist);
