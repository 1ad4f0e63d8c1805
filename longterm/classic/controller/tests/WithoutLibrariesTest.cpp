// The older data controller when neither the algorithm library nor the packing library can be
// found: every entry is null and the compression wrappers answer -1 touching no file. Also what
// needs no library and runs under ThreadSanitizer without the window kit: the raced first use,
// a change notice from a pool job to a window that reads the beats on its own thread, template
// edits while the hourly, overview and QT jobs run, and the older settings groups as views of the
// one settings store.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/PackingLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterUpdate.h>

#include "ClassicNoLibraries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both libraries are looked for in an empty folder before the controller is made.
auto* const g_noLibraries = static_cast<classictest::NoLibrariesEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new classictest::NoLibrariesEnvironment));

TEST(ClassicControllerWithoutLibraries, FirstUseRacedFromEightThreadsMakesOneController)
{
    // The race counts only when no controller was made yet (this test first in its process).
    const bool first = CFileCtrlEx::ControllersMade() == 0;
    std::vector<CFileCtrlEx*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = CFileCtrlEx::GetInstance(); });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (CFileCtrlEx* controller : seen)
        EXPECT_EQ(controller, seen[0]);
    EXPECT_EQ(CFileCtrlEx::GetInstance(), seen[0]);
    EXPECT_EQ(CFileCtrlEx::ControllersMade(), 1) << (first ? "raced first use" : "made before the race");
}

TEST(ClassicControllerWithoutLibraries, EveryEntryIsNull)
{
    const classic::AlgorithmEntries& e = CFileCtrlEx::GetInstance()->GetAlgorithmEntries();
    const void* entries[] = {
        reinterpret_cast<const void*>(e.autoPowerSpectrum), reinterpret_cast<const void*>(e.rf),
        reinterpret_cast<const void*>(e.phaseFrequency),    reinterpret_cast<const void*>(e.xcorr),
        reinterpret_cast<const void*>(e.pih),               reinterpret_cast<const void*>(e.holterHrt),
        reinterpret_cast<const void*>(e.holterSingleHrt),   reinterpret_cast<const void*>(e.hrtAlgorithm),
        reinterpret_cast<const void*>(e.beatClassify),      reinterpret_cast<const void*>(e.beatReClassify),
        reinterpret_cast<const void*>(e.reClassPVC),        reinterpret_cast<const void*>(e.calST),
        reinterpret_cast<const void*>(e.qrsdetHolter),      reinterpret_cast<const void*>(e.freeQrsMemory),
        reinterpret_cast<const void*>(e.hcchrvAnalyse),     reinterpret_cast<const void*>(e.hhrvAnalyse),
        reinterpret_cast<const void*>(e.hPaceClass),        reinterpret_cast<const void*>(e.qtSynDetect),
        reinterpret_cast<const void*>(e.rhymthout),         reinterpret_cast<const void*>(e.mixdmlstChooseLead),
        reinterpret_cast<const void*>(e.highPassFilterHolter), reinterpret_cast<const void*>(e.beatDetAnalyHolterDLL),
        reinterpret_cast<const void*>(e.freeQrsMemoryV2),
    };
    for (size_t i = 0; i < std::size(entries); ++i)
        EXPECT_EQ(entries[i], nullptr) << "entry " << i;
    const holter_base::PackingEntries& p = CFileCtrlEx::GetInstance()->GetPackingEntries();
    EXPECT_EQ(p.encode, nullptr);
    EXPECT_EQ(p.decode, nullptr);
    EXPECT_EQ(p.isEncodeDone, nullptr);
    EXPECT_EQ(p.isDecodeDone, nullptr);
}

TEST(ClassicControllerWithoutLibraries, CompressionAnswersMinusOneAndTouchesNoFile)
{
    const fs::path source = g_noLibraries->m_folder / "rec.dat";
    const fs::path target = g_noLibraries->m_folder / "rec.dat.zip";
    {
        std::ofstream out(source, std::ios::binary);
        out << "recording";
    }
    const auto before = fs::last_write_time(source);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::u16string s = source.u16string(), t = target.u16string();
    EXPECT_EQ(controller->HolterCompression(s, t, 0), -1);
    EXPECT_EQ(controller->HolterDecompression(t, s, 0), -1);
    EXPECT_EQ(controller->HolterIsCompressComplete(s, t), -1);
    EXPECT_EQ(controller->HolterIsDecompressComplete(t, s), -1);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(fs::last_write_time(source), before);
    EXPECT_EQ(fs::file_size(source), 9u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(g_noLibraries->m_folder))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(ClassicControllerWithoutLibraries, TemplateMatchScoresZeroForEachBeatWithoutTheMatcher)
{
    const fs::path file = g_noLibraries->m_folder / "zeros.dat";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(256 * 3 * 2 * 4, '\0');
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    controller->SetWavePath(file.string());
    std::vector<int> scores;
    controller->TemplateMatch(WAVE_I, 300, {400, 500, 600}, scores);
    EXPECT_EQ(scores, (std::vector<int>{0, 0, 0}));
    controller->TemplateMatch(300, {}, scores);
    EXPECT_EQ(scores.size(), 3u);
}

// A window with a thread of its own that handles the change notice there, while the sender
// waits for it (the older build sends the notice synchronously).
class ThreadedWindow : public IHolterRefreshReceiver {
public:
    explicit ThreadedWindow(std::function<void()> onRefresh) : m_onRefresh(std::move(onRefresh))
    {
        m_thread = std::thread([this] { Run(); });
        CHolterUpdate::GetInstance()->SetModuleWnd(this);
    }
    ~ThreadedWindow() override
    {
        CHolterUpdate::GetInstance()->SetModuleWnd(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void OnHolterRefresh() override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const int wanted = ++m_asked;
        m_wake.notify_all();
        m_wake.wait(lock, [&] { return m_handled >= wanted; });
    }
    void OnHolterClose() override {}
    int Handled()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_handled;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return m_quit || m_asked > m_handled; });
            if (m_asked > m_handled) {
                lock.unlock();
                m_onRefresh();
                lock.lock();
                ++m_handled;
                m_wake.notify_all();
            } else if (m_quit) {
                return;
            }
        }
    }

    std::function<void()> m_onRefresh;
    std::mutex m_lock;
    std::condition_variable m_wake;
    int m_asked = 0;
    int m_handled = 0;
    bool m_quit = false;
    std::thread m_thread;
};

TEST(ClassicControllerWithoutLibraries, NoticeFromAPoolJobToAWindowReadingTheBeatsOnItsThreadFinishes)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    {
        CAutoLock lock(controller->GetDecResultLock());
        controller->GetMapDecResult()[100] = classic::tagDecResult{100, 100, 1, 0, 0, 0};
        controller->GetMapDecResult()[356] = classic::tagDecResult{356, 256, 8, 0, 0, 0};
    }
    std::atomic<int> nearest{0};
    ThreadedWindow window([&] { nearest = controller->GetNearestRPos(230); });
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    static std::mutex doneLock;
    static std::condition_variable doneWake;
    static bool done;
    done = false;
    ASSERT_EQ(pool->PostThreadPool(
                  [](void* argument) -> long {
                      static_cast<CFileCtrlEx*>(argument)->OnBeginTimeChanged();
                      std::lock_guard<std::mutex> lock(doneLock);
                      done = true;
                      doneWake.notify_all();
                      return 0;
                  },
                  controller),
              0);
    std::unique_lock<std::mutex> lock(doneLock);
    if (!doneWake.wait_for(lock, std::chrono::seconds(30), [] { return done; })) {
        // The pool thread and the window wait for each other for good.
        std::fprintf(stderr, "the notice from the pool job never finished: deadlock\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    lock.unlock();
    EXPECT_EQ(nearest.load(), 356);
    EXPECT_EQ(window.Handled(), 1);
    pool->QuitThreadPool();
}

// Template edits on one thread (beats relabelled, erased and added again, which measures their
// QT anew) while the pool runs the hourly table, the overview's three jobs and the QT table's
// rebuild and this thread reads the tables: every reader takes the QT containers under the lock
// their writers hold, and no accessor hands out a container a job may swap (a ThreadSanitizer
// build reports any other access). Afterwards the tables rebuilt once more hold every beat and a
// QT entry of each. Without the algorithm library every QT value is 0, the entries are made.
TEST(ClassicControllerWithoutLibraries, TemplateEditsWhileTheHourlyOverviewAndQtJobsRun)
{
    std::string pattern = (fs::temp_directory_path() / "classic-edits-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder(pattern);
    const int rate = 200;
    const int seconds = 3900;
    {
        std::ofstream out(folder / "rec.dat", std::ios::binary);
        const std::vector<char> zeros(static_cast<size_t>(rate) * (seconds + 100) * 3 * 2, 0);
        out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = rate;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    const int64_t now = CVelmoraDateTime::GetCurrentDateTime().GetDateTime();
    const int64_t nine = CVelmoraDateTime::AddMilliSecond(now, 9 * 3600000 - CVelmoraDateTime::MsOf(now));
    controller->SetBeginTime(CVelmoraDateTime(nine, 0));
    controller->SetWavePath((folder / "rec.dat").string());
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    info.Record.LeadType = 3;
    info.Record.SampleRate = rate;
    open->SetDiagnosisInfo(info);
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        for (int i = 0; i < seconds; ++i)
            beats[rate * i] = classic::tagDecResult{rate * i, i == 0 ? 0 : rate, classic::TEMPLATE_N, 0, 0, 0};
    }
    controller->CalcHR();
    controller->AnalysisQT();
    ASSERT_EQ(controller->GetQTResult().size(), static_cast<size_t>(seconds));

    std::atomic<bool> editing{true};
    std::thread editor([&] {
        for (int round = 0; round < 3; ++round) {
            for (int i = 5; i < seconds; i += 97) {
                const int r = rate * i;
                controller->ModifyRTemplate(r, classic::TEMPLATE_V, true);
                controller->ErasureRTemplate(r, true);
                classic::tagDecResult beat{r, rate, classic::TEMPLATE_N, 0, 0, 0};
                controller->AddRTemplate(beat, r + rate);
            }
        }
        editing = false;
    });
    std::atomic<int> hourTablesReady{0};
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(4), 0);
    size_t seen = 0;
    while (editing) {
        controller->BeginCalOverview();
        controller->BeginCalcHourHR([&hourTablesReady](uint32_t message, uintptr_t, intptr_t, platform::MessageDrop) {
            hourTablesReady += message == 1188 ? 1 : 0;
            return true;
        });
        controller->BeginAnalysisQT();
        seen += controller->GetHourHRInfo().size() + controller->GetQTCalcResult().size() +
                controller->GetQTResult().size() + controller->GetHR().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    editor.join();
    pool->QuitThreadPool();
    EXPECT_GT(seen, 0u);
    EXPECT_GT(hourTablesReady.load(), 0);

    // Every edited beat was added back as N and measured again.
    EXPECT_EQ(controller->GetQTResult().size(), static_cast<size_t>(seconds));
    controller->CalcHourHR();
    const std::vector<classic::SHourHRInfo> hours = controller->GetHourHRInfo();
    ASSERT_EQ(hours.size(), 2u) << "09:00:00--10:00, 10:00--10:06:40";
    int counted = 0;
    for (const classic::SHourHRInfo& hour : hours) {
        counted += hour.nBeats;
        EXPECT_EQ(hour.nVBeats, 0);
    }
    EXPECT_EQ(counted, seconds);
    controller->SetWavePath(std::string());
    std::error_code error;
    fs::remove_all(folder, error);
}

// The older groups read and change the one settings store: the fields they lack keep the
// store's values, and the analysis group reaches the ini through the store's own save.
TEST(ClassicSettings, OlderGroupsAreViewsOfTheOneStore)
{
    // The store's ini files live in the data folder, which must exist to be written.
    ::setenv("XDG_DATA_HOME", g_noLibraries->m_folder.c_str(), 1);
    fs::create_directories(g_noLibraries->m_folder / "TavrinNET");
    CEnvSingleton* store = CEnvSingleton::Instance();
    ::SCfgAna ana;
    store->GetCfgAna(ana);
    ana.MaxHrThreshold = 333;
    store->SetCfgAna(ana);
    classic::SetCfgAna(classic::SCfgAna{3, 5, 2});
    store->GetCfgAna(ana);
    EXPECT_EQ(ana.Channel1, 3);
    EXPECT_EQ(ana.Channel2, 5);
    EXPECT_EQ(ana.QTFormula, 2);
    EXPECT_EQ(ana.MaxHrThreshold, 333) << "a field the older group lacks";
    classic::SCfgAna older;
    classic::GetCfgAna(older);
    EXPECT_EQ(older.Channel1, 3);

    classic::SaveCfgAna(classic::SCfgAna{4, 6, 1});
    classic::SetCfgAna(classic::SCfgAna{0, 0, 0});
    store->InitParam();
    classic::GetCfgAna(older);
    EXPECT_EQ(older.Channel1, 4) << "read back from the ini";
    EXPECT_EQ(older.Channel2, 6);
    EXPECT_EQ(older.QTFormula, 1);

    ::SCfgArrhythmia arrhythmia;
    store->GetCfgArrhythmia(arrhythmia);
    classic::SCfgArrhythmia olderArrhythmia = classic::ToOlder(arrhythmia);
    EXPECT_EQ(olderArrhythmia.Arrest, arrhythmia.Arrest);
    EXPECT_EQ(olderArrhythmia.LongRRPeriod, arrhythmia.LongRRPeriod);
    EXPECT_EQ(olderArrhythmia.VTHB, arrhythmia.VTHB);
    olderArrhythmia.VTHB = 9;
    olderArrhythmia.LongRRPeriod = 3.5f;
    classic::SetCfgArrhythmia(olderArrhythmia);
    ::SCfgArrhythmia after;
    store->GetCfgArrhythmia(after);
    EXPECT_EQ(after.VTHB, 9);
    EXPECT_EQ(after.LongRRPeriod, 3.5f);
    EXPECT_EQ(after.BradBeatCnt, arrhythmia.BradBeatCnt);
    EXPECT_EQ(after.TachBeatCnt, arrhythmia.TachBeatCnt);

    ::SCfgST st;
    store->GetCfgST(st);
    st.ThirdPoint = 77;
    store->SetCfgST(st);
    classic::SCfgST olderSt;
    classic::GetCfgST(olderSt);
    olderSt.MeasuerPoint = 200;
    classic::SetCfgST(olderSt);
    store->GetCfgST(st);
    EXPECT_EQ(st.MeasuerPoint, 200);
    EXPECT_EQ(st.ThirdPoint, 77);
}

}  // namespace
