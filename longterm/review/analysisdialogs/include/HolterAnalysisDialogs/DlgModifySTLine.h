// The ST measuring-point panel of the analysis data dialog (template 16519) and its point
// window (template 16505). The panel steps through the pre-analysed beats and chooses the lead
// (or all leads); the point window draws one second of the beat with the base point (before R),
// the J point and the ST measuring point (after R), and lets them be dragged with the mouse or
// moved with the arrow keys. Every change is saved to the ST settings at once (the J point in
// memory only) and reported to the parameter page with message 1217.
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/EnvSettings.h>

#include <array>
#include <memory>
#include <vector>

class CVelmoraBTN;

inline constexpr unsigned IDD_ST_PANEL = 16519;
inline constexpr unsigned IDD_ST_POINT = 16505;
inline constexpr int IDC_ST_PREV_BEAT = 16038;
inline constexpr int IDC_ST_NEXT_BEAT = 16039;
inline constexpr int IDC_ST_BEAT_SLIDER = 16040;
inline constexpr int IDC_ST_BEAT_COUNTER = 16045;
inline constexpr int IDC_ST_FIRST_LEAD = 16520;  // lead buttons 16520..16532, the last one all leads
inline constexpr int kSTLeadButtons = 13;

// The limits of the three points (ms from R).
inline constexpr int kBasePointMin = 12;
inline constexpr int kBasePointMax = 112;
inline constexpr int kAfterRPointMin = 2;
inline constexpr int kMeasurePointMax = 250;

// The active point of the point window.
enum EStActivePoint : int { ST_POINT_NONE = -1, ST_POINT_BASE = 0, ST_POINT_J = 1, ST_POINT_MEASURE = 2 };

// Moves one point by `deltaMs` with the point window's limits: the base point within 12..112,
// the J point within 2..measuring point (below 2: the smaller of 2 and the measuring point),
// the measuring point within 2..250 with the J point following it down.
HOLTERVIEW_EXPORT void MoveStPoint(SCfgST& st, int point, int deltaMs);

class HOLTERVIEW_EXPORT CDlgModifySTPoint : public QWidget {
    Q_OBJECT

public:
    explicit CDlgModifySTPoint(QWidget* parent = nullptr);
    ~CDlgModifySTPoint() override;

    // The window that receives message 1217 (the parameter page).
    void SetParamPage(QWidget* page) { m_hParamPage = page; }
    // Set-up: wave description, own lead from the settings, ST values, beat 0, scale, waves.
    void OnInitDialog();

    void SetBasePoint(int ms);
    void SetMeasurePoint(int ms);
    void SetJPoint(int ms);
    // Shows beat `index` (0-based); nothing when it is the shown one or there are no beats.
    void SelectBeat(int index);
    // The leads to draw (the first carries the point lines); reads the waves and repaints.
    void SetLeads(const std::vector<int>& leads);
    const std::vector<int>& Leads() const { return m_leads; }
    int OwnLead() const { return m_nLead; }
    int LeadCount() const { return m_waveInfo.LeadType; }

    const SCfgST& Settings() const { return m_cfgST; }
    int ActivePoint() const { return m_nActivePoint; }
    float SamplesPerPixel() const { return m_fSamplesPerPixel; }
    int WindowPixels() const { return m_nWindowPx; }
    int RPosition() const { return m_nRPos; }
    int WaveCount() const { return static_cast<int>(m_waves.size()); }

    // The 1-second window's scale for `pixelsPerMm` (100 mm a second).
    void ComputeScale(double pixelsPerMm);
    // One drag step of `dx` pixels (the active point moves; settings saved; 1217 sent).
    void DragBy(int dx);
    // One arrow-key step (-1 left, +1 right) of the active point.
    void KeyStep(int direction);
    // Sets the active point directly (the hit test of a button release does it on screen).
    void SetActivePoint(int point) { m_nActivePoint = point; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int PixelsOf(int ms) const;
    void ComputePixelDistances();
    void ReadWaves();
    void MakeTimeText();
    void StoreAndReport(const SCfgST& before);
    RECT StripRect() const;

    CDrawOneWaveEx m_painter;
    int m_nLead = -1;
    SCfgST m_cfgST;
    SWaveInfo m_waveInfo;
    QString m_strTime;
    int m_nRPos = 0;
    int m_nIsoPx = 0;
    int m_nMeasurePx = 0;
    int m_nJPx = 0;
    int m_nBeat = 0;
    float m_fSamplesPerPixel = 1.0f;
    int m_nWindowSamples = 0;
    int m_nWindowPx = 0;
    int m_nWindowMs = 1000;
    bool m_bDragging = false;
    int m_nLastX = 0;
    int m_nLastY = 0;
    bool m_bInited = false;
    QWidget* m_hParamPage = nullptr;
    std::vector<int> m_leads;
    std::vector<SWaveData> m_waves;
    int m_nActivePoint = ST_POINT_NONE;
};

class HOLTERVIEW_EXPORT CDlgModifySTLinePanel : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgModifySTLinePanel(QWidget* parent = nullptr);
    ~CDlgModifySTLinePanel() override;

    // The window that receives message 1217 (given to the point window too).
    void SetParamPage(QWidget* page);
    void OnInitDialog();

    // Beat `index` (0-based) becomes the current one.
    void SelectBeat(int index);
    // The lead from the settings' Channel1 (0 for a lead above 2 on a 3-channel recording).
    void SelectLeadFromSettings();
    // Lead button i (0..12; 12 all leads).
    void OnLeadButton(int index);
    void OnPrevBeat();
    void OnNextBeat();

    CDlgModifySTPoint* PointWindow() const { return m_pPointWnd; }
    int BeatNo() const { return m_nBeatNo; }
    int BeatCount() const { return m_nBeatCount; }
    int SelectedLead() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void StepTo(int beatNo, bool moveSlider);
    void UpdateLeadButtons();

    std::array<CVelmoraBTN*, 15> m_pButtons{};
    std::array<bool, kSTLeadButtons> m_bLeadSelected{};
    int m_nLeadType = 12;
    CDlgModifySTPoint* m_pPointWnd = nullptr;
    int m_nBeatNo = 1;
    int m_nBeatCount = 100;
    bool m_bInited = false;
    QWidget* m_hParamPage = nullptr;
};
