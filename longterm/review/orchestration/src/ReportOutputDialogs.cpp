// The progress dialog and the saved-report notice of a report save.
#include <HolterView/ReportOutputDialogs.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/CheckedFormat.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>

using holter_view::Text;

// --- progress ----------------------------------------------------------------------------

CReadDataProgressRepDlg::CReadDataProgressRepDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_REPORT_PROGRESS, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_REPORT_PROGRESS);
    ShowExitBtn(false);
}

CReadDataProgressRepDlg::~CReadDataProgressRepDlg() = default;

// The bar and the label are looked up before the start message is posted, because progress that
// arrives while m_bar is null moves nothing.
void CReadDataProgressRepDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(m_strTitle);
    m_bar = platform::ui::FindChildById<QProgressBar>(this, 46582);
    m_text = platform::ui::FindChildById<QLabel>(this, 46583);
    if (m_bar != nullptr) {
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
    }
    // The owner starts the job only on this message, so the dialog exists for every progress.
    if (m_hOwner) platform::ui::PostWindowMessage(m_hOwner, WM_HOLTER_REPORT_START, reinterpret_cast<uintptr_t>(this), 0);
}

QString CReadDataProgressRepDlg::PercentageText() const
{
    // The language's percentage text, checked against the one number it gets.
    return QString::fromStdString(FormatRcString(45926, "%d%%", {m_last}));
}

// Takes the percentage from wParam of the progress message and leaves other messages to the base
// class.
bool CReadDataProgressRepDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message != WM_HOLTER_REPORT_PROGRESS) return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    const int percentage = static_cast<int>(wParam);
    // A repeated percentage is skipped, so m_moves counts changes rather than messages. m_last has
    // to be set before PercentageText runs, since that reads it.
    if (m_bar != nullptr && percentage != m_last) {
        m_last = percentage;
        ++m_moves;
        m_bar->setValue(percentage);
        if (m_text != nullptr) m_text->setText(PercentageText());
    }
    // Stands outside the check above, so 100 closes the dialog even when the bar is missing or
    // already shows 100.
    if (percentage == 100) EndDialog(platform::ui::IDOK);
    result = 0;
    return true;
}

// --- saved-report notice -----------------------------------------------------------------

namespace {

// The one opener shared by all notices. As a function-local static it is built at first use, so it
// does not depend on the order in which globals are initialised.
CPDFInfoDlg::Opener& OpenerHook()
{
    static CPDFInfoDlg::Opener hook;
    return hook;
}

// A set hook replaces the desktop's opener completely, and its result is returned as it is.
bool OpenLocal(const QString& path)
{
    if (const CPDFInfoDlg::Opener& hook = OpenerHook()) return hook(path);
    // The desktop's opener with a file URL: the path is never handed to a shell.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

// Returns the opener that was set before, so a caller can put it back later. An empty opener
// restores the desktop's own.
CPDFInfoDlg::Opener CPDFInfoDlg::SetOpener(Opener opener)
{
    Opener previous = std::move(OpenerHook());
    OpenerHook() = std::move(opener);
    return previous;
}

CPDFInfoDlg::CPDFInfoDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_REPORT_SAVED, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_REPORT_SAVED);
}

CPDFInfoDlg::~CPDFInfoDlg() = default;

void CPDFInfoDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(45813));
    if (auto* message = platform::ui::FindChildById<QLabel>(this, 46572)) message->setText(m_strMessage);
    // Each number is both the id of the button and the id of its text.
    for (const int id : {46570, 46571}) {
        auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, id);
        holter_view::SkinButton(button, Text(static_cast<unsigned>(id)));
        if (button != nullptr)
            connect(button, &QAbstractButton::clicked, this, [this, id] { id == 46570 ? OnOpenFile() : OnOpenFolder(); });
    }
}

void CPDFInfoDlg::OnOpenFile()
{
    OpenLocal(m_strFilePath);
}

void CPDFInfoDlg::OnOpenFolder()
{
    // absolutePath gives the folder without the file name, so /data/r.pdf opens /data.
    OpenLocal(QFileInfo(m_strFilePath).absolutePath());
}
