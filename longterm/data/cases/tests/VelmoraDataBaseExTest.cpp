// Long-term cases in the local case database: a real SQLite file in the test's data folder,
// looked into with the sqlite3 tool.
#include "CaseStoreFixture.h"

#include <HolterCases/VelmoraDataBaseEx.h>

#include <CaseQuery.h>
#include <EcgCheckList.h>
#include <HolterBase/VelmoraDateTime.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <vector>

namespace {

using casetest::CaseStore;
using casetest::RefusingStore;
using casetest::SampleCase;
using casetest::Text;

// Accepts the 8-4-4-4-12 form with upper-case hex digits. Lower-case letters are rejected, so the
// check also pins down the spelling that is stored and later compared as text.
bool IsGuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // above 127 can have.
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Condition texts are protected: reached through a derived class.
struct ConditionTexts : CVelmoraDataBaseEx {
    using CVelmoraDataBaseEx::GetCondition;
    using CVelmoraDataBaseEx::GetField;
    using CVelmoraDataBaseEx::GetLangStr;
    using CVelmoraDataBaseEx::GetWhere;
};

using CaseDatabase = CaseStore;

TEST_F(CaseDatabase, NewCaseGetsTwoGuidsAndSavingAgainKeepsTheOneExamination)
{
    CVelmoraDataBaseEx db;
    SDiagnosisInfo record = SampleCase("Li Lei");
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    // Both ids are written back into the caller's record by the first save. The second save finds
    // the case by this id and updates it, so losing it would create a second examination.
    const std::string caseId = Text(record.CaseId);
    const std::string patientId = Text(record.Patient.PatientId);
    EXPECT_TRUE(IsGuid(caseId)) << caseId;
    EXPECT_TRUE(IsGuid(patientId)) << patientId;
    EXPECT_NE(caseId, patientId);
    EXPECT_EQ(Sql("SELECT ApplicationId || '|' || PatientId || '|' || FirstName FROM Application;"),
              caseId + "|" + patientId + "|Li Lei");
    EXPECT_EQ(Sql("SELECT count(*) FROM Patient;"), "1");

    record.ClinicalInfo = "after review";
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    EXPECT_EQ(Text(record.CaseId), caseId);
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "1");
    std::vector<SDiagnosisInfo> read;
    ASSERT_EQ(db.GetDiagnosisInfo(read, std::set<std::string>{caseId}), CASE_OK);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].ClinicalInfo, "after review");
    EXPECT_EQ(Text(read[0].Patient.PatientId), patientId);
}

TEST_F(CaseDatabase, QuotesAreStoredEscapedAndReadBackWhileTheCallerKeepsThem)
{
    CVelmoraDataBaseEx db;
    SDiagnosisInfo record = SampleCase("O'Brien");
    record.PatientNo = "N'7";
    record.Diagnosis1 = "Sinus rhythm, 'isolated' PVCs";
    // Without an analysis time the sample counts as not yet analysed; it is set so that the
    // diagnosis row checked below exists.
    record.Record.AnalysisTime = record.Record.BeginRecordTime;
    record.Record.DataFilePath = "/cases/o'brien/ECG.dat";
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    EXPECT_EQ(Sql("SELECT FirstName || '|' || PatientNo FROM Application;"), "O#*#Brien|N#*#7");
    EXPECT_EQ(Sql("SELECT FilePath FROM EcgFile WHERE FileType = 100;"), "/cases/o#*#brien/ECG.dat");
    // The first number is the length of the text as stored, after escaping: each of the two quotes
    // grows from one character to three, so the 29 characters of the diagnosis become 33.
    EXPECT_EQ(Sql("SELECT Diagnosis FROM StaticEcg;"), "33,0,0,Sinus rhythm, #*#isolated#*# PVCs");
    // The caller's record keeps its quotes; only the ids came back.
    EXPECT_EQ(record.Patient.Name, "O'Brien");
    EXPECT_EQ(record.Diagnosis1, "Sinus rhythm, 'isolated' PVCs");
    EXPECT_EQ(record.Record.DataFilePath, "/cases/o'brien/ECG.dat");

    std::vector<SDiagnosisInfo> read;
    long total = 0;
    // The search texts are given with plain quotes, just as a user types them, and must still find
    // the escaped columns. The texts that come back are unescaped again.
    ASSERT_EQ(db.GetDiagnosisInfo(read, total, "O'Brien", "N'7", 25, 0, DIAGNOSIS_INFO_ID, 1), CASE_OK);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(read[0].Patient.Name, "O'Brien");
    EXPECT_EQ(read[0].PatientNo, "N'7");
    EXPECT_EQ(read[0].Diagnosis1, "Sinus rhythm, 'isolated' PVCs");
    EXPECT_EQ(read[0].Record.DataFilePath, "/cases/o'brien/ECG.dat");
}

TEST_F(CaseDatabase, ThreeDayCaseReadsItsDiagnosesAndFilesBack)
{
    CVelmoraDataBaseEx db;
    SDiagnosisInfo record = SampleCase("Zhao");
    record.DayCount = 3;
    record.Diagnosis1 = "窦性心律";
    // The "$&" within one day's diagnosis must come back as it is. It must not be taken for the
    // border between two days, which would shift the text of day 3.
    record.Diagnosis2 = "Paroxysmal AF$&2 episodes";
    record.Diagnosis3 = "Sinus rhythm";
    record.Record.AnalysisTime = record.Record.BeginRecordTime;
    record.Record.DataFilePath = "/cases/Z9/day2/ECG_2.dat";
    record.Record.RstFilePath = "/cases/Z9/Z9.Rst";
    record.Record.RstOrgFilePath = "/cases/Z9/Z9.RstOrg";
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    // The kinds 100, 102 and 103 hold the data file, the result file and the original result file.
    // The data path loses its day folder and the "_2", so the entry is the same whichever day was
    // open during the save.
    EXPECT_EQ(Sql("SELECT FileType || ' ' || FilePath FROM EcgFile ORDER BY FileType;"),
              "100 /cases/Z9/ECG.dat\n102 /cases/Z9/Z9.Rst\n103 /cases/Z9/Z9.RstOrg");
    EXPECT_EQ(record.Record.DataFilePath, "/cases/Z9/day2/ECG_2.dat");  // the open day stays the caller's

    SDiagnosisInfo again = record;
    // A value that is not in the database: it has to be overwritten, which proves that the
    // diagnosis was read and not just left over from the copy. The case id in the copy is what
    // finds the row.
    again.Diagnosis1 = "changed";
    ASSERT_EQ(db.GetOneDiagnosisInfo(again), CASE_OK);
    EXPECT_EQ(again.Diagnosis1, "窦性心律");
    EXPECT_EQ(again.Diagnosis2, "Paroxysmal AF$&2 episodes");
    EXPECT_EQ(again.Diagnosis3, "Sinus rhythm");
    EXPECT_EQ(again.DayCount, 3);
    EXPECT_EQ(again.Record.DataFilePath, "/cases/Z9/ECG.dat");
    EXPECT_EQ(again.Record.RstFilePath, "/cases/Z9/Z9.Rst");
    EXPECT_EQ(again.Record.RstOrgFilePath, "/cases/Z9/Z9.RstOrg");
}

TEST_F(CaseDatabase, PagesOfThirtyCases)
{
    CVelmoraDataBaseEx db;
    for (int i = 0; i < 30; ++i) {
        SDiagnosisInfo record = SampleCase("Patient " + std::to_string(i));
        // Name and number both carry the index, so the exact search for "Patient 17" with "N17"
        // further down has a single hit.
        record.PatientNo = "N" + std::to_string(i);
        ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    }
    // The page index counts from zero. With 30 cases, page 4 at 7 a page starts after 28 and holds
    // 2; page 2 at 25 is past the end and is empty without being an error. A page size of 0 gives
    // no rows, yet the total is still 30.
    struct Row {
        int pageSize;
        int pageIndex;
        size_t rows;
    } rows[] = {{25, 0, 25}, {25, 1, 5}, {25, 2, 0}, {40, 0, 30}, {7, 4, 2}, {0, 0, 0}};
    for (const Row& row : rows) {
        std::vector<SDiagnosisInfo> page;
        int total = -1;
        ASSERT_EQ(db.GetAllDiagnosisInfo(page, total, row.pageSize, row.pageIndex, DIAGNOSIS_INFO_ID, 1), CASE_OK);
        EXPECT_EQ(page.size(), row.rows) << row.pageSize << "/" << row.pageIndex;
        EXPECT_EQ(total, 30);
    }
    std::vector<SDiagnosisInfo> ascending;
    int total = 0;
    ASSERT_EQ(db.GetAllDiagnosisInfo(ascending, total, 40, 0, DIAGNOSIS_INFO_ID, 1), CASE_OK);
    // A set drops repeated names, so 30 entries mean that no case was listed twice or left out.
    std::set<std::string> names;
    for (const SDiagnosisInfo& c : ascending)
        names.insert(c.Patient.Name);
    EXPECT_EQ(names.size(), 30u);

    // The old entry and the old total must be cleared when nothing matches. A search without a hit
    // is a success with an empty list, unlike the lookup by case id, which fails when the id is
    // unknown.
    std::vector<SDiagnosisInfo> none{SampleCase("stale")};
    long noneTotal = 5;
    ASSERT_EQ(db.GetDiagnosisInfo(none, noneTotal, "Nobody", "", 25, 0, DIAGNOSIS_INFO_ID, 0), CASE_OK);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(noneTotal, 0);
    std::vector<SDiagnosisInfo> one;
    long oneTotal = 0;
    ASSERT_EQ(db.GetDiagnosisInfo(one, oneTotal, "Patient 17", "N17", 25, 0, DIAGNOSIS_INFO_ID, 0), CASE_OK);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].PatientNo, "N17");
}

TEST_F(CaseDatabase, ReadsThatFindNoRowReturnFailureAndLeaveTheRecord)
{
    CVelmoraDataBaseEx db;
    SDiagnosisInfo stored = SampleCase("Kept");
    ASSERT_EQ(db.SaveDiagnosisInfo(stored), CASE_OK);

    SDiagnosisInfo unknown = SampleCase("Unknown");
    // Well formed but not stored, so the calls below fail for lack of a row and not because of the
    // id's shape.
    const char16_t id[] = u"00000000-0000-4000-8000-000000000000";
    // std::end of the array lies behind the terminating zero, so 37 units are copied and the id is
    // properly closed.
    std::copy(std::begin(id), std::end(id), unknown.CaseId);
    SDiagnosisInfo before = unknown;
    EXPECT_EQ(db.GetOneDiagnosisInfo(unknown), CASE_DB_FAILED);
    EXPECT_EQ(unknown.Patient.Name, before.Patient.Name);
    // The failed read must not write a patient id into the record either.
    EXPECT_EQ(Text(unknown.Patient.PatientId), "");

    std::vector<SDiagnosisInfo> read;
    EXPECT_EQ(db.GetDiagnosisInfo(read, std::set<std::string>{Text(id)}), CASE_DB_FAILED);
    EXPECT_TRUE(read.empty());
    // An empty id in the set is a failure too and does not mean "all cases"; otherwise one unset
    // id could return the whole database.
    EXPECT_EQ(db.GetDiagnosisInfo(read, std::set<std::string>{""}), CASE_DB_FAILED);
    EXPECT_EQ(db.ModifyDiagnosisInfo(unknown), CASE_DB_FAILED);
    EXPECT_EQ(db.DeleteDiagnosisInfo(unknown), CASE_DB_FAILED);
    EXPECT_EQ(db.CheckDiagnosisExist(unknown), 0);
    EXPECT_EQ(db.CheckDiagnosisExist(SDiagnosisInfo{}), 0);
    EXPECT_FALSE(db.CheckIsAnalysisData(""));
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "1");
}

TEST_F(CaseDatabase, ExistenceChecksFlagsAndDeletion)
{
    CVelmoraDataBaseEx db;
    SDiagnosisInfo record = SampleCase("Chen");
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    const std::string caseId = Text(record.CaseId);
    EXPECT_EQ(db.CheckDiagnosisExist(record), 1);
    EXPECT_TRUE(db.CheckIsAnalysisData(caseId));
    EXPECT_EQ(db.CheckExist("Chen", record.PatientNo, record.Record.BeginRecordTime), 1);
    EXPECT_EQ(db.CheckExist("Chen", "other number", record.Record.BeginRecordTime), 0);
    // The examination was made now; a window that begins tomorrow holds none.
    const int64_t tomorrow = CVelmoraDateTime().GetDateTime() + (int64_t{1} << 32);
    EXPECT_EQ(db.CheckExist("Chen", record.PatientNo, tomorrow), 0);

    EXPECT_EQ(Sql("SELECT State FROM Application;"), "1");  // no result yet: state 1
    ASSERT_EQ(db.SetCheckForAnalData(record, true), CASE_OK);
    // SQL counts from 1, so this takes the bytes at offsets 4 and 5 of the stored settings. "0100"
    // is the value 1 with the low byte first, and clearing the mark gives "0000".
    EXPECT_EQ(Sql("SELECT hex(substr(DeviceSet, 5, 2)) FROM ApplicationRecord;"), "0100");
    ASSERT_EQ(db.SetCheckForAnalData(record, false), CASE_OK);
    EXPECT_EQ(Sql("SELECT hex(substr(DeviceSet, 5, 2)) FROM ApplicationRecord;"), "0000");

    // Print and analysis times are set together so that one update has to store the file entry,
    // the print state, the report time and the diagnosis.
    record.Record.PrintTime = record.Record.BeginRecordTime;
    record.Record.AnalysisTime = record.Record.BeginRecordTime;
    record.Diagnosis1 = "Modified";
    record.Record.DataFilePath = "/cases/A1/day2/ECG_2.dat";
    ASSERT_EQ(db.ModifyDiagnosisInfo(record), CASE_OK);
    EXPECT_EQ(Sql("SELECT FilePath FROM EcgFile;"), "/cases/A1/ECG.dat");  // one entry per kind
    EXPECT_EQ(Sql("SELECT PrintStatus || ' ' || (ReportTime <> 0) FROM Application;"), "1 1");
    // The print date is the case's print time, however much later the case is stored again.
    uint64_t printed = 0;
    // The database keeps dates in another format than the case, so the expected value is converted
    // the same way before it is compared as text.
    ASSERT_TRUE(CVelmoraDateTime::HolterTm2ECGTm(printed, record.Record.PrintTime));
    EXPECT_EQ(Sql("SELECT PrintDate FROM Application;"), std::to_string(printed));
    // The second save happens later than the first but must store the same print date; taking the
    // clock at saving time would make the two differ.
    ASSERT_EQ(db.ModifyDiagnosisInfo(record), CASE_OK);
    EXPECT_EQ(Sql("SELECT PrintDate FROM Application;"), std::to_string(printed));
    SDiagnosisInfo read = record;
    ASSERT_EQ(db.GetOneDiagnosisInfo(read), CASE_OK);
    EXPECT_EQ(read.Record.PrintTime, record.Record.PrintTime);
    // The leading 8 is the length of "Modified", and a single row shows that the second save
    // replaced the diagnosis.
    EXPECT_EQ(Sql("SELECT Diagnosis FROM StaticEcg;"), "8,0,0,Modified");

    ASSERT_EQ(db.DeleteDiagnosisInfo(record), CASE_OK);
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "0");
    EXPECT_EQ(db.CheckDiagnosisExist(record), 0);
}

TEST_F(CaseDatabase, NamelessCasesAreNotStored)
{
    CVelmoraDataBaseEx db;
    SDiagnosisInfo nameless = SampleCase("");
    // A day path on purpose: a refused case must come back unchanged, so the name has to be
    // checked before the path is turned into the case path.
    nameless.Record.DataFilePath = "/cases/A/day2/ECG_2.dat";
    EXPECT_EQ(db.SaveDiagnosisInfo(nameless), CASE_NO_NAME);
    EXPECT_EQ(db.InsertImportCase(nameless), CASE_NO_NAME);
    EXPECT_EQ(db.UpdateDiagnosisInfo(nameless), CASE_NO_NAME);
    EXPECT_EQ(nameless.Record.DataFilePath, "/cases/A/day2/ECG_2.dat");
    EXPECT_EQ(Text(nameless.CaseId), "");
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "0");

    SDiagnosisInfo named = SampleCase("Imported");
    named.Record.DataFilePath = "/cases/A/day2/ECG_2.dat";
    // With a name, UpdateDiagnosisInfo rewrites the path in the caller's own record and reports
    // success, but it creates no row. The insert below is what stores the case.
    EXPECT_EQ(db.UpdateDiagnosisInfo(named), CASE_OK);
    EXPECT_EQ(named.Record.DataFilePath, "/cases/A/ECG.dat");
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "0");
    EXPECT_EQ(db.InsertImportCase(named), CASE_OK);
    EXPECT_EQ(Sql("SELECT count(*) FROM Application;"), "1");
}

TEST_F(CaseDatabase, RefusedStoreStepFailsAfterTheExaminationWasWritten)
{
    // One real store serves all rows; each wrapper around it refuses a different step, and its
    // empty Release leaves the real store for the next row.
    casetest::StorePtr real = NewStore();
    ASSERT_NE(real, nullptr);
    struct Row {
        const char* refused;
        // AddCheck creates the examination, so refusing it leaves nothing behind. The other two
        // steps run afterwards, and their failure does not take the examination back although the
        // save as a whole reports failure.
        bool written;   // whether the examination stays in the database
    } rows[] = {{"SetAppState", true}, {"UpdateFile", true}, {"AddCheck", false}};
    for (const Row& row : rows) {
        RefusingStore store(real.get(), {row.refused});
        CVelmoraDataBaseEx db(&store);
        // The refused step is part of the name, because the rows of earlier loop turns stay in the
        // same database and must not be counted again.
        SDiagnosisInfo record = SampleCase(std::string("Print ") + row.refused);
        record.Record.PrintTime = record.Record.BeginRecordTime;
        EXPECT_EQ(db.SaveDiagnosisInfo(record), CASE_DB_FAILED) << row.refused;
        EXPECT_EQ(Sql("SELECT count(*) FROM Application WHERE FirstName = 'Print " + std::string(row.refused) + "';"),
                  row.written ? "1" : "0")
            << row.refused;
    }
}

TEST_F(CaseDatabase, WithoutTheStoreEveryOperationFails)
{
    CVelmoraDataBaseEx db(nullptr);
    SDiagnosisInfo record = SampleCase("Nobody");
    EXPECT_EQ(db.InitDataBase(), 0);
    // The lambdas share the record by reference, so the check at the end of the test, that no case
    // id was set, holds for the whole series.
    const std::pair<const char*, std::function<int()>> operations[] = {
        {"SaveDiagnosisInfo", [&] { return db.SaveDiagnosisInfo(record); }},
        {"ModifyDiagnosisInfo", [&] { return db.ModifyDiagnosisInfo(record); }},
        {"InsertImportCase", [&] { return db.InsertImportCase(record); }},
        {"DeleteDiagnosisInfo", [&] { return db.DeleteDiagnosisInfo(record); }},
        {"GetOneDiagnosisInfo", [&] { return db.GetOneDiagnosisInfo(record); }},
        {"SetCheckForAnalData", [&] { return db.SetCheckForAnalData(record, true); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_EQ(operation(), CASE_DB_FAILED) << name;
    // Old entries and an old total must be cleared even when the call fails, so a caller that
    // shows the list anyway does not show the previous result.
    std::vector<SDiagnosisInfo> read{SampleCase("stale")};
    long total = 9;
    EXPECT_EQ(db.GetDiagnosisInfo(read, total, "", "", 25, 0, DIAGNOSIS_INFO_ID, 1), CASE_DB_FAILED);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(total, 0);
    read.push_back(SampleCase("stale"));
    EXPECT_EQ(db.GetDiagnosisInfo(read, std::set<std::string>{"X"}), CASE_DB_FAILED);
    EXPECT_TRUE(read.empty());
    // The checks have no error value: without a store they answer "not there", the same as for an
    // unknown case.
    EXPECT_EQ(db.CheckDiagnosisExist(record), 0);
    EXPECT_EQ(db.CheckExist("Nobody", "", 0), 0);
    EXPECT_FALSE(db.CheckIsAnalysisData("X"));
    EXPECT_EQ(Text(record.CaseId), "");
}

TEST_F(CaseDatabase, TheWorkstationListShowsTheStoredCase)
{
    // The first database object is gone after the inner block, so the workstation's store sees
    // what reached the file and not the state of a shared object.
    SDiagnosisInfo record = SampleCase("王芳");
    {
        CVelmoraDataBaseEx db;
        ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    }
    // The workstation's own object of the store, on the same file.
    casetest::StorePtr store = NewStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->OpenDatabase(platform::Utf8ToUtf16(DatabasePath().string())), 0);
    tagQueryConditon condition{};
    condition.PageSize = 10;
    // The result holds plain pointers to arrays owned by the caller. Their length must be at least
    // PageSize, since the store fills up to that many entries in each.
    std::vector<ECGCheckListEx> rows(10);
    std::vector<tagECGPatient> patients(10);
    std::vector<tagDeviceSet> settings(10);
    tagQueryResult result{};
    result.CheckLists = rows.data();
    result.Patients = patients.data();
    result.DeviceSets = settings.data();
    ASSERT_EQ(store->LocalGetApplicationList(condition, result), 0);
    ASSERT_EQ(result.Count, 1);
    EXPECT_EQ(Text(rows[0].ApplicationId), Text(record.CaseId));
    EXPECT_EQ(Text(rows[0].PatientName), "王芳");
    EXPECT_EQ(Text(rows[0].PatientNo), record.PatientNo);
    EXPECT_EQ(Text(rows[0].ReportDoctor), "Dr Wang");
    // The sample patient is female (long-term code 1): the workstation's code for female is 2.
    EXPECT_EQ(rows[0].Sex, 2);
    EXPECT_EQ(patients[0].Sex, 2);
    EXPECT_EQ(settings[0].LeadType, 12);
    EXPECT_EQ(settings[0].MeasureCount, 96);
    // Filed as a long-term examination: the workstation opens it by that kind (a kind-0 row is
    // looked for as a 12-lead record and answers "file not found"), also after an update.
    EXPECT_EQ(rows[0].CheckItem, kCaseCheckItem);
    {
        CVelmoraDataBaseEx db;
        // This second save takes the update path, because the record now has its case id. It must
        // keep the kind of the examination, which the repeated list call reads into the same
        // arrays.
        record.FreeText = "edited";
        ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    }
    ASSERT_EQ(store->LocalGetApplicationList(condition, result), 0);
    ASSERT_EQ(result.Count, 1);
    EXPECT_EQ(rows[0].CheckItem, kCaseCheckItem);

    // A resting ECG of the workstation in the same database is no long-term case: the case
    // list neither lists nor counts it, with or without a query text.
    tagECGCheckList resting{};
    resting.CheckItem = 0;
    tagECGPatient restingPatient{};
    // The two characters are copied without a terminator; the zero-initialised rest of the field
    // provides it.
    std::copy_n(u"王芳", 2, restingPatient.FirstName);
    std::u16string restingId;
    ASSERT_EQ(store->LocalAddCheck(restingId, resting, u"P-REST", u"A-REST", restingPatient, tagDeviceSet{}, 0), 0);
    CVelmoraDataBaseEx db;
    // The resting patient has the same name as the stored case, so the pattern "%芳%" fits both
    // rows. A total of 1 therefore comes from the kind of the examination and not from the text.
    for (const char* pattern : {"", "%芳%"}) {
        std::vector<SDiagnosisInfo> page;
        long total = 0;
        ASSERT_EQ(db.GetDiagnosisInfoLike(page, total, pattern, "", 10, 0), CASE_OK);
        EXPECT_EQ(total, 1) << pattern;
        ASSERT_EQ(page.size(), 1u) << pattern;
        EXPECT_EQ(Text(page[0].CaseId), Text(record.CaseId));
    }
}

TEST(CaseConditionTexts, FieldsOperatorsAndWhere)
{
    // The third value selects the operator and the fourth the form of the value: 5 with 2 gives "
    // like " and a quoted text, 1 with 0 gives "=" and a bare number with a space on each side.
    // Conditions are joined by "and".
    EXPECT_EQ(ConditionTexts::GetWhere({{PATIENT_INFO_NAME, "Li", 5, 2}, {DIAGNOSIS_INFO_ID, "7", 1, 0}}),
              "PATIENT_INFO_NAME like 'Li' and DIAGNOSIS_INFO_ID= 7 ");
    // No field and operator -1 both give empty text, so the value stands alone as a ready-made
    // condition.
    EXPECT_EQ(ConditionTexts::GetWhere({{FIELD_NONE, "1=1", -1, 0}}), "1=1");
    EXPECT_EQ(ConditionTexts::GetWhere({}), "");
    struct Row {
        int field;
        const char* name;
    } fields[] = {{0, "DIAGNOSIS_INFO_ID"}, {1, "DIAGNOSIS_INFO_CASE_ID"}, {2, "PATIENT_INFO_ID"},
                  {3, "PATIENT_INFO_NAME"}, {4, "RECORD_INFO_ID"}, {11, "RECORD_INFO_DATAPATH"},
                  {-1, ""}, {5, ""}, {12, ""}};
    // Numbers without a field name, such as 5 and 12, give an empty text. Operators behave
    // differently: -1 is empty, but other unknown kinds such as 6 or -2 fall back to "=".
    for (const Row& row : fields)
        EXPECT_EQ(ConditionTexts::GetField(static_cast<EFieldNo>(row.field)), row.name) << row.field;
    struct Op {
        int kind;
        const char* text;
    } operators[] = {{-1, ""}, {0, "<"}, {1, "="}, {2, ">"}, {3, "<="}, {4, ">="}, {5, " like "}, {6, "="}, {-2, "="}};
    for (const Op& op : operators)
        EXPECT_EQ(ConditionTexts::GetCondition(op.kind), op.text) << op.kind;
    EXPECT_EQ(ConditionTexts::GetLangStr(), "CN");
}

} // namespace

TEST(CaseTextLike, WildcardsEscapesAndCase)
{
    // A backslash takes the next character literally: the pattern %50\%% asks for "50%" followed
    // by anything, so "500" fails. "_" stands for one whole character, which is three bytes in
    // "张_丰". A pattern has to cover the entire text, so "a" does not match "ab", but an empty
    // pattern accepts everything. "%a%ab" on "aaab" works only if the matcher tries later
    // positions after a first attempt fails.
    struct Row {
        const char* text;
        const char* pattern;
        bool match;
    } rows[] = {
        {"O'Brien", "%O'Brien%", true},   {"Mary O'Brien-Smith", "%o'brien%", true},
        {"OBrien", "%O'Brien%", false},   {"50%", "%50\\%%", true},
        {"500", "%50\\%%", false},        {"a_b", "%a\\_b%", true},
        {"axb", "%a\\_b%", false},        {"axb", "%a_b%", true},
        {"张三丰", "%三%", true},           {"张三丰", "张_丰", true},
        {"", "", true},                   {"anything", "", true},
        {"", "%", true},                  {"ab", "a", false},
        {"aaab", "%a%ab", true},          {"back\\slash", "%k\\\\s%", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CVelmoraDataBaseEx::TextMatchesLike(row.text, row.pattern), row.match)
            << row.text << " ~ " << row.pattern;
}

TEST_F(CaseDatabase, PatternQueryPagesTheMatchesAndTakesQuotesAndWildcardsLiterally)
{
    CVelmoraDataBaseEx db;
    // The names come in pairs that differ just where a quote, "%" or "_" could be misread: a
    // pattern that loses its escape would find both of a pair.
    const char* names[] = {"O'Brien", "OBrien", "50%", "500", "a_b", "axb"};
    for (const char* name : names) {
        SDiagnosisInfo record = SampleCase(name);
        ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    }
    for (int i = 0; i < 7; ++i) {
        SDiagnosisInfo record = SampleCase("Many " + std::to_string(i));
        // These numbers start with "M", unlike that of the sample, so the name pattern and the
        // number pattern in the paging loop select the same seven cases.
        record.PatientNo = "M" + std::to_string(i);
        ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    }
    struct Row {
        const char* pattern;
        const char* only;
    } rows[] = {{"%O'Brien%", "O'Brien"}, {"%50\\%%", "50%"}, {"%a\\_b%", "a_b"}};
    for (const Row& row : rows) {
        std::vector<SDiagnosisInfo> page;
        long total = -1;
        ASSERT_EQ(db.GetDiagnosisInfoLike(page, total, row.pattern, "", 20, 0), CASE_OK);
        ASSERT_EQ(page.size(), 1u) << row.pattern;
        EXPECT_EQ(total, 1);
        EXPECT_EQ(page[0].Patient.Name, row.only);
    }
    // Pages of the matches: 7 cases of pattern "Many%" at 3 a page.
    std::set<std::string> seen;
    for (int index = 0; index < 3; ++index) {
        std::vector<SDiagnosisInfo> page;
        long total = 0;
        ASSERT_EQ(db.GetDiagnosisInfoLike(page, total, "Many%", "%M%", 3, index), CASE_OK);
        EXPECT_EQ(total, 7);
        // Seven matches at three a page give 3, 3 and 1, while the total stays 7 on all three
        // pages.
        EXPECT_EQ(page.size(), index < 2 ? 3u : 1u);
        for (const SDiagnosisInfo& c : page)
            seen.insert(c.Patient.Name);
    }
    // Seven different names over three pages mean that the pages neither overlap nor leave a gap,
    // so the order must be the same from one call to the next.
    EXPECT_EQ(seen.size(), 7u);
    std::vector<SDiagnosisInfo> all;
    long total = 0;
    ASSERT_EQ(db.GetDiagnosisInfoLike(all, total, "", "", 100, 0), CASE_OK);
    // Empty patterns switch the filter off: the 6 single names and the 7 numbered ones give 13.
    EXPECT_EQ(total, 13);
    EXPECT_EQ(all.size(), 13u);
    // Texts that would change a statement built from them match nothing and change nothing.
    for (const char* hostile : {"x' OR '1'='1", "%'; DELETE FROM Application; --", "\\", "%\\"}) {
        std::vector<SDiagnosisInfo> page;
        long matches = -1;
        // Each text is used for the name and the number at once. The two that end in a lone
        // backslash must also run without an error; no stored name here contains a backslash, so
        // they find nothing.
        ASSERT_EQ(db.GetDiagnosisInfoLike(page, matches, hostile, hostile, 20, 0), CASE_OK) << hostile;
        EXPECT_EQ(matches, 0) << hostile;
    }
    // Counting again shows that all 13 cases are still there after the texts holding SQL
    // fragments.
    ASSERT_EQ(db.GetDiagnosisInfoLike(all, total, "", "", 100, 0), CASE_OK);
    EXPECT_EQ(total, 13);
}

// The database's matching is the list's own rule (TextMatchesLike): every text against every
// pattern of the rule's table, each case stored under the text as its name.
TEST_F(CaseDatabase, DatabaseMatchesPatternsAsTheListsRuleDoes)
{
    // "end\\" is a name that ends in one backslash. The last two patterns end in one as well,
    // where no character is left to escape, so both matchers have to treat that case alike.
    const std::vector<std::string> texts = {"O'Brien", "Mary O'Brien-Smith", "OBrien", "50%", "500", "a_b", "axb",
                                            "张三丰", "ab", "aaab", "back\\slash", "end\\"};
    const std::vector<std::string> patterns = {"%O'Brien%", "%o'brien%", "%50\\%%", "%a\\_b%", "%a_b%", "%三%",
                                               "张_丰", "%", "a", "%a%ab", "%k\\\\s%", "%\\", "end\\"};
    CVelmoraDataBaseEx db;
    for (const std::string& text : texts) {
        SDiagnosisInfo record = SampleCase(text);
        ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK) << text;
    }
    for (const std::string& pattern : patterns) {
        // The expected set is computed with TextMatchesLike and not written down. A change to the
        // rule itself therefore goes unnoticed here and is caught by the table in CaseTextLike;
        // this test finds a difference between the two matchers.
        std::set<std::string> expected;
        for (const std::string& text : texts)
            if (CVelmoraDataBaseEx::TextMatchesLike(text, pattern))
                expected.insert(text);
        std::vector<SDiagnosisInfo> page;
        long total = -1;
        // The page size of 50 is larger than the number of stored cases, so one page holds all
        // matches and paging plays no part.
        ASSERT_EQ(db.GetDiagnosisInfoLike(page, total, pattern, "", 50, 0), CASE_OK) << pattern;
        std::set<std::string> found;
        for (const SDiagnosisInfo& c : page)
            found.insert(c.Patient.Name);
        EXPECT_EQ(found, expected) << pattern;
        // The set of names would hide a case listed twice; comparing the total with the number of
        // expected names guards the count as well.
        EXPECT_EQ(total, static_cast<long>(expected.size())) << pattern;
    }
}
