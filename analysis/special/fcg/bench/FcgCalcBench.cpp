// The frequency-domain cardiogram of the plug-in's input: 60000 samples of two leads at 500 Hz.
#include <FcgCalc/FcgCalc.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Lead y is x delayed by 25 samples, 50 ms at 500 Hz. After decimation by 5 that is 5 samples, so
// the correlation and the impulse response have their peak at lag -5. The fixed seed gives each
// run the same input.
struct Input {
    std::unique_ptr<ECGRECORD> rec = std::make_unique<ECGRECORD>();
    std::vector<short> x, y;
    Input() : x(60000), y(60000)
    {
        std::memset(rec.get(), 0, sizeof(ECGRECORD));
        // PowerSpectrum and RF read this field alone from the record, so the rest can stay zero.
        rec->countsPerMillivolt = 1000;
        std::mt19937 gen(1);
        std::uniform_int_distribution<int> d(-2000, 2000);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = static_cast<short>(d(gen));
            y[i] = static_cast<short>(i >= 25 ? x[i - 25] : 0);
        }
    }
};

}  // namespace

static void BM_FcgAllOperations(benchmark::State& state)
{
    Input in;
    CFcgCalc calc;
    // 400 entries hold the longest result, the 361 lag values; the spectra write 104 at most.
    std::vector<float> a(400), b(400);
    std::vector<int> corr(400);
    int count = 0, flag = 0;
    POWERSPECTRUM ps{};
    IMPULSERESPONSE ir{};
    for (auto _ : state) {
        calc.PIH(in.x.data(), in.y.data(), 60000, 500, a.data(), b.data(), &count, &ir);
        calc.PhaseFrequency(in.x.data(), in.y.data(), 60000, 500, a.data(), b.data(), &count, &flag);
        calc.PowerSpectrum(in.rec.get(), 10, in.y.data(), 60000, 500, 2, a.data(), b.data(), &count, &ps);
        calc.PowerSpectrum(in.rec.get(), 10, in.x.data(), 60000, 500, 1, a.data(), b.data(), &count, &ps);
        calc.RF(in.rec.get(), 10, in.x.data(), in.y.data(), 60000, 500, a.data(), b.data(), &count, &flag);
        calc.Xcorr(in.x.data(), in.y.data(), 60000, 500, corr.data(), b.data(), &count);
        // Makes the results count as used, so that the compiler cannot drop the work.
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_FcgAllOperations)->Unit(benchmark::kMillisecond);
