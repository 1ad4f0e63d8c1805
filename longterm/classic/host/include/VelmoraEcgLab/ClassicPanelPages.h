// The older module's own pages of the analysis-module panel. The panel's page registry is one per
// process and the newer module registers its ST page there as module 1 while its library is
// loaded; the older module's ST page takes module 1 only while the older module's window is up:
// the entry object holds a CCalSTPanelPage for the time its case window runs.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterCaseWindow/ModulePage.h>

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

}  // namespace classichost
