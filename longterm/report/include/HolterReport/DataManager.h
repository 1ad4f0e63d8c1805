// The report's data provider: the open case's patient, recording and diagnosis data, the
// analysis results of the engine, the settings, and the ready-made texts the pages print. It
// keeps no cache: every call reads the case, the engine and the settings anew. Texts are UTF-8.
#pragma once

#include <HolterReport/HolterReportExport.h>
#include <HolterReport/PrintInfo.h>
#include <HolterReportData.h>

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

class HOLTERREPORT_EXPORT CDataManager : public IHolterReportData {
public:
    static CDataManager* GetInstance();
    CHolterHRVDataManager* HrvData() override { return CHolterHRVDataManager::GetInstance(); }

    // --- case, hospital and settings ---
    // Appends three lines: text 49600 + patient name, 49601 + patient number, 49602 + the
    // recording's begin time in the settings' date format. 0.
    long GetPatientInfo(std::vector<std::string>& lines) override;
    // The two text blocks of the summary page: left (name, number, department, sex, age, height,
    // weight) and right (begin, length, pacing, report time, requesting and reporting doctor),
    // lines joined by "\n". 0.
    long GetPatientInfo(std::string& left, std::string& right) override;
    std::string GetHospitalName() override;
    // The diagnosis of the day being analysed: day 1 for a one-day case, else the day number of
    // the data file name (1 to 3), empty for any other number.
    std::string GetDianose() override;
    // Recording length split into hours (not wrapped), minutes and seconds; returns the seconds.
    long GetAnalyseTime(int& hours, int& minutes, int& seconds) override;
    int GetADGain() override;
    // Analysis begin time as "%H-%M".
    std::string GetBeginTime() override;
    // End of the recording as "%H:%M": begin plus the whole seconds the data file holds.
    std::string GetEndTime() override;
    long GetWaveInfo(SWaveInfo& wave) override;
    long GetSTConfig(SCfgST& config) override;
    long GetHRVConfig(SCfgHRV& config) override;
    long GetPrintSetting(SPrintSettingInfo& info) override;
    // The settings' date format value (as stored, not reduced).
    int GetPrintDateTime() override;
    // Print gain (mm/mV) and speed (mm/s) of the print settings' indexes; 10 and 25 for indexes
    // outside their tables.
    float GetPrintEcgGain() override;
    float GetPrintEcgSpeed() override;
    // The leads of the ST pages: every channel when `all` is set or the case has not 12 channels,
    // else the print settings' three leads. Returns the channel count.
    int GetSTLead(bool all, std::vector<EWaveType>& leads) override;
    void SetPrintEcgWaveFlag(bool flag) override { m_printEcgWave = flag; }
    bool GetPrintEcgWaveFlag() const override { return m_printEcgWave; }

    // --- names and times ---
    std::string GetLeadName(EWaveType lead, int leadType) override;
    std::string GetEventName(EEventType type) override;
    std::string GetTemplateName(ETemplateType type) override;  // short class name ("N", "V", "S", ...)
    std::string GetHRValue(int r) override;                    // heart rate at the beat, "%d"
    std::string GetPointTime(int position) override;  // "%Y-%m-%d %H:%M:%S"
    std::string GetTimeStr(int position) override;    // "%H:%M:%S"
    std::string GetHourStr(int position) override;    // "HH"
    std::string GetMinStr(int position) override;     // "MM"
    static std::string IntTime2StringTime(int n);

    // --- engine results handed through ---
    CHolterMapData<tagDecResult>* GetQRSResult();
    int GetNearestRPos(int position) override;
    long GetDecResult(tagDecResult& beat, int r) override;
    CHolterVectorData<SHourHRInfo>* GetHourHRInfo();
    CHolterVectorData<SHourHRInfo>* GetHourRecords() override { return GetHourHRInfo(); }
    CHolterVectorData<STIBHourInfo>* GetTIBRecords() override { return GetTIBData(); }
    CHolterVectorData<SHRInfo>* GetHR();
    // per-minute records
    CHolterVectorData<SHRInfo>* GetMinuteRecords() override { return GetHR(); }
    HolterSegmentMap* GetSegment() override;
    HolterSTEventMap* GetSTEvent();
    CHolterVectorData<STIBHourInfo>* GetTIBData(int* = nullptr, int* = nullptr, int* = nullptr);
    CHolterVectorData<int>* GetPacePosData() override;
    // The engine's overview record; null without a result store.
    const SOverViewInfo* GetOverViewInfo();
    CHolterVectorData<HHRV_Out_Parameter>* GetPSDValue() override;
    CHolterSetData<int>* GetValidValue() override;
    // RR intervals per minute column (CalcRR); raises `largest` to the longest list found. 0.
    long GetRRInterval(std::map<int, std::vector<int>>& out, int offset, int width, int& largest) override;

    // Print strips of the open case's recording, read through the recording reader with the
    // case's beats and wave description; the file is opened for this call only, and a missing
    // or empty recording reads nothing (the buffers keep what they hold). Several leads: count
    // points per listed lead into strips[n], the extremes of each appended to maxima and minima.
    // One lead: about 64 points a second from `start`, *count frames in and points out, with
    // their extremes. 0.
    long GetPrintData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima, std::vector<int16_t>& minima,
                      const std::vector<EWaveType>& leads, int start, int count) override;
    long GetPrintData(tagWaveData* strip, int* maximum, int* minimum, EWaveType lead, int start, int* count) override;

    // The HRV results are handed through by IHolterReportData from HrvData().

    // --- texts and tables ---
    // The seven overview texts of the summary page, appended.
    long GetAnalyseRet(std::vector<std::string>& texts) override;
    // Shares of unclassified beats and the second share, "%.2f%%\n%.2f%%".
    std::string GetArtifactValueStr() override;
    // Twelve entries, four for each of the first three ST leads (title, minutes of ST events,
    // deepest and highest level with the time of its event); a lead the case lacks leaves its
    // four entries empty.
    long GetSTSummary(std::vector<std::string>& texts) override;
    // The ST paragraph; 1 (text untouched) without ST events.
    long GetSTParam(std::string& text) override;
    // Hourly values of field `index`, then a summary by `mode` (1 sum, 2 mean of the non-zero
    // hours, 3 minimum, 4 maximum, other 0); in tenths when `tenths`. 1 without an hour store.
    long GetHourData(std::vector<std::string>& values, int index, int mode, bool tenths) override;
    // Counts of field `countIndex` and their shares of field `totalIndex`, then the totals.
    long GetHourData(std::vector<std::string>& counts, int countIndex, std::vector<std::string>& shares,
                     int totalIndex) override;
    // Rates of field `index` and their RR intervals (60000 / rate), then the mean of all hours.
    long GetHourData(std::vector<std::string>& rates, int index, std::vector<std::string>& intervals) override;
    // Paced beats (fields 10 to 13 summed) per hour; mode 2 divides by all hours.
    long GetHourPaceTotalData(std::vector<std::string>& values, int mode, bool tenths) override;
    // Axis ends of the hourly histogram (dst[1] and dst[3]) from src[0] and src[1]; 1 without
    // hour records.
    long GetHistogram(int* dst, const int* src) override;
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
    long GetActivityStr(std::vector<std::string>& lines) override;
    // The default PDF of the case: "<case data folder>/<local time %Y-%m-%d %H-%M-%S>.pdf" in
    // UTF-8, never an existing file (" (2)", " (3)", ... are added), and only inside the data
    // folder; empty when the case has no data file there or the buffer is too small. 0.
    long GetPDFPath(char* buffer, int size) override;
    // 0 and the encoder's index when the graphics library has an image encoder of the MIME
    // type (case ignored), else 1.
    long GetClsID(const char* mimeType, int& encoder) override;

    // --- beats, ST events and the AF time through the pages' accessor ---
    // The engine's beats in [first, last] (at most `limit`, negative: all). 1 without a result.
    long GetBeatRecords(int first, int last, int limit, std::vector<tagDecResult>& beats) override;
    HolterSTEventMap* GetSTEventRecords() override { return GetSTEvent(); }
    // The overview record's AF seconds; false without a result store.
    bool GetAFSeconds(double& seconds) override;
    // GetAnalyseRet.
    long GetSummaryTexts(std::vector<std::string>& texts) override { return GetAnalyseRet(texts); }

    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager& other)
    {
        m_printEcgWave = other.m_printEcgWave;
        return *this;
    }

private:
    CDataManager() = default;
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

// The accessor the report pages read: the one installed last, else the newer report's own.
HOLTERREPORT_EXPORT IHolterReportData* Accessor();
// Installs `accessor` for the pages (null goes back to the newer report's own).
HOLTERREPORT_EXPORT void SetAccessor(IHolterReportData* accessor);

// The strftime form of a date format value, taken modulo 6 (negative values too).
HOLTERREPORT_EXPORT const char* DateFormatText(int value);
// Field `index` of an hour record: 0..46 its ints, 47..58 its 16-bit ST values; 0 outside.
HOLTERREPORT_EXPORT int HourField(const SHourHRInfo& hour, int index);
// The hourly columns of GetHourData and the axis ends of GetHistogram on the caller's hour
// records: counts and their shares of a second field with the totals; rates and their RR
// intervals (60000 / rate) with the integer mean; the ends (src[0], src[1] axis steps) scaled to
// the largest V and S beats of an hour, 1 without records.
HOLTERREPORT_EXPORT void HourShares(const std::vector<SHourHRInfo*>& hours, int countIndex,
                                    std::vector<std::string>& counts, std::vector<std::string>& shares,
                                    int totalIndex);
HOLTERREPORT_EXPORT void HourRates(const std::vector<SHourHRInfo*>& hours, int index, std::vector<std::string>& rates,
                                   std::vector<std::string>& intervals);
HOLTERREPORT_EXPORT long HistogramEnds(const std::vector<SHourHRInfo*>& hours, int* dst, const int* src);
// The leads of the ST pages: every channel when `all` is set or the case has not 12 channels,
// else the print settings' three leads.
HOLTERREPORT_EXPORT void STLeads(int channels, bool all, const SPrintSettingInfo& print, std::vector<EWaveType>& leads);
// The diagnosis of the day a data path names: the first text of a one-day case, else the text
// of the path's day number (1 to 3; "" for another).
HOLTERREPORT_EXPORT std::string DiagnosisOfDay(const SDiagnosisInfo& info, const std::string& dataPath);
HOLTERREPORT_EXPORT float PrintGainOfIndex(int index);
HOLTERREPORT_EXPORT float PrintSpeedOfIndex(int index);
// Lines of activity-diary bytes: two entries per whole 7-byte record; `activityText(code)`
// gives the text of a code 0..7, `outsideText(code)` that of a higher code (the newer report
// prints its number, the older build leaves it empty).
HOLTERREPORT_EXPORT void ActivityLines(const unsigned char* bytes, size_t size, std::vector<std::string>& lines,
                                       std::string (*activityText)(int code), std::string (*outsideText)(int code));
// The lines of the case's activity diary (the case side file ".Act" of the recording file, at
// most 1 MiB read); a missing diary appends nothing.
HOLTERREPORT_EXPORT void ActivityDiaryLines(const std::string& dataFilePath, int dayCount,
                                            std::vector<std::string>& lines, std::string (*activityText)(int code),
                                            std::string (*outsideText)(int code));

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

// The seven overview texts; `timeOf(position)` gives the "%H:%M:%S" time of a sample position.
HOLTERREPORT_EXPORT void OverviewTexts(const SOverViewInfo& info, std::vector<std::string>& texts,
                                       const std::function<std::string(int)>& timeOf);

}  // namespace report_data
