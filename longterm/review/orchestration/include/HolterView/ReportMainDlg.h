// CReportMainDlg: the report page of an open long-term case (template 45501). The physician
// writes the conclusion of the case's day, helped by conclusion terms (the language's term
// file) and conclusion templates (the report ini), sees and replaces the signature picture and
// chooses the report pages, a choice kept in the report ini. Templates are expanded with the
// case's values (ConclusionTemplate.h). With client type 0 the page only shows: the conclusion
// and the template list are disabled and the editing buttons hidden, and the edit operations
// refuse in code as well.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QImage>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CHolterReportInterface;
class CPrintInfo;
class QCheckBox;
namespace platform::ui {
class DeviceContext;
}
class QComboBox;
class QListWidget;
class QPlainTextEdit;

inline constexpr unsigned IDD_REPORT_MAIN = 45501;

class HOLTERVIEW_EXPORT CReportMainDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // Template commands of the template list's menu.
    enum ETemplateCommand { kAppend = 46001, kInsert, kReplace, kNew, kModify, kDelete };

    explicit CReportMainDlg(QWidget* parent = nullptr);
    ~CReportMainDlg() override;

    void OnInitDialog();

    // The stored conclusion of the day, or the expanded default template when none is stored.
    void ShowDiagnosis();
    bool IsDiagnosisChanged() const;
    // Stores the shown conclusion in the open case; false (and a message) when it is too long or
    // the case's data file names no day 1 to 3.
    bool SaveDiagnosis();
    // Asks, then empties the conclusion of the day; false when not confirmed or refused.
    bool ClearDiagnosis();

    void LoadTerms();
    void FillTermCombo();
    // Inserts the term of a combo row at the end of the conclusion's selection.
    void OnTermChosen(int row);

    void FillTemplateList();
    // The text of a template row: row 0 the language's default template, others by name, both
    // expanded with the lead names and the case's values.
    std::string TemplateRowText(int row) const;
    // Runs a template command on the selected row; false when nothing was done.
    bool OnTemplateCommand(int command);
    // Commands the template menu offers for a row (row 0 only the first three).
    std::vector<int> TemplateMenuCommands(int row) const;

    void InitPageList();
    void OnPageRow(int row);
    void OnAllPages();
    std::string PageChoice() const;

    // Shows the picture of a file in the signature control: false when it cannot be loaded.
    bool DrawSignature(const QString& path);
    // Takes a picture file as the signature: stored as BMP under the data folder's "Signatrue".
    bool ImportSignature(const QString& file);

    const std::array<std::string, 3>& LeadNames() const { return m_leadNames; }
    const std::vector<std::string>& Terms() const { return m_terms; }
    const std::filesystem::path& ReportIni() const { return m_reportIni; }
    const std::optional<std::filesystem::path>& TermFile() const { return m_termFile; }
    QString SignatureFile() const { return m_signatureFile; }
    bool MayEdit() const;

    int m_bNoSaveOnDestroy = 0;

    // --- output: preview and print through the report library's print frame, PDF and images ---
    // Runs the pending analyses the checked pages need; false (and a message) when no page is
    // checked.
    bool CheckReportPages();
    // Rebuilds the page entries (ReportOutput.h) from the checked rows; their number.
    int BuildPageList();
    const std::vector<int>& PageEntries() const { return m_pageEntries; }
    // Draws the entry of the current page of `info` (nothing outside the entries); 0.
    intptr_t OnPrintPage(platform::ui::DeviceContext* dc, CPrintInfo* info);
    // 2 (landscape) for an existing entry of kind 14 or 18, else 1.
    int OnPrintPageOrientation(const CPrintInfo* info) const;
    // The preview of the checked pages (nothing without a printer: the frame says so).
    void OnPreview();
    // Asks for a file and writes the checked pages as one PDF (toImages 0) or one PNG a page
    // (toImages 1) on the long-term pool, under the progress dialog; then the notice or message.
    // False when nothing was written.
    bool SaveReportFiles(int toImages);
    // Writes the report as a PDF beside the case's data file (the settings' naming rule) on the
    // long-term pool without waiting; false when no page is checked or no file name results.
    bool SaveReportToCaseFolder();
    // The save button: conclusion, GDT answer when a request waits, PDF in the case folder.
    void OnSaveReport();
    // Waits until a running save job has ended; the result of the last job. On the GUI thread
    // a job still drawing is waited for behind a progress dialog (the window keeps painting).
    bool WaitForSave();
    std::string OutputPath() const { return m_outputPath; }
    // What a save job works on, taken on the GUI thread when it starts.
    struct SSaveJob;

    // The page set that draws the pages: the report library's direct-drawing set unless another
    // is given (null restores it).
    void SetPageSet(CHolterReportInterface* pages) { m_pageSet = pages; }
    // The save-file dialog: given the title, the offered name and whether a PDF is saved, the
    // chosen path or an empty text. A test puts a hook in place of the dialog (an empty function
    // restores it). Returns the previous hook.
    using SaveFileChooser = std::function<QString(const QString& title, const QString& name, bool pdf)>;
    static SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);

    // Message 1178 enables the template list at its second arrival; 1190 is answered with 0.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitButtons();
    void ApplyRights();
    void InitSignature();
    void InsertAtSelectionEnd(const QString& text);
    void PutCaretAtEnd();
    void SavePageChoice();
    void ShowMessage(unsigned text, unsigned caption, int layout) const;
    // The term editor and the template editor (modal).
    void OnEditTerms();
    bool RunTemplateEditor(int mode, const std::string& name);

    void ShowTemplateMenu(int row);

    CHolterReportInterface* PageSet() const;
    // Starts the save job of the current page list; `progress` (may be null) follows it.
    void StartSaveJob(bool toImages, QWidget* progress);

    std::vector<int> m_pageEntries;
    std::map<int, int> m_afMinutes;
    int m_afSeconds = 0;
    int m_afEpisodes = 0;
    std::string m_outputPath;
    int m_imageOutput = 0;
    std::shared_ptr<SSaveJob> m_job;
    CHolterReportInterface* m_pageSet = nullptr;

    bool m_bInited = false;
    int m_templateMessages = 0;
    QSize m_reference;
    std::string m_joinedTerms;
    std::vector<std::string> m_terms;
    std::filesystem::path m_reportIni;
    std::optional<std::filesystem::path> m_termFile;
    std::array<std::string, 3> m_leadNames;
    int m_language = 0;
    QImage m_signature;
    QString m_signatureFile;

    QPlainTextEdit* m_edit = nullptr;
    QComboBox* m_termCombo = nullptr;
    QListWidget* m_templates = nullptr;
    QListWidget* m_pages = nullptr;
    QCheckBox* m_allPages = nullptr;
};
