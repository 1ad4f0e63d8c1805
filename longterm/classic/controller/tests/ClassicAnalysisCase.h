// The open case of the older data controller's unit tests with the engine tests' scripted
// VelmoraZip (bound by name when the controller is made): a silent recording of the test's own
// folder, the beat map, the progress records and the HRV data manager's reports. Included by one
// source of each test program; the controller is made once per process, and each test of the
// program starts from an emptied one (ControllerTestReset.cpp).
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterCases/PatientManager.h>
#include <HolterReviewKit.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AnalysisLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
};
const auto* const g_analysisEnvironment = ::testing::AddGlobalTestEnvironment(new AnalysisLibraryEnvironment);

// A folder of its own for the test's recording, removed afterwards.
struct AnalysisFolder {
    AnalysisFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-qt-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~AnalysisFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// A silent three-channel recording of `frames` frames at `rate`, set as the controller's
// recording; the begin time is `msOfDay` into the test day.
inline void UseRecording(const fs::path& folder, int rate, int64_t frames, int32_t msOfDay = 36000000)
{
    const fs::path file = folder / "rec.dat";
    {
        std::ofstream out(file, std::ios::binary);
        const std::vector<char> zeros(static_cast<size_t>(frames) * 3 * 2, 0);
        out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    const int64_t day = reviewkit::BeginTime();
    const int64_t midnight = CVelmoraDateTime::AddMilliSecond(day, -CVelmoraDateTime::MsOf(day));
    controller->SetBeginTime(CVelmoraDateTime(CVelmoraDateTime::AddMilliSecond(midnight, msOfDay), 0));
    controller->SetWavePath(file.string());
}

inline void SetBeats(const std::vector<classic::tagDecResult>& beats)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    classic::BeatMap& map = controller->GetMapDecResult();
    map.clear();
    for (const classic::tagDecResult& beat : beats)
        map[beat.R] = beat;
}

inline classic::tagDecResult Beat(int r, int rr, int type = classic::TEMPLATE_N)
{
    return classic::tagDecResult{r, rr, type, 0, 0, 0};
}

inline std::vector<std::pair<int, int>>& RecordAnalysisProgress()
{
    static std::vector<std::pair<int, int>> reports;
    reports.clear();
    CFileCtrlEx::GetInstance()->SetAnalysisPercentCallBack([](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    return reports;
}

inline const platform::Library& FakeZip()
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    return fake;
}

// The open case of the manager's same-case rule.
inline void OpenCase(const char16_t* id, int64_t analysisTime)
{
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    std::fill(std::begin(info.CaseId), std::end(info.CaseId), u'\0');
    std::char_traits<char16_t>::copy(info.CaseId, id, std::char_traits<char16_t>::length(id));
    info.Record.AnalysisTime = analysisTime;
    open->SetDiagnosisInfo(info);
}

// Records the manager's reports; Wait returns once (11, x) has come.
struct ManagerReports {
    ManagerReports()
    {
        CHRVDataManager::GetInstance()->SetCallBackFun([this](int kind, int percent) {
            std::lock_guard<std::mutex> guard(lock);
            reports.emplace_back(kind, percent);
            ended.notify_all();
            return true;
        });
    }
    ~ManagerReports() { CHRVDataManager::GetInstance()->SetCallBackFun({}); }
    std::vector<std::pair<int, int>> Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        ended.wait_for(guard, std::chrono::seconds(60),
                       [&] { return !reports.empty() && reports.back().first == 11; });
        std::vector<std::pair<int, int>> out;
        out.swap(reports);
        return out;
    }
    std::mutex lock;
    std::condition_variable ended;
    std::vector<std::pair<int, int>> reports;
};

}  // namespace
