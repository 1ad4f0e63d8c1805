#include "EcgTeleconsult.h"

#include "ClientImpl.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <json/value.h>

#include <exception>
#include <new>

namespace teleconsult {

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
int CEcgTeleconsult::GetConsultationHospitals(int, std::vector<HospitalInfo>&) { return 1; }
int CEcgTeleconsult::GetDepartmentList(int, std::vector<tagDepartmentInfo>&) { return 1; }
int CEcgTeleconsult::GetDoctorList(int, std::vector<std::u16string>&) { return 1; }
int CEcgTeleconsult::GetAuditDoctors(int, std::vector<tagUserInfo>&) { return 1; }
int CEcgTeleconsult::GetPatientBpBgList(const std::u16string&, std::vector<ECGCheckListEx>&) { return 1; }
int CEcgTeleconsult::GetMessgaes(int, const std::vector<int>&, int, std::vector<WebMessage>&) { return 1; }
int CEcgTeleconsult::SetMessageRead(int, const std::vector<int>&) { return 1; }
int CEcgTeleconsult::GetPermissionsList(int, std::vector<int>&) { return 1; }
bool CEcgTeleconsult::HasPermission(int, int) { return false; }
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
int CEcgTeleconsult::GetExternalPatientInfo(const std::u16string&, const std::u16string&,
                                            tagECGCheckList&, tagECGPatient&)
{
    return 1;
}
int CEcgTeleconsult::IsGetHisInfoByDeviceNo(const std::u16string&, int&, std::u16string&) { return 1; }
int CEcgTeleconsult::Referral(const char16_t*, const char16_t*) { return 1; }
int CEcgTeleconsult::SaveResultToHis(std::u16string&, std::u16string) { return 1; }
int CEcgTeleconsult::GetLockState(const std::u16string&, int, int&) { return 1; }
int CEcgTeleconsult::LockApplication(const std::u16string&, int) { return 1; }
int CEcgTeleconsult::UnLockApplication(const std::u16string&, int) { return 1; }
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
