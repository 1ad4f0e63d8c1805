// The T-wave alternans page as module 6 of the analysis-module panel, registered while this
// library is loaded.
#include <HolterTemplates/DlgTwa.h>

#include <HolterPageParts/PanelPage.h>

namespace {

const TPanelPage<CDlgTwa>::Installer g_twaModulePageInstaller(PANEL_TWA);

}  // namespace
