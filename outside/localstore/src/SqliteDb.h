// The local case database object behind ISqliteDb.
#pragma once

#include "Statement.h"

#include <ISqliteDb.h>

#include <functional>
#include <map>
#include <mutex>

namespace localstore {

// Implements ISqliteDb on a single SQLite connection, offering both raw SQL access and calls that
// store and read whole examinations. Raw access works through cursors, each pairing a Statement
// with a row flag: one unnamed cursor in query_, and others in sets_ under a DbSet handle. The
// examination calls pass fixed records such as tagECGCheckList, tagECGPatient and tagDeviceSet,
// for which the private helpers provide reading, writing and transactions. The connection, the
// cursors and the handle counter are shared state, with lock_ beside them.
class SqliteDb final : public ISqliteDb {
public:
    SqliteDb() = default;

    void Release() override;
    int Connect(const std::u16string& text, std::u16string* error) override;
    int Disconnect(const std::u16string& text, std::u16string* error) override;
    int SetNext(DbSet set) override;
    int Next() override;
    int SetAtEnd(DbSet set) override;
    int AtEnd() override;
    int ExecuteSql(const std::u16string& sql, const DbParams& params, std::u16string* error) override;
    int Execute(const std::u16string& sql, const DbParams& params, std::u16string* error) override;
    int Query(const std::u16string& sql, const DbParams& params, std::u16string* error) override;
    void EndQuery() override;
    int64_t QueryCount(const std::u16string& sql, const DbParams& params, std::u16string* error) override;
    int SetText(DbSet set, const char16_t* column, char16_t* buffer, int capacity, std::u16string* error) override;
    int GetText(const char16_t* column, char16_t* buffer, int capacity, std::u16string* error) override;
    int GetInt(int index, int64_t& value, std::u16string* error) override;
    DbSet OpenSet(const std::u16string& sql, const DbParams& params, std::u16string* error) override;
    void CloseSet(DbSet set) override;
    int OpenDatabase(const std::u16string& path) override;
    int LocalLogin(const std::u16string& userName, const std::u16string& password, tagUserInfo& user,
                   std::vector<std::u16string>& doctors, std::vector<tagDepartmentInfo>& departments) override;
    int LocalAddCheck(std::u16string& newId, const tagECGCheckList& checkList, const std::u16string& patientId,
                      const std::u16string& caseId, const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                      uint32_t validItems) override;
    int LocalModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList, const tagECGPatient& patient,
                         const tagDeviceSet& deviceSet, uint32_t validItems) override;
    int LocalDeleteCheck(const std::u16string& appId) override;
    int LocalCollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem) override;
    int LocalGetApplicationList(const tagQueryConditon& condition, tagQueryResult& result) override;
    int LocalGetFileList(const std::u16string& appId, std::vector<tagFileList>& files) override;
    int LocalGetFile(int fileId, std::u16string& path) override;
    int LocalSaveFile(const std::u16string& appId, int fileType, const std::u16string& fileName,
                      const std::u16string& path) override;
    int LocalSaveResult(const std::u16string& appId, int checkType, const std::u16string& reportDoctor,
                        const tagECGResult& result) override;
    int LocalGetResult(const std::u16string& appId, tagECGResult& result) override;
    int LocalUpdateFile(const std::u16string& appId, int fileType, const std::u16string& fileName,
                        const std::u16string& path) override;
    int LocalModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet) override;
    int Prepare() override;
    int LocalGetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& checkList, tagECGPatient& patient,
                               tagDeviceSet& deviceSet) override;
    int PrintReport(const std::u16string& appId) override;
    int SetAppState(const std::u16string& appId, int state) override;

private:
    // Private, so code outside the class can neither delete a SqliteDb pointer nor create the
    // object on the stack; callers give it up through Release.
    ~SqliteDb() override;

    struct Cursor {
        Statement statement;
        // Column values are defined only while the statement stands on a row, and Statement keeps
        // no such flag itself. Moving a Cursor empties the source's statement but leaves its onRow
        // unchanged.
        bool onRow = false;
    };

    void CloseDatabase();
    bool Exists(const char* sql, const std::u16string& key);
    // Reads the three records of one examination; false when it is not stored.
    bool ReadExamination(const std::u16string& appId, tagECGCheckList& checkList, tagECGPatient& patient,
                         tagDeviceSet& deviceSet);
    // Takes deviceSet and validItems before patient, unlike the order in ReadExamination.
    bool WriteExamination(const tagECGCheckList& checkList, const tagDeviceSet& deviceSet, uint32_t validItems,
                          const tagECGPatient& patient, bool insert);
    // SQLite does not nest BEGIN, so a second one inside an open transaction fails.
    bool Transaction(const char* command);
    // Changes the examination record through `edit` in one transaction.
    bool EditAtomically(const std::u16string& appId, const std::function<void(tagECGCheckList&)>& edit);

    // Recursive, so a method holding the lock can call another that takes it again on the same
    // thread.
    std::recursive_mutex lock_;
    // Null means no connection; a Statement built on null reports an error without calling SQLite.
    sqlite3* db_ = nullptr;
    // Statements must be finalized before sqlite3_close, which otherwise refuses with SQLITE_BUSY.
    // Members are destroyed only after the destructor body.
    Cursor query_;
    // Map nodes stay put, so a reference to one Cursor survives adding or erasing others.
    std::map<DbSet, Cursor> sets_;
    DbSet nextSet_ = 1;
};

}  // namespace localstore
