// Test support of the case database tests: the real local store over a SQLite file in the test's
// private data folder, the sqlite3 command-line tool to look into that file, a store that refuses
// chosen operations, and a filled sample case.
#pragma once

#include <CaseRecords.h>
#include <ISqliteDb.h>

#include <platform/Library.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace casetest {

// Store objects come from the library's factory and are given back through Release, not through
// delete, so that the library frees what it allocated.
struct StoreDeleter {
    void operator()(ISqliteDb* db) const
    {
        if (db != nullptr)
            db->Release();
    }
};
using StorePtr = std::unique_ptr<ISqliteDb, StoreDeleter>;

// The data folder's TavrinDB.db, removed before each test.
class CaseStore : public ::testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can count on an
    // open library and on no database left over from an earlier test.
    void SetUp() override;

    // Also used by tests to put something else at this path, or to open the same file through a
    // second store object.
    static std::filesystem::path DatabasePath();
    // A new object of the store library (no database open), or null.
    StorePtr NewStore();
    // The output of the sqlite3 tool running `sql` on the database file, read-only, without the
    // last line break.
    static std::string Sql(const std::string& sql);

private:
    // Kept as a member so that the library stays open for the length of a test: the objects made
    // by NewStore run code from it, and a StorePtr must therefore not outlive the fixture.
    platform::Library library_;
};

// A one-day case with every text and number set.
SDiagnosisInfo SampleCase(const std::string& name);

// The text of a fixed UTF-16 field as UTF-8.
std::string Text(const char16_t* field, std::size_t capacity);
// The capacity is deduced from the array type, so a call such as Text(record.CaseId) cannot pass a
// wrong length. A plain pointer does not match this overload and needs the two-argument form.
template <std::size_t N>
std::string Text(const char16_t (&field)[N])
{
    return Text(field, N);
}

// Forwards every operation to a real store, except those named in `refused`, which return 1.
class RefusingStore final : public ISqliteDb {
public:
    // The inner store is borrowed and must outlive this object. The names in the set are those
    // passed to Refused below, which lack the "Local" prefix: "AddCheck" refuses LocalAddCheck.
    RefusingStore(ISqliteDb* inner, std::set<std::string> refused) : inner_(inner), refused_(std::move(refused)) {}
    ~RefusingStore() override = default;
    // Does nothing, because this object usually lives on the stack and does not own the inner
    // store. A Release through the wrapper leaves the real store usable for the next wrapper
    // around it.
    void Release() override {}

    int Connect(const std::u16string& t, std::u16string* e) override { return inner_->Connect(t, e); }
    int Disconnect(const std::u16string& t, std::u16string* e) override { return inner_->Disconnect(t, e); }
    int SetNext(DbSet s) override { return inner_->SetNext(s); }
    int Next() override { return inner_->Next(); }
    int SetAtEnd(DbSet s) override { return inner_->SetAtEnd(s); }
    int AtEnd() override { return inner_->AtEnd(); }
    int ExecuteSql(const std::u16string& s, const DbParams& p, std::u16string* e) override { return inner_->ExecuteSql(s, p, e); }
    int Execute(const std::u16string& s, const DbParams& p, std::u16string* e) override { return inner_->Execute(s, p, e); }
    int Query(const std::u16string& s, const DbParams& p, std::u16string* e) override { return inner_->Query(s, p, e); }
    void EndQuery() override { inner_->EndQuery(); }
    int64_t QueryCount(const std::u16string& s, const DbParams& p, std::u16string* e) override { return inner_->QueryCount(s, p, e); }
    int SetText(DbSet s, const char16_t* c, char16_t* b, int n, std::u16string* e) override { return inner_->SetText(s, c, b, n, e); }
    int GetText(const char16_t* c, char16_t* b, int n, std::u16string* e) override { return inner_->GetText(c, b, n, e); }
    int GetInt(int i, int64_t& v, std::u16string* e) override { return inner_->GetInt(i, v, e); }
    DbSet OpenSet(const std::u16string& s, const DbParams& p, std::u16string* e) override { return inner_->OpenSet(s, p, e); }
    void CloseSet(DbSet s) override { inner_->CloseSet(s); }
    // A refused call never reaches the real store, so the database file is left as it was before
    // that step. The value 1 stands for failure here; the tests treat 0 as success.
    int OpenDatabase(const std::u16string& path) override { return Refused("OpenDatabase") ? 1 : inner_->OpenDatabase(path); }
    int LocalLogin(const std::u16string& u, const std::u16string& p, tagUserInfo& i, std::vector<std::u16string>& d,
                   std::vector<tagDepartmentInfo>& s) override { return inner_->LocalLogin(u, p, i, d, s); }
    int LocalAddCheck(std::u16string& id, const tagECGCheckList& c, const std::u16string& p, const std::u16string& a,
                      const tagECGPatient& pa, const tagDeviceSet& d, uint32_t v) override
    {
        // The id is emptied as well, so a caller that overlooks the return value cannot go on with
        // an id from before the call.
        if (Refused("AddCheck")) {
            id.clear();
            return 1;
        }
        return inner_->LocalAddCheck(id, c, p, a, pa, d, v);
    }
    int LocalModifyCheck(const std::u16string& a, const tagECGCheckList& c, const tagECGPatient& p, const tagDeviceSet& d,
                         uint32_t v) override { return Refused("ModifyCheck") ? 1 : inner_->LocalModifyCheck(a, c, p, d, v); }
    int LocalDeleteCheck(const std::u16string& a) override { return Refused("DeleteCheck") ? 1 : inner_->LocalDeleteCheck(a); }
    int LocalCollectComplete(const std::u16string& a, const std::u16string& d, int c) override { return inner_->LocalCollectComplete(a, d, c); }
    int LocalGetApplicationList(const tagQueryConditon& c, tagQueryResult& r) override
    {
        return Refused("GetApplicationList") ? 1 : inner_->LocalGetApplicationList(c, r);
    }
    int LocalGetFileList(const std::u16string& a, std::vector<tagFileList>& f) override { return Refused("GetFileList") ? 1 : inner_->LocalGetFileList(a, f); }
    // This and the other plain forwards have no name to refuse: listing one of them in the set
    // changes nothing. To make such an operation fail, add a Refused check to it first.
    int LocalGetFile(int i, std::u16string& p) override { return inner_->LocalGetFile(i, p); }
    int LocalSaveFile(const std::u16string& a, int t, const std::u16string& n, const std::u16string& p) override { return inner_->LocalSaveFile(a, t, n, p); }
    int LocalSaveResult(const std::u16string& a, int c, const std::u16string& d, const tagECGResult& r) override
    {
        return Refused("SaveResult") ? 1 : inner_->LocalSaveResult(a, c, d, r);
    }
    int LocalGetResult(const std::u16string& a, tagECGResult& r) override { return Refused("GetResult") ? 1 : inner_->LocalGetResult(a, r); }
    int LocalUpdateFile(const std::u16string& a, int t, const std::u16string& n, const std::u16string& p) override
    {
        return Refused("UpdateFile") ? 1 : inner_->LocalUpdateFile(a, t, n, p);
    }
    int LocalModifyDeviceSet(const std::u16string& a, const tagDeviceSet& d) override { return inner_->LocalModifyDeviceSet(a, d); }
    int Prepare() override { return inner_->Prepare(); }
    int LocalGetDetailsAppInfo(const std::u16string& a, ECGCheckListEx& c, tagECGPatient& p, tagDeviceSet& d) override
    {
        return inner_->LocalGetDetailsAppInfo(a, c, p, d);
    }
    int PrintReport(const std::u16string& a) override { return Refused("PrintReport") ? 1 : inner_->PrintReport(a); }
    int SetAppState(const std::u16string& a, int s) override { return Refused("SetAppState") ? 1 : inner_->SetAppState(a, s); }

private:
    // The match is exact and case-sensitive. A misspelled name is not reported; the operation
    // simply goes through to the real store, and the test would then see a success.
    bool Refused(const char* name) const { return refused_.count(name) != 0; }
    // Not owned: the test keeps the real store in a StorePtr declared before the wrapper, so the
    // wrapper is destroyed first.
    ISqliteDb* inner_;
    std::set<std::string> refused_;
};

} // namespace casetest
