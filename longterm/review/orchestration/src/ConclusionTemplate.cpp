#include <HolterView/ConclusionTemplate.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace holter_view {
namespace {

std::string Int(long long value)
{
    return std::to_string(value);
}

std::string Fixed2(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// A word of the stored 328-byte overview block by its byte offset.
int32_t OverviewInt(const SOverViewInfo& overview, int offset)
{
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&overview) + offset, sizeof value);
    return value;
}

float OverviewFloat(const SOverViewInfo& overview, int offset)
{
    float value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&overview) + offset, sizeof value);
    return value;
}

// The clock time ("%H:%M:%S") of a sample of the analysed period.
std::string SampleTime(const SReportFieldData& data, int position)
{
    std::string text;
    CGlobe::Point2Time(text, CVelmoraDateTime(data.AnalysisBegin, 0), position, data.Case.Record.SampleRate,
                       "%H:%M:%S");
    return text;
}

// Recording length in whole seconds from the data file; 0 when channels or rate are unknown.
int64_t RecordingSeconds(const SReportFieldData& data)
{
    const int64_t channels = data.Wave.LeadType;
    const int64_t rate = data.Wave.SampleRate;
    if (channels <= 0 || rate <= 0 || data.DataFileBytes <= 0) return 0;
    return data.DataFileBytes / (2 * channels) / rate;
}

std::string Share(const SReportFieldData& data, int x, float scale, const char* sign)
{
    return ShareText(x, data.Overview.Beats, scale) + sign;
}

// Sum of the beat counts of the events of one type.
std::string EventBeatSum(const SReportFieldData& data, int type)
{
    long long sum = 0;
    if (const auto found = data.Events.find(type); found != data.Events.end())
        for (const SReportFieldEvent& event : found->second) sum += event.Count;
    return Int(sum);
}

// Lowest and highest heart rate at the begins of the events of one type: the first event sets
// both, later ones replace them only when strictly lower or higher.
struct SRateRange {
    int Lowest = 0;
    std::string LowestTime = "00:00:00";
    int Highest = 0;
    std::string HighestTime = "00:00:00";
};

SRateRange EventRates(const SReportFieldData& data, int type)
{
    SRateRange range;
    const auto found = data.Events.find(type);
    if (found == data.Events.end()) return range;
    bool first = true;
    for (const SReportFieldEvent& event : found->second) {
        if (first || event.BeginHR < range.Lowest) {
            range.Lowest = event.BeginHR;
            range.LowestTime = SampleTime(data, event.Begin);
        }
        if (first || event.BeginHR > range.Highest) {
            range.Highest = event.BeginHR;
            range.HighestTime = SampleTime(data, event.Begin);
        }
        first = false;
    }
    return range;
}

// The longest event of one type (the first of equal ones): its length in whole seconds and the
// time of its begin; 0 and "00:00:00" without events.
std::string LongestEvent(const SReportFieldData& data, int type, bool time)
{
    const auto found = data.Events.find(type);
    const SReportFieldEvent* longest = nullptr;
    if (found != data.Events.end())
        for (const SReportFieldEvent& event : found->second)
            if (!longest || event.End - event.Begin > longest->End - longest->Begin) longest = &event;
    if (!longest) return time ? "00:00:00" : "0";
    if (time) return SampleTime(data, longest->Begin);
    const int rate = data.Case.Record.SampleRate;
    return Int(rate > 0 ? (static_cast<long long>(longest->End) - longest->Begin) / rate : 0);
}

// The hour with the largest count at byte `offset` of its record (the first of equal ones): its
// count or its time; empty without hour records.
std::string BusiestHour(const SReportFieldData& data, int offset, bool time)
{
    if (!data.Hours || data.Hours->empty()) return {};
    auto count = [offset](const SHourHRInfo& hour) {
        int32_t value = 0;
        std::memcpy(&value, reinterpret_cast<const char*>(&hour) + offset, sizeof value);
        return value;
    };
    const SHourHRInfo* best = &data.Hours->front();
    for (const SHourHRInfo& hour : *data.Hours)
        if (count(hour) > count(*best)) best = &hour;
    return time ? SampleTime(data, best->Position) : Int(count(*best));
}

std::string STMinutes(const SReportFieldData& data)
{
    if (!data.STSamples) return {};
    const int64_t rate = data.Wave.SampleRate;
    return Int(rate > 0 ? *data.STSamples / rate / 60 : 0);
}

// The part of "%Y-%m-%d %H:%M:%S" of the recording begin: 0 behind the first blank, 1 before it,
// 2 whole.
std::string BeginTimePart(const SReportFieldData& data, int part)
{
    const std::string whole = CVelmoraDateTime::TimeToString(data.Case.Record.BeginRecordTime, "%Y-%m-%d %H:%M:%S");
    const auto blank = whole.find(' ');
    if (part == 2) return whole;
    if (blank == std::string::npos) return part == 0 ? std::string() : whole;
    return part == 0 ? whole.substr(blank + 1) : whole.substr(0, blank);
}

std::string TwoDigits(long long value)
{
    return (value < 10 ? "0" : "") + Int(value);
}

// The number of a token as a C run-time integer parse reads it: blanks, a sign, digits; 0 when
// there are none; clamped to the int range.
int TokenNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max()) return negative ? std::numeric_limits<int>::min()
                                                                     : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string ShareText(int x, int beats, float scale)
{
    if (beats == 0) return "0";
    const float value = static_cast<float>(x) / static_cast<float>(beats) * scale;
    const double magnitude = std::fabs(static_cast<double>(value));
    char buffer[64];
    if (magnitude >= 100 || magnitude == 0) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    } else if (magnitude < 1e-4) {
        // Two significant digits in plain decimal form.
        const int digits = 1 - static_cast<int>(std::floor(std::log10(magnitude)));
        std::snprintf(buffer, sizeof buffer, "%.*f", digits, static_cast<double>(value));
        std::string text = buffer;
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2g", static_cast<double>(value));
    }
    return buffer;
}

std::string ReportFieldValue(const SReportFieldData& data, int n)
{
    const SPatientInfo& patient = data.Case.Patient;
    const SRecordInfo& record = data.Case.Record;
    const SOverViewInfo& o = data.Overview;
    auto O = [&o](int offset) { return OverviewInt(o, offset); };
    auto T = [&data](int position) { return SampleTime(data, position); };
    auto firstCharacterLength = [&patient]() -> std::size_t {
        // The first character of the UTF-8 name, with all its bytes.
        if (patient.Name.empty()) return 0;
        std::size_t length = 1;
        while (length < patient.Name.size() && (static_cast<unsigned char>(patient.Name[length]) & 0xC0) == 0x80)
            ++length;
        return length;
    };
    const int64_t seconds = RecordingSeconds(data);

    switch (n) {
    case 0: return patient.Name;
    case 1: return patient.Name.substr(0, firstCharacterLength());
    case 2: return patient.Name.substr(firstCharacterLength());
    case 3: return data.Case.PatientNo;
    case 4: return CLoadStringFromRc::LoadRcString(patient.Sex != 0 ? 45707 : 45708);
    case 5: return Int(patient.Age);
    case 6: return CVelmoraDateTime::TimeToString(patient.Birthdate, "%Y-%m-%d");
    case 7: return Int(patient.Height);
    case 8: return Int(patient.Weight);
    case 9: return data.Case.AdviceDoctor.DoctorName;
    case 10: return data.Case.ReportDoctor.DoctorName;
    case 11: return BeginTimePart(data, 0);
    case 12: return BeginTimePart(data, 1);
    case 13: return BeginTimePart(data, 2);
    case 14: return CLoadStringFromRc::LoadRcString(record.PaceSwitch != 0 ? 45709 : 45710);
    case 15: return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60);
    case 16: return FormatRcString(45712, "%dh", {static_cast<long>(seconds / 3600)});
    case 17: return FormatRcString(45713, "%dmin", {static_cast<long>(seconds % 3600 / 60)});
    case 18: return Int(seconds / 60);
    case 19: return FormatRcString(45714, "%d", {static_cast<int>(record.LeadType)});
    case 20: return CVelmoraDateTime::TimeToString(record.PrintTime, "%Y-%m-%d %H:%M:%S");
    case 21: return Int(O(0));
    case 22: return Int(O(24));
    case 23: return Share(data, O(24), 100, "%");
    case 24: return Int(O(20));
    case 25: return Share(data, O(20), 100, "%");
    case 26: return Int(O(80));
    case 27: return Int(data.Slowest.HR);
    case 28: return T(data.Slowest.Begin);
    case 29: return Int(data.Fastest.HR);
    case 30: return T(data.Fastest.Begin);
    case 31: return Int(O(100));
    case 32: return T(O(104));
    case 33: return Int(O(108));
    case 34: return T(O(112));
    case 35: return Int(O(148));
    case 36: return T(O(152));
    case 37: return Int(data.SlowHR);
    case 38: return Int(O(128));
    case 39: return Share(data, O(128), 100, "%");
    case 40: return Int(data.FastHR);
    case 41: return Int(O(124));
    case 42: return Share(data, O(124), 100, "%");
    case 43: return Int(O(8));
    case 44: return Share(data, O(8), 100, "%");
    case 45: return Share(data, O(8), 1000, "‰");
    case 46: return BusiestHour(data, 8, false);
    case 47: return BusiestHour(data, 8, true);
    case 48: return Int(O(176));
    case 49: return Int(O(180));
    case 50: return Int(O(188));
    case 51: return EventBeatSum(data, 13);
    case 52: return Int(O(192));
    case 53: return EventBeatSum(data, 14);
    case 54: return Int(O(196));
    case 55: return EventBeatSum(data, 15);
    case 56: return Int(O(184));
    case 57: return EventBeatSum(data, 12);
    case 58: return Int(O(204));
    case 59: return EventBeatSum(data, 16);
    case 60: return LongestEvent(data, 15, false);
    case 61: return LongestEvent(data, 15, true);
    case 62: return Int(EventRates(data, 15).Lowest);
    case 63: return EventRates(data, 15).LowestTime;
    case 64: return Int(EventRates(data, 15).Highest);
    case 65: return EventRates(data, 15).HighestTime;
    case 66: return Int(O(12));
    case 67: return Share(data, O(12), 100, "%");
    case 68: return Share(data, O(12), 1000, "‰");
    case 69: return BusiestHour(data, 12, false);
    case 70: return BusiestHour(data, 12, true);
    case 71: return Int(O(212));
    case 72: return Int(O(216));
    case 73: return Int(O(220));
    case 74: return EventBeatSum(data, 3);
    case 75: return Int(O(224));
    case 76: return EventBeatSum(data, 4);
    case 77: return Int(O(228));
    case 78: return EventBeatSum(data, 5);
    case 79: return LongestEvent(data, 5, false);
    case 80: return LongestEvent(data, 5, true);
    case 81: return Int(EventRates(data, 5).Lowest);
    case 82: return EventRates(data, 5).LowestTime;
    case 83: return Int(EventRates(data, 5).Highest);
    case 84: return EventRates(data, 5).HighestTime;
    case 85: return Int(O(156));
    case 86: {
        if (data.SampleRate <= 0) return "0";
        const float ms = std::ceil(static_cast<float>(O(160)) * 1000.0f / static_cast<float>(data.SampleRate));
        return Int(static_cast<long long>(ms));
    }
    case 87: return T(O(164));
    case 88: return Int(O(236));
    case 89: return Int(O(240));
    case 90: return Fixed2(O(240) / 10.0);
    case 91:
    case 92:
    case 93: return STMinutes(data);
    case 94: return Fixed2(OverviewFloat(o, 264));
    case 95: return Fixed2(OverviewFloat(o, 268));
    case 96: return Fixed2(OverviewFloat(o, 272));
    case 97: return Fixed2(OverviewFloat(o, 276));
    case 98: return Fixed2(OverviewFloat(o, 280));
    case 99: return Int(O(284));
    case 100: return Fixed2(OverviewFloat(o, 288));
    case 101: return Fixed2(OverviewFloat(o, 292));
    default: return {};
    }
}

std::string ExpandTemplateFields(const std::string& text, const SReportFieldData& data)
{
    std::string result;
    result.reserve(text.size());
    std::size_t done = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = text.find('[', from);
        if (open == std::string::npos) break;
        const std::size_t close = text.find(']', open);
        if (close == std::string::npos) break;
        // A token is "[#" name "-" number "]" with one "-": the name holds none.
        const std::string inner = close > open + 2 ? text.substr(open + 2, close - open - 2) : std::string();
        const std::size_t dash = inner.find('-');
        if (text[open + 1] == '#' && dash != std::string::npos && dash == inner.rfind('-')) {
            result.append(text, done, open - done);
            result += ReportFieldValue(data, TokenNumber(inner.substr(dash + 1)));
            done = close + 1;
        }
        from = close + 1;
    }
    result.append(text, done, std::string::npos);
    return result;
}

std::string InsertLeadNames(const std::string& text, const std::array<std::string, 3>& leads)
{
    std::string result;
    result.reserve(text.size());
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (used < leads.size() && text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            result += leads[used++];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string ExpandTemplate(const std::string& text, const std::array<std::string, 3>& leads,
                           const SReportFieldData& data)
{
    return ExpandTemplateFields(InsertLeadNames(text, leads), data);
}

}  // namespace holter_view
