// The QT page as module 0 of the analysis-module panel, registered while this library is loaded.
#include <HolterTemplates/DlgQTMainWnd.h>

#include <HolterPageParts/PanelPage.h>

namespace {

const TPanelPage<CDlgQTMainWnd>::Installer g_qtModulePageInstaller(PANEL_QT);

}  // namespace
