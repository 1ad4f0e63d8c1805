// CDlgAnalysisSetting: the modal dialog (template 16504) in which the user edits the settings
// that steer the long-term analysis: the two analysis channels, the QT formula, the QRS, T-wave
// and AF sensitivities, APB auto-edit, the maximum heart rate, the arrhythmia and ST episode
// thresholds, the HRV day period and frequency bands and the pacing switch. It reads the five
// settings groups of CEnvSingleton when it opens and, on Save (16036), fetches each group again,
// replaces the fields it edits and saves it to the lab ini. Cancel saves nothing. Opening
// corrects channels of 3 or more on a recording without 12 leads in memory only.
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/EnvSettings.h>

#include <cstdint>

class QComboBox;

inline constexpr unsigned IDD_ANALYSIS_SETTING = 16504;
inline constexpr int IDC_SETTING_DEFAULTS = 16034;
inline constexpr int IDC_SETTING_SAVE = 16036;
inline constexpr int IDC_SETTING_CANCEL = 16035;
inline constexpr int IDC_SETTING_CHANNEL1 = 16507;
inline constexpr int IDC_SETTING_CHANNEL2 = 16508;
inline constexpr int IDC_SETTING_HRV_BEGIN = 16006;
inline constexpr int IDC_SETTING_HRV_END = 16007;
inline constexpr int IDC_SETTING_VLF_LOW = 16008;
inline constexpr int IDC_SETTING_VLF = 16009;
inline constexpr int IDC_SETTING_LF_LOW = 16010;
inline constexpr int IDC_SETTING_LF = 16011;
inline constexpr int IDC_SETTING_HF_LOW = 16012;
inline constexpr int IDC_SETTING_HF = 16013;
inline constexpr unsigned IDS_SETTING_BAND_ORDER = 15521;

class HOLTERVIEW_EXPORT CDlgAnalysisSetting : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The parent is not used: the dialog is created without a parent window.
    explicit CDlgAnalysisSetting(QWidget* parent = nullptr);
    ~CDlgAnalysisSetting() override;

    // Set to false before DoModal to disable the two channel lists (their selections are still saved).
    bool m_bLeadChoice = true;

    void OnInitDialog() override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Button 16034: the default values on screen (the channel lists stay); nothing is saved.
    void OnBnClickedDefaults();
    // Button 16036: checks the band order, saves the five groups and ends with IDOK. A refused
    // band order shows text 15521 and saves nothing.
    void OnBnClickedSave();

private:
    void InitControls();
    void LoadAnalysis();
    void LoadArrhythmia();
    void LoadST();
    void LoadHRV();
    void LoadPace();
    void ShowArrhythmia(const SCfgArrhythmia& arr);
    void ShowST(const SCfgST& st);
    void ShowHRV(const SCfgHRV& hrv);
    void ShowBandLowerLimits();
    QString EditText(int id) const;
    void SetEditText(int id, const QString& text);
};
