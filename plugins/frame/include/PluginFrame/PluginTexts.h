// The plug-ins' product folder, their texts by language, the system settings they read, their
// font rule and the printing flag.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

namespace plugin {

// The per-user product folder: the folder named `product` beside the system's data folder.
// A product name that is not a safe file name (empty, a separator, "..") gives no folder, and
// then no file is read.
std::optional<std::filesystem::path> ProductFolder(const QString& product);

// The texts of `keys`, in key order, from section `language` of the ini file `iniName` in the
// product folder; a missing folder, file, section or key gives an empty text (no fallback to
// another language).
QStringList ReadTexts(const std::optional<std::filesystem::path>& folder, const QString& iniName,
                      const QString& language, const std::vector<const char*>& keys);

// SystemSet.ini [System] of the product folder.
struct SystemSettings {
    QString signature;     // "Signature", default empty
    QString hospitalName;  // "HospitalName", default empty
    int paperCode = 9;     // "ECGPrintPaper", default 9 (A4)
    QString language;      // "Language", default empty: the system's language name (the FCG plug-in's
                           // fonts and unit texts follow it rather than its entry's language)
};
SystemSettings ReadSystemSettings(const std::optional<std::filesystem::path>& folder);

// Copies each shipped file of the program folder's `shippedFolder` that the product folder
// lacks (texts, images); existing files are kept. False when a copy failed.
bool CopyMissingShippedFiles(const std::filesystem::path& shippedFolder,
                             const std::optional<std::filesystem::path>& folder);

// The workstation's language names in its order: "Chinese", "English", "Russian", "France",
// "German", "Spanish", "Itanian", "Portuguese", "Polish", "Czech" (0 to 9). The usual names
// "French", "Spanish", "Italian" are the same languages. -1 for any other name. Names are
// compared exactly unless `sensitivity` says otherwise.
int LanguageIndex(const QString& name, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// The workstation's name of a language index ("Chinese" ... "France", "Itanian" ... "Czech");
// empty outside 0 to 9.
QString LanguageName(int index);
// True for the Russian language (fonts one unit taller, Russian unit texts).
bool IsRussian(const QString& name);

// Pixels of a font of `points` points on a device of `dpi` (plus 1 for Russian).
int PluginFontHeight(int points, int dpi, const QString& language);

// The plug-ins' font: Arial (through the kit's font-face table) of `height` pixels (plus 1 for
// Russian), bold or normal. Needs the application object.
QFont PluginFont(const QString& language, int height, bool bold);

// The printing flag: set for the length of one print or preview job. Drawing shared by the
// screen and paper takes the paper style while it is set.
bool IsPrinting();
class PrintJobScope {
public:
    PrintJobScope();
    ~PrintJobScope();
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

private:
    bool previous_;
};

}  // namespace plugin
