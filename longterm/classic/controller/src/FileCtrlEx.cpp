// The older data controller: its one instance, the recording file, flags and windows, the change
// notice, progress callables, the pool jobs of this group and the clearing operations.
#include <VelmoraDrawWave/FileCtrlEx.h>

#include "FileCtrlExState.h"

#include <HolterBase/ThreadManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>

namespace {

// The job record of BeginUpdate.
struct FileCtrlExUpdateJob {
    // Borrowed, not owned: the record is freed by the job, the controller is not.
    CFileCtrlEx* controller;
    CNotifyInterface::EChangeItem item;
};

// Accepts 0 to count - 1; the flag accessors use it to check an enum value before it indexes an
// array.
bool FileCtrlExIndexIn(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// ---- instance ----

CFileCtrlEx* CFileCtrlEx::GetInstance()
{
    // A function-local static: made once, race-free, on the first call; destroyed at exit.
    static CFileCtrlEx controller;
    return &controller;
}

namespace {
// Controllers made by this process (the first GetInstance makes the one).
std::atomic<int> g_controllersMade{0};
}  // namespace

int CFileCtrlEx::ControllersMade() { return g_controllersMade.load(); }

CFileCtrlEx::CFileCtrlEx() : d(std::make_unique<Impl>())
{
    // Counts constructions only; the destructor does not take one off again.
    g_controllersMade.fetch_add(1);
    d->BindLibraries();
}

CFileCtrlEx::~CFileCtrlEx()
{
    // Waits for a reader that still holds the recording before the handle is closed under it.
    CAutoLock lock(d->m_csWaveFile);
    if (d->m_bWaveFileOpen) {
        d->CloseWaveFile();
        d->m_ullWaveFileLen = 0;
    }
}

// ---- the recording file ----

bool CFileCtrlEx::Impl::OpenWaveFile()
{
    // Takes no lock itself, so the caller must hold m_csWaveFile. A file that is already open
    // counts as success and is not measured again.
    if (m_bWaveFileOpen)
        return true;
    // An empty path is handled as a file that does not open: the result is false and the length 0.
    m_fileWave = m_strWavePath.empty() ? nullptr : std::fopen(m_strWavePath.c_str(), "rb");
    m_bWaveFileOpen = m_fileWave != nullptr;
    m_ullWaveFileLen = 0;
    if (m_bWaveFileOpen && std::fseek(m_fileWave, 0, SEEK_END) == 0) {
        const long long end = ftello(m_fileWave);
        // ftello gives -1 on failure, which would become a huge number as uint64_t; it is stored
        // as 0 instead.
        m_ullWaveFileLen = end > 0 ? static_cast<uint64_t>(end) : 0;
        // Back to the start, since measuring left the position at the end of the file.
        std::fseek(m_fileWave, 0, SEEK_SET);
    }
    return m_bWaveFileOpen;
}

bool CFileCtrlEx::Impl::RecordingOpens()
{
    // Opening measures the file and closing leaves m_ullWaveFileLen alone, so the length stays
    // known although no handle is kept.
    const bool opened = OpenWaveFile();
    CloseWaveFile();
    return opened;
}

void CFileCtrlEx::Impl::CloseWaveFile()
{
    // Closing twice does no harm, because the handle is null after the first time. The length is
    // left for the caller to reset where it should not outlive the handle.
    if (m_fileWave != nullptr)
        std::fclose(m_fileWave);
    m_fileWave = nullptr;
    m_bWaveFileOpen = false;
}

void CFileCtrlEx::SetWavePath(const std::string& path)
{
    // The host sets the path while no job runs; the lock keeps a late reader out all the same.
    CAutoLock lock(d->m_csWaveFile);
    // Must come before the new path is set: OpenWaveFile returns at once while a file is open, and
    // would then keep the handle and length of the old path.
    d->CloseWaveFile();
    d->m_ullWaveFileLen = 0;
    d->m_strWavePath = path;
    // The result is not used: a path that does not open is still kept, with length 0, and
    // GetFileLen tries it again.
    d->RecordingOpens();
}

void CFileCtrlEx::GetDataFilePath(std::string& path) const
{
    CAutoLock lock(d->m_csWaveFile);
    path = d->m_strWavePath;
}

uint64_t CFileCtrlEx::GetFileLen()
{
    CAutoLock lock(d->m_csWaveFile);
    // With no open handle the file is measured anew on each call, so a recording that has grown
    // since is seen at its present size. With an open handle the length found at opening is
    // returned.
    if (!d->m_bWaveFileOpen)
        d->RecordingOpens();
    return d->m_ullWaveFileLen;
}

void CFileCtrlEx::CloseFile()
{
    CAutoLock lock(d->m_csWaveFile);
    d->CloseWaveFile();
}

void CFileCtrlEx::DeleteTempFile()
{
    std::string path;
    // Works on a copy of the path, so the recording lock is already released when the file is
    // deleted.
    GetDataFilePath(path);
    CHolterDataGetSingleton::DeleteTempFile(path);
}

void CFileCtrlEx::GetBeginTime(CVelmoraDateTime& time) const
{
    // m_caseIoLock is a plain std::mutex and cannot be taken twice by one thread, so code that
    // already holds it must not call this or the other accessors that lock it.
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    time = d->m_dtBeginTime;
}

void CFileCtrlEx::SetBeginTime(const CVelmoraDateTime& time)
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    d->m_dtBeginTime = time;
}

void CFileCtrlEx::GetWaveInfo(SWaveInfo& info) const
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    info = d->m_waveInfo;
}

void CFileCtrlEx::SetWaveInfo(const SWaveInfo& info)
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    d->m_waveInfo = info;
}

// ---- flags and windows ----

int CFileCtrlEx::GetWndState(classic::EUpdateWnd window) const
{
    // An index out of range reads as 0, the same as a flag that is not set.
    return FileCtrlExIndexIn(window, classic::kUpdateWnds) ? d->m_nWndState[window].load() : 0;
}

void CFileCtrlEx::SetWndState(classic::EUpdateWnd window, int value)
{
    if (FileCtrlExIndexIn(window, classic::kUpdateWnds))
        d->m_nWndState[window].store(value);
}

int CFileCtrlEx::GetAnalysisState(classic::EAnalysisType analysis) const
{
    return FileCtrlExIndexIn(analysis, classic::kAnalysisTypes) ? d->m_nAnalysisState[analysis].load() : 0;
}

void CFileCtrlEx::SetAnalysisState(classic::EAnalysisType analysis, int value)
{
    if (FileCtrlExIndexIn(analysis, classic::kAnalysisTypes))
        d->m_nAnalysisState[analysis].store(value);
}

void CFileCtrlEx::Impl::SetWindowFlags(int value)
{
    for (std::atomic<int>& flag : m_nWndState)
        flag.store(value);
}

void CFileCtrlEx::Impl::SetAnalysisFlags(int first, int last, int value)
{
    // Both ends are included and the indexes are not checked, so callers must stay within 0 and
    // kAnalysisTypes - 1.
    for (int i = first; i <= last; ++i)
        m_nAnalysisState[i].store(value);
}

void CFileCtrlEx::SetModuleWnd(IHolterRefreshReceiver* window) { CHolterUpdate::GetInstance()->SetModuleWnd(window); }

void CFileCtrlEx::SetAnalysisModuleWnd(IHolterRefreshReceiver* window)
{
    CHolterUpdate::GetInstance()->SetAnalysisModuleWnd(window);
}

void CFileCtrlEx::SetSummaryMianDlgHandle(WindowHandle handle)
{
    // A null handle is ignored, so the last real one stays and cannot be cleared through this
    // method.
    if (handle != nullptr)
        d->m_hSummaryMainDlg.store(handle);
}

CFileCtrlEx::WindowHandle CFileCtrlEx::GetSummaryMianDlgHandle() const { return d->m_hSummaryMainDlg.load(); }

void CFileCtrlEx::SetCurrentTemplateType(classic::ETemplateType type) { d->m_eCurrentTemplateType.store(type); }

classic::ETemplateType CFileCtrlEx::GetCurrentTemplateType() const
{
    return static_cast<classic::ETemplateType>(d->m_eCurrentTemplateType.load());
}

void CFileCtrlEx::SetAnalDataFlag(bool on) { d->m_bAnalData.store(on); }
bool CFileCtrlEx::GetAnalDataFlag() const { return d->m_bAnalData.load(); }
void CFileCtrlEx::SetReadOrgData(bool on) { d->m_bReadOrgData.store(on); }
bool CFileCtrlEx::GetReadOrgData() const { return d->m_bReadOrgData.load(); }

void CFileCtrlEx::SetExpAndImpPath(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    d->m_strExpAndImpPath = folder;
}

void CFileCtrlEx::SetImpFileSize(uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    d->m_dwImpFileSize = bytes;
}

void CFileCtrlEx::SetExpTime(const CVelmoraDateTime& time)
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    d->m_dtExpTime = time;
}

int CFileCtrlEx::GetDayCountIndex() const
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    return d->m_nDayCountIndex;
}

// ---- notification ----

void CFileCtrlEx::InitNotify()
{
    d->SetWindowFlags(0);
    // The order matters: all analysis flags go to 1 first, then 0, 2 and 3 are taken back to 0.
    // Index 1 and those from 4 up stay at 1.
    d->SetAnalysisFlags(0, classic::kAnalysisTypes - 1, 1);
    d->SetAnalysisFlags(0, 0, 0);
    d->SetAnalysisFlags(2, 3, 0);
    // With no callable set, ReportPercent does nothing and answers true.
    SetAnalysisPercentCallBack(nullptr);
}

void CFileCtrlEx::OnNotifyUpdate()
{
    // Sent with no lock of the controller held: the window reads the containers on its own
    // thread while the sender waits.
    CHolterUpdate::GetInstance()->OnNotifyUpdate();
}

void CFileCtrlEx::OnBeginTimeChanged()
{
    // The per-minute table is keyed by the minutes of the day, which the begin time moves.
    CalcHR();
    // The tables are rebuilt and the flags raised before the notice goes out, so a window that
    // reacts to it finds both up to date. Analysis flag 0 is left as it was.
    d->SetWindowFlags(1);
    d->SetAnalysisFlags(1, 4, 1);
    OnNotifyUpdate();
}

void CFileCtrlEx::OnCloseSecondAndThirdWnd() { CHolterUpdate::GetInstance()->OnCloseSecondAndThirdWnd(); }

void CFileCtrlEx::AddNotifyWnd(CNotifyInterface*) {}
void CFileCtrlEx::DeleteNotifyWnd(CNotifyInterface*) {}
void CFileCtrlEx::ClearNotifyWnd() {}
void CFileCtrlEx::NotifyWndUpdate(CNotifyInterface::EChangeItem) {}

void CFileCtrlEx::BeginUpdate(CNotifyInterface::EChangeItem item)
{
    // The record lives on the heap because the job may run after this call has returned. Once
    // posting gives 0 the job owns it, and it must not be touched here again.
    auto* job = new FileCtrlExUpdateJob{this, item};
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::NotifyWndProc, job) != 0)
        delete job;  // the pool does not run: the job never will
}

long CFileCtrlEx::NotifyWndProc(void* record)
{
    // Takes over the record from BeginUpdate, so it is freed on each way out, also when the notice
    // throws.
    std::unique_ptr<FileCtrlExUpdateJob> job(static_cast<FileCtrlExUpdateJob*>(record));
    if (job != nullptr && job->controller != nullptr)
        job->controller->NotifyWndUpdate(job->item);
    return 0;
}

// ---- progress ----

void CFileCtrlEx::SetAnalysisPercentCallBack(PercentCallBack callBack)
{
    std::lock_guard<std::mutex> lock(d->m_callBackLock);
    d->m_funAnalysisPercent = std::move(callBack);
}

void CFileCtrlEx::SetReadPercentCallBack(PercentCallBack callBack)
{
    std::lock_guard<std::mutex> lock(d->m_callBackLock);
    d->m_funReadPercent = std::move(callBack);
}

void CFileCtrlEx::SetHRVPercentCallBack(HRVPercentCallBack callBack)
{
    std::lock_guard<std::mutex> lock(d->m_callBackLock);
    d->m_funHRVPercent = std::move(callBack);
}

bool CFileCtrlEx::Impl::ReportPercent(int kind, int percent) const
{
    PercentCallBack callBack;
    {
        // The callable is copied under the lock and called after its release. It can therefore set
        // a new callback itself without blocking on m_callBackLock, and a slow one does not hold
        // up the setters.
        std::lock_guard<std::mutex> lock(m_callBackLock);
        // Kind 6 goes to the read callback and each other kind to the analysis callback, for
        // example 0 for detection progress and 11 for the end of a job.
        callBack = kind == 6 ? m_funReadPercent : m_funAnalysisPercent;
    }
    return callBack ? callBack(kind, percent) : true;
}

bool CFileCtrlEx::Impl::ReportHRVPercent(int percent) const
{
    HRVPercentCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(m_callBackLock);
        // Copied under the lock and called outside it, as in ReportPercent; no callable again
        // means true.
        callBack = m_funHRVPercent;
    }
    return callBack ? callBack(percent) : true;
}

long CFileCtrlEx::AnalyseProgressCallBack(void* record)
{
    const auto* progress = static_cast<const SAnalyseProgress*>(record);
    // The record and both its pointers are checked before use; if one is null, nothing is
    // reported.
    if (progress == nullptr || progress->percent == nullptr || progress->controller == nullptr)
        return 0;
    Impl& state = *progress->controller->d;
    const int percent = *progress->percent;
    // Reports only when the percent differs from the last one: after 9, the calls 10, 10, 11 give
    // two reports. The exchange swaps and compares in one step, so two threads bringing the same
    // new value report it once.
    if (state.m_nLastAnalysisPercent.exchange(percent) != percent)
        state.ReportPercent(0, percent);
    return 0;
}

// ---- clearing ----

void CFileCtrlEx::ClearAllData() { ClearMapDecResult(); }

void CFileCtrlEx::ClearMapDecResult()
{
    // The lookups hold the beat lock while they walk the map, so clearing takes it too.
    CAutoLock lock(d->m_csDecResult);
    d->m_mapDecResult.clear();
}

void CFileCtrlEx::BeginClearMapDecResult()
{
    // The controller itself is the job's argument, so there is no record to free if the pool does
    // not take the job.
    CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::ClearMapDecResultThread, this);
}

long CFileCtrlEx::ClearMapDecResultThread(void* controller)
{
    // The void pointer must be the CFileCtrlEx pointer that BeginClearMapDecResult posted, as the
    // cast cannot check it.
    auto* self = static_cast<CFileCtrlEx*>(controller);
    if (self == nullptr)
        return 0;
    // After the result-file readers (the read lock), then the beat lock of the lookups.
    CAutoLock read(self->d->m_csReadResult);
    // Takes the beat lock inside the read lock; code that needs both has to take them in this
    // order, or two threads could wait for each other.
    self->ClearMapDecResult();
    return 1;
}

// ---- containers ----

classic::BeatMap& CFileCtrlEx::GetMapDecResult() { return d->m_mapDecResult; }
// GetMapDecResult returns the live map without locking, so a caller has to hold this lock for as
// long as it uses the map or a reference into it.
CCriticalSection& CFileCtrlEx::GetDecResultLock() { return d->m_csDecResult; }
classic::BeatMap& CFileCtrlEx::GetBVSAECGMapDecRst() { return d->m_mapBVSAECGDecRst; }
std::map<int, classic::EventList>& CFileCtrlEx::GetNewEventResult() { return d->m_mapEventResult; }
// The same rule for the map from GetNewEventResult: hold this lock while walking or changing it.
CCriticalSection& CFileCtrlEx::GetEventResultLock() { return d->m_csEventResult; }

// ---- conversions and display ----

void CFileCtrlEx::MChar2WChar(const char* multibyte, char16_t** out) { CGlobe::MChar2WChar(multibyte, out); }
void CFileCtrlEx::WChar2MChar(const char16_t* wide, char** out) { CGlobe::WChar2MChar(wide, out); }

void CFileCtrlEx::SetSizePerMM(const velmora_def::CSizeF& size)
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    d->m_sizePerMM = size;
}

void CFileCtrlEx::GetSizePerMM(velmora_def::CSizeF& size) const
{
    std::lock_guard<std::mutex> lock(d->m_caseIoLock);
    size = d->m_sizePerMM;
}

std::string CFileCtrlEx::IntTime2StringTime(int value) { return CHolterDataGetSingleton::IntTime2StringTime(value); }

void CFileCtrlEx::CreateRData() {}
void CFileCtrlEx::AnalysisAF() {}
void CFileCtrlEx::ReAnalysisAF() {}
void CFileCtrlEx::ClassEventRst(bool) {}
int CFileCtrlEx::AnalysisVCG(classic::SVCGResult&, int, int) { return 0; }
