// The older module's own pages of the analysis-module panel. The panel's page registry is one per
// process and the newer module registers its ST page there as module 1 while its library is
// loaded; the older module's ST page takes module 1 only while the older module's window is up:
// the entry object holds a CCalSTPanelPage for the time its case window runs.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterPageParts/ModulePage.h>

#include <vector>

namespace classichost {

// Registers the ST calculation page (CCalSTDlg) as module 1 of the analysis-module panel for the
// object's lifetime; the page registered before comes back when it ends.
class VELMORAECGLAB_EXPORT CCalSTPanelPage {
public:
    CCalSTPanelPage();
    ~CCalSTPanelPage();
    CCalSTPanelPage(const CCalSTPanelPage&) = delete;
    CCalSTPanelPage& operator=(const CCalSTPanelPage&) = delete;

private:
    ModulePageFactory m_previous;
};

// The pages of the module window and of the analysis-module panel that read the newer engine's
// results, which the older data controller never fills, registered without a page (their buttons
// disabled) for the object's lifetime: module window modules 8 (beat-type histogram) and 9
// (scatter plot); panel modules 2 (events), 3 (HRV), 4 (AF), 6, 7, 9 and 10 (TWA, day/night HRV,
// SAECG, FCG). The patient page (module 1, the open case's record), the older template, event,
// page-scan and saved-segment pages (modules 2 to 5, CClassicReviewPages), the summary (module 6,
// over the controller: ClassicSummaryPage.h), the report page (module 7, the older build's report
// accessor), the older ST page (panel module 1), and the QT, turbulence and capacity pages (panel
// modules 0, 5 and 8, over the controller: ClassicQtPage.h, ClassicHrtPage.h, ClassicDcPage.h)
// stay. The pages registered before come back when it ends.
class VELMORAECGLAB_EXPORT CClassicDisabledPages {
public:
    CClassicDisabledPages();
    ~CClassicDisabledPages();
    CClassicDisabledPages(const CClassicDisabledPages&) = delete;
    CClassicDisabledPages& operator=(const CClassicDisabledPages&) = delete;

    static const std::vector<int>& DisabledModules();
    static const std::vector<int>& DisabledPanelModules();

private:
    std::vector<ModulePageFactory> m_modules;
    std::vector<ModulePageFactory> m_panelModules;
};

}  // namespace classichost
