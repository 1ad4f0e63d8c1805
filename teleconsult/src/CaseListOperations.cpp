// Case lists, application states, audit and consultation hand-over, and the server settings
// queries of the client object.
#include "ClientImpl.h"
#include "RecordJson.h"
#include "ResultJson.h"
#include "TextConvert.h"

#include <cmath>

namespace teleconsult {

// Parses the reply before touching result: a 1 return leaves Count, Total and the arrays as the
// caller set them. On success it returns 0, and an empty page still sets Count to 0 and Total to
// the server's figure.
int client_detail::ReadCaseListPage(const char* reply, int total,
                                    const tagQueryConditon& condition, tagQueryResult& result)
{
    Json::Value rows;
    if (reply == nullptr || *reply == '\0' || !ParseJsonText(reply, rows))
        return 1;
    // A list is an array; null or a scalar is an empty page; an object is no list.
    if (rows.isObject())
        return 1;
    // Asked only of an array; a null or scalar reply counts as zero rows sent.
    const Json::ArrayIndex sent = rows.isArray() ? rows.size() : 0;
    // The caller's arrays hold PageSize rows: rows beyond that are dropped, and Count tells how
    // many were stored.
    Json::ArrayIndex room =
        condition.PageSize > 0 ? static_cast<Json::ArrayIndex>(condition.PageSize) : 0;
    // One missing array is enough to store nothing, since each row fills all three. The call still
    // succeeds, with Count 0 and Total set.
    if (result.CheckLists == nullptr || result.Patients == nullptr || result.DeviceSets == nullptr)
        room = 0;
    // With 50 rows sent and a PageSize of 20, 20 are stored; with 7 sent, 7 are. A zero or
    // negative PageSize has already become 0, so the unsigned room never wraps to a huge number.
    const Json::ArrayIndex stored = std::min(sent, room);
    for (Json::ArrayIndex i = 0; i < stored; ++i) {
        const Json::Value& row = rows[i];
        // One JSON row feeds three records at the same index, so entry i of each array describes
        // the same application.
        JsonToCheckListEx(row, result.CheckLists[i]);
        JsonToPatient(row, result.Patients[i]);
        JsonToDeviceSet(row, result.DeviceSets[i]);
    }
    // Set only after every row is converted: if a conversion throws, Count and Total keep their
    // old values, though earlier array entries may already be overwritten.
    result.Count = static_cast<int32_t>(stored);
    result.Total = total;
    return 0;
}

// Sends the condition as JSON text, with ValidItem and the query type as separate request fields.
// Returns the exchange's code when that fails, otherwise what ReadCaseListPage returns.
int CEcgTeleconsult::GetApplicationList(int hospitalId, int queryType,
                                        const tagQueryConditon& condition,
                                        tagQueryResult& result)
{
    return Guarded(kInternalFailure, [&] {
        Json::Value query;
        QueryConditionToJson(condition, query);
        // Assigned after the conversion, so the hospitalId argument replaces any HospitalId the
        // conversion may have written.
        query["HospitalId"] = hospitalId;
        // A named string, because the request keeps only a pointer into it and it has to outlive
        // the exchange.
        std::string text = WriteJsonText(query);
        EcgSoap::_ns1__GetApplicationList request;
        request.queryConditionJson = Child(text);
        request.nValidItem = condition.ValidItem;
        request.nQueryType = queryType;
        EcgSoap::_ns1__GetApplicationListResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetApplicationList(&request, response); },
            [&] {
                // Runs inside the exchange because the reply text belongs to the context, which
                // releases it when MainExchange returns.
                return ReadCaseListPage(response.GetApplicationListResult, response.total,
                                        condition, result);
            });
    });
}

// Only reports the new state to the server through SetAppState and returns that call's result.
int CEcgTeleconsult::PrintReport(const std::u16string& appId)
{
    // The state of a printed report.
    constexpr int kPrintedState = 7;
    return SetAppState(appId, kPrintedState);
}

// The returned int is either the exchange's failure code or, once a reply was read, the server's
// own result, passed on unchanged.
int CEcgTeleconsult::SetAppState(const std::u16string& appId, int state)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__SetAppState request;
        request.appId = Child(id);
        request.stateValue = state;
        EcgSoap::_ns1__SetAppStateResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.SetAppState(&request, response); },
            [&] { return response.SetAppStateResult; });
    });
}

// appId is only read here; nothing from the reply is written back to it.
int CEcgTeleconsult::SubmitPendingApplication(std::u16string& appId, int doctorId)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__SubmitPendingApplication request;
        request.appId = Child(id);
        request.docId = doctorId;
        EcgSoap::_ns1__SubmitPendingApplicationResponse response;
        return d->MainExchange(
            true,
            [&](Proxy& proxy) { return proxy.SubmitPendingApplication(&request, response); },
            [&] { return response.SubmitPendingApplicationResult; });
    });
}

// Sends the hospital ids as a JSON array built by hand: 3 and 12 become [3,12], and an empty
// vector becomes [].
int CEcgTeleconsult::SubmitConsultationApplication(std::u16string& appId,
                                                   std::vector<int>& hospitalIds)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        std::string hospitals = "[";
        for (std::size_t i = 0; i < hospitalIds.size(); ++i) {
            if (i > 0)
                hospitals += ',';
            hospitals += std::to_string(hospitalIds[i]);
        }
        hospitals += ']';
        EcgSoap::_ns1__SubmitConsultationApplication request;
        request.appId = Child(id);
        request.consultationHospitalJson = Child(hospitals);
        EcgSoap::_ns1__SubmitConsultationApplicationResponse response;
        return d->MainExchange(
            true,
            [&](Proxy& proxy) { return proxy.SubmitConsultationApplication(&request, response); },
            [&] { return response.SubmitConsultationApplicationResult; });
    });
}

// Returns 0 with an output unchanged when its member is absent or null, so a caller can preset
// defaults. port may be null; a Port in the reply is still checked then, and a malformed one fails
// the call.
int CEcgTeleconsult::GetIpPort(std::u16string& address, int* port)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetIPPort request;
        EcgSoap::_ns1__GetIPPortResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetIPPort(&request, response); },
            [&] {
                const char* reply = response.GetIPPortResult;
                Json::Value root;
                if (reply == nullptr || *reply == '\0' || !ParseJsonText(reply, root))
                    return 1;
                // A reply of JSON null is a success without settings: both outputs stay as they
                // were.
                if (root.isNull())
                    return 0;
                if (!root.isObject())
                    return 1;
                // Both members are checked before either output changes: a reply of the wrong
                // shape leaves both as the caller set them.
                const Json::Value* addressValue = root.find("IPAddress", "IPAddress" + 9);
                const Json::Value* portValue = root.find("Port", "Port" + 4);
                std::u16string newAddress;
                bool haveAddress = false;
                if (addressValue != nullptr && !addressValue->isNull()) {
                    if (!ReadTextMember(root, "IPAddress", newAddress))
                        return 1;
                    haveAddress = true;
                }
                int newPort = 0;
                bool havePort = false;
                if (portValue != nullptr && !portValue->isNull()) {
                    if (portValue->isBool()) {
                        newPort = portValue->asBool() ? 1 : 0;
                    } else if (portValue->isNumeric()) {
                        // The fraction is cut before the range test, so 8080.9 gives 8080.
                        const double whole = std::trunc(portValue->asDouble());
                        // Written as a negated range so that NaN, which fails every comparison, is
                        // rejected too; converting a value outside int would be undefined.
                        if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
                            return 1;
                        newPort = static_cast<int>(whole);
                    } else {
                        return 1;
                    }
                    havePort = true;
                }
                // The address goes first because copying it can throw; the port is then still
                // untouched.
                if (haveAddress)
                    address = newAddress;
                if (havePort && port != nullptr)
                    *port = newPort;
                return 0;
            });
    });
}

// Returns 0 only for an accepted password. A refusal gives 1, and a failed exchange gives its own
// nonzero code, so callers must test for 0.
int CEcgTeleconsult::ValidateAdvancedSettingPassword(int hospitalId,
                                                     const std::u16string& password)
{
    return Guarded(kInternalFailure, [&] {
        std::string secret = WideToUtf8String(password);
        EcgSoap::_ns1__CheckSeniorSetPassword request;
        request.hospitalId = hospitalId;
        request.password = Child(secret);
        EcgSoap::_ns1__CheckSeniorSetPasswordResponse response;
        return d->MainExchange(
            true,
            [&](Proxy& proxy) {
                const int code = proxy.CheckSeniorSetPassword(&request, response);
                // Waits until the call has returned, since request.password points into this
                // buffer while the request is written. It runs for failed exchanges as well.
                std::fill(secret.begin(), secret.end(), '\0');
                return code;
            },
            // The result element defaults to 1 when the reply lacks it (see the service's
            // interface header): a password counts as accepted only on the server's explicit 0.
            [&] { return response.CheckSeniorSetPasswordResult == 0 ? 0 : 1; });
    });
}

}  // namespace teleconsult
