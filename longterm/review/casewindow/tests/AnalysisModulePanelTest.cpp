// The analysis-module panel over stand-in pages and logging analysis steps: its button column
// for each software type and case, the pending analyses each page needs, the refresh through the
// hub, the SAECG check of the open case, automatic play stopped before a page is hidden, the
// hub registration, and the module window's button that opens the panel.
#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

using namespace casewindowtest;
using Calls = std::vector<std::string>;

namespace {

// The eleven panel module indices. Tests pass them to StandInPages so that whichever module they
// open has a page.
const std::vector<int> kAllPanelModules = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// A receiver that counts the hub's refresh requests.
struct CountingReceiver final : IHolterRefreshReceiver {
    int refreshes = 0;
    void OnHolterRefresh() override { ++refreshes; }
    void OnHolterClose() override {}
};

// The software type and the hub are shared by the whole process, so each test starts from the
// review type, 12 leads, the late-potential switch on, recorder type 0 and no pending flag, and
// the software type is put back at the end.
class AnalysisPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        testCase = OpenTestCase(::testing::UnitTest::GetInstance()->current_test_info()->name());
        CEnvSingleton::Instance()->SetSoftwareType(SOFTWARE_REVIEW);
        SetCase(1, 12, 0);
    }
    void TearDown() override { CEnvSingleton::Instance()->SetSoftwareType(SOFTWARE_REVIEW); }

    static void ClearAnalysisFlags()
    {
        for (int flag = 1; flag < kHolterAnalysisTypes; ++flag)
            CHolterUpdate::GetInstance()->SetAnalysisState(static_cast<EAnalysisType>(flag), 0);
    }

    // The test's recording opened with its late-potential switch, lead count and recorder type,
    // no analysis pending.
    void SetCase(int vlpSwitch, int leads, int recorderType)
    {
        testCase.info.Record.VlpSwitch = static_cast<int16_t>(vlpSwitch);
        testCase.info.Record.LeadType = static_cast<int16_t>(leads);
        testCase.info.Record.DeviceType = recorderType;
        // The record is changed before the case is opened, so the open case carries the new
        // values. The flags are cleared last, which also removes any that opening may raise.
        holter_view::OpenCaseForReview(testCase.info, holter_view::ECaseResults::Leave);
        ClearAnalysisFlags();
    }

    void ClearSteps()
    {
        // The step log has its own lock, so it is held while the entries are dropped.
        std::lock_guard<std::mutex> guard(steps.lock);
        steps.steps.clear();
    }

    // The buttons shown, from the top, with their tops relative to the first.
    static std::vector<std::pair<int, int>> Column(CDlgAnalysisModulePanel& panel)
    {
        std::vector<std::pair<int, int>> shown;
        for (int id : {1218, 1219, 1220, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1228}) {
            CVelmoraBTN* button = panel.Button(id);
            // Hidden buttons are left out, so a missing id in the result means the button is not
            // shown.
            if (button != nullptr && button->isVisible())
                shown.emplace_back(button->y(), id);
        }
        std::sort(shown.begin(), shown.end());
        // The top had to come first in the pair for sorting; here the pair is turned round. The
        // top is the button's own y, so the first visible button reports 36.
        std::vector<std::pair<int, int>> column;
        for (const auto& [top, id] : shown)
            column.emplace_back(id, top);
        return column;
    }

    // The logs belong to the fixture and so outlive the pages and panels declared in a test body,
    // which still write to them while they are destroyed.
    TestCase testCase;
    PageLog pages;
    StepLog steps;
};

}  // namespace

TEST_F(AnalysisPanel, ButtonColumnFollowsSoftwareTypeLatePotentialsAndLeads)
{
    struct Case {
        ESoftwareType software;
        int vlp;
        int leads;
        std::vector<int> column;
    };
    // Measured against the first row, 3 leads drop only 1216 and a late-potential switch of 0
    // drops only 1215. SOFTWARE_NONE drops 1210, 1212, 1214, 1215 and 1216, even though the switch
    // and the leads are those of the first row.
    const Case cases[] = {
        {SOFTWARE_REVIEW, 1, 12, {1218, 1209, 1211, 1220, 1213, 1215, 1219, 1210, 1212, 1214, 1216, 1228, 1217}},
        {SOFTWARE_REVIEW, 1, 3, {1218, 1209, 1211, 1220, 1213, 1215, 1219, 1210, 1212, 1214, 1228, 1217}},
        {SOFTWARE_REVIEW, 0, 12, {1218, 1209, 1211, 1220, 1213, 1219, 1210, 1212, 1214, 1216, 1228, 1217}},
        {SOFTWARE_NONE, 1, 12, {1218, 1209, 1211, 1220, 1213, 1219, 1228, 1217}},
    };
    StandInPages standIns(pages, kAllPanelModules, true);
    for (const Case& c : cases) {
        CEnvSingleton::Instance()->SetSoftwareType(c.software);
        SetCase(c.vlp, c.leads, 1);
        // A new panel is built for each row, after the software type and the case are in place.
        CDlgAnalysisModulePanel panel;
        analysistest::RunModal(panel, [&] {
            const auto column = Column(panel);
            std::vector<int> ids;
            for (size_t slot = 0; slot < column.size(); ++slot) {
                ids.push_back(column[slot].first);
                // The slot counts visible buttons only, so a hidden one must leave no gap: the
                // third visible button is at 36 + 51 * 2 = 138. With a height of 48, 3 pixels
                // remain between neighbours.
                EXPECT_EQ(column[slot].second, 36 + 51 * static_cast<int>(slot)) << column[slot].first;
                const QRect box = panel.Button(column[slot].first)->geometry();
                EXPECT_EQ(box.x(), panel.width() - 139);
                EXPECT_EQ(box.width(), 126);
                EXPECT_EQ(box.height(), 48);
            }
            EXPECT_EQ(ids, c.column) << c.software << " " << c.vlp << " " << c.leads;
            if (c.software == SOFTWARE_REVIEW && c.vlp == 1 && c.leads == 12)
                analysistest::SaveArtefact(panel, QStringLiteral("CDlgAnalysisModulePanel"));
            panel.EndDialog(-1);
        });
    }
}

TEST_F(AnalysisPanel, OpensOnQTAndTheCurrentButtonDoesNothing)
{
    StandInPages standIns(pages, kAllPanelModules, true);
    LoggingSteps logging(steps);
    CDlgAnalysisModulePanel panel;
    const int result = analysistest::RunModal(panel, [&] {
        EXPECT_EQ(panel.CurrentModule(), PANEL_QT);
        // The QT page has no one-time set-up.
        EXPECT_EQ(pages.Of(PANEL_QT), (Calls{"create"}));
        // The title joins the module's text, the full-width hyphen U+FF0D and the patient's name.
        EXPECT_EQ(panel.GetTitle(), T(215) + QChar(0xFF0D) + QStringLiteral("张三"));
        // The page starts below a 32-pixel strip and leaves 150 pixels on the right for the
        // buttons, whose column begins 139 pixels from that edge.
        EXPECT_EQ(panel.PageRect(), QRect(0, 32, panel.width() - 150, panel.height() - 32));
        EXPECT_EQ(panel.Page(PANEL_QT)->Window()->geometry(), panel.PageRect());
        pages.Clear();
        // Both flags are raised so that the click would have work to do if the panel treated it as
        // a change of module. The empty logs below then prove that it was ignored.
        CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_QT, 1);
        CHolterUpdate::GetInstance()->SetWndState(WND_QT, 1);
        panel.Button(IDC_PANEL_QT)->click();
        EXPECT_TRUE(pages.calls.empty());
        EXPECT_TRUE(steps.Steps().empty());
        // Another module through the kit's command; the first showing sets the page up, a later
        // one only shows it again.
        panel.Button(IDC_PANEL_ST)->click();
        EXPECT_EQ(panel.CurrentModule(), PANEL_ST);
        EXPECT_EQ(pages.Of(PANEL_ST), (Calls{"create", "setup"}));
        // The page left behind is hidden, not destroyed, which is why the return to it below logs
        // no second "create".
        EXPECT_FALSE(panel.Page(PANEL_QT)->Window()->isVisible());
        EXPECT_EQ(panel.GetTitle(), T(220) + QChar(0xFF0D) + QStringLiteral("张三"));
        pages.Clear();
        panel.Button(IDC_PANEL_QT)->click();
        // WND_QT has stayed set since the ignored click, so the page is refreshed before it is
        // shown again, and the flag is cleared by that.
        EXPECT_EQ(pages.Of(PANEL_QT), (Calls{"update", "show-again"}));
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_QT), 0);
        // The close button ends the panel with OK.
        panel.Button(IDC_PANEL_CLOSE)->click();
    });
    // RunModal returns the value the panel ended with, here IDOK from the close button where other
    // tests end it with -1.
    EXPECT_EQ(result, platform::ui::IDOK);
}

TEST_F(AnalysisPanel, PendingAnalysesRunInTheTableOrderAndClear)
{
    // The single overview step appears in the log as these four calls.
    const Calls overview = {"StaticQRS", "StaticST", "StaticEvent", "StaticHRV"};
    auto with = [](Calls first, const Calls& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    struct Case {
        int module;
        Calls steps;
        std::vector<EAnalysisType> cleared;
    };
    // Steps are listed in the order they must run. ST and short-term HRV pages have two flags, and
    // the overview comes after the page's own analysis, so it can take in the new results.
    const Case cases[] = {
        {PANEL_QT, {"QT"}, {ANALYSIS_QT}},
        {PANEL_ST, with({"ST", "StaticST"}, overview), {ANALYSIS_ST, ANALYSIS_OVERVIEW}},
        {PANEL_EVENT, {"Event"}, {ANALYSIS_EVENT}},
        {PANEL_HRV_SHORT, with({"HRVShort"}, overview), {ANALYSIS_HRV_SHORT, ANALYSIS_OVERVIEW}},
        {PANEL_AF, {"Event"}, {ANALYSIS_EVENT}},
        {PANEL_HRT, {"HRT"}, {ANALYSIS_HRT}},
        {PANEL_TWA, {}, {}},
        // The long-term HRV page brings the long-term results up to date too.
        {PANEL_HRV_LONG, {"HRVShort", "HRVLong"}, {ANALYSIS_HRV_SHORT, ANALYSIS_HRV_LONG}},
        {PANEL_DC, {}, {}},
        {PANEL_SAECG, {}, {}},
        {PANEL_FCG, {}, {}},
    };
    StandInPages standIns(pages, kAllPanelModules, true);
    LoggingSteps logging(steps);
    CDlgAnalysisModulePanel panel;
    analysistest::RunModal(panel, [&] {
        for (const Case& c : cases) {
            // The panel ignores a click on the current module, so it first moves elsewhere. TWA
            // serves for this because it has no pending steps; when TWA itself is tested, DC takes
            // its place.
            panel.OnModuleButton(c.module == PANEL_TWA ? PANEL_DC : PANEL_TWA);
            // Every flag from 1 up is raised, so a page that ran or cleared too much would show in
            // the steps or in the ANALYSIS_LORENZ check.
            for (int flag = 1; flag < kHolterAnalysisTypes; ++flag)
                CHolterUpdate::GetInstance()->SetAnalysisState(static_cast<EAnalysisType>(flag), 1);
            // Emptied after the move away, so the log holds only what opening the tested module
            // runs.
            ClearSteps();
            panel.OnModuleButton(c.module);
            EXPECT_EQ(steps.Steps(), c.steps) << c.module;
            for (EAnalysisType flag : c.cleared)
                EXPECT_EQ(CHolterUpdate::GetInstance()->GetAnalysisState(flag), 0) << c.module << " " << flag;
            // Flags of other analyses stay pending.
            EXPECT_EQ(CHolterUpdate::GetInstance()->GetAnalysisState(ANALYSIS_LORENZ), 1) << c.module;
        }
        panel.EndDialog(-1);
    });
}

TEST_F(AnalysisPanel, SAECGChecksTheRecorderAndTheLatePotentialFile)
{
    struct Case {
        int recorderType;
        long vlpBytes;  // -1: no file
        bool chosen;
        bool refused;
    };
    // Recorder type 2 needs a file of at least 1800000 bytes; one byte less, or no file, is
    // refused with a message. Types 4 and -1 stay on QT without a message even with a full-size
    // file, and types 0 and 1 open the page with no file at all.
    const Case cases[] = {
        {2, 1799999, false, true}, {2, 1800000, true, false}, {2, -1, false, true},
        {4, 1800000, false, false}, {-1, 1800000, false, false}, {0, -1, true, false}, {1, -1, true, false},
    };
    StandInPages standIns(pages, kAllPanelModules, true);
    const std::filesystem::path vlp = testCase.folder / (testCase.dataFile.stem().string() + ".ZVlp");
    for (const Case& c : cases) {
        // The rows share one path, so the file of the row before must go first; otherwise a row
        // with -1 would still find it.
        std::filesystem::remove(vlp);
        if (c.vlpBytes >= 0) {
            std::ofstream(vlp, std::ios::binary).close();
            // Only the length matters to the check, so an empty file is stretched to the wanted
            // size without writing content.
            std::filesystem::resize_file(vlp, static_cast<std::uintmax_t>(c.vlpBytes));
        }
        SetCase(1, 12, c.recorderType);
        // This check looks at the file alone and ignores the recorder: for type 4 with 1800000
        // bytes it is true although the page does not open.
        EXPECT_EQ(CDlgAnalysisModulePanel::HasLatePotentialData(testCase.info), c.vlpBytes >= 1800000);
        // Created anew for each row, so the texts compared at the end belong to this row's click
        // only.
        PlannedAnswers boxes;
        CDlgAnalysisModulePanel panel;
        analysistest::RunModal(panel, [&] {
            panel.Button(IDC_PANEL_SAECG)->click();
            EXPECT_EQ(panel.CurrentModule(), c.chosen ? PANEL_SAECG : PANEL_QT) << c.recorderType << " " << c.vlpBytes;
            // A module that is turned down must not even have its page created.
            EXPECT_EQ(panel.Page(PANEL_SAECG) != nullptr, c.chosen);
            panel.EndDialog(-1);
        });
        EXPECT_EQ(boxes.Texts(), c.refused ? QStringList{T(24529)} : QStringList{}) << c.recorderType << " " << c.vlpBytes;
    }
}

TEST_F(AnalysisPanel, HubRefreshRerunsTheFcgMinuteAndPlayStopsBeforeHiding)
{
    StandInPages standIns(pages, kAllPanelModules, true);
    CDlgAnalysisModulePanel panel;
    analysistest::RunModal(panel, [&] {
        panel.OnModuleButton(PANEL_FCG);
        // The first showing creates the page, sets it up once and then analyses the minute.
        EXPECT_EQ(pages.Of(PANEL_FCG), (Calls{"create", "setup", "minute 0,1"}));
        pages.Clear();
        // Without its flag a refresh only shows the page again; with it the first view is
        // refreshed and minute 1 analysed again before.
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
        EXPECT_EQ(pages.Of(PANEL_FCG), Calls{"show-again"});
        pages.Clear();
        CHolterUpdate::GetInstance()->SetWndState(WND_FCG, 1);
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
        EXPECT_EQ(pages.Of(PANEL_FCG), (Calls{"update", "minute 0,1", "show-again"}));
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_FCG), 0);

        // The AF and event pages stop their automatic play before they are hidden; others are
        // only hidden.
        for (int module : {PANEL_AF, PANEL_EVENT, PANEL_DC}) {
            panel.OnModuleButton(module);
            // Cleared between arriving and leaving, so the log shows only what leaving the page
            // causes.
            pages.Clear();
            panel.OnModuleButton(PANEL_QT);
            // The automatic play is stopped through the call logged as "rest"; the DC page gets no
            // call at all.
            EXPECT_EQ(pages.Of(module), module == PANEL_DC ? Calls{} : Calls{"rest"}) << module;
            EXPECT_FALSE(panel.Page(module)->Window()->isVisible());
        }
        panel.EndDialog(-1);
    });
}

TEST_F(AnalysisPanel, RegistersWithTheHubWhileItExists)
{
    StandInPages standIns(pages, kAllPanelModules, true);
    CountingReceiver moduleWindow;
    // The module window's receiver is registered first, to show that an existing panel takes the
    // refresh in its place.
    CHolterUpdate::GetInstance()->SetModuleWnd(&moduleWindow);
    {
        // The inner scope destroys the panel before the second refresh. Ending the modal run alone
        // leaves the object and its page alive, as the log after RunModal shows.
        CDlgAnalysisModulePanel panel;
        analysistest::RunModal(panel, [&] {
            CHolterUpdate::GetInstance()->OnNotifyUpdate();
            EXPECT_EQ(moduleWindow.refreshes, 0);
            panel.EndDialog(-1);
        });
        // The refresh reached the panel.
        EXPECT_EQ(pages.Of(PANEL_QT), (Calls{"create", "show-again"}));
    }
    EXPECT_EQ(pages.Of(PANEL_QT), (Calls{"create", "show-again", "destroy"}));
    CHolterUpdate::GetInstance()->OnNotifyUpdate();
    // With the panel gone, the refresh falls back to the module window, which has counted none
    // until now.
    EXPECT_EQ(moduleWindow.refreshes, 1);
    // The receiver is a local variable, so the hub must let go of it before the test returns.
    CHolterUpdate::GetInstance()->SetModuleWnd(nullptr);
}

TEST_F(AnalysisPanel, ModulesWithoutAPageHaveTheirButtonDisabled)
{
    StandInPages standIns(pages, {PANEL_QT, PANEL_HRV_SHORT}, true);
    CDlgAnalysisModulePanel panel;
    analysistest::RunModal(panel, [&] {
        // Settings and close need no page, so they stay enabled beside the two modules that have
        // one.
        for (int id : {1218, 1220, 1217, 1228})
            EXPECT_TRUE(panel.Button(id)->isEnabled()) << id;
        for (int id : {1219, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216})
            EXPECT_FALSE(panel.Button(id)->isEnabled()) << id;
        panel.EndDialog(-1);
    });
}

TEST_F(AnalysisPanel, ModuleWindowButtonOpensThePanel)
{
    // A separate log is needed because the module indices 2, 3 and 8 are used by both the window
    // and the panel, and their calls would otherwise mix.
    PageLog panelLog;
    StandInPages windowPages(pages, {2, 3, 8});
    StandInPages panelPages(panelLog, kAllPanelModules, true);
    CModules window;
    window.SetDiagnosisInfo(testCase.info);
    bool panelSeen = false;
    analysistest::RunModal(window, [&] {
        EXPECT_TRUE(window.ModuleButton(IDC_MODULE_ANALYSIS_PANEL)->isEnabled());
        // The click below does not return until the panel closes, so this must be queued before
        // it. The timer then fires inside the panel's own event loop.
        QTimer::singleShot(0, [&] {
            // The window creates the panel itself and the test holds no pointer to it, so it is
            // looked for among the application's top-level widgets.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* panel = qobject_cast<CDlgAnalysisModulePanel*>(top); panel != nullptr && panel->isVisible()) {
                    panelSeen = true;
                    panel->Button(IDC_PANEL_CLOSE)->click();
                }
        });
        // Drops the calls from opening the window, so that only the effects of the panel remain to
        // be compared.
        pages.Clear();
        window.ModuleButton(IDC_MODULE_ANALYSIS_PANEL)->click();
        EXPECT_TRUE(panelSeen);
        // The panel's pages came and went; the module window's pages hear of the panel's end.
        EXPECT_EQ(panelLog.Of(PANEL_QT), (Calls{"create", "destroy"}));
        EXPECT_EQ(pages.Of(MODULE_TEMPLATE), (Calls{"show-again", "panel"}));
        window.EndDialog(-1);
    });
    // Without a panel the button is disabled.
    const CModules::AnalysisPanelRunner previous = CModules::SetAnalysisPanelRunner({});
    // The runner is static and applies to all module windows, so it is emptied before this one is
    // built.
    CModules plain;
    plain.SetDiagnosisInfo(testCase.info);
    analysistest::RunModal(plain, [&] {
        EXPECT_FALSE(plain.ModuleButton(IDC_MODULE_ANALYSIS_PANEL)->isEnabled());
        plain.EndDialog(-1);
    });
    // Put back so that later tests in the same process can open the panel again.
    CModules::SetAnalysisPanelRunner(previous);
}

TEST_F(AnalysisPanel, SettingsButtonOpensTheSettingsWithoutLeadChoice)
{
    StandInPages standIns(pages, kAllPanelModules, true);
    CDlgAnalysisModulePanel panel;
    analysistest::RunModal(panel, [&] {
        bool seen = false;
        // Queued before the click for the same reason as with the panel: the settings dialog is
        // modal and holds the click until it is ended.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* settings = qobject_cast<CDlgAnalysisSetting*>(top); settings != nullptr && settings->isVisible()) {
                    seen = true;
                    EXPECT_FALSE(settings->m_bLeadChoice);
                    settings->EndDialog(platform::ui::IDCANCEL);
                }
        });
        panel.Button(IDC_PANEL_SETTINGS)->click();
        EXPECT_TRUE(seen);
        // Cancelling the settings ends that dialog alone; the panel stays open beneath it.
        EXPECT_TRUE(panel.isVisible());
        panel.EndDialog(-1);
    });
}
