// CAbpDiagnosisDlg: the report page of the ABP review (template 51511, page 10 of the main
// dialog, button "报告"). The doctor writes the conclusion of the open case next to a reusable
// template text, copies text between the two through the clipboard, checks the report items
// and previews, prints or exports them as a PDF file.
//
// The conclusion is the open case record's conclusion (CPatientManager); saving it also sets the
// record's analysis time and writes the checked items as the conclusion PDF beside the recording,
// named by the PDF file-naming rule. The template and the item choice are the ABP system
// settings (CEnvSingleton). A text of 1000 characters or more is refused and stays modified.
//
// Preview and printing go through HolterReport's print frame, which asks the page for the page
// count (2026) and each page (2025); the pages are drawn by CAbpPrintMgr. "生成PDF" draws each
// A4 page into an image at the screen's resolution, saves the images in a private temporary
// folder (removed afterwards) and joins them into the chosen file, while the batch-PDF progress
// bar runs modally on the GUI thread.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <HolterBase/OleDateTime.h>
#include <HolterReport/PrintInfo.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAbpDiagnosisPdfProcessDlg;
class CVelmoraBTN;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_ABP_DIAGNOSIS = 51511;
inline constexpr int IDC_ABP_DIAG_CONCLUSION_GROUP = 52681;
inline constexpr int IDC_ABP_DIAG_REPORT_GROUP = 52682;
inline constexpr int IDC_ABP_DIAG_CONCLUSION = 52683;
inline constexpr int IDC_ABP_DIAG_SAVE_CONCLUSION = 52684;
inline constexpr int IDC_ABP_DIAG_CLEAR_CONCLUSION = 52685;
inline constexpr int IDC_ABP_DIAG_TEMPLATE = 52686;
inline constexpr int IDC_ABP_DIAG_TEMPLATE_LABEL = 52687;
inline constexpr int IDC_ABP_DIAG_READ_CONCLUSION = 52688;
inline constexpr int IDC_ABP_DIAG_SAVE_TEMPLATE = 52689;
inline constexpr int IDC_ABP_DIAG_CLEAR_TEMPLATE = 52690;
inline constexpr int IDC_ABP_DIAG_COPY = 52692;
inline constexpr int IDC_ABP_DIAG_PASTE = 52693;
inline constexpr int IDC_ABP_DIAG_READ_TEMPLATE = 52694;
inline constexpr int IDC_ABP_DIAG_CONSULTATION = 52697;
inline constexpr int IDC_ABP_DIAG_SELECT_ALL = 52722;
inline constexpr int IDC_ABP_DIAG_ITEMS = 52723;
inline constexpr int IDC_ABP_DIAG_PREVIEW = 52724;
inline constexpr int IDC_ABP_DIAG_MAKE_PDF = 52725;
inline constexpr int IDC_ABP_DIAG_SAVE_ITEMS = 52726;
inline constexpr int IDC_ABP_DIAG_LOAD_ITEMS = 52728;

class VELMORAABPMAJOR_EXPORT CAbpDiagnosisDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // The report items in list order; the index is the item kind of the page list.
    enum EReportItem : int {
        eItemSummary = 0,
        eItemTrend = 1,
        eItemHistogram = 2,
        eItemPie = 3,
        eItemDifferential = 4,
        eItemStdDev = 5,
        eItemMeasureData = 6,
        eItemPoint = 7,
        eItemWave = 8,
    };
    static constexpr int kItemCount = 9;
    // Texts of 1000 characters or more are refused.
    static constexpr int kMaxTextLength = 1000;

    explicit CAbpDiagnosisDlg(QWidget* parent = nullptr);
    ~CAbpDiagnosisDlg() override;

    // The save-file question of "生成PDF": given the owner, the suggested path (folder of the
    // recording and the default name), the chosen path, or "" for cancel. Tests answer it; an
    // empty function restores the system's dialog. Returns the previous one.
    using SaveFileChooser = std::function<QString(QWidget* owner, const QString& suggested)>;
    static SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);
    // The local time the page uses for the analysis time and the default PDF name; an empty
    // function restores the system clock. Returns the previous one.
    using Clock = std::function<COleDateTime()>;
    static Clock SetClock(Clock clock);
    // The older long-term data controller's data-file path setter (CFileCtrlEx::SetWavePath),
    // installed by that host; without it "生成PDF" sets nothing. Returns the previous one.
    using WavePathSetter = std::function<void(const std::string& path)>;
    static WavePathSetter SetWavePathSetter(WavePathSetter setter);

    // Button handlers.
    void OnBnClickedSaveConclusion();
    void OnBnClickedClearConclusion();
    void OnBnClickedReadConclusion();
    void OnBnClickedSaveTemplate();
    void OnBnClickedClearTemplate();
    void OnBnClickedReadTemplate();
    void OnBnClickedCopy();
    void OnBnClickedPaste();
    void OnBnClickedSelectAll();
    void OnBnClickedSaveReportSettings();
    void OnBnClickedLoadReportSettings() { LoadReportSettings(); }
    void OnBnClickedPreviewPrint();
    void OnBnClickedMakePdf();
    void OnBnClickedViewConsultation();
    // Toggles the current item of the list; unchecking one clears "全选".
    void OnReportItemToggle();

    // Rebuilds the page list from the checked items: (page index << 16) | item kind, in list
    // order; returns its length.
    int OnPreparePages();
    // Draws entry (current page - 1) of the page list; 1 when there is no such entry, else 0.
    intptr_t OnPrintPage(platform::ui::DeviceContext* dc, CPrintInfo* info);
    // Writes the checked items as A4 pages into the PDF at `path` (UTF-8); nothing when no page
    // image could be made.
    void RenderReportToPdf(const std::string& path);
    // The conclusion PDF's path by the file-naming rule, then the checked items written to it.
    void WriteConclusionPdf();
    // Beside the recording's data file; "" for a case without one (nothing is written then).
    std::string ConclusionPdfPath() const;
    // The default name of "生成PDF": name-user-yyyymmddhhmmss.pdf, made a plain file name.
    QString DefaultPdfName() const;
    // When the page is hidden: asks to save a changed conclusion, then a changed template.
    void AskSaveChanges();
    void LoadReportSettings();
    void LoadConclusion();

    const std::vector<int32_t>& PageList() const { return m_pages; }
    const std::string& LastConclusionPdf() const { return m_conclusionPdf; }
    bool ConclusionModified() const { return m_conclusionModified != 0; }
    bool TemplateModified() const { return m_templateModified != 0; }
    QPlainTextEdit* ConclusionEdit() const { return m_conclusion; }
    QPlainTextEdit* TemplateEdit() const { return m_template; }
    QListWidget* ItemList() const { return m_items; }
    QCheckBox* SelectAllBox() const { return m_selectAll; }
    // The open progress bar of "生成PDF" (null when none is open).
    CAbpDiagnosisPdfProcessDlg* ProgressDialog() const { return m_progress; }

    // WM_HOLTER_PRINT_PREPARE, WM_HOLTER_PRINT_PAGE and WM_ABP_REANALYSIS.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitControls();
    void SkinControls();
    void LayoutControls();
    void ConnectControls();
    // Selection tracking: the focused edit becomes the tracked one, its selection the text
    // "复制" copies.
    void TrackSelection();
    void OnEditLostFocus(QPlainTextEdit* edit);
    // The wave item's text: "血压波形图-<readings marked for printing>", at first and after a
    // re-analysis alike.
    QString WaveItemText() const;
    void SetItemChecked(int item, bool checked);
    bool ItemChecked(int item) const;
    void ShowInfo(const QString& text, unsigned captionId);
    // "失败!字符总长度必须小于1000！".
    void ShowTooLong();
    bool AskOkCancel(unsigned textId, unsigned captionId);
    void DisableConclusionControls();
    COleDateTime Now() const;
    template <class T>
    T* Child(int id) const;

    QPlainTextEdit* m_conclusion = nullptr;
    QPlainTextEdit* m_template = nullptr;
    QListWidget* m_items = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QPointer<QPlainTextEdit> m_tracked;
    QString m_selection;
    int32_t m_conclusionHasFocus = 0;
    int32_t m_templateHasFocus = 0;
    int32_t m_conclusionModified = 0;
    int32_t m_templateModified = 0;
    int32_t m_reloadPending = 0;
    int32_t m_initialised = 0;
    bool m_loadingTexts = false;
    QPointer<CAbpDiagnosisPdfProcessDlg> m_progress;
    std::vector<int32_t> m_pages;
    std::string m_conclusionPdf;
};
