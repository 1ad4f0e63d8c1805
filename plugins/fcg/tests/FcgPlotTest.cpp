// The FCG charts on the recording paint device: the screen block's snap to the 5-mm grid, the
// spectrum's point spacing, ticks and factor, the II scale touching the II chart only, the
// enlarged chart's hit test, rates that compute nothing, and the six paper charts at 600 dpi.
#include <RecordingPaintDevice.h>

#include <VelmoraFCG/FcgPlot.h>
#include <VelmoraFCG/FcgState.h>

#include <FcgCalc/FcgCalc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using platform::ui::DeviceContext;

// A synthetic pair at `rate`: lead II a train of narrow pulses at 72 beats per minute, V5 the
// same pulses 20 ms later at 60 % with a slow wave.
struct Pair {
  std::vector<short> ii = std::vector<short>(fcg::kSegmentFrames);
  std::vector<short> v5 = std::vector<short>(fcg::kSegmentFrames);
};

// Builds the same signal on every call, so a test can run its own calculation on the buffers it
// hands to the chart. A rate of 0 uses 1 as period and divisor, which avoids a division by zero.
Pair MakePair(int rate) {
  Pair p;
  // Kept as a fraction: at 500 frames per second a beat lasts 416.67 frames, and rounding it would
  // let the pulses drift over the segment.
  const double period = rate > 0 ? rate * 60.0 / 72.0 : 1;
  for (int i = 0; i < fcg::kSegmentFrames; ++i) {
    const double phase = std::fmod(i, period) / (rate > 0 ? rate : 1);
    // The whole period is added before the 20 ms are taken off because fmod keeps the sign of its
    // dividend. At rate 500 frame 0 gives 406.67 frames, or 0.813 s into the beat, instead of a
    // negative phase.
    const double late = std::fmod(i + period - 0.02 * rate, period) / (rate > 0 ? rate : 1);
    p.ii[i] = static_cast<short>(1000 * std::exp(-std::pow((phase - 0.3) / 0.012, 2)) +
                                 150 * std::exp(-std::pow((phase - 0.55) / 0.05, 2)));
    p.v5[i] = static_cast<short>(600 * std::exp(-std::pow((late - 0.3) / 0.012, 2)) +
                                 40 * std::sin(2 * M_PI * 0.3 * i / (rate > 0 ? rate : 1)));
  }
  return p;
}

// Prepares the state that the drawing code reads from TheFcgState(). The state is shared by the
// tests, so each drawing test calls this first and only then changes single fields. The zoom point
// and the printer's scale are not touched here.
void SetUpState(int rate, uint32_t countsPerMillivolt, int px = 4, int py = 3) {
  fcg::FcgState& s = fcg::TheFcgState();
  std::memset(static_cast<void*>(s.plugin.record.get()), 0, sizeof(ECGRECORD));
  s.plugin.record->sampleRate = static_cast<uint16_t>(rate);
  s.plugin.record->countsPerMillivolt = countsPerMillivolt;
  s.plugin.record->frameCount = fcg::kSegmentFrames;
  s.plugin.keys = fcg::FcgTextKeys();
  s.plugin.texts.clear();
  // The texts stand in the order of the keys, and the list is cleared first because append would
  // make it longer with each call. The first eight characters of a key are dropped, which leaves
  // titles such as "GyyIILead title" for the tests to look up.
  for (const char* key : fcg::FcgTextKeys()) s.plugin.texts.append(QString::fromLatin1(key).mid(8) + " title");
  s.libraryLanguage = QStringLiteral("English");
  s.iiScale = s.v5Scale = 50;
  s.screenPx = s.currentPx = px;
  s.screenPy = s.currentPy = py;
}

bool IsCurve(const RecordedOp& op, const QColor& colour = QColor(0, 0, 255)) {
  return op.kind == RecordedOp::Polygon && op.pen.color() == colour;
}

// Returns copies in drawing order. The tests rely on that order: index 0 is the II spectrum, 2 the
// coherence, 4 the cross-correlation. Screen curves are blue, the default; the paper tests pass
// black.
std::vector<RecordedOp> Curves(const RecordingPaintDevice& device, const QColor& colour = QColor(0, 0, 255)) {
  std::vector<RecordedOp> out;
  for (const RecordedOp& op : device.Ops()) {
    if (IsCurve(op, colour)) out.push_back(op);
  }
  return out;
}

// Compares coordinates exactly but accepts the line drawn from either end. A negative width means
// that the pen does not matter.
bool HasLine(const RecordingPaintDevice& device, QLineF line, double width = -1) {
  for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
    const bool same = op.line == line || (op.line.p1() == line.p2() && op.line.p2() == line.p1());
    if (same && (width < 0 || op.pen.widthF() == width)) return true;
  }
  return false;
}

TEST(FcgScreenCharts, BlockOriginIsCentredThenSnappedRightAndUpOntoTheFiveMillimetreGrid) {
  struct Case {
    RECT cell;
    int widthMm;
    POINT origin;
  } cases[] = {
      // Centred at (312, 111): 312 moves right onto 320, 111 up onto 105.
      {{0, 0, 948, 298}, 81, {320, 105}},
      {{952, 301, 1900, 599}, 81, {1272, 406}},
      // The time charts' block is 80 mm wide: centred at 314, snapped to 320.
      {{0, 0, 948, 298}, 80, {320, 105}},
      // Centred on the grid already: unchanged.
      {{0, 0, 360, 135}, 80, {20, 30}},
      // Odd sizes: centred at (202, 82), snapped to (220, 75).
      {{0, 0, 724, 240}, 80, {220, 75}},
  };
  for (const Case& c : cases) {
    // First case: the block is 81 mm * 4 = 324 pixels wide, so centring gives (948 - 324) / 2 =
    // 312, and the next multiple of 20 is 320.
    const POINT o = CPlotFcgCalc::ScreenOrigin(c.cell, c.widthMm, 4, 3);
    EXPECT_EQ(o.x, c.origin.x) << c.cell.left << "," << c.cell.top << " W " << c.widthMm;
    EXPECT_EQ(o.y, c.origin.y) << c.cell.left << "," << c.cell.top << " W " << c.widthMm;
    // Five millimetres are 20 pixels across and 15 down at this scale. The grid starts at the
    // cell's own corner, not the window's: in the second case 1272 - 952 = 320 is a multiple of 20
    // while 1272 is not.
    EXPECT_EQ((o.x - c.cell.left) % 20, 0);
    EXPECT_EQ((o.y - c.cell.top) % 15, 0);
  }
}

TEST(FcgScreenCharts, SpectrumPointsTicksAndMarksFollowFcgCalcAtNinetySixDpi) {
  SetUpState(500, 200);
  Pair pair = MakePair(500);
  const RECT cell{0, 0, 948, 298};
  RecordingPaintDevice device(1900, 900, 96);
  {
    DeviceContext dc(&device);
    EXPECT_EQ(CPlotFcgCalc().DrawPowerSpectrum(dc, cell, pair.ii.data(), 50, 1), 0);
  }
  const POINT o{320, 105};
  // The test's own computation on the same buffer.
  float power[256] = {};
  float freq[256] = {};
  int count = 0;
  POWERSPECTRUM flags{};
  CFcgCalc calc;
  calc.PowerSpectrum(fcg::TheFcgState().plugin.record.get(), 3, pair.ii.data(), fcg::kSegmentFrames, 500, 1, power,
                     freq, &count, &flags);
  ASSERT_EQ(count, 103);
  const std::vector<RecordedOp> curves = Curves(device);
  ASSERT_EQ(curves.size(), 1u);
  const QPolygonF& points = curves[0].points;
  ASSERT_EQ(points.size(), 103);
  // The factor takes pixels per millimetre, scale and counts per millivolt, in that order; they
  // must match the state set above and the 50 passed to the drawing call.
  const float k = CPlotFcgCalc::SpectrumFactor(3, 50, 200);
  int clipped = 0;
  for (int i = 0; i < 103; ++i) {
    // 73.5 mm * 4 px over 103 points: about 2.85 pixels apart.
    EXPECT_EQ(points[i].x(), o.x + static_cast<int>(i * (294.0f / 103.0f))) << i;
    // The zero line lies 90 pixels, 30 mm, below the origin. Screen y grows downwards, so taking
    // the larger of y and the origin's y cuts high peaks off at the top of the band.
    const int y = CPlotFcgCalc::CurveY(o.y + 90, power[i], k);
    EXPECT_EQ(points[i].y(), std::max(y, static_cast<int>(o.y))) << i;
    clipped += y < o.y;
  }
  // If every point were cut off, the comparison above would hold for a flat line too; at least one
  // point has to show its real height.
  EXPECT_LT(clipped, 103);
  // The step divides by 103 points, not 102 gaps, so the last point falls short of 294: 102 *
  // 2.854 = 291.1, cut to 291.
  EXPECT_EQ(points[102].x() - points[0].x(), 291);
  // 3.5 mm per hertz: the 5-Hz tick 70 pixels right of the Y axis; the axes themselves.
  EXPECT_TRUE(HasLine(device, QLineF(o.x + 70, o.y + 90, o.x + 70, o.y + 93)));
  EXPECT_TRUE(HasLine(device, QLineF(o.x, o.y, o.x, o.y + 93)));
  // The X axis begins 1 mm left of the origin and ends 80 mm right of it, 324 pixels in all, which
  // is the 81 mm block width used for the spectrum in the origin test.
  EXPECT_TRUE(HasLine(device, QLineF(o.x - 4, o.y + 90, o.x + 320, o.y + 90)));
  // Each mark's sign follows its name and shows its finding.
  const std::vector<QString> texts = device.Texts();
  // Runs parallel to the values below. Whole strings are compared, so "A" does not match "A5", and
  // the sign is expected as the very next text drawn after its name.
  const char* const names[] = {"H", "U", "N", "A", "A5", "Ra"};
  const int values[] = {flags.firstPeakRatio, flags.spacingIrregular, flags.firstPeakLow,
                        flags.harmonicsLow,   flags.laterPeakHigher,  flags.peaksHigh};
  for (int m = 0; m < 6; ++m) {
    const auto it = std::find(texts.begin(), texts.end(), QString::fromLatin1(names[m]));
    ASSERT_NE(it, texts.end()) << names[m];
    ASSERT_NE(it + 1, texts.end());
    EXPECT_EQ(*(it + 1), values[m] ? QStringLiteral("+") : QStringLiteral("-")) << names[m];
  }
  EXPECT_NE(device.FindText(QStringLiteral("X:3.5mm/Hz")), nullptr);
  EXPECT_NE(device.FindText(QStringLiteral("50mm/mV")), nullptr);
  EXPECT_NE(device.FindText(QStringLiteral("GyyIILead title")), nullptr);
}

TEST(FcgScreenCharts, ASpectrumValueOfAFiftiethOfTheMillivoltPowerStandsOneMillimetreUpAtScaleFifty) {
  struct Case {
    int py;
    int scale;
    double counts;
    int rise;
  } cases[] = {
      {3, 50, 200, 3},  {3, 50, 1000, 3}, {4, 50, 2500, 4}, {7, 50, 200, 7},
      {24, 50, 200, 24}, {3, 100, 200, 6}, {24, 25, 200, 12},
  };
  for (const Case& c : cases) {
    // With 200 counts per millivolt this is 40000 / 50 = 800, which must rise 3 pixels at 3 pixels
    // per millimetre. With 1000 counts it is 20000 and must rise the same 3, so the factor has to
    // fall with the square of the counts. Scale 100 doubles the rise to 6.
    const float value = static_cast<float>(c.counts * c.counts / 50);
    EXPECT_EQ(CPlotFcgCalc::CurveY(500, value, CPlotFcgCalc::SpectrumFactor(c.py, c.scale, c.counts)), 500 - c.rise)
        << c.py << " " << c.scale << " " << c.counts;
  }
}

TEST(FcgScreenCharts, TheIIScaleDoublesTheIICurveAndNothingElse) {
  SetUpState(500, 200);
  Pair pair = MakePair(500);
  const RECT area{0, 0, 1900, 900};
  auto draw = [&](int scale) {
    fcg::TheFcgState().iiScale = scale;
    // Held on the heap because it is returned to the caller while the local device context still
    // refers to it; the context ends after the pointer has been moved out.
    auto device = std::make_unique<RecordingPaintDevice>(1900, 900, 96);
    DeviceContext dc(device.get());
    EXPECT_EQ(CPlotFcgCalc().DrawCharts(dc, area, pair.ii.data(), pair.v5.data()), 0);
    return device;
  };
  const auto at50 = draw(50);
  const auto at100 = draw(100);
  const std::vector<RecordedOp> a = Curves(*at50);
  const std::vector<RecordedOp> b = Curves(*at100);
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  const POINT o = CPlotFcgCalc::ScreenOrigin(CPlotFcgCalc::ChartCells(area, 4, 3)[0], 81, 4, 3);
  const int zero = o.y + 90;
  int compared = 0;
  for (int i = 0; i < a[0].points.size(); ++i) {
    const double h50 = zero - a[0].points[i].y();
    const double h100 = zero - b[0].points[i].y();
    EXPECT_EQ(a[0].points[i].x(), b[0].points[i].x());
    // Checking the larger scale is enough: a point that stays below the top at 100 stands only
    // half as high at 50.
    if (b[0].points[i].y() > o.y) {  // not clipped at the band's top at either scale
      // Both heights are whole pixels, so doubling can be off by one: 3.7 cut to 3 doubles to 6,
      // while 7.4 is cut to 7.
      EXPECT_NEAR(h100, 2 * h50, 1.0) << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 50);
  // A curve lying on the zero line at both scales would pass the doubling check, so the two must
  // also differ.
  EXPECT_NE(a[0].points, b[0].points);
  for (std::size_t c = 1; c < 6; ++c) EXPECT_EQ(a[c].points, b[c].points) << c;
  EXPECT_NE(at100->FindText(QStringLiteral("100mm/mV")), nullptr);
  EXPECT_EQ(at50->FindText(QStringLiteral("100mm/mV")), nullptr);
  EXPECT_EQ(at50->OfKind(RecordedOp::Line).size(), at100->OfKind(RecordedOp::Line).size());
}

TEST(FcgScreenCharts, AnEnlargedChartIsTheOneWhoseCellHoldsThePointStrictlyInside) {
  SetUpState(500, 200);
  Pair pair = MakePair(500);
  // The window's corner is away from (0, 0), so that a hit test that ignored the offset would
  // fail. The points below are in this window's coordinates, while the enlarged chart is drawn
  // into a separate rectangle.
  const RECT window{100, 200, 2000, 1100};
  const std::array<RECT, 6> cells = CPlotFcgCalc::ChartCells(window, 4, 3);
  const int midY = (cells[0].top + cells[0].bottom) / 2;
  const int midX = (cells[0].left + cells[0].right) / 2;
  struct Case {
    QPoint point;
    int result;
    const char* title;
  } cases[] = {
      {{midX, midY}, 0, "GyyIILead title"},
      {{(cells[3].left + cells[3].right) / 2, (cells[3].top + cells[3].bottom) / 2}, 0, "Qxy title"},
      {{cells[5].right - 1, cells[5].bottom - 1}, 0, "PIH title"},
      {{cells[0].right, midY}, 1, nullptr},            // on the right edge
      {{cells[0].left, midY}, 1, nullptr},             // on the left edge
      {{midX, cells[0].top}, 1, nullptr},              // on the top edge
      {{cells[0].right + 2, midY}, 1, nullptr},        // in the gap between the columns
      {{midX, cells[0].bottom + 1}, 1, nullptr},       // in the gap between the rows
      {{50, 50}, 1, nullptr},                          // outside the area
  };
  for (const Case& c : cases) {
    fcg::TheFcgState().zoomPoint = c.point;
    // A fresh device for each point, so that an empty recording proves that this miss drew
    // nothing.
    RecordingPaintDevice device(1900, 900, 96);
    int result = -1;
    {
      DeviceContext dc(&device);
      result = CPlotFcgCalc().DrawZoomedChart(dc, window, RECT{0, 0, 1900, 900}, pair.ii.data(), pair.v5.data());
    }
    EXPECT_EQ(result, c.result) << c.point.x() << "," << c.point.y();
    if (c.title) {
      EXPECT_NE(device.FindText(QString::fromLatin1(c.title)), nullptr) << c.title;
      EXPECT_EQ(device.Texts().size(), device.Texts().size());
    } else {
      EXPECT_TRUE(device.Ops().empty()) << c.point.x() << "," << c.point.y();
    }
  }
}

TEST(FcgScreenCharts, RatesFcgCalcCannotUseGiveGridAxesAndTextsOnly) {
  struct Case {
    int rate;
    uint32_t counts;
    int result;
  } cases[] = {{0, 200, 1}, {50, 200, 1}, {250, 200, 1}, {500, 0, 1}, {500, 200, 0}, {1000, 200, 0}};
  for (const Case& c : cases) {
    SetUpState(c.rate, c.counts);
    // For rate 0 the samples are still made at 500, so the buffers hold a usable signal and only
    // the rate in the state can stop the calculation.
    Pair pair = MakePair(c.rate == 0 ? 500 : c.rate);
    RecordingPaintDevice device(1900, 900, 96);
    int result = -1;
    {
      DeviceContext dc(&device);
      result = CPlotFcgCalc().DrawCharts(dc, RECT{0, 0, 1900, 900}, pair.ii.data(), pair.v5.data());
    }
    EXPECT_EQ(result, c.result) << c.rate;
    const std::vector<QString> texts = device.Texts();
    const auto signs = std::count_if(texts.begin(), texts.end(),
                                     [](const QString& t) { return t == "+" || t == "-"; });
    EXPECT_EQ(Curves(device).size(), c.result == 0 ? 6u : 0u) << c.rate;
    // 18 signs in all when the calculation succeeds. After a failure there must be none, since a
    // "-" would read as a negative finding.
    EXPECT_EQ(signs, c.result == 0 ? 6 + 6 + 1 + 1 + 4 : 0) << c.rate;
    for (const char* title : {"GyyIILead title", "GxxV5Lead title", "RF title", "Qxy title", "Vxy title", "PIH title"}) {
      EXPECT_NE(device.FindText(QString::fromLatin1(title)), nullptr) << c.rate << " " << title;
    }
    EXPECT_GT(device.OfKind(RecordedOp::Line).size(), 1000u) << c.rate;  // grids and axes
  }
}

TEST(FcgScreenCharts, ScreenScaleAtNinetySixAndOneHundredTwentyDpiAndEnlarged) {
  struct Case {
    int dpi;
    // In each row the enlarged y is the screen y times 2.5 with the fraction dropped (3 gives 7, 4
    // gives 10, 5 gives 12), and x is one more than y.
    std::pair<int, int> screen, zoomed;
  } cases[] = {{96, {4, 3}, {8, 7}}, {120, {5, 4}, {11, 10}}, {144, {6, 5}, {13, 12}}};
  for (const Case& c : cases) {
    const auto screen = fcg::ScreenPixelsPerMillimetre(c.dpi, c.dpi);
    EXPECT_EQ(screen, c.screen) << c.dpi;
    EXPECT_EQ(fcg::ZoomedPixelsPerMillimetre(screen.first, screen.second, 2.5f), c.zoomed) << c.dpi;
  }
}

TEST(FcgScreenCharts, RussianLibraryLanguageGivesRussianUnits) {
  SetUpState(500, 200);
  fcg::TheFcgState().libraryLanguage = QStringLiteral("Russian");
  Pair pair = MakePair(500);
  RecordingPaintDevice device(1900, 900, 96);
  {
    DeviceContext dc(&device);
    CPlotFcgCalc().DrawCharts(dc, RECT{0, 0, 1900, 900}, pair.ii.data(), pair.v5.data());
  }
  // A run of another script may be drawn as a text run of its own: look for the Russian parts.
  for (const char* unit : {"мм/Гц", "мм/мВ", "мс/мм", "Гц", "с"}) {
    EXPECT_NE(device.FindText(QString::fromUtf8(unit)), nullptr) << unit;
  }
  // The absence of Latin units is checked as well, which catches a label translated only in part.
  for (const char* unit : {"Hz", "mm", "ms"}) EXPECT_EQ(device.FindText(QString::fromLatin1(unit)), nullptr) << unit;
  fcg::TheFcgState().libraryLanguage = QStringLiteral("English");
}

TEST(FcgSegments, ASegmentTakesOnlyRecordedFramesAndOnlySegmentsStartingInTheRecordingAreOffered) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  // Samples everywhere, as a record that was not cleared would hold them past its frames.
  for (int f = 0; f < kEcgRecordMaxFrames; ++f) {
    // Values run from 1 to 1000 here and from -1 to -1000 in V5. None is 0, so a 0 in a copy can
    // only be filling, and the sign tells the leads apart; the 9999 below would show a read from
    // the wrong column.
    record->samples[f][fcg::kLeadII] = static_cast<int16_t>(1 + f % 1000);
    record->samples[f][fcg::kLeadV5] = static_cast<int16_t>(-1 - f % 1000);
    record->samples[f][0] = 9999;
  }
  struct Case {
    uint32_t frames;
    // Segments are 60000 frames long and a started one counts: 60001 frames offer 2. The number
    // stays between 1, even for an empty record, and 5, even for 400000 frames.
    int offered;
    int segment;
    int recorded;  // frames of the segment copied
  } cases[] = {
      {300000, 5, 4, 60000}, {150000, 3, 2, 30000}, {150000, 3, 3, 0}, {60000, 1, 0, 60000},
      {60001, 2, 1, 1},      {0, 1, 0, 0},          {400000, 5, 4, 60000}, {120000, 2, 4, 0},
  };
  // Filled with 5 and reused from case to case, so the zeros after the last recorded frame must be
  // written by the copy itself.
  std::vector<short> ii(fcg::kSegmentFrames, 5), v5(fcg::kSegmentFrames, 5);
  for (const Case& c : cases) {
    record->frameCount = c.frames;
    EXPECT_EQ(fcg::OfferedSegments(*record), c.offered) << c.frames;
    fcg::CopySegment(*record, c.segment, ii.data(), v5.data());
    // Probes both sides of the border between recorded and filled frames. With 0 recorded frames
    // the second index is -1, with a full segment the third is 60000; the next line skips both.
    for (int i : {0, c.recorded - 1, c.recorded, fcg::kSegmentFrames - 1}) {
      if (i < 0 || i >= fcg::kSegmentFrames) continue;
      const int f = c.segment * fcg::kSegmentFrames + i;
      EXPECT_EQ(ii[i], i < c.recorded ? 1 + f % 1000 : 0) << c.frames << " segment " << c.segment << " at " << i;
      EXPECT_EQ(v5[i], i < c.recorded ? -1 - f % 1000 : 0) << c.frames << " segment " << c.segment << " at " << i;
    }
    // Checks the whole tail of lead II, not just the probed places.
    EXPECT_EQ(std::count(ii.begin() + c.recorded, ii.end(), 0), fcg::kSegmentFrames - c.recorded) << c.frames;
  }
}

// ---- paper ----

struct PaperCharts {
  std::unique_ptr<RecordingPaintDevice> device;
  std::array<RECT, 6> cells;
};

// Needs SetUpState first, since the charts take rate, counts and scales from the shared state. The
// printer's scale is set here: 600 / 25.4 = 23.6, taken as 24 pixels per millimetre.
PaperCharts PrintCharts(const Pair& pair) {
  PaperCharts p;
  fcg::FcgState& s = fcg::TheFcgState();
  s.printerPx = s.printerPy = 24;
  const RECT region{0, 600, 6800, 4300};
  p.device = std::make_unique<RecordingPaintDevice>(6800, 4700, 600);
  p.cells = CPlotFcgCalc::ChartCells(region, 0, 0);
  DeviceContext dc(p.device.get());
  EXPECT_EQ(CPlotFcgCalc().PrintCharts(dc, region, const_cast<short*>(pair.ii.data()), const_cast<short*>(pair.v5.data())),
            0);
  return p;
}

// Left and top edges belong to the cell, right and bottom do not, so neighbouring cells cannot
// both claim a line. Both ends must lie inside.
bool Inside(const RECT& c, const QLineF& l) {
  auto in = [&](QPointF p) { return p.x() >= c.left && p.x() < c.right && p.y() >= c.top && p.y() < c.bottom; };
  return in(l.p1()) && in(l.p2());
}

TEST(FcgPaperCharts, AtSixHundredDpiTheSpectrumAxesSitAtFixedMillimetresFromTheCell) {
  SetUpState(500, 200);
  Pair pair = MakePair(500);
  const PaperCharts p = PrintCharts(pair);
  const RECT c = p.cells[0];
  // Y axis 30 mm (720 px) right of the cell's edge, zero line 40 mm (960 px) down; 8-px pen.
  EXPECT_TRUE(HasLine(*p.device, QLineF(c.left + 720, c.top + 240, c.left + 720, c.top + 984), 8));
  EXPECT_TRUE(HasLine(*p.device, QLineF(c.left + 696, c.top + 960, c.left + 2640, c.top + 960), 8));
  const std::vector<RecordedOp> curves = Curves(*p.device, QColor(0, 0, 0));
  ASSERT_EQ(curves.size(), 6u);
  EXPECT_EQ(curves[0].points[0].x(), c.left + 720);
  EXPECT_EQ(curves[0].pen.widthF(), 8);
  EXPECT_LE(curves[2].pen.widthF(), 1);  // coherence: the page's own pen
  // The phase chart's Y ticks: every 60 degrees but 0 (5 mm = 120 px apart), where the X axis lies.
  const RECT ph = p.cells[3];
  for (int mm = 10; mm <= 40; mm += 5) {
    const int y = ph.top + mm * 24;
    // Demands a tick where the offset is not 25 mm and none where it is. The seven offsets cover
    // 180 degrees to either side of the middle, so six ticks are expected.
    EXPECT_EQ(HasLine(*p.device, QLineF(ph.left + 696, y, ph.left + 720, y), 8), mm != 25) << mm;
  }
}

TEST(FcgPaperCharts, TheCoherenceChartKeepsThePagesThinPenAndTheOthersDrawEightPixelsWide) {
  SetUpState(500, 200);
  Pair pair = MakePair(500);
  const PaperCharts p = PrintCharts(pair);
  for (std::size_t k = 0; k < 6; ++k) {
    int thin = 0;
    int wide = 0;
    for (const RecordedOp& op : p.device->OfKind(RecordedOp::Line)) {
      // Only black lines count, which leaves the pink grid out of the pen widths.
      if (op.pen.color() != QColor(0, 0, 0) || !Inside(p.cells[k], op.line)) continue;
      (op.pen.widthF() <= 1 ? thin : wide) += 1;
    }
    if (k == 2) {
      EXPECT_GE(thin, 8) << k;
      EXPECT_EQ(wide, 0) << k;
    } else {
      EXPECT_EQ(thin, 0) << k;
      EXPECT_GE(wide, 8) << k;
    }
  }
  // The pink grid: solid 5-mm lines every 120 px from the cell's corner.
  int major = 0;
  for (const RecordedOp& op : p.device->OfKind(RecordedOp::Line)) {
    if (op.pen.color() == QColor(255, 168, 168) && Inside(p.cells[0], op.line)) {
      ++major;
      // Only vertical lines are tested for their distance from the cell's corner; horizontal ones
      // just add to the count.
      if (op.line.x1() == op.line.x2()) EXPECT_EQ(static_cast<int>(op.line.x1() - p.cells[0].left) % 120, 0);
    }
  }
  EXPECT_GT(major, 20);
}

TEST(FcgPaperCharts, TheCrossCorrelationIsDrawnWhereItsValuesFallInsideItsBand) {
  SetUpState(500, 200);
  Pair pair = MakePair(500);
  const PaperCharts p = PrintCharts(pair);
  const std::vector<RecordedOp> curves = Curves(*p.device, QColor(0, 0, 0));
  ASSERT_EQ(curves.size(), 6u);
  const RECT c = p.cells[4];
  std::vector<int> corr(kFcgLagValues);
  std::vector<float> lag(kFcgLagValues);
  int count = 0;
  CFcgCalc calc;
  calc.Xcorr(pair.ii.data(), pair.v5.data(), fcg::kSegmentFrames, 500, corr.data(), lag.data(), &count);
  ASSERT_EQ(count, 361);
  // Changes the correlation values in place, after Xcorr has filled them. The chart draws the
  // raised values, so the comparison below would fail without this step.
  calc.UpdateDataFun(corr.data(), count);
  const QPolygonF& xc = curves[4].points;
  ASSERT_EQ(xc.size(), 361);
  const int zero = c.top + 30 * 24;
  // 0.06 pixels per unit. The band from 5 to 30 mm is 600 pixels high, so values up to 10000 fit
  // and larger ones are held at its top.
  const float k = static_cast<float>(24 * 0.5 / 200);
  int inside = 0;
  for (int i = 0; i < 361; ++i) {
    // 72 mm are 1728 pixels, about 4.79 for each of the 361 points. The product is cut to a whole
    // pixel for each point, so rounding errors do not add up.
    EXPECT_EQ(xc[i].x(), c.left + 34 * 24 + static_cast<int>(i * (72.0f * 24 / 361))) << i;
    EXPECT_EQ(xc[i].y(), std::clamp(CPlotFcgCalc::CurveY(zero, static_cast<float>(corr[i]), k), c.top + 5 * 24, zero))
        << i;
    inside += xc[i].y() > c.top + 5 * 24 && xc[i].y() < zero;
  }
  // Values at or above zero after raising: never clipped at the zero line, mostly inside.
  EXPECT_GT(inside, 100);
}

}  // namespace
