// The DFA graph on hand-made nonlinear results: axes around the points with a unit margin, axes of
// an all-zero result, points and fitted lines only when the DFA part was computed, and an invalid
// segment keeping the axes.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVDFAWave.h>
#include <HolterRhythm/DlgHRVNolineMain.h>
#include <HolterRhythm/DlgLorenzRRPoint.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A segment whose ln n run evenly from 1.2 to 3.9 and ln F(n) from 0.1 to 2.3.
HHRV_Out_Parameter Dfa(int flag)
{
    HHRV_Out_Parameter r{};
    HHRV_Nonlinear_para& n = r.Nonlinear;
    n.DFA_Count = flag;
    for (int i = 0; i < kDfaSizes; ++i) {
        n.DFA_LogN[i] = 1.2f + 2.7f * static_cast<float>(i) / (kDfaSizes - 1);
        n.DFA_LogF[i] = 0.1f + 2.2f * static_cast<float>(i) / (kDfaSizes - 1);
    }
    const float lines[8] = {1.2f, 2.5f, 0.1f, 1.2f, 2.5f, 3.9f, 1.2f, 2.3f};
    std::copy(std::begin(lines), std::end(lines), n.DFA_Lines);
    n.DFA_Alpha1 = 0.85f;
    n.DFA_Alpha2 = 0.81f;
    n.RQA_Lmax = 17;
    return r;
}

class HrvDfaTest : public testing::Test {
protected:
    void SetUp() override
    {
        CHolterDataManager::GetInstance()->GetHRVRst()->Clear();
        parent.resize(800, 700);
    }

    CDlgHRVDFAWave* Make(int segment)
    {
        graph = std::make_unique<CDlgHRVDFAWave>();
        graph->m_nSegment = segment;
        graph->resize(590, 600);
        graph->Create(&parent);
        parent.show();
        graph->show();
        return graph.get();
    }

    // Pixels of the chart's inner area (x 51.., y ..259) drawn in `colour`.
    int Count(COLORREF colour)
    {
        graph->repaint();
        const QImage image = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 40; y < 259; ++y)
            for (int x = 51; x < 560; ++x)
                n += image.pixel(x, y) == rhythmtest::Rgb(colour) ? 1 : 0;
        return n;
    }

    QWidget parent;
    std::unique_ptr<CDlgHRVDFAWave> graph;
};

}  // namespace

TEST_F(HrvDfaTest, AxesSurroundThePointsAndTheCurveNeedsTheDfaFlag)
{
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Dfa(kDfaSizes));
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Dfa(0));
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});

    CDlgHRVDFAWave* g = Make(0);
    EXPECT_EQ(g->m_strTitle, QStringLiteral("DFA分析"));
    EXPECT_NEAR(g->m_fXMin, 0.2f, 1e-5);
    EXPECT_NEAR(g->m_fXMax, 4.9f, 1e-5);
    EXPECT_NEAR(g->m_fXStep, 1.175f, 1e-5);
    EXPECT_NEAR(g->m_fYMin, -0.9f, 1e-5);
    EXPECT_NEAR(g->m_fYMax, 3.3f, 1e-5);
    EXPECT_NEAR(g->m_fYStep, 1.05f, 1e-5);
    EXPECT_GT(Count(RGB(200, 0, 0)), 61);
    EXPECT_GT(Count(RGB(0, 255, 0)), 0);
    EXPECT_GT(Count(RGB(255, 255, 0)), 0);
    rhythmtest::Grab(g, QStringLiteral("hrv-dfa"));

    // Flag 0: the axes follow the arrays, nothing else is drawn.
    g->m_nSegment = 1;
    g->InitData();
    EXPECT_NEAR(g->m_fXMin, 0.2f, 1e-5);
    EXPECT_EQ(Count(RGB(200, 0, 0)), 0);
    EXPECT_EQ(Count(RGB(0, 255, 0)), 0);

    // An all-zero result: axes from -1 to 1 in steps of 0.5.
    g->m_nSegment = 2;
    g->InitData();
    EXPECT_FLOAT_EQ(g->m_fXMin, -1.0f);
    EXPECT_FLOAT_EQ(g->m_fXMax, 1.0f);
    EXPECT_FLOAT_EQ(g->m_fXStep, 0.5f);
    EXPECT_FLOAT_EQ(g->m_fYMin, -1.0f);
    EXPECT_FLOAT_EQ(g->m_fYStep, 0.5f);

    // A segment past the results keeps the axes.
    g->m_nSegment = 3;
    g->InitData();
    EXPECT_FLOAT_EQ(g->m_fXMin, -1.0f);
    EXPECT_EQ(Count(RGB(200, 0, 0)), 0);
}

TEST_F(HrvDfaTest, NonlinearSubPageHoldsTwoWindowPlotsAndTheGraphInThirds)
{
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Dfa(kDfaSizes));
    CHolterHRVDataManager::GetInstance()->GetSrtRRPeriod_N() = {{800, 820, 1000, 1200}, {820, 790, 1200, 1400}};

    CDlgHRVNolineMain page;
    page.resize(1200, 600);
    page.Create(&parent);
    parent.show();
    page.show();
    ASSERT_NE(page.RRPlot(), nullptr);
    ASSERT_NE(page.DifferencePlot(), nullptr);
    ASSERT_NE(page.Dfa(), nullptr);
    EXPECT_EQ(page.RRPlot()->geometry(), QRect(0, 0, 400, 600));
    EXPECT_EQ(page.DifferencePlot()->geometry(), QRect(400, 0, 400, 600));
    EXPECT_EQ(page.Dfa()->geometry(), QRect(800, 0, 400, 600));
    EXPECT_EQ(page.RRPlot()->Kind(), -1);
    EXPECT_EQ(page.DifferencePlot()->Kind(), 4);
    EXPECT_EQ(page.RRPlot()->DataPoints().size(), 2u);

    // Segment 0 is all zeros (axes -1..1, nothing drawn); segment 1 brings its own axes.
    EXPECT_FLOAT_EQ(page.Dfa()->m_fXMin, -1.0f);
    page.SetSegment(1);
    EXPECT_EQ(page.Dfa()->m_nSegment, 1);
    EXPECT_NEAR(page.Dfa()->m_fXMin, 0.2f, 1e-5);
    // A refresh repaints without new axes.
    CHolterDataManager::GetInstance()->GetHRVRst()->Clear();
    page.UpdateWnd();
    EXPECT_NEAR(page.Dfa()->m_fXMin, 0.2f, 1e-5);
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Dfa(kDfaSizes));
    rhythmtest::Grab(&page, QStringLiteral("hrv-nonlinear"));
    CHolterHRVDataManager::GetInstance()->GetSrtRRPeriod_N().clear();
}
