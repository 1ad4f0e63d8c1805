// The beat tile view of the template detail dialog as a real window offscreen on a small case:
// its 12-mm grid and pages, the rectangle, Ctrl and all-beat selections, the column it reports,
// the marks its commands set into the dialog's store (and refuse on a view-only case), the
// template match into a sub-class, the gain steps and the page after a resize.
#include <HolterTemplates/TileWaveDlg.h>

#include "EditRecorder.h"
#include "TilesFixture.h"

#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/TileKeys.h>
#include <HolterPageParts/TileMessages.h>

#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace holter_templates;
using tilestest::MessageLog;

namespace {

constexpr int kTileRate = 200;

class TileWave : public tilestest::TileCase {
protected:
    // A view whose tile area is `clientWidth` wide and three 60-pixel rows high.
    std::unique_ptr<CTileWaveDlg> MakeView(int beats, int clientWidth = 140, int templateType = 1)
    {
        std::vector<std::pair<int, int>> list = Regular(kTileRate, kTileRate, beats, templateType);
        AddBeats(list, kTileRate);
        auto view = std::make_unique<CTileWaveDlg>();
        view->m_nTemplateType = static_cast<ETemplateType>(templateType);
        view->m_nLead = WAVE_I;
        view->Create(IDD_TILE_WAVE, &owner);
        view->SetEngine(&engine);
        view->resize(clientWidth + view->ScrollBar()->sizeHint().width(), 20 + 30 + 3 * 60);
        owner.resize(900, 400);
        owner.show();
        view->show();
        view->SetBeatPositions(Positions(list));
        return view;
    }
    static QPoint Centre(const CTileWaveDlg& view, int column, int row)
    {
        return view.TileRect(column * 3 + row).center();
    }
    static void Click(CTileWaveDlg& view, int column, int row, bool ctrl = false)
    {
        view.PressAt(Centre(view, column, row), ctrl);
        view.ReleaseAt(Centre(view, column, row));
    }
    static std::vector<int> Sorted(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    MessageLog owner;
    holtertest::CEditRecorder engine;
};

TEST_F(TileWave, GridOfTwelveMillimetreTilesAndItsPages)
{
    EXPECT_EQ(CTileWaveDlg::TileWidth(96), 45);
    EXPECT_EQ(CTileWaveDlg::ColumnsOf(140, 96), 3);
    OpenCase(kTileRate, 30);

    auto seven = MakeView(7);
    EXPECT_EQ(seven->Columns(), 3);
    EXPECT_EQ(seven->TilesPerPage(), 9);
    EXPECT_EQ(seven->ScrollBar()->maximum(), 0);
    EXPECT_EQ(seven->PageText().toStdString(), "1/1");
    EXPECT_EQ(seven->PageStrips().size(), 7u);
    // Tiles 7 and 8 (column 2, rows 1 and 2) hold no beat: a press there selects nothing.
    Click(*seven, 1, 0);
    const int before = seven->CurrentBeat();
    seven->PressAt(Centre(*seven, 2, 1), false);
    EXPECT_EQ(seven->CurrentBeat(), -1);
    EXPECT_NE(before, -1);
    seven->PressAt(Centre(*seven, 2, 2), false);
    seven->ReleaseAt(Centre(*seven, 2, 2));
    EXPECT_EQ(seven->Selection(), std::vector<int>{3});

    reviewkit::ClearStore();
    auto ten = MakeView(10);
    EXPECT_EQ(ten->ScrollBar()->maximum(), 1);
    EXPECT_EQ(ten->PageText().toStdString(), "1/2");
    ten->GoToPage(1);
    EXPECT_EQ(ten->FirstIndex(), 9);
    EXPECT_EQ(ten->PageText().toStdString(), "2/2");
    ASSERT_EQ(ten->PageStrips().size(), 1u);
    EXPECT_EQ(ten->CurrentBeat(), ten->BeatList()[9]);
    EXPECT_EQ(ten->TileAt(Centre(*ten, 0, 0)), 0);
}

TEST_F(TileWave, RectangleCtrlAndAllBeatSelections)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(20);
    view->PressAt(Centre(*view, 2, 2), false);
    view->DragTo(Centre(*view, 1, 1));
    view->ReleaseAt(Centre(*view, 0, 0));
    const std::vector<int> backwards = Sorted(view->Selection());
    view->PressAt(Centre(*view, 0, 0), false);
    view->ReleaseAt(Centre(*view, 2, 2));
    EXPECT_EQ(Sorted(view->Selection()), backwards);
    EXPECT_EQ(backwards, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Ctrl toggles single tiles; a plain click replaces the selection.
    Click(*view, 0, 0);
    Click(*view, 1, 2, true);
    EXPECT_EQ(Sorted(view->Selection()), (std::vector<int>{0, 5}));
    Click(*view, 1, 2, true);
    EXPECT_EQ(view->Selection(), std::vector<int>{0});
    Click(*view, 2, 1);
    EXPECT_EQ(view->Selection(), std::vector<int>{7});

    // The column reported for a beat in row 2 holds rows 0 to 2 of that column.
    owner.messages.clear();
    Click(*view, 1, 2);
    EXPECT_EQ(view->ColumnPosition(), 2);
    ASSERT_GE(owner.Count(WM_HOLTER_CLASS_BEATS), 1);

    // All beats: paging keeps the selection and moves the current beat to the same place.
    view->OnCommand(IDC_TILE_SELECT_ALL);
    EXPECT_EQ(view->Selection().size(), 20u);
    view->GoToPage(1);
    EXPECT_EQ(view->Selection().size(), 20u);
    EXPECT_EQ(view->CurrentBeat(), view->BeatList()[9 + 5]);
    view->GoToPage(2);  // a page of two beats: the focus place lies beyond it
    EXPECT_EQ(view->CurrentBeat(), -1);
    // A relabel in that mode marks every beat, those of other pages too.
    view->OnCommand(35001);
    EXPECT_EQ(view->Marks().Relabels().size(), 20u);
}

TEST_F(TileWave, ArrowsMoveTheLoneSelectionAcrossPages)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(16);  // page 2 holds seven beats
    view->GoToPage(1);
    Click(*view, 2, 0);  // the page's last beat
    view->OnCommand(ID_TILE_KEY_RIGHT);
    EXPECT_EQ(view->Selection(), std::vector<int>{1});
    EXPECT_EQ(view->CurrentBeat(), view->BeatList()[9 + 1]);
    view->OnCommand(ID_TILE_KEY_DOWN);
    view->OnCommand(ID_TILE_KEY_DOWN);  // the bottom row of the last page: nothing
    EXPECT_EQ(view->Selection(), std::vector<int>{2});
    view->OnCommand(ID_TILE_KEY_UP);
    view->OnCommand(ID_TILE_KEY_UP);
    view->OnCommand(ID_TILE_KEY_UP);  // from the top row: a page back, the bottom of the column
    EXPECT_EQ(view->ScrollPage(), 0);
    EXPECT_EQ(view->Selection(), std::vector<int>{2});
}

TEST_F(TileWave, DoubleClickOpensTheReviewAtTheBeatFilteredToTheTemplate)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(6);
    int start = -2;
    int filter = -2;
    bool sub = false;
    const auto previous = CTileWaveDlg::SetReviewRunner([&](CDlgModuleQRS& review) {
        start = review.m_nStartPos;
        filter = review.m_templateType;
        sub = review.m_bSubTemplate;
    });
    Click(*view, 1, 1);
    owner.messages.clear();
    view->DoubleClickAt(Centre(*view, 1, 1));
    EXPECT_EQ(start, view->BeatList()[4]);
    EXPECT_EQ(filter, TEMPLATE_V);
    EXPECT_TRUE(sub);
    EXPECT_EQ(owner.Count(WM_HOLTER_BEATS_EDITED), 1);
    // Beyond the list: the current beat is cleared and the selection stays.
    view->DoubleClickAt(Centre(*view, 2, 2));
    EXPECT_EQ(view->CurrentBeat(), -1);
    EXPECT_EQ(view->Selection(), std::vector<int>{4});
    CTileWaveDlg::SetReviewRunner(previous);
}

TEST_F(TileWave, MarksGoIntoTheDialogsStoreAndNotOnAViewOnlyCase)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(12);
    CTileMarks store;
    view->SetMarkStore(&store);
    Click(*view, 0, 1);
    view->OnCommand(IDC_TILE_TYPE_N);
    EXPECT_EQ(store.RelabelOf(view->BeatList()[1]), 0);
    view->OnCommand(IDC_TILE_TYPE_N);  // a second press on the lone tile undoes
    EXPECT_TRUE(store.Empty());
    view->OnCommand(ID_TILE_MARK_DELETE);
    EXPECT_TRUE(store.IsDeleted(view->BeatList()[1]));
    // The brush marks every completed selection.
    view->OnBrushChoice(2, QStringLiteral("S"));
    Click(*view, 1, 0);
    EXPECT_EQ(store.RelabelOf(view->BeatList()[3]), 2);
    view->OnBrushChoice(-1, QString());

    // A view-only case: no mark, no drag, no menu, no class move.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    const CTileMarks before = store;
    Click(*view, 2, 0);
    for (unsigned id : {35002u, unsigned(IDC_TILE_TYPE_V), ID_TILE_MARK_DELETE, ID_TILE_UNMARK_DELETE, 39161u, ID_TILE_MATCH_CLASS})
        view->OnCommand(id);
    EXPECT_EQ(store.Deletions(), before.Deletions());
    EXPECT_EQ(store.Relabels(), before.Relabels());
    EXPECT_TRUE(engine.calls.empty());
    view->PressAt(Centre(*view, 0, 0), false);
    view->DragTo(Centre(*view, 2, 2));
    EXPECT_EQ(view->Selection(), std::vector<int>{6});
    view->ReleaseAt(Centre(*view, 0, 0));
    int shown = 0;
    const auto hook = platform::ui::SetMenuHook([&](const platform::ui::KitMenu&, const QPoint&) { return ++shown, 0; });
    view->OnContextMenu(Centre(*view, 0, 0));
    EXPECT_EQ(shown, 0);
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    view->OnContextMenu(Centre(*view, 0, 0));
    EXPECT_EQ(shown, 1);
    platform::ui::SetMenuHook(hook);
}

TEST_F(TileWave, MatchIntoASubClassMovesAndTellsTheOwner)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(6);
    const std::vector<int>& beats = view->BeatList();
    engine.classes = {{0, {beats[0], beats[1], beats[2], beats[3]}}, {1, {beats[4]}}, {3, {beats[5]}}};
    engine.matching = {beats[0], beats[2]};
    owner.messages.clear();
    Click(*view, 0, 0);
    view->OnCommand(ID_TILE_MATCH_CLASS);
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(engine.calls[0], "move type=1 0->4 " + holtertest::CEditRecorder::List({beats[0], beats[2]}));
    EXPECT_EQ(owner.Count(WM_HOLTER_MATCH_MOVED), 1);
}

TEST_F(TileWave, MenuCaptionOfACustomTemplateIsTextAndTheClassMatchGreysWhenItCannotMove)
{
    OpenCase(kTileRate, 30);
    CEnvSingleton::NameMap saved;
    CEnvSingleton::Instance()->GetCustomTemplate(saved);
    CEnvSingleton::Instance()->SetCustomTemplate({{3, "%s%n%d odd"}});
    const int custom = 18 + 3;
    auto view = MakeView(4, 140, custom);
    const auto matchItem = [&]() -> platform::ui::MenuItem {
        for (const platform::ui::MenuItem& item : view->ContextMenuItems())
            for (const platform::ui::MenuItem& child : item.children)
                if (child.id == static_cast<int>(ID_TILE_MATCH_CLASS))
                    return child;
        return {};
    };
    const platform::ui::MenuItem item = matchItem();
    EXPECT_TRUE(item.text.startsWith(QStringLiteral("%s%n%d odd"))) << item.text.toStdString();
    EXPECT_TRUE(item.enabled);
    SLorenzPlotContext& context = GetLorenzPlotContext();
    context.CurrentClass = context.ReferenceClass = 2;
    EXPECT_FALSE(matchItem().enabled);
    context.CurrentClass = context.ReferenceClass = 0;
    // Two tiles selected: no match submenu at all.
    view->PressAt(view->TileRect(0).center(), false);
    view->ReleaseAt(view->TileRect(1).center());
    EXPECT_EQ(matchItem().id, 0);
    CEnvSingleton::Instance()->SetCustomTemplate(saved);
}

TEST_F(TileWave, GainStepsRescaleTheSamplesAsRead)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(3);
    ASSERT_FALSE(view->PageStrips().empty());
    const SWaveData first = view->PageStrips().front();
    view->SetGain(0.1f);
    view->SetGain(1.5f);
    view->SetGain(0.5f);
    const SWaveData& again = view->PageStrips().front();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(again[i].Value, first[i].Value) << i;
}

TEST_F(TileWave, AfterAResizeTheBarStandsOnThePageOfTheFirstBeat)
{
    OpenCase(kTileRate, 60);
    auto view = MakeView(40);
    view->GoToPage(2);  // beats 18..26
    EXPECT_EQ(view->FirstIndex(), 18);
    // Two columns: six tiles a page; beat 18 is on page 4.
    view->resize(95 + view->ScrollBar()->sizeHint().width(), view->height());
    EXPECT_EQ(view->Columns(), 2);
    EXPECT_EQ(view->FirstIndex(), 18);
    EXPECT_EQ(view->ScrollBar()->value(), 3);
    EXPECT_EQ(view->PageText().toStdString(), "4/7");
}

TEST_F(TileWave, PictureOfMarkedTiles)
{
    OpenCase(kTileRate, 30);
    auto view = MakeView(14, 400);
    Click(*view, 0, 1);
    view->OnCommand(ID_TILE_MARK_DELETE);
    Click(*view, 1, 0);
    view->OnCommand(35001);
    Click(*view, 2, 2);
    view->show();
    const QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/TileWaveDlg.png")));
}

}  // namespace
