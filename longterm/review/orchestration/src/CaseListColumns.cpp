/*
 * Turns case records into the text of list cells, orders loaded cases by a column, and builds page
 * counts, search patterns and case keys. A column kind is an index into one constant table, and
 * the same number picks the branch in the cell switch and in the ordering switch, so table order,
 * enum values and both switches have to change together. Times go through one formatter, whose
 * pattern the caller brings along with the texts for missing times. Nothing is remembered between
 * calls: apart from sorting, which reorders the caller's vector in place, the functions only
 * return values.
 */
#include <HolterView/CaseListColumns.h>

#include <HolterBase/VelmoraDateTime.h>
#include <platform/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace caselist {

namespace {

// A row's position is its kind, so inserting or moving a row shifts the meaning of each kind after
// it.
constexpr ColumnKindInfo kKinds[kColumnKinds] = {
    {"CaseSeqence", 203, 80, true, true},        {"CaseLock", 204, 80, true, true},
    {"CaseName", 205, 150, true, true},          {"CaseMRN", 206, 150, true, true},
    {"CaseStartTime", 207, 160, true, true},     {"CaseLeadType", 208, 110, true, true},
    {"CaseRcdLength", 209, 110, true, true},     {"CaseNoBattery", 210, 150, true, true},
    {"CaseAnaTime", 211, 160, true, true},       {"CasePrtTime", 212, 160, true, true},
    {"CaseConclusion", 51634, 150, false, false}, {"CaseRecorderNo", 1712, 150, false, true},
    {"CaseFilePath", 1713, 550, false, false},   {"CaseComment", 51573, 150, false, false},
    {"CaseOptDoctor", 45535, 150, false, true},  {"CaseAttention", 45536, 150, false, true},
    {"CaseDepartment", 1717, 150, false, false},
};

// The position is the date format number that DatePattern accepts, here 0 to 5.
constexpr const char* kDatePatterns[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%m-%d-%Y %H:%M:%S",
                                         "%m-%d-%Y", "%d-%m-%Y %H:%M:%S", "%d-%m-%Y"};

constexpr const char* kNoRecording = "--";

std::string Number(const char* format, long long a)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Length(int seconds)
{
    // Hours are not wrapped at 24: 3661 s gives 01:01:01 and 90000 s gives 25:00:00.
    const int h = seconds / 3600;
    const int m = seconds % 3600 / 60;
    const int s = seconds - 3600 * h - 60 * m;
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    return text;
}

// The end of a recording whose battery ran out: begin + battery samples in milliseconds.
int64_t BatteryEnd(const SRecordInfo& record)
{
    // A missing or negative rate becomes 1, which keeps the division below defined.
    const int rate = record.SampleRate > 0 ? record.SampleRate : 1;
    // The sample count is widened before the multiplication, so long recordings do not overflow an
    // int. 15360 samples at 256 per second give 15360 * 1000 / 256 = 60000 ms after the start.
    return CVelmoraDateTime::AddMilliSecond(record.BeginRecordTime,
                                            static_cast<int64_t>(record.BatteryInfo) * 1000 / rate);
}

// Strict order of two cases by a sortable kind.
bool Less(const SDiagnosisInfo& a, const SDiagnosisInfo& b, int kind)
{
    switch (kind) {
    case COL_SEQUENCE:
        // Compares the whole fixed array byte by byte, so this is a raw byte order and not a
        // language-aware one.
        return std::memcmp(a.CaseId, b.CaseId, sizeof a.CaseId) < 0;
    case COL_LOCK: return a.LockFlag < b.LockFlag;
    case COL_NAME: return a.Patient.Name < b.Patient.Name;
    case COL_MRN: return a.PatientNo < b.PatientNo;
    case COL_START_TIME: return a.Record.BeginRecordTime < b.Record.BeginRecordTime;
    case COL_LEAD_TYPE: return a.Record.LeadType < b.Record.LeadType;
    case COL_RECORD_LENGTH: return a.Record.TimeLenth < b.Record.TimeLenth;
    case COL_NO_BATTERY: return a.Record.BatteryInfo < b.Record.BatteryInfo;
    case COL_ANALYSIS_TIME: return a.Record.AnalysisTime < b.Record.AnalysisTime;
    case COL_PRINT_TIME: return a.Record.PrintTime < b.Record.PrintTime;
    case COL_RECORDER_NO: return a.Record.RecordInfoId < b.Record.RecordInfoId;
    case COL_OPERATOR_DOCTOR: return a.AdviceDoctor.DoctorName < b.AdviceDoctor.DoctorName;
    case COL_ATTENTION: return a.ReportDoctor.DoctorName < b.ReportDoctor.DoctorName;
    // A kind without an ordering makes all cases equal, which is still a valid order for
    // std::sort.
    default: return false;
    }
}

}  // namespace

// Out-of-range kinds are pulled to the nearest end, -1 to the first row and too large a kind to
// the last, so the returned reference is valid for any input.
const ColumnKindInfo& KindInfo(int kind) { return kKinds[std::clamp(kind, 0, kColumnKinds - 1)]; }

const char* DatePattern(int dateFormat)
{
    return dateFormat >= 0 && dateFormat < static_cast<int>(std::size(kDatePatterns)) ? kDatePatterns[dateFormat]
                                                                                       : nullptr;
}

std::string FormatTime(int64_t time, const std::string& pattern)
{
    // Zero stands for "no time" throughout; it gives an empty text, not the formatted zero date.
    if (time == 0 || pattern.empty())
        return {};
    return CVelmoraDateTime(time, 0).Format(pattern.c_str(), nullptr);
}

std::optional<Cell> CellOf(const SDiagnosisInfo& info, int kind, const CellTexts& texts)
{
    // The sequence and lock columns come before COL_NAME and have no text from here; the caller
    // has to handle the empty optional.
    if (kind < COL_NAME || kind >= kColumnKinds)
        return std::nullopt;
    const SRecordInfo& r = info.Record;
    // A case without a start time has no recording yet. Only its name and patient number are
    // shown, everything else is "--", and the second Cell value is set in each of these cells.
    if (r.BeginRecordTime == 0) {
        if (kind == COL_NAME)
            return Cell{info.Patient.Name, true};
        if (kind == COL_MRN)
            return Cell{info.PatientNo.empty() ? std::string(kNoRecording) : info.PatientNo, true};
        return Cell{kNoRecording, true};
    }
    switch (kind) {
    case COL_NAME: return Cell{info.Patient.Name};
    case COL_MRN: return Cell{info.PatientNo};
    case COL_START_TIME: return Cell{FormatTime(r.BeginRecordTime, texts.datePattern)};
    case COL_LEAD_TYPE: return Cell{Number("%lld", r.LeadType)};
    case COL_RECORD_LENGTH: return Cell{Length(r.TimeLenth), r.BatteryInfo != 0};
    case COL_NO_BATTERY:
        return Cell{r.BatteryInfo == 0 ? std::string("-") : FormatTime(BatteryEnd(r), texts.datePattern)};
    case COL_ANALYSIS_TIME:
        return Cell{r.AnalysisTime == 0 ? texts.notAnalysed : FormatTime(r.AnalysisTime, texts.datePattern)};
    case COL_PRINT_TIME:
        return Cell{r.PrintTime == 0 ? texts.notPrinted : FormatTime(r.PrintTime, texts.datePattern)};
    case COL_CONCLUSION: return Cell{info.FreeText};
    case COL_FILE_PATH: return Cell{r.DataFilePath};
    case COL_OPERATOR_DOCTOR: return Cell{info.AdviceDoctor.DoctorName};
    case COL_ATTENTION: return Cell{info.ReportDoctor.DoctorName};
    default: return Cell{" "};  // recorder number, comment, department
    }
}

bool SortCases(std::vector<SDiagnosisInfo>& cases, int kind, int direction)
{
    // The range test has to come before the table lookup. On false the vector keeps its order.
    if (kind < 0 || kind >= kColumnKinds || !kKinds[kind].sortable)
        return false;
    // Descending order swaps the arguments; negating Less would call equal cases smaller than each
    // other, which std::sort does not allow. Directions other than 0 and 1 keep the order and
    // still return true. Equal cases may change places.
    if (direction == 0)
        std::sort(cases.begin(), cases.end(), [kind](const auto& a, const auto& b) { return Less(a, b, kind); });
    else if (direction == 1)
        std::sort(cases.begin(), cases.end(), [kind](const auto& a, const auto& b) { return Less(b, a, kind); });
    return true;
}

int PageCount(long total, int pageSize)
{
    const long size = std::max(pageSize, 1);
    if (total <= 0)
        return 0;
    // A started page counts as a page: 41 cases at 20 per page give 2 + 1 = 3.
    return static_cast<int>(total / size + (total % size != 0 ? 1 : 0));
}

std::string QueryPattern(const std::string& text)
{
    if (text.empty())
        return {};
    std::string pattern = "%";
    // Wildcards typed by the user are escaped to match literally: 50% becomes %50\%%. The query
    // has to treat the backslash as its escape character.
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

std::string CaseKey(const SDiagnosisInfo& info)
{
    // The length is bounded by the array size, so an id that fills the whole array is not read
    // past its end.
    const size_t n = platform::FieldLength(info.CaseId, std::size(info.CaseId));
    return platform::Utf16ToUtf8(std::u16string(info.CaseId, n));
}

}  // namespace caselist
