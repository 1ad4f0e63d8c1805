// The ABP chart painters on a recording device: the trend frame's columns, hour labels and right
// axis, the day/night limit runs, the series builders, the histogram's scale, axis and bar colours,
// the pie's sectors and legend, the scatter's clipping and the wave's markers and flat waves.
#include "AbpTestCase.h"

#include <VelmoraAbpMajor/AbpDrawDistribution.h>
#include <VelmoraAbpMajor/AbpDrawTrend.h>
#include <VelmoraAbpMajor/AbpDrawWave.h>

#include <QImage>

#include <cmath>

using namespace abpreviewtest;
namespace ui = platform::ui;

namespace {

// Adds nothing to AbpOpenCase beyond a suite name of its own. GoogleTest builds a new fixture
// object for each test, so members set in one test do not carry over to the next.
class AbpDrawTest : public AbpOpenCase {};

// A white picture at 96 dpi.
QImage WhiteImage(int width, int height)
{
    // A new QImage holds undefined pixels, so the fill has to come before painting. 3780 dots per
    // metre × 0.0254 = 96.01, which rounds to 96 dpi. The chart margins are millimetres turned
    // into pixels, so expected positions on this image depend on that value.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// The hour labels a trend frame draws, with their x positions.
std::vector<std::pair<QString, double>> HourLabels(const RecordingPaintDevice& device)
{
    // Hour labels are recognised by their leading 'D' alone. A title or unit passed to the painter
    // must therefore not begin with 'D', or it would be counted as a label; the tests use "T".
    std::vector<std::pair<QString, double>> labels;
    for (const RecordedOp& op : DrawnTexts(device))
        if (op.text.startsWith(QLatin1Char('D')))
            labels.emplace_back(op.text, op.at.x());
    return labels;
}

TEST_F(AbpDrawTest, TrendFrameColumnsAndHourLabelsFollowLengthAndStart)
{
    // 24 hours give 25 columns, and one minute over 25 hours gives 49. The 59 spare seconds of
    // 86459 do not add columns, and a zero or negative length falls back to 25. Labels stand every
    // fourth hour and count days from the start: hour 9 + 16 = 25 becomes "D2-1". 25 columns thus
    // carry 7 labels, 49 carry 13.
    struct Case {
        int hour, length, columns;
        std::vector<const char*> labels;
    } cases[] = {
        {9, 86400, 25, {"D1-9", "D1-13", "D1-17", "D1-21", "D2-1", "D2-5", "D2-9"}},
        {23, 86400, 25, {"D1-23", "D2-3", "D2-7", "D2-11", "D2-15", "D2-19", "D2-23"}},
        {9, 25 * 3600 + 60, 49,
         {"D1-9", "D1-13", "D1-17", "D1-21", "D2-1", "D2-5", "D2-9", "D2-13", "D2-17", "D2-21", "D3-1", "D3-5", "D3-9"}},
        {9, 86459, 25, {"D1-9", "D1-13", "D1-17", "D1-21", "D2-1", "D2-5", "D2-9"}},
        {9, 0, 25, {"D1-9", "D1-13", "D1-17", "D1-21", "D2-1", "D2-5", "D2-9"}},
        {9, -1000000000, 25, {"D1-9", "D1-13", "D1-17", "D1-21", "D2-1", "D2-5", "D2-9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Open(c.hour, 35, c.length, {});
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawTrend trend;
        CPen pen;
        CFont font;
        trend.CreateScaledFont(&dc, &font, 12, false, 0, kAbpChartFace);
        const RECT rect{100, 200, 4100, 1700};
        trend.DrawTrendFrame(rect, &dc, "T", 1, 50, 50, "mmHg", "bpm", &pen, &font);
        // 600 dpi / 25.4 = 23.6 pixels per millimetre, rounded up to 24. The margins below are
        // multiples of this whole number, so the rounding is scaled with them: 15 mm are 360
        // pixels, not 355.
        const int mm = 24;
        EXPECT_EQ(trend.hourLines, c.columns + 1);
        EXPECT_EQ(trend.originX, 100 + 15 * mm);
        EXPECT_EQ(trend.originY, 1700 - 15 * mm);
        // Whole-pixel division: (3740 - 460) / 25 = 131 pixels per hour, or 66 with 49 columns.
        // The rows come to (1340 - 320) / 6 = 170 pixels.
        EXPECT_EQ(trend.pxPerHour, (4100 - 15 * mm - (100 + 15 * mm)) / c.columns);
        EXPECT_EQ(trend.pxPerRow, (1700 - 15 * mm - (200 + 5 * mm)) / 6);
        EXPECT_EQ(trend.startHour, c.hour);
        // The start minute is kept beside the hour and does not move the axis: the first label
        // stands at originX and names the full hour.
        EXPECT_EQ(trend.startMinute, 35);
        const auto labels = HourLabels(device);
        ASSERT_EQ(labels.size(), c.labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].first, QString::fromLatin1(c.labels[i]));
            EXPECT_DOUBLE_EQ(labels[i].second, trend.originX + 4.0 * static_cast<double>(i) * trend.pxPerHour);
        }
        // The frame closes at the last hour position.
        bool frame = false;
        // The right edge is the last hour position, not the margin. With 25 columns that is 460 +
        // 25 × 131 = 3735, five pixels short of 3740, because the division by the column count
        // drops the remainder.
        for (const RecordedOp& op : device.OfKind(RecordedOp::Rect))
            frame |= std::lround(op.rect.right()) == trend.originX + c.columns * trend.pxPerHour;
        EXPECT_TRUE(frame);
    }
}

// A damaged recording length of 68 years leaves no pixel per hour: the frame is drawn without
// hour labels, series or limit lines.
TEST_F(AbpDrawTest, TrendOfAnImpossibleLengthDrawsAnEmptyFrame)
{
    // Two valid readings are supplied, enough for a trend, so an empty chart here comes from the
    // missing width and not from missing data.
    Open(9, 35, 0x7FFFFFFF, {Reading(0, 0, 120), Reading(0, 30, 125)});
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawTrend trend;
    CPen pen;
    CFont font;
    trend.DrawBpTrendChart(RECT{0, 0, 4000, 1500}, &dc, &font, &pen, &pen, &pen, &pen, &pen, &pen);
    // The length spans nearly 600000 hours on fewer than 4000 pixels, so the integer division
    // gives 0. The limit builder works from the geometry the drawing call left in the object and
    // has to return no runs for this width rather than step along the axis.
    EXPECT_EQ(trend.pxPerHour, 0);
    EXPECT_TRUE(HourLabels(device).empty());
    std::vector<SAbpLimitSegment> sys, dia;
    trend.BuildLimitSegments(sys, dia);
    EXPECT_TRUE(sys.empty());
}

// The heart-load chart labels its right axis with the left ticks in kPa×bpm (1 kPa = 7.50062
// mmHg), its left axis from 0 in 5000 steps.
TEST_F(AbpDrawTest, HeartLoadRightAxisShowsTheSameTicksInKilopascal)
{
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawTrend trend;
    CPen pen;
    CFont font;
    trend.DrawHeartLoadChart(RECT{0, 0, 4000, 1500}, &dc, &font, &pen, &pen, &pen);
    // Axis labels are told apart by x position alone: the right ones start 3 mm after the last
    // hour line, the left ones 13 mm before the origin. hourLines counts lines, one more than the
    // columns, hence the minus one.
    const int xRight = trend.originX + (trend.hourLines - 1) * trend.pxPerHour + 3 * 24;
    const int xLeft = trend.originX - 13 * 24;
    QStringList right, left;
    for (const RecordedOp& op : DrawnTexts(device)) {
        if (std::lround(op.at.x()) == xRight)
            right << op.text;
        if (std::lround(op.at.x()) == xLeft)
            left << op.text;
    }
    // The values are rounded, not truncated: 5000 / 7.50062 = 666.6 gives "667" and 15000 /
    // 7.50062 = 1999.8 gives "2000", while 20000 / 7.50062 = 2666.4 stays "2666".
    EXPECT_EQ(right, QStringList({"667", "1333", "2000", "2666", "3333", "4000"}));
    EXPECT_EQ(left, QStringList({"5000", "10000", "15000", "20000", "25000", "30000"}));
    EXPECT_EQ(FindDrawn(device, "kPa×bpm").text, "kPa×bpm");
    EXPECT_EQ(FindDrawn(device, ShippedAbpText(51543)).kind, RecordedOp::Text);
}

TEST_F(AbpDrawTest, LimitRunsFollowDayAndNightAtTheirOwnLimits)
{
    // Axis minutes count from the full start hour, 09:00, although the recording starts at 09:10:
    // 20:00 is minute 660. A change is noticed at the first sampled minute on or after it, so a
    // night from 20:01 (minute 661) starts at 662 in steps of 2 and at 663 in steps of 3.
    struct Case {
        int nightStart;   // seconds of the day
        int width;        // of the chart
        int step;         // minutes between samples
        int nightFrom;    // minute of the axis where the night run starts
    } cases[] = {
        {72000, 4000, 1, 660},   // a minute is wider than 2 pixels: sampled every minute
        {72060, 4000, 1, 661},
        {72060, 3220, 2, 662},   // a minute of at most 2 pixels: every second minute
        {72060, 1970, 3, 663},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SAbpAnalysisArgu a = Settings();
        a.NightTimeStart = c.nightStart;
        SetSettings(a);
        Open(9, 10, 86400, {});
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawTrend trend;
        CPen pen;
        CFont font;
        trend.DrawTrendFrame(RECT{0, 0, c.width, 1500}, &dc, "T", 1, 50, 50, "mmHg", "bpm", &pen, &font);
        // Finds the smallest step whose samples lie more than 2 pixels apart. Width 4000 gives 131
        // pixels per hour, 2.18 per minute, so step 1. Width 3220 gives 100, so 1.67 fails and
        // 3.33 passes at step 2. Width 1970 gives 50 and needs step 3. The assertion guards the
        // table against a change of margins.
        int step = 1;
        while (step * trend.pxPerHour / 60.0 <= 2.0)
            ++step;
        ASSERT_EQ(step, c.step) << trend.pxPerHour;
        std::vector<SAbpLimitSegment> sys, dia;
        trend.BuildLimitSegments(sys, dia);
        ASSERT_EQ(sys.size(), 3u);
        ASSERT_EQ(dia.size(), 3u);
        const int x = trend.originX;
        // Multiplies before dividing, in whole numbers. Dividing first would lose the fraction of
        // a pixel per minute, which adds up to a large shift over hundreds of minutes.
        auto xAt = [&](int minute) { return trend.originX + minute * trend.pxPerHour / 60; };
        // Pressure 0 lies one row above the origin and a row spans 50 mmHg. With originY 1140 and
        // rows of 170 pixels, a limit of 140 lands at 1140 - 170 - 476 = 494.
        auto y = [&](int limit) { return static_cast<int>(trend.originY - trend.pxPerRow - trend.pxPerRow / 50.0f * limit); };
        const int dayFrom = 23 * 60;  // day again at 08:00
        // Each run starts at the x where the one before it ends, so the line has no gap at a
        // change. The return to day at minute 1380 and the axis end at 1500 divide by 1, 2 and 3,
        // so they fall on a sample for each step in the table.
        EXPECT_EQ(sys[0].x0, x);
        EXPECT_EQ(sys[0].x1, xAt(c.nightFrom));
        EXPECT_EQ(sys[1].x0, xAt(c.nightFrom));
        EXPECT_EQ(sys[1].x1, xAt(dayFrom));
        EXPECT_EQ(sys[2].x0, xAt(dayFrom));
        EXPECT_EQ(sys[2].x1, xAt(25 * 60));  // the axis spans 25 hour columns
        EXPECT_EQ(sys[0].day, 1);
        EXPECT_EQ(sys[1].day, 0);
        EXPECT_EQ(sys[2].day, 1);
        EXPECT_EQ(sys[0].y0, y(140));
        EXPECT_EQ(sys[1].y0, y(130));
        EXPECT_EQ(dia[0].y0, y(90));
        EXPECT_EQ(dia[1].y0, y(80));
        EXPECT_EQ(sys[1].y0, sys[1].y1);
    }
}

TEST_F(AbpDrawTest, SeriesTakeTheReadingsTheirValidityAllows)
{
    // The last two arguments of Reading decide what is used. With 0 in the first of them, 128 in
    // the last drops the rate, 112 drops the pressures and 240 (128 + 112) drops both. In the
    // first, 2 drops the whole reading while 16 leaves it usable.
    Open(9, 0, 86400,
         {Reading(0, 0, 120, 80, 95, 70), Reading(0, 15, 130, 85, 100, 75, 0, 128),
          Reading(0, 30, 140, 90, 105, 80, 0, 112), Reading(0, 45, 150, 95, 110, 85, 0, 240),
          Reading(1, 0, 160, 100, 115, 90, 2), Reading(1, 15, 180, 110, 130, 190, 16)});
    CAbpDrawTrend trend;
    std::vector<SAbpTrendPoint> sys, map, dia, hr;
    trend.BuildBpTrendSeries(sys, map, dia, hr);
    auto times = [](const std::vector<SAbpTrendPoint>& s) {
        std::vector<int> t;
        for (const SAbpTrendPoint& p : s)
            t.push_back(p.seconds);
        return t;
    };
    EXPECT_EQ(times(sys), (std::vector<int>{0, 900, 4500}));      // 128 keeps the pressures
    EXPECT_EQ(times(hr), (std::vector<int>{0, 1800, 4500}));      // 112 keeps the rate
    // Pressure points are stored 50 higher than measured, 120 becoming 170, because pressure 0
    // sits one 50-unit row above the origin. Heart rates are stored unshifted, as the 190 below
    // shows.
    EXPECT_EQ(sys[0].value, 170);
    EXPECT_EQ(map[1].value, 150);
    EXPECT_EQ(dia[2].value, 160);
    EXPECT_EQ(hr[2].value, 190);

    std::vector<SAbpTrendPoint> sysLoad, diaLoad;
    trend.BuildHeartLoadSeries(sysLoad, diaLoad);
    // The load is a product of pressure and rate, so a reading needs both. The ones at 900 and
    // 1800 seconds each appear in one of the series above but in neither load series.
    EXPECT_EQ(times(sysLoad), (std::vector<int>{0, 4500}));
    // 34200 exceeds 32767, the largest signed 16-bit value, so the product must not pass through a
    // 16-bit integer.
    EXPECT_EQ(sysLoad[1].value, 34200);  // 180 x 190 stays whole
    EXPECT_EQ(diaLoad[1].value, 110 * 190);

    // One reading is too few for a trend.
    Open(9, 0, 86400, {Reading(0, 0, 120)});
    // The vectors still hold the points of the first recording and have to be emptied, so that the
    // checks below see just what the builders add for the single reading.
    sys.clear();
    sysLoad.clear();
    trend.BuildBpTrendSeries(sys, map, dia, hr);
    trend.BuildHeartLoadSeries(sysLoad, diaLoad);
    EXPECT_TRUE(sys.empty());
    EXPECT_TRUE(sysLoad.empty());
}

TEST_F(AbpDrawTest, HourlyMeansCloseEveryGroupTheLastOneToo)
{
    // Groups are whole hours from the start. Hour 0 has two full readings, hour 1 one that its
    // code 3 excludes, hour 2 pressures without a rate, and hour 3 a rate without pressures.
    // Pressures and rates therefore end up with different hours in their second point.
    Open(9, 0, 86400,
         {Reading(0, 0, 121, 80, 95, 70), Reading(0, 30, 124, 81, 96, 73), Reading(1, 0, 200, 100, 150, 60, 3),
          Reading(2, 10, 130, 90, 100, 80, 0, 128), Reading(3, 5, 140, 95, 110, 91, 0, 112)});
    CAbpDrawTrend trend;
    std::vector<SAbpTrendPoint> sys, map, dia, hr;
    trend.BuildHourlySeries(sys, map, dia, hr);
    ASSERT_EQ(sys.size(), 2u);
    ASSERT_EQ(hr.size(), 2u);
    EXPECT_EQ(sys[0].seconds, 0);
    // The shift of 50 is added to the mean and the sum is then truncated. The mean arterial value
    // follows the same path: (95 + 96) / 2 + 50 = 145.5 gives 145. The rate has no shift: 71.5
    // gives 71.
    EXPECT_EQ(sys[0].value, 172);  // trunc(122.5 + 50)
    EXPECT_EQ(map[0].value, 145);
    // A point is placed at the start of its hour, not at its reading: the pressure taken at 2:10
    // stands at 7200 seconds.
    EXPECT_EQ(sys[1].seconds, 7200);
    EXPECT_EQ(hr[0].value, 71);
    EXPECT_EQ(hr[1].seconds, 3 * 3600);  // the last group holds only a rate
    EXPECT_EQ(hr[1].value, 91);

    // Unlike the plain trend, which needs two readings, the hourly series makes a point from a
    // single one. Its group is both the first and the last, so no later reading triggers its
    // closing.
    Open(9, 0, 86400, {Reading(4, 0, 125, 82, 97, 66)});
    sys.clear();
    hr.clear();
    trend.BuildHourlySeries(sys, map, dia, hr);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].seconds, 4 * 3600);
}

// Histogram labels: the y labels in order for a highest bin, and the x labels of each kind.
TEST_F(AbpDrawTest, HistogramScaleAndAxisLabels)
{
    // The scale follows the highest percentage, with room above it at the lower levels: 0 gives an
    // axis to 20, exactly 20 already moves on to 40, and 45 gives 60 in steps of 20. The top scale
    // ends at 100, which a bin of 100 fills completely. Kinds 0 and 7 share their x labels.
    struct Case {
        int kind, maxPercent;
        QStringList yLabels;
        QStringList xLabels;
    } cases[] = {
        {0, 0, {"10", "20"}, {"<90", "100", "120", "140", "160", "180", ">200"}},
        {0, 45, {"20", "40", "60"}, {"<90", "100", "120", "140", "160", "180", ">200"}},
        {1, 95, {"20", "40", "60", "80", "100"}, {"<60", "70", "90", "110", "130", "150", ">170"}},
        {2, 100, {"20", "40", "60", "80", "100"}, {"<70", "80", "100", "120", "140", "160", ">180"}},
        {7, 20, {"10", "20", "30", "40"}, {"<90", "100", "120", "140", "160", "180", ">200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPercent);
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawHisto histo;
        // The maximum is passed apart from the bins, so the scale can be checked with an empty bin
        // list.
        histo.DrawHistogram(&dc, RECT{0, 0, 4000, 1600}, c.kind, {}, c.maxPercent);
        QStringList texts = RecordedTexts(device);
        // Texts are compared in drawing order: title, "%", unit, x labels, then y labels. A
        // painter that draws them in another order fails here even if the picture looks the same.
        texts.removeFirst();  // the title
        texts.removeFirst();  // "%"
        texts.removeFirst();  // the unit
        EXPECT_EQ(texts.mid(0, c.xLabels.size()), c.xLabels);
        EXPECT_EQ(texts.mid(c.xLabels.size()), c.yLabels);
        EXPECT_TRUE(device.OfKind(RecordedOp::Rect).empty());  // no bins, no bars
    }
}

TEST_F(AbpDrawTest, HistogramBarsStandByTheirTicksInTheirRangeColours)
{
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawHisto histo;
    const RECT area{0, 0, 4000, 1600};
    histo.DrawHistogram(&dc, area, 0, {{80, 10}, {130, 30}, {140, 20}, {200, 5}}, 30);
    const int mm = 24;
    // The plot measures 3472 × 808 pixels. Its width covers 130 units, from 80 to 210: the
    // labelled range 90 to 200 plus one bin of 10 on either side. A highest bin of 30 selects the
    // scale to 40, so one percent is 20.2 pixels.
    const RECT plot{area.left + 11 * mm, area.top + 11 * mm, area.right - 11 * mm, area.bottom - 22 * mm};
    const float pxPerUnit = static_cast<float>(plot.right - plot.left) / 130.0f;
    const float pxPerPercent = static_cast<float>(plot.bottom - plot.top) / 40.0f;
    // Here the millimetres are scaled before rounding up: half a millimetre is 11.8 pixels, so 12.
    // Half of the rounded 24 happens to agree at this resolution, but the two ways can differ at
    // others.
    const int gap = static_cast<int>(std::ceil(5.0f * 600 / 254.0f));
    std::vector<RecordedOp> bars;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Rect))
        if (op.FillOnly())
            bars.push_back(op);
    ASSERT_EQ(bars.size(), 4u);
    const int bins[4] = {80, 130, 140, 200};
    const int percents[4] = {10, 30, 20, 5};
    // Bin 140 is already red: the limit itself counts as too high. 80 is yellow for low and 130
    // green for normal.
    const QColor colours[4] = {QColor(216, 201, 40), QColor(46, 169, 46), QColor(198, 40, 40), QColor(198, 40, 40)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(bins[i]);
        // The + 10 makes room for the lowest bin: bin 80 starts at the plot's left edge, 264. Its
        // bar runs from 264 + 12 = 276 to 264 + 267 - 12 = 519, and its 10 percent reach 202
        // pixels up from the bottom.
        const int x = plot.left + static_cast<int>(pxPerUnit * static_cast<float>(bins[i] - 90 + 10));
        EXPECT_EQ(std::lround(bars[i].rect.left()), x + gap);
        EXPECT_EQ(std::lround(bars[i].rect.right()), x + static_cast<int>(10 * pxPerUnit) - gap);
        EXPECT_EQ(std::lround(bars[i].rect.top()), plot.bottom - static_cast<int>(percents[i] * pxPerPercent));
        EXPECT_EQ(bars[i].brush.color(), colours[i]);
    }
    // Bin 80 lies left of the "<90" tick, bin 200 right of the ">200" tick.
    const RecordedOp* low = device.FindText("<90");
    const RecordedOp* high = device.FindText(">200");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    const int tick90 = plot.left + static_cast<int>(pxPerUnit * 10);
    const int tick200 = plot.left + static_cast<int>(pxPerUnit * 120);
    EXPECT_LT(bars[0].rect.right(), tick90);
    EXPECT_GT(bars[3].rect.left(), tick200);
}

TEST_F(AbpDrawTest, PiePointWrapsAnglesIntoOneTurn)
{
    CAbpDrawPie pie;
    const RECT s{100, 100, 300, 300};
    // In C++ the remainder of a negative number keeps its sign, so -361 % 360 is -1. A plain
    // remainder would not give a value within one turn; the negative cases need a full turn added
    // as well.
    struct Case {
        int degrees, same;
    } cases[] = {{-1, 359}, {-360, 0}, {-361, 359}, {360, 0}, {450, 90}, {720, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const POINT a = pie.GetPiePoint(s, c.degrees, false);
        const POINT b = pie.GetPiePoint(s, c.same, false);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }
    EXPECT_EQ(pie.GetPiePoint(s, 0, false).y, 100);   // 0 degrees at the top
    EXPECT_EQ(pie.GetPiePoint(s, 90, false).x, 300);  // clockwise on the screen
    // The rectangle has its centre at 200 and a radius of 100, so three fifths put the label at
    // 200 + 60.
    EXPECT_EQ(pie.GetPiePoint(s, 90, true).x, 260);   // labels at three fifths of the radius
}

// The pie on an image: sectors clockwise from the top in the order above (red), below (yellow),
// normal (green), each as wide as its truncated whole degrees; the degrees lost to truncation stay
// green.
TEST_F(AbpDrawTest, PieSectorsTakeTheirTruncatedDegreesClockwise)
{
    QImage image = WhiteImage(800, 800);
    {
        // The inner block destroys the device context before the pixels are read back below.
        ui::DeviceContext dc(&image);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawPie pie;
        pie.DrawPie(&dc, RECT{0, 0, 800, 800}, 33.3f, 33.4f, 33.3f);
    }
    // 96 dpi: the pie lies 5 mm (ceil 18.9 = 19 px) inside the area.
    const double cx = 400, cy = 400, r = (800 - 2 * 19) / 2.0 * 0.8;
    // Turns a clockwise angle from the top into a pixel: sine goes right, and cosine is subtracted
    // because y grows downwards. Four fifths of the radius keeps the probes inside the disc and
    // farther out than the percentage labels.
    auto at = [&](double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        return QColor(image.pixel(static_cast<int>(cx + std::sin(a) * r), static_cast<int>(cy - std::cos(a) * r)));
    };
    const QColor red(198, 40, 40), yellow(216, 201, 40), green(46, 169, 46);
    // 33.3 % is 119.88 degrees, truncated to 119, so red covers 0 to 119, yellow 119 to 238 and
    // green the rest. The probes stay 5 degrees off the inner borders, so rounding at an edge does
    // not matter.
    EXPECT_EQ(at(5), red);
    EXPECT_EQ(at(114), red);
    EXPECT_EQ(at(124), yellow);
    EXPECT_EQ(at(233), yellow);
    EXPECT_EQ(at(243), green);
    // Green receives 122 degrees instead of its own 120.24, which closes the circle. A gap left by
    // truncation would show here, just before the top.
    EXPECT_EQ(at(358.5), green);

    RecordingPaintDevice device(800, 800, 96);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawPie pie;
    pie.DrawPie(&dc, RECT{0, 0, 800, 800}, 33.3f, 33.4f, 33.3f);
    // The texts carry the percentages as passed in, not recomputed from the truncated degrees, and
    // follow the sector order above, below, normal.
    EXPECT_EQ(RecordedTexts(device), QStringList({"33.3%", "33.3%", "33.4%"}));
}

TEST_F(AbpDrawTest, PieOfOneClassIsOneFullCircle)
{
    struct Case {
        float above, normal, below;
        QColor colour;
    } cases[] = {{100, 0, 0, QColor(198, 40, 40)}, {0, 0, 100, QColor(216, 201, 40)}, {0, 100, 0, QColor(46, 169, 46)},
                 {0, 0, 0, QColor(46, 169, 46)}};
    for (const Case& c : cases) {
        RecordingPaintDevice device(800, 800, 96);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawPie pie;
        pie.DrawPie(&dc, RECT{0, 0, 800, 800}, c.above, c.normal, c.below);
        const auto ellipses = device.OfKind(RecordedOp::Ellipse);
        // With three zeros there is no share to show: the green disc stays alone and has no
        // percentage. A class of 100 draws a second ellipse over the disc even when it is green
        // itself.
        const bool empty = c.above + c.normal + c.below == 0;
        ASSERT_EQ(ellipses.size(), empty ? 1u : 2u);  // the green disc, then the full sector
        EXPECT_EQ(ellipses.back().brush.color(), c.colour);
        // A sector of 360 degrees starts and ends at the same point, so it is drawn as an ellipse
        // and not as a path.
        EXPECT_TRUE(device.OfKind(RecordedOp::Path).empty());
        EXPECT_EQ(RecordedTexts(device).size(), empty ? 0 : 1);
    }
}

TEST_F(AbpDrawTest, PieLegendShowsOneOrTwoLimits)
{
    RecordingPaintDevice device(2000, 2000, 96);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawPie pie;
    // The arguments are upper and lower limit of one pair, then of a second. The legend joins them
    // by side instead: both upper limits in " ≥ 140/130", both lower ones in " ≤ 95/85". -1 for
    // the second pair leaves out the slash and the second number.
    pie.DrawPieLegend(RECT{0, 0, 600, 400}, &dc, "T", 140, 95, 130, 85);
    pie.DrawPieLegend(RECT{0, 500, 600, 900}, &dc, "U", 140, 90, -1, -1);
    EXPECT_EQ(RecordedTexts(device), QStringList({"T", ShippedAbpText(51906), " ≥ 140/130 mmHg",
                                                  " ≤ 95/85 mmHg", "U", ShippedAbpText(51906),
                                                  " ≥ 140 mmHg", " ≤ 90 mmHg"}));
    std::vector<QColor> swatches;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Rect))
        swatches.push_back(op.brush.color());
    ASSERT_EQ(swatches.size(), 6u);
    EXPECT_EQ(swatches[0], QColor(46, 169, 46));
    EXPECT_EQ(swatches[1], QColor(198, 40, 40));
    EXPECT_EQ(swatches[2], QColor(216, 201, 40));
}

// Points whose circle touches the square plot are drawn, those wholly outside are not.
TEST_F(AbpDrawTest, ScatterDrawsPointsOnTheEdgesAndLeavesOutsidersOut)
{
    RecordingPaintDevice device(2000, 2000, 96);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawPoint point;
    point.radius = 2;
    const RECT area{0, 0, 800, 700};
    const int mm = 4;
    RECT plot{area.left + 10 * mm, area.top + 10 * mm, area.right - 10 * mm, area.bottom - 8 * mm};
    const int w = plot.right - plot.left, h = plot.bottom - plot.top;
    plot.left += (w - h) / 2;
    plot.right = plot.left + h;
    // The plot becomes a centred square of 628 pixels, from x 86 to 714. 300 units take 5 pixels
    // less than its side, about 2.08 pixels each, so the point at 300 still lies inside.
    const float px = static_cast<float>(plot.right - plot.left - 5) / 300.0f;
    // The first whole value whose circle clears the plot: 631 / 2.08 rounds up to 304, which lies
    // at x 717. With radius 2 its circle begins at 715, past the edge at 714. The point at -1 lies
    // about 2 pixels outside and its circle still touches, so it is drawn; the one at -10 is not.
    const int beyond = static_cast<int>(std::ceil((plot.right - plot.left + 3) / px));
    point.DrawScatter(&dc, area, 0, {{0, 0}, {300, 300}, {150, 0}, {-1, 10}, {beyond, 10}, {10, beyond}, {-10, 10}},
                      false, 0, 0);
    const auto circles = device.OfKind(RecordedOp::Ellipse);
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_NEAR(circles[0].rect.center().x(), plot.left, 1.0);
    EXPECT_NEAR(circles[0].rect.center().y(), plot.bottom, 1.0);
    EXPECT_EQ(circles[0].pen.color(), QColor(255, 0, 0));
    // Kind 1 ends its axes at 200 with labels 100 and 200.
    RecordingPaintDevice pd(2000, 2000, 96);
    ui::DeviceContext pdc(&pd);
    pdc.SetBkMode(ui::TRANSPARENT);
    point.DrawScatter(&pdc, area, 1, {}, false, 0, 0);
    QStringList labels = RecordedTexts(pd);
    EXPECT_EQ(labels, QStringList({ShippedAbpText(51914), "PDi+1", "PDi", "100", "200", "100", "200"}));
}

TEST_F(AbpDrawTest, ScatterRegressionLineOnlyWithARegression)
{
    // The regression is requested in both rounds. The marker kAbpNoValueF in place of a slope is
    // what suppresses the line.
    for (const float slope : {0.6f, kAbpNoValueF}) {
        RecordingPaintDevice device(2000, 2000, 96);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawPoint point;
        point.DrawScatter(&dc, RECT{0, 0, 800, 800}, 2, {}, true, slope, 10);
        int thick = 0;
        // Frame and axis lines run horizontally or vertically, so a line of width 2 that changes
        // in both x and y can be counted as the regression.
        for (const RecordedOp& op : device.OfKind(RecordedOp::Line))
            thick += op.pen.widthF() == 2 && op.line.dx() != 0 && op.line.dy() != 0 ? 1 : 0;
        EXPECT_EQ(thick, slope == kAbpNoValueF ? 0 : 1) << slope;
    }
}

// The wave: mirrored markers (file position 0 at the right end), and flat or out-of-band waves as
// a flat line through the centre with frame, axis, markers and texts.
TEST_F(AbpDrawTest, WaveMarkersAreMirroredAndFlatWavesStayFlat)
{
    // Samples climb from 100 to 415 and start again every 64, staying within the band of their
    // first sample. The flat wave has no span to scale by, and the one at 2000 has no sample in a
    // band; both must avoid a division by zero.
    std::vector<int16_t> rising(960);
    for (std::size_t i = 0; i < rising.size(); ++i)
        rising[i] = static_cast<int16_t>(100 + (i % 64) * 5);
    const std::vector<int16_t> flat(960, 300);
    const std::vector<int16_t> outOfBand(960, 2000);
    const CStringArray texts{"a", "b", "c", "d", "e", "f"};
    struct Case {
        const std::vector<int16_t>* wave;
        bool flatLine;
    } cases[] = {{&rising, false}, {&flat, true}, {&outOfBand, true}};
    for (const Case& c : cases) {
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawWave wave;
        CPen frame, pen, sys{ui::PS_SOLID, 1, RGB(255, 0, 0)}, map{ui::PS_SOLID, 1, RGB(0, 255, 0)},
            dia{ui::PS_SOLID, 1, RGB(0, 0, 255)};
        CFont font;
        const RECT rect{0, 0, 4000, 1500};
        wave.DrawWave(&dc, rect, *c.wave, {0, 480, 959}, texts, &frame, &pen, &sys, &map, &dia, &font);
        const int mm = 24;
        const int x0 = 5 * mm;
        const int waveEnd = 3200;
        // 960 samples at 32 per second last 30 seconds. (3200 - 168 - 120) / 30 = 97 whole pixels
        // per second, so a sample is 3.03125 pixels wide.
        const int pxPerSecond = (waveEnd - 7 * mm - x0) / 30;
        const float pxPerSample = pxPerSecond / 32.0f;
        const int yb = 1500 - 10 * mm;
        double markerX[3] = {};
        double minY = 1e9, maxY = -1e9;
        int waveLines = 0;
        // The lines are sorted by pen colour. Of the rest, those that run to the right and lie
        // well above the time axis are wave segments; this leaves out the axis, its ticks and
        // vertical lines.
        for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
            const QColor colour = op.pen.color();
            if (colour == QColor(255, 0, 0))
                markerX[0] = op.line.x1();
            else if (colour == QColor(0, 255, 0))
                markerX[1] = op.line.x1();
            else if (colour == QColor(0, 0, 255))
                markerX[2] = op.line.x1();
            else if (op.line.x1() >= x0 && op.line.x2() > op.line.x1() && op.line.y1() < yb - 5) {
                ++waveLines;
                minY = std::min({minY, op.line.y1(), op.line.y2()});
                maxY = std::max({maxY, op.line.y1(), op.line.y2()});
            }
        }
        // A marker stands at x0 + width × (960 - position): position 0 at 120 + 2910 = 3030,
        // position 959 a single sample from the left end, at 123.
        EXPECT_EQ(markerX[0], static_cast<int>(x0 + pxPerSample * 960));   // position 0: right end
        EXPECT_EQ(markerX[1], static_cast<int>(x0 + pxPerSample * 480));
        EXPECT_EQ(markerX[2], static_cast<int>(x0 + pxPerSample * 1));
        // 960 samples are joined by 959 segments; flat waves are drawn sample by sample too.
        EXPECT_EQ(waveLines, 959);
        const int centre = yb - yb / 2;
        if (c.flatLine) {
            EXPECT_EQ(minY, centre);
            EXPECT_EQ(maxY, centre);
        } else {
            EXPECT_LT(minY, centre - yb / 8);  // the wave fills the middle half
            EXPECT_GT(maxY, centre + yb / 8);
        }
        EXPECT_EQ(RecordedTexts(device).mid(7), texts);  // after the seven tick labels 0s … 30s
        EXPECT_EQ(RecordedTexts(device).first(), "0s");
    }
    // An empty wave: frame, axis and texts, no line of samples and no markers.
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    CAbpDrawWave wave;
    CPen pen;
    CFont font;
    wave.DrawWave(&dc, RECT{0, 0, 4000, 1500}, {}, {0, 1, 2}, texts, &pen, &pen, &pen, &pen, &pen, &font);
    EXPECT_EQ(RecordedTexts(device).size(), 13);
    EXPECT_EQ(device.OfKind(RecordedOp::Line).size(), 1u + 7u + 1u);  // axis, ticks, separator
}

// Samples far outside the band do not run over the chart's frame onto the rest of the page.
TEST_F(AbpDrawTest, WaveStaysInsideItsFrame)
{
    // The first 600 samples stay between 200 and 293 and set the scale. The jump to 4000 lies far
    // beyond it, so unclipped lines would leave the chart.
    std::vector<int16_t> samples(960);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i < 600 ? 200 + (i % 32) * 3 : 4000);
    QImage image = WhiteImage(800, 900);
    {
        ui::DeviceContext dc(&image);
        dc.SetBkMode(ui::TRANSPARENT);
        CAbpDrawWave wave;
        CPen frame, pen{ui::PS_SOLID, 1, RGB(255, 0, 0)};
        CFont font;
        wave.DrawWave(&dc, RECT{0, 300, 800, 600}, samples, {0, 1, 2}, {}, &frame, &pen, &frame, &frame, &frame, &font);
    }
    // Just the wave's pen is red, so red pixels measure the wave alone. The lower bound on the
    // inner count keeps the test from passing when nothing is drawn.
    int outside = 0, inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == QColor(255, 0, 0))
                ++(y >= 300 && y < 600 ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 500);
}

TEST_F(AbpDrawTest, WaveRangeKeepsToTheBandOfTheFirstSample)
{
    CAbpDrawWave wave;
    // The first sample picks the band, and the bounds themselves do not count: starting at 100,
    // both 0 and 500 are skipped and the mean is 600 / 3 = 200. Starting at 501, the samples 1500
    // and 100 are skipped and 1801 / 3 is truncated to 600. With no sample in the band the results
    // are -1, -1 and 32767.
    struct Case {
        std::vector<int16_t> samples;
        int mean, max, min;
    } cases[] = {
        {{100, 0, 500, 200, 300}, 200, 300, 100},
        {{501, 1500, 600, 700, 100}, 600, 700, 501},
        {{600, 400, 2000}, 600, 600, 600},
        {{0, 500, 700}, -1, -1, 32767},
        {{}, -1, -1, 32767},
    };
    for (const Case& c : cases) {
        // Both outputs start at 0, a value no case expects, so the checks show that they are
        // written even for an empty wave.
        int16_t max = 0, min = 0;
        EXPECT_EQ(wave.GetWaveRange(c.samples, max, min), c.mean);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(min, c.min);
    }
}

}  // namespace
