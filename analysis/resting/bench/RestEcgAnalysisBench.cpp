// The whole resting-analysis entry on a 12-lead, 10-second record at 1000 and 1200 Hz.
// The stages are measured as they land; until then this covers the checks, the working copy and
// the reset of the process-wide state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "EcgInterp/EcgInterp.h"

namespace {

std::vector<uint8_t> MakeRecord(int rate)
{
    std::vector<uint8_t> bytes(kRestEcgRecordSizeSmall, 0);
    auto* record = reinterpret_cast<RESTECG_RECORD*>(bytes.data());
    const int n = 10 * rate;
    record->SampleRate = static_cast<uint16_t>(rate);
    record->SampleCount = n;
    record->Resolution = 1000;
    record->PaceMode = 3;
    record->AgeDays = 40 * 365;
    const int rr = rate * 60 / 72;
    for (int k = 0; k < 12; ++k) {
        int16_t* x = RestEcgLeadSamples(record, k, n);
        for (int i = 0; i < n; ++i) {
            const int phase = i % rr;
            const double qrs = std::exp(-0.5 * std::pow((phase - rr / 2) / (0.012 * rate), 2));
            const double t = 0.25 * std::exp(-0.5 * std::pow((phase - rr / 2 - 0.3 * rate) / (0.05 * rate), 2));
            x[i] = static_cast<int16_t>(1000 * (qrs + t) * (k % 3 == 2 ? -0.5 : 1.0));
        }
    }
    return bytes;
}

void BM_RestEcgAnalysis(benchmark::State& state)
{
    std::vector<uint8_t> bytes = MakeRecord(static_cast<int>(state.range(0)));
    auto* record = reinterpret_cast<RESTECG_RECORD*>(bytes.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(RestEcgAnalysis(record, nullptr));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestEcgAnalysis)->Arg(1000)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
