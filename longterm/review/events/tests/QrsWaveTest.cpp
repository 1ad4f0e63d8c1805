// The QRS browser wave: time reports, the command tables, the horizontal geometry of a day-long
// recording, the lead rows, jumps and play.
#include "ReviewFixture.h"

#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/EnvSingleton.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace holter_review;
using reviewtest::SmallCase;

namespace {

// Kept at file scope because the time callback is given as a plain function, which has no
// captures. The start value -1 can never be a reported time.
int64_t g_lastReportedMs = -1;
void RecordTime(SQrsTimeInfo* info)
{
    // The structure holds a pointer to the time, so the value is copied out during the call.
    g_lastReportedMs = *info->ms;
}

}  // namespace

TEST(ReviewCommon, SampleTimesTruncateTheFractionOfASecond)
{
    struct Case {
        int64_t sample;
        int rate;
        int64_t ms;
    };
    // Sample 255 at 256 Hz is 996.09 ms and gives 996. A whole day is 22118400 samples, and
    // multiplying that by 1000 needs more than 32 bits. A rate of 0 gives 0 instead of dividing by
    // it.
    for (const Case& c : {Case{1, 256, 3}, Case{15104, 256, 59000}, Case{255, 256, 996}, Case{256, 256, 1000},
                          Case{0, 256, 0}, Case{127, 128, 992}, Case{86400LL * 256, 256, 86400000}, Case{5, 0, 0}})
        EXPECT_EQ(SampleToMs(c.sample, c.rate), c.ms) << c.sample << " at " << c.rate;
}

TEST(ReviewCommon, CommandIdsMapToBeatAndEventTypes)
{
    // The event table in menu order: 36201..36246.
    const int events[] = {1,  2,  3,  4,  5,  10, 11, 12, 13, 14, 15, 16, 20, 21, 30, 31,  40,  41,  50,  51,  60,  61, 62,
                          63, 64, 65, 66, 70, 71, 80, 81, 82, 83, 100, 101, 102, 103, 104, 110, 111, 112, 120, 121, 122, 123, 124};
    for (unsigned i = 0; i < std::size(events); ++i)
        EXPECT_EQ(InsertEventTypeFromCommand(36201 + i), events[i]) << 36201 + i;
    // Covers the ids just outside the 46 entries, 36200 and 36247, and others that belong to no
    // event. They must give -1, since 0 is a valid type in the beat tables below.
    for (unsigned id : {36200u, 36247u, 6049u, 6151u, 0u, 35001u})
        EXPECT_EQ(InsertEventTypeFromCommand(id), -1) << id;
    // A second block of ids maps by a fixed offset: 6050 - 5850 = 200.
    EXPECT_EQ(InsertEventTypeFromCommand(6050), 200);
    EXPECT_EQ(InsertEventTypeFromCommand(6057), 207);

    struct Case {
        unsigned id;
        int relabel;
        int range;
    };
    // Each row gives the answers of both tables, and no id is known to both. Single beats use
    // 35001 for type 0 and go on at 20750 for type 18; ranges use 35052 and 36100 for the same
    // types.
    for (const Case& c : {Case{35001, 0, -1}, Case{35018, 17, -1}, Case{35019, -1, -1}, Case{20750, 18, -1},
                          Case{20753, 21, -1}, Case{20850, 118, -1}, Case{20851, -1, -1}, Case{35052, -1, 0},
                          Case{35069, -1, 17}, Case{35070, -1, -1}, Case{36100, -1, 18}, Case{36105, -1, 23},
                          Case{36200, -1, 118}})
    {
        EXPECT_EQ(RelabelTypeFromCommand(c.id), c.relabel) << c.id;
        EXPECT_EQ(RangeRelabelTypeFromCommand(c.id), c.range) << c.id;
    }
}

TEST_F(SmallCase, DayLongRecordingPagesInFiveMillimetreUnitsAndKeepsTheLeftEdgeAcrossSpeeds)
{
    OpenCase(3, 256, 86400);
    // 200 mm of client area at 96 dpi.
    CDlgShowQrs& w = MakeWave(756);
    // The scroll unit is 5 mm, so 200 mm make a page of 40 units. A day at 25 mm/s is 86400 * 25 /
    // 5 = 432000 units, and the last page starts 40 units before the end, at 431960.
    EXPECT_EQ(w.GetPage(), 40);
    EXPECT_EQ(w.GetHorzMax(), 431960);

    w.OnHScroll(QrsScroll::Thumb, 100000);
    const int start = w.GetWindowStart();
    EXPECT_GT(start, 0);
    w.SetSpeed(50.0f);
    EXPECT_EQ(w.GetHorzMax(), 863960);
    // Doubling the speed doubles the number of units, so the scroll position has to change for the
    // left edge to stay on the same sample. The new position is derived from the kept fraction of
    // the whole length.
    EXPECT_EQ(w.GetWindowStart(), start);
    EXPECT_EQ(w.GetHorzPos(), static_cast<int>((863960 + 40) * w.GetFraction()));

    // The scroll stays within the recording.
    w.OnHScroll(QrsScroll::Bottom);
    EXPECT_EQ(w.GetHorzPos(), 863960);
    w.OnHScroll(QrsScroll::PageForward);
    EXPECT_EQ(w.GetHorzPos(), 863960);
    w.OnHScroll(QrsScroll::Top);
    w.OnHScroll(QrsScroll::LineBack);
    EXPECT_EQ(w.GetHorzPos(), 0);
    EXPECT_EQ(w.GetWindowStart(), 0);
}

TEST_F(SmallCase, ARecordingShorterThanAPageHasANegativeMaximumAndStaysAtItsStart)
{
    OpenCase(3, 256, 4);
    CDlgShowQrs& w = MakeWave(756);
    // 4 seconds at 25 mm/s fill 20 units of a 40-unit page, so the maximum is -20. The scroll
    // position must stop at 0 and not be clamped to that negative value.
    EXPECT_EQ(w.GetHorzMax(), 4 * 25 / 5 - 40);
    w.OnHScroll(QrsScroll::PageForward);
    EXPECT_EQ(w.GetHorzPos(), 0);
    EXPECT_EQ(w.GetWindowStart(), 0);
}

TEST_F(SmallCase, LeadRowsScrollAndTheEnlargedModeReturnsToTheSavedRow)
{
    OpenCase(3, 256, 60);
    CDlgShowQrs& three = MakeWave(756);
    EXPECT_EQ(three.GetShownLeads(), (std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III}));
    EXPECT_EQ(three.GetVertMax(), 0);

    OpenCase(12, 256, 60);
    const std::vector<EWaveType> configured{WAVE_I, WAVE_III, WAVE_AVL, WAVE_V1, WAVE_V3};
    // The lead choice and the lock are shared settings, so they are put in place before the wave
    // is made.
    CEnvSingleton::Instance()->SetShowLead(configured);
    CEnvSingleton::Instance()->SetLockLead(false);
    CDlgShowQrs& w = MakeWave(756);
    EXPECT_EQ(w.GetShownLeads(), (std::vector<EWaveType>{WAVE_I, WAVE_III, WAVE_AVL}));
    // Three rows fit, so five configured leads leave 5 - 3 = 2 scroll steps, and the lowest
    // position shows the last three.
    EXPECT_EQ(w.GetVertMax(), 2);
    w.OnVScroll(QrsScroll::Bottom);
    EXPECT_EQ(w.GetVertPos(), 2);
    EXPECT_EQ(w.GetShownLeads(), (std::vector<EWaveType>{WAVE_AVL, WAVE_V1, WAVE_V3}));

    w.SetShowAllLeads(true);
    EXPECT_EQ(w.GetShownLeads().size(), 12u);
    EXPECT_EQ(w.GetVertMax(), 0);
    w.SetShowAllLeads(false);
    EXPECT_EQ(w.GetVertPos(), 2);
    EXPECT_EQ(w.GetVertMax(), 2);
    EXPECT_EQ(w.GetShownLeads(), (std::vector<EWaveType>{WAVE_AVL, WAVE_V1, WAVE_V3}));

    CEnvSingleton::Instance()->SetLockLead(true);
    w.SetShowAllLeads(true);
    // With the lock on, the enlarged view is limited to the configured leads instead of all
    // twelve.
    EXPECT_EQ(w.GetShownLeads(), configured);
    CEnvSingleton::Instance()->SetLockLead(false);
}

TEST_F(SmallCase, JumpsCentreThePositionAndReportItsTime)
{
    OpenCase(3, 256, 600);
    AddBeats(Regular(100, 256, 600 * 256 - 1));
    CDlgShowQrs& w = MakeWave(756);
    w.SetTimeCallback(&RecordTime);

    // Near the start the window cannot move left: p stands left of the centre.
    w.JumpToPos(300, false);
    EXPECT_EQ(w.GetWindowStart(), 0);
    EXPECT_EQ(w.GetCurrentPosition(), 300);
    EXPECT_EQ(g_lastReportedMs, SampleToMs(300, 256));
    // The page shows 200 mm, which is 8 seconds or 2048 samples, so its centre is near sample 1024
    // and 300 lies to the left of it.
    EXPECT_GT(w.ColumnToSample(w.ClientRect().right / 2), 300);

    // Far in: the position sits at the centre; a shown beat selected does not move the window.
    w.JumpToPos(100 + 256 * 300, false);
    const int start = w.GetWindowStart();
    EXPECT_GT(start, 0);
    // One pixel covers about 2.7 samples at this speed, so a tolerance of 3 allows for rounding to
    // one column.
    EXPECT_NEAR(w.ColumnToSample(w.ClientRect().right / 2), 100 + 256 * 300, 3);
    // The next beat is 256 samples to the right, well inside the half page of about 1024, so
    // selecting it needs no scrolling.
    w.JumpToPos(100 + 256 * 301, true);
    EXPECT_EQ(w.GetWindowStart(), start);
    EXPECT_EQ(w.Painter().GetCurSelPos(), 100 + 256 * 301);
    // No message from a jump.
    DeliverPosted();
    EXPECT_TRUE(parent->messages.empty());
}

TEST_F(SmallCase, PlayStepsBeatByBeatAndEndsOnceOnTheLastBeat)
{
    OpenCase(3, 256, 60);
    AddBeats(Regular(100, 256, 60 * 256 - 1));
    // The beats run from 100 in steps of 256, and the one after 15204 would be at 15460, past the
    // end of the 15360 samples.
    const int last = 100 + 256 * 59;
    CDlgShowQrs& w = MakeWave(756);

    w.JumpToPos(last - 256, true);
    w.SetPlayDirection(1);
    w.OnPlayTimer();
    DeliverPosted();
    ASSERT_EQ(parent->Count(WM_HOLTER_CUR_BEAT), 1);
    EXPECT_EQ(parent->messages.back().second, last);
    // Reaching the last beat does not end the play. The end is reported by the next tick, which
    // finds no further beat and so sends no new position.
    EXPECT_EQ(parent->Count(WM_HOLTER_AUTOPLAY_END), 0);

    w.OnPlayTimer();
    DeliverPosted();
    EXPECT_EQ(parent->Count(WM_HOLTER_AUTOPLAY_END), 1);
    EXPECT_EQ(parent->Count(WM_HOLTER_CUR_BEAT), 1);

    // Backwards from the last beat.
    w.SetPlayDirection(-1);
    w.OnPlayTimer();
    DeliverPosted();
    EXPECT_EQ(parent->Count(WM_HOLTER_CUR_BEAT), 2);
    EXPECT_EQ(parent->messages.back().second, last - 256);
    reviewkit::GrabToPng(&w, "qrs-wave");
}

TEST_F(SmallCase, ShortDragsOpenNoMenuAndEdgeDragsScrollWithThePaper)
{
    OpenCase(3, 256, 600);
    AddBeats(Regular(100, 256, 600 * 256 - 1));
    CDlgShowQrs& w = MakeWave(756);
    int menus = 0;
    // Stands in for the popup menu, which would wait for a user. It counts the calls and returns
    // 0, so no command is chosen.
    w.SetMenuRunner([&](QMenu&, QPoint) {
        ++menus;
        return 0u;
    });
    w.OnLButtonDown(QPoint(300, 100));
    w.OnMouseMove(QPoint(305, 100));
    w.OnLButtonUp(QPoint(305, 100));
    EXPECT_EQ(menus, 0);

    w.OnLButtonDown(QPoint(200, 100));
    w.OnLButtonUp(QPoint(400, 100));
    EXPECT_EQ(menus, 1);

    // Within 30 pixels of the right edge: one unit per move, the press point 5 mm left.
    w.OnLButtonDown(QPoint(300, 100));
    const int before = w.GetHorzPos();
    w.OnMouseMove(QPoint(w.ClientRect().right - 10, 100));
    EXPECT_EQ(w.GetHorzPos(), before + 1);
    // The paper moved by one unit of 5 mm, so the press point moves with it to stay on the same
    // sample: 5 * 96 / 25.4 is 18.9, cut to 18, which puts it at 282.
    EXPECT_EQ(w.GetPressPoint().x(), 300 - static_cast<int>(5 * 96 / 25.4));
    // Each further move near the edge scrolls again, even one of a few pixels, so the distance
    // scrolled follows the number of mouse moves.
    w.OnMouseMove(QPoint(w.ClientRect().right - 5, 100));
    EXPECT_EQ(w.GetHorzPos(), before + 2);
    w.OnLButtonUp(QPoint(w.ClientRect().right - 5, 100));
}
