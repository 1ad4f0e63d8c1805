// The whole long-term report on the review kit's day-long case (MIT-BIH 100 and 208 in turn)
// analysed by the analysis manager with every algorithm present: all 31 pages drawn with their
// callers' arguments and page sets, kept as 150-dpi pictures, printed through the print frame
// into one 31-page PDF whose pages follow the orientations and match the pictures, previewed as
// 31 pages; the image-drawing forms of the other 28 pages drawn once each; the report dialog's PDF
// export of all 19 kinds, every page drawn.
// The record reader first: its header names a member "signals", a word Qt reserves.
#include <Wfdb.h>

#include <AnalysedDay.h>
#include <ReportSlots.h>

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterReport/DataManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterTWAAnalyse.h>

#include <HolterReviewKit.h>
#include <HolterEvents/DlgAFMain.h>
#include <HolterEvents/DlgQrs.h>
#include <HolterView/ReportMainDlg.h>
#include <HolterView/ReportOutputDialogs.h>
#include <HolterBase/LanguageLocale.h>
#include <PdfPages.h>
#include <RecordingPaintDevice.h>

#include <platform/Folders.h>
#include <platform/ui/Application.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <SaecgWave.h>
#include <TwaParam.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace ui = platform::ui;

namespace {

using namespace report_slots;

constexpr int kDpi = 150;
constexpr int kA4Width = 1240;  // 210 mm at 150 dpi
constexpr int kA4Height = 1754;

// The printed PDF's pages as pictures at kDpi, vector art without smoothing: a bar or curve
// keeps its own colour on every pixel it covers. Files `prefix`-NN.png.
bool RenderPdf(const QString& pdf, const QString& prefix)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-aaVector"),
                                              QStringLiteral("no"), QStringLiteral("-png"), pdf, prefix});
    return render.waitForFinished(300000) && render.exitCode() == 0;
}

QImage RenderedPage(const QString& prefix, int slot)
{
    return QImage(prefix + QStringLiteral("-%1.png").arg(slot + 1, 2, 10, QLatin1Char('0')))
        .convertToFormat(QImage::Format_RGB32);
}

// The text of page `page` (1-based) of the PDF.
QString PageText(const QString& pdf, int page)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The kinds of marks a page draws in colour: red bars and curves, blue curves, and the strip
// grid's pale red lines (FFA8A8 major, FFCDCD minor).
enum class Ink { None, Red, Blue, Grid };

bool IsInk(QRgb p, Ink ink)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    switch (ink) {
    case Ink::Red: return r >= 200 && g <= 60 && b <= 60;
    case Ink::Blue: return b >= 200 && r <= 60 && g <= 60;
    case Ink::Grid: return r >= 240 && g >= 150 && g <= 215 && std::abs(g - b) <= 12;
    case Ink::None: return false;
    }
    return false;
}

// What each printed page shows: its title (a text id of the language file; 0: the page has no
// title text) and the colour of its data marks (bars, curves or the strip grid) with the share
// of the page width they must span.
struct PageContent {
    unsigned Title;
    Ink Marks;
    double Span;
    Ink More = Ink::None;  // a second kind of marks
    double MoreSpan = 0;
};

// Slot `slot` drawn as page `slot + 1` of the 31 of a colour print (the footer and colours of the
// printed page), on a white picture at `dpi`.
QImage RenderSlot(int slot, Arguments& a, bool imageSetEverywhere, int dpi = kDpi)
{
    const bool landscape = Landscape(slot);
    const int w = kA4Width * dpi / kDpi, h = kA4Height * dpi / kDpi;
    QImage page(landscape ? h : w, landscape ? w : h, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    ui::DeviceContext dc(&page);
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, page.width(), page.height()};
    info.m_nCurPage = static_cast<unsigned>(slot + 1);
    info.SetMaxPage(kSlots);
    info.m_bPreview = false;
    info.m_bColor = true;
    EXPECT_EQ(DrawSlot(slot, &dc, &info, a, imageSetEverywhere), 0) << slot;
    return page;
}

// The share of `expected`'s ink pixels (darker than mid-grey) with a mark within 2 pixels in
// `actual` (same size; any pixel clearly off white, as thin lines rasterise light).
double InkMatch(const QImage& expected, const QImage& actual)
{
    const QImage e = expected.convertToFormat(QImage::Format_Grayscale8);
    const QImage a = actual.convertToFormat(QImage::Format_Grayscale8).scaled(e.size());
    long ink = 0, matched = 0;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            if (e.constScanLine(y)[x] >= 128)
                continue;
            ++ink;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    found = yy >= 0 && xx >= 0 && yy < a.height() && xx < a.width() && a.constScanLine(yy)[xx] < 224;
                }
            matched += found ? 1 : 0;
        }
    return ink == 0 ? 1.0 : static_cast<double>(matched) / static_cast<double>(ink);
}

// The columns of each band of the HRV time-domain page's SDNN, RMSSD and pNN50 trends that hold a
// mark of a trend curve, as shares of the band's plotted width. The bands are found by the black
// rules across the chart (the last four in the page's upper half close the heart-rate band and
// the three trend bands); the plotted width runs between the columns that are dark over the
// whole band (the scale's axis and the chart's right edge). The pale grid is not dark.
std::vector<double> TrendBandCover(const QImage& page)
{
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 100; };
    std::vector<std::pair<int, int>> rules;  // the first and last row of each black rule
    for (int y = 0; y < page.height() * 6 / 10; ++y) {
        int n = 0;
        for (int x = 0; x < page.width(); ++x)
            n += dark(x, y) ? 1 : 0;
        if (n <= page.width() * 6 / 10)
            continue;
        if (!rules.empty() && y == rules.back().second + 1)
            rules.back().second = y;
        else
            rules.emplace_back(y, y);
    }
    std::vector<double> cover;
    if (rules.size() < 4)
        return cover;
    for (size_t k = rules.size() - 4; k + 1 < rules.size(); ++k) {
        const int top = rules[k].second + 3, bottom = rules[k + 1].first - 2;
        if (bottom <= top)
            return {};
        int left = -1, right = -1;
        std::vector<char> full(static_cast<size_t>(page.width())), any(static_cast<size_t>(page.width()));
        for (int x = 0; x < page.width(); ++x) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                n += dark(x, y) ? 1 : 0;
            full[static_cast<size_t>(x)] = n == bottom - top;
            any[static_cast<size_t>(x)] = n > 0;
            if (full[static_cast<size_t>(x)]) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left < 0 || right - left < page.width() / 2)
            return {};
        int marked = 0;
        for (int x = left + 4; x < right - 3; ++x)
            marked += any[static_cast<size_t>(x)] && !full[static_cast<size_t>(x)] ? 1 : 0;
        cover.push_back(static_cast<double>(marked) / static_cast<double>(right - left - 7));
    }
    return cover;
}

TEST(WholeReport, ThirtyOnePagesOfTheAnalysedDay)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    Arguments a;
    ASSERT_TRUE(kase.AnalyseAll());
    CHolterTWAAnalyse twa;
    ASSERT_TRUE(AnalysedDayArguments(kase, a, twa));
    std::printf("AF: %d episodes, %d s, %zu minutes\n", a.AFEpisodes, a.AFSeconds, a.AF.size());
    // Every slot as a picture.
    const QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(folder);
    std::vector<QImage> pictures;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QImage picture = RenderSlot(slot, a, false);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/slot_%1.png").arg(slot, 2, 10, QLatin1Char('0'))));
        // The printed page's own resolution (600 dpi) brought to the picture's: text is laid out
        // with the metrics of the resolution it is drawn at.
        pictures.push_back(RenderSlot(slot, a, false, ui::kPdfPrinterDpi)
                               .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // Printed through the print frame into one PDF, on a colour printer and on a black-and-white
    // one (the PDF printer set to grey by QUENTA_PRINTER_COLOR).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const QString monoPdf = dir.filePath(QStringLiteral("report-gray.pdf"));
    QString target = pdf;
    const ui::PrinterSource previous =
        ui::SetPrinterSource([&] { return ui::PdfPrinter(target.toUtf8().constData()); });
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    ReportOwner owner(a);
    auto print = [&] { ASSERT_TRUE(PrintThroughFrame(owner)); };
    print();
    const QByteArray savedMode = qgetenv("QUENTA_PRINTER_COLOR");
    qputenv("QUENTA_PRINTER_COLOR", "gray");
    target = monoPdf;
    print();
    // The preview of the black-and-white printer shows its pages: the pacing bars black.
    QImage monoPreview;
    {
        QPointer<CPrintFrame> frame = new CPrintFrame;
        ASSERT_EQ(frame->CreateFrame(&owner), 1);
        frame->DoPrintView();
        ASSERT_NE(frame->Preview(), nullptr);
        EXPECT_EQ(frame->Preview()->PageCount(), static_cast<unsigned>(kSlots));
        frame->Preview()->ShowPage(2);
        monoPreview = frame->Preview()->PageImage();
        frame->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (savedMode.isNull())
        qunsetenv("QUENTA_PRINTER_COLOR");
    else
        qputenv("QUENTA_PRINTER_COLOR", savedMode);
    target = pdf;

    for (const QString& file : {pdf, monoPdf}) {
        const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(file);
        ASSERT_EQ(sizes.size(), static_cast<size_t>(kSlots));
        for (int slot = 0; slot < kSlots; ++slot)
            EXPECT_EQ(sizes[static_cast<size_t>(slot)].width() > sizes[static_cast<size_t>(slot)].height(),
                      Landscape(slot))
                << slot;
    }
    QFile::remove(folder + QStringLiteral("/report.pdf"));
    QFile::remove(folder + QStringLiteral("/report-gray.pdf"));
    QFile::copy(pdf, folder + QStringLiteral("/report.pdf"));
    QFile::copy(monoPdf, folder + QStringLiteral("/report-gray.pdf"));
    const QString colourPages = dir.filePath(QStringLiteral("page"));
    const QString monoPages = dir.filePath(QStringLiteral("gray"));
    ASSERT_TRUE(RenderPdf(pdf, colourPages));
    ASSERT_TRUE(RenderPdf(monoPdf, monoPages));

    // What each page shows.
    const PageContent content[kSlots] = {
        {49506, Ink::None, 0},           // 24-hour heart rate: tables
        {49507, Ink::Red, 0.4},          // pacing: the RR histogram's bars
        {49510, Ink::None, 0},           // 24-hour trends
        {49509, Ink::None, 0},           // heart beats
        {49511, Ink::None, 0},           // ST events
        {49508, Ink::None, 0},           // QT
        {49512, Ink::None, 0},           // ST trend
        {49513, Ink::None, 0},           // ten segments a page (the case saved none)
        {49514, Ink::None, 0},           // three segments a page
        {49533, Ink::None, 0},           // one segment a page
        {49515, Ink::None, 0},           // full disclosure
        {49516, Ink::Blue, 0.02},        // ECG strip from minute 10: the 1 mV pulses
        {0, Ink::None, 0},               // late potentials (a picture)
        {49518, Ink::None, 0},           // HRV time domain of a segment
        {49517, Ink::Red, 0.5},          // HRV time domain of the whole recording: both histograms' bars
        {49525, Ink::None, 0},           // HRV frequency domain of a segment
        {49524, Ink::None, 0},           // HRV frequency domain of the whole recording
        {0, Ink::None, 0},               // HRV nonlinear (its title has no text in the language file)
        {49527, Ink::Blue, 0.6},         // 3-D spectra: the pieces' curves in both waterfalls
        {49528, Ink::None, 0},           // HRV statistics
        {49529, Ink::None, 0},           // sleep HRV
        {49660, Ink::None, 0},           // sleep risk
        {49531, Ink::Red, 0.6},          // heart-rate turbulence: the tachogram
        {49520, Ink::Grid, 0.8},         // deceleration capacity: the strip at the first V beat
        {49521, Ink::None, 0},           // FCG
        {49522, Ink::None, 0},           // summary
        {49523, Ink::None, 0},           // AF (no AF in this case)
        {49532, Ink::Grid, 0.8, Ink::Blue, 0.4},  // T-wave alternans: strip grid and trend
        {0, Ink::None, 0},               // record card (a picture)
        {0, Ink::None, 0},               // activity (a picture)
        {49658, Ink::None, 0},           // ST time in band
    };
    for (int slot = 0; slot < kSlots; ++slot) {
        SCOPED_TRACE(testing::Message() << "page " << slot + 1);
        const QImage printed = RenderedPage(colourPages, slot);
        const QImage gray = RenderedPage(monoPages, slot);
        ASSERT_FALSE(printed.isNull());
        ASSERT_EQ(gray.size(), printed.size());
        // The same page as the picture drawn straight.
        EXPECT_GE(InkMatch(pictures[static_cast<size_t>(slot)], printed), 0.97);
        const PageContent& want = content[slot];
        if (want.Title != 0) {
            // The title text up to its first value (the strip pages fill in lead and minutes).
            // The longest part of the title between its values (the strip pages fill in lead and
            // minutes).
            QString title;
            for (const QString& part : QString::fromStdString(CLoadStringFromRc::LoadRcString(want.Title))
                                           .split(QRegularExpression(QStringLiteral("%[a-z]"))))
                if (part.trimmed().size() > title.size())
                    title = part.trimmed();
            EXPECT_FALSE(title.isEmpty()) << want.Title;
            EXPECT_TRUE(PageText(pdf, slot + 1).contains(title)) << title.toStdString();
            EXPECT_TRUE(PageText(monoPdf, slot + 1).contains(title)) << title.toStdString();
        }
        // The colour print keeps the data's colour, across the plotted span; the black-and-white
        // print has the same marks black (bars, curves) or strong (the strip grid), never pale.
        struct Tally {
            long marks = 0, strong = 0;
            int left = 1 << 30, right = -1;
        } tally[4];
        for (int y = 0; y < printed.height(); ++y) {
            const auto* c = reinterpret_cast<const QRgb*>(printed.constScanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(gray.constScanLine(y));
            for (int x = 0; x < printed.width(); ++x)
                for (const Ink ink : {Ink::Red, Ink::Blue, Ink::Grid}) {
                    if (!IsInk(c[x], ink))
                        continue;
                    Tally& t = tally[static_cast<int>(ink)];
                    t.left = std::min(t.left, x);
                    t.right = std::max(t.right, x);
                    ++t.marks;
                    t.strong += qGray(m[x]) < (ink == Ink::Grid ? 140 : 40) ? 1 : 0;
                    EXPECT_LE(std::abs(qRed(m[x]) - qBlue(m[x])), 2) << x << "," << y;  // the grey printer's page is grey
                }
        }
        std::printf("page %2d:", slot + 1);
        for (const Ink ink : {Ink::Red, Ink::Blue, Ink::Grid}) {
            const Tally& t = tally[static_cast<int>(ink)];
            std::printf(" %ld [%d..%d] strong %ld;", t.marks, t.left, t.right, t.strong);
        }
        std::printf("\n");
        for (const auto& [ink, span] : {std::pair{want.Marks, want.Span}, std::pair{want.More, want.MoreSpan}}) {
            if (ink == Ink::None)
                continue;
            const Tally& t = tally[static_cast<int>(ink)];
            EXPECT_GT(t.marks, 0);
            if (t.marks == 0)
                continue;
            EXPECT_GE(t.right - t.left, static_cast<int>(span * printed.width())) << t.left << ".." << t.right;
            EXPECT_GE(static_cast<double>(t.strong) / static_cast<double>(t.marks), 0.97) << t.strong << " of " << t.marks;
        }
    }
    // The HRV time-domain page of the whole recording plots the day's SDNN, RMSSD and pNN50 of the
    // 5-minute pieces across its trend bands (the pieces of too few normal intervals, many in the
    // ventricular record, read 0 and lie on the band's floor).
    {
        const std::vector<double> cover = TrendBandCover(RenderedPage(colourPages, 14));
        ASSERT_EQ(cover.size(), 3u);
        for (size_t band = 0; band < cover.size(); ++band) {
            std::printf("HRV trend band %zu: %.2f of the plotted width\n", band + 1, cover[band]);
            EXPECT_GE(cover[band], 0.4) << "trend band " << band + 1;
        }
    }
    // The HRV statistics page lists the day's 5-minute pieces from the start of the recording.
    EXPECT_TRUE(PageText(pdf, 20).contains(QStringLiteral("10:00 - 10:05")));
    EXPECT_TRUE(PageText(pdf, 20).contains(QStringLiteral("13:25 - 13:30")));
    // The black-and-white preview of the pacing page: grey, with its bars where the colour print
    // has red ones, black.
    {
        EXPECT_EQ(monoPreview.format(), QImage::Format_Grayscale8);
        const QImage printed = RenderedPage(colourPages, 1).scaled(monoPreview.size());
        long marks = 0, black = 0;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x)
                if (IsInk(printed.pixel(x, y), Ink::Red)) {
                    ++marks;
                    black += qGray(monoPreview.pixel(x, y)) < 96 ? 1 : 0;
                }
        ASSERT_GT(marks, 0);
        EXPECT_GE(static_cast<double>(black) / static_cast<double>(marks), 0.8);  // edges scaled apart
        monoPreview.save(folder + QStringLiteral("/preview-gray-page2.png"));
    }
    ui::SetPrinterSource(previous);
    CPrintFrame::SetPrintDialogHook(previousHook);

    // The report dialog's PDF export of every kind carries the real pages: no page is blank.
    {
        const QString exported = dir.filePath(QStringLiteral("export.pdf"));
        const CReportMainDlg::SaveFileChooser chooser =
            CReportMainDlg::SetSaveFileChooser([&](const QString&, const QString&, bool) { return exported; });
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* notice = qobject_cast<CPDFInfoDlg*>(top); notice != nullptr && notice->isVisible())
                    notice->EndDialog(ui::IDCANCEL);
        });
        closer.start(20);
        CReportMainDlg dialog;
        dialog.OnInitDialog();
        auto* list = ui::FindChildById<QListWidget>(&dialog, 46510);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 19);
        for (int r = 0; r < list->count(); ++r)
            list->item(r)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog.SaveReportFiles(0));
        closer.stop();
        CReportMainDlg::SetSaveFileChooser(chooser);
        const std::vector<QSizeF> exportedSizes = holtertest::PdfPageSizes(exported);
        // Every kind but the three saved-segment kinds, which have no pages in a case without
        // saved segments, gives at least a page.
        EXPECT_GE(exportedSizes.size(), 16u);
        QProcess pages;
        pages.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), exported, dir.filePath("export")});
        ASSERT_TRUE(pages.waitForFinished(300000));
        for (size_t k = 0; k < exportedSizes.size(); ++k) {
            const QImage page(dir.filePath(QStringLiteral("export-%1.png").arg(k + 1, 2, 10, QLatin1Char('0'))));
            ASSERT_FALSE(page.isNull()) << k;
            long ink = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    ink += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
            EXPECT_GT(ink, 500) << "exported page " << k + 1;
        }
    }

    // The image-drawing forms of the other pages show the same data marks as the direct pages.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (ImageSet(slot))
            continue;
        SCOPED_TRACE(testing::Message() << "image form of page " << slot + 1);
        const QImage image = RenderSlot(slot, a, true);
        const QImage& direct = pictures[static_cast<size_t>(slot)];
        image.save(folder + QStringLiteral("/image_form_%1.png").arg(slot, 2, 10, QLatin1Char('0')));
        const Ink marks = content[slot].Marks;
        // The image form draws the 1 mV pulse of its strips in black: its coloured marks are the
        // bars, curves and strip grids.
        if (marks == Ink::None || marks == Ink::Blue)
            continue;
        auto span = [marks](const QImage& page) {
            int left = page.width(), right = -1;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (IsInk(page.pixel(x, y), marks)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right - left;
        };
        EXPECT_GE(span(image), span(direct) / 2);
    }
}


// The saved strips of the analysed day (saved by the analysis, as the automatic-saving settings
// ask: single, paired and run ventricular beats, pairs of atrial beats, tachycardia and
// bradycardia) state the rate of the beats they show: every strip caption of the ten-, three-
// and one-a-page strip pages lies within the range of the rates of the beats around the strip
// (a strip is at most 12 s wide, an A4 page's width at 25 mm/s: the span of 6 s either side of
// one second after the strip's position, where the analysis's strips are centred). The event's own rate, which the
// captions stated before, reads about double on a couplet and up to the 300 cap.
TEST(WholeReport, StripCaptionsStateTheRateOfTheirBeats)
{
    reviewkit::UseScreenDpi96();
    CEnvSingleton* env = CEnvSingleton::Instance();
    ASSERT_NE(env, nullptr);
    SAutoSaveSegmentCnt saved{};
    env->GetAutoSaveCfg(saved);
    SAutoSaveSegmentCnt counts = saved;
    for (int32_t* n : {&counts.nPac, &counts.nPairPac, &counts.nAT, &counts.nPvc, &counts.nPairPvc, &counts.nVRuns,
                       &counts.nVBigeminy, &counts.nVTrigeminy, &counts.nVT, &counts.nAfib, &counts.nSTup,
                       &counts.nSTdown, &counts.nTach, &counts.nBrad, &counts.nFastestHR, &counts.nSlowestHR,
                       &counts.nLongRR})
        *n = 2;
    env->SetAutoSaveCfg(counts);
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    const bool analysed = kase.AnalyseAll();
    env->SetAutoSaveCfg(saved);
    ASSERT_TRUE(analysed);

    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterMapData<tagDecResult>* beats = store->GetQrsRst();
    SWaveInfo wave{};
    CDataManager::GetInstance()->GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    ASSERT_GT(rate, 0);
    std::vector<const SSegment*> strips;
    HolterSegmentMap* segments = store->GetSementRst();
    for (int i = 0; i < segments->GetSize(); ++i) {
        CHolterVectorData<SSegment>* list = nullptr;
        if (segments->GetAt(i, nullptr, &list) && list != nullptr)
            for (int k = 0; k < list->GetSize(); ++k) {
                SSegment* strip = nullptr;
                if (list->GetAt(k, nullptr, &strip) && strip != nullptr)
                    strips.push_back(strip);
            }
    }
    ASSERT_GE(strips.size(), 6u);
    for (const SSegment* strip : strips)
        ASSERT_EQ(strip->ExactPosition, 0) << strip->Type;
    // The rates (from their RR intervals) of the beats from 5 s before a strip's position to 7 s after.
    auto beatRates = [&](const SSegment& strip) {
        int low = INT_MAX, high = 0;
        int key = 0;
        tagDecResult* beat = nullptr;
        bool more = beats->FindAfter(std::max(0, strip.Begin - 5 * rate) - 1, &key, &beat);
        while (more && key <= strip.Begin + 7 * rate) {
            if (beat != nullptr && beat->RR > 0) {
                const double r = 60.0 * rate / beat->RR;
                low = std::min(low, static_cast<int>(std::floor(r)));
                high = std::max(high, static_cast<int>(std::ceil(r)));
            }
            more = beats->FindAfter(key, &key, &beat);
        }
        return std::pair<int, int>(low, high);
    };
    CHolterReportGDI pages;
    struct Page {
        const char* name;
        int perPage;
        bool landscape;
        std::function<long(CDC*, CPrintInfo*, int)> draw;
    };
    const Page kinds[] = {
        {"ten a page", 10, false, [&](CDC* dc, CPrintInfo* i, int p) { return pages.PrintSmallSegment(dc, i, p); }},
        {"three a page", 3, false, [&](CDC* dc, CPrintInfo* i, int p) { return pages.PrintBigSegment(dc, i, p); }},
        {"one a page", 1, true, [&](CDC* dc, CPrintInfo* i, int p) { return pages.PrintLeadSegment(dc, i, p); }},
    };
    const QRegularExpression caption(QStringLiteral("^(\\d+)bpm$"));
    int checked = 0;
    for (const Page& kind : kinds) {
        const int w = kind.landscape ? 3508 : 2480, h = kind.landscape ? 2480 : 3508;
        for (size_t first = 0; first < strips.size(); first += static_cast<size_t>(kind.perPage)) {
            RecordingPaintDevice page(w, h, 300);
            {
                ui::DeviceContext dc(&page);
                CPrintInfo info;
                info.m_rectDraw = RECT{0, 0, w, h};
                EXPECT_EQ(kind.draw(&dc, &info, static_cast<int>(first / static_cast<size_t>(kind.perPage))), 0);
            }
            std::vector<int> rates;
            for (const QString& t : page.Texts()) {
                const QRegularExpressionMatch m = caption.match(t);
                if (m.hasMatch())
                    rates.push_back(m.captured(1).toInt());
            }
            const size_t shown = std::min(strips.size() - first, static_cast<size_t>(kind.perPage));
            ASSERT_EQ(rates.size(), shown) << kind.name << " from strip " << first;
            for (size_t k = 0; k < shown; ++k) {
                const SSegment& strip = *strips[first + k];
                const auto [low, high] = beatRates(strip);
                EXPECT_GE(rates[k], low) << kind.name << ", strip of type " << strip.Type << " at " << strip.Begin
                                         << " (event rate " << strip.HeartRate << ")";
                EXPECT_LE(rates[k], high) << kind.name << ", strip of type " << strip.Type << " at " << strip.Begin
                                          << " (event rate " << strip.HeartRate << ")";
                ++checked;
            }
        }
    }
    std::printf("%d strip captions checked on %zu saved strips\n", checked, strips.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    ui::KitApplication app(argc, argv);
    CThreadManager::GetInstance()->RunThreadPool(2);
    // The shipped texts (language 0) of the program folder.
    CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    const bool ready = !CLoadStringFromRc::LoadRcString(49506).empty();
    const int result = ready ? RUN_ALL_TESTS() : 1;
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
