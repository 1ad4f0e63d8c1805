// The two progress windows of the ABP review module.
//
// CAbpImExport (template 51516): runs the export or the import of ABP backup packages
// (CAbpDataMgr::ExportAbpData / ImportAbpData) as one job of the long-term worker pool and shows
// how many cases are done. The job reports through the data manager's progress receiver, which
// posts WM_ABP_PROGRESS (1025) to the dialog: (done, failed) after every case, (-1, -1) at the
// end, which closes the dialog with IDOK. The job works on lists of its own; the dialog cannot
// be closed while it runs (a close, Escape or the exit button is refused until the final message).
//
// CAbpDiagnosisPdfProcessDlg (template 51672): a bare progress bar on the GUI thread, run
// modally, that a working thread drives through SetProcess; calls from another thread reach the
// dialog queued on its own thread. SetProcess(-1, ...) fills the bar and closes it with IDCANCEL.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;

inline constexpr unsigned IDD_ABP_IMEXPORT = 51516;
inline constexpr int IDC_ABP_IMEXPORT_PROGRESS = 52695;
inline constexpr int IDC_ABP_IMEXPORT_TEXT = 52698;
inline constexpr unsigned IDD_ABP_PDF_PROCESS = 51672;
inline constexpr int IDC_ABP_PDF_PROGRESS = 52731;

class VELMORAABPMAJOR_EXPORT CAbpImExport : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CAbpImExport(QWidget* parent = nullptr);
    ~CAbpImExport() override;

    // Mode 0: the packages to import into the work folder.
    void SetImportInfo(const std::string& workFolder, const std::vector<std::string>& packages);
    // Mode 1: the cases to export into the folder.
    void SetExportInfo(const std::string& folder, const std::vector<SDiagnosisInfo>& cases);
    // After an import: the imported cases.
    void GetDiaInfo(std::vector<SDiagnosisInfo>& out) const;

    // The data manager's calls of the jobs, on the calling thread (no part of the program uses them).
    void ImportData();
    void ExportData();

    // Whether the job was posted and its final message has not arrived.
    bool IsRunning() const { return m_running; }
    QLabel* TextLine() const { return m_text; }
    QProgressBar* ProgressBar() const { return m_progress; }

    void OnInitDialog() override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool OnClose() override;

protected:
    // WM_ABP_PROGRESS.
    intptr_t OnTransData(intptr_t done, intptr_t failed);
    void BeginTransData();
    // While the job runs, Escape and the exit button do nothing.
    void OnCancel() override;
    void OnBnClickedModalExitBtn() override;

private:
    struct Job;
    static long ExportProc(void* job);
    static long ImportProc(void* job);

    std::shared_ptr<Job> m_job;
    std::vector<SDiagnosisInfo> m_cases;
    int m_mode = -1;
    int m_total = 0;
    bool m_running = false;
    QLabel* m_text = nullptr;
    QProgressBar* m_progress = nullptr;
};

class VELMORAABPMAJOR_EXPORT CAbpDiagnosisPdfProcessDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CAbpDiagnosisPdfProcessDlg(QWidget* parent = nullptr);
    ~CAbpDiagnosisPdfProcessDlg() override;

    // One finished item as SetProcess(1, n); the end as SetProcess(-1, -1). Any thread.
    void SetProcess(int done, int total);

    // The accumulated position (the bar moves only by steps of a tenth of its range or more).
    int Position() const { return m_position; }
    QProgressBar* ProgressBar() const { return m_progress; }

    void OnInitDialog() override;

private:
    void ApplyProcess(int done, int total);

    QProgressBar* m_progress = nullptr;
    int m_position = 0;
    int m_rangeEnd = 100;
};
