// The server request layer: the hand-off of requests to the worker pool and the operations of
// CItSession that run on the caller's thread.
#include <WorkstationBackend/ItSession.h>

#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

namespace workstation {

namespace {

// The client version this workstation is; a server that holds a newer one refuses the login.
constexpr char16_t kClientVersion[] = u"V4.02.0021";

// Splits "V4.02.0021" into its letter prefix and numbers; false when the text has another form.
bool ParseVersion(const std::u16string& text, std::u16string& prefix, std::vector<unsigned long>& parts)
{
    // Letters up to the first other character form the prefix, which may be empty. Text that is
    // empty or holds letters only has no numbers and is rejected. On a false return, parts may
    // already hold the numbers read so far, so callers must use the outputs only after true.
    std::size_t i = 0;
    while (i < text.size() && ((text[i] >= u'A' && text[i] <= u'Z') || (text[i] >= u'a' && text[i] <= u'z')))
        ++i;
    prefix = text.substr(0, i);
    parts.clear();
    if (i == text.size())
        return false;
    while (i < text.size()) {
        unsigned long value = 0;
        std::size_t digits = 0;
        // Stopping at nine digits keeps value at 999999999 or less, which fits a 32-bit unsigned
        // long. A tenth digit is then met where a dot is expected, so the text is rejected instead
        // of overflowing.
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 9) {
            value = value * 10 + static_cast<unsigned long>(text[i] - u'0');
            ++i;
            ++digits;
        }
        if (digits == 0)
            return false;
        parts.push_back(value);
        if (i == text.size())
            break;
        if (text[i] != u'.')
            return false;
        ++i;
        // A dot must be followed by another number, so "V4.02." is refused.
        if (i == text.size())
            return false;
    }
    return true;
}

}  // namespace

// Tells whether the server's version text is ahead of kClientVersion. An empty text means there is
// nothing to compare and counts as not newer, so such a server does not block the login.
bool IsNewerClientVersion(const std::u16string& serverVersion)
{
    const std::u16string ours(kClientVersion);
    if (serverVersion.empty() || serverVersion == ours)
        return false;
    // Versions of the usual form compare number by number, so that "V10.00.0000" is newer than
    // "V4.02.0021"; any other text compares by character order.
    std::u16string prefixA, prefixB;
    std::vector<unsigned long> a, b;
    // The vectors compare from the left: "V10.00.0000" gives {10, 0, 0} against our {4, 2, 21},
    // and 4 < 10 decides it. Leading zeros do not matter, so "V4.2.21" is equal and not newer. A
    // shorter version that matches as far as it goes counts as older: {4, 2} is below {4, 2, 21}.
    if (ParseVersion(serverVersion, prefixA, a) && ParseVersion(ours, prefixB, b) && prefixA == prefixB)
        return b < a;
    // Reached when either text fails to parse or the letter prefixes differ.
    return serverVersion > ours;
}

// Maps a request code to the number of its text. The codes are not contiguous: 7, 9 to 11 and
// others not listed give -1, which a caller has to test for before using the value as a text
// number.
int ErrorTextId(int code)
{
    switch (code) {
    case 0: return 142;
    case 1: return 141;
    case 2: return 281;
    case 3: return 282;
    case 4: return 283;
    case 5: return 285;
    case 6: return 288;
    case 8: return 291;
    case 12: return 286;
    case 28: return 287;
    default: return -1;
    }
}

// Runs the login on the calling thread: it points the shared communication object at the server,
// optionally compares versions, validates the user and then fills CLoginUser. Login calls it
// directly when no worker takes the request. A non-zero code from ValidateUser goes back to the
// caller unchanged.
int OnlineLogin(const std::u16string& server, const std::u16string& userName, const std::u16string& password,
                bool checkVersion)
{
    CItServerCommunication& holder = CItServerCommunication::GetInstance();
    holder.SetServerAddress(server);
    if (checkVersion) {
        if (IsNewerClientVersion(holder.GetVersionNumber()))
            return kRequestNewerClient;
        holder.SetServerAddress(server);
    }
    // The client is fetched only after the address has been set, and it can be null, which ends
    // the login as failed.
    IServerCommunication* client = holder.Client();
    if (client == nullptr)
        return kRequestFailed;
    tagUserInfo user{};
    const int validated = client->ValidateUser(userName, password, user);
    if (validated != 0)
        return validated;

    // CLoginUser is written only from here on, after validation succeeded, so a refused login
    // leaves the previous user's data in place.
    CLoginUser& login = CLoginUser::GetInstance();
    login.m_user = user;
    // The two lists and the file server address are extras: a failure in one of them does not fail
    // the login, and the matching members keep their earlier contents. Each list is fetched into a
    // local first, so a failed call cannot leave a member half filled.
    std::vector<tagDepartmentInfo> departments;
    if (client->GetDepartmentList(user.HospitalId, departments) == 0)
        login.m_departments = std::move(departments);
    std::vector<std::u16string> doctors;
    if (client->GetDoctorList(user.HospitalId, doctors) == 0)
        login.m_doctors = std::move(doctors);
    std::u16string address;
    int port = 0;
    if (client->GetIpPort(address, &port) == 0) {
        // The host in the legacy code page, at most 31 bytes, never cut inside a character.
        std::string host = platform::Utf16ToLegacy(address);
        // One UTF-16 unit is dropped at a time and the rest converted again, because the byte
        // length per character varies in the legacy code page. Sixteen two-byte characters make 32
        // bytes; dropping one leaves 30, which fits.
        while (host.size() > sizeof login.m_fileServerHost - 1 && !address.empty()) {
            address.pop_back();
            host = platform::Utf16ToLegacy(address);
        }
        // Clearing the whole field first removes the tail of a longer earlier host and guarantees
        // a terminating zero, since the copy leaves at least the last byte untouched.
        std::memset(login.m_fileServerHost, 0, sizeof login.m_fileServerHost);
        std::memcpy(login.m_fileServerHost, host.data(), std::min(host.size(), sizeof login.m_fileServerHost - 1));
        login.m_fileServerPort = static_cast<uint16_t>(port);
    }
    return kRequestOk;
}

// The inner function runs once, on the first call, even if several threads make that call
// together. The session is registered with the case services before any caller receives the
// reference.
CItSession& CItSession::GetInstance()
{
    // The case services make their requests through the program's session.
    static CItSession& session = [] () -> CItSession& {
        static CItSession instance;
        SetCaseRequests(&instance);
        return instance;
    }();
    return session;
}

// Hands one request to the pool and blocks until it is done, so the request methods look
// synchronous to their callers. True means only that a worker took the request and finished; the
// outcome itself is in *result. False means the request was not posted, and *result is untouched.
bool CItSession::Run(int kind, void* result, const std::array<uintptr_t, 5>& args)
{
    // The request stays owned by this frame and the pool gets a plain pointer. That works only
    // because the function does not return before the wait below has ended.
    auto request = std::make_unique<tagServerRequest>();
    request->kind = kind;
    request->owner = this;
    request->result = result;
    request->progress = m_progress;
    request->args = args;
    // The event has to be reset before posting. A fast worker could otherwise signal it first, and
    // a later reset would erase the signal and leave the wait hanging.
    request->done.Reset();
    if (CThreadPool::GetInstance().Post(&ServerRequestProc, request.get()) != kPoolTaskPosted)
        return false;
    // The progress receiver is optional, and it is told only about requests that were actually
    // posted.
    if (m_progress != nullptr)
        m_progress->RequestProgress(1);
    // The wait has no time limit because args holds addresses of the caller's variables. Returning
    // early would let the worker read or write a stack frame that no longer exists.
    request->done.Wait(platform::kInfinite);
    return true;
}

// Prefers a pool worker and falls back to the calling thread, where no version comparison is made.
// The fallback depends on Run returning false, not on the login being refused, so a rejected
// password is not tried a second time.
int CItSession::Login(const std::u16string& server, const std::u16string& userName, const std::u16string& password)
{
    int result = kRequestFailed;
    const std::array<uintptr_t, 5> args{reinterpret_cast<uintptr_t>(&server), reinterpret_cast<uintptr_t>(&userName),
                                        reinterpret_cast<uintptr_t>(&password), 0, 0};
    if (Run(kRequestLogin, &result, args))
        return result;
    // No worker took the request: log in here, against the consultation client.
    return OnlineLogin(server, userName, password, false);
}

// ---- request methods ----

namespace {

// Turns a variable's address into an argument slot. The reference is const, but the address is the
// caller's own variable, so output parameters use the same path and are filled in place. Whatever
// is passed must live until Run returns; named variables and parameters of the calling method do.
template <typename T>
uintptr_t Ptr(const T& value)
{
    return reinterpret_cast<uintptr_t>(&value);
}

std::u16string ItSessionFieldText(const char16_t* field, std::size_t capacity)
{
    return std::u16string(field, platform::FieldLength(field, capacity));
}

}  // namespace

// Common path for requests that answer with an int code. Values are placed in order, and unused
// slots stay 0. The array has five slots and the copy does not check the count, so a request must
// not pass more than five values.
int CItSession::RunInt(int kind, std::initializer_list<uintptr_t> values)
{
    std::array<uintptr_t, 5> args{};
    std::copy(values.begin(), values.end(), args.begin());
    // Starting from kRequestFailed means a request that stores no result is reported as failed.
    // Callers cannot tell this apart from a request that was never posted.
    int result = kRequestFailed;
    return Run(kind, &result, args) ? result : kRequestFailed;
}

// Registers a new check and returns the id the request produced, or an empty text when no worker
// took it. With Get3rdSysInfo set and a record number present, LookupPatient runs first and makes
// its own requests through Run, so one call can wait for three requests in turn.
std::u16string CItSession::AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                    const tagDeviceSet& deviceSet, uint32_t validItems)
{
    tagECGCheckList check = checkList;
    tagECGPatient person = patient;
    const std::u16string record = ItSessionFieldText(check.MedicalRecordNo, std::size(check.MedicalRecordNo));
    if (CSystemSet::GetInstance().Get3rdSysInfo != 0 && !record.empty()) {
        // The hospital system's data replaces what was entered only when the look-up worked.
        tagECGCheckList foundCheck = check;
        // The look-up gets its own copies because LookupPatient sets DataSrc whether or not it
        // finds the patient. A failed look-up therefore leaves no trace in check or person.
        tagECGPatient foundPatient = person;
        if (LookupPatient(record, foundCheck, foundPatient) == kRequestOk) {
            check = foundCheck;
            person = foundPatient;
        }
    }
    std::u16string id;
    const std::array<uintptr_t, 5> args{Ptr(check), Ptr(person), Ptr(deviceSet), Ptr(validItems), 0};
    if (!Run(kRequestAddCheck, &id, args))
        return {};
    return id;
}

int CItSession::ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList, const tagECGPatient& patient,
                            const tagDeviceSet& deviceSet)
{
    // All 32 bits are set, so no item is left out of the mask. It is a named variable because the
    // request carries its address. The application id takes the first slot here, which moves the
    // mask to the fifth, while AddCheck passes its mask in the fourth.
    const uint32_t every = 0xFFFFFFFFu;
    return RunInt(kRequestModifyCheck, {Ptr(appId), Ptr(checkList), Ptr(patient), Ptr(deviceSet), Ptr(every)});
}

int CItSession::DeleteCheck(const std::u16string& appId)
{
    return RunInt(kRequestDeleteCheck, {Ptr(appId)});
}

int CItSession::CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem)
{
    return RunInt(kRequestCollectComplete, {Ptr(appId), Ptr(collectDoctor), Ptr(checkItem)});
}

int CItSession::SaveResult(const std::u16string& appId, int checkType, const std::u16string& value,
                           const tagECGResult& result, int saveMode)
{
    return RunInt(kRequestSaveResult, {Ptr(appId), Ptr(checkType), Ptr(value), Ptr(result), Ptr(saveMode)});
}

int CItSession::GetResult(const std::u16string& appId, tagECGResult& result)
{
    return RunInt(kRequestGetResult, {Ptr(appId), Ptr(result)});
}

// True only while m_online is non-zero and the type lies within the long-term range, both ends
// included.
bool CItSession::RefusesUpload(int fileType) const
{
    return m_online != 0 && fileType >= kFirstLongTermFileType && fileType <= kLastLongTermFileType;
}

int CItSession::SaveFile(const std::u16string& appId, int fileType, const std::u16string& path)
{
    // A refused type returns at once without posting a request, and the caller sees the same code
    // as for a failed upload.
    if (RefusesUpload(fileType))
        return kRequestFailed;
    return RunInt(kRequestSaveFile, {Ptr(appId), Ptr(fileType), Ptr(path)});
}

int CItSession::GetFileList(const std::u16string& appId, std::vector<tagFileList>& files)
{
    return RunInt(kRequestGetFileList, {Ptr(appId), Ptr(files)});
}

// This request fills all five argument slots, as do ModifyCheck, SaveResult and SyncFileServer.
// Another parameter for any of them needs a larger array in Run, RunInt and the request type.
int CItSession::GetFile(int fileId, int checkItem, int fileType, const std::u16string& appId, std::u16string& outputPath)
{
    return RunInt(kRequestGetFile, {Ptr(fileId), Ptr(checkItem), Ptr(fileType), Ptr(appId), Ptr(outputPath)});
}

int CItSession::UpdateFile(const std::u16string& appId, int fileType, const std::u16string& path)
{
    return RunInt(kRequestUpdateFile, {Ptr(appId), Ptr(fileType), Ptr(path)});
}

// Only two slots are filled, so the client slot used by the overload below is 0.
int CItSession::GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result)
{
    return RunInt(kRequestApplicationList, {Ptr(condition), Ptr(result)});
}

// Asks through a given client instead of the session's usual way. Without a client it becomes the
// plain query, and hospitalId is then ignored.
int CItSession::GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result,
                                   IServerCommunication* client, int hospitalId)
{
    if (client == nullptr)
        return GetApplicationList(condition, result);
    // The client goes in as the pointer itself, not through Ptr, which would pass the address of
    // the local pointer variable. The client must stay valid until the call returns.
    return RunInt(kRequestApplicationList,
                  {Ptr(condition), Ptr(result), reinterpret_cast<uintptr_t>(client), Ptr(hospitalId)});
}

int CItSession::GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors)
{
    return RunInt(kRequestAuditDoctors, {Ptr(hospitalId), Ptr(doctors)});
}

int CItSession::SubmitPendingApplication(const std::u16string& appId, int doctorId)
{
    return RunInt(kRequestSubmitPending, {Ptr(appId), Ptr(doctorId)});
}

int CItSession::GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments)
{
    return RunInt(kRequestDepartments, {Ptr(hospitalId), Ptr(departments)});
}

int CItSession::ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet)
{
    return RunInt(kRequestModifyDeviceSet, {Ptr(appId), Ptr(deviceSet)});
}

int CItSession::GetExternalPatientInfo(const std::u16string& number, const std::u16string& source,
                                       tagECGCheckList& checkList, tagECGPatient& patient)
{
    return RunInt(kRequestExternalPatient, {Ptr(number), Ptr(source), Ptr(checkList), Ptr(patient)});
}

int CItSession::UploadPicFile(const std::u16string& appId, int fileType, const std::u16string& path)
{
    return RunInt(kRequestUploadPicture, {Ptr(appId), Ptr(fileType), Ptr(path)});
}

int CItSession::SaveResultToHis(const std::u16string& appId, const std::u16string& text)
{
    return RunInt(kRequestResultToHis, {Ptr(appId), Ptr(text)});
}

int CItSession::GetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                                  tagDeviceSet& deviceSet)
{
    return RunInt(kRequestDetailsAppInfo, {Ptr(appId), Ptr(row), Ptr(patient), Ptr(deviceSet)});
}

int CItSession::SyncFileServer(const ECGCheckListEx& row, int hospitalId, int doctorId,
                               const std::vector<tagFileInfo>& localFiles, std::vector<tagFileInfo>& downloads)
{
    return RunInt(kRequestSyncFileServer, {Ptr(row), Ptr(hospitalId), Ptr(doctorId), Ptr(localFiles), Ptr(downloads)});
}

// The return value is the outcome of the request; the lock state comes back separately through
// locked.
int CItSession::GetLockState(const std::u16string& appId, int userId, int& locked)
{
    return RunInt(kRequestLockState, {Ptr(appId), Ptr(userId), Ptr(locked)});
}

int CItSession::LockApplication(const std::u16string& appId, int userId)
{
    return RunInt(kRequestLock, {Ptr(appId), Ptr(userId)});
}

int CItSession::UnLockApplication(const std::u16string& appId, int userId)
{
    return RunInt(kRequestUnlock, {Ptr(appId), Ptr(userId)});
}

int CItSession::IsHisDevice(const std::u16string& deviceNo, int& known, std::u16string& sourceType)
{
    return RunInt(kRequestHisDevice, {Ptr(deviceNo), Ptr(known), Ptr(sourceType)});
}

int CItSession::SaveSignature(const tagUkeyinfo& signature, int update)
{
    return RunInt(kRequestSaveSignature, {Ptr(signature), Ptr(update)});
}

int CItSession::GetSignature(const std::u16string& appId, tagUkeyinfo& signature)
{
    return RunInt(kRequestGetSignature, {Ptr(appId), Ptr(signature)});
}

int CItSession::SetAppState(const std::u16string& appId, int state)
{
    return RunInt(kRequestSetAppState, {Ptr(appId), Ptr(state)});
}

// Chooses the patient source in two steps. A device the server knows with a source other than
// "local" decides it, and the number is then sent whole. Otherwise, also when the device question
// failed, the first letter of the number decides. Either way checkList.DataSrc is set, even if the
// patient is not found.
int CItSession::LookupPatient(const std::u16string& number, tagECGCheckList& checkList, tagECGPatient& patient)
{
    const std::u16string deviceId = ItSessionFieldText(checkList.DeviceId, std::size(checkList.DeviceId));
    int known = 0;
    std::u16string source;
    const int asked = IsHisDevice(deviceId, known, source);
    // Case is ignored, and any type other than the three named ones, "his" included, becomes 1.
    const auto sourceByte = [](const std::u16string& type) -> uint8_t {
        const std::string lower = platform::ToLowerAscii(platform::Utf16ToUtf8(type));
        return lower == "local" ? 0 : lower == "pacs" ? 2 : lower == "examination" ? 3 : 1;
    };
    if (asked == kRequestOk && known != 0 && !source.empty() &&
        !platform::EqualsNoCase(platform::Utf16ToUtf8(source), "local")) {
        const int result = GetExternalPatientInfo(number, deviceId, checkList, patient);
        checkList.DataSrc = sourceByte(source);
        return result;
    }
    // The number's first letter names its source.
    std::u16string prepared = number.substr(0, std::min<std::size_t>(number.size(), 31));
    const char16_t first = prepared.empty() ? u'\0' : prepared.front();
    const char16_t* text = first == u'\0'                  ? u"local"
                           : (first == u'P' || first == u'p') ? u"pacs"
                           : (first == u'T' || first == u't') ? u"examination"
                                                              : u"his";
    const std::u16string sourceText = text;
    // The letter only selects the source and is not part of the number sent. "P12345" asks pacs
    // for "12345" with DataSrc 2, "T88" asks examination for "88" with DataSrc 3, and "12345" goes
    // to his unchanged with DataSrc 1. The cut to 31 characters came before this, so a longer
    // number with a letter keeps 30.
    if (sourceText == u"pacs" || sourceText == u"examination")
        prepared.erase(0, 1);
    checkList.DataSrc = sourceByte(sourceText);
    return GetExternalPatientInfo(prepared, sourceText, checkList, patient);
}

void CItSession::LogInfo(const std::string& line)
{
    // The line is passed as an argument, not as the format, so a percent sign in it is logged as
    // it stands.
    CMyLogFile::GetInstance().WriteLog(kLogInfo, "%s", line.c_str());
}

// Works on the caller's thread without the pool. New ids are added behind whatever the vector
// already holds in the offline case, so pass an empty one for a clean list.
int CItSession::GetPermissionsList(int userId, std::vector<int>& permissions)
{
    if (m_online != 0) {
        if (IServerCommunication* client = CItServerCommunication::GetInstance().Client())
            client->GetPermissionsList(userId, permissions);
        return 0;
    }
    // Offline, the user id plays no part: everyone gets the nine ids 1000001 to 1000009.
    for (int id = 1000001; id <= 1000009; ++id)
        permissions.push_back(id);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Direct SQL work on the local database. Values are bound, never written into the statements.

namespace {

// Current local time, such as "2020-01-31 08:05:00". The text is 19 characters long, well within
// the buffer, and the fixed widths make its character order the time order.
std::u16string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return platform::Utf8ToUtf16(text);
}

// Brackets one unit of SQL work; the unit ends at once when Connect fails.
class SqlUnit {
public:
    // A null database is accepted and simply counts as not connected, so callers need only test
    // Connected. Connect reports success with a non-zero value.
    SqlUnit(ISqliteDb* db, const std::u16string& text) : db_(db), text_(text)
    {
        connected_ = db_ != nullptr && db_->Connect(text_, &error_) != 0;
    }
    // Disconnects on every way out of the enclosing function, but only if Connect succeeded, so
    // the two calls stay paired.
    ~SqlUnit()
    {
        if (connected_)
            db_->Disconnect(text_, &error_);
    }
    bool Connected() const { return connected_; }

private:
    ISqliteDb* db_;
    std::u16string text_;
    std::u16string error_;
    bool connected_ = false;
};

struct StatisticsItem {
    const char16_t* name;
    std::u16string sql;
};

// Ends in "AND ", so a condition must follow. The conditions use the aliases S1 and S2, and only
// applications that have a StaticEcg row are counted.
const std::u16string kJoin =
    u"SELECT count(*) FROM Application AS S1,StaticEcg As S2 WHERE S1.ApplicationId = S2.ApplicationId AND ";

// The item number becomes part of the stored text because these items are saved with a null
// ItemParam and so bring no value to bind later.
std::u16string CheckItemQuery(int item)
{
    return u"SELECT count(ApplicationId) FROM Application AS S1 WHERE S1.CheckItem = " +
           platform::Utf8ToUtf16(std::to_string(item)) + u" AND S1.State>0";
}

}  // namespace

// Fills the statistics tables the first time: one StatisticsInfo row per group, then its
// StatisticsItem rows, which store SQL text to be run later. The queries are not executed here.
int CItSession::SeedStatistics()
{
    ISqliteDb* db = GetLocalStore();
    SqlUnit unit(db, m_serverAddress);
    if (!unit.Connected())
        return kRequestFailed;
    std::u16string error;
    // Any existing row means the tables were seeded before, so repeated calls add no duplicates.
    if (db->QueryCount(u"SELECT count(*) FROM StatisticsInfo", {}, &error) >= 1)
        return kRequestOk;

    struct Group {
        const char16_t* title;
        std::vector<StatisticsItem> items;
        bool perUser;
    };
    // The middle band of each measured value includes both limits and the outer bands exclude
    // them, so no value is counted twice: PR 120 and PR 200 both fall in the middle band, PR 201
    // in the upper one.
    const Group groups[] = {
        {u"457", {}, true},
        {u"462", {{u"PR < 120", kJoin + u"S2.PRInterval<120"},
                  {u"120 ≤ PR ≤ 200", kJoin + u"S2.PRInterval>=120 AND S2.PRInterval<=200"},
                  {u"PR > 200", kJoin + u"S2.PRInterval>200"}}, false},
        {u"461", {{u"M", kJoin + u"S1.Sex = 1"}, {u"F", kJoin + u"S1.Sex = 2"}}, false},
        {u"460", {{u"HR >120", kJoin + u"S2.Rate>120"},
                  {u"60 ≤ HR ≤ 120", kJoin + u"S2.Rate>=60 AND S2.Rate<=120"},
                  {u"HR < 60", kJoin + u"S2.Rate<60"}}, false},
        {u"459", {{u"QTc<320", kJoin + u"S2.QTcInterval<320"},
                  {u"320≤QTc≤440", kJoin + u"S2.QTcInterval>=320 AND S2.QTcInterval<=440"},
                  {u"QTc>440", kJoin + u"S2.QTcInterval>440"}}, false},
        {u"458", {{u"QRS>90", kJoin + u"S2.QRSAxes>90"},
                  {u"-30≤QRS≤90", kJoin + u"S2.QRSAxes>=-30 AND S2.QRSAxes<=90"},
                  {u"QRS<-30", kJoin + u"S2.QRSAxes<-30"}}, false},
        {u"465", {{u"ECG12", CheckItemQuery(0)}, {u"ECG15", CheckItemQuery(1)}, {u"ECG12P3", CheckItemQuery(2)},
                  {u"ECG_RR", CheckItemQuery(8)}}, false},
    };
    const std::u16string endTime = LocalTimeText();
    const std::u16string insertItem =
        u"INSERT INTO StatisticsItem (StatisticsInfoId, ItemName, ItemSql, ItemParam) VALUES (?, ?, ?, ?)";
    bool first = true;
    for (const Group& group : groups) {
        // The id query of the previous group is still open at this point and is ended before the
        // next insert. The last group's query is ended after the loop, before the unit
        // disconnects.
        if (!first)
            db->EndQuery();
        first = false;
        if (db->ExecuteSql(u"INSERT INTO StatisticsInfo (Title, BeginTime, EndTime, Type) VALUES (?, '2012-01-01', ?, 1)",
                           {std::u16string(group.title), endTime}, &error) != 1)
            return kRequestFailed;
        // The highest id belongs to the row just inserted, provided ids grow with each insert. The
        // items below need it to point to their group.
        if (db->Query(u"SELECT StatisticsInfoId FROM StatisticsInfo ORDER BY StatisticsInfoId DESC LIMIT 1", {},
                      &error) == 0 ||
            db->AtEnd() != 0)
            continue;
        int64_t id = 0;
        db->GetInt(0, id, &error);
        if (group.perUser) {
            // One item per local user: the name is bound to the item's query when it runs.
            const DbSet set = db->OpenSet(u"SELECT RealName FROM UserInfo", {}, &error);
            // A zero handle means the set could not be opened; the group then simply gets no user
            // items.
            while (set != 0 && db->SetAtEnd(set) == 0) {
                char16_t name[64];
                db->SetText(set, u"RealName", name, 64, &error);
                db->ExecuteSql(insertItem,
                               {id, std::u16string(name),
                                std::u16string(u"SELECT count(S1.ReportDoctor) FROM Application AS S1,StaticEcg As S2"
                                               u" WHERE S1.ApplicationId = S2.ApplicationId AND S1.ReportDoctor = ?"),
                                std::u16string(name)},
                               &error);
                // The set must advance on each pass, or the loop would insert the same user
                // without end.
                db->SetNext(set);
            }
            if (set != 0)
                db->CloseSet(set);
        }
        // These queries contain no placeholder, so ItemParam is null. The per-user group has an
        // empty list and adds nothing here.
        for (const StatisticsItem& item : group.items)
            db->ExecuteSql(insertItem, {id, std::u16string(item.name), item.sql, nullptr}, &error);
    }
    db->EndQuery();
    return kRequestOk;
}

// Keeps one conclusion per application in the local GeneralEcg table: the row count decides
// between inserting and updating, so saving again replaces the earlier texts.
int CItSession::SaveLocalConclusion(const std::u16string& appId, const tagECGResult& result)
{
    ISqliteDb* db = GetLocalStore();
    SqlUnit unit(db, m_serverAddress);
    if (!unit.Connected())
        return kRequestFailed;
    std::u16string error;
    const std::u16string feature = platform::BufferText(result.Feature, result.FeatureLength, kEcgFeatureCapacity);
    const std::u16string diagnosis = platform::BufferText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity);
    const int64_t count = db->QueryCount(u"SELECT count(*) FROM GeneralEcg WHERE ApplicationId = ?", {appId}, &error);
    // Values bind by position, so the id comes first for the insert but last for the update, where
    // it belongs to the WHERE clause.
    const int done =
        count < 1 ? db->ExecuteSql(u"INSERT INTO GeneralEcg (ApplicationId, Feature, Diagnosis) VALUES (?, ?, ?)",
                                   {appId, feature, diagnosis}, &error)
                  : db->ExecuteSql(u"UPDATE GeneralEcg SET Feature = ?, Diagnosis = ? WHERE ApplicationId = ?",
                                   {feature, diagnosis, appId}, &error);
    return done == 1 ? kRequestOk : kRequestFailed;
}

}  // namespace workstation
