// The tables of the local case database. The layout is ours: one row per examination in
// Application (the columns the queries and the statistics filter on) with its records kept whole
// in ApplicationRecord, results in StaticEcg, conclusions in GeneralEcg, file entries in
// EcgFile, patients in Patient, local users and departments, and the statistics catalogue.
// The phrase tables of the report helper live here too, so one file serves every caller.
//
// Times are the workstation's packed date-times (date in the high 32 bits), which sort in time
// order as integers. Texts are stored as written (quotes included).
#include "Schema.h"

#include "Statement.h"

namespace localstore {

namespace {

constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS UserInfo ("
    " UserId INTEGER PRIMARY KEY AUTOINCREMENT,"
    " UserName TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " RealName TEXT NOT NULL DEFAULT '',"
    " PasswordSalt BLOB, PasswordHash BLOB, PasswordRounds INTEGER NOT NULL DEFAULT 0,"
    " DepartmentId INTEGER NOT NULL DEFAULT 0, HospitalId INTEGER NOT NULL DEFAULT 0,"
    " DepartmentName TEXT NOT NULL DEFAULT '', IDNo TEXT NOT NULL DEFAULT '')",

    "CREATE TABLE IF NOT EXISTS Department ("
    " DepartmentId INTEGER PRIMARY KEY AUTOINCREMENT,"
    " HospitalId INTEGER NOT NULL DEFAULT 0, DepartmentName TEXT NOT NULL DEFAULT '')",

    "CREATE TABLE IF NOT EXISTS Patient ("
    " PatientId TEXT PRIMARY KEY,"
    " FirstName TEXT NOT NULL DEFAULT '', LastName TEXT NOT NULL DEFAULT '',"
    " Sex INTEGER NOT NULL DEFAULT 0, Age INTEGER NOT NULL DEFAULT 0, Birthdate INTEGER NOT NULL DEFAULT 0,"
    " Record BLOB NOT NULL)",

    "CREATE TABLE IF NOT EXISTS Application ("
    " ApplicationId TEXT PRIMARY KEY,"
    " PatientId TEXT NOT NULL,"
    " PatientNo TEXT NOT NULL DEFAULT '', MedicalRecordNo TEXT NOT NULL DEFAULT '',"
    " FirstName TEXT NOT NULL DEFAULT '', LastName TEXT NOT NULL DEFAULT '',"
    " Sex INTEGER NOT NULL DEFAULT 0,"
    " CheckItem INTEGER NOT NULL DEFAULT 0, State INTEGER NOT NULL DEFAULT 0,"
    " AdviceTime INTEGER NOT NULL DEFAULT 0, CollectTime INTEGER NOT NULL DEFAULT 0,"
    " ReportTime INTEGER NOT NULL DEFAULT 0, PrintDate INTEGER NOT NULL DEFAULT 0,"
    " UploadTime INTEGER NOT NULL DEFAULT 0, AppointmentTime INTEGER NOT NULL DEFAULT 0,"
    " PrintStatus INTEGER NOT NULL DEFAULT 0,"
    " AdviceDoctor TEXT NOT NULL DEFAULT '', ReportDoctor TEXT NOT NULL DEFAULT '',"
    " CollectDoctor TEXT NOT NULL DEFAULT '', DeviceId TEXT NOT NULL DEFAULT '',"
    " ValidItem INTEGER NOT NULL DEFAULT 0)",
    // The whole records of an examination, apart from the columns above so that list queries
    // and statistics scan small rows.
    "CREATE TABLE IF NOT EXISTS ApplicationRecord ("
    " ApplicationId TEXT PRIMARY KEY, CheckList BLOB NOT NULL, DeviceSet BLOB NOT NULL)",
    "CREATE INDEX IF NOT EXISTS ApplicationByAdviceTime ON Application (AdviceTime)",
    // The lists of one kind of examination (the long-term case list): counted and paged in time
    // order on the index alone.
    "CREATE INDEX IF NOT EXISTS ApplicationByCheckItem ON Application (CheckItem, AdviceTime)",
    "CREATE INDEX IF NOT EXISTS ApplicationByPatientNo ON Application (PatientNo)",

    "CREATE TABLE IF NOT EXISTS StaticEcg ("
    " ApplicationId TEXT PRIMARY KEY,"
    " CheckType INTEGER NOT NULL DEFAULT 0,"
    " Rate INTEGER, PRInterval INTEGER, QRSDuration INTEGER, QTInterval INTEGER, QTcInterval INTEGER,"
    " PAxes INTEGER, QRSAxes INTEGER, TAxes INTEGER,"
    " ReportDoctor TEXT NOT NULL DEFAULT '',"
    " Diagnosis TEXT NOT NULL DEFAULT '', Feature TEXT NOT NULL DEFAULT '',"
    " Result BLOB NOT NULL, SavedTime INTEGER NOT NULL DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS GeneralEcg ("
    " ApplicationId TEXT PRIMARY KEY, Feature TEXT NOT NULL DEFAULT '', Diagnosis TEXT NOT NULL DEFAULT '')",

    "CREATE TABLE IF NOT EXISTS EcgFile ("
    " FileId INTEGER PRIMARY KEY AUTOINCREMENT,"
    " ApplicationId TEXT NOT NULL, FileType INTEGER NOT NULL,"
    " FileName TEXT NOT NULL DEFAULT '', FilePath TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS EcgFileByApplication ON EcgFile (ApplicationId)",

    // ItemSql is a counting query written by the program; ItemParam, when not NULL, is the one
    // value bound to its "?" (a user's name never enters the query text).
    "CREATE TABLE IF NOT EXISTS StatisticsInfo ("
    " StatisticsInfoId INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Title TEXT NOT NULL DEFAULT '', BeginTime TEXT NOT NULL DEFAULT '', EndTime TEXT NOT NULL DEFAULT '',"
    " Type INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS StatisticsItem ("
    " StatisticsItemId INTEGER PRIMARY KEY AUTOINCREMENT,"
    " StatisticsInfoId INTEGER NOT NULL, ItemName TEXT NOT NULL DEFAULT '', ItemSql TEXT NOT NULL DEFAULT '',"
    " ItemParam TEXT)",

    // Report phrase library: three levels and the phrases; the id is the second column.
    "CREATE TABLE IF NOT EXISTS Class2 (Seq INTEGER, Class2ID INTEGER PRIMARY KEY, Class2NameCH TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Class3 (Seq INTEGER, Class3ID INTEGER PRIMARY KEY, Class2ID INTEGER NOT NULL,"
    " Class3NameCH TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Class4 (Seq INTEGER, Class4ID INTEGER PRIMARY KEY, Class3ID INTEGER NOT NULL,"
    " Class5NameCH TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Content (Seq INTEGER, ContentID INTEGER PRIMARY KEY, Class4ID INTEGER NOT NULL,"
    " ContentName1CH TEXT NOT NULL DEFAULT '', ContentName2CH TEXT NOT NULL DEFAULT '')",
};

}  // namespace

bool EnsureSchema(sqlite3* db, std::u16string* error)
{
    if (db == nullptr) {
        SetError(error, "no database is open");
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &message) != SQLITE_OK) {
        SetError(error, std::string("schema: ") + (message != nullptr ? message : "cannot start"));
        sqlite3_free(message);
        return false;
    }
    for (const char* statement : kSchema) {
        if (sqlite3_exec(db, statement, nullptr, nullptr, &message) != SQLITE_OK) {
            SetError(error, std::string("schema: ") + (message != nullptr ? message : "failed"));
            sqlite3_free(message);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
        SetError(error, std::string("schema: ") + (message != nullptr ? message : "cannot commit"));
        sqlite3_free(message);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

}  // namespace localstore
