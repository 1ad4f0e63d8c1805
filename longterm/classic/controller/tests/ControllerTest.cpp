// The older data controller as the older review module reaches it: its one instance, the
// libraries bound at construction (the engine tests' scripted VelmoraZip, the real LzmaPack of
// the program folder), the recording file, flags and the change notice through the engine's hub,
// the pool jobs, beat lookup and time conversion. Each test starts from an emptied controller
// (ControllerTestReset.cpp).
#include <FileBytes.h>
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/PackingLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterResults.h>
#include <HolterReviewKit.h>
#include <PythonReference.h>
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/Pacing.h>
#include <platform/Library.h>

#include "ClassicEventFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The scripted algorithm library is chosen before the controller is made.
class ScriptedLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
};
const auto* const g_controllerEnvironment = ::testing::AddGlobalTestEnvironment(new ScriptedLibraryEnvironment);

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~TempFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

void WriteBytes(const fs::path& file, const std::vector<char>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadBytes(const fs::path& file)
{
    const std::string bytes = quentatest::FileBytes(file);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// How many descriptors of this process refer to the file.
int OpenDescriptorsOf(const fs::path& file)
{
    int count = 0;
    std::error_code error;
    const fs::path wanted = fs::canonical(file, error);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (fs::read_symlink(entry.path(), linkError) == wanted)
            ++count;
    }
    return count;
}

// Beats at 100, 356 and 612 of classes 1, 8 and 1, RR 100, 256 and 256, at 256 Hz.
void FillThreeBeats(CFileCtrlEx& controller)
{
    SWaveInfo wave;
    wave.SampleRate = 256;
    controller.SetWaveInfo(wave);
    CAutoLock lock(controller.GetDecResultLock());
    classic::BeatMap& beats = controller.GetMapDecResult();
    beats.clear();
    beats[100] = classic::tagDecResult{100, 100, classic::TEMPLATE_V, 0, 0, 0};
    beats[356] = classic::tagDecResult{356, 256, classic::TEMPLATE_A, 0, 0, 0};
    beats[612] = classic::tagDecResult{612, 256, classic::TEMPLATE_V, 0, 0, 0};
}

// Runs the GUI thread's events until `done` or 20 s have passed; whether it was done.
bool ProcessEventsUntil(const std::atomic<bool>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done.load() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done.load();
}

// ---- instance and libraries ----

TEST(ClassicController, BindsEveryEntryTheLibrariesExport)
{
    const classic::AlgorithmEntries& e = CFileCtrlEx::GetInstance()->GetAlgorithmEntries();
    const void* bound[] = {
        reinterpret_cast<const void*>(e.autoPowerSpectrum), reinterpret_cast<const void*>(e.rf),
        reinterpret_cast<const void*>(e.phaseFrequency),    reinterpret_cast<const void*>(e.xcorr),
        reinterpret_cast<const void*>(e.pih),               reinterpret_cast<const void*>(e.holterHrt),
        reinterpret_cast<const void*>(e.holterSingleHrt),   reinterpret_cast<const void*>(e.hrtAlgorithm),
        reinterpret_cast<const void*>(e.beatReClassify),    reinterpret_cast<const void*>(e.calST),
        reinterpret_cast<const void*>(e.qrsdetHolter),      reinterpret_cast<const void*>(e.freeQrsMemory),
        reinterpret_cast<const void*>(e.hcchrvAnalyse),     reinterpret_cast<const void*>(e.hhrvAnalyse),
        reinterpret_cast<const void*>(e.hPaceClass),        reinterpret_cast<const void*>(e.qtSynDetect),
        reinterpret_cast<const void*>(e.rhymthout),         reinterpret_cast<const void*>(e.highPassFilterHolter),
        reinterpret_cast<const void*>(e.beatDetAnalyHolterDLL), reinterpret_cast<const void*>(e.freeQrsMemoryV2),
    };
    for (size_t i = 0; i < std::size(bound); ++i)
        EXPECT_NE(bound[i], nullptr) << "entry " << i;
    EXPECT_EQ(e.freeQrsMemory, e.freeQrsMemoryV2) << "one entry bound twice";
    // The library exports neither the block classifier nor the second lead chooser, and the
    // PVC reclassifier is never bound.
    EXPECT_EQ(e.beatClassify, nullptr);
    EXPECT_EQ(e.mixdmlstChooseLead, nullptr);
    EXPECT_EQ(e.reClassPVC, nullptr);
    // The bound filter is the library's: the scripted one subtracts 1000.
    ASSERT_NE(e.highPassFilterHolter, nullptr);
    EXPECT_EQ(e.highPassFilterHolter(0, 1500, 0, 256), 500);

    const holter_base::PackingEntries& p = CFileCtrlEx::GetInstance()->GetPackingEntries();
    EXPECT_NE(p.encode, nullptr);
    EXPECT_NE(p.decode, nullptr);
    EXPECT_NE(p.isEncodeDone, nullptr);
    EXPECT_NE(p.isDecodeDone, nullptr);
}

TEST(ClassicController, PacksAndUnpacksAFileByteIdentically)
{
    TempFolder folder;
    std::vector<char> bytes(300000);
    std::mt19937 random(7);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 509 < 300 ? random() & 0xFF : i & 0x3F);
    const fs::path source = folder.path / "rec.dat";
    const fs::path packed = folder.path / "rec.dat.zip";
    const fs::path unpacked = folder.path / "back.dat";
    WriteBytes(source, bytes);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::u16string s = source.u16string(), k = packed.u16string(), u = unpacked.u16string();
    EXPECT_EQ(controller->HolterIsCompressComplete(s, k), 0);
    ASSERT_EQ(controller->HolterCompression(s, k, 0), 0);
    EXPECT_EQ(controller->HolterIsCompressComplete(s, k), 1);
    EXPECT_LT(fs::file_size(packed), bytes.size());
    ASSERT_EQ(controller->HolterDecompression(k, u, 0), 0);
    EXPECT_EQ(controller->HolterIsDecompressComplete(k, u), 1);
    EXPECT_EQ(ReadBytes(unpacked), bytes);
}

// ---- the recording file ----

TEST(ClassicController, FileLengthFollowsThePathAndTheFileIsClosedAgain)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    EXPECT_EQ(controller->GetFileLen(), 0u) << "no path yet";
    TempFolder folder;
    const fs::path recording = folder.path / "rec.dat";
    WriteBytes(recording, std::vector<char>(1000000, 3));
    controller->SetWavePath(recording.string());
    EXPECT_EQ(OpenDescriptorsOf(recording), 0);
    EXPECT_EQ(controller->GetFileLen(), 1000000u);
    EXPECT_EQ(OpenDescriptorsOf(recording), 0);
    controller->CloseFile();
    controller->CloseFile();  // closing a closed file does nothing
    EXPECT_EQ(controller->GetFileLen(), 1000000u);
    std::string path;
    controller->GetDataFilePath(path);
    EXPECT_EQ(path, recording.string());

    // Measured anew while the file is closed; 0 when it cannot be opened.
    WriteBytes(recording, std::vector<char>(4096, 1));
    EXPECT_EQ(controller->GetFileLen(), 4096u);
    controller->SetWavePath((folder.path / "missing.dat").string());
    EXPECT_EQ(controller->GetFileLen(), 0u);
}

TEST(ClassicController, DeletesOnlyTheRecordingsOwnTemporaryBeatFile)
{
    TempFolder folder;
    const fs::path dotted = folder.path / "a.b";
    fs::create_directories(dotted);
    const fs::path recording = dotted / "rec.dat";
    const fs::path temp = dotted / "rec.QRS";
    const fs::path beside = folder.path / "a.QRS";
    WriteBytes(recording, {1, 2});
    WriteBytes(temp, {3});
    WriteBytes(beside, {4});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetWavePath(recording.string());
    controller->DeleteTempFile();
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(recording));
    EXPECT_TRUE(fs::exists(beside));

    // A dotless recording name never reaches a file of the parent folder or of the current one.
    const fs::path dotless = dotted / "rec";
    WriteBytes(dotless, {5});
    WriteBytes(dotted / "rec.QRS", {6});
    const fs::path current = fs::current_path();
    fs::current_path(dotted);
    WriteBytes(dotted / "QRS", {7});
    controller->SetWavePath(dotless.string());
    controller->DeleteTempFile();
    EXPECT_FALSE(fs::exists(dotted / "rec.QRS"));
    EXPECT_TRUE(fs::exists(beside));
    EXPECT_TRUE(fs::exists(dotted / "QRS"));

    // Without a path nothing is deleted.
    controller->SetWavePath("");
    controller->DeleteTempFile();
    EXPECT_TRUE(fs::exists(dotted / "QRS"));
    fs::current_path(current);
}

// ---- flags and the change notice ----

TEST(ClassicController, InitNotifySetsTheFlagsOfANewCase)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (int i = 0; i < classic::kUpdateWnds; ++i)
        controller->SetWndState(static_cast<classic::EUpdateWnd>(i), 5);
    int called = 0;
    controller->SetAnalysisPercentCallBack([&called](int, int) { return ++called > 0; });
    controller->InitNotify();
    const int expected[classic::kAnalysisTypes] = {0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < classic::kAnalysisTypes; ++i)
        EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(i)), expected[i]) << i;
    for (int i = 0; i < classic::kUpdateWnds; ++i)
        EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(i)), 0) << i;
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(-1)), 0);
    // The analysis callable is emptied: the relay reaches nobody.
    const int percent = 40;
    CFileCtrlEx::SAnalyseProgress progress{&percent, controller};
    CFileCtrlEx::AnalyseProgressCallBack(&progress);
    EXPECT_EQ(called, 0);
}

TEST(ClassicController, FlagIndexesOutsideTheTablesAreIgnoredAndReadZero)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->InitNotify();
    const struct {
        bool window;
        int index;
    } outside[] = {{true, -1}, {true, 19}, {true, 20}, {false, -1}, {false, 10}, {false, 12}};
    for (const auto& o : outside) {
        if (o.window) {
            controller->SetWndState(static_cast<classic::EUpdateWnd>(o.index), 7);
            EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(o.index)), 0) << o.index;
        } else {
            controller->SetAnalysisState(static_cast<classic::EAnalysisType>(o.index), 7);
            EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(o.index)), 0) << o.index;
        }
    }
    // The neighbours of the tables' ends are untouched.
    EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(18)), 0);
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(9)), 1);
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(0)), 0);
}

// Three beats at 256 Hz with rates 60, 80 and 120 per minute, 1 s, 1.75 s and 2.25 s after
// the begin: from 10:00:58 the third lies in the next minute of the day, from a corrected begin
// of 10:00:00 all three lie in one. The change rebuilds the per-minute table before the notice.
TEST(ClassicController, BeginTimeChangeRebuildsTheMinuteRatesRaisesTheFlagsAndNotifiesOnce)
{
    reviewkit::HubHost host;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = 256;
    controller->SetWaveInfo(wave);
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        beats[256] = classic::tagDecResult{256, 256, classic::TEMPLATE_N, 0, 0, 0};
        beats[448] = classic::tagDecResult{448, 192, classic::TEMPLATE_N, 0, 0, 0};
        beats[576] = classic::tagDecResult{576, 128, classic::TEMPLATE_N, 0, 0, 0};
    }
    const int64_t day = reviewkit::BeginTime();
    const int64_t midnight = CVelmoraDateTime::AddMilliSecond(day, -CVelmoraDateTime::MsOf(day));
    const auto beginAt = [&](int msOfDay) {
        controller->SetBeginTime(CVelmoraDateTime(CVelmoraDateTime::AddMilliSecond(midnight, msOfDay), 0));
    };
    const auto table = [&] {
        std::vector<classic::SHRInfo> minutes;
        controller->GetHR(minutes);
        std::vector<std::vector<int>> fields;
        for (const classic::SHRInfo& m : minutes)
            fields.push_back({m.nRPos, m.nMeanHR, m.nMinHR, m.nMaxHR, m.nCount});
        return fields;
    };
    beginAt(36058000);
    controller->CalcHR();
    ASSERT_EQ(table(), (std::vector<std::vector<int>>{{256, 70, 60, 80, 2}, {576, 120, 120, 120, 1}}));

    beginAt(36000000);
    controller->InitNotify();
    int refreshesSeenTable = -1;
    host.onRefresh = [&] { refreshesSeenTable = static_cast<int>(table().size()); };
    controller->OnBeginTimeChanged();
    EXPECT_EQ(table(), (std::vector<std::vector<int>>{{256, 86, 60, 120, 3}}));
    EXPECT_EQ(refreshesSeenTable, 1) << "the window reads the rebuilt table";
    EXPECT_EQ(host.refreshes, 1);
    for (int i = 0; i < classic::kUpdateWnds; ++i)
        EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(i)), 1) << i;
    const int expected[classic::kAnalysisTypes] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < classic::kAnalysisTypes; ++i)
        EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(i)), expected[i]) << i;
}

// A pool job that changes the case and sends the notice, to a window that handles it on the GUI
// thread by reading the beat map, finishes: the notice is sent with no controller lock held.
TEST(ClassicController, NoticeFromAPoolJobToAWindowReadingTheBeatsOnItsThreadFinishes)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    reviewkit::HubHost host;
    std::atomic<int> nearest{0};
    host.onRefresh = [&] {
        // The synchronous notice of the older build: the sender waits for the window.
        reviewkit::RunOnGuiThreadAndWait([&] { nearest = controller->GetNearestRPos(230); });
    };
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    static std::atomic<bool> done;
    done = false;
    ASSERT_EQ(pool->PostThreadPool(
                  [](void* argument) -> long {
                      auto* self = static_cast<CFileCtrlEx*>(argument);
                      self->SetBeginTime(CVelmoraDateTime(reviewkit::BeginTime(), 0));
                      self->OnBeginTimeChanged();
                      done = true;
                      return 0;
                  },
                  controller),
              0);
    // A deadlock stops the GUI thread too: a watchdog ends the process then.
    const bool finished =
        reviewkit::RunGuiUntilDoneOrEnd(done, "the notice from the pool job never finished: deadlock");
    EXPECT_TRUE(finished);
    EXPECT_EQ(nearest.load(), 356);
    EXPECT_EQ(host.refreshes, 1);
    pool->QuitThreadPool();
}

// ---- pool jobs, progress and clearing ----

TEST(ClassicController, ClearingEmptiesOnlyTheBeatMap)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    {
        CAutoLock lock(controller->GetEventResultLock());
        controller->GetNewEventResult()[EVENT_VPB].push_back(classic::SEvent{});
    }
    controller->ClearAllData();
    EXPECT_TRUE(controller->GetMapDecResult().empty());
    EXPECT_EQ(controller->GetNewEventResult()[EVENT_VPB].size(), 1u);

    // The job clears after the jobs posted before it to the same (only) pool thread.
    FillThreeBeats(*controller);
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_EQ(pool->RunThreadPool(1), 1);
    controller->BeginClearMapDecResult();
    static std::promise<size_t> left;
    left = std::promise<size_t>();
    ASSERT_EQ(pool->PostThreadPool(
                  [](void* argument) -> long {
                      auto* self = static_cast<CFileCtrlEx*>(argument);
                      CAutoLock lock(self->GetDecResultLock());
                      left.set_value(self->GetMapDecResult().size());
                      return 0;
                  },
                  controller),
              0);
    EXPECT_EQ(left.get_future().get(), 0u);
    pool->QuitThreadPool();
}

TEST(ClassicController, ProgressRelayPassesOnEachNewPercentAsKindZero)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<std::pair<int, int>> seen;
    controller->SetAnalysisPercentCallBack([&seen](int kind, int percent) {
        seen.emplace_back(kind, percent);
        return true;
    });
    for (int percent : {5, 5, 7, 7, 7, 100}) {
        CFileCtrlEx::SAnalyseProgress progress{&percent, controller};
        EXPECT_EQ(CFileCtrlEx::AnalyseProgressCallBack(&progress), 0);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 5}, {0, 7}, {0, 100}}));
    controller->SetAnalysisPercentCallBack(nullptr);
}

TEST(ClassicController, SmallAccessorsKeepWhatTheOlderCallersRelyOn)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    int handle = 0;
    controller->SetSummaryMianDlgHandle(&handle);
    controller->SetSummaryMianDlgHandle(nullptr);
    EXPECT_EQ(controller->GetSummaryMianDlgHandle(), &handle);
    EXPECT_EQ(CFileCtrlEx::IntTime2StringTime(7), "07");
    EXPECT_EQ(CFileCtrlEx::IntTime2StringTime(12), "12");
    SWaveInfo wave;
    controller->GetWaveInfo(wave);
    EXPECT_EQ(wave.SampleRate, 256);
    EXPECT_EQ(wave.LeadType, 12);
    EXPECT_EQ(controller->GetCurrentTemplateType(), classic::TEMPLATE_ALL);
}

// ---- beat lookup ----

TEST(ClassicController, BeatLookupsFollowTheOlderRules)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    std::vector<int> rr{99};
    controller->GetRRPeriod(rr, 100, 1000);
    EXPECT_EQ(rr, std::vector<int>{390}) << "100 x 1000 / 256; the artefact at 356 and the beat after it are left out";
    controller->GetRRPeriod(rr, 101, 1000);
    EXPECT_TRUE(rr.empty());

    classic::tagDecResult beat;
    ASSERT_TRUE(controller->GetPreResult(beat, 612));
    EXPECT_EQ(beat.R, 100) << "the same class, past the artefact";
    ASSERT_TRUE(controller->GetNextResult(beat, 100));
    EXPECT_EQ(beat.R, 612);
    EXPECT_FALSE(controller->GetPreResult(beat, 100));
    EXPECT_FALSE(controller->GetNextResult(beat, 356)) << "no later artefact";
    EXPECT_FALSE(controller->GetPreResult(beat, 613)) << "no beat there";

    const struct {
        int position;
        int nearest;
    } nearest[] = {{228, 356}, {227, 100}, {-5, 100}, {0, 100}, {5000, 612}, {356, 356}, {484, 612}, {483, 356}};
    for (const auto& n : nearest)
        EXPECT_EQ(controller->GetNearestRPos(n.position), n.nearest) << n.position;

    beat = classic::tagDecResult{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(controller->FindResult(beat, 101));
    EXPECT_EQ(beat.R, 1) << "untouched";
    EXPECT_EQ(controller->GetDecResult(101).R, 0);
    EXPECT_EQ(controller->GetDecResult(356).TemplateType, classic::TEMPLATE_A);
    classic::BeatMap own{{7, classic::tagDecResult{7, 1, 2, 0, 0, 0}}};
    ASSERT_TRUE(controller->FindResult(beat, own, 7));
    EXPECT_EQ(beat.TemplateType, 2);

    std::vector<int> positions{1};
    controller->GetRPos(positions, 356, 612);
    EXPECT_EQ(positions, (std::vector<int>{1, 356, 612})) << "appended";
    controller->GetRPos(positions, 357, 612);
    EXPECT_EQ(positions.size(), 3u);

    controller->ClearMapDecResult();
    EXPECT_EQ(controller->GetNearestRPos(228), -1);
}

TEST(ClassicController, BinarySearchFindsTheEventByItsBegin)
{
    const auto events = [](std::initializer_list<int> begins) {
        std::vector<classic::SEvent> list;
        for (int b : begins) {
            classic::SEvent e;
            e.Begin = b;
            list.push_back(e);
        }
        return list;
    };
    const unsigned none = 0xFFFFFFFFu;
    const struct {
        std::vector<classic::SEvent> list;
        int begin;
        unsigned index;
    } cases[] = {
        {events({40}), 40, 0},
        {events({40}), 41, none},
        {events({}), 40, none},
        {events({10, 20, 30, 40, 50, 60, 70}), 10, 0},
        {events({10, 20, 30, 40, 50, 60, 70}), 70, 6},
        {events({10, 20, 30, 40, 50, 60, 70}), 20, 1},
        {events({10, 20, 30, 40, 50, 60, 70}), 60, 5},
        {events({10, 20, 30, 40, 50, 60, 70}), 35, none},
        {events({10, 20, 30, 40, 50, 60, 70}), 5, none},
        {events({10, 20, 30, 40, 50, 60, 70}), 75, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileCtrlEx::BinarySearch(c.list, c.begin), c.index) << c.begin << " in " << c.list.size();
}

// ---- time conversion, against Python's datetime ----

TEST(ClassicController, TimesMatchPythonsDatetime)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const CVelmoraDateTime begin(reviewkit::BeginTime(), 0);  // 2023-05-01 10:00:00
    controller->SetBeginTime(begin);
    SWaveInfo wave;
    wave.SampleRate = 256;
    controller->SetWaveInfo(wave);
    const std::vector<int> indexes = {0, 257, 921600, 22118144, 44236288};
    std::string input = "2023 5 1 10 0 0\n256\n";
    for (int i : indexes)
        input += std::to_string(i) + " ";
    input += "\n0 1\n";
    const testsupport::ReferenceValues reference = testsupport::RunReferenceScript(
        std::string(QUENTA_SOURCE_DIR) + "/longterm/classic/controller/tests/time_reference.py", {}, input);
    ASSERT_FALSE(reference.empty());
    for (int index : indexes) {
        int64_t time = 0;
        std::string text;
        controller->Point2Time(time, text, index);
        EXPECT_EQ(static_cast<double>(CVelmoraDateTime::DaysOf(time)), reference.at("days_" + std::to_string(index))) << index;
        EXPECT_EQ(static_cast<double>(CVelmoraDateTime::MsOf(time)), reference.at("ms_" + std::to_string(index))) << index;
    }
    int64_t time = 0;
    controller->Point2Time(time, 921600);
    EXPECT_EQ(CVelmoraDateTime::SpanTime(begin.GetDateTime(), time), 3600000);
    controller->Point2Time(time, 257);
    EXPECT_EQ(CVelmoraDateTime::SpanTime(begin.GetDateTime(), time), 1003);
    std::string text;
    controller->Point2Time(time, text, 921600);
    EXPECT_EQ(text, "11:00:00");

    // One second before the begin is the next day's time.
    int index = 0;
    controller->Time2Point(index, CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), -1000));
    EXPECT_EQ(index, 22118144);
    controller->Time2Point(index, CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), 3600000));
    EXPECT_EQ(index, 921600);

    // The formatted form of a case of two recording days with day 2 selected shows the next day;
    // with one day, the begin's date.
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    const SDiagnosisInfo saved = info;
    info.DayCount = 2;
    open->SetDiagnosisInfo(info);
    open->SetCurrentAnalyDay(2);
    controller->Point2Time(text, 1000, "%Y%m%d");
    EXPECT_EQ(text, std::to_string(static_cast<int>(reference.at("date_1"))));
    info.DayCount = 1;
    open->SetDiagnosisInfo(info);
    controller->Point2Time(text, 1000, "%Y%m%d");
    EXPECT_EQ(text, std::to_string(static_cast<int>(reference.at("date_0"))));
    open->SetDiagnosisInfo(saved);
}

// ---- beat detection ----

// A 3-channel recording of `seconds` at `rate` whose channels hold 1, 2 and 3 throughout.
fs::path WriteConstantRecording(const fs::path& folder, CFileCtrlEx& controller, int rate, int seconds)
{
    std::vector<char> bytes(static_cast<size_t>(rate) * seconds * 3 * 2, 0);
    for (size_t at = 0; at < bytes.size(); at += 2)
        bytes[at] = static_cast<char>(at / 2 % 3 + 1);
    const fs::path file = folder / "constant.dat";
    WriteBytes(file, bytes);
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.LeadType = 3;
    controller.SetWaveInfo(wave);
    controller.SetWavePath(file.string());
    return file;
}

// The scripted detector confirms a beat every 128 pairs (1 s at the pairs' 128 Hz): at 256 Hz
// the detections at 1 s (within the first second), 2 s and 3 s are dropped, and R and RR come
// back in recording samples.
TEST(ClassicController, DetectionDropsTheFirstDetectionsAndScalesToTheRecording)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    WriteConstantRecording(folder.path, *controller, 256, 6);
    classic::SetCfgAna(classic::SCfgAna{0, 1, 0});
    std::vector<std::pair<int, int>> reports;
    controller->SetAnalysisPercentCallBack([&reports](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    ASSERT_EQ(controller->AnalysisQRS(), 1);
    std::vector<int> positions;
    controller->GetRPos(positions, 1024, 100000);
    EXPECT_EQ(positions, (std::vector<int>{1024, 1280, 1536}));
    EXPECT_EQ(controller->GetMapDecResult().size(), 3u) << "the earlier beats are gone";
    EXPECT_EQ(controller->GetDecResult(1280).RR, 256);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 50}})) << "one chunk read whole";
    controller->SetAnalysisPercentCallBack(nullptr);

    // Below 128 Hz nothing is detected; neither is anything without the recording.
    WriteConstantRecording(folder.path, *controller, 100, 6);
    EXPECT_EQ(controller->AnalysisQRS(), 0);
    EXPECT_TRUE(controller->GetMapDecResult().empty());
    WriteConstantRecording(folder.path, *controller, 256, 6);
    controller->SetWavePath((folder.path / "missing.dat").string());
    EXPECT_EQ(controller->AnalysisQRS(), 0);
}

// The settings' analysis leads pick the channels of the detector's pairs; a lead the recording
// does not have is read as channel 0 (first lead) or 1 (second lead).
TEST(ClassicController, DetectionReadsTheAnalysisLeadsOrTheFirstTwoChannels)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    WriteConstantRecording(folder.path, *controller, 256, 2);
    const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    const auto last = fake.Function<int (*)(const char*)>("FakeZipLastArgument");
    ASSERT_NE(last, nullptr);
    const struct {
        int channel1, channel2;
        int pair;  // first x 100000 + second, as the scripted detector keeps it
    } cases[] = {{0, 1, 100002}, {2, 0, 300001}, {10, 1, 100002}, {1, 10, 200002}, {7, 12, 100002}};
    for (const auto& c : cases) {
        classic::SetCfgAna(classic::SCfgAna{c.channel1, c.channel2, 0});
        controller->AnalysisQRS();
        EXPECT_EQ(last("QrsdetHolter"), c.pair) << c.channel1 << ", " << c.channel2;
    }
}

// The pre-analysis keeps every detection, reports the beats so far after each chunk and stops
// after the chunk that reaches 100 beats, keeping all of them.
TEST(ClassicController, PreAnalysisStopsAfterTheChunkThatReachesAHundredBeats)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    classic::SetCfgAna(classic::SCfgAna{0, 1, 0});
    std::vector<std::pair<int, int>> reports;
    controller->SetAnalysisPercentCallBack([&reports](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    const struct {
        int rate, seconds;
        size_t beats;
        std::vector<std::pair<int, int>> reports;
    } cases[] = {
        // One beat a second: 30 s give 30 beats in two chunks, the first second's included.
        {256, 30, 30, {{0, 20}, {0, 30}, {11, 100}}},
        // At 192 Hz the scripted detector confirms 30 beats a chunk: 90, then 120, and stop.
        {192, 200, 120, {{0, 30}, {0, 60}, {0, 90}, {0, 120}, {11, 100}}},
    };
    for (const auto& c : cases) {
        WriteConstantRecording(folder.path, *controller, c.rate, c.seconds);
        reports.clear();
        controller->AnalysisPartWaveData();
        EXPECT_EQ(controller->GetMapDecResult().size(), c.beats) << c.rate;
        EXPECT_EQ(reports, c.reports) << c.rate;
    }
    // At 192 Hz the pairs are not decimated: beats at 128, 256, ... 120 x 128.
    EXPECT_EQ(controller->GetDecResult(128).RR, 128);
    EXPECT_EQ(controller->GetDecResult(120 * 128).R, 120 * 128);
    EXPECT_EQ(controller->GetDecResult(121 * 128).R, 0);

    // No recording: no beats, and the end is reported all the same; likewise from the pool.
    controller->SetWavePath((folder.path / "missing.dat").string());
    reports.clear();
    controller->AnalysisPartWaveData();
    EXPECT_TRUE(controller->GetMapDecResult().empty());
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{11, 100}}));
    std::promise<int> ended;
    controller->SetAnalysisPercentCallBack([&ended](int kind, int percent) {
        if (kind == 11)
            ended.set_value(percent);
        return true;
    });
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    controller->BeginAnalysisPartData();
    EXPECT_EQ(ended.get_future().get(), 100);
    pool->QuitThreadPool();
    controller->SetAnalysisPercentCallBack(nullptr);
}

// The combined detector's beats keep its classes as they stand, take the analysis lead its lead
// word names, and the detector is given the whole recording as its range.
TEST(ClassicController, CombinedDetectionStoresTheDetectorsClassesAndLeads)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    WriteConstantRecording(folder.path, *controller, 256, 6);
    classic::SetCfgAna(classic::SCfgAna{2, 0, 0});
    const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    fake.Function<void (*)()>("FakeZipReset")();
    const SBeatDetItem items[] = {
        {0, 1, 0, 0, 300, 0, -1, -1, -1, -1},
        {3, 2, 5, 1, 600, 300, -1, -1, -1, -1},  // escape on the second lead
        {8, 0, 0, 0, 900, 300, -1, -1, -1, -1},
        {1, 1, 40, 0, 1200, 300, -1, -1, -1, -1},
    };
    fake.Function<void (*)(const SBeatDetItem*, int)>("FakeZipScriptBeats")(items, 4);
    std::vector<std::pair<int, int>> reports;
    controller->SetAnalysisPercentCallBack([&reports](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    ASSERT_EQ(controller->QrsAndTemplateAnalyseV2(true), 1);
    EXPECT_EQ(controller->GetMapDecResult().size(), 4u);
    const struct {
        int r, type, lead, sub, prematurity;
    } expected[] = {{300, classic::TEMPLATE_N, 2, 1, 0},
                    {600, classic::TEMPLATE_E, 0, 2, 5},
                    {900, classic::TEMPLATE_A, 2, 0, 0},
                    {1200, classic::TEMPLATE_V, 2, 1, 40}};
    for (const auto& e : expected) {
        const classic::tagDecResult beat = controller->GetDecResult(e.r);
        EXPECT_EQ(beat.R, e.r);
        EXPECT_EQ(beat.TemplateType, e.type) << e.r;
        EXPECT_EQ(beat.Channel, e.lead) << e.r;
        EXPECT_EQ(beat.SubTemplate, e.sub) << e.r;
        EXPECT_EQ(beat.Prematurity, e.prematurity) << e.r;
    }
    SBeatDetParam param;
    SBeatDetFileInfo info;
    int32_t leads[2] = {};
    char path[512] = {};
    fake.Function<void (*)(SBeatDetParam*, SBeatDetFileInfo*, int32_t*, char*, int)>("FakeZipLastDetection")(
        &param, &info, leads, path, sizeof path);
    EXPECT_EQ(info.rangeStart, 0);
    EXPECT_EQ(info.rangeEnd, 256 * 6) << "the recording's frames";
    EXPECT_EQ(leads[0], 2);
    EXPECT_EQ(leads[1], 0);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 50}, {11, 100}}));

    // A refusal leaves the beat map empty.
    fake.Function<void (*)(const char*, int)>("FakeZipScript")("BeatDetAnalyHolterDLL", -1);
    EXPECT_EQ(controller->QrsAndTemplateAnalyseV2(false), 0);
    EXPECT_TRUE(controller->GetMapDecResult().empty());
    controller->SetAnalysisPercentCallBack(nullptr);
}

// ---- template matching ----

// A 3-channel 256 Hz recording of 10 s: a beat shape on channel 1 at 2 s and 5 s, another at 8 s;
// beats at those R positions, the one at 5 s on lead 2.
fs::path WriteMatchRecording(const fs::path& folder, CFileCtrlEx& controller)
{
    const int rate = 256, channels = 3, frames = rate * 10;
    std::vector<char> bytes(static_cast<size_t>(frames) * channels * 2, 0);
    const auto put = [&](int frame, int channel, int16_t value) {
        const size_t at = (static_cast<size_t>(frame) * channels + static_cast<size_t>(channel)) * 2;
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    for (int k = -20; k <= 20; ++k) {
        put(2 * rate + k, 1, static_cast<int16_t>(1000 - 40 * std::abs(k)));
        put(5 * rate + k, 1, static_cast<int16_t>(1000 - 40 * std::abs(k)));
        put(8 * rate + k, 1, static_cast<int16_t>(-600 + 10 * k));
    }
    const fs::path file = folder / "match.dat";
    WriteBytes(file, bytes);
    SWaveInfo wave;
    wave.SampleRate = rate;
    wave.LeadType = channels;
    controller.SetWaveInfo(wave);
    controller.SetWavePath(file.string());
    CAutoLock lock(controller.GetDecResultLock());
    classic::BeatMap& beats = controller.GetMapDecResult();
    beats.clear();
    beats[2 * rate] = classic::tagDecResult{2 * rate, rate, 0, 0, 0, 1};
    beats[5 * rate] = classic::tagDecResult{5 * rate, rate, 0, 0, 0, 2};
    beats[8 * rate] = classic::tagDecResult{8 * rate, rate, 0, 0, 0, 1};
    return file;
}

TEST(ClassicController, TemplateMatchScoresTheBeatsWindowsWithTheLibrarysMatcher)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    WriteMatchRecording(folder.path, *controller);
    const int rate = 256;
    std::vector<int> scores{7};
    controller->TemplateMatch(WAVE_II, 2 * rate, {5 * rate, 8 * rate, 2 * rate}, scores);
    EXPECT_EQ(scores, (std::vector<int>{7, 1, 0, 1})) << "appended; the same shape on lead 1 matches";
    // On the template beat's own lead (1): the beat at 5 s lies on lead 2 and scores 0 unread.
    scores.clear();
    controller->TemplateMatch(2 * rate, {5 * rate, 8 * rate, 2 * rate, 3 * rate}, scores);
    EXPECT_EQ(scores, (std::vector<int>{0, 0, 1, 0})) << "no beat at 3 s: lead 0";
    scores.clear();
    controller->TemplateMatch(WAVE_II, 2 * rate, {}, scores);
    EXPECT_TRUE(scores.empty());
    controller->SetWavePath((folder.path / "missing.dat").string());
    controller->TemplateMatch(WAVE_II, 2 * rate, {5 * rate}, scores);
    EXPECT_TRUE(scores.empty()) << "no recording, no scores";
}

// ---- pacing ----

// A case folder <folder>/CASE with its pace file CASE.Pac; the recording in a day folder for a
// case of several days.
fs::path WritePaceCase(const fs::path& folder, int days, const std::vector<int32_t>& pulses, size_t bytes)
{
    return classictest::WriteCaseSideFile(folder, days, ".Pac", pulses, bytes);
}

using classictest::OpenCaseDays;

TEST(ClassicController, PacePulsesComeFromTheCasesPaceFileForTheAnalysedDay)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = 128;
    controller->SetWaveInfo(wave);
    std::vector<int> pulses;
    {
        // Day 3 at 128 Hz starts at 2 x 128 x 86400 = 22118400; its window is half-open.
        OpenCaseDays days(3, 3);
        controller->SetWavePath(WritePaceCase(folder.path / "three", 3, {5, 22118399, 22118400, 22118500, 33177600}, 100).string());
        EXPECT_EQ(controller->ReadPacePos(), 1);
        controller->CalcPacePos(pulses, -1, 40000000);
        EXPECT_EQ(pulses, (std::vector<int>{0, 100}));
    }
    // A file shorter than one entry reads as missing, and so does no file.
    controller->SetWavePath(WritePaceCase(folder.path / "short", 1, {1000}, 3).string());
    EXPECT_EQ(controller->ReadPacePos(), 0);
    controller->CalcPacePos(pulses, -1, 40000000);
    EXPECT_TRUE(pulses.empty());
    controller->SetWavePath((folder.path / "nowhere" / "rec.dat").string());
    EXPECT_EQ(controller->ReadPacePos(), 0);

    // One day: every pulse as stored; the range leaves out both bounds.
    controller->SetWavePath(WritePaceCase(folder.path / "one", 1, {999, 1000, 1500, 2000, 2001, 900}, 100).string());
    EXPECT_EQ(controller->ReadPacePos(), 1);
    controller->CalcPacePos(pulses, 1000, 2000);
    EXPECT_EQ(pulses, std::vector<int>{1500});
    controller->CalcPacePos(pulses, 999, 2001);
    EXPECT_EQ(pulses, (std::vector<int>{1000, 1500, 2000})) << "stops at the first pulse past the range";
}

TEST(ClassicController, PacingClassesMarkBeatsAndFailuresEvenWithoutABeat)
{
    TempFolder folder;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    controller->SetWavePath(WritePaceCase(folder.path, 1, {90, 4990, 600}, 100).string());
    ASSERT_EQ(controller->ReadPacePos(), 1);
    const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    const auto script = fake.Function<void (*)(const PaceClassItem*, int)>("FakeZipScriptPaceClass");
    ASSERT_NE(script, nullptr);
    // Not captured and tied to no beat; not captured at 5000, where no beat lies; ventricular
    // capture of the beat at 612.
    const PaceClassItem items[] = {{0, 0, 0, 0}, {0, 5000, 0, 0}, {2, 612, 0, 0}};
    script(items, 3);
    controller->AnalysisPace();
    std::vector<int> failures;
    controller->GetPaceRPos(failures, EVENT_PACE_FAILURE);
    EXPECT_EQ(failures, std::vector<int>{5000});
    EXPECT_EQ(controller->GetDecResult(612).TemplateType, classic::TEMPLATE_VP);
    EXPECT_EQ(controller->GetDecResult(100).TemplateType, classic::TEMPLATE_V);
    std::vector<int> paced;
    controller->GetPaceRPos(paced, EVENT_PACE_VENTRICULAR);
    EXPECT_TRUE(paced.empty()) << "paced-beat events are the event analysis'";

    // Without pulses the events are cleared and nothing is classified.
    controller->SetWavePath((folder.path / "none" / "rec.dat").string());
    controller->ReadPacePos();
    controller->AnalysisPace();
    controller->GetPaceRPos(failures, EVENT_PACE_FAILURE);
    EXPECT_TRUE(failures.empty());
}

// ---- both builds' records in one program ----

TEST(ClassicController, BeatsConvertBetweenTheTwoBuildsRecords)
{
    const struct {
        int older;
        ETemplateType engine;
    } classes[] = {
        {classic::TEMPLATE_N, TEMPLATE_N},     {classic::TEMPLATE_V, TEMPLATE_V},
        {classic::TEMPLATE_S, TEMPLATE_S},     {classic::TEMPLATE_E, TEMPLATE_VE},
        {classic::TEMPLATE_AP, TEMPLATE_AP},   {classic::TEMPLATE_VP, TEMPLATE_VP},
        {classic::TEMPLATE_AVP, TEMPLATE_AVP}, {classic::TEMPLATE_ABE, TEMPLATE_ABE},
        {classic::TEMPLATE_A, TEMPLATE_A},     {classic::TEMPLATE_BBB, TEMPLATE_BBB},
        {classic::TEMPLATE_FP, TEMPLATE_PF},   {classic::TEMPLATE_J, TEMPLATE_J},
    };
    for (const auto& c : classes) {
        const classic::tagDecResult older{512, 200, c.older, 3, 17, 2};
        const ::tagDecResult engine = classic::ToEngineBeat(older);
        EXPECT_EQ(engine.TemplateType, c.engine) << c.older;
        EXPECT_EQ(engine.R, 512);
        EXPECT_EQ(engine.RR, 200);
        EXPECT_EQ(engine.SubTemplate, 3);
        EXPECT_EQ(engine.Prematurity, 17);
        EXPECT_EQ(engine.Channel, 2);
        EXPECT_EQ(engine.QT, 0);
        const classic::tagDecResult back = classic::FromEngineBeat(engine);
        EXPECT_EQ(back.TemplateType, c.older);
        EXPECT_EQ(back.R, 512);
        EXPECT_EQ(back.Prematurity, 17);
    }
    EXPECT_EQ(classic::FromEngineTemplateType(TEMPLATE_SE), classic::TEMPLATE_E);
    EXPECT_EQ(classic::FromEngineTemplateType(TEMPLATE_JE), classic::TEMPLATE_E);
    EXPECT_EQ(classic::FromEngineTemplateType(TEMPLATE_X), classic::TEMPLATE_ALL);
    EXPECT_EQ(classic::FromEngineTemplateType(TEMPLATE_USER_FIRST), classic::TEMPLATE_ALL);
    EXPECT_EQ(classic::ToEngineTemplateType(12), TEMPLATE_ALL);

    // The engine's artefact class (4) is the older build's atrial paced class: the RR lists of
    // the two builds leave out different beats of the same numbers.
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    FillThreeBeats(*controller);
    std::vector<int> rr;
    controller->GetRRPeriod(rr, 100, 1000);
    EXPECT_EQ(rr.size(), 1u);
    {
        CAutoLock lock(controller->GetDecResultLock());
        controller->GetMapDecResult()[356].TemplateType = classic::TEMPLATE_AP;
    }
    controller->GetRRPeriod(rr, 100, 1000);
    EXPECT_EQ(rr.size(), 3u);
}

}  // namespace
