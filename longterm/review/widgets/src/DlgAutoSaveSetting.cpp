// The automatic strip saving settings dialog.
#include <HolterWidgets/DlgAutoSaveSetting.h>

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/XPGroupBox.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using settingsdlg::Text;

namespace {

using S = SAutoSaveSegmentCnt;

// Edits how many strips are saved automatically for each kind of event, some of them as a plain
// on/off switch, together with a sort order. Two tables tie an event type and its control ids to a
// field of the settings struct, and the loops for captions, loading, zeroing, defaults and saving
// walk the same tables. OnInitDialog sets captions, then prepares the controls, then loads the
// stored values. Zero changes only the controls, Default stores at once, and closing through
// OnCancel stores what the controls show. A control that is not found is skipped, and its field
// keeps the stored value on saving.
struct SwitchRow {
    int eventType;
    int labelId;
    int checkId;
    int32_t S::*field;
};
// These events have a check box instead of a count, so their fields hold 0 or 1 when this dialog
// writes them.
constexpr SwitchRow kSwitchRows[] = {
    {70, 1511, IDC_AUTOSAVE_LONGRR, &S::nLongRR},
    {50, 1512, IDC_AUTOSAVE_FASTEST, &S::nFastestHR},
    {51, 1513, IDC_AUTOSAVE_SLOWEST, &S::nSlowestHR},
};

// Group frames and their title texts.
constexpr std::pair<int, unsigned> kAutoSaveGroups[] = {{1597, 49616}, {1598, 49615}, {1599, 12527}, {1600, 48630},
                                                {1607, 55006}, {1601, 49643}, {1602, 55007}, {1603, 55008},
                                                {1604, 55009}, {1605, 55010}, {1606, 16053}};

// Marks the one count row that has no event type. InitStaticText tests for it before converting
// the number to a name and takes text 1353 instead.
constexpr int kUserDefinedEvents = -1;
constexpr unsigned kUserDefinedText = 1353;

}  // namespace

// One row ties a label, an edit and a settings field together through a pointer to member. A new
// count needs only a row here and its controls in the layout, as long as the array size stays in
// step with the header.
const CDlgAutoSaveSetting::CountRow CDlgAutoSaveSetting::kCountRows[42] = {
    {1, 1500, 1545, &S::nPac},           {2, 1501, 1546, &S::nPairPac},       {3, 1503, 1548, &S::nABigeminy},
    {4, 1504, 1549, &S::nATrigeminy},    {5, 1502, 1547, &S::nAT},            {10, 1495, 1540, &S::nPvc},
    {11, 1496, 1541, &S::nPairPvc},      {12, 1519, 1568, &S::nVRuns},        {13, 1498, 1543, &S::nVBigeminy},
    {14, 1499, 1544, &S::nVTrigeminy},   {15, 1497, 1542, &S::nVT},           {16, 1520, 1569, &S::nROnT},
    {20, 1521, 1570, &S::nAfib},         {21, 1522, 1571, &S::nAflu},         {30, 1508, 1553, &S::nSTup},
    {31, 1509, 1554, &S::nSTdown},       {40, 1507, 1552, &S::nTach},         {41, 1506, 1551, &S::nBrad},
    {60, 1523, 1572, &S::nInvalidPace},  {61, 1524, 1573, &S::nAP},           {62, 1525, 1574, &S::nVP},
    {63, 1526, 1575, &S::nAVP},          {64, 1527, 1576, &S::nFTC},          {65, 1528, 1577, &S::nFTS},
    {66, 1529, 1578, &S::nFTO},          {80, 1530, 1579, &S::nBlockI},       {81, 1531, 1580, &S::nBlockII1},
    {82, 1532, 1581, &S::nBlockII2},     {83, 1533, 1582, &S::nBlockIII},     {110, 1560, 1589, &S::nVE},
    {111, 1561, 1590, &S::nSE},          {112, 1562, 1591, &S::nJE},          {120, 1563, 1592, &S::nJSingle},
    {121, 1564, 1593, &S::nJCouple},     {122, 1565, 1594, &S::nJBigeminy},   {123, 1566, 1595, &S::nJTrigeminy},
    {124, 1567, 1596, &S::nJRuns},       {100, 1535, 1584, &S::nMark},        {102, 1537, 1586, &S::nOverflow},
    {103, 1538, 1587, &S::nLowBattery},  {71, 1505, 1550, &S::nAsystole},
    {kUserDefinedEvents, 1510, 1555, &S::nCustom},
};

CDlgAutoSaveSetting::CDlgAutoSaveSetting(QWidget* parent) : CVelmoraModalBaseDlg(IDD_AUTOSAVE_SETTING, parent) {
    settingsdlg::RegisterDialogClasses();
}

CDlgAutoSaveSetting::~CDlgAutoSaveSetting() = default;

// SubClassCtrl has to run before InitCtrlValue: it fills the sort box, and an index set on an
// empty box would not survive the adding of the items.
void CDlgAutoSaveSetting::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(1763));
    InitStaticText();
    SubClassCtrl();
    InitCtrlValue();
}

void CDlgAutoSaveSetting::InitStaticText() {
    for (const auto& [id, text] : kAutoSaveGroups)
        if (auto* group = FindChildById<CXPGroupBox>(id)) group->SetText(Text(text));
    // Adds the colon to the caption, so the texts themselves come without one.
    const auto label = [this](int id, const QString& text) {
        if (auto* l = FindChildById<QLabel>(id)) l->setText(text + QStringLiteral(":"));
    };
    for (const CountRow& row : kCountRows) {
        label(row.labelId, row.eventType == kUserDefinedEvents
                               ? Text(kUserDefinedText)
                               : QString::fromStdString(CConvertString::ConvertEventType(EEventType(row.eventType))));
    }
    for (const SwitchRow& row : kSwitchRows)
        label(row.labelId, QString::fromStdString(CConvertString::ConvertEventType(EEventType(row.eventType))));
    // The sort label uses its control id as its text id and gets no colon.
    if (auto* sort = FindChildById<QLabel>(1514)) sort->setText(Text(1514));
}

void CDlgAutoSaveSetting::SubClassCtrl() {
    // Each count is limited to whole numbers from 0 to 99999.
    for (const CountRow& row : kCountRows)
        if (auto* edit = FindChildById<CVelmoraEditTip>(row.editId))
            edit->SetInputParameter(INPUT_INT, QString(), 0, 99999, 6, false);
    InitToolTip();
    if (auto* sort = FindChildById<QComboBox>(IDC_AUTOSAVE_SORT)) {
        // Clearing first keeps the box at two entries even if this runs again. The position of an
        // entry is the stored SortType: 0 for text 1515, 1 for text 1516.
        sort->clear();
        sort->addItem(Text(1515));
        sort->addItem(Text(1516));
    }
    settingsdlg::SetUpPushButton(*this, IDC_AUTOSAVE_DEFAULT, [this] { OnBnClickedButtonDefault(); });
    settingsdlg::SetUpPushButton(*this, IDC_AUTOSAVE_ZERO, [this] { OnBnClickedButtonZero(); });
}

// Loads the stored settings into the controls and drops whatever was typed but not saved;
// OnBnClickedButtonDefault relies on this to show its result.
void CDlgAutoSaveSetting::InitCtrlValue() {
    SAutoSaveSegmentCnt cfg{};
    CEnvSingleton::Instance()->GetAutoSaveCfg(cfg);
    for (const CountRow& row : kCountRows)
        if (auto* edit = FindChildById<CVelmoraEditTip>(row.editId)) edit->setText(QString::number(cfg.*row.field));
    // Any value other than 0 counts as on; saving turns it into 1.
    for (const SwitchRow& row : kSwitchRows)
        if (auto* check = FindChildById<QCheckBox>(row.checkId)) check->setChecked(cfg.*row.field != 0);
    if (auto* sort = FindChildById<QComboBox>(IDC_AUTOSAVE_SORT)) sort->setCurrentIndex(cfg.SortType);
}

// Leaves the sort order as it is and stores nothing itself. The zeros reach the settings through
// SaveSettingItem when the dialog closes.
void CDlgAutoSaveSetting::OnBnClickedButtonZero() {
    for (const CountRow& row : kCountRows)
        if (auto* edit = FindChildById<CVelmoraEditTip>(row.editId)) edit->setText(QStringLiteral("0"));
    for (const SwitchRow& row : kSwitchRows)
        if (auto* check = FindChildById<QCheckBox>(row.checkId)) check->setChecked(false);
}

// Writes 1 to each count and switch and 0 to the sort order, and stores this straight away, unlike
// the zero button. Closing the dialog afterwards does not bring the former values back.
void CDlgAutoSaveSetting::OnBnClickedButtonDefault() {
    SAutoSaveSegmentCnt cfg{};
    // Reading the stored settings first preserves the fields that neither table covers.
    CEnvSingleton::Instance()->GetAutoSaveCfg(cfg);
    for (const CountRow& row : kCountRows) cfg.*row.field = 1;
    for (const SwitchRow& row : kSwitchRows) cfg.*row.field = 1;
    cfg.SortType = 0;
    CEnvSingleton::Instance()->SaveAutoSaveCfg(cfg);
    // The controls must be reloaded here, or the save in OnCancel would write their old contents
    // over the defaults.
    InitCtrlValue();
}

// Starts from the stored settings and overwrites just the fields whose controls exist. An empty
// edit gives 0, because toInt returns 0 for text that is not a number.
void CDlgAutoSaveSetting::SaveSettingItem() {
    SAutoSaveSegmentCnt cfg{};
    CEnvSingleton::Instance()->GetAutoSaveCfg(cfg);  // keeps the values without a control
    for (const CountRow& row : kCountRows)
        if (auto* edit = FindChildById<CVelmoraEditTip>(row.editId)) cfg.*row.field = edit->text().toInt();
    for (const SwitchRow& row : kSwitchRows)
        if (auto* check = FindChildById<QCheckBox>(row.checkId)) cfg.*row.field = check->isChecked() ? 1 : 0;
    if (auto* sort = FindChildById<QComboBox>(IDC_AUTOSAVE_SORT)) cfg.SortType = sort->currentIndex();
    CEnvSingleton::Instance()->SaveAutoSaveCfg(cfg);
}

// Closing this way keeps the changes. The save comes before the base handler so that the controls
// are read while the dialog is still open.
void CDlgAutoSaveSetting::OnCancel() {
    SaveSettingItem();
    CVelmoraModalBaseDlg::OnCancel();
}
