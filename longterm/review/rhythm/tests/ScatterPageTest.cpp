// The beat scatter-plot page with the real Lorenz plot over a small case whose beats the test puts
// into the engine: the panel's combos, the marked points reaching the beat page by first or
// second beat with its count and pages, relabelling through the beat page's buttons and its type
// combo (user templates by key), the edit right, and the page as module 9 of the module window.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgLorenzRRPoint.h>
#include <HolterRhythm/VelmoraPlotDlg.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kScatterRate = 256;

void Deliver()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

int TypeAt(int r)
{
    tagDecResult* beat = nullptr;
    return CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat) && beat != nullptr ? beat->TemplateType : -1;
}

class ScatterPage : public testing::Test {
protected:
    // Two minutes at 256 Hz (a ramp on three channels), one N beat a second, and the page at
    // 1200 x 760 in a window that keeps its messages.
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("scatter-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path data = folder / "rec_1.DAT";
        {
            std::ofstream out(data, std::ios::binary);
            std::vector<int16_t> frame(3);
            for (int i = 0; i < kScatterRate * 120; ++i) {
                frame.assign(3, static_cast<int16_t>(-100 + (i % kScatterRate) * 200 / kScatterRate));
                out.write(reinterpret_cast<const char*>(frame.data()), 6);
            }
        }
        SRecordInfo record;
        record.SampleRate = kScatterRate;
        record.LeadType = 3;
        record.ADGain = 200;
        record.TimeLenth = 120;
        record.DataFilePath = data.string();
        CPatientManager::GetPatientInInstance()->SetClientType(1);
        SDiagnosisInfo opened;
        opened.Record = record;
        holter_view::OpenCaseForReview(opened, holter_view::ECaseResults::Leave);
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        for (int k = 0; k < 100; ++k) {
            tagDecResult beat;
            beat.R = kScatterRate + k * kScatterRate;
            beat.RR = kScatterRate;
            beat.TemplateType = TEMPLATE_N;
            CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(beat.R, beat);
        }
        CEnvSingleton::Instance()->SetCustomTemplate({{3, "Fusion"}, {1, "Tachy(U5)"}});
        sink.resize(1200, 760);
        page = new CVelmoraPlotDlg(&sink);
        page->Create(IDD_VELMORA_PLOT, &sink);
        page->setGeometry(0, 0, 1200, 760);
        sink.show();
        Deliver();
    }
    void TearDown() override
    {
        delete page;
        CEnvSingleton::Instance()->SetCustomTemplate({});
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        CPatientManager::GetPatientInInstance()->SetClientType(0);
        std::filesystem::remove_all(folder);
    }

    // The plot marks `count` points: pairs of successive beats from the first.
    void Mark(int count)
    {
        std::vector<SRRPeriod> marked;
        for (int k = 0; k < count; ++k)
            marked.push_back(SRRPeriod{1000, 1000, kScatterRate + k * kScatterRate, 2 * kScatterRate + k * kScatterRate});
        intptr_t result = 0;
        page->PlotPanel()->OnWindowMessage(WM_HOLTER_LORENZ_MARKED, reinterpret_cast<uintptr_t>(&marked), 0, result);
    }
    CQorPlotSegMainDlg& Beats() { return *page->BeatPage(); }
    void SelectTiles(std::set<int> tiles) { Beats().TilePanel()->Selection() = std::move(tiles); }

    std::filesystem::path folder;
    rhythmtest::MessageSink sink;
    CVelmoraPlotDlg* page = nullptr;
};

TEST_F(ScatterPage, PanelStartsOnAllTemplatesAtTwoSecondsWithTheRealPlot)
{
    CQorPlotPanelDlg& panel = *page->PlotPanel();
    ASSERT_NE(panel.Plot(), nullptr);
    EXPECT_EQ(panel.Combo(IDC_PLOT_SCALE_COMBO)->currentText(), QStringLiteral("2000*2000"));
    EXPECT_EQ(panel.Plot()->XMax(), 2000);
    EXPECT_EQ(panel.ChosenTemplate(), -1);
    EXPECT_EQ(panel.Plot()->Kind(), -1);
    // The Lorenz data were computed from the case's beats: all N with RR 1000 ms.
    EXPECT_GT(panel.Plot()->DataPoints().size(), 90u);
    EXPECT_EQ(panel.CountText(), QString::number(panel.Plot()->PointCount()));
    // 1 + 18 types + 2 user templates; a user line carries its key.
    QComboBox* templates = panel.Combo(IDC_PLOT_TEMPLATE_COMBO);
    ASSERT_EQ(templates->count(), 21);
    templates->setCurrentIndex(20);
    EXPECT_EQ(panel.ChosenTemplate(), 18 + 3);
    templates->setCurrentIndex(0);
    Mark(7);
    rhythmtest::Grab(page, QStringLiteral("scatter-plot-page"));
}

TEST_F(ScatterPage, MarkedPointsPageAndFollowTheBeatSide)
{
    Mark(12);
    EXPECT_EQ(Beats().PageText(), QStringLiteral("1/3"));
    EXPECT_EQ(page->BeatPositions().front(), kScatterRate);
    Beats().OnCommand(IDC_PLOTSEG_PAGE_DOWN);
    Deliver();
    EXPECT_EQ(Beats().PageText(), QStringLiteral("2/3"));

    // The second beats of the same points, without going back to the first page.
    QComboBox* side = page->PlotPanel()->Combo(IDC_PLOT_BEAT_COMBO);
    side->setCurrentIndex(1);
    page->PlotPanel()->OnBeatChoice();
    EXPECT_EQ(page->BeatSide(), 1);
    EXPECT_EQ(page->BeatPositions().front(), 2 * kScatterRate);
    EXPECT_EQ(Beats().PageText(), QStringLiteral("2/3"));
    EXPECT_EQ(Beats().TilePanel()->m_nFirstShown, 5);

    Mark(4);  // a new selection starts at page 1
    EXPECT_EQ(Beats().PageText(), QStringLiteral("1/1"));
    Mark(0);
    EXPECT_EQ(Beats().PageText(), QStringLiteral("1/1"));

    // A template choice empties the beat page; a refresh from the engine keeps its beats.
    Mark(3);
    page->PlotPanel()->UpdateWnd();
    EXPECT_EQ(Beats().TilePanel()->BeatList().size(), 3u);
    page->PlotPanel()->OnTemplateChoice();
    EXPECT_TRUE(Beats().TilePanel()->BeatList().empty());
}

TEST_F(ScatterPage, RelabelButtonsAndTheTypeComboReachTheEngine)
{
    Mark(5);
    struct Case {
        int button;
        int comboRow;  // -1: a fixed button
        int type;
    };
    // Combo rows: 14 built-in types (4 .. 17), then the user templates in key order: "Tachy(U5)"
    // (key 1) and "Fusion" (key 3); the type comes from the key, not from digits in the name.
    const Case cases[] = {{IDC_PLOTSEG_TYPE_V, -1, TEMPLATE_V}, {IDC_PLOTSEG_TYPE_N, -1, TEMPLATE_N},
                          {IDC_PLOTSEG_TYPE_CHOSEN, 0, 4},      {IDC_PLOTSEG_TYPE_CHOSEN, 14, 19},
                          {IDC_PLOTSEG_TYPE_CHOSEN, 15, 21}};
    for (const Case& c : cases) {
        if (c.comboRow >= 0) {
            Beats().TypeCombo()->setCurrentIndex(c.comboRow);
            Beats().OnTypeChoice(c.comboRow);
            EXPECT_EQ(Beats().ChosenType(), c.type);
        }
        SelectTiles({0, 2});
        Beats().OnCommand(c.button);
        EXPECT_EQ(TypeAt(kScatterRate), c.type) << c.button << " row " << c.comboRow;
        EXPECT_EQ(TypeAt(3 * kScatterRate), c.type);
        EXPECT_EQ(TypeAt(2 * kScatterRate), TEMPLATE_N);
    }
}

TEST_F(ScatterPage, ADragInThePlotFillsTheBeatPage)
{
    CDlgLorenzRRPoint& plot = *page->PlotPanel()->Plot();
    plot.grab();  // projected as painted
    ASSERT_FALSE(plot.ScreenPoints().empty());
    const QPoint at(plot.ScreenPoints().front().x, plot.ScreenPoints().front().y);
    rhythmtest::Drag(&plot, {at - QPoint(6, 6), at, at + QPoint(6, 6)});
    Deliver();
    ASSERT_FALSE(page->BeatPositions().empty());
    EXPECT_EQ(page->BeatPositions().size(), plot.MarkedPoints().size());
    EXPECT_EQ(Beats().TilePanel()->BeatList(), page->BeatPositions());
    const int pages = (static_cast<int>(page->BeatPositions().size()) + 4) / 5;
    EXPECT_EQ(Beats().PageText(), QStringLiteral("1/%1").arg(pages));
}

TEST_F(ScatterPage, ViewingOnlyRelabelsNothing)
{
    Mark(5);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    SelectTiles({0});
    Beats().OnCommand(IDC_PLOTSEG_TYPE_V);
    EXPECT_EQ(TypeAt(kScatterRate), TEMPLATE_N);
}

TEST_F(ScatterPage, ModuleWindowMakesThePageAsModuleNine)
{
    ASSERT_TRUE(static_cast<bool>(GetModulePageFactory(MODULE_PLOT)));
    CModules window;
    window.resize(1400, 900);
    bool seen = false;
    QTimer::singleShot(0, &window, [&] {
        window.SwitchModule(MODULE_PLOT);
        ASSERT_NE(window.Page(MODULE_PLOT), nullptr);
        auto* p = dynamic_cast<CVelmoraPlotDlg*>(window.Page(MODULE_PLOT)->Window());
        ASSERT_NE(p, nullptr);
        Deliver();
        ASSERT_NE(p->PlotPanel(), nullptr);
        ASSERT_NE(p->BeatPage(), nullptr);
        seen = true;
        rhythmtest::Grab(&window, QStringLiteral("scatter-module-window"));
        window.EndDialog(-1);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] { window.EndDialog(-1); });
    guard.start(60000);
    window.DoModal();
    EXPECT_TRUE(seen);
}

}  // namespace
