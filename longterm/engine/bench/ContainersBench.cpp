// The beat map of a 24-hour recording (about 120 000 beats): a positional walk with the cursor,
// a walk that removes every tenth beat as it goes, key look-ups, and reading a day's pace file.
#include <HolterContainers.h>
#include <HolterResults.h>

#include <HolterEngine/PaceFile.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Times positional access, removal and key look-up on a beat map, and the reading of a pace file
// with one entry per beat. The map benchmarks share one filler, whose evenly spaced keys let the
// look-up compute an existing key from a beat index. Filling the map and writing the file stay
// outside the measured time.
constexpr int kContainersDayBeats = 120000;
constexpr int kContainersRR = 180;  // samples at 256 Hz (about 85 beats per minute)

// Expects an empty map, since nothing is cleared here; keys run from 180 to 21 600 000 in steps of
// 180.
void ContainersFillDay(CHolterMapData<tagDecResult>& beats)
{
    for (int i = 0; i < kContainersDayBeats; ++i) {
        tagDecResult beat;
        beat.R = (i + 1) * kContainersRR;
        beat.RR = kContainersRR;
        beats.AddKey(beat.R, beat);
    }
}

void BM_BeatMapWalk(benchmark::State& state)
{
    CHolterMapData<tagDecResult> beats;
    ContainersFillDay(beats);
    for (auto _ : state) {
        int64_t sum = 0;
        tagDecResult* beat = nullptr;
        for (int i = 0; beats.GetAt(i, nullptr, &beat); ++i)
            sum += beat->RR;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kContainersDayBeats);
}
BENCHMARK(BM_BeatMapWalk)->Unit(benchmark::kMillisecond);

void BM_BeatMapWalkRemovingEveryTenth(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The walk shrinks the map, so each iteration needs a full one, filled while the timer is
        // paused. Its destruction at the end of the iteration is timed.
        CHolterMapData<tagDecResult> beats;
        ContainersFillDay(beats);
        state.ResumeTiming();
        int key = 0;
        for (int i = 1; beats.GetAt(i, &key, nullptr) || i < beats.GetSize(); ++i)
            if (i % 10 == 0)
                beats.RemoveKey(key);
        benchmark::DoNotOptimize(beats.GetSize());
    }
}
BENCHMARK(BM_BeatMapWalkRemovingEveryTenth)->Unit(benchmark::kMillisecond);

void BM_BeatMapFindKey(benchmark::State& state)
{
    CHolterMapData<tagDecResult> beats;
    ContainersFillDay(beats);
    int i = 0;
    for (auto _ : state) {
        tagDecResult* beat = nullptr;
        // The remainder wraps the index so that the key asked for is one the filler added: i = 119
        // 999 gives 21 600 000, and i = 120 000 gives 180 again.
        benchmark::DoNotOptimize(beats.FindKey(((i++ % kContainersDayBeats) + 1) * kContainersRR, &beat));
    }
}
BENCHMARK(BM_BeatMapFindKey);

void BM_ReadPaceFileOneDay(benchmark::State& state)
{
    // One spike per beat of a paced day.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "HolterEngineBench.Pac";
    {
        std::vector<int32_t> entries(kContainersDayBeats);
        for (int i = 0; i < kContainersDayBeats; ++i)
            entries[static_cast<size_t>(i)] = (i + 1) * kContainersRR - 10;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the timed reads open it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(entries.size() * 4));
    }
    for (auto _ : state) {
        CHolterVectorData<int> positions;
        benchmark::DoNotOptimize(holter_engine::ReadPaceFile(file, 1, 1, 256, positions));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadPaceFileOneDay)->Unit(benchmark::kMillisecond);

}  // namespace
