// The kit translator, on Qt's translation machinery.
//
// One translator document per language, a Qt Linguist .ts file compiled to .qm at build time
// (quenta_ui_add_translations in platform/ui/cmake/PlatformUi.cmake) and placed in the resources
// as ":/translator/<name>.qm"; the resource name is "translator:<name>" (type compared without
// regard to case) or the bare name, e.g. "Lang_English". The kit holds one installed document at
// a time (installing another replaces it), like the original's translator manager with
// documents sharing one guid.
//
// Texts are translated by their source text and a context: layouts and GetStringResource-style
// lookups use the empty context; message-box buttons use "messagebox".
#pragma once

#include <platform/ui/Export.h>

#include <QString>

namespace platform::ui {

// Loads and installs the document. Returns false (and keeps the present one) when it is
// missing or not a compiled translation.
PLATFORM_UI_EXPORT bool InstallTranslator(const QString& resourceName);
// Removes the installed document (texts then show their sources).
PLATFORM_UI_EXPORT void RemoveTranslator();
// Name the installed document was installed by; empty when none.
PLATFORM_UI_EXPORT QString InstalledTranslator();

// The translator document of a language index of the system's language order (0 Chinese,
// 1 English, 2 Russian, 3 French, 4 German, 5 Spanish, 6 Italian, 7 Portuguese, 8 Polish,
// 9 Czech): "Lang_Chinese" ... "Lang_Czech" as the documents are named; empty outside 0..9.
PLATFORM_UI_EXPORT QString TranslatorNameForLanguage(int languageIndex);
// InstallTranslator of that document; false for an index outside 0..9 or a missing document.
PLATFORM_UI_EXPORT bool InstallLanguageTranslator(int languageIndex);

// The translation of `source` in `context`, or `source` itself when there is none.
PLATFORM_UI_EXPORT QString Translate(const QString& source, const QString& context = QString());
// Whether the installed document translates `source` in `context`.
PLATFORM_UI_EXPORT bool HasTranslation(const QString& source, const QString& context = QString());

}  // namespace platform::ui
