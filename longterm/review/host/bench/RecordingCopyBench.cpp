// The copy of a 24-hour 3-channel card at 256 Hz (132 MB) into a case, with the mains notch and
// the high-pass filter on.
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterHost/RecordingCopy.h>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A card folder holding a day of a synthetic ECG-like signal: a 1.2 Hz beat train over a slow
// drift, at 328 units per mV.
fs::path MakeDayCard()
{
    // mkdtemp replaces the six X in place, so the path is read back from the same string. On
    // failure the caller gets an empty path.
    std::string pattern = (fs::temp_directory_path() / "holter-copy-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    const fs::path root = pattern;
    fs::create_directories(root / "card");
    fs::create_directories(root / "case");
    std::ofstream out(root / "card" / "VELMORAECG.DAT", std::ios::binary);
    constexpr int kRate = 256;
    // One minute of interleaved frames, 256 * 60 * 3 = 46080 values or 92160 bytes, is reused for
    // all 1440 minutes, so the whole day is never held in memory.
    std::vector<int16_t> minute(static_cast<size_t>(kRate) * 60 * 3);
    for (int64_t m = 0; m < 24 * 60; ++m) {
        for (int64_t i = 0; i < kRate * 60; ++i) {
            // Time counts from the start of the day, not of the minute; otherwise the 7-second
            // drift would jump at each minute boundary.
            const double t = static_cast<double>(m * kRate * 60 + i) / kRate;
            const double phase = std::fmod(t * 1.2, 1.0);
            // A narrow bell at 0.3 of each beat, 1.4 mV high. With the drift the peak is at most
            // 1.7 * 328 = 557.6, well inside int16.
            const double qrs = std::exp(-std::pow((phase - 0.3) / 0.015, 2)) * 1.4;
            const double drift = 0.3 * std::sin(2 * M_PI * t / 7.0);
            const double v = (qrs + drift) * 328;
            minute[static_cast<size_t>(i * 3)] = static_cast<int16_t>(v);
            minute[static_cast<size_t>(i * 3 + 1)] = static_cast<int16_t>(0.7 * v);
            minute[static_cast<size_t>(i * 3 + 2)] = static_cast<int16_t>(-0.3 * v);
        }
        out.write(reinterpret_cast<const char*>(minute.data()), static_cast<std::streamsize>(minute.size() * 2));
    }
    return root;
}

void BM_CopyDayCard256HzFiltersOn(benchmark::State& state)
{
    // The card is made before the timing loop, so generating it does not count towards the result.
    const fs::path root = MakeDayCard();
    if (root.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    holter_base::SetAlgorithmLibraryFolder(ALGORITHM_LIBRARY_DIR);
    CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{2, 0, 1});
    SDiagnosisInfo info;
    // These values must match what MakeDayCard writes: three channels at 256 Hz.
    info.Record.DeviceType = 0;
    info.Record.LeadType = 3;
    info.Record.SampleRate = 256;
    // Each pass builds a new copier and writes to the same target path.
    for (auto _ : state) {
        CRecordingCopy copy;
        copy.SetFilePath(root / "card" / "VELMORAECG.DAT", root / "case" / "P.DAT");
        copy.SetDiagnosisInfo(info);
        if (copy.Run() != kCardCopyDone)
            state.SkipWithError("the copy failed");
    }
    std::error_code ec;
    // The error_code form keeps a failed clean-up from throwing.
    fs::remove_all(root, ec);
}

}  // namespace

// The count is fixed at three passes instead of being chosen by the library.
BENCHMARK(BM_CopyDayCard256HzFiltersOn)->Unit(benchmark::kSecond)->Iterations(3);
