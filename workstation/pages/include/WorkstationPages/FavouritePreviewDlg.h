// The favourites' preview dialog "预览" for one examination: the patient and examination data at
// once, the stored diagnosis result (measurements, findings, conclusion) when a background fetch
// has brought it. Its toolbar pops up the acquisition toolbar's menus; the chosen commands go to
// the dialog's wave window, when it has one.
#pragma once

#include <EcgCheckList.h>
#include <EcgResult.h>

#include <platform/ui/HostWindow.h>

#include <QPointer>

#include <atomic>
#include <memory>
#include <thread>

namespace workstation::pages {

// Window messages of the dialog: the result has arrived; the fetch failed (wParam its result).
inline constexpr uint32_t kPreviewResultMessage = 11003;
inline constexpr uint32_t kPreviewResultFailedMessage = 11004;
// Commands to the wave window: start and stop the display.
inline constexpr int kPreviewWaveStart = 10001;
inline constexpr int kPreviewWaveStop = 10002;
// The window message a command reaches the wave window with.
inline constexpr uint32_t kWindowCommandMessage = 0x0111;

class CFavouritePreviewDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // The row and the patient stay the caller's and must outlive the dialog.
    CFavouritePreviewDlg(const ECGCheckListEx& row, const tagECGPatient& patient, QWidget* parent = nullptr);
    ~CFavouritePreviewDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnMenuCommand(int commandId) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void OnSize(int sizeType) override;

    void ShowPatient();
    void ShowMeasurements();
    void ToggleStartStop();

    // The window that receives the wave commands (none unless set).
    void SetWaveWindow(QWidget* window) { waveWindow_ = window; }
    bool Started() const { return started_.load() != 0; }
    // Waits until the result worker has ended.
    void WaitForResult();

private:
    struct SResult;
    void PostToWave(int command);

    const ECGCheckListEx& row_;
    const tagECGPatient& patient_;
    // The result record and its text buffers, shared with the worker until it ends.
    std::shared_ptr<SResult> result_;
    std::thread worker_;
    std::atomic<int> started_{0};
    QPointer<QWidget> waveWindow_;
};

}  // namespace workstation::pages
