// The HRV report pages (slots 13 to 21) of the analysed day-long case (MIT-BIH 100 and 208 in
// turn, stored form) after the short-term HRV run: each drawn at 300 dpi into a PNG picture and
// printed through the PDF stand-in printer, the 3-D spectrum page landscape as its callers ask
// for it and the others portrait; the statistics list needs a page for every 42 segments.
#include "DayLongCaseFixture.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <PdfPages.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Printing.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// One table of named drawing calls drives the whole test, and each entry is run twice, first into
// an image in memory and then into a PDF. Both the CHolterReportGDI pages and the CPrintManager
// pages are in the table, and they draw from the HRV results that the analysis manager has put
// into the shared data store. The day must therefore be opened and the short-term HRV analysis run
// before anything is drawn. The pictures stay in the artefact folder, while the PDFs are only
// measured and vanish with their temporary folder.
constexpr int kHrvDpi = 300;
constexpr int kHrvA4Width = 2480;   // 210 mm at 300 dpi
constexpr int kHrvA4Height = 3508;  // 297 mm
constexpr int kSegment = 10;     // the segment of the per-segment pages

class HRVPagesOfADay : public realcase::DayLongCase {};

TEST_F(HRVPagesOfADay, EveryHRVPageDrawsAndPrints)
{
    ASSERT_NO_FATAL_FAILURE(OpenAnalysedDay());
    ASSERT_EQ(manager->ExecuteOperation(ANALYSE_HRV_SHORT), 0);
    CEnvSingleton::Instance()->UpdatePrintSetting();
    CHolterVectorData<HHRV_Out_Parameter>* results = CHolterDataManager::GetInstance()->GetHRVRst();
    ASSERT_NE(results, nullptr);
    // kSegment is used as an index from 0, so there must be more than 10 results for the
    // per-segment pages to have one to draw.
    ASSERT_GT(results->GetSize(), kSegment);
    CHolterReportGDI pages;
    // Adding 41 before the division rounds up to whole pages: 288 results give 329 / 42 = 7, with
    // six full pages and 36 results on the last.
    EXPECT_EQ(pages.GetHRVStaticsPage(), (results->GetSize() + 41) / 42);
    EXPECT_EQ(results->GetSize(), 288);
    EXPECT_EQ(pages.GetHRVStaticsPage(), 7);
    CPrintManager* image = CPrintManager::GetInstance();
    EXPECT_EQ(image->GetHRVStaticsPage(), 7);

    using Draw = std::function<long(CDC*, CPrintInfo*)>;
    // Each entry holds a name, whether the page is landscape, and the call that draws it. The name
    // becomes the file name of both outputs, so it must be unique or a later page would overwrite
    // an earlier picture. The lambdas capture by reference and must not outlive this test body.
    const std::vector<std::tuple<std::string, bool, Draw>> drawn = {
        {"hrv-td-segment", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRVTDReport(dc, i, kSegment); }},
        {"hrv-td", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRVTDReport(dc, i); }},
        {"hrv-fd-segment", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRVFDReport(dc, i, kSegment); }},
        {"hrv-fd", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRVFDReport(dc, i); }},
        {"hrv-nonlinear", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRVNLReport(dc, i, kSegment); }},
        {"hrv-3d", true, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRV3DReport(dc, i, 0); }},
        {"hrv-statistics", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintHRVStatics(dc, i); }},
        {"hrv-sleep", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintSleepReport(dc, i, 1); }},
        {"hrv-sleep-view", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintSleepReport(dc, i, 0); }},
        {"hrv-sleep-risk", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintSleepRiskReport(dc, i); }},
        // The same pages of the image-drawing set.
        {"image-hrv-td-segment", false,
         [&](CDC* dc, CPrintInfo* i) { return image->PrintHRVTDReport(dc, i, kSegment); }},
        {"image-hrv-td", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintHRVTDReport(dc, i); }},
        {"image-hrv-fd-segment", false,
         [&](CDC* dc, CPrintInfo* i) { return image->PrintHRVFDReport(dc, i, kSegment); }},
        {"image-hrv-fd", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintHRVFDReport(dc, i); }},
        {"image-hrv-nonlinear", false,
         [&](CDC* dc, CPrintInfo* i) { return image->PrintHRVNLReport(dc, i, kSegment); }},
        {"image-hrv-statistics", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintHRVStatics(dc, i); }},
        {"image-hrv-sleep-risk", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintSleepRiskReport(dc, i); }},
    };
    const QString folder = QString::fromUtf8(QUENTA_REPORT_ARTEFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    QTemporaryDir pdfFolder;
    for (const auto& [name, landscape, draw] : drawn) {
        // Landscape swaps the two A4 sides, giving 3508 by 2480 pixels.
        const int w = landscape ? kHrvA4Height : kHrvA4Width, h = landscape ? kHrvA4Width : kHrvA4Height;
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, w, h};
        info.m_bPreview = true;
        QImage image(w, h, QImage::Format_RGB32);
        // Qt wants dots per metre, so 300 dpi becomes 300 / 0.0254, rounded to 11811. Without it
        // the image would keep its default resolution, and text sized in points would come out at
        // the wrong scale for the page.
        image.setDotsPerMeterX(qRound(kHrvDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kHrvDpi / 0.0254));
        image.fill(Qt::white);
        {
            // The inner block ends the device context before the picture is saved, so that drawing
            // on the image is finished by then.
            platform::ui::DeviceContext dc(&image);
            EXPECT_EQ(draw(&dc, &info), 0) << name;
        }
        EXPECT_TRUE(artefact::SavePng(image, folder + QLatin1Char('/') + QString::fromStdString(name) + ".png")) << name;

        const QString pdf = pdfFolder.filePath(QString::fromStdString(name) + ".pdf");
        {
            const std::unique_ptr<QPrinter> printer = platform::ui::PdfPrinter(pdf.toUtf8().constData());
            ASSERT_NE(printer, nullptr);
            // The orientation has to be set before painting begins on the printer, and before its
            // width and height are read for the drawing rectangle below.
            if (landscape)
                printer->setPageOrientation(QPageLayout::Landscape);
            platform::ui::DeviceContext dc(printer.get());
            CPrintInfo printed;
            // The rectangle comes from the printer's own pixel size and not from the A4 constants,
            // so the page fills the sheet at whatever resolution the printer uses.
            printed.m_rectDraw = RECT{0, 0, printer->width(), printer->height()};
            printed.m_bPreview = false;
            EXPECT_EQ(draw(&dc, &printed), 0) << name;
        }
        // The PDF can be read here because the block above has already destroyed the context and
        // then the printer, which completes the file.
        const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(pdf);
        // One call must give one sheet, even for the statistics list that needs seven pages in
        // full. A failure stops the test, since the next lines index the first size.
        ASSERT_EQ(sizes.size(), 1u) << name;
        // PDF sizes are in points of 1/72 inch: 210 mm is 595.3 and 297 mm is 841.9. The tolerance
        // of one point is about 0.35 mm.
        EXPECT_NEAR(sizes[0].width(), landscape ? 841.9 : 595.3, 1.0) << name;
        EXPECT_NEAR(sizes[0].height(), landscape ? 595.3 : 841.9, 1.0) << name;
    }
}

}  // namespace
