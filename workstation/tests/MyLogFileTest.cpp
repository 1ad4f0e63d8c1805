// The workstation's diagnostic log: file name, encoding, line prefix and level mask.
#include <WorkstationBackend/MyLogFile.h>

#include "TestFolder.h"

#include <platform/Text.h>
#include <platform/Time.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <thread>
#include <vector>

namespace workstation {
namespace {

using test::ReadLogLines;
using test::TestFolder;

// Builds the path a log should have today: a date of 2024-03-05 gives logout/20240305.log under
// the given folder. The zero padding in the format keeps the name at twelve characters, so name
// has room to spare. The clock is read on each call, so the result follows the local date at that
// moment.
std::filesystem::path TodaysLog(const std::filesystem::path& folder)
{
    const platform::SystemTime now = platform::LocalNow();
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.log", now.year, now.month, now.day);
    return folder / "logout" / name;
}

// Init writes this text itself, so in a log that lets Info through, a test's own first line has
// index 1. It must match the written banner character for character.
const std::string kBanner = "////////////////////////////////////////Init///////////////////////////////";

TEST(MyLogFile, OneUtf16FilePerStartDateWithPrefixedLines)
{
    TestFolder folder;
    const std::filesystem::path data = folder / "TavrinNET";  // created by Init when missing
    CMyLogFile log(15);
    ASSERT_TRUE(log.Init(data));
    EXPECT_EQ(log.FilePath(), TodaysLog(data));
    EXPECT_EQ(log.WriteLog(kLogInfo, "case %s saved, %d leads", "心电图", 12), 1);
    EXPECT_EQ(log.WriteLog(kLogDebug, "%s", "debug line"), 1);

    // The log is still open here, so this read also requires that a line has reached the file by
    // the time WriteLog returns.
    const std::string bytes = test::ReadBytes(TodaysLog(data));
    ASSERT_GE(bytes.size(), 2u);
    // The file starts directly with the first line's '[', stored as the bytes 5B 00, so a second
    // byte of zero confirms the little-endian order.
    EXPECT_NE(bytes.substr(0, 2), std::string("\xFF\xFE")) << "no byte-order mark";
    EXPECT_EQ(bytes[1], '\0') << "'[' as a UTF-16LE unit";

    const std::vector<std::string> lines = ReadLogLines(TodaysLog(data));
    ASSERT_EQ(lines.size(), 3u);
    const std::regex prefix(R"(\[[0-2][0-9]_[0-5][0-9]_[0-5][0-9] (Info|Debug)\] (.*))");
    // A match keeps iterators into the string it was run on, so the lines must stay alive in a
    // named vector while its groups are read. Group 1 is the level name and group 2 the message.
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, prefix)) << lines[0];
    EXPECT_EQ(match[1], "Info");
    EXPECT_EQ(match[2], kBanner);
    ASSERT_TRUE(std::regex_match(lines[1], match, prefix)) << lines[1];
    EXPECT_EQ(match[2], "case 心电图 saved, 12 leads");
    ASSERT_TRUE(std::regex_match(lines[2], match, prefix)) << lines[2];
    EXPECT_EQ(match[1], "Debug");
}

// Each log lives in its own block, so the first is destroyed before the second opens the same
// file. Both starts write a banner, which makes four lines from two messages.
TEST(MyLogFile, SecondStartOnTheSameDayAppends)
{
    TestFolder folder;
    {
        CMyLogFile first(15);
        ASSERT_TRUE(first.Init(folder.Path()));
        first.WriteLog(kLogInfo, "first run");
    }
    {
        CMyLogFile second(15);
        ASSERT_TRUE(second.Init(folder.Path()));
        second.WriteLog(kLogInfo, "second run");
    }
    const std::vector<std::string> lines = ReadLogLines(TodaysLog(folder.Path()));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].ends_with(kBanner));
    EXPECT_TRUE(lines[1].ends_with("first run"));
    EXPECT_TRUE(lines[2].ends_with(kBanner));
    EXPECT_TRUE(lines[3].ends_with("second run"));
    // The directory is counted as well, because a second start that made another file would not
    // show up in the lines alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "logout"),
                            std::filesystem::directory_iterator()), 1);
}

TEST(MyLogFile, LevelMask)
{
    // Silent log: the file is made but nothing, not even the banner, is written.
    {
        TestFolder folder;
        CMyLogFile silent(0);
        ASSERT_TRUE(silent.Init(folder.Path()));
        EXPECT_EQ(silent.WriteLog(kLogInfo, "hidden"), 0);
        EXPECT_EQ(silent.WriteSystemError(ENOENT), 0);
        ASSERT_TRUE(std::filesystem::exists(TodaysLog(folder.Path())));
        EXPECT_EQ(std::filesystem::file_size(TodaysLog(folder.Path())), 0u);
    }
    // Level, mask, whether written, the name in the line.
    struct Case {
        int level;
        int mask;
        bool written;
        const char* name;
    };
    // The level is tested bit by bit against the mask. Level 0 has no bit to match and 16 lies
    // outside mask 15, so both are dropped, while 3 has two bits set and still gives one line,
    // under the name Warn.
    const Case cases[] = {
        {kLogInfo, 15, true, "Info"},    {kLogWarn, 15, true, "Warn"},     {kLogWarn, 5, false, ""},
        {kLogDebug, 5, true, "Debug"},   {kLogError, 15, true, "Error"},   {kLogError, 4, false, ""},
        {kLogDander, 15, true, "Dander"}, {kLogDander, 7, false, ""},       {0, 15, false, ""},
        {3, 15, true, "Warn"},           {16, 15, false, ""},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        CMyLogFile log(c.mask);
        ASSERT_TRUE(log.Init(folder.Path()));
        // The banner passes through the mask too, so the number of lines already there depends on
        // the case and is measured instead of taken as 1.
        const std::size_t before = ReadLogLines(TodaysLog(folder.Path())).size();
        EXPECT_EQ(log.WriteLog(c.level, "message"), c.written ? 1 : 0) << "level " << c.level << " mask " << c.mask;
        const std::vector<std::string> lines = ReadLogLines(TodaysLog(folder.Path()));
        ASSERT_EQ(lines.size(), before + (c.written ? 1 : 0));
        if (c.written) {
            EXPECT_TRUE(lines.back().find(std::string(" ") + c.name + "] message") != std::string::npos) << lines.back();
        }
    }
}

TEST(MyLogFile, ClosedLogWritesNothing)
{
    CMyLogFile log(15);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.WriteLog(kLogInfo, "nowhere"), 0);

    TestFolder folder;
    // A plain file now occupies the name of the log folder, so Init cannot create the folder and
    // must return false. Writing after that failure has to act as on a log that was never opened.
    test::WriteBytes(folder / "logout", "a file where the folder should be");
    CMyLogFile blocked(15);
    EXPECT_FALSE(blocked.Init(folder.Path()));
    EXPECT_EQ(blocked.WriteLog(kLogInfo, "nowhere"), 0);
}

TEST(MyLogFile, SystemErrorTextAndLongLines)
{
    TestFolder folder;
    CMyLogFile log(15);
    ASSERT_TRUE(log.Init(folder.Path()));
    EXPECT_EQ(log.WriteSystemError(ENOENT), 1);
    const std::string longMessage(5000, 'z');
    EXPECT_EQ(log.WriteLog(kLogInfo, "%s", longMessage.c_str()), 1);

    const std::vector<std::string> lines = ReadLogLines(TodaysLog(folder.Path()));
    ASSERT_EQ(lines.size(), 3u);
    // System errors are logged at the Debug level, so a mask without that bit drops them. Index 1
    // is the line after the banner.
    EXPECT_TRUE(lines[1].find("Debug] ") != std::string::npos);
    EXPECT_TRUE(lines[1].ends_with(std::strerror(ENOENT))) << lines[1];
    // An overlong message is cut, not split or refused. The prefix "[HH_MM_SS Info] " takes 16
    // units and CR LF takes 2, so 2030 of the 5000 letters remain. ReadLogLines strips the line
    // end, hence the 2 added back.
    EXPECT_EQ(lines[2].size() + 2, static_cast<std::size_t>(kLogLineChars)) << "prefix, message and CR LF fill 2048 units";
}

TEST(MyLogFile, LinesFromManyThreadsNeverInterleave)
{
    TestFolder folder;
    CMyLogFile log(15);
    ASSERT_TRUE(log.Init(folder.Path()));
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes t while earlier threads
        // are still running. The log is shared by reference, which is the point of the test.
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i)
                log.WriteLog(kLogInfo, "thread %d line %d %s", t, i, std::string(100, char('a' + t)).c_str());
        });
    }
    // The threads must be joined before the file is read, or the line count could fall short of
    // 801, the banner plus 4 times 200.
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<std::string> lines = ReadLogLines(TodaysLog(folder.Path()));
    ASSERT_EQ(lines.size(), 1u + kThreads * kLines);
    // The back reference requires the first letter to repeat 99 more times, so a line holding
    // letters of two threads, or cut short, does not match.
    const std::regex line(R"(\[\d\d_\d\d_\d\d Info\] thread (\d) line \d+ ([a-d])\2{99})");
    for (std::size_t i = 1; i < lines.size(); ++i)
        ASSERT_TRUE(std::regex_match(lines[i], line)) << lines[i];
}

}  // namespace
}  // namespace workstation
