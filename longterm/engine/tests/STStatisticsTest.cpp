// The ST statistics step over the result store: episodes and hours from the beat map, the
// user's corrections across runs, the example strips, clock hours, and an empty beat map.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterSTStatistics.h>
#include <HolterEngine/HolterUpdate.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::Beats;
using enginetest::Reports;

constexpr int kStStatsRate = 100;
constexpr int32_t kStStatsDay = 45000;

CVelmoraDateTime StStatsAt(int hour, int minute)
{
    return CVelmoraDateTime(CVelmoraDateTime::MakeTime(kStStatsDay, (hour * 60 + minute) * 60 * 1000), 0);
}

// A run of beats one second apart with the same levels on channels 0, 1 and 2.
struct Stretch {
    int Beats;
    int Levels[3];
};

class STStatisticsTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        store = CHolterDataManager::GetInstance();
        store->ClearSTEventRst();
        store->ClearUserAddEventRst();
        store->ClearUserDelEventRst();
        store->ClearSegmentRst();
        store->ClearTIBHourInfo();
        SRecordInfo record;
        record.SampleRate = kStStatsRate;
        record.LeadType = 3;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
        CPatientManager::GetPatientInInstance()->SetBeginTime(StStatsAt(10, 0));
        CEnvSingleton::Instance()->SetCfgST(SCfgST{});
        CEnvSingleton::Instance()->SetCfgAna(SCfgAna{});
        counts = SAutoSaveSegmentCnt{};
        counts.nSTup = 10;
        counts.nSTdown = 10;
        CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
        CHolterUpdate::ReleaseObject();
        CHolterDataGetSingleton::ReleaseObject();
        edits = CHolterDataGetSingleton::GetInstance();
        ASSERT_NE(edits, nullptr);
    }
    void TearDown() override
    {
        CHolterDataGetSingleton::ReleaseObject();
        CHolterUpdate::ReleaseObject();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        store->ClearSTEventRst();
        store->ClearUserAddEventRst();
        store->ClearUserDelEventRst();
        store->ClearSegmentRst();
        store->ClearTIBHourInfo();
        ScriptedLibraryTest::TearDown();
    }

    // Beats from R 100 on, one second apart.
    void Beat(const std::vector<Stretch>& runs)
    {
        int index = 0;
        for (const Stretch& run : runs)
            for (int i = 0; i < run.Beats; ++i, ++index) {
                tagDecResult beat;
                beat.R = kStStatsRate + index * kStStatsRate;
                beat.RR = kStStatsRate;
                for (int c = 0; c < 3; ++c)
                    beat.STLevel[c] = static_cast<int16_t>(run.Levels[c]);
                Beats()->AddKey(beat.R, beat);
            }
    }
    static int RAt(int index) { return kStStatsRate + index * kStStatsRate; }

    // channel -> episodes, in map order.
    std::vector<std::pair<int, SSTEvent>> Episodes()
    {
        std::vector<std::pair<int, SSTEvent>> out;
        int channel = 0;
        CHolterMapData<SSTEvent>* episodes = nullptr;
        for (int c = 0; store->GetSTEventRst()->GetAt(c, &channel, &episodes); ++c) {
            SSTEvent* episode = nullptr;
            for (int i = 0; episodes->GetAt(i, nullptr, &episode); ++i)
                out.emplace_back(channel, *episode);
        }
        return out;
    }
    std::vector<STIBHourInfo> Hours()
    {
        std::vector<STIBHourInfo> out;
        STIBHourInfo* hour = nullptr;
        for (int i = 0; store->GetTIBHourInfo()->GetAt(i, nullptr, &hour); ++i)
            out.push_back(*hour);
        return out;
    }
    void RunStep(CHolterSTStatistics& statistics)
    {
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }

    CHolterDataManager* store = nullptr;
    CHolterDataGetSingleton* edits = nullptr;
    SAutoSaveSegmentCnt counts{};
};

}  // namespace

// Channel 0 holds a depression in each of two clock hours, channel 1 one elevation; channel 2
// stays level. Every figure follows from levels that are constant within each run.
TEST_F(STStatisticsTest, EpisodesHoursAndBurdensOfARecording)
{
    Beat({{5, {0, 0, 0}},
          {61, {-20, 30, 0}},     // beats 5..65
          {3595, {0, 0, 0}},      // beats 66..3660: the next clock hour begins at beat 3599
          {70, {-40, 0, 0}},      // beats 3661..3730
          {10, {0, 0, 0}}});
    CHolterSTStatistics statistics;
    statistics.SetProgressFnCallBack(&enginetest::RecordProgress);
    RunStep(statistics);

    const auto episodes = Episodes();
    ASSERT_EQ(episodes.size(), 3u);
    EXPECT_EQ(episodes[0].first, 0);
    EXPECT_EQ(episodes[0].second.Type, 31);
    EXPECT_EQ(episodes[0].second.Begin, RAt(5));
    EXPECT_EQ(episodes[0].second.End, RAt(65));
    EXPECT_EQ(episodes[0].second.STLevel, -20);
    EXPECT_EQ(episodes[0].second.HeartRate, 60);  // 61 beats one second apart: 60 intervals, 60 bpm
    EXPECT_EQ(episodes[0].second.Channel, 0);
    EXPECT_EQ(episodes[1].second.Begin, RAt(3661));
    EXPECT_EQ(episodes[1].second.STLevel, -40);
    EXPECT_EQ(episodes[2].first, 1);
    EXPECT_EQ(episodes[2].second.Type, 30);
    EXPECT_EQ(episodes[2].second.STBurden, 0);  // elevations carry no burden

    // The first episode's walk ends at once in the hour its begin opened (median 20 there);
    // the second opens the next hour with its first window and ends at its second one.
    EXPECT_EQ(episodes[0].second.STBurden, 20);
    EXPECT_EQ(episodes[1].second.STBurden, 2 * 40);
    const auto hours = Hours();
    ASSERT_EQ(hours.size(), 4u);
    EXPECT_EQ(hours[0].Position, RAt(5));
    EXPECT_EQ(hours[0].Burden[0], 20);
    EXPECT_EQ(hours[1].Position, RAt(3661));
    EXPECT_EQ(hours[1].Burden[0], 2 * 40);
    EXPECT_EQ(hours[1].Burden[1], 0);
    EXPECT_EQ(hours[2].Position, 0);  // average per hour record
    EXPECT_EQ(hours[2].Burden[0], (20 + 80) / 2);
    EXPECT_EQ(hours[3].Position, 0);  // totals
    EXPECT_EQ(hours[3].Burden[0], 20 + 80);

    // One final report, last; the percentages never go back.
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().state, kHolterStepFinished);
    EXPECT_EQ(Reports().back().percent, 100);
    int finished = 0;
    for (size_t i = 0; i < Reports().size(); ++i) {
        finished += Reports()[i].state == kHolterStepFinished;
        if (i > 0) {
            EXPECT_GE(Reports()[i].percent, Reports()[i - 1].percent);
        }
    }
    EXPECT_EQ(finished, 1);

    // A second run, started through the ST event map, gives the same tables, not sums.
    Reports().clear();
    statistics.Update(store->GetSTEventRst());
    EXPECT_EQ(Episodes().size(), 3u);
    EXPECT_EQ(Hours().size(), 4u);
    EXPECT_EQ(Hours()[3].Burden[0], 100);
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().state, kHolterStepFinished);
}

// The user deletes one found episode and adds one the search cannot find; both corrections
// hold through every later run of the same step.
TEST_F(STStatisticsTest, UserCorrectionsHoldThroughNewRuns)
{
    Beat({{5, {0, 0, 0}}, {61, {-20, 0, 0}}, {300, {0, 0, 0}}, {61, {-30, 30, 0}}, {5, {0, 0, 0}}});
    CHolterSTStatistics statistics;
    RunStep(statistics);
    auto episodes = Episodes();
    ASSERT_EQ(episodes.size(), 3u);
    ASSERT_EQ(episodes[2].first, 1);

    SSTEvent deleted = episodes[0].second;
    edits->DeleteSTEvent(deleted, 0);
    SSTEvent only = episodes[2].second;  // channel 1's only episode: the channel goes
    edits->DeleteSTEvent(only, 0);
    SSTEvent added;
    added.Type = 31;
    added.Begin = RAt(100);
    added.End = RAt(200);
    added.STLevel = -37;
    added.Channel = 2;
    edits->InsertSTEvent(added, 0);

    for (int run = 0; run < 3; ++run) {
        RunStep(statistics);
        episodes = Episodes();
        ASSERT_EQ(episodes.size(), 2u) << "run " << run;
        EXPECT_EQ(store->GetSTEventRst()->GetSize(), 2) << "channels 0 and 2 only";
        EXPECT_EQ(episodes[0].first, 0);
        EXPECT_EQ(episodes[0].second.Begin, RAt(366));  // the one the user kept
        EXPECT_EQ(episodes[1].first, 2);
        EXPECT_EQ(episodes[1].second.Begin, RAt(100));
        EXPECT_EQ(episodes[1].second.End, RAt(200));
        EXPECT_EQ(episodes[1].second.STLevel, -37);
        EXPECT_EQ(episodes[1].second.Channel, 2);
        EXPECT_EQ(episodes[1].second.Type, 31);
    }
    // The added copy is logged once, however often it came back.
    CHolterVectorData<SEvent>* logged = nullptr;
    ASSERT_TRUE(store->GetUserAddEventRst()->FindKey(31, &logged));
    EXPECT_EQ(logged->GetSize(), 1);
}

// Strips: elevations and depressions each up to their own count, over all channels in map
// order, with the layout words the strip printing expects.
TEST_F(STStatisticsTest, StripsUpToTheSetCounts)
{
    struct Case {
        int Up, Down;
        std::vector<int> ElevationChannels;  // channel of each elevation strip, in begin order
        std::vector<int> DepressionBegins;
    };
    const Case cases[] = {
        {0, 1, {}, {RAt(5)}},
        {1, 0, {1}, {}},
        {5, 5, {1, 1}, {RAt(5), RAt(5), RAt(366)}},
    };
    // Channel 0: depressions at beats 5 and 366; channel 1: elevations at 5 and 366;
    // channel 2: a depression at 5.
    Beat({{5, {0, 0, 0}}, {61, {-20, 30, -20}}, {300, {0, 0, 0}}, {61, {-20, 30, 0}}, {5, {0, 0, 0}}});
    for (const Case& c : cases) {
        store->ClearSegmentRst();
        counts.nSTup = c.Up;
        counts.nSTdown = c.Down;
        CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
        CHolterSTStatistics statistics;
        RunStep(statistics);
        std::vector<SSegment> ups, downs;
        edits->GetSegment(ups, EVENT_ST_ELEVATION);
        edits->GetSegment(downs, EVENT_ST_DEPRESSION);
        EXPECT_EQ(ups.size(), c.ElevationChannels.size()) << c.Up;
        std::vector<int> begins;
        for (const SSegment& s : downs) {
            begins.push_back(s.Begin);
            EXPECT_EQ(s.Text, "");
            EXPECT_EQ(s.End, s.Begin + 60 * kStStatsRate);
            EXPECT_EQ(s.HeartRate, 60);  // the episode's rate over its intervals
            EXPECT_EQ(s.LayoutWord, 2);
            EXPECT_EQ(s.LayoutValue1, 10);
            EXPECT_EQ(s.LayoutValue2, 8);
            EXPECT_EQ(s.ExactPosition, 0);
        }
        // Two channels' strips of the same stretch are one strip to the store.
        std::vector<int> expected = c.DepressionBegins;
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(begins, expected) << c.Down;
    }
}

TEST_F(STStatisticsTest, AnEmptyBeatMapEmptiesEventsAndHoursButKeepsTheBackup)
{
    Beat({{5, {0, 0, 0}}, {61, {-20, 0, 0}}, {5, {0, 0, 0}}});
    CHolterSTStatistics statistics;
    RunStep(statistics);
    ASSERT_EQ(Episodes().size(), 1u);
    Beats()->Clear();
    RunStep(statistics);
    EXPECT_TRUE(Episodes().empty());
    EXPECT_TRUE(Hours().empty());
    ASSERT_EQ(statistics.BackUp().size(), 1u);
    EXPECT_EQ(statistics.BackUp().at(0).count(RAt(5)), 1u);
    // A single beat finds nothing either.
    Beat({{1, {-20, 0, 0}}});
    RunStep(statistics);
    EXPECT_TRUE(Episodes().empty());
}

TEST(STStatisticsHours, SameClockHour)
{
    struct Case {
        int Hour, Minute;
        int R1, R2;
        bool Same;
    };
    const Case cases[] = {
        {10, 0, 0, 3599 * kStStatsRate, true},
        {10, 0, 0, 3600 * kStStatsRate, false},
        {10, 59, 0, 59 * kStStatsRate, true},
        {10, 59, 0, 60 * kStStatsRate, false},
        {23, 30, 0, 1800 * kStStatsRate, false},                  // midnight
        {23, 30, 1800 * kStStatsRate, 1800 * kStStatsRate + 1, true},    // 00:00 both
        {23, 30, 0, 24 * 3600 * kStStatsRate, true},              // the same hour a day later
    };
    for (const Case& c : cases) {
        CHolterSTStatistics statistics;
        SRecordInfo record;
        record.SampleRate = kStStatsRate;
        statistics.SetRecordInfo(record);
        statistics.SetBeginTime(StStatsAt(c.Hour, c.Minute));
        EXPECT_EQ(statistics.RPointInSameHour(c.R1, c.R2), c.Same) << c.Hour << ":" << c.Minute << " " << c.R2;
    }
}
