// Speed and memory of the whole-recording beat detection over a 24-hour, 3-channel, 360 Hz
// recording made by repeating MIT-BIH records 100 and 208 (the third channel silent; about
// 187 MB). Runs detection plus classification with one and with two analysed leads. Counters:
// "beats", and "peakRssMB", the peak resident memory of a fresh process that runs the same
// analysis once (the recording itself is streamed from the file, never held).
#include <VelmoraZip/BeatDetect.h>

#include "Wfdb.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 360;
constexpr int64_t kFrames = 24LL * 3600 * kRate;

int Analyse(const fs::path& path, int leadCount)
{
    int32_t leads[2] = {0, 1};
    SBeatDetParam param;
    SBeatDetFileInfo info;
    info.sampleRate = kRate;
    info.channels = 3;
    info.adGain = 200;
    info.leadCount = leadCount;
    info.leads = leads;
    info.rangeEnd = kFrames;
    SBeatDetItem* items = nullptr;
    const int beats = BeatDetAnalyHolterDLL(&items, path.string().c_str(), &param, &info, nullptr, nullptr);
    benchmark::DoNotOptimize(items);
    FreeBeatMemoryHolter();
    return beats;
}

// Peak resident memory (MB) of a child process that runs one analysis.
double ChildPeakRssMb(const fs::path& path, int leadCount)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        Analyse(path, leadCount);
        ::_exit(0);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    rusage u{};
    if (::wait4(pid, &status, 0, &u) != pid)
        return -1;
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The recording file, written once per process in one-record pieces.
const fs::path& Day()
{
    static const fs::path path = [] {
        const fs::path p = fs::temp_directory_path() / ("holtercls-day-" + std::to_string(::getpid()) + ".dat");
        std::ofstream out(p, std::ios::binary);
        std::vector<std::vector<int32_t>> records[2];
        int32_t baselines[2][2] = {};
        const char* names[2] = {"100", "208"};
        for (int r = 0; r < 2; ++r) {
            wfdb::Header h;
            std::string error;
            const auto hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / (std::string(names[r]) + ".hea");
            if (!wfdb::ReadSignals(hea, &h, &records[r], &error) || records[r].size() < 2) {
                std::fprintf(stderr, "cannot read %s: %s\n", names[r], error.c_str());
                return p;
            }
            baselines[r][0] = h.signals[0].baseline;
            baselines[r][1] = h.signals[1].baseline;
        }
        int64_t written = 0;
        std::vector<int16_t> piece;
        for (int r = 0; written < kFrames; r ^= 1) {
            const auto& s = records[r];
            const int64_t n = std::min<int64_t>(static_cast<int64_t>(s[0].size()), kFrames - written);
            piece.assign(static_cast<size_t>(n * 3), 0);
            for (int64_t i = 0; i < n; ++i) {
                piece[static_cast<size_t>(i * 3)] = static_cast<int16_t>(s[0][i] - baselines[r][0]);
                piece[static_cast<size_t>(i * 3 + 1)] = static_cast<int16_t>(s[1][i] - baselines[r][1]);
            }
            out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size() * 2));
            written += n;
        }
        return p;
    }();
    return path;
}

void BM_BeatDetectDay(benchmark::State& state)
{
    const fs::path& path = Day();
    const int leadCount = static_cast<int>(state.range(0));
    int beats = 0;
    for (auto _ : state)
        beats = Analyse(path, leadCount);
    state.counters["beats"] = beats;
    state.counters["peakRssMB"] = ChildPeakRssMb(path, leadCount);
    state.counters["recordingMB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BeatDetectDay)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove(Day(), ec);
    return 0;
}
