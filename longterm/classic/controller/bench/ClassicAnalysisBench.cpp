// The older controller's full analysis run (AnalysisAll) of the 24-hour three-channel recording of
// the test tree (MIT-BIH 100 and 208 in turn, stored form, 128 Hz) with the real algorithm
// library. Each run analyses in a child process of its own, so that the CPU time and the peak
// resident memory reported are those of the analysis alone.
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

// In the child: the recording as the open case and the controller's recording, then the run.
// Writes the number of beats found to `pipe` (-1 when the run failed).
[[noreturn]] void ClassicAnalyseInChild(const holtertest::LongTermRecording& recording, int pipe)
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
    int beats = -1;
    if (controller->AnalysisAll() == 0) {
        CAutoLock lock(controller->GetDecResultLock());
        beats = static_cast<int>(controller->GetMapDecResult().size());
    }
    (void)!::write(pipe, &beats, sizeof(beats));
    ::_exit(0);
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
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            ClassicAnalyseInChild(recording, fds[1]);
        }
        ::close(fds[1]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (::read(fds[0], &beats, sizeof(beats)) != static_cast<ssize_t>(sizeof(beats)))
            beats = -1;
        ::close(fds[0]);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || beats <= 0) {
            state.SkipWithError("the analysis failed");
            return;
        }
        const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        state.SetIterationTime(cpu);
        peakKiB = std::max(peakKiB, static_cast<double>(usage.ru_maxrss));
    }
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    state.counters["recording_MiB"] = static_cast<double>(fs::file_size(recording.path)) / (1024.0 * 1024.0);
    state.counters["beats"] = beats;
}

}  // namespace

BENCHMARK(BM_ClassicAnalysisAllDay)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
