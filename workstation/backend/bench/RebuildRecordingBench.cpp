// Rebuilding a long-term recording from a card image: a 24-hour 12-lead card image at 128
// samples a second, and an hour at 1024 (where one output block alone would be 470 MB). The
// counter peak_MiB is the process's peak resident memory after the run.
#include <WorkstationBackend/ItHolter.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The card image holds 64 frames a second whatever the recording's rate.
fs::path MakeCard(int seconds)
{
    std::string pattern = (fs::temp_directory_path() / "rebuild-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const fs::path card = fs::path(pattern) / "card.SD";
    std::ofstream out(card, std::ios::binary);
    const long frames = static_cast<long>(seconds) * 64;
    std::vector<int16_t> frame(8);
    for (long k = 0; k < frames; ++k) {
        for (int c = 0; c < 8; ++c)
            frame[static_cast<std::size_t>(c)] = static_cast<int16_t>((k * (c + 3)) % 2000 - 1000);
        out.write(reinterpret_cast<const char*>(frame.data()), 16);
    }
    return card;
}

void Rebuild(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const int seconds = static_cast<int>(state.range(1));
    const fs::path card = MakeCard(seconds);
    const fs::path recording = card.parent_path() / "card.DAT";
    for (auto _ : state)
        benchmark::DoNotOptimize(workstation::RebuildRecordingFile(card, recording, 12, rate));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["output_MiB"] = static_cast<double>(fs::file_size(recording)) / (1024.0 * 1024.0);
    std::error_code error;
    fs::remove_all(card.parent_path(), error);
}

}  // namespace

BENCHMARK(Rebuild)->Args({128, 24 * 3600})->Args({1024, 3600})->Unit(benchmark::kMillisecond)->Iterations(1);
