// Event change and deletion of the older data controller, through its one instance: the events
// are filed the way the review pages file them (InsertEvent, the AF copy, the event lists under
// their lock as the event analysis leaves them), then re-typed and deleted. The review kit's hub
// host counts the change notices; the kit's application runs the GUI thread. Each test runs in a
// process of its own.
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterReviewKit.h>

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <tuple>
#include <vector>

namespace {

CFileCtrlEx* EditController() { return CFileCtrlEx::GetInstance(); }

// Beats every 250 samples at 250 Hz: RR 1 s, 60 beats per minute by every heart-rate rule.
constexpr int kEditRate = 250;
constexpr EWaveType kEditLead = static_cast<EWaveType>(1);

classic::SEvent EditEvent(int type, int begin, int end, int heartRate = 0)
{
    classic::SEvent event;
    event.Type = type;
    event.Begin = begin;
    event.End = end;
    event.nHeartRate = heartRate;
    return event;
}

// Beats every 250 samples from 250 on, of the classes the pattern gives in turn.
void SetEditBeats(int count, const std::vector<int>& pattern = {classic::TEMPLATE_N})
{
    SWaveInfo wave;
    wave.SampleRate = kEditRate;
    EditController()->SetWaveInfo(wave);
    CAutoLock lock(EditController()->GetDecResultLock());
    classic::BeatMap& beats = EditController()->GetMapDecResult();
    beats.clear();
    for (int i = 0; i < count; ++i) {
        const int r = kEditRate * (i + 1);
        beats[r] = classic::tagDecResult{r, kEditRate, pattern[static_cast<size_t>(i) % pattern.size()], 0, 0, 0};
    }
}

int EditBeatClass(int r)
{
    classic::tagDecResult beat;
    return EditController()->FindResult(beat, r) ? beat.TemplateType : -1;
}

// The classes of the beats from `from` to `to`, both included.
std::vector<int> EditBeatClasses(int from, int to)
{
    std::vector<int> out;
    CAutoLock lock(EditController()->GetDecResultLock());
    for (const auto& [r, beat] : EditController()->GetMapDecResult())
        if (r >= from && r <= to)
            out.push_back(beat.TemplateType);
    return out;
}

// Lists of the event map as the event analysis leaves them (begin order).
void SetEditList(int type, const std::vector<std::pair<int, int>>& spans)
{
    CAutoLock lock(EditController()->GetEventResultLock());
    classic::EventList& list = EditController()->GetNewEventResult()[type];
    list.clear();
    for (const auto& [begin, end] : spans)
        list.push_back(EditEvent(type, begin, end));
}

// Files an event as the review pages do.
void EditInsert(int type, int begin, int end, int channel = -1)
{
    classic::SEvent event = EditEvent(type, begin, end);
    event.Channel = channel;
    EditController()->InsertEvent(event);
}

std::vector<std::pair<int, int>> EditSpans(const classic::EventList& list)
{
    std::vector<std::pair<int, int>> out;
    for (const classic::SEvent& e : list)
        out.emplace_back(e.Begin, e.End);
    return out;
}

std::set<int> EditListedTypes()
{
    std::set<int> out;
    CAutoLock lock(EditController()->GetEventResultLock());
    for (const auto& entry : EditController()->GetNewEventResult())
        out.insert(entry.first);
    return out;
}

std::vector<std::pair<int, int>> EditListed(int type)
{
    CAutoLock lock(EditController()->GetEventResultLock());
    const auto& lists = EditController()->GetNewEventResult();
    const auto list = lists.find(type);
    return list == lists.end() ? std::vector<std::pair<int, int>>{} : EditSpans(list->second);
}

std::set<int> EditDeletedTypes()
{
    std::set<int> out;
    for (const auto& entry : EditController()->GetMapDelEventResult())
        out.insert(entry.first);
    return out;
}

// (begin, heart rate, selected) of the fastest (slowest) list.
std::vector<std::tuple<int, int, int>> EditRanked(bool fastest)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const classic::SEvent& e : fastest ? EditController()->GetMaxHR() : EditController()->GetMinHR())
        out.emplace_back(e.Begin, e.nHeartRate, e.nSelected);
    return out;
}

std::vector<std::pair<int, int>> EditStrips(int type)
{
    std::vector<classic::SSegment> segments;
    EditController()->GetSegment(segments, static_cast<classic::EEventType>(type));
    std::vector<std::pair<int, int>> out;
    for (const classic::SSegment& s : segments)
        out.emplace_back(s.Begin, s.End);
    return out;
}

int EditState(int analysis)
{
    return EditController()->GetAnalysisState(static_cast<classic::EAnalysisType>(analysis));
}
int EditWindow(int window) { return EditController()->GetWndState(static_cast<classic::EUpdateWnd>(window)); }

// Every container of the case emptied, then the beats of SetEditBeats.
void ResetEditCase(int beats = 300, const std::vector<int>& pattern = {classic::TEMPLATE_N})
{
    SetEditBeats(beats, pattern);
    CFileCtrlEx* controller = EditController();
    controller->DeleteEvent(std::vector<classic::EEventType>{static_cast<classic::EEventType>(0),
                                                             EVENT_PATIENT});
    controller->GetMapDelEventResult().clear();
    controller->GetMapAddEventResult().clear();
    controller->SetSegment({});
    controller->InitNotify();
}

}  // namespace

// ---- re-typing ----

TEST(ClassicEventEdit, ATachycardiaRetypedAsFastestRateJoinsTheListByRankUnselected)
{
    reviewkit::HubHost host;
    ResetEditCase();
    SetEditList(EVENT_TACHYCARDIA, {{1000, 5000}});
    int heartRate = 0;
    EditController()->GetHR(heartRate, 1000);
    ASSERT_EQ(heartRate, 60);
    std::vector<classic::SEvent> retyped = {EditEvent(EVENT_TACHYCARDIA, 1000, 5000)};
    host.refreshes = 0;
    EXPECT_TRUE(EditController()->ModifyEvent(retyped, EVENT_FASTEST_HR, kEditLead));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(EditListedTypes().count(EVENT_TACHYCARDIA), 0u);
    EXPECT_EQ(EditRanked(true), (std::vector<std::tuple<int, int, int>>{{1000, heartRate, 0}}));
    EXPECT_TRUE(EditStrips(EVENT_FASTEST_HR).empty());
    EXPECT_TRUE(EditController()->GetMapAddEventResult().empty());
    EXPECT_TRUE(EditController()->GetMapDelEventResult().empty());
    for (const int window : {2, 3, 5, 11})
        EXPECT_EQ(EditWindow(window), 1) << window;
    EXPECT_EQ(EditState(1), 1);

    // Into a list of ranked events: after the faster ones and the equal rate that begins later.
    ResetEditCase();
    EditInsert(EVENT_FASTEST_HR, 8000, 9000);
    const std::vector<std::tuple<int, int, int>> one = EditRanked(true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(std::get<1>(one[0]), heartRate);  // the same beats, the same rate
    SetEditList(EVENT_BRADYCARDIA, {{1000, 5000}, {12000, 13000}});
    retyped = {EditEvent(EVENT_BRADYCARDIA, 1000, 5000), EditEvent(EVENT_BRADYCARDIA, 12000, 13000)};
    EditController()->ModifyEvent(retyped, EVENT_FASTEST_HR, kEditLead);
    EXPECT_EQ(EditRanked(true),
              (std::vector<std::tuple<int, int, int>>{
                  {12000, heartRate, 0}, {8000, heartRate, 1}, {1000, heartRate, 0}}));
    EXPECT_EQ(EditStrips(EVENT_FASTEST_HR), (std::vector<std::pair<int, int>>{{8000, 9000}}));
}

// Each family taken out by the old type and filed by the new; re-filed lists stay in begin
// order, and nothing is recorded as added or deleted.
TEST(ClassicEventEdit, RetypedEventsLeaveTheirContainerAndAreFiledByTheNewType)
{
    reviewkit::HubHost host;
    ResetEditCase();
    CFileCtrlEx* controller = EditController();
    SetEditList(EVENT_OTHER, {{400, 600}, {9000, 9400}});
    SetEditList(EVENT_AVB1, {{2000, 2600}});
    controller->SetAFResult({{3000, EditEvent(EVENT_AF, 3000, 3800)}, {5000, EditEvent(EVENT_AF, 5000, 5600)}});
    EditInsert(EVENT_ST_DEPRESSION, 6000, 7000, kEditLead);
    const classic::SEvent st = EditEvent(EVENT_ST_DEPRESSION, 6000, 7000);
    EditInsert(EVENT_PACE_ATRIAL, 7500, 7500);
    const classic::SEvent paced = EditEvent(EVENT_PACE_ATRIAL, 7500, 7500);
    controller->GetMapAddEventResult().clear();
    host.refreshes = 0;

    std::vector<classic::SEvent> edits = {EditEvent(EVENT_AVB1, 2000, 2600)};
    controller->ModifyEvent(edits, EVENT_OTHER, kEditLead);
    EXPECT_EQ(EditListed(EVENT_OTHER), (std::vector<std::pair<int, int>>{{400, 600}, {2000, 2600}, {9000, 9400}}));
    EXPECT_EQ(EditListedTypes().count(EVENT_AVB1), 0u);

    // AF to a long RR: (end - begin) x 10 / rate tenths of a second.
    edits = {EditEvent(EVENT_AF, 3000, 3800)};
    controller->ModifyEvent(edits, EVENT_LONG_RR, kEditLead);
    std::map<int, classic::SEvent> episodes;
    controller->GetAFResult(episodes);
    EXPECT_EQ(episodes.count(3000), 0u);
    {
        CAutoLock lock(controller->GetEventResultLock());
        const classic::EventList& longRR = controller->GetNewEventResult().at(EVENT_LONG_RR);
        ASSERT_EQ(longRR.size(), 1u);
        EXPECT_EQ(longRR[0].nBeatCount, 32);  // 800 samples at 250 Hz
    }

    // An event of another type onto a stored AF begin: the stored episode stays.
    SetEditList(EVENT_PAUSE, {{5000, 5200}});
    edits = {EditEvent(EVENT_PAUSE, 5000, 5200)};
    controller->ModifyEvent(edits, EVENT_AF, kEditLead);
    controller->GetAFResult(episodes);
    ASSERT_EQ(episodes.count(5000), 1u);
    EXPECT_EQ(episodes.at(5000).End, 5600);
    EXPECT_EQ(EditListedTypes().count(EVENT_PAUSE), 0u);
    EXPECT_EQ(EditWindow(9), 1);

    // ST depression to elevation on the same lead (the channel field is the lead).
    edits = {st};
    controller->ModifyEvent(edits, EVENT_ST_ELEVATION, kEditLead);
    {
        const auto& leads = controller->GetSTEvent();
        ASSERT_EQ(leads.count(kEditLead), 1u);
        ASSERT_EQ(leads.at(kEditLead).count(6000), 1u);
        EXPECT_EQ(leads.at(kEditLead).at(6000).Type, EVENT_ST_ELEVATION);
        EXPECT_EQ(leads.at(kEditLead).at(6000).Channel, kEditLead);
    }
    EXPECT_EQ(EditWindow(10), 1);

    // A paced beat event to an event of a user-defined type.
    edits = {paced};
    controller->ModifyEvent(edits, static_cast<classic::EEventType>(EVENT_USER_FIRST + 2), kEditLead);
    std::vector<int> pacedBeats;
    controller->GetPaceRPos(pacedBeats, EVENT_PACE_ATRIAL);
    EXPECT_TRUE(pacedBeats.empty());
    EXPECT_EQ(EditListed(EVENT_USER_FIRST + 2), (std::vector<std::pair<int, int>>{{7500, 7500}}));

    // Not stored, or a patient event (patient events are not in the event lists): nothing filed.
    edits = {EditEvent(EVENT_OTHER, 123, 456), EditEvent(EVENT_PATIENT, 9000, 9400)};
    controller->ModifyEvent(edits, EVENT_AVB3, kEditLead);
    EXPECT_EQ(EditListedTypes().count(EVENT_AVB3), 0u);

    EXPECT_TRUE(controller->GetMapAddEventResult().empty());
    EXPECT_TRUE(controller->GetMapDelEventResult().empty());
    EXPECT_EQ(host.refreshes, 6);
}

// A bigeminy re-typed keeps its entry, its S beats before its end become N, and an event of the
// new type is filed; a ventricular run likewise with its V beats.
TEST(ClassicEventEdit, RetypedRunsStayListedAndTheirBeatsBecomeNormal)
{
    reviewkit::HubHost host;
    // N S N S ... from 250 on: the beat at r is S when r / 250 is even.
    ResetEditCase(100, {classic::TEMPLATE_N, classic::TEMPLATE_S});
    SetEditList(EVENT_SV_BIGEMINY, {{2000, 3000}});
    std::vector<classic::SEvent> edits = {EditEvent(EVENT_SV_BIGEMINY, 2000, 3000)};
    host.refreshes = 0;
    EditController()->ModifyEvent(edits, EVENT_OTHER, kEditLead);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(EditListed(EVENT_SV_BIGEMINY), (std::vector<std::pair<int, int>>{{2000, 3000}}));
    EXPECT_EQ(EditListed(EVENT_OTHER), (std::vector<std::pair<int, int>>{{2000, 3000}}));
    // 2000 and 2500 become N; 3000 is the end and keeps S; 1500 lies before the event.
    EXPECT_EQ(EditBeatClasses(1500, 3000), (std::vector<int>{2, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(EditState(0), 0);

    // Re-typed into a run of the same family: the new run counts the beats left after the reset.
    SetEditList(EVENT_SV_TRIGEMINY, {{4000, 5000}});
    edits = {EditEvent(EVENT_SV_TRIGEMINY, 4000, 5000)};
    EditController()->ModifyEvent(edits, EVENT_SVT, kEditLead);
    {
        CAutoLock lock(EditController()->GetEventResultLock());
        const classic::EventList& runs = EditController()->GetNewEventResult().at(EVENT_SVT);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].nBeatCount, 0);
    }
    EXPECT_EQ(EditBeatClass(4500), classic::TEMPLATE_N);
    EXPECT_EQ(EditBeatClass(5000), classic::TEMPLATE_S);  // its end
}

// ---- deletion by type ----

namespace {

// One event of most families, two AF episodes, both heart-rate lists, ST episodes on two leads,
// pacing and patient events, and a saved strip of type 100. The beats repeat N V S from 250 on,
// so the beat at r is N, V or S as r / 250 mod 3 is 1, 2 or 0; the runs end on a beat of the
// class they reset.
void FillEditCase()
{
    ResetEditCase(300, {classic::TEMPLATE_N, classic::TEMPLATE_V, classic::TEMPLATE_S});
    CFileCtrlEx* controller = EditController();
    const std::vector<std::tuple<int, int, int>> lists = {
        {EVENT_SV_COUPLET, 1000, 1500},  {EVENT_SV_BIGEMINY, 3000, 4500}, {EVENT_V_RUN, 5000, 6500},
        {EVENT_VT, 7000, 8750},          {EVENT_R_ON_T, 9000, 10500},     {EVENT_TACHYCARDIA, 11000, 12000},
        {EVENT_BRADYCARDIA, 13000, 14000}, {EVENT_LONG_RR, 15000, 16000}, {EVENT_PAUSE, 17000, 18000},
        {EVENT_AVB1, 19000, 20000},      {EVENT_AVB2_TYPE1, 21000, 22000}, {EVENT_AVB2_TYPE2, 23000, 24000},
        {EVENT_AVB3, 25000, 26000},      {EVENT_OTHER, 27000, 28000},
    };
    for (const auto& [type, begin, end] : lists)
        SetEditList(type, {{begin, end}});
    controller->SetAFResult({{40000, EditEvent(EVENT_AF, 40000, 42000)}, {44000, EditEvent(EVENT_AF, 44000, 46000)}});
    EditInsert(EVENT_FASTEST_HR, 48000, 49000);
    EditInsert(EVENT_FASTEST_HR, 50000, 51000);
    EditInsert(EVENT_SLOWEST_HR, 52000, 53000);
    EditInsert(EVENT_ST_DEPRESSION, 54000, 55000, 0);
    EditInsert(EVENT_ST_ELEVATION, 54000, 55000, 1);
    EditInsert(EVENT_PACE_VENTRICULAR, 56000, 56000);
    EditInsert(EVENT_PATIENT, 57000, 58000);
    controller->AddSegment(classic::SSegment{EVENT_PATIENT, 57000, 58000, 70});
    controller->GetMapAddEventResult().clear();
    controller->GetMapDelEventResult().clear();
    controller->InitNotify();
    controller->SetAnalysisState(static_cast<classic::EAnalysisType>(0), 1);
    controller->SetAnalysisState(static_cast<classic::EAnalysisType>(3), 1);
}

std::set<int> EditSTTypes()
{
    std::set<int> out;
    for (const auto& [lead, episodes] : EditController()->GetSTEvent())
        for (const auto& entry : episodes)
            out.insert(entry.second.Type);
    return out;
}

size_t EditAFCount()
{
    std::map<int, classic::SEvent> episodes;
    EditController()->GetAFResult(episodes);
    return episodes.size();
}

size_t EditPacingCount()
{
    std::vector<int> positions;
    EditController()->GetPaceRPos(positions, EVENT_PACE_VENTRICULAR);
    return positions.size();
}

}  // namespace

TEST(ClassicEventEdit, DeletingEveryTypeLeavesThePatientEventsAndRecordsTheKeptListsAsDeleted)
{
    reviewkit::HubHost host;
    FillEditCase();
    CFileCtrlEx* controller = EditController();
    std::map<int, classic::EventList> before;
    {
        CAutoLock lock(controller->GetEventResultLock());
        before = controller->GetNewEventResult();
    }
    host.refreshes = 0;
    EXPECT_TRUE(controller->DeleteEvent(std::vector<classic::EEventType>{static_cast<classic::EEventType>(0)}));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(EditListedTypes().empty());
    EXPECT_EQ(EditAFCount(), 0u);
    EXPECT_TRUE(controller->GetMaxHR().empty());
    EXPECT_TRUE(controller->GetMinHR().empty());
    EXPECT_TRUE(EditSTTypes().empty());
    EXPECT_EQ(EditPacingCount(), 0u);
    EXPECT_EQ(EditStrips(EVENT_PATIENT), (std::vector<std::pair<int, int>>{{57000, 58000}}));
    // The fastest and slowest strips stay too.
    EXPECT_EQ(EditStrips(EVENT_FASTEST_HR).size(), 1u);

    EXPECT_EQ(EditDeletedTypes(), (std::set<int>{EVENT_AF, EVENT_TACHYCARDIA, EVENT_BRADYCARDIA, EVENT_LONG_RR,
                                                 EVENT_PAUSE, EVENT_AVB1, EVENT_AVB2_TYPE1, EVENT_AVB2_TYPE2,
                                                 EVENT_AVB3}));
    for (const int type : {EVENT_TACHYCARDIA, EVENT_LONG_RR, EVENT_AVB3})
        EXPECT_EQ(EditSpans(controller->GetMapDelEventResult().at(type)), EditSpans(before.at(type))) << type;
    EXPECT_EQ(EditSpans(controller->GetMapDelEventResult().at(EVENT_AF)),
              (std::vector<std::pair<int, int>>{{40000, 42000}, {44000, 46000}}));
    EXPECT_EQ(EditState(0), 0);
    EXPECT_EQ(EditState(3), 0);
    EXPECT_EQ(EditState(1), 1);

    // Patient events go only when their type is listed; the states are cleared only when 0 is
    // the last type.
    FillEditCase();
    controller->DeleteEvent(std::vector<classic::EEventType>{static_cast<classic::EEventType>(0), EVENT_PATIENT});
    classic::SEvent patient = EditEvent(EVENT_PATIENT, 57000, 58000);
    EXPECT_EQ(EditState(0), 1);
    EXPECT_EQ(EditState(3), 1);
    // A patient event can be filed again where the deleted one was.
    EXPECT_TRUE(controller->InsertEvent(patient));
}

// {types, event types left listed, types recorded as deleted, AF left, ST types left, fastest
// left, pacing left}.
TEST(ClassicEventEdit, DeletingOneTypeTouchesOnlyItsContainer)
{
    reviewkit::HubHost host;
    FillEditCase();
    std::set<int> allListed = EditListedTypes();
    const auto without = [&allListed](std::initializer_list<int> gone) {
        std::set<int> out = allListed;
        for (int type : gone)
            out.erase(type);
        return out;
    };
    struct DeleteCase {
        std::vector<classic::EEventType> types;
        std::set<int> listed;
        std::set<int> deleted;
        size_t af;
        std::set<int> st;
        size_t fastest;
        size_t pacing;
    };
    const std::vector<DeleteCase> cases = {
        {{EVENT_R_ON_T}, without({EVENT_R_ON_T}), {EVENT_R_ON_T}, 2, {30, 31}, 2, 1},
        // The ventricular tachycardia stays listed (its V beats are reset instead).
        {{EVENT_VT}, allListed, {}, 2, {30, 31}, 2, 1},
        {{EVENT_SV_BIGEMINY, EVENT_V_RUN}, allListed, {}, 2, {30, 31}, 2, 1},
        {{EVENT_OTHER, EVENT_LONG_RR}, without({EVENT_OTHER, EVENT_LONG_RR}), {EVENT_OTHER, EVENT_LONG_RR}, 2,
         {30, 31}, 2, 1},
        {{EVENT_AF}, allListed, {EVENT_AF}, 0, {30, 31}, 2, 1},
        {{EVENT_ST_DEPRESSION}, allListed, {}, 2, {30}, 2, 1},
        {{EVENT_FASTEST_HR}, allListed, {}, 2, {30, 31}, 0, 1},
        {{EVENT_PACE_VENTRICULAR}, allListed, {}, 2, {30, 31}, 2, 0},
        {{EVENT_PACE_ATRIAL}, allListed, {}, 2, {30, 31}, 2, 1},
        {{}, allListed, {}, 2, {30, 31}, 2, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const DeleteCase& c = cases[i];
        FillEditCase();
        host.refreshes = 0;
        EXPECT_TRUE(EditController()->DeleteEvent(c.types));
        EXPECT_EQ(host.refreshes, 1) << i;
        EXPECT_EQ(EditListedTypes(), c.listed) << i;
        EXPECT_EQ(EditDeletedTypes(), c.deleted) << i;
        EXPECT_EQ(EditAFCount(), c.af) << i;
        EXPECT_EQ(EditSTTypes(), c.st) << i;
        EXPECT_EQ(EditController()->GetMaxHR().size(), c.fastest) << i;
        EXPECT_EQ(EditPacingCount(), c.pacing) << i;
        EXPECT_EQ(EditState(1), 1) << i;
        EXPECT_EQ(EditState(0), 1) << i;
        for (const int window : {2, 3, 5, 11})
            EXPECT_EQ(EditWindow(window), 1) << i << " " << window;
    }
    // ST episodes of the deleted type are gone from every lead, and a lead left empty goes.
    {
        FillEditCase();
        EditController()->DeleteEvent(std::vector<classic::EEventType>{EVENT_ST_DEPRESSION});
        EXPECT_EQ(EditController()->GetSTEvent().count(0), 0u);
        EXPECT_EQ(EditController()->GetSTEvent().count(1), 1u);
    }
}

// Deleting resets the S beats of supraventricular runs and the V beats of ventricular runs up to
// their end, included; the deleted map does not record them.
TEST(ClassicEventEdit, DeletedRunsResetTheirBeatsUpToTheirEnd)
{
    reviewkit::HubHost host;
    FillEditCase();
    EditController()->DeleteEvent(std::vector<classic::EEventType>{EVENT_VT});
    // 7000 to 8750 were N V S N V S N V; the R on T run's V beat at 9500 stays.
    EXPECT_EQ(EditBeatClasses(7000, 9000), (std::vector<int>{0, 0, 2, 0, 0, 2, 0, 0, 2}));
    EXPECT_EQ(EditBeatClass(9500), classic::TEMPLATE_V);
    EXPECT_TRUE(EditController()->GetMapDelEventResult().empty());

    FillEditCase();
    EditController()->DeleteEvent(std::vector<classic::EEventType>{static_cast<classic::EEventType>(0)});
    // The bigeminy's S beats (its V beats stay), the R on T run's V beats (its S beats stay).
    EXPECT_EQ(EditBeatClasses(3000, 4500), (std::vector<int>{0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(EditBeatClasses(9000, 10500), (std::vector<int>{2, 0, 0, 2, 0, 0, 2}));
    // A V beat inside a tachycardia (not a run) stays.
    EXPECT_EQ(EditBeatClass(11750), classic::TEMPLATE_V);

    // By record: the run's entry stays.
    FillEditCase();
    const std::vector<classic::SEvent> records = {EditEvent(EVENT_V_RUN, 5000, 6500)};
    EditController()->DeleteEvent(records, kEditLead);
    EXPECT_EQ(EditListed(EVENT_V_RUN), (std::vector<std::pair<int, int>>{{5000, 6500}}));
    EXPECT_EQ(EditBeatClasses(5000, 6500), (std::vector<int>{0, 2, 0, 0, 2, 0, 0}));
    EXPECT_TRUE(EditController()->GetMapDelEventResult().empty());
}

// ---- deletion by record ----

TEST(ClassicEventEdit, DeletingTheSelectedFastestEventHandsOnTheSelectionAndItsStrip)
{
    reviewkit::HubHost host;
    // {begins listed (rank order), the selected one, the one deleted, expected begins, expected
    // selected, expected type-50 strip (begin; -1 none)}.
    struct HandOver {
        std::vector<int> begins;
        int selected;
        int deleted;
        std::vector<int> left;
        int nowSelected;
        int strip;
    };
    // Equal rates list later begins first.
    const std::vector<HandOver> cases = {
        {{5000, 3000, 1000}, 1000, 1000, {5000, 3000}, 5000, 5000},
        {{5000, 3000, 1000}, 5000, 5000, {3000, 1000}, 3000, 3000},
        {{5000, 3000, 1000}, 5000, 3000, {5000, 1000}, 5000, 5000},
        {{1000}, 1000, 1000, {}, -1, -1},
        {{3000, 1000}, 1000, 7750, {3000, 1000}, 1000, 1000},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const HandOver& c = cases[i];
        ResetEditCase();
        for (const int begin : c.begins)
            EditInsert(EVENT_FASTEST_HR, begin, begin + 800);
        std::vector<int> listed;
        for (const auto& [begin, rate, selected] : EditRanked(true))
            listed.push_back(begin);
        ASSERT_EQ(listed, c.begins) << i;
        classic::SEvent select = EditEvent(EVENT_FASTEST_HR, c.selected, c.selected + 800);
        EditController()->SetMaxHR(select);
        EditController()->SetWndState(static_cast<classic::EUpdateWnd>(4), 0);
        host.refreshes = 0;
        EditController()->DeleteEvent(std::vector<classic::SEvent>{EditEvent(EVENT_FASTEST_HR, c.deleted, 0)},
                                      kEditLead);
        EXPECT_EQ(host.refreshes, 1) << i;
        std::vector<int> left;
        int nowSelected = -1;
        for (const auto& [begin, rate, selected] : EditRanked(true)) {
            left.push_back(begin);
            if (selected != 0)
                nowSelected = begin;
        }
        EXPECT_EQ(left, c.left) << i;
        EXPECT_EQ(nowSelected, c.nowSelected) << i;
        const std::vector<std::pair<int, int>> strips = EditStrips(EVENT_FASTEST_HR);
        if (c.strip < 0) {
            EXPECT_TRUE(strips.empty()) << i;
            EXPECT_EQ(EditWindow(4), 1) << i;
        } else {
            EXPECT_EQ(strips, (std::vector<std::pair<int, int>>{{c.strip, c.strip + 800}})) << i;
        }
        // The fastest-rate events are not recorded as deleted.
        EXPECT_TRUE(EditController()->GetMapDelEventResult().empty()) << i;
    }

    // The slowest list the same way.
    ResetEditCase();
    // [3000, 1000 selected]: the last one's selection and strip pass to the first.
    for (const int begin : {3000, 1000})
        EditInsert(EVENT_SLOWEST_HR, begin, begin + 800);
    EditController()->DeleteEvent(std::vector<classic::SEvent>{EditEvent(EVENT_SLOWEST_HR, 1000, 0)}, kEditLead);
    EXPECT_EQ(EditRanked(false).size(), 1u);
    EXPECT_EQ(EditStrips(EVENT_SLOWEST_HR), (std::vector<std::pair<int, int>>{{3000, 3800}}));
    EditController()->DeleteEvent(std::vector<classic::SEvent>{EditEvent(EVENT_SLOWEST_HR, 3000, 0)}, kEditLead);
    EXPECT_TRUE(EditStrips(EVENT_SLOWEST_HR).empty());
}

TEST(ClassicEventEdit, DeletedRecordsAreRecordedEvenWhenTheyWereNotStored)
{
    reviewkit::HubHost host;
    FillEditCase();
    CFileCtrlEx* controller = EditController();
    const std::vector<classic::SEvent> records = {
        EditEvent(EVENT_AF, 40000, 42000),   // stored
        EditEvent(EVENT_AF, 61000, 62000),   // not stored
        EditEvent(EVENT_LONG_RR, 15000, 16000),
        EditEvent(EVENT_OTHER, 1, 2),        // not stored
        EditEvent(EVENT_R_ON_T, 9000, 10500),
        EditEvent(EVENT_ST_ELEVATION, 54000, 55000),
        EditEvent(EVENT_PACE_VENTRICULAR, 56000, 56000),
        EditEvent(EVENT_PATIENT, 57000, 58000),
    };
    host.refreshes = 0;
    EXPECT_TRUE(controller->DeleteEvent(records, kEditLead));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(EditAFCount(), 1u);
    const auto& deleted = controller->GetMapDelEventResult();
    EXPECT_EQ(EditDeletedTypes(), (std::set<int>{EVENT_AF, EVENT_LONG_RR, EVENT_OTHER, EVENT_R_ON_T}));
    EXPECT_EQ(EditSpans(deleted.at(EVENT_AF)), (std::vector<std::pair<int, int>>{{40000, 42000}, {61000, 62000}}));
    EXPECT_EQ(EditSpans(deleted.at(EVENT_OTHER)), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(EditListedTypes().count(EVENT_LONG_RR), 0u);
    EXPECT_EQ(EditListedTypes().count(EVENT_R_ON_T), 0u);
    EXPECT_EQ(EditListed(EVENT_OTHER).size(), 1u);  // its own event stays
    EXPECT_EQ(EditPacingCount(), 0u);
    {
        // The elevation of lead 1 is gone; the lead's map stays, empty.
        ASSERT_EQ(controller->GetSTEvent().count(1), 1u);
        EXPECT_TRUE(controller->GetSTEvent().at(1).empty());
        EXPECT_EQ(controller->GetSTEvent().at(0).size(), 1u);
    }
    // The patient event is gone: one can be filed at its begin again.
    classic::SEvent patient = EditEvent(EVENT_PATIENT, 57000, 58000);
    EXPECT_TRUE(controller->InsertEvent(patient));

    // An empty vector changes nothing and still notifies.
    host.refreshes = 0;
    controller->DeleteEvent(std::vector<classic::SEvent>{}, kEditLead);
    std::vector<classic::SEvent> none;
    controller->ModifyEvent(none, EVENT_OTHER, kEditLead);
    controller->DeleteEvent(std::vector<classic::EEventType>{});
    EXPECT_EQ(host.refreshes, 3);
}

// ---- the notice ----

// Each change and deletion, run on a pool thread, notifies a window that answers on the GUI
// thread by reading every container the edits lock: each edit finishes and notifies once, so
// no lock is held while the notice is sent.
TEST(ClassicEventEdit, EachEditNotifiesOnceWithNoLockHeld)
{
    FillEditCase();
    CFileCtrlEx* controller = EditController();
    reviewkit::HubHost host;
    std::atomic<int> reads{0};
    host.onRefresh = [&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                classic::SEvent selected;
                controller->GetMaxHR(selected);
                controller->GetMinHR(selected);
                std::map<int, classic::SEvent> episodes;
                controller->GetAFResult(episodes);
                std::vector<classic::SSegment> segments;
                controller->GetSegment(segments, static_cast<classic::EEventType>(0));
                { CAutoLock lock(controller->GetEventResultLock()); }
                controller->GetSTEventNum();
                { CAutoLock lock(controller->GetDecResultLock()); }
                std::vector<int> paced;
                controller->GetPaceRPos(paced, EVENT_PACE_VENTRICULAR);
                ++reads;
            },
            QThread::currentThread() == QCoreApplication::instance()->thread() ? Qt::DirectConnection
                                                                               : Qt::BlockingQueuedConnection);
    };
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    static std::atomic<bool> done;
    done = false;
    ASSERT_EQ(pool->PostThreadPool(
                  [](void* argument) -> long {
                      auto* self = static_cast<CFileCtrlEx*>(argument);
                      // A run, the slowest event into the fastest list, an AF episode.
                      std::vector<classic::SEvent> retyped = {EditEvent(EVENT_SV_BIGEMINY, 3000, 4500),
                                                              EditEvent(EVENT_SLOWEST_HR, 52000, 53000),
                                                              EditEvent(EVENT_AF, 40000, 42000)};
                      self->ModifyEvent(retyped, EVENT_FASTEST_HR, kEditLead);
                      // The selected fastest event (its selection and strip pass on) and a run.
                      self->DeleteEvent(std::vector<classic::SEvent>{EditEvent(EVENT_FASTEST_HR, 50000, 51000),
                                                                     EditEvent(EVENT_VT, 7000, 8750)},
                                        kEditLead);
                      self->DeleteEvent(std::vector<classic::EEventType>{static_cast<classic::EEventType>(0)});
                      done = true;
                      return 0;
                  },
                  controller),
              0);
    // A deadlock stops the GUI thread too: a watchdog ends the process then.
    const bool finished =
        reviewkit::RunGuiUntilDoneOrEnd(done, "an edit's notice never finished: a lock was held while it was sent");
    EXPECT_TRUE(finished);
    EXPECT_EQ(host.refreshes, 3);
    EXPECT_EQ(reads.load(), 3);
    pool->QuitThreadPool();
}
