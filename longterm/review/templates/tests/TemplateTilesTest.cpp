// The template list, the template tiles and their panel as real windows offscreen on a small
// case the test writes: the list's entries and choices, the tile grid by lead, paging, the one
// focus look, stepping through beats, moving a whole template and deleting beats through the
// engine with the page's refresh answering the engine's notification, and the edit right.
#include "TilesFixture.h"

#include <HolterTemplates/DemixWaveDlg.h>
#include <HolterTemplates/TemplateListDlg.h>
#include <HolterTemplates/TemplateMessages.h>
#include <HolterTemplates/TemplateSubDlg.h>
#include <HolterTemplates/TemplateSubPanelDlg.h>

#include <HolterPageParts/ReviewCommon.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <platform/ui/Menu.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>

using namespace holter_templates;
using tilestest::DeliverPosted;
using tilestest::MessageLog;

namespace {

struct Beat {
    int r;
    int type;
    int lead;
};

class TemplateTiles : public tilestest::TileCase {
protected:
    void TearDown() override
    {
        panel = nullptr;
        page.reset();
        CEnvSingleton::Instance()->SetCustomTemplate({});
        tilestest::TileCase::TearDown();
    }

    // Beats one second apart from 1 s on, each with its type and lead, and the engine's template
    // indexes built from them.
    void PutBeats(const std::vector<Beat>& beats)
    {
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        int previous = -1;
        for (const Beat& b : beats) {
            tagDecResult beat;
            beat.R = b.r;
            beat.RR = previous < 0 ? 256 : b.r - previous;
            beat.TemplateType = b.type;
            beat.Channel = static_cast<uint8_t>(b.lead);
            store->AddKey(b.r, beat);
            previous = b.r;
        }
        CHolterTemplateStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }

    // (type, lead, count) groups laid out one after another, one beat a second.
    static std::vector<Beat> Groups(const std::vector<std::tuple<int, int, int>>& groups)
    {
        std::vector<Beat> out;
        int r = 256;
        for (const auto& [type, lead, count] : groups)
            for (int k = 0; k < count; ++k, r += 256)
                out.push_back({r, type, lead});
        return out;
    }

    // A 620 x 360 panel, as the template page makes it on a 1000 x 600 client, over every
    // template of the engine.
    CTemplateSubPanelDlg& MakePanel()
    {
        page = std::make_unique<MessageLog>();
        page->resize(620, 360);
        panel = new CTemplateSubPanelDlg(page.get());
        panel->setGeometry(0, 0, 620, 360);
        panel->Create(IDD_TEMPLATE_PANEL, page.get());
        panel->CreateTiles();
        panel->SetTemplates(CTemplateSubPanelDlg::AllTemplates());
        page->show();
        return *panel;
    }

    std::vector<CTemplateSubDlg*> Shown() const
    {
        std::vector<CTemplateSubDlg*> out;
        for (CTemplateSubDlg* tile : panel->Tiles())
            if (!tile->isHidden())
                out.push_back(tile);
        return out;
    }

    CTemplateSubDlg* TileOf(int lead, int type) const
    {
        for (CTemplateSubDlg* tile : Shown())
            if (tile->Lead() == lead && tile->TemplateType() == type)
                return tile;
        return nullptr;
    }

    static std::vector<int> EngineBeats(int type, int lead)
    {
        std::vector<int> out;
        CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(out, static_cast<ETemplateType>(type),
                                                                static_cast<EWaveType>(lead));
        return out;
    }

    static void SavePicture(QWidget* widget, const char* name)
    {
        const std::filesystem::path folder(QUENTA_ARTEFACTS_DIR);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(widget->grab().save(QString::fromStdString((folder / name).string())));
    }

    std::unique_ptr<MessageLog> page;
    CTemplateSubPanelDlg* panel = nullptr;
};

// ---- template list ----

TEST_F(TemplateTiles, ListHoldsAllBuiltInAndUserTemplatesAndSendsTheChosenType)
{
    struct Case {
        CEnvSingleton::NameMap user;
        int rows;
        int position;
        int sent;
    };
    // Two user templates may share a name: each row still sends its own key.
    const std::vector<Case> cases = {
        {{}, 19, 0, -1},
        {{}, 19, 2, TEMPLATE_V},
        {{{3, "Foo"}}, 20, 19, 21},
        {{{3, "Foo"}, {7, "Foo"}}, 21, 20, 25},
        {{{3, "Foo"}, {7, "Foo"}}, 21, 19, 21},
    };
    for (const Case& c : cases) {
        CEnvSingleton::Instance()->SetCustomTemplate(c.user);
        MessageLog host;
        host.resize(140, 360);
        auto* list = new CTemplateListDlg(&host);
        list->Create(IDD_TEMPLATE_LIST, &host);
        list->setGeometry(0, 0, 140, 360);
        ASSERT_NE(list->List(), nullptr);
        EXPECT_EQ(list->List()->count(), c.rows) << c.position;
        EXPECT_EQ(list->List()->currentRow(), 0);
        EXPECT_TRUE(host.messages.empty());
        if (c.position == 0) {
            list->List()->setCurrentRow(1);
            host.messages.clear();
        }
        list->List()->setCurrentRow(c.position);
        ASSERT_EQ(host.Count(WM_HOLTER_TEMPLATE_FILTER), 1) << c.position;
        EXPECT_EQ(host.messages.back().wParam, 0);
        EXPECT_EQ(host.messages.back().lParam, c.sent) << c.position;
        // The page's refresh goes back to the first entry without a message.
        list->SelectPosition(0);
        EXPECT_EQ(host.Count(WM_HOLTER_TEMPLATE_FILTER), 1);
        if (c.rows == 21 && c.position == 20) {
            host.show();
            SavePicture(&host, "template-list.png");
        }
    }
}

// ---- grid ----

TEST_F(TemplateTiles, LeadsStartOnNewRowsAndEveryTemplateIsReachable)
{
    OpenCase(256, 60);
    // Lead 0 with four templates, lead 1 with two.
    PutBeats(Groups({{TEMPLATE_N, 0, 5}, {TEMPLATE_V, 0, 3}, {TEMPLATE_S, 0, 2}, {TEMPLATE_X, 0, 2},
                     {TEMPLATE_N, 1, 4}, {TEMPLATE_V, 1, 3}}));
    CTemplateSubPanelDlg& p = MakePanel();
    EXPECT_EQ(p.Columns(), 4);
    EXPECT_EQ(p.Rows(), 2);
    EXPECT_EQ(p.GetRowCount(), 2);
    EXPECT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.ScrollBar()->maximum(), 0);
    ASSERT_EQ(p.Tiles().size(), 8u);
    // Each tile lists exactly the engine's beats of its type on its lead.
    const std::vector<std::pair<int, int>> expected = {{0, TEMPLATE_N}, {0, TEMPLATE_V}, {0, TEMPLATE_S},
                                                       {0, TEMPLATE_X}, {1, TEMPLATE_N}, {1, TEMPLATE_V}};
    for (size_t slot = 0; slot < expected.size(); ++slot) {
        const CTemplateSubDlg* tile = p.Tiles()[slot];
        EXPECT_FALSE(tile->isHidden()) << slot;
        EXPECT_EQ(tile->Lead(), expected[slot].first) << slot;
        EXPECT_EQ(tile->TemplateType(), expected[slot].second) << slot;
        EXPECT_EQ(tile->BeatList(), EngineBeats(expected[slot].second, expected[slot].first)) << slot;
        EXPECT_EQ(tile->CurrentIndex(), 0);
        EXPECT_TRUE(tile->HasWave()) << slot;
    }
    EXPECT_TRUE(p.Tiles()[6]->isHidden());
    EXPECT_TRUE(p.Tiles()[7]->isHidden());
    EXPECT_EQ(p.Tiles()[0]->TimeText(), QStringLiteral("10:00:01"));
    p.SelectTileByBeat(EngineBeats(TEMPLATE_V, 0)[1]);
    SavePicture(&p, "template-tile-panel.png");
}

TEST_F(TemplateTiles, IndexLookupAndPagingFollowTheMap)
{
    OpenCase(256, 60);
    CTemplateSubPanelDlg& p = MakePanel();
    // Lead 0: nine types (3 rows), lead 2: five (2 rows): 5 rows, 3 pages.
    p.SetTemplates({{0, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {2, {0, 1, 2, 3, 4}}});
    EXPECT_EQ(p.GetRowCount(), 5);
    EXPECT_EQ(p.ScrollBar()->minimum(), 0);
    EXPECT_EQ(p.ScrollBar()->maximum(), 2);
    ASSERT_EQ(p.Columns(), 4);
    struct Lookup {
        int index, lead, type;
    };
    for (const Lookup& l : std::vector<Lookup>{{0, 0, 0}, {7, 0, 7}, {8, 0, 8}, {9, -1, -1}, {11, -1, -1},
                                               {12, 2, 0}, {16, 2, 4}, {17, -1, -1}, {20, -1, -1}}) {
        int lead = 0, type = 0;
        EXPECT_EQ(p.GetTileTemplate(l.index, lead, type), l.lead >= 0) << l.index;
        EXPECT_EQ(lead, l.lead) << l.index;
        EXPECT_EQ(type, l.type) << l.index;
    }
    p.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(p.FirstShown(), 8);
    p.ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(p.FirstShown(), 16);
    p.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(p.FirstShown(), 8);
    // An empty map hides every tile.
    p.SetTemplates({});
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(p.ScrollBar()->maximum(), 0);
}

// ---- focus look, stepping, messages ----

TEST_F(TemplateTiles, OnlyTheTileHoldingTheBeatLooksFocusedAndItsStepsReachThePage)
{
    OpenCase(256, 60);
    // Two N templates on two leads beside eleven other templates: more tiles than template classes.
    PutBeats(Groups({{TEMPLATE_N, 0, 4}, {TEMPLATE_N, 1, 4}, {TEMPLATE_V, 1, 3}}));
    CTemplateSubPanelDlg& p = MakePanel();
    CTemplateSubDlg* first = TileOf(0, TEMPLATE_N);
    CTemplateSubDlg* second = TileOf(1, TEMPLATE_V);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    p.SelectTileByBeat(first->BeatList()[2]);
    EXPECT_TRUE(first->HasFocusLook());
    EXPECT_EQ(first->CurrentIndex(), 2);
    p.SelectTileByBeat(second->BeatList()[1]);
    int looks = 0;
    for (CTemplateSubDlg* tile : p.Tiles())
        looks += tile->HasFocusLook() ? 1 : 0;
    EXPECT_EQ(looks, 1);
    EXPECT_TRUE(second->HasFocusLook());
    int r = -1;
    EXPECT_EQ(p.GetFocusedTemplate(r), TEMPLATE_V);
    EXPECT_EQ(r, second->BeatList()[1]);
    // The scroll bar of the active tile steps through its beats; the page hears of each.
    ASSERT_FALSE(second->ScrollBar()->isHidden());
    EXPECT_EQ(second->ScrollBar()->maximum(), 2);
    page->messages.clear();
    second->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    second->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // already the last
    DeliverPosted();
    EXPECT_EQ(second->CurrentIndex(), 2);
    ASSERT_EQ(page->Count(holter_review::WM_HOLTER_CUR_BEAT), 1);
    EXPECT_EQ(page->messages.back().wParam, second->BeatList()[2]);
    EXPECT_EQ(page->messages.back().lParam, CUR_BEAT_FROM_TILE);
    second->ScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(second->CurrentIndex(), 0);
    // A tile without the look does not step.
    first->StepBeats(1, false);
    EXPECT_EQ(first->CurrentIndex(), 2);
    // A press activates a tile: the page hears its beat and its lead.
    DeliverPosted();
    page->messages.clear();
    first->ActivateTile();
    DeliverPosted();
    EXPECT_TRUE(first->HasFocusLook());
    EXPECT_FALSE(second->HasFocusLook());
    ASSERT_EQ(page->messages.size(), 2u);
    EXPECT_EQ(page->messages[0].message, holter_review::WM_HOLTER_CUR_BEAT);
    EXPECT_EQ(page->messages[1].message, WM_HOLTER_LEAD_SELECT);
    EXPECT_EQ(page->messages[1].wParam, 0);
    EXPECT_EQ(page->messages[1].lParam, 1);
}

TEST_F(TemplateTiles, ADoubleClickOpensTheDetailDialogOfTheTilesTemplate)
{
    OpenCase(256, 60);
    PutBeats(Groups({{TEMPLATE_N, 0, 4}, {TEMPLATE_V, 1, 3}}));
    CTemplateSubPanelDlg& p = MakePanel();
    CTemplateSubDlg* v = TileOf(1, TEMPLATE_V);
    ASSERT_NE(v, nullptr);
    p.SelectTileByBeat(TileOf(0, TEMPLATE_N)->BeatList()[1]);
    DeliverPosted();
    page->messages.clear();
    int lead = -1, type = -1, dialogs = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* detail = qobject_cast<CDemixWaveDlg*>(w); detail != nullptr && detail->isVisible()) {
                ++dialogs;
                lead = detail->m_nLead;
                type = detail->m_nTemplateType;
                detail->EndDialog(2);
            }
    });
    // A dialog that was not found in time still ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* detail = qobject_cast<CDemixWaveDlg*>(w); detail != nullptr && detail->isVisible())
                detail->EndDialog(2);
    });
    guard.start(20000);
    v->OnDoubleClick();
    DeliverPosted();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lead, 1);
    EXPECT_EQ(type, TEMPLATE_V);
    // Afterwards the tile is the active one, and the page hears of its beat and redraws its browser.
    EXPECT_TRUE(v->HasFocusLook());
    EXPECT_FALSE(TileOf(0, TEMPLATE_N)->HasFocusLook());
    ASSERT_EQ(page->Count(holter_review::WM_HOLTER_CUR_BEAT), 1);
    EXPECT_EQ(page->Count(WM_HOLTER_LEAD_CHANGED), 1);
    for (const auto& m : page->messages)
        if (m.message == holter_review::WM_HOLTER_CUR_BEAT)
            EXPECT_EQ(m.wParam, v->CurrentBeat());
}

// ---- edits ----

class TemplateTileEdits : public TemplateTiles {
protected:
    // The page's part: the engine's notification refreshes the panel before the edit returns.
    void Listen()
    {
        hub = std::make_unique<reviewkit::HubHost>();
        hub->onRefresh = [this] {
            if (panel != nullptr)
                panel->RefreshTemplates();
        };
    }
    void TearDown() override
    {
        hub.reset();
        platform::ui::SetMenuHook({});
        TemplateTiles::TearDown();
    }
    std::unique_ptr<reviewkit::HubHost> hub;
};

TEST_F(TemplateTileEdits, MovingATemplateMovesEveryBeatAndTheMenuGreysTheOwnType)
{
    OpenCase(256, 60);
    CEnvSingleton::Instance()->SetCustomTemplate({{4, "Wide"}});
    PutBeats(Groups({{TEMPLATE_N, 0, 5}, {TEMPLATE_S, 0, 3}, {TEMPLATE_N, 1, 2}}));
    CTemplateSubPanelDlg& p = MakePanel();
    Listen();
    CTemplateSubDlg* tile = TileOf(0, TEMPLATE_N);
    ASSERT_NE(tile, nullptr);
    const std::vector<int> moved = tile->BeatList();
    p.SelectTileByBeat(moved[3]);

    std::vector<platform::ui::MenuItem> items;
    platform::ui::SetMenuHook([&](const platform::ui::KitMenu& menu, const QPoint&) {
        items = menu.Items();
        return 35002;  // V
    });
    tile->OnContextMenu(QPoint(10, 10));
    ASSERT_GE(items.size(), 20u);
    EXPECT_FALSE(items[0].enabled);  // N, its own type
    for (size_t i = 1; i < 18; ++i) {
        EXPECT_TRUE(items[i].enabled) << i;
        EXPECT_EQ(items[i].id, static_cast<int>(35001 + i));
    }
    ASSERT_EQ(items[18].children.size(), 1u);
    EXPECT_EQ(items[18].children[0].id, 20754);
    EXPECT_EQ(items.back().id, static_cast<int>(ID_TEMPLATE_TILE_DELETE));

    // Every beat of lead 0's N template is V now, the others kept, and the page refreshed
    // within the call: lead 0 shows V and S.
    for (int r : moved)
        EXPECT_EQ(TypeAt(r), TEMPLATE_V) << r;
    EXPECT_EQ(EngineBeats(TEMPLATE_N, 1).size(), 2u);
    EXPECT_EQ(hub->refreshes, 1);
    ASSERT_NE(TileOf(0, TEMPLATE_V), nullptr);
    EXPECT_EQ(TileOf(0, TEMPLATE_V)->BeatList(), moved);
    EXPECT_EQ(TileOf(0, TEMPLATE_N), nullptr);

    // A user template is type 18 + key.
    CTemplateSubDlg* s = TileOf(0, TEMPLATE_S);
    ASSERT_NE(s, nullptr);
    const std::vector<int> wide = s->BeatList();
    s->OnTileCommand(20754);
    for (int r : wide)
        EXPECT_EQ(TypeAt(r), 22) << r;
}

TEST_F(TemplateTileEdits, DeletingShowsTheFollowingBeatOrTheNewLast)
{
    OpenCase(256, 60);
    PutBeats(Groups({{TEMPLATE_N, 0, 5}, {TEMPLATE_V, 0, 1}}));
    CTemplateSubPanelDlg& p = MakePanel();
    Listen();
    CTemplateSubDlg* tile = TileOf(0, TEMPLATE_N);
    ASSERT_NE(tile, nullptr);
    const std::vector<int> before = tile->BeatList();
    struct Step {
        int shownIndex;   // the beat deleted
        int expectBeat;   // the beat shown afterwards
        int expectCount;
    };
    // Middle beat: the next one; last beat: the new last.
    for (const Step& s : std::vector<Step>{{1, before[2], 4}, {3, before[3], 3}}) {
        p.SelectTileByBeat(tile->BeatList()[static_cast<size_t>(s.shownIndex)]);
        const int gone = tile->CurrentBeat();
        tile->OnTileCommand(ID_TEMPLATE_TILE_DELETE);
        EXPECT_EQ(TypeAt(gone), -1);
        EXPECT_EQ(static_cast<int>(tile->BeatList().size()), s.expectCount);
        EXPECT_EQ(tile->CurrentBeat(), s.expectBeat);
        EXPECT_TRUE(tile->HasFocusLook());
    }
    EXPECT_EQ(hub->refreshes, 2);
    // The tile of the last V beat empties: its slot hides after the refresh.
    CTemplateSubDlg* v = TileOf(0, TEMPLATE_V);
    ASSERT_NE(v, nullptr);
    p.SelectTileByBeat(v->BeatList()[0]);
    v->OnTileCommand(ID_TEMPLATE_TILE_DELETE);
    EXPECT_EQ(TileOf(0, TEMPLATE_V), nullptr);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(TemplateTileEdits, ARefreshKeepsEachTilesBeatOrMovesToTheNextOne)
{
    OpenCase(256, 60);
    PutBeats(Groups({{TEMPLATE_N, 0, 6}}));
    CTemplateSubPanelDlg& p = MakePanel();
    Listen();
    CTemplateSubDlg* tile = TileOf(0, TEMPLATE_N);
    ASSERT_NE(tile, nullptr);
    const std::vector<int> beats = tile->BeatList();
    p.SelectTileByBeat(beats[2]);
    // Another view deletes the shown beat: the tile moves to the one after it.
    std::vector<int> gone{beats[2]};
    CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(gone, true);
    EXPECT_EQ(tile->CurrentBeat(), beats[3]);
    // And an earlier beat leaves the shown one in place.
    gone = {beats[0]};
    CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(gone, true);
    EXPECT_EQ(tile->CurrentBeat(), beats[3]);
    // The last beat gone while shown: the new last.
    p.SelectTileByBeat(beats[5]);
    gone = {beats[5]};
    CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(gone, true);
    EXPECT_EQ(tile->CurrentBeat(), beats[4]);
    EXPECT_TRUE(tile->HasFocusLook());
}

TEST_F(TemplateTileEdits, WithoutTheEditRightThereIsNoMenuAndNoEdit)
{
    OpenCase(256, 60);
    PutBeats(Groups({{TEMPLATE_N, 0, 3}}));
    CTemplateSubPanelDlg& p = MakePanel();
    Listen();
    CTemplateSubDlg* tile = TileOf(0, TEMPLATE_N);
    ASSERT_NE(tile, nullptr);
    p.SelectTileByBeat(tile->BeatList()[0]);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    int menus = 0;
    platform::ui::SetMenuHook([&](const platform::ui::KitMenu&, const QPoint&) {
        ++menus;
        return 35002;
    });
    tile->OnContextMenu(QPoint(5, 5));
    tile->OnTileCommand(35002);
    tile->OnTileCommand(ID_TEMPLATE_TILE_DELETE);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(hub->refreshes, 0);
    for (int r : tile->BeatList())
        EXPECT_EQ(TypeAt(r), TEMPLATE_N);
    EXPECT_EQ(tile->BeatList().size(), 3u);
    // With the right but without the focus look: no menu either.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    tile->SetFocusLook(false);
    tile->OnContextMenu(QPoint(5, 5));
    EXPECT_EQ(menus, 0);
}

}  // namespace
