// The pace file: its path from the data file, the one-day and multi-day readings, and files
// that are too short or missing.
#include <HolterEngine/PaceFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using holter_engine::PaceFilePath;
using holter_engine::ReadPaceFile;

namespace {

// Checks how the pace file is located and read, using small files of 32-bit sample positions
// written by each test. A test writes a file with Write, lets ReadPaceFile fill a position list,
// and copies that list into a plain vector with Positions for comparison. The folder carries the
// name of the running test and is wiped before and after it, so leftovers of an aborted run cannot
// change a result. The path rules need no files and are tested without the fixture.
class PaceFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("XDG_DATA_HOME");
        m_folder = fs::path(home != nullptr ? home : fs::temp_directory_path().string()) /
                   ("pace-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path Write(const std::string& name, const std::vector<int32_t>& entries, size_t extraBytes = 0)
    {
        const fs::path file = m_folder / name;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(entries.size() * 4));
        for (size_t i = 0; i < extraBytes; ++i)
            out.put('\x7f');
        // The stream is closed as the function returns, so the bytes are written out before the
        // caller reads the file.
        return file;
    }

    static std::vector<int> Positions(CHolterVectorData<int>& positions)
    {
        std::vector<int> values;
        int* value = nullptr;
        for (int i = 0; positions.GetAt(i, nullptr, &value); ++i)
            values.push_back(*value);
        return values;
    }

    fs::path m_folder;
};

std::vector<int32_t> Ascending(int count)
{
    std::vector<int32_t> entries(static_cast<size_t>(count));
    // The values 1, 4, 7 and so on are all different, so an entry lost, doubled or moved shows in
    // the comparison.
    for (int i = 0; i < count; ++i)
        entries[static_cast<size_t>(i)] = i * 3 + 1;
    return entries;
}

}  // namespace

TEST(PaceFilePath, NamesTheCaseFolderWhateverTheSeparators)
{
    struct Case {
        const char* data;
        int days;
        const char* pace;  // empty: too few parts
    };
    // A one-day data file lies directly in the case folder; with more days a day folder lies
    // between and is skipped. That is why "/P001/ECG_2.dat" with 2 days has no case folder left
    // and gives an empty path. Backslashes count as separators, empty parts vanish and blanks
    // around the name are cut.
    const Case cases[] = {
        {"/cases/P001/ECG.dat", 1, "/cases/P001/P001.Pac"},
        {"/cases/P001/day2/ECG_2.dat", 3, "/cases/P001/P001.Pac"},
        {"//cases///P001//ECG.dat", 1, "/cases/P001/P001.Pac"},
        {"D:\\Cases\\P001\\ECG.dat", 1, "D:/Cases/P001/P001.Pac"},
        {"D:\\Cases\\\\P001\\Day2\\ECG.dat", 2, "D:/Cases/P001/P001.Pac"},
        {"/cases/ P001 /ECG.dat", 1, "/cases/P001/P001.Pac"},
        {"P001/ECG.dat", 1, "P001/P001.Pac"},
        {"/ECG.dat", 1, ""},
        {"ECG.dat", 1, ""},
        {"/P001/ECG_2.dat", 2, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaceFilePath(c.data, c.days), fs::path(c.pace)) << c.data << " (" << c.days << " days)";
}

TEST_F(PaceFiles, OneDayFileGivesEveryWholeEntry)
{
    struct Case {
        int entries;
        size_t extraBytes;
        int result;
    };
    // The counts lie on and next to multiples of 1024, where a reader working in blocks could lose
    // or repeat entries. Three loose bytes make no entry: alone they give 0, after 1024 entries
    // they are ignored.
    const Case cases[] = {{1025, 0, 1}, {1024, 0, 1}, {1, 0, 1}, {0, 3, 0}, {1024, 3, 1}, {2048, 0, 1}};
    for (const Case& c : cases) {
        const std::vector<int32_t> entries = Ascending(c.entries);
        const fs::path file = Write("P.Pac", entries, c.extraBytes);
        CHolterVectorData<int> positions;
        positions.Add(-7);  // emptied first
        EXPECT_EQ(ReadPaceFile(file, 1, 1, 256, positions), c.result) << c.entries << " entries";
        EXPECT_EQ(Positions(positions), std::vector<int>(entries.begin(), entries.end()))
            << c.entries << " entries + " << c.extraBytes << " bytes";
    }
}

// Day 2 takes the half-open window [start, start + one day): a spike on the boundary belongs
// to day 3 alone.
TEST_F(PaceFiles, MultiDayFileGivesTheEntriesOfTheDayFromItsStart)
{
    const int rate = 128;
    const int32_t day = rate * 86400;
    // For day 2, day becomes 0, day + 10 becomes 10 and 2 * day - 1 becomes day - 1. The closing 3
    // is out of order on purpose.
    const fs::path file = Write("P.Pac", {5, day - 1, day, day + 10, 2 * day - 1, 2 * day, 2 * day + 1, 3});
    CHolterVectorData<int> positions;
    EXPECT_EQ(ReadPaceFile(file, 3, 2, rate, positions), 1);
    EXPECT_EQ(Positions(positions), (std::vector<int>{0, 10, day - 1}));

    // The closing 3 would fit day 1 but is not expected: reading ends at the first entry past the
    // window, so the file has to be in ascending order.
    EXPECT_EQ(ReadPaceFile(file, 3, 1, rate, positions), 1);
    EXPECT_EQ(Positions(positions), (std::vector<int>{5, day - 1}));

    EXPECT_EQ(ReadPaceFile(file, 3, 3, rate, positions), 1);
    EXPECT_EQ(Positions(positions), (std::vector<int>{0, 1})) << "entries before the day are skipped";
}

TEST_F(PaceFiles, MultiDayWindowCrossesTheBlockSize)
{
    const int rate = 128;
    const int32_t day = rate * 86400;
    std::vector<int32_t> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back(day + i);
    // The first sample of day 3 closes the window and must not be counted, hence 3000 and not
    // 3001.
    entries.push_back(2 * day);
    const fs::path file = Write("P.Pac", entries);
    CHolterVectorData<int> positions;
    EXPECT_EQ(ReadPaceFile(file, 2, 2, rate, positions), 1);
    EXPECT_EQ(positions.GetSize(), 3000);
}

TEST_F(PaceFiles, MissingFileIsNotCreated)
{
    const fs::path file = m_folder / "Absent.Pac";
    CHolterVectorData<int> positions;
    positions.Add(1);
    // Failure is reported as 0 and still empties the list, so positions of an earlier case cannot
    // pass for this one's.
    EXPECT_EQ(ReadPaceFile(file, 1, 1, 256, positions), 0);
    EXPECT_TRUE(positions.IsEmpty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadPaceFile(m_folder, 1, 1, 256, positions), 0) << "a folder is no pace file";
    EXPECT_EQ(ReadPaceFile(fs::path(), 1, 1, 256, positions), 0);
}
