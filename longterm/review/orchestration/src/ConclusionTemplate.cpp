#include <HolterView/ConclusionTemplate.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <type_traits>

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

// The hour with the largest count of `count` (the first of equal ones): its count or its time;
// empty without hour records.
std::string BusiestHour(const SReportFieldData& data, int32_t SHourHRInfo::*count, bool time)
{
    if (!data.Hours || data.Hours->empty()) return {};
    const SHourHRInfo* best = &data.Hours->front();
    for (const SHourHRInfo& hour : *data.Hours)
        if (hour.*count > (*best).*count) best = &hour;
    return time ? SampleTime(data, best->Position) : Int((*best).*count);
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

// ---- the fields ----
//
// A field is a number of the case written in one of a few ways, or a text made by a small
// function. The numbers of the overview are its named words; fields 94 to 98, 100 and 101 read
// the bits of their word as the single-precision value the HRV statistics store there.

enum class EFormat {
    Count,     // the number as it is
    Time,      // a sample position as the clock time of the analysed period
    Percent,   // a share of the beats in per cent, with "%"
    PerMille,  // a share of the beats in per mille, with "‰"
    Tenths,    // tenths, with two decimals
    Ms,        // samples as milliseconds at the case's rate, rounded up
    Float,     // the word's bits as a single-precision value, with two decimals
    Text,      // the field's own function makes the text
};

using NumberOf = int64_t (*)(const SReportFieldData&);
using TextOf = std::string (*)(const SReportFieldData&);

struct SField {
    int Number;
    EFormat Format;
    NumberOf Value = nullptr;
    TextOf Text = nullptr;
};

constexpr SField Num(int number, NumberOf value, EFormat format = EFormat::Count)
{
    return {number, format, value, nullptr};
}

constexpr SField Txt(int number, TextOf text)
{
    return {number, EFormat::Text, nullptr, text};
}

// A named word of the overview, and an element of one of its word arrays.
template <int32_t SOverViewInfo::*Word>
int64_t Overview(const SReportFieldData& data)
{
    return data.Overview.*Word;
}
template <auto Words, int Index>
int64_t Overview(const SReportFieldData& data)
{
    return (data.Overview.*Words)[Index];
}
// A value of the whole recording's long-term HRV record: a count as it stands, a float as its 32 bits
// (the Float format reads them back).
template <auto Value>
int64_t WholeHrv(const SReportFieldData& data)
{
    const auto value = data.Overview.HRVWhole.*Value;
    if constexpr (std::is_same_v<std::remove_const_t<decltype(value)>, float>)
        return std::bit_cast<int32_t>(value);
    else
        return value;
}

template <int Type>
std::string BeatSum(const SReportFieldData& data)
{
    return EventBeatSum(data, Type);
}
template <int Type, bool AsTime>
std::string Longest(const SReportFieldData& data)
{
    return LongestEvent(data, Type, AsTime);
}
template <int32_t SHourHRInfo::*Count, bool AsTime>
std::string Busiest(const SReportFieldData& data)
{
    return BusiestHour(data, Count, AsTime);
}
template <int Part>
std::string BeginTime(const SReportFieldData& data)
{
    return BeginTimePart(data, Part);
}
// The lowest or highest rate at an event begin of one type, or its time.
template <int Type, bool Highest, bool AsTime>
std::string EventRate(const SReportFieldData& data)
{
    const SRateRange range = EventRates(data, Type);
    if (AsTime) return Highest ? range.HighestTime : range.LowestTime;
    return Int(Highest ? range.Highest : range.Lowest);
}

// The first character of the UTF-8 name, with all its bytes.
std::size_t FirstCharacterLength(const std::string& name)
{
    if (name.empty()) return 0;
    std::size_t length = 1;
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) ++length;
    return length;
}

using O = SOverViewInfo;
using H = SHourHRInfo;
using D = const SReportFieldData&;

constexpr SField kFields[] = {
    Txt(0, [](D d) { return d.Case.Patient.Name; }),
    Txt(1, [](D d) { return d.Case.Patient.Name.substr(0, FirstCharacterLength(d.Case.Patient.Name)); }),
    Txt(2, [](D d) { return d.Case.Patient.Name.substr(FirstCharacterLength(d.Case.Patient.Name)); }),
    Txt(3, [](D d) { return d.Case.PatientNo; }),
    Txt(4, [](D d) { return CLoadStringFromRc::LoadRcString(d.Case.Patient.Sex != 0 ? 45707 : 45708); }),
    Num(5, [](D d) -> int64_t { return d.Case.Patient.Age; }),
    Txt(6, [](D d) { return CVelmoraDateTime::TimeToString(d.Case.Patient.Birthdate, "%Y-%m-%d"); }),
    Num(7, [](D d) -> int64_t { return d.Case.Patient.Height; }),
    Num(8, [](D d) -> int64_t { return d.Case.Patient.Weight; }),
    Txt(9, [](D d) { return d.Case.AdviceDoctor.DoctorName; }),
    Txt(10, [](D d) { return d.Case.ReportDoctor.DoctorName; }),
    Txt(11, BeginTime<0>),
    Txt(12, BeginTime<1>),
    Txt(13, BeginTime<2>),
    Txt(14, [](D d) { return CLoadStringFromRc::LoadRcString(d.Case.Record.PaceSwitch != 0 ? 45709 : 45710); }),
    Txt(15, [](D d) {
        const int64_t seconds = RecordingSeconds(d);
        return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60);
    }),
    Txt(16, [](D d) { return FormatRcString(45712, "%dh", {static_cast<long>(RecordingSeconds(d) / 3600)}); }),
    Txt(17, [](D d) { return FormatRcString(45713, "%dmin", {static_cast<long>(RecordingSeconds(d) % 3600 / 60)}); }),
    Num(18, [](D d) { return RecordingSeconds(d) / 60; }),
    Txt(19, [](D d) { return FormatRcString(45714, "%d", {static_cast<int>(d.Case.Record.LeadType)}); }),
    Txt(20, [](D d) { return CVelmoraDateTime::TimeToString(d.Case.Record.PrintTime, "%Y-%m-%d %H:%M:%S"); }),
    Num(21, Overview<&O::Beats>),
    Num(22, Overview<&O::ABEBeats>),
    Num(23, Overview<&O::ABEBeats>, EFormat::Percent),
    Num(24, Overview<&O::BBBBeats>),
    Num(25, Overview<&O::BBBBeats>, EFormat::Percent),
    Num(26, Overview<&O::MeanHR>),
    Num(27, [](D d) -> int64_t { return d.Slowest.HR; }),
    Num(28, [](D d) -> int64_t { return d.Slowest.Begin; }, EFormat::Time),
    Num(29, [](D d) -> int64_t { return d.Fastest.HR; }),
    Num(30, [](D d) -> int64_t { return d.Fastest.Begin; }, EFormat::Time),
    Num(31, Overview<&O::Reserved25, 0>),
    Num(32, Overview<&O::Reserved25, 1>, EFormat::Time),
    Num(33, Overview<&O::Reserved25, 2>),
    Num(34, Overview<&O::Reserved25, 3>, EFormat::Time),
    Num(35, Overview<&O::LongestNormalRR>),
    Num(36, Overview<&O::LongestNormalRRPosition>, EFormat::Time),
    Num(37, [](D d) -> int64_t { return d.SlowHR; }),
    Num(38, Overview<&O::BradycardiaBeatsNotFilled>),
    Num(39, Overview<&O::BradycardiaBeatsNotFilled>, EFormat::Percent),
    Num(40, [](D d) -> int64_t { return d.FastHR; }),
    Num(41, Overview<&O::TachycardiaBeatsNotFilled>),
    Num(42, Overview<&O::TachycardiaBeatsNotFilled>, EFormat::Percent),
    Num(43, Overview<&O::VentricularBeats>),
    Num(44, Overview<&O::VentricularBeats>, EFormat::Percent),
    Num(45, Overview<&O::VentricularBeats>, EFormat::PerMille),
    Txt(46, Busiest<&H::VentricularBeats, false>),
    Txt(47, Busiest<&H::VentricularBeats, true>),
    Num(48, Overview<&O::VentricularEvents, 0>),
    Num(49, Overview<&O::VentricularEvents, 1>),
    Num(50, Overview<&O::VentricularEvents, 3>),
    Txt(51, BeatSum<13>),
    Num(52, Overview<&O::VentricularEvents, 4>),
    Txt(53, BeatSum<14>),
    Num(54, Overview<&O::VentricularTachycardias>),
    Txt(55, BeatSum<15>),
    Num(56, Overview<&O::VentricularEvents, 2>),
    Txt(57, BeatSum<12>),
    Num(58, Overview<&O::ROnTEvents>),
    Txt(59, BeatSum<16>),
    Txt(60, Longest<15, false>),
    Txt(61, Longest<15, true>),
    Txt(62, EventRate<15, false, false>),
    Txt(63, EventRate<15, false, true>),
    Txt(64, EventRate<15, true, false>),
    Txt(65, EventRate<15, true, true>),
    Num(66, Overview<&O::SupraventricularBeats>),
    Num(67, Overview<&O::SupraventricularBeats>, EFormat::Percent),
    Num(68, Overview<&O::SupraventricularBeats>, EFormat::PerMille),
    Txt(69, Busiest<&H::SupraventricularBeats, false>),
    Txt(70, Busiest<&H::SupraventricularBeats, true>),
    Num(71, Overview<&O::SupraventricularEvents, 0>),
    Num(72, Overview<&O::SupraventricularEvents, 1>),
    Num(73, Overview<&O::SupraventricularEvents, 2>),
    Txt(74, BeatSum<3>),
    Num(75, Overview<&O::SupraventricularEvents, 3>),
    Txt(76, BeatSum<4>),
    Num(77, Overview<&O::SupraventricularTachycardias>),
    Txt(78, BeatSum<5>),
    Txt(79, Longest<5, false>),
    Txt(80, Longest<5, true>),
    Txt(81, EventRate<5, false, false>),
    Txt(82, EventRate<5, false, true>),
    Txt(83, EventRate<5, true, false>),
    Txt(84, EventRate<5, true, true>),
    Num(85, Overview<&O::Pauses>),
    Num(86, Overview<&O::LongestPause>, EFormat::Ms),
    Num(87, Overview<&O::LongestPausePosition>, EFormat::Time),
    Num(88, Overview<&O::Reserved59>),
    Num(89, Overview<&O::AFSeconds>),
    Num(90, Overview<&O::AFSeconds>, EFormat::Tenths),
    Txt(91, STMinutes),
    Txt(92, STMinutes),
    Txt(93, STMinutes),
    Num(94, WholeHrv<&HCCHRV_Out_Parameter::SDNN>, EFormat::Float),
    Num(95, WholeHrv<&HCCHRV_Out_Parameter::SDANN>, EFormat::Float),
    Num(96, WholeHrv<&HCCHRV_Out_Parameter::RMSSD>, EFormat::Float),
    Num(97, WholeHrv<&HCCHRV_Out_Parameter::SDNN_Index>, EFormat::Float),
    Num(98, WholeHrv<&HCCHRV_Out_Parameter::SDSD>, EFormat::Float),
    Num(99, WholeHrv<&HCCHRV_Out_Parameter::NN50>),
    Num(100, WholeHrv<&HCCHRV_Out_Parameter::pNN50>, EFormat::Float),
    Num(101, WholeHrv<&HCCHRV_Out_Parameter::TriIndex>, EFormat::Float),
};

// Every row is made by Num or Txt, which set exactly one of the two readers; only the numbering is checked
// here (comparing function pointers is not a constant expression under the undefined-behaviour sanitizer).
constexpr bool RowsInFieldOrder()
{
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (kFields[i].Number != static_cast<int>(i))
            return false;
    return true;
}
static_assert(std::size(kFields) == 102 && RowsInFieldOrder(), "one row a field, in field order");

std::string Formatted(const SReportFieldData& data, int64_t value, EFormat format)
{
    switch (format) {
    case EFormat::Count: return Int(value);
    case EFormat::Time: return SampleTime(data, static_cast<int>(value));
    case EFormat::Percent: return Share(data, static_cast<int>(value), 100, "%");
    case EFormat::PerMille: return Share(data, static_cast<int>(value), 1000, "‰");
    case EFormat::Tenths: return Fixed2(static_cast<double>(value) / 10.0);
    case EFormat::Ms: {
        if (data.SampleRate <= 0) return "0";
        const float ms = std::ceil(static_cast<float>(value) * 1000.0f / static_cast<float>(data.SampleRate));
        return Int(static_cast<long long>(ms));
    }
    case EFormat::Float: return Fixed2(std::bit_cast<float>(static_cast<int32_t>(value)));
    case EFormat::Text: break;
    }
    return {};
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
    if (n < 0 || n >= static_cast<int>(std::size(kFields))) return {};
    const SField& field = kFields[n];
    return field.Text ? field.Text(data) : Formatted(data, field.Value(data), field.Format);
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
