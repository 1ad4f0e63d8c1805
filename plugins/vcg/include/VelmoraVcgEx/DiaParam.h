// The parameter pane of the VCG dialog: the loop view (three planes or one enlarged plane), the
// loops drawn, the playback mode, speed and loop gain, and the play, pause, stop and last buttons.
// It keeps no VCG data: each choice goes to the parent dialog as a window message (sent, so it is
// handled before the click returns), and the play buttons act on the dialog's playback state
// through a pointer, which the pane polls every 200 ms to enable its buttons.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <platform/ui/HostWindow.h>

#include <QTimer>

#include <cstdint>

// Messages of the pane to the dialog (wParam as noted, lParam 0).
inline constexpr uint32_t WM_VCG_SHOW_PLANE = 0x464;  // loop window 0 to 2, -1 all four
inline constexpr uint32_t WM_VCG_SHOW_LOOPS = 0x465;  // loop mask 1, 2, 4 or 15
inline constexpr uint32_t WM_VCG_PLAY_MODE = 0x466;   // animation mode 0, 1, 2
inline constexpr uint32_t WM_VCG_PLAY_SPEED = 0x467;  // address of a double speed factor
inline constexpr uint32_t WM_VCG_SET_GAIN = 0x468;    // gain factor 1, 2, 4, 8 or 16

// Playback states of the dialog.
inline constexpr int kVcgPlayStopped = 0;
inline constexpr int kVcgPlaying = 1;
inline constexpr int kVcgPaused = 2;
inline constexpr int kVcgPlayToEnd = 3;
inline constexpr int kVcgPlayIdle = 4;

class VELMORAVCGEX_EXPORT CDiaParam : public platform::ui::HostDialog {
public:
    explicit CDiaParam(QWidget* parent = nullptr);
    ~CDiaParam() override;

    // Builds the pane (layout 4001) as a child of `parent`; false when the layout is missing.
    bool Create(QWidget* parent);
    void OnInitDialog() override;
    bool OnClose() override;

    // Fields from the controls (true) or controls from the fields (false).
    void UpdateData(bool fromControls);
    // Enables the four play buttons from the playback state (the timer's work).
    void UpdateButtons();

    int32_t m_nView = 0;
    int32_t m_nLoops = 0;
    int32_t m_nMode = 0;
    int32_t m_nGainIndex = 0;
    int32_t m_nSpeedIndex = 2;
    int* m_pPlayState = nullptr;

    static const double kSpeeds[5];
    static const int kGains[5];

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Send(uint32_t message, uintptr_t wParam);
    void OnMode();
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnLast();

    QTimer buttonTimer_;
};
