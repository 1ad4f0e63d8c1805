// Per-beat time conversions of the long-term pages and reports.
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>

#include <benchmark/benchmark.h>

static void BM_Point2TimeAndBack(benchmark::State& state) {
    const CVelmoraDateTime begin(CVelmoraDateTime::StringToTime("2020-07-04 10:00:00"), 0);
    int index = 0;
    for (auto _ : state) {
        int64_t value;
        CGlobe::Point2Time(value, begin, index, 256);
        int back;
        CGlobe::Time2Point(back, value, begin, 256);
        benchmark::DoNotOptimize(back);
        index = (index + 97) % (256 * 86400);
    }
}
BENCHMARK(BM_Point2TimeAndBack);

static void BM_AddMilliSecond(benchmark::State& state) {
    int64_t t = CVelmoraDateTime::StringToTime("2020-07-04 10:00:00");
    for (auto _ : state) {
        t = CVelmoraDateTime::AddMilliSecond(t, 3906);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_AddMilliSecond);

// --- settings store ---
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

// A private data home for the settings benchmarks.
struct BenchHome {
    std::filesystem::path root;
    BenchHome() {
        root = std::filesystem::temp_directory_path() / ("holterbase-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "TavrinNET");
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    }
    ~BenchHome() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void ClearIni() const {
        for (const char* name : {"VelmoraEcgLab.ini", "VelmoraReport.ini", "SystemSet.ini"})
            std::filesystem::remove(root / "TavrinNET" / name);
    }
};

}  // namespace

// A start-up load of every group from filled ini files (every key present).
static void BM_InitParamFilled(benchmark::State& state) {
    BenchHome home;
    CEnvSingleton::Instance()->InitParam();
    for (auto _ : state) CEnvSingleton::Instance()->InitParam();
}
BENCHMARK(BM_InitParamFilled)->Unit(benchmark::kMillisecond);

// The first start: empty ini files, every default written back.
static void BM_InitParamFresh(benchmark::State& state) {
    BenchHome home;
    for (auto _ : state) {
        state.PauseTiming();
        home.ClearIni();
        state.ResumeTiming();
        CEnvSingleton::Instance()->InitParam();
    }
}
BENCHMARK(BM_InitParamFresh)->Unit(benchmark::kMillisecond);

// Saving the 46 auto-save keys (one ini edit).
static void BM_SaveAutoSaveCfg(benchmark::State& state) {
    BenchHome home;
    CEnvSingleton* env = CEnvSingleton::Instance();
    env->InitParam();
    SAutoSaveSegmentCnt cfg;
    env->GetAutoSaveCfg(cfg);
    for (auto _ : state) {
        ++cfg.nPvc;  // a change, so that the file is written
        env->SaveAutoSaveCfg(cfg);
    }
}
BENCHMARK(BM_SaveAutoSaveCfg)->Unit(benchmark::kMillisecond);

// For comparison: the same 46 keys written one call (and one disk flush) each.
static void BM_SaveAutoSaveKeysOneByOne(benchmark::State& state) {
    BenchHome home;
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int key = 0; key < 46; ++key)
            CIniReadWrite::SaveInt("AutoSaveConfig", "k" + std::to_string(key), value, INI_LAB);
    }
}
BENCHMARK(BM_SaveAutoSaveKeysOneByOne)->Unit(benchmark::kMillisecond);
