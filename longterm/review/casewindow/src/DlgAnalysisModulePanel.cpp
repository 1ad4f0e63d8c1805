/*
 * Runs the analysis panel: a column of buttons on the right and one module page at a time to the
 * left of it. A button press goes through OnEvent to OnModuleButton, which hides the current page
 * and calls ShowModule; that runs the module's pending analyses, updates an existing page whose
 * dirty flag is set, and then makes or shows the page. A refresh enters ShowModule again for the
 * current module. Pages are made at their first showing, kept in m_pages by module number and
 * released in DestroyWindow.
 */
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>

#include "CaseWindowText.h"
#include "PendingAnalyses.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <filesystem>

using casewindow::EStep;
using casewindow::SPending;
using casewindow::Text;

namespace {

// The module number is the index into kPanelRows and m_pages alike, so the order of the rows has
// to follow the PANEL_ constants.
struct SPanelRow {
    int buttonId;
    unsigned titleText;
    EUpdateWnd dirtyFlag;
    bool hasSubWnd;  // the page's one-time CreateSubWnd
};

// The panel's modules, by module number.
const SPanelRow kPanelRows[kPanelModuleCount] = {
    {IDC_PANEL_QT, 215, WND_QT, false},
    {IDC_PANEL_ST, 220, WND_ST, true},
    {IDC_PANEL_EVENT, 216, WND_PANEL_EVENT, true},
    {IDC_PANEL_HRV_SHORT, 217, WND_HRV_SHORT, true},
    {IDC_PANEL_AF, 218, WND_AF, true},
    {IDC_PANEL_HRT, 219, WND_HRT, false},
    {IDC_PANEL_TWA, 243, WND_TWA, false},
    {IDC_PANEL_HRV_LONG, 244, WND_HRV_LONG, true},
    {IDC_PANEL_DC, 245, WND_DC, false},
    {IDC_PANEL_SAECG, 246, WND_SAECG, true},
    {IDC_PANEL_FCG, 247, WND_FCG, true},
};

// The pending analyses each page needs, in order.
std::vector<SPending> PanelPendingOf(int module)
{
    switch (module) {
    case PANEL_QT: return {{ANALYSIS_QT, {EStep::QT}}};
    case PANEL_ST: return {{ANALYSIS_ST, {EStep::ST, EStep::StaticST}}, {ANALYSIS_OVERVIEW, {EStep::Overview}}};
    case PANEL_EVENT:
    case PANEL_AF: return {{ANALYSIS_EVENT, {EStep::Event}}};
    case PANEL_HRV_SHORT:
        return {{ANALYSIS_HRV_SHORT, {EStep::HRVShort}}, {ANALYSIS_OVERVIEW, {EStep::Overview}}};
    case PANEL_HRT: return {{ANALYSIS_HRT, {EStep::HRT}}};
    // The long-term HRV page shows the long-term results too: bring them up to date as well,
    // otherwise a change of the beats since their last run would show stale values.
    case PANEL_HRV_LONG:
        return {{ANALYSIS_HRV_SHORT, {EStep::HRVShort}}, {ANALYSIS_HRV_LONG, {EStep::HRVLong}}};
    default: return {};
    }
}

// -1 tells the settings and close buttons, which have no page, from the module buttons.
int PanelModuleOfButton(int buttonId)
{
    for (int module = 0; module < kPanelModuleCount; ++module)
        if (kPanelRows[module].buttonId == buttonId)
            return module;
    return -1;
}

// The column from the top; hidden buttons take no place.
constexpr int kPanelColumnOrder[kPanelButtonCount] = {
    IDC_PANEL_QT,  IDC_PANEL_AF,  IDC_PANEL_ST, IDC_PANEL_HRV_SHORT, IDC_PANEL_HRV_LONG,
    IDC_PANEL_SAECG, IDC_PANEL_EVENT, IDC_PANEL_HRT, IDC_PANEL_TWA, IDC_PANEL_DC,
    IDC_PANEL_FCG, IDC_PANEL_SETTINGS, IDC_PANEL_CLOSE,
};
// In pixels: a slot of 51 leaves 3 between buttons 48 high. The column starts 139 from the right
// edge and the page ends 150 from it (PageRect), so 11 stay free between them.
constexpr int kColumnLeftFromRight = 139;
constexpr int kPanelColumnWidth = 126;
constexpr int kPanelColumnTop = 36;
constexpr int kPanelButtonHeight = 48;
constexpr int kPanelSlot = 51;
constexpr COLORREF kPanelBackground = 0xECE2DE;  // RGB(222, 226, 236)
// A late-potential frame of the ".ZVlp" file and the frames a signal average needs.
constexpr std::uintmax_t kVlpBlock = 360000;
// 5 * 360000 = 1800000 bytes are the least; one byte fewer gives 4 whole blocks, as the division
// drops a part block.
constexpr std::uintmax_t kVlpMinBlocks = 5;

QString ModuleBmp(int state) { return QStringLiteral("analModule_%1.bmp").arg(state); }

SDiagnosisInfo OpenCase()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info;
}

}  // namespace

CDlgAnalysisModulePanel::CDlgAnalysisModulePanel(QWidget* /*moduleWnd*/)
    : CVelmoraModalBaseDlg(IDD_ANALYSIS_MODULE_PANEL, nullptr)
{
    ShowExitBtn(true);
    EnableMove(false);
}

CDlgAnalysisModulePanel::~CDlgAnalysisModulePanel() { DestroyWindow(); }

// Null for a number out of range and also for a page not made yet, so callers need one test only.
IModulePage* CDlgAnalysisModulePanel::Page(int module) const
{
    return module >= 0 && module < kPanelModuleCount ? m_pages[static_cast<size_t>(module)].get() : nullptr;
}

CVelmoraBTN* CDlgAnalysisModulePanel::Button(int controlId) const { return FindChildById<CVelmoraBTN>(controlId); }

// A panel of 1920 x 1080 gives a page of 1770 x 1048 at (0, 32); the clamps keep a very small
// window from giving a negative size.
QRect CDlgAnalysisModulePanel::PageRect() const { return QRect(0, 32, std::max(0, width() - 150), std::max(0, height() - 32)); }

// ---- set-up ----

void CDlgAnalysisModulePanel::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    // The hub holds this pointer until DestroyWindow sets it to null, so the panel's end must pass
    // through there.
    CHolterUpdate::GetInstance()->SetAnalysisModuleWnd(this);
    // The size must be set before LayoutButtons and ShowModule, which derive the column and the
    // page rectangle from it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    SetTitleIconFlag(true);
    SetTitleIconPath(QStringLiteral("moduleIcon_analyModule.bmp"));
    LayoutButtons();
    m_bInited = true;
    m_nCurModule = PANEL_QT;
    ShowModule(PANEL_QT);
    SetBackColor(kPanelBackground);
    InitButtons();
}

void CDlgAnalysisModulePanel::InitButtons()
{
    for (const int id : kPanelColumnOrder) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            continue;
        button->SetStyle(2);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(12, 600, holterwidgets::ReviewFace());
        // The panel opens on the QT module. Its button gets the selected picture for all four
        // states here, because this runs after ShowModule and would otherwise wipe out the
        // selection.
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, ModuleBmp(id == IDC_PANEL_QT ? 2 : state), VELMORA_BMP_BACKGROUND);
        button->SetText(Text(static_cast<unsigned>(id)));
        // A module whose page is not part of this build cannot be chosen.
        const int module = PanelModuleOfButton(id);
        if (module >= 0)
            button->setEnabled(static_cast<bool>(GetPanelPageFactory(module)));
    }
}

// Shown buttons are packed without gaps. With all shown, the event button is in slot 6 at 36 + 6 *
// 51 = 342; with the SAECG button hidden it moves up to slot 5, at 291.
void CDlgAnalysisModulePanel::LayoutButtons()
{
    const bool review = CEnvSingleton::Instance()->GetSoftwareType() == SOFTWARE_REVIEW;
    const SDiagnosisInfo info = OpenCase();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    const auto shown = [&](int id) {
        // Outside the review software five buttons drop out. Inside it SAECG still needs the
        // recording's late-potential switch, and FCG a lead type other than 3.
        switch (id) {
        case IDC_PANEL_SAECG: return review && LatePotentialsOn(info.Record.VlpSwitch);
        case IDC_PANEL_HRT:
        case IDC_PANEL_TWA:
        case IDC_PANEL_DC: return review;
        case IDC_PANEL_FCG: return review && wave.LeadType != 3;
        default: return true;
        }
    };
    const int left = width() - kColumnLeftFromRight;
    int slot = 0;
    for (const int id : kPanelColumnOrder) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            continue;
        if (!shown(id)) {
            button->hide();
            continue;
        }
        button->setGeometry(left, kPanelColumnTop + slot * kPanelSlot, kPanelColumnWidth, kPanelButtonHeight);
        button->show();
        ++slot;
    }
}

// ---- modules ----

void CDlgAnalysisModulePanel::SetButtonPictures(int module, bool selected)
{
    CVelmoraBTN* button = Button(kPanelRows[module].buttonId);
    if (button == nullptr)
        return;
    // A selected button shows picture 2 whatever its state; a deselected one goes back to one
    // picture per state.
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state, ModuleBmp(selected ? 2 : state), VELMORA_BMP_BACKGROUND);
    casewindow::SetSelectFlag(*button, selected);
    button->update();
}

void CDlgAnalysisModulePanel::ShowModule(int module)
{
    if (module < 0 || module >= kPanelModuleCount)
        return;
    // The analyses come first, so that the update of an old page and the making of a new one both
    // find current results. Callers set m_nCurModule themselves; this method does not.
    casewindow::RunPending(PanelPendingOf(module));
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    const EUpdateWnd flag = kPanelRows[module].dirtyFlag;
    if (hub->GetWndState(flag) != 0) {
        if (IModulePage* page = Page(module)) {
            page->UpdateWnd();
            if (module == PANEL_FCG)
                page->OnFcgAnalyseMinute(0, 1);
        }
        // Cleared even when there is no page yet: the one made below comes after the analyses and
        // needs no further update.
        hub->SetWndState(flag, 0);
    }
    CreateModulePage(module);
}

// Also brings back a page made earlier. Without a factory the slot stays empty, only the title and
// the button change, and the next call tries again. The module number must be in range, as
// ShowModule has checked.
void CDlgAnalysisModulePanel::CreateModulePage(int module)
{
    SPatientInfo patient;
    CPatientManager::GetPatientInInstance()->GetPatientInfo(patient);
    SetTitle(Text(kPanelRows[module].titleText) + QChar(0xFF0D) + QString::fromStdString(patient.Name));
    update();

    auto& page = m_pages[static_cast<size_t>(module)];
    if (page == nullptr) {
        const ModulePageFactory factory = GetPanelPageFactory(module);
        if (factory)
            page = factory(this);
        if (page != nullptr && page->Window() != nullptr) {
            QWidget* window = page->Window();
            window->setGeometry(PageRect());
            // The ST page keeps its own background. For the others, a page that is no
            // CVelmoraBaseWnd takes the colour through its palette, which Qt paints only with the
            // background fill switched on.
            if (module != PANEL_ST) {
                if (auto* skinned = qobject_cast<CVelmoraBaseWnd*>(window)) {
                    skinned->SetBKColor(kPanelPageBackground);
                } else {
                    QPalette palette = window->palette();
                    palette.setColor(QPalette::Window, platform::ui::ColorFromColorref(kPanelPageBackground));
                    window->setPalette(palette);
                    window->setAutoFillBackground(true);
                }
            }
            window->show();
            window->raise();
            // SetUp runs once per page, after the page has its final geometry and is visible.
            if (kPanelRows[module].hasSubWnd)
                page->SetUp();
            if (module == PANEL_FCG)
                page->OnFcgAnalyseMinute(0, 1);
        }
    } else if (page->Window() != nullptr) {
        page->Window()->show();
        page->Window()->raise();
        // The DC page clears its minute-view flag here.
        page->ShowAgain();
    }
    SetButtonPictures(module, true);
}

void CDlgAnalysisModulePanel::HideModule(int module)
{
    if (module < 0 || module >= kPanelModuleCount)
        return;
    // The page is only hidden and stays in m_pages, so coming back to it costs no new set-up.
    if (IModulePage* page = Page(module)) {
        // The event and AF pages stop their QRS browser's automatic play first.
        if (module == PANEL_EVENT || module == PANEL_AF)
            page->Rest();
        if (page->Window() != nullptr)
            page->Window()->hide();
    }
    SetButtonPictures(module, false);
}

void CDlgAnalysisModulePanel::OnModuleButton(int module)
{
    if (module < 0 || module >= kPanelModuleCount || module == m_nCurModule)
        return;
    // Refusals are decided before HideModule, so the current page stays up. Device types 0 and 1
    // pass without a look at the file, type 2 needs enough data in it, and other types are turned
    // down without a message.
    if (module == PANEL_SAECG) {
        const SDiagnosisInfo info = OpenCase();
        const int type = info.Record.DeviceType;
        if (type < 0 || type > 2)
            return;
        if (type == 2 && !HasLatePotentialData(info)) {
            CVelmoraMessageBox refusal(Text(IDS_PANEL_NO_LATE_POTENTIALS), QString(), VELMORA_MB_OK, 0, this);
            refusal.DoModal();
            return;
        }
    }
    HideModule(m_nCurModule);
    m_nCurModule = module;
    ShowModule(module);
}

bool CDlgAnalysisModulePanel::HasLatePotentialData(const SDiagnosisInfo& info)
{
    const std::filesystem::path file = HolterCaseSideFile(info.Record.DataFilePath, info.DayCount, ".ZVlp");
    if (file.empty())
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A failed file_size returns the largest possible number, which would pass the block test; the
    // error has to be checked as well.
    return !error && size / kVlpBlock >= kVlpMinBlocks;
}

void CDlgAnalysisModulePanel::OnAnalysisSetting()
{
    CDlgAnalysisSetting settings(this);
    settings.m_bLeadChoice = false;
    settings.DoModal();
}

// ---- commands and messages ----

bool CDlgAnalysisModulePanel::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command)
        return CVelmoraModalBaseDlg::OnEvent(event);
    const int module = PanelModuleOfButton(event.senderId);
    if (module >= 0) {
        OnModuleButton(module);
        return true;
    }
    switch (event.senderId) {
    case IDC_PANEL_SETTINGS:
        OnAnalysisSetting();
        return true;
    case IDC_PANEL_CLOSE:
        EndDialog(platform::ui::IDOK);
        return true;
    default:
        return CVelmoraModalBaseDlg::OnEvent(event);
    }
}

bool CDlgAnalysisModulePanel::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == kHolterRefreshMessage) {
        result = 0;
        // Handled directly, within the message, unlike the queued way of OnHolterRefresh.
        ShowModule(m_nCurModule);
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

// Qt widgets may be touched only on their own thread. As the panel is the context of the queued
// call, Qt drops the call if the panel is deleted first.
void CDlgAnalysisModulePanel::OnHolterRefresh()
{
    if (QThread::currentThread() != thread()) {
        // From a pool thread: handled on the panel's own thread, never waited for.
        QMetaObject::invokeMethod(this, [this] { ShowModule(m_nCurModule); }, Qt::QueuedConnection);
        return;
    }
    ShowModule(m_nCurModule);
}

void CDlgAnalysisModulePanel::OnHolterClose()
{
    // Queued, so that the caller has returned before the window closes.
    QMetaObject::invokeMethod(this, [this] { CloseWindow(); }, Qt::QueuedConnection);
}

// Left empty so that a default OK does not end the panel; the close button calls EndDialog itself.
void CDlgAnalysisModulePanel::OnOK() {}

void CDlgAnalysisModulePanel::DestroyWindow()
{
    // The destructor calls this too, so a second run must do nothing.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    CHolterUpdate::GetInstance()->SetAnalysisModuleWnd(nullptr);
    for (auto& page : m_pages)
        page.reset();
}
