/*
 * Sets up and tears down the client's two SOAP contexts and keeps its login session. ValidateUser
 * stores the credentials and runs the exchange, and TakeLogin turns the reply into session token,
 * user record and logged-in flag. SetReLogon clears that flag, and DoCheckLogon then repeats the
 * login with the stored credentials. Session state is guarded by the recursive main lock, which
 * lets DoCheckLogon call ValidateUser while holding it, whereas the message endpoint has a lock of
 * its own.
 */
#include "EcgTeleconsult.h"

#include "ClientImpl.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <json/value.h>

#include <exception>
#include <new>

namespace teleconsult {

// The contexts are initialised with the limits before the proxies are created.
CEcgTeleconsult::CEcgTeleconsult(const ExchangeLimits& limits) : d(std::make_unique<Impl>())
{
    d->limits = limits;
    InitContext(d->mainContext, d->mainFraming, limits);
    InitContext(d->messageContext, d->messageFraming, limits);
    d->CreateProxies();
    LoadServiceToken();
}

CEcgTeleconsult::~CEcgTeleconsult()
{
    // Teardown runs in reverse: the proxies go before the contexts, and the header pointers are
    // cleared before each context is ended.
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

// The object deletes itself, so it must have been created with new, as CreateInstance does, and
// must not be used afterwards.
void CEcgTeleconsult::Release()
{
    delete this;
}

// Only for buffers allocated with new[]. Null is accepted and does nothing.
void CEcgTeleconsult::FreeMemory(const unsigned char* buffer)
{
    delete[] buffer;
}

// A null address is ignored and the current endpoint stays.
void CEcgTeleconsult::SetWebServiceURL(const char16_t* url)
{
    if (url == nullptr)
        return;
    Guarded(0, [&] {
        const std::string text = WideToAnsiString(url);
        {
            std::lock_guard<std::recursive_mutex> guard(d->lock);
            d->CreateProxies();
            // The proxy keeps a raw pointer, so the text lives in a member. The pointer is taken
            // again after each assignment, because assigning may move the string's storage.
            d->endpointUrl = text;
            d->mainProxy->soap_endpoint = d->endpointUrl.c_str();
        }
        {
            // The message proxy has its own copy of the address under its own lock, so changing
            // the main string never touches the one it points to.
            std::lock_guard<std::mutex> guard(d->messageLock);
            d->messageEndpointUrl = text;
            d->messageProxy->soap_endpoint = d->messageEndpointUrl.c_str();
        }
        return 0;
    });
}

// Only the flag changes. The token and the stored credentials remain, so DoCheckLogon can log in
// again.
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
        // Copies, because ValidateUser takes references and assigns to these same members.
        const std::u16string userName = d->storedUserName;
        const std::u16string password = d->storedPassword;
        // The user record of a repeated login is discarded, and so is the result code.
        tagUserInfo scratch{};
        return ValidateUser(userName, password, scratch);
    });
}

int CEcgTeleconsult::ValidateUser(const std::u16string& userName, const std::u16string& password,
                                  tagUserInfo& user)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        // Stored before the exchange, so DoCheckLogon retries with the latest credentials even if
        // this attempt fails.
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
        d->SetSessionToken({});
        d->securityToken.TokenId = nullptr;
        return 1;
    }

    // Stays null when there is no info text, and each read below then finds no key.
    Json::Value root;
    if (response.info != nullptr)
        ParseJsonText(response.info, root);  // a text that is not JSON reads as no keys
    d->SetSessionToken(response.token != nullptr ? response.token : "");
    d->securityToken.TokenId = nullptr;  // rebound to the new token by the next operation

    // Missing ids become -1, but missing texts keep the caller's values. With {"UserId":7} the
    // record gets UserId 7, HospitalId and DepartmentId -1, and unchanged names.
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

// The exchange code is dropped: a failure or a null result both give an empty string.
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

}  // namespace teleconsult
