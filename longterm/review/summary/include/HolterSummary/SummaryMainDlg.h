// CSummaryMainDlg: the summary tables page, where the physician checks and corrects the
// whole-recording summary before the report is printed. Every value comes from the engine's
// summary record SOverViewInfo (shown field by field by its byte offset, the layout the result
// file stores), most can be overwritten, and Save writes the page back into the engine's record,
// from which the result file and the printed summary page take them. Print saves and prints the
// report library's summary page.
#pragma once

#include <HolterResults.h>
#include <HolterSummary/HolterSummaryExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <cstdint>
#include <map>

class CVelmoraBTN;

inline constexpr unsigned IDD_SUMMARY_MAIN_DLG = 47502;
inline constexpr int IDC_SUMMARY_SAVE = 48638;
inline constexpr int IDC_SUMMARY_PRINT = 48737;
// Shows the summary again from the engine (no part of the module sends it).
inline constexpr uint32_t WM_SUMMARY_REFRESH = 1178;

class HOLTERVIEW_EXPORT CSummaryMainDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CSummaryMainDlg(QWidget* parent = nullptr);
    ~CSummaryMainDlg() override;

    void OnInitDialog();
    // Reads the engine's record into the working copy and fills every control.
    void ShowSummary();
    // Writes the fields whose control the physician changed since they were shown (or last
    // saved) into the engine's record, then copies it into the working copy.
    void OnBnClickedSave();
    // Saves, then prints the summary page through the print-preview frame.
    void OnBnClickedPrint();
    // The share update of an edit that lost the focus (only the eight count edits have one).
    void OnEditKillFocus(int controlId);

    // Puts a "%H:%M:%S" text into a time picker; a text that is no time leaves it without one.
    void SetTimeCtrl(const QString& text, int controlId);
    // The sample index of a clock picker's time within the 24 hours after the begin time.
    int GetTimeCtrlPoint(int controlId) const;

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The text a control shows (labels, edits, pickers); empty for an unknown id.
    QString ControlText(int controlId) const;
    void SetControlText(int controlId, const QString& text);
    const SOverViewInfo& WorkingCopy() const { return m_info; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitEdits();
    void ShowSTTable();
    void ResizeItem(int controlId, int cx, int cy);
    void WriteCountShare(int labelId, int count, int total);
    // The texts of the value controls as shown now, and whether one differs from them.
    void KeepShownTexts();
    bool ControlChanged(int controlId) const;
    // Opens the print frame; without one on this system it takes the no-printer way.
    void PrintSummaryPage();

    bool m_bInit = false;
    int m_nHeight = 0;
    int m_nWidth = 0;
    SOverViewInfo m_info{};
    std::map<int, QString> m_shownTexts;
};
