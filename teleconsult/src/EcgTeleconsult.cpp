#include "EcgTeleconsult.h"

#include "RecordJson.h"
#include "ServiceNamespaces.h"
#include "TextConvert.h"

// Envelope parts (token header, faults) first: they live in the global namespace.
#include "envH.h"
#include "EcgSoapEcgTeleconsultSoapProxy.h"

#include <json/value.h>

#include <exception>
#include <new>

namespace teleconsult {

using Proxy = EcgSoap::EcgTeleconsultSoapProxy;

namespace {

// Code of an operation that failed inside the client (memory, an unexpected exception): the SOAP
// runtime's "out of memory" code, which no exchange that reached the server gives.
constexpr int kInternalFailure = SOAP_EOM;

// Releases what the runtime read into a context during one exchange, when the operation has
// copied out what it needs: replies never accumulate in a context.
class ExchangeCleanup {
public:
    explicit ExchangeCleanup(struct soap* context) : context_(context) {}
    ~ExchangeCleanup()
    {
        soap_destroy(context_);
        soap_end(context_);
    }
    ExchangeCleanup(const ExchangeCleanup&) = delete;
    ExchangeCleanup& operator=(const ExchangeCleanup&) = delete;

private:
    struct soap* context_;
};

// Runs an operation body; no exception leaves the interface.
template <typename Result, typename Body>
Result Guarded(Result onFailure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

void InitContext(struct soap& context, const ExchangeLimits& limits)
{
    // Texts pass through as UTF-8 both ways; the HTTP connection is kept between exchanges.
    soap_init2(&context, SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE,
               SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE);
    context.connect_timeout = limits.connectSeconds;
    context.send_timeout = limits.sendSeconds;
    context.recv_timeout = limits.receiveSeconds;
    context.recv_maxlength = limits.maxReplyBytes;
    soap_set_namespaces(&context, kServiceNamespaceTable);
}

void EndContext(struct soap& context)
{
    soap_destroy(&context);
    soap_end(&context);
    soap_done(&context);
}

// The next request on a context goes out in the SOAP version of the last reply read on it.
void FollowReplyVersion(struct soap& context)
{
    if (context.version == 1)
        soap_set_namespaces(&context, kServiceNamespaceTable11);
    else if (context.version == 2)
        soap_set_namespaces(&context, kServiceNamespaceTable);
}

// Writable copy of a text for a request child; the request refers to it during the exchange.
char* Child(std::string& text) { return text.data(); }

}  // namespace

struct CEcgTeleconsult::Impl {
    ExchangeLimits limits;

    // Token header of the main context; TokenId refers to sessionToken while bound.
    ::SOAP_ENV__Header header{};
    ::ns1__SecurityToken securityToken{};
    // The message context gets a header of its own with a copy of the token taken under the lock,
    // so polling never touches the main context's binding while an exchange runs there.
    ::SOAP_ENV__Header messageHeader{};
    ::ns1__SecurityToken messageToken{};
    std::string messageTokenCopy;

    struct soap mainContext;
    struct soap messageContext;
    std::unique_ptr<Proxy> mainProxy;
    std::unique_ptr<Proxy> messageProxy;

    std::string sessionToken;       // bytes as received (UTF-8); never logged
    bool loggedIn = false;
    std::u16string storedUserName;
    std::u16string storedPassword;  // in memory only, for the silent re-login; never logged
    std::string endpointUrl;        // main proxy's URL
    std::string messageEndpointUrl; // message proxy's URL (own copy: it is read without the lock)

    std::recursive_mutex lock;      // exchanges of mainContext and the session state
    std::mutex messageLock;         // the message context's URL and header

    void CreateProxies()
    {
        if (!mainProxy) {
            mainProxy = std::make_unique<Proxy>(&mainContext);
            soap_set_namespaces(&mainContext, kServiceNamespaceTable);
            if (!endpointUrl.empty())
                mainProxy->soap_endpoint = endpointUrl.c_str();
        }
        if (!messageProxy) {
            messageProxy = std::make_unique<Proxy>(&messageContext);
            soap_set_namespaces(&messageContext, kServiceNamespaceTable);
            if (!messageEndpointUrl.empty())
                messageProxy->soap_endpoint = messageEndpointUrl.c_str();
        }
    }

    // Binds the token header of the main context to the current session token. Held: lock.
    void BindMainHeader()
    {
        CreateProxies();
        securityToken.TokenId = sessionToken.data();
        header.ns1__SecurityToken_ = &securityToken;
        mainContext.header = &header;
    }

    // The operations that send no token unbind it explicitly, so a binding left over from an
    // exchange that failed before its reply never goes out with them. Held: lock.
    void UnbindMainHeader()
    {
        CreateProxies();
        mainContext.header = nullptr;
    }

    // One exchange on the main context under the lock: binds the token header (or sends none),
    // runs `call` with the main proxy, and when it succeeded runs `read`, which copies out what
    // the operation needs; then the context releases what it read. Returns the exchange's code
    // or what `read` returns.
    template <typename Call, typename Read>
    int MainExchange(bool sendToken, Call&& call, Read&& read)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (sendToken)
            BindMainHeader();
        else
            UnbindMainHeader();
        ExchangeCleanup cleanup(&mainContext);
        const int code = call(*mainProxy);
        FollowReplyVersion(mainContext);
        if (code != SOAP_OK)
            return code;
        return read();
    }

    // Binds the message context's header to a copy of the current token. Takes the lock only to
    // copy the token. Held: messageLock.
    void BindMessageHeader()
    {
        {
            std::lock_guard<std::recursive_mutex> guard(lock);
            CreateProxies();
            messageTokenCopy = sessionToken;
        }
        messageToken.TokenId = messageTokenCopy.data();
        messageHeader.ns1__SecurityToken_ = &messageToken;
        messageContext.header = &messageHeader;
    }
};

CEcgTeleconsult::CEcgTeleconsult(const ExchangeLimits& limits) : d(std::make_unique<Impl>())
{
    d->limits = limits;
    InitContext(d->mainContext, limits);
    InitContext(d->messageContext, limits);
    d->CreateProxies();
}

CEcgTeleconsult::~CEcgTeleconsult()
{
    d->mainProxy.reset();
    d->messageProxy.reset();
    d->mainContext.header = nullptr;
    d->messageContext.header = nullptr;
    EndContext(d->messageContext);
    EndContext(d->mainContext);
}

bool CEcgTeleconsult::IsLoggedIn() const
{
    std::lock_guard<std::recursive_mutex> guard(d->lock);
    return d->loggedIn;
}

void CEcgTeleconsult::Release()
{
    delete this;
}

void CEcgTeleconsult::FreeMemory(const unsigned char* buffer)
{
    delete[] buffer;
}

void CEcgTeleconsult::SetWebServiceURL(const char16_t* url)
{
    if (url == nullptr)
        return;
    Guarded(0, [&] {
        const std::string text = WideToAnsiString(url);
        {
            std::lock_guard<std::recursive_mutex> guard(d->lock);
            d->CreateProxies();
            d->endpointUrl = text;
            d->mainProxy->soap_endpoint = d->endpointUrl.c_str();
        }
        {
            std::lock_guard<std::mutex> guard(d->messageLock);
            d->messageEndpointUrl = text;
            d->messageProxy->soap_endpoint = d->messageEndpointUrl.c_str();
        }
        return 0;
    });
}

void CEcgTeleconsult::SetReLogon()
{
    std::lock_guard<std::recursive_mutex> guard(d->lock);
    d->loggedIn = false;
}

void CEcgTeleconsult::DoCheckLogon()
{
    Guarded(0, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        if (d->loggedIn)
            return 0;
        const std::u16string userName = d->storedUserName;
        const std::u16string password = d->storedPassword;
        tagUserInfo scratch{};
        return ValidateUser(userName, password, scratch);
    });
}

int CEcgTeleconsult::ValidateUser(const std::u16string& userName, const std::u16string& password,
                                  tagUserInfo& user)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        d->storedUserName = userName;
        d->storedPassword = password;

        std::string name = WideToUtf8String(userName);
        std::string secret = WideToUtf8String(password);
        EcgSoap::_ns1__ValidateUser request;
        request.username = Child(name);
        request.password = Child(secret);
        EcgSoap::_ns1__ValidateUserResponse response;
        // A login carries no token.
        return d->MainExchange(
            false,
            [&](Proxy& proxy) {
                const int code = proxy.ValidateUser(&request, response);
                // The request referred to the password copy; clear it before it is freed.
                std::fill(secret.begin(), secret.end(), '\0');
                return code;
            },
            [&] { return TakeLogin(response, user); });
    });
}

int CEcgTeleconsult::TakeLogin(const EcgSoap::_ns1__ValidateUserResponse& response,
                               tagUserInfo& user)
{
    // A refused login leaves the client logged out: the previous session ends, no token is
    // taken and the user record is not touched.
    if (!response.ValidateUserResult) {
        d->loggedIn = false;
        d->sessionToken.clear();
        d->securityToken.TokenId = nullptr;
        return 1;
    }

    Json::Value root;
    if (response.info != nullptr)
        ParseJsonText(response.info, root);  // a text that is not JSON reads as no keys
    d->sessionToken = response.token != nullptr ? response.token : "";
    d->securityToken.TokenId = nullptr;  // rebound to the new token by the next operation

    int32_t id = -1;
    user.UserId = ReadSignedMember(root, "UserId", id) ? id : -1;
    user.HospitalId = ReadSignedMember(root, "HospitalId", id) ? id : -1;
    user.DepartmentId = ReadSignedMember(root, "DepartmentId", id) ? id : -1;
    std::u16string text;
    if (ReadTextMember(root, "RealName", text))
        user.RealName = text;
    if (ReadTextMember(root, "UserName", text))
        user.UserName = text;
    if (ReadTextMember(root, "DepartmentName", text))
        user.DepartmentName = text;
    if (ReadTextMember(root, "IDNo", text))
        user.IDNo = text;
    d->loggedIn = true;
    return 0;
}

// The operations below belong to later additions of the client. Until then each reports the
// failure its result type allows and leaves its out-arguments untouched.

int CEcgTeleconsult::GetESignature(const std::u16string&, tagUkeyinfo&) { return 1; }
int CEcgTeleconsult::GetModifyReportPermission(const int32_t&, const int32_t&, bool&) { return 1; }
int CEcgTeleconsult::DoESignature(const tagUkeyinfo&, const int&) { return 1; }
std::u16string CEcgTeleconsult::AddCheck(const tagECGCheckList&, const tagECGPatient&,
                                         const tagDeviceSet&, uint32_t)
{
    return {};
}
std::u16string CEcgTeleconsult::AddLocalCheck(const tagECGCheckList&, const tagECGPatient&,
                                              const tagDeviceSet&, uint32_t, int*)
{
    return {};
}
int CEcgTeleconsult::ModifyCheck(const std::u16string&, const tagECGCheckList&,
                                 const tagECGPatient&, const tagDeviceSet&, uint32_t)
{
    return 1;
}
int CEcgTeleconsult::DeleteCheck(const std::u16string&) { return 1; }
int CEcgTeleconsult::CollectComplete(const std::u16string&, const std::u16string&, int) { return 1; }
int CEcgTeleconsult::SaveResult(const std::u16string&, int, int, const tagECGResult&) { return 1; }
int CEcgTeleconsult::GetResult(const std::u16string&, tagECGResult&) { return 1; }
int CEcgTeleconsult::SaveFile(const std::u16string&, EcgRecordType, const std::u16string&) { return 1; }
int CEcgTeleconsult::GetFileList(const std::u16string&, std::vector<tagFileList>&) { return 1; }
unsigned char* CEcgTeleconsult::GetFile(int, uint64_t*) { return nullptr; }
int CEcgTeleconsult::UpdateFile(const std::u16string&, EcgRecordType, const std::u16string&) { return 1; }
int CEcgTeleconsult::GetApplicationList(int, int, const tagQueryConditon&, tagQueryResult&) { return 1; }
int CEcgTeleconsult::PrintReport(const std::u16string&) { return 1; }
int CEcgTeleconsult::SetAppState(const std::u16string&, int) { return 1; }
int CEcgTeleconsult::GetConsultationHospitals(int, std::vector<HospitalInfo>&) { return 1; }
int CEcgTeleconsult::GetDepartmentList(int, std::vector<tagDepartmentInfo>&) { return 1; }
int CEcgTeleconsult::GetDoctorList(int, std::vector<std::u16string>&) { return 1; }
int CEcgTeleconsult::GetAuditDoctors(int, std::vector<tagUserInfo>&) { return 1; }
int CEcgTeleconsult::GetPatientBpBgList(const std::u16string&, std::vector<ECGCheckListEx>&) { return 1; }
int CEcgTeleconsult::GetMessgaes(int, const std::vector<int>&, int, std::vector<WebMessage>&) { return 1; }
int CEcgTeleconsult::SetMessageRead(int, const std::vector<int>&) { return 1; }
int CEcgTeleconsult::GetPermissionsList(int, std::vector<int>&) { return 1; }
bool CEcgTeleconsult::HasPermission(int, int) { return false; }
int CEcgTeleconsult::SubmitPendingApplication(std::u16string&, int) { return 1; }
int CEcgTeleconsult::SubmitConsultationApplication(std::u16string&, std::vector<int>&) { return 1; }
int CEcgTeleconsult::SaveAuditResult(const std::u16string&, int, const tagECGResult&) { return 1; }
int CEcgTeleconsult::SaveConsultationResult(const std::u16string&, int, const tagECGResult&) { return 1; }
int CEcgTeleconsult::GetIpPort(std::u16string&, int*) { return 1; }
unsigned char* CEcgTeleconsult::GetSignatureFile(const std::u16string&, int*, std::u16string&)
{
    return nullptr;
}
std::u16string CEcgTeleconsult::GetVersionNumber()
{
    return Guarded(std::u16string(), [&] {
        EcgSoap::_ns1__GetVersionNumber request;
        EcgSoap::_ns1__GetVersionNumberResponse response;
        std::u16string version;
        d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetVersionNumber(&request, response); },
            [&] {
                if (response.GetVersionNumberResult != nullptr)
                    version = Utf8ToWString(response.GetVersionNumberResult);
                return 0;
            });
        return version;
    });
}
int CEcgTeleconsult::ModifyDeviceSet(const std::u16string&, const tagDeviceSet&) { return 1; }
int CEcgTeleconsult::GetExternalPatientInfo(const std::u16string&, const std::u16string&,
                                            tagECGCheckList&, tagECGPatient&)
{
    return 1;
}
int CEcgTeleconsult::IsGetHisInfoByDeviceNo(const std::u16string&, int&, std::u16string&) { return 1; }
int CEcgTeleconsult::GetDetailsAppInfo(const std::u16string&, int, ECGCheckListEx&,
                                       tagECGPatient&, tagDeviceSet&)
{
    return 1;
}
int CEcgTeleconsult::Referral(const char16_t*, const char16_t*) { return 1; }
int CEcgTeleconsult::UploadPicFile(const std::u16string&, int, const std::u16string&) { return 1; }
int CEcgTeleconsult::UploadCustomFile(const std::u16string&, const std::u16string&) { return 1; }
int CEcgTeleconsult::SaveResultToHis(std::u16string&, std::u16string) { return 1; }
int CEcgTeleconsult::ValidateAdvancedSettingPassword(int, const std::u16string&) { return 1; }
int CEcgTeleconsult::GetLockState(const std::u16string&, int, int&) { return 1; }
int CEcgTeleconsult::LockApplication(const std::u16string&, int) { return 1; }
int CEcgTeleconsult::UnLockApplication(const std::u16string&, int) { return 1; }
int CEcgTeleconsult::Compress(const char*, const char*) { return 1; }
int CEcgTeleconsult::UnCompress(const char*, const char*) { return 1; }
int CEcgTeleconsult::GetFileListFromFileServer(const char*, std::vector<tagFileInfo>&) { return 1; }
int CEcgTeleconsult::IsUnCompressFileCorrect(const char*, const char*) { return 1; }
int CEcgTeleconsult::IsCompressFileCorrect(const char*, const char*) { return 1; }
std::u16string CEcgTeleconsult::TSAddCheck(const tagECGCheckList&, const tagECGPatient&,
                                           const tagDeviceSet&, uint32_t, const std::u16string&,
                                           int*)
{
    return {};
}
int CEcgTeleconsult::TSCollectComplete(const std::u16string&, const std::u16string&, int) { return 1; }
int CEcgTeleconsult::TSGetApplicationList(const std::u16string&, int, const tagQueryConditon&,
                                          tagQueryResult&)
{
    return 1;
}
int CEcgTeleconsult::TSUploadFile(const std::u16string&, const std::u16string&, EcgRecordType,
                                  unsigned char*, int32_t)
{
    return 1;
}
int CEcgTeleconsult::TSGetFileList(const std::u16string&, std::vector<tagFileList>&) { return 1; }
unsigned char* CEcgTeleconsult::TSGetFile(int, uint64_t*) { return nullptr; }
int CEcgTeleconsult::UpdateESignature(const tagUkeyinfo&) { return 1; }

}  // namespace teleconsult
