// Hospital-to-hospital operations: the examination, file and list operations that act for another
// hospital named by its name. Each mirrors its ordinary twin.
#include "ClientImpl.h"
#include "FileTransport.h"
#include "RecordJson.h"
#include "ResultJson.h"
#include "TextConvert.h"

#include <cstring>

namespace teleconsult {
namespace {

// The file-name extension of a record type; empty for types without one.
std::u16string TsFileNameByType(EcgRecordType kind)
{
    // Only the number behind the enum counts here. For an appId of "A17", TSUploadFile sends the
    // file name "A17.VCG" for type 5 and plain "A17" for a type that is not listed.
    switch (static_cast<int>(kind)) {
    case 1: return u".ECG";
    case 2: return u".RR";
    case 5: return u".VCG";
    case 6: return u".VLP";
    case 7: return u".HRV";
    default: return {};
    }
}

}  // namespace

// Sends the three records as JSON texts together with the hospital's name and returns the
// application id from the reply. The id is empty when the reply carries none, so a caller should
// look at both the returned text and outValue, which may be null if the number is not wanted.
std::u16string CEcgTeleconsult::TSAddCheck(const tagECGCheckList& checkList,
                                           const tagECGPatient& patient,
                                           const tagDeviceSet& deviceSet, uint32_t validItems,
                                           const std::u16string& hospitalName, int* outValue)
{
    // The value reported when the exchange fails.
    constexpr int kFailedExchange = 4;
    return Guarded(std::u16string(), [&] {
        // Held from the logon check through the exchange, so no other thread that takes this lock
        // can come between them. The mutex is recursive, so code called from here on the same
        // thread may lock it again without blocking itself.
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        DoCheckLogon();
        Json::Value checkListObject;
        // The mask decides which optional members enter the JSON, and the same mask travels as
        // nValidItem below. Both must come from the same value, or the service would be told of
        // items that the text lacks.
        CheckListToJson(checkList, checkListObject, validItems);
        std::string checkListText = WriteJsonText(checkListObject);
        Json::Value patientObject;
        PatientToJson(patient, patientObject);
        std::string patientText = WriteJsonText(patientObject);
        Json::Value deviceSetObject;
        DeviceSetToJson(deviceSet, deviceSetObject);
        std::string deviceSetText = WriteJsonText(deviceSetObject);
        // The converted texts are named locals declared ahead of the request, so they are
        // destroyed after it and stay alive during the whole exchange.
        std::string hospital = WideToUtf8String(hospitalName);
        EcgSoap::_ns1__TSAddCheck request;
        request.ecgCheckListJson = Child(checkListText);
        request.patientJson = Child(patientText);
        request.deviceSetJson = Child(deviceSetText);
        request.nValidItem = static_cast<int>(validItems);
        request.hospitalName = Child(hospital);
        EcgSoap::_ns1__TSAddCheckResponse response;
        std::u16string appId;
        const int code = d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.TSAddCheck(&request, response); },
            [&] {
                // A missing result leaves appId empty, yet the callback still returns 0 and passes
                // on outVal, so an empty id can come with a value from the service.
                if (response.TSAddCheckResult != nullptr)
                    appId = Utf8ToWString(response.TSAddCheckResult);
                if (outValue != nullptr)
                    *outValue = response.outVal;
                return 0;
            });
        // Runs after the exchange, so on failure this value replaces whatever outValue held
        // before.
        if (code != 0 && outValue != nullptr)
            *outValue = kFailedExchange;
        return appId;
    });
}

// The second callback hands the service's own result number to the exchange as the outcome;
// nothing is translated here.
int CEcgTeleconsult::TSCollectComplete(const std::u16string& appId,
                                       const std::u16string& collectDoctor, int checkItem)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        std::string doctor = WideToUtf8String(collectDoctor);
        EcgSoap::_ns1__TSCollectComplete request;
        request.appId = Child(id);
        request.collectDoctor = Child(doctor);
        request.checkItem = checkItem;
        EcgSoap::_ns1__TSCollectCompleteResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.TSCollectComplete(&request, response); },
            [&] { return response.TSCollectCompleteResult; });
    });
}

int CEcgTeleconsult::TSGetApplicationList(const std::u16string& hospitalName, int queryType,
                                          const tagQueryConditon& condition,
                                          tagQueryResult& result)
{
    return Guarded(kInternalFailure, [&] {
        Json::Value query;
        // Must come before the hospital name is set: that assignment then replaces a HospitalName
        // the condition may have written, and adds the member if there was none.
        QueryConditionToJson(condition, query);
        // The hospital by its name, where the ordinary query names it by its id.
        query["HospitalName"] = WideToUtf8String(hospitalName);
        std::string text = WriteJsonText(query);
        EcgSoap::_ns1__TSGetApplicationList request;
        request.queryConditionJson = Child(text);
        request.nValidItem = condition.ValidItem;
        request.nQueryType = queryType;
        EcgSoap::_ns1__TSGetApplicationListResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.TSGetApplicationList(&request, response); },
            [&] {
                // The condition is needed again to read the page, beside the rows' text and the
                // total from the reply.
                return ReadCaseListPage(response.TSGetApplicationListResult, response.total,
                                        condition, result);
            });
    });
}

// Compresses the data and sends it with a name built from the application id and the record type.
// Gives 1 for unusable arguments, failed compression or a stream too large to send; otherwise the
// outcome of the exchange.
int CEcgTeleconsult::TSUploadFile(const std::u16string& appId, const std::u16string& hospitalName,
                                  EcgRecordType kind, unsigned char* data, int32_t length)
{
    // Rejects a negative length before the cast to size_t below, where -1 would turn into a huge
    // count. Null data is accepted only with length 0.
    if (length < 0 || (data == nullptr && length > 0))
        return 1;
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::vector<unsigned char> stream;
        // The limit is tested on the compressed size, because that is the number stored in the int
        // __size; a stream of 2^31 bytes would no longer fit.
        if (!DeflateUploadBuffer(data, static_cast<std::size_t>(length), stream)
            || stream.size() > static_cast<std::size_t>(INT32_MAX))
            return 1;
        std::string id = WideToUtf8String(appId);
        std::string name = WideToUtf8String(appId + TsFileNameByType(kind));
        std::string hospital = WideToUtf8String(hospitalName);
        EcgSoap::xsd__base64Binary content{};
        // The content only points into stream and owns nothing, so stream must not be resized or
        // destroyed before the exchange has returned.
        content.__ptr = stream.data();
        content.__size = static_cast<int>(stream.size());
        EcgSoap::_ns1__TSUploadFile request;
        request.appId = Child(id);
        request.fileType = static_cast<int>(kind);
        request.originalFileName = Child(name);
        request.fileContent = &content;
        request.hospitalName = Child(hospital);
        EcgSoap::_ns1__TSUploadFileResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.TSUploadFile(&request, response); },
            [&] { return response.TSUploadFileResult; });
    });
}

// New entries are appended to files, and a reply that can't be read leaves the list as it was;
// ReadFileListReply keeps both rules.
int CEcgTeleconsult::TSGetFileList(const std::u16string& appId, std::vector<tagFileList>& files)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__TSGetFileList request;
        request.appId = Child(id);
        EcgSoap::_ns1__TSGetFileListResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.TSGetFileList(&request, response); },
            [&] { return ReadFileListReply(response.TSGetFileListResult, files); });
    });
}

// Returns an array the caller owns and must free with delete[], or null on failure. *size is
// written only on success, so it must not be read when the result is null.
unsigned char* CEcgTeleconsult::TSGetFile(int fileId, uint64_t* size)
{
    return Guarded(static_cast<unsigned char*>(nullptr), [&]() -> unsigned char* {
        EcgSoap::_ns1__TSGetFile request;
        request.fileId = fileId;
        EcgSoap::_ns1__TSGetFileResponse response;
        // Declared outside the callback so the content outlives it, and held by a unique_ptr so it
        // is freed if anything throws before the release.
        std::unique_ptr<unsigned char[]> buffer;
        uint64_t length = 0;
        // The outcome of the exchange is not kept: a filled buffer is the sign of success from
        // here on.
        d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.TSGetFile(&request, response); },
            [&] {
                // The content is always a zlib stream here; the result text only has to be there.
                const char* marker = response.TSGetFileResult;
                const EcgSoap::xsd__base64Binary* content = response.fileContent;
                // The size is checked for a negative value before its cast to size_t. A size of 0
                // passes even with a null pointer and is left to the inflate step to judge.
                if (marker == nullptr || *marker == '\0' || content == nullptr
                    || content->__size < 0 || (content->__size > 0 && content->__ptr == nullptr))
                    return 1;
                buffer = InflateDownloadBuffer(content->__ptr,
                                               static_cast<std::size_t>(content->__size),
                                               d->limits.maxDownloadBytes, length);
                return buffer ? 0 : 1;
            });
        if (buffer && size != nullptr)
            *size = length;
        return buffer.release();
    });
}

}  // namespace teleconsult
