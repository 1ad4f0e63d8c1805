// The VCG report view base, its page frame, the print frame and the vectorcardiogram page:
// parameters computed on fixtures, the page set-up against printer margins, the colours of a
// grey printer, and PTB s0010_re printed through the print frame to a 600-dpi PDF that pdfinfo,
// pdftotext, pdftoppm and zbarimg read back; the preview shown and closed as a user would.
#include "VcgPtbRecord.h"
#include "VcgReportSupport.h"
#include "VcgTestSignal.h"

#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraAux/VelmoraAux.h>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

class VcgReportPtb : public VcgPtbReportFixture {};

QString PdfText(const QString& pdf) { return VcgReportTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

}  // namespace

TEST(VcgReportView, QrsTAngleFoldsIntoHalfTurns) {
  struct Case {
    double t, qrs, expected;
  };
  const Case cases[] = {{100, -100, -160}, {-170, 10, -180}, {45, 30, 15}, {-100, 100, 160},
                        {200, 0, -160},    {270, 0, -90},    {90, 0, 90},  {-200, 0, 160}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(VcgQrsTAngle(c.t, c.qrs), c.expected) << c.t << " " << c.qrs;
}

TEST(VcgReportView, InitialVectorsAreReadEveryTenMilliseconds) {
  // At 500 Hz (2 ms a sample) the 10 ms step is 5 samples, at 1000 Hz 10: the k-th initial vector
  // is the sample at QRS onset + k steps, whose X is its index.
  EXPECT_EQ(VcgTenMsStep(2.0), 5);
  EXPECT_EQ(VcgTenMsStep(1.0), 10);
  EXPECT_EQ(VcgTenMsStep(0.0), 0);
  for (const auto& [rate, step] : {std::pair<int16_t, int>{500, 5}, {1000, 10}}) {
    CVecEcgSignal s;
    const int32_t fid[6] = {10, 60, 100, 200, 260, 400};
    ASSERT_TRUE(LoadVcgReportBeat(s, 500, rate, fid));
    CViewCardiacVector view;
    view.SetData(&s);
    const double perMv = s.UnitsPerMv();
    for (int k = 0; k < 4; ++k) {
      const int i = 100 + (k + 1) * step;
      const double hx = s.Sample(0, i) / perMv, vy = s.Sample(1, i) / perMv;
      EXPECT_NEAR(view.m_initVectors[k][0].amplitude, std::hypot(hx, vy), 1e-6) << rate << " " << k;
    }
  }
}

TEST(VcgReportView, RangesStayInsideTheChannels) {
  // The QRS offset on the last sample and the 40 ms step beyond the channels: every vector is
  // read from a sample that exists (the sanitizer build reads nothing past the channels) and
  // the page prints.
  CVecEcgSignal s;
  const int32_t fid[6] = {0, 20, 480, 499, 499, 499};
  ASSERT_TRUE(LoadVcgReportBeat(s, 500, 1000, fid));
  CViewCardiacVector view;
  view.SetData(&s);
  const double last = std::hypot(s.Sample(0, 499) / s.UnitsPerMv(), s.Sample(1, 499) / s.UnitsPerMv());
  EXPECT_NEAR(view.m_qrsEndVector[0].amplitude, last, 1e-6);
  EXPECT_NEAR(view.m_initVectors[3][0].amplitude, last, 1e-6);
  QImage page = VcgReportPageImage(2480, 3508, 11811);
  platform::ui::DeviceContext dc(&page);
  EXPECT_TRUE(view.PrintPage(dc, false, false));
}

TEST(VcgReportView, MarginsAreTheLargerOfTenMillimetresAndTheUnprintableMargin) {
  // A4 at 600 dpi whose printer cannot print on the left 12 mm.
  VcgPrinterCaps caps;
  caps.dpiX = caps.dpiY = 600;
  const int off = static_cast<int>(std::lround(12 * 600 / 25.4));
  caps.offsetX = off;
  caps.physicalWidth = 4961;
  caps.physicalHeight = 7016;
  caps.horzRes = caps.physicalWidth - off;
  caps.vertRes = caps.physicalHeight;
  caps.horzSize = static_cast<int>(std::lround(caps.horzRes * 25.4 / 600));
  caps.vertSize = static_cast<int>(std::lround(caps.vertRes * 25.4 / 600));
  const int configured[4] = {10, 10, 10, 10};
  const VcgPageSetup s = ComputeVcgPageSetup(caps, configured);
  const double pxPerMm = 600 / 25.4;
  // Measured from the paper's edge: 12 mm on the left, 10 mm elsewhere.
  EXPECT_NEAR((s.drawRect.left + off) / pxPerMm, 12.0, 0.1);
  EXPECT_NEAR(s.drawRect.top / pxPerMm, 10.0, 0.1);
  EXPECT_NEAR((caps.physicalWidth - off - s.drawRect.right) / pxPerMm, 10.0, 0.6);
  EXPECT_NEAR((caps.vertRes - s.drawRect.bottom) / pxPerMm, 10.0, 0.6);
  EXPECT_EQ(s.marginsMm[0], 0);
  EXPECT_EQ(s.marginsMm[1], 10);

  // The same rule through a device context whose physical offset is set: 12 mm on both sides
  // across (the offset stands for either side), 10 mm top and bottom.
  QImage image(4961 - 2 * off, 7016, QImage::Format_RGB32);
  image.setDotsPerMeterX(23622);
  image.setDotsPerMeterY(23622);
  platform::ui::DeviceContext dc(&image);
  dc.SetPhysicalOffset(off, 0);
  const VcgPageSetup d = ComputeVcgPageSetup(ReadVcgPrinterCaps(dc), configured);
  EXPECT_NEAR(d.drawRect.left / pxPerMm, 0.0, 0.1);
  EXPECT_NEAR(d.drawRect.top / pxPerMm, 10.0, 0.1);
  EXPECT_NEAR((image.width() - d.drawRect.right) / pxPerMm, 0.0, 0.6);
}

TEST(VcgReportView, GreyPaperDrawsTheDrawersBlackAndThePreviewKeepsColour) {
  CVecEcgSignal s;
  const int32_t fid[6] = {20, 120, 160, 260, 300, 460};
  ASSERT_TRUE(LoadVcgReportBeat(s, 500, 500, fid));
  CViewCardiacVector view;
  view.SetData(&s);
  auto draw = [&view](bool preview, bool mono) {
    QImage page = VcgReportPageImage(2480, 3508, 11811);
    platform::ui::DeviceContext dc(&page);
    view.PrintPage(dc, preview, mono);
    return VcgReportColouredPixels(page);
  };
  EXPECT_EQ(draw(false, true), 0);
  EXPECT_GT(draw(true, true), 10000);
  EXPECT_GT(draw(false, false), 10000);
}

TEST(VcgReportView, FactoryGivesTheViewOfEachComboItem) {
  EXPECT_STREQ(CreateVcgReportView(0)->ClassName(), "CViewCardiacVector");
  EXPECT_EQ(CreateVcgReportView(-1), nullptr);
  EXPECT_EQ(CreateVcgReportView(kVcgReportKinds), nullptr);
  for (int item = 0; item < kVcgReportKinds; ++item) EXPECT_EQ(VcgReportKindTextId(item), 11077 + item);
  EXPECT_EQ(CPrintFrameWnd::CreatePrintFrame(nullptr, nullptr, 7, QString()), nullptr);
}

TEST_F(VcgReportPtb, CardiacVectorPageOfS0010) {
  const QString pdf = VcgReportArtefact(QStringLiteral("cardiac-vector.pdf"));
  ASSERT_TRUE(PrintVcgReport(signal_, 0, pdf));
  const QString info = VcgReportTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))) << info.toStdString();

  const QImage page = VcgReportRaster(pdf, VcgReportArtefact(QStringLiteral("cardiac-vector.png")));
  ASSERT_FALSE(page.isNull());
  const QString decoded = VcgReportHeaderCode(page, QStringLiteral("cardiac-vector"));
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:S0010"))) << decoded.toStdString();

  // The barcode: right-aligned at the right margin (10 mm), 4-pixel modules, 192-pixel bars.
  const double px = 600 / 25.4;
  const int right = page.width() - static_cast<int>(std::lround(10 * px));
  int barX = -1;
  for (int x = right + 2; x > right - 20 && barX < 0; --x) {
    if (VcgReportDark(page.pixel(x, static_cast<int>(10 * px) + 96))) barX = x;
  }
  ASSERT_GT(barX, 0);
  const auto runs = VcgReportDarkRuns(page, barX);
  ASSERT_FALSE(runs.empty());
  EXPECT_NEAR(runs.front().second, 192, 1);
  int narrowest = 1000;
  const int y = static_cast<int>(10 * px) + 96;
  for (int x = right - 600, run = 0; x <= right + 1; ++x) {
    if (VcgReportDark(page.pixel(x, y))) {
      ++run;
    } else if (run > 0) {
      narrowest = std::min(narrowest, run);
      run = 0;
    }
  }
  EXPECT_EQ(narrowest, 4);

  // The plane panels' outer edges: the only columns with three tall dark runs; the panels are
  // equal and start 2 mm right of the wave column, a sixth of the usable width.
  std::vector<int> panelColumns;
  std::vector<std::pair<int, int>> panelRuns;
  for (int x = 0; x < page.width(); ++x) {
    std::vector<std::pair<int, int>> tall;
    for (const auto& r : VcgReportDarkRuns(page, x)) {
      if (r.second > page.height() / 6) tall.push_back(r);
    }
    if (tall.size() == 3) {
      panelColumns.push_back(x);
      if (panelRuns.empty()) panelRuns = tall;
    }
  }
  ASSERT_FALSE(panelColumns.empty());
  EXPECT_NEAR(panelRuns[0].second, panelRuns[1].second, 2);
  EXPECT_NEAR(panelRuns[1].second, panelRuns[2].second, 2);
  const int left = static_cast<int>(std::lround(10 * px));
  const int usable = panelColumns.back() + 1 - left;
  EXPECT_NEAR(panelColumns.front() - left - 2 * px, usable / 6.0, 4);

  // Across the upper small plots of the first panel: the frames of the panel, the large plot and
  // the two small plots. The large plot ends 1 mm past its two cells and 5 mm before the first
  // small plot; each small plot is a cell less 5 mm, the next one starts a cell and 5 mm on.
  {
    const int yPlots = panelRuns[0].first + panelRuns[0].second / 4 + 20;
    std::vector<int> edges;
    for (int x = panelColumns.front(), run = 0; x <= panelColumns.back() + 1; ++x) {
      const bool dark = VcgReportDark(page.pixel(x, yPlots));
      if (dark && run == 0) edges.push_back(x);
      run = dark ? run + 1 : 0;
    }
    ASSERT_GE(edges.size(), 7u) << ::testing::PrintToString(edges);
    // edges: panel, large plot left, large plot right, small 1 left, small 1 right, small 2 left.
    EXPECT_NEAR((edges[3] - edges[2]) / px, 5.0, 0.15) << ::testing::PrintToString(edges);
    EXPECT_NEAR((edges[5] - edges[4]) / px, 10.0, 0.15) << ::testing::PrintToString(edges);
    EXPECT_NEAR((edges[1] - edges[0]) / px, 1.0, 0.15) << ::testing::PrintToString(edges);
  }

  // The 1 mV pulses of the wave column: vertical black edges of 10 mm.
  int pulses = 0;
  for (int x = left; x < left + usable / 6; ++x) {
    for (const auto& r : VcgReportDarkRuns(page, x)) {
      if (r.second > 7 * px && r.second < 13 * px) {
        EXPECT_NEAR(r.second / px, 10.0, 0.2) << x;
        ++pulses;
      }
    }
  }
  EXPECT_GE(pulses, 6);

  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(LoadResString(11099))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("mV")));
  EXPECT_FALSE(text.contains(QStringLiteral("Invalid DateTime")));
  EXPECT_TRUE(text.contains(QStringLiteral("2024-03-07 09:15:30")));
  EXPECT_TRUE(text.contains(QRegularExpression(LoadResString(11046) + QStringLiteral(":\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"))));
  CViewCardiacVector view;
  view.SetData(signal_);
  for (int plane = 0; plane < 3; ++plane) {
    const QString amplitude = QString::asprintf("%.2f", view.m_maxVectors[1][plane].amplitude);
    EXPECT_TRUE(text.contains(amplitude)) << amplitude.toStdString();
  }
  // The title alone: no hospital name before it.
  const QString title = LoadResString(11099);
  const qsizetype at = text.indexOf(title);
  ASSERT_GE(at, 0);
  EXPECT_TRUE(at == 0 || text.at(at - 1).isSpace());
}

TEST_F(VcgReportPtb, RussianTablesReadMillivolts) {
  CLanguage::GetInstance().SelectLanguage(2);
  const QString pdf = VcgReportArtefact(QStringLiteral("cardiac-vector-ru.pdf"));
  ASSERT_TRUE(PrintVcgReport(signal_, 0, pdf));
  const QString text = PdfText(pdf);
  CLanguage::GetInstance().SelectLanguage(0);
  EXPECT_GE(text.count(QStringLiteral("мВ")), 3) << text.toStdString();
}

TEST_F(VcgReportPtb, PageFrameWrapsLongTextsAndShowsTheOutpatientNumber) {
  const std::string hospital = "Regional Cardiology and Vascular Medicine Teaching Hospital of the Northern District";
  const std::string signature = "Dr. Alexandra Konstantinopoulou-Vanderbilt, Senior Consultant in Electrophysiology";
  WriteVcgReportSettings(hospital, signature);
  ECGRECORD* record = signal_->GetRecord();
  const ECGRECORD_TEXTS saved = record->texts;
  const uint32_t savedDate = record->examDate;
  std::memset(record->texts.hospitalizedNo, 0, sizeof record->texts.hospitalizedNo);
  std::memcpy(record->texts.outpatientNo, "OP-7731", 8);
  record->examDate = (2024u << 16) | (13u << 8) | 40u;
  const QString pdf = VcgReportArtefact(QStringLiteral("cardiac-vector-frame.pdf"));
  const bool printed = PrintVcgReport(signal_, 0, pdf);
  record->texts = saved;
  record->examDate = savedDate;
  ASSERT_TRUE(printed);
  VcgReportRaster(pdf, VcgReportArtefact(QStringLiteral("cardiac-vector-frame.png")));

  const QString bbox = VcgReportTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  auto wordTop = [&bbox](const QString& word) {
    const QRegularExpression re(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
  };
  auto wordLeft = [&bbox](const QString& word) {
    const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
  };
  // The hospital name on its own line above the title.
  const double nameTop = wordTop(QStringLiteral("Regional")), titleTop = wordTop(LoadResString(11099));
  ASSERT_GE(nameTop, 0);
  ASSERT_GE(titleTop, 0);
  EXPECT_LT(nameTop + 5, titleTop);
  // The signature on a second line after a tab: below its label and indented.
  const double labelTop = wordTop(LoadResString(11118) + QLatin1Char(':'));
  const double signTop = wordTop(QStringLiteral("Dr."));
  ASSERT_GE(labelTop, 0);
  ASSERT_GE(signTop, 0);
  EXPECT_GT(signTop, labelTop + 3);
  EXPECT_GT(wordLeft(QStringLiteral("Dr.")), wordLeft(LoadResString(11118) + QLatin1Char(':')) + 5);

  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(LoadResString(11031) + QStringLiteral(":OP-7731"))) << text.toStdString();
  EXPECT_FALSE(text.contains(LoadResString(11032) + QLatin1Char(':')));
  EXPECT_TRUE(text.contains(QStringLiteral("Invalid DateTime")));
}

TEST_F(VcgReportPtb, GreyPrinterPageHasNoColour) {
  const QString pdf = VcgReportArtefact(QStringLiteral("cardiac-vector-grey.pdf"));
  ASSERT_TRUE(PrintVcgReport(signal_, 0, pdf, true));
  const QImage grey = VcgReportRaster(pdf, VcgReportArtefact(QStringLiteral("cardiac-vector-grey.png")));
  ASSERT_FALSE(grey.isNull());
  EXPECT_EQ(VcgReportColouredPixels(grey), 0);
}

TEST_F(VcgReportPtb, PreviewHidesTheOwnerUntilItClosesAndAPrintClosesTheFrame) {
  const QString pdf = VcgReportArtefact(QStringLiteral("cardiac-vector-preview.pdf"));
  // A grey printer: the preview still shows the page in colour.
  platform::ui::SetPrinterSource([pdf] {
    auto printer = platform::ui::PdfPrinter(pdf.toUtf8().constData());
    printer->setColorMode(QPrinter::GrayScale);
    return printer;
  });
  QWidget owner;
  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  owner.setWindowIcon(QIcon(icon));
  owner.show();
  QPointer<CPrintFrameWnd> frame = CPrintFrameWnd::CreatePrintFrame(&owner, signal_, 0, QStringLiteral("VCG "));
  ASSERT_NE(frame, nullptr);
  frame->StartPreview();
  QPointer<plugin::CMainFrame> preview = frame->PreviewWindow();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_FALSE(owner.isVisible());
  EXPECT_TRUE(preview->windowTitle().endsWith(LoadResString(11098)));
  EXPECT_EQ(preview->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  ASSERT_NE(preview->Preview(), nullptr);
  preview->resize(1200, 1600);
  QCoreApplication::processEvents();
  const QImage shown = preview->Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  artefact::SavePng(shown, VcgReportArtefact(QStringLiteral("cardiac-vector-preview.png")));
  EXPECT_GT(VcgReportColouredPixels(shown), 1000);
  auto* status = preview->statusBar()->findChild<QLabel*>(QStringLiteral("vcg_print_status"));
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text(), LoadResString(11039));
  // The preview's close button, as a user closes it.
  QToolButton* close = nullptr;
  for (QToolButton* b : preview->findChildren<QToolButton*>()) {
    if (b->objectName() == QStringLiteral("preview_%1").arg(kPreviewClose, 0, 16)) close = b;
  }
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_TRUE(WaitForVcgReport([&] { return frame.isNull(); }));
  EXPECT_TRUE(owner.isVisible());

  // A print of a view without data prints nothing and the frame still closes by itself.
  QFile::remove(pdf);
  QPointer<CPrintFrameWnd> empty = CPrintFrameWnd::CreatePrintFrame(&owner, nullptr, 0, QStringLiteral("VCG "));
  StartVcgPrintAccepted(*empty);
  EXPECT_TRUE(WaitForVcgReport([&] { return empty.isNull(); }));
  EXPECT_FALSE(QFile::exists(pdf));

  // A second print while the closing timer runs restarts it; the frame still closes.
  QPointer<CPrintFrameWnd> twice = CPrintFrameWnd::CreatePrintFrame(&owner, signal_, 0, QStringLiteral("VCG "));
  StartVcgPrintAccepted(*twice);
  EXPECT_TRUE(twice->GetActiveView()->CloseTimerActive());
  StartVcgPrintAccepted(*twice);
  EXPECT_TRUE(twice->GetActiveView()->CloseTimerActive());
  EXPECT_TRUE(WaitForVcgReport([&] { return twice.isNull(); }));
  EXPECT_TRUE(QFile::exists(pdf));
  platform::ui::SetPrinterSource({});
}
