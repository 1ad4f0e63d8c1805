// Lead, examination type, state and sex names in two languages, lead lists and GUID texts.
#include <WorkstationCases/CaseTexts.h>

#include <WorkstationTexts/LangText.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace workstation;

namespace {

// Restores the interface language a test changed.
struct Language {
    explicit Language(int language) : saved(CLangText::GetInstance().GetLanguage())
    {
        CLangText::GetInstance().SetLanguage(language);
    }
    ~Language() { CLangText::GetInstance().SetLanguage(saved); }
    int saved;
};

}  // namespace

TEST(CaseTexts, LeadNamesCoverTheTableAndNothingElse)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "I"},    {5, "aVF"},  {6, "V1"},  {11, "V6"}, {12, "V7"}, {14, "V9"}, {15, "V3R"},
        {21, "V9R"}, {22, "X"},   {24, "Z"},  {25, "VE"}, {26, ""},   {-1, ""},   {255, ""}};
    for (const auto& [lead, name] : cases) EXPECT_EQ(GetLeadName(lead), name) << lead;
}

TEST(CaseTexts, NamesFollowTheInterfaceLanguage)
{
    struct Row {
        std::string (*name)(int);
        int value;
        const char* english;
        const char* chinese;
    };
    const std::vector<Row> rows = {
        {GetCheckTypeName, 0, "12 lead ECG", "12导联心电"},
        {GetCheckTypeName, 2, "12 lead ECG + 3 lead VCG ", "12导联心电 + 3导联心电向量"},  // trailing blank kept
        {GetCheckTypeName, 8, "Rhythm", nullptr},
        {GetCheckTypeName, 11, "3 lead ECG", nullptr},
        {GetCheckTypeName, 12, "Unknown", nullptr},
        {GetCheckTypeName, -1, "Unknown", nullptr},
        {GetCheckStateName, 0, "Uncheck", "未检查"},
        {GetCheckStateName, 4, "Reported", nullptr},
        {GetCheckStateName, 7, "Printed", nullptr},
        {GetCheckStateName, 8, "", ""},
        {GetCheckStateName, 10, "Referral cases", nullptr},
        {GetCheckStateName, 11, "Uncheck", "未检查"},
        {GetSexName, 1, "Male", nullptr},
        {GetSexName, 2, "Female", nullptr},
        {GetSexName, 0, "Unknown", nullptr},
        {GetSexName, 3, "Unknown", nullptr},
    };
    {
        Language english(LANG_ENGLISH);
        for (const Row& row : rows) EXPECT_EQ(row.name(row.value), row.english) << row.value;
    }
    Language chinese(LANG_CHINESE);
    for (const Row& row : rows)
        if (row.chinese != nullptr) {
            EXPECT_EQ(row.name(row.value), row.chinese) << row.value;
        }
    EXPECT_EQ(GetSexName(1), "男");
    EXPECT_EQ(GetSexName(2), "女");
}

TEST(CaseTexts, LeadListsNameStandardAndExtraLeads)
{
    const std::vector<uint8_t> extra = {15, 16, 22};  // leads 13..15 are V3R, V4R, X
    struct Case {
        uint32_t mask;
        int leadCount;
        const char* list;
    };
    const std::vector<Case> cases = {
        {0x1, 12, "(I)"},
        {0x7, 12, "(I,II,III)"},
        {0x840, 12, "(V1,V6)"},
        {0x1000 | 0x4000, 15, "(V3R,X)"},
        {0x1000, 12, "()"},            // bit beyond the lead count
        {0x8000, 16, "()"},            // bit beyond the extra-lead table
        {0x80000000u, 40, "()"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLeadList(c.mask, c.leadCount, extra), c.list) << c.mask;

    // Extra channels whose code names no extra lead (none stored, a standard lead's number, a
    // number past the table) are left out of the list, never read as lead I.
    const std::vector<uint8_t> partly = {0, 13, 5, 26, 255, 18};  // leads 13..18
    const std::vector<Case> unnamed = {
        {0x1000, 18, "()"},
        {0x1001, 18, "(I)"},
        {0x3000, 18, "(V8)"},
        {0x3F000, 18, "(V8,V6R)"},
        {0x2841, 18, "(I,V1,V6,V8)"},
    };
    for (const Case& c : unnamed) EXPECT_EQ(FormatLeadList(c.mask, c.leadCount, partly), c.list) << c.mask;
}

TEST(CaseTexts, ExtraChannelsWithoutAStoredCodeTakeTheExtraLeadsInOrder)
{
    // A stored extra-lead code names the channel; a byte that names a standard lead (an older or
    // foreign record left them 0) gives the channel the extra lead of its place.
    const uint8_t stored[6] = {15, 16, 17, 12, 13, 14};
    const uint8_t none[6] = {};
    const uint8_t mixed[6] = {22, 0, 5, 14, 26, 255};
    struct Case {
        const uint8_t* table;
        int k;
        const char* name;
    };
    const Case cases[] = {
        {stored, 0, "V3R"}, {stored, 5, "V9"},  {none, 0, "V7"},   {none, 2, "V9"},  {none, 5, "V5R"},
        {mixed, 0, "X"},    {mixed, 1, "V8"},   {mixed, 2, "V9"},  {mixed, 3, "V9"}, {mixed, 4, "V4R"},
        {mixed, 5, "V5R"},  {none, 13, "VE"},   {none, 14, ""},    {none, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLeadName(ExtraLeadOf(std::span<const uint8_t>(c.table, 6), c.k)), c.name) << c.k;
}

TEST(CaseTexts, GuidTextsAreWellFormedAndDistinct)
{
    const std::regex form("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::string guid = NewGuidText();
        ASSERT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 10000u);
}
