// The older controller's QT, HRV and turbulence when the algorithm library cannot be found:
// every measured beat gets QT values of 0, every 5-minute window is a zero record that is not
// listed as evaluated, and the turbulence map stays empty between its two progress reports.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <VelmoraZip/Hrv.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the older controller's analyses with an algorithm folder that holds no library. The
// environment makes an empty temporary folder and names it as the library folder before the first
// test runs, and removes it at the end. Each test first asserts that the entry it depends on is
// null, then fills the shared controller's beat map under its lock, runs the analysis and checks
// what is left.
class AnalysisNoLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name
        // only after the call; on failure `folder` stays empty.
        std::string pattern = (fs::temp_directory_path() / "classic-nozip-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        holter_base::SetAlgorithmLibraryFolder(folder);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
};
// Registered during static initialisation, so SetUp runs ahead of the tests. GoogleTest owns and
// deletes the object; this pointer only gives the tests access to `folder`.
auto* const g_analysisNoLibrary = static_cast<AnalysisNoLibraryEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new AnalysisNoLibraryEnvironment));

TEST(ClassicAnalysisWithoutLibrary, QtIsZeroWindowsAreUnevaluatedAndTurbulenceIsEmpty)
{
    const fs::path file = g_analysisNoLibrary->folder / "rec.dat";
    {
        // The inner scope closes the stream, so the bytes are on disk before the path goes to the
        // controller.
        std::ofstream out(file, std::ios::binary);
        // Ten seconds of silence: 250 frames × 3 leads × 2 bytes × 10 = 15000 bytes.
        const std::vector<char> zeros(250 * 3 * 2 * 10, 0);
        out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->GetAlgorithmEntries().qtSynDetect, nullptr);
    SWaveInfo wave;
    wave.SampleRate = 250;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    controller->SetWavePath(file.string());
    // 1000 ms beats over 20 minutes, a ventricular beat among normal ones at beat 100.
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        // Each key equals the beat's own R. Beats run from sample 250 to 300000, a span of 1199 s,
        // and the ventricular one (i = 100) lies at 25250.
        for (int i = 0; i < 1200; ++i)
            beats[250 * (i + 1)] = classic::tagDecResult{250 * (i + 1), 250, i == 100 ? classic::TEMPLATE_V : 0, 0, 0, 0};
    }
    std::vector<std::pair<int, int>> reports;
    controller->SetAnalysisPercentCallBack([&reports](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });

    controller->AnalysisQT();
    const classic::QTResultMap& qt = controller->GetQTResult();
    ASSERT_EQ(qt.size(), 1200u);
    for (const auto& [r, values] : qt) {
        ASSERT_EQ(values.nRPos, r);
        // The OR is 0 only when all three values are 0, so one check covers them.
        ASSERT_EQ(values.nQT | values.nQTc | values.nQTd, 0) << r;
    }
    EXPECT_EQ(reports.back(), (std::pair<int, int>{3, 100}));

    std::vector<HHRV_Out_Parameter> windows;
    std::set<int> evaluated;
    controller->AnalysisHRV(windows, evaluated, classic::HHRV_IN_Parameter{});
    ASSERT_EQ(windows.size(), 3u);
    HHRV_Out_Parameter zero;
    // Clearing the raw bytes also zeroes any padding, which the memcmp below compares too.
    std::memset(&zero, 0, sizeof zero);
    for (const HHRV_Out_Parameter& window : windows)
        EXPECT_EQ(std::memcmp(&window, &zero, sizeof zero), 0);
    EXPECT_TRUE(evaluated.empty());

    // Drops the earlier reports, because the check below compares the whole list: exactly two
    // reports, in this order.
    reports.clear();
    controller->AnalysisHRT();
    EXPECT_EQ(controller->GetHRTResultNum(), 0);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{4, 0}, {4, 100}}));
}

}  // namespace

// Without the rhythm pass the event analysis still makes the paced-beat events and files the
// user's additions; it makes no rhythm event, AF episode or rate list.
TEST(ClassicAnalysisWithoutLibrary, EventsWithoutThePassArePacedBeatsAndTheUsersAdditions)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->GetAlgorithmEntries().rhymthout, nullptr);
    SWaveInfo wave;
    wave.SampleRate = 200;
    controller->SetWaveInfo(wave);
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        // At 200 Hz the beats are one second apart; the paced one (i = 3) lies at 1000 + 600 =
        // 1600, the Begin expected below.
        for (int i = 0; i < 20; ++i)
            beats[1000 + 200 * i] = classic::tagDecResult{1000 + 200 * i, 200, i == 3 ? classic::TEMPLATE_VP : 0, 0, 0, 0};
    }
    classic::SEvent added;
    added.Type = EVENT_BRADYCARDIA;
    added.Begin = 2000;
    added.End = 3000;
    controller->GetMapAddEventResult()[EVENT_BRADYCARDIA].push_back(added);
    controller->AnalysisEvent();

    std::vector<classic::EEventType> types;
    controller->GetAllEventType(types);
    // The comparison depends on order: the user's bradycardia type must come before the paced one.
    EXPECT_EQ(std::vector<int>(types.begin(), types.end()), (std::vector<int>{EVENT_BRADYCARDIA, EVENT_PACE_VENTRICULAR}));
    std::vector<classic::SEvent> paced;
    ASSERT_TRUE(controller->GetEvent(paced, static_cast<classic::EEventType>(EVENT_PACE_VENTRICULAR)));
    EXPECT_EQ(paced.at(0).Begin, 1600);
    EXPECT_TRUE(controller->GetMaxHR().empty());
}
