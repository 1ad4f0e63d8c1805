// The report's data provider: the open case's patient, recording and diagnosis data, the
// analysis results of the engine, the settings, and the ready-made texts the pages print. It
// keeps no cache: every call reads the case, the engine and the settings anew. Texts are UTF-8.
#pragma once

#include <HolterReport/HolterReportExport.h>
#include <HolterReport/PrintInfo.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/Kinds.h>
#include <CaseRecords.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterRecording/WaveData.h>
#include <HolterResults.h>

#include <GdiTypes.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CVelmoraDateTime;
class QPen;
class QColor;

class HOLTERREPORT_EXPORT CDataManager {
public:
    static CDataManager* GetInstance();

    // --- case, hospital and settings ---
    // Appends three lines: text 49600 + patient name, 49601 + patient number, 49602 + the
    // recording's begin time in the settings' date format. 0.
    long GetPatientInfo(std::vector<std::string>& lines);
    // The two text blocks of the summary page: left (name, number, department, sex, age, height,
    // weight) and right (begin, length, pacing, report time, requesting and reporting doctor),
    // lines joined by "\n". 0.
    long GetPatientInfo(std::string& left, std::string& right);
    std::string GetHospitalName();
    // The diagnosis of the day being analysed: day 1 for a one-day case, else the day number of
    // the data file name (1 to 3), empty for any other number.
    std::string GetDianose();
    // Recording length split into hours (not wrapped), minutes and seconds; returns the seconds.
    long GetAnalyseTime(int& hours, int& minutes, int& seconds);
    int GetADGain();
    // Analysis begin time as "%H-%M".
    std::string GetBeginTime();
    // End of the recording as "%H:%M": begin plus the whole seconds the data file holds.
    std::string GetEndTime();
    long GetWaveInfo(SWaveInfo& wave);
    long GetSTConfig(SCfgST& config);
    long GetHRVConfig(SCfgHRV& config);
    long GetPrintSetting(SPrintSettingInfo& info);
    // The settings' date format value (as stored, not reduced).
    int GetPrintDateTime();
    // Print gain (mm/mV) and speed (mm/s) of the print settings' indexes; 10 and 25 for indexes
    // outside their tables.
    float GetPrintEcgGain();
    float GetPrintEcgSpeed();
    // The leads of the ST pages: every channel when `all` is set or the case has not 12 channels,
    // else the print settings' three leads. Returns the channel count.
    int GetSTLead(bool all, std::vector<EWaveType>& leads);
    void SetPrintEcgWaveFlag(bool flag) { m_printEcgWave = flag; }
    bool GetPrintEcgWaveFlag() const { return m_printEcgWave; }

    // --- names and times ---
    std::string GetLeadName(EWaveType lead, int leadType);
    std::string GetEventName(EEventType type);
    std::string GetTemplateName(ETemplateType type);  // short class name ("N", "V", "S", ...)
    std::string GetHRValue(int r);                    // heart rate at the beat, "%d"
    std::string GetPointTime(int position);  // "%Y-%m-%d %H:%M:%S"
    std::string GetTimeStr(int position);    // "%H:%M:%S"
    std::string GetHourStr(int position);    // "HH"
    std::string GetMinStr(int position);     // "MM"
    static std::string IntTime2StringTime(int n);

    // --- engine results handed through ---
    CHolterMapData<tagDecResult>* GetQRSResult();
    int GetNearestRPos(int position);
    long GetDecResult(tagDecResult& beat, int r);
    CHolterVectorData<SHourHRInfo>* GetHourHRInfo();
    CHolterVectorData<SHRInfo>* GetHR();
    HolterSegmentMap* GetSegment();
    HolterSTEventMap* GetSTEvent();
    CHolterVectorData<STIBHourInfo>* GetTIBData(int* = nullptr, int* = nullptr, int* = nullptr);
    CHolterVectorData<int>* GetPacePosData();
    CHolterVectorData<HHRV_Out_Parameter>* GetPSDValue();
    CHolterSetData<int>* GetValidValue();
    // RR intervals per minute column (CalcRR); raises `largest` to the longest list found. 0.
    long GetRRInterval(std::map<int, std::vector<int>>& out, int offset, int width, int& largest);

    // Print strips of the open case's recording, read through the recording reader with the
    // case's beats and wave description; the file is opened for this call only, and a missing
    // or empty recording reads nothing (the buffers keep what they hold). Several leads: count
    // points per listed lead into strips[n], the extremes of each appended to maxima and minima.
    // One lead: about 64 points a second from `start`, *count frames in and points out, with
    // their extremes. 0.
    long GetPrintData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima, std::vector<int16_t>& minima,
                      const std::vector<EWaveType>& leads, int start, int count);
    long GetPrintData(tagWaveData* strip, int* maximum, int* minimum, EWaveType lead, int start, int* count);

    // --- HRV results of the HRV data manager, handed through ---
    long GetSDNN(std::vector<float>& values);
    long GetRMSSD(std::vector<float>& values);
    long GetpNN50(std::vector<float>& values);
    // Interval and difference histograms of the whole recording, the selected 5-minute window
    // (Srt), the day and the night.
    HolterHistogram& GetNNIntvalData() { return Hrv()->GetNNIntvalData(); }
    HolterHistogram& GetNNDiffirenceData() { return Hrv()->GetNNDiffirenceData(); }
    HolterHistogram& GetSrtNNIntvalData() { return Hrv()->GetSrtNNIntvalData(); }
    HolterHistogram& GetSrtNNDiffirenceData() { return Hrv()->GetSrtNNDiffirenceData(); }
    HolterHistogram& GetDayNNIntvalData() { return Hrv()->GetDayNNIntvalData(); }
    HolterHistogram& GetDayNNDiffirenceData() { return Hrv()->GetDayNNDiffirenceData(); }
    HolterHistogram& GetNightNNIntvalData() { return Hrv()->GetNightNNIntvalData(); }
    HolterHistogram& GetNightNNDiffirenceData() { return Hrv()->GetNightNNDiffirenceData(); }
    // The Lorenz series (RR pairs and RR-difference pairs per beat class N, S, V) of the same
    // four periods.
#define HOLTER_REPORT_RR_SERIES(Period)                                                                     \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_N() { return Hrv()->Get##Period##RRPeriod_N(); }          \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_S() { return Hrv()->Get##Period##RRPeriod_S(); }          \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_V() { return Hrv()->Get##Period##RRPeriod_V(); }          \
    std::vector<SRRPeriod>& Get##Period##RRDiff_N() { return Hrv()->Get##Period##RRDiff_N(); }              \
    std::vector<SRRPeriod>& Get##Period##RRDiff_S() { return Hrv()->Get##Period##RRDiff_S(); }              \
    std::vector<SRRPeriod>& Get##Period##RRDiff_V() { return Hrv()->Get##Period##RRDiff_V(); }
    HOLTER_REPORT_RR_SERIES()
    HOLTER_REPORT_RR_SERIES(Srt)
    HOLTER_REPORT_RR_SERIES(Day)
    HOLTER_REPORT_RR_SERIES(Night)
#undef HOLTER_REPORT_RR_SERIES
    // The HRV text tables: time domain of 5-minute window `index`, frequency domain of the whole
    // recording, and of a window (Welch and AR columns), nonlinear values of a window, the
    // day/night tables and the sleep-risk table.
    long GetTimeDomain(std::vector<std::string>& table, int index);
    long GetFreqDomain(std::vector<std::string>& table);
    long GetFreqDomain(std::vector<std::string>& welch, std::vector<std::string>& ar, int index);
    long GetNonlinearParam(std::vector<std::string>& table, int index);
    long GetSleepParam(std::vector<std::string>& time, std::vector<std::string>& freq);
    long GetSleepParam(std::vector<std::string>& table);
    // The mean short-term records of the whole recording, the day and the night.
    HHRV_Out_Parameter* GetTotalResult() { return &Hrv()->GetTotalResult(); }
    HHRV_Out_Parameter* GetDayResult() { return &Hrv()->GetDayResult(); }
    HHRV_Out_Parameter* GetNightResult() { return &Hrv()->GetNightResult(); }
    // The frequency-domain and nonlinear results of short-term record `index`; null and valid
    // false outside the results.
    HHRV_Fredomain_para* GetFredomainResult(bool& valid, int index);
    HHRV_Nonlinear_para* GetNonlinearData(bool& valid, int index);

    // --- texts and tables ---
    // The seven overview texts of the summary page, appended.
    long GetAnalyseRet(std::vector<std::string>& texts);
    // Shares of unclassified beats and the second share, "%.2f%%\n%.2f%%".
    std::string GetArtifactValueStr();
    // Twelve entries, four for each of the first three ST leads (title, minutes of ST events,
    // deepest and highest level with the time of its event); a lead the case lacks leaves its
    // four entries empty.
    long GetSTSummary(std::vector<std::string>& texts);
    // The ST paragraph; 1 (text untouched) without ST events.
    long GetSTParam(std::string& text);
    // Hourly values of field `index`, then a summary by `mode` (1 sum, 2 mean of the non-zero
    // hours, 3 minimum, 4 maximum, other 0); in tenths when `tenths`. 1 without an hour store.
    long GetHourData(std::vector<std::string>& values, int index, int mode, bool tenths);
    // Counts of field `countIndex` and their shares of field `totalIndex`, then the totals.
    long GetHourData(std::vector<std::string>& counts, int countIndex, std::vector<std::string>& shares,
                     int totalIndex);
    // Rates of field `index` and their RR intervals (60000 / rate), then the mean of all hours.
    long GetHourData(std::vector<std::string>& rates, int index, std::vector<std::string>& intervals);
    // Paced beats (fields 10 to 13 summed) per hour; mode 2 divides by all hours.
    long GetHourPaceTotalData(std::vector<std::string>& values, int mode, bool tenths);
    // Axis ends of the hourly histogram (dst[1] and dst[3]) from src[0] and src[1]; 1 without
    // hour records.
    long GetHistogram(int* dst, const int* src);
    // The axis end for a largest value: 10, 100, or the next hundred above.
    static int GetMaxData(float value);
    // Black on a real print to a device that does not print in colour; `colour` left otherwise.
    static long GetDrawColor(const CPrintInfo* info, COLORREF& colour);
    static long GetDrawColor(const CPrintInfo* info, QColor& colour);
    // Kind 1: the dotted millimetre pen of the strip grid (red, black on a monochrome print),
    // width int(scale + 1), and returns the gap rounded; other kinds leave the pen, 0.
    static long GetGridInfo(const CPrintInfo* info, int kind, QPen& pen, float scale);

    // --- files ---
    // Appends two entries per activity-diary record of the case (.Act in the case folder).
    long GetActivityStr(std::vector<std::string>& lines);
    long GetActivity(std::vector<std::string>& lines) { return GetActivityStr(lines); }
    // The default PDF of the case: "<case data folder>/<local time %Y-%m-%d %H-%M-%S>.pdf" in
    // UTF-8, never an existing file (" (2)", " (3)", ... are added), and only inside the data
    // folder; empty when the case has no data file there or the buffer is too small. 0.
    long GetPDFPath(char* buffer, int size);
    // 0 and the encoder's index when the graphics library has an image encoder of the MIME
    // type (case ignored), else 1.
    long GetClsID(const char* mimeType, int& encoder);

    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager& other)
    {
        m_printEcgWave = other.m_printEcgWave;
        return *this;
    }

private:
    CDataManager() = default;
    static CHolterHRVDataManager* Hrv() { return CHolterHRVDataManager::GetInstance(); }
    bool m_printEcgWave = false;
};

// The records of a result container in container order (none for a null container).
template <typename T>
std::vector<T*> ContainerRecords(CHolterVectorData<T>* container)
{
    std::vector<T*> records;
    if (container == nullptr)
        return records;
    const int n = container->GetSize();
    records.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        T* record = nullptr;
        if (container->GetAt(i, nullptr, &record) && record != nullptr)
            records.push_back(record);
    }
    return records;
}

// The rules of the provider on explicit inputs (the provider feeds them from the open case, the
// engine and the settings).
namespace report_data {

// The strftime form of a date format value, taken modulo 6 (negative values too).
HOLTERREPORT_EXPORT const char* DateFormatText(int value);
// Field `index` of an hour record: 0..46 its ints, 47..58 its 16-bit ST values; 0 outside.
HOLTERREPORT_EXPORT int HourField(const SHourHRInfo& hour, int index);
HOLTERREPORT_EXPORT float PrintGainOfIndex(int index);
HOLTERREPORT_EXPORT float PrintSpeedOfIndex(int index);
// Lines of activity-diary bytes: two entries per whole 7-byte record; `activityText(code)`
// gives the text of a code 0..7 (higher codes print as their number).
HOLTERREPORT_EXPORT void ActivityLines(const unsigned char* bytes, size_t size, std::vector<std::string>& lines,
                                       std::string (*activityText)(int code));

// One ST event as the ST texts read it.
struct SSTEventFacts {
    int Lead = 0;     // index into the lead names
    int Level = 0;    // tenths of a millimetre
    int Begin = 0;
    int End = 0;
};
// The kept events of the ST paragraph: highest (only levels above 0 count), lowest (only below
// 0) and longest; -1 when none.
struct SSTExtremes {
    int Highest = -1;
    int Lowest = -1;
    int Longest = -1;
};
HOLTERREPORT_EXPORT SSTExtremes FindSTExtremes(const std::vector<SSTEventFacts>& events);

// Field k (0..81) of the overview record as an int or as a float; 0 outside.
HOLTERREPORT_EXPORT int OverviewInt(const SOverViewInfo& info, int k);
HOLTERREPORT_EXPORT float OverviewFloat(const SOverViewInfo& info, int k);
// The seven overview texts; `timeOf(position)` gives the "%H:%M:%S" time of a sample position.
HOLTERREPORT_EXPORT void OverviewTexts(const SOverViewInfo& info, std::vector<std::string>& texts,
                                       const std::function<std::string(int)>& timeOf);

}  // namespace report_data
