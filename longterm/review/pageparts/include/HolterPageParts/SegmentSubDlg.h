// CSegmentSubDlg: one beat tile. A small child window that shows about five seconds of ECG
// around one beat (or the middle of a saved segment) in three leads, with the heart rates between
// the beats in view, the short names of the beats that are not normal, a band over the tile's
// own beat, the time of day and a selected look. It reports presses and releases to its host
// and offers, by mode, a context menu that relabels beats (mode 3), runs event commands
// (mode 1) or segment commands (mode 2); a double click opens the modal QRS review at its beat.
// Outside mode 0 its keys go through the tile key table (TileKeys.h): Page Up and Page Down
// reach the host as the commands 30006 and 30007; the arrows are for the beat tile view and a
// tile keeps them to itself.
//
// Modes: 0 inert, 1 event strip, 2 saved segment, 3 beat. The beat tile panel builds tiles in
// mode 3 or leaves them in mode 0; event and segment views create mode-1 and mode-2 tiles and
// answer the messages the tiles send in those modes (holter_templates::IEventStripHost,
// ISegmentStripHost).
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/TileMessages.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

class CDlgModuleQRS;
struct tagDecResult;
template <typename T>
class CHolterMapData;
namespace platform::ui {
struct MenuItem;
}

inline constexpr unsigned IDD_SEGMENT_TILE = 18507;

// Tile modes.
enum ESegmentTileMode : int {
    TILE_MODE_INERT = 0,
    TILE_MODE_EVENT = 1,
    TILE_MODE_SEGMENT = 2,
    TILE_MODE_BEAT = 3,
};

// Tile commands.
inline constexpr unsigned ID_TILE_SAVE_AS_SEGMENTS = 4026;
inline constexpr unsigned ID_TILE_EVENT_FIRST = 39094;  // ..39099: event strip commands
inline constexpr unsigned ID_TILE_EVENT_LAST = 39099;
inline constexpr unsigned ID_TILE_CLEAR_SELECTION = 39138;
inline constexpr unsigned ID_TILE_DELETE = 39139;
inline constexpr unsigned ID_TILE_DELETE_1 = 39140;
inline constexpr unsigned ID_TILE_DELETE_2 = 39141;
inline constexpr unsigned ID_TILE_EVENT_TYPE_MENU = 39142;
inline constexpr unsigned ID_TILE_FLAG_OFF = 39144;
inline constexpr unsigned ID_TILE_FLAG_ON = 39145;
inline constexpr unsigned ID_TILE_CLEAR_SELECTION_KEY = 39174;
inline constexpr unsigned ID_TILE_DELETE_KEY = 39175;

class HOLTERVIEW_EXPORT CSegmentSubDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CSegmentSubDlg(QWidget* parent = nullptr);
    ~CSegmentSubDlg() override;

    // Makes the tile a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Reads the case's wave info, chooses the leads, reads the beat type (in mode 2 the saved
    // segment's type), the time text, the scale and the waves.
    void OnInitDialog();

    // Under the lock: -1 clears the waves and the rate; any other value becomes the nearest
    // beat's R position (-1 when the engine has none). With `show` the time text and the waves
    // are renewed and the tile shown and repainted.
    void SetRPos(int rPos, bool show);
    // Under the lock: no beat, no waves, no rate; the time text is renewed, the tile shown and
    // repainted.
    void ClearBeat();
    void LoadBeatWave();
    void UpdateTimeText();
    // Channel1 and Channel2 of the analysis settings and a third lead (ThirdLead).
    void ChooseLeads();
    // The amplitude factor becomes `gain`; the shown points are scaled again from the points
    // as read, in floating point, and the tile repainted.
    void SetWaveGain(float gain);
    // Scale of the tile: samples of 5000 ms over the client width.
    void ComputeScale();

    // The third lead of a lead layout (12, or three channels) beside the two analysis leads.
    static EWaveType ThirdLead(int leadLayout, EWaveType first, EWaveType second);
    // Milliseconds a tile `widthPx` wide shows at 12.5 mm/s on a screen of `dpi` pixels per inch.
    static int WindowMs(int widthPx, double dpi);
    // Heart rate of an RR interval, rounded up; 0 (no label) for an RR of 0 or less.
    static int RateOfRR(int sampleRate, int rr);
    // The heart rate the beats of a saved-strip tile show: over the beats whose R lies in the
    // window the tile shows around m_nSegmentCentre, (beats - 1) intervals over the distance
    // from the first to the last, rounded; one beat gives the rate of its RR; 0 without beats.
    int ShownBeatsRate() const;
    // The context menu of a tile of `mode` (event type for mode 1, panel flag for mode 2), as it
    // opens; empty for the other modes.
    static std::vector<platform::ui::MenuItem> ContextMenuItems(int mode, int eventType, bool segmentFlag);

    // Runs the modal QRS review of a double click; tests answer it themselves. Returns the
    // previous runner.
    using ReviewRunner = std::function<void(CDlgModuleQRS& review)>;
    static ReviewRunner SetReviewRunner(ReviewRunner runner);

    // Runs a tile command as the menu or the accelerators deliver it.
    void OnTileCommand(unsigned id);
    // The double-click review, when the tile has waves.
    void OnDoubleClick();
    // The context menu at a client point, when the tile is selected and has a beat.
    void OnContextMenu(QPoint clientPoint);

    // What the tile holds, for hosts and tests.
    int GetRPos() const;
    bool HasWaves() const;
    const std::vector<SWaveData>& Waves() const { return m_vecWaves; }
    const QString& TimeText() const { return m_strTime; }
    float SamplesPerPixel() const { return m_fSamplesPerPixel; }
    int BeatType() const { return m_nBeatType; }
    const SWaveInfo& WaveInfo() const { return m_waveInfo; }
    int WindowMsRead() const { return m_nWindowMs; }

    // Members that hosts write directly.
    int m_nMode = TILE_MODE_INERT;
    std::vector<EWaveType> m_vecLeads;
    bool m_bStatus = true;
    int m_nEventType = 0;
    bool m_bShowRate = true;
    bool m_bShowEventName = false;
    bool m_bShowStatus = false;
    bool m_bClickable = true;
    bool m_bSelected = false;
    int m_nTileRate = 0;
    int m_nTileIndex = -1;
    int m_nSegmentCentre = 0;
    float m_fAmplitude = 0.5f;

protected:
    // Outside the inert mode, keys go through the key table before any other handling.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Draw(platform::ui::DeviceContext& dc);
    void DrawBeatBand(platform::ui::DeviceContext& dc, const RECT& frame);
    void DrawBeatLabels(platform::ui::DeviceContext& dc, const RECT& frame);
    void DrawInfoLine(platform::ui::DeviceContext& dc, const RECT& frame);
    void ApplyAmplitude();
    void Post(uint32_t message, uintptr_t wParam, intptr_t lParam);
    tagDecResult* Beat(int r) const;

    mutable std::recursive_mutex m_lock;
    CDrawOneWaveEx m_painter;
    int m_nRPos = -1;
    QString m_strTime;
    int m_nBeatType = -1;
    std::vector<SWaveData> m_vecWaves;     // as shown (read points scaled by the amplitude)
    std::vector<SWaveData> m_vecReadWaves; // as read, at m_fReadAmplitude
    float m_fReadAmplitude = 0.5f;
    float m_fSamplesPerPixel = 1.0f;
    int m_nWindowMs = 0;
    SWaveInfo m_waveInfo{0, 1.0f, 256, 25.0f, 12};
    CHolterMapData<tagDecResult>* m_pBeats = nullptr;
    bool m_bInitialised = false;
};
