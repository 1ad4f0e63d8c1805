// CDlgAutoSaveSetting: the modal dialog (template 1494) that sets how many ECG strips the
// analyses save automatically per kind of event (42 counts of 0 to 99999), three on/off switches
// (long RR, fastest and slowest heart rate) and the sort type of the saved strips. It has no OK
// and no Cancel: closing it in any way (exit button, Escape, the window manager) stores what it
// shows. "Default" (1518) stores the defaults at once and shows them; "zero" (1517) only sets the
// screen to 0.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

struct SAutoSaveSegmentCnt;

inline constexpr unsigned IDD_AUTOSAVE_SETTING = 1494;
inline constexpr int IDC_AUTOSAVE_ZERO = 1517;
inline constexpr int IDC_AUTOSAVE_DEFAULT = 1518;
inline constexpr int IDC_AUTOSAVE_LONGRR = 1556;
inline constexpr int IDC_AUTOSAVE_FASTEST = 1557;
inline constexpr int IDC_AUTOSAVE_SLOWEST = 1558;
inline constexpr int IDC_AUTOSAVE_SORT = 1559;

class HOLTERWIDGETS_EXPORT CDlgAutoSaveSetting : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // One counted event kind: its event type (-1: the user-defined events), row label and edit.
    struct CountRow {
        int eventType;
        int labelId;
        int editId;
        int32_t SAutoSaveSegmentCnt::*field;
    };
    static const CountRow kCountRows[42];

    explicit CDlgAutoSaveSetting(QWidget* parent = nullptr);
    ~CDlgAutoSaveSetting() override;

    void OnInitDialog() override;

protected:
    void InitStaticText();
    void SubClassCtrl();
    void InitCtrlValue();
    void OnBnClickedButtonZero();
    void OnBnClickedButtonDefault();
    // Reads the screen into the settings record and stores it.
    void SaveSettingItem();
    // Every way of closing ends here: the values shown are stored first.
    void OnCancel() override;
};
