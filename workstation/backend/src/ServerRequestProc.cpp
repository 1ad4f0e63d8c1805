// The request dispatcher: runs on a worker for every request record and carries the request out
// against the consultation client (online) or the local case store (offline).
#include <WorkstationBackend/ItSession.h>

#include <WorkstationBackend/FileServerSync.h>
#include <WorkstationBackend/ItHolter.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>
#include <platform/Time.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

namespace workstation {

namespace fs = std::filesystem;

namespace {

// Each argument word holds the address of an object of the requester, and T must be the type the
// requester stored there, since nothing here can check it. The result refers to the requester's
// own memory: writing through it is how output arguments are returned, and it must not be used
// after the request is marked done.
template <typename T>
T& Arg(const tagServerRequest& request, int index)
{
    return *reinterpret_cast<T*>(request.args[static_cast<std::size_t>(index)]);
}

IServerCommunication* Client()
{
    return CItServerCommunication::GetInstance().Client();
}

// Clears the whole field first, so no rest of a longer old text stays behind, and copies at most N
// - 1 units so that a terminator always remains. A field of 32 units takes 31 and cuts the rest
// off.
template <std::size_t N>
void ServerRequestSetField(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// The file name of a path: what follows its last separator (either kind).
std::u16string FileNameOf(const std::u16string& path)
{
    // A path without a separator is returned whole, and one that ends in a separator gives an
    // empty name.
    const auto slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Collects the answer in local objects and moves it to the shared login only when the store
// accepts the user, so a failed login leaves the previous user, doctors and departments as they
// were.
int OfflineLogin(const std::u16string& userName, const std::u16string& password)
{
    ISqliteDb* store = GetLocalStore();
    if (store == nullptr)
        return kRequestFailed;
    tagUserInfo user{};
    std::vector<std::u16string> doctors;
    std::vector<tagDepartmentInfo> departments;
    if (store->LocalLogin(userName, password, user, doctors, departments) != 0)
        return kRequestFailed;
    CLoginUser& login = CLoginUser::GetInstance();
    login.m_user = user;
    login.m_doctors = std::move(doctors);
    login.m_departments = std::move(departments);
    return kRequestOk;
}

// The three settings force their bits of a valid-item mask.
uint32_t ForcedMask(uint32_t mask)
{
    const CSystemSet& settings = CSystemSet::GetInstance();
    // A setting wins over the caller in both directions: with mask 5 and bit 1, a setting of 0
    // gives 4; with mask 4 and the same bit, a setting of 1 gives 5.
    const auto force = [&](uint32_t bit, int on) { mask = on != 0 ? (mask | bit) : (mask & ~bit); };
    force(kValidItemBloodGlucose, settings.BG_ON);
    force(kValidItemBloodPressure, settings.BP_ON);
    force(kValidItemEmergency, settings.EmergencyLevel_ON);
    return mask;
}

// Creates a case and returns its application id. The text is empty when the request is offline and
// there is no local store.
std::u16string AddCheck(bool online, const tagServerRequest& request)
{
    // Taken as a copy, because a generated patient number may be written into it below; the
    // requester's own check list stays unchanged.
    tagECGCheckList checkList = Arg<const tagECGCheckList>(request, 0);
    const auto& patient = Arg<const tagECGPatient>(request, 1);
    const auto& deviceSet = Arg<const tagDeviceSet>(request, 2);
    const uint32_t mask = ForcedMask(Arg<const uint32_t>(request, 3));
    // A number typed in by the user is kept; only an empty one is replaced, by the local time as
    // 14 digits from year to second.
    if (CSystemSet::GetInstance().AutoGenRecordNum != 0 && checkList.PatientNo[0] == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // Fills a local structure, where localtime would use one shared by all the workers.
        localtime_r(&now, &local);
        char number[32];
        std::strftime(number, sizeof number, "%Y%m%d%H%M%S", &local);
        ServerRequestSetField(checkList.PatientNo, platform::Utf8ToUtf16(number));
    }
    if (online)
        return CItServerCommunication::GetInstance().AddCheck(checkList, patient, deviceSet, mask);
    ISqliteDb* store = GetLocalStore();
    if (store == nullptr)
        return {};
    // The case id and the patient id are made here only for the local store; the online call above
    // is not given any.
    const std::u16string patientId = platform::Utf8ToUtf16(NewGuidText());
    const std::u16string caseId = platform::Utf8ToUtf16(NewGuidText());
    std::u16string id;
    store->LocalAddCheck(id, checkList, caseId, patientId, patient, deviceSet, mask);
    return id;
}

// Word 2 is read only offline and word 4, the mode, only online. The local store therefore saves a
// result whatever mode was asked for.
int SaveResult(bool online, const tagServerRequest& request)
{
    const auto& appId = Arg<const std::u16string>(request, 0);
    const int checkType = Arg<const int>(request, 1);
    const auto& result = Arg<const tagECGResult>(request, 3);
    if (!online) {
        ISqliteDb* store = GetLocalStore();
        return store != nullptr ? store->LocalSaveResult(appId, checkType, Arg<const std::u16string>(request, 2), result)
                                : kRequestFailed;
    }
    const int mode = Arg<const int>(request, 4);
    // Answered before the client is looked up, so an audited case gets this same result with or
    // without a connection.
    if (mode == kSaveModeAudited)
        return kRequestAudited;
    IServerCommunication* client = Client();
    if (client == nullptr)
        return kRequestFailed;
    switch (mode) {
    // These modes save under the id of the user logged in now, not under the text in word 2.
    case 1: case 4: case 7:
        return client->SaveResult(appId, checkType, CLoginUser::GetInstance().m_user.UserId, result);
    case kSaveModeAudit:
        return client->SaveAuditResult(appId, checkType, result);
    case kSaveModeConsultation:
        return client->SaveConsultationResult(appId, checkType, result);
    default:
        return kRequestFailed;
    }
}

bool WriteWhole(const fs::path& path, const unsigned char* bytes, uint64_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Closed before the state is tested: the last buffered bytes are written only here, and a full
    // disk may show up no earlier. Testing sooner could report a cut-off file as complete.
    out.close();
    return static_cast<bool>(out);
}

// A downloaded custom file: <Custom File>/<application id>, replacing any file of that name.
int StoreCustomFile(const std::u16string& appId, const unsigned char* bytes, uint64_t size, std::u16string& output)
{
    fs::path folder;
    // The application id becomes the file name, so it is checked before a path is built from it.
    if (CItMgrFiles::GetFileTypeInfo(kCustomFileType, folder, nullptr) != kFilesOk || !IsPlainFileName(appId))
        return kRequestFailed;
    // Errors from creating the folder and removing the old file are not looked at. If they matter,
    // opening or writing the file fails and WriteWhole reports it.
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path path = folder / fs::path(platform::Utf16ToUtf8(appId));
    // Set before the write, so the requester gets the path even when the result is a failure.
    output = platform::Utf8ToUtf16(path.string());
    fs::remove(path, error);
    return WriteWhole(path, bytes, size) ? kRequestOk : kRequestFailed;
}

// A downloaded stored record: parsed (measurements kept) and saved as its record file.
int StoreRecordFile(const std::u16string& appId, const unsigned char* bytes, uint64_t size, std::u16string& output)
{
    // ParseRecord takes a 32-bit length. Without this test the cast would shorten a larger size:
    // 4294967297 would become 1.
    if (size > UINT32_MAX)
        return kRequestFailed;
    CItCaseRecord record;
    if (record.ParseRecord(bytes, static_cast<uint32_t>(size), 1) != kCaseOk)
        return kRequestFailed;
    // An id inside the record is kept and the requested one only fills a gap. This has to come
    // before GetFilePath and SaveFile, so that both work on the completed record.
    if (record.Check.ApplicationId[0] == 0)
        ServerRequestSetField(record.Check.ApplicationId, appId);
    const fs::path path = record.GetFilePath();
    if (path.empty())
        return kRequestFailed;
    output = platform::Utf8ToUtf16(path.string());
    return record.SaveFile(path) == kCaseOk ? kRequestOk : kRequestFailed;
}

// Offline the store puts its answer straight into word 4. Online the file is downloaded into
// memory and one of three routines stores it on disk and sets the path.
int GetFile(bool online, const tagServerRequest& request)
{
    const int fileId = Arg<const int>(request, 0);
    auto& output = Arg<std::u16string>(request, 4);
    if (!online) {
        ISqliteDb* store = GetLocalStore();
        return store != nullptr ? store->LocalGetFile(fileId, output) : kRequestFailed;
    }
    const int checkItem = Arg<const int>(request, 1);
    const int fileType = Arg<const int>(request, 2);
    const auto& appId = Arg<const std::u16string>(request, 3);
    uint64_t size = 0;
    unsigned char* bytes = CItServerCommunication::GetInstance().GetFile(fileId, &size);
    if (bytes == nullptr)
        return kRequestFailed;
    int result = kRequestFailed;
    // The file type is tested before the check item, so a custom file of check item 10 is still
    // stored as a custom file.
    if (fileType == kCustomFileType)
        result = StoreCustomFile(appId, bytes, size, output);
    else if (checkItem == 10)
        result = CItHolter::GetInstance().SaveAbpFile(appId, fileType, bytes, static_cast<std::size_t>(size), &output);
    else
        result = StoreRecordFile(appId, bytes, size, output);
    // The downloaded block is given back through the client, not with delete, and only after
    // storing, since the routines above read from it. This is done whether storing worked or not.
    if (IServerCommunication* client = Client())
        client->FreeMemory(bytes);
    return result;
}

// Display fields of the rows of a case-list page.
void PrepareRows(tagQueryResult& rows)
{
    // A query that found or allocated nothing may leave the arrays null; the rows are then left
    // alone.
    if (rows.CheckLists == nullptr || rows.Patients == nullptr)
        return;
    const CItMgrFiles& files = CItMgrFiles::GetInstance();
    ITimeConvert* convert = files.TimeConvert();
    const int dateFormat = CSystemSet::GetInstance().DateFomat;
    for (int32_t i = 0; i < rows.Count; ++i) {
        ECGCheckListEx& row = rows.CheckLists[i];
        tagECGPatient& patient = rows.Patients[i];
        // A packed date and time holds the time in its low 32 bits and the date in its high 32
        // bits; the converter takes the two halves separately.
        const auto birthTime = static_cast<uint32_t>(patient.Birthdate);
        const auto birthDate = static_cast<uint32_t>(patient.Birthdate >> 32);
        // Age is a number of days. Whichever of age and birth date is missing is worked out from
        // the other: a birth date ten days back gives age 10, and age 10 without a birth date
        // gives the date ten days ago. When both are present or both are zero, neither is changed.
        if (convert != nullptr && patient.Age == 0 && patient.Birthdate != 0) {
            platform::SystemTime birth{};
            convert->UnpackSystemTime(birthTime, birthDate, birth);
            patient.Age = static_cast<uint32_t>(convert->DaysBetween(birth, platform::LocalNow()));
        } else if (convert != nullptr && patient.Age != 0 && patient.Birthdate == 0) {
            platform::SystemTime birth{};
            // Here a result other than 0 means that birth was filled in; on 0 the birth date stays
            // empty.
            if (files.DateDaysAgo(static_cast<int>(patient.Age), birth) != 0)
                patient.Birthdate = convert->PackSystemTime(birth);
        }
        // Must follow the step above, so that the text is made from the completed age and birth
        // date.
        ServerRequestSetField(row.AgeText,
                 platform::Utf8ToUtf16(files.AgeText(static_cast<uint32_t>(patient.Birthdate),
                                                     static_cast<uint32_t>(patient.Birthdate >> 32),
                                                     static_cast<int>(patient.Age))));
        row.Sex = patient.Sex;
        // Without a converter the row still gets its age text and sex, but its time texts keep
        // what they held.
        if (convert == nullptr)
            continue;
        // The parameter is a reference to an array of exactly 32 units, so a field of another size
        // does not compile and the length passed on cannot be wrong.
        const auto format = [&](PackedDateTime value, char16_t (&text)[32]) {
            convert->FormatText(static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32), dateFormat, text, 32);
        };
        format(row.CollectTime, row.CollectTimeText);
        format(row.ReportTime, row.ReportTimeText);
        format(row.PrintDate, row.PrintDateText);
        format(row.AdviceTime, row.AdviceTimeText);
        format(row.UploadTime, row.UploadTimeText);
        format(row.AppointmentTime, row.AppointmentTimeText);
    }
}

int ApplicationList(bool online, const tagServerRequest& request)
{
    const auto& condition = Arg<const tagQueryConditon>(request, 0);
    auto& rows = Arg<tagQueryResult>(request, 1);
    int result = kRequestFailed;
    if (online) {
        // A query account's own client and hospital when the requester gave them (words 2, 3).
        auto* own = reinterpret_cast<IServerCommunication*>(request.args[2]);
        // Word 2 is the client pointer itself, not the address of one as Arg expects, and null
        // stands for no own client. Word 3 is read only when word 2 is set; otherwise the hospital
        // is that of the logged-in user.
        IServerCommunication* client = own != nullptr ? own : Client();
        if (client == nullptr)
            return kRequestFailed;
        const int hospitalId = own != nullptr ? Arg<const int>(request, 3) : CLoginUser::GetInstance().m_user.HospitalId;
        result = client->GetApplicationList(hospitalId, 1, condition, rows);
    } else {
        ISqliteDb* store = GetLocalStore();
        if (store == nullptr)
            return kRequestFailed;
        result = store->LocalGetApplicationList(condition, rows);
    }
    // Never more rows than the caller's arrays hold.
    if (rows.Count > condition.PageSize)
        rows.Count = std::max(condition.PageSize, 0);
    // Runs after the count has been limited, because it walks the arrays up to Count. With a page
    // size of 20 and a count of 25, it handles 20 rows; a page size below zero leaves none.
    PrepareRows(rows);
    return result;
}

// Asks the client without regard to the online flag, so the result depends only on whether a
// client exists.
int ExternalPatient(const tagServerRequest& request)
{
    IServerCommunication* client = Client();
    if (client == nullptr) {
        std::fputs("\nm_pWebService == NULL", stderr);
        return kRequestFailed;
    }
    return client->GetExternalPatientInfo(Arg<const std::u16string>(request, 0), Arg<const std::u16string>(request, 1),
                                          Arg<tagECGCheckList>(request, 2), Arg<tagECGPatient>(request, 3));
}

// An offline kind that the local store carries out, 1 without the store.
template <typename Operation>
int Offline(Operation operation)
{
    // The operation runs before this returns, so the lambdas passed in may capture the locals of
    // RunKind by reference.
    ISqliteDb* store = GetLocalStore();
    return store != nullptr ? operation(*store) : kRequestFailed;
}

// An online kind that the client carries out, 1 without the client.
template <typename Operation>
int Online(Operation operation)
{
    IServerCommunication* client = Client();
    return client != nullptr ? operation(*client) : kRequestFailed;
}

// Runs one kind with an integer result word; false for a kind the dispatcher does not know.
bool RunKind(bool online, const tagServerRequest& request, int& result)
{
    // Both helpers read a word only when called. A case therefore touches just the words its kind
    // uses, and the others may be left unset.
    const auto text = [&](int index) -> const std::u16string& { return Arg<const std::u16string>(request, index); };
    const auto value = [&](int index) { return Arg<const int>(request, index); };
    switch (request.kind) {
    case kRequestLogin:
        // The offline login uses words 1 and 2 and ignores word 0.
        result = online ? OnlineLogin(text(0), text(1), text(2), true) : OfflineLogin(text(1), text(2));
        return true;
    case kRequestModifyCheck: {
        const auto& checkList = Arg<const tagECGCheckList>(request, 1);
        const auto& patient = Arg<const tagECGPatient>(request, 2);
        const auto& deviceSet = Arg<const tagDeviceSet>(request, 3);
        // Goes through the same settings as a new check, so editing a case cannot bring back an
        // item that is switched off.
        const uint32_t mask = ForcedMask(Arg<const uint32_t>(request, 4));
        result = online ? Online([&](IServerCommunication& c) { return c.ModifyCheck(text(0), checkList, patient, deviceSet, mask); })
                        : Offline([&](ISqliteDb& s) { return s.LocalModifyCheck(text(0), checkList, patient, deviceSet, mask); });
        return true;
    }
    case kRequestDeleteCheck:
        result = online ? Online([&](IServerCommunication& c) { return c.DeleteCheck(text(0)); })
                        : Offline([&](ISqliteDb& s) { return s.LocalDeleteCheck(text(0)); });
        return true;
    case kRequestCollectComplete:
        result = online ? Online([&](IServerCommunication& c) { return c.CollectComplete(text(0), text(1), value(2)); })
                        : Offline([&](ISqliteDb& s) { return s.LocalCollectComplete(text(0), text(1), value(2)); });
        return true;
    case kRequestSaveResult:
        result = SaveResult(online, request);
        return true;
    case kRequestGetResult:
        // The result object is the requester's own and is filled in place; the integer only tells
        // whether that worked.
        result = online ? Online([&](IServerCommunication& c) { return c.GetResult(text(0), Arg<tagECGResult>(request, 1)); })
                        : Offline([&](ISqliteDb& s) { return s.LocalGetResult(text(0), Arg<tagECGResult>(request, 1)); });
        return true;
    case kRequestSaveFile:
    case kRequestUpdateFile: {
        // Saving and updating take the same words and differ only in the call made. The local
        // store is also given the bare file name: for a path ending in /a/b.dat it gets b.dat and
        // the full path.
        const bool update = request.kind == kRequestUpdateFile;
        const auto kind = static_cast<EcgRecordType>(value(1));
        result = online ? Online([&](IServerCommunication& c) {
                              return update ? c.UpdateFile(text(0), kind, text(2)) : c.SaveFile(text(0), kind, text(2));
                          })
                        : Offline([&](ISqliteDb& s) {
                              return update ? s.LocalUpdateFile(text(0), value(1), FileNameOf(text(2)), text(2))
                                            : s.LocalSaveFile(text(0), value(1), FileNameOf(text(2)), text(2));
                          });
        return true;
    }
    case kRequestGetFileList: {
        auto& files = Arg<std::vector<tagFileList>>(request, 1);
        result = online ? Online([&](IServerCommunication& c) { return c.GetFileList(text(0), files); })
                        : Offline([&](ISqliteDb& s) { return s.LocalGetFileList(text(0), files); });
        return true;
    }
    case kRequestGetFile:
        result = GetFile(online, request);
        return true;
    case kRequestApplicationList:
        result = ApplicationList(online, request);
        return true;
    case kRequestAuditDoctors:
        // There is no local counterpart, so an offline request fails and the requester's list is
        // not touched.
        result = online ? Online([&](IServerCommunication& c) {
                              return c.GetAuditDoctors(value(0), Arg<std::vector<tagUserInfo>>(request, 1));
                          })
                        : kRequestFailed;
        return true;
    case kRequestSubmitPending: {
        // The client works on a copy, so the requester's id stays as it was. The online flag is
        // not looked at: without a client the request fails, with one it is sent.
        std::u16string appId = text(0);
        result = Online([&](IServerCommunication& c) { return c.SubmitPendingApplication(appId, value(1)); });
        return true;
    }
    case kRequestDepartments:
        result = online ? Online([&](IServerCommunication& c) {
                              return c.GetDepartmentList(value(0), Arg<std::vector<tagDepartmentInfo>>(request, 1));
                          })
                        : kRequestFailed;
        return true;
    case kRequestModifyDeviceSet: {
        const auto& deviceSet = Arg<const tagDeviceSet>(request, 1);
        result = online ? Online([&](IServerCommunication& c) { return c.ModifyDeviceSet(text(0), deviceSet); })
                        : Offline([&](ISqliteDb& s) { return s.LocalModifyDeviceSet(text(0), deviceSet); });
        return true;
    }
    case kRequestExternalPatient:
        result = ExternalPatient(request);
        return true;
    case kRequestUploadPicture:
        // Offline there is nowhere to send the picture, and the request counts as done instead of
        // failing. The same holds for passing a result on in kRequestResultToHis.
        result = online ? Online([&](IServerCommunication& c) { return c.UploadPicFile(text(0), value(1), text(2)); })
                        : kRequestOk;
        return true;
    case kRequestResultToHis: {
        std::u16string appId = text(0);
        result = online ? CItServerCommunication::GetInstance().SaveResultToHis(appId, text(1)) : kRequestOk;
        return true;
    }
    case kRequestDetailsAppInfo: {
        // Words 1 to 3 are outputs here, while kRequestModifyCheck reads its check list, patient
        // and device set from the same positions.
        auto& row = Arg<ECGCheckListEx>(request, 1);
        auto& patient = Arg<tagECGPatient>(request, 2);
        auto& deviceSet = Arg<tagDeviceSet>(request, 3);
        result = online ? Online([&](IServerCommunication& c) { return c.GetDetailsAppInfo(text(0), 1, row, patient, deviceSet); })
                        : Offline([&](ISqliteDb& s) { return s.LocalGetDetailsAppInfo(text(0), row, patient, deviceSet); });
        return true;
    }
    case kRequestSyncFileServer:
        // Runs the same way online and offline. Words 0 to 3 are inputs, and word 4 is the list
        // handed over to be written.
        result = SyncFileServer(Arg<const ECGCheckListEx>(request, 0), value(1), value(2),
                                Arg<const std::vector<tagFileInfo>>(request, 3), Arg<std::vector<tagFileInfo>>(request, 4));
        return true;
    case kRequestLockState: {
        auto& locked = Arg<int>(request, 2);
        if (online) {
            result = Online([&](IServerCommunication& c) { return c.GetLockState(text(0), value(1), locked); });
        } else {
            // Locks exist only online. Offline every case is reported as unlocked, and the lock
            // and unlock requests below succeed without doing anything, so a requester can use the
            // same steps in both modes.
            locked = 0;
            result = kRequestOk;
        }
        return true;
    }
    case kRequestLock:
        result = online ? Online([&](IServerCommunication& c) { return c.LockApplication(text(0), value(1)); }) : kRequestOk;
        return true;
    case kRequestUnlock:
        result = online ? Online([&](IServerCommunication& c) { return c.UnLockApplication(text(0), value(1)); }) : kRequestOk;
        return true;
    case kRequestHisDevice:
        // Sent whenever a client exists, whatever the online flag says. Words 1 and 2 are passed
        // as objects that the call can write to.
        result = Online([&](IServerCommunication& c) {
            return c.IsGetHisInfoByDeviceNo(text(0), Arg<int>(request, 1), Arg<std::u16string>(request, 2));
        });
        return true;
    case kRequestSaveSignature: {
        const int update = value(1);
        // Signatures and the application state need the client: offline these requests fail,
        // unlike the lock requests, because the requester must not take them as carried out.
        result = online ? Online([&](IServerCommunication& c) { return c.DoESignature(Arg<const tagUkeyinfo>(request, 0), update); })
                        : kRequestFailed;
        return true;
    }
    case kRequestGetSignature:
        result = online ? Online([&](IServerCommunication& c) { return c.GetESignature(text(0), Arg<tagUkeyinfo>(request, 1)); })
                        : kRequestFailed;
        return true;
    case kRequestSetAppState:
        result = online ? Online([&](IServerCommunication& c) { return c.SetAppState(text(0), value(1)); }) : kRequestFailed;
        return true;
    default:
        // The result is left untouched; the caller uses the false to skip reporting it.
        return false;
    }
}

}  // namespace

// Carries out one request and then reports in a fixed order: result word, progress, done event.
// The return value is 0 in every case, so success or failure is seen only in the result word.
int ServerRequestProc(void* argument)
{
    auto* request = static_cast<tagServerRequest*>(argument);
    if (request == nullptr)
        return 0;
    const CItSession* session = request->owner;
    // A request without an owning session counts as online.
    const bool online = session == nullptr || session->m_online != 0;
    // Handled apart because its result points to a text; storing an integer there, as is done for
    // the other kinds, would overwrite the string object.
    if (request->kind == kRequestAddCheck) {
        // The only kind whose result word is a text.
        std::u16string id;
        try {
            id = AddCheck(online, *request);
        } catch (...) {
            // An empty id is how the requester learns that no case was created, so a half-made one
            // must not get through.
            id.clear();
        }
        if (request->result != nullptr)
            *static_cast<std::u16string*>(request->result) = std::move(id);
        if (request->progress != nullptr)
            request->progress->RequestProgress(0);
        // Set last, after the result is stored. From here on the requester may go on and release
        // the request, so nothing may touch it afterwards.
        request->done.Set();
        return 0;
    }
    // Starts as true so that a kind that throws, and so never returns a value, still has its
    // failure stored and reported below.
    bool known = true;
    int result = kRequestFailed;
    try {
        known = RunKind(online, *request, result);
    } catch (...) {
        // A failing operation must never leave the requester waiting.
        result = kRequestFailed;
    }
    // For an unknown kind the result word keeps what the requester put there and no progress is
    // sent.
    if (known) {
        if (request->result != nullptr)
            *static_cast<int*>(request->result) = result;
        if (request->progress != nullptr)
            request->progress->RequestProgress(0);
    }
    // Reached for unknown kinds and after exceptions too; without it the requester would wait
    // forever.
    request->done.Set();
    return 0;
}

}  // namespace workstation
