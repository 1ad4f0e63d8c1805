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
