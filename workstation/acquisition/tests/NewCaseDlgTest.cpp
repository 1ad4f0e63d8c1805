// The new-case dialog: the temporary patient, clearing, and what "保存" and "关闭" do with the
// opener's records.
#include <WorkstationAcquisition/NewCaseDlg.h>

#include "AcquisitionTestSupport.h"

#include <ITimeConvert.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace workstation {
namespace {

using acqtest::RunWith;
namespace ui = platform::ui;

// A converter whose year and month answers are easy to tell apart from the calendar's.
class FakeTimeConvert : public ITimeConvert {
public:
    // The constant answers write nothing to their output arguments, so a caller that relied on one
    // of them would see a zero or an untouched buffer.
    uint64_t PackSystemTime(const platform::SystemTime&) override { return 0; }
    uint64_t ParseText(const char16_t*, int) override { return 0; }
    int FormatText(uint32_t, uint32_t, int, char16_t*, int) override { return 1; }
    int DateDaysAgo(int, platform::SystemTime&) override { return 0; }
    int DaysBetween(const platform::SystemTime&, const platform::SystemTime&) override { return 0; }
    int MonthsForDays(uint32_t, uint32_t, int) override { return 0; }
    // Because this answers 0, the "30" that the dialog tests expect for 10950 days cannot be this
    // answer passed straight to the form.
    int YearsForDays(uint32_t, uint32_t, int) override { return 0; }
    // 40 years give 40001 and 30 years give 30001, where a calendar count would be near 14610 and
    // 10957. An expected value ending in 001 therefore proves that the converter was asked.
    int DaysInLastYears(int years) override { return years * 1000 + 1; }
    // 3 months give 301, far from the roughly 90 days of a calendar count.
    int DaysInLastMonths(int months) override { return months * 100 + 1; }
    int UnpackSystemTime(uint32_t, uint32_t, platform::SystemTime&) override { return 0; }
};

platform::SystemTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    platform::SystemTime t;
    t.year = year; t.month = month; t.day = day; t.hour = hour; t.minute = minute; t.second = second;
    return t;
}

// Zeroes the whole array first, so no old text survives behind a shorter one. At most N - 1 units
// are copied, which keeps the last one as terminator, and longer text is cut. Taking the array by
// reference makes sizeof the field's full byte size, not that of a pointer.
template <std::size_t N>
void Put(char16_t (&field)[N], const char16_t* text)
{
    std::memset(field, 0, sizeof(field));
    for (std::size_t i = 0; i + 1 < N && text[i]; ++i) field[i] = text[i];
}

// Stops at the first zero unit or at N, so a field filled to its last unit without a terminator is
// still read within bounds.
template <std::size_t N>
std::u16string Text(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::u16string(field, n);
}

// Holds one filled patient and one filled examination row for the tests that change an existing
// case. The fixture owns both, and dialogs receive raw pointers to them. A test that leaves those
// pointers unset exercises a new case instead.
class NewCaseDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        patient_ = std::make_unique<tagECGPatient>();
        row_ = std::make_unique<ECGCheckListEx>();
        Put(patient_->FirstName, u"张三");
        Put(patient_->LastName, u"zhangsan");
        Put(patient_->Career, u"教师");  // not on the form
        patient_->Sex = 1;
        // 30 * 365 days, which the form shows as 30 years.
        patient_->Age = 10950;
        patient_->Height = 1750;
        Put(row_->OutpatientNo, u"MZ0001");
        Put(row_->ApplicationId, u"APP-7");  // not on the form
        Put(row_->ClinicalInfo, u"胸闷");
        row_->MedicalType = 2;
        row_->State = 3;
        // The date sits in the upper 32 bits as year, month and day (2025, 11, 20), and the lower
        // half stays zero. The cast must come before the shift by 32, which would be undefined on
        // a 32-bit int.
        row_->AppointmentTime = (static_cast<uint64_t>((2025 << 16) | (11 << 8) | 20)) << 32;
    }

    static QLineEdit* Edit(CNewCaseDlg& d, const char* name) { return d.FindChildByName<QLineEdit>(name); }
    static QComboBox* Combo(CNewCaseDlg& d, const char* name) { return d.FindChildByName<QComboBox>(name); }
    // Looks up the common button base, so the same helper serves push buttons, check boxes and
    // radio buttons. click() runs the connected slots before it returns, so expectations can
    // follow directly. The name must exist in the dialog, since the result is used unchecked.
    static void Click(CNewCaseDlg& d, const char* name) { d.FindChildByName<QAbstractButton>(name)->click(); }

    FakeTimeConvert convert_;
    std::unique_ptr<tagECGPatient> patient_;
    std::unique_ptr<ECGCheckListEx> row_;
};

TEST_F(NewCaseDialog, TemporaryPatientThenClearing)
{
    // This clock is set through a free function, not on the dialog, so it outlives the dialog and
    // has to be put back at the end of the test.
    SetTodayClock([] { return QDate(2026, 3, 5); });
    CNewCaseDlg dialog(&convert_);
    dialog.SetClock([] { return At(2026, 3, 5, 14, 7, 9); });
    const int code = RunWith(dialog, [&] {
        // The unit is picked before the click, so the "岁" expected below shows what the click
        // leaves, not what the combo started with.
        Combo(dialog, "patient_age_type")->setCurrentIndex(2);
        Click(dialog, "check_independent_report");
        // The date 20260305 is followed by the second, 9, padded to " 9". The hour 14 and minute 7
        // do not appear.
        EXPECT_EQ(Edit(dialog, "patient_first_name")->text(), "20260305 9");
        EXPECT_EQ(Edit(dialog, "patient_last_name")->text(), "LINSHI20260305 9");
        EXPECT_EQ(Edit(dialog, "patient_age")->text(), "30");
        EXPECT_EQ(Combo(dialog, "patient_age_type")->currentText(), "岁");
        Edit(dialog, "ward")->setText(QStringLiteral("三病区"));
        dialog.FindChildByName<QTextEdit>("clinical_diagnosis")->setPlainText(QStringLiteral("心悸"));
        Combo(dialog, "patient_sex")->setCurrentIndex(2);
        Click(dialog, "check_temporary");
        acqtest::SaveGrab(&dialog, QStringLiteral("dialog_new_case"));

        // Moves the unit off index 0, as was done for the sex above, so that the return to 0 after
        // clearing is visible.
        Combo(dialog, "patient_age_type")->setCurrentIndex(3);
        Click(dialog, "btn_clear_input");
        for (const char* name : {"patient_first_name", "patient_last_name", "patient_age", "ward"})
            EXPECT_TRUE(Edit(dialog, name)->text().isEmpty()) << name;
        EXPECT_TRUE(dialog.FindChildByName<QTextEdit>("clinical_diagnosis")->toPlainText().isEmpty());
        EXPECT_EQ(Combo(dialog, "patient_age_type")->currentIndex(), 0);
        EXPECT_EQ(Combo(dialog, "patient_sex")->currentIndex(), 0);
        for (const char* name : {"check_temporary", "check_independent_report", "check_save_and_check"})
            EXPECT_FALSE(dialog.FindChildByName<QCheckBox>(name)->isChecked()) << name;
        // Clearing puts the date back to today, which is the day fixed at the top of the test.
        EXPECT_EQ(dialog.FindChildByName<ECGDatePicker>("check_date")->Calendar()->Date(), QDate(2026, 3, 5));
        Click(dialog, "btn_close_dialog");
    });
    SetTodayClock({});
    EXPECT_EQ(code, ui::IDCANCEL);
    // The form was filled earlier, yet closing must not hand a case to the opener.
    EXPECT_EQ(dialog.NewCase(), nullptr);
}

// The number's second is two characters wide, space-padded.
TEST(TemporaryPatient, NumberPadsTheSecondWithASpace)
{
    EXPECT_EQ(TemporaryPatientNumber(At(2026, 3, 5, 14, 7, 9)), "20260305 9");
    // A two-digit second needs no padding: 20261231 followed by 59.
    EXPECT_EQ(TemporaryPatientNumber(At(2026, 12, 31, 23, 59, 59)), "2026123159");
    EXPECT_EQ(TemporaryPatientNumber(At(2027, 1, 2, 0, 0, 0)), "20270102 0");
}

TEST_F(NewCaseDialog, SaveOnAChangeWritesTheFormIntoTheGivenRecords)
{
    CNewCaseDlg dialog(&convert_);
    // Setting both pointers turns the dialog into a change of an existing case: it shows these
    // records, and saving writes into them.
    dialog.m_patient = patient_.get();
    dialog.m_checkList = row_.get();
    const int code = RunWith(dialog, [&] {
        // The case being changed is shown.
        EXPECT_EQ(Edit(dialog, "patient_first_name")->text(), "张三");
        EXPECT_EQ(Edit(dialog, "outpatient_no")->text(), "MZ0001");
        // MedicalType 2 in the row selects the inpatient button; the test for a new case pairs the
        // emergency button with 3.
        EXPECT_TRUE(dialog.FindChildByName<QRadioButton>("check_inpatient")->isChecked());
        EXPECT_EQ(dialog.FindChildByName<ECGDatePicker>("check_date")->Calendar()->Date(), QDate(2025, 11, 20));
        Edit(dialog, "patient_first_name")->setText(QStringLiteral("李四"));
        Combo(dialog, "patient_sex")->setCurrentIndex(2);
        Edit(dialog, "patient_age")->setText(QStringLiteral("40"));
        Combo(dialog, "patient_age_type")->setCurrentIndex(kAgeYears);
        Edit(dialog, "inpatient_no")->setText(QStringLiteral("ZY-88"));
        Edit(dialog, "bed_no")->setText(QStringLiteral("12"));
        Edit(dialog, "apply_no")->setText(QStringLiteral("SQ2026"));
        Click(dialog, "btn_save_new_case");
    });
    EXPECT_EQ(code, ui::IDOK);
    EXPECT_EQ(dialog.NewCase(), nullptr) << "a change is written in place";
    EXPECT_EQ(Text(patient_->FirstName), u"李四");
    EXPECT_EQ(Text(patient_->LastName), u"zhangsan");
    EXPECT_EQ(patient_->Sex, 2);
    EXPECT_EQ(patient_->Age, 40001u) << "years through the time converter";
    // Values the form does not show must survive, so saving has to update single fields and not
    // rebuild the record.
    EXPECT_EQ(Text(patient_->Career), u"教师");
    EXPECT_EQ(patient_->Height, 1750);
    EXPECT_EQ(Text(row_->HospitalizedNo), u"ZY-88");
    EXPECT_EQ(Text(row_->BedNo), u"12");
    // The form's "apply_no" is stored in AdviceNo, while ApplicationId is a separate value that
    // saving leaves alone.
    EXPECT_EQ(Text(row_->AdviceNo), u"SQ2026");
    EXPECT_EQ(Text(row_->OutpatientNo), u"MZ0001");
    EXPECT_EQ(Text(row_->ClinicalInfo), u"胸闷");
    EXPECT_EQ(Text(row_->ApplicationId), u"APP-7");
    EXPECT_EQ(row_->MedicalType, 2);
    EXPECT_EQ(row_->State, 3u);
    EXPECT_EQ(row_->AppointmentTime, (static_cast<uint64_t>((2025 << 16) | (11 << 8) | 20)) << 32);
    // Name and sex are held in the row as well as in the patient, and a save must update both. The
    // fixture sets neither in the row, so these values can only come from the save.
    EXPECT_EQ(Text(row_->PatientName), u"李四");
    EXPECT_EQ(row_->Sex, 2);
}

// An age shown rounded to years and saved untouched keeps its exact days.
TEST_F(NewCaseDialog, AnUntouchedAgeKeepsItsDays)
{
    CNewCaseDlg dialog(&convert_);
    dialog.m_patient = patient_.get();
    dialog.m_checkList = row_.get();
    RunWith(dialog, [&] {
        EXPECT_EQ(Edit(dialog, "patient_age")->text(), "30");
        EXPECT_EQ(Combo(dialog, "patient_age_type")->currentIndex(), kAgeYears);
        Click(dialog, "btn_save_new_case");
    });
    // Converting the displayed 30 years again would give 30001 through the fake converter, so
    // 10950 shows that an unedited age is not recomputed.
    EXPECT_EQ(patient_->Age, 10950u);
}

TEST_F(NewCaseDialog, ClosingChangesNothing)
{
    const tagECGPatient patientBefore = *patient_;
    const ECGCheckListEx rowBefore = *row_;
    // Both ways of closing run against the same records, each with a fresh dialog, so a change
    // made by the first pass would also fail the second.
    for (const char* closer : {"btn_close_dialog", "btn_close"}) {
        SCOPED_TRACE(closer);
        CNewCaseDlg dialog(&convert_);
        dialog.m_patient = patient_.get();
        dialog.m_checkList = row_.get();
        const int code = RunWith(dialog, [&] {
            Edit(dialog, "patient_first_name")->setText(QStringLiteral("王五"));
            Edit(dialog, "patient_age")->setText(QStringLiteral("7"));
            // Clearing empties the form only; the records behind it must stay as they were even
            // after typing and clearing.
            Click(dialog, "btn_clear_input");
            Click(dialog, closer);
        });
        EXPECT_EQ(code, ui::IDCANCEL);
        // Compares the whole block byte by byte, which also covers fields the form never shows.
        EXPECT_EQ(std::memcmp(&patientBefore, patient_.get(), sizeof(tagECGPatient)), 0);
        EXPECT_EQ(std::memcmp(&rowBefore, row_.get(), sizeof(ECGCheckListEx)), 0);
    }
}

TEST_F(NewCaseDialog, SaveOfANewCaseFillsBlocksForTheOpener)
{
    // No records are attached here, so saving fills blocks that the opener fetches through
    // NewCase(). They are read below while the dialog is still alive.
    CNewCaseDlg dialog(&convert_);
    dialog.SetClock([] { return At(2026, 3, 5, 14, 7, 9); });
    acqtest::BoxLog boxes;
    const int code = RunWith(dialog, [&] {
        dialog.FindChildByName<QRadioButton>("check_emergency")->click();
        Click(dialog, "check_independent_report");
        Combo(dialog, "ecg_type")->setCurrentIndex(1);
        Edit(dialog, "phone")->setText(QStringLiteral("13800138000"));
        Edit(dialog, "card_no")->setText(QStringLiteral("JZ-1"));
        dialog.FindChildByName<QTextEdit>("clinical_diagnosis")->setPlainText(QStringLiteral("房颤复查"));
        Click(dialog, "check_save_and_check");
        Click(dialog, "btn_scan_qr_bar");
        Click(dialog, "btn_save_new_case");
    });
    EXPECT_EQ(code, ui::IDOK);
    // One box is expected for the whole run, so the save itself must not raise another. The size
    // is asserted because the next line indexes the first entry.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "关联");
    EXPECT_EQ(dialog.m_saveAndCheck, 1);
    const NewCaseBlocks* blocks = dialog.NewCase();
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(Text(blocks->patient.FirstName), u"20260305 9");
    EXPECT_EQ(Text(blocks->patient.LastName), u"LINSHI20260305 9");
    // The temporary patient's 30 years pass through the converter as 30 * 1000 + 1.
    EXPECT_EQ(blocks->patient.Age, 30001u);
    EXPECT_EQ(Text(blocks->patient.Phone), u"13800138000");
    // The form's "card_no" ends up in MedicareNo.
    EXPECT_EQ(Text(blocks->exam.MedicareNo), u"JZ-1");
    EXPECT_EQ(Text(blocks->exam.ClinicalInfo), u"房颤复查");
    EXPECT_EQ(blocks->exam.MedicalType, 3);
    EXPECT_EQ(blocks->exam.ApplicationType, 1);
}

// Ages into days: years and months through the converter, or counted on the calendar without
// one; weeks, days and hours by themselves.
TEST(AgeInDays, EveryUnitWithAndWithoutConverter)
{
    FakeTimeConvert convert;
    struct Case {
        int number;
        int unit;
        bool withConverter;
        platform::SystemTime today;
        uint32_t days;
    };
    // Without a converter the span is counted back from today, and a day missing in the target
    // month falls to that month's last day. For 14 months from 2026-01-10 the start is 2024-11-10:
    // 365 days to 2025-11-10 plus 61 more make 426. Hours drop the remainder, so 49 give 2 days.
    // Zero, negative numbers and an unknown unit such as 9 give 0.
    const Case cases[] = {
        {40, kAgeYears, true, At(2026, 3, 15), 40001},
        {3, kAgeMonths, true, At(2026, 3, 15), 301},
        {1, kAgeYears, false, At(2026, 3, 5), 365},
        {1, kAgeYears, false, At(2024, 2, 29), 366},   // back to 2023-02-28
        {1, kAgeMonths, false, At(2026, 3, 31), 31},   // back to 2026-02-28
        {14, kAgeMonths, false, At(2026, 1, 10), 426},  // back to 2024-11-10
        {3, kAgeWeeks, false, At(2026, 3, 5), 21},
        {5, kAgeDays, true, At(2026, 3, 5), 5},
        {49, kAgeHours, true, At(2026, 3, 5), 2},
        {0, kAgeYears, true, At(2026, 3, 5), 0},
        {-3, kAgeDays, true, At(2026, 3, 5), 0},
        {3, 9, true, At(2026, 3, 5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " unit " << c.unit << " converter " << c.withConverter);
        // A null converter is what selects the calendar count; today matters for years and months
        // in that mode.
        EXPECT_EQ(AgeInDays(c.number, c.unit, c.withConverter ? &convert : nullptr, c.today), c.days);
    }
}

}  // namespace
}  // namespace workstation
