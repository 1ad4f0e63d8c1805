// The older module's road through its own entry (slow, offscreen, the real VelmoraZip): a case
// copied from the MIT-BIH 100 card is opened through GetHolterDlg's slot 7 without results and
// analysed by the older full run; in its module window the pages over the newer engine's results
// are there without a page (buttons disabled; the older template, event, page-scan and segment
// pages are enabled), the older ST page of the analysis-module panel shows the controller's
// figures, and an ST episode is added through the page's own episode list; the window's close
// asks about the changed results and saves them; after a restart of the program (the test
// program started again as a new process) the case opened on its result file has the episode in
// the controller, the hourly table and the printed ST episode list.
#include "ClassicCardRoad.h"
#include "ClassicEntryRoadFixture.h"
#include "ClassicEntryTestSupport.h"
#include "ClassicPrintedPage.h"
#include <FileBytes.h>

#include <VelmoraEcgLab/CalSTDlg.h>
#include <VelmoraEcgLab/ClassicPanelPages.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterHost/RecordingCopy.h>
#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReviewKit.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/STEpisode.h>
#include <HolterView/CaseOpening.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <RecorderCards.h>
#include <VelmoraPrint/DataManager.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <platform/Folders.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;

// The episodes the printed ST pages read (the report accessor of the module).
std::set<std::pair<int, int>> RoadPrintedEpisodes()
{
    std::set<std::pair<int, int>> keys;
    IHolterReportData* data = report_data::Accessor();
    if (data == nullptr)
        return keys;
    CHolterMapData<CHolterMapData<SSTEvent>>* episodes = data->GetSTEventRecords();
    for (int c = 0; episodes != nullptr && c < episodes->GetSize(); ++c) {
        CHolterMapData<SSTEvent>* lead = nullptr;
        if (!episodes->GetAt(c, nullptr, &lead) || lead == nullptr)
            continue;
        for (int e = 0; e < lead->GetSize(); ++e) {
            SSTEvent* episode = nullptr;
            if (lead->GetAt(e, nullptr, &episode) && episode != nullptr)
                keys.emplace(episode->Channel, episode->Begin);
        }
    }
    return keys;
}

// The user of the road: the set-up's analysis button once; in the module window the buttons'
// states, then (when `edit`) the analysis-module panel, its ST page, an episode added with the
// list's own button, the panel left with its close button and the window closed with its return
// button. Boxes: the close question answered Yes, every other box OK.
struct PageEditUser : classicentrytest::RoadUser {
    bool edit = false;
    bool edited = false;
    bool panelOpened = false;
    bool panelLeft = false;
    std::vector<std::pair<int, bool>> panelPages;
    int pageRowsBefore = -1;
    int pageMinutes = -1;
    int controllerMinutes = -2;
    int trendMinutes = -1;
    bool reportIsTheControllers = false;
    fs::path windowPicture;
    int firstModule = -1;
    fs::path stPicture;
    int pageRows = -1;
    int pageLeads = -1;
    std::pair<int, int> added{-1, -1};

    void Step(QWidget* modal) override
    {
        if (auto* panel = qobject_cast<CDlgAnalysisModulePanel*>(modal)) {
            if (panelLeft)
                return;
            for (int module = 0; module < kPanelModuleCount; ++module)
                panelPages.emplace_back(module, static_cast<bool>(GetPanelPageFactory(module)));
            panel->OnModuleButton(PANEL_ST);
            IModulePage* page = panel->Page(PANEL_ST);
            auto* st = page != nullptr ? qobject_cast<CCalSTDlg*>(page->Window()) : nullptr;
            if (st != nullptr && st->EpisodeList() != nullptr) {
                CListdlg* list = st->EpisodeList();
                pageRowsBefore = list->List()->rowCount();
                pageLeads = st->LeadCount();
                pageMinutes = st->MinuteRecordCount();
                controllerMinutes = CFileCtrlEx::GetInstance()->GetSTRstNum();
                trendMinutes = st->Data().MinuteCount();
                reportIsTheControllers = report_data::Accessor() == classic::CDataManager::GetInstance();
                added = classicentrytest::AddEpisodeThroughList(*list);
                pageRows = list->List()->rowCount();
                edited = true;
                stPicture = reviewkit::GrabToPng(panel, "classic-entry-road-st-page");
            }
            panelLeft = true;
            panel->EndDialog(platform::ui::IDOK);  // its close button
        } else if (auto* window = qobject_cast<CModules*>(modal)) {
            if (moduleButtons.empty()) {
                windowPicture = reviewkit::GrabToPng(window, "classic-entry-road-module-window");
                firstModule = window->CurrentModule();
            }
            ReadModuleButtons(window);
            if (edit && !panelOpened) {
                // The panel runs modally, from an event of its own (a timer's handler is not
                // entered again while it runs).
                panelOpened = true;
                QTimer::singleShot(0, window, [window] { window->OnAnalysisModules(); });
            } else if (!edit || panelLeft) {
                Return(window);
            }
        }
    }
};

// The texts of the printed ST episode list's first page.
std::vector<QString> RoadPrintedStEventTexts()
{
    RecordingPaintDevice device(kClassicPrintedPageWidth, kClassicPrintedPageHeight, 600);
    PrintClassicFirstPage(device, [](platform::ui::DeviceContext& dc, CPrintInfo& info) {
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            pages->PrintSTEvent(&dc, &info, 0);  // the first sub-page of the list
    });
    return device.Texts();
}


TEST_F(ClassicEntryRoad, AnStEpisodeAddedOnTheOlderStPageIsSavedAndPrintedAfterARestart)
{
    SDiagnosisInfo info;
    fs::path data;
    ASSERT_TRUE(CopyUnanalysedCardCase(info, data));
    EntryExamination exam(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::string rst = data.string() + "Rst";

    // The older full run, the module window: the pages over the newer engine are disabled (the
    // older template, event, page-scan and segment pages are there); the ST page shows the
    // controller's episodes, and one is added through its list.
    HolterFileList files{EntryItem(100, data)};
    std::set<std::pair<int, int>> analysed;
    std::string saved;
    {
        PageEditUser user;
        user.edit = true;
        EXPECT_EQ(exam.Open(*m_holter, files), 0);
        const std::vector<std::pair<int, bool>> expected{
            {IDC_MODULE_PATIENT, true}, {IDC_MODULE_TEMPLATE, true}, {IDC_MODULE_EVENT, true},
            {IDC_MODULE_PAGE_SCAN, true}, {IDC_MODULE_SEGMENT, true}, {IDC_MODULE_SUMMARY, true},
            {IDC_MODULE_REPORT, true}, {IDC_MODULE_PLOT, false}};
        EXPECT_EQ(user.moduleButtons, expected);
        EXPECT_EQ(user.firstModule, MODULE_TEMPLATE) << "the window opens on its template page";
        std::printf("pictures: %s, %s\n", user.windowPicture.string().c_str(), user.stPicture.string().c_str());
        ASSERT_EQ(user.panelPages.size(), static_cast<size_t>(kPanelModuleCount));
        for (const auto& [module, enabled] : user.panelPages)
            EXPECT_EQ(enabled, module == PANEL_ST || module == PANEL_HRT || module == PANEL_QT || module == PANEL_DC)
                << "panel module " << module;
        std::printf("older ST page: %d episode rows before, %d after, %d leads; added episode (lead %d, begin %d)\n",
                    user.pageRowsBefore, user.pageRows, user.pageLeads, user.added.first, user.added.second);
        EXPECT_EQ(user.pageLeads, 3);
        EXPECT_GT(user.controllerMinutes, 20) << "a half-hour recording";
        EXPECT_EQ(user.pageMinutes, user.controllerMinutes) << "the ST page's minutes are the controller's";
        EXPECT_GE(user.trendMinutes, user.controllerMinutes) << "the trends' minutes cover the controller's";
        EXPECT_TRUE(user.reportIsTheControllers) << "the report page reads the older build's accessor";
        ASSERT_NE(user.added.first, -1) << "the list's add reached the controller";
        EXPECT_EQ(user.added.first, 1);
        analysed = classicentrytest::ControllerEpisodes();
        EXPECT_EQ(static_cast<int>(analysed.size()), user.pageRows) << "the page lists the controller's episodes";
        EXPECT_EQ(user.pageRows, user.pageRowsBefore + 1);
        {
            CFileCtrlEx* c = CFileCtrlEx::GetInstance();
            const classic::SEvent episode = c->GetSTEvent()[user.added.first][user.added.second];
            EXPECT_EQ(episode.Type, EVENT_ST_DEPRESSION);
            EXPECT_EQ(episode.STLevel, -20);
            EXPECT_GT(episode.End - episode.Begin, 25 * info.Record.SampleRate);
            EXPECT_GT(episode.nHeartRate, 0);
            // The hourly table, printed beside the episodes, takes the edited episode at once.
            const std::vector<classic::SHourHRInfo> hours = c->GetHourHRInfo();
            ASSERT_FALSE(hours.empty());
            EXPECT_EQ(hours[0].nSTLevel[1], -20) << hours[0].strTime;
            int tibHours = 0, rows = 0, columns = 0;
            const int* tib = c->GetTIBList(tibHours, rows, columns);
            // The ST burden too: the episode's own and the time-in-band table's total row of its
            // lead, the one depression there.
            ASSERT_NE(tib, nullptr);
            ASSERT_GT(rows, 0);
            const int total = tib[static_cast<size_t>(rows - 1) * static_cast<size_t>(columns) + 1];
            std::printf("added episode's burden %d, time-in-band total of its lead %d\n", episode.nSTBurden, total);
            EXPECT_GT(episode.nSTBurden, 0);
            EXPECT_EQ(total, episode.nSTBurden);
        }
        EXPECT_EQ(user.questions, 1) << "the close asks about the changed results";
        EXPECT_EQ(user.returns, 1);
        saved = quentatest::FileBytes(rst);
        ASSERT_FALSE(saved.empty());
        EXPECT_TRUE(controller->CheckRstFileSame()) << "the saved file holds the edit";
    }

    // Opened again after a restart of the program (a new process): the edit is read from the
    // result file, and the printed episode list shows it.
    ASSERT_EQ(analysed.size(), 1u);
    const fs::path state = fs::path(m_store.path().toStdString()) / "road-state.txt";
    classicentrytest::RoadRestartState{data.string(), m_store.path().toStdString(), info.Record.SampleRate,
                                       info.Record.BeginRecordTime, analysed.begin()->first, analysed.begin()->second}
        .Write(state);
    classicentrytest::ExpectRestartPasses(state, fs::path(m_store.path().toStdString()) / "restart.log",
                                          "CLASSIC_ENTRY_ROAD_STATE", "ClassicEntryRoadAfterRestart.*");
    EXPECT_TRUE(quentatest::FileBytes(rst) == saved) << "a reading changes no result file";
}

// The second half of the road, in a new process started by the first: the case opened through
// a fresh entry object on its result file; the added episode is the controller's, the hourly
// table's and the printed episode list's.
class ClassicEntryRoadAfterRestart : public classicentrytest::EntryObjectTest {};

TEST_F(ClassicEntryRoadAfterRestart, TheEditIsReadFromTheResultFileAndPrinted)
{
    const char* statePath = std::getenv("CLASSIC_ENTRY_ROAD_STATE");
    if (statePath == nullptr)
        GTEST_SKIP() << "run by ClassicEntryRoad as the program's restart";
    classicentrytest::RoadRestartState road;
    ASSERT_TRUE(road.Read(statePath)) << statePath;
    UseStore(road.store);
    const SDiagnosisInfo info = classicentrytest::RestartedCardCase(road);
    const std::string& dataPath = road.dataPath;
    const int channel = road.channel;
    const int begin = road.begin;
    EntryExamination exam(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->GetSTEventNum(), 0) << "a new process";
    HolterFileList files{EntryItem(100, dataPath), EntryItem(102, dataPath + "Rst")};
    {
        PageEditUser user;
        EXPECT_EQ(exam.Open(*m_holter, files), 0);
        EXPECT_TRUE(user.boxes.empty()) << "nothing changed";
        EXPECT_EQ(user.returns, 1);
    }
    const std::set<std::pair<int, int>> expected{{channel, begin}};
    EXPECT_EQ(classicentrytest::ControllerEpisodes(), expected);
    const classic::SEvent episode = controller->GetSTEvent()[channel][begin];
    EXPECT_EQ(episode.Type, EVENT_ST_DEPRESSION);
    EXPECT_EQ(episode.STLevel, -20);
    ASSERT_FALSE(controller->GetHourHRInfo().empty());
    EXPECT_EQ(controller->GetHourHRInfo()[0].nSTLevel[channel], -20);
    EXPECT_EQ(RoadPrintedEpisodes(), expected) << "the printed ST pages read the edited episodes";
    std::string beginText;
    controller->Point2Time(beginText, begin, "%H:%M:%S");
    const std::vector<QString> printed = RoadPrintedStEventTexts();
    bool listed = false;
    std::string all;
    for (const QString& text : printed) {
        listed = listed || text.contains(QString::fromStdString(beginText));
        all += text.toStdString() + " | ";
    }
    EXPECT_TRUE(listed) << beginText << " not among the printed texts: " << all;
}

}  // namespace
