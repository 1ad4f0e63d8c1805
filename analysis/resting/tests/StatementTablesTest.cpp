// The statement vocabulary checked against its own rows: positions, grades, code texts, the slot
// translation and the suppression list.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "StatementTables.h"

using namespace ecginterp;

// Each landmark ties a row number to a code and is checked both ways, by reading the row and by
// looking the code up. A row added, dropped or moved therefore fails at the landmarks that follow
// it, such as 611 at 37 or 85201 at 215.
TEST(RestStatementTables, FinalTableLandmarks)
{
    const struct {
        int index;
        int32_t code;
    } landmarks[] = {{0, 8002},   {1, 8110},   {37, 611},   {46, 711},   {56, 1113}, {116, 16132},
                     {125, 16342}, {126, 1711}, {128, 173},  {133, 311},  {145, 3120}, {147, 8706},
                     {151, 8710}, {152, 571},  {153, 572},  {154, 21},   {160, 911},  {169, 981},
                     {170, 982},  {171, 555},  {172, 2101}, {215, 85201}};
    for (const auto& l : landmarks) {
        EXPECT_EQ(kFinalStatementTable[l.index].code, l.code) << l.index;
        EXPECT_EQ(FinalIndexOfCode(l.code), l.index) << l.code;
    }
    // Rows 216 and 217 are blanks with null texts, so the loops over codes and texts stop before
    // 216. Building a std::string from a null pointer would be undefined behaviour.
    for (int i : {216, 217}) {
        EXPECT_EQ(kFinalStatementTable[i].code, 0);
        EXPECT_EQ(kFinalStatementTable[i].chinese, nullptr);
        EXPECT_EQ(kFinalStatementTable[i].english, nullptr);
        EXPECT_EQ(kFinalStatementTable[i].grade, 1010);
    }
    // The set drops repeats, so its size reaches 216 only if no code occurs twice. A repeated code
    // would leave the lookup from code to row ambiguous.
    std::set<int32_t> unique;
    for (int i = 0; i < 216; ++i) {
        unique.insert(kFinalStatementTable[i].code);
    }
    EXPECT_EQ(unique.size(), 216u) << "codes are unique";
    // Code 0 does stand in the blank rows, yet the lookup has to answer -1, so that a blank is not
    // taken for a statement. 1010 is a grade, not a statement code.
    EXPECT_EQ(FinalIndexOfCode(0), -1);
    EXPECT_EQ(FinalIndexOfCode(1010), -1);
}

TEST(RestStatementTables, FinalTextsBeginWithTheirCode)
{
    for (int i = 0; i < 216; ++i) {
        const FinalStatementEntry& e = kFinalStatementTable[i];
        const std::string code = std::to_string(e.code);
        // A reverse search that starts at position 0 can match only there, so the result 0 means
        // the text begins with the code; anything else gives npos.
        EXPECT_EQ(std::string(e.english).rfind(code, 0), 0u) << e.english;
        EXPECT_EQ(std::string(e.chinese).rfind(code, 0), 0u) << e.chinese;
        // Two characters after the code are padding, so this demands some wording behind them: row
        // 1 has 18 characters against 4 + 2 = 6.
        EXPECT_GT(std::strlen(e.english), code.size() + 2) << e.code;
    }
    EXPECT_STREQ(kFinalStatementTable[1].english, "8110  Sinus rhythm");
    EXPECT_STREQ(kFinalStatementTable[1].chinese, "8110  窦性心律");
    EXPECT_STREQ(kFinalStatementTable[FinalIndexOfCode(1434)].english, "1434  Septal myocardial infarction, age undetermined");
    EXPECT_STREQ(kFinalStatementTable[FinalIndexOfCode(1223)].english,
                 "1223  Possible anteroseptal myocardial infarction, probably old");
    // A three-digit code is followed by three spaces where a four-digit one has two, so the
    // wording starts at the same column in both.
    EXPECT_STREQ(kFinalStatementTable[FinalIndexOfCode(982)].english, "982   Cannot be analyzed, re-record recommended");
}

// Grades do not follow from a code's leading digits: 2102 and 2161 have 1011 while 2153 has 1014,
// and 8110 has 1010 while 8120 has 1013. Samples are therefore listed code by code.
TEST(RestStatementTables, FinalGrades)
{
    const struct {
        int32_t code;
        int grade;
    } cases[] = {
        {8110, 1010}, {8102, 1010}, {571, 1010}, {572, 1010}, {21, 1010}, {25, 1010}, {555, 1010},
        {8108, 1011}, {732, 1011}, {173, 1011}, {177, 1011}, {323, 1011}, {24, 1011}, {973, 1011},
        {2102, 1011}, {2161, 1011}, {2153, 1014},
        {86006, 1012}, {8902, 1012}, {631, 1012}, {26, 1012}, {913, 1012}, {972, 1012},
        {8002, 1013}, {8120, 1013}, {8200, 1013}, {82109, 1013}, {8430, 1013}, {8575, 1013}, {8975, 1013},
        {8706, 1013}, {8710, 1013},
        {8130, 1014}, {86007, 1012}, {611, 1014}, {722, 1014}, {1113, 1014}, {16342, 1014}, {312, 1014},
        {3121, 1014}, {911, 1014}, {941, 1014}, {974, 1014}, {981, 1014}, {982, 1014}, {2101, 1014},
        {85201, 1014},
    };
    for (const auto& c : cases) {
        const int i = FinalIndexOfCode(c.code);
        // An absent code gives -1, so the test has to stop here; the next line would otherwise
        // read before the table.
        ASSERT_GE(i, 0) << c.code;
        EXPECT_EQ(kFinalStatementTable[i].grade, c.grade) << c.code;
    }
    // Every code from 8200 to 8575 in table order is an abnormal rhythm.
    for (int i = FinalIndexOfCode(8200); i <= FinalIndexOfCode(8575); ++i) {
        // The loop runs over row positions, not numeric values, so a longer code placed between
        // the two end rows is checked as well.
        EXPECT_EQ(kFinalStatementTable[i].grade, 1013) << kFinalStatementTable[i].code;
    }
}

// Codes in this table are texts, and many rows share the filler 9999, so rows are mainly addressed
// by position here.
TEST(RestStatementTables, MorphologyTable)
{
    const struct {
        int entry;
        const char* code;
    } rows[] = {{0, "111"},   {3, "114"},    {9, "133"},    {10, "134"},   {24, "31"},   {30, "41"},
                {39, "410"},  {50, "5110"},  {53, "521"},   {59, "611"},   {76, "711"},  {85, "7110"},
                {177, "758"}, {243, "1011"}, {245, "1013"}, {248, "1101"}, {265, "11110"}, {279, "11212"},
                {290, "1161"}};
    for (const auto& r : rows) {
        EXPECT_STREQ(kMorphologyStatementTable[r.entry].codeText, r.code) << r.entry;
    }
    for (int j = 178; j <= 247; ++j) {
        // Entries 243 to 245 are real statements inside the filler block; the other 67 of the 70
        // rows must be fillers.
        if (j >= 243 && j <= 245) {
            continue;
        }
        EXPECT_STREQ(kMorphologyStatementTable[j].codeText, "9999") << j;
        EXPECT_EQ(kMorphologyStatementTable[j].grade, 1010) << j;
        EXPECT_STREQ(kMorphologyStatementTable[j].english, "") << j;
    }
    // The entries with code texts 1011..1013 show 1101..1103.
    EXPECT_EQ(std::string(kMorphologyStatementTable[243].english).rfind("1101", 0), 0u);
    EXPECT_EQ(std::string(kMorphologyStatementTable[245].english).rfind("1103", 0), 0u);
    EXPECT_EQ(MorphologyNumericCode(248), 1101);
    EXPECT_EQ(MorphologyIndexOfCode(134), 10);
    // Fillers must not be found by their number, although 9999 stands in the table many times.
    EXPECT_EQ(MorphologyIndexOfCode(9999), -1);

    const struct {
        const char* code;
        int grade;
    } grades[] = {{"42", 1010}, {"44", 1010}, {"43", 1011}, {"7257", 1011}, {"758", 1011}, {"1161", 1011},
                  {"122", 1012}, {"134", 1012}, {"41", 1012}, {"1011", 1012}, {"1013", 1014}, {"111", 1014},
                  {"1101", 1014}, {"1153", 1014}};
    for (const auto& g : grades) {
        // Tells a code that is absent from one with a wrong grade; without it an absent code would
        // pass unnoticed. The search ends at the first row with that text.
        bool found = false;
        for (int j = 0; j < kMorphologyStatementCount && !found; ++j) {
            // The whole text is compared, so "41" does not stop at "410".
            if (std::strcmp(kMorphologyStatementTable[j].codeText, g.code) == 0) {
                EXPECT_EQ(kMorphologyStatementTable[j].grade, g.grade) << g.code;
                found = true;
            }
        }
        EXPECT_TRUE(found) << g.code;
    }
    EXPECT_STREQ(kMorphologyStatementTable[248].english, "1101  ST sepression, possible digitalis effect");
    EXPECT_STREQ(kMorphologyStatementTable[290].english, "1161  Nonspecific ST elevation");
}

// Publishing replaces the leading 1 by 2, which adds 1000 to a four-digit code (1161 to 2161) and
// 10000 to a five-digit one (11110 to 21110).
TEST(RestStatementTables, PublishedStCodes)
{
    EXPECT_EQ(PublishedStCode("1101"), 2101);
    EXPECT_EQ(PublishedStCode("1161"), 2161);
    EXPECT_EQ(PublishedStCode("11110"), 21110);
    EXPECT_EQ(PublishedStCode("11212"), 21212);
    // Every published ST-T code is a final-table code (so it has a text and a grade).
    for (int j = kFirstStStatement; j < kMorphologyStatementCount; ++j) {
        const int32_t code = PublishedStCode(kMorphologyStatementTable[j].codeText);
        const int i = FinalIndexOfCode(code);
        ASSERT_GE(i, 0) << code;
        // Both tables must keep these rows in the same order. Entry 248 (1101) goes to row 172
        // (2101), and entry 290 (1161) to 172 + 42 = 214, just before 85201. A row inserted in one
        // table alone breaks this.
        EXPECT_EQ(i, 172 + (j - kFirstStStatement)) << "same order as the final table";
    }
}

TEST(RestStatementTables, RhythmTextAndGradeTables)
{
    // These codes are compared as text because the leading zero counts; as a number, "011" would
    // be 11.
    EXPECT_STREQ(kRhythmTextTable[0].codeText, "011");
    EXPECT_STREQ(kRhythmTextTable[kRhythmTextCount - 1].codeText, "0242");
    int fragments = 0;
    for (int i = 0; i < kRhythmTextCount; ++i) {
        EXPECT_STRNE(kRhythmTextTable[i].codeText, "0153");
        // The comparison adds 1 for a row graded 1015 and 0 otherwise. That grade lies outside the
        // 1010 to 1014 expected in the final table.
        fragments += kRhythmTextTable[i].grade == 1015;
    }
    EXPECT_EQ(fragments, 4);
    EXPECT_STREQ(kGradeTextTable[0].english, "1010  ** normal ECG **");
    EXPECT_STREQ(kGradeTextTable[1].chinese, "1011  ** 边缘心电图 **");
    EXPECT_STREQ(kGradeTextTable[4].english, "1014  **abnormal ECG **");
}

TEST(RestStatementTables, SuppressionList)
{
    const int32_t listed[] = {723, 724, 742, 1113, 1114, 1121, 1122, 1123, 1124, 1213, 1214, 1221, 1222, 1223,
                              1224, 1313, 1314, 1321, 1322, 1323, 1324, 1413, 1414, 1421, 1422, 1423, 1424, 1513,
                              1514, 1521, 1522, 1523, 1524, 1613, 1614, 1621, 1622, 1623, 1624, 16132, 16142,
                              16212, 16222, 16232, 16242, 1711, 1712, 173, 174, 175, 176, 177, 311, 321, 322,
                              331, 24, 25, 2102, 2107, 2108, 2131, 2132, 2133, 2142, 973, 974};
    for (int32_t code : listed) {
        EXPECT_TRUE(IsSuppressedCode(code)) << code;
    }
    // Whole codes only: no prefix or suffix of a listed code matches.
    for (int32_t code : {0, 2, 17, 72, 172, 1711 * 10, 8110, 722, 2101, 1133, 16, 3040, 21, 97}) {
        // 17110 extends the listed 1711, 97 begins 973, and 722 and 2101 are direct neighbours of
        // listed codes. 0 is the code of the blank rows.
        EXPECT_FALSE(IsSuppressedCode(code)) << code;
    }
    // With a comma at both ends, the first and last codes are delimited like those between them,
    // so a search for a code enclosed in commas can find them too.
    EXPECT_EQ(kSuppressedCodesText.front(), ',');
    EXPECT_EQ(kSuppressedCodesText.back(), ',');
}

TEST(RestStatementTables, SlotTranslationMatchesTheFinalTable)
{
    std::set<int> flags;
    for (int i = 0; i < kSlotFlagTableSize; ++i) {
        const SlotFlag& e = kSlotFlagTable[i];
        // Flags 150 and 151 carry the internal codes 561 and 562, which are never published.
        if (e.flag != 150 && e.flag != 151) {
            // A flag number is a row of the final table. Row 151 holds 8710, so flag 151 with its
            // internal code would fail this comparison.
            EXPECT_EQ(kFinalStatementTable[e.flag].code, e.code) << "flag " << e.flag;
        }
        // The second member is false when the flag is already in the set, which means two table
        // entries lead to the same flag.
        EXPECT_TRUE(flags.insert(e.flag).second) << "flag " << e.flag << " reached twice";
        EXPECT_GE(e.slot, 0);
        EXPECT_LT(e.slot, kSlotCount);
    }
    // Flags no criterion can set.
    for (int never : {30, 31, 128, 129, 130, 131, 132, 169}) {
        EXPECT_EQ(flags.count(never), 0u) << never;
    }
}
