// The HRV side of the long-term results besides the result store: interval and difference
// histograms, the Lorenz (RR scatter) series per beat class for the whole recording, the day, the
// night and a selected 5-minute window, the mean short-term records of the day, the night and the
// whole recording, and the text tables of the HRV pages and the report. One per process; the
// short-term HRV runner fills it, the pages and the report read it after the runner has finished.
// Part of it can be written to HRV.DAT in the case folder.
#pragma once

#include <HolterEngine/HolterEngineExport.h>
#include <HolterEngine/HolterHRVStatistics.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterBase/VelmoraDateTime.h>
#include <VelmoraZip/Hrv.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace holter_engine {

// One beat as the HRV data manager's histograms and series take it.
struct HrvBeat {
    int32_t R;      // samples
    int32_t RRms;   // the RR interval ending at this beat, ms
    int32_t Type;   // template type (TEMPLATE_N, TEMPLATE_S, TEMPLATE_V, ...)
};
// The corrected QT of one beat (ms; 0 for a beat not measured).
struct HrvQtcBeat {
    int32_t R;
    int32_t QTc;
};
// Where the HRV data manager's steps take their beats from: the engine's beat store for the
// engine's runner, the older data controller's beat map for the older manager.
struct HrvBeatProvider {
    std::function<std::vector<HrvBeat>()> beats;       // in R order
    std::function<bool(int sample)> isDay;             // the day rule of the case
    std::function<std::vector<HrvQtcBeat>()> qtc;      // every beat, in R order
};

}  // namespace holter_engine

// The overview figures the HRV tables show: mean heart rate, ventricular beats and the long-term
// HRV of the whole recording, the day and the night.
struct SHrvOverviewFigures {
    int32_t MeanHR = 0;
    int32_t VentricularBeats = 0;
    SOverviewHrv Hrv;
};

// Where the text tables read the open case besides the short-term results. An empty member is
// the engine's own: the result store's beat map and overview record, the open case's begin time
// and day rule. The older build's manager points them at the older data controller.
struct SHrvCaseSource {
    holter_engine::HrvBeatProvider beats;   // its qtc and isDay: the day and night QTc
    std::function<SHrvOverviewFigures()> overview;
    std::function<CVelmoraDateTime()> beginTime;
};

// One point of a Lorenz series: two successive RR intervals (or two successive changes of the
// RR interval) in ms and the R positions of the beats that end the later interval of each.
struct SRRPeriod {
    int32_t x = 0;
    int32_t y = 0;
    int32_t FirstPos = 0;
    int32_t SecondPos = 0;
    bool operator==(const SRRPeriod&) const = default;
};
static_assert(sizeof(SRRPeriod) == 16);

// The whole-recording long-term values as the report takes them.
struct HHRV_LongTime_Param {
    int32_t MeanHR = 0;      // bpm
    float MeanNN = 0;        // ms
    float SDNN = 0;
    float SDANN = 0;
    float RMSSD = 0;
    float SDNN_Index = 0;
    float SDSD = 0;
    int32_t NN50 = 0;
    float pNN50 = 0;
    float TriIndex = 0;
};

// The six series of one period, in this order.
enum ERRSeries : int { RR_N = 0, DIFF_N, RR_V, DIFF_V, RR_S, DIFF_S, RR_SERIES_COUNT };
using HolterRRSeries = std::array<std::vector<SRRPeriod>, RR_SERIES_COUNT>;
using HolterHistogram = std::map<int, int>;

class HOLTERENGINE_EXPORT CHolterHRVDataManager {
public:
    // Size of HRV.DAT's header and of each stored short-term record (the record, then ten words
    // kept for the engine, written as zeros).
    static constexpr size_t kFileHeaderBytes = 100;
    static constexpr size_t kFileRecordBytes = sizeof(HHRV_Out_Parameter) + 40;

    // Refreshes the two shared pointers from the result store and returns the manager, made on
    // first use and kept until the process ends.
    static CHolterHRVDataManager* GetInstance();

    CHolterHRVDataManager();
    CHolterHRVDataManager(const CHolterHRVDataManager&) = default;
    CHolterHRVDataManager& operator=(const CHolterHRVDataManager&) = default;

    // --- histograms (key: interval x 128 / 1000; difference x 128 / 1000 + 128) ---
    HolterHistogram& GetNNIntvalData() { return m_nnPeriod; }
    HolterHistogram& GetMapNNPeriod() { return m_nnPeriod; }
    HolterHistogram& GetNNDiffirenceData() { return m_nnDiff; }
    HolterHistogram& GetMapNNDiff() { return m_nnDiff; }
    HolterHistogram& GetSrtNNIntvalData() { return m_srtPeriod; }
    HolterHistogram& GetMapSrtNNPeriod() { return m_srtPeriod; }
    HolterHistogram& GetSrtNNDiffirenceData() { return m_srtDiff; }
    HolterHistogram& GetMapSrtNNDiff() { return m_srtDiff; }
    HolterHistogram& GetDayNNIntvalData() { return m_dayPeriod; }
    HolterHistogram& GetMapDayNNPeriod() { return m_dayPeriod; }
    HolterHistogram& GetDayNNDiffirenceData() { return m_dayDiff; }
    HolterHistogram& GetMapDayNNDiff() { return m_dayDiff; }
    HolterHistogram& GetNightNNIntvalData() { return m_nightPeriod; }
    HolterHistogram& GetMapNightNNPeriod() { return m_nightPeriod; }
    HolterHistogram& GetNightNNDiffirenceData() { return m_nightDiff; }
    HolterHistogram& GetMapNightNNDiff() { return m_nightDiff; }

    // --- series: whole recording, selected window (Srt), day, night ---
    HolterRRSeries& GetWholeSeries() { return m_whole; }
    HolterRRSeries& GetSrtSeries() { return m_srt; }
    HolterRRSeries& GetDaySeries() { return m_daySeries; }
    HolterRRSeries& GetNightSeries() { return m_nightSeries; }
#define HOLTER_HRV_SERIES(Period, member)                                                   \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_N() { return member[RR_N]; }              \
    std::vector<SRRPeriod>& GetVec##Period##RRPeri_N() { return member[RR_N]; }             \
    std::vector<SRRPeriod>& Get##Period##RRDiff_N() { return member[DIFF_N]; }              \
    std::vector<SRRPeriod>& GetVec##Period##RRDiff_N() { return member[DIFF_N]; }           \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_V() { return member[RR_V]; }              \
    std::vector<SRRPeriod>& GetVec##Period##RRPeri_V() { return member[RR_V]; }             \
    std::vector<SRRPeriod>& Get##Period##RRDiff_V() { return member[DIFF_V]; }              \
    std::vector<SRRPeriod>& GetVec##Period##RRDiff_V() { return member[DIFF_V]; }           \
    std::vector<SRRPeriod>& Get##Period##RRPeriod_S() { return member[RR_S]; }              \
    std::vector<SRRPeriod>& GetVec##Period##RRPeri_S() { return member[RR_S]; }             \
    std::vector<SRRPeriod>& Get##Period##RRDiff_S() { return member[DIFF_S]; }              \
    std::vector<SRRPeriod>& GetVec##Period##RRDiff_S() { return member[DIFF_S]; }
    HOLTER_HRV_SERIES(, m_whole)
    HOLTER_HRV_SERIES(Srt, m_srt)
    HOLTER_HRV_SERIES(Day, m_daySeries)
    HOLTER_HRV_SERIES(Night, m_nightSeries)
#undef HOLTER_HRV_SERIES

    // --- mean short-term records and the Lorenz plot series ---
    HHRV_Out_Parameter& GetTotalResult() { return m_total; }
    HHRV_Out_Parameter& GetDayResult() { return m_day; }
    HHRV_Out_Parameter& GetNightResult() { return m_night; }
    std::map<ETemplateType, std::vector<SRRPeriod>>& GetPlotAllRR() { return m_plot; }
    // Copies the day record into day and the night record into night.
    void GetLongParam(HHRV_Out_Parameter& day, HHRV_Out_Parameter& night) const;

    // --- short-term results of the result store ---
    // The index-th short-term result or null; valid is false for an index outside the results.
    HHRV_Out_Parameter* GetOneResult(bool& valid, int index);
    HHRV_Timedomain_para* GetTimedomainResult(bool& valid, int index);
    HHRV_Fredomain_para* GetFredomainResult(bool& valid, int index);
    HHRV_Nonlinear_para* GetNonlinearResult(bool& valid, int index);

    // Where the short-term results come from: null (the default) is the result store's; the older
    // build's manager points it at the windows of its own run. Not owned.
    void SetResultSource(CHolterVectorData<HHRV_Out_Parameter>* results) { m_pResultSource = results; }
    // Where the tables read the beats' QTc, the day rule, the overview figures and the begin time
    // (SHrvCaseSource); the default reads the engine's.
    void SetCaseSource(SHrvCaseSource source) { m_caseSource = std::move(source); }

    // Whether a short-term run has finished, and for which case.
    bool IsFinished() const { return m_finished; }
    // Called by the short-term runner: at the start of a run (false) and at its end (true, with
    // the case that was analysed).
    void SetFinished(bool finished, const SDiagnosisInfo& analysed);
    const SDiagnosisInfo& GetCase() const { return m_case; }

    // Writes HRV.DAT into the folder of the open case's result file, created or truncated.
    // False (nothing written) when the case has no result file or the file cannot be written.
    // Nothing in the analysis writes it on its own.
    bool WriteLongTimeRst();
    // The bytes of HRV.DAT as WriteLongTimeRst writes them.
    std::vector<unsigned char> LongTimeRstBytes();
    // Where WriteLongTimeRst writes: the folder of the result file and HRV.DAT; empty when the
    // path has no folder.
    static std::filesystem::path LongTimeRstPath(const std::string& rstFilePath);

    // --- text tables of the HRV pages and the report (HolterHRVTexts.cpp) ---
    // out := label 0 with the start and end times ("%H:%M") of 5-minute window index.
    long FormatIndexTime(std::string& out, int index);
    long GetTimeDomain(std::vector<std::string>& out, int index);
    long GetFreqDomain(std::vector<std::string>& out);
    long GetNonLinear(std::vector<std::string>& out, int index);
    // kNoShortSegment when there are no short-term results or none of that index.
    static constexpr long kNoShortSegment = -1;
    long GetShortFreqDomain(std::vector<std::string>& welch, std::vector<std::string>& ar, int index);
    // The day/night tables.
    long GetSleepParam(std::vector<std::string>& time, std::vector<std::string>& freq);
    // The sleep-risk table.
    long GetSleepParam(std::vector<std::string>& table);
    // Appends x, y and x - y ("%.2f") to a, b and c.
    long GetSleepParam(std::vector<std::string>& a, std::vector<std::string>& b, std::vector<std::string>& c,
                       float x, float y);
    // Appends x - y ("%.2f") to values, and to marks "√" when x - y <= threshold, else "".
    long GetSleepRiskParam(std::vector<std::string>& values, std::vector<std::string>& marks, float x, float y,
                           float threshold);
    void GetLongHRVParam(HHRV_LongTime_Param& param);
    void GetSDNN(std::vector<float>& out);
    void GetRMSSD(std::vector<float>& out);
    void GetpNN50(std::vector<float>& out);
    // True when the open case's CaseId and AnalysisTime equal those of the analysed case.
    bool BeReadyToPrint();
    // The label of the HRV texts with number n (language string 12568 + n).
    static std::string Label(int n);
    // The hours the ventricular count of the sleep-risk table is divided by.
    static int RecordingHours(const SDiagnosisInfo& info);
    // Mean day QTc minus mean night QTc over the beat map (integer means; 0 without beats).
    int CalcQTcDiffDayNight();

private:
    // The day rule of the open case (its begin time and rate) and the HRV settings: whether a
    // sample lies in the day.
    static std::function<bool(int)> DayRule();
    // The overview figures and the recording's begin time, from the case source or the engine.
    SHrvOverviewFigures OverviewFigures() const;
    CVelmoraDateTime BeginTime() const;

    // The short-term results the getters and texts read.
    CHolterVectorData<HHRV_Out_Parameter>* Results() const
    {
        return m_pResultSource != nullptr ? m_pResultSource : s_pHRVRst;
    }

    SDiagnosisInfo m_case;
    bool m_finished = false;
    CHolterVectorData<HHRV_Out_Parameter>* m_pResultSource = nullptr;
    SHrvCaseSource m_caseSource;
    HolterHistogram m_nnPeriod, m_nnDiff;
    HHRV_Out_Parameter m_day{}, m_night{}, m_total{};
    HolterRRSeries m_whole;
    HolterHistogram m_srtPeriod, m_srtDiff;
    HolterRRSeries m_srt;
    HolterHistogram m_dayPeriod, m_dayDiff;
    HolterRRSeries m_daySeries;
    HolterHistogram m_nightPeriod, m_nightDiff;
    HolterRRSeries m_nightSeries;
    std::map<ETemplateType, std::vector<SRRPeriod>> m_plot;

    static CHolterMapData<tagDecResult>* s_pQRSRst;
    static CHolterVectorData<HHRV_Out_Parameter>* s_pHRVRst;
};
