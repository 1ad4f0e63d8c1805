// The ABP analysis settings and system settings dialogs.
#include <VelmoraAbpMajor/AbpSettingDlgs.h>
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpTemplate.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/ui/Events.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QTime>
#include <QTimeEdit>

namespace {

// An edited field of the analysis settings with its control and input range.
struct AbpSetField {
    int controlId;
    // A pointer to member, so that one table can drive both directions: Fill reads the field
    // through it and ReadDialog writes it.
    int32_t SAbpAnalysisArgu::*field;
    // Handed to the edit as its input limits in OnInitDialog.
    int min, max;
};

// OnInitDialog, Fill and ReadDialog all loop over this table, so a row added here gets its limits,
// its disabling for a read-only user, its display and its reading without further code.
constexpr AbpSetField kAbpSetFields[] = {
    {52582, &SAbpAnalysisArgu::SysRatio, 40, 70},
    {52583, &SAbpAnalysisArgu::DiaRatio, 40, 80},
    {52590, &SAbpAnalysisArgu::DayTimeSysUpLimit, 0, 300},
    {52591, &SAbpAnalysisArgu::DayTimeSysLowLimit, 0, 300},
    {52592, &SAbpAnalysisArgu::DayTimeDiaUpLimit, 0, 300},
    {52593, &SAbpAnalysisArgu::DayTimeDiaLowLimit, 0, 300},
    {52594, &SAbpAnalysisArgu::NightTimeSysUpLimit, 0, 300},
    {52595, &SAbpAnalysisArgu::NightTimeSysLowLimit, 0, 300},
    {52596, &SAbpAnalysisArgu::NightTimeDiaUpLimit, 0, 300},
    {52597, &SAbpAnalysisArgu::NightTimeDiaLowLimit, 0, 300},
    {52598, &SAbpAnalysisArgu::AllDaySysUpLimit, 0, 300},
    {52599, &SAbpAnalysisArgu::AllDaySysLowLimit, 0, 300},
    {52600, &SAbpAnalysisArgu::AllDayDiaUpLimit, 0, 300},
    {52601, &SAbpAnalysisArgu::AllDayDiaLowLimit, 0, 300},
    {52604, &SAbpAnalysisArgu::SysUpLimit, 0, 300},
    {52605, &SAbpAnalysisArgu::DiaUpLimit, 0, 300},
    {52606, &SAbpAnalysisArgu::SysDiffUpLimit, 0, 300},
    {52607, &SAbpAnalysisArgu::DiaDiffUpLimit, 0, 300},
};

// The six maximum/minimum pairs in the order they are tested, with the text of each failure.
struct AbpSetRangeRow {
    // Control numbers, not fields: ReadDialog compares what stands in the edits before anything is
    // written to a record.
    int upId, lowId;
    unsigned textId;
};
// The order decides which message the user sees, because ReadDialog stops at the first pair that
// fails. The four single limits 52604 to 52607 have no partner and so no row here.
constexpr AbpSetRangeRow kAbpSetRangeRows[] = {
    {52590, 52591, 51650}, {52592, 52593, 51651}, {52594, 52595, 51652},
    {52596, 52597, 51653}, {52598, 52599, 51654}, {52600, 52601, 51655},
};

constexpr int kAbpSetButtons[] = {IDC_ABP_SET_SAVE, IDC_ABP_SET_DEFAULT, IDC_ABP_SET_EXIT, IDC_ABP_SET_ADVANCED};
constexpr int kAbpSetButtonGap = 10;

// Gives a button its four pictures, button_0.bmp to button_3.bmp, one for each state index. Both
// dialogs of the file use it, so a change here shows in both.
void AbpSetSkinButton(CVelmoraBTN& button)
{
    button.SetStyle(2);
    button.SetBmpFormat(4, 4);
    button.SetFontSize(10, 600, QStringLiteral("微软雅黑"));
    for (int s = 0; s < 4; ++s)
        button.SetOneBmp(s, QStringLiteral("button_%1.bmp").arg(s), VELMORA_BMP_BACKGROUND);
}

// Seconds since midnight, the unit of DayTimeStart and NightTimeStart: 08:30 gives 30600. A
// missing picker or an invalid time gives 0, the same as midnight.
int AbpSetSeconds(const QTimeEdit* picker)
{
    return picker != nullptr && picker->time().isValid() ? picker->time().msecsSinceStartOfDay() / 1000 : 0;
}

// The hour alone, without the minutes, for the distance test in ReadDialog. The -1 for a missing
// picker or an invalid time lies outside the hours 0 to 23.
int AbpSetHour(const QTimeEdit* picker)
{
    return picker != nullptr && picker->time().isValid() ? picker->time().hour() : -1;
}

// Both texts come from the string table by number. The call returns once the box is closed, so
// callers can simply return afterwards.
void AbpSetNotice(QWidget* parent, unsigned textId, unsigned captionId)
{
    CVelmoraMessageBox box(AbpText(textId), AbpText(captionId), VELMORA_MB_OK, 1, parent);
    box.DoModal();
}

}  // namespace

// ---- analysis settings ----

CAbpAnalysisSetDlg::CAbpAnalysisSetDlg(QWidget* owner) : CVelmoraModalBaseDlg(IDD_ABP_ANALYSIS_SET, nullptr), m_owner(owner)
{
    // The base class is given no parent; the owner is kept in m_owner, to which OnBnClickedSave
    // sends its message.
    abpreview::RegisterAbpTemplateClasses();
    SetTitle(AbpText(IDS_ABP_ANALYSIS_SET));
}

CAbpAnalysisSetDlg::~CAbpAnalysisSetDlg() = default;

// The callers test the result for null, so a control absent from the template is passed over.
CVelmoraEditEx* CAbpAnalysisSetDlg::Edit(int controlId) const { return FindChildById<CVelmoraEditEx>(controlId); }

void CAbpAnalysisSetDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    abpreview::ApplyTemplateTexts(Root());
    SetTitleIconFlag(true);
    SetTitleIconPath(QStringLiteral("Abp_Set_Title.bmp"));
    // Kept as members because Fill and ReadDialog need them again; each use tests for null.
    m_dayStart = FindChildById<QTimeEdit>(IDC_ABP_DAY_START);
    m_nightStart = FindChildById<QTimeEdit>(IDC_ABP_NIGHT_START);

    for (int id : kAbpSetButtons)
        if (CVelmoraBTN* button = FindChildById<CVelmoraBTN>(id))
            AbpSetSkinButton(*button);
    for (const AbpSetField& f : kAbpSetFields)
        if (CVelmoraEditEx* edit = Edit(f.controlId)) {
            edit->SetEdgColor(0xC3B2A1, 0xFB7E15, 0xFFFFFF);
            edit->SetInputParameter(INPUT_INT, QString(), static_cast<float>(f.min), static_cast<float>(f.max), -1, false);
        }
    for (CXPGroupBox* box : findChildren<CXPGroupBox*>())
        box->SetFontBold(1);
    for (QTimeEdit* picker : {m_dayStart, m_nightStart})
        if (picker != nullptr)
            picker->setDisplayFormat(QStringLiteral("HH:mm"));

    // "高级" is hidden; the three others stand in one row, 10 pixels apart, centred.
    if (QWidget* advanced = FindChildById(IDC_ABP_SET_ADVANCED))
        advanced->hide();
    int total = 0;
    std::vector<QWidget*> row;
    for (int id : {IDC_ABP_SET_SAVE, IDC_ABP_SET_DEFAULT, IDC_ABP_SET_EXIT})
        if (QWidget* button = FindChildById(id)) {
            // Only the buttons found are gathered, so the row is centred correctly even when one
            // is absent.
            row.push_back(button);
            total += button->width();
        }
    if (!row.empty()) {
        total += kAbpSetButtonGap * static_cast<int>(row.size() - 1);
        // Three buttons 80 wide in a dialog 500 wide: total is 240 + 20 = 260, so the row starts
        // at 120 and the next buttons stand at 210 and 300. Only x changes; each button keeps its
        // own height in the dialog.
        int x = (width() - total) / 2;
        for (QWidget* button : row) {
            button->move(x, button->y());
            x += button->width() + kAbpSetButtonGap;
        }
    }

    // A user who may not change the case sees everything and can only leave.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0) {
        for (QTimeEdit* picker : {m_dayStart, m_nightStart})
            if (picker != nullptr)
                picker->setEnabled(false);
        for (const AbpSetField& f : kAbpSetFields)
            if (CVelmoraEditEx* edit = Edit(f.controlId))
                edit->setEnabled(false);
        // The exit button is left out of this list on purpose, as it is the one way out by button.
        for (int id : {IDC_ABP_SET_SAVE, IDC_ABP_SET_DEFAULT, IDC_ABP_SET_ADVANCED})
            if (QWidget* button = FindChildById(id))
                button->setEnabled(false);
    }

    // The controls start from the settings now in force, which may differ from the saved defaults
    // after a save in this dialog.
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    Fill(a);
}

void CAbpAnalysisSetDlg::Fill(const SAbpAnalysisArgu& a)
{
    // The remainder brings a start that lies past midnight back to a time of day: 90000 seconds
    // becomes 3600 and shows as 01:00. It also keeps the product with 1000 within an int.
    if (m_dayStart != nullptr)
        m_dayStart->setTime(QTime::fromMSecsSinceStartOfDay((a.DayTimeStart % 86400) * 1000));
    if (m_nightStart != nullptr)
        m_nightStart->setTime(QTime::fromMSecsSinceStartOfDay((a.NightTimeStart % 86400) * 1000));
    for (const AbpSetField& f : kAbpSetFields)
        if (CVelmoraEditEx* edit = Edit(f.controlId))
            edit->setText(QString::number(a.*f.field));
}

// Tests first and writes last: on false the user has already been told why and the record is
// untouched. On true the two starts and the fields of kAbpSetFields are replaced, while everything
// else keeps what the caller put there.
bool CAbpAnalysisSetDlg::ReadDialog(SAbpAnalysisArgu& record)
{
    // The hours of the two starts as numbers: no wrapping over midnight.
    const int dayHour = AbpSetHour(m_dayStart);
    const int nightHour = AbpSetHour(m_nightStart);
    // Hours 8 and 13 differ by 5 and are refused; 8 and 14 pass. Minutes don't count, so 08:59 and
    // 14:00 pass as well. If both pickers are missing, -1 and -1 differ by 0 and are refused.
    if (std::abs(dayHour - nightHour) <= 5) {
        AbpSetNotice(this, IDS_ABP_DAY_NIGHT_APART, IDS_ABP_ANALYSIS_SET);
        return false;
    }
    // An empty text, or one that is no whole number, counts as 0, and so does a missing edit.
    auto value = [this](int id) {
        const CVelmoraEditEx* edit = Edit(id);
        return edit != nullptr ? edit->text().trimmed().toInt() : 0;
    };
    // An upper limit equal to its lower limit passes; only a smaller one is refused.
    for (const AbpSetRangeRow& row : kAbpSetRangeRows)
        if (value(row.upId) < value(row.lowId)) {
            AbpSetNotice(this, row.textId, IDS_ABP_ANALYSIS_SET);
            return false;
        }
    record.DayTimeStart = AbpSetSeconds(m_dayStart);
    record.NightTimeStart = AbpSetSeconds(m_nightStart);
    for (const AbpSetField& f : kAbpSetFields)
        record.*f.field = value(f.controlId);
    return true;
}

// Applies the dialog to the open review: the settings are put in memory, the manager recalculates,
// and the owner is told. The dialog stays open afterwards. If ReadDialog refuses the input,
// nothing of this happens.
void CAbpAnalysisSetDlg::OnBnClickedSave()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    SAbpAnalysisArgu a;
    env->GetCfgABPAna(a);  // the recording's day and night starts keep their values
    if (!ReadDialog(a))
        return;
    env->SetCfgABPAna(a);  // in memory only: the review drops it when it closes
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    // The new settings are set before the manager works, and the owner gets its message after it,
    // so that the owner finds the new results when it redraws.
    mgr->AbpOscilloItemsBp();
    mgr->ReCalcAll();
    if (m_owner != nullptr)
        platform::ui::SendWindowMessage(m_owner, WM_ABP_REANALYSIS, CVelmoraAbpMainDlg::eWndAnalysisSetting, 0);
    AbpSetNotice(this, IDS_ABP_ANALYSIS_SAVED, IDS_ABP_ANALYSIS_SET);
}

// Stores the dialog's values as the defaults without applying them to the open review: there is no
// recalculation and no message to the owner.
void CAbpAnalysisSetDlg::OnBnClickedSetDefault()
{
    SAbpAnalysisArgu record;  // over the defaults, not over the current values
    if (!ReadDialog(record))
        return;
    CEnvSingleton* env = CEnvSingleton::Instance();
    SAbpAnalysisArgu current;
    // The settings in memory are read before the save and set again after it, so the review keeps
    // its present values whatever the save does to them.
    env->GetCfgABPAna(current);
    env->SaveCfgABPAna(record);
    env->SetCfgABPAna(current);
}

void CAbpAnalysisSetDlg::OnBnClickedAdvanced()
{
    CAbpSystemSetDlg dialog(this);
    dialog.DoModal();
}

// The four buttons are handled here and reported as done with true; other commands and events go
// on to the base class.
bool CAbpAnalysisSetDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        switch (event.senderId) {
        case IDC_ABP_SET_SAVE: OnBnClickedSave(); return true;
        case IDC_ABP_SET_DEFAULT: OnBnClickedSetDefault(); return true;
        case IDC_ABP_SET_EXIT: OnCancel(); return true;
        case IDC_ABP_SET_ADVANCED: OnBnClickedAdvanced(); return true;
        default: break;
        }
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

// ---- system settings ----

CAbpSystemSetDlg::CAbpSystemSetDlg(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ABP_SYSTEM_SET, parent)
{
    abpreview::RegisterAbpTemplateClasses();
    SetTitle(AbpText(IDS_ABP_SYSTEM_SET));
}

CAbpSystemSetDlg::~CAbpSystemSetDlg() = default;

QCheckBox* CAbpSystemSetDlg::Check(int controlId) const { return FindChildById<QCheckBox>(controlId); }

void CAbpSystemSetDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    abpreview::ApplyTemplateTexts(Root());
    SAbpSystemSetting s;
    CEnvSingleton::Instance()->GetCfgABPSys(s);
    // The settings are integers: zero shows as unticked and any other value as ticked. The confirm
    // handler writes back 1 or 0.
    const std::pair<int, int> checks[] = {{IDC_ABP_ALLDAY_THRESHOLD, s.AllDayThreshold},
                                          {IDC_ABP_BY_COUNT, s.AnalysisByCount},
                                          {IDC_ABP_PRINT_WITHOUT_INVALID, s.PrintWithoutInvalidRecord}};
    for (const auto& [id, value] : checks)
        if (QCheckBox* box = Check(id)) {
            box->setChecked(value != 0);
            // Transparent over a white brush.
            box->setStyleSheet(QStringLiteral("QCheckBox { background: #FFFFFF; }"));
        }
    for (int id : {IDC_ABP_SYSTEM_OK, IDC_ABP_SYSTEM_CANCEL})
        if (CVelmoraBTN* button = FindChildById<CVelmoraBTN>(id))
            AbpSetSkinButton(*button);
}

// Starts from the stored record, so that settings without a box in this dialog survive the write.
void CAbpSystemSetDlg::OnBnClickedButtonAbpSystemsetConfirm()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    SAbpSystemSetting s;
    env->GetCfgABPSys(s);
    // The old values are kept to see whether a recalculation is needed. They are compared as
    // integers, so a stored 2, shown as ticked and read back as 1, counts as a change.
    const int threshold = s.AllDayThreshold;
    const int byCount = s.AnalysisByCount;
    // A missing box reads as 0, the same as an unticked one.
    auto ticked = [this](int id) {
        const QCheckBox* box = Check(id);
        return box != nullptr && box->isChecked() ? 1 : 0;
    };
    s.AllDayThreshold = ticked(IDC_ABP_ALLDAY_THRESHOLD);
    s.AnalysisByCount = ticked(IDC_ABP_BY_COUNT);
    s.PrintWithoutInvalidRecord = ticked(IDC_ABP_PRINT_WITHOUT_INVALID);
    // Set before the recalculation below, and for every user; only the recalculation depends on
    // the client type.
    env->SetCfgABPSys(s);
    // Recompute only the case a review holds in the data manager, and only for a user who may
    // change it: with no review open the manager may hold another case's readings.
    const std::string reviewed = CVelmoraAbpMainDlg::ReviewedCasePath();
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    // The test for empty matters: with no review and no open case both paths could be empty and
    // would compare equal.
    const bool holdsOpenCase = !reviewed.empty() && reviewed == patients->GetDataFilePath();
    // A change of PrintWithoutInvalidRecord alone starts no recalculation.
    if ((s.AllDayThreshold != threshold || s.AnalysisByCount != byCount) && holdsOpenCase &&
        patients->GetClientType() != 0)
        CAbpDataMgr::GetInstance()->ReCalcAll();
    EndDialog(platform::ui::IDOK);
}

// The boxes are read only on OK, so cancelling leaves the settings as they were.
bool CAbpSystemSetDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        if (event.senderId == IDC_ABP_SYSTEM_OK) {
            OnBnClickedButtonAbpSystemsetConfirm();
            return true;
        }
        if (event.senderId == IDC_ABP_SYSTEM_CANCEL) {
            OnCancel();
            return true;
        }
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}
