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
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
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
