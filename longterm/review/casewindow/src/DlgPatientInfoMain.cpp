/*
 * Shows the open case on a page of three stacked sub-pages (patient, case, recording) and writes
 * it back on save. OnInitDialog loads m_info, the page's own copy of the case; CreateSubWnd then
 * makes and fills the sub-pages, and PlaceSubWnds arranges them there and at each resize. On save
 * the sub-pages write their controls into m_info, which goes to CPatientManager, and a changed
 * start time is also stored through SaveDiagnosisInfo. A new analysis ends by asking the module
 * window to rebuild its pages or to close.
 */
#include <HolterCaseWindow/DlgPatientInfoMain.h>

#include <HolterCaseWindow/Modules.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCaseWindow/RegActivityDlg.h>

#include "CaseWindowText.h"

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseErrors.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

#include <algorithm>

using casewindow::Text;
using casewindow::CaseNotStoredText;

namespace {

// A COLORREF has blue in the high byte, so this is RGB(238, 246, 252).
constexpr COLORREF kGroupBackground = 0xFCF6EE;
constexpr int kButtonRowHeight = 40;
constexpr int kButtonWidth = 130;
// Day 0 of the stored times; day 2 is 1 January 1900. ToDateTime adds to it and GetRecordInfo
// counts from it, so both must use the same origin or a saved start would shift by days.
const QDate kTimeOrigin(1899, 12, 30);

// Group boxes of the three sub-pages: light background under themes 0 and 1, bold, 12 points.
void SetUpGroup(QWidget* page, int id)
{
    auto* group = platform::ui::FindChildById<CXPGroupBox>(page, id);
    if (group == nullptr)
        return;
    const ETheme theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    if (theme == THEME_0 || theme == THEME_1)
        group->SetBackgroundColor(kGroupBackground);
    group->SetFontBold(1);
    group->SetFontSizeByPoint(12);
    // The control id serves as the id of its language text as well, here and in SetCaption, so
    // renumbering a control changes its caption.
    group->SetText(Text(static_cast<unsigned>(id)));
}

// Number fields pass an upper limit and -1 as length, text fields pass 0 and a length; the lower
// limit is 0 for both.
void SetUpEdit(QWidget* page, int id, EInputType type, float max, int maxLength)
{
    auto* edit = platform::ui::FindChildById<CVelmoraEditEx>(page, id);
    if (edit == nullptr)
        return;
    edit->SetEdgColor(0xC3B2A1, 0xFB7E15, 0xFFFFFF);
    edit->SetInputParameter(type, QString(), 0.0f, max, maxLength, true);
}

void SetCaption(QWidget* page, int id)
{
    if (auto* label = platform::ui::FindChildById<QLabel>(page, id))
        label->setText(Text(static_cast<unsigned>(id)));
}

// The record stores the position in the list, so the order of the texts is part of the stored
// data. For the sex list a stored 1 selects the second text, 8002; a stored 7 lies outside the
// three entries and leaves the box without a selection.
void FillCombo(QWidget* page, int id, std::initializer_list<unsigned> texts, int selection)
{
    auto* combo = platform::ui::FindChildById<QComboBox>(page, id);
    if (combo == nullptr)
        return;
    combo->clear();
    for (unsigned text : texts)
        combo->addItem(Text(text));
    combo->setCurrentIndex(selection >= 0 && selection < combo->count() ? selection : -1);
}

// -1 stands for a missing box as well as for one without a selection.
int ComboIndex(const QWidget* page, int id)
{
    const auto* combo = platform::ui::FindChildById<QComboBox>(page, id);
    return combo != nullptr ? combo->currentIndex() : -1;
}

// A missing field reads as empty text, which the number conversions of the callers turn into 0.
QString EditText(const QWidget* page, int id)
{
    const auto* edit = platform::ui::FindChildById<QLineEdit>(page, id);
    return edit != nullptr ? edit->text() : QString();
}

void SetEditText(QWidget* page, int id, const QString& text)
{
    if (auto* edit = platform::ui::FindChildById<QLineEdit>(page, id))
        edit->setText(text);
}

// The search goes through all levels below the page. A widget without the id property reads as 0
// and is skipped: inner parts of a control follow their parent's enabled state anyway.
void DisableChildren(QWidget* page, std::initializer_list<int> except = {})
{
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const int id = child->property("id").toInt();
        if (std::find(except.begin(), except.end(), id) == except.end() && id != 0)
            child->setEnabled(false);
    }
}

// "%d" of a language text replaced by a number.
QString FormatNumber(const QString& format, int value)
{
    // Only the first "%d" is replaced, and a text without one comes back unchanged. The language
    // text is never used as a printf format, so other percent signs in it do no harm.
    QString text = format;
    const int at = text.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        text.replace(at, 2, QString::number(value));
    return text;
}

// Joins the stored day count and the milliseconds within the day. The milliseconds are kept, which
// GetRecordInfo relies on when it leaves an unchanged start alone.
QDateTime ToDateTime(int64_t time)
{
    return QDateTime(kTimeOrigin.addDays(CVelmoraDateTime::DaysOf(time)),
                     QTime::fromMSecsSinceStartOfDay(CVelmoraDateTime::MsOf(time)));
}

// 7 becomes "07", while 123 stays "123": hours beyond 99 are not cut.
QString TwoDigits(int64_t value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

// The module window the page sits in, or null.
CModules* ModuleWindow(QWidget* page) { return qobject_cast<CModules*>(page->window()); }

}  // namespace

// ---- patient sub-page ----

CDlgPatienInfo::CDlgPatienInfo(QWidget* parent) : CVelmoraBaseWnd(casewindow::RegisteredTemplate(IDD_PATIENT_INFO), parent)
{
    // The base constructor has loaded the layout by now. PlaceSubWnds later stacks the sub-pages
    // by the size taken here.
    casewindow::SizeToTemplate(this, IDD_PATIENT_INFO);
}

CDlgPatienInfo::~CDlgPatienInfo() = default;

void CDlgPatienInfo::OnInitDialog()
{
    SPatientInfo patient;
    CPatientManager::GetPatientInInstance()->GetPatientInfo(patient);
    FillCombo(this, IDC_PATIENT_SEX, {8001, 8002, 8042}, patient.Sex);
    // Spare1 carries the patient type as an index into this list.
    FillCombo(this, IDC_PATIENT_TYPE, {8042, 8004, 8005}, patient.Spare1);
    // The age mode comes from no record field and is not read back; it starts at the first entry
    // each time.
    FillCombo(this, IDC_PATIENT_AGE_MODE, {8043, 8044}, 0);
    FillCombo(this, IDC_PATIENT_HEIGHT_UNIT, {51611, 8040}, patient.HeightUnit);
    FillCombo(this, IDC_PATIENT_WEIGHT_UNIT, {51617, 8041}, patient.WeightUnit);
    SetEditText(this, IDC_PATIENT_NAME, QString::fromStdString(patient.Name));
    SetEditText(this, IDC_PATIENT_AGE, QString::number(patient.Age));
    SetEditText(this, IDC_PATIENT_HEIGHT, QString::number(patient.Height));
    SetEditText(this, IDC_PATIENT_WEIGHT, QString::number(patient.Weight));
    SetUpEdit(this, IDC_PATIENT_NAME, INPUT_TEXT, 0.0f, 200);
    SetUpEdit(this, IDC_PATIENT_AGE, INPUT_INT, 250.0f, -1);
    SetUpEdit(this, IDC_PATIENT_HEIGHT, INPUT_INT, 300.0f, -1);
    SetUpEdit(this, IDC_PATIENT_WEIGHT, INPUT_INT, 500.0f, -1);
    const std::pair<int, unsigned> hints[] = {{IDC_PATIENT_NAME, 8036}, {IDC_PATIENT_AGE, 8037},
                                              {IDC_PATIENT_HEIGHT, 8038}, {IDC_PATIENT_WEIGHT, 8039}};
    for (const auto& [id, hint] : hints)
        if (auto* edit = platform::ui::FindChildById<QLineEdit>(this, id))
            edit->setPlaceholderText(Text(hint));
    SetUpGroup(this, IDC_PATIENT_GROUP);
    for (int id : {8505, 8506, 8507, 8508, 8509, 8512})
        SetCaption(this, id);
    if (QWidget* birth = platform::ui::FindChildById(this, IDC_PATIENT_BIRTH))
        birth->hide();
    // The patient data are for reading only on this page. Disabled controls still give their
    // values, so GetPatientInfo hands back what was filled in above.
    DisableChildren(this);
    // The type box is filled although it is hidden: GetPatientInfo reads its index back, and an
    // empty box would turn the stored type into -1.
    for (int id : {IDC_PATIENT_TYPE, 8512})
        if (QWidget* hidden = platform::ui::FindChildById(this, id))
            hidden->hide();
    // The required-field marks: 8 pixels wide, just left of their caption's text, in red.
    const std::pair<int, int> marks[] = {{52743, 8505}, {52744, 8506}, {52745, 8507}};
    for (const auto& [markId, captionId] : marks) {
        auto* mark = platform::ui::FindChildById<QLabel>(this, markId);
        const auto* caption = platform::ui::FindChildById<QLabel>(this, captionId);
        if (mark == nullptr || caption == nullptr)
            continue;
        const QRect at = caption->geometry();
        const int textWidth = caption->fontMetrics().horizontalAdvance(caption->text());
        // This assumes a caption aligned to the right. With a caption at x = 10, 100 wide, and a
        // text of 40, right() is 109, the text starts at 110 - 40 = 70 and the mark goes to 62.
        // The + 1 is needed because QRect::right() is the last pixel inside the rectangle.
        mark->setGeometry(at.right() + 1 - textWidth - 8, at.top(), 8, at.height());
        mark->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
        mark->setText(QStringLiteral("*"));
    }
}

bool CDlgPatienInfo::GetPatientInfo(SPatientInfo& patient)
{
    // Blank text would convert to 0 in any case; writing the "0" into the field makes the page
    // show what is stored.
    for (int id : {IDC_PATIENT_WEIGHT, IDC_PATIENT_HEIGHT})
        if (EditText(this, id).trimmed().isEmpty())
            SetEditText(this, id, QStringLiteral("0"));
    patient.Name = EditText(this, IDC_PATIENT_NAME).toStdString();
    // toInt gives 0 for text that is no number. The limits set in OnInitDialog (250, 300 and 500)
    // lie well within 16 bits, so the casts lose nothing for values inside them.
    patient.Age = static_cast<int16_t>(EditText(this, IDC_PATIENT_AGE).toInt());
    patient.Height = static_cast<int16_t>(EditText(this, IDC_PATIENT_HEIGHT).toInt());
    patient.Weight = static_cast<int16_t>(EditText(this, IDC_PATIENT_WEIGHT).toInt());
    patient.Sex = static_cast<int16_t>(ComboIndex(this, IDC_PATIENT_SEX));
    patient.Spare1 = static_cast<int16_t>(ComboIndex(this, IDC_PATIENT_TYPE));
    patient.HeightUnit = static_cast<int16_t>(ComboIndex(this, IDC_PATIENT_HEIGHT_UNIT));
    patient.WeightUnit = static_cast<int16_t>(ComboIndex(this, IDC_PATIENT_WEIGHT_UNIT));
    // The page shows the age only; the stored birth date is kept as it is, so an exact birth
    // date is never replaced by one made up from the age.
    return true;
}

// ---- case sub-page ----

CDlgCaseInfo::CDlgCaseInfo(QWidget* parent) : CVelmoraBaseWnd(casewindow::RegisteredTemplate(IDD_CASE_INFO), parent)
{
    casewindow::SizeToTemplate(this, IDD_CASE_INFO);
}

CDlgCaseInfo::~CDlgCaseInfo() = default;

void CDlgCaseInfo::OnInitDialog()
{
    // Must come before FillDoctorLists, which looks for the doctor ids held in m_info.
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(m_info);
    FillDoctorLists();
    SetEditText(this, IDC_CASE_NUMBER, QString::fromStdString(m_info.PatientNo));
    SetEditText(this, IDC_CASE_CLINICAL, QString::fromStdString(m_info.ClinicalInfo));
    SetUpEdit(this, IDC_CASE_NUMBER, INPUT_TEXT, 0.0f, 200);
    if (auto* number = platform::ui::FindChildById<QLineEdit>(this, IDC_CASE_NUMBER))
        number->setPlaceholderText(Text(8031));
    if (auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_CASE_DOCTOR_BUTTON)) {
        CDlgCaseListSetting::SetButtonStyle(*button);
        button->SetText(Text(IDC_CASE_DOCTOR_BUTTON));
        button->hide();
    }
    SetUpGroup(this, IDC_CASE_GROUP);
    for (int id = 16080; id <= 16083; ++id)
        SetCaption(this, id);
    DisableChildren(this);
}

void CDlgCaseInfo::FillDoctorLists()
{
    // Both boxes list the doctors in the order of m_doctors, because GetCaseInfo uses a box index
    // directly as an index into that vector. Sorting or filtering a box alone would assign the
    // wrong doctor.
    m_doctors.clear();
    auto* report = platform::ui::FindChildById<QComboBox>(this, IDC_CASE_REPORT_DOCTOR);
    auto* advice = platform::ui::FindChildById<QComboBox>(this, IDC_CASE_ADVICE_DOCTOR);
    for (QComboBox* list : {report, advice})
        if (list != nullptr)
            list->clear();
    CVelmoraDataBaseEx database;
    database.GetDoctorInfo(m_doctors);
    // -1 remains when the case's doctor is not in the list, and the box then shows no selection.
    // The tests for a negative index below keep the first match if an id occurs twice.
    int reportAt = -1;
    int adviceAt = -1;
    for (size_t i = 0; i < m_doctors.size(); ++i) {
        const QString name = QString::fromStdString(m_doctors[i].DoctorName);
        for (QComboBox* list : {report, advice})
            if (list != nullptr)
                list->addItem(name);
        if (reportAt < 0 && m_doctors[i].DoctorId == m_info.ReportDoctor.DoctorId)
            reportAt = static_cast<int>(i);
        if (adviceAt < 0 && m_doctors[i].DoctorId == m_info.AdviceDoctor.DoctorId)
            adviceAt = static_cast<int>(i);
    }
    if (report != nullptr)
        report->setCurrentIndex(reportAt);
    if (advice != nullptr)
        advice->setCurrentIndex(adviceAt);
}

bool CDlgCaseInfo::GetCaseInfo(SDiagnosisInfo& info)
{
    info.PatientNo = EditText(this, IDC_CASE_NUMBER).toStdString();
    info.ClinicalInfo = EditText(this, IDC_CASE_CLINICAL).toStdString();
    const std::pair<int, SDoctorInfo*> lists[] = {{IDC_CASE_REPORT_DOCTOR, &info.ReportDoctor},
                                                  {IDC_CASE_ADVICE_DOCTOR, &info.AdviceDoctor}};
    for (const auto& [id, doctor] : lists) {
        const int at = ComboIndex(this, id);
        // A selection copies the whole doctor entry. Without one, only the id is set, to -1, and
        // the other fields of the doctor stay as they were.
        if (at >= 0 && at < static_cast<int>(m_doctors.size()))
            *doctor = m_doctors[static_cast<size_t>(at)];
        else
            doctor->DoctorId = -1;
    }
    return true;
}

// ---- recording sub-page ----

CDlgRecordInfo::CDlgRecordInfo(QWidget* parent) : CVelmoraBaseWnd(casewindow::RegisteredTemplate(IDD_RECORD_INFO), parent)
{
    casewindow::SizeToTemplate(this, IDD_RECORD_INFO);
}

CDlgRecordInfo::~CDlgRecordInfo() = default;

QString CDlgRecordInfo::LengthText(int64_t seconds, int days, int currentDay)
{
    // For several days, `seconds` is the total, and only the last day gets a length: the total
    // less the full days before it. 200000 s over 3 days give 200000 - 259200 + 86400 = 27200 s,
    // shown as "07:33:20". For a single day nothing is taken off, so 90000 s show as "25:00:00".
    if (days > 1) {
        if (currentDay != days)
            return Text(IDS_RECORD_NOT_LAST_DAY);
        seconds = seconds - int64_t{days} * 86400 + 86400;
    }
    return TwoDigits(seconds / 3600) + QLatin1Char(':') + TwoDigits((seconds % 3600) / 60) + QLatin1Char(':') +
           TwoDigits(seconds % 60);
}

namespace {

QString PaceText(const SRecordInfo& record)
{
    // With lead type 3 the switch names a single lead and only 1 and 2 count. With other types 1
    // to 4 pick a pair, so 3 gives "II/V2". Any other value gives text 8009, the one also shown
    // for late potentials switched off.
    if (record.LeadType == 3) {
        if (record.PaceSwitch == 1 || record.PaceSwitch == 2)
            return QString::fromStdString(
                CConvertString::ConvertWaveType(record.PaceSwitch == 1 ? WAVE_I : WAVE_II, 3));
        return Text(8009);
    }
    static const char* const kPairs[] = {"I/V2", "I/V3", "II/V2", "II/V3"};
    if (record.PaceSwitch >= 1 && record.PaceSwitch <= 4)
        return QString::fromLatin1(kPairs[record.PaceSwitch - 1]);
    return Text(8009);
}

QString DeviceText(int32_t device)
{
    // Types without an entry, 2 and 3 among them, share the fallback text.
    switch (device) {
    case 0: return Text(8058);
    case 1: return Text(8059);
    case 4: return QStringLiteral("Zelo 3");
    default: return Text(8042);
    }
}

}  // namespace

void CDlgRecordInfo::OnInitDialog()
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    SRecordInfo record;
    open->GetRecordInfo(record);
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    // The date and time boxes are both filled from this one value, and GetRecordInfo later joins
    // them again.
    const QDateTime start = ToDateTime(record.BeginRecordTime);
    if (auto* date = platform::ui::FindChildById<QDateEdit>(this, IDC_RECORD_DATE)) {
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setDate(start.date());
    }
    if (auto* time = platform::ui::FindChildById<QTimeEdit>(this, IDC_RECORD_TIME)) {
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        time->setTime(start.time());
    }
    // LatePotentialsOn also decides whether the analysis panel offers its SAECG button, so this
    // field and that button follow the same rule.
    SetEditText(this, IDC_RECORD_VLP, Text(LatePotentialsOn(record.VlpSwitch) ? 8008 : 8009));
    SetEditText(this, IDC_RECORD_DEVICE, DeviceText(record.DeviceType));
    SetEditText(this, IDC_RECORD_LEADS, FormatNumber(Text(8045), record.LeadType));
    SetEditText(this, IDC_RECORD_RATE, QString::number(record.SampleRate));
    SetEditText(this, IDC_RECORD_PACE, PaceText(record));
    // The length depends on the day being analysed: LengthText gives a text instead of a time
    // unless the last day of the recording is open.
    SetEditText(this, IDC_RECORD_LENGTH, LengthText(record.TimeLenth, info.DayCount, open->GetCurrentAnalyDay()));
    if (auto* list = platform::ui::FindChildById<QComboBox>(this, IDC_RECORD_LIST)) {
        list->clear();
        list->addItem(Text(346));
        // Text 347 holds several entries separated by backslashes. They follow text 346, which is
        // entry 0, so the first part of 347 belongs to Spare2 = 1.
        for (const QString& part : Text(347).split(QLatin1Char('\\'), Qt::SkipEmptyParts))
            list->addItem(part);
        // Two checks, because the language text may have fewer entries than the 17 positions
        // allowed here: a Spare2 of 17 or -1 falls back to entry 0, and so does a 9 when the list
        // holds only five entries.
        const int index = record.Spare2 > 16 || record.Spare2 < 0 ? 0 : record.Spare2;
        list->setCurrentIndex(index < list->count() ? index : 0);
    }
    SetUpGroup(this, IDC_RECORD_GROUP);
    for (int id = 16084; id <= 16092; ++id)
        SetCaption(this, id);
    // Date and time stay enabled because the start is the one thing GetRecordInfo reads back.
    DisableChildren(this, {IDC_RECORD_DATE, IDC_RECORD_TIME});
    // The date and time boxes contain line edits of their own. Those have no id, so the test
    // leaves them open for typing.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->property("id").toInt() != 0)
            edit->setReadOnly(true);
}

void CDlgRecordInfo::GetRecordInfo(SRecordInfo& record)
{
    // Changes nothing in the record but BeginRecordTime. A missing picker yields an invalid date
    // or time and so ends in the early return.
    const auto* datePicker = platform::ui::FindChildById<QDateEdit>(this, IDC_RECORD_DATE);
    const auto* timePicker = platform::ui::FindChildById<QTimeEdit>(this, IDC_RECORD_TIME);
    const QDate date = datePicker != nullptr ? datePicker->date() : QDate();
    const QTime time = timePicker != nullptr ? timePicker->time() : QTime();
    if (!date.isValid() || !time.isValid())
        return;  // no valid start in the pickers: the stored start stays
    // The pickers show whole seconds: an unchanged start keeps its stored milliseconds.
    const QDateTime old = ToDateTime(record.BeginRecordTime);
    const QTime oldTime = old.time();
    // A stored 08:15:30.250 and a picker at 08:15:30 count as equal. If they did not, each save
    // would cut off the milliseconds and OnSave would take it for a corrected start.
    if (old.date() == date && oldTime.hour() == time.hour() && oldTime.minute() == time.minute() &&
        oldTime.second() == time.second())
        return;
    // Built from hour, minute and second alone, so that a corrected start falls on a full second.
    const QTime whole(time.hour(), time.minute(), time.second());
    record.BeginRecordTime = CVelmoraDateTime::MakeTime(static_cast<int32_t>(kTimeOrigin.daysTo(date)),
                                                        whole.msecsSinceStartOfDay());
}

// ---- the page ----

CDlgPatientInfoMain::CDlgPatientInfoMain(QWidget* parent) : CVelmoraBaseWnd(casewindow::RegisteredTemplate(IDD_PATIENT_INFO_MAIN), parent)
{
    casewindow::SizeToTemplate(this, IDD_PATIENT_INFO_MAIN);
    // The buttons come with the template, so they can be connected before OnInitDialog runs; a
    // button missing from the layout is passed over.
    const std::pair<int, void (CDlgPatientInfoMain::*)()> commands[] = {
        {IDC_PATIENT_SAVE, &CDlgPatientInfoMain::OnSave},
        {IDC_PATIENT_NEW_ANALYSIS, &CDlgPatientInfoMain::OnNewAnalysis},
        {IDC_PATIENT_DIARY, &CDlgPatientInfoMain::OnActivityDiary}};
    // `handler` is a structured binding, which C++17 lambdas cannot capture by its plain name; the
    // capture therefore makes a copy, which also outlives the loop.
    for (const auto& [id, handler] : commands)
        if (CVelmoraBTN* button = Button(id))
            connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
}

CDlgPatientInfoMain::~CDlgPatientInfoMain() { DestroyWindow(); }

CVelmoraBTN* CDlgPatientInfoMain::Button(int id) const
{
    return platform::ui::FindChildById<CVelmoraBTN>(this, id);
}

void CDlgPatientInfoMain::OnInitDialog()
{
    // OnSave starts from this copy, so case data without a control on the page keep the values
    // read here.
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(m_info);
    for (int id : {IDC_PATIENT_SAVE, IDC_PATIENT_NEW_ANALYSIS, IDC_PATIENT_DIARY}) {
        if (CVelmoraBTN* button = Button(id)) {
            CDlgCaseListSetting::SetButtonStyle(*button);
            button->SetText(Text(static_cast<unsigned>(id)));
        }
    }
    // With client type 0 the diary button is the only one of the three left.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0) {
        for (int id : {IDC_PATIENT_SAVE, IDC_PATIENT_NEW_ANALYSIS})
            if (CVelmoraBTN* button = Button(id))
                button->hide();
    }
}

void CDlgPatientInfoMain::CreateSubWnd()
{
    // Expects no sub-pages to exist: the three pointers are overwritten without deleting what they
    // held. Each sub-page is filled by its OnInitDialog before it is shown.
    m_pPatient = new CDlgPatienInfo(this);
    m_pPatient->OnInitDialog();
    m_pCase = new CDlgCaseInfo(this);
    m_pCase->OnInitDialog();
    m_pRecord = new CDlgRecordInfo(this);
    m_pRecord->OnInitDialog();
    // Qt does not show a child that is added to a visible parent by itself, hence the explicit
    // calls.
    for (QWidget* sub : {static_cast<QWidget*>(m_pPatient), static_cast<QWidget*>(m_pCase),
                         static_cast<QWidget*>(m_pRecord)})
        sub->show();
    // The page may have its size already, in which case no resize event would follow to place the
    // new sub-pages.
    PlaceSubWnds();
}

void CDlgPatientInfoMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    PlaceSubWnds();
}

void CDlgPatientInfoMain::PlaceSubWnds()
{
    // Resize events can arrive before CreateSubWnd and after DestroyWindow; there is nothing to
    // place then.
    if (m_pPatient == nullptr || m_pCase == nullptr || m_pRecord == nullptr)
        return;
    // The patient sub-page sets the width of all three, and the stack is centred by it; the
    // heights stay those of the templates.
    const int w = m_pPatient->width();
    const int x = (width() - w) / 2;
    int top = 0;
    m_pPatient->setGeometry(x, top, w, m_pPatient->height());
    top += m_pPatient->height();
    m_pCase->setGeometry(x, top, w, m_pCase->height());
    top += m_pCase->height();
    m_pRecord->setGeometry(x, top, w, m_pRecord->height());
    top += m_pRecord->height();

    // The button row below the sub-pages, kept 5 pixels above the client bottom.
    int rowHeight = kButtonRowHeight;
    // With the sub-pages ending at 700 in a page 730 high, 740 would pass 725, so the buttons
    // shrink to 25. With no room left the height is 0, never negative.
    if (top + rowHeight > height() - 5)
        rowHeight = std::max(0, height() - 5 - top);
    // A width of 900 in a page of 1200 gives x = 150 and a step of 160, so the buttons start at
    // 310, 470 and 630, with 30 pixels between them at their width of 130.
    const int b = (w - 100) / 5;
    const std::pair<int, int> places[] = {{IDC_PATIENT_SAVE, 1}, {IDC_PATIENT_DIARY, 2}, {IDC_PATIENT_NEW_ANALYSIS, 3}};
    for (const auto& [id, slot] : places)
        if (CVelmoraBTN* button = Button(id)) {
            button->setGeometry(x + slot * b, top, kButtonWidth, rowHeight);
            button->raise();
        }
}

void CDlgPatientInfoMain::DestroyWindow()
{
    // Deleting a child takes it off its Qt parent, so it is not deleted twice. The null pointers
    // let this run again from the destructor and stop PlaceSubWnds.
    delete m_pCase;
    m_pCase = nullptr;
    delete m_pPatient;
    m_pPatient = nullptr;
    delete m_pRecord;
    m_pRecord = nullptr;
}

void CDlgPatientInfoMain::OnSave()
{
    // Each sub-page writes over its part of m_info; before CreateSubWnd that part keeps what was
    // loaded.
    if (m_pPatient != nullptr)
        m_pPatient->GetPatientInfo(m_info.Patient);
    if (m_pCase != nullptr)
        m_pCase->GetCaseInfo(m_info);
    // Taken before GetRecordInfo, which changes this very field; afterwards a correction could not
    // be recognised.
    const int64_t oldStart = m_info.Record.BeginRecordTime;
    if (m_pRecord != nullptr)
        m_pRecord->GetRecordInfo(m_info.Record);
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    // Must precede SaveDiagnosisInfo, which is called without an argument and so works on what the
    // open case holds.
    open->SetDiagnosisInfo(m_info);
    if (m_info.Record.BeginRecordTime != oldStart) {
        open->SetBeginTime(CVelmoraDateTime(m_info.Record.BeginRecordTime, 0));
        // The corrected start belongs to the case: store it, so that it is there at the next
        // opening (the open case alone is forgotten when the window closes).
        if (open->SaveDiagnosisInfo() != CASE_OK) {
            // Never "saved" for a start time the database did not take.
            CVelmoraMessageBox failed(CaseNotStoredText(), Text(IDS_PATIENT_SAVED_CAPTION), VELMORA_MB_OK, 0);
            failed.DoModal();
            // Leaves before the module is told of the new start, the "saved" message and the new
            // title. The open case and m_info do hold the new start by now.
            return;
        }
        // Told only once the new start is stored; there may be no module to tell.
        if (CAnalysisCaseActions* module = ModuleCaseActions())
            module->BeginTimeChanged(m_info.Record.BeginRecordTime);
    }
    CVelmoraMessageBox saved(Text(IDS_PATIENT_SAVED), Text(IDS_PATIENT_SAVED_CAPTION), VELMORA_MB_OK, 0);
    saved.DoModal();
    // The page can sit in a window that is no CModules; there is no title to change then.
    if (CModules* window = ModuleWindow(this))
        window->SetPatientTitle(QString::fromStdString(m_info.Patient.Name));
}

void CDlgPatientInfoMain::OnNewAnalysis()
{
    CVelmoraMessageBox question(Text(IDS_PATIENT_NEW_ANALYSIS), Text(IDS_PATIENT_NEW_ANALYSIS_CAPTION),
                                VELMORA_MB_OKCANCEL, 1);
    // Closing the question counts as a refusal: only OK goes on.
    if (question.DoModal() != platform::ui::IDOK)
        return;
    CHolterAnalyseManager::GetInstance()->PrevQRSAnalyse();
    int result = platform::ui::IDCANCEL;
    {
        // The block ends the dialog's life before the case is read again below.
        CDlgAnsData analysis;
        analysis.m_diagnosisInfo = m_info;
        result = analysis.DoModal();
    }
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    // The analysis may have changed the open case, so the page's copy is replaced before it is
    // judged or saved.
    open->GetDiagnosisInfo(m_info);
    if (result == platform::ui::IDCANCEL) {
        // An analysis time of 0 marks a case without results. Setting it on cancel makes the test
        // below fail, so a cancelled analysis ends with the module window closing.
        m_info.Record.AnalysisTime = 0;
        open->SaveDiagnosisInfo(m_info);
    }
    CModules* window = ModuleWindow(this);
    // Results exist: the pages are rebuilt from them. The message is posted, not sent, so this
    // handler has returned before the page it belongs to can be replaced.
    if (m_info.Record.AnalysisTime != 0) {
        if (window != nullptr)
            platform::ui::PostWindowMessage(window, WM_HOLTER_REBUILD_PAGES, 0, 0);
        return;
    }
    m_info.Record.AnalysisTime = 0;
    // The print time goes together with the analysis time, so the case does not count as printed
    // without results.
    m_info.Record.PrintTime = 0;
    open->SaveDiagnosisInfo(m_info);
    // The case has no results any more: the module window ends at once.
    if (window != nullptr)
        QMetaObject::invokeMethod(window, [window] { window->EndAtOnce(); }, Qt::QueuedConnection);
}

void CDlgPatientInfoMain::OnActivityDiary()
{
    CRegActivityDlg diary(this);
    // Both settings must be made before DoModal, which returns only when the diary is closed. The
    // page reads nothing back from it.
    diary.SetViewMode(true);
    diary.SetNotifyWindow(nullptr);
    diary.DoModal();
}
