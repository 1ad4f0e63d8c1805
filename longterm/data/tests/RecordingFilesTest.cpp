// Day folders and day numbers of multi-day recordings.
#include <HolterRecording/RecordingFiles.h>

#include <gtest/gtest.h>

namespace {

TEST(RecordingFiles, DayFolderAndDayNumber)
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
