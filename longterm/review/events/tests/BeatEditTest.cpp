// Beat and event editing from the browser, checked on the engine's data: filling missed beats,
// relabelling a marked range, deleting before and after the selected beat, event insertion
// with its saved segment, the menus, and a case opened for viewing only.
#include "ReviewFixture.h"

#include <HolterPageParts/BeatReviewDialogs.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace holter_review;
using reviewtest::Beat;
using reviewtest::SmallCase;

namespace {

// Every command of a menu and its sub-menus, in order.
void Commands(const QMenu& menu, std::vector<unsigned>& out)
{
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr)
            Commands(*action->menu(), out);
        else if (!action->isSeparator())
            out.push_back(action->data().toUInt());
    }
}

std::vector<unsigned> Commands(const QMenu& menu)
{
    std::vector<unsigned> out;
    Commands(menu, out);
    return out;
}

}  // namespace

class BeatEdit : public SmallCase {
protected:
    // Drags over the columns of two beats, 20 pixels wider on each side (the painter turns
    // columns into samples with whole samples per millimetre, a little short of the columns of
    // the strip), and chooses `command` in the menu.
    void DragAndChoose(CDlgShowQrs& w, int firstR, int lastR, unsigned command)
    {
        int x1 = 0;
        int x2 = 0;
        ASSERT_TRUE(w.Painter().FindRWave(x1, firstR));
        ASSERT_TRUE(w.Painter().FindRWave(x2, lastR));
        w.SetMenuRunner([command](QMenu&, QPoint) { return command; });
        w.OnLButtonDown(QPoint(x1 - 20, 100));
        w.OnLButtonUp(QPoint(x2 + 20, 100));
    }
    // Clicks the beat at R.
    void Select(CDlgShowQrs& w, int r)
    {
        int x = 0;
        ASSERT_TRUE(w.Painter().FindRWave(x, r));
        w.OnLButtonDown(QPoint(x, 100));
        w.OnLButtonUp(QPoint(x, 100));
        ASSERT_EQ(w.Painter().GetCurSelPos(), r);
    }
};

TEST_F(BeatEdit, FillMissedBeatsPutsBeatsAtTheLocalMeanUntilTheGapIsShortEnough)
{
    OpenCase(3, 256, 60);
    // Beats every 204 samples, with a 768-sample gap after p.
    const int p = 100 + 204 * 20;
    std::vector<Beat> beats = Regular(100, 204, p);
    for (const Beat& b : Regular(p + 768, 204, p + 768 + 204 * 20))
        beats.push_back(b);
    AddBeats(beats);
    reviewkit::HubHost hub;
    CDlgShowQrs& w = MakeWave(756);
    w.JumpToPos(p, false);
    DragAndChoose(w, p, p + 768, ID_FILL_MISSED);

    std::vector<int> inGap;
    for (const auto& [r, type] : StoredBeats())
        if (r > p && r < p + 768)
            inGap.push_back(r);
    EXPECT_EQ(inGap, (std::vector<int>{p + 204, p + 408, p + 612}));
    EXPECT_GE(hub.refreshes, 1);
    // The gap left (156) is no longer one to fill: doing it again adds nothing.
    const size_t count = StoredBeats().size();
    DragAndChoose(w, p, p + 768, ID_FILL_MISSED);
    EXPECT_EQ(StoredBeats().size(), count);
}

TEST_F(BeatEdit, ARangeRelabelsFromTheBeatNearestOneMarkToTheBeatNearestTheOther)
{
    OpenCase(3, 256, 60);
    AddBeats(Regular(100, 256, 60 * 256 - 1));  // 10:00:00.39, 10:00:01.39, ...
    CDlgShowQrs& w = MakeWave(756);

    w.JumpToPos(5 * 256, false);  // 10:00:05
    w.OnCommand(ID_RANGE_START);
    EXPECT_TRUE(w.IsRangeStartMarked());
    w.JumpToPos(2 * 256, false);  // 10:00:02
    w.OnCommand(ID_RANGE_RELABEL_FIRST + TEMPLATE_V);
    EXPECT_FALSE(w.IsRangeStartMarked());

    // Nearest to 512 is 612, nearest to 1280 is 1380.
    for (const auto& [r, type] : StoredBeats())
        EXPECT_EQ(type, r >= 612 && r <= 1380 ? TEMPLATE_V : TEMPLATE_N) << r;

    // Without a mark a range or event command changes nothing and posts nothing.
    const auto before = StoredBeats();
    w.OnCommand(ID_RANGE_DELETE);
    w.OnCommand(ID_INSERT_EVENT_FIRST + 5);
    DeliverPosted();
    EXPECT_EQ(StoredBeats(), before);
    EXPECT_EQ(parent->Count(WM_HOLTER_EVENT_INSERTED), 0);
}

TEST_F(BeatEdit, DeleteAfterKeepsTheSelectedBeatAndDeleteBeforeTheFirstDeletesNothing)
{
    OpenCase(3, 256, 60);
    AddBeats(Regular(100, 256, 60 * 256 - 1));
    CDlgShowQrs& w = MakeWave(756);
    w.JumpToPos(100 + 256 * 3, false);
    Select(w, 100 + 256 * 3);
    w.OnCommand(ID_DELETE_AFTER);
    auto left = StoredBeats();
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.back().first, 100 + 256 * 3);

    // The first beat has none before it: nothing goes.
    Select(w, 100);
    w.OnCommand(ID_DELETE_BEFORE);
    EXPECT_EQ(StoredBeats().size(), 4u);
    // Before the last: all but it.
    Select(w, 100 + 256 * 3);
    w.OnCommand(ID_DELETE_BEFORE);
    left = StoredBeats();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().first, 100 + 256 * 3);
}

TEST_F(BeatEdit, EventsGoInOverTheMarkedRangeWithTheirSavedSegment)
{
    OpenCase(3, 256, 60);
    AddBeats(Regular(100, 256, 60 * 256 - 1));
    reviewkit::MessageBoxAnswers answers;
    CDlgShowQrs& w = MakeWave(756);
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();

    // A ventricular run (36208 -> 12) from 10:00:03 to 10:00:06.
    w.JumpToPos(3 * 256, false);
    w.OnCommand(ID_RANGE_START);
    w.JumpToPos(6 * 256, false);
    w.OnCommand(36208);
    DeliverPosted();
    std::vector<SEvent*> runs;
    ASSERT_TRUE(engine->GetEvent(runs, EVENT_V_RUN));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front()->Begin, 100 + 256 * 3);
    EXPECT_EQ(runs.front()->End, 100 + 256 * 6);
    std::vector<SSegment> segments;
    engine->GetSegment(segments, EVENT_V_RUN);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments.front().Begin, 100 + 256 * 3);
    EXPECT_EQ(segments.front().End, 100 + 256 * 6);
    ASSERT_EQ(parent->Count(WM_HOLTER_EVENT_INSERTED), 1);
    EXPECT_EQ(parent->messages.back().second, EVENT_V_RUN);

    // ST through its dialog: -1.5 mm gives a depression of -15 tenths on the chosen lead.
    w.JumpToPos(10 * 256, false);
    w.OnCommand(ID_RANGE_START);
    w.JumpToPos(20 * 256, false);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDlgAddSTEvent*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->FindChildById<QLineEdit>(IDC_ST_LEVEL)->setText(QStringLiteral("-1.5"));
        dialog->FindChildById<QComboBox>(IDC_ST_LEAD)->setCurrentIndex(1);
        reviewkit::GrabToPng(dialog, "st-event-dialog");
        dialog->OnBnClickedOk();
    });
    w.OnCommand(ID_INSERT_ST);
    DeliverPosted();
    std::vector<SSegment> st;
    engine->GetSegment(st, EVENT_ST_DEPRESSION);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st.front().Begin, 100 + 256 * 10);
    EXPECT_EQ(parent->messages.back().second, EVENT_ST_DEPRESSION);
}

TEST_F(BeatEdit, MenusListTheirEntriesInOrderWithTheUserTypes)
{
    OpenCase(3, 256, 60);
    AddBeats(Regular(100, 256, 60 * 256 - 1));
    CEnvSingleton::Instance()->SetCustomTemplate({{3, "Wide"}});
    CEnvSingleton::Instance()->SetCustomEvent({{1, "Pain"}});
    CDlgShowQrs& w = MakeWave(756);
    const std::vector<unsigned> beat = Commands(*w.BuildBeatMenu());
    // 18 types, the user type right after them, then delete, range start, the disabled end.
    ASSERT_GT(beat.size(), 20u);
    for (unsigned t = 0; t < 18; ++t)
        EXPECT_EQ(beat[t], 35001 + t);
    EXPECT_EQ(beat[18], 20753u);
    EXPECT_EQ(beat[19], ID_DELETE_BEAT);
    EXPECT_EQ(beat[20], ID_RANGE_START);
    for (unsigned id : {ID_RANGE_DELETE, 36236u, ID_INSERT_ST, 6051u, 36103u})
        EXPECT_NE(std::find(beat.begin(), beat.end(), id), beat.end()) << id;
    EXPECT_EQ(std::find(beat.begin(), beat.end(), ID_INSERT_ST_DEPRESSION), beat.end());
    EXPECT_EQ(beat[beat.size() - 2], ID_DELETE_BEFORE);
    EXPECT_EQ(beat.back(), ID_DELETE_AFTER);

    const std::vector<unsigned> region = Commands(*w.BuildRegionMenu());
    EXPECT_EQ(region[18], 20753u);
    EXPECT_EQ(region[region.size() - 2], ID_ERASE_REGION);
    EXPECT_EQ(region.back(), ID_FILL_MISSED);
    CEnvSingleton::Instance()->SetCustomTemplate({});
    CEnvSingleton::Instance()->SetCustomEvent({});
}

TEST_F(BeatEdit, AViewOnlyCaseOpensNoMenuAndIgnoresEditCommands)
{
    OpenCase(3, 256, 60);
    AddBeats(Regular(100, 256, 60 * 256 - 1));
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    CDlgShowQrs& w = MakeWave(756);
    int menus = 0;
    w.SetMenuRunner([&](QMenu&, QPoint) {
        ++menus;
        return ID_DELETE_BEAT;
    });
    const auto before = StoredBeats();
    w.JumpToPos(100 + 256 * 2, false);
    w.OnRButtonDown(QPoint(100, 100));
    w.OnLButtonDown(QPoint(100, 100));
    w.OnLButtonUp(QPoint(400, 100));
    Select(w, 100 + 256 * 2);
    for (unsigned id : {ID_DELETE_BEAT, ID_RELABEL_FIRST + 1u, ID_DELETE_AFTER, ID_ERASE_REGION, ID_FILL_MISSED})
        w.OnCommand(id);
    w.OnCommand(ID_RANGE_START);
    EXPECT_FALSE(w.IsRangeStartMarked());
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(StoredBeats(), before);
}
