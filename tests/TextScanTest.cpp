// Every text the code looks up is in every shipped language file. The sources are read as they
// stand: the long-term modules' lookups of language texts by id (the "String" texts with the
// dialog and menu texts of the same numbers, the "LibString" table, the "ResString" table), with
// the id written as a number or as a named constant; and the workstation's texts that go through
// the translator (Translate, the page's notices, message boxes with their captions) and its menu
// files. A text the code asks for and no file holds shows blank (long-term) or Chinese (the
// workstation) to a user of that language; each one fails here, with the place that asks for it.
// The workstation's layout texts are checked the same way by the layout-text test of its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The product sources below `folder` (tests, benchmarks and fuzz targets left out).
std::vector<fs::path> Sources(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "tests" || name == "bench" || name == "fuzz")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".cpp" || extension == ".h")) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

int LineOf(const std::string& text, std::size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// ---------------------------------------------------------------------------------------------
// The long-term language files

using IniSections = std::map<std::string, std::set<std::string>>;  // section -> keys

IniSections ReadIni(const fs::path& path)
{
    IniSections sections;
    std::istringstream in(ReadFile(path));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) sections[section].insert(line.substr(0, equals));
    }
    return sections;
}

enum class Table { String, Lib, Res };

// The id lookups of the long-term code: the function and the table it reads. "Text" is the
// language text in the long-term review and the library text in the ABP review.
Table TableOf(const std::string& function, const fs::path& file, bool* lookup)
{
    static const std::set<std::string> kString = {"Text",         "LoadRcString",    "gGetString",     "LoadIniString",
                                                  "QrsText",      "ModuleQRSText",   "SummaryRcText",  "StatisticRcText",
                                                  "FrameRc",      "Rc",              "PainterRc",      "DataRc"};
    static const std::set<std::string> kLib = {"LibText", "AbpText"};
    static const std::set<std::string> kRes = {"LoadResString", "ResText", "Res"};
    *lookup = true;
    const bool abp = file.string().find("/abp/") != std::string::npos;
    if (function == "Text" && abp) return Table::Lib;
    if (kString.count(function)) return Table::String;
    if (kLib.count(function)) return Table::Lib;
    if (kRes.count(function)) return Table::Res;
    *lookup = false;
    return Table::String;
}

bool Holds(const IniSections& file, Table table, const std::string& id)
{
    const auto has = [&file](const char* section, const std::string& key) {
        const auto it = file.find(section);
        return it != file.end() && it->second.count(key) != 0;
    };
    switch (table) {
    case Table::String:
        // The language text of an id is its string, dialog and menu texts together.
        return has("String", "IDS" + id) || has("Dialog", "IDD" + id) || has("Menu", "IDM" + id);
    case Table::Lib: return has("LibString", "IDS" + id);
    case Table::Res: return has("ResString", "IDS" + id);
    }
    return false;
}

const char* TableName(Table table)
{
    switch (table) {
    case Table::String: return "String";
    case Table::Lib: return "LibString";
    case Table::Res: return "ResString";
    }
    return "";
}

// The named numbers of one source: constants, macros and enumerators of an id's name whose value
// is a plain number.
std::map<std::string, std::string> NamedNumbers(const std::string& text)
{
    static const std::regex kConstant(
        R"((?:constexpr|const)\s+(?:unsigned\s+int|unsigned|int|UINT|uint32_t|int32_t|long)\s+(\w+)\s*=\s*(\d+)\s*;)");
    static const std::regex kDefine(R"(#define\s+(\w+)\s+(\d+)[ \t]*\r?\n)");
    static const std::regex kEnumerator(R"(\b((?:k[A-Z]|ID[A-Z_])\w*)\s*=\s*(\d+)\s*[,}\n])");
    std::map<std::string, std::string> names;
    for (const std::regex* pattern : {&kConstant, &kDefine, &kEnumerator})
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
            names.emplace((*it)[1].str(), (*it)[2].str());
    return names;
}

// The argument text of the call whose "(" is at `open` (nested parentheses kept).
std::string Argument(const std::string& text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
        if (text[i] == ';' || i - open > 200) break;
    }
    return {};
}

struct Lookup {
    Table table;
    std::string id;
    std::string where;  // file:line
};

struct Source {
    fs::path path;
    std::string text;
    std::map<std::string, std::string> names;
    std::vector<std::string> includes;  // file names of the headers it includes
};

std::vector<Lookup> LongTermLookups(const fs::path& root)
{
    std::vector<Source> sources;
    for (const char* folder : {"longterm", "abp"})
        for (const fs::path& file : Sources(root / folder)) {
            Source source{file, ReadFile(file), {}, {}};
            source.names = NamedNumbers(source.text);
            static const std::regex kInclude(R"(#include\s*[<"]([^>"]+)[>"])");
            for (std::sregex_iterator it(source.text.begin(), source.text.end(), kInclude), end; it != end; ++it)
                source.includes.push_back(fs::path((*it)[1].str()).filename().string());
            sources.push_back(std::move(source));
        }
    // A name's value across every source; a name with two values is resolved only in the source
    // that declares it or includes its header.
    std::map<std::string, std::set<std::string>> everywhere;
    std::multimap<std::string, const Source*> byName;
    for (const Source& source : sources) {
        byName.emplace(source.path.filename().string(), &source);
        for (const auto& [name, value] : source.names) everywhere[name].insert(value);
    }
    const auto resolve = [&](const Source& at, const std::string& name) -> std::optional<std::string> {
        if (const auto it = at.names.find(name); it != at.names.end()) return it->second;
        for (const std::string& header : at.includes) {
            const auto [first, last] = byName.equal_range(header);
            for (auto it = first; it != last; ++it)
                if (const auto found = it->second->names.find(name); found != it->second->names.end()) return found->second;
        }
        if (const auto it = everywhere.find(name); it != everywhere.end() && it->second.size() == 1)
            return *it->second.begin();
        return std::nullopt;
    };
    static const std::regex kCall(R"(\b(\w+)\s*\()");
    static const std::regex kToken(R"(\b(\d{2,6}|[A-Za-z_]\w*)\b)");
    std::vector<Lookup> lookups;
    for (const Source& source : sources) {
        const std::string& text = source.text;
        for (std::sregex_iterator it(text.begin(), text.end(), kCall), end; it != end; ++it) {
            // A member's call (object.Text, pointer->Text) is another class's function.
            const std::size_t name = std::size_t(it->position(1));
            if (name > 0 && (text[name - 1] == '.' || text[name - 1] == '>')) continue;
            bool lookup = false;
            const Table table = TableOf((*it)[1].str(), source.path, &lookup);
            if (!lookup) continue;
            const std::size_t open = std::size_t(it->position(0) + it->length(0) - 1);
            std::string argument = Argument(text, open);
            // A lookup takes one id: a declaration, a call of another kind (several arguments)
            // and an id computed from a number (an offset, an array element) name none of their own.
            if (argument.empty() || argument.find("unsigned id") != std::string::npos ||
                argument.find_first_of(",+-*/[\"") != std::string::npos)
                continue;
            // A choice between ids (a ? b : c ? d : e): the values are looked up, the conditions
            // (each part that a "?" follows) are none.
            std::string values;
            for (std::size_t from = 0; from <= argument.size();) {
                const std::size_t cut = argument.find_first_of("?:", from);
                const std::string part = argument.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
                if (cut == std::string::npos || argument[cut] == ':') values += " " + part;
                if (cut == std::string::npos) break;
                from = cut + 1;
            }
            argument = values;
            const std::string where =
                fs::relative(source.path, root).string() + ":" + std::to_string(LineOf(text, open));
            for (std::sregex_iterator t(argument.begin(), argument.end(), kToken), tend; t != tend; ++t) {
                const std::string token = (*t)[1].str();
                if (std::isdigit(static_cast<unsigned char>(token[0]))) {
                    lookups.push_back({table, token, where});
                } else if (const std::optional<std::string> value = resolve(source, token)) {
                    lookups.push_back({table, *value, where});
                }
            }
        }
    }
    return lookups;
}

TEST(TextScan, EveryLongTermTextTheCodeLooksUpIsInEveryShippedLanguageFile)
{
    const fs::path root = QUENTA_SOURCE_DIR;
    const fs::path folder = root / "longterm" / "base" / "Language";
    std::map<std::string, IniSections> languages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ini") languages[entry.path().filename().string()] = ReadIni(entry.path());
    ASSERT_EQ(languages.size(), 6u) << "the six shipped long-term language files";
    const std::vector<Lookup> lookups = LongTermLookups(root);
    ASSERT_GT(lookups.size(), 500u) << "the scan found the lookups";
    std::set<std::string> told;
    for (const Lookup& lookup : lookups) {
        for (const auto& [name, file] : languages) {
            if (Holds(file, lookup.table, lookup.id)) continue;
            const std::string miss = std::string(TableName(lookup.table)) + " " + lookup.id + " in " + name;
            if (told.insert(miss).second) ADD_FAILURE() << "[" << miss << "] is missing; looked up at " << lookup.where;
        }
    }
    // The scan sees the lookups through named constants and in choices between two ids.
    for (const char* id : {"8023", "35071", "7026"})
        EXPECT_TRUE(std::any_of(lookups.begin(), lookups.end(), [id](const Lookup& l) { return l.id == id; }))
            << "the scan does not see the lookup of " << id;
}

// ---------------------------------------------------------------------------------------------
// The workstation's translator

std::string Unescaped(const std::string& xml)
{
    std::string out;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '&') {
            static const std::pair<const char*, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool replaced = false;
            for (const auto& [entity, c] : kEntities) {
                if (xml.compare(i, std::strlen(entity), entity) == 0) {
                    out += c;
                    i += std::strlen(entity) - 1;
                    replaced = true;
                    break;
                }
            }
            if (replaced) continue;
        }
        out += xml[i];
    }
    return out;
}

using Contexts = std::map<std::string, std::set<std::string>>;  // context -> sources

Contexts ReadTs(const fs::path& path)
{
    // Read by hand: a context holds thousands of lines, too long for one regular-expression match.
    const std::string text = ReadFile(path);
    const auto between = [&text](const std::string& open, const std::string& close, std::size_t from,
                                 std::size_t limit, std::size_t* next) -> std::optional<std::string> {
        const std::size_t start = text.find(open, from);
        if (start == std::string::npos || start >= limit) return std::nullopt;
        const std::size_t stop = text.find(close, start + open.size());
        if (stop == std::string::npos || stop > limit) return std::nullopt;
        *next = stop + close.size();
        return text.substr(start + open.size(), stop - start - open.size());
    };
    Contexts contexts;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = text.find("<context>", at);
        if (start == std::string::npos) break;
        std::size_t end = text.find("</context>", start);
        if (end == std::string::npos) end = text.size();
        std::size_t next = start;
        const std::optional<std::string> name = between("<name>", "</name>", start, end, &next);
        std::set<std::string>& sources = contexts[name.value_or(std::string())];
        while (const std::optional<std::string> source = between("<source>", "</source>", next, end, &next))
            sources.insert(Unescaped(*source));
        at = end + 1;
    }
    return contexts;
}

bool HasChinese(const std::string& utf8)
{
    // Three-byte UTF-8 sequences from U+2E80 on (CJK, full-width forms).
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xE3 && b <= 0xEF) return true;
        if (b == 0xE2 && static_cast<unsigned char>(utf8[i + 1]) >= 0xBA) return true;
    }
    return false;
}

struct Translated {
    std::string text;
    std::string context;
    std::string where;
};

std::vector<Translated> WorkstationTexts(const fs::path& root)
{
    const fs::path workstation = root / "workstation";
    // A literal the translator is asked for: Translate (with a context literal when one is
    // given), the notices of the pages and the two texts of a message box.
    static const std::regex kLiteral(R"QS(QStringLiteral\("((?:[^"\\]|\\.)*)"\))QS");
    static const std::regex kTranslate(
        R"QS(Translate\(\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\)(?:\s*,\s*QStringLiteral\("(\w*)"\))?)QS");
    static const std::regex kNotify(R"QS(\bNotify\(\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\)(?:\s*,\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\))?)QS");
    static const std::regex kMessageBox(
        R"QS(\bMessageBox\(\s*[^,;()]+(?:\([^()]*\))?\s*,\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\)\s*,\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\))QS");
    std::vector<Translated> texts;
    for (const fs::path& file : Sources(workstation)) {
        const std::string text = ReadFile(file);
        const auto add = [&](const std::smatch& m, int group, const std::string& context) {
            if (!m[group].matched) return;
            const std::string literal = m[group].str();
            if (!HasChinese(literal) || literal.find('\\') != std::string::npos) return;
            texts.push_back({literal, context,
                             fs::relative(file, root).string() + ":" + std::to_string(LineOf(text, std::size_t(m.position(0))))});
        };
        for (std::sregex_iterator it(text.begin(), text.end(), kTranslate), end; it != end; ++it)
            add(*it, 1, (*it)[2].matched ? (*it)[2].str() : std::string());
        for (const std::regex* pattern : {&kNotify, &kMessageBox})
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
                add(*it, 1, {});
                add(*it, 2, {});
            }
    }
    // The menu files: every item text, apart from the language menu, whose entries name each
    // language in its own words.
    static const std::regex kItem(R"QS(<item\s+id="(\d+)"[^>]*?(?:text="([^"]*)")?[^>]*>([^<]*))QS");
    for (auto it = fs::recursive_directory_iterator(workstation); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->path().extension() != ".xml" ||
            it->path().parent_path().filename() != "menu")
            continue;
        const std::string text = ReadFile(it->path());
        const bool options = it->path().filename() == "menu_option.xml";
        for (std::sregex_iterator m(text.begin(), text.end(), kItem), end; m != end; ++m) {
            const int id = std::stoi((*m)[1].str());
            if (options && id > 230 && id <= 240) continue;  // the language menu
            for (int group : {2, 3}) {
                std::string item = Unescaped((*m)[group].str());
                while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.pop_back();
                if (HasChinese(item))
                    texts.push_back({item, {},
                                     fs::relative(it->path(), root).string() + ":" +
                                         std::to_string(LineOf(text, std::size_t(m->position(0))))});
            }
        }
    }
    return texts;
}

TEST(TextScan, EveryWorkstationTextThroughTheTranslatorIsInEveryTranslatedLanguage)
{
    const fs::path root = QUENTA_SOURCE_DIR;
    std::map<std::string, Contexts> languages;
    for (const auto& entry : fs::directory_iterator(root / "workstation" / "texts" / "lang"))
        if (entry.path().extension() == ".ts" && entry.path().filename() != "Lang_Chinese.ts")
            languages[entry.path().filename().string()] = ReadTs(entry.path());
    ASSERT_EQ(languages.size(), 9u) << "the nine translated languages";
    const std::vector<Translated> texts = WorkstationTexts(root);
    ASSERT_GT(texts.size(), 200u) << "the scan found the texts";
    std::set<std::string> told;
    for (const Translated& t : texts) {
        for (const auto& [name, contexts] : languages) {
            const auto context = contexts.find(t.context);
            if (context != contexts.end() && context->second.count(t.text)) continue;
            const std::string miss = "\"" + t.text + "\" (context \"" + t.context + "\") in " + name;
            if (told.insert(miss).second) ADD_FAILURE() << miss << " is missing; asked for at " << t.where;
        }
    }
}

}  // namespace
