// What the report page keeps outside its window: the per-day conclusion of the open case, the
// conclusion terms of the language's term file, the user's conclusion templates and the default
// template of each language in the report ini, and the stored choice of report pages.
#pragma once

#include <CaseRecords.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace holter_view {

inline constexpr int kConclusionLimit = 850;   // characters (UTF-16 units, CR LF counting two)
inline constexpr int kReportPageRows = 19;
inline constexpr const char* kTemplateSection = "DefautTemplate";

enum class [[nodiscard]] EConclusionStore {
    Stored,
    TooLong,  // over the limit: nothing stored
    NoDay,    // a case of several days whose data file names no day 1 to 3: nothing stored
};

// The conclusion of the open case's day: the first text for a case of fewer than two days,
// else the text of the day number of the data file name (1 to 3); null for any other number.
std::string* ConclusionOfDay(SDiagnosisInfo& info);

// Stores `text` (line breaks as the user typed them) as the conclusion of the case's day: CR LF
// pairs are kept as "$&".
EConclusionStore StoreConclusion(SDiagnosisInfo& info, const std::string& text);

// The stored conclusion of the day with its line breaks back as CR LF ("" without a day).
std::string ShownConclusion(const SDiagnosisInfo& info);

// The term file of a language inside the program folder ("<program>/Language/en.ini" ...);
// nullopt for a language without a term file.
std::optional<std::filesystem::path> TermFilePath(const std::filesystem::path& programFolder, int language);

// The terms of section "Term" in file order: the text right of the first "=" of each entry,
// the entry cut to its first 255 characters. A missing file or section, or an empty section,
// gives one empty term.
std::vector<std::string> ReadTerms(const std::optional<std::filesystem::path>& file);

// Writes the lines of the term editor as section "Term" ("term[i]" for each non-empty line i),
// replacing the section. False when the file could not be written.
bool WriteTerms(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The default template of a language: the section whose first key names list row 0, and the
// section and key of the text that row inserts. Empty sections for a language without one.
struct SDefaultTemplate {
    std::string ListSection;
    std::string TextSection;
    std::string TextKey;
};
SDefaultTemplate DefaultTemplateOf(int language);

// Name of list row 0 (the first key of the language's default section) and the names of the
// user's templates in file order.
std::string DefaultTemplateRowName(const std::filesystem::path& reportIni, int language);
std::vector<std::string> TemplateNames(const std::filesystem::path& reportIni);

// The stored text of a template (line breaks as stored); empty when missing. An empty name
// reads the default template of the language.
std::string TemplateText(const std::filesystem::path& reportIni, const std::string& name, int language);

// Whether a template of this name exists, whatever its letter case (the ini's keys ignore it).
bool TemplateNameTaken(const std::filesystem::path& reportIni, const std::string& name);

// Writes a template ("$&" for each CR LF). False when the file could not be written.
bool WriteTemplate(const std::filesystem::path& reportIni, const std::string& name, const std::string& text);
bool RemoveTemplate(const std::filesystem::path& reportIni, const std::string& name);

// The stored choice of report pages: "1" checks a row; rows past the text stay unchecked.
std::vector<bool> PageChoiceFromText(const std::string& text, int rows = kReportPageRows);
std::string PageChoiceText(const std::vector<bool>& checked);

}  // namespace holter_view
