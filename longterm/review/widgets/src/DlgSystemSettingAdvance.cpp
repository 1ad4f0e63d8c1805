// The advanced page of the system settings.
#include <HolterWidgets/DlgSystemSettingAdvance.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Errors.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/DlgAutoSaveSetting.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgPrecaution.h>
#include <HolterWidgets/DlgSystemSetCustom.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>

using settingsdlg::Text;

namespace {

// The page edits wave colours, two check boxes and five lists of pacing and filter choices. It is
// filled from the environment as it is constructed, and changes then live only in the controls and
// in m_colours. The parent dialog's apply message makes OnApplySettings write everything and
// answer 1, or 0 when a write failed. One index, the template type, links the colour buttons,
// default colours, current colours and the environment's entries. The push buttons open further
// dialogs.
constexpr int kColourStyle = 6;
constexpr unsigned kFilterOff = 1707;
constexpr unsigned kHertz = 1708;
// The ids in these three tables are used both to find the control and to fetch its text.
const int kAdvanceGroups[] = {1276, 52774, 1351, 1700};
const int kAdvanceLabels[] = {1354, 1355, 1356, 1357, 1358, 1392, 1359, 1360, 1361, 1362, 1363, 1364,
                       1365, 1366, 1367, 1368, 1369, 1370, 1371, 1390, 1391, 1704, 1705, 1706};
const int kPushButtons[] = {IDC_ADVANCE_RESTORE_COLOURS, IDC_ADVANCE_CUSTOM_TEMPLATES, IDC_ADVANCE_CUSTOM_EVENTS,
                            IDC_ADVANCE_AUTO_SAVE,       IDC_ADVANCE_CASE_LIST,        IDC_ADVANCE_PRECAUTION};

// Called in the constructor's initializer list, so the dialog classes are registered before the
// base class receives the template id.
unsigned AdvanceRegisteredTemplate() {
    settingsdlg::RegisterDialogClasses();
    return IDD_SYSTEM_SETTING_ADVANCE;
}

// Red goes in the lowest byte and blue in the third: red 255, green 140, blue 0 gives 0x008CFF.
// Alpha is dropped.
COLORREF ToColorref(const QColor& colour) {
    return static_cast<COLORREF>(colour.red()) | static_cast<COLORREF>(colour.green()) << 8 |
           static_cast<COLORREF>(colour.blue()) << 16;
}

// A missing list and a list with nothing chosen both give -1, which OnApplySettings takes as
// "leave the stored value".
int Entry(const QComboBox* list) { return list ? list->currentIndex() : -1; }

}  // namespace

// The position is the template type, and the ids do not simply rise: type 3 has button 1376, type
// 4 has 1375 and type 5 has 1393. Sorting them would attach colours to the wrong types.
const std::array<int, CDlgSystemSettingAdvance::kColourCount> CDlgSystemSettingAdvance::ColourButtonIds = {
    1372, 1373, 1374, 1376, 1375, 1393, 1377, 1378, 1379, 1380, 1381, 1382, 1383, 1384, 1385, 1386, 1387, 1388, 1389};

// Read as blue, green, red: 0xFF0000 is pure blue. Types 4 to 18 share one colour, with red 0x67,
// green 0xAF and blue 0xBA.
const std::array<COLORREF, CDlgSystemSettingAdvance::kColourCount> CDlgSystemSettingAdvance::DefaultColours = {
    0xFF0000, 0x3B4AFE, 0xFF50FF, 0x008CFF, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67,
    0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67, 0xBAAF67};

CDlgSystemSettingAdvance::CDlgSystemSettingAdvance(QWidget* parent)
    : CVelmoraBaseWnd(AdvanceRegisteredTemplate(), parent), m_layout(std::make_unique<settingsdlg::ProportionalLayout>()) {
    // The layout object already exists at this point, as OnInitDialog needs it; the page is filled
    // by the time the constructor returns.
    OnInitDialog();
}

CDlgSystemSettingAdvance::~CDlgSystemSettingAdvance() = default;

void CDlgSystemSettingAdvance::OnInitDialog() {
    // The controls stand as the layout places them, on a root of the layout's size.
    if (QWidget* first = platform::ui::FindChildById(this, ColourButtonIds[0])) m_layout->Ready(first->parentWidget()->size());

    CEnvSingleton* env = CEnvSingleton::Instance();
    for (int type = 0; type < kColourCount; ++type) {
        auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, ColourButtonIds[std::size_t(type)]));
        // A button that is not found is stored as null; its type still has a colour, which is
        // loaded and applied like the others.
        m_colourButtons[std::size_t(type)] = button;
        if (!button) continue;
        button->SetStyle(kColourStyle);
        connect(button, &QAbstractButton::clicked, this, [this, type] { OnBnClickedColor(type); });
    }
    // The table is local, but connect stores its own copy of each function, so the handlers
    // outlive it.
    const std::pair<int, std::function<void()>> actions[] = {
        {IDC_ADVANCE_RESTORE_COLOURS, [this] { OnBnClickedRestoreDefaults(); }},
        {IDC_ADVANCE_CUSTOM_TEMPLATES,
         [this] {
             CDlgSystemSetCustom dialog(this);
             // The mode comes before DoModal because the dialog picks its section and texts while
             // it initializes.
             dialog.SetMode(0);
             dialog.DoModal();
         }},
        {IDC_ADVANCE_CUSTOM_EVENTS,
         [this] {
             CDlgSystemSetCustom dialog(this);
             dialog.SetMode(1);
             dialog.DoModal();
         }},
        {IDC_ADVANCE_AUTO_SAVE, [this] { CDlgAutoSaveSetting(this).DoModal(); }},
        {IDC_ADVANCE_CASE_LIST, [this] { CDlgCaseListSetting(this).DoModal(); }},
        {IDC_ADVANCE_PRECAUTION, [this] { CDlgPrecaution(this).DoModal(); }},
    };
    for (const auto& [id, action] : actions)
        if (auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, id)))
            connect(button, &QAbstractButton::clicked, this, action);
    ApplyButtonLook();
    SetCaptions();

    // The button pointers must be in place by now, since SetColour paints through them.
    for (int type = 0; type < kColourCount; ++type)
        SetColour(type, env->GetTemplateWaveColor(static_cast<ETemplateType>(type), 0));

    m_signature = qobject_cast<QCheckBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_SIGNATURE));
    m_autoAnalysis = qobject_cast<QCheckBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_AUTO_ANALYSIS));
    m_pace12 = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_PACE_12));
    m_pace3 = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_PACE_3));
    m_highPass = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_HIGH_PASS));
    m_lowPass = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_LOW_PASS));
    m_mains = qobject_cast<QComboBox*>(platform::ui::FindChildById(this, IDC_ADVANCE_MAINS));
    if (m_signature) {
        m_signature->setText(Text(IDC_ADVANCE_SIGNATURE));
        m_signature->setChecked(env->IsSignatureInUse());
    }
    if (m_autoAnalysis) {
        m_autoAnalysis->setText(Text(IDC_ADVANCE_AUTO_ANALYSIS));
        m_autoAnalysis->setChecked(env->IsAutoAnalisis());
    }
    // The lists are filled before an entry is chosen: clearing drops the selection, and an index
    // means nothing in an empty list.
    FillLists();
    SFilterCfg filter;
    env->GetFilterCfg(filter);
    // The stored number is the list position. One outside the list leaves nothing selected, and
    // applying then keeps the stored value.
    if (m_pace3) m_pace3->setCurrentIndex(env->GetPaceChannel3());
    if (m_highPass) m_highPass->setCurrentIndex(filter.HighPassFilter);
    if (m_lowPass) m_lowPass->setCurrentIndex(filter.LowPassFilter);
    if (m_mains) m_mains->setCurrentIndex(filter.TrapFilter);
    if (m_pace12) m_pace12->setCurrentIndex(env->GetPaceChannel12());
}

void CDlgSystemSettingAdvance::FillLists() {
    const QString hertz = Text(kHertz);
    if (m_pace3) {
        m_pace3->clear();
        for (EWaveType lead : {WAVE_I, static_cast<EWaveType>(1)})
            m_pace3->addItem(QString::fromStdString(CConvertString::ConvertWaveType(lead, 3)));
    }
    if (m_pace12) {
        m_pace12->clear();
        // The position is what gets stored, 0 for "I/V2" up to 3 for "II/V3", so reordering
        // entries would change the meaning of saved settings.
        m_pace12->addItems({QStringLiteral("I/V2"), QStringLiteral("I/V3"), QStringLiteral("II/V2"),
                            QStringLiteral("II/V3")});
    }
    if (m_highPass) {
        m_highPass->clear();
        // This list has no "off" entry, so 0 stands for 0.05 and 3 for 0.6.
        for (const char* value : {"0.05", "0.35", "0.5", "0.6"}) m_highPass->addItem(QLatin1String(value) + hertz);
    }
    if (m_lowPass) {
        m_lowPass->clear();
        // "Off" takes position 0 and moves the values up by one: 25 is stored as 1 and 40 as 3.
        m_lowPass->addItem(Text(kFilterOff));
        for (const char* value : {"25", "35", "40"}) m_lowPass->addItem(QLatin1String(value) + hertz);
    }
    if (m_mains) {
        m_mains->clear();
        // As above, off is 0, 50 is 1 and 60 is 2.
        m_mains->addItem(Text(kFilterOff));
        for (const char* value : {"50", "60"}) m_mains->addItem(QLatin1String(value) + hertz);
    }
}

void CDlgSystemSettingAdvance::SetCaptions() {
    for (int id : kAdvanceGroups)
        if (auto* group = qobject_cast<CXPGroupBox*>(platform::ui::FindChildById(this, id))) {
            group->SetText(Text(unsigned(id)));
            group->update();
        }
    for (int id : kAdvanceLabels)
        if (auto* label = qobject_cast<QLabel*>(platform::ui::FindChildById(this, id))) label->setText(Text(unsigned(id)));
    for (int id : kPushButtons)
        if (auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, id))) button->SetText(Text(unsigned(id)));
}

// The lists are not refilled, so choices not yet applied survive a change of language.
void CDlgSystemSettingAdvance::ReloadTexts() { SetCaptions(); }

// Runs while the page is built and again from the parent on a theme change. The colour buttons are
// left out, as their look comes from SetColour.
void CDlgSystemSettingAdvance::ApplyButtonLook() {
    for (int id : kPushButtons) {
        auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, id));
        if (!button) continue;
        CDlgCaseListSetting::SetButtonStyle(*button);
        button->repaint();
    }
}

COLORREF CDlgSystemSettingAdvance::Colour(int type) const {
    // A type out of range gives 0, which is black.
    return type >= 0 && type < kColourCount ? m_colours[std::size_t(type)] : 0;
}

void CDlgSystemSettingAdvance::SetColour(int type, COLORREF colour) {
    if (type < 0 || type >= kColourCount) return;
    // The colour is kept even without a button, because OnApplySettings writes from this array and
    // not from the buttons.
    m_colours[std::size_t(type)] = colour;
    if (CVelmoraBTN* button = m_colourButtons[std::size_t(type)]) {
        button->SetBtnColor(colour);
        button->update();
    }
}

void CDlgSystemSettingAdvance::OnBnClickedColor(int type) {
    const QColor chosen = QColorDialog::getColor(platform::ui::ColorFromColorref(Colour(type)), nullptr);
    // Cancelling the colour dialog returns an invalid colour, and the old one stays.
    if (chosen.isValid()) SetColour(type, ToColorref(chosen));
}

void CDlgSystemSettingAdvance::OnBnClickedRestoreDefaults() {
    // Only the page changes here; the stored colours stay as they are until the settings are
    // applied.
    for (int type = 0; type < kColourCount; ++type) SetColour(type, DefaultColours[std::size_t(type)]);
}

bool CDlgSystemSettingAdvance::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                               intptr_t& result) {
    if (message == WM_HOLTER_APPLY_SETTINGS) {
        // The parent's OK handler tests this result, and 0 keeps the dialog open.
        result = OnApplySettings();
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

int CDlgSystemSettingAdvance::OnApplySettings() {
    CEnvSingleton* env = CEnvSingleton::Instance();
    // Every value is handed over even when an earlier write failed; the page then refuses.
    bool written = true;
    // The write has already run as the argument when this is called, so no call is skipped. One
    // failure sticks: success, failure, success ends as false.
    const auto keep = [&written](int code) { written = code == ERR_SUCCESS && written; };
    for (int type = 0; type < kColourCount; ++type)
        keep(env->SetTemplateWaveColor(static_cast<ETemplateType>(type), m_colours[std::size_t(type)]));
    // A missing check box is stored as 0, unlike a missing list, which leaves its setting alone.
    keep(env->SetSignature(m_signature && m_signature->isChecked() ? 1 : 0));
    keep(env->SaveAutoAnalisis(m_autoAnalysis && m_autoAnalysis->isChecked() ? 1 : 0));
    if (Entry(m_pace3) >= 0) keep(env->SetPaceChannel3(Entry(m_pace3)));
    if (Entry(m_pace12) >= 0) keep(env->SetPaceChannel12(Entry(m_pace12)));
    SFilterCfg filter;
    // The present configuration is read first, so a filter without a selection is saved back with
    // the value it had.
    env->GetFilterCfg(filter);
    if (Entry(m_highPass) >= 0) filter.HighPassFilter = Entry(m_highPass);
    if (Entry(m_lowPass) >= 0) filter.LowPassFilter = Entry(m_lowPass);
    if (Entry(m_mains) >= 0) filter.TrapFilter = Entry(m_mains);
    keep(env->SaveFilterCfg(filter));
    // The data singleton receives the same filter values that were just passed on for saving.
    CHolterDataGetSingleton::GetInstance()->SetSFilterCfg(filter);
    // Values written before or after the failing one are not rolled back; the user gets the report
    // and the dialog stays open.
    if (!written) {
        settingsdlg::ReportNotStored(this);
        return 0;
    }
    return 1;
}

void CDlgSystemSettingAdvance::resizeEvent(QResizeEvent* event) {
    CVelmoraBaseWnd::resizeEvent(event);
    // The parent sets the page's geometry whenever its tab is chosen, so a changed dialog size
    // reaches the controls through here.
    if (m_layout) m_layout->Resize(this, event->size());
}
