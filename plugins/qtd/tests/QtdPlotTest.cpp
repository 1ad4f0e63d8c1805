// The QT-dispersion numbers and pictures: the indices against tables of QT values, the lead
// formulas, the cursor and beat-picking rules, the caliper text, and the screen plot's ruler,
// QT marks and crossing zones drawn offscreen.
#include <VelmoraQTd/QtdPlot.h>
#include <VelmoraQTd/QtdView.h>

#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>

using namespace qtddlg;

namespace {

std::array<int, kEcgRecordLeads> Qt(std::initializer_list<int> v) {
  std::array<int, kEcgRecordLeads> a{};
  std::copy(v.begin(), v.end(), a.begin());
  return a;
}

TEST(QtdIndices, TablesOfQtValuesAndRr) {
  const auto stairs = Qt({400, 410, 420, 430, 440, 450, 400, 410, 420, 430, 440, 450});
  struct Case {
    const char* what;
    std::array<int, kEcgRecordLeads> qt;
    int rr;
    int qtMax, qtMin;
    const char *maxLead, *minLead;
    int qtd, qtcMax, qtcMin, qtdr, adQtd, sdQt, cQtd;
  };
  const Case cases[] = {
      {"stairs at RR 1000", stairs, 1000, 450, 400, "aVF", "I", 50, 450, 400, 5, 50, 17, 4},
      {"stairs at RR 640", stairs, 640, 450, 400, "aVF", "I", 50, 562, 500, 7, 50, 17, 4},
      {"stairs at RR 800", stairs, 800, 450, 400, "aVF", "I", 50, 503, 447, 6, 50, 17, 4},
      {"stairs without RR", stairs, 0, 450, 400, "aVF", "I", 50, 0, 0, 0, 50, 17, 4},
      {"all zero", Qt({}), 800, 0, 0, "I", "I", 0, 0, 0, 0, 0, 0, 0},
      {"V2 longest", Qt({400, 400, 400, 400, 400, 400, 400, 420, 400, 400, 400, 400}), 800, 420, 400, "V2", "I", 20,
       469, 447, 2, 20, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QtdResults r = IndicesOfQt(c.qt, c.rr);
    EXPECT_EQ(r.rr, c.rr);
    EXPECT_EQ(r.qtMax, c.qtMax);
    EXPECT_EQ(r.qtMin, c.qtMin);
    EXPECT_EQ(r.qtMaxLead, QString::fromLatin1(c.maxLead));
    EXPECT_EQ(r.qtMinLead, QString::fromLatin1(c.minLead));
    EXPECT_EQ(r.qtd, c.qtd);
    EXPECT_EQ(r.qtcMax, c.qtcMax);
    EXPECT_EQ(r.qtcMin, c.qtcMin);
    EXPECT_EQ(r.qtcd, c.qtcMax - c.qtcMin);
    EXPECT_EQ(r.qtdr, c.qtdr);
    EXPECT_EQ(r.adQtd, c.adQtd);
    EXPECT_EQ(r.sdQt, c.sdQt);
    EXPECT_EQ(r.cQtd, c.cQtd);
  }
  // QTc equals QT at RR 1000 for every lead, and is 1.25 times QT (truncated) at RR 640.
  const QtdResults one = IndicesOfQt(stairs, 1000);
  EXPECT_EQ(one.sdQtc, one.sdQt);
  EXPECT_EQ(one.cQtcd, one.cQtd);
  const QtdResults fast = IndicesOfQt(Qt({401, 401, 401, 401, 401, 401, 401, 401, 401, 401, 401, 401}), 640);
  EXPECT_EQ(fast.qtcMax, 501);  // 401 x 1.25 = 501.25
  EXPECT_EQ(fast.cQtcd, 0);     // no spread: 0 rather than a ratio of a mean
}

TEST(QtdIndices, QtOfEachLeadFromTheCommittedCursors) {
  QtdView view;
  view.onset = 1000;
  view.end.fill(1400);
  view.end[7] = 1420;      // V2
  view.liveEnd.fill(9999);  // live positions do not count until committed
  const QtdResults r = ComputeIndices(view, 1000, 800);
  EXPECT_EQ(r.qtMax, 420);
  EXPECT_EQ(r.qtMaxLead, QStringLiteral("V2"));
  EXPECT_EQ(r.qtd, 20);
  const QtdResults half = ComputeIndices(view, 500, 800);  // 400 samples at 500 Hz
  EXPECT_EQ(half.qtMin, 800);
  EXPECT_EQ(ComputeIndices(view, 0, 800).qtMax, 0);
}

TEST(QtdLeads, LimbLeadsFromIAndIIAndChestLeadsAsStored) {
  struct Case {
    int i, ii;
    int iii, avr, avl, avf;
  };
  const Case cases[] = {{100, 50, -50, -75, 75, 0}, {-3, 1, 4, 1, -3, 2}, {7, -9, -16, 1, 11, -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "I " << c.i << ", II " << c.ii);
    int16_t frame[kEcgRecordLeads] = {static_cast<int16_t>(c.i), static_cast<int16_t>(c.ii), 999, 999, 999, 999,
                                      61, 62, 63, 64, 65, 66};
    EXPECT_EQ(LeadValue(frame, 0), c.i);
    EXPECT_EQ(LeadValue(frame, 1), c.ii);
    EXPECT_EQ(LeadValue(frame, 2), c.iii);  // the stored III, aVR, aVL and aVF are not used
    EXPECT_EQ(LeadValue(frame, 3), c.avr);
    EXPECT_EQ(LeadValue(frame, 4), c.avl);
    EXPECT_EQ(LeadValue(frame, 5), c.avf);
    for (int v = 6; v < kEcgRecordLeads; ++v) EXPECT_EQ(LeadValue(frame, v), 55 + v);
  }
}

TEST(QtdRules, CursorClampsBeatPickingAndTheQtMarkCondition) {
  QtdView view;
  view.dragFirst = 500;
  view.dragLast = 2000;
  view.end.fill(1500);
  view.end[3] = 1400;  // the earliest T end
  view.liveOnset = 1000;
  const int rate = 1000;
  EXPECT_EQ(ClampOnset(1100, view, rate), 1100);
  EXPECT_EQ(ClampOnset(400, view, rate), 500);
  EXPECT_EQ(ClampOnset(1401, view, rate), 1380);  // 20 ms before the earliest T end
  EXPECT_EQ(ClampEnd(1600, view, rate), 1600);
  EXPECT_EQ(ClampEnd(2100, view, rate), 2000);
  EXPECT_EQ(ClampEnd(999, view, rate), 1020);  // 20 ms after the onset
  EXPECT_EQ(ClampEnd(999, view, 500), 1010);

  const int r[] = {1000, 2000, 3000};
  EXPECT_EQ(PickBeat(r, 3, 2149, 1000), 1);
  EXPECT_EQ(PickBeat(r, 3, 1851, 1000), 1);
  EXPECT_EQ(PickBeat(r, 3, 2150, 1000), -1);  // 0.15 s away: too far
  EXPECT_EQ(PickBeat(r, 3, 2850, 1000), -1);
  EXPECT_EQ(PickBeat(r, 3, 1000, 1000), -1);  // R 0 is never picked
  EXPECT_EQ(PickBeat(r, 3, 3074, 500), 2);
  EXPECT_EQ(PickBeat(r, 1, 1000, 1000), -1);

  struct Marks {
    int frames, rate, r, onsets, ends;
    bool allowed;
  };
  const Marks marks[] = {{10000, 1000, 10, 10, 10, true}, {9999, 1000, 10, 10, 10, false},
                         {10000, 1000, 10, 6, 10, false}, {10000, 1000, 10, 7, 7, true},
                         {10000, 1000, 10, 10, 6, false}, {10000, 1000, 10, 0, 0, false},
                         {10000, 0, 10, 10, 10, false}};
  for (const Marks& m : marks) {
    EXPECT_EQ(QtMarksAllowed(m.frames, m.rate, m.r, m.onsets, m.ends), m.allowed)
        << m.frames << " frames, R " << m.r << ", onsets " << m.onsets << ", ends " << m.ends;
  }
}

TEST(QtdCaliper, TimeAmplitudeAndHeartRate) {
  const CaliperLabels labels{QStringLiteral("Time"), QStringLiteral("Amplitude"), QStringLiteral("HR")};
  EXPECT_EQ(CaliperText(10, 50, 110, 50, 4, 4, 25.0, 10, labels, QStringLiteral("English")),
            QStringLiteral("Time:  1000.00 ms\r\nAmplitude:  0.00 mV\r\nHR:  60 bpm"));
  // Straight up and down: no time, so no heart rate at all.
  EXPECT_EQ(CaliperText(60, 10, 60, 50, 4, 4, 25.0, 10, labels, QStringLiteral("English")),
            QStringLiteral("Time:  0.00 ms\r\nAmplitude:  1.00 mV"));
  // Down the screen counts in the vertical pixels per millimetre.
  EXPECT_EQ(CaliperText(0, 0, 4, 30, 4, 3, 50.0, 10, labels, QStringLiteral("Russian")),
            QStringLiteral("Time:  20.00 мс\r\nAmplitude:  1.00 мВ\r\nHR:  3000 уд/мин"));
}

std::unique_ptr<ECGRECORD> FlatRecord(int rate, int frames) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  record->sampleRate = static_cast<uint16_t>(rate);
  record->frameCount = static_cast<uint32_t>(frames);
  record->countsPerMillivolt = 200;
  return record;
}

TEST(QtdScreenPlot, RulerTicksFollowScrollAndSpeed) {
  auto record = FlatRecord(500, 20 * 500);
  QtdView view;
  view.px = view.py = 4;
  auto dc = platform::ui::DeviceContext::CreateMemory(nullptr, 1200, 600);
  const RECT client{0, 0, 1200, 600};
  struct Case {
    int scroll;
    float speed;
    int firstLabel;
    int spacing;
  };
  const Case cases[] = {{0, 25.0f, 0, 100}, {10, 25.0f, 2, 100}, {0, 50.0f, 0, 200}, {5, 12.5f, 1, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scroll " << c.scroll << ", speed " << c.speed);
    view.scrollPos = c.scroll;
    view.speed = c.speed;
    const QtdPlotLayout out = CQTdPlot().DrawScreen(*dc, client, *record, view, QStringLiteral("English"));
    std::vector<RulerTick> whole;
    for (const RulerTick& t : out.ruler) {
      if (t.whole) whole.push_back(t);
    }
    ASSERT_GE(whole.size(), 2u);
    EXPECT_EQ(whole[0].label, QString::number(c.firstLabel) + QLatin1Char('s'));
    EXPECT_EQ(whole[1].label, QString::number(c.firstLabel + 1) + QLatin1Char('s'));
    for (std::size_t i = 1; i < whole.size(); ++i) EXPECT_EQ(whole[i].x - whole[i - 1].x, c.spacing) << i;
    // The long tick is drawn: red 20 pixels up from the bottom at its x, not beside it.
    const QImage& image = *dc->Bitmap();
    const int x = whole[1].x;
    EXPECT_EQ(image.pixelColor(x, 600 - 18), QColor(255, 0, 128));
    EXPECT_NE(image.pixelColor(x + c.spacing / 2 + 1, 600 - 18), QColor(255, 0, 128));
  }
}

TEST(QtdScreenPlot, QtMarksAndCrossingZonesOnlyWhenTheListsMatch) {
  auto record = FlatRecord(1000, 12000);
  QtdView view;
  view.px = view.py = 4;
  view.rCount = 10;
  view.onsetCount = 10;
  view.endCount = 10;
  view.onset = view.liveOnset = 1000;
  view.end.fill(1400);
  view.liveEnd = view.end;
  view.liveEnd[7] = 1420;
  auto dc = platform::ui::DeviceContext::CreateMemory(nullptr, 1200, 900);
  const RECT client{0, 0, 1200, 900};
  QtdPlotLayout out = CQTdPlot().DrawScreen(*dc, client, *record, view, QStringLiteral("English"));
  ASSERT_TRUE(out.marks);
  const int row = out.rowHeight;
  EXPECT_EQ(row, static_cast<int>((900 - 20) / 12.5));
  for (int k = 0; k < kEcgRecordLeads; ++k) {
    SCOPED_TRACE(k);
    const int base = 20 + (k + 1) * row;
    const CrossingZone& onset = view.zones[0][static_cast<std::size_t>(k)];
    const CrossingZone& end = view.zones[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(k)];
    ASSERT_TRUE(onset.set);
    ASSERT_TRUE(end.set);
    EXPECT_EQ(onset.top, base - 10);
    EXPECT_EQ(end.bottom, base + 10);
    const int endX = out.origin + static_cast<int>(out.perSample * (view.liveEnd[static_cast<std::size_t>(k)]));
    EXPECT_EQ(dc->Bitmap()->pixelColor(endX, base - 8), QColor(0, 0, 117));
  }
  // The QT stretch is green on the trace, the rest blue.
  EXPECT_EQ(dc->Bitmap()->pixelColor(out.origin + 120, 20 + row), QColor(0, 128, 0));
  EXPECT_EQ(dc->Bitmap()->pixelColor(out.origin + 200, 20 + row), QColor(0, 0, 200));

  view.onsetCount = 6;  // R count 10: four onsets missing
  out = CQTdPlot().DrawScreen(*dc, client, *record, view, QStringLiteral("English"));
  EXPECT_FALSE(out.marks);
  EXPECT_FALSE(view.zones[0][0].set);
  EXPECT_EQ(dc->Bitmap()->pixelColor(out.origin + 120, 20 + row), QColor(0, 0, 200));
}

TEST(QtdReport, IndexBoxTraceAreaAdviceAndMarksOnA4LandscapeAt600Dpi) {
  auto record = FlatRecord(1000, 30000);
  std::strcpy(record->recordNumber, "QT2026");
  QtdView view;
  view.px = view.py = 4;
  view.scrollPos = 30;  // the screen shows from sample 3000
  view.rCount = 10;
  view.onsetCount = view.endCount = 10;
  view.onset = view.liveOnset = 4000;
  view.end.fill(4400);
  view.end[7] = 4420;
  view.liveEnd = view.end;
  view.results = ComputeIndices(view, 1000, 800);
  view.advice = QStringLiteral("one\r\ntwo\nthree");
  QtdReportInputs in;
  in.record = record.get();
  in.view = &view;
  in.language = QStringLiteral("English");
  in.texts = {{QStringLiteral("Cstring_DoctorAdvice2"), QStringLiteral("Doctor's advice")},
              {QStringLiteral("Cstring_RRInterval"), QStringLiteral("RR interval")},
              {QStringLiteral("Cstring_QTdIndex2"), QStringLiteral("QT dispersion indices")}};
  in.screenPy = 4;
  const RECT page{0, 0, 7016, 4961};
  RecordingPaintDevice device(7016, 4961, 600);
  QtdReportLayout layout;
  {
    platform::ui::DeviceContext dc(&device);
    layout = PrintQtdReportPage(dc, page, in);
  }
  // The index box from R - int(w12 x 2.5) to R; the traces left of it, 45 pixels apart.
  EXPECT_EQ(layout.indexBox.left, 7016 - static_cast<int>((7016 / 12) * 2.5));
  EXPECT_EQ(layout.indexBox.right, 7016);
  EXPECT_EQ(layout.area.right, layout.indexBox.left - 45);
  EXPECT_EQ(layout.indexBox.bottom, 4961 - (layout.lineHeight + 75));
  bool boxDrawn = false;
  for (const RecordedOp& op : device.OfKind(RecordedOp::Rect)) {
    if (static_cast<int>(op.rect.left()) == layout.indexBox.left && op.pen.color() == QColor(0, 0, 0)) boxDrawn = true;
  }
  EXPECT_TRUE(boxDrawn);
  // Lead 1's baseline 70 pixels and one row below the area's top: the flat trace runs there.
  EXPECT_EQ(layout.rowHeight, static_cast<int>((layout.area.bottom - layout.area.top - 70) / 12.2));
  EXPECT_EQ(layout.baseline1, layout.area.top + 70 + layout.rowHeight);
  int onBaseline = 0;
  for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
    if (op.pen.widthF() == 3 && op.line.y1() == layout.baseline1 && op.line.y2() == layout.baseline1 &&
        op.line.x1() > layout.area.left + 5 * 24) {
      ++onBaseline;
    }
  }
  EXPECT_GT(onBaseline, 100);
  // The screen's stretch, as many samples as fit the area at 24 pixels per millimetre.
  EXPECT_EQ(layout.firstSample, 3000);
  EXPECT_EQ(layout.shown, static_cast<int>((layout.area.right - layout.area.left - 5 * 24) / (24 / (1000 / 25.0))));
  // QT marks, 10 pixels wide, at the onset and at V2's later T end.
  ASSERT_TRUE(layout.marks);
  const double pps = 24 / 40.0;
  std::vector<int> marks;
  for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
    if (op.pen.widthF() == 10 && op.line.x1() == op.line.x2()) marks.push_back(static_cast<int>(op.line.x1()));
  }
  const int o = layout.area.left + 5 * 24;
  EXPECT_EQ(std::count(marks.begin(), marks.end(), o + static_cast<int>(pps * 1000)), 12);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), o + static_cast<int>(pps * 1400)), 11);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), o + static_cast<int>(pps * 1420)), 1);
  // QTmax and QTcmax name V2, QTmin and QTcmin lead I.
  for (const char* label : {"QTmax(V2):", "QTcmax(V2):", "QTmin(I):", "QTcmin(I):"}) {
    EXPECT_NE(device.FindText(QString::fromLatin1(label)), nullptr) << label;
  }
  EXPECT_NE(device.FindText(QStringLiteral("20ms")), nullptr);
  // The advice: three lines, each after a tab, under its heading.
  EXPECT_EQ(layout.adviceText, QStringLiteral("Doctor's advice\r\n\tone\r\n\ttwo\r\n\tthree"));
  const RecordedOp* heading = device.FindText(QStringLiteral("Doctor's advice"));
  ASSERT_NE(heading, nullptr);
  double lastY = heading->at.y();
  for (const char* line : {"one", "two", "three"}) {
    const RecordedOp* op = device.FindText(QString::fromLatin1(line));
    ASSERT_NE(op, nullptr) << line;
    // The tab at the line's start expands to a stop of two characters.
    EXPECT_TRUE(op->text.startsWith(QStringLiteral("  ") + QString::fromLatin1(line))) << op->text.toStdString();
    EXPECT_EQ(op->text.trimmed(), QString::fromLatin1(line));
    EXPECT_EQ(op->at.x(), heading->at.x()) << line;
    EXPECT_GT(op->at.y(), lastY) << line;
    lastY = op->at.y();
  }
  // Barcode: 0.2-mm modules (4 px at 24 px/mm), 8 mm high, 45 mm left of the right edge.
  EXPECT_EQ(layout.barcode.left, 7016 - 45 * 24);
  EXPECT_EQ(layout.barcode.bottom - layout.barcode.top, 8 * 24);

  // A record under ten seconds: the same page without QT marks.
  record->frameCount = 9999;
  device.Clear();
  {
    platform::ui::DeviceContext dc(&device);
    layout = PrintQtdReportPage(dc, page, in);
  }
  EXPECT_FALSE(layout.marks);
  for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) EXPECT_NE(op.pen.widthF(), 10);
}

}  // namespace
