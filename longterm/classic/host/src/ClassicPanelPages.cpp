// The older module's ST calculation page as module 1 of the analysis-module panel, registered for
// as long as a CCalSTPanelPage lives (the older module's window), so that the newer module's ST
// page stays module 1 in every other window of the process.
#include <VelmoraEcgLab/ClassicPanelPages.h>

#include <VelmoraEcgLab/CalSTDlg.h>

#include <HolterPageParts/PanelPage.h>

classichost::CCalSTPanelPage::CCalSTPanelPage()
    : m_previous(SetPanelPageFactory(PANEL_ST, [](QWidget* parent) {
          return std::make_unique<TPanelPage<CCalSTDlg>>(parent);
      }))
{
}

classichost::CCalSTPanelPage::~CCalSTPanelPage() { SetPanelPageFactory(PANEL_ST, std::move(m_previous)); }

const std::vector<int>& classichost::CClassicDisabledPages::DisabledModules()
{
    static const std::vector<int> modules{MODULE_HB_HISTOGRAM, MODULE_PLOT};
    return modules;
}

const std::vector<int>& classichost::CClassicDisabledPages::DisabledPanelModules()
{
    static const std::vector<int> modules{PANEL_EVENT, PANEL_HRV_SHORT, PANEL_AF,    PANEL_TWA,
                                          PANEL_HRV_LONG, PANEL_SAECG, PANEL_FCG};
    return modules;
}

classichost::CClassicDisabledPages::CClassicDisabledPages()
{
    for (const int module : DisabledModules())
        m_modules.push_back(SetModulePageFactory(module, {}));
    for (const int module : DisabledPanelModules())
        m_panelModules.push_back(SetPanelPageFactory(module, {}));
}

classichost::CClassicDisabledPages::~CClassicDisabledPages()
{
    for (size_t i = 0; i < m_modules.size(); ++i)
        SetModulePageFactory(DisabledModules()[i], std::move(m_modules[i]));
    for (size_t i = 0; i < m_panelModules.size(); ++i)
        SetPanelPageFactory(DisabledPanelModules()[i], std::move(m_panelModules[i]));
}
