// The GDT page of the system settings.
#include <HolterWidgets/DlgGDTSetting.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Errors.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/Layout.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>

using settingsdlg::Text;

namespace {

// Shows and stores the GDT exchange settings: an on/off switch, a folder, two file names, two ids
// and the moment of creation. The page fills itself while it is constructed and does not save by
// itself; it waits for the apply message, which OnWindowMessage passes to OnApplySettings and
// answers with 1 or 0. The switch enables or disables the other controls together. The folder
// dialog can be replaced through SetSettingsFolderChooser, which affects each caller of
// BrowseFolder.
constexpr unsigned kBrowseCaption = 1238;
constexpr unsigned kChooserTitle = 161;
constexpr int kNameLimit = 52;  // bytes in the legacy code page
// Each id names both the label control and its text.
const int kGdtLabels[] = {53528, 53531, 53533, 53535, 53537};

// One chooser shared by the whole program, created on first use. While it is empty, BrowseFolder
// opens the file dialog of Qt.
SettingsFolderChooser& FolderChooser() {
    static SettingsFolderChooser chooser;
    return chooser;
}

// Called in the constructor's initialiser list, so the control classes are registered before the
// base class receives the template id.
unsigned GdtRegisteredTemplate() {
    settingsdlg::RegisterDialogClasses();
    return IDD_GDT_SETTING;
}

std::string S(const QString& text) { return text.toStdString(); }
QString GdtQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Hands back the chooser in use until now, so that a caller can put it back later.
SettingsFolderChooser SetSettingsFolderChooser(SettingsFolderChooser chooser) {
    SettingsFolderChooser previous = std::move(FolderChooser());
    FolderChooser() = std::move(chooser);
    return previous;
}

CDlgGDTSetting::CDlgGDTSetting(QWidget* parent)
    : CVelmoraBaseWnd(GdtRegisteredTemplate(), parent), m_layout(std::make_unique<settingsdlg::ProportionalLayout>()) {
    SGDTCfg cfg;
    CEnvSingleton::Instance()->GetGDTInfo(cfg);
    // Must be set before OnInitDialog, which picks the checked radio button from it.
    m_radioIndex = cfg.CreateAftDia != 0 ? 1 : 0;
    OnInitDialog();
}

CDlgGDTSetting::~CDlgGDTSetting() = default;

// Returns false on cancel and leaves folder untouched. Otherwise the result ends with exactly the
// slash it had or one added: "C:/gdt" becomes "C:/gdt/".
bool CDlgGDTSetting::BrowseFolder(QWidget* owner, QString& folder) {
    const QString title = Text(kChooserTitle);
    const QString chosen = FolderChooser() ? FolderChooser()(owner, title)
                                           : QFileDialog::getExistingDirectory(owner, title, QString(),
                                                                               QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return false;
    folder = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
    return true;
}

// "IN" becomes "IN.GDT", and "IN.GDT" stays as it is.
QString CDlgGDTSetting::WithGdtExtension(const QString& name) {
    return name.contains(QStringLiteral(".GDT"), Qt::CaseSensitive) ? name : name + QStringLiteral(".GDT");
}

void CDlgGDTSetting::OnInitDialog() {
    // The controls stand as the layout places them, on a root of the layout's size.
    if (QWidget* root = platform::ui::FindChildById(this, IDC_GDT_GROUP)) m_layout->Ready(root->parentWidget()->size());

    // A control that is missing or of another type gives a null pointer, so the uses below test
    // for null.
    m_group = qobject_cast<CXPGroupBox*>(platform::ui::FindChildById(this, IDC_GDT_GROUP));
    m_browse = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, IDC_GDT_BROWSE));
    m_folder = qobject_cast<CVelmoraEditTip*>(platform::ui::FindChildById(this, IDC_GDT_FOLDER));
    m_input = qobject_cast<CVelmoraEditTip*>(platform::ui::FindChildById(this, IDC_GDT_INPUT));
    m_output = qobject_cast<CVelmoraEditTip*>(platform::ui::FindChildById(this, IDC_GDT_OUTPUT));
    m_send = qobject_cast<CVelmoraEditTip*>(platform::ui::FindChildById(this, IDC_GDT_SEND));
    m_receive = qobject_cast<CVelmoraEditTip*>(platform::ui::FindChildById(this, IDC_GDT_RECEIVE));
    m_switch = qobject_cast<QCheckBox*>(platform::ui::FindChildById(this, IDC_GDT_SWITCH));
    m_afterNew = qobject_cast<QRadioButton*>(platform::ui::FindChildById(this, IDC_GDT_AFTER_NEW));
    m_afterDiagnosis = qobject_cast<QRadioButton*>(platform::ui::FindChildById(this, IDC_GDT_AFTER_DIAGNOSIS));

    QRadioButton* shown = m_radioIndex == 1 ? m_afterDiagnosis : m_afterNew;
    // Checked before the handler is connected, so the initial state does not run it.
    if (shown) shown->setChecked(true);
    for (QRadioButton* radio : {m_afterNew, m_afterDiagnosis}) {
        if (!radio) continue;
        radio->setAttribute(Qt::WA_TranslucentBackground);
        // Moving the choice toggles both buttons and runs this twice. It reads the button's state
        // instead of the signal's argument, so the last call leaves the right index.
        connect(radio, &QRadioButton::toggled, this, [this](bool) {
            m_radioIndex = m_afterDiagnosis && m_afterDiagnosis->isChecked() ? 1 : 0;
        });
    }
    SetCaptionsOfPage();
    // The four names take at most 52 bytes; the folder edit keeps the edit's defaults.
    for (CVelmoraEditTip* edit : {m_input, m_output, m_send, m_receive})
        if (edit) edit->SetInputParameter(INPUT_TEXT, QString(), 0, 0, kNameLimit, false);
    ApplyButtonLook();
    if (m_browse) connect(m_browse, &QAbstractButton::clicked, this, [this] { OnBnClickedBrowse(); });

    SGDTCfg cfg;
    CEnvSingleton::Instance()->GetGDTInfo(cfg);
    if (m_switch) {
        // The clicked signal comes from the user, not from setChecked, so the state of the other
        // controls has to be set separately at the end.
        m_switch->setChecked(cfg.Switch != 0);
        connect(m_switch, &QCheckBox::clicked, this, [this] { OnBnClickedSwitch(); });
    }
    // The pointers refer to the local cfg and must not outlive this function.
    const std::pair<CVelmoraEditTip*, const std::string*> values[] = {
        {m_folder, &cfg.Path}, {m_input, &cfg.InputName}, {m_output, &cfg.OutputName},
        {m_send, &cfg.SendID}, {m_receive, &cfg.RecieveID}};
    for (const auto& [edit, value] : values)
        if (edit) edit->setText(GdtQ(*value));
    EnableControls(cfg.Switch != 0);
}

// Kept apart from the rest of the set-up so that ReloadTexts can set the captions again without
// touching entered values.
void CDlgGDTSetting::SetCaptionsOfPage() {
    if (m_switch) m_switch->setText(Text(IDC_GDT_SWITCH));
    if (m_group) m_group->SetText(Text(IDC_GDT_GROUP));
    for (int id : kGdtLabels)
        if (auto* label = qobject_cast<QLabel*>(platform::ui::FindChildById(this, id))) label->setText(Text(unsigned(id)));
    if (m_afterNew) m_afterNew->setText(Text(IDC_GDT_AFTER_NEW));
    if (m_afterDiagnosis) m_afterDiagnosis->setText(Text(IDC_GDT_AFTER_DIAGNOSIS));
    if (m_browse) {
        m_browse->SetText(Text(kBrowseCaption));
        m_browse->update();
    }
}

// The folder edit follows the switch like the other four: a page opened with the exchange off
// can be switched on and given a folder by hand.
void CDlgGDTSetting::EnableControls(bool on) {
    for (CVelmoraEditTip* edit : {m_folder, m_input, m_output, m_send, m_receive}) {
        if (!edit) continue;
        edit->setReadOnly(!on);
        edit->setEnabled(on);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{m_afterNew, m_afterDiagnosis, m_browse})
        if (control) control->setEnabled(on);
}

// A missing switch counts as off.
void CDlgGDTSetting::OnBnClickedSwitch() { EnableControls(m_switch && m_switch->isChecked()); }

void CDlgGDTSetting::OnBnClickedBrowse() {
    QString folder;
    // The folder only lands in the edit here; it is stored when the settings are applied.
    if (BrowseFolder(this, folder) && m_folder) m_folder->setText(folder);
}

void CDlgGDTSetting::ReloadTexts() { SetCaptionsOfPage(); }

void CDlgGDTSetting::ApplyButtonLook() {
    if (!m_browse) return;
    CDlgCaseListSetting::SetButtonStyle(*m_browse);
    m_browse->repaint();
}

bool CDlgGDTSetting::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    if (message == WM_HOLTER_APPLY_SETTINGS) {
        // The result tells the sender whether the page was stored: 1 for yes, 0 for no.
        result = OnApplySettings();
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

int CDlgGDTSetting::OnApplySettings() {
    SGDTCfg cfg;
    CEnvSingleton* env = CEnvSingleton::Instance();
    // Reading the stored settings first keeps the values whose controls are missing.
    env->GetGDTInfo(cfg);
    cfg.Switch = m_switch && m_switch->isChecked() ? 1 : 0;
    if (m_folder) cfg.Path = S(m_folder->text());
    // The extension is added to the stored name only; the edit goes on showing what was typed.
    if (m_input) cfg.InputName = S(WithGdtExtension(m_input->text()));
    if (m_output) cfg.OutputName = S(WithGdtExtension(m_output->text()));
    if (m_send) cfg.SendID = S(m_send->text());
    if (m_receive) cfg.RecieveID = S(m_receive->text());
    // The two fields are kept opposite: index 1 stores 0 and 1, index 0 stores 1 and 0. The
    // constructor reads back only CreateAftDia.
    cfg.CreateAftNew = m_radioIndex == 1 ? 0 : 1;
    cfg.CreateAftDia = m_radioIndex == 1 ? 1 : 0;
    if (env->SaveGDTInfo(cfg) != ERR_SUCCESS) {
        settingsdlg::ReportNotStored(this);
        // The user has already been told by this point, so the sender needs only the 0.
        return 0;
    }
    return 1;
}

void CDlgGDTSetting::resizeEvent(QResizeEvent* event) {
    CVelmoraBaseWnd::resizeEvent(event);
    // Places the controls for the new size, working from the root size given to Ready in
    // OnInitDialog.
    if (m_layout) m_layout->Resize(this, event->size());
}
