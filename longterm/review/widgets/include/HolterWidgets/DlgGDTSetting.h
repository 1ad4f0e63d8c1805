// CDlgGDTSetting: the GDT page of the system settings (template 53541). It edits the GDT
// exchange settings of the settings store (SGDTCfg): the switch, the exchange folder, the request
// and result file names, the sender and receiver identifiers and when the result file is
// written. WM_HOLTER_APPLY_SETTINGS stores them: a file name without ".GDT" (case-sensitive) gets
// it appended, exactly one of the two "create after" flags is 1; the page answers 1, or 0 after a
// message when the settings file cannot be written.
//
// BrowseFolder is the folder chooser of the settings pages; a chosen folder ends with "/".
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <functional>
#include <memory>

class CVelmoraBTN;
namespace settingsdlg {
class ProportionalLayout;
}
class CVelmoraEditTip;
class CXPGroupBox;
class QCheckBox;
class QRadioButton;

inline constexpr unsigned IDD_GDT_SETTING = 53541;
inline constexpr int IDC_GDT_SWITCH = 53526;
inline constexpr int IDC_GDT_GROUP = 53527;
inline constexpr int IDC_GDT_FOLDER = 53529;
inline constexpr int IDC_GDT_BROWSE = 53530;
inline constexpr int IDC_GDT_INPUT = 53532;
inline constexpr int IDC_GDT_OUTPUT = 53534;
inline constexpr int IDC_GDT_SEND = 53536;
inline constexpr int IDC_GDT_RECEIVE = 53538;
inline constexpr int IDC_GDT_AFTER_NEW = 53539;
inline constexpr int IDC_GDT_AFTER_DIAGNOSIS = 53540;

// Replaces the desktop's folder chooser (tests): answers the chosen folder, empty for none.
using SettingsFolderChooser = std::function<QString(QWidget* owner, const QString& title)>;
// Returns the previous chooser; an empty function restores the desktop's.
HOLTERWIDGETS_EXPORT SettingsFolderChooser SetSettingsFolderChooser(SettingsFolderChooser chooser);

class HOLTERWIDGETS_EXPORT CDlgGDTSetting : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgGDTSetting(QWidget* parent = nullptr);
    ~CDlgGDTSetting() override;

    // The folder chooser (title text 161): true with the folder, ending in "/", when the user
    // chose one; false with `folder` unchanged otherwise.
    static bool BrowseFolder(QWidget* owner, QString& folder);
    // A file name as stored: ".GDT" appended unless the name contains it (case-sensitive).
    static QString WithGdtExtension(const QString& name);

    // The captions again (language change).
    void ReloadTexts();
    // The browse button's look again (theme change).
    void ApplyButtonLook();
    // WM_HOLTER_APPLY_SETTINGS.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    int OnApplySettings();

protected:
    void OnInitDialog();
    void OnBnClickedSwitch();
    void OnBnClickedBrowse();
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetCaptionsOfPage();
    void EnableControls(bool on);

    CXPGroupBox* m_group = nullptr;
    CVelmoraBTN* m_browse = nullptr;
    CVelmoraEditTip* m_folder = nullptr;
    CVelmoraEditTip* m_input = nullptr;
    CVelmoraEditTip* m_output = nullptr;
    CVelmoraEditTip* m_send = nullptr;
    CVelmoraEditTip* m_receive = nullptr;
    QCheckBox* m_switch = nullptr;
    QRadioButton* m_afterNew = nullptr;
    QRadioButton* m_afterDiagnosis = nullptr;
    std::unique_ptr<settingsdlg::ProportionalLayout> m_layout;
    int m_radioIndex = 0;  // 0 create after new, 1 create after diagnosis
};
