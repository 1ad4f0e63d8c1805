// The heart-rate turbulence page (module 5) and the capacity page (module 8) of the
// analysis-module panel, registered while this library is loaded.
#include <HolterRhythm/DlgHRTMain.h>
#include <HolterRhythm/VelmoraDCDlgNew.h>

#include <HolterPageParts/PanelPage.h>

namespace {

const TPanelPage<CDlgHRTMain>::Installer g_hrtModulePageInstaller(PANEL_HRT);
const TPanelPage<CVelmoraDCDlgNew>::Installer g_dcModulePageInstaller(PANEL_DC);

}  // namespace
