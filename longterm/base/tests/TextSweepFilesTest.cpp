// The text sweep over the shipped language files themselves: every file holds the same text
// ids, no empty text, the same printf conversions as the Chinese file, and no Chinese left in a
// file of another language (except names shown as themselves, identical in every file).
#include <platform/Folders.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct LanguageFile {
    int code;
    const char* name;
};
const LanguageFile kFiles[] = {{0, "Chinese"}, {1, "English"}, {2, "Italian"},
                               {6, "German"},  {9, "Czech"},   {10, "Turkish"}};

using Texts = std::map<std::string, std::string>;  // "<section>/<key>" -> text

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The texts of a language file as the ini reader gives them: trimmed, outer quotes removed, the
// first of duplicate keys.
Texts Read(const char* language, std::vector<std::string>& duplicates)
{
    std::ifstream in(platform::ProgramFolder() / "Language" / (std::string("Lang_") + language + ".ini"));
    Texts texts;
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!texts.emplace(section + "/" + Trim(line.substr(0, eq)), value).second)
            duplicates.push_back(section + "/" + Trim(line.substr(0, eq)));
    }
    return texts;
}

std::string Conversions(const std::string& text)
{
    static const std::regex conversion(R"(%%|%[-+ #0']*[0-9]*(\.[0-9]+)?[hlLqjzt]*[diouxXcfFeEgGaAsnp])");
    std::string out;
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        if (it->str() != "%%")
            out += it->str() + " ";
    return out;
}

bool HasChinese(const std::string& utf8)
{
    // CJK ideographs and full-width forms are three-byte UTF-8 sequences led by 0xE2..0xE9 or 0xEF.
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const unsigned char d = static_cast<unsigned char>(utf8[i + 1]);
        if ((c >= 0xE4 && c <= 0xE9) || (c == 0xEF && d >= 0xBC && d <= 0xBF) || (c == 0xE3 && d >= 0x80))
            return true;
    }
    return false;
}

}  // namespace

TEST(TextSweep, ShippedLanguageFilesHoldTheSameTextsWithTheSameConversions)
{
    std::vector<std::string> duplicates;
    std::map<std::string, Texts> files;
    for (const LanguageFile& f : kFiles) {
        files[f.name] = Read(f.name, duplicates);
        EXPECT_EQ(files[f.name]["Setting/Language"], std::to_string(f.code)) << f.name;
    }
    EXPECT_TRUE(duplicates.empty()) << "a text id given twice in one section: " << duplicates.front();
    const Texts& chinese = files["Chinese"];
    ASSERT_GT(chinese.size(), 1000u);
    for (const LanguageFile& f : kFiles) {
        const Texts& texts = files[f.name];
        for (const auto& [key, text] : chinese) {
            auto it = texts.find(key);
            if (it == texts.end()) {
                ADD_FAILURE() << f.name << " lacks " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << f.name << " " << key << " is empty";
            EXPECT_EQ(Conversions(it->second), Conversions(text)) << f.name << " " << key << ": \"" << it->second
                                                                  << "\" against \"" << text << "\"";
        }
        for (const auto& [key, text] : texts)
            EXPECT_TRUE(chinese.count(key)) << f.name << " has " << key << ", the Chinese file has not";
        if (f.code == 0)
            continue;
        // A text identical in every file is a name shown as itself (the language's own name).
        for (const auto& [key, text] : texts) {
            if (!HasChinese(text))
                continue;
            bool everywhere = true;
            for (const auto& [other, otherTexts] : files)
                everywhere = everywhere && otherTexts.count(key) && otherTexts.at(key) == text;
            EXPECT_TRUE(everywhere) << f.name << " " << key << " is Chinese: " << text;
        }
    }
}
