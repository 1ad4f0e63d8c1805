// The late-potential views drawn through the device context on the recording paint device:
// the criteria texts and marks, the filter line, the time-frequency ticks and mesh bounds, the
// RR chart's bars and the strips' time labels.
#include <RecordingPaintDevice.h>

#include <VelmoraVLP/VlpPlot.h>
#include <VelmoraVLP/VlpReport.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ui::DeviceContext;
using vlp::VlpAnalysisState;

// Label table for the result pane. The expected strings in that test begin with these values, so
// changing a text here, colon included, means changing the matching expectations too.
QHash<QString, QString> SomeTexts() {
  return {{QStringLiteral("ID_STR_FQRS"), QStringLiteral("fQRS:")},
          {QStringLiteral("ID_STR_LAS40"), QStringLiteral("LAS40:")},
          {QStringLiteral("ID_STR_RMS40"), QStringLiteral("RMS40:")},
          {QStringLiteral("ID_STR_Result"), QStringLiteral("Result:")},
          {QStringLiteral("ID_STR_AddBeats"), QStringLiteral("Beats:")},
          {QStringLiteral("ID_STR_Noise"), QStringLiteral("Noise:")}};
}

// The two criteria run in opposite directions. A duration is positive only when it is above its
// threshold, while RMS40 is positive when it is at or below it. Both print "<" for an equal value,
// so the sign in the text always agrees with the mark in these cases.
TEST(VlpCriteria, TextsNameTheConfiguredThresholdsAndMarksFollowThem) {
  struct Case {
    int value, threshold;
    const char* text;
    // The first row is the boundary: 120 against 120 stays negative, and 121 in the next row is
    // the first positive value. The last row pins the padding, where 0 takes up the same columns
    // as a three-digit number.
    const char* mark;
  } durations[] = {
      {120, 120, "fQRS: 120<120ms", "( - )"},
      {121, 120, "fQRS: 121>120ms", "( + )"},
      {116, 114, "fQRS: 116>114ms", "( + )"},
      {0, 120, "fQRS:   0<120ms", "( - )"},
  };
  for (const Case& c : durations) {
    const vlp::Criterion k = vlp::DurationCriterion(QStringLiteral("fQRS:"), c.value, c.threshold, QStringLiteral("ms"));
    EXPECT_EQ(k.text, QString::fromLatin1(c.text));
    EXPECT_EQ(k.Mark(), QString::fromLatin1(c.mark));
  }
  struct RmsCase {
    double value;
    int threshold;
    const char* text;
    // Here the boundary falls the other way: 20.00 against 20 is already positive, and 20.01 turns
    // negative. Values carry two decimals and follow the label without a blank.
    const char* mark;
  } rms[] = {
      {20.0, 20, "RMS40:20.00<20uV", "( + )"},
      {20.01, 20, "RMS40:20.01>20uV", "( - )"},
      {12.5, 15, "RMS40:12.50<15uV", "( + )"},
  };
  for (const RmsCase& c : rms) {
    const vlp::Criterion k = vlp::Rms40Criterion(QStringLiteral("RMS40:"), c.value, c.threshold, QStringLiteral("uV"));
    EXPECT_EQ(k.text, QString::fromLatin1(c.text));
    EXPECT_EQ(k.Mark(), QString::fromLatin1(c.mark));
  }
}

// The digit separators in the literals show the fields of the code: three bits for the high-pass,
// three for the low-pass and two for the notch. For example 001'000'01 gives 0.35Hz, 250Hz and
// 50Hz.
TEST(VlpFilterText, CornersOfTheRecordingsCode) {
  struct Case {
    uint16_t code;
    // The third row uses values without an entry in any field: each label stays and its value is
    // left empty. The last row sets the whole upper byte, which must not influence the text.
    const char* text;
  } cases[] = {
      {0b001'000'01, "HP:0.35Hz  LP:250Hz  Notch:50Hz"},
      {0b000'100'10, "HP:OFF  LP:100Hz  Notch:60Hz"},
      {0b111'110'11, "HP:  LP:  Notch:"},
      {0xFF00 | 0b110'101'00, "HP:0.05Hz  LP:150Hz  Notch:OFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(vlp::FilterText(c.code), QString::fromLatin1(c.text)) << c.code;
}

// The result pane converts the block's window samples and sample units with the record's rate
// and gain, and the overall mark is the library's verdict.
TEST(VlpResultPane, ValuesInMsAndMicrovoltsWithTheVerdictsMark) {
  auto s = std::make_unique<VlpAnalysisState>();
  s->record.Put<uint16_t>(vlprec::kSampleRate, 1000);
  s->record.Put<uint32_t>(vlprec::kGain, 2000);
  s->record.Put<int32_t>(vlprec::kFqrsDuration, 121);
  s->record.Put<int32_t>(vlprec::kLas40, 38);
  s->record.Put<double>(vlprec::kRms40, 30.0);  // 15 uV at 2000 units per mV
  // Divided by 2000 units per mV this is 0.00025 mV, which the pane prints as 0.25uV.
  s->record.Put<double>(vlprec::kNoise, 0.5);
  s->record.Put<int32_t>(vlprec::kAveragedBeats, 33);
  // Only the stored verdict changes between the two passes, while the measurements stay the same.
  // The first mark must change with it and the other three must not, which shows that the overall
  // mark is not derived from the rows below it.
  for (const int verdict : {0, 1}) {
    s->record.Put<int32_t>(vlprec::kVerdict, verdict);
    RecordingPaintDevice device(900, 600, 96);
    QPainter painter(&device);
    DeviceContext dc(&painter);
    vlp::CVLPPlot plot(120, 100, 80, QStringLiteral("Arial"), vlp::SelectVlpLanguage(QStringLiteral("English")));
    // The texts have to be in place before the pane is drawn, because the lookups below search for
    // label and value as one string.
    plot.SetTexts(SomeTexts());
    plot.TimeDomainPane(dc, RECT{0, 0, 900, 600}, *s);
    painter.end();
    ASSERT_NE(device.FindText(QStringLiteral("fQRS: 121>120ms")), nullptr);
    ASSERT_NE(device.FindText(QStringLiteral("LAS40:  38<40ms")), nullptr);
    ASSERT_NE(device.FindText(QStringLiteral("RMS40:15.00<20uV")), nullptr);
    ASSERT_NE(device.FindText(QStringLiteral("Noise:0.25uV")), nullptr);
    ASSERT_NE(device.FindText(QStringLiteral("Beats: 33")), nullptr);
    // The marks at the right, row by row: result, fQRS, LAS40, RMS40.
    std::vector<QString> marks;
    // The recorder returns the texts in drawing order, so the indexes below also pin the order in
    // which the pane draws its rows. The prefix "( " separates the marks from the criteria texts.
    for (const RecordedOp& op : device.OfKind(RecordedOp::Text)) {
      if (op.text.startsWith(QLatin1String("( "))) marks.push_back(op.text);
    }
    // This has to be an ASSERT: with fewer marks the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0], verdict ? QStringLiteral("( + )") : QStringLiteral("( - )"));
    EXPECT_EQ(marks[1], QStringLiteral("( + )"));
    EXPECT_EQ(marks[2], QStringLiteral("( - )"));
    EXPECT_EQ(marks[3], QStringLiteral("( + )"));
  }
}

TEST(VlpTimeFrequency, TicksFollowTheOnsetAndTheMeshStaysBelowTheAmplitudeTop) {
  auto s = std::make_unique<VlpAnalysisState>();
  s->record.Put<uint16_t>(vlprec::kSampleRate, 1000);
  s->record.Put<int32_t>(vlprec::kFqrsOnset, 96);
  // A peak far above the axis' 250 thousand.
  s->Spectrum()[10][10] = 1e12;
  struct Case {
    int mode;
    QStringList ticks;
  } cases[] = {{1, vlp::TimeTickLabels(1, 96)}, {2, vlp::TimeTickLabels(2, 96)}};
  // Mode 1 counts from the onset: 96, then 116, and 296 at the end, 200 further on. Mode 2 has 40
  // as its second tick and ends at 400.
  EXPECT_EQ(cases[0].ticks.first(), QStringLiteral("96"));
  EXPECT_EQ(cases[0].ticks.value(1), QStringLiteral("116"));
  EXPECT_EQ(cases[0].ticks.last(), QStringLiteral("296"));
  EXPECT_EQ(cases[1].ticks.value(1), QStringLiteral("40"));
  EXPECT_EQ(cases[1].ticks.last(), QStringLiteral("400"));
  for (const Case& c : cases) {
    RecordingPaintDevice device(1000, 700, 96);
    QPainter painter(&device);
    DeviceContext dc(&painter);
    vlp::CVLPPlot plot(120, 100, 80, QStringLiteral("Arial"), vlp::SelectVlpLanguage(QStringLiteral("English")));
    plot.TimeFrequencyPane(dc, RECT{0, 0, 1000, 700}, *s, c.mode);
    painter.end();
    for (const QString& tick : c.ticks) EXPECT_NE(device.FindText(tick), nullptr) << tick.toStdString();
    // Pixel rows grow downwards, so the highest point of the mesh is the smallest y. The start
    // value lies far below the pane, so the final comparison also fails if nothing is found in the
    // mesh colour.
    int highest = 1 << 30;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
      if (op.pen.color() == QColor(100, 170, 60)) highest = std::min<int>(highest, static_cast<int>(std::min(op.line.y1(), op.line.y2())));
    }
    // The mesh is recognised by its pen colour, whichever primitive it is drawn with. Lines give
    // their end points, and polygons and paths give the top of their recorded rectangle.
    for (const RecordedOp& op : device.OfKind(RecordedOp::Polygon)) {
      if (op.pen.color() == QColor(100, 170, 60)) highest = std::min<int>(highest, static_cast<int>(op.rect.top()));
    }
    for (const RecordedOp& op : device.OfKind(RecordedOp::Path)) {
      if (op.pen.color() == QColor(100, 170, 60)) highest = std::min<int>(highest, static_cast<int>(op.rect.top()));
    }
    // Equality checks both sides: the huge peak must reach the top of the amplitude axis and must
    // not go beyond it.
    EXPECT_EQ(highest, plot.ampTop.y);
  }
}

TEST(VlpRrChart, BarsFromThreeHundredToTheTopAtFifteenHundred) {
  auto s = std::make_unique<VlpAnalysisState>();
  s->record.Put<uint16_t>(vlprec::kSampleRate, 1000);
  s->beatCount = 5;
  // At 1000 Hz one sample is 1 ms, so these values read directly as milliseconds. Beats 1 to 3 lie
  // in the window and cover the top of the scale, its bottom and a value below it.
  const int rr[] = {0, 1500, 300, 250, 0};
  for (int i = 0; i < 5; ++i) {
    s->rr[i] = rr[i];
    s->rrWindow[i] = i >= 1 && i <= 3 ? 1 : 0;
  }
  const RECT r{0, 0, 800, 300};
  RecordingPaintDevice device(800, 300, 96);
  QPainter painter(&device);
  DeviceContext dc(&painter);
  vlp::CVLPPlot plot(120, 100, 80, QStringLiteral("Arial"), vlp::SelectVlpLanguage(QStringLiteral("English")));
  plot.RRChart(dc, r, *s, QStringLiteral("RR Interval"));
  painter.end();
  std::vector<QLineF> bars;
  for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
    if (op.pen.color() == QColor(0, 0, 200)) bars.push_back(op.line);
  }
  // Beats 0 and 4 are outside the window and must not add a blue line, so bars[0] is the 1500 ms
  // beat, followed by 300 and 250.
  ASSERT_EQ(bars.size(), 3u);
  const int plotTop = 40, plotBottom = 280;
  EXPECT_EQ(std::min(bars[0].y1(), bars[0].y2()), plotTop);
  // A bar joins the row of its value to a base two pixels above the bottom edge. 1500 ms therefore
  // runs from 40 to 278, while 300 ms runs from 280 up to 278.
  EXPECT_EQ(std::max(bars[0].y1(), bars[0].y2()), plotBottom - 2);
  // 300 ms and below stay on the bottom edge, never outside the box.
  for (const int k : {1, 2}) {
    EXPECT_EQ(std::min(bars[k].y1(), bars[k].y2()), plotBottom - 2) << k;
    EXPECT_EQ(std::max(bars[k].y1(), bars[k].y2()), plotBottom) << k;
  }
  EXPECT_NE(device.FindText(QStringLiteral("1400ms")), nullptr);
  EXPECT_NE(device.FindText(QStringLiteral("300ms")), nullptr);
}

// Strips of 200 samples at 200 Hz: the strip starting 3725 s in is labelled 01:02:05; beats
// outside the RR window are drawn again in grey; each beat's RR label reads "%d(%d)".
TEST(VlpStrips, TimeLabelsGreyBeatsAndRrLabels) {
  auto s = std::make_unique<VlpAnalysisState>();
  const uint32_t n = 3730 * 200;
  s->x.assign(n, 0);
  s->y.assign(n, 0);
  s->z.assign(n, 0);
  s->record.Put<uint32_t>(vlprec::kSampleCount, n);
  s->record.Put<uint16_t>(vlprec::kSampleRate, 200);
  s->record.Put<uint32_t>(vlprec::kGain, 1000);
  s->beatCount = 4;
  // Two beats fall in each of two consecutive strips, 50 and 150 samples after the strip's start.
  // They are 100 samples apart, which is 500 ms at 200 Hz.
  const int r[] = {3725 * 200 + 50, 3725 * 200 + 150, 3726 * 200 + 50, 3726 * 200 + 150};
  for (int i = 0; i < 4; ++i) s->rPositions[i] = r[i];
  s->rr[1] = 100;
  s->rr[2] = 100;
  s->rrWindow[2] = 1;
  RecordingPaintDevice device(260, 400, 96);
  QPainter painter(&device);
  DeviceContext dc(&painter);
  vlp::CVLPPlot plot(120, 100, 80, QStringLiteral("Arial"), vlp::SelectVlpLanguage(QStringLiteral("English")));
  // At this rate a strip of 200 samples lasts exactly one second, so 3725 is both the strip's
  // number and its start in seconds. Other rates or widths would separate the two.
  EXPECT_EQ(plot.LeadStrips(dc, RECT{0, 0, 260, 400}, *s, 3725), 200);
  painter.end();
  EXPECT_NE(device.FindText(QStringLiteral("01:02:05")), nullptr);
  EXPECT_NE(device.FindText(QStringLiteral("01:02:06")), nullptr);
  // The number in parentheses is the beat's index, so the two equal intervals still give different
  // labels.
  EXPECT_NE(device.FindText(QStringLiteral("500(1)")), nullptr);
  EXPECT_NE(device.FindText(QStringLiteral("500(2)")), nullptr);
  int grey = 0;
  for (const RecordedOp& op : device.Ops()) {
    // Texts are left out so that a grey label cannot stand in for a missing beat trace.
    if (op.pen.color() == QColor(180, 180, 180) && op.kind != RecordedOp::Text) ++grey;
  }
  // Beats 0 and 1 of the first strip and beat 3 of the second, in X, Y and Z.
  EXPECT_GE(grey, 9);
  EXPECT_EQ(vlp::ClockText(3725), QStringLiteral("01:02:05"));
}

// Both printed pages at 600 dpi: the barcode box is 50 x 10 mm (1200 x 240 pixels), the check
// date and time come from their own words with two blanks between, a sex byte other than 0 or 1
// prints no sex value, and report 2 leaves the screen's display mode and spectra as they were.
TEST(VlpReport, HeaderBarcodeBoxAndTheScreenAfterReportTwo) {
  auto s = std::make_unique<VlpAnalysisState>();
  s->record.Put<uint16_t>(vlprec::kSampleRate, 1000);
  s->record.Put<uint32_t>(vlprec::kGain, 1000);
  // Date and time are packed alike: the first part sits above bit 16, the second in bits 8 to 15
  // and the third in the low byte. The single-digit parts check the zero padding in 2016-08-18 and
  // 09:05:07.
  s->record.Put<uint32_t>(vlprec::kExamDate, 2016u << 16 | 8u << 8 | 18u);
  s->record.Put<uint32_t>(vlprec::kExamTime, 9u << 16 | 5u << 8 | 7u);
  std::memcpy(s->record.bytes + vlprec::kRecordNumber, "VLP7", 4);
  s->record.bytes[vlprec::kSex] = 2;
  // A ramp from 0 to 390 that restarts every 40 samples, written as consecutive 8-byte doubles.
  for (int k = 0; k < 800; ++k) s->record.Put<double>(vlprec::kVectorMagnitude + 8 * k, (k % 40) * 10.0);
  // The second view on screen: report 2 draws it first and the first view last.
  s->displayMode = 2;
  vlp::ComputeSpectrum(*s);
  // A copy taken before any printing, to compare with after each report.
  const std::vector<double> screen = s->spectrum;
  vlp::VlpReportInputs in;
  // The report works on the same state object that the test checks afterwards, and both passes
  // share it, so the second report starts from whatever the first one left behind.
  in.state = s.get();
  in.language = vlp::SelectVlpLanguage(QStringLiteral("English"));
  in.texts = {{QStringLiteral("ID_STR_CheckDate"), QStringLiteral("Examined:")},
              {QStringLiteral("ID_STR_Sex"), QStringLiteral("Sex:")},
              {QStringLiteral("ID_STR_Male"), QStringLiteral("Male")},
              {QStringLiteral("ID_STR_FeMale"), QStringLiteral("Female")}};
  for (const int report : {0, 1}) {
    SCOPED_TRACE(report);
    // A4 landscape at 600 dpi. The barcode sizes below come from 24 whole pixels per millimetre:
    // 50 x 24 = 1200 and 10 x 24 = 240.
    const int width = 7016, height = 4960;
    RecordingPaintDevice device(width, height, 600);
    QPainter painter(&device);
    DeviceContext dc(&painter);
    const vlp::VlpReportLayout layout = vlp::PaintVlpReport(dc, RECT{0, 0, width, height}, report, in);
    painter.end();
    EXPECT_EQ(layout.barcode.right - layout.barcode.left, 1200);
    EXPECT_EQ(layout.barcode.bottom - layout.barcode.top, 240);
    EXPECT_EQ(layout.barcode.right, width);
    EXPECT_TRUE(layout.barcodePainted);
    EXPECT_EQ(layout.headerRight, QStringLiteral("Examined:2016-08-18  09:05:07"));
    EXPECT_NE(device.FindText(QStringLiteral("Examined:2016-08-18  09:05:07")), nullptr);
    EXPECT_NE(device.FindText(QStringLiteral("Sex:")), nullptr);
    EXPECT_EQ(device.FindText(QStringLiteral("Female")), nullptr);
    EXPECT_EQ(s->displayMode, 2);
    // The comparison is exact, without tolerance, so the spectra must come back with identical
    // values and not merely close ones.
    EXPECT_TRUE(s->spectrum == screen);
  }
}

}  // namespace
