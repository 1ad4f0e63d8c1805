// Drawing helpers through the real graphics library: scale labels, the speed-and-gain caption,
// button faces read back from the pixels, the grid, ruler, marks and trend chart; and every
// helper with the library missing.
#include "DrawingSupport.h"

#include <WorkstationDrawing/Fonts.h>
#include <WorkstationTexts/LangText.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace workstation;
using drawingtest::InkedPixels;
using drawingtest::Render;

namespace {

// Sets the interface language for a scope. The destructor goes back to Chinese, not to the
// language that was set before, so tests that follow start from a known state.
struct Language {
    explicit Language(int language) { CLangText::GetInstance().SetLanguage(language); }
    ~Language() { CLangText::GetInstance().SetLanguage(LANG_CHINESE); }
};

// COLORREF of an image pixel.
COLORREF PixelColour(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

// Compares channel by channel, since a gradient's first and last pixel rows may differ slightly
// from the exact end colours.
bool Near(COLORREF a, COLORREF b, int tolerance = 4)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

}  // namespace

TEST(DrawingHelpers, ScaleLabelsEndWithTheMaximum)
{
    struct Case {
        int n;
        float minimum, maximum;
        std::vector<std::u16string> labels;
    };
    const std::vector<Case> cases = {
        {4, 0, 10, {u"0", u"3", u"6", u"10"}},
        {3, 0, 10, {u"0", u"5", u"10"}},
        {1, 0, 10, {u"10"}},
        {5, 0, 240, {u"0", u"60", u"120", u"180", u"240"}},
        {4, 0, 30, {u"0", u"10", u"20", u"30"}},
        {3, -10, 10, {u"-10", u"0", u"10"}},
        {3, -7.5f, 0.5f, {u"-7", u"-3", u"0"}},  // truncated toward zero, last the maximum itself
        {0, 0, 10, {}},
    };
    for (const Case& c : cases) {
        // The old entry shows that the list is emptied first, even when n is 0 and no label is
        // added.
        std::vector<std::u16string> labels = {u"old"};
        MakeScaleLabels(labels, c.n, c.minimum, c.maximum);
        EXPECT_EQ(labels, c.labels) << c.n << " " << c.minimum << ".." << c.maximum;
    }
}

TEST(DrawingHelpers, CaptionTellsSpeedAndGainInTheInterfaceLanguage)
{
    {
        // The inner block ends this guard before the Russian one is made; otherwise both would be
        // alive at once.
        Language english(LANG_ENGLISH);
        EXPECT_EQ(GainSpeedCaption(25, 10, nullptr), u"25.0mm/s 10.0mm/mV ");
        EXPECT_EQ(GainSpeedCaption(12.5f, 2.5f, u""), u"12.5mm/s 2.5mm/mV ");
        EXPECT_EQ(GainSpeedCaption(50, 20, u"0.05-150Hz"), u"50.0mm/s 20.0mm/mV 0.05-150Hz");
        const std::u16string longExtra(300, u'x');
        // The fixed part is 20 units long, so 300 more pass the limit and the caption is cut to
        // 127.
        EXPECT_EQ(GainSpeedCaption(25, 10, longExtra.c_str()).size(), 127u);
    }
    Language russian(LANG_RUSSIAN);
    EXPECT_EQ(GainSpeedCaption(25, 10, nullptr), u"25.0мм/с 10.0мм/мВ ");
}

TEST(DrawingHelpers, CaptionIsDrawnRightAlignedInGreen)
{
    Language english(LANG_ENGLISH);
    const RECT rect{0, 0, 300, 40};
    SFontSpec font{};
    GetFontDescription(font, 3);
    int result = 0;
    // The caption is drawn once through the helper and once directly with the expected text, font,
    // alignment and colour; equal images prove that the helper passes exactly these.
    const QImage caption = Render(300, 40, [&](CGraphicsPtr& g) { result = DrawGainSpeedCaption(g, rect, 25, 10, nullptr); });
    // The caption helper returns -1 even after drawing, so the pixels have to show that it worked.
    EXPECT_EQ(result, -1);
    const QImage expected = Render(300, 40, [&](CGraphicsPtr& g) {
        g->DrawText(rect, u"25.0mm/s 10.0mm/mV ", &font, 2, 0x19982D, nullptr);
    });
    const QImage withoutBlank = Render(300, 40, [&](CGraphicsPtr& g) {
        g->DrawText(rect, u"25.0mm/s 10.0mm/mV", &font, 2, 0x19982D, nullptr);
    });
    EXPECT_GT(InkedPixels(caption), 50);
    EXPECT_EQ(caption, expected);
    EXPECT_NE(caption, withoutBlank);  // the trailing blank moves the right-aligned text
    // Smoothed glyph edges blend with the white ground, so it is enough that one fully covered
    // pixel has the exact colour.
    bool green = false;
    for (int y = 0; y < caption.height() && !green; ++y)
        for (int x = 0; x < caption.width() && !green; ++x) green = PixelColour(caption, x, y) == 0x19982D;
    EXPECT_TRUE(green);
}

// The cases 3 and 17 combine bits of other states and 8 is none of the listed ones; all three must
// end in the normal colour, as 0 does.
TEST(DrawingHelpers, ButtonFacesRunFromTheBackgroundToTheStateColour)
{
    struct Case {
        int state;
        COLORREF end;
    };
    const std::vector<Case> cases = {{1, 0xFF901E}, {16, 0xFF901E}, {64, 0xFF901E}, {2, 0xA8A8A8}, {4, 0xA8A8A8},
                                     {0, 0xFACE87}, {3, 0xFACE87},  {17, 0xFACE87}, {8, 0xFACE87}};
    for (const Case& c : cases) {
        // Starting from -1 makes sure that the expected 0 comes from the call.
        int result = -1;
        const QImage face = Render(30, 100, [&](CGraphicsPtr& g) { result = DrawButtonFace(g, RECT{0, 0, 30, 100}, c.state); });
        EXPECT_EQ(result, 0) << c.state;
        EXPECT_TRUE(Near(PixelColour(face, 15, 0), kBackgroundColour)) << c.state;
        EXPECT_TRUE(Near(PixelColour(face, 15, 99), c.end)) << c.state << " ends in " << std::hex << PixelColour(face, 15, 99);
        // A second column in the last row shows that the colour runs down the face and not across
        // it.
        EXPECT_TRUE(Near(PixelColour(face, 0, 99), c.end)) << c.state;
    }
}

// Each result starts at -1, the value for a missing painter. The ink counts are low bounds which
// only show that something was drawn, while the trend chart is compared with a full image.
TEST(DrawingHelpers, GridRulerMarksAndTrendDrawThroughTheLibrary)
{
    Language english(LANG_ENGLISH);
    int grid = -1, ruler = -1, marks = -1, axis = -1;
    const QImage gridImage = Render(200, 100, [&](CGraphicsPtr& g) {
        grid = g.DrawGrid(RECT{0, 0, 200, 100}, 1, 0xC0C0FF, 0, 0, 3, 0x8080FF, 1);
    });
    EXPECT_EQ(grid, 0);
    EXPECT_GT(InkedPixels(gridImage), 1000);

    const QImage rulerImage = Render(400, 40, [&](CGraphicsPtr& g) { ruler = DrawRuler(g, RECT{0, 0, 400, 40}, 0, 3000, 25, 1000); });
    EXPECT_EQ(ruler, 0);
    EXPECT_GT(InkedPixels(rulerImage), 20);

    const int32_t positions[6] = {100, 800, 1500, 2200, 2900, 3600};
    const QImage marksImage = Render(400, 60, [&](CGraphicsPtr& g) {
        // At 0.025 mm per position the marks lie between 2.5 mm and 90 mm from the origin.
        marks = DrawQrsMarks(g, 10, 30, 0.025f, 3, std::span<const int32_t, 6>(positions));
    });
    EXPECT_GE(marks, 0);
    EXPECT_GT(InkedPixels(marksImage), 10);

    std::vector<int16_t> rates = {72, 75, 80, 78, 74, 70, 68, 90, 120, 110};
    const QImage trend = Render(500, 300, [&](CGraphicsPtr& g) {
        axis = DrawScaleAxis(g, 3.78f, RECT{0, 0, 500, 300}, rates.data(), int(rates.size()));
    });
    EXPECT_EQ(axis, 0);
    EXPECT_GT(InkedPixels(trend), 500);
    // The same chart drawn by hand: the frame in the rectangle less 5 mm (18 px at 3.78 px/mm)
    // on the right, with the titles and labels of the trend, and the values over 30 places.
    const QImage byHand = Render(500, 300, [&](CGraphicsPtr& g) {
        SFontSpec titleFont{}, labelFont{};
        GetFontDescription(titleFont, 3);
        GetFontDescription(labelFont, 1);
        // These titles are the English texts, so the comparison depends on the language guard at
        // the top of the test.
        const std::vector<std::u16string> titles = {u"Trend", u"s", u"bpm"};
        const std::vector<std::u16string> xLabels = {u"0", u"10", u"20", u"30"};
        const std::vector<std::u16string> yLabels = {u"0", u"60", u"120", u"180", u"240"};
        RECT plot{0, 0, 482, 300};
        g->DrawChartAxes(&plot, &titles, &xLabels, &yLabels, &titleFont, &labelFont);
        // Ten values are spread over 30 places, so the curve fills only the first part of the
        // axis.
        g->DrawValueCurve(plot, plot.bottom, rates.data(), 30, int(rates.size()), 240, 0);
    });
    EXPECT_EQ(trend, byHand);
}

// A binding to an empty folder has no object, so both kinds of painter are empty. Each helper must
// then return its value for that case and leave the image white.
TEST(DrawingHelpers, WithoutTheLibraryNothingIsDrawn)
{
    CGdiPlusLib missing(drawingtest::EmptyFolder());
    EXPECT_EQ(missing.Object(), nullptr);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::ui::DeviceContext dc(&image);
    CGraphicsPtr graphics(&dc, missing);
    EXPECT_FALSE(graphics);
    CGraphicsPtr onBitmap(image, &dc, missing);
    EXPECT_FALSE(onBitmap);
    const RECT rect{0, 0, 100, 100};
    EXPECT_EQ(DrawButtonFace(graphics, rect, 1), -1);
    EXPECT_EQ(graphics.DrawGrid(rect, 1, 0, 0, 0, 3, 0, 1), -1);
    EXPECT_EQ(DrawGainSpeedCaption(graphics, rect, 25, 10, nullptr), -1);
    EXPECT_EQ(DrawRuler(graphics, rect, 0, 100, 25, 500), -1);
    const int32_t positions[6] = {};
    EXPECT_EQ(DrawQrsMarks(graphics, 0, 0, 1, 1, std::span<const int32_t, 6>(positions)), -1);
    const int16_t values[3] = {60, 70, 80};
    // Unlike the other helpers, the trend chart returns 0 here too.
    EXPECT_EQ(DrawScaleAxis(graphics, 3.78f, rect, values, 3), 0);

    SLeadCell cells[kMaxLeadCells] = {};
    // The rectangle's top is 0, so a 7 that survives shows that the wave helpers returned before
    // writing to the first cell.
    cells[0].Top = 7;
    // Room for twelve leads of 100 samples each.
    std::vector<int16_t> samples(12 * 100);
    SEcgWaveSettings wave{};
    wave.Resolution = 1000;
    wave.SampleRate = 500;
    wave.SampleCount = 100;
    wave.Samples = samples.data();
    EXPECT_EQ(DrawLeadWave(graphics, 25, cells, wave, 10, 0, rect, 0, {}, 0), 0u);
    // The last argument is 0, which still takes the extended path.
    EXPECT_EQ(DrawLeadWaveEx(graphics, 25, cells, wave, 10, 0, rect, 0, {}, 0, 0), 0u);
    EXPECT_EQ(cells[0].Top, 7);
    EXPECT_EQ(cells[0].Samples, nullptr);
    EXPECT_EQ(drawingtest::InkedPixels(image), 0);
}
