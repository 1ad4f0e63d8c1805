/*
 * Reads and writes what the report page keeps: the conclusion of a case, the list of terms, the
 * conclusion templates and the choice of pages. The conclusion lives in the caller's
 * SDiagnosisInfo, in a slot picked by the day number of the data file, while terms and templates
 * live in ini files and are read again at each call. Line breaks are converted to their stored
 * form when a conclusion or a template is written, and ShownConclusion converts them back. Lengths
 * are counted in UTF-16 units although the texts are UTF-8.
 */
#include <HolterView/ReportPageStore.h>

#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/CaseFiles.h>
#include <platform/Ini.h>

#include <algorithm>

namespace holter_view {
namespace {

// Number of UTF-16 units of a UTF-8 text.
std::size_t Utf16Units(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes belong to a character that is already counted. A lead byte from 0xF0
        // up starts a four-byte character, which takes two UTF-16 units, so a two-byte letter
        // followed by a four-byte one counts 3.
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The first `units` UTF-16 units of a UTF-8 text (a character is never split).
std::string CutUnits(const std::string& text, std::size_t units)
{
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t width = byte >= 0xF0 ? 2 : 1;
        // A two-unit character that would pass the limit is left out whole: two letters and a
        // four-byte character cut to 3 units give just the two letters.
        if (used + width > units) break;
        used += width;
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

}  // namespace

// The pointer leads into info and is valid only as long as info is. A case of fewer than two days
// uses the first slot without looking at the file name; a longer one gives null when the file's
// day is not 1 to 3.
std::string* ConclusionOfDay(SDiagnosisInfo& info)
{
    if (info.DayCount < 2) return &info.Diagnosis1;
    switch (HolterDayNumber(info.Record.DataFilePath)) {
    case 1: return &info.Diagnosis1;
    case 2: return &info.Diagnosis2;
    case 3: return &info.Diagnosis3;
    default: return nullptr;
    }
}

// Both refusals come before the slot is written, so info is unchanged unless Stored is returned.
// The length is that of the text as passed in, before its line breaks are converted.
EConclusionStore StoreConclusion(SDiagnosisInfo& info, const std::string& text)
{
    if (Utf16Units(text) > static_cast<std::size_t>(kConclusionLimit)) return EConclusionStore::TooLong;
    std::string* slot = ConclusionOfDay(info);
    if (slot == nullptr) return EConclusionStore::NoDay;
    std::string stored = text;
    CHolterGlobalParamSingleton::ConvertLineBreakCharacter(stored, true);
    *slot = stored;
    return EConclusionStore::Stored;
}

std::string ShownConclusion(const SDiagnosisInfo& info)
{
    // ConclusionOfDay needs a record it may change, so it works on a copy and the caller's record
    // stays const.
    SDiagnosisInfo copy = info;
    const std::string* slot = ConclusionOfDay(copy);
    if (slot == nullptr) return {};
    std::string text = *slot;
    CHolterGlobalParamSingleton::ConvertLineBreakCharacter(text, false);
    return text;
}

std::optional<std::filesystem::path> TermFilePath(const std::filesystem::path& programFolder, int language)
{
    const char* file = nullptr;
    switch (language) {
    case 0: file = "chn.ini"; break;
    case 1: file = "en.ini"; break;
    case 2: file = "ita.ini"; break;
    case 6: file = "ger.ini"; break;
    case 9: file = "cze.ini"; break;
    case 10: file = "tur.ini"; break;
    default: return std::nullopt;
    }
    return programFolder / "Language" / file;
}

std::vector<std::string> ReadTerms(const std::optional<std::filesystem::path>& file)
{
    std::vector<std::string> terms;
    if (file) {
        if (const auto entries = platform::IniGetSection(*file, "Term")) {
            for (const auto& [key, value] : *entries) {
                // Key, equals sign and value share the 255 units: the key term[0] and its sign
                // take 8, which leaves 247 for the value.
                const std::string entry = CutUnits(key + "=" + value, 255);
                const auto equals = entry.find('=');
                terms.push_back(equals == std::string::npos ? entry : entry.substr(equals + 1));
            }
        }
    }
    // The result has at least one element, if only an empty term, even when there is no file or no
    // section.
    if (terms.empty()) terms.emplace_back();
    return terms;
}

bool WriteTerms(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    platform::IniDocument document;
    document.Load(file);
    // The other sections were loaded and are saved back. The old terms go first, or the tail of a
    // longer former list would survive a shorter new one.
    document.RemoveSection("Term");
    // An empty line is skipped but keeps its number: a, empty, b is written as term[0] and
    // term[2].
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) document.Set("Term", "term[" + std::to_string(i) + "]", lines[i]);
    return document.Save(file);
}

// Language 6 mixes two sections, one of its own and the one language 1 uses. Language 2 has a term
// file but no default template, so callers get the empty record and return empty text.
SDefaultTemplate DefaultTemplateOf(int language)
{
    switch (language) {
    case 0: return {"DefautCN", "DefautCN", "常规报告结论"};
    case 1: return {"DefautEN", "DefautEN", "Default"};
    case 6: return {"DefautGerman", "DefautEN", "Default"};
    case 9: return {"DefautCzech", "DefautCzech", "Výchozí"};
    case 10: return {"DefautTurkey", "DefautTurkey", "Varsayılan"};
    default: return {};
    }
}

std::string DefaultTemplateRowName(const std::filesystem::path& reportIni, int language)
{
    const SDefaultTemplate which = DefaultTemplateOf(language);
    if (which.ListSection.empty()) return {};
    const auto entries = platform::IniGetSection(reportIni, which.ListSection);
    if (!entries || entries->empty()) return {};
    // The default template's name is the first key of its section, so the order of keys in the
    // file matters.
    return CutUnits(entries->front().first, 1023);
}

std::vector<std::string> TemplateNames(const std::filesystem::path& reportIni)
{
    std::vector<std::string> names;
    if (const auto entries = platform::IniGetSection(reportIni, kTemplateSection))
        for (const auto& entry : *entries) names.push_back(CutUnits(entry.first, 1023));
    return names;
}

// An empty name asks for the language's default template; for any other name the language plays no
// part. Line breaks come back as the ini holds them.
std::string TemplateText(const std::filesystem::path& reportIni, const std::string& name, int language)
{
    std::string text;
    if (name.empty()) {
        const SDefaultTemplate which = DefaultTemplateOf(language);
        if (which.TextSection.empty()) return {};
        text = platform::IniGetString(reportIni, which.TextSection, which.TextKey, "");
    } else {
        text = platform::IniGetString(reportIni, kTemplateSection, name, "");
    }
    // The report ini's reader counts a stored "ERROR" (any letter case) as missing and reads at
    // most 10239 characters.
    if (text.size() == 5) {
        std::string upper = text;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (upper == "ERROR") return {};
    }
    return CutUnits(text, 10239);
}

bool TemplateNameTaken(const std::filesystem::path& reportIni, const std::string& name)
{
    // The ini matches keys whatever their letter case.
    return platform::IniGet(reportIni, kTemplateSection, name).has_value();
}

bool WriteTemplate(const std::filesystem::path& reportIni, const std::string& name, const std::string& text)
{
    std::string stored = text;
    CHolterGlobalParamSingleton::ConvertLineBreakCharacter(stored, true);
    return platform::IniWriteString(reportIni, kTemplateSection, name, stored);
}

bool RemoveTemplate(const std::filesystem::path& reportIni, const std::string& name)
{
    return platform::IniWriteString(reportIni, kTemplateSection, name, std::nullopt);
}

std::vector<bool> PageChoiceFromText(const std::string& text, int rows)
{
    std::vector<bool> checked(static_cast<std::size_t>(std::max(rows, 0)), false);
    // Rows beyond the end of the text stay unchecked and surplus characters are ignored: 101 read
    // for five rows checks the first and the third.
    for (std::size_t i = 0; i < checked.size() && i < text.size(); ++i) checked[i] = text[i] == '1';
    return checked;
}

std::string PageChoiceText(const std::vector<bool>& checked)
{
    std::string text;
    for (const bool row : checked) text += row ? '1' : '0';
    return text;
}

}  // namespace holter_view
