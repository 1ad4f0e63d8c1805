// The template detail dialog as a real modal window offscreen on a small case: what reaches the
// engine when it closes by Escape, by 19014 or by the exit button, with marks from the tile view,
// the classification strip and the type menu in its one store; the refusals on a case opened for
// viewing only; the gain steps and the histogram kinds.
#include <HolterTemplates/DemixWaveDlg.h>

#include "EditRecorder.h"
#include "TilesFixture.h"

#include <HolterTemplates/DlgTemplateClassify.h>
#include <HolterTemplates/SuperPositionWaveDlg.h>
#include <HolterTemplates/TileWaveDlg.h>

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/TileMessages.h>

#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace holter_templates;
using holtertest::CEditRecorder;

namespace {

// Used as both sampling rate and beat spacing, so the twelve beats lie one second apart at 200,
// 400 and so on up to 2400.
constexpr int kDemixRate = 200;

// Runs the dialog against a recording engine, while the beats themselves sit in the real data
// manager. Marks show up in the engine's calls only when they are committed, whereas class moves
// show up at once, so the call list tells the two kinds of edit apart.
class DemixWave : public tilestest::TileCase {
protected:
    // Twelve beats of `type`: class 0 holds the first eight, class 2 the rest.
    void MakeCase(int type)
    {
        OpenCase(kDemixRate, 30);
        const auto beats = Regular(kDemixRate, kDemixRate, 12, type);
        AddBeats(beats, kDemixRate);
        CHolterSetData<int> members;
        for (const auto& b : beats)
            members.Add(b.first);
        CHolterDataManager::GetInstance()->GetTemplateClassify()->AddKey(type, members);
        positions = Positions(beats);
        // Class 1 stays empty, so the class numbers have a gap. Class 0 holds 200 to 1600 and
        // class 2 holds 1800 to 2400.
        engine.classes = {{0, {positions.begin(), positions.begin() + 8}}, {2, {positions.begin() + 8, positions.end()}}};
    }
    // Runs the dialog; `steps` act on it once it is shown and must end it.
    int Run(int type, const std::function<void(CDemixWaveDlg&)>& steps)
    {
        CDemixWaveDlg dialog;
        dialog.m_nTemplateType = static_cast<ETemplateType>(type);
        dialog.m_nLead = WAVE_I;
        // Set before DoModal so that the dialog's edits go to the recorder from the start. The
        // timer on the next line fires inside the modal loop, the only place where the steps can
        // run.
        dialog.SetEngine(&engine);
        QTimer::singleShot(0, &dialog, [&] { steps(dialog); });
        return dialog.DoModal();
    }
    static void Key(QWidget* target, int key)
    {
        // Sent straight to the widget and handled before the call returns, so no window has to
        // hold the keyboard focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
    }
    static void Press(CDemixWaveDlg& dialog, int id) { dialog.Button(id)->click(); }
    // Marks made in each of the three places: two beats for deletion in the tiles, the class-2
    // beats for N in the strip.
    static void MarkEverywhere(CDemixWaveDlg& dialog)
    {
        CTileWaveDlg& tiles = *dialog.TileView();
        tiles.PressAt(tiles.TileRect(0).center(), false);
        tiles.ReleaseAt(tiles.TileRect(1).center());
        tiles.OnCommand(ID_TILE_MARK_DELETE);
        CDlgTemplateClassify& strip = *dialog.Strip();
        // Pressing and releasing on the same cell selects the class; a release on another cell
        // would be a drag that moves it. The command after it then marks all four beats of class
        // 2.
        strip.PressAt(strip.CellPoint(2, false));
        strip.ReleaseAt(strip.CellPoint(2, false));
        strip.OnCommand(35001);
    }
    std::vector<std::string> Edits() const
    {
        std::vector<std::string> edits;
        // Clearing the wave data changes no beat, so it does not count as an edit.
        for (const std::string& call : engine.calls)
            if (call != "clear")
                edits.push_back(call);
        return edits;
    }

    CEditRecorder engine;
    std::vector<int> positions;
};

// Escape sends the engine nothing at all. A commit sends deletions first, then relabels, then the
// save, and clears the wave data last. Only the last edit call notifies, so a commit raises one
// notification: the deletion carries it when it stands alone, the relabel when both are present.
TEST_F(DemixWave, EscapeDiscardsAndCommitsGoOutOnceInOrder)
{
    MakeCase(TEMPLATE_V);
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        EXPECT_EQ(dialog.CurrentBeats(), engine.classes.at(0));
        EXPECT_EQ(dialog.TileView()->BeatList(), engine.classes.at(0));
        EXPECT_EQ(dialog.StripMode(), 12);
        MarkEverywhere(dialog);
        Key(&dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(engine.calls.empty());

    // Deletions only: the deletion notifies.
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        CTileWaveDlg& tiles = *dialog.TileView();
        tiles.PressAt(tiles.TileRect(0).center(), false);
        tiles.ReleaseAt(tiles.TileRect(2).center());
        tiles.OnCommand(ID_TILE_MARK_DELETE);
        Press(dialog, IDC_DEMIX_APPLY_CLOSE);
    });
    const std::string three = CEditRecorder::List({positions[0], positions[1], positions[2]});
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"delete " + three + " notify=1", "save", "clear"}));

    // Marks of the tiles and of the strip in one commit; the exit button commits as 19014.
    engine.calls.clear();
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        MarkEverywhere(dialog);
        EXPECT_EQ(dialog.Marks().Deletions().size(), 2u);
        EXPECT_EQ(dialog.Marks().Relabels().size(), 4u);
        dialog.ExitButton()->click();
    });
    // With the beats of this case the calls are "delete 200,400 notify=0", "modify
    // 1800:0,2000:0,2200:0,2400:0 notify=1", "save" and "clear". The 0 after each position is the
    // type N.
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"delete " + CEditRecorder::List({positions[0], positions[1]}) + " notify=0",
                                        "modify " + std::to_string(positions[8]) + ":0," + std::to_string(positions[9]) +
                                            ":0," + std::to_string(positions[10]) + ":0," +
                                            std::to_string(positions[11]) + ":0 notify=1",
                                        "save", "clear"}));
}

TEST_F(DemixWave, TypeMenuMarksEveryTemplateBeatBesideTheOtherMarks)
{
    MakeCase(TEMPLATE_V);
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        CTileWaveDlg& tiles = *dialog.TileView();
        tiles.PressAt(tiles.TileRect(0).center(), false);
        tiles.ReleaseAt(tiles.TileRect(0).center());
        tiles.OnCommand(ID_TILE_MARK_DELETE);
        // Reaches both classes, not just the one on view: twelve beats less the deleted one leave
        // 11 relabels.
        dialog.OnCommand(35003);  // every beat of the template to S, the deleted one skipped
        EXPECT_TRUE(dialog.Marks().IsDeleted(positions[0]));
        EXPECT_EQ(dialog.Marks().Relabels().size(), 11u);
        // A relabel to the type a beat already has would change nothing, so the marks are removed
        // instead. The deletion is left alone.
        dialog.OnCommand(35002);  // the template's own type takes the relabels back
        EXPECT_TRUE(dialog.Marks().Relabels().empty());
        EXPECT_TRUE(dialog.Marks().IsDeleted(positions[0]));
        dialog.OnCommand(39068);
        dialog.OnCommand(39069);
        EXPECT_TRUE(dialog.Marks().Empty());
        // 19013 commits and refreshes: committed marks are gone.
        dialog.OnCommand(35001);
        Press(dialog, IDC_DEMIX_APPLY);
        EXPECT_TRUE(dialog.Marks().Empty());
        Key(&dialog, Qt::Key_Escape);
    });
    // The commit by 19013 leaves the dialog open, and the Escape after it neither undoes the edit
    // nor adds a call. There is no "clear" here, unlike a close by 19014.
    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[0].rfind("modify ", 0), 0u);
    EXPECT_EQ(engine.calls[1], "save");
}

TEST_F(DemixWave, ViewOnlyCaseChangesNothing)
{
    MakeCase(TEMPLATE_V);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        EXPECT_TRUE(dialog.Button(IDC_DEMIX_APPLY)->isHidden());
        // From here each way to make a change is tried in turn: the type menu, 39068, a drag from
        // class 2 to class 5, and beats picked in the scatter plot.
        dialog.OnCommand(35001);
        dialog.OnCommand(39068);
        CDlgTemplateClassify& strip = *dialog.Strip();
        strip.PressAt(strip.CellPoint(2, false));
        strip.ReleaseAt(strip.CellPoint(5, false));
        // Passed by address, which works because the message is sent, not posted, and is handled
        // while the vector still exists.
        std::vector<int> picked{positions[0]};
        platform::ui::SendWindowMessage(&dialog, WM_HOLTER_CLASS_BEATS, reinterpret_cast<uintptr_t>(&picked), 3);
        EXPECT_TRUE(dialog.Marks().Empty());
        Press(dialog, IDC_DEMIX_APPLY_CLOSE);
    });
    // Covers the close by 19014; the check after the next run covers the exit button, which
    // otherwise commits in the same way.
    EXPECT_TRUE(Edits().empty());
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) { dialog.ExitButton()->click(); });
    EXPECT_TRUE(Edits().empty());
}

TEST_F(DemixWave, AfterTheQrsReviewTheTilesKeepTheirPlace)
{
    MakeCase(TEMPLATE_V);
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        CTileWaveDlg& tiles = *dialog.TileView();
        tiles.PressAt(tiles.TileRect(4).center(), false);
        tiles.ReleaseAt(tiles.TileRect(4).center());
        const int current = tiles.CurrentBeat();
        platform::ui::SendWindowMessage(&dialog, WM_HOLTER_BEATS_EDITED, 0, 0);
        EXPECT_EQ(tiles.Selection(), std::vector<int>{4});
        EXPECT_EQ(tiles.CurrentBeat(), current);
        EXPECT_EQ(dialog.Strip()->ReferenceClass(), 0);
        Key(&dialog, Qt::Key_Escape);
    });
    // Escape alone makes no engine call, so this save comes from the edit message: what the review
    // changed is written out even when the dialog's own marks are dropped.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"save"});
}

TEST_F(DemixWave, ScatterPicksMoveToTheReferenceClass)
{
    MakeCase(TEMPLATE_V);
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        CDlgTemplateClassify& strip = *dialog.Strip();
        strip.PressAt(strip.CellPoint(2, true));  // class 2 receives
        strip.ReleaseAt(strip.CellPoint(2, true));
        std::vector<int> picked{positions[1], positions[3]};
        platform::ui::SendWindowMessage(&dialog, WM_HOLTER_CLASS_BEATS, reinterpret_cast<uintptr_t>(&picked), 3);
        // Both classes count six after the move, 8 - 2 and 4 + 2, so the direction is fixed by the
        // engine call checked at the end.
        EXPECT_EQ(dialog.CurrentBeats().size(), 6u);
        EXPECT_EQ(dialog.TileView()->BeatList().size(), 6u);
        Key(&dialog, Qt::Key_Escape);
    });
    // A move goes to the engine at once and is not held as a mark, so Escape does not take it
    // back. The beats are 400 and 800.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"move type=1 0->2 " + CEditRecorder::List({positions[1], positions[3]})});
}

TEST_F(DemixWave, OverlayOpensBesideTheTilesAndMatchMovesReachTheStrip)
{
    MakeCase(TEMPLATE_V);
    Run(TEMPLATE_V, [&](CDemixWaveDlg& dialog) {
        const int fullWidth = dialog.TileView()->width();
        Press(dialog, IDC_DEMIX_OVERLAY);
        ASSERT_TRUE(dialog.OverlayShown());
        ASSERT_NE(dialog.Superposition()->Overlay(), nullptr);
        EXPECT_EQ(dialog.Superposition()->BeatPositions(), dialog.CurrentBeats());
        // The overlay takes its 164 pixels from the tile view, which gets them back when the same
        // button closes it.
        EXPECT_EQ(dialog.TileView()->width(), fullWidth - 164);
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        dialog.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/DemixWaveDlgOverlay.png")));
        Press(dialog, IDC_DEMIX_OVERLAY);
        EXPECT_FALSE(dialog.OverlayShown());
        EXPECT_EQ(dialog.Superposition()->Overlay(), nullptr);
        EXPECT_EQ(dialog.TileView()->width(), fullWidth);

        // A template match from the main class moves two beats to a new class 3 in the engine;
        // the strip follows without asking the engine again.
        engine.matching = {positions[0], positions[4]};
        CTileWaveDlg& tiles = *dialog.TileView();
        tiles.PressAt(tiles.TileRect(0).center(), false);
        tiles.ReleaseAt(tiles.TileRect(0).center());
        // Tile 0 is the reference beat. The engine flags 200 and 1000 as matching, and they form
        // class 3, the number after the highest in use, although class 1 is empty. Class 0 keeps 8
        // - 2 = 6.
        tiles.OnCommand(ID_TILE_MATCH_CLASS);
        EXPECT_EQ(dialog.Strip()->Classes().at(3), (std::vector<int>{positions[0], positions[4]}));
        EXPECT_EQ(dialog.Strip()->Classes().at(0).size(), 6u);
        EXPECT_EQ(dialog.TileView()->BeatList().size(), 6u);
        Key(&dialog, Qt::Key_Escape);
    });
    // The recorder does not log matching or class queries, so the move is the only call expected.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"move type=1 0->3 " + CEditRecorder::List({positions[0], positions[4]})});
}

TEST_F(DemixWave, GainStepsAndHistogramKinds)
{
    MakeCase(TEMPLATE_N);
    Run(TEMPLATE_N, [&](CDemixWaveDlg& dialog) {
        EXPECT_EQ(dialog.HistogramKinds()->count(), 1);
        CVelmoraBTN* down = dialog.Button(IDC_DEMIX_GAIN_DOWN);
        CVelmoraBTN* up = dialog.Button(IDC_DEMIX_GAIN_UP);
        // The gain runs from 0.5 to 1.5 in steps of 0.5, and the button that would leave that
        // range is disabled at each end.
        EXPECT_FALSE(down->isEnabled());
        EXPECT_FLOAT_EQ(dialog.TileView()->Gain(), 0.5f);
        up->click();
        EXPECT_FLOAT_EQ(dialog.TileView()->Gain(), 1.0f);
        EXPECT_TRUE(down->isEnabled());
        EXPECT_TRUE(up->isEnabled());
        up->click();
        EXPECT_FLOAT_EQ(dialog.TileView()->Gain(), 1.5f);
        EXPECT_FALSE(up->isEnabled());
        down->click();
        down->click();
        EXPECT_FLOAT_EQ(dialog.TileView()->Gain(), 0.5f);
        EXPECT_FALSE(down->isEnabled());
        Key(&dialog, Qt::Key_Escape);
    });
    // The second case is built within the same test, so the first one's data is cleared
    // beforehand.
    reviewkit::ClearStore();
    MakeCase(TEMPLATE_S);
    Run(TEMPLATE_S, [&](CDemixWaveDlg& dialog) {
        EXPECT_EQ(dialog.HistogramKinds()->count(), 2);
        // The keyboard does not change the kind.
        Key(dialog.HistogramKinds(), Qt::Key_Down);
        EXPECT_EQ(dialog.HistogramKinds()->currentRow(), 0);
        // Setting the row from code does switch the histogram, unlike the key press above.
        dialog.HistogramKinds()->setCurrentRow(1);
        EXPECT_EQ(dialog.Histogram()->XMax(), 100);
        CTileWaveDlg& tiles = *dialog.TileView();
        tiles.PressAt(tiles.TileRect(1).center(), false);
        tiles.ReleaseAt(tiles.TileRect(1).center());
        tiles.OnCommand(ID_TILE_MARK_DELETE);
        tiles.PressAt(tiles.TileRect(3).center(), false);
        tiles.ReleaseAt(tiles.TileRect(3).center());
        tiles.OnCommand(35001);
        reviewkit::GrabToPng(&dialog, "template-detail-dialog");
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        dialog.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/DemixWaveDlg.png")));
        Key(&dialog, Qt::Key_Escape);
    });
    // Covers both runs: the two marks made for the picture were dropped by Escape.
    EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
