#include "LoopbackConsultService.h"

#include "ServiceNamespaces.h"

#include "envH.h"
#include "EcgSoapEcgTeleconsultSoapService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace teleconsult::testing {
namespace {

// Tested before each receive, not after it, so the buffer can pass this limit by up to one read
// before the connection is given up.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    // Carriage return is trimmed only at the end: std::getline splits at the line feed and leaves
    // the "\r" of a CRLF on the line.
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool SendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    // send may take only part of the data, so the loop goes on from the first unsent byte.
    // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return;
    // without it SIGPIPE would end the whole test process.
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Splits a HTTP message head into its first line and lower-cased headers.
void ParseHead(const std::string& head, std::string& firstLine,
               std::map<std::string, std::string>& headers)
{
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    firstLine = Trim(line);
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    }
}

std::string StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Any other code still gets a well-formed status line; HTTP clients go by the number, not by
    // this text.
    default: return "Status";
    }
}

std::string HttpReply(int status, const std::string& contentType, const std::string& body)
{
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
    if (!contentType.empty())
        reply += "Content-Type: " + contentType + "\r\n";
    // The connection stays open after a reply, so this length is the client's only way to tell
    // where the body ends. It counts bytes, as std::string::size does.
    reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    reply += "Connection: keep-alive\r\n\r\n";
    return reply + body;
}

// Version 1 gives the SOAP 1.1 form with faultcode and faultstring; any other value gives the SOAP
// 1.2 form with nested Code and Reason. The code is put in unescaped behind the SOAP-ENV prefix,
// so "Server" becomes "SOAP-ENV:Server", and it must be valid for the version chosen.
std::string FaultEnvelope(const std::string& code, int version)
{
    if (version == 1)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
               "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:" + code +
               "</faultcode><faultstring>refused</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
               "</SOAP-ENV:Envelope>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<SOAP-ENV:Body><SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:" + code +
           "</SOAP-ENV:Value></SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">"
           "refused</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault></SOAP-ENV:Body>"
           "</SOAP-ENV:Envelope>";
}

}  // namespace

// The generated service skeleton, answering from the store of its owner.
class ServiceAdapter : public EcgSoap::EcgTeleconsultSoapService {
public:
    // SOAP_C_UTFSTRING for input and output makes gSOAP treat char* strings as UTF-8, so stored
    // texts pass through without conversion.
    ServiceAdapter(LoopbackConsultService& owner, RecordedRequest& record)
        : EcgTeleconsultSoapService(SOAP_C_UTFSTRING, SOAP_C_UTFSTRING), owner_(owner),
          record_(record)
    {
        soap_set_namespaces(soap, kServiceNamespaceTable);
    }

    // Each request gets its own service object; copies are not used.
    EcgTeleconsultSoapService* copy() override { return nullptr; }

    int ValidateUser(EcgSoap::_ns1__ValidateUser* rq,
                     EcgSoap::_ns1__ValidateUserResponse& rs) override
    {
        // Must run before the lock below: Begin takes the same mutex inside GetAnswer, and a
        // std::mutex locked twice by one thread deadlocks. Its answer is dropped, since logins are
        // decided by the users added with AddUser.
        Begin("ValidateUser");
        const std::string name = rq && rq->username ? rq->username : "";
        const std::string password = rq && rq->password ? rq->password : "";
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto user = owner_.users_.find(name);
        // An unknown name and a wrong password both give false in a normal reply, not a SOAP
        // fault. Missing request fields were turned into empty strings above, so they are compared
        // like any other value.
        rs.ValidateUserResult = user != owner_.users_.end() && user->second.first == password;
        if (rs.ValidateUserResult) {
            // Copied into memory of the soap context, because the reply is serialized after this
            // handler has returned and released the lock.
            rs.info = soap_strdup(soap, user->second.second.first.c_str());
            rs.token = soap_strdup(soap, user->second.second.second.c_str());
        }
        return SOAP_OK;
    }

// Defines a handler that ignores the request fields and returns the stored text, or a null pointer
// when the answer has none. #Op turns the method name into the key for GetAnswer. The text is
// duplicated into the soap context because the local Answer is gone before the reply is written.
#define TEXT_OPERATION(Op)                                                                      \
    int Op(EcgSoap::_ns1__##Op*, EcgSoap::_ns1__##Op##Response& rs) override                 \
    {                                                                                           \
        const Answer a = Begin(#Op);                                                            \
        rs.Op##Result = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;                  \
        Extras(rs, a);                                                                          \
        return SOAP_OK;                                                                         \
    }
// The second argument names the member of Answer that becomes the result, so number and flag
// operations share one body. An operation without a stored answer returns what a default Answer
// holds.
#define VALUE_OPERATION(Op, field)                                                              \
    int Op(EcgSoap::_ns1__##Op*, EcgSoap::_ns1__##Op##Response& rs) override                 \
    {                                                                                           \
        const Answer a = Begin(#Op);                                                            \
        rs.Op##Result = a.field;                                                                \
        Extras(rs, a);                                                                          \
        return SOAP_OK;                                                                         \
    }
#define INT_OPERATION(Op) VALUE_OPERATION(Op, integer)
#define BOOL_OPERATION(Op) VALUE_OPERATION(Op, flag)

    // Each name must match the generated skeleton letter for letter, odd capitals included: the
    // macro builds type and member names from it, and override makes the compiler reject a method
    // the base class lacks. The same spelling is the key for SetAnswer, for example "DeleteCHeck".
    TEXT_OPERATION(GetConsultationHospitals)
    TEXT_OPERATION(GetMessages)
    TEXT_OPERATION(GetDepartments)
    TEXT_OPERATION(GetDoctors)
    TEXT_OPERATION(GetAuditDoctors)
    TEXT_OPERATION(GetCategorys)
    TEXT_OPERATION(GetPermissions)
    TEXT_OPERATION(GetSignatureFile)
    TEXT_OPERATION(GetApplication)
    TEXT_OPERATION(AddCheck)
    TEXT_OPERATION(AddLocalCheck)
    TEXT_OPERATION(GetResult)
    TEXT_OPERATION(GetFileList)
    TEXT_OPERATION(GetFile)
    TEXT_OPERATION(GetApplicationList)
    TEXT_OPERATION(GetStaticEcgConsultationResultList)
    TEXT_OPERATION(GetIPPort)
    TEXT_OPERATION(GetVersionNumber)
    TEXT_OPERATION(TSAddCheck)
    TEXT_OPERATION(TSGetApplicationList)
    TEXT_OPERATION(TSGetResult)
    TEXT_OPERATION(TSGetFileList)
    TEXT_OPERATION(TSGetFile)
    TEXT_OPERATION(GetExternalPatientInfo)
    TEXT_OPERATION(ReturnHis)
    TEXT_OPERATION(GetESignature)
    TEXT_OPERATION(GetApplicationBPAndBGList)
    TEXT_OPERATION(GetBPAndBGData)
    INT_OPERATION(ModifyCheck)
    INT_OPERATION(ModifyDeviceSet)
    INT_OPERATION(DeleteCHeck)
    INT_OPERATION(CollectComplete)
    INT_OPERATION(SaveResult)
    INT_OPERATION(UploadFile)
    INT_OPERATION(UpdateFile)
    INT_OPERATION(SetAppState)
    INT_OPERATION(SubmitPendingApplication)
    INT_OPERATION(SaveAuditResult)
    INT_OPERATION(SubmitConsultationApplication)
    INT_OPERATION(SaveConsultationResult)
    INT_OPERATION(CheckSeniorSetPassword)
    INT_OPERATION(TSCollectComplete)
    INT_OPERATION(TSUploadFile)
    INT_OPERATION(UploadPicFile)
    INT_OPERATION(UploadCustomFile)
    INT_OPERATION(AddESignature)
    INT_OPERATION(UpdateESignature)
    INT_OPERATION(LockDiagnosis)
    INT_OPERATION(UnlockDiagnosis)
    INT_OPERATION(ModifyCheckBPAndBG)
    INT_OPERATION(GetAXWData)
    INT_OPERATION(PostAXWData)
    BOOL_OPERATION(ViewMessage)
    BOOL_OPERATION(HasPermission)
    BOOL_OPERATION(SaveResultToHis)
    BOOL_OPERATION(HasDeviceId)
    BOOL_OPERATION(GetModifyReportPermission)
    BOOL_OPERATION(Referral)
    BOOL_OPERATION(GetLockState)

#undef TEXT_OPERATION
#undef VALUE_OPERATION
#undef INT_OPERATION
#undef BOOL_OPERATION

private:
    // Common start of every handler: it notes the operation and token in the request record and
    // fetches a copy of the stored answer. The caller must not hold the owner's mutex, because
    // GetAnswer locks it.
    Answer Begin(const char* operation)
    {
        record_.operation = operation;
        const ::SOAP_ENV__Header* header = soap->header;
        if (header != nullptr && header->ns1__SecurityToken_ != nullptr) {
            // Kept apart from the token text, so that a header with a null TokenId can be told
            // from a request without a security header; both leave no token text to compare.
            record_.hadToken = true;
            const char* token = header->ns1__SecurityToken_->TokenId;
            record_.token = token ? token : "";
        }
        return owner_.GetAnswer(operation);
    }

    // Fills the additional output fields that only some response types have. The requires test is
    // decided at compile time for each Response, so one template serves all of them and a field
    // that a type lacks is simply left out of its instance.
    template <typename Response>
    void Extras(Response& rs, const Answer& a)
    {
        if constexpr (requires { rs.isAuthenticated; })
            rs.isAuthenticated = true;
        // total, outVal and isExist are all fed from the same extraInteger, so a test sets that
        // one member whichever of the names the operation uses.
        if constexpr (requires { rs.total; })
            rs.total = a.extraInteger;
        if constexpr (requires { rs.outVal; })
            rs.outVal = a.extraInteger;
        if constexpr (requires { rs.isExist; })
            rs.isExist = a.extraInteger;
        if constexpr (requires { rs.outType; })
            rs.outType = a.extraText ? soap_strdup(soap, a.extraText->c_str()) : nullptr;
        if constexpr (requires { rs.fileContent; }) {
            if (a.content) {
                auto* content = EcgSoap::soap_new_xsd__base64Binary(soap);
                content->__size = static_cast<int>(a.content->size());
                // The additional byte keeps the requested size above zero for empty content, while
                // __size still gives the true length, so it is not sent. The buffer belongs to the
                // soap context and goes with it.
                content->__ptr = static_cast<unsigned char*>(soap_malloc(soap, a.content->size() + 1));
                std::memcpy(content->__ptr, a.content->data(), a.content->size());
                rs.fileContent = content;
            }
        }
    }

    LoopbackConsultService& owner_;
    // Refers to the record held by Serve, which the handlers fill while the request is dispatched;
    // the adapter must therefore not outlive that call.
    RecordedRequest& record_;
};

LoopbackConsultService::LoopbackConsultService()
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("LoopbackConsultService: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so several services can run side by side.
    // getsockname below reads the chosen number back into the same structure.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Listening starts before the constructor returns, so a client may connect at once and waits
    // in the backlog until the accept thread takes it. The socket is closed by hand on failure
    // because the destructor does not run for an object whose constructor throws.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listenFd_, 16) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackConsultService: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackConsultService: pipe failed");
    }
    // Started last, since the loop uses the listening socket and the wake pipe from its first
    // pass.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// Stops in a fixed order: set the flag, wake whatever blocks, join the accept thread, join the
// serving threads, close the descriptors. A request sleeping in a Delay is not interrupted, so
// destruction waits until that time is over.
LoopbackConsultService::~LoopbackConsultService()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        // shutdown makes a blocked recv return, while the descriptor itself stays open; closing it
        // is left to the serving thread that uses it.
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
        changed_.notify_all();
    }
    const char wake = 1;
    // Poll waits without a timeout and does not notice the flag or the condition variable, so a
    // byte in the pipe is needed to wake the accept thread.
    [[maybe_unused]] ssize_t ignored = ::write(wakeFds_[1], &wake, 1);
    acceptThread_.join();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Once the accept thread has ended, no further threads are added. They are moved out and
        // joined without the lock, because each Serve needs the mutex to finish; joining while
        // holding it would deadlock.
        threads.swap(connections_);
    }
    for (auto& thread : threads)
        thread.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

std::string LoopbackConsultService::Url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/EcgTeleconsult.asmx";
}

void LoopbackConsultService::AddUser(const std::string& name, const std::string& password,
                                     const std::string& info, const std::string& token)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Adding a name again replaces the earlier entry. The nesting is password first, then the pair
    // of info and token, which is the order ValidateUser reads.
    users_[name] = {password, {info, token}};
}

void LoopbackConsultService::SetAnswer(const std::string& operation, const Answer& answer)
{
    std::lock_guard<std::mutex> guard(mutex_);
    answers_[operation] = answer;
}

// Returns a copy, so a handler can go on using it unlocked while the test stores a new answer. An
// unknown operation gives a default Answer, not an error.
Answer LoopbackConsultService::GetAnswer(const std::string& operation) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto it = answers_.find(operation);
    return it == answers_.end() ? Answer{} : it->second;
}

void LoopbackConsultService::Push(const Behaviour& behaviour)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Each entry is used up by one request, so a misbehaviour wanted twice has to be pushed twice.
    behaviours_.push_back(behaviour);
}

// Ends the requests held by a Hang: their connections are closed without a reply. Serve does not
// clear the flag, so a Hang taken later ends at once.
void LoopbackConsultService::ReleaseHanging()
{
    std::lock_guard<std::mutex> guard(mutex_);
    releaseHanging_ = true;
    changed_.notify_all();
}

std::vector<RecordedRequest> LoopbackConsultService::Requests() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_;
}

// Lists operations in the order their replies were counted. Requests that were dropped or left
// hanging appear in Requests but not here.
std::vector<std::string> LoopbackConsultService::AnsweredOperations() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return answered_;
}

// Counts all requests recorded so far, not those since the call, and returns false on timeout. A
// hanging request is recorded before its wait, so a test can use this to learn that it has
// arrived.
bool LoopbackConsultService::WaitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

void LoopbackConsultService::AcceptLoop()
{
    int connection = 0;
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Holding the mutex from the stop test to the registration leaves no gap: a connection is
        // either in openFds_ when the destructor shuts them down, or it is not accepted at all.
        std::lock_guard<std::mutex> guard(mutex_);
        if (stopping_)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        openFds_.push_back(fd);
        // Numbers start at 1 and are not reused, so equal numbers in two records mean that the
        // client kept its connection.
        const int number = ++connection;
        connections_.emplace_back([this, fd, number] { Serve(fd, number); });
    }
}

void LoopbackConsultService::Serve(int fd, int connection)
{
    // Holds received bytes that are not yet used. One read may end in the middle of a request or
    // run into the next one, so it lives as long as the connection.
    std::string pending;
    char buffer[16384];
    auto receiveMore = [&]() -> bool {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero means the peer closed or the destructor shut the socket down, and a negative value
        // is an error; all of them end the connection.
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        return true;
    };
    for (;;) {
        // Head.
        std::size_t headEnd;
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
            if (pending.size() > kMaxHead || !receiveMore())
                goto done;
        }
        RecordedRequest record;
        record.connection = connection;
        ParseHead(pending.substr(0, headEnd), record.requestLine, record.headers);
        std::size_t bodyLength = 0;
        if (auto it = record.headers.find("content-length"); it != record.headers.end())
            bodyLength = std::min<std::size_t>(std::stoul(it->second), kMaxBody);
        // The 4 is the blank line "\r\n\r\n" after the head. A head of 120 bytes with a
        // Content-Length of 300 makes 424 bytes in total; without that header the request ends at
        // the blank line.
        const std::size_t total = headEnd + 4 + bodyLength;
        while (pending.size() < total) {
            if (!receiveMore())
                goto done;
        }
        record.raw = pending.substr(0, total);
        record.body = record.raw.substr(headEnd + 4);
        // Removes just this request; bytes of a following one stay at the front for the next pass.
        pending.erase(0, total);

        // Misbehaviour queued for this request?
        std::optional<Behaviour> behaviour;
        // The behaviour is chosen before the body is parsed, so the operation name comes from the
        // SOAPAction header, without quotes and namespace. Without the header it stays empty, and
        // only behaviours with an empty operation match.
        std::string action;
        if (auto it = record.headers.find("soapaction"); it != record.headers.end()) {
            action = it->second;
            action.erase(std::remove(action.begin(), action.end(), '"'), action.end());
            const std::string ns = kServiceNamespace;
            if (action.rfind(ns, 0) == 0)
                action = action.substr(ns.size());
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // Takes the first match, not simply the front. With a Drop for GetFile queued before a
            // Delay for any operation, a GetVersionNumber request takes the Delay and the Drop
            // stays for GetFile.
            for (auto it = behaviours_.begin(); it != behaviours_.end(); ++it) {
                if (it->operation.empty() || it->operation == action) {
                    behaviour = *it;
                    behaviours_.erase(it);
                    break;
                }
            }
        }

        std::string reply;
        // Every kind but Delay skips the skeleton, so the record gets its operation from the
        // header and its token fields are not filled in.
        if (behaviour && behaviour->kind != Behaviour::Kind::Delay) {
            record.operation = action;
            {
                // The inner block releases the mutex before the switch, where Hang locks it again.
                std::lock_guard<std::mutex> guard(mutex_);
                record.answersBefore = answered_.size();
                requests_.push_back(record);
                changed_.notify_all();
            }
            switch (behaviour->kind) {
            case Behaviour::Kind::Drop:
                goto done;
            case Behaviour::Kind::Hang: {
                std::unique_lock<std::mutex> lock(mutex_);
                // Waiting gives up the mutex, so other connections are still served while this one
                // hangs.
                changed_.wait(lock, [&] { return stopping_ || releaseHanging_; });
                goto done;
            }
            case Behaviour::Kind::HttpError:
                reply = HttpReply(behaviour->httpStatus, "text/html",
                                  "<html><body>error</body></html>");
                break;
            case Behaviour::Kind::Fault:
                reply = HttpReply(behaviour->httpStatus,
                                  behaviour->soapVersion == 1 ? "text/xml; charset=utf-8"
                                                              : "application/soap+xml; charset=utf-8",
                                  FaultEnvelope(behaviour->faultCode, behaviour->soapVersion));
                break;
            case Behaviour::Kind::Raw:
                reply = HttpReply(behaviour->httpStatus, behaviour->contentType, behaviour->body);
                break;
            case Behaviour::Kind::Delay:
                break;
            }
        } else {
            if (behaviour)
                std::this_thread::sleep_for(std::chrono::milliseconds(behaviour->delayMs));
            int status = 200;
            std::string contentType;
            // Called without the mutex, because the handlers lock it themselves. It also fills in
            // the operation and token, so the record is stored only afterwards; a delayed request
            // therefore shows up after its delay.
            const std::string body = Dispatch(record.raw, record, status, contentType);
            {
                std::lock_guard<std::mutex> guard(mutex_);
                record.answersBefore = answered_.size();
                requests_.push_back(record);
                changed_.notify_all();
            }
            reply = HttpReply(status, contentType, body);
        }
        {
            // Counted before the bytes go out: the client can only send its next request after
            // it has read this answer, so a later request always sees it counted.
            std::lock_guard<std::mutex> guard(mutex_);
            // Scripted errors and faults count as answers too; Drop and Hang have already left
            // through the label below.
            answered_.push_back(record.operation);
            changed_.notify_all();
        }
        if (!SendAll(fd, reply))
            goto done;
    }
done:
    // Removal from the list and close happen under one lock. Otherwise the destructor could call
    // shutdown on a number that the system has already given to another descriptor.
    std::lock_guard<std::mutex> guard(mutex_);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

// Runs one complete HTTP message through gSOAP with string streams in place of a socket, and
// returns the body with status and content type set apart, so that Serve can put its own head
// around it.
std::string LoopbackConsultService::Dispatch(const std::string& raw, RecordedRequest& record,
                                             int& status, std::string& contentType)
{
    ServiceAdapter service(*this, record);
    std::istringstream in(raw);
    std::ostringstream out;
    service.soap->is = &in;
    service.soap->os = &out;
    service.soap->keep_alive = 0;
    if (soap_begin_serve(service.soap) == SOAP_OK)
        service.dispatch();
    // SOAP_STOP is the runtime's sign that the response has already been dealt with, so it must
    // not become a fault.
    if (service.soap->error != SOAP_OK && service.soap->error != SOAP_STOP) {
        // Discards a partly written reply, so that the fault is the only message. clear() resets
        // the error flags, as a stream in a failed state would ignore the fault text.
        out.str("");
        out.clear();
        soap_send_fault(service.soap);
    }
    const int version = service.soap->version;
    // The streams are declared after the service and so are destroyed before it; detaching them
    // keeps the context from holding dangling pointers.
    service.soap->is = nullptr;
    service.soap->os = nullptr;
    service.destroy();

    // The runtime writes a HTTP head of its own to the stream; keep its status and body.
    std::string text = out.str();
    // Used when the output carries no HTTP head; otherwise the values found there replace them.
    status = 200;
    contentType = version == 1 ? "text/xml; charset=utf-8" : "application/soap+xml; charset=utf-8";
    if (text.rfind("HTTP/", 0) == 0) {
        const auto headEnd = text.find("\r\n\r\n");
        std::string firstLine;
        std::map<std::string, std::string> headers;
        ParseHead(text.substr(0, headEnd), firstLine, headers);
        const auto space = firstLine.find(' ');
        if (space != std::string::npos)
            status = std::atoi(firstLine.c_str() + space + 1);
        if (auto it = headers.find("content-type"); it != headers.end())
            contentType = it->second;
        // Serve adds its own head, so a second one must not stay in the body. For "HTTP/1.1 500
        // Internal Server Error" the number after the first space gives status 500. A head without
        // its closing blank line leaves an empty body.
        text = headEnd == std::string::npos ? std::string() : text.substr(headEnd + 4);
    }
    return text;
}

}  // namespace teleconsult::testing
