// CDlgPageScanFrame: the full-disclosure page of the module window (module 4, template 29004):
// the heart-rate trend across the top, the page-scan wave below it and a strip of controls
// along the bottom: the clock time shown, the lead, the page length, the gain, paging backward
// and forward by hand or automatically at a chosen speed, and the artefact button that relabels
// the selected beats as artefacts.
//
// The page keeps the trend, the wave and its time control in step: a beat picked in the wave
// (WM_HOLTER_PAGESCAN_BEAT) moves the trend marker and the time control there; a minute picked
// in the trend (WM_HOLTER_HRTREND_SELECT) moves the wave; a time typed into the control moves the
// wave. Automatic paging runs on a timer and stops when the wave reaches the start or the end
// of the recording (WM_HOLTER_PAGESCAN_END), on StopAutoPage and on a second press of a play
// button.
//
// Calling order of the module window: construct, place, show, CreateSubWnd once; then show or
// hide, UpdateWnd when the engine has marked the page dirty, StopAutoPage when it leaves the page.
#pragma once

#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterEvents/DlgPageScanWave.h>
#include <HolterEvents/HolterEventsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>

#include <cstdint>

class CVelmoraBTN;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QSlider;
class QTimer;

inline constexpr unsigned IDD_PAGE_SCAN = 29004;
inline constexpr int IDC_PAGE_SCAN_SLIDER = 29512;
inline constexpr int IDC_PAGE_SCAN_TIME = 29513;
inline constexpr int IDC_PAGE_SCAN_LEAD = 29514;
inline constexpr int IDC_PAGE_SCAN_LENGTH = 29515;
inline constexpr int IDC_PAGE_SCAN_GAIN = 29516;
inline constexpr int IDC_PAGE_SCAN_PAGE_UP = 29517;
inline constexpr int IDC_PAGE_SCAN_PAGE_DOWN = 29518;
inline constexpr int IDC_PAGE_SCAN_PLAY_BACK = 29519;
inline constexpr int IDC_PAGE_SCAN_PLAY_FORWARD = 29520;
inline constexpr int IDC_PAGE_SCAN_SLOW = 29521;
inline constexpr int IDC_PAGE_SCAN_FAST = 29522;
inline constexpr int IDC_PAGE_SCAN_ARTEFACT = 29523;

class HOLTERVIEW_EXPORT CDlgPageScanFrame : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgPageScanFrame(QWidget* parent = nullptr);
    ~CDlgPageScanFrame() override;

    // Makes the page a child of `host` and runs its start-up.
    bool Create(unsigned templateId, QWidget* host);
    // Fills the controls (time, lead, page length, gain, speed) and skins the buttons.
    void OnInitDialog();
    // Creates and places the trend and the wave, loads the first page and lays out the strip.
    void CreateSubWnd();
    // Reloads the wave and the trend (the engine changed beats or events).
    void UpdateWnd();
    // Stops automatic paging when it runs.
    void StopAutoPage();
    // Stops paging and destroys the trend and the wave.
    void DestroyWindow();

    // ---- handlers (the controls call them; tests drive them directly) ----
    void OnPlayBackward();
    void OnPlayForward();
    void OnPlayTimer();
    void OnPageUp();
    void OnPageDown();
    // A user change of the time control (a time value of CVelmoraDateTime).
    void OnTimeChanged(int64_t time);
    void OnLeadChanged(int row);
    void OnPageLengthChanged(int row);
    void OnGainChanged(int row);
    // The slider let go of the mouse: a running play takes the new period.
    void OnSliderReleased();
    void OnArtefact();
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // ---- read back ----
    CDlgPageScanWave* Wave() const { return m_pWave; }
    CDlgHRTrendWave* Trend() const { return m_pTrend; }
    bool IsPlaying() const { return m_bPlaying; }
    int PlayDirection() const { return m_nPlayDirection; }
    int PageStep() const { return m_nPageStep; }
    // The period of the running play timer in ms (0 when none runs).
    int PlayPeriod() const;
    // The time the control shows, as a time value.
    int64_t ShownTime() const;
    int64_t StoredTime() const { return m_time; }
    QDateTimeEdit* TimeControl() const { return m_timeCtrl; }
    QComboBox* LengthBox() const { return m_lengthBox; }
    QSlider* SpeedSlider() const { return m_speed; }
    CVelmoraBTN* Button(int id) const;

    // Page lengths of the page-length box: minutes and page step by row.
    static int MinutesOfRow(int row);
    // Gain of a gain-box row (0.1, 0.25, 0.5, 1.0, 2.0).
    static float GainOfRow(int row);

private:
    void InitControls();
    void LayoutControls();
    void ShowTime(int64_t time);
    void StartPlay(int direction);
    // The play button of `direction` in its still (pressed = false) or playing look.
    void SetPlayLook(int direction, bool pressed);
    void SkinButtons();

    QDateTimeEdit* m_timeCtrl = nullptr;
    int64_t m_time = 0;
    QSlider* m_speed = nullptr;
    QComboBox* m_leadBox = nullptr;
    QComboBox* m_lengthBox = nullptr;
    QComboBox* m_gainBox = nullptr;
    QPointer<CDlgPageScanWave> m_pWave;
    QPointer<CDlgHRTrendWave> m_pTrend;
    int m_nPlayDirection = 1;
    bool m_bPlaying = false;
    int m_nPageStep = 20;
    QTimer* m_playTimer = nullptr;
};
