// The ST page: tabs made once, the lead scroll bar, minute picks that move every cursor and the
// browser, printing, and its place as module 1 of the analysis-module panel.
#include "StFixture.h"

#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterTemplates/DlgStMain.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/TrendDlg.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/HostWindow.h>

#include <QScrollBar>

namespace {

using namespace sttest;

// Fixture for the tests of the ST page. A test opens its data with OpenMinutes first and only then
// calls MakePage, which returns a reference to a page the fixture owns. That reference stays good
// until TearDown or a second MakePage.
class StPage : public StCase {
protected:
    // A case of `leads` leads and 30 minutes with a beat every second and a minute record per
    // minute; trends of lead i read i + 1 tenths.
    void OpenMinutes(int leads)
    {
        // 1800 seconds at 256 Hz give 460800 samples per lead, so the last beat at 256 * 1790 =
        // 458240 still lies inside the recording.
        OpenCase(leads, 256, 1800);
        AddRegularBeats(256, 256, 256 * 1790);
        std::vector<int> firsts;
        // Minute m begins at sample 256 + m * 15360, which is also a beat position. The records
        // run from 0 to 28, so any minute above 28 has no data.
        for (int m = 0; m < 29; ++m)
            firsts.push_back(256 + m * 60 * 256);
        AddMinutes(firsts);
        CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
        // GetAt hands out a pointer to the stored record, so the values written here are the ones
        // the page later reads. Level and slope differ in sign and each lead has its own number:
        // lead 5 reads 6 as level and -6 as slope.
        SHRInfo* info = nullptr;
        for (int m = 0; minutes->GetAt(m, nullptr, &info); ++m)
            for (int lead = 0; lead < kHolterMaxLeads; ++lead) {
                info->STLevel[lead] = static_cast<int16_t>(lead + 1);
                info->STSlope[lead] = static_cast<int16_t>(-(lead + 1));
            }
    }
    CDlgStMain& MakePage()
    {
        // The size is set before the children are made, and the browser test relies on the height
        // of 900. The page has to be shown as well, because Qt reports a child as not visible
        // while its parent is hidden.
        page = std::make_unique<CDlgStMain>();
        page->resize(1400, 900);
        page->OnInitDialog();
        page->CreateSubWnd();
        page->show();
        return *page;
    }
    static std::vector<int> Leads(const CDlgStMain& p, int tab)
    {
        std::vector<int> out;
        // Slots without a trend are skipped, so a tab not opened yet gives an empty vector.
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* t = p.Trend(tab, i))
                out.push_back(t->Lead());
        return out;
    }
    void TearDown() override
    {
        // The page goes before the base class closes the case and removes the folder, so it never
        // outlives the data it shows.
        page.reset();
        StCase::TearDown();
    }
    std::unique_ptr<CDlgStMain> page;
};

TEST_F(StPage, TabsAreMadeOnceAndKept)
{
    OpenMinutes(3);
    CDlgStMain& p = MakePage();
    EXPECT_EQ(p.CurrentTab(), 0);
    ASSERT_NE(p.EpisodeList(), nullptr);
    ASSERT_NE(p.Browser(), nullptr);
    EXPECT_TRUE(p.EpisodeList()->isVisible());
    // Trends and the time-in-band list do not exist until their tab is first shown.
    EXPECT_EQ(p.Trend(1, 0), nullptr);
    EXPECT_EQ(p.TibList(), nullptr);
    reviewkit::GrabToPng(&p, "st-page-tab0");

    p.ShowTab(1);
    // Kept to compare addresses later: the same pointer after several tab changes proves that the
    // trend was not made again.
    CTrendDlg* first = p.Trend(1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(p.EpisodeList()->isVisible());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(p.HRTrend()->isVisible());
    EXPECT_TRUE(p.Browser()->isVisible());
    EXPECT_EQ(first->Series(), 0);
    EXPECT_EQ(first->Values().front(), 1);
    // A three-lead case: leads 0 to 2 and no scroll bar.
    EXPECT_EQ(Leads(p, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(p.LeadScroll()->isVisible());
    EXPECT_FALSE(p.LeadScroll()->isEnabled());
    reviewkit::GrabToPng(&p, "st-page-tab1");

    p.ShowTab(1);
    EXPECT_EQ(p.Trend(1, 0), first);
    p.ShowTab(2);
    // Series 1 is the slope, hence -1 for lead 0, where the level trend gave 1.
    EXPECT_EQ(p.Trend(2, 0)->Series(), 1);
    EXPECT_EQ(p.Trend(2, 0)->Values().front(), -1);
    EXPECT_FALSE(first->isVisible());
    reviewkit::GrabToPng(&p, "st-page-tab2");
    p.ShowTab(3);
    ASSERT_NE(p.TibList(), nullptr);
    EXPECT_TRUE(p.TibList()->isVisible());
    EXPECT_FALSE(p.Browser()->isVisible());
    reviewkit::GrabToPng(&p, "st-page-tab3");
    CDlgSTTIBList* tib = p.TibList();
    CListdlg* list = p.EpisodeList();
    p.ShowTab(0);
    p.ShowTab(1);
    p.ShowTab(3);
    EXPECT_EQ(p.TibList(), tib);
    EXPECT_EQ(p.EpisodeList(), list);
    EXPECT_EQ(p.Trend(1, 0), first);
    EXPECT_TRUE(p.TabButton(3)->isVisible());
}

TEST_F(StPage, TheScrollBarMovesTheTrendsOverTwelveLeads)
{
    OpenMinutes(12);
    CDlgStMain& p = MakePage();
    // Both trend tabs are opened once so that their trends exist. The scroll below must then also
    // move those of tab 2, which is hidden at that time.
    p.ShowTab(1);
    p.ShowTab(2);
    p.ShowTab(1);
    QScrollBar* bar = p.LeadScroll();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 0);
    // The value is the first lead shown, and three are shown at once: 12 - 3 = 9.
    EXPECT_EQ(bar->maximum(), 9);
    p.OnVScroll(ST_SB_THUMBPOSITION, 5);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(Leads(p, 1), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(Leads(p, 2), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(p.Trend(1, 0)->Values().front(), 6);
    struct Step {
        int code;
        int position;
        int expected;
    };
    // The bar starts at 5. A page step moves by one lead just like a line step, values are held
    // within 0 to 9 (40 becomes 9), and THUMBTRACK changes nothing.
    const Step steps[] = {{ST_SB_LINEDOWN, 0, 6},      {ST_SB_PAGEDOWN, 0, 7}, {ST_SB_LINEDOWN, 0, 8},
                          {ST_SB_LINEDOWN, 0, 9},      {ST_SB_LINEDOWN, 0, 9}, {ST_SB_THUMBTRACK, 2, 9},
                          {ST_SB_PAGEUP, 0, 8},        {ST_SB_THUMBPOSITION, 0, 0}, {ST_SB_LINEUP, 0, 0},
                          {ST_SB_THUMBPOSITION, 40, 9}, {ST_SB_THUMBPOSITION, 0, 0}};
    for (const Step& s : steps) {
        p.OnVScroll(s.code, s.position);
        EXPECT_EQ(bar->value(), s.expected) << s.code << " " << s.position;
    }
    EXPECT_EQ(Leads(p, 1), (std::vector<int>{0, 1, 2}));
    reviewkit::GrabToPng(&p, "st-page-twelve-leads");
}

TEST_F(StPage, AMinutePickMovesCursorsAndBrowser)
{
    OpenMinutes(12);
    AddEpisode(0, EVENT_ST_ELEVATION, 256 * 61, 256 * 200, 25);
    CDlgStMain& p = MakePage();
    p.ShowTab(1);
    CDlgQrs* browser = p.Browser();
    // A position no beat has, so the later check can pass only if the pick really wrote a new one.
    browser->m_nPosition = -7;

    // A trend click reaches the page as 1159.
    CTrendDlg* trend = p.Trend(1, 1);
    // Finds the first pixel right of the plot's left edge at 31 whose minute, cut to a whole
    // number, reaches 10.
    int x = 32;
    while (static_cast<int>(static_cast<float>(x - 31) / trend->PixelsPerMinute()) < 10)
        ++x;
    trend->OnLButtonDown(QPoint(x, 40));
    // The click's message may still be waiting in the event queue, so the queue is emptied before
    // the cursors are checked.
    DeliverPosted();
    EXPECT_EQ(p.HRTrend()->GetSelectedMinute(), 10);
    EXPECT_EQ(p.Trend(1, 0)->SelectedMinute(), 10);
    EXPECT_EQ(p.Trend(1, 2)->SelectedMinute(), 10);
    // The browser goes to the first beat of the minute: 256 + 10 * 15360 = 153856.
    EXPECT_EQ(browser->m_nPosition, 256 + 10 * 60 * 256);
    EXPECT_EQ(p.EpisodeList()->PlotMinute(), 10);

    // The heart-rate trend's pick (1137) takes the same way.
    intptr_t result = 0;
    ASSERT_TRUE(p.OnWindowMessage(holter_review::WM_HOLTER_HRTREND_SELECT, 0, 20, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(p.Trend(1, 0)->SelectedMinute(), 20);
    EXPECT_EQ(browser->m_nPosition, 256 + 20 * 60 * 256);

    // Beyond the data: the cursors move, browser and plots stay.
    ASSERT_TRUE(p.OnWindowMessage(WM_HOLTER_ST_TREND_SELECT, 0, 500, result));
    // The message is still handled, but the result is 0 because minute 500 has no record to take a
    // beat from.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(p.Trend(1, 0)->SelectedMinute(), 500);
    EXPECT_EQ(p.HRTrend()->GetSelectedMinute(), 500);
    EXPECT_EQ(browser->m_nPosition, 256 + 20 * 60 * 256);
    EXPECT_EQ(p.EpisodeList()->PlotMinute(), 20);

    // An episode picked in the list moves them too.
    p.ShowTab(0);
    p.EpisodeList()->OnListClick(0, false);
    // The episode begins at 256 * 61 = 15616, the first beat of minute 1. The trends follow
    // although their tab is hidden.
    EXPECT_EQ(p.Trend(1, 0)->SelectedMinute(), 1);
    EXPECT_EQ(browser->m_nPosition, 256 * 61);
}

TEST_F(StPage, TheBrowserCanTakeThePage)
{
    OpenMinutes(3);
    CDlgStMain& p = MakePage();
    p.ShowTab(1);
    intptr_t result = 0;
    // A wParam of 0 gives the browser the whole page, and 1 brings the former layout back.
    p.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 0, 0, result);
    EXPECT_FALSE(p.TabButton(0)->isVisible());
    EXPECT_FALSE(p.Trend(1, 0)->isVisible());
    EXPECT_EQ(p.Browser()->geometry(), p.rect());
    p.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1, 0, result);
    EXPECT_TRUE(p.TabButton(0)->isVisible());
    EXPECT_TRUE(p.Trend(1, 0)->isVisible());
    // With the page height of 900 from MakePage the browser starts at 545.
    EXPECT_EQ(p.Browser()->geometry().top(), 900 * 3 / 5 + 5);
}

TEST_F(StPage, UpdateReloadsTheChildren)
{
    OpenMinutes(3);
    CDlgStMain& p = MakePage();
    // Opening both tabs makes their children before the data changes, so UpdateWnd has to refresh
    // existing windows.
    p.ShowTab(3);
    p.ShowTab(1);
    EXPECT_EQ(p.EpisodeList()->RowCount(), 0);
    AddEpisode(1, EVENT_ST_DEPRESSION, 512, 2048, -12, -30);
    CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
    SHRInfo* info = nullptr;
    ASSERT_TRUE(minutes->GetAt(0, nullptr, &info));
    // Replaces the 1 from OpenMinutes directly in the stored record.
    info->STLevel[0] = 33;
    p.UpdateWnd();
    EXPECT_EQ(p.EpisodeList()->RowCount(), 1);
    EXPECT_EQ(p.Trend(1, 0)->Values().front(), 33);
}

TEST_F(StPage, PrintsThePageAsOnePortraitPage)
{
    OpenMinutes(3);
    CDlgStMain& p = MakePage();
    // The print starts from the episode list's button handler. The paper is portrait although the
    // page on screen is wider than high.
    const auto [pages, portrait] = PrintThroughPreview(folder / "st.pdf", [&] { p.EpisodeList()->OnPrint(); });
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(portrait);
}

TEST_F(StPage, IsModuleOneOfTheAnalysisPanel)
{
    OpenMinutes(3);
    const ModulePageFactory factory = GetPanelPageFactory(PANEL_ST);
    ASSERT_TRUE(static_cast<bool>(factory));
    // Declared before the module page, so the parent is still alive when the page is destroyed.
    QWidget parent;
    parent.resize(1200, 800);
    std::unique_ptr<IModulePage> made = factory(&parent);
    auto* st = qobject_cast<CDlgStMain*>(made->Window());
    ASSERT_NE(st, nullptr);
    st->setGeometry(0, 0, 1200, 800);
    // The episode list is checked only after SetUp, the interface's counterpart to the calls in
    // MakePage.
    made->SetUp();
    EXPECT_NE(st->EpisodeList(), nullptr);
    made->UpdateWnd();
    made.reset();
}

}  // namespace
