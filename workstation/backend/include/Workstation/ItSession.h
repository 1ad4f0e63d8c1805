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
#include <EcgResult.h>

#include <platform/Threads.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace workstation {

// Request result codes.
inline constexpr int kRequestOk = 0;
inline constexpr int kRequestFailed = 1;
inline constexpr int kRequestNewerClient = 7;  // login: the server holds a newer client version

// Request kinds handled by the dispatcher.
inline constexpr int kRequestLogin = 1;
inline constexpr int kRequestAddCheck = 2;          // result word: the new application id (std::u16string)
inline constexpr int kRequestCollectComplete = 6;
inline constexpr int kRequestSaveResult = 7;
inline constexpr int kRequestGetResult = 8;
inline constexpr int kRequestSaveFile = 9;
inline constexpr int kRequestModifyDeviceSet = 28;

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

class CItSession {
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
    int SaveLocalConclusion(const std::u16string& appId, const tagECGResult& result);

    // Hands a request to a worker and waits for it. `result` is the requester's result word.
    // False when it could not be posted (nothing ran).
    bool Run(int kind, void* result, const std::array<uintptr_t, 5>& args);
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
