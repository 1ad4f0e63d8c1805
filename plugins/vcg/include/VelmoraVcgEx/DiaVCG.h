// The VCG main dialog: a modal, borderless dialog over the work area (layout 4000) that owns the
// record and everything that shows it: four loop windows in a square on the left; on the right
// a tab control with the complex-wave window and the parameter list, the parameter pane below it,
// the patient line and the diagnosis, print-preview and print buttons. It animates the loops
// with a timer on the user-interface thread and hands the two diagnosis texts to the diagnosis
// dialog of VelmoraDiagnose.
#pragma once

#include <VelmoraVcgEx/DiaParam.h>
#include <VelmoraVcgEx/VecEcgSignal.h>
#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>

class CPrintFrameWnd;
class CWndComplexWave;
class CWndVcgLook;
class QTableWidget;

// Repairs the six fiducials of a beat of `samples` samples as read (`read`, in the order P onset,
// P offset, QRS onset, QRS offset, T onset, T offset) into `out`. Fiducial k has the limit
// samples - 61 + 10k; a missing one (9999) or one before its predecessor becomes the smaller of
// the predecessor + 10 and its limit, one beyond the samples its limit. All end inside the samples.
VELMORAVCGEX_EXPORT void VcgRepairFiducials(const int32_t (&read)[kVcgFiducialCount], int32_t samples,
                                            int32_t (&out)[kVcgFiducialCount]);

class VELMORAVCGEX_EXPORT CDiaVCG : public platform::ui::HostDialog {
public:
    CDiaVCG(const QString& product, QWidget* parent, const QString& path);
    ~CDiaVCG() override;

    // Loads and analyses the record; false (the message was shown) when it cannot be used.
    bool LoadData();

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnClose() override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The texts beside the controls.
    void FillParameterList();
    void UpdatePatientLine();
    void UpdateLoopCaptions(bool repaint);
    void UpdateWaveCaption(bool repaint);
    void LayoutLoopWindows();

    // Samples in 10 ms: the step between the six initial-QRS instants of the list; 0 without a
    // sampling interval.
    int InitialQrsStep() const;

    // One poll of the playback timer (every 50 ms while an animation mode runs).
    void PlaybackTick();
    // The millisecond clock of the playback (a steady clock unless replaced).
    void SetPlaybackClock(std::function<int64_t()> clock);
    bool PlaybackRunning() const { return playTimer_.isActive(); }

    CWndVcgLook* LoopWindow(int index) const;
    CWndComplexWave* WaveWindow() const;
    QTableWidget* ParameterList() const;
    CDiaParam* Pane() const { return m_pParam; }
    // The print frame opened last, while it is open.
    CPrintFrameWnd* PrintFrame() const;

    QString m_strFeatures;
    QString m_strConclusion;
    QString m_strProduct;
    QString m_strPath;
    CVecEcgSignal m_signal;
    int32_t m_nZoomLoop = -1;
    int m_nPlayState = kVcgPlayIdle;
    double m_dPlaySpeed = 1.0;
    int32_t m_nGain = 1;
    int32_t m_nDiagLanguage = 0;
    std::map<int, QString> m_loopNames;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadSettings();
    void ConnectButtons();
    // The loop windows, the pane, the tab panes, the report kinds and the texts of a loaded record.
    void ShowRecord();
    void CreateTabPanes();
    void DrawTitleBitmaps();
    void OnDiagnose();
    // The pane's and the windows' messages.
    void OnShowLoops(uint8_t mask);
    void OnPlayMode(int mode);
    void OnSetGain(int gain);
    void OnLoopDoubleClick(int controlId);
    void OpenReport(bool preview);
    void StopPlayback();
    void RewindLoops();
    bool StepPlayback();
    bool FinishPlayback();
    void InvalidateLoops();
    intptr_t OnWindowMessageOfWindow(uint32_t message, uintptr_t wParam, intptr_t lParam);

    CDiaParam* m_pParam = nullptr;
    int margin_ = 5;
    int lastWidth_ = -1;
    QTimer playTimer_;
    int64_t playT0_ = 0;
    std::function<int64_t()> clock_;
    QPointer<QObject> printFrame_;
};
