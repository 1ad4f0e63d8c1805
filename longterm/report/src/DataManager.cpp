/*
 * Supplies the report pages with ready-to-print texts and numbers, and with pointers to analysis
 * results, for the case that is open. The rules in report_data take explicit inputs and know
 * nothing of the open case, while the CDataManager methods fetch the patient, the result store or
 * the settings and pass them to those rules. Consumers reach the provider through Accessor, which
 * yields an installed replacement or else the CDataManager singleton. Most methods keep no state
 * of their own and read their sources afresh on every call. Hourly tables append one row per hour
 * and then a summary row, and wave strips are read from the recording file through a reader that
 * belongs to the calling thread.
 */
#include <HolterReport/DataManager.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <IGdiPlus.h>
#include <HolterReport/PrintManager.h>

#include <QColor>
#include <QPen>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string DataRc(unsigned id)
{
    return CLoadStringFromRc::LoadRcString(id);
}

// The result can be null, so the callers here test it and fall back to default-filled records,
// zeros or empty texts.
CPatientManager* Patient()
{
    return CPatientManager::GetPatientInInstance();
}

CHolterDataManager* Store()
{
    return CHolterDataManager::GetInstance();
}

std::string DateText(int64_t time)
{
    return CVelmoraDateTime(time, 0).Format(report_data::DateFormatText(CEnvSingleton::Instance()->GetDateFormatW()),
                                            nullptr);
}

// Turns a sample position into clock text by counting from the recording's begin time at its
// sample rate. Without a patient the text is empty, and callers that cut pieces out of it must
// allow for that.
std::string SampleTime(int position, const char* format)
{
    CPatientManager* patient = Patient();
    if (patient == nullptr)
        return {};
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    std::string text;
    const int rate = patient->GetSampleRate();
    // A rate of 0 or less is replaced by 1, so that the conversion from samples to time never gets
    // an unusable rate.
    CGlobe::Point2Time(text, begin, position, rate > 0 ? rate : 1, format);
    return text;
}

// A number of an hourly table, as "%.1f" of tenths or as "%d".
std::string HourValue(double value, bool tenths)
{
    // With tenths a stored 725 becomes "72.5". Without them the cast drops any fraction, which is
    // why HourTable rounds a whole-number mean before it gets here.
    return tenths ? FormatCode("%.1f", {value / 10.0}) : FormatCode("%d", {static_cast<int>(value)});
}

// Hourly values and their summary by mode. `meanOverAll` divides the mean by every hour (paced
// totals) instead of by the hours whose value is not 0.
void HourTable(const std::vector<long long>& values, std::vector<std::string>& out, int mode, bool tenths,
               bool meanOverAll)
{
    // Rows are appended, so n hours add n + 1 strings with the summary last. Mode 1 is the sum, 2
    // the mean, 3 the minimum and 4 the maximum; another mode, or no hours, gives a summary of 0.
    for (long long value : values)
        out.push_back(HourValue(static_cast<double>(value), tenths));
    double summary = 0;
    if (!values.empty()) {
        switch (mode) {
        case 1:
            for (long long value : values)
                summary += static_cast<double>(value);
            break;
        case 2: {
            long long sum = 0;
            long long count = 0;
            for (long long value : values) {
                sum += value;
                // Hours 60, 0 and 81 have the sum 141. Skipping the zero hour gives 141 / 2 =
                // 70.5, which is rounded to 71, while meanOverAll gives 141 / 3 = 47.
                if (meanOverAll || value != 0)
                    ++count;
            }
            // The count stays 0 when there are only zero hours, and the summary then keeps its 0
            // instead of dividing by zero. In tenths the fraction is kept, because HourValue still
            // prints one decimal.
            if (count > 0)
                summary = tenths ? static_cast<double>(sum) / static_cast<double>(count)
                                 : std::floor(static_cast<double>(sum) / static_cast<double>(count) + 0.5);
            break;
        }
        case 3:
            // Unlike the mean, the minimum takes in hours whose value is 0, so a single such hour
            // makes it 0 when the others are positive.
            summary = static_cast<double>(*std::min_element(values.begin(), values.end()));
            break;
        case 4:
            summary = static_cast<double>(*std::max_element(values.begin(), values.end()));
            break;
        default:
            break;
        }
    }
    out.push_back(HourValue(summary, tenths));
}

std::string ActivityText(int code)
{
    // The texts have consecutive resource ids. ActivityLines calls this for codes 0 to 7 only, so
    // the ids run from 7033 to 7040.
    return DataRc(static_cast<unsigned>(7033 + code));
}

// Serves as the outsideText of the diary: a code above 7 has no text in the table and is shown as
// its number.
std::string ActivityNumber(int code)
{
    return std::to_string(code);
}

}  // namespace

// --- rules on explicit inputs ----------------------------------------------------------------

namespace report_data {

const char* DateFormatText(int value)
{
    static const char* const formats[6] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%m-%d-%Y %H:%M:%S",
                                           "%m-%d-%Y", "%d-%m-%Y %H:%M:%S", "%d-%m-%Y"};
    // The double modulo brings every int into 0 to 5, negatives included: -1 % 6 is -1, plus 6 is
    // 5, so -1 selects the last format. The setting can therefore never index outside the table.
    const int k = ((value % 6) + 6) % 6;
    return formats[k];
}

// Lets the hourly tables address a field of the record by number. Indexes 0 to 46 are the 32-bit
// fields, 47 to 58 the 16-bit fields behind them, and any other index yields 0. Callers pass bare
// numbers, so reordering the fields of SHourHRInfo changes what their tables show.
int HourField(const SHourHRInfo& hour, int index)
{
    constexpr int kInts = 47;
    constexpr int kShorts = 12;
    // Stops the build when the record's size no longer matches 47 ints and 12 shorts, 212 bytes.
    // It checks the size alone: swapping two fields of equal width passes unnoticed.
    static_assert(sizeof(SHourHRInfo) == kInts * 4 + kShorts * 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&hour);
    if (index >= 0 && index < kInts) {
        int32_t value;
        // Copying the bytes reads the field without aliasing or alignment trouble. For the 16-bit
        // part, index 50 starts at byte 188 + 3 x 2 = 194.
        std::memcpy(&value, bytes + index * 4, 4);
        return value;
    }
    if (index >= kInts && index < kInts + kShorts) {
        int16_t value;
        std::memcpy(&value, bytes + kInts * 4 + (index - kInts) * 2, 2);
        return value;
    }
    return 0;
}

// Appends a count and its percentage of the total field for each hour, then one closing row. The
// record pointers are dereferenced untested, so the list must hold no null.
void HourShares(const std::vector<SHourHRInfo*>& hours, int countIndex, std::vector<std::string>& counts,
                std::vector<std::string>& shares, int totalIndex)
{
    auto share = [](long long count, long long total) {
        // An hour with a total of 0 shows "0.00" instead of dividing by zero. The factor 100.0
        // makes the arithmetic floating point, so small shares are not cut to 0.
        return total == 0 ? std::string("0.00") : FormatCode("%.2f", {100.0 * count / total});
    };
    long long countSum = 0, totalSum = 0;
    for (const SHourHRInfo* hour : hours) {
        const int count = HourField(*hour, countIndex);
        const int total = HourField(*hour, totalIndex);
        counts.push_back(FormatCode("%d", {count}));
        shares.push_back(share(count, total));
        countSum += count;
        totalSum += total;
    }
    counts.push_back(FormatCode("%d", {static_cast<long>(countSum)}));
    // The closing share is worked out from the sums and is not the mean of the hourly shares: 5 of
    // 100 and 0 of 300 give 5 / 400 = 1.25, not 2.50.
    shares.push_back(share(countSum, totalSum));
}

// Lists each hour's rate with the matching beat interval in milliseconds, 60000 / rate, so 75
// gives 800. A rate of 0 gives the interval "0" rather than a division by zero.
void HourRates(const std::vector<SHourHRInfo*>& hours, int index, std::vector<std::string>& rates,
               std::vector<std::string>& intervals)
{
    auto interval = [](long long rate) {
        return rate == 0 ? std::string("0") : FormatCode("%d", {static_cast<long>(60000 / rate)});
    };
    long long sum = 0, n = 0;
    for (const SHourHRInfo* hour : hours) {
        const int rate = HourField(*hour, index);
        rates.push_back(FormatCode("%d", {rate}));
        intervals.push_back(interval(rate));
        sum += rate;
        ++n;
    }
    // Every hour counts towards this mean, also one with rate 0, and the division truncates. The
    // last interval comes from that truncated mean: rates 70 and 75 give 72, and 60000 / 72 gives
    // 833.
    const long long mean = n > 0 ? sum / n : 0;
    rates.push_back(FormatCode("%d", {static_cast<long>(mean)}));
    intervals.push_back(interval(mean));
}

// Chooses the two axis ends of the histogram from the largest ventricular and supraventricular
// hour counts. Only dst[1] and dst[3] are written, and a return of 1 means that dst was left as it
// was.
long HistogramEnds(const std::vector<SHourHRInfo*>& records, int* dst, const int* src)
{
    // Without hour records there is no largest value to scale to.
    if (records.empty() || dst == nullptr || src == nullptr)
        return 1;
    int a = records[0]->VentricularBeats;
    int b = records[0]->SupraventricularBeats;
    for (const SHourHRInfo* hour : records) {
        a = std::max(a, hour->VentricularBeats);
        b = std::max(b, hour->SupraventricularBeats);
    }
    const int nx = src[0];
    const int ny = src[1];
    // The part counts are used as divisors below, so zero or negative ones are turned away first.
    if (nx + 2 <= 0 || ny + 2 <= 0)
        return 1;
    auto step = [](int largest, int parts) {
        // The step is a whole number and the end is always above the largest count, because 1 is
        // added after the division. With 5 parts a largest count of 40 gives step 9 and end 45; a
        // count of 123 gives 25, rounded up to 30, and end 150.
        int e = largest / parts + 1;
        if (e > 10 && e % 10 != 0)
            e = (e / 10 + 1) * 10;
        return e;
    };
    dst[1] = (nx + 2) * step(a, nx + 2);
    dst[3] = (ny + 2) * step(b, ny + 2);
    return 0;
}

// Chooses the leads for the ST pages: a 12-channel case uses the three leads of the print settings
// unless all are asked for, and other cases use every channel. The channel loop appends to the
// list, whereas the settings replace it, so callers should pass an empty list.
void STLeads(int channels, bool all, const SPrintSettingInfo& print, std::vector<EWaveType>& leads)
{
    if (all || channels != 12) {
        for (int k = 0; k < channels; ++k)
            leads.push_back(static_cast<EWaveType>(k));
    } else {
        leads = print.ThreeLeads;
    }
}

// A case of fewer than two days uses the first diagnosis whatever its path says. With more days
// the data file's path decides, and a day number other than 1 to 3 gives an empty text.
std::string DiagnosisOfDay(const SDiagnosisInfo& info, const std::string& dataPath)
{
    if (info.DayCount < 2)
        return info.Diagnosis1;
    // The day of the data file by the case files' day-number rule.
    switch (HolterDayNumber(dataPath)) {
    case 1:
        return info.Diagnosis1;
    case 2:
        return info.Diagnosis2;
    case 3:
        return info.Diagnosis3;
    default:
        return {};
    }
}

float PrintGainOfIndex(int index)
{
    static const float gains[7] = {1.25f, 2.5f, 5.0f, 10.0f, 20.0f, 40.0f, 80.0f};
    // An index outside the table, such as one from a damaged setting, falls back to 10.0, the same
    // gain as index 3.
    return index >= 0 && index < 7 ? gains[index] : 10.0f;
}

float PrintSpeedOfIndex(int index)
{
    static const float speeds[5] = {6.25f, 12.5f, 25.0f, 50.0f, 100.0f};
    // The fallback for an index outside the table is 25.0, the same speed as index 2.
    return index >= 0 && index < 5 ? speeds[index] : 25.0f;
}

// Decodes diary records of 7 bytes: three for the start time, three for the end time and one
// activity code. Each record adds two lines, so bytes 8, 5, 0, 9, 30, 0, 2 give
// "08:05:00--09:30:00" with trailing blanks, then the text for code 2.
void ActivityLines(const unsigned char* bytes, size_t size, std::vector<std::string>& lines,
                   std::string (*activityText)(int code), std::string (*outsideText)(int code))
{
    constexpr size_t kRecord = 7;
    auto clock = [&](const unsigned char* t) {
        return CDataManager::IntTime2StringTime(t[0]) + ":" + CDataManager::IntTime2StringTime(t[1]) + ":" +
               CDataManager::IntTime2StringTime(t[2]);
    };
    // The bound admits complete records only: 15 bytes yield two records and the last byte is
    // ignored.
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        const unsigned char* record = bytes + at;
        lines.push_back(clock(record) + "--" + clock(record + 3) + "   ");
        const int code = record[6];
        // Both branches add a line even when the callback is null, so the lines stay paired as
        // time range and activity.
        if (code <= 7)
            lines.push_back(activityText != nullptr ? activityText(code) : std::string());
        else
            lines.push_back(outsideText != nullptr ? outsideText(code) : std::string());
    }
}

// Finds the diary that lies beside the data file and passes its bytes to ActivityLines. A case
// without a diary, or one that cannot be opened, adds no lines and is not reported as an error.
void ActivityDiaryLines(const std::string& dataFilePath, int dayCount, std::vector<std::string>& lines,
                        std::string (*activityText)(int code), std::string (*outsideText)(int code))
{
    const fs::path file = HolterCaseSideFile(dataFilePath, dayCount, ".Act");
    if (file.empty())
        return;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    // A diary holds a few records a day; read at most 1 MiB of it.
    constexpr std::streamsize kMaxDiary = 1 << 20;
    std::vector<unsigned char> bytes(static_cast<size_t>(kMaxDiary));
    in.read(reinterpret_cast<char*>(bytes.data()), kMaxDiary);
    // A file shorter than the buffer ends the read early and sets the stream's fail state, yet
    // gcount still tells how many bytes arrived. Without this cut the zero bytes behind them would
    // be decoded as records.
    bytes.resize(static_cast<size_t>(in.gcount()));
    ActivityLines(bytes.data(), bytes.size(), lines, activityText, outsideText);
}

// Returns indexes into `events` and not copies, so they are valid only for that same list. An end
// that no event reaches keeps the default of SSTExtremes, and GetSTParam takes a value below 0 as
// "none".
SSTExtremes FindSTExtremes(const std::vector<SSTEventFacts>& events)
{
    SSTExtremes kept;
    // Starting from 0 means that only a positive level can become the highest and only a negative
    // one the lowest. The comparisons are strict, so the earliest of equal events wins: levels 12,
    // -8, 12 give index 0 as highest and 1 as lowest.
    int highest = 0;
    int lowest = 0;
    long long longest = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const SSTEventFacts& event = events[i];
        // Every event is tested for both ends: a lone depression is found too.
        if (event.Level > highest) {
            highest = event.Level;
            kept.Highest = static_cast<int>(i);
        }
        if (event.Level < lowest) {
            lowest = event.Level;
            kept.Lowest = static_cast<int>(i);
        }
        // Widening before the subtraction keeps the length from overflowing an int.
        const long long length = static_cast<long long>(event.End) - event.Begin;
        if (length > longest) {
            longest = length;
            kept.Longest = static_cast<int>(i);
        }
    }
    return kept;
}

// Appends seven texts in a fixed order, each a block of values separated by line breaks. The
// values carry no labels, so their place is all that identifies them, and adding, dropping or
// moving a row shifts everything behind it.
void OverviewTexts(const SOverViewInfo& info, std::vector<std::string>& texts,
                   const std::function<std::string(int)>& timeOf)
{
    auto share = [](int count, int all) { return all == 0 ? 0.0 : 100.0 * count / all; };
    // Shares above 10 get one decimal and the others two: 12.34 prints as "(12.3%)" and 3.456 as
    // "(3.46%)", while exactly 10 prints as "(10.00%)".
    auto percent = [&](double value) { return FormatCode(value > 10 ? "(%.1f%%)" : "(%.2f%%)", {value}); };
    auto real = [](float value) { return static_cast<double>(value); };

    // Beats, rates, pauses and the longest normal RR.
    std::string first = FormatCode("%d\n", {info.Beats});
    for (int beats : {info.JBeats, info.BBBBeats, info.ABEBeats})
        first += FormatCode("%d(%.2f%%)\n", {beats, share(beats, info.Beats)});
    first += FormatCode("%d\n", {info.MeanHR});
    first += FormatCode("%d/%s\n%d/%s\n", {info.SlowestHR, timeOf(info.SlowestHRPosition), info.FastestHR,
                                           timeOf(info.FastestHRPosition)});
    first += FormatCode("%d\n", {info.Pauses});
    first += FormatCode("%d/", {info.LongestNormalRR});
    // Position 0 stands for "no such interval" and prints zeros. Passing it to timeOf would show
    // the clock time at which the recording began.
    first += info.LongestNormalRRPosition == 0 ? std::string("00:00:00") : timeOf(info.LongestNormalRRPosition);
    texts.push_back(first);

    // Normal beats, then the bradycardia and the tachycardia rows.
    texts.push_back(FormatCode("%.2f%%\n%d\n%d\n%.2f\n%d\n%d\n%.2f",
                               {real(info.NormalPercent), info.BradycardiaRunsNotFilled, info.BradycardiaBeatsNotFilled,
                                real(info.BradycardiaBeatPercentNotFilled), info.TachycardiaRunsNotFilled,
                                info.TachycardiaBeatsNotFilled, real(info.TachycardiaBeatPercentNotFilled)}));

    // Ventricular events: single, couplets, bigeminy, trigeminy, runs, tachycardias and their beats,
    // R on T, escape beats and all ventricular beats with their share.
    const int32_t* v = info.VentricularEvents;
    // The rows do not follow the array: v[2] is printed after v[3] and v[4]. The supraventricular
    // block below prints its array in stored order.
    texts.push_back(
        FormatCode("%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d",
                   {v[0], v[1], v[3], v[4], v[2], info.VentricularTachycardias, info.VentricularTachycardiaBeats,
                    info.ROnTEvents, info.VEBeats, info.VentricularBeats}) +
        percent(real(info.VentricularPercent)));

    // Supraventricular events: single, couplets, bigeminy, trigeminy, tachycardias and their beats,
    // escape beats, the AF time and all supraventricular beats with their share.
    const int32_t* s = info.SupraventricularEvents;
    const int af = info.AFSeconds;
    // The hours are not wrapped at 24, so 3725 seconds print as 01:02:05 and 90000 as 25:00:00.
    const std::string afTime = FormatCode("%02d:%02d:%02d", {af / 3600, af / 60 % 60, af % 60});
    texts.push_back(
        FormatCode("%d\n%d\n%d\n%d\n%d\n%d\n%d\n%s\n%d",
                   {s[0], s[1], s[2], s[3], info.SupraventricularTachycardias, info.SupraventricularTachycardiaBeats,
                    info.SEBeats, afTime, info.SupraventricularBeats}) +
        percent(real(info.SupraventricularPercent)));

    // Paced beats.
    texts.push_back(
        FormatCode("%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d",
                   {info.PacedBeatsNotFilled, info.VPBeats, info.APBeats, info.AVPBeats, info.PFBeats,
                    info.PacingFailuresNotFilled, info.UndersensingNotFilled, info.LossOfCaptureNotFilled}));

    // The whole recording's long-term HRV: SDNN, SDANN, RMSSD, SDNN index, SDSD, NN50, pNN50 and
    // the triangular index.
    const HCCHRV_Out_Parameter& h = info.HRVWhole;
    texts.push_back(FormatCode("%.2f\n%.2f\n%.2f\n%.2f\n%.1f\n%d\n%.2f\n%.2f",
                               {real(h.SDNN), real(h.SDANN), real(h.RMSSD), real(h.SDNN_Index), real(h.SDSD), h.NN50,
                                real(h.pNN50), real(h.TriIndex)}));

    texts.push_back(FormatCode("%d\n%d\n%d\n%d", {info.MeanQT, info.MeanQTc, info.MaxQT, info.MaxQTc}));
}

}  // namespace report_data

// --- the provider ----------------------------------------------------------------------------

namespace {
// Null means that no replacement is installed. Being atomic, the pointer can be set on one thread
// while another reads it.
std::atomic<IHolterReportData*> g_reportDataAccessor{nullptr};
}

IHolterReportData* report_data::Accessor()
{
    // The pointer is loaded once into a local, so the test and the return see the same value even
    // if SetAccessor runs in between.
    IHolterReportData* accessor = g_reportDataAccessor.load();
    return accessor != nullptr ? accessor : CDataManager::GetInstance();
}

void report_data::SetAccessor(IHolterReportData* accessor)
{
    // Only the pointer is stored, so the installed object must stay alive as long as it can be
    // reached through Accessor. Storing null brings the built-in provider back.
    g_reportDataAccessor.store(accessor);
}

CDataManager* CDataManager::GetInstance()
{
    // The instance is built on the first call, and the language makes that initialisation happen
    // once even when several threads arrive together.
    static CDataManager instance;
    return &instance;
}

// Appends three labelled lines. Without a patient the labels are still written, with whatever a
// default SDiagnosisInfo holds, and the result is 0 in either case.
long CDataManager::GetPatientInfo(std::vector<std::string>& lines)
{
    SDiagnosisInfo info;
    if (CPatientManager* patient = Patient())
        patient->GetDiagnosisInfo(info);
    lines.push_back(DataRc(49600) + info.Patient.Name);
    lines.push_back(DataRc(49601) + info.PatientNo);
    lines.push_back(DataRc(49602) + DateText(info.Record.BeginRecordTime));
    return 0;
}

// Fills two columns whose lines are told apart by position alone: seven on the left from name to
// weight, six on the right from begin time to report doctor. An empty field must keep its line
// break, or the values after it would slide up beside the wrong captions.
long CDataManager::GetPatientInfo(std::string& left, std::string& right)
{
    SDiagnosisInfo info;
    if (CPatientManager* patient = Patient())
        patient->GetDiagnosisInfo(info);
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    const SPatientInfo& p = info.Patient;
    // Codes 0 and 1 have texts of their own, and every other value shares the text 8042.
    const unsigned sexText = p.Sex == 0 ? 49604 : p.Sex == 1 ? 49605 : 8042;
    left = p.Name + "\n" + info.PatientNo + "\n" + hospital.Department + "\n" + DataRc(sexText) + "\n" +
           FormatCode("%d%s", {static_cast<int>(p.Age), DataRc(49603)}) + "\n" +
           FormatCode("%d %s", {static_cast<int>(p.Height), p.HeightUnit != 0 ? "Inch" : "cm"}) + "\n" +
           FormatCode("%d %s", {static_cast<int>(p.Weight), p.WeightUnit != 0 ? "Pounds" : "kg"});
    const int length = info.Record.TimeLenth;
    // The length is in seconds, and its hours may pass 24: 93600 seconds print as "26:00:00".
    right = DateText(info.Record.BeginRecordTime) + "\n" +
            FormatCode("%02d:%02d:%02d", {length / 3600, length / 60 % 60, length % 60}) + "\n" +
            DataRc(info.Record.PaceSwitch != 0 ? 49606 : 49607) + "\n" + // The case record keeps the time of its stored analysis as its report time.
            DateText(info.Record.AnalysisTime) + "\n" + info.AdviceDoctor.DoctorName + "\n" +
            info.ReportDoctor.DoctorName + "\n";
    return 0;
}

std::string CDataManager::GetHospitalName()
{
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    return hospital.HospName;
}

std::string CDataManager::GetDianose()
{
    SDiagnosisInfo info;
    if (CPatientManager* patient = Patient())
        patient->GetDiagnosisInfo(info);
    return report_data::DiagnosisOfDay(info, info.Record.DataFilePath);
}

// Gives the recording length both split up and whole: 3725 seconds set 1, 2 and 5 and return 3725.
// Without a patient all four values are 0.
long CDataManager::GetAnalyseTime(int& hours, int& minutes, int& seconds)
{
    CPatientManager* patient = Patient();
    const int length = patient != nullptr ? patient->GetTimeLenth() : 0;
    hours = length / 3600;
    minutes = length / 60 % 60;
    seconds = length % 60;
    return length;
}

int CDataManager::GetADGain()
{
    CPatientManager* patient = Patient();
    return patient != nullptr ? patient->GetADGain() : 0;
}

std::string CDataManager::GetBeginTime()
{
    CPatientManager* patient = Patient();
    if (patient == nullptr)
        return {};
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    return begin.Format("%H-%M", nullptr);
}

// Works out the end from the size of the data file instead of the stored length. Only the clock
// time is returned, so a recording that runs past midnight gives no hint of the day.
std::string CDataManager::GetEndTime()
{
    CPatientManager* patient = Patient();
    if (patient == nullptr)
        return {};
    SRecordInfo record;
    patient->GetRecordInfo(record);
    std::error_code error;
    // The overload with an error code does not throw, so a missing file is handled two lines below
    // instead of ending the report.
    const auto bytes = fs::file_size(fs::path(record.DataFilePath), error);
    // This is the number of bytes in one second, at two bytes per sample and channel. At 200
    // samples a second and 12 channels it is 4800, so a file of 414720000 bytes lasts 86400
    // seconds.
    const long long frame = static_cast<long long>(record.SampleRate) * record.LeadType * 2;
    // On a file error or a zero rate or channel count the length becomes 0, and the end time then
    // equals the begin time.
    const long long seconds = error || frame <= 0 ? 0 : static_cast<long long>(bytes) / frame;
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    return CVelmoraDateTime(begin, seconds * 1000).Format("%H:%M", nullptr);
}

// Without a patient `wave` keeps what the caller put in, and the result is still 0, so the return
// value does not tell the two cases apart.
long CDataManager::GetWaveInfo(SWaveInfo& wave)
{
    if (CPatientManager* patient = Patient())
        patient->GetWaveInfo(wave);
    return 0;
}

long CDataManager::GetSTConfig(SCfgST& config)
{
    CEnvSingleton::Instance()->GetCfgST(config);
    return 0;
}

long CDataManager::GetHRVConfig(SCfgHRV& config)
{
    CEnvSingleton::Instance()->GetCfgHRV(config);
    return 0;
}

long CDataManager::GetPrintSetting(SPrintSettingInfo& info)
{
    CEnvSingleton::Instance()->GetPrintSetting(info);
    return 0;
}

int CDataManager::GetPrintDateTime()
{
    return CEnvSingleton::Instance()->GetDateFormatW();
}

// The settings are fetched on each call, so a changed gain takes effect with the next strip that
// asks for it.
float CDataManager::GetPrintEcgGain()
{
    SPrintSettingInfo print;
    GetPrintSetting(print);
    return report_data::PrintGainOfIndex(print.GainIndex);
}

float CDataManager::GetPrintEcgSpeed()
{
    SPrintSettingInfo print;
    GetPrintSetting(print);
    return report_data::PrintSpeedOfIndex(print.SpeedIndex);
}

// Fills `leads` by the rule of STLeads and returns the case's channel count, which GetSTSummary
// needs both to check the leads and to name them.
int CDataManager::GetSTLead(bool all, std::vector<EWaveType>& leads)
{
    SRecordInfo record;
    if (CPatientManager* patient = Patient())
        patient->GetRecordInfo(record);
    SPrintSettingInfo print;
    GetPrintSetting(print);
    report_data::STLeads(record.LeadType, all, print, leads);
    return record.LeadType;
}

std::string CDataManager::GetLeadName(EWaveType lead, int leadType)
{
    return CConvertString::ConvertWaveType(lead, leadType);
}

std::string CDataManager::GetEventName(EEventType type)
{
    return CConvertString::ConvertEventType(type);
}

std::string CDataManager::GetTemplateName(ETemplateType type)
{
    return CConvertString::ConvertTemplateSimpleType(type);
}

// The value starts at 0, so a missing beat store prints "0" and not an empty text.
std::string CDataManager::GetHRValue(int r)
{
    int hr = 0;
    if (CHolterDataGetSingleton* beats = CHolterDataGetSingleton::GetInstance())
        beats->GetHR(hr, r);
    return FormatCode("%d", {hr});
}

// Hands on the store's own map instead of a copy, or null when there is no store. The other
// container getters below work the same way, so their callers must test the pointer before walking
// it.
CHolterMapData<tagDecResult>* CDataManager::GetQRSResult()
{
    return Store() != nullptr ? Store()->GetQrsRst() : nullptr;
}

int CDataManager::GetNearestRPos(int position)
{
    CHolterDataGetSingleton* beats = CHolterDataGetSingleton::GetInstance();
    // Without a beat store the position itself comes back, so the caller always has a position to
    // go on with.
    return beats != nullptr ? beats->GetNearestRPos(position) : position;
}

// Returns 0 whether or not a beat was looked up. A caller that needs to tell must preset `beat`
// and look at it afterwards.
long CDataManager::GetDecResult(tagDecResult& beat, int r)
{
    if (CHolterDataGetSingleton* beats = CHolterDataGetSingleton::GetInstance())
        beats->FindResult(beat, r);
    return 0;
}

CHolterVectorData<SHourHRInfo>* CDataManager::GetHourHRInfo()
{
    return Store() != nullptr ? Store()->GetHRHourInfo() : nullptr;
}

CHolterVectorData<SHRInfo>* CDataManager::GetHR()
{
    return Store() != nullptr ? Store()->GetMinHRInfo() : nullptr;
}

HolterSegmentMap* CDataManager::GetSegment()
{
    return Store() != nullptr ? Store()->GetSementRst() : nullptr;
}

HolterSTEventMap* CDataManager::GetSTEvent()
{
    return Store() != nullptr ? Store()->GetSTEventRst() : nullptr;
}

CHolterVectorData<STIBHourInfo>* CDataManager::GetTIBData(int*, int*, int*)
{
    return Store() != nullptr ? Store()->GetTIBHourInfo() : nullptr;
}

CHolterVectorData<int>* CDataManager::GetPacePosData()
{
    return Store() != nullptr ? Store()->GetPacePos() : nullptr;
}

CHolterVectorData<HHRV_Out_Parameter>* CDataManager::GetPSDValue()
{
    return Store() != nullptr ? Store()->GetHRVRst() : nullptr;
}

CHolterSetData<int>* CDataManager::GetValidValue()
{
    return Store() != nullptr ? Store()->GetHRVValidRst() : nullptr;
}

// Fills the histogram columns and raises `largest` to the size of the fullest one. It is never
// lowered here, so the caller must set it first: from 0, columns of 3, 17 and 9 intervals give 17,
// but from 20 it stays 20.
long CDataManager::GetRRInterval(std::map<int, std::vector<int>>& out, int offset, int width, int& largest)
{
    if (CHolterDataGetSingleton* beats = CHolterDataGetSingleton::GetInstance())
        beats->CalcRR(out, offset, width);
    for (const auto& [column, intervals] : out)
        largest = std::max(largest, static_cast<int>(intervals.size()));
    return 0;
}

namespace {

// Runs `read` on a recording reader bound to the open case's recording, its beats and its
// wave description. A missing or empty recording is not read: opening it would create it.
// The reader is unbound afterwards, so it never keeps the closed file. Each thread reads
// through a reader of its own, never the process's one: the report's save job draws its strip
// pages on a pool thread while the wave pages read on the GUI thread, and a reader holds the
// bound file, beats and the frames of the read in progress.
template <typename Read>
void ReadOpenRecording(Read read)
{
    CPatientManager* patient = Patient();
    if (patient == nullptr)
        return;
    const std::string path = patient->GetDataFilePath();
    std::error_code error;
    // The error is tested last because a failed file_size returns the largest possible number and
    // not 0, so the size test alone would let it through.
    if (path.empty() || !fs::is_regular_file(path, error) || fs::file_size(path, error) == 0 || error)
        return;
    CHolterRecordingBase file(path, true);
    if (!file.IsOpen())
        return;
    SWaveInfo wave;
    patient->GetWaveInfo(wave);
    // The reader outlives this call while the file and the wave description are set up anew each
    // time. All three bindings therefore have to be made before `read` runs, or it would work with
    // those of the previous call.
    thread_local CHolterEcgRecordReader reader;
    reader.SetFileInterface(&file);
    reader.SetQRSResultPtr(Store()->GetQrsRst());
    reader.SetWaveInfo(wave);
    read(reader);
    // `file` is destroyed on return but the thread's reader is not, so a binding left in place
    // would point to a dead object.
    reader.SetFileInterface(nullptr);
}

}  // namespace

// When the recording cannot be read the callback does not run. The vectors then stay as passed in
// and the result is still 0, so callers judge success by the contents.
long CDataManager::GetPrintData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                                std::vector<int16_t>& minima, const std::vector<EWaveType>& leads, int start,
                                int count)
{
    ReadOpenRecording([&](CHolterEcgRecordReader& reader) {
        reader.ReadPrintWaveData(strips, maxima, minima, leads, start, count, false);
    });
    return 0;
}

long CDataManager::GetPrintData(tagWaveData* strip, int* maximum, int* minimum, EWaveType lead, int start,
                                int* count)
{
    // The last three pointers are dereferenced in the call below, so a null one has to be caught
    // before the recording is opened.
    if (strip == nullptr || maximum == nullptr || minimum == nullptr || count == nullptr)
        return 0;
    ReadOpenRecording([&](CHolterEcgRecordReader& reader) {
        reader.ReadPrintWaveData(strip, *maximum, *minimum, lead, start, *count, false);
    });
    return 0;
}

const SOverViewInfo* CDataManager::GetOverViewInfo()
{
    return Store() != nullptr ? Store()->GetOverViewInfo() : nullptr;
}

// Works on a copy of the overview, or on a default one when there is none, so the same seven texts
// are appended in either case. Positions are turned into clock times by GetTimeStr.
long CDataManager::GetAnalyseRet(std::vector<std::string>& texts)
{
    SOverViewInfo overview;
    if (Store() != nullptr && Store()->GetOverViewInfo() != nullptr)
        overview = *Store()->GetOverViewInfo();
    report_data::OverviewTexts(overview, texts, [this](int position) { return GetTimeStr(position); });
    return 0;
}

// Copies the beats from `first` to `last`, both included, in the order of their positions. A
// negative limit means no limit. The result is 1 only when there is no beat map, and an empty
// range is a success with nothing added.
long CDataManager::GetBeatRecords(int first, int last, int limit, std::vector<tagDecResult>& beats)
{
    CHolterMapData<tagDecResult>* all = GetQRSResult();
    if (all == nullptr)
        return 1;
    if (last < first)
        return 0;
    int key = 0;
    tagDecResult* beat = nullptr;
    // The first key above first - 1: the first beat at or after `first`.
    bool found = all->FindAfter(std::max(first, INT_MIN + 1) - 1, &key, &beat);
    for (int taken = 0; found && key <= last && (limit < 0 || taken < limit); ++taken) {
        if (beat != nullptr)
            beats.push_back(*beat);
        // The key just found is both the start of the next search and the place for its result.
        // With beats at 100, 250 and 400 and the range 100 to 300, two are copied and the loop
        // ends on key 400.
        found = all->FindAfter(key, &key, &beat);
    }
    return 0;
}

// False means that no overview exists, and `seconds` is then left unchanged. This keeps "not
// analysed" apart from an analysed recording with 0 seconds.
bool CDataManager::GetAFSeconds(double& seconds)
{
    const SOverViewInfo* overview = GetOverViewInfo();
    if (overview == nullptr)
        return false;
    seconds = overview->AFSeconds;
    return true;
}

std::string CDataManager::GetArtifactValueStr()
{
    SOverViewInfo overview;
    if (Store() != nullptr && Store()->GetOverViewInfo() != nullptr)
        overview = *Store()->GetOverViewInfo();
    return FormatCode("%.2f%%\n%.2f%%", {static_cast<double>(overview.XPercent),
                                         static_cast<double>(overview.SignalLossPercentNotFilled)});
}

std::string CDataManager::GetPointTime(int position)
{
    return SampleTime(position, "%Y-%m-%d %H:%M:%S");
}

std::string CDataManager::GetTimeStr(int position)
{
    return SampleTime(position, "%H:%M:%S");
}

std::string CDataManager::GetHourStr(int position)
{
    // Takes "13" out of "13:45:10". An empty time is harmless here, since a substring from
    // position 0 of an empty string is just empty.
    return GetTimeStr(position).substr(0, 2);
}

std::string CDataManager::GetMinStr(int position)
{
    const std::string time = GetTimeStr(position);
    // The length must be checked because substr throws when its start lies beyond the end, as 3
    // would on the empty text of a case without a patient.
    return time.size() >= 5 ? time.substr(3, 2) : std::string();
}

// Pads to two digits, so 5 gives "05" and 12 stays "12". ActivityLines builds its clock times from
// this.
std::string CDataManager::IntTime2StringTime(int n)
{
    return n <= 9 ? FormatCode("0%d", {n}) : FormatCode("%d", {n});
}

long CDataManager::GetSTSummary(std::vector<std::string>& texts)
{
    // The twelve entries are three leads of four: title, total minutes, lowest level and highest
    // level. Earlier contents are replaced, and a lead that is skipped leaves its four entries
    // empty without moving the others.
    texts.assign(12, std::string());
    std::vector<EWaveType> leads;
    const int channels = GetSTLead(false, leads);
    CPatientManager* patient = Patient();
    const int rate = patient != nullptr && patient->GetSampleRate() > 0 ? patient->GetSampleRate() : 1;
    HolterSTEventMap* store = Store() != nullptr ? Store()->GetSTEventRst() : nullptr;
    // Only the leads the case has: a short lead list leaves the remaining entries empty.
    for (size_t k = 0; k < 3 && k < leads.size(); ++k) {
        const EWaveType lead = leads[k];
        // A lead from the print settings can lie outside the channels of this case, in which case
        // there is no name or event list to ask for.
        if (lead < 0 || lead >= channels)
            continue;
        texts[4 * k] = FormatCode("ST%d(%s)", {static_cast<int>(k) + 1, GetLeadName(lead, channels)});
        CHolterMapData<SSTEvent>* events = nullptr;
        if (store == nullptr || !store->FindKey(lead, &events))
            events = nullptr;
        if (events == nullptr || events->GetSize() == 0) {
            texts[4 * k + 1] = "0";
            texts[4 * k + 2] = "0.0mm/-";
            texts[4 * k + 3] = "0.0mm/-";
            continue;
        }
        long long samples = 0;
        // Both levels start from 0, so a lead with elevations only keeps its lowest at 0 and
        // prints "0.0mm/-" for it.
        int lowest = 0, lowestBegin = 0, highest = 0, highestBegin = 0;
        for (int i = 0; i < events->GetSize(); ++i) {
            int key = 0;
            SSTEvent* event = nullptr;
            if (!events->GetAt(i, &key, &event) || event == nullptr)
                continue;
            samples += static_cast<long long>(event->End) - event->Begin;
            if (event->STLevel < lowest) {
                lowest = event->STLevel;
                lowestBegin = event->Begin;
            }
            if (event->STLevel > highest) {
                highest = event->STLevel;
                highestBegin = event->Begin;
            }
        }
        // Durations are added up in samples and divided once, so the parts of a minute in single
        // events are not lost. At 200 samples a second a minute is 12000 samples, and 30000
        // samples give 2.
        texts[4 * k + 1] = FormatCode("%d", {static_cast<long>(samples / (static_cast<long long>(rate) * 60))});
        // Levels are tenths of a millimetre, so -15 prints as "-1.5mm" with the clock time at
        // which that event began.
        texts[4 * k + 2] = FormatCode("%.1fmm/%s", {lowest / 10.0, lowest != 0 ? GetTimeStr(lowestBegin) : "-"});
        texts[4 * k + 3] = FormatCode("%.1fmm/%s", {highest / 10.0, highest != 0 ? GetTimeStr(highestBegin) : "-"});
    }
    return 0;
}

// Gathers the events of all channels into one list, picks the extremes with FindSTExtremes and
// puts them into a paragraph from the resources. Without events it returns 1 and leaves `text`
// unchanged.
long CDataManager::GetSTParam(std::string& text)
{
    HolterSTEventMap* store = Store() != nullptr ? Store()->GetSTEventRst() : nullptr;
    if (store == nullptr)
        return 1;
    std::vector<report_data::SSTEventFacts> events;
    std::vector<int> channels;
    for (int i = 0; i < store->GetSize(); ++i) {
        int channel = 0;
        CHolterMapData<SSTEvent>* list = nullptr;
        if (!store->GetAt(i, &channel, &list) || list == nullptr)
            continue;
        for (int j = 0; j < list->GetSize(); ++j) {
            int key = 0;
            SSTEvent* event = nullptr;
            if (list->GetAt(j, &key, &event) && event != nullptr)
                events.push_back({channel, event->STLevel, event->Begin, event->End});
        }
    }
    if (events.empty())
        return 1;

    CPatientManager* patient = Patient();
    const int rate = patient != nullptr && patient->GetSampleRate() > 0 ? patient->GetSampleRate() : 1;
    SRecordInfo record;
    if (patient != nullptr)
        patient->GetRecordInfo(record);
    auto minutes = [&](const report_data::SSTEventFacts& e) {
        // The integer division cuts to whole seconds before the step to minutes: 30000 samples at
        // 200 a second are 150 seconds, or 2.5 minutes.
        return static_cast<int>((static_cast<long long>(e.End) - e.Begin) / rate) / 60.0;
    };
    auto leadName = [&](const report_data::SSTEventFacts& e) {
        return GetLeadName(static_cast<EWaveType>(e.Lead), record.LeadType);
    };
    const report_data::SSTExtremes kept = report_data::FindSTExtremes(events);

    // The text for "no elevation" is the starting value and gives way only when an event
    // qualifies. The depression below is built the same way.
    std::string elevation = DataRc(49608);
    if (kept.Highest >= 0 && events[kept.Highest].Level >= 1) {
        const auto& e = events[kept.Highest];
        elevation = FormatRcString(49609, "%.1fmm %.1fmin %s", {e.Level / 10.0, minutes(e), leadName(e)});
    }
    std::string depression = DataRc(49610);
    if (kept.Lowest >= 0) {
        const auto& e = events[kept.Lowest];
        depression = FormatRcString(49611, "%.1fmm %.1fmin %s", {e.Level / 10.0, minutes(e), leadName(e)});
    }
    // A backslash in the paragraph marks a line break (at most three lines).
    std::string paragraph = DataRc(49612);
    if (paragraph.find('\\') != std::string::npos) {
        std::vector<std::string> parts;
        size_t start = 0;
        // The loop stops after three parts, so in a text with three or more backslashes everything
        // behind the third is dropped. A part without a further backslash runs to the end of the
        // text.
        while (parts.size() < 3) {
            const size_t cut = paragraph.find('\\', start);
            parts.push_back(paragraph.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            if (cut == std::string::npos)
                break;
            start = cut + 1;
        }
        paragraph.clear();
        for (size_t k = 0; k < parts.size(); ++k)
            paragraph += (k > 0 ? "\r\n" : "") + parts[k];
    }
    CHolterMapData<tagDecResult>* beats = Store()->GetQrsRst();
    const int beatCount = beats != nullptr ? beats->GetSize() : 0;
    // An all-zero event stands in when no event has a positive length, so the minutes and the
    // level print as 0.0 and the lead name stays empty.
    const report_data::SSTEventFacts none{};
    const auto& longest = kept.Longest >= 0 ? events[kept.Longest] : none;
    // The arguments must keep the order and types of the pattern: beat count, two ready sentences,
    // then minutes, level and lead of the longest event.
    text = FormatTextChecked(49612, paragraph, "%d\r\n%s\r\n%s\r\n%.1f %.1f %s",
                             {beatCount, elevation, depression, minutes(longest), longest.Level / 10.0,
                              kept.Longest >= 0 ? leadName(longest) : std::string()});
    return 0;
}

// Tabulates one field of the hour records, chosen by its HourField index, with the summary of
// `mode`. The mean skips hours whose value is 0. Without hour records the result is 1 and `values`
// is unchanged.
long CDataManager::GetHourData(std::vector<std::string>& values, int index, int mode, bool tenths)
{
    CHolterVectorData<SHourHRInfo>* hours = Store() != nullptr ? Store()->GetHRHourInfo() : nullptr;
    if (hours == nullptr)
        return 1;
    std::vector<long long> numbers;
    for (SHourHRInfo* hour : ContainerRecords(hours))
        numbers.push_back(report_data::HourField(*hour, index));
    HourTable(numbers, values, mode, tenths, false);
    return 0;
}

long CDataManager::GetHourData(std::vector<std::string>& counts, int countIndex, std::vector<std::string>& shares,
                               int totalIndex)
{
    CHolterVectorData<SHourHRInfo>* hours = Store() != nullptr ? Store()->GetHRHourInfo() : nullptr;
    if (hours == nullptr)
        return 1;
    report_data::HourShares(ContainerRecords(hours), countIndex, counts, shares, totalIndex);
    return 0;
}

long CDataManager::GetHourData(std::vector<std::string>& rates, int index, std::vector<std::string>& intervals)
{
    CHolterVectorData<SHourHRInfo>* hours = Store() != nullptr ? Store()->GetHRHourInfo() : nullptr;
    if (hours == nullptr)
        return 1;
    report_data::HourRates(ContainerRecords(hours), index, rates, intervals);
    return 0;
}

// Adds up fields 10 to 13 of each hour and tabulates the sums. The mean here divides by every
// hour: sums of 0, 0, 300 and 100 give 100, where skipping the zero hours would give 200.
long CDataManager::GetHourPaceTotalData(std::vector<std::string>& values, int mode, bool tenths)
{
    CHolterVectorData<SHourHRInfo>* hours = Store() != nullptr ? Store()->GetHRHourInfo() : nullptr;
    if (hours == nullptr)
        return 1;
    std::vector<long long> numbers;
    for (SHourHRInfo* hour : ContainerRecords(hours)) {
        long long paced = 0;
        for (int field = 10; field <= 13; ++field)
            paced += report_data::HourField(*hour, field);
        numbers.push_back(paced);
    }
    HourTable(numbers, values, mode, tenths, true);
    return 0;
}

long CDataManager::GetHistogram(int* dst, const int* src)
{
    CHolterVectorData<SHourHRInfo>* hours = Store() != nullptr ? Store()->GetHRHourInfo() : nullptr;
    if (hours == nullptr)
        return 1;
    return report_data::HistogramEnds(ContainerRecords(hours), dst, src);
}

// Chooses a round axis end that is always above the value: 7.2 gives 10, 45 gives 100 and 250
// gives 300. A value on a boundary moves to the next end, so 10 gives 100 and 300 gives 400.
int CDataManager::GetMaxData(float value)
{
    const int n = static_cast<int>(std::ceil(value));
    if (n < 10)
        return 10;
    if (n < 100)
        return 100;
    return (n / 100 + 1) * 100;
}

// Changes the colour to black only when the report is not drawn in colour. Otherwise the caller's
// colour stays, so it must be set before the call.
long CDataManager::GetDrawColor(const CPrintInfo* info, COLORREF& colour)
{
    if (!ReportDrawsInColour(info))
        colour = 0;
    return 0;
}

long CDataManager::GetDrawColor(const CPrintInfo* info, QColor& colour)
{
    if (!ReportDrawsInColour(info))
        colour = QColor(0, 0, 0, 255);
    return 0;
}

// Sets up the dashed grid pen and returns the gap length rounded to a whole number. For a kind
// other than 1 the pen is untouched and the result is 0.
long CDataManager::GetGridInfo(const CPrintInfo* info, int kind, QPen& pen, float scale)
{
    if (kind != 1)
        return 0;
    pen.setColor(ReportDrawsInColour(info) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    const int w = static_cast<int>(scale + 1);
    const int c = static_cast<int>(scale * 10 * 0.5f / w);
    // Four dashes and five gap units fill exactly 50 x scale. At scale 4 the pen is 5 wide and a
    // dash is 4 widths, so the gap is (200 - 80) / 5 = 24.
    const float g = (scale * 10 * 5 - static_cast<float>(c * 4 * w)) / 5;
    pen.setWidth(w);
    // Qt measures dash patterns in pen widths, hence the division by w. The last gap is doubled to
    // mark the end of a group; at scale 4 the pattern adds up to 40 widths, or 200 units.
    pen.setDashPattern({static_cast<qreal>(c), g / w, static_cast<qreal>(c), g / w, static_cast<qreal>(c), g / w,
                        static_cast<qreal>(c), 2 * g / w});
    return std::lround(g);
}

long CDataManager::GetActivityStr(std::vector<std::string>& lines)
{
    SDiagnosisInfo info;
    if (CPatientManager* patient = Patient())
        patient->GetDiagnosisInfo(info);
    report_data::ActivityDiaryLines(info.Record.DataFilePath, info.DayCount, lines, &ActivityText, &ActivityNumber);
    return 0;
}

// Proposes a time-stamped PDF name in the folder of the case's data file and creates nothing. The
// result is 0 on every path, so an empty buffer is the only sign of failure.
long CDataManager::GetPDFPath(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // The buffer is emptied before anything can fail, so each early return below leaves a valid
    // empty string.
    buffer[0] = 0;
    SDiagnosisInfo info;
    if (CPatientManager* patient = Patient())
        patient->GetDiagnosisInfo(info);
    std::string dataRoot;
    CEnvSingleton::Instance()->GetFilePath(dataRoot);
    std::string dataFile = info.Record.DataFilePath;
    // Stored paths may use backslashes, which are ordinary characters to a POSIX path. Unless both
    // are converted, the comparison of the folders would not see the separators.
    std::replace(dataFile.begin(), dataFile.end(), '\\', '/');
    std::replace(dataRoot.begin(), dataRoot.end(), '\\', '/');
    if (dataFile.empty() || dataRoot.empty())
        return 0;
    // Both paths are normalised as text, without touching the disk, so "." and ".." parts are
    // resolved before they are compared.
    const fs::path root = fs::path(dataRoot).lexically_normal();
    const fs::path folder = fs::path(dataFile).lexically_normal().parent_path();
    // The folder must lie inside the data folder (no "..", no other root).
    const fs::path inside = folder.lexically_relative(root);
    // A folder outside the root gives a relative path that starts with "..": /data/other seen from
    // /data/cases is ../other. An empty result means that no relative path exists.
    if (inside.empty() || *inside.begin() == "..")
        return 0;

    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and a terminator, which fits the buffer. The time is written
    // with hyphens because colons are not allowed in file names on some systems.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    fs::path pdf = folder / (std::string(stamp) + ".pdf");
    std::error_code error;
    // A taken name gets " (2)", " (3)" and so on up to " (999)". The test after the loop catches
    // the case that even the last one exists.
    for (int n = 2; fs::exists(pdf, error) && n < 1000; ++n)
        pdf = folder / (std::string(stamp) + " (" + std::to_string(n) + ").pdf");
    if (fs::exists(pdf, error))
        return 0;
    const std::string text = pdf.string();
    // The terminator needs a byte too. A path that does not fit leaves the buffer empty, since a
    // shortened one would name a different file.
    if (text.size() + 1 > static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

// Looks up an image encoder by MIME type and gives its index in the list that GetEncoderMimeTypes
// filled. The result is 0 when found; otherwise it is 1 and `encoder` is unchanged.
long CDataManager::GetClsID(const char* mimeType, int& encoder)
{
    IGdiPlus* gdiPlus = CPrintManager::GetInstance()->GdiPlus();
    if (gdiPlus == nullptr || mimeType == nullptr)
        return 1;
    std::vector<std::string> types;
    if (gdiPlus->GetEncoderMimeTypes(&types) <= 0)
        return 1;
    for (size_t k = 0; k < types.size(); ++k) {
        const std::string& type = types[k];
        // The lengths are compared first because std::equal is given no end for mimeType and would
        // otherwise read past a shorter one. Case is ignored, so "image/PNG" finds "image/png",
        // and the casts are needed because tolower is undefined for negative char values.
        if (type.size() == std::strlen(mimeType) &&
            std::equal(type.begin(), type.end(), mimeType,
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); })) {
            encoder = static_cast<int>(k);
            return 0;
        }
    }
    return 1;
}
