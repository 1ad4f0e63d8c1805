// The review test kit.
#include "HolterReviewKit.h"

#include "AnalysedDayStore.h"

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/HolterEventStatistics.h>
#include <HolterEngine/HolterQRSStatistics.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <LongTermAnalysisSettings.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace reviewkit {

namespace {

constexpr int kDpi = 96;
// 2023-05-01 is day 45047 after 1899-12-30.
constexpr int64_t kBeginDay = 45047;
// Milliseconds since midnight: 10 * 3600 * 1000 = 36000000, ten in the morning.
constexpr int64_t kBeginMs = 10 * 3600 * 1000;

}  // namespace

void UseScreenDpi96()
{
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(kDpi, kDpi);
}

std::filesystem::path GrabToPng(QWidget* widget, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(HOLTER_REVIEW_ARTEFACTS);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / (name + ".png");
    // A folder that could not be created is not reported on its own: the save into it then fails
    // and gives the same empty path as a null widget.
    if (widget == nullptr || !widget->grab().toImage().save(QString::fromStdString(path.string())))
        return {};
    return path;
}

int64_t BeginTime()
{
    // The day number fills the upper 32 bits and the milliseconds of the day the lower 32. The
    // halves cannot run into one another, since a day has 86400000 ms, far below 2^32.
    return (kBeginDay << 32) + kBeginMs;
}

void ClearStore()
{
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
}

void ClearResults()
{
    // A result kind added to the store needs its own clearing call here, or its old values could
    // still be there when Reopen reads the files back.
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->ClearQrsRst();
    store->ClearEventRst();
    store->ClearMaxHRRst();
    store->ClearMinHRRst();
    store->ClearUserAddEventRst();
    store->ClearUserDelEventRst();
    store->ClearPatientEvent();
    store->ClearPacePos();
    store->ClearPaceEventRst();
    store->ClearSTEventRst();
    store->ClearAFEvent();
    store->ClearHRTRst();
    store->ClearHRVRst();
    store->ClearSegmentRst();
    store->ClearHRHourInfo();
    store->ClearMinHRInfo();
    store->ClearTIBHourInfo();
    store->ClearTemplateClassify();
    *store->GetOverViewInfo() = SOverViewInfo{};
}

void OpenForReview(const SRecordInfo& record)
{
    SDiagnosisInfo info;
    info.Record = record;
    // Set before the opening, so that the client type is already in force while the case is
    // opened.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
}

void CloseCase()
{
    ClearStore();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
    CPatientManager::GetPatientInInstance()->SetClientType(0);
}

ReviewCase::ReviewCase()
{
    // The process id keeps test programs running side by side apart, the serial the cases within
    // one program, as in holter-review-4711-0 and holter-review-4711-1. This makes just the name;
    // Open and OpenAnalysed create the folder.
    static std::atomic<int> serial{0};
    m_folder = std::filesystem::temp_directory_path() /
               ("holter-review-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
}

ReviewCase::~ReviewCase()
{
    ClearStore();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
    // With an error code, a folder that cannot be deleted does not throw filesystem_error out of
    // the destructor, which would end the process.
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

bool ReviewCase::Open()
{
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
    std::filesystem::create_directories(m_folder, error);
    if (error || !holtertest::MakeStoredDay(DataFile(), &m_recording, &m_pieces))
        return false;
    // Has to come before the opening: it releases the store, and with it whatever a case opened
    // earlier had put there. CaseInfo in turn needs m_recording, which MakeStoredDay has filled by
    // now.
    PrepareAnalysis();
    OpenForReview(CaseInfo().Record);
    return true;
}

void ReviewCase::PrepareAnalysis()
{
    ClearStore();
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    CHolterRstFileReadAndWrite::GetInstance()->SetProgressFnCallBack(nullptr);
}

bool ReviewCase::OpenAnalysed()
{
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
    std::filesystem::create_directories(m_folder, error);
    if (error)
        return false;
    PrepareAnalysis();
    // Made once: the recording written, opened as the kit's case, analysed whole and its result
    // files written, as the analysis dialog leaves a case.
    const auto make = [this](const std::filesystem::path& folder, holtertest::LongTermRecording* recording,
                             std::vector<holtertest::JoinedPiece>* pieces) {
        // Folder and recording come from the arguments, not from m_folder and m_recording, which
        // is why CaseInfoOf is used below and not CaseInfo.
        const std::filesystem::path data = folder / DataFile().filename();
        if (!holtertest::MakeStoredDay(data, recording, pieces))
            return false;
        OpenForReview(CaseInfoOf(*recording, data).Record);
        // The result files are written only after a successful analysis; otherwise && skips the
        // writing.
        const bool done = AnalyseAll() && CHolterAnalyseManager::GetInstance()->ExecuteRstFileOperation(
                                              RST_FILE_WRITE) == ANALYSIS_DONE;
        // Also reached when the analysis failed, so that the case opened here does not stay open
        // behind the caller's back.
        CloseCase();
        PrepareAnalysis();
        return done;
    };
    const std::string setUp = "review kit: MIT-BIH 100 and 208 stored day as " + DataFile().filename().string() +
                              ", begin " + std::to_string(BeginTime()) +
                              ", client type 1, ANALYSE_ALL, result files written";
    if (!daystore::CopyAnalysedDay("review-kit-day", setUp, make, m_folder, &m_recording, &m_pieces))
        return false;
    // Needed although OpenForReview sets it too: inside make, CloseCase has put 0 back, and when
    // make does not run nothing here has set it.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    holter_view::OpenCaseForReview(CaseInfo(), holter_view::ECaseResults::Read);
    return CHolterDataGetSingleton::GetInstance()->GetRstFileVersion() != RST_FILE_VERSION_NONE &&
           CHolterDataManager::GetInstance()->GetQrsRst()->GetSize() > 0;
}

SDiagnosisInfo ReviewCase::CaseInfo() const
{
    return CaseInfoOf(m_recording, DataFile());
}

SDiagnosisInfo ReviewCase::CaseInfoOf(const holtertest::LongTermRecording& recording,
                                      const std::filesystem::path& dataFile)
{
    SDiagnosisInfo info;
    SRecordInfo& record = info.Record;
    record.SampleRate = recording.rate;
    record.LeadType = recording.channels;
    record.ADGain = recording.adGain;
    // Whole seconds, a started one dropped: 1000 frames at 300 a second give 3.
    record.TimeLenth = static_cast<int32_t>(recording.frames / recording.rate);
    record.BeginRecordTime = BeginTime();
    record.DataFilePath = dataFile.string();
    // Appended to the full file name, extension included: rec_1.DAT gives rec_1.DATRst and
    // rec_1.DATRstOrg beside it.
    record.RstFilePath = dataFile.string() + "Rst";
    record.RstOrgFilePath = dataFile.string() + "RstOrg";
    return info;
}

bool ReviewCase::FillFromReference()
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    // Carried from piece to piece, so RR spans the joins as well. Starting at -1 lets a beat at
    // sample 0 count.
    int previous = -1;
    for (const holtertest::JoinedPiece& piece : m_pieces) {
        for (size_t i = 0; i < piece.beats.size(); ++i) {
            tagDecResult beat;
            beat.R = static_cast<int32_t>(piece.beats[i]);
            // R is the container's key and has to rise: of beats at 100, 100 and 350 the second is
            // left out and the third gets RR 250, while the first has RR 0.
            if (beat.R <= previous)
                continue;
            beat.RR = previous < 0 ? 0 : beat.R - previous;
            beat.TemplateType = piece.ventricular[i] ? TEMPLATE_V : (piece.excluded[i] ? TEMPLATE_X : TEMPLATE_N);
            beats->AddKey(beat.R, beat);
            previous = beat.R;
        }
    }
    if (beats->GetSize() == 0)
        return false;
    CHolterTemplateStatistics templates;
    templates.InitParam();
    templates.ExecuteStatistics();
    CHolterEventAnalyse events;
    events.InitParam();
    // A failure returns before the QRS and event statistics run, with the beats already in the
    // container.
    if (events.Analyse() != 0)
        return false;
    CHolterQRSStatistics qrs;
    qrs.InitParam();
    qrs.ExecuteStatistics();
    CHolterEventStatistics statistics;
    statistics.InitParam();
    statistics.ExecuteStatistics();
    return true;
}

bool ReviewCase::AnalyseAll()
{
    CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance();
    manager->SetStepFactory(nullptr);
    return manager->ExecuteOperation(ANALYSE_ALL) == 0;
}

bool ReviewCase::Save()
{
    return CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(true);
}

bool ReviewCase::Reopen()
{
    // Gives the test at the end its meaning: with the earlier beats still in place, a result file
    // that could not be read might pass for a good one.
    ClearResults();
    SDiagnosisInfo open;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
    holter_view::OpenCaseForReview(open, holter_view::ECaseResults::Read);
    // A file that is missing, unknown or refused reads as nothing: no version, or the containers
    // left empty (the kit's cases always have beats).
    return CHolterDataGetSingleton::GetInstance()->GetRstFileVersion() != RST_FILE_VERSION_NONE &&
           CHolterDataManager::GetInstance()->GetQrsRst()->GetSize() > 0;
}

bool ReviewCase::SaveAndReopen()
{
    return Save() && Reopen();
}

bool RunGuiUntilDoneOrEnd(const std::atomic<bool>& done, const char* deadlockText)
{
    std::mutex watchLock;
    std::condition_variable watch;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(watchLock);
        // The predicate makes a wake-up count only when done is set. The loop below also notifies
        // when it gives up after 20 s, but this wait then goes on to the 30 s mark.
        if (!watch.wait_for(lock, std::chrono::seconds(30), [&done] { return done.load(); })) {
            std::fprintf(stderr, "%s\n", deadlockText);
            // _Exit runs no destructors or exit handlers, which might wait for the blocked
            // threads, and it need not flush the streams, so that is done first.
            std::fflush(nullptr);
            std::_Exit(1);
        }
    });
    QElapsedTimer clock;
    clock.start();
    while (!done.load() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    {
        // Locked so that the notice cannot fall between the watchdog's look at done and its going
        // to sleep, where it would be lost and the join would last until the 30 s mark.
        std::lock_guard<std::mutex> lock(watchLock);
        watch.notify_all();
    }
    // If the loop ran out, a job that ends at 25 s still gives true, though only when the
    // watchdog's wait runs out at 30 s. With a job still unfinished then, the process ends here.
    watchdog.join();
    return done.load();
}

void RunOnGuiThreadAndWait(const std::function<void()>& work)
{
    // A blocking queued call to the caller's own thread would deadlock, hence the direct one. From
    // another thread, the GUI thread has to be processing events, as in RunGuiUntilDoneOrEnd, or
    // the caller keeps waiting.
    QMetaObject::invokeMethod(QCoreApplication::instance(), work,
                              QThread::currentThread() == QCoreApplication::instance()->thread()
                                  ? Qt::DirectConnection
                                  : Qt::BlockingQueuedConnection);
}

HubHost::HubHost()
{
    CHolterUpdate::GetInstance()->SetModuleWnd(this);
}

HubHost::~HubHost()
{
    // Null is handed over whichever host registered last, so hosts are to be used one at a time.
    CHolterUpdate::GetInstance()->SetModuleWnd(nullptr);
}

void HubHost::OnHolterRefresh()
{
    // Counted first, so onRefresh sees a number that includes this refresh.
    ++refreshes;
    if (onRefresh)
        onRefresh();
}

MessageBoxAnswers::MessageBoxAnswers(int answer)
{
    // The hook captures this, so the object must stay where it is while installed. Keeping the
    // former hook lets nested objects, destroyed in reverse order, put back what was in force
    // before them.
    m_previous = SetVelmoraMessageBoxHook([this, answer](const VelmoraMessageBoxRequest& request) {
        shown.push_back(request);
        return answer;
    });
}

MessageBoxAnswers::~MessageBoxAnswers()
{
    SetVelmoraMessageBoxHook(m_previous);
}

}  // namespace reviewkit
