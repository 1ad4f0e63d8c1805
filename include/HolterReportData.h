// The report data accessor the long-term report pages read through: the methods both report
// builds give alike (the newer report's CDataManager over the engine, the older build's
// classic::CDataManager over the older data controller). Every page value and text that both
// builds have comes through here; what only one build has stays on that build's accessor.
// Texts are UTF-8.
#pragma once

#include <CaseRecords.h>
#include <HolterContainers.h>
#include <HolterResults.h>
#include <HolterBase/EnvSettings.h>
#include <HolterBase/Kinds.h>
#include <HolterEngine/HolterHRVDataManager.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct tagWaveData;

class IHolterReportData {
public:
    virtual ~IHolterReportData() = default;

    // --- case, hospital and settings ---
    // Three lines: name, case number and recording begin behind their captions.
    virtual long GetPatientInfo(std::vector<std::string>& lines) = 0;
    // The two patient blocks of the summary page, lines joined by "\n".
    virtual long GetPatientInfo(std::string& left, std::string& right) = 0;
    virtual std::string GetHospitalName() = 0;
    // The diagnosis of the day the report is of.
    virtual std::string GetDianose() = 0;
    virtual int GetADGain() = 0;
    // Begin of the recording as "%H-%M", its end as "%H:%M".
    virtual std::string GetBeginTime() = 0;
    virtual std::string GetEndTime() = 0;
    virtual long GetWaveInfo(SWaveInfo& wave) = 0;
    virtual long GetPrintSetting(SPrintSettingInfo& info) = 0;
    // The settings' date format value (as stored).
    virtual int GetPrintDateTime() = 0;
    // The leads of the ST pages; returns the channel count.
    virtual int GetSTLead(bool all, std::vector<EWaveType>& leads) = 0;

    // --- names, times, beats ---
    virtual std::string GetLeadName(EWaveType lead, int leadType) = 0;
    virtual std::string GetHRValue(int r) = 0;         // "%d"
    virtual std::string GetPointTime(int position) = 0;  // "%Y-%m-%d %H:%M:%S"
    virtual int GetNearestRPos(int position) = 0;
    // RR intervals per column of `width` samples from `offset`; raises `largest` to the longest
    // list. 0.
    virtual long GetRRInterval(std::map<int, std::vector<int>>& out, int offset, int width, int& largest) = 0;

    // --- clock texts, names, settings and wave of the pages ---
    virtual std::string GetTimeStr(int position) = 0;  // "%H:%M:%S"
    virtual std::string GetHourStr(int position) = 0;  // "HH"
    virtual std::string GetMinStr(int position) = 0;   // "MM"
    // The recording's length split into hours, minutes and seconds; returns it in seconds.
    virtual long GetAnalyseTime(int& hours, int& minutes, int& seconds) = 0;
    virtual std::string GetEventName(EEventType type) = 0;
    virtual long GetSTConfig(SCfgST& config) = 0;
    virtual long GetHRVConfig(SCfgHRV& config) = 0;
    // Strip samples of the open case's recording (several leads from `start`, `count` points per
    // lead with their extremes appended; one lead at about 64 points a second, *count frames in
    // and points out). 0.
    virtual long GetPrintData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                              std::vector<int16_t>& minima, const std::vector<EWaveType>& leads, int start,
                              int count) = 0;
    virtual long GetPrintData(tagWaveData* strip, int* maximum, int* minimum, EWaveType lead, int start,
                              int* count) = 0;

    // --- texts and tables ---
    virtual long GetAnalyseRet(std::vector<std::string>& texts) = 0;
    virtual long GetSTSummary(std::vector<std::string>& texts) = 0;
    // The ST paragraph; 1 without ST events.
    virtual long GetSTParam(std::string& text) = 0;
    virtual long GetHourData(std::vector<std::string>& values, int index, int mode, bool tenths) = 0;
    virtual long GetHourData(std::vector<std::string>& counts, int countIndex, std::vector<std::string>& shares,
                             int totalIndex) = 0;
    virtual long GetHourData(std::vector<std::string>& rates, int index, std::vector<std::string>& intervals) = 0;
    // The two axis ends of the hourly histogram (dst[1], dst[3]) from the columns src[0], src[1].
    virtual long GetHistogram(int* dst, const int* src) = 0;
    // Paced beats (hour fields 10 to 13 summed) per hour, then the summary by `mode` as
    // GetHourData gives it. 1 without hours.
    virtual long GetHourPaceTotalData(std::vector<std::string>& values, int mode, bool tenths) = 0;

    // --- hourly records ---
    // The recording's hour records in the engine's layout, one per clock hour from the begin
    // (Position: the first beat of the hour in the newer build, the hour's start in the older);
    // null when there is no result. The container stays valid until the next call.
    virtual CHolterVectorData<SHourHRInfo>* GetHourRecords() = 0;

    // --- time-in-band list ---
    // The ST burden records: one per hour (Position inside the hour), then the mean and the
    // total (Position 0); null when there is no result. Valid until the next call.
    virtual CHolterVectorData<STIBHourInfo>* GetTIBRecords() = 0;

    // --- per-minute records ---
    // The heart-rate and ST record of every minute in the engine's layout (Position: the minute's
    // first beat; the rates, beats and the ST level of each lead), the trend charts' curves; null
    // when there is no result. Valid until the next call.
    virtual CHolterVectorData<SHRInfo>* GetMinuteRecords() = 0;

    // --- files ---
    virtual long GetActivityStr(std::vector<std::string>& lines) = 0;
    long GetActivity(std::vector<std::string>& lines) { return GetActivityStr(lines); }
    // The default PDF of the case into `buffer`, never more than `size` bytes. 0.
    virtual long GetPDFPath(char* buffer, int size) = 0;
    // 0 and the encoder's index when the graphics library has an image encoder of the MIME
    // type (case ignored), else 1.
    virtual long GetClsID(const char* mimeType, int& encoder) = 0;

    // --- HRV: the results of the build's HRV data manager, handed through ---
    virtual CHolterHRVDataManager* HrvData() = 0;
    long GetSDNN(std::vector<float>& values)
    {
        HrvData()->GetSDNN(values);
        return 0;
    }
    long GetRMSSD(std::vector<float>& values)
    {
        HrvData()->GetRMSSD(values);
        return 0;
    }
    long GetpNN50(std::vector<float>& values)
    {
        HrvData()->GetpNN50(values);
        return 0;
    }
    // Interval and difference histograms of the whole recording, the selected 5-minute window
    // (Srt), the day and the night.
    HolterHistogram& GetNNIntvalData() { return HrvData()->GetNNIntvalData(); }
    HolterHistogram& GetNNDiffirenceData() { return HrvData()->GetNNDiffirenceData(); }
    HolterHistogram& GetSrtNNIntvalData() { return HrvData()->GetSrtNNIntvalData(); }
    HolterHistogram& GetSrtNNDiffirenceData() { return HrvData()->GetSrtNNDiffirenceData(); }
    HolterHistogram& GetDayNNIntvalData() { return HrvData()->GetDayNNIntvalData(); }
    HolterHistogram& GetDayNNDiffirenceData() { return HrvData()->GetDayNNDiffirenceData(); }
    HolterHistogram& GetNightNNIntvalData() { return HrvData()->GetNightNNIntvalData(); }
    HolterHistogram& GetNightNNDiffirenceData() { return HrvData()->GetNightNNDiffirenceData(); }
    // The Lorenz series (RR pairs and RR-difference pairs per beat class N, S, V) of the same
    // four periods.
#define HOLTER_REPORT_RR_SERIES(Period)                                                                     \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_N() { return HrvData()->Get##Period##RRPeriod_N(); }      \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_S() { return HrvData()->Get##Period##RRPeriod_S(); }      \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_V() { return HrvData()->Get##Period##RRPeriod_V(); }      \
    std::vector<SRRPeriod>& Get##Period##RRDiff_N() { return HrvData()->Get##Period##RRDiff_N(); }          \
    std::vector<SRRPeriod>& Get##Period##RRDiff_S() { return HrvData()->Get##Period##RRDiff_S(); }          \
    std::vector<SRRPeriod>& Get##Period##RRDiff_V() { return HrvData()->Get##Period##RRDiff_V(); }
    HOLTER_REPORT_RR_SERIES()
    HOLTER_REPORT_RR_SERIES(Srt)
    HOLTER_REPORT_RR_SERIES(Day)
    HOLTER_REPORT_RR_SERIES(Night)
#undef HOLTER_REPORT_RR_SERIES
    // The HRV text tables: time domain of 5-minute window `index`, frequency domain of the whole
    // recording and of a window (Welch and AR columns), nonlinear values of a window, the
    // day/night tables and the sleep-risk table.
    long GetTimeDomain(std::vector<std::string>& table, int index) { return HrvData()->GetTimeDomain(table, index); }
    long GetFreqDomain(std::vector<std::string>& table) { return HrvData()->GetFreqDomain(table); }
    long GetFreqDomain(std::vector<std::string>& welch, std::vector<std::string>& ar, int index)
    {
        return HrvData()->GetShortFreqDomain(welch, ar, index);
    }
    long GetNonlinearParam(std::vector<std::string>& table, int index) { return HrvData()->GetNonLinear(table, index); }
    long GetSleepParam(std::vector<std::string>& time, std::vector<std::string>& freq)
    {
        return HrvData()->GetSleepParam(time, freq);
    }
    long GetSleepParam(std::vector<std::string>& table) { return HrvData()->GetSleepParam(table); }
    // The mean short-term records of the whole recording, the day and the night.
    HHRV_Out_Parameter* GetTotalResult() { return &HrvData()->GetTotalResult(); }
    HHRV_Out_Parameter* GetDayResult() { return &HrvData()->GetDayResult(); }
    HHRV_Out_Parameter* GetNightResult() { return &HrvData()->GetNightResult(); }
    // The frequency-domain and nonlinear results of short-term record `index`; null and valid
    // false outside the results.
    HHRV_Fredomain_para* GetFredomainResult(bool& valid, int index)
    {
        return HrvData()->GetFredomainResult(valid, index);
    }
    HHRV_Nonlinear_para* GetNonlinearData(bool& valid, int index)
    {
        return HrvData()->GetNonlinearResult(valid, index);
    }

    // --- beats, saved strips, ST events, pace spikes and the strip pages' settings ---
    // The beat records (the engine's layout) whose R lies in [first, last], in R order, at most
    // `limit` of them (a negative limit: all). 1 (nothing appended) without a beat store, else 0.
    virtual long GetBeatRecords(int first, int last, int limit, std::vector<tagDecResult>& beats) = 0;
    // The record of the beat at `r`; all zero when there is none. 0.
    virtual long GetDecResult(tagDecResult& beat, int r) = 0;
    // The short class name of a template type ("N", "V", "S", ...).
    virtual std::string GetTemplateName(ETemplateType type) = 0;
    // The saved strips by event type (each type's list in the order of saving); null without a
    // result. Valid until the next call.
    virtual CHolterMapData<CHolterVectorData<SSegment>>* GetSegment() = 0;
    // The ST events by channel, each channel's by begin; null without a result. Valid until the
    // next call.
    virtual CHolterMapData<CHolterMapData<SSTEvent>>* GetSTEventRecords() = 0;
    // The short-term HRV records (one per 5-minute window) and the windows that were evaluated;
    // null without a result. Valid until the next call.
    virtual CHolterVectorData<HHRV_Out_Parameter>* GetPSDValue() = 0;
    virtual CHolterSetData<int>* GetValidValue() = 0;
    // The pacemaker spike positions in ascending order; null when the build has none.
    virtual CHolterVectorData<int>* GetPacePosData() = 0;
    // The two artefact shares of the summary page ("%.2f%%\n%.2f%%"); empty when the build has
    // none.
    virtual std::string GetArtifactValueStr() = 0;
    // The atrial-fibrillation time of the overview record in seconds; false without a result.
    virtual bool GetAFSeconds(double& seconds) = 0;
    // Gain (mm/mV) and speed (mm/s) of the print settings' ECG strips, and whether the strip of
    // the ECG page shows the leads the browser shows (set while that page draws).
    virtual float GetPrintEcgGain() = 0;
    virtual float GetPrintEcgSpeed() = 0;
    virtual void SetPrintEcgWaveFlag(bool flag) = 0;
    virtual bool GetPrintEcgWaveFlag() const = 0;
    // The seven texts of the summary page's boxes (the newer report's GetAnalyseRet layout: beats
    // and rates, rhythm shares, ventricular, supraventricular and paced counts, HRV, QT).
    virtual long GetSummaryTexts(std::vector<std::string>& texts) = 0;
};

