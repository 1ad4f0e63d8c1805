// The power spectrum graph and the frequency-domain sub-page on hand-made spectra: the rounded y
// axis, the band colours at and between the band limits, the scale of the window, an invalid
// segment keeping the axes and drawing no curve, and the two graphs of the sub-page.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVPSDWave.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255),
                   kGreen = RGB(0, 255, 0);

// A segment whose Welch and AR spectra have a line of `power` at each frequency.
HHRV_Out_Parameter Spectra(const std::vector<float>& freq, float power, float largest)
{
    // FreqCount is what makes a segment count as valid here; the invalid-segment test takes a
    // filled record and sets just this field to 0.
    HHRV_Out_Parameter r{};
    r.Fredomain.FreqCount = kHrvSpectrumPoints;
    for (HHRV_Spectrum_para* s : {&r.Fredomain.Welch, &r.Fredomain.AR}) {
        for (size_t j = 0; j < freq.size(); ++j) {
            s->Freq[j] = freq[j];
            s->PSD[j] = power;
        }
        s->Count = static_cast<int>(freq.size());
        // The largest power is passed separately from the line height, so a test can tell which
        // one sets the axis: lines of 12000 with a largest of 12345 must give 13000.
        s->PSDMax = largest;
        s->TP = 1234.5f;
        s->LF_HF = 1.25f;
    }
    return r;
}

class HrvSpectrumTest : public testing::Test {
protected:
    void SetUp() override
    {
        CHolterDataManager::GetInstance()->GetHRVRst()->Clear();
        parent.resize(1200, 700);
    }

    // Spectrum and segment are set before Create because the tests read the title and axis right
    // after this call. A further call replaces the graph and leaves the earlier pointer dangling.
    CDlgHRVPSDWave* Make(int spectrum, int segment, int width, int height)
    {
        graph = std::make_unique<CDlgHRVPSDWave>();
        graph->m_nSpectrum = spectrum;
        graph->m_nSegment = segment;
        graph->resize(width, height);
        graph->Create(&parent);
        parent.show();
        graph->show();
        return graph.get();
    }

    QWidget parent;
    std::unique_ptr<CDlgHRVPSDWave> graph;
};

}  // namespace

// The value is cut to its first two digits and one is added, so even an exact 13000 moves up to
// 14000. The step is a quarter of the maximum in whole numbers: 58 gives 14. For 0 the quarter of
// 1 would be 0, and the step is held at 1.
TEST(HrvAxisTest, LargestPowerRoundsUpToTheNextStepOfItsSecondDigit)
{
    struct Case {
        int largest, max, step;
    };
    for (const Case& c : {Case{12345, 13000, 3250}, Case{13000, 14000, 3500}, Case{57, 58, 14}, Case{0, 1, 1},
                          Case{7, 8, 2}, Case{999, 1000, 250}}) {
        const SHrvAxis axis = HrvRoundedAxis(c.largest);
        EXPECT_EQ(axis.max, c.max) << c.largest;
        EXPECT_EQ(axis.step, c.step) << c.largest;
    }
}

// The bands exclude their limits: 0.02 is red, 0.1 yellow and 0.45 green, while 0, 0.04, 0.15 and
// 0.4 fall through to blue. Blue is also the colour between 0.15 and 0.4, so 0.3 looks the same as
// a limit.
TEST(HrvAxisTest, BandLimitsThemselvesAreBlue)
{
    struct Case {
        float f;
        COLORREF colour;
    };
    for (const Case& c : {Case{0.0f, kBlue}, Case{0.02f, kRed}, Case{0.04f, kBlue}, Case{0.1f, kYellow},
                          Case{0.15f, kBlue}, Case{0.3f, kBlue}, Case{0.4f, kBlue}, Case{0.45f, kGreen}})
        EXPECT_EQ(HrvBandColour(c.f, 0.04f, 0.15f, 0.4f), c.colour) << c.f;
}

TEST_F(HrvSpectrumTest, DrawsColouredLinesOnTheAxesOfTheLargestPower)
{
    const std::vector<float> freq = {0.0f, 0.02f, 0.04f, 0.1f, 0.15f, 0.3f, 0.4f, 0.45f};
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Spectra(freq, 12000.0f, 12345.0f));

    CDlgHRVPSDWave* g = Make(HRV_SPECTRUM_WELCH, 0, 590, 600);
    EXPECT_EQ(g->m_strTitle, QStringLiteral("Welch功率谱"));
    EXPECT_EQ(g->m_nYMax, 13000);
    EXPECT_EQ(g->m_nYStep, 3250);
    EXPECT_FLOAT_EQ(g->m_fXScale, 1000.0f);
    // The chart is 220 pixels high for 13000, so a line of 12000 rises about 203 pixels, well past
    // the row sampled below.
    EXPECT_FLOAT_EQ(g->m_fYScale, 220.0f / 13000.0f);

    g->repaint();
    const QImage shown = rhythmtest::Grab(g, QStringLiteral("hrv-spectrum-welch"));
    // The chart's inner left edge is x 61 and its inner bottom y 259; each line runs up from there.
    const COLORREF colours[] = {kBlue, kRed, kBlue, kYellow, kBlue, kBlue, kBlue, kGreen};
    // Row 250 lies nine pixels above the bottom, where each line must pass. The frequency 0.1
    // lands at x 61 + 100 = 161.
    for (size_t j = 0; j < freq.size(); ++j) {
        const int x = 61 + static_cast<int>(freq[j] * 1000.0f);
        EXPECT_EQ(shown.pixel(x, 250), rhythmtest::Rgb(colours[j])) << freq[j];
    }
    // Between lines the chart is white.
    EXPECT_EQ(shown.pixel(131, 250), rhythmtest::Rgb(RGB(255, 255, 255)));
}

TEST_F(HrvSpectrumTest, AnInvalidSegmentKeepsTheAxesAndDrawsNoCurve)
{
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Spectra({0.1f}, 50.0f, 57.0f));
    HHRV_Out_Parameter noSpectrum = Spectra({0.1f}, 5000.0f, 5000.0f);
    // If this segment were used, its largest power of 5000 would turn the axis into 5100, so an
    // axis that stays at 58 shows it was passed over.
    noSpectrum.Fredomain.FreqCount = 0;
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(noSpectrum);

    CDlgHRVPSDWave* g = Make(HRV_SPECTRUM_AR, 0, 590, 600);
    EXPECT_EQ(g->m_strTitle, QStringLiteral("AR功率谱"));
    EXPECT_EQ(g->m_nYMax, 58);
    EXPECT_EQ(g->m_nYStep, 14);
    // Segment 1 is present but invalid, 2 is past the end and -1 is before the start. In each case
    // the axis read from segment 0 must survive InitData.
    for (int segment : {1, 2, -1}) {
        g->m_nSegment = segment;
        g->InitData();
        EXPECT_EQ(g->m_nYMax, 58) << segment;
        EXPECT_EQ(g->m_nYStep, 14) << segment;
        g->repaint();
        const QImage shown = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // x 161 is where the line at 0.1 would stand if a curve were drawn.
        EXPECT_EQ(shown.pixel(161, 250), rhythmtest::Rgb(RGB(255, 255, 255))) << segment;
        // No values beneath the chart either.
        EXPECT_EQ(rhythmtest::CountNot(shown.copy(30, 310, 530, 280), RGB(245, 246, 250)), 0) << segment;
    }
    rhythmtest::Grab(g, QStringLiteral("hrv-spectrum-invalid"));
}

TEST_F(HrvSpectrumTest, FrequencySubPageSplitsItsWidthAndFollowsTheSegment)
{
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Spectra({0.1f, 0.2f}, 100.0f, 100.0f));
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Spectra({0.1f, 0.2f}, 12000.0f, 12345.0f));

    CDlgHRVFreDomainMain page;
    page.resize(1000, 600);
    page.Create(&parent);
    parent.show();
    page.show();
    ASSERT_NE(page.Welch(), nullptr);
    ASSERT_NE(page.AR(), nullptr);
    EXPECT_EQ(page.Welch()->geometry(), QRect(0, 0, 500, 600));
    EXPECT_EQ(page.AR()->geometry(), QRect(500, 0, 500, 600));
    EXPECT_EQ(page.Welch()->m_nSpectrum, HRV_SPECTRUM_WELCH);
    EXPECT_EQ(page.AR()->m_nSpectrum, HRV_SPECTRUM_AR);
    // The first segment's largest power of 100 rounds up to 110, since a round value still moves
    // one step.
    EXPECT_EQ(page.Welch()->m_nYMax, 110);

    page.SetSegment(1);
    EXPECT_EQ(page.Welch()->m_nSegment, 1);
    EXPECT_EQ(page.AR()->m_nYMax, 13000);
    rhythmtest::Grab(&page, QStringLiteral("hrv-frequency-domain"));

    // A new analysis of the same segment is read at the refresh.
    HHRV_Out_Parameter* r = nullptr;
    // GetAt hands back a pointer into the store, so the edit below changes the stored segment
    // itself.
    CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(1, nullptr, &r);
    ASSERT_NE(r, nullptr);
    r->Fredomain.AR.PSDMax = 57.0f;
    page.UpdateWnd();
    // Only the AR maximum was edited, so Welch staying at 13000 shows that each graph reads its
    // own spectrum.
    EXPECT_EQ(page.AR()->m_nYMax, 58);
    EXPECT_EQ(page.Welch()->m_nYMax, 13000);
}
