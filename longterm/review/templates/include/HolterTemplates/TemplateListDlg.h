// CTemplateListDlg: the narrow column at the upper right of the template page. It lists the
// all-templates entry, the 18 built-in template types and the user-defined templates (ascending
// key); choosing an entry tells the page (message 1127) which template type the tile panel is to
// show. It changes no data.
//
// Every row carries its template type, so a user template is sent by its key: two user
// templates may share a display name.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/TemplateBaseDlg.h>

class QLabel;
class QListWidget;

inline constexpr unsigned IDD_TEMPLATE_LIST = 18506;
inline constexpr int IDC_TEMPLATE_LIST_BOX = 19008;
inline constexpr int IDC_TEMPLATE_LIST_TITLE = 19021;

class HOLTERVIEW_EXPORT CTemplateListDlg : public CTemplateBaseDlg {
    Q_OBJECT

public:
    explicit CTemplateListDlg(QWidget* parent = nullptr);
    ~CTemplateListDlg() override;

    // Makes the list a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Fills the list, selects the chosen entry (the all-templates entry at start), hides the two
    // buttons and lays the controls out.
    void OnInitDialog();
    // The entries: the all-templates text, the built-in names, the user templates' names.
    void FillList();
    // Selects `position` without telling the page (the page's refresh selects position 0).
    void SelectPosition(int position);
    // The template type of a list position (-1 for the all-templates entry and outside the list).
    int TypeAt(int position) const;
    // A choice of `position`: the page receives message 1127 with its template type.
    void OnSelChange(int position);

    QListWidget* List() const { return m_pList; }
    QLabel* Title() const { return m_pTitle; }
    // The list position less 1 of the last choice.
    int ChosenEntry() const { return m_nChosen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QListWidget* m_pList = nullptr;
    QLabel* m_pTitle = nullptr;
    int m_nChosen = 0;
    bool m_bLayoutReady = false;
};
