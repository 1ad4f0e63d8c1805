// CDlgCopyFileProgress: the small modal progress dialog (template 12637) in which a recording
// enters a case. It runs the copy of the card's recording (CRecordingCopy) as one job on the
// long-term pool, shows the percentage done, and ends with IDOK when the copy completed or
// IDCANCEL when it failed. Calling order: construct, SetFilePath, SetDiagnosisInfo, DoModal;
// after IDOK GetDiaGnosisInfo gives the record with the copy's updates (length, day count,
// sample rate 128, gain).
//
// The job talks to the dialog only through window messages: the progress (PBM_SETPOS) and, once,
// the completion message 1143 with lParam 0 (copied), 1 (opening or creating a file failed) or
// 2 (reading the card failed). The dialog has no caption and no exit button and does not end
// on Enter, Escape or a close request before that message arrived; the job's state outlives
// the dialog, so a dialog destroyed early drops the job's messages safely.
#pragma once

#include <HolterHostUi/HolterHostUiExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;

inline constexpr unsigned IDD_COPY_FILE_PROGRESS = 12637;
inline constexpr int IDC_COPY_PROGRESS = 13012;
inline constexpr int IDC_COPY_PERCENT = 13014;
inline constexpr unsigned IDS_COPY_PERCENT = 12638;  // the percentage line, one integer argument
inline constexpr unsigned IDS_COPY_TITLE = 12640;
// The copy job's messages to the dialog.
inline constexpr uint32_t WM_COPY_FILE_FINISHED = 1143;  // WM_USER + 119; lParam the result code
inline constexpr uint32_t PBM_SETPOS_MESSAGE = 0x0402;   // WM_USER + 2; wParam the percentage

class HOLTERVIEW_EXPORT CDlgCopyFileProgress : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgCopyFileProgress(QWidget* parent = nullptr);
    ~CDlgCopyFileProgress() override;

    // The card's recording file and the case's recording file <case folder>/<name>.DAT.
    void SetFilePath(const QString& source, const QString& target);
    // Copies the record in; its sample rate is taken as the card's rate.
    void SetDiagnosisInfo(const SDiagnosisInfo& info);
    // Copies the dialog's record, with the copy's updates, out.
    void GetDiaGnosisInfo(SDiagnosisInfo& info) const;
    // 1 when the latest file open of the copy succeeded.
    int IsSuccess() const;
    // The case's recording file; after a copy of several days, the last day file.
    QString GetTargetPath() const;
    // The single-file three-channel copy (CRecordingCopy::RunSingleFile) on the calling thread;
    // posts the completion message like the pool job. No part of the program uses it.
    void CopyKVEcgSignal();
    // Whether the job has been posted and its completion message has not yet arrived.
    bool IsCopying() const { return m_copying; }

    QProgressBar* ProgressBar() const { return m_progress; }
    QLabel* PercentText() const { return m_percent; }

    // Frameless dialog without exit button; progress 0; posts the copy job.
    void OnInitDialog() override;
    // The job's progress and completion messages.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    // A close request is ignored: the copy decides how the dialog ends.
    bool OnClose() override;

protected:
    // Message 1143: code 1 or 2 ends the dialog with IDCANCEL, any other code with IDOK.
    virtual intptr_t OnCopyFinished(uintptr_t wParam, intptr_t lParam);
    // Enter and Escape do nothing.
    void OnOK() override;
    void OnCancel() override;
    // Shows `percent` in the bar and the percentage text.
    void SetPos(int percent);

private:
    // Posts the copy job to the long-term pool (the pool is started when it is not running).
    void BeginCopy();
    static long CopyThreadProc(void* job);

    struct Job;
    std::shared_ptr<Job> m_job;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    bool m_copying = false;
};
