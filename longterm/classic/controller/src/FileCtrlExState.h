// The state of the older data controller, shared by the sources of its operation groups (one
// source per group: lifecycle and flags, libraries and compression, beat lookup, time, pacing,
// template matching, detection).
#pragma once

#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/PackingLibrary.h>
#include <HolterRecording/ReaderMath.h>
#include <platform/Library.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct CFileCtrlEx::Impl {
    // ---- the recording ----
    std::string m_strWavePath;
    std::FILE* m_fileWave = nullptr;        // open read-only while a reader needs it
    bool m_bWaveFileOpen = false;
    uint64_t m_ullWaveFileLen = 0;          // bytes, taken whenever the file is opened
    CVelmoraDateTime m_dtBeginTime{CVelmoraDateTime::GetCurrentDateTime().GetDateTime(), 0};
    SWaveInfo m_waveInfo;                   // {0, 1.0, 256, 25.0, 12}
    // Held while the recording is opened, measured, read or closed, and by every analysis run;
    // taken before any other lock of the controller.
    CCriticalSection m_csWaveFile;

    // ---- results ----
    classic::BeatMap m_mapDecResult;
    CCriticalSection m_csDecResult;
    classic::BeatMap m_mapBVSAECGDecRst;
    std::map<int, classic::EventList> m_mapEventResult;
    CCriticalSection m_csEventResult;
    std::map<int, classic::EventList> m_mapDelEventResult;
    std::map<int, classic::EventList> m_mapAddEventResult;
    std::map<int, classic::SEvent> m_mapAFResult;
    CCriticalSection m_csAFResult;
    std::map<int, classic::SEvent> m_mapPaceEvent;
    CCriticalSection m_csPaceEvent;
    std::vector<int> m_vecPacePos;
    std::map<int, classic::SEvent> m_mapUserEvent;
    std::map<int, std::vector<classic::SSegment>> m_mapSegment;
    CCriticalSection m_csSegment;
    classic::EventList m_vecMaxHR;
    CCriticalSection m_csMaxHR;
    classic::EventList m_vecMinHR;
    CCriticalSection m_csMinHR;
    std::map<int, std::map<int, classic::SEvent>> m_mapSTEvent;
    CCriticalSection m_csSTEvent;
    // Held by the result-file readers and the clearing job; taken after the recording lock and
    // before a container's own lock.
    CCriticalSection m_csReadResult;
    // Samples of the recording per sample of the detector's pairs is rate / this divisor.
    int m_nPartRateDivisor = 0;

    // ---- flags and windows ----
    std::atomic<int> m_nWndState[classic::kUpdateWnds] = {};
    std::atomic<int> m_nAnalysisState[classic::kAnalysisTypes] = {};
    std::atomic<WindowHandle> m_hSummaryMainDlg{nullptr};
    std::atomic<int> m_eCurrentTemplateType{classic::TEMPLATE_ALL};
    std::atomic<bool> m_bAnalData{false};
    std::atomic<bool> m_bReadOrgData{false};
    mutable std::mutex m_caseIoLock;        // the case I/O values below
    std::string m_strExpAndImpPath;
    uint32_t m_dwImpFileSize = 0;
    CVelmoraDateTime m_dtExpTime;
    int m_nDayCountIndex = 0;
    velmora_def::CSizeF m_sizePerMM;

    // ---- progress ----
    // The callables are set on the window's thread and called from pool threads: each call
    // takes a copy under this lock and calls it after releasing it.
    mutable std::mutex m_callBackLock;
    PercentCallBack m_funAnalysisPercent;
    PercentCallBack m_funReadPercent;
    HRVPercentCallBack m_funHRVPercent;
    std::atomic<int> m_nLastAnalysisPercent{0};

    // ---- libraries ----
    platform::Library m_hAlgLib;
    classic::AlgorithmEntries m_alg;
    holter_base::PackingEntries m_lzma;

    // ---- template indexes (FileCtrlExTemplates.cpp) ----
    classic::TemplateIndex m_mapTemplate;
    classic::ClassifyTemplateIndex m_mapClassifyTemplate;
    // ClassTemplate's work index: the beats of each sub-template per lead, for the merges.
    std::map<int, std::map<int, std::vector<classic::tagDecResult*>>> m_mapClassifyWork;

    // Loads VelmoraZip and LzmaPack and binds their entries (FileCtrlExLibraries.cpp).
    void BindLibraries();
    // The streaming detection of the whole recording into the beat map, under the recording and
    // beat locks (FileCtrlExDetection.cpp): the analysis leads, pacing blanking when pacing
    // analysis is on, `droppedDetections` first detections left out; `onChunk` gets the frames
    // read so far and the file's length in bytes after each chunk and answers whether to go on.
    void StreamBeats(CFileCtrlEx& controller, int droppedDetections,
                     const std::function<bool(int64_t framesRead, uint64_t fileBytes)>& onChunk);
    // Whether the recording can be opened (it is closed again); the caller holds m_csWaveFile.
    bool RecordingOpens();

    // Reports to the analysis (or, for kind 6, the read) callable when one is set; the
    // callable's answer, or true without one.
    bool ReportPercent(int kind, int percent) const;
    bool ReportHRVPercent(int percent) const;
    // Opens the recording when it is not open (the caller holds m_csWaveFile): whether it is
    // open afterwards; the length is taken on every open (0 when it fails).
    bool OpenWaveFile();
    void CloseWaveFile();
    // Every window flag, and analysis flags [first, last], to `value`.
    void SetWindowFlags(int value);
    void SetAnalysisFlags(int first, int last, int value);

    // ---- QT, heart rate and turbulence (FileCtrlExQt.cpp, FileCtrlExHrv.cpp) ----
    classic::QTResultMap m_mapQTResult;
    std::vector<classic::SQTCalcResult> m_vecQTCalcResult;
    // Both QT containers above: written by the QT measurement, the template edits and the
    // readers of the result and temporary beat files, read by the hourly table, the overview,
    // the writers and the accessors (copies). Taken last: nothing else is locked while it is held.
    mutable CCriticalSection m_csQTResult;
    std::vector<classic::SHRInfo> m_vecHRInfo;
    std::map<int, classic::SHRTResult> m_mapHRTResult;

    // ---- ST and ST burden (FileCtrlExSt.cpp) ----
    classic::STResultMap m_mapSTCalcRst;
    std::vector<classic::SSTResult> m_vecSTResult;
    CCriticalSection m_csSTResult;  // both containers above
    int32_t m_tibHourInfo[classic::kTIBRows][classic::kTIBColumns] = {};

    // ---- hourly heart-rate table and overview (FileCtrlExHourHR.cpp, FileCtrlExOverview.cpp) ----
    std::vector<classic::SHourHRInfo> m_vecHourHRInfo;
    CCriticalSection m_csHourHR;            // the table while it is replaced
    CCriticalSection m_csHourHRRebuild;     // the rebuilds of BeginCalcHourHR, before any other lock
    std::mutex m_hourHRWndLock;             // m_hHourHRWnd
    platform::WindowPoster m_hHourHRWnd;
    classic::SOverViewInfo m_overviewInfo;
    CCriticalSection m_csOverview;          // the overview record while a job writes its fields
    SOverviewJob m_overviewJob;
    // Every word of the overview record but the last to 0.
    void ClearOverview();
    // ---- result files and temporary beat file (FileCtrlExResultFiles.cpp) ----
    // Writes "Rst" (and "RstOrg" when the case has none yet) whole and stamps the open case's
    // record; false, both files as they were, when a file cannot be written whole.
    bool SaveResults();
    // The recording's data file (the result files are named after it) and the channel count of
    // the ST levels, as both the writer and the change check take them.
    int ResultFileTarget(std::string& wavePath);
    // The bytes of "Rst" for the containers (channels of the ST levels), reporting kind 5 when
    // `report`; false when a count does not fit the file.
    bool ResultFileBytes(int channels, bool report, std::vector<uint8_t>& bytes);
    // Reads "Rst" (or, once, "RstOrg"): kRstRead when read or when there is none, kRstRefused
    // when the file is refused (every container the reader fills emptied).
    [[nodiscard]] int ReadResults(CFileCtrlEx& controller);
    // Reads the records of an accepted file of version 0 or 1; false when it holds none (the
    // settings are taken, the containers stay).
    bool ReadVersion(CFileCtrlEx& controller, const std::vector<uint8_t>& bytes, int version,
                     const std::string& wavePath, int channels);
    void ClearReadContainers(bool withUserEvents);
    // Replaces the beat, QT and ST maps by the temporary beat file of the recording at `wavePath`
    // and deletes it; false (maps and file as they were) for another path or a cut file.
    bool ReadTempBeats(const std::string& wavePath, const std::string& path);

    // ---- case packages (FileCtrlExPackages.cpp) ----
    // The open case into a new package of the export folder; false (nothing written) on failure.
    bool ExportOpenCase();
    // The package named by the open case's record into the case's files; false when refused or
    // not written whole.
    bool ImportIntoOpenCase();
    // The day index of a multi-day case's next export or import (0 after the last day).
    void AdvanceDayIndex(int dayCount);
    // ---- template waves, overlays and template editing (FileCtrlExTemplateWaves.cpp,
    // FileCtrlExTemplateEdits.cpp) ----
    using WaveMap = std::map<int, std::vector<int16_t>>;
    // The loading jobs' slots plus the one after the last job, which holds added beats.
    static constexpr int kTemplateWaveSlots = holter_reader::kMaxTemplateJobs + 1;
    struct STemplateWaveJob {
        CFileCtrlEx* controller = nullptr;
        EWaveType lead = WAVE_I;
        int done = 0;
        std::vector<int>* positions = nullptr;
        WaveMap* waves = nullptr;
        int window = 0;
    };
    struct SClearWaveJob {
        CFileCtrlEx* controller = nullptr;
        int job = 0;
    };
    WaveMap m_mapTemplateWaveData[kTemplateWaveSlots];
    // The R positions each loading job reads (the slot of the added beats has none when all 64
    // jobs run).
    std::vector<int> m_vecTemplateWaveRPos[holter_reader::kMaxTemplateJobs];
    std::vector<int>* TemplateWavePositions(int slot)
    {
        return slot >= 0 && slot < holter_reader::kMaxTemplateJobs ? &m_vecTemplateWaveRPos[slot] : nullptr;
    }
    STemplateWaveJob m_templateWaveJob[kTemplateWaveSlots];
    SClearWaveJob m_clearWaveJob[kTemplateWaveSlots];
    int m_nTemplateWaveJobs = 0;
    std::atomic<int> m_nTemplateWaveTotal{0};
    int m_nTemplateWaveDone = 0;
    int m_eTemplateWaveType = -1;   // lead of the last load
    int m_nTemplateWaveParam = -1;  // window of the last load
    // The window of message 1192; set on the window thread, used from the jobs.
    mutable std::mutex m_templateWaveWndLock;
    platform::WindowPoster m_hTemplateWaveWnd;
    // Beats edits added to or erased from the shown template (m_eCurrentTemplateType).
    mutable std::mutex m_csChangedRPos;
    std::vector<int> m_vecAddRPos;
    std::vector<int> m_vecEraseRPos;
    // Both lists' entries in the order the edits made them (true: added), so that a beat erased
    // and added again, or the reverse, is applied as it ended.
    std::vector<std::pair<int, bool>> m_vecChangedRPos;
    // Records a beat added to (or erased from) the shown template.
    void RecordShownTemplateEdit(int r, bool added)
    {
        std::lock_guard<std::mutex> lock(m_csChangedRPos);
        (added ? m_vecAddRPos : m_vecEraseRPos).push_back(r);
        m_vecChangedRPos.emplace_back(r, added);
    }
    bool m_bSubTemplateChangeR = false;
    WaveMap m_mapSubTemplateWave;
    // The overlay of one template; written under m_csWaveFile (by ReadMultiWaveData).
    WaveMap m_mapOverlayWaveData;
    bool m_bOverlayThreadRun = false;

    // Posts message 1192 (n, total) to the template-wave window; dropped without one.
    void PostTemplateWaveProgress(intptr_t n, intptr_t total);

    // The two overlay threads: each waits for its messages (compute: read its R list into the
    // overlay map; quit), so a later call can end them. Declared last, so that it ends its
    // threads before the rest of the state goes.
    struct OverlayThreads {
        enum Message { kCompute = 1186, kQuit = 1187 };
        struct Slot {
            std::thread thread;
            std::mutex lock;
            std::condition_variable wake;
            std::deque<int> messages;
            std::vector<int> positions;
            EWaveType lead = WAVE_I;
            int count = 0;
        };
        Slot slots[2];
        void Post(int slot, int message);
        // Sends quit to both threads and waits for them.
        void Stop();
        ~OverlayThreads() { Stop(); }
    };

    // Last member (see OverlayThreads).
    OverlayThreads m_overlayThreads;
};
