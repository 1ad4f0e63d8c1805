// What the settings dialogs share: language texts as QString, and the layout classes they use
// besides the library's own (the group box).
#pragma once

#include <QString>

#include <functional>

class CVelmoraModalBaseDlg;

namespace settingsdlg {

// The language text of `id` ("" when the language has none).
QString Text(unsigned id);
// The refusals the language files have no text for: Chinese under language 0, else English.
QString BuiltInText(const char* chinese, const char* english);
// Button `id` of the dialog: the settings dialogs' push-button look, the caption text of its
// own id, and `onClick` on a click. Nothing when the layout has no such button.
void SetUpPushButton(CVelmoraModalBaseDlg& dialog, int id, const std::function<void()>& onClick);
// Registers "CXPGroupBox" as a layout class (once).
void RegisterDialogClasses();

}  // namespace settingsdlg
