// The template page as a real window offscreen on a small case the test writes: the split of
// its client area, the browser's screen modes, the list's filter reaching the tiles, the lead
// combo box, and the current beat passed between tiles and browser.
#include "TilesFixture.h"

#include <HolterTemplates/DlgTemplate.h>
#include <HolterTemplates/OverlayWaveDlg.h>
#include <HolterTemplates/TemplateListDlg.h>
#include <HolterTemplates/TemplateMessages.h>
#include <HolterTemplates/TemplateSubDlg.h>
#include <HolterTemplates/TemplateSubPanelDlg.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QComboBox>
#include <QListWidget>

#include <filesystem>

using namespace holter_templates;
using tilestest::DeliverPosted;

namespace {

class TemplatePage : public tilestest::TileCase {
protected:
    void TearDown() override
    {
        page.reset();
        tilestest::TileCase::TearDown();
    }

    // (type, lead, count) groups one after another, one beat a second, and the engine's indexes.
    static void PutGroups(const std::vector<std::tuple<int, int, int>>& groups)
    {
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        int r = 256;
        for (const auto& [type, lead, count] : groups)
            for (int k = 0; k < count; ++k, r += 256) {
                tagDecResult beat;
                beat.R = r;
                beat.RR = 256;
                beat.TemplateType = type;
                beat.Channel = static_cast<uint8_t>(lead);
                store->AddKey(r, beat);
            }
        CHolterTemplateStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }

    CDlgTemplate& MakePage()
    {
        page = std::make_unique<CDlgTemplate>();
        page->resize(1000, 600);
        page->CreateSubWnd();
        page->show();
        DeliverPosted();
        return *page;
    }

    int ShownTiles() const
    {
        int n = 0;
        for (const CTemplateSubDlg* tile : page->Panel()->Tiles())
            n += tile->isHidden() ? 0 : 1;
        return n;
    }

    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        return platform::ui::SendWindowMessage(page.get(), message, wParam, lParam);
    }

    std::unique_ptr<CDlgTemplate> page;
};

TEST_F(TemplatePage, ThreeFifthsSplitAndTheBrowsersScreenModes)
{
    OpenCase(256, 60);
    PutGroups({{TEMPLATE_N, 0, 6}, {TEMPLATE_V, 0, 2}, {TEMPLATE_V, 1, 3}});
    CDlgTemplate& p = MakePage();
    ASSERT_NE(p.List(), nullptr);
    ASSERT_NE(p.Panel(), nullptr);
    ASSERT_NE(p.QrsBrowser(), nullptr);
    ASSERT_NE(p.Overlay(), nullptr);
    EXPECT_EQ(p.List()->geometry(), QRect(850, 0, 140, 360));
    EXPECT_EQ(p.Panel()->geometry(), QRect(10, 0, 620, 360));
    EXPECT_EQ(p.Panel()->Columns(), 4);
    EXPECT_EQ(p.QrsBrowser()->geometry(), QRect(0, 360, 1000, 240));
    // The combo box at the bottom of the overlay column, the settings button 4 pixels above it.
    const QRect combo = p.LeadCombo()->geometry();
    const QRect button = p.SettingsButton()->geometry();
    EXPECT_EQ(combo.left(), 640);
    EXPECT_EQ(combo.width(), 200);
    EXPECT_EQ(combo.bottom() + 1, 358);
    EXPECT_EQ(button.left(), 640);
    EXPECT_EQ(button.bottom() + 1 + 4, combo.top());
    // The overlay column: x 640, 200 wide, ending 4 pixels above the button.
    EXPECT_EQ(p.Overlay()->geometry(), QRect(640, 0, 200, button.top() - 4));
    EXPECT_TRUE(p.Overlay()->m_bListMode);
    EXPECT_EQ(p.SettingsButton()->text(), QStringLiteral("显示设置"));
    // The first beat of the first template with beats is the page's and the overlay's; its tile
    // has the look.
    EXPECT_EQ(p.CurrentBeat(), 256);
    EXPECT_EQ(p.Overlay()->m_nSelectedBeat, 256);
    EXPECT_EQ(p.Overlay()->BeatList().size(), 6u);
    EXPECT_TRUE(p.Panel()->Tiles()[0]->HasFocusLook());
    const std::filesystem::path folder(QUENTA_ARTEFACTS_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(p.grab().save(QString::fromStdString((folder / "template-page.png").string())));

    const std::vector<QWidget*> upper = {p.List(), p.Panel(), p.Overlay(), p.LeadCombo(), p.SettingsButton()};
    Send(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 0, 0);
    for (QWidget* w : upper)
        EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(p.QrsBrowser()->geometry(), QRect(0, 0, 1000, 600));
    Send(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1, 0);
    for (QWidget* w : upper)
        EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(p.QrsBrowser()->geometry(), QRect(0, 360, 1000, 240));
}

TEST_F(TemplatePage, TheListFiltersTheTilesToOneTypePerLead)
{
    OpenCase(256, 60);
    PutGroups({{TEMPLATE_N, 0, 4}, {TEMPLATE_V, 0, 2}, {TEMPLATE_S, 0, 2}, {TEMPLATE_N, 1, 3}, {TEMPLATE_V, 1, 2},
               {TEMPLATE_N, 2, 2}});
    CDlgTemplate& p = MakePage();
    // Three leads take three rows: the first page holds leads 0 and 1.
    EXPECT_EQ(ShownTiles(), 5);
    EXPECT_EQ(p.Panel()->PageCount(), 2);
    struct Case {
        int row;       // list row chosen
        int tiles;     // tiles shown afterwards
    };
    // V on two leads, S on one, X on none, then all templates again.
    for (const Case& c : std::vector<Case>{{2, 2}, {3, 1}, {4, 0}, {0, 5}}) {
        p.List()->List()->setCurrentRow(c.row);
        EXPECT_EQ(ShownTiles(), c.tiles) << c.row;
    }
    p.List()->List()->setCurrentRow(2);
    for (const CTemplateSubDlg* tile : p.Panel()->Tiles())
        if (!tile->isHidden())
            EXPECT_EQ(tile->TemplateType(), TEMPLATE_V);
    // The refresh after an edit brings every template back and the list to its first entry.
    p.UpdateWnd();
    EXPECT_EQ(ShownTiles(), 5);
    EXPECT_EQ(p.List()->List()->currentRow(), 0);
}

TEST_F(TemplatePage, TheCurrentBeatPassesBetweenTilesAndBrowser)
{
    OpenCase(256, 60);
    PutGroups({{TEMPLATE_N, 0, 4}, {TEMPLATE_V, 1, 3}});
    CDlgTemplate& p = MakePage();
    CTemplateSubDlg* v = p.Panel()->Tiles()[4];
    ASSERT_EQ(v->TemplateType(), TEMPLATE_V);
    // The browser's beat: the tile holding it takes the look and shows it.
    const int r = v->BeatList()[2];
    Send(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(r), CUR_BEAT_FROM_BROWSER);
    EXPECT_EQ(p.CurrentBeat(), r);
    EXPECT_TRUE(v->HasFocusLook());
    EXPECT_FALSE(p.Panel()->Tiles()[0]->HasFocusLook());
    EXPECT_EQ(v->CurrentBeat(), r);
    EXPECT_EQ(p.Overlay()->m_nSelectedBeat, r);
    EXPECT_EQ(p.Overlay()->BeatList(), v->BeatList());
    // A tile's beat moves the browser there; the tile's step reaches the page through the panel.
    p.Panel()->Tiles()[0]->ActivateTile();
    DeliverPosted();
    EXPECT_EQ(p.CurrentBeat(), p.Panel()->Tiles()[0]->CurrentBeat());
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, p.CurrentBeat());
    p.Panel()->Tiles()[0]->StepBeats(1, false);
    DeliverPosted();
    EXPECT_EQ(p.CurrentBeat(), p.Panel()->Tiles()[0]->BeatList()[1]);
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, p.CurrentBeat());
    EXPECT_EQ(p.Overlay()->m_nSelectedBeat, p.CurrentBeat());
    // The overlay's row: browser and tile follow, the overlay keeps its page.
    const int n = p.Panel()->Tiles()[0]->BeatList()[3];
    Send(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(n), CUR_BEAT_FROM_OVERLAY);
    EXPECT_EQ(p.QrsBrowser()->m_nPosition, n);
    EXPECT_EQ(p.Panel()->Tiles()[0]->CurrentBeat(), n);
    // The lead of a tile reaches overlay and combo box, but only with LPARAM 1.
    const int lead = p.LeadCombo()->currentIndex();
    Send(WM_HOLTER_LEAD_SELECT, 2, 0);
    EXPECT_EQ(p.LeadCombo()->currentIndex(), lead);
    EXPECT_EQ(p.Overlay()->m_nLead, lead);
    Send(WM_HOLTER_LEAD_SELECT, 2, 1);
    EXPECT_EQ(p.LeadCombo()->currentIndex(), 2);
    EXPECT_EQ(p.Overlay()->m_nLead, 2);
    // The combo box chooses the overlay's lead.
    p.LeadCombo()->setCurrentIndex(1);
    EXPECT_EQ(p.Overlay()->m_nLead, 1);
}

TEST_F(TemplatePage, ARefreshAfterTheActiveTemplateVanishedReloadsTheOverlaysPage)
{
    OpenCase(256, 60);
    PutGroups({{TEMPLATE_V, 0, 3}});
    CDlgTemplate& p = MakePage();
    CTemplateSubDlg* tile = p.Panel()->Tiles()[0];
    ASSERT_TRUE(tile->HasFocusLook());
    const std::vector<int> beats = tile->BeatList();
    const int shown = p.Overlay()->m_nSelectedBeat;
    const int first = p.Overlay()->FirstShown();
    std::vector<int> gone = beats;
    CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(gone, false);
    p.UpdateWnd();
    EXPECT_EQ(ShownTiles(), 0);
    int r = 0;
    EXPECT_EQ(p.Panel()->GetFocusedTemplate(r), -1);
    // No jump: the overlay stays on its beat and page.
    EXPECT_EQ(p.Overlay()->m_nSelectedBeat, shown);
    EXPECT_EQ(p.Overlay()->FirstShown(), first);
    EXPECT_EQ(p.CurrentBeat(), beats.front());
}

TEST_F(TemplatePage, TheLeadComboListsTheRecordingsLeads)
{
    struct Case {
        int leadType;
        int channel1;
        int names;
        int selected;
    };
    for (const Case& c : std::vector<Case>{{3, 1, 3, 1}, {12, 7, 12, 7}, {3, 5, 3, -1}}) {
        OpenCase(256, 10, reviewkit::BeginTime(), c.leadType);
        SCfgAna cfg;
        cfg.Channel1 = static_cast<EWaveType>(c.channel1);
        cfg.Channel2 = WAVE_II;
        CEnvSingleton::Instance()->SaveCfgAna(cfg);
        CDlgTemplate& p = MakePage();
        EXPECT_EQ(p.LeadCombo()->count(), c.names) << c.leadType;
        EXPECT_EQ(p.LeadCombo()->currentIndex(), c.selected) << c.leadType;
        // Without beats the page still builds and has no current beat.
        EXPECT_EQ(p.CurrentBeat(), -1);
        page.reset();
    }
}

}  // namespace
