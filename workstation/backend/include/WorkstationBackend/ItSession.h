// The server request layer: every page reaches the consultation server, or the local case
// database when working offline, through the one CItSession object.
//
// A request method packs its arguments into a request record, posts the record to the worker
// pool (CThreadPool::Post, which waits up to 50 ms for an ended worker and then uses the workers
// in turn), tells the progress window that a request started, and blocks its own thread on the
// record's completion event, without time-out and without handling window events, until the
// worker has carried the request out (ServerRequestProc). The consultation client and the
// local store are therefore only called from workers, except where a method says otherwise.
#pragma once

#include <CaseQuery.h>
#include <ESignature.h>
#include <EcgResult.h>
#include <ExamFiles.h>
#include <Directory.h>
#include <UserInfo.h>
#include <WorkstationCases/CaseRequests.h>

#include <platform/Threads.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class IServerCommunication;

namespace workstation {

// Request result codes.
inline constexpr int kRequestOk = 0;
inline constexpr int kRequestFailed = 1;
inline constexpr int kRequestNewerClient = 7;  // login: the server holds a newer client version

inline constexpr int kRequestAudited = 5;     // save mode 3: the result is audited already

// Request kinds handled by the dispatcher. Every argument word is the address of the value (an
// integer, a text or a record of the requester's).
inline constexpr int kRequestLogin = 1;
inline constexpr int kRequestAddCheck = 2;          // result word: the new application id (std::u16string)
inline constexpr int kRequestModifyCheck = 4;
inline constexpr int kRequestDeleteCheck = 5;
inline constexpr int kRequestCollectComplete = 6;
inline constexpr int kRequestSaveResult = 7;
inline constexpr int kRequestGetResult = 8;
inline constexpr int kRequestSaveFile = 9;
inline constexpr int kRequestGetFileList = 10;
inline constexpr int kRequestGetFile = 11;
inline constexpr int kRequestUpdateFile = 12;
inline constexpr int kRequestApplicationList = 13;
inline constexpr int kRequestAuditDoctors = 18;
inline constexpr int kRequestSubmitPending = 19;
inline constexpr int kRequestDepartments = 27;
inline constexpr int kRequestModifyDeviceSet = 28;
inline constexpr int kRequestExternalPatient = 29;
inline constexpr int kRequestUploadPicture = 30;
inline constexpr int kRequestResultToHis = 32;
inline constexpr int kRequestDetailsAppInfo = 34;
inline constexpr int kRequestSyncFileServer = 36;
inline constexpr int kRequestLockState = 41;
inline constexpr int kRequestLock = 42;
inline constexpr int kRequestUnlock = 43;
inline constexpr int kRequestHisDevice = 44;
// Kinds of our own numbering for the audit of a second user (online only; 1 offline): store the
// electronic signature of a report, read it back, set the state of an application.
inline constexpr int kRequestSaveSignature = 45;
inline constexpr int kRequestGetSignature = 46;
inline constexpr int kRequestSetAppState = 47;

// Save modes of request kind 7.
inline constexpr int kSaveModeAudit = 2;
inline constexpr int kSaveModeAudited = 3;
inline constexpr int kSaveModeConsultation = 5;

// File types of long-term recordings (100..107), which the session uploads only offline.
inline constexpr int kFirstLongTermFileType = 100;
inline constexpr int kLastLongTermFileType = 107;

// Valid-item mask bits that the settings BG_ON, BP_ON and EmergencyLevel_ON force.
inline constexpr uint32_t kValidItemBloodGlucose = 1u << 21;
inline constexpr uint32_t kValidItemBloodPressure = 1u << 22;
inline constexpr uint32_t kValidItemEmergency = 1u << 23;

// Progress notification (message 0x47A): 1 when a request starts (sent by the requester on its
// own thread), 0 when it ends (from the worker thread, so a window must pass it to its own
// thread before touching widgets).
inline constexpr uint32_t kRequestProgressMessage = 0x47A;
class IRequestProgress {
public:
    virtual ~IRequestProgress() = default;
    virtual void RequestProgress(int started) = 0;
};

class CItSession;

// One request on its way to a worker. The requester owns it and frees it after the wait.
struct tagServerRequest {
    int kind = 0;
    CItSession* owner = nullptr;
    void* result = nullptr;               // int*, or std::u16string* for the kinds that return a text
    platform::Event done{true, false};    // manual-reset, signalled by the worker
    IRequestProgress* progress = nullptr; // the session's progress window when posted
    std::array<uintptr_t, 5> args{};      // per kind: integers or pointers into the requester's data
};

// The dispatcher every request runs on a worker (the pool's task function; the argument is a
// tagServerRequest*). Stores the result, notifies the progress window and signals the event on
// every path; a kind it does not know only signals the event.
int ServerRequestProc(void* request);

class CItSession final : public ICaseRequests {
public:
    // The one object, made on first use.
    static CItSession& GetInstance();
    CItSession() = default;
    CItSession(const CItSession&) = delete;
    CItSession& operator=(const CItSession&) = delete;

    // 1 online (requests go to the consultation client), 0 offline (the local case store).
    int m_online = 1;
    // The window told about request progress; the login dialog sets it once.
    IRequestProgress* m_progress = nullptr;
    // Host of the consultation server with an optional port, as entered at login.
    std::u16string m_serverAddress;

    // Request kind 1: 0 logged in (the logged-in user record is filled), 7 the server holds a
    // newer client version, otherwise the failure code (1 for a wrong user or password offline).
    // When the request cannot be posted the login runs on the calling thread against the
    // consultation client, whatever the online flag (1 without the client).
    int Login(const std::u16string& server, const std::u16string& userName, const std::u16string& password);

    // Permission ids of a user, appended to `permissions`: online from the consultation client
    // on the calling thread, offline every permission (1000001..1000009). Returns 0.
    int GetPermissionsList(int userId, std::vector<int>& permissions);

    // Fills the statistics catalogue of the local database when it is empty. 0, or 1 when a
    // group row could not be written. Runs on the calling thread.
    int SeedStatistics();
    // Stores the feature and diagnosis texts of an application in GeneralEcg (insert or
    // update). 0 when stored, 1 otherwise. Runs on the calling thread.
    int SaveLocalConclusion(const std::u16string& appId, const tagECGResult& result) override;

    // Hands a request to a worker and waits for it. `result` is the requester's result word.
    // False when it could not be posted (nothing ran).
    bool Run(int kind, void* result, const std::array<uintptr_t, 5>& args);

    // ---- request methods: each runs its kind on a worker and returns the result word, 1 when
    // the request could not be handed to a worker ----
    // Kind 2. When Get3rdSysInfo is on and the medical record number is set, LookupPatient fills
    // the records first (only when it succeeded). The new id, empty when nothing came back.
    std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                            const tagDeviceSet& deviceSet, uint32_t validItems) override;
    // Kind 4 with every optional field (the three settings of kind 2 still apply).
    int ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList, const tagECGPatient& patient,
                    const tagDeviceSet& deviceSet) override;
    int DeleteCheck(const std::u16string& appId);
    int CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem) override;
    // Kind 7. Online by save mode: 1, 4, 7 the result with the logged-in user as report doctor,
    // 2 the audit result, 5 the consultation result, 3 gives 5 and any other 1 without a call.
    // Offline the local store keeps it with `value` as the report doctor.
    int SaveResult(const std::u16string& appId, int checkType, const std::u16string& value,
                   const tagECGResult& result, int saveMode) override;
    int GetResult(const std::u16string& appId, tagECGResult& result) override;
    // Kind 9. Online the long-term types 100..107 are refused with 1 and nothing is sent.
    int SaveFile(const std::u16string& appId, int fileType, const std::u16string& path) override;
    int GetFileList(const std::u16string& appId, std::vector<tagFileList>& files) override;
    // Kind 11: a custom file (99) goes to the Custom File folder named after the application id,
    // a blood-pressure examination's file (check item 10) to its case folder, a stored record to
    // its record file path; offline the stored path. The path is written into `outputPath`.
    int GetFile(int fileId, int checkItem, int fileType, const std::u16string& appId,
                std::u16string& outputPath) override;
    int UpdateFile(const std::u16string& appId, int fileType, const std::u16string& path) override;
    // Kind 13: the page of rows, prepared for display (ages, birth dates, sex, date texts).
    int GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result);
    // Kind 13 online on `client` instead of the shared one, for the hospital `hospitalId` (a
    // query account's client and hospital, see the pages' QueryAccount.h); with a null client
    // as the form above. Offline the local store answers as above.
    int GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result, IServerCommunication* client,
                           int hospitalId);
    // Kind 18, online only (1 offline).
    int GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors);
    int SubmitPendingApplication(const std::u16string& appId, int doctorId);
    // Kind 27, online only (1 offline).
    int GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments);
    int ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet);
    int GetExternalPatientInfo(const std::u16string& number, const std::u16string& source, tagECGCheckList& checkList,
                               tagECGPatient& patient);
    // Kind 30 (offline: 0, nothing sent).
    int UploadPicFile(const std::u16string& appId, int fileType, const std::u16string& path);
    // Kind 32 (offline: 0).
    int SaveResultToHis(const std::u16string& appId, const std::u16string& text);
    // Kind 34: the operation's result (1 when the request could not be handed over).
    int GetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                          tagDeviceSet& deviceSet);
    // Kind 36: compares the case folder with the file server's list (see FileServerSync.h).
    int SyncFileServer(const ECGCheckListEx& row, int hospitalId, int doctorId, const std::vector<tagFileInfo>& localFiles,
                       std::vector<tagFileInfo>& downloads);
    // Kind 41 (offline: lock flag 0, result 0).
    int GetLockState(const std::u16string& appId, int userId, int& locked);
    // Kinds 42, 43 (offline: 0).
    int LockApplication(const std::u16string& appId, int userId);
    int UnLockApplication(const std::u16string& appId, int userId);
    // Kind 45: stores the signature of an application's report (`update` 0 adds it, any other
    // value replaces it). Kind 46: reads it back. Kind 47: sets the application's state. Online
    // only: offline each gives 1 and nothing is sent.
    int SaveSignature(const tagUkeyinfo& signature, int update);
    int GetSignature(const std::u16string& appId, tagUkeyinfo& signature);
    int SetAppState(const std::u16string& appId, int state);
    // Kind 44: whether the hospital system knows a device, and its source type.
    int IsHisDevice(const std::u16string& deviceNo, int& known, std::u16string& sourceType);

    // The hospital-system look-up before an examination is created (kinds 44 and 29), on the
    // calling thread's requests: fills the records and the data source byte. Kind 29's result.
    int LookupPatient(const std::u16string& number, tagECGCheckList& checkList, tagECGPatient& patient);

    // Whether SaveFile refuses a file type without sending it (long-term types while online).
    bool RefusesUpload(int fileType) const;
    // Writes an Info line to the workstation log.
    void LogInfo(const std::string& line) override;

private:
    int RunInt(int kind, std::initializer_list<uintptr_t> args);
};

// Interface-text number of a result code's text (0 142, 1 141, 2 281, 3 282, 4 283, 5 285,
// 6 288, 8 291, 12 286, 28 287); -1 for any other code (its text is empty).
int ErrorTextId(int code);

// The login on the calling thread and the online part of request kind 1, shared by both.
// `checkVersion` adds the server version check (kind 1) before ValidateUser.
int OnlineLogin(const std::u16string& server, const std::u16string& userName, const std::u16string& password,
                bool checkVersion);
// Whether a server's client version text means a newer client than this one ("V4.02.0021").
bool IsNewerClientVersion(const std::u16string& serverVersion);

}  // namespace workstation
