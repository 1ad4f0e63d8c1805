// Saved segments, the fastest and slowest heart-rate lists and event insertion of the older data
// controller, through its one instance (no algorithm library is needed: these rules are the
// controller's own). The review kit's hub host counts the change notices; the kit's application
// runs the GUI thread. Each test runs in a process of its own.
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ThreadManager.h>
#include <HolterReviewKit.h>

#include "ClassicEventFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>
#include <vector>

using namespace classictest;

namespace {

using Segments = std::vector<classic::SSegment>;

std::vector<std::tuple<int, int, int, int>> SegmentBounds(const Segments& segments)
{
    std::vector<std::tuple<int, int, int, int>> out;
    for (const classic::SSegment& s : segments)
        out.emplace_back(s.Type, s.Begin, s.End, s.HeartRate);
    return out;
}

Segments SavedSegments(int type)
{
    Segments out;
    Controller()->GetSegment(out, static_cast<classic::EEventType>(type));
    return out;
}

// (begin, heart rate, selected) of each listed event.
std::vector<std::tuple<int, int, int>> Ranked(const classic::EventList& list)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const classic::SEvent& e : list)
        out.emplace_back(e.Begin, e.nHeartRate, e.nSelected);
    return out;
}

void ClearWindowFlags()
{
    for (int i = 0; i < classic::kUpdateWnds; ++i)
        Controller()->SetWndState(static_cast<classic::EUpdateWnd>(i), 0);
    Controller()->SetAnalysisState(static_cast<classic::EAnalysisType>(1), 0);
}

std::vector<int> SetWindowFlags()
{
    std::vector<int> out;
    for (int i = 0; i < classic::kUpdateWnds; ++i)
        if (Controller()->GetWndState(static_cast<classic::EUpdateWnd>(i)) != 0) out.push_back(i);
    return out;
}

}  // namespace

// ---- segments ----

// A segment equal to a saved one but for its heart rate adds nothing; the single form fills a
// rate of 0 from the beat nearest the begin, the vector form keeps 0 and adds a repeated segment
// once. Adding sets window flag 4 and sends no notice.
TEST(ClassicSegments, AddingSavesEachStripOnceAndOnlyTheSingleFormFillsTheRate)
{
    reviewkit::HubHost host;
    UseEventRate(200);
    SetEventBeats({{1000, 200, 0}, {1200, 200, 0}, {1400, 200, 0}});
    CFileCtrlEx* controller = Controller();
    ClearWindowFlags();

    controller->AddSegment(classic::SSegment{10, 1000, 1400, 70});
    controller->AddSegment(classic::SSegment{10, 1000, 1400, 99});
    controller->AddSegment(classic::SSegment{10, 1190, 1400, 0});
    controller->AddSegment(Segments{{12, 1190, 1400, 0}, {12, 1190, 1400, 0}, {10, 1000, 1400, 5}});
    EXPECT_EQ(SegmentBounds(SavedSegments(10)),
              (std::vector<std::tuple<int, int, int, int>>{{10, 1000, 1400, 70}, {10, 1190, 1400, 60}}))
        << "the nearest beat 1200 and the one after: 2 x 60 x 200 / 400";
    EXPECT_EQ(SegmentBounds(SavedSegments(12)), (std::vector<std::tuple<int, int, int, int>>{{12, 1190, 1400, 0}}));
    EXPECT_EQ(SetWindowFlags(), std::vector<int>{4});
    EXPECT_EQ(host.refreshes, 0);
}

// GetSegment(0) gives the types ascending, each list in order; GetSegmentType names the first
// type other than 0 whose segment begins at the position, 0 where none does.
TEST(ClassicSegments, EveryTypeComesInAscendingOrderAndABeginNamesItsType)
{
    CFileCtrlEx* controller = Controller();
    controller->SetSegment({{100, {{100, 5000, 5100, 0}}},
                            {20, {{20, 700, 900, 0}, {20, 300, 400, 0}}},
                            {50, {{50, 300, 350, 0}}},
                            {0, {{0, 5000, 5050, 0}}}});
    std::vector<int> types;
    std::vector<int> begins;
    for (const classic::SSegment& s : SavedSegments(0)) {
        types.push_back(s.Type);
        begins.push_back(s.Begin);
    }
    EXPECT_EQ(types, (std::vector<int>{0, 20, 20, 50, 100}));
    EXPECT_EQ(begins, (std::vector<int>{5000, 700, 300, 300, 5000}));
    EXPECT_TRUE(SavedSegments(41).empty());

    const std::vector<std::pair<int, int>> cases = {{300, 20}, {5000, 100}, {350, 0}, {301, 0}};
    for (const auto& [position, expected] : cases) {
        classic::EEventType type = static_cast<classic::EEventType>(-7);
        controller->GetSegmentType(position, type);
        EXPECT_EQ(static_cast<int>(type), expected) << position;
    }
}

// The single deletion needs type, begin and end; the vector form matches by begin only. Re-typing
// adds a segment that was not saved and saves a segment twice when asked twice; the fastest-rate
// strip becomes exactly the one given. Deleting, re-typing and replacing notify; SegmentChanged
// sets flags 4 and 6 without a notice.
TEST(ClassicSegments, DeletingRetypingAndChangingFollowTheirMatchRules)
{
    reviewkit::HubHost host;
    CFileCtrlEx* controller = Controller();
    controller->SetSegment(
        {{10, {{10, 100, 200, 0}, {10, 300, 400, 0}}}, {50, {{50, 1, 2, 0}, {50, 3, 4, 0}, {50, 5, 6, 0}}}});
    EXPECT_EQ(host.refreshes, 1);

    controller->DeleteSegment(classic::SSegment{10, 100, 250, 0});
    EXPECT_EQ(SavedSegments(10).size(), 2u) << "the end differs";
    controller->DeleteSegment(Segments{{10, 100, 250, 0}});
    EXPECT_EQ(SegmentBounds(SavedSegments(10)), (std::vector<std::tuple<int, int, int, int>>{{10, 300, 400, 0}}));
    controller->DeleteSegment(classic::SSegment{10, 300, 400, 0});
    EXPECT_EQ(controller->GetSegment().count(10), 0u) << "an emptied type is removed";
    EXPECT_EQ(host.refreshes, 4);

    controller->ModifySegment(Segments{{12, 800, 900, 0}}, static_cast<classic::EEventType>(13));
    controller->ModifySegment(Segments{{13, 800, 900, 0}}, static_cast<classic::EEventType>(13));
    controller->ModifySegment(Segments{{12, 800, 900, 0}}, static_cast<classic::EEventType>(13));
    EXPECT_EQ(SegmentBounds(SavedSegments(13)),
              (std::vector<std::tuple<int, int, int, int>>{{13, 800, 900, 0}, {13, 800, 900, 0}}));
    EXPECT_EQ(host.refreshes, 7);

    ClearWindowFlags();
    controller->SegmentChanged(classic::SSegment{50, 7, 8, 90}, static_cast<classic::EEventType>(50));
    EXPECT_EQ(SegmentBounds(SavedSegments(50)), (std::vector<std::tuple<int, int, int, int>>{{50, 7, 8, 90}}));
    controller->SegmentChanged(classic::SSegment{51, 9, 10, 40}, static_cast<classic::EEventType>(51));
    EXPECT_EQ(SavedSegments(51).size(), 1u) << "an absent type is made";
    EXPECT_EQ(SetWindowFlags(), (std::vector<int>{4, 6}));
    EXPECT_EQ(host.refreshes, 7);
}

// ---- fastest and slowest heart rate ----

// RRNum 8: eight beats make one window in both lists, selected, with its strip saved; seven
// make none and save nothing.
TEST(ClassicMaxMinHR, EightBeatsMakeOneWindowAndSevenNone)
{
    UseEventRate(200);
    CFileCtrlEx* controller = Controller();
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    ASSERT_EQ(arrhythmia.RRNum, 8);

    SetEventBeatsByRR(1000, std::vector<int>(7, 200));
    controller->CalMaxAndMinHR();
    EXPECT_TRUE(controller->GetMaxHR().empty());
    EXPECT_TRUE(controller->GetMinHR().empty());
    EXPECT_TRUE(controller->GetSegment().empty());

    SetEventBeatsByRR(1000, std::vector<int>(8, 200));
    controller->CalMaxAndMinHR();
    const classic::EventList fastestList = controller->GetMaxHR();
    const classic::EventList slowestList = controller->GetMinHR();
    for (const classic::EventList* list : {&fastestList, &slowestList}) {
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(Ranked(*list), (std::vector<std::tuple<int, int, int>>{{1000, 60, 1}}));
        EXPECT_EQ(list->front().End, 2400);
    }
    EXPECT_EQ(controller->GetMaxHR().front().Type, 50);
    EXPECT_EQ(controller->GetMinHR().front().Type, 51);
    EXPECT_EQ(SegmentBounds(SavedSegments(50)), (std::vector<std::tuple<int, int, int, int>>{{50, 1000, 2400, 60}}));
    EXPECT_EQ(SegmentBounds(SavedSegments(51)), (std::vector<std::tuple<int, int, int, int>>{{51, 1000, 2400, 60}}));
}

// 150 windows at 200 Hz: 61 beats of RR 250, then 96 of RR 244. Windows 0..59 hold at most six of
// the shorter intervals (sum 1964..2000: 48 bpm), windows 60..149 seven or eight (49 bpm). Each
// list keeps 100: the slowest the 60 of 48 in begin order, then the first 40 of 49; the fastest
// the 90 of 49, then the first 10 of 48.
TEST(ClassicMaxMinHR, TheListsRankRatesAndKeepBeginOrderWithinARate)
{
    UseEventRate(200);
    std::vector<int> intervals(61, 250);
    intervals.resize(157, 244);
    SetEventBeatsByRR(0, intervals);
    std::vector<int> r(intervals.size());
    for (size_t i = 1; i < r.size(); ++i)
        r[i] = r[i - 1] + intervals[i];
    CFileCtrlEx* controller = Controller();
    controller->SetSegment({{50, {{50, 1, 2, 0}, {50, 3, 4, 0}}}});
    controller->CalMaxAndMinHR();

    std::vector<std::tuple<int, int, int>> slowest;
    for (int w = 0; w < 100; ++w)
        slowest.emplace_back(r[static_cast<size_t>(w)], w < 60 ? 48 : 49, w == 0 ? 1 : 0);
    EXPECT_EQ(Ranked(controller->GetMinHR()), slowest);
    std::vector<std::tuple<int, int, int>> fastest;
    for (int w = 60; w < 150; ++w)
        fastest.emplace_back(r[static_cast<size_t>(w)], 49, w == 60 ? 1 : 0);
    for (int w = 0; w < 10; ++w)
        fastest.emplace_back(r[static_cast<size_t>(w)], 48, 0);
    EXPECT_EQ(Ranked(controller->GetMaxHR()), fastest);
    EXPECT_EQ(controller->GetMinHR()[59].End, r[66]);

    const classic::SEvent& first = controller->GetMinHR().front();
    EXPECT_EQ(SegmentBounds(SavedSegments(51)),
              (std::vector<std::tuple<int, int, int, int>>{{51, first.Begin, first.End, first.nHeartRate}}));
    EXPECT_EQ(SegmentBounds(SavedSegments(50)), (std::vector<std::tuple<int, int, int, int>>{{50, r[60], r[67], 49}}))
        << "the type's earlier strips are replaced";
}

// Selecting a listed event moves the selection and saves its strip; an event not listed clears
// the selection and saves nothing; both mark the windows and notify. The copying query gives the
// selected event, or all zeros.
TEST(ClassicMaxMinHR, SelectionMovesToTheGivenEventOrIsClearedAndAlwaysNotifies)
{
    reviewkit::HubHost host;
    UseEventRate(200);
    SetEventBeatsByRR(1000, {200, 200, 200, 200, 200, 200, 200, 200, 100});
    CFileCtrlEx* controller = Controller();
    controller->CalMaxAndMinHR();
    ASSERT_EQ(Ranked(controller->GetMaxHR()), (std::vector<std::tuple<int, int, int>>{{1200, 64, 1}, {1000, 60, 0}}));

    classic::SEvent out = MakeEvent(7, 7, 7, 7);
    controller->GetMinHR(out);
    EXPECT_EQ(std::make_tuple(out.Type, out.Begin, out.End, out.nHeartRate, out.nSelected),
              std::make_tuple(51, 1000, 2400, 60, 1));

    ClearWindowFlags();
    classic::SEvent wanted = MakeEvent(50, 1000, 2400, 61);
    controller->SetMaxHR(wanted);
    EXPECT_EQ(Ranked(controller->GetMaxHR()), (std::vector<std::tuple<int, int, int>>{{1200, 64, 0}, {1000, 60, 1}}));
    EXPECT_EQ(SegmentBounds(SavedSegments(50)), (std::vector<std::tuple<int, int, int, int>>{{50, 1000, 2400, 61}}))
        << "the strip takes the given event's rate";
    EXPECT_EQ(SetWindowFlags(), (std::vector<int>{2, 3, 4, 5, 6, 11}));
    EXPECT_EQ(host.refreshes, 1);

    ClearWindowFlags();
    classic::SEvent unlisted = MakeEvent(50, 1000, 2300, 60);
    controller->SetMaxHR(unlisted);
    EXPECT_EQ(Ranked(controller->GetMaxHR()), (std::vector<std::tuple<int, int, int>>{{1200, 64, 0}, {1000, 60, 0}}));
    EXPECT_EQ(SegmentBounds(SavedSegments(50)), (std::vector<std::tuple<int, int, int, int>>{{50, 1000, 2400, 61}}));
    EXPECT_EQ(SetWindowFlags(), (std::vector<int>{2, 3, 5, 11}));
    EXPECT_EQ(host.refreshes, 2);
    out = MakeEvent(7, 7, 7, 7);
    controller->GetMaxHR(out);
    EXPECT_EQ(std::make_tuple(out.Type, out.Begin, out.End, out.Channel, out.nHeartRate, out.nSelected),
              std::make_tuple(0, 0, 0, 0, 0, 0));

    SetEventBeats({});
    controller->CalMaxAndMinHR();
    out = MakeEvent(7, 7, 7, 7);
    controller->GetMinHR(out);
    EXPECT_EQ(std::make_tuple(out.Type, out.Begin, out.End, out.nHeartRate), std::make_tuple(0, 0, 0, 0))
        << "an empty list";
    controller->SetMinHR(wanted);
    EXPECT_EQ(host.refreshes, 3);
}

// ---- event insertion ----

// AF 1000-2000 over 500-1200 and 1800-2500 files one 500-2500 and records both as deleted and
// the new one as added; an episode inside a stored one files nothing, still answers true and
// notifies.
TEST(ClassicInsertEvent, AFMergesWithTheEpisodesItOverlapsUnlessOneHoldsIt)
{
    reviewkit::HubHost host;
    UseEventRate(200);
    SetEventBeats({});
    CFileCtrlEx* controller = Controller();
    classic::SEvent first = MakeEvent(20, 500, 1200);
    classic::SEvent second = MakeEvent(20, 1800, 2500);
    EXPECT_TRUE(controller->InsertEvent(first));
    EXPECT_TRUE(controller->InsertEvent(second));
    controller->GetMapAddEventResult().clear();
    ASSERT_TRUE(controller->GetMapDelEventResult().empty());

    ClearWindowFlags();
    classic::SEvent merged = MakeEvent(20, 1000, 2000);
    EXPECT_TRUE(controller->InsertEvent(merged));
    EXPECT_EQ(std::make_pair(merged.Begin, merged.End), std::make_pair(500, 2500));
    std::vector<std::pair<int, int>> stored;
    for (const auto& [begin, episode] : controller->GetMapAFResult())
        stored.emplace_back(begin, episode.End);
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{500, 2500}}));
    std::vector<std::pair<int, int>> deleted;
    for (const classic::SEvent& e : controller->GetMapDelEventResult().at(20))
        deleted.emplace_back(e.Begin, e.End);
    EXPECT_EQ(deleted, (std::vector<std::pair<int, int>>{{500, 1200}, {1800, 2500}}));
    ASSERT_EQ(controller->GetMapAddEventResult().at(20).size(), 1u);
    EXPECT_EQ(controller->GetMapAddEventResult().at(20)[0].Begin, 500);
    EXPECT_EQ(SetWindowFlags(), (std::vector<int>{2, 3, 5, 9, 11}));
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(1)), 1);

    ClearWindowFlags();
    const int before = host.refreshes;
    classic::SEvent inside = MakeEvent(20, 1200, 1300);
    EXPECT_TRUE(controller->InsertEvent(inside));
    EXPECT_EQ(controller->GetMapAFResult().size(), 1u);
    EXPECT_EQ(controller->GetMapAFResult().at(500).End, 2500);
    EXPECT_EQ(controller->GetMapAddEventResult().at(20).size(), 1u);
    EXPECT_EQ(controller->GetMapDelEventResult().at(20).size(), 2u);
    EXPECT_EQ(SetWindowFlags(), (std::vector<int>{2, 3, 5, 11}));
    EXPECT_EQ(host.refreshes, before + 1);
}

// Fastest: 160 into [150 selected, 140] goes first, selected, its strip the only type-50
// segment; 150 at 9000 goes before 150 at 5000. Slowest: a rate above every listed one goes last
// and is selected.
TEST(ClassicInsertEvent, HeartRateEventsGoInRankOrderAndTheNewOneIsSelected)
{
    UseEventRate(200);
    SetEventBeats({});
    CFileCtrlEx* controller = Controller();
    // A begin that is no beat gives the event heart rate 0: the rank is taken from the rates the
    // events are given here by a beat at each begin with begin = end.
    SetEventBeats({{5000, 80, 0}, {6000, 75, 0}, {7000, 86, 0}, {8000, 75, 0}, {9000, 80, 0}});
    auto insert = [&](int type, int at) {
        classic::SEvent event = MakeEvent(type, at, at);
        controller->InsertEvent(event);
        return event;
    };
    insert(50, 7000);  // 140
    insert(50, 5000);  // 150
    controller->SetSegment({{50, {{50, 1, 2, 0}, {50, 3, 4, 0}}}});
    const classic::SEvent fastest = insert(50, 6000);  // 160
    EXPECT_EQ(fastest.nHeartRate, 160);
    EXPECT_EQ(fastest.nSelected, 1);
    EXPECT_EQ(Ranked(controller->GetMaxHR()),
              (std::vector<std::tuple<int, int, int>>{{6000, 160, 1}, {5000, 150, 0}, {7000, 140, 0}}));
    EXPECT_EQ(SegmentBounds(SavedSegments(50)), (std::vector<std::tuple<int, int, int, int>>{{50, 6000, 6000, 160}}));
    insert(50, 9000);  // 150, later begin
    EXPECT_EQ(Ranked(controller->GetMaxHR()),
              (std::vector<std::tuple<int, int, int>>{{6000, 160, 0}, {9000, 150, 1}, {5000, 150, 0}, {7000, 140, 0}}));

    insert(51, 7000);  // 140
    insert(51, 5000);  // 150
    insert(51, 8000);  // 160: above every listed one
    EXPECT_EQ(Ranked(controller->GetMinHR()),
              (std::vector<std::tuple<int, int, int>>{{7000, 140, 0}, {5000, 150, 0}, {8000, 160, 1}}));
    EXPECT_EQ(SegmentBounds(SavedSegments(51)), (std::vector<std::tuple<int, int, int, int>>{{51, 8000, 8000, 160}}));
    EXPECT_TRUE(controller->GetMapAddEventResult().empty()) << "rate events are not recorded as added";
}

// The heart rate, beat count and bookkeeping of each family; beats at 250 Hz every 250 samples
// from 10000 (classes V, V, N, V, S, N, S) and one with RR 0.
TEST(ClassicInsertEvent, EachTypeGetsItsRateCountAndBookkeeping)
{
    UseEventRate(250);
    SetEventBeats({{10000, 250, 1},
                   {10250, 250, 1},
                   {10500, 250, 0},
                   {10750, 250, 1},
                   {11000, 250, 2},
                   {11250, 250, 0},
                   {11500, 250, 2},
                   {20000, 0, 0}});
    CFileCtrlEx* controller = Controller();
    struct Case {
        int type, begin, end;
        int heartRate, beatCount;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {15, 10000, 11000, 60, 3, false},  // V, V, N, V below the end; (1001 / 4) = 250
        {12, 10250, 10750, 60, 1, false},  // V, N; the V at the end is not counted
        {3, 10750, 11500, 60, 1, false},   // V, S, N: one S
        {13, 10100, 11000, 0, 0, false},   // begin between beats
        {70, 10000, 10750, 60, 30, true},  // 750 samples: 3.0 s
        {10, 10500, 10500, 60, 0, true},   // begin = end on a beat: its RR
        {10, 10600, 10600, 0, 0, true},    // begin = end off the beats
        {71, 20000, 20000, 0, 0, true},    // a beat with RR 0
        {250, 11000, 11500, 60, 0, true},  // a user type: (501 / 2) = 250
    };
    for (const Case& c : cases) {
        classic::SEvent event = MakeEvent(c.type, c.begin, c.end, 999);
        event.nBeatCount = c.type == 70 || (c.type >= 12 && c.type <= 16) || c.type == 3 ? -5 : 0;
        EXPECT_TRUE(controller->InsertEvent(event));
        EXPECT_EQ(event.nHeartRate, c.heartRate) << c.type << " at " << c.begin;
        EXPECT_EQ(event.nBeatCount, c.beatCount) << c.type << " at " << c.begin;
        const auto& added = controller->GetMapAddEventResult();
        EXPECT_EQ(added.count(c.type) != 0, c.recorded) << c.type;
    }
    const auto& lists = controller->GetNewEventResult();
    EXPECT_EQ(lists.at(10).size(), 2u);
    EXPECT_EQ(lists.at(15).at(0).nBeatCount, 3);
    EXPECT_EQ(controller->GetMapAddEventResult().at(10).size(), 2u);
}

// Events of the list types join after every event that begins at or before them; the keyed maps
// (ST per lead, pacing) keep the first event filed under a begin. Every insertion marks the event
// windows and analysis flag 1 and sends one notice.
TEST(ClassicInsertEvent, ListsStayInBeginOrderAndKeyedMapsKeepTheFirstEvent)
{
    reviewkit::HubHost host;
    UseEventRate(200);
    SetEventBeats({});
    CFileCtrlEx* controller = Controller();
    int notices = 0;
    for (const auto& [begin, end] :
         std::vector<std::pair<int, int>>{{2000, 2100}, {1000, 1100}, {4000, 4100}, {3000, 3100}, {2000, 2200}}) {
        classic::SEvent event = MakeEvent(40, begin, end);
        controller->InsertEvent(event);
        EXPECT_EQ(host.refreshes, ++notices);
    }
    std::vector<std::pair<int, int>> order;
    for (const classic::SEvent& e : controller->GetNewEventResult().at(40))
        order.emplace_back(e.Begin, e.End);
    EXPECT_EQ(order,
              (std::vector<std::pair<int, int>>{{1000, 1100}, {2000, 2100}, {2000, 2200}, {3000, 3100}, {4000, 4100}}));
    EXPECT_EQ(controller->GetMapAddEventResult().at(40).size(), 5u);

    ClearWindowFlags();
    classic::SEvent st = MakeEvent(31, 500, 900);
    st.Channel = 1;
    st.STLevel = -12;
    controller->InsertEvent(st);
    classic::SEvent again = st;
    again.End = 1500;
    controller->InsertEvent(again);
    classic::SEvent otherLead = again;
    otherLead.Channel = 2;
    controller->InsertEvent(otherLead);
    EXPECT_EQ(controller->GetSTEvent().at(1).at(500).End, 900) << "the second with the same begin is dropped";
    EXPECT_EQ(controller->GetSTEvent().at(2).at(500).End, 1500);
    EXPECT_EQ(SetWindowFlags(), (std::vector<int>{2, 3, 5, 10, 11}));
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(1)), 1);

    classic::SEvent paced = MakeEvent(62, 700, 700);
    controller->InsertEvent(paced);
    classic::SEvent failure = MakeEvent(60, 700, 700);
    controller->InsertEvent(failure);
    std::vector<int> positions;
    controller->GetPaceRPos(positions, static_cast<classic::EEventType>(62));
    EXPECT_EQ(positions, std::vector<int>{700});
    positions.clear();
    controller->GetPaceRPos(positions, static_cast<classic::EEventType>(60));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(controller->GetMapAddEventResult().count(31) + controller->GetMapAddEventResult().count(62), 0u);
    EXPECT_EQ(host.refreshes, notices + 5);
}

// A window on the GUI thread that reads the fastest list under its lock when notified, while a
// pool thread selects an event: the notice comes after the list lock is released, so the reader
// sees the new selection and nothing blocks (a deadlock ends the process through the watchdog).
TEST(ClassicMaxMinHR, AGuiReaderNotifiedFromAPoolSelectionSeesItAndNothingBlocks)
{
    UseEventRate(200);
    SetEventBeatsByRR(1000, {200, 200, 200, 200, 200, 200, 200, 200, 100});
    CFileCtrlEx* controller = Controller();
    controller->CalMaxAndMinHR();
    reviewkit::HubHost host;
    std::atomic<int> seenBegin{0};
    std::atomic<int> seenSegmentBegin{0};
    host.onRefresh = [&] {
        reviewkit::RunOnGuiThreadAndWait([&] {
            classic::SEvent selected;
            controller->GetMaxHR(selected);
            seenBegin = selected.Begin;
            Segments strips;
            controller->GetSegment(strips, static_cast<classic::EEventType>(50));
            seenSegmentBegin = strips.empty() ? -1 : strips.front().Begin;
        });
    };
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    static std::atomic<bool> done;
    done = false;
    ASSERT_EQ(pool->PostThreadPool(
                  [](void* argument) -> long {
                      classic::SEvent event;
                      event.Type = 50;
                      event.Begin = 1000;
                      event.End = 2400;
                      event.nHeartRate = 60;
                      static_cast<CFileCtrlEx*>(argument)->SetMaxHR(event);
                      done = true;
                      return 0;
                  },
                  controller),
              0);
    reviewkit::RunGuiUntilDoneOrEnd(done, "the selection's notice never finished: deadlock");
    pool->QuitThreadPool();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(seenBegin.load(), 1000);
    EXPECT_EQ(seenSegmentBegin.load(), 1000);
}
