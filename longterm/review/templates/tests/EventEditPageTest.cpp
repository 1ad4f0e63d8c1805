// The event edit page and its tile wave on small cases: paging and the page title, the start at
// an event index, rectangle selection, per-lead verdicts on ST events, the designation of the
// fastest heart rate, applying twice (before a tile's beat review and at the end), a case opened
// for viewing only, and the lead a tile reads.
#include "TilesFixture.h"

#include <HolterEvents/DlgEventSelectList.h>
#include <HolterTemplates/DlgEventEditMain.h>
#include <HolterTemplates/DlgEventEditWave.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/MessageBox.h>

#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace holter_templates;

namespace {

// Drives the event edit page without a user: events are written straight into the engine's store,
// the page is opened on one event type, and tiles and buttons are operated by direct calls.
// Verdicts gather in the wave's refused map and reach the store when they are applied, so the
// tests look at both sides: the map or the tiles before, the stored events after. Events have to
// be stored before the page opens. Positions are samples, made from seconds with the rate below.
constexpr int kEditPageRate = 128;

class EventEditPage : public tilestest::TileCase {
protected:
    // Destroys the page before the base fixture takes the case down. Left to the member's own
    // destructor, the page would outlive TileCase::TearDown.
    void TearDown() override
    {
        page.reset();
        TileCase::TearDown();
    }

    // `count` arrhythmia events of the type, one every three seconds from second 2.
    static void AddEvents(int type, int count)
    {
        // AddKey is handed a temporary list, so a second FindKey is needed to get a pointer to the
        // stored one. A list already there is extended, not replaced.
        HolterEventMap* map = CHolterDataManager::GetInstance()->GetEventRst();
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (!map->FindKey(type, &list)) {
            map->AddKey(type, CHolterVectorData<SPVCEvent>{});
            map->FindKey(type, &list);
        }
        for (int i = 0; i < count; ++i) {
            SPVCEvent e;
            e.Type = type;
            // Event 0 covers samples 256 to 384 and event 1 starts at 640. Each lasts one second,
            // so two seconds stay free between neighbours and no two events share a begin.
            e.Begin = (2 + 3 * i) * kEditPageRate;
            e.End = e.Begin + kEditPageRate;
            e.HeartRate = 72;
            list->Add(e);
        }
    }
    // Episodes are keyed by begin within their channel, so two leads can hold an event at the same
    // sample. Each lasts four seconds.
    static void AddST(int channel, int begin)
    {
        HolterSTEventMap* map = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (!map->FindKey(channel, &episodes)) {
            map->AddKey(channel, CHolterMapData<SSTEvent>{});
            map->FindKey(channel, &episodes);
        }
        SSTEvent e;
        e.Type = EVENT_ST_ELEVATION;
        e.Begin = begin;
        e.End = begin + 4 * kEditPageRate;
        e.STLevel = 20;
        e.Channel = channel;
        episodes->AddKey(begin, e);
    }
    // Reads the events back from the engine instead of from the page, so a check on them sees what
    // was really applied.
    static std::vector<SEvent*> Stored(int type)
    {
        std::vector<SEvent*> events;
        CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(type));
        return events;
    }

    // Type, preset refusals and start index are set before OnInitDialog, which is where the page
    // begins its work with them. Posted messages are delivered before returning, so callers can
    // check the page at once. Calling it again replaces the page, and references to the earlier
    // one or its tiles become invalid.
    CDlgEventEditMain& Open(int type, const HolterRefusedSet& preset = {}, int start = 0)
    {
        page = std::make_unique<CDlgEventEditMain>();
        page->SetEventType(static_cast<EEventType>(type));
        page->m_mapPresetRefused = preset;
        page->m_nStartIndex = start;
        EXPECT_TRUE(page->LoadHostLayout());
        page->OnInitDialog();
        page->show();
        tilestest::DeliverPosted();
        return *page;
    }
    CDlgEventEditWave& Wave() { return *page->Wave(); }
    // A tile whose beat position is negative counts as empty; position 0 would count as filled.
    int FilledTiles()
    {
        int n = 0;
        for (int i = 0; i < kEditTiles; ++i)
            n += Wave().Tile(i)->GetRPos() >= 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<CDlgEventEditMain> page;
};

TEST_F(EventEditPage, PagesHoldSixteenEventsAndTheTitleShowsThePage)
{
    struct Row {
        int events, pages, lastPageTiles;
    };
    // The rows sit on the edges of the page size: no events still make one page, 16 fill it
    // exactly, and the 17th opens a second page holding one tile.
    for (const Row& row : {Row{0, 1, 0}, Row{16, 1, 16}, Row{17, 2, 1}}) {
        SCOPED_TRACE(row.events);
        // AddEvents appends, so events left over from the row before would add up: 16 + 17 = 33
        // would need three pages, not two.
        reviewkit::ClearStore();
        OpenCase(kEditPageRate, 120);
        AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 230));
        AddEvents(EVENT_V_COUPLET, row.events);
        Open(EVENT_V_COUPLET);
        EXPECT_EQ(Wave().PageCount(), row.pages);
        EXPECT_EQ(page->GetTitle(), page->BaseTitle() + QString("(1/%1)").arg(row.pages));
        // With a single page the command must stay put and the title remains (1/1); with 17 events
        // it moves to (2/2).
        page->OnCommand(IDC_EDIT_PAGE_DOWN);
        tilestest::DeliverPosted();
        EXPECT_EQ(FilledTiles(), row.lastPageTiles);
        EXPECT_EQ(page->GetTitle(), page->BaseTitle() + QString("(%1/%1)").arg(row.pages));
    }
    reviewkit::GrabToPng(page.get(), "event-edit-page");
}

TEST_F(EventEditPage, StartsAtTheEventsPageWithItsTileSelectedAndDragsSelectRectangles)
{
    OpenCase(kEditPageRate, 160);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 300));
    AddEvents(EVENT_V_COUPLET, 40);
    // Index 37 lies on page 37 / 16 = 2, counted from 0 and shown as 3. That page starts at 2 * 16
    // = 32, which leaves tile 37 - 32 = 5.
    Open(EVENT_V_COUPLET, {}, 37);
    EXPECT_EQ(Wave().CurrentPage(), 2);
    EXPECT_EQ(Wave().FirstIndex(), 32);
    EXPECT_EQ(page->GetTitle(), page->BaseTitle() + "(3/3)");
    EXPECT_EQ(Wave().Selection(), (std::set<int>{5}));
    EXPECT_TRUE(Wave().Tile(5)->m_bSelected);

    // A drag is a call with 0 on its first tile and one with 2 on its last. With four tiles to a
    // row, 5 is row 1, column 1 and 10 is row 2, column 2, so the rectangle is 5, 6, 9, 10.
    Wave().OnTileMouse(5, 0, Qt::NoModifier);
    Wave().OnTileMouse(10, 2, Qt::NoModifier);
    EXPECT_EQ(Wave().Selection(), (std::set<int>{5, 6, 9, 10}));
    // Against the grain (larger tile in a column further left): the rectangle between them.
    Wave().OnTileMouse(3, 0, Qt::NoModifier);
    // Tile 3 is row 0, column 3 and tile 4 is row 1, column 0. Rows and columns are ordered
    // separately, so the rectangle spans all four columns of both rows.
    Wave().OnTileMouse(4, 2, Qt::NoModifier);
    EXPECT_EQ(Wave().Selection(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(EventEditPage, STVerdictsAreKeptPerLeadAndApplyDeletesOnTheirOwnLead)
{
    OpenCase(kEditPageRate, 60);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 100));
    // Both leads get the same begin on purpose: a verdict kept by begin alone could not tell the
    // two events apart.
    AddST(1, 10 * kEditPageRate);
    AddST(2, 10 * kEditPageRate);
    Open(EVENT_ST_ELEVATION);
    ASSERT_EQ(Wave().Events().size(), 2u);
    Wave().OnTileMouse(0, 0, Qt::NoModifier);
    Wave().OnTileMouse(1, 2, Qt::NoModifier);
    page->OnCommand(IDC_EDIT_REFUSE);
    // One key, the shared begin, holds both refused events.
    ASSERT_EQ(Wave().m_mapRefused.size(), 1u);
    EXPECT_EQ(Wave().m_mapRefused.begin()->second.size(), 2u);
    // Accept the lead-1 event only.
    const int lead1 = Wave().Events()[0].Lead == 1 ? 0 : 1;
    // The tile was looked up by lead because the order of two events with equal begins is not
    // assumed.
    Wave().OnTileMouse(lead1, 0, Qt::NoModifier);
    Wave().OnTileMouse(lead1, 2, Qt::NoModifier);
    page->OnCommand(IDC_EDIT_ACCEPT);
    EXPECT_TRUE(Wave().TileKept(lead1));
    EXPECT_FALSE(Wave().TileKept(1 - lead1));

    // Has to exist before the apply command, which brings up one message box here.
    reviewkit::MessageBoxAnswers boxes;
    page->OnCommand(IDC_EDIT_APPLY);
    EXPECT_EQ(page->EndCode(), platform::ui::IDOK);
    EXPECT_EQ(boxes.shown.size(), 1u);
    const std::vector<SEvent*> left = Stored(EVENT_ST_ELEVATION);
    ASSERT_EQ(left.size(), 1u);
    // The cast holds because the list was asked for by an ST type, whose entries were stored as
    // SSTEvent.
    EXPECT_EQ(static_cast<SSTEvent*>(left[0])->Channel, 1);
}

TEST_F(EventEditPage, FastestHeartRateShowsAcceptApplyAndPagingAndDesignatesOnApply)
{
    OpenCase(kEditPageRate, 60);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 100));
    CHolterVectorData<SHREvent>* list = CHolterDataManager::GetInstance()->GetMaxHRRst();
    for (int i = 0; i < 3; ++i) {
        SHREvent e;
        e.Type = EVENT_FASTEST_HR;
        e.Begin = (5 + 10 * i) * kEditPageRate;
        e.End = e.Begin + 8 * kEditPageRate;
        e.HeartRate = 150 - i;
        e.Marked = i == 0 ? 1 : 0;
        list->Add(e);
    }
    // As the strips hand it over: every event but the designated one refused.
    HolterRefusedSet preset;
    // The begins 640, 1920 and 3200 differ, so each refused event gets its own key and the
    // assignment overwrites nothing.
    for (const SReviewEvent& e : CDlgSingleWave::EngineEvents(EVENT_FASTEST_HR))
        if (e.Marked == 0)
            preset[e.Begin] = {e};
    Open(EVENT_FASTEST_HR, preset);
    for (int id : {IDC_EDIT_REFUSE, IDC_EDIT_ACCEPT, IDC_EDIT_REFUSE_PAGE, IDC_EDIT_ACCEPT_PAGE, IDC_EDIT_REFUSE_ALL,
                   IDC_EDIT_ACCEPT_ALL, IDC_EDIT_MODE, IDC_EDIT_SEGMENT, IDC_EDIT_APPLY, IDC_EDIT_PAGE_UP,
                   IDC_EDIT_PAGE_DOWN}) {
        const bool shown = id == IDC_EDIT_ACCEPT || id == IDC_EDIT_APPLY || id == IDC_EDIT_PAGE_UP ||
                           id == IDC_EDIT_PAGE_DOWN;
        EXPECT_EQ(page->Button(id)->isVisible(), shown) << id;
    }
    // Accepting the third event refuses the one accepted so far.
    Wave().OnTileMouse(2, 0, Qt::NoModifier);
    page->OnCommand(IDC_EDIT_ACCEPT);
    EXPECT_FALSE(Wave().TileKept(0));
    EXPECT_FALSE(Wave().TileKept(1));
    EXPECT_TRUE(Wave().TileKept(2));

    reviewkit::MessageBoxAnswers boxes;
    page->OnCommand(IDC_EDIT_APPLY);
    // Applying this type removes no event: all three stay, and the mark moves from the first to
    // the third.
    ASSERT_EQ(list->GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        SHREvent* e = nullptr;
        ASSERT_TRUE(list->GetAt(i, nullptr, &e));
        EXPECT_EQ(e->Marked, i == 2 ? 1 : 0) << i;
    }
}

TEST_F(EventEditPage, VerdictsAppliedBeforeABeatReviewAreNotAppliedAgain)
{
    OpenCase(kEditPageRate, 120);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 230));
    AddEvents(EVENT_V_COUPLET, 6);
    Open(EVENT_V_COUPLET);
    Wave().OnTileMouse(0, 0, Qt::NoModifier);
    Wave().OnTileMouse(1, 2, Qt::NoModifier);
    page->OnCommand(IDC_EDIT_REFUSE);
    // A tile's double click: verdicts applied, review, events read again.
    CSegmentSubDlg::SetReviewRunner([](CDlgModuleQRS&) {});
    // The runner set above returns at once, so any change in the store comes from the verdicts
    // applied by the double click: 6 - 2 = 4.
    Wave().Tile(3)->OnDoubleClick();
    // An empty function takes the test's runner out again, so it does not linger for later tests.
    CSegmentSubDlg::SetReviewRunner({});
    EXPECT_EQ(Stored(EVENT_V_COUPLET).size(), 4u);
    EXPECT_EQ(Wave().Events().size(), 4u);
    reviewkit::MessageBoxAnswers boxes;
    // The events were read again after the review, so the old refusals must be gone. Were they
    // still held, this second apply would have something to do and would show a box.
    page->OnCommand(IDC_EDIT_APPLY);
    EXPECT_EQ(Stored(EVENT_V_COUPLET).size(), 4u);
    EXPECT_TRUE(boxes.shown.empty());  // nothing changed at the end
}

TEST_F(EventEditPage, AViewOnlyCaseAppliesNothingFromTilesOrExit)
{
    OpenCase(kEditPageRate, 120);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 230));
    AddEvents(EVENT_V_COUPLET, 6);
    // Set before Open, so the page is initialised with the case already view-only.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    Open(EVENT_V_COUPLET);
    for (int id : {IDC_EDIT_REFUSE, IDC_EDIT_APPLY, IDC_EDIT_MODE, IDC_EDIT_PAGE_DOWN})
        EXPECT_FALSE(page->Button(id)->isVisible()) << id;
    // A refusal from a tile's menu, then the tile's beat review and the exit button.
    Wave().OnTileMark(0, true);
    CSegmentSubDlg::SetReviewRunner([](CDlgModuleQRS&) {});
    Wave().Tile(0)->OnDoubleClick();
    CSegmentSubDlg::SetReviewRunner({});
    // On an editable case this exit applies pending refusals; here it must end as a cancel with
    // all six events still stored.
    page->OnBnClickedModalExitBtn();
    EXPECT_EQ(page->EndCode(), platform::ui::IDCANCEL);
    EXPECT_EQ(Stored(EVENT_V_COUPLET).size(), 6u);
}

TEST_F(EventEditPage, TilesReadTheEventsLeadOnlyForSTEvents)
{
    OpenCase(kEditPageRate, 60);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 100));
    AddEvents(EVENT_V_COUPLET, 1);  // 72 bpm in the channel field
    AddST(2, 10 * kEditPageRate);
    Open(EVENT_V_COUPLET);
    ASSERT_FALSE(Wave().Tile(0)->m_vecLeads.empty());
    EXPECT_EQ(Wave().Tile(0)->m_vecLeads.front(), WAVE_I);
    EXPECT_TRUE(Wave().Tile(0)->HasWaves());
    // The ST event was stored on channel 2, so the tile's first lead must be that one and no
    // longer the default.
    Open(EVENT_ST_ELEVATION);
    EXPECT_EQ(Wave().Tile(0)->m_vecLeads.front(), static_cast<EWaveType>(2));
}

TEST_F(EventEditPage, TheEventPagesDoubleClickRunsThisPageWithoutDecisionsOnAViewOnlyCase)
{
    OpenCase(kEditPageRate, 120);
    AddBeats(Regular(kEditPageRate, kEditPageRate / 2, 230));
    AddEvents(EVENT_V_COUPLET, 6);
    const std::vector<SReviewEvent> events = CDlgSingleWave::EngineEvents(EVENT_V_COUPLET);
    const HolterRefusedSet preset{{events[1].Begin, {events[1]}}};
    // The library installs the page as the event review's edit page; it runs modally.
    const holter_review::EventEditPageRunner& runner = holter_review::GetEventEditPageRunner();
    ASSERT_TRUE(static_cast<bool>(runner));
    // The defaults show when no visible page was found: runs stays 0 and selected stays -1.
    struct Seen {
        int runs = 0;
        size_t refused = 0;
        int selected = -1;
    };
    const auto run = [&](int start) {
        Seen seen;
        // The runner blocks until the page closes, so the look at the page is queued first and
        // fires inside the modal loop. It must also press exit, or the runner would not return.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* edit = qobject_cast<CDlgEventEditMain*>(w); edit != nullptr && edit->isVisible()) {
                    ++seen.runs;
                    seen.refused = edit->Wave()->m_mapRefused.size();
                    seen.selected = *edit->Wave()->Selection().begin();
                    edit->OnBnClickedModalExitBtn();
                }
        });
        runner(EVENT_V_COUPLET, start, preset);
        return seen;
    };
    const Seen editable = run(3);
    EXPECT_EQ(editable.runs, 1);
    EXPECT_EQ(editable.refused, 1u);
    EXPECT_EQ(editable.selected, 3);
    EXPECT_EQ(Stored(EVENT_V_COUPLET).size(), 5u);  // the exit applied the preset

    CPatientManager::GetPatientInInstance()->SetClientType(0);
    // The same preset is passed again, but a view-only page takes none of it, and the store keeps
    // the five events left by the first run.
    const Seen viewOnly = run(0);
    EXPECT_EQ(viewOnly.runs, 1);
    EXPECT_EQ(viewOnly.refused, 0u);
    EXPECT_EQ(Stored(EVENT_V_COUPLET).size(), 5u);
}

}  // namespace
