// The older module window's summary module on the road (slow, offscreen, the real VelmoraZip): a
// case copied from the MIT-BIH 100 card is opened through GetHolterDlg's slot 7 without results
// and analysed by the older full run; the summary button shows the summary tables and the hourly
// statistics with the controller's figures, the ones the printed summary shows; an ST episode
// added on the older ST page makes the summary stale, so the next showing makes it again under
// the one-analysis progress dialog and its ST row shows the episode; the close asks about the
// change and saves it; after a restart (the test program started again as a new process) the
// case opened on its result file shows the same figures and the episode on the summary page.
// Back in the first process, the set-up's return to the automatic results reads the first saved
// results under their reading dialog.
#include "ClassicCardRoad.h"
#include "ClassicEntryRoadFixture.h"
#include "ClassicEntryTestSupport.h"
#include "ClassicPrintedPage.h"

#include <VelmoraEcgLab/CalSTDlg.h>
#include <VelmoraEcgLab/ClassicSummaryPage.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReviewKit.h>
#include <HolterSummary/StatisticDlg.h>
#include <HolterSummary/SummaryAovDlg.h>
#include <HolterSummary/SummaryMainDlg.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/STEpisode.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;

// Controls of the summary tables page: total beats, ventricular and supraventricular beats, mean
// and slowest heart rate; the ST rows' depression and its time of the second lead.
constexpr int kBeatsControl = 48509;
constexpr int kVBeatsControl = 48696;
constexpr int kSBeatsControl = 48730;
constexpr int kMeanHRControl = 48524;
constexpr int kSlowestHRControl = 48525;
constexpr int kSecondLeadDepression = 48643;
constexpr int kSecondLeadDepressionTime = 48645;

// What the summary module showed at one showing.
struct SummaryShown {
    bool shown = false;
    QString beats, vBeats, sBeats, meanHR, slowestHR, depression, depressionTime;
    bool saveEnabled = true;
    bool beatsReadOnly = false;
    int hourRows = -1;
    // Row 0 of the hourly statistics (mode 0): time, beats, lowest, highest, mean rate, V, S.
    std::vector<QString> firstHour;
    fs::path picture;
};

SummaryShown ReadSummary(CModules& window, const char* pictureName)
{
    SummaryShown shown;
    IModulePage* page = window.Page(MODULE_SUMMARY);
    auto* summary = page != nullptr ? qobject_cast<CSummaryAovDlg*>(page->Window()) : nullptr;
    if (summary == nullptr)
        return shown;
    auto* tables = qobject_cast<CSummaryMainDlg*>(summary->SubPage(1));
    if (tables == nullptr)
        return shown;
    shown.shown = true;
    shown.beats = tables->ControlText(kBeatsControl);
    shown.vBeats = tables->ControlText(kVBeatsControl);
    shown.sBeats = tables->ControlText(kSBeatsControl);
    shown.meanHR = tables->ControlText(kMeanHRControl);
    shown.slowestHR = tables->ControlText(kSlowestHRControl);
    shown.depression = tables->ControlText(kSecondLeadDepression);
    shown.depressionTime = tables->ControlText(kSecondLeadDepressionTime);
    if (QWidget* save = platform::ui::FindChildById(tables, IDC_SUMMARY_SAVE))
        shown.saveEnabled = save->isEnabled();
    if (auto* edit = platform::ui::FindChildById<QLineEdit>(tables, kBeatsControl))
        shown.beatsReadOnly = edit->isReadOnly();
    shown.picture = reviewkit::GrabToPng(&window, pictureName);
    // The hourly statistics, by the page's own button.
    if (CVelmoraBTN* button = summary->PageButton(2))
        button->click();
    auto* hours = qobject_cast<CStatisticDlg*>(summary->SubPage(2));
    if (hours != nullptr && hours->List() != nullptr) {
        // The page asked the controller for its hourly table: the rows shown are those the page
        // fills again when the table job tells it the table is ready (the ones of its opening are
        // taken away here). A page that is not told stays empty.
        QTableWidget* list = hours->List();
        list->setRowCount(0);
        QElapsedTimer waited;
        waited.start();
        while (list->rowCount() == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        shown.hourRows = list->rowCount();
        for (int c = 0; list->rowCount() > 0 && c < list->columnCount(); ++c)
            shown.firstHour.push_back(list->item(0, c) != nullptr ? list->item(0, c)->text() : QString());
    }
    return shown;
}

// The user of the road: the set-up's analysis button once; in the module window the summary
// button, then (when `edit`) an ST episode added on the older ST page of the analysis-module panel
// and the summary button again; the return button. Boxes: the close question answered Yes,
// every other box OK.
struct SummaryUser : classicentrytest::RoadUser {
    bool edit = false;
    int phase = 0;
    bool panelLeft = false;
    int returns = 0;
    int overviewRuns = 0;
    bool summaryEnabled = false;
    bool leftSummary = false;
    int waits = 0;
    QPointer<QWidget> firstPage;
    SummaryShown first;
    SummaryShown afterEdit;
    std::pair<int, int> added{-1, -1};

    void AddEpisode(CDlgAnalysisModulePanel& panel)
    {
        panel.OnModuleButton(PANEL_ST);
        IModulePage* page = panel.Page(PANEL_ST);
        auto* st = page != nullptr ? qobject_cast<CCalSTDlg*>(page->Window()) : nullptr;
        if (st != nullptr && st->EpisodeList() != nullptr)
            added = classicentrytest::AddEpisodeThroughList(*st->EpisodeList());
    }

    void Step(QWidget* modal) override
    {
        if (qobject_cast<CAllAnaProgress*>(modal) != nullptr) {
            ++overviewRuns;  // counted once per showing: it ends by itself within the interval
        } else if (auto* panel = qobject_cast<CDlgAnalysisModulePanel*>(modal)) {
            if (panelLeft)
                return;
            AddEpisode(*panel);
            panelLeft = true;
            panel->EndDialog(platform::ui::IDOK);
        } else if (auto* window = qobject_cast<CModules*>(modal)) {
            CVelmoraBTN* summaryButton = window->ModuleButton(IDC_MODULE_SUMMARY);
            // A step that waits gives up after about ten seconds (the checks then fail).
            const bool waitedEnough = ++waits > 500;
            switch (phase) {
            case 0:
                summaryEnabled = summaryButton != nullptr && summaryButton->isEnabled();
                ++phase;
                waits = 0;
                if (summaryButton != nullptr)
                    QTimer::singleShot(0, summaryButton, [summaryButton] { summaryButton->click(); });
                return;
            case 1: {
                // The page is made (after the summary has been made again) before it is shown.
                SummaryShown shown = window->CurrentModule() == MODULE_SUMMARY
                                         ? ReadSummary(*window, "classic-summary-road-first")
                                         : SummaryShown{};
                if (!shown.shown && !waitedEnough)
                    return;
                first = shown;
                if (IModulePage* page = window->Page(MODULE_SUMMARY))
                    firstPage = page->Window();
                ++phase;
                waits = 0;
                if (edit) {
                    // To the patient page, then the panel (modal, from an event of its own).
                    window->ModuleButton(IDC_MODULE_PATIENT)->click();
                    leftSummary = window->CurrentModule() == MODULE_PATIENT;
                    QTimer::singleShot(0, window, [window] { window->OnAnalysisModules(); });
                }
                return;
            }
            case 2:
                if (edit && !panelLeft)
                    return;
                ++phase;
                waits = 0;
                if (edit && summaryButton != nullptr) {
                    QTimer::singleShot(0, summaryButton, [summaryButton] { summaryButton->click(); });
                    return;
                }
                ++phase;
                return;
            case 3: {
                // A new page (the first one went when the summary was left).
                SummaryShown shown = window->CurrentModule() == MODULE_SUMMARY && firstPage.isNull()
                                         ? ReadSummary(*window, "classic-summary-road-after-edit")
                                         : SummaryShown{};
                if (!shown.shown && !waitedEnough)
                    return;
                afterEdit = shown;
                ++phase;
                return;
            }
            default:
                if (++returns > 20)
                    window->EndAtOnce();
                else
                    window->OnReturn();
                return;
            }
        }
    }
};

// The figures of the controller the summary shows: the overview record and the hourly table.
void ExpectTheControllersFigures(const SummaryShown& shown)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const classic::SOverViewInfo overview = controller->GetSOverviewInfo();
    ASSERT_TRUE(shown.shown);
    EXPECT_GT(overview.nBeats, 1000) << "a half-hour recording";
    EXPECT_EQ(shown.beats, QString::number(overview.nBeats));
    EXPECT_EQ(shown.vBeats, QString::number(overview.nVBeats));
    EXPECT_EQ(shown.sBeats, QString::number(overview.nSBeats));
    EXPECT_EQ(shown.meanHR, QString::number(overview.nMeanHR));
    classic::SEvent slowest;
    controller->GetMinHR(slowest);
    EXPECT_GT(slowest.nHeartRate, 0) << "the event analysis selects a slowest heart rate";
    EXPECT_EQ(shown.slowestHR, QString::number(slowest.nHeartRate));
    EXPECT_FALSE(shown.saveEnabled) << "the older result files keep no summary record";
    EXPECT_TRUE(shown.beatsReadOnly);

    const std::vector<classic::SHourHRInfo> hours = controller->GetHourHRInfo();
    ASSERT_FALSE(hours.empty());
    EXPECT_EQ(shown.hourRows, static_cast<int>(hours.size()));
    ASSERT_EQ(shown.firstHour.size(), 8u);
    EXPECT_TRUE(shown.firstHour[0].startsWith(QString::fromStdString(hours[0].strTime.substr(0, 8))))
        << shown.firstHour[0].toStdString() << " / " << hours[0].strTime;
    EXPECT_EQ(shown.firstHour[1], QString::number(hours[0].nBeats));
    EXPECT_EQ(shown.firstHour[2], QString::number(hours[0].nMinHR));
    EXPECT_EQ(shown.firstHour[3], QString::number(hours[0].nMaxHR));
    EXPECT_EQ(shown.firstHour[4], QString::number(hours[0].nMeanHR));
    EXPECT_EQ(shown.firstHour[5], QString::number(hours[0].nVBeats));
    EXPECT_EQ(shown.firstHour[6], QString::number(hours[0].nSBeats));

    // The printed summary reads the same record through the report accessor.
    std::vector<std::string> texts;
    classic::CDataManager::GetInstance()->GetSummaryTexts(texts);
    ASSERT_FALSE(texts.empty());
    std::istringstream lines(texts[0]);
    std::string beatsLine;
    std::getline(lines, beatsLine);
    EXPECT_EQ(QString::fromStdString(beatsLine), shown.beats);
    RecordingPaintDevice device(kClassicPrintedPageWidth, kClassicPrintedPageHeight, 600);
    PrintClassicFirstPage(device, [](platform::ui::DeviceContext& dc, CPrintInfo& info) {
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            pages->PrintHolterSummary(&dc, &info, 0);
    });
    bool printed = false;
    std::string all;
    for (const QString& text : device.Texts()) {
        printed = printed || text.split(QLatin1Char('\n')).contains(shown.beats);
        all += text.toStdString() + " | ";
    }
    EXPECT_TRUE(printed) << shown.beats.toStdString() << " not among the printed summary's texts: " << all;
}

// The second lead's row of the summary's ST table shows the added episode.
void ExpectTheEpisode(const SummaryShown& shown, int begin)
{
    std::string beginText;
    CFileCtrlEx::GetInstance()->Point2Time(beginText, begin, "%H:%M:%S");
    EXPECT_EQ(shown.depression, QStringLiteral("-2"));
    EXPECT_EQ(shown.depressionTime, QString::fromStdString(beginText));
}

TEST_F(ClassicEntryRoad, TheSummaryShowsTheControllersFiguresAndTakesAnEpisodeAddedOnTheStPage)
{
    SDiagnosisInfo info;
    fs::path data;
    ASSERT_TRUE(CopyUnanalysedCardCase(info, data));
    EntryExamination exam(info);
    HolterFileList files{EntryItem(100, data)};
    std::pair<int, int> added;
    {
        SummaryUser user;
        user.edit = true;
        EXPECT_EQ(exam.Open(*m_holter, files), 0);
        EXPECT_TRUE(user.summaryEnabled);
        std::printf("pictures: %s, %s; overview runs seen %d\n", user.first.picture.string().c_str(),
                    user.afterEdit.picture.string().c_str(), user.overviewRuns);
        {
            CFileCtrlEx* c = CFileCtrlEx::GetInstance();
            const classic::SOverViewInfo o = c->GetSOverviewInfo();
            std::printf("card case: %d beats (%d V, %d S) in %zu minutes at %d Hz, mean rate %d, longest NN %d "
                        "samples\n",
                        o.nBeats, o.nVBeats, o.nSBeats, c->GetHR().size(), info.Record.SampleRate, o.nMeanHR,
                        o.nLongestNN);
        }
        ExpectTheControllersFigures(user.first);
        EXPECT_EQ(user.first.depression, QStringLiteral("-")) << "the full run finds no depression";
        EXPECT_TRUE(user.leftSummary);
        ASSERT_EQ(user.added.first, 1) << "the ST page's add reached the controller";
        added = user.added;
        // The edit made the summary stale: the next showing made it again.
        EXPECT_FALSE(classichost::OverviewPending());
        ExpectTheControllersFigures(user.afterEdit);
        ExpectTheEpisode(user.afterEdit, added.second);
        EXPECT_EQ(user.questions, 1) << "the close asks about the changed results";
        EXPECT_TRUE(CFileCtrlEx::GetInstance()->CheckRstFileSame()) << "the saved file holds the edit";
    }

    // After a restart of the program (a new process).
    const fs::path state = fs::path(m_store.path().toStdString()) / "summary-road-state.txt";
    classicentrytest::RoadRestartState{data.string(), m_store.path().toStdString(), info.Record.SampleRate,
                                       info.Record.BeginRecordTime, added.first, added.second}
        .Write(state);
    classicentrytest::ExpectRestartPasses(state, fs::path(m_store.path().toStdString()) / "summary-restart.log",
                                          "CLASSIC_SUMMARY_ROAD_STATE", "ClassicSummaryRoadAfterRestart.*");

    // The set-up's return to the automatic results (it copies "RstOrg" over "Rst" first): the
    // module reads the first saved results themselves ("RstOrg", written by the full run), under
    // their reading dialog. The working file still holds the episode here, so only a reading of
    // the first saved results leaves the controller without it.
    ASSERT_EQ(classicentrytest::ControllerEpisodes().size(), 1u);
    ASSERT_TRUE(fs::exists(data.string() + "RstOrg"));
    CAnalysisCaseActions* actions = ModuleCaseActions();
    ASSERT_NE(actions, nullptr);
    actions->RestoreStoredResults();
    EXPECT_FALSE(CFileCtrlEx::GetInstance()->GetReadOrgData()) << "the reading took the first saved results";
    EXPECT_TRUE(classicentrytest::ControllerEpisodes().empty());
    EXPECT_GT(CFileCtrlEx::GetInstance()->GetSOverviewInfo().nBeats, 1000) << "the summary is made from them";
}

// The second half, in a new process started by the first: the case opened on its result file;
// the summary shows the controller's figures again (made anew from the stored results) and the
// episode in its ST row.
class ClassicSummaryRoadAfterRestart : public classicentrytest::EntryObjectTest {};

TEST_F(ClassicSummaryRoadAfterRestart, TheSummaryShowsTheStoredEpisode)
{
    const char* statePath = std::getenv("CLASSIC_SUMMARY_ROAD_STATE");
    if (statePath == nullptr)
        GTEST_SKIP() << "run by ClassicEntryRoad as the program's restart";
    classicentrytest::RoadRestartState road;
    ASSERT_TRUE(road.Read(statePath)) << statePath;
    UseStore(road.store);
    const SDiagnosisInfo info = classicentrytest::RestartedCardCase(road);
    EntryExamination exam(info);
    ASSERT_EQ(CFileCtrlEx::GetInstance()->GetSTEventNum(), 0) << "a new process";
    HolterFileList files{EntryItem(100, road.dataPath), EntryItem(102, road.dataPath + "Rst")};
    SummaryUser user;
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    EXPECT_EQ(user.questions, 0) << "nothing changed";
    ExpectTheControllersFigures(user.first);
    ExpectTheEpisode(user.first, road.begin);
}

}  // namespace
