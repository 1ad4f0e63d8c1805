// Module 8 of the module window: the beat-type RR histogram page, registered in the window's
// page registry when the library is loaded.
#include <HolterTemplates/HBHistogramDlg.h>

#include "BrowserModulePage.h"

namespace {

const bool kHBHistogramModulePageRegistered = [] {
    holter_templates::TBrowserModulePage<CHBHistogramDlg>::Register(MODULE_HB_HISTOGRAM, IDD_HB_HISTOGRAM);
    return true;
}();

}  // namespace
