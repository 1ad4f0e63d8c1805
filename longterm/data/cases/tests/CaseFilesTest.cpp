// Day folders and day numbers of multi-day recordings.
#include <HolterCases/CaseFiles.h>

#include <gtest/gtest.h>

namespace {

TEST(CaseFiles, DayFolderAndDayNumber)
{
    EXPECT_EQ(HolterDayFolder("/cases/42", 2), std::filesystem::path("/cases/42/day2"));
    struct Row {
        const char* name;
        int day;
    } rows[] = {
        {"rec_1.dat", 1},
        {"holter_a_3.dat", 3},            // the last "_" counts
        {"rec_12.part.dat", 12},          // the first "." counts
        {"/cases/day2/rec_2.dat", 2},
        {"C:\\cases\\day3\\rec_3.dat", 3},
        {"rec.dat", 0},
        {"rec_.dat", 0},
        {"rec_x.dat", 0},
        {"a.b_3", 0},                     // "_" after the first "."
        {"rec_4", 0},                     // no extension
        {"rec_99999999999.dat", 0},
        {"", 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(HolterDayNumber(r.name), r.day) << r.name;
}

} // namespace

namespace {

TEST(CaseFiles, PerDayPathsBecomeCasePaths)
{
    struct Row {
        const char* dayPath;
        const char* casePath;
    } rows[] = {
        {"/cases/A1/day2/ECG_2.dat", "/cases/A1/ECG.dat"},
        {"D:\\Cases\\A1\\day2\\ECG_2.dat", "D:\\Cases\\A1\\ECG.dat"},     // texts of older cases
        {"/cases/A1/day1/rec_x_1.part.dat", "/cases/A1/rec.part.dat"},  // first "_" of the stem, first "."
        {"/cases/A1/day3/ECG_3", "/cases/A1/ECG"},                      // no extension
        {"/data/my_case/ECG.dat", "/data/my_case/ECG.dat"},             // no day folder
        {"/cases/A1/day2/ECG.dat", "/cases/A1/day2/ECG.dat"},           // no "_" in the file name
        {"/data/dayton/ECG_2.dat", "/data/dayton/ECG_2.dat"},           // "day" without a number
        {"/cases/day2", "/cases/day2"},
        {"ECG_2.dat", "ECG_2.dat"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HolterCaseFilePath(row.dayPath), row.casePath) << row.dayPath;
}

} // namespace

TEST(CaseFiles, CaseFolderAndNameFromADataFilePath)
{
    struct Row {
        const char* path;
        int days;
        const char* folder;  // empty: no case folder
        const char* name;
    } rows[] = {
        {"/data/20240501090500/20240501090500.DAT", 1, "/data/20240501090500", "20240501090500"},
        {"/data/20240501090500/day2/20240501090500_2.DAT", 3, "/data/20240501090500", "20240501090500"},
        {"D:\\data\\20240501090500\\20240501090500.DAT", 1, "D:/data/20240501090500", "20240501090500"},
        {"D:\\data\\20240501090500\\day2\\20240501090500_2.DAT", 3, "D:/data/20240501090500", "20240501090500"},
        {"/data/Holter File\\C42\\day1/C42_1.DAT", 2, "/data/Holter File/C42", "C42"},  // mixed separators
        {"//data///C42//C42.DAT", 1, "/data/C42", "C42"},
        {"C42/C42.DAT", 1, "C42", "C42"},
        // A multi-day case also drops the day folder of its day-1 path; the one-day name of such a
        // case (as stored for its result files) then names the folder above: the caller's day
        // count must match the path's form.
        {"/data/C42/C42.DAT", 2, "/data", "data"},
        {"/C42.DAT", 1, "", ""},
        {"C42.DAT", 1, "", ""},
        {"/day1/C42_1.DAT", 2, "", ""},
        {"", 1, "", ""},
    };
    for (const Row& r : rows) {
        std::filesystem::path folder = "stale";
        std::string name = "stale";
        EXPECT_EQ(HolterCaseFolder(r.path, r.days, folder, name), *r.folder != 0) << r.path;
        EXPECT_EQ(folder, std::filesystem::path(r.folder)) << r.path;
        EXPECT_EQ(name, r.name) << r.path;
    }
    // Side files are named after the case, never after the data file; the activity diary of a
    // case of several days lies in the case folder, not in a day folder.
    EXPECT_EQ(HolterCaseSideFile("/data/C42/day3/C42_3.DAT", 3, ".Act"), std::filesystem::path("/data/C42/C42.Act"));
    EXPECT_EQ(HolterCaseSideFile("/data/C42/ECG.dat", 1, ".Pac"), std::filesystem::path("/data/C42/C42.Pac"));
    EXPECT_EQ(HolterCaseSideFile("C42.DAT", 1, ".Evt"), std::filesystem::path());
}

TEST(CaseFiles, DayFilePathsAndDaySplit)
{
    EXPECT_EQ(HolterDayDataPath("/data/C42/C42.DAT", 0), "/data/C42/day1/C42_1.DAT");
    EXPECT_EQ(HolterDayDataPath("/data/C42/C42.DAT", 2), "/data/C42/day3/C42_3.DAT");
    EXPECT_EQ(HolterDayDataPath("D:\\data\\C42\\C42.DAT", 1), "D:\\data\\C42\\day2\\C42_2.DAT");
    EXPECT_EQ(HolterDayDataPath("/data/v1.2/C42", 0), "/data/v1.2/day1/C42_1");  // a "." of the folder is no extension
    EXPECT_EQ(HolterDayDataPath("C42.DAT", 0), "day1/C42_1.DAT");
    // The day file names round-trip through the day number and the case folder rule.
    const std::string day2 = HolterDayDataPath("/data/C42/C42.DAT", 1);
    EXPECT_EQ(HolterDayNumber(day2), 2);
    EXPECT_EQ(HolterCaseFilePath(day2), "/data/C42/C42.DAT");
    EXPECT_EQ(HolterCaseSideFile(day2, 2, ".Pac"), std::filesystem::path("/data/C42/C42.Pac"));

    struct Row {
        int64_t seconds;
        int days;
        int64_t first, last;  // seconds of day 1 and of the last day
    } rows[] = {
        {0, 1, 0, 0},
        {1, 1, 1, 1},
        {86400, 1, 86400, 86400},
        {86401, 2, 86400, 1},
        {172800, 2, 86400, 86400},
        {172801, 3, 86400, 1},
        {259200, 3, 86400, 86400},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(HolterDayCount(r.seconds), r.days) << r.seconds;
        EXPECT_EQ(HolterDaySeconds(r.seconds, 1), r.first) << r.seconds;
        EXPECT_EQ(HolterDaySeconds(r.seconds, r.days), r.last) << r.seconds;
        EXPECT_EQ(HolterDaySeconds(r.seconds, r.days + 1), 0) << r.seconds;
        EXPECT_EQ(HolterDaySeconds(r.seconds, 0), 0) << r.seconds;
    }
}
