// The print host with real windows offscreen: the missing printer, the preview's buttons, the
// owner dialog and the host's main window around a job, and a page printed at once to a 600-dpi
// PDF printer whose barcodes zbarimg reads back.
#include <PluginFrame/PrintBarCode.h>
#include <Barcode/BarcodePatterns.h>
#include <PluginFrame/PrintHost.h>

#include <VelmoraAux/VelmoraAux.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <RecordingPaintDevice.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Makes the folder on first use, so callers can write to the returned path directly.
QString Artefact(const char* name) {
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  return (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + QString::fromLatin1(name);
}

// Waits up to two minutes and returns standard output only. The exit code is not looked at; a tool
// that fails shows up through the text its caller then misses.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Lets deleted frames go.
void Settle() {
  // Deferred deletions are sent explicitly, because processEvents alone need not deliver them
  // outside the event loop that posted them. Repeating lets a deletion that posts more work finish
  // as well.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The owner dialog and the host's main window of a job, shown.
struct Host {
  // Two separate top-level windows, so hiding or showing one does not carry the other with it.
  QWidget main;
  QWidget owner;
  Host() {
    main.setWindowTitle(QStringLiteral("Quenta5.0"));
    owner.setWindowTitle(QStringLiteral("HF-ECG"));
    main.show();
    owner.show();
  }
};

class PrintHost : public testing::Test {
protected:
  // The hooks are set globally and some capture locals of the test by reference, so they must not
  // stay installed once the test has ended.
  void TearDown() override {
    platform::ui::SetPrinterSource({});
    plugin::SetPrintDialogStep({});
    platform::ui::SetMessageBoxHook({});
    Settle();
  }
};

TEST_F(PrintHost, WithoutAPrinterTheMessageShowsAndNoFrameIsMade) {
  std::vector<platform::ui::MessageBoxRequest> asked;
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& r) {
    asked.push_back(r);
    return platform::ui::IDOK;
  });
  // An empty pointer is how a source says that there is no printer.
  platform::ui::SetPrinterSource([] { return std::unique_ptr<QPrinter>(); });
  Host host;
  int pages = 0;
  // Both ways of starting a job, with a preview and at once, must stop at the missing printer in
  // the same manner.
  for (const int printAtOnce : {0, 1}) {
    // The frame deletes itself when its job is over or could not start. The QPointer turns null
    // then, which lets the test see the deletion without touching a dead object.
    QPointer<plugin::CMainFrame> frame = new plugin::CMainFrame(
        [&](platform::ui::DeviceContext&, plugin::PrintInfo&, QWidget*) { ++pages; }, &host.main, &host.owner,
        printAtOnce);
    EXPECT_FALSE(frame->Create(QStringLiteral("HF-ECG")));
    Settle();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(host.owner.isVisible());
    EXPECT_TRUE(host.main.isVisible());
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, QStringLiteral("Not installed printers!"));
  EXPECT_TRUE(asked[0].caption.isEmpty());
  // The page function must not be called at all when there is no printer.
  EXPECT_EQ(pages, 0);
}

TEST_F(PrintHost, PreviewHidesOwnerAndMainWindowUntilItClosesOrPrints) {
  const QString pdf = Artefact("preview-print.pdf");
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  int asked = 0;
  // Stands in for the print dialog; returning true lets the job go on. The count shows how often
  // the user would have been asked.
  plugin::SetPrintDialogStep([&](QPrinter&, QWidget*) { ++asked; return true; });
  CVelmoraAux::PrintPreview_ChangeToolBar(0);
  Host host;
  // Kept over both rounds, because the totals are checked after the loop.
  int previewPages = 0, paperPages = 0;
  // The first button closes the preview without printing, the second prints from it. Both must
  // bring the two windows back.
  for (const char* endButton : {"preview_e300", "preview_e304"}) {
    QPointer<plugin::CMainFrame> frame = new plugin::CMainFrame(
        [&](platform::ui::DeviceContext& dc, plugin::PrintInfo& info, QWidget* owner) {
          EXPECT_EQ(owner, &host.owner);
          (info.preview ? previewPages : paperPages)++;
          QPainter& p = *dc.Painter();
          QFont font = p.font();
          // Sizes are taken from the dpi, so the page looks the same on screen and paper: a
          // quarter inch is 150 pixels at 600 dpi and 24 at 96.
          font.setPixelSize(info.dpiY / 4);
          p.setFont(font);
          p.drawText(info.pageRect.adjusted(info.dpiX, info.dpiY / 2, 0, 0), QStringLiteral("HF-ECG report"));
          CPrintBarCode::Paint(p, QRectF(info.dpiX, info.dpiY, info.dpiX * 2, info.dpiY / 2), "12345",
                               CPrintBarCode::Symbology::Code128);
        },
        &host.main, &host.owner, 0);
    // The set-up step runs on the printer the frame obtained. Code 9 with true gives the A4
    // landscape page that the print-at-once test measures.
    ASSERT_TRUE(frame->Create(QStringLiteral("HF-ECG"), [](QPrinter& p) { plugin::SetUpPrinter(p, 9, true); }));
    QApplication::processEvents();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_FALSE(host.owner.isVisible());
    EXPECT_FALSE(host.main.isVisible());
    // Mode 0: the caption table on the buttons; the page button never shows the placeholder.
    QStringList texts;
    for (QToolButton* b : frame->findChildren<QToolButton*>()) texts.append(b->text());
    EXPECT_FALSE(texts.contains(QStringLiteral("NumPage_Init"))) << texts.join(',').toStdString();
    for (const char* caption : {"&Print", "&Next", "Pre&v", "Zoom &In", "Zoom &out", "&Close", "pa&ge 2"}) {
      EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << caption;
    }
    if (std::string(endButton) == "preview_e300") {
      artefact::SavePng(frame->grab().toImage(), Artefact("print-preview.png"));
    }
    auto* button = frame->findChild<QToolButton*>(QString::fromLatin1(endButton));
    ASSERT_NE(button, nullptr) << endButton;
    button->click();
    Settle();
    EXPECT_TRUE(frame.isNull()) << endButton;
    EXPECT_TRUE(host.owner.isVisible()) << endButton;
    EXPECT_TRUE(host.main.isVisible()) << endButton;
  }
  // A preview may draw its page any number of times, so only a lower bound holds here.
  EXPECT_GT(previewPages, 0);
  // Closing prints nothing and printing draws one page, so one is the total for both rounds. The
  // print dialog is likewise reached only once.
  EXPECT_EQ(paperPages, 1);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(QFile::exists(pdf));
}

// The plug-in dialog runs modal (its entry runs it so): the preview opens over the work area of
// its screen as a window of the dialog, the dialog keeps running under it, and a click on Close
// or Print through the window system reaches the preview and ends the job.
TEST_F(PrintHost, PreviewOverAModalDialogTakesClicksAndLeavesTheDialogRunning) {
  const QString pdf = Artefact("preview-over-modal.pdf");
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  plugin::SetPrintDialogStep([](QPrinter&, QWidget*) { return true; });
  CVelmoraAux::PrintPreview_ChangeToolBar(0);
  for (const char* endButton : {"preview_e300", "preview_e304"}) {
    SCOPED_TRACE(endButton);
    // Removed for each button, so the file's existence at the end speaks for this round alone.
    QFile::remove(pdf);
    QWidget main;
    main.show();
    QDialog dialog(&main);
    dialog.resize(300, 200);
    int paperPages = 0;
    bool checked = false;
    QPointer<plugin::CMainFrame> frame;
    // exec() below blocks until the dialog ends, so the whole scenario is queued to run inside its
    // event loop.
    QTimer::singleShot(0, &dialog, [&] {
      frame = new plugin::CMainFrame(
          [&](platform::ui::DeviceContext&, plugin::PrintInfo& info, QWidget*) { paperPages += info.preview ? 0 : 1; },
          &main, &dialog, 0);
      ASSERT_TRUE(frame->Create(QStringLiteral("HF-ECG")));
      // The click goes through the native window, which has to be exposed before it can be relied
      // on to take one.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
      const QRect area = frame->screen()->availableGeometry();
      EXPECT_TRUE(area.contains(frame->geometry()));
      // Lower bounds that leave room for window decoration: on a work area of 800 by 600 the
      // preview must be at least 720 wide and 480 high.
      EXPECT_GE(frame->width(), area.width() * 9 / 10);
      EXPECT_GE(frame->height(), area.height() * 8 / 10);
      EXPECT_TRUE(dialog.isVisible());
      // The dialog is still the active modal widget, so the preview must be reachable as one of
      // its windows and not by being modal itself.
      EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
      auto* button = frame->findChild<QToolButton*>(QString::fromLatin1(endButton));
      ASSERT_NE(button, nullptr);
      // Sent to the window handle and not to the button, so the event passes the check that blocks
      // windows outside a modal dialog. Calling click() on the button would bypass that check. The
      // button's centre is mapped to frame coordinates first.
      QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, button->mapTo(frame, button->rect().center()));
      Settle();
      EXPECT_TRUE(frame.isNull());
      EXPECT_TRUE(dialog.isVisible());  // still running
      checked = true;
      // Ends exec() with Accepted; an end by any other path would give a different result or leave
      // checked false.
      dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(checked);
    const bool printed = std::string(endButton) == "preview_e304";  // Print; e300 is Close
    EXPECT_EQ(paperPages, printed ? 1 : 0);
    EXPECT_EQ(QFile::exists(pdf), printed);
  }
}

// The owner hears of each page before it is drawn.
class PageListener : public QWidget {
public:
  int pages = 0;
  int dpi = 0;

protected:
  // The type is compared before the cast, since only events of this type carry the print info.
  // Returning true marks the page event as handled; the rest goes to QWidget.
  bool event(QEvent* e) override {
    if (e->type() == plugin::PrintPageEvent::Type()) {
      ++pages;
      dpi = static_cast<plugin::PrintPageEvent*>(e)->info.dpiX;
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(PrintHost, PrintAtOnceWritesOneA4LandscapePageWhoseBarcodesReadBack) {
  const QString pdf = Artefact("print-at-once.pdf");
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  plugin::SetPrintDialogStep([](QPrinter&, QWidget*) { return true; });
  QWidget main;
  PageListener owner;
  main.show();
  owner.show();
  int dpi = 0;
  bool ownerVisible = false;
  // Starts as false, so the later check also fails if the page function never runs.
  bool refusedPaintedNothing = false;
  QPointer<plugin::CMainFrame> frame = new plugin::CMainFrame(
      [&](platform::ui::DeviceContext& dc, plugin::PrintInfo& info, QWidget* o) {
        dpi = info.dpiX;
        // Read while the page is being drawn: unlike the preview, printing at once leaves the
        // owner on screen.
        ownerVisible = o->isVisible();
        QPainter& p = *dc.Painter();
        // Pixels per millimetre, about 23.6 at 600 dpi, so the symbols have the same size on paper
        // at any resolution.
        const double mm = info.dpiX / 25.4;
        // Code 128 of the record number and a Code 39 symbol, with quiet zones around them.
        EXPECT_TRUE(CPrintBarCode::Paint(p, QRectF(20 * mm, 20 * mm, 40 * mm, 15 * mm), "12345",
                                         CPrintBarCode::Symbology::Code128));
        // Starts at 50 mm, below the first symbol, which ends at 35 mm, so the reader sees two
        // separate codes.
        EXPECT_TRUE(CPrintBarCode::Paint(p, QRectF(20 * mm, 50 * mm, 80 * mm, 15 * mm), "QUENTA-39",
                                         CPrintBarCode::Symbology::Code39));
        // Refused texts paint nothing.
        bool any = false;
        // The literal is split after the escape because a hex escape takes in as many hex digits
        // as follow; joined, "45" would become part of it.
        for (const std::string_view text : {std::string_view(), std::string_view("12\xC3\xA9" "45")}) {
          // Paint stands left of the ||, so it runs for each text even after an earlier one has
          // returned true.
          any = CPrintBarCode::Paint(p, QRectF(20 * mm, 80 * mm, 40 * mm, 15 * mm), text,
                                     CPrintBarCode::Symbology::Code128) || any;
        }
        any = CPrintBarCode::Paint(p, QRectF(20 * mm, 80 * mm, 40 * mm, 15 * mm), "lower",
                                   CPrintBarCode::Symbology::Code39) || any;
        refusedPaintedNothing = !any;
      },
      &main, &owner, 1, 7);
  ASSERT_TRUE(frame->Create(QStringLiteral("HF-ECG"), [](QPrinter& p) { plugin::SetUpPrinter(p, 9, true); }));
  // The frame may already be gone here; if it still exists, it must not have been shown.
  EXPECT_FALSE(frame.isNull() ? false : frame->isVisible());
  Settle();
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(ownerVisible);
  EXPECT_TRUE(owner.isVisible());
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(dpi, 600);
  EXPECT_EQ(owner.pages, 1);
  // The owner's event and the page function get the same resolution.
  EXPECT_EQ(owner.dpi, 600);
  EXPECT_TRUE(refusedPaintedNothing);

  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  // A4 landscape is 297 by 210 mm, about 841.9 by 595.3 points; the pattern also accepts values
  // rounded to whole points.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.\\d+|842) x 595(\\.\\d+)? pts \\(A4\\)"))))
      << info.toStdString();

  const QString prefix = Artefact("print-at-once-page");
  // Renders only the top left corner to keep the picture small. At 600 dpi, 2600 by 2000 pixels
  // are about 110 by 85 mm, and the symbols end at 100 and 65 mm. With -singlefile the output is
  // named by the prefix plus ".png", without a page number.
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                   QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"),
                                   QStringLiteral("-W"), QStringLiteral("2600"), QStringLiteral("-H"),
                                   QStringLiteral("2000"), QStringLiteral("-singlefile"), pdf, prefix});
  // zbarimg prints each symbol as its type, a colon and the data, so the checks cover the
  // symbology as well as the text.
  const QString decoded = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), prefix + QStringLiteral(".png")});
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:12345"))) << decoded.toStdString();
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-39:QUENTA-39"))) << decoded.toStdString();
  // A small picture of the whole page to look at.
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), pdf, Artefact("print-at-once-small")});
}

TEST(PrintBarCode, BarsAreWholePixelModulesFromTheLeftEdgeOverTheFullHeight) {
  std::string bars;
  ASSERT_TRUE(barcode::Code128Pattern("12345", bars));
  // Start, five digits and check character take 11 modules each and the stop takes 13: 7 * 11 + 13
  // = 90.
  ASSERT_EQ(bars.size(), 90u);
  struct Case {
    double width;  // of the area
    int module;    // expected pixels per module
  };
  // The module is the area's width divided by 90, rounded down but at least 1. 910 gives 10 and
  // 899 gives 9, leaving the rest blank at the right. At 40 the minimum applies, and the symbol is
  // 90 pixels wide, wider than its area.
  for (const Case c : {Case{910, 10}, Case{899, 9}, Case{90, 1}, Case{40, 1}}) {
    QImage image(1000, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    double painted = 0;
    ASSERT_TRUE(CPrintBarCode::Paint(painter, QRectF(10, 20, c.width, 40), "12345",
                                     CPrintBarCode::Symbology::Code128, &painted));
    // Painting has to be finished before the pixels are read.
    painter.end();
    // The reported width is that of the symbol drawn, not of the area: 900 for 910, and 90 for 40.
    EXPECT_EQ(painted, 90.0 * c.module) << c.width;
    for (int x = 0; x < 1000; ++x) {
      const int module = (x - 10) / c.module;
      // The x test must come first: integer division rounds toward zero, so x 5 with 10-pixel
      // modules would give module 0 and count as part of the first bar. The bounds also protect
      // the index into bars.
      const bool bar = x >= 10 && module < 90 && bars[static_cast<std::size_t>(module)] == '1';
      ASSERT_EQ(image.pixel(x, 40) == qRgb(0, 0, 0), bar) << "width " << c.width << " x " << x;
      // The area covers rows 20 to 59, so rows 19 and 60 just outside it must stay white in every
      // column.
      ASSERT_EQ(image.pixel(x, 19), qRgb(255, 255, 255)) << x;
      ASSERT_EQ(image.pixel(x, 60), qRgb(255, 255, 255)) << x;
      if (bar) ASSERT_EQ(image.pixel(x, 20), qRgb(0, 0, 0)) << x;
    }
  }
}

// Texts a symbology cannot carry draw nothing at all, not even part of a symbol.
TEST(PrintBarCode, RefusedTextsDrawNothing) {
  struct Case {
    std::string_view text;
    CPrintBarCode::Symbology symbology;
  };
  // One group per symbology, each with the empty text. Code 39 has no lower-case letters, and it
  // uses the asterisk as its start and stop character, so that cannot be data.
  const Case cases[] = {
      {std::string_view(), CPrintBarCode::Symbology::Code128},
      {std::string_view("12\xC3\xA9" "45"), CPrintBarCode::Symbology::Code128},  // bytes above 127
      {std::string_view("12\x1F"), CPrintBarCode::Symbology::Code128},  // control character
      {std::string_view(), CPrintBarCode::Symbology::Code39},
      {std::string_view("lower"), CPrintBarCode::Symbology::Code39},
      {std::string_view("A*B"), CPrintBarCode::Symbology::Code39},
  };
  // Recording the operations shows any drawing at all, even one that would leave no visible trace
  // in a picture.
  RecordingPaintDevice device(1000, 100, 600);
  for (const Case& c : cases) {
    device.Clear();
    QPainter painter(&device);
    EXPECT_FALSE(CPrintBarCode::Paint(painter, QRectF(10, 10, 900, 60), c.text, c.symbology)) << c.text;
    painter.end();
    EXPECT_TRUE(device.Ops().empty()) << c.text;
  }
  // The same area takes a symbol it can carry.
  QPainter painter(&device);
  // The counterpart to the refusals: it shows that the same device and area do record bars, so the
  // empty records above mean something.
  EXPECT_TRUE(CPrintBarCode::Paint(painter, QRectF(10, 10, 900, 60), "AB-12", CPrintBarCode::Symbology::Code39));
  painter.end();
  EXPECT_FALSE(device.OfKind(RecordedOp::Rect).empty());
}

}  // namespace
