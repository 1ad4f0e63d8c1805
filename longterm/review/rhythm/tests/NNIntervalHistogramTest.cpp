// The NN-interval histogram on hand-made histograms: the selection from drags in either
// direction and from a click, its text, the bars (clipping, gaps) and the selection after a
// resize.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgNNIntervalHistogram.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QRgb kBar = 0xFFFF0000;
constexpr QRgb kSelection = 0xFFA7F4FA;

class HistogramTest : public testing::Test {
protected:
    void SetUp() override
    {
        CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
        for (HolterHistogram* h : {&data->GetNNIntvalData(), &data->GetNNDiffirenceData(), &data->GetDayNNIntvalData(),
                                   &data->GetNightNNIntvalData(), &data->GetSrtNNIntvalData()})
            h->clear();
        parent.resize(800, 600);
    }

    CDlgNNIntervalHistogram* Make(int kind, int width, int height, int period = 0, int shortTerm = 0)
    {
        view = std::make_unique<CDlgNNIntervalHistogram>();
        view->m_nTotal = 0;
        view->m_nKind = kind;
        view->m_nPeriod = period;
        view->m_nShortTerm = shortTerm;
        view->Create(IDD_EVENT_HISTOGRAM, &parent);
        view->setGeometry(0, 0, width, height);
        parent.show();
        view->show();
        return view.get();
    }

    QWidget parent;
    std::unique_ptr<CDlgNNIntervalHistogram> view;
};

}  // namespace

TEST_F(HistogramTest, DragSelectsTheSameBinsEitherWayAndShowsTheirRange)
{
    HolterHistogram& h = CHolterHRVDataManager::GetInstance()->GetNNIntvalData();
    h = {{18, 1000}, {19, 5}, {30, 7}, {38, 11}, {39, 2000}};
    CDlgNNIntervalHistogram* v = Make(3, 580, 380);
    EXPECT_EQ(v->m_strTitle, QStringLiteral("NN间期直方图"));
    // Before any drag the bins are negative: nothing is selected.
    EXPECT_LT(v->m_nFirstBin, 0);
    EXPECT_TRUE(v->SelectionText().isEmpty());

    for (const auto& [from, to] : {std::pair{100, 150}, std::pair{150, 100}}) {
        rhythmtest::Drag(v, {QPoint(from, 200), QPoint(125, 210), QPoint(to, 220)});
        EXPECT_EQ(v->m_nFirstBin, 19);
        EXPECT_EQ(v->m_nLastBin, 38);
        EXPECT_EQ(v->m_nTotal, 23);
        EXPECT_EQ(v->SelectionText(), QStringLiteral("148.4375 - 304.6875ms（共23个心搏）"));
    }
    rhythmtest::Grab(v, QStringLiteral("nn-histogram-selection"));

    // Positions at x 51 or less start no drag.
    rhythmtest::Drag(v, {QPoint(40, 200), QPoint(300, 200)});
    EXPECT_EQ(v->m_nFirstBin, 19);

    // A resize keeps the pixel positions and selects the bins now under them.
    v->resize(80 + 192 * 4, 380);
    EXPECT_EQ(v->m_nDragStartX, 150);
    EXPECT_EQ(v->m_nDragEndX, 100);
    EXPECT_EQ(v->m_nFirstBin, 12);
    EXPECT_EQ(v->m_nLastBin, 25);
    EXPECT_EQ(v->m_nTotal, 1005);
}

TEST_F(HistogramTest, AClickSelectsOneBinAtLeastOnePixelWide)
{
    CHolterHRVDataManager::GetInstance()->GetNNIntvalData() = {{40, 3}};
    for (const int width : {80 + 192 / 2, 80 + 192 * 3}) {  // half a pixel and three pixels a bin
        SCOPED_TRACE(width);
        CDlgNNIntervalHistogram* v = Make(3, width, 380);
        const int x = 50 + static_cast<int>(40.5f * v->m_fXScale);
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(x, 200));
        EXPECT_EQ(v->m_nFirstBin, v->m_nLastBin);
        const QImage image = rhythmtest::Grab(v, QStringLiteral("nn-histogram-click-%1").arg(width));
        int highlighted = 0;
        for (int px = 0; px < image.width(); ++px)
            highlighted += image.pixel(px, 60) == kSelection;
        EXPECT_GE(highlighted, 1);
        EXPECT_LE(highlighted, std::max(1, static_cast<int>(v->m_fXScale)));
    }
}

TEST_F(HistogramTest, BarsClipAtTheTopAndGetAGapFromTwoPixels)
{
    // Bins 10 and 11 next to each other; bin 20 far above the y maximum.
    CHolterHRVDataManager::GetInstance()->GetNNIntvalData() = {{10, 5000}, {11, 5000}, {20, 25000}};
    const struct {
        int width;
        bool gap;
    } cases[] = {{80 + 192 + 96, false}, {80 + 192 * 2, true}, {80 + 192 * 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CDlgNNIntervalHistogram* v = Make(3, c.width, 380);
        const QImage image = rhythmtest::Grab(v, QStringLiteral("nn-histogram-bars-%1").arg(c.width));
        const RECT p = v->PlotRect();
        const int row = p.bottom - 5;
        const float xs = v->m_fXScale;
        const float g = xs >= 2.0f ? 1.0f : 0.0f;
        // From the first pixel of bin 10 to the last of bin 11, as the bars are laid out.
        const int first = static_cast<int>(51.0f + 10.0f * xs);
        const int last = static_cast<int>(static_cast<float>(static_cast<int>(51.0f + 11.0f * xs)) + xs - g) - 1;
        int gaps = 0;
        for (int x = first; x <= last; ++x)
            gaps += image.pixel(x, row) != kBar;
        EXPECT_EQ(gaps, c.gap ? 1 : 0);
        // The clipped bar reaches the top of the plot and no further.
        const int x20 = static_cast<int>(51.0f + 20.0f * xs);
        EXPECT_EQ(image.pixel(x20, p.top), kBar);
        EXPECT_NE(image.pixel(x20, p.top - 1), kBar);
    }
}

TEST_F(HistogramTest, PresetsTitlesAndSources)
{
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    data->GetDayNNDiffirenceData() = {{128, 9}};
    data->GetSrtNNIntvalData() = {{100, 4}};
    CDlgNNIntervalHistogram* day = Make(4, 580, 380, 1);
    EXPECT_EQ(day->m_strTitle, QStringLiteral("NN间期差值直方图-白天"));
    EXPECT_EQ(day->m_nXMin, -1000);
    EXPECT_EQ(day->m_nYMax, 15000);
    bool has = false;
    EXPECT_EQ(day->GetHistogramData(has), &data->GetDayNNDiffirenceData());
    EXPECT_TRUE(has);
    rhythmtest::Grab(day, QStringLiteral("nn-histogram-day-differences"));

    CDlgNNIntervalHistogram* shortTerm = Make(3, 580, 380, 0, 1);
    shortTerm->SetShortTermAxes();
    EXPECT_EQ(shortTerm->m_nYMax, 100);
    EXPECT_EQ(shortTerm->m_nYStep, 10);
    EXPECT_FLOAT_EQ(shortTerm->m_fYScale, 3.0f);
    EXPECT_EQ(shortTerm->GetHistogramData(has), &data->GetSrtNNIntvalData());
    rhythmtest::Grab(shortTerm, QStringLiteral("nn-histogram-short-term"));

    // Another kind or period has no data: nothing is summed.
    CDlgNNIntervalHistogram* none = Make(5, 580, 380);
    EXPECT_EQ(none->GetHistogramData(has), nullptr);
    EXPECT_FALSE(has);
    CDlgNNIntervalHistogram* noPeriod = Make(3, 580, 380, 7);
    rhythmtest::Drag(noPeriod, {QPoint(60, 100), QPoint(500, 100)});
    EXPECT_EQ(noPeriod->m_nTotal, 0);
}
