// The beat tile: its lead choice, scale, time text and rate labels, what its clicks report in
// each mode, its menus, the edit right and the amplitude factor.
#include "TilesFixture.h"

#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterPageParts/SegmentSubDlg.h>

#include <platform/ui/Menu.h>

#include <QTest>

using namespace holter_templates;
using tilestest::DeliverPosted;
using tilestest::MessageLog;

namespace {

// Holds the small window tree that a tile reports into. Clicks go to the parent and beat selection
// to the grandparent, and both are logs the tests read. Deleting the page deletes its child parent
// as well.
class BeatTile : public tilestest::TileCase {
protected:
    // The menu hook and the review runner are installed globally, and their lambdas refer to
    // locals of a test body. Both are emptied here so that a later test cannot call into a
    // finished one.
    void TearDown() override
    {
        platform::ui::SetMenuHook({});
        CSegmentSubDlg::SetReviewRunner({});
        tilestest::TileCase::TearDown();
    }

    // A tile of `mode` on the beat at `r`, 400 x 200 pixels, in a panel-like parent inside a
    // page-like grandparent.
    CSegmentSubDlg& MakeTile(int mode, int r, int index = 5)
    {
        // Assigning a new page deletes the previous one with its children, so a loop can call this
        // repeatedly, but tile references from earlier calls are dead afterwards.
        page = std::make_unique<MessageLog>();
        page->resize(500, 300);
        parent = new MessageLog();
        parent->setParent(page.get());
        parent->setGeometry(0, 0, 500, 300);
        tile = new CSegmentSubDlg(parent);
        tile->m_nMode = mode;
        tile->m_nTileIndex = index;
        tile->SetRPos(r, false);
        tile->setGeometry(10, 10, 400, 200);
        tile->Create(IDD_SEGMENT_TILE, parent);
        page->show();
        return *tile;
    }

    std::unique_ptr<MessageLog> page;
    MessageLog* parent = nullptr;
    CSegmentSubDlg* tile = nullptr;
};

// With three leads the answer is the one left over, in whatever order the other two come. The
// twelve-lead rows fit one rule: II unless it is already an analysis lead, then V5, or V2 when V5
// is taken too.
TEST(BeatTileRules, ThirdLeadBesideTheTwoAnalysisLeads)
{
    struct Case {
        int layout;
        EWaveType first, second, third;
    };
    const Case cases[] = {
        {3, WAVE_I, WAVE_II, WAVE_III},   // CH1, CH2 -> CH3
        {3, WAVE_I, WAVE_III, WAVE_II},   // CH1, CH3 -> CH2
        {3, WAVE_III, WAVE_I, WAVE_II},   // CH3, CH1 -> CH2
        {3, WAVE_II, WAVE_III, WAVE_I},   // CH2, CH3 -> CH1
        {12, WAVE_V1, WAVE_II, WAVE_V5},  // V1, II -> V5
        {12, WAVE_V5, WAVE_II, WAVE_V2},  // V5, II -> V2
        {12, WAVE_V2, WAVE_II, WAVE_V5},  // the default analysis leads
        {12, WAVE_V1, WAVE_V3, WAVE_II},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSegmentSubDlg::ThirdLead(c.layout, c.first, c.second), c.third)
            << c.layout << " " << c.first << " " << c.second;
}

TEST(BeatTileRules, WindowAndRates)
{
    // 400 pixels at 96 dpi are 105.83 mm, so 8466 ms means 12.5 mm a second, with 8466.67 cut off
    // rather than rounded.
    EXPECT_EQ(CSegmentSubDlg::WindowMs(400, 96), 8466);
    EXPECT_EQ(CSegmentSubDlg::WindowMs(0, 96), 0);
    EXPECT_EQ(CSegmentSubDlg::RateOfRR(256, 256), 60);
    // 60 times the sampling rate over the interval in samples: 60 * 256 / 40 = 384.
    EXPECT_EQ(CSegmentSubDlg::RateOfRR(256, 40), 384);
    EXPECT_EQ(CSegmentSubDlg::RateOfRR(250, 203), 74);  // 73.9 rounds up
    // A beat without an interval gets no label instead of a division by zero.
    EXPECT_EQ(CSegmentSubDlg::RateOfRR(256, 0), 0);
}

TEST_F(BeatTile, ReadsItsBeatWithTimeLeadsAndScale)
{
    // The start time keeps the day in its upper 32 bits and the milliseconds of the day in the
    // lower ones, so this starts the recording at 09:37:00.
    const int64_t day = reviewkit::BeginTime() >> 32;
    OpenCase(256, 120, (day << 32) + (9 * 3600 + 37 * 60) * 1000);
    // Nine beats 200 samples apart from 14688 put the fifth at 15488, which is 60.5 s into the
    // recording. The label drops the half second and reads 09:38:00.
    AddBeats(Regular(15488 - 4 * 200, 200, 9, TEMPLATE_N), 200);
    CSegmentSubDlg& t = MakeTile(TILE_MODE_BEAT, 15488 + 3);  // snaps to the nearest beat
    EXPECT_EQ(t.GetRPos(), 15488);
    EXPECT_EQ(t.TimeText(), QStringLiteral("09:38:00"));
    EXPECT_EQ(t.m_vecLeads, (std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III}));
    EXPECT_EQ(t.BeatType(), TEMPLATE_N);
    EXPECT_FLOAT_EQ(t.SamplesPerPixel(), 1280.0f / 400.0f);
    ASSERT_EQ(t.Waves().size(), 3u);
    EXPECT_NEAR(static_cast<double>(t.Waves()[0].size()), 400.0, 1.0);  // one point a pixel
    EXPECT_EQ(t.WindowMsRead(), CSegmentSubDlg::WindowMs(400, t.logicalDpiX()));
    // A rate other than 0 is planted so that the reset at the end of the test shows.
    t.m_nTileRate = 77;
    t.m_bSelected = true;
    reviewkit::GrabToPng(&t, "beat-tile");

    // No beat: background and frame only.
    t.SetRPos(-1, true);
    EXPECT_FALSE(t.HasWaves());
    EXPECT_EQ(t.m_nTileRate, 0);
}

TEST_F(BeatTile, GainScalesFromTheReadPointsWithoutLosingThem)
{
    OpenCase(256, 60);
    AddBeats(Regular(2560, 256, 20), 256);
    CSegmentSubDlg& t = MakeTile(TILE_MODE_BEAT, 2560 + 5 * 256);
    ASSERT_FALSE(t.Waves().empty());
    const std::vector<SWaveData> read = t.Waves();
    // A flat lead would pass the comparisons below whatever the gain did, so one point must differ
    // from 0.
    bool shaped = false;
    for (const tagWaveData& p : read[0])
        shaped = shaped || p.Value != 0;
    ASSERT_TRUE(shaped);
    // A factor that shrinks and grows back gives the points as read (a truncated ratio would
    // have zeroed them).
    t.SetWaveGain(0.2f);
    bool nonZero = false;
    for (size_t i = 0; i < read[0].size(); ++i) {
        EXPECT_NEAR(t.Waves()[0][i].Value, read[0][i].Value * 0.4, 0.51);
        nonZero = nonZero || t.Waves()[0][i].Value != 0;
    }
    EXPECT_TRUE(nonZero);
    t.SetWaveGain(0.7f);
    t.SetWaveGain(0.5f);
    for (size_t i = 0; i < read[0].size(); ++i)
        EXPECT_EQ(t.Waves()[0][i].Value, read[0][i].Value) << i;
}

// Each mode reports the release. The event tile adds two click messages to the parent, and the
// beat tile also sends its index to the page. Messages are posted, so the queue has to run before
// they are counted.
TEST_F(BeatTile, ClicksReportedByMode)
{
    OpenCase(256, 60);
    AddBeats(Regular(2560, 256, 20), 256);
    struct Case {
        int mode;
        int clicks;  // 1149 posted to the parent by a click
        int shows;   // 1128 posted to the grandparent by a click
    };
    for (const Case c : {Case{TILE_MODE_INERT, 0, 0}, Case{TILE_MODE_EVENT, 2, 0}, Case{TILE_MODE_BEAT, 2, 1}}) {
        CSegmentSubDlg& t = MakeTile(c.mode, 2560 + 5 * 256);
        QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(50, 50));
        DeliverPosted();
        EXPECT_EQ(parent->Count(WM_HOLTER_TILE_CLICK), c.clicks) << c.mode;
        EXPECT_EQ(page->Count(WM_HOLTER_BEATSET_SELECT), c.shows) << c.mode;
        EXPECT_EQ(parent->Count(WM_HOLTER_TILE_RELEASED), 1) << c.mode;
        std::vector<std::pair<int64_t, int64_t>> clicks;
        for (const auto& m : parent->messages)
            if (m.message == WM_HOLTER_TILE_CLICK)
                clicks.emplace_back(m.wParam, m.lParam);
        // Both carry the tile index 5 in wParam. lParam is 0 first and 2 second, and comparing
        // lists fixes that order.
        if (c.clicks > 0)
            EXPECT_EQ(clicks, (std::vector<std::pair<int64_t, int64_t>>{{5, 0}, {5, 2}})) << c.mode;
        if (c.shows > 0)
            EXPECT_EQ(page->messages.front().lParam, 5);

        // A double click opens the review at the beat and reports the edit afterwards.
        int reviews = 0;
        int start = -2;
        CSegmentSubDlg::SetReviewRunner([&](CDlgModuleQRS& review) {
            ++reviews;
            start = review.m_nStartPos;
        });
        parent->messages.clear();
        QTest::mouseDClick(&t, Qt::LeftButton, {}, QPoint(50, 50));
        DeliverPosted();
        EXPECT_EQ(reviews, c.mode == TILE_MODE_INERT ? 0 : 1) << c.mode;
        // The runner changes no beat, yet one report is due per review: it follows the review
        // itself, not an actual change.
        EXPECT_EQ(parent->Count(WM_HOLTER_BEATS_EDITED), reviews) << c.mode;
        if (reviews > 0)
            EXPECT_EQ(start, 2560 + 5 * 256);
    }
}

TEST_F(BeatTile, MenusByModeAndEventType)
{
    // Flattens one menu level for comparison: a separator becomes -1, and the submenu entry shows
    // its id of 0.
    const auto ids = [](const std::vector<platform::ui::MenuItem>& items) {
        std::vector<int> out;
        for (const auto& item : items)
            out.push_back(item.separator ? -1 : item.id);
        return out;
    };
    EXPECT_EQ(ids(CSegmentSubDlg::ContextMenuItems(TILE_MODE_EVENT, 10, false)),
              (std::vector<int>{39099, 39098, 39097, 39096, 39095, 39094, 4026}));
    for (int type : {50, 51})
        EXPECT_EQ(ids(CSegmentSubDlg::ContextMenuItems(TILE_MODE_EVENT, type, false)), (std::vector<int>{39098, 4026}));
    const auto segment = CSegmentSubDlg::ContextMenuItems(TILE_MODE_SEGMENT, 0, true);
    // Fatal on a mismatch because the checks below index into this list. Index 5 is the submenu; 7
    // and 8 are 39144 and 39145, and a true flag checks the second of them.
    ASSERT_EQ(ids(segment), (std::vector<int>{39138, 39139, 39140, 39141, -1, 0, -1, 39144, 39145}));
    EXPECT_EQ(segment[5].children.size(), 12u);
    EXPECT_EQ(segment[5].children[5].children.size(), 2u);  // event types 50 and 51
    EXPECT_EQ(segment[5].children[5].children[0].id, 36219);
    EXPECT_FALSE(segment[7].checked);
    EXPECT_TRUE(segment[8].checked);
    const auto beat = CSegmentSubDlg::ContextMenuItems(TILE_MODE_BEAT, 0, false);
    ASSERT_EQ(beat.size(), 18u);
    EXPECT_EQ(beat.front().id, 35001);
    EXPECT_EQ(beat.back().id, 35018);
    EXPECT_TRUE(CSegmentSubDlg::ContextMenuItems(TILE_MODE_INERT, 0, false).empty());
}

TEST_F(BeatTile, MenuOnlyOnASelectedTileAndWithTheEditRight)
{
    OpenCase(256, 60);
    AddBeats(Regular(2560, 256, 20), 256);
    CSegmentSubDlg& t = MakeTile(TILE_MODE_BEAT, 2560 + 5 * 256);
    int shown = 0;
    platform::ui::SetMenuHook([&](const platform::ui::KitMenu&, const QPoint&) {
        ++shown;
        return 35002;  // relabel to V
    });
    QTest::mouseClick(&t, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(shown, 0);  // not selected
    t.m_bSelected = true;
    // The tile is selected by now, so the client type alone keeps the menu shut; setting it to 1
    // opens it.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    QTest::mouseClick(&t, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(shown, 0);  // no editing right
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    QTest::mouseClick(&t, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(shown, 1);
    DeliverPosted();
    // One relabel after three right clicks: the two refused ones posted none.
    ASSERT_EQ(parent->Count(WM_HOLTER_TILE_RELABEL), 1);
    EXPECT_EQ(parent->messages.back().wParam, TEMPLATE_V);
}

TEST_F(BeatTile, EventStripSavesThroughItsHost)
{
    class EventView : public MessageLog, public IEventStripHost {
    public:
        void SaveSelectedEventsAsSegments() override { ++saves; }
        int saves = 0;
    };
    OpenCase(256, 60);
    AddBeats(Regular(2560, 256, 20), 256);
    // Declared before the strip so that it outlives the tile that has it as parent.
    EventView view;
    CSegmentSubDlg strip(&view);
    strip.m_nMode = TILE_MODE_EVENT;
    strip.OnTileCommand(ID_TILE_SAVE_AS_SEGMENTS);
    strip.m_nMode = TILE_MODE_BEAT;
    strip.OnTileCommand(ID_TILE_SAVE_AS_SEGMENTS);  // offered in mode 1 only
    EXPECT_EQ(view.saves, 1);
}

TEST_F(BeatTile, SegmentMenuChecksTheHostsFlag)
{
    class SegmentPanel : public MessageLog, public ISegmentStripHost {
    public:
        bool SegmentPanelFlag() const override { return flag; }
        bool flag = true;
    };
    OpenCase(256, 60);
    AddBeats(Regular(2560, 256, 20), 256);
    SegmentPanel host;
    host.resize(420, 220);
    CSegmentSubDlg segment(&host);
    segment.m_nMode = TILE_MODE_SEGMENT;
    segment.m_nSegmentCentre = 2560 + 5 * 256;
    segment.SetRPos(segment.m_nSegmentCentre, false);
    segment.setGeometry(0, 0, 400, 200);
    segment.Create(IDD_SEGMENT_TILE, &host);
    segment.m_bSelected = true;
    std::vector<bool> checks;
    // The host's flag is asked for at each opening, so changing it between two calls moves the
    // check mark without telling the tile. Items 7 and 8 are 39144 and 39145.
    platform::ui::SetMenuHook([&](const platform::ui::KitMenu& menu, const QPoint&) {
        const auto& items = menu.Items();
        checks = {items[7].checked, items[8].checked};
        return 39144;
    });
    segment.OnContextMenu(QPoint(10, 10));
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    host.flag = false;
    segment.OnContextMenu(QPoint(10, 10));
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
    DeliverPosted();
    // Both menus were answered with 39144, hence two messages. The last, chosen while the flag was
    // false, carries lParam 1.
    ASSERT_EQ(host.Count(WM_HOLTER_TILE_SEGMENT_FLAG), 2);
    EXPECT_EQ(host.messages.back().lParam, 1);
}

}  // namespace
