// The overlay on the review kit's day-long case (MIT-BIH 100 and 208 in turn) analysed whole by
// the analysis manager: the V template (208's ventricular beats) listed a page at a time, then
// superimposed in the superposition panel from the engine's overlay data; a band around the two
// highest beats cuts exactly those out, and once the detail dialog has them dropped the remaining
// list reaches the compact Lorenz plot. Pictures of the list, line and density modes are kept.
#include "OverlayTestSupport.h"

#include <HolterReviewKit.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterTemplates/OverlayPointColours.h>
#include <HolterTemplates/OverlayWaveDlg.h>
#include <HolterTemplates/SuperPositionWaveDlg.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/LorenzPlotDlg.h>
#include <HolterPageParts/TileMessages.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using holter_templates::WM_HOLTER_CLASS_BEATS;

// The detail dialog as far as the panel needs it: it keeps what the band took and has the
// overlay drop those beats (after moving them, which is not this test's business).
class Detail : public CVelmoraBaseWnd {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override
    {
        result = 0;
        if (message != WM_HOLTER_CLASS_BEATS || wParam == 0)
            return false;
        taken.push_back(*reinterpret_cast<const std::vector<int>*>(wParam));
        if (panel != nullptr && panel->Overlay() != nullptr)
            panel->Overlay()->RemoveBeats(taken.back());
        return true;
    }
    CSuperPositionWaveDlg* panel = nullptr;
    std::vector<std::vector<int>> taken;
};

// A band that takes exactly two beats: at some column, from the highest amplitude there down to
// the one where the band's two columns hold exactly two beats.
bool FindTwoBeatBand(const COverlayWaveDlg& overlay, int middle, QPoint& from, QPoint& to)
{
    const auto& waves = overlay.BeatWaves();
    if (waves.empty())
        return false;
    const size_t columns = waves.begin()->second.size();
    std::vector<int> amplitudes;
    for (size_t c = 0; c + 1 < columns; ++c) {
        amplitudes.clear();
        for (const auto& [r, samples] : waves)
            if (c < samples.size())
                amplitudes.push_back(samples[c] - overlay.Baselines().at(r));
        std::sort(amplitudes.rbegin(), amplitudes.rend());
        for (size_t k = 1; k < amplitudes.size() && k < 4; ++k) {
            from = QPoint(static_cast<int>(c), middle - amplitudes[0]);
            to = QPoint(static_cast<int>(c) + 1, middle - amplitudes[k]);
            if (from.y() == to.y())
                continue;
            const auto taken = SelectBeatsInRect(waves, overlay.Baselines(), 0, middle, from.x(), from.y(), to.x(),
                                                 to.y());
            if (taken.size() == 2)
                return true;
            if (taken.size() > 2)
                break;
        }
    }
    return false;
}

TEST(OverlayRealCase, VTemplateIsListedSuperimposedAndCutAndTheRestReachesTheLorenzPlot)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    std::vector<int> allV;
    CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(allV, TEMPLATE_V);
    // The V beats of the first copy of record 208 (the day repeats its records, and copies of a
    // beat cannot be told apart by a band).
    const auto piece = std::find_if(kase.Pieces().begin(), kase.Pieces().end(),
                                    [](const holtertest::JoinedPiece& p) { return p.name.find("208") != std::string::npos; });
    ASSERT_NE(piece, kase.Pieces().end());
    std::vector<int> vBeats;
    std::copy_if(allV.begin(), allV.end(), std::back_inserter(vBeats),
                 [&](int r) { return r >= piece->first && r < piece->first + piece->frames; });
    ASSERT_GT(vBeats.size(), 500u);

    // List mode, paged to a beat in the middle of the template.
    {
        CVelmoraBaseWnd page;
        page.resize(420, 620);
        COverlayWaveDlg list;
        list.m_bHostedByTemplatePage = true;
        list.Create(IDD_OVERLAY_WAVE, &page);
        list.setGeometry(0, 0, 400, 600);
        list.m_nSelectedBeat = vBeats[vBeats.size() / 2];
        list.ShowBeatTemplate();
        EXPECT_EQ(list.BeatList(), allV);
        const auto at = std::find(allV.begin(), allV.end(), list.m_nSelectedBeat) - allV.begin();
        EXPECT_EQ(list.FirstShown(), at - at % list.m_nBeatsPerPage);
        EXPECT_FALSE(list.PageWaves().empty());
        list.show();
        reviewkit::GrabToPng(&list, "overlay-real-case-list");
    }

    // The superposition panel on 208's V beats.
    GetLorenzPlotContext() = SLorenzPlotContext{};
    Detail detail;
    detail.resize(520, 820);
    CSuperPositionWaveDlg panel;
    detail.panel = &panel;
    panel.Create(IDD_SUPERPOSITION, &detail);
    panel.setGeometry(0, 0, 500, 800);
    panel.show();
    panel.SetBeatPositions(vBeats, false);
    panel.m_pDetailWnd = &detail;
    panel.m_nTemplateType = TEMPLATE_V;
    panel.CreateChildren();
    COverlayWaveDlg* overlay = panel.Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->BeatWaves().size(), vBeats.size());
    EXPECT_FALSE(overlay->ReadOneByOne());
    EXPECT_FALSE(panel.LorenzPlot()->Points().empty());
    reviewkit::GrabToPng(&panel, "superposition-real-case-lines");

    const int middle = (COverlayWaveDlg::kTitleHeight + overlay->height()) / 2;
    QPoint from, to;
    ASSERT_TRUE(FindTwoBeatBand(*overlay, middle, from, to));
    panel.SetSameClass(false);
    overlaytest::Band(overlay, from, to);
    ASSERT_EQ(detail.taken.size(), 1u);
    ASSERT_EQ(detail.taken[0].size(), 2u);
    std::vector<int> remaining = vBeats;
    std::erase_if(remaining, [&](int r) {
        return std::find(detail.taken[0].begin(), detail.taken[0].end(), r) != detail.taken[0].end();
    });
    EXPECT_EQ(overlay->BeatList(), remaining);
    EXPECT_EQ(panel.LorenzPlot()->m_vecBeats, remaining);
    EXPECT_EQ(overlay->BeatWaves().size(), remaining.size());

    panel.OnCommand(IDC_SUPERPOSITION_POINTS);
    EXPECT_FALSE(overlay->PointColours().Colours.empty());
    reviewkit::GrabToPng(&panel, "superposition-real-case-points");
    panel.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
