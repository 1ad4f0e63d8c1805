/*
 * Looks up interface texts and returns them as QString: by id through the resource loader or from
 * the language file's LibString section, or as a built-in pair chosen by the current language.
 * FormatPercent then fills a number into such a text.
 */
#include <HolterWidgets/UiText.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/Ini.h>
#include <platform/TextLookups.h>

#include <string>

namespace holter_ui {

QString Text(unsigned id) { return QString::fromStdString(CLoadStringFromRc::LoadRcString(id)); }

QString BuiltInText(const char* chinese, const char* english)
{
    return QString::fromUtf8(CEnvSingleton::Instance()->GetLanguage() == LANGUAGE_CHINESE ? chinese : english);
}

QString LibText(unsigned id)
{
    const std::string file = CLanguageLocale::FileName();
    if (file.empty())
        return {};
    const std::string key = "IDS" + std::to_string(id);
    const std::string text = platform::IniGetString(file, "LibString", key, "");
    // An empty entry counts as missing too: it is reported, and the caller gets an empty string.
    if (text.empty())
        platform::ReportMissingText(platform::TextSource::LongTerm, file, "[LibString] " + key);
    return QString::fromStdString(text);
}

// Handles only %d and %%, and copies the rest as it stands: "%d%% done" with 45 gives "45% done".
// A second %d or a % at the end stays in the text.
QString FormatPercent(const QString& format, int percent)
{
    QString out;
    out.reserve(format.size() + 4);
    bool numberPlaced = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (next == u'd' && !numberPlaced) {
                out += QString::number(percent);
                numberPlaced = true;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace holter_ui
