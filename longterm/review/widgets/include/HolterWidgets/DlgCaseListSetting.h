// CDlgCaseListSetting: the modal dialog (template 1710) in which the user chooses the columns of
// the stand-alone case list, their order and widths. Columns 0 and 1 always stand first; the list
// offers columns 2 to 16, one line each with a tick (shown) and the value column << 16 | width.
// OK stores the lines into the case-list settings (order positions 2 to 16), closes the dialog and
// sends WM_HOLTER_REBUILD_COLUMNS to the owner of the dialog's owner window; Cancel, the exit
// button and Escape store nothing.
//
// SetButtonStyle is the push-button look every settings dialog gives its buttons.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <cstdint>

class CVelmoraBTN;
class CVelmoraEditTip;
class QListWidget;

inline constexpr unsigned IDD_CASELIST_SETTING = 1710;
inline constexpr int IDC_CASELIST_CHECKLIST = 1711;
inline constexpr int IDC_CASELIST_UP = 1714;
inline constexpr int IDC_CASELIST_DOWN = 1715;
inline constexpr int IDC_CASELIST_WIDTH_LABEL = 1716;
inline constexpr int IDC_CASELIST_WIDTH = 1718;
inline constexpr int IDC_CASELIST_OK = 1719;
inline constexpr int IDC_CASELIST_CANCEL = 1720;

// Rebuild the case list's columns (wParam 0, lParam 0).
inline constexpr uint32_t WM_HOLTER_REBUILD_COLUMNS = 1222;

class HOLTERWIDGETS_EXPORT CDlgCaseListSetting : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The title texts of the 17 case-list columns.
    static const unsigned CaseItemStrIndex[17];

    explicit CDlgCaseListSetting(QWidget* parent = nullptr);
    ~CDlgCaseListSetting() override;

    // Style 2, caps 4 and 4, 10 point weight 600 "微软雅黑", "button_%d.bmp" for states 0 to 3
    // (a picture that does not load leaves the state's old one).
    static void SetButtonStyle(CVelmoraBTN& button);

    void OnInitDialog() override;
    // WM_HOLTER_EDIT_KILLFOCUS from the width edit takes its value into the selected line.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    QListWidget* CheckList() const;
    CVelmoraEditTip* WidthEdit() const;

protected:
    void SubClassCtrl();
    void InitCtrlValue();
    void OnSelChangeCheckList();
    void OnEditKillFocus();
    void OnBnClickedButtonMoveUp();
    void OnBnClickedButtonMoveDown();
    void OnBnClickedButtonOK();

private:
    void Exchange(int row, int other);
    QListWidget* m_list = nullptr;
    CVelmoraEditTip* m_width = nullptr;
};
