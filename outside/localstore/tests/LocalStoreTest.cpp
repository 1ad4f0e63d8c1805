// The local case database library, loaded by name as the workstation loads it.
#include <ISqliteDb.h>

#include <platform/Library.h>
#include <platform/Text.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Utf8ToUtf16;

// Exercises the case database through the ISqliteDb interface, with a fresh database file in a
// temporary folder for each test. The LocalStore fixture loads the library, takes the factory from
// it and opens the file; objects go back through Release, hence the deleter. Tests store
// examinations with Add and read them into the caller-owned buffers of Page, or use SQL with bound
// values to plant and inspect rows. Return codes differ by group: OpenDatabase, Prepare and the
// Local calls answer 0 for success, while Connect, ExecuteSql and Query answer 1 and QueryCount
// answers the number itself.
struct DbDeleter {
    void operator()(ISqliteDb* db) const { if (db != nullptr) db->Release(); }
};
using DbPtr = std::unique_ptr<ISqliteDb, DbDeleter>;

// Copies at most N - 1 units into a field zeroed beforehand, so the text ends in a zero even when
// cut: in a char16_t[8], ten units of text leave seven and the terminator. An empty text just
// clears the field, which the list filters below treat as no restriction.
template <std::size_t N>
void Put(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(char16_t));
}

// The bound is tested before the unit is read, so a field filled to capacity without a terminator
// gives all N units and the loop never leaves the array.
template <std::size_t N>
std::u16string Get(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::u16string(field, n);
}

class LocalStore : public ::testing::Test {
protected:
    // An ASSERT that fails leaves SetUp at once and GoogleTest then skips the test body, so the
    // tests can use db_ without checking it.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "localstore-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // folder_ can take the name only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_TRUE(library_.Open("LocalStore")) << library_.LastError();
        factory_ = library_.Function<GetDbCtrlFn>("GetDbCtrl");
        ASSERT_NE(factory_, nullptr);
        db_ = Make();
        ASSERT_EQ(db_->OpenDatabase(Utf8ToUtf16(Path().string())), 0);
    }
    void TearDown() override
    {
        // Release runs code of the loaded library, so the object goes first, while the library is
        // still there and before its file is deleted.
        db_.reset();
        std::error_code error;
        // The overload with an error code does not throw, so a failed cleanup does not turn into a
        // test failure.
        std::filesystem::remove_all(folder_, error);
    }
    DbPtr Make() { return DbPtr(factory_()); }
    std::filesystem::path Path() const { return folder_ / "TavrinDB.db"; }

    // Stores one examination and returns the id the call wrote back, which callers can compare
    // with the one they asked for. Patient number and patient id are derived from the case id: "d"
    // gives "P-d" and "patient-d". The check inside is an EXPECT because a fatal ASSERT works only
    // in functions that return void.
    std::u16string Add(std::u16string_view caseId, std::u16string_view name, uint64_t adviceTime, uint8_t checkItem = 0,
                       uint32_t state = 0)
    {
        tagECGCheckList check{};
        tagECGPatient patient{};
        tagDeviceSet device{};
        Put(patient.FirstName, name);
        Put(check.PatientNo, u"P-" + std::u16string(caseId));
        check.AdviceTime = adviceTime;
        check.CheckItem = checkItem;
        check.State = state;
        // Sex 1 and sample rate 500 are nonzero, so the paging test can tell a filled row from the
        // zeroed buffers of a new Page.
        patient.Sex = 1;
        device.SampleRate = 500;
        std::u16string id;
        EXPECT_EQ(db_->LocalAddCheck(id, check, u"patient-" + std::u16string(caseId), std::u16string(caseId), patient,
                                     device, 0xFFFFFFFFu),
                  0);
        return id;
    }

    // Owns the arrays that a list query fills; result holds raw pointers into the three vectors.
    // They must not be resized afterwards, and a copied Page would still point into the original.
    // The size must be at least the PageSize of the condition it is used with.
    struct Page {
        std::vector<ECGCheckListEx> rows;
        std::vector<tagECGPatient> patients;
        std::vector<tagDeviceSet> devices;
        tagQueryResult result{};
        explicit Page(int size) : rows(size), patients(size), devices(size)
        {
            result.CheckLists = rows.data();
            result.Patients = patients.data();
            result.DeviceSets = devices.data();
        }
    };

    std::filesystem::path folder_;
    // Declared before db_ and therefore destroyed after it, because the object behind db_ runs
    // code from this library.
    platform::Library library_;
    GetDbCtrlFn factory_ = nullptr;
    DbPtr db_;
};

std::u16string Num(int n) { return Utf8ToUtf16(std::to_string(n)); }

// Day(2) is 0x07E80302 in the high half and 0x000A0000 in the low half. The low half is the same
// for each day, so values sort by day alone, and the top bit is clear, so the cast to int64_t for
// binding keeps the value.
constexpr uint64_t Day(int d) { return (uint64_t{(2024u << 16) | (3u << 8) | static_cast<uint32_t>(d)} << 32) | (10u << 16); }

TEST_F(LocalStore, FirstOpenCreatesEveryTableTheCallersUse)
{
    ASSERT_TRUE(std::filesystem::exists(Path()));
    sqlite3* raw = nullptr;
    // A second, read-only connection looks at the file while db_ still has it open, so the check
    // rests on what SQLite finds there and not on the library's own answers.
    ASSERT_EQ(sqlite3_open_v2(Path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::set<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr), SQLITE_OK);
    // Each name is copied into the set at once, because the pointer from sqlite3_column_text is
    // good only until the next step.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The statement has to be finalized before the close; sqlite3_close refuses a connection that
    // still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    for (const char* name : {"UserInfo", "Department", "Patient", "Application", "ApplicationRecord", "StaticEcg", "GeneralEcg", "EcgFile",
                             "StatisticsInfo", "StatisticsItem", "Class2", "Class3", "Class4", "Content"})
        EXPECT_TRUE(tables.count(name)) << name;
    EXPECT_EQ(db_->Prepare(), 0);  // idempotent on a prepared file
}

TEST_F(LocalStore, OpenFailsForAnUnusablePath)
{
    DbPtr other = Make();
    EXPECT_EQ(other->OpenDatabase(u""), 1);
    // The parent folder is absent: opening may create a missing file, as SetUp relies on, but not
    // a missing folder.
    EXPECT_EQ(other->OpenDatabase(Utf8ToUtf16((folder_ / "missing" / "x.db").string())), 1);
    std::u16string error;
    // Connect counts the other way round from OpenDatabase: 0 is the failure here, and it must
    // come with a text.
    EXPECT_EQ(other->Connect(u"", &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(other->Prepare(), 1);

    // A file that is not a database is refused, and left as it was.
    const std::filesystem::path text = folder_ / "notes.db";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the library tries to open it.
    std::ofstream(text) << "not a database, just text\n";
    EXPECT_EQ(other->OpenDatabase(Utf8ToUtf16(text.string())), 1);
    // 25 characters and the newline.
    EXPECT_EQ(std::filesystem::file_size(text), 26u);
}

TEST_F(LocalStore, DamagedRecordsAreRefusedNotReadPastTheirEnd)
{
    ASSERT_EQ(Add(u"ok", u"Fine", Day(1)), u"ok");
    // Rows whose stored records have the wrong size (written by hand, or damaged).
    ASSERT_EQ(db_->ExecuteSql(u"INSERT INTO Application (ApplicationId, PatientId, AdviceTime) VALUES ('short', 'p', ?)",
                              {int64_t(Day(2))}, nullptr),
              1);
    // CheckList gets two bytes and DeviceSet none, so neither has the size of its record, and both
    // calls that need the records must answer 1.
    ASSERT_EQ(db_->ExecuteSql(u"INSERT INTO ApplicationRecord (ApplicationId, CheckList, DeviceSet)"
                              u" VALUES ('short', x'0102', x'')",
                              {}, nullptr),
              1);
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet device{};
    EXPECT_EQ(db_->LocalGetDetailsAppInfo(u"short", row, patient, device), 1);
    EXPECT_EQ(db_->LocalCollectComplete(u"short", u"x", 0), 1);
    // The examination "ok" itself is intact; only its result is a single byte, so the refusal
    // below comes from reading the result.
    ASSERT_EQ(db_->ExecuteSql(u"INSERT INTO StaticEcg (ApplicationId, Result) VALUES ('ok', x'00')", {}, nullptr), 1);
    tagECGResult result{};
    EXPECT_EQ(db_->LocalGetResult(u"ok", result), 1);

    tagQueryConditon condition{};
    condition.PageSize = 5;
    Page page(5);
    ASSERT_EQ(db_->LocalGetApplicationList(condition, page.result), 0);
    // One damaged row does not fail the whole page. It comes first because no order is given,
    // which means newest first, and its Day(2) is later than Day(1).
    ASSERT_EQ(page.result.Count, 2);
    EXPECT_EQ(Get(page.rows[0].ApplicationId), u"short");  // the damaged row keeps only its id
    // The Application column does hold Day(2), but the row's own field stays 0 when the stored
    // record cannot be used.
    EXPECT_EQ(page.rows[0].AdviceTime, 0u);
    EXPECT_EQ(Get(page.rows[1].ApplicationId), u"ok");
}

// Texts that would break or change a statement if they were pasted into SQL.
const std::u16string kAwkwardTexts[] = {
    u"O'Brien", u"O''Brien's", u"'); DROP TABLE Application; --", u"100% _under_", u"张三 \"quoted\"", u"#*#",
};

// Every text gets its own id and day, and rows of earlier rounds stay in place, so a filter that
// matched too much would show up as a count above 1.
TEST_F(LocalStore, AwkwardTextsRoundTripThroughEveryPath)
{
    int day = 1;
    for (const std::u16string& text : kAwkwardTexts) {
        SCOPED_TRACE(platform::Utf16ToUtf8(text));
        const std::u16string id = u"case-" + Num(day);
        ASSERT_EQ(Add(id, text, Day(day)), id);

        // Examination filter by name returns exactly that row, name unchanged.
        tagQueryConditon condition{};
        Put(condition.Patient.FirstName, text);
        condition.PageSize = 5;
        Page page(5);
        ASSERT_EQ(db_->LocalGetApplicationList(condition, page.result), 0);
        ASSERT_EQ(page.result.Count, 1);
        EXPECT_EQ(Get(page.patients[0].FirstName), text);
        EXPECT_EQ(Get(page.rows[0].PatientName), text);

        // Generic statements with bound values.
        ASSERT_EQ(db_->ExecuteSql(u"INSERT INTO GeneralEcg (ApplicationId, Feature, Diagnosis) VALUES (?, ?, ?)",
                                  {id, text, text}, nullptr),
                  1);
        EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM GeneralEcg WHERE Diagnosis = ?", {text}, nullptr), 1);
        ASSERT_EQ(db_->Query(u"SELECT Diagnosis FROM GeneralEcg WHERE ApplicationId = ?", {id}, nullptr), 1);
        char16_t buffer[64];
        // The buffer is read as a zero-terminated string on the next line, so GetText has to write
        // the terminator as well.
        EXPECT_GT(db_->GetText(u"Diagnosis", buffer, 64, nullptr), 0);
        EXPECT_EQ(std::u16string(buffer), text);
        db_->EndQuery();
        ++day;
    }
    // Six texts leave day at 7, so six rows are expected. Reaching that count also shows that the
    // DROP TABLE text was stored as data.
    EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM Application", {}, nullptr), day - 1);
}

TEST_F(LocalStore, RefusesChainedStatementsAndMismatchedValues)
{
    std::u16string error;
    // The first statement is valid by itself, so the refusal is due to what follows the semicolon.
    EXPECT_EQ(db_->ExecuteSql(u"SELECT 1; DROP TABLE Application", {}, &error), 0);
    EXPECT_FALSE(error.empty());
    // One parameter with no value here, and one parameter with two values next: too few and too
    // many are both refused.
    EXPECT_EQ(db_->ExecuteSql(u"INSERT INTO GeneralEcg (ApplicationId) VALUES (?)", {}, nullptr), 0);
    EXPECT_EQ(db_->ExecuteSql(u"INSERT INTO GeneralEcg (ApplicationId) VALUES (?)", {u"a", u"b"}, nullptr), 0);
    // A failed query gives -1, which cannot be mistaken for the true count of 0 on the next line.
    // That 0 also shows that the table named in the refused DROP still exists.
    EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM NoSuchTable", {}, nullptr), -1);
    EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM Application", {}, nullptr), 0);
}

TEST_F(LocalStore, FirstLoginMakesTheFirstUserAndLaterLoginsCheckThePassword)
{
    tagUserInfo user{};
    std::vector<std::u16string> doctors;
    std::vector<tagDepartmentInfo> departments;
    // No user exists yet, so this call would be the enrolment. The next one still enrols its user,
    // which shows that the refused call left nobody behind.
    EXPECT_EQ(db_->LocalLogin(u"admin", u"", user, doctors, departments), 1);  // never enrols an empty password
    ASSERT_EQ(db_->LocalLogin(u"O'Brien", u"s3cret'", user, doctors, departments), 0);
    EXPECT_EQ(user.UserName, u"O'Brien");
    EXPECT_GT(user.UserId, 0);
    ASSERT_EQ(doctors.size(), 1u);

    struct Case {
        std::u16string name, password;
        int expected;
    } cases[] = {
        {u"O'Brien", u"s3cret'", 0},  {u"o'brien", u"s3cret'", 0},   // names ignore letter case
        {u"O'Brien", u"S3cret'", 1},  {u"O'Brien", u"s3cret", 1},     // passwords do not
        {u"somebody", u"s3cret'", 1},  // no second enrolment
        {u"' OR '1'='1", u"' OR '1'='1", 1},
    };
    for (const Case& c : cases) {
        tagUserInfo u{};
        std::vector<std::u16string> d;
        std::vector<tagDepartmentInfo> p;
        EXPECT_EQ(db_->LocalLogin(c.name, c.password, u, d, p), c.expected) << platform::Utf16ToUtf8(c.name);
    }
    // Four of the six logins above were refused, and none of them added a user.
    EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM UserInfo", {}, nullptr), 1);
    // The password is not stored in clear.
    EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM UserInfo WHERE CAST(PasswordHash AS TEXT) LIKE ?", {u"%s3cret%"},
                              nullptr),
              0);
}

TEST_F(LocalStore, PagesAreOrderedByAdviceTimeAndFilteredByBitSets)
{
    Add(u"a", u"A", Day(1), 0, 1);
    Add(u"b", u"B", Day(2), 1, 2);
    Add(u"c", u"C", Day(3), 0, 1);

    tagQueryConditon condition{};
    Put(condition.OrderField, u"AdviceTime");
    Put(condition.Order, u" DESC");
    condition.PageSize = 2;
    // Pages count from 0. Three rows sorted newest first are c, b, a; with two to a page, page 1
    // holds only a. Total counts all matches, Count just the rows on this page.
    condition.PageIndex = 1;
    Page page(2);
    ASSERT_EQ(db_->LocalGetApplicationList(condition, page.result), 0);
    EXPECT_EQ(page.result.Total, 3);
    ASSERT_EQ(page.result.Count, 1);
    EXPECT_EQ(Get(page.rows[0].ApplicationId), u"a");
    EXPECT_EQ(page.devices[0].SampleRate, 500);
    EXPECT_EQ(page.rows[0].Sex, 1);

    // Bit n of a mask admits the value n, a zero mask admits everything, and both masks must
    // agree. State mask 1 << 2 finds b, whose state is 2; check item 1 together with state 1 finds
    // nothing, because b is the only row with that item.
    struct Filter {
        int32_t checkItems, states;
        std::u16string first;
        int total;
    } filters[] = {
        {0, 0, u"c", 3}, {1 << 0, 0, u"c", 2}, {1 << 1, 0, u"b", 1}, {0, 1 << 2, u"b", 1}, {1 << 1, 1 << 1, u"", 0},
    };
    for (const Filter& f : filters) {
        tagQueryConditon c{};
        c.PageSize = 5;
        c.CheckItem = f.checkItems;
        c.State = f.states;
        Page p(5);
        ASSERT_EQ(db_->LocalGetApplicationList(c, p.result), 0);
        EXPECT_EQ(p.result.Total, f.total);
        if (f.total > 0) {
            EXPECT_EQ(Get(p.rows[0].ApplicationId), f.first);  // default order: newest first
        }
    }

    // A set of one check item (a list of one kind of examination, found through the check-item
    // index) and of several give the rows the bit rule gives, also with a patient number or an
    // id (found through their own indexes).
    Add(u"d", u"D", Day(4), 9, 1);
    // Item 31 uses the sign bit of the 32-bit mask, so the mask reaches the query as a negative
    // number and must still select this row.
    Add(u"e", u"E", Day(5), 31, 1);
    struct Kind {
        uint32_t checkItems;
        std::u16string patientNo, id;
        std::vector<std::u16string> rows;  // newest first
    } kinds[] = {
        {1u << 9, u"", u"", {u"d"}},
        {1u << 31, u"", u"", {u"e"}},
        {1u << 0, u"", u"", {u"c", u"a"}},
        {(1u << 0) | (1u << 9), u"", u"", {u"d", u"c", u"a"}},
        {(1u << 1) | (1u << 31), u"", u"", {u"e", u"b"}},
        {1u << 9, u"P-d", u"", {u"d"}},
        {1u << 0, u"P-d", u"", {}},
        {1u << 1, u"", u"b", {u"b"}},
        {1u << 9, u"", u"b", {}},
    };
    for (const Kind& k : kinds) {
        tagQueryConditon c{};
        c.PageSize = 5;
        // The mask is built unsigned and converted only here, since the condition's field is a
        // signed 32-bit integer.
        c.CheckItem = static_cast<int32_t>(k.checkItems);
        Put(c.CheckList.PatientNo, k.patientNo);
        Put(c.CheckList.ApplicationId, k.id);
        Page p(5);
        ASSERT_EQ(db_->LocalGetApplicationList(c, p.result), 0);
        std::vector<std::u16string> rows;
        // Only the first Count entries belong to the answer; the rest of the page is still zeroed.
        for (int r = 0; r < p.result.Count; ++r)
            rows.push_back(Get(p.rows[static_cast<size_t>(r)].ApplicationId));
        EXPECT_EQ(rows, k.rows) << std::hex << k.checkItems;
        // Total can equal the number of rows read because at most five rows exist and the page
        // holds five.
        EXPECT_EQ(p.result.Total, static_cast<int32_t>(k.rows.size())) << std::hex << k.checkItems;
    }

    // Time window on the advice time.
    tagQueryConditon window{};
    window.PageSize = 5;
    // The day is the fourth value, after a zero. The window spans the whole of day 2, so Day(2)
    // falls inside and the other four rows outside.
    window.CheckBeginTime = {2024, 3, 0, 2, 0, 0, 0, 0};
    window.CheckEndTime = {2024, 3, 0, 2, 23, 59, 59, 0};
    Page w(5);
    ASSERT_EQ(db_->LocalGetApplicationList(window, w.result), 0);
    ASSERT_EQ(w.result.Count, 1);
    EXPECT_EQ(Get(w.rows[0].ApplicationId), u"b");
}

TEST_F(LocalStore, ExaminationLifecycle)
{
    ASSERT_EQ(Add(u"case-1", u"Li", Day(5)), u"case-1");
    std::u16string again;
    tagECGCheckList check{};
    tagECGPatient patient{};
    tagDeviceSet device{};
    // The id is already taken, so the call fails and the output id stays empty.
    EXPECT_EQ(db_->LocalAddCheck(again, check, u"p2", u"case-1", patient, device, 0), 1);  // ids are unique
    EXPECT_TRUE(again.empty());

    Put(check.ReportDoctor, u"Dr O'Neil");
    Put(patient.FirstName, u"Wang");
    // Both records are blank apart from one name each, so the checks further down show which
    // stored values survive a modification: the advice time and the patient id do.
    ASSERT_EQ(db_->LocalModifyCheck(u"case-1", check, patient, device, 0), 0);
    EXPECT_EQ(db_->LocalModifyCheck(u"nope", check, patient, device, 0), 1);

    // The last argument ends up as the row's CheckItem; the call also moves the state to 1 and
    // stamps the collect time.
    ASSERT_EQ(db_->LocalCollectComplete(u"case-1", u"Dr Zhao", 2), 0);
    ECGCheckListEx row{};
    ASSERT_EQ(db_->LocalGetDetailsAppInfo(u"case-1", row, patient, device), 0);
    EXPECT_EQ(Get(row.ApplicationId), u"case-1");
    EXPECT_EQ(Get(row.CollectDoctor), u"Dr Zhao");
    EXPECT_EQ(row.AdviceTime, Day(5));  // the modified record had none: the stored time stays
    EXPECT_EQ(row.CheckItem, 2);
    EXPECT_EQ(row.State, 1u);
    EXPECT_NE(row.CollectTime, 0u);
    EXPECT_EQ(Get(patient.FirstName), u"Wang");
    EXPECT_EQ(Get(patient.PatientId), u"patient-case-1");

    ASSERT_EQ(db_->PrintReport(u"case-1"), 0);
    ASSERT_EQ(db_->SetAppState(u"case-1", 7), 0);
    // device was filled by the details call above, so only the sample rate differs when the record
    // is written back.
    device.SampleRate = 1000;
    ASSERT_EQ(db_->LocalModifyDeviceSet(u"case-1", device), 0);
    ASSERT_EQ(db_->LocalGetDetailsAppInfo(u"case-1", row, patient, device), 0);
    EXPECT_EQ(row.PrintStatus, 1);
    EXPECT_EQ(row.State, 7u);
    EXPECT_EQ(device.SampleRate, 1000);
    // QueryCount returns the integer the query yields, so it can read a single column as well. The
    // state must match both here and in the details call.
    EXPECT_EQ(db_->QueryCount(u"SELECT State FROM Application WHERE ApplicationId = ?", {u"case-1"}, nullptr), 7);

    // Files are entries with paths.
    ASSERT_EQ(db_->LocalSaveFile(u"case-1", 100, u"ECG.dat", u"/cases/a/ECG.dat"), 0);
    ASSERT_EQ(db_->LocalSaveFile(u"case-1", 102, u"R.rst", u"/cases/a/R.rst"), 0);
    ASSERT_EQ(db_->LocalUpdateFile(u"case-1", 102, u"R2.rst", u"/cases/a/R2.rst"), 0);
    // The same file saved again (as after every opening of a long-term case) stays one entry.
    ASSERT_EQ(db_->LocalSaveFile(u"case-1", 100, u"ECG.dat", u"/cases/a/ECG.dat"), 0);
    EXPECT_EQ(db_->LocalSaveFile(u"nope", 100, u"x", u"/x"), 1);
    std::vector<tagFileList> files;
    ASSERT_EQ(db_->LocalGetFileList(u"case-1", files), 0);
    ASSERT_EQ(files.size(), 2u);
    // The entry updated under type 102 keeps its second place in the list, with the new name.
    EXPECT_EQ(files[1].FileName, u"R2.rst");
    std::u16string path;
    // The record id from the list is the key for fetching a path.
    ASSERT_EQ(db_->LocalGetFile(files[1].EcgRecordId, path), 0);
    EXPECT_EQ(path, u"/cases/a/R2.rst");

    // Results keep measurements and texts; the caller's capacity bounds what is written.
    tagECGResult result{};
    result.Measurements.Rate = 72;
    result.Measurements.PRInterval = 150;
    result.Statements[0] = {11, 2};
    std::u16string diagnosis = u"Sinus rhythm, O'Brien's sign";
    std::u16string feature = u"PR 150 ms";
    // The result only borrows these buffers, so both strings must outlive the calls that use it.
    // The lengths count units without a terminator.
    result.Diagnosis = diagnosis.data();
    result.DiagnosisLength = static_cast<int32_t>(diagnosis.size());
    result.Feature = feature.data();
    result.FeatureLength = static_cast<int32_t>(feature.size());
    // An unexamined or recorded examination becomes reported (4) once its report is stored; a
    // later state stays.
    for (const auto [before, after] : {std::pair{7u, 7u}, std::pair{1u, 4u}, std::pair{0u, 4u}, std::pair{2u, 2u},
                                       std::pair{5u, 5u}, std::pair{4u, 4u}}) {
        // The state is set anew in each round, because the save of the round before may have
        // changed it.
        ASSERT_EQ(db_->SetAppState(u"case-1", int(before)), 0);
        ASSERT_EQ(db_->LocalSaveResult(u"case-1", 0, u"Dr Q'uote", result), 0);
        ASSERT_EQ(db_->LocalGetDetailsAppInfo(u"case-1", row, patient, device), 0);
        EXPECT_EQ(row.State, after) << "saved in state " << before;
    }
    EXPECT_EQ(db_->LocalSaveResult(u"nope", 0, u"x", result), 1);

    tagECGResult back{};
    char16_t d[8];
    // FeatureLength stays 0 below and the whole text is still expected, so this buffer is sized by
    // the constant.
    std::vector<char16_t> f(kEcgFeatureCapacity);
    back.Diagnosis = d;
    back.DiagnosisLength = 8;  // the caller's capacity
    back.Feature = f.data();
    ASSERT_EQ(db_->LocalGetResult(u"case-1", back), 0);
    EXPECT_EQ(back.Measurements.Rate, 72);
    EXPECT_EQ(back.Statements[0].Code, 11);
    // A capacity of 8 leaves room for seven units and the terminator. The length that comes back
    // is the 7 written, not that of the stored text.
    EXPECT_EQ(std::u16string(d), u"Sinus r");
    EXPECT_EQ(back.DiagnosisLength, 7);
    EXPECT_EQ(std::u16string(f.data()), feature);
    EXPECT_EQ(back.Diagnosis, d);  // pointers stay the caller's
    EXPECT_EQ(db_->QueryCount(u"SELECT PRInterval FROM StaticEcg WHERE ApplicationId = ?", {u"case-1"}, nullptr), 150);
    ASSERT_EQ(db_->LocalGetDetailsAppInfo(u"case-1", row, patient, device), 0);
    EXPECT_EQ(Get(row.ReportDoctor), u"Dr Q'uote");

    ASSERT_EQ(db_->LocalDeleteCheck(u"case-1"), 0);
    EXPECT_EQ(db_->LocalDeleteCheck(u"case-1"), 1);
    // A table name cannot be a bound parameter, so it is joined into the text from this fixed
    // list. The deleted examination was the only one, so all five tables must be empty, Patient
    // included.
    for (const char16_t* table : {u"Application", u"ApplicationRecord", u"StaticEcg", u"EcgFile", u"Patient"})
        EXPECT_EQ(db_->QueryCount(u"SELECT count(*) FROM " + std::u16string(table), {}, nullptr), 0);
}

TEST_F(LocalStore, CursorAndSetsWalkRowsInOrder)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(db_->ExecuteSql(u"INSERT INTO Class2 (Seq, Class2ID, Class2NameCH) VALUES (?, ?, ?)",
                                  {int64_t{i}, int64_t{i * 10}, u"组" + Num(i)}, nullptr),
                  1);
    // The database is already open here, and the rows inserted before Connect must still be found
    // after it.
    ASSERT_EQ(db_->Connect(u"server", nullptr), 1);
    // Query already stands on the first row, so the loop reads before it calls Next.
    ASSERT_EQ(db_->Query(u"SELECT * FROM Class2 ORDER BY Seq", {}, nullptr), 1);
    std::vector<int64_t> ids;
    std::vector<std::u16string> names;
    while (!db_->AtEnd()) {
        char16_t name[512];
        int64_t id = 0;
        // Column numbers start at 0, so 1 is the Class2ID column and yields 10, 20, 30.
        ASSERT_EQ(db_->GetInt(1, id, nullptr), 1);
        ASSERT_GE(db_->GetText(u"Class2NameCH", name, 512, nullptr), 0);
        ids.push_back(id);
        names.emplace_back(name);
        db_->Next();
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{10, 20, 30}));
    EXPECT_EQ(names.back(), u"组3");
    // Preset to a nonzero value to show that a failed GetInt overwrites its output with 0.
    int64_t value = 5;
    EXPECT_EQ(db_->GetInt(0, value, nullptr), 0);  // past the end
    EXPECT_EQ(value, 0);

    // Seq > 1 leaves rows 2 and 3. The set opens on the first of them, so one SetNext succeeds and
    // the second reports the end.
    DbSet set = db_->OpenSet(u"SELECT Class2NameCH FROM Class2 WHERE Seq > ? ORDER BY Seq", {int64_t{1}}, nullptr);
    ASSERT_NE(set, 0);
    char16_t small[2];
    EXPECT_EQ(db_->SetText(set, nullptr, small, 2, nullptr), 1);  // cut to fit, terminated
    EXPECT_EQ(db_->SetNext(set), 1);
    EXPECT_EQ(db_->SetNext(set), 0);
    EXPECT_NE(db_->SetAtEnd(set), 0);
    db_->CloseSet(set);
    // A closed set answers as being at its end, so a loop that tests for the end stops.
    EXPECT_NE(db_->SetAtEnd(set), 0);
    EXPECT_EQ(db_->Disconnect(u"server", nullptr), 1);
    EXPECT_NE(db_->AtEnd(), 0);
}

}  // namespace
