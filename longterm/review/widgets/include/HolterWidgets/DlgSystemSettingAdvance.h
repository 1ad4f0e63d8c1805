// CDlgSystemSettingAdvance: the advanced page of the system settings (template 51691): the
// drawing colour of each of the 19 beat template types, the pacing channel of 12-lead and of
// 3-channel recordings, the three display filters, the electronic-signature and the
// automatic-analysis switches; and the buttons of five further settings dialogs (user-defined
// template and event names, automatic saving, case-list columns, precautions), which store
// their own settings.
//
// Nothing is stored before WM_HOLTER_APPLY_SETTINGS: then the colours (the store writes only
// those that changed), the switches, the channels and the filters are stored and the filter
// choice is handed to the engine's data access. The page answers 1, or 0 after a message when
// the settings file cannot be written.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>


#include <array>
#include <memory>

class CVelmoraBTN;
namespace settingsdlg {
class ProportionalLayout;
}
class QCheckBox;
class QComboBox;

inline constexpr unsigned IDD_SYSTEM_SETTING_ADVANCE = 51691;
inline constexpr int IDC_ADVANCE_RESTORE_COLOURS = 1275;
inline constexpr int IDC_ADVANCE_CUSTOM_TEMPLATES = 1352;
inline constexpr int IDC_ADVANCE_CUSTOM_EVENTS = 1353;
inline constexpr int IDC_ADVANCE_AUTO_SAVE = 1493;
inline constexpr int IDC_ADVANCE_CASE_LIST = 1709;
inline constexpr int IDC_ADVANCE_PRECAUTION = 1721;
inline constexpr int IDC_ADVANCE_PACE_12 = 52766;
inline constexpr int IDC_ADVANCE_PACE_3 = 52775;
inline constexpr int IDC_ADVANCE_HIGH_PASS = 1701;
inline constexpr int IDC_ADVANCE_LOW_PASS = 1702;
inline constexpr int IDC_ADVANCE_MAINS = 1703;
inline constexpr int IDC_ADVANCE_SIGNATURE = 52767;
inline constexpr int IDC_ADVANCE_AUTO_ANALYSIS = 1740;

class HOLTERWIDGETS_EXPORT CDlgSystemSettingAdvance : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    static constexpr int kColourCount = 19;
    // The colour button of each template type, and the built-in colours (COLORREF).
    static const std::array<int, kColourCount> ColourButtonIds;
    static const std::array<COLORREF, kColourCount> DefaultColours;

    explicit CDlgSystemSettingAdvance(QWidget* parent = nullptr);
    ~CDlgSystemSettingAdvance() override;

    // The captions again (language change).
    void ReloadTexts();
    // The push-button look again (theme change).
    void ApplyButtonLook();
    // WM_HOLTER_APPLY_SETTINGS.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    int OnApplySettings();

    // The colour the page holds for a template type (0 outside 0..18).
    COLORREF Colour(int type) const;
    // A colour chosen for a template type: held and shown on its button; stored by the OK pass.
    void SetColour(int type, COLORREF colour);
    // Every type back to its built-in colour (held, not stored).
    void OnBnClickedRestoreDefaults();

protected:
    void OnInitDialog();
    // The colour dialog of a template type.
    void OnBnClickedColor(int type);
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetCaptions();
    void FillLists();

    std::array<COLORREF, kColourCount> m_colours{};
    std::array<CVelmoraBTN*, kColourCount> m_colourButtons{};
    QComboBox* m_pace12 = nullptr;
    QComboBox* m_pace3 = nullptr;
    QComboBox* m_highPass = nullptr;
    QComboBox* m_lowPass = nullptr;
    QComboBox* m_mains = nullptr;
    QCheckBox* m_signature = nullptr;
    QCheckBox* m_autoAnalysis = nullptr;
    std::unique_ptr<settingsdlg::ProportionalLayout> m_layout;
};
