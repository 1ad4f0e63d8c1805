// The pages of the module window, reached through one registry by module number. A page is
// made by its module's factory the first time the module is shown and receives the calls the
// module window makes on every page: set-up after creation, showing again, rest before hiding,
// refresh when its window-dirty flag is set, stopping playback when the case is closed, and the
// return from the analysis-module panel. Calls a page does not need keep the defaults (nothing).
//
// The patient information page (module 1) and the summary page (module 6) are registered by the
// case window's library; a module without a factory has its button disabled.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// Module numbers of the module window.
enum EModule : int {
    MODULE_NONE = 0,
    MODULE_PATIENT = 1,
    MODULE_TEMPLATE = 2,
    MODULE_EVENT = 3,
    MODULE_PAGE_SCAN = 4,
    MODULE_SEGMENT = 5,
    MODULE_SUMMARY = 6,
    MODULE_REPORT = 7,
    MODULE_HB_HISTOGRAM = 8,
    MODULE_PLOT = 9,
};
inline constexpr int kModuleCount = 9;

class HOLTERVIEW_EXPORT IModulePage {
public:
    virtual ~IModulePage();
    // The page's window; it lives as long as this object.
    virtual QWidget* Window() = 0;
    // After the first creation (modules 1 to 5): the page's CreateSubWnd.
    virtual void SetUp() {}
    // Every later showing (the report page reloads the conclusion of the case).
    virtual void ShowAgain() {}
    // Before the page is hidden: stop automatic play or paging, collapse a selection, save a
    // changed conclusion.
    virtual void Rest() {}
    // The page's refresh when its window-dirty flag is set.
    virtual void UpdateWnd() {}
    // The case is being closed: stop any playback (event page: message 1229 to its wave view).
    virtual void StopPlay() {}
    // After the analysis-module panel: stop auto play, close a jump-to-time dialog and take the
    // new speed and gain.
    virtual void AfterAnalysisPanel() {}
    // The page is destroyed on the rebuild path: a changed conclusion is not saved.
    virtual void SuppressSave() {}
    // After a switch by its button (module 6: the first sub-page is shown).
    virtual void ShowFirstSubPage() {}
    // The frequency-domain page's minute handler (message parameters as they stand).
    virtual void OnFcgAnalyseMinute(uintptr_t /*wParam*/, intptr_t /*lParam*/) {}
};

// Makes the page of a module as a child of `parent`.
using ModulePageFactory = std::function<std::unique_ptr<IModulePage>(QWidget* parent)>;

// Sets the factory of `module` (1 to 9; an empty function removes it) and returns the previous
// one. Other module numbers change nothing and give an empty function.
HOLTERVIEW_EXPORT ModulePageFactory SetModulePageFactory(int module, ModulePageFactory factory);
// The factory of `module`; empty when the module has no page.
HOLTERVIEW_EXPORT ModulePageFactory GetModulePageFactory(int module);

// Pages of the analysis-module panel, numbered 0 .. 10 (the panel's own module numbers). The
// panel uses the same page interface: SetUp is the page's one-time CreateSubWnd, ShowAgain runs
// at every later showing, Rest stops automatic play before the page is hidden.
enum EPanelModule : int {
    PANEL_QT = 0,
    PANEL_ST = 1,
    PANEL_EVENT = 2,
    PANEL_HRV_SHORT = 3,
    PANEL_AF = 4,
    PANEL_HRT = 5,
    PANEL_TWA = 6,
    PANEL_HRV_LONG = 7,
    PANEL_DC = 8,
    PANEL_SAECG = 9,
    PANEL_FCG = 10,
};
inline constexpr int kPanelModuleCount = 11;

// Sets the factory of panel module `module` (0 to 10; an empty function removes it) and returns
// the previous one; other numbers change nothing. A module without a factory has its button
// disabled in the panel. The QT page (module 0) registers itself while the template views' library
// is loaded.
HOLTERVIEW_EXPORT ModulePageFactory SetPanelPageFactory(int module, ModulePageFactory factory);
HOLTERVIEW_EXPORT ModulePageFactory GetPanelPageFactory(int module);
