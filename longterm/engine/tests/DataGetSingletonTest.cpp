// The beat access object: beat, RR and HR queries, class edits and beat deletion and insertion
// (with the classification indexes kept in step), saved strips, AF time, RR histograms, the
// template-wave overlay and the temporary beat file.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <HolterEngine/HolterUpdate.h>

#include "DataGetShared.h"
#include "RacedFirstUse.h"
#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

namespace {

using enginetest::Beats;
using enginetest::Reports;

// At 200 samples a second an RR of 200 samples is 1000 ms, or 60 bpm. The expected numbers below
// rest on this rate.
constexpr int kDataGetRate = 200;

// One row of seed data, written as {r, rr, type, sub, channel}, so the field order matters.
// Position and RR are in samples; trailing fields left out mean a normal beat of subclass 0 on
// channel 0.
struct Beat {
    int r;
    int rr;
    int type = TEMPLATE_N;
    int sub = 0;
    int channel = 0;
};

// Counts the refresh calls that reach the module window, which lets a test tell a change that only
// sets flags from one that also triggers a refresh.
class Receiver : public IHolterRefreshReceiver {
public:
    void OnHolterRefresh() override { ++refreshes; }
    void OnHolterClose() override {}
    int refreshes = 0;
};

// Index contents as plain containers: type -> Rs; type -> sub -> Rs; channel -> type -> Rs.
struct Indexes {
    std::map<int, std::set<int>> byType;
    std::map<int, std::map<int, std::set<int>>> bySub;
    std::map<int, std::map<int, std::set<int>>> byChannel;
    // The defaulted comparison covers the three maps, so one EXPECT_EQ finds a missing, surplus or
    // misfiled beat in any index.
    bool operator==(const Indexes&) const = default;
};

// The flag is only ever raised here, never reset, so one variable can gather the finding over many
// sets.
std::set<int> SetOf(CHolterSetData<int>& set, bool& sawEmpty)
{
    std::set<int> out;
    sawEmpty = sawEmpty || set.IsEmpty();
    for (int i = 0; i < set.GetSize(); ++i) {
        int* value = nullptr;
        if (set.GetAt(i, nullptr, &value))
            out.insert(*value);
    }
    return out;
}

std::map<int, std::map<int, std::set<int>>> TwoLevels(HolterTemplateClassMap2& index, bool& sawEmpty)
{
    std::map<int, std::map<int, std::set<int>>> out;
    for (int i = 0; i < index.GetSize(); ++i) {
        int outer = 0;
        HolterTemplateClassMap* inner = nullptr;
        if (!index.GetAt(i, &outer, &inner))
            continue;
        // An empty inner map adds no key to the result and would go unnoticed in the comparison;
        // the flag is what reveals it.
        sawEmpty = sawEmpty || inner->IsEmpty();
        for (int k = 0; k < inner->GetSize(); ++k) {
            int key = 0;
            CHolterSetData<int>* set = nullptr;
            if (inner->GetAt(k, &key, &set))
                out[outer][key] = SetOf(*set, sawEmpty);
        }
    }
    return out;
}

class DataGetTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        store = CHolterDataManager::GetInstance();
        // The data manager is shared between tests, so indexes, strips, AF events and overlay data
        // from an earlier test must be cleared before new ones are built.
        store->ClearTemplateClassify();
        store->ClearSubTemplateClassify();
        store->ClearTemplateClassifyChannel();
        store->ClearSegmentRst();
        store->ClearAFEvent();
        store->ClearMinHRInfo();
        store->ClearPacePos();
        store->ClearTemplateOverlayData();
        dataPath = (home / "0001.dat").string();
        SRecordInfo record;
        record.SampleRate = kDataGetRate;
        record.LeadType = 3;
        record.ADGain = 100;
        record.DataFilePath = dataPath;
        // The start time packs two numbers into 64 bits: 45000 in the upper half and 8 x 3600 x
        // 1000 = 28 800 000, eight hours in milliseconds, in the lower.
        record.BeginRecordTime = (int64_t{45000} << 32) + 8 * 3600 * 1000;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
        CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{});
        // The update hub is made anew, so its window and analysis flags do not carry over, and it
        // gets the receiver before the access object exists. The receiver belongs to the fixture;
        // TearDown releases the hub before the fixture is destroyed.
        CHolterUpdate::ReleaseObject();
        hub = CHolterUpdate::GetInstance();
        hub->SetModuleWnd(&receiver);
        CHolterDataGetSingleton::ReleaseObject();
        get = CHolterDataGetSingleton::GetInstance();
        ASSERT_NE(get, nullptr);
    }
    void TearDown() override
    {
        CHolterDataGetSingleton::ReleaseObject();
        CHolterUpdate::ReleaseObject();
        // The processor count is set outside the access object, so releasing the object does not
        // undo it. It goes back to 0 here, as the record goes back to an empty one.
        holter_engine::SetTemplateLoadProcessors(0);
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        ScriptedLibraryTest::TearDown();
    }

    // Beats in the map, and the three indexes built from them by the template statistics.
    void Seed(const std::vector<Beat>& beats)
    {
        // Beats are added to those already in the map, and AddKey keeps an existing beat at the
        // same R. A test that wants only its own beats must clear the map before seeding again.
        for (const Beat& b : beats) {
            tagDecResult beat;
            beat.R = b.r;
            beat.RR = b.rr;
            beat.TemplateType = b.type;
            beat.SubTemplate = b.sub;
            beat.Channel = static_cast<uint8_t>(b.channel);
            Beats()->AddKey(b.r, beat);
        }
        // The indexes are built by the production statistics from the whole map, not by the test,
        // so the edits start from what a real analysis would leave.
        CHolterTemplateStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }
    int RR(int r)
    {
        // Gives -1 when there is no beat at r, so a missing beat cannot pass for one with RR 0.
        tagDecResult beat;
        return get->FindResult(beat, r) ? beat.RR : -1;
    }
    std::vector<int> AllR()
    {
        std::vector<int> out;
        for (int i = 0; i < Beats()->GetSize(); ++i) {
            int key = 0;
            if (Beats()->GetAt(i, &key, nullptr))
                out.push_back(key);
        }
        return out;
    }
    // Each beat once in each index under its own keys, nothing else, no empty set or map.
    void ExpectIndexesMatchBeats()
    {
        // The expected indexes are derived from the beats themselves, which makes the beat map the
        // reference: after an edit the three indexes must follow it. A failed ASSERT leaves only
        // this helper, so a caller that has to stop must ask HasFailure.
        Indexes expected;
        for (int i = 0; i < Beats()->GetSize(); ++i) {
            tagDecResult* beat = nullptr;
            ASSERT_TRUE(Beats()->GetAt(i, nullptr, &beat));
            expected.byType[beat->TemplateType].insert(beat->R);
            expected.bySub[beat->TemplateType][beat->SubTemplate].insert(beat->R);
            expected.byChannel[beat->Channel][beat->TemplateType].insert(beat->R);
        }
        Indexes actual;
        bool sawEmpty = false;
        HolterTemplateClassMap* byType = store->GetTemplateClassify();
        for (int i = 0; i < byType->GetSize(); ++i) {
            int key = 0;
            CHolterSetData<int>* set = nullptr;
            if (byType->GetAt(i, &key, &set))
                actual.byType[key] = SetOf(*set, sawEmpty);
        }
        actual.bySub = TwoLevels(*store->GetSubTemplateClassify(), sawEmpty);
        actual.byChannel = TwoLevels(*store->GetTemplateClassifyChannel(), sawEmpty);
        EXPECT_FALSE(sawEmpty);
        EXPECT_EQ(actual, expected);
    }
    std::vector<int> WindowFlags()
    {
        // One entry per window in enum order, so a vector of equal values states that no window,
        // or each window, is flagged.
        std::vector<int> flags;
        for (int w = 0; w < kHolterUpdateWnds; ++w)
            flags.push_back(hub->GetWndState(static_cast<EUpdateWnd>(w)));
        return flags;
    }

    CHolterDataManager* store = nullptr;
    CHolterUpdate* hub = nullptr;
    CHolterDataGetSingleton* get = nullptr;
    Receiver receiver;
    std::string dataPath;
};

TEST_F(DataGetTest, CreatedOnceFromRacedFirstUse)
{
    // The helper gets the create and release functions, so it can run the first use itself instead
    // of using the object made in SetUp.
    ExpectOneObjectFromRacedFirstUse(&CHolterDataGetSingleton::GetInstance, &CHolterDataGetSingleton::ReleaseObject);
}

// ---- Beat, RR and heart-rate queries ----

TEST_F(DataGetTest, NearestBeatTiesGoToTheLaterBeat)
{
    // From 1100 both beats are 100 away and the later one, 1200, wins; from 1099 the distances are
    // 99 and 101, so it is 1000. Positions of 0 or below give -1 although beats exist, while 1
    // already finds the first beat and 5000 the last.
    EXPECT_EQ(get->GetNearestRPos(1100), -1);  // no beats yet
    Seed({{1000, 200}, {1200, 200}});
    const std::vector<std::pair<int, int>> cases = {{1100, 1200}, {1099, 1000}, {0, -1},   {-5, -1},
                                                    {5000, 1200}, {1, 1000},    {1200, 1200}, {1000, 1000}};
    for (const auto& [position, nearest] : cases)
        EXPECT_EQ(get->GetNearestRPos(position), nearest) << "position " << position;
}

// The rate is n x 60 x 200 divided by the sum of n intervals, starting with the beat asked for and
// taking at most eight. From 1000 that is 8 x 60 x 200 / 800 = 120; near the end fewer beats are
// used.
TEST_F(DataGetTest, HeartRateAveragesFollowingIntervalsAndIsCapped)
{
    // Nine beats of RR 100 (120 bpm at 200 Hz) then a last beat of RR 50 (240 bpm).
    std::vector<Beat> beats;
    for (int i = 0; i < 9; ++i)
        beats.push_back({1000 + 100 * i, 100});
    beats.push_back({1850, 50});
    Seed(beats);
    int hr = -1;
    // The start must be a beat. Otherwise the result is set to 0, not left at the -1 from before.
    get->GetHR(hr, 1050);  // no beat there
    EXPECT_EQ(hr, 0);
    get->GetHR(hr, 1000);  // eight intervals of 100
    EXPECT_EQ(hr, 120);
    get->GetHR(hr, 1800);  // 100 + 50 over two beats: 2 x 60 x 200 / 150
    EXPECT_EQ(hr, 160);
    get->GetHR(hr, 1850);  // the last beat alone
    EXPECT_EQ(hr, 240);

    Beats()->Clear();
    Seed({{100, 20}, {120, 0}, {140, 0}});
    get->GetHR(hr, 100);  // 3 x 60 x 200 / 20 = 1800, cut to the threshold
    EXPECT_EQ(hr, 300);
    // Both remaining intervals are 0, so there is no sum to divide by, and the answer is 0 rather
    // than the cap of 300.
    get->GetHR(hr, 120);  // intervals summing to 0 give no rate
    EXPECT_EQ(hr, 0);
}

// Results are in milliseconds: 200 samples become 1000. The old content {99} must be gone, so the
// list is replaced. The end 1800 need not be a beat but the start must: from 1001 the list comes
// back empty, and GetRPos follows the same rule.
TEST_F(DataGetTest, RRPeriodSkipsArtefactBeatsAndTheirSuccessors)
{
    Seed({{1000, 200}, {1200, 200}, {1300, 100, TEMPLATE_A}, {1500, 200}, {1700, 200}, {1900, 220}});
    std::vector<int> rr = {99};
    get->GetRRPeriod(rr, 1000, 1800);
    EXPECT_EQ(rr, (std::vector<int>{1000, 1000, 1000}));  // 1300 and 1500 skipped, 1900 beyond
    get->GetRRPeriod(rr, 1001, 1800);
    EXPECT_TRUE(rr.empty());

    std::vector<int> positions;
    get->GetRPos(positions, 1001, 5000);
    EXPECT_TRUE(positions.empty());
    get->GetRPos(positions, 1200, 1700);
    EXPECT_EQ(positions, (std::vector<int>{1200, 1300, 1500, 1700}));
    // The whole-case average stays in samples and does include the artefact beat: 1120 / 6 = 186
    // in integer division.
    EXPECT_EQ(get->GetAvgRROfWholeCase(), (200 * 4 + 100 + 220) / 6);
}

// The last argument asks for a neighbour of the same type. Before the N beat at 1600 comes the V
// at 1400, but with true the search goes on to the N at 1200. The start must itself be a beat, so
// 1500 fails, as does a search with no match before either end.
TEST_F(DataGetTest, NeighboursOfTheSameType)
{
    Seed({{1000, 200, TEMPLATE_V}, {1200, 200}, {1400, 200, TEMPLATE_V}, {1600, 200}, {1800, 200, TEMPLATE_S}});
    tagDecResult found;
    ASSERT_TRUE(get->GetPreResult(found, 1600, false));
    EXPECT_EQ(found.R, 1400);
    ASSERT_TRUE(get->GetPreResult(found, 1600, true));
    EXPECT_EQ(found.R, 1200);
    ASSERT_TRUE(get->GetPreResult(found, 1400, true));
    EXPECT_EQ(found.R, 1000);
    EXPECT_FALSE(get->GetPreResult(found, 1800, true));  // no earlier S beat
    EXPECT_FALSE(get->GetPreResult(found, 1000, false));
    EXPECT_FALSE(get->GetPreResult(found, 1500, false));
    ASSERT_TRUE(get->GetNextResult(found, 1000, true));
    EXPECT_EQ(found.R, 1400);
    EXPECT_FALSE(get->GetNextResult(found, 1400, true));
    EXPECT_FALSE(get->GetNextResult(found, 1800, false));
}

// ---- AF time and histograms ----

TEST_F(DataGetTest, AFTimePerMinute)
{
    // The episode runs from second 20 to 195. Its share of each minute is given in thousandths and
    // cut to an integer: 40 of 60 s is 666, two full minutes are 1000 each, and 15 of 60 s is 250.
    // The total is 175 s.
    SPVCEvent episode;
    episode.Type = EVENT_AF;
    episode.Begin = 20 * kDataGetRate;
    episode.End = 195 * kDataGetRate;
    store->GetAFEventRst()->AddKey(episode.Begin, episode);
    std::map<int, int> minutes;
    int seconds = 0;
    int episodes = 0;
    get->CalcAFTime(minutes, seconds, episodes);
    EXPECT_EQ(minutes, (std::map<int, int>{{0, 666}, {1, 1000}, {2, 1000}, {3, 250}}));
    EXPECT_EQ(seconds, 175);
    EXPECT_EQ(episodes, 1);

    // A flutter episode counts along with AF. It adds 10 s to minute 3, making 25 of 60 s, or 416.
    // The same variables are passed again, and 416, 185 and 2 show that each call starts from zero
    // instead of adding to the old results.
    episode.Type = EVENT_AFL;
    episode.Begin = 220 * kDataGetRate;
    episode.End = 230 * kDataGetRate;
    store->GetAFEventRst()->AddKey(episode.Begin, episode);
    get->CalcAFTime(minutes, seconds, episodes);
    EXPECT_EQ(minutes[3], 416);
    EXPECT_EQ(episodes, 2);
    EXPECT_EQ(seconds, 185);
}

TEST_F(DataGetTest, RRHistograms)
{
    // RR in ms at 200 Hz: 1000, 1000, 500 (A), 1000 (after A), 750 (V), 1000 (after V).
    Seed({{1000, 200}, {1200, 200}, {1300, 100, TEMPLATE_A}, {1500, 200}, {1650, 150, TEMPLATE_V}, {1850, 200}});
    // A bin is the RR in ms divided by the width of 250: 750 falls in bin 3 and 1000 in bin 4. The
    // bins list the R positions, not counts. The A beat at 1300 and its successor 1500 are left
    // out, whereas the V beat and the one after it stay in.
    std::map<int, std::vector<int>> all;
    get->CalcRR(all, 0, 250);
    EXPECT_EQ(all, (std::map<int, std::vector<int>>{{3, {1650}}, {4, {1000, 1200, 1850}}}));
    std::map<int, std::vector<int>> same;
    // Passing -1 for both types means no restriction, and the result equals CalcRR, the first beat
    // at 1000 included.
    get->CalcHistoInterval(-1, -1, same, 0, 250);
    EXPECT_EQ(same, all);

    // A bin width of 0 cannot divide anything, so the calls return without touching the map; even
    // the old entry 7 stays.
    std::map<int, std::vector<int>> kept = {{7, {7}}};
    get->CalcRR(kept, 0, 0);
    get->CalcHistoInterval(-1, -1, kept, 0, 0);
    get->CalcHistoInterval(TEMPLATE_N, TEMPLATE_V, kept, 0, 0);
    get->CalcAdvenceVS(kept, 0, 0, TEMPLATE_S);
    EXPECT_EQ(kept, (std::map<int, std::vector<int>>{{7, {7}}}));

    std::map<int, std::vector<int>> vAfterN;
    // The first type is that of the preceding beat, the second that of the beat itself. 1650
    // qualifies because it is a V after the N at 1500; that 1500 itself follows an artefact does
    // not matter.
    get->CalcHistoInterval(TEMPLATE_N, TEMPLATE_V, vAfterN, 0, 250);
    EXPECT_EQ(vAfterN, (std::map<int, std::vector<int>>{{3, {1650}}}));
    // With a current type given, the beat needs a usable predecessor. The first beat at 1000 has
    // none and is missing here, although the unrestricted call above counts it.
    std::map<int, std::vector<int>> nAfterUsable;
    get->CalcHistoInterval(-1, TEMPLATE_N, nAfterUsable, 0, 250);
    EXPECT_EQ(nAfterUsable, (std::map<int, std::vector<int>>{{4, {1200, 1850}}}));  // 1500 follows an A
}

TEST_F(DataGetTest, RRColourReportsEveryPeriodIncludingTheLast)
{
    // Minute 0: four beats of 1000 ms and one A; minute 2: two beats of 1000 ms.
    Seed({{1000, 200}, {1200, 200}, {1400, 200}, {1600, 200}, {1700, 100, TEMPLATE_A},
          {125 * kDataGetRate, 200}, {126 * kDataGetRate, 200}});
    // The periods last one minute and the bins are 250 ms wide. Minute 1 has no beats and gets no
    // entry. In minute 2 one of the two beats is in bin 4, and that half gives class 4 too. Bin
    // -1, for beats without a usable RR, has class -1.
    std::map<int, std::map<int, int>> colours;
    get->CalcRRColor(colours, 1, 250);
    // Bin 4 holds 4 of 5 beats (80 %, class 4), bin -1 the A beat; then the last period.
    // The first beat of minute 2 follows the A beat.
    EXPECT_EQ(colours, (std::map<int, std::map<int, int>>{{0, {{-1, -1}, {4, 4}}}, {2, {{-1, -1}, {4, 4}}}}));

    Beats()->Clear();
    Seed({{1000, 200}, {1200, 200}});
    get->CalcRRColor(colours, 60, 250);  // all beats in one period: that period is reported
    EXPECT_EQ(colours, (std::map<int, std::map<int, int>>{{0, {{4, 4}}}}));
}

// ---- Saved strips ----

SSegment Strip(int type, int begin, int end, int hr = 70)
{
    SSegment segment;
    segment.Type = type;
    segment.Begin = begin;
    segment.End = end;
    segment.HeartRate = hr;
    return segment;
}

std::vector<std::pair<int, int>> Spans(const std::vector<SSegment>& segments)
{
    std::vector<std::pair<int, int>> out;
    for (const SSegment& s : segments)
        out.emplace_back(s.Begin, s.End);
    return out;
}

// Strips are kept per type, ordered by Begin. Adding one flags the strip window but calls no
// refresh; ModifySegment and DeleteSegment each cause one, which makes the two counted later.
TEST_F(DataGetTest, SegmentRules)
{
    Seed({{1000, 200}, {1200, 200}});
    get->AddSegment(Strip(EVENT_VPB, 5000, 6000));
    get->AddSegment(Strip(EVENT_VPB, 5000, 6000));  // identical: not added
    get->AddSegment(Strip(EVENT_VPB, 5000, 7000));  // same begin: goes before
    get->AddSegment(Strip(EVENT_VPB, 3000, 4000));
    get->AddSegment(Strip(EVENT_VPB, 9000, 9500));
    std::vector<SSegment> list;
    get->GetSegment(list, EVENT_VPB);
    EXPECT_EQ(Spans(list), (std::vector<std::pair<int, int>>{{3000, 4000}, {5000, 7000}, {5000, 6000}, {9000, 9500}}));
    EXPECT_EQ(hub->GetWndState(WND_SEGMENT), 1);
    EXPECT_EQ(receiver.refreshes, 0);

    // A type such as the fastest heart rate holds a single strip, so the second one takes the
    // place of the first.
    get->AddSegment(Strip(EVENT_FASTEST_HR, 100, 200));
    get->AddSegment(Strip(EVENT_FASTEST_HR, 300, 400));  // replaces
    get->GetSegment(list, EVENT_FASTEST_HR);
    EXPECT_EQ(Spans(list), (std::vector<std::pair<int, int>>{{300, 400}}));

    // The strip begins at the beat at 1000, where the RR of 200 samples gives 60 x 200 / 200 = 60
    // bpm.
    get->AddSegment(Strip(EVENT_SVPB, 1000, 1500, 0));  // heart rate from the nearest beat
    get->GetSegment(list, EVENT_SVPB);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].HeartRate, 60);

    EEventType type = EVENT_VT;
    // The lookup goes by the strip's begin. When none starts there the type is overwritten with 0,
    // so the earlier value EVENT_VT does not survive.
    get->GetSegmentType(12345, type);
    EXPECT_EQ(type, 0);
    get->GetSegmentType(9000, type);
    EXPECT_EQ(type, EVENT_VPB);

    // Type 0 stands for the strips of all types: four VPB, one fastest rate and one SVPB make six.
    get->GetSegment(list, static_cast<EEventType>(0));
    EXPECT_EQ(list.size(), 6u);
    std::vector<SSegment> moving = {Strip(EVENT_VPB, 3000, 4000)};
    get->ModifySegment(moving, EVENT_VT);
    // Two strips begin at 5000, so the end decides which one goes: 5000 to 7000 stays.
    get->DeleteSegment(Strip(EVENT_VPB, 5000, 6000));
    get->GetSegment(list, EVENT_VPB);
    EXPECT_EQ(Spans(list), (std::vector<std::pair<int, int>>{{5000, 7000}, {9000, 9500}}));
    get->GetSegment(list, EVENT_VT);
    EXPECT_EQ(Spans(list), (std::vector<std::pair<int, int>>{{3000, 4000}}));
    EXPECT_EQ(receiver.refreshes, 2);
    // The strip given has End 0 while the stored one ends at 4000, and it is still removed: the
    // list form does not compare the end, unlike the single form above.
    get->DeleteSegment(std::vector<SSegment>{Strip(EVENT_VT, 3000, 0)});  // list emptied: type dropped
    EXPECT_FALSE(store->GetSementRst()->HasKey(EVENT_VT));
}

// ---- Class edits and beat edits ----

TEST_F(DataGetTest, ClassChangeFlagsAndNotifies)
{
    // The return value is 0 only when the beat already has the class; then nothing is flagged and
    // nobody is called. A real change from V to N also marks the HRT and long-term HRV results as
    // out of date, since they depend on the beat classes.
    Seed({{1000, 200, TEMPLATE_V}, {1200, 200}});
    EXPECT_EQ(get->ModifyRTemplate(1200, TEMPLATE_N, true), 0);  // already N
    EXPECT_EQ(WindowFlags(), std::vector<int>(kHolterUpdateWnds, 0));
    EXPECT_EQ(receiver.refreshes, 0);

    EXPECT_EQ(get->ModifyRTemplate(1000, TEMPLATE_N, true), 1);
    EXPECT_EQ(hub->GetAnalysisState(ANALYSIS_HRT), 1);
    EXPECT_EQ(hub->GetWndState(WND_HRT), 1);
    EXPECT_EQ(hub->GetAnalysisState(ANALYSIS_HRV_LONG), 1);
    EXPECT_EQ(WindowFlags(), std::vector<int>(kHolterUpdateWnds, 1));
    EXPECT_EQ(receiver.refreshes, 1);
    EXPECT_EQ(get->ModifyRTemplate(1111, TEMPLATE_S, true), 1);  // no beat: 1, nothing else
    EXPECT_EQ(receiver.refreshes, 1);
    ExpectIndexesMatchBeats();
}

// The rule behind the numbers: the RR of a removed beat is added to that of the next, 200 + 200 =
// 400, and an inserted beat splits the next one's RR again. Inserting 1200 before 1400 leaves 400
// - 200 = 200 for the new beat and the distance 200 for the old one.
TEST_F(DataGetTest, ErasingAndInsertingKeepRRConsistent)
{
    Seed({{1000, 200}, {1200, 200}, {1400, 200}});
    get->ErasureRTemplate(1200, true);
    EXPECT_EQ(RR(1400), 400);
    EXPECT_EQ(receiver.refreshes, 1);
    ExpectIndexesMatchBeats();

    tagDecResult inserted;
    inserted.R = 1200;
    inserted.TemplateType = TEMPLATE_V;
    inserted.Channel = 2;
    get->AddRTemplate(inserted, 1400, true);
    EXPECT_EQ(RR(1200), 200);
    EXPECT_EQ(RR(1400), 200);
    ExpectIndexesMatchBeats();

    // At an R that already holds a beat nothing changes.
    const std::vector<int> before = AllR();
    tagDecResult twice;
    twice.R = 1200;
    twice.TemplateType = TEMPLATE_S;
    get->AddRTemplate(twice, 1400, false);
    EXPECT_EQ(AllR(), before);
    EXPECT_EQ(RR(1200), 200);
    EXPECT_EQ(RR(1400), 200);
    tagDecResult kept;
    ASSERT_TRUE(get->FindResult(kept, 1200));
    EXPECT_EQ(kept.TemplateType, TEMPLATE_V);
    ExpectIndexesMatchBeats();

    tagDecResult early;
    early.R = 1050;
    // The distance to 1200 is 150 of its RR of 200, so the new beat gets the remaining 50 and 1200
    // keeps 150.
    get->AddRTemplate(early, 1200, false);
    EXPECT_EQ(RR(1050), 50);
    EXPECT_EQ(RR(1200), 150);
    // Before a beat whose RR is shorter than the new distance, the new beat keeps that RR.
    get->GetDecResult(1400)->RR = 50;
    tagDecResult late;
    late.R = 1300;
    get->AddRTemplate(late, 1400, false);
    EXPECT_EQ(RR(1300), 50);
    EXPECT_EQ(RR(1400), 100);
    ExpectIndexesMatchBeats();

    // The indexes must be emptied along with the map, or they would still list beats that are
    // gone. A next beat of -1 means there is none: the first beat of all gets an RR of 800, a
    // later one its distance to the last beat, 5300 - 5000 = 300.
    Beats()->Clear();
    store->ClearTemplateClassify();
    store->ClearSubTemplateClassify();
    store->ClearTemplateClassifyChannel();
    tagDecResult first;
    first.R = 5000;
    get->AddRTemplate(first, -1, false);
    EXPECT_EQ(RR(5000), 800);
    tagDecResult second;
    second.R = 5300;
    get->AddRTemplate(second, -1, false);
    EXPECT_EQ(RR(5300), 300);
    ExpectIndexesMatchBeats();
}

TEST_F(DataGetTest, StretchDeletion)
{
    Seed({{1000, 200}, {1200, 200}, {1400, 200}, {1600, 200}, {1800, 200}});
    get->DeleteRTemplate(0, 1500, 3, false);  // 1500 is no beat: nothing
    EXPECT_EQ(AllR().size(), 5u);
    // Mode 3 deletes from the given beat to the end, 1600 and 1800 here; the first argument plays
    // no part in the result.
    get->DeleteRTemplate(0, 1600, 3, false);
    EXPECT_EQ(AllR(), (std::vector<int>{1000, 1200, 1400}));
    // Mode 1 takes the stretch between the beats nearest to both ends. 1190 leads to 1200, and
    // 1300, halfway between two beats, goes to the later one, 1400, so both are deleted.
    get->DeleteRTemplate(1190, 1300, 1, false);  // nearest beats 1200 .. 1400
    EXPECT_EQ(AllR(), (std::vector<int>{1000}));
    ExpectIndexesMatchBeats();
}

TEST_F(DataGetTest, SubTemplateEditsMoveOnlyBeatsOfTheClass)
{
    Seed({{1000, 200, TEMPLATE_N, 1}, {1200, 200, TEMPLATE_N, 1}, {1400, 200, TEMPLATE_N, 2},
          {1600, 200, TEMPLATE_V, 1}});
    // Only 1000 is of class N and subclass 1. 1400 has another subclass, 1600 another class, and
    // there is no beat at 9999; these are passed over without an error.
    std::vector<int> moving = {1000, 1400, 1600, 9999};
    get->ChangeClassifyRstForSelfTemplate(TEMPLATE_N, 1, 3, moving);
    std::map<int, std::vector<int>> classes;
    get->GetClassifyTemplate(classes, TEMPLATE_N);
    EXPECT_EQ(classes, (std::map<int, std::vector<int>>{{1, {1200}}, {2, {1400}}, {3, {1000}}}));
    // Renumbering is also limited to the class given, so the V beat 1600 keeps its subclass. With
    // 1200 gone, subclass 1 has no beats and disappears from the result.
    std::map<int, int> renumber = {{1200, 2}, {1600, 5}};
    get->ModifyRTemplateIndex(renumber, TEMPLATE_N);
    get->GetClassifyTemplate(classes, TEMPLATE_N);
    EXPECT_EQ(classes, (std::map<int, std::vector<int>>{{2, {1200, 1400}}, {3, {1000}}}));
    ExpectIndexesMatchBeats();
}

// The seed is fixed, so a failing step can be reached again with the same build. After each of
// 1000 random edits the indexes are compared with the beats, which catches faults that need a
// particular sequence of operations.
TEST_F(DataGetTest, RandomEditSequencesKeepEveryIndexInStep)
{
    std::mt19937 random(62);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Beat> beats;
    for (int r = 1000; r < 1000 + 200 * 120; r += 200)
        beats.push_back({r, 200, pick(0, 4), pick(0, 3), pick(0, 2)});
    Seed(beats);
    // With an AF stretch from 5000 to 9000 present, DeleteTemplateS has beats to work on.
    SPVCEvent af;
    af.Begin = 5000;
    af.End = 9000;
    store->GetAFEventRst()->AddKey(af.Begin, af);
    get->SetCurrentTemplateType(TEMPLATE_S);
    SCfgAna autoEdit;
    CEnvSingleton::Instance()->GetCfgAna(autoEdit);
    const SCfgAna original = autoEdit;
    autoEdit.ApbAutoEdit = 1;  // deletions re-evaluate the following beat
    CEnvSingleton::Instance()->SetCfgAna(autoEdit);
    // The configuration is shared with other tests, so a destructor puts it back, also when the
    // loop returns early after a failure.
    struct Restore {
        SCfgAna cfg;
        ~Restore() { CEnvSingleton::Instance()->SetCfgAna(cfg); }
    } restore{original};
    // One time in six, or when no beats are left, the position is arbitrary and mostly hits no
    // beat; otherwise it is a real one. Both the edits and their refusals get exercised.
    auto someR = [&]() {
        const std::vector<int> all = AllR();
        return all.empty() || pick(0, 5) == 0 ? pick(0, 30000) : all[static_cast<size_t>(pick(0, static_cast<int>(all.size()) - 1))];
    };
    for (int step = 0; step < 1000; ++step) {
        const int op = pick(0, 9);
        const auto type = static_cast<ETemplateType>(pick(0, 4));
        switch (op) {
        case 0: get->ModifyRTemplate(someR(), type, pick(0, 1) == 1); break;
        case 1: get->ModifyRTemplate(someR(), someR(), type); break;
        case 2: {
            std::map<int, ETemplateType> changes = {{someR(), type}, {someR(), TEMPLATE_V}};
            get->ModifyRTemplate(changes, false);
            break;
        }
        case 3: get->ErasureRTemplate(someR(), false); break;
        case 4: {
            std::vector<int> list = {someR(), someR(), someR()};
            get->DeleteRTemplate(list, false);
            break;
        }
        case 5: {
            tagDecResult beat;
            // One time in three the new beat lands exactly on the chosen position, so inserting
            // onto an existing beat is tried as well.
            beat.R = someR() + (pick(0, 2) == 0 ? 0 : pick(-150, 150));  // at times onto a beat
            beat.TemplateType = type;
            beat.Channel = static_cast<uint8_t>(pick(0, 2));
            int next = -1;
            Beats()->FindAfter(beat.R, &next, nullptr);
            // One time in five the next beat passed is a random position instead of the true
            // follower; the indexes must stay in step even then.
            get->AddRTemplate(beat, pick(0, 4) == 0 ? someR() : next, false);
            break;
        }
        case 6: {
            std::vector<int> list = {someR(), someR(), someR()};
            get->ChangeClassifyRstForSelfTemplate(type, pick(0, 3), pick(0, 3), list);
            break;
        }
        case 7: {
            std::map<int, int> changes = {{someR(), pick(0, 4)}, {someR(), pick(0, 4)}};
            get->ModifyRTemplateIndex(changes, type);
            break;
        }
        case 8: get->DeleteTemplateS(); break;
        case 9: get->DeleteRTemplate(someR(), someR(), pick(1, 4), false); break;
        }
        ExpectIndexesMatchBeats();
        // The first mismatch ends the test, because later steps would only repeat it; the step and
        // operation number say where it arose.
        if (HasFailure()) {
            ADD_FAILURE() << "after step " << step << ", operation " << op;
            return;
        }
        // Deletions would soon empty the map, so one beat beyond 40000 is added whenever fewer
        // than 20 remain. Seeding also rebuilds the indexes from the current beats.
        if (Beats()->GetSize() < 20)
            Seed({{pick(40000, 50000), 200, pick(0, 4), pick(0, 3), pick(0, 2)}});
    }
}

// The borders of the episode belong to it: 1000 lies on its begin and becomes normal like 1200.
// The V beat at 1400 keeps its class and the S beat at 1600 lies outside. Two beats change, but
// there is one refresh, and the AF window is not flagged.
TEST_F(DataGetTest, SupraventricularBeatsInsideAFBecomeNormal)
{
    Seed({{1000, 200, TEMPLATE_S}, {1200, 200, TEMPLATE_S}, {1400, 200, TEMPLATE_V}, {1600, 200, TEMPLATE_S}});
    SPVCEvent af;
    af.Begin = 1000;
    af.End = 1400;
    store->GetAFEventRst()->AddKey(af.Begin, af);
    get->DeleteTemplateS();
    std::vector<int> s;
    get->GetTemplateRPos(s, TEMPLATE_S);
    EXPECT_EQ(s, (std::vector<int>{1600}));
    EXPECT_EQ(hub->GetWndState(WND_AF), 0);
    EXPECT_EQ(hub->GetWndState(WND_TEMPLATE), 1);
    EXPECT_EQ(receiver.refreshes, 1);
    ExpectIndexesMatchBeats();
}

// ---- The temporary beat file ----

class TempFileTest : public DataGetTest {
protected:
    std::string TempPath() const { return (home / "0001.QRS").string(); }
    // The count word and the number of records are set separately, so a file can claim more or
    // fewer records than it holds.
    void WriteRaw(const std::string& path, int32_t count, int records)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&count), 4);
        std::vector<char> record(sizeof(tagDecResult), 1);
        for (int i = 0; i < records; ++i)
            out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
};

// The layout is a 4-byte count followed by the raw records: 4 + 3 x 84 = 256 bytes. A change to
// the size of tagDecResult breaks this number and the reading of files already written.
TEST_F(TempFileTest, ThreeBeatsMakeTwoHundredFiftySixBytesAndReadBackWhole)
{
    // The older file holds nine records, so a save that did not cut it short would leave more than
    // 256 bytes.
    WriteRaw(TempPath(), 9, 9);  // an older, longer file of that name
    Seed({{1000, 200, TEMPLATE_V, 2, 1}, {1200, 200}, {1400, 200, TEMPLATE_S}});
    tagDecResult* measured = nullptr;
    ASSERT_TRUE(Beats()->FindKey(1200, &measured));
    measured->QT = 380;
    measured->STLevel[3] = -42;
    get->SaveQRSToTempFile();
    ASSERT_EQ(std::filesystem::file_size(TempPath()), 256u);

    std::vector<tagDecResult> saved;
    for (int r : AllR()) {
        tagDecResult beat;
        get->FindResult(beat, r);
        saved.push_back(beat);
    }
    Beats()->Clear();
    // The beat at 7 must vanish on reading, which shows that the file replaces the map instead of
    // being merged into it.
    Seed({{7, 7}});
    get->ReadQRSFromTempFile(TempPath());
    // Reading uses the file up. It flags each window but leaves the refresh to the caller.
    EXPECT_FALSE(std::filesystem::exists(TempPath()));
    ASSERT_EQ(AllR(), (std::vector<int>{1000, 1200, 1400}));
    for (const tagDecResult& beat : saved) {
        tagDecResult read;
        ASSERT_TRUE(get->FindResult(read, beat.R));
        // Whole records are compared byte for byte, so measured values such as QT and the ST
        // levels are covered without naming each field.
        EXPECT_EQ(std::memcmp(&read, &beat, sizeof beat), 0) << beat.R;
    }
    EXPECT_EQ(WindowFlags(), std::vector<int>(kHolterUpdateWnds, 1));
    EXPECT_EQ(receiver.refreshes, 0);
}

TEST_F(TempFileTest, ForeignShortOrLyingFilesChangeNothing)
{
    Seed({{1000, 200}, {1200, 200}});
    const std::filesystem::path elsewhere = home / "other";
    std::filesystem::create_directories(elsewhere);
    // Each case pairs a path with a claimed and a real number of records. The file is taken only
    // if it is the recording's own and holds the records it claims; INT32_MAX records would also
    // overflow a size computed in 32 bits.
    struct Case {
        const char* name;
        std::string path;
        int32_t count;
        int records;
    };
    const std::vector<Case> cases = {
        {"foreign path", (elsewhere / "0001.QRS").string(), 1, 1},
        {"foreign name beside", (home / "notes.txt").string(), 1, 1},
        {"count beyond the records", TempPath(), 5, 3},
        {"negative count", TempPath(), -1, 2},
        {"huge count", TempPath(), INT32_MAX, 1},
        {"shorter than the count word", TempPath(), 0, 0},
    };
    for (const Case& c : cases) {
        // WriteRaw always writes the full count word, so the two-byte file has to be made here.
        if (std::string(c.name) == "shorter than the count word")
            std::ofstream(c.path, std::ios::binary | std::ios::trunc).write("ab", 2);
        else
            WriteRaw(c.path, c.count, c.records);
        // A refused file must be neither deleted nor altered, since it may belong to someone else;
        // existence and size are checked after each attempt.
        const auto size = std::filesystem::file_size(c.path);
        get->ReadQRSFromTempFile(c.path);
        EXPECT_EQ(AllR(), (std::vector<int>{1000, 1200})) << c.name;
        ASSERT_TRUE(std::filesystem::exists(c.path)) << c.name;
        EXPECT_EQ(std::filesystem::file_size(c.path), size) << c.name;
        std::filesystem::remove(c.path);
    }
    get->ReadQRSFromTempFile(TempPath());  // no file at all
    EXPECT_EQ(AllR(), (std::vector<int>{1000, 1200}));

    // The own file reached by another spelling of its path is the own file.
    get->SaveQRSToTempFile();
    // The folder "other" made above has to exist for the ".." in this path to resolve on each
    // platform.
    get->ReadQRSFromTempFile((home / "other" / ".." / "0001.QRS").string());
    EXPECT_FALSE(std::filesystem::exists(TempPath()));

    Beats()->Clear();
    // The file present beforehand keeps its one record, so saving an empty map neither truncates
    // nor removes it.
    WriteRaw(TempPath(), 1, 1);
    get->SaveQRSToTempFile();  // an empty beat map writes nothing
    EXPECT_EQ(std::filesystem::file_size(TempPath()), 4u + sizeof(tagDecResult));
    get->DeleteTempFile();
    EXPECT_FALSE(std::filesystem::exists(TempPath()));
}

// ---- Template waves ----

// The temporary file is named from the recording's own file name: a dot in a folder name, or no
// dot at all, never names a file in another folder.
TEST(TempBeatFileName, TakesTheDotOfTheFileNameOnly)
{
    // Both slashes count as folder separators, and only the last dot of the file name is replaced.
    // An empty path stays empty, so a recording without a path does not give a file called .QRS.
    const struct {
        const char* data;
        const char* temp;
    } cases[] = {
        {"/case/a.b/rec.dat", "/case/a.b/rec.QRS"},
        {"/case/ecg.2.dat", "/case/ecg.2.QRS"},
        {"/case/a.b/rec", "/case/a.b/rec.QRS"},
        {"rec", "rec.QRS"},
        {"C:\\a.b\\rec", "C:\\a.b\\rec.QRS"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHolterDataGetSingleton::TempBeatFileName(c.data), c.temp) << c.data;
}

// Up to 500 positions make one chunk, even with none or with many processors. Beyond that there
// are two chunks per processor, limited to the 64 overlay maps: 4 give 8, 32 give 64, and 40 would
// give 80 but are cut to 64.
TEST(TemplateChunks, CountFollowsBeatsAndProcessorsUpToTheMaps)
{
    struct Case {
        int positions, processors, chunks;
    };
    for (const Case& c : std::vector<Case>{{0, 4, 1}, {500, 4, 1}, {500, 40, 1}, {501, 4, 8}, {501, 1, 2},
                                           {100000, 32, 64}, {501, 40, 64}, {100000, 1000, 64}})
        EXPECT_EQ(holter_engine::TemplateChunkCount(c.positions, c.processors), c.chunks)
            << c.positions << " positions, " << c.processors << " processors";
}

class WaveTest : public DataGetTest {
protected:
    // A 3-channel recording: channel c of frame k holds c x 1000 + k % 500.
    void WriteRecording(int frames)
    {
        std::ofstream out(dataPath, std::ios::binary | std::ios::trunc);
        for (int k = 0; k < frames; ++k)
            for (int c = 0; c < 3; ++c) {
                // The value tells channel and frame apart: 1170 can only come from channel 1 at a
                // frame such as 170. Expected samples can thus be worked out from a position
                // alone.
                const int16_t sample = static_cast<int16_t>(c * 1000 + k % 500);
                out.write(reinterpret_cast<const char*>(&sample), 2);
            }
    }
    // Repeats the conversion from sample to display units, with the same float and double steps
    // and the final cut to int, so that rounding agrees. The size per millimetre has to be set
    // first.
    static int Display(int sample)
    {
        velmora_def::CSizeF perMM;
        CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMM);
        return static_cast<int>(static_cast<double>(static_cast<float>(sample) * 10.0) * perMM.cy / 100);
    }
};

// The fraction 0.3 is the part of the window before the beat: with length 100 the window for 200
// starts at frame 170. For 390 it starts at 360, so index 39 is frame 399, the last one, and index
// 40 is already zero.
TEST_F(WaveTest, WindowStartsAtTheRecordingStartAndUsesTheLowPass)
{
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);
    HolterOverlayMap missing;
    get->ReadMultiWaveData(missing, WAVE_II, {10}, 5, nullptr, nullptr, 0.3f);
    EXPECT_EQ(missing[10], std::vector<int16_t>(5, 0));
    EXPECT_FALSE(std::filesystem::exists(dataPath));  // a missing recording is not created
    WriteRecording(400);
    // The entry for 1 is old content; a size of 3 afterwards shows that the map was emptied first.
    HolterOverlayMap out = {{1, {1}}};
    get->ReadMultiWaveData(out, WAVE_II, {10, 200, 390}, 100, nullptr, nullptr, 0.3f);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[10].front(), Display(1000));        // frame 0: 10 - 30 is before the start
    EXPECT_EQ(out[200].front(), Display(1000 + 170));
    EXPECT_EQ(out[390][39], Display(1000 + 399));     // the last frame of the file
    EXPECT_EQ(out[390][40], 0);                        // past the end: zeros
    EXPECT_EQ(Calls("low_pass_filterHolter"), 0);

    SFilterCfg filter;
    filter.LowPassFilter = 2;
    get->SetSFilterCfg(filter);
    // Ten samples put the start at 200 - 3 = 197. WAVE_III is channel 2, hence 2000, and the
    // further 1000 is what the scripted filter adds. It is called once per sample, ten times in
    // all.
    get->ReadMultiWaveData(out, WAVE_III, {200}, 10, nullptr, nullptr, 0.3f);
    EXPECT_EQ(out[200].front(), Display(2000 + 197 + 1000));
    EXPECT_EQ(Calls("low_pass_filterHolter"), 10);
}

TEST_F(WaveTest, LoadSplitsIntoChunksAndReportsProgress)
{
    WriteRecording(2000);
    holter_engine::SetTemplateLoadProcessors(4);
    std::vector<int> positions;
    for (int i = 0; i < 501; ++i)
        positions.push_back(100 + 3 * i);
    EWaveType lead = WAVE_I;
    int length = 20;
    get->LoadTemplateWaveData(&lead, &length, &positions, this, &enginetest::RecordProgress);
    ASSERT_EQ(get->GetTemplateChunkCount(), 8);
    HolterOverlayMap* overlay = get->GetTemplateOverlayWaveData();
    // 501 positions over 8 chunks are rounded up to 63 each; seven full chunks take 441 and leave
    // 60 for the last. Each overlay map holds the waves of the chunk with the same number.
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(get->GetTemplateChunk(c).size(), c < 7 ? 63u : 60u) << c;
        EXPECT_EQ(overlay[c].size(), get->GetTemplateChunk(c).size()) << c;
    }

    // A second load first clears the maps (0 .. 20 %), then reads (20 .. 100 %).
    Reports().clear();
    get->LoadTemplateWaveData(&lead, &length, &positions, this, &enginetest::RecordProgress);
    // One report for each of the 8 maps cleared, then one for each of the 501 positions read.
    ASSERT_EQ(Reports().size(), 8u + 501u);
    int previous = 0;
    int finished = 0;
    for (size_t i = 0; i < Reports().size(); ++i) {
        const auto& report = Reports()[i];
        EXPECT_EQ(report.context, this);
        EXPECT_GE(report.percent, previous);
        previous = report.percent;
        // The state is 1 only in the final report, so the sum must be exactly 1, however many
        // chunks finish.
        finished += report.state;
        if (i < 8) {
            EXPECT_LE(report.percent, 20);
        }
    }
    EXPECT_EQ(Reports()[7].percent, 20);
    EXPECT_EQ(Reports().back().percent, 100);
    EXPECT_EQ(Reports().back().state, 1);
    EXPECT_EQ(finished, 1);

    // 40 processors: never more chunks than maps.
    holter_engine::SetTemplateLoadProcessors(40);
    get->LoadTemplateWaveData(&lead, &length, &positions, nullptr, nullptr);
    EXPECT_EQ(get->GetTemplateChunkCount(), 64);
    size_t loaded = 0;
    for (int c = 0; c < 64; ++c)
        loaded += overlay[c].size();
    EXPECT_EQ(loaded, 501u);

    Reports().clear();
    get->ClearTemplateWaveData(this, &enginetest::RecordProgress);
    for (int c = 0; c < 64; ++c)
        EXPECT_TRUE(overlay[c].empty());
    // The number of reports is one more than the 501 waves held, and the last one carries state 1
    // and 100 percent.
    ASSERT_EQ(Reports().size(), 502u);
    EXPECT_EQ(Reports().back(), (enginetest::ProgressReport{this, 1, 100}));
}

TEST_F(WaveTest, ClassEditsReachTheOverlay)
{
    WriteRecording(2000);
    Seed({{300, 200, TEMPLATE_S}, {500, 200, TEMPLATE_S}, {700, 200}});
    // An edit touches the overlay when its class is the one shown, S here, and the change flag is
    // set; both are prepared before the edits.
    get->SetCurrentTemplateType(TEMPLATE_S);
    std::vector<int> positions = {300, 500};
    EWaveType lead = WAVE_I;
    int length = 20;
    get->LoadTemplateWaveData(&lead, &length, &positions, nullptr, nullptr);
    get->SetSubTemplateChangeRFlag(true);
    get->ModifyRTemplate(500, TEMPLATE_N, false);  // moved out of the shown class
    get->ModifyRTemplate(700, TEMPLATE_S, false);  // moved in
    get->SetSubTemplateChangeRFlag(false);
    HolterOverlayMap* overlay = get->GetTemplateOverlayWaveData();
    EXPECT_EQ(overlay[0].count(500), 0u);
    // The chunk list must drop 500 together with its wave, or the two would no longer match. The
    // chunk holds just the loaded position that is still S.
    EXPECT_EQ(get->GetTemplateChunk(0), (std::vector<int>{300}));
}

// Loads from several threads at once, and a clear among them, never touch the maps together:
// each load holds the wave lock (run under ThreadSanitizer to see it).
TEST_F(WaveTest, ConcurrentLoadsSerialise)
{
    WriteRecording(4000);
    holter_engine::SetTemplateLoadProcessors(2);
    std::vector<int> positions;
    // The last position is 100 + 6 x 599 = 3694, inside the 4000 frames, and 600 positions are
    // enough to split the load into several chunks.
    for (int i = 0; i < 600; ++i)
        positions.push_back(100 + 6 * i);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([this, &positions] {
            // Lead and length are passed by address, so each thread has its own; the list of
            // positions is shared by the loads.
            EWaveType lead = WAVE_II;
            int length = 40;
            get->LoadTemplateWaveData(&lead, &length, &positions, nullptr, nullptr);
        });
    threads.emplace_back([this] { get->ClearTemplateWaveData(nullptr, nullptr); });
    for (std::thread& thread : threads)
        thread.join();
    // The clear may have run last and left the maps empty. One more load after the joins makes the
    // result certain: 600 waves in 2 x 2 = 4 chunks.
    EWaveType lead = WAVE_II;
    int length = 40;
    get->LoadTemplateWaveData(&lead, &length, &positions, nullptr, nullptr);
    HolterOverlayMap* overlay = get->GetTemplateOverlayWaveData();
    size_t loaded = 0;
    for (int c = 0; c < kHolterOverlayMaps; ++c)
        loaded += overlay[c].size();
    EXPECT_EQ(loaded, positions.size());
    EXPECT_EQ(get->GetTemplateChunkCount(), 4);
}

}  // namespace
