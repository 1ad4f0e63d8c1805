// The older controller's full analysis job (AnalysisAll, then the result files it writes) of the 24-hour three-channel recording of
// the test tree (MIT-BIH 100 and 208 in turn, stored form, 128 Hz) with the real algorithm
// library. Each run analyses in a child process of its own, so that the CPU time and the peak
// resident memory reported are those of the analysis alone.
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <ChildProcessRun.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ClassicBenchFolder {
    fs::path path = fs::temp_directory_path() / ("classic-analysis-bench-" + std::to_string(::getpid()));
    ClassicBenchFolder() { fs::create_directories(path); }
    ~ClassicBenchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const holtertest::LongTermRecording& ClassicBenchDay()
{
    static ClassicBenchFolder folder;
    static holtertest::LongTermRecording recording;
    static std::vector<holtertest::JoinedPiece> pieces;
    static const bool made = holtertest::MakeStoredDay(folder.path / "day.DAT", &recording, &pieces);
    (void)made;
    return recording;
}

// In the child: the recording as the open case and the controller's recording, then the run;
// the number of beats found, kRunFailed when the run failed.
constexpr int kRunFailed = -1;
[[nodiscard]] int ClassicAnalyseInChild(const holtertest::LongTermRecording& recording)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home != nullptr)
        fs::create_directories(fs::path(home) / "TavrinNET");
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    SDiagnosisInfo info;
    info.Record.SampleRate = recording.rate;
    info.Record.LeadType = recording.channels;
    info.Record.ADGain = recording.adGain;
    info.Record.DataFilePath = recording.path.string();
    info.Record.TimeLenth = static_cast<int>(recording.frames / recording.rate);
    info.Record.BeginRecordTime = (int64_t{45000} << 32) + 20 * 3600000LL;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(recording.path.string());
    controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
    if (controller->AnalysisAll() != CFileCtrlEx::kAnalysisDone)
        return kRunFailed;
    controller->SaveResultToFile();  // as the job does after the run
    if (!fs::exists(recording.path.string() + "Rst"))
        return kRunFailed;
    CAutoLock lock(controller->GetDecResultLock());
    return static_cast<int>(controller->GetMapDecResult().size());
}

void BM_ClassicAnalysisAllDay(benchmark::State& state)
{
    const holtertest::LongTermRecording& recording = ClassicBenchDay();
    if (recording.frames == 0) {
        state.SkipWithError("the shared recordings are missing");
        return;
    }
    double peakKiB = 0;
    int beats = 0;
    for (auto _ : state) {
        const holtertest::ChildRun run =
            holtertest::RunInChildProcess([&] { return ClassicAnalyseInChild(recording); });
        if (!run.ok || run.result <= 0) {
            state.SkipWithError("the analysis failed");
            return;
        }
        beats = run.result;
        state.SetIterationTime(run.cpuSeconds);
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    state.counters["recording_MiB"] = static_cast<double>(fs::file_size(recording.path)) / (1024.0 * 1024.0);
    state.counters["beats"] = beats;
}

// ---- the sleep-risk table of the older HRV data manager ----

// The sleep-risk texts of the analysed day (the report's sleep-risk page asks for them): every
// beat's QTc looked up in the QT map by R, split by the day rule. The day is analysed once, in
// this process.
void BM_ClassicSleepRiskTableOfTheDay(benchmark::State& state)
{
    const holtertest::LongTermRecording& recording = ClassicBenchDay();
    if (recording.frames == 0) {
        state.SkipWithError("the shared recordings are missing");
        return;
    }
    static const int beats = ClassicAnalyseInChild(recording);  // here, not in a child
    if (beats <= 0) {
        state.SkipWithError("the analysis failed");
        return;
    }
    CHRVDataManager* manager = CHRVDataManager::GetInstance();
    std::vector<std::string> texts;
    for (auto _ : state) {
        texts.clear();
        manager->GetSleepParam(texts);
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["beats"] = beats;
    state.counters["qt_records"] = static_cast<double>(CFileCtrlEx::GetInstance()->GetQTResult().size());
}

}  // namespace

BENCHMARK(BM_ClassicAnalysisAllDay)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ClassicSleepRiskTableOfTheDay)->Unit(benchmark::kMillisecond);
