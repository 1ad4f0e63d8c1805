// Operations that reach the hospital information system through the consultation server: device
// number look-up, the patient data of an outside application, and handing a result back.
#include "ClientImpl.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <platform/Folders.h>
#include <platform/Ini.h>

namespace teleconsult {
namespace {

bool HisReadText(const Json::Value& object, const char* key, char16_t* field, std::size_t capacity)
{
    std::u16string text;
    if (!ReadTextMember(object, key, text))
        return false;
    CopyToField(text, field, capacity);
    return true;
}

template <std::size_t N>
bool HisReadText(const Json::Value& object, const char* key, char16_t (&field)[N])
{
    return HisReadText(object, key, field, N);
}

}  // namespace

// Fills the examination and patient from the outside application's JSON object. Without
// "ApplyId" nothing changes. A key whose value has another type than its field takes is skipped.
void JsonToExternalPatient(const Json::Value& object, tagECGCheckList& checkList,
                           tagECGPatient& patient)
{
    if (!HisReadText(object, "ApplyId", checkList.MedicalRecordNo))
        return;
    CopyToField(FieldText(checkList.MedicalRecordNo, 32), checkList.PatientNo, 32);

    HisReadText(object, "PatientName", patient.FirstName);
    int32_t sex = 0;  // the outside system's record replaces the sex, "unknown" when it has none
    ReadSignedMember(object, "Sex", sex);
    patient.Sex = static_cast<uint8_t>(sex);
    int32_t age;
    if (ReadSignedMember(object, "Age", age))
        patient.Age = static_cast<uint32_t>(age);
    HisReadText(object, "Address", patient.Address);
    HisReadText(object, "Phone", patient.Phone);
    HisReadText(object, "IDNo", patient.IDNo);
    HisReadText(object, "BedNo", checkList.BedNo);
    HisReadText(object, "PatientNo", checkList.PatientNo);
    HisReadText(object, "ApplyDoctor", checkList.AdviceDoctor);
    HisReadText(object, "ApplyDepartment", checkList.AdviceDept);
    HisReadText(object, "ClinicalInfo", checkList.ClinicalInfo);

    // The outside system's number goes where its medical type says: out-patient, in-patient or
    // the free field.
    char16_t code[32] = {};
    HisReadText(object, "FCode", code);
    int32_t medicalType;
    if (!ReadSignedMember(object, "MedicalType", medicalType))
        return;
    checkList.MedicalType = static_cast<uint8_t>(medicalType);
    char16_t* target = medicalType == 1   ? checkList.OutpatientNo
                       : medicalType == 2 ? checkList.HospitalizedNo
                                          : checkList.UserDef1;
    CopyToField(FieldText(code, 32), target, 32);
}

void CEcgTeleconsult::SetServiceToken(const std::string& token)
{
    std::lock_guard<std::recursive_mutex> guard(d->lock);
    d->serviceToken = token;
}

void CEcgTeleconsult::LoadServiceToken()
{
    // An installation sets its own token in the workstation's settings; otherwise the default.
    std::string token = kDefaultServiceToken;
    try {
        const auto value = platform::IniGet(platform::DataFolder() / "SystemSet.ini",
                                            "Teleconsult", "ServiceToken");
        if (value && !value->empty())
            token = *value;
    } catch (...) {
        // No readable settings: the default stands.
    }
    SetServiceToken(token);
}

int CEcgTeleconsult::IsGetHisInfoByDeviceNo(const std::u16string& deviceNo, int& known,
                                            std::u16string& type)
{
    return Guarded(kInternalFailure, [&] {
        std::string device = WideToUtf8String(deviceNo);
        EcgSoap::_ns1__HasDeviceId request;
        request.type = Child(device);
        EcgSoap::_ns1__HasDeviceIdResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.HasDeviceId(&request, response); },
            [&] {
                std::u16string outType =
                    response.outType != nullptr ? Utf8ToWString(response.outType) : u"";
                known = response.HasDeviceIdResult ? 1 : 0;
                type = std::move(outType);
                return 0;
            });
    });
}

int CEcgTeleconsult::GetExternalPatientInfo(const std::u16string& applyId,
                                            const std::u16string& type,
                                            tagECGCheckList& checkList, tagECGPatient& patient)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::string id = WideToUtf8String(applyId);
        // The envelope is UTF-8, so the type goes as UTF-8 too (the usual types are ASCII).
        std::string kind = WideToUtf8String(type);
        EcgSoap::_ns1__GetExternalPatientInfo request;
        request.applyId = Child(id);
        request.type = Child(kind);
        EcgSoap::_ns1__GetExternalPatientInfoResponse response;
        std::string token = d->serviceToken;
        const int code = d->MainExchangeAs(
            token,
            [&](Proxy& proxy) { return proxy.GetExternalPatientInfo(&request, response); },
            [&] {
                const char* text = response.GetExternalPatientInfoResult;
                Json::Value root;
                if (text == nullptr || *text == '\0' || !ParseJsonText(text, root))
                    return 1;
                // Filled in copies first: the caller's records change whole or not at all.
                tagECGCheckList c = checkList;
                tagECGPatient p = patient;
                JsonToExternalPatient(root, c, p);
                checkList = c;
                patient = p;
                return 0;
            });
        std::fill(token.begin(), token.end(), '\0');
        return code;
    });
}

int CEcgTeleconsult::SaveResultToHis(std::u16string& applyId, std::u16string)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(applyId);
        EcgSoap::_ns1__SaveResultToHis request;
        request.applyId = Child(id);
        EcgSoap::_ns1__SaveResultToHisResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.SaveResultToHis(&request, response); },
            [&] { return response.SaveResultToHisResult ? 0 : 1; });
    });
}

}  // namespace teleconsult
