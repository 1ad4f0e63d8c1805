// The device context: font faces, mapping modes, upright text, text alignment and DrawText
// flags, XOR rubber bands, pens and shapes, blits, clipping, saved states, and a PDF page read
// back with pdftoppm. Measured in pixels of images at known resolutions.
#include <platform/ui/DeviceContext.h>
#include <platform/ui/FontFaces.h>
#include <platform/ui/ImageFiles.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QApplication>
#include <QWidget>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::ui;

namespace {

// Draws through a device context onto images of known resolution, a PDF page and a widget, then
// checks which pixels changed. The image helper stores the resolution that the metric mapping
// modes and font sizes depend on. Text is judged by the bounding box of its dark pixels, with a
// few pixels of tolerance, so the checks do not rest on exact glyph shapes. Where a result is read
// from a finished drawing, an inner scope ends the context first. The last test covers image file
// writing, and main sets up the application the fonts and widgets need.
QImage Image(int w, int h, int dpi, QColor fill = Qt::white) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  // Images store dots per metre: 254 dpi is exactly 10000, while 96 dpi is 3779.5 and rounds to
  // 3780, which converts back to 96.01.
  image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  return image;
}

// The cut at half grey leaves out the faint outer pixels of antialiased text. Pure green has grey
// value 127 and so counts as ink.
bool Ink(QRgb c) { return qGray(c) < 128; }

// Bounding box of the dark pixels; empty when none.
QRect InkBox(const QImage& image) {
  // The bounds start inside out, so the first dark pixel sets all four, and r still at -1 means
  // none was found. The resulting right() and bottom() are the last dark column and row, not one
  // past them.
  int l = image.width(), t = image.height(), r = -1, b = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Ink(image.pixel(x, y))) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

}  // namespace

// Needs real fonts on the machine: one that covers Simplified Chinese, distinct sans and serif
// faces, a fixed-pitch one and DejaVu Sans.
TEST(FontFaces, OriginalFacesMapToInstalledOnes) {
  const QString cjk = ResolveFontFace(QStringLiteral("宋体"));
  ASSERT_FALSE(cjk.isEmpty());
  EXPECT_TRUE(QFontDatabase::writingSystems(cjk).contains(QFontDatabase::SimplifiedChinese)) << cjk.toStdString();
  // The Chinese and the Latin names of these faces must all end at one installed family.
  EXPECT_EQ(ResolveFontFace(QStringLiteral("微软雅黑")), cjk);
  EXPECT_EQ(ResolveFontFace(QStringLiteral("SimSun")), cjk);
  const QString sans = ResolveFontFace(QStringLiteral("Arial"));
  ASSERT_FALSE(sans.isEmpty());
  EXPECT_EQ(ResolveFontFace(QStringLiteral("arial")), sans);
  EXPECT_EQ(ResolveFontFace(QStringLiteral("MS Shell Dlg")), sans);
  const QString serif = ResolveFontFace(QStringLiteral("Times New Roman"));
  ASSERT_FALSE(serif.isEmpty());
  EXPECT_NE(serif, sans);
  const QString mono = ResolveFontFace(QStringLiteral("Courier New"));
  ASSERT_FALSE(mono.isEmpty());
  EXPECT_TRUE(QFontDatabase::isFixedPitch(mono));
  // An unknown face gives an empty result and no silent substitute, so a caller can tell that
  // nothing matched.
  EXPECT_TRUE(ResolveFontFace(QStringLiteral("No Such Face 42")).isEmpty());
  EXPECT_TRUE(FontFamiliesFor(QStringLiteral("No Such Face 42")).isEmpty());
  EXPECT_EQ(ResolveFontFace(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
  // A Latin face keeps a CJK fallback so that Chinese text shows.
  const QStringList families = FontFamiliesFor(QStringLiteral("Arial"));
  ASSERT_GE(families.size(), 2);
  EXPECT_EQ(families.last(), cjk);
  EXPECT_FALSE(GenericSansSerifFace().isEmpty());
}

TEST(DeviceContext, CapsAndMetricMappingModes) {
  QImage image = Image(300, 300, 254);  // 0.1 mm = 1 pixel
  DeviceContext dc(&image);
  ASSERT_TRUE(dc.IsValid());
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 254);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 254);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 300);
  // 300 pixels at 254 dpi are 300 / 254 * 25.4 = 30 mm.
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 30);
  // SetMapMode returns the mode it replaces, which also shows that a new context starts in
  // MM_TEXT.
  EXPECT_EQ(dc.SetMapMode(MM_LOMETRIC), MM_TEXT);
  dc.SetViewportOrg(0, 300);  // y grows upward from the bottom edge
  // With the origin at y = 300 the metric modes count upward: 500 units of 0.01 mm are 5 mm or 50
  // pixels, hence 250. MM_LOENGLISH has units of 0.01 inch, so 10 units are 25.4 pixels, giving 25
  // and 275. MM_TEXT grows downward, hence 310.
  struct {
    int mode;
    POINT logical, device;
  } const rows[] = {{MM_LOMETRIC, {100, 100}, {100, 200}}, {MM_HIMETRIC, {1000, 500}, {100, 250}},
                    {MM_LOENGLISH, {10, 10}, {25, 275}},   {MM_TEXT, {10, 10}, {10, 310}}};
  for (const auto& r : rows) {
    dc.SetMapMode(r.mode);
    const POINT d = dc.LPtoDP(r.logical);
    EXPECT_EQ(d.x, r.device.x) << r.mode;
    EXPECT_EQ(d.y, r.device.y) << r.mode;
    // The way back must round: 25 pixels are 9.84 units of 0.01 inch and have to come out as 10
    // again.
    const POINT back = dc.DPtoLP(d);
    EXPECT_EQ(back.x, r.logical.x);
    EXPECT_EQ(back.y, r.logical.y);
  }
  dc.SetMapMode(MM_LOMETRIC);
  // Logical y 10 to 50 becomes device rows 290 up to 250, so the rectangle is flipped on the way.
  // Row 270 lies inside, 295 below it and 245 above it.
  dc.FillSolidRect(RECT{10, 10, 50, 50}, 0);  // 1 to 5 mm above the bottom edge
  EXPECT_EQ(image.pixel(30, 270), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(30, 295), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(30, 245), qRgb(255, 255, 255));

  // Anisotropic: window 100 x 100 onto viewport 300 x -150; isotropic keeps units square.
  dc.SetViewportOrg(0, 0);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(100, 100);
  dc.SetViewportExt(300, -150);
  // x is 10 * 300 / 100 = 30 and y is 10 * -150 / 100 = -15; each axis has its own scale and sign.
  POINT p = dc.LPtoDP(POINT{10, 10});
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, -15);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(100, 100);
  dc.SetViewportExt(300, 150);
  // The extents ask for scales of 3 and 1.5. Isotropic mode uses the smaller for both axes, so 10
  // units become 15 pixels each way.
  p = dc.LPtoDP(POINT{10, 10});
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 15);
}

// In a mode whose y axis points up, the position must be flipped but the glyphs must not.
TEST(DeviceContext, TextStaysUprightAndFollowsTheAlignment) {
  QImage image = Image(400, 300, 254);
  {
    DeviceContext dc(&image);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetViewportOrg(0, 300);
    dc.SetBkMode(TRANSPARENT);
    LogFont font;
    font.Height = -60;  // 6 mm characters
    font.Face = QStringLiteral("Arial");
    font.Weight = FW_BOLD;
    dc.SelectFont(font);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(50, 200, QStringLiteral("T"));  // device (50, 100)
  }
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.top(), 100);
  // The text cell starts at row 100. The 15 spare rows allow for the space a font leaves above its
  // capitals.
  EXPECT_LE(ink.top(), 115);
  EXPECT_GE(ink.left(), 50);
  // Upright: the bar of the T is its top row.
  int topRow = 0, bottomRow = 0;
  // Samples one row in from each edge, away from the soft outline. The bar is much wider than the
  // stem, so a mirrored T would swap the two counts and fail.
  for (int x = ink.left(); x <= ink.right(); ++x) {
    topRow += Ink(image.pixel(x, ink.top() + 1));
    bottomRow += Ink(image.pixel(x, ink.bottom() - 1));
  }
  EXPECT_GT(topRow, 2 * bottomRow);

  // Centred and right-aligned text around an anchor; baseline alignment puts ink above it.
  struct {
    uint32_t align;
    int expectCentre, expectRight, expectBottom;  // -1: not checked
  } const rows[] = {{TA_CENTER | TA_TOP, 200, -1, -1}, {TA_RIGHT | TA_TOP, -1, 200, -1}, {TA_LEFT | TA_BASELINE, -1, -1, 150}};
  for (const auto& r : rows) {
    QImage img = Image(400, 300, 96);
    {
      DeviceContext dc(&img);
      LogFont font;
      font.Height = -40;
      dc.SelectFont(font);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextAlign(r.align);
      dc.TextOut(200, 150, QStringLiteral("HHHH"));
    }
    const QRect box = InkBox(img);
    ASSERT_FALSE(box.isNull());
    if (r.expectCentre >= 0) EXPECT_NEAR((box.left() + box.right()) / 2.0, r.expectCentre, 3);
    if (r.expectRight >= 0) EXPECT_NEAR(box.right(), r.expectRight - 3, 3);  // less the side bearing
    // The baseline is at y = 150 and H has no descender, so its last dark row should be about 149.
    if (r.expectBottom >= 0) EXPECT_NEAR(box.bottom(), r.expectBottom - 1, 2);
  }
  // The current position moves past the text with TA_UPDATECP.
  QImage img = Image(400, 100, 96);
  DeviceContext dc(&img);
  LogFont font;
  font.Height = -20;
  dc.SelectFont(font);
  dc.SetTextAlign(TA_UPDATECP);
  dc.MoveTo(10, 10);
  // Under TA_UPDATECP the coordinates passed here are ignored and the text starts at the current
  // position, (10, 10).
  dc.TextOut(0, 0, QStringLiteral("abc"));
  const SIZE extent = dc.GetTextExtent(QStringLiteral("abc"));
  // MoveTo returns the position it leaves, which serves here to read where TextOut ended.
  const POINT cp = dc.MoveTo(0, 0);
  EXPECT_EQ(cp.x, 10 + extent.cx);
  EXPECT_EQ(cp.y, 10);
}

TEST(DeviceContext, DrawTextFlags) {
  QImage image = Image(400, 200, 96);
  DeviceContext dc(&image);
  LogFont font;
  font.Height = -16;
  font.Face = QStringLiteral("Arial");
  dc.SelectFont(font);
  dc.SetBkMode(TRANSPARENT);
  const QString text = QStringLiteral("the quick brown fox jumps over the lazy dog");
  const SIZE extent = dc.GetTextExtent(text);

  // DT_CALCRECT writes the measured size into the rectangle: the right edge shrinks from 400 to
  // the text width and the bottom grows from 0 to the line height.
  RECT calc{0, 0, 400, 0};
  const int h = dc.DrawText(text, calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_NEAR(calc.right, extent.cx, 1);
  EXPECT_EQ(calc.bottom, h);
  EXPECT_GT(h, 14);
  EXPECT_EQ(InkBox(image), QRect());  // measuring draws nothing

  RECT wrap{0, 0, 120, 0};
  const int wrapped = dc.DrawText(text, wrap, DT_WORDBREAK | DT_CALCRECT);
  // With word breaking the width of 120 is kept and the text grows downward instead, to at least
  // three lines here.
  EXPECT_GE(wrapped, 3 * h);
  EXPECT_EQ(wrap.right, 120);

  RECT box{100, 50, 300, 150};
  dc.DrawText(QStringLiteral("Centre"), box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  QRect ink = InkBox(image);
  EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 200, 2);
  // The line's cell is centred, not its ink, and the space above and below the letters differs, so
  // the vertical tolerance is wider.
  EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 100, 4);

  // Prefix characters: "&&" shows one ampersand unless DT_NOPREFIX shows both.
  RECT one{0, 0, 400, 0}, two{0, 0, 400, 0};
  dc.DrawText(QStringLiteral("A&&B"), one, DT_SINGLELINE | DT_CALCRECT);
  dc.DrawText(QStringLiteral("A&&B"), two, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_LT(one.right, two.right);
  // An ellipsis keeps text inside a narrow rectangle.
  QImage narrow = Image(400, 40, 96);
  DeviceContext nd(&narrow);
  nd.SelectFont(font);
  RECT cut{0, 0, 100, 40};
  // DT_NOCLIP turns clipping off, so only real shortening of the text can keep the ink within 100
  // pixels.
  nd.DrawText(text, cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(InkBox(narrow).right(), 100);
}

TEST(DeviceContext, XorRubberBandDrawnTwiceLeavesNoTrace) {
  auto dc = DeviceContext::CreateMemory(nullptr, 200, 200);
  dc->FillSolidRect(RECT{0, 0, 200, 200}, RGB(255, 255, 255));
  dc->FillSolidRect(RECT{50, 50, 150, 150}, RGB(30, 120, 200));
  // Taken by value, so it keeps the clean picture for comparison while the drawing goes on.
  const QImage before = *dc->Bitmap();
  for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
    SCOPED_TRACE(rop);
    dc->SetROP2(rop);
    // Black under NOT-XOR and white under XOR invert what they cross.
    dc->SelectPen(LogPen{PS_DOT, 0, rop == R2_NOTXORPEN ? RGB(0, 0, 0) : RGB(255, 255, 255)});
    // With no fill the interior stays untouched, and only the outline and the diagonal take part
    // in the raster operation.
    dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    // The shapes cross both the white ground and the coloured square. Under white XOR (30, 120,
    // 200) becomes (225, 135, 55), and the second pass turns it back.
    dc->Rectangle(20, 20, 120, 120);
    dc->MoveTo(0, 199);
    dc->LineTo(199, 0);
    // Without this check a raster operation that draws nothing would pass the test.
    EXPECT_NE(*dc->Bitmap(), before);
    dc->Rectangle(20, 20, 120, 120);
    dc->MoveTo(0, 199);
    dc->LineTo(199, 0);
    EXPECT_EQ(*dc->Bitmap(), before);
  }
  // XOR with white inverts: white becomes black on the band.
  dc->SetROP2(R2_XORPEN);
  dc->SelectPen(LogPen{PS_SOLID, 1, RGB(255, 255, 255)});
  dc->MoveTo(10, 5);
  dc->LineTo(40, 5);
  EXPECT_EQ(dc->GetPixel(20, 5), RGB(0, 0, 0));
}

TEST(DeviceContext, PensShapesAndPixels) {
  QImage image = Image(200, 100, 96);
  DeviceContext dc(&image);
  dc.SelectPen(LogPen{PS_DOT, 1, 0});
  dc.MoveTo(0, 10);
  dc.LineTo(200, 10);
  int dots = 0, gaps = 0;
  // Counts dark and light pixels along the line; asking for more than 50 of each rules out both a
  // solid line and a missing one.
  for (int x = 0; x < 190; ++x) (Ink(image.pixel(x, 10)) ? dots : gaps)++;
  EXPECT_GT(dots, 50);
  EXPECT_GT(gaps, 50);
  dc.SelectPen(LogPen{PS_SOLID, 5, 0});
  dc.MoveTo(0, 40);
  dc.LineTo(100, 40);
  int thick = 0;
  for (int y = 30; y < 50; ++y) thick += Ink(image.pixel(50, y));
  EXPECT_EQ(thick, 5);
  // A rectangle covers [left, right) x [top, bottom), outline and fill.
  dc.SelectPen(LogPen{PS_SOLID, 1, 0});
  dc.SelectBrush(LogBrush{BS_SOLID, RGB(0, 255, 0), 0});
  dc.Rectangle(120, 60, 140, 80);
  // Since the green fill counts as ink as well, these four checks test only how far the shape
  // reaches; the fill colour is checked on its own below.
  EXPECT_TRUE(Ink(image.pixel(139, 70)));
  EXPECT_FALSE(Ink(image.pixel(140, 70)));
  EXPECT_TRUE(Ink(image.pixel(130, 79)));
  EXPECT_FALSE(Ink(image.pixel(130, 80)));
  EXPECT_EQ(image.pixel(130, 70), qRgb(0, 255, 0));
  dc.SetPixel(5, 90, RGB(255, 0, 0));
  EXPECT_EQ(image.pixel(5, 90), qRgb(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(5, 90), RGB(255, 0, 0));
  // A point outside the image gives 0xFFFFFFFF, the Win32 CLR_INVALID, which no RGB value equals.
  EXPECT_EQ(dc.GetPixel(500, 90), 0xFFFFFFFFu);
}

TEST(DeviceContext, BlitsClippingAndSavedStates) {
  QImage image = Image(200, 200, 96);
  DeviceContext dc(&image);
  auto mem = DeviceContext::CreateMemory(&dc, 20, 20);
  // The memory context takes its resolution from the context it is created for.
  EXPECT_EQ(mem->GetDeviceCaps(LOGPIXELSX), 96);
  mem->FillSolidRect(RECT{0, 0, 20, 20}, RGB(255, 0, 0));
  // Leaves the left ten columns blue and the right ten red, so each blit below can be checked on
  // both sides of the seam.
  mem->FillSolidRect(RECT{0, 0, 10, 20}, RGB(0, 0, 255));
  EXPECT_TRUE(dc.BitBlt(0, 0, 20, 20, *mem, 0, 0, SRCCOPY));
  EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(15, 5), qRgb(255, 0, 0));
  EXPECT_TRUE(dc.StretchBlt(100, 0, 40, 40, *mem, 0, 0, 20, 20, SRCCOPY));
  // Doubling the 20 columns puts the seam at x = 100 + 20 = 120; 118 and 122 lie just either side
  // of it.
  EXPECT_EQ(image.pixel(118, 30), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(122, 30), qRgb(255, 0, 0));
  // Blue is the colour to leave out: (55, 55) falls on a blue source pixel and stays white, while
  // (65, 55) falls on a red one and is painted.
  EXPECT_TRUE(dc.TransparentBlt(50, 50, 20, 20, *mem, 0, 0, 20, 20, RGB(0, 0, 255)));
  EXPECT_EQ(image.pixel(55, 55), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(65, 55), qRgb(255, 0, 0));
  EXPECT_TRUE(dc.BitBlt(0, 0, 20, 20, *mem, 0, 0, SRCINVERT));  // xor with itself: black
  EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));

  // Clipping and saved states.
  const int level = dc.SaveDC();
  // Set while the mode is still MM_TEXT, so these are pixels. The clip must stay in place when the
  // mapping mode changes on the next line.
  dc.IntersectClipRect(RECT{0, 100, 50, 150});
  dc.SetMapMode(MM_LOMETRIC);
  // 2000 units are 200 mm, about 756 pixels at 96 dpi, so the fill would cover the whole image;
  // only the clip holds it back.
  dc.FillSolidRect(RECT{0, 0, 2000, -2000}, RGB(0, 200, 0));
  EXPECT_EQ(image.pixel(25, 125), qRgb(0, 200, 0));
  EXPECT_EQ(image.pixel(75, 125), qRgb(255, 255, 255));
  EXPECT_FALSE(dc.PtVisible(0, 0));
  EXPECT_TRUE(dc.RestoreDC(level));
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  // This area lies outside the old clip, so painting it shows that RestoreDC brought back the clip
  // as well as the mapping mode.
  dc.FillSolidRect(RECT{150, 150, 200, 200}, RGB(0, 200, 0));
  EXPECT_EQ(image.pixel(175, 175), qRgb(0, 200, 0));
  // The one saved state has been used up, so no level 5 exists to return to.
  EXPECT_FALSE(dc.RestoreDC(5));
}

TEST(DeviceContext, PdfPageMatchesTheImage) {
  // QProcess::execute gives -2 when a program cannot be started, so a machine without pdftoppm
  // skips the test instead of failing it.
  if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdftoppm missing";
  QTemporaryDir tmp;
  const QString pdf = tmp.filePath(QStringLiteral("dc.pdf"));
  {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With margins of zero, (0, 0) is the corner of the paper and the distances below can be
    // measured from the page edge.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    DeviceContext dc(&writer);
    ASSERT_TRUE(dc.IsValid());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    dc.SetMapMode(MM_LOMETRIC);  // 0.1 mm units, y up from the top-left corner
    dc.FillSolidRect(RECT{200, -300, 700, -800}, RGB(0, 0, 0));  // 20..70 mm across, 30..80 mm down
  }
  // Runs after the inner scope has closed the context and the writer, since the PDF is finished
  // only then. Rendering at the writer's own 300 dpi keeps the pixels comparable, and -singlefile
  // names the output dc.png without a page number.
  ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                         QStringLiteral("-singlefile"), pdf, tmp.filePath(QStringLiteral("dc"))}),
            0);
  const QImage page(tmp.filePath(QStringLiteral("dc.png")));
  ASSERT_FALSE(page.isNull());
  const QRect ink = InkBox(page);
  // One mm is 11.81 pixels, so the left edge belongs near 236 and the right near 827. The right
  // and bottom edges need + 1 because the box ends on the last dark pixel.
  const double mm = 300 / 25.4;
  EXPECT_NEAR(ink.left(), 20 * mm, 2);
  EXPECT_NEAR(ink.right() + 1, 70 * mm, 2);
  EXPECT_NEAR(ink.top(), 30 * mm, 2);
  EXPECT_NEAR(ink.bottom() + 1, 80 * mm, 2);
}

namespace {
// A widget that paints through a device context, as the program's classic windows do.
class PaintedWidget : public QWidget {
 public:
  // Validity is only stored here and checked after the grab, since a widget can be painted on only
  // during its paint event.
  void paintEvent(QPaintEvent*) override {
    DeviceContext dc(this);
    ok = dc.IsValid();
    dc.FillSolidRect(RECT{0, 0, width(), height()}, RGB(255, 255, 255));
    dc.FillSolidRect(RECT{10, 10, 30, 30}, RGB(0, 0, 255));
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen(LogPen{PS_SOLID, 1, RGB(255, 255, 255)});
    dc.MoveTo(0, 50);
    dc.LineTo(80, 50);
  }
  bool ok = false;
};
}  // namespace

TEST(DeviceContext, PaintsOnAWidget) {
  PaintedWidget w;
  w.resize(80, 80);
  // grab() runs paintEvent without the widget ever being shown.
  const QImage image = w.grab().toImage();
  EXPECT_TRUE(w.ok);
  // Forces the alpha byte on, because the grabbed format or the XOR pen may leave it unset and
  // only the colour matters.
  EXPECT_EQ(image.pixel(20, 20) | 0xFF000000u, qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(40, 20) | 0xFF000000u, qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(40, 50) | 0xFF000000u, qRgb(0, 0, 0));  // white XOR white
  // 2540 units of 0.01 mm are one inch, thus 96 pixels. Nine points are 9 * 96 / 72 = 12 pixels,
  // negative because the height is that of the characters and not of the cell.
  EXPECT_EQ(HimetricToPixels(2540, 96), 96);
  EXPECT_EQ(PixelsToHimetric(96, 96), 2540);
  EXPECT_EQ(FontHeightForPoints(9, 96), -12);
}

TEST(ImageFiles, WritesEveryTypeWholeOrNotAtAll) {
  QTemporaryDir tmp;
  QImage image = Image(64, 32, 300, Qt::red);
  for (const QString& mime : ImageEncoderMimeTypes()) {
    // Cuts "image/" off the type, so the files are called "png" or "bmp" without an extension and
    // QImage has to recognise them by content.
    const QString path = tmp.filePath(mime.mid(6));
    EXPECT_TRUE(SaveImageFile(image, path, mime)) << mime.toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(64, 32));
  }
  // The resolution must survive in the file too: 300 dpi is 11811 dots per metre.
  EXPECT_EQ(QImage(tmp.filePath(QStringLiteral("bmp"))).dotsPerMeterX(), image.dotsPerMeterX());
  EXPECT_FALSE(SaveImageFile(image, tmp.filePath(QStringLiteral("x")), QStringLiteral("image/webp")));
  EXPECT_FALSE(SaveImageFile(QImage(), tmp.filePath(QStringLiteral("y")), QStringLiteral("image/png")));
  // A refused type must not leave an empty or partial file behind.
  EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("x"))));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(WriteGif(image, &buffer));
  EXPECT_TRUE(buffer.data().startsWith("GIF89a"));
}

int main(int argc, char** argv) {
  // Qt reads this variable when QApplication is constructed, so it has to be set before. A value
  // already set by the caller is kept.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
