// The basic page of the system settings.
#include <HolterWidgets/DlgSystemSettingBasic.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Errors.h>
#include <HolterBase/Globe.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgGDTSetting.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/ImageFiles.h>
#include <platform/ui/Layout.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <filesystem>

using settingsdlg::Text;

namespace {

// Fills one settings page from CEnvSingleton and writes it back, with a hospital logo that is kept
// as a file of its own. The constructor runs OnInitDialog, which finds the controls, loads the
// logo, fills the fields and then connects the signals. Language, theme and logo are stored as
// soon as they are picked, while the names, data folder, date format and print mark wait for
// WM_HOLTER_APPLY_SETTINGS. m_language and m_theme hold the last known stored values, so that a
// repeated pick does nothing, and m_logoPath carries the logo from the loading and picking steps
// to the apply step.
constexpr int kHospitalLimit = 40;  // bytes in the legacy code page
constexpr unsigned kHospitalTooLong = 337;
constexpr unsigned kDepartmentTooLong = 339;
constexpr unsigned kRefusalCaption = 301;
constexpr unsigned kNoDataFolder = 250;
constexpr unsigned kLogoCaption = 52754;
// The position in this array is the value stored as the language, so entry 0 must stay language 0
// and entry 1 language 1.
const unsigned kLanguageTexts[] = {349, 350};
const unsigned kThemeTexts[] = {1761, 1762};
// Positions, not text ids, are cast to EDateFormat, so the order here must follow that enum.
// Picking the fifth entry stores 4, although its text id is 45810.
const unsigned kDateFormatTexts[] = {45800, 45801, 45802, 45803, 45810, 45809};
const int kBasicGroups[] = {1256, 1258};
const int kBasicLabels[] = {1416, 1417, 1418, 1419, 1420, 1759};

// Held in a function static, so it is built on first use and can be set before a page exists. An
// empty chooser means the Qt file dialog.
SettingsPictureChooser& PictureChooser() {
    static SettingsPictureChooser chooser;
    return chooser;
}

// Called while the arguments of the base constructor are evaluated, so the dialog classes are
// registered before the base class receives the template id.
unsigned BasicRegisteredTemplate() {
    settingsdlg::RegisterDialogClasses();
    return IDD_SYSTEM_SETTING_BASIC;
}

bool FitsHospitalField(const QString& text) {
    // An empty name is accepted without asking the global parameters.
    if (text.isEmpty()) return true;
    return CHolterGlobalParamSingleton::GetInstance()->IsCharNumExceed(
        reinterpret_cast<const char16_t*>(text.utf16()), kHospitalLimit);
}

bool IsFolder(const QString& path) {
    std::error_code ec;
    // The error_code form makes a missing or unreadable path give false instead of throwing. The
    // empty text is refused first.
    return !path.isEmpty() && std::filesystem::is_directory(path.toStdString(), ec);
}

// The list entry of a stored language: 0 and 1 their own entries, 6, 9 and 10 none, others 0.
int LanguageEntry(int language) {
    if (language == LANGUAGE_ENGLISH) return 1;
    // -1 leaves the list without a selection, so the page does not pretend that one of its two
    // entries is in use.
    if (language == LANGUAGE_GERMAN || language == LANGUAGE_CZECH || language == LANGUAGE_TURKISH) return -1;
    return 0;
}

}  // namespace

SettingsPictureChooser SetSettingsPictureChooser(SettingsPictureChooser chooser) {
    // The old chooser is handed back so that a caller can put it in place again later.
    SettingsPictureChooser previous = std::move(PictureChooser());
    PictureChooser() = std::move(chooser);
    return previous;
}

CDlgSystemSettingBasic::CDlgSystemSettingBasic(QWidget* parent) : CVelmoraBaseWnd(BasicRegisteredTemplate(), parent) {
    OnInitDialog();
}

CDlgSystemSettingBasic::~CDlgSystemSettingBasic() = default;

QString CDlgSystemSettingBasic::LogoFile() {
    // The path is joined without a separator, so the data path has to end with one. The folder
    // name is part of the location on disk: changing it would leave logos saved earlier unfound.
    return QString::fromStdString(CGlobe::GetAppDataPath()) + QStringLiteral("Signatrue/hospitalLogo.bmp");
}

void CDlgSystemSettingBasic::OnInitDialog() {
    // A control that is missing or of another class gives a null pointer here, which is why the
    // later uses of these members test them first.
    m_hospital = qobject_cast<CVelmoraEditEx*>(platform::ui::FindChildById(this, IDC_BASIC_HOSPITAL));
    m_department = qobject_cast<CVelmoraEditEx*>(platform::ui::FindChildById(this, IDC_BASIC_DEPARTMENT));
    m_dataFolder = qobject_cast<CVelmoraEditTip*>(platform::ui::FindChildById(this, IDC_BASIC_DATA_FOLDER));
    m_browse = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, IDC_BASIC_BROWSE));
    m_logoButton = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, IDC_BASIC_LOGO));
    m_languageList = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_BASIC_LANGUAGE));
    m_dateFormatList = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_BASIC_DATE_FORMAT));
    m_themeList = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_BASIC_THEME));
    m_printLogo = qobject_cast<QCheckBox*>(platform::ui::FindChildById(this, IDC_BASIC_PRINT_LOGO));
    m_preview = qobject_cast<QLabel*>(platform::ui::FindChildById(this, IDC_BASIC_LOGO_PREVIEW));
    if (m_preview) m_preview->setAlignment(Qt::AlignCenter);
    // Needs m_preview and the two buttons, so it has to come after the lookups above.
    InitLogo();
    InitControls();
    // Connected after the fields are filled. The lists use activated, which Qt emits for a user's
    // choice and not for setCurrentIndex, so filling them again later stores nothing.
    if (m_browse) connect(m_browse, &QAbstractButton::clicked, this, [this] { OnBnClickedDataFolder(); });
    if (m_logoButton) connect(m_logoButton, &QAbstractButton::clicked, this, [this] { OnBnClickedLogo(); });
    if (m_languageList)
        connect(m_languageList, &QComboBox::activated, this, [this](int) { OnCbnSelchangeLanguage(); });
    if (m_themeList) connect(m_themeList, &QComboBox::activated, this, [this](int) { OnCbnSelchangeTheme(); });
}

void CDlgSystemSettingBasic::ApplyButtonLook() {
    for (CVelmoraBTN* button : {m_logoButton, m_browse}) {
        if (!button) continue;
        CDlgCaseListSetting::SetButtonStyle(*button);
        button->repaint();
    }
}

void CDlgSystemSettingBasic::InitLogo() {
    ApplyButtonLook();
    // The page shows the fixed logo file, whatever logo name the settings hold.
    const QString file = LogoFile();
    // m_logoPath is set only for a file that could be read as a picture. Otherwise it stays empty,
    // and the next apply stores an empty logo path.
    if (QFileInfo::exists(file) && ShowLogo(file) == kLogoShown) m_logoPath = file;
}

void CDlgSystemSettingBasic::SetCaptions() {
    // For these groups and labels the control id is also the text id, so one number finds the
    // control and its caption.
    for (int id : kBasicGroups)
        if (auto* group = qobject_cast<CXPGroupBox*>(platform::ui::FindChildById(this, id))) group->SetText(Text(unsigned(id)));
    for (int id : kBasicLabels)
        if (auto* label = qobject_cast<QLabel*>(platform::ui::FindChildById(this, id))) label->setText(Text(unsigned(id)));
    if (m_browse) m_browse->SetText(Text(IDC_BASIC_BROWSE));
    // The logo button shows the text of its own id.
    if (m_logoButton) m_logoButton->SetText(Text(kLogoCaption));
    if (m_printLogo) m_printLogo->setText(Text(IDC_BASIC_PRINT_LOGO));
}

void CDlgSystemSettingBasic::FillLanguageList() {
    if (!m_languageList) return;
    // Clearing the list loses the selection, and Qt selects the first entry once one is added to
    // an empty list. The old index is therefore kept and set again, including -1 for a language
    // without an entry.
    const int selected = m_languageList->currentIndex();
    m_languageList->clear();
    for (unsigned id : kLanguageTexts) m_languageList->addItem(Text(id));
    m_languageList->setCurrentIndex(selected);
}

void CDlgSystemSettingBasic::FillThemeList() {
    if (!m_themeList) return;
    const int selected = m_themeList->currentIndex();
    m_themeList->clear();
    for (unsigned id : kThemeTexts) m_themeList->addItem(Text(id));
    m_themeList->setCurrentIndex(selected);
}

void CDlgSystemSettingBasic::InitControls() {
    CEnvSingleton* env = CEnvSingleton::Instance();
    SetCaptions();
    m_theme = env->GetSoftWareTheme();
    SHospInfo hospital;
    // The record is read once here for both names and, further down, for the print mark.
    env->GetHospitalInfo(hospital);
    if (m_hospital) m_hospital->setText(QString::fromStdString(hospital.HospName));
    if (m_department) m_department->setText(QString::fromStdString(hospital.Department));
    std::string folder;
    env->GetFilePath(folder);
    if (m_dataFolder) m_dataFolder->setText(QString::fromStdString(folder));
    m_language = env->GetLanguage();
    FillLanguageList();
    // Has to follow FillLanguageList, which would otherwise restore the selection from before the
    // stored language was known.
    if (m_languageList) m_languageList->setCurrentIndex(LanguageEntry(m_language));
    FillThemeList();
    // A stored theme other than THEME_1 shows the first entry.
    if (m_themeList) m_themeList->setCurrentIndex(m_theme == THEME_1 ? 1 : 0);
    if (m_dateFormatList) {
        m_dateFormatList->clear();
        for (unsigned id : kDateFormatTexts) m_dateFormatList->addItem(Text(id));
        // The stored format is used directly as the list position. Qt shows no selection for a
        // value outside the list.
        m_dateFormatList->setCurrentIndex(env->GetDateFormatW());
    }
    if (m_printLogo) m_printLogo->setChecked(hospital.PrintLogo != 0);
    if (auto* note = qobject_cast<QLabel*>(platform::ui::FindChildById(this, IDC_BASIC_NOTE))) {
        note->clear();
        note->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    }
}

void CDlgSystemSettingBasic::OnCbnSelchangeLanguage() {
    if (!m_languageList) return;
    const int language = m_languageList->currentIndex();
    // Compared with the stored language, not with the entry shown before. With language 6 stored
    // the list is blank, and picking entry 0 counts as a change because 0 differs from 6.
    if (language < 0 || language == m_language) return;
    CEnvSingleton::Instance()->SetLanguage(static_cast<ELanguage>(language));
    m_language = language;
    // The setting is stored first and the running locale switched next, so both hold the new
    // language before the parent is told to renew its texts.
    CLanguageLocale::GetInstance()->SetLanguage(language);
    platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_LANGUAGE_CHANGED, 0, 0);
}

// The theme is a setting: the skin loader reads the folder of the stored theme at each load, so
// nothing beside the program is moved (an installed program may not write there).
void CDlgSystemSettingBasic::OnCbnSelchangeTheme() {
    if (!m_themeList) return;
    const int theme = m_themeList->currentIndex();
    if (theme < 0 || theme == m_theme) return;
    // The list position is the theme value. Storing it comes before the message, because the skin
    // is loaded from the folder of the stored theme.
    CEnvSingleton::Instance()->SetSoftWareTheme(static_cast<ETheme>(theme));
    m_theme = theme;
    platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_THEME_CHANGED, 0, 0);
}

void CDlgSystemSettingBasic::OnBnClickedDataFolder() {
    QString folder;
    // A cancelled dialog leaves the edit field as it was. A chosen folder only goes into the field
    // and is checked and stored on apply.
    if (!CDlgGDTSetting::BrowseFolder(this, folder)) return;
    if (m_dataFolder) m_dataFolder->setText(folder);
}

void CDlgSystemSettingBasic::OnBnClickedLogo() {
    const QString filter = settingsdlg::PictureFilter();
    // A chooser that has been set replaces the dialog and must return a path in the same way, with
    // an empty string for no choice.
    const QString file = PictureChooser() ? PictureChooser()(this, filter)
                                          : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    // ShowLogo also loads the picture into m_logo, which is what gets saved below. The chosen file
    // is no longer needed after this, so picking the current logo file itself works although that
    // file is removed next.
    if (ShowLogo(file) != kLogoShown) {
        // A closed dialog or a file that is no picture clears the page's logo; the stored
        // logo file stays where it is.
        m_logoPath.clear();
        return;
    }
    const QString target = LogoFile();
    QFile::remove(target);
    // The folder may not exist yet on a first save, so it is created before the image is written.
    // The picture is stored as BMP whatever its source format was.
    if (!QDir().mkpath(QFileInfo(target).path()) ||
        !platform::ui::SaveImageFile(m_logo, target, QStringLiteral("image/bmp"))) {
        m_logoPath.clear();
        Message(settingsdlg::BuiltInText("无法保存医院标志", "The hospital logo could not be saved"), QString());
        return;
    }
    // Set only after the file is written, so that a later apply does not store the path of a
    // failed save.
    m_logoPath = target;
    CEnvSingleton* env = CEnvSingleton::Instance();
    SHospInfo hospital;
    // The whole record is written back, so it is read afresh and just the logo path replaced.
    // Names typed on the page but not yet applied are not stored by this.
    env->GetHospitalInfo(hospital);
    hospital.HospitalLogoFile = target.toStdString();
    if (env->SetHospInfo(hospital) != ERR_SUCCESS) settingsdlg::ReportNotStored(this);
}

int CDlgSystemSettingBasic::ShowLogo(const QString& path) {
    // The old picture and preview go first, so each failing return below leaves the page without a
    // logo.
    m_logo = QImage();
    if (m_preview) m_preview->clear();
    if (path.isEmpty() || !QFileInfo::exists(path)) return kLogoNotShown;
    QImageReader reader(path);
    // The format is taken from the file's content, so a PNG picture named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    m_logo = reader.read();
    if (m_logo.isNull()) return kLogoNotShown;
    // Without a preview control the picture still counts as shown, since m_logo is loaded and can
    // be saved.
    if (!m_preview) return kLogoShown;
    // The picture fitted into the preview with its proportions kept, centred.
    const QSize area = m_preview->size();
    QPixmap canvas(area);
    canvas.fill(platform::ui::ColorFromColorref(GetBKColor()));
    // Goes in as the full preview area and comes back as the fitted part. The rest of the canvas
    // keeps the page's background colour.
    velmora_def::CRect rect{0, 0, area.width(), area.height()};
    CHolterGlobalParamSingleton::GetImageScaleRect(m_logo.width(), m_logo.height(), rect, 0);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), m_logo);
    // The painter must let go of the canvas before the pixmap is handed to the label.
    painter.end();
    m_preview->setPixmap(canvas);
    return kLogoShown;
}

void CDlgSystemSettingBasic::Message(const QString& text, const QString& caption) {
    CVelmoraMessageBox box(text, caption, VELMORA_MB_OK, 1, this);
    box.DoModal();
}

bool CDlgSystemSettingBasic::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                             intptr_t& result) {
    if (message == WM_HOLTER_APPLY_SETTINGS) {
        // The sender reads 1 in result when everything was stored, and 0 when an entry was refused
        // or a write failed.
        result = OnApplySettings();
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

int CDlgSystemSettingBasic::OnApplySettings() {
    const QString hospitalName = m_hospital ? m_hospital->text() : QString();
    const QString department = m_department ? m_department->text() : QString();
    const QString folder = m_dataFolder ? m_dataFolder->text() : QString();
    // All three checks come before the first write, so a refused entry leaves the stored settings
    // untouched. Only the first failing check is reported.
    if (!FitsHospitalField(hospitalName)) {
        Message(Text(kHospitalTooLong), Text(kRefusalCaption));
        return 0;
    }
    if (!FitsHospitalField(department)) {
        Message(Text(kDepartmentTooLong), Text(kRefusalCaption));
        return 0;
    }
    // A missing folder field gives an empty text, which is refused here too.
    if (!IsFolder(folder)) {
        Message(Text(kNoDataFolder), QString());
        return 0;
    }
    CEnvSingleton* env = CEnvSingleton::Instance();
    SHospInfo hospital;
    // Read again so that the fields of the record that this page does not edit keep their stored
    // values.
    env->GetHospitalInfo(hospital);
    hospital.HospName = hospitalName.toStdString();
    hospital.Department = department.toStdString();
    hospital.HospitalLogoFile = m_logoPath.toStdString();
    // Read as (m_printLogo && checked) ? 1 : 0, so a missing check box stores 0.
    hospital.PrintLogo = m_printLogo && m_printLogo->isChecked() ? 1 : 0;
    bool written = env->SetHospInfo(hospital) == ERR_SUCCESS;
    // The setter stands before "&& written" on purpose: the folder is still written when the
    // hospital record failed, and one failure is enough to make the total false.
    written = env->SetFilePath(folder.toStdString()) == ERR_SUCCESS && written;
    int changed = 0;
    const int format = m_dateFormatList ? m_dateFormatList->currentIndex() : -1;
    // No selection gives -1, which fails the range test and leaves the stored format alone.
    if (format >= DATE_FORMAT_YMD_HMS && format <= DATE_FORMAT_DMY && format != env->GetDateFormatW()) {
        written = env->SetDateFormat(static_cast<EDateFormat>(format)) == ERR_SUCCESS && written;
        changed = 1;
    }
    // The flag is written on each apply that passes the checks, so 0 also clears a 1 left by an
    // earlier one. A parent of another class is skipped.
    if (auto* dialog = qobject_cast<CDlgSystemSetting*>(parentWidget())) dialog->m_bDateFormatChanged = changed;
    if (!written) {
        settingsdlg::ReportNotStored(this);
        return 0;
    }
    return 1;
}

void CDlgSystemSettingBasic::ReloadTexts() {
    // The lists and captions are renewed without InitControls, so names and a folder typed but not
    // yet applied survive a language change. The page ends up shown, whatever its state before.
    FillLanguageList();
    FillThemeList();
    SetCaptions();
    hide();
    show();
}
