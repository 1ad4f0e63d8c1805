// The analysis manager with logging fake steps: which steps run, in which order, where (behind
// a progress dialog on a pool thread, or inline), how many progress dialogs were shown, and the
// result-file operations through the real result-file service.
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterAnalysisManager/ProgressDlg.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterStatisticsInterface.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* RunnerName(EHolterRunner kind)
{
    switch (kind) {
    case EHolterRunner::PrevQRS: return "PrevQRS";
    case EHolterRunner::QRS: return "QRS";
    case EHolterRunner::Template: return "Template";
    case EHolterRunner::Event: return "Event";
    case EHolterRunner::PatientEvent: return "PatientEvent";
    case EHolterRunner::Pace: return "Pace";
    case EHolterRunner::QT: return "QT";
    case EHolterRunner::ST: return "ST";
    case EHolterRunner::HRT: return "HRT";
    case EHolterRunner::HRVShort: return "HRVShort";
    case EHolterRunner::HRVLong: return "HRVLong";
    }
    return "?";
}

const char* StatisticsName(EHolterStatistics kind)
{
    switch (kind) {
    case EHolterStatistics::Template: return "StaticTemplate";
    case EHolterStatistics::Event: return "StaticEvent";
    case EHolterStatistics::QRS: return "StaticQRS";
    case EHolterStatistics::ST: return "StaticST";
    case EHolterStatistics::HRV: return "StaticHRV";
    }
    return "?";
}

struct StepLog {
    std::mutex lock;
    std::vector<std::string> steps;   // in the order they ran
    std::vector<std::string> where;   // "pool" (a pool thread) or "gui" (the GUI thread)
    std::vector<std::string> paths;   // the recording each runner was given
    std::string firstStepSaw;         // the segment, added and deleted list sizes seen by the first step
    std::vector<std::string> slow;    // steps that take a while, so that a missing wait shows
    bool beatsFound = true;           // the beat detection finds a beat

    void Add(const std::string& name, const std::string& path = {})
    {
        if (std::find(slow.begin(), slow.end(), name) != slow.end())
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        std::lock_guard<std::mutex> guard(lock);
        if (steps.empty()) {
            CHolterDataManager* store = CHolterDataManager::GetInstance();
            firstStepSaw = std::to_string(store->GetSementRst()->GetSize()) + "," +
                           std::to_string(store->GetUserAddEventRst()->GetSize()) + "," +
                           std::to_string(store->GetUserDelEventRst()->GetSize());
        }
        steps.push_back(name);
        const bool gui = QThread::currentThread() == qApp->thread();
        where.push_back(gui ? "gui" : "pool");
        paths.push_back(path);
    }
};

class LoggingRunner : public CHolterAnalyseInterface {
public:
    LoggingRunner(StepLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void InitParam() override {}
    long Analyse() override
    {
        ReportProgress(40);
        m_log.Add(m_name, m_strFilePath);
        // The beat detection finds a beat unless the test says the recording has none.
        if (m_name == "QRS" && m_log.beatsFound)
            CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(1000, tagDecResult{});
        ReportProgress(80);
        return 0;
    }

private:
    StepLog& m_log;
    std::string m_name;
};

class LoggingStatistics : public CHolterStatisticsInterface {
public:
    LoggingStatistics(StepLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Update(CHolterDataSubjectInterface*) override {}
    void ExecuteStatistics() override
    {
        ReportProgress(50);
        m_log.Add(m_name);
        ReportFinished();
    }

private:
    StepLog& m_log;
    std::string m_name;
};

class LoggingFactory : public CHolterStepFactory {
public:
    explicit LoggingFactory(StepLog& log) : m_log(log) {}
    std::unique_ptr<CHolterAnalyseInterface> MakeRunner(EHolterRunner kind) override
    {
        return std::make_unique<LoggingRunner>(m_log, RunnerName(kind));
    }
    std::unique_ptr<CHolterStatisticsInterface> MakeStatistics(EHolterStatistics kind) override
    {
        return std::make_unique<LoggingStatistics>(m_log, StatisticsName(kind));
    }

private:
    StepLog& m_log;
};

// Counts the progress dialogs shown and keeps their titles.
class DialogCounter : public QObject {
public:
    int shown = 0;
    std::vector<QString> titles;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CProgressDlg*>(object)) {
                ++shown;
                titles.push_back(dialog->GetTitle());
            }
        return false;
    }
};

class AnalyseManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("manager-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        data = folder / "x_1.DAT";
        {
            // Ten seconds of three silent leads at 128 Hz.
            std::ofstream out(data, std::ios::binary);
            std::vector<char> zeros(3 * 128 * 10 * 2, 0);
            out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        }
        SetCase(1);
        SetPacing(1);
        manager = CHolterAnalyseManager::GetInstance();
        manager->SetStepFactory(&factory);
        qApp->installEventFilter(&dialogs);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&dialogs);
        manager->SetStepFactory(nullptr);
        CHolterDataManager* store = CHolterDataManager::GetInstance();
        store->ClearQrsRst();
        store->ClearPaceEventRst();
        store->ClearSegmentRst();
        store->ClearUserAddEventRst();
        store->ClearUserDelEventRst();
        std::filesystem::remove_all(folder);
    }

    void SetCase(int paceSwitch)
    {
        SRecordInfo record;
        record.DataFilePath = data.string();
        record.RstFilePath = data.string() + "Rst";
        record.RstOrgFilePath = data.string() + "RstOrg";
        record.LeadType = 3;
        record.SampleRate = 128;
        record.PaceSwitch = paceSwitch;
        SDiagnosisInfo info;
        info.Record = record;
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
    }
    static void SetPacing(int on)
    {
        SCfgPace pace;
        pace.OpenQbAlys = static_cast<int16_t>(on);
        CEnvSingleton::Instance()->SetCfgPace(pace);
    }

    std::filesystem::path folder;
    std::filesystem::path data;
    StepLog log;
    LoggingFactory factory{log};
    DialogCounter dialogs;
    CHolterAnalyseManager* manager = nullptr;
};

}  // namespace

TEST_F(AnalyseManager, FullAnalysisEmptiesTheUserListsThenRunsEveryStepInOrder)
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterVectorData<SEvent> events;
    SEvent event;
    event.Type = 10;
    event.Begin = 100;
    event.End = 200;
    events.Add(event);
    store->GetUserAddEventRst()->AddKey(10, events);
    store->GetUserDelEventRst()->AddKey(10, events);
    CHolterVectorData<SSegment> strips;
    strips.Add(SSegment{});
    store->GetSementRst()->AddKey(10, strips);

    EXPECT_EQ(manager->ExecuteOperation(ANALYSE_ALL), ANALYSIS_DONE);

    const std::vector<std::string> order = {"QRS", "Pace", "StaticTemplate", "QT", "ST", "HRT", "HRVLong", "Event",
                                            "PatientEvent", "StaticQRS", "StaticST", "StaticEvent", "StaticHRV"};
    EXPECT_EQ(log.steps, order);
    EXPECT_EQ(log.firstStepSaw, "0,0,0");
    // Every step but the HRV statistics behind a dialog of its own on a pool thread.
    std::vector<std::string> where(order.size(), "pool");
    where.back() = "gui";
    EXPECT_EQ(log.where, where);
    EXPECT_EQ(dialogs.shown, 12);
    for (size_t i = 0; i < log.steps.size(); ++i)
        if (log.steps[i].rfind("Static", 0) != 0)
            EXPECT_EQ(log.paths[i], data.string()) << log.steps[i];
}

TEST_F(AnalyseManager, DispatchRunsTheStepsOfEachNumber)
{
    struct Case {
        const char* what;
        std::function<long(CHolterAnalyseManager*)> call;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"operation 1", [](auto* m) { return m->ExecuteOperation(ANALYSE_PREV_QRS); }, {"PrevQRS"}},
        {"operation 3", [](auto* m) { return m->ExecuteOperation(ANALYSE_TEMPLATE); }, {"Template"}},
        {"operation 7", [](auto* m) { return m->ExecuteOperation(ANALYSE_ST); }, {"ST", "StaticST"}},
        {"operation 9", [](auto* m) { return m->ExecuteOperation(ANALYSE_HRV_SHORT); }, {"HRVShort"}},
        {"operation 11", [](auto* m) { return m->ExecuteOperation(static_cast<EAnalyseType>(11)); }, {}},
        {"statistics 0", [](auto* m) { return m->ExecuteStatic(STATISTICS_TEMPLATE); }, {"StaticTemplate"}},
        {"statistics 1", [](auto* m) { return m->ExecuteStatic(STATISTICS_QRS); }, {"StaticQRS"}},
        {"statistics 2", [](auto* m) { return m->ExecuteStatic(static_cast<EStatisticsType>(2)); }, {}},
        {"statistics 4", [](auto* m) { return m->ExecuteStatic(static_cast<EStatisticsType>(4)); }, {}},
        {"statistics 5", [](auto* m) { return m->ExecuteStatic(STATISTICS_OVERVIEW); },
         {"StaticQRS", "StaticST", "StaticEvent", "StaticHRV"}},
    };
    for (const Case& c : cases) {
        log.steps.clear();
        EXPECT_EQ(c.call(manager), 0) << c.what;
        EXPECT_EQ(log.steps, c.steps) << c.what;
    }
}

TEST_F(AnalyseManager, PacingRunsOnlyWithBothSwitchesOnAndOtherwiseEmptiesThePacingEvents)
{
    struct Case {
        int setting;
        int caseFlag;
        bool runs;
    };
    for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}, Case{0, 0, false}}) {
        SetPacing(c.setting);
        SetCase(c.caseFlag);
        SPVCEvent paced;
        paced.Type = 90;
        paced.Begin = paced.End = 500;
        CHolterDataManager::GetInstance()->GetPaceEventRst()->AddKey(500, paced);
        log.steps.clear();
        dialogs.shown = 0;

        EXPECT_EQ(manager->ExecuteOperation(ANALYSE_PACE), 0);

        const std::string what = "setting " + std::to_string(c.setting) + ", case " + std::to_string(c.caseFlag);
        EXPECT_EQ(log.steps, c.runs ? std::vector<std::string>{"Pace"} : std::vector<std::string>{}) << what;
        EXPECT_EQ(dialogs.shown, c.runs ? 1 : 0) << what;
        if (!c.runs)
            EXPECT_EQ(CHolterDataManager::GetInstance()->GetPaceEventRst()->GetSize(), 0) << what;
        CHolterDataManager::GetInstance()->ClearPaceEventRst();
    }
}

TEST_F(AnalyseManager, ResultFileTypeZeroWritesAndEveryOtherTypeReads)
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    tagDecResult beat{};
    beat.R = 640;
    store->GetQrsRst()->AddKey(beat.R, beat);
    const std::filesystem::path rst = data.string() + "Rst";

    EXPECT_EQ(manager->ExecuteRstFileOperation(RST_FILE_WRITE), 0);
    ASSERT_TRUE(std::filesystem::exists(rst));
    EXPECT_EQ(dialogs.shown, 1);

    for (int type : {1, 2}) {
        store->ClearQrsRst();
        EXPECT_EQ(manager->ExecuteRstFileOperation(static_cast<ERstFileType>(type)), 0);
        EXPECT_EQ(store->GetQrsRst()->GetSize(), 1) << "type " << type;
    }
    // Reading never writes: a read with the beat map changed leaves the file as it was.
    const auto size = std::filesystem::file_size(rst);
    const auto stamp = std::filesystem::last_write_time(rst);
    store->GetQrsRst()->AddKey(1280, beat);
    manager->ExecuteRstFileOperation(RST_FILE_READ);
    EXPECT_EQ(std::filesystem::file_size(rst), size);
    EXPECT_EQ(std::filesystem::last_write_time(rst), stamp);
    EXPECT_EQ(dialogs.shown, 4);
}

TEST_F(AnalyseManager, ParallelFullAnalysisHoldsItsGatesAndJoinsBothBatches)
{
    // The steps log themselves; the gates say what must have run before what. The steps a gate
    // or a join waits for are slow, so that a missing wait lets a later step overtake them.
    log.slow = {"HRT", "StaticTemplate", "StaticQRS"};
    EXPECT_EQ(manager->AnalyseAllV2(), 0);
    const std::vector<std::string>& steps = log.steps;
    auto at = [&](const std::string& name, int nth = 0) {
        int seen = 0;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == name && seen++ == nth)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ((std::vector<std::string>(steps.begin(), steps.begin() + 3)),
              (std::vector<std::string>{"QRS", "ST", "QT"}));
    for (const char* first : {"Event", "StaticTemplate", "HRT"})
        ASSERT_GE(at(first), 3) << first;
    const int firstBatchEnd =
        std::max({at("Event"), at("StaticTemplate"), at("HRT"), at("StaticHRV", 0)});
    // The second batch starts after the whole first batch has been joined.
    for (const char* second : {"StaticQRS", "StaticEvent", "StaticST"})
        EXPECT_GT(at(second), firstBatchEnd) << second;
    EXPECT_GT(at("StaticHRV", 1), firstBatchEnd);
    // The event statistics wait for the QRS statistics that rebuild the hourly records.
    EXPECT_GT(at("StaticEvent"), at("StaticQRS"));
    // The three analyses in front ran behind dialogs; the pool jobs ran without any.
    EXPECT_EQ(dialogs.shown, 3);
    for (size_t i = 3; i < log.where.size(); ++i)
        EXPECT_EQ(log.where[i], "pool") << steps[i];
}

TEST_F(AnalyseManager, AStepOutlivesItsFinalReportUntilThePoolJobHasReturned)
{
    // A runner that still works after its final report (as the engine's runners do when they
    // report from inside Analyse): the manager must not destroy it before the job returned.
    struct Flags {
        std::atomic<bool> destroyed{false};
        std::atomic<bool> destroyedWhileRunning{false};
        std::atomic<bool> returned{false};
    };
    struct LateRunner : CHolterAnalyseInterface {
        Flags* flags;
        explicit LateRunner(Flags* f) : flags(f) {}
        ~LateRunner() override { flags->destroyed = true; }
        void InitParam() override {}
        long Analyse() override
        {
            ReportFinished();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            flags->destroyedWhileRunning = flags->destroyed.load();
            flags->returned = true;
            return 0;
        }
    };
    struct LateFactory : CHolterStepFactory {
        Flags flags;
        std::unique_ptr<CHolterAnalyseInterface> MakeRunner(EHolterRunner) override
        {
            return std::make_unique<LateRunner>(&flags);
        }
    };
    LateFactory late;
    manager->SetStepFactory(&late);
    manager->ExecuteOperation(ANALYSE_QRS);
    for (int i = 0; i < 200 && !late.flags.returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(late.flags.returned.load());
    EXPECT_FALSE(late.flags.destroyedWhileRunning.load());
    EXPECT_TRUE(late.flags.destroyed.load());
}

TEST_F(AnalyseManager, ImportAndExportShowTheCallersTitleAndEndEvenWhenTheyFail)
{
    // A case record naming files that do not exist: both operations fail, and their dialogs
    // still close.
    SDiagnosisInfo info;
    info.Record.DataFilePath = (folder / "missing.DAT").string();
    info.Record.RstFilePath = (folder / "missing.BBKP").string();
    CHolterRstFileReadAndWrite::GetInstance()->SetExpAndImpPath(folder.string());
    EXPECT_EQ(manager->ExecuteImportOrExport(EXPORT_CASE, QStringLiteral("导出"), QStringLiteral("%d"), info), 0);
    EXPECT_EQ(manager->ExecuteImportOrExport(IMPORT_CASE, QStringLiteral("导入"), QStringLiteral("%d"), info), 0);
    EXPECT_EQ(dialogs.titles, (std::vector<QString>{QStringLiteral("导出"), QStringLiteral("导入")}));
}

// A full analysis that cannot work says so: without the algorithm library nothing runs and the
// user's lists stay; when the beat detection finds no beat the steps after it do not run.
TEST_F(AnalyseManager, FullAnalysisWithoutLibraryOrBeatsFailsAndSaysWhy)
{
    const std::filesystem::path empty = folder / "no-library";
    std::filesystem::create_directories(empty);
    holter_base::SetAlgorithmLibraryFolder(empty);
    CHolterVectorData<SSegment> strips;
    strips.Add(SSegment{});
    CHolterDataManager::GetInstance()->GetSementRst()->AddKey(10, strips);
    EXPECT_EQ(manager->AnalyseAll(), ANALYSIS_NO_LIBRARY);
    EXPECT_TRUE(log.steps.empty());
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetSementRst()->GetSize(), 1);
    holter_base::SetAlgorithmLibraryFolder({});

    log.beatsFound = false;
    EXPECT_EQ(manager->AnalyseAll(), ANALYSIS_NO_BEATS);
    EXPECT_EQ(log.steps, std::vector<std::string>{"QRS"});
}

// The cancel button of a full analysis's progress dialogs: pressed while step k runs, step k
// ends, no later step starts and the run answers ANALYSIS_CANCELLED; a later run starts afresh.
// A single step started alone has no cancel button.
TEST_F(AnalyseManager, ACancelledFullAnalysisStopsAfterTheStepItCameIn)
{
    const std::vector<std::string> order = {"QRS", "Pace", "StaticTemplate", "QT", "ST", "HRT", "HRVLong", "Event",
                                            "PatientEvent", "StaticQRS", "StaticST", "StaticEvent"};
    for (const int at : {1, 3, 12}) {
        log.steps.clear();
        // Presses the cancel button of the at-th dialog as it shows.
        struct Canceller : QObject {
            int at = 0;
            int shown = 0;
            bool pressed = false;
            bool eventFilter(QObject* object, QEvent* event) override
            {
                auto* dialog = qobject_cast<CProgressDlg*>(object);
                if (dialog != nullptr && event->type() == QEvent::Show && ++shown == at) {
                    auto* cancel = platform::ui::FindChildById<QAbstractButton>(dialog, IDC_PROGRESS_CANCEL);
                    if (cancel != nullptr && cancel->isEnabled()) {
                        cancel->click();
                        pressed = !cancel->isEnabled();
                    }
                }
                return false;
            }
        } canceller;
        canceller.at = at;
        qApp->installEventFilter(&canceller);
        const long outcome = manager->AnalyseAll();
        qApp->removeEventFilter(&canceller);
        EXPECT_TRUE(canceller.pressed) << at;
        EXPECT_EQ(outcome, ANALYSIS_CANCELLED) << at;
        EXPECT_EQ(log.steps, std::vector<std::string>(order.begin(), order.begin() + at)) << at;
    }
    log.steps.clear();
    EXPECT_EQ(manager->AnalyseAll(), ANALYSIS_DONE);
    EXPECT_EQ(log.steps.size(), order.size() + 1);
    // A step run alone, as a page of the module runs it: no cancel button.
    struct ButtonSeen : QObject {
        int buttons = 0;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (auto* dialog = qobject_cast<CProgressDlg*>(object); dialog != nullptr && event->type() == QEvent::Show)
                buttons += platform::ui::FindChildById<QAbstractButton>(dialog, IDC_PROGRESS_CANCEL) != nullptr;
            return false;
        }
    } seen;
    qApp->installEventFilter(&seen);
    manager->EventAnalyse();
    qApp->removeEventFilter(&seen);
    EXPECT_EQ(seen.buttons, 0);
}
