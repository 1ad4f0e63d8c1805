// The local case database as the workstation and the long-term case library see it.
//
// The library LocalStore exports one factory, GetDbCtrl, which makes a new database object
// behind this interface; the object is ended with Release by whoever made it. The order of the
// operations is the library's binary interface and does not change; both sides compile it from
// this header.
//
// The object keeps one SQLite database file (OpenDatabase). Its tables are the library's own
// (see the library's schema); callers that run SQL of their own (database preparation, the
// statistics page, the phrase library) name the tables and columns listed there.
//
// Values never enter SQL as text: every statement takes its values as bound parameters
// (DbParams, one per "?" in order). A statement is always a single statement.
//
// Results: the Local* operations and the long-term operations return 0 on success and 1 on
// failure (an empty id for LocalAddCheck); the generic SQL operations return what each line
// says. Error texts, when the caller passes a buffer, describe the last failure. Texts are
// UTF-16. The object serialises its own operations, so any thread may call it; the current
// query and the open sets are shared by all callers of one object.
// No exception leaves an operation.
#pragma once

#include <CaseQuery.h>
#include <Directory.h>
#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>
#include <QuentaExport.h>
#include <UserInfo.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One bound value of a statement: NULL, an integer, a real number, a text or bytes.
using DbParam = std::variant<std::nullptr_t, int64_t, double, std::u16string, std::vector<uint8_t>>;
using DbParams = std::vector<DbParam>;

// A second cursor (OpenSet); 0 is no set.
using DbSet = int32_t;

class ISqliteDb {
public:
    // Ends the object (closing its database); the pointer is invalid afterwards.
    virtual void Release() = 0;

    // --- generic SQL ---
    // Starts a unit of SQL work; non-zero when the database is open and usable. `text` is the
    // caller's session text (not used by the store).
    virtual int Connect(const std::u16string& text, std::u16string* error) = 0;
    // Ends a unit of work: closes the current query. Returns 1.
    virtual int Disconnect(const std::u16string& text, std::u16string* error) = 0;
    // Moves a set to its next row; 1 when it now stands on a row.
    virtual int SetNext(DbSet set) = 0;
    // Moves the current query to its next row; 1 when it now stands on a row.
    virtual int Next() = 0;
    // Non-zero when the set has no current row (past the last, or no such set).
    virtual int SetAtEnd(DbSet set) = 0;
    // Non-zero when the current query has no current row (or there is no query).
    virtual int AtEnd() = 0;
    // Runs one statement; 1 when done, 0 when it failed.
    virtual int ExecuteSql(const std::u16string& sql, const DbParams& params, std::u16string* error) = 0;
    // Runs one statement; non-zero when done (the number of changed rows plus one).
    virtual int Execute(const std::u16string& sql, const DbParams& params, std::u16string* error) = 0;
    // Runs a query and stands on its first row (replacing the current query); non-zero when run.
    virtual int Query(const std::u16string& sql, const DbParams& params, std::u16string* error) = 0;
    // Closes the current query.
    virtual void EndQuery() = 0;
    // The first value of the first row as an integer; 0 when there is no row, -1 on failure.
    virtual int64_t QueryCount(const std::u16string& sql, const DbParams& params, std::u16string* error) = 0;
    // Text of a column of the set's current row (column null: the first column) into `buffer`
    // of `capacity` UTF-16 units, always zero-terminated and cut to fit. Returns the units
    // written, or -1 (buffer emptied) when there is no row or no such column.
    virtual int SetText(DbSet set, const char16_t* column, char16_t* buffer, int capacity,
                        std::u16string* error) = 0;
    // The same for a column of the current query, named.
    virtual int GetText(const char16_t* column, char16_t* buffer, int capacity, std::u16string* error) = 0;
    // Integer of the current query's column at `index` (from 0); 1 when read, 0 when there is no
    // row or no such column (`value` then 0).
    virtual int GetInt(int index, int64_t& value, std::u16string* error) = 0;
    // Opens a second cursor on a query, standing on its first row; the set, or 0 on failure.
    virtual DbSet OpenSet(const std::u16string& sql, const DbParams& params, std::u16string* error) = 0;
    virtual void CloseSet(DbSet set) = 0;

    // --- the database file ---
    // Opens (creating when missing) the database file and makes sure every table exists.
    // 0 when open, 1 when the file cannot be opened or prepared. A second call opens the new
    // path in place of the old one.
    virtual int OpenDatabase(const std::u16string& path) = 0;

    // --- offline work of the workstation ---
    // Checks a local user. 0 with the records filled (the user, the real names of the local
    // users as the doctor list, the departments of the user's hospital); 1 for an unknown user or
    // a wrong password. On a database without any user the first login makes its name and
    // password the first local user.
    virtual int LocalLogin(const std::u16string& userName, const std::u16string& password, tagUserInfo& user,
                           std::vector<std::u16string>& doctors, std::vector<tagDepartmentInfo>& departments) = 0;
    // Stores a new examination under `caseId` for the patient `patientId` (both fresh GUID
    // texts). 0 with `newId` = caseId; 1 with `newId` empty.
    virtual int LocalAddCheck(std::u16string& newId, const tagECGCheckList& checkList, const std::u16string& patientId,
                              const std::u16string& caseId, const tagECGPatient& patient,
                              const tagDeviceSet& deviceSet, uint32_t validItems) = 0;
    // Replaces the three records of an examination (its id and patient id stay; a record without
    // an advice time keeps the stored one). 1 when unknown.
    virtual int LocalModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                                 const tagECGPatient& patient, const tagDeviceSet& deviceSet, uint32_t validItems) = 0;
    // Deletes an examination with its result, conclusion and file entries. 1 when unknown.
    virtual int LocalDeleteCheck(const std::u16string& appId) = 0;
    // Acquisition done: collecting doctor, check item, collect time (now when unset), state 1
    // when it was 0.
    virtual int LocalCollectComplete(const std::u16string& appId, const std::u16string& collectDoctor,
                                     int checkItem) = 0;
    // One page of examinations matching the condition (see the library for the filters).
    virtual int LocalGetApplicationList(const tagQueryConditon& condition, tagQueryResult& result) = 0;
    // Appends the file entries of an examination.
    virtual int LocalGetFileList(const std::u16string& appId, std::vector<tagFileList>& files) = 0;
    // The stored path of a file entry.
    virtual int LocalGetFile(int fileId, std::u16string& path) = 0;
    // Adds a file entry (the file stays where it is; its path is stored).
    virtual int LocalSaveFile(const std::u16string& appId, int fileType, const std::u16string& fileName,
                              const std::u16string& path) = 0;
    // Stores the result of an examination: measurements, statements, diagnosis and feature
    // texts; `reportDoctor` becomes the examination's report doctor.
    virtual int LocalSaveResult(const std::u16string& appId, int checkType, const std::u16string& reportDoctor,
                                const tagECGResult& result) = 0;
    // Fills a result. The texts go to the caller's buffers when set: the diagnosis buffer holds
    // DiagnosisLength units when the caller sets it above 0, else kEcgDiagnosisCapacity; the
    // feature buffer FeatureLength units, else kEcgFeatureCapacity. The lengths become the
    // lengths of the texts written.
    virtual int LocalGetResult(const std::u16string& appId, tagECGResult& result) = 0;
    // Replaces the entry of that file type (adds one when there is none).
    virtual int LocalUpdateFile(const std::u16string& appId, int fileType, const std::u16string& fileName,
                                const std::u16string& path) = 0;
    virtual int LocalModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet) = 0;
    // Makes sure every table exists in the open database. 0, or 1 when no database is open.
    virtual int Prepare() = 0;
    virtual int LocalGetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& checkList,
                                       tagECGPatient& patient, tagDeviceSet& deviceSet) = 0;

    // --- long-term case library: the same operations under its names, and two of its own ---
    // OpenDataBase is OpenDatabase, AddCheck LocalAddCheck, ModifyCheck LocalModifyCheck,
    // DeleteCheck LocalDeleteCheck, GetApplicationList LocalGetApplicationList, GetFileList
    // LocalGetFileList, GetFile LocalGetFile, SaveResult LocalSaveResult, GetResult LocalGetResult.
    // Marks the examination printed (print status 1, print date now).
    virtual int PrintReport(const std::u16string& appId) = 0;
    // Sets the state of the examination.
    virtual int SetAppState(const std::u16string& appId, int state) = 0;

protected:
    // Ended only through Release.
    virtual ~ISqliteDb() = default;
};

// The factory exported by libLocalStore.so: a new database object (no file open yet), or null.
using GetDbCtrlFn = ISqliteDb* (*)();
