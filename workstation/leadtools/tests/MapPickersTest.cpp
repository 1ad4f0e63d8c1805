// The stored-map selection and the association dialogs on a case store with examinations made
// from PTB s0010_re: the query they send, picking, refusals, and the association written into
// the map's record file.
#include "MapToolsTestSupport.h"

#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationLeadTools/MapPickers.h>

#include <QTableWidget>
#include <QTest>

using namespace workstation;
using namespace maptools_test;

namespace {

TEST(MapQuery, PagesAndCondition)
{
    struct Case {
        int total, pages;
    };
    // Fifty rows make a page and a started page counts: 50 gives 1, 51 gives 2. A total of zero or
    // below gives no pages.
    for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{50, 1}, Case{51, 2}, Case{100, 2}, Case{101, 3}})
        EXPECT_EQ(MapQueryPages(c.total), c.pages) << c.total;
    tagQueryConditon condition;
    // Fills every byte with a non-zero pattern first. A field that MakeMapQuery fails to set or
    // clear would then show up in the checks below, which a zeroed struct would hide.
    std::memset(&condition, 0x5A, sizeof condition);
    MakeMapQuery(condition, QDate(2026, 3, 1), QDate(2026, 3, 9), 2);
    EXPECT_EQ(condition.CheckBeginTime.Year, 2026);
    EXPECT_EQ(condition.CheckBeginTime.Day, 1);
    EXPECT_EQ(condition.CheckBeginTime.Hour + condition.CheckBeginTime.Minute + condition.CheckBeginTime.Second, 0);
    EXPECT_EQ(condition.CheckEndTime.Day, 9);
    // The end is the last second of the end day, so examinations made during that day still fall
    // inside the range.
    EXPECT_EQ(condition.CheckEndTime.Hour, 23);
    EXPECT_EQ(condition.CheckEndTime.Minute, 59);
    EXPECT_EQ(condition.CheckEndTime.Second, 59);
    EXPECT_EQ(condition.PageIndex, 2);
    EXPECT_EQ(condition.PageSize, 50);
    EXPECT_EQ(std::u16string(condition.OrderField), u"AdviceTime");
    EXPECT_EQ(std::u16string(condition.Order), u"DESC");
    EXPECT_EQ(condition.CheckItem, 4095);
    EXPECT_EQ(condition.State, 4095);
    // Nothing else survives from before.
    EXPECT_EQ(condition.ValidItem, 0);
    EXPECT_EQ(condition.Patient.FirstName[0], u'\0');
    EXPECT_EQ(condition.CheckList.ApplicationId[0], u'\0');
    EXPECT_EQ(SexText(0), QStringLiteral("未知"));
    EXPECT_EQ(SexText(2), QStringLiteral("女"));
    EXPECT_TRUE(SexText(3).isEmpty());
}

// Every test starts with two examinations: map, of Wei Zhang, and other, of Li Wang. The row
// counts of 2 further down come from these. The bool parameter is true for the online runs, and
// tests read it with GetParam() where the two modes differ.
class Pickers : public CaseStore {
protected:
    void SetUp() override
    {
        // The base class has to set up the store before examinations can be added; if it fails,
        // the wrapper stops here instead of adding to a store that is not ready.
        ASSERT_NO_FATAL_FAILURE(CaseStore::SetUp());
        map = AddExam(u"Wei", u"Zhang", 1, 36);
        other = AddExam(u"Li", u"Wang", 2, 52);
    }
    // Sets both pickers of a dialog to today.
    template <class Dialog>
    void PickToday(Dialog& dialog, const char* start, const char* end)
    {
        for (const char* name : {start, end}) {
            // The template keyword is needed because the type of dialog depends on a template
            // parameter; without it the < would be read as a comparison.
            auto* picker = dialog.template FindChildByName<ECGDatePicker>(QLatin1String(name));
            // Ends this helper only, leaving the pickers not yet reached unchanged; the failure is
            // recorded and the calling test goes on.
            ASSERT_NE(picker, nullptr) << name;
            picker->SetToday();
        }
    }
    // Looks a row up by examination id, so that the tests do not depend on the order of the
    // result. Returns -1 when the id is not listed.
    int RowOf(const CMapCaseListDlg& dialog, const std::u16string& id)
    {
        for (int i = 0; i < dialog.RowCount(); ++i)
            if (std::u16string(dialog.Row(i).ApplicationId) == id) return i;
        return -1;
    }
    Exam map, other;
};

// Runs every Pickers test twice, with false and with true; the lambda turns the parameter into the
// name suffix.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, Pickers, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });
// A fixture of its own, because the instantiation above runs both modes. Tests that need the
// service's answers go here and run with true only.
class PickersOnline : public Pickers {};
INSTANTIATE_TEST_SUITE_P(Server, PickersOnline, ::testing::Values(true), [](const auto&) { return std::string("Online"); });

TEST_P(Pickers, SelectionQueriesTheDatesAndReturnsThePickedRecordFile)
{
    CSelectMapDlg dialog(7);
    dialog.resize(900, 350);
    dialog.LoadHostLayout();
    dialog.OnInitDialog();
    ASSERT_NE(dialog.List(), nullptr);
    ASSERT_NE(dialog.PageBar(), nullptr);
    // The examinations were added in SetUp just before, so a range from today to today has to find
    // both.
    PickToday(dialog, "SelectMapConditionCheckDateStart", "SelectMapConditionCheckDateEnd");
    // Opens empty; the query button fills it.
    EXPECT_EQ(dialog.List()->rowCount(), 0);
    ASSERT_TRUE(platform::ui::FireEvent(dialog.FindChildByName(QStringLiteral("SelectMapQueryBtn")),
                                        platform::ui::EventId::Command));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(dialog.LastQuery().CheckBeginTime.Day, today.day());
    EXPECT_EQ(dialog.LastQuery().CheckEndTime.Hour, 23);
    EXPECT_EQ(dialog.LastQuery().PageSize, 50);
    ASSERT_EQ(dialog.RowCount(), 2);
    EXPECT_EQ(dialog.List()->rowCount(), 2);
    EXPECT_EQ(dialog.PageBar()->totalCount, 2);
    EXPECT_EQ(dialog.PageBar()->totalPages, 1);
    // Looked up by id because the query orders by time, not by the order in which SetUp added the
    // examinations.
    const int row = RowOf(dialog, map.id);
    ASSERT_GE(row, 0);
    EXPECT_EQ(dialog.List()->item(row, 2)->text(), QStringLiteral("男"));
    dialog.show();
    ASSERT_TRUE(SavePng(dialog, GetParam() ? QStringLiteral("select_map_online.png") : QStringLiteral("select_map.png")));
    dialog.ChooseRow(row);
    std::filesystem::path path;
    std::u16string acquired;
    dialog.GetSelection(path, acquired);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::u16string(dialog.Row(row).CollectTimeText), acquired);
    // Loading the returned path proves that it leads to a readable record file and that it belongs
    // to the chosen row, not to the other patient.
    CItCaseRecord picked;
    ASSERT_EQ(picked.LoadFile(path), kCaseOk);
    EXPECT_EQ(FieldText(picked.Patient.FirstName), "Wei");
    // The query button clears an earlier choice; a row outside the list chooses nothing.
    platform::ui::FireEvent(dialog.FindChildByName(QStringLiteral("SelectMapQueryBtn")), platform::ui::EventId::Command);
    dialog.GetSelection(path, acquired);
    EXPECT_TRUE(path.empty());
    dialog.ChooseRow(-1);
    dialog.GetSelection(path, acquired);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(acquired.empty());
}

TEST_P(PickersOnline, ALockedExaminationIsNeitherPickedNorAssociated)
{
    KitAnswers answers;
    teleconsult::testing::Answer locked;
    locked.flag = true;
    // Every lock query is now answered with locked. It has to be set before a row is chosen,
    // because choosing is where the lock takes effect.
    service.SetAnswer("GetLockState", locked);
    CSelectMapDlg select;
    select.LoadHostLayout();
    select.OnInitDialog();
    PickToday(select, "SelectMapConditionCheckDateStart", "SelectMapConditionCheckDateEnd");
    // The lock does not hide the examination: the query still lists it, and only choosing its row
    // is refused, which leaves the selection empty.
    ASSERT_TRUE(select.RunQuery());
    const int row = RowOf(select, map.id);
    ASSERT_GE(row, 0);
    select.ChooseRow(row);
    std::filesystem::path path;
    std::u16string acquired;
    select.GetSelection(path, acquired);
    EXPECT_TRUE(path.empty());

    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(map.file), kCaseOk);
    record.FilePath = map.file;
    // The raw bytes are kept, so that any rewrite of the file that alters its content is noticed,
    // not just a changed patient name.
    const std::string before = FileBytes(map.file);
    CAssociateExistingPatientsDlg patients(record);
    patients.LoadHostLayout();
    patients.OnInitDialog();
    patients.ChooseRow(RowOf(patients, other.id));
    EXPECT_FALSE(patients.Associated());
    // No message box at all, so the refusal comes before the question whether to associate.
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_EQ(FileBytes(map.file), before);
}

TEST_P(Pickers, AnExaminationInState2IsRefusedOnlyWhileOnline)
{
    KitAnswers answers;
    // The last argument is the examination's state, confirmed by reading it back below. With this
    // one the store holds three examinations.
    const Exam refused = AddExam(u"Qian", u"Zhao", 1, 60, 2);
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    ASSERT_EQ(session.GetDetailsAppInfo(refused.id, row, patient, deviceSet), kRequestOk);
    ASSERT_EQ(row.State, 2u);
    // Offline the examination is usable, online it is not, hence the negated parameter.
    EXPECT_EQ(FetchUsableExamination(refused.id, row, patient, deviceSet), !GetParam());
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(map.file), kCaseOk);
    record.FilePath = map.file;
    const std::string before = FileBytes(map.file);
    CAssociateExistingPatientsDlg patients(record);
    patients.LoadHostLayout();
    patients.OnInitDialog();
    // Yes is prepared for both modes. Offline it confirms the association; online the question
    // never comes up, so the answer must have no effect.
    answers.answer = platform::ui::IDYES;
    patients.ChooseRow(RowOf(patients, refused.id));
    EXPECT_EQ(patients.Associated(), !GetParam());
    if (GetParam()) {
        EXPECT_TRUE(answers.boxes.empty());
        EXPECT_EQ(FileBytes(map.file), before);
    }
}

TEST_P(Pickers, AConfirmedAssociationRewritesTheMapsPatientAndClosesTheChooser)
{
    KitAnswers answers;
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(map.file), kCaseOk);
    record.FilePath = map.file;
    const std::string before = FileBytes(map.file);
    CAssociateMapDlg chooser(record);
    chooser.LoadHostLayout();
    chooser.OnInitDialog();
    chooser.show();
    ASSERT_TRUE(SavePng(chooser, QStringLiteral("associate_map.png")));
    // The value -1 means not reached. An assertion that fails inside the lambda leaves only the
    // lambda, and the checks for 0 and 1 below then fail too.
    int declined = -1, confirmed = -1;
    // Takes the place of running the chosen dialog, so the test can drive it in code. The
    // dynamic_cast also checks that the button opened the list of existing patients and not
    // another way.
    chooser.RunWay = [&](platform::ui::HostDialog& way) {
        auto* list = dynamic_cast<CAssociateExistingPatientsDlg*>(&way);
        ASSERT_NE(list, nullptr);
        list->LoadHostLayout();
        list->OnInitDialog();  // opens with the first page
        list->resize(900, 600);
        list->show();
        ASSERT_TRUE(SavePng(*list, QStringLiteral("associate_existing_patients.png")));
        // The first page is fetched on opening, with a start date in 1900, so it lists
        // examinations without any picker being set.
        EXPECT_EQ(list->LastQuery().CheckBeginTime.Year, 1900);
        EXPECT_EQ(list->LastQuery().PageSize, 50);
        ASSERT_EQ(list->RowCount(), 2);
        const int row = RowOf(*list, other.id);
        // The same row is chosen twice, first with No and then with Yes. No must leave the file
        // unchanged byte for byte and the dialog still able to take the second choice.
        answers.answer = platform::ui::IDNO;
        list->ChooseRow(row);
        declined = list->Associated() ? 1 : 0;
        EXPECT_EQ(FileBytes(map.file), before);
        answers.answer = platform::ui::IDYES;
        list->ChooseRow(row);
        confirmed = list->Associated() ? 1 : 0;
    };
    ASSERT_TRUE(platform::ui::FireEvent(chooser.FindChildByName(QStringLiteral("AssociateExistingPatientsBtn")),
                                        platform::ui::EventId::Command));
    EXPECT_EQ(declined, 0);
    EXPECT_EQ(confirmed, 1);
    // One question for each choice, the declined one included.
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[1].caption, QStringLiteral("关联图谱"));
    // Read back: the map's file now names the other examination's patient; its samples stay.
    CItCaseRecord back;
    ASSERT_EQ(back.LoadFile(map.file), kCaseOk);
    EXPECT_EQ(FieldText(back.Patient.FirstName), "Li");
    EXPECT_EQ(FieldText(back.Patient.LastName), "Wang");
    EXPECT_EQ(back.Patient.Sex, 2);
    ASSERT_NE(back.Wave.Samples, nullptr);
    // Compares all 12 leads of 10000 samples, since the association rewrites the whole file but
    // may change only the patient.
    EXPECT_TRUE(std::equal(back.Wave.Samples, back.Wave.Samples + 12 * 10000, record.Wave.Samples));
    // The chooser closes after the way it ran (its hide animation ends it on screen).
    for (int i = 0; i < 200 && chooser.isVisible(); ++i) QTest::qWait(10);
    EXPECT_FALSE(chooser.isVisible());
}

TEST_P(Pickers, TheReportListQueriesItsPickerDates)
{
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(map.file), kCaseOk);
    CAssociateExistingReportsDlg reports(record);
    reports.LoadHostLayout();
    reports.OnInitDialog();
    PickToday(reports, "AssociateExistingReportsConditionCheckDateStart", "AssociateExistingReportsConditionCheckDateEnd");
    ASSERT_TRUE(platform::ui::FireEvent(reports.FindChildByName(QStringLiteral("AssociateExistingReportsQueryBtn")),
                                        platform::ui::EventId::Command));
    EXPECT_EQ(reports.RowCount(), 2);
    ASSERT_EQ(reports.List()->columnCount(), 6);
    // An end before the start finds nothing.
    auto* start = reports.FindChildByName<ECGDatePicker>(QStringLiteral("AssociateExistingReportsConditionCheckDateStart"));
    // Only the start moves, to tomorrow, while the end stays on today, which makes the range run
    // backwards.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    start->Calendar()->SetDate(tomorrow.year(), tomorrow.month(), tomorrow.day(), false);
    // RunQuery still reports success here: finding nothing is a valid result, not a failed query.
    ASSERT_TRUE(reports.RunQuery());
    EXPECT_EQ(reports.RowCount(), 0);
    platform::ui::FireEvent(reports.FindChildByName(QStringLiteral("AssociateExistingReportsClearBtn")),
                            platform::ui::EventId::Command);
    EXPECT_EQ(reports.List()->rowCount(), 0);
    reports.resize(900, 600);
    reports.show();
    ASSERT_TRUE(SavePng(reports, QStringLiteral("associate_existing_reports.png")));
    // The new-patient form is only laid out and drawn; nothing is entered or associated through it
    // here.
    CAssociateNewPatientDlg form;
    form.LoadHostLayout();
    form.show();
    ASSERT_TRUE(SavePng(form, QStringLiteral("associate_new_patient.png")));
}

}  // namespace
