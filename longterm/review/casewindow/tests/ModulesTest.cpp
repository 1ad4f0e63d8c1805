// The module window over stand-in pages and logging analysis steps: switching modules, the
// pending analyses each module runs, the messages it takes, the rebuild, the close procedure
// with the real result-file service, and the layout of its button column.
#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

#include <HolterCaseWindow/Modules.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterSummary/SummaryAovDlg.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraProCtrl.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

using namespace casewindowtest;
using Calls = std::vector<std::string>;

namespace {

// The patient and summary modules are left out, so the tests get the real pages for these two.
const std::vector<int> kStandInModules = {2, 3, 4, 5, 7, 8, 9};

class ModuleWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testCase = OpenTestCase(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // CHolterUpdate is a single shared object, so a flag still pending here would add steps
        // that the tests do not expect.
        for (int flag = 6; flag <= 12; ++flag)
            CHolterUpdate::GetInstance()->SetAnalysisState(static_cast<EAnalysisType>(flag), 0);
    }

    // Runs the window modally; `step` runs inside its loop. Returns the end code (-1: the step
    // left it running and the test ended it).
    int Run(CModules& window, const std::function<void()>& step)
    {
        window.SetDiagnosisInfo(testCase.info);
        return analysistest::RunModal(window, [&] {
            step();
            // Ending hides the window: one the step left open is ended here.
            if (window.isVisible())
                window.EndDialog(-1);
        });
    }

    TestCase testCase;
    PageLog pages;
    StepLog steps;
};

}  // namespace

// The dirty flag and the pending ST are set just before the click. If the click were handled as a
// switch to the templates, the page log or the step log could show it; both have to stay empty.
TEST_F(ModuleWindow, OpensOnTheTemplatesAndPressingTheCurrentButtonDoesNothing)
{
    StandInPages standIns(pages, kStandInModules);
    LoggingSteps logging(steps);
    CModules window;
    Run(window, [&] {
        EXPECT_EQ(window.CurrentModule(), MODULE_TEMPLATE);
        EXPECT_EQ(pages.Of(2), (Calls{"create", "setup"}));
        // The title is the module's text, a full-width hyphen (U+FF0D) and the patient's name.
        EXPECT_EQ(window.GetTitle(), T(255) + QChar(0xFF0D) + QStringLiteral("张三"));
        pages.Clear();
        CHolterUpdate::GetInstance()->SetWndState(WND_TEMPLATE, 1);
        CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_ST, 1);
        window.ModuleButton(IDC_MODULE_TEMPLATE)->click();
        EXPECT_TRUE(pages.calls.empty());
        EXPECT_TRUE(steps.Steps().empty());
        // Another module's button goes through the kit's command to the window.
        window.ModuleButton(IDC_MODULE_EVENT)->click();
        EXPECT_EQ(window.CurrentModule(), MODULE_EVENT);
        // Leaving a module rests its page and hides it. There is no "destroy", so the page is kept
        // for the next visit.
        EXPECT_EQ(pages.Of(2), (Calls{"rest"}));
        EXPECT_FALSE(window.Page(MODULE_TEMPLATE)->Window()->isVisible());
    });
}

TEST_F(ModuleWindow, ModulesWithoutAPageHaveTheirButtonDisabled)
{
    StandInPages standIns(pages, {3});
    // The empty factory takes the page away from the module the window opens on. The window still
    // has to open, with that button disabled and a null Page().
    SetModulePageFactory(2, {});
    CModules window;
    Run(window, [&] {
        for (int id : {IDC_MODULE_TEMPLATE, IDC_MODULE_PAGE_SCAN, IDC_MODULE_SEGMENT, IDC_MODULE_REPORT,
                       IDC_MODULE_HB_HISTOGRAM, IDC_MODULE_PLOT})
            EXPECT_FALSE(window.ModuleButton(id)->isEnabled()) << id;
        for (int id : {IDC_MODULE_PATIENT, IDC_MODULE_EVENT, IDC_MODULE_SUMMARY, IDC_MODULE_SETTINGS, IDC_MODULE_RETURN,
                       IDC_MODULE_ANALYSIS_PANEL})
            EXPECT_TRUE(window.ModuleButton(id)->isEnabled()) << id;
        EXPECT_EQ(window.Page(MODULE_TEMPLATE), nullptr);
    });
}

// The table gives the steps each module has to run for a pending ST. The event module needs the
// analysis and its statistics, while page scan, summary and report run the statistics a second
// time. Segment and patient run nothing and leave the flag at 1 for a later module that needs the
// result.
TEST_F(ModuleWindow, PendingSTRunsOncePerModuleAsEachModuleNeedsIt)
{
    struct Case {
        int module;
        Calls steps;
    };
    const Case cases[] = {
        {MODULE_EVENT, {"ST", "StaticST"}},
        {MODULE_PAGE_SCAN, {"ST", "StaticST", "StaticST"}},
        {MODULE_SUMMARY, {"ST", "StaticST", "StaticST"}},
        {MODULE_REPORT, {"ST", "StaticST", "StaticST"}},
        {MODULE_SEGMENT, {}},
        {MODULE_PATIENT, {}},
    };
    StandInPages standIns(pages, kStandInModules);
    LoggingSteps logging(steps);
    CModules window;
    Run(window, [&] {
        for (const Case& c : cases) {
            // Going back to the templates comes before the log is cleared, so whatever this switch
            // does is not counted for the row. It also makes the switch below a real one, as
            // choosing the current module again does nothing.
            window.SwitchModule(MODULE_TEMPLATE);
            {
                // The steps are appended from pool threads, so direct access to the vector takes
                // the lock just as Steps() does.
                std::lock_guard<std::mutex> guard(steps.lock);
                steps.steps.clear();
            }
            CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_ST, 1);
            window.SwitchModule(c.module);
            EXPECT_EQ(steps.Steps(), c.steps) << c.module;
            EXPECT_EQ(CHolterUpdate::GetInstance()->GetAnalysisState(ANALYSIS_ST), c.steps.empty() ? 1 : 0) << c.module;
            // A second visit finds nothing pending.
            window.SwitchModule(MODULE_TEMPLATE);
            // After the segment and patient rows the flag was still 1, so this also shows that
            // neither the templates nor a second visit runs the ST step.
            window.SwitchModule(c.module);
            EXPECT_EQ(steps.Steps(), c.steps) << c.module;
        }
    });
}

TEST_F(ModuleWindow, DirtyFlagsRefreshThePageWhenItIsChosen)
{
    StandInPages standIns(pages, kStandInModules);
    CModules window;
    Run(window, [&] {
        // The first visit creates the page. Only on a page that already exists can the later
        // switch show "update" followed by "show-again" in place of "create" and "setup".
        window.SwitchModule(MODULE_EVENT);
        window.SwitchModule(MODULE_TEMPLATE);
        pages.Clear();
        CHolterUpdate::GetInstance()->SetWndState(WND_EVENT, 1);
        window.SwitchModule(MODULE_EVENT);
        EXPECT_EQ(pages.Of(3), (Calls{"update", "show-again"}));
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_EVENT), 0);
        // Module 8 is shown directly: its flag waits for a data-change message.
        CHolterUpdate::GetInstance()->SetWndState(WND_HB_HISTOGRAM, 1);
        window.SwitchModule(MODULE_HB_HISTOGRAM);
        EXPECT_EQ(pages.Of(8), (Calls{"create"}));
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_HB_HISTOGRAM), 1);
        // Called on the window's own thread, the notification is handled before it returns, so the
        // log can be checked without processing events. Compare the calls from other threads in
        // ARefreshFromAPoolThreadNeverWaitsForTheWindow.
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
        EXPECT_EQ(pages.Of(8), (Calls{"create", "update", "show-again"}));
    });
}

TEST_F(ModuleWindow, TheSummaryPageIsMadeAnewEachTime)
{
    StandInPages standIns(pages, kStandInModules);
    CModules window;
    Run(window, [&] {
        window.SwitchModule(MODULE_SUMMARY);
        auto* first = qobject_cast<CSummaryAovDlg*>(window.Page(MODULE_SUMMARY)->Window());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->CurrentPage(), 1);
        analysistest::SaveArtefact(window, QStringLiteral("CModules_summary"));
        // Leaving the summary may delete its window at once or later. The guarded pointer turns
        // null on deletion, so the check below can accept either a deleted window or a hidden one.
        QPointer<CSummaryAovDlg> old(first);
        // Moving to sub-page 2 makes the difference visible: a page that was kept would come back
        // on 2, a new one starts on 1.
        first->OnBnClickedPage(2);
        window.SwitchModule(MODULE_EVENT);
        EXPECT_EQ(window.Page(MODULE_SUMMARY), nullptr);
        EXPECT_TRUE(old.isNull() || !old->isVisible());
        window.SwitchModule(MODULE_SUMMARY);
        auto* second = qobject_cast<CSummaryAovDlg*>(window.Page(MODULE_SUMMARY)->Window());
        ASSERT_NE(second, nullptr);
        // A new window may be placed at the address of a freed one. Comparing with the guarded
        // pointer avoids a false match, since it reads null once the first window is gone.
        EXPECT_NE(second, old.data());
        EXPECT_EQ(second->CurrentPage(), 1);
    });
}

// The same message, page 2 of 7, is sent twice. With the templates current it must leave the title
// alone; with the segment module current it puts "(2/7)" between the module text and the hyphen.
TEST_F(ModuleWindow, PageInfoTitlesOnlyTheSegmentModule)
{
    StandInPages standIns(pages, kStandInModules);
    CModules window;
    Run(window, [&] {
        const QString before = window.GetTitle();
        platform::ui::SendWindowMessage(&window, WM_HOLTER_PAGE_INFO, 2, 7);
        EXPECT_EQ(window.GetTitle(), before);
        window.SwitchModule(MODULE_SEGMENT);
        platform::ui::SendWindowMessage(&window, WM_HOLTER_PAGE_INFO, 2, 7);
        EXPECT_EQ(window.GetTitle(), T(258) + QStringLiteral("(2/7)") + QChar(0xFF0D) + QStringLiteral("张三"));
    });
}

TEST_F(ModuleWindow, RebuildKeepsThePatientPageAndReturnsToTheTemplates)
{
    StandInPages standIns(pages, kStandInModules);
    CModules window;
    Run(window, [&] {
        // Module 1 comes last, so the patient page is the current one when the rebuild arrives.
        // That shows that the page survives but is hidden, and that the return to the templates is
        // a real switch.
        for (int module : {3, 4, 5, 7, 8, 9, 1})
            window.SwitchModule(module);
        IModulePage* patient = window.Page(MODULE_PATIENT);
        ASSERT_NE(patient, nullptr);
        pages.Clear();
        // The message is posted, so the pages are destroyed only when the events are processed,
        // not inside this call.
        platform::ui::PostWindowMessage(&window, WM_HOLTER_REBUILD_PAGES, 0, 0);
        analysistest::ProcessEvents();
        EXPECT_EQ(pages.calls, (Calls{"4:destroy", "5:destroy", "7:suppress", "7:destroy", "3:destroy", "2:destroy",
                                      "8:destroy", "9:destroy", "2:create", "2:setup"}));
        EXPECT_EQ(window.Page(MODULE_PATIENT), patient);
        EXPECT_FALSE(patient->Window()->isVisible());
        EXPECT_EQ(window.CurrentModule(), MODULE_TEMPLATE);
    });
}

// The window's thread waits for the step while the step reports a change. If the report waited for
// the window in turn, neither could go on and the test would hang instead of failing.
TEST_F(ModuleWindow, ARefreshFromAPoolThreadNeverWaitsForTheWindow)
{
    StandInPages standIns(pages, kStandInModules);
    LoggingSteps logging(steps);
    CModules window;
    Run(window, [&] {
        window.SwitchModule(MODULE_EVENT);
        pages.Clear();
        // While the ST step runs on its pool thread behind the progress dialog, the engine
        // reports a change: the report must neither block the step nor run a nested refresh.
        steps.during = [] {
            CHolterUpdate::GetInstance()->SetWndState(WND_EVENT, 1);
            CHolterUpdate::GetInstance()->OnNotifyUpdate();
        };
        CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_ST, 1);
        platform::ui::SendWindowMessage(&window, WM_HOLTER_DATA_CHANGED, 0, 0);
        // Cleared once the steps are done, so that no later step reports a change and the counts
        // below stay exact.
        steps.during = nullptr;
        analysistest::ProcessEvents();
        EXPECT_EQ(steps.Steps(), (Calls{"ST", "StaticST"}));
        // One refresh of the page, then the deferred ones only show it again.
        const Calls calls = pages.Of(3);
        // The one "update" covers both reports because it runs after the steps and clears the
        // flag. The deferred reports then find a clean page. Only a lower limit is checked, as the
        // number of deferred calls is not what matters here.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], "update");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 1);
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_EVENT), 0);

        // A thread that is not a pool thread, joined while the window's thread does nothing.
        std::thread sender([] { CHolterUpdate::GetInstance()->OnNotifyUpdate(); });
        // The window's thread is blocked in join() and handles no events, so a notification that
        // waited for it would never return. The refresh arrives with ProcessEvents() and adds
        // exactly one call.
        sender.join();
        analysistest::ProcessEvents();
        EXPECT_EQ(pages.Of(3).size(), calls.size() + 1);
    });
}

namespace {

std::string Bytes(const std::filesystem::path& file) { return analysistest::ReadFile(file); }

// The results of the day written and saved, then the temporary beat file of the case.
void SaveResults(const TestCase& c)
{
    // Beats 128 samples apart are one second apart at the 128 Hz of the test recording. They are
    // the saved state against which the closing tests make their changes.
    analysistest::SetBeats({100, 228, 356});
    ASSERT_TRUE(CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(true));
    // The folder bears the name of the case, so this gives <name>.QRS beside <name>.DAT. The tests
    // only check whether the file is still there, not what it holds.
    std::ofstream(c.folder / (c.folder.filename().string() + ".QRS")) << "beats";
}

}  // namespace

TEST_F(ModuleWindow, ClosingWithUnchangedResultsAsksNothing)
{
    StandInPages standIns(pages, kStandInModules);
    SaveResults(testCase);
    const auto temp = testCase.folder / (testCase.folder.filename().string() + ".QRS");
    PlannedAnswers answers;
    CModules window;
    const int code = Run(window, [&] {
        window.SwitchModule(MODULE_EVENT);
        pages.Clear();
        window.ModuleButton(IDC_MODULE_RETURN)->click();
    });
    // IDCANCEL is the normal end code of the window, not a sign that closing was refused; a
    // refused close shows as -1 from Run().
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_TRUE(answers.boxes.empty());
    // Closing stops the page's playback. The window object is still in scope here, so its pages
    // have not been destroyed and "stop" is the only call.
    EXPECT_EQ(pages.Of(3), (Calls{"stop"}));
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// Each row saves three beats, puts a fourth into memory and closes the window by one of two
// routes. Cancel has to keep the window open, so Run() ends it with -1; No and Yes both end it
// with IDCANCEL. The route must make no difference to the question or to the files.
TEST_F(ModuleWindow, ClosingWithChangedResultsAsksAndCancelRestoresTheSave)
{
    struct Case {
        const char* how;
        int answer;
        int endCode;  // -1: the window stayed
        bool restored;
    };
    const Case cases[] = {
        {"return button", platform::ui::IDCANCEL, -1, true},
        {"window manager", platform::ui::IDCANCEL, -1, true},
        {"return button", platform::ui::IDNO, platform::ui::IDCANCEL, true},
        {"window manager", platform::ui::IDYES, platform::ui::IDCANCEL, false},
    };
    StandInPages standIns(pages, kStandInModules);
    for (const Case& c : cases) {
        // Every row starts from a fresh save, because the row before has removed the temporary
        // file and may have changed the saved results.
        SaveResults(testCase);
        const auto temp = testCase.folder / (testCase.folder.filename().string() + ".QRS");
        // The suffixes follow the full file name, extension included: <name>.DATRst and
        // <name>.DATRstOrg.
        const auto rst = testCase.dataFile.string() + "Rst";
        const auto org = testCase.dataFile.string() + "RstOrg";
        analysistest::SetBeats({100, 228, 356, 484});
        PlannedAnswers answers({c.answer});
        CModules window;
        const int code = Run(window, [&] {
            if (std::string(c.how) == "window manager")
                window.CloseWindow();
            else
                window.OnReturn();
        });
        EXPECT_EQ(code, c.endCode) << c.how << " " << c.answer;
        ASSERT_EQ(answers.Texts(), QStringList{T(IDS_MODULES_CLOSE_QUESTION)}) << c.how;
        EXPECT_EQ(answers.boxes[0].caption, T(IDS_MODULES_CLOSE_CAPTION));
        EXPECT_EQ(answers.boxes[0].layout, VELMORA_MB_YESNOCANCEL);
        // Cancel and No give Rst the save back; Yes makes the edited results the new save.
        EXPECT_EQ(Bytes(rst), Bytes(org)) << c.how << " " << c.answer;
        // The two files match in every row, so this check is what tells the answers apart: false
        // after Cancel and No, true after Yes.
        EXPECT_EQ(CHolterRstFileReadAndWrite::GetInstance()->CheckRstFileSameFileNormal(), !c.restored) << c.how;
        // The temporary beat file goes even on Cancel, where the window stays open.
        EXPECT_FALSE(std::filesystem::exists(temp)) << c.how;
    }
}

TEST_F(ModuleWindow, LayoutOfTheButtonColumnNoteAndGauge)
{
    StandInPages standIns(pages, kStandInModules);
    CModules window;
    Run(window, [&] {
        window.resize(1366, 768);
        const int W = window.width();
        const int H = window.height();
        // The ids stand in slot order from top to bottom, not in numeric order.
        const int order[] = {1048, 1054, 1049, 1050, 52778, 1058, 1208, 1057, 1053, 1055, 1227, 1056};
        // Buttons 48 high at a step of 51 leave gaps of 3. The last one starts at 35 + 11 * 51 =
        // 596 and ends at 644, so the note below it starts at 647 after the same gap.
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(window.ModuleButton(order[slot])->geometry(), QRect(W - 142, 35 + slot * 51, 134, 48)) << order[slot];
        auto* gauge = window.findChild<CVelmoraProCtrl*>();
        ASSERT_NE(gauge, nullptr);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The gauge reaches 5
        // pixels below the window's lower edge.
        EXPECT_EQ(gauge->geometry().bottom() + 1, H + 5);
        auto* note = window.findChild<QLabel*>(QStringLiteral("1196"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->geometry().top(), 647);
        EXPECT_EQ(note->geometry().bottom() + 1, gauge->geometry().top() - 3);
        // Built from two corner points, the rectangle includes both. At a width of 1366 the page
        // covers columns 1 to 1215, and the buttons start at 1224.
        EXPECT_EQ(window.PageRect(), QRect(QPoint(1, 33), QPoint(W - 151, H - 1)));
        EXPECT_EQ(window.Page(MODULE_TEMPLATE)->Window()->geometry(), window.PageRect());
        // The note names the file system that holds the case (its mount point).
        EXPECT_TRUE(note->text().contains(QStringLiteral("/"))) << note->text().toStdString();
        EXPECT_GT(gauge->Percent(), 0);
        analysistest::SaveArtefact(window, QStringLiteral("CModules"));
    });
}
