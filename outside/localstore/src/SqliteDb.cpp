// The local case database object: generic SQL with bound values, the offline examination
// operations of the workstation and the long-term case library, and local users.
#include "SqliteDb.h"

#include "Password.h"
#include "Schema.h"

#include <platform/Text.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace localstore {

namespace {

// Implements the case database on one SQLite connection, db_, which OpenDatabase opens and gives
// its tables before other work can succeed. The generic SQL part keeps one current query in query_
// and numbered result sets in sets_, both already standing on their first row when handed out. The
// examination part stores records as whole binary images and repeats selected fields as columns
// for searching, so a write has to keep the two in step inside a transaction. Entry points take
// lock_ and then call helpers that take no lock themselves. Return values differ by part: generic
// calls mostly give 1 for success, file, login and examination calls give 0.
constexpr std::size_t kResultImage = kEcgResultImageSize;

using platform::BufferText;

// Copies text into a caller's buffer of `capacity` units (terminator included); returns the
// units written without the terminator.
int32_t CopyToBuffer(const std::u16string& text, char16_t* buffer, int32_t capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // One unit is kept for the terminator: with capacity 5, a text of 8 units is cut to 4 and the
    // result is 4.
    const int32_t n = std::min(static_cast<int32_t>(text.size()), capacity - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n) * sizeof(char16_t));
    buffer[n] = 0;
    return n;
}

// Packs a query time in the layout of the stored times, so the two compare as plain integers.
// 2024-03-05 14:30:09 gives date 0x07E80305 and time 0x000E1E09, together 0x07E80305000E1E09.
uint64_t PackedFromQueryTime(const QuerySystemTime& t)
{
    const uint64_t date = (static_cast<uint64_t>(t.Year) << 16) | (static_cast<uint64_t>(t.Month & 0xFF) << 8) |
                          static_cast<uint64_t>(t.Day & 0xFF);
    const uint64_t time = (static_cast<uint64_t>(t.Hour & 0xFF) << 16) |
                          (static_cast<uint64_t>(t.Minute & 0xFF) << 8) | static_cast<uint64_t>(t.Second & 0xFF);
    return (date << 32) | time;
}

// Columns a list may be ordered by; anything else orders by AdviceTime.
const char* OrderColumn(const std::u16string& field)
{
    // A column name cannot be bound as a value, so the caller's text is matched against this list
    // without regard to case, and the list's own literal goes into the statement. The caller's
    // text itself does not reach the SQL.
    static constexpr const char* kColumns[] = {
        "AdviceTime", "CollectTime", "ReportTime", "PrintDate", "UploadTime", "AppointmentTime",
        "PatientNo",  "FirstName",   "LastName",   "State",     "CheckItem",  "ApplicationId",
        "MedicalRecordNo", "ReportDoctor", "AdviceDoctor", "CollectDoctor", "Sex", "PrintStatus"};
    const std::string name = platform::TrimWhitespace(platform::Utf16ToUtf8(field));
    for (const char* column : kColumns) {
        if (platform::EqualsNoCase(name, column))
            return column;
    }
    return "AdviceTime";
}

bool Ascending(const std::u16string& order)
{
    // Whatever is not "ASC", the empty string included, means descending, so a list without a
    // stated order starts with the newest advice time.
    return platform::EqualsNoCase(platform::TrimWhitespace(platform::Utf16ToUtf8(order)), "ASC");
}

// SQLite integers are signed 64-bit. Packed times keep their order through the cast as long as the
// top bit is clear, which holds for years below 32768.
int64_t I(uint64_t v) { return static_cast<int64_t>(v); }

// The Application columns taken from the records, in the order of kApplicationColumns.
DbParams ApplicationValues(const tagECGCheckList& c, const tagECGPatient& p, uint32_t validItems)
{
    // Both statements below take these 21 values by position, so a field added or moved here must
    // be added or moved in both. Names and sex come from the patient record, the remaining columns
    // from the check list, except ValidItem, which is passed separately.
    return DbParams{FieldText(c.ApplicationId),
                    FieldText(p.PatientId),
                    FieldText(c.PatientNo),
                    FieldText(c.MedicalRecordNo),
                    FieldText(p.FirstName),
                    FieldText(p.LastName),
                    int64_t{p.Sex},
                    int64_t{c.CheckItem},
                    int64_t{c.State},
                    I(c.AdviceTime),
                    I(c.CollectTime),
                    I(c.ReportTime),
                    I(c.PrintDate),
                    I(c.UploadTime),
                    I(c.AppointmentTime),
                    int64_t{c.PrintStatus},
                    FieldText(c.AdviceDoctor),
                    FieldText(c.ReportDoctor),
                    FieldText(c.CollectDoctor),
                    FieldText(c.DeviceId),
                    int64_t{validItems}};
}

// A plain INSERT, so an application id that is already stored violates the primary key and the add
// fails instead of overwriting the case. The update uses numbered parameters because ids 1 and 2
// move to its WHERE clause while the value list stays the same.
constexpr const char* kInsertApplication =
    "INSERT INTO Application (ApplicationId, PatientId, PatientNo, MedicalRecordNo, FirstName, LastName, Sex,"
    " CheckItem, State, AdviceTime, CollectTime, ReportTime, PrintDate, UploadTime, AppointmentTime, PrintStatus,"
    " AdviceDoctor, ReportDoctor, CollectDoctor, DeviceId, ValidItem)"
    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// The same values; the id comes first and is matched (the patient id stays as stored).
constexpr const char* kUpdateApplication =
    "UPDATE Application SET PatientId = PatientId, PatientNo = ?3, MedicalRecordNo = ?4, FirstName = ?5,"
    " LastName = ?6, Sex = ?7, CheckItem = ?8, State = ?9, AdviceTime = ?10, CollectTime = ?11, ReportTime = ?12,"
    " PrintDate = ?13, UploadTime = ?14, AppointmentTime = ?15, PrintStatus = ?16, AdviceDoctor = ?17,"
    " ReportDoctor = ?18, CollectDoctor = ?19, DeviceId = ?20, ValidItem = ?21"
    " WHERE ApplicationId = ?1 AND PatientId = ?2";

// REPLACE lets the one statement serve both a new examination and a changed one.
constexpr const char* kWriteRecords =
    "INSERT OR REPLACE INTO ApplicationRecord (ApplicationId, CheckList, DeviceSet) VALUES (?,?,?)";

// The patient row is replaced as a whole, so examinations that share a patient all show the data
// written last.
constexpr const char* kWritePatient =
    "INSERT OR REPLACE INTO Patient (PatientId, FirstName, LastName, Sex, Age, Birthdate, Record)"
    " VALUES (?,?,?,?,?,?,?)";

DbParams PatientValues(const tagECGPatient& p)
{
    // Record holds the structure's bytes as they lie in memory, so a change to the layout of
    // tagECGPatient changes the meaning of rows already stored. Name, sex, age and birth date are
    // repeated as columns beside it.
    return DbParams{FieldText(p.PatientId), FieldText(p.FirstName), FieldText(p.LastName), int64_t{p.Sex},
                    int64_t{p.Age},         I(p.Birthdate),         Bytes(&p, sizeof p)};
}

}  // namespace

SqliteDb::~SqliteDb()
{
    // No lock is taken here: by the time the object is destroyed, no other thread may still be
    // using it.
    CloseDatabase();
}

void SqliteDb::Release()
{
    // The object must come from new, as GetDbCtrl makes it, and must not be touched after this
    // call. Deleting it here keeps allocation and release inside the same library.
    delete this;
}

void SqliteDb::CloseDatabase()
{
    // Open cursors go before the connection, because sqlite3_close_v2 keeps a connection alive
    // while a prepared statement on it remains. Takes no lock, as OpenDatabase calls it with lock_
    // held.
    query_ = Cursor{};
    sets_.clear();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteDb::Transaction(const char* command)
{
    // Used for BEGIN, COMMIT and ROLLBACK; the callers have checked db_ and hold lock_. The error
    // text is dropped, only success is told.
    return sqlite3_exec(db_, command, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ---------------------------------------------------------------------------------------------
// Generic SQL

int SqliteDb::Connect(const std::u16string&, std::u16string* error)
{
    std::lock_guard guard(lock_);
    // The connection string is ignored: the file is opened by OpenDatabase, and this just reports
    // whether that has happened.
    if (db_ == nullptr) {
        SetError(error, "Connect: no database is open");
        return 0;
    }
    return 1;
}

// Drops the current query alone; the database stays open and numbered sets stay usable.
int SqliteDb::Disconnect(const std::u16string&, std::u16string*)
{
    std::lock_guard guard(lock_);
    query_ = Cursor{};
    return 1;
}

int SqliteDb::SetNext(DbSet set)
{
    std::lock_guard guard(lock_);
    auto it = sets_.find(set);
    // A set that has run out is not stepped again, because SQLite would start a finished statement
    // over from its first row.
    if (it == sets_.end() || !it->second.onRow)
        return 0;
    it->second.onRow = it->second.statement.Step(nullptr, nullptr);
    return it->second.onRow ? 1 : 0;
}

// Moves the current query on under the same rule as SetNext. An error while stepping looks like
// the end of the rows here, as no error text is passed on.
int SqliteDb::Next()
{
    std::lock_guard guard(lock_);
    if (!query_.onRow)
        return 0;
    query_.onRow = query_.statement.Step(nullptr, nullptr);
    return query_.onRow ? 1 : 0;
}

int SqliteDb::SetAtEnd(DbSet set)
{
    std::lock_guard guard(lock_);
    auto it = sets_.find(set);
    // An unknown or closed set counts as being at its end, so a loop that tests this first stops
    // without a separate check.
    return (it == sets_.end() || !it->second.onRow) ? 1 : 0;
}

int SqliteDb::AtEnd()
{
    std::lock_guard guard(lock_);
    return query_.onRow ? 0 : 1;
}

int SqliteDb::ExecuteSql(const std::u16string& sql, const DbParams& params, std::u16string* error)
{
    std::lock_guard guard(lock_);
    Statement statement(db_, std::u16string_view(sql), error);
    return statement.Valid() && statement.Run(params, error) ? 1 : 0;
}

int SqliteDb::Execute(const std::u16string& sql, const DbParams& params, std::u16string* error)
{
    std::lock_guard guard(lock_);
    Statement statement(db_, std::u16string_view(sql), error);
    if (!statement.Valid() || !statement.Run(params, error))
        return 0;
    // The added 1 keeps success apart from failure: an update that matches no row returns 1, one
    // that changes 3 rows returns 4, and 0 is left for errors.
    return sqlite3_changes(db_) + 1;
}

int SqliteDb::Query(const std::u16string& sql, const DbParams& params, std::u16string* error)
{
    std::lock_guard guard(lock_);
    // The old query is dropped before the new text is prepared, so after a failed call there is no
    // current row rather than rows of the earlier query.
    query_ = Cursor{};
    Statement statement(db_, std::u16string_view(sql), error);
    if (!statement.Valid() || !statement.Bind(params, error))
        return 0;
    bool done = false;
    // The first row is fetched at once, so GetText and GetInt work without a call to Next. An
    // empty result is a success with AtEnd true; neither a row nor a finished statement means an
    // error.
    const bool row = statement.Step(&done, error);
    if (!row && !done)
        return 0;
    query_.statement = std::move(statement);
    query_.onRow = row;
    return 1;
}

void SqliteDb::EndQuery()
{
    std::lock_guard guard(lock_);
    query_ = Cursor{};
}

// Returns the first column of the first row as an integer, 0 when the query gives no row, and -1
// when it fails. A query whose value can itself be -1 cannot be told from a failure by the result.
int64_t SqliteDb::QueryCount(const std::u16string& sql, const DbParams& params, std::u16string* error)
{
    std::lock_guard guard(lock_);
    Statement statement(db_, std::u16string_view(sql), error);
    if (!statement.Valid() || !statement.Bind(params, error))
        return -1;
    bool done = false;
    if (statement.Step(&done, error))
        return statement.Int(0);
    return done ? 0 : -1;
}

namespace {

int CopyColumn(const Statement& statement, bool onRow, int column, char16_t* buffer, int capacity,
               std::u16string* error)
{
    // The buffer is emptied before the checks, so a caller that ignores the -1 reads an empty text
    // and not what the buffer held before.
    if (buffer != nullptr && capacity > 0)
        buffer[0] = 0;
    if (!onRow || column < 0 || column >= statement.ColumnCount()) {
        SetError(error, !onRow ? "no current row" : "no such column");
        return -1;
    }
    return CopyToBuffer(statement.Text(column), buffer, capacity);
}

}  // namespace

int SqliteDb::SetText(DbSet set, const char16_t* column, char16_t* buffer, int capacity, std::u16string* error)
{
    std::lock_guard guard(lock_);
    auto it = sets_.find(set);
    if (it == sets_.end()) {
        // Empties the buffer as CopyColumn does, since this exit does not reach it.
        if (buffer != nullptr && capacity > 0)
            buffer[0] = 0;
        SetError(error, "no such set");
        return -1;
    }
    // A null column name means the first column, which suits queries that select a single value.
    const int index = column == nullptr ? 0 : it->second.statement.ColumnIndex(column);
    return CopyColumn(it->second.statement, it->second.onRow, index, buffer, capacity, error);
}

int SqliteDb::GetText(const char16_t* column, char16_t* buffer, int capacity, std::u16string* error)
{
    std::lock_guard guard(lock_);
    const int index = column == nullptr ? 0 : query_.statement.ColumnIndex(column);
    return CopyColumn(query_.statement, query_.onRow, index, buffer, capacity, error);
}

int SqliteDb::GetInt(int index, int64_t& value, std::u16string* error)
{
    std::lock_guard guard(lock_);
    // Cleared first, so a failing call leaves 0 and not an earlier value.
    value = 0;
    if (!query_.onRow || index < 0 || index >= query_.statement.ColumnCount()) {
        SetError(error, !query_.onRow ? "no current row" : "no such column");
        return 0;
    }
    value = query_.statement.Int(index);
    return 1;
}

// Opens a result set apart from the current query, so several can be walked side by side, each by
// its own number. As with Query, the first row is already loaded and an empty result still yields
// a set. The caller ends it with CloseSet; closing or reopening the database drops the sets too.
DbSet SqliteDb::OpenSet(const std::u16string& sql, const DbParams& params, std::u16string* error)
{
    std::lock_guard guard(lock_);
    Statement statement(db_, std::u16string_view(sql), error);
    if (!statement.Valid() || !statement.Bind(params, error))
        return 0;
    bool done = false;
    const bool row = statement.Step(&done, error);
    // No number is used up and nothing enters sets_ for a statement that failed on its first step.
    if (!row && !done)
        return 0;
    const DbSet set = nextSet_++;
    if (nextSet_ <= 0)
        nextSet_ = 1;
    Cursor& cursor = sets_[set];
    cursor.statement = std::move(statement);
    cursor.onRow = row;
    return set;
}

void SqliteDb::CloseSet(DbSet set)
{
    std::lock_guard guard(lock_);
    // Erasing an unknown number does nothing, so closing a set twice is harmless.
    sets_.erase(set);
}

// ---------------------------------------------------------------------------------------------
// The database file

int SqliteDb::OpenDatabase(const std::u16string& path)
{
    std::lock_guard guard(lock_);
    // The former database is closed before the new path is looked at. An empty path or a failed
    // open therefore leaves no database open, and the result is 1.
    CloseDatabase();
    if (path.empty())
        return 1;
    const std::string file = platform::Utf16ToUtf8(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // as well; closing a null one has no effect.
        sqlite3_close_v2(db);
        return 1;
    }
    // Set before the schema work, whose BEGIN IMMEDIATE may have to wait for another program's
    // write: up to 5000 milliseconds before it gives up as busy.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    if (!EnsureSchema(db, nullptr)) {
        sqlite3_close_v2(db);
        return 1;
    }
    // The member is set last, so the other methods see a connection only once its tables exist.
    db_ = db;
    return 0;
}

int SqliteDb::Prepare()
{
    std::lock_guard guard(lock_);
    // Repeats the schema creation on the open database, which leaves existing tables alone.
    // EnsureSchema refuses a null connection itself, so no check is needed here.
    return EnsureSchema(db_, nullptr) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// Local users

int SqliteDb::LocalLogin(const std::u16string& userName, const std::u16string& password, tagUserInfo& user,
                         std::vector<std::u16string>& doctors, std::vector<tagDepartmentInfo>& departments)
{
    std::lock_guard guard(lock_);
    // Login runs in three steps: create the first user if the table is empty, verify the password
    // against the stored row, then collect the doctor and department lists. An empty name or
    // password is refused up front, so neither can become the first account.
    if (db_ == nullptr || userName.empty() || password.empty())
        return 1;
    // The first login on a database without users makes that user; the check and the insert
    // are one transaction, so two first logins cannot both become the first user.
    if (!Transaction("BEGIN IMMEDIATE"))
        return 1;
    {
        Statement count(db_, std::string_view("SELECT count(*) FROM UserInfo"), nullptr);
        bool done = false;
        if (!count.Valid() || !count.Step(&done, nullptr)) {
            Transaction("ROLLBACK");
            return 1;
        }
        // On an empty table the name and password given become the first account, with the user
        // name doubling as real name. The steps after the commit then read and verify that account
        // like any other.
        if (count.Int(0) == 0) {
            const PasswordHash hash = HashPassword(password);
            Statement insert(db_,
                             std::string_view("INSERT INTO UserInfo (UserName, RealName, PasswordSalt, PasswordHash,"
                                              " PasswordRounds) VALUES (?,?,?,?,?)"),
                             nullptr);
            // HashPassword signals failure by an empty hash; without this check an account would
            // be stored that CheckPassword refuses for good.
            if (hash.hash.empty() || !insert.Valid() ||
                !insert.Run({userName, userName, hash.salt, hash.hash, int64_t{hash.rounds}}, nullptr)) {
                Transaction("ROLLBACK");
                return 1;
            }
        }
    }
    if (!Transaction("COMMIT")) {
        // A COMMIT that fails as busy leaves the transaction open, and a later BEGIN on this
        // connection would fail, so it is rolled back explicitly.
        Transaction("ROLLBACK");
        return 1;
    }

    // UserName is declared NOCASE in the schema, so "Anna" and "ANNA" find the same row; the
    // password is compared exactly.
    Statement row(db_,
                  std::string_view("SELECT UserId, DepartmentId, HospitalId, UserName, RealName, DepartmentName, IDNo,"
                                   " PasswordSalt, PasswordHash, PasswordRounds FROM UserInfo WHERE UserName = ?"),
                  nullptr);
    if (!row.Valid() || !row.Bind({userName}, nullptr) || !row.Step(nullptr, nullptr))
        return 1;
    PasswordHash stored;
    stored.rounds = static_cast<int>(row.Int(9));
    // SQLite's blob pointer is valid just until the statement moves on or is finalized, so the
    // bytes are copied. A NULL or empty blob gives an empty vector, which CheckPassword refuses.
    const auto blob = [&](int column) {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(row.Handle(), column));
        const int n = sqlite3_column_bytes(row.Handle(), column);
        return p != nullptr && n > 0 ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
    };
    stored.salt = blob(7);
    stored.hash = blob(8);
    if (!CheckPassword(password, stored))
        return 1;

    // Everything is gathered in locals first, so a refused login leaves the caller's user and
    // lists untouched.
    tagUserInfo found{};
    found.UserId = static_cast<int32_t>(row.Int(0));
    found.DepartmentId = static_cast<int32_t>(row.Int(1));
    found.HospitalId = static_cast<int32_t>(row.Int(2));
    found.UserName = row.Text(3);
    found.RealName = row.Text(4);
    found.DepartmentName = row.Text(5);
    found.IDNo = row.Text(6);

    std::vector<std::u16string> names;
    Statement doctorRows(db_, std::string_view("SELECT RealName FROM UserInfo WHERE RealName <> '' ORDER BY UserId"),
                         nullptr);
    // A failure in either list query shortens that list but does not fail the login, since the
    // password has already been accepted.
    while (doctorRows.Valid() && doctorRows.Step(nullptr, nullptr))
        names.push_back(doctorRows.Text(0));
    std::vector<tagDepartmentInfo> list;
    Statement departmentRows(
        db_,
        std::string_view(
            "SELECT DepartmentId, HospitalId, DepartmentName FROM Department WHERE HospitalId = ? ORDER BY DepartmentId"),
        nullptr);
    if (departmentRows.Valid() && departmentRows.Bind({int64_t{found.HospitalId}}, nullptr)) {
        while (departmentRows.Step(nullptr, nullptr)) {
            tagDepartmentInfo department;
            department.DepartmentId = static_cast<int32_t>(departmentRows.Int(0));
            department.HospitalId = static_cast<int32_t>(departmentRows.Int(1));
            department.DepartmentName = departmentRows.Text(2);
            list.push_back(std::move(department));
        }
    }
    user = std::move(found);
    // Both lists are appended to, not replaced; a caller that reuses its vectors has to clear
    // them.
    doctors.insert(doctors.end(), names.begin(), names.end());
    departments.insert(departments.end(), list.begin(), list.end());
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Examinations

bool SqliteDb::Exists(const char* sql, const std::u16string& key)
{
    // A statement that fails to prepare or run also gives false, so callers treat a database error
    // like a missing row.
    Statement statement(db_, std::string_view(sql), nullptr);
    return statement.Valid() && statement.Bind({key}, nullptr) && statement.Step(nullptr, nullptr);
}

bool SqliteDb::ReadExamination(const std::u16string& appId, tagECGCheckList& checkList, tagECGPatient& patient,
                               tagDeviceSet& deviceSet)
{
    Statement statement(db_,
                        std::string_view("SELECT r.CheckList, r.DeviceSet, p.Record FROM Application AS a"
                                         " JOIN ApplicationRecord AS r ON r.ApplicationId = a.ApplicationId"
                                         " LEFT JOIN Patient AS p ON p.PatientId = a.PatientId WHERE a.ApplicationId = ?"),
                        nullptr);
    if (!statement.Valid() || !statement.Bind({appId}, nullptr) || !statement.Step(nullptr, nullptr))
        return false;
    // The records are read into locals and handed over together, so a missing examination or an
    // unreadable record leaves the caller's structures as they were.
    tagECGCheckList c{};
    tagDeviceSet d{};
    tagECGPatient p{};
    if (!statement.BlobInto(0, &c, sizeof c) || !statement.BlobInto(1, &d, sizeof d))
        return false;
    statement.BlobInto(2, &p, sizeof p);  // a patient row may be missing: an empty patient then
    checkList = c;
    deviceSet = d;
    patient = p;
    return true;
}

// Writes the patient, the searchable columns and the whole records as three statements. The caller
// must have a transaction open and roll it back on false, because an earlier statement may already
// have taken effect.
bool SqliteDb::WriteExamination(const tagECGCheckList& checkList, const tagDeviceSet& deviceSet, uint32_t validItems,
                                const tagECGPatient& patient, bool insert)
{
    Statement writePatient(db_, std::string_view(kWritePatient), nullptr);
    if (!writePatient.Valid() || !writePatient.Run(PatientValues(patient), nullptr))
        return false;
    Statement write(db_, std::string_view(insert ? kInsertApplication : kUpdateApplication), nullptr);
    // An UPDATE that matches nothing is no error to SQLite, so the row count is what reveals an
    // unknown application or a different patient id. It is read before the next statement runs,
    // which would replace it.
    if (!write.Valid() || !write.Run(ApplicationValues(checkList, patient, validItems), nullptr) ||
        sqlite3_changes(db_) != 1)
        return false;
    Statement records(db_, std::string_view(kWriteRecords), nullptr);
    return records.Valid() &&
           records.Run({FieldText(checkList.ApplicationId), Bytes(&checkList, sizeof checkList),
                        Bytes(&deviceSet, sizeof deviceSet)},
                       nullptr);
}

int SqliteDb::LocalAddCheck(std::u16string& newId, const tagECGCheckList& checkList, const std::u16string& patientId,
                            const std::u16string& caseId, const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                            uint32_t validItems)
{
    std::lock_guard guard(lock_);
    newId.clear();
    // The longest id accepted has 63 units; 64 or more are refused rather than cut, since two cut
    // ids could become the same key.
    if (db_ == nullptr || caseId.empty() || patientId.empty() || caseId.size() >= 64 || patientId.size() >= 64)
        return 1;
    tagECGCheckList c = checkList;
    tagECGPatient p = patient;
    // The ids passed as arguments win over those inside the structures, and the copies are what
    // gets stored, so the columns and the binary records carry the same ids.
    CopyToField(caseId, c.ApplicationId);
    CopyToField(patientId, p.PatientId);
    // Lists are ordered and windowed by the advice time; a new examination without one gets now.
    if (c.AdviceTime == 0)
        c.AdviceTime = PackedNow();
    if (!Transaction("BEGIN IMMEDIATE"))
        return 1;
    if (!WriteExamination(c, deviceSet, validItems, p, true)) {
        Transaction("ROLLBACK");
        return 1;
    }
    if (!Transaction("COMMIT")) {
        Transaction("ROLLBACK");
        return 1;
    }
    // newId was cleared at the start and is filled after the commit, so a non-empty value means
    // the examination is stored.
    newId = caseId;
    return 0;
}

int SqliteDb::LocalModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                               const tagECGPatient& patient, const tagDeviceSet& deviceSet, uint32_t validItems)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    // The patient id is taken from the database, not from the caller's record, so a modification
    // cannot move an examination to another patient. An unknown application ends here with 1.
    Statement owner(db_, std::string_view("SELECT PatientId, AdviceTime FROM Application WHERE ApplicationId = ?"),
                    nullptr);
    if (!owner.Valid() || !owner.Bind({appId}, nullptr) || !owner.Step(nullptr, nullptr))
        return 1;
    const std::u16string patientId = owner.Text(0);
    const uint64_t adviceTime = static_cast<uint64_t>(owner.Int(1));
    // The values have been copied out, so the statement is given up now and no read stays open
    // across the write transaction.
    owner = Statement{};
    tagECGCheckList c = checkList;
    tagECGPatient p = patient;
    CopyToField(appId, c.ApplicationId);
    CopyToField(patientId, p.PatientId);
    // Lists are windowed by the advice time: a record without one keeps the stored time.
    if (c.AdviceTime == 0)
        c.AdviceTime = adviceTime;
    if (!Transaction("BEGIN IMMEDIATE"))
        return 1;
    if (!WriteExamination(c, deviceSet, validItems, p, false)) {
        Transaction("ROLLBACK");
        return 1;
    }
    // When the commit fails, the comma expression rolls back and then yields 1 as the result.
    return Transaction("COMMIT") ? 0 : (Transaction("ROLLBACK"), 1);
}

int SqliteDb::LocalDeleteCheck(const std::u16string& appId)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr || !Transaction("BEGIN IMMEDIATE"))
        return 1;
    Statement owner(db_, std::string_view("SELECT PatientId FROM Application WHERE ApplicationId = ?"), nullptr);
    if (!owner.Valid() || !owner.Bind({appId}, nullptr) || !owner.Step(nullptr, nullptr)) {
        owner = Statement{};
        Transaction("ROLLBACK");
        return 1;
    }
    // Read before the deletions, because the Application row is the link from the examination to
    // its patient.
    const std::u16string patientId = owner.Text(0);
    owner = Statement{};
    bool ok = true;
    // The schema declares no foreign keys, so nothing cascades: a new table keyed by ApplicationId
    // needs its own entry here, or its rows outlive the examination.
    for (const char* sql : {"DELETE FROM Application WHERE ApplicationId = ?",
                            "DELETE FROM ApplicationRecord WHERE ApplicationId = ?", "DELETE FROM StaticEcg WHERE ApplicationId = ?",
                            "DELETE FROM GeneralEcg WHERE ApplicationId = ?", "DELETE FROM EcgFile WHERE ApplicationId = ?"}) {
        Statement statement(db_, std::string_view(sql), nullptr);
        // After the first failure the remaining deletions are skipped, and the rollback below
        // restores what was already removed.
        ok = ok && statement.Valid() && statement.Run({appId}, nullptr);
    }
    // Runs after the Application row is gone, or that row would still count as a use of the
    // patient. A patient with two examinations survives the first deletion and goes with the
    // second.
    Statement orphan(db_,
                     std::string_view("DELETE FROM Patient WHERE PatientId = ?"
                                      " AND NOT EXISTS (SELECT 1 FROM Application WHERE PatientId = ?)"),
                     nullptr);
    ok = ok && orphan.Valid() && orphan.Run({patientId, patientId}, nullptr);
    if (!ok) {
        Transaction("ROLLBACK");
        return 1;
    }
    return Transaction("COMMIT") ? 0 : (Transaction("ROLLBACK"), 1);
}

namespace {

// Reads the examination record, lets `edit` change it, and writes it back with its columns.
bool EditCheckList(sqlite3* db, const std::u16string& appId, const std::function<void(tagECGCheckList&)>& edit)
{
    // Needs an open transaction from the caller, since the record and its columns are two separate
    // updates that must succeed or fail together.
    Statement read(db, std::string_view("SELECT CheckList FROM ApplicationRecord WHERE ApplicationId = ?"), nullptr);
    tagECGCheckList c{};
    if (!read.Valid() || !read.Bind({appId}, nullptr) || !read.Step(nullptr, nullptr) || !read.BlobInto(0, &c, sizeof c))
        return false;
    read = Statement{};
    edit(c);
    // These eight columns are the ones refreshed. An edit that changes another mirrored field,
    // such as AdviceTime or PatientNo, would alter the record but leave its column stale, and
    // lists would still filter by the old value.
    Statement write(db,
                    std::string_view("UPDATE Application SET CheckItem = ?, State = ?, CollectTime = ?, ReportTime = ?,"
                                     " PrintDate = ?, PrintStatus = ?, ReportDoctor = ?, CollectDoctor = ?"
                                     " WHERE ApplicationId = ?"),
                    nullptr);
    if (!write.Valid() ||
        !write.Run({int64_t{c.CheckItem}, int64_t{c.State}, I(c.CollectTime), I(c.ReportTime), I(c.PrintDate),
                    int64_t{c.PrintStatus}, FieldText(c.ReportDoctor), FieldText(c.CollectDoctor), appId},
                   nullptr) ||
        sqlite3_changes(db) != 1)
        return false;
    Statement record(db, std::string_view("UPDATE ApplicationRecord SET CheckList = ? WHERE ApplicationId = ?"), nullptr);
    // The count must be 1 here as well, so the columns cannot move ahead of a record that was not
    // written.
    return record.Valid() && record.Run({Bytes(&c, sizeof c), appId}, nullptr) && sqlite3_changes(db) == 1;
}

}  // namespace

bool SqliteDb::EditAtomically(const std::u16string& appId, const std::function<void(tagECGCheckList&)>& edit)
{
    // IMMEDIATE takes the write lock before the record is read. Another connection thus cannot
    // change it between the read and the write back, which would lose one of the two edits.
    if (!Transaction("BEGIN IMMEDIATE"))
        return false;
    if (!EditCheckList(db_, appId, edit) || !Transaction("COMMIT")) {
        Transaction("ROLLBACK");
        return false;
    }
    return true;
}

int SqliteDb::LocalCollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    return EditAtomically(appId, [&](tagECGCheckList& c) {
               CopyToField(collectDoctor, c.CollectDoctor);
               c.CheckItem = static_cast<uint8_t>(checkItem);
               // Completing a collection again replaces the doctor and the check item but keeps
               // the first collection time.
               if (c.CollectTime == 0)
                   c.CollectTime = PackedNow();
               // State goes from 0 to 1 and no further; an examination already at a later state is
               // not moved back.
               if (c.State == 0)
                   c.State = 1;
           })
               ? 0
               : 1;
}

int SqliteDb::PrintReport(const std::u16string& appId)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    return EditAtomically(appId, [](tagECGCheckList& c) {
               // Printing again sets a new print date. State is left alone, as printing is
               // recorded in its own two fields.
               c.PrintStatus = 1;
               c.PrintDate = PackedNow();
           })
               ? 0
               : 1;
}

int SqliteDb::SetAppState(const std::u16string& appId, int state)
{
    std::lock_guard guard(lock_);
    // Negative states are refused because the field is unsigned and -1 would become 4294967295.
    // States of 32 and above are stored, but a list filtered by state does not show them.
    if (db_ == nullptr || state < 0)
        return 1;
    return EditAtomically(appId, [&](tagECGCheckList& c) { c.State = static_cast<uint32_t>(state); }) ? 0 : 1;
}

int SqliteDb::LocalModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    // A single UPDATE is atomic by itself, so no explicit transaction is opened. The device
    // settings have no copies in Application to keep in step; an unknown id matches no row and
    // gives 1.
    Statement write(db_, std::string_view("UPDATE ApplicationRecord SET DeviceSet = ? WHERE ApplicationId = ?"), nullptr);
    return write.Valid() && write.Run({Bytes(&deviceSet, sizeof deviceSet), appId}, nullptr) &&
                   sqlite3_changes(db_) == 1
               ? 0
               : 1;
}

int SqliteDb::LocalGetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& checkList, tagECGPatient& patient,
                                     tagDeviceSet& deviceSet)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    tagECGCheckList c{};
    tagECGPatient p{};
    tagDeviceSet d{};
    if (!ReadExamination(appId, c, p, d))
        return 1;
    // The assignment fills the base part of the extended record, and Sex is added from the
    // patient. Other extended fields, PatientName among them, keep what the caller had in them.
    static_cast<tagECGCheckList&>(checkList) = c;
    checkList.Sex = p.Sex;
    patient = p;
    deviceSet = d;
    return 0;
}

int SqliteDb::LocalGetApplicationList(const tagQueryConditon& condition, tagQueryResult& result)
{
    std::lock_guard guard(lock_);
    // Zeroed before the first exit, so a failing call does not leave the counts of an earlier
    // page.
    result.Count = 0;
    result.Total = 0;
    if (db_ == nullptr)
        return 1;

    // Only fixed fragments make up the statement; every value is bound.
    std::string where = " WHERE 1 = 1";
    DbParams params;
    // Adds an exact match for a filled field and nothing for an empty one. Placeholder and value
    // are appended together, which keeps the order of params equal to the order of the question
    // marks.
    const auto text = [&](const char* column, const std::u16string& value) {
        if (value.empty())
            return;
        where += std::string(" AND a.") + column + " = ?";
        params.emplace_back(value);
    };
    text("ApplicationId", FieldText(condition.CheckList.ApplicationId));
    text("PatientNo", FieldText(condition.CheckList.PatientNo));
    text("MedicalRecordNo", FieldText(condition.CheckList.MedicalRecordNo));
    text("FirstName", FieldText(condition.Patient.FirstName));
    text("LastName", FieldText(condition.Patient.LastName));
    if (condition.Patient.Sex != 0) {
        where += " AND a.Sex = ?";
        params.emplace_back(int64_t{condition.Patient.Sex});
    }
    // A year of 0 means that this end of the range is open. Both ends are inclusive, and either
    // can be given alone.
    if (condition.CheckBeginTime.Year != 0) {
        where += " AND a.AdviceTime >= ?";
        params.emplace_back(I(PackedFromQueryTime(condition.CheckBeginTime)));
    }
    if (condition.CheckEndTime.Year != 0) {
        where += " AND a.AdviceTime <= ?";
        params.emplace_back(I(PackedFromQueryTime(condition.CheckEndTime)));
    }
    // Bit sets of check items and states; 0 means no filter.
    if (const auto items = static_cast<uint32_t>(condition.CheckItem); items != 0) {
        if (std::has_single_bit(items)) {
            // One check item: the same rows as the bit test, found through the check-item index
            // unless an id or a patient number picks the rows by an index of its own ("+" keeps
            // the planner off the check-item index then).
            const bool keyed = !FieldText(condition.CheckList.ApplicationId).empty() ||
                               !FieldText(condition.CheckList.PatientNo).empty();
            where += keyed ? " AND +a.CheckItem = ?" : " AND a.CheckItem = ?";
            // The position of the single bit is the item number: a mask of 4 becomes CheckItem =
            // 2.
            params.emplace_back(int64_t{std::countr_zero(items)});
        } else {
            where += " AND a.CheckItem < 32 AND ((? >> a.CheckItem) & 1) = 1";
            // With mask 3, item 1 gives (3 >> 1) & 1 = 1 and is kept, item 2 gives 0 and is
            // dropped. The mask was made unsigned first, so bit 31 does not turn it into a
            // negative number.
            params.emplace_back(int64_t{items});
        }
    }
    if (condition.State != 0) {
        where += " AND a.State < 32 AND ((? >> a.State) & 1) = 1";
        // The same bit test for states: 4095 has bits 0 to 11 set and lets states 0 to 11 through.
        params.emplace_back(int64_t{static_cast<uint32_t>(condition.State)});
    }

    {
        // Counts with the same conditions and values as the page query, before the paging values
        // join params, so Total covers the matches on all pages.
        Statement count(db_, "SELECT count(*) FROM Application AS a" + where, nullptr);
        if (!count.Valid() || !count.Bind(params, nullptr) || !count.Step(nullptr, nullptr))
            return 1;
        result.Total = static_cast<int32_t>(count.Int(0));
    }
    const int32_t pageSize = std::clamp(condition.PageSize, 0, 100000);
    const int32_t pageIndex = std::max(condition.PageIndex, 0);
    // A page size of 0 or a missing array makes this a counting call: Total is filled, Count stays
    // 0 and the result is success.
    if (pageSize == 0 || result.CheckLists == nullptr || result.Patients == nullptr || result.DeviceSets == nullptr)
        return 0;

    const std::string column = OrderColumn(FieldText(condition.OrderField));
    const std::string direction = Ascending(FieldText(condition.Order)) ? " ASC" : " DESC";
    // The page's rows are chosen on the examination table alone (its index skips the rows before
    // the page); only they are joined to their records, so a page deep in a large archive costs
    // about what the first does.
    const std::string order = " ORDER BY a." + column + direction + ", a.rowid" + direction;
    const std::string sql = "SELECT r.CheckList, r.DeviceSet, p.Record,"
                            " (SELECT s.Diagnosis FROM StaticEcg AS s WHERE s.ApplicationId = a.ApplicationId), a.ApplicationId"
                            " FROM (SELECT a.rowid AS PageRow FROM Application AS a" +
                            where + order + " LIMIT ? OFFSET ?) AS page"
                            " JOIN Application AS a ON a.rowid = page.PageRow"
                            " LEFT JOIN ApplicationRecord AS r ON r.ApplicationId = a.ApplicationId"
                            " LEFT JOIN Patient AS p ON p.PatientId = a.PatientId" +
                            order;
    // LIMIT and OFFSET stand after the conditions in the text, so their values are appended last.
    // The product is formed in 64 bits: size 100000 at index 100000 gives 10000000000, which does
    // not fit an int.
    params.emplace_back(int64_t{pageSize});
    params.emplace_back(int64_t{pageSize} * pageIndex);
    Statement rows(db_, sql, nullptr);
    if (!rows.Valid() || !rows.Bind(params, nullptr))
        return 1;
    int32_t n = 0;
    bool done = false;
    // The size is tested before the step, so a full page ends the loop without asking for another
    // row. The caller's arrays need room for PageSize entries each.
    while (n < pageSize && rows.Step(&done, nullptr)) {
        ECGCheckListEx& row = result.CheckLists[n];
        tagECGPatient& patient = result.Patients[n];
        tagDeviceSet& deviceSet = result.DeviceSets[n];
        // The whole entry is cleared first, as the caller's array may hold an earlier page and the
        // record read below covers just the base part.
        std::memset(static_cast<void*>(&row), 0, sizeof row);
        patient = tagECGPatient{};
        deviceSet = tagDeviceSet{};
        // A damaged record is not read; the row then carries at least its id.
        if (!rows.BlobInto(0, static_cast<tagECGCheckList*>(&row), sizeof(tagECGCheckList)))
            CopyToField(rows.Text(4), row.ApplicationId);
        rows.BlobInto(1, &deviceSet, sizeof deviceSet);
        rows.BlobInto(2, &patient, sizeof patient);
        std::u16string name = FieldText(patient.FirstName);
        const std::u16string last = FieldText(patient.LastName);
        // The space is added when both parts exist, so a patient with a single name gets no
        // leading or trailing blank.
        if (!last.empty())
            name += (name.empty() ? u"" : u" ") + last;
        CopyToField(name, row.PatientName);
        row.Sex = patient.Sex;
        // Diagnoses is optional. It is one flat buffer with a fixed stretch of
        // kEcgDiagnosisCapacity units per row, so row n starts at n times that capacity.
        if (result.Diagnoses != nullptr)
            CopyToBuffer(rows.Text(3), result.Diagnoses + static_cast<std::size_t>(n) * kEcgDiagnosisCapacity,
                         kEcgDiagnosisCapacity);
        ++n;
    }
    result.Count = n;
    // A short page is right if the statement ran to its end, an error if it stopped before. After
    // a failure at the eighth row, Count is 7 and the result is 1.
    return (n < pageSize && !done) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Files and results

int SqliteDb::LocalSaveFile(const std::u16string& appId, int fileType, const std::u16string& fileName,
                            const std::u16string& path)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr || !Exists("SELECT 1 FROM Application WHERE ApplicationId = ?", appId))
        return 1;
    // A file saved again (the long-term module's files are saved after every opening of the
    // case) is one entry, not one more each time.
    Statement insert(db_,
                     std::string_view("INSERT INTO EcgFile (ApplicationId, FileType, FileName, FilePath) SELECT ?1,?2,?3,?4"
                                      " WHERE NOT EXISTS (SELECT 1 FROM EcgFile WHERE ApplicationId = ?1 AND FileType = ?2"
                                      " AND FilePath = ?4)"),
                     nullptr);
    // Saving an existing combination of application, type and path again succeeds without a new
    // row, and the file name stored first remains.
    return insert.Valid() && insert.Run({appId, int64_t{fileType}, fileName, path}, nullptr) ? 0 : 1;
}

int SqliteDb::LocalUpdateFile(const std::u16string& appId, int fileType, const std::u16string& fileName,
                              const std::u16string& path)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr || !Exists("SELECT 1 FROM Application WHERE ApplicationId = ?", appId))
        return 1;
    // Matches by application and type, so several entries of one type would all receive the new
    // name and path.
    Statement update(db_,
                     std::string_view("UPDATE EcgFile SET FileName = ?, FilePath = ? WHERE ApplicationId = ? AND FileType = ?"),
                     nullptr);
    if (!update.Valid() || !update.Run({fileName, path, appId, int64_t{fileType}}, nullptr))
        return 1;
    // SQLite counts matched rows even when the values are unchanged, so updating with the same
    // name and path does not fall through to the insert.
    if (sqlite3_changes(db_) > 0)
        return 0;
    Statement insert(db_, std::string_view("INSERT INTO EcgFile (ApplicationId, FileType, FileName, FilePath) VALUES (?,?,?,?)"),
                     nullptr);
    return insert.Valid() && insert.Run({appId, int64_t{fileType}, fileName, path}, nullptr) ? 0 : 1;
}

int SqliteDb::LocalGetFileList(const std::u16string& appId, std::vector<tagFileList>& files)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    Statement rows(db_, std::string_view("SELECT FileId, FileName, FileType FROM EcgFile WHERE ApplicationId = ? ORDER BY FileId"),
                   nullptr);
    if (!rows.Valid() || !rows.Bind({appId}, nullptr))
        return 1;
    std::vector<tagFileList> found;
    bool done = false;
    while (rows.Step(&done, nullptr)) {
        tagFileList file;
        // EcgRecordId carries the FileId of the row, the number LocalGetFile takes to find the
        // path.
        file.EcgRecordId = static_cast<int32_t>(rows.Int(0));
        file.FileName = rows.Text(1);
        file.FileType = static_cast<int32_t>(rows.Int(2));
        found.push_back(std::move(file));
    }
    // The loop also ends on an error, and a partial list is then discarded. An examination without
    // files is a success that adds nothing to the caller's vector.
    if (!done)
        return 1;
    files.insert(files.end(), found.begin(), found.end());
    return 0;
}

int SqliteDb::LocalGetFile(int fileId, std::u16string& path)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    Statement row(db_, std::string_view("SELECT FilePath FROM EcgFile WHERE FileId = ?"), nullptr);
    if (!row.Valid() || !row.Bind({int64_t{fileId}}, nullptr) || !row.Step(nullptr, nullptr))
        return 1;
    path = row.Text(0);
    return 0;
}

int SqliteDb::LocalSaveResult(const std::u16string& appId, int checkType, const std::u16string& reportDoctor,
                              const tagECGResult& result)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr || !Transaction("BEGIN IMMEDIATE"))
        return 1;
    // Taken once, so the report time in the record and the saved time of the result are the same
    // value.
    const uint64_t now = PackedNow();
    // Calls EditCheckList directly rather than EditAtomically, because the transaction opened
    // above has to cover the result row as well. An unknown application makes this false and
    // nothing is stored.
    const bool edited = EditCheckList(db_, appId, [&](tagECGCheckList& c) {
        CopyToField(reportDoctor, c.ReportDoctor);
        c.ReportTime = now;
        // An examination with its report stored is reported (4), whether it was recorded here (1)
        // or made by another program that stored it unexamined (0, as the long-term case list
        // stores an analysed case); a later state (in audit, audited, printed ...) stays.
        if (c.State <= 1) c.State = 4;
    });
    const tagECGMeasurements& m = result.Measurements;
    // ApplicationId is the primary key, so saving again replaces the earlier result and an
    // examination has at most one.
    Statement write(db_,
                    std::string_view("INSERT OR REPLACE INTO StaticEcg (ApplicationId, CheckType, Rate, PRInterval, QRSDuration,"
                                     " QTInterval, QTcInterval, PAxes, QRSAxes, TAxes, ReportDoctor, Diagnosis, Feature,"
                                     " Result, SavedTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    nullptr);
    // The texts are stored in their own columns because the image holds pointers to them, not
    // their contents; LocalGetResult takes them from those columns again. The measurements are
    // repeated as columns beside the image.
    const bool ok = edited && write.Valid() &&
                    write.Run({appId, int64_t{checkType}, int64_t{m.Rate}, int64_t{m.PRInterval}, int64_t{m.QRSDuration},
                               int64_t{m.QTInterval}, int64_t{m.QTcInterval}, int64_t{m.PAxes}, int64_t{m.QRSAxes},
                               int64_t{m.TAxes}, reportDoctor,
                               BufferText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity),
                               BufferText(result.Feature, result.FeatureLength, kEcgFeatureCapacity),
                               Bytes(&result, kResultImage), I(now)},
                              nullptr);
    if (!ok) {
        Transaction("ROLLBACK");
        return 1;
    }
    return Transaction("COMMIT") ? 0 : (Transaction("ROLLBACK"), 1);
}

int SqliteDb::LocalGetResult(const std::u16string& appId, tagECGResult& result)
{
    std::lock_guard guard(lock_);
    if (db_ == nullptr)
        return 1;
    Statement row(db_, std::string_view("SELECT Result, Diagnosis, Feature FROM StaticEcg WHERE ApplicationId = ?"), nullptr);
    if (!row.Valid() || !row.Bind({appId}, nullptr) || !row.Step(nullptr, nullptr))
        return 1;
    // On entry the lengths are buffer capacities in units, terminator included; 0 or less stands
    // for the full default capacity, so the buffer must then be that large. They are read now
    // because the copy below overwrites them.
    const int32_t diagnosisCapacity = result.DiagnosisLength > 0 ? result.DiagnosisLength : kEcgDiagnosisCapacity;
    const int32_t featureCapacity = result.FeatureLength > 0 ? result.FeatureLength : kEcgFeatureCapacity;
    uint8_t image[kResultImage];
    if (!row.BlobInto(0, image, sizeof image))
        return 1;
    std::memcpy(&result, image, sizeof image);  // the image only; the caller's pointers stay
    // The slot fields arrived with the stored image, so they are zeroed to keep values from the
    // saving call away from this caller.
    result.DiagnosisSlot = 0;
    result.FeatureSlot = 0;
    result.BeatParamsSlot = 0;
    // From here the lengths are results: the units written without the terminator. A text longer
    // than its buffer is cut, and a null buffer gives length 0 while the call still succeeds.
    result.DiagnosisLength = CopyToBuffer(row.Text(1), result.Diagnosis, diagnosisCapacity);
    result.FeatureLength = CopyToBuffer(row.Text(2), result.Feature, featureCapacity);
    return 0;
}

}  // namespace localstore
