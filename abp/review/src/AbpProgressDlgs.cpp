// The ABP import/export and batch-PDF progress dialogs.
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpTemplate.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/ThreadManager.h>

#include <platform/WindowPoster.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kAbpImExportImport = 0;
constexpr int kAbpImExportExport = 1;

}  // namespace

// What the pool job works on: shared by the dialog and the job, so that neither outlives it.
struct CAbpImExport::Job {
    std::vector<SDiagnosisInfo> cases;     // to export; after an import, the imported cases
    std::vector<std::string> packages;     // to import
    std::string folder;
    platform::WindowPoster poster;
    // The callback holds its own copy of the poster, so it does not depend on the Job. The count
    // passes through intptr_t before becoming unsigned, which lets the final -1 survive the trip
    // and be read back as -1 in OnWindowMessage.
    CAbpDataMgr::AbpProgress Progress() const
    {
        return [poster = poster](int done, int failed) {
            if (poster)
                poster(WM_ABP_PROGRESS, static_cast<uintptr_t>(static_cast<intptr_t>(done)), failed, nullptr);
        };
    }
};

CAbpImExport::CAbpImExport(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ABP_IMEXPORT, parent), m_job(std::make_shared<Job>())
{
    abpreview::RegisterAbpTemplateClasses();
}

CAbpImExport::~CAbpImExport() = default;

// Must be called before the dialog is initialised, because OnInitDialog starts the transfer at
// once. The mode is a single field, so the later of this call and SetExportInfo decides what runs.
void CAbpImExport::SetImportInfo(const std::string& workFolder, const std::vector<std::string>& packages)
{
    m_mode = kAbpImExportImport;
    m_job->folder = workFolder;
    m_job->packages = packages;
}

void CAbpImExport::SetExportInfo(const std::string& folder, const std::vector<SDiagnosisInfo>& cases)
{
    m_mode = kAbpImExportExport;
    m_job->folder = folder;
    m_job->cases = cases;
}

// Gives the imported cases once the end of the import has been handled, or after ImportData has
// returned; an export does not change them.
void CAbpImExport::GetDiaInfo(std::vector<SDiagnosisInfo>& out) const { out = m_cases; }

void CAbpImExport::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    m_text = FindChildById<QLabel>(IDC_ABP_IMEXPORT_TEXT);
    m_progress = FindChildById<QProgressBar>(IDC_ABP_IMEXPORT_PROGRESS);
    BeginTransData();
}

void CAbpImExport::BeginTransData()
{
    if (m_mode != kAbpImExportImport && m_mode != kAbpImExportExport)
        return;  // nothing to run: the dialog stays until it is closed by hand
    const bool exporting = m_mode == kAbpImExportExport;
    SetTitle(AbpText(exporting ? IDS_ABP_EXPORTING : IDS_ABP_IMPORTING));
    setWindowTitle(GetTitle());
    m_total = static_cast<int>(exporting ? m_job->cases.size() : m_job->packages.size());
    if (m_text != nullptr)
        m_text->setText(AbpFormat(IDS_ABP_PROCESSED, m_total, 0));
    if (m_progress != nullptr) {
        m_progress->setRange(0, m_total);
        m_progress->setValue(0);
    }
    // The poster has to be in place before the job is handed over, since Progress copies it when
    // the job begins.
    m_job->poster = platform::ui::MakeWindowPoster(this);
    const ThreadPoolJob proc = exporting ? &CAbpImExport::ExportProc : &CAbpImExport::ImportProc;
    CThreadManager* pool = CThreadManager::GetInstance();
    // The pool passes on a bare pointer, so a shared_ptr on the heap carries a share of the Job
    // across. Ownership goes to the job procedure, which deletes it; it is deleted here only when
    // both attempts to post have failed.
    auto* handed = new std::shared_ptr<Job>(m_job);
    // Set before the handover, so that closing is refused from the moment the job can run.
    m_running = true;
    if (pool->PostThreadPool(proc, handed) == 0)
        return;
    // A first refusal may mean that the pool is not running yet: it is started and the same
    // argument is posted once more. A result of 0 means accepted.
    pool->RunThreadPool(0);
    if (pool->PostThreadPool(proc, handed) == 0)
        return;
    // No pool to run the job: nothing was done, and the dialog ends as after an empty run.
    delete handed;
    std::fprintf(stderr, "VelmoraAbpMajor: the long-term pool does not run; no ABP case is transferred\n");
    // The pair -1 and -1 is what OnTransData takes as the end, so the flag is cleared and the
    // dialog closed there, on the usual path.
    m_job->poster(WM_ABP_PROGRESS, static_cast<uintptr_t>(intptr_t{-1}), -1, nullptr);
}

// Runs on the pool and works on the Job alone, never on the dialog. The unique_ptr releases the
// handed share on return, which keeps the Job alive until then even if the dialog has gone.
long CAbpImExport::ExportProc(void* argument)
{
    const std::unique_ptr<std::shared_ptr<Job>> handed(static_cast<std::shared_ptr<Job>*>(argument));
    Job& job = **handed;
    CAbpDataMgr::GetInstance()->ExportAbpData(job.Progress(), job.cases, job.folder);
    return 0;
}

// The cases are written into the Job, not into the dialog's own list; OnTransData copies them over
// on the dialog's side when the final message arrives.
long CAbpImExport::ImportProc(void* argument)
{
    const std::unique_ptr<std::shared_ptr<Job>> handed(static_cast<std::shared_ptr<Job>*>(argument));
    Job& job = **handed;
    // The imported cases are complete before the final message is posted.
    CAbpDataMgr::GetInstance()->ImportAbpData(job.Progress(), job.packages, job.folder, job.cases);
    return 0;
}

// Exports on the calling thread, without the pool, and returns when the export is done. m_running
// stays untouched, so closing is not blocked.
void CAbpImExport::ExportData()
{
    if (!m_job->poster)
        m_job->poster = platform::ui::MakeWindowPoster(this);
    CAbpDataMgr::GetInstance()->ExportAbpData(m_job->Progress(), m_job->cases, m_job->folder);
}

void CAbpImExport::ImportData()
{
    if (!m_job->poster)
        m_job->poster = platform::ui::MakeWindowPoster(this);
    // Collected apart, so the dialog's list is replaced only after the import has returned.
    std::vector<SDiagnosisInfo> imported;
    CAbpDataMgr::GetInstance()->ImportAbpData(m_job->Progress(), m_job->packages, m_job->folder, imported);
    m_cases = imported;
}

intptr_t CAbpImExport::OnTransData(intptr_t done, intptr_t failed)
{
    // Tested before the sum below, which would otherwise show -2 processed cases.
    if (done == -1 && failed == -1) {
        // The flag tells a pool import from a direct ImportData call, which fills m_cases itself
        // and leaves the Job's list unused.
        if (m_running && m_mode == kAbpImExportImport)
            m_cases = m_job->cases;  // the job has finished with them
        m_running = false;
        EndDialog(platform::ui::IDOK);
        return 0;
    }
    // Failed cases count as processed: 3 done and 1 failed out of 10 move the bar to 4.
    const int processed = static_cast<int>(done + failed);
    if (m_text != nullptr)
        m_text->setText(AbpFormat(IDS_ABP_PROCESSED, m_total, processed));
    if (m_progress != nullptr)
        m_progress->setValue(processed);
    return 0;
}

bool CAbpImExport::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_PROGRESS) {
        result = OnTransData(static_cast<intptr_t>(wParam), lParam);
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

bool CAbpImExport::OnClose()
{
    if (m_running)
        return true;  // refused: the job still works on the dialog's cases
    return CVelmoraModalBaseDlg::OnClose();
}

// Cancelling is ignored while the job runs, as is the exit button below. The end of the job is not
// held up by this, as OnTransData clears the flag and calls EndDialog directly.
void CAbpImExport::OnCancel()
{
    if (!m_running)
        CVelmoraModalBaseDlg::OnCancel();
}

void CAbpImExport::OnBnClickedModalExitBtn()
{
    if (!m_running)
        CVelmoraModalBaseDlg::OnBnClickedModalExitBtn();
}

// ---- batch-PDF progress ----

CAbpDiagnosisPdfProcessDlg::CAbpDiagnosisPdfProcessDlg(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ABP_PDF_PROCESS, parent)
{
    abpreview::RegisterAbpTemplateClasses();
    // Without an exit button the dialog is ended by its user code, through SetProcess with a
    // negative count.
    ShowExitBtn(false);
}

CAbpDiagnosisPdfProcessDlg::~CAbpDiagnosisPdfProcessDlg() = default;

void CAbpDiagnosisPdfProcessDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_progress = FindChildById<QProgressBar>(IDC_ABP_PDF_PROGRESS);
    m_rangeEnd = 100;
    m_position = 0;
    if (m_progress != nullptr) {
        m_progress->setRange(0, m_rangeEnd);
        m_progress->setValue(0);
    }
}

// May be called from any thread. Qt widgets belong to the thread of the dialog, so a call from
// elsewhere is queued there with its values copied; Qt drops it if the dialog is destroyed first.
void CAbpDiagnosisPdfProcessDlg::SetProcess(int done, int total)
{
    if (QThread::currentThread() == thread()) {
        ApplyProcess(done, total);
        return;
    }
    QMetaObject::invokeMethod(this, [this, done, total] { ApplyProcess(done, total); }, Qt::QueuedConnection);
}

void CAbpDiagnosisPdfProcessDlg::ApplyProcess(int done, int total)
{
    // A negative count is the signal to finish: the bar is filled and the dialog closes with
    // IDCANCEL, whatever the total is.
    if (done < 0) {
        if (m_progress != nullptr)
            m_progress->setValue(m_rangeEnd);
        EndDialog(platform::ui::IDCANCEL);
        return;
    }
    if (total <= 0)
        return;
    // The long long factor keeps 100 * done from overflowing an int. The division cuts off the
    // fraction, so 1 of 3 gives 33.
    const int step = static_cast<int>(100LL * done / total);
    m_position += step;
    if (step >= m_rangeEnd / 10 && m_progress != nullptr)
        m_progress->setValue(std::clamp(m_position, 0, m_rangeEnd));
}
