// What the VCG report tests share: the settings file of the test's product folder, a report
// kind printed through the print frame to a 600-dpi PDF as the dialog prints it, and the PDF
// read back with pdfinfo, pdftotext and pdftoppm.
#pragma once

#include "VcgPtbRecord.h"
#include "VcgTestSignal.h"

#include <VelmoraVcgEx/PrintFrameWnd.h>
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>
#include <VelmoraVcgEx/ViewCardiacVector.h>

#include <ArtefactPng.h>
#include <PdfRaster.h>
#include <PluginDialogTestKit.h>
#include <gtest/gtest.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/PrintHost.h>
#include <platform/ui/Printing.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <fstream>
#include <string>

inline const QString kVcgReportProduct = QStringLiteral("VcgReportTest");

// SystemSet.ini [System] of the test's product folder (UTF-8 text), made the plug-in's product.
inline void WriteVcgReportSettings(const std::string& hospital, const std::string& signature, int paper = 9) {
  SetProductFolderName(kVcgReportProduct);
  const std::filesystem::path folder = *plugin::ProductFolder(kVcgReportProduct);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "SystemSet.ini", std::ios::binary)
      << "[System]\nHospitalName=" << hospital << "\nSignature=" << signature << "\nECGPrintPaper=" << paper << "\n";
}

// Waits (events processed) until `done` holds or a minute has passed; returns `done`.
template <class Done>
bool WaitForVcgReport(Done done) {
  QDeadlineTimer deadline(60000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

// The frame's print command with its print dialog accepted as a user would.
inline void StartVcgPrintAccepted(CPrintFrameWnd& frame) {
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* print = qobject_cast<QPrintDialog*>(w); print && print->isVisible()) print->accept();
    }
  });
  accept.start(20);
  frame.StartPrint();
}

// Prints report kind `item` of `signal` at once through the print frame, its print dialog
// accepted, to `pdf` (grey only with `grey`), and waits for the frame to close by itself.
inline bool PrintVcgReport(CVecEcgSignal* signal, int item, const QString& pdf, bool grey = false) {
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf, grey] {
    auto printer = platform::ui::PdfPrinter(pdf.toUtf8().constData());
    if (grey) printer->setColorMode(QPrinter::GrayScale);
    return printer;
  });
  QWidget owner;
  QPointer<CPrintFrameWnd> frame = CPrintFrameWnd::CreatePrintFrame(&owner, signal, item, QStringLiteral("VCG "));
  if (!frame) return false;
  StartVcgPrintAccepted(*frame);
  const bool closed = WaitForVcgReport([&] { return frame.isNull(); });
  platform::ui::SetPrinterSource({});
  return closed && QFile::exists(pdf);
}

inline QString VcgReportTool(const QString& program, const QStringList& arguments) {
  return plugintest::RunTool(program, arguments);
}

// The PDF's page `page` rasterised at 600 dpi, kept as `png` (pdftoppm's raw PPM read, the same
// pixels kept as a quickly packed PNG).
inline QImage VcgReportRaster(const QString& pdf, const QString& png, int page = 1) {
  return artefact::PdfPageRaster(pdf,
                                 {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page)},
                                 png.left(png.size() - 4));
}

// A kept artefact of the report tests: build/artefacts/vcg/<name>.
inline QString VcgReportArtefact(const QString& name) {
  const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// What zbarimg reads in the header of a 600-dpi report page: the page's top eighth (26 mm on the
// landscape page), the whole width, where the page prints the record number's code; kept as
// build/artefacts/vcg/<name>-header.png. Reading the whole page took the scanner about as long
// as drawing, printing and rasterising it; an empty text when the band cannot be written.
inline QString VcgReportHeaderCode(const QImage& page, const QString& name) {
  const QString header = VcgReportArtefact(name + QStringLiteral("-header.png"));
  if (!artefact::SavePng(page.copy(0, 0, page.width(), page.height() / 8), header)) return {};
  return VcgReportTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), header});
}

// A beat of `n` samples at `rate` whose X is the sample index and Y, Z a loop, so that the
// vector at any sample is known.
inline bool LoadVcgReportBeat(CVecEcgSignal& s, int n, int16_t rate, const int32_t (&fid)[6]) {
  std::vector<int16_t> x(n), y(n), z(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    x[i] = static_cast<int16_t>(i);
    y[i] = static_cast<int16_t>(400 * std::sin(a));
    z[i] = static_cast<int16_t>(300 * std::cos(a));
  }
  return LoadVcgChannels(s, x, y, z, fid, rate);
}

// A white page image at `dotsPerMetre` (600 dpi by default).
inline QImage VcgReportPageImage(int width, int height, int dotsPerMetre = 23622) {
  QImage page(width, height, QImage::Format_RGB32);
  page.setDotsPerMeterX(dotsPerMetre);
  page.setDotsPerMeterY(dotsPerMetre);
  page.fill(Qt::white);
  return page;
}

// PTB s0010_re loaded once for the suite through the plug-in's loader, the built-in texts and
// empty settings before each test.
class VcgPtbReportFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    signal_ = new CVecEcgSignal;
    loaded_ = LoadPtbAsPackedEcg(*signal_);
  }
  static void TearDownTestSuite() {
    delete signal_;
    signal_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(loaded_);
    CLanguage::GetInstance().SelectLanguage(0);
    WriteVcgReportSettings("", "");
  }
  static inline CVecEcgSignal* signal_ = nullptr;
  static inline bool loaded_ = false;
};

inline bool VcgReportDark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
inline bool VcgReportColoured(QRgb c) {
  return std::abs(qRed(c) - qGreen(c)) > 24 || std::abs(qGreen(c) - qBlue(c)) > 24 || std::abs(qRed(c) - qBlue(c)) > 24;
}

// Pixels of `image` that are coloured (not grey).
inline int VcgReportColouredPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) n += VcgReportColoured(line[x]) ? 1 : 0;
  }
  return n;
}

// The vertical runs of dark pixels of column x, as (top, length).
inline std::vector<std::pair<int, int>> VcgReportDarkRuns(const QImage& image, int x) {
  std::vector<std::pair<int, int>> runs;
  int start = -1;
  for (int y = 0; y <= image.height(); ++y) {
    const bool dark = y < image.height() && VcgReportDark(image.pixel(x, y));
    if (dark && start < 0) start = y;
    if (!dark && start >= 0) {
      runs.emplace_back(start, y - start);
      start = -1;
    }
  }
  return runs;
}
