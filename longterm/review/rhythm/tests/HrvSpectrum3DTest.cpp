// The three-dimensional spectra on hand-made results: the power axis over all segments, a single
// segment's curve, no curve without results, a whole day of segments, and the sub-page's halves.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVPSDWave3D.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kCurve = RGB(0, 0, 255);

HHRV_Out_Parameter Spectrum(float power)
{
    HHRV_Out_Parameter r{};
    r.Fredomain.FreqCount = kHrvSpectrumPoints;
    for (HHRV_Spectrum_para* s : {&r.Fredomain.Welch, &r.Fredomain.AR}) {
        s->Count = 129;
        for (int j = 0; j < s->Count; ++j) {
            s->Freq[j] = 0.5f * static_cast<float>(j) / 128;
            s->PSD[j] = power * (j % 16 == 8 ? 1.0f : 0.3f);
        }
        s->PSDMax = power;
    }
    return r;
}

class HrvSpectrum3DTest : public testing::Test {
protected:
    void SetUp() override
    {
        CHolterDataManager::GetInstance()->GetHRVRst()->Clear();
        CPatientManager::GetPatientInInstance()->SetBeginTime(
            CVelmoraDateTime(CVelmoraDateTime::MakeTime(45000, (9 * 60 + 37) * 60 * 1000), 0));
        parent.resize(1200, 700);
    }

    CDlgHRVPSD3DWaveMain* Make()
    {
        page = std::make_unique<CDlgHRVPSD3DWaveMain>();
        page->resize(1000, 600);
        page->Create(&parent);
        parent.show();
        page->show();
        return page.get();
    }

    QWidget parent;
    std::unique_ptr<CDlgHRVPSD3DWaveMain> page;
};

}  // namespace

TEST_F(HrvSpectrum3DTest, OneSegmentShowsItsCurveAndNoResultsShowNone)
{
    CDlgHRVPSD3DWaveMain* p = Make();
    EXPECT_EQ(p->Welch()->geometry(), QRect(0, 0, 490, 600));
    EXPECT_EQ(p->AR()->geometry(), QRect(510, 0, 490, 600));
    EXPECT_EQ(p->Welch()->m_nYMax, 1000000);
    p->Welch()->repaint();
    EXPECT_EQ(rhythmtest::CountNot(p->Welch()->grab().toImage(), kCurve),
              p->Welch()->width() * p->Welch()->height());

    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Spectrum(12345.0f));
    p = Make();
    EXPECT_EQ(p->Welch()->m_nYMax, 13000);
    EXPECT_EQ(p->Welch()->m_nYStep, 3250);
    p->Welch()->repaint();
    const QImage shown = p->Welch()->grab().toImage();
    EXPECT_LT(rhythmtest::CountNot(shown, kCurve), shown.width() * shown.height());

    // Resizing keeps the 20-pixel gap.
    p->resize(800, 600);
    EXPECT_EQ(p->AR()->geometry(), QRect(410, 0, 390, 600));
}

TEST_F(HrvSpectrum3DTest, AWholeDayStacksEverySegmentAlongTheTimeAxis)
{
    for (int s = 0; s < kHrvSegmentsPerDay; ++s)
        CHolterDataManager::GetInstance()->GetHRVRst()->Add(Spectrum(1000.0f + static_cast<float>(s % 50) * 100.0f));
    CDlgHRVPSD3DWaveMain* p = Make();
    CDlgHRVPSDWave3D* g = p->Welch();
    EXPECT_EQ(g->m_nYMax, 6000);  // 5900 rounds up
    // The time axis runs from the front face's right end to the top right corner.
    EXPECT_EQ(g->m_nTimeStartX, 60 + (490 - 90) * 3 / 5);
    EXPECT_EQ(g->m_nTimeStartY, 560);
    EXPECT_EQ(g->m_nTimeEndX, 460);
    EXPECT_EQ(g->m_nTimeEndY, (600 - 80) / 3 + 40);
    EXPECT_FLOAT_EQ(g->m_fSegmentDx, static_cast<float>(460 - g->m_nTimeStartX) / 288);
    g->repaint();
    const QImage shown = rhythmtest::Grab(p, QStringLiteral("hrv-spectrum-3d"));
    // The last segment's curve lies at the back, near the end of the time axis.
    const QImage back = shown.copy(g->m_nTimeEndX - 200, g->m_nTimeEndY - 40, 190, 60);
    EXPECT_LT(rhythmtest::CountNot(back, kCurve), back.width() * back.height());
}
