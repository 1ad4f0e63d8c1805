// The progress dialogs of the older module, offscreen with the shipped Chinese language file, run
// modally while their reports come from other threads: the controller's real pool jobs (with the
// engine tests' scripted VelmoraZip) where they exist, else the dialog's own progress callable or
// the template-wave message, called or posted from a thread of the test as the jobs do.
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/UiText.h>
#include <LongTermTestLanguage.h>
#include <VelmoraZip/BeatDetect.h>
#include <platform/Library.h>
#include <platform/ui/Application.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Shown = std::vector<std::pair<int, QString>>;

// The text of the module's string table; a test fails when the shipped file lacks it.
QString LibT(unsigned id)
{
    const QString text = holter_ui::LibText(id);
    if (text.isEmpty())
        ADD_FAILURE() << "no text " << id << " in " << CLanguageLocale::FileName();
    return text;
}

// Runs the dialog modally; once its loop runs, `feed` runs on a thread of its own (joined before
// returning). Every change the dialog shows is recorded in order.
int RunFed(CVelmoraProgressBaseDlg& dialog, const std::function<void()>& feed, Shown& shown)
{
    QObject::connect(&dialog, &CVelmoraProgressBaseDlg::ProgressShown,
                     [&shown](int percent, const QString& text) { shown.emplace_back(percent, text); });
    std::thread feeder;
    bool started = false;
    // Twice deferred: after what the dialog posts itself when it opens (its job's start).
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            feeder = std::thread(feed);
            started = true;
        });
    });
    const int code = dialog.DoModal();
    // A dialog its own job ended early starts the feed afterwards all the same.
    while (!started)
        QCoreApplication::processEvents();
    if (feeder.joinable())
        feeder.join();
    QCoreApplication::processEvents();
    return code;
}

// Keeps the controller's jobs from touching the beats (they wait on the beat lock) until released;
// the lock is held by a thread of its own.
class BeatLockHolder {
public:
    BeatLockHolder()
    {
        m_thread = std::thread([this] {
            CAutoLock lock(CFileCtrlEx::GetInstance()->GetDecResultLock());
            std::unique_lock<std::mutex> held(m_lock);
            m_locked = true;
            m_changed.notify_all();
            m_changed.wait(held, [this] { return m_release; });
        });
        std::unique_lock<std::mutex> held(m_lock);
        m_changed.wait(held, [this] { return m_locked; });
    }
    ~BeatLockHolder() { Release(); }
    void Release()
    {
        {
            std::lock_guard<std::mutex> held(m_lock);
            m_release = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_locked = false;
    bool m_release = false;
    std::thread m_thread;
};

// Keeps every thread of the long-term pool busy, so the job a dialog starts waits in the queue
// until released (the pool hands jobs to its threads in turn: one blocker per thread). Releasing
// lets the waiting jobs run and waits until they have ended, so none reports into a later dialog.
class PoolHolder {
public:
    PoolHolder() { Hold(); }
    ~PoolHolder() { Release(); }
    void Release()
    {
        if (!m_holding)
            return;
        Open();
        Hold();  // a second round of blockers runs only after every earlier job of each thread
        Open();
    }

private:
    void Hold()
    {
        std::unique_lock<std::mutex> held(m_lock);
        m_release = false;
        m_running = 0;
        const long threads = CThreadManager::GetInstance()->GetThreadPool();
        ASSERT_GT(threads, 0);
        for (long i = 0; i < threads; ++i)
            CThreadManager::GetInstance()->PostThreadPool(&PoolHolder::Block, this);
        m_changed.wait(held, [&] { return m_running == threads; });
        m_holding = true;
    }
    void Open()
    {
        std::unique_lock<std::mutex> held(m_lock);
        m_release = true;
        m_changed.notify_all();
        m_changed.wait(held, [&] { return m_running == 0; });
        m_holding = false;
    }
    static long Block(void* holder)
    {
        auto* self = static_cast<PoolHolder*>(holder);
        std::unique_lock<std::mutex> held(self->m_lock);
        ++self->m_running;
        self->m_changed.notify_all();
        self->m_changed.wait(held, [&] { return self->m_release; });
        --self->m_running;
        self->m_changed.notify_all();
        return 0;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    long m_running = 0;
    bool m_release = false;
    bool m_holding = false;
};

// Waits for the controller's next job end with a callable of the test's own.
class JobEndWatch {
public:
    JobEndWatch()
    {
        CFileCtrlEx::GetInstance()->SetAnalysisPercentCallBack([this](int kind, int percent) {
            std::lock_guard<std::mutex> held(m_lock);
            if (kind == 11) {
                m_end = percent;
                m_changed.notify_all();
            }
            return true;
        });
    }
    ~JobEndWatch() { CFileCtrlEx::GetInstance()->SetAnalysisPercentCallBack(nullptr); }
    int Wait()
    {
        std::unique_lock<std::mutex> held(m_lock);
        m_changed.wait(held, [this] { return m_end != 0; });
        return m_end;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_end = 0;
};

// The controller binds the scripted library when it is made (in the first test).
class DialogLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
};
const auto* const g_dialogLibraryEnvironment = ::testing::AddGlobalTestEnvironment(new DialogLibraryEnvironment);

const platform::Library& DialogFakeZip()
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    return fake;
}

// A silent three-channel recording of 60 s at 256 Hz as the open case, and the scripted
// detector's beats (none for `beats` 0).
class ProgressDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "classic-dialogs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        const fs::path recording = root / "rec.dat";
        std::ofstream(recording, std::ios::binary) << std::string(256 * 60 * 3 * 2, '\0');
        info.Record.SampleRate = 256;
        info.Record.LeadType = 3;
        info.Record.DataFilePath = recording.string();
        info.Record.RstFilePath = (root / "rec.Rst").string();
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        SWaveInfo wave;
        wave.SampleRate = 256;
        wave.LeadType = 3;
        controller->SetWaveInfo(wave);
        controller->SetWavePath(recording.string());
        DialogFakeZip().Function<void (*)()>("FakeZipReset")();
        ScriptBeats(40);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(root, error);
    }
    static void ScriptBeats(int count)
    {
        std::vector<SBeatDetItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(SBeatDetItem{0, 1, 0, 0, 512 + 256 * i, 256, -1, -1, -1, -1});
        DialogFakeZip().Function<void (*)(const SBeatDetItem*, int)>("FakeZipScriptBeats")(
            items.empty() ? nullptr : items.data(), count);
    }
    static void SavePicture(QWidget& dialog, const char* name)
    {
        const QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }

    fs::path root;
    SDiagnosisInfo info;
};

// ---- CDlgReadPercent ----

TEST_F(ProgressDialogs, ReadPercentEndsOnAHundredOrAFailure)
{
    const struct {
        std::vector<int> percents;
        bool finished;
        std::vector<int> bar;  // the positions shown
    } cases[] = {{{55, 100}, true, {55}}, {{-1}, false, {}}, {{30, -1}, false, {30}}};
    for (const auto& c : cases) {
        PoolHolder jobsWait;  // the real reading job waits while the test reports
        CDlgReadPercent dialog;
        dialog.SetCase(info);
        dialog.SetMode(0);
        Shown shown;
        const int code = RunFed(dialog, [&] {
            for (int percent : c.percents)
                dialog.OnReadPercent(6, percent);
        }, shown);
        EXPECT_EQ(code, platform::ui::IDOK);
        EXPECT_EQ(dialog.IsFinished(), c.finished);
        std::vector<int> bar;
        for (const auto& [percent, text] : shown)
            bar.push_back(percent);
        EXPECT_EQ(bar, c.bar);
        EXPECT_EQ(dialog.GetTitle(), LibT(302));
        EXPECT_EQ(dialog.StaticText()->text(), LibT(320));
        // A report after the run changes nothing.
        dialog.OnReadPercent(6, 77);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.ProgressBar()->value(), c.bar.empty() ? 0 : c.bar.back());
    }
}

TEST_F(ProgressDialogs, ReadPercentTakesTheCallersTextsAndOpensTheCase)
{
    PoolHolder jobsWait;
    SDiagnosisInfo other = info;
    other.Record.BeginRecordTime = (int64_t{45000} << 32) + 3600000;
    CDlgReadPercent dialog;
    dialog.SetCase(other);
    dialog.SetMode(2).SetTitleText(QStringLiteral("导出"));
    dialog.SetInfoText(QStringLiteral("正在导出"));
    Shown shown;
    RunFed(dialog, [&] {
        dialog.OnReadPercent(6, 40);
        dialog.OnReadPercent(6, 100);
    }, shown);
    SavePicture(dialog, "read-percent");
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("导出"));
    EXPECT_EQ(dialog.StaticText()->text(), QStringLiteral("正在导出"));
    CVelmoraDateTime begin;
    CFileCtrlEx::GetInstance()->GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), other.Record.BeginRecordTime);
    std::string path;
    CFileCtrlEx::GetInstance()->GetDataFilePath(path);
    EXPECT_EQ(path, other.Record.DataFilePath);
}

// ---- CDlgAnsProgress ----

// The reports of a whole analysis held back on the beat lock; the dialog's callable fed from
// another thread. After the run the job goes on, and its reports reach nobody.
TEST_F(ProgressDialogs, AnsProgressShowsTheStepTextOfEachKind)
{
    BeatLockHolder jobWaits;
    Shown shown;
    {
        CDlgAnsProgress dialog;
        const int code = RunFed(dialog, [&] {
            dialog.OnAnalysisPercent(0, 20);
            dialog.OnAnalysisPercent(9, 30);
            // the pre-analysis' last chunk: 115 beats found
            dialog.OnAnalysisPercent(0, 115);
            dialog.OnAnalysisPercent(11, 100);
        }, shown);
        EXPECT_EQ(code, platform::ui::IDOK);
        EXPECT_EQ(shown, (Shown{{20, holter_ui::FormatPercent(LibT(15502), 20)},
                                {30, QString()},
                                {100, holter_ui::FormatPercent(LibT(15502), 100)},
                                {100, QString()}}));
        EXPECT_EQ(dialog.ProgressBar()->value(), 100);
        EXPECT_EQ(dialog.GetTitle(), LibT(15512));
        dialog.OnAnalysisPercent(0, 77);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.size(), 4u) << "a report after the run changes nothing";
    }
    // The job still runs; the dialog is gone. The job ends as usual.
    JobEndWatch end;
    jobWaits.Release();
    EXPECT_EQ(end.Wait(), 100);
}

TEST_F(ProgressDialogs, AnsProgressEndsAFailedJobWithCancel)
{
    BeatLockHolder jobWaits;
    CDlgAnsProgress dialog;
    Shown shown;
    const int code = RunFed(dialog, [&] {
        dialog.OnAnalysisPercent(3, 50);
        dialog.OnAnalysisPercent(11, -1);
    }, shown);
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(shown, (Shown{{50, holter_ui::FormatPercent(LibT(15504), 50)}, {-1, QString()}}));
    // The job still runs; it ends here, before a later test of the same process changes the beats
    // its save reads.
    JobEndWatch end;
    jobWaits.Release();
    end.Wait();
}

// The whole analysis through the dialog as the entry object runs it: the real job's reports.
TEST_F(ProgressDialogs, AnsProgressRunsTheWholeAnalysis)
{
    const struct {
        int beats;
        int code;
    } cases[] = {{40, platform::ui::IDOK}, {0, platform::ui::IDCANCEL}};
    for (const auto& c : cases) {
        ScriptBeats(c.beats);
        CDlgAnsProgress dialog;
        Shown shown;
        EXPECT_EQ(RunFed(dialog, [] {}, shown), c.code) << c.beats;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().first, c.code == platform::ui::IDOK ? 100 : -1);
        if (c.beats != 0) {
            EXPECT_EQ(CFileCtrlEx::GetInstance()->GetMapDecResult().size(), static_cast<size_t>(c.beats));
            SavePicture(dialog, "analysis-progress");
        }
    }
}

TEST_F(ProgressDialogs, AnsProgressModeZeroRunsThePreAnalysis)
{
    CDlgAnsProgress dialog;
    Shown shown;
    EXPECT_EQ(RunFed(dialog.SetMode(0), [] {}, shown), platform::ui::IDOK);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (std::pair<int, QString>{100, QString()}));
}

// ---- CAllAnaProgress ----

// The QT job reports (3, 100) and then (11, 100): the text and the bar change once. The ST job
// reports each third once.
TEST_F(ProgressDialogs, AllAnaProgressShowsARepeatedPercentOnce)
{
    const struct {
        CAllAnaProgress::EAnalType type;
        unsigned title, format;
        std::vector<int> shown;
    } cases[] = {{CAllAnaProgress::ANALTYPE_QT, 12664, 12665, {100}},
                 {CAllAnaProgress::ANALTYPE_ST, 12666, 12667, {33, 66, 100}}};
    for (const auto& c : cases) {
        CAllAnaProgress dialog;
        dialog.SetAnalType(c.type);
        Shown shown;
        EXPECT_EQ(RunFed(dialog, [] {}, shown), platform::ui::IDOK) << c.type;
        Shown expected;
        for (int percent : c.shown)
            expected.emplace_back(percent, holter_ui::FormatPercent(LibT(c.format), percent));
        EXPECT_EQ(shown, expected) << c.type;
        EXPECT_EQ(dialog.GetTitle(), LibT(c.title));
        if (c.type == CAllAnaProgress::ANALTYPE_ST)
            SavePicture(dialog, "one-analysis-progress");
    }
}

// The long HRV runs on the older HRV data manager, which reports to the dialog's callable.
TEST_F(ProgressDialogs, AllAnaProgressRunsTheLongHrvThroughTheHrvDataManager)
{
    CAllAnaProgress dialog;
    dialog.SetAnalType(CAllAnaProgress::ANALTYPE_HRV);
    Shown shown;
    EXPECT_EQ(RunFed(dialog, [] {}, shown), platform::ui::IDOK);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (std::pair<int, QString>{100, holter_ui::FormatPercent(LibT(12669), 100)}));
    EXPECT_EQ(dialog.GetTitle(), LibT(12668));
}

TEST_F(ProgressDialogs, AllAnaProgressEndsAFailedJobWithCancel)
{
    PoolHolder jobWaits;  // the real event analysis waits while the test reports
    CAllAnaProgress dialog;
    dialog.SetAnalType(CAllAnaProgress::ANALTYPE_EVENT);
    Shown shown;
    const int code = RunFed(dialog, [&] {
        dialog.AnaProc(10, 40);
        dialog.AnaProc(10, 40);
        dialog.AnaProc(11, -1);
    }, shown);
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(shown, (Shown{{40, holter_ui::FormatPercent(LibT(12673), 40)}, {-1, holter_ui::FormatPercent(LibT(12673), -1)}}));
}

// ---- CReadDataProgressDlg ----

// Posts the template-wave message from another thread, as the controller's jobs do.
void PostWave(CReadDataProgressDlg& dialog, intptr_t count, intptr_t total)
{
    platform::ui::PostWindowMessage(&dialog, WM_TEMPLATE_WAVE_PROGRESS, static_cast<uintptr_t>(count), total);
}

TEST_F(ProgressDialogs, ReadDataProgressEndsWhenEveryJobHasFinishedOrAtAHundred)
{
    const struct {
        bool clear;
        std::vector<std::pair<intptr_t, intptr_t>> messages;
        std::vector<int> shown;
    } cases[] = {
        // The fourth of four finished jobs ends it: the 50 % between the third and the fourth is
        // shown, the message after the end is not.
        {true, {{-2, 4}, {-1, 0}, {-1, 0}, {-1, 0}, {500, 1000}, {-1, 0}, {500, 1000}}, {50}},
        // Beat counts: 50 %, then 100 % and the end.
        {false, {{500, 1000}, {500, 1000}, {500, 1000}}, {50, 100}},
        // A total of 0 shows nothing; more beats than the total show as 100 %.
        {false, {{10, 0}, {500, 1000}, {500, 1000}}, {51, 100}},
    };
    for (const auto& c : cases) {
        PoolHolder jobsWait;  // the real template-wave jobs wait while the test posts
        CReadDataProgressDlg dialog;
        dialog.SetWaveType(WAVE_II);
        dialog.SetRPositions({512, 768});
        dialog.SetWindowLength();
        if (c.clear)
            dialog.SetClearMode();
        Shown shown;
        const int code = RunFed(dialog, [&] {
            for (const auto& [count, total] : c.messages)
                PostWave(dialog, count, total);
        }, shown);
        EXPECT_EQ(code, platform::ui::IDOK);
        QCoreApplication::processEvents();
        const unsigned format = c.clear ? 18526 : 18524;
        Shown expected;
        for (int percent : c.shown)
            expected.emplace_back(percent, holter_ui::FormatPercent(LibT(format), percent));
        EXPECT_EQ(shown, expected) << c.clear;
        EXPECT_EQ(dialog.GetTitle(), LibT(c.clear ? 18525 : 18523));
        EXPECT_EQ(dialog.ProgressBar()->value(), c.shown.back());
        if (&c == &cases[1])
            SavePicture(dialog, "template-wave-progress");
    }
}

// ---- CReadOrgDataDlg ----

TEST_F(ProgressDialogs, ReadOrgDataEndsOnAHundredOrAFailure)
{
    for (int last : {100, -1}) {
        PoolHolder jobsWait;
        CReadOrgDataDlg dialog;
        dialog.SetCase(info);
        Shown shown;
        EXPECT_EQ(RunFed(dialog, [&] {
            dialog.OnReadPercent(6, 45);
            dialog.OnReadPercent(6, last);
        }, shown), platform::ui::IDOK);
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_EQ(dialog.GetTitle(), LibT(15519));
    }
}

}  // namespace
