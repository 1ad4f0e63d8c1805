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
// The text of `id` in the string table of the language library that the ABP review and the older
// long-term module share: the section "LibString" (keys IDS<id>) of the chosen language file
// ("" when it has none, told to the text lookup observer; "" before a language file is chosen).
HOLTERWIDGETS_EXPORT QString LibText(unsigned id);
// A progress text with the percent put in: the first "%d" takes the number, "%%" stands for
// "%". Anything else is kept as it stands, so a text from the language files can never act as
// a format of its own.
HOLTERWIDGETS_EXPORT QString FormatPercent(const QString& format, int percent);

}  // namespace holter_ui
