/*
 * Turns a diagnosis result into JSON and back, and a case-list query into the JSON sent to the
 * service. On the way out, fixed UTF-16 fields pass through FieldText and WideToUtf8String, so a
 * text ends at its terminator or at the field's capacity. On the way in, the lenient member
 * readers decide key by key, so a reply with only some keys updates only those members. The two
 * text buffers of a result belong to the caller: a null one is written as "" and skipped when
 * reading.
 */
#include "ResultJson.h"

#include "RecordJson.h"
#include "TextConvert.h"

#include <cstdio>

namespace teleconsult {
namespace {

// The text of a caller buffer of `capacity` units, up to its terminator (or its end); a zero
// length field means no text, whatever the buffer holds.
std::string BufferText(const char16_t* buffer, int32_t length, int32_t capacity)
{
    // The length only says whether there is a text: 5 and 500 give the same output, because the
    // terminator or the capacity sets the end.
    if (buffer == nullptr || length == 0)
        return {};
    return WideToUtf8String(FieldText(buffer, static_cast<std::size_t>(capacity)));
}

// Reads into a local text first, so a missing or unsuitable member leaves both the buffer and its
// length untouched.
void ResultJsonReadText(const Json::Value& object, const char* key, char16_t* buffer, int32_t capacity,
              int32_t& length)
{
    std::u16string text;
    if (buffer == nullptr || !ReadTextMember(object, key, text))
        return;
    CopyToField(text, buffer, static_cast<std::size_t>(capacity));
    // Counted from the stored field, not from the incoming text, because CopyToField may cut: 2000
    // units read into a buffer of 1024 give 1023, or 1022 when the cut would split a surrogate
    // pair.
    length = static_cast<int32_t>(FieldText(buffer, static_cast<std::size_t>(capacity)).size());
}

// Keeps the low 16 bits instead of rejecting large numbers: 70000 is stored as 4464, and -1 stays
// -1. The unsigned steps make the narrowing explicit.
void ReadShort(const Json::Value& object, const char* key, int16_t& field)
{
    int32_t value;
    if (ReadSignedMember(object, key, value))
        field = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

std::string FieldUtf8(const char16_t* field, std::size_t capacity)
{
    return WideToUtf8String(FieldText(field, capacity));
}

// Takes the capacity from the array type, so a field's declared size cannot drift from the one
// used here; a bare pointer does not match this overload.
template <std::size_t N>
std::string FieldUtf8(const char16_t (&field)[N])
{
    return FieldUtf8(field, N);
}

// Unlike FormatServiceDateTime, the year is padded to two digits as well, so an all-zero time
// gives "00-00-00 00:00:00".
std::string QueryTime(const QuerySystemTime& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text;
}

}  // namespace

void EcgResultToJson(const tagECGResult& result, Json::Value& object)
{
    const tagECGMeasurements& m = result.Measurements;
    object["Rate"] = Json::Int(m.Rate);
    object["PRInterval"] = Json::Int(m.PRInterval);
    object["QRSDuration"] = Json::Int(m.QRSDuration);
    object["QTInterval"] = Json::Int(m.QTInterval);
    object["QTcInterval"] = Json::Int(m.QTcInterval);
    object["PAxes"] = Json::Int(m.PAxes);
    object["QRSAxes"] = Json::Int(m.QRSAxes);
    object["TAxes"] = Json::Int(m.TAxes);
    object["PDuration"] = Json::Int(m.PDuration);
    object["RV5"] = static_cast<double>(m.RV5);
    object["SV1"] = static_cast<double>(m.SV1);
    object["Diagnosis"] = BufferText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity);
    object["Feature"] = BufferText(result.Feature, result.FeatureLength, kEcgFeatureCapacity);
}

void JsonToEcgResult(const Json::Value& object, tagECGResult& result)
{
    tagECGMeasurements& m = result.Measurements;
    ResultJsonReadText(object, "Diagnosis", result.Diagnosis, kEcgDiagnosisCapacity, result.DiagnosisLength);
    ResultJsonReadText(object, "Feature", result.Feature, kEcgFeatureCapacity, result.FeatureLength);
    ReadShort(object, "Rate", m.Rate);
    ReadShort(object, "PRInterval", m.PRInterval);
    ReadShort(object, "QRSDuration", m.QRSDuration);
    ReadShort(object, "PDuration", m.PDuration);
    ReadShort(object, "QTInterval", m.QTInterval);
    ReadShort(object, "QTcInterval", m.QTcInterval);
    ReadShort(object, "PAxes", m.PAxes);
    ReadShort(object, "QRSAxes", m.QRSAxes);
    ReadShort(object, "TAxes", m.TAxes);
    ReadFloatMember(object, "RV5", m.RV5);
    ReadFloatMember(object, "SV1", m.SV1);
}

void QueryConditionToJson(const tagQueryConditon& q, Json::Value& object)
{
    const tagECGCheckList& c = q.CheckList;
    object["ApplicationId"] = FieldUtf8(c.ApplicationId);
    object["MedicalType"] = Json::UInt(c.MedicalType);
    object["PrintStatus"] = Json::UInt(c.PrintStatus);
    object["HospitalizedNo"] = FieldUtf8(c.HospitalizedNo);
    object["OutpatientNo"] = FieldUtf8(c.OutpatientNo);
    object["MedicareNo"] = FieldUtf8(c.MedicareNo);
    object["Ward"] = FieldUtf8(c.Ward);
    object["BedNo"] = FieldUtf8(c.BedNo);
    object["PatientNo"] = FieldUtf8(c.PatientNo);
    object["AdviceDept"] = FieldUtf8(c.AdviceDept);
    object["AdviceDoctor"] = FieldUtf8(c.AdviceDoctor);
    object["ReportDoctor"] = FieldUtf8(c.ReportDoctor);
    object["CollectDoctor"] = FieldUtf8(c.CollectDoctor);
    object["DeviceId"] = FieldUtf8(c.DeviceId);
    object["FirstName"] = FieldUtf8(q.Patient.FirstName);
    object["LastName"] = FieldUtf8(q.Patient.LastName);
    object["Sex"] = Json::UInt(q.Patient.Sex);
    object["PageIndex"] = Json::Int(q.PageIndex);
    object["PageSize"] = Json::Int(q.PageSize);
    object["CheckBeginTime"] = QueryTime(q.CheckBeginTime);
    object["CheckEndTime"] = QueryTime(q.CheckEndTime);
    object["OrderField"] = FieldUtf8(q.OrderField);
    // Unit by unit, case matters: only "ASC" is ascending.
    object["Order"] = FieldText(q.Order, std::size(q.Order)) == u"ASC" ? 0 : 1;
    object["IsWarning"] = Json::Int(q.IsWarning);
    object["FromAnXin"] = Json::Int(q.FromAnXin);
    object["CheckItem"] = Json::Int(q.CheckItem);
    object["State"] = Json::Int(q.State);
}

}  // namespace teleconsult
