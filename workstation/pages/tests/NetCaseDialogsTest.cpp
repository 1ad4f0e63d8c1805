// The patient-information dialog on its layout, offscreen, against a recording stand-in of the
// session and a time converter with a fixed calendar.
#include <WorkstationPages/PatientInfoDlg.h>

#include "NetCaseFakes.h"

#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <ITimeConvert.h>

#include <platform/ui/Layout.h>

#include <ArtefactPng.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
using test::BoxLog;
using test::FakeRequests;
using test::Set;
using test::Text;

// Years back from a fixed today: 365 days a year and one more per leap day passed; days back are
// noted so that the birth date can be checked.
class FixedTime final : public ITimeConvert {
public:
    // Stays -1 until DateDaysAgo is called, which tells "not asked" from a real day count.
    int lastDaysAgo = -1;
    uint64_t PackSystemTime(const platform::SystemTime& t) override
    {
        // The date fills the upper 32 bits and the time bits stay zero: 1986-03-15 gives
        // 0x07C2030F in the upper half. The save test compares this with test::Packed, so both
        // must use the same layout.
        return uint64_t(uint32_t(t.year << 16 | t.month << 8 | t.day)) << 32;
    }
    uint64_t ParseText(const char16_t*, int) override { return 0; }
    int FormatText(uint32_t, uint32_t, int, char16_t*, int) override { return 1; }
    // Returns the same date whatever the count, so the tests check the birth date against a
    // constant and the requested days through lastDaysAgo.
    int DateDaysAgo(int days, platform::SystemTime& out) override
    {
        lastDaysAgo = days;
        out = {};
        out.year = 1986;
        out.month = 3;
        out.day = 15;
        return 1;
    }
    int DaysBetween(const platform::SystemTime&, const platform::SystemTime&) override { return 0; }
    int MonthsForDays(uint32_t, uint32_t, int) override { return 0; }
    int YearsForDays(uint32_t, uint32_t, int) override { return 0; }
    // Integer division adds the leap days: 40 years give 14600 + 10 = 14610.
    int DaysInLastYears(int years) override { return years * 365 + years / 4; }
    int DaysInLastMonths(int months) override { return months * 30; }
    int UnpackSystemTime(uint32_t, uint32_t, platform::SystemTime&) override { return 0; }
};

struct Dialog {
    FakeRequests requests;
    FixedTime time;
    tagECGPatient patient{};
    ECGCheckListEx row{};
    int requeries = 0;
    CPatientInfoDlg dialog{&requests};
    Dialog()
    {
        Set(patient.FirstName, u"李四");
        Set(patient.LastName, u"Li Si");
        patient.Sex = 2;
        // Ages are stored in days; 10950 is 30 * 365.
        patient.Age = 10950;
        Set(patient.IdNum, u"P77");
        Set(row.ApplicationId, u"APP9");
        Set(row.Ward, u"三病区");
        row.CollectTime = test::Packed(2026, 5, 20);
        dialog.SetTimeConvert(&time);
        // The dialog works on these records in place, which is why the tests read patient and row
        // again after a save. The callback stands for the page repeating its query.
        dialog.SetRecords(&patient, &row, [this] { ++requeries; });
    }
    // The default type allows a lookup where only the widget's identity matters, as in the focus
    // check.
    template <class T = QWidget>
    T* Find(const char* name) const
    {
        return ui::FindChildByName<T>(dialog.Root(), QString::fromLatin1(name));
    }
    void Click(const char* name) const { Find<QPushButton>(name)->click(); }
    // Runs the dialog modally; `steps` run inside its loop (the dialog is then still open unless
    // a step closed it) and the dialog's result is returned.
    int Run(const std::function<void()>& steps)
    {
        // Capturing by reference is fine here because RunModal blocks until the dialog ends, so
        // steps outlives the timer call.
        QTimer::singleShot(0, &dialog, [&] {
            steps();
            // A successful save has already closed the dialog; ending it is left for steps that
            // keep it open, such as a refused save.
            if (dialog.isVisible())
                dialog.EndDialog(ui::IDCANCEL);
        });
        return dialog.RunModal(nullptr);
    }
};

TEST(PatientInfoDlg, ShowsTheRecordWithTheAgeInDays)
{
    Dialog d;
    d.Run([&] {
        // The stored day count is shown unconverted, with the unit box set to days to match.
        EXPECT_EQ(d.Find<QLineEdit>("patient_age")->text(), QStringLiteral("10950"));
        EXPECT_EQ(d.Find<QComboBox>("patient_age_type")->currentText(), QStringLiteral("天"));
        EXPECT_EQ(d.Find<QComboBox>("patient_sex")->currentText(), QStringLiteral("女"));
        EXPECT_EQ(d.Find<QLineEdit>("patient_first_name")->text(), QStringLiteral("李四"));
        EXPECT_EQ(d.Find<QLineEdit>("ward")->text(), QStringLiteral("三病区"));
        EXPECT_EQ(d.Find<ECGDatePicker>("check_date")->Calendar()->Date(), QDate(2026, 5, 20));
        EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("李四 Li Si"));
        const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        QDir().mkpath(dir);
        artefact::SavePng(d.dialog.grab().toImage(), dir + QStringLiteral("/dialog_patient_info.png"));
    });
    // Empty names give a caption of one blank.
    Dialog empty;
    Set(empty.patient.FirstName, u"");
    Set(empty.patient.LastName, u"");
    empty.Run([&] { EXPECT_EQ(empty.dialog.windowTitle(), QStringLiteral(" ")); });
}

TEST(PatientInfoDlg, SaveKeepsEmptiedTextsStoresYearsAsDaysAndQueriesThePageAgain)
{
    struct Case {
        const char* what;
        QString age;
        // Index in the unit box: 0 for years, 1 for days.
        int unit;
        // In days: 40 years become 14610, 200 days stay 200, and an empty age leaves 10950
        // although the unit is set to years.
        uint32_t expectedAge;
    };
    const Case cases[] = {
        {"40 years: the days since the same date 40 years ago", QStringLiteral("40"), 0, 40 * 365 + 10},
        {"days as given", QStringLiteral("200"), 1, 200},
        {"an emptied age keeps the stored one", QString(), 0, 10950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog d;
        BoxLog log;
        const int result = d.Run([&] {
            // Clearing the first name must not erase it: the record and the request sent are both
            // expected to still hold the old one.
            d.Find<QLineEdit>("patient_first_name")->clear();
            d.Find<QLineEdit>("patient_last_name")->setText(QStringLiteral("Li Sisi"));
            d.Find<QLineEdit>("patient_age")->setText(c.age);
            d.Find<QComboBox>("patient_age_type")->setCurrentIndex(c.unit);
            d.Find<QLineEdit>("bed_no")->setText(QStringLiteral("12"));
            d.Click("btn_save_patient_info");
        });
        EXPECT_EQ(result, ui::IDCANCEL);  // closed by the save
        EXPECT_EQ(Text(d.patient.FirstName), u"李四");
        EXPECT_EQ(Text(d.patient.LastName), u"Li Sisi");
        EXPECT_EQ(d.patient.Age, c.expectedAge);
        // The bed number belongs to the examination row, not to the patient record.
        EXPECT_EQ(Text(d.row.BedNo), u"12");
        EXPECT_EQ(d.requests.calls, std::vector<std::string>{"modify:APP9"});
        EXPECT_EQ(d.requests.lastModifiedName, u"李四");
        EXPECT_EQ(d.requeries, 1);
        // The birth date is derived from the age in days, so it is checked only where an age was
        // entered.
        if (!c.age.isEmpty()) {
            EXPECT_EQ(d.time.lastDaysAgo, int(c.expectedAge));
            EXPECT_EQ(d.patient.Birthdate, test::Packed(1986, 3, 15));
        }
        EXPECT_TRUE(log.boxes.empty());
    }
}

TEST(PatientInfoDlg, AFailedSaveShowsTheErrorAndStaysOpen)
{
    Dialog d;
    BoxLog log;
    // A nonzero result makes the save fail, and the number reappears in the message text.
    d.requests.modifyResult = 3;
    bool open = false;
    d.Run([&] {
        d.Click("btn_save_patient_info");
        // Visibility has to be read inside the loop, since Run ends a dialog that is still open as
        // soon as the steps return.
        open = d.dialog.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(d.requeries, 0);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("错误3"), QStringLiteral("网络病历")));
}

TEST(PatientInfoDlg, FetchingFromTheHospitalSystem)
{
    Dialog d;
    BoxLog log;
    d.Run([&] {
        d.Click("btn_get_info_from_his");
        EXPECT_TRUE(d.requests.calls.empty()) << "nothing is sent without a card number";
        // The empty card number also moves the focus to the field that needs filling.
        EXPECT_EQ(d.dialog.focusWidget(), d.Find("his_card_no"));
        d.Find<QLineEdit>("his_card_no")->setText(QStringLiteral("C100"));
        d.Click("btn_get_info_from_his");
        EXPECT_EQ(d.Find<QLineEdit>("patient_first_name")->text(), QStringLiteral("赵六"));
        EXPECT_EQ(d.Find<QLineEdit>("outpatient_no")->text(), QStringLiteral("MZC100"));
        // The same card is looked up again, now failing. The request still goes out, so the call
        // list holds two lookups and none for the first click.
        d.requests.lookupResult = 1;
        d.Click("btn_get_info_from_his");
    });
    EXPECT_EQ(d.requests.calls, (std::vector<std::string>{"lookup:C100", "lookup:C100"}));
    // One box for each click, in order: number missing, success, failure.
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("请输入第三方（HIS）系统卡号"), QStringLiteral("病人信息")},
        {QStringLiteral("从第三方（HIS）系统获取病人信息成功"), QStringLiteral("病人信息")},
        {QStringLiteral("从第三方（HIS）系统获取病人信息失败"), QStringLiteral("病人信息")}};
    EXPECT_EQ(log.boxes, expected);
}

}  // namespace
}  // namespace workstation::pages
