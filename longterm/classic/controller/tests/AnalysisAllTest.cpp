// The full analysis run of the older data controller, started as the analysis dialog starts it
// (BeginAnalysisData, a job on the long-term pool) with the engine tests' scripted VelmoraZip
// bound by name at construction: the scripted combined detector's beats, classes and leads, then
// the pacing, QT, turbulence and ST steps with the scripted library's routines.
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/Pacing.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FullRunEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR);
        fs::create_directories(fs::path(std::getenv("XDG_DATA_HOME")) / "TavrinNET");
        CThreadManager::GetInstance()->RunThreadPool(2);
    }
    void TearDown() override { CThreadManager::GetInstance()->QuitThreadPool(); }
};
const auto* const g_fullRunEnvironment = ::testing::AddGlobalTestEnvironment(new FullRunEnvironment);

const platform::Library& FullRunFakeZip()
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    return fake;
}

std::string FullRunBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A case folder CASE with a silent three-channel recording of 60 s at 256 Hz, its pace file
// (one pulse at 5000) and an older result file; opened as the case and set as the controller's
// recording.
class FullRunCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "classic-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        const fs::path caseFolder = root / "CASE";
        fs::create_directories(caseFolder);
        recording = caseFolder / "rec.dat";
        std::ofstream(recording, std::ios::binary) << std::string(256 * 60 * 3 * 2, '\0');
        const char pulse[4] = {static_cast<char>(5000 & 0xFF), static_cast<char>(5000 >> 8), 0, 0};
        std::ofstream(caseFolder / "CASE.Pac", std::ios::binary).write(pulse, 4);
        // The result file the run writes: the recording's path and "Rst".
        resultFile = recording.string() + "Rst";
        std::ofstream(resultFile, std::ios::binary) << std::string("an older result file\x01\x02", 22);

        SDiagnosisInfo info;
        info.Record.SampleRate = 256;
        info.Record.LeadType = 3;
        info.Record.DataFilePath = recording.string();
        info.Record.RstFilePath = resultFile.string();
        info.Record.PaceSwitch = 1;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        SWaveInfo wave;
        wave.SampleRate = 256;
        wave.LeadType = 3;
        controller->SetWaveInfo(wave);
        controller->SetWavePath(recording.string());
        controller->SetAnalDataFlag(false);  // a case opened anew: its first save makes RstOrg
        CEnvSingleton::Instance()->SetSoftwareType(SOFTWARE_REVIEW);
        SetPacing(1);
        FullRunFakeZip().Function<void (*)()>("FakeZipReset")();
        ScriptDay();
    }
    void TearDown() override
    {
        CFileCtrlEx::GetInstance()->SetAnalysisPercentCallBack(nullptr);
        std::error_code error;
        fs::remove_all(root, error);
    }

    static void SetPacing(int16_t on)
    {
        SCfgPace pace;
        CEnvSingleton::Instance()->GetCfgPace(pace);
        pace.OpenQbAlys = on;
        CEnvSingleton::Instance()->SetCfgPace(pace);
    }
    static void SetCasePaceSwitch(int on)
    {
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        SDiagnosisInfo info;
        open->GetDiagnosisInfo(info);
        info.Record.PaceSwitch = on;
        open->SetDiagnosisInfo(info);
    }
    // 50 beats a second apart from 2 s on, the eighth ventricular and early (RR 128): one
    // turbulence window (6 normal beats before, 20 after); the pacing classifier reports the
    // pulse at 5000 as not captured where no beat lies.
    static void ScriptDay()
    {
        std::vector<SBeatDetItem> items;
        for (int i = 0; i < 50; ++i) {
            const bool ventricular = i == 7;
            SBeatDetItem item{ventricular ? 1 : 0, 1, ventricular ? 30 : 0, 0, 512 + 256 * i,
                              ventricular ? 128 : 256, -1, -1, -1, -1};
            items.push_back(item);
        }
        FullRunFakeZip().Function<void (*)(const SBeatDetItem*, int)>("FakeZipScriptBeats")(
            items.data(), static_cast<int>(items.size()));
        const PaceClassItem pace[] = {{0, 5000, 0, 0}};
        FullRunFakeZip().Function<void (*)(const PaceClassItem*, int)>("FakeZipScriptPaceClass")(pace, 1);
    }

    // Runs the job as the analysis dialog does and waits for its end; the reports in order.
    static std::vector<std::pair<int, int>> Run()
    {
        std::mutex lock;
        std::condition_variable ended;
        std::vector<std::pair<int, int>> reports;
        bool done = false;
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        controller->SetAnalysisPercentCallBack([&](int kind, int percent) {
            std::lock_guard<std::mutex> held(lock);
            reports.emplace_back(kind, percent);
            if (kind == 11) {
                done = true;
                ended.notify_all();
            }
            return true;
        });
        controller->BeginAnalysisData();
        std::unique_lock<std::mutex> held(lock);
        ended.wait(held, [&] { return done; });
        held.unlock();
        controller->SetAnalysisPercentCallBack(nullptr);
        return reports;
    }

    static std::vector<int> Failures()
    {
        std::vector<int> out;
        CFileCtrlEx::GetInstance()->GetPaceRPos(out, EVENT_PACE_FAILURE);
        return out;
    }

    fs::path root;
    fs::path recording;
    fs::path resultFile;
};

// What one run leaves, for comparing two runs.
struct FullRunResults {
    std::vector<std::pair<int, int>> beats;  // R, class
    std::vector<classic::ETemplateType> templates;
    size_t qt = 0;
    std::vector<classic::SHRInfo> heartRates;
    int turbulence = 0;
    int stMinutes = 0;
    std::vector<int> failures;
    std::map<int, size_t> events;  // type -> count
    std::string overview;          // the overview record's bytes
    std::vector<std::tuple<std::string, int, int, int>> hours;  // label, beats, V, mean rate

    static FullRunResults Take()
    {
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        FullRunResults out;
        {
            CAutoLock lock(controller->GetDecResultLock());
            for (const auto& [r, beat] : controller->GetMapDecResult())
                out.beats.emplace_back(r, beat.TemplateType);
        }
        controller->GetAllTemplate(out.templates);
        out.qt = controller->GetQTResult().size();
        controller->GetHR(out.heartRates);
        out.turbulence = controller->GetHRTResultNum();
        out.stMinutes = controller->GetSTRstNum();
        controller->GetPaceRPos(out.failures, EVENT_PACE_FAILURE);
        for (const auto& [type, list] : controller->GetNewEventResult())
            out.events[type] = list.size();
        const classic::SOverViewInfo& overview = controller->GetSOverviewInfo();
        out.overview.assign(reinterpret_cast<const char*>(&overview), sizeof overview);
        for (const classic::SHourHRInfo& hour : controller->GetHourHRInfo())
            out.hours.emplace_back(hour.strTime, hour.nBeats, hour.nVBeats, hour.nMeanHR);
        return out;
    }
    bool operator==(const FullRunResults& other) const
    {
        if (heartRates.size() != other.heartRates.size())
            return false;
        for (size_t i = 0; i < heartRates.size(); ++i)
            if (std::memcmp(&heartRates[i], &other.heartRates[i], sizeof(classic::SHRInfo)) != 0)
                return false;
        return beats == other.beats && templates == other.templates && qt == other.qt &&
               turbulence == other.turbulence && stMinutes == other.stMinutes && failures == other.failures &&
               events == other.events && overview == other.overview && hours == other.hours;
    }
};

TEST_F(FullRunCase, ARunDetectsClassifiesAndEndsWithOneFinalReport)
{
    const std::vector<std::pair<int, int>> reports = Run();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<int, int>{11, 100}));
    int finals = 0;
    for (const auto& [kind, percent] : reports)
        finals += kind == 11;
    EXPECT_EQ(finals, 1);
    // Detection and classification end with (0, 100) before the later steps report.
    const auto classified = std::find(reports.begin(), reports.end(), std::pair<int, int>{0, 100});
    ASSERT_NE(classified, reports.end());
    EXPECT_NE(std::find(classified, reports.end(), std::pair<int, int>{4, 100}), reports.end()) << "turbulence after";

    const FullRunResults results = FullRunResults::Take();
    ASSERT_EQ(results.beats.size(), 50u);
    EXPECT_EQ(results.beats[7], (std::pair<int, int>{512 + 256 * 7, classic::TEMPLATE_V}));
    EXPECT_EQ(results.templates, (std::vector<classic::ETemplateType>{classic::TEMPLATE_N, classic::TEMPLATE_V}));
    EXPECT_EQ(results.qt, 50u);
    EXPECT_FALSE(results.heartRates.empty());
    EXPECT_EQ(results.turbulence, 1);
    EXPECT_EQ(results.failures, std::vector<int>{5000});
    // The hourly table and the overview of the run's beats; the ventricular beat's events.
    ASSERT_EQ(results.hours.size(), 1u);
    EXPECT_EQ(std::get<1>(results.hours[0]), 50);
    EXPECT_EQ(std::get<2>(results.hours[0]), 1);
    const classic::SOverViewInfo& overview = CFileCtrlEx::GetInstance()->GetSOverviewInfo();
    EXPECT_EQ(overview.nBeats, 50);
    EXPECT_EQ(overview.nVBeats, 1);
    EXPECT_GT(overview.nMeanHR, 0);
    EXPECT_NE(std::find_if(classified, reports.end(), [](const auto& report) { return report.first == 10; }),
              reports.end())
        << "the event analysis after";
    // The run's result file, and the automatic results of the first save: the same bytes.
    const std::string rst = FullRunBytes(resultFile);
    EXPECT_GT(rst.size(), 1000u);
    EXPECT_TRUE(rst == FullRunBytes(recording.string() + "RstOrg"));
}

// A result file that cannot be written ends the job as failed, not as a saved analysis.
TEST_F(FullRunCase, AResultFileThatCannotBeWrittenEndsTheJobAsFailed)
{
    fs::remove(resultFile);
    fs::create_directories(resultFile);  // a folder where the file goes
    EXPECT_EQ(Run().back(), (std::pair<int, int>{11, -1}));
}

// The user's added and deleted events belong to the previous run.
TEST_F(FullRunCase, TheUsersAddedAndDeletedEventsAreDropped)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    {
        CAutoLock lock(controller->GetEventResultLock());
        controller->GetMapAddEventResult()[EVENT_VPB].push_back(classic::SEvent{});
        controller->GetMapDelEventResult()[EVENT_VPB].push_back(classic::SEvent{});
    }
    ASSERT_EQ(Run().back(), (std::pair<int, int>{11, 100}));
    CAutoLock lock(controller->GetEventResultLock());
    EXPECT_TRUE(controller->GetMapAddEventResult().empty());
    EXPECT_TRUE(controller->GetMapDelEventResult().empty());
}

TEST_F(FullRunCase, TwoRunsOfTheSameCaseGiveTheSameResults)
{
    ASSERT_EQ(Run().back(), (std::pair<int, int>{11, 100}));
    const FullRunResults first = FullRunResults::Take();
    ASSERT_EQ(Run().back(), (std::pair<int, int>{11, 100}));
    EXPECT_TRUE(FullRunResults::Take() == first);
}

TEST_F(FullRunCase, NoDetectionEndsTheJobAsFailedAndWritesNothing)
{
    const std::string before = FullRunBytes(resultFile);
    FullRunFakeZip().Function<void (*)(const SBeatDetItem*, int)>("FakeZipScriptBeats")(nullptr, 0);
    const std::vector<std::pair<int, int>> reports = Run();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<int, int>{11, -1}));
    for (const auto& [kind, percent] : reports)
        EXPECT_NE(kind, 5) << "no result file is written";
    EXPECT_EQ(FullRunBytes(resultFile), before);
    EXPECT_EQ(CFileCtrlEx::GetInstance()->AnalysisAll(), -1);
}

TEST_F(FullRunCase, TurbulenceOnlyInTheReviewSoftware)
{
    ASSERT_EQ(Run().back(), (std::pair<int, int>{11, 100}));
    ASSERT_EQ(CFileCtrlEx::GetInstance()->GetHRTResultNum(), 1);
    CEnvSingleton::Instance()->SetSoftwareType(SOFTWARE_NONE);
    const std::vector<std::pair<int, int>> reports = Run();
    EXPECT_EQ(reports.back(), (std::pair<int, int>{11, 100}));
    EXPECT_EQ(CFileCtrlEx::GetInstance()->GetHRTResultNum(), 0) << "the earlier run's records are gone";
    EXPECT_EQ(std::count(reports.begin(), reports.end(), std::pair<int, int>{4, 100}), 0);
}

// Pacing off in the settings or for the case: no failure event of an earlier run survives.
TEST_F(FullRunCase, PacingOffLeavesNoPacingEventOfAnEarlierRun)
{
    const struct {
        int16_t settings;
        int caseSwitch;
    } offs[] = {{0, 1}, {1, 0}, {0, 0}};
    for (const auto& off : offs) {
        SetPacing(1);
        SetCasePaceSwitch(1);
        ASSERT_EQ(Run().back(), (std::pair<int, int>{11, 100}));
        ASSERT_EQ(Failures(), std::vector<int>{5000});
        SetPacing(off.settings);
        SetCasePaceSwitch(off.caseSwitch);
        ASSERT_EQ(Run().back(), (std::pair<int, int>{11, 100}));
        EXPECT_TRUE(Failures().empty()) << off.settings << " " << off.caseSwitch;
    }
}

}  // namespace
