// The full analysis of a day-long three-channel recording (MIT-BIH 100 and 208 in turn, in
// the stored form at 128 Hz and at the records' own 360 Hz) with the real algorithm library.
// Each run analyses in a child process of its own, so that the CPU time and the peak resident
// memory reported are those of the analysis alone; the recording's size and the beat list's
// size are reported beside them.
#include "RealCaseSupport.h"

#include <HolterAnalysisManager/HolterAnalyseManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <ChildProcessRun.h>
#include <LongTermRecording.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// The folder of the recordings made for the runs, removed when the program ends.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("holter-analysis-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const holtertest::LongTermRecording& DayRecording(int rate)
{
    static BenchFolder folder;
    static std::map<int, holtertest::LongTermRecording> made;
    auto it = made.find(rate);
    if (it != made.end())
        return it->second;
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
    holtertest::JoinRecords("wfdb", {"100", "208"}, 24LL * 3600 * rate, true, holtertest::kStoredGain,
                            folder.path / ("day" + std::to_string(rate) + ".DAT"), &recording, &pieces, 0, rate);
    return made[rate] = recording;
}

// In the child: opens the recording as the case and runs the full analysis; the number of
// beats found.
int AnalyseInChild(const holtertest::LongTermRecording& recording)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    realcase::OpenAsCase(recording, recording.path.string());
    CHolterAnalyseManager::GetInstance()->AnalyseAll();
    return CHolterDataManager::GetInstance()->GetQrsRst()->GetSize();
}

void BM_AnalyseAllDay(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const holtertest::LongTermRecording& recording = DayRecording(rate);
    if (recording.frames == 0) {
        state.SkipWithError("the shared recordings are missing");
        return;
    }
    double peakKiB = 0;
    int beats = 0;
    for (auto _ : state) {
        const holtertest::ChildRun run = holtertest::RunInChildProcess([&] { return AnalyseInChild(recording); });
        if (!run.ok) {
            state.SkipWithError("the analysis failed");
            return;
        }
        beats = run.result;
        state.SetIterationTime(run.cpuSeconds);
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    const double mib = 1024.0 * 1024.0;
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    state.counters["recording_MiB"] = static_cast<double>(fs::file_size(recording.path)) / mib;
    state.counters["beat_list_MiB"] = static_cast<double>(beats) * sizeof(tagDecResult) / mib;
    state.counters["beats"] = beats;
}

}  // namespace

BENCHMARK(BM_AnalyseAllDay)->Arg(128)->Arg(360)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
