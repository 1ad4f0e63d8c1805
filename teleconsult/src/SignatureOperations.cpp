// Electronic signatures of reports, the permission to change another doctor's report, the
// diagnosis lock of an application and the referral of an application.
//
// Every one of these exchanges carries the session token, like all other operations on the main
// context: signing, changing a report's signature and asking for the right to change a report are
// done for the logged-in user only.
#include "ClientImpl.h"
#include "FileTransport.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <algorithm>

namespace teleconsult {
namespace {

// The signature's JSON text: the five members in key order, "ESignatureId" always 0.
std::string SignatureText(const tagUkeyinfo& signature)
{
    Json::Value object(Json::objectValue);
    object["ApplicationId"] = WideToUtf8String(signature.ApplicationId);
    object["Content"] = WideToUtf8String(signature.Content);
    object["ESignatureId"] = 0;
    object["ReportDoctorId"] = signature.ReportDoctorId;
    object["ReportTime"] = WideToUtf8String(signature.ReportTime);
    return WriteJsonText(object);
}

}  // namespace

int CEcgTeleconsult::DoESignature(const tagUkeyinfo& signature, const int& flag)
{
    if (flag != 0)
        return Guarded(kInternalFailure, [&] {
            std::string text = SignatureText(signature);
            EcgSoap::_ns1__UpdateESignature request;
            request.eSignatureJson = Child(text);
            EcgSoap::_ns1__UpdateESignatureResponse response;
            return d->MainExchange(
                true, [&](Proxy& proxy) { return proxy.UpdateESignature(&request, response); },
                [&] { return response.UpdateESignatureResult == 0 ? 0 : 1; });
        });
    return Guarded(kInternalFailure, [&] {
        std::string text = SignatureText(signature);
        EcgSoap::_ns1__AddESignature request;
        request.eSignatureJson = Child(text);
        EcgSoap::_ns1__AddESignatureResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.AddESignature(&request, response); },
            [&] { return response.AddESignatureResult == 0 ? 0 : 1; });
    });
}

int CEcgTeleconsult::UpdateESignature(const tagUkeyinfo& signature)
{
    return Guarded(kInternalFailure, [&] {
        std::string text = SignatureText(signature);
        EcgSoap::_ns1__UpdateESignature request;
        request.eSignatureJson = Child(text);
        EcgSoap::_ns1__UpdateESignatureResponse response;
        // This operation reports the server's integer the other way round: 1 for 0.
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.UpdateESignature(&request, response); },
            [&] { return response.UpdateESignatureResult == 0 ? 1 : 0; });
    });
}

int CEcgTeleconsult::GetESignature(const std::u16string& appId, tagUkeyinfo& signature)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetESignature request;
        request.appId = Child(id);
        EcgSoap::_ns1__GetESignatureResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetESignature(&request, response); },
            [&] {
                const char* text = response.GetESignatureResult;
                // A text that is not JSON reads as an object without keys.
                Json::Value root;
                if (text != nullptr)
                    ParseJsonText(text, root);
                // A doctor id that is absent, null or no 32-bit number reads as -1 ("nobody").
                int32_t doctor = -1;
                ReadSignedMember(root, "ReportDoctorId", doctor);
                signature.ReportDoctorId = doctor;
                ReadTextMember(root, "ReportTime", signature.ReportTime);
                ReadTextMember(root, "Content", signature.Content);
                ReadTextMember(root, "ApplicationId", signature.ApplicationId);
                return text != nullptr ? 0 : 1;
            });
    });
}

int CEcgTeleconsult::GetModifyReportPermission(const int32_t& currentDoctorId,
                                               const int32_t& lastDoctorId, bool& allowed)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetModifyReportPermission request;
        request.currentReportDoctorId = currentDoctorId;
        request.lastReportDoctorId = lastDoctorId;
        EcgSoap::_ns1__GetModifyReportPermissionResponse response;
        return d->MainExchange(
            true,
            [&](Proxy& proxy) { return proxy.GetModifyReportPermission(&request, response); },
            [&] {
                allowed = response.GetModifyReportPermissionResult;
                return allowed ? 0 : 1;
            });
    });
}

int CEcgTeleconsult::GetLockState(const std::u16string& appId, int userId, int& locked)
{
    return Guarded(1, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetLockState request;
        request.appId = Child(id);
        request.currentUserId = userId;
        EcgSoap::_ns1__GetLockStateResponse response;
        const int code = d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetLockState(&request, response); },
            [&] {
                locked = response.GetLockStateResult ? 1 : 0;
                return 0;
            });
        return code == 0 ? 0 : 1;
    });
}

int CEcgTeleconsult::LockApplication(const std::u16string& appId, int userId)
{
    return Guarded(1, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__LockDiagnosis request;
        request.appId = Child(id);
        request.lockerId = userId;
        EcgSoap::_ns1__LockDiagnosisResponse response;
        // The server's integer is not looked at: a completed exchange is success.
        const int code = d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.LockDiagnosis(&request, response); },
            [] { return 0; });
        return code == 0 ? 0 : 1;
    });
}

int CEcgTeleconsult::UnLockApplication(const std::u16string& appId, int userId)
{
    return Guarded(1, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__UnlockDiagnosis request;
        request.appId = Child(id);
        request.unlockerId = userId;
        EcgSoap::_ns1__UnlockDiagnosisResponse response;
        const int code = d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.UnlockDiagnosis(&request, response); },
            [] { return 0; });
        return code == 0 ? 0 : 1;
    });
}

int CEcgTeleconsult::Referral(const char16_t* appId, const char16_t* filePath)
{
    if (appId == nullptr || filePath == nullptr)
        return 1;
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::vector<unsigned char> bytes;
        if (ReadWholeFile(WideToUtf8String(filePath), bytes) != ReadStatus::Ok)
            return 1;
        // The file's text ends at its first zero byte; it is in the legacy code page.
        const auto zero = std::find(bytes.begin(), bytes.end(), static_cast<unsigned char>(0));
        std::string content = AnsiToUtf8String(std::string_view(
            reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::size_t>(zero - bytes.begin())));
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__Referral request;
        request.appId = Child(id);
        request.fileContent = Child(content);
        EcgSoap::_ns1__ReferralResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.Referral(&request, response); },
            [&] { return response.ReferralResult ? 0 : 1; });
    });
}

}  // namespace teleconsult
