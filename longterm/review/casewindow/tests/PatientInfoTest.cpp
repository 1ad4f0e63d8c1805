// The patient information page inside the module window: what the sub-pages show, the buttons
// by client type, saving (a corrected start time reaches the case database), and the recording
// length of multi-day cases.
#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCaseWindow/DlgPatientInfoMain.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/Library.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace casewindowtest;

namespace {

// 2024-03-05 08:15:30 as a long-term time.
int64_t StartTime(int hour = 8, int minute = 15, int second = 30)
{
    // Days count from 30 December 1899 and the time of day is in milliseconds. The defaults give
    // day 45356 and 29730 seconds, that is 29730000 ms.
    const int32_t days = static_cast<int32_t>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5)));
    return CVelmoraDateTime::MakeTime(days, ((hour * 60 + minute) * 60 + second) * 1000);
}

class PatientPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be open before the case is saved below. A fatal failure here also keeps
        // the test body from running.
        ASSERT_TRUE(store.Open("LocalStore")) << store.LastError();
        // The length is 3725 seconds, which the record page has to show as 01:02:05.
        testCase = OpenTestCase(::testing::UnitTest::GetInstance()->current_test_info()->name(), 3600 + 2 * 60 + 5);
        testCase.info.Record.BeginRecordTime = StartTime();
        testCase.info.Patient.Height = 172;
        testCase.info.Patient.Weight = 70;
        testCase.info.Patient.Age = 61;
        testCase.info.Patient.Sex = 1;
        testCase.info.PatientNo = "P-88";
        testCase.info.FreeText = "stored";
        testCase.info.CaseId[0] = u'\0';  // a new case: the database gives it its id
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        ASSERT_EQ(open->SaveDiagnosisInfo(testCase.info), 0);
        // Read back after the save, so that testCase.info carries the id the database gave.
        // Stored() needs it to find the case again.
        open->GetDiagnosisInfo(testCase.info);
    }

    // The module window on module 1; `step` gets the page.
    void RunOnPatientPage(const std::function<void(CModules&, CDlgPatientInfoMain&)>& step)
    {
        CModules window;
        window.SetDiagnosisInfo(testCase.info);
        analysistest::RunModal(window, [&] {
            // The size of a common screen (the offscreen one is smaller than the pages).
            window.resize(1366, 768);
            window.SwitchModule(MODULE_PATIENT);
            auto* page = qobject_cast<CDlgPatientInfoMain*>(window.Page(MODULE_PATIENT)->Window());
            if (page != nullptr)
                step(window, *page);
            else
                ADD_FAILURE() << "no patient page";
            // ADD_FAILURE does not return, so this line is also reached when the page is missing
            // and the modal loop still ends.
            window.EndDialog(0);
        });
    }

    SDiagnosisInfo Stored()
    {
        // The copy supplies the key of the case and is then filled from the database. The return
        // code has to be checked: after a failed read the copy would still hold the test's own
        // values and could pass for stored data.
        SDiagnosisInfo stored = testCase.info;
        CVelmoraDataBaseEx database;
        EXPECT_EQ(database.GetOneDiagnosisInfo(stored), 0);
        return stored;
    }

    platform::Library store;
    TestCase testCase;
};

}  // namespace

// The late-potential line reads the switch from the low 4 bits of the field; the display
// filter a new case stores above them (0x60 with the default filters) does not turn it on.
TEST_F(PatientPage, LatePotentialLineReadsTheLowBitsOfTheField)
{
    // Only the low four bits count: 0x60 & 0x0F is 0 and shows text 8009, 0x61 & 0x0F is 1 and
    // shows 8008. A test of the whole field for non-zero would get the first row wrong.
    for (const auto& [field, text] : {std::pair{0x60, 8009u}, std::pair{0x61, 8008u}, std::pair{0x00, 8009u}}) {
        testCase.info.Record.VlpSwitch = static_cast<int16_t>(field);
        // The case is opened again with the changed field before each window is built, as the page
        // shows the open case.
        holter_view::OpenCaseForReview(testCase.info, holter_view::ECaseResults::Leave);
        RunOnPatientPage([&](CModules&, CDlgPatientInfoMain& page) {
            EXPECT_EQ(platform::ui::FindChildById<QLineEdit>(page.RecordPage(), IDC_RECORD_VLP)->text(), T(text))
                << field;
        });
    }
}

TEST_F(PatientPage, ShowsTheCaseReadOnlyExceptTheStartTime)
{
    RunOnPatientPage([&](CModules& window, CDlgPatientInfoMain& page) {
        const auto edit = [&](QWidget* sub, int id) { return platform::ui::FindChildById<QLineEdit>(sub, id); };
        EXPECT_EQ(edit(page.PatientPage(), IDC_PATIENT_NAME)->text(), QStringLiteral("张三"));
        EXPECT_EQ(edit(page.PatientPage(), IDC_PATIENT_AGE)->text(), QStringLiteral("61"));
        EXPECT_EQ(edit(page.PatientPage(), IDC_PATIENT_HEIGHT)->text(), QStringLiteral("172"));
        EXPECT_EQ(platform::ui::FindChildById<QComboBox>(page.PatientPage(), IDC_PATIENT_SEX)->currentText(), T(8002));
        // The name field stands for the read-only part of the page; the date and time checked
        // below are the fields that must stay editable.
        EXPECT_FALSE(edit(page.PatientPage(), IDC_PATIENT_NAME)->isEnabled());
        EXPECT_EQ(edit(page.CasePage(), IDC_CASE_NUMBER)->text(), QStringLiteral("P-88"));
        EXPECT_EQ(edit(page.RecordPage(), IDC_RECORD_LENGTH)->text(), QStringLiteral("01:02:05"));
        EXPECT_EQ(edit(page.RecordPage(), IDC_RECORD_RATE)->text(), QStringLiteral("128"));
        EXPECT_EQ(edit(page.RecordPage(), IDC_RECORD_PACE)->text(), T(8009));
        auto* date = platform::ui::FindChildById<QDateEdit>(page.RecordPage(), IDC_RECORD_DATE);
        auto* time = platform::ui::FindChildById<QTimeEdit>(page.RecordPage(), IDC_RECORD_TIME);
        EXPECT_EQ(date->date(), QDate(2024, 3, 5));
        EXPECT_EQ(time->time(), QTime(8, 15, 30));
        EXPECT_TRUE(date->isEnabled());
        EXPECT_TRUE(time->isEnabled());
        // The sub-pages stand centred one below the other, the buttons below them.
        EXPECT_EQ(page.PatientPage()->x(), (page.width() - page.PatientPage()->width()) / 2);
        EXPECT_EQ(page.CasePage()->y(), page.PatientPage()->height());
        EXPECT_EQ(page.RecordPage()->y(), page.CasePage()->y() + page.CasePage()->height());
        // bottom() is the last row inside the record page, so the buttons start on the very next
        // one.
        EXPECT_EQ(page.Button(IDC_PATIENT_SAVE)->y(), page.RecordPage()->geometry().bottom() + 1);
        EXPECT_EQ(window.GetTitle(), T(254) + QChar(0xFF0D) + QStringLiteral("张三"));
        analysistest::SaveArtefact(window, QStringLiteral("CDlgPatientInfoMain"));
    });
}

TEST_F(PatientPage, ClientTypeZeroShowsOnlyTheDiaryButton)
{
    for (int clientType : {0, 1}) {
        // The client type belongs to the shared patient manager and is set before the window is
        // built. Each pass gets a new window, so no button state carries over from type 0 to type
        // 1.
        CPatientManager::GetPatientInInstance()->SetClientType(clientType);
        RunOnPatientPage([&](CModules&, CDlgPatientInfoMain& page) {
            // isVisibleTo() asks whether the button would show if the page did. The result depends
            // on the button's own hidden state, not on whether the window is on screen.
            EXPECT_EQ(page.Button(IDC_PATIENT_SAVE)->isVisibleTo(&page), clientType == 1);
            EXPECT_EQ(page.Button(IDC_PATIENT_NEW_ANALYSIS)->isVisibleTo(&page), clientType == 1);
            EXPECT_TRUE(page.Button(IDC_PATIENT_DIARY)->isVisibleTo(&page));
        });
    }
}

// The date and the time are edited in separate fields and have to be stored as one value: 4 March
// 2024, 07:00. The new time must reach the open case through both of its getters and also the
// database, with a single message box.
TEST_F(PatientPage, ACorrectedStartTimeIsStoredWithTheCase)
{
    PlannedAnswers answers;
    RunOnPatientPage([&](CModules& window, CDlgPatientInfoMain& page) {
        platform::ui::FindChildById<QTimeEdit>(page.RecordPage(), IDC_RECORD_TIME)->setTime(QTime(7, 0, 0));
        platform::ui::FindChildById<QDateEdit>(page.RecordPage(), IDC_RECORD_DATE)->setDate(QDate(2024, 3, 4));
        page.OnSave();
        EXPECT_EQ(window.GetTitle(), T(254) + QChar(0xFF0D) + QStringLiteral("张三"));
    });
    EXPECT_EQ(answers.Texts(), QStringList{T(IDS_PATIENT_SAVED)});
    EXPECT_EQ(answers.boxes[0].caption, T(IDS_PATIENT_SAVED_CAPTION));
    // Seven hours are 25200000 ms, counted from the same base date as in StartTime().
    const int64_t corrected = CVelmoraDateTime::MakeTime(
        static_cast<int32_t>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 4))), 7 * 3600 * 1000);
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    EXPECT_EQ(begin.GetDateTime(), corrected);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetBeginRecordTime(), corrected);
    // Found again when the case is read back from the database.
    EXPECT_EQ(Stored().Record.BeginRecordTime, corrected);
}

// SetUp() has already stored the case under its name, and only the copy in memory loses it. The
// corrected time therefore meets a database that refuses the save while the old record is still
// there to compare with.
TEST_F(PatientPage, AStartTimeTheDatabaseRefusesIsNeverReportedAsSaved)
{
    // The database stores no case without a name.
    testCase.info.Patient.Name.clear();
    holter_view::OpenCaseForReview(testCase.info, holter_view::ECaseResults::Leave);
    PlannedAnswers answers;
    RunOnPatientPage([&](CModules&, CDlgPatientInfoMain& page) {
        platform::ui::FindChildById<QTimeEdit>(page.RecordPage(), IDC_RECORD_TIME)->setTime(QTime(7, 0, 0));
        page.OnSave();
    });
    // Exactly one box is required before the first text is read, as indexing an empty list would
    // be invalid. The text only has to be something other than the success message, and not empty.
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_NE(answers.Texts()[0], T(IDS_PATIENT_SAVED));
    EXPECT_FALSE(answers.Texts()[0].isEmpty());
    // The stored start is still 08:15:30, so the refused save has left the record as it was.
    EXPECT_EQ(Stored().Record.BeginRecordTime, StartTime());
}

// Unchanged refers to the start time: the two sizes are emptied, but the date and time are not
// touched. The user still gets the saved message, although the new sizes go no further than the
// open case.
TEST_F(PatientPage, AnUnchangedSaveStoresNothingAndEmptySizesBecomeZero)
{
    PlannedAnswers answers;
    RunOnPatientPage([&](CModules&, CDlgPatientInfoMain& page) {
        // Empty text has to become 0 in the working copy, and the height field is then rewritten
        // to show "0" instead of staying blank.
        for (int id : {IDC_PATIENT_HEIGHT, IDC_PATIENT_WEIGHT})
            platform::ui::FindChildById<QLineEdit>(page.PatientPage(), id)->clear();
        page.OnSave();
        EXPECT_EQ(page.WorkingCopy().Patient.Height, 0);
        EXPECT_EQ(page.WorkingCopy().Patient.Weight, 0);
        EXPECT_EQ(platform::ui::FindChildById<QLineEdit>(page.PatientPage(), IDC_PATIENT_HEIGHT)->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(answers.Texts(), QStringList{T(IDS_PATIENT_SAVED)});
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetBeginRecordTime(), StartTime());
    SPatientInfo patient;
    CPatientManager::GetPatientInInstance()->GetPatientInfo(patient);
    EXPECT_EQ(patient.Height, 0);
    // Read from the database itself. The open case already has a height of 0, so only this shows
    // that 172 and 70 were not overwritten.
    const SDiagnosisInfo stored = Stored();
    // The page's changes reached the open case only: the database keeps the stored sizes.
    EXPECT_EQ(stored.Patient.Weight, 70);
    EXPECT_EQ(stored.Patient.Height, 172);
    EXPECT_EQ(stored.Record.BeginRecordTime, StartTime());
}

// The length text depends only on its three arguments, so this test needs neither the fixture nor
// an open case.
TEST(PatientPageLength, MultiDayCasesShowTheLengthOnTheirLastDayOnly)
{
    struct Case {
        int64_t seconds;
        int days;
        int currentDay;
        QString text;
    };
    // Whole days before the last are taken off: 2 * 86400 + 5 * 3600 + 7 is 190807 seconds, less
    // 172800 leaves 18007, shown as 05:00:07 on day 3. Days 1 and 2 of that case show a text
    // instead of a length. A single day of exactly 86400 seconds stays 24:00:00 and must not wrap
    // to zero.
    const Case cases[] = {
        {3725, 1, 1, QStringLiteral("01:02:05")},
        {5, 1, 1, QStringLiteral("00:00:05")},
        {86400, 1, 1, QStringLiteral("24:00:00")},
        {2 * 86400 + 3600 * 5 + 7, 3, 1, T(IDS_RECORD_NOT_LAST_DAY)},
        {2 * 86400 + 3600 * 5 + 7, 3, 2, T(IDS_RECORD_NOT_LAST_DAY)},
        {2 * 86400 + 3600 * 5 + 7, 3, 3, QStringLiteral("05:00:07")},
        {86400 + 600, 2, 2, QStringLiteral("00:10:00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgRecordInfo::LengthText(c.seconds, c.days, c.currentDay), c.text) << c.seconds << " " << c.currentDay;
}
