// The deceleration- and acceleration-capacity page: the risk, category, axis and point rules by
// table, and the page offscreen on a small case whose capacity results the test writes into the
// engine's maps after the page's own run. Pictures go to build/artefacts/HolterView/.
#include "TurbulenceTestSupport.h"

#include <HolterRhythm/HrtDcRules.h>
#include <HolterRhythm/VelmoraDCDlgNew.h>

#include <HolterBase/Globe.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/ReviewCharts.h>
#include <PdfPages.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QTemporaryDir>

using namespace hrttest;
using namespace holter_dc;

namespace {

// Entry n - 1 of the run table holds DRn, so DR2, DR4 and DR8 go to indexes 1, 3 and 7. The
// remaining entries stay zero through the value initialisation.
DcAcResult Runs(float dr2, float dr4, float dr8)
{
    DcAcResult r{};
    r.runTable[1] = dr2;
    r.runTable[3] = dr4;
    r.runTable[7] = dr8;
    return r;
}

TEST(DcRules, RiskAndCategoryTexts)
{
    struct RiskCase {
        bool ac;
        DcAcResult r;
        unsigned text;
    };
    // DR4 is tested first: 0.05 still counts as low. Above that, DR2 decides, with 5.4 already
    // high, and for a larger DR2 the last step is DR8, where 0.005 is high and 0.01 is middle. The
    // last two rows reuse deceleration tables to show that acceleration gets its one text whatever
    // the values.
    const RiskCase risks[] = {
        {false, Runs(9.0f, 0.05f, 1.0f), IDS_DR_LOW_RISK},  // DR4 at the bound
        {false, Runs(5.4f, 0.06f, 1.0f), IDS_DR_HIGH_RISK},
        {false, Runs(6.0f, 0.06f, 0.005f), IDS_DR_HIGH_RISK},
        {false, Runs(6.0f, 0.06f, 0.01f), IDS_DR_MIDDLE_RISK},
        {true, Runs(9.0f, 0.05f, 1.0f), IDS_AC_RISK},
        {true, Runs(6.0f, 0.06f, 0.01f), IDS_AC_RISK},
    };
    for (const RiskCase& c : risks)
        EXPECT_EQ(RunRiskTextId(c.ac, c.r.runTable), c.text);

    struct CapacityCase {
        float capacity, shown;
        unsigned category;
    };
    // Both bounds belong to the worse category: 4.5 is middle and 2.5 is high. Capacities that are
    // negative or far too large are shown as 0.
    const CapacityCase capacities[] = {
        {4.6f, 4.6f, IDS_CAPACITY_LOW_RISK},     {4.5f, 4.5f, IDS_CAPACITY_MIDDLE_RISK},
        {2.6f, 2.6f, IDS_CAPACITY_MIDDLE_RISK},  {2.5f, 2.5f, IDS_CAPACITY_HIGH_RISK},
        {12000.0f, 0.0f, IDS_CAPACITY_HIGH_RISK}, {-3.0f, 0.0f, IDS_CAPACITY_HIGH_RISK},
    };
    for (const CapacityCase& c : capacities) {
        EXPECT_EQ(ShownCapacity(c.capacity), c.shown);
        // The category is looked up from the shown value, not the raw one. That is why 12000 ends
        // as high risk: it becomes 0 first, and 0 lies below 2.5.
        EXPECT_EQ(CapacityCategoryTextId(ShownCapacity(c.capacity)), c.category) << c.capacity;
    }
}

TEST(DcRules, ChartAxesAndCurvePoints)
{
    // An all-zero result must still give usable axes, so fixed ranges with a step above zero are
    // expected here.
    DcAcResult empty{};
    EXPECT_EQ(HistogramYAxis(empty).Max, 100);
    EXPECT_EQ(HistogramYAxis(empty).Step, 20);
    EXPECT_EQ(HistogramXAxis(empty).Max, 1000);
    EXPECT_EQ(HistogramXAxis(empty).Step, 200);
    DcAcResult filled{};
    // One filled bin is enough to set the height: 230 is rounded up to 300.
    filled.histogram[7] = 230;
    filled.rangeLower = 600;
    filled.rangeUpper = 1100;
    EXPECT_EQ(HistogramYAxis(filled).Max, 300);
    EXPECT_EQ(HistogramXAxis(filled).Max, 1700);
    EXPECT_EQ(CurveYAxis(empty, 5).Min, 0);
    EXPECT_EQ(CurveYAxis(empty, 5).Max, 100);
    EXPECT_FALSE(CurveHasValues(empty, 5));
    DcAcResult flat{};
    std::fill(std::begin(flat.curve), std::end(flat.curve), 1000.0f);
    EXPECT_EQ(CurveYAxis(flat, 5).Min, 1000) << "a flat curve still gets a range";
    EXPECT_EQ(CurveYAxis(flat, 5).Max, 1010);
    EXPECT_EQ(CurveYAxis(flat, 5).Step, 2);
    DcAcResult curve{};
    // The eleven values rise from 812 to 812 + 10 * 7.5 = 887. The axis widens outwards to the
    // tens, 810 to 890, and five steps over that span of 80 give 16.
    for (int i = 0; i < 11; ++i)
        curve.curve[i] = 812.0f + static_cast<float>(i) * 7.5f;
    EXPECT_EQ(CurveYAxis(curve, 5).Min, 810);
    EXPECT_EQ(CurveYAxis(curve, 5).Max, 890);
    EXPECT_EQ(CurveYAxis(curve, 5).Step, 16);
    EXPECT_EQ(CurveXAxis(40).Min, -40);
    EXPECT_EQ(CurveXAxis(40).Step, 8);

    struct PointCase {
        int half;
        int step;
        int blueDc[3];
        int blueAc[3];
    };
    // Blue indexes are counted in steps from the anchor, which lies at index `half`. Deceleration
    // marks -2, -1 and +1 steps, acceleration the mirror image -1, +1 and +2. For half 40 with
    // step 8 that gives 24, 32, 48 and 32, 48, 56.
    const PointCase points[] = {{5, 1, {3, 4, 6}, {4, 6, 7}}, {40, 8, {24, 32, 48}, {32, 48, 56}}};
    for (const PointCase& c : points) {
        const std::vector<int> shown = CurvePoints(c.half);
        ASSERT_EQ(shown.size(), 11u);
        for (size_t k = 0; k < shown.size(); ++k)
            EXPECT_EQ(shown[k], static_cast<int>(k) * c.step);
        for (const bool ac : {false, true}) {
            std::vector<int> blue;
            for (const int i : shown) {
                // The mark is asked for by curve index, not by the point's place among the eleven.
                // Mark 1 must appear at the anchor and nowhere else; mark 2 is collected as blue.
                const int mark = CurvePointMark(i, c.half, ac);
                EXPECT_EQ(mark == 1, i == c.half);
                if (mark == 2)
                    blue.push_back(i);
            }
            const int* want = ac ? c.blueAc : c.blueDc;
            EXPECT_EQ(blue, std::vector<int>(want, want + 3)) << c.half << " " << ac;
        }
    }
}

// A result with every value told apart by `seed`.
SDCACResult Result(float seed)
{
    SDCACResult r;
    for (int i = 0; i < kCapacityMaxWindow; ++i)
        r.Result.curve[i] = 800.0f + seed + static_cast<float>(i % 9) * 5.0f;
    r.Result.rangeLower = 600;
    r.Result.rangeUpper = 1100;
    for (int i = 0; i < kCapacityBins; ++i)
        r.Result.histogram[i] = (i * 37) % 120;
    r.Result.anchorCount = 1000;
    r.Result.capacity = seed;
    // The runs differ in the third decimal, the last one the page prints, so a text such as 4.009
    // names both the seed 4 and run index 9.
    for (int i = 0; i < kCapacityRuns; ++i)
        r.Result.runTable[i] = seed + static_cast<float>(i) / 1000.0f;
    return r;
}

// Fixture for the page tests. A test that wants non-zero values calls WriteResults once its page
// is set up, then changes the half window so that the page shows them.
class DcPage : public ZeroCase {
protected:
    // The page's own run left zero records; the test's results replace them.
    static void WriteResults()
    {
        // These are the eight half windows the page offers. Each gets its own seed, positive for
        // deceleration and negative for acceleration: half 10 gives 3 + 1 = 4 and -6 - 1 = -7.
        for (int half = 5; half <= 40; half += 5) {
            (*CHolterDataManager::GetInstance()->GetDCRst())[half] = Result(3.0f + half / 10.0f);
            (*CHolterDataManager::GetInstance()->GetACRst())[half] = Result(-6.0f - half / 10.0f);
        }
    }
};

TEST_F(DcPage, ModesAndHalfWindowsShowTheirOwnResults)
{
    const ModulePageFactory factory = GetPanelPageFactory(PANEL_DC);
    ASSERT_TRUE(static_cast<bool>(factory));
    // The panel is declared before the module, so even when an ASSERT returns early the module is
    // destroyed first, while its parent widget still exists.
    QWidget panel;
    panel.resize(1200, 760);
    std::unique_ptr<IModulePage> made = factory(&panel);
    auto* page = qobject_cast<CVelmoraDCDlgNew*>(made->Window());
    ASSERT_NE(page, nullptr);
    page->setGeometry(0, 0, 1200, 760);
    panel.show();
    Deliver();
    EXPECT_EQ(page->HalfWindow(), 5);
    EXPECT_EQ(page->Mode(), CVelmoraDCDlgNew::MODE_DC);
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetDCRst()->size(), 8u) << "the page ran the runner";
    EXPECT_EQ(page->RunText(0), QStringLiteral("0.000"));
    // Zero records give opposite verdicts: DR4 = 0 is within 0.05 and reads as low risk, while a
    // capacity of 0 falls in the high-risk category below.
    EXPECT_EQ(page->RiskText(), QStringLiteral("DR低危"));
    EXPECT_EQ(page->CapacityText(), QStringLiteral("DC=0.00 ms 高危"));
    EXPECT_FALSE(platform::ui::FindChildById(page, IDC_DC_PRINT)->isVisible());

    WriteResults();
    // Changing the index makes the page read the maps again. Half 10 carries the seeds 4 and -7,
    // which the texts below repeat.
    page->HalfBox()->setCurrentIndex(1);  // L = 10
    EXPECT_EQ(page->HalfWindow(), 10);
    EXPECT_EQ(page->RunText(0), QStringLiteral("4.000"));
    EXPECT_EQ(page->RunText(9), QStringLiteral("4.009"));
    EXPECT_EQ(page->RiskText(), QStringLiteral("DR高危")) << "DR2 4.001";
    EXPECT_EQ(page->CapacityText(), QStringLiteral("DC=4.00 ms 中危"));
    page->OnMode(CVelmoraDCDlgNew::MODE_AC);
    EXPECT_EQ(page->RunText(0), QStringLiteral("-7.000"));
    EXPECT_EQ(page->RiskText(), QStringLiteral("AC无DR分级"));
    EXPECT_EQ(page->CapacityText(), QStringLiteral("AC=0.00 ms 高危")) << "a negative capacity shows 0";
    EXPECT_EQ(platform::ui::FindChildById<QLabel>(page, IDC_DC_RUN_CAPTION)->text(), QStringLiteral("加速力DR"));
    // The count is taken after the mode change but before the pending messages are delivered, so
    // the increase must come from the delivered redraw.
    const int before = page->ChartDrawings();
    Deliver();
    EXPECT_GT(page->ChartDrawings(), before) << "message 1025 redraws the charts";
    Grab(page, QStringLiteral("dc_page_ac"));
    page->OnMode(CVelmoraDCDlgNew::MODE_DC);
    Deliver();
    EXPECT_EQ(page->RunText(0), QStringLiteral("4.000"));
    EXPECT_EQ(page->CapacityText(), QStringLiteral("DC=4.00 ms 中危"));
    EXPECT_EQ(platform::ui::FindChildById<QLabel>(page, IDC_DC_RUN_CAPTION)->text(), QStringLiteral("减速力DR"));

    // The curve of L = 10: eleven points two apart, red at the anchor, blue at 6, 8 and 12.
    const QImage image = Grab(page, QStringLiteral("dc_page"));
    const auto& points = page->CurvePointsDrawn();
    ASSERT_EQ(points.size(), 11u);
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(points[k].Index, static_cast<int>(k) * 2);
        // The plot is widened by one pixel on each side so that a point rounded onto its border
        // still counts as inside.
        EXPECT_TRUE(page->CurvePlot().adjusted(-1, -1, 1, 1).contains(points[k].X, points[k].Y));
    }
    EXPECT_EQ(points[5].Mark, 1);
    // Marks go no higher than 2, so a sum of 6 means that all three points are blue.
    EXPECT_EQ(points[3].Mark + points[4].Mark + points[6].Mark, 6);
    EXPECT_GT(CountColour(image, RGB(0, 0, 255), page->CurvePlot()), 0);
    EXPECT_GT(CountColour(image, RGB(255, 0, 0), page->HistogramPlot()), 0) << "the bars";
    made.reset();
}

TEST_F(DcPage, EmptyResultsDrawAxesOnly)
{
    CVelmoraDCDlgNew page;
    page.resize(1200, 760);
    // This page is made without the factory, so the test has to run the dialog's initialisation
    // itself before showing it.
    page.OnInitDialog();
    page.show();
    Deliver();
    const QImage image = Grab(&page, QStringLiteral("dc_page_empty"));
    // A curve of zeros counts as having no values, so not even the anchor point is drawn.
    EXPECT_TRUE(page.CurvePointsDrawn().empty());
    EXPECT_EQ(CountColour(image, RGB(255, 0, 0), page.HistogramPlot()), 0);
    // The search area reaches five pixels further left and down, because the axis lines may lie
    // just outside the plot.
    EXPECT_GT(CountColour(image, RGB(0, 40, 99), page.HistogramPlot().adjusted(-5, 0, 0, 5)), 0) << "the axes";
}

TEST_F(DcPage, MinutePickMovesTheBrowserOnlyAndTheFullBrowserHidesTheCharts)
{
    CVelmoraDCDlgNew page;
    page.resize(1200, 760);
    page.OnInitDialog();
    page.show();
    Deliver();
    // Read only after Deliver, so that drawings caused by opening the page are not mistaken for a
    // reaction to the minute pick.
    const int drawn = page.ChartDrawings();
    intptr_t result = -1;
    EXPECT_TRUE(page.OnWindowMessage(holter_review::WM_HOLTER_HRTREND_SELECT, 0, 17, result));
    Deliver();
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    int expected = 0;
    CGlobe::Time2Point(expected, CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), 17 * 60000), begin, kRate);
    // Pins the conversion itself: 17 minutes must come out as 17 * 60 seconds of samples.
    // Otherwise the next check would only compare two results of the same function.
    EXPECT_EQ(expected, 17 * 60 * kRate);
    EXPECT_EQ(page.Browser()->m_nPosition, expected);
    EXPECT_EQ(page.Minute(), 17);
    EXPECT_EQ(page.ChartDrawings(), drawn) << "a minute pick does not redraw the charts";

    // A first parameter of 0 gives the browser the whole page, and 1 brings the charts back. The
    // forced repaint shows that hidden charts stay undrawn even when the page paints.
    page.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 0, 0, result);
    page.repaint();
    Deliver();
    EXPECT_EQ(page.ChartDrawings(), drawn);
    EXPECT_FALSE(page.Trend()->isVisible());
    EXPECT_FALSE(page.HalfBox()->isVisible());
    EXPECT_EQ(page.Browser()->geometry(), page.rect());
    page.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1, 0, result);
    page.repaint();
    Deliver();
    EXPECT_GT(page.ChartDrawings(), drawn);
    EXPECT_TRUE(page.Trend()->isVisible());
}

// Printing through the real print frame and the report's page set: one portrait page. The report
// leaves a chart rectangle only when the case has hourly records; the charts go inside it, and
// nothing is drawn without one.
TEST_F(DcPage, PrintsOnePortraitPageWithTheChartsInsideTheReportsRectangle)
{
    intptr_t result = 0;
    CVelmoraDCDlgNew page;
    page.resize(1200, 760);
    page.OnInitDialog();
    page.show();
    WriteResults();
    page.HalfBox()->setCurrentIndex(1);
    EXPECT_TRUE(page.OnWindowMessage(2026, 0, 0, result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(page.OnWindowMessage(2027, 0, 0, result));
    EXPECT_EQ(result, 1);

    // The case without hours must come first, because the hourly records added in the second turn
    // stay in the engine's store.
    for (const bool hours : {false, true}) {
        if (hours)
            for (int h = 0; h < 2; ++h) {
                SHourHRInfo hour;
                hour.Position = h * 3600 * kRate + 64;
                hour.Beats = 4200;
                hour.MeanHR = 70, hour.MinHR = 55, hour.MaxHR = 95;
                CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
            }
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("dc.pdf"));
        const PdfPrinting printing(pdf);
        // Taken before the preview opens, so drawing in the preview counts as well as drawing on
        // the printer.
        const int drawn = page.ChartDrawings();
        page.OnPreview();
        CPreviewPrint* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->PageCount(), 1u);
        if (hours)
            preview->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/dc_print_preview.png")));
        preview->OnPreviewPrint();
        // Carries out pending deferred deletions now, since no event loop runs here to do it. Do
        // not use `preview` after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_LT(sizes[0].width(), sizes[0].height());
        const RECT charts = page.LastPrintRect();
        if (!hours) {
            EXPECT_TRUE(charts.right <= charts.left || charts.bottom <= charts.top);
            EXPECT_EQ(page.ChartDrawings(), drawn) << "nothing is drawn into an empty rectangle";
            continue;
        }
        ASSERT_GT(charts.right, charts.left);
        ASSERT_GT(charts.bottom, charts.top);
        EXPECT_GT(page.ChartDrawings(), drawn);
        // RECT excludes its right and bottom edges, whereas a QRect built from two points includes
        // both corners, hence the - 1.
        const QRect inside(QPoint(charts.left, charts.top), QPoint(charts.right - 1, charts.bottom - 1));
        EXPECT_TRUE(inside.contains(page.HistogramPlot()));
        EXPECT_TRUE(inside.contains(page.CurvePlot()));
        EXPECT_EQ(page.CurvePointsDrawn().size(), 11u);
        for (const auto& p : page.CurvePointsDrawn())
            EXPECT_TRUE(inside.contains(p.X, p.Y));
        // The plot's 10 mm left margin in the printer's millimetres (at least 300 dpi), not the
        // screen's 38 pixels.
        EXPECT_GE(page.HistogramPlot().left() - charts.left, 118);
        // The same page object draws to screen and printer, so the printer's scale must not stay
        // behind. At 96 dpi the screen has about 3.78 pixels per millimetre.
        EXPECT_NEAR(page.PixelsPerMm(), 96 / 25.4, 0.01) << "the screen's scale again after printing";
    }
}

}  // namespace
