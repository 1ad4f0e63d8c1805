// Folder table, value table, bounded formatting and time-stamp texts.
#include <WorkstationCommon/SharedValues.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

namespace workstation {
namespace {

TEST(SharedValues, DataFolderIsTavrinNetUnderXdgDataHome)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The assertion has to stop the test here: building std::string from a null pointer further
    // down would be undefined behaviour.
    ASSERT_NE(xdg, nullptr) << "tests run with a private XDG_DATA_HOME";
    const WorkstationFolders& folders = GetFolders();
    EXPECT_EQ(folders.data.string(), std::string(xdg) + "/TavrinNET/");
    EXPECT_TRUE(std::filesystem::is_directory(folders.data));
    EXPECT_EQ(DataFolderText(), folders.data.string());
    for (const auto* folder : {&folders.temp, &folders.program}) {
        ASSERT_FALSE(folder->empty());
        EXPECT_TRUE(folder->native().ends_with('/'));
    }
    // Paths in the data folder are made by appending a name.
    EXPECT_EQ((folders.data / "SystemSet.ini").string(), std::string(xdg) + "/TavrinNET/SystemSet.ini");
}

TEST(SharedValues, ValueTable)
{
    const std::pair<int, int> numbers[] = {
        {0, 16775150}, {1, 16109992}, {2, 20}, {10, 56}, {14, 200}, {15, 30}, {17, 12}, {18, 5},
        {19, 2}, {25, 200}, {26, 396}, {27, 710}, {33, 19}, {41, 6}, {42, 100}, {43, 25}, {45, 4},
    };
    for (const auto& [index, value] : numbers)
        EXPECT_EQ(GetValueInt(index), value) << "index " << index;
    EXPECT_EQ(std::get<std::string>(GetValue(44)), "PNG");
    EXPECT_EQ(std::get<std::string>(GetValue(46)), "GIF");
    EXPECT_EQ(std::get<std::string>(GetValue(47)), GetFolders().data.string());
    EXPECT_EQ(std::get<std::string>(GetValue(48)), GetFolders().temp.string());
    EXPECT_EQ(std::get<std::string>(GetValue(49)), GetFolders().program.string());
    // A bad index is a programming error that must not crash.
    EXPECT_EQ(GetValueInt(-1), 0);
    EXPECT_EQ(GetValueInt(50), 0);
}

TEST(SharedValues, FormattingStaysInsideItsBuffer)
{
    char16_t small[64];
    // The result counts UTF-16 units, not input bytes: 心电 is two units and "-007" four, which
    // makes 6, although the UTF-8 text takes 10 bytes.
    EXPECT_EQ(FormatText64(small, "%s-%03d", "心电", 7), 6);
    EXPECT_EQ(std::u16string(small), u"心电-007");

    const std::string longText(100, 'x');
    // The return value is the length stored, not the length wanted as with snprintf: 100
    // characters cut to 64 - 1 = 63.
    EXPECT_EQ(FormatText64(small, "%s", longText.c_str()), 63);
    EXPECT_EQ(small[63], u'\0');

    // A character outside the BMP is never split at the end of the buffer.
    const std::string pad(62, 'a');
    // After 62 letters one unit is free before the terminator, but the emoji needs a surrogate
    // pair. It is dropped whole, so the result is 62 and not 63.
    EXPECT_EQ(FormatText64(small, "%s\U0001F600", pad.c_str()), 62);

    char16_t big[4096];
    EXPECT_EQ(FormatText4096(big, "%d", 12345), 5);
    EXPECT_EQ(std::u16string(big), u"12345");

    char ansi[260];
    const std::string tooLong(300, 'y');
    EXPECT_EQ(FormatAnsi260(ansi, "%s", tooLong.c_str()), 259);
    EXPECT_EQ(ansi[259], '\0');
    EXPECT_EQ(FormatAnsi260(ansi, "%s %d", "COM", 3), 5);
    EXPECT_STREQ(ansi, "COM 3");
}

TEST(SharedValues, TimestampTexts)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_sec = 9;
    // With -1, mktime works out daylight saving itself. The expected digits are local time, so the
    // test holds in whatever time zone it runs.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    std::string text;
    ASSERT_TRUE(FormatTime64(time, text));
    EXPECT_EQ(text, "20240305140709");

    // The text still holds the time stamp from the call above, so the empty result shows that a
    // failure clears it.
    EXPECT_FALSE(FormatTime64(-1, text));
    EXPECT_EQ(text, "");
    // 2^40 seconds is more than 34,000 years, so the year would no longer fit in four digits.
    EXPECT_FALSE(FormatTime64(int64_t{1} << 40, text));  // far beyond the year 3000
    EXPECT_EQ(text, "");

    // regex_match must match the whole text, so this also fixes the length at 14 digits.
    EXPECT_TRUE(std::regex_match(GetTimestampText(), std::regex("20[0-9]{12}")));
}

}  // namespace
}  // namespace workstation
