// Module 2 of the module window: the template page, registered in the window's page registry
// when the library is loaded; the module window sets it up (CreateSubWnd) once it is placed.
#include <HolterTemplates/DlgTemplate.h>

#include "BrowserModulePage.h"

namespace {

const bool kTemplateModulePageRegistered = [] {
    holter_templates::TBrowserModulePage<CDlgTemplate>::Register(MODULE_TEMPLATE, IDD_TEMPLATE_PAGE);
    return true;
}();

}  // namespace
