// Writing and reading the result file of a 24-hour day: 100000 beats, 2000 events, 1440
// minutes, 24 hours.
#include <HolterServices/HolterRstFileReadAndWrite.h>

#include <CaseRecords.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Times the result-file service writing and reading a synthetic full day. Each benchmark first
// builds a Day, which fills the engine's store and opens a case whose record points into a
// per-process temporary folder, so the files land there; its destructor removes the folder. The
// store is shared by the whole process, so filling starts by clearing the lists it adds to,
// otherwise the second benchmark would add to the first one's day.
void FillDay()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->ClearQrsRst();
    store->ClearEventRst();
    store->ClearMinHRInfo();
    store->ClearHRHourInfo();
    for (int i = 0; i < 100000; ++i) {
        tagDecResult beat;
        beat.R = 100 + i * 110;
        beat.RR = 110;
        store->GetQrsRst()->AddKey(beat.R, beat);
    }
    CHolterVectorData<SPVCEvent> events;
    for (int i = 0; i < 2000; ++i) {
        // 5500 is 50 beat distances of 110, so event i lies exactly on beat 50 * i; the last one,
        // at 10994600, still comes before the last beat at 10999990.
        SPVCEvent e;
        e.Type = 10;
        e.Begin = e.End = 100 + i * 5500;
        events.Add(e);
    }
    store->GetEventRst()->AddKey(10, events);
    for (int m = 0; m < 1440; ++m)
        store->GetMinHRInfo()->Add(SHRInfo{});
    for (int h = 0; h < 24; ++h)
        store->GetHRHourInfo()->Add(SHourHRInfo{});
}

struct Day {
    Day()
    {
        folder = std::filesystem::temp_directory_path() / ("rst-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        SRecordInfo record;
        record.DataFilePath = (folder / "b.DAT").string();
        record.RstFilePath = record.DataFilePath + "Rst";
        FillDay();
        SDiagnosisInfo info;
        info.Record = record;
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
    }
    ~Day() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

void BM_WriteDay(benchmark::State& state)
{
    Day day;
    for (auto _ : state)
        benchmark::DoNotOptimize(CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(true));
}
BENCHMARK(BM_WriteDay)->Unit(benchmark::kMillisecond);

void BM_ReadDay(benchmark::State& state)
{
    Day day;
    // The file has to exist before the timed loop, which measures reading alone; false leaves out
    // the "RstOrg" copy.
    CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(CHolterRstFileReadAndWrite::GetInstance()->ReadRstFromFile());
}
BENCHMARK(BM_ReadDay)->Unit(benchmark::kMillisecond);

}  // namespace
