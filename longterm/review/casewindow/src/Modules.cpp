/*
 * Runs the review window of a case: a column of buttons on the right and one module page at a time
 * on the left. A button command goes through SwitchModule, which hides the old page and shows the
 * new one, for most modules by way of UpdateModule, which first runs the pending analyses and
 * refreshes a page marked dirty. Pages come from the registered factories at their first showing
 * and stay in m_pages, while kModuleRows ties each module to its button, title and dirty flag.
 * Changed data re-enters through OnHolterRefresh, and the usual way out is OnReturn.
 */
#include <HolterCaseWindow/Modules.h>

#include <HolterCaseWindow/DlgAnalysisModulePanel.h>

#include "CaseWindowText.h"
#include "PendingAnalyses.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/VelmoraProCtrl.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

using casewindow::EStep;
using casewindow::RunPending;
using casewindow::SPending;
using casewindow::Text;

namespace {

struct SModuleRow {
    int module;
    int buttonId;
    const char* icon;       // "%d" pattern of the button's icon
    unsigned titleText;
    const char* titleIcon;
    int dirtyFlag;          // EUpdateWnd tested before showing; -1 none
};

// The module table.
constexpr SModuleRow kModuleRows[] = {
    {MODULE_PATIENT, IDC_MODULE_PATIENT, "patientInfo_%d.bmp", 254, "moduleIcon_patienInfo.bmp", -1},
    {MODULE_TEMPLATE, IDC_MODULE_TEMPLATE, "template_%d.bmp", 255, "moduleIcon_template.bmp", WND_TEMPLATE},
    {MODULE_EVENT, IDC_MODULE_EVENT, "event_%d.bmp", 256, "moduleIcon_event.bmp", WND_EVENT},
    {MODULE_PAGE_SCAN, IDC_MODULE_PAGE_SCAN, "pageScan_%d.bmp", 257, "moduleIcon_scan.bmp", WND_PAGE_SCAN},
    {MODULE_SEGMENT, IDC_MODULE_SEGMENT, "fragment_%d.bmp", 258, "moduleIcon_segment.bmp", WND_SEGMENT},
    {MODULE_SUMMARY, IDC_MODULE_SUMMARY, "trendChar_%d.bmp", 259, "moduleIcon_trendlist.bmp", WND_SUMMARY},
    {MODULE_REPORT, IDC_MODULE_REPORT, "report_%d.bmp", 260, "moduleIcon_report.bmp", WND_SUMMARY},
    {MODULE_HB_HISTOGRAM, IDC_MODULE_HB_HISTOGRAM, "AbpHisto_%d.bmp", 52781, "Abp_His_Title.bmp", WND_HB_HISTOGRAM},
    {MODULE_PLOT, IDC_MODULE_PLOT, "analPlot_%d.bmp", 348, "moduleIcon_plot.bmp", WND_PLOT},
};

// A null result means the number has no row; SwitchModule, ShowModule and RefreshDirtyPage use
// that as their validity check before touching anything.
const SModuleRow* RowOf(int module)
{
    for (const SModuleRow& row : kModuleRows)
        if (row.module == module)
            return &row;
    return nullptr;
}

// Return, settings and analysis panel have no row and give MODULE_NONE, so OnEvent handles them by
// their ids.
int ModulesModuleOfButton(int buttonId)
{
    for (const SModuleRow& row : kModuleRows)
        if (row.buttonId == buttonId)
            return row.module;
    return MODULE_NONE;
}

// The buttons in declaration order, with their icons.
constexpr std::pair<int, const char*> kButtons[kModuleButtonCount] = {
    {IDC_MODULE_HB_HISTOGRAM, "AbpHisto_%d.bmp"}, {IDC_MODULE_PATIENT, "patientInfo_%d.bmp"},
    {IDC_MODULE_TEMPLATE, "template_%d.bmp"},     {IDC_MODULE_EVENT, "event_%d.bmp"},
    {IDC_MODULE_PAGE_SCAN, "pageScan_%d.bmp"},    {IDC_MODULE_SEGMENT, "fragment_%d.bmp"},
    {IDC_MODULE_SUMMARY, "trendChar_%d.bmp"},     {IDC_MODULE_REPORT, "report_%d.bmp"},
    {IDC_MODULE_RETURN, "return_%d.bmp"},         {IDC_MODULE_ANALYSIS_PANEL, "analyModule_%d.bmp"},
    {IDC_MODULE_SETTINGS, "moduleSetting_%d.bmp"}, {IDC_MODULE_PLOT, "analPlot_%d.bmp"},
};

// The column from top to bottom, one 51-pixel slot each.
constexpr int kModulesColumnOrder[kModuleButtonCount] = {
    IDC_MODULE_PATIENT, IDC_MODULE_SUMMARY, IDC_MODULE_TEMPLATE, IDC_MODULE_EVENT,
    IDC_MODULE_HB_HISTOGRAM, IDC_MODULE_PLOT, IDC_MODULE_ANALYSIS_PANEL, IDC_MODULE_SEGMENT,
    IDC_MODULE_PAGE_SCAN, IDC_MODULE_REPORT, IDC_MODULE_SETTINGS, IDC_MODULE_RETURN,
};
constexpr int kColumnRight = 8;
constexpr int kModulesColumnWidth = 134;
constexpr int kModulesColumnTop = 35;
constexpr int kModulesButtonHeight = 48;
constexpr int kModulesSlot = 51;
constexpr COLORREF kBackground = 0xECE2DE;
const QChar kFullWidthHyphen(0xFF0D);

// For example, "event_%d.bmp" with 2 gives "event_2.bmp". The text is replaced, not passed to a
// printf function, so a pattern without "%d" comes back unchanged.
QString Format(const char* pattern, int n)
{
    return QString::fromLatin1(pattern).replace(QStringLiteral("%d"), QString::number(n));
}

// The order of the entries differs by module: event and page scan list ST ahead of the event
// analysis, while summary and report start with the event analysis and add long HRV and the
// overview. A module not named here gets an empty list.
std::vector<SPending> ModulesPendingOf(int module)
{
    switch (module) {
    case MODULE_EVENT:
        return {{ANALYSIS_ST, {EStep::ST, EStep::StaticST}}, {ANALYSIS_EVENT, {EStep::Event}}};
    case MODULE_PAGE_SCAN:
        return {{ANALYSIS_ST, {EStep::ST, EStep::StaticST, EStep::StaticST}}, {ANALYSIS_EVENT, {EStep::Event}}};
    case MODULE_SUMMARY:
    case MODULE_REPORT:
        return {{ANALYSIS_EVENT, {EStep::Event}},
                {ANALYSIS_ST, {EStep::ST, EStep::StaticST, EStep::StaticST}},
                {ANALYSIS_HRV_LONG, {EStep::HRVLong}},
                {ANALYSIS_OVERVIEW, {EStep::Overview}}};
    default:
        return {};
    }
}

// The mount point of the file system that holds `path` (the nearest existing folder of it on
// the same device); empty for an empty path.
QString FileSystemOf(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    // Made absolute first, so that a bare file name also has a parent folder to start from.
    std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    // The data folder may not exist yet, and stat needs something that does. With only /data
    // present, /data/a/b climbs to /data; the root stops the climb.
    while (!folder.empty() && !std::filesystem::exists(folder, error) && folder != folder.root_path())
        folder = folder.parent_path();
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return QString::fromStdString(folder.string());
    const dev_t device = status.st_dev;
    // A parent on another device means that the current folder is the mount point. If /mnt/disk is
    // a mount, /mnt/disk/cases climbs one step and stops there, because /mnt has a different
    // st_dev.
    while (folder != folder.root_path()) {
        struct stat upper {};
        if (::stat(folder.parent_path().c_str(), &upper) != 0 || upper.st_dev != device)
            break;
        folder = folder.parent_path();
    }
    return QString::fromStdString(folder.string());
}

// Holds the one runner shared by all CModules windows. The default opens the panel modally over
// the window; an empty runner stands for "no panel" and is tested in InitModuleButtons and
// OnAnalysisModules.
CModules::AnalysisPanelRunner& PanelRunner()
{
    static CModules::AnalysisPanelRunner runner = [](CModules& window) {
        CDlgAnalysisModulePanel panel(&window);
        panel.DoModal();
    };
    return runner;
}

}  // namespace

// The base gets no parent; the owner is only remembered, as the receiver of the message that asks
// for the case list.
CModules::CModules(QWidget* owner) : CVelmoraModalBaseDlg(casewindow::RegisteredTemplate(IDD_MODULES), nullptr), m_owner(owner)
{
    ShowExitBtn(true);
    EnableMove(false);
    SetBackColor(kBackground);
}

CModules::~CModules() { DestroyWindow(); }

// Returns the former runner so that the caller can put it back. The panel button takes its enabled
// state during set-up, so install a runner before the window is initialised.
CModules::AnalysisPanelRunner CModules::SetAnalysisPanelRunner(AnalysisPanelRunner runner)
{
    AnalysisPanelRunner previous = std::move(PanelRunner());
    PanelRunner() = std::move(runner);
    return previous;
}

// SetModuleTitle reads the patient's name from this copy, so it has to be set before OnInitDialog
// shows the first page. The plain title set here lasts until a module is shown.
void CModules::SetDiagnosisInfo(const SDiagnosisInfo& info)
{
    m_diagnosisInfo = info;
    SetTitle(Text(IDS_MODULES_TITLE));
}

void CModules::SetPatientTitle(const QString& name)
{
    SetTitle(Text(254) + kFullWidthHyphen + name);
    update();
}

// Null stands for a number out of range as well as for a page not made yet or already destroyed,
// so callers must test the result.
IModulePage* CModules::Page(int module) const
{
    return module >= MODULE_PATIENT && module <= kModuleCount ? m_pages[static_cast<size_t>(module)].get() : nullptr;
}

CVelmoraBTN* CModules::ModuleButton(int controlId) const { return FindChildById<CVelmoraBTN>(controlId); }

// The two corners are inclusive. In a window 1920 wide the page ends at x = 1769 and the buttons
// begin at 1778, which leaves 8 free pixels between them; a change to the column width or margin
// needs the 151 changed too.
QRect CModules::PageRect() const { return QRect(QPoint(1, 33), QPoint(width() - 151, height() - 1)); }

// ---- set-up ----

void CModules::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    // Full screen: the work area of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(logicalDpiX(), logicalDpiY());

    m_gauge = FindChildById<CVelmoraProCtrl>(IDC_MODULE_GAUGE);
    m_note = FindChildById<QLabel>(IDC_MODULE_NOTE);
    if (m_note != nullptr) {
        m_note->setObjectName(QString::number(IDC_MODULE_NOTE));
        m_note->setWordWrap(true);
    }
    // The gauge is given the file system that holds the case's data file, not the file's own path.
    if (m_gauge != nullptr)
        m_gauge->SetDiskInfo(FileSystemOf(CPatientManager::GetPatientInInstance()->GetDataFilePath()), IDC_MODULE_NOTE);

    InitModuleButtons();
    // Made here on the window's own thread; OnHolterRefresh later uses it from other threads.
    m_poster = platform::ui::MakeWindowPoster(this);
    // The first page goes straight to ShowModule, so opening the window neither runs pending
    // analyses nor clears a dirty flag.
    m_nCurModule = FirstModule();
    // The template page is made before the column is laid out, as it always was; another first
    // page is made in the laid-out window, as a module button would make it.
    const bool templateFirst = m_nCurModule == MODULE_TEMPLATE;
    if (templateFirst)
        ShowModule(MODULE_TEMPLATE);
    // From here on the hub knows this window; DestroyWindow takes the registration back.
    CHolterUpdate::GetInstance()->SetModuleWnd(this);
    InitShownLeads();
    // Until this is set OnSize lays nothing out, so the size change made by setGeometry above had
    // no effect on the column. That is why LayoutColumn is called by hand next.
    m_bInited = true;
    LayoutColumn(width(), height());
    if (!templateFirst)
        ShowModule(m_nCurModule);
}

// Shows the two analysis channels, or a single lead when both settings name the same one, so that
// no lead is listed twice.
void CModules::InitShownLeads()
{
    SCfgAna analysis;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    std::vector<EWaveType> leads{analysis.Channel1};
    if (analysis.Channel2 != analysis.Channel1)
        leads.push_back(analysis.Channel2);
    CEnvSingleton::Instance()->SetShowLead(leads);
}

void CModules::InitModuleButton(CVelmoraBTN& button, const QString& background, const QString& icon)
{
    button.SetStyle(1);
    button.SetBmpFormat(4, 4);
    button.SetFontSize(12, 600, holterwidgets::ReviewFace());
    button.SetGapFromLeft(5);
    // Each of the four images has a file of its own, numbered 0 to 3. The patterns are copied for
    // each round because replace changes the string it works on.
    for (int n = 0; n < 4; ++n) {
        button.SetOneBmp(n, QString(background).replace(QStringLiteral("%d"), QString::number(n)), VELMORA_BMP_BACKGROUND);
        button.SetOneBmp(n, QString(icon).replace(QStringLiteral("%d"), QString::number(n)), VELMORA_BMP_ICON);
    }
}

void CModules::InitModuleButtons()
{
    for (const auto& [id, icon] : kButtons) {
        CVelmoraBTN* button = ModuleButton(id);
        if (button == nullptr)
            continue;
        InitModuleButton(*button, QStringLiteral("analModule_%d.bmp"), QString::fromLatin1(icon));
        // The control id serves as the text id too, so a new button needs a text under the same
        // number.
        button->SetText(Text(static_cast<unsigned>(id)));
        // A module whose page is not part of this build cannot be chosen; nor can the panel
        // when there is none.
        const int module = ModulesModuleOfButton(id);
        if (module != MODULE_NONE)
            button->setEnabled(static_cast<bool>(GetModulePageFactory(module)));
        else if (id == IDC_MODULE_ANALYSIS_PANEL)
            button->setEnabled(static_cast<bool>(PanelRunner()));
    }
}

// ---- layout ----

void CModules::LayoutColumn(int width, int height)
{
    // At a width of 1920 the column starts at 1920 - 8 - 134 = 1778. Slot 2 has its top at 35 + 2
    // * 51 = 137, and the 48-pixel button leaves 3 pixels to the next.
    const int left = width - kColumnRight - kModulesColumnWidth;
    for (int slot = 0; slot < kModuleButtonCount; ++slot)
        if (CVelmoraBTN* button = ModuleButton(kModulesColumnOrder[slot]))
            button->setGeometry(left, kModulesColumnTop + slot * kModulesSlot, kModulesColumnWidth, kModulesButtonHeight);
    // Without a gauge the note may reach down to 3 pixels above the window's lower edge.
    int gaugeTop = height;
    if (m_gauge != nullptr) {
        const int h = m_gauge->height();
        // The 5 moves the gauge's lowest pixels past the window's edge: with a height of 1080 and
        // a gauge of 100, it runs from 985 to 1085.
        gaugeTop = height + 5 - h;
        m_gauge->setGeometry(left, gaugeTop, kModulesColumnWidth, h);
    }
    if (m_note != nullptr) {
        // The note fills what is left between the last slot and the gauge. Twelve slots end at 35
        // + 12 * 51 = 647, so a gauge at 985 leaves 985 - 3 - 647 = 335 pixels; in a low window
        // the result would be negative and is held at 0.
        const int noteTop = kModulesColumnTop + kModuleButtonCount * kModulesSlot;
        m_note->setGeometry(left, noteTop, kModulesColumnWidth, std::max(0, gaugeTop - 3 - noteTop));
    }
    // The pages follow the window.
    for (const auto& page : m_pages)
        if (page != nullptr && page->Window() != nullptr)
            page->Window()->setGeometry(PageRect());
}

void CModules::OnSize(int sizeType)
{
    CVelmoraModalBaseDlg::OnSize(sizeType);
    // Size events also arrive before the controls have been looked up, hence the flag.
    if (m_bInited && width() > 0 && height() > 0)
        LayoutColumn(width(), height());
}

// ---- modules ----

void CModules::SetModuleTitle(unsigned textId, const QString& extra, const QString& icon)
{
    SetTitle(Text(textId) + extra + kFullWidthHyphen + QString::fromStdString(m_diagnosisInfo.Patient.Name));
    SetTitleIconFlag(true);
    SetTitleIconPath(icon);
}

void CModules::SetButtonLook(int module, bool selected)
{
    const SModuleRow* row = RowOf(module);
    CVelmoraBTN* button = row != nullptr ? ModuleButton(row->buttonId) : nullptr;
    if (button == nullptr)
        return;
    for (int n = 0; n < 4; ++n) {
        // A selected button gets image 2 in all four places and so looks the same whichever of
        // them is drawn; otherwise each place gets its own image back.
        const int image = selected ? 2 : n;
        button->SetOneBmp(n, Format("buttonModule_%d.bmp", image), VELMORA_BMP_BACKGROUND);
        button->SetOneBmp(n, Format(row->icon, image), VELMORA_BMP_ICON);
    }
    casewindow::SetSelectFlag(*button, selected);
    button->update();
}

// Makes the page at its first showing and brings it back at later ones. The button and title
// change even if there is no factory or it returns no page, so a module without a page can still
// be current.
void CModules::ShowModule(int module)
{
    const SModuleRow* row = RowOf(module);
    if (row == nullptr)
        return;
    // A reference to the slot, so a page made below is stored there and found again next time.
    auto& page = m_pages[static_cast<size_t>(module)];
    if (page == nullptr) {
        const ModulePageFactory factory = GetModulePageFactory(module);
        if (factory)
            page = factory(this);
        if (page != nullptr && page->Window() != nullptr) {
            page->Window()->setGeometry(PageRect());
            page->Window()->show();
            page->Window()->raise();
            // SetUp runs once per made page, after it has its size and is visible. The test relies
            // on the numeric order of the module constants: a new module numbered between patient
            // and segment would be included.
            if (module >= MODULE_PATIENT && module <= MODULE_SEGMENT)
                page->SetUp();
        }
    } else if (page->Window() != nullptr) {
        page->Window()->show();
        page->Window()->raise();
        page->ShowAgain();
    }
    SetButtonLook(module, true);
    SetModuleTitle(row->titleText, QString(), QString::fromLatin1(row->titleIcon));
}

void CModules::HideModule(int module)
{
    // The button gets its normal look back also when the module had no page to show.
    SetButtonLook(module, false);
    IModulePage* page = Page(module);
    if (page == nullptr)
        return;
    // Rest comes first, while the page still has its window; the summary page is destroyed right
    // after it.
    page->Rest();
    if (module == MODULE_SUMMARY) {
        // With its slot empty, the next ShowModule goes through the factory again and builds a new
        // summary page.
        DestroyPage(module);
        return;
    }
    if (page->Window() != nullptr)
        page->Window()->hide();
}

void CModules::RunPendingAnalyses(int module) { RunPending(ModulesPendingOf(module)); }

// Lets a made page take over changed results once, then clears its flag. A page that does not
// exist yet has nothing to update, but its flag is cleared too, as UpdateModule makes the page
// straight afterwards.
void CModules::RefreshDirtyPage(int module)
{
    const SModuleRow* row = RowOf(module);
    // A row with -1, such as the patient page, has no flag to test and is never refreshed here.
    if (row == nullptr || row->dirtyFlag < 0)
        return;
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    const auto flag = static_cast<EUpdateWnd>(row->dirtyFlag);
    if (hub->GetWndState(flag) == 0)
        return;
    // The summary and the report page only have the flag cleared.
    if (module != MODULE_SUMMARY && module != MODULE_REPORT)
        if (IModulePage* page = Page(module))
            page->UpdateWnd();
    // Summary and report share WND_SUMMARY, so showing either one clears the flag for both.
    hub->SetWndState(flag, 0);
}

// Analyses run first, then the dirty page is refreshed, then it is shown, so that the page appears
// with the new results.
void CModules::UpdateModule(int module)
{
    if (m_bUpdating) {
        // An analysis of this refresh is running behind its progress dialog: refresh once more
        // when it is done, never inside it.
        m_bRefreshPending = true;
        return;
    }
    m_bUpdating = true;
    RunPendingAnalyses(module);
    RefreshDirtyPage(module);
    ShowModule(module);
    m_bUpdating = false;
    // However many refreshes came in during the run, they lead to one further pass. The mark is
    // cleared before that pass so that a refresh arriving inside it is noted again, and
    // m_nCurModule is read afresh because the module may have changed meanwhile.
    if (m_bRefreshPending) {
        m_bRefreshPending = false;
        UpdateModule(m_nCurModule);
    }
}

void CModules::SwitchModule(int module)
{
    // Pressing the current module's button does nothing, which also keeps its page from being
    // hidden and, for the summary, rebuilt.
    if (module == m_nCurModule || RowOf(module) == nullptr)
        return;
    // Must come before m_nCurModule changes, since that is the only record of which page to hide.
    HideModule(m_nCurModule);
    m_nCurModule = module;
    // These two are shown directly, without running analyses or testing a dirty flag.
    if (module == MODULE_PATIENT || module == MODULE_HB_HISTOGRAM)
        ShowModule(module);
    else
        UpdateModule(module);
    // Done last, because the summary page was destroyed when it was left and exists again only
    // after UpdateModule. A mere refresh does not come through here.
    if (module == MODULE_SUMMARY)
        if (IModulePage* page = Page(MODULE_SUMMARY))
            page->ShowFirstSubPage();
}

// Does not check the number, so callers must pass a valid module. An empty slot is left as it is;
// otherwise the page's destructor takes its dialog with it.
void CModules::DestroyPage(int module)
{
    auto& page = m_pages[static_cast<size_t>(module)];
    page.reset();
}

// ---- commands and messages ----

bool CModules::OnEvent(const platform::ui::KitEvent& event)
{
    // Only commands are handled here; other events, and commands with an unknown id, go to the
    // base class.
    if (event.id != platform::ui::EventId::Command)
        return CVelmoraModalBaseDlg::OnEvent(event);
    const int module = ModulesModuleOfButton(event.senderId);
    if (module != MODULE_NONE) {
        SwitchModule(module);
        return true;
    }
    switch (event.senderId) {
    case IDC_MODULE_ANALYSIS_PANEL:
        OnAnalysisModules();
        return true;
    case IDC_MODULE_SETTINGS: {
        CDlgAnalysisSetting settings(this);
        settings.m_bLeadChoice = false;
        settings.DoModal();
        return true;
    }
    case IDC_MODULE_RETURN:
        OnReturn();
        return true;
    default:
        return CVelmoraModalBaseDlg::OnEvent(event);
    }
}

void CModules::OnAnalysisModules()
{
    // A copy, so that the runner stays alive while its modal panel is open, even if
    // SetAnalysisPanelRunner replaces the shared one meanwhile.
    const AnalysisPanelRunner runner = PanelRunner();
    if (!runner)
        return;
    runner(*this);
    // The current module is refreshed before the pages below are told that the panel has closed.
    // Those calls also reach hidden pages, as long as they have been made.
    UpdateModule(m_nCurModule);
    if (IModulePage* scan = Page(MODULE_PAGE_SCAN))
        scan->Rest();
    for (int module : {MODULE_TEMPLATE, MODULE_EVENT, MODULE_HB_HISTOGRAM})
        if (IModulePage* page = Page(module))
            page->AfterAnalysisPanel();
}

bool CModules::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_DATA_CHANGED:
        UpdateModule(m_nCurModule);
        return true;
    case WM_HOLTER_PAGE_INFO:
        // With 3 and 12 as parameters the title gets "(3/12)". When another module is current the
        // message is still consumed, so that its title is not overwritten.
        if (m_nCurModule == MODULE_SEGMENT)
            SetModuleTitle(258, QStringLiteral("(%1/%2)").arg(static_cast<qint64>(wParam)).arg(static_cast<qint64>(lParam)),
                           QStringLiteral("moduleIcon_segment.bmp"));
        return true;
    case WM_HOLTER_REBUILD_PAGES:
        OnRebuildPages();
        return true;
    case WM_HOLTER_CLOSE_TO_LIST:
        // Without an owner there is no list to ask for, but the window ends all the same.
        if (m_owner != nullptr)
            platform::ui::PostWindowMessage(m_owner, WM_HOLTER_SHOW_LIST, 0, 0);
        EndDialog(platform::ui::IDCANCEL);
        return true;
    default:
        return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    }
}

// Drops the made pages except the patient page, so that they are built anew when next shown, and
// goes back to the first module if another one was current.
void CModules::OnRebuildPages()
{
    for (int module : {MODULE_SUMMARY, MODULE_PAGE_SCAN, MODULE_SEGMENT, MODULE_REPORT, MODULE_EVENT,
                       MODULE_TEMPLATE, MODULE_HB_HISTOGRAM, MODULE_PLOT}) {
        // The report has to be told before DestroyPage, as there is no page left to tell
        // afterwards.
        if (module == MODULE_REPORT)
            if (IModulePage* report = Page(MODULE_REPORT))
                report->SuppressSave();
        DestroyPage(module);
    }
    const int first = FirstModule();
    if (m_nCurModule != first) {
        // For a module destroyed above this only restores the button's look; the patient page,
        // which was kept, is really put to rest and hidden.
        HideModule(m_nCurModule);
        m_nCurModule = first;
        UpdateModule(first);
    }
}

int CModules::FirstModule()
{
    // The template page; in a window whose template module has no page (the older module's), the
    // first module that has one.
    if (GetModulePageFactory(MODULE_TEMPLATE))
        return MODULE_TEMPLATE;
    for (int module = MODULE_PATIENT; module <= kModuleCount; ++module)
        if (GetModulePageFactory(module))
            return module;
    // With no factory at all the template module is still named, and ShowModule then sets just its
    // button and title.
    return MODULE_TEMPLATE;
}

void CModules::OnHolterRefresh()
{
    // The pages may only be touched on the window's own thread; the posted message leads to the
    // same UpdateModule call there.
    if (QThread::currentThread() != thread()) {
        // From a pool thread: post, never wait for the window (its thread may itself be
        // waiting for that pool job behind a progress dialog).
        if (m_poster)
            m_poster(WM_HOLTER_DATA_CHANGED, 0, 0, nullptr);
        return;
    }
    UpdateModule(m_nCurModule);
}

void CModules::OnHolterClose()
{
    // Queued, so the window closes from its event loop after the caller has returned, whichever
    // thread called. Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(this, [this] { CloseWindow(); }, Qt::QueuedConnection);
}

// ---- closing ----

void CModules::OnOK() {}
// As neither handler does anything, an OK or Cancel command leaves the window open; it ends
// through EndDialog in OnReturn, EndAtOnce or the close-to-list message.
void CModules::OnCancel() {}
void CModules::OnBnClickedModalExitBtn() { OnReturn(); }

bool CModules::OnClose()
{
    // A close by the window manager takes the same road as the return button, so that changed
    // results are asked about and the temporary beat file never outlives the window.
    OnReturn();
    return true;
}

// The save and the temporary file go through the running module's case actions (the older
// module's data controller), else through the analysis manager and the open case.
namespace {
// The module's own actions are looked up at each call and win over the defaults, so they may be
// installed or removed while the program runs. The reference is not owned by the caller.
CAnalysisCaseActions& ModulesCaseActions()
{
    static CAnalysisCaseActions defaults;
    CAnalysisCaseActions* module = ModuleCaseActions();
    return module != nullptr ? *module : defaults;
}
}  // namespace

// The order matters: playing stops before the analyses start, and these finish before the results
// are tested for changes, so that what they alter is part of the question.
void CModules::OnReturn()
{
    // 1. Stop whatever plays.
    for (int module : {MODULE_PAGE_SCAN, MODULE_EVENT, MODULE_TEMPLATE, MODULE_HB_HISTOGRAM})
        if (IModulePage* page = Page(module))
            page->StopPlay();
    // 2. The analyses still pending.
    RunPending({{ANALYSIS_EVENT, {EStep::Event}},
                {ANALYSIS_ST, {EStep::ST, EStep::StaticST}},
                {ANALYSIS_QT, {EStep::QT}},
                {ANALYSIS_OVERVIEW, {EStep::Overview}}});
    // 3./4. Unchanged results end the window; changed ones are asked about.
    CAnalysisCaseActions& actions = ModulesCaseActions();
    if (actions.ResultsUnchanged()) {
        EndDialog(platform::ui::IDCANCEL);
    } else {
        CVelmoraMessageBox question(Text(IDS_MODULES_CLOSE_QUESTION), Text(IDS_MODULES_CLOSE_CAPTION),
                                    VELMORA_MB_YESNOCANCEL, 0);
        const int answer = question.DoModal();
        // Yes saves and ends the window. Any other answer puts the saved result file back, and of
        // these only No ends the window; Cancel leaves it open.
        if (answer == platform::ui::IDYES) {
            actions.SaveEditedResults();
            EndDialog(platform::ui::IDCANCEL);
        } else {
            actions.RestoreSavedResultFile();
            if (answer == platform::ui::IDNO)
                EndDialog(platform::ui::IDCANCEL);
        }
    }
    // 5. The temporary beat file goes last, whatever was answered.
    ModulesCaseActions().DeleteTempFile();
}

// Ends the window without the question, the pending analyses or a save; only the temporary beat
// file is dealt with as in OnReturn.
void CModules::EndAtOnce()
{
    EndDialog(platform::ui::IDCANCEL);
    ModulesCaseActions().DeleteTempFile();
}

void CModules::DestroyWindow()
{
    // The destructor calls this as well, so the flag makes a second call do nothing.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // The pages go while the window is still whole, before the base class destructors start
    // deleting child widgets.
    for (int module : {MODULE_PATIENT, MODULE_SUMMARY, MODULE_PAGE_SCAN, MODULE_SEGMENT, MODULE_REPORT, MODULE_EVENT,
                       MODULE_TEMPLATE, MODULE_HB_HISTOGRAM, MODULE_PLOT})
        DestroyPage(module);
    CEnvSingleton::Instance()->ResetConfihInfo();
    // Undoes the registration made in OnInitDialog, so that the hub keeps no pointer to a window
    // that is gone.
    CHolterUpdate::GetInstance()->SetModuleWnd(nullptr);
}
