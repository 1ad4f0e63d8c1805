// The firmware copy dialog.
#include <HolterRecorderUi/ReadUpdateFileReg.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterHost/RecorderSetup.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>

#include <chrono>
#include <thread>

namespace {

constexpr unsigned kReadUpdateFileRegTitle = 299;
constexpr unsigned kPercentFormat = 298;
constexpr unsigned kCopied = 199;
constexpr unsigned kNotCopied = 196;
constexpr unsigned kMessageTitle = 126;

using holter_ui::Text;

// The percent text: the format's first "%d" takes the number; a format without one gets the
// number appended, so a language text never acts as a format of its own.
QString PercentText(const QString& format, int percent)
{
    const qsizetype at = format.indexOf(QStringLiteral("%d"));
    if (at < 0)
        return format + QString::number(percent);
    QString text = format;
    return text.replace(at, 2, QString::number(percent));
}

}  // namespace

CReadUpdateFileReg::CReadUpdateFileReg(QWidget*) : CVelmoraModalBaseDlg(IDD_READ_UPDATE_FILE, nullptr)
{
    SetTitle(Text(kReadUpdateFileRegTitle));
    ShowExitBtn(false);
}

CReadUpdateFileReg::~CReadUpdateFileReg() = default;

void CReadUpdateFileReg::SetPaths(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    m_source = source;
    m_destination = destination;
}

void CReadUpdateFileReg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(kReadUpdateFileRegTitle));
    m_format = Text(kPercentFormat);
    m_progress = FindChildById<QProgressBar>(IDC_UPDATE_PROGRESS);
    m_percent = FindChildById<QLabel>(IDC_UPDATE_PERCENT);
    if (m_percent)
        m_percent->setAttribute(Qt::WA_TranslucentBackground);
    if (m_progress) {
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
    }
    // The copy starts at once; without a running pool it runs here, before the dialog shows.
    m_jobDone.store(false);
    m_copyEnded.store(false);
    if (CThreadManager::GetInstance()->PostThreadPool(&CReadUpdateFileReg::CopyJob, this) != 0)
        (void)CopyJob(this);
}

long CReadUpdateFileReg::CopyJob(void* argument)
{
    auto* self = static_cast<CReadUpdateFileReg*>(argument);
    const bool copied = CopyFirmwareImage(self->m_source, self->m_destination, [self](int percent) {
        QMetaObject::invokeMethod(self, [self, percent] { self->ShowPercent(percent); }, Qt::QueuedConnection);
    });
    self->m_result.store(copied ? 1 : 0);
    self->m_copyEnded.store(true);
    QMetaObject::invokeMethod(self, [self] { self->Finish(); }, Qt::QueuedConnection);
    self->m_jobDone.store(true);
    return 0;
}

void CReadUpdateFileReg::ShowPercent(int percent)
{
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    const QString text = PercentText(m_format, percent);
    if (m_progress)
        m_progress->setValue(percent);
    if (m_percent) {
        m_percent->setText(text);
        if (QWidget* under = m_percent->parentWidget())
            under->update(m_percent->geometry());
    }
    Q_EMIT PercentShown(percent, text);
}

void CReadUpdateFileReg::Finish()
{
    ShowPercent(100);
    CloseWindow();
}

bool CReadUpdateFileReg::OnClose()
{
    // Only the copy's end closes the dialog: it ends first, then tells the result.
    if (!m_copyEnded.load() || m_finished)
        return true;
    m_finished = true;
    EndDialog(platform::ui::IDOK);
    CVelmoraMessageBox box(Text(Result() == 1 ? kCopied : kNotCopied), Text(kMessageTitle), VELMORA_MB_OK, 0);
    box.DoModal();
    return true;
}

void CReadUpdateFileReg::OnCancel() {}

int CReadUpdateFileReg::DoModal()
{
    const int code = CVelmoraModalBaseDlg::DoModal();
    // The job may still be returning from its last report; the dialog outlives it.
    while (!m_jobDone.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QCoreApplication::sendPostedEvents(this);
    return code;
}
