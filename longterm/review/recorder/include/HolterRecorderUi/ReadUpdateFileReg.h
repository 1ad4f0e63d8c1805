// CReadUpdateFileReg: the small modal dialog (template 297) that copies a firmware image onto a
// recorder card. The copy starts on the long-term thread pool as soon as the dialog is shown;
// the dialog shows the whole percent copied and ends when the copy has finished, then tells
// the result (text 199 copied, 196 not copied). The image goes onto the card under a temporary
// name, is read back and compared, and only then takes its name (HolterHost/RecorderSetup.h).
#pragma once

#include <HolterRecorderUi/HolterRecorderUiExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <atomic>
#include <filesystem>

class QLabel;
class QProgressBar;

inline constexpr unsigned IDD_READ_UPDATE_FILE = 297;
inline constexpr int IDC_UPDATE_PROGRESS = 1322;
inline constexpr int IDC_UPDATE_PERCENT = 1323;

class HOLTERVIEW_EXPORT CReadUpdateFileReg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The argument is not used: the dialog has no parent window.
    explicit CReadUpdateFileReg(QWidget* parent = nullptr);
    ~CReadUpdateFileReg() override;

    void SetPaths(const std::filesystem::path& source, const std::filesystem::path& destination);
    // Runs the dialog, and returns once the copy job has ended.
    int DoModal() override;
    // 1 copied, 0 not copied.
    int Result() const { return m_result.load(); }
    int LastPercent() const { return m_lastPercent; }

    void OnInitDialog() override;

Q_SIGNALS:
    // A new whole percent reached the dialog.
    void PercentShown(int percent, const QString& text);

protected:
    // The copy's end: the dialog ends with IDOK, then the result message.
    bool OnClose() override;
    void OnCancel() override;

private:
    static long CopyJob(void* dialog);
    void ShowPercent(int percent);
    void Finish();

    std::filesystem::path m_source;
    std::filesystem::path m_destination;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    QString m_format;
    int m_lastPercent = -1;
    std::atomic<int> m_result{0};
    std::atomic<bool> m_copyEnded{false};  // the result is known: the dialog may close
    std::atomic<bool> m_jobDone{true};     // the job has returned its last call
    bool m_finished = false;
};
