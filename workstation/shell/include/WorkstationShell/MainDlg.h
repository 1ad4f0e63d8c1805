// The main window: the workstation's working window after a login. It shows the pages as tabs
// of the tab strip "TabNavWindow", reached through the navigation tree "MenuNavWindow" in the
// fly-out panel "NavWindow"; opens cases in tabs of their own; serves the caption buttons and
// menus; hands complete device records over; and ends the program when it closes.
#pragma once

#include <WorkstationShell/MainPages.h>

#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace workstation {

class ECGTab;
class ECGTabCtrl;
class ECGTreeCtrl;
class CLoginDlg;

// Messages the main window serves besides the device records (DeviceRecordMessage.h).
inline constexpr uint32_t kMsgSelectNavItem = 0x484;  // wParam: const char16_t* navigation text
inline constexpr uint32_t kMsgWmCommand = 0x0111;     // WM_COMMAND, for the diagnosis page's menus

// The navigation table: text, page layout, in the order of the tabs built at set-up.
struct NavEntry {
    const char16_t* text;
    const char* layout;
};
inline constexpr int kNavEntryCount = 12;
extern const std::array<NavEntry, kNavEntryCount> kNavTable;
inline constexpr int kNavDiagnosis = 9;    // 诊断分析
inline constexpr int kNavStatistics = 10;  // 统计分析
inline constexpr int kNavSettings = 11;    // 系统设置

// Item data role of a navigation leaf: the id of the tab that shows its page, 0 while none.
inline constexpr int kNavTabIdRole = 0x0100;  // Qt::UserRole

// Walks the leaves depth first from `first` and its siblings (an item with children is not
// tested, its children are walked instead) and stops at the first leaf `test` accepts; returns
// that leaf, or null.
QTreeWidgetItem* ForEachNavLeaf(QTreeWidget* tree, QTreeWidgetItem* first,
                                const std::function<bool(QTreeWidgetItem* leaf)>& test);

class CMainDlg : public platform::ui::HostDialog {
public:
    CMainDlg();
    ~CMainDlg() override;

    // --- Hooks, set before a main window is built. ---
    // Starts the device inputs when the main window comes up (the case-file manager's receivers).
    using DeviceInputStarter = std::function<void(CMainDlg& mainWindow)>;
    static void SetDeviceInputStarter(DeviceInputStarter starter);
    // Takes a complete device record; the main window frees the record afterwards.
    using DeviceRecordReceiver = std::function<void(const uint8_t* data, uint32_t length)>;
    static void SetDeviceRecordReceiver(DeviceRecordReceiver receiver);
    // Starting programs and opening addresses (tests replace them). Defaults: SpawnDetached and
    // OpenWithDesktop of the platform.
    using ProgramStarter = std::function<int(const std::filesystem::path& program, const std::vector<std::string>& arguments)>;
    using AddressOpener = std::function<bool(const std::string& address)>;
    static void SetProgramStarter(ProgramStarter starter);
    static void SetAddressOpener(AddressOpener opener);
    // Makes the login dialog run a main window after each login (program start-up calls it).
    static void InstallAsMainWindowRunner();

    // --- Kit entries. ---
    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnMenuCommand(int commandId) override;
    bool OnClose() override;
    void OnSize(int sizeType) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    // Esc never ends the program: the main window has nothing to cancel.
    void keyPressEvent(QKeyEvent* event) override;

public:

    // Whether a diagnosis page (the 诊断分析 item's or a case tab's) holds unsaved changes.
    bool HasUnsavedCase() const;
    // The close of the window (× and the caption's close): ends the program, after asking when
    // a case holds unsaved changes (No keeps the window).
    void CloseMainWindow();
    // Whether the window may end now: without an unsaved conclusion, or when the user answers
    // Yes to the question about it (× and a new login ask the same).
    bool MayEndMainWindow();

    void PopupHelpMenu();
    void PopupOptionMenu();
    void Restart();
    void ExitMainWindow();
    // A device-record message (0x464 or 0x46E): code 100 hands the record over and frees it.
    void OnDeviceRecord(uintptr_t record, intptr_t code);
    // The listener refused a sender (kMsgDevicePeerRefused): the message area "message" names it.
    void ShowPeerRefused(uint32_t address);

    // --- Navigation and tabs. ---
    void InitPages();
    // Builds the tab of a navigation entry; returns its page window, or null for a text that is
    // not in the table.
    QWidget* CreateNavPage(const QString& text);
    bool OnNavSelChanged(QTreeWidgetItem* item);
    bool OnTabNew(const platform::ui::KitEvent& event);
    bool OnTabClose(const platform::ui::KitEvent& event);
    // Whether a tab may close: a case tab whose page holds unsaved changes asks first.
    bool MayCloseTab(ECGTab* tab);
    // Chooses the navigation item of that text (ignoring case) as if the user had; true when found.
    bool SelectNavItem(const QString& text);
    // Opens a case file in a new tab with a diagnosis page of its own; returns the tab id (0 when
    // the strip is missing).
    int OpenCaseTab(const QString& title, const QString& caseFilePath);

    ECGTabCtrl* TabStrip() const { return m_tabs; }
    ECGTreeCtrl* NavTree() const { return m_tree; }
    // The tab id showing a navigation entry's page, 0 while it has none.
    int NavTabId(int entry) const;
    // Page objects (null where no factory was registered).
    IListPage* ListPageObject(ListPage page) const;
    IMainPage* StatisticsPage() const { return m_statistics.get(); }
    IDiagnosisPage* DiagnosisPage() const { return m_diagnosis.get(); }
    ISettingsPage* SettingsPage() const { return m_settings.get(); }
    // The diagnosis page of a case tab, or null.
    IDiagnosisPage* CaseTabPage(int tabId) const;
    int CaseTabCount() const { return static_cast<int>(m_caseTabs.size()); }

private:
    // A case tab's diagnosis page among the host's event handlers.
    struct CaseTab : platform::ui::EventHandler {
        std::unique_ptr<IDiagnosisPage> page;
        bool OnEvent(const platform::ui::KitEvent& event) override;
    };
    int NavEntryOf(const QString& text) const;
    // Binds the page object of a navigation entry to a page window (null unbinds nothing).
    void BindNavPage(int entry, QWidget* pageWindow);
    int AppendNavTab(int entry, QWidget** pageWindow);
    void ShowIfCurrent(int tabId);
    static std::unique_ptr<IDiagnosisPage> MakeDiagnosisPage();

    std::array<std::unique_ptr<IListPage>, kListPageCount> m_listPages;
    std::unique_ptr<IMainPage> m_statistics;
    std::unique_ptr<IDiagnosisPage> m_diagnosis;
    std::unique_ptr<ISettingsPage> m_settings;
    std::map<int, std::unique_ptr<CaseTab>> m_caseTabs;  // tab id -> case tab
    std::array<int, kNavEntryCount> m_navTabIds{};       // tab id per navigation entry, 0: none
    ECGTabCtrl* m_tabs = nullptr;                        // TabNavWindow
    ECGTreeCtrl* m_tree = nullptr;                       // MenuNavWindow
    std::vector<std::pair<QPointer<QObject>, int>> m_subscriptions;  // control, token
    bool m_initialised = false;
    bool m_ending = false;
};

}  // namespace workstation
