// The recording copy dialog.
#include <HolterHostUi/DlgCopyFileProgress.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterHost/RecordingCopy.h>

#include <platform/WindowPoster.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QProgressBar>

#include <cstdio>

namespace {

using holter_ui::Text;

// The percentage line: the language text with its one integer argument ("%d", "%%" for a
// percent sign); the bare number and a percent sign when the language has no text.
QString PercentLine(int percent)
{
    const QString format = Text(IDS_COPY_PERCENT);
    if (format.isEmpty())
        return QStringLiteral("%1%").arg(percent);
    QString out;
    bool argumentUsed = false;
    // "%%" becomes one percent sign and the first "%d" the number; a second "%d", other sequences
    // and a lone "%" at the end are copied as they stand. "Done %d%%" with 40 gives "Done 40%".
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (next == u'd' && !argumentUsed) {
                out += QString::number(percent);
                argumentUsed = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace

// What the pool job uses: shared by the dialog and the job, so that neither outlives it.
struct CDlgCopyFileProgress::Job {
    // Filled through the dialog's setters before the job is posted; its results are meant to be
    // read after the completion message.
    CRecordingCopy copy;
    platform::WindowPoster poster;
};

// The job state exists from construction on, because the setters write into it before DoModal
// runs.
CDlgCopyFileProgress::CDlgCopyFileProgress(QWidget* parent)
    : CVelmoraModalBaseDlg(IDD_COPY_FILE_PROGRESS, parent), m_job(std::make_shared<Job>())
{
    SetTitle(Text(IDS_COPY_TITLE));
    ShowExitBtn(false);
}

// Gives up the dialog's reference only; a job still waiting or running holds its own.
CDlgCopyFileProgress::~CDlgCopyFileProgress() = default;

void CDlgCopyFileProgress::SetFilePath(const QString& source, const QString& target)
{
    m_job->copy.SetFilePath(source.toStdString(), target.toStdString());
}

void CDlgCopyFileProgress::SetDiagnosisInfo(const SDiagnosisInfo& info)
{
    m_job->copy.SetDiagnosisInfo(info);
}

void CDlgCopyFileProgress::GetDiaGnosisInfo(SDiagnosisInfo& info) const
{
    info = m_job->copy.GetDiagnosisInfo();
}

int CDlgCopyFileProgress::IsSuccess() const
{
    return m_job->copy.IsSuccess();
}

QString CDlgCopyFileProgress::GetTargetPath() const
{
    return QString::fromStdString(m_job->copy.GetTargetPath().string());
}

void CDlgCopyFileProgress::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    m_progress = FindChildById<QProgressBar>(IDC_COPY_PROGRESS);
    m_percent = FindChildById<QLabel>(IDC_COPY_PERCENT);
    if (m_progress)
        m_progress->setRange(0, 100);
    if (m_percent) {
        // Transparent black text over the dialog's background.
        m_percent->setAttribute(Qt::WA_TranslucentBackground);
        m_percent->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    }
    // SetPos and the set-up above accept a missing control, so the copy runs even when the
    // template lacks one.
    SetPos(0);
    BeginCopy();
}

void CDlgCopyFileProgress::BeginCopy()
{
    // Must be set before the job is posted, since the pool thread calls it without checking.
    m_job->poster = platform::ui::MakeWindowPoster(this);
    // Captures a copy of the poster, not the shared job: the job owns this callback, and a
    // reference back to it would keep it alive for good.
    m_job->copy.SetProgress([poster = m_job->poster](int percent) {
        poster(PBM_SETPOS_MESSAGE, static_cast<uintptr_t>(percent), 0, nullptr);
    });
    CThreadManager* pool = CThreadManager::GetInstance();
    // The pool passes on one plain pointer, so the job's reference travels in a heap-allocated
    // shared_ptr that CopyThreadProc takes over.
    auto* handed = new std::shared_ptr<Job>(m_job);
    m_copying = true;
    // 0 means accepted. From then on `handed` belongs to the job and may already be freed, so it
    // must not be touched here.
    if (pool->PostThreadPool(&CDlgCopyFileProgress::CopyThreadProc, handed) == 0)
        return;
    // The first post was refused: start the pool and try once more with the same pointer, which is
    // still ours.
    pool->RunThreadPool(0);
    if (pool->PostThreadPool(&CDlgCopyFileProgress::CopyThreadProc, handed) == 0)
        return;
    // No pool to run the copy: the dialog ends as for a file that could not be opened.
    delete handed;
    std::fprintf(stderr, "HolterView: the long-term pool does not run; the recording is not copied\n");
    // Sent as a message, like the job's own result, so the dialog ends through OnCopyFinished and
    // not in the middle of OnInitDialog.
    m_job->poster(WM_COPY_FILE_FINISHED, 0, kCardCopyOpenFailed, nullptr);
}

long CDlgCopyFileProgress::CopyThreadProc(void* argument)
{
    // Frees the handed reference on return. If the dialog is already gone, this is the last one
    // and the job state ends here, on the pool thread.
    const std::unique_ptr<std::shared_ptr<Job>> handed(static_cast<std::shared_ptr<Job>*>(argument));
    Job& job = **handed;
    const int code = job.copy.Run();
    job.poster(WM_COPY_FILE_FINISHED, 0, code, nullptr);
    return 0;
}

void CDlgCopyFileProgress::CopyKVEcgSignal()
{
    // OnInitDialog may not have run, and then no poster has been set yet.
    if (!m_job->poster)
        m_job->poster = platform::ui::MakeWindowPoster(this);
    const int code = m_job->copy.RunSingleFile();
    m_job->poster(WM_COPY_FILE_FINISHED, 0, code, nullptr);
}

bool CDlgCopyFileProgress::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_COPY_FILE_FINISHED) {
        result = OnCopyFinished(wParam, lParam);
        return true;
    }
    if (message == PBM_SETPOS_MESSAGE) {
        SetPos(static_cast<int>(wParam));
        result = 0;
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

intptr_t CDlgCopyFileProgress::OnCopyFinished(uintptr_t, intptr_t lParam)
{
    m_copying = false;
    // Only these two codes count as failure; a new failure code has to be added here or the dialog
    // ends with IDOK.
    if (lParam == kCardCopyOpenFailed || lParam == kCardCopyReadFailed)
        EndDialog(platform::ui::IDCANCEL);
    else
        EndDialog(platform::ui::IDOK);
    return 0;
}

bool CDlgCopyFileProgress::OnClose()
{
    // True reports the request as handled, with nothing done.
    return true;
}

// Deliberately without a call to the base class; OnCopyFinished ends the dialog through EndDialog
// and does not pass through these two.
void CDlgCopyFileProgress::OnOK() {}

void CDlgCopyFileProgress::OnCancel() {}

void CDlgCopyFileProgress::SetPos(int percent)
{
    if (m_progress)
        m_progress->setValue(percent);
    if (m_percent) {
        m_percent->setText(PercentLine(percent));
        m_percent->update();
    }
}
