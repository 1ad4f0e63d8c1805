// The analysis settings dialog.
#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTimeEdit>

using holter_view::Text;

namespace {

constexpr int IDC_QT_FORMULA = 16058;
constexpr int IDC_QRS_SENSITIVE = 16511;
constexpr int IDC_T_SENSITIVE = 16512;
constexpr int IDC_AF_SENSITIVE = 16059;
constexpr int IDC_APB_AUTO_EDIT = 16506;
constexpr int IDC_PACE_SWITCH = 16005;
constexpr int IDC_MAX_HR = 16066;
constexpr int IDC_DEMETHOD = 16014;
constexpr int IDC_RATE = 16015;
constexpr int IDC_AR_ORDER = 16016;
constexpr int IDC_ST_DOWN = 16028;
constexpr int IDC_ST_UP = 16029;
constexpr int IDC_ST_MIN_TIME = 16030;
constexpr int IDC_ST_GAP_TIME = 16031;

constexpr int kSettingMsPerHour = 3600000;
constexpr int kMsPerMinute = 60000;
constexpr int kMsPerSecond = 1000;

// One validating edit: its input rule, length and reset text, as the table of the dialog fixes them.
struct EditRule {
    int id;
    EInputType type;
    float min;
    float max;
    int maxLength;
    const char* reset;
};
// In every row the reset text equals the minimum. These are not the values of the defaults button:
// the maximum heart rate resets to 260 here, while that button enters 300.
constexpr EditRule kEditRules[] = {
    {IDC_MAX_HR, INPUT_INT, 260, 400, 4, "260"},   {16019, INPUT_INT, 10, 99, 5, "10"},
    {16017, INPUT_INT, 1, 99, 5, "1"},             {16018, INPUT_DECIMAL, 0.5f, 10.0f, 5, "0.5"},
    {16020, INPUT_INT, 20, 120, 5, "20"},          {16022, INPUT_INT, 50, 250, 5, "50"},
    {16021, INPUT_DECIMAL, 0.5f, 10.0f, 5, "0.5"}, {16023, INPUT_INT, 50, 150, 5, "50"},
    {16025, INPUT_INT, 3, 20, 5, "3"},             {16024, INPUT_INT, 1, 16, 5, "1"},
    {16509, INPUT_INT, 2, 10, 7, "2"},             {16510, INPUT_INT, 2, 10, 7, "2"},
    {IDC_ST_DOWN, INPUT_DECIMAL, -100.0f, -0.1f, 7, "-100.0"},
    {IDC_ST_UP, INPUT_DECIMAL, 0.0f, 100.0f, 5, "0.0"},
    {IDC_ST_MIN_TIME, INPUT_INT, 30, 120, 6, "30"},
    {IDC_ST_GAP_TIME, INPUT_INT, 0, 300, 7, "0"},
    {IDC_SETTING_VLF, INPUT_DECIMAL, 0.0f, 0.5f, 5, "0.0"},
    {IDC_SETTING_LF, INPUT_DECIMAL, 0.0f, 0.5f, 5, "0.0"},
    {IDC_SETTING_HF, INPUT_DECIMAL, 0.0f, 0.5f, 5, "0.0"},
    {IDC_DEMETHOD, INPUT_INT, 0, 3, 5, "0"},
    {IDC_RATE, INPUT_INT, 1, 4, 5, "1"},
    {IDC_AR_ORDER, INPUT_INT, 5, 50, 5, "5"},
};
// The three band displays (display only).
constexpr int kBandDisplays[] = {IDC_SETTING_VLF_LOW, IDC_SETTING_LF_LOW, IDC_SETTING_HF_LOW};

// The arrhythmia edits in the group's order, with their fields.
struct IntField {
    int id;
    int32_t SCfgArrhythmia::*field;
};
// ShowArrhythmia and OnBnClickedSave both walk this table and the float table below, so an added
// row is shown and saved without further code. Each id also needs its row in kEditRules to get an
// input rule.
constexpr IntField kArrhythmiaInts[] = {
    {16019, &SCfgArrhythmia::SupAhead}, {16017, &SCfgArrhythmia::RRChange}, {16020, &SCfgArrhythmia::SlowHR},
    {16022, &SCfgArrhythmia::FastHR},   {16509, &SCfgArrhythmia::BradBeatCnt}, {16510, &SCfgArrhythmia::TachBeatCnt},
    {16024, &SCfgArrhythmia::RRNum},    {16023, &SCfgArrhythmia::VTHR},     {16025, &SCfgArrhythmia::VTHB},
};
struct FloatField {
    int id;
    float SCfgArrhythmia::*field;
};
constexpr FloatField kArrhythmiaFloats[] = {{16018, &SCfgArrhythmia::Arrest}, {16021, &SCfgArrhythmia::LongRRPeriod}};

// Six significant digits hide the float's rounding error: 0.1f is shown as 0.1 and not as
// 0.100000001.
QString Decimal(float value) { return QString::number(static_cast<double>(value), 'g', 6); }
QString TwoDecimals(double value) { return QString::asprintf("%.2f", value); }

// Hours wrap at 24 and the milliseconds below a second are dropped: 45296789 becomes 12:34:56,
// which MsOfDay turns back into 45296000.
QTime TimeOfDay(int32_t ms)
{
    return QTime(ms / kSettingMsPerHour % 24, ms % kSettingMsPerHour / kMsPerMinute, ms % kMsPerMinute / kMsPerSecond);
}

int32_t MsOfDay(const QTime& time)
{
    return time.hour() * kSettingMsPerHour + time.minute() * kMsPerMinute + time.second() * kMsPerSecond;
}

// The list index itself is the stored sensitivity value, so the order of the three entries must
// stay. Clearing the list drops the selection, so callers set the index after this call.
void FillSensitivity(QComboBox* list)
{
    if (list == nullptr)
        return;
    list->clear();
    for (unsigned id : {15501u, 15520u, 15500u})
        list->addItem(Text(id));
}

// The analysis values read from the screen, all numeric or none.
struct ScreenValues {
    // Once false it stays false, so the save handler can read every field in a row and test the
    // outcome once. A failed conversion yields 0, which must not be used before that test.
    bool ok = true;
    // Surrounding blanks are accepted; empty text and a fraction such as "12.5" are not, and clear
    // `ok`.
    int Int(const QString& text)
    {
        bool good = false;
        const int v = text.trimmed().toInt(&good);
        ok = ok && good;
        return v;
    }
    float Float(const QString& text)
    {
        bool good = false;
        const double v = text.trimmed().toDouble(&good);
        ok = ok && good;
        return static_cast<float>(v);
    }
};

}  // namespace

// The parent argument is ignored: the base dialog is always created without one.
CDlgAnalysisSetting::CDlgAnalysisSetting(QWidget*) : CVelmoraModalBaseDlg(IDD_ANALYSIS_SETTING, nullptr) {}

CDlgAnalysisSetting::~CDlgAnalysisSetting() = default;

// The input rules are installed before the Load methods put values into the edits. Each Load
// method takes its group from the settings singleton, so the dialog opens with the current values
// and not with the defaults.
void CDlgAnalysisSetting::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(15543));
    SetTitleIconFlag(true);
    SetTitleIconPath(QStringLiteral("moduleIcon_settint.bmp"));
    InitControls();
    LoadAnalysis();
    LoadArrhythmia();
    LoadST();
    LoadHRV();
    LoadPace();
    // Without the lead choice the two lists are only disabled, after they have been filled; saving
    // still reads their index, so they must hold a valid selection.
    if (!m_bLeadChoice) {
        for (int id : {IDC_SETTING_CHANNEL1, IDC_SETTING_CHANNEL2})
            if (auto* list = FindChildById<QComboBox>(id))
                list->setEnabled(false);
    }
    InitToolTip();
}

void CDlgAnalysisSetting::InitControls()
{
    // Controls are looked up by id, and one that the template lacks is skipped here and in the
    // loops below.
    for (const EditRule& rule : kEditRules) {
        if (auto* edit = FindChildById<CVelmoraEditTip>(rule.id)) {
            edit->SetInputParameter(rule.type, QString(), rule.min, rule.max, rule.maxLength, false);
            edit->SetDefaultStringValue(QString::fromLatin1(rule.reset));
        }
    }
    for (int id : kBandDisplays) {
        if (auto* edit = FindChildById<CVelmoraEditTip>(id)) {
            edit->SetInputParameter(INPUT_DECIMAL, QString(), 0.0f, 0.5f, 7, false);
            edit->SetDefaultStringValue(QStringLiteral("0.0"));
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);  // display only: it never keeps the focus
        }
    }
    holter_view::SkinButton(FindChildById<CVelmoraBTN>(IDC_SETTING_DEFAULTS), Text(16034));
    holter_view::SkinButton(FindChildById<CVelmoraBTN>(IDC_SETTING_SAVE), Text(1240));
    holter_view::SkinButton(FindChildById<CVelmoraBTN>(IDC_SETTING_CANCEL), Text(1409));
    if (auto* b = FindChildById<CVelmoraBTN>(IDC_SETTING_DEFAULTS))
        connect(b, &QAbstractButton::clicked, this, [this] { OnBnClickedDefaults(); });
    if (auto* b = FindChildById<CVelmoraBTN>(IDC_SETTING_SAVE))
        connect(b, &QAbstractButton::clicked, this, [this] { OnBnClickedSave(); });
    if (auto* b = FindChildById<CVelmoraBTN>(IDC_SETTING_CANCEL))
        connect(b, &QAbstractButton::clicked, this, [this] { OnCancel(); });

    // For this range the label's control id is also its text id; the loop after it handles labels
    // whose text id may differ, such as 1489 and 1491, which share text 1473.
    for (int id = 1443; id <= 1488; ++id)
        if (auto* label = FindChildById<QLabel>(id))
            label->setText(Text(static_cast<unsigned>(id)));
    for (const auto& [id, text] : {std::pair{1489, 1473u}, {1491, 1473u}, {1490, 1474u}, {1492, 1474u},
                                   {1424, 1424u}, {16067, 16067u}})
        if (auto* label = FindChildById<QLabel>(id))
            label->setText(Text(text));
    for (int id : {IDC_APB_AUTO_EDIT, IDC_PACE_SWITCH})
        if (auto* check = FindChildById<QCheckBox>(id))
            check->setText(Text(static_cast<unsigned>(id)));
    for (int id : {16048, 16049, 16050, 16051, 16053})
        if (auto* group = FindChildById<QGroupBox>(id))
            group->setTitle(Text(static_cast<unsigned>(id)));
    for (int id : {IDC_SETTING_HRV_BEGIN, IDC_SETTING_HRV_END})
        if (auto* picker = FindChildById<QTimeEdit>(id))
            picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

// Fills the lists before selecting in them, because an index can only be set once its entry
// exists.
void CDlgAnalysisSetting::LoadAnalysis()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCfgAna ana;
    env->GetCfgAna(ana);
    const int leads = CPatientManager::GetPatientInInstance()->GetLeadType();
    for (int id : {IDC_SETTING_CHANNEL1, IDC_SETTING_CHANNEL2}) {
        if (auto* list = FindChildById<QComboBox>(id)) {
            list->clear();
            // Entries are added in EWaveType order from 0, so list index and lead number are the
            // same. The selection below and the cast in OnBnClickedSave rely on this.
            for (int i = 0; i < leads; ++i)
                list->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), leads)));
        }
    }
    // Outside a 12-lead recording, lead numbers from 3 up are replaced: channels 6 and 7 become 0
    // and 1. The result goes back to the settings at once, so it remains even when the user
    // cancels the dialog.
    if (leads != 12) {
        if (ana.Channel1 >= 3)
            ana.Channel1 = static_cast<EWaveType>(0);
        if (ana.Channel2 >= 3)
            ana.Channel2 = static_cast<EWaveType>(1);
        env->SetCfgAna(ana);
    }
    if (auto* list = FindChildById<QComboBox>(IDC_SETTING_CHANNEL1))
        list->setCurrentIndex(ana.Channel1);
    if (auto* list = FindChildById<QComboBox>(IDC_SETTING_CHANNEL2))
        list->setCurrentIndex(ana.Channel2);
    if (auto* list = FindChildById<QComboBox>(IDC_QT_FORMULA)) {
        list->clear();
        // The position in this list is what QTFormula stores, so a reordered list would change the
        // meaning of saved settings.
        list->addItems({QStringLiteral("Bazett's"), QStringLiteral("Modified Bazett's"), QStringLiteral("Fridercia's"),
                        QStringLiteral("Sagie's")});
        list->setCurrentIndex(ana.QTFormula);
    }
    FillSensitivity(FindChildById<QComboBox>(IDC_QRS_SENSITIVE));
    FillSensitivity(FindChildById<QComboBox>(IDC_T_SENSITIVE));
    if (auto* list = FindChildById<QComboBox>(IDC_QRS_SENSITIVE))
        list->setCurrentIndex(ana.QRSSensitive);
    if (auto* list = FindChildById<QComboBox>(IDC_T_SENSITIVE))
        list->setCurrentIndex(ana.TSensitive);
    if (auto* check = FindChildById<QCheckBox>(IDC_APB_AUTO_EDIT))
        check->setChecked(ana.ApbAutoEdit != 0);
    SetEditText(IDC_MAX_HR, QString::number(ana.MaxHrThreshold));
}

// The AF sensitivity is a list and not an edit, so ShowArrhythmia leaves it out; the defaults
// handler has to select it separately as well.
void CDlgAnalysisSetting::LoadArrhythmia()
{
    SCfgArrhythmia arr;
    CEnvSingleton::Instance()->GetCfgArrhythmia(arr);
    ShowArrhythmia(arr);
    FillSensitivity(FindChildById<QComboBox>(IDC_AF_SENSITIVE));
    if (auto* list = FindChildById<QComboBox>(IDC_AF_SENSITIVE))
        list->setCurrentIndex(arr.AFSensitive);
}

void CDlgAnalysisSetting::LoadST()
{
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    ShowST(st);
}

void CDlgAnalysisSetting::LoadHRV()
{
    SCfgHRV hrv;
    CEnvSingleton::Instance()->GetCfgHRV(hrv);
    ShowHRV(hrv);
}

void CDlgAnalysisSetting::ShowArrhythmia(const SCfgArrhythmia& arr)
{
    for (const IntField& f : kArrhythmiaInts)
        SetEditText(f.id, QString::number(arr.*f.field));
    for (const FloatField& f : kArrhythmiaFloats)
        SetEditText(f.id, Decimal(arr.*f.field));
}

// Shows only the four ST values that have an edit here. The base, J and measuring points are not
// displayed, and saving keeps them as they were.
void CDlgAnalysisSetting::ShowST(const SCfgST& st)
{
    SetEditText(IDC_ST_DOWN, Decimal(st.Down));
    SetEditText(IDC_ST_UP, Decimal(st.Up));
    SetEditText(IDC_ST_MIN_TIME, QString::number(st.MinTime));
    SetEditText(IDC_ST_GAP_TIME, QString::number(st.GapTime));
}

void CDlgAnalysisSetting::ShowHRV(const SCfgHRV& hrv)
{
    if (auto* picker = FindChildById<QTimeEdit>(IDC_SETTING_HRV_BEGIN))
        picker->setTime(TimeOfDay(hrv.BeginTime));
    if (auto* picker = FindChildById<QTimeEdit>(IDC_SETTING_HRV_END))
        picker->setTime(TimeOfDay(hrv.EndTime));
    SetEditText(IDC_SETTING_HF, Decimal(hrv.HF));
    SetEditText(IDC_SETTING_LF, Decimal(hrv.LF));
    SetEditText(IDC_SETTING_VLF, Decimal(hrv.VLF));
    SetEditText(IDC_DEMETHOD, QString::number(hrv.DemethodMode));
    SetEditText(IDC_RATE, QString::number(hrv.Rate));
    SetEditText(IDC_AR_ORDER, QString::number(hrv.ARModeLorder));
    // Must come last, because the lower limits are computed from the texts just placed in the VLF
    // and LF edits.
    ShowBandLowerLimits();
}

void CDlgAnalysisSetting::LoadPace()
{
    SCfgPace pace;
    CEnvSingleton::Instance()->GetCfgPace(pace);
    if (auto* check = FindChildById<QCheckBox>(IDC_PACE_SWITCH))
        check->setChecked(pace.OpenQbAlys != 0);
}

void CDlgAnalysisSetting::ShowBandLowerLimits()
{
    SetEditText(IDC_SETTING_VLF_LOW, QStringLiteral("0.0"));
    SetEditText(IDC_SETTING_LF_LOW, TwoDecimals(EditText(IDC_SETTING_VLF).toDouble()));
    SetEditText(IDC_SETTING_HF_LOW, TwoDecimals(EditText(IDC_SETTING_LF).toDouble()));
}

// A missing control gives a null string, which ScreenValues refuses as a number, so saving then
// stops instead of storing 0.
QString CDlgAnalysisSetting::EditText(int id) const
{
    auto* edit = FindChildById<QLineEdit>(id);
    return edit != nullptr ? edit->text() : QString();
}

void CDlgAnalysisSetting::SetEditText(int id, const QString& text)
{
    if (auto* edit = FindChildById<QLineEdit>(id))
        edit->setText(text);
}

// Keeps the displayed lower limits in step when the user leaves the VLF or LF edit. The message is
// reported as handled for other edits too; the remaining messages go to the base class.
bool CDlgAnalysisSetting::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message != WM_HOLTER_EDIT_KILLFOCUS)
        return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    // The pointer is only compared with the dialog's own controls and never dereferenced.
    const auto* edit = reinterpret_cast<const QWidget*>(lParam);
    if (edit != nullptr && edit == FindChildById(IDC_SETTING_VLF))
        SetEditText(IDC_SETTING_LF_LOW, TwoDecimals(EditText(IDC_SETTING_VLF).toDouble()));
    else if (edit != nullptr && edit == FindChildById(IDC_SETTING_LF))
        SetEditText(IDC_SETTING_HF_LOW, TwoDecimals(EditText(IDC_SETTING_LF).toDouble()));
    result = 0;
    return true;
}

// Changes the screen only; the settings stay as they are until Save is pressed, so Cancel still
// discards the defaults. The two lead lists keep their selection.
void CDlgAnalysisSetting::OnBnClickedDefaults()
{
    const auto select = [this](int id, int index) {
        if (auto* list = FindChildById<QComboBox>(id))
            list->setCurrentIndex(index);
    };
    select(IDC_QT_FORMULA, 0);
    select(IDC_QRS_SENSITIVE, 1);
    select(IDC_T_SENSITIVE, 1);
    select(IDC_AF_SENSITIVE, 1);
    if (auto* check = FindChildById<QCheckBox>(IDC_APB_AUTO_EDIT))
        check->setChecked(false);
    if (auto* check = FindChildById<QCheckBox>(IDC_PACE_SWITCH))
        check->setChecked(true);
    // The records' own defaults are the dialog's defaults (the settings load VTHB with another).
    SCfgArrhythmia arr;
    arr.VTHB = 3;
    ShowArrhythmia(arr);
    SetEditText(IDC_MAX_HR, QStringLiteral("300"));
    ShowST(SCfgST{});
    ShowHRV(SCfgHRV{});
}

// Reads the whole screen into local copies, checks them, and only then saves, so a refused value
// leaves all five groups unchanged and the dialog open.
void CDlgAnalysisSetting::OnBnClickedSave()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    ScreenValues screen;
    SCfgAna ana;
    SCfgArrhythmia arr;
    SCfgST st;
    SCfgHRV hrv;
    SCfgPace pace;
    // The copies start from the current settings so that fields without a control here, such as
    // the analysis range or the ST base point, are written back with their present values.
    env->GetCfgAna(ana);
    env->GetCfgArrhythmia(arr);
    env->GetCfgST(st);
    env->GetCfgHRV(hrv);
    env->GetCfgPace(pace);

    // When the list is missing, the fallback keeps the value just loaded from the settings.
    const auto index = [this](int id, int fallback) {
        auto* list = FindChildById<QComboBox>(id);
        return list != nullptr ? list->currentIndex() : fallback;
    };
    const auto checked = [this](int id) {
        auto* check = FindChildById<QCheckBox>(id);
        // A missing check box counts as not checked, unlike a missing list, which keeps its old
        // value.
        return check != nullptr && check->isChecked() ? 1 : 0;
    };
    ana.Channel1 = static_cast<EWaveType>(index(IDC_SETTING_CHANNEL1, ana.Channel1));
    ana.Channel2 = static_cast<EWaveType>(index(IDC_SETTING_CHANNEL2, ana.Channel2));
    ana.QRSSensitive = index(IDC_QRS_SENSITIVE, ana.QRSSensitive);
    ana.TSensitive = index(IDC_T_SENSITIVE, ana.TSensitive);
    ana.MaxHrThreshold = screen.Int(EditText(IDC_MAX_HR));
    ana.QTFormula = index(IDC_QT_FORMULA, ana.QTFormula);
    ana.ApbAutoEdit = checked(IDC_APB_AUTO_EDIT);
    for (const IntField& f : kArrhythmiaInts)
        arr.*f.field = screen.Int(EditText(f.id));
    for (const FloatField& f : kArrhythmiaFloats)
        arr.*f.field = screen.Float(EditText(f.id));
    arr.AFSensitive = index(IDC_AF_SENSITIVE, arr.AFSensitive);
    st.Down = screen.Float(EditText(IDC_ST_DOWN));
    st.Up = screen.Float(EditText(IDC_ST_UP));
    st.MinTime = screen.Int(EditText(IDC_ST_MIN_TIME));
    st.GapTime = screen.Int(EditText(IDC_ST_GAP_TIME));
    if (auto* picker = FindChildById<QTimeEdit>(IDC_SETTING_HRV_BEGIN))
        hrv.BeginTime = MsOfDay(picker->time());
    if (auto* picker = FindChildById<QTimeEdit>(IDC_SETTING_HRV_END))
        hrv.EndTime = MsOfDay(picker->time());
    hrv.HF = screen.Float(EditText(IDC_SETTING_HF));
    hrv.LF = screen.Float(EditText(IDC_SETTING_LF));
    hrv.VLF = screen.Float(EditText(IDC_SETTING_VLF));
    hrv.DemethodMode = screen.Int(EditText(IDC_DEMETHOD));
    hrv.Rate = screen.Int(EditText(IDC_RATE));
    hrv.ARModeLorder = screen.Int(EditText(IDC_AR_ORDER));
    pace.OpenQbAlys = static_cast<int16_t>(checked(IDC_PACE_SWITCH));

    if (!screen.ok) {  // a value that is not a number: nothing is saved
        CVelmoraMessageBox(Text(IDS_VELMORA_EDIT_NOT_NUMBER), QString(), VELMORA_MB_OK, 1).DoModal();
        return;
    }
    // The upper limits must rise strictly from VLF through LF to HF; equal limits are refused too,
    // since a band such as 0.15 to 0.15 would be empty.
    if (!(hrv.HF > hrv.LF && hrv.LF > hrv.VLF && hrv.HF > hrv.VLF)) {
        CVelmoraMessageBox(Text(IDS_SETTING_BAND_ORDER), QString(), VELMORA_MB_OK, 1).DoModal();
        if (auto* edit = FindChildById<QLineEdit>(IDC_SETTING_VLF_LOW)) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    env->SaveCfgAna(ana);
    // The leads to show follow the analysis leads, without a duplicate: channels 1 and 4 give two
    // entries, channels 1 and 1 give one.
    std::vector<EWaveType> shown{ana.Channel1};
    if (ana.Channel2 != ana.Channel1)
        shown.push_back(ana.Channel2);
    (void)env->SetShowLead(shown);
    env->SaveCfgArrhythmia(arr);
    env->SaveCfgST(st);
    env->SaveCfgHRV(hrv);
    env->SaveCfgPace(pace);
    // Reached only after both checks have passed and every group has been handed over, so IDOK
    // tells the caller that the settings were submitted for saving.
    EndDialog(platform::ui::IDOK);
}
