// The review main dialog on the day-long case, with spy pages in its page table: page switching
// and titles, the relay of WM_ABP_REANALYSIS, the close order and the settings file, the
// disabled buttons of unbuilt pages, and a case whose data cannot be read.
#include "AbpReviewSupport.h"

#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpSettingDlgs.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <platform/Folders.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;

namespace abpreviewtest {
namespace {

using Main = CVelmoraAbpMainDlg;

// Adds nothing to AbpReviewCase; the derived name just groups these tests.
class AbpMainDlgTest : public AbpReviewCase {};

std::vector<std::string> Messages() { return LogOf("message"); }

TEST_F(AbpMainDlgTest, PagesSwitchByTheirButtonsAndNameTheTitle)
{
    SpyPages spies;
    Main dlg;
    QString firstTitle;
    std::vector<std::string> afterFirst, afterRepeat;
    const int code = RunModal(dlg, [&] {
        // Inside the callback a failed ASSERT returns from the lambda alone, so the checks after
        // RunModal still run.
        ASSERT_TRUE(dlg.CaseLoaded());
        firstTitle = dlg.GetTitle();
        EXPECT_EQ(dlg.CurrentPage(), Main::eWndPatientInfo);
        EXPECT_NE(dlg.Page(1), nullptr);
        EXPECT_TRUE(dlg.Page(1)->isVisible());
        EXPECT_EQ(dlg.Page(1)->geometry(), dlg.PageArea());
        EXPECT_EQ(dlg.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
        SaveArtefact(dlg, QStringLiteral("main-patient-page"));

        // The button of the current page does nothing.
        const std::size_t before = PageLog().size();
        ClickId(dlg, IDC_ABP_BTN_PATIENTINFO);
        ProcessEvents();
        EXPECT_EQ(PageLog().size(), before);
        EXPECT_EQ(dlg.GetTitle(), firstTitle);

        // A first visit creates the page, a second only shows it again.
        ClickId(dlg, 52502);
        ProcessEvents();
        EXPECT_EQ(dlg.GetTitle(), T(51592) + ">" + T(51579));
        EXPECT_FALSE(dlg.Page(1)->isVisible());
        EXPECT_TRUE(dlg.Page(2)->isVisible());
        ClickId(dlg, IDC_ABP_BTN_PATIENTINFO);
        ClickId(dlg, 52502);
        ProcessEvents();
        // Pages 1 and 2 have both been shown twice by now, yet the log holds one "create" line for
        // each of them.
        EXPECT_EQ(LogOf("create").size(), 2u);
        for (int id = 52503; id <= 52510; ++id) {
            ClickId(dlg, id);
            ProcessEvents();
            // Button ids are the page number plus 52500, so 52503 to 52510 lead to pages 3 to 10
            // and leave page 10 current for the title check.
            const int page = id - 52500;
            EXPECT_EQ(dlg.CurrentPage(), page);
            EXPECT_TRUE(dlg.Page(page)->isVisible());
        }
        EXPECT_EQ(dlg.GetTitle(), T(51592) + ">" + T(51578));

        // Enter does not close the review.
        QTest::keyClick(&dlg, Qt::Key_Return);
        QTest::keyClick(&dlg, Qt::Key_Enter);
        ProcessEvents();
        EXPECT_TRUE(dlg.IsRunningModal());
        SaveArtefact(dlg, QStringLiteral("main-report-page"));
        ClickId(dlg, IDC_ABP_BTN_RETURN);
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(firstTitle, QStringLiteral("调出病历>病历信息"));
    // Page 1 at the start, page 2 and then 3 to 10: ten creations, none from a repeated visit.
    EXPECT_EQ(LogOf("create").size(), 10u);
}

TEST_F(AbpMainDlgTest, ChangesReachTheOtherCreatedPagesInTheirOrder)
{
    struct Row {
        const char* what;
        // The order differs from the expected relay order, so a relay that followed creation order
        // would fail.
        std::vector<int> visit;  // pages shown after page 1, in this order
        int sender;
        std::vector<int> reached;
    };
    const Row rows[] = {
        {"every page created, sender 3", {10, 4, 9, 6, 5, 3, 8, 7, 2}, 3, {1, 2, 7, 8, 5, 6, 9, 4, 10}},
        {"some pages created, sender 3", {3, 9, 5}, 3, {1, 5, 9}},
        {"sender 11: every created page", {4, 3}, 11, {1, 3, 4}},
    };
    for (const Row& row : rows) {
        SpyPages spies;
        Main dlg;
        std::vector<std::string> reshown;
        RunModal(dlg, [&] {
            for (int page : row.visit)
                dlg.SwitchPage(page);
            PageLog().clear();
            // The log is copied straight after the call with no events processed in between, so
            // the relay has to be complete when SendWindowMessage returns. The copy is also taken
            // before EndDialog, whose closing may log further lines.
            platform::ui::SendWindowMessage(&dlg, WM_ABP_REANALYSIS, static_cast<uintptr_t>(row.sender), 0);
            reshown = PageLog();
            dlg.EndDialog(platform::ui::IDOK);
        });
        std::vector<std::string> expected;
        for (int page : row.reached)
            expected.push_back("message " + std::to_string(page) + " " + std::to_string(row.sender) + " 0");
        std::vector<std::string> got;
        for (const std::string& line : reshown)
            if (line.rfind("message", 0) == 0)
                got.push_back(line);
        // Comparing whole vectors checks order, absent pages and repeats together. A line reads
        // "message 1 3 0" for page 1 told by sender 3; the sender itself is not told, while sender
        // 11 is no page and leaves nobody out.
        EXPECT_EQ(got, expected) << row.what;
        // Sender 11 reloads the current page at once: it is hidden and shown again.
        const int current = row.visit.back();
        const std::string hide = "hide " + std::to_string(current);
        const std::string show = "show " + std::to_string(current);
        const bool reloaded = std::find(reshown.begin(), reshown.end(), hide) != reshown.end() &&
                              std::find(reshown.begin(), reshown.end(), show) != reshown.end();
        EXPECT_EQ(reloaded, row.sender == 11) << row.what;
    }
}

TEST_F(AbpMainDlgTest, ClosingHidesTheCheckedPagesThenDestroysInOrderAndDropsUnsavedSettings)
{
    const std::string iniBefore = FileBytes(SettingsFile());
    // Without this, a wrong path would compare two empty strings at the end and pass.
    ASSERT_FALSE(iniBefore.empty());
    SpyPages spies;
    std::vector<std::string> atClose;
    {
        // The inner block destroys the dialog before the "destroy" lines are read, while the
        // spies, declared outside it, live on.
        Main dlg;
        RunModal(dlg, [&] {
            // Page 10 comes last so that it is current when the dialog closes. Page 1 already
            // exists, so the pages are created in the order 1 to 10, which is not the order in
            // which they must be destroyed.
            for (int page : {2, 3, 4, 5, 6, 7, 8, 9, 1, 10})
                dlg.SwitchPage(page);
            // "保存" in the analysis settings: SysRatio 50 in memory only.
            QTimer::singleShot(0, [&] {
                // The settings dialog runs its own modal loop inside the click below, so this
                // callback is queued first and fires in that loop. Queued after the click, it
                // would come too late to close the dialog.
                auto* settings = ShownDialog<CAbpAnalysisSetDlg>();
                ASSERT_NE(settings, nullptr);
                MessageRecorder boxes;
                settings->Edit(IDC_ABP_SYS_RATIO)->setText(QStringLiteral("50"));
                ClickId(*settings, IDC_ABP_SET_SAVE);
                EXPECT_EQ(boxes.Texts(), QStringList{T(51647)});
                ClickId(*settings, IDC_ABP_SET_EXIT);
            });
            ClickId(dlg, IDC_ABP_BTN_ANALYSISSETTING);
            SAbpAnalysisArgu a;
            CEnvSingleton::Instance()->GetCfgABPAna(a);
            EXPECT_EQ(a.SysRatio, 50);
            // Clearing here makes the first line of atClose the first thing the close does.
            PageLog().clear();
            ClickId(dlg, IDC_ABP_BTN_RETURN);
            atClose = PageLog();
        });
    }
    // The page close checks run first: the report page (current) is hidden before the dialog.
    ASSERT_FALSE(atClose.empty());
    EXPECT_EQ(atClose.front(), "hide 10");
    std::vector<std::string> destroyed;
    // The first 8 characters are "destroy " with its space, which leaves the page number.
    for (const std::string& line : PageLog())
        if (line.rfind("destroy", 0) == 0)
            destroyed.push_back(line.substr(8));
    const std::vector<std::string> order{"1", "2", "7", "8", "3", "10", "5", "6", "9", "4"};
    EXPECT_EQ(destroyed, order);
    EXPECT_EQ(FileBytes(SettingsFile()), iniBefore) << "the settings file is not written by the review";
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    // The same call gave 50 while the dialog was open, so closing has to put the in-memory value
    // back.
    EXPECT_EQ(a.SysRatio, 45) << "the values saved in memory go with the review";
    EXPECT_TRUE(CVelmoraAbpMainDlg::ReviewedCasePath().empty());
}

TEST_F(AbpMainDlgTest, ClosingFromAPageWithUnsavedEditChecksHidesItFirst)
{
    struct Row {
        int current;
        bool hiddenFirst;  // hidden while the dialog still runs, before the pages are destroyed
    };
    // Page 2 is the counter-example: it must not be hidden by the exit handler itself.
    for (const Row row : {Row{3, true}, Row{4, true}, Row{10, true}, Row{2, false}}) {
        SpyPages spies;
        Main dlg;
        std::vector<std::string> atClose;
        RunModal(dlg, [&] {
            dlg.SwitchPage(row.current);
            PageLog().clear();
            dlg.OnBnClickedModalExitBtn();
            // Copied as soon as the handler returns, so lines logged while the dialog is taken
            // down do not count. For page 2 the copy may be empty, hence the test before front().
            atClose = PageLog();
        });
        const std::string hide = "hide " + std::to_string(row.current);
        const bool first = !atClose.empty() && atClose.front() == hide;
        EXPECT_EQ(first, row.hiddenFirst) << row.current;
    }
}

TEST_F(AbpMainDlgTest, TheAnalysisSettingsFirstLetAPageWithUnsavedEditsCheckThem)
{
    // Only the first pair spells out its type and the other braces take it over. Page 9 stands for
    // a page that is left alone.
    for (const auto& [current, reshown] : {std::pair{3, true}, {4, true}, {10, true}, {9, false}}) {
        SpyPages spies;
        Main dlg;
        std::vector<std::string> beforeSettings;
        RunModal(dlg, [&] {
            dlg.SwitchPage(current);
            PageLog().clear();
            QTimer::singleShot(0, [&] {
                // This runs once the settings dialog's loop is turning, so the copy holds what the
                // main dialog did to its pages between the click and that moment.
                beforeSettings = PageLog();
                if (CAbpAnalysisSetDlg* settings = ShownDialog<CAbpAnalysisSetDlg>())
                    ClickId(*settings, IDC_ABP_SET_EXIT);
            });
            ClickId(dlg, IDC_ABP_BTN_ANALYSISSETTING);
            EXPECT_EQ(dlg.CurrentPage(), current) << "the current page does not change";
            dlg.EndDialog(platform::ui::IDOK);
        });
        const std::vector<std::string> again{"hide " + std::to_string(current), "show " + std::to_string(current)};
        // The two checks together allow just two outcomes. For page 3 the log must be exactly
        // "hide 3", "show 3"; for page 9 it must be empty, so a lone "hide 9" would fail the
        // second check.
        EXPECT_EQ(beforeSettings == again, reshown) << current;
        EXPECT_EQ(beforeSettings.empty(), !reshown) << current;
    }
}

// Every skin picture the review names is written in both skin sets.
TEST(AbpReviewSkins, EveryPictureOfTheReviewIsInBothSets)
{
    // The %d takes the values 0 to 3, so these 14 patterns stand for 56 files in a set; with the
    // 11 single names a set needs 67. The names are file names and have to match the disk as
    // spelt.
    const char* perState[] = {"buttonAbpModule_%d.bmp", "AbpDiagnosis_%d.bmp", "AbpSummary_%d.bmp", "AbpWave_%d.bmp",
                              "AbpTrend_%d.bmp", "AbpHisto_%d.bmp", "AbpPie_%d.bmp", "AbpDifirental_%d.bmp",
                              "AbpSD_%d.bmp", "AbpPoint_%d.bmp", "AbpReport_%d.bmp", "AbpSetting_%d.bmp",
                              "AbpReturn_%d.bmp", "button_%d.bmp"};
    const char* single[] = {"Abp_PatientInfo_Title.bmp", "Abp_Overview_Title.bmp", "Abp_Wave_Title.bmp",
                            "Abp_Trend_Title.bmp", "Abp_His_Title.bmp", "Abp_Pie_Title.bmp", "Abp_Diff_Title.bmp",
                            "Abp_SD_Title.bmp", "Abp_Point_Title.bmp", "Abp_Report_Title.bmp", "Abp_Set_Title.bmp"};
    for (const char* set : {"Res3D", "ResPlain"}) {
        const fs::path folder = platform::ProgramFolder() / set;
        for (const char* pattern : perState)
            for (int s = 0; s < 4; ++s) {
                const std::string name = QString::fromLatin1(pattern).replace(QStringLiteral("%d"), QString::number(s)).toStdString();
                // QImage is null when the file is absent and also when it cannot be decoded, so a
                // damaged picture fails too.
                EXPECT_FALSE(QImage(QString::fromStdString((folder / name).string())).isNull()) << set << "/" << name;
            }
        for (const char* name : single)
            EXPECT_FALSE(QImage(QString::fromStdString((folder / name).string())).isNull()) << set << "/" << name;
    }
}

TEST_F(AbpMainDlgTest, UnbuiltPagesHaveTheirButtonsDisabled)
{
    // The page table gets pages 1 to 3 alone, which leaves 4 to 10 without a page behind their
    // buttons.
    SpyPages spies({1, 2, 3});
    Main dlg;
    RunModal(dlg, [&] {
        for (int page = 1; page <= 10; ++page)
            EXPECT_EQ(dlg.PageButton(52500 + page)->isEnabled(), page <= 3) << page;
        EXPECT_TRUE(dlg.PageButton(IDC_ABP_BTN_ANALYSISSETTING)->isEnabled());
        EXPECT_TRUE(dlg.PageButton(IDC_ABP_BTN_RETURN)->isEnabled());
        // The column at the right edge: 134 x 52, 55 pixels apart.
        const QRect client = dlg.rect();
        for (int id = 52501; id <= 52512; ++id) {
            const QRect r = dlg.PageButton(id)->geometry();
            // QRect::right() is one less than the width here, hence the + 1. The left edge is the
            // width minus 142, which leaves 8 pixels beside a 134-pixel button. Button 52504
            // starts at 35 + 55 * 3 = 200, with 3 pixels between neighbours.
            EXPECT_EQ(r, QRect(client.right() + 1 - 142, 35 + 55 * (id - 52501), 134, 52)) << id;
        }
        const std::size_t before = PageLog().size();
        // Page 5 has no spy, so a click on its disabled button must change neither the current
        // page nor the log.
        ClickId(dlg, 52505);
        ProcessEvents();
        EXPECT_EQ(dlg.CurrentPage(), 1);
        EXPECT_EQ(PageLog().size(), before);
        dlg.EndDialog(platform::ui::IDOK);
    });
}

TEST_F(AbpMainDlgTest, AnUnreadableCaseIsNotReviewedAndNothingIsWritten)
{
    // The case converted once, then its result file damaged: a review must not show and later
    // save whatever the data manager still holds.
    ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    abpday::WriteAbpFileBytes(day.resultPath, std::string(100, '\x7f'));
    MakeOpenCase();
    // Read after the damage, so the comparison at the end is with the damaged result file and
    // shows that it was not rewritten either.
    const std::string rep = FileBytes(day.repPath), data = FileBytes(day.dataPath), result = FileBytes(day.resultPath);
    const std::string ini = FileBytes(SettingsFile());
    SpyPages spies;
    MessageRecorder boxes;
    Main dlg;
    const int code = RunModal(dlg, [] {});  // the guard ends a dialog that wrongly stays
    // The callback is empty, so the cancel code has to come from the dialog itself.
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_FALSE(dlg.CaseLoaded());
    EXPECT_EQ(boxes.Texts(), QStringList{T(51800)});
    EXPECT_TRUE(LogOf("create").empty()) << "no page is made";
    EXPECT_EQ(FileBytes(day.repPath), rep);
    EXPECT_EQ(FileBytes(day.dataPath), data);
    EXPECT_EQ(FileBytes(day.resultPath), result);
    EXPECT_EQ(FileBytes(SettingsFile()), ini);
    EXPECT_TRUE(CVelmoraAbpMainDlg::ReviewedCasePath().empty());
}

}  // namespace
}  // namespace abpreviewtest
