// Language texts as Qt strings, for the long-term windows.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>

#include <QString>

namespace holter_ui {

// The language text of `id` ("" when the language has none).
HOLTERWIDGETS_EXPORT QString Text(unsigned id);
// A text the language files have no id for: the Chinese form in the Chinese language, the
// English form in every other.
HOLTERWIDGETS_EXPORT QString BuiltInText(const char* chinese, const char* english);

}  // namespace holter_ui
