// The one place through which the review module runs the analysis of a long-term case. Each
// step builds one engine object (a runner or a statistics step), points it at the open case's
// recording and runs it as a job of the long-term thread pool while the calling thread waits
// in the modal loop of a progress dialog; the job's final progress report closes the dialog.
// Result-file, case import/export and template-wave operations of the result-file service
// run behind the same dialog.
//
// The engine object, the job record and the dialog stay alive until the pool job has really
// returned (not only until its final report), so no pool thread ever touches a destroyed
// object. Off the dialog thread (inside the parallel full analysis) a step runs its engine
// work in the calling pool thread without a dialog.
#pragma once

#include <HolterAnalysisManager/HolterAnalysisManagerExport.h>

#include <HolterBase/Kinds.h>

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CHolterAnalyseInterface;
class CHolterStatisticsInterface;
struct SDiagnosisInfo;

enum EAnalyseType : int {
    ANALYSE_ALL = 0,
    ANALYSE_PREV_QRS = 1,
    ANALYSE_QRS = 2,
    ANALYSE_TEMPLATE = 3,
    ANALYSE_PACE = 4,
    ANALYSE_EVENT = 5,
    ANALYSE_QT = 6,
    ANALYSE_ST = 7,
    ANALYSE_HRT = 8,
    ANALYSE_HRV_SHORT = 9,
    ANALYSE_HRV_LONG = 10,
};

enum EStatisticsType : int {
    STATISTICS_TEMPLATE = 0,
    STATISTICS_QRS = 1,
    STATISTICS_ST = 3,
    STATISTICS_OVERVIEW = 5,
};

enum ERstFileType : int {
    RST_FILE_WRITE = 0,
    RST_FILE_READ = 1,
};

// What a full analysis (AnalyseAll) and the write of the result files answer.
enum EAnalysisOutcome : long {
    ANALYSIS_DONE = 0,
    ANALYSIS_NO_LIBRARY = 1,   // the algorithm library cannot be loaded: nothing was analysed
    ANALYSIS_NO_BEATS = 2,     // the beat detection found no beat
    ANALYSIS_WRITE_FAILED = 3, // the result files could not be written whole
    ANALYSIS_CANCELLED = 4,    // the user cancelled the run: it stopped after the step it was in
};

enum EImportExportType : int {
    IMPORT_CASE = 0,
    EXPORT_CASE = 1,
};

// The engine objects a step runs. The manager makes them through a step factory; the default
// factory makes the engine's own runners and statistics steps.
enum class EHolterRunner : int {
    PrevQRS,  // beat detection and templates, pre-analysis
    QRS,      // beat detection and templates
    Template,
    Event,
    PatientEvent,
    Pace,
    QT,
    ST,
    HRT,
    HRVShort,
    HRVLong,
};

enum class EHolterStatistics : int {
    Template,
    Event,
    QRS,
    ST,
    HRV,
};

class HOLTERVIEW_EXPORT CHolterStepFactory {
public:
    virtual ~CHolterStepFactory();
    virtual std::unique_ptr<CHolterAnalyseInterface> MakeRunner(EHolterRunner kind);
    virtual std::unique_ptr<CHolterStatisticsInterface> MakeStatistics(EHolterStatistics kind);
};

class HOLTERVIEW_EXPORT CHolterAnalyseManager {
public:
    static CHolterAnalyseManager* GetInstance();
    static void ReleaseObject();

    // The factory of the engine objects; null restores the engine's own. Not owned.
    void SetStepFactory(CHolterStepFactory* factory);

    long ExecuteOperation(EAnalyseType type);
    long ExecuteStatic(EStatisticsType type);
    // Writing answers ANALYSIS_DONE or ANALYSIS_WRITE_FAILED (the files then stay as they were).
    long ExecuteRstFileOperation(ERstFileType type);
    long ExecuteImportOrExport(EImportExportType type, const QString& title, const QString& text,
                               SDiagnosisInfo& info);
    long LoadTemplateWaveData(EWaveType lead, int length, std::vector<int>& positions);
    long ClearTemplateWaveData();

    // The steps (also called directly by the module's dialogs).
    long PrevQRSAnalyse();
    long QRSAnalyse();
    long TemplateAnalyse();
    long EventAnalyse();
    long PatientEventAnalyse();
    long PaceAnalyse();
    long QTAnalyse();
    long STAnalyse();
    long HRTAnalyse();
    long HRVShortAnalyse();
    long HRVLongAnalyse();
    long StaticTemplate();
    long StaticEvent();
    long StaticQRS();
    long StaticST();
    long StaticHRV();
    long StaticOverView();
    // The whole analysis in order: ANALYSIS_DONE, or ANALYSIS_NO_LIBRARY (checked before
    // anything is cleared), ANALYSIS_NO_BEATS or ANALYSIS_CANCELLED. Its progress dialogs have
    // a cancel button; a cancel stops the run after the step it came in, before the next one
    // (nothing is written: the result files stay as they were).
    long AnalyseAll();
    // Asks the full analysis under way to stop after its current step (any thread).
    void RequestCancel() { m_bCancel.store(true); }
    long AnalyseAllV2();
    void ClearData();
    // Reads the open case's result file into the engine (completing results of older file
    // versions) and the pacing positions of its recording.
    void LoadStoredResults();

    // The jobs of the parallel full analysis; each takes the manager.
    static long ThreadTemplateAnal(void* manager);
    static long ThreadSTAnal(void* manager);
    static long ThreadQTAnal(void* manager);
    static long ThreadEventAnal(void* manager);
    static long ThreadTemplateStatic(void* manager);
    static long ThreadLongHRVAnal(void* manager);
    static long ThreadHRTAnal(void* manager);
    static long ThreadQRSStatic(void* manager);
    static long ThreadEventStatic(void* manager);
    static long ThreadSTStatic(void* manager);
    static long ThreadLongHRVStatic(void* manager);

    // The job slots of the parallel full analysis.
    enum EJobSlot : int {
        SLOT_TEMPLATE_ANAL = 0,
        SLOT_ST_ANAL = 1,
        SLOT_QT_ANAL = 2,
        SLOT_EVENT_ANAL = 3,
        SLOT_LONG_HRV_ANAL = 4,
        SLOT_HRT_ANAL = 5,
        SLOT_TEMPLATE_STATIC = 6,
        SLOT_QRS_STATIC = 7,
        SLOT_EVENT_STATIC = 8,
        SLOT_ST_STATIC = 9,
        SLOT_LONG_HRV_STATIC = 10,
        JOB_SLOT_COUNT = 11,
    };

    CHolterAnalyseManager(const CHolterAnalyseManager&) = delete;
    CHolterAnalyseManager& operator=(const CHolterAnalyseManager&) = delete;

private:
    CHolterAnalyseManager();
    ~CHolterAnalyseManager();

    // A job slot counts as busy from the moment its job is posted until the job has run.
    struct SJobSlot {
        std::mutex lock;
        std::condition_variable idle;
        bool busy = false;
    };

    long RunRunner(EHolterRunner kind, unsigned title, unsigned text);
    long RunStatistics(EHolterStatistics kind, unsigned title, unsigned text);
    long RunServiceJob(long (*work)(void*), void* arg2, void* arg3, void* arg4, const QString& title,
                       const QString& text);
    void CreateMutexs();
    void PostSlot(EJobSlot slot, long (*job)(void*));
    void WaitSlot(EJobSlot slot);
    void ReleaseSlot(EJobSlot slot);
    // Waits for the gates in order, runs the step with the slot busy, releases the slot.
    long RunSlotJob(EJobSlot slot, std::initializer_list<EJobSlot> gates, long (CHolterAnalyseManager::*step)());

    CHolterStepFactory* Factory();

    static CHolterAnalyseManager* m_pHolterAnalMrg;
    static std::mutex m_criticalSec;
    // The cancel request handed to the progress dialogs while a full analysis runs (empty
    // otherwise: a single step started by a dialog of the module cannot be cancelled).
    std::function<void()> CancelRequest();

    CHolterStepFactory* m_pFactory = nullptr;
    bool m_bCancellable = false;
    std::atomic<bool> m_bCancel{false};
    std::array<SJobSlot, JOB_SLOT_COUNT> m_hMutexs;
};

namespace holter_view {

// Whether an opening reads the case's stored results.
enum class ECaseResults {
    Leave,  // the case is analysed next (or the caller fills the containers itself)
    Read,   // the result file is read in and completed, as LoadStoredResults does
};

// The window-free part of opening a long-term case for review, the one opening that the
// workstation's entry, the case list and the tests go through: the hub forgets the windows of
// the previous case, `info` becomes the open case (CPatientManager), the result-file service
// follows the engine's result store and the case's data file, and with ECaseResults::Read the
// case's result file is read into the engine's containers. Asking the user about the result
// file, the analysis and the module window stay with the caller.
HOLTERVIEW_EXPORT void OpenCaseForReview(const SDiagnosisInfo& info, ECaseResults results);

}  // namespace holter_view
