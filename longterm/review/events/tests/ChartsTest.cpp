// The review charts: their scales, bins and tick steps by table, and the four charts as real
// windows offscreen on small cases: the RR bar chart's selection and relabel menu behind the edit
// gate, the event histogram's modes, the trend's marker and print margins, the time-of-day
// histogram's minutes, and the selections each hands its owner as a copy.
#include "ReviewFixture.h"

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/DlgEventHistgram.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgTimeEventHis.h>
#include <HolterPageParts/ReviewCharts.h>
#include <TextSweep.h>

#include <platform/ui/DeviceContext.h>

#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace holter_review;
using namespace holter_review::charts;

namespace {

// ---- pure functions ----

TEST(ChartScales, BarLayoutWidensBinsNarrowerThanAPixel)
{
    // The rows go from the plain case to the edges. 480 pixels over 80 bins of 30 give bars of 6.
    // 60 pixels over 80 bins would give 0.75, so the bar is held at 1 pixel and the bin grows to
    // 2400 / 60 = 40. A width of 0 keeps the asked bin of 30, so nothing is divided by it. A range
    // of 10 is shorter than one bin and holds none.
    struct Case {
        int width, xMin, xMax, bin;
        double bar;
        int effective, bins;
    };
    for (const Case& c : {Case{480, 0, 2400, 30, 6.0, 30, 80}, Case{60, 0, 2400, 30, 1.0, 40, 60},
                          Case{0, 0, 2400, 30, 1.0, 30, 80}, Case{480, 0, 10, 30, 1.0, 30, 0}}) {
        const BarLayout layout = CalcBarLayout(c.width, c.xMin, c.xMax, c.bin);
        EXPECT_DOUBLE_EQ(layout.barWidth, c.bar) << c.width;
        EXPECT_EQ(layout.effectiveBin, c.effective) << c.width;
        // The bins are counted with the effective width, not the one asked for: in the 60-pixel
        // row 2400 / 40 gives 60 bins, where the asked 30 would give 80, more than there are
        // pixels.
        EXPECT_EQ(BinCount(c.xMin, c.xMax, layout.effectiveBin), c.bins) << c.width;
    }
}

TEST(ChartScales, CountAxisOfTheBarChart)
{
    // Heights of 201 and 300 aim at ten divisions, 150 at five. The step is a whole number rounded
    // down, so more divisions than aimed at can fit: 37 / 10 gives 3, and 37 / 3 gives 12. Counts
    // below the aimed number raise the axis to it, 3 to 5 and 7 to 10, which keeps the step at 1
    // or more even with no beats at all.
    struct Case {
        int largest, height, yMax, step, divisions;
    };
    for (const Case& c : {Case{37, 150, 37, 7, 5}, Case{37, 300, 37, 3, 12}, Case{3, 150, 5, 1, 5},
                          Case{7, 300, 10, 1, 10}, Case{0, 300, 10, 1, 10}, Case{200, 201, 200, 20, 10}}) {
        const CountAxis axis = CalcCountAxis(c.largest, c.height);
        EXPECT_EQ(axis.yMax, c.yMax) << c.largest << " at " << c.height;
        EXPECT_EQ(axis.yStep, c.step) << c.largest << " at " << c.height;
        EXPECT_EQ(CountDivisions(0, axis.yMax, axis.yStep), c.divisions) << c.largest << " at " << c.height;
    }
}

TEST(ChartScales, IntervalRangeFollowsTheLargestBinUpTo5000)
{
    // The range ends at the right edge of the largest bin: (99 + 1) * 30 = 3000. Bin 199 would end
    // at 6000 and is cut to 5000. Bin 10 ends at 330 and bin 79 at exactly 2400, so both keep the
    // default range.
    EXPECT_EQ(AutoIntervalXMax(99, 30, 2400), 3000);
    EXPECT_EQ(AutoIntervalXMax(199, 30, 2400), 5000);
    EXPECT_EQ(AutoIntervalXMax(10, 30, 2400), 2400);
    EXPECT_EQ(AutoIntervalXMax(79, 30, 2400), 2400);
}

TEST(ChartScales, BarHeightsAreNotRoundedToEmptyOrFull)
{
    // 3 of 10 on a chart from 20 to 220: 60 pixels high.
    EXPECT_EQ(BarTop(3, 0, 10, 20, 220), 160);
    // The ends are exact: a count equal to the axis maximum touches the top at 20, and a count of
    // 0 stays on the base line at 220. Dividing 3 by 10 in whole numbers first would have put the
    // bar above on the base line as well.
    EXPECT_EQ(BarTop(10, 0, 10, 20, 220), 20);
    EXPECT_EQ(BarTop(0, 0, 10, 20, 220), 220);
}

TEST(ChartScales, BinUnderX)
{
    // Bars of 6 pixels from x 40: bin 0 holds 41..46, bin 1 47..52.
    EXPECT_EQ(BinUnderX(40, 40, 6.0, 80, false), -1);
    // Pixel 40 is the axis itself, so the first bar starts one pixel to the right of it and ends
    // on 46, its last pixel included.
    EXPECT_EQ(BinUnderX(41, 40, 6.0, 80, false), 0);
    EXPECT_EQ(BinUnderX(46, 40, 6.0, 80, false), 0);
    EXPECT_EQ(BinUnderX(45, 40, 6.0, 80, true), 0);
    EXPECT_EQ(BinUnderX(46, 40, 6.0, 80, true), -1);  // dragging left the right edge is outside
    EXPECT_EQ(BinUnderX(47, 40, 6.0, 80, false), 1);
    // x 523 lies just past the last bar, which ends at 40 + 80 * 6 = 520. The result is -1, not
    // the index 80, which would run over the end of the counts.
    EXPECT_EQ(BinUnderX(40 + 80 * 6 + 3, 40, 6.0, 80, false), -1);
    // Any x inside a bar leads to that bar's last pixel: 43 is in bin 0, which ends at 40 + 6 =
    // 46.
    EXPECT_EQ(BinRightEdge(43, 40, 6.0), 46);
}

TEST(ChartScales, EventHistogramAxes)
{
    // The step is a quarter of the span, rounded down. Mode 1 starts at 0: 123 gives an axis to
    // 130 with step 130 / 4 = 32. Mode 0 ends on a multiple of four, 11 giving 12. Mode 2 follows
    // both ends of the data: -15..20 becomes -16..21 with step 37 / 4 = 9, and the single value 7
    // is widened to 4..10. With no events each mode falls back to a fixed axis, so the span and
    // the step stay above 0.
    struct Case {
        int mode;
        bool any;
        int smallest, largest;
        ValueAxis axis;
    };
    for (const Case& c : {Case{1, true, 81, 123, {0, 130, 32}}, Case{1, false, 0, 0, {0, 1500, 300}},
                          Case{0, true, 1, 2, {0, 4, 1}}, Case{0, true, 3, 11, {0, 12, 3}},
                          Case{0, false, 0, 0, {0, 4, 1}}, Case{2, true, -15, 20, {-16, 21, 9}},
                          Case{2, true, 7, 7, {4, 10, 1}}, Case{2, false, 0, 0, {0, 4, 1}}}) {
        const ValueAxis a = CalcValueAxis(c.mode, c.any, c.smallest, c.largest);
        EXPECT_EQ(a.xMin, c.axis.xMin) << c.mode << " " << c.smallest << ".." << c.largest;
        EXPECT_EQ(a.xMax, c.axis.xMax) << c.mode << " " << c.smallest << ".." << c.largest;
        EXPECT_EQ(a.xStep, c.axis.xStep) << c.mode << " " << c.smallest << ".." << c.largest;
    }
    // One event type for each mode, since the type alone decides how its values are read and which
    // of the axes above it gets.
    EXPECT_EQ(EventHistogramMode(EVENT_ST_ELEVATION), 2);
    EXPECT_EQ(EventHistogramMode(EVENT_V_BIGEMINY), 0);
    EXPECT_EQ(EventHistogramMode(EVENT_FASTEST_HR), 1);
    // The count axis has at least four units: 3 is raised to 4 with step 1, while 10 gives the
    // step 10 / 4 = 2, rounded down.
    EXPECT_EQ(CalcQuarterAxis(3).yMax, 4);
    EXPECT_EQ(CalcQuarterAxis(3).yStep, 1);
    EXPECT_EQ(CalcQuarterAxis(10).yStep, 2);
}

TEST(ChartScales, IntervalValues)
{
    // The result is in units of 10 ms, cut and not rounded: 815 ms gives 81. The interval is in
    // samples, so the rate matters: 104 samples at 128 Hz last 812.5 ms and land on 81 too. A rate
    // of 0 gives -1, as no duration can be worked out.
    EXPECT_EQ(RRValue(815, 1000), 81);
    EXPECT_EQ(RRValue(1230, 1000), 123);
    EXPECT_EQ(RRValue(104, 128), 81);  // 812 ms
    EXPECT_EQ(RRValue(100, 0), -1);
    // 75 beats/min is an RR of 800 ms whatever the sample rate.
    EXPECT_EQ(HeartRateValue(75), 80);
    // A heart rate of 0 has no interval, so it gives the same -1 as a missing sample rate and is
    // kept apart from real values.
    EXPECT_EQ(HeartRateValue(0), -1);
}

TEST(ChartScales, MinuteOfASamplePosition)
{
    // The position is first rounded to a whole second and the minute taken from that. At 256 Hz,
    // 15104 is 59.0 s and stays in minute 0, while 15232 is 59.5 s, rounds to 60 and belongs to
    // minute 1. One sample before the minute at 128 Hz, 7679, also counts as minute 1. A rate of 0
    // gives minute 0 and no division.
    struct Case {
        int64_t position;
        int rate, minute;
    };
    for (const Case& c : {Case{0, 256, 0}, Case{15104, 256, 0}, Case{15232, 256, 1}, Case{65536, 256, 4},
                          Case{15360, 256, 1}, Case{60 * 128 - 1, 128, 1}, Case{5, 0, 0}}) {
        EXPECT_EQ(MinuteOfSample(c.position, c.rate), c.minute) << c.position << " at " << c.rate;
    }
    // x 31 stands for minute 0. At one pixel a minute both functions agree; at 0.75 pixels a
    // minute, 10 pixels are 13.33 minutes and the second function takes the next whole one.
    EXPECT_EQ(MinuteAtX(31 + 10, 31, 1.0f), 10);
    EXPECT_EQ(MinuteAtXRoundedUp(31 + 10, 31, 1.0f), 10);
    EXPECT_EQ(MinuteAtXRoundedUp(31 + 10, 31, 0.75f), 14);  // 13.33 rounds up
    // The unit grows with the resolution, 1 at 300 dpi and 2 at 600, so that printed lengths keep
    // their size on paper.
    EXPECT_EQ(PrintUnit(300), 1);
    EXPECT_EQ(PrintUnit(600), 2);
}

TEST(ChartScales, RateLabelsStopBelowTheFrameTop)
{
    // The trend's plot 259 pixels high for 0..240: the label 240 would sit 1 pixel under the top.
    const float scale = 259.0f / 240.0f;
    // The base is at y 280 and the top at 20. Label 240 would sit at 280 - 259 = 21, too close to
    // the top, so the list ends with 180.
    EXPECT_EQ(ValueLabels(0, 60, scale, 280, 20), (std::vector<int>{0, 60, 120, 180}));
    // Here each unit is 24 pixels: label 8 sits at 220 - 192 = 28 and is kept, while 10 would be
    // at -20.
    EXPECT_EQ(ValueLabels(0, 2, 24.0f, 220, 20), (std::vector<int>{0, 2, 4, 6, 8}));
    // A step of 0 yields no labels; adding it up would not get any nearer to the top.
    EXPECT_TRUE(ValueLabels(0, 0, 1.0f, 220, 20).empty());
    // Each of the 24 hour labels needs its full width of 30 pixels. 720 pixels are just enough,
    // and one pixel less turns hourly labels off.
    EXPECT_TRUE(LabelEveryHour(24 * 30, 30));
    EXPECT_FALSE(LabelEveryHour(24 * 30 - 1, 30));
}

// ---- windows ----

class Charts : public reviewtest::SmallCase {
protected:
    void TearDown() override
    {
        // The charts go before the owner they were created under. A Qt parent deletes the children
        // it still has, and the pointers here would then delete them a second time. The case
        // itself is closed last, when no window is left to read it.
        bar.reset();
        histogram.reset();
        trend.reset();
        timeHistogram.reset();
        owner.reset();
        reviewtest::SmallCase::TearDown();
    }

    // Makes the owner on first use and shows it, so that the charts under it can be visible. Tests
    // that use the owner pointer directly must have come through here first, which MakeBar and
    // MakeTrend do.
    reviewtest::MessageLog& Owner()
    {
        if (!owner) {
            owner = std::make_unique<reviewtest::MessageLog>();
            owner->resize(1600, 600);
            owner->show();
        }
        return *owner;
    }

    // Beats at 1000 Hz whose RR intervals are the given ms, all N.
    static void AddIntervals(const std::vector<int>& intervals, int first = 1000)
    {
        // n intervals need n + 1 beats, the first at the start position. {500, 500, 800} gives
        // beats at 1000, 1500, 2000 and 2800. The numbers are added as sample positions, so they
        // equal milliseconds just at 1000 Hz.
        std::vector<reviewtest::Beat> beats{{first, TEMPLATE_N}};
        int r = first;
        for (int rr : intervals) {
            r += rr;
            beats.push_back({r, TEMPLATE_N});
        }
        AddBeats(beats);
    }

    // Adds one event to the list of its type, making the list on first use. The extra value is
    // what the bigeminy histogram reads.
    static void AddEvent(int type, int begin, int extra)
    {
        HolterEventMap* events = CHolterDataManager::GetInstance()->GetEventRst();
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (!events->FindKey(type, &list)) {
            events->AddKey(type, CHolterVectorData<SPVCEvent>{});
            // Looked up again after adding: the list passed in was a temporary, and the event
            // below has to go into the one the map holds.
            events->FindKey(type, &list);
        }
        SPVCEvent e;
        e.Type = type;
        e.Begin = begin;
        e.End = begin + 100;
        e.Extra = extra;
        list->Add(e);
    }

    // Adds an ST event to channel 0, whose map is made on first use. The level is in tenths of a
    // millimetre: -15 is shown as -1.5 mm. Events are keyed by their begin position, so give each
    // one its own.
    static void AddSTEvent(int type, int begin, int level)
    {
        HolterSTEventMap* st = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* channel = nullptr;
        if (!st->FindKey(0, &channel)) {
            st->AddKey(0, CHolterMapData<SSTEvent>{});
            st->FindKey(0, &channel);
        }
        SSTEvent e;
        e.Type = type;
        e.Begin = begin;
        e.End = begin + 1000;
        e.STLevel = level;
        e.Channel = 0;
        // The key is the begin position and not a running number, unlike the plain lists that
        // AddEvent fills.
        channel->AddKey(begin, e);
    }

    // The interval chart of N-N beats: bins of 30 ms over 0..2400 on a chart 480 x 300.
    CDlgDrawRRBarChart& MakeBar(CDlgDrawRRBarChart::EHistogramWndType type, int chartType = 0)
    {
        // Range, bin width, beat types and mode are set before the window is created and shown,
        // because the first bar is marked and reported as the chart comes up.
        bar = std::make_unique<CDlgDrawRRBarChart>(&Owner());
        bar->SetBarChartSpace(300, 30);
        bar->SetDrawBarChartInfoX(0, 2400);
        bar->SetTemplateType(TEMPLATE_N, TEMPLATE_N, false);
        bar->SetHistogramType(type);
        bar->SetChartType(chartType);
        // The margins around the plot are 40 left, 5 right, 20 above and 32 below. The 480 pixels
        // left over 80 bins make the bars 6 pixels wide, which the click positions in the tests
        // rely on.
        bar->resize(40 + 480 + 5, 20 + 300 + 32);
        bar->Create(IDD_RR_BAR_CHART, &Owner());
        bar->show();
        return *bar;
    }
    // Centre x of a bin's bar.
    int BinX(int bin) const
    {
        // Half a bar inside its left edge, 3 pixels for a 6-pixel bar, so a click stays clear of
        // the edges, where the direction of a drag changes which bin is hit.
        return BarLeft(bin, bar->BarWidth(), bar->ChartRect().left) + static_cast<int>(bar->BarWidth() / 2);
    }

    // Picks the LPARAMs of one message out of the owner's log. The two lists run in parallel,
    // entry i of both belonging to the same message, so a test that clears one must clear the
    // other.
    std::vector<intptr_t> LParamsOf(uint32_t message) const
    {
        std::vector<intptr_t> out;
        for (size_t i = 0; i < owner->messages.size(); ++i)
            if (owner->messages[i].first == message)
                out.push_back(owner->lParams[i]);
        return out;
    }

    // Declared before the charts and so destroyed after them, the same order TearDown keeps.
    std::unique_ptr<reviewtest::MessageLog> owner;
    std::unique_ptr<CDlgDrawRRBarChart> bar;
    std::unique_ptr<CDlgEventHistgram> histogram;
    std::unique_ptr<CDlgHRTrendWave> trend;
    std::unique_ptr<CDlgTimeEventHis> timeHistogram;
};

// A page that copies the begin positions it is handed, as a receiver must.
class SelectionReceiver : public CVelmoraBaseWnd {
public:
    // The beat message carries its list in WPARAM and its code in LPARAM; the histogram messages
    // carry them the other way round. A null list is recorded as an empty one. Any message that
    // arrives is taken for a selection and reported as handled, so the number of entries is the
    // number of messages.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        const auto* values = reinterpret_cast<const std::vector<int>*>(message == WM_HOLTER_BEATS_SELECT
                                                                           ? wParam
                                                                           : static_cast<uintptr_t>(lParam));
        received.push_back(values != nullptr ? *values : std::vector<int>{});
        codes.push_back(message == WM_HOLTER_BEATS_SELECT ? lParam : static_cast<intptr_t>(wParam));
        result = 0;
        return true;
    }
    // Entry i here and entry i of the codes come from the same message.
    std::vector<std::vector<int>> received;
    std::vector<intptr_t> codes;
};

TEST_F(Charts, BarChartMarksTheFirstBarOnceNotOnEveryPaint)
{
    OpenCase(1, 1000, 600);
    // Bins are the interval divided by 30: 815 and 820 fall into 27, 1230 into 41 and 400 into 13.
    // The lowest bin comes from the fourth interval, so the mark follows the bins and not the
    // order of the beats.
    AddIntervals({815, 815, 1230, 400, 820});
    CDlgDrawRRBarChart& chart = MakeBar(CDlgDrawRRBarChart::HISTOGRAM_REPORT);
    EXPECT_EQ(chart.Counts().size(), 80u);
    EXPECT_DOUBLE_EQ(chart.BarWidth(), 6.0);
    // 400 ms is bin 13, the first with beats: marked and reported once with -1.
    EXPECT_EQ(chart.FirstSelectedBin(), 13);
    EXPECT_EQ(chart.SelectedBeats().size(), 1u);
    // The -1 tells the owner that the chart chose the bar itself; a selection by mouse carries 0
    // instead.
    EXPECT_EQ(LParamsOf(WM_HOLTER_BEATS_SELECT), (std::vector<intptr_t>{-1}));
    EXPECT_EQ(chart.SelectionLabel(), QStringLiteral("390-420 ms,1"));
    reviewkit::GrabToPng(&chart, "rr-bar-chart");
    // Painting again must leave the log alone. A report on each paint would make the owner react
    // every time the window is uncovered.
    chart.grab();
    chart.grab();
    EXPECT_EQ(LParamsOf(WM_HOLTER_BEATS_SELECT).size(), 1u);
}

TEST_F(Charts, BarChartDragToTheLeftSelectsTheBinsBetween)
{
    OpenCase(1, 1000, 600);
    // Bins 3 (90..119 ms is too short for a heart, but bins are bins), 5 and 8.
    AddIntervals({100, 100, 160, 250, 250, 250});
    CDlgDrawRRBarChart& chart = MakeBar(CDlgDrawRRBarChart::HISTOGRAM_REPORT);
    // Coming up, the chart has already reported its first bar. The log is emptied so that the two
    // messages counted below are those of the drag.
    owner->messages.clear();
    owner->lParams.clear();
    // The press is on the highest bin and the release on the lowest, so the chart has to swap the
    // ends. The move over bin 5 in between sends no message.
    chart.OnLButtonDown(QPoint(BinX(8), 100));
    chart.OnMouseMove(QPoint(BinX(5), 100));
    chart.OnLButtonUp(QPoint(BinX(3), 100));
    EXPECT_EQ(chart.FirstSelectedBin(), 3);
    EXPECT_EQ(chart.LastSelectedBin(), 8);
    EXPECT_EQ(chart.SelectionStart(), 90);
    // The end is the right edge of the last bin, (8 + 1) * 30 = 270. The beats are two in bin 3,
    // one in bin 5 and three in bin 8.
    EXPECT_EQ(chart.SelectionEnd(), 270);
    EXPECT_EQ(chart.SelectedBeats().size(), 6u);
    EXPECT_EQ(chart.SelectionLabel(), QStringLiteral("90-270 ms,6"));
    // 1208 first, then 1128 with LPARAM 0.
    ASSERT_EQ(owner->messages.size(), 2u);
    EXPECT_EQ(owner->messages[0].first, WM_HOLTER_BAR_SELECTED);
    EXPECT_EQ(owner->messages[0].second, 1);
    EXPECT_EQ(owner->messages[1].first, WM_HOLTER_BEATS_SELECT);
    EXPECT_EQ(owner->lParams[1], 0);
    reviewkit::GrabToPng(&chart, "rr-bar-chart-drag");
}

TEST_F(Charts, BarChartOwnerGetsACopyOfTheSelectedBeats)
{
    OpenCase(1, 1000, 600);
    // The beats lie at 1000, 1500, 2000 and 2800. The first bin with beats is 500 / 30 = 16, and a
    // beat is listed by the position where its interval ends, hence 1500 and 2000 below.
    AddIntervals({500, 500, 800});
    auto receiver = std::make_unique<SelectionReceiver>();
    bar = std::make_unique<CDlgDrawRRBarChart>(receiver.get());
    bar->SetBarChartSpace(300, 30);
    bar->SetDrawBarChartInfoX(0, 2400);
    bar->SetTemplateType(TEMPLATE_N, TEMPLATE_N, false);
    bar->SetHistogramType(CDlgDrawRRBarChart::HISTOGRAM_REPORT);
    bar->resize(525, 352);
    bar->Create(IDD_RR_BAR_CHART, receiver.get());
    receiver->show();
    // Showing the parent brings the chart up with it, and that sends exactly one report. The
    // receiver kept its own vector, so the values can still be compared after the call has ended.
    ASSERT_EQ(receiver->received.size(), 1u);
    EXPECT_EQ(receiver->received[0], (std::vector<int>{1500, 2000}));
    EXPECT_EQ(receiver->codes[0], -1);
    // The receiver is local to this test and is gone before TearDown runs, so the chart under it
    // has to go here.
    bar.reset();
}

TEST_F(Charts, BarChartRelabelMenuPassesTheEditGate)
{
    OpenCase(1, 1000, 600);
    AddIntervals({500, 500, 800});
    CDlgDrawRRBarChart& chart = MakeBar(CDlgDrawRRBarChart::HISTOGRAM_REPORT, RR_BAR_CHART_EDITABLE);
    int menus = 0;
    // Stands in for the user: counts the menus and answers with the relabel command. The count
    // shows whether a menu came up at all.
    chart.SetMenuRunner([&menus](QMenu& menu, QPoint) {
        ++menus;
        EXPECT_EQ(menu.actions().size(), 5);
        return ID_RR_BAR_RELABEL_A;
    });
    // Bin 16, covering 480 to 509 ms. The drags run from bin 14 to bin 17, 420 to 539 ms, so they
    // take in both 500-ms intervals and leave out the 800-ms one in bin 26.
    const int bin500 = 500 / 30;
    // A case opened for viewing: no menu on either path, and no edit.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    chart.OnRButtonDown(QPoint(BinX(bin500), 200));
    chart.OnLButtonDown(QPoint(BinX(bin500 - 2), 200));
    chart.OnLButtonUp(QPoint(BinX(bin500 + 1), 200));
    // The command is called directly, without a menu. The edit gate has to hold here too, since
    // hiding the menu alone would not stop a command that arrives another way.
    chart.OnChangeSAheadHBType(ID_RR_BAR_DELETE);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(StoredBeats().size(), 4u);
    for (const auto& [r, type] : StoredBeats())
        EXPECT_EQ(type, TEMPLATE_N);

    // Editable: the left drag over the 500-ms bin relabels its beats A.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    chart.OnLButtonDown(QPoint(BinX(bin500 - 2), 200));
    chart.OnLButtonUp(QPoint(BinX(bin500 + 1), 200));
    EXPECT_EQ(menus, 1);
    int relabelled = 0;
    for (const auto& [r, type] : StoredBeats())
        relabelled += type == TEMPLATE_A ? 1 : 0;
    // The two are the beats at 1500 and 2000, which end the 500-ms intervals. The beats at 1000
    // and 2800 stay N.
    EXPECT_EQ(relabelled, 2);
    // The chart counted again: N-N intervals of 500 ms are gone.
    EXPECT_EQ(chart.Counts()[static_cast<size_t>(bin500)], 0);
}

// The relabel menu and the chart's own texts under every shipped language file.
class ChartsTextSweep : public Charts, public testing::WithParamInterface<holtertest::ShippedLanguage> {};

TEST_P(ChartsTextSweep, BarChartRelabelMenu)
{
    // The language is set before the chart exists and stays for the whole test, so texts fetched
    // at creation and those fetched later come from the same file.
    holtertest::ShippedLanguageScope language(GetParam().code);
    OpenCase(1, 1000, 600);
    AddIntervals({500, 500, 800});
    // Started before the chart is made, so that lookups during its creation are recorded as well.
    holtertest::TextLookupRecorder texts;
    CDlgDrawRRBarChart& chart = MakeBar(CDlgDrawRRBarChart::HISTOGRAM_REPORT, RR_BAR_CHART_EDITABLE);
    int menus = 0;
    chart.SetMenuRunner([&](QMenu& menu, QPoint) {
        ++menus;
        EXPECT_MENU_TEXTS(texts, menu);
        holtertest::SaveMenuPictures(menu, GetParam().name, "rr_chart_menu");
        // Returns 0 in place of a command id: the texts are wanted here, not an edit.
        return 0u;
    });
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    const int bin500 = 500 / 30;
    chart.OnLButtonDown(QPoint(BinX(bin500 - 2), 200));
    chart.OnLButtonUp(QPoint(BinX(bin500 + 1), 200));
    // Without this a menu that failed to open would pass, as its texts would not have been
    // compared at all.
    EXPECT_EQ(menus, 1);
    // Drawing the chart looks up its title, axes and selection label.
    holtertest::SaveSweepPicture(chart, GetParam().name, "rr_chart");
    // Asked last, after the menu and the picture, so the lookups of both are included.
    EXPECT_NO_TEXT_MISSES(texts);
}

// One run for each shipped language, named after it, so a failure tells which file lacks a text.
INSTANTIATE_TEST_SUITE_P(Shipped, ChartsTextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

TEST_F(Charts, BarChartPrematurityModeShowsPercent)
{
    OpenCase(1, 1000, 600);
    AddIntervals({800, 800});
    CDlgDrawRRBarChart& chart = MakeBar(CDlgDrawRRBarChart::HISTOGRAM_PLAIN);
    chart.SetIniDataFlag(true, true);
    // The case holds nothing but N beats, so asking for V leaves every bin at 0. This is the empty
    // input of the percent mode.
    chart.SetTemplateType(TEMPLATE_V, -2, true);
    EXPECT_EQ(chart.XMax(), 2400);  // no V beats: the range stays
    for (int c : chart.Counts())
        EXPECT_EQ(c, 0);
    // With nothing counted, the 300-pixel chart keeps ten divisions of 1, the same result as the
    // row for 0 at 300 in the axis table.
    EXPECT_EQ(chart.YMax(), 10);
    EXPECT_EQ(chart.YTickStep(), 1);
}

TEST_F(Charts, EventHistogramModes)
{
    OpenCase(1, 1000, 600);
    AddIntervals({815, 1230, 600});  // beats at 1000, 1815, 3045, 3645
    AddEvent(EVENT_VPB, 1815, 0);
    AddEvent(EVENT_VPB, 3045, 0);
    AddEvent(EVENT_VPB, 9999, 0);  // no beat there: not counted
    AddSTEvent(EVENT_ST_DEPRESSION, 1000, -15);
    AddSTEvent(EVENT_ST_DEPRESSION, 3045, 20);
    AddEvent(EVENT_V_BIGEMINY, 1000, 1);
    AddEvent(EVENT_V_BIGEMINY, 1815, 2);

    histogram = std::make_unique<CDlgEventHistgram>();
    histogram->SetEventType(EVENT_VPB, false);
    histogram->resize(660, 300);
    histogram->Create(IDD_EVENT_HISTOGRAM_VIEW, &Owner());
    histogram->show();
    // The type is set once before the window exists and again after it is shown; what is checked
    // below is the state after this second call.
    histogram->SetEventType(EVENT_VPB, true);
    EXPECT_EQ(histogram->m_nMode, 1);
    // The two events that lie on beats end intervals of 815 and 1230 ms, values 81 and 123, which
    // gives the axis 0..130 and the step 32 from the table.
    EXPECT_EQ(histogram->m_nXMax, 130);
    EXPECT_EQ(histogram->m_nXStep, 32);
    EXPECT_EQ(histogram->m_mapEvents.size(), 2u);
    // A newly loaded type starts with all its counted events selected, in order of position.
    EXPECT_EQ(histogram->m_selectionList, (std::vector<int>{1815, 3045}));
    reviewkit::GrabToPng(histogram.get(), "event-histogram-rr");

    histogram->SetEventType(EVENT_V_BIGEMINY, true);
    EXPECT_EQ(histogram->m_nMode, 0);
    EXPECT_EQ(histogram->m_nXMin, 0);
    // The values here are the events' extra numbers, 1 and 2, not intervals; the axis is the
    // smallest one, 0..4.
    EXPECT_EQ(histogram->m_nXMax, 4);
    EXPECT_EQ(histogram->m_nXStep, 1);

    histogram->SetEventType(EVENT_ST_DEPRESSION, true);
    EXPECT_EQ(histogram->m_nXMin, -16);
    EXPECT_EQ(histogram->m_nXMax, 21);
    EXPECT_EQ(histogram->m_nXStep, 9);
    // A selection from the value -15 to 20.
    const auto xOf = [&](int v) {
        // Each value has a column as wide as the scale, starting at x 30. The added half aims at
        // its middle, so that rounding to a whole pixel cannot slip into the neighbouring value.
        return 30 + static_cast<int>((static_cast<float>(v - histogram->m_nXMin) + 0.5f) * histogram->m_fXScale);
    };
    // The drag ends are written straight into the window and the calculation called by hand, which
    // tests the mapping from pixels to values without any mouse events.
    histogram->m_nDragStartX = xOf(-15);
    histogram->m_nDragEndX = xOf(20);
    histogram->CalcSelectedPos();
    EXPECT_EQ(histogram->m_nFirstBin, -15);
    EXPECT_EQ(histogram->m_nLastBin, 20);
    // As on the bar chart, the text ends at the right edge of the last bin: value 20 ends at 21,
    // shown as 2.1 mm.
    EXPECT_TRUE(histogram->InfoText().startsWith(QStringLiteral("-1.5 - 2.1mm "))) << histogram->InfoText().toStdString();
    EXPECT_TRUE(histogram->InfoText().contains(QStringLiteral("2")));
    histogram->update();
    reviewkit::GrabToPng(histogram.get(), "event-histogram-st");
}

TEST_F(Charts, EventHistogramWithoutEventsShowsEmptyAxes)
{
    OpenCase(1, 128, 600);
    histogram = std::make_unique<CDlgEventHistgram>();
    histogram->resize(660, 300);
    histogram->Create(IDD_EVENT_HISTOGRAM_VIEW, &Owner());
    histogram->show();
    // One type for each mode, so all three empty axes are drawn, and in turn on the same window,
    // which has to drop the axis of the type before.
    for (int type : {EVENT_ST_ELEVATION, EVENT_V_BIGEMINY, EVENT_VPB}) {
        histogram->SetEventType(type, true);
        // The drawing divides by the span and walks along in steps, so a span or step of 0 would
        // break it. The grab at the end of the loop runs that drawing.
        EXPECT_LT(histogram->m_nXMin, histogram->m_nXMax) << type;
        EXPECT_GT(histogram->m_nXStep, 0) << type;
        EXPECT_EQ(histogram->m_nYMax, 4) << type;
        EXPECT_TRUE(histogram->InfoText().isEmpty()) << type;
        histogram->grab();
    }
    // A press left of x 32 starts nothing; a release over empty values posts nothing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 100), QPointF(20, 100), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(histogram.get(), &press);
    EXPECT_EQ(histogram->m_bDragging, 0);
    // Messages are posted, not sent. The queue has to be emptied before counting, or a message
    // still waiting would go unnoticed.
    DeliverPosted();
    EXPECT_EQ(owner->Count(WM_HOLTER_EVENT_HIST_SELECT), 0);
}

TEST_F(Charts, FastestHeartRateBinsByItsRRInMilliseconds)
{
    OpenCase(1, 128, 600);
    SHREvent fastest;
    // The event runs from second 10 to second 18 at 128 Hz. No beats are added, so its value has
    // to come from the stored heart rate: 60000 / 75 = 800 ms, which is 80 in units of 10 ms.
    fastest.Type = EVENT_FASTEST_HR;
    fastest.Begin = 1280;
    fastest.End = 1280 + 128 * 8;
    fastest.HeartRate = 75;
    CHolterDataManager::GetInstance()->GetMaxHRRst()->Add(fastest);
    histogram = std::make_unique<CDlgEventHistgram>();
    histogram->resize(660, 300);
    histogram->Create(IDD_EVENT_HISTOGRAM_VIEW, &Owner());
    histogram->show();
    histogram->SetEventType(EVENT_FASTEST_HR, true);
    ASSERT_EQ(histogram->m_mapEvents.size(), 1u);
    EXPECT_EQ(histogram->m_mapEvents.begin()->first, 80);  // the 800-ms bin
}

TEST_F(Charts, EventHistogramHandsThePageACopy)
{
    OpenCase(1, 1000, 600);
    // The beats lie at 1000, 1815 and 3045, so the two events have the values 81 and 123.
    AddIntervals({815, 1230});
    AddEvent(EVENT_VPB, 1815, 0);
    AddEvent(EVENT_VPB, 3045, 0);
    SelectionReceiver receiver;
    receiver.resize(700, 320);
    histogram = std::make_unique<CDlgEventHistgram>();
    histogram->resize(660, 300);
    histogram->Create(IDD_EVENT_HISTOGRAM_VIEW, &receiver);
    receiver.show();
    histogram->SetEventType(EVENT_VPB, true);
    const auto xOf = [&](int v) {
        return 30 + static_cast<int>((static_cast<float>(v - histogram->m_nXMin) + 0.5f) * histogram->m_fXScale);
    };
    const auto drag = [&](int from, int to) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from, 100), QPointF(from, 100), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // A release names the button that was let go, while the set of buttons still held is
        // empty; Qt reports the state after the event.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to, 100), QPointF(to, 100), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(histogram.get(), &press);
        QCoreApplication::sendEvent(histogram.get(), &release);
    };
    // Press and release on the same value make a selection of one bin, here the event at 1815.
    drag(xOf(81), xOf(81));
    drag(xOf(123), xOf(81));  // the second selection comes before the first is delivered
    // Both selections are waiting in the queue now. If the messages pointed at the window's own
    // list, the first would arrive with the contents of the second; the different lists below show
    // that each has its own copy.
    EXPECT_TRUE(receiver.received.empty());
    DeliverPosted();
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0], (std::vector<int>{1815}));
    EXPECT_EQ(receiver.received[1], (std::vector<int>{1815, 3045}));
    // The receiver lives on this test's stack and dies before TearDown, so the histogram is
    // released first.
    histogram.reset();
}

class TrendCase : public Charts {
protected:
    // Minutes of heart rate: mean 60 + i % 40, range +-10; every 100th minute without beats.
    static void AddMinutes(int count)
    {
        CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
        for (int i = 0; i < count; ++i) {
            SHRInfo m;
            // Minutes 99, 199 and so on carry -1 in all three fields, leaving gaps that the curve
            // has to get across. Minute 120 has a mean of 60 and a range of 50 to 70.
            if (i % 100 == 99) {
                m.MeanHR = m.MinHR = m.MaxHR = -1;
            } else {
                m.MeanHR = 60 + i % 40;
                m.MinHR = m.MeanHR - 10;
                m.MaxHR = m.MeanHR + 10;
            }
            minutes->Add(m);
        }
    }
    // The default width leaves 1440 pixels for the plot, one for each minute of a day, so x 31 + n
    // is minute n. Another width changes the scale and with it the positions used in the tests.
    // The resize comes after creation, so the scales follow the size.
    CDlgHRTrendWave& MakeTrend(int width = 1440 + 35, int height = 300)
    {
        trend = std::make_unique<CDlgHRTrendWave>(&Owner());
        trend->SetYRange(0, 240, 60);
        trend->SetXRange(0, 1440, 60);
        trend->Create(IDD_HR_TREND, &Owner());
        trend->resize(width, height);
        trend->show();
        return *trend;
    }
};

TEST_F(TrendCase, MouseSelectsRecordedMinutesOnly)
{
    OpenCase(1, 256, 600 * 60);
    AddMinutes(600);
    CDlgHRTrendWave& t = MakeTrend();
    EXPECT_FLOAT_EQ(t.XScale(), 1.0f);
    EXPECT_EQ(ValueLabels(0, 60, t.YScale(), 280, 20), (std::vector<int>{0, 60, 120, 180}));
    // A click at x 31 or less neither starts nor ends a selection.
    const int pressBefore = t.PressX();
    t.OnLButtonDown(QPoint(31, 100));
    t.OnLButtonUp(QPoint(31, 100));
    EXPECT_EQ(t.PressX(), pressBefore);
    EXPECT_EQ(owner->Count(WM_HOLTER_HRTREND_SELECT), 0);
    // Minute 120.
    t.OnLButtonDown(QPoint(31 + 120, 100));
    t.OnLButtonUp(QPoint(31 + 120, 100));
    ASSERT_EQ(owner->Count(WM_HOLTER_HRTREND_SELECT), 1);
    // LPARAM is the minute itself: x 151 less 31, at one pixel a minute.
    EXPECT_EQ(owner->lParams.back(), 120);
    // Beyond the 600 recorded minutes: no message.
    t.OnLButtonDown(QPoint(31 + 700, 100));
    t.OnLButtonUp(QPoint(31 + 700, 100));
    // The count stays at 1, the message of minute 120. The plot covers the whole day, so the click
    // is inside it and is turned down just because nothing was recorded there.
    EXPECT_EQ(owner->Count(WM_HOLTER_HRTREND_SELECT), 1);
    // The arrow keys move by one minute here and always report.
    t.OnLButtonDown(QPoint(31 + 120, 100));
    t.OnLButtonUp(QPoint(31 + 120, 100));
    EXPECT_TRUE(t.PreTranslateKey(Qt::Key_Right));
    EXPECT_EQ(t.GetSelectedMinute(), 121);
    EXPECT_EQ(owner->lParams.back(), 121);
    // Another key is reported as handled as well, but does not move the selection.
    EXPECT_TRUE(t.PreTranslateKey(Qt::Key_A));
    EXPECT_EQ(t.GetSelectedMinute(), 121);
    reviewkit::GrabToPng(&t, "hr-trend");
}

TEST_F(TrendCase, SetSelectedPosCountsWholeSeconds)
{
    OpenCase(1, 256, 600 * 60);
    AddMinutes(600);
    CDlgHRTrendWave& t = MakeTrend();
    // Kept to show at the end that a position set by the program is not reported back; an owner
    // that sets it in answer to a message would otherwise start a loop.
    const size_t before = owner->messages.size();
    struct Case {
        int pos, type, minute;
    };
    // Type 1 takes a sample position and type 2 a minute. With type 3 nothing changes, so the last
    // row expects the 300 left by the row before it, and the order of these two matters. 15104 is
    // 59.0 s and 15232 is 59.5 s, which rounds up into minute 1.
    for (const Case& c : {Case{65536, 1, 4}, Case{15104, 1, 0}, Case{15232, 1, 1}, Case{300, 2, 300},
                          Case{7, 3, 300}}) {
        t.SetSelectedPos(c.pos, c.type);
        EXPECT_EQ(t.GetSelectedMinute(), c.minute) << c.pos << " type " << c.type;
        EXPECT_EQ(t.ReleaseX(), 31 + c.minute) << c.pos;
    }
    EXPECT_EQ(owner->messages.size(), before);
}

TEST_F(TrendCase, PrintKeepsItsMarginsOnA300DpiPage)
{
    OpenCase(1, 256, 1440 * 60);
    AddMinutes(1440);
    CDlgHRTrendWave& t = MakeTrend();
    EXPECT_EQ(CDlgHRTrendWave::PrintMargins(300).left, 80);
    EXPECT_EQ(CDlgHRTrendWave::PrintMargins(300).top, 40);
    EXPECT_EQ(CDlgHRTrendWave::PrintMargins(300).right, 40);
    EXPECT_EQ(CDlgHRTrendWave::PrintMargins(300).bottom, 80);
    QImage page(2000, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Qt keeps the resolution in dots per metre: 300 / 0.0254 is 11811. The margins are worked out
    // from it, so it has to be set before the device context is made.
    page.setDotsPerMeterX(11811);  // 300 dpi
    page.setDotsPerMeterY(11811);
    {
        // The context lives in a block of its own so that painting on the page has ended before
        // its pixels are read.
        platform::ui::DeviceContext dc(&page);
        ASSERT_EQ(dc.GetDeviceCaps(platform::ui::LOGPIXELSX), 300);
        RECT area{0, 0, 2000, 800};
        t.PrintWnd(&dc, area);
    }
    // The axes run along the margins; nothing is printed left of the labels or above the top.
    EXPECT_EQ(page.pixelColor(1000, 800 - 80), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(80, 400), QColor(Qt::black));
    // Row 20 is halfway up the top margin of 40. Every seventh pixel is enough to catch a curve or
    // label that runs into it, and the check stops at the first one found.
    for (int x = 0; x < 2000; x += 7)
        ASSERT_EQ(page.pixelColor(x, 20), QColor(Qt::white)) << x;
    // The picture of the window gives the folder in which the printed page is stored next to it.
    const std::filesystem::path shown = reviewkit::GrabToPng(&t, "hr-trend-day");
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(page.save(QString::fromStdString((shown.parent_path() / "hr-trend-print.png").string())));
}

TEST_F(Charts, TimeOfDayHistogramCountsEventsByMinute)
{
    OpenCase(1, 256, 3600);
    AddEvent(EVENT_VPB, 0, 0);
    AddEvent(EVENT_VPB, 15232, 0);  // 59.5 s: minute 1
    for (int i = 0; i < 10; ++i)
        AddEvent(EVENT_VPB, 256 * 60 * 30 + i * 256, 0);  // ten in minute 30
    SelectionReceiver receiver;
    receiver.resize(1600, 400);
    timeHistogram = std::make_unique<CDlgTimeEventHis>(&receiver);
    // Set before the window is created, which loads the events of this type.
    timeHistogram->m_nEventType = EVENT_VPB;
    timeHistogram->Create(IDD_TIME_EVENT_HISTOGRAM, &receiver);
    timeHistogram->resize(1440 + 35, 241);
    receiver.show();
    ASSERT_EQ(timeHistogram->EventsByMinute().size(), 3u);
    EXPECT_EQ(timeHistogram->EventsByMinute().begin()->first, 0);
    EXPECT_EQ(std::next(timeHistogram->EventsByMinute().begin())->first, 1);
    // Ten events in minute 30 set the height, and a quarter of it, rounded down, is the step of 2.
    EXPECT_EQ(timeHistogram->YMax(), 10);
    EXPECT_EQ(timeHistogram->YStep(), 2);
    // At first everything is selected: 1 + 1 + 10 events in minutes 0, 1 and 30.
    EXPECT_EQ(timeHistogram->SelectedPositions().size(), 12u);

    // Minutes 1..30 either way round.
    for (const auto& [from, to] : {std::pair{31 + 1, 31 + 30}, std::pair{31 + 30, 31 + 1}}) {
        timeHistogram->OnLButtonDown(QPoint(from, 100));
        timeHistogram->OnLButtonUp(QPoint(to, 100));
        EXPECT_EQ(timeHistogram->FirstSelectedMinute(), 1);
        EXPECT_EQ(timeHistogram->LastSelectedMinute(), 30);
        // Minute 0 is left out, leaving 1 + 10. Both directions must give the same range and the
        // same events.
        EXPECT_EQ(timeHistogram->SelectedPositions().size(), 11u);
    }
    // A range without events posts nothing.
    timeHistogram->OnLButtonDown(QPoint(31 + 100, 100));
    timeHistogram->OnLButtonUp(QPoint(31 + 200, 100));
    EXPECT_TRUE(timeHistogram->InfoText().isEmpty());
    DeliverPosted();
    // Two messages, one for each of the two drags; the empty range in between has added none. The
    // equal lists show that the direction makes no difference for the page either.
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0].size(), 11u);
    EXPECT_EQ(receiver.received[0].front(), 15232);
    EXPECT_EQ(receiver.received[0], receiver.received[1]);

    timeHistogram->UpdateWnd();
    // Loading again drops the range chosen by mouse and selects all events.
    EXPECT_EQ(timeHistogram->SelectedPositions().size(), 12u);
    // The band reaches 5 pixels past the last event minute (5 minutes at 1 pixel a minute).
    EXPECT_TRUE(timeHistogram->InfoText().startsWith(QStringLiteral("10:00 - 10:35 "))) << timeHistogram->InfoText().toStdString();
    reviewkit::GrabToPng(timeHistogram.get(), "time-event-histogram");
    // Released before the receiver, which is local to this test and is its parent.
    timeHistogram.reset();
}

}  // namespace
