// CDlgSystemSetting: the modal system settings dialog of the long-term review (template 286,
// title text 248). Four tab buttons show four child pages, each made when it is first shown and
// placed in the page area (the client rectangle less 5 pixels left and right, 75 at the top
// (80 for the GDT page) and 55 at the bottom):
//   0 basic (CDlgSystemSettingBasic), 1 advanced (CDlgSystemSettingAdvance),
//   2 maintenance (CDlgSystemSettingMaintain), 3 GDT (CDlgGDTSetting).
// OK sends WM_HOLTER_APPLY_SETTINGS to the basic, advanced and GDT pages that exist, in this
// order, every one of them whatever an earlier one answered, and ends with IDOK only when all
// answered non-zero; a page that refuses has shown why, and the dialog stays open. Cancel,
// Escape and the exit button end with IDCANCEL. Language and theme changes posted by the basic
// page are applied to every page and sent on to m_hNotifyWnd.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QRect>

#include <array>
#include <cstdint>

class CVelmoraBTN;
class CDlgSystemSettingBasic;
class CDlgSystemSettingAdvance;
class CDlgSystemSettingMaintain;
class CDlgGDTSetting;

inline constexpr unsigned IDD_SYSTEM_SETTING = 286;
inline constexpr int IDC_SETTING_TAB_BASIC = 52749;
inline constexpr int IDC_SETTING_TAB_ADVANCE = 52750;
inline constexpr int IDC_SETTING_TAB_MAINTAIN = 52751;
inline constexpr int IDC_SETTING_TAB_GDT = 53525;
inline constexpr int IDC_SETTING_CANCEL = 1239;
inline constexpr int IDC_SETTING_OK = 1240;

// Validate and store (wParam 0, lParam 0): a page answers non-zero when it stored its values,
// 0 after it has shown why it did not.
inline constexpr uint32_t WM_HOLTER_APPLY_SETTINGS = 1210;
// The language changed (wParam 0, lParam 0): basic page -> settings dialog -> its notify window.
inline constexpr uint32_t WM_HOLTER_LANGUAGE_CHANGED = 1221;
// The colour theme changed (wParam 0, lParam 0): basic page -> settings dialog -> notify window.
inline constexpr uint32_t WM_HOLTER_THEME_CHANGED = 1233;
// A device arrived or was removed (wParam the event code); answered TRUE.
inline constexpr uint32_t WM_HOLTER_DEVICECHANGE = 0x0219;

// Page indices.
inline constexpr int SETTING_PAGE_BASIC = 0;
inline constexpr int SETTING_PAGE_ADVANCE = 1;
inline constexpr int SETTING_PAGE_MAINTAIN = 2;
inline constexpr int SETTING_PAGE_GDT = 3;

class HOLTERWIDGETS_EXPORT CDlgSystemSetting : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The parent is the window the dialog is placed over.
    explicit CDlgSystemSetting(QWidget* parent = nullptr);
    ~CDlgSystemSetting() override;

    // The tab look: style 2, caps 4 and 4, 10 point weight 600 "微软雅黑"; plain: states 0 to 3
    // "JumpPage_0.bmp" to "JumpPage_3.bmp", selection mark cleared; selected: "JumpPage_2.bmp"
    // for every state, the selection mark set under colour theme 1.
    static void SetTabButtonStyle(CVelmoraBTN& button, bool selected);

    // The page of `index`, made (and placed) when it does not exist yet; null for another index.
    QWidget* GetPage(int index);
    // Shows page `index` (nothing when it is shown already) and marks its tab.
    void ShowPage(int index);
    // The page shown now and the pages made so far (null until made).
    QWidget* CurrentPage() const { return m_current; }
    CDlgSystemSettingBasic* BasicPage() const { return m_basic; }
    CDlgSystemSettingAdvance* AdvancePage() const { return m_advance; }
    CDlgSystemSettingMaintain* MaintainPage() const { return m_maintain; }
    CDlgGDTSetting* GDTPage() const { return m_gdt; }
    // The page area of a page index.
    QRect PageRect(int index) const;

    void OnInitDialog() override;
    // 1221, 1233 and the device change; the rest as the modal base.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Set by the basic page on a successful store: 1 when it stored a new date format, else 0.
    int m_bDateFormatChanged = 0;
    // Receives WM_HOLTER_LANGUAGE_CHANGED and WM_HOLTER_THEME_CHANGED; set before the dialog runs.
    QWidget* m_hNotifyWnd = nullptr;

protected:
    void InitTexts();
    // The OK pass.
    void OnBnClickedOk();
    void OnLanguageChanged();
    void OnThemeChanged();
    void OnDeviceChange(unsigned eventCode);

private:
    void SetCaptions();
    void MarkTab(int index);
    void PlaceOkCancel();

    std::array<CVelmoraBTN*, 4> m_tabs{};  // by page index
    CVelmoraBTN* m_ok = nullptr;
    CVelmoraBTN* m_cancel = nullptr;
    QWidget* m_current = nullptr;
    CDlgSystemSettingBasic* m_basic = nullptr;
    CDlgSystemSettingAdvance* m_advance = nullptr;
    CDlgGDTSetting* m_gdt = nullptr;
    CDlgSystemSettingMaintain* m_maintain = nullptr;
};
