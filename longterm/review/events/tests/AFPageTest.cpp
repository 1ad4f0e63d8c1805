// The atrial fibrillation page on small cases: the colour matrix as its worker computes it (by
// table), the worker's lifetime (restart, a view or page destroyed while it runs, an S-to-N edit
// during a run), the click that picks a time, the RR histogram's axis, first-bin label and drag
// selection, the AF minute map of the report page, the episode list and the page's one position.
#include "ReviewFixture.h"

#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterEvents/DlgAFMain.h>
#include <HolterPageParts/DlgQrs.h>

#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace holter_review;

namespace {

constexpr int kAfRate = 128;

// Processes events until `done` holds (or a generous limit passes: a failing check then says
// which state was not reached).
template <class Done>
bool WaitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// A computation that waits until it is released (the first `held` runs) and then gives the
// engine's matrix, optionally marked with an extra column 999.
class HeldCalc {
public:
    explicit HeldCalc(int held, bool mark)
    {
        m_previous = CDlgAFRRColorHis::SetCalcFunction(
            [this, held, mark](RRColorMatrix& out, int minutes, int width, CHolterMapData<tagDecResult>& beats, int rate,
                               const CVelmoraDateTime& begin) {
                const int run = m_runs++;
                if (run < held)
                    while (!m_released.load())
                        QThread::msleep(1);
                CHolterDataGetSingleton::CalcRRColor(out, minutes, width, beats, rate, begin);
                if (mark && run < held)
                    out[999][0] = 4;
                m_beatsSeen[run] = beats.GetSize();
            });
    }
    ~HeldCalc()
    {
        Release();
        WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; });
        CDlgAFRRColorHis::SetCalcFunction(m_previous);
    }
    void Release() { m_released = true; }
    int Runs() const { return m_runs.load(); }
    std::map<int, int> m_beatsSeen;

private:
    std::atomic<int> m_runs{0};
    std::atomic<bool> m_released{false};
    CDlgAFRRColorHis::CalcFunction m_previous;
};

class AFPage : public reviewtest::SmallCase {
protected:
    void TearDown() override
    {
        page.reset();
        colour.reset();
        host.reset();
        WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; });
        SmallCase::TearDown();
    }

    // The colour histogram as the page makes it, `width` x 240, with its first worker started.
    CDlgAFRRColorHis& StartColour(int width)
    {
        host = std::make_unique<reviewtest::MessageLog>();
        host->resize(width, 240);
        colour = std::make_unique<CDlgAFRRColorHis>(host.get());
        colour->setGeometry(0, 0, width, 240);
        colour->Create(IDD_AF_RR_COLOR, host.get());
        colour->StartCalcRRColor(false);
        return *colour;
    }
    // The same with its worker run to its end.
    CDlgAFRRColorHis& MakeColour(int width)
    {
        StartColour(width);
        EXPECT_TRUE(WaitFor([this] { return !colour->IsCalculating(); }));
        return *colour;
    }

    CDlgAFMain& MakePage(int width = 1200, int height = 900)
    {
        page = std::make_unique<CDlgAFMain>();
        page->resize(width, height);
        page->Create(IDD_AF_MAIN, nullptr);
        page->CreateSubWnd();
        page->show();
        return *page;
    }

    static void AddEpisode(int begin, int end)
    {
        SPVCEvent episode;
        episode.Type = EVENT_AF;
        episode.Begin = begin;
        episode.End = end;
        CHolterDataManager::GetInstance()->GetAFEventRst()->AddKey(begin, episode);
    }

    // Beats with the given RR intervals (samples), the first at `first`.
    static std::vector<reviewtest::Beat> WithIntervals(int first, const std::vector<int>& rr, int type = TEMPLATE_N)
    {
        std::vector<reviewtest::Beat> out{{first, type}};
        for (int interval : rr)
            out.push_back({out.back().r + interval, type});
        return out;
    }

    std::unique_ptr<reviewtest::MessageLog> host;
    std::unique_ptr<CDlgAFRRColorHis> colour;
    std::unique_ptr<CDlgAFMain> page;
};

// ---- colour matrix ----

TEST_F(AFPage, ColourMatrixOfTheWorkerByTable)
{
    // Runs of beats: how many, their RR in samples, their type; a run may start at a given
    // second (a gap before it). At 128 Hz an RR of 104 samples is 812 ms (row 27), of 128
    // samples 1000 ms (row 33).
    struct Run {
        int count, rr, type;
        int atSecond = -1;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
        RRColorMatrix expected;
    };
    const Case cases[] = {
        {"12 of 100 beats from 810 to 839 ms", {{88, 128, TEMPLATE_N}, {12, 104, TEMPLATE_N}},
         {{0, {{27, 2}, {33, 4}}}}},
        // Five type-4 beats and their successors are in no row but in the total of 100, so the
        // ten beats of row 27 are 10 % (class 1), not 11 % of 90.
        {"type 4 and its successor count only in the total",
         {{1, 128, TEMPLATE_A}, {1, 128, TEMPLATE_N}, {1, 128, TEMPLATE_A}, {1, 128, TEMPLATE_N},
          {1, 128, TEMPLATE_A}, {1, 128, TEMPLATE_N}, {1, 128, TEMPLATE_A}, {1, 128, TEMPLATE_N},
          {1, 128, TEMPLATE_A}, {1, 128, TEMPLATE_N}, {10, 104, TEMPLATE_N}, {80, 128, TEMPLATE_N}},
         {{0, {{-1, -1}, {27, 1}, {33, 4}}}}},
        // Minutes 0-1, then from minute 17: index 3 (three whole five-minute spans), and that
        // last, incomplete column shows.
        {"a gap over five minutes skips column indices", {{100, 128, TEMPLATE_N}, {31, 128, TEMPLATE_N, 17 * 60}},
         {{0, {{33, 4}}}, {3, {{33, 4}}}}},
        {"no beats", {}, {}},
    };
    for (const Case& c : cases) {
        reviewkit::ClearStore();
        OpenCase(3, kAfRate, 3600);
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        int r = 0;
        for (const Run& run : c.runs) {
            for (int i = 0; i < run.count; ++i) {
                r = i == 0 && run.atSecond >= 0 ? run.atSecond * kAfRate : r + run.rr;
                tagDecResult beat;
                beat.R = r;
                beat.RR = run.rr;
                beat.TemplateType = run.type;
                store->AddKey(r, beat);
            }
        }
        EXPECT_EQ(MakeColour(924).Matrix(), c.expected) << c.name;
        colour.reset();
    }
}

TEST_F(AFPage, ClickPicksTheSecondTheColumnAndTheNearestBeat)
{
    OpenCase(3, kAfRate, 5 * 3600);
    AddBeats(Regular(50, kAfRate, 16000 * kAfRate));
    CDlgAFRRColorHis& view = MakeColour(924);  // plot 864 px: 0.01 px a second
    ASSERT_EQ(view.PlotRect().right - view.PlotRect().left, 864);
    EXPECT_FLOAT_EQ(view.PixelsPerSecond(), 0.01f);

    // Outside the plot: nothing.
    view.OnLButtonDown(QPoint(10, 100));
    view.OnLButtonDown(QPoint(200, 5));
    DeliverPosted();
    EXPECT_EQ(host->Count(WM_HOLTER_RRCOLOR_SELECT), 0);
    EXPECT_EQ(view.m_nSelColumn, 0);

    view.OnLButtonDown(QPoint(30 + 150, 100));
    EXPECT_EQ(view.m_nSelColumn, 50);
    // 15000 s = sample 1920000; beats stand at 50 + k x 128: 1920050 is nearest.
    EXPECT_EQ(view.m_nSelRPos, 1920050);
    EXPECT_EQ(host->Count(WM_HOLTER_RRCOLOR_SELECT), 0);  // posted
    DeliverPosted();
    ASSERT_EQ(host->Count(WM_HOLTER_RRCOLOR_SELECT), 1);
    EXPECT_EQ(host->messages.back().second, 50);
    EXPECT_EQ(host->lParams.back(), 1920050);
    reviewkit::GrabToPng(&view, "af-colour-histogram");
}

// ---- the worker's lifetime ----

TEST_F(AFPage, RestartDropsTheResultOfAnOlderWorker)
{
    OpenCase(3, kAfRate, 3600);
    AddBeats(Regular(128, kAfRate, 600 * kAfRate));
    HeldCalc held(1, true);
    StartColour(924);  // held
    ASSERT_TRUE(WaitFor([&] { return held.Runs() == 1; }));
    colour->StartCalcRRColor(true);    // runs through
    ASSERT_TRUE(WaitFor([&] { return !colour->IsCalculating(); }));
    const RRColorMatrix newest = colour->Matrix();
    EXPECT_EQ(newest.count(999), 0u);
    EXPECT_EQ(newest.size(), 3u);  // beats from second 1 to 600: columns 0, 1 and 2
    held.Release();
    ASSERT_TRUE(WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; }));
    DeliverPosted();
    EXPECT_EQ(colour->Matrix(), newest);
}

TEST_F(AFPage, ViewAndPageDestroyedWhileTheirWorkerRunsAreSafe)
{
    OpenCase(3, kAfRate, 3600);
    AddBeats(Regular(128, kAfRate, 600 * kAfRate));
    {
        HeldCalc held(1, true);
        StartColour(924);
        ASSERT_TRUE(WaitFor([&] { return held.Runs() == 1; }));
        colour.reset();
        host.reset();
        held.Release();
        ASSERT_TRUE(WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; }));
        DeliverPosted();
    }
    {
        HeldCalc held(1, true);
        MakePage();
        ASSERT_TRUE(WaitFor([&] { return held.Runs() == 1; }));
        page->DestroyWindow();
        page.reset();
        held.Release();
        ASSERT_TRUE(WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; }));
        DeliverPosted();
    }
}

TEST_F(AFPage, SToNDuringARunReachesTheNewestMatrixAndTheHeldWorkerKeepsItsCopy)
{
    OpenCase(3, kAfRate, 3600);
    // Beats every second, every fifth S; an AF episode over the first five minutes.
    std::vector<reviewtest::Beat> beats = Regular(128, kAfRate, 900 * kAfRate);
    for (size_t i = 0; i < beats.size(); i += 5)
        beats[i].type = TEMPLATE_S;
    AddBeats(beats);
    AddEpisode(beats[0].r, beats[299].r);
    reviewkit::HubHost hub;
    HeldCalc held(1, true);
    CDlgAFMain& p = MakePage();
    hub.onRefresh = [&] {
        if (CHolterUpdate::GetInstance()->GetWndState(WND_AF) != 0)
            p.UpdateWnd();
    };
    ASSERT_TRUE(WaitFor([&] { return held.Runs() == 1; }));
    const int generation = p.ColorHistogram()->Generation();

    p.EventList()->OnResetSBeatsInAF();
    EXPECT_GE(hub.refreshes, 1);
    for (const auto& [r, type] : StoredBeats())
        EXPECT_EQ(type, r <= beats[299].r ? TEMPLATE_N : (((r - 128) / kAfRate) % 5 == 0 ? TEMPLATE_S : TEMPLATE_N))
            << r;
    EXPECT_GT(p.ColorHistogram()->Generation(), generation);
    ASSERT_TRUE(WaitFor([&] { return !p.ColorHistogram()->IsCalculating(); }));
    held.Release();
    ASSERT_TRUE(WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; }));
    DeliverPosted();
    EXPECT_EQ(p.ColorHistogram()->Matrix().count(999), 0u);
    EXPECT_EQ(p.ColorHistogram()->Matrix().size(), 4u);  // seconds 1 to 900: the beat at 900 s opens column 3
    EXPECT_EQ(held.m_beatsSeen[0], static_cast<int>(beats.size()));
}

// ---- RR histogram ----

TEST_F(AFPage, RRHistogramAxisFirstBinLabelAndDragSelection)
{
    OpenCase(3, kAfRate, 600);
    struct AxisCase {
        std::vector<int> periods;
        int yMax, yStep;
    };
    CDlgAFRRHistogram histogram;
    histogram.resize(690, 240);  // 0.3 px a ms: bars 9 px wide
    histogram.Create(IDD_AF_RR_HISTOGRAM, nullptr);
    const AxisCase axes[] = {{std::vector<int>(300, 1000), 300, 50},
                             {std::vector<int>(61, 500), 61, 10},
                             {std::vector<int>(70, 500), 70, 20},
                             {{}, 50, 10},
                             {{2200, 2200}, 50, 10}};
    for (const AxisCase& c : axes) {
        histogram.SetRRData(c.periods);
        EXPECT_EQ(histogram.YMax(), c.yMax) << c.periods.size();
        EXPECT_EQ(histogram.YStep(), c.yStep) << c.periods.size();
    }
    histogram.SetRRData(std::vector<int>(300, 1000));
    EXPECT_EQ(histogram.Counts(), (std::map<int, int>{{33, 300}}));
    histogram.grab();
    EXPECT_EQ(histogram.FirstBinLabel(), QStringLiteral("990-1020 ms,300"));
    histogram.grab();
    EXPECT_TRUE(histogram.FirstBinLabel().isEmpty());  // only the first paint after new data

    // Bins 10..14 hold 1, 2, 3, 4, 5 intervals; bins 9 and 15 some more.
    std::vector<int> periods{290, 290, 455, 455, 455};
    for (int bin = 10; bin <= 14; ++bin)
        for (int n = 0; n < bin - 9; ++n)
            periods.push_back(bin * 30 + 5);
    histogram.SetRRData(periods);
    EXPECT_FLOAT_EQ(histogram.BarWidth(), 9.0f);
    const int y = 120;
    const int on10 = histogram.BarLeft(10) + 4;
    const int on14 = histogram.BarLeft(14) + 4;
    for (const auto& [from, to] : {std::pair{on10, on14}, std::pair{on14, on10}}) {
        histogram.OnLButtonDown(QPoint(from, y));
        histogram.OnMouseMove(QPoint((from + to) / 2, y));
        histogram.OnLButtonUp(QPoint(to, y));
        EXPECT_EQ(histogram.SelectionLabel(), QStringLiteral("300-450 ms,15")) << from << " to " << to;
        EXPECT_EQ(histogram.SelectionRect().left, histogram.BarLeft(10));
    }
    // A press and release on one bin selects it; a press outside the plot changes nothing.
    histogram.OnLButtonDown(QPoint(on14, y));
    histogram.OnLButtonUp(QPoint(on14, y));
    EXPECT_EQ(histogram.SelectionLabel(), QStringLiteral("420-450 ms,5"));
    histogram.OnLButtonDown(QPoint(5, y));
    histogram.OnLButtonUp(QPoint(on10, y));
    EXPECT_EQ(histogram.SelectionLabel(), QStringLiteral("420-450 ms,5"));
    reviewkit::GrabToPng(&histogram, "af-rr-histogram");
}

// ---- episode list and report data ----

TEST(AFMinutes, ShareOfEveryMinuteSummedAndCapped)
{
    auto at = [](int h, int m, int s) { return ((h * 60 + m) * 60 + s) * kAfRate; };
    struct Case {
        std::vector<std::pair<int, int>> episodes;
        std::map<int, int> minutes;
    };
    const Case cases[] = {
        {{{at(10, 0, 30), at(10, 3, 15)}}, {{600, 500}, {601, 1000}, {602, 1000}, {603, 250}}},
        {{{at(10, 0, 10), at(10, 0, 40)}}, {{600, 500}}},
        // Two episodes sharing minute 600: 40 s and 30 s give at most the whole minute.
        {{{at(10, 0, 0), at(10, 0, 40)}, {at(10, 0, 30), at(10, 1, 6)}}, {{600, 1000}, {601, 100}}},
        // A second episode starting in minute 603 adds its share to it.
        {{{at(10, 0, 30), at(10, 3, 15)}, {at(10, 3, 30), at(10, 3, 45)}},
         {{600, 500}, {601, 1000}, {602, 1000}, {603, 500}}},
        {{{at(10, 0, 0), at(11, 0, 0)}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::map<int, int> expected = c.minutes;
        if (expected.empty() && !c.episodes.empty())
            for (int m = 600; m < 660; ++m)
                expected[m] = 1000;
        EXPECT_EQ(CDlgAFEventList::AFMinuteShares(c.episodes, kAfRate), expected) << c.episodes.size();
    }
    EXPECT_TRUE(CDlgAFEventList::AFMinuteShares({{0, 1000}}, 0).empty());
}

TEST_F(AFPage, EpisodeListRowsClickDeleteAndPrintData)
{
    OpenCase(3, kAfRate, 4 * 3600);
    AddBeats(Regular(128, kAfRate, 2 * 3600 * kAfRate));
    AddEpisode(30 * kAfRate, 195 * kAfRate);
    AddEpisode(600 * kAfRate, 4200 * kAfRate);
    reviewtest::MessageLog parentPage;
    parentPage.resize(400, 260);
    CDlgAFEventList list(&parentPage);
    list.resize(400, 260);
    list.Create(IDD_AF_EVENT_LIST, &parentPage);
    parentPage.show();
    QTableWidget* rows = list.List();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->item(0, 0)->text(), QStringLiteral("10:00:30"));
    EXPECT_EQ(rows->item(0, 1)->text(), QStringLiteral("10:03:15"));
    EXPECT_EQ(rows->item(0, 2)->text(), QStringLiteral("00:02:45"));
    EXPECT_EQ(rows->item(1, 2)->text(), QStringLiteral("01:00:00"));
    for (int id : {IDC_AF_DELETE, IDC_AF_S_TO_N, IDC_AF_PRINT})
        EXPECT_TRUE(list.Button(id)->isVisible()) << id;
    EXPECT_FALSE(list.Button(IDC_AF_REFRESH)->isVisible());

    // Report data.
    list.PreparePrintData();
    EXPECT_EQ(list.AFEpisodes(), 2);
    EXPECT_EQ(list.AFTotal(), (165 * kAfRate + 1 + 3600 * kAfRate + 1) / kAfRate);
    EXPECT_EQ(list.AFMinutes().at(0), 500);
    EXPECT_EQ(list.AFMinutes().at(69), 1000);

    // Delete without a selection: the message only.
    {
        reviewkit::MessageBoxAnswers boxes;
        list.OnDeleteEvent();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(rows->rowCount(), 2);
    }
    // A click on the second row posts its key; delete removes it.
    rows->selectRow(1);
    list.OnClickList();
    EXPECT_EQ(list.SelectedRow(), 1);
    EXPECT_EQ(list.SelectedKey(), 600 * kAfRate);
    DeliverPosted();
    ASSERT_EQ(parentPage.Count(WM_HOLTER_AF_EVENT_SELECT), 1);
    EXPECT_EQ(parentPage.lParams.back(), 600 * kAfRate);
    reviewkit::GrabToPng(&list, "af-event-list");
    list.OnDeleteEvent();
    EXPECT_EQ(list.SelectedRow(), -1);
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_FALSE(CHolterDataManager::GetInstance()->GetAFEventRst()->HasKey(600 * kAfRate));
    // No row selected: a click posts nothing.
    rows->clearSelection();
    list.OnClickList();
    DeliverPosted();
    EXPECT_EQ(parentPage.Count(WM_HOLTER_AF_EVENT_SELECT), 1);
    EXPECT_EQ(list.SelectedRow(), -1);
}

TEST_F(AFPage, ViewOnlyCaseShowsOnlyThePrintButtonAndEditsNothing)
{
    OpenCase(3, kAfRate, 3600);
    AddBeats({{128, TEMPLATE_N}, {256, TEMPLATE_S}, {384, TEMPLATE_N}});
    AddEpisode(128, 384);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    reviewtest::MessageLog parentPage;
    CDlgAFEventList list(&parentPage);
    list.resize(400, 260);
    list.Create(IDD_AF_EVENT_LIST, &parentPage);
    parentPage.show();
    EXPECT_FALSE(list.Button(IDC_AF_DELETE)->isVisible());
    EXPECT_FALSE(list.Button(IDC_AF_S_TO_N)->isVisible());
    EXPECT_FALSE(list.Button(IDC_AF_REFRESH)->isVisible());
    EXPECT_TRUE(list.Button(IDC_AF_PRINT)->isVisible());
    list.List()->selectRow(0);
    list.OnClickList();
    list.OnDeleteEvent();
    list.OnResetSBeatsInAF();
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetAFEventRst()->GetSize(), 1);
    EXPECT_EQ(StoredBeats()[1].second, TEMPLATE_S);
}

// ---- the page ----

TEST_F(AFPage, PageKeepsItsChildrenOnOnePosition)
{
    OpenCase(3, kAfRate, 2 * 3600);
    AddBeats(Regular(100, kAfRate, 3600 * kAfRate));
    AddEpisode(1200 * kAfRate + 100, 1500 * kAfRate + 100);
    CDlgAFMain& p = MakePage(1200, 900);
    ASSERT_TRUE(WaitFor([&] { return !p.ColorHistogram()->IsCalculating(); }));
    EXPECT_EQ(p.ColorHistogram()->geometry(), QRect(0, 0, 1200, 300));
    EXPECT_EQ(p.EventList()->geometry(), QRect(0, 300, 400, 300));
    EXPECT_EQ(p.RRWave()->geometry(), QRect(400, 300, 400, 300));
    EXPECT_EQ(p.RRHistogram()->geometry(), QRect(800, 300, 400, 300));
    EXPECT_EQ(p.Browser()->geometry(), QRect(0, 600, 1200, 300));
    EXPECT_EQ(p.Browser()->m_eventType, EVENT_AF);
    // At the start: column 0, no beat; the window begins at the first beat.
    EXPECT_EQ(p.ColorHistogram()->m_nSelColumn, 0);
    EXPECT_EQ(p.CurrentPosition(), -1);
    EXPECT_EQ(p.RRPeriods().size(), 300u);

    // The first episode's row: column 4 (minute 20) highlighted, the charts and the browser there.
    const int key = 1200 * kAfRate + 100;
    p.EventList()->List()->selectRow(0);
    p.EventList()->OnClickList();
    DeliverPosted();
    EXPECT_EQ(p.CurrentPosition(), key);
    EXPECT_EQ(p.ColorHistogram()->m_nSelRPos, key);
    EXPECT_EQ(p.ColorHistogram()->m_nSelColumn, 4);
    EXPECT_EQ(p.Browser()->m_nPosition, key);
    EXPECT_EQ(p.RRWave()->m_vRRPeriods, p.RRPeriods());
    EXPECT_EQ(p.RRWave()->m_startTime.Format("%H:%M:%S", nullptr), "10:20:00");
    EXPECT_EQ(p.RRHistogram()->Counts(), (std::map<int, int>{{33, 301}}));
    reviewkit::GrabToPng(&p, "af-page");

    // A click in the colour histogram moves the page to the beat it picks.
    intptr_t result = 0;
    p.OnWindowMessage(WM_HOLTER_RRCOLOR_SELECT, 10, 3000 * kAfRate + 100, result);
    EXPECT_EQ(p.CurrentPosition(), 3000 * kAfRate + 100);
    EXPECT_EQ(p.Browser()->m_nPosition, 3000 * kAfRate + 100);
    EXPECT_EQ(p.RRPeriods().size(), 301u);

    // Refresh keeps the position; the colour histogram goes back to column 0.
    p.UpdateWnd();
    EXPECT_EQ(p.CurrentPosition(), 3000 * kAfRate + 100);
    EXPECT_EQ(p.ColorHistogram()->m_nSelColumn, 0);
    ASSERT_TRUE(WaitFor([&] { return !p.ColorHistogram()->IsCalculating(); }));

    // The browser's enlarged layout takes the page; back to normal shows the others again.
    p.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 0, 0, result);
    EXPECT_EQ(p.Browser()->geometry(), QRect(0, 0, 1200, 900));
    EXPECT_FALSE(p.ColorHistogram()->isVisible());
    EXPECT_FALSE(p.EventList()->isVisible());
    p.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1, 0, result);
    EXPECT_EQ(p.Browser()->geometry(), QRect(0, 600, 1200, 300));
    EXPECT_TRUE(p.RRHistogram()->isVisible());

    // Resizing the page does not move its children.
    p.resize(1000, 700);
    EXPECT_EQ(p.RRWave()->geometry(), QRect(400, 300, 400, 300));
}

TEST_F(AFPage, PanelModuleFourMakesTheAFPage)
{
    OpenCase(3, kAfRate, 600);
    const ModulePageFactory factory = GetPanelPageFactory(PANEL_AF);
    ASSERT_TRUE(factory);
    QWidget panel;
    panel.resize(1000, 800);
    std::unique_ptr<IModulePage> made = factory(&panel);
    ASSERT_NE(made, nullptr);
    auto* af = qobject_cast<CDlgAFMain*>(made->Window());
    ASSERT_NE(af, nullptr);
    af->resize(900, 600);
    made->SetUp();
    EXPECT_NE(af->Browser(), nullptr);
    made->UpdateWnd();
    made->Rest();
    made.reset();
    WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; });
}

TEST_F(AFPage, AnalysisPanelShowsTheAFPageAndRefreshesItOnItsFlag)
{
    OpenCase(3, kAfRate, 3600);
    AddBeats(Regular(128, kAfRate, 600 * kAfRate));
    CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_EVENT, 0);
    {
        CDlgAnalysisModulePanel panel;
        panel.OnInitDialog();  // the hub's analysis panel from here on
        panel.OnModuleButton(PANEL_AF);
        ASSERT_NE(panel.Page(PANEL_AF), nullptr);
        auto* af = qobject_cast<CDlgAFMain*>(panel.Page(PANEL_AF)->Window());
        ASSERT_NE(af, nullptr);
        EXPECT_EQ(af->geometry(), panel.PageRect());
        EXPECT_EQ(af->GetBKColor(), kPanelPageBackground);
        ASSERT_NE(af->Browser(), nullptr);  // set up once, on its first showing
        const int generation = af->ColorHistogram()->Generation();
        // Flag 9 set by an edit: the panel refreshes the page (a new colour worker) and clears it.
        CHolterUpdate::GetInstance()->SetWndState(WND_AF, 1);
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
        EXPECT_EQ(af->ColorHistogram()->Generation(), generation + 1);
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_AF), 0);
        // Without the flag only shown again.
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
        EXPECT_EQ(af->ColorHistogram()->Generation(), generation + 1);
        WaitFor([&] { return !af->ColorHistogram()->IsCalculating(); });
        reviewkit::GrabToPng(&panel, "af-analysis-panel");
        panel.DestroyWindow();
    }
    ASSERT_TRUE(WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; }));
}

}  // namespace
