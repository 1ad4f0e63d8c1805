// Export speed: DICOM file image and annotated-ECG document of a 12-lead recording.
#include "DicomWriter.h"

#include <EcgExportRecord.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

// Declared by hand here, so the signature has to stay in step with the definition; C linkage means
// the linker does not compare parameter types.
extern "C" int32_t AecgWriter(const SEcgExportRecord* record, int32_t encoding, const char* path, const char* diagnosis);

namespace {

std::unique_ptr<SEcgExportRecord> Record(uint32_t samplesPerLead)
{
    auto r = std::make_unique<SEcgExportRecord>();
    // Packed as year, month and day from the high bits down: 1 March 2024.
    r->CheckDate = 2024u << 16 | 3 << 8 | 1;
    r->AdcPerMv = 400;
    r->SampleRate = 500;
    r->RhythmSamples = samplesPerLead;
    r->BeatSamples = 600;
    r->HeartRate = 72;
    // A fixed pattern within -1000..1000 gives each run the same input; i = 55 yields 2035 % 2001
    // - 1000 = -966.
    for (std::size_t i = 0; i < 12 * std::size_t(samplesPerLead); ++i)
        r->RhythmWave[i] = int16_t(i * 37 % 2001 - 1000);
    return r;
}

void BuildDicom(benchmark::State& state)
{
    auto r = Record(uint32_t(state.range(0)));
    const auto uids = ecgrecord::MakeDicomUids("", *r);
    std::vector<uint8_t> image;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later rounds can reuse the memory.
        image.clear();
        benchmark::DoNotOptimize(ecgrecord::BuildDicomFile(r.get(), image, "Sinus rhythm", uids));
    }
    // 24 is 12 leads of two-byte samples: 5000 samples per lead count as 120000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * 24 * state.range(0));
}
BENCHMARK(BuildDicom)->Arg(5000)->Arg(36000);

void WriteAecg(benchmark::State& state)
{
    auto r = Record(uint32_t(state.range(0)));
    // The process id keeps simultaneous runs from writing the same file.
    const auto path = std::filesystem::temp_directory_path() / ("aecg-bench-" + std::to_string(getpid()) + ".xml");
    for (auto _ : state)
        benchmark::DoNotOptimize(AecgWriter(r.get(), 1, path.c_str(), "Sinus rhythm\r\nNormal ECG"));
    std::filesystem::remove(path);
}
BENCHMARK(WriteAecg)->Arg(5000)->Arg(36000)->Unit(benchmark::kMillisecond);

}  // namespace
