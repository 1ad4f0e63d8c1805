// The older module's ST calculation page as module 1 of the analysis-module panel, registered for
// as long as a CCalSTPanelPage lives (the older module's window), so that the newer module's ST
// page stays module 1 in every other window of the process.
#include <VelmoraEcgLab/ClassicPanelPages.h>

#include <VelmoraEcgLab/CalSTDlg.h>

#include <HolterCaseWindow/PanelPage.h>

classichost::CCalSTPanelPage::CCalSTPanelPage()
    : m_previous(SetPanelPageFactory(PANEL_ST, [](QWidget* parent) {
          return std::make_unique<TPanelPage<CCalSTDlg>>(parent);
      }))
{
}

classichost::CCalSTPanelPage::~CCalSTPanelPage() { SetPanelPageFactory(PANEL_ST, std::move(m_previous)); }
