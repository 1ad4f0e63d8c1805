// Examination operations (create, change, delete, complete, read back, signature image) and the
// diagnosis result operations of the client object.
#include "ClientImpl.h"
#include "RecordJson.h"
#include "ResultJson.h"
#include "TextConvert.h"

#include <cstring>

namespace teleconsult {
namespace {

// The three outgoing JSON texts of an examination.
struct ExamTexts {
    std::string checkList;
    std::string patient;
    std::string deviceSet;

    // validItems reaches CheckListToJson alone; the patient and device set are converted whatever
    // its value. The three strings belong to this object, which each operation keeps as a local
    // declared before its request, so they live until the exchange has returned.
    ExamTexts(const tagECGCheckList& c, const tagECGPatient& p, const tagDeviceSet& s,
              uint32_t validItems)
    {
        Json::Value checkListObject;
        CheckListToJson(c, checkListObject, validItems);
        checkList = WriteJsonText(checkListObject);
        Json::Value patientObject;
        PatientToJson(p, patientObject);
        patient = WriteJsonText(patientObject);
        Json::Value deviceSetObject;
        DeviceSetToJson(s, deviceSetObject);
        deviceSet = WriteJsonText(deviceSetObject);
    }
};

// Shared by SaveResult, SaveAuditResult and SaveConsultationResult, so a change to the JSON form
// of a result reaches all three requests at once.
std::string ResultText(const tagECGResult& result)
{
    Json::Value object;
    EcgResultToJson(result, object);
    return WriteJsonText(object);
}

}  // namespace

// The new examination's id comes back through a captured local, because the reply handler itself
// returns an int code. That code is dropped here, so an empty string is the caller's sign that no
// id was obtained.
std::u16string CEcgTeleconsult::AddCheck(const tagECGCheckList& checkList,
                                         const tagECGPatient& patient,
                                         const tagDeviceSet& deviceSet, uint32_t validItems)
{
    return Guarded(std::u16string(), [&] {
        // Held from the logon check to the end of the exchange, so another thread that takes
        // d->lock cannot come between the two. The mutex is recursive, so code called from here
        // may lock it again on the same thread.
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        // Comes before the records are converted and the request is built. In this file the two
        // adding operations make this call; the operations on an existing examination go straight
        // to MainExchange.
        DoCheckLogon();
        ExamTexts texts(checkList, patient, deviceSet, validItems);
        EcgSoap::_ns1__AddCheck request;
        request.ecgCheckListJson = Child(texts.checkList);
        request.patientJson = Child(texts.patient);
        request.deviceSetJson = Child(texts.deviceSet);
        // The same number travels twice: it steers CheckListToJson above and goes to the server
        // here, so both must come from one argument. The field is signed: 5 stays 5, while
        // 4294967295 arrives as -1.
        request.nValidItem = static_cast<int>(validItems);
        EcgSoap::_ns1__AddCheckResponse response;
        std::u16string appId;
        d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.AddCheck(&request, response); },
            [&] {
                // Utf8ToWString is given non-null text only. With a null result appId keeps its
                // initial empty value, and that is what the caller gets.
                if (response.AddCheckResult != nullptr)
                    appId = Utf8ToWString(response.AddCheckResult);
                return 0;
            });
        return appId;
    });
}

// Follows the same path as AddCheck with its own request type, and also reports the server's
// isExist flag. The flag is written while a reply is being handled, so a caller that reads it
// after an empty return should have set it beforehand.
std::u16string CEcgTeleconsult::AddLocalCheck(const tagECGCheckList& checkList,
                                              const tagECGPatient& patient,
                                              const tagDeviceSet& deviceSet, uint32_t validItems,
                                              int* exists)
{
    return Guarded(std::u16string(), [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        DoCheckLogon();
        ExamTexts texts(checkList, patient, deviceSet, validItems);
        EcgSoap::_ns1__AddLocalCheck request;
        request.ecgCheckListJson = Child(texts.checkList);
        request.patientJson = Child(texts.patient);
        request.deviceSetJson = Child(texts.deviceSet);
        request.nValidItem = static_cast<int>(validItems);
        EcgSoap::_ns1__AddLocalCheckResponse response;
        std::u16string appId;
        d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.AddLocalCheck(&request, response); },
            [&] {
                if (response.AddLocalCheckResult != nullptr)
                    appId = Utf8ToWString(response.AddLocalCheckResult);
                // Copied whether or not the reply carried an id. A caller that has no use for the
                // flag may pass null.
                if (exists != nullptr)
                    *exists = response.isExist;
                return 0;
            });
        return appId;
    });
}

// Sends all three records again under an existing id; there is no partial form here, apart from
// what validItems selects in CheckListToJson. ModifyDeviceSet is the way to send the device set
// without the other two.
int CEcgTeleconsult::ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                                 const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                                 uint32_t validItems)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        ExamTexts texts(checkList, patient, deviceSet, validItems);
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__ModifyCheck request;
        request.appId = Child(id);
        request.ecgCheckListJson = Child(texts.checkList);
        request.patientJson = Child(texts.patient);
        request.deviceSetJson = Child(texts.deviceSet);
        request.nValidItem = static_cast<int>(validItems);
        EcgSoap::_ns1__ModifyCheckResponse response;
        // The last lambda makes the server's own ModifyCheckResult the code of the reply. The add
        // operations return 0 there instead, since their result is a text.
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.ModifyCheck(&request, response); },
            [&] { return response.ModifyCheckResult; });
    });
}

// Works on locals and takes no lock of its own before MainExchange. The spelling DeleteCHeck runs
// through the request, the response, the proxy call and the result field, and all of them have to
// agree with the declared names.
int CEcgTeleconsult::DeleteCheck(const std::u16string& appId)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__DeleteCHeck request;
        request.appId = Child(id);
        EcgSoap::_ns1__DeleteCHeckResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.DeleteCHeck(&request, response); },
            [&] { return response.DeleteCHeckResult; });
    });
}

int CEcgTeleconsult::CollectComplete(const std::u16string& appId,
                                     const std::u16string& collectDoctor, int checkItem)
{
    return Guarded(kInternalFailure, [&] {
        // Both UTF-8 strings are named locals declared ahead of the request, so they are destroyed
        // after it and not at the end of the statement that fills a field.
        std::string id = WideToUtf8String(appId);
        std::string doctor = WideToUtf8String(collectDoctor);
        EcgSoap::_ns1__CollectComplete request;
        request.appId = Child(id);
        request.collectDoctor = Child(doctor);
        request.checkItem = checkItem;
        EcgSoap::_ns1__CollectCompleteResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.CollectComplete(&request, response); },
            [&] { return response.CollectCompleteResult; });
    });
}

// Converts the device set directly, because ExamTexts would also demand a check list and a patient
// that this operation does not have.
int CEcgTeleconsult::ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet)
{
    return Guarded(kInternalFailure, [&] {
        Json::Value object;
        DeviceSetToJson(deviceSet, object);
        std::string text = WriteJsonText(object);
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__ModifyDeviceSet request;
        request.appId = Child(id);
        request.deviceSetJson = Child(text);
        EcgSoap::_ns1__ModifyDeviceSetResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.ModifyDeviceSet(&request, response); },
            [&] { return response.ModifyDeviceSetResult; });
    });
}

// One reply text holds all three records: it is parsed once, and each converter picks its part
// from the same root. Code 1 means that the text was null, empty or not parseable, and the
// caller's records are then as they were.
int CEcgTeleconsult::GetDetailsAppInfo(const std::u16string& appId, int type,
                                       ECGCheckListEx& checkList, tagECGPatient& patient,
                                       tagDeviceSet& deviceSet)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetApplication request;
        request.appId = Child(id);
        request.type = type;
        EcgSoap::_ns1__GetApplicationResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetApplication(&request, response); },
            [&] {
                const char* text = response.GetApplicationResult;
                Json::Value root;
                // The order of the tests matters: null is ruled out before the first character is
                // read, and an empty text before the parser is called.
                if (text == nullptr || *text == '\0' || !ParseJsonText(text, root))
                    return 1;
                // Converted into copies first, so a reply that fails half-way changes nothing.
                ECGCheckListEx c = checkList;
                // Each copy starts from the caller's present record and not from a blank one, so a
                // field that its converter leaves alone keeps the value the caller had.
                tagECGPatient p = patient;
                tagDeviceSet s = deviceSet;
                JsonToCheckListEx(root, c);
                JsonToPatient(root, p);
                JsonToDeviceSet(root, s);
                // Assigned after the last conversion, so an exception from any of the three
                // converters leaves before the caller's records are touched. A new converter
                // belongs above this line.
                checkList = c;
                patient = p;
                deviceSet = s;
                return 0;
            });
    });
}

// Returns a buffer that the caller owns and must free with delete[], or null when the reply was
// unusable. The server's result text is the file name; the bytes come in the separate fileContent
// element.
unsigned char* CEcgTeleconsult::GetSignatureFile(const std::u16string& appId, int* size,
                                                 std::u16string& fileName)
{
    return Guarded(static_cast<unsigned char*>(nullptr), [&]() -> unsigned char* {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetSignatureFile request;
        request.applyId = Child(id);
        EcgSoap::_ns1__GetSignatureFileResponse response;
        // Owns the bytes until the exchange is over. If the name conversion throws after the
        // allocation, the buffer is freed on the way out.
        std::unique_ptr<unsigned char[]> buffer;
        d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetSignatureFile(&request, response); },
            [&] {
                const char* name = response.GetSignatureFileResult;
                const EcgSoap::xsd__base64Binary* content = response.fileContent;
                // A name without content is a failure too: the caller would write an empty image.
                if (name == nullptr || *name == '\0' || content == nullptr || content->__size < 0
                    || (content->__size > 0 && content->__ptr == nullptr))
                    return 1;
                // Converted after the test for a negative size; a size of -1 would otherwise turn
                // into a huge unsigned length.
                const auto length = static_cast<std::size_t>(content->__size);
                // At least one byte is allocated, so that empty content still gives a non-null
                // pointer. For __size 0 the caller receives a one-byte buffer and *size 0, which
                // differs from the null of a failure.
                buffer.reset(new unsigned char[length > 0 ? length : 1]);
                // With size 0 the check above lets a null __ptr through, and memcpy must not be
                // given a null pointer even for zero bytes.
                if (length > 0)
                    std::memcpy(buffer.get(), content->__ptr, length);
                // The outputs are written once the reply has passed its checks and the bytes are
                // copied, so a rejected reply leaves fileName and *size unchanged.
                fileName = Utf8ToWString(name);
                if (size != nullptr)
                    *size = content->__size;
                return 0;
            });
        return buffer.release();
    });
}

// The one of the three save operations that sends a reportDoctorId. The audit and consultation
// forms carry the id, the check type and the result text, each in a request type of its own.
int CEcgTeleconsult::SaveResult(const std::u16string& appId, int checkType, int reportDoctorId,
                                const tagECGResult& result)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        std::string text = ResultText(result);
        EcgSoap::_ns1__SaveResult request;
        request.appId = Child(id);
        request.checkType = checkType;
        request.reportDoctorId = reportDoctorId;
        request.ecgResultJson = Child(text);
        EcgSoap::_ns1__SaveResultResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.SaveResult(&request, response); },
            [&] { return response.SaveResultResult; });
    });
}

// Null, empty or unparseable text gives code 1 before JsonToEcgResult is reached, so result keeps
// its former content in those cases.
int CEcgTeleconsult::GetResult(const std::u16string& appId, tagECGResult& result)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetResult request;
        request.appId = Child(id);
        EcgSoap::_ns1__GetResultResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetResult(&request, response); },
            [&] {
                const char* text = response.GetResultResult;
                Json::Value root;
                if (text == nullptr || *text == '\0' || !ParseJsonText(text, root))
                    return 1;
                JsonToEcgResult(root, result);
                return 0;
            });
    });
}

// Builds the same JSON as SaveResult, but the proxy call differs, and that call is what tells the
// server which kind of result it receives.
int CEcgTeleconsult::SaveAuditResult(const std::u16string& appId, int checkType,
                                     const tagECGResult& result)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        std::string text = ResultText(result);
        EcgSoap::_ns1__SaveAuditResult request;
        request.appId = Child(id);
        request.checkType = checkType;
        request.ecgResultJson = Child(text);
        EcgSoap::_ns1__SaveAuditResultResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.SaveAuditResult(&request, response); },
            [&] { return response.SaveAuditResultResult; });
    });
}

// Has the same parameters as SaveAuditResult, so the compiler will not notice if a caller mixes up
// the two.
int CEcgTeleconsult::SaveConsultationResult(const std::u16string& appId, int checkType,
                                            const tagECGResult& result)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        std::string text = ResultText(result);
        EcgSoap::_ns1__SaveConsultationResult request;
        request.appId = Child(id);
        request.checkType = checkType;
        request.ecgResultJson = Child(text);
        EcgSoap::_ns1__SaveConsultationResultResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.SaveConsultationResult(&request, response); },
            [&] { return response.SaveConsultationResultResult; });
    });
}

}  // namespace teleconsult
