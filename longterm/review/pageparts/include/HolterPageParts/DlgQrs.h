// CDlgQrs: the QRS browser panel, the beat browser as the review pages embed it. A child page
// (template 7000) that holds the browser wave (CDlgShowQrs) over its client area but a 40-pixel
// control bar at the bottom: the time of the place shown (a click opens the jump-to-time dialog),
// display speed and gain, automatic paging from beat to beat with a speed slider, the lead
// choice, print of the shown strip, saving the shown strip as an event segment, the caliper and
// the switch between the page's normal and enlarged layout.
//
// The panel relays what its wave reports to its host (WM_HOLTER_CUR_BEAT and
// WM_HOLTER_SHOW_SPEED_GAIN sent, WM_HOLTER_EVENT_INSERTED and WM_HOLTER_QRS_DBLCLK posted) and
// tells the host of a layout switch (WM_HOLTER_QRS_SCREEN_MODE, WPARAM 0 enlarged, 1 normal).
//
// Hosts write the attributes (mode, auto-play shown, activity mode, compact, report-centre
// mode, beat-label switch) between construction and Create, then place the panel.
#pragma once

#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>
#include <HolterBase/VelmoraDateTime.h>

#include <QPointer>

#include <cstdint>

class CVelmoraBTN;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_QRS_PANEL = 7000;
inline constexpr int IDC_QRS_TIME = 6000;
inline constexpr int IDC_QRS_SPEED = 6001;
inline constexpr int IDC_QRS_GAIN = 6002;
inline constexpr int IDC_QRS_LEADS = 6003;
inline constexpr int IDC_QRS_CAPTION = 6004;
inline constexpr int IDC_QRS_PRINT = 6005;
inline constexpr int IDC_QRS_SEGMENT = 6007;
inline constexpr int IDC_QRS_MEASURE = 6008;
inline constexpr int IDC_QRS_PLAY_BACK = 6023;
inline constexpr int IDC_QRS_PLAY_FORWARD = 6024;
inline constexpr int IDC_QRS_SCREEN = 6026;
inline constexpr int IDC_QRS_SLIDER = 6027;
inline constexpr int IDC_QRS_SLOW = 6028;
inline constexpr int IDC_QRS_FAST = 6029;

// Height of the control bar under the wave.
inline constexpr int kQrsBarHeight = 40;

namespace holter_review {
// The panel switched layout (sent to the host; WPARAM 0 = enlarged, 1 = normal).
inline constexpr uint32_t WM_HOLTER_QRS_SCREEN_MODE = 1130;
// The review's segment button in activity mode: the notify window deletes the case (sent).
inline constexpr uint32_t WM_HOLTER_DELETE_CASE_FILE = 1201;
}  // namespace holter_review

class HOLTERVIEW_EXPORT CDlgQrs : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgQrs(QWidget* parent = nullptr);
    ~CDlgQrs() override;

    // Creates the panel as a child of `host` (the template is loaded at construction) and runs
    // its start-up. Returns false when the start-up could not finish.
    bool Create(unsigned templateId, QWidget* host);
    void OnInitDialog();

    // ---- operations of the hosts ----
    void OnAutoPlayLeft();
    void OnAutoPlayRight();
    // Stops a running auto play by the command of its own direction (nothing when none runs).
    void StopAutoPlay();
    // Selects the configured speed and gain rows and applies the configuration to the wave.
    void ApplyShowSpeedAndGain();
    // Selects the configured speed and gain rows only.
    void LoadShowSpeedAndGain();
    // The host page was shown: the configured speed and gain again, selected and applied.
    void OnHostShown();
    // The host page was hidden: an open jump-to-time dialog is closed.
    void OnHostHidden();

    // ---- handlers (the controls call them; tests drive them directly) ----
    void OnSpeedChanged(int row);
    void OnGainChanged(int row);
    void OnSliderMoved();
    void OnSelectLead();
    void OnScreenMode();
    void OnMeasure();
    void OnPrint();
    void OnSegment();
    // A left press inside the time field: opens the jump-to-time dialog.
    void OnTimeFieldPressed();
    // Recomputes the print (or segment) range from the default printer's page.
    void UpdatePrintRange();
    // The sample count of the print range on the default printer's page at `speed` mm/s.
    int PrintRangeSamples(float speed) const;
    // The first sample of the strip a print draws (the shown range's start, never below 0).
    int PrintStartSample();
    // The auto-play period of slider position p (0..10), in ms.
    static int PlayPeriodOf(int position);
    int GetPlayPeriod() const;

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // ---- host attributes (written directly, as the hosts do) ----
    int m_nMode = 0;
    bool m_bAutoPlayShown = true;
    bool m_bActivityMode = false;
    bool m_bCompact = false;
    bool m_bReportCentre = false;
    int m_nLabelSwitch = 1;
    EEventType m_eventType = static_cast<EEventType>(0);
    int m_nPosition = 0;
    // The modal review's notify window (activity mode), told to delete the case.
    QPointer<QWidget> m_pNotifyWnd;

    // ---- read back ----
    CDlgShowQrs* Wave() const { return m_pWave; }
    // Where the browser wave and its painters read the case's results (null: the engine).
    void SetDataProvider(IHolterViewData* data);
    IHolterViewData* DataProvider() const { return m_pData; }
    bool IsPlaying() const { return m_bPlaying; }
    int PlayDirection() const { return m_nPlayDirection; }
    bool IsEnlarged() const { return m_bEnlarged; }
    bool IsPrintPending() const { return m_bPrintPending; }
    bool IsSegmentPending() const { return m_bSegmentPending; }
    bool IsInitialised() const { return m_bInitialised; }
    int64_t TimeShown() const { return m_nTimeShown; }
    CDlgTimeQrs* TimeDialog() const { return m_pTimeDlg; }
    QTimer* PlayTimer() const { return m_playTimer; }
    QComboBox* SpeedBox() const { return m_speed; }
    QComboBox* GainBox() const { return m_gain; }
    QSlider* Slider() const { return m_slider; }
    QLineEdit* TimeField() const { return m_time; }
    CVelmoraBTN* Button(int id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void TimeCallback(SQrsTimeInfo* info);
    void OnTimeChanged(int64_t ms);
    void LayoutControls();
    void OnSize();
    void SkinButtons();
    void SetPlayButton(int id, bool running);
    void StopWaveTimer();
    void StartWaveTimer();
    void OnAutoPlayEnd();
    void OnDoubleClick();
    void FinishPrint();
    void FinishSegment();
    void CancelPending();
    void BeginPending(bool segment);
    void OnJumpTime(bool snap, int direction);
    void CloseTimeDialog();
    void PrintPage(platform::ui::DeviceContext* dc, void* info);
    QString TimeText(int64_t ms) const;
    void EndHost(bool ok);

    CDlgShowQrs* m_pWave = nullptr;
    IHolterViewData* m_pData = nullptr;
    QLineEdit* m_time = nullptr;
    QComboBox* m_speed = nullptr;
    QComboBox* m_gain = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_slow = nullptr;
    QLabel* m_fast = nullptr;
    QTimer* m_playTimer = nullptr;
    CVelmoraDateTime m_beginTime;
    bool m_bEnlarged = false;
    bool m_bPlaying = false;
    int m_nPlayPeriod = 1000;
    int m_nPlayDirection = 0;
    bool m_bInitialised = false;
    bool m_bPrintPending = false;
    bool m_bSegmentPending = false;
    QPointer<CDlgTimeQrs> m_pTimeDlg;
    int m_nSampleRate = 0;
    int64_t m_nTimeShown = 0;
};
