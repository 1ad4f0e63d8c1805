// CDlgSystemSettingBasic: the basic page of the system settings (template 51689): hospital name
// and department, the case data folder, the language, the date format, the colour theme, the
// hospital logo and whether reports print it.
//
// Language and theme take effect when they are picked: the store takes them and the page posts
// WM_HOLTER_LANGUAGE_CHANGED or WM_HOLTER_THEME_CHANGED to its parent. The theme is a setting
// only: the skin loader reads the theme's skin folder at run time, nothing beside the program is
// moved. A chosen logo picture (BMP, PNG or JPEG) is saved at once as the bitmap
// "Signatrue/hospitalLogo.bmp" of the per-user folder and named in the hospital record.
// WM_HOLTER_APPLY_SETTINGS checks the hospital name and the department (at most 40 bytes in the
// legacy code page) and the data folder (must exist), stores them with the print-logo switch and
// the date format and sets the parent dialog's m_bDateFormatChanged; it answers 0 after a message
// when a check fails or the settings file cannot be written.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QImage>
#include <QString>

#include <functional>

class CVelmoraBTN;
class CVelmoraEditEx;
class CVelmoraEditTip;
class QCheckBox;
class QComboBox;
class QLabel;

inline constexpr unsigned IDD_SYSTEM_SETTING_BASIC = 51689;
inline constexpr int IDC_BASIC_HOSPITAL = 1233;
inline constexpr int IDC_BASIC_DEPARTMENT = 1350;
inline constexpr int IDC_BASIC_DATA_FOLDER = 1237;
inline constexpr int IDC_BASIC_BROWSE = 1238;
inline constexpr int IDC_BASIC_LANGUAGE = 1231;
inline constexpr int IDC_BASIC_DATE_FORMAT = 1232;
inline constexpr int IDC_BASIC_THEME = 1760;
inline constexpr int IDC_BASIC_PRINT_LOGO = 52752;
inline constexpr int IDC_BASIC_LOGO = 52754;
inline constexpr int IDC_BASIC_LOGO_PREVIEW = 1722;
inline constexpr int IDC_BASIC_NOTE = 1723;

// Replaces the desktop's open-file dialog of the logo (tests): answers the chosen file, empty
// when the dialog was closed.
using SettingsPictureChooser = std::function<QString(QWidget* owner, const QString& filter)>;
// Returns the previous chooser; an empty function restores the desktop's.
HOLTERWIDGETS_EXPORT SettingsPictureChooser SetSettingsPictureChooser(SettingsPictureChooser chooser);

class HOLTERWIDGETS_EXPORT CDlgSystemSettingBasic : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSystemSettingBasic(QWidget* parent = nullptr);
    ~CDlgSystemSettingBasic() override;

    // The logo file: <per-user folder>/Signatrue/hospitalLogo.bmp.
    static QString LogoFile();

    // The captions and list texts again (language change).
    void ReloadTexts();
    // The push-button look of the logo and folder buttons again (theme change).
    void ApplyButtonLook();
    // WM_HOLTER_APPLY_SETTINGS.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    int OnApplySettings();

    // The logo the page shows and stores (empty: none) and its picture.
    const QString& LogoPath() const { return m_logoPath; }
    const QImage& Logo() const { return m_logo; }
    // Draws the picture of `path` into the preview: kLogoShown, or kLogoNotShown (nothing drawn)
    // when the path is empty or the file is missing or not a picture.
    static constexpr int kLogoShown = 0;
    static constexpr int kLogoNotShown = -1;
    int ShowLogo(const QString& path);

protected:
    void OnInitDialog();
    void InitLogo();
    void InitControls();
    void OnCbnSelchangeLanguage();
    void OnCbnSelchangeTheme();
    void OnBnClickedDataFolder();
    void OnBnClickedLogo();

private:
    void FillLanguageList();
    void FillThemeList();
    void SetCaptions();
    void Message(const QString& text, const QString& caption);

    CVelmoraEditEx* m_hospital = nullptr;
    CVelmoraEditEx* m_department = nullptr;
    CVelmoraEditTip* m_dataFolder = nullptr;
    CVelmoraBTN* m_browse = nullptr;
    CVelmoraBTN* m_logoButton = nullptr;
    QComboBox* m_languageList = nullptr;
    QComboBox* m_dateFormatList = nullptr;
    QComboBox* m_themeList = nullptr;
    QCheckBox* m_printLogo = nullptr;
    QLabel* m_preview = nullptr;
    int m_language = 0;
    int m_theme = 0;
    QString m_logoPath;
    QImage m_logo;
};
