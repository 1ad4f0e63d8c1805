// The whole resting analysis on each of the ten labelled twelve-lead recordings (10 s at 500 Hz,
// resampled to 1000 Hz, 1000 counts per millivolt): the time per record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "Wfdb.h"

namespace {

constexpr int kRate = 1000;
constexpr int kWindow = 10 * kRate;

std::string RecordName(int k) { return "JS2000" + std::to_string(k); }

// The analysis record of one recording; empty when the recording cannot be read.
std::vector<uint8_t> LoadRecord(int k)
{
    const std::filesystem::path hea = std::filesystem::path(QUENTA_SHARED_DATA) / "cinc2021" / (RecordName(k) + ".hea");
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    // The lead loop below indexes samples[0] to samples[11], so a recording with another number of
    // leads is refused like an unreadable one.
    if (!wfdb::ReadSignals(hea, &header, &samples, &error) || samples.size() != 12) return {};
    // The vector owns the storage and `record` is only a view of it, valid while the vector is not
    // resized. Zero filling gives every field not set below a defined value.
    std::vector<uint8_t> bytes(kRestEcgRecordSizeSmall, 0);
    auto* record = reinterpret_cast<RESTECG_RECORD*>(bytes.data());
    record->SampleRate = kRate;
    record->SampleCount = kWindow;
    record->Resolution = 1000;
    record->PaceMode = 0;
    record->AgeDays = 60 * 365;
    record->Sex = 1;
    for (int lead = 0; lead < 12; ++lead) {
        const std::vector<int32_t> up = wfdb::Resample(samples[lead], header.frequency, kRate);
        int16_t* x = RestEcgLeadSamples(record, lead, kWindow);
        for (int i = 0; i < kWindow; ++i) {
            // The window always gets 10000 samples: a longer recording is cut and a shorter one
            // padded with zeros. Clamping comes before the narrowing, which would otherwise wrap a
            // value such as 40000 to a negative one.
            x[i] = static_cast<int16_t>(i < static_cast<int>(up.size()) ? std::clamp<int32_t>(up[i], -32768, 32767) : 0);
        }
    }
    return bytes;
}

void BM_RestEcgAnalysisCinc2021(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    // Reading and resampling happen before the timed loop, so file access does not enter the
    // measured time.
    const std::vector<uint8_t> original = LoadRecord(k);
    if (original.empty()) {
        state.SkipWithError("recording not found");
        return;
    }
    std::vector<uint8_t> bytes = original;
    auto* record = reinterpret_cast<RESTECG_RECORD*>(bytes.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(RestEcgAnalysis(record, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetLabel(RecordName(k));
}
// The arguments 0 to 9 complete the names JS20000 to JS20009, one benchmark per recording.
BENCHMARK(BM_RestEcgAnalysisCinc2021)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
