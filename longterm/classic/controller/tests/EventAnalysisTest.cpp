// Event analysis, patient events and the event queries of the older data controller, through its
// one instance with the engine tests' scripted VelmoraZip bound by name at construction (its
// rhymthout writes the scripted records into the output array and answers the scripted count,
// and keeps the limits and modes of its calls). Each test runs in a process of its own.
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <VelmoraZip/RhythmEvents.h>
#include <platform/Library.h>

#include "ClassicEventFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace fs = std::filesystem;
using namespace classictest;

namespace {

class EventLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
};
const auto* const g_eventEnvironment = ::testing::AddGlobalTestEnvironment(new EventLibraryEnvironment);

const platform::Library& EventFakeZip()
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    return fake;
}

// One scripted output record: the slot of the output array and its four words.
struct RhythmRecord {
    int slot, begin, end, code, word3;
};

// The pass answers `events` and writes the records.
void ScriptRhythm(const std::vector<RhythmRecord>& records, int events)
{
    std::vector<int32_t> words;
    for (const RhythmRecord& r : records)
        words.insert(words.end(), {r.slot, r.begin, r.end, r.code, r.word3});
    EventFakeZip().Function<void (*)(const int32_t*, int, int)>("FakeZipScriptRhythm")(
        words.data(), static_cast<int>(records.size()), events);
}

// (begin, end) of each event of a type, as the queries give them.
std::vector<std::pair<int, int>> EventBounds(int type)
{
    std::vector<classic::SEvent> events;
    Controller()->GetEvent(events, static_cast<classic::EEventType>(type));
    std::vector<std::pair<int, int>> out;
    for (const classic::SEvent& e : events)
        out.emplace_back(e.Begin, e.End);
    return out;
}

std::vector<std::pair<int, int>>& RecordEventProgress()
{
    static std::vector<std::pair<int, int>> reports;
    reports.clear();
    Controller()->SetAnalysisPercentCallBack([](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    return reports;
}

struct EventFolder {
    EventFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-events-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~EventFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// A case folder with its diary file CASE.Evt of the given words, set as the controller's recording.
void UseDiaryCase(const fs::path& folder, int days, const std::vector<int32_t>& words, size_t bytes = SIZE_MAX)
{
    Controller()->SetWavePath(WriteCaseSideFile(folder, days, ".Evt", words, bytes).string());
}

// Files an event through the insertion (its lead given for ST).
void InsertTestEvent(int type, int begin, int end, int channel = -1)
{
    classic::SEvent event = MakeEvent(type, begin, end);
    event.Channel = channel;
    Controller()->InsertEvent(event);
}

}  // namespace

// ---- event analysis ----

// The settings reach the pass as its 22 words, and it is called to clear its state (mode 1),
// then to detect (mode 0); each beat is handed as RR, class, sub-template, 0, 1, 0, 0, rate, RR.
TEST(ClassicEventAnalysis, ThePassGetsTheSettingsLimitsAndIsCalledToClearThenToDetect)
{
    UseEventRate(200);
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    arrhythmia.FastHR = 131;
    arrhythmia.SlowHR = 43;
    arrhythmia.VTHR = 111;
    arrhythmia.RRChange = 22;
    arrhythmia.LongRRPeriod = 1.75f;
    arrhythmia.Arrest = 2.25f;
    arrhythmia.RRNum = 6;
    arrhythmia.VTHB = 4;
    arrhythmia.AFSensitive = 2;
    classic::SetCfgArrhythmia(arrhythmia);
    {
        CAutoLock lock(Controller()->GetDecResultLock());
        classic::BeatMap& map = Controller()->GetMapDecResult();
        map.clear();
        map[400] = classic::tagDecResult{400, 0, classic::TEMPLATE_N, 0, 0, 0};
        map[600] = classic::tagDecResult{600, 200, classic::TEMPLATE_V, 3, 40, 1};
    }
    ScriptRhythm({}, 0);
    Controller()->AnalysisEvent();

    int32_t limits[22] = {};
    int modes[8] = {};
    const int calls = EventFakeZip().Function<int (*)(int32_t*, int*, int)>("FakeZipRhythmCalls")(limits, modes, 8);
    EXPECT_EQ(std::vector<int>(modes, modes + calls), (std::vector<int>{1, 0}));
    const std::vector<int32_t> expected = {131,
                                           43,
                                           111,
                                           22,
                                           std::bit_cast<int32_t>(1.75f),
                                           std::bit_cast<int32_t>(2.25f),
                                           std::bit_cast<int32_t>(2.0f),
                                           10,
                                           5,
                                           4,
                                           40,
                                           140,
                                           30,
                                           6,
                                           2,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0};
    EXPECT_EQ(std::vector<int32_t>(limits, limits + 22), expected);
    SRhythmBeat items[4];
    ASSERT_EQ(EventFakeZip().Function<int (*)(SRhythmBeat*, int)>("FakeZipRhythmBeats")(items, 4), 2);
    const SRhythmBeat& v = items[1];
    EXPECT_EQ((std::vector<int>{v.rr, v.type, v.word2, v.word3, v.newBeat, v.word5, v.word6, v.rate, v.rr2}),
              (std::vector<int>{200, 1, 3, 0, 1, 0, 0, 200, 200}));
}

// Beats at 0 (RR 0), 600 (atrial paced, RR 600) and S, N, S, N, S at 1000 ... 5000 at 200 Hz.
// Each detector record becomes the event its code names, with the mean-RR heart rate and the
// beat count of its type; code 25 only an AF episode; unknown codes and records naming beats
// outside the list nothing. Progress (10, ...) rises from 10 to 80 (no heart-rate windows).
TEST(ClassicEventAnalysis, DetectorCodesBecomeTypedEventsWithTheirRatesAndCounts)
{
    UseEventRate(200);
    SetEventBeats({{0, 0, 0},
                   {600, 600, classic::TEMPLATE_AP},
                   {1000, 400, 2},
                   {2000, 1000, 0},
                   {3000, 1000, 2},
                   {4000, 1000, 0},
                   {5000, 1000, 2}});
    ScriptRhythm({{0, 2, 6, 22, -1},   // bigeminy over S, N, S, N, S
                  {1, 0, 1, 6, -1},    // long RR 0 - 600
                  {2, 2, 6, 25, -1},   // AF
                  {3, 3, 3, 30, -1},   // one V beat at 2000
                  {4, 0, 0, 20, -1},   // one S beat at 0, RR 0
                  {5, 4, 6, 99, -1},   // no such code
                  {6, 5, 50, 30, -1},  // past the beats
                  {7, -1, 2, 30, -1},  // before them
                  {8, 4, 3, 30, -1},   // ends before it begins
                  {9, 3, 5, 32, -1}},  // V run over N, S, N: no V
                 10);
    std::vector<std::pair<int, int>>& reports = RecordEventProgress();
    CFileCtrlEx* controller = Controller();
    controller->AnalysisEvent();

    struct Expected {
        int type, begin, end, heartRate, beatCount;
    };
    const std::vector<Expected> expected = {
        {3, 1000, 5000, 12, 2},   // mean RR (5000 - 1000 + 1) / 4 = 1000: ceil(12000 / 1000)
        {70, 0, 600, 20, 30},     // (601 / 1): 19.97 up to 20; 600 samples = 3.0 s
        {10, 2000, 2000, 12, 0},  // its own RR 1000
        {1, 0, 0, 0, 0},          // RR 0
        {12, 2000, 4000, 12, 0},  // 2001 / 2 = 1000
    };
    std::vector<classic::EEventType> types;
    controller->GetAllEventType(types);
    EXPECT_EQ(std::vector<int>(types.begin(), types.end()), (std::vector<int>{1, 3, 10, 12, 70, 20, 61}));
    for (const Expected& e : expected) {
        std::vector<classic::SEvent> events;
        ASSERT_TRUE(controller->GetEvent(events, static_cast<classic::EEventType>(e.type))) << e.type;
        ASSERT_EQ(events.size(), 1u) << e.type;
        EXPECT_EQ(std::make_tuple(events[0].Type, events[0].Begin, events[0].End, events[0].nHeartRate,
                                  events[0].nBeatCount, events[0].nSelected),
                  std::make_tuple(e.type, e.begin, e.end, e.heartRate, e.beatCount, 0))
            << e.type;
    }
    std::vector<classic::SEvent> af;
    controller->GetEvent(af, static_cast<classic::EEventType>(20));
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(std::make_tuple(af[0].Type, af[0].Begin, af[0].End, af[0].nHeartRate),
              std::make_tuple(20, 1000, 5000, 12));
    std::vector<classic::SEvent> paced;
    controller->GetEvent(paced, static_cast<classic::EEventType>(61));
    ASSERT_EQ(paced.size(), 1u);
    EXPECT_EQ(std::make_tuple(paced[0].Begin, paced[0].End, paced[0].nHeartRate), std::make_tuple(600, 600, 20));

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), std::make_pair(10, 10));
    EXPECT_EQ(reports.back(), std::make_pair(10, 80));
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, 10);
        EXPECT_GT(reports[i].second, reports[i - 1].second);
    }
    controller->SetAnalysisPercentCallBack({});
}

// The user's added events are filed again after the detector's (an added type-10 event at 3000
// between 2000 and 4000, one at 2000 after the listed 2000; an added AF episode whose begin is
// taken stays out), and the deleted ones removed when begin and end match; a type whose last
// event goes is removed. The edits are kept: a second run gives the same.
TEST(ClassicEventAnalysis, TheUsersEditsAreAppliedAgainOnEveryRun)
{
    UseEventRate(200);
    SetEventBeats({{1000, 200, 0}, {2000, 200, 0}, {3000, 200, 0}, {4000, 200, 0}, {5000, 200, 0}});
    ScriptRhythm({{0, 0, 0, 30, -1},
                  {1, 1, 1, 30, -1},
                  {2, 3, 3, 30, -1},
                  {3, 0, 2, 25, -1},
                  {4, 4, 4, 41, -1},
                  {5, 3, 4, 25, -1}},
                 6);
    CFileCtrlEx* controller = Controller();
    classic::EventList& added = controller->GetMapAddEventResult()[10];
    added.push_back(MakeEvent(10, 3000, 3000));
    added.push_back(MakeEvent(10, 2000, 2100));
    controller->GetMapAddEventResult()[20].push_back(MakeEvent(20, 1000, 1500));
    controller->GetMapAddEventResult()[90].push_back(MakeEvent(90, 2500, 2600));
    controller->GetMapDelEventResult()[10] = {MakeEvent(10, 1000, 1001), MakeEvent(10, 4000, 4000)};
    controller->GetMapDelEventResult()[41] = {MakeEvent(41, 5000, 5000)};
    controller->GetMapDelEventResult()[20] = {MakeEvent(20, 4000, 4999), MakeEvent(20, 5000, 5000)};

    for (int run = 0; run < 2; ++run) {
        controller->AnalysisEvent();
        EXPECT_EQ(EventBounds(10),
                  (std::vector<std::pair<int, int>>{{1000, 1000}, {2000, 2000}, {2000, 2100}, {3000, 3000}}))
            << run;
        EXPECT_EQ(EventBounds(90), (std::vector<std::pair<int, int>>{{2500, 2600}}));
        EXPECT_EQ(controller->GetEventCount(static_cast<classic::EEventType>(41)), 0);
        EXPECT_EQ(controller->GetNewEventResult().count(41), 0u) << "the emptied type is removed";
        EXPECT_EQ(EventBounds(20), (std::vector<std::pair<int, int>>{{1000, 3000}, {4000, 5000}}))
            << "the added episode's begin is taken; the deleted one's end differs";
    }
    EXPECT_EQ(controller->GetMapAddEventResult().at(10).size(), 2u);
    EXPECT_EQ(controller->GetMapDelEventResult().at(10).size(), 2u);
}

// 258 beats (RRNum 8) and 250 windows of one mean RR at records n .. n + 249: both lists hold the
// first 200 in record order, each with its first selected and saved as its type's strip. Record
// n - 1, an event slot, is no window even with a mean RR. The last progress reports are 90, 100.
TEST(ClassicEventAnalysis, TwoHundredWindowsFillEachRateListAndItsStrip)
{
    UseEventRate(200);
    SetEventBeatsByRR(1000, std::vector<int>(258, 200));
    const int n = 258;
    std::vector<RhythmRecord> records = {{n - 1, 0, 8, 7, 100}};
    for (int i = 0; i < 250; ++i)
        records.push_back({n + i, i, i + 8, 7, 190});
    ScriptRhythm(records, 0);
    std::vector<std::pair<int, int>>& reports = RecordEventProgress();
    CFileCtrlEx* controller = Controller();
    controller->AnalysisEvent();

    const classic::EventList fastest = controller->GetMaxHR();
    const classic::EventList slowest = controller->GetMinHR();
    for (const classic::EventList* list : {&fastest, &slowest}) {
        ASSERT_EQ(list->size(), 200u);
        for (int i = 0; i < 200; ++i) {
            const classic::SEvent& e = (*list)[static_cast<size_t>(i)];
            EXPECT_EQ(std::make_tuple(e.Begin, e.End, e.nHeartRate, e.nSelected),
                      std::make_tuple(1000 + 200 * i, 2600 + 200 * i, 64, i == 0 ? 1 : 0))
                << i;
        }
    }
    std::vector<classic::SSegment> strips;
    controller->GetSegment(strips, static_cast<classic::EEventType>(0));
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(std::make_tuple(strips[0].Type, strips[0].Begin, strips[0].End, strips[0].HeartRate),
              std::make_tuple(50, 1000, 2600, 64));  // ceil(12000 / 190)
    EXPECT_EQ(std::make_tuple(strips[1].Type, strips[1].Begin, strips[1].End), std::make_tuple(51, 1000, 2600));
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], std::make_pair(10, 90));
    EXPECT_EQ(reports.back(), std::make_pair(10, 100));
    controller->SetAnalysisPercentCallBack({});
}

// With RRNum beats (8) the records n + 1 on are past the last window a pass may write: no list,
// no strip, and the progress stops before 90.
TEST(ClassicEventAnalysis, RecordsPastTheLastWindowMakeNoRateList)
{
    UseEventRate(200);
    SetEventBeatsByRR(1000, std::vector<int>(8, 200));
    std::vector<RhythmRecord> records;
    for (int slot = 9; slot < 16; ++slot)
        records.push_back({slot, 0, 7, 7, 200});
    ScriptRhythm(records, 0);
    std::vector<std::pair<int, int>>& reports = RecordEventProgress();
    Controller()->AnalysisEvent();
    EXPECT_TRUE(Controller()->GetMaxHR().empty());
    EXPECT_TRUE(Controller()->GetMinHR().empty());
    EXPECT_TRUE(Controller()->GetSegment().empty());
    ASSERT_FALSE(reports.empty());
    EXPECT_LT(reports.back().second, 90);
    Controller()->SetAnalysisPercentCallBack({});
}

// A failure-to-capture event survives the run and its paced beat gets no paced-beat event; a
// paced-beat event is made again from the beat classes and one on a beat no longer paced goes.
TEST(ClassicEventAnalysis, FailureEventsSurviveAndPacedBeatEventsAreMadeAgain)
{
    UseEventRate(200);
    SetEventBeats({{1000, 250, classic::TEMPLATE_VP},
                   {2000, 250, classic::TEMPLATE_VP},
                   {3000, 250, classic::TEMPLATE_N},
                   {4000, 0, classic::TEMPLATE_AVP}});
    ScriptRhythm({}, 0);
    CFileCtrlEx* controller = Controller();
    classic::SEvent failure = MakeEvent(60, 2000, 2000);
    controller->InsertEvent(failure);
    classic::SEvent stale = MakeEvent(62, 3000, 3000);
    controller->InsertEvent(stale);
    controller->AnalysisEvent();
    EXPECT_EQ(EventBounds(60), (std::vector<std::pair<int, int>>{{2000, 2000}}));
    EXPECT_EQ(EventBounds(62), (std::vector<std::pair<int, int>>{{1000, 1000}}));
    EXPECT_EQ(EventBounds(63), (std::vector<std::pair<int, int>>{{4000, 4000}}));
    classic::SEvent dual;
    ASSERT_TRUE(controller->GetEventInfo(dual, 4000, static_cast<classic::EEventType>(63), WAVE_I));
    EXPECT_EQ(dual.nHeartRate, 0) << "RR 0";
    classic::SEvent ventricular;
    ASSERT_TRUE(controller->GetEventInfo(ventricular, 1000, static_cast<classic::EEventType>(62), WAVE_I));
    EXPECT_EQ(ventricular.nHeartRate, 48);
}

// The pool job runs the analysis and ends with (11, 100).
TEST(ClassicEventAnalysis, ThePoolJobEndsWithItsEndReport)
{
    UseEventRate(200);
    SetEventBeats({{1000, 200, 0}});
    ScriptRhythm({{0, 0, 0, 30, -1}}, 1);
    const std::vector<std::pair<int, int>> reports = RunPoolJobUntil(11, [] { Controller()->BeginAnalEvent(); });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), std::make_pair(10, 10));
    EXPECT_EQ(reports.back(), std::make_pair(11, 100));
    EXPECT_EQ(EventBounds(10), (std::vector<std::pair<int, int>>{{1000, 1000}}));
}

// ---- patient events ----

// Day 2 of a two-day case at 256 Hz: its window begins at 22118400 (mark on the beat nearest 0);
// a beat keeps its first mark; the first position past the day ends the reading.
TEST(ClassicPatientEvents, TheAnalysedDaysMarksLandOnTheNearestBeats)
{
    EventFolder folder;
    UseEventRate(256);
    SetEventBeats({{100, 256, 0}, {1280, 0, 0}, {2560, 1280, 0}});
    OpenCaseDays days(2, 2);
    const int day = 22118400;
    UseDiaryCase(folder.path, 2, {5000, day, day + 1300, day + 1310, 2 * day + 1, day + 2500});
    CFileCtrlEx* controller = Controller();
    EXPECT_EQ(controller->AnalysisUserEvent(), 1);
    std::vector<classic::SEvent> marks;
    ASSERT_TRUE(controller->GetEvent(marks, static_cast<classic::EEventType>(100)));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(std::make_tuple(marks[0].Type, marks[0].Begin, marks[0].End, marks[0].nHeartRate),
              std::make_tuple(100, 100, 100, 60));
    EXPECT_EQ(std::make_tuple(marks[1].Begin, marks[1].nHeartRate), std::make_tuple(1280, 0)) << "RR 0";
}

// A version-2 file (header -1, 2, then {position, flags}) gives the event button's presses as
// marks; the other records and the header are no marks. Short and missing files read nothing.
TEST(ClassicPatientEvents, AVersionTwoFileGivesItsButtonPressesAndShortFilesNothing)
{
    EventFolder folder;
    UseEventRate(200);
    SetEventBeats({{2, 200, 0}, {300, 200, 0}, {900, 200, 0}, {1500, 200, 0}, {2600, 200, 0}});
    CFileCtrlEx* controller = Controller();
    UseDiaryCase(folder.path / "v2", 1,
                 {-1, 2, 310, static_cast<int32_t>(0x8000000Eu), 900, 0x00010000, 1500,
                  static_cast<int32_t>(0x8000000Du), 2590, static_cast<int32_t>(0x8000000Eu)});
    EXPECT_EQ(controller->AnalysisUserEvent(), 1);
    EXPECT_EQ(EventBounds(100), (std::vector<std::pair<int, int>>{{300, 300}, {2600, 2600}}));

    UseDiaryCase(folder.path / "short", 1, {1500}, 3);
    EXPECT_EQ(controller->AnalysisUserEvent(), 0);
    EXPECT_EQ(controller->GetEventCount(static_cast<classic::EEventType>(100)), 0);
    UseDiaryCase(folder.path / "one", 1, {1490});
    EXPECT_EQ(controller->AnalysisUserEvent(), 1);
    EXPECT_EQ(EventBounds(100), (std::vector<std::pair<int, int>>{{1500, 1500}}));
    controller->SetWavePath((folder.path / "nowhere" / "rec.dat").string());
    EXPECT_EQ(controller->AnalysisUserEvent(), 0);
    EXPECT_EQ(controller->GetEventCount(static_cast<classic::EEventType>(100)), 0);
}

// ---- queries ----

// GetEvent routes each family to its container and clears first; ST comes lead by lead.
TEST(ClassicEventQueries, EachTypeIsReadFromItsFamilysContainer)
{
    UseEventRate(200);
    SetEventBeats({});
    CFileCtrlEx* controller = Controller();
    InsertTestEvent(30, 700, 800, 1);
    InsertTestEvent(30, 100, 200, 1);
    InsertTestEvent(31, 150, 160, 0);
    InsertTestEvent(30, 900, 950, 0);
    InsertTestEvent(20, 5000, 6000);
    InsertTestEvent(12, 300, 400);
    InsertTestEvent(62, 1000, 1000);
    InsertTestEvent(60, 1100, 1100);
    InsertTestEvent(100, 1200, 1200);

    std::vector<classic::SEvent> out(3);
    EXPECT_FALSE(controller->GetEvent(out, static_cast<classic::EEventType>(41)));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(EventBounds(30), (std::vector<std::pair<int, int>>{{900, 950}, {100, 200}, {700, 800}}));
    EXPECT_EQ(EventBounds(31), (std::vector<std::pair<int, int>>{{150, 160}}));
    EXPECT_EQ(EventBounds(62), (std::vector<std::pair<int, int>>{{1000, 1000}}));
    const std::vector<std::pair<int, int>> counts = {{30, 3}, {31, 1}, {20, 1},  {12, 1}, {60, 1},
                                                     {61, 0}, {62, 1}, {100, 1}, {50, 0}, {15, 0}};
    for (const auto& [type, count] : counts)
        EXPECT_EQ(controller->GetEventCount(static_cast<classic::EEventType>(type)), count) << type;
}

// An event covers begin to end inclusive; GetEventInfo copies type, begin, end and heart rate
// (ST also the lead, a patient event all of it) and leaves the other fields; a patient event is
// found at its exact position only; GetQRSEventInfo copies type, begin and end, finds failures
// (60) and never paced beats (62), ST or patient events.
TEST(ClassicEventQueries, CoveringLookupsCopyTheirFieldsAndKeepTheRest)
{
    UseEventRate(200);
    SetEventBeats({{1000, 200, 0}, {1200, 200, 0}, {1400, 200, 0}});
    CFileCtrlEx* controller = Controller();
    InsertTestEvent(40, 1000, 1400);
    InsertTestEvent(31, 1000, 1400, 2);
    InsertTestEvent(62, 1200, 1300);
    InsertTestEvent(60, 1350, 1400);
    InsertTestEvent(100, 1200, 1200);

    struct Case {
        int type, position, channel;
        bool found;
    };
    const std::vector<Case> cases = {{40, 1400, 0, true},   {40, 1401, 0, false}, {40, 999, 0, false},
                                     {31, 1400, 2, true},   {31, 1200, 1, false}, {30, 1200, 2, false},
                                     {62, 1250, 0, true},   {61, 1250, 0, false}, {100, 1200, 0, true},
                                     {100, 1201, 0, false}, {20, 1200, 0, false}};
    for (const Case& c : cases) {
        classic::SEvent out = MakeEvent(-3, -3, -3, -3);
        out.nBeatCount = 77;
        EXPECT_EQ(controller->GetEventInfo(out, c.position, static_cast<classic::EEventType>(c.type),
                                           static_cast<EWaveType>(c.channel)),
                  c.found)
            << c.type << " at " << c.position;
        if (c.found && c.type != 100) {
            EXPECT_EQ(out.Type, c.type);
            EXPECT_EQ(out.nBeatCount, 77) << c.type;
        }
    }
    classic::SEvent info;
    info.nBeatCount = 77;
    ASSERT_TRUE(controller->GetEventInfo(info, 1300, static_cast<classic::EEventType>(40), WAVE_I));
    EXPECT_EQ(std::make_tuple(info.Begin, info.End, info.nHeartRate, info.Channel, info.nBeatCount),
              std::make_tuple(1000, 1400, 60, -1, 77));
    ASSERT_TRUE(controller->GetEventInfo(info, 1300, static_cast<classic::EEventType>(31), static_cast<EWaveType>(2)));
    EXPECT_EQ(std::make_tuple(info.Type, info.Channel, info.nBeatCount), std::make_tuple(31, 2, 77));
    classic::SEvent patient = MakeEvent(-3, -3, -3, -3);
    ASSERT_TRUE(controller->GetEventInfo(patient, 1200, static_cast<classic::EEventType>(100), WAVE_I));
    EXPECT_EQ(std::make_tuple(patient.Type, patient.Begin, patient.nHeartRate, patient.nBeatCount),
              std::make_tuple(100, 1200, 60, 0))
        << "the whole record";

    classic::SEvent beat = MakeEvent(-3, -3, -3, 55);
    EXPECT_FALSE(controller->GetQRSEventInfo(beat, 1250, static_cast<classic::EEventType>(62)));
    EXPECT_FALSE(controller->GetQRSEventInfo(beat, 1200, static_cast<classic::EEventType>(31)));
    EXPECT_FALSE(controller->GetQRSEventInfo(beat, 1200, static_cast<classic::EEventType>(100)));
    ASSERT_TRUE(controller->GetQRSEventInfo(beat, 1360, static_cast<classic::EEventType>(60)));
    EXPECT_EQ(std::make_tuple(beat.Type, beat.Begin, beat.End, beat.nHeartRate), std::make_tuple(60, 1350, 1400, 55));
    ASSERT_TRUE(controller->GetQRSEventInfo(beat, 1000, static_cast<classic::EEventType>(40)));
    EXPECT_EQ(std::make_tuple(beat.Type, beat.Begin, beat.nHeartRate), std::make_tuple(40, 1000, 55));
}

// The types present: listed types ascending, AF, pacing, the rate lists, ST in walk order,
// patient events; the page scan takes AF before ST.
TEST(ClassicEventQueries, TypesPresentComeInTheirOrderAndThePageScanPrefersAF)
{
    UseEventRate(200);
    SetEventBeats({});
    CFileCtrlEx* controller = Controller();
    InsertTestEvent(31, 500, 900, 1);
    InsertTestEvent(12, 300, 400);
    InsertTestEvent(100, 1200, 1200);
    std::vector<classic::EEventType> types = {static_cast<classic::EEventType>(7)};
    controller->GetAllEventType(types);
    EXPECT_EQ(std::vector<int>(types.begin(), types.end()), (std::vector<int>{12, 31, 100}));

    InsertTestEvent(30, 2000, 2100, 0);
    InsertTestEvent(20, 600, 700);
    InsertTestEvent(63, 50, 50);
    InsertTestEvent(60, 40, 40);
    InsertTestEvent(51, 800, 800);
    controller->GetAllEventType(types);
    EXPECT_EQ(std::vector<int>(types.begin(), types.end()), (std::vector<int>{12, 20, 60, 63, 51, 30, 31, 100}));

    classic::SEvent out;
    ASSERT_TRUE(controller->GetPageScanEvent(out, 650, static_cast<EWaveType>(1)));
    EXPECT_EQ(std::make_pair(out.Type, out.Begin), std::make_pair(20, 600));
    ASSERT_TRUE(controller->GetPageScanEvent(out, 800, static_cast<EWaveType>(1)));
    EXPECT_EQ(std::make_pair(out.Type, out.Begin), std::make_pair(31, 500));
    EXPECT_FALSE(controller->GetPageScanEvent(out, 800, static_cast<EWaveType>(0)));
    EXPECT_FALSE(controller->GetPageScanEvent(out, 350, static_cast<EWaveType>(1))) << "12 is not scanned";
}
