// Interface texts by number: rows per language, the fixed texts, unit names and bad input.
#include "WorkstationTexts/LangText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Restores the shared table's language after each test.
class LangTextTest : public ::testing::Test {
protected:
    // The language is kept in the one object that GetInstance returns, so a test that ends on -1
    // or 1000 would pass that setting on to the tests after it; OneSharedTableStartsInChinese
    // reads text 141 without choosing a language first.
    void TearDown() override { CLangText::GetInstance().SetLanguage(LANG_CHINESE); }
};

// One expected text. The fixed-text test fills language with 0 and never reads it, because it
// picks its languages in its own loop.
struct RowCase {
    int number;
    int language;
    const char* text;
};

// Reads each case by two routes that must agree: the one-argument GetText, which follows the
// language set on the shared object, and the static two-argument GetText, which is told the
// language directly.
TEST_F(LangTextTest, RowsReadInTheCurrentLanguage) {
    const RowCase cases[] = {
        {142, LANG_ENGLISH, "Successfully!"},
        {142, LANG_CHINESE, "操作成功！"},
        {142, LANG_CZECH, "Uspěšně!"},
        {142, LANG_FRENCH, "C'est réussi\u00a0!"},  // no-break space, French style
        {141, LANG_SPANISH, "Error."},
        {141, LANG_RUSSIAN, "Не удалось!"},
        {281, LANG_GERMAN, "Keine Berechtigung"},
        {282, LANG_POLISH, "Błąd parowania"},
        {283, LANG_ITALIAN, "Presentazione consulto non riuscita! Preghiamo non presentare due volte lo stesso caso!"},
        {285, LANG_PORTUGUESE, "Auditado"},
        {286, LANG_CHINESE, "webservice错误"},
        {287, LANG_CZECH, "Chyba sítě"},
        {288, LANG_FRENCH, "Échec. Ne pas charger à plusieurs reprises."},
        {291, LANG_GERMAN, "Falsches Kennwort"},
        // First and last rows, and rows whose Chinese wording other windows show.
        {0, LANG_ENGLISH, "ECG setting"},
        {521, LANG_ENGLISH, "Use UKey"},
        {521, LANG_CHINESE, "使用UKey"},
        {58, LANG_ENGLISH, "Waveform is to short to be analyzed!  /  Please reselect the start point."},
        {99, LANG_ENGLISH, "Next patient"},
        {199, LANG_ENGLISH, "Save successfully!"},
        {319, LANG_ENGLISH, "(accurate to %d decimal places)"},
        {420, LANG_ENGLISH, "QRS axis( °)"},
        {55, LANG_CHINESE, "时间差"},
        {143, LANG_CHINESE, "文件不存在！"},
        {292, LANG_CHINESE, "该检查已被其他用户打开,如出现异常情况,5分钟后可以打开"},
        {325, LANG_CHINESE, "服务器地址错误"},
        {326, LANG_CHINESE, "你的当前版本过低，需要升级"},
        {383, LANG_CHINESE, "已打印"},
        {387, LANG_CHINESE, "结束会诊"},
        {387, LANG_ENGLISH, "Consulted"},
        {395, LANG_CHINESE, "未打印"},
        {509, LANG_CHINESE, "采集盒未连接！"},
        {510, LANG_CHINESE, "导联脱落："},
        {329, LANG_ENGLISH, "Male"},
        {330, LANG_ENGLISH, "Female"},
        {378, LANG_ENGLISH, "Unknown"},
    };
    CLangText& texts = CLangText::GetInstance();
    for (const RowCase& c : cases) {
        // Must come before the one-argument GetText: the cases switch language from one to the
        // next, so row 142 would otherwise be read in the language of the previous case.
        texts.SetLanguage(c.language);
        EXPECT_STREQ(texts.GetText(c.number), c.text) << c.number << " in language " << c.language;
        EXPECT_STREQ(CLangText::GetText(c.number, c.language), c.text);
    }
}

// Visits every cell from row 0 to kRowCount - 1. The English cell decides whether a row is a
// format: row 319, "(accurate to %d decimal places)", has a '%', so all its translations must have
// "%d" too, while a row without one in English may not gain one.
TEST_F(LangTextTest, EveryCellIsFilledAndFormatsMatchAcrossLanguages) {
    for (int number = 0; number < CLangText::kRowCount; ++number) {
        const std::string english = CLangText::GetText(number, LANG_ENGLISH);
        const bool hasFormat = english.find('%') != std::string::npos;
        for (int language = 0; language < CLangText::kLanguageCount; ++language) {
            const char* text = CLangText::GetText(number, language);
            // Ends the test on a null cell, since strlen and the std::string below would read
            // through the pointer.
            ASSERT_NE(text, nullptr);
            ASSERT_GT(std::strlen(text), 0u) << number << " / " << language;
            const std::string s(text);
            // A format text keeps its one "%d" in every language, and nothing else has a '%'.
            EXPECT_EQ(s.find('%') != std::string::npos, hasFormat) << number << " / " << language;
            if (hasFormat) {
                EXPECT_NE(s.find("%d"), std::string::npos) << number << " / " << language;
            }
        }
    }
}

// Numbers 524 to 539 do not depend on the language, so they must stay readable even when the
// current language is not a known one.
TEST_F(LangTextTest, FixedTextsAreTheSameInEveryLanguage) {
    const RowCase fixed[] = {
        {524, 0, "RV5"}, {525, 0, "SV1"}, {526, 0, "SQL"}, {527, 0, "  VS  "}, {528, 0, "Cabrera"},
        {529, 0, "<<<<"}, {530, 0, ">>>>"}, {531, 0, ".ECG"}, {532, 0, ".RR"}, {533, 0, ".VCG"},
        {534, 0, ".VLP"}, {535, 0, ".HRV"}, {536, 0, "1mv"}, {537, 0, "HP"}, {538, 0, "LP"}, {539, 0, "Notch"},
    };
    CLangText& texts = CLangText::GetInstance();
    // 12 and -1 are not languages: numbered rows such as 142 come back empty under them, but the
    // fixed texts do not.
    for (int language : {0, 1, 2, 9, 12, -1}) {
        texts.SetLanguage(language);
        for (const RowCase& c : fixed) EXPECT_STREQ(texts.GetText(c.number), c.text) << c.number;
    }
}

// A bad number or language yields an empty string, never null, so the result can be used as a C
// string without a check.
TEST_F(LangTextTest, NumbersOutsideTheTablesAndUnknownLanguagesGiveEmptyText) {
    CLangText& texts = CLangText::GetInstance();
    for (int language = 0; language < CLangText::kLanguageCount; ++language) {
        texts.SetLanguage(language);
        // The numbers sit at the edges: 522 follows the last row, 521; 523 precedes the first
        // fixed text, 524; 540 follows the last one, 539. The negative and the largest int must be
        // refused before they are used as an index.
        for (int number : {522, 523, 540, 1000, -1, -522, 0x7fffffff}) {
            const char* text = texts.GetText(number);
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, "") << number;
        }
    }
    // 10 is the first number past the last language. An unknown language empties the rows, first
    // and last included, but leaves fixed text 531 alone.
    for (int language : {10, 12, -1, 1000}) {
        texts.SetLanguage(language);
        EXPECT_STREQ(texts.GetText(142), "") << language;
        EXPECT_STREQ(texts.GetText(0), "") << language;
        EXPECT_STREQ(texts.GetText(521), "") << language;
        EXPECT_STREQ(texts.GetText(531), ".ECG");
    }
}

// Both arrays are indexed by unit kind, so their order must match the kinds in GetUnitText: kind 3
// is "mm/s" and "мм/с". Any language other than Russian gets the Latin form, even the unknown 11.
TEST_F(LangTextTest, UnitTextsAreRussianOnlyInRussian) {
    const char* units[] = {"bpm", "ms", "s", "mm/s", "mm/mV", "mm", "cm", "mV", "uV", "Hz", "Notch", "kg"};
    const char* russian[] = {"уд/мин", "мс", "с", "мм/с", "мм/мВ", "мм", "см", "мВ", "мкВ", "Гц", "Фильтр", "кг"};
    CLangText& texts = CLangText::GetInstance();
    for (int language : {0, 1, 2, 3, 9, 11}) {
        texts.SetLanguage(language);
        for (int kind = 0; kind < CLangText::kUnitCount; ++kind) {
            EXPECT_STREQ(texts.GetUnitText(kind), language == LANG_RUSSIAN ? russian[kind] : units[kind]) << kind;
        }
        // Unlike GetText, a kind outside 0 to 11 gives null here, so callers must check the result
        // before using it as a string.
        EXPECT_EQ(texts.GetUnitText(12), nullptr);
        EXPECT_EQ(texts.GetUnitText(-1), nullptr);
    }
}

// Holds whether this test runs first or after others, because TearDown sets the same language that
// the object starts with.
TEST_F(LangTextTest, OneSharedTableStartsInChinese) {
    EXPECT_EQ(&CLangText::GetInstance(), &CLangText::GetInstance());
    EXPECT_EQ(CLangText::GetInstance().GetLanguage(), LANG_CHINESE);
    EXPECT_STREQ(CLangText::GetInstance().GetText(141), "操作失败！");
}

}  // namespace
