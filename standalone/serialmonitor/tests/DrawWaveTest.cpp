// The strip painter's helpers and the geometry of what it paints, read back from an image.
#include <VelmoraSerialPort/HolterDrawWave.h>
#include <VelmoraSerialPort/MonitorFrame.h>

#include <platform/ui/DeviceContext.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <vector>

namespace serialmon {
namespace {

using platform::ui::DeviceContext;

constexpr double kPx = 4.0;  // pixels per millimetre in these tests

CHolterDrawWave Painter()
{
  CHolterDrawWave wave;
  wave.SetSize({kPx, kPx});
  return wave;
}

QImage WhiteImage(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool IsBlack(QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }

TEST(DrawWave, HelpersTable)
{
  struct Points {
    int width, rate;
    float px, speed;
    int expected;
  } points[] = {{500, 500, 4, 25, 2500}, {1, 333, 4, 25, 4},          {0, 500, 4, 25, 0},
                {500, 500, 0, 25, -1},   {500, 500, 4, 0.000001f, -1}, {500, 500, -0.000009f, 25, -1}};
  for (const auto& p : points)
    EXPECT_EQ(CHolterDrawWave::CalcShowPointsInRect(p.width, p.rate, p.px, p.speed), p.expected) << p.width;
  EXPECT_FLOAT_EQ(CHolterDrawWave::CalcPixelsPerTwoPoints(100, 11), 10.0f);
  EXPECT_FLOAT_EQ(CHolterDrawWave::CalcPixelsPerTwoPoints(100, 1), -1.0f);

  int16_t values[] = {3495, -699, 0};
  CHolterDrawWave::AD2Pixels(values, 3, 3495.0f, 4.0f, 1.0f);  // 1 mV = 40 px at 4 px/mm, 10 mm/mV
  EXPECT_EQ(values[0], 40);
  EXPECT_EQ(values[1], -8);
  EXPECT_EQ(values[2], 0);
  CHolterDrawWave::AD2Pixels(values, 3, 0.0f, 4.0f, 1.0f);
  EXPECT_EQ(values[0], 40);

  int16_t sorted[] = {5, -3, 9, 0, -3, 7};
  CHolterDrawWave::QuickSort(sorted, 1, 4);
  EXPECT_EQ(std::vector<int16_t>(sorted, sorted + 6), (std::vector<int16_t>{5, -3, -3, 0, 9, 7}));

  struct Cell {
    int strip, rows, row, column;
  } cells[] = {{7, 6, 1, 1}, {0, 6, 0, 0}, {5, 6, 5, 0}, {6, 6, 0, 1}, {11, 6, 5, 1}, {11, 12, 11, 0}};
  for (const auto& c : cells) {
    const MeasureCell cell = CHolterDrawWave::MeasureCellOf(c.strip, c.rows);
    EXPECT_EQ(cell.row, c.row) << c.strip;
    EXPECT_EQ(cell.column, c.column) << c.strip;
  }
}

TEST(DrawWave, PaperOver50MillimetresHas51VerticalLinesBoldEvery5)
{
  QImage image = WhiteImage(240, 120);
  {
    DeviceContext dc(&image);
    const RECT rect{10, 10, 210, 110};  // 50 x 25 mm
    Painter().DrawGrid(&dc, rect, 1);
  }
  // Along a row between two horizontal lines: the vertical lines only.
  int lines = 0, bold = 0;
  std::vector<int> boldAt;
  for (int x = 0; x < image.width(); ++x) {
    const QRgb p = image.pixel(x, 12);
    if (p == qRgb(255, 255, 255)) continue;
    const bool thick = qRed(p) == 140;
    if (x == 0 || image.pixel(x - 1, 12) == qRgb(255, 255, 255)) {
      ++lines;
      if (thick) {
        ++bold;
        boldAt.push_back(x);
      }
    }
  }
  EXPECT_EQ(lines, 51);
  EXPECT_EQ(bold, 11);
  ASSERT_FALSE(boldAt.empty());
  EXPECT_EQ(boldAt.front(), 10);
  EXPECT_EQ(boldAt.back(), 210);
  // The pink paper uses the pink pens.
  QImage pink = WhiteImage(240, 120);
  {
    DeviceContext dc(&pink);
    Painter().DrawAllWave(&dc, RECT{10, 10, 210, 110}, 1, 1, 0, 0, nullptr, nullptr, 0, 0, 0, 0);
  }
  EXPECT_EQ(pink.pixel(10, 12), qRgb(255, 168, 168));
  EXPECT_EQ(pink.pixel(14, 12), qRgb(255, 205, 205));
}

// Columns where the strip's black trace shows on its baseline row.
std::vector<bool> TraceColumns(int sweep, int count)
{
  QImage image = WhiteImage(440, 200);
  const RECT rect{20, 0, 420, 160};
  std::vector<int16_t> samples(static_cast<size_t>(count), static_cast<int16_t>(kAdUnitsPerMillivolt));
  {
    DeviceContext dc(&image);
    Painter().DrawOneWave(&dc, rect, 0, 12, samples.data(), nullptr, count, 0, 0, 10.0f, sweep);
  }
  std::vector<bool> black(static_cast<size_t>(image.width()));
  const int y = rect.bottom - 40;  // 1 mV at 10 mm/mV and 4 px/mm
  for (int x = 0; x < image.width(); ++x) black[static_cast<size_t>(x)] = IsBlack(image.pixel(x, y));
  return black;
}

TEST(DrawWave, StripLeavesTheSweepGapOut)
{
  // 100 samples over 400 px: sample i at x = 20 + 4 i; a line ends one pixel short of its end
  // point, as the device context's lines do.
  struct Case {
    const char* what;
    int sweep, count, firstDrawn, gapFrom, gapTo, lastDrawn;  // gap columns (gapFrom, gapTo) undrawn
  } cases[] = {
      {"no sweep", -1, 100, 20, 0, 0, 415},
      {"sweep 5: drawing starts at sample 15", 5, 100, 80, 0, 0, 415},
      {"sweep 50: samples 40 to 59 left out", 50, 100, 20, 20 + 4 * 39 - 1, 20 + 4 * 60, 415},
      {"gap to the end: drawing stops at it", 95, 100, 20, 0, 0, 20 + 4 * 84 - 1},
      {"gap over the whole strip", 5, 10, -1, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<bool> black = TraceColumns(c.sweep, c.count);
    int first = -1, last = -1;
    for (int x = 0; x < static_cast<int>(black.size()); ++x)
      if (black[static_cast<size_t>(x)]) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_EQ(first, c.firstDrawn);
    EXPECT_EQ(last, c.lastDrawn);
    for (int x = c.gapFrom + 1; x < c.gapTo; ++x) EXPECT_FALSE(black[static_cast<size_t>(x)]) << x;
    if (c.gapTo > 0) {
      EXPECT_TRUE(black[static_cast<size_t>(c.gapFrom)]);
      EXPECT_TRUE(black[static_cast<size_t>(c.gapTo)]);
    }
  }
}


// Whether any dark pixel lies in the rectangle [x0, x1) x [y0, y1).
bool HasInk(const QImage& image, int x0, int x1, int y0, int y1)
{
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST(DrawWave, MeasurementWritesEachStripsAmplitudeInItsCell)
{
  // 6 rows x 2 columns of 200 x 40 px; samples 100 and 200 of 400 lie at x 100 and 200. Only
  // strips 0..7 are given: column 0 holds 0..5, column 1 rows 0 and 1 hold 6 and 7.
  QImage image = WhiteImage(400, 240);
  std::vector<std::vector<int16_t>> strips(8, std::vector<int16_t>(400, 0));
  std::vector<int16_t*> pointers(12, nullptr);
  for (int k = 0; k < 8; ++k) {
    strips[static_cast<size_t>(k)][200] = static_cast<int16_t>(-3495 * (k + 1) / 4);
    pointers[static_cast<size_t>(k)] = strips[static_cast<size_t>(k)].data();
  }
  {
    DeviceContext dc(&image);
    Painter().DrawMeasureRst(&dc, RECT{0, 0, 400, 240}, 6, 2, 500, 10.0f, 100, 200, pointers.data(), 400);
  }
  // The box edges run over the full height.
  EXPECT_TRUE(HasInk(image, 100, 101, 0, 240));
  EXPECT_TRUE(HasInk(image, 200, 201, 0, 240));
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    const int y0 = row * 40 + 8, y1 = row * 40 + 32;  // the middle of the cell, clear of the box's ends
    // Column 0: moved left to end at the cell's right edge (x 200), so it reaches into the box.
    EXPECT_TRUE(HasInk(image, 110, 199, y0, y1));
    // Column 1: starting 5 px right of the second sample.
    EXPECT_EQ(HasInk(image, 205, 400, y0, y1), row < 2);
    EXPECT_FALSE(HasInk(image, 201, 205, y0, y1));
  }
  // Nothing without rows or columns.
  QImage none = WhiteImage(400, 240);
  {
    DeviceContext dc(&none);
    Painter().DrawMeasureRst(&dc, RECT{0, 0, 400, 240}, 0, 2, 500, 10.0f, 100, 200, pointers.data(), 400);
  }
  EXPECT_FALSE(HasInk(none, 0, 400, 0, 240));
  const QString artefacts = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
  QDir().mkpath(artefacts);
  EXPECT_TRUE(image.save(artefacts + "/measure.png"));
}

}  // namespace
}  // namespace serialmon
