// Reading a long-term recording piece by piece: one hour of 12 channels at 256 Hz in blocks of
// 30 seconds, each continuing where the last ended (offset -1).
#include <HolterRecording/HolterRecordingBase.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kChannels = 12;
constexpr int kRate = 256;
// 921,600 frames of 24 bytes, 22,118,400 bytes in all.
constexpr int64_t kFrames = 3600LL * kRate;

// Writes the file on the first call and returns the same path afterwards. The benchmark calls it
// before its timed loop, so the writing is not measured.
const std::filesystem::path& HourFile()
{
    static const std::filesystem::path path = [] {
        const auto p = std::filesystem::temp_directory_path() / ("holterrecbench-" + std::to_string(::getpid()) + ".dat");
        CHolterRecordingBase file(p.string(), false);
        std::vector<int16_t> second(static_cast<size_t>(kRate * kChannels));
        // The product passes 32767 from i = 886 on and wraps in the cast, so the samples cover
        // both signs.
        for (size_t i = 0; i < second.size(); ++i)
            second[i] = static_cast<int16_t>(i * 37);
        const uint32_t bytes = static_cast<uint32_t>(second.size() * 2);
        for (int64_t s = 0; s < kFrames / kRate; ++s)
            if (file.Write(second.data(), bytes, s == 0 ? 0 : -1) != bytes)
                throw std::runtime_error("the benchmark's hour file cannot be written: " + p.string());
        return p;
    }();
    return path;
}

void BM_ReadHourIn30sBlocks(benchmark::State& state)
{
    const auto& path = HourFile();
    // 92,160 samples or 184,320 bytes: 120 full blocks make the hour, and one more read returning
    // 0 ends the inner loop.
    std::vector<int16_t> block(static_cast<size_t>(30 * kRate * kChannels));
    int64_t bytes = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, so the time includes opening and closing.
        CHolterRecordingBase file(path.string(), true);
        uint32_t n = file.Read(block.data(), static_cast<uint32_t>(block.size() * 2), 0);
        bytes += n;
        while (n > 0) {
            n = file.Read(block.data(), static_cast<uint32_t>(block.size() * 2), -1);
            bytes += n;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadHourIn30sBlocks)->Unit(benchmark::kMillisecond);

struct Cleanup {
    ~Cleanup()
    {
        // The path is put together again because calling HourFile here could create the file just
        // to delete it. The error code keeps a file that was never made from throwing.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::temp_directory_path() /
                                    ("holterrecbench-" + std::to_string(::getpid()) + ".dat"),
                                ec);
    }
} g_cleanup;

}  // namespace
