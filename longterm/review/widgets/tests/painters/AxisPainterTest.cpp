// The chart axis and grid painter on pictures: tick places, labels one step in, dotted grids,
// the printed axes with their margins and a 24-hour time axis, bad steps and ranges that draw
// the axis lines only, and the printer helpers on a 600-dpi PDF page read back by pdfinfo.
#include "PainterSupport.h"

#include <HolterWidgets/DrawHistogramBase.h>
#include <platform/ui/DeviceContext.h>

#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace platform::ui;
using paintertest::PixelAt;

// The screen axes are drawn in this colour and the printed ones in kBlack, so the two kinds of
// test look for different pixels.
constexpr COLORREF kAxis = RGB(0, 40, 99);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Returns the shared instance, which the tests use but must not delete.
CDrawHistogramBase* Axes() { return CDrawHistogramBase::GetInstance(); }

LogFont LabelFont()
{
    // The same font is selected for drawing and passed to TextStandsAt, because the label checks
    // compare the drawn text with that font.
    LogFont font;
    font.Height = 14;
    font.Face = QStringLiteral("Arial");
    return font;
}

void SaveArtefact(const QImage& image, const QString& name)
{
    // The saved pictures are for looking at; no check reads them, and a failed save does not fail
    // a test.
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name);
}

// 2026-12-17 at hh:mm.
CVelmoraDateTime At(int hour, int minute)
{
    const int64_t day = CVelmoraDateTime::StringToTime("2026-12-17 00:00:00");
    // Adds the time of day in milliseconds to midnight: 08:30 gives (8 x 3600 + 30 x 60) x 1000 =
    // 30,600,000.
    return CVelmoraDateTime(CVelmoraDateTime::AddMilliSecond(day, (hour * 3600LL + minute * 60LL) * 1000), 0);
}

// A black tick pixel at x (or one pixel beside it: the scaled steps are not exact in binary).
bool TickAt(const QImage& image, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        if (PixelAt(image, x + dx, y) == RGB(0, 0, 0))
            return true;
    return false;
}

// Non-white pixels in [x0, x1) x [y0, y1).
int Ink(const QImage& image, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += PixelAt(image, x, y) != kWhite && image.valid(x, y);
    return ink;
}

TEST(AxisPainter, ScreenTicksAndLabelsStartOneStepInAndTheYAxisAtItsStart) {
    ASSERT_EQ(Axes(), CDrawHistogramBase::GetInstance());
    // Plot area 500 x 300; 50 pixels between x ticks, 40 between y ticks in every form.
    const RECT area{60, 20, 560, 320};
    struct Case {
        const char* name;
        std::function<void(DeviceContext&, RECT&)> draw;
        QString origin, firstX, lastX, firstY, secondY;
    };
    // Each tick is one step times its scale: 10 x 5, 0.5 x 100 and 1800 x 50/1800 all give 50
    // pixels. The ninth label is the start plus nine steps: 5 + 90 = 95, 0.5 + 4.5 = 5.0, and
    // 08:00 plus 4.5 hours = 12:30.
    const Case cases[] = {
        {"integers", [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, 5, 999, 10, 5.0f, 40, 999, 20, 2.0f); },
         "5", "15", "95", "40", "60"},
        {"float x", [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, 0.5f, 9.f, 0.5f, 100.0f, 40, 999, 20, 2.0f); },
         "0.5", "1.0", "5.0", "40", "60"},
        {"floats", [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, 0.5f, 9.f, 0.5f, 100.0f, 1.5f, 9.f, 0.5f, 80.0f); },
         "0.5", "1.0", "5.0", "1.5", "2.0"},
        {"time", [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, At(8, 0), 1800, 50.0f / 1800.0f, 40, 999, 20, 2.0f); },
         "08:00", "08:30", "12:30", "40", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = paintertest::WhiteImage(640, 400);
        RECT rc = area;
        {
            // The inner block destroys the device context before the picture is saved and its
            // pixels are read.
            DeviceContext dc(&image);
            dc.SelectFont(LabelFont());
            dc.SetBkMode(TRANSPARENT);
            c.draw(dc, rc);
        }
        SaveArtefact(image, QStringLiteral("axes_%1.png").arg(QString::fromLatin1(c.name).replace(' ', '_')));
        EXPECT_EQ(rc.left, area.left);  // the screen forms leave the rectangle alone
        EXPECT_EQ(rc.bottom, area.bottom);
        EXPECT_EQ(PixelAt(image, 300, area.bottom), kAxis);
        EXPECT_EQ(PixelAt(image, area.left, 150), kAxis);

        // x ticks at left + 50k (drawn one pixel right), k = 1..9: 560 is past right - 2.
        EXPECT_EQ(PixelAt(image, area.left + 1, area.bottom + 2), kWhite);
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(PixelAt(image, area.left + 50 * k + 1, area.bottom + 2), kAxis) << k;
        EXPECT_EQ(PixelAt(image, area.right + 1, area.bottom + 2), kWhite);
        // A box 40 pixels wide, centred on tick k and just below the axis. Box 0 is used to show
        // that the start value has no label on the x axis.
        const auto xBox = [&](int k) { return RECT{area.left + 50 * k - 20, area.bottom + 3, area.left + 50 * k + 20, area.bottom + 20}; };
        const uint32_t xFlags = DT_CENTER | DT_TOP | DT_SINGLELINE;
        EXPECT_TRUE(paintertest::TextStandsAt(image, c.firstX, xBox(1), xFlags, LabelFont()));
        EXPECT_TRUE(paintertest::TextStandsAt(image, c.lastX, xBox(9), xFlags, LabelFont()));
        EXPECT_FALSE(paintertest::TextStandsAt(image, c.origin, xBox(0), xFlags, LabelFont()));

        // y ticks at bottom - 40k from k = 0 (drawn one pixel up), while at least top + 2.
        const auto yBox = [&](int k) { return RECT{area.left - 30, area.bottom - 40 * k - 10, area.left - 3, area.bottom - 40 * k + 10}; };
        const uint32_t yFlags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        // Tick 7 stands at 320 - 280 = 40. Tick 8 would be at 0, above the plot area, so it is not
        // expected.
        for (int k = 0; k <= 7; ++k)
            EXPECT_EQ(PixelAt(image, area.left - 2, area.bottom - 40 * k - 1), kAxis) << k;
        // Unlike the x axis, the y axis has a label at its start, so box 0 holds the start value.
        EXPECT_TRUE(paintertest::TextStandsAt(image, c.firstY, yBox(0), yFlags, LabelFont()));
        EXPECT_TRUE(paintertest::TextStandsAt(image, c.secondY, yBox(1), yFlags, LabelFont()));
        EXPECT_EQ(Ink(image, area.left - 30, 0, area.left, area.top - 8), 0);  // nothing above the last tick's label
    }
}

TEST(AxisPainter, GridLinesAreDottedAndStartOneStepIn) {
    QImage image = paintertest::WhiteImage(640, 400);
    RECT rc{60, 20, 560, 320};
    {
        DeviceContext dc(&image);
        // Steps of 10 x 5 = 50 and 20 x 2 = 40 pixels, the same spacing as the ticks in the test
        // above.
        Axes()->DrawGridLine(&dc, rc, 10, 5.0f, 20, 2.0f);
    }
    SaveArtefact(image, QStringLiteral("axes_grid.png"));
    const COLORREF grey = RGB(180, 180, 180);
    // Counts strictly between the top and bottom edges, rows 21 to 319, which makes 299 pixels.
    // The row counter below covers columns 61 to 559, which makes 499.
    const auto column = [&](int x, COLORREF colour) {
        int n = 0;
        for (int y = rc.top + 1; y < rc.bottom; ++y)
            n += PixelAt(image, x, y) == colour;
        return n;
    };
    const auto row = [&](int y, COLORREF colour) {
        int n = 0;
        for (int x = rc.left + 1; x < rc.right; ++x)
            n += PixelAt(image, x, y) == colour;
        return n;
    };
    // No line at the origin: only the ends of the lines across touch the axes.
    EXPECT_LE(column(rc.left, grey), 7);
    // Ten upright lines, at 110 to 560, can each leave one grey pixel on the bottom axis. In the
    // same way seven level lines give the limit of 7 on the left axis.
    EXPECT_LE(row(rc.bottom, grey), 10);
    for (int k = 1; k * 50 <= 500; ++k) {
        SCOPED_TRACE(k);
        // Dotted: about half the pixels of a line are grey, the others stay white.
        EXPECT_GT(column(rc.left + 50 * k, grey) * 4, 299);
        // At least a quarter of the line must be grey and about a quarter white, which rejects
        // both a solid and a missing line. The white limit is lowered by the seven pixels where
        // level lines cross.
        EXPECT_GT(column(rc.left + 50 * k, kWhite) * 4, 299 - 7 * 4);
    }
    for (int k = 1; k <= 7; ++k)
        EXPECT_GT(row(rc.bottom - 40 * k, grey) * 4, 499) << k;
    // Column 85 lies midway between the left axis and the first upright line, so more than seven
    // grey pixels would mean a line in the wrong place.
    EXPECT_LE(column(rc.left + 25, grey), 7);  // only where the horizontal lines cross
}

TEST(AxisPainter, TooSmallAreasAndBadStepsGiveTheAxisLinesOnly) {
    // NaN compares false with every number, so a test such as step <= 0 does not catch it. That is
    // why it has a case of its own beside zero and negative steps.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        RECT area;
        std::function<void(DeviceContext&, RECT&)> draw;
    };
    // In the first case a step is 10 x 5 = 50 pixels across and 20 x 2 = 40 pixels up, but the
    // area is only 40 wide and 1 high, so no tick fits.
    const Case cases[] = {
        {"a rectangle narrower than one step and one pixel high", RECT{60, 100, 100, 101},
         [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, 0, 0, 10, 5.0f, 0, 0, 20, 2.0f); }},
        {"the same with a time axis", RECT{60, 100, 100, 101},
         [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, At(8, 0), 3600, 0.1f, 0, 0, 20, 2.0f); }},
        {"zero and negative steps", RECT{60, 100, 400, 300},
         [](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, 0, 0, 0, 5.0f, 0, 0, -20, 2.0f); }},
        {"steps that are not numbers", RECT{60, 100, 400, 300},
         [=](DeviceContext& dc, RECT& rc) { Axes()->DrawCoordinate(&dc, rc, 0.f, 0.f, nan, 5.0f, 0.f, 0.f, 1.0f, nan); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image = paintertest::WhiteImage(640, 400);
        RECT rc = c.area;
        {
            DeviceContext dc(&image);
            c.draw(dc, rc);
            // The grid gets its own copy of the area and bad values in both directions. It must
            // add nothing in any of the cases.
            RECT grid = c.area;
            Axes()->DrawGridLine(&dc, grid, 0.0f, 5.0f, 0.0f, nan);
        }
        int off = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The two axis lines count with both ends included; any other pixel that is not
                // white is an error.
                const bool onAxis = (y == c.area.bottom && x >= c.area.left && x <= c.area.right) ||
                                    (x == c.area.left && y >= c.area.top && y <= c.area.bottom);
                off += !onAxis && PixelAt(image, x, y) != kWhite;
            }
        EXPECT_EQ(off, 0);
        // Without this check a blank picture would pass, since it has no stray pixels either.
        EXPECT_EQ(PixelAt(image, c.area.right - 1, c.area.bottom), kAxis);
    }
}

TEST(AxisPainter, PrintedAxesShrinkTheAreaAndSpanADayOnATimeAxis) {
    const int u = 10;
    const RECT page{0, 0, 1000, 600};
    // With u = 10 the margins are 60, 10, 10 and 30, which leaves a plot 930 pixels wide and 560
    // high. The tick distances below are worked out from these two numbers.
    const RECT plot{60, 10, 990, 570};  // page less (6u, u, u, 3u)
    struct Case {
        const char* name;
        std::function<void(DeviceContext&, RECT&)> print;
        double xTick;  // pixels between x ticks
        double yTick;
    };
    // The printed forms take a range instead of a scale and fit it to the plot: 0 to 2 in steps of
    // 0.25 makes 8 steps of 116.25 pixels. The time form takes only a start and a step, and an
    // hour comes to 38.75 pixels.
    const Case cases[] = {
        {"time", [](DeviceContext& dc, RECT& rc) { Axes()->PrintCoordinate(&dc, rc, At(0, 0), 3600, u, 0, 200, 50); },
         930.0 * 3600 / 86400, 560.0 / 4},
        {"float x", [](DeviceContext& dc, RECT& rc) { Axes()->PrintCoordinate(&dc, rc, 0.0f, 2.0f, 0.25f, u, 40, 180, 20); },
         930.0 / 8, 560.0 / 7},
        {"floats", [](DeviceContext& dc, RECT& rc) { Axes()->PrintCoordinate(&dc, rc, 0.0f, 2.0f, 0.25f, u, -1.0f, 1.0f, 0.5f); },
         930.0 / 8, 560.0 / 4},
        {"integers", [](DeviceContext& dc, RECT& rc) { Axes()->PrintCoordinate(&dc, rc, 300, 1500, 100, u, 0, 100, 10); },
         930.0 / 12, 560.0 / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = paintertest::WhiteImage(page.right, page.bottom);
        // The picture counts pixels per metre: 11811 x 0.0254 is 300 per inch. It is set before
        // the device context is created on the image.
        image.setDotsPerMeterX(11811);  // 300 dpi
        image.setDotsPerMeterY(11811);
        RECT rc = page;
        {
            DeviceContext dc(&image);
            dc.SetBkMode(TRANSPARENT);
            c.print(dc, rc);
        }
        SaveArtefact(image, QStringLiteral("axes_print_%1.png").arg(QString::fromLatin1(c.name).replace(' ', '_')));
        // The rectangle comes back reduced to the plot area, so a caller can go on drawing inside
        // the axes with it.
        EXPECT_EQ(rc.left, plot.left);
        EXPECT_EQ(rc.top, plot.top);
        EXPECT_EQ(rc.right, plot.right);
        EXPECT_EQ(rc.bottom, plot.bottom);
        EXPECT_EQ(PixelAt(image, 500, plot.bottom), kBlack);
        EXPECT_EQ(PixelAt(image, plot.left, 300), kBlack);

        // x ticks u long, one step in, none at the origin nor past right - 2.
        const int last = static_cast<int>(std::floor((plot.right - 2 - plot.left) / c.xTick + 1e-9));
        for (int k = 1; k <= last; ++k)
            EXPECT_TRUE(TickAt(image, plot.left + static_cast<int>(k * c.xTick) + 1, plot.bottom + u - 1)) << k;
        EXPECT_FALSE(TickAt(image, plot.left + 1, plot.bottom + u - 1));
        // The next tick would land on or beyond the right edge; for the time axis that is 60 + 24
        // x 38.75 = 990, past the limit of 988.
        EXPECT_FALSE(TickAt(image, plot.left + static_cast<int>((last + 1) * c.xTick) + 1, plot.bottom + u - 1));
        // Labels under the first tick, none under the origin.
        const int first = plot.left + static_cast<int>(c.xTick);
        EXPECT_GT(Ink(image, first - 8, plot.bottom + u + 1, first + 8, page.bottom), 0);
        EXPECT_EQ(Ink(image, plot.left - 40, plot.bottom + u + 1, plot.left - 10, page.bottom), 0);

        // y ticks from min + step: none at the origin.
        EXPECT_EQ(PixelAt(image, plot.left - u / 2, plot.bottom - 1), kWhite);
        const int y1 = plot.bottom - static_cast<int>(c.yTick);
        // Three neighbouring rows are accepted, because a fractional tick distance can round
        // either way.
        EXPECT_TRUE(PixelAt(image, plot.left - u / 2, y1 - 1) == kBlack || PixelAt(image, plot.left - u / 2, y1) == kBlack ||
                    PixelAt(image, plot.left - u / 2, y1 - 2) == kBlack);
        EXPECT_GT(Ink(image, 0, y1 - 20, plot.left - u, y1), 0);
        // The printed y axis leaves its start unlabelled, while the screen form labels it.
        EXPECT_EQ(Ink(image, 0, plot.bottom - 8, plot.left - u, plot.bottom + u), 0);
    }

    // A time axis always spans the day: the 23rd hour stands 23/24 of the way across.
    QImage image = paintertest::WhiteImage(page.right, page.bottom);
    // Starts again from the full page, because the earlier calls shrank their own copies.
    RECT rc = page;
    {
        DeviceContext dc(&image);
        Axes()->PrintCoordinate(&dc, rc, At(13, 0), 3600, u, 0, 200, 50);
    }
    // The axis starts at 13:00 here, yet the scale stays that of a full day: 930 x 23 / 24 =
    // 891.25, cut to 891.
    EXPECT_TRUE(TickAt(image, plot.left + 891 + 1, plot.bottom + 1));
    EXPECT_FALSE(TickAt(image, plot.right + 1, plot.bottom + 1));
}

TEST(AxisPainter, EmptyPrintedRangesGiveTheAxisLinesOnly) {
    QImage image = paintertest::WhiteImage(600, 400);
    RECT rc{0, 0, 600, 400};
    {
        DeviceContext dc(&image);
        // Both ranges are empty, 5 to 5 and 0 to 0, so a scale taken from them would divide by
        // zero. The margins must still be applied: the left edge becomes 6 x 10 = 60 and the
        // bottom 400 - 30 = 370.
        Axes()->PrintCoordinate(&dc, rc, 5, 5, 1, 10, 0, 0, 1);
    }
    EXPECT_EQ(rc.left, 60);
    EXPECT_EQ(rc.bottom, 370);
    // No ticks or labels may appear left of the plot or below it, while the bottom line itself
    // must still be there.
    EXPECT_EQ(Ink(image, 0, 0, rc.left, 400), 0);
    EXPECT_EQ(Ink(image, 0, rc.bottom + 1, 600, 400), 0);
    EXPECT_EQ(PixelAt(image, 300, rc.bottom), kBlack);
}

TEST(AxisPainter, PrinterHelpersReadThePagesResolutionAndTheFramePrintsToPdf) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    {
        // The writer and the device context live only in this block. The context is destroyed
        // first, then the writer, so the file is complete before the outside programs read it.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        DeviceContext dc(&writer);
        ASSERT_TRUE(dc.IsValid());
        ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        const float perTenth = Axes()->GetLoMetric(&dc);
        // An inch has 254 tenths of a millimetre, so at 600 dpi each tenth is about 2.36 pixels.
        EXPECT_NEAR(perTenth, 600.0 / 254.0, 1e-5);
        EXPECT_NEAR(perTenth, 2.36, 0.005);

        LogFont font;
        EXPECT_EQ(Axes()->GetPrintFont(&dc, font, 10, 1, 900, L"Arial"), 0);
        EXPECT_EQ(font.Height, 83);  // 10 x 600 / 72, rounded
        EXPECT_EQ(font.Weight, FW_BOLD);
        EXPECT_EQ(font.Escapement, 900);
        EXPECT_EQ(font.Face, QStringLiteral("Arial"));
        // The font from the bold, turned call is used again, so the weight must be set back to
        // normal. The height is 8 x 600 / 72 = 66.7, rounded to 67.
        EXPECT_EQ(Axes()->GetPrintFont(&dc, font, 8, 0, 0, L"Arial"), 0);
        EXPECT_EQ(font.Height, 67);
        EXPECT_EQ(font.Weight, FW_NORMAL);

        // A heart-rate trend frame 180 x 100 mm placed in tenths of a millimetre.
        const auto mm = [&](double tenths) { return static_cast<int>(tenths * perTenth); };
        RECT frame{mm(150), mm(150), mm(1950), mm(1150)};
        const int u = mm(30);
        Axes()->PrintCoordinate(&dc, frame, At(0, 0), 7200, u, 40, 180, 20);
        // Must follow PrintCoordinate, because the scales are taken from the reduced frame: its
        // width over the 86400 seconds of a day, and its height over the range 180 - 40 = 140.
        Axes()->DrawGridLine(&dc, frame, 7200.0f, (frame.right - frame.left) / 86400.0f, 20,
                             (frame.bottom - frame.top) / 140.0f);
        // The left margin is six units, so the frame starts at 354 + 6 x 70 = 774.
        EXPECT_EQ(frame.left, mm(150) + 6 * u);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // Needs pdfinfo on the machine; if the program cannot be started, the wait returns false and
    // the test ends here. The same holds for pdftoppm below.
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Pages:"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();

    QProcess render;
    // With -singlefile the program adds no page number to the name, so the result is exactly
    // page.png, which is loaded below.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0);
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    SaveArtefact(page, QStringLiteral("axes_trend_pdf.png"));
    // A page that came out blank would have no ink, so this shows that the drawing really reached
    // the PDF.
    EXPECT_GT(Ink(page.convertToFormat(QImage::Format_RGB32), 0, 0, page.width(), page.height()), 1000);
}

}  // namespace
