// How the pages of the main window plug in.
//
// The main window owns one object per page: nine case-list pages, the statistics page, the
// diagnosis page and the settings page, each made by a factory registered here before the main
// window is built (program start-up registers those of this build). A page without a factory
// has no object: its tab is still built, from its layout when the layout exists, and stays empty.
// Case tabs get a diagnosis page object of their own from the same diagnosis factory.
//
// A page object is bound to the page window of its tab. When the user closes that tab the page
// object is no longer offered events, and choosing its navigation item again binds it anew to
// the windows of the new tab; in between it must not use the windows it was bound to (they are
// deleted with the tab).
#pragma once

#include <platform/ui/Events.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace workstation {

// A case-list page and the statistics page.
class IMainPage {
public:
    virtual ~IMainPage() = default;
    // Binds the page to the page window of its tab (called again for a re-built tab).
    virtual void InitPage(QWidget* pageWindow) = 0;
    // A kit event the main window does not consume; true when the page consumed it.
    virtual bool ProcessEvent(const platform::ui::KitEvent& event) = 0;
};

// A case-list page: also stores its column widths when the main window ends (and before its tab
// is closed).
class IListPage : public IMainPage {
public:
    virtual void SaveColumnWidths() = 0;
};

// A diagnosis page (the one of the 诊断分析 item, and one per case tab).
class IDiagnosisPage {
public:
    virtual ~IDiagnosisPage() = default;
    virtual void BindPageWindows(QWidget* pageWindow) = 0;
    virtual bool ProcessEvent(const platform::ui::KitEvent& event) = 0;
    // Opens the case record file in the page's wave view.
    virtual void OpenCaseWave(const QString& caseFilePath) = 0;
    // A window message of the main window that the main window did not consume (only the page
    // of the 诊断分析 item gets them; menu commands come as WM_COMMAND, 0x0111, with the command
    // id in wParam). True when consumed.
    virtual bool ProcessWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) = 0;
    // Whether the open case has changes that were not saved (a conclusion typed or analysed
    // since it was opened or last saved).
    virtual bool HasUnsavedChanges() const { return false; }
};

// The settings page.
class ISettingsPage {
public:
    virtual ~ISettingsPage() = default;
    // The page's host window: the child "page_system_setting" of its tab's page window.
    virtual void SetHostWindow(QWidget* hostWindow) = 0;
    // Builds the tab bar and the sub-pages and selects the first tab.
    virtual void Build() = 0;
    // Shows the tab bar with its first tab (after Build, when the item opens the page again).
    virtual void Show() = 0;
    virtual bool ProcessEvent(const platform::ui::KitEvent& event) = 0;
};

// The case-list pages in the order of the navigation table.
enum class ListPage {
    NetCase,                  // 网络病历
    ConsultCase,              // 会诊病历
    FastCase,                 // 快速病历
    FollowupCase,             // 随访病历
    FavouriteCase,            // 病历收藏
    GeneralEcg,               // 常规心电
    Holter,                   // 动态心电
    DataCorrelative,          // 数据关联
    AppointmentCorrelative,   // 预约关联
};
inline constexpr int kListPageCount = 9;

using ListPageFactory = std::function<std::unique_ptr<IListPage>()>;
using StatisticsPageFactory = std::function<std::unique_ptr<IMainPage>()>;
using DiagnosisPageFactory = std::function<std::unique_ptr<IDiagnosisPage>()>;
using SettingsPageFactory = std::function<std::unique_ptr<ISettingsPage>()>;

// Registration (an empty function removes the factory). Main windows built afterwards use them.
void SetListPageFactory(ListPage page, ListPageFactory factory);
void SetStatisticsPageFactory(StatisticsPageFactory factory);
void SetDiagnosisPageFactory(DiagnosisPageFactory factory);
void SetSettingsPageFactory(SettingsPageFactory factory);
// Removes every factory.
void ClearPageFactories();

}  // namespace workstation
