// The FCG report page on the recording paint device at 600 dpi: the barcode's box, module and
// bar height, the record number cut to its field and refused when it cannot be carried, the
// title band, the patient box and the conclusion box's height, and the chart region between.
#include <RecordingPaintDevice.h>

#include <VelmoraFCG/FcgPlot.h>
#include <VelmoraFCG/FcgReport.h>
#include <VelmoraFCG/FcgState.h>

#include <PluginFrame/ReportLines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using platform::ui::DeviceContext;

// A4 landscape at 600 dpi less the printer's margins.
constexpr int kFcgPageWidth = 6800;
constexpr int kFcgPageHeight = 4700;

void SetUpReportState(const char* number, std::size_t bytes, const QString& conclusion) {
  fcg::FcgState& s = fcg::TheFcgState();
  std::memset(static_cast<void*>(s.plugin.record.get()), 0, sizeof(ECGRECORD));
  ECGRECORD& r = *s.plugin.record;
  r.sampleRate = 500;
  r.countsPerMillivolt = 200;
  r.frameCount = 0;
  std::memcpy(r.recordNumber, number, bytes);
  std::strcpy(r.patientName, "Ada Lovelace");
  s.plugin.keys = fcg::FcgTextKeys();
  s.plugin.texts.clear();
  for (const char* key : fcg::FcgTextKeys()) s.plugin.texts.append(QString::fromLatin1(key).mid(8));
  s.plugin.settings.hospitalName = QStringLiteral("City Hospital");
  s.plugin.settings.signature = QStringLiteral("Dr Rhythm");
  s.libraryLanguage = QStringLiteral("English");
  s.reportConclusion = conclusion;
  s.iiScale = s.v5Scale = 50;
  s.currentPy = 3;
}

struct Page {
  fcg::FcgPageLayout layout;
  std::unique_ptr<RecordingPaintDevice> device;
  std::vector<RecordedOp> boxes;  // the outlined rectangles, top to bottom (patient, diagnosis)
  std::vector<RecordedOp> bars;   // black filled rectangles inside the barcode box
};

Page PrintPage() {
  Page p;
  p.device = std::make_unique<RecordingPaintDevice>(kFcgPageWidth, kFcgPageHeight, 600);
  std::vector<short> ii(fcg::kSegmentFrames), v5(fcg::kSegmentFrames);
  {
    DeviceContext dc(p.device.get());
    p.layout = fcg::PrintFcgPage(dc, RECT{0, 0, kFcgPageWidth, kFcgPageHeight}, ii.data(), v5.data());
  }
  const RECT& box = p.layout.barcodeBox;
  for (const RecordedOp& op : p.device->OfKind(RecordedOp::Rect)) {
    if (op.FillOnly() && op.brush.color() == QColor(0, 0, 0) && op.rect.left() >= box.left && op.rect.top() >= box.top &&
        op.rect.bottom() <= box.bottom) {
      p.bars.push_back(op);
    } else if (op.pen.style() != Qt::NoPen && op.rect.width() >= kFcgPageWidth - 2) {
      // A one-pixel outline is recorded along the pixel centres: the box is half a pixel larger.
      RecordedOp box = op;
      box.rect = op.rect.adjusted(-0.5, -0.5, 0.5, 0.5);
      p.boxes.push_back(box);
    }
  }
  return p;
}

TEST(FcgReportPage, BarcodeOfTheRecordNumberAtSixHundredDpi) {
  SetUpReportState("12345", 5, {});
  const Page p = PrintPage();
  const RECT& box = p.layout.barcodeBox;
  EXPECT_EQ(box.right - box.left, 1080);  // 45 mm
  EXPECT_EQ(box.right, kFcgPageWidth);
  EXPECT_EQ(box.bottom - box.top, 240);   // 10 mm
  EXPECT_EQ(p.layout.barcodeModule, 4);   // trunc(23.62 * 0.2)
  EXPECT_EQ(p.layout.barcodeHeight, 188); // trunc(23.62 * 8)
  // Start, five data characters, check and stop: 11 * 8 + 2 modules from the box's left edge.
  EXPECT_EQ(p.layout.barcodeWidth, 4 * 90);
  ASSERT_FALSE(p.bars.empty());
  double left = 1e9, right = 0;
  for (const RecordedOp& bar : p.bars) {
    EXPECT_EQ(bar.rect.height(), 188);
    EXPECT_EQ(std::fmod(bar.rect.width(), 4.0), 0);
    left = std::min(left, bar.rect.left());
    right = std::max(right, bar.rect.right());
  }
  EXPECT_EQ(left, box.left);
  EXPECT_EQ(right, box.left + 4 * 90);
}

TEST(FcgReportPage, RecordNumbersTheBarcodeCannotCarryPrintNoBarcodeAndAFullFieldStopsAtItsEnd) {
  struct Case {
    const char* number;
    std::size_t bytes;
    int width;  // modules x 4, 0 for none
  } cases[] = {
      {"", 0, 0},
      {"12\x01" "45", 5, 0},
      {"12\xE9" "45", 5, 0},
      // 32 bytes without a terminator, followed in the record by the patient name: the number
      // is its 32 bytes only.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32, 4 * (11 * 35 + 2)},
  };
  for (const Case& c : cases) {
    SetUpReportState(c.number, c.bytes, {});
    const Page p = PrintPage();
    EXPECT_EQ(p.layout.barcodeWidth, c.width) << c.number;
    EXPECT_EQ(p.bars.empty(), c.width == 0) << c.number;
    // The rest of the page is there either way.
    EXPECT_NE(p.device->FindText(QStringLiteral("City Hospital ReportTitle")), nullptr) << c.number;
    EXPECT_EQ(p.boxes.size(), 2u) << c.number;
  }
}

TEST(FcgReportPage, BoxesTitleBandAndTheChartRegionBetweenThem) {
  struct Case {
    QString conclusion;
    bool grows;
  } cases[] = {
      {QString(), false},
      {plugin::FormatReportConclusion(QStringLiteral("Sinus rhythm"), 5, 312), false},
      {QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"), true},
  };
  for (const Case& c : cases) {
    SetUpReportState("12345", 5, c.conclusion);
    const Page p = PrintPage();
    ASSERT_EQ(p.boxes.size(), 2u);
    const QRectF patient = p.boxes[0].rect;
    const QRectF diagnosis = p.boxes[1].rect;
    // The patient box is two body lines and 30 pixels high; the title band above its record
    // line is at least 8 mm + 15 pixels.
    const double hL = (patient.height() - 30) / 2;
    EXPECT_GT(hL, 40);
    EXPECT_GE(patient.top() - hL, 192 + 15);
    // The conclusion box: six body lines + 30 unless the conclusion needs more; it ends a
    // footer line and 15 pixels above the page's bottom.
    if (c.grows) {
      EXPECT_GT(diagnosis.height(), 6 * hL + 30) << c.conclusion.toStdString();
    } else {
      EXPECT_EQ(diagnosis.height(), 6 * hL + 30) << c.conclusion.toStdString();
    }
    EXPECT_EQ(diagnosis.bottom(), kFcgPageHeight - (hL + 15));
    EXPECT_EQ(p.layout.chartRegion.top, patient.bottom() + 15);
    EXPECT_EQ(p.layout.chartRegion.bottom, diagnosis.top() - 15);
    EXPECT_NE(p.device->FindText(QStringLiteral("DiagnoseTips:")), nullptr);
    EXPECT_NE(p.device->FindText(QStringLiteral("DoctorSignature:Dr Rhythm")), nullptr);
    // The name is wider than its cell (an eleventh of the page) and wraps inside it.
    const RecordedOp* name = p.device->FindText(QStringLiteral("Name:Ada"));
    const RecordedOp* family = p.device->FindText(QStringLiteral("Lovelace"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(family, nullptr);
    EXPECT_GT(family->at.y(), name->at.y());
    EXPECT_EQ(family->at.x(), name->at.x());
    EXPECT_LT(family->at.y(), patient.bottom());
  }
}

TEST(FcgReportPage, AnEmptyHospitalNameLeavesABlankBeforeTheTitle) {
  SetUpReportState("12345", 5, {});
  fcg::TheFcgState().plugin.settings.hospitalName.clear();
  const Page p = PrintPage();
  EXPECT_NE(p.device->FindText(QStringLiteral("ReportTitle")), nullptr);
}

}  // namespace
