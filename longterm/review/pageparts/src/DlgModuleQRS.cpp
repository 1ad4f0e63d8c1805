// The modal QRS review.
#include <HolterPageParts/DlgModuleQRS.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/DrawMultiWave.h>

#include <platform/ui/MessageBox.h>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

QString ModuleQRSText(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

}  // namespace

// The parent is not used: the dialog is a top-level window of its own.
CDlgModuleQRS::CDlgModuleQRS(QWidget*) : CVelmoraModalBaseDlg(IDD_MODULE_QRS, nullptr)
{
    SetTitle(ModuleQRSText(7045));
}

CDlgModuleQRS::~CDlgModuleQRS()
{
    // Covers a dialog that is destroyed without DoModal having cleared the flag.
    ClearSubTemplateFlag();
}

void CDlgModuleQRS::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    // The window covers the screen's available area (the task bar stays visible).
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    setGeometry(area);

    // The panel reads its mode, event type and switches while it is created, so they have to be
    // set before Create.
    m_pPanel = new CDlgQrs(this);
    m_pPanel->m_nMode = 3;
    m_pPanel->m_bAutoPlayShown = false;
    // The panel then turns its print and segment buttons to other uses and sends its delete
    // message to m_pNotifyWnd.
    if (m_bActivityMode) {
        m_pPanel->m_bActivityMode = true;
        m_pPanel->m_nMode = 0;
        m_pPanel->m_pNotifyWnd = m_hNotifyWnd;
        SetTitle(ModuleQRSText(7049));
    }
    m_pPanel->m_eventType = m_eventType;
    m_pPanel->Create(IDD_QRS_PANEL, this);
    // Panel: the client area without 1 pixel left, right and bottom and the title band on top.
    m_pPanel->setGeometry(1, kModuleQrsTitleBand, std::max(0, area.width() - 2),
                          std::max(0, area.height() - kModuleQrsTitleBand - 1));
    m_pPanel->show();
    // The wave exists after Create at the earliest.
    if (CDlgShowQrs* wave = m_pPanel->Wave()) {
        wave->SetShowEventType(m_eventType);
        wave->Painter().SetShowEventType(m_eventType);
        // A start of -1 means none was asked for. The panel's position is set as well because the
        // time dialog takes its date from it.
        if (m_nStartPos != -1) {
            wave->JumpToPos(m_nStartPos, false);
            m_pPanel->m_nPosition = m_nStartPos;
        }
    }
    // This switch lives in the engine, beyond the dialog's life, and ClearSubTemplateFlag has to
    // take it back.
    if (m_bSubTemplate) {
        CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
        engine->SetSubTemplateChangeRFlag(true);
        engine->SetCurrentTemplateType(m_templateType);
    }
}

void CDlgModuleQRS::resizeEvent(QResizeEvent* event)
{
    CVelmoraModalBaseDlg::resizeEvent(event);
    // The base class can resize the window before OnInitDialog has made the panel.
    if (m_pPanel != nullptr)
        m_pPanel->setGeometry(1, kModuleQrsTitleBand, std::max(0, width() - 2),
                              std::max(0, height() - kModuleQrsTitleBand - 1));
}

bool CDlgModuleQRS::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // The panel posts this on a double click when no print or segment is pending.
    if (message == holter_review::WM_HOLTER_QRS_DBLCLK) {
        OnOK();
        result = 0;
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

// Closing the window counts as OK, the same as a double click.
bool CDlgModuleQRS::OnClose()
{
    OnOK();
    return true;
}

void CDlgModuleQRS::OnOK()
{
    EndDialog(platform::ui::IDOK);
}

int CDlgModuleQRS::DoModal()
{
    const int code = CVelmoraModalBaseDlg::DoModal();
    ClearSubTemplateFlag();
    return code;
}

// Runs from DoModal and again from the destructor. The second call must not reset a flag that
// someone else has set meanwhile.
void CDlgModuleQRS::ClearSubTemplateFlag()
{
    if (m_bSubTemplate && !m_bFlagCleared) {
        m_bFlagCleared = true;
        CHolterDataGetSingleton::GetInstance()->SetSubTemplateChangeRFlag(false);
    }
}

// The owner gets the notifications but is not the dialog's parent.
int RunRecordingQrsCheck(QWidget* owner)
{
    CDlgModuleQRS check(owner);
    check.m_bActivityMode = true;
    check.m_hNotifyWnd = owner;
    return check.DoModal();
}
