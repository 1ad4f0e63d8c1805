// Painter primitives and the wave, ruler and mark painters, measured in pixels on a 254 dpi
// surface (one millimetre = 10 pixels).
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

using namespace canvastest;

namespace {

class Painter : public testing::Test {
protected:
    void SetUp() override {
        gdi_ = MakeGdi();
        ASSERT_TRUE(gdi_);
    }

    // Runs `draw` on a painter over a white image of w x h pixels at dpi; returns the image.
    template <class F>
    QImage Draw(int w, int h, F draw, int dpi = 254) {
        QImage image = WhiteImage(w, h, dpi);
        {
            platform::ui::DeviceContext dc(&image);
            GraphicsPtr g(gdi_->CreateGraphicsOnDC(&dc));
            EXPECT_TRUE(g);
            if (g) draw(g.get());
        }
        return image;
    }

    static bool White(QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }
    static int RunInColumn(const QImage& image, int x, int y0, int y1, bool (*pred)(QRgb)) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += pred(image.pixel(x, y));
        return n;
    }
    static bool Dark(QRgb c) { return qGray(c) < 128; }

    GdiPtr gdi_;
};

}  // namespace

TEST_F(Painter, ScaleFollowsTheDeviceResolution) {
    struct {
        int dpi;
        float tenMm;
    } const rows[] = {{96, 37.795f}, {254, 100.0f}, {600, 236.22f}};
    for (const auto& r : rows) {
        Draw(8, 8, [&](IGraphics* g) {
            // 10 mm at 25 mm/s and 500 samples/s is 200 samples.
            EXPECT_NEAR(g->ValueToPixels(200, 500, 25.0f), r.tenMm, 0.01) << r.dpi;
            EXPECT_NEAR(g->PixelsToMillimetres(int(r.tenMm * 10), 1.0f), 100.0f, 0.3f);
            EXPECT_NEAR(g->PixelToValue(r.tenMm, 500, 25.0f, 1), 100, 1);  // half of it is the pulse margin
            EXPECT_LE(g->PixelToValue(r.tenMm / 2, 500, 25.0f, 1), 0);
        }, r.dpi);
    }
    Draw(8, 8, [&](IGraphics* g) { EXPECT_NEAR(g->ValueToPixels(2450, 500, 25.0f), 463.0f, 0.1f); }, 96);
}

TEST_F(Painter, GridWithoutMinorLinesAndRectangleOutline) {
    // 100 mm x 50 mm, minor style -1: major lines every 5 mm and the right and bottom border.
    const QImage grid = Draw(1000, 500, [](IGraphics* g) {
        EXPECT_EQ(g->DrawPaperGrid(RECT{0, 0, 1000, 500}, 1, RGB(255, 200, 200), 0, -1, 2, RGB(255, 0, 0), 1), 0);
    });
    int lines = 0;
    for (int x = 0; x < 1000; ++x) {
        const bool red = !White(grid.pixel(x, 25));
        if (red && (x == 0 || White(grid.pixel(x - 1, 25)))) {
            ++lines;
            const bool onMajor = x % 50 <= 1 || x % 50 >= 49 || x >= 975;
            EXPECT_TRUE(onMajor) << "line at x " << x;
        }
    }
    EXPECT_EQ(lines, 21);  // 20 major lines + the right border
    EXPECT_FALSE(White(grid.pixel(500, 498 - 2)));  // bottom border
    // With minor lines at 1 mm.
    const QImage minor = Draw(1000, 500, [](IGraphics* g) {
        g->DrawPaperGrid(RECT{0, 0, 1000, 500}, 1, RGB(255, 200, 200), 0, 0, 2, RGB(255, 0, 0), 1);
    });
    EXPECT_FALSE(White(minor.pixel(10, 25)));
    EXPECT_FALSE(White(minor.pixel(5, 20)));

    // An outline runs one pixel inside the right and bottom edges (which are exclusive).
    const QImage rect = Draw(60, 60, [](IGraphics* g) { EXPECT_EQ(g->DrawRect(RECT{10, 10, 30, 30}, 0, 1.0f, 0, 255), 0); });
    EXPECT_FALSE(White(rect.pixel(10, 20)));
    EXPECT_FALSE(White(rect.pixel(29, 20)));
    EXPECT_FALSE(White(rect.pixel(20, 29)));
    EXPECT_TRUE(White(rect.pixel(30, 20)));
    EXPECT_TRUE(White(rect.pixel(20, 30)));
    EXPECT_TRUE(White(rect.pixel(28, 20)));
    EXPECT_TRUE(White(rect.pixel(20, 20)));
    const QImage filled = Draw(60, 60, [](IGraphics* g) { g->DrawRect(RECT{10, 10, 30, 30}, RGB(255, 0, 0), 1.0f, 1, 128); });
    EXPECT_EQ(qRed(filled.pixel(29, 29)), 255);
    EXPECT_NEAR(qGreen(filled.pixel(29, 29)), 127, 2);  // half-transparent red over white
    EXPECT_TRUE(White(filled.pixel(30, 30)));
}

TEST_F(Painter, ValueCurveRefusesBadRanges) {
    const int16_t values[4] = {0, 10, 20, 30};
    const QImage image = Draw(100, 100, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawValueCurve(RECT{0, 0, 100, 100}, 90, values, 4, 4, 50, 50), -1);
        EXPECT_EQ(g->DrawValueCurve(RECT{0, 0, 100, 100}, 90, values, 1, 1, 50, 0), -1);
        EXPECT_EQ(g->DrawValueCurve(RECT{0, 0, 100, 100}, 90, values, 3, 4, 50, 0), -1);
    });
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_TRUE(White(image.pixel(x, y)));
    const QImage curve = Draw(100, 100, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawValueCurve(RECT{0, 0, 100, 100}, 90, values, 4, 4, 30, 0), 0);
    });
    // Value 10 of 0..30 at x = 25: y = 90 - 10 * 3 = 60.
    EXPECT_GT(RunInColumn(curve, 25, 57, 63, Dark), 0);
}

TEST_F(Painter, TextMeasuresAlignsAndOnlyDrawsWithAColour) {
    SFontSpec font{0, 10.5f, {}};
    const char16_t face[] = u"宋体";
    std::copy(std::begin(face), std::end(face), font.Face);
    RECT left{}, right{}, centre{};
    const QImage measured = Draw(400, 100, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawText(RECT{0, 0, 400, 100}, nullptr, &font, 0, 0, &left), 1);
        EXPECT_EQ(g->DrawText(RECT{0, 0, 400, 100}, u"", &font, 0, 0, &left), 1);
        EXPECT_EQ(g->DrawText(RECT{0, 0, 400, 100}, u"心电图 ECG", &font, 0, COLORREF(-1), &left), 0);
        g->DrawText(RECT{0, 0, 400, 100}, u"心电图 ECG", &font, kTextRight | kTextBottom, COLORREF(-1), &right);
        g->DrawText(RECT{0, 0, 400, 100}, u"心电图 ECG", &font, kTextCentre | kTextVCentre, COLORREF(-1), &centre);
    });
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_TRUE(White(measured.pixel(x, y)));
    // 10.5 pt at 254 dpi is about 37 pixels; the line is a little taller.
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(left.top, 0);
    EXPECT_GT(left.bottom - left.top, 33);
    EXPECT_LT(left.bottom - left.top, 60);
    EXPECT_GT(left.right - left.left, 100);
    EXPECT_NEAR(right.right, 400, 1);
    EXPECT_NEAR(right.bottom, 100, 1);
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 200, 1.5);
    EXPECT_NEAR((centre.top + centre.bottom) / 2.0, 50, 1.5);
    // Drawn: ink inside the measured box only.
    const QImage drawn = Draw(400, 100, [&](IGraphics* g) { g->DrawText(RECT{0, 0, 400, 100}, u"心电图 ECG", &font, 0, 0, nullptr); });
    int ink = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            if (Dark(drawn.pixel(x, y))) {
                ++ink;
                outside += x > left.right + 1 || y > left.bottom + 1;
            }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(outside, 0);
    // Too little room: whole lines only, trimmed with an ellipsis.
    RECT one{};
    Draw(120, 100, [&](IGraphics* g) {
        g->DrawText(RECT{0, 0, 120, 45}, u"a long label that wraps over several lines", &font, 0, COLORREF(-1), &one);
    });
    EXPECT_LE(one.bottom, 45);
    EXPECT_LE(one.right, 120);
}

namespace {
SWaveStyle BlackStyle() {
    SWaveStyle style{};
    style.Speed = 25.0f;
    style.Gain = 10.0f;
    style.LineWidth = 2;
    style.TraceColour = RGB(0, 0, 255);
    for (COLORREF& c : style.HighlightColours) c = RGB(255, 0, 0);
    style.LabelColour = RGB(0, 128, 0);
    style.LabelFont.Size = 9.0f;
    return style;
}

SLeadCell Cell(const int16_t* samples, int count, float left, float right, float baseline) {
    SLeadCell c{};
    c.Left = left;
    c.Right = right;
    c.TraceStart = left + 50;
    c.Top = baseline - 150;
    c.Baseline = baseline;
    c.Bottom = baseline + 50;
    c.Samples = samples;
    c.SampleCount = count;
    c.First = 0;
    c.Last = count;
    return c;
}
}  // namespace

TEST_F(Painter, TracesStopAtTheCellEdgeAndMarkTheirStart) {
    std::vector<int16_t> samples(1000, 0);
    const SWaveStyle style = BlackStyle();
    // 0.5 px per sample: the columns 50 .. 149 hold samples 0 .. 199; drawing stops at 200.
    SLeadCell cell = Cell(samples.data(), 1000, 0, 150, 200);
    Draw(400, 300, [&](IGraphics* g) { EXPECT_EQ(g->DrawLeadTraces(&cell, 1, &style, 500, 200, 0, 0), 200); });
    // 1000 samples in 250 pixels at 100 mm/s: all of them fit.
    SWaveStyle fast = style;
    fast.Speed = 100.0f;
    cell = Cell(samples.data(), 1000, 0, 400, 200);
    Draw(400, 300, [&](IGraphics* g) { EXPECT_EQ(g->DrawLeadTraces(&cell, 1, &fast, 4000, 200, 0, 0), 1000); });
    Draw(10, 10, [&](IGraphics* g) { EXPECT_EQ(g->DrawLeadTraces(&cell, 0, &style, 500, 200, 0, 0), -1); });

    // First column: the 1 mV pulse in the 5 mm margin; continued: a 1 mV tick at the origin only.
    cell = Cell(samples.data(), 1000, 0, 300, 200);
    QImage image = Draw(400, 300, [&](IGraphics* g) { g->DrawLeadTraces(&cell, 1, &style, 500, 200, 0, 0); });
    EXPECT_NEAR(RunInColumn(image, 42, 80, 220, Dark), 100 + 2.5, 3);    // rising edge at 50 - 8.3
    EXPECT_NEAR(RunInColumn(image, 25, 80, 220, Dark), 2.5, 1.5);        // plateau only
    cell.Continued = 1;
    image = Draw(400, 300, [&](IGraphics* g) { g->DrawLeadTraces(&cell, 1, &style, 500, 200, 0, 0); });
    EXPECT_EQ(RunInColumn(image, 42, 80, 220, Dark), 0);
    EXPECT_EQ(RunInColumn(image, 25, 80, 220, Dark), 0);
    EXPECT_NEAR(RunInColumn(image, 50, 80, 198, Dark), 100, 3);
}

TEST_F(Painter, InvertedAndHalvedLeadsAreDrawnThatWay) {
    std::vector<int16_t> samples(1000, 0);
    for (int i = 95; i <= 105; ++i) samples[size_t(i)] = int16_t(200 - 20 * std::abs(i - 100));  // 1 mV peak
    const SWaveStyle style = BlackStyle();
    auto topAndBottom = [](const QImage& image, int x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (IsTrace(image.pixel(x, y))) {
                if (top < 0) top = y;
                bottom = y;
            }
        return std::pair{top, bottom};
    };
    SLeadCell cell = Cell(samples.data(), 1000, 0, 380, 200);
    QImage image = Draw(400, 400, [&](IGraphics* g) { g->DrawLeadTraces(&cell, 1, &style, 500, 200, 0, 0); });
    EXPECT_NEAR(topAndBottom(image, 100).first, 100, 3);  // x = 50 + 100 * 0.5
    cell.Inverted = 1;
    image = Draw(400, 400, [&](IGraphics* g) { g->DrawLeadTraces(&cell, 1, &style, 500, 200, 0, 0); });
    EXPECT_NEAR(topAndBottom(image, 100).second, 300, 3);
    // Halved chest leads: cell 6 onward at 5 mm/mV.
    std::vector<SLeadCell> cells(7, Cell(samples.data(), 1000, 0, 380, 200));
    image = Draw(400, 400, [&](IGraphics* g) {
        cells[6].Inverted = 0;
        g->DrawLeadTracesEx(&cells[6], 1, &style, 500, 200, 0, 0, 1);  // index 0 here: full gain
    });
    EXPECT_NEAR(topAndBottom(image, 100).first, 100, 3);
    image = Draw(400, 400, [&](IGraphics* g) {
        for (int i = 0; i < 6; ++i) cells[size_t(i)].Samples = nullptr;
        g->DrawLeadTracesEx(cells.data(), 7, &style, 500, 200, 0, 0, 1);
    });
    EXPECT_NEAR(topAndBottom(image, 100).first, 150, 3);
}

TEST_F(Painter, RulerBarcodeAndMarks) {
    SFontSpec font{0, 9.0f, {}};
    // From sample 95 at 100 samples/s: first tick at sample 100, a whole second (long, labelled).
    const QImage ruler = Draw(600, 200, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawRuler(RECT{0, 0, 600, 200}, 95, 200, 25.0f, 100, &font, 0, u"s"), 0);
    });
    // px = 2.5 per sample: sample 100 at x = 62.5, sample 110 at 87.5.
    EXPECT_NEAR(RunInColumn(ruler, 62, 150, 199, Dark), 50, 1);
    EXPECT_EQ(RunInColumn(ruler, 62, 100, 125, Dark), 0);
    EXPECT_NEAR(RunInColumn(ruler, 87, 100, 199, Dark), 20, 2);
    EXPECT_EQ(RunInColumn(ruler, 75, 100, 199, Dark), 0);
    int label = 0;
    for (int y = 130; y < 200; ++y)
        for (int x = 0; x < 60; ++x) label += Dark(ruler.pixel(x, y));
    EXPECT_GT(label, 20);  // "1s" right-aligned left of the tick

    // Bar code "101": two bars one module apart; 1 mm margins; 5 mm high.
    const QImage bars = Draw(100, 100, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawBarcode(POINT{0, 0}, "101"), (51 << 16) | 18);
    });
    for (int x = 8; x < 20; ++x) {
        const bool bar = x == 10 || x == 11 || x == 14 || x == 15;
        EXPECT_EQ(Dark(bars.pixel(x, 30)), bar) << x;
    }
    EXPECT_EQ(RunInColumn(bars, 10, 0, 99, Dark), 50);

    // Onset/offset marks: index 3 undetermined (9999): five lines.
    const int32_t positions[6] = {10, 20, 30, 9999, 50, 60};
    const COLORREF colours[6] = {0, 0, 0, 0, 0, 0};
    const QImage marks = Draw(700, 400, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawQrsMark(0, 250, 1.0f, 5.0f, &font, colours, positions, 6), 0);
    });
    int lines = 0;
    for (int x = 0; x < 700; ++x)
        if (RunInColumn(marks, x, 220, 280, Dark) > 50 && (x == 0 || RunInColumn(marks, x - 1, 220, 280, Dark) <= 50)) ++lines;
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(RunInColumn(marks, 400, 0, 399, Dark), 0);  // where a fourth line at position 40 would be

    // Caliper lines: every position above 0.
    const int32_t calipers[3] = {0, 15, 30};
    const QImage caliper = Draw(400, 400, [&](IGraphics* g) { g->DrawCaliperLine(0, 250, 1.0f, 5.0f, 0, 0, calipers, 3); });
    EXPECT_GT(RunInColumn(caliper, 150, 220, 280, Dark), 50);
    EXPECT_GT(RunInColumn(caliper, 300, 220, 280, Dark), 50);
    EXPECT_EQ(RunInColumn(caliper, 0, 220, 280, Dark), 0);

    // Beat ticks on the trace; beat markers with equal positions draw no rate for the second.
    std::vector<int16_t> samples(1000, 0);
    SLeadCell cell = Cell(samples.data(), 1000, 0, 600, 300);
    cell.Last = 800;
    const int32_t beats[5] = {100, 9999, 200, 200, 900};
    Draw(700, 400, [&](IGraphics* g) {
        EXPECT_EQ(g->DrawBeatMarks(nullptr, 0, 0.05f, 0.05f, 2.0f, beats, 5), 0);
        EXPECT_EQ(g->DrawBeatMarks(&cell, 0, 0.05f, 0.05f, 2.0f, nullptr, 5), 0);
        EXPECT_EQ(g->DrawBeatMarks(&cell, 0, 0.05f, 0.05f, 2.0f, beats, 5), 0);
        EXPECT_EQ(g->DrawBeatRateMarks(&cell, 0, 0.05f, beats, 5, 0, &font, 0), 0);
    });
    const QImage ticks = Draw(700, 400, [&](IGraphics* g) { g->DrawBeatMarks(&cell, 0, 0.05f, 0.05f, 2.0f, beats, 5); });
    EXPECT_NEAR(RunInColumn(ticks, 100, 270, 330, Dark), 40, 2);  // 50 + 100 * 0.5
    EXPECT_EQ(RunInColumn(ticks, 500, 270, 330, Dark), 0);        // 900 is past the cell's last
}

TEST_F(Painter, DottedMinorGridHasFourDashesPerFiveSquares) {
    // s = 1: pen 2 px wide; dashes 0.5 mm (5 px) and gaps of 3 pen widths, four dashes every
    // 5 mm (50 px); the lines start below the top border by the border width plus one gap (3).
    const QImage grid = Draw(200, 300, [](IGraphics* g) {
        g->DrawPaperGrid(RECT{0, 0, 200, 300}, 1, RGB(0, 0, 0), 0, 1, 2, RGB(255, 0, 0), 1);
    });
    auto ink = [&](int y) { return qGray(grid.pixel(10, y)) < 100; };
    std::vector<int> dashes;  // lengths of the dashes (the 2 px major lines crossing are left out)
    for (int y = 3; y < 255;) {
        if (!ink(y)) {
            ++y;
            continue;
        }
        int len = 0;
        while (y < 255 && ink(y)) ++len, ++y;
        if (len > 2) dashes.push_back(len);
    }
    EXPECT_EQ(dashes.size(), 20u);  // five periods of 50 px
    for (int len : dashes) EXPECT_NEAR(len, 5, 1);
    EXPECT_FALSE(ink(3));
    EXPECT_TRUE(ink(6));
}

TEST_F(Painter, ChartAxesShrinkThePlotByTheLabels) {
    SFontSpec font{0, 9.0f, {}};
    const std::vector<std::u16string> titles{u"Heart rate", u"h", u"bpm"};
    const std::vector<std::u16string> xs{u"0", u"6", u"12", u"18", u"24"};
    const std::vector<std::u16string> ys{u"40", u"80", u"120", u"160", u"200"};
    RECT plot{0, 0, 1000, 600};
    RECT title{}, widest{}, xLabel{};
    int result = 0;
    const QImage image = Draw(1000, 600, [&](IGraphics* g) {
        g->DrawText(plot, titles[0].c_str(), &font, kTextNoWrap, COLORREF(-1), &title);
        g->DrawText(plot, u"200", &font, kTextNoWrap, COLORREF(-1), &widest);
        g->DrawText(plot, u"0", &font, kTextNoWrap | kTextBottom, COLORREF(-1), &xLabel);
        result = g->DrawChartAxes(&plot, &titles, &xs, &ys, &font, &font);
    });
    const int W = widest.right - widest.left, X = xLabel.bottom - xLabel.top, T = title.bottom - title.top;
    const int left = int(1.5 * W), bottom = 600 - int(1.5 * X), top = 2 * T;
    const int gx = (1000 - left - W) / 4, gy = (bottom - top - X) / 4;
    EXPECT_EQ(result, (gy << 16) | gx);
    EXPECT_EQ(plot.left, left);
    EXPECT_EQ(plot.right, 1000 - W);
    EXPECT_EQ(plot.top, top + X);
    EXPECT_EQ(plot.bottom, bottom);
    // The x axis runs along the old bottom of the plot area.
    int axis = 0;
    for (int x = left + 10; x < 900; ++x) axis += qGray(image.pixel(x, bottom)) < 128;
    EXPECT_GT(axis, (900 - left - 10) * 9 / 10);
}
