// The activity file: the 7-byte period, its list line, the reader bounded by the file's real
// length, appending, and the file's place beside the case.
#include <HolterCaseWindow/ActivityFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::filesystem::path TempFolder(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("activity-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ActivityFile, PeriodBytesAndLine)
{
    struct Case {
        SActivityPeriod period;
        std::vector<uint8_t> bytes;
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {{9, 5, 0, 10, 30, 0, 2}, {9, 5, 0, 10, 30, 0, 2}, "散步", "09:05:00--10:30:00   散步"},
        {{23, 59, 59, 0, 0, 1, 7}, {23, 59, 59, 0, 0, 1, 7}, "睡眠", "23:59:59--00:00:01   睡眠"},
        // No valid time: 0xFF bytes, shown as 255; an index without a name shows no name.
        {{}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}, "", "255:255:255--255:255:255   "},
    };
    for (const Case& c : cases) {
        const auto stored = c.period.ToBytes();
        EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), c.bytes);
        EXPECT_EQ(SActivityPeriod::FromBytes(c.bytes.data()), c.period);
        EXPECT_EQ(ActivityLine(c.period, c.name), c.line);
    }
}

TEST(ActivityFile, ParseKeepsWholeRecordsOnly)
{
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (size_t length : {size_t{0}, size_t{6}, size_t{7}, size_t{13}, size_t{14}, size_t{17}}) {
        const auto periods = ParseActivityPeriods(bytes.data(), length);
        ASSERT_EQ(periods.size(), length / 7) << length;
        if (!periods.empty())
            EXPECT_EQ(periods.back().Activity, bytes[periods.size() * 7 - 1]);
    }
    EXPECT_TRUE(ParseActivityPeriods(nullptr, 21).empty());
}

TEST(ActivityFile, OpenCreatesReadsAndAppends)
{
    const auto folder = TempFolder("append");
    const auto path = folder / "case.Act";
    {
        CActivityFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_TRUE(file.ReadAll().empty());
        EXPECT_TRUE(file.Append({}));
        EXPECT_TRUE(file.Append({{9, 5, 0, 10, 30, 0, 2}, {11, 0, 0, 12, 0, 0, 3}}));
        // A read moves the position; the next append still goes to the end.
        EXPECT_EQ(file.ReadAll().size(), 2u);
        EXPECT_TRUE(file.Append({{13, 0, 0, 14, 0, 0, 4}}));
    }
    EXPECT_EQ(Bytes(path), (std::vector<uint8_t>{9, 5, 0, 10, 30, 0, 2, 11, 0, 0, 12, 0, 0, 3, 13, 0, 0, 14, 0, 0, 4}));

    // Reopening keeps the file (never truncated) and reads what is there.
    CActivityFile again;
    ASSERT_TRUE(again.Open(path));
    const auto periods = again.ReadAll();
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[2], (SActivityPeriod{13, 0, 0, 14, 0, 0, 4}));
}

TEST(ActivityFile, ShortTailAndRefusals)
{
    const auto folder = TempFolder("tail");
    const auto path = folder / "cut.Act";
    {
        std::ofstream out(path, std::ios::binary);
        const char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        out.write(bytes, sizeof bytes);
    }
    CActivityFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.ReadAll().size(), 1u);

    CActivityFile closed;
    EXPECT_FALSE(closed.Open({}));
    EXPECT_FALSE(closed.Open(folder));  // a folder is not a diary
    EXPECT_FALSE(closed.Open(folder / "missing" / "x.Act"));
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FALSE(closed.Append({{1, 2, 3, 4, 5, 6, 0}}));
    EXPECT_TRUE(closed.ReadAll().empty());
}

TEST(ActivityFile, PathFollowsTheCaseFolder)
{
    EXPECT_EQ(ActivityFilePath("/data/Holter File/A17/A17.DAT", 1), std::filesystem::path("/data/Holter File/A17/A17.Act"));
    // Every day of a multi-day case shares the one diary.
    EXPECT_EQ(ActivityFilePath("/data/Holter File/A17/day2/A17_2.DAT", 3),
              std::filesystem::path("/data/Holter File/A17/A17.Act"));
    EXPECT_TRUE(ActivityFilePath("", 1).empty());
}
