// The statement catalogue: lookups, languages, grades, the text layout of every entry and the
// monitor bit texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AnaResult.h"
#include <StatementCatalog/CatalogTables.h>
#include "EcgStatement/EcgStatement.h"

using namespace ecgstatement;

namespace {

// Copies the looked-up text so tests can compare by value. A null result becomes the visible text
// "<null>", because building a string from a null pointer is undefined, and a missing entry then
// shows up as a plain mismatch.
std::u16string Text(int language, uint32_t code, uint32_t* grade = nullptr)
{
    uint32_t ignored = 0;
    // A caller that wants no grade still hands the lookup a valid pointer; the null grade pointer
    // has its own check in UnknownCodeAndLanguage.
    const char16_t* text = GetInstance()->GetCodeText(language, code, grade ? grade : &ignored);
    return text ? std::u16string(text) : std::u16string(u"<null>");
}

// Decimal digits are ASCII, so widening each char to one UTF-16 unit gives the right text: 722
// becomes u"722".
std::u16string Digits(uint32_t code)
{
    const std::string s = std::to_string(code);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

TEST(EcgStatementCatalog, TellingEntries)
{
    // Texts are compared whole, so the number of blanks after the code counts too: three after
    // 722, two after 8110, one after 21. The codes 1010 to 1014 serve as grades of other rows and
    // are also entries themselves, with their own "==" form and grade 0.
    const struct {
        uint32_t code, grade;
        const char16_t* english;
        const char16_t* chinese;
    } rows[] = {
        {8110, 1010, u"8110  Sinus rhythm", u"8110  窦性心律"},
        {8130, 1014, u"8130  Sinus bradycardia", u"8130  窦性心动过缓"},
        {8210, 1013, u"8210  Atrial fibrillation", u"8210  心房纤颤"},
        {722, 1014, u"722   Right bundle branch block", u"722   完全性右束支传导阻滞"},
        {21, 1013, u"21 Moderate left axis deviation", u"21 轻度电轴左偏"},
        {981, 1013, u"981   Artifacts present", u"981   记录时混入了干扰"},
        {982, 1014, u"982   Cannot be analyzed, re-record recommended", u"982   无法分析，请重新记录"},
        {555, 1014, u"555   Reserved", u"555   保留"},
        {571, 1013, u"571   Reserved", u"571   保留"},
        {572, 1013, u"572   Reserved", u"572   保留"},
        {85201, 1014, u"85201  Ventricular fibrillation", u"85201  心室纤颤"},
        {1010, 0, u"==1010 ** Normal ECG **", u"==1010 ** 正常心电图 **"},
        {1011, 0, u"==1011 ** Borderline ECG **", u"==1011 ** 边缘心电图 **"},
        {1012, 0, u"==1012 ** Atypical ECG **", u"==1012 ** 非典型心电图 **"},
        {1013, 0, u"==1013 ** Abnormal rhythm ECG **", u"==1013 ** 异常节律心电图 **"},
        {1014, 0, u"==1014 ** Abnormal ECG **", u"==1014 ** 异常心电图 **"},
    };
    for (const auto& r : rows) {
        // 7 is no grade in the rows, so a lookup that leaves the grade unwritten fails even where
        // 0 is expected. It is set again before the Chinese lookup, which otherwise could pass on
        // the value left by the English one.
        uint32_t grade = 7;
        EXPECT_EQ(Text(kLangEnglish, r.code, &grade), r.english) << r.code;
        EXPECT_EQ(grade, r.grade) << r.code;
        grade = 7;
        EXPECT_EQ(Text(kLangChinese, r.code, &grade), r.chinese) << r.code;
        EXPECT_EQ(grade, r.grade) << r.code;
    }
}

TEST(EcgStatementCatalog, UnknownCodeAndLanguage)
{
    uint32_t grade = 4321;
    EXPECT_EQ(GetInstance()->GetCodeText(kLangEnglish, 9999, &grade), nullptr);
    EXPECT_EQ(grade, 4321u) << "grade untouched";
    EXPECT_EQ(GetInstance()->GetCodeText(kLangGerman, 0, &grade), nullptr);
    // The languages run from 0 to 9, so 10 is the first value past the end. Values on either side
    // of the range give the English text, not null.
    for (int language : {10, -1, 1000}) {
        EXPECT_EQ(Text(language, 8110), u"8110  Sinus rhythm") << language;
    }
    EXPECT_NE(GetInstance()->GetCodeText(kLangCzech, 8110, nullptr), nullptr) << "grade pointer may be null";
    EXPECT_EQ(GetInstance(), GetInstance()) << "one object";
}

TEST(EcgStatementCatalog, EveryTextBeginsWithItsNumber)
{
    // A set drops duplicates, so its size equals the entry count only when no code occurs twice.
    std::set<uint32_t> codes;
    for (int i = 0; i < kCatalogEntryCount; ++i) {
        codes.insert(kCatalogCodes[i]);
    }
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kCatalogEntryCount));
    // These two checks pin positions, not just membership: moving either entry within the table
    // fails here even though the set of codes stays the same.
    EXPECT_EQ(kCatalogCodes[0], 8002u);
    EXPECT_EQ(kCatalogCodes[215], 85201u);

    for (int language = 0; language < 10; ++language) {
        for (int i = 0; i < kCatalogEntryCount; ++i) {
            const uint32_t code = kCatalogCodes[i];
            const std::u16string text = Text(language, code);
            SCOPED_TRACE("language " + std::to_string(language) + " code " + std::to_string(code));
            // The grade entries carry their number between "==" and " ** " and close with " **",
            // so they are checked apart and skip the blank count below.
            if (code >= 1010 && code <= 1014) {
                const std::u16string head = u"==" + Digits(code) + u" ** ";
                // Searching backwards from position 0 can match only at the start, which makes
                // this a starts-with test: 0 on a match, npos otherwise.
                EXPECT_EQ(text.rfind(head, 0), 0u);
                EXPECT_EQ(text.substr(text.size() - 3), u" **");
                continue;
            }
            // Two codes show a number other than their own, without the leading 1: the text of
            // 16232 begins with 6232 and that of 16242 with 6242.
            const uint32_t shown = code == 16232 ? 6232 : code == 16242 ? 6242 : code;
            const std::u16string digits = Digits(shown);
            // The blank count below starts right after the digits and means nothing unless they
            // are there, so a mismatch ends the test.
            ASSERT_EQ(text.rfind(digits, 0), 0u);
            std::size_t blanks = 0;
            // The length is tested before the character is read, so a text of digits and blanks
            // alone stops at its end. The loop therefore ends either there or on the first
            // character of the statement, which the last check tells apart.
            while (digits.size() + blanks < text.size() && text[digits.size() + blanks] == u' ') {
                ++blanks;
            }
            EXPECT_GE(blanks, 1u);
            EXPECT_LE(blanks, 3u);
            EXPECT_LT(digits.size() + blanks, text.size()) << "a statement follows the number";
        }
    }
}

TEST(EcgStatementCatalog, Grades)
{
    // The arrays behind the initializer lists live as long as `sets` because they are bound in its
    // own braces; a list copied out of this scope would dangle.
    const struct {
        uint32_t grade;
        std::initializer_list<uint32_t> codes;
    } sets[] = {
        {1010, {8110, 8102, 732}},
        {1011, {8108, 723, 724, 731, 2102, 2107, 2108, 2131, 2151, 2152, 2153, 2154, 2155, 2161}},
        {1012, {86006, 86007, 8901}},
        {1014, {8130, 611, 621, 622, 623, 631, 641, 642, 643, 644, 711, 712, 721, 722, 741, 742, 1113, 3120, 3121,
                982, 555, 2101, 2103, 2104, 2105, 2106, 2111, 2115, 2119, 21110, 21111, 21112, 2121, 2125, 2129,
                21210, 21211, 21212, 2132, 2133, 2141, 2142, 85201}},
        {1013, {8002, 8120, 8902, 1114, 1634, 16342, 1711, 173, 311, 325, 8706, 8710, 571, 572, 21, 26, 911, 974,
                981}},
        {0, {1010, 1011, 1012, 1013, 1014}},
    };
    for (const auto& set : sets) {
        for (uint32_t code : set.codes) {
            for (int language = 0; language < 10; ++language) {
                // 1 is not among the expected grades, so an unwritten grade is caught. Each code
                // is looked up in all ten languages because its grade must not depend on the
                // language.
                uint32_t grade = 1;
                ASSERT_NE(GetInstance()->GetCodeText(language, code, &grade), nullptr) << code;
                EXPECT_EQ(grade, set.grade) << code << " in language " << language;
            }
        }
    }
}

TEST(EcgStatementCatalog, TablesAgree)
{
    EXPECT_EQ(GetInstance()->CheckTables(), 1);
    CAnaResult catalogue;
    for (int language = 0; language < 10; ++language) {
        // The count is fixed here, so adding or removing an entry in one language fails until the
        // others and this number follow.
        EXPECT_EQ(catalogue.Language(language).GetEntryCount(), 884);
    }
}

TEST(EcgStatementCatalog, TranslatedLanguagesAreTheirOwn)
{
    // Each authored language differs from English in almost every statement and has no empty text.
    for (int language = kLangRussian; language <= kLangCzech; ++language) {
        int same = 0;
        for (int i = 0; i < kCatalogEntryCount; ++i) {
            // Each equal pair adds 1. Two missing texts would both read "<null>" and count as
            // equal, so gaps push the sum up as well; at most nine equal texts pass.
            same += Text(language, kCatalogCodes[i]) == Text(kLangEnglish, kCatalogCodes[i]);
        }
        EXPECT_LT(same, 10) << language;
    }
    EXPECT_EQ(Text(kLangGerman, 8210), u"8210  Vorhofflimmern");
    EXPECT_EQ(Text(kLangFrench, 722), u"722   Bloc de branche droit complet");
    EXPECT_EQ(Text(kLangRussian, 85201), u"85201  Фибрилляция желудочков");
}

TEST(EcgStatementCatalog, MonitorTexts)
{
    IECGResult* catalogue = GetInstance();
    // The old content must vanish: the call replaces the string and does not append. The same
    // string goes through the later calls, so each of them checks this again.
    std::u16string text = u"old content";
    // 0x80000001 sets bits 0 and 31, the two ends of the rhythm word. Bit 0 comes first, and each
    // text ends with its own line break, the last one included.
    catalogue->FormatMonitorText(text, 1, 0x80000001u, 0);
    EXPECT_EQ(text, u"Uncertain Rhythm\r\nSinus Rhythm\r\n");
    catalogue->FormatMonitorText(text, 0, 0x80000001u, 0);
    EXPECT_EQ(text, u"不确定节律\r\n窦性节律\r\n");
    catalogue->FormatMonitorText(text, 1, 0x00000100u, 0x00000100u);
    EXPECT_EQ(text, u"") << "bits without a text add nothing";
    // Rhythm bit 10 gives the first line and event bits 3 and 26 the next two. Language 7 yields
    // the English texts here.
    catalogue->FormatMonitorText(text, 7, 0x00000400u, 0x04000008u);
    EXPECT_EQ(text, u"AFib/Flut\r\nExtreme VB\r\nPVC\r\n") << "rhythm part first, then events, lowest bit first";
    catalogue->FormatMonitorText(text, 0, 0, 0x20000000u);
    EXPECT_EQ(text, u"R on T\r\n");
}
