// The older module's own page of the analysis-module panel: the ST calculation page as module 1,
// registered while this library is loaded (the page registered before it comes back when the
// library is unloaded).
#include <VelmoraEcgLab/CalSTDlg.h>

#include <HolterCaseWindow/PanelPage.h>

namespace {

struct CalSTPageInstaller {
    CalSTPageInstaller()
    {
        m_previous = SetPanelPageFactory(PANEL_ST, [](QWidget* parent) {
            return std::make_unique<TPanelPage<CCalSTDlg>>(parent);
        });
    }
    ~CalSTPageInstaller() { SetPanelPageFactory(PANEL_ST, m_previous); }
    ModulePageFactory m_previous;
} g_calSTPageInstaller;

}  // namespace
