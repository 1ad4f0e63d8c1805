// The beat-type RR histogram page: its kinds, the bins its chart fills, the page counter, the
// page kept across a relabel, the browser that stays on the clicked beat, and its layouts.
#include "TilesFixture.h"

#include <HolterTemplates/EditSegmentDlg.h>
#include <HolterTemplates/HBHistogramDlg.h>

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/SegmentSubDlg.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace holter_templates;
using tilestest::DeliverPosted;
using tilestest::MessageLog;

namespace {

class HistogramPage : public tilestest::TileCase {
protected:
    // `count` beats 800 ms apart at 250 Hz (all in bin 26 of the R-R kind).
    CHBHistogramDlg& MakePage(int count)
    {
        OpenCase(250, std::max(60, count + 10));
        beats = Regular(500, 200, count);
        AddBeats(beats, 200);
        host = std::make_unique<MessageLog>();
        host->resize(1300, 900);
        page = new CHBHistogramDlg();
        page->Create(IDD_HB_HISTOGRAM, host.get());
        page->setGeometry(0, 0, 1300, 900);
        host->show();
        DeliverPosted();
        return *page;
    }
    CSegmentSubPanelDlg& Panel() const { return *page->EditDialog()->Panel(); }
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        intptr_t result = 0;
        page->OnWindowMessage(message, wParam, lParam, result);
        return result;
    }

    std::vector<std::pair<int, int>> beats;
    std::unique_ptr<MessageLog> host;
    CHBHistogramDlg* page = nullptr;
};

TEST(HistogramKinds, TypesRangesAndBins)
{
    struct Case {
        int kind, preceding, current, end, bin, step;
    };
    const Case cases[] = {
        {0, -1, -1, 2400, 30, 200}, {1, -1, 1, 2400, 30, 200}, {5, 0, 1, 2400, 30, 200},
        {8, 1, 1, 2400, 30, 200},   {11, 2, 0, 2400, 30, 200}, {12, 2, -2, 100, 5, 5}, {13, 1, -2, 100, 5, 5},
    };
    for (const Case& c : cases) {
        const SHBHistogramKind& k = CHBHistogramDlg::Kind(c.kind);
        EXPECT_EQ(std::tie(k.preceding, k.current, k.xEnd, k.binWidth, k.labelStep),
                  std::tie(c.preceding, c.current, c.end, c.bin, c.step))
            << c.kind;
    }
    EXPECT_EQ(CHBHistogramDlg::KindText(5), QStringLiteral("N-V间期"));
    EXPECT_EQ(CHBHistogramDlg::KindText(12), QStringLiteral("S提前度"));
}

TEST_F(HistogramPage, ShowsTheFirstBarsBeatsAsTilesWithACounter)
{
    CHBHistogramDlg& p = MakePage(17);
    ASSERT_EQ(p.KindList()->count(), kHBHistogramKinds);
    // Every interval is 800 ms: bin 26 of the R-R kind, the chart's first non-empty bar.
    ASSERT_TRUE(p.Chart()->BeatsByBin().count(26));
    EXPECT_EQ(p.Chart()->BeatsByBin().at(26).size(), 17u);
    EXPECT_EQ(Panel().BeatList().size(), 17u);
    EXPECT_EQ(p.PageCounter()->text(), QStringLiteral("1/3"));
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, beats[0].first);
    reviewkit::GrabToPng(&p, "hb-histogram-page");

    // Kind 5 (N-V): the chart and the panel take its types; no V beats, no tiles.
    p.KindList()->setCurrentRow(5);
    EXPECT_EQ(p.CurrentKind(), 5);
    EXPECT_EQ(Panel().m_nPrecedingType, TEMPLATE_N);
    EXPECT_EQ(Panel().m_nCurrentType, TEMPLATE_V);
    EXPECT_EQ(p.Chart()->EffectiveBinWidth(), 30);
    EXPECT_TRUE(p.Chart()->SelectedBeats().empty());
    p.KindList()->setCurrentRow(12);
    EXPECT_EQ(Panel().m_nPrecedingType, TEMPLATE_S);
    EXPECT_EQ(Panel().m_nCurrentType, -2);
    EXPECT_EQ(p.Chart()->EffectiveBinWidth(), 5);
    // Keys in the list change nothing.
    p.KindList()->setFocus();
    QTest::keyClick(p.KindList(), Qt::Key_Down);
    QTest::keyClick(p.KindList(), Qt::Key_Up);
    EXPECT_EQ(p.CurrentKind(), 12);
}

TEST_F(HistogramPage, CounterOfAnEmptySelectionFollowsTheFirstPageFlag)
{
    CHBHistogramDlg& p = MakePage(0);
    const std::vector<int> none;
    Send(WM_HOLTER_BEATSET_SELECT, reinterpret_cast<uintptr_t>(&none), 0);
    EXPECT_EQ(p.PageCounter()->text(), QStringLiteral("1/1"));
    Send(WM_HOLTER_FIRST_PAGE, 0, 0);
    Send(WM_HOLTER_BEATSET_SELECT, reinterpret_cast<uintptr_t>(&none), 0);
    EXPECT_EQ(p.PageCounter()->text(), QStringLiteral("0/1"));
    // A null list leaves the tiles as they are; an index past the list leaves the browser.
    const int shown = p.QrsBrowser()->m_nPosition;
    Send(WM_HOLTER_BEATSET_SELECT, 0, 5);
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, shown);
}

TEST_F(HistogramPage, RelabelThroughATileMenuKeepsThePageAndTheShownBeat)
{
    CHBHistogramDlg& p = MakePage(17);
    reviewkit::HubHost hub;
    CSegmentSubPanelDlg& panel = Panel();
    panel.PageDown();
    DeliverPosted();
    EXPECT_EQ(p.PageCounter()->text(), QStringLiteral("2/3"));
    // A click on the second tile of page 2 shows its beat in the browser and selects it.
    intptr_t result = 0;
    panel.OnWindowMessage(WM_HOLTER_TILE_CLICK, 9, 0, result);
    panel.OnWindowMessage(WM_HOLTER_TILE_CLICK, 9, 2, result);
    DeliverPosted();
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, beats[9].first);
    // Its menu relabels it S; the module window refreshes the page (flag 19).
    panel.OnWindowMessage(WM_HOLTER_TILE_RELABEL, TEMPLATE_S, 0, result);
    EXPECT_EQ(TypeAt(beats[9].first), TEMPLATE_S);
    EXPECT_EQ(hub.refreshes, 1);
    EXPECT_FALSE(p.FirstPageFlag());
    p.UpdateWnd();
    DeliverPosted();
    EXPECT_EQ(panel.m_nScrollPos, 1);
    EXPECT_EQ(panel.Tiles()[0]->GetRPos(), beats[8].first);
    EXPECT_EQ(p.PageCounter()->text(), QStringLiteral("2/3"));
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, beats[9].first);
    // A repaint of the chart keeps the tile selection.
    panel.OnWindowMessage(WM_HOLTER_TILE_CLICK, 10, 0, result);
    panel.OnWindowMessage(WM_HOLTER_TILE_CLICK, 10, 2, result);
    p.Chart()->repaint();
    DeliverPosted();
    EXPECT_EQ(panel.Selection(), (std::set<int>{10}));

    // A bar click followed by a toolbar relabel opens on page 1.
    Send(WM_HOLTER_FIRST_PAGE, 1, 0);
    panel.PageDown();
    DeliverPosted();
    p.EditDialog()->OnCommand(IDC_SEG_SELECT_ROW);
    p.EditDialog()->OnCommand(IDC_SEG_TYPE_V);
    p.UpdateWnd();
    DeliverPosted();
    EXPECT_EQ(panel.m_nScrollPos, 0);
    EXPECT_EQ(p.PageCounter()->text(), QStringLiteral("1/3"));
}

TEST_F(HistogramPage, ScreenModeOfTheBrowser)
{
    CHBHistogramDlg& p = MakePage(17);
    Send(WM_HOLTER_QRS_SCREEN_MODE, 0, 0);
    EXPECT_FALSE(p.Chart()->isVisible());
    EXPECT_FALSE(p.EditDialog()->isVisible());
    EXPECT_EQ(p.QrsBrowser()->geometry(), p.rect());
    Send(WM_HOLTER_QRS_SCREEN_MODE, 1, 0);
    EXPECT_TRUE(p.Chart()->isVisible());
    EXPECT_TRUE(p.EditDialog()->isVisible());
    EXPECT_EQ(p.QrsBrowser()->y(), static_cast<int>(0.7 * p.height()));
}

TEST_F(HistogramPage, LayoutOfEveryResize)
{
    CHBHistogramDlg& p = MakePage(17);
    p.resize(1201, 801);
    // Client shrunk by one pixel: L 1, T 1, R 1200, B 800; H 799, q 199, y2 558.
    EXPECT_EQ(p.Chart()->geometry(), QRect(1, 1, 1200 - 145 - 1, 199 - 1));
    EXPECT_EQ(p.KindList()->geometry(), QRect(1200 - 143, 1, 140, 199 - 30 - 1));
    EXPECT_EQ(p.PageCounter()->geometry(), QRect(1200 - 143, 199 - 25, 130, 25));
    EXPECT_EQ(p.EditDialog()->geometry(), QRect(1, 199, 1199, 558 - 199));
    EXPECT_EQ(p.QrsBrowser()->geometry(), QRect(1, 558, 1199, 800 - 558));
}

}  // namespace
