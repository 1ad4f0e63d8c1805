// The live acquisition view: the window inside the acquisition window that opens the box, polls
// it every 20 ms, decodes its frames into a ring of duration x 1000 samples per channel, reduces
// every 20 samples to one display point (50 points per second), draws the running traces on an
// ECG grid every 100 ms and the heart rate, its trend and the electrode status every second, and
// records the configured stretch between a start and a stop command. A recording that is to be
// kept goes into the view's case record and through the case-file manager into the case store.
//
// Threads: the three ticks run on periodic timer threads and never touch a widget; they decode,
// reduce and draw into off-screen images under the view's one lock. The finished images reach
// the window on the GUI thread (paint). Commands run on the GUI thread and take the same lock,
// but never hold it while a message box is up or while a timer is being stopped.
#pragma once

#include <WorkstationAcquisition/AcqCommand.h>
#include <WorkstationAcquisition/AcqFrame.h>
#include <WorkstationCases/ItCaseRecord.h>

#include <GdiTypes.h>

#include <QImage>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class IEcgAnalyzer;
class IGraphics;

namespace workstation {

class CItCP210xPort;
class CItMgrFiles;
class CMMTimer;
class CSystemSet;

// Commands of the live view (window command ids).
inline constexpr int kSampleCmdOneColumn = 11;
inline constexpr int kSampleCmdTwoColumns = 12;
inline constexpr int kSampleCmdGainFirst = 21;      // 21..23: 5, 10, 20 mm/mV
inline constexpr int kSampleCmdSpeedFirst = 31;     // 31..33: 12.5, 25, 50 mm/s
inline constexpr int kSampleCmdHighPassFirst = 41;  // 41..46: the high-pass menu positions
inline constexpr int kSampleCmdLowPassFirst = 51;   // 51..56
inline constexpr int kSampleCmdNotchFirst = 61;     // 61..63
inline constexpr int kSampleCmdStopAcquisition = 10000;
inline constexpr int kSampleCmdStartRecording = 10001;
inline constexpr int kSampleCmdStopRecording = 10002;
inline constexpr int kSampleCmdReset = 10003;

// States of the view.
inline constexpr int kSampleAcquiring = 0;
inline constexpr int kSampleBuilding = 1;  // built or resetting; the box not yet open
inline constexpr int kSampleStopped = 2;   // stopped by the user, or the box was lost

// Display points per second whatever the sampling rate; one point per 20 samples.
inline constexpr int kDisplayPointsPerSecond = 50;
// Sample units per millivolt of the box.
inline constexpr int kAcqUnitsPerMv = 3495;
// Heart-rate trend values kept, newest first.
inline constexpr int kHeartRateTrendLength = 30;

// Colours of the view (COLORREF, 0x00BBGGRR).
inline constexpr COLORREF kSampleBackground = 0xF9F7F6;
inline constexpr COLORREF kSampleTraceIdle = 0x0069FF;      // orange: not recorded
inline constexpr COLORREF kSampleTraceRecorded = 0xFF0000;  // blue: recorded
inline constexpr COLORREF kSampleGreen = 0x19982D;
inline constexpr COLORREF kSampleRed = 0x0000FF;
inline constexpr COLORREF kSampleBlue = 0xFF0000;
inline constexpr COLORREF kSampleFrame = 0xFF901E;
inline constexpr COLORREF kSampleTitleBand = 0xFACE87;

// One display point of 20 samples, keeping peaks: the row is halved level by level (20, 10,
// 5 -> 6, 3 -> 4, 2, 1; an odd row repeats its last value); of each pair (g, h), with f the
// previous kept value (`last` for the first pair of every level), h is kept when the direction
// f -> g equals g -> h (rising, falling or equal), else g (a turning point).
int16_t DecimateDisplayPoint(std::span<const int16_t, kAcqFramesPerBlock> samples, int16_t last);

// The channels a check type shows: first channel and count (type 5 shows 12..14 only).
struct ShownChannels {
    int first = 0;
    int count = 0;
};
ShownChannels ShownChannelsOfCheckType(int checkType);

// Layout code of the graphics library's wave layout for a check type and 1 or 2 columns.
int SampleLayoutCode(int checkType, int columns);
// Shortest recording that can be kept, in seconds: 12; 120 for late potentials, 260 for HRV.
int MinimumRecordSeconds(int checkType);
// Colour of the heart-rate digits: below 50 blue, 50..120 green, above 120 red.
COLORREF HeartRateColour(int rate);
// The stored record's high-pass byte of a high-pass step and time-constant index. The record's
// caption table reads 0 as 0.05 Hz, 1 as 0.01, 2 as 0.02, 4..6 as 0.35, 0.5, 0.8 Hz (3 reads as
// 0.02 Hz too), so 0.05 Hz (step 0, index 2) is written as 0; the others as step + 1 + index.
uint8_t RecordHighPassByte(int highPassStep, int timeConstant);

// The lead-off and overflow lists of the information panel ("R L " ..., "I III aVR aVL aVF ").
struct ElectrodeLists {
    std::string leadOff;
    std::string overflow;
};
ElectrodeLists MakeElectrodeLists(const AcqStatusFlags& flags, int checkType, int variant);

// The extra-lead picks of a check type and 15-lead variant (lead numbers; user choice: 12 +
// each of the three user leads); empty for types without extra leads.
std::vector<int> ExtraLeadPicksOf(int checkType, int variant, const CSystemSet& settings);

// Where the live view takes its services; null members take the program's.
struct SampleViewServices {
    CSystemSet* settings = nullptr;
    CItMgrFiles* files = nullptr;
    IEcgAnalyzer* analyzer = nullptr;  // null: the program's analysis library (if any)
    // False: no timer is started; the owner drives OpenBox and the ticks itself.
    bool startTimers = true;
};

class CSampleChildDlg : public QWidget {
    Q_OBJECT

public:
    using Services = SampleViewServices;

    // A view recording into `record` (the opener's prepared case; null: a new one), configured
    // from the configuration record.
    explicit CSampleChildDlg(std::unique_ptr<CItCaseRecord> record = nullptr, QWidget* parent = nullptr,
                             Services services = {});
    // Stops the three timers and closes the port before the stores go.
    ~CSampleChildDlg() override;
    CSampleChildDlg(const CSampleChildDlg&) = delete;
    CSampleChildDlg& operator=(const CSampleChildDlg&) = delete;

    // A command of the table above (GUI thread).
    void OnCommand(int id);

    // Opens the box when it is not open and no opening is under way: applies the filters, sets
    // the state to acquiring and starts the 20 ms and 100 ms timers.
    void OpenBox();

    // The three ticks (timer threads; tests call them directly).
    void Tick20ms();
    void Tick100ms();
    void Tick1s();

    // The work of the ticks: takes in one block of 20 frames as read from the box (decode into
    // the ring, heart rate, display points); lays the cells out when asked to and draws the wave
    // area.
    void TakeBlock(std::span<const uint8_t, kAcqBlockBytes> block);
    void DrawWaveArea();

    // --- what the view holds (any thread; taken under the lock) ---
    int State() const;
    int CheckType() const;
    int Channels() const;
    int DurationSeconds() const;
    int WriteIndex() const;
    int DisplayIndex() const;
    int DisplayLength() const;
    int DisplayCapacity() const;
    int RecordedSamples() const;
    int RecordingStartSample() const;
    int LastDecodeResult() const;
    // Blocks of 20 frames taken in since the view was made.
    int BlocksRead() const { return m_blocksRead.load(); }
    int SaveDecision() const;
    int HeartRate() const;  // the last rate pushed into the trend, 0 before
    std::vector<int> HeartRateTrend() const;  // the trend's rates, newest first
    int Columns() const;
    float Speed() const;
    float Gain() const;
    AcqFilterIndices Filters() const;
    bool PortOpen() const;
    AcqStatusFlags StatusFlags() const;
    // The ring of one channel (duration x 1000 samples) and the display points of one channel.
    std::vector<int16_t> RingOf(int channel) const;
    std::vector<int16_t> DisplayOf(int channel) const;
    // The result of the last save: 0 saved, another value the failing step's result; -1 when
    // nothing has been saved.
    int LastSaveResult() const;
    // The case record the view fills.
    CItCaseRecord& CaseRecord();

    // The wave area as the window shows it (grid with the last wave layer), the heart-rate panel
    // and the information panel.
    QImage WaveAreaImage() const;
    QImage HeartRatePanelImage() const;
    QImage InfoPanelImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QRect wave, heartRate, info;
    };

    void ReadConfiguration();
    void AllocateStores();
    void AllocateDisplayStore();
    // Sends the chosen filters to the open box and writes them into the case record. The record
    // states only filters the box took: a box that refuses the command keeps its earlier ones, so
    // the record keeps them too and the port is given up as after a failed read (state 2, port
    // closed), to be opened and set anew when the box comes back. False then.
    bool ApplyFilters();
    void ProcessBlock(std::span<const uint8_t, kAcqBlockBytes> block);
    void TrackRWave();  // after each sample given to the detector: the latest RR interval
    void DrawWaveAreaLocked();
    void DecimateBatch(int batchStart);
    void StartRecording();
    void TakeStretch();
    void StopRecording();
    void StopAcquisition();
    void Reset();
    int SaveRecording();
    void StopTimers();
    void UpdateGeometry(const QSize& size);

    // Drawing (the lock held).
    void LayOutCells();
    void DrawGridBackground();
    void DrawWaveLayer();
    void ComposeWaveArea();
    void DrawHeartRatePanel();
    void DrawInfoPanel();
    void RequestRepaint();

    CSystemSet& m_settings;
    CItMgrFiles& m_files;
    IEcgAnalyzer* m_analyzer = nullptr;
    bool m_startTimers = true;
    std::unique_ptr<CItCaseRecord> m_record;

    mutable std::recursive_mutex m_lock;

    float m_speed = 25.0f;
    float m_gain = 10.0f;
    int m_columns = 2;
    AcqFilterIndices m_filters{};
    std::atomic<int> m_redrawRequests{0};
    std::atomic<bool> m_busy{false};
    std::unique_ptr<CItCP210xPort> m_port;
    std::unique_ptr<CMMTimer> m_timer1s, m_timer20ms, m_timer100ms;
    int m_lastDecode = kAcqFrameDecoded;
    AcqStatusFlags m_status{};
    std::atomic<int> m_state{kSampleBuilding};
    int m_saveDecision = 0;
    int m_lastSave = -1;
    int m_checkType = 0;
    int m_variant = 0;
    int m_channels = 12;
    int m_duration = 15;
    std::vector<int> m_picks;
    AcqExtraLeadPicks m_decodePicks{};
    bool m_decodeWithPicks = false;

    // Stores: samples channel-major (channels x duration x 1000), display points channel-major
    // (channels x capacity); the last good sample of each channel for slots whose frame failed.
    std::vector<int16_t> m_samples;
    std::vector<int16_t> m_display;
    std::array<int16_t, kAcqChannelCount> m_lastGood{};
    int m_displayCapacity = 0;
    int m_displayLength = 0;
    int m_recorded = 0;
    int m_writeIndex = 0;
    int m_displayIndex = 0;
    int m_recordStartDisplay = -1;
    int m_recordStartSample = -1;
    bool m_recordingStopped = false;  // stopped by the user: the port watch opens nothing
    bool m_everRecorded = false;
    // The last recorded stretch, unwrapped (channel-major, m_stretchSamples per channel).
    std::vector<int16_t> m_stretch;
    int m_stretchSamples = 0;
    int m_stretchChannels = 0;

    // Heart rate (the analysis library's 16-byte record) and its trend, newest first.
    std::array<int32_t, 4> m_heartRateInfo{};
    // The rate shown is that of the latest RR interval, measured here between the R waves the
    // detector reports: the detector's own one-interval rate lags eight beats and, at start, counts
    // its learning phase as an interval.
    int64_t m_rateSamples = 0;  // samples given to the detector
    int64_t m_lastRWave = -1;   // sample number of the last reported R wave, -1 before one
    int m_latestRate = 0;       // beats a minute of the latest interval, 0 while unknown
    std::array<int16_t, kHeartRateTrendLength> m_trend{};
    int m_trendCount = 0;

    // Layout of the lead cells (the graphics library's records, kept opaque here).
    struct Cells;
    static void MakeFontDescriptions(Cells& cells);
    std::unique_ptr<Cells> m_cells;

    Geometry m_geometry;
    QImage m_grid, m_waveLayer, m_waveArea, m_heartRatePanel, m_infoPanel;
    std::atomic<bool> m_repaintPosted{false};
    std::atomic<int> m_blocksRead{0};
};

}  // namespace workstation
