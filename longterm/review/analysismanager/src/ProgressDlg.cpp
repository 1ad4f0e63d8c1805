#include <HolterAnalysisManager/ProgressDlg.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterEngine/HolterProgress.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/ProgressDelivery.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QProgressBar>

#include <cstring>
#include <utility>

namespace {

// The caption of the cancel button.
constexpr unsigned IDS_PROGRESS_CANCEL = 1409;
// The room the cancel button takes below the bar.
constexpr int kCancelRowHeight = 40;

}  // namespace

CProgressDlg::CProgressDlg(QWidget* parent)
    : CVelmoraModalBaseDlg(IDD_PROGRESS_DLG, parent), m_delivery(CProgressDelivery::Make(this))
{
    SetTitle(QString::fromStdString(CLoadStringFromRc::LoadRcString(IDS_PROGRESS_TITLE)));
    ShowExitBtn(false);
}

CProgressDlg::~CProgressDlg()
{
    m_delivery->Detach();
}

void CProgressDlg::SetCallBackFunc(WorkFn work, void* argument)
{
    m_pfnWork = work;
    m_pWorkArgument = argument;
}

void CProgressDlg::SetWndTitle(const QString& title)
{
    SetTitle(title);
}

void CProgressDlg::SetInfoText(const QString& format)
{
    m_strInfo = format;
}

void CProgressDlg::SetCancelRequest(std::function<void()> request)
{
    m_cancelRequest = std::move(request);
}

void CProgressDlg::OnInitDialog()
{
    // The skinned frame without caption, border or sizing frame, and the base's buttons and
    // tool tip (the exit button stays hidden: only the work closes this dialog).
    CVelmoraModalBaseDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("进度条"));
    m_staticInfo = FindChildById<QLabel>(IDC_PROGRESS_TEXT);
    m_progressCtrl = FindChildById<QProgressBar>(IDC_PROGRESS_BAR);
    if (m_staticInfo != nullptr)
        m_staticInfo->setAttribute(Qt::WA_TranslucentBackground);
    if (m_progressCtrl != nullptr) {
        m_progressCtrl->setRange(0, 100);
        m_progressCtrl->setValue(0);
    }
    if (m_cancelRequest)
        AddCancelButton();
    m_bInit.store(true);
    Execute();
}

void CProgressDlg::Execute()
{
    if (m_pfnWork == nullptr)
        return;
    if (m_pWorkArgument != nullptr) {
        // Word 1 of the caller's job record receives the dialog.
        CProgressDlg* self = this;
        std::memcpy(static_cast<char*>(m_pWorkArgument) + sizeof(void*), &self, sizeof(self));
    }
    (void)m_pfnWork(m_pWorkArgument);
}

void CProgressDlg::SetProgress(int percent)
{
    if (m_nLastPos.load() == percent)
        return;
    const QString text = holter_ui::FormatPercent(m_strInfo, percent);
    if (m_bInit.load()) {
        // The label and the bar belong to the dialog's thread: the change travels there as a
        // queued call, dropped when the dialog is gone by then.
        m_delivery->Post([this, percent, text] { ShowProgress(percent, text); });
    }
    m_nLastPos.store(percent);
}

void CProgressDlg::ShowProgress(int percent, const QString& text)
{
    if (m_staticInfo != nullptr) {
        m_staticInfo->setText(text);
        // The transparent label repaints over the dialog's background.
        if (QWidget* under = m_staticInfo->parentWidget())
            under->update(m_staticInfo->geometry());
    }
    if (m_progressCtrl != nullptr)
        m_progressCtrl->setValue(percent);
    Q_EMIT ProgressShown(percent, text);
}

bool CProgressDlg::AnaProc(EPTYPE type, int value)
{
    if (type == EPTYPE_FINISHED) {
        SetProgress(100);
        m_delivery->Post([this] { CloseOnFinished(); });
    } else {
        SetProgress(value);
    }
    return true;
}

long CProgressDlg::SetProgressFuncCallBack(void* report)
{
    auto* record = static_cast<SHolterProgress*>(report);
    if (record == nullptr || record->Context == nullptr || record->State == nullptr || record->Percent == nullptr)
        return 0;
    auto* dialog = static_cast<CProgressDlg*>(record->Context);
    dialog->AnaProc(*record->State == kHolterStepFinished ? EPTYPE_FINISHED : EPTYPE_PROGRESS, *record->Percent);
    return 0;
}

void CProgressDlg::CloseOnFinished()
{
    EndDialog(platform::ui::IDCANCEL);
}

void CProgressDlg::AddCancelButton()
{
    // A row under the bar, the button at its right like the bar's end.
    setFixedSize(width(), height() + kCancelRowHeight);
    m_cancelBtn = new CVelmoraBTN(this);
    platform::ui::SetControlId(m_cancelBtn, IDC_PROGRESS_CANCEL);
    m_cancelBtn->setObjectName(QString::number(IDC_PROGRESS_CANCEL));
    CDlgCaseListSetting::SetButtonStyle(*m_cancelBtn);
    m_cancelBtn->SetText(holter_ui::Text(IDS_PROGRESS_CANCEL));
    const int right = m_progressCtrl != nullptr ? m_progressCtrl->geometry().right() + 1 : width() - 20;
    const int top = m_progressCtrl != nullptr ? m_progressCtrl->geometry().bottom() + 12 : height() - kCancelRowHeight;
    m_cancelBtn->setGeometry(right - 90, top, 90, 28);
    connect(m_cancelBtn, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    m_cancelBtn->show();
}

void CProgressDlg::OnCancel()
{
    if (!m_cancelRequest || m_bCancelRequested)
        return;
    m_bCancelRequested = true;
    if (m_cancelBtn != nullptr)
        m_cancelBtn->setEnabled(false);
    m_cancelRequest();
}

bool CProgressDlg::OnClose()
{
    return true;
}
