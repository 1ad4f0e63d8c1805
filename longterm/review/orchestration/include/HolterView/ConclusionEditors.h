// The two editors of the report page: CEditTemplateDlg (template 45522) writes a named
// conclusion template into the report ini, with report field tokens inserted from a list;
// CEditTermDlg (template 45502) writes the conclusion terms, one a line, into the language's
// term file. Both ask the report page to reload after a save.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <filesystem>
#include <string>

class CReportMainDlg;
class QListWidget;
class QPlainTextEdit;

inline constexpr unsigned IDD_EDIT_TEMPLATE = 45522;
inline constexpr unsigned IDD_EDIT_TERM = 45502;

namespace holter_view {
// The list text of report field `field` (0 to 101); empty for any other.
std::string ReportFieldName(int field);
// The token of a field: its label (the list text up to its first ":" or "：", all of it for
// field 99), "[#", the list text, "-", the field number, "]".
std::string ReportFieldToken(int field, const std::string& listText);
// Whether a caret at `caret` of `text` stands inside a token ("[" before it with no "]"
// between).
bool CaretInsideToken(const QString& text, int caret);
}  // namespace holter_view

class HOLTERVIEW_EXPORT CEditTemplateDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CEditTemplateDlg(QWidget* parent = nullptr);
    ~CEditTemplateDlg() override;

    CReportMainDlg* m_pReportDlg = nullptr;
    int m_nEditMode = 0;              // 0 new template, 1 modify m_strTemplateName
    std::string m_strTemplateName;
    std::filesystem::path m_strReportIni;

    // True when a template of this name exists, whatever its letter case.
    bool IsTemplateExist(const std::string& name) const;
    // Inserts the token of the selected field at the caret; false when refused or none.
    bool InsertField();
    // Checks and writes the template; true when written (the dialog then ends with IDOK).
    bool OnSave();

protected:
    void OnInitDialog() override;

private:
    QPlainTextEdit* m_text = nullptr;
    QListWidget* m_fields = nullptr;
};

class HOLTERVIEW_EXPORT CEditTermDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CEditTermDlg(QWidget* parent = nullptr);
    ~CEditTermDlg() override;

    std::filesystem::path m_strTermFile;   // empty: the language has no term file
    std::string m_strTerms;                // the terms, each followed by CR LF
    CReportMainDlg* m_pReportDlg = nullptr;

    // Writes the lines of the edit as the terms; false when nothing changed or the write failed
    // (the user is told which).
    bool OnSave();

protected:
    void OnInitDialog() override;

private:
    QPlainTextEdit* m_edit = nullptr;
};
