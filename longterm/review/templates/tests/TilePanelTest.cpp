// The beat tile panel and the segment edit toolbar: paging and keep-page refreshes, selection
// by click, drag, Shift, row, column, page and all, relabelling by command, brush and toolbar
// through the engine, the edit right, and the module window keeping the change notification.
#include "TilesFixture.h"

#include <HolterTemplates/EditSegmentDlg.h>

#include <HolterPageParts/SegmentSubDlg.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraListWnd.h>

#include <QScrollBar>
#include <QTest>

using namespace holter_templates;
using tilestest::DeliverPosted;
using tilestest::MessageLog;

namespace {

using Cells = std::set<int>;

// Puts a panel of eight tiles into a page window that logs the messages it receives. A test calls
// MakePanel first, because page and panel are null until then, and afterwards drives the panel by
// its methods, by tile messages through Click, or by real key events.
class TilePanel : public tilestest::TileCase {
protected:
    // `count` beats of `type`, one a second, and a 4 x 2 panel of display mode 1 over them.
    CSegmentSubPanelDlg& MakePanel(int count, int type = TEMPLATE_N)
    {
        // The length grows with the count so that the beats fit: 12 beats start at position 512
        // and end at 512 + 11 * 256 = 3328.
        OpenCase(256, std::max(60, count + 10));
        beats = Regular(512, 256, count, type);
        AddBeats(beats, 256);
        // A second call replaces the page, and the panel created under the old page goes with it.
        // References from an earlier call are not to be used after that.
        page = std::make_unique<MessageLog>();
        page->resize(820, 320);
        panel = new CSegmentSubPanelDlg(page.get());
        // The grid is set before the tiles are built, and the tiles per page have to equal columns
        // times rows, here 4 * 2 = 8.
        panel->m_nColumns = 4;
        panel->m_nRows = 2;
        panel->m_nTilesPerPage = 8;
        panel->m_nDisplayMode = 1;
        panel->Create(IDD_SEGMENT_PANEL, page.get());
        panel->setGeometry(0, 0, 820, 320);
        page->show();
        panel->BuildTiles();
        // Comes after BuildTiles, so that there are tiles to show the beats.
        panel->SetBeatList(Positions(beats), true);
        return *panel;
    }
    // Sends a press and then a release, which carries 2 as its last value. Without releaseAt both
    // go to the same tile, which is a plain click; a different releaseAt makes it a drag. The
    // index counts through the whole list, so 9 is the second tile of the second page.
    void Click(int index, int releaseAt = -1)
    {
        intptr_t result = 0;
        panel->OnWindowMessage(WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(index), 0, result);
        panel->OnWindowMessage(WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(releaseAt < 0 ? index : releaseAt), 2,
                               result);
    }
    // The beat positions in tile order, with -1 for a tile that holds no beat.
    std::vector<int> TileBeats() const
    {
        std::vector<int> out;
        for (const CSegmentSubDlg* tile : panel->Tiles())
            out.push_back(tile->GetRPos());
        return out;
    }

    // Position and type of each beat as it was added; edits do not change this list, so tests ask
    // TypeAt for the current type.
    std::vector<std::pair<int, int>> beats;
    std::unique_ptr<MessageLog> page;
    // Belongs to page as its child and is not deleted here.
    CSegmentSubPanelDlg* panel = nullptr;
};

TEST_F(TilePanel, PagesOverTheListAndReportsThePage)
{
    CSegmentSubPanelDlg& p = MakePanel(12);
    // Twelve beats at eight a page make two pages, and the bar counts pages from 0.
    EXPECT_EQ(p.ScrollBar()->maximum(), 1);
    // An interval of 256 samples at 256 samples a second is one second, which is 60 beats a
    // minute.
    EXPECT_EQ(p.RateList(), std::vector<int>(12, 60));
    reviewkit::GrabToPng(page.get(), "beat-tile-panel");
    p.PageDown();
    // The page report arrives as a posted message, so it has to be delivered before it can be
    // counted.
    DeliverPosted();
    const std::vector<int> r = Positions(beats);
    EXPECT_EQ(TileBeats(), (std::vector<int>{r[8], r[9], r[10], r[11], -1, -1, -1, -1}));
    ASSERT_EQ(page->Count(WM_HOLTER_PAGE_INFO), 1);
    // The last of two pages is shown, so both values are 2.
    EXPECT_EQ(page->messages.back().wParam, 2);
    EXPECT_EQ(page->messages.back().lParam, 2);
    p.PageDown();  // past the end: nothing
    EXPECT_EQ(p.m_nFirstShown, 8);

    // A rebuild keeps the shown page, and the scroll bar stands on it.
    page->resize(700, 300);
    p.resize(700, 300);
    EXPECT_EQ(p.ScrollBar()->value(), 1);
    EXPECT_EQ(TileBeats()[0], r[8]);
    p.PageUp();
    EXPECT_EQ(TileBeats()[0], r[0]);

    // Eight beats fill one page exactly, and no empty second page may follow.
    CSegmentSubPanelDlg& eight = MakePanel(8);
    EXPECT_EQ(eight.ScrollBar()->maximum(), 0);
}

// Forty beats make five pages. Page index 2 starts at beat 2 * 8 = 16 and is kept while the list
// stays the same. Sixteen beats leave just the page indexes 0 and 1, so the kept page is limited
// to 1 and starts at beat 8.
TEST_F(TilePanel, KeepPageRefreshClampsToTheNewList)
{
    CSegmentSubPanelDlg& p = MakePanel(40);
    EXPECT_EQ(p.ScrollBar()->maximum(), 4);
    p.PageDown();
    p.PageDown();
    ASSERT_EQ(p.m_nScrollPos, 2);  // page 3 of 5
    const std::vector<int> all = Positions(beats);
    // The flag is set before each refresh that should keep its page, because SetBeatList takes it
    // back.
    p.m_bKeepPage = true;
    p.SetBeatList(all, true);
    EXPECT_EQ(p.m_nFirstShown, 16);  // page 3 again
    p.m_bKeepPage = true;
    const std::vector<int> sixteen(all.begin(), all.begin() + 16);
    p.SetBeatList(sixteen, true);
    EXPECT_EQ(p.m_nScrollPos, 1);  // page 2 of 2
    EXPECT_EQ(p.m_nFirstShown, 8);
    EXPECT_EQ(TileBeats()[0], sixteen[8]);
    EXPECT_FALSE(p.m_bKeepPage);
}

// The rate is 60 * 256 / interval: 256 samples give 60, and 40 samples give 384, which is cut to
// 300. An interval of 0 and a position without a beat both give 0, so the list keeps one entry for
// each position.
TEST_F(TilePanel, RateListFromTheBeatResults)
{
    OpenCase(256, 60);
    AddBeats({{1000, 0}}, 0);      // no interval
    AddBeats({{2000, 0}}, 256);    // 60 bpm
    AddBeats({{3000, 0}}, 40);     // 384 bpm, limited to 300
    // Neither created nor given tiles: the rates need just the list and the open case.
    CSegmentSubPanelDlg p;
    p.SetBeatList({1000, 2000, 3000, 4000}, false);  // 4000: no beat there
    EXPECT_EQ(p.RateList(), (std::vector<int>{0, 60, 300, 0}));
}

TEST_F(TilePanel, SelectionByClickDragAndShift)
{
    CSegmentSubPanelDlg& p = MakePanel(12);
    Click(0, 6);  // a drag from tile 0 to tile 6
    // Tiles run row by row, four to a row. Tile 0 is column 0 of row 0 and tile 6 is column 2 of
    // row 1, so the rectangle takes columns 0 to 2 of both rows and leaves out 3 and 7.
    EXPECT_EQ(p.Selection(), (Cells{0, 1, 2, 4, 5, 6}));
    DeliverPosted();
    ASSERT_EQ(page->Count(WM_HOLTER_SHOW_BEAT), 1);
    // The beat shown is the one where the drag ended, and the whole drag reports just once.
    EXPECT_EQ(page->messages.back().wParam, Positions(beats)[6]);
    Click(5);  // a plain click selects that beat alone
    EXPECT_EQ(p.Selection(), (Cells{5}));
    EXPECT_TRUE(p.Tiles()[5]->m_bSelected);
    EXPECT_FALSE(p.Tiles()[0]->m_bSelected);
    Click(5);  // ...also when it was selected already
    EXPECT_EQ(p.Selection(), (Cells{5}));
}

TEST_F(TilePanel, ScrollingKeepsOnlyASelectionOfAllBeats)
{
    CSegmentSubPanelDlg& p = MakePanel(12);
    // The argument 0 selects the beats of the whole list, here all 12, while 1 selects those of
    // the shown page.
    p.SelectAll(0);
    p.PageDown();
    EXPECT_EQ(p.Selection().size(), 12u);
    EXPECT_TRUE(p.Tiles()[0]->m_bSelected);
    p.PageUp();
    // Just the mode is changed; the selection still holds all 12 beats. That it is empty after
    // paging shows that the mode decides, not the number of selected beats.
    p.m_nSelectionMode = PANEL_SELECT_ROW;
    p.PageDown();
    EXPECT_TRUE(p.Selection().empty());
}

TEST_F(TilePanel, PageKeysOnATileTurnOnePageAndArrowsStayWithTheTile)
{
    CSegmentSubPanelDlg& p = MakePanel(20);  // three pages
    // The language belongs to a shared instance, so it is put back at the end for the tests that
    // follow.
    const ELanguage before = CEnvSingleton::Instance()->GetLanguage();
    // With the key table the press turns the page; without it the host turns it at the release.
    // Either way one key turns one page.
    for (const auto& [language, atPress] : {std::pair{LANGUAGE_CHINESE, true}, std::pair{LANGUAGE_ITALIAN, false}}) {
        SCOPED_TRACE(static_cast<int>(language));
        CEnvSingleton::Instance()->SetLanguage(language);
        // Without the keep-page flag this goes back to the first page, so the second language
        // starts where the first did.
        p.SetBeatList(Positions(beats), true);
        CSegmentSubDlg* tile = p.Tiles()[2];
        QTest::keyPress(tile, Qt::Key_PageDown);
        DeliverPosted();
        // Press and release are sent apart to tell the two ways of paging from each other: after
        // the press alone, Chinese already stands at beat 8 and Italian still at 0.
        EXPECT_EQ(p.m_nFirstShown, atPress ? 8 : 0);
        QTest::keyRelease(tile, Qt::Key_PageDown);
        DeliverPosted();
        EXPECT_EQ(p.m_nFirstShown, 8);
        // Beat 9 lies on the page now shown. It gives the arrow keys a selection that they could
        // wrongly move.
        Click(9);
        DeliverPosted();
        QTest::keyClick(tile, Qt::Key_Right);
        QTest::keyClick(tile, Qt::Key_Down);
        DeliverPosted();
        EXPECT_EQ(p.m_nFirstShown, 8);
        EXPECT_EQ(p.Selection(), (Cells{9}));
        if (atPress)
            reviewkit::GrabToPng(page.get(), "beat-tile-panel-keys");
        // Sends press and release together, so turning the page at both would go wrong here as
        // well.
        QTest::keyClick(tile, Qt::Key_PageUp);
        DeliverPosted();
        EXPECT_EQ(p.m_nFirstShown, 0);
    }
    CEnvSingleton::Instance()->SetLanguage(before);
}

TEST_F(TilePanel, RelabelByCommandSkipsTheListsOwnTypeAndKeepsTheHub)
{
    CSegmentSubPanelDlg& p = MakePanel(12, TEMPLATE_V);
    // Takes the place of the module window and counts the refreshes that the edits cause.
    reviewkit::HubHost hub;
    // With both types V, a relabel to V would change nothing, so that command is dropped before it
    // reaches the engine.
    p.m_nPrecedingType = TEMPLATE_V;  // the V-to-V histogram
    p.m_nCurrentType = TEMPLATE_V;
    Click(0);
    Click(1, 1);
    ASSERT_EQ(p.Selection(), (Cells{1}));
    // The second click replaced the first, so beat 0 is added straight to the panel's own set to
    // get two selected beats.
    p.Selection().insert(0);
    p.OnCommand(39054);  // V on a V-to-V list: no engine call
    EXPECT_EQ(hub.refreshes, 0);
    p.OnCommand(39053);  // N
    EXPECT_EQ(TypeAt(Positions(beats)[0]), TEMPLATE_N);
    EXPECT_EQ(TypeAt(Positions(beats)[1]), TEMPLATE_N);
    EXPECT_EQ(TypeAt(Positions(beats)[2]), TEMPLATE_V);
    EXPECT_EQ(hub.refreshes, 1);
    // The module window still receives the notification of a later edit.
    p.OnCommand(39056);  // A
    EXPECT_EQ(hub.refreshes, 2);
    EXPECT_EQ(TypeAt(Positions(beats)[0]), TEMPLATE_A);
    // Because the selection stays after an edit, the A command reached the same two beats as the N
    // command before it.
    EXPECT_EQ(p.Selection(), (Cells{0, 1}));  // the selection stays
}

// Client type 0 takes the edit right away and 1 gives it. Without it, five ways to edit are tried:
// the type command, the direct call, the delete command, the delete message of a tile and a click
// with the brush. No beat may change its type.
TEST_F(TilePanel, EditsNeedTheEditRight)
{
    CSegmentSubPanelDlg& p = MakePanel(12);
    p.SelectAll(1);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    intptr_t result = 0;
    p.OnCommand(39054);
    p.ChangeSelectedType(TEMPLATE_S);
    p.OnCommand(ID_PANEL_DELETE);
    p.OnWindowMessage(WM_HOLTER_TILE_DELETE, 0, 0, result);
    p.m_nBrushType = TEMPLATE_V;
    Click(3);
    for (int r : Positions(beats))
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    // The brush is switched off and the page selected anew, so that the deletion does not depend
    // on what the click on tile 3 left behind.
    p.m_nBrushType = -1;
    p.SelectAll(1);
    p.OnWindowMessage(WM_HOLTER_TILE_DELETE, 0, 0, result);
    // TypeAt gives -1 where there is no longer a beat. Beat 8 is on the second page, outside the
    // page selection, and stays.
    EXPECT_EQ(TypeAt(Positions(beats)[0]), -1);
    EXPECT_EQ(TypeAt(Positions(beats)[8]), TEMPLATE_N);
    DeliverPosted();
    // The count covers the whole test, so the refused edits sent no such message either.
    EXPECT_EQ(page->Count(WM_HOLTER_RECOMPUTE), 1);
}

// Puts the whole edit dialog, with its own panel inside, into the logging page. MakeDialog comes
// first in a test; commands then go to the dialog and clicks to its panel, so the tests see
// whether the two stay in step.
class SegmentToolbar : public tilestest::TileCase {
protected:
    CEditSegmentDlg& MakeDialog(int count, int type = TEMPLATE_V)
    {
        OpenCase(256, std::max(60, count + 10));
        beats = Regular(512, 256, count, type);
        AddBeats(beats, 256);
        page = std::make_unique<MessageLog>();
        page->resize(1000, 340);
        dialog = new CEditSegmentDlg(page.get());
        dialog->setGeometry(0, 0, 1000, 340);
        dialog->Create(IDD_EDIT_SEGMENT, page.get());
        page->show();
        // The grid is left as the dialog sets it up. The tests below count on four columns and
        // eight tiles a page.
        dialog->Panel()->SetBeatList(Positions(beats), true);
        return *dialog;
    }
    // A press and a release on the same tile; the dialog tests need no drag.
    void Click(int index)
    {
        intptr_t result = 0;
        dialog->Panel()->OnWindowMessage(WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(index), 0, result);
        dialog->Panel()->OnWindowMessage(WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(index), 2, result);
    }

    std::vector<std::pair<int, int>> beats;
    std::unique_ptr<MessageLog> page;
    CEditSegmentDlg* dialog = nullptr;
};

// A key press can reach the panel and then the dialog around it, and both know how to page.
// Handled twice, one key would go from beat 0 to 16 instead of 8, so the first shown beat is
// checked after each key, with the focus on the panel, the dialog and a tile in turn.
TEST_F(SegmentToolbar, APageKeyTurnsOnePageWhereverTheFocusIs)
{
    CEditSegmentDlg& d = MakeDialog(30);  // four pages
    CSegmentSubPanelDlg& p = *d.Panel();
    QTest::keyClick(&p, Qt::Key_PageDown);  // the panel's own key, inside the dialog that pages too
    DeliverPosted();
    EXPECT_EQ(p.m_nFirstShown, 8);
    QTest::keyClick(&d, Qt::Key_PageDown);
    DeliverPosted();
    EXPECT_EQ(p.m_nFirstShown, 16);
    QTest::keyClick(p.Tiles()[0], Qt::Key_PageDown);
    DeliverPosted();
    EXPECT_EQ(p.m_nFirstShown, 24);
    QTest::keyClick(&p, Qt::Key_PageUp);
    DeliverPosted();
    EXPECT_EQ(p.m_nFirstShown, 16);
}

TEST_F(SegmentToolbar, RowColumnPageAndAllSelections)
{
    CEditSegmentDlg& d = MakeDialog(12);
    CSegmentSubPanelDlg& p = *d.Panel();
    // Nothing has been clicked yet, and the command then takes the first row. After a click it
    // takes the row or column of the clicked tile: tile 6 is in row 1, which is 4 to 7.
    d.OnCommand(IDC_SEG_SELECT_ROW);
    EXPECT_EQ(p.Selection(), (Cells{0, 1, 2, 3}));
    EXPECT_TRUE(p.Tiles()[3]->m_bSelected);
    Click(3);
    d.OnCommand(IDC_SEG_SELECT_COLUMN);
    EXPECT_EQ(p.Selection(), (Cells{3, 7}));
    Click(6);
    d.OnCommand(IDC_SEG_SELECT_ROW);
    EXPECT_EQ(p.Selection(), (Cells{4, 5, 6, 7}));
    d.OnCommand(IDC_SEG_SELECT_PAGE);
    // Sent twice to show that the command does not toggle: the eight beats stay selected.
    d.OnCommand(IDC_SEG_SELECT_PAGE);
    EXPECT_EQ(p.Selection().size(), 8u);
    d.OnCommand(IDC_SEG_PAGE_DOWN);  // a page selection does not survive paging
    EXPECT_TRUE(p.Selection().empty());
    d.OnCommand(IDC_SEG_SELECT_ALL);
    d.OnCommand(IDC_SEG_PAGE_UP);
    EXPECT_EQ(p.Selection().size(), 12u);
    reviewkit::GrabToPng(page.get(), "segment-edit-toolbar");
}

TEST_F(SegmentToolbar, BrushRelabelsEveryClickedBeatUntilSwitchedOff)
{
    CEditSegmentDlg& d = MakeDialog(12);
    d.OnCommand(IDC_SEG_BRUSH);
    ASSERT_TRUE(d.BrushList()->isVisible());
    // The brush list gives V in row 2 and N in row 1. The later choice replaces the earlier one.
    d.BrushList()->ClickRow(2, false);  // V
    EXPECT_EQ(d.BrushType(), TEMPLATE_V);
    d.BrushList()->ClickRow(1, false);  // N
    EXPECT_EQ(d.BrushType(), TEMPLATE_N);
    // The dialog has to pass the brush on to the panel, since the clicks arrive there.
    EXPECT_EQ(d.Panel()->m_nBrushType, TEMPLATE_N);
    EXPECT_EQ(d.Button(IDC_SEG_BRUSH_STATE)->GetCaption(), QStringLiteral("N"));
    for (int index : {0, 5, 2})
        Click(index);
    const std::vector<int> r = Positions(beats);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(TypeAt(r[static_cast<size_t>(k)]), k == 0 || k == 2 || k == 5 ? TEMPLATE_N : TEMPLATE_V) << k;
    // The indicator switches the brush off and keeps its look.
    d.OnCommand(IDC_SEG_BRUSH_STATE);
    EXPECT_EQ(d.BrushType(), -1);
    EXPECT_EQ(d.Button(IDC_SEG_BRUSH_STATE)->GetCaption(), QStringLiteral("N"));
    // With the brush off a click just selects, so beat 7 keeps its V.
    Click(7);
    EXPECT_EQ(TypeAt(r[7]), TEMPLATE_V);
}

TEST_F(SegmentToolbar, TypeButtonsRelabelTheSelectionAndEndTheBrush)
{
    CEditSegmentDlg& d = MakeDialog(12);
    // Sets the brush without opening its list, so that the type button has one to end.
    d.OnBrushChoice(TEMPLATE_S, QStringLiteral("S"));
    d.OnCommand(IDC_SEG_SELECT_ROW);  // beats 0..3
    d.OnCommand(IDC_SEG_TYPE_N);
    EXPECT_EQ(d.BrushType(), -1);
    // Ending the brush by a type button also resets the indicator's caption, unlike switching it
    // off at the indicator, which leaves the caption as it was.
    EXPECT_EQ(d.Button(IDC_SEG_BRUSH_STATE)->GetCaption(), QStringLiteral("无"));
    const std::vector<int> r = Positions(beats);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(TypeAt(r[static_cast<size_t>(k)]), TEMPLATE_N) << k;
    EXPECT_EQ(TypeAt(r[4]), TEMPLATE_V);
    // The combo box chooses the type of its button: J is its second item.
    d.OnComboChanged(1);
    EXPECT_EQ(d.ComboType(), 5);
    EXPECT_EQ(d.Button(IDC_SEG_TYPE_COMBO)->GetCaption(), QStringLiteral("J"));
    // The row selected above is still selected after the N relabel, so beat 0 now gets the type of
    // the combo box.
    d.OnCommand(IDC_SEG_TYPE_COMBO);
    EXPECT_EQ(TypeAt(r[0]), 5);
}

}  // namespace
