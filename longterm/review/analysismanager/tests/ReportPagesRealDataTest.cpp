// The summary, pacing, QT, ST and AF report pages of both page sets on the analysed day-long case
// (MIT-BIH 100 and 208 in turn, stored form): each drawn at 300 dpi into a PNG picture and
// printed through the PDF stand-in printer as one A4 portrait page; the ST event list has as many
// sub-pages as the page count says, its last one ending with the last event; the pacing
// histogram's bars are red in the preview and black on a real print to a printer without colour;
// the strip pages of both sets, the record card and an activity page are kept as PNG pictures,
// and the lead-segment page prints landscape.
#include "DayLongCaseFixture.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <LongTermTestLanguage.h>
#include <PdfPages.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Printing.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <map>
#include <vector>

namespace {

constexpr int kReportDpi = 300;
constexpr int kReportA4Width = 2480;   // 210 mm at 300 dpi
constexpr int kReportA4Height = 3508;  // 297 mm

using holtertest::PdfPageSizes;

// The pages are printed with the shipped Chinese language file, as on a new install.
void UseReportPageLanguage()
{
    static const bool ok = holtertest::UseShippedLanguage();
    ASSERT_TRUE(ok);
}

// The QRS strokes of a page's strips: groups of neighbouring columns whose longest dark (not red)
// vertical run is at least `run` pixels and at most four times that (longer: frame and table
// lines); their count and the span they cover.
struct Strokes {
    int count = 0;
    int left = -1, right = -1;
};

Strokes QrsStrokes(const QImage& page, int run)
{
    Strokes out;
    // The runs are followed down every column at once, row by row, through the rows' pointers
    // (a column at a time through QImage::pixel read each page's pixels out of memory order).
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    std::vector<int> longestOf(static_cast<size_t>(width), 0), currentOf(static_cast<size_t>(width), 0);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int* current = currentOf.data();
        int* longest = longestOf.data();
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            // White paper, most of the page, is never ink.
            const bool ink = p != 0xFFFFFFFFu && qGray(p) < 100 && qRed(p) - qBlue(p) < 60;
            current[x] = ink ? current[x] + 1 : 0;
            if (current[x] > longest[x])
                longest[x] = current[x];
        }
    }
    bool inStroke = false;
    for (int x = 0; x < width; ++x) {
        const int longest = longestOf[static_cast<size_t>(x)];
        const bool tall = longest >= run && longest <= 4 * run;
        if (tall && !inStroke) {
            ++out.count;
            out.left = out.left < 0 ? x : out.left;
        }
        if (tall)
            out.right = x;
        inStroke = tall;
    }
    return out;
}

class ReportPagesOfADay : public realcase::DayLongCase {};

TEST_F(ReportPagesOfADay, PagesDrawPrintAndPageTheAnalysedDay)
{
    ASSERT_NO_FATAL_FAILURE(OpenAnalysedDay());
    ASSERT_NO_FATAL_FAILURE(UseReportPageLanguage());
    CEnvSingleton::Instance()->UpdatePrintSetting();
    CHolterReportGDI pages;
    std::map<int, int> afMinutes;
    int afSeconds = 0, afEvents = 0;
    CHolterDataGetSingleton::GetInstance()->CalcAFTime(afMinutes, afSeconds, afEvents);

    using Draw = std::function<long(CDC*, CPrintInfo*)>;
    std::vector<std::pair<std::string, Draw>> drawn = {
        {"summary", [&](CDC* dc, CPrintInfo* info) { return pages.PrintHolterSummary(dc, info, 0); }},
        {"pacing", [&](CDC* dc, CPrintInfo* info) { return pages.PrintPaceData(dc, info); }},
        {"qt", [&](CDC* dc, CPrintInfo* info) { return pages.PrintQTReport(dc, info); }},
        {"st-trend", [&](CDC* dc, CPrintInfo* info) { return pages.PrintSTReport(dc, info, 0); }},
        {"st-trend-parameters", [&](CDC* dc, CPrintInfo* info) { return pages.PrintSTReport(dc, info, 1); }},
        {"st-time-in-band", [&](CDC* dc, CPrintInfo* info) { return pages.PrintTIBReport(dc, info); }},
        {"af", [&](CDC* dc, CPrintInfo* info) {
             return pages.PrintAFReport(dc, info, afMinutes, afSeconds, afEvents, 0);
         }},
    };
    const long stPages = pages.GetSTEventPage();
    for (long p = 0; p < stPages; ++p)
        drawn.emplace_back("st-events-" + std::to_string(p + 1), [&pages, p](CDC* dc, CPrintInfo* info) {
            return pages.PrintSTEvent(dc, info, static_cast<int>(p));
        });
    // The same pages of the image-drawing set.
    CPrintManager* image = CPrintManager::GetInstance();
    EXPECT_EQ(image->GetSTEventPage(), stPages);
    const std::vector<std::pair<std::string, Draw>> imagePages = {
        {"image-summary", [image](CDC* dc, CPrintInfo* info) { return image->PrintHolterSummary(dc, info, 0); }},
        {"image-pacing", [image](CDC* dc, CPrintInfo* info) { return image->PrintPaceData(dc, info); }},
        {"image-qt", [image](CDC* dc, CPrintInfo* info) { return image->PrintQTReport(dc, info); }},
        {"image-st-trend-parameters", [image](CDC* dc, CPrintInfo* info) { return image->PrintSTReport(dc, info, 1); }},
        {"image-st-time-in-band", [image](CDC* dc, CPrintInfo* info) { return image->PrintTIBReport(dc, info); }},
        {"image-st-events-1", [image](CDC* dc, CPrintInfo* info) { return image->PrintSTEvent(dc, info, 0); }},
        {"image-af", [&, image](CDC* dc, CPrintInfo* info) {
             return image->PrintAFReport(dc, info, afMinutes, afSeconds, afEvents, 1);
         }},
    };
    drawn.insert(drawn.end(), imagePages.begin(), imagePages.end());

    const QString folder = QString::fromUtf8(QUENTA_REPORT_ARTEFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    QTemporaryDir pdfFolder;
    // A page drawn at 300 dpi into a white picture kept as "<name>.png".
    auto picture = [&](const Draw& draw, int w, int h, const std::string& name) {
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, w, h};
        info.m_bPreview = true;
        QImage image(w, h, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kReportDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kReportDpi / 0.0254));
        image.fill(Qt::white);
        {
            platform::ui::DeviceContext dc(&image);
            EXPECT_EQ(draw(&dc, &info), 0) << name;
        }
        EXPECT_TRUE(artefact::SavePng(image, folder + QLatin1Char('/') + QString::fromStdString(name) + ".png")) << name;
        return image;
    };
    for (const auto& [name, draw] : drawn) {
        picture(draw, kReportA4Width, kReportA4Height, name);

        // Printed through the PDF stand-in printer: one A4 portrait page.
        const QString pdf = pdfFolder.filePath(QString::fromStdString(name) + ".pdf");
        {
            const std::unique_ptr<QPrinter> printer = platform::ui::PdfPrinter(pdf.toUtf8().constData());
            ASSERT_NE(printer, nullptr);
            platform::ui::DeviceContext dc(printer.get());
            CPrintInfo printed;
            printed.m_rectDraw = RECT{0, 0, printer->width(), printer->height()};
            printed.m_bPreview = false;
            EXPECT_EQ(draw(&dc, &printed), 0) << name;
        }
        const std::vector<QSizeF> sizes = PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u) << name;
        EXPECT_NEAR(sizes[0].width(), 595.3, 1.0) << name;
        EXPECT_NEAR(sizes[0].height(), 841.9, 1.0) << name;
    }

    // The ST event list: its page count covers every event, the last sub-page ends with the last.
    long events = 0;
    HolterSTEventMap* st = CHolterDataManager::GetInstance()->GetSTEventRst();
    for (int c = 0; c < st->GetSize(); ++c) {
        CHolterMapData<SSTEvent>* list = nullptr;
        if (st->GetAt(c, nullptr, &list) && list != nullptr)
            events += list->GetSize();
    }
    EXPECT_EQ(stPages, events == 0 ? 0 : (events + kSTEventsPerPage - 1) / kSTEventsPerPage);
    RecordingPaintDevice page(kReportA4Width, kReportA4Height, kReportDpi);
    platform::ui::DeviceContext dc(&page);
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, kReportA4Width, kReportA4Height};
    info.m_bPreview = true;
    if (stPages > 0) {
        pages.PrintSTEvent(&dc, &info, static_cast<int>(stPages - 1));
        const std::vector<QString> texts = page.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::number(events)), texts.end());
        EXPECT_EQ(std::find(texts.begin(), texts.end(), QString::number(events + 1)), texts.end());
    }

    // The pacing histogram: red bars in the preview, black on a real print without colour.
    auto bars = [&](const QColor& colour) {
        int n = 0;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
            n += op.brush.style() == Qt::SolidPattern && op.brush.color() == colour ? 1 : 0;
        return n;
    };
    page.Clear();
    pages.PrintPaceData(&dc, &info);
    const int redBars = bars(Qt::red);
    EXPECT_GT(redBars, 5);
    EXPECT_EQ(bars(Qt::black), 0);
    page.Clear();
    info.m_bPreview = false;
    info.m_bColor = false;
    pages.PrintPaceData(&dc, &info);
    EXPECT_EQ(bars(Qt::red), 0);
    EXPECT_EQ(bars(Qt::black), redBars);

    // The strip pages of both sets, the record card and an activity page of a diary written here.
    {
        std::filesystem::path diary = data;
        diary.replace_extension(".Act");
        const char records[] = {8, 0, 0, 9, 30, 0, 1, 12, 0, 0, 13, 0, 0, 3, 22, 30, 0, 23, 59, 0, 7};
        std::ofstream(diary, std::ios::binary).write(records, sizeof records);
    }
    if (pages.GetSegmentPage(SEGMENT_LEAD) < 2) {
        CHolterVectorData<SSegment> saved;
        for (int k = 0; k < 2; ++k) {
            SSegment segment;
            segment.Type = 1;
            segment.Begin = recording.rate * (3600 + 600 * k);
            segment.HeartRate = 70;
            saved.Add(segment);
        }
        CHolterDataManager::GetInstance()->GetSementRst()->AddKey(1, saved);
    }
    const int hourStart = recording.rate * 3600;
    const std::vector<std::tuple<std::string, bool, Draw>> stripPages = {
        {"small-segments", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintSmallSegment(dc, i, 0); }},
        {"big-segments", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintBigSegment(dc, i, 0); }},
        {"lead-segment", true, [&](CDC* dc, CPrintInfo* i) { return pages.PrintLeadSegment(dc, i, 0); }},
        {"full-disclosure", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintFullView(dc, i, 1); }},
        {"ecg-strip", true, [&](CDC* dc, CPrintInfo* i) { return pages.PrintECGReport(dc, i, hourStart, 25, 10, true); }},
        {"image-small-segments", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintSmallSegment(dc, i, 0); }},
        {"image-big-segments", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintBigSegment(dc, i, 0); }},
        {"image-lead-segment", true, [&](CDC* dc, CPrintInfo* i) { return image->PrintLeadSegment(dc, i, 0); }},
        {"image-full-disclosure", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintFullView(dc, i, 1); }},
        {"image-ecg-strip", true, [&](CDC* dc, CPrintInfo* i) {
             return image->PrintECGReport(dc, i, hourStart, 25, 10, false);
         }},
        {"record-card", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintRecordCard(dc, i); }},
        {"activity", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintActivity(dc, i); }},
        {"direct-activity", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintActivity(dc, i); }},
    };
    // The strips show the recording's beats across the page: QRS strokes, dark vertical runs of
    // at least 3 mm (text stays under that), spread over the width. The record card and the
    // activity page, pictures without strips, are kept to be looked at (their content is checked
    // with the report library).
    for (const auto& [name, landscape, draw] : stripPages) {
        const int w = landscape ? kReportA4Height : kReportA4Width, h = landscape ? kReportA4Width : kReportA4Height;
        const QImage shot = picture(draw, w, h, name);
        if (name == "record-card" || name == "activity" || name == "direct-activity")
            continue;
        const Strokes strokes = QrsStrokes(shot, kReportDpi * 3 / 25);
        std::printf("%-22s %3d strokes over [%d..%d] of %d\n", name.c_str(), strokes.count, strokes.left,
                    strokes.right, w);
        EXPECT_GE(strokes.count, 8) << name;
        EXPECT_GT(strokes.right - strokes.left, w * 6 / 10) << name;
    }

    // The lead-segment page printed landscape through the PDF stand-in printer.
    const QString leadPdf = pdfFolder.filePath(QStringLiteral("lead-segment.pdf"));
    {
        const std::unique_ptr<QPrinter> printer = platform::ui::PdfPrinter(leadPdf.toUtf8().constData());
        ASSERT_NE(printer, nullptr);
        printer->setPageOrientation(QPageLayout::Landscape);
        platform::ui::DeviceContext printerDc(printer.get());
        CPrintInfo printed;
        printed.m_rectDraw = RECT{0, 0, printer->width(), printer->height()};
        printed.m_bPreview = false;
        EXPECT_EQ(pages.PrintLeadSegment(&printerDc, &printed, 0), 0);
    }
    const std::vector<QSizeF> leadSizes = PdfPageSizes(leadPdf);
    ASSERT_EQ(leadSizes.size(), 1u);
    EXPECT_NEAR(leadSizes[0].width(), 841.9, 1.0);
    EXPECT_NEAR(leadSizes[0].height(), 595.3, 1.0);
}

}  // namespace
