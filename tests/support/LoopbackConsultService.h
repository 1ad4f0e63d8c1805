// A consultation service on 127.0.0.1 for tests.
//
// Built from the same interface header as the client, it answers every operation of the service
// from an in-memory store, records each request byte for byte, and can be told to misbehave for
// the next requests: delay the answer, drop the connection, hang without answering, answer an
// HTTP error, a SOAP fault or a canned reply. It listens on an ephemeral port and serves each
// connection on its own thread (keep-alive: several requests per connection).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace teleconsult::testing {

// One request as the service saw it.
struct RecordedRequest {
    std::string raw;          // the HTTP request, head and body, as received
    std::string requestLine;  // "POST /EcgTeleconsult.asmx HTTP/1.1"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;         // the SOAP envelope
    std::string operation;    // the operation dispatched ("" when none was)
    bool hadToken = false;    // a SecurityToken header came with it
    std::string token;        // its TokenId
    int connection = 0;       // number of the connection that carried it (from 1)
    std::size_t answersBefore = 0;  // answers the service had begun to send when it arrived
};

// What an operation answers. Which fields a reply carries depends on the operation: the text,
// integer or flag result element, and where the operation has them the extra integer ("total",
// "outVal", "isExist"), the extra text ("outType") and the binary content ("fileContent").
struct Answer {
    std::optional<std::string> text;   // absent: the result element is left out
    int integer = 0;
    bool flag = false;
    int extraInteger = 0;
    std::optional<std::string> extraText;
    std::optional<std::string> content;
};

// Misbehaviour for one request.
struct Behaviour {
    enum class Kind { Delay, Drop, Hang, HttpError, Fault, Raw };
    Kind kind = Kind::Delay;
    std::string operation;       // applies to the next request of this operation; "" any request
    int delayMs = 0;             // Delay: wait, then answer normally
    int httpStatus = 500;        // HttpError; Raw; Fault
    std::string faultCode;       // Fault: local name, e.g. "Sender", "Receiver", "MustUnderstand"
    int soapVersion = 2;         // Fault: 1 or 2
    std::string contentType;     // Raw
    std::string body;            // Raw
    std::string beyondBody;      // Raw: bytes sent right after the body, past its stated length
};

class LoopbackConsultService {
public:
    LoopbackConsultService();
    ~LoopbackConsultService();
    LoopbackConsultService(const LoopbackConsultService&) = delete;
    LoopbackConsultService& operator=(const LoopbackConsultService&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/EcgTeleconsult.asmx"
    std::string Url() const;

    // Store: accounts for ValidateUser and the answers of the other operations.
    void AddUser(const std::string& name, const std::string& password, const std::string& info,
                 const std::string& token);
    void SetAnswer(const std::string& operation, const Answer& answer);
    Answer GetAnswer(const std::string& operation) const;

    // Serves the examination operations from a small in-memory case store, as a real server
    // would: AddCheck, ModifyCheck, DeleteCHeck, GetApplication, GetApplicationList (the query's
    // filters: check-item and state bit sets, texts that are set, sex, collection time range; rows
    // named with the patient's first name; then paging and sorting by
    // its OrderField and Order), CollectComplete (collecting doctor, collection time, state 1),
    // SaveResult, GetResult, UploadFile, UpdateFile, GetFileList and GetFile. An operation given an answer with SetAnswer keeps that answer.
    // Uploaded content is inflated and kept as the file's bytes; downloads deflate it again and
    // send it raw (marker "100") when that does not shrink it.
    void EnableStore();
    // The bytes stored for an uploaded file (empty when there is none), and the number of
    // examinations held.
    std::string StoredFile(int fileId) const;
    std::size_t StoredExaminations() const;
    // What the store holds for one examination: its state (-1 when the record has none), the
    // result's JSON text (empty when none), the signature's JSON text (AddESignature,
    // UpdateESignature; GetESignature reads it back) and whether the result came as an audit
    // result (SaveAuditResult). SubmitPendingApplication moves a held examination to the state 2;
    // SetAppState sets any state.
    struct HeldCase {
        bool exists = false;
        int state = -1;
        std::string result;
        std::string signature;
        bool audited = false;
    };
    HeldCase Held(const std::string& appId) const;
    // The application ids held, in order.
    std::vector<std::string> HeldIds() const;
    // SubmitPendingApplication requests so far, in order: (examination, doctor).
    std::vector<std::pair<std::string, int>> Submissions() const;

    // Queues a misbehaviour; each is used once, by the first request it applies to.
    void Push(const Behaviour& behaviour);
    // Lets hanging requests go (their connection is closed without an answer).
    void ReleaseHanging();

    std::vector<RecordedRequest> Requests() const;
    // Waits until `count` requests have arrived (false on time-out).
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    // Operations answered so far, in the order their answers began to go out.
    std::vector<std::string> AnsweredOperations() const;

private:
    friend class ServiceAdapter;
    void AcceptLoop();
    void Serve(int fd, int connection);
    std::string Dispatch(const std::string& raw, RecordedRequest& record, int& status,
                         std::string& contentType);

    int listenFd_ = -1;
    int port_ = 0;
    int wakeFds_[2] = {-1, -1};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool releaseHanging_ = false;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
    std::map<std::string, std::pair<std::string, std::pair<std::string, std::string>>> users_;
    std::map<std::string, Answer> answers_;
    std::deque<Behaviour> behaviours_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::string> answered_;

    struct StoredExam;
    struct StoredFileEntry {
        int id = 0;
        std::string appId;
        std::string name;
        int type = 0;
        std::string bytes;
    };
    bool storeEnabled_ = false;
    int nextExam_ = 1000;
    int nextFile_ = 1;
    std::map<std::string, std::shared_ptr<StoredExam>> exams_;
    std::map<int, StoredFileEntry> files_;
    std::vector<std::pair<std::string, int>> submissions_;
};

}  // namespace teleconsult::testing
