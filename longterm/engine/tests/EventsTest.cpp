// Event edits and queries of the beat access object, and the arrhythmia event runner against
// the scripted rhythm pass.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/HolterUpdate.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using enginetest::Beats;

// Runs the event edits and queries of CHolterDataGetSingleton, then the CHolterEventAnalyse
// runner, against one shared CHolterDataManager store. Edit tests place beats and events straight
// in the store, call the access object, then read back the stored lists, the user add and delete
// logs, the saved strips and the refresh count kept by the receiver. Runner tests add beats first,
// then script the rhythm records, then run the analysis, because a record names its beats by
// index. The results land in the same containers that the edits work on, so both halves share the
// fixture and its readers.
class EventsReceiver : public IHolterRefreshReceiver {
public:
    void OnHolterRefresh() override { ++refreshes; }
    void OnHolterClose() override {}
    int refreshes = 0;
};

using Bounds = std::pair<int, int>;

class HolterEventTest : public enginetest::ScriptedLibraryTest {
protected:
    // The store is reached through GetInstance and outlives each test, so its event, log, strip
    // and template containers are emptied here. The hub is recreated and given the receiver before
    // the access object is created, so refreshes caused by the first edit are already counted.
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        store = CHolterDataManager::GetInstance();
        store->ClearEventRst();
        store->ClearAFEvent();
        store->ClearPaceEventRst();
        store->ClearPatientEvent();
        store->ClearMaxHRRst();
        store->ClearMinHRRst();
        store->ClearSTEventRst();
        store->ClearUserAddEventRst();
        store->ClearUserDelEventRst();
        store->ClearSegmentRst();
        store->ClearTemplateClassify();
        store->ClearSubTemplateClassify();
        store->ClearTemplateClassifyChannel();
        SetRate(200);
        CEnvSingleton::Instance()->SetCfgAna(SCfgAna{});
        CEnvSingleton::Instance()->SetAutoSaveCfg(SAutoSaveSegmentCnt{});
        CHolterUpdate::ReleaseObject();
        hub = CHolterUpdate::GetInstance();
        hub->SetModuleWnd(&receiver);
        CHolterDataGetSingleton::ReleaseObject();
        get = CHolterDataGetSingleton::GetInstance();
        ASSERT_NE(get, nullptr);
        // An empty script, so that records scripted by an earlier test are not analysed in this
        // one.
        fake.Function<void (*)(const int32_t*, int, int)>("FakeZipScriptRhythm")(nullptr, 0, 0);
    }
    void TearDown() override
    {
        // The hub holds the address of the receiver, a member of this fixture, so it is released
        // here, before the fixture is destroyed. The default record then removes the rate set by
        // SetRate from the shared patient instance.
        CHolterDataGetSingleton::ReleaseObject();
        CHolterUpdate::ReleaseObject();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        ScriptedLibraryTest::TearDown();
    }
    // The rate turns samples into time for every expected value: bpm is 60 x rate / RR, so 12000 /
    // RR at 200 Hz and 7680 / RR at 128 Hz.
    void SetRate(int rate)
    {
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = 3;
        record.ADGain = 100;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    // RR is passed in and not derived from the previous beat, so a test can give a beat an
    // interval that disagrees with its position, such as 0.
    void Beat(int r, int rr, int type = TEMPLATE_N)
    {
        tagDecResult beat;
        beat.R = r;
        beat.RR = rr;
        beat.TemplateType = type;
        Beats()->AddKey(r, beat);
    }
    int TypeAt(int r)
    {
        tagDecResult* beat = nullptr;
        // -1 means there is no beat at exactly r.
        return Beats()->FindKey(r, &beat) ? beat->TemplateType : -1;
    }
    // Fills the list directly, past InsertEvent: nothing is logged, no refresh is sent and no
    // heart rate is computed. Pass the events in begin order, as the binary search over these
    // lists depends on it.
    void Store(int type, const std::vector<Bounds>& events)
    {
        CHolterVectorData<SPVCEvent> list;
        for (auto [b, e] : events) {
            SPVCEvent event;
            event.Type = type;
            event.Begin = b;
            event.End = e;
            list.Add(event);
        }
        store->GetEventRst()->AddKey(type, list);
    }
    std::vector<Bounds> Listed(int type)
    {
        std::vector<SEvent*> events;
        get->GetEvent(events, static_cast<EEventType>(type));
        // The bounds are copied out because GetEvent hands back pointers, while callers compare
        // the result with plain values.
        std::vector<Bounds> out;
        for (const SEvent* e : events)
            out.emplace_back(e->Begin, e->End);
        return out;
    }
    // A type without a list and a type with an empty list both come back as an empty vector, so
    // callers can check "nothing logged" without caring which it is.
    std::vector<Bounds> Logged(HolterUserEventMap* log, int type)
    {
        std::vector<Bounds> out;
        CHolterVectorData<SEvent>* list = nullptr;
        if (log->FindKey(type, &list))
            for (int i = 0; i < list->GetSize(); ++i) {
                SEvent* e = nullptr;
                list->GetAt(i, nullptr, &e);
                out.emplace_back(e->Begin, e->End);
            }
        return out;
    }
    // Callers pass type 50 for entries of the fastest list and 51 for the slowest list.
    SHREvent HR(int type, int begin, int end, int hr, int marked)
    {
        SHREvent e;
        e.Type = type;
        e.Begin = begin;
        e.End = end;
        e.HeartRate = hr;
        e.Marked = marked;
        return e;
    }
    std::vector<std::array<int, 3>> HRList(CHolterVectorData<SHREvent>* list)  // begin, HR, mark
    {
        // Keeps the stored order, so a comparison checks the ranking as well as the entries.
        std::vector<std::array<int, 3>> out;
        for (int i = 0; i < list->GetSize(); ++i) {
            SHREvent* e = nullptr;
            list->GetAt(i, nullptr, &e);
            out.push_back({e->Begin, e->HeartRate, e->Marked});
        }
        return out;
    }

    CHolterDataManager* store = nullptr;
    CHolterUpdate* hub = nullptr;
    CHolterDataGetSingleton* get = nullptr;
    EventsReceiver receiver;
};

// Each case inserts 100..300 next to one stored event. A merge is logged as the deletion of the
// old event plus the addition of the merged one: 50..200 becomes 50..300. An insert that lies
// inside a stored event logs nothing, yet still sends one refresh.
TEST_F(HolterEventTest, InsertMergesAtMostOneEventOfItsType)
{
    struct Case {
        Bounds existing;
        std::vector<Bounds> stored;
        bool loggedDeleted;
        bool loggedAdded;
    } cases[] = {
        {{150, 250}, {{100, 300}}, true, true},   // covered: replaced
        {{50, 200}, {{50, 300}}, true, true},     // overlapping its end: begin taken over
        {{200, 400}, {{100, 400}}, true, true},   // overlapping its start: end taken over
        {{50, 400}, {{50, 400}}, false, false},   // inside: nothing changes
        {{400, 500}, {{100, 300}, {400, 500}}, false, true},  // disjoint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing.first);
        // The log checks are absolute counts, so both logs must start empty for each case. The
        // refresh counter is never reset and is compared with a baseline instead.
        store->ClearEventRst();
        store->ClearUserAddEventRst();
        store->ClearUserDelEventRst();
        Store(EVENT_TACHYCARDIA, {c.existing});
        const int refreshes = receiver.refreshes;
        SPVCEvent added;
        added.Type = EVENT_TACHYCARDIA;
        added.Begin = 100;
        added.End = 300;
        EXPECT_TRUE(get->InsertEvent(&added, true));
        EXPECT_EQ(Listed(EVENT_TACHYCARDIA), c.stored);
        EXPECT_EQ(Logged(store->GetUserDelEventRst(), EVENT_TACHYCARDIA).size(), c.loggedDeleted ? 1u : 0u);
        EXPECT_EQ(Logged(store->GetUserAddEventRst(), EVENT_TACHYCARDIA).size(), c.loggedAdded ? 1u : 0u);
        EXPECT_EQ(receiver.refreshes, refreshes + 1);
        EXPECT_EQ(hub->GetWndState(WND_PAGE_SCAN), 1);
    }
}

TEST_F(HolterEventTest, ListsStayInBeginOrderThroughInsertAndMove)
{
    Store(EVENT_VPB, {{10, 10}, {20, 20}, {30, 30}});
    SPVCEvent added;
    added.Type = EVENT_VPB;
    added.Begin = 25;
    added.End = 25;
    get->InsertEvent(&added, false);
    get->InsertEvent(&added, false);  // the same again: absorbed, logged once
    EXPECT_EQ(Listed(EVENT_VPB), (std::vector<Bounds>{{10, 10}, {20, 20}, {25, 25}, {30, 30}}));
    EXPECT_EQ(Logged(store->GetUserAddEventRst(), EVENT_VPB), (std::vector<Bounds>{{25, 25}}));

    // Moving events into a type that has a list keeps that list ordered, so the binary search
    // still finds every event.
    Store(EVENT_V_COUPLET, {{5, 6}, {40, 41}});
    // The events are listed in descending order on purpose: the target list must come out sorted
    // whatever order they are moved in.
    std::vector<SEvent> moving(2);
    moving[0].Type = EVENT_V_COUPLET;
    moving[0].Begin = 40;
    moving[0].End = 41;
    moving[1].Type = EVENT_V_COUPLET;
    moving[1].Begin = 5;
    moving[1].End = 6;
    get->ModifyEvent(moving, EVENT_VPB, WAVE_I);
    EXPECT_EQ(Listed(EVENT_VPB),
              (std::vector<Bounds>{{5, 6}, {10, 10}, {20, 20}, {25, 25}, {30, 30}, {40, 41}}));
    // The source type is left without events, so a move does not leave copies behind.
    EXPECT_EQ(get->GetEventCount(EVENT_V_COUPLET), 0);
    CHolterVectorData<SPVCEvent>* list = nullptr;
    ASSERT_TRUE(store->GetEventRst()->FindKey(EVENT_VPB, &list));
    // In the merged list of six, 40 sits at index 5 and 25 at index 3. A begin that is not present
    // gives -1, not the place where it would be inserted.
    EXPECT_EQ(get->BinarySearch(*list, 40), 5);
    EXPECT_EQ(get->BinarySearch(*list, 25), 3);
    EXPECT_EQ(get->BinarySearch(*list, 26), -1);
    CHolterVectorData<SPVCEvent> empty;
    EXPECT_EQ(get->BinarySearch(empty, 0), -1);
}

TEST_F(HolterEventTest, EventHeartRateFromTheBeatsAndZeroWithoutBeats)
{
    SPVCEvent e;
    e.Type = EVENT_TACHYCARDIA;
    e.Begin = 1000;
    e.End = 2000;
    // InsertEvent writes the computed rate back into the caller's event, which is why e itself can
    // be checked.
    get->InsertEvent(&e, false);  // no beats at all
    EXPECT_EQ(e.HeartRate, 0);

    for (int r = 1000; r <= 2000; r += 100)
        Beat(r, 100);
    SPVCEvent f;
    // A type of its own keeps this event apart from the tachycardia already stored over the same
    // beats, since merging works within one type.
    f.Type = EVENT_BRADYCARDIA;
    f.Begin = 1000;
    f.End = 1999;  // ten intervals up to the beat at 2000: 100 samples each, 120 bpm at 200 Hz
    get->InsertEvent(&f, false);
    EXPECT_EQ(f.HeartRate, 120);
    SPVCEvent g;
    g.Type = EVENT_VPB;
    // The beat at 1500 has an RR of 100 samples: 60 x 200 / 100 = 120 bpm.
    g.Begin = 1500;
    g.End = 1500;  // one beat: its own RR
    get->InsertEvent(&g, false);
    EXPECT_EQ(g.HeartRate, 120);
}

TEST_F(HolterEventTest, FastestInsertGoesBeforeTheLowerRateAndTakesTheOnlyMark)
{
    Beat(900, 100);
    Beat(1000, 80);  // 200 x 60 / 80 = 150 bpm
    CHolterVectorData<SHREvent>* fastest = store->GetMaxHRRst();
    fastest->Add(HR(50, 500, 600, 170, 0));
    fastest->Add(HR(50, 900, 1000, 150, 0));
    fastest->Add(HR(50, 2000, 2100, 120, 1));
    // Rate and mark are passed as 0; the insertion works out the 150 bpm from the beat at 1000 and
    // sets the mark itself.
    SHREvent added = HR(50, 1000, 1000, 0, 0);
    get->InsertEvent(&added, false);
    // The list runs from the highest rate down. On a tie the new entry goes ahead of the stored
    // one, so 1000 precedes 900 at 150 bpm, and the mark moves off the 120 bpm entry because only
    // one entry may carry it.
    EXPECT_EQ(HRList(fastest), (std::vector<std::array<int, 3>>{
                                   {500, 170, 0}, {1000, 150, 1}, {900, 150, 0}, {2000, 120, 0}}));
    SHREvent shown;
    // Returns the marked entry and not the highest: the one at 500 has 170 bpm but no mark. The
    // saved strip follows the mark too.
    get->GetMaxHR(shown);
    EXPECT_EQ(shown.Begin, 1000);
    std::vector<SSegment> strips;
    get->GetSegment(strips, EVENT_FASTEST_HR);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Begin, 1000);
}

TEST_F(HolterEventTest, DeletingTheMarkedLastSlowestMarksTheFirstAndSavesItsStrip)
{
    CHolterVectorData<SHREvent>* slowest = store->GetMinHRRst();
    slowest->Add(HR(51, 100, 200, 40, 0));
    slowest->Add(HR(51, 500, 600, 45, 1));
    // A separate object with the same values, not a pointer into the list: the deletion finds the
    // stored entry by its content.
    SHREvent gone = HR(51, 500, 600, 45, 1);
    std::vector<SEvent*> events{&gone};
    get->DeleteEvent(events, WAVE_I);
    // Removing the marked entry must not leave the list without a mark, so it passes to the first
    // entry, the slowest at 40 bpm.
    EXPECT_EQ(HRList(slowest), (std::vector<std::array<int, 3>>{{100, 40, 1}}));
    std::vector<SSegment> strips;
    get->GetSegment(strips, EVENT_SLOWEST_HR);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Begin, 100);
    EXPECT_EQ(Logged(store->GetUserDelEventRst(), EVENT_SLOWEST_HR), (std::vector<Bounds>{{500, 600}}));

    // Deleting the last one drops the strip as well.
    SHREvent last = HR(51, 100, 200, 40, 1);
    std::vector<SEvent*> more{&last};
    get->DeleteEvent(more, WAVE_I);
    // The vector still holds the strip read earlier, so an empty result also shows that GetSegment
    // replaces its content instead of appending.
    get->GetSegment(strips, EVENT_SLOWEST_HR);
    EXPECT_TRUE(strips.empty());
}

// Relabelling covers different ranges: a move leaves the beat on the event's end untouched, a
// deletion includes it. The beats at 1400 and 3200 pin down that difference.
TEST_F(HolterEventTest, MovingAndDeletingBeatEventsRelabelsTheirBeats)
{
    Beat(1000, 200, TEMPLATE_S);
    Beat(1100, 100, TEMPLATE_S);
    Beat(1200, 100, TEMPLATE_N);
    Beat(1400, 200, TEMPLATE_S);
    Store(EVENT_SV_BIGEMINY, {{1000, 1400}});
    std::vector<SEvent> moving(1);
    moving[0].Type = EVENT_SV_BIGEMINY;
    moving[0].Begin = 1000;
    moving[0].End = 1400;
    get->ModifyEvent(moving, EVENT_LONG_RR, WAVE_I);
    EXPECT_EQ(TypeAt(1000), TEMPLATE_N);
    EXPECT_EQ(TypeAt(1100), TEMPLATE_N);
    EXPECT_EQ(TypeAt(1400), TEMPLATE_S);  // the end is excluded when moving
    std::vector<SEvent*> moved;
    ASSERT_TRUE(get->GetEvent(moved, EVENT_LONG_RR));
    EXPECT_EQ(static_cast<SPVCEvent*>(moved[0])->Extra, 20);  // 400 samples at 200 Hz: 2.0 s
    // A move does not count as a user deletion of the old type, so the delete log stays empty.
    EXPECT_TRUE(Logged(store->GetUserDelEventRst(), EVENT_SV_BIGEMINY).empty());

    // Deleting a ventricular run makes its V beats normal, its end included.
    Beat(3000, 100, TEMPLATE_V);
    Beat(3100, 100, TEMPLATE_V);
    Beat(3200, 100, TEMPLATE_V);
    Store(EVENT_V_RUN, {{3000, 3200}});
    SEvent run;
    run.Type = EVENT_V_RUN;
    run.Begin = 3000;
    run.End = 3200;
    std::vector<SEvent*> gone{&run};
    get->DeleteEvent(gone, WAVE_I);
    EXPECT_EQ(TypeAt(3000), TEMPLATE_N);
    EXPECT_EQ(TypeAt(3200), TEMPLATE_N);
    EXPECT_EQ(get->GetEventCount(EVENT_V_RUN), 0);
    EXPECT_EQ(Logged(store->GetUserDelEventRst(), EVENT_V_RUN), (std::vector<Bounds>{{3000, 3200}}));
}

TEST_F(HolterEventTest, DeletingAllTypesKeepsDiaryEventsAndStrips)
{
    Store(EVENT_VPB, {{10, 10}});
    Store(EVENT_PAUSE, {{50, 700}});
    SEvent diary;
    diary.Type = EVENT_PATIENT;
    diary.Begin = 400;
    diary.End = 500;
    // Diary events are keyed by their begin, unlike the event results, which are keyed by type.
    store->GetPatientEvent()->AddKey(400, diary);
    SSegment strip;
    strip.Type = EVENT_VPB;
    strip.Begin = 10;
    strip.End = 10;
    get->SegmentChanged(strip, EVENT_VPB);
    store->GetMaxHRRst()->Add(HR(50, 1, 2, 100, 1));
    // Type 0 acts as "every type" here. It clears the event results and the fastest-rate list, but
    // neither the diary event nor the strip saved for the deleted VPB.
    get->DeleteEvent(std::vector<EEventType>{static_cast<EEventType>(0)});
    std::vector<EEventType> types;
    get->GetAllEventType(types);
    EXPECT_EQ(types, std::vector<EEventType>{EVENT_PATIENT});
    std::vector<SSegment> strips;
    get->GetSegment(strips, EVENT_VPB);
    EXPECT_EQ(strips.size(), 1u);
    // Bulk deletion is logged per type like a single one, which lets a later analysis leave these
    // events out again.
    EXPECT_EQ(Logged(store->GetUserDelEventRst(), EVENT_PAUSE), (std::vector<Bounds>{{50, 700}}));
}

TEST_F(HolterEventTest, STEpisodeEdits)
{
    Beat(1000, 100);
    Beat(1100, 100);
    SSTEvent first;
    first.Type = EVENT_ST_DEPRESSION;
    first.Begin = 1050;  // no beat there: rate 0
    first.End = 1300;
    first.Channel = WAVE_II;
    get->InsertSTEvent(first, 0);
    // The beat at 1100 lies inside 1050..1300, yet the rate is 0: it is only computed when the
    // episode begins on a beat.
    EXPECT_EQ(first.HeartRate, 0);
    SSTEvent second = first;
    second.End = 2000;
    get->InsertSTEvent(second, 0);  // same begin in the channel: the first stays
    CHolterMapData<SSTEvent>* channel = nullptr;
    // ST episodes are stored in two levels, first by channel and then by begin, so one channel can
    // hold only one episode per begin.
    ASSERT_TRUE(store->GetSTEventRst()->FindKey(WAVE_II, &channel));
    SSTEvent* kept = nullptr;
    ASSERT_TRUE(channel->FindKey(1050, &kept));
    EXPECT_EQ(kept->End, 1300);
    // The user-added copy carries the channel in its value word.
    CHolterVectorData<SEvent>* added = nullptr;
    ASSERT_TRUE(store->GetUserAddEventRst()->FindKey(EVENT_ST_DEPRESSION, &added));
    SEvent* copy = nullptr;
    added->GetAt(0, nullptr, &copy);
    // Entries of this log are plain SEvent without a channel field. For ST types the HeartRate
    // word must therefore be read as the channel and not as a rate.
    EXPECT_EQ(copy->HeartRate, WAVE_II);

    SSTEvent backwards = first;
    backwards.Begin = 1000;
    backwards.End = 900;  // ends before it begins: no beat counted, rate 0
    get->InsertSTEvent(backwards, 0);
    EXPECT_EQ(backwards.HeartRate, 0);

    const size_t addedBefore = Logged(store->GetUserAddEventRst(), EVENT_ST_DEPRESSION).size();
    SSTEvent same = *kept;
    // With identical old and new bounds the edit does nothing: neither log grows.
    get->ModifySTEvent(same, same);
    EXPECT_EQ(Logged(store->GetUserAddEventRst(), EVENT_ST_DEPRESSION).size(), addedBefore);
    EXPECT_TRUE(Logged(store->GetUserDelEventRst(), EVENT_ST_DEPRESSION).empty());

    // A user-added episode given a new end leaves the added list with its new bounds only: a
    // new ST run restores what that list holds.
    SSTEvent longer = *kept;
    longer.End = 1500;
    SSTEvent before = *kept;
    get->ModifySTEvent(longer, before);
    const std::vector<Bounds> addedNow = Logged(store->GetUserAddEventRst(), EVENT_ST_DEPRESSION);
    EXPECT_EQ(std::count(addedNow.begin(), addedNow.end(), Bounds{1050, 1500}), 1);
    EXPECT_EQ(std::count(addedNow.begin(), addedNow.end(), Bounds{1050, 1300}), 0);
    EXPECT_EQ(Logged(store->GetUserDelEventRst(), EVENT_ST_DEPRESSION), (std::vector<Bounds>{{1050, 1300}}));

    get->DeleteSTEvent(backwards, 0);
    // This copy still ends at 1300 while the stored episode now ends at 1500. It is removed all
    // the same, so channel and begin identify an episode. With its last episode gone the channel
    // key disappears too.
    SSTEvent last = first;
    get->DeleteSTEvent(last, 1);
    EXPECT_FALSE(store->GetSTEventRst()->HasKey(WAVE_II));
}

TEST_F(HolterEventTest, STEpisodeRateIsTheRateOfItsIntervals)
{
    Beat(1000, 100);
    Beat(1100, 100);
    Beat(1200, 100);
    Beat(1300, 100);
    const struct {
        int begin, end, rate;
    } cases[] = {
        {1000, 1250, 120},  // beats 1000, 1100, 1200: two intervals of 100 samples at 200 Hz
        {1100, 1300, 120},  // ending on a beat takes that beat in
        {1200, 1250, 120},  // one beat: its own RR
    };
    // The episodes share a channel, so each needs its own begin; a second one at the same begin
    // would not be stored. In the first case the beat at 1300 lies past the end and is not
    // counted: 2 x 60 x 200 / 200 = 120.
    for (const auto& c : cases) {
        SSTEvent episode;
        episode.Type = EVENT_ST_ELEVATION;
        episode.Begin = c.begin;
        episode.End = c.end;
        episode.Channel = WAVE_I;
        get->InsertSTEvent(episode, 0);
        EXPECT_EQ(episode.HeartRate, c.rate) << c.begin << ".." << c.end;
    }
}

TEST_F(HolterEventTest, QueriesByPositionAndType)
{
    Store(EVENT_SV_BIGEMINY, {{100, 200}});
    Store(EVENT_TACHYCARDIA, {{150, 400}});
    Store(EVENT_VPB, {{160, 170}});
    SPVCEvent flutter;
    flutter.Type = EVENT_AFL;
    flutter.Begin = 1000;
    flutter.End = 2000;
    store->GetAFEventRst()->AddKey(1000, flutter);
    store->GetMaxHRRst()->Add(HR(50, 5000, 5100, 150, 1));
    store->GetMinHRRst()->Add(HR(51, 6000, 6100, 40, 1));
    SSTEvent st;
    st.Type = EVENT_ST_DEPRESSION;
    st.Begin = 7000;
    st.End = 7100;
    st.Channel = WAVE_I;
    CHolterMapData<SSTEvent> channel;
    channel.AddKey(7000, st);
    store->GetSTEventRst()->AddKey(WAVE_I, channel);

    std::vector<EEventType> types;
    get->GetAllEventType(types);
    // The event results come in order of type, not in the order they were stored (VPB was stored
    // after tachycardia). The AF container, the two rate lists and the ST episodes follow.
    EXPECT_EQ(types, (std::vector<EEventType>{EVENT_SV_BIGEMINY, EVENT_VPB, EVENT_TACHYCARDIA, EVENT_AFL,
                                              EVENT_FASTEST_HR, EVENT_SLOWEST_HR, EVENT_ST_DEPRESSION}));

    SEvent found;
    // The queries write the event through this pointer into found, so each successful call
    // overwrites the previous result.
    SEvent* out = &found;
    EXPECT_FALSE(get->GetEventInfo(&out, 200, EVENT_SV_BIGEMINY, WAVE_I));  // end excluded
    EXPECT_TRUE(get->GetQRSEventInfo(found, 200, EVENT_SV_BIGEMINY));        // end included
    EXPECT_TRUE(get->GetEventInfo(&out, 1500, EVENT_AF, WAVE_I));            // container only
    EXPECT_EQ(found.Type, EVENT_AFL);
    EXPECT_FALSE(get->GetQRSEventInfo(found, 1500, EVENT_AF));               // exact type
    ASSERT_TRUE(get->GetEventInfo(&out, 7050, EVENT_ST_DEPRESSION, WAVE_I));
    EXPECT_EQ(found.HeartRate, WAVE_I);  // the ST copy carries its channel
    // All three stored events cover 165; the lowest type value wins. At 300 only the tachycardia
    // is left.
    ASSERT_TRUE(get->GetPageScanEvent(&out, 165, WAVE_I));
    EXPECT_EQ(found.Type, EVENT_SV_BIGEMINY);
    ASSERT_TRUE(get->GetPageScanEvent(&out, 300, WAVE_I));
    EXPECT_EQ(found.Type, EVENT_TACHYCARDIA);
    store->GetEventRst()->RemoveKey(EVENT_SV_BIGEMINY);
    ASSERT_TRUE(get->GetPageScanEvent(&out, 165, WAVE_I));
    EXPECT_EQ(found.Type, EVENT_VPB);  // 10 comes before 40
    // Of the fastest- and slowest-rate candidate windows the page scan marks only the chosen one
    // (marked); the other candidates are no events of the recording.
    store->GetMinHRRst()->Add(HR(51, 8000, 8100, 45, 0));
    ASSERT_TRUE(get->GetPageScanEvent(&out, 5050, WAVE_I));
    EXPECT_EQ(found.Type, EVENT_FASTEST_HR);
    ASSERT_TRUE(get->GetPageScanEvent(&out, 6000, WAVE_I));
    EXPECT_EQ(found.Type, EVENT_SLOWEST_HR);
    EXPECT_EQ(found.HeartRate, 40);
    // 8050 lies inside an unmarked slowest-rate candidate and nothing else, so the page scan finds
    // no event.
    EXPECT_FALSE(get->GetPageScanEvent(&out, 8050, WAVE_I));

    // A mark set on an episode that is not in the list clears the mark and still notifies.
    const int refreshes = receiver.refreshes;
    SHREvent unknown = HR(50, 1, 2, 0, 0);
    get->SetMaxHR(unknown);
    // Prefilled with 9 so that the zeros below prove GetMaxHR overwrites its argument even when no
    // entry is marked.
    SHREvent shown = HR(50, 9, 9, 9, 9);
    get->GetMaxHR(shown);
    EXPECT_EQ(shown.Begin, 0);
    EXPECT_EQ(shown.Marked, 0);
    EXPECT_EQ(receiver.refreshes, refreshes + 1);
    // Found by its bounds although it is passed with mark 0; SetMaxHR sets the mark on the stored
    // entry.
    SHREvent known = HR(50, 5000, 5100, 150, 0);
    get->SetMaxHR(known);
    get->GetMaxHR(shown);
    EXPECT_EQ(shown.Begin, 5000);
}

// ---- The event runner ----

class HolterEventRunnerTest : public HolterEventTest {
protected:
    // One scripted output record. begin and end are beat indices, not sample positions. word3 is
    // -1 for rhythm events and the RR in samples for heart rate windows. The field order is the
    // order in which Script flattens the words.
    struct Record {
        int slot, begin, end, code, word3;
    };
    // count is the number of rhythm events the pass reports and is separate from the number of
    // records: heart rate windows are not counted, so 250 windows go in with a count of 0.
    void Script(const std::vector<Record>& records, int count)
    {
        std::vector<int32_t> words;
        for (const Record& r : records)
            words.insert(words.end(), {r.slot, r.begin, r.end, r.code, r.word3});
        fake.Function<void (*)(const int32_t*, int, int)>("FakeZipScriptRhythm")(
            words.data(), static_cast<int>(records.size()), count);
    }
    // A new runner each time, with InitParam before Analyse. Running again replaces the earlier
    // results in the store, so a test may change the script or settings and call this repeatedly.
    void Run()
    {
        CHolterEventAnalyse runner;
        runner.InitParam();
        EXPECT_EQ(runner.Analyse(), 0);
    }
    // Returns whole events as copies, since the next Run replaces the lists. The cast holds only
    // for types kept as SPVCEvent, which are the event results and the AF container, not rates or
    // ST episodes.
    std::vector<SPVCEvent> Events(int type)
    {
        std::vector<SEvent*> events;
        get->GetEvent(events, static_cast<EEventType>(type));
        std::vector<SPVCEvent> out;
        for (SEvent* e : events)
            out.push_back(*static_cast<SPVCEvent*>(e));
        return out;
    }
};

TEST_F(HolterEventRunnerTest, NoBeatsTouchesNothing)
{
    Store(EVENT_VPB, {{1, 1}});
    CHolterEventAnalyse runner;
    runner.InitParam();
    // Without beats Analyse returns 1 and leaves the earlier VPB in place instead of clearing it.
    EXPECT_EQ(runner.Analyse(), 1);
    EXPECT_EQ(get->GetEventCount(EVENT_VPB), 1);
}

TEST_F(HolterEventRunnerTest, CodesBecomeEventTypesWithHeartRates)
{
    SetRate(128);
    // Beat 0 at 100; beats 1..4 span 320 samples; beat 5 has RR 0; beat 6 an RR of 19.
    const int positions[] = {100, 200, 307, 413, 520, 600, 619, 700};
    const int rr[] = {90, 100, 107, 106, 107, 0, 19, 81};
    for (int i = 0; i < 8; ++i)
        Beat(positions[i], rr[i]);
    for (int r = 800; r < 1600; r += 100)  // room for all the scripted records (2 per beat)
        Beat(r, 100);
    std::vector<Record> records = {
        {0, 1, 4, 32, -1},   // ventricular run: 320 samples over 3 intervals, 7680 x 3 / 320 = 72 bpm
        {1, 5, 5, 30, -1},   // isolated VPB on the beat with RR 0: 0 bpm
        {2, 6, 6, 20, -1},   // 7680 / 19 = 404 bpm, capped at 300
        {3, 0, 7, 25, -1},   // AF
        {4, 2, 3, 41, -1},
        {5, 14, 30, 30, -1}, // an end beyond the beat list: left out
    };
    // Codes with an event and codes without one, on beat 7.
    const int mapped[][2] = {{5, 71}, {6, 70}, {7, 90}, {21, 2}, {22, 3}, {23, 4}, {24, 5}, {31, 11},
                             {33, 13}, {34, 14}, {35, 15}, {36, 16}, {40, 40}};
    int slot = 6;
    for (const auto& m : mapped)
        records.push_back({slot++, 7, 7, m[0], -1});
    // These codes take up slots between valid records but must not create an event; the type count
    // below would expose one.
    for (int code : {8, 19, 26, 29, 37, 39, 42, 100})
        records.push_back({slot++, 7, 7, code, -1});
    // 27 slots are used. There are 16 beats, which gives room for 32.
    Script(records, slot);
    Run();

    ASSERT_EQ(Events(EVENT_V_RUN).size(), 1u);
    EXPECT_EQ(Events(EVENT_V_RUN)[0].HeartRate, 72);
    // The indices 1 and 4 have been turned into the sample positions of those beats, 200 and 520.
    EXPECT_EQ(Events(EVENT_V_RUN)[0].Begin, 200);
    EXPECT_EQ(Events(EVENT_V_RUN)[0].End, 520);
    ASSERT_EQ(Events(EVENT_VPB).size(), 1u);
    EXPECT_EQ(Events(EVENT_VPB)[0].HeartRate, 0);
    EXPECT_EQ(Events(EVENT_SVPB)[0].HeartRate, 300);
    ASSERT_EQ(Events(EVENT_AF).size(), 1u);
    EXPECT_EQ(get->GetEventCount(EVENT_BRADYCARDIA), 1);
    for (const auto& m : mapped)
        EXPECT_EQ(get->GetEventCount(static_cast<EEventType>(m[1])), 1) << m[0];
    std::vector<EEventType> types;
    get->GetAllEventType(types);
    // The 17 are the 13 mapped types plus ventricular run, VPB, SVPB and bradycardia. AF is the
    // eighteenth and lives in its own container, not among the event results.
    EXPECT_EQ(types.size(), 18u);  // 17 event-result types and AF, nothing else
    EXPECT_FALSE(store->GetEventRst()->HasKey(EVENT_AF));
}

TEST_F(HolterEventRunnerTest, LongRRCarriesItsDurationInTenthsOfASecond)
{
    SetRate(256);
    Beat(1000, 200);
    Beat(1819, 819);
    Script({{0, 0, 1, 6, -1}}, 1);
    Run();
    ASSERT_EQ(Events(EVENT_LONG_RR).size(), 1u);
    // 819 samples at 256 Hz are 3.199 s. The tenths are cut off and not rounded, so the value is
    // 31 and not 32.
    EXPECT_EQ(Events(EVENT_LONG_RR)[0].Extra, 31);
}

TEST_F(HolterEventRunnerTest, TwoHundredFastestAndSlowestWindows)
{
    SetRate(128);
    const int n = 300;
    for (int i = 0; i < n; ++i)
        Beat(1000 + 100 * i, 100);
    std::vector<Record> windows;
    for (int i = 0; i < 250; ++i)
        windows.push_back({n + i, i, i + 7, 7, 50 + i});
    Script(windows, 0);
    SAutoSaveSegmentCnt counts{};
    counts.nFastestHR = 1;
    CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
    Run();
    // Each list keeps 200 of the 250 windows: the fastest takes 0 to 199 and the slowest 249 down
    // to 50, so the middle ones stand in both. Rates are rounded, 7680 / 299 = 25.7 giving 26.
    auto fastest = HRList(store->GetMaxHRRst());
    auto slowest = HRList(store->GetMinHRRst());
    ASSERT_EQ(fastest.size(), 200u);
    ASSERT_EQ(slowest.size(), 200u);
    EXPECT_EQ(fastest.front(), (std::array<int, 3>{1000, 154, 1}));       // RR 50: 7680 / 50 = 153.6
    EXPECT_EQ(fastest.back()[0], 1000 + 100 * 199);
    EXPECT_EQ(slowest.front(), (std::array<int, 3>{1000 + 100 * 249, 26, 1}));  // RR 299
    EXPECT_EQ(slowest.back()[0], 1000 + 100 * 50);
    std::vector<SSegment> strips;
    get->GetSegment(strips, EVENT_FASTEST_HR);
    EXPECT_EQ(strips.size(), 1u);
    get->GetSegment(strips, EVENT_SLOWEST_HR);
    // The count for slowest strips was left at 0, so none is saved even though the first slowest
    // entry is marked.
    EXPECT_TRUE(strips.empty());

    // A single window stands in both lists.
    Script({{n + 3, 3, 10, 7, 120}}, 0);
    Run();
    // The window starts at beat 3, position 1300, with an RR of 120: 7680 / 120 = 64 bpm. Nothing
    // of the 200 earlier entries remains.
    EXPECT_EQ(HRList(store->GetMaxHRRst()), (std::vector<std::array<int, 3>>{{1300, 64, 1}}));
    EXPECT_EQ(HRList(store->GetMinHRRst()), (std::vector<std::array<int, 3>>{{1300, 64, 1}}));
}

TEST_F(HolterEventRunnerTest, AutoSavedStripsFollowTheCounts)
{
    for (int i = 0; i < 20; ++i)
        Beat(1000 + 100 * i, 100);
    Script({{0, 2, 2, 30, -1}, {1, 5, 5, 30, -1}}, 2);
    for (int wanted : {0, 3}) {
        SCOPED_TRACE(wanted);
        // Strips from the previous pass would otherwise be counted again.
        store->ClearSegmentRst();
        SAutoSaveSegmentCnt counts{};
        counts.nPvc = wanted;
        CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
        Run();
        std::vector<SSegment> strips;
        get->GetSegment(strips, EVENT_VPB);
        // The setting is an upper limit: with 3 wanted and only two VPBs present, two strips are
        // saved.
        EXPECT_EQ(strips.size(), wanted == 0 ? 0u : 2u);
    }
}

TEST_F(HolterEventRunnerTest, UserCorrectionsSurviveReanalysis)
{
    for (int i = 0; i < 20; ++i)
        Beat(1000 + 100 * i, 100);
    // Two couplets with the same begin; the user deleted one of them, and added a VPB.
    Script({{0, 2, 3, 31, -1}, {1, 2, 4, 31, -1}, {2, 8, 9, 31, -1}}, 3);
    SEvent deleted;
    deleted.Type = EVENT_V_COUPLET;
    deleted.Begin = 1200;
    deleted.End = 1400;  // another end: only the first stored couplet with that begin goes
    CHolterVectorData<SEvent> deletions;
    deletions.Add(deleted);
    // Both logs are filled before the run because the runner applies them to its fresh results.
    store->GetUserDelEventRst()->AddKey(EVENT_V_COUPLET, deletions);
    SEvent added;
    added.Type = EVENT_VPB;
    added.Begin = 1500;
    added.End = 1500;
    CHolterVectorData<SEvent> additions;
    additions.Add(added);
    store->GetUserAddEventRst()->AddKey(EVENT_VPB, additions);
    Run();
    // The script gives couplets at 1200..1300, 1200..1400 and 1800..1900. The deletion matches by
    // type and begin, so it removes 1200..1300 although its own end is 1400.
    EXPECT_EQ(Listed(EVENT_V_COUPLET), (std::vector<Bounds>{{1200, 1400}, {1800, 1900}}));
    // No scripted record has the VPB code 30, so this event can only come from the user's added
    // list.
    EXPECT_EQ(Listed(EVENT_VPB), (std::vector<Bounds>{{1500, 1500}}));
    // The thresholds reached the pass, the reset call first.
    EXPECT_EQ(Calls("rhymthout"), 2);
}

}  // namespace
