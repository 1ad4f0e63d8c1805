// The two ABP settings dialogs, both editing groups of the "ConfigABP" settings of CEnvSingleton.
//
// CAbpAnalysisSetDlg (template 51505, "分析设置"): the analysis settings SAbpAnalysisArgu. "保存"
// makes the values current in memory, recomputes every reading of the open case from its cuff
// wave and all statistics (rewriting the case's result file), tells the owner (the review main
// dialog, WM_ABP_REANALYSIS with sender 11) and shows text 51647; the settings file is not
// written, and the review drops the values when it closes. "设为默认" writes the values, over
// the defaults, to the settings file without changing the open case. With the open case's
// client type 0 every value is shown and only "退出" works.
//
// CAbpSystemSetDlg (template 51520, "参数设置"): three switches of SAbpSystemSetting, stored in
// memory and in the settings file on "确定". A changed `AllDayThreshold` or `AnalysisByCount`
// recomputes the case only when a review holds the open case in the data manager and the client
// type is not 0; otherwise the switches are only stored (the dialog may run with no review open,
// over whatever case the data manager last held).
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/EnvSettings.h>

#include <QPointer>

class QCheckBox;
class QTimeEdit;
class CVelmoraEditEx;

inline constexpr unsigned IDD_ABP_ANALYSIS_SET = 51505;
inline constexpr int IDC_ABP_DAY_START = 52577;
inline constexpr int IDC_ABP_NIGHT_START = 52579;
inline constexpr int IDC_ABP_SYS_RATIO = 52582;
inline constexpr int IDC_ABP_DIA_RATIO = 52583;
inline constexpr int IDC_ABP_DAY_SYS_UP = 52590;  // 52590 .. 52601: the six max/min pairs
inline constexpr int IDC_ABP_SYS_UP = 52604;      // 52604 .. 52607: the differential limits
inline constexpr int IDC_ABP_SET_DEFAULT = 52610;
inline constexpr int IDC_ABP_SET_SAVE = 52611;
inline constexpr int IDC_ABP_SET_EXIT = 52612;
inline constexpr int IDC_ABP_SET_ADVANCED = 52734;

inline constexpr unsigned IDD_ABP_SYSTEM_SET = 51520;
inline constexpr int IDC_ABP_ALLDAY_THRESHOLD = 52710;
inline constexpr int IDC_ABP_BY_COUNT = 52711;
inline constexpr int IDC_ABP_PRINT_WITHOUT_INVALID = 52712;
inline constexpr int IDC_ABP_SYSTEM_OK = 52713;
inline constexpr int IDC_ABP_SYSTEM_CANCEL = 52714;

class VELMORAABPMAJOR_EXPORT CAbpAnalysisSetDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // `owner` receives WM_ABP_REANALYSIS after a save (null: nobody); it is no parent window.
    explicit CAbpAnalysisSetDlg(QWidget* owner = nullptr);
    ~CAbpAnalysisSetDlg() override;

    // Reads the dialog into `record`: the seven tests in their order, the first failure shown
    // in a message box (caption 51646) and false; on success the twenty fields are written.
    bool ReadDialog(SAbpAnalysisArgu& record);
    void OnBnClickedSave();
    void OnBnClickedSetDefault();
    void OnBnClickedAdvanced();

    QTimeEdit* DayStart() const { return m_dayStart; }
    QTimeEdit* NightStart() const { return m_nightStart; }
    // The edit of a control id (52582, 52583, 52590 .. 52601, 52604 .. 52607).
    CVelmoraEditEx* Edit(int controlId) const;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    void Fill(const SAbpAnalysisArgu& a);
    QPointer<QWidget> m_owner;
    QTimeEdit* m_dayStart = nullptr;
    QTimeEdit* m_nightStart = nullptr;
};

class VELMORAABPMAJOR_EXPORT CAbpSystemSetDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CAbpSystemSetDlg(QWidget* parent = nullptr);
    ~CAbpSystemSetDlg() override;

    void OnBnClickedButtonAbpSystemsetConfirm();
    QCheckBox* Check(int controlId) const;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
};
