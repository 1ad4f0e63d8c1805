// Product folder, texts, settings, languages, fonts and the printing flag of the plug-ins.
#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/TextLookups.h>
#include <platform/ui/FontFaces.h>

#include <system_error>

namespace plugin {

namespace fs = std::filesystem;

// The product folder is a sibling of the data folder. A name that IsSafeFileName refuses gives no
// folder, and callers must handle that.
std::optional<fs::path> ProductFolder(const QString& product)
{
    const QByteArray name = product.toUtf8();
    if (!platform::IsSafeFileName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())))) {
        return std::nullopt;
    }
    fs::path data = platform::DataFolder();
    // A path with a trailing separator has an empty last part, so one is dropped first: /a/data/
    // becomes /a/data, and its parent is then /a in both cases.
    if (!data.has_filename()) data = data.parent_path();
    return data.parent_path() / name.toStdString();
}

// Returns exactly one text per key in the order of the keys, empty where none is found, because
// PluginState::Text matches the two lists by position. Each empty text is also reported as
// missing.
QStringList ReadTexts(const std::optional<fs::path>& folder, const QString& iniName, const QString& language,
                      const std::vector<const char*>& keys)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(keys.size()));
    const QByteArray file = iniName.toUtf8();
    const bool readable = folder && platform::IsSafeFileName(file.toStdString());
    const std::string section = language.toStdString();
    for (const char* key : keys) {
        texts.append(
            readable ? QString::fromStdString(platform::IniGetString(*folder / file.toStdString(), section, key, ""))
                     : QString());
        if (texts.back().isEmpty()) {
            platform::ReportMissingText(platform::TextSource::PlugIn, file.toStdString(), section + "/" + key);
        }
    }
    return texts;
}

SystemSettings ReadSystemSettings(const std::optional<fs::path>& folder)
{
    SystemSettings settings;
    if (!folder) return settings;
    const fs::path ini = *folder / "SystemSet.ini";
    settings.signature = QString::fromStdString(platform::IniGetString(ini, "System", "Signature", ""));
    settings.hospitalName = QString::fromStdString(platform::IniGetString(ini, "System", "HospitalName", ""));
    // Paper code 9 has no case of its own in PageSizeOfPaperCode and so ends up as A4.
    settings.paperCode = platform::IniGetInt(ini, "System", "ECGPrintPaper", 9);
    settings.language = QString::fromStdString(platform::IniGetString(ini, "System", "Language", ""));
    return settings;
}

// Copies only files the product folder lacks, so those already there keep their content. No
// product folder is a failure, but no shipped folder counts as success, with nothing to copy.
bool CopyMissingShippedFiles(const fs::path& shippedFolder, const std::optional<fs::path>& folder)
{
    if (!folder) return false;
    std::error_code error;
    if (!fs::is_directory(shippedFolder, error)) return true;
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(shippedFolder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), shippedFolder, error);
        if (error) return false;
        const fs::path target = *folder / relative;
        if (it->is_directory(error)) {
            // The call stands before ok so that the folder is still made after an earlier failure;
            // ok then keeps that failure to the end.
            ok = platform::EnsureFolder(target) && ok;
        } else if (it->is_regular_file(error) && !fs::exists(target, error)) {
            platform::EnsureFolder(target.parent_path());
            ok = fs::copy_file(it->path(), target, fs::copy_options::skip_existing, error) && ok;
        }
    }
    return ok && !error;
}

namespace {
struct LanguageTableName {
    const char* text;
    int index;
};
// The workstation's name of each index comes first; the usual names follow it.
constexpr LanguageTableName kLanguageTableNames[] = {
    {"Chinese", 0}, {"English", 1}, {"Russian", 2}, {"France", 3},     {"French", 3}, {"German", 4},
    {"Spanish", 5}, {"Itanian", 6}, {"Italian", 6}, {"Portuguese", 7}, {"Polish", 8}, {"Czech", 9},
};
}  // namespace

int LanguageIndex(const QString& name, Qt::CaseSensitivity sensitivity)
{
    for (const LanguageTableName& n : kLanguageTableNames) {
        if (name.compare(QLatin1String(n.text), sensitivity) == 0) return n.index;
    }
    return -1;
}

// The first entry with the index wins, so a name may not survive a round trip: "French" gives 3,
// and 3 gives "France". An unknown index gives an empty string.
QString LanguageName(int index)
{
    for (const LanguageTableName& n : kLanguageTableNames) {
        if (n.index == index) return QLatin1String(n.text);
    }
    return QString();
}

bool IsRussian(const QString& name)
{
    return name == QLatin1String("Russian");
}

// Points to pixels, cut to a whole number, plus one for Russian: 10 points at 96 dpi is 960 / 72 =
// 13, or 14 in Russian.
int PluginFontHeight(int points, int dpi, const QString& language)
{
    return points * dpi / 72 + (IsRussian(language) ? 1 : 0);
}

QFont PluginFont(const QString& language, int height, bool bold)
{
    QFont font;
    const QStringList families = platform::ui::FontFamiliesFor(QStringLiteral("Arial"));
    if (!families.isEmpty()) font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // Adds its own pixel for Russian, apart from the one in PluginFontHeight. The lower bound of 1
    // is needed because Qt rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, IsRussian(language) ? height + 1 : height));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

namespace {
bool g_printing = false;
}

bool IsPrinting()
{
    return g_printing;
}

// Saves the flag instead of assuming false, so when a nested scope ends, IsPrinting stays true
// until the outermost one is gone.
PrintJobScope::PrintJobScope() : previous_(g_printing)
{
    g_printing = true;
}
PrintJobScope::~PrintJobScope()
{
    g_printing = previous_;
}

}  // namespace plugin
