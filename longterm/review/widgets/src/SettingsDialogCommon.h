// What the settings dialogs share: language texts as QString, and the layout classes they use
// besides the library's own (the group box).
#pragma once

#include <QString>

namespace settingsdlg {

// The language text of `id` ("" when the language has none).
QString Text(unsigned id);
// The refusals the language files have no text for: Chinese under language 0, else English.
QString BuiltInText(const char* chinese, const char* english);
// Registers "CXPGroupBox" as a layout class (once).
void RegisterDialogClasses();

}  // namespace settingsdlg
