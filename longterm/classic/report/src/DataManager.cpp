// The older build's report data accessor over the older data controller.
#include <VelmoraPrint/DataManager.h>

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/DataManager.h>

#include <QColor>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>

namespace {

CFileCtrlEx* PrintController()
{
    return CFileCtrlEx::GetInstance();
}

// Without an open case the default-constructed record is returned, so callers read its fields
// without a null test.
SDiagnosisInfo PrintCaseInfo()
{
    SDiagnosisInfo info;
    if (CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetDiagnosisInfo(info);
    return info;
}

SWaveInfo PrintCaseWave()
{
    SWaveInfo wave;
    if (CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetWaveInfo(wave);
    return wave;
}

// The result is at least 1 because callers divide by it, for instance to turn samples into
// minutes.
int PrintSampleRate()
{
    const SWaveInfo wave = PrintCaseWave();
    return wave.SampleRate > 0 ? wave.SampleRate : 1;
}

std::string PrintDateText(int64_t time)
{
    return CVelmoraDateTime(time, 0).Format(report_data::DateFormatText(CEnvSingleton::Instance()->GetDateFormatW()),
                                            nullptr);
}

// "0%d" below 10, else "%d".
std::string PrintTwoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// An interval in samples as whole ms rounded up (single precision, as the record's readers
// compute it).
int PrintCeilMs(int samples, int rate)
{
    // 101 samples at 128 Hz are 789.06 ms and give 790. The rate must not be 0 here; both callers
    // rule that out beforehand.
    return static_cast<int>(std::ceil(static_cast<float>(samples) * 1000.0f / static_cast<float>(rate)));
}

// Shared source of the hourly texts, the histogram and GetHourRecords, so they all see the same
// conversion. It rebuilds the whole table on each call.
std::vector<::SHourHRInfo> PrintHours()
{
    CFileCtrlEx* controller = PrintController();
    CVelmoraDateTime begin;
    controller->GetBeginTime(begin);
    SWaveInfo wave;
    controller->GetWaveInfo(wave);
    // The remainder after full hours: a begin 20 minutes past the hour leaves 1,200,000 ms.
    // HourRecords needs it because its rows follow the clock's hours, not hours since the begin.
    const int msOfHour = static_cast<int>(CVelmoraDateTime::MsOf(begin.GetDateTime()) % (3600 * 1000));
    // The rate is passed as the controller gives it, without a fallback to 1; HourRecords takes 0
    // to mean that no positions can be computed.
    return classic::print_data::HourRecords(controller->GetHourHRInfo(), msOfHour, wave.SampleRate);
}

// Refills `container` with `records`; with the same count in place, so that the records a page
// already holds stay where they are. Null when there are none.
template <typename T>
CHolterVectorData<T>* PrintRefill(CHolterVectorData<T>& container, const std::vector<T>& records)
{
    // A changed count replaces the whole container, so record pointers handed out earlier must not
    // be used after that. With an equal count only the contents are overwritten.
    if (records.size() != static_cast<size_t>(container.GetSize())) {
        container = CHolterVectorData<T>();
        for (const T& record : records)
            container.Add(record);
    } else {
        for (size_t i = 0; i < records.size(); ++i) {
            T* record = nullptr;
            if (container.GetAt(static_cast<int>(i), nullptr, &record) && record != nullptr)
                *record = records[i];
        }
    }
    // Callers get null rather than an empty container, though the member itself has been emptied
    // by then.
    return records.empty() ? nullptr : &container;
}

// The selected slowest and fastest heart-rate events copied into `slowest` and `fastest`; null for
// a list without a selection (its record of zeros prints as no event rather than as one at the
// recording's begin).
struct PrintSelectedEvents {
    const classic::SEvent* slowest = nullptr;
    const classic::SEvent* fastest = nullptr;
};
// The returned pointers refer to the caller's own `slowest` and `fastest`, so those two must
// outlive the result.
PrintSelectedEvents PrintSelectedHREvents(CFileCtrlEx& controller, classic::SEvent& slowest, classic::SEvent& fastest)
{
    controller.GetMinHR(slowest);
    controller.GetMaxHR(fastest);
    return {slowest.nSelected != 0 ? &slowest : nullptr, fastest.nSelected != 0 ? &fastest : nullptr};
}

// The report_data helpers take pointers to the hours. These point into `hours` itself and hold
// only while that vector lives and is not resized.
std::vector<::SHourHRInfo*> PrintHourPointers(std::vector<::SHourHRInfo>& hours)
{
    std::vector<::SHourHRInfo*> pointers;
    pointers.reserve(hours.size());
    for (::SHourHRInfo& hour : hours)
        pointers.push_back(&hour);
    return pointers;
}

}  // namespace

// --- rules on explicit inputs ----------------------------------------------------------------

std::vector<::SHourHRInfo> classic::print_data::HourRecords(const std::vector<SHourHRInfo>& hours,
                                                            int beginMsOfHour, int rate)
{
    std::vector<::SHourHRInfo> records(hours.size());
    for (size_t i = 0; i < hours.size(); ++i) {
        const SHourHRInfo& from = hours[i];
        ::SHourHRInfo& to = records[i];
        // Record 0 keeps its initial position because the recording starts inside that hour;
        // without a rate the later ones keep theirs too.
        if (i > 0 && rate > 0) {
            // With a begin 20 minutes past the hour, record 1 starts 3,600,000 - 1,200,000 =
            // 2,400,000 ms in, which is sample 480,000 at 200 Hz. The product with the rate
            // outgrows 32 bits within a day, hence int64_t and the cap before narrowing.
            const int64_t ms = static_cast<int64_t>(i) * 3600 * 1000 - beginMsOfHour;
            to.Position = static_cast<int32_t>(std::min<int64_t>(ms * rate / 1000, INT32_MAX));
        }
        to.Beats = from.nBeats;
        to.VentricularBeats = from.nVBeats;
        to.SupraventricularBeats = from.nSBeats;
        to.PacedCounts[0] = from.nAPace;
        to.PacedCounts[1] = from.nVPace;
        to.PacedCounts[2] = from.nDPace;
        to.PacedCounts[3] = from.nPaceFail;
        to.MeanHR = from.nMeanHR;
        to.MinHR = from.nMinHR;
        to.MaxHR = from.nMaxHR;
        // The older record keeps all event counts in one array: the first seven entries are the
        // ventricular types, the next five the supraventricular ones.
        std::copy(from.nEvent, from.nEvent + 7, to.VentricularEvents);
        std::copy(from.nEvent + 7, from.nEvent + 12, to.SupraventricularEvents);
        to.MaxQT = from.nMaxQT;
        to.MinQT = from.nMinQT;
        to.MeanQT = from.nMeanQT;
        to.MaxQTc = from.nMaxQTc;
        to.MinQTc = from.nMinQTc;
        to.MeanQTc = from.nMeanQTc;
        to.MaxQTd = from.nMaxQTd;
        to.MinQTd = from.nMinQTd;
        to.MeanQTd = from.nMeanQTd;
        to.TachyEpisodes = from.nTachyEvents;
        to.TachyBeats = from.nTachyBeats;
        to.BradyEpisodes = from.nBradyEvents;
        to.BradyBeats = from.nBradyBeats;
        to.Pauses = from.nPauses;
        // The loop stops at the smaller of the two lead limits. Levels are clamped before the cast
        // to 16 bits, since a plain cast would wrap a large level round to another value, possibly
        // of opposite sign.
        for (int k = 0; k < kHolterMaxLeads && k < 12; ++k)
            to.STLevel[k] = static_cast<int16_t>(std::clamp(from.nSTLevel[k], -32768, 32767));
    }
    return records;
}

std::vector<STIBHourInfo> classic::print_data::TIBRecords(const int* table, int hours, int rows, int columns,
                                                          int rate)
{
    constexpr int kDayRows = 24;  // rows 0..23 the hours, then the mean and the total
    std::vector<STIBHourInfo> records;
    // The table needs at least 26 rows, since rows 24 and 25 are read whatever `hours` says. An
    // hour count of 0 passes and yields just the mean and total records.
    if (table == nullptr || hours < 0 || rows < kDayRows + 2 || columns <= 0)
        return records;
    const auto record = [&](int row, int32_t position) {
        STIBHourInfo out;
        out.Position = position;
        // The table is stored row by row: with 12 columns, row 2 and lead 3 are read from entry
        // 27. Columns beyond the engine's lead limit are dropped.
        for (int k = 0; k < columns && k < kHolterMaxLeads; ++k)
            out.Burden[k] = table[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(k)];
        records.push_back(out);
    };
    // Five hours give 5 + 2 = 7 records and thirty hours give 24 + 2 = 26. Row 2 at 200 Hz gets
    // position 2 * 3600 * 200 = 1,440,000.
    for (int row = 0; row < hours && row < kDayRows; ++row)
        record(row, static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(row) * 3600 * rate, INT32_MAX)));
    // The mean and the total belong to no moment of the recording, so they carry position 0. Their
    // order at the end is the only thing that tells them from hours.
    record(kDayRows, 0);
    record(kDayRows + 1, 0);
    return records;
}

// Texts are appended, one for each value and then one summary, so n values add n + 1 entries. With
// `tenths` the values are in tenths of the printed unit: 725 prints as 72.5.
void classic::print_data::HourColumn(const std::vector<long long>& values, std::vector<std::string>& texts, int mode,
                                     bool tenths)
{
    auto text = [tenths](long long v) {
        return tenths ? FormatCode("%.1f", {v / 10.0}) : FormatCode("%d", {static_cast<long>(v)});
    };
    long long sum = 0;
    // Both extremes start from the first value; starting from 0 would make 0 the minimum of any
    // column of positive values. An empty column summarises as 0.
    long long lowest = values.empty() ? 0 : values.front();
    long long highest = lowest;
    for (long long v : values) {
        texts.push_back(text(v));
        sum += v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const long long rows = static_cast<long long>(values.size());
    switch (mode) {
    case 2:
        // Tenths keep their fraction: 725, 730 and 734 average 729.67 and print as 73.0. Whole
        // numbers are rounded half up in integers: a sum of 5 over 2 rows is (10 + 2) / 4 = 3.
        if (tenths)
            texts.push_back(FormatCode("%.1f", {rows > 0 ? static_cast<double>(sum) / rows * 0.1 : 0.0}));
        else
            texts.push_back(FormatCode("%d", {static_cast<long>(rows > 0 ? (2 * sum + rows) / (2 * rows) : 0)}));
        break;
    case 3:
        texts.push_back(text(lowest));
        break;
    case 4:
        texts.push_back(text(highest));
        break;
    default:
        texts.push_back(text(sum));
        break;
    }
}

void classic::print_data::AnalyseRetTexts(const SOverViewInfo& o, int rate, const SEvent* slowest,
                                          const SEvent* fastest, const std::function<std::string(int)>& timeOf,
                                          std::vector<std::string>& texts)
{
    // The rate divides in PrintCeilMs below, so a missing one is replaced by 1.
    if (rate <= 0)
        rate = 1;
    // p(x): the share of the beats that are not artefacts.
    auto share = [&](int value) {
        // 25 of 1000 beats give "25(2.50%)". The factor 100.0 makes the division floating point,
        // and a record without beats prints 0.00% instead of dividing by 0.
        return FormatCode("%d(%.2f%%)", {value, o.nBeats != 0 ? value * 100.0 / o.nBeats : 0.0});
    };
    // The values carry no labels, so a reader knows them only by their line; inserting or moving
    // one shifts the meaning of those after it. The AF burden is held in tenths of a percent: 125
    // prints as 12.50%.
    texts.push_back(FormatCode("%d\n", {o.nBeats}) + share(o.nPaceBeats) + "\n" + share(o.nVBeats) + "\n" +
                    share(o.nSBeats) + "\n" + share(o.nBBBBeats) + "\n" + share(o.nABEBeats) + "\n" +
                    FormatCode("%.2f%%", {o.nAFBurden / 10.0}));

    // With no event selected the fixed text stands in for both parts, and `timeOf` is not asked
    // for a position that does not exist.
    auto rateAt = [&](const SEvent* event) {
        return event != nullptr ? FormatCode("%d/%s", {event->nHeartRate, timeOf(event->Begin)})
                                : std::string("0/00:00:00");
    };
    // A length of 0 means that no interval was found; its position is then ignored and the time
    // shown as zeros.
    auto longest = [&](int samples, int position) {
        return FormatCode("%d/%s", {PrintCeilMs(samples, rate), samples != 0 ? timeOf(position) : "00:00:00"});
    };
    texts.push_back(FormatCode("%d\n", {o.nMeanHR}) + rateAt(slowest) + "\n" + rateAt(fastest) + "\n" +
                    FormatCode("%d/%s", {o.nSlowestMinuteHR, timeOf(o.nSlowestMinuteRPos)}) + "\n" +
                    FormatCode("%d/%s", {o.nFastestMinuteHR, timeOf(o.nFastestMinuteRPos)}) + "\n" +
                    share(o.nBradyBeats) + "\n" + share(o.nTachyBeats) + "\n" +
                    longest(o.nLongestNN, o.nLongestNNRPos) + "\n" + longest(o.nLongestPause, o.nLongestPauseRPos));

    const HCCHRV_Out_Parameter& h = o.hrvWhole;
    texts.push_back(FormatCode("%.1f\n%.1f\n%.1f\n%.1f\n%.1f\n%d\n%.1f\n%.1f",
                               {h.SDNN, h.SDANN, h.RMSSD, h.SDNN_Index, h.SDSD, h.NN50, h.pNN50, h.TriIndex}));
    texts.push_back(FormatCode("%d\n%d\n%d\n%d", {o.nMeanQT, o.nMeanQTc, o.nMaxQT, o.nMaxQTc}));
    // Events of types 10, 11, 13, 14, 12 and 15 (nVEvents holds 10..16 in type order).
    texts.push_back(FormatCode("%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d",
                               {o.nVEvents[0], o.nVEvents[1], o.nVEvents[3], o.nVEvents[4], o.nVEvents[2],
                                o.nVEvents[5], o.nVTachyBeats, o.nVEvents[6]}));
    // 3725 seconds become 01:02:05. The hours are not wrapped at a day, so longer totals keep all
    // their digits.
    const int af = o.nAFSeconds;
    texts.push_back(FormatCode("%d\n%d\n%d\n%d\n%d\n%d\n", {o.nSEvents[0], o.nSEvents[1], o.nSEvents[2], o.nSEvents[3],
                                                           o.nSEvents[4], o.nSTachyBeats}) +
                    PrintTwoDigits(af / 3600) + ":" + PrintTwoDigits(af / 60 % 60) + ":" + PrintTwoDigits(af % 60));
}

// --- the accessor ----------------------------------------------------------------------------

classic::CDataManager* classic::CDataManager::GetInstance()
{
    static CDataManager instance;
    return &instance;
}

// The three lines are appended and the caller's vector is not cleared, so a reused vector keeps
// its former lines in front.
long classic::CDataManager::GetPatientInfo(std::vector<std::string>& lines)
{
    const SDiagnosisInfo info = PrintCaseInfo();
    lines.push_back(PrintText(49600) + info.Patient.Name);
    lines.push_back(PrintText(49601) + info.PatientNo);
    lines.push_back(PrintText(49602) + PrintDateText(info.Record.BeginRecordTime));
    return 0;
}

long classic::CDataManager::GetPatientInfo(std::string& left, std::string& right)
{
    const SDiagnosisInfo info = PrintCaseInfo();
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    const SPatientInfo& p = info.Patient;
    // Each field has its own line even when empty, so the later ones stay level with the page's
    // rows. This block has seven lines and no final newline, while the right one has six and ends
    // with one.
    left = p.Name + "\n" + info.PatientNo + "\n" + hospital.Department + "\n" + PrintText(p.Sex != 0 ? 49604 : 49605) +
           "\n" + FormatCode("%d%s", {static_cast<int>(p.Age), PrintText(49603)}) + "\n" +
           FormatCode("%d %s", {static_cast<int>(p.Height), p.HeightUnit != 0 ? "Inch" : "cm"}) + "\n" +
           FormatCode("%d %s", {static_cast<int>(p.Weight), p.WeightUnit != 0 ? "Pounds" : "kg"});
    // The length is in seconds, and its hours run on past a day: 90,000 seconds print as 25:00:00.
    const int length = info.Record.TimeLenth;
    right = PrintDateText(info.Record.BeginRecordTime) + "\n" +
            FormatCode("%02d:%02d:%02d", {length / 3600, length / 60 % 60, length % 60}) + "\n" +
            PrintText(info.Record.PaceSwitch != 0 ? 49606 : 49607) + "\n" + PrintDateText(info.Record.AnalysisTime) +
            "\n" + info.AdviceDoctor.DoctorName + "\n" + info.ReportDoctor.DoctorName + "\n";
    return 0;
}

std::string classic::CDataManager::GetHospitalName()
{
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    return hospital.HospName;
}

// The file path is passed along because the day of a case with several days is read from the file
// name, not from the case record.
std::string classic::CDataManager::GetDianose()
{
    std::string path;
    PrintController()->GetDataFilePath(path);
    return report_data::DiagnosisOfDay(PrintCaseInfo(), path);
}

int classic::CDataManager::GetADGain()
{
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    return open != nullptr ? open->GetADGain() : 0;
}

std::string classic::CDataManager::GetBeginTime()
{
    CVelmoraDateTime begin;
    PrintController()->GetBeginTime(begin);
    return begin.Format("%H-%M", nullptr);
}

std::string classic::CDataManager::GetEndTime()
{
    const SWaveInfo wave = PrintCaseWave();
    // Bytes per second: 200 Hz with 2 bytes per sample and 12 channels make 4800, so 8,640,000
    // bytes last 1800 seconds. Negative values are raised to 0 first, as the unsigned cast would
    // turn them into huge numbers.
    const unsigned long long frame = static_cast<unsigned long long>(std::max<int>(wave.SampleRate, 0)) * 2 *
                                     static_cast<unsigned long long>(std::max<int>(wave.LeadType, 0));
    // Without a rate or channels the length counts as 0 and the end time equals the begin time.
    const unsigned long long seconds = frame > 0 ? PrintController()->GetFileLen() / frame : 0;
    CVelmoraDateTime begin;
    PrintController()->GetBeginTime(begin);
    return CVelmoraDateTime(begin, static_cast<int64_t>(seconds) * 1000).Format("%H:%M", nullptr);
}

// Without an open case `wave` is left as the caller passed it, and the result is 0 all the same,
// so the caller should initialise it.
long classic::CDataManager::GetWaveInfo(SWaveInfo& wave)
{
    if (CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetWaveInfo(wave);
    return 0;
}

long classic::CDataManager::GetPrintSetting(SPrintSettingInfo& info)
{
    CEnvSingleton::Instance()->GetPrintSetting(info);
    return 0;
}

int classic::CDataManager::GetPrintDateTime()
{
    return CEnvSingleton::Instance()->GetDateFormatW();
}

// The return value is the recording's channel count, not the size of `leads`; GetSTSummary uses it
// both as a bound on lead numbers and for choosing lead names.
int classic::CDataManager::GetSTLead(bool all, std::vector<EWaveType>& leads)
{
    const int channels = PrintCaseWave().LeadType;
    SPrintSettingInfo print;
    GetPrintSetting(print);
    report_data::STLeads(channels, all, print, leads);
    return channels;
}

std::string classic::CDataManager::GetLeadName(EWaveType lead, int leadType)
{
    return CConvertString::ConvertWaveType(lead, leadType);
}

std::string classic::CDataManager::GetHRValue(int r)
{
    // The rate starts at 0, so a lookup that sets nothing prints "0".
    int hr = 0;
    PrintController()->GetHR(hr, r);
    return FormatCode("%d", {hr});
}

std::string classic::CDataManager::GetPointTime(int position)
{
    std::string text;
    PrintController()->Point2Time(text, position, "%Y-%m-%d %H:%M:%S");
    return text;
}

int classic::CDataManager::GetNearestRPos(int position)
{
    return PrintController()->GetNearestRPos(position);
}

std::string classic::CDataManager::GetTimeStr(int position)
{
    std::string text;
    PrintController()->Point2Time(text, position, "%H:%M:%S");
    return text;
}

std::string classic::CDataManager::GetHourStr(int position)
{
    // "13:05:09" gives "13". A substring from position 0 is allowed on an empty text too, so no
    // length test is needed here.
    return GetTimeStr(position).substr(0, 2);
}

std::string classic::CDataManager::GetMinStr(int position)
{
    const std::string time = GetTimeStr(position);
    // "13:05:09" gives "05". The length is tested first because substr throws when its start lies
    // beyond the end of the text.
    return time.size() >= 5 ? time.substr(3, 2) : std::string();
}

// The total in seconds is returned besides its split: 3725 gives 1, 2 and 5 and returns 3725.
long classic::CDataManager::GetAnalyseTime(int& hours, int& minutes, int& seconds)
{
    const int length = PrintCaseInfo().Record.TimeLenth;
    hours = length / 3600;
    minutes = length / 60 % 60;
    seconds = length % 60;
    return length;
}

// This overload fills the engine's global SCfgST; the one taking the SCfgST of namespace classic
// reads the older settings. The argument's type alone decides which is called.
long classic::CDataManager::GetSTConfig(::SCfgST& config)
{
    CEnvSingleton::Instance()->GetCfgST(config);
    return 0;
}

long classic::CDataManager::GetHRVConfig(SCfgHRV& config)
{
    CEnvSingleton::Instance()->GetCfgHRV(config);
    return 0;
}

// The strips are the open case's recording, which both builds read alike.
long classic::CDataManager::GetPrintData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                                         std::vector<int16_t>& minima, const std::vector<EWaveType>& leads,
                                         int start, int count)
{
    // The controller's recording and beats (the strips' beat flags are the controller's beats);
    // the strip starts where the page asks, without the controller's 3-second lead-in.
    return PrintController()->ReadPrintWaveData(strips, maxima, minima, leads, start, count, false);
}

long classic::CDataManager::GetPrintData(tagWaveData* strip, int* maximum, int* minimum, EWaveType lead, int start,
                                         int* count)
{
    // Any null pointer ends the call before the read and leaves the outputs untouched. The result
    // is 0 as after a read, so it does not tell the two apart.
    if (strip == nullptr || maximum == nullptr || minimum == nullptr || count == nullptr)
        return 0;
    PrintController()->ReadPrintWaveData(strip, *maximum, *minimum, lead, start, *count, false);
    return 0;
}

long classic::CDataManager::GetRRInterval(std::map<int, std::vector<int>>& out, int offset, int width, int& largest)
{
    PrintController()->CalcRR(out, offset, width);
    // `largest` is only ever raised, so the caller must set it beforehand and can carry it through
    // several calls to find one common maximum. Columns already in `out` are counted as well.
    for (const auto& [column, intervals] : out)
        largest = std::max(largest, static_cast<int>(intervals.size()));
    return 0;
}

long classic::CDataManager::GetAnalyseRet(std::vector<std::string>& texts)
{
    CFileCtrlEx* controller = PrintController();
    const SOverViewInfo overview = controller->GetSOverviewInfo();
    // The selected events are pointers to these two locals, so the texts have to be built before
    // this method returns.
    SEvent slowest{};
    SEvent fastest{};
    const PrintSelectedEvents events = PrintSelectedHREvents(*controller, slowest, fastest);
    print_data::AnalyseRetTexts(overview, PrintSampleRate(), events.slowest, events.fastest,
                                [controller](int position) {
                                    std::string text;
                                    controller->Point2Time(text, position, "%H:%M:%S");
                                    return text;
                                },
                                texts);
    return 0;
}

long classic::CDataManager::GetSTSummary(std::vector<std::string>& texts)
{
    // Three leads with four texts each: name, minutes, lowest and highest level. Filling all
    // twelve first keeps the places of a skipped lead present but blank.
    texts.assign(12, std::string());
    std::vector<EWaveType> leads;
    const int channels = GetSTLead(false, leads);
    const long long minuteSamples = static_cast<long long>(PrintSampleRate()) * 60;
    const std::map<int, std::map<int, SEvent>> episodes = GetSTEvent();
    // Lead k owns the texts 4k to 4k + 3, so the second lead fills 4 to 7 whether or not the first
    // was skipped.
    for (size_t k = 0; k < 3 && k < leads.size(); ++k) {
        const EWaveType lead = leads[k];
        if (lead < 0 || lead >= channels)
            continue;
        texts[4 * k] = FormatCode("ST%d(%s)", {static_cast<int>(k) + 1, GetLeadName(lead, channels)});
        // The episodes are keyed by channel number, which is also the numeric value of the lead. A
        // lead without episodes still prints zeros, unlike one that the recording does not have.
        const auto found = episodes.find(lead);
        if (found == episodes.end() || found->second.empty()) {
            texts[4 * k + 1] = "0";
            texts[4 * k + 2] = "0.0mm/-";
            texts[4 * k + 3] = "0.0mm/-";
            continue;
        }
        long long samples = 0;
        int lowest = 0, lowestBegin = 0, highest = 0, highestBegin = 0;
        for (const auto& [begin, episode] : found->second) {
            samples += static_cast<long long>(episode.End) - episode.Begin;
            // Both extremes start at 0 and the comparisons are strict, so just negative levels
            // count as lowest and positive ones as highest. Among equal levels the earliest
            // episode wins, as the map runs by begin.
            if (episode.STLevel < 1 && episode.STLevel < lowest) {
                lowest = episode.STLevel;
                lowestBegin = episode.Begin;
            }
            if (episode.STLevel >= 0 && episode.STLevel > highest) {
                highest = episode.STLevel;
                highestBegin = episode.Begin;
            }
        }
        // Minutes are cut, not rounded: at 200 Hz a minute has 12,000 samples, so 30,000 samples
        // print as 2. The fallback rate of 1 keeps the divisor above 0.
        texts[4 * k + 1] = FormatCode("%d", {static_cast<long>(samples / minuteSamples)});
        // Levels are held in tenths of a mm, so -15 prints as -1.5mm. A level still at 0 means
        // that no episode went below the line, and a dash replaces the time.
        texts[4 * k + 2] = FormatCode("%.1fmm/%s", {lowest / 10.0, lowest != 0 ? GetPointTime(lowestBegin) : "-"});
        texts[4 * k + 3] = FormatCode("%.1fmm/%s", {highest / 10.0, highest != 0 ? GetPointTime(highestBegin) : "-"});
    }
    return 0;
}

long classic::CDataManager::GetSTParam(std::string& text)
{
    // The episodes of all leads are flattened into one list, by lead and then by begin.
    // FindSTExtremes answers with indexes into it, so it must not be reordered or changed before
    // the texts are built.
    std::vector<report_data::SSTEventFacts> events;
    for (const auto& [lead, list] : GetSTEvent())
        for (const auto& [begin, episode] : list)
            events.push_back({lead, episode.STLevel, episode.Begin, episode.End});
    const int rate = PrintSampleRate();
    const int channels = PrintCaseWave().LeadType;
    auto minutes = [rate](const report_data::SSTEventFacts& e) {
        // Samples to minutes with the fraction kept: 30,000 samples at 200 Hz are 2.5. The
        // subtraction is done in 64 bits so that it cannot overflow.
        return (static_cast<long long>(e.End) - e.Begin) / static_cast<double>(rate) / 60.0;
    };
    auto leadName = [&](const report_data::SSTEventFacts& e) {
        return GetLeadName(static_cast<EWaveType>(e.Lead), channels);
    };
    const report_data::SSTExtremes kept = report_data::FindSTExtremes(events);
    // Text 49608 stands when there is no elevation, which a negative index reports. The depression
    // below works the same way with 49610.
    std::string elevation = PrintText(49608);
    if (kept.Highest >= 0) {
        const auto& e = events[static_cast<size_t>(kept.Highest)];
        // The pattern beside the table text lists the conversions in the order of the arguments:
        // level, minutes, lead. A change to one of the three has to be made in the others.
        elevation = FormatTextChecked(49609, PrintText(49609), "%.1fmm %.2fmin %s", {e.Level / 10.0, minutes(e), leadName(e)});
    }
    std::string depression = PrintText(49610);
    if (kept.Lowest >= 0) {
        const auto& e = events[static_cast<size_t>(kept.Lowest)];
        depression = FormatTextChecked(49611, PrintText(49611), "%.1fmm %.2fmin %s", {e.Level / 10.0, minutes(e), leadName(e)});
    }
    int beats = 0;
    {
        CFileCtrlEx* controller = PrintController();
        // The beat map is read under the controller's lock, and the inner scope releases it before
        // the text is formatted.
        CAutoLock lock(controller->GetDecResultLock());
        beats = static_cast<int>(controller->GetMapDecResult().size());
    }
    const bool any = kept.Longest >= 0;
    // A zeroed episode stands in when there is none, so the final text needs no second form: it
    // shows 0.00 minutes, 0.0 and a dash for the lead.
    const report_data::SSTEventFacts none{};
    const auto& longest = any ? events[static_cast<size_t>(kept.Longest)] : none;
    text = FormatTextChecked(49612, PrintText(49612), "%d\r\n%s\r\n%s\r\n%.2f %.1f %s",
                             {beats, elevation, depression, minutes(longest), longest.Level / 10.0,
                              any ? leadName(longest) : std::string("-")});
    // The text is complete in both cases; 1 just tells the caller that it describes a recording
    // without ST episodes.
    return events.empty() ? 1 : 0;
}

long classic::CDataManager::GetHourData(std::vector<std::string>& values, int index, int mode, bool tenths)
{
    const std::vector<::SHourHRInfo> hours = PrintHours();
    // Without hours nothing is appended, not even a summary, and 1 tells the caller so.
    if (hours.empty())
        return 1;
    std::vector<long long> numbers;
    numbers.reserve(hours.size());
    for (const ::SHourHRInfo& hour : hours)
        numbers.push_back(report_data::HourField(hour, index));
    print_data::HourColumn(numbers, values, mode, tenths);
    return 0;
}

long classic::CDataManager::GetHourPaceTotalData(std::vector<std::string>& values, int mode, bool tenths)
{
    const std::vector<::SHourHRInfo> hours = PrintHours();
    if (hours.empty())
        return 1;
    std::vector<long long> numbers;
    numbers.reserve(hours.size());
    // The four paced fields are added within each hour first, so the summary works on the hourly
    // totals: mode 4 finds the hour with the most paced beats, not the largest single field.
    for (const ::SHourHRInfo& hour : hours) {
        long long paced = 0;
        for (int field = 10; field <= 13; ++field)
            paced += report_data::HourField(hour, field);
        numbers.push_back(paced);
    }
    print_data::HourColumn(numbers, values, mode, tenths);
    return 0;
}

long classic::CDataManager::GetHourData(std::vector<std::string>& counts, int countIndex,
                                        std::vector<std::string>& shares, int totalIndex)
{
    // The vector is not const because the helper takes pointers to changeable records. It must
    // stay alive until HourShares has returned.
    std::vector<::SHourHRInfo> hours = PrintHours();
    if (hours.empty())
        return 1;
    report_data::HourShares(PrintHourPointers(hours), countIndex, counts, shares, totalIndex);
    return 0;
}

long classic::CDataManager::GetHourData(std::vector<std::string>& rates, int index, std::vector<std::string>& intervals)
{
    std::vector<::SHourHRInfo> hours = PrintHours();
    if (hours.empty())
        return 1;
    report_data::HourRates(PrintHourPointers(hours), index, rates, intervals);
    return 0;
}

long classic::CDataManager::GetHistogram(int* dst, const int* src)
{
    // An empty hour table is not caught here, unlike in the hourly columns; HistogramEnds gets an
    // empty list and its result is passed on.
    std::vector<::SHourHRInfo> hours = PrintHours();
    return report_data::HistogramEnds(PrintHourPointers(hours), dst, src);
}

long classic::CDataManager::GetActivityStr(std::vector<std::string>& lines)
{
    PrintController()->GetActivityStr(lines);
    return 0;
}

long classic::CDataManager::GetPDFPath(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // The buffer is terminated before anything can end the method, so the returns below leave an
    // empty text and not the caller's old bytes.
    buffer[0] = 0;
    std::string data;
    PrintController()->GetDataFilePath(data);
    // On this platform a backslash is an ordinary character in a file name, so parent_path would
    // not find the folder of a path written with backslashes.
    std::replace(data.begin(), data.end(), '\\', '/');
    if (data.empty())
        return 0;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r writes into the local structure, whereas localtime would share one static buffer
    // between threads.
    localtime_r(&now, &local);
    // The time is written with hyphens, as the header's format asks. The stamp takes 19 characters
    // and a terminator, well within the 32 bytes.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::filesystem::path pdf = std::filesystem::path(data).parent_path() / (std::string(stamp) + ".pdf");
    const std::string legacy = CGlobe::Tchar2Char(pdf.string());
    // A path that does not fit is not cut short: a shortened path names another file.
    if (legacy.size() + 1 > static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, legacy.c_str(), legacy.size() + 1);
    return 0;
}

long classic::CDataManager::GetClsID(const char* mimeType, int& encoder)
{
    // The leading :: selects the newer report's class of the same name; without it the name would
    // mean this class and the call would recurse.
    return ::CDataManager::GetInstance()->GetClsID(mimeType, encoder);
}

CHolterHRVDataManager* classic::CDataManager::HrvData()
{
    return CHRVDataManager::GetInstance();
}

classic::BeatMap classic::CDataManager::GetQRSResult()
{
    CFileCtrlEx* controller = PrintController();
    CAutoLock lock(controller->GetDecResultLock());
    // The map is returned by value, and that copy is made before the lock is released at the end
    // of the scope. Returning a reference would let callers read the map unlocked.
    return controller->GetMapDecResult();
}

std::map<int, std::map<int, classic::SEvent>> classic::CDataManager::GetSTEvent()
{
    return PrintController()->GetSTEvent();
}

std::vector<classic::SHRInfo> classic::CDataManager::GetHR()
{
    return PrintController()->GetHR();
}

CHolterVectorData<::SHourHRInfo>* classic::CDataManager::GetHourRecords()
{
    return PrintRefill(m_hourRecords, PrintHours());
}

CHolterVectorData<STIBHourInfo>* classic::CDataManager::GetTIBRecords()
{
    CFileCtrlEx* controller = PrintController();
    // The hour count starts at -1, which TIBRecords reads as no beats, so a call that sets nothing
    // ends in null.
    int hours = -1, rows = 0, columns = 0;
    const int* table = controller->GetTIBList(hours, rows, columns);
    SWaveInfo wave;
    controller->GetWaveInfo(wave);
    return PrintRefill(m_tibRecords, print_data::TIBRecords(table, hours, rows, columns, wave.SampleRate));
}

std::vector<classic::SHourHRInfo> classic::CDataManager::GetHourHRInfo()
{
    return PrintController()->GetHourHRInfo();
}

std::vector<classic::SSTResult> classic::CDataManager::GetSTRst()
{
    return PrintController()->GetSTRst();
}

// The controller's own table is handed on, not a copy as in GetTIBRecords, so the pointer is only
// good for as long as the controller keeps that table.
const int* classic::CDataManager::GetTIBData(int& hours, int& rows, int& columns)
{
    return PrintController()->GetTIBList(hours, rows, columns);
}

// This overload returns the older build's beat record unconverted; the one taking the engine's
// global tagDecResult converts it.
long classic::CDataManager::GetDecResult(tagDecResult& beat, int r)
{
    beat = PrintController()->GetDecResult(r);
    return 0;
}

long classic::CDataManager::GetSTConfig(SCfgST& config)
{
    classic::GetCfgST(config);
    return 0;
}

std::string classic::CDataManager::GetEventName(EEventType type)
{
    return CConvertString::ConvertEventType(type);
}

// This and the next three methods forward to the newer report's static functions, so the older
// pages follow the same printer rules without a second copy of them.
int classic::CDataManager::GetMaxData(float value)
{
    return ::CDataManager::GetMaxData(value);
}

long classic::CDataManager::GetDrawColor(const CPrintInfo* info, COLORREF& colour)
{
    return ::CDataManager::GetDrawColor(info, colour);
}

long classic::CDataManager::GetDrawColor(const CPrintInfo* info, QColor& colour)
{
    return ::CDataManager::GetDrawColor(info, colour);
}

long classic::CDataManager::GetGridInfo(const CPrintInfo* info, int kind, QPen& pen, float scale)
{
    return ::CDataManager::GetGridInfo(info, kind, pen, scale);
}

// ---- per-minute records ----

std::vector<::SHRInfo> classic::print_data::MinuteRecords(const std::vector<SHRInfo>& rates,
                                                          const std::vector<SSTResult>& st)
{
    // With 60 rate records and 62 ST records there are 62 minutes; the last two take their
    // position and levels from the ST table and keep their initial rates.
    std::vector<::SHRInfo> minutes(std::max(rates.size(), st.size()));
    for (size_t i = 0; i < minutes.size(); ++i) {
        ::SHRInfo& minute = minutes[i];
        if (i < rates.size()) {
            minute.Position = rates[i].nRPos;
            minute.MeanHR = rates[i].nMeanHR;
            minute.MinHR = rates[i].nMinHR;
            minute.MaxHR = rates[i].nMaxHR;
            minute.Beats = rates[i].nCount;
        }
        if (i < st.size()) {
            if (i >= rates.size())
                minute.Position = st[i].nRPos;
            // The copy below is as long as the source array; if that array outgrew the target, the
            // build fails here instead of the copy writing past its end.
            static_assert(sizeof(SSTResult::sLevel) <= sizeof(::SHRInfo::STLevel));
            std::copy(std::begin(st[i].sLevel), std::end(st[i].sLevel), minute.STLevel);
        }
    }
    return minutes;
}

CHolterVectorData<::SHRInfo>* classic::CDataManager::GetMinuteRecords()
{
    CFileCtrlEx* controller = PrintController();
    return PrintRefill(m_minuteRecords, print_data::MinuteRecords(controller->GetHR(), controller->GetSTRst()));
}

// --- beats, saved strips, ST events and HRV windows for the report pages ---

long classic::CDataManager::GetBeatRecords(int first, int last, int limit, std::vector<::tagDecResult>& beats)
{
    // An inverted range ends here, before the lock is taken, and adds nothing.
    if (last < first)
        return 0;
    CFileCtrlEx* controller = PrintController();
    CAutoLock lock(controller->GetDecResultLock());
    // This is a reference into the controller, not a copy, so it may be used only while the lock
    // is held; the beats are converted within that time.
    const BeatMap& all = controller->GetMapDecResult();
    int taken = 0;
    // With beats at 100, 300 and 500, the range 150 to 500 and a limit of 1 yield just the beat at
    // 300. Both ends are inclusive and a limit of 0 takes none. Found beats are appended to the
    // caller's list.
    for (auto it = all.lower_bound(first); it != all.end() && it->first <= last && (limit < 0 || taken < limit);
         ++it, ++taken)
        beats.push_back(ToEngineBeat(it->second));
    return 0;
}

long classic::CDataManager::GetDecResult(::tagDecResult& beat, int r)
{
    CFileCtrlEx* controller = PrintController();
    CAutoLock lock(controller->GetDecResultLock());
    const BeatMap& all = controller->GetMapDecResult();
    const auto found = all.find(r);
    // The beat is converted into the caller's record while the lock still holds, and a position
    // without a beat overwrites it with zeros rather than leaving old data.
    beat = found != all.end() ? ToEngineBeat(found->second) : ::tagDecResult{};
    return 0;
}

std::string classic::CDataManager::GetTemplateName(::ETemplateType type)
{
    return CConvertString::ConvertTemplateSimpleType(type);
}

CHolterMapData<CHolterVectorData<::SSegment>>* classic::CDataManager::GetSegment()
{
    std::vector<SSegment> saved;
    PrintController()->GetSegment(saved, static_cast<EEventType>(kAllEventTypes));
    // Cleared before the test for emptiness, so strips of an earlier call do not linger. What an
    // earlier caller still points to is therefore gone after this call.
    m_segments.Clear();
    if (saved.empty())
        return nullptr;
    // The controller gives the types ascending, each list in order: one engine list per type.
    std::map<int, CHolterVectorData<::SSegment>> lists;
    for (const SSegment& segment : saved) {
        ::SSegment strip;
        strip.Type = segment.Type;
        strip.Begin = segment.Begin;
        strip.End = segment.End;
        strip.HeartRate = segment.HeartRate;
        // Indexing creates a type's list at its first segment. The lists are completed here before
        // being added to the result, as each key is added once with its whole list.
        lists[segment.Type].Add(strip);
    }
    for (const auto& [type, list] : lists)
        m_segments.AddKey(type, list);
    return &m_segments;
}

CHolterMapData<CHolterMapData<::SSTEvent>>* classic::CDataManager::GetSTEventRecords()
{
    // Read as the ST texts read them (GetSTSummary, GetSTParam).
    const std::map<int, std::map<int, SEvent>> episodes = GetSTEvent();
    // Every call empties the member and builds it anew, so pointers into an earlier result must
    // not be kept across calls.
    m_stEvents.Clear();
    bool any = false;
    for (const auto& [channel, list] : episodes) {
        // Channels without episodes get no key, so a page that walks the result meets no empty
        // list.
        if (list.empty())
            continue;
        CHolterMapData<::SSTEvent> events;
        for (const auto& [begin, episode] : list) {
            ::SSTEvent event;
            event.Type = episode.Type;
            event.Begin = episode.Begin;
            event.End = episode.End;
            event.HeartRate = episode.nHeartRate;
            event.STLevel = episode.STLevel;
            event.STBurden = episode.nSTBurden;
            // The channel is stored in the event as well as in the outer key, so an event taken
            // out of the map still tells its lead.
            event.Channel = channel;
            events.AddKey(begin, event);
            any = true;
        }
        m_stEvents.AddKey(channel, events);
    }
    return any ? &m_stEvents : nullptr;
}

CHolterVectorData<HHRV_Out_Parameter>* classic::CDataManager::GetPSDValue()
{
    // The manager's vector is only referred to; copying it into the member gives the pages the
    // engine's container type.
    const std::vector<HHRV_Out_Parameter>& records = CHRVDataManager::GetInstance()->GetPSDVal();
    m_psdRecords.Clear();
    for (const HHRV_Out_Parameter& record : records)
        m_psdRecords.Add(record);
    return records.empty() ? nullptr : &m_psdRecords;
}

CHolterSetData<int>* classic::CDataManager::GetValidValue()
{
    const std::set<int>& windows = CHRVDataManager::GetInstance()->GetValidValue();
    m_validWindows.Clear();
    for (int window : windows)
        m_validWindows.Add(window);
    // Null depends on the 5-minute records, not on the windows: a run that evaluated no window
    // returns an empty set, which differs from no run at all.
    return CHRVDataManager::GetInstance()->GetPSDVal().empty() ? nullptr : &m_validWindows;
}

bool classic::CDataManager::GetAFSeconds(double& seconds)
{
    // The whole seconds are widened to double. The result is true even for 0 seconds, so it does
    // not tell whether AF was found.
    seconds = PrintController()->GetSOverviewInfo().nAFSeconds;
    return true;
}

float classic::CDataManager::GetPrintEcgGain()
{
    SPrintSettingInfo print;
    GetPrintSetting(print);
    return report_data::PrintGainOfIndex(print.GainIndex);
}

float classic::CDataManager::GetPrintEcgSpeed()
{
    SPrintSettingInfo print;
    GetPrintSetting(print);
    return report_data::PrintSpeedOfIndex(print.SpeedIndex);
}

::SOverViewInfo classic::print_data::SummaryOverview(const SOverViewInfo& overview, int rate, int normal,
                                                     const SEvent* slowest, const SEvent* fastest)
{
    ::SOverViewInfo out;
    // 12 of 480 beats give 2.5. A record without beats yields 0 instead of a division by 0.
    const auto share = [&overview](int count) {
        return overview.nBeats > 0 ? static_cast<float>(100.0 * count / overview.nBeats) : 0.0f;
    };
    out.Beats = overview.nBeats;
    out.VentricularBeats = overview.nVBeats;
    out.SupraventricularBeats = overview.nSBeats;
    out.JBeats = overview.nJBeats;
    out.BBBBeats = overview.nBBBBeats;
    out.ABEBeats = overview.nABEBeats;
    out.VEBeats = overview.nEBeats;  // the older escape class is the engine's ventricular escape
    out.APBeats = overview.nAPaceBeats;
    out.VPBeats = overview.nVPaceBeats;
    out.AVPBeats = overview.nDPaceBeats;
    out.MeanHR = overview.nMeanHR;
    // Without a selected event both fields keep their initial values, so rate and position are
    // either set together or not at all. The fastest event below follows the same rule.
    if (slowest != nullptr) {
        out.SlowestHR = slowest->nHeartRate;
        out.SlowestHRPosition = slowest->Begin;
    }
    if (fastest != nullptr) {
        out.FastestHR = fastest->nHeartRate;
        out.FastestHRPosition = fastest->Begin;
    }
    // The rate is tested here because PrintCeilMs divides by it; without a usable rate the
    // interval counts as 0.
    out.LongestNormalRR = rate > 0 ? PrintCeilMs(overview.nLongestNN, rate) : 0;
    out.LongestNormalRRPosition = overview.nLongestNNRPos;
    out.Pauses = overview.nPauses;
    out.LongestPause = overview.nLongestPause;
    out.LongestPausePosition = overview.nLongestPauseRPos;
    out.NormalBeats = normal;
    out.NormalPercent = share(normal);
    // Ventricular events of types 10 to 14, then 15 with the beats inside them, then 16.
    for (int k = 0; k < 5; ++k)
        out.VentricularEvents[k] = overview.nVEvents[k];
    out.VentricularTachycardias = overview.nVEvents[5];
    out.VentricularTachycardiaBeats = overview.nVTachyBeats;
    out.ROnTEvents = overview.nVEvents[6];
    out.VentricularPercent = share(overview.nVBeats);
    // Supraventricular events of types 1 to 4, then 5 with the beats inside them.
    for (int k = 0; k < 4; ++k)
        out.SupraventricularEvents[k] = overview.nSEvents[k];
    out.SupraventricularTachycardias = overview.nSEvents[4];
    out.SupraventricularTachycardiaBeats = overview.nSTachyBeats;
    out.AFSeconds = overview.nAFSeconds;
    out.SupraventricularPercent = share(overview.nSBeats);
    out.MeanQT = overview.nMeanQT;
    out.MeanQTc = overview.nMeanQTc;
    out.MaxQT = overview.nMaxQT;
    out.MaxQTc = overview.nMaxQTc;
    out.HRVWhole = overview.hrvWhole;
    return out;
}

long classic::CDataManager::GetSummaryTexts(std::vector<std::string>& texts)
{
    const ::SOverViewInfo summary = GetSummaryOverview();
    // The lambda turns positions into clock texts through this object and refers to it by `this`,
    // so it may only be used while the accessor exists.
    report_data::OverviewTexts(summary, texts, [this](int position) { return GetTimeStr(position); });
    return 0;
}

::SOverViewInfo classic::CDataManager::GetSummaryOverview()
{
    CFileCtrlEx* controller = PrintController();
    const SOverViewInfo overview = controller->GetSOverviewInfo();
    SEvent slowest{};
    SEvent fastest{};
    const PrintSelectedEvents events = PrintSelectedHREvents(*controller, slowest, fastest);
    // The overview record offers no count used here for normal beats, so they are counted in one
    // pass over the beat map. The lock covers that pass alone.
    int normal = 0;
    {
        CAutoLock lock(controller->GetDecResultLock());
        for (const auto& [r, beat] : controller->GetMapDecResult())
            normal += beat.TemplateType == TEMPLATE_N ? 1 : 0;
    }
    // The events' values are copied into the returned record, so it keeps no pointer to the locals
    // `slowest` and `fastest`.
    return print_data::SummaryOverview(overview, PrintSampleRate(), normal, events.slowest, events.fastest);
}
