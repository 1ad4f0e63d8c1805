// The library-based warning log.
#include <WorkstationCommon/WarningLog.h>

#include "TestFolder.h"

#include <platform/Time.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace workstation {
namespace {

using test::TestFolder;

// The tests set up the log on a private folder, write warnings, shut it down and then look at what
// is on disk. The file name is built here from the local date, for example 2024-03-05.log, and has
// to agree with the name the log chooses by itself. Reading comes after the shutdown, so the tests
// look at a finished file.
std::string TodaysName()
{
    const platform::SystemTime now = platform::LocalNow();
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d.log", now.year, now.month, now.day);
    return name;
}

TEST(WarningLog, WarningsOfOneDayAppendToOneFile)
{
    TestFolder folder;
    // A line that exists before set-up shows that the log appends and does not truncate.
    test::WriteBytes(folder / TodaysName(), "earlier line\n");

    InitLog4cpp(folder.Path());
    Log4cppWrite(u"favourite_list_ctrl == NULL");
    Log4cppWrite(u"favourite_list_ctrl == NULL");
    ShutdownLog4cpp();

    std::istringstream text(test::ReadBytes(folder / TodaysName()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // The earlier line plus two warnings; equal warnings are not merged.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier line");
    const std::regex warning(
        R"(\d+ WARN velmora .*favourite_list_ctrl == NULL , \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(lines[1], warning)) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], warning)) << lines[2];
    EXPECT_EQ(std::filesystem::status(folder / TodaysName()).permissions() & std::filesystem::perms::others_write,
              std::filesystem::perms::none);
}

TEST(WarningLog, NoWarningNoFile)
{
    TestFolder folder;
    InitLog4cpp(folder.Path());
    ShutdownLog4cpp();
    // Set-up alone creates no file; the first warning does.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // Without set-up a warning goes nowhere and does not fail.
    Log4cppWrite(u"ignored");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(WarningLog, UnwritableFolderLosesTheWarningQuietly)
{
    TestFolder folder;
    InitLog4cpp(folder / "missing" / "deeper");
    Log4cppWrite(u"favourite_list_ctrl == NULL");
    ShutdownLog4cpp();
    // The missing folders are not created either, or "missing" would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace workstation
