/*
 * Runs a small HTTP server on the loopback interface that answers SOAP requests for a test, and
 * records what it was asked. The accept thread starts one Serve thread per connection. Serve cuts
 * requests out of the byte stream, applies a queued Behaviour if one matches, and otherwise passes
 * the request to Dispatch. Dispatch lets a fresh ServiceAdapter run the gSOAP skeleton over string
 * streams. An operation answers from the in-memory store when EnableStore was called and no answer
 * was set for it, otherwise with the set Answer. Connection threads and the test's own calls share
 * all state under mutex_, which is not recursive, so a function that locks it must be called
 * without it held.
 */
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
#include <cstdio>
#include <chrono>
#include <cstring>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>
#include <zlib.h>

namespace teleconsult::testing {
namespace {

// Limits on what one connection may buffer. Serve gives up the connection when more than kMaxHead
// bytes have arrived without the blank line that ends a head, and it caps the announced body
// length at kMaxBody.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;

// Header names are compared in lower case because HTTP treats them without regard to case. The
// lambda takes unsigned char since std::tolower is undefined for negative char values.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Strips spaces and tabs at both ends and a carriage return at the end, which std::getline leaves
// on each line of a CRLF head.
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    // For a line holding just a carriage return, b is 0 and e is npos, so e - b + 1 wraps to 0 and
    // the result is empty.
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Returns true once every byte is handed to the socket. send may take just a part, so the loop
// goes on from `sent`; an error or a closed peer gives false and Serve then ends the connection.
bool SendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return.
        // Without it SIGPIPE would end the whole test process.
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
        // Splitting at the first colon keeps later ones in the value: "Host: localhost:8080" gives
        // host and localhost:8080. Lines without a colon are skipped, and of a repeated header the
        // last value stays.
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
    default: return "Status";
    }
}

// Builds a complete reply. An empty contentType leaves that header out, which lets a Raw behaviour
// send a reply without a type.
std::string HttpReply(int status, const std::string& contentType, const std::string& body)
{
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
    if (!contentType.empty())
        reply += "Content-Type: " + contentType + "\r\n";
    // The connection stays open after a reply, so this length is how the client finds the end of
    // the body.
    reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    reply += "Connection: keep-alive\r\n\r\n";
    return reply + body;
}

// A minimal SOAP fault: version 1 gives the SOAP 1.1 form, any other value the 1.2 form with its
// own namespace and nested Code and Reason. `code` is the local part alone, so "Server" becomes
// SOAP-ENV:Server.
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


// Whether an examination passes a query's filters, as the real service applies them: the bit
// sets of check items and states (0: any), the texts that are set (equal), and the sex (0: any).
bool Matches(const Json::Value& query, const Json::Value& record)
{
    // Bit n of the mask admits the value n: mask 6 has bits 1 and 2 set, so it admits 1 and 2 but
    // not 0. A record without a numeric member counts as -1 and fails any non-zero mask. The range
    // check comes before the shift because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined.
    const auto inMask = [&](const char* member) {
        const int mask = query[member].isInt() ? query[member].asInt() : 0;
        if (mask == 0)
            return true;
        const int value = record[member].isNumeric() ? record[member].asInt() : -1;
        return value >= 0 && value < 32 && ((static_cast<unsigned>(mask) >> value) & 1u) != 0;
    };
    if (!inMask("CheckItem") || !inMask("State"))
        return false;
    for (const char* member : {"ApplicationId", "PatientNo", "HospitalizedNo", "OutpatientNo", "MedicareNo", "Ward",
                               "BedNo", "AdviceDept", "AdviceDoctor", "ReportDoctor", "CollectDoctor", "DeviceId",
                               "FirstName", "LastName"}) {
        // A filter that is missing, not a text or empty sets no condition. A filter that is set
        // needs an exactly equal text, so a record lacking the member is rejected.
        const std::string wanted = query[member].isString() ? query[member].asString() : "";
        if (!wanted.empty() && (!record[member].isString() || record[member].asString() != wanted))
            return false;
    }
    const int sex = query["Sex"].isNumeric() ? query["Sex"].asInt() : 0;
    if (sex != 0 && !(record["Sex"].isNumeric() && record["Sex"].asInt() == sex))
        return false;
    // The collection time (the registration time of an appointment not collected yet) within the
    // query's range; a bound of year 0 is no bound.
    const auto moment = [](const Json::Value& text) -> long long {
        // Turns a time into one number whose order is the order in time: 2024-03-05 08:09:10
        // becomes 20240305080910. All six parts must be readable, otherwise the result is -1,
        // meaning no time.
        int part[6] = {};
        if (!text.isString()
            || std::sscanf(text.asCString(), "%d-%d-%d %d:%d:%d", &part[0], &part[1], &part[2], &part[3], &part[4],
                           &part[5]) != 6)
            return -1;
        long long value = part[0];
        // Each part takes two decimal digits; the clamp to 0..99 keeps a part from spilling into
        // the one before it, which would spoil the ordering.
        for (int i = 1; i < 6; ++i)
            value = value * 100 + std::clamp(part[i], 0, 99);
        return part[0] > 0 ? value : -1;
    };
    const long long begin = moment(query["CheckBeginTime"]);
    const long long end = moment(query["CheckEndTime"]);
    // Without any bound a record passes even if it has no usable time. With at least one bound
    // such a record fails, as `collected` stays -1.
    if (begin < 0 && end < 0)
        return true;
    // An appointment not collected yet counts by the time it was registered.
    long long collected = moment(record["CollectTime"]);
    if (collected < 0)
        collected = moment(record["AdviceTime"]);
    // Both bounds are inclusive, and a bound of -1 leaves its side open.
    return collected >= 0 && (begin < 0 || collected >= begin) && (end < 0 || collected <= end);
}

// Gives an object in every case: a null pointer, text that does not parse and JSON of another kind
// all become an empty object. Callers can therefore look up members by name without checking
// first, which jsoncpp would refuse on an array or a number.
Json::Value ParseObject(const char* text)
{
    Json::Value value;
    if (text == nullptr)
        return Json::Value(Json::objectValue);
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text, text + std::strlen(text), &value, &errors) || !value.isObject())
        return Json::Value(Json::objectValue);
    return value;
}

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// The examination as one object: the members of the three records of a request.
Json::Value MergeExam(const char* checkList, const char* patient, const char* deviceSet)
{
    Json::Value merged(Json::objectValue);
    // Later texts overwrite earlier ones, so when a member occurs in several records the check
    // list wins over the patient, and the patient over the device settings.
    for (const char* text : {deviceSet, patient, checkList}) {
        const Json::Value part = ParseObject(text);
        for (const auto& key : part.getMemberNames())
            merged[key] = part[key];
    }
    return merged;
}

// Appends the unpacked bytes to `out` in pieces of up to 64 KB. True needs the end of the zlib
// stream to be reached: empty, damaged or cut-off input gives false, and `out` may then hold a
// part that the caller has to drop.
bool Inflate(const unsigned char* data, std::size_t length, std::string& out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(length);
    char chunk[65536];
    int code = Z_OK;
    // inflate returns Z_OK while it makes progress. The end of the stream, damaged data and input
    // that runs out each give another code and end the loop.
    while (code == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        code = inflate(&z, Z_NO_FLUSH);
        // avail_out is what inflate left unused, so the difference is what it wrote this time.
        out.append(chunk, sizeof chunk - z.avail_out);
        if (code == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return code == Z_STREAM_END;
}

}  // namespace

// One examination of the store, kept in exams_ under its application id and guarded by the
// service's mutex_. An optional text that is unset means none was ever saved, which GetResult and
// GetESignature answer differently from a saved one.
struct LoopbackConsultService::StoredExam {
    Json::Value record;            // members of the examination, patient and recorder settings
    std::optional<std::string> result;  // the diagnosis result's JSON text
    std::optional<std::string> signature;  // the report's signature JSON text
    bool audited = false;                  // the result came as an audit result
};

// The generated service skeleton, answering from the store of its owner.
class ServiceAdapter : public EcgSoap::EcgTeleconsultSoapService {
public:
    // The UTF-8 flag for input and output makes gSOAP keep char* texts as UTF-8 in both
    // directions. The adapter keeps references to the service and to the request's record, so both
    // must outlive it; Dispatch creates it on its stack for a single request.
    ServiceAdapter(LoopbackConsultService& owner, RecordedRequest& record)
        : EcgTeleconsultSoapService(SOAP_C_UTFSTRING, SOAP_C_UTFSTRING), owner_(owner),
          record_(record)
    {
        soap_set_namespaces(soap, kServiceNamespaceTable);
    }

    // Each request gets its own service object; copies are not used.
    EcgTeleconsultSoapService* copy() override { return nullptr; }

    // Checks the name and password against the users added with AddUser; neither a set answer nor
    // the store plays a part. An unknown name and a wrong password both give false, with info and
    // token left unset.
    int ValidateUser(EcgSoap::_ns1__ValidateUser* rq,
                     EcgSoap::_ns1__ValidateUserResponse& rs) override
    {
        Begin("ValidateUser");
        const std::string name = rq && rq->username ? rq->username : "";
        const std::string password = rq && rq->password ? rq->password : "";
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto user = owner_.users_.find(name);
        rs.ValidateUserResult = user != owner_.users_.end() && user->second.first == password;
        if (rs.ValidateUserResult) {
            // Response texts are copied into memory of the soap context, which lives until
            // Dispatch calls destroy(), after the response has been written. Pointers into the
            // maps would not do, since another thread may change those once the lock is released.
            rs.info = soap_strdup(soap, user->second.second.first.c_str());
            rs.token = soap_strdup(soap, user->second.second.second.c_str());
        }
        return SOAP_OK;
    }

// Defines an operation that returns the text set for it, or null when none was set. #Op turns the
// operation name into the key, so SetAnswer must be given exactly this spelling. The request's
// parameters are ignored.
#define TEXT_OPERATION(Op)                                                                      \
    int Op(EcgSoap::_ns1__##Op*, EcgSoap::_ns1__##Op##Response& rs) override                 \
    {                                                                                           \
        const Answer a = Begin(#Op);                                                            \
        rs.Op##Result = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;                  \
        Extras(rs, a);                                                                          \
        return SOAP_OK;                                                                         \
    }
// The same for a number or a flag; `field` names the member of Answer that becomes the result.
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

    // The operations listed here answer with what SetAnswer gave them even when the store is
    // enabled. Those that the store can serve are written out below.
    TEXT_OPERATION(GetConsultationHospitals)
    TEXT_OPERATION(GetMessages)
    TEXT_OPERATION(GetDepartments)
    TEXT_OPERATION(GetDoctors)
    TEXT_OPERATION(GetAuditDoctors)
    TEXT_OPERATION(GetCategorys)
    TEXT_OPERATION(GetPermissions)
    TEXT_OPERATION(GetSignatureFile)
    TEXT_OPERATION(AddLocalCheck)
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
    TEXT_OPERATION(GetApplicationBPAndBGList)
    TEXT_OPERATION(GetBPAndBGData)
    INT_OPERATION(ModifyDeviceSet)
    INT_OPERATION(SubmitConsultationApplication)
    INT_OPERATION(SaveConsultationResult)
    INT_OPERATION(CheckSeniorSetPassword)
    INT_OPERATION(TSCollectComplete)
    INT_OPERATION(TSUploadFile)
    INT_OPERATION(UploadPicFile)
    INT_OPERATION(UploadCustomFile)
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

    // Noted in order (examination, doctor); the answer is the set one (0 by default). With the
    // store, a held examination goes to the state 2 (auditing), as a server hands it over.
    int SubmitPendingApplication(EcgSoap::_ns1__SubmitPendingApplication* rq,
                                 EcgSoap::_ns1__SubmitPendingApplicationResponse& rs) override
    {
        const Answer a = Begin("SubmitPendingApplication");
        // Asked before the lock is taken, because UsesStore locks the same mutex and would
        // deadlock under it. The other store operations follow this order too.
        const bool store = UsesStore("SubmitPendingApplication");
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const std::string id = rq && rq->appId ? rq->appId : "";
        // Noted whether or not the store is in use or knows the examination, so Submissions()
        // shows every call in its order of arrival.
        owner_.submissions_.emplace_back(id, rq ? rq->docId : 0);
        if (store) {
            const auto it = owner_.exams_.find(id);
            if (it != owner_.exams_.end())
                it->second->record["State"] = 2;
        }
        // The set answer is returned even with the store on, so a test can have a submission
        // refused or accepted independently of what the store holds.
        rs.SubmitPendingApplicationResult = a.integer;
        return SOAP_OK;
    }

    // With the store, a held examination is collected as a server records it: the collecting
    // doctor and the check item, the collection time when it had none, and the state 1
    // (collected) when it was 0 (registered). An examination the store does not hold gives 1.
    int CollectComplete(EcgSoap::_ns1__CollectComplete* rq, EcgSoap::_ns1__CollectCompleteResponse& rs) override
    {
        const Answer a = Begin("CollectComplete");
        if (!UsesStore("CollectComplete")) {
            rs.CollectCompleteResult = a.integer;
            return SOAP_OK;
        }
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(rq && rq->appId ? rq->appId : "");
        // This exit also covers a request without parameters: it looks up the empty id, which the
        // store never assigns, so `rq` is not null below.
        if (it == owner_.exams_.end()) {
            rs.CollectCompleteResult = 1;
            return SOAP_OK;
        }
        Json::Value& record = it->second->record;
        record["CollectDoctor"] = rq->collectDoctor ? rq->collectDoctor : "";
        record["CheckItem"] = rq->checkItem;
        // A collection time already present is kept, so a repeated call changes the doctor and
        // check item but not the time.
        if (!TimeSet(record["CollectTime"]))
            record["CollectTime"] = NowText();
        // Only a missing or registered state moves on to 1. An examination already at 2, for
        // example, keeps its state when it is collected again.
        if (!record["State"].isInt() || record["State"].asInt() == 0)
            record["State"] = 1;
        rs.CollectCompleteResult = 0;
        return SOAP_OK;
    }

    // With the store, writes the requested state as it comes, without checking that it follows
    // from the present one. Gives 0 when done and 1 for an examination the store does not hold.
    int SetAppState(EcgSoap::_ns1__SetAppState* rq, EcgSoap::_ns1__SetAppStateResponse& rs) override
    {
        const Answer a = Begin("SetAppState");
        if (!UsesStore("SetAppState")) {
            rs.SetAppStateResult = a.integer;
            return SOAP_OK;
        }
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(rq && rq->appId ? rq->appId : "");
        if (it == owner_.exams_.end()) {
            rs.SetAppStateResult = 1;
            return SOAP_OK;
        }
        it->second->record["State"] = rq->stateValue;
        rs.SetAppStateResult = 0;
        return SOAP_OK;
    }

    // Saves through StoreResult, like SaveResult, but marks the examination as audited.
    // StoreResult takes the lock itself, so none is held here.
    int SaveAuditResult(EcgSoap::_ns1__SaveAuditResult* rq, EcgSoap::_ns1__SaveAuditResultResponse& rs) override
    {
        const Answer a = Begin("SaveAuditResult");
        rs.SaveAuditResultResult =
            UsesStore("SaveAuditResult") ? StoreResult(rq ? rq->appId : nullptr, rq ? rq->ecgResultJson : nullptr, true)
                                         : a.integer;
        return SOAP_OK;
    }

    // The signature of a held examination, named by its "ApplicationId" member: 0 stored, 1 an
    // examination the store does not hold.
    int StoreSignature(const char* json)
    {
        // The examination is named inside the JSON and not by a parameter. Text that cannot be
        // parsed gives an empty object and thus an empty id, which is not found and ends in 1.
        const Json::Value signature = ParseObject(json);
        const std::string id = signature["ApplicationId"].isString() ? signature["ApplicationId"].asString() : "";
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(id);
        if (it == owner_.exams_.end())
            return 1;
        // The text is kept exactly as received, replacing an earlier signature; GetESignature
        // returns it unchanged.
        it->second->signature = json ? json : "";
        return 0;
    }

    // Shares StoreSignature with UpdateESignature but passes its code on directly, so here 0 means
    // stored.
    int AddESignature(EcgSoap::_ns1__AddESignature* rq, EcgSoap::_ns1__AddESignatureResponse& rs) override
    {
        const Answer a = Begin("AddESignature");
        rs.AddESignatureResult = UsesStore("AddESignature") ? StoreSignature(rq ? rq->eSignatureJson : nullptr) : a.integer;
        return SOAP_OK;
    }

    // The operation answers non-zero for a stored signature (the client reads it that way).
    int UpdateESignature(EcgSoap::_ns1__UpdateESignature* rq, EcgSoap::_ns1__UpdateESignatureResponse& rs) override
    {
        const Answer a = Begin("UpdateESignature");
        // Reverses StoreSignature's code: 0 (stored) becomes 1 and 1 (not held) becomes 0. A set
        // answer is passed on without this reversal.
        rs.UpdateESignatureResult =
            UsesStore("UpdateESignature") ? (StoreSignature(rq ? rq->eSignatureJson : nullptr) == 0 ? 1 : 0) : a.integer;
        return SOAP_OK;
    }

    // With the store, an unknown examination and one without a signature both give an empty JSON
    // object, so the client gets parseable text in either case.
    int GetESignature(EcgSoap::_ns1__GetESignature* rq, EcgSoap::_ns1__GetESignatureResponse& rs) override
    {
        const Answer a = Begin("GetESignature");
        if (!UsesStore("GetESignature")) {
            rs.GetESignatureResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            return SOAP_OK;
        }
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(rq && rq->appId ? rq->appId : "");
        rs.GetESignatureResult = soap_strdup(
            soap, it != owner_.exams_.end() && it->second->signature ? it->second->signature->c_str() : "{}");
        return SOAP_OK;
    }

    // ---- the case store ----

    // The local time as the service writes its times, and whether a record's time is set.
    static std::string NowText()
    {
        // Uses localtime_r because several connection threads may ask for the time at once and
        // std::localtime shares one buffer. The text has the form that Matches reads back, which
        // keeps stamped times usable in list filters.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        return text;
    }
    // Needs just a leading year above 0 followed by a number format match, so "0000-00-00
    // 00:00:00" counts as not set and is replaced by the callers.
    static bool TimeSet(const Json::Value& time)
    {
        int year = 0;
        return time.isString() && std::sscanf(time.asCString(), "%d-", &year) == 1 && year > 0;
    }

    // Registers a new examination and returns its id. The record is put together before the lock
    // is taken, since nobody else can see it yet.
    int AddCheck(EcgSoap::_ns1__AddCheck* rq, EcgSoap::_ns1__AddCheckResponse& rs) override
    {
        const Answer a = Begin("AddCheck");
        if (!UsesStore("AddCheck")) {
            rs.AddCheckResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            return SOAP_OK;
        }
        auto exam = std::make_shared<LoopbackConsultService::StoredExam>();
        exam->record = MergeExam(rq->ecgCheckListJson, rq->patientJson, rq->deviceSetJson);
        // Registered now when the request names no time, as the server stamps a new application.
        if (!TimeSet(exam->record["AdviceTime"]))
            exam->record["AdviceTime"] = NowText();
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        // The store hands out the id and overwrites any ApplicationId the request carried, so the
        // key in exams_ and the member in the record agree.
        const std::string id = "A" + std::to_string(owner_.nextExam_++);
        exam->record["ApplicationId"] = id;
        owner_.exams_[id] = exam;
        rs.AddCheckResult = soap_strdup(soap, id.c_str());
        return SOAP_OK;
    }

    // Gives 0 when the examination was changed and 1 when the store does not hold it.
    int ModifyCheck(EcgSoap::_ns1__ModifyCheck* rq, EcgSoap::_ns1__ModifyCheckResponse& rs) override
    {
        const Answer a = Begin("ModifyCheck");
        if (!UsesStore("ModifyCheck")) {
            rs.ModifyCheckResult = a.integer;
            return SOAP_OK;
        }
        const std::string id = rq->appId ? rq->appId : "";
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(id);
        if (it == owner_.exams_.end()) {
            rs.ModifyCheckResult = 1;
            return SOAP_OK;
        }
        // The record is replaced, not merged into: a member such as State or CollectTime that the
        // request leaves out is gone afterwards. The result, the signature and the audited mark
        // lie outside the record and stay.
        it->second->record = MergeExam(rq->ecgCheckListJson, rq->patientJson, rq->deviceSetJson);
        // Set again after the replacement, because lists sort by this member and clients find the
        // examination through it.
        it->second->record["ApplicationId"] = id;
        rs.ModifyCheckResult = 0;
        return SOAP_OK;
    }

    // Removes the examination and its files; 0 means one was removed, 1 that none had this id.
    int DeleteCHeck(EcgSoap::_ns1__DeleteCHeck* rq, EcgSoap::_ns1__DeleteCHeckResponse& rs) override
    {
        const Answer a = Begin("DeleteCHeck");
        if (!UsesStore("DeleteCHeck")) {
            rs.DeleteCHeckResult = a.integer;
            return SOAP_OK;
        }
        const std::string id = rq->appId ? rq->appId : "";
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        rs.DeleteCHeckResult = owner_.exams_.erase(id) == 1 ? 0 : 1;
        // The files go as well, since they refer to the examination only by its id and would
        // otherwise be left without an owner. erase returns the next element, which keeps the
        // iterator valid while removing.
        for (auto it = owner_.files_.begin(); it != owner_.files_.end();)
            it = it->second.appId == id ? owner_.files_.erase(it) : std::next(it);
        return SOAP_OK;
    }

    int GetApplication(EcgSoap::_ns1__GetApplication* rq,
                       EcgSoap::_ns1__GetApplicationResponse& rs) override
    {
        const Answer a = Begin("GetApplication");
        // Set for both ways of answering, as this operation does not go through Extras.
        rs.isAuthenticated = true;
        if (!UsesStore("GetApplication")) {
            rs.GetApplicationResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            return SOAP_OK;
        }
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(rq->appId ? rq->appId : "");
        // An examination the store does not hold gives a null result, not an error.
        rs.GetApplicationResult =
            it == owner_.exams_.end() ? nullptr : soap_strdup(soap, Compact(it->second->record).c_str());
        return SOAP_OK;
    }

    // With the store, filters, sorts and cuts out one page. `total` counts all matches before the
    // cut, so the client can work out the number of pages.
    int GetApplicationList(EcgSoap::_ns1__GetApplicationList* rq,
                           EcgSoap::_ns1__GetApplicationListResponse& rs) override
    {
        const Answer a = Begin("GetApplicationList");
        if (!UsesStore("GetApplicationList")) {
            rs.GetApplicationListResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            rs.total = a.extraInteger;
            return SOAP_OK;
        }
        const Json::Value query = ParseObject(rq->queryConditionJson);
        const int pageIndex = query["PageIndex"].isInt() ? query["PageIndex"].asInt() : 0;
        const int pageSize = query["PageSize"].isInt() ? query["PageSize"].asInt() : 0;
        const std::string field = query["OrderField"].isString() ? query["OrderField"].asString() : "";
        // Only an Order of 0 sorts upwards; a missing one sorts downwards.
        const bool ascending = query["Order"].isInt() && query["Order"].asInt() == 0;
        std::vector<Json::Value> rows;
        {
            // The lock covers just the copying of matching rows. Sorting and writing JSON work on
            // the copies, so other connections need not wait for them.
            std::lock_guard<std::mutex> guard(owner_.mutex_);
            for (const auto& [id, exam] : owner_.exams_) {
                if (!Matches(query, exam->record))
                    continue;
                // A copy is pushed, so the PatientName added below appears in the list but not in
                // the stored record.
                rows.push_back(exam->record);
                // List rows carry the patient's name as the row's own member.
                if (!rows.back().isMember("PatientName") && exam->record["FirstName"].isString())
                    rows.back()["PatientName"] = exam->record["FirstName"];
            }
        }
        // Sorted by the named member (numbers by value, texts by bytes), ties by application id.
        auto less = [&](const Json::Value& x, const Json::Value& y) {
            const Json::Value& u = x[field];
            const Json::Value& v = y[field];
            if (u.isNumeric() && v.isNumeric() && u.asDouble() != v.asDouble())
                return u.asDouble() < v.asDouble();
            if (u.isString() && v.isString() && u.asString() != v.asString())
                return u.asString() < v.asString();
            return x["ApplicationId"].asString() < y["ApplicationId"].asString();
        };
        std::sort(rows.begin(), rows.end(), [&](const Json::Value& x, const Json::Value& y) {
            // Swapping the arguments reverses the whole order, ties included, and remains a strict
            // order. Negating the result would make equal rows each come before the other, which
            // std::sort does not allow.
            return ascending ? less(x, y) : less(y, x);
        });
        Json::Value page(Json::arrayValue);
        // PageIndex counts from 0: index 1 with size 20 starts at row 20, and with 45 matches
        // returns rows 20 to 39; index 2 returns the remaining five. The product is taken in long
        // long so that large values do not overflow int.
        const long long first = static_cast<long long>(pageIndex) * pageSize;
        // A page size of 0 or less, a negative start and a start past the last row all give an
        // empty array, still with the full total.
        for (long long i = first; pageSize > 0 && i >= 0 && i < first + pageSize
                                   && i < static_cast<long long>(rows.size());
             ++i)
            page.append(rows[static_cast<std::size_t>(i)]);
        rs.GetApplicationListResult = soap_strdup(soap, Compact(page).c_str());
        rs.total = static_cast<int>(rows.size());
        return SOAP_OK;
    }

    // Saves an ordinary result; unlike SaveAuditResult it neither sets nor clears the audited
    // mark.
    int SaveResult(EcgSoap::_ns1__SaveResult* rq, EcgSoap::_ns1__SaveResultResponse& rs) override
    {
        const Answer a = Begin("SaveResult");
        rs.SaveResultResult =
            UsesStore("SaveResult") ? StoreResult(rq ? rq->appId : nullptr, rq ? rq->ecgResultJson : nullptr, false)
                                    : a.integer;
        return SOAP_OK;
    }

    // Keeps the result's JSON text with its examination: 0 stored, 1 an examination the store
    // does not hold or no result. `audit`: it came as an audit result.
    int StoreResult(const char* appId, const char* json, bool audit)
    {
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(appId ? appId : "");
        if (it == owner_.exams_.end() || json == nullptr)
            return 1;
        it->second->result = json;
        // Once set, the mark stays: an ordinary result saved later replaces the text but leaves
        // the examination audited.
        it->second->audited = it->second->audited || audit;
        return 0;
    }

    // With the store, returns the latest text saved by SaveResult or SaveAuditResult, or null when
    // there is none.
    int GetResult(EcgSoap::_ns1__GetResult* rq, EcgSoap::_ns1__GetResultResponse& rs) override
    {
        const Answer a = Begin("GetResult");
        if (!UsesStore("GetResult")) {
            rs.GetResultResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            return SOAP_OK;
        }
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const auto it = owner_.exams_.find(rq->appId ? rq->appId : "");
        rs.GetResultResult = it != owner_.exams_.end() && it->second->result
                                 ? soap_strdup(soap, it->second->result->c_str())
                                 : nullptr;
        return SOAP_OK;
    }

    // Stores inflated content under the examination; 0 stored, 1 unknown examination, 3 content
    // that is not one zlib stream.
    int StoreUpload(const char* appId, int type, const char* name,
                    const EcgSoap::xsd__base64Binary* content, bool replace)
    {
        // Unpacking comes before the lock and the lookup, so a large upload does not hold up other
        // connections, and unreadable content gives 3 even when the examination is unknown too.
        std::string bytes;
        if (content == nullptr || content->__size < 0
            || !Inflate(content->__ptr, static_cast<std::size_t>(content->__size), bytes))
            return 3;
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        const std::string id = appId ? appId : "";
        if (owner_.exams_.count(id) == 0)
            return 1;
        const std::string fileName = name ? name : "";
        // Replacing looks for the same name within the same examination and keeps the file's id,
        // so ids the client already has remain valid. When no such file exists, the content is
        // added below as a new one.
        if (replace) {
            for (auto& [fileId, file] : owner_.files_) {
                if (file.appId == id && file.name == fileName) {
                    file.bytes = std::move(bytes);
                    file.type = type;
                    return 0;
                }
            }
        }
        LoopbackConsultService::StoredFileEntry file;
        file.id = owner_.nextFile_++;
        file.appId = id;
        file.name = fileName;
        file.type = type;
        file.bytes = std::move(bytes);
        owner_.files_[file.id] = std::move(file);
        return 0;
    }

    // Each upload adds a file with a new id, even if the examination already has one of that name.
    int UploadFile(EcgSoap::_ns1__UploadFile* rq, EcgSoap::_ns1__UploadFileResponse& rs) override
    {
        const Answer a = Begin("UploadFile");
        rs.UploadFileResult = UsesStore("UploadFile")
                                  ? StoreUpload(rq->appId, rq->fileType, rq->originalFileName,
                                                rq->fileContent, false)
                                  : a.integer;
        return SOAP_OK;
    }

    // Unlike UploadFile this replaces the file of the same name, and its type along with the
    // content.
    int UpdateFile(EcgSoap::_ns1__UpdateFile* rq, EcgSoap::_ns1__UpdateFileResponse& rs) override
    {
        const Answer a = Begin("UpdateFile");
        rs.UpdateFileResult = UsesStore("UpdateFile")
                                  ? StoreUpload(rq->appId, rq->fileType, rq->fileName,
                                                rq->fileNewContent, true)
                                  : a.integer;
        return SOAP_OK;
    }

    // Lists id, name and type without the content; GetFile takes the id. An unknown examination
    // gives an empty array, the same as one without files.
    int GetFileList(EcgSoap::_ns1__GetFileList* rq, EcgSoap::_ns1__GetFileListResponse& rs) override
    {
        const Answer a = Begin("GetFileList");
        if (!UsesStore("GetFileList")) {
            rs.GetFileListResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            return SOAP_OK;
        }
        const std::string id = rq->appId ? rq->appId : "";
        Json::Value list(Json::arrayValue);
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        for (const auto& [fileId, file] : owner_.files_) {
            if (file.appId != id)
                continue;
            Json::Value row;
            row["EcgRecordId"] = file.id;
            row["FileName"] = file.name;
            row["FileType"] = file.type;
            list.append(row);
        }
        rs.GetFileListResult = soap_strdup(soap, Compact(list).c_str());
        return SOAP_OK;
    }

    // With the store, packs the file afresh and sends it either packed or raw, with the result
    // text telling the client which: "0" for zlib data, "100" for the plain bytes.
    int GetFile(EcgSoap::_ns1__GetFile* rq, EcgSoap::_ns1__GetFileResponse& rs) override
    {
        const Answer a = Begin("GetFile");
        if (!UsesStore("GetFile")) {
            rs.GetFileResult = a.text ? soap_strdup(soap, a.text->c_str()) : nullptr;
            Extras(rs, a);
            return SOAP_OK;
        }
        std::string bytes;
        {
            std::lock_guard<std::mutex> guard(owner_.mutex_);
            const auto it = owner_.files_.find(rq->fileId);
            if (it == owner_.files_.end()) {
                rs.GetFileResult = nullptr;
                return SOAP_OK;
            }
            // Copied so that compressing runs without the lock, during which the file may be
            // replaced or deleted.
            bytes = it->second.bytes;
        }
        // compressBound gives the largest size the packed data can have, so compress2 finds enough
        // room. It then writes the true size to `length`, to which the buffer is cut.
        uLongf length = compressBound(static_cast<uLong>(bytes.size()));
        std::string packed(length, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION);
        packed.resize(length);
        // Raw bytes are sent unless packing saves something. An empty file, for instance, packs to
        // 8 bytes, and as 8 >= 0 it goes out raw.
        const bool raw = packed.size() >= bytes.size();
        rs.GetFileResult = soap_strdup(soap, raw ? "100" : "0");
        Answer content;
        content.content = raw ? std::move(bytes) : std::move(packed);
        Extras(rs, content);
        return SOAP_OK;
    }

private:
    // An answer set for an operation goes before the store, so a test can let the store serve
    // everything and still make a single operation fail. Takes the lock, so callers must not hold
    // it.
    bool UsesStore(const char* operation) const
    {
        std::lock_guard<std::mutex> guard(owner_.mutex_);
        return owner_.storeEnabled_ && owner_.answers_.count(operation) == 0;
    }

    // Every operation calls this first. It writes the operation name and the security token into
    // the request's record, which Serve files after the dispatch, and fetches the answer set for
    // the operation.
    Answer Begin(const char* operation)
    {
        record_.operation = operation;
        const ::SOAP_ENV__Header* header = soap->header;
        if (header != nullptr && header->ns1__SecurityToken_ != nullptr) {
            // A token header without an id still counts as present: hadToken is true and the token
            // text is empty.
            record_.hadToken = true;
            const char* token = header->ns1__SecurityToken_->TokenId;
            record_.token = token ? token : "";
        }
        return owner_.GetAnswer(operation);
    }

    // Fills whichever optional members this response type has. Each `requires` is decided at
    // compile time, so one template serves all the generated response types, and a member that a
    // type lacks produces no code.
    template <typename Response>
    void Extras(Response& rs, const Answer& a)
    {
        if constexpr (requires { rs.isAuthenticated; })
            rs.isAuthenticated = true;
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
                // The block belongs to the soap context and is freed with it. The extra byte keeps
                // the request from being zero bytes for empty content, so there is a valid pointer
                // to copy to.
                content->__ptr = static_cast<unsigned char*>(soap_malloc(soap, a.content->size() + 1));
                std::memcpy(content->__ptr, a.content->data(), a.content->size());
                rs.fileContent = content;
            }
        }
    }

    LoopbackConsultService& owner_;
    RecordedRequest& record_;
};

// Listens before the thread starts and before the constructor returns, so a client may connect to
// Url() at once. Failures throw; the destructor does not run then, so the descriptors opened so
// far are closed by hand.
LoopbackConsultService::LoopbackConsultService()
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("LoopbackConsultService: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so several services can run side by side.
    // getsockname below reads back the port chosen, in network byte order.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listenFd_, 16) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackConsultService: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The pipe is there to wake the accept thread, which otherwise waits in poll without a time
    // limit.
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackConsultService: pipe failed");
    }
    // Started last, because the thread uses the listening socket and the pipe straight away.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// Ends all threads in a fixed order: first wake whatever blocks, then join the accept thread, then
// the connection threads, and close the descriptors last, when no thread uses them any more.
LoopbackConsultService::~LoopbackConsultService()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // The flag and the shutdown of open sockets happen under one lock. AcceptLoop checks the
        // flag under the same lock, so a connection is either in openFds_ by now or never
        // accepted. The shutdown makes a blocked recv return, and the notification wakes a Hang.
        stopping_ = true;
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
        changed_.notify_all();
    }
    const char wake = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeFds_[1], &wake, 1);
    // After this join nobody adds to connections_, so the list taken below is complete.
    acceptThread_.join();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // The threads are moved out so that they can be joined without the lock: each Serve needs
        // the mutex once more to remove its descriptor, and joining under it would deadlock.
        threads.swap(connections_);
    }
    for (auto& thread : threads)
        thread.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

// The path is there for the client's sake; Serve does not look at the path of a request.
std::string LoopbackConsultService::Url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/EcgTeleconsult.asmx";
}

// Adds a user for ValidateUser, which returns `info` and `token` on a match. A name added again
// gets the new values.
void LoopbackConsultService::AddUser(const std::string& name, const std::string& password,
                                     const std::string& info, const std::string& token)
{
    std::lock_guard<std::mutex> guard(mutex_);
    users_[name] = {password, {info, token}};
}

// Fixes the answer to an operation until it is set again. With the store enabled this also takes
// the operation away from the store, as UsesStore looks for an entry here.
void LoopbackConsultService::SetAnswer(const std::string& operation, const Answer& answer)
{
    std::lock_guard<std::mutex> guard(mutex_);
    answers_[operation] = answer;
}

// Returns a copy, which the operation can use without the lock. An operation without a set answer
// gets a default Answer.
Answer LoopbackConsultService::GetAnswer(const std::string& operation) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto it = answers_.find(operation);
    return it == answers_.end() ? Answer{} : it->second;
}

void LoopbackConsultService::EnableStore()
{
    std::lock_guard<std::mutex> guard(mutex_);
    storeEnabled_ = true;
}

// The bytes as they were before the client packed them. An unknown id gives an empty string, the
// same as an empty file.
std::string LoopbackConsultService::StoredFile(int fileId) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto it = files_.find(fileId);
    return it == files_.end() ? std::string() : it->second.bytes;
}

std::size_t LoopbackConsultService::StoredExaminations() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return exams_.size();
}

// A copy of an examination's state for a test to check. `exists` tells an unknown id from a held
// one, and a held record without a whole-number State gives -1.
LoopbackConsultService::HeldCase LoopbackConsultService::Held(const std::string& appId) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    HeldCase held;
    const auto it = exams_.find(appId);
    if (it == exams_.end())
        return held;
    held.exists = true;
    held.state = it->second->record["State"].isInt() ? it->second->record["State"].asInt() : -1;
    held.result = it->second->result.value_or("");
    held.signature = it->second->signature.value_or("");
    held.audited = it->second->audited;
    return held;
}

std::vector<std::string> LoopbackConsultService::HeldIds() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::string> ids;
    for (const auto& [id, exam] : exams_)
        ids.push_back(id);
    return ids;
}

std::vector<std::pair<std::string, int>> LoopbackConsultService::Submissions() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return submissions_;
}

// Queues a behaviour for one request. Serve takes the first entry that fits, so entries for the
// same operation apply in the order pushed, while one for another operation waits without blocking
// them.
void LoopbackConsultService::Push(const Behaviour& behaviour)
{
    std::lock_guard<std::mutex> guard(mutex_);
    behaviours_.push_back(behaviour);
}

// Ends the waiting of Hang behaviours, whose connections are then closed without a reply. One
// taken up while the flag is set does not wait at all.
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

// The operations in the order their replies were made ready. Requests that were dropped or left
// hanging appear in Requests() but not here.
std::vector<std::string> LoopbackConsultService::AnsweredOperations() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return answered_;
}

// Waits until `count` requests have been recorded in total, not `count` further ones; false means
// the time ran out. If they are already there it returns at once.
bool LoopbackConsultService::WaitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

// Waits for a connection or the wake-up byte and starts a Serve thread for each connection,
// numbered from 1, so that a test can see whether requests shared one.
void LoopbackConsultService::AcceptLoop()
{
    int connection = 0;
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Held from the check of the flag until the connection is registered, so the destructor
        // cannot slip in between and miss the new socket.
        std::lock_guard<std::mutex> guard(mutex_);
        if (stopping_)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        openFds_.push_back(fd);
        const int number = ++connection;
        connections_.emplace_back([this, fd, number] { Serve(fd, number); });
    }
}

// Serves one connection until the client closes it, sending fails, or a behaviour ends it.
// `pending` holds bytes received but not yet used, since one recv may bring part of a request or
// more than one.
void LoopbackConsultService::Serve(int fd, int connection)
{
    std::string pending;
    char buffer[16384];
    auto receiveMore = [&]() -> bool {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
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
        // The 4 is the blank line's CR LF CR LF: with the head ending at 200 and a body of 50
        // bytes the request takes 254 bytes, its body starting at 204. A request without
        // Content-Length has no body.
        const std::size_t total = headEnd + 4 + bodyLength;
        while (pending.size() < total) {
            if (!receiveMore())
                goto done;
        }
        record.raw = pending.substr(0, total);
        record.body = record.raw.substr(headEnd + 4);
        // What follows the request stays in `pending` as the start of the next one.
        pending.erase(0, total);

        // Misbehaviour queued for this request?
        std::optional<Behaviour> behaviour;
        std::string action;
        // The header's value may be quoted and carries the service namespace before the operation
        // name; both are taken off to compare with Behaviour::operation. Without the header the
        // action stays empty, and then only a behaviour that names no operation fits.
        if (auto it = record.headers.find("soapaction"); it != record.headers.end()) {
            action = it->second;
            action.erase(std::remove(action.begin(), action.end(), '"'), action.end());
            const std::string ns = kServiceNamespace;
            if (action.rfind(ns, 0) == 0)
                action = action.substr(ns.size());
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            for (auto it = behaviours_.begin(); it != behaviours_.end(); ++it) {
                if (it->operation.empty() || it->operation == action) {
                    behaviour = *it;
                    // Taken out of the queue before it is applied, so each pushed behaviour
                    // affects exactly one request, even with several connections asking at once.
                    behaviours_.erase(it);
                    break;
                }
            }
        }

        std::string reply;
        // Every kind but Delay replaces the operation: the service is not run, the store stays as
        // it was, and the record gets its name from the SOAPAction header and no token.
        if (behaviour && behaviour->kind != Behaviour::Kind::Delay) {
            record.operation = action;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                // Ties the two lists together: when this request was recorded, the first
                // answersBefore entries of AnsweredOperations() were already counted.
                record.answersBefore = answered_.size();
                // Recorded before the behaviour acts, so a test can use WaitForRequests to learn
                // that a request has arrived and is now hanging.
                requests_.push_back(record);
                changed_.notify_all();
            }
            switch (behaviour->kind) {
            case Behaviour::Kind::Drop:
                goto done;
            case Behaviour::Kind::Hang: {
                std::unique_lock<std::mutex> lock(mutex_);
                // wait releases the mutex while it sleeps, so other connections go on and
                // ReleaseHanging or the destructor can set its flag.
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
                // beyondBody is added after HttpReply has counted the length, so these bytes lie
                // outside the announced Content-Length.
                reply = HttpReply(behaviour->httpStatus, behaviour->contentType, behaviour->body)
                        + behaviour->beyondBody;
                break;
            case Behaviour::Kind::Delay:
                break;
            }
        } else {
            // A delay comes before the operation runs and before the request is recorded;
            // afterwards the request is served in the normal way. No lock is held while sleeping.
            if (behaviour)
                std::this_thread::sleep_for(std::chrono::milliseconds(behaviour->delayMs));
            int status = 200;
            std::string contentType;
            // Runs before the request is recorded, because the operation fills in its name and
            // token. Once WaitForRequests sees such a request, its effect on the store is
            // therefore in place.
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
            answered_.push_back(record.operation);
            changed_.notify_all();
        }
        if (!SendAll(fd, reply))
            goto done;
    }
done:
    std::lock_guard<std::mutex> guard(mutex_);
    // Removed and closed under one lock. Otherwise the system could give the number to another
    // descriptor while it is still listed, and the destructor would shut down the wrong one.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

// Runs one request through gSOAP without a socket: the raw request, head included, is its input
// and a string stream takes the response. Returns the body, and sets status and content type from
// the head gSOAP wrote.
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
    // SOAP_STOP means the response has already been sent, so it is not an error. For a real error,
    // whatever was written so far is thrown away and a fault takes its place; both in one stream
    // would not be a valid reply.
    if (service.soap->error != SOAP_OK && service.soap->error != SOAP_STOP) {
        out.str("");
        out.clear();
        soap_send_fault(service.soap);
    }
    // Read while the context is still intact. The version is the one gSOAP took from the request,
    // and it decides the default content type below.
    const int version = service.soap->version;
    // The streams are locals declared after the service and are destroyed before it, so the
    // context must not keep pointing to them. destroy() then frees the request, the response and
    // the texts copied for them.
    service.soap->is = nullptr;
    service.soap->os = nullptr;
    service.destroy();

    // The runtime writes a HTTP head of its own to the stream; keep its status and body.
    std::string text = out.str();
    status = 200;
    contentType = version == 1 ? "text/xml; charset=utf-8" : "application/soap+xml; charset=utf-8";
    // Serve builds its own head with HttpReply, so this one is taken apart and dropped. From
    // "HTTP/1.1 500 Internal Server Error" the number after the first space gives status 500;
    // output without such a head is returned whole, with status 200.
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
        text = headEnd == std::string::npos ? std::string() : text.substr(headEnd + 4);
    }
    return text;
}

}  // namespace teleconsult::testing
