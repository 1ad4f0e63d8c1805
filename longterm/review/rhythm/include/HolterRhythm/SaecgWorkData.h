// CSaecgWorkData: the shared state of the signal-averaged ECG (late-potential) page. It holds
// the X, Y and Z leads of the averaging window read from the recording, the beats of that window
// with their accept flags, and the results of the last detection, and runs the analysis jobs on
// the long-term thread pool.
//
// Jobs run one at a time: a request made while a job runs waits behind it, and requests that
// pile up collapse into one (a window load covers a detection). A job works on copies of its
// inputs and publishes what it made as immutable snapshots (the window, the results); the page
// is told by a queued WM_HOLTER_SAECG_DONE and then reads the snapshots on the user-interface
// thread. Every finished job notifies, also one whose window holds no beats, so the page always
// becomes ready. Detaching the page waits for the running job; the case's set-up (recorder type,
// rate, beat window, filter) is read again whenever a page attaches.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>

#include <CaseRecords.h>
#include <SaecgWave.h>
#include <platform/WindowPoster.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CHolterVLPAnalyse;

inline constexpr uint32_t WM_HOLTER_SAECG_DONE = 1136;
inline constexpr uint32_t WM_HOLTER_SAECG_LEAD = 1167;

inline constexpr int kSaecgSpectrumRows = 200;
inline constexpr int kSaecgSpectrumBins = 1024;

// What the analysis takes from the open case.
struct SSaecgSetup {
    int recorderType = 0;   // 0 and 1 ordinary recorders, 2 the dedicated late-potential recording
    int recordingRate = 0;  // the case's sample rate
    int sampleRate = 256;   // rate in use: 1000 for recorder type 2
    int adGain = 0;         // AD units per millivolt
    int beatWindow = 0;     // samples of the 0.8-s beat window
    int filterCode = 0;     // the case's initial filter code
    bool lateSwitch = false;
    SWaveInfo wave;
};

// One loaded averaging window.
struct SSaecgWindow {
    std::vector<int> x, y, z;  // AD counts, one value a sample
    std::vector<int> r;        // R positions relative to the window start, ascending
    int start = 0;             // recording index of the window's first sample (type 2: 0)
    int keyOffset = 0;         // window index + keyOffset = the beat's key in its beat map
};

// The results of one detection, converted for display.
struct SSaecgResult {
    std::vector<int> avgX, avgY, avgZ;  // averaged beats, microvolts
    int lowest = 0;                     // smallest value of the three
    std::vector<int> magnitude;         // filtered vector magnitude, microvolts
    int qrsMs = 0, fqrsMs = 0, las40Ms = 0;
    double rms40 = 0, noise = 0;        // microvolts
    int fOnsetMs = 0, fOffsetMs = 0;
    std::array<int, 4> filtered{};  // filtered-QRS duration, onset, R index, offset (samples)
    std::array<int, 4> standard{};  // QRS duration, onset, flat after, offset (samples)
    int stepMs = 2, segments = 25;
    int filterCode = 0;             // the filter the detection used
    std::array<std::vector<double>, 3> spectra;  // X, Y, Z: rows of 1024 power values, AD units squared
};

class HOLTERVIEW_EXPORT CSaecgWorkData {
public:
    // The process's block, made on first use.
    static CSaecgWorkData* Instance();
    ~CSaecgWorkData();
    CSaecgWorkData(const CSaecgWorkData&) = delete;
    CSaecgWorkData& operator=(const CSaecgWorkData&) = delete;

    // Takes the set-up of the open case (waits for a running job first). The filter code starts
    // at the case's initial code.
    void ReadCase();
    SSaecgSetup Setup() const;

    // The page that receives WM_HOLTER_SAECG_DONE. DetachPage waits for the running job, drops
    // pending requests and resets the block (samples, beats and results).
    void AttachPage(platform::WindowPoster page);
    void DetachPage();
    // Blocks until no job runs or waits (tests and shutdown).
    void WaitIdle();

    void SetSizePerMM(double x, double y);
    double SizePerMMX() const;
    double SizePerMMY() const;

    // Window start = minute x rate x 60; loads the window and detects when the case's
    // late-potential switch is on.
    void SetStartMinute(int minute);
    // Loads the window from the current start and detects (when the late-potential switch is on).
    void RequestLoad();
    // Detects again on the loaded window with the current flags and filter.
    void RequestDetect();
    int FilterCode() const;
    void SetFilterCode(int code);
    // The high-pass set of a cut-off (0 = 25 Hz, 1 = 30 Hz, 2 = 40 Hz) at the case's working rate.
    int FilterCodeOfCutoff(int cutoffIndex) const;
    int WindowStart() const;

    // Changes the accept flag of the window's beat nearest to the recording position; a changed
    // flag requests a detection. False when no beat of the window lies there or the flag was
    // already so.
    bool ExcludeBeat(int samplePos);
    bool IncludeBeat(int samplePos);
    std::vector<int> AcceptFlags() const;

    // The last published snapshots (empty ones before the first job ended).
    std::shared_ptr<const SSaecgWindow> Window() const;
    std::shared_ptr<const SSaecgResult> Result() const;

    // Lead 1 X, 2 Y, 3 Z: that lead's 200 x 1024 map into `out`, every value divided by the AD
    // gain; other leads copy nothing.
    void GetSpectrum(double* out, int lead) const;

    // Screen columns of the lead view: `columns` columns of `samplesPerColumn` samples from
    // `start` (relative to the window start), each the lead's largest-magnitude sample at
    // 10 mm/mV. A start beyond the samples changes nothing. Means are over the columns made.
    void BuildLeadColumns(std::vector<SSAECGWave>& x, std::vector<SSAECGWave>& y, std::vector<SSAECGWave>& z,
                          int* meanX, int* meanY, int* meanZ, int samplesPerColumn, unsigned columns,
                          unsigned start) const;
    // Print samples from `start` (relative to the window): up to *count raw samples of each lead
    // with the beat data; *count becomes the number filled. kPrintWavesFilled, or
    // kStartBeyondSamples (nothing changed) when the start lies beyond the samples.
    static constexpr int kPrintWavesFilled = 0;
    static constexpr int kStartBeyondSamples = -1;
    [[nodiscard]] int GetPrintWaves(SSAECGWave* x, SSAECGWave* y, SSAECGWave* z, int* max3, int* min3,
                                    int* count, unsigned start) const;

    // Empties the samples, the beats and the results (the page's destruction).
    void Reset();

    // Jobs that ended (each posted one notification).
    int FinishedJobs() const;

private:
    enum class EJob { None = 0, Detect = 1, Load = 2 };
    CSaecgWorkData();
    void Request(EJob job);
    static long RunJobs(void* work);
    void RunPending();
    // The averaging window of the case from `start`, with the beats' initial accept flags; null
    // when nothing is to be read (late-potential switch off, unknown recorder type).
    std::shared_ptr<SSaecgWindow> LoadWindow(const SSaecgSetup& setup, int start, std::vector<int>& flags) const;
    std::shared_ptr<const SSaecgResult> Detect(const SSaecgSetup& setup,
                                               const std::shared_ptr<const SSaecgWindow>& window,
                                               const std::vector<int>& accept, int filter);
    bool ChangeFlag(int samplePos, int flag);

    mutable std::mutex m_lock;
    std::condition_variable m_idle;
    SSaecgSetup m_setup;
    int m_filterCode = 0;
    int m_windowStart = 0;
    double m_sizePerMMX = 0, m_sizePerMMY = 0;
    std::vector<int> m_accept;  // parallel to the published window's R positions
    std::shared_ptr<const SSaecgWindow> m_window;
    std::shared_ptr<const SSaecgResult> m_result;
    platform::WindowPoster m_page;
    EJob m_pending = EJob::None;
    bool m_running = false;
    int m_finished = 0;
    std::unique_ptr<CHolterVLPAnalyse> m_runner;  // used by the running job only
    std::shared_ptr<const SSaecgWindow> m_packed;  // the window the runner packed last (job only)
};
