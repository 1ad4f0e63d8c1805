// The blood-pressure and blood-glucose readings of an application.
#include "ClientImpl.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <cmath>
#include <cstring>

namespace teleconsult {
namespace {

const Json::Value* BloodPressurePresent(const Json::Value& row, const char* key)
{
    if (!row.isObject())
        return nullptr;
    const Json::Value* value = row.find(key, key + std::char_traits<char>::length(key));
    return value != nullptr && !value->isNull() ? value : nullptr;
}

// A pressure as a floating-point number cut toward zero; one that is no number or does not fit
// the 16-bit field leaves it 0.
void ReadPressure(const Json::Value& row, const char* key, int16_t& field)
{
    const Json::Value* value = BloodPressurePresent(row, key);
    if (value == nullptr || !(value->isNumeric() || value->isBool()))
        return;
    const double whole = std::trunc(value->isBool() ? (value->asBool() ? 1.0 : 0.0)
                                                    : value->asDouble());
    if (whole >= -32768.0 && whole <= 32767.0)
        field = static_cast<int16_t>(whole);
}

}  // namespace

int CEcgTeleconsult::GetPatientBpBgList(const std::u16string& appId,
                                        std::vector<ECGCheckListEx>& rows)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetBPAndBGData request;
        request.appId = Child(id);
        EcgSoap::_ns1__GetBPAndBGDataResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetBPAndBGData(&request, response); },
            [&] {
                const char* text = response.GetBPAndBGDataResult;
                Json::Value readings;
                if (text == nullptr || *text == '\0' || !ParseJsonText(text, readings))
                    return 1;
                // A list is an array; null or a scalar holds no readings; an object is no list.
                if (readings.isObject())
                    return 1;
                std::vector<ECGCheckListEx> added;
                if (readings.isArray())
                    added.reserve(readings.size());
                for (const Json::Value& reading : readings) {
                    ECGCheckListEx row;
                    std::memset(&row, 0, sizeof row);  // padding included: rows compare whole
                    ReadPressure(reading, "DBP", row.DBP);
                    ReadPressure(reading, "SBP", row.SBP);
                    // Glucose keeps its decimals (mmol/L): 5.6 stays 5.6.
                    ReadFloatMember(reading, "BG", row.BG);
                    std::u16string uploaded;
                    if (ReadTextMember(reading, "UploadTime", uploaded))
                        CopyToField(uploaded, row.UploadTimeText, 32);
                    added.push_back(row);
                }
                rows.insert(rows.end(), added.begin(), added.end());
                return 0;
            });
    });
}

}  // namespace teleconsult
