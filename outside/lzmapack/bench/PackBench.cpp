// Packing and unpacking a day-long case data file (MIT-BIH 100 and 208 in the stored form,
// 24 hours, 128 Hz, three channels: about 66 MB). Reports MB/s of the unpacked size.
#include <LzmaPack/LzmaPack.h>

#include <LongTermRecording.h>

#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Measures packing and unpacking of one large recording through the library's C entries. DayFile
// builds the recording once per process, in a folder named after the process id, and gives an
// empty path on failure, which makes the benchmarks skip. Both share that folder and the packed
// file in it; BM_UnpackDay deletes the folder when done, so it must stay the last to use it.
const fs::path& DayFile()
{
    static const fs::path path = [] {
        const fs::path folder = fs::temp_directory_path() / ("lzmapack-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const fs::path file = folder / "day1.DAT";
        holtertest::LongTermRecording recording;
        std::vector<holtertest::JoinedPiece> pieces;
        if (!holtertest::MakeStoredDay(file, &recording, &pieces))
            return fs::path();
        return file;
    }();
    return path;
}

void BM_PackDay(benchmark::State& state)
{
    const fs::path& source = DayFile();
    if (source.empty()) {
        state.SkipWithError("no day recording");
        return;
    }
    const fs::path packed = fs::path(source).replace_extension(".lzma");
    for (auto _ : state)
        benchmark::DoNotOptimize(Pravk_LzmaPackEncode(source.c_str(), packed.c_str(), static_cast<int>(state.range(0))));
    const auto bytes = static_cast<int64_t>(fs::file_size(source));
    state.SetBytesProcessed(state.iterations() * bytes);
    // Packed size over source size, so 0.25 would mean a quarter; smaller is better.
    state.counters["ratio"] = static_cast<double>(fs::file_size(packed)) / static_cast<double>(bytes);
}
BENCHMARK(BM_PackDay)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnpackDay(benchmark::State& state)
{
    const fs::path& source = DayFile();
    if (source.empty()) {
        state.SkipWithError("no day recording");
        return;
    }
    const fs::path packed = fs::path(source).replace_extension(".lzma");
    const fs::path back = fs::path(source).replace_extension(".back");
    // Packs again outside the timed loop, so the input exists and uses preset 6 whatever ran
    // before.
    Pravk_LzmaPackEncode(source.c_str(), packed.c_str(), 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(Pravk_LzmaPackDecode(packed.c_str(), back.c_str(), 0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(source)));
    // Must follow the size query above, which still needs the source file.
    fs::remove_all(source.parent_path());
}
BENCHMARK(BM_UnpackDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
