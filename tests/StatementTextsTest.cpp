// The statement texts live in three tables of three modules: the resting interpretation's final
// statement table (Chinese and English, UTF-8), the statement catalogue (ten languages, UTF-16)
// and the workstation's numbered interface texts. The first two hold the same statements: every
// final statement the interpretation can publish is in the catalogue under its code with the
// same Chinese text (after the leading number, which the catalogue writes as 6232 and 6242 for
// 16232 and 16242). The interface texts hold no statement text at all, so a statement is never
// translated in two places.
#include <StatementTables.h>
#include <StatementCatalog/CatalogTables.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

// The text after its leading statement number and the blanks that follow it.
std::string_view AfterNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.substr(i);
}

std::map<int32_t, int> CatalogIndexByCode()
{
    std::map<int32_t, int> index;
    for (int i = 0; i < ecgstatement::kCatalogEntryCount; ++i)
        index[static_cast<int32_t>(ecgstatement::kCatalogCodes[i])] = i;
    return index;
}

TEST(StatementTexts, EveryFinalStatementIsInTheCatalogueWithTheSameChineseText)
{
    const std::map<int32_t, int> catalogue = CatalogIndexByCode();
    int compared = 0;
    for (const ecginterp::FinalStatementEntry& entry : ecginterp::kFinalStatementTable) {
        if (entry.code == 0 || entry.chinese == nullptr || *entry.chinese == '\0') continue;  // empty entries
        const auto found = catalogue.find(entry.code);
        ASSERT_NE(found, catalogue.end()) << "final statement " << entry.code << " is not in the catalogue";
        const std::string catalogueText = platform::Utf16ToUtf8(ecgstatement::kChineseTexts[found->second]);
        EXPECT_EQ(AfterNumber(entry.chinese), AfterNumber(catalogueText)) << "statement " << entry.code;
        ++compared;
    }
    EXPECT_EQ(compared, ecginterp::kFinalStatementCount - 2);
}

TEST(StatementTexts, InterfaceTextsRepeatNoStatementText)
{
    std::set<std::string> statements;
    for (int i = 0; i < ecgstatement::kCatalogEntryCount; ++i) {
        for (const char16_t* const* language : {ecgstatement::kChineseTexts, ecgstatement::kEnglishTexts}) {
            const std::string text(AfterNumber(platform::Utf16ToUtf8(language[i])));
            if (text.size() > 3) statements.insert(text);
        }
    }
    ASSERT_FALSE(statements.empty());
    for (int row = 0; row < CLangText::kRowCount; ++row) {
        for (int language : {LANG_CHINESE, LANG_ENGLISH}) {
            const std::string text = CLangText::GetText(row, language);
            EXPECT_EQ(statements.count(text), 0u) << "interface text " << row << " repeats a statement: " << text;
        }
    }
}

}  // namespace
