// The older build's report data accessor: the report pages' values and texts read from the
// older data controller (CFileCtrlEx), its HRV data manager, the open case and the settings.
// It keeps no data: every call reads them anew. Texts are UTF-8; the library's own texts come
// from its string table (PrintText).
#pragma once

#include <VelmoraPrint/VelmoraPrintExport.h>

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>

#include <GdiTypes.h>
#include <HolterReportData.h>
#include <HolterResults.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CPrintInfo;
class CReportPainter;
class QColor;
class QPen;

namespace classic {

// Text `id` of the library's string table (49600 to 49612 and 49661); empty for another id.
VELMORAPRINT_EXPORT std::string PrintText(unsigned id);

class VELMORAPRINT_EXPORT CDataManager : public IHolterReportData {
public:
    // Made on first use, destroyed at process exit.
    static CDataManager* GetInstance();

    // --- shared with the newer report ---
    long GetPatientInfo(std::vector<std::string>& lines) override;
    // Block 1: name, case number, department, sex (49604 when the sex field is non-zero, else
    // 49605), age, height, weight; block 2: begin, length, pacemaker (49606/49607), analysis
    // time, requesting and reporting doctor.
    long GetPatientInfo(std::string& left, std::string& right) override;
    std::string GetHospitalName() override;
    // One-day case: the first diagnosis; else the day number of the recording's file name
    // (…_2.dat: 2) picks the first to third text, another number gives "".
    std::string GetDianose() override;
    int GetADGain() override;
    // The controller's begin time, "%H-%M".
    std::string GetBeginTime() override;
    // Begin time plus the whole seconds of the recording's length in bytes at the case's rate
    // and channels, "%H:%M".
    std::string GetEndTime() override;
    long GetWaveInfo(SWaveInfo& wave) override;
    long GetPrintSetting(SPrintSettingInfo& info) override;
    int GetPrintDateTime() override;
    // Every channel when `all` is set or the case has not 12 channels, else the print settings'
    // three leads. Returns the channel count.
    int GetSTLead(bool all, std::vector<EWaveType>& leads) override;
    std::string GetLeadName(EWaveType lead, int leadType) override;
    std::string GetHRValue(int r) override;
    std::string GetPointTime(int position) override;
    int GetNearestRPos(int position) override;
    // Clock texts of the controller's positions (Point2Time), the recording's length of the
    // open case, the event names, the settings as the store holds them, and the strip samples
    // of the controller's recording with its beats (CFileCtrlEx::ReadPrintWaveData, no lead-in).
    std::string GetTimeStr(int position) override;
    std::string GetHourStr(int position) override;
    std::string GetMinStr(int position) override;
    long GetAnalyseTime(int& hours, int& minutes, int& seconds) override;
    long GetSTConfig(::SCfgST& config) override;
    long GetHRVConfig(SCfgHRV& config) override;
    long GetPrintData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima, std::vector<int16_t>& minima,
                      const std::vector<EWaveType>& leads, int start, int count) override;
    long GetPrintData(tagWaveData* strip, int* maximum, int* minimum, EWaveType lead, int start,
                      int* count) override;
    // The controller's RR intervals by column (CalcRR); `largest` raised to the longest list. 0.
    long GetRRInterval(std::map<int, std::vector<int>>& out, int offset, int width, int& largest) override;
    // The six summary texts of the controller's overview record (AnalyseRetTexts).
    long GetAnalyseRet(std::vector<std::string>& texts) override;
    long GetSTSummary(std::vector<std::string>& texts) override;
    long GetSTParam(std::string& text) override;
    // The hourly columns of the controller's hourly table; fields are numbered as in the newer
    // report's hour record (HourRecords). Mode 1 sum, 2 mean of all hours, 3 minimum,
    // 4 maximum, other sum. 1 without hours.
    long GetHourData(std::vector<std::string>& values, int index, int mode, bool tenths) override;
    long GetHourData(std::vector<std::string>& counts, int countIndex, std::vector<std::string>& shares,
                     int totalIndex) override;
    long GetHourData(std::vector<std::string>& rates, int index, std::vector<std::string>& intervals) override;
    long GetHistogram(int* dst, const int* src) override;
    // The paced beats of each hour (atrial, ventricular, dual-chamber paced and failures to
    // capture, fields 10 to 13 of the converted records), summary by `mode` (HourColumn).
    long GetHourPaceTotalData(std::vector<std::string>& values, int mode, bool tenths) override;
    // The controller's hourly table in the engine's layout (print_data::HourRecords), rebuilt on
    // each call in place: pointers into the records stay valid while the hour count is the same.
    // Null without hours.
    CHolterVectorData<::SHourHRInfo>* GetHourRecords() override;
    // The controller's burden table as the engine's records (print_data::TIBRecords), kept in
    // place as the hour records are. Null without beats.
    CHolterVectorData<STIBHourInfo>* GetTIBRecords() override;
    // CFileCtrlEx::GetActivityStr.
    long GetActivityStr(std::vector<std::string>& lines) override;
    // per-minute records: the controller's heart-rate and ST tables as the engine's minute
    // records (print_data::MinuteRecords), kept in place as the hour records are. Null without
    // minutes.
    CHolterVectorData<::SHRInfo>* GetMinuteRecords() override;
    // "<recording folder>/<local time %Y-%m-%d %H-%M-%S>.pdf" in the legacy code page; never more
    // than `size` bytes (terminated); empty when the path does not fit or there is no recording.
    long GetPDFPath(char* buffer, int size) override;
    // The encoders the newer report's GetClsID searches.
    long GetClsID(const char* mimeType, int& encoder) override;
    // The older build's HRV data manager.
    CHolterHRVDataManager* HrvData() override;

    // --- the older back end's records, copied under their locks ---
    BeatMap GetQRSResult();
    std::map<int, std::map<int, SEvent>> GetSTEvent();
    // Copies of the controller's tables.
    std::vector<SHRInfo> GetHR();
    std::vector<SHourHRInfo> GetHourHRInfo();
    std::vector<SSTResult> GetSTRst();
    const int* GetTIBData(int& hours, int& rows, int& columns);
    // Copies the controller's record of the beat at `r` (all zero when there is none). 0.
    long GetDecResult(tagDecResult& beat, int r);
    long GetSTConfig(SCfgST& config);
    std::string GetEventName(EEventType type) override;

    // --- the newer report's printer rules, kept for the older pages ---
    static int GetMaxData(float value);
    static long GetDrawColor(const CPrintInfo* info, COLORREF& colour);
    static long GetDrawColor(const CPrintInfo* info, QColor& colour);
    static long GetGridInfo(const CPrintInfo* info, int kind, QPen& pen, float scale);

    // --- beats, saved strips, ST events and HRV windows for the report pages ---
    // The controller's beats in [first, last] (at most `limit`, negative: all) as the engine's
    // records (ToEngineBeat: the older classes converted). 0.
    long GetBeatRecords(int first, int last, int limit, std::vector<::tagDecResult>& beats) override;
    // The controller's record of the beat at `r` as the engine's record (all zero when none). 0.
    long GetDecResult(::tagDecResult& beat, int r) override;
    // The short name of an engine class (the beats above come converted).
    std::string GetTemplateName(::ETemplateType type) override;
    // The controller's saved segments, types ascending, each type's list in the order of saving,
    // as the engine's strips (printed centred, the older segment has no exact-position flag);
    // rebuilt on each call. Null without segments.
    CHolterMapData<CHolterVectorData<::SSegment>>* GetSegment() override;
    // The controller's ST episodes by channel and begin as the engine's ST events; rebuilt on
    // each call. Null without episodes.
    CHolterMapData<CHolterMapData<::SSTEvent>>* GetSTEventRecords() override;
    // The older HRV data manager's 5-minute records and evaluated windows; rebuilt on each call.
    // Null before an HRV run.
    CHolterVectorData<HHRV_Out_Parameter>* GetPSDValue() override;
    CHolterSetData<int>* GetValidValue() override;
    // The older build keeps no pace spike list and no artefact shares: null and "".
    CHolterVectorData<int>* GetPacePosData() override { return nullptr; }
    std::string GetArtifactValueStr() override { return std::string(); }
    // The AF seconds of the controller's overview record. True.
    bool GetAFSeconds(double& seconds) override;
    // The strips' gain and speed by the print settings' indexes (as the newer report reads them)
    // and the ECG page's lead flag, kept here.
    float GetPrintEcgGain() override;
    float GetPrintEcgSpeed() override;
    void SetPrintEcgWaveFlag(bool flag) override { m_printEcgWave = flag; }
    bool GetPrintEcgWaveFlag() const override { return m_printEcgWave; }
    // The controller's overview record in the summary page's layout (print_data::SummaryOverview,
    // report_data::OverviewTexts).
    long GetSummaryTexts(std::vector<std::string>& texts) override;
    // That record itself (print_data::SummaryOverview of the controller's overview record, the
    // selected slowest and fastest heart-rate events and the normal beats), which the summary
    // pages of the older module show.
    ::SOverViewInfo GetSummaryOverview();

    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager&) = delete;

private:
    CDataManager() = default;
    CHolterVectorData<::SHourHRInfo> m_hourRecords;
    CHolterVectorData<STIBHourInfo> m_tibRecords;
    CHolterVectorData<::SHRInfo> m_minuteRecords;  // per-minute records
    // The report pages' copies (GetSegment, GetSTEventRecords, GetPSDValue, GetValidValue).
    CHolterMapData<CHolterVectorData<::SSegment>> m_segments;
    CHolterMapData<CHolterMapData<::SSTEvent>> m_stEvents;
    CHolterVectorData<HHRV_Out_Parameter> m_psdRecords;
    CHolterSetData<int> m_validWindows;
    bool m_printEcgWave = false;
};

// The page head of the older print pages: the title with " - 第%d天" (49661) of the selected day
// when the print settings ask for the day and the case has several days, the rectangle shrunk
// by 50 x scale, the title bar, with flag bit 0 the three patient lines, and the page foot;
// `rect` becomes the page body. 0.
VELMORAPRINT_EXPORT long DrawPageHead(CReportPainter& painter, RECT& rect, const std::string& title,
                                      const CPrintInfo* info, int flags);

// The rules of the accessor on explicit inputs.
namespace print_data {

// The controller's hour records in the newer report's hour layout (beats, V and S beats, paced
// beats, rates, events, QT, tachycardia, bradycardia, pauses and ST levels). Record k stands for
// the k-th clock hour from the begin's hour: its Position is the sample where that hour starts
// (`beginMsOfHour` the begin's ms past its full hour, `rate` the sample rate), record 0 the
// begin itself (0). The older table has no tachycardia maximum, bradycardia minimum nor episode
// seconds: those stay 0.
VELMORAPRINT_EXPORT std::vector<::SHourHRInfo> HourRecords(const std::vector<SHourHRInfo>& hours,
                                                           int beginMsOfHour = 0, int rate = 0);
// The controller's ST burden table (`rows` x `columns` values, `hours` its hours rounded up, -1
// without beats) as the engine's records: the hour rows below `hours` (at most 24) with the
// Position of the hour's start from the recording's begin (`rate` the sample rate), then the
// mean row and the total row. None when `hours` is negative or the table is smaller than the
// mean and total rows.
VELMORAPRINT_EXPORT std::vector<STIBHourInfo> TIBRecords(const int* table, int hours, int rows, int columns,
                                                        int rate);
// per-minute records: minute i of the controller's heart-rate table (`rates`) and of its ST
// table (`st`) as one engine record: Position, the mean, lowest and highest rate and the beats of
// the heart-rate record, the ST level of each lead from the ST record (the ST record's position
// where the heart-rate table is shorter). As many records as the longer table.
VELMORAPRINT_EXPORT std::vector<::SHRInfo> MinuteRecords(const std::vector<SHRInfo>& rates,
                                                         const std::vector<SSTResult>& st);
// The value texts of one column and the summary text by `mode` (see GetHourData).
VELMORAPRINT_EXPORT void HourColumn(const std::vector<long long>& values, std::vector<std::string>& texts, int mode,
                                    bool tenths);
// The six summary texts of an overview record: `rate` the sample rate, `slowest` and `fastest`
// the selected heart-rate events (null: none selected), `timeOf(position)` "%H:%M:%S".
VELMORAPRINT_EXPORT void AnalyseRetTexts(const SOverViewInfo& overview, int rate, const SEvent* slowest,
                                         const SEvent* fastest, const std::function<std::string(int)>& timeOf,
                                         std::vector<std::string>& texts);

// The controller's overview record as the newer report's overview record, for the summary page's
// boxes: beat classes, paced beats (the pacing events of types 61 to 63), mean rate, the selected
// slowest and fastest heart-rate events (null: none selected), the longest NN interval (ms,
// rounded up) and pause, the ventricular and supraventricular events with the beats of their
// tachycardias, AF seconds, QT and the whole recording's HRV; the shares of the normal (`normal`
// beats of class N), ventricular and supraventricular beats. What the older record does not keep
// (bradycardia and tachycardia columns, the day and night HRV) stays 0.
VELMORAPRINT_EXPORT ::SOverViewInfo SummaryOverview(const SOverViewInfo& overview, int rate, int normal,
                                                     const SEvent* slowest, const SEvent* fastest);

}  // namespace print_data

}  // namespace classic
