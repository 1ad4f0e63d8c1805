// CFileCtrlEx: the all-in-one data controller of the older long-term review build, one per
// process. It holds the open recording (path, length, begin time, wave description), every
// analysis result of the open case in containers of its own (older records, ClassicRecords.h),
// one dirty flag per review window and one state flag per analysis, the progress callables, and
// the entries of the algorithm library VelmoraZip and the packing library LzmaPack, both bound
// once when the controller is made. Long operations run as jobs on the long-term thread pool
// (CThreadManager) and report their end through the progress callables.
//
// The controller shares its process with the analysis engine and takes the engine's steps where
// the older operations are the same (beat lookups, time conversions, the temporary beat file's
// name, the pace file and pacing classifier, template matching, streaming and combined beat
// detection, lead choice), each with the older differences as parameters;
// the change notice (message 1197) reaches the windows registered with the engine's hub
// (CHolterUpdate), so the same review windows serve both builds.
//
// Locks, always taken in this order: the recording lock (m_csWaveFile) before the read lock
// (m_csReadResult) before a container's own lock. Change notices are sent after every lock is
// released, so a window that reads a container on its own thread never waits on the sender.
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/VelmoraDrawWaveExport.h>

#include <CaseRecords.h>
#include <HolterBase/Globe.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/Kinds.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterRecording/WaveData.h>
#include <platform/WindowPoster.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class IHolterRefreshReceiver;
struct SFCG;

namespace classic {
struct AlgorithmEntries;
struct SVCGResult;
struct HHRV_IN_Parameter;
}  // namespace classic
struct HHRV_Out_Parameter;
namespace holter_base {
struct PackingEntries;
}

// The observer class of the older build. The controller accepts observers and change items but
// keeps and calls none: observers learn of changes through the window flags and message 1197.
class CNotifyInterface {
public:
    // Items of change; nothing in the controller interprets them.
    enum EChangeItem : int {};
    virtual ~CNotifyInterface() = default;
    virtual void OnDataChanged(EChangeItem item) = 0;
    virtual void OnAttached() = 0;
    virtual void OnDetached() = 0;
};

class VELMORADRAWWAVE_EXPORT CFileCtrlEx {
public:
    // Progress: (kind, percent) -> go on. Kinds: 0 beat detection and classification, 1 ST, 3 QT,
    // 4 HRT, 5 result file written, 6 reading and case transfer (to the read callable), 9
    // overviews, 10 events, 11 a job has ended (100, or -1 when it failed).
    using PercentCallBack = std::function<bool(int kind, int percent)>;
    using HRVPercentCallBack = std::function<bool(int percent)>;
    // An opaque window handle kept for the overview jobs; nothing calls through it.
    using WindowHandle = void*;

    // ---- instance and recording file ----

    // The controller, made on the first call (race-free) and destroyed at process exit.
    static CFileCtrlEx* GetInstance();
    // How many controllers this process has made: 0 before the first GetInstance, 1 after.
    static int ControllersMade();

    // Stores the recording's path and measures its length (the file is opened read-only and
    // closed again); an open failure leaves the length 0.
    void SetWavePath(const std::string& path);
    void GetDataFilePath(std::string& path) const;
    // The recording's length in bytes: measured anew when the file is not open; 0 before a path
    // is set or when the file cannot be opened.
    uint64_t GetFileLen();
    // Closes the recording when it is open; the stored length stays.
    void CloseFile();
    // Deletes the recording's temporary beat file when it exists; nothing for an empty path.
    void DeleteTempFile();
    void GetBeginTime(CVelmoraDateTime& time) const;
    void SetBeginTime(const CVelmoraDateTime& time);
    void GetWaveInfo(SWaveInfo& info) const;
    void SetWaveInfo(const SWaveInfo& info);

    // ---- state flags and windows ----

    // One window flag (0..18) or analysis flag (0..9). An index outside reads 0 and is not
    // stored.
    int GetWndState(classic::EUpdateWnd window) const;
    void SetWndState(classic::EUpdateWnd window, int value);
    int GetAnalysisState(classic::EAnalysisType analysis) const;
    void SetAnalysisState(classic::EAnalysisType analysis, int value);
    // The module window and the analysis-module window: registered with the engine's hub, which
    // delivers the change notice to the second when it is set, else to the first (null clears).
    void SetModuleWnd(IHolterRefreshReceiver* window);
    void SetAnalysisModuleWnd(IHolterRefreshReceiver* window);
    // Stores a non-null handle; null is ignored.
    void SetSummaryMianDlgHandle(WindowHandle handle);
    WindowHandle GetSummaryMianDlgHandle() const;
    void SetCurrentTemplateType(classic::ETemplateType type);
    classic::ETemplateType GetCurrentTemplateType() const;
    void SetAnalDataFlag(bool on);
    bool GetAnalDataFlag() const;
    void SetReadOrgData(bool on);
    bool GetReadOrgData() const;
    void SetExpAndImpPath(const std::string& folder);
    void SetImpFileSize(uint32_t bytes);
    void SetExpTime(const CVelmoraDateTime& time);
    int GetDayCountIndex() const;

    // ---- notification ----

    // A case is opened: every window flag 0; analysis flags 0, 2 and 3 to 0, flag 1 and flags
    // 4 to 9 to 1; the analysis progress callable is emptied.
    void InitNotify();
    // Sends the change notice (message 1197) synchronously to the registered windows, as the
    // hub delivers it; to nobody when none is registered.
    void OnNotifyUpdate();
    // The begin time changed: the per-minute heart-rate table is rebuilt (its minutes are those
    // of the day), every window flag and analysis flags 1 to 4 go to 1, then one change notice.
    void OnBeginTimeChanged();
    // Asks the analysis-module window, then the module window, to close (each when registered).
    void OnCloseSecondAndThirdWnd();
    // Observers: accepted and ignored (see CNotifyInterface).
    void AddNotifyWnd(CNotifyInterface* observer);
    void DeleteNotifyWnd(CNotifyInterface* observer);
    void ClearNotifyWnd();
    void NotifyWndUpdate(CNotifyInterface::EChangeItem item);
    // Posts NotifyWndUpdate(item) to the thread pool; nothing happens when the pool does not run.
    void BeginUpdate(CNotifyInterface::EChangeItem item);

    // ---- progress ----

    // Replace the stored callable (an empty one is never called).
    void SetAnalysisPercentCallBack(PercentCallBack callBack);
    void SetReadPercentCallBack(PercentCallBack callBack);
    void SetHRVPercentCallBack(HRVPercentCallBack callBack);
    // The relay handed to the beat detector: `record` is an SAnalyseProgress; a percent other
    // than the last one passed on goes to the analysis callable with kind 0. Returns 0.
    struct SAnalyseProgress {
        const int* percent;
        CFileCtrlEx* controller;
    };
    static long AnalyseProgressCallBack(void* record);

    // ---- compression (the packing library's four entries) ----

    // Pack or unpack `source` into `target`, or ask whether that is complete: the library's
    // result, or -1 (touching no file) when the library or the entry is missing.
    long HolterCompression(const std::u16string& source, const std::u16string& target, int flag);
    long HolterDecompression(const std::u16string& source, const std::u16string& target, int flag);
    long HolterIsCompressComplete(const std::u16string& source, const std::u16string& target);
    long HolterIsDecompressComplete(const std::u16string& source, const std::u16string& target);

    // ---- clearing ----

    // Empty the beat map (every other container keeps its content: each analysis clears its own).
    void ClearAllData();
    void ClearMapDecResult();
    // The same as a pool job (after the readers of the result files, which hold the read lock).
    void BeginClearMapDecResult();

    // ---- beat lookup and time conversion ----

    // The beat at exactly `r` (false, out untouched, when there is none), in the beat map or in
    // a map of the caller's.
    bool FindResult(classic::tagDecResult& out, int r);
    bool FindResult(classic::tagDecResult& out, classic::BeatMap& beats, int r);
    // A copy of the beat at `r`, all zero when there is none.
    classic::tagDecResult GetDecResult(int r);
    // The nearest earlier (later) beat of the same class as the beat at exactly `r`; false when
    // `r` is no beat or no such beat exists.
    bool GetPreResult(classic::tagDecResult& out, int r);
    bool GetNextResult(classic::tagDecResult& out, int r);
    // Appends the R of the beat at exactly `from` and of every later beat up to `to`.
    void GetRPos(std::vector<int>& out, int from, int to);
    // The RR intervals in ms of the beats from the one at exactly `from` up to `to`, without the
    // artefact beats (class 8) and the beat after each.
    void GetRRPeriod(std::vector<int>& out, int from, int to);
    // The R of the beat nearest to a sample position (the later one at equal distance; the first
    // beat for positions before all beats, the last after them); -1 without beats.
    int GetNearestRPos(int position);
    // The index of the event whose begin equals `begin` in a vector sorted by begin; all bits set
    // (unsigned -1) when there is none.
    static unsigned BinarySearch(const std::vector<classic::SEvent>& events, int begin);

    // The clock time of a sample index: the begin time plus the index in ms at the wave
    // description's rate; the second form also as "%H:%M:%S". The third form formats with the
    // caller's format and, for an open case of several recording days, shifts the time by the
    // selected day (day - 1 whole days).
    void Point2Time(int64_t& time, int index) const;
    void Point2Time(int64_t& time, std::string& text, int index) const;
    void Point2Time(std::string& text, int index, const char* format) const;
    // The sample index of a clock time; a time before the begin is taken as the next day.
    void Time2Point(int& index, int64_t time) const;

    // ---- beat detection ----

    // Detects the beats of the whole recording with the library's streaming detector over the two
    // analysis leads (blocks of rate / 128 frames averaged; the frames around each pacing pulse
    // blanked when pacing analysis is on for the case; the detections of the first second and
    // the two after it dropped) and replaces the beat map by them, reporting (0, half the percent
    // read). 1 when beats were found; 0 when none were, the recording cannot be opened, the
    // detector is missing or the rate is below 128 Hz. An analysis lead beyond the recording's
    // channels is read as channel 0 (first lead) or 1 (second lead).
    int AnalysisQRS();

    // Detects and classifies the beats of the whole recording with the library's combined
    // detector (the leads chosen first when `chooseLeads` is set) and replaces the beat map by
    // them: each beat keeps the detector's class as it stands (its 0, 1, 2, 3 and 8 are the older
    // N, V, S, E and A), sub-template and prematurity, and the first or second analysis lead by
    // the detector's lead word. Progress goes to the analysis callable as kind 0, and a run with
    // lead choice ends with (11, 100). 1 when the detector answered with beats, else 0.
    int QrsAndTemplateAnalyseV2(bool chooseLeads);

    // The quick detection over the start of a new case's recording: the leads chosen anew, then
    // the streaming detection of AnalysisQRS without dropping its first detections, reporting
    // (0, beats so far) after each chunk and stopping after the chunk that brings 100 beats or
    // more (all of them stay); the beats replace the beat map. Ends with (11, 100) on every path.
    // BeginAnalysisPartData runs it as a pool job (and reports (11, -1) when the pool does not run).
    void AnalysisPartWaveData();
    void BeginAnalysisPartData();

    // Chooses the two analysis leads with the library's lead chooser over the first 300 s of the
    // recording and stores them in the analysis settings (memory and ini; the QT formula and the
    // other settings stay). Nothing changes when the recording cannot be opened or the chooser
    // is missing.
    void AtuoChooseLeads();

    // ---- template matching ----

    // Appends one score per position (1: the beat matches the template beat at `templateR`, 0:
    // it does not) from the library's matcher over one second of one lead: `lead` for every beat
    // (window from trunc(rate x 0.6) samples before R, threshold 85), or, in the second form, the
    // template beat's own lead (window from rate x 600 / 1000 before R, threshold 95), where a
    // beat on another lead scores 0. Nothing is appended for no positions or when the recording
    // cannot be opened; one 0 per position without the matcher.
    void TemplateMatch(EWaveType lead, int templateR, const std::vector<int>& positions, std::vector<int>& scores);
    void TemplateMatch(int templateR, const std::vector<int>& positions, std::vector<int>& scores);

    // ---- template classification ----

    // Classifies the beats with the library's block classifier: nothing below 200 beats, when
    // the recording cannot be opened, below 128 Hz or without the classifier's entry (the beats
    // keep type 0, sub-template 0). Batches of up to 2000 beats in R order, each read from one
    // second before its first to one second after its last R, the two analysis leads averaged
    // to 128 Hz; a batch's last beat is classified in the next batch, so the last two beats of
    // the recording keep their detection values. Merges the classifier reports move earlier
    // beats of a sub-template to another, per lead. Progress (0, 50 + half the percent).
    void ClassTemplate();
    // Rebuilds both template indexes from the beats, then renumbers the sub-templates by size.
    void ClassTemplateRst();
    // Renumbers the sub-templates of every type 1, 2, ... by size, largest first (index 0 stays):
    // position by position, the largest of the remaining sub-templates (the first on equal
    // sizes) exchanges contents with the one at the position. The beats take the new indexes.
    void AdjustSubTemplateIndex(classic::ClassifyTemplateIndex& index);
    // For sub-template indexes 1 to 24: the beats of the index in types V and E against those in
    // N and S; the majority (V on a tie) takes the index's sub-templates of the other side and
    // of S, and their beats take its type. The type index is rebuilt from the beats. Returns 0.
    long ReClassTemplateBySubCount(classic::ClassifyTemplateIndex& index);
    // Classifies the beats of the special SAECG recording (three-channel frames at `rate` Hz,
    // R positions counted from the start of what is read: the last 600 s of a longer file, else
    // all of it) with one classifier call over the first analysis lead averaged to 250 Hz; a beat
    // whose R is a whole multiple of rate / 250 takes type, sub-template and prematurity. Nothing
    // for no beats, a file that cannot be read, below 250 Hz or without the classifier.
    void ClassTemplateForBrevanSAECG(classic::BeatMap& beats, const std::string& path, int rate);
    // Empties the beat map (the leads chosen first when `chooseLeads` is set) and finds no beat:
    // without lead choice it reports (0, half the percent) per percent of the recording, as its
    // 20 s chunks would pass. Returns 0.
    int QrsAndTemplateAnalyse(bool chooseLeads);
    // Places the unplaced beats (sub-template 0) of N, then V, then S: each tries the type's
    // other sub-templates in index order, matched (second TemplateMatch form) against the last
    // beat of each, and joins the first that matches; sub-template 0 goes when it empties. An
    // absent type is passed over; a type without sub-template 0 ends the placing.
    void AdjustClassifyTemplate(classic::ClassifyTemplateIndex& index);
    // Moves the given beats from one sub-template of a type to another of the same type in the
    // sub-template index (the target made when absent, the source removed when it empties); every
    // given position that is a beat takes the target index. Nothing when the type or the source
    // is absent; the type index is not touched.
    void ChangeClassifyRstForSelfTemplate(classic::ETemplateType type, int source, int target,
                                          const std::vector<int>& positions);
    // Returns 0 and changes nothing (no re-classification entry is bound).
    int ReClassPVCModifyRTemplate(int r);
    // The two indexes (read and changed by the template pages on the window thread).
    classic::TemplateIndex& GetTemplateIndex();
    classic::ClassifyTemplateIndex& GetClassifyTemplateIndex();
    // The sub-templates of a type (index -> R positions ascending); empty for an absent type.
    void GetClassifyTemplate(std::map<int, std::vector<int>>& out, classic::ETemplateType type);
    // The types present in the type index, ascending.
    void GetAllTemplate(std::vector<classic::ETemplateType>& out);
    // The R positions of a type, ascending: false (and empty) for an absent type.
    bool GetTemplateRPos(std::vector<int>& out, classic::ETemplateType type);

    // ---- pacing ----

    // Reads the pacemaker pulses of the analysed day from the case's ".Pac" file (positions
    // relative to the day's start): 1 when read, 0 when the file is missing, cannot be opened or
    // holds no whole entry (the pulses are empty then).
    int ReadPacePos();
    // Classifies the pulses against the beats with the library's pacing classifier: a captured
    // beat becomes atrial, ventricular or dual-chamber paced (classes 4, 5, 6), a pulse the
    // classifier reports as not captured with a beat position a failure-to-capture event (type
    // 60) there, with or without a beat. The pacing events are replaced; without pulses or without
    // the classifier none are made.
    void AnalysisPace();
    // The pulses strictly between `from` and `to`, ascending (the engine's form includes both
    // bounds).
    void CalcPacePos(std::vector<int>& out, int from, int to);
    // The R positions of the pacing events of one type, ascending.
    void GetPaceRPos(std::vector<int>& out, classic::EEventType type);

    // ---- containers filled by the analyses and readers, and their locks ----

    // The beat map and the lock that guards it (hold the lock while reading or changing it).
    classic::BeatMap& GetMapDecResult();
    CCriticalSection& GetDecResultLock();
    // The beats of the special SAECG classification (no lock of their own).
    classic::BeatMap& GetBVSAECGMapDecRst();
    // Arrhythmia events by type and the lock that guards them.
    std::map<int, classic::EventList>& GetNewEventResult();
    CCriticalSection& GetEventResultLock();

    // ---- conversions and display ----

    // New arrays (the caller frees them with delete[]); a null source leaves `out` unchanged.
    static void MChar2WChar(const char* multibyte, char16_t** out);
    static void WChar2MChar(const char16_t* wide, char** out);
    // Device pixels per millimetre of a device (anything with GetDeviceCaps, such as
    // platform::ui::DeviceContext); a null device changes nothing.
    template <typename DeviceContext>
    void CalSizePerMM(const DeviceContext* dc)
    {
        if (dc != nullptr)
            SetSizePerMM(CHolterGlobalParamSingleton::SizePerMMFromDpi(
                dc->GetDeviceCaps(CHolterGlobalParamSingleton::kLogPixelsX),
                dc->GetDeviceCaps(CHolterGlobalParamSingleton::kLogPixelsY)));
    }
    void SetSizePerMM(const velmora_def::CSizeF& size);
    void GetSizePerMM(velmora_def::CSizeF& size) const;
    // "07" for 7, "12" for 12.
    static std::string IntTime2StringTime(int value);

    // Kept for the callers of the older build; they do nothing.
    void CreateRData();
    void AnalysisAF();
    void ReAnalysisAF();
    void ClassEventRst(bool on);
    int AnalysisVCG(classic::SVCGResult& result, int first, int second);

    // The entries bound by name at construction (VelmoraDrawWave/AlgorithmEntries.h,
    // HolterBase/PackingLibrary.h); each is null when its library or entry is missing, and every
    // caller tests it before the call.
    const classic::AlgorithmEntries& GetAlgorithmEntries() const;
    const holter_base::PackingEntries& GetPackingEntries() const;

    // ---- QT and heart rate ----

    // Measures QT for every beat (the engine's QT batches over the recording, with the QT
    // formula of the analysis settings) into the QT map, reporting (3, percent) after each whole
    // batch but the last, then rebuilds the per-minute QT table and reports (3, 100). Nothing
    // (no progress) when the recording cannot be opened. Every value is 0 without the library's
    // QT routine.
    void AnalysisQT();
    // Measures the one beat at `r` of the given class and adds it to the QT map; a beat already
    // there keeps its values. No progress, no table rebuild.
    void AnalysisShortQT(int r, int templateType);
    // Rebuilds the per-minute QT table from the QT map (minutes of the day from the recording's
    // begin time; one record per minute from the begin time's minute to the last entry's, the
    // minutes without entries all zero).
    void CalcQT();
    // CalcQT, then (3, 100) through `callBack` when it is set.
    void SummeryForQT(PercentCallBack callBack);
    // Posts AnalQTThread to the thread pool (the table is rebuilt, nothing is measured).
    void BeginAnalysisQT();
    // SummeryForQT with the analysis callable, then (11, 100) through it.
    static long AnalQTThread(void* controller);
    // Rebuilds the per-minute heart-rate table from the beats (artefact beats and beats without
    // an RR interval give no heart rate; a minute without one reads -1, -1, -1).
    void CalcHR();
    // Copies taken under the containers' locks (a job may rebuild them at any time).
    classic::QTResultMap GetQTResult() const;
    std::vector<classic::SQTCalcResult> GetQTCalcResult() const;
    std::vector<classic::SHRInfo> GetHR() const;
    // Replaces `out` by the per-minute table.
    void GetHR(std::vector<classic::SHRInfo>& out) const;
    // The record of one minute index; five zeros outside the table.
    void GetHR(classic::SHRInfo& out, int minute) const;
    // The instantaneous heart rate at the beat at exactly `r` over RRNum beats of the arrhythmia
    // settings (the engine's rule, without its upper cap); 0 when `r` is no beat.
    void GetHR(int& hr, int r);

    // ---- HRV and turbulence ----

    // The engine's 5-minute HRV windowing over the beats, with `input` handed to the library's
    // routine: appends one record per whole window to `results` and the index of each evaluated
    // window to `evaluated`, reporting each new percent of beats walked (and 100) through the
    // HRV callable. Nothing when the recording cannot be opened.
    void AnalysisHRV(std::vector<HHRV_Out_Parameter>& results, std::set<int>& evaluated,
                     const classic::HHRV_IN_Parameter& input);
    // Rebuilds the turbulence map: the engine's windows (a ventricular beat after six normal
    // beats and before twenty) evaluated by the library's holter_hrt; (4, 0) before, (4, 100)
    // after.
    void AnalysisHRT();
    // Appends (copies) every turbulence result in R order; the array must hold
    // GetHRTResultNum records.
    void GetHRTResult(std::vector<classic::SHRTResult>& out) const;
    void GetHRTResult(classic::SHRTResult* out) const;
    int GetHRTResultNum() const;
    // Whether a sample position's time of day lies in the day period of the HRV settings (the
    // engine's rule).
    bool IsDay(int position) const;

    // ---- ST, ST episodes and ST burden ----

    // Measures every beat (ascending R; a beat whose one-second window would start before the
    // file is skipped) into the per-beat ST map, reporting (1, j x 85 / beats) when the percent
    // changes, then runs SummeryForST from 85. Nothing (no progress) when the recording cannot
    // be opened. Holds the recording lock, then the ST result lock, for the whole run.
    void AnalysisST();
    // Posts AnaSTThreadProc to the thread pool (nothing is measured).
    void BeginAnalysisST();
    // SummeryForST from 0 with the analysis callable, then (11, 100) through it.
    static long AnaSTThreadProc(void* controller);
    // CalcST, AnalysisSTEvent and AnalysisTIB, reporting (1, start + step), (1, start + 2 step)
    // and (1, 100) between them, step = (100 - start) / 3.
    void SummeryForST(PercentCallBack callBack, int start);
    // Rebuilds the per-minute ST means: a minute is the 60 s from its first beat; gaps of whole
    // minutes give zero fillers; the minute open at the last beat is not appended.
    void CalcST();
    // Rebuilds the ST episodes (elevation 30, depression 31) of every channel from the per-beat
    // levels with the thresholds, minimum duration and merging gap of the ST settings.
    void AnalysisSTEvent();
    // Makes the beat at `r` count in the ST statistics: a measured beat gets its measured levels
    // back; another is measured now (window clamped at the file's start).
    void AnalysisShortST(int r);
    // Adds a user episode: its begin moves to the first beat after it, its end and heart rate
    // are computed; nothing when no beat follows the begin. Notifies the review window.
    void InsertSTEvent(classic::SEvent& event);
    // Removes the episode at event's channel and begin; notifies only when `notify` is not 0.
    void DeleteSTEvent(classic::SEvent& event, int notify);
    // Replaces the episode at old's channel and begin by `event`, unchanged.
    void ModifySTEvent(classic::SEvent& event, classic::SEvent& old);
    // A copy of the per-minute ST table.
    std::vector<classic::SSTResult> GetSTRst() const;
    // Copies every per-minute record; the array must hold GetSTRstNum records.
    void GetSTRst(classic::SSTResult* out);
    int GetSTRstNum();
    // A copy of the episodes by channel, then by begin, taken under the episode lock (an
    // analysis job may rebuild them while a page reads).
    std::map<int, std::map<int, classic::SEvent>> GetSTEvent() const;
    // Replaces every episode by `episodes` (the result-file reader's and the fixtures' form).
    void SetSTEvent(const std::map<int, std::map<int, classic::SEvent>>& episodes);
    // Copies every episode channel by channel, each by begin; the array must hold
    // GetSTEventNum records.
    void GetSTEvent(classic::SEvent* out);
    int GetSTEventNum();
    // Adds every beat's sign count per channel to `out` (one element per channel, zeroed by the
    // caller).
    void GetSTCalcRst(classic::SSTCalcRst* out);
    // The per-beat ST map and its lock (the result files read and write it).
    classic::STResultMap& GetMapSTCalcRst();
    CCriticalSection& GetSTResultLock();
    // The ST burden of every lead per hour of the analysed day (rows 0 to 23), the mean per hour
    // (row 24) and the total (row 25), over the 6-second windows of the depression episodes;
    // each episode keeps its own burden.
    void AnalysisTIB();
    // The burden table (kTIBRows x kTIBColumns); hours kNoTIBHours when there are no beats (rows
    // and columns then unchanged).
    static constexpr int kNoTIBHours = -1;
    const int* GetTIBList(int& hours, int& rows, int& columns);

    // ---- hourly heart-rate table and overview ----

    // Rebuilds the hourly table from the beats, pacing events, QT map, events and ST episodes:
    // one record per clock hour from the begin time's hour ("08:23:15--09:00", "09:00--10:00",
    // ..., the last ending with the time of the recording's end), placeholders for hours without
    // beats. A beat gives a heart rate when neither it nor the beat before it is an artefact and
    // it has an RR interval. Events and ST episodes count in the record whose hour holds their
    // begin (the last record also up to the last beat). Empty without beats.
    void CalcHourHR();
    // Keeps the window and posts CalcHourHRProc to the thread pool.
    void BeginCalcHourHR(platform::WindowPoster window);
    // CalcHourHR (one such rebuild at a time), then message 1188 (both parameters 0) to the
    // window of BeginCalcHourHR. Returns 0.
    static long CalcHourHRProc(void* controller);
    // CalcHourHR only (a job of BeginCalOverview). Returns 0.
    static long CalHourInfoThreadProc(void* controller);
    // A copy of the hourly table (a job may rebuild it at any time).
    std::vector<classic::SHourHRInfo> GetHourHRInfo() const;

    // Beat classes, mean heart rate, longest NN interval and the long-term HRV of the whole
    // recording, the day and the night (the engine's 5-minute windows of 256 NN intervals or
    // more, HCCHRVAnalyse over each period) into the overview record, with progress (9, 5) and
    // (9, 15). Counts add to what the record holds.
    void CalHRVOverview();
    // Events, pauses, atrial fibrillation, pacing, the slowest and fastest minute and the QT
    // summary into the overview record. Counts add to what the record holds.
    void CalOtherOverview();
    // Clears the overview record (its last word stays) and runs CalHRVOverview, CalOtherOverview
    // and CalcHourHR, reporting (9, 0), (9, 40), (9, 60) and (9, 100).
    void CalcOverView();
    // Posts AnalOverViewThread to the thread pool.
    void BeginAnalysisOverview();
    // CalcOverView, then (11, 100). Returns 0.
    static long AnalOverViewThread(void* controller);
    // Clears the overview record and posts the hourly table, CalHRVOverview and CalOtherOverview
    // as three pool jobs; each reads copies of the containers taken under their locks, so edits
    // while they run change none of the counts half-way. No job reports its end.
    void BeginCalOverview();
    // The argument record of the overview jobs: the controller and the summary window's handle
    // (carried, not used).
    struct SOverviewJob {
        CFileCtrlEx* controller = nullptr;
        WindowHandle window = nullptr;
    };
    static long CalHRVOverViewThreadProc(void* job);
    static long CalOtherOverviewThreadProc(void* job);
    // A copy of the overview record, taken under the overview lock (its jobs write it field
    // group by field group).
    classic::SOverViewInfo GetSOverviewInfo() const;
    // Replaces the overview record.
    void SetSOverviewInfo(const classic::SOverViewInfo& overview);
    // ---- result files and temporary beat file ----

    // Writes the result file "Rst" of the recording (its path + "Rst") whole from the containers,
    // beside the old one and renamed, reporting (5, percent); the first save after an analysis
    // (analysis-data flag off) also makes "RstOrg", the same bytes, and sets the flag. The open
    // case's record takes both names and the save time. A file that cannot be written whole
    // leaves both files as they were.
    void SaveResultToFile();
    // Posts WriteThreadProc to the thread pool ((11, -1) when the pool does not run).
    void BeginWriteRstFile();
    // SaveResultToFile, then (11, 100), or (11, -1) when the files could not be written.
    static long WriteThreadProc(void* controller);
    // Reads the open case's result file ("RstOrg" once after SetReadOrgData(true)) of version 0
    // or 1 into the containers, reporting (6, percent). A missing file changes nothing
    // (kRstRead); a file whose length is not exactly what its counts give (cut, foreign, another
    // version or the newer module's layout) is refused: every container the reader fills is
    // emptied and the result is kRstRefused. The beats come from the temporary beat file when it
    // is there. The hourly table and the overview record, which the file does not hold, are
    // rebuilt from a file read (emptied with a refused one).
    static constexpr int kRstRead = 0;
    static constexpr int kRstRefused = -1;
    int ReadRstFromFile();
    // Posts ReadThreadProc to the thread pool ((6, -1) when the pool does not run).
    void BeginReadRstFile();
    // ReadRstFromFile, then (6, 100), or (6, -1) when it refused the file.
    static long ReadThreadProc(void* controller);
    // Writes the beats with their QT and ST values into the recording's temporary beat file
    // (recording path up to its last "." + "QRS"; empty without beats), whole or not at all.
    void SaveQRSToTempFile();
    // When `path` is the open recording's temporary beat file and whole: replaces the beat, QT
    // and ST maps by it, marks every window and analysis, and deletes it. Another path, a
    // missing or a cut file changes nothing.
    void ReadQRSFromTempFile(const std::string& path);

    // ---- case packages ----

    // Packs the open case day into a new package "<time>[_dayN][n].BBKP" of the export folder
    // (SetExpAndImpPath): the time is now for a case of one day, the export time (SetExpTime) for
    // a case of more, whose day index then moves on. The header is the older form (the activity
    // length at 8154); the parts are the result file, the data file and the pacing, diary,
    // late-potential and activity files that belong to the case. The controller's recording is
    // closed first. Progress (6, percent) after every block; a failure ends with (6, -1) and
    // leaves no package.
    void ExportCase();
    // Unpacks the package named by the open case's record (its result-file path) into the case's
    // files: the recording at 128 samples per second (means of rate / 128 frames), "Rst" and
    // "RstOrg" (the same bytes; positions divided with the recording) named after the controller's
    // recording path, the pacing file (pace switch on) and the diary file with their positions
    // divided, the late-potential file and the activity file (made by either build). The open
    // case's record takes the new names and rate. A package whose part lengths do not add up to
    // its size, with a rate below 128 or no channel is refused before any file is made; a failure
    // ends with (6, -1).
    void ImportCase();
    // Post ExportThreadProc or ImportThreadProc to the thread pool ((6, -1) when it does not run).
    void BeginExport();
    void BeginImport();
    static long ExportThreadProc(void* controller);
    static long ImportThreadProc(void* controller);
    // ---- saved segments, fastest and slowest heart rate, event insertion ----

    // A copy of the saved segments by event type (types ascending, each list in the order of
    // saving), taken under the segment lock.
    std::map<int, std::vector<classic::SSegment>> GetSegment() const;
    // Replaces `out` by the saved segments of one type, or of every type for type 0 (types
    // ascending, each list in order).
    void GetSegment(std::vector<classic::SSegment>& out, classic::EEventType type);
    // The type of the first saved segment (types ascending, lists in order) that begins at
    // `position`; 0 when none does.
    void GetSegmentType(int position, classic::EEventType& type);
    // Replaces the saved segments by a copy of `segments`; window flag 4, then the change notice.
    void SetSegment(const std::map<int, std::vector<classic::SSegment>>& segments);
    // Saves a segment unless one equal to it (type, begin, end) is saved already; a heart rate of
    // 0 is first taken from the beat nearest the begin (GetHR). Window flag 4, no notice.
    void AddSegment(const classic::SSegment& segment);
    // The same for each segment in order, keeping the heart rates as given (0 stays 0).
    void AddSegment(const std::vector<classic::SSegment>& segments);
    // Removes the first saved segment equal to `segment` (type, begin, end); a type whose list
    // empties is removed. Window flag 4, then the change notice.
    void DeleteSegment(const classic::SSegment& segment);
    // For each segment, removes the first saved segment of its type with the same begin: the
    // ends are not compared, as the pages that call this form expect. Flag 4, then the notice.
    void DeleteSegment(const std::vector<classic::SSegment>& segments);
    // Removes, for each segment, the first saved one of its type with the same begin, then saves
    // copies of all of them under `type` (also those that were not saved, and without the
    // equality test). Window flag 4, then the change notice.
    void ModifySegment(const std::vector<classic::SSegment>& segments, classic::EEventType type);
    // The segments of `type` become exactly `segment` (stored as given). Window flags 4 and 6,
    // no notice. Callers holding a heart-rate list's lock may call it: the segment lock is only
    // ever taken after a list lock.
    void SegmentChanged(const classic::SSegment& segment, classic::EEventType type);

    // Rebuilds the fastest (type 50) and slowest (type 51) lists from every window of RRNum
    // consecutive beats (heart rate = rate x 60 x RRNum / the window's RR sum, a sum of 0
    // skipped): the 100 fastest, highest rate first, and the 100 slowest, lowest first, windows
    // of one rate in begin order. The first of each list is selected and its strip is the saved
    // segment of the type. Nothing with fewer beats than RRNum. No flag, no notice.
    void CalMaxAndMinHR();
    // Selects the listed event with the given begin and end (the old selection is cleared; when
    // none matches nothing is selected) and saves its strip {type, begin, end, event's heart
    // rate} as the type's segment. Window flags 2, 3, 5 and 11, then the change notice, sent
    // after the list lock is released.
    void SetMaxHR(classic::SEvent& event);
    void SetMinHR(classic::SEvent& event);
    // Copies of the lists, taken under their locks (the event analysis rebuilds them).
    classic::EventList GetMaxHR() const;
    classic::EventList GetMinHR() const;
    // The selected event of the list (every field 0 when none is selected), under its lock.
    void GetMaxHR(classic::SEvent& out);
    void GetMinHR(classic::SEvent& out);

    // Files an event the user adds by the rule of its type and returns true. Every event gets
    // the heart rate of its mean RR (a begin that is no beat gives 0); AF (20) is merged with
    // the episodes it overlaps (those are recorded as deleted) unless it lies within one; ST
    // (30, 31) goes under its lead; fastest and slowest rates (50, 51) go in rank order,
    // selected, and become the type's segment; pacing (60-63) and patient events (100) go under
    // their begin (a begin already there keeps the stored event); runs (3-5, 12-16) count their S
    // or V beats, a long RR (70) its length in tenths of a second; every other type joins its
    // list after the events that begin at or before it. AF and the types not in 3-5, 12-16,
    // 30-31, 50-51, 60-63 and 100 are recorded as added. Window flags 2, 3, 5, 11 and analysis
    // flag 1, then the change notice, sent after every lock is released.
    bool InsertEvent(classic::SEvent& event);
    // The AF episodes by begin and their lock, and the events the user added and deleted by
    // type (changed under the lock of the container the edit concerns); for the result files.
    std::map<int, classic::SEvent>& GetMapAFResult();
    CCriticalSection& GetAFResultLock();
    std::map<int, classic::EventList>& GetMapAddEventResult();
    std::map<int, classic::EventList>& GetMapDelEventResult();

    // ---- event analysis, patient events and event queries ----

    // The arrhythmia events of the beats: the library's rhythm pass (the engine's limits from the
    // arrhythmia settings and its two calls) gives typed events with their heart rate (mean RR
    // over the event's beats; no cap) and, for runs, S or V beat counts and, for a long RR, its
    // tenths of a second, and AF episodes; paced beats (classes 4-6) give events 61-63 where no
    // pacing event stands; failure-to-capture events (60) are kept. The user's added events are
    // filed again and the deleted ones removed (begin and end equal). The 200 fastest and 200
    // slowest heart-rate windows fill the rate lists, the first of each selected and saved as
    // its type's strip. Detector records naming beats outside the beat list are left out.
    // Progress (10, percent) from 10 to 100.
    void AnalysisEvent();
    // Posts AnalEventThread to the thread pool.
    void BeginAnalEvent();
    // AnalysisEvent, then (11, 100) through the analysis callable when it is set. Returns 0.
    static long AnalEventThread(void* controller);
    // The patient events (type 100) of the case's ".Evt" file: each button mark of the analysed
    // day on the beat nearest to it (a beat keeps its first mark), with that beat's heart rate.
    // Version 1 (positions) and version 2 (header -1, 2, then records of which the event
    // button's are the marks) are told apart. 1 when the file was read; 0 when it is missing,
    // cannot be read or is shorter than one entry (no patient events then).
    int AnalysisUserEvent();

    // Copies of every event of a type from the container of its family: AF (20), ST (30, 31:
    // every lead, ascending lead, then begin), fastest (50) and slowest (51) in list order,
    // pacing (60-63, that type) and patient events (100) by position, the others their list.
    // Whether any was copied.
    bool GetEvent(std::vector<classic::SEvent>& out, classic::EEventType type);
    // The first event of a type that covers `position` (begin <= position <= end; for 100 the
    // patient event at exactly `position`; for 30 and 31 on lead `channel`): type, begin, end
    // and heart rate (and the lead for ST; the whole record for 100) are copied into `out`,
    // its other fields stay. Whether one was found.
    bool GetEventInfo(classic::SEvent& out, int position, classic::EEventType type, EWaveType channel);
    // As GetEventInfo, copying type, begin and end only, for the beat pages: 30, 31, 100 and the
    // paced-beat types 61-63 are never found; 60 is found among the pacing events.
    bool GetQRSEventInfo(classic::SEvent& out, int position, classic::EEventType type);
    // The number of events of a type in the container of its family.
    int GetEventCount(classic::EEventType type);
    // The types that have events: the listed types ascending, 20, those of 60-63 present, 50,
    // 51, the ST types in the order the lead walk meets them, 100.
    void GetAllEventType(std::vector<classic::EEventType>& out);
    // The first of AF, ST elevation, ST depression (on `channel`), tachycardia, bradycardia and
    // the AV blocks 80-83 that covers `position` (GetEventInfo); whether one did.
    bool GetPageScanEvent(classic::SEvent& out, int position, EWaveType channel);

    // ---- activity list (report) ----

    // Appends, per 7-byte record of the case's activity diary (the case side file ".Act" of the
    // recording), its time text "HH:MM:SS--HH:MM:SS   " and the name of its activity kind
    // (texts 7033 to 7040; a kind above 7 gets an empty name). A missing diary appends nothing.
    void GetActivityStr(std::vector<std::string>& lines);
    // ---- full analysis run ----

    // Posts AnsThreadProc to the thread pool and returns at once; (11, -1) at once when the pool
    // does not run.
    void BeginAnalysisData();
    // The job: AnalysisAll; after a complete run the result file is written and (11, 100)
    // reported ((11, -1) when it could not be written whole), else (11, -1) and nothing is
    // written. Returns 0.
    static long AnsThreadProc(void* controller);
    // The whole analysis of the open case under the recording lock, in this order: detection and
    // classification (the streaming detection and ClassTemplate when the library exports the
    // block classifier, else the combined detector QrsAndTemplateAnalyseV2), pacing (when it is
    // on in the settings and for the case; else the pacing events are cleared), the template
    // indexes, the previous run's segments and added and deleted events dropped with (0, 100),
    // events, QT, turbulence (review software only; else cleared), ST, the per-minute and hourly
    // heart-rate tables and the overview. kAnalysisDone after a complete run, kAnalysisNoBeats
    // when no beat was found.
    static constexpr int kAnalysisDone = 0;
    static constexpr int kAnalysisNoBeats = -1;
    [[nodiscard]] int AnalysisAll();
    // ---- wave and lead data (FileCtrlExWaves.cpp) ----
    // Every reader holds the recording lock for its whole run, opens the recording on demand and
    // closes it at the end; when it cannot be opened the VCG and SAECG outputs are empty and the
    // other outputs stay as passed. Samples pass no display filter; display values are scaled by
    // the controller's pixels per millimetre (SetSizePerMM) and the open case's AD gain. A lead
    // outside 0..11 reads nothing; at most 12 channels take part.

    // The value drawn for a column (the recording reader's peak-keeping rule).
    static int16_t OneWavePointSample(int16_t prevMax, int16_t prevMin, int16_t curMax, int16_t curMin);
    // Screen window: `frames` frames from the frame at `position` (0..1 of the file, rounded down
    // to a whole frame, returned in `first`), decimated into `columns` points for each listed
    // lead into out[lead] (the recording reader's boundaries: columns - 1 points), scaled by the
    // wave description's gain. Every wave of out is cleared first; the lead list ends at its
    // first lead outside 0..11.
    void ReadMultiWaveData(int& first, std::vector<SWaveData>& out, const std::vector<EWaveType>& leads,
                           double position, int frames, int columns);
    // Beat strips: one strip of `milliseconds` of `lead` per R position (from R, or centred from
    // preFraction of the strip before R, never before frame 0), `columns` points, scaled by
    // `gain`. out is replaced.
    void ReadMultiWaveData(std::vector<SWaveData>& out, EWaveType lead, const std::vector<int>& rPositions,
                           int milliseconds, int columns, double gain, bool centred, float preFraction);
    // Template waves: `frames` display values of `lead` per R position from preFraction x frames
    // before R (never before frame 0), added to out under R (an R already there keeps its
    // values). With `reportProgress` message 1192 (beats since the last message, the template
    // set's size) goes to the template-wave window after every ceil(n / 10) beats and after the
    // last. Reads through a file object of its own, so pool jobs may call it.
    void ReadMultiWaveData(std::map<int, std::vector<int16_t>>& out, EWaveType lead,
                           const std::vector<int>& rPositions, int frames, bool reportProgress, float preFraction);
    // Print strips of several leads: `frames` frames from `first` (3 s earlier with leadIn,
    // never before frame 0); each point the sample, the beat flag and R where a beat lies. The
    // per-lead maximum and minimum are appended in list order. Returns 0.
    long ReadPrintWaveData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                           std::vector<int16_t>& minima, const std::vector<EWaveType>& leads, int first, int frames,
                           bool leadIn);
    // One lead at 64 points a second: `count` frames from `first` (as above) in groups of
    // rate / 64, each point the group's mean (summed in 32 bits; a last partial group averages
    // what it has); count becomes the points written, maximum and minimum their extremes.
    void ReadPrintWaveData(tagWaveData* strip, int& maximum, int& minimum, EWaveType lead, int first, int& count,
                           bool leadIn);
    // Raw samples of one lead: `count` frames from `first` (frame 0 below 1); count becomes the
    // whole frames read.
    void ReadTwaWaveData(int16_t* buffer, EWaveType lead, int first, int& count);
    // X, Y, Z of `seconds` from `first` by the recording reader's inverse Dower mix (I, II,
    // V1..V6 on channels 0, 1, 6..11), each value appended four times (four times the rate).
    void GetVCGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z, int first, int seconds);
    // The same mix once per frame, with the index in the window of every frame holding a beat and
    // per such beat 1 when it is normal, else 0.
    void GetSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                             std::vector<int>& beatIndex, std::vector<int>& beatFlags, int first, int seconds);
    // The case folder's XYZ file "DADOVIVAZEZO.DAT" (three channels at `rate`): its last 600 s
    // (all of a shorter file), the beats the library's detector finds on the two analysis leads
    // at 250 Hz (their R positions, classified into the SAECG beat map), and per beat 1 when
    // normal. All five empty without the file or below 250 Hz.
    void GetBrevanSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                   std::vector<int>& rPositions, std::vector<int>& beatFlags, int rate);
    // The engine's FCG window of 20 s from `first` (channels 1 and 10, the last channel for a
    // missing one) with the older scales: the impulse response x cx x 1000 / gain, the second
    // lead's spectrum x cx x 50 / (10 gain)^2. A missing entry empties its part.
    void CalcFCG(int first, SFCG& out);
    // Replaces the recording by its high-pass filtered copy (the open case's channels and rate),
    // written beside it and renamed over it when whole. False, the recording untouched, without
    // the library's filter or on any failure.
    bool HighFilter();
    // Reduces the open case's recording to 128 Hz: each group of rate / 128 frames becomes their
    // mean, written beside the recording and renamed over it when whole; the open case and the
    // wave description then read 128 Hz. A 128 Hz recording stays as it is. False, the recording
    // untouched, below 128 Hz, without the file or on any failure.
    bool SampleRateChange();

    // ---- template waves and overlays (FileCtrlExTemplateWaves.cpp) ----
    // Message 1192 goes to the window through a poster (platform::ui::MakeWindowPoster of the
    // window): wParam -2 with lParam the clearing jobs when clearing starts, n >= 1 with the
    // template set's size when a job has read (or removed) n more beats, -1 with 0 when a
    // clearing job ends. A message for a window that is gone is dropped.
    static constexpr uint32_t kTemplateWaveMessage = 1192;

    // Loads the waves of the R positions (window `window` samples, 0.3 before R) on the thread
    // pool: one job below 51 positions, else twice the processors, at most 64; job j reads its
    // share into map j. The overlay map is emptied.
    void BeginLoadTemplateWaveData(EWaveType lead, const std::vector<int>& rPositions, int window,
                                   platform::WindowPoster progress);
    static long LoadTemplatWaveDataThreadProc(void* job);
    // The first of the job maps; maps 0 to GetTemplateWaveJobCount() (the last: waves of beats
    // added since loading) hold the loaded waves. Read them after each job's last message.
    std::map<int, std::vector<int16_t>>* GetTemplateOverlayWaveData();
    int GetTemplateWaveJobCount() const;
    // The template set's size (the lParam of the progress messages).
    int GetTemplateWaveTotal() const;
    // Removes the loaded waves on the thread pool, one job per map (after the loading jobs have
    // ended).
    void BeginClearPrevTemplateWaveData(platform::WindowPoster progress);
    static long ClearPrevTemplateWaveDataThread(void* job);
    // true: the template view starts collecting edits (the add and erase lists are emptied);
    // false: the collected edits are applied to the loaded waves (added beats read into the
    // last map, erased ones removed from the map that holds them). Not while jobs run.
    void SetSubTemplateChangeRFlag(bool collecting);
    // The R positions edits added to and erased from the shown template since collecting began.
    void GetChangedTemplateRPos(std::vector<int>& added, std::vector<int>& erased) const;
    // The overlay of a template type read at once: the first `count` beats of its first
    // sub-template (window 256), added to the overlay map.
    void CalcTemplateOverlayWaveData(EWaveType lead, classic::ETemplateType type, int count);
    // The overlay read by two threads of the controller: the first 1001 beats of the first
    // sub-template and the first 501 of every other by the first, the rest by the second. The
    // threads of the previous call end first. Nothing starts while the overlay map holds waves
    // of CalcTemplateOverlayWaveData (until ClearTemplateWaveData).
    void BeginCalcTemplateOverlayWaveData(EWaveType lead, classic::ETemplateType type, int count);
    // Empties the overlay map.
    void ClearTemplateWaveData();
    // A copy of the overlay map.
    void GetOverlayWaveData(std::map<int, std::vector<int16_t>>& out);

    // ---- template editing (FileCtrlExTemplateEdits.cpp) ----
    // Each edit changes the beat map and both template indexes under the beat lock, keeps the
    // per-beat ST and QT results in step, records beats of the shown template in the add and
    // erase lists and, when it notifies, recomputes the per-minute heart rate, sets the flags
    // and sends the change notice.

    // Adds a beat to sub-template 0 of its type; `nextR` is the R of the beat that follows it, or
    // -1 when it is the last (the following beat is taken from the beat map either way). The
    // new beat's RR: 800 for the first beat, else its distance to the beat before; before a
    // following beat of RR r at distance d, r - d when r > d (else r), and the following beat
    // takes d. A beat already at that R changes nothing. Notifies with all flags.
    void AddRTemplate(classic::tagDecResult& beat, int nextR);
    // Erases the beat at R (nothing when there is none): the following beat's RR grows by the
    // erased one's; notifies with all flags when `notify`.
    void ErasureRTemplate(int r, bool notify);
    void DeleteRTemplate(const std::vector<int>& rPositions, bool notify);
    // Mode 1: the beats from nearest(a) to nearest(b); 2: from the first beat to nearest(a); 3:
    // from nearest(b) to the last beat; other modes select nothing.
    void DeleteRTemplate(int a, int b, int mode, bool notify);
    // Gives the beat at R another type (sub-template 0 of it): 1 when the change touches the ST
    // statistics (an N beat leaves them, or a beat becomes N), else 0; 0 when R is no beat.
    int ModifyRTemplate(int r, classic::ETemplateType type, bool notify);
    void ModifyRTemplate(const std::map<int, classic::ETemplateType>& types, bool notify);
    // The beats from `firstR` to `lastR` (both beats); always notifies.
    void ModifyRTemplate(int firstR, int lastR, classic::ETemplateType type);
    // Returns 0 and changes nothing (no premature-beat re-classification entry is bound).
    int ModifyRTemplate(int r, bool on);
    // The S beats inside the atrial-fibrillation episodes become N; always notifies.
    void DeleteTemplateS();
    // Moves beats between sub-templates of `type` (the type index is not touched; no notice).
    void ModifyRTemplateIndex(const std::map<int, int>& subTemplates, classic::ETemplateType type);
    // The per-minute heart rate is recomputed; every window flag and analysis flags 0 and 1 (all
    // ten when `all`) are set. No notice.
    void OnTemplateChanged(classic::EAnalysisType analysis, int all);
    // ---- RR intervals, RR colours, AF and histograms ----

    // The engine's RR statistics (HolterEngine/RRStatistics.h) over the beat map, with the older
    // artefact class 8, the wave description's rate and the controller's begin time; each holds
    // the beat lock for its walk. Histograms: bin -> R positions ascending, bins of
    // (value - offset) / width. A width of 0 (or no rate) leaves `out` as it was.
    // CalcRR: every beat whose class and the previous beat's class are not 8, by RR ms.
    void CalcRR(std::map<int, std::vector<int>>& out, int offset, int width);
    // The beats of class `type` right after a beat of class `previousType`, by RR ms; -1 for the
    // preceding class means any but an artefact, -1 for both is CalcRR. With fewer than two beats
    // `out` is left as it was.
    void CalcHistoInterval(int previousType, int type, std::map<int, std::vector<int>>& out, int offset, int width);
    // The beats of a class whose prematurity is at least SupAhead of the arrhythmia settings, by
    // prematurity.
    void CalcAdvenceVS(std::map<int, std::vector<int>>& out, int offset, int width, classic::ETemplateType type);
    // Per time slice of `minutes` from the begin time: RR bin (RR x 1000 / (rate x width); -1 for
    // an artefact or the beat after one) -> share level 0..4 (-1 for bin -1). A gap of n slices
    // without beats adds n to the next slice's number; the slice open at the last beat is stored
    // too.
    void CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width);
    // Per minute from the recording's start, thousandths of the minute in AF; the AF seconds and
    // the number of episodes. Holds the AF lock.
    void CalcAFTime(std::map<int, int>& perMinute, int& totalSeconds, int& episodes);
    // Replace the caller's map by a copy of the AF episodes (by begin), or the AF episodes by a
    // copy of the caller's (window flags 2, 3, 5 and 11 and analysis flag 1 set; true).
    void GetAFResult(std::map<int, classic::SEvent>& out);
    bool SetAFResult(const std::map<int, classic::SEvent>& episodes);

    // ---- event change and deletion ----

    // Each ends alike: window flags 2, 3, 5 and 11 and analysis flag 1 are set, then one change
    // notice with no lock held; each returns true. Supraventricular and ventricular runs (types 1
    // to 5 and 10 to 16; 10 to 15 in the deletions) are not removed: their S (V) beats become N
    // and the event stays listed.
    //
    // Gives each event of `events` the type `type`: the event is taken out of its container by its
    // own type (ST events from `lead`'s episodes; a run's beats reset up to, not including, its
    // end; the selection of a fastest or slowest event passes to the one after it with its strip),
    // then, when it was taken, a fresh record {type, begin, end} is filed by the new type: AF by
    // begin (a stored episode stays), ST under `lead`, fastest and slowest by rank with the heart
    // rate at its begin (not selected), pacing by begin, runs with their S (V) beat count, a long
    // RR with its length in tenths of a second, and every other type into its list in begin
    // order. Nothing is recorded as added or deleted.
    bool ModifyEvent(std::vector<classic::SEvent>& events, classic::EEventType type, EWaveType lead);
    // Deletes every event of the listed types; 0 is every event but the patient events (and the
    // saved segments), and when it is the last type analysis flags 0 and 3 become 0. The lists of
    // types 16, 40, 41, 70, 71, 80 to 83 and any other type and the AF episodes are recorded as
    // deleted; runs reset their beats up to their end, included; the fastest and slowest lists
    // are emptied while their strips stay.
    bool DeleteEvent(const std::vector<classic::EEventType>& types);
    // Deletes the given events (ST events from `lead`'s episodes), recording AF, R on T, long RR
    // and the other listed types as deleted even when they were not stored. A deleted selected
    // fastest (slowest) event hands the selection and the strip to the next one, or to the first
    // when it was the last; the type's strip goes when the list empties.
    bool DeleteEvent(const std::vector<classic::SEvent>& events, EWaveType lead);

    CFileCtrlEx(const CFileCtrlEx&) = delete;
    CFileCtrlEx& operator=(const CFileCtrlEx&) = delete;

    // The controller's state, shared by the sources of its operation groups.
    struct Impl;

    // ---- the module window's change check ----

    // True when the containers would write exactly the saved "Rst" of the recording (the module
    // window's "were the results changed"); nothing is written. A missing or different file
    // gives false.
    bool CheckRstFileSame();

private:
    CFileCtrlEx();
    ~CFileCtrlEx();

    static long NotifyWndProc(void* record);
    static long ClearMapDecResultThread(void* controller);
    static long AnsPartThreadProc(void* controller);

    std::unique_ptr<Impl> d;
};
