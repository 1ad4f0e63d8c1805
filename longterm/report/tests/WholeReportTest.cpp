// The whole long-term report on the review kit's day-long case (MIT-BIH 100 and 208 in turn)
// analysed by the analysis manager with every algorithm present: all 31 pages drawn with their
// callers' arguments and page sets, kept as 150-dpi pictures, printed through the print frame
// into one 31-page PDF whose pages follow the orientations and match the pictures, previewed as
// 31 pages; the image-drawing forms of the other 28 pages drawn once each; the report dialog's PDF
// export of all 19 kinds and of three, each exported page compared with the page drawn alone.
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
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterTWAAnalyse.h>

#include <HolterReviewKit.h>
#include <HolterEvents/DlgAFMain.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterView/ReportMainDlg.h>
#include <HolterView/ReportOutputDialogs.h>
#include <HolterView/ReportPrintSettings.h>
#include <HolterBase/IniReadWrite.h>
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

#include <ArtefactPng.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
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
#include <map>
#include <utility>
#include <vector>

namespace ui = platform::ui;

namespace {

using namespace report_slots;

constexpr int kDpi = 150;
constexpr int kA4Width = 1240;  // 210 mm at 150 dpi
constexpr int kA4Height = 1754;

// The printed PDF's pages as pictures at kDpi, vector art without smoothing: a bar or curve
// keeps its own colour on every pixel it covers. Files `prefix`-NN.ppm: uncompressed, since
// compressing and reading back 62 pages as PNG took a fifth of this test's time.
bool RenderPdf(const QString& pdf, const QString& prefix)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-aaVector"),
                                              QStringLiteral("no"), pdf, prefix});
    return render.waitForFinished(300000) && render.exitCode() == 0;
}

QImage RenderedPage(const QString& prefix, int slot)
{
    return QImage(prefix + QStringLiteral("-%1.ppm").arg(slot + 1, 2, 10, QLatin1Char('0')))
        .convertToFormat(QImage::Format_RGB32);
}

// The text of page `page` (1-based) of the PDF, as `pdftotext -f page -l page` gives it: the
// page's text and a form feed. The whole document is read by one pdftotext run, which ends every
// page with a form feed, and kept until the file changes: the pages of one PDF are asked for
// many times, and a run per page parsed the document again each time.
QString PageText(const QString& pdf, int page)
{
    struct Read {
        QString File;
        QDateTime Modified;
        qint64 Size = -1;
        QStringList Pages;
    };
    static std::vector<Read> documents;
    const QFileInfo info(pdf);
    auto known = std::find_if(documents.begin(), documents.end(), [&](const Read& r) {
        return r.File == info.absoluteFilePath() && r.Modified == info.lastModified() && r.Size == info.size();
    });
    if (known == documents.end()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        if (!text.waitForFinished(60000) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0)
            return {};
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        pages.removeLast();  // what follows the last page's form feed
        for (QString& p : pages)
            p += QLatin1Char('\f');
        documents.push_back({info.absoluteFilePath(), info.lastModified(), info.size(), pages});
        known = documents.end() - 1;
    }
    return page >= 1 && page <= known->Pages.size() ? known->Pages[page - 1] : QString();
}

// The kinds of marks a page draws in colour: red bars and curves, blue curves, and the strip
// grid's pale red lines (FFA8A8 major, FFCDCD minor).
enum class Ink { None, Red, Blue, Grid };

// White paper: none of the inks.
constexpr QRgb kPaper = 0xFFFFFFFFu;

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
// printed page), on a white picture at `dpi`. With `pixels`, the picture lies in those bytes
// (resized to the page's) and stays valid until they are used again: the pages at the printer's
// resolution are 140 MB each, and a fresh picture a page cost more in page faults than its fill.
QImage RenderSlot(int slot, Arguments& a, bool imageSetEverywhere, int dpi = kDpi,
                  std::vector<uchar>* pixels = nullptr)
{
    const bool landscape = Landscape(slot);
    const int w = kA4Width * dpi / kDpi, h = kA4Height * dpi / kDpi;
    const int pageWidth = landscape ? h : w, pageHeight = landscape ? w : h;
    QImage page;
    if (pixels != nullptr) {
        pixels->resize(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight) * 4);
        page = QImage(pixels->data(), pageWidth, pageHeight, pageWidth * 4, QImage::Format_RGB32);
    } else {
        page = QImage(pageWidth, pageHeight, QImage::Format_RGB32);
    }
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
    // The rows are read through their start pointers, taken once.
    const int width = e.width(), height = e.height(), aWidth = a.width(), aHeight = a.height();
    std::vector<const uchar*> aRows(static_cast<size_t>(aHeight));
    for (int y = 0; y < aHeight; ++y)
        aRows[static_cast<size_t>(y)] = a.constScanLine(y);
    long ink = 0, matched = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* eRow = e.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (eRow[x] >= 128)
                continue;
            ++ink;
            // The mark at the same pixel first: it is there for nearly every ink pixel.
            bool found = y < aHeight && x < aWidth && aRows[static_cast<size_t>(y)][x] < 224;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    found = yy >= 0 && xx >= 0 && yy < aHeight && xx < aWidth && aRows[static_cast<size_t>(yy)][xx] < 224;
                }
            matched += found ? 1 : 0;
        }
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

// The report page's file output: A4 at 96 dpi (0.1 mm units truncated), in the page's orientation.
QSize ExportPageSize(bool landscape)
{
    const int longSide = static_cast<int>(96.0f / 254.0f * 2970.0f);
    const int shortSide = static_cast<int>(96.0f / 254.0f * 2100.0f);
    return landscape ? QSize(longSide, shortSide) : QSize(shortSide, longSide);
}

// A page of the report page's list: its row (the page kind), the sub-page of the paged kinds
// and the title text its title bar shows.
struct ExportPage {
    int Kind;
    int Sub;
    unsigned Title;
    bool Landscape() const { return Kind == 14 || Kind == 18; }
};

// The title text of each row of the report page's list.
constexpr unsigned kRowTitles[19] = {49522, 49510, 49506, 49509, 49523, 49511, 49512, 49658, 49513, 49514,
                                     49508, 49507, 49517, 49524, 49527, 49529, 49660, 49515, 49533};

// The pages the checked rows `rows` give, in row order: one page a row, the ST event pages, the
// three strip kinds' pages and the full-disclosure fragments the print settings choose.
std::vector<ExportPage> ExpectedExport(const std::vector<int>& rows)
{
    CPrintManager* pages = CPrintManager::GetInstance();
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    std::vector<ExportPage> list;
    for (const int kind : rows) {
        const unsigned title = kRowTitles[kind];
        long count = 1;
        switch (kind) {
        case 5: count = pages->GetSTEventPage(); break;
        case 8: count = pages->GetSegmentPage(SEGMENT_SMALL); break;
        case 9: count = pages->GetSegmentPage(SEGMENT_BIG); break;
        case 18: count = pages->GetSegmentPage(SEGMENT_LEAD); break;
        case 17:
            for (const int fragment : print.FullViewFragments)
                list.push_back({kind, fragment, title});
            continue;
        default: break;
        }
        for (long sub = 0; sub < count; ++sub)
            list.push_back({kind, static_cast<int>(sub), title});
    }
    return list;
}

// Page `page` of the report page's list, drawn alone with the report library's page set and the
// arguments the report page hands over (the AF page: the day's AF minutes, seconds and episodes).
long DrawExportPage(const ExportPage& page, CDC* dc, CPrintInfo* info)
{
    CHolterReportInterface* set = CHolterReportFactory::GetInstance(EPrintType(0));
    switch (page.Kind) {
    case 0: return set->PrintHolterSummary(dc, info, 0);
    case 1: return set->Print24HGraph(dc, info);
    case 2: return set->Print24HHRate(dc, info);
    case 3: return set->PrintHeartBeat(dc, info);
    case 4: {
        std::map<int, int> minutes;
        int seconds = 0, episodes = 0;
        CHolterDataGetSingleton::GetInstance()->CalcAFTime(minutes, seconds, episodes);
        return set->PrintAFReport(dc, info, minutes, seconds, episodes, 0);
    }
    case 5: return set->PrintSTEvent(dc, info, page.Sub);
    case 6: return set->PrintSTReport(dc, info, 0);
    case 7: return set->PrintTIBReport(dc, info);
    case 8: return set->PrintSmallSegment(dc, info, page.Sub);
    case 9: return set->PrintBigSegment(dc, info, page.Sub);
    case 10: return set->PrintQTReport(dc, info);
    case 11: return set->PrintPaceData(dc, info);
    case 12: return set->PrintHRVTDReport(dc, info);
    case 13: return set->PrintHRVFDReport(dc, info);
    case 14: return set->PrintHRV3DReport(dc, info, 0);
    case 15: return set->PrintSleepReport(dc, info, 1);
    case 16: return set->PrintSleepRiskReport(dc, info);
    case 17: return set->PrintFullView(dc, info, page.Sub);
    case 18: return set->PrintLeadSegment(dc, info, page.Sub);
    }
    return 0;
}

// Page `number` of `count` drawn alone as the file output draws it (a preview: the case's print
// date), on `device`.
void DrawExportPageOn(QPaintDevice* device, const ExportPage& page, int number, int count)
{
    ui::DeviceContext dc(device);
    dc.SetBkMode(ui::TRANSPARENT);
    CPrintInfo info;
    info.SetMaxPage(static_cast<unsigned>(count));
    info.m_nCurPage = static_cast<unsigned>(number);
    info.m_bPreview = true;
    info.m_rectDraw = RECT{0, 0, device->width(), device->height()};
    DrawExportPage(page, &dc, &info);
}

QImage ExportPagePicture(const ExportPage& page, int number, int count)
{
    QImage picture(ExportPageSize(page.Landscape()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(static_cast<int>(96 / 0.0254 + 0.5));
    picture.setDotsPerMeterY(static_cast<int>(96 / 0.0254 + 0.5));
    DrawExportPageOn(&picture, page, number, count);
    return picture;
}

// The rectangle of the title text on page `number` drawn alone: the runs of one line (a run ends
// where the script changes) that together hold the text's longest part between its values. Empty
// when the page draws no such line.
QRect ExportTitleRect(const ExportPage& page, int number, int count)
{
    QString title;
    for (const QString& part : QString::fromStdString(CLoadStringFromRc::LoadRcString(page.Title))
                                   .split(QRegularExpression(QStringLiteral("%[a-z]"))))
        if (part.trimmed().size() > title.size())
            title = part.trimmed();
    const QSize size = ExportPageSize(page.Landscape());
    RecordingPaintDevice device(size.width(), size.height(), 96);
    DrawExportPageOn(&device, page, number, count);
    const std::vector<RecordedOp> runs = device.OfKind(RecordedOp::Text);
    for (size_t first = 0; first < runs.size() && !title.isEmpty(); ++first) {
        QString line;
        QRectF area;
        for (size_t k = first; k < runs.size() && std::abs(runs[k].at.y() - runs[first].at.y()) < 1; ++k) {
            line += runs[k].text;
            const QFontMetricsF metrics(runs[k].font, &device);
            area |= QRectF(runs[k].at.x(), runs[k].at.y() - metrics.ascent(), metrics.horizontalAdvance(runs[k].text),
                           metrics.ascent() + metrics.descent());
            if (line.contains(title))
                return area.toAlignedRect();
        }
    }
    return {};
}

// The share of `expected`'s ink (darker than mid-grey) inside `area` that `actual` has within 2
// pixels, and the count of that ink.
std::pair<double, long> InkMatchIn(const QImage& expected, const QImage& actual, const QRect& area)
{
    const QImage e = expected.copy(area.adjusted(-2, -2, 2, 2));
    const QImage a = actual.copy(area.adjusted(-2, -2, 2, 2));
    long ink = 0;
    for (int y = 2; y < e.height() - 2; ++y)
        for (int x = 2; x < e.width() - 2; ++x)
            ink += qGray(e.pixel(x, y)) < 128 ? 1 : 0;
    return {InkMatch(e, a), ink};
}

// Exports `rows` of the report page's list to a PDF through its PDF button's path (the save-file
// dialog answered with `file`, the notice closed); the exported pages rendered at the file
// output's size, in order.
std::vector<QImage> ExportRows(const std::vector<int>& rows, const QString& file, const QString& prefix,
                               const std::vector<ExportPage>& expected)
{
    const CReportMainDlg::SaveFileChooser chooser =
        CReportMainDlg::SetSaveFileChooser([&](const QString&, const QString&, bool) { return file; });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* notice = qobject_cast<CPDFInfoDlg*>(top); notice != nullptr && notice->isVisible())
                notice->EndDialog(ui::IDCANCEL);
    });
    closer.start(20);
    {
        CReportMainDlg dialog;
        dialog.OnInitDialog();
        auto* list = ui::FindChildById<QListWidget>(&dialog, 46510);
        EXPECT_NE(list, nullptr);
        if (list != nullptr) {
            EXPECT_EQ(list->count(), 19);
            for (int r = 0; r < list->count(); ++r)
                list->item(r)->setCheckState(std::find(rows.begin(), rows.end(), r) != rows.end() ? Qt::Checked
                                                                                                   : Qt::Unchecked);
            EXPECT_TRUE(dialog.SaveReportFiles(0));
        }
    }
    closer.stop();
    CReportMainDlg::SetSaveFileChooser(chooser);
    const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(file);
    EXPECT_EQ(sizes.size(), expected.size());
    std::vector<QImage> pages;
    for (size_t k = 0; k < sizes.size() && k < expected.size(); ++k) {
        EXPECT_EQ(sizes[k].width() > sizes[k].height(), expected[k].Landscape()) << "exported page " << k + 1;
        const QSize size = ExportPageSize(expected[k].Landscape());
        const QString out = prefix + QString::number(k + 1);
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-f"), QString::number(k + 1), QStringLiteral("-l"), QString::number(k + 1),
                      QStringLiteral("-scale-to-x"), QString::number(size.width()), QStringLiteral("-scale-to-y"),
                      QString::number(size.height()), QStringLiteral("-singlefile"), file, out});
        EXPECT_TRUE(render.waitForFinished(120000) && render.exitCode() == 0);
        // Uncompressed (PPM): the same pixels as a PNG without compressing and inflating each page.
        pages.push_back(QImage(out + QStringLiteral(".ppm")).convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

// The report page's PDF export (the PDF button's path: the pages drawn as images on the pool
// thread, gathered into a PDF). Every row checked, then three rows alone: the PDF has exactly the
// pages of the chosen rows, in their orientations; each exported page is the page drawn alone,
// ink for ink both ways (nothing lost, nothing else drawn); its title text stands in the title
// bar, centred, where the page drawn alone puts it; and the pages that plot the case's data show
// it where the page drawn alone does: the marks of the page drawn for the case that the same page
// drawn with an empty store lacks. Empties the engine's store.
void ExpectExportedPages(const QString& folder, QTemporaryDir& dir)
{
    std::vector<int> everyRow;
    for (int row = 0; row < 19; ++row)
        everyRow.push_back(row);
    const std::vector<ExportPage> expected = ExpectedExport(everyRow);
    const int count = static_cast<int>(expected.size());
    const std::vector<QImage> exported =
        ExportRows(everyRow, dir.filePath(QStringLiteral("export.pdf")), dir.filePath(QStringLiteral("export-")), expected);
    ASSERT_EQ(exported.size(), expected.size());
    // The same three pages alone: the pacing page, the HRV time domain and the landscape 3-D spectra.
    {
        const std::vector<ExportPage> three = ExpectedExport({11, 12, 14});
        ASSERT_EQ(three.size(), 3u);
        const std::vector<QImage> pages =
            ExportRows({11, 12, 14}, dir.filePath(QStringLiteral("three.pdf")), dir.filePath(QStringLiteral("three-")), three);
        ASSERT_EQ(pages.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const QImage alone = ExportPagePicture(three[static_cast<size_t>(k)], k + 1, 3);
            EXPECT_GE(InkMatch(alone, pages[static_cast<size_t>(k)]), 0.97) << "page " << k + 1 << " of three";
            EXPECT_GE(InkMatch(pages[static_cast<size_t>(k)], alone), 0.97) << "page " << k + 1 << " of three";
        }
    }
    std::vector<QImage> alone;
    for (int k = 0; k < count; ++k) {
        const ExportPage& page = expected[static_cast<size_t>(k)];
        SCOPED_TRACE(testing::Message() << "exported page " << k + 1 << " (row " << page.Kind << ", sub-page "
                                        << page.Sub << ")");
        const QImage& out = exported[static_cast<size_t>(k)];
        ASSERT_EQ(out.size(), ExportPageSize(page.Landscape()));
        alone.push_back(ExportPagePicture(page, k + 1, count));
        artefact::SavePng(out, folder + QStringLiteral("/export_%1.png").arg(k + 1, 2, 10, QLatin1Char('0')));
        const QRect whole(QPoint(0, 0), out.size());
        EXPECT_GE(InkMatch(alone.back(), out), 0.97);
        EXPECT_GE(InkMatch(out, alone.back()), 0.97);
        const QRect title = ExportTitleRect(page, k + 1, count);
        EXPECT_FALSE(title.isEmpty()) << "no title text " << page.Title;
        if (title.isEmpty())
            continue;
        EXPECT_LT(title.bottom(), out.height() / 8);
        EXPECT_LT(std::abs(title.center().x() - out.width() / 2), out.width() / 10);
        const auto [match, ink] = InkMatchIn(alone.back(), out, title & whole);
        EXPECT_GT(ink, 0);
        EXPECT_GE(match, 0.97) << "title";
    }
    // The full-disclosure pages read the recording itself, which the stores do not hold: their
    // data is what one chosen page shows that another chosen page (another stretch of the
    // recording) lacks.
    std::vector<QImage> otherStretch(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < count && expected[static_cast<size_t>(k)].Kind == 17; ++j)
            if (expected[static_cast<size_t>(j)].Kind == 17 &&
                expected[static_cast<size_t>(j)].Sub != expected[static_cast<size_t>(k)].Sub) {
                otherStretch[static_cast<size_t>(k)] = alone[static_cast<size_t>(j)];
                break;
            }
    // The pages drawn alone with the stores emptied: what they lose above the footer (whose print
    // time moves on) is the case's data. Every page of this case plots or lists some.
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
    *CHolterHRVDataManager::GetInstance() = CHolterHRVDataManager();
    for (int k = 0; k < count; ++k) {
        const ExportPage& page = expected[static_cast<size_t>(k)];
        SCOPED_TRACE(testing::Message() << "exported page " << k + 1 << " (row " << page.Kind << ")");
        const QImage& other = otherStretch[static_cast<size_t>(k)];
        const QImage empty = other.isNull() ? ExportPagePicture(page, k + 1, count) : other;
        const QImage& with = alone[static_cast<size_t>(k)];
        const QImage& out = exported[static_cast<size_t>(k)];
        ASSERT_EQ(empty.size(), with.size());
        long data = 0, shown = 0;
        QRect area;
        // Rows read through their pointers (the pictures are RGB32 as drawn; a whole page through
        // QImage::pixel cost more than drawing it).
        const QImage withRgb = with.convertToFormat(QImage::Format_RGB32);
        const QImage emptyRgb = empty.convertToFormat(QImage::Format_RGB32);
        const QImage outRgb = out.convertToFormat(QImage::Format_RGB32);
        const int outWidth = outRgb.width(), outHeight = outRgb.height();
        for (int y = 0; y < with.height() * 19 / 20; ++y) {
            const auto* w = reinterpret_cast<const QRgb*>(withRgb.constScanLine(y));
            const auto* e = reinterpret_cast<const QRgb*>(emptyRgb.constScanLine(y));
            for (int x = 0; x < with.width(); ++x) {
                if (qGray(w[x]) >= 128 || qGray(e[x]) < 224)
                    continue;
                ++data;
                area |= QRect(x, y, 1, 1);
                // The same pixel of the export first, then its neighbours.
                bool found = x < outWidth && y < outHeight &&
                             qGray(reinterpret_cast<const QRgb*>(outRgb.constScanLine(y))[x]) < 224;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        found = xx >= 0 && yy >= 0 && xx < outWidth && yy < outHeight &&
                                qGray(reinterpret_cast<const QRgb*>(outRgb.constScanLine(yy))[xx]) < 224;
                    }
                shown += found ? 1 : 0;
            }
        }
        std::printf("exported page %2d (row %2d): data %ld pixels in %d,%d %dx%d, %ld shown\n", k + 1, page.Kind, data,
                    area.x(), area.y(), area.width(), area.height(), shown);
        EXPECT_GT(data, 100);
        if (data > 0)
            EXPECT_GE(static_cast<double>(shown) / static_cast<double>(data), 0.97);
    }
}

// Opens the review kit's day-long case and analyses it with the automatic-saving settings set to
// save two strips of every event kind (the settings put back after the analysis).
bool OpenAndAnalyseSavingStrips(reviewkit::ReviewCase& kase)
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    if (env == nullptr)
        return false;
    SAutoSaveSegmentCnt saved{};
    env->GetAutoSaveCfg(saved);
    SAutoSaveSegmentCnt counts = saved;
    for (int32_t* n : {&counts.nPac, &counts.nPairPac, &counts.nAT, &counts.nPvc, &counts.nPairPvc, &counts.nVRuns,
                       &counts.nVBigeminy, &counts.nVTrigeminy, &counts.nVT, &counts.nAfib, &counts.nSTup,
                       &counts.nSTdown, &counts.nTach, &counts.nBrad, &counts.nFastestHR, &counts.nSlowestHR,
                       &counts.nLongRR})
        *n = 2;
    env->SetAutoSaveCfg(counts);
    const bool analysed = kase.OpenAnalysed();
    env->SetAutoSaveCfg(saved);
    return analysed;
}

// Chooses the first and third pages of the full-disclosure list in the full-disclosure print
// settings dialog, as a user does; returns the stored choice it replaced.
std::string ChooseFullDisclosurePages()
{
    SPrintSettingInfo before;
    CEnvSingleton::Instance()->GetPrintSetting(before);
    std::string previous;
    for (const int32_t k : before.FullViewFragments) {
        previous.resize(std::max(previous.size(), static_cast<size_t>(k) + 1), '0');
        previous[static_cast<size_t>(k)] = '1';
    }
    // The settings file's folder, as the installed program has it (the dialog stores the choice
    // there).
    std::string ini;
    if (CIniReadWrite::GetIniFile(ini, INI_REPORT) == ERR_SUCCESS)
        QDir().mkpath(QFileInfo(QString::fromStdString(ini)).path());
    CFullViewSetDlg dialog;
    bool chosen = false;
    QTimer::singleShot(0, &dialog, [&] {
        chosen = true;
        auto* list = ui::FindChildById<QListWidget>(&dialog, 46562);
        EXPECT_NE(list, nullptr);
        if (list != nullptr && list->count() >= 3) {
            for (int k = 0; k < list->count(); ++k)
                list->item(k)->setCheckState(k == 0 || k == 2 ? Qt::Checked : Qt::Unchecked);
            dialog.OnSave();
        } else {
            ADD_FAILURE() << "the full-disclosure list has fewer than three pages";
            dialog.EndDialog(ui::IDCANCEL);
        }
    });
    const int answer = dialog.DoModal();
    EXPECT_TRUE(chosen) << "the dialog closed at once: " << answer;
    return previous;
}

TEST(WholeReport, ThirtyOnePagesOfTheAnalysedDay)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(OpenAndAnalyseSavingStrips(kase));
    Arguments a;
    CHolterTWAAnalyse twa;
    ASSERT_TRUE(AnalysedDayArguments(kase, a, twa));
    std::printf("AF: %d episodes, %d s, %zu minutes\n", a.AFEpisodes, a.AFSeconds, a.AF.size());
    // Every slot as a picture.
    const QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(folder);
    std::vector<QImage> pictures;
    std::vector<uchar> printerPixels;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QImage picture = RenderSlot(slot, a, false);
        EXPECT_TRUE(artefact::SavePng(picture, folder + QStringLiteral("/slot_%1.png").arg(slot, 2, 10, QLatin1Char('0'))));
        // The printed page's own resolution (600 dpi) brought to the picture's: text is laid out
        // with the metrics of the resolution it is drawn at.
        pictures.push_back(RenderSlot(slot, a, false, ui::kPdfPrinterDpi, &printerPixels)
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
        {49513, Ink::None, 0},           // ten segments a page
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
            for (int x = 0; x < printed.width(); ++x) {
                if (c[x] == kPaper)  // most of the page, and none of the inks
                    continue;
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
        }
        std::printf("page %2d:", slot + 1);
        for (const Ink ink : {Ink::Red, Ink::Blue, Ink::Grid}) {
            const Tally& t = tally[static_cast<int>(ink)];
            std::printf(" %ld [%d..%d] strong %ld;", t.marks, t.left, t.right, t.strong);
        }
        // No grid of any page, the strip grids and the hour-trend grids (the pixels the colour
        // print has in their exact inks, FFA8A8 and FFCDCD, away from red labels, whose smoothed
        // edges take these colours too),
        // prints paler than grey 180 on the black-and-white printer (pale red comes out as grey
        // 197 and 222). The image-drawing set's late-potential page keeps its strip grid pale on
        // every printer.
        long faint = 0, trendGrid = 0;
        int gridLeft = printed.width(), gridRight = -1;
        constexpr QRgb kMajorGrid = qRgb(0xFF, 0xA8, 0xA8), kMinorGrid = qRgb(0xFF, 0xCD, 0xCD);
        for (int y = 0; y < printed.height(); ++y) {
            const auto* c = reinterpret_cast<const QRgb*>(printed.constScanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(gray.constScanLine(y));
            for (int x = 0; x < printed.width(); ++x) {
                const QRgb p = c[x];
                const bool grid = p == kMajorGrid || p == kMinorGrid;
                if (grid && qGray(m[x]) > 180) {
                    bool nearRed = false;  // the smoothed edge of a red label
                    for (int dy = -2; dy <= 2 && !nearRed; ++dy)
                        for (int dx = -2; dx <= 2 && !nearRed; ++dx)
                            nearRed = printed.valid(x + dx, y + dy) && IsInk(printed.pixel(x + dx, y + dy), Ink::Red);
                    faint += nearRed ? 0 : 1;
                }
                if (p == kMinorGrid) {
                    ++trendGrid;
                    gridLeft = std::min(gridLeft, x);
                    gridRight = std::max(gridRight, x);
                }
            }
        }
        std::printf(" faint grid %ld\n", faint);
        if (slot != 12) EXPECT_EQ(faint, 0) << "grid pixels paler than grey 180";
        // The colour print keeps the pale red grid of the pages with an hour trend, across the
        // trend's 25 hours (the late-potential page comes as a picture, its colours smoothed).
        constexpr std::array<int, 9> kTrendPages{2, 3, 5, 6, 13, 14, 15, 17, 26};
        if (std::find(kTrendPages.begin(), kTrendPages.end(), slot) != kTrendPages.end()) {
            EXPECT_GE(trendGrid, 5000);
            EXPECT_GE(gridRight - gridLeft, printed.width() * 7 / 10) << gridLeft << ".." << gridRight;
        }
        for (const auto& [ink, span] : {std::pair{want.Marks, want.Span}, std::pair{want.More, want.MoreSpan}}) {
            if (ink == Ink::None)
                continue;
            const Tally& t = tally[static_cast<int>(ink)];
            EXPECT_GT(t.marks, 0);
            if (t.marks == 0)
                continue;
            EXPECT_GE(t.right - t.left, static_cast<int>(span * printed.width())) << t.left << ".." << t.right;
            // Strong in the grey print: all but the pixels at the edges of what is drawn over the
            // grid (the alternans page, whose heart-rate trend draws each minute's range bar over
            // its grid, keeps 96.9 % of them).
            EXPECT_GE(static_cast<double>(t.strong) / static_cast<double>(t.marks), 0.965) << t.strong << " of " << t.marks;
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
        artefact::SavePng(monoPreview, folder + QStringLiteral("/preview-gray-page2.png"));
    }
    ui::SetPrinterSource(previous);
    CPrintFrame::SetPrintDialogHook(previousHook);

    // The image-drawing forms of the other pages show the same data marks as the direct pages.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (ImageSet(slot))
            continue;
        SCOPED_TRACE(testing::Message() << "image form of page " << slot + 1);
        const QImage image = RenderSlot(slot, a, true);
        const QImage& direct = pictures[static_cast<size_t>(slot)];
        artefact::SavePng(image, folder + QStringLiteral("/image_form_%1.png").arg(slot, 2, 10, QLatin1Char('0')));
        const Ink marks = content[slot].Marks;
        // The image form draws the 1 mV pulse of its strips in black: its coloured marks are the
        // bars, curves and strip grids.
        if (marks == Ink::None || marks == Ink::Blue)
            continue;
        auto span = [marks](const QImage& page) {
            int left = page.width(), right = -1;
            const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < rgb.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (int x = 0; x < rgb.width(); ++x)
                    if (line[x] != kPaper && IsInk(line[x], marks)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            }
            return right - left;
        };
        EXPECT_GE(span(image), span(direct) / 2);
    }

    // Last, as it empties the engine's store: the report page's PDF export, with the saved strips
    // on the three strip kinds' pages and two full-disclosure pages chosen.
    const std::string fragments = ChooseFullDisclosurePages();
    SPrintSettingInfo settings;
    CEnvSingleton::Instance()->GetPrintSetting(settings);
    EXPECT_EQ(settings.FullViewFragments, (std::vector<int32_t>{0, 2}));
    for (const SegmentType kind : {SEGMENT_SMALL, SEGMENT_BIG, SEGMENT_LEAD})
        EXPECT_GT(CPrintManager::GetInstance()->GetSegmentPage(kind), 0) << kind;
    ExpectExportedPages(folder, dir);
    CIniReadWrite::SaveString("PrintSet", "fullview_selTimeFragment", fragments, INI_REPORT);
    CEnvSingleton::Instance()->UpdatePrintSetting();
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
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(OpenAndAnalyseSavingStrips(kase));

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
