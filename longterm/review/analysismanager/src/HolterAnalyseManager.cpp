/*
 * Runs the analysis of the open long-term case as a chain of steps, each made by a step factory,
 * pointed at the engine's data and executed to its end before the call returns. On the GUI thread
 * a step becomes a pool job behind a modal progress dialog; on another thread it runs inline and
 * reports to nobody. Result-file, import, export and template-wave work takes the same two paths
 * through the result-file service. AnalyseAll runs the steps one after another and looks for a
 * cancel between them, while AnalyseAllV2 spreads the later steps over the pool and orders them
 * with job slots. OpenCaseForReview sets the open case before anything reads it.
 */
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/UiText.h>

#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterAnalysisManager/ProgressDlg.h>

#include <HolterAnalysisManager/JobCompletion.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/HolterEventStatistics.h>
#include <HolterEngine/HolterHRTAnalyse.h>
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HolterHRVStatistics.h>
#include <HolterEngine/HolterPaceAnalyse.h>
#include <HolterEngine/HolterPatientEventAnalyse.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <HolterEngine/HolterQRSStatistics.h>
#include <HolterEngine/HolterSTAnalyse.h>
#include <HolterEngine/HolterSTStatistics.h>
#include <HolterEngine/HolterTemplateAnalyse.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <HolterEngine/HolterUpdate.h>

#include <QCoreApplication>
#include <QThread>

namespace {

// Text ids of the progress dialogs.
constexpr unsigned kTitleAnalysis = 15512;
// The text ids from here on name progress formats that SetInfoText fills with the percentage, so a
// translation has to keep its one integer conversion; the title ids are plain window titles. Some
// texts serve two steps: pre-analysis and beat detection share one, as do both event steps and
// both HRV steps.
constexpr unsigned kTextQRS = 15502;
constexpr unsigned kTextTemplate = 15582;
constexpr unsigned kTextEvent = 15542;
constexpr unsigned kTextPace = 15578;
constexpr unsigned kTextQT = 21518;
constexpr unsigned kTextST = 11024;
constexpr unsigned kTextHRT = 15505;
constexpr unsigned kTextHRV = 15577;
constexpr unsigned kTitleTemplateStatistics = 15575;
constexpr unsigned kTextTemplateStatistics = 15576;
constexpr unsigned kTextEventStatistics = 15579;
constexpr unsigned kTextQRSStatistics = 15580;
constexpr unsigned kTextSTStatistics = 15581;
constexpr unsigned kTitleRstWrite = 15573;
constexpr unsigned kTextRstWrite = 15506;
constexpr unsigned kTitleRstRead = 15574;
constexpr unsigned kTextRstRead = 15507;
constexpr unsigned kTitleTemplateLoad = 18523;
constexpr unsigned kTextTemplateLoad = 18524;
constexpr unsigned kTitleTemplateClear = 18525;
constexpr unsigned kTextTemplateClear = 18526;

using holter_ui::Text;

// Whether the calling thread may show a progress dialog: it is the application's GUI thread.
bool OnDialogThread()
{
    // A process without a Qt application object, such as a command-line run, has no GUI thread.
    // The null test then answers false and the steps run inline instead of opening a window.
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// A job run behind a progress dialog. The dialog's work argument is this record: word 0 the
// worker, word 1 the dialog (filled by the dialog), further words the worker's arguments. The
// pool job runs the worker's own thread function and then marks the record finished; the
// caller waits for that mark before it destroys worker, record and dialog, because the
// worker's final report closes the dialog while the worker is still returning.
struct SPooledJob {
    // The worker functions receive this array and not the record, so they can only see these five
    // words. It has to stay the first member, since the dialog is given the record's address and
    // writes its own pointer to word 1 there.
    void* words[5] = {};  // first: the dialog writes word 1 through the record's address
    long (*run)(void* words) = nullptr;
    holter_view::JobCompletion completion;
};

long RunPooledJob(void* argument)
{
    auto* job = static_cast<SPooledJob*>(argument);
    // The worker's answer is dropped here. A step run behind a dialog therefore answers 0 whatever
    // happened, and a caller that needs the outcome has to ask elsewhere, as the result-file write
    // does.
    job->run(job->words);
    // From this mark on the waiting caller may destroy the record at any moment, so nothing after
    // it may touch the job.
    job->completion.MarkFinished();
    return 0;
}

// The dialog's work function: posts the job and returns at once. When the pool takes no job
// the work does not run; its final report is given at once, so the dialog still closes.
long StartPooledJob(void* argument)
{
    auto* job = static_cast<SPooledJob*>(argument);
    // The pool answers 0 when it has taken the job. From then on RunPooledJob sets the completion
    // mark, and this function must not set it as well, or the caller could destroy the record
    // under the running worker.
    if (CThreadManager::GetInstance()->PostThreadPool(&RunPooledJob, job) == 0)
        return 0;
    int state = kHolterStepFinished;
    int percent = 100;
    SHolterProgress report{job->words[1], &state, &percent};
    CProgressDlg::SetProgressFuncCallBack(&report);
    // The caller waits for the mark even when no job was posted; without this line RunBehindDialog
    // would never return after a refused post.
    job->completion.MarkFinished();
    return 0;
}

// Runs the job behind a modal progress dialog; returns once the job has returned. A cancel
// request gives the dialog its cancel button.
void RunBehindDialog(SPooledJob& job, const QString& title, const QString& text,
                     std::function<void()> cancel = {})
{
    CProgressDlg dialog(nullptr);
    dialog.SetWndTitle(title);
    dialog.SetInfoText(text);
    if (cancel)
        dialog.SetCancelRequest(std::move(cancel));
    dialog.SetCallBackFunc(&StartPooledJob, &job);
    // The dialog calls StartPooledJob from its own initialisation, so the job is posted inside
    // DoModal. The title, text, cancel request and work function all have to be set before this
    // call.
    dialog.DoModal();
    // The dialog is a local of this function and is destroyed on return. Waiting here keeps it
    // alive while the worker is still coming back from its final report.
    job.completion.WaitFinished();
}

// A void pointer may only be cast back to the type it was made from. RunRunner stores a
// CHolterAnalyseInterface pointer, so word 0 goes back to that type first and only then to the
// update interface, which lets the compiler adjust the address if the bases are laid out apart.
// Word 1 is the dialog, or null when the step runs inline.
long RunRunnerWords(void* words)
{
    auto** w = static_cast<void**>(words);
    SHolterJob record{static_cast<CHolterUpdateInterface*>(static_cast<CHolterAnalyseInterface*>(w[0])), w[1]};
    return CHolterAnalyseInterface::ThreadExectuteAnalyse(&record);
}

// The same unpacking as RunRunnerWords for statistics steps. The two cannot be swapped, because
// word 0 here was stored as a CHolterStatisticsInterface pointer.
long RunStatisticsWords(void* words)
{
    auto** w = static_cast<void**>(words);
    SHolterJob record{static_cast<CHolterUpdateInterface*>(static_cast<CHolterStatisticsInterface*>(w[0])), w[1]};
    return CHolterStatisticsInterface::ThreadExectuteAnalyse(&record);
}

CHolterStepFactory g_engineSteps;

}  // namespace

// ---- the engine's steps ----

CHolterStepFactory::~CHolterStepFactory() = default;

// Makes a new runner for each call and hands its ownership to the caller, so no state passes from
// one step to the next through the runner. An override may answer null for a kind; RunRunner then
// skips the step and answers 0.
std::unique_ptr<CHolterAnalyseInterface> CHolterStepFactory::MakeRunner(EHolterRunner kind)
{
    switch (kind) {
    case EHolterRunner::PrevQRS: {
        auto runner = std::make_unique<CHolterQRSAndTempAnalyse>();
        // Pre-analysis and full detection use the same class and differ only in this flag, which
        // has to be set before the runner is started.
        runner->SetPreanalysisFlag(true);
        return runner;
    }
    case EHolterRunner::QRS:
        return std::make_unique<CHolterQRSAndTempAnalyse>();
    case EHolterRunner::Template:
        return std::make_unique<CHolterTemplateAnalyse>();
    case EHolterRunner::Event:
        return std::make_unique<CHolterEventAnalyse>();
    case EHolterRunner::PatientEvent:
        return std::make_unique<CHolterPatientEventAnalyse>();
    case EHolterRunner::Pace:
        return std::make_unique<CHolterPaceAnalyse>();
    case EHolterRunner::QT:
        return std::make_unique<CHolterQTAnalyse>();
    case EHolterRunner::ST:
        return std::make_unique<CHolterSTAnalyse>();
    case EHolterRunner::HRT:
        return std::make_unique<CHolterHRTAnalyse>();
    case EHolterRunner::HRVShort:
        return std::make_unique<CHolterHRVShortAnalyse>();
    case EHolterRunner::HRVLong:
        return std::make_unique<CHolterHRVAnalyse>();
    }
    // Reached only with a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new kind is added without a case.
    return nullptr;
}

std::unique_ptr<CHolterStatisticsInterface> CHolterStepFactory::MakeStatistics(EHolterStatistics kind)
{
    switch (kind) {
    case EHolterStatistics::Template:
        return std::make_unique<CHolterTemplateStatistics>();
    case EHolterStatistics::Event:
        return std::make_unique<CHolterEventStatistics>();
    case EHolterStatistics::QRS:
        return std::make_unique<CHolterQRSStatistics>();
    case EHolterStatistics::ST:
        return std::make_unique<CHolterSTStatistics>();
    case EHolterStatistics::HRV:
        return std::make_unique<CHolterHRVStatistics>();
    }
    return nullptr;
}

// ---- the instance ----

CHolterAnalyseManager* CHolterAnalyseManager::m_pHolterAnalMrg = nullptr;
// Guards the making and deleting of the instance only. The manager's other members are not covered
// by it.
std::mutex CHolterAnalyseManager::m_criticalSec;

CHolterAnalyseManager::CHolterAnalyseManager() = default;
CHolterAnalyseManager::~CHolterAnalyseManager() = default;

CHolterAnalyseManager* CHolterAnalyseManager::GetInstance()
{
    std::lock_guard<std::mutex> guard(m_criticalSec);
    if (m_pHolterAnalMrg == nullptr)
        m_pHolterAnalMrg = new CHolterAnalyseManager();
    return m_pHolterAnalMrg;
}

// Pointers taken from GetInstance are dangling after this call, so no step, slot job or cancel
// request may still be using the manager. The next GetInstance makes a fresh manager, which is
// back on the engine's own factory.
void CHolterAnalyseManager::ReleaseObject()
{
    std::lock_guard<std::mutex> guard(m_criticalSec);
    delete m_pHolterAnalMrg;
    m_pHolterAnalMrg = nullptr;
}

// The pointer is read without a lock, also by pool threads during the parallel analysis, so it may
// be changed only while no step runs. The factory has to outlive its use here; pass null before
// destroying it.
void CHolterAnalyseManager::SetStepFactory(CHolterStepFactory* factory)
{
    m_pFactory = factory;
}

CHolterStepFactory* CHolterAnalyseManager::Factory()
{
    return m_pFactory != nullptr ? m_pFactory : &g_engineSteps;
}

// ---- dispatch ----

long CHolterAnalyseManager::ExecuteOperation(EAnalyseType type)
{
    // The full analysis hands its EAnalysisOutcome through, the other cases the answer of their
    // step. A value outside the enumeration does nothing and answers 0.
    switch (type) {
    case ANALYSE_ALL:
        return AnalyseAll();
    case ANALYSE_PREV_QRS:
        return PrevQRSAnalyse();
    case ANALYSE_QRS:
        return QRSAnalyse();
    case ANALYSE_TEMPLATE:
        return TemplateAnalyse();
    case ANALYSE_PACE:
        return PaceAnalyse();
    case ANALYSE_EVENT:
        return EventAnalyse();
    case ANALYSE_QT:
        return QTAnalyse();
    // The ST statistics are built from the ST analysis, so this operation renews both in that
    // order and answers with the statistics' result.
    case ANALYSE_ST:
        (void)STAnalyse();
        return StaticST();
    case ANALYSE_HRT:
        return HRTAnalyse();
    case ANALYSE_HRV_SHORT:
        return HRVShortAnalyse();
    case ANALYSE_HRV_LONG:
        return HRVLongAnalyse();
    }
    return 0;
}

long CHolterAnalyseManager::ExecuteStatic(EStatisticsType type)
{
    // The enumeration has gaps: 2 and 4 name no statistics, so such a value falls through to the 0
    // below without running anything.
    switch (type) {
    case STATISTICS_TEMPLATE:
        return StaticTemplate();
    case STATISTICS_QRS:
        return StaticQRS();
    case STATISTICS_ST:
        return StaticST();
    case STATISTICS_OVERVIEW:
        return StaticOverView();
    }
    return 0;
}

long CHolterAnalyseManager::ExecuteRstFileOperation(ERstFileType type)
{
    if (type == RST_FILE_WRITE) {
        CHolterRstFileReadAndWrite* service = CHolterRstFileReadAndWrite::GetInstance();
        if (service == nullptr)
            return ANALYSIS_WRITE_FAILED;
        RunServiceJob(&CHolterRstFileReadAndWrite::ExecuteWriteCallBackProgress, nullptr, nullptr, nullptr,
                      Text(kTitleRstWrite), Text(kTextRstWrite));
        // RunServiceJob answers 0 behind a dialog even if the write went wrong, so the outcome is
        // taken from the service once the job has returned.
        return service->LastWriteSucceeded() ? ANALYSIS_DONE : ANALYSIS_WRITE_FAILED;
    }
    return RunServiceJob(&CHolterRstFileReadAndWrite::ExecuteReadCallBackProgress, nullptr, nullptr, nullptr,
                         Text(kTitleRstRead), Text(kTextRstRead));
}

long CHolterAnalyseManager::ExecuteImportOrExport(EImportExportType type, const QString& title, const QString& text,
                                                  SDiagnosisInfo& info)
{
    // The record is passed by address and not copied here. That holds because RunServiceJob
    // returns only when the job is over, so the caller's object outlives its use.
    if (type == IMPORT_CASE)
        return RunServiceJob(&CHolterRstFileReadAndWrite::ExecuteImportCallBackProgress, &info, nullptr, nullptr, title,
                             text);
    return RunServiceJob(&CHolterRstFileReadAndWrite::ExecuteExportCallBackProgress, &info, nullptr, nullptr, title,
                         text);
}

long CHolterAnalyseManager::LoadTemplateWaveData(EWaveType lead, int length, std::vector<int>& positions)
{
    // The job gets the addresses of this function's own parameters, which is valid only because
    // the call blocks until the job has returned. The order matters too: positions go in before
    // the length, to match the words RunServiceJob fills.
    return RunServiceJob(&CHolterRstFileReadAndWrite::ExecuteLoadTemplateCallBackProgress, &lead, &positions, &length,
                         Text(kTitleTemplateLoad), Text(kTextTemplateLoad));
}

long CHolterAnalyseManager::ClearTemplateWaveData()
{
    return RunServiceJob(&CHolterRstFileReadAndWrite::ExecuteClearTemplateDataCallBackProgress, nullptr, nullptr,
                         nullptr, Text(kTitleTemplateClear), Text(kTextTemplateClear));
}

// ---- one step ----

long CHolterAnalyseManager::RunRunner(EHolterRunner kind, unsigned title, unsigned text)
{
    std::unique_ptr<CHolterAnalyseInterface> runner = Factory()->MakeRunner(kind);
    if (!runner)
        return 0;
    // The data file path comes from the open case at the moment the step starts, so the case has
    // to be set in CPatientManager before any runner is used.
    runner->SetFilePath(CPatientManager::GetPatientInInstance()->GetDataFilePath());
    if (!OnDialogThread()) {
        // No dialog off the dialog thread: the work runs here, reporting to nobody.
        runner->SetProgressFnCallBack(nullptr);
        // Two words are enough inline, because RunRunnerWords reads only the worker and the
        // dialog. The null in word 1 goes with the null callback set above.
        void* words[2] = {runner.get(), nullptr};
        return RunRunnerWords(words);
    }
    runner->SetProgressFnCallBack(&CProgressDlg::SetProgressFuncCallBack);
    SPooledJob job;
    job.words[0] = runner.get();
    job.run = &RunRunnerWords;
    RunBehindDialog(job, Text(title), Text(text), CancelRequest());
    return 0;
}

// Follows the two paths of RunRunner, but hands the step no data file path. A null step from the
// factory is skipped with the answer 0.
long CHolterAnalyseManager::RunStatistics(EHolterStatistics kind, unsigned title, unsigned text)
{
    std::unique_ptr<CHolterStatisticsInterface> statistics = Factory()->MakeStatistics(kind);
    if (!statistics)
        return 0;
    if (!OnDialogThread()) {
        statistics->SetProgressFnCallBack(nullptr);
        void* words[2] = {statistics.get(), nullptr};
        return RunStatisticsWords(words);
    }
    statistics->SetProgressFnCallBack(&CProgressDlg::SetProgressFuncCallBack);
    SPooledJob job;
    job.words[0] = statistics.get();
    job.run = &RunStatisticsWords;
    RunBehindDialog(job, Text(title), Text(text), CancelRequest());
    return 0;
}

// An empty function means no cancel button, since RunBehindDialog passes on only a request that is
// set. The request does no more than raise the manager's flag: the step in progress runs to its
// end and closes its dialog as usual.
std::function<void()> CHolterAnalyseManager::CancelRequest()
{
    if (!m_bCancellable)
        return {};
    return [this] { RequestCancel(); };
}

long CHolterAnalyseManager::RunServiceJob(long (*work)(void*), void* arg2, void* arg3, void* arg4,
                                          const QString& title, const QString& text)
{
    CHolterRstFileReadAndWrite* service = CHolterRstFileReadAndWrite::GetInstance();
    if (service == nullptr)
        return 0;
    // The service's own starters post its thread functions; the manager posts those thread
    // functions itself so that it knows when the job has returned.
    long (*run)(void*) = nullptr;
    // The address of the service's starter serves only as a key to find the matching thread
    // function; the starter itself is not called. The last branch takes whatever is not listed, so
    // a new service operation needs a branch of its own or it would clear the template waves.
    if (work == &CHolterRstFileReadAndWrite::ExecuteWriteCallBackProgress)
        run = &CHolterRstFileReadAndWrite::ThreadExectuteWriteRst;
    else if (work == &CHolterRstFileReadAndWrite::ExecuteReadCallBackProgress)
        run = &CHolterRstFileReadAndWrite::ThreadExectuteReadRst;
    else if (work == &CHolterRstFileReadAndWrite::ExecuteExportCallBackProgress)
        run = &CHolterRstFileReadAndWrite::ThreadExecuteExport;
    else if (work == &CHolterRstFileReadAndWrite::ExecuteImportCallBackProgress)
        run = &CHolterRstFileReadAndWrite::ThreadExectuteImport;
    else if (work == &CHolterRstFileReadAndWrite::ExecuteLoadTemplateCallBackProgress)
        run = &CHolterRstFileReadAndWrite::ThreadLoadTemplateWaveData;
    else
        run = &CHolterRstFileReadAndWrite::ThreadClearTemplateWaveData;

    SPooledJob job;
    // The indexes come from the service's own job layout. Word 1 is left alone for the dialog; it
    // stays null when the job runs inline.
    job.words[kRstJobService] = service;
    job.words[kRstJobRecord] = arg2;
    job.words[kRstJobPositions] = arg3;
    job.words[kRstJobLength] = arg4;
    job.run = run;
    if (!OnDialogThread()) {
        service->SetProgressFnCallBack(nullptr);
        return run(job.words);
    }
    service->SetProgressFnCallBack(&CProgressDlg::SetProgressFuncCallBack);
    RunBehindDialog(job, title, text);
    // The service outlives the job, the progress dialog it reported to does not: a later direct
    // call of the service must not report to a dialog that is gone.
    service->SetProgressFnCallBack(nullptr);
    return 0;
}

// ---- the steps ----

long CHolterAnalyseManager::PrevQRSAnalyse() { return RunRunner(EHolterRunner::PrevQRS, kTitleAnalysis, kTextQRS); }
long CHolterAnalyseManager::QRSAnalyse() { return RunRunner(EHolterRunner::QRS, kTitleAnalysis, kTextQRS); }
long CHolterAnalyseManager::TemplateAnalyse() { return RunRunner(EHolterRunner::Template, kTitleAnalysis, kTextTemplate); }
long CHolterAnalyseManager::EventAnalyse() { return RunRunner(EHolterRunner::Event, kTitleAnalysis, kTextEvent); }
long CHolterAnalyseManager::PatientEventAnalyse()
{
    return RunRunner(EHolterRunner::PatientEvent, kTitleAnalysis, kTextEvent);
}
long CHolterAnalyseManager::QTAnalyse() { return RunRunner(EHolterRunner::QT, kTitleAnalysis, kTextQT); }
long CHolterAnalyseManager::STAnalyse() { return RunRunner(EHolterRunner::ST, kTitleAnalysis, kTextST); }
long CHolterAnalyseManager::HRTAnalyse() { return RunRunner(EHolterRunner::HRT, kTitleAnalysis, kTextHRT); }
long CHolterAnalyseManager::HRVShortAnalyse() { return RunRunner(EHolterRunner::HRVShort, kTitleAnalysis, kTextHRV); }
long CHolterAnalyseManager::HRVLongAnalyse() { return RunRunner(EHolterRunner::HRVLong, kTitleAnalysis, kTextHRV); }

long CHolterAnalyseManager::PaceAnalyse()
{
    SCfgPace pace;
    CEnvSingleton::Instance()->GetCfgPace(pace);
    // Pace analysis needs both the configuration switch and the open case's own pace switch. If
    // either is off, the stored pace events are cleared instead, so that events of an earlier run
    // do not stay among the results.
    if (pace.OpenQbAlys != 0 && CPatientManager::GetPatientInInstance()->GetPaceSwitch() != 0)
        return RunRunner(EHolterRunner::Pace, kTitleAnalysis, kTextPace);
    CHolterDataManager::GetInstance()->ClearPaceEventRst();
    return 0;
}

long CHolterAnalyseManager::StaticTemplate()
{
    return RunStatistics(EHolterStatistics::Template, kTitleTemplateStatistics, kTextTemplateStatistics);
}
long CHolterAnalyseManager::StaticEvent()
{
    return RunStatistics(EHolterStatistics::Event, kTitleAnalysis, kTextEventStatistics);
}
long CHolterAnalyseManager::StaticQRS() { return RunStatistics(EHolterStatistics::QRS, kTitleAnalysis, kTextQRSStatistics); }
long CHolterAnalyseManager::StaticST() { return RunStatistics(EHolterStatistics::ST, kTitleAnalysis, kTextSTStatistics); }

long CHolterAnalyseManager::StaticHRV()
{
    // Inline, without a dialog and without progress reports.
    std::unique_ptr<CHolterStatisticsInterface> statistics = Factory()->MakeStatistics(EHolterStatistics::HRV);
    if (!statistics)
        return 0;
    // The step runs in the calling thread on every path, so the callback is set to null before the
    // work starts and InitParam comes before ExecuteStatistics.
    statistics->SetProgressFnCallBack(nullptr);
    statistics->InitParam();
    statistics->ExecuteStatistics();
    return 0;
}

// The QRS statistics rebuild the hourly records into which the event statistics count, so
// StaticQRS has to come before StaticEvent. Only the answer of the last step is returned.
long CHolterAnalyseManager::StaticOverView()
{
    StaticQRS();
    StaticST();
    StaticEvent();
    return StaticHRV();
}

void CHolterAnalyseManager::LoadStoredResults()
{
    // The version the read records is the one the completion goes by; a file of version 0 or
    // one that reads as nothing must not be completed as the previous case was.
    CHolterDataGetSingleton::GetInstance()->SetRstFileVersion(RST_FILE_VERSION_NONE);
    ExecuteRstFileOperation(RST_FILE_READ);
    // A version 1 file gets its ST and long-term HRV analysis run anew, each ahead of the
    // statistics that use it. A version 2 file lacks only the template statistics. Any other
    // value, including the none set above when the read records nothing, is left as read.
    switch (static_cast<int>(CHolterDataGetSingleton::GetInstance()->GetRstFileVersion())) {
    case 1:
        StaticTemplate();
        STAnalyse();
        StaticST();
        HRVLongAnalyse();
        StaticOverView();
        break;
    case 2: StaticTemplate(); break;
    default: break;
    }
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    // Pacing positions are read from the recording here and not through a step, so no dialog
    // appears. Without the pace switch the positions are cleared, or those of the case opened
    // before would remain.
    if (patient->GetPaceSwitch() != 0) {
        CHolterPaceAnalyse pace;
        pace.SetFilePath(patient->GetDataFilePath());
        pace.InitParam();
        pace.ReadPacePos();
    } else {
        CHolterDataManager::GetInstance()->ClearPacePos();
    }
}

// Empties the segments and the events the user added or deleted, so a new full analysis discards
// those edits. The beat list is not touched here.
void CHolterAnalyseManager::ClearData()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->GetSementRst()->Clear();
    store->GetUserAddEventRst()->Clear();
    store->GetUserDelEventRst()->Clear();
}

long CHolterAnalyseManager::AnalyseAll()
{
    // Without the algorithm library every step would run to its end producing nothing, and the
    // case would be stored as analysed with no beat: the analysis fails before it clears anything.
    if (!holter_base::OpenAlgorithmLibrary().IsOpen())
        return ANALYSIS_NO_LIBRARY;
    // A cancel left over from an earlier run would otherwise stop this one after its first step. A
    // request made before this line is lost.
    m_bCancel.store(false);
    m_bCancellable = true;
    // Takes the cancel button away again on each way out of the function, so that a single step
    // started later gets a dialog without one.
    struct SCancellable {
        bool& flag;
        ~SCancellable() { flag = false; }
    } cancellable{m_bCancellable};
    // A step is never broken off: a cancel is looked at between the steps.
    const auto stopped = [this] { return m_bCancel.load(); };
    ClearData();
    QRSAnalyse();
    if (stopped())
        return ANALYSIS_CANCELLED;
    // The analysis starts only on a recording whose pre-analysis found beats: none now means
    // the detection did not run through.
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    if (beats == nullptr || beats->GetSize() == 0)
        return ANALYSIS_NO_BEATS;
    using Step = long (CHolterAnalyseManager::*)();
    // The order carries the dependencies: the ST, HRV and event analyses stand before their
    // statistics, and the QRS statistics before the event statistics that count into their
    // records. The steps' own answers are ignored.
    static constexpr Step kSteps[] = {
        &CHolterAnalyseManager::PaceAnalyse,         &CHolterAnalyseManager::StaticTemplate,
        &CHolterAnalyseManager::QTAnalyse,           &CHolterAnalyseManager::STAnalyse,
        &CHolterAnalyseManager::HRTAnalyse,          &CHolterAnalyseManager::HRVLongAnalyse,
        &CHolterAnalyseManager::EventAnalyse,        &CHolterAnalyseManager::PatientEventAnalyse,
        &CHolterAnalyseManager::StaticQRS,           &CHolterAnalyseManager::StaticST,
        &CHolterAnalyseManager::StaticEvent,         &CHolterAnalyseManager::StaticHRV,
    };
    for (Step step : kSteps) {
        (this->*step)();
        // A cancel during QTAnalyse, for example, lets that step finish, and STAnalyse is not
        // started. What the finished steps stored stays in the engine. The test also follows the
        // last step, so a late cancel still answers ANALYSIS_CANCELLED.
        if (stopped())
            return ANALYSIS_CANCELLED;
    }
    return ANALYSIS_DONE;
}

// ---- the parallel full analysis ----

void CHolterAnalyseManager::CreateMutexs()
{
    // The locks exist as long as the manager; this only marks the slots idle. It wakes nobody and
    // may run only when no slot job of an earlier run is still pending, or a wait could pass
    // before that job is done.
    for (SJobSlot& slot : m_hMutexs) {
        std::lock_guard<std::mutex> guard(slot.lock);
        slot.busy = false;
    }
}

void CHolterAnalyseManager::PostSlot(EJobSlot slot, long (*job)(void*))
{
    {
        // Busy from posting on, so that a gate or a join never passes before the job ran.
        std::lock_guard<std::mutex> guard(m_hMutexs[slot].lock);
        m_hMutexs[slot].busy = true;
    }
    if (CThreadManager::GetInstance()->PostThreadPool(job, this) != 0)
        ReleaseSlot(slot);  // the pool took no job: nothing will run, nobody may wait for it
}

void CHolterAnalyseManager::WaitSlot(EJobSlot slot)
{
    std::unique_lock<std::mutex> guard(m_hMutexs[slot].lock);
    // The condition is tested before sleeping and again after each wake-up. A slot that was never
    // posted is idle and lets the caller pass at once.
    m_hMutexs[slot].idle.wait(guard, [&] { return !m_hMutexs[slot].busy; });
}

void CHolterAnalyseManager::ReleaseSlot(EJobSlot slot)
{
    std::lock_guard<std::mutex> guard(m_hMutexs[slot].lock);
    m_hMutexs[slot].busy = false;
    // A slot can have several waiters: the QRS statistics slot is awaited by the event statistics
    // job and by the joining thread of AnalyseAllV2. Waking just one could leave the other asleep.
    m_hMutexs[slot].idle.notify_all();
}

long CHolterAnalyseManager::RunSlotJob(EJobSlot slot, std::initializer_list<EJobSlot> gates,
                                       long (CHolterAnalyseManager::*step)())
{
    // The gates are passed one after another, and one already passed is not looked at again. A job
    // waiting here keeps its pool thread, and a slot must not list itself or form a circle with
    // others, because PostSlot has already marked it busy.
    for (EJobSlot gate : gates)
        WaitSlot(gate);
    {
        std::lock_guard<std::mutex> guard(m_hMutexs[slot].lock);
        // PostSlot has set this already for a posted job; setting it again covers a job function
        // that is called directly.
        m_hMutexs[slot].busy = true;
    }
    (this->*step)();
    ReleaseSlot(slot);
    return 0;
}

long CHolterAnalyseManager::ThreadTemplateAnal(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_TEMPLATE_ANAL, {}, &CHolterAnalyseManager::TemplateAnalyse);
}
long CHolterAnalyseManager::ThreadSTAnal(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_ST_ANAL, {}, &CHolterAnalyseManager::STAnalyse);
}
long CHolterAnalyseManager::ThreadQTAnal(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_QT_ANAL, {}, &CHolterAnalyseManager::QTAnalyse);
}
long CHolterAnalyseManager::ThreadEventAnal(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    // The gate holds the event analysis back only if the template job was posted before it.
    return self->RunSlotJob(SLOT_EVENT_ANAL, {SLOT_TEMPLATE_ANAL}, &CHolterAnalyseManager::EventAnalyse);
}
long CHolterAnalyseManager::ThreadLongHRVAnal(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_LONG_HRV_ANAL, {SLOT_TEMPLATE_ANAL}, &CHolterAnalyseManager::HRVLongAnalyse);
}
long CHolterAnalyseManager::ThreadHRTAnal(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_HRT_ANAL, {SLOT_TEMPLATE_ANAL}, &CHolterAnalyseManager::HRTAnalyse);
}
long CHolterAnalyseManager::ThreadTemplateStatic(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_TEMPLATE_STATIC, {SLOT_TEMPLATE_ANAL}, &CHolterAnalyseManager::StaticTemplate);
}
long CHolterAnalyseManager::ThreadQRSStatic(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    // All three gates have to be idle before the QRS statistics start, so the order in which they
    // are listed does not change the result.
    return self->RunSlotJob(SLOT_QRS_STATIC, {SLOT_TEMPLATE_ANAL, SLOT_QT_ANAL, SLOT_ST_ANAL},
                            &CHolterAnalyseManager::StaticQRS);
}
long CHolterAnalyseManager::ThreadEventStatic(void* manager)
{
    // The event statistics count into the hourly records that the QRS statistics rebuild:
    // they wait for the QRS statistics of the same batch as well as for the event analysis.
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_EVENT_STATIC, {SLOT_EVENT_ANAL, SLOT_QRS_STATIC}, &CHolterAnalyseManager::StaticEvent);
}
long CHolterAnalyseManager::ThreadSTStatic(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_ST_STATIC, {SLOT_ST_ANAL}, &CHolterAnalyseManager::StaticST);
}
long CHolterAnalyseManager::ThreadLongHRVStatic(void* manager)
{
    auto* self = static_cast<CHolterAnalyseManager*>(manager);
    return self->RunSlotJob(SLOT_LONG_HRV_STATIC, {SLOT_LONG_HRV_ANAL}, &CHolterAnalyseManager::StaticHRV);
}

long CHolterAnalyseManager::AnalyseAllV2()
{
    CreateMutexs();
    ClearData();
    // These three steps run directly in the calling thread, before anything is posted, so the jobs
    // below find their results complete. Their slots are not used and stay idle, so a gate on the
    // ST or QT slot passes at once.
    QRSAnalyse();
    STAnalyse();
    QTAnalyse();

    PostSlot(SLOT_EVENT_ANAL, &ThreadEventAnal);
    PostSlot(SLOT_TEMPLATE_STATIC, &ThreadTemplateStatic);
    PostSlot(SLOT_LONG_HRV_STATIC, &ThreadLongHRVStatic);
    PostSlot(SLOT_HRT_ANAL, &ThreadHRTAnal);
    // The first batch is joined before the second is posted, because the statistics read what
    // these analyses store, and because the HRV statistics slot is used again below and holds one
    // job at a time.
    for (EJobSlot slot : {SLOT_EVENT_ANAL, SLOT_TEMPLATE_STATIC, SLOT_LONG_HRV_STATIC, SLOT_HRT_ANAL})
        WaitSlot(slot);

    // The QRS statistics have to be posted before the event statistics. In the other order the
    // event job could find the QRS slot still idle, pass its gate and count into records that are
    // about to be rebuilt.
    PostSlot(SLOT_QRS_STATIC, &ThreadQRSStatic);
    PostSlot(SLOT_EVENT_STATIC, &ThreadEventStatic);
    PostSlot(SLOT_ST_STATIC, &ThreadSTStatic);
    PostSlot(SLOT_LONG_HRV_STATIC, &ThreadLongHRVStatic);
    for (EJobSlot slot : {SLOT_QRS_STATIC, SLOT_EVENT_STATIC, SLOT_ST_STATIC, SLOT_LONG_HRV_STATIC})
        WaitSlot(slot);
    return 0;
}

namespace holter_view {

void OpenCaseForReview(const SDiagnosisInfo& info, ECaseResults results)
{
    // The order is fixed: the case must be set before the results are read, since
    // LoadStoredResults takes the data file path and the pace switch from it, and the service has
    // to hold the current containers before a read fills them.
    CHolterUpdate::GetInstance()->InitNotify();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    // A store released since the last opening is made anew here, and the service takes the
    // containers of the store that the pages will show.
    CHolterRstFileReadAndWrite::GetInstance()->InitData();
    // With Leave the engine's containers are not filled here, so the caller has to run the
    // analysis or fill them before showing results.
    if (results == ECaseResults::Read)
        CHolterAnalyseManager::GetInstance()->LoadStoredResults();
}

}  // namespace holter_view
