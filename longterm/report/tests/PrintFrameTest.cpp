// The print frame and its preview, offscreen, with an owner that draws numbered pages: page
// counts, the chosen page range, per-page orientation in a printed PDF, the preview's pages and
// its closing, and the case without a printer.
#include "ReportTestSupport.h"
#include <PdfPages.h>
#include <WindowPlacement.h>

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/PrintFrame.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <LongTermTestLanguage.h>
#include <platform/Folders.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace reporttest;
namespace ui = platform::ui;

namespace {

struct DrawnPage {
    unsigned page;
    unsigned total;  // the footer's page count
    bool preview;
    int bkMode;
    bool colour;  // the page's colour forms
};

// A window that answers the frame's messages: `count` pages, page orientations from
// `orientations` (1 when missing), each page a frame, a cross and its number in bars.
class TestOwner : public QWidget, public ui::WindowMessageTarget {
public:
    intptr_t count = 1;
    std::map<unsigned, int> orientations;
    std::vector<DrawnPage> drawn;
    std::vector<unsigned> asked;  // pages asked for their orientation
    int closed = 0;
    bool reportPages = false;  // draw the report's 24-hour heart-rate page in place of the numbers

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        auto* info = reinterpret_cast<CPrintInfo*>(lParam);
        switch (message) {
        case WM_HOLTER_PRINT_PREPARE:
            result = count;
            return true;
        case WM_HOLTER_PRINT_PREPAREDC: {
            asked.push_back(info->m_nCurPage);
            auto it = orientations.find(info->m_nCurPage);
            result = it == orientations.end() ? 1 : it->second;
            return true;
        }
        case WM_HOLTER_PRINT_PAGE: {
            auto* dc = reinterpret_cast<ui::DeviceContext*>(wParam);
            const int mode = dc->SetBkMode(ui::TRANSPARENT);
            drawn.push_back({info->m_nCurPage, info->GetMaxPage(), info->m_bPreview, mode, info->m_bColor});
            if (reportPages)
                CHolterReportFactory::GetInstance(EPrintType(0))->Print24HHRate(dc, info);
            else
                DrawNumberedPage(*dc, info->m_rectDraw, info->m_nCurPage);
            result = 0;
            return true;
        }
        case WM_HOLTER_PRINT_CLOSED:
            ++closed;
            return true;
        }
        return false;
    }

    static void DrawNumberedPage(ui::DeviceContext& dc, const RECT& page, unsigned number)
    {
        const float s = dc.GetDeviceCaps(ui::LOGPIXELSX) / 254.0f;  // pixels per 0.1 mm
        auto u = [s](int tenths) { return int(tenths * s + 0.5f); };
        ui::LogPen pen;
        pen.Width = std::max(1, u(8));
        dc.SelectPen(pen);
        ui::LogBrush hollow;
        hollow.Style = ui::BS_NULL;
        dc.SelectBrush(hollow);
        dc.Rectangle(page.left + u(100), page.top + u(100), page.right - u(100), page.bottom - u(100));
        dc.MoveTo(page.left + u(100), page.top + u(100));
        dc.LineTo(page.right - u(100), page.bottom - u(100));
        // The page number as that many solid bars.
        for (unsigned i = 0; i < number; ++i) {
            const int left = page.left + u(200 + int(i) * 120);
            dc.FillSolidRect(RECT{left, page.top + u(200), left + u(60), page.top + u(600)}, RGB(0, 0, 0));
        }
    }
};

// The test owner as a child widget of another window.
class TestOwnerWidget : public TestOwner {
public:
    explicit TestOwnerWidget(QWidget* parent) { setParent(parent); }
};

using holtertest::PdfPageSizes;

// The shipped language file of `code` (the program folder's "Language", as the program reads
// it) for the scope; the test's own file, or the text sweep's language, again after it.
class ShippedLanguage {
public:
    explicit ShippedLanguage(int code)
    {
        CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
        CLanguageLocale::GetInstance()->SetLanguage(code);
    }
    ~ShippedLanguage()
    {
        if (const int sweep = holtertest::TextSweepLanguage(); sweep >= 0)
            CLanguageLocale::GetInstance()->SetLanguage(sweep);
        else
            WriteLanguage();
    }
    ShippedLanguage(const ShippedLanguage&) = delete;
    ShippedLanguage& operator=(const ShippedLanguage&) = delete;
};

// The captions of the preview's print, next, previous and close buttons.
QStringList PreviewCaptions(const CPreviewPrint& preview)
{
    QStringList captions;
    for (const char* name : {"preview_print", "preview_next", "preview_prev", "preview_close"}) {
        auto* button = preview.findChild<QPushButton*>(QLatin1String(name));
        captions << (button != nullptr ? button->text() : QStringLiteral("<no %1>").arg(QLatin1String(name)));
    }
    return captions;
}

class PrintFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("printed.pdf"));
        previousSource = ui::SetPrinterSource([this] { return ui::PdfPrinter(pdf.toUtf8().constData()); });
        previousHook = CPrintFrame::SetPrintDialogHook([this](QPrinter&, SPrintDialogRange& range) {
            offered = range;
            if (chooseFrom > 0) {
                range.nFromPage = chooseFrom;
                range.nToPage = chooseTo;
            }
            return true;
        });
    }
    void TearDown() override
    {
        ui::SetPrinterSource(previousSource);
        CPrintFrame::SetPrintDialogHook(previousHook);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Prints through a new frame as an owner does: CreateFrame, DoPrint, DestroyWindow.
    void Print()
    {
        auto* frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrint();
        frame->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void SaveArtefact(const QImage& image, const char* name)
    {
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        EXPECT_TRUE(image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + QString::fromLatin1(name)));
    }

    QTemporaryDir dir;
    QString pdf;
    TestOwner owner;
    SPrintDialogRange offered;
    unsigned chooseFrom = 0, chooseTo = 0;
    ui::PrinterSource previousSource;
    CPrintFrame::PrintDialogHook previousHook;
};

TEST_F(PrintFrameTest, PageCountAnswersBelowTwoPrintOnePage)
{
    const struct {
        intptr_t answer;
        unsigned pages;
    } cases[] = {{0, 1}, {1, 1}, {-3, 1}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        owner.count = c.answer;
        owner.drawn.clear();
        Print();
        EXPECT_EQ(offered.nMinPage, 1u);
        EXPECT_EQ(offered.nMaxPage, c.pages);  // the range the printer dialog offers
        ASSERT_EQ(owner.drawn.size(), c.pages);
        for (unsigned i = 0; i < c.pages; ++i) {
            EXPECT_EQ(owner.drawn[i].page, i + 1);
            EXPECT_EQ(owner.drawn[i].total, c.pages);
            EXPECT_FALSE(owner.drawn[i].preview);
            EXPECT_EQ(owner.drawn[i].bkMode, ui::TRANSPARENT);  // every page starts transparent
        }
        EXPECT_EQ(PdfPageSizes(pdf).size(), c.pages);
    }
}

TEST_F(PrintFrameTest, PageRangeChosenInTheDialogIsPrintedAndBecomesTheTotal)
{
    owner.count = 5;
    chooseFrom = 2;
    chooseTo = 3;
    Print();
    ASSERT_EQ(owner.drawn.size(), 2u);
    EXPECT_EQ(owner.drawn[0].page, 2u);
    EXPECT_EQ(owner.drawn[1].page, 3u);
    EXPECT_EQ(owner.drawn[0].total, 3u);  // the footer reads "- 2 / 3 -"
    EXPECT_EQ(owner.drawn[1].total, 3u);
    EXPECT_EQ(PdfPageSizes(pdf).size(), 2u);
}

TEST_F(PrintFrameTest, OrientationIsAskedBeforeEachPageAndSwitchesThePrintedPage)
{
    owner.count = 3;
    owner.orientations = {{1, 2}, {2, 1}, {3, 2}};
    Print();
    EXPECT_EQ(owner.asked, (std::vector<unsigned>{1, 2, 3}));
    const std::vector<QSizeF> sizes = PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 3u);
    const QSizeF landscape(842, 595), portrait(595, 842);
    for (int i = 0; i < 3; ++i) {
        const QSizeF want = i == 1 ? portrait : landscape;
        EXPECT_NEAR(sizes[i].width(), want.width(), 1) << i;
        EXPECT_NEAR(sizes[i].height(), want.height(), 1) << i;
    }
    EXPECT_EQ(owner.closed, 1);
}

TEST_F(PrintFrameTest, PreviewShowsTheSamePagesAndClosesOnceByButtonOrCloseRequest)
{
    const ShippedLanguage chinese(0);  // the buttons the user sees, in the picture too
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Close button" : "close request");
        owner.count = 3;
        owner.orientations = {{2, 2}};
        owner.drawn.clear();
        owner.closed = 0;
        QPointer<CPrintFrame> frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrintView();
        CPreviewPrint* preview = frame->Preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
        holtertest::ExpectOverTheWorkArea(preview);
        EXPECT_FALSE(frame->isVisible());  // the frame itself stays hidden
        EXPECT_EQ(preview->PageCount(), 3u);
        ASSERT_EQ(owner.drawn.size(), 1u);
        EXPECT_TRUE(owner.drawn[0].preview);  // no print date is stamped
        EXPECT_EQ(owner.drawn[0].total, 3u);
        EXPECT_LT(preview->PageImage().width(), preview->PageImage().height());
        EXPECT_EQ(PreviewCaptions(*preview).join(QStringLiteral(" | ")).toStdString(), "打印... | 下一页 | 上一页 | 关闭");
        preview->findChild<QPushButton*>(QStringLiteral("preview_next"))->click();
        EXPECT_EQ(preview->CurrentPage(), 2u);
        EXPECT_GT(preview->PageImage().width(), preview->PageImage().height());  // landscape
        EXPECT_FALSE(preview->findChild<QPushButton*>(QStringLiteral("preview_next"))->isEnabled() &&
                     preview->CurrentPage() == 3u);
        preview->findChild<QPushButton*>(QStringLiteral("preview_next"))->click();
        EXPECT_FALSE(preview->findChild<QPushButton*>(QStringLiteral("preview_next"))->isEnabled());
        if (byButton) {
            SaveArtefact(preview->grab().toImage(), "print_preview.png");
            preview->findChild<QPushButton*>(QStringLiteral("preview_close"))->click();
        } else {
            preview->close();  // the window's Close, Alt+F4
        }
        EXPECT_EQ(owner.closed, 1);
        // A further close request or Close changes nothing.
        if (frame && frame->Preview()) {
            frame->Preview()->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(owner.closed, 1);
        EXPECT_TRUE(frame.isNull());  // the frame deleted itself
        for (const DrawnPage& page : owner.drawn)
            EXPECT_TRUE(page.preview);
    }
}

// The preview of an owner inside a modal dialog (as the summary and the module pages open it):
// over the work area of the owner's screen, not blocked by the dialog, so that its Print... and
// Close buttons take a real click; Print... prints the pages and ends preview and frame.
TEST_F(PrintFrameTest, PreviewOverAModalOwnerTakesClicksOnPrintAndClose)
{
    const ShippedLanguage english(1);
    for (const char* button : {"preview_print", "preview_close"}) {
        SCOPED_TRACE(button);
        QDialog dialog;
        auto* inner = new TestOwnerWidget(&dialog);
        inner->count = 3;
        dialog.resize(400, 300);
        QPointer<CPrintFrame> frame;
        bool previewSeen = false;
        QTimer::singleShot(0, &dialog, [&] {
            frame = new CPrintFrame;
            ASSERT_EQ(frame->CreateFrame(inner), 1);
            frame->DoPrintView();
            CPreviewPrint* preview = frame->Preview();
            ASSERT_NE(preview, nullptr);
            previewSeen = true;
            holtertest::ExpectOverTheWorkArea(preview);
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            auto* target = preview->findChild<QPushButton*>(QString::fromLatin1(button));
            ASSERT_NE(target, nullptr);
            // A click through the window system, where a window blocked by the modal dialog
            // would lose it.
            const QPoint at = target->mapTo(preview, target->rect().center());
            QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, {}, at);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog.accept();
        });
        dialog.exec();
        EXPECT_TRUE(previewSeen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());  // preview and frame ended
        EXPECT_EQ(inner->closed, 1);
        const bool printed = std::string(button) == "preview_print";
        EXPECT_EQ(inner->drawn.size(), printed ? 1u + 3u : 1u);  // the preview's first page, then the job
        if (printed)
            EXPECT_EQ(PdfPageSizes(pdf).size(), 3u);
        QFile::remove(pdf);
    }
}

// Each shipped language file gives the preview's buttons their words (the test's own file has
// none of these texts, so a preview under it shows blank buttons).
TEST_F(PrintFrameTest, PreviewButtonsTakeTheTextsOfEachShippedLanguage)
{
    struct Language {
        int code;
        const char* file;
        const char* captions;
    };
    const Language languages[] = {
        {0, "Lang_Chinese.ini", "打印... | 下一页 | 上一页 | 关闭"},
        {1, "Lang_English.ini", "Print... | Next page | Previous page | Close"},
        {2, "Lang_Italian.ini", "Stampa... | Pagina successiva | Pagina precedente | Chiudi"},
        {6, "Lang_German.ini", "Drucken... | Nächste Seite | Vorherige Seite | Schließen"},
        {9, "Lang_Czech.ini", "Tisk... | Další stránka | Předchozí stránka | Zavřít"},
        {10, "Lang_Turkish.ini", "Yazdır... | Sonraki sayfa | Önceki sayfa | Kapat"},
    };
    owner.count = 2;
    for (const Language& language : languages) {
        SCOPED_TRACE(language.file);
        const ShippedLanguage shipped(language.code);
        ASSERT_NE(CLanguageLocale::FileName().find(language.file), std::string::npos) << CLanguageLocale::FileName();
        QPointer<CPrintFrame> frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrintView();
        CPreviewPrint* preview = frame->Preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(PreviewCaptions(*preview).join(QStringLiteral(" | ")).toStdString(), language.captions);
        // Every caption fits its button.
        for (QPushButton* button : preview->findChildren<QPushButton*>())
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << button->text().toStdString();
        SaveArtefact(preview->grab().toImage(), (std::string("print_preview_") + language.file + ".png").c_str());
        preview->findChild<QPushButton*>(QStringLiteral("preview_close"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
    }
}

TEST_F(PrintFrameTest, PreviewPageAgreesWithThePrintedPage)
{
    owner.count = 2;
    auto* frame = new CPrintFrame;
    ASSERT_EQ(frame->CreateFrame(&owner), 1);
    frame->DoPrintView();
    frame->Preview()->ShowPage(2);
    const QImage previewed = frame->Preview()->PageImage();
    frame->Preview()->findChild<QPushButton*>(QStringLiteral("preview_close"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Print();
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                  QStringLiteral("2"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to-x"),
                  QString::number(previewed.width()), QStringLiteral("-scale-to-y"),
                  QString::number(previewed.height()), pdf, base});
    ASSERT_TRUE(render.waitForFinished(120000));
    const QImage printed(base + QStringLiteral(".png"));
    ASSERT_EQ(printed.size(), previewed.size());
    SaveArtefact(previewed, "preview_page2.png");
    SaveArtefact(printed, "printed_page2.png");

    // Ink pixels of each image that have ink of the other within 2 pixels.
    auto ink = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    auto agreement = [&](const QImage& a, const QImage& b) {
        long inked = 0, matched = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (!ink(a, x, y))
                    continue;
                ++inked;
                bool found = false;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        found = xx >= 0 && yy >= 0 && xx < b.width() && yy < b.height() && ink(b, xx, yy);
                    }
                matched += found;
            }
        EXPECT_GT(inked, 1000);
        return inked == 0 ? 0.0 : double(matched) / double(inked);
    };
    EXPECT_GE(agreement(previewed, printed), 0.97);
    EXPECT_GE(agreement(printed, previewed), 0.97);
}

TEST_F(PrintFrameTest, OnlyARealPrintStampsThePrintDateOfTheCase)
{
    OpenCase(1, "/data/case/case.dat");
    auto printTime = [] {
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        return info.Record.PrintTime;
    };
    owner.reportPages = true;
    auto* frame = new CPrintFrame;
    ASSERT_EQ(frame->CreateFrame(&owner), 1);
    frame->DoPrintView();
    frame->Preview()->findChild<QPushButton*>(QStringLiteral("preview_close"))->click();
    ASSERT_EQ(owner.drawn.size(), 1u);
    EXPECT_EQ(printTime(), 0);
    Print();
    EXPECT_NE(printTime(), 0);
}

TEST_F(PrintFrameTest, NoPrinterShowsTextAndCreatesNothing)
{
    ui::SetPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    std::vector<ui::MessageBoxRequest> shown;
    const ui::MessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& request) {
        shown.push_back(request);
        return ui::IDOK;
    });
    auto* frame = new CPrintFrame;
    EXPECT_EQ(frame->CreateFrame(&owner), 0);
    ui::SetMessageBoxHook(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(), TestText(49502));
    EXPECT_TRUE(owner.drawn.empty());
    EXPECT_TRUE(owner.asked.empty());
    EXPECT_EQ(owner.closed, 0);
    QPointer<CPrintFrame> gone = frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());  // the refused frame deleted itself
}

// The fallback rule itself: a machine without a system printer takes the variable's PDF printer
// (the rule applied to "no system printer", whether or not this machine has one), and the frame
// prints on the printer the rule gives.
TEST_F(PrintFrameTest, WithoutASystemPrinterTheVariableNamesThePdfPrinter)
{
    const QByteArray saved = qgetenv("QUENTA_PRINTER_PDF");
    qunsetenv("QUENTA_PRINTER_PDF");
    EXPECT_EQ(ui::DefaultPrinterOf(QPrinterInfo()), nullptr);
    qputenv("QUENTA_PRINTER_PDF", "");
    EXPECT_EQ(ui::DefaultPrinterOf(QPrinterInfo()), nullptr);
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    const std::unique_ptr<QPrinter> printer = ui::DefaultPrinterOf(QPrinterInfo());
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->outputFileName(), pdf);
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer->resolution(), ui::kPdfPrinterDpi);
    // Through the frame, with the rule's printer as the source: the page reaches the file.
    ui::SetPrinterSource([] { return ui::DefaultPrinterOf(QPrinterInfo()); });
    Print();
    EXPECT_TRUE(QFile::exists(pdf));
    if (saved.isNull())
        qunsetenv("QUENTA_PRINTER_PDF");
    else
        qputenv("QUENTA_PRINTER_PDF", saved);
}

// The stand-in PDF printer: 600 dpi, in colour, or a black-and-white printer by
// QUENTA_PRINTER_COLOR=gray; the frame hands the printer's colour mode to every page, printed and
// previewed, and the preview of a black-and-white printer is grey.
TEST_F(PrintFrameTest, PagesTakeTheColourModeOfThePrinter)
{
    const QByteArray saved = qgetenv("QUENTA_PRINTER_COLOR");
    struct Case {
        const char* setting;
        bool colour;
    } cases[] = {{nullptr, true}, {"", true}, {"color", true}, {"gray", false}, {" Gray ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting == nullptr ? "unset" : c.setting);
        if (c.setting == nullptr)
            qunsetenv("QUENTA_PRINTER_COLOR");
        else
            qputenv("QUENTA_PRINTER_COLOR", c.setting);
        const std::unique_ptr<QPrinter> printer = ui::PdfPrinter(pdf.toUtf8().constData());
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer->resolution(), ui::kPdfPrinterDpi);
        EXPECT_EQ(printer->colorMode(), c.colour ? QPrinter::Color : QPrinter::GrayScale);

        owner.count = 2;
        owner.drawn.clear();
        Print();
        ASSERT_EQ(owner.drawn.size(), 2u);
        for (const DrawnPage& page : owner.drawn)
            EXPECT_EQ(page.colour, c.colour);
        EXPECT_EQ(PdfPageSizes(pdf).size(), 2u);

        owner.drawn.clear();
        auto* frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrintView();
        ASSERT_NE(frame->Preview(), nullptr);
        ASSERT_EQ(owner.drawn.size(), 1u);
        EXPECT_EQ(owner.drawn[0].colour, c.colour);
        EXPECT_TRUE(owner.drawn[0].preview);
        EXPECT_EQ(frame->Preview()->PageImage().format() == QImage::Format_Grayscale8, !c.colour);
        frame->Preview()->findChild<QPushButton*>(QStringLiteral("preview_close"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (saved.isNull())
        qunsetenv("QUENTA_PRINTER_COLOR");
    else
        qputenv("QUENTA_PRINTER_COLOR", saved);
}

// The preview of a black-and-white printer shows the page as that printer prints it: the report
// page's sky-blue title bar in the grey the printed page has, and no colour anywhere.
TEST_F(PrintFrameTest, GreyPreviewShowsTheTitleBarAsTheBlackAndWhitePrinterPrintsIt)
{
    const QByteArray saved = qgetenv("QUENTA_PRINTER_COLOR");
    qputenv("QUENTA_PRINTER_COLOR", "gray");
    owner.reportPages = true;
    auto* frame = new CPrintFrame;
    ASSERT_EQ(frame->CreateFrame(&owner), 1);
    frame->DoPrintView();
    ASSERT_NE(frame->Preview(), nullptr);
    const QImage previewed = frame->Preview()->PageImage().convertToFormat(QImage::Format_RGB32);
    frame->Preview()->findChild<QPushButton*>(QStringLiteral("preview_close"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Print();
    if (saved.isNull())
        qunsetenv("QUENTA_PRINTER_COLOR");
    else
        qputenv("QUENTA_PRINTER_COLOR", saved);

    const QString base = dir.filePath(QStringLiteral("gray"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to-x"),
                  QString::number(previewed.width()), QStringLiteral("-scale-to-y"),
                  QString::number(previewed.height()), pdf, base});
    ASSERT_TRUE(render.waitForFinished(120000));
    const QImage printed = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(printed.size(), previewed.size());
    SaveArtefact(previewed, "preview_gray_title.png");
    SaveArtefact(printed, "printed_gray_title.png");
    auto colourful = [](const QImage& image) {
        long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                n += std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 4 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(colourful(printed), 0);
    EXPECT_EQ(colourful(previewed), 0);
    // Inside the bar (5 mm margin, 15 mm high), left of the centred title: the printed grey, which
    // is neither white nor black.
    for (const double across : {0.05, 0.2, 0.95}) {
        const int x = static_cast<int>(across * previewed.width());
        const int y = static_cast<int>((5 + 3) / 297.0 * previewed.height());
        const int shown = qGray(previewed.pixel(x, y)), inked = qGray(printed.pixel(x, y));
        EXPECT_GT(inked, 150) << across;
        EXPECT_LT(inked, 230) << across;
        EXPECT_NEAR(shown, inked, 6) << across;
    }
}

// The print dialog's colour choice reaches the pages.
TEST_F(PrintFrameTest, TheDialogsColourChoiceReachesThePages)
{
    CPrintFrame::SetPrintDialogHook([](QPrinter& printer, SPrintDialogRange&) {
        printer.setColorMode(QPrinter::GrayScale);
        return true;
    });
    owner.count = 2;
    Print();
    ASSERT_EQ(owner.drawn.size(), 2u);
    for (const DrawnPage& page : owner.drawn)
        EXPECT_FALSE(page.colour);
}

}  // namespace
