// The open long-term case.
#include "CaseStoreFixture.h"

#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

namespace {

using casetest::CaseStore;
using casetest::SampleCase;
using casetest::Text;

TEST(PatientManager, FreshValues)
{
    const CPatientManager fresh;
    EXPECT_EQ(fresh.GetClientType(), 1);
    EXPECT_EQ(fresh.GetVeriyFlag(), 0);
    EXPECT_EQ(fresh.GetDiagnoseStatus(), 0);
    EXPECT_EQ(fresh.GetCurrentAnalyDay(), 1);  // the default day count
    // Starts from zero so that the check on the date proves GetBeginTime wrote to it.
    CVelmoraDateTime begin(0, 0);
    fresh.GetBeginTime(begin);
    EXPECT_NE(begin.GetDateTime(), 0);  // the time of creation
    EXPECT_EQ(begin.GetTickCount(), 0);
    EXPECT_EQ(CPatientManager::GetPatientInInstance(), CPatientManager::GetPatientInInstance());

    CPatientManager manager;
    // The day is remembered as given and limited to the day count when it is read. With one day
    // the 2 reads as 1; once the case has three days the same 2 comes back without being set
    // again; with a day count of 0 it reads as 0.
    manager.SetCurrentAnalyDay(2);
    EXPECT_EQ(manager.GetCurrentAnalyDay(), 1);
    SDiagnosisInfo threeDays = SampleCase("A");
    threeDays.DayCount = 3;
    manager.SetDiagnosisInfo(threeDays);
    EXPECT_EQ(manager.GetCurrentAnalyDay(), 2);
    threeDays.DayCount = 0;
    manager.SetDiagnosisInfo(threeDays);
    EXPECT_EQ(manager.GetCurrentAnalyDay(), 0);
}

TEST(PatientManager, DiagnosisShownForTheDayOfTheDataFile)
{
    struct Row {
        int days;
        const char* dataFile;
        const char* shown;
    } rows[] = {
        {3, "/cases/A/day2/ECG_2.dat", "day two"},
        {3, "/cases/A/day3/ECG_3.dat", "day three"},
        {3, "/cases/A/day1/ECG_1.dat", "A\r\nB"},
        {3, "/cases/A/ECG.dat", "caller"},            // no day number: the caller's text
        {3, "/cases/A/day4/ECG_4.dat", "caller"},
        {2, "/cases/my_case/ECG.dat", "caller"},     // "_" of a folder is no day number
        {1, "/cases/A/day2/ECG_2.dat", "A\r\nB"},     // a one-day case shows day 1
    };
    for (const Row& row : rows) {
        CPatientManager manager;
        SDiagnosisInfo info;
        info.DayCount = row.days;
        // The "$&" inside a stored diagnosis marks a line break and is shown as "\r\n". The other
        // two days hold plain texts, so the shown text tells which day was picked.
        info.Diagnosis1 = "A$&B";
        info.Diagnosis2 = "day two";
        info.Diagnosis3 = "day three";
        info.Record.DataFilePath = row.dataFile;
        manager.SetDiagnosisInfo(info);
        // GetDiagnosis leaves its argument untouched when the file's day has no diagnosis in the
        // case, so this starting text has to survive in those rows.
        std::string text = "caller";
        manager.GetDiagnosis(text);
        EXPECT_EQ(text, row.shown) << row.dataFile;
    }
}

TEST(PatientManager, BeginTimeFollowsWholeRecordsOnly)
{
    CPatientManager manager;
    SDiagnosisInfo info = SampleCase("A");
    manager.SetDiagnosisInfo(info);
    CVelmoraDateTime begin;
    manager.GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), info.Record.BeginRecordTime);

    SRecordInfo record = info.Record;
    // Moves the start so that the new value can be told from the one taken over with the whole
    // case.
    record.BeginRecordTime += 1000;
    manager.SetRecordInfo(record);
    manager.GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), record.BeginRecordTime);

    SPatientInfo patient = info.Patient;
    patient.Name = "B";
    manager.SetPatientInfo(patient);
    manager.GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), record.BeginRecordTime);
    // An explicit begin time replaces the one from the record, but its tick count of 5 is dropped
    // and reads back as 0.
    manager.SetBeginTime(CVelmoraDateTime(777, 5));
    manager.GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), 777);
    EXPECT_EQ(begin.GetTickCount(), 0);

    SWaveInfo wave;
    wave.PaperSpeed = 50.0f;
    // 65736 does not fit the 16-bit rate of the wave description; the low sixteen bits give 200.
    // The paper speed set above is the caller's and must pass through GetWaveInfo unchanged.
    record.SampleRate = 65536 + 200;
    record.LeadType = 3;
    manager.SetRecordInfo(record);
    manager.GetWaveInfo(wave);
    EXPECT_EQ(wave.SampleRate, 200);
    EXPECT_EQ(wave.LeadType, 3);
    EXPECT_EQ(wave.PaperSpeed, 50.0f);
}

TEST(PatientManager, DoctorsAreMatchedByTheirId)
{
    CPatientManager manager;
    SDiagnosisInfo info = SampleCase("A");
    // Two different ids, so an update can hit one role and miss the other. Doctor 5 below matches
    // neither and must change nothing, while doctor 9 replaces the details of the report doctor
    // alone.
    info.AdviceDoctor.DoctorId = 4;
    info.ReportDoctor.DoctorId = 9;
    manager.SetDiagnosisInfo(info);

    SDoctorInfo other;
    other.DoctorId = 5;
    other.DoctorName = "Dr Nobody";
    manager.UpdateDoctorInfo(other);
    SDiagnosisInfo now;
    manager.GetDiagnosisInfo(now);
    EXPECT_EQ(now.AdviceDoctor.DoctorName, "Dr Li");
    EXPECT_EQ(now.ReportDoctor.DoctorName, "Dr Wang");

    SDoctorInfo report;
    report.DoctorId = 9;
    report.DoctorNo = "D9";
    report.DoctorName = "Dr Sun";
    report.SignaturePath = "/sign/sun.png";
    manager.UpdateDoctorInfo(report);
    manager.GetDiagnosisInfo(now);
    EXPECT_EQ(now.ReportDoctor.DoctorName, "Dr Sun");
    EXPECT_EQ(now.ReportDoctor.SignaturePath, "/sign/sun.png");
    EXPECT_EQ(now.ReportDoctor.DoctorId, 9);
    EXPECT_EQ(now.AdviceDoctor.DoctorName, "Dr Li");
}

using OpenCase = CaseStore;

TEST_F(OpenCase, SavingKeepsTheOpenCaseReadableAndStoresIt)
{
    CPatientManager manager;
    SDiagnosisInfo info = SampleCase("O'Neil");
    info.DayCount = 2;
    info.Diagnosis1 = "Day 'one'";
    info.Diagnosis2 = "Day two";
    // The sample has no analysis time; it is set here because the diagnoses are read back from the
    // database further down.
    info.Record.AnalysisTime = info.Record.BeginRecordTime;
    info.Record.DataFilePath = "/cases/N1/day2/ECG_2.dat";
    ASSERT_EQ(manager.SaveDiagnosisInfo(info), CASE_OK);
    SDiagnosisInfo open;
    manager.GetDiagnosisInfo(open);
    // Quotes are escaped for storage, but the open case must keep the readable form. The day path
    // stays as well, while the database gets the case path, as the later read shows.
    EXPECT_EQ(open.Patient.Name, "O'Neil");          // the report prints the quotes
    EXPECT_EQ(open.Diagnosis1, "Day 'one'");
    EXPECT_EQ(open.Record.DataFilePath, "/cases/N1/day2/ECG_2.dat");
    EXPECT_EQ(Text(open.CaseId).size(), 36u);
    EXPECT_EQ(Sql("SELECT FirstName FROM Application;"), "O#*#Neil");

    // Saving again updates the same examination.
    SRecordInfo record = open.Record;
    record.TimeLenth = 3600;
    manager.SaveRecordInfo(record);
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "1");
    // The copy supplies the case id for the lookup. Its old duration is overwritten with the
    // stored 3600, and its day-2 path turns into the case path "/cases/N1/ECG.dat".
    SDiagnosisInfo fromDatabase = open;
    manager.GetOneDiagnosisInfo(fromDatabase);
    EXPECT_EQ(fromDatabase.Record.TimeLenth, 3600);
    EXPECT_EQ(fromDatabase.Diagnosis2, "Day two");
    EXPECT_EQ(fromDatabase.Record.DataFilePath, "/cases/N1/ECG.dat");
    EXPECT_EQ(manager.DiagnosisCaseExist(fromDatabase), 1);
    EXPECT_EQ(manager.SetAnalCheck(open, true), CASE_OK);

    // A case without a name is turned down before anything is written, so the count stays at 1.
    SDiagnosisInfo nameless = SampleCase("");
    EXPECT_EQ(manager.SaveImportCase(nameless), CASE_NO_NAME);
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "1");
}

TEST_F(OpenCase, BeginTimeIsTakenEvenWhenTheDatabaseFails)
{
    // A folder where the database file should be: the database cannot be opened.
    std::filesystem::create_directories(DatabasePath());
    // The begin time must follow the new case even though the save fails, because the recording
    // being viewed depends on it and not on the database. The open case gets no id, since no
    // examination was created.
    CPatientManager manager;
    SDiagnosisInfo info = SampleCase("Fails");
    info.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2023-11-02 22:10:05");
    EXPECT_EQ(manager.SaveDiagnosisInfo(info), CASE_DB_FAILED);
    CVelmoraDateTime begin;
    manager.GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), info.Record.BeginRecordTime);
    SDiagnosisInfo open;
    manager.GetDiagnosisInfo(open);
    EXPECT_EQ(Text(open.CaseId), "");
    EXPECT_EQ(manager.SetAnalCheck(info, true), CASE_DB_FAILED);
    // The call with 0 reports success although this same database cannot be opened, unlike the
    // call with a case just above.
    EXPECT_EQ(manager.SetAnalCheck(0, true), CASE_OK);
}

} // namespace
