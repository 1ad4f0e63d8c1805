// Long-term cases stored as workstation examinations in the local case database.
#include <HolterCases/VelmoraDataBaseEx.h>

#include <HolterCases/CaseFiles.h>
#include <HolterCases/LocalStoreHandle.h>

#include <CaseQuery.h>
#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>
#include <ISqliteDb.h>

#include <HolterBase/Globe.h>
#include <HolterBase/IniReadWrite.h>

#include <platform/Folders.h>
#include <platform/Text.h>
#include <platform/Time.h>

#include <algorithm>
#include <cstring>

namespace {

// Rows the constructors make room for, and the page size until a caller asks for another.
constexpr int kDefaultPageSize = 25;
// Rows of one page at most: the row arrays are sized for the page asked for.
constexpr int kMaxPageSize = 10000;
// Rows the existence checks ask for.
constexpr int kCheckPageSize = 20;

std::u16string Wide(const std::string& text)
{
    return platform::Utf8ToUtf16(text);
}

template <std::size_t N>
std::u16string FieldText(const char16_t (&field)[N])
{
    // N comes from the array type, so the length search is bounded by the field's real size.
    return std::u16string(field, platform::FieldLength(field, N));
}

template <std::size_t N>
void PutField(const std::u16string& text, char16_t (&field)[N])
{
    // One unit is kept for the terminator: a field of 4 given "abcdef" holds "abc".
    const std::size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.data(), n, field);
    // Clears the rest of the field too, so nothing of a longer earlier value stays behind.
    std::fill(field + n, field + N, char16_t(0));
}

QuerySystemTime QueryTime(const platform::SystemTime& t)
{
    QuerySystemTime q{};
    q.Year = static_cast<uint16_t>(t.year);
    q.Month = static_cast<uint16_t>(t.month);
    q.DayOfWeek = static_cast<uint16_t>(t.dayOfWeek);
    q.Day = static_cast<uint16_t>(t.day);
    q.Hour = static_cast<uint16_t>(t.hour);
    q.Minute = static_cast<uint16_t>(t.minute);
    q.Second = static_cast<uint16_t>(t.second);
    return q;
}

// The calendar time of a long-term time, to the second.
QuerySystemTime QueryTimeOf(int64_t time)
{
    // The high 32 bits are the signed OLE day number, the low 32 bits the milliseconds of the day.
    // The integer division drops the part below a second: 43200500 becomes 43200000, which is 0.5
    // of a day, or noon.
    const double ole = static_cast<double>(static_cast<int32_t>(static_cast<uint64_t>(time) >> 32)) +
                       static_cast<double>((static_cast<uint32_t>(time) / 1000u) * 1000u) / 86400000.0;
    platform::SystemTime t;
    // A time that cannot be converted gives an all-zero calendar time, not an error.
    if (!platform::OleDateToSystemTime(ole, t))
        return QuerySystemTime{};
    // The floating-point day fraction may bring back stray milliseconds.
    t.milliseconds = 0;
    return QueryTime(t);
}

// The query condition of the case reads: long-term examinations of the last 100 years up to
// now, newest first by advice time.
void ResetCondition(tagQueryConditon& condition, int pageSize)
{
    // Starts from zero so that no filter of an earlier query narrows this one. Callers must
    // therefore set their filters after this call.
    std::memset(static_cast<void*>(&condition), 0, sizeof condition);
    platform::SystemTime now = platform::LocalNow();
    // The end is taken before the year is moved back, as both limits come from the same variable.
    condition.CheckEndTime = QueryTime(now);
    now.year -= 100;
    condition.CheckBeginTime = QueryTime(now);
    // Newest first is only the default; several callers put another order over it.
    PutField(u" DESC", condition.Order);
    PutField(u"AdviceTime", condition.OrderField);
    condition.PageIndex = 0;
    condition.PageSize = pageSize;
    // The long-term examinations only: the database is the workstation's, with its resting ECGs.
    condition.CheckItem = 1 << kCaseCheckItem;
}

// Row arrays of one query, owned by the caller of the store.
struct QueryRows {
    std::vector<ECGCheckListEx> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    tagQueryResult result{};

    // The result points into the vectors, and assign may move their storage, so the three pointers
    // are set anew after it. For the same reason a copied QueryRows would still point at the
    // arrays of the first.
    void Allocate(int rows)
    {
        const std::size_t n = static_cast<std::size_t>(std::max(rows, 0));
        checkLists.assign(n, ECGCheckListEx{});
        patients.assign(n, tagECGPatient{});
        deviceSets.assign(n, tagDeviceSet{});
        result = tagQueryResult{};
        result.CheckLists = checkLists.data();
        result.Patients = patients.data();
        result.DeviceSets = deviceSets.data();
    }
    // Leaves no rows, so the next Query has to allocate before it can run.
    void Release() { Allocate(0); }
    int Capacity() const { return static_cast<int>(checkLists.size()); }
};

// Runs a query with `rows`, whose arrays hold at least the condition's page size. false when the
// store failed.
bool RunQuery(ISqliteDb* db, tagQueryConditon& condition, QueryRows& rows)
{
    // The store fills arrays it did not size, so the page must never be larger than they are.
    condition.PageSize = std::min(condition.PageSize, rows.Capacity());
    // A failed query must not leave the counts of the one before.
    rows.result.Count = 0;
    rows.result.Total = 0;
    if (db == nullptr || db->LocalGetApplicationList(condition, rows.result) != 0)
        return false;
    // Callers loop up to Count, so it is held within the page whatever the store reports. Total is
    // left alone, since it may well exceed one page.
    rows.result.Count = std::clamp(rows.result.Count, 0, std::max(condition.PageSize, 0));
    return true;
}

// A case as the workstation's three records and the field mask.
struct Examination {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    uint32_t mask = 0;
};

// Expects the stored form of a case, with its quotes escaped. CheckItem takes the item kind itself
// here, whereas the query condition takes a bit mask, 1 shifted by the kind.
Examination ToExamination(const SDiagnosisInfo& stored)
{
    Examination e;
    CVelmoraDataBaseEx::TransStructA(stored, e.checkList, e.patient, e.deviceSet, e.mask);
    // Filed as a long-term examination: the workstation's lists open a case by its item kind,
    // and a case of kind 0 (12-lead) is looked for as a resting record it does not have.
    e.checkList.CheckItem = kCaseCheckItem;
    // A printed case carries the time of its print, not the time it was last stored.
    e.checkList.PrintStatus = stored.Record.PrintTime != 0 ? 1 : 0;
    return e;
}

// The case locks: the examination records have no lock field, so a locked case is a row of
// its own table, keyed by the examination id.
constexpr char16_t kCreateLockTable[] =
    u"CREATE TABLE IF NOT EXISTS HolterCaseLock (ApplicationId TEXT PRIMARY KEY NOT NULL)";

bool PrepareLockTable(ISqliteDb* db)
{
    // Connect, ExecuteSql and Query answer nonzero on success, while the store's Local calls
    // answer 0; the tests in this file differ accordingly. The table is made on demand, so each
    // lock access goes through here first.
    return db != nullptr && db->Connect(std::u16string(), nullptr) != 0 &&
           db->ExecuteSql(kCreateLockTable, {}, nullptr) != 0;
}

// Whether the store marks a case locked.
enum class [[nodiscard]] LockRead {
    Unlocked,
    Locked,
    Unknown,  // the lock table cannot be made or asked
};

LockRead ReadLock(ISqliteDb* db, const std::u16string& caseId)
{
    // A failure is kept apart from "no row", as otherwise a locked case could pass for an unlocked
    // one.
    if (!PrepareLockTable(db))
        return LockRead::Unknown;
    const int64_t count =
        db->QueryCount(u"SELECT COUNT(*) FROM HolterCaseLock WHERE ApplicationId = ?", {caseId}, nullptr);
    if (count < 0)
        return LockRead::Unknown;
    return count > 0 ? LockRead::Locked : LockRead::Unlocked;
}

// The presence of a row is the whole lock state. OR IGNORE lets a case that is already locked be
// locked again without a key conflict.
bool WriteLock(ISqliteDb* db, const std::u16string& caseId, bool locked)
{
    if (caseId.empty() || !PrepareLockTable(db))
        return false;
    return locked ? db->ExecuteSql(u"INSERT OR IGNORE INTO HolterCaseLock (ApplicationId) VALUES (?)", {caseId}, nullptr) != 0
                  : db->ExecuteSql(u"DELETE FROM HolterCaseLock WHERE ApplicationId = ?", {caseId}, nullptr) != 0;
}

} // namespace

struct CVelmoraDataBaseEx::Impl {
    CLocalStoreHandle store;
    QueryRows rows;
    tagQueryConditon condition{};
    // Set by the paged GetDiagnosisInfo and kept for later calls. It may be 0, which is why those
    // calls ask for at least one row.
    int pageSize = kDefaultPageSize;

    Impl() = default;
    explicit Impl(ISqliteDb* borrowed) : store(borrowed) {}

    ISqliteDb* Db() const { return store.Get(); }

    // The stored form of a case: quotes escaped, optionally per-day paths as case paths.
    SDiagnosisInfo StoredForm(const SDiagnosisInfo& record, bool casePaths) const;
    // Stores the case's file entries, marks it printed and stores its result or its state: 0 or 10003.
    int StoreResultAndState(const SDiagnosisInfo& stored);
    // Stores the case's result record (its conclusion and analysis time): 0 or 10003.
    int StoreResult(const SDiagnosisInfo& stored);
    // Turns row `row` of the last query into a case: 0 or 10003.
    int RowToCase(const QueryRows& from, int row, SDiagnosisInfo& out);
    // A query on the object's condition with its rows sized for `pageSize`.
    bool Query(int pageSize);
};

SDiagnosisInfo CVelmoraDataBaseEx::Impl::StoredForm(const SDiagnosisInfo& record, bool casePaths) const
{
    // Works on a copy, so the caller's record keeps its readable texts and its day paths.
    SDiagnosisInfo stored = record;
    CVelmoraDataBaseEx::ConvertStringDiagnosisInfo(stored, true);
    if (casePaths) {
        for (std::string* path : {&stored.Record.DataFilePath, &stored.Record.RstFilePath, &stored.Record.RstOrgFilePath})
            *path = HolterCaseFilePath(*path);
    }
    return stored;
}

// Runs after the examination record itself is stored, since the entries hang on its id. It stops
// at the first failure and does not undo the steps before it.
int CVelmoraDataBaseEx::Impl::StoreResultAndState(const SDiagnosisInfo& stored)
{
    ISqliteDb* db = Db();
    if (db == nullptr)
        return CASE_DB_FAILED;
    const std::u16string caseId = FieldText(stored.CaseId);
    // The examination records carry no paths: the case's files are its file entries.
    const std::pair<int, const std::string*> files[] = {{kCaseDataFileKind, &stored.Record.DataFilePath},
                                                        {kCaseResultFileKind, &stored.Record.RstFilePath},
                                                        {kCaseSecondResultFileKind, &stored.Record.RstOrgFilePath}};
    for (const auto& [kind, path] : files) {
        // An empty path leaves an entry stored earlier as it is.
        if (path->empty())
            continue;
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
        // is the name.
        const std::string name = std::string(std::string_view(*path).substr(path->find_last_of("/\\") + 1));
        if (db->LocalUpdateFile(caseId, kind, Wide(name), Wide(*path)) != 0)
            return CASE_DB_FAILED;
    }
    if (!WriteLock(db, caseId, stored.LockFlag != 0))
        return CASE_DB_FAILED;
    // The analysis time decides: at 0 there is no result to write and only the state is set.
    if (stored.Record.AnalysisTime == 0)
        return db->SetAppState(caseId, kCaseStateWithoutResult) != 0 ? CASE_DB_FAILED : CASE_OK;
    return StoreResult(stored);
}

int CVelmoraDataBaseEx::Impl::StoreResult(const SDiagnosisInfo& stored)
{
    ISqliteDb* db = Db();
    if (db == nullptr)
        return CASE_DB_FAILED;
    // result only points at this buffer, so it has to live until LocalSaveResult is done.
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity, 0);
    tagECGResult result{};
    result.Diagnosis = diagnosis.data();
    CVelmoraDataBaseEx::SDiag2ECGRst(stored, result);
    return db->LocalSaveResult(FieldText(stored.CaseId), kCaseResultCheckType, Wide(stored.ReportDoctor.DoctorName),
                               result) != 0
               ? CASE_DB_FAILED
               : CASE_OK;
}

// Takes the rows as a parameter because some callers query into rows of their own. out is written
// only at the very end, so a failure leaves it as it was.
int CVelmoraDataBaseEx::Impl::RowToCase(const QueryRows& from, int row, SDiagnosisInfo& out)
{
    ISqliteDb* db = Db();
    if (db == nullptr || row < 0 || row >= from.result.Count)
        return CASE_DB_FAILED;
    SDiagnosisInfo info;
    CVelmoraDataBaseEx::TransStructB(from.checkLists[row], from.patients[row], from.deviceSets[row], info);
    const std::u16string caseId = FieldText(info.CaseId);

    std::vector<tagFileList> files;
    if (db->LocalGetFileList(caseId, files) != 0)
        return CASE_DB_FAILED;
    for (const tagFileList& file : files) {
        // Picks the field for the file kind; entries of other kinds are passed over.
        std::string* path = file.FileType == kCaseDataFileKind          ? &info.Record.DataFilePath
                            : file.FileType == kCaseResultFileKind       ? &info.Record.RstFilePath
                            : file.FileType == kCaseSecondResultFileKind ? &info.Record.RstOrgFilePath
                                                                     : nullptr;
        std::u16string stored;
        // A path that cannot be read is left as it is and does not fail the case.
        if (path != nullptr && db->LocalGetFile(file.EcgRecordId, stored) == 0)
            *path = platform::Utf16ToUtf8(stored);
    }

    const LockRead lock = ReadLock(db, caseId);
    // The case is refused rather than shown with a guessed lock state.
    if (lock == LockRead::Unknown)
        return CASE_DB_FAILED;
    info.LockFlag = lock == LockRead::Locked ? 1 : 0;

    // A case with an analysis time has a stored result; only then is there one to read.
    if (info.Record.AnalysisTime != 0) {
        std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity, 0);
        std::vector<char16_t> feature(kEcgFeatureCapacity, 0);
        tagECGResult result{};
        // The two buffers are lent to the store together with their capacities, which bound what
        // it may write.
        result.Diagnosis = diagnosis.data();
        result.DiagnosisLength = kEcgDiagnosisCapacity;
        result.Feature = feature.data();
        result.FeatureLength = kEcgFeatureCapacity;
        // A case marked analysed whose result record is missing (stored so by an older build)
        // is still listed, without its conclusion: one such case must not hide the archive.
        if (db->LocalGetResult(caseId, result) == 0)
            CVelmoraDataBaseEx::ECGRst2SDiag(result, info);
    }
    // Comes after the conclusion and the paths are filled in, so that all the texts are turned
    // back in one pass.
    CVelmoraDataBaseEx::ConvertStringDiagnosisInfo(info, false);
    out = std::move(info);
    return CASE_OK;
}

bool CVelmoraDataBaseEx::Impl::Query(int rowsWanted)
{
    // The arrays only grow here, so a run of small queries does not allocate again. They may be
    // larger than the page, which is why the page size is kept in the condition.
    if (rows.Capacity() < rowsWanted)
        rows.Allocate(rowsWanted);
    return RunQuery(Db(), condition, rows);
}

CVelmoraDataBaseEx::CVelmoraDataBaseEx() : d(std::make_unique<Impl>())
{
    InitQueryResult(kDefaultPageSize);
    InitDataBase();
}

// A borrowed store is opened like an owned one, but it is not released with this object.
CVelmoraDataBaseEx::CVelmoraDataBaseEx(ISqliteDb* store) : d(std::make_unique<Impl>(store))
{
    InitQueryResult(kDefaultPageSize);
    InitDataBase();
}

CVelmoraDataBaseEx::~CVelmoraDataBaseEx() = default;

// Answers 0 without a store and also when OpenDatabase answers 1; any other answer gives 1.
int CVelmoraDataBaseEx::InitDataBase()
{
    ISqliteDb* db = d->Db();
    if (db == nullptr)
        return 0;
    const std::filesystem::path path = platform::DataFolder() / "TavrinDB.db";
    return db->OpenDatabase(platform::Utf8ToUtf16(path.string())) == 1 ? 0 : 1;
}

// Replaces the arrays and thereby drops the rows of the last query.
void CVelmoraDataBaseEx::InitQueryResult(int rows)
{
    d->rows.Allocate(std::clamp(rows, 0, kMaxPageSize));
}

void CVelmoraDataBaseEx::ReleaseQueryResult()
{
    d->rows.Release();
}

// Clears the filters as well as the order. Each read on the object's own condition starts with it,
// since the condition outlives the call.
void CVelmoraDataBaseEx::InitQueryCondition()
{
    ResetCondition(d->condition, d->pageSize);
}

void CVelmoraDataBaseEx::ConverMultiDayFilePath(std::string& path)
{
    path = HolterCaseFilePath(path);
}

// Adds the case or modifies it, depending on whether it has an id, then stores its files, lock and
// result. The record is changed only when a case is added: it receives the new ids.
int CVelmoraDataBaseEx::SaveDiagnosisInfo(SDiagnosisInfo& record)
{
    if (record.Patient.Name.empty())
        return CASE_NO_NAME;
    ISqliteDb* db = d->Db();
    if (db == nullptr)
        return CASE_DB_FAILED;
    SDiagnosisInfo stored = d->StoredForm(record, true);
    Examination e = ToExamination(stored);
    // An empty first character means the case has not been stored yet.
    if (stored.CaseId[0] != 0) {
        if (db->LocalModifyCheck(FieldText(stored.CaseId), e.checkList, e.patient, e.deviceSet, e.mask) != 0)
            return CASE_DB_FAILED;
    } else {
        const std::u16string patientId = Wide(CGlobe::NewGuid());
        const std::u16string caseId = Wide(CGlobe::NewGuid());
        std::u16string newId;
        // Both the return code and the id handed back must be good before the case counts as
        // added.
        if (patientId.empty() || caseId.empty() ||
            db->LocalAddCheck(newId, e.checkList, patientId, caseId, e.patient, e.deviceSet, e.mask) != 0 || newId.empty())
            return CASE_DB_FAILED;
        // The local copy needs the ids for the steps that follow, the caller's record for its next
        // save. They are set before the files are stored, so a retry after a failure there
        // modifies this case and does not add a second one.
        PutField(caseId, stored.CaseId);
        PutField(patientId, stored.Patient.PatientId);
        PutField(caseId, record.CaseId);
        PutField(patientId, record.Patient.PatientId);
    }
    return d->StoreResultAndState(stored);
}

// Works by the id the record already has: it adds no case, hands out no ids and, unlike the save,
// does not ask for a patient name.
int CVelmoraDataBaseEx::ModifyDiagnosisInfo(SDiagnosisInfo& record)
{
    ISqliteDb* db = d->Db();
    if (db == nullptr)
        return CASE_DB_FAILED;
    const SDiagnosisInfo stored = d->StoredForm(record, true);
    Examination e = ToExamination(stored);
    if (db->LocalModifyCheck(FieldText(stored.CaseId), e.checkList, e.patient, e.deviceSet, e.mask) != 0)
        return CASE_DB_FAILED;
    return d->StoreResultAndState(stored);
}

int CVelmoraDataBaseEx::UpdateDiagnosisInfo(SDiagnosisInfo& record)
{
    if (record.Patient.Name.empty())
        return CASE_NO_NAME;
    for (std::string* path : {&record.Record.DataFilePath, &record.Record.RstFilePath, &record.Record.RstOrgFilePath})
        ConverMultiDayFilePath(*path);
    return CASE_OK;
}

int CVelmoraDataBaseEx::InsertImportCase(SDiagnosisInfo& record)
{
    return SaveDiagnosisInfo(record);
}

int CVelmoraDataBaseEx::DeleteDiagnosisInfo(const SDiagnosisInfo& record)
{
    ISqliteDb* db = d->Db();
    // The lock row goes only once the examination is deleted, so a failed deletion leaves a locked
    // case locked.
    if (db == nullptr || db->LocalDeleteCheck(FieldText(record.CaseId)) != 0)
        return CASE_DB_FAILED;
    (void)WriteLock(db, FieldText(record.CaseId), false);  // a lock row of a case gone locks nothing
    return CASE_OK;
}

// Reads one page of cases, filtered by name and number. The rows come ordered by advice time and
// only the direction can be chosen, as the field parameter has no name and is not used.
int CVelmoraDataBaseEx::GetDiagnosisInfo(std::vector<SDiagnosisInfo>& out, long& total, const std::string& name,
                                         const std::string& patientNo, int pageSize, int pageIndex, EFieldNo,
                                         int ascending)
{
    out.clear();
    total = 0;
    d->pageSize = std::clamp(pageSize, 0, kMaxPageSize);
    InitQueryCondition();
    std::string storedName = name;
    std::string storedNumber = patientNo;
    // The database holds the texts with their quotes escaped, so the search texts must take the
    // same form to match.
    ConvertStingSingleQuote(storedName, true);
    ConvertStingSingleQuote(storedNumber, true);
    PutField(Wide(storedNumber), d->condition.CheckList.PatientNo);
    PutField(Wide(storedName), d->condition.Patient.FirstName);
    d->condition.PageIndex = std::max(pageIndex, 0);
    d->condition.ValidItem = 0;
    PutField(ascending != 0 ? u" ASC" : u" DESC", d->condition.Order);
    if (!d->Query(d->pageSize))
        return CASE_DB_FAILED;
    // Total tells how many cases match altogether, so a caller can work out the number of pages.
    total = d->rows.result.Total;
    for (int row = 0; row < d->rows.result.Count; ++row) {
        SDiagnosisInfo info;
        // One case that cannot be read fails the call; out then holds the cases before it.
        if (d->RowToCase(d->rows, row, info) != CASE_OK)
            return CASE_DB_FAILED;
        out.push_back(std::move(info));
    }
    return CASE_OK;
}

namespace {

// A stored time as the examination table keeps it: the packed date (year << 16 | month << 8 |
// day) in the high 32 bits, the packed time (hour << 16 | minute << 8 | second) in the low.
int64_t PackedQueryTime(const QuerySystemTime& t)
{
    // The larger units lie in the higher bits, so comparing two packed values as integers compares
    // the times. 5 March 2024 gives 2024 * 65536 + 3 * 256 + 5 = 132645637.
    const uint64_t date = (uint64_t{t.Year} << 16) | (uint64_t{static_cast<uint8_t>(t.Month)} << 8) |
                          uint64_t{static_cast<uint8_t>(t.Day)};
    // The casts keep each part within its 8 bits. 14:30:10 gives 14 * 65536 + 30 * 256 + 10 =
    // 925194.
    const uint64_t time = (uint64_t{static_cast<uint8_t>(t.Hour)} << 16) |
                          (uint64_t{static_cast<uint8_t>(t.Minute)} << 8) | uint64_t{static_cast<uint8_t>(t.Second)};
    return static_cast<int64_t>((date << 32) | time);
}

// The case list's LIKE pattern as the database compares it: in the stored form of the case
// texts (quotes as "#*#"), and a lone backslash at its end taken as itself (SQLite matches
// nothing on a pattern that ends in its escape character).
std::u16string StoredLikePattern(const std::string& pattern)
{
    std::string stored = pattern;
    CVelmoraDataBaseEx::ConvertStingSingleQuote(stored, true);
    // Tells whether the text ends inside an escape. One backslash at the end leaves it true and
    // gets a second one; two at the end are already a pair and leave it false.
    bool pendingEscape = false;
    for (char c : stored)
        pendingEscape = !pendingEscape && c == '\\';
    if (pendingEscape)
        stored += '\\';
    return platform::Utf8ToUtf16(stored);
}

// The code points of a UTF-8 text (a stray byte stands for itself).
std::u32string CodePoints(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow. A continuation byte met as a lead gives 0 and
        // stands for itself.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it.
        if (extra == 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The mask keeps the payload of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 more bytes. C3
        // A9 gives 3 * 64 + 41 = 0xE9.
        char32_t cp = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Folds only A to Z, as SQLite's LIKE does by default; accented letters stay distinct.
char32_t FoldAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

}  // namespace

// Applies the LIKE rules in memory, with "%" for any run, "_" for one character and the backslash
// as escape. Both texts are decoded first, so that "_" takes a whole character and not one byte of
// it.
bool CVelmoraDataBaseEx::TextMatchesLike(const std::string& text, const std::string& pattern)
{
    if (pattern.empty())
        return true;  // no filter
    const std::u32string t = CodePoints(text);
    const std::u32string p = CodePoints(pattern);
    // Iterative matching with one back-up point for the last "%": linear for each start of the
    // run the "%" stands for, no recursion.
    size_t ti = 0, pi = 0, starP = std::u32string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == U'%') {
            // Remembers the pattern behind the "%" and the text position, and first lets the "%"
            // stand for nothing.
            starP = ++pi;
            starT = ti;
            continue;
        }
        if (pi < p.size()) {
            char32_t want = p[pi];
            bool literal = false;
            size_t step = 1;
            // A backslash at the very end has nothing to escape and is compared as itself, in line
            // with StoredLikePattern.
            if (want == U'\\' && pi + 1 < p.size()) {
                want = p[pi + 1];
                literal = true;
                step = 2;
            }
            // An escaped "_" must match a real underscore, hence the literal flag.
            if ((!literal && want == U'_') || FoldAscii(want) == FoldAscii(t[ti])) {
                pi += step;
                ++ti;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        // Lets the last "%" take one character more and tries again. For "%c" on "abc" it takes
        // "a", then "ab", and then "c" matches. Earlier "%" need no second try.
        pi = starP;
        ti = ++starT;
    }
    // The text is used up, so what is left of the pattern matches only if it is all "%".
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

// Reads a page of the cases whose name and number match the patterns. It works with a condition
// and rows of its own, so the object's last query and page size stay untouched.
int CVelmoraDataBaseEx::GetDiagnosisInfoLike(std::vector<SDiagnosisInfo>& out, long& total,
                                             const std::string& namePattern, const std::string& numberPattern,
                                             int pageSize, int pageIndex)
{
    out.clear();
    total = 0;
    const long size = std::clamp(pageSize, 0, kMaxPageSize);
    // The offset of the page's first row: page 2 at 25 rows starts at row 50. A negative index
    // counts as page 0.
    const long first = size * std::max(pageIndex, 0);
    tagQueryConditon condition{};
    if (namePattern.empty() && numberPattern.empty()) {
        // No pattern: the store reads the one page asked for (LIMIT and OFFSET) and counts the rest.
        ResetCondition(condition, static_cast<int>(size));
        condition.PageIndex = std::max(pageIndex, 0);
        QueryRows page;
        page.Allocate(static_cast<int>(size));
        if (!RunQuery(d->Db(), condition, page))
            return CASE_DB_FAILED;
        total = page.result.Total;
        for (int row = 0; row < page.result.Count; ++row) {
            SDiagnosisInfo info;
            if (d->RowToCase(page, row, info) != CASE_OK)
                return CASE_DB_FAILED;
            out.push_back(std::move(info));
        }
        return CASE_OK;
    }
    // A pattern: the database matches it (LIKE with the pattern bound, backslash its escape) and
    // picks the page's examinations by LIMIT and OFFSET; the page's cases are then read by id.
    ResetCondition(condition, 1);
    // Each "?" takes the next entry of params, so text and values must be appended in the same
    // order: kind, begin, end, the patterns, and at last the limit and offset.
    std::u16string where = u" WHERE CheckItem = ? AND AdviceTime >= ? AND AdviceTime <= ?";
    DbParams params{int64_t{kCaseCheckItem}, PackedQueryTime(condition.CheckBeginTime),
                    PackedQueryTime(condition.CheckEndTime)};
    // Adds the clause and its value together, which keeps placeholders and params in step. The
    // column names are fixed texts of this function; the pattern itself is bound.
    const auto like = [&](const char16_t* column, const std::string& pattern) {
        if (pattern.empty())
            return;  // no filter
        where += std::u16string(u" AND ") + column + u" LIKE ? ESCAPE '\\'";
        params.emplace_back(StoredLikePattern(pattern));
    };
    like(u"FirstName", namePattern);
    like(u"PatientNo", numberPattern);
    ISqliteDb* db = d->Db();
    if (db == nullptr)
        return CASE_DB_FAILED;
    // Counts with the same filter, before the page values are added to params.
    const int64_t count = db->QueryCount(u"SELECT count(*) FROM Application" + where, params, nullptr);
    if (count < 0)
        return CASE_DB_FAILED;
    total = static_cast<long>(count);
    // A page of no rows or one beyond the end is no error: the total is given and the list stays
    // empty.
    if (size == 0 || first >= total)
        return CASE_OK;
    params.emplace_back(int64_t{size});
    params.emplace_back(int64_t{first});
    std::vector<std::u16string> ids;
    // Many cases may share an advice time; rowid settles their order, so that a case neither
    // repeats on the next page nor drops out between two.
    if (db->Query(u"SELECT ApplicationId FROM Application" + where +
                      u" ORDER BY AdviceTime DESC, rowid DESC LIMIT ? OFFSET ?",
                  params, nullptr) == 0)
        return CASE_DB_FAILED;
    // Only the ids are gathered here. Reading a case runs further queries on the same store, so
    // this one is ended first.
    for (bool onRow = db->AtEnd() == 0; onRow; onRow = db->Next() != 0) {
        char16_t id[64] = {};
        if (db->GetText(nullptr, id, 64, nullptr) < 0)
            break;
        ids.emplace_back(id);
    }
    db->EndQuery();
    QueryRows row;
    row.Allocate(1);
    // Reading in the order of the ids keeps the sorting of the page.
    for (const std::u16string& id : ids) {
        // The condition is reset for each id, which also moves its end time up to now.
        ResetCondition(condition, 1);
        PutField(id, condition.CheckList.ApplicationId);
        SDiagnosisInfo info;
        // A case that can no longer be found fails the whole page.
        if (!RunQuery(db, condition, row) || row.result.Count == 0 || d->RowToCase(row, 0, info) != CASE_OK)
            return CASE_DB_FAILED;
        out.push_back(std::move(info));
    }
    return CASE_OK;
}

int CVelmoraDataBaseEx::GetAllDiagnosisInfo(std::vector<SDiagnosisInfo>& out, int& total, int pageSize, int pageIndex,
                                            EFieldNo order, int ascending)
{
    long all = 0;
    const int result = GetDiagnosisInfo(out, all, std::string(), std::string(), pageSize, pageIndex, order, ascending);
    // The count is narrowed to an int, and it is set even when the read fails, then as 0 or as the
    // store's total.
    total = static_cast<int>(all);
    return result;
}

// Reads the cases one by one. The set brings them out in the order of their ids and without
// duplicates, and a single id that is not found fails the call.
int CVelmoraDataBaseEx::GetDiagnosisInfo(std::vector<SDiagnosisInfo>& out, const std::set<std::string>& caseIds)
{
    out.clear();
    InitQueryCondition();
    for (const std::string& id : caseIds) {
        PutField(Wide(id), d->condition.CheckList.ApplicationId);
        PutField(u"AdviceTime", d->condition.OrderField);
        PutField(u" ASC", d->condition.Order);
        // An empty id would match every examination.
        if (id.empty() || !d->Query(std::max(d->pageSize, 1)) || d->rows.result.Count == 0)
            return CASE_DB_FAILED;
        SDiagnosisInfo info;
        if (d->RowToCase(d->rows, 0, info) != CASE_OK)
            return CASE_DB_FAILED;
        out.push_back(std::move(info));
    }
    return CASE_OK;
}

int CVelmoraDataBaseEx::GetDiagnosisInfo(std::vector<SDiagnosisInfo>& out, const std::set<int>&)
{
    out.clear();
    return CASE_OK;
}

// Searches by sample: the record is turned into examination fields, and the mask goes along in
// ValidItem. Of several matches the one with the earliest advice time is taken.
int CVelmoraDataBaseEx::GetOneDiagnosisInfo(SDiagnosisInfo& record)
{
    // The paths are left alone, since this form serves only for searching.
    const SDiagnosisInfo stored = d->StoredForm(record, false);
    Examination e = ToExamination(stored);
    InitQueryCondition();
    d->condition.CheckList = e.checkList;
    d->condition.Patient = e.patient;
    d->condition.ValidItem = static_cast<int32_t>(e.mask);
    PutField(u"AdviceTime", d->condition.OrderField);
    PutField(u" ASC", d->condition.Order);
    if (!d->Query(std::max(d->pageSize, 1)) || d->rows.result.Count == 0)
        return CASE_DB_FAILED;
    // record is still unchanged at this point and is replaced only if the whole row can be read.
    return d->RowToCase(d->rows, 0, record);
}

int CVelmoraDataBaseEx::CheckDiagnosisExist(const SDiagnosisInfo& record)
{
    if (record.CaseId[0] == 0)
        return 0;  // an empty id would match every examination
    InitQueryCondition();
    PutField(FieldText(record.CaseId), d->condition.CheckList.ApplicationId);
    d->condition.ValidItem = 0;
    PutField(u" ASC", d->condition.Order);
    // Answers 1 when the store finds the id; 0 means not found or a failed query.
    return d->Query(std::max(d->pageSize, 1)) && d->rows.result.Total > 0 ? 1 : 0;
}

int CVelmoraDataBaseEx::CheckExist(const std::string& name, const std::string& patientNo, int64_t time)
{
    tagQueryConditon condition{};
    ResetCondition(condition, kCheckPageSize);
    std::string storedName = name;
    std::string storedNumber = patientNo;
    ConvertStingSingleQuote(storedName, true);
    ConvertStingSingleQuote(storedNumber, true);
    PutField(Wide(storedNumber), condition.CheckList.PatientNo);
    PutField(Wide(storedName), condition.Patient.FirstName);
    // Moves the begin limit from 100 years back to the given time; the end limit stays at now.
    condition.CheckBeginTime = QueryTimeOf(time);
    PutField(u" ASC", condition.Order);
    QueryRows rows;
    // Room for at least the page asked for, since RunQuery would otherwise lower it.
    rows.Allocate(std::max(d->pageSize, kCheckPageSize));
    return RunQuery(d->Db(), condition, rows) && rows.result.Total >= 1 ? 1 : 0;
}

bool CVelmoraDataBaseEx::CheckIsAnalysisData(const std::string& caseId)
{
    if (caseId.empty())
        return false;  // an empty id would match every examination
    tagQueryConditon condition{};
    ResetCondition(condition, kCheckPageSize);
    PutField(Wide(caseId), condition.CheckList.ApplicationId);
    PutField(u" ASC", condition.Order);
    QueryRows rows;
    rows.Allocate(std::max(d->pageSize, kCheckPageSize));
    return RunQuery(d->Db(), condition, rows) && rows.result.Total >= 1;
}

int CVelmoraDataBaseEx::SetCheckForAnalData(SDiagnosisInfo record, bool analysed)
{
    ISqliteDb* db = d->Db();
    if (db == nullptr)
        return CASE_DB_FAILED;
    const SDiagnosisInfo stored = d->StoredForm(record, false);
    Examination e = ToExamination(stored);
    // Must come after ToExamination, which fills the device record from the case and would put its
    // own flag there.
    e.deviceSet.AnalFlag = analysed ? 1 : 0;
    if (db->LocalModifyCheck(FieldText(stored.CaseId), e.checkList, e.patient, e.deviceSet, e.mask) != 0)
        return CASE_DB_FAILED;
    // The analysis time is read back with the case's result record: a case marked analysed has one.
    if (analysed && stored.Record.AnalysisTime != 0)
        return d->StoreResult(stored);
    return CASE_OK;
}

int CVelmoraDataBaseEx::SavePatientInfo(SPatientInfo& patient)
{
    ConvertStringPatientInfo(patient, true);
    return CASE_OK;
}

namespace {

// The doctors' table: the key text (DoctorNo), the name and the signature picture's path.
constexpr char16_t kCreateDoctorTable[] =
    u"CREATE TABLE IF NOT EXISTS HolterDoctor (DoctorId INTEGER PRIMARY KEY AUTOINCREMENT, "
    u"DoctorNo TEXT NOT NULL, DoctorName TEXT NOT NULL, SignaturePath TEXT NOT NULL)";
// Longest text read back from a doctor's column, in UTF-16 units.
constexpr int kDoctorTextCapacity = 4096;

bool PrepareDoctorTable(ISqliteDb* db)
{
    // The same order as for the lock table: connect, then create the table if it is not there yet.
    return db != nullptr && db->Connect(std::u16string(), nullptr) != 0 &&
           db->ExecuteSql(kCreateDoctorTable, {}, nullptr) != 0;
}

std::string DoctorColumn(ISqliteDb* db, const char16_t* column)
{
    std::vector<char16_t> buffer(kDoctorTextCapacity, 0);
    // The length is capped at the buffer below, in case the column reports more than was copied.
    // No text and a failed read both give an empty string.
    const int n = db->GetText(column, buffer.data(), kDoctorTextCapacity, nullptr);
    if (n <= 0)
        return std::string();
    return platform::Utf16ToUtf8(std::u16string(buffer.data(), static_cast<std::size_t>(std::min(n, kDoctorTextCapacity))));
}

} // namespace

// Appends the doctors in the order of their ids; entries already in out stay there.
int CVelmoraDataBaseEx::GetDoctorInfo(std::vector<SDoctorInfo>& out)
{
    ISqliteDb* db = d->Db();
    if (!PrepareDoctorTable(db))
        return CASE_DB_FAILED;
    if (db->Query(u"SELECT DoctorId, DoctorNo, DoctorName, SignaturePath FROM HolterDoctor ORDER BY DoctorId", {},
                  nullptr) == 0)
        return CASE_DB_FAILED;
    for (; db->AtEnd() == 0; db->Next()) {
        SDoctorInfo doctor;
        int64_t id = -1;
        if (db->GetInt(0, id, nullptr) == 0) {
            // The query is ended on this early way out as well, so the store is free for the next
            // one.
            db->EndQuery();
            return CASE_DB_FAILED;
        }
        doctor.DoctorId = static_cast<int32_t>(id);
        doctor.DoctorNo = DoctorColumn(db, u"DoctorNo");
        doctor.DoctorName = DoctorColumn(db, u"DoctorName");
        doctor.SignaturePath = DoctorColumn(db, u"SignaturePath");
        // Turns the escaped quotes back, the counterpart of the conversion done on saving.
        ConvertStringSDoctorInfor(doctor, false);
        out.push_back(std::move(doctor));
    }
    db->EndQuery();
    return CASE_OK;
}

int CVelmoraDataBaseEx::SaveDoctorInfo(SDoctorInfo& doctor)
{
    ConvertStringSDoctorInfor(doctor, true);
    ISqliteDb* db = d->Db();
    if (!PrepareDoctorTable(db))
        return CASE_DB_FAILED;
    const DbParams texts{Wide(doctor.DoctorNo), Wide(doctor.DoctorName), Wide(doctor.SignaturePath)};
    // An id of -1 marks a doctor not stored yet; any other id is updated and must exist.
    if (doctor.DoctorId == -1) {
        if (db->ExecuteSql(u"INSERT INTO HolterDoctor (DoctorNo, DoctorName, SignaturePath) VALUES (?, ?, ?)", texts,
                           nullptr) == 0)
            return CASE_DB_FAILED;
        // AUTOINCREMENT gives each row an id above all earlier ones, so the largest is the one
        // just inserted.
        const int64_t id = db->QueryCount(u"SELECT MAX(DoctorId) FROM HolterDoctor", {}, nullptr);
        if (id <= 0)
            return CASE_DB_FAILED;
        doctor.DoctorId = static_cast<int32_t>(id);
        return CASE_OK;
    }
    DbParams params = texts;
    // Goes in last, because the id is the last placeholder of the statement.
    params.emplace_back(static_cast<int64_t>(doctor.DoctorId));
    // Execute answers the changed rows plus one: 1 means no doctor has the id.
    return db->Execute(u"UPDATE HolterDoctor SET DoctorNo = ?, DoctorName = ?, SignaturePath = ? WHERE DoctorId = ?",
                       params, nullptr) > 1
               ? CASE_OK
               : CASE_DB_FAILED;
}

int CVelmoraDataBaseEx::DeleteDoctorInfo(const SDoctorInfo& doctor)
{
    ISqliteDb* db = d->Db();
    if (!PrepareDoctorTable(db))
        return CASE_DB_FAILED;
    // Deleting an id that no doctor has changes no row, answers 1 and so counts as a failure.
    return db->Execute(u"DELETE FROM HolterDoctor WHERE DoctorId = ?", {static_cast<int64_t>(doctor.DoctorId)},
                       nullptr) > 1
               ? CASE_OK
               : CASE_DB_FAILED;
}

int CVelmoraDataBaseEx::SaveRecordInfo(SRecordInfo& record)
{
    ConvertStringSRecordInfo(record, true);
    return CASE_OK;
}

// An unknown field gives an empty name, which GetWhere takes as a sign.
std::string CVelmoraDataBaseEx::GetField(EFieldNo field)
{
    switch (field) {
    case DIAGNOSIS_INFO_ID: return "DIAGNOSIS_INFO_ID";
    case DIAGNOSIS_INFO_CASE_ID: return "DIAGNOSIS_INFO_CASE_ID";
    case PATIENT_INFO_ID: return "PATIENT_INFO_ID";
    case PATIENT_INFO_NAME: return "PATIENT_INFO_NAME";
    case RECORD_INFO_ID: return "RECORD_INFO_ID";
    case RECORD_INFO_DATAPATH: return "RECORD_INFO_DATAPATH";
    default: return std::string();
    }
}

// Gives "=" for 1 and for any number not listed, while -1 gives no operator. " like " brings its
// own spaces, because field and value are joined to it directly.
std::string CVelmoraDataBaseEx::GetCondition(int kind)
{
    switch (kind) {
    case -1: return std::string();
    case 0: return "<";
    case 2: return ">";
    case 3: return "<=";
    case 4: return ">=";
    case 5: return " like ";
    default: return "=";
    }
}

std::string CVelmoraDataBaseEx::GetWhere(const std::vector<SCondition>& conditions)
{
    std::string where;
    for (const SCondition& c : conditions) {
        const std::string field = GetField(c.Field);
        const std::string op = GetCondition(c.Operator);
        // With neither field nor operator, the value is itself a finished clause.
        if (field.empty() && op.empty())
            where += c.Value + " and ";
        else if (c.ValueKind == 2)
            where += field + op + "'" + c.Value + "'" + " and ";
        else
            where += field + op + " " + c.Value + " " + " and ";
    }
    // Each clause was written with " and " behind it, so the last five characters are cut off.
    // With no conditions the text is empty and nothing is cut.
    constexpr std::string_view kAnd = " and ";
    if (where.size() >= kAnd.size())
        where.resize(where.size() - kAnd.size());
    return where;
}

std::string CVelmoraDataBaseEx::GetLangStr()
{
    // Set before the ini file is read, as LoadStringW takes the variable itself.
    std::string language = "CN";
    CIniReadWrite::LoadStringW("GlobeParam", "Language", language, INI_SYSTEM);
    return language;
}
