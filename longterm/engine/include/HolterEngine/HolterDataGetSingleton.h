// The door through which the review pages and the report read and edit the analysis results of
// the open case: beat, RR and heart-rate queries, template classes and beat edits, saved strips,
// AF time and RR histograms, the template-wave overlay and the temporary beat file. It owns no
// results: it binds views onto the result store when it is created.
//
// Edits run on the review module's window thread and take no lock; each ends with the hub's
// flags (CHolterUpdate) and, where noted, its synchronous refresh request. Every edit keeps the
// three classification indexes in step with the beat map: each beat stands in exactly one set
// of each index, under its own type, sub-template index and channel, and no empty set or inner
// map remains.
//
// Positions are sample indexes into the recording; RR intervals in the beats are in samples;
// the sample rate is that of the open case at the moment of the call.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterEngineExport.h>
#include <HolterEngine/HolterProgress.h>
#include <HolterBase/EnvSettings.h>
#include <HolterBase/Globe.h>
#include <HolterBase/Kinds.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CHolterQRSRunner;

// The version of the result file the review module opened (-1: none recorded).
enum ERstFileVersion : int {
    RST_FILE_VERSION_NONE = -1,
};

// Chunk lists and overlay maps of one template-wave load.
inline constexpr int kHolterTemplateChunks = kHolterOverlayMaps;

// The job record of ThreadSubLoadTemplateWaveData: one chunk of a template-wave load.
struct SHolterTemplateChunkJob {
    EWaveType Lead = WAVE_I;
    const std::vector<int>* Positions = nullptr;
    int Length = 0;
    void* Context = nullptr;
    HolterProgressFn Callback = nullptr;
    const int* Chunk = nullptr;
};

class HOLTERENGINE_EXPORT CHolterDataGetSingleton {
public:
    // Guards the creation and the release of the instance. It lives as long as the library: a
    // release never destroys it, so the object can be created again afterwards.
    static CCriticalSection* m_pCriticalSec;

    // The instance, created on first use (race-free); null only when it cannot be allocated.
    static CHolterDataGetSingleton* GetInstance();
    // Destroys the instance; a later GetInstance creates a new one.
    static void ReleaseObject();

    void SetRstFileVersion(ERstFileVersion version) { m_rstFileVersion = version; }
    ERstFileVersion GetRstFileVersion() const { return m_rstFileVersion; }
    void SetSFilterCfg(const SFilterCfg& cfg) { m_filterCfg = cfg; }
    void GetSFilterCfg(SFilterCfg& cfg) const { cfg = m_filterCfg; }
    // The template type shown by the template page; its edits fill the moved-in and moved-out
    // lists. -1: none.
    void SetCurrentTemplateType(ETemplateType type) { m_currentTemplateType = type; }

    // ---- Beat, RR and heart-rate queries (nothing changes) ----
    // The steps are those of HolterEngine/BeatLookups.h, over the result store's beat map.

    // The value as decimal text, "0" before a value below 10 ("07", "12").
    static std::string IntTime2StringTime(int value);

    // The nearest earlier (later) beat of the beat at exactly r, of the same template type when
    // asked; false when no beat lies at r or no neighbour qualifies.
    bool GetPreResult(tagDecResult& out, int r, bool sameType);
    bool GetNextResult(tagDecResult& out, int r, bool sameType);
    // R of the beat nearest to the position (a tie goes to the later beat); -1 for a position
    // below 1 or no beats.
    int GetNearestRPos(int position);
    bool FindResult(tagDecResult& out, int r);
    // The beat at position n (from 0, ascending R) of the given map.
    bool FindResult(tagDecResult& out, CHolterMapData<tagDecResult>* beats, int n);
    // The stored beat at exactly r (valid until it is erased); null when absent.
    tagDecResult* GetDecResult(int r);
    // Appends the R positions from the beat at exactly `from` through `to` (nothing when no
    // beat lies at `from`).
    void GetRPos(std::vector<int>& out, int from, int to);
    // The RR intervals (ms) of the beats from the beat at exactly `from` through `to`, without
    // those of a type-4 beat and of the beat after it.
    void GetRRPeriod(std::vector<int>& out, int from, int to);
    // Mean RR in samples over all beats; kNoMeanRR without beats.
    static constexpr int kNoMeanRR = -1;
    int GetAvgRROfWholeCase();
    // The pacemaker spike positions within [from, to], in list order.
    void CalcPacePos(std::vector<int>& out, int from, int to);
    // Heart rate at the beat at exactly r from its RR and the next ones (RRNum of them), cut to
    // MaxHrThreshold; 0 when no beat lies at r or the intervals sum to 0.
    void GetHR(int& hr, int r);
    // The per-minute record at that index; beyond the list the first five fields are set to 0.
    void GetHR(SHRInfo& out, int minute);

    // ---- Template classes and beat edits ----

    // Moves one beat to the type: 0 when it already has it, else 1 (also without a beat at r).
    int ModifyRTemplate(int r, ETemplateType type, bool notify);
    // Moves the beats from the beat at `begin` through the beat at `end` (to the last beat when
    // `end` is no beat; nothing when `begin` is no beat or lies after `end`).
    void ModifyRTemplate(int begin, int end, ETemplateType type);
    void ModifyRTemplate(std::map<int, ETemplateType>& changes, bool notify);
    // Re-evaluates the beat at r and the one after it with the library; 1 when a class changed.
    int ModifyRTemplate(int r, bool notify);
    // Supraventricular beats inside AF episodes become normal.
    void DeleteTemplateS();
    void ErasureRTemplate(int r, bool notify);
    void DeleteRTemplate(std::vector<int>& positions, bool notify);
    // Mode 1: the beats nearest to a through nearest to b; 2: every beat up to a; 3: the beat at
    // exactly b through the last.
    void DeleteRTemplate(int a, int b, int mode, bool notify);
    // Inserts a beat before the beat at nextR (-1: after the last beat). Nothing changes when a
    // beat already stands at its R.
    void AddRTemplate(tagDecResult& beat, int nextR, bool notify);
    // Moves those listed beats of the type that stand in sub-template `from` to `to`.
    void ChangeClassifyRstForSelfTemplate(ETemplateType type, int from, int to, std::vector<int>& positions);
    // Gives each listed beat of the type its new sub-template index.
    void ModifyRTemplateIndex(std::map<int, int>& changes, ETemplateType type);
    void GetClassifyTemplate(std::map<int, std::vector<int>>& out, ETemplateType type);
    void GetAllTemplate(std::vector<ETemplateType>& out);
    void GetAllTemplate(std::map<EWaveType, std::vector<ETemplateType>>& out);
    bool GetTemplateRPos(std::vector<int>& out, ETemplateType type);
    bool GetTemplateRPos(std::vector<int>& out, ETemplateType type, EWaveType channel);
    HolterOverlayMap* GetTemplateOverlayWaveData();
    // One flag per listed beat: 1 when its wave on the lead matches that of the beat at r.
    void TemplateMatch(EWaveType lead, int r, const std::vector<int>& positions, std::vector<int>& out);

    // ---- Saved strips ----

    void GetSegment(std::vector<SSegment>& out, EEventType type);
    void AddSegment(const SSegment& segment);
    void AddSegment(const std::vector<SSegment>& segments);
    void DeleteSegment(const SSegment& segment);
    void DeleteSegment(const std::vector<SSegment>& segments);
    void ModifySegment(std::vector<SSegment>& segments, EEventType type);
    void SetSegment(std::map<EEventType, std::vector<SSegment>>& segments);
    void GetSegmentType(int begin, EEventType& type);
    // Files the strip of an event type (types 50 and 51 keep one).
    void SegmentChanged(SSegment& segment, EEventType type);

    // ---- Event edits ----
    // The event lists of each type stay in ascending order of begin through every edit; the
    // user-added and user-deleted lists keep the corrections a new arrhythmia analysis replays.

    // Inserts one event with its computed heart rate, absorbing at most one overlapping event of
    // its container (logged as user-deleted) and logging the result as user-added. The record is
    // read as the kind its type stores (SPVCEvent, SSTEvent or SHREvent) and receives the heart
    // rate and any merged bounds. Always true.
    bool InsertEvent(SEvent* event, bool notify);
    // Moves each listed event to the new type (lead: the ST channel). Always true.
    bool ModifyEvent(std::vector<SEvent>& events, EEventType type, EWaveType lead);
    // Deletes the listed events (lead: the ST channel), logs them as user-deleted and makes
    // the S and V beats of deleted supraventricular and ventricular events normal. Always true.
    bool DeleteEvent(std::vector<SEvent*>& events, EWaveType lead);
    // Deletes every event of each listed type; type 0 deletes all but the diary events. Always
    // true.
    bool DeleteEvent(const std::vector<EEventType>& types);
    // ST episodes of one channel: no merging; notify 0 sends no refresh request.
    void InsertSTEvent(SSTEvent& event, int notify);
    void DeleteSTEvent(SSTEvent& event, int notify);
    void ModifySTEvent(SSTEvent& updated, SSTEvent& old);

    // ---- Event queries ----

    // Pointers to the stored events of the type (valid until the next edit); true when any.
    bool GetEvent(std::vector<SEvent*>& out, EEventType type);
    // The event of the type's container covering the position (begin <= p < end, or beginning
    // exactly at p), copied into **out; false when none.
    bool GetEventInfo(SEvent** out, int position, EEventType type, EWaveType lead);
    // The event of exactly that type with begin <= p <= end: its type, begin and end.
    bool GetQRSEventInfo(SEvent& out, int position, EEventType type);
    // GetEventInfo over the page-scan types in their fixed order; the first found wins.
    bool GetPageScanEvent(SEvent** out, int position, EWaveType lead);
    void GetAllEventType(std::vector<EEventType>& out);
    int GetEventCount(EEventType type);
    // The marked fastest (slowest) heart-rate event; a cleared record when none is marked.
    void GetMaxHR(SHREvent& out);
    void GetMinHR(SHREvent& out);
    // Moves the mark to the stored event with the event's begin and end and saves its strip.
    void SetMaxHR(SHREvent& event);
    void SetMinHR(SHREvent& event);
    void EventSaveAsSegment(SEvent* event, SSegment& out);
    // Index of the element whose begin equals the position in a list ascending by begin; -1
    // when none (an empty list included).
    int BinarySearch(CHolterVectorData<SPVCEvent>& list, int position);

    // ---- AF time and histograms ----

    // Per minute from the start of the recording: thousandths of the minute spent in AF.
    void CalcAFTime(std::map<int, int>& perMinute, int& totalSeconds, int& episodes);
    // RR histogram of all usable intervals; width 0 leaves out as it is.
    void CalcRR(std::map<int, std::vector<int>>& out, int offset, int width);
    void CalcHistoInterval(int previousType, int type, std::map<int, std::vector<int>>& out, int offset, int width);
    // Per period of `minutes`: RR bin -> colour class (0..4, -1 for unusable intervals).
    void CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width);
    // The same over the beats of `beats` (R order) at `rate`, periods counted from `begin`. It
    // reads nothing else: a worker thread gives it a copy of the beat map taken on the review
    // thread (the engine's own map has no lock against the review's edits).
    static void CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width,
                            CHolterMapData<tagDecResult>& beats, int rate, const CVelmoraDateTime& begin);
    void CalcAdvenceVS(std::map<int, std::vector<int>>& out, int offset, int width, ETemplateType type);

    // ---- Template waves and the temporary beat file ----

    // Reads `length` samples of the lead around each listed beat into out[R] (display values).
    void ReadMultiWaveData(HolterOverlayMap& out, EWaveType lead, const std::vector<int>& positions, int length,
                           void* context, HolterProgressFn callback, float fraction);
    // Loads the listed beats into the overlay maps chunk by chunk, with progress.
    void LoadTemplateWaveData(EWaveType* lead, int* length, std::vector<int>* positions, void* context,
                              HolterProgressFn callback);
    void ClearTemplateWaveData(void* context, HolterProgressFn callback);
    static unsigned ThreadSubLoadTemplateWaveData(void* job);
    // On: begins a round of class edits on the shown class; off: applies it to the overlay.
    void SetSubTemplateChangeRFlag(bool on);
    // Whether a round of class edits is open.
    bool GetSubTemplateChangeRFlag();
    // Writes the beat map to the temporary beat file of the open case (replacing it whole).
    void SaveQRSToTempFile();
    // Replaces the beat map by the open case's temporary beat file and deletes that file. Any
    // other path, a missing file, or a file too short for the count it states changes nothing.
    void ReadQRSFromTempFile(const std::string& path);
    // Deletes the open case's temporary beat file when it exists.
    void DeleteTempFile();
    // The temporary beat file of a recording: the path up to and including the file name's last
    // ".", then "QRS" (a file name without "." gets ".QRS" appended); empty for an empty path.
    static std::string TempBeatFileName(const std::string& dataPath);
    // Deletes the temporary beat file of that recording when it exists (nothing for an empty path).
    static void DeleteTempFile(const std::string& dataPath);

    // Chunks of the current template-wave load and their lists (tests and the template page).
    int GetTemplateChunkCount() const { return m_chunkCount; }
    const std::vector<int>& GetTemplateChunk(int chunk) const { return m_chunks[chunk]; }

    CHolterDataGetSingleton(const CHolterDataGetSingleton&) = delete;
    CHolterDataGetSingleton& operator=(const CHolterDataGetSingleton&) = delete;

private:
    CHolterDataGetSingleton();
    ~CHolterDataGetSingleton();

    int GetCurrQRSAdvance(int r);
    void ModifyNextQRSAdvance(int r);
    int SampleRate() const;
    // The prematurity of a beat at x after the beat at `previous` (null: none before it),
    // asked of the library through the runner.
    int Prematurity(int x, const tagDecResult* previous, CHolterQRSRunner& runner);
    int CurrQRSAdvance(int r, CHolterQRSRunner& runner);
    void NextQRSAdvance(int r, CHolterQRSRunner& runner);
    void Erase(int r, CHolterQRSRunner& runner);
    void MoveBeat(tagDecResult& beat, ETemplateType type);
    void FileBeat(const tagDecResult& beat);
    void UnfileBeat(const tagDecResult& beat);
    // Event edits and queries (HolterEventEdit.cpp, HolterEventQueries.cpp).
    int EventHeartRate(int begin, int end);
    int CountBeatsOfType(int begin, int end, int templateType, bool includeEnd);
    void CollectBeatsOfType(std::map<int, ETemplateType>& out, int begin, int end, int templateType);
    // Appends a copy to the log's list under key (the event's type when -1), created when missing.
    void LogUserEvent(HolterUserEventMap* log, const SEvent& event, bool unlessPresent, int key = -1);
    bool MergeAndStore(SPVCEvent& event);
    bool InsertIntoTypeList(const SPVCEvent& event);
    void InsertHREvent(SHREvent& event, bool fastest);
    bool RemoveHREvent(const SEvent& event, bool fastest, bool deleting);
    bool RemoveFromTypeList(const SEvent& event, std::map<int, ETemplateType>* relabel, bool byBinarySearch,
                            bool relabelNow);
    void SetHRMark(SHREvent& event, bool fastest);
    void InsertSegment(const SSegment& segment);
    bool RemoveSegmentWith(int type, int begin, const SSegment* exact);

    // Views onto the result store.
    HolterEventMap* m_pEventRst = nullptr;
    CHolterMapData<SPVCEvent>* m_pPaceEventRst = nullptr;
    CHolterVectorData<SHREvent>* m_pMinHRRst = nullptr;
    CHolterVectorData<SHREvent>* m_pMaxHRRst = nullptr;
    HolterUserEventMap* m_pUserAddEventRst = nullptr;
    HolterUserEventMap* m_pUserDelEventRst = nullptr;
    CHolterMapData<SEvent>* m_pPatientEvent = nullptr;
    CHolterMapData<tagDecResult>* m_pQrsRst = nullptr;
    HolterSegmentMap* m_pSegmentRst = nullptr;
    HolterTemplateClassMap* m_pTemplateClassify = nullptr;
    HolterTemplateClassMap2* m_pSubTemplateClassify = nullptr;
    HolterTemplateClassMap2* m_pTemplateClassifyChannel = nullptr;
    HolterSTEventMap* m_pSTEventRst = nullptr;
    CHolterMapData<SPVCEvent>* m_pAFEventRst = nullptr;
    CHolterVectorData<SHRInfo>* m_pMinHRInfo = nullptr;

    std::vector<int> m_chunks[kHolterTemplateChunks];
    int m_beatsToLoad = 0;
    int m_beatsLoaded = 0;
    int m_chunkCount = 0;
    CCriticalSection m_waveLock;
    bool m_subTemplateChange = false;
    int m_currentTemplateType = -1;
    std::vector<int> m_movedIn;
    std::vector<int> m_movedOut;
    int m_refreshLead = -1;
    int m_refreshLength = -1;
    HolterOverlayMap m_refreshMap;
    ERstFileVersion m_rstFileVersion = RST_FILE_VERSION_NONE;
    struct Library;
    std::unique_ptr<Library> m_library;
    SFilterCfg m_filterCfg;
};
