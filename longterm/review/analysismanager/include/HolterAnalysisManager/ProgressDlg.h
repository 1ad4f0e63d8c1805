// The small modal dialog in front of every long operation of the review module (an analysis or
// statistics step, reading or writing the result files, importing or exporting a case, loading
// template waves). It starts the work itself from its initialisation, shows the percentage the
// work reports from another thread, and closes when the work reports that it has finished.
//
// The work argument is the address of a job record owned by the caller: word 0 is the worker,
// word 1 receives the dialog's address before the work function is called, further words are
// the caller's. Workers report through SetProgressFuncCallBack with an SHolterProgress record
// {dialog, state, percent}; state 1 (finished) shows 100 and ends the dialog's modal loop.
//
// A dialog given a cancel request (SetCancelRequest) shows a cancel button; the button, Escape
// and a close by the window manager call the request once and disable the button. The dialog
// still closes only on the work's finished report: work that was asked to stop reports as
// usual when it has stopped.
#pragma once

#include <HolterAnalysisManager/HolterAnalysisManagerExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CProgressDelivery;
class CVelmoraBTN;
class QLabel;
class QProgressBar;

// The report type of a progress record.
enum EPTYPE : int {
    EPTYPE_PROGRESS = 0,
    EPTYPE_FINISHED = 1,
};

inline constexpr unsigned IDD_PROGRESS_DLG = 22005;
inline constexpr int IDC_PROGRESS_BAR = 22006;
inline constexpr int IDC_PROGRESS_TEXT = 22007;
inline constexpr int IDC_PROGRESS_CANCEL = 22008;
inline constexpr unsigned IDS_PROGRESS_TITLE = 21519;

class HOLTERVIEW_EXPORT CProgressDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    using WorkFn = long (*)(void*);

    explicit CProgressDlg(QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void SetCallBackFunc(WorkFn work, void* argument);
    void SetWndTitle(const QString& title);
    // The progress text: a format with one integer conversion (%d), the percentage.
    void SetInfoText(const QString& format);
    // Before the dialog is shown: the cancel button and what it asks of the work (called on the
    // dialog's thread, at most once).
    void SetCancelRequest(std::function<void()> request);
    bool CancelRequested() const { return m_bCancelRequested; }

    // Type 1 shows 100 and closes the dialog; any other type shows `value`. May be called from
    // any thread. Always true.
    bool AnaProc(EPTYPE type, int value);
    // The progress callback handed to every worker: `report` is an SHolterProgress whose
    // context is the dialog. Returns 0.
    static long SetProgressFuncCallBack(void* report);

    // The percentage last reported (shown or only recorded).
    int LastPercent() const { return m_nLastPos.load(); }

    void OnInitDialog() override;

Q_SIGNALS:
    // A new percentage reached the label and the bar (on the dialog's thread).
    void ProgressShown(int percent, const QString& text);

protected:
    // When a work function is set: stores the dialog in word 1 of the job record and calls it.
    virtual void Execute();
    // Records the percentage and, once the window is initialised, shows it when it changed.
    void SetProgress(int percent);
    // The dialog ends only on the finished report: Escape and window-manager closes ask the
    // work to stop when it may be cancelled, and do nothing otherwise.
    void OnCancel() override;
    bool OnClose() override;

private:
    void ShowProgress(int percent, const QString& text);
    void CloseOnFinished();
    void AddCancelButton();

    QLabel* m_staticInfo = nullptr;          // label 22007
    QProgressBar* m_progressCtrl = nullptr;  // bar 22006
    CVelmoraBTN* m_cancelBtn = nullptr;      // button 22008, only with a cancel request
    std::function<void()> m_cancelRequest;
    bool m_bCancelRequested = false;
    QString m_strInfo;                       // the progress text format
    WorkFn m_pfnWork = nullptr;
    void* m_pWorkArgument = nullptr;
    std::atomic<int> m_nLastPos{0};
    std::atomic<bool> m_bInit{false};
    // Reports reach the widgets as queued calls through it (shared with the older module's
    // progress dialogs); detached when the dialog goes away.
    std::shared_ptr<CProgressDelivery> m_delivery;
};
