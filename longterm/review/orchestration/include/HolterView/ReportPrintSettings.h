// The print settings of the long-term report (section "PrintSet" of the report ini): the print
// settings dialog (template 45719) with its strip-lead dialog (45717), its 12-lead selection
// (45718) and the full-disclosure settings (45728). Every dialog that writes keys also reloads
// the settings record, so the next print uses what was chosen.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;

inline constexpr unsigned IDD_REPORT_PRINT_SET = 45719;
inline constexpr unsigned IDD_THREE_STRIP_LEADS = 45717;
inline constexpr unsigned IDD_SELECT_LEADS = 45718;
inline constexpr unsigned IDD_FULL_VIEW_SET = 45728;

namespace holter_view {

// The name of a 12-lead index ("Ⅰ", "Ⅱ", "Ⅲ" with the Roman numeral characters, "aVR" … "V6");
// empty outside 0 to 11. LeadOfName turns a name back (-1 for none).
std::string StripLeadName(int lead);
int LeadOfName(const std::string& name);

// The start times ("%H:%M") of the full-disclosure pages of P minutes: the begin (seconds after
// its midnight), then every page boundary until the page that holds the end (begin + length).
std::vector<std::string> FullViewFragmentLabels(int64_t beginSecondOfDay, int64_t lengthSeconds,
                                                int minutesPerPage);

// The length the fragments cover: the data file's length in whole seconds for a one-day case or
// the last day of a case, else one day. The day number is the recording's one rule.
int64_t FullViewLengthSeconds(const std::string& dataFile, int dayCount, int64_t fileBytes, int leads,
                              int sampleRate);

}  // namespace holter_view

class HOLTERVIEW_EXPORT CReportPrintSetNewDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CReportPrintSetNewDlg(QWidget* parent = nullptr);
    ~CReportPrintSetNewDlg() override;

    // Writes the nine keys in order, reloads the settings record and closes with IDOK.
    void OnSave();

protected:
    void OnInitDialog() override;
};

class HOLTERVIEW_EXPORT CThreeFragLeadDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CThreeFragLeadDlg(QWidget* parent = nullptr);
    ~CThreeFragLeadDlg() override;

    // Moves the selected available lead to the chosen ones; false when three are chosen or none
    // is selected.
    bool OnAdd();
    bool OnRemove();
    void OnOK();

    int m_lead[3] = {-1, -1, -1};

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
};

class HOLTERVIEW_EXPORT CSelLeadDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CSelLeadDlg(QWidget* parent = nullptr);
    ~CSelLeadDlg() override;

    void OnOK();

    int m_flag[12] = {};

protected:
    void OnInitDialog() override;

private:
    void OnLead(int lead);
    void OnAll();
};

class HOLTERVIEW_EXPORT CFullViewSetDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CFullViewSetDlg(QWidget* parent = nullptr);
    ~CFullViewSetDlg() override;

    // Rebuilds the page list for the minutes per page and checks the stored pages.
    void FillTimeFragments();
    void OnSave();

    int m_minutes = 15;

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_fragments = nullptr;
};
