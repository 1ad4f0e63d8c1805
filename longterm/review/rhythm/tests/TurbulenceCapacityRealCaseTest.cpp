// The turbulence and capacity pages on the review kit's day-long case (MIT-BIH 100 and 208 in turn)
// analysed whole by the analysis manager: the list holds the engine's turbulence results with the
// engine's means, the capacity page shows the runner's capacities for every half window with the
// category of the published bands, and each page prints one portrait page to PDF.
#include "TurbulenceTestSupport.h"

#include <HolterRhythm/DlgHRTMain.h>
#include <HolterRhythm/VelmoraDCDlgNew.h>

#include <HolterPageParts/ReviewCharts.h>
#include <PdfPages.h>

#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace hrttest;

namespace {

// The category text of a capacity by the published bands: above 4.5 ms low risk, 2.6 to 4.5 ms
// intermediate, 2.5 ms and below high.
QString Band(float capacity)
{
    if (capacity > 4.5f)
        return QStringLiteral("低危");
    if (capacity >= 2.6f)
        return QStringLiteral("中危");
    return QStringLiteral("高危");
}

// Opens the page's print preview, prints it to `pdf` and returns the page sizes.
template <typename Open>
std::vector<QSizeF> PrintToPdf(const QString& pdf, const QString& picture, Open open)
{
    const PdfPrinting printing(pdf);
    open();
    CPreviewPrint* preview = ShownPreview();
    if (preview == nullptr)
        return {};
    preview->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + picture);
    preview->OnPreviewPrint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return holtertest::PdfPageSizes(pdf);
}

TEST(TurbulenceCapacityRealCase, PagesShowAndPrintTheEnginesResults)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    QTemporaryDir out;

    // Turbulence: every engine result is a row, and the means are the engine's.
    CHolterMapData<SHRTResult>* results = CHolterDataManager::GetInstance()->GetHRTRst();
    const int count = results->GetSize();
    ASSERT_GT(count, 0) << "record 208's ventricular beats give turbulence results";
    int64_t sumOnset = 0, sumSlope = 0;
    for (int i = 0; i < count; ++i) {
        SHRTResult* r = nullptr;
        ASSERT_TRUE(results->GetAt(i, nullptr, &r));
        sumOnset += r->TurbulenceOnset;
        sumSlope += r->SlopeSecond;
    }
    {
        CDlgHRTMain page;
        page.resize(1200, 760);
        page.OnInitDialog();
        page.show();
        Deliver();
        EXPECT_EQ(page.List()->List()->rowCount(), count + 1);
        EXPECT_NEAR(page.List()->MeanOnset(), sumOnset / (count * 1000.0), 1e-4);
        EXPECT_NEAR(page.List()->MeanSlope(), sumSlope / (count * 1000.0), 1e-4);
        SHRTResult* first = nullptr;
        results->GetAt(0, nullptr, &first);
        EXPECT_EQ(page.Wave()->Result().R, first->R);
        page.List()->OnNMClickList(count - 1);
        Deliver();
        SHRTResult* last = nullptr;
        results->GetAt(count - 1, nullptr, &last);
        EXPECT_EQ(page.Browser()->m_nPosition, last->R);
        Grab(&page, QStringLiteral("hrt_page_real_case"));
        const std::vector<QSizeF> sizes = PrintToPdf(out.filePath(QStringLiteral("hrt.pdf")),
                                                     QStringLiteral("hrt_print_real_case.png"),
                                                     [&] { page.List()->OnPrintButton(); });
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_LT(sizes[0].width(), sizes[0].height());
    }

    // Capacity: the page's own run gives every half window; each shows the runner's value.
    CVelmoraDCDlgNew page;
    page.resize(1200, 760);
    page.OnInitDialog();
    page.show();
    Deliver();
    HolterDCACMap* dc = CHolterDataManager::GetInstance()->GetDCRst();
    ASSERT_EQ(dc->size(), 8u);
    for (int k = 0; k < 8; ++k) {
        const int half = 5 + 5 * k;
        page.HalfBox()->setCurrentIndex(k);
        const float capacity = dc->at(half).Result.capacity;
        EXPECT_EQ(page.Shown().capacity, capacity) << half;
        EXPECT_GT(capacity, 0.0f) << half;
        EXPECT_TRUE(page.CapacityText().endsWith(Band(capacity))) << half << " " << capacity;
        EXPECT_EQ(page.RunText(1), QString::asprintf("%.3f", static_cast<double>(dc->at(half).Result.runTable[1])));
    }
    page.HalfBox()->setCurrentIndex(0);
    page.repaint();
    EXPECT_EQ(page.CurvePointsDrawn().size(), 11u);
    Grab(&page, QStringLiteral("dc_page_real_case"));
    intptr_t result = 0;
    page.OnWindowMessage(holter_review::WM_HOLTER_HRTREND_SELECT, 0, 90, result);
    const std::vector<QSizeF> sizes =
        PrintToPdf(out.filePath(QStringLiteral("dc.pdf")), QStringLiteral("dc_print_real_case.png"),
                   [&] { page.OnPreview(); });
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_LT(sizes[0].width(), sizes[0].height());
    // The analysed case has hourly records: the report leaves the charts their rectangle.
    const RECT charts = page.LastPrintRect();
    ASSERT_GT(charts.right, charts.left);
    ASSERT_GT(charts.bottom, charts.top);
    const QRect inside(QPoint(charts.left, charts.top), QPoint(charts.right - 1, charts.bottom - 1));
    EXPECT_TRUE(inside.contains(page.HistogramPlot()));
    EXPECT_TRUE(inside.contains(page.CurvePlot()));
}

}  // namespace
