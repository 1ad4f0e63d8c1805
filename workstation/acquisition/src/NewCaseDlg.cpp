/*
 * Runs the form for a new or changed appointment and moves its contents between widgets and the
 * patient and examination records. Two tables pair edit names with record fields; they serve to
 * set length limits, to show a case and to write it back, so the three stay in agreement. When
 * both records were given to the dialog, opening shows them and saving edits them in place;
 * otherwise saving fills a fresh pair held by the dialog. Ages are stored in days and dates packed
 * into the upper half of a 64-bit value, with helpers converting both ways. Widgets are looked up
 * by name, and a missing one is skipped or read as empty.
 */
#include <WorkstationAcquisition/NewCaseDlg.h>

#include <ITimeConvert.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <cstring>

namespace workstation {

namespace ui = platform::ui;

namespace {

constexpr int kPatientTypeCount = 4;  // 门诊, 住院, 急诊, 体检
constexpr const char* kPatientTypeRadios[kPatientTypeCount] = {"check_outpatient", "check_inpatient",
                                                              "check_emergency", "check_examination"};

// Edits that the clearing empties, in form order.
constexpr const char* kClearedEdits[] = {
    "his_card_no", "patient_first_name", "patient_last_name", "patient_sid", "patient_age", "phone",
    "address", "patient_binganhao", "outpatient_no", "card_type", "card_no", "inpatient_no", "ward",
    "bed_no", "apply_no", "apply_doctor", "apply_department", "check_type",
};
// Clearing puts these back to their first entry.
constexpr const char* kResetCombos[] = {"ecg_type", "patient_sex", "patient_age_type"};
constexpr const char* kFormChecks[] = {"check_temporary", "check_independent_report", "check_save_and_check"};

constexpr char kScanNotice[] =
    "启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。"
    "（要用到扫描仪等外部仪器）";

// A fixed text field: at most N - 1 UTF-16 units and a terminating zero; a surrogate pair is
// never cut in half.
template <std::size_t N>
void PutText(char16_t (&field)[N], const QString& text)
{
    // With N = 3 and a text of "a" plus one surrogate pair, the size is 3 and the count starts at
    // 2. Unit 1 is then a high surrogate whose partner would be lost, so the count drops to 1 and
    // only "a" is stored.
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(text.size()), N - 1);
    if (count > 0 && count < static_cast<std::size_t>(text.size()) && text.at(static_cast<qsizetype>(count) - 1).isHighSurrogate())
        --count;
    // Zeroing the whole field supplies the terminator and removes what a longer earlier text left
    // behind it.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.utf16(), count * sizeof(char16_t));
}

// Stops at the first zero or at the end of the field, so a field filled to its last unit without a
// terminator is not read past its end.
template <std::size_t N>
QString GetText(const char16_t (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != 0) ++length;
    return QString::fromUtf16(field, static_cast<qsizetype>(length));
}

constexpr int kAddressChars = 100;  // the form's limit, below the field's room
constexpr int kAgeDigits = 3;

constexpr int kClinicalInfoChars = 255;

// The form's text edits and the record fields they stand for: `visit(editName, field)` for each.
template <class Patient, class Visit>
void ForEachPatientText(Patient& patient, Visit&& visit)
{
    visit("patient_first_name", patient.FirstName);
    visit("patient_last_name", patient.LastName);
    visit("patient_sid", patient.IDNo);
    visit("phone", patient.Phone);
    visit("address", patient.Address);
}

// The examination's counterpart of the patient table. A row added here gets its length limit, its
// display and its saving at once. The card type and check type edits have no field named after
// them: they go into UserDef3 and UserDef2.
template <class Exam, class Visit>
void ForEachExamText(Exam& exam, Visit&& visit)
{
    visit("his_card_no", exam.PatientNo);
    visit("patient_binganhao", exam.MedicalRecordNo);
    visit("outpatient_no", exam.OutpatientNo);
    visit("card_type", exam.UserDef3);
    visit("card_no", exam.MedicareNo);
    visit("inpatient_no", exam.HospitalizedNo);
    visit("ward", exam.Ward);
    visit("bed_no", exam.BedNo);
    visit("apply_no", exam.AdviceNo);
    visit("apply_doctor", exam.AdviceDoctor);
    visit("apply_department", exam.AdviceDept);
    visit("check_type", exam.UserDef2);
}

// The upper 32 bits hold year, month and day; the lower 32 bits stay zero. 17 May 2024 becomes
// 0x07E80511 in the upper half. An invalid date becomes 0.
PackedDateTime PackDate(const QDate& date)
{
    if (!date.isValid()) return 0;
    const uint64_t packed = (static_cast<uint64_t>(date.year()) << 16) | (static_cast<uint64_t>(date.month()) << 8) |
                            static_cast<uint64_t>(date.day());
    return packed << 32;
}

// Ignores the lower half. A value of 0 gives month 0 and day 0, which is an invalid QDate, so
// callers have to check isValid().
QDate UnpackDate(PackedDateTime value)
{
    const auto date = static_cast<uint32_t>(value >> 32);
    return QDate(static_cast<int>(date >> 16), static_cast<int>((date >> 8) & 0xFF), static_cast<int>(date & 0xFF));
}

// Days from the same calendar day `years` years and `months` months before `today` up to today
// (the 29th to 31st of a shorter month fall back to its last day).
uint32_t CalendarDaysBack(const platform::SystemTime& today, int years, int months)
{
    // Counting months from year zero makes the borrow across a year automatic. March 2024 less 5
    // months is 24288 + 2 - 5 = 24285, which divides into year 2023 and remainder 9, that is
    // October.
    const int64_t monthIndex = static_cast<int64_t>(today.year) * 12 + (today.month - 1) - years * 12LL - months;
    const int year = static_cast<int>(monthIndex / 12);
    const int month = static_cast<int>(monthIndex % 12) + 1;
    // For 31 March less one month the day steps down from 31 until February has it: 29 in a leap
    // year, otherwise 28. Day 28 exists in every month, so the loop can stop there.
    int day = today.day;
    while (day > 28 && !platform::IsValidDate(year, month, day)) --day;
    const int64_t days = platform::DaysFromCivil(today.year, today.month, today.day) - platform::DaysFromCivil(year, month, day);
    return days > 0 ? static_cast<uint32_t>(days) : 0;
}

}  // namespace

// Years and months depend on the calendar, so they go through the converter when there is one and
// are counted back from today otherwise. The other units are plain arithmetic: 3 weeks are 21
// days, and 47 hours are 1 day because the division drops the rest. Numbers of zero or less and
// unknown units give 0.
uint32_t AgeInDays(int number, int unit, ITimeConvert* timeConvert, const platform::SystemTime& today)
{
    if (number <= 0) return 0;
    switch (unit) {
    case kAgeYears:
        return timeConvert ? static_cast<uint32_t>(std::max(0, timeConvert->DaysInLastYears(number)))
                           : CalendarDaysBack(today, number, 0);
    case kAgeMonths:
        return timeConvert ? static_cast<uint32_t>(std::max(0, timeConvert->DaysInLastMonths(number)))
                           : CalendarDaysBack(today, 0, number);
    case kAgeWeeks: return static_cast<uint32_t>(number) * 7;
    case kAgeDays: return static_cast<uint32_t>(number);
    case kAgeHours: return static_cast<uint32_t>(number / 24);
    default: return 0;
    }
}

QString TemporaryPatientNumber(const platform::SystemTime& now)
{
    return QString::asprintf("%d%02d%02d%2d", now.year, now.month, now.day, now.second);
}

// Without a converter from the caller, the case-file manager's is taken. Should that be null too,
// AgeInDays does its own calendar count.
CNewCaseDlg::CNewCaseDlg(ITimeConvert* timeConvert, QWidget* parent)
    : ui::HostDialog(QStringLiteral("LAYOUT:dialog_new_case"), parent),
      m_timeConvert(timeConvert ? timeConvert : CItMgrFiles::GetInstance().TimeConvert())
{
}

CNewCaseDlg::~CNewCaseDlg() = default;

void CNewCaseDlg::SetClock(Clock clock) { m_clock = std::move(clock); }

// The clock that was set, if there is one, replaces local time for both the temporary patient
// number and the age calculation.
platform::SystemTime CNewCaseDlg::Now() const { return m_clock ? m_clock() : platform::LocalNow(); }

void CNewCaseDlg::OnInitDialog()
{
    // Every edit takes what its record field holds (the terminating zero aside).
    const auto limit = [this](const char* name, const auto& field) {
        if (auto* edit = FindChildByName<QLineEdit>(QLatin1String(name)))
            edit->setMaxLength(static_cast<int>(std::size(field)) - 1);
    };
    // This empty pair is only a source of field sizes for the limits; nothing is written to it.
    const NewCaseBlocks sizes;
    ForEachPatientText(sizes.patient, limit);
    ForEachExamText(sizes.exam, limit);
    // Must follow the table-driven limits, since it replaces the one just derived from the address
    // field.
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("address"))) edit->setMaxLength(kAddressChars);
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("patient_age"))) edit->setMaxLength(kAgeDigits);
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // The pattern also accepts an empty text, so these edits can be left blank. The edit is the
    // validator's parent and deletes it.
    for (const char* name : {"patient_age", "phone"}) {
        if (auto* edit = FindChildByName<QLineEdit>(QLatin1String(name)))
            edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    if (auto* units = FindChildByName<QComboBox>(QStringLiteral("patient_age_type"))) {
        // Item data: 1 for hours, 0 for the other units.
        for (int i = 0; i < units->count(); ++i) units->setItemData(i, i == kAgeHours ? 1 : 0);
    }
    // A change shows the case it changes, so that "保存" writes back what was there plus the edits.
    if (m_patient && m_checkList) ShowCase(*m_patient, *m_checkList);
}

// Returns true when the command was dealt with here, including the caption buttons, whose work is
// done inside HandleCaptionButton. Events other than commands and unknown senders return false.
bool CNewCaseDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command) return false;
    const QString& sender = event.senderName;
    if (sender == QLatin1String("btn_close") || sender == QLatin1String("btn_close_dialog")) {
        CloseAnimated(ui::IDCANCEL);
    } else if (sender == QLatin1String("btn_save_new_case")) {
        // The form is read into the records before closing, so a caller that sees IDOK finds them
        // filled.
        SaveForm();
        CloseAnimated(ui::IDOK);
    } else if (HandleCaptionButton(sender)) {
    } else if (sender == QLatin1String("check_independent_report")) {
        FillTemporaryPatient();
    } else if (sender == QLatin1String("check_save_and_check")) {
        m_saveAndCheck = m_saveAndCheck ? 0 : 1;
    } else if (sender == QLatin1String("btn_clear_input")) {
        ClearForm();
    } else if (sender == QLatin1String("btn_scan_qr_bar")) {
        ui::MessageBox(this, QString::fromUtf8(kScanNotice), QStringLiteral("关联"));
    } else if (sender == QLatin1String("check_temporary") || sender == QLatin1String("btn_get_info_from_his")) {
        // Nothing beyond the control's own state.
    } else {
        return false;
    }
    return true;
}

void CNewCaseDlg::FillTemporaryPatient()
{
    // Taken once, so that the first name and the number inside the last name agree even if the
    // second changes in between.
    const QString number = TemporaryPatientNumber(Now());
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("patient_first_name"))) edit->setText(number);
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("patient_last_name"))) edit->setText(QStringLiteral("LINSHI") + number);
    if (auto* edit = FindChildByName<QLineEdit>(QStringLiteral("patient_age"))) edit->setText(QStringLiteral("30"));
    if (auto* units = FindChildByName<QComboBox>(QStringLiteral("patient_age_type"))) units->setCurrentIndex(0);
}

// Touches widgets only: the records keep their contents until SaveForm. The patient type radio
// buttons keep their choice, and the date goes to today instead of becoming empty.
void CNewCaseDlg::ClearForm()
{
    for (const char* name : kClearedEdits) {
        if (auto* edit = FindChildByName<QLineEdit>(QLatin1String(name))) edit->clear();
    }
    if (auto* diagnosis = FindChildByName<QTextEdit>(QStringLiteral("clinical_diagnosis"))) diagnosis->clear();
    for (const char* name : kResetCombos) {
        if (auto* combo = FindChildByName<QComboBox>(QLatin1String(name))) combo->setCurrentIndex(0);
    }
    if (auto* date = FindChildByName<ECGDatePicker>(QStringLiteral("check_date"))) date->SetToday();
    for (const char* name : kFormChecks) {
        if (auto* box = FindChildByName<QCheckBox>(QLatin1String(name))) box->setChecked(false);
    }
}

void CNewCaseDlg::SaveForm()
{
    // Both records are needed for a change. They are edited in place, so fields that the form does
    // not show keep their values.
    if (m_patient && m_checkList) {
        WriteForm(*m_patient, *m_checkList);
        // The list row's display fields follow the patient.
        PutText(m_checkList->PatientName, GetText(m_patient->FirstName));
        m_checkList->Sex = m_patient->Sex;
        return;
    }
    // Starts from blank records, so nothing of an earlier save remains where WriteForm leaves a
    // field alone. Only this path sets m_saved.
    m_newCase = NewCaseBlocks{};
    WriteForm(m_newCase.patient, m_newCase.exam);
    m_saved = true;
}

// Reads the widgets into the given records. A missing edit counts as empty text and so empties its
// field; a missing list counts as entry 0.
void CNewCaseDlg::WriteForm(tagECGPatient& patient, tagECGCheckList& exam) const
{
    const auto text = [this](const char* name) {
        auto* edit = FindChildByName<QLineEdit>(QLatin1String(name));
        return edit ? edit->text().trimmed() : QString();
    };
    const auto index = [this](const char* name) {
        auto* combo = FindChildByName<QComboBox>(QLatin1String(name));
        // A list without a selection reports -1, which would wrap to 255 in the byte-sized fields.
        return combo ? std::max(0, combo->currentIndex()) : 0;
    };

    const auto put = [&text](const char* name, auto& field) { PutText(field, text(name)); };
    ForEachPatientText(patient, put);
    patient.Sex = static_cast<uint8_t>(index("patient_sex"));
    const QString age = text("patient_age");
    const int unit = index("patient_age_type");
    // Showing an age in years loses days. A stored 4000 appears as 10 years, and converting that
    // back would give about 3650. When neither text nor unit differs from what was shown, the
    // stored number is put back.
    if (m_shownAge && age == m_shownAge->text && unit == m_shownAge->unit)
        patient.Age = m_shownAge->days;  // the age shown rounded and left as it was keeps its days
    else
        patient.Age = age.isEmpty() ? 0 : AgeInDays(age.toInt(), unit, m_timeConvert, Now());

    // Types are stored from 1 upwards, in the order of the radio names. With no button checked the
    // record keeps the type it had.
    for (int i = 0; i < kPatientTypeCount; ++i) {
        auto* radio = FindChildByName<QRadioButton>(QLatin1String(kPatientTypeRadios[i]));
        if (radio && radio->isChecked()) exam.MedicalType = static_cast<uint8_t>(i + 1);
    }
    exam.ApplicationType = static_cast<uint8_t>(index("ecg_type"));
    ForEachExamText(exam, put);
    // Without the picker or its calendar the stored appointment stays as it was.
    if (auto* date = FindChildByName<ECGDatePicker>(QStringLiteral("check_date")); date && date->Calendar())
        exam.AppointmentTime = PackDate(date->Calendar()->Date());
    if (auto* diagnosis = FindChildByName<QTextEdit>(QStringLiteral("clinical_diagnosis")))
        PutText(exam.ClinicalInfo, diagnosis->toPlainText().left(kClinicalInfoChars));
}

// The reverse of WriteForm, through the same tables. It also remembers the age as displayed, which
// WriteForm needs to recognise an untouched one.
void CNewCaseDlg::ShowCase(const tagECGPatient& patient, const tagECGCheckList& exam)
{
    const auto show = [this](const char* name, const QString& value) {
        if (auto* edit = FindChildByName<QLineEdit>(QLatin1String(name))) edit->setText(value);
    };
    const auto select = [this](const char* name, int item) {
        auto* combo = FindChildByName<QComboBox>(QLatin1String(name));
        // A stored value outside the list leaves the present selection alone.
        if (combo && item >= 0 && item < combo->count()) combo->setCurrentIndex(item);
    };
    const auto showField = [&show](const char* name, const auto& field) { show(name, GetText(field)); };
    ForEachPatientText(patient, showField);
    // Values above 2 are shown as entry 0.
    select("patient_sex", patient.Sex <= 2 ? patient.Sex : 0);
    // The stored age is in days; the three-digit field shows it in days when it fits, else in
    // whole years, and an age left as shown is saved with its exact days.
    if (patient.Age > 0) {
        // 999 is the largest number the three digits can take: 999 days appear as such, while 1000
        // appear as 1000 / 365 = 2 years.
        const bool inDays = patient.Age <= 999;
        const QString shown = QString::number(inDays ? patient.Age : patient.Age / 365);
        show("patient_age", shown);
        select("patient_age_type", inDays ? kAgeDays : kAgeYears);
        m_shownAge = ShownAge{shown, inDays ? kAgeDays : kAgeYears, patient.Age};
    }

    // The check keeps the index into the radio names within range; type 0 would otherwise read
    // entry -1.
    if (exam.MedicalType >= 1 && exam.MedicalType <= kPatientTypeCount) {
        if (auto* radio = FindChildByName<QRadioButton>(QLatin1String(kPatientTypeRadios[exam.MedicalType - 1])))
            radio->setChecked(true);
    }
    select("ecg_type", exam.ApplicationType);
    ForEachExamText(exam, showField);
    // An examination without a date unpacks to an invalid one, and the picker then keeps the date
    // it already shows.
    const QDate date = UnpackDate(exam.AppointmentTime);
    if (auto* picker = FindChildByName<ECGDatePicker>(QStringLiteral("check_date")); picker && picker->Calendar() && date.isValid())
        picker->Calendar()->SetDate(date.year(), date.month(), date.day(), false);
    if (auto* diagnosis = FindChildByName<QTextEdit>(QStringLiteral("clinical_diagnosis")))
        diagnosis->setPlainText(GetText(exam.ClinicalInfo));
}

void CNewCaseDlg::CloseAnimated(int code)
{
    // The animation needs the window still there, so it runs before the dialog is ended.
    AnimateHostWindow(200, ui::AW_HIDE | ui::AW_CENTER);
    EndDialog(code);
}

}  // namespace workstation
