// The ABP patient information page: the open case's patient, case and recorder data, read-only
// but for the recording start, which "保存修改" moves.
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include "AbpTableText.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/DlgDoctorMgr.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/ui/HostWindow.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// The order is the stored code: FillPage uses Patient.Sex directly as the combo index, so 0 must
// stay "女" and 1 "男", the same coding the printed patient block uses.
constexpr unsigned kPatientSexTexts[] = {51523, 51524, 51525};  // "女", "男", "未知"
// A COLORREF keeps red in the low byte: 16578286 is 0xFCF6EE, so red is 0xEE = 238, green 0xF6 =
// 246 and blue 0xFC = 252.
constexpr COLORREF kPatientGroupBack = 16578286;             // RGB(238, 246, 252)
// The patient, case and recorder boxes from top to bottom; LayoutControls places the same three
// ids.
constexpr int kPatientGroups[] = {52617, 52637, 52618};
constexpr int kPatientAlwaysHidden[] = {52635, 52633, 52736, 52737, 52738};

// The value edits' input rules (they are read-only, so the rules never come into play).
struct PatientEditRule {
    int id;
    EInputType type;
    float min, max;
    int length;
};
// Text rules carry a length and a 0 to 0 range; integer rules carry a range and -1 for the length.
constexpr PatientEditRule kPatientEditRules[] = {
    {52517, INPUT_TEXT, 0, 0, 20}, {52545, INPUT_INT, 0, 200, -1}, {52519, INPUT_INT, 0, 250, -1},
    {52520, INPUT_INT, 0, 500, -1}, {52522, INPUT_TEXT, 0, 0, 10}, {52643, INPUT_TEXT, 0, 0, 500},
};

// Midnight of the day, so that the date part adds nothing to the time of day it is later combined
// with.
COleDateTime PatientDateOf(const QDate& d) { return COleDateTime(d.year(), d.month(), d.day(), 0, 0, 0); }

// 1899-12-30 is day zero of an OLE date, so the value is a pure day fraction: 06:00:00 gives 0.25.
COleDateTime PatientTimeOf(const QTime& t) { return COleDateTime(1899, 12, 30, t.hour(), t.minute(), t.second()); }

// The date's calendar day with the time's hour, minute and second; invalid when either is.
COleDateTime PatientCombine(const COleDateTime& date, const COleDateTime& time)
{
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                        time.GetSecond());
}

// Two invalid values count as the same, and an invalid one never equals a valid one. Exact
// comparison of the doubles works because both sides come out of PatientCombine, where equal
// components give equal numbers.
bool PatientSame(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    return !a.IsValid() || static_cast<double>(a) == static_cast<double>(b);
}

}  // namespace

CAbpPatientInfoDlg::CAbpPatientInfoDlg(QWidget* parent) : CAbpTablePage(IDD_ABP_PATIENT_INFO, parent)
{
    // resizeEvent skips the layout until this is set.
    m_initialised = true;
    // The order matters: FillPage checks the sex code against the combo's item count, so before
    // InitControls has added the items every code would end as "no selection". The buttons are
    // connected last, when the start fields that the save handler compares against are filled.
    InitControls();
    FillPage();
    SkinControls();
    if (auto* save = Control<QAbstractButton>(IDC_ABP_PI_SAVE))
        connect(save, &QAbstractButton::clicked, this, [this] { OnBnClickedSaveChanges(); });
    if (auto* doctors = Control<QAbstractButton>(IDC_ABP_PI_DOCTOR_MGR))
        connect(doctors, &QAbstractButton::clicked, this, [this] { OnBnClickedDoctorMgr(); });
}

CAbpPatientInfoDlg::~CAbpPatientInfoDlg() = default;

QDateEdit* CAbpPatientInfoDlg::StartDate() const { return Control<QDateEdit>(IDC_ABP_PI_START_DATE); }

QTimeEdit* CAbpPatientInfoDlg::StartTime() const { return Control<QTimeEdit>(IDC_ABP_PI_START_TIME); }

void CAbpPatientInfoDlg::InitControls()
{
    if (auto* sex = Control<QComboBox>(IDC_ABP_PI_SEX))
        for (unsigned id : kPatientSexTexts)
            sex->addItem(AbpText(id));
    if (QDateEdit* date = StartDate())
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    if (QTimeEdit* time = StartTime())
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    if (QWidget* hint = Control(52709))
        hint->hide();
    // Client type 0 may not move the start. The pickers are disabled here and
    // OnBnClickedSaveChanges tests the same condition again, so both places must change together.
    // The casts give the two pickers one common type for the list, and either may be null.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0)
        for (QWidget* picker : {static_cast<QWidget*>(StartDate()), static_cast<QWidget*>(StartTime())})
            if (picker != nullptr)
                picker->setEnabled(false);
    for (const PatientEditRule& rule : kPatientEditRules)
        if (auto* edit = Control<CVelmoraEditEx>(rule.id))
            edit->SetInputParameter(rule.type, QString(), rule.min, rule.max, rule.length, true);
}

void CAbpPatientInfoDlg::FillPage()
{
    // Everything is read afresh on each call, which is why the save handler can call this method
    // again to show the recalculated case.
    const SDiagnosisInfo info = abpview::CaseRecord();
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    const SRecordInfo& record = info.Record;

    SetControlText(52517, QString::fromStdString(info.Patient.Name));
    // A code outside the list clears the selection: with three items, 3 or -1 gives index -1. The
    // bound is the item count, so a missing item is never selected.
    if (auto* sex = Control<QComboBox>(IDC_ABP_PI_SEX))
        sex->setCurrentIndex(info.Patient.Sex >= 0 && info.Patient.Sex < sex->count() ? info.Patient.Sex : -1);
    // Unsigned decimals, as the record's 16-bit fields are shown.
    SetControlText(52545, QString::number(static_cast<uint16_t>(info.Patient.Age)));
    // The cast shows a negative value as its 16-bit unsigned equivalent, so -1 appears as 65535.
    SetControlText(52519, QString::number(static_cast<uint16_t>(info.Patient.Height)));
    SetControlText(52520, QString::number(static_cast<uint16_t>(info.Patient.Weight)));
    SetControlText(52522, QString::fromStdString(info.PatientNo));
    SetControlText(52643, QString::fromStdString(info.ClinicalInfo));
    SetControlText(52524, QString::fromStdString(info.ReportDoctor.DoctorName));
    SetControlText(52543, QString::fromStdString(info.AdviceDoctor.DoctorName));
    SetControlText(52518, QString::fromLatin1(abptable::kRecorderModel));
    SetControlText(IDC_ABP_PI_LENGTH, abptable::LengthText(record.TimeLenth));
    SetControlText(IDC_ABP_PI_READINGS, QString::number(record.MeasureCount));

    COleDateTime start;
    int64_t ms = 0;
    CVelmoraDateTime::GetOleDateTime(&start, ms, record.BeginRecordTime);
    // The start is kept as two halves, the day at midnight and the time on OLE day zero, matching
    // what PatientDateOf and PatientTimeOf make from the pickers. CombinedStart joins them again;
    // milliseconds are dropped on the way.
    m_startDate = COleDateTime(start.GetYear(), start.GetMonth(), start.GetDay(), 0, 0, 0);
    m_startTime = COleDateTime(1899, 12, 30, start.GetHour(), start.GetMinute(), start.GetSecond());

    QString day, night;
    abptable::IntervalTexts(record, a, day, night);
    SetControlText(IDC_ABP_PI_DAY_INTERVAL, day);
    SetControlText(IDC_ABP_PI_NIGHT_INTERVAL, night);
    SetControlText(IDC_ABP_PI_HEIGHT_UNIT, AbpText(info.Patient.HeightUnit == 0 ? 51611 : 51610));
    SetControlText(IDC_ABP_PI_WEIGHT_UNIT, AbpText(info.Patient.WeightUnit == 0 ? 51617 : 51616));

    // The values into the pickers.
    if (QDateEdit* date = StartDate(); date != nullptr && m_startDate.IsValid())
        date->setDate(QDate(m_startDate.GetYear(), m_startDate.GetMonth(), m_startDate.GetDay()));
    // An invalid half leaves its picker at the value it already shows.
    if (QTimeEdit* time = StartTime(); time != nullptr && m_startTime.IsValid())
        time->setTime(QTime(m_startTime.GetHour(), m_startTime.GetMinute(), m_startTime.GetSecond()));
}

COleDateTime CAbpPatientInfoDlg::CombinedStart() const { return PatientCombine(m_startDate, m_startTime); }

// Compares the start held in the two fields with the one in the pickers, and only when it really
// moved stores it, recalculates the case, refills the page and tells the parent.
void CAbpPatientInfoDlg::OnBnClickedSaveChanges()
{
    // A case that may not be changed keeps its start whatever the pickers hold.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0)
        return;
    // Must be taken before the pickers are read, because the next steps overwrite the fields it is
    // built from.
    const COleDateTime before = CombinedStart();
    // A missing picker leaves its half of the start as it was, so the other half can still be
    // changed alone.
    if (QDateEdit* date = StartDate())
        m_startDate = PatientDateOf(date->date());
    if (QTimeEdit* time = StartTime())
        m_startTime = PatientTimeOf(time->time());
    const COleDateTime after = CombinedStart();
    // An unchanged start returns here, so pressing the button again does not trigger another
    // recalculation.
    if (PatientSame(before, after) || !after.IsValid())
        return;
    // The stored record is read in full and written back with only the begin time replaced, which
    // keeps its other fields.
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    record.BeginRecordTime = CVelmoraDateTime::OleTimeConvertToVelmoraTime(after);
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    // The steps depend on each other: the new start is stored before the recalculation, and the
    // recalculation comes before the refill and the message, so neither this page nor the parent
    // works from the earlier results.
    CAbpDataMgr::GetInstance()->ReCalcAll();
    FillPage();
    platform::ui::SendWindowMessage(parentWidget(), WM_ABP_REANALYSIS, CVelmoraAbpMainDlg::eWndPatientInfo, 0);
}

void CAbpPatientInfoDlg::OnBnClickedDoctorMgr()
{
    // The dialog lives on the stack for the length of the modal call; the page is not refilled
    // when it closes.
    CDlgDoctorMgr dialog(this);
    dialog.DoModal();
}

void CAbpPatientInfoDlg::SkinControls()
{
    if (auto* save = Control<CVelmoraBTN>(IDC_ABP_PI_SAVE))
        abptable::SkinPushButton(*save);
    for (int id : kPatientGroups)
        if (auto* box = Control<CXPGroupBox>(id)) {
            box->SetBackgroundColor(kPatientGroupBack);
            box->SetFontBold(1);
            box->SetFontSizeByPoint(12);
        }
}

void CAbpPatientInfoDlg::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first. Before the constructor sets the flag, only that part
    // runs.
    CAbpTablePage::resizeEvent(event);
    if (m_initialised)
        LayoutControls();
}

void CAbpPatientInfoDlg::LayoutControls()
{
    const int W = width(), H = height();
    // The group boxes take three quarters of the width, and the fields start at one and three
    // quarters of that. For W = 1000: a = 187, b = 125, x1 = 312 and x2 = 686. Integer division
    // makes the result slightly narrower at other widths.
    const int a = ((W / 4) * 3) / 4;
    const int b = (W - (W / 4) * 3) / 2;
    const int x1 = b + a, x2 = b + 3 * a;
    // The height below a fixed 20 pixels is cut into eleven units. For H = 570, u = 50: the boxes
    // span 10 to 140, 160 to 300 and 310 to 500, and the save button sits at 510.
    const int u = (H - 20) / 11;
    auto group = [this](int id, int left, int top, int w, int h) {
        if (QWidget* box = Control(id))
            box->setGeometry(left, top, w, h);
    };
    // A missing control counts as zero wide, so a unit label placed behind it still gets a defined
    // position.
    auto widthOf = [this](int id) { return Control(id) != nullptr ? Control(id)->width() : 0; };

    group(52617, b, 10, W - 2 * b, 3 * u - 20);
    // Three rows need four gaps, hence the division by 4: with u = 50, gp = 32 and the rows lie at
    // 42, 74 and 106.
    const int gp = (3 * u - 20) / 4;
    PlaceField(52517, 52513, x1, 10 + gp);
    PlaceField(52519, 52515, x2, 10 + gp);
    if (QWidget* unit = Control(IDC_ABP_PI_HEIGHT_UNIT))
        unit->move(x2 + widthOf(52519) + 7, 10 + gp);
    PlaceField(IDC_ABP_PI_SEX, 52539, x1, 10 + 2 * gp);
    PlaceField(52520, 52516, x2, 10 + 2 * gp);
    // The offset uses the width of 52519, the height field, so both unit labels share one left
    // edge.
    if (QWidget* unit = Control(IDC_ABP_PI_WEIGHT_UNIT))
        unit->move(x2 + widthOf(52519) + 7, 10 + 2 * gp);
    PlaceField(52545, 52514, x1, 10 + 3 * gp);
    if (QWidget* years = Control(52708))
        years->move(x1 + widthOf(52545) + 10, 10 + 3 * gp);

    group(52637, b, 3 * u + 10, W - 2 * b, 3 * u - 10);
    // Divided by five for only two rows, which leaves the lower part of the box free: with u = 50,
    // gc = 28 and the rows lie at 188 and 216.
    const int gc = (3 * u - 10) / 5;
    PlaceField(52522, 52521, x1, 3 * u + 10 + gc);
    PlaceField(52524, 52541, x2, 3 * u + 10 + gc);
    PlaceField(52643, 52639, x1, 3 * u + 10 + 2 * gc);
    PlaceField(52543, 52525, x2, 3 * u + 10 + 2 * gc);

    group(52618, b, 6 * u + 10, W - 2 * b, 4 * u - 10);
    // Four rows in five gaps: with u = 50, gr = 38 and the rows lie at 348, 386, 424 and 462.
    const int gr = (4 * u - 10) / 5;
    PlaceField(52518, 52526, x1, 6 * u + 10 + gr);
    PlaceField(IDC_ABP_PI_DAY_INTERVAL, 52527, x1, 6 * u + 10 + 2 * gr);
    PlaceField(IDC_ABP_PI_NIGHT_INTERVAL, 52547, x2, 6 * u + 10 + 2 * gr);
    PlaceField(IDC_ABP_PI_LENGTH, 52528, x1, 6 * u + 10 + 3 * gr);
    PlaceField(IDC_ABP_PI_READINGS, 52529, x2, 6 * u + 10 + 3 * gr);
    PlaceField(IDC_ABP_PI_START_DATE, 52707, x1, 6 * u + 10 + 4 * gr);
    PlaceField(IDC_ABP_PI_START_TIME, 52530, x2, 6 * u + 10 + 4 * gr);

    // Centred by the button's current width, one step below the last box.
    if (QWidget* save = Control(IDC_ABP_PI_SAVE))
        save->move((W - save->width()) / 2, 10 * u + 10);
    // Repeated on every layout, so a control shown in between disappears again at the next resize.
    for (int id : kPatientAlwaysHidden)
        if (QWidget* w = Control(id))
            w->hide();
}
