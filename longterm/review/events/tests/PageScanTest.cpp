// The page scan: its geometry by table, then the wave and the page as real windows offscreen on
// a sparse recording with beats put straight into the engine (one a second), opened as the
// case beginning 2023-05-01 10:00:00; and the page as module 4 of the module window.
#include "ReviewFixture.h"

#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterEvents/DlgPageScanFrame.h>
#include <HolterEvents/DlgPageScanWave.h>
#include <HolterEvents/PageScanGeometry.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterEngine/HolterDataGetSingleton.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace holter_review;
using namespace pagescan;

namespace {

// ---- geometry ----

TEST(PageScanGeometry, PageLengthsGiveRowsAndSecondsPerRow)
{
    struct Case {
        int minutes, rows, seconds;
    };
    for (const Case& c : {Case{2, 4, 30}, Case{4, 8, 30}, Case{10, 10, 60}, Case{15, 15, 60}, Case{20, 20, 60},
                          Case{25, 20, 75}, Case{30, 20, 90}, Case{7, 20, 90}}) {
        const PageLength length = PageLengthOf(c.minutes);
        EXPECT_EQ(length.rows, c.rows) << c.minutes;
        EXPECT_EQ(length.secondsPerRow, c.seconds) << c.minutes;
    }
}

TEST(PageScanGeometry, RowStartsBeginExactlyAtTheFirstRow)
{
    // No extra sample: row 0 of first row 3 at 256 Hz and 60 s starts at 46080.
    EXPECT_EQ(RowStarts(256, 3, 60, 3), (std::vector<int>{46080, 61440, 76800}));
    EXPECT_EQ(RowStarts(128, 0, 30, 2), (std::vector<int>{0, 3840}));
    // A 24-hour recording at 128 Hz: the last row of the last page stays inside an int.
    EXPECT_EQ(RowStarts(128, 1420, 60, 20).back(), 128 * 60 * 1439);
}

TEST(PageScanGeometry, ScrollRangeCoversTheRecordingAndAShortOneIsOnePage)
{
    struct Case {
        int64_t bytes;
        int rate, channels, secondsPerRow, rowsPerPage;
        int maximum;
    };
    const int64_t day = int64_t{86400} * 128 * 3 * 2;
    for (const Case& c : {Case{day, 128, 3, 60, 20, 1420}, Case{day, 128, 3, 75, 20, 1152 - 20},
                          Case{day + 5, 128, 3, 90, 20, 960 - 20}, Case{int64_t{300} * 128 * 3 * 2, 128, 3, 60, 20, 0},
                          Case{0, 128, 3, 60, 20, 0}, Case{day, 0, 3, 60, 20, 0}}) {
        const int rows = TotalRows(RecordingSeconds(c.bytes, c.rate, c.channels), c.secondsPerRow);
        EXPECT_EQ(ScrollMaximum(rows, c.rowsPerPage), c.maximum) << c.bytes << " " << c.secondsPerRow;
    }
    // 61 seconds in rows of 60 s: two rows (rounded up).
    EXPECT_EQ(TotalRows(61, 60), 2);
}

TEST(PageScanGeometry, RowsOfAPointAreClampedOnlyWhenAsked)
{
    struct Case {
        int y;
        bool clamp;
        int row;
    };
    for (const Case& c : {Case{0, true, 0}, Case{29, true, 0}, Case{30, true, 1}, Case{599, true, 19},
                          Case{600, true, 19}, Case{650, true, 19}, Case{650, false, 21}, Case{-5, false, -1},
                          Case{-5, true, 0}})
        EXPECT_EQ(RowOfY(c.y, 30, 20, c.clamp), c.row) << c.y;
    EXPECT_EQ(RowOfY(100, 0, 20, true), 0);
}

TEST(PageScanGeometry, FourPixelsAreAClickAndFiveADrag)
{
    EXPECT_TRUE(IsClick(100, 40, 104, 44, 1, 1));
    EXPECT_FALSE(IsClick(100, 40, 105, 40, 1, 1));
    EXPECT_FALSE(IsClick(100, 40, 100, 45, 1, 1));
    EXPECT_FALSE(IsClick(100, 58, 100, 61, 1, 2));
}

TEST(PageScanGeometry, DragOverRowsGivesPartialEndsAndWholeRowsBetweenInBothDirections)
{
    // Rows of 30 px in [0, 1000]: from the middle of row 2 to the middle of row 5.
    const RowSpans expected{{2, {300, 1000}}, {3, {0, 1000}}, {4, {0, 1000}}, {5, {0, 600}}};
    EXPECT_EQ(DragBands(300, 75, 600, 165, 30, 20, 0, 1000), expected);
    EXPECT_EQ(DragBands(600, 165, 300, 75, 30, 20, 0, 1000), expected);
    // Within one row: the two x in order.
    EXPECT_EQ(DragBands(700, 75, 200, 80, 30, 20, 0, 1000), (RowSpans{{2, {200, 700}}}));
    // An end below the last row counts in the last row; the band follows the pointer.
    EXPECT_EQ(DragBands(900, 575, 1200, 700, 30, 20, 0, 1000), (RowSpans{{19, {900, 1200}}}));
}

TEST(PageScanGeometry, BeatBandIsTwoTenthsOfASecondEachSideInsideTheRow)
{
    // 128 Hz, 7.68 samples a pixel, one point a pixel: 0.2 s = 25.6 samples = 3.33 px -> 3.
    EXPECT_EQ(BeatBand(500, 128, 1.0f, 7.68f, 0, 1000), (Span{497, 503}));
    EXPECT_EQ(BeatBand(1, 128, 1.0f, 7.68f, 0, 1000), (Span{0, 4}));
    EXPECT_EQ(BeatBand(999, 128, 1.0f, 7.68f, 0, 1000), (Span{996, 1000}));
    EXPECT_EQ(BeatBand(500, 128, 1.0f, 0.0f, 0, 1000), (Span{500, 500}));
}

// Rows of `points` points with beats at the given (row, column, R) places.
std::vector<SWaveData> RowsWithBeats(int rows, int points, const std::vector<std::array<int, 3>>& beats)
{
    std::vector<SWaveData> out(static_cast<size_t>(rows), SWaveData(static_cast<size_t>(points)));
    for (const auto& [row, column, r] : beats) {
        tagWaveData& point = out[static_cast<size_t>(row)][static_cast<size_t>(column)];
        point.BeatFlag = 1;
        point.BeatPos = r;
    }
    return out;
}

TEST(PageScanGeometry, AnEventAcrossARowEndGivesANamedBarAndAnUnnamedContinuation)
{
    // Two rows of 100 points at 2 px a point; an event [1000, 3000) covers beats 1000..2500.
    const std::vector<SWaveData> rows =
        RowsWithBeats(2, 100, {{0, 10, 500}, {0, 50, 1000}, {0, 80, 1500}, {1, 5, 2500}, {1, 40, 3000}, {1, 70, 3500}});
    int lookups = 0;
    const EventLookup lookup = [&lookups](int p, SEvent& event) {
        ++lookups;
        if (p < 1000 || p >= 3000)
            return false;
        event.Type = EVENT_V_RUN;
        event.Begin = 1000;
        event.End = 3000;
        return true;
    };
    RowBars bars;
    std::vector<SEvent> events;
    BuildBars(rows, {}, 2.0f, 0, 200, lookup, bars, events);
    ASSERT_EQ(bars.size(), 2u);
    ASSERT_EQ(bars[0].size(), 1u);
    EXPECT_EQ(bars[0][0].type, EVENT_V_RUN);
    EXPECT_EQ(bars[0][0].left, 100);
    EXPECT_EQ(bars[0][0].right, 200);
    ASSERT_EQ(bars[1].size(), 1u);
    EXPECT_EQ(bars[1][0].type, 0);
    EXPECT_EQ(bars[1][0].left, 0);
    EXPECT_EQ(bars[1][0].right, 80);  // the first beat at or past the event's end
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Begin, 1000);
    // Beats inside the event are not looked up; the beat that ends it is looked up again.
    EXPECT_EQ(lookups, 4);
}

TEST(PageScanGeometry, BarsEndWithTheRecording)
{
    // Rows of 60 s at 128 Hz (7680 samples), 100 points at 2 px in [0, 200]; the recording
    // ends 30 s into row 1 (11520 samples). Every beat is a one-beat event, as on a paced card.
    const std::vector<int> starts = RowStarts(128, 0, 60, 4);
    const std::vector<int> ends = RowEnds(starts, 7680, 11520, 0, 200);
    EXPECT_EQ(ends, (std::vector<int>{200, 100, 0, 0}));
    EXPECT_EQ(RowEnds(starts, 7680, int64_t{7680} * 4, 0, 200), (std::vector<int>(4, 200)));
    EXPECT_EQ(RowEnds(starts, 7680, 0, 0, 200), (std::vector<int>(4, 0)));
    const EventLookup everyBeat = [](int p, SEvent& event) {
        event.Type = EVENT_PACE_ATRIAL;
        event.Begin = p;
        event.End = p + 1;
        return true;
    };
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> beats;
        RowBars expected;
    };
    for (const Case& c : {
             // The last event's bar ends at the recording's end; rows 2 and 3 stay empty.
             Case{"last beat inside", {{0, 50, 3840}, {1, 10, 8448}, {1, 40, 10752}},
                  RowBars{{0, {{EVENT_PACE_ATRIAL, 100, 200}}}, {1, {{0, 0, 20}, {EVENT_PACE_ATRIAL, 20, 80}, {EVENT_PACE_ATRIAL, 80, 100}}}}},
             // A bar open at the end of a full row goes on in the next row up to the recording's end.
             Case{"last beat in a full row", {{0, 90, 6912}},
                  RowBars{{0, {{EVENT_PACE_ATRIAL, 180, 200}}}, {1, {{0, 0, 100}}}}},
             // A beat shown past the recording's end (a stray mark) starts no bar.
             Case{"beat past the end", {{1, 60, 12288}, {2, 5, 15744}}, RowBars{}},
         }) {
        std::vector<SWaveData> rows = RowsWithBeats(4, 100, c.beats);
        RowBars bars;
        std::vector<SEvent> events;
        BuildBars(rows, ends, 2.0f, 0, 200, everyBeat, bars, events);
        EXPECT_EQ(bars.size(), c.expected.size()) << c.what;
        for (const auto& [row, expected] : c.expected) {
            ASSERT_EQ(bars[row].size(), expected.size()) << c.what << " row " << row;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(bars[row][i].type, expected[i].type) << c.what << " row " << row << " bar " << i;
                EXPECT_EQ(bars[row][i].left, expected[i].left) << c.what << " row " << row << " bar " << i;
                EXPECT_EQ(bars[row][i].right, expected[i].right) << c.what << " row " << row << " bar " << i;
            }
        }
    }
}

TEST(PageScanGeometry, SelectedPartsAreTheBarsInsideTheBandOfTheirRow)
{
    const RowBars bars{{0, {{10, 100, 200}, {12, 300, 400}, {10, 600, 700}, {11, 800, 900}}}, {1, {{10, 0, 50}}}};
    // Bar inside the band, band inside a bar, overlap on the left and on the right; row 1 has no band.
    const RowSpans bands{{0, {150, 650}}};
    const std::map<int, std::vector<Span>> expected{{0, {{150, 200}, {300, 400}, {600, 650}}}};
    EXPECT_EQ(SelectedParts(bars, bands), expected);
    EXPECT_EQ(SelectedParts(bars, RowSpans{{0, {320, 340}}}), (std::map<int, std::vector<Span>>{{0, {{320, 340}}}}));
    EXPECT_TRUE(SelectedParts(bars, RowSpans{{0, {450, 550}}}).empty());
}

TEST(PageScanGeometry, NearestBeatPrefersTheRightOnTiesAndSearchesLeftPastTheRowEnd)
{
    const SWaveData row = RowsWithBeats(1, 100, {{0, 20, 2000}, {0, 40, 4000}})[0];
    struct Case {
        int column;
        int rpos, offset;
    };
    for (const Case& c : {Case{0, 2000, 20}, Case{20, 2000, 0}, Case{30, 4000, 10}, Case{29, 2000, -9},
                          Case{31, 4000, 9}, Case{99, 4000, -59}, Case{150, 4000, -110}, Case{-3, 2000, 23}}) {
        const NearestBeat beat = FindNearestBeat(row, c.column);
        ASSERT_TRUE(beat.found) << c.column;
        EXPECT_EQ(beat.rpos, c.rpos) << c.column;
        EXPECT_EQ(beat.offset, c.offset) << c.column;
    }
    EXPECT_FALSE(FindNearestBeat(SWaveData(50), 10).found);
    EXPECT_FALSE(FindNearestBeat(SWaveData{}, 0).found);
}

TEST(PageScanGeometry, TimesOfDayAndTrendMinutesGiveTheTopRow)
{
    const int64_t ten = int64_t{10} * 3600000;
    // 20-minute pages (60-s rows), begun at 10:00:00.
    EXPECT_EQ(RowOfTimeOfDay(ten, ten + 1800000, 60, 0), 30);
    EXPECT_EQ(RowOfTimeOfDay(ten, ten - 1800000, 60, 0), 1410);  // 23.5 h later
    // Already at that row with the time inside it: the next row.
    EXPECT_EQ(RowOfTimeOfDay(ten, ten + 1830000, 60, 30), 31);
    EXPECT_EQ(RowOfTimeOfDay(ten, ten + 1800000, 60, 30), 30);
    EXPECT_EQ(RowOfTimeOfDay(ten, ten + 1830000, 75, 0), 24);
    // A begin time at 10:00:45 and minute 2 in rows of 30 s.
    EXPECT_EQ(RowOfMinute(45, 2, 30), 5);
    EXPECT_EQ(PlayPeriodMs(1), 1000);
    EXPECT_EQ(PlayPeriodMs(10), 100);
}

// ---- the wave and the page on a small case ----

constexpr int kRate = 128;
constexpr int kClientWidth = 1000;
constexpr int kClientHeight = 600;  // 30-px rows at 20 rows

class PageScan : public reviewtest::SmallCase {
protected:
    void TearDown() override
    {
        pageWave.reset();
        frame.reset();
        SmallCase::TearDown();
    }

    // A case of `minutes` with a beat every second (R at 64 + 128 k).
    void OpenBeatCase(int64_t minutes)
    {
        OpenCase(3, kRate, minutes * 60);
        AddBeats(Regular(64, kRate, static_cast<int>(minutes * 60 * kRate) - 1));
    }

    CDlgPageScanWave& MakePageWave()
    {
        parent = std::make_unique<reviewtest::MessageLog>();
        pageWave = std::make_unique<CDlgPageScanWave>(parent.get());
        const auto* bar = pageWave->findChild<QScrollBar*>(QStringLiteral("scroll_vert"));
        pageWave->resize(kClientWidth + (bar ? bar->sizeHint().width() : 0), kClientHeight);
        pageWave->InitWave();
        pageWave->CalcScale();
        pageWave->LoadPage();
        return *pageWave;
    }

    CDlgPageScanFrame& MakeFrame(int width = 1400, int height = 900)
    {
        parent = std::make_unique<reviewtest::MessageLog>();
        frame = std::make_unique<CDlgPageScanFrame>(parent.get());
        frame->resize(width, height);
        frame->Create(IDD_PAGE_SCAN, parent.get());
        frame->CreateSubWnd();
        return *frame;
    }

    static void Click(CDlgPageScanWave& w, QPoint at)
    {
        w.OnLButtonDown(at);
        w.OnLButtonUp(at);
    }
    static void Drag(CDlgPageScanWave& w, QPoint from, QPoint to)
    {
        w.OnLButtonDown(from);
        w.OnMouseMove(to);
        w.OnLButtonUp(to);
    }
    // The ST episode of any lead that begins at `begin`.
    static bool StEventAt(int begin, SEvent* found = nullptr)
    {
        for (int lead = 0; lead < 3; ++lead)
            for (int type : {EVENT_ST_ELEVATION, EVENT_ST_DEPRESSION}) {
                SEvent event;
                SEvent* out = &event;
                if (CHolterDataGetSingleton::GetInstance()->GetEventInfo(&out, begin, static_cast<EEventType>(type),
                                                                         static_cast<EWaveType>(lead)) &&
                    event.Begin == begin) {
                    if (found != nullptr)
                        *found = event;
                    return true;
                }
            }
        return false;
    }

    std::unique_ptr<CDlgPageScanWave> pageWave;
    std::unique_ptr<CDlgPageScanFrame> frame;
};

TEST_F(PageScan, RowsAreReadFromTheRowStartsWithOnePointAColumnAndTheirBeats)
{
    OpenBeatCase(60);
    CDlgPageScanWave& w = MakePageWave();
    ASSERT_EQ(w.Rows().size(), 20u);
    // One point a column (the reader closes every point but the window's last).
    const size_t points = w.Rows().front().size();
    EXPECT_GE(points, static_cast<size_t>(kClientWidth - 1));
    EXPECT_LE(points, static_cast<size_t>(kClientWidth));
    EXPECT_FLOAT_EQ(w.SamplesPerPixel(), 7.68f);
    EXPECT_FLOAT_EQ(w.PixelsPerPoint(), static_cast<float>(kClientWidth) / static_cast<float>(points));
    EXPECT_EQ(w.ScrollMax(), 40);
    // Row 3 holds the beats of seconds 180..239: the first at 180 s + 64 samples.
    int first = -1;
    int count = 0;
    for (const tagWaveData& point : w.Rows()[3])
        if (point.BeatFlag != 0) {
            if (first < 0)
                first = point.BeatPos;
            ++count;
        }
    EXPECT_EQ(first, 180 * kRate + 64);
    EXPECT_EQ(count, 60);
    reviewkit::GrabToPng(&w, "page-scan-wave");
}

TEST_F(PageScan, ClickSelectsTheNearestBeatAndReportsIt)
{
    OpenBeatCase(60);
    CDlgPageScanWave& w = MakePageWave();
    // Column 2 of row 1 lies before the row's first beat (column 8): that beat is chosen.
    Click(w, QPoint(2, 40));
    DeliverPosted();
    EXPECT_TRUE(w.IsClickSelection());
    EXPECT_EQ(w.SelectedBeat(), 60 * kRate + 64);
    ASSERT_EQ(w.Bands().size(), 1u);
    EXPECT_EQ(w.Bands().begin()->first, 1);
    ASSERT_EQ(parent->Count(WM_HOLTER_PAGESCAN_BEAT), 1);
    EXPECT_EQ(parent->lParams.back(), 60 * kRate + 64);
    // A 4-px move is still a click, 5 px a drag.
    w.OnLButtonDown(QPoint(500, 40));
    w.OnLButtonUp(QPoint(504, 44));
    EXPECT_TRUE(w.IsClickSelection());
    w.OnLButtonDown(QPoint(500, 40));
    w.OnLButtonUp(QPoint(505, 40));
    EXPECT_FALSE(w.IsClickSelection());
    EXPECT_EQ(w.Bands().at(1), (Span{500, 505}));
}

TEST_F(PageScan, DragOverRowsRelabelsTheBeatsBetweenItsEndsThroughTheEngine)
{
    OpenBeatCase(60);
    CDlgPageScanWave& w = MakePageWave();
    Drag(w, QPoint(300, 75), QPoint(600, 165));
    EXPECT_FALSE(w.IsClickSelection());
    const RowSpans expected{{2, {300, kClientWidth}}, {3, {0, kClientWidth}}, {4, {0, kClientWidth}}, {5, {0, 600}}};
    EXPECT_EQ(w.Bands(), expected);
    int lo = 0;
    int hi = 0;
    ASSERT_TRUE(w.SelectionRange(lo, hi));
    // The beats nearest the two ends: within half a beat interval of their samples.
    EXPECT_LE(std::abs(lo - (2 * 7680 + 300 * 768 / 100)), kRate / 2);
    EXPECT_LE(std::abs(hi - (5 * 7680 + 600 * 768 / 100)), kRate / 2);
    w.OnCommand(ID_RELABEL_FIRST + TEMPLATE_V);
    for (const auto& [r, type] : StoredBeats())
        ASSERT_EQ(type, r >= lo && r <= hi ? TEMPLATE_V : TEMPLATE_N) << r;
    // The artefact relabel of the page's button goes through the same command.
    w.OnChangeTemplate(ID_RELABEL_FIRST + TEMPLATE_X);
    EXPECT_EQ(reviewtest::TypeAt(lo), TEMPLATE_X);
}

TEST_F(PageScan, EventBarsFollowTheEngineAcrossRowEnds)
{
    OpenBeatCase(60);
    // A ventricular run from second 50 to second 70 crosses the end of row 0.
    SPVCEvent run;
    run.Type = EVENT_V_RUN;
    run.Begin = 50 * kRate + 64;
    run.End = 70 * kRate + 64;
    CHolterDataGetSingleton::GetInstance()->InsertEvent(&run, false);
    CDlgPageScanWave& w = MakePageWave();
    ASSERT_EQ(w.Bars().count(0), 1u);
    ASSERT_EQ(w.Bars().count(1), 1u);
    const Bar named = w.Bars().at(0).back();
    const Bar continued = w.Bars().at(1).front();
    EXPECT_EQ(named.type, EVENT_V_RUN);
    EXPECT_EQ(named.right, kClientWidth);
    EXPECT_NEAR(named.left, (50 * kRate + 64) * 100 / 768, 1);
    EXPECT_EQ(continued.type, 0);
    EXPECT_EQ(continued.left, 0);
    EXPECT_NEAR(continued.right, (10 * kRate + 64) * 100 / 768, 1);
    ASSERT_EQ(w.PageEvents().size(), 1u);

    // A drag over part of the bar: the part inside the band is selected and the menu modifies.
    Drag(w, QPoint(700, 10), QPoint(900, 10));
    ASSERT_EQ(w.SelectedPartsOf().count(0), 1u);
    int chosen = 0;
    w.SetMenuRunner([&chosen](QMenu& menu, QPoint) {
        const QList<QAction*> actions = menu.actions();
        EXPECT_TRUE(actions[2]->isEnabled());
        EXPECT_TRUE(actions[3]->isEnabled());
        EXPECT_FALSE(actions[4]->isEnabled());
        chosen = 1;
        return 36201u + 8;  // 36209: ventricular bigeminy (13)
    });
    w.OnContextMenu(QPoint(800, 10));
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(w.InsertMode());
    std::vector<SEvent*> events;
    ASSERT_TRUE(CHolterDataGetSingleton::GetInstance()->GetEvent(events, EVENT_V_BIGEMINY));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front()->Begin, run.Begin);
    // Reloaded, the bar carries the new type; deleting it leaves no bar.
    w.LoadPage();
    EXPECT_EQ(w.Bars().at(0).back().type, EVENT_V_BIGEMINY);
    w.CalcSelectedParts();
    w.OnCommand(ID_PAGE_SCAN_DELETE_EVENTS);
    w.LoadPage();
    EXPECT_TRUE(w.Bars().empty());
}

TEST_F(PageScan, MenuListsTemplatesWithArtefactLastAndGreysByTheSelection)
{
    OpenBeatCase(60);
    CDlgPageScanWave& w = MakePageWave();
    Click(w, QPoint(300, 40));
    std::unique_ptr<QMenu> menu = w.BuildContextMenu();
    const QList<QAction*> top = menu->actions();
    ASSERT_EQ(top.size(), 5);
    ASSERT_NE(top[0]->menu(), nullptr);
    EXPECT_TRUE(top[1]->isSeparator());
    ASSERT_NE(top[2]->menu(), nullptr);
    EXPECT_EQ(top[3]->data().toUInt(), ID_PAGE_SCAN_DELETE_EVENTS);
    ASSERT_NE(top[4]->menu(), nullptr);
    std::vector<unsigned> ids;
    // (A user template sub-menu may follow them.)
    for (QAction* a : top[0]->menu()->actions())
        if (!a->isSeparator() && a->menu() == nullptr)
            ids.push_back(a->data().toUInt());
    std::vector<unsigned> expected;
    for (int t : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 3})
        expected.push_back(ID_RELABEL_FIRST + static_cast<unsigned>(t));
    EXPECT_EQ(ids, expected);
    // After a click only the relabel is offered.
    EXPECT_FALSE(top[2]->isEnabled());
    EXPECT_FALSE(top[3]->isEnabled());
    EXPECT_FALSE(top[4]->isEnabled());
    // A drag without events: insert mode.
    Drag(w, QPoint(100, 40), QPoint(400, 40));
    menu = w.BuildContextMenu();
    EXPECT_TRUE(w.InsertMode());
    EXPECT_FALSE(menu->actions()[2]->isEnabled());
    EXPECT_FALSE(menu->actions()[3]->isEnabled());
    EXPECT_TRUE(menu->actions()[4]->isEnabled());
    // Twelve categories first; ST elevation and depression share one entry.
    const QList<QAction*> categories = menu->actions()[4]->menu()->actions();
    ASSERT_GE(categories.size(), 12);
    ASSERT_NE(categories[3]->menu(), nullptr);
    ASSERT_EQ(categories[3]->menu()->actions().size(), 1);
    EXPECT_EQ(categories[3]->menu()->actions()[0]->data().toUInt(), ID_INSERT_ST);
}

TEST_F(PageScan, InsertOverADragAndStThroughItsDialog)
{
    OpenBeatCase(60);
    CDlgPageScanWave& w = MakePageWave();
    Drag(w, QPoint(100, 40), QPoint(400, 40));
    int lo = 0;
    int hi = 0;
    ASSERT_TRUE(w.SelectionRange(lo, hi));
    w.SetMenuRunner([](QMenu&, QPoint) { return 36201u; });  // type 1
    w.OnContextMenu(QPoint(200, 40));
    EXPECT_TRUE(w.Bands().empty());
    std::vector<SEvent*> events;
    ASSERT_TRUE(CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(1)));
    EXPECT_EQ(events.front()->Begin, lo);
    EXPECT_EQ(events.front()->End, hi);

    // ST: cancelled inserts nothing, confirmed inserts the depression on the wave's lead.
    Drag(w, QPoint(100, 100), QPoint(400, 100));
    ASSERT_TRUE(w.SelectionRange(lo, hi));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDlgAddSTEvent*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->OnBnClickedCancel();
    });
    w.SetMenuRunner([](QMenu&, QPoint) { return ID_INSERT_ST; });
    w.OnContextMenu(QPoint(200, 100));
    EXPECT_FALSE(StEventAt(lo));
    Drag(w, QPoint(100, 100), QPoint(400, 100));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDlgAddSTEvent*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->FindChildById<QLineEdit>(IDC_ST_LEVEL)->setText(QStringLiteral("-1.5"));
        dialog->OnBnClickedOk();
    });
    w.OnContextMenu(QPoint(200, 100));
    SEvent st;
    ASSERT_TRUE(StEventAt(lo, &st));
    EXPECT_EQ(st.Type, EVENT_ST_DEPRESSION);
    EXPECT_EQ(st.Begin, lo);
    EXPECT_EQ(st.End, hi);
}

TEST_F(PageScan, ViewOnlyCaseOpensNoMenuAndChangesNothing)
{
    OpenBeatCase(60);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    CDlgPageScanWave& w = MakePageWave();
    Drag(w, QPoint(100, 40), QPoint(400, 40));
    bool opened = false;
    w.SetMenuRunner([&opened](QMenu&, QPoint) {
        opened = true;
        return ID_RELABEL_FIRST + TEMPLATE_V;
    });
    w.OnContextMenu(QPoint(200, 40));
    EXPECT_FALSE(opened);
    const auto before = StoredBeats();
    for (unsigned id : {ID_RELABEL_FIRST + TEMPLATE_X, 36201u, ID_INSERT_USER_EVENT_FIRST, ID_PAGE_SCAN_DELETE_EVENTS})
        w.OnCommand(id);
    EXPECT_EQ(StoredBeats(), before);
    std::vector<SEvent*> events;
    EXPECT_FALSE(CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(1)));
}

TEST_F(PageScan, CommandsWithAnEndWithoutBeatDoNothing)
{
    // Beats only in the first minute: row 5 has none.
    OpenCase(3, kRate, 3600);
    AddBeats(Regular(64, kRate, 60 * kRate));
    CDlgPageScanWave& w = MakePageWave();
    Drag(w, QPoint(100, 10), QPoint(500, 165));
    int lo = 0;
    int hi = 0;
    // The end's row is empty, so the whole drag has no range.
    EXPECT_FALSE(w.SelectionRange(lo, hi));
    const auto before = StoredBeats();
    w.OnCommand(ID_RELABEL_FIRST + TEMPLATE_V);
    EXPECT_EQ(StoredBeats(), before);
}

TEST_F(PageScan, PagingClampsAtBothEndsReloadsAndReports)
{
    OpenBeatCase(60);
    CDlgPageScanWave& w = MakePageWave();
    w.ScrollRows(20, true);
    EXPECT_EQ(w.FirstRow(), 20);
    EXPECT_EQ(parent->Count(WM_HOLTER_PAGESCAN_END), 0);
    w.ScrollRows(20, true);
    w.ScrollRows(20, true);
    EXPECT_EQ(w.FirstRow(), 40);
    EXPECT_EQ(w.ScrollPos(), 40);
    EXPECT_EQ(parent->Count(WM_HOLTER_PAGESCAN_END), 1);
    // The same page, with the first beat of its top row selected and reported.
    DeliverPosted();
    EXPECT_EQ(w.SelectedBeat(), 40 * 60 * kRate + 64);
    EXPECT_EQ(parent->lParams.back(), 40 * 60 * kRate + 64);
    w.ScrollRows(-100, false);
    EXPECT_EQ(w.FirstRow(), 0);
    EXPECT_EQ(parent->Count(WM_HOLTER_PAGESCAN_END), 2);
    // Scroll bar and wheel move one row.
    w.OnVScroll(PageScanScroll::LineDown);
    EXPECT_EQ(w.FirstRow(), 1);
    w.OnMouseWheel(120);
    EXPECT_EQ(w.FirstRow(), 0);
    w.OnVScroll(PageScanScroll::Bottom);
    EXPECT_EQ(w.FirstRow(), 40);
}

TEST_F(PageScan, ShortRecordingIsOnePage)
{
    OpenBeatCase(5);
    CDlgPageScanWave& w = MakePageWave();
    EXPECT_EQ(w.ScrollMax(), 0);
    w.ScrollRows(20, true);
    EXPECT_EQ(w.FirstRow(), 0);
    EXPECT_EQ(parent->Count(WM_HOLTER_PAGESCAN_END), 1);
    // The top row's first beat is still selected.
    EXPECT_EQ(w.SelectedBeat(), 64);
}

TEST_F(PageScan, JumpToTimeCountsTimesOfDayFromTheBeginTime)
{
    OpenBeatCase(24 * 60);
    CDlgPageScanWave& w = MakePageWave();
    const int64_t begin = reviewkit::BeginTime();
    w.JumpToTime(CVelmoraDateTime::AddMilliSecond(begin, 30 * 60000));
    EXPECT_EQ(w.FirstRow(), 30);
    // 09:30:00 is 23.5 hours later: row 1410 (the last page starts at row 1420).
    w.JumpToTime(CVelmoraDateTime::AddMilliSecond(begin, -30 * 60000));
    EXPECT_EQ(w.FirstRow(), 1410);
    w.JumpToMinute(90);
    EXPECT_EQ(w.FirstRow(), 90);
    // Changing the page length to the one set keeps the selection; another clears it.
    Click(w, QPoint(300, 40));
    const int selected = w.SelectedBeat();
    ASSERT_NE(selected, -1);
    w.SetPageMinutes(20);
    EXPECT_EQ(w.SelectedBeat(), selected);
    EXPECT_FALSE(w.Bands().empty());
    w.SetPageMinutes(25);
    EXPECT_EQ(w.SelectedBeat(), -1);
    EXPECT_TRUE(w.Bands().empty());
    EXPECT_EQ(w.SecondsPerRow(), 75);
    EXPECT_EQ(w.ScrollPos(), 90 * 60 / 75);
}

TEST_F(PageScan, PageStartsAtTwentyMinutesAndPagesByItsStep)
{
    OpenBeatCase(24 * 60);
    CDlgPageScanFrame& f = MakeFrame();
    EXPECT_EQ(f.LengthBox()->currentIndex(), 4);
    EXPECT_EQ(f.PageStep(), 20);
    f.OnPageDown();
    EXPECT_EQ(f.Wave()->FirstRow(), 20);
    // 25 minutes: rows of 75 s and 20 a page; the control's time stays on top.
    f.LengthBox()->setCurrentIndex(5);
    EXPECT_EQ(f.PageStep(), 20);
    EXPECT_EQ(f.Wave()->SecondsPerRow(), 75);
    const int before = f.Wave()->FirstRow();
    f.OnPageDown();
    EXPECT_EQ(f.Wave()->FirstRow(), before + 20);
    f.OnPageUp();
    EXPECT_EQ(f.Wave()->FirstRow(), before);
    reviewkit::GrabToPng(&f, "page-scan-page");
}

TEST_F(PageScan, BeatAndTrendAndTimeControlKeepInStep)
{
    OpenBeatCase(24 * 60);
    CDlgPageScanFrame& f = MakeFrame();
    const int64_t begin = reviewkit::BeginTime();
    // A beat picked in the wave: the control shows its time.
    Click(*f.Wave(), QPoint(300, 40));
    DeliverPosted();
    const int beat = f.Wave()->SelectedBeat();
    ASSERT_GT(beat, 0);
    EXPECT_EQ(CVelmoraDateTime::MsOf(f.ShownTime()) / 1000,
              (CVelmoraDateTime::MsOf(begin) + static_cast<int64_t>(beat) * 1000 / kRate) / 1000);
    EXPECT_EQ(f.StoredTime(), begin);
    // A trend minute moves the wave and shows the minute's start.
    intptr_t result = -1;
    f.OnWindowMessage(WM_HOLTER_HRTREND_SELECT, 0, 125, result);
    EXPECT_EQ(f.Wave()->FirstRow(), 125);
    EXPECT_EQ(f.ShownTime(), CVelmoraDateTime::AddMilliSecond(begin, 125 * 60000));
    // A time typed into the control moves the wave to it; the top beat's time is then shown.
    f.TimeControl()->setTime(QTime(12, 0, 0));
    DeliverPosted();
    EXPECT_EQ(f.Wave()->FirstRow(), 120);
    EXPECT_EQ(CVelmoraDateTime::MsOf(f.StoredTime()), 12 * 3600000);
    EXPECT_EQ(CVelmoraDateTime::MsOf(f.ShownTime()) / 1000, 12 * 3600);
}

TEST_F(PageScan, AutomaticPagingPeriodsStopsAndLooks)
{
    OpenBeatCase(60);
    CDlgPageScanFrame& f = MakeFrame();
    f.OnPlayForward();
    EXPECT_TRUE(f.IsPlaying());
    EXPECT_EQ(f.PlayPeriod(), 1000);
    // A slider move takes effect when the slider lets go.
    f.SpeedSlider()->setValue(10);
    EXPECT_EQ(f.PlayPeriod(), 1000);
    f.OnSliderReleased();
    EXPECT_EQ(f.PlayPeriod(), 100);
    // Ticks page forward until the end stops the play.
    f.OnPlayTimer();
    EXPECT_EQ(f.Wave()->FirstRow(), 20);
    f.OnPlayTimer();
    EXPECT_EQ(f.Wave()->FirstRow(), 40);
    EXPECT_TRUE(f.IsPlaying());
    f.OnPlayTimer();
    EXPECT_FALSE(f.IsPlaying());
    EXPECT_EQ(f.PlayPeriod(), 0);
    // Backward, then forward pressed while it runs: stopped, not switched.
    f.OnPlayBackward();
    EXPECT_EQ(f.PlayDirection(), -1);
    f.OnPlayForward();
    EXPECT_FALSE(f.IsPlaying());
    EXPECT_EQ(f.PlayDirection(), -1);
    f.OnPlayForward();
    EXPECT_TRUE(f.IsPlaying());
    f.StopAutoPage();
    EXPECT_FALSE(f.IsPlaying());
}

TEST_F(PageScan, ArtefactButtonRelabelsTheSelectionOnlyWhenTheCaseMayBeEdited)
{
    OpenBeatCase(60);
    CDlgPageScanFrame& f = MakeFrame();
    Click(*f.Wave(), QPoint(300, 40));
    const int beat = f.Wave()->SelectedBeat();
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    f.Button(IDC_PAGE_SCAN_ARTEFACT)->click();
    EXPECT_EQ(reviewtest::TypeAt(beat), TEMPLATE_N);
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    f.Button(IDC_PAGE_SCAN_ARTEFACT)->click();
    EXPECT_EQ(reviewtest::TypeAt(beat), TEMPLATE_X);
}

TEST_F(PageScan, IsModuleFourOfTheModuleWindowAndRestStopsPaging)
{
    OpenBeatCase(60);
    const ModulePageFactory factory = GetModulePageFactory(MODULE_PAGE_SCAN);
    ASSERT_TRUE(factory);
    QWidget host;
    host.resize(1400, 900);
    std::unique_ptr<IModulePage> page = factory(&host);
    auto* scan = qobject_cast<CDlgPageScanFrame*>(page->Window());
    ASSERT_NE(scan, nullptr);
    scan->resize(1400, 900);
    page->SetUp();
    ASSERT_NE(scan->Wave(), nullptr);
    scan->OnPlayForward();
    page->Rest();
    EXPECT_FALSE(scan->IsPlaying());
    // A refresh reloads the wave with the engine's changed beats.
    CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(64, 64 + 10 * kRate, TEMPLATE_V);
    page->UpdateWnd();
    int ventricular = 0;
    for (const tagWaveData& point : scan->Wave()->Rows()[0])
        ventricular += point.BeatFlag != 0 && reviewtest::TypeAt(point.BeatPos) == TEMPLATE_V ? 1 : 0;
    EXPECT_EQ(ventricular, 11);
}

}  // namespace
