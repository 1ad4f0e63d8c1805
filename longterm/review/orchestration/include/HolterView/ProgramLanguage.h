// The language texts of the long-term module: the language files of the program folder's
// "Language" folder, in the language of the settings. The entry object selects them when it is
// created; a host that runs the module's windows without it (the stand-alone case list) calls
// this before its first window.
#pragma once

#include <HolterView/HolterViewExport.h>

namespace holter_view {

HOLTERVIEW_EXPORT void UseProgramLanguage();

}  // namespace holter_view
