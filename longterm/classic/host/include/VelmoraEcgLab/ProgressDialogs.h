// The progress dialogs of the older long-term review module. Each is a small modal dialog on
// the skinned dialog base that, when it opens, hands the data controller (or the older HRV data
// manager) a progress callable bound to itself, starts one pool job, shows what the job
// reports and closes itself on the job's final report:
//   CAllAnaProgress       one analysis again (QT, ST, long HRV, overview, events)
//   CDlgReadPercent       reading the result file, importing or exporting a case
//   CDlgAnsProgress       the quick pre-analysis, the whole analysis or writing the result file
//   CReadOrgDataDlg       reading the case's first saved results
//   CReadDataProgressDlg  loading or clearing the wave data of a template
//
// The callables run on the job's thread. They touch no widget: every change of the text and the
// bar, and the end of the dialog, travels to the dialog's thread as a queued call
// (CProgressDelivery, shared with the newer module's progress dialog). When the modal run has
// ended the dialog hands the controller an empty callable and detaches its delivery, so a report
// that comes later, even from a job still running, changes nothing. A close request (the window
// manager's close) ends every one of them with IDOK.
//
// Texts are numbers of the module's string table (holter_ui::LibText); layouts are the dialog
// templates 12663, 285, 16502, 16503 and 18535.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CFileCtrlEx;
class CProgressDelivery;
class QLabel;
class QProgressBar;

// Dialog templates and their controls.
inline constexpr unsigned IDD_ALL_ANA_PROGRESS = 12663;
inline constexpr int IDC_ALL_ANA_PROGRESS_BAR = 13010;
inline constexpr int IDC_ALL_ANA_PROGRESS_TEXT = 13011;
inline constexpr unsigned IDD_READ_PERCENT = 285;
inline constexpr int IDC_READ_PERCENT_BAR = 1230;
inline constexpr int IDC_READ_PERCENT_TEXT = 1266;
inline constexpr unsigned IDD_ANS_PROGRESS = 16502;
inline constexpr int IDC_ANS_PROGRESS_BAR = 16003;
inline constexpr int IDC_ANS_PROGRESS_TEXT = 16004;
inline constexpr unsigned IDD_READ_ORG_DATA = 16503;
inline constexpr int IDC_READ_ORG_DATA_BAR = 16052;
inline constexpr unsigned IDD_READ_DATA_PROGRESS = 18535;
inline constexpr int IDC_READ_DATA_PROGRESS_BAR = 19022;
inline constexpr int IDC_READ_DATA_PROGRESS_TEXT = 19023;

// Window messages of the template-wave jobs (WM_USER + 168: wParam a count, lParam a total) and
// the one CReadDataProgressDlg posts to itself to start its job (WM_USER + 500).
inline constexpr uint32_t WM_TEMPLATE_WAVE_PROGRESS = 1192;
inline constexpr uint32_t WM_READ_DATA_START = 1524;

// The shared part of the five dialogs: the progress bar (range 0..100) and the static text of
// the template, the delivery of reports to the dialog's thread, the end of the modal run.
class VELMORAECGLAB_EXPORT CVelmoraProgressBaseDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    ~CVelmoraProgressBaseDlg() override;

    // The modal run; afterwards the callable is handed back empty and no report arrives.
    int DoModal() override;
    // The close request ends the dialog with IDOK.
    bool OnClose() override;

    QProgressBar* ProgressBar() const { return m_progress; }
    QLabel* StaticText() const { return m_static; }

Q_SIGNALS:
    // The bar or the static text changed on the dialog's thread (`text` is the static text).
    void ProgressShown(int percent, const QString& text);

protected:
    CVelmoraProgressBaseDlg(unsigned templateId, int barId, int textId, QWidget* parent);

    // The base dialog's opening, then the controls found and the bar's range set.
    void OnInitDialog() override;
    // Hands the controller (or the HRV data manager) an empty callable in place of the
    // dialog's; called once the modal run has ended.
    virtual void ReleaseCallBack();

    // Runs `report` while the dialog takes reports (on the caller's thread); the dialog's end
    // waits for a report under way. Whether it ran.
    bool WhileReporting(const std::function<void()>& report);
    // A callable for the controller that passes each report to `report` while the dialog takes
    // reports and answers true.
    std::function<bool(int, int)> MakeCallBack(std::function<void(int kind, int percent)> report);
    // Queued changes and ends (any thread; nothing once the run has ended).
    void PostShow(int percent, bool setText, const QString& text, bool setBar);
    void PostEnd(int code);
    // Ends the modal run once (the dialog's thread); whether it has ended.
    void End(int code);
    bool HasEnded() const { return m_bEnded; }

private:
    void Show(int percent, bool setText, const QString& text, bool setBar);

    int m_barId;
    int m_textId;
    QProgressBar* m_progress = nullptr;
    QLabel* m_static = nullptr;
    std::shared_ptr<CProgressDelivery> m_delivery;
    bool m_bEnded = false;
};

class VELMORAECGLAB_EXPORT CAllAnaProgress : public CVelmoraProgressBaseDlg {
    Q_OBJECT

public:
    enum EAnalType : int {
        ANALTYPE_QT = 0,
        ANALTYPE_ST = 1,
        ANALTYPE_HRV = 2,  // the long HRV, through the older HRV data manager
        ANALTYPE_OVERVIEW = 3,
        ANALTYPE_EVENT = 4,
    };

    explicit CAllAnaProgress(QWidget* parent = nullptr);
    ~CAllAnaProgress() override;

    // The analysis to run; set before the dialog is run.
    void SetAnalType(EAnalType type);
    // Loads the title and the format text of the type, shows the title, installs the callable
    // and starts the job (called by OnInitDialog).
    void StartAnalysis(EAnalType type);
    // The progress callable (the job's thread): a percent other than the last one shown goes to
    // the text and the bar; (11, 100) ends the dialog with IDOK, kind 11 otherwise with IDCANCEL.
    bool AnaProc(int kind, int percent);

    void OnInitDialog() override;

protected:
    // Enter and Escape do nothing.
    void OnOK() override;
    void OnCancel() override;
    void ReleaseCallBack() override;

private:
    EAnalType m_eType = ANALTYPE_QT;
    QString m_strTitle;
    QString m_strFormat;
    std::atomic<int> m_nLastPercent{0};
};

// The reading dialogs' shared part: the case they open and the controller's read callable.
class VELMORAECGLAB_EXPORT CVelmoraReadProgressDlg : public CVelmoraProgressBaseDlg {
    Q_OBJECT

public:
    ~CVelmoraReadProgressDlg() override;

    void SetCase(const SDiagnosisInfo& info);

protected:
    CVelmoraReadProgressDlg(unsigned templateId, int barId, int textId);

    // Installs `report` as the controller's read callable, gives the case to the open-case
    // singleton and the controller its begin time, recording and wave description.
    void OpenCaseForReading(std::function<void(int kind, int percent)> report);
    void ReleaseCallBack() override;

private:
    SDiagnosisInfo m_diagnosisInfo;
};

class VELMORAECGLAB_EXPORT CDlgReadPercent : public CVelmoraReadProgressDlg {
    Q_OBJECT

public:
    CDlgReadPercent();
    ~CDlgReadPercent() override;

    // 0 reads the result file, 1 imports, 2 exports the case.
    CDlgReadPercent& SetMode(int mode);
    void SetTitleText(const QString& text);
    void SetInfoText(const QString& text);
    // Whether the job reported 100 (read after the modal run).
    bool IsFinished() const { return m_bFinished.load(); }

    // The progress callable (the job's thread; the kind is not looked at): -1 ends the dialog,
    // 100 sets the finished flag and ends it, any other percent goes to the bar.
    bool OnReadPercent(int kind, int percent);

    void OnInitDialog() override;

private:
    QString m_strTitle;
    QString m_strInfo;
    int m_nMode = 0;
    std::atomic<bool> m_bFinished{false};
};

class VELMORAECGLAB_EXPORT CDlgAnsProgress : public CVelmoraProgressBaseDlg {
    Q_OBJECT

public:
    CDlgAnsProgress();
    ~CDlgAnsProgress() override;

    // 0 the quick pre-analysis, 1 the whole analysis (the default), 2 writing the result file.
    CDlgAnsProgress& SetMode(int mode);

    // The progress callable (the job's thread): the step text of the kind with the percent (an
    // empty text for a kind without one) and the percent go to the text and the bar; (11, 100)
    // ends the dialog with IDOK, kind 11 otherwise with IDCANCEL.
    bool OnAnalysisPercent(int kind, int percent);

    void OnInitDialog() override;

protected:
    // Enter and Escape do nothing.
    void OnOK() override;
    void OnCancel() override;
    void ReleaseCallBack() override;

private:
    CFileCtrlEx* m_pFileCtrl;
    int m_nMode = 1;
};

class VELMORAECGLAB_EXPORT CReadOrgDataDlg : public CVelmoraReadProgressDlg {
    Q_OBJECT

public:
    CReadOrgDataDlg();
    ~CReadOrgDataDlg() override;

    // The progress callable (the job's thread): the percent goes to the bar; 100 or -1 ends the
    // dialog.
    bool OnReadPercent(int kind, int percent);

    void OnInitDialog() override;
};

class VELMORAECGLAB_EXPORT CReadDataProgressDlg : public CVelmoraProgressBaseDlg {
    Q_OBJECT

public:
    CReadDataProgressDlg();
    ~CReadDataProgressDlg() override;

    void SetWaveType(EWaveType lead);
    void SetRPositions(const std::vector<int>& positions);
    // The window of 164 samples around each R.
    void SetWindowLength();
    // Clears the template wave data instead of loading it.
    void SetClearMode();

    void OnInitDialog() override;
    // 1524 starts the job; 1192 counts the jobs' reports (see the class comment above).
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

private:
    void StartJob();
    void OnTemplateWaveProgress(intptr_t count, intptr_t total);
    void ShowPercent(int percent);

    EWaveType m_eLead = WAVE_I;
    std::vector<int> m_vecRPos;
    int m_nWindowLength = 0;
    int m_nMode = 0;
    int m_nLastPercent = 0;
    QString m_strFormat;
    int m_nJobsExpected = 0;
    int m_nJobsFinished = 0;
    int64_t m_nBeatsDone = 0;
};
