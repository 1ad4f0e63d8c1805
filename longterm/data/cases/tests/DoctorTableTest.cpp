// The doctors of the long-term module in the case database: a real SQLite file in the test's
// data folder, looked into with the sqlite3 tool.
#include "CaseStoreFixture.h"

#include <HolterCases/VelmoraDataBaseEx.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using casetest::CaseStore;
using Doctors = CaseStore;

// DoctorId keeps its default of -1, which makes SaveDoctorInfo add a new row; a test that wants to
// address an existing row sets the id itself.
SDoctorInfo Doctor(const std::string& no, const std::string& name, const std::string& path)
{
    SDoctorInfo doctor;
    doctor.DoctorNo = no;
    doctor.DoctorName = name;
    doctor.SignaturePath = path;
    return doctor;
}

TEST_F(Doctors, AddModifyAndDeleteRoundTripInAddingOrder)
{
    // The first database object is destroyed at the end of the inner block, so the second one
    // further down must read the doctors from the file and cannot rely on anything kept in memory.
    std::vector<SDoctorInfo> read;
    {
        CVelmoraDataBaseEx db;
        ASSERT_EQ(db.GetDoctorInfo(read), CASE_OK);
        EXPECT_TRUE(read.empty());
        SDoctorInfo wang = Doctor("D02", "王医生", "/sig/D02.bmp");
        SDoctorInfo li = Doctor("D01", "O'Neil", "");
        ASSERT_EQ(db.SaveDoctorInfo(wang), CASE_OK);
        ASSERT_EQ(db.SaveDoctorInfo(li), CASE_OK);
        // The save writes the new id back into the caller's record. Growing ids are what the
        // adding order of the later read is compared with: D02 comes before D01.
        EXPECT_GT(wang.DoctorId, 0);
        EXPECT_GT(li.DoctorId, wang.DoctorId);
    }
    // Stored escaped like the case texts, in a second object's view as well.
    EXPECT_EQ(Sql("SELECT group_concat(DoctorNo || '|' || DoctorName, ';') FROM HolterDoctor;"),
              "D02|王医生;D01|O#*#Neil");
    CVelmoraDataBaseEx db;
    ASSERT_EQ(db.GetDoctorInfo(read), CASE_OK);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].DoctorNo, "D02");
    EXPECT_EQ(read[0].DoctorName, "王医生");
    EXPECT_EQ(read[0].SignaturePath, "/sig/D02.bmp");
    EXPECT_EQ(read[1].DoctorName, "O'Neil");

    // The copy carries the id of the stored row, and that id alone decides that the save replaces;
    // even the doctor's number is changed here.
    SDoctorInfo changed = read[1];
    changed.DoctorNo = "D03";
    changed.SignaturePath = "/sig/D03.bmp";
    ASSERT_EQ(db.SaveDoctorInfo(changed), CASE_OK);
    EXPECT_EQ(changed.DoctorId, read[1].DoctorId);  // replaced, not added
    ASSERT_EQ(db.DeleteDoctorInfo(read[0]), CASE_OK);

    std::vector<SDoctorInfo> after;
    ASSERT_EQ(db.GetDoctorInfo(after), CASE_OK);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].DoctorId, read[1].DoctorId);
    EXPECT_EQ(after[0].DoctorNo, "D03");
    EXPECT_EQ(after[0].DoctorName, "O'Neil");
    EXPECT_EQ(after[0].SignaturePath, "/sig/D03.bmp");
}

TEST_F(Doctors, UnknownIdsAndAMissingDatabaseAreFailures)
{
    CVelmoraDataBaseEx db;
    SDoctorInfo ghost = Doctor("X", "Ghost", "");
    // An id that is set but not in the table must fail instead of falling back to adding a row,
    // which the empty read below confirms.
    ghost.DoctorId = 42;
    EXPECT_EQ(db.SaveDoctorInfo(ghost), CASE_DB_FAILED);
    EXPECT_EQ(db.DeleteDoctorInfo(ghost), CASE_DB_FAILED);
    std::vector<SDoctorInfo> read;
    ASSERT_EQ(db.GetDoctorInfo(read), CASE_OK);
    EXPECT_TRUE(read.empty());

    CVelmoraDataBaseEx none(nullptr);
    SDoctorInfo fresh = Doctor("N", "New", "");
    EXPECT_EQ(none.SaveDoctorInfo(fresh), CASE_DB_FAILED);
    // A failed save leaves the id at -1, so the same record can still be saved as new later.
    EXPECT_EQ(fresh.DoctorId, -1);
    EXPECT_EQ(none.GetDoctorInfo(read), CASE_DB_FAILED);
    EXPECT_EQ(none.DeleteDoctorInfo(ghost), CASE_DB_FAILED);
}

} // namespace
