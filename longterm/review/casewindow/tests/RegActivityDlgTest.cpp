// The activity diary over the open case's ".Act" file: adding, deleting, saving (appending
// only the added periods), view mode, and the file made for a case without one.
#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

#include <HolterCaseWindow/DlgPatientInfoMain.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCaseWindow/RegActivityDlg.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace casewindowtest;

namespace {

// Drives the activity diary dialog end to end and compares what it shows with the bytes on disk.
// Each test opens its own case, works on the dialog from a callback that runs inside its modal
// loop, then reads the ".Act" file once the loop has ended. Planned answers stand in for the user
// at the message boxes and record the texts shown. A file the test needs in place is written
// before the dialog opens.
class ActivityDiary : public ::testing::Test {
protected:
    void SetUp() override
    {
        testCase = OpenTestCase(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The diary file carries the name of its case folder, so a folder "X" holds "X.Act".
        act = testCase.folder / (testCase.folder.filename().string() + ".Act");
    }

    // Reads the file afresh at each call, so it shows what was really written and not the dialog's
    // own list.
    std::string Stored() const { return analysistest::ReadFile(act); }

    // Sets all three controls before OnAdd, which takes the period from them; nothing left over
    // from an earlier call can slip in.
    void AddPeriod(CRegActivityDlg& diary, QTime start, QTime end, int activity)
    {
        diary.StartPicker()->setTime(start);
        diary.EndPicker()->setTime(end);
        diary.Activities()->setCurrentRow(activity);
        diary.OnAdd();
    }

    TestCase testCase;
    std::filesystem::path act;
};

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

}  // namespace

TEST_F(ActivityDiary, APeriodIsAppendedAsSevenBytesAndListedAsALine)
{
    analysistest::MessageSpy notified;
    PlannedAnswers answers;
    CRegActivityDlg diary;
    diary.SetNotifyWindow(&notified);
    const int code = analysistest::RunModal(diary, [&] {
        EXPECT_EQ(diary.GetTitle(), T(IDS_ACTIVITY_TITLE));
        EXPECT_EQ(diary.Activities()->count(), 8);
        EXPECT_EQ(diary.Activities()->currentRow(), 0);
        AddPeriod(diary, QTime(9, 5, 0), QTime(10, 30, 0), 2);
        // The activity label's text id is 7033 plus the row: row 2 gives 7035 here, and row 7
        // gives 7040 in the stored-lines test.
        EXPECT_EQ(Lines(diary.Lines()), QStringList{QStringLiteral("09:05:00--10:30:00   ") + T(7035)});
        analysistest::SaveArtefact(diary, QStringLiteral("CRegActivityDlg"));
        diary.FindChildById<CVelmoraBTN>(IDC_ACTIVITY_SAVE)->click();
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    // One record is start hour, minute, second, end hour, minute, second, activity row: 10:30:00
    // becomes 0A 1E 00. The explicit length 7 is needed because the literal holds zero bytes and
    // would otherwise end at the first one.
    EXPECT_EQ(Stored(), std::string("\x09\x05\x00\x0A\x1E\x00\x02", 7));
    EXPECT_EQ(answers.Texts(), (QStringList{T(IDS_ACTIVITY_SAVE_QUESTION), T(IDS_ACTIVITY_SAVED)}));
    EXPECT_EQ(notified.Count(WM_HOLTER_ACTIVITY_SAVED), 1);
}

TEST_F(ActivityDiary, StoredLinesStayAndOnlyAddedOnesAreSavedOrDeleted)
{
    // Three records of 7 bytes make 21. The last runs from 22:00 to 06:00, across midnight, and
    // must be listed as it stands.
    analysistest::WriteFile(act, std::string("\x08\x00\x00\x09\x00\x00\x00"
                                             "\x0C\x00\x00\x0D\x00\x00\x03"
                                             "\x16\x00\x00\x06\x00\x00\x07", 21));
    PlannedAnswers answers;
    CRegActivityDlg diary;
    analysistest::RunModal(diary, [&] {
        ASSERT_EQ(diary.Lines()->count(), 3);
        EXPECT_EQ(diary.Lines()->item(2)->text(), QStringLiteral("22:00:00--06:00:00   ") + T(7040));
        AddPeriod(diary, QTime(14, 0, 0), QTime(15, 0, 0), 1);
        AddPeriod(diary, QTime(16, 0, 0), QTime(17, 0, 0), 4);
        AddPeriod(diary, QTime(18, 0, 0), QTime(18, 30, 0), 5);
        EXPECT_EQ(diary.Lines()->count(), 6);
        // A stored line cannot be deleted.
        diary.Lines()->setCurrentRow(0);
        diary.OnMenuCommand(ID_ACTIVITY_DELETE);
        EXPECT_EQ(diary.Lines()->count(), 6);
        // An added one can; it is then not saved.
        diary.Lines()->setCurrentRow(4);
        diary.OnMenuCommand(ID_ACTIVITY_DELETE);
        EXPECT_EQ(diary.Lines()->count(), 5);
        // Row 4 is the second added period, after stored rows 0 to 2, so 16:00 goes and 14:00 and
        // 18:00 remain.
        EXPECT_EQ(diary.AddedPeriods().size(), 2u);
        diary.OnSave();
    });
    const std::string bytes = Stored();
    // 21 stored bytes plus two added records of 7 make 35; the tail from offset 21 is therefore
    // just the new periods.
    ASSERT_EQ(bytes.size(), 35u);
    EXPECT_EQ(bytes.substr(21), std::string("\x0E\x00\x00\x0F\x00\x00\x01"
                                            "\x12\x00\x00\x12\x1E\x00\x05", 14));
}

TEST_F(ActivityDiary, AFileThatCannotBeWrittenIsToldAndTheAddedPeriodsStay)
{
    std::filesystem::create_directories(act);  // the ".Act" path is taken by a folder
    PlannedAnswers answers;
    CRegActivityDlg diary;
    const int code = analysistest::RunModal(diary, [&] {
        AddPeriod(diary, QTime(9, 0, 0), QTime(10, 0, 0), 1);
        diary.OnSave();
        EXPECT_TRUE(diary.IsRunningModal());
        EXPECT_EQ(diary.AddedPeriods().size(), 1u);
        // A failed save leaves the dialog running, so the test has to end the loop itself.
        diary.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    ASSERT_EQ(answers.Texts().size(), 2);
    EXPECT_EQ(answers.Texts()[0], T(IDS_ACTIVITY_SAVE_QUESTION));
    // Only a non-empty text other than the success message is required; its wording is left open.
    EXPECT_NE(answers.Texts()[1], T(IDS_ACTIVITY_SAVED));
    EXPECT_FALSE(answers.Texts()[1].isEmpty());
}

TEST_F(ActivityDiary, CancelledSaveAndClosingWriteNothing)
{
    // This answers the save question with Cancel, so OnSave returns with the dialog still open.
    PlannedAnswers answers({platform::ui::IDCANCEL});
    CRegActivityDlg diary;
    const int code = analysistest::RunModal(diary, [&] {
        AddPeriod(diary, QTime(9, 0, 0), QTime(8, 0, 0), 0);  // an end before the start is accepted
        diary.OnSave();
        EXPECT_TRUE(diary.IsRunningModal());
        diary.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    // Opening the diary already creates the file, so cancelling leaves it present but with no
    // bytes.
    EXPECT_TRUE(std::filesystem::exists(act));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(ActivityDiary, ViewModeFromThePatientPageListsOnlyAndMakesTheFile)
{
    // Without this check, the file found at the end would not prove that the diary made it.
    ASSERT_FALSE(std::filesystem::exists(act));
    CModules window;
    window.SetDiagnosisInfo(testCase.info);
    analysistest::RunModal(window, [&] {
        window.SwitchModule(MODULE_PATIENT);
        auto* page = qobject_cast<CDlgPatientInfoMain*>(window.Page(MODULE_PATIENT)->Window());
        ASSERT_NE(page, nullptr);
        // The diary runs modally from the page; look at it from inside its loop.
        QTimer::singleShot(0, [&] {
            auto* diary = qobject_cast<CRegActivityDlg*>(QApplication::activeModalWidget());
            // Falls back to a search of the top-level windows for a diary in its modal loop when
            // Qt does not report it as the active modal widget.
            if (diary == nullptr) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* candidate = qobject_cast<CRegActivityDlg*>(top); candidate && candidate->IsRunningModal())
                        diary = candidate;
            }
            ASSERT_NE(diary, nullptr);
            EXPECT_EQ(diary->GetTitle(), T(IDS_ACTIVITY_VIEW_TITLE));
            EXPECT_TRUE(diary->IsFileOpen());
            EXPECT_TRUE(diary->Lines()->isVisible());
            EXPECT_FALSE(diary->StartPicker()->isVisible());
            EXPECT_FALSE(diary->Activities()->isVisible());
            EXPECT_EQ(diary->FindChildById<CVelmoraBTN>(IDC_ACTIVITY_SAVE)->GetCaption(), QStringLiteral("打印"));
            EXPECT_EQ(diary->Lines()->x(), 0);
            EXPECT_EQ(diary->Lines()->width(), diary->width());
            analysistest::SaveArtefact(*diary, QStringLiteral("CRegActivityDlg_view"));
            // "Save" does nothing in view mode.
            diary->OnSave();
            EXPECT_TRUE(diary->IsRunningModal());
            diary->EndDialog(platform::ui::IDCANCEL);
        });
        // The click returns only after the diary closes, which is why the timer is queued before
        // it.
        page->Button(IDC_PATIENT_DIARY)->click();
        window.EndDialog(0);
    });
    EXPECT_TRUE(std::filesystem::exists(act));
    EXPECT_TRUE(Stored().empty());
}
