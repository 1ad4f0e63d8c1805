// The result-file service: the instance, its progress reports, the pool jobs, the comparison
// with the last save and the restore of it.
#include <HolterServices/HolterRstFileReadAndWrite.h>

#include "ServiceImpl.h"

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <platform/Folders.h>

#include <filesystem>
#include <fstream>
#include <new>

// Holds one shared service that links the engine's result containers with the result files of the
// open case. InitData takes pointers to the containers, and the operations work on the engine's
// data through them, without copies. A starter posts a job to the thread pool; the worker takes
// the progress owner from the job's words, runs the operation and leaves its outcome in the
// service for the caller to ask for. Comparing with the last save rewrites "Rst" first, while
// restoring replaces only the file and leaves the containers alone.
CHolterRstFileReadAndWrite* CHolterRstFileReadAndWrite::s_instance = nullptr;
std::mutex CHolterRstFileReadAndWrite::s_lock;

// ---- Impl ----

void CHolterRstFileReadAndWrite::Impl::Report(int state, int percent)
{
    // Without a callback lastPercent is not updated either.
    if (callback == nullptr)
        return;
    if (state == kHolterStepRunning) {
        // Equal percentages in a row are reported once: 37, 37, 38 gives two calls. Any other
        // state resets the memory to -1, so the next operation's first 0 gets through.
        if (percent == lastPercent)
            return;
        lastPercent = percent;
    } else {
        lastPercent = -1;
    }
    // The record points at this call's own parameters, so a callback must copy state and percent
    // if it needs them after it returns.
    SHolterProgress record{owner, &state, &percent};
    callback(&record);
}

// Asks for the path again because another case or day may have been opened since the last call.
const std::string& CHolterRstFileReadAndWrite::Impl::RefreshDataFilePath()
{
    dataFilePath = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    return dataFilePath;
}

// Empties the engine's own containers through the pointers InitData took, so those must be set
// before this runs. The three template class containers are not touched.
void CHolterRstFileReadAndWrite::Impl::ClearResults()
{
    beats->Clear();
    events->Clear();
    userDeleted->Clear();
    userAdded->Clear();
    afEvents->Clear();
    paceEvents->Clear();
    pacePositions->Clear();
    stEvents->Clear();
    hrt->Clear();
    fastest->Clear();
    slowest->Clear();
    patientEvents->Clear();
    segments->Clear();
    minutes->Clear();
    tibHours->Clear();
    hours->Clear();
    *overview = SOverViewInfo{};
}

void CHolterRstFileReadAndWrite::Impl::AdvanceDay(int dayCount)
{
    if (dayCount <= 1)
        return;
    // With three days the index runs 0, 1, 2, 0. An index left over from a longer series also
    // falls back to 0.
    dayIndex = dayIndex + 1 >= dayCount ? 0 : dayIndex + 1;
}

// An empty file gives true with no bytes, so callers that need content must check for it
// themselves. A missing path, a folder or a file that cannot be opened gives false.
bool holter_view::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Read in blocks, not byte by byte: result files run to megabytes. The length only reserves;
    // what the reads return is what the file holds.
    const uintmax_t length = std::filesystem::file_size(path, error);
    if (!error)
        bytes.reserve(static_cast<size_t>(length));
    char block[65536];
    // The last, short block makes read fail although it delivered bytes, so gcount decides whether
    // to go on: 70000 bytes arrive as 65536 and then 4464, and the next read returns 0 and ends
    // the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.insert(bytes.end(), block, block + in.gcount());
    return !in.bad();
}

// ---- instance ----

CHolterRstFileReadAndWrite* CHolterRstFileReadAndWrite::GetInstance()
{
    // The lock covers both the test and the creation, so two threads cannot each build an
    // instance. The constructor runs under it and must not call GetInstance, since std::mutex is
    // not recursive.
    std::lock_guard<std::mutex> lock(s_lock);
    if (s_instance == nullptr)
        s_instance = new (std::nothrow) CHolterRstFileReadAndWrite();
    return s_instance;
}

// Pointers obtained from GetInstance earlier are invalid after this, so no job may still be using
// the service.
void CHolterRstFileReadAndWrite::ReleaseThis()
{
    std::lock_guard<std::mutex> lock(s_lock);
    delete s_instance;
    s_instance = nullptr;
}

CHolterRstFileReadAndWrite::CHolterRstFileReadAndWrite() : d(std::make_unique<Impl>())
{
    InitData();
}

CHolterRstFileReadAndWrite::~CHolterRstFileReadAndWrite() = default;

void CHolterRstFileReadAndWrite::InitData()
{
    d->RefreshDataFilePath();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    // Without a store the container pointers keep their former values; only the path has been
    // refreshed.
    if (store == nullptr)
        return;
    d->beats = store->GetQrsRst();
    d->events = store->GetEventRst();
    // "Min" has two meanings among these getters: here it is the slowest heart rate events, while
    // GetMinHRInfo below gives the minutes.
    d->slowest = store->GetMinHRRst();
    d->fastest = store->GetMaxHRRst();
    d->userAdded = store->GetUserAddEventRst();
    d->userDeleted = store->GetUserDelEventRst();
    d->pacePositions = store->GetPacePos();
    d->paceEvents = store->GetPaceEventRst();
    d->stEvents = store->GetSTEventRst();
    d->templateClasses = store->GetTemplateClassify();
    d->subTemplateClasses = store->GetSubTemplateClassify();
    d->channelTemplateClasses = store->GetTemplateClassifyChannel();
    d->hrt = store->GetHRTRst();
    d->minutes = store->GetMinHRInfo();
    d->hours = store->GetHRHourInfo();
    d->segments = store->GetSementRst();
    d->afEvents = store->GetAFEventRst();
    d->patientEvents = store->GetPatientEvent();
    d->tibHours = store->GetTIBHourInfo();
    d->overview = store->GetOverViewInfo();
}

void CHolterRstFileReadAndWrite::SetProgressFnCallBack(HolterProgressFn callback)
{
    d->callback = callback;
}

void CHolterRstFileReadAndWrite::SetProgressOwner(void* owner)
{
    d->owner = owner;
}

void CHolterRstFileReadAndWrite::SetExpAndImpPath(const std::string& folder)
{
    d->exportFolder = folder;
}

void CHolterRstFileReadAndWrite::SetExpTime(const COleDateTime& time)
{
    d->exportTime = time;
}

int CHolterRstFileReadAndWrite::GetDayCountIndex() const
{
    return d->dayIndex;
}

// ---- jobs ----

namespace {

void** Words(void* job)
{
    return static_cast<void**>(job);
}

// A null job and a job with an empty service word both give null, and starters and workers then do
// nothing.
CHolterRstFileReadAndWrite* ServiceOf(void* job)
{
    return job == nullptr ? nullptr : static_cast<CHolterRstFileReadAndWrite*>(Words(job)[kRstJobService]);
}

// Tells a waiting progress dialog that a job that could not start has ended.
void ReportNotStarted(void* job, HolterProgressFn callback)
{
    if (callback == nullptr || job == nullptr)
        return;
    // The owner comes from the job's own word, not from the service, because the service's owner
    // is set only once a worker runs.
    int state = kHolterStepFinished;
    int percent = 100;
    SHolterProgress record{Words(job)[kRstJobOwner], &state, &percent};
    callback(&record);
}

}  // namespace

// The pool gets the bare job pointer and the worker reads it later on another thread, so the array
// and what its words point to must outlive the starter's return. A nonzero result from
// PostThreadPool means that no worker will report the end, so the starter does.
#define HOLTER_RST_STARTER(starter, worker)                                                        \
    long CHolterRstFileReadAndWrite::starter(void* job)                                            \
    {                                                                                              \
        CHolterRstFileReadAndWrite* service = ServiceOf(job);                                      \
        if (service == nullptr)                                                                    \
            return 0;                                                                              \
        if (CThreadManager::GetInstance()->PostThreadPool(&CHolterRstFileReadAndWrite::worker, job) != 0) \
            ReportNotStarted(job, service->d->callback);                                           \
        return 0;                                                                                  \
    }

HOLTER_RST_STARTER(ExecuteWriteCallBackProgress, ThreadExectuteWriteRst)
HOLTER_RST_STARTER(ExecuteReadCallBackProgress, ThreadExectuteReadRst)
HOLTER_RST_STARTER(ExecuteExportCallBackProgress, ThreadExecuteExport)
HOLTER_RST_STARTER(ExecuteImportCallBackProgress, ThreadExectuteImport)
HOLTER_RST_STARTER(ExecuteLoadTemplateCallBackProgress, ThreadLoadTemplateWaveData)
HOLTER_RST_STARTER(ExecuteClearTemplateDataCallBackProgress, ThreadClearTemplateWaveData)
#undef HOLTER_RST_STARTER

long CHolterRstFileReadAndWrite::ThreadExectuteWriteRst(void* job)
{
    if (CHolterRstFileReadAndWrite* service = ServiceOf(job)) {
        // Set before the operation starts, since its reports carry this owner.
        service->d->owner = Words(job)[kRstJobOwner];
        (void)service->WriteRstToFileV2_1(true);  // the outcome: LastWriteSucceeded
    }
    return 0;
}

long CHolterRstFileReadAndWrite::ThreadExectuteReadRst(void* job)
{
    if (CHolterRstFileReadAndWrite* service = ServiceOf(job)) {
        service->d->owner = Words(job)[kRstJobOwner];
        (void)service->ReadRstFromFile();
    }
    return 0;
}

long CHolterRstFileReadAndWrite::ThreadExecuteExport(void* job)
{
    if (CHolterRstFileReadAndWrite* service = ServiceOf(job)) {
        service->d->owner = Words(job)[kRstJobOwner];
        (void)service->ExportCase(static_cast<SDiagnosisInfo*>(Words(job)[kRstJobRecord]));
    }
    return 0;
}

long CHolterRstFileReadAndWrite::ThreadExectuteImport(void* job)
{
    if (CHolterRstFileReadAndWrite* service = ServiceOf(job)) {
        // The job returns 0 whatever happens; LastTransferDone tells whether the import succeeded.
        service->d->owner = Words(job)[kRstJobOwner];
        (void)service->ImportCase(static_cast<SDiagnosisInfo*>(Words(job)[kRstJobRecord]));
    }
    return 0;
}

long CHolterRstFileReadAndWrite::ThreadLoadTemplateWaveData(void* job)
{
    if (CHolterRstFileReadAndWrite* service = ServiceOf(job)) {
        void** words = Words(job);
        service->d->owner = words[kRstJobOwner];
        // For this job word 2 is the lead, not a case record. The engine gets the callback
        // directly, so its reports bypass the filter for repeated percentages in Report.
        CHolterDataGetSingleton::GetInstance()->LoadTemplateWaveData(
            static_cast<EWaveType*>(words[kRstJobRecord]), static_cast<int*>(words[kRstJobLength]),
            static_cast<std::vector<int>*>(words[kRstJobPositions]), service->d->owner, service->d->callback);
    }
    return 0;
}

long CHolterRstFileReadAndWrite::ThreadClearTemplateWaveData(void* job)
{
    if (CHolterRstFileReadAndWrite* service = ServiceOf(job)) {
        service->d->owner = Words(job)[kRstJobOwner];
        CHolterDataGetSingleton::GetInstance()->ClearTemplateWaveData(service->d->owner, service->d->callback);
    }
    return 0;
}

// ---- comparison and restore ----

bool CHolterRstFileReadAndWrite::CheckRstFileSame()
{
    return CheckRstFileSameFileNormal();
}

// False means either that the results differ or that the comparison could not be made. "Rst" is
// overwritten with the current results on the way.
bool CHolterRstFileReadAndWrite::CheckRstFileSameFileNormal()
{
    // The comparison runs without progress, and the callback is not put back: it must be set again
    // before the next job that should report.
    d->callback = nullptr;
    // Passing true would refresh "RstOrg" from the same bytes, and the comparison could then never
    // find a difference.
    if (!WriteRstToFileV2_1(false))
        return false;
    std::vector<uint8_t> rst;
    std::vector<uint8_t> org;
    // A missing "RstOrg" is no save to compare with; it is not created.
    if (!holter_view::ReadWholeFile(d->RstPath(), rst) || !holter_view::ReadWholeFile(d->RstOrgPath(), org))
        return false;
    return rst == org;
}

bool CHolterRstFileReadAndWrite::CheckRstFileSameFileMap()
{
    // Memory-mapped comparison has no advantage here: the same byte comparison.
    return CheckRstFileSameFileNormal();
}

bool CHolterRstFileReadAndWrite::CopyOrg2Rst()
{
    d->RefreshDataFilePath();
    if (d->dataFilePath.empty())
        return false;
    std::vector<uint8_t> org;
    // An empty or missing "RstOrg" holds no save: copying it would throw the day's results away.
    if (!holter_view::ReadWholeFile(d->RstOrgPath(), org) || org.empty())
        return false;
    // Only the file changes; the containers keep their edits until ReadRstFromFile loads it. A
    // writer set with SetFileWriter is not used here.
    return platform::WriteFileAtomically(d->RstPath(),
                                         std::string_view(reinterpret_cast<const char*>(org.data()), org.size()));
}

void CHolterRstFileReadAndWrite::ReadMultiWaveData(HolterOverlayMap& out, EWaveType lead,
                                                   const std::vector<int>& positions, int length, void* owner,
                                                   HolterProgressFn callback, float fraction)
{
    // Owner and callback are the caller's, not the ones stored in the service.
    CHolterDataGetSingleton::GetInstance()->ReadMultiWaveData(out, lead, positions, length, owner, callback, fraction);
}
