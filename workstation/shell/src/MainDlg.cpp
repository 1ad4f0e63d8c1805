// The main window: caption buttons and menus, restart and exit, device records, and the pages
// as tabs reached through the navigation tree.
#include <WorkstationShell/MainDlg.h>

#include <WorkstationShell/LoginDlg.h>

#include <WorkstationBackend/DeviceRecordMessage.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationControls/TreeCtrl.h>
#include <WorkstationTexts/LangText.h>
#include <WorkstationTexts/LanguageSetting.h>

#include <platform/Process.h>
#include <platform/ui/Application.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <system_error>

namespace workstation {

namespace ui = platform::ui;

// Runs the workstation's main window from its creation by the login dialog's runner until it ends
// its modal loops. The constructor builds the page objects from registered factories, and
// OnInitDialog then binds them to their tabs, so factories must be set before the window is
// constructed. Control events go first to the window's own buttons and menus and then to the pages
// whose tab is open, which a non-zero entry in m_navTabIds marks. The position in this table is
// the entry number used throughout: the list pages come first, and the text finds the tree leaf.
// Closing and restarting both end in ExitMainWindow, which m_ending lets through once.
const std::array<NavEntry, kNavEntryCount> kNavTable = {{
    {u"网络病历", "layout:page_net_case"},
    {u"会诊病历", "layout:page_consult_case"},
    {u"快速病历", "layout:page_fast_case"},
    {u"随访病历", "layout:page_case_followup"},
    {u"病历收藏", "layout:page_favourite_case"},
    {u"常规心电", "layout:page_general_ecg"},
    {u"动态心电", "layout:page_holter"},
    {u"数据关联", "layout:page_data_correlative"},
    {u"预约关联", "layout:page_appointment_correlative"},
    {u"诊断分析", "layout:page_diagnose"},
    {u"统计分析", "layout:page_StatisticalAnalysis"},
    {u"系统设置", "layout:page_setting_new"},
}};

namespace {

constexpr int kMainEndCode = 16;
constexpr uint32_t kHideAnimationFlags = 0x10010;  // hide, collapsing towards the centre
// Menu commands count the languages from here, so command 231 is language 0 and command 233 is
// language 2.
constexpr uintptr_t kFirstLanguageCommand = 231;

// This Chinese source text identifies an entry, whatever language is shown. Callers translate it
// only for display.
QString MainDlgNavText(int entry) { return QString::fromUtf16(kNavTable[static_cast<size_t>(entry)].text); }

struct PageFactories {
    std::array<ListPageFactory, kListPageCount> list;
    StatisticsPageFactory statistics;
    DiagnosisPageFactory diagnosis;
    SettingsPageFactory settings;
};

// A function-local static is built on first use, so a factory can be registered even while other
// static objects are still being initialised.
PageFactories& Factories()
{
    static PageFactories factories;
    return factories;
}

// Each hook may be empty. Without a program starter or address opener the platform's own call is
// used; without an input starter or record receiver that step is skipped.
struct Hooks {
    CMainDlg::DeviceInputStarter inputStarter;
    CMainDlg::DeviceRecordReceiver recordReceiver;
    CMainDlg::ProgramStarter programStarter;
    CMainDlg::AddressOpener addressOpener;
};

Hooks& MainHooks()
{
    static Hooks hooks;
    return hooks;
}

// An empty factory yields a null page rather than an error. That is why the page pointers are
// tested before use throughout the window.
template <class T, class F>
std::unique_ptr<T> Make(const F& factory)
{
    return factory ? factory() : nullptr;
}

bool IsWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

// A page number outside the list range is ignored, and a second call for the same page replaces
// the factory. A window that already exists keeps the page it was built with.
void SetListPageFactory(ListPage page, ListPageFactory factory)
{
    const auto slot = static_cast<size_t>(page);
    if (slot < Factories().list.size()) Factories().list[slot] = std::move(factory);
}
void SetStatisticsPageFactory(StatisticsPageFactory factory) { Factories().statistics = std::move(factory); }
void SetDiagnosisPageFactory(DiagnosisPageFactory factory) { Factories().diagnosis = std::move(factory); }
void SetSettingsPageFactory(SettingsPageFactory factory) { Factories().settings = std::move(factory); }
// Pages already made stay alive, but a case tab opened afterwards gets no diagnosis page, because
// that factory is looked up again for each tab.
void ClearPageFactories() { Factories() = PageFactories{}; }

// Walks depth first and returns the first leaf for which `test` is true, which also ends the walk.
// It covers `first` and the siblings after it, not those before, so a whole tree is searched by
// passing its first top-level item. An empty tree gives a null `first` and so a null result. An
// item with children is not tested itself.
QTreeWidgetItem* ForEachNavLeaf(QTreeWidget* tree, QTreeWidgetItem* first,
                                const std::function<bool(QTreeWidgetItem* leaf)>& test)
{
    if (!tree || !first) return nullptr;
    // Siblings of `first` in order, starting with it.
    QTreeWidgetItem* parent = first->parent();
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    // If `first` does not belong to this tree the index is -1, and the loop condition i >= 0 then
    // ends the walk at once.
    const int start = parent ? parent->indexOfChild(first) : tree->indexOfTopLevelItem(first);
    for (int i = start; i >= 0 && i < count; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree->topLevelItem(i);
        if (item->childCount() > 0) {
            if (QTreeWidgetItem* leaf = ForEachNavLeaf(tree, item->child(0), test)) return leaf;
        } else if (test(item)) {
            return item;
        }
    }
    return nullptr;
}

// Case tabs receive events through this handler, registered by OpenCaseTab, and not through the
// page loop in CMainDlg::OnEvent.
bool CMainDlg::CaseTab::OnEvent(const ui::KitEvent& event)
{
    return page && page->ProcessEvent(event);
}

// Only the page objects are made here. They have no windows until InitPages creates the tabs and
// hands each page its own.
CMainDlg::CMainDlg() : HostDialog(QStringLiteral("LAYOUT:page_main"))
{
    const PageFactories& factories = Factories();
    for (size_t i = 0; i < m_listPages.size(); ++i) m_listPages[i] = Make<IListPage>(factories.list[i]);
    m_statistics = Make<IMainPage>(factories.statistics);
    m_diagnosis = MakeDiagnosisPage();
    m_settings = Make<ISettingsPage>(factories.settings);
}

// Called once for the window's own diagnosis page and again for each case tab, so every open case
// works on a separate object.
std::unique_ptr<IDiagnosisPage> CMainDlg::MakeDiagnosisPage()
{
    return Make<IDiagnosisPage>(Factories().diagnosis);
}

CMainDlg::~CMainDlg()
{
    // The controls outlive this object by a little (they go with the window): they must not
    // reach it any more.
    for (auto& [control, token] : m_subscriptions) {
        if (control) ui::Unsubscribe(control, token);
    }
    // AddEventHandler was given raw pointers to these tabs, so they must be taken out before
    // clear() destroys them.
    for (auto& [id, tab] : m_caseTabs) RemoveEventHandler(tab.get());
    m_caseTabs.clear();
    // Cleared only if it still points here, so that another window registered since then is left
    // in place.
    if (ui::ApplicationMainWindow() == this) ui::SetApplicationMainWindow(nullptr);
}

// ---- hooks ----

void CMainDlg::SetDeviceInputStarter(DeviceInputStarter starter) { MainHooks().inputStarter = std::move(starter); }
void CMainDlg::SetDeviceRecordReceiver(DeviceRecordReceiver receiver)
{
    MainHooks().recordReceiver = std::move(receiver);
}
void CMainDlg::SetProgramStarter(ProgramStarter starter) { MainHooks().programStarter = std::move(starter); }
void CMainDlg::SetAddressOpener(AddressOpener opener) { MainHooks().addressOpener = std::move(opener); }

// The window is a local of the runner: it lives exactly as long as RunModal and is destroyed once
// ExitMainWindow has ended the modal loops.
void CMainDlg::InstallAsMainWindowRunner()
{
    CLoginDlg::SetMainWindowRunner([](CLoginDlg&) {
        CMainDlg mainWindow;
        mainWindow.RunModal(nullptr);
    });
}

// ---- kit entries ----

void CMainDlg::OnInitDialog()
{
    m_initialised = true;
    // The window the plug-ins step aside from while they show their own.
    ui::SetApplicationMainWindow(this);
    // Exactly the work area of the primary screen, not the maximised state.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    // Drops reach the drop targets the pages register for their own windows; the window needs
    // no dispatcher of its own for that.
    if (MainHooks().inputStarter) MainHooks().inputStarter(*this);
    // The input starter has already run by now, so it must not rely on tabs or on pages bound to
    // their windows.
    InitPages();
    m_initialised = true;
}

// Names are compared before any page sees the event, so a page control sharing one of these names
// would not get its command. The first handler to return true ends the search.
bool CMainDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::Command) {
        const QString& name = event.senderName;
        if (name == QLatin1String("btn_close")) {
            CloseMainWindow();
            return true;
        }
        if (HandleCaptionButton(name))
            return true;
        if (name == QLatin1String("btn_skin")) return true;
        if (name == QLatin1String("menu_help")) {
            PopupHelpMenu();
            return true;
        }
        if (name == QLatin1String("menu_option")) {
            PopupOptionMenu();
            return true;
        }
        // This only maximises. When the window is already maximised the command is consumed
        // without effect.
        if (name == QLatin1String("menu_fullscreen")) {
            if (!IsMaximized()) Maximize();
            return true;
        }
        // m_ending is tested here as well as in ExitMainWindow, because Restart starts the new
        // process before it gets there, and a second command would start another one.
        if (name == QLatin1String("menu_login")) {
            // The new login ends this window as × does: an unsaved conclusion is asked about.
            if (!m_ending && MayEndMainWindow()) Restart();
            return true;
        }
    }
    // Then the pages, in the order of the table; a page whose tab is closed is left out.
    for (size_t i = 0; i < m_listPages.size(); ++i) {
        if (m_listPages[i] && m_navTabIds[i] > 0 && m_listPages[i]->ProcessEvent(event)) return true;
    }
    if (m_statistics && m_navTabIds[kNavStatistics] > 0 && m_statistics->ProcessEvent(event)) return true;
    if (m_diagnosis && m_navTabIds[kNavDiagnosis] > 0 && m_diagnosis->ProcessEvent(event)) return true;
    if (m_settings && m_navTabIds[kNavSettings] > 0 && m_settings->ProcessEvent(event)) return true;
    return false;
}

// Returns true whatever the user answers. The window really ends only by way of ExitMainWindow.
bool CMainDlg::OnClose()
{
    CloseMainWindow();
    return true;
}

void CMainDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted and stops here, so the base class does not get to treat it as a request
    // to close.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::HostDialog::keyPressEvent(event);
}

// The window's own diagnosis page counts even while its tab is closed, because the object and its
// changes outlive the tab.
bool CMainDlg::HasUnsavedCase() const
{
    if (m_diagnosis && m_diagnosis->HasUnsavedChanges()) return true;
    for (const auto& [id, tab] : m_caseTabs) {
        if (tab->page && tab->page->HasUnsavedChanges()) return true;
    }
    return false;
}

// The question appears only when something is unsaved; otherwise the answer is yes at once.
bool CMainDlg::MayEndMainWindow()
{
    return !HasUnsavedCase() ||
           ui::MessageBox(this, QStringLiteral("病历的诊断结论尚未保存，是否退出？"), QStringLiteral("退出"),
                          ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

void CMainDlg::CloseMainWindow()
{
    // m_ending comes first, so a close request arriving while the window is already ending does
    // not raise the question again.
    if (m_ending || !MayEndMainWindow()) return;
    ExitMainWindow();
}

// Sizes reported before initialisation are ignored, and so are other states such as minimised,
// which leave the caption buttons as they were.
void CMainDlg::OnSize(int sizeType)
{
    if (!m_initialised || (sizeType != ui::SIZE_MAXIMIZED_TYPE && sizeType != ui::SIZE_RESTORED_TYPE)) return;
    ShowCaptionButtonsFor(sizeType);
}

// The window's own messages are consumed even when they carry nothing usable. The rest are offered
// to the diagnosis page, but only while its tab is open.
bool CMainDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == kMsgNetDeviceRecord || message == kMsgComDeviceRecord) {
        OnDeviceRecord(wParam, lParam);
        return true;
    }
    if (message == kMsgDevicePeerRefused) {
        ShowPeerRefused(static_cast<uint32_t>(wParam));
        return true;
    }
    if (message == kMsgSelectNavItem) {
        // wParam is a pointer to zero-terminated UTF-16 text in this process. It is copied here,
        // so the sender must keep it valid only until the message has been handled.
        if (wParam != 0) SelectNavItem(QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)));
        return true;
    }
    return m_diagnosis && m_navTabIds[kNavDiagnosis] > 0 &&
           m_diagnosis->ProcessWindowMessage(message, wParam, lParam, result);
}

void CMainDlg::ShowPeerRefused(uint32_t address)
{
    // A device that reports "sent" while no case appears: the message area says who was turned away.
    auto* area = qobject_cast<QLabel*>(FindChildByName(QStringLiteral("message")));
    if (!area) return;
    // The highest byte is written first: a value whose bytes from the top are 1, 2, 3 and 4 gives
    // the parts in that order. Shifts bind tighter than &, so no brackets are needed.
    const QString peer = QStringLiteral("%1.%2.%3.%4")
                             .arg(address >> 24)
                             .arg(address >> 16 & 0xFF)
                             .arg(address >> 8 & 0xFF)
                             .arg(address & 0xFF);
    const QString text = ui::Translate(QStringLiteral("已拒绝来自 %1 的设备连接")).arg(peer);
    // The label shows this as rich text, so the translated message is escaped before it goes into
    // the markup.
    area->setText(QStringLiteral("<a href=\"#\" style=\"color:#c0392b\">%1</a>").arg(text.toHtmlEscaped()));
    area->setToolTip(text);
}

// ---- menus ----

namespace {

// One name serves both as the control to open under and, with the "smenu:" prefix, as the menu to
// load. If either is not found, nothing opens. The menu's corner is placed at the lower left of
// the control.
void PopupLinkMenu(CMainDlg& host, const QString& name)
{
    QWidget* link = host.FindChildByName(name);
    if (!link) return;
    ui::KitMenu menu;
    if (!menu.LoadMenu(QStringLiteral("smenu:") + name)) return;
    menu.TrackPopupMenu(link->mapToGlobal(QPoint(0, link->height())), &host);
}

}  // namespace

void CMainDlg::PopupHelpMenu() { PopupLinkMenu(*this, QStringLiteral("menu_help")); }
void CMainDlg::PopupOptionMenu() { PopupLinkMenu(*this, QStringLiteral("menu_option")); }

// Every command, including those handled in the switch, afterwards goes on to the diagnosis page
// if its tab is open. New numbers must therefore not clash with that page's own.
void CMainDlg::OnMenuCommand(int commandId)
{
    switch (commandId) {
    case 101:
        ui::MessageBox(nullptr, QStringLiteral("用户手册"), QStringLiteral("帮助"));
        break;
    case 103:
        ui::MessageBox(nullptr, QStringLiteral("检查更新"), QStringLiteral("帮助"));
        break;
    case 104:
        ui::MessageBox(nullptr, QStringLiteral("反馈"), QStringLiteral("帮助"));
        break;
    case 105:
        ui::MessageBox(nullptr, QStringLiteral("关于"), QStringLiteral("帮助"));
        break;
    case 102: {
        // The maker's web page: the address is the setting System/WebSite (a web address only).
        std::string address;
        CSystemSet::GetInstance().ReadIniString("System", "WebSite", address);
        // The check comes first, so text that is not a web address reaches neither the hook nor
        // the desktop. Both outcomes are logged.
        const bool opened = IsWebAddress(address) &&
                            (MainHooks().addressOpener ? MainHooks().addressOpener(address)
                                                       : platform::OpenWithDesktop(address));
        CMyLogFile::GetInstance().WriteLog(kLogInfo, "web page \"%s\": %s", address.c_str(),
                                           opened ? "opened" : "not opened");
        break;
    }
    case 201:
        // 系统设置: the settings page, as its navigation item opens it.
        SelectNavItem(MainDlgNavText(kNavSettings));
        break;
    case 221:
    case 222:
    case 223:
    case 224:
    case 225: {
        static constexpr uint32_t kColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFFFF};
        // Works as a switch: with no colour set, command 223 takes index 2, 0xFF0000. With any
        // colour set, each of the five commands goes back to 0 instead of changing to another
        // colour.
        SetColorize(Colorize() != 0 ? 0 : kColours[commandId - 221]);
        break;
    }
    case 226:
    case 227:
        SetColorize(0);
        break;
    case 310:
        ui::MessageBox(nullptr, QStringLiteral("病历导入"), QStringLiteral("右键菜单"));
        break;
    default:
        // Commands 231 to 240 give languages 0 to 9. The translator index is set before
        // ApplyTranslator, and the visible texts are redone only if that succeeds and the layout
        // exists.
        if (commandId >= 231 && commandId <= 240) {
            // 语言: the interface language becomes the Language setting and is shown at once.
            const int language = commandId - static_cast<int>(kFirstLanguageCommand);
            CSystemSet& settings = CSystemSet::GetInstance();
            settings.Language = language;
            settings.WriteIniInt("ModuleSet", "Language", language);
            CLangText::GetInstance().SetLanguage(language);  // list values and numbered texts
            CLanguageSetting::GetInstance().SetIndex(language);
            if (CLanguageSetting::GetInstance().ApplyTranslator() && Root()) {
                ui::TranslateLayout(Root());
                // The page tabs carry their captions outside the layout.
                for (int i = 0; m_tabs && i < m_tabs->TabCount(); ++i) {
                    ECGTab* tab = m_tabs->TabAt(i);
                    for (int entry = 0; entry < kNavEntryCount; ++entry) {
                        // Entries with a closed tab hold 0, so a tab id of 0 must not be matched
                        // against them. Case tabs match no entry and keep their title.
                        if (tab && tab->Id() != 0 && m_navTabIds[static_cast<size_t>(entry)] == tab->Id())
                            tab->SetText(ui::Translate(MainDlgNavText(entry)));
                    }
                }
            }
        }
        break;
    }
    // Menu commands go on to the diagnosis page's own menus.
    intptr_t result = 0;
    if (m_diagnosis && m_navTabIds[kNavDiagnosis] > 0)
        m_diagnosis->ProcessWindowMessage(kMsgWmCommand, static_cast<uintptr_t>(commandId), 0, result);
}

// ---- restart, exit, device records ----

void CMainDlg::Restart()
{
    std::error_code error;
    // On Linux this link names the running executable, so the restart does not depend on the
    // working directory or on how the program was started.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    hide();
    // A new instance of this program, without arguments; it comes up with the login dialog.
    // A failure is only logged: this instance ends in any case.
    const int pid = error ? -1
                          : (MainHooks().programStarter ? MainHooks().programStarter(program, {})
                                                        : platform::SpawnDetached(program, {}));
    CMyLogFile::GetInstance().WriteLog(kLogInfo, "restart %s: %s", program.string().c_str(),
                                       pid > 0 ? "started" : "not started");
    ExitMainWindow();
}

void CMainDlg::ExitMainWindow()
{
    if (m_ending) return;
    // Set before the animation and the loop end, so that a close or restart command arriving
    // meanwhile finds the window already ending.
    m_ending = true;
    // Pages whose tab was closed stored their widths then, while their list still existed.
    for (size_t i = 0; i < m_listPages.size(); ++i) {
        // Only pages with an open tab are asked, because the list windows of the others are
        // already gone.
        if (m_listPages[i] && m_navTabIds[i] > 0) m_listPages[i]->SaveColumnWidths();
    }
    AnimateHostWindow(200, kHideAnimationFlags);
    ui::QuitModalLoops(kMainEndCode);
}

void CMainDlg::OnDeviceRecord(uintptr_t record, intptr_t code)
{
    // Any other code is a progress report without a record.
    if (code != kDeviceRecordComplete || record == 0) return;
    // The window owns a completed record from here on and frees it below, with or without a
    // receiver. The receiver must copy whatever it wants to keep after it returns.
    auto* message = reinterpret_cast<DeviceRecordMessage*>(record);
    if (MainHooks().recordReceiver) MainHooks().recordReceiver(message->data, message->length);
    FreeDeviceRecordMessage(message);
}

}  // namespace workstation
