// The case-file manager's time converter: packed times and age texts, with the real record
// library and without one.
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationTexts/LangText.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace workstation;

namespace {

// Year goes in the upper 16 bits, month in bits 8 to 15 and day in the low byte, so 2024-3-5
// becomes 0x07E80305.
constexpr uint32_t Date(int year, int month, int day) { return uint32_t(year << 16 | month << 8 | day); }

// The process id in the name keeps test runs in parallel apart, and a folder that already exists
// is accepted.
std::filesystem::path EmptyFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / ("quenta-no-libraries-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Language is shared by the whole program, so the destructor puts Chinese back even when an ASSERT
// leaves the test early.
struct English {
    English() { CLangText::GetInstance().SetLanguage(LANG_ENGLISH); }
    ~English() { CLangText::GetInstance().SetLanguage(LANG_CHINESE); }
};

}  // namespace

TEST(ItMgrFiles, AgeTextTellsYearsMonthsOrDays)
{
    English english;
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    // An ASSERT, because the converter is called directly further down and a null would crash
    // there.
    ASSERT_NE(files.TimeConvert(), nullptr) << "EcgSignal beside the program";
    const uint32_t birth = Date(2020, 1, 10);
    struct Case {
        int days;
        const char* text;
    };
    const std::vector<Case> cases = {{400, "1Year"}, {800, "2Year"}, {20, "20Day"}, {0, "0Day"}};
    for (const Case& c : cases) EXPECT_EQ(files.AgeText(0, birth, c.days), c.text) << c.days;
    // 40 days are told in the converter's month count.
    const int months = files.TimeConvert()->MonthsForDays(0, birth, 40);
    // The month rule belongs to the converter, so only a lower bound is fixed here; the expected
    // text is then built from the converter's own number.
    EXPECT_GE(months, 1);
    EXPECT_EQ(files.AgeText(0, birth, 40), std::to_string(months) + "Month");
    // A birth date the converter cannot use gives 0 years.
    EXPECT_EQ(files.AgeText(0, 0, 400), "0Year");
    // The same manager follows a language change at its next call.
    CLangText::GetInstance().SetLanguage(LANG_CHINESE);
    EXPECT_EQ(files.AgeText(0, birth, 400), "1岁");
    EXPECT_EQ(files.AgeText(0, birth, 20), "20天");
}

TEST(ItMgrFiles, PacksAndUnpacksThroughTheConverter)
{
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    ASSERT_NE(files.TimeConvert(), nullptr);
    platform::SystemTime t{};
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.hour = 14;
    t.minute = 7;
    t.second = 9;
    // The date lands in the high 32 bits and the time, packed the same way, in the low 32:
    // 14:07:09 is 0x000E0709. Unpacking takes the low half first.
    const uint64_t packed = files.PackSystemTime(t);
    EXPECT_EQ(packed >> 32, Date(2024, 3, 5));
    EXPECT_EQ(packed & 0xFFFFFFFFu, uint32_t(14 << 16 | 7 << 8 | 9));
    platform::SystemTime back{};
    EXPECT_EQ(files.UnpackSystemTime(uint32_t(packed), uint32_t(packed >> 32), back), 1);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.day, 5);
    EXPECT_EQ(back.second, 9);

    platform::SystemTime ago{};
    EXPECT_EQ(files.DateDaysAgo(0, ago), 1);
    const platform::SystemTime now = platform::LocalNow();
    EXPECT_EQ(ago.year * 10000 + ago.month * 100 + ago.day, now.year * 10000 + now.month * 100 + now.day);
}

TEST(ItMgrFiles, WithoutTheRecordLibraryEverythingAnswersNotAvailable)
{
    English english;
    // An object of its own, since the shared instance has its library loaded.
    CItMgrFiles files(EmptyFolder());
    EXPECT_EQ(files.TimeConvert(), nullptr);
    platform::SystemTime t{};
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    EXPECT_EQ(files.PackSystemTime(t), 0u);
    platform::SystemTime out{};
    // A marker year: it must survive both failed calls, which shows that they leave their output
    // alone.
    out.year = 1999;
    EXPECT_EQ(files.UnpackSystemTime(0, Date(2024, 3, 5), out), 0);
    EXPECT_EQ(files.DateDaysAgo(3, out), 0);
    EXPECT_EQ(out.year, 1999);
    // Without a converter there are no years or months, so even 400 days reads "400Day".
    for (int days : {400, 40, 20}) EXPECT_EQ(files.AgeText(0, Date(2020, 1, 10), days), std::to_string(days) + "Day");
}
