/*
 * Converts the records of the service to and from JSON trees, and those trees to and from text. On
 * the way out a ToJson function fills an object and WriteJsonText turns it into text; on the way
 * in ParseJsonText shortens and parses the text, and a JsonTo function copies the members into a
 * record. The readers change a field only when its member is present and of a usable type, so a
 * record must be initialised before it is read into. Dates are text in JSON and packed 64-bit
 * numbers in the records. Nothing is kept between calls.
 */
#include "RecordJson.h"

#include "TextConvert.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace teleconsult {
namespace {

// N is deduced from the array itself, so the capacity handed to FieldText can't disagree with the
// field, and a bare pointer does not compile.
template <std::size_t N>
void PutText(Json::Value& object, const char* key, const char16_t (&field)[N])
{
    object[key] = WideToUtf8String(FieldText(field, N));
}

// A value of 0 is not left out but written as "0-00-00 00:00:00".
void PutDateTime(Json::Value& object, const char* key, PackedDateTime value)
{
    object[key] = WideToUtf8String(FormatServiceDateTime(value));
}

// A JSON number or boolean as a whole number in [-2^31, 2^32), a fraction cut toward zero.
bool WholeNumber(const Json::Value& value, int64_t& out)
{
    if (value.isBool()) {
        out = value.asBool() ? 1 : 0;
        return true;
    }
    // jsoncpp also answers true here for a real without a fraction, such as 3.0, so the double
    // branch below is left with fractions and very large numbers. The integer tests must come
    // first, because isDouble accepts integers too.
    if (value.isInt64()) {
        out = value.asInt64();
    } else if (value.isUInt64()) {
        return false;  // beyond 2^63: out of range either way
    } else if (value.isDouble()) {
        // Cut before the range test, so 4294967295.9 still passes as 4294967295 and -0.5 becomes
        // 0. The test must precede the cast, since converting a double that int64_t can't hold is
        // undefined.
        const double d = std::trunc(value.asDouble());
        if (!std::isfinite(d) || d < -2147483648.0 || d > 4294967295.0)
            return false;
        out = static_cast<int64_t>(d);
        return true;
    } else {
        return false;
    }
    // The number has already been stored when the range test fails, so callers must use out only
    // after a true result.
    return out >= -2147483648LL && out <= 4294967295LL;
}

// Makes a non-object, an absent key and a JSON null look the same to the readers. The object test
// comes first because jsoncpp's find does not accept other types such as arrays or strings. The
// pointer leads into the tree and is good only while the object lives unchanged.
const Json::Value* Member(const Json::Value& object, const char* key)
{
    if (!object.isObject())
        return nullptr;
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    if (value == nullptr || value->isNull())
        return nullptr;
    return value;
}

// Reads into a 32-bit local first, so fields of different widths can share one reader. For a
// one-byte field the number 300 ends up as 44, while a missing member leaves the field alone.
template <typename Field>
void ReadSigned(const Json::Value& object, const char* key, Field& field)
{
    int32_t value;
    if (ReadSignedMember(object, key, value))
        field = static_cast<Field>(value);  // the field keeps the low bits
}

// A negative number wraps: -1 is read as 4294967295, and a 16-bit field then holds 65535.
template <typename Field>
void ReadUnsigned(const Json::Value& object, const char* key, Field& field)
{
    uint32_t value;
    if (ReadUnsignedMember(object, key, value))
        field = static_cast<Field>(value);  // the field keeps the low bits
}

template <std::size_t N>
void ReadText(const Json::Value& object, const char* key, char16_t (&field)[N])
{
    std::u16string text;
    if (ReadTextMember(object, key, text))
        CopyToField(text, field, N);
}

// An empty text sets the field to 0, whereas a missing member or one that is not text keeps the
// old date.
void ReadDateTime(const Json::Value& object, const char* key, PackedDateTime& field)
{
    std::u16string text;
    if (ReadTextMember(object, key, text))
        field = ParseServiceDateTime(text);
}

// Only ASCII digits count; digits of other scripts act as separators in ParseServiceDateTime.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

bool ReadSignedMember(const Json::Value& object, const char* key, int32_t& value)
{
    const Json::Value* member = Member(object, key);
    int64_t number;
    if (member == nullptr || !WholeNumber(*member, number))
        return false;
    // Goes through uint32_t to keep the low 32 bits, so a service that sends 4294967295 for a
    // signed member is read as -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(number));
    return true;
}

bool ReadUnsignedMember(const Json::Value& object, const char* key, uint32_t& value)
{
    const Json::Value* member = Member(object, key);
    int64_t number;
    if (member == nullptr || !WholeNumber(*member, number))
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// Does not go through WholeNumber, so fractions survive and its whole-number range does not apply.
// Booleans count as 1 and 0, as they do in the integer readers.
bool ReadFloatMember(const Json::Value& object, const char* key, float& value)
{
    const Json::Value* member = Member(object, key);
    if (member == nullptr || !(member->isNumeric() || member->isBool()))
        return false;
    value = member->isBool() ? (member->asBool() ? 1.0f : 0.0f)
                             : static_cast<float>(member->asDouble());
    return true;
}

// Numbers are not turned into text: a member sent as 12 instead of "12" counts as missing.
bool ReadTextMember(const Json::Value& object, const char* key, std::u16string& value)
{
    const Json::Value* member = Member(object, key);
    if (member == nullptr || !member->isString())
        return false;
    const char* begin = nullptr;
    const char* end = nullptr;
    // Taking both ends of the text keeps any NUL inside it, where a plain C string would stop.
    // ParseServiceDateTime cuts at such a NUL itself.
    member->getString(&begin, &end);
    value = Utf8ToWString(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return true;
}

// The packed value holds, from the top, 16 bits of year, 8 of month, 8 of day, 16 of hour, 8 of
// minute and 8 of second. So 0x07E8030F00090507 gives "2024-03-15 09:05:07". The parts are printed
// as they stand, without a calendar check.
std::u16string FormatServiceDateTime(PackedDateTime value)
{
    // The longest result has five digits each for year and hour and three for the other parts, 27
    // characters with the separators, so nothing is cut off.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d",
                  static_cast<int>((value >> 48) & 0xFFFF), static_cast<int>((value >> 40) & 0xFF),
                  static_cast<int>((value >> 32) & 0xFF), static_cast<int>((value >> 16) & 0xFFFF),
                  static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
    std::u16string text;
    for (const char* p = buffer; *p; ++p)
        text.push_back(static_cast<char16_t>(*p));
    return text;
}

// Reverses FormatServiceDateTime but is looser about the separators: "2024-03-15T09:05:07" gives
// the same value as the form with a space. "2024-03" gives year and month with all else 0. An
// empty text gives 0, which callers can't tell from a text without numbers.
PackedDateTime ParseServiceDateTime(std::u16string_view text)
{
    const auto zero = text.find(u'\0');
    if (zero != std::u16string_view::npos)
        text = text.substr(0, zero);
    if (text.empty())
        return 0;
    // Six numbers in the manner of "%hd%*[^0-9]%hd...": a number may have leading white space and a
    // sign; between two numbers stands a run of one or more non-digits. Scanning stops at the first
    // missing piece and the remaining numbers stay 0.
    uint16_t parts[6] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            const std::size_t start = pos;
            // This run also swallows blanks and signs, so the space and sign handling below has an
            // effect only on the first number. "2024--3" therefore yields month 3, not a negative
            // one.
            while (pos < text.size() && !IsDigit(text[pos]))
                ++pos;
            if (pos == start || pos == text.size())
                break;
        }
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            negative = text[pos] == u'-';
            ++pos;
        }
        if (pos == text.size() || !IsDigit(text[pos]))
            break;
        uint32_t number = 0;
        while (pos < text.size() && IsDigit(text[pos])) {
            // Unsigned arithmetic, so a very long run of digits wraps instead of overflowing with
            // undefined behaviour. The cast below then keeps 16 bits: 70000 becomes 4464, and a
            // leading "-1" becomes 65535.
            number = number * 10 + static_cast<uint32_t>(text[pos] - u'0');
            ++pos;
        }
        parts[i] = static_cast<uint16_t>(negative ? 0u - number : number);
    }
    // The parts are added, not masked, so one above 255 carries into its neighbour: hour 9 with
    // minute 300 packs as hour 10, minute 44. Date and time are built in separate 32-bit numbers,
    // so a carry out of the hour never reaches the day.
    const uint32_t date = ((static_cast<uint32_t>(parts[0]) << 8) + parts[1]) * 256u + parts[2];
    const uint32_t time = ((static_cast<uint32_t>(parts[3]) << 8) + parts[4]) * 256u + parts[5];
    return (static_cast<uint64_t>(date) << 32) | time;
}

// Writes every member whatever its value, except blood glucose, the two blood pressures and the
// emergency level, which depend on validItems. Those are left out when their bit is clear, so the
// receiver can tell "not given" from 0.
void CheckListToJson(const tagECGCheckList& c, Json::Value& o, uint32_t validItems)
{
    PutText(o, "ApplicationId", c.ApplicationId);
    o["Pacemaker"] = static_cast<int>(c.Pacemaker);
    o["CheckItem"] = static_cast<int>(c.CheckItem);
    o["ApplicationType"] = static_cast<int>(c.ApplicationType);
    o["MedicalType"] = static_cast<int>(c.MedicalType);
    o["DataSrc"] = static_cast<int>(c.DataSrc);
    PutDateTime(o, "CollectTime", c.CollectTime);
    PutDateTime(o, "ReportTime", c.ReportTime);
    PutDateTime(o, "PrintDate", c.PrintDate);
    PutDateTime(o, "AdviceTime", c.AdviceTime);
    PutDateTime(o, "AppointmentTime", c.AppointmentTime);
    // Written as unsigned, so a value of 2^31 or more goes out as a positive number, which the
    // unsigned reader accepts.
    o["State"] = Json::UInt(c.State);
    o["DeviceType"] = Json::UInt(c.DeviceType);
    PutText(o, "HospitalizedNo", c.HospitalizedNo);
    PutText(o, "OutpatientNo", c.OutpatientNo);
    PutText(o, "MedicalRecordNo", c.MedicalRecordNo);
    PutText(o, "MedicareNo", c.MedicareNo);
    PutText(o, "Ward", c.Ward);
    PutText(o, "BedNo", c.BedNo);
    PutText(o, "PatientNo", c.PatientNo);
    PutText(o, "HospitalName", c.HospitalName);
    PutText(o, "AdviceDept", c.AdviceDept);
    PutText(o, "AdviceDoctor", c.AdviceDoctor);
    PutText(o, "ReportDoctor", c.ReportDoctor);
    PutText(o, "RefPhysician", c.RefPhysician);
    PutText(o, "CollectDoctor", c.CollectDoctor);
    o["AdviceDoctorID"] = Json::UInt(c.AdviceDoctorID);
    PutText(o, "AdviceNo", c.AdviceNo);
    PutText(o, "DeviceId", c.DeviceId);
    PutText(o, "UserDef1", c.UserDef1);
    PutText(o, "UserDef2", c.UserDef2);
    PutText(o, "UserDef3", c.UserDef3);
    PutText(o, "ClinicalInfo", c.ClinicalInfo);
    PutText(o, "Remark", c.Remark);
    if (validItems & kValidItemBloodGlucose)
        o["BG"] = static_cast<double>(c.BG);
    // One bit covers both pressures, so they are sent together or not at all.
    if (validItems & kValidItemBloodPressure) {
        o["DBP"] = static_cast<int>(c.DBP);
        o["SBP"] = static_cast<int>(c.SBP);
    }
    if (validItems & kValidItemEmergency)
        o["EmergencyLevel"] = Json::UInt(c.EmergencyLevel);
}

// There is no mask for patients: empty texts and zeros are written too. JsonToPatient looks for
// the same keys, so a key renamed here must be renamed there.
void PatientToJson(const tagECGPatient& p, Json::Value& o)
{
    PutText(o, "PatientId", p.PatientId);
    PutText(o, "IdNum", p.IdNum);
    PutText(o, "FirstName", p.FirstName);
    PutText(o, "LastName", p.LastName);
    PutText(o, "Address", p.Address);
    PutText(o, "Email", p.Email);
    PutText(o, "Nation", p.Nation);
    PutText(o, "IDNo", p.IDNo);
    PutText(o, "Phone", p.Phone);
    PutText(o, "DrugTherapy", p.DrugTherapy);
    PutText(o, "RiskFactor", p.RiskFactor);
    PutText(o, "Symptom", p.Symptom);
    PutText(o, "Career", p.Career);
    o["Sex"] = static_cast<int>(p.Sex);
    o["Age"] = Json::UInt(p.Age);
    o["Height"] = static_cast<int>(p.Height);
    o["Weight"] = static_cast<int>(p.Weight);
    PutDateTime(o, "Birthdate", p.Birthdate);
    o["BloodPressure"] = Json::UInt(p.BloodPressure);
    o["BloodType"] = static_cast<int>(p.BloodType);
    o["Race"] = static_cast<int>(p.Race);
    o["HeightUnit"] = static_cast<int>(p.HeightUnit);
    o["WeightUnit"] = static_cast<int>(p.WeightUnit);
}

void DeviceSetToJson(const tagDeviceSet& d, Json::Value& o)
{
    o["DeviceSetId"] = d.DeviceSetId;
    o["AnalFlag"] = static_cast<int>(d.AnalFlag);
    o["DayCount"] = static_cast<int>(d.DayCount);
    PutDateTime(o, "BeginTime", d.BeginTime);
    o["RecordLength"] = d.RecordLength;
    o["LeadType"] = static_cast<int>(d.LeadType);
    o["SampleRate"] = static_cast<int>(d.SampleRate);
    o["AdGain"] = static_cast<int>(d.AdGain);
    o["PaceSwitch"] = static_cast<int>(d.PaceSwitch);
    // JsonToDeviceSet reads the key in this same spelling; altering it on one side alone would
    // silently lose the value, as a missing member is no error.
    o["BatteyInfo"] = d.BatteyInfo;
    o["VlpSwitch"] = static_cast<int>(d.VlpSwitch);
    o["DayTimeInterval"] = d.DayTimeInterval;
    o["NightTimeInterval"] = d.NightTimeInterval;
    o["MeasureCount"] = d.MeasureCount;
}

// Reads more than CheckListToJson writes: the print status, hospital id, upload time and patient
// name occur only in this direction. It reports no failure, so a reply with none of the keys
// leaves the record unchanged.
void JsonToCheckListEx(const Json::Value& o, ECGCheckListEx& c)
{
    ReadText(o, "ApplicationId", c.ApplicationId);
    ReadSigned(o, "Pacemaker", c.Pacemaker);
    ReadSigned(o, "CheckItem", c.CheckItem);
    ReadSigned(o, "ApplicationType", c.ApplicationType);
    ReadSigned(o, "MedicalType", c.MedicalType);
    ReadUnsigned(o, "DataSrc", c.DataSrc);
    ReadSigned(o, "PrintStatus", c.PrintStatus);
    ReadDateTime(o, "CollectTime", c.CollectTime);
    ReadDateTime(o, "ReportTime", c.ReportTime);
    ReadDateTime(o, "PrintDate", c.PrintDate);
    ReadDateTime(o, "AdviceTime", c.AdviceTime);
    ReadDateTime(o, "AppointmentTime", c.AppointmentTime);
    ReadUnsigned(o, "State", c.State);
    ReadUnsigned(o, "DeviceType", c.DeviceType);
    ReadText(o, "HospitalizedNo", c.HospitalizedNo);
    ReadText(o, "OutpatientNo", c.OutpatientNo);
    ReadText(o, "MedicalRecordNo", c.MedicalRecordNo);
    ReadText(o, "MedicareNo", c.MedicareNo);
    ReadText(o, "Ward", c.Ward);
    ReadText(o, "BedNo", c.BedNo);
    ReadText(o, "PatientNo", c.PatientNo);
    ReadText(o, "HospitalName", c.HospitalName);
    ReadUnsigned(o, "HospitalId", c.HospitalId);
    ReadText(o, "AdviceDept", c.AdviceDept);
    ReadText(o, "AdviceDoctor", c.AdviceDoctor);
    ReadText(o, "ReportDoctor", c.ReportDoctor);
    ReadText(o, "RefPhysician", c.RefPhysician);
    ReadText(o, "CollectDoctor", c.CollectDoctor);
    ReadUnsigned(o, "AdviceDoctorID", c.AdviceDoctorID);
    ReadText(o, "AdviceNo", c.AdviceNo);
    ReadText(o, "DeviceId", c.DeviceId);
    ReadText(o, "UserDef1", c.UserDef1);
    ReadText(o, "UserDef2", c.UserDef2);
    ReadText(o, "UserDef3", c.UserDef3);
    ReadText(o, "ClinicalInfo", c.ClinicalInfo);
    ReadText(o, "Remark", c.Remark);
    ReadDateTime(o, "UploadTime", c.UploadTime);
    // From here to BG the members are optional when written, and no mask is consulted on reading.
    // Each is taken if present; otherwise the field keeps what the caller put there.
    ReadUnsigned(o, "EmergencyLevel", c.EmergencyLevel);
    ReadUnsigned(o, "DBP", c.DBP);
    ReadUnsigned(o, "SBP", c.SBP);
    ReadFloatMember(o, "BG", c.BG);
    std::u16string name;
    if (ReadTextMember(o, "PatientName", name)) {
        // Clears the whole field before the copy, so nothing of a longer earlier name can remain
        // behind a shorter one. This happens only when a name was sent; without one the old name
        // stays.
        std::fill(std::begin(c.PatientName), std::end(c.PatientName), u'\0');
        CopyToField(name, c.PatientName, std::size(c.PatientName));
    }
}

// Lays the members found over the record rather than replacing it, so reusing one record for
// several patients would carry over fields the next reply omits.
void JsonToPatient(const Json::Value& o, tagECGPatient& p)
{
    ReadText(o, "PatientId", p.PatientId);
    ReadText(o, "IdNum", p.IdNum);
    ReadText(o, "FirstName", p.FirstName);
    ReadText(o, "LastName", p.LastName);
    ReadText(o, "Address", p.Address);
    ReadText(o, "Email", p.Email);
    ReadText(o, "Nation", p.Nation);
    ReadText(o, "IDNo", p.IDNo);
    ReadText(o, "Phone", p.Phone);
    ReadText(o, "DrugTherapy", p.DrugTherapy);
    ReadText(o, "RiskFactor", p.RiskFactor);
    ReadText(o, "Symptom", p.Symptom);
    ReadText(o, "Career", p.Career);
    ReadSigned(o, "Sex", p.Sex);
    ReadUnsigned(o, "Age", p.Age);
    ReadUnsigned(o, "Height", p.Height);
    ReadUnsigned(o, "Weight", p.Weight);
    ReadDateTime(o, "Birthdate", p.Birthdate);
    ReadUnsigned(o, "BloodPressure", p.BloodPressure);
    ReadSigned(o, "BloodType", p.BloodType);
    ReadSigned(o, "Race", p.Race);
    ReadSigned(o, "HeightUnit", p.HeightUnit);
    ReadSigned(o, "WeightUnit", p.WeightUnit);
}

// Every number goes through the signed reader, which also accepts values up to 4294967295 and
// keeps their low bits. Only BeginTime arrives as text.
void JsonToDeviceSet(const Json::Value& o, tagDeviceSet& d)
{
    ReadSigned(o, "DeviceSetId", d.DeviceSetId);
    ReadSigned(o, "AnalFlag", d.AnalFlag);
    ReadSigned(o, "DayCount", d.DayCount);
    ReadDateTime(o, "BeginTime", d.BeginTime);
    ReadSigned(o, "RecordLength", d.RecordLength);
    ReadSigned(o, "LeadType", d.LeadType);
    ReadSigned(o, "SampleRate", d.SampleRate);
    ReadSigned(o, "AdGain", d.AdGain);
    ReadSigned(o, "PaceSwitch", d.PaceSwitch);
    ReadSigned(o, "BatteyInfo", d.BatteyInfo);
    ReadSigned(o, "VlpSwitch", d.VlpSwitch);
    ReadSigned(o, "DayTimeInterval", d.DayTimeInterval);
    ReadSigned(o, "NightTimeInterval", d.NightTimeInterval);
    ReadSigned(o, "MeasureCount", d.MeasureCount);
}

std::string WriteJsonText(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = true;
    // Seventeen significant digits are enough to read any double back exactly. The price is that a
    // float widened to double shows its rounding: a BG of 5.6 is written as 5.5999999046325684.
    builder["precision"] = 17;
    builder["precisionType"] = "significant";
    std::string text = Json::writeString(builder, value);
    text.push_back('\n');
    return text;
}

// Shortens each string literal, keys included, to at most limit bytes between its quotes. With
// limit 4, {"a":"abcdef"} becomes {"a":"abcd"}. An empty result means nothing had to be cut, not
// that the text was bad. It only tracks strings and comments and leaves checking the syntax to the
// parser.
std::string CutLongJsonTexts(std::string_view text, std::size_t limit)
{
    // Ranges [cut, resume) to leave out: the part of each over-long string literal past `limit`
    // bytes, up to its closing quote.
    std::vector<std::pair<std::size_t, std::size_t>> dropped;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // Comments must be stepped over because ParseJsonText allows them: a quote inside one
        // would otherwise be taken for the start of a string and shift all that follows.
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {  // comment to the end of the line
            while (i < n && text[i] != '\n' && text[i] != '\r')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {  // comment to "*/"
            const std::size_t end = text.find("*/", i + 2);
            // A comment without an end takes the rest of the text.
            i = end == std::string_view::npos ? n : end + 2;
            continue;
        }
        if (c != '"') {
            ++i;
            continue;
        }
        // A string literal: count its bytes one character or escape at a time.
        ++i;
        std::size_t length = 0;
        std::size_t cut = std::string_view::npos;
        while (i < n && text[i] != '"') {
            std::size_t step = 1;
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead == '\\')
                step = (i + 1 < n && text[i + 1] == 'u') ? 6 : 2;
            else if (lead >= 0xF0)
                step = 4;
            else if (lead >= 0xE0)
                step = 3;
            else if (lead >= 0xC0)
                step = 2;
            // A character or escape broken off at the end of the text must not carry i past n.
            step = std::min(step, n - i);
            // Only the first overrun sets the cut; the loop then goes on to find the closing
            // quote. With limit 4 and a text of "ab", a three-byte character and "d", the cut
            // falls before that character, as 2 + 3 exceeds 4, and "ab" remains.
            if (cut == std::string_view::npos && length + step > limit)
                cut = i;
            length += step;
            i += step;
        }
        if (cut != std::string_view::npos)
            dropped.emplace_back(cut, i);
        if (i < n)
            ++i;  // the closing quote
    }
    if (dropped.empty())
        return {};
    std::string out;
    std::size_t kept = n;
    for (const auto& [from, to] : dropped)
        kept -= to - from;
    out.reserve(kept);
    std::size_t at = 0;
    // The ranges were recorded during one forward scan, so they are in order and don't overlap,
    // and copying the gaps between them is enough.
    for (const auto& [from, to] : dropped) {
        out.append(text.substr(at, from - at));
        at = to;
    }
    out.append(text.substr(at));
    return out;
}

// Changes root only on success; on a syntax error the caller's tree stays as it was and the
// parser's message is dropped.
bool ParseJsonText(std::string_view text, Json::Value& root)
{
    // Texts beyond any field of the records are cut before parsing, so the parsed tree never
    // holds further copies of an over-long reply text.
    const std::string shortened = CutLongJsonTexts(text, kMaxJsonTextBytes);
    // From here text may point into shortened, which therefore has to stay alive until the parse
    // is done.
    if (!shortened.empty())
        text = shortened;
    Json::CharReaderBuilder builder;
    // Has to precede the settings below, since it would put the standard values back over them.
    Json::CharReaderBuilder::setDefaults(&builder.settings_);
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    // Permits a root that is neither object nor array, which ReadFileListReply relies on for a
    // reply of plain null.
    builder["strictRoot"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    Json::Value parsed;
    // jsoncpp reports bad syntax by returning false but throws when the nesting is too deep; both
    // end as a false result here.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    root = std::move(parsed);
    return true;
}

// Returns 0 on success and 1 for a missing, empty or unreadable reply or one of the wrong type.
// JSON null counts as a list without rows, so it succeeds and adds nothing.
int ReadFileListReply(const char* reply, std::vector<tagFileList>& files)
{
    Json::Value rows;
    if (reply == nullptr || *reply == '\0' || !ParseJsonText(reply, rows))
        return 1;
    if (!rows.isArray() && !rows.isNull())
        return 1;
    std::vector<tagFileList> added;
    // A row that is not an object still adds an entry: its reads find nothing, and the entry keeps
    // the values it was created with.
    for (const Json::Value& row : rows) {
        tagFileList entry;
        ReadSignedMember(row, "EcgRecordId", entry.EcgRecordId);
        ReadSignedMember(row, "FileType", entry.FileType);
        ReadTextMember(row, "FileName", entry.FileName);
        added.push_back(std::move(entry));
    }
    // Done only after all rows are read, so an exception while reading them leaves files
    // untouched. Existing entries stay, so reading the same reply twice lists its files twice.
    files.insert(files.end(), added.begin(), added.end());
    return 0;
}

}  // namespace teleconsult
