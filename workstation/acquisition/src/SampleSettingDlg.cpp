/*
 * Runs the dialog that picks the default check type, its recording length and the extra leads of
 * the 15-lead type. OnInitDialog puts the controls in a start state and then raises a ready flag;
 * from then on OnEvent routes radio, check box and combo changes to handlers that only adjust the
 * controls. The settings are read when a check type is chosen and written in Save alone, so
 * cancelling leaves them as they were. SampleTimeOfCheckType gives both the reading and the
 * writing side the same field for a type.
 */
#include <WorkstationAcquisition/SampleSettingDlg.h>

#include <WorkstationConfig/SystemSet.h>

#include <platform/ui/MessageBox.h>
#include <platform/ui/Values.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <platform/ui/Translator.h>

namespace workstation {

namespace ui = platform::ui;

namespace {

// Picture of each check type (radio 1001..1008).
constexpr const char* kCheckTypeSkins[kCheckTypeCount] = {
    "skin_sample_setting_ECG12", "skin_sample_setting_ECG15", "skin_sample_setting_ECG12P3",
    "skin_sample_setting_ECG16", "skin_sample_setting_ECG18", "skin_sample_setting_VCG",
    "skin_sample_setting_VCG",   "skin_sample_setting_HRV",
};

// Picture of each 15-lead variant (items of "cmb_15_lead").
constexpr const char* kVariantSkins[] = {
    "skin_sample_setting_ECG15_Adult", "skin_sample_setting_ECG15_Child",
    "skin_sample_setting_ECG15HB", "skin_sample_setting_ECG15",
};

// Zero-based, like the index into kCheckTypeSkins: the second radio button, id 1002.
constexpr int kEcg15CheckType = 1;

// The recording length typed into the edit: a whole number of seconds, blanks around it
// allowed; -1 for anything else.
int ParseSeconds(const QString& text)
{
    bool ok = false;
    // " 12 " gives 12, while "12.5", "12s" and an empty text fail to convert and give -1, which
    // Save refuses as below the minimum.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : -1;
}

}  // namespace

QString SampleTimeRefusal()
{
    return platform::ui::Translate(QStringLiteral("采集时间应为%1到%2秒的整数")).arg(kMinSampleSeconds).arg(kMaxSampleSeconds);
}

// Returns the address of the field so that one mapping serves for showing the value and for
// storing it. Outside 0..7 the result is null, which a caller must rule out before dereferencing.
int* SampleTimeOfCheckType(CSystemSet& settings, int checkType)
{
    switch (checkType) {
    case 0: return &settings.DefTime_ECG12;
    case 1: return &settings.DefTime_ECG15;
    case 2: return &settings.DefTime_ECG12P3;
    case 3: return &settings.DefTime_ECG16;
    case 4: return &settings.DefTime_ECG18;
    case 5: return &settings.DefTime_VCG;
    case 6: return &settings.DefTime_VLP;
    case 7: return &settings.DefTime_HRV;
    default: return nullptr;
    }
}

CSampleSettingDlg::CSampleSettingDlg(CSystemSet& settings, QWidget* parent)
    : ui::HostDialog(QStringLiteral("LAYOUT:page_sample_setting"), parent), m_settings(settings)
{
}

CSampleSettingDlg::CSampleSettingDlg() : CSampleSettingDlg(CSystemSet::GetInstance()) {}

CSampleSettingDlg::~CSampleSettingDlg() = default;

void CSampleSettingDlg::OnInitDialog()
{
    ShowPicture(kCheckTypeSkins[0]);
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("edit_sample_time"))) edit->setText(QStringLiteral("12"));
    if (QWidget* window = FindChildByName(QStringLiteral("lead_15_window"))) window->setEnabled(false);
    if (QWidget* group = FindChildByName(QStringLiteral("lead_15_checkbox_group"))) group->setEnabled(false);
    // Cleared first so that a second initialisation does not collect the boxes twice. Boxes
    // missing from the layout are skipped, so a position in the list need not equal the offset of
    // the box's id.
    m_leadBoxes.clear();
    for (int i = 0; i < kExtraLeadBoxCount; ++i) {
        if (auto* box = FindChildById<QCheckBox>(kExtraLeadBoxFirst + i)) m_leadBoxes.emplace_back(box);
    }
    // Checked before the ready flag is set: the change handler leaves the edit at 12.
    if (auto* radio = FindChildById<QRadioButton>(kCheckTypeRadioFirst)) radio->setChecked(true);
    m_ready.store(true);
}

// Returns true for events dealt with here and false for the rest. State changes count only when
// the new state carries the Check bit, so the radio button or box that loses its check triggers
// nothing.
bool CSampleSettingDlg::OnEvent(const ui::KitEvent& event)
{
    const QString& sender = event.senderName;
    if (event.id == ui::EventId::Command) {
        if (sender == QLatin1String("btn_close") || sender == QLatin1String("btn_cancel")) {
            CloseAnimated(ui::IDCANCEL);
            return true;
        }
        if (sender == QLatin1String("btn_save")) {
            Save();
            return true;
        }
        if (HandleCaptionButton(sender))
            return true;
        return false;
    }
    if (event.id == ui::EventId::StateChanged && (event.newState & ui::WndState::Check) != 0) {
        // Swallows the changes that OnInitDialog itself causes while it sets up the controls.
        if (!m_ready.load()) return true;
        const int id = event.senderId;
        if (id >= kCheckTypeRadioFirst && id < kCheckTypeRadioFirst + kCheckTypeCount) {
            OnCheckTypeChosen(id - kCheckTypeRadioFirst);
            return true;
        }
        if (id >= kExtraLeadBoxFirst && id < kExtraLeadBoxFirst + kExtraLeadBoxCount) {
            OnExtraLeadChecked(qobject_cast<QCheckBox*>(event.sender));
            return true;
        }
        return false;
    }
    if (event.id == ui::EventId::ComboSelChange && sender == QLatin1String("cmb_15_lead")) {
        if (m_ready.load()) OnVariantChosen(event.index);
        return true;
    }
    return false;
}

int CSampleSettingDlg::SelectedCheckType() const
{
    for (int i = 0; i < kCheckTypeCount; ++i) {
        auto* radio = FindChildById<QRadioButton>(kCheckTypeRadioFirst + i);
        if (radio && radio->isChecked()) return i;
    }
    // With no radio checked the first type is assumed, so the result is always a valid index for
    // kCheckTypeSkins and SampleTimeOfCheckType.
    return 0;
}

// Expects 0..kCheckTypeCount-1, since the index goes unchecked into kCheckTypeSkins; OnEvent tests
// the id range before calling. A length typed for the previous type is replaced by the stored one
// of the new type.
void CSampleSettingDlg::OnCheckTypeChosen(int checkType)
{
    if (QWidget* window = FindChildByName(QStringLiteral("lead_15_window"))) window->setEnabled(checkType == kEcg15CheckType);
    ShowPicture(kCheckTypeSkins[checkType]);
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("edit_sample_time"))) {
        if (const int* seconds = SampleTimeOfCheckType(m_settings, checkType))
            edit->setText(QString::number(*seconds));
    }
}

void CSampleSettingDlg::OnVariantChosen(int variant)
{
    // A combo box without a selection reports -1, which must not reach the array.
    if (variant < 0 || variant >= static_cast<int>(std::size(kVariantSkins))) return;
    ShowPicture(kVariantSkins[variant]);
    if (QWidget* group = FindChildByName(QStringLiteral("lead_15_checkbox_group")))
        group->setEnabled(variant == kExLeadTypeUserChoice);
}

// Enforces the limit after the fact: the box just ticked is already counted, so a fourth tick
// gives 4, shows the message and is taken back, leaving the three earlier choices alone. While the
// group is disabled the limit is not applied.
void CSampleSettingDlg::OnExtraLeadChecked(QCheckBox* box)
{
    QWidget* group = FindChildByName(QStringLiteral("lead_15_checkbox_group"));
    if (!box || (group && !group->isEnabled())) return;
    int checked = 0;
    for (const auto& lead : m_leadBoxes) checked += (lead && lead->isChecked()) ? 1 : 0;
    if (checked <= kMaxUserExtraLeads) return;
    ui::MessageBox(this, QStringLiteral("只能选择三个"), QStringLiteral("111"));
    box->setChecked(false);
}

// Checks the length before the first write to the settings, so a refused entry changes none of
// them.
void CSampleSettingDlg::Save()
{
    const int checkType = SelectedCheckType();
    // The live view needs at least one second and holds at most kMaxSampleSeconds: anything else
    // is refused and the dialog stays open for a correction.
    auto* edit = FindChildByName<QLineEdit>(QStringLiteral("edit_sample_time"));
    const int seconds = edit ? ParseSeconds(edit->text()) : -1;
    if (seconds < kMinSampleSeconds || seconds > kMaxSampleSeconds) {
        ui::MessageBox(this, SampleTimeRefusal(), QStringLiteral("采集设置"), ui::MB_OK | ui::MB_ICONERROR);
        if (edit) edit->setFocus();
        return;
    }

    auto* variants = FindChildByName<QComboBox>(QStringLiteral("cmb_15_lead"));
    const int variant = variants ? variants->currentIndex() : -1;
    if (checkType == kEcg15CheckType && variant == kExLeadTypeUserChoice) {
        int* userLeads[kMaxUserExtraLeads] = {&m_settings.ExLead_15UserDef1, &m_settings.ExLead_15UserDef2,
                                              &m_settings.ExLead_15UserDef3};
        int next = 0;
        for (const auto& box : m_leadBoxes) {
            // The test on next keeps the writes inside the array even if more boxes are ticked
            // than there are fields.
            if (!box || !box->isChecked() || next == kMaxUserExtraLeads) continue;
            *userLeads[next++] = ui::ControlId(box) - kExtraLeadBoxFirst;
        }
    }
    // With no combo box or no selection the variant is -1, and the stored one is kept.
    if (variant >= 0) m_settings.ExLeadType = variant;
    m_settings.DefCheckType = checkType;
    *SampleTimeOfCheckType(m_settings, checkType) = seconds;
    CloseAnimated(ui::IDOK);
}

void CSampleSettingDlg::CloseAnimated(int code)
{
    // The window is hidden with its animation first, because EndDialog finishes the modal run.
    AnimateHostWindow(200, ui::AW_HIDE | ui::AW_CENTER);
    EndDialog(code);
}

void CSampleSettingDlg::ShowPicture(const char* skinName)
{
    auto* picture = FindChildByName<QLabel>(QStringLiteral("picture"));
    if (!picture) return;
    const QString name = QString::fromLatin1(skinName);
    picture->setProperty("skin", name);
    const ui::Skin* skin = ui::FindSkin(name);
    // A skin that cannot be found clears the label instead of leaving the previous type's picture.
    picture->setPixmap(skin ? skin->State(0) : QPixmap());
}

}  // namespace workstation
