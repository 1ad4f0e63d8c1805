// The HF-ECG pictures on the recording paint device: strip columns and heart markers, the
// clipped lead trace, a beat window before frame 0, the gain of the twelve-lead view against the
// strip, and the report page's table and conclusion box.
#include <RecordingPaintDevice.h>

#include <VelmoraHFECG/HfEcgPlot.h>

#include <platform/ui/DeviceContext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using platform::ui::DeviceContext;
using hfecgdlg::CHFECGPlot;
using hfecgdlg::HfEcgView;

std::unique_ptr<ECGRECORD> Record(int frames, int rate) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  record->sampleRate = static_cast<uint16_t>(rate);
  record->frameCount = static_cast<uint32_t>(frames);
  record->countsPerMillivolt = 1000;
  return record;
}

std::vector<RecordedOp> Ops(const RecordingPaintDevice& device, RecordedOp::Kind kind, QColor colour) {
  std::vector<RecordedOp> out;
  for (const RecordedOp& op : device.OfKind(kind)) {
    if (op.pen.color() == colour) out.push_back(op);
  }
  return out;
}

TEST(HfEcgStrip, TenFramesAColumnAndMarkersAtTheirFrameOffset) {
  auto record = Record(30000, 1000);
  for (int f = 0; f < 30000; ++f) record->samples[f][1] = static_cast<int16_t>(f % 200);
  // The first and the last R wave lie on the strip too (frames 1000 to 8799).
  const int positions[] = {1200, 1800, 2800, 3800, 4800, 5800};
  HfEcgView view;
  view.scrollPos = 10;  // the strip starts at frame 1000
  view.currentR = 2800;
  view.windowFirst = 2500;
  view.windowLast = 3100;
  RecordingPaintDevice device(800, 150, 96);
  int frames = 0;
  {
    DeviceContext dc(&device);
    const CHFECGPlot plot(*record, view, 4, 4, QStringLiteral("English"));
    frames = plot.DrawStrip(dc, RECT{0, 0, 800, 150}, positions, 6);
  }
  EXPECT_EQ(frames, (800 - 20) * 10);
  // Trace: black outside the window, blue inside; frame F + i at column 20 + int(i / 10).
  const auto black = Ops(device, RecordedOp::Line, Qt::black);
  const auto blue = Ops(device, RecordedOp::Line, QColor(0, 0, 255));
  ASSERT_FALSE(blue.empty());
  EXPECT_EQ(blue.size(), 601u);
  EXPECT_EQ(blue.front().line.x2(), 20 + (2500 - 1000) / 10);
  EXPECT_EQ(blue.back().line.x2(), 20 + (3100 - 1000) / 10);
  int traceLines = 0;
  for (const RecordedOp& op : black) traceLines += op.line.x2() >= 20 && op.line.y2() <= 75 + 10 ? 1 : 0;
  EXPECT_GT(traceLines, 1000);
  // Markers: R waves 1 to count - 2 (1800, 2800, 3800, 4800), never the first or the last, tip at
  // int((R - F) x 100 / 1000) + 22, 24 below the top; red for the current R wave.
  std::vector<RecordedOp> hearts;  // the filled polygons (the calibration pulse is an open polyline)
  for (const RecordedOp& op : device.OfKind(RecordedOp::Polygon)) {
    if (op.brush.style() != Qt::NoBrush) hearts.push_back(op);
  }
  ASSERT_EQ(hearts.size(), 4u);
  const int rs[] = {1800, 2800, 3800, 4800};
  for (int k = 0; k < 4; ++k) {
    const int tip = (rs[k] - 1000) * 100 / 1000 + 22;
    EXPECT_EQ(hearts[static_cast<std::size_t>(k)].rect, QRectF(tip - 9, 24 - 12, 18, 12)) << rs[k];
    EXPECT_EQ(hearts[static_cast<std::size_t>(k)].brush.color(),
              rs[k] == 2800 ? QColor(255, 0, 0) : QColor(190, 190, 190));
  }
  EXPECT_NE(device.FindText(QStringLiteral("10mm/mV   25.0mm/s")), nullptr);
}

// Lead I of the current beat in a 400 x 200 cell at (0, 0): 0.4 px per frame at 100 mm/s.
struct TraceCase {
  const char* why;
  int currentR;
  std::vector<std::pair<int, int>> spikes;  // frame, value (sample units)
};

std::vector<RecordedOp> TraceOps(const TraceCase& c, std::vector<QPointF>* moves = nullptr) {
  auto record = Record(10000, 1000);
  for (const auto& [f, v] : c.spikes) record->samples[f][0] = static_cast<int16_t>(v);
  HfEcgView view;
  view.currentR = c.currentR;
  RecordingPaintDevice device(400, 200, 96);
  {
    DeviceContext dc(&device);
    dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, RGB(0, 0, 255)});
    const CHFECGPlot plot(*record, view, 4, 4, QStringLiteral("English"));
    plot.DrawLeadTrace(dc, RECT{0, 0, 400, 200}, 0, 10, 100);
  }
  (void)moves;
  return device.OfKind(RecordedOp::Line);
}

TEST(HfEcgLeadTrace, ClippedAtTheCellAndStartedAtFrameZero) {
  // hw = int((400 - 20) / 0.4) / 2 = 475 frames; 1 mV = 40 px at 10 mm/mV.
  {
    // Frames 3000 .. 3009 at 5 mV: above the top (mid 100 - 200 < 0).
    TraceCase c{"off the top", 3000, {}};
    for (int f = 3000; f < 3010; ++f) c.spikes.emplace_back(f, 5000);
    const auto lines = TraceOps(c);
    const int column0 = 20 + static_cast<int>((3000 - (3000 - 475)) * 0.4);
    int toTop = 0, fromTop = 0;
    for (const RecordedOp& op : lines) {
      EXPECT_GE(op.line.y1(), 0);
      EXPECT_GE(op.line.y2(), 0);
      if (op.line.y2() == 0 && op.line.y1() == 100) {
        ++toTop;
        EXPECT_EQ(op.line.x2(), column0);
      }
      if (op.line.y1() == 0 && op.line.y2() == 100) {
        ++fromTop;
        EXPECT_EQ(op.line.x1(), op.line.x2());  // resumes straight down from the top edge
      }
    }
    EXPECT_EQ(toTop, 1) << c.why;
    EXPECT_EQ(fromTop, 1) << c.why;
  }
  {
    // Current R 100: the window would start at frame -375; frame 0 stands at the left margin and
    // frame 1 at its column in the full window, 20 + int(376 x 0.4).
    TraceCase c{"window before frame 0", 100, {{0, 500}, {1, 500}}};
    const auto lines = TraceOps(c);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().line.p1(), QPointF(20, 100 - 20));
    EXPECT_EQ(lines.front().line.x2(), 20 + static_cast<int>(376 * 0.4));
  }
}

int TraceSpan(const RecordingPaintDevice& device, QColor colour, const QRectF& within) {
  double top = 1e9, bottom = -1e9;
  for (const RecordedOp& op : Ops(device, RecordedOp::Line, colour)) {
    if (!within.contains(op.line.p2())) continue;
    top = std::min(top, op.line.y2());
    bottom = std::max(bottom, op.line.y2());
  }
  return static_cast<int>(bottom - top);
}

TEST(HfEcgTwelveLeads, GainThirtyIsThreeTimesTallerAndTheStripKeepsTen) {
  auto record = Record(6000, 1000);
  for (int f = 2950; f < 3050; ++f) {
    for (int k = 0; k < kEcgRecordLeads; ++k) record->samples[f][k] = static_cast<int16_t>(f < 3000 ? 500 : -250);
  }
  HfEcgView view;
  view.currentR = 3000;
  int spans[2] = {};
  int strips[2] = {};
  const int gains[] = {10, 30};
  for (int g = 0; g < 2; ++g) {
    RecordingPaintDevice device(1600, 900, 96);
    {
      DeviceContext dc(&device);
      const CHFECGPlot plot(*record, view, 4, 4, QStringLiteral("English"));
      plot.DrawTwelveLeads(dc, RECT{0, 0, 1600, 900}, gains[g], 100, hfecgdlg::GainLegend(gains[g], "English"));
      view.gain = gains[g];
      plot.DrawStrip(dc, RECT{0, 0, 1600, 900}, nullptr, 0);
    }
    // Lead I's cell: (0, 0) to (w, h) with w = (1600 - 18) / 4, h = (900 - 30) / 3.
    spans[g] = TraceSpan(device, QColor(0, 0, 255), QRectF(0, 0, 395, 290));
    strips[g] = TraceSpan(device, Qt::black, QRectF(20, 0, 1580, 900));
    EXPECT_NE(device.FindText(hfecgdlg::GainLegend(gains[g], "English")), nullptr);
  }
  EXPECT_EQ(spans[0], 30);  // 0.75 mV at 40 px/mV
  EXPECT_EQ(spans[1], 3 * spans[0]);
  EXPECT_EQ(strips[1], strips[0]);
  EXPECT_EQ(hfecgdlg::GainLegend(30, "English"), QStringLiteral("30mm/mV  100mm/s"));
  EXPECT_EQ(hfecgdlg::GainLegend(30, "Russian"), QStringLiteral("30мм/мВ  100мм/с"));
}

TEST(HfEcgReport, TableIsThreeFourteenthsAndTheConclusionAtMostEightLines) {
  auto record = Record(6000, 1000);
  std::strcpy(record->recordNumber, "HF2026");
  HfEcgView view;
  view.currentR = 3000;
  view.legend = hfecgdlg::GainLegend(10, "English");
  hfecgdlg::HfEcgReportInputs in;
  in.record = record.get();
  in.view = &view;
  in.language = QStringLiteral("English");
  in.texts = {{QStringLiteral("Cstring_Notch"), QStringLiteral("Notch")},
              {QStringLiteral("Cstring_Slur"), QStringLiteral("Slur")},
              {QStringLiteral("Cstring_DiagnoseTips"), QStringLiteral("Diagnosis:")}};
  for (int k = 0; k < kEcgRecordLeads; ++k) {
    in.notch[static_cast<std::size_t>(k)] = QString::number(k);
    in.slur[static_cast<std::size_t>(k)] = QString::number(100 + k);
  }
  in.notch[6] = QStringLiteral("97531");
  for (int line = 0; line < 12; ++line) in.conclusion += QStringLiteral("line %1\r\n").arg(line);
  // A4 landscape at 600 dpi.
  const RECT page{0, 0, 7016, 4961};
  RecordingPaintDevice device(7016, 4961, 600);
  hfecgdlg::HfEcgReportLayout layout;
  {
    DeviceContext dc(&device);
    layout = hfecgdlg::PrintReportPage(dc, page, in);
  }
  EXPECT_EQ(layout.table.right - layout.table.left, (7016 / 14) * 3);
  EXPECT_EQ(layout.table.right, 7016);
  EXPECT_EQ(layout.plot.right, 7016 - (7016 / 14) * 3 - 45);
  EXPECT_EQ(layout.conclusionText.count(QLatin1Char('\n')), 1 + 8);
  EXPECT_TRUE(layout.conclusionText.contains(QStringLiteral("   line 7")));
  EXPECT_FALSE(layout.conclusionText.contains(QStringLiteral("line 8")));
  // The list's cells in their rows: V1's typed notch in row 6.
  const RecordedOp* typed = device.FindText(QStringLiteral("97531"));
  ASSERT_NE(typed, nullptr);
  const int rowTop = layout.table.top + layout.headerRowHeight + 6 * layout.rowHeight;
  EXPECT_GT(typed->at.y(), rowTop);
  EXPECT_LT(typed->at.y(), rowTop + layout.rowHeight);
  // Barcode: 0.2-mm modules (4 px at 24 px/mm), 8 mm high, 45 mm left of the right edge.
  EXPECT_EQ(layout.barcode.left, 7016 - 45 * 24);
  EXPECT_EQ(layout.barcode.bottom - layout.barcode.top, 8 * 24);
  EXPECT_EQ(layout.barcode.right - layout.barcode.left, 4 * (11 * (6 + 3) + 2));
}

}  // namespace
