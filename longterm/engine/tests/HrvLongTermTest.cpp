// The long-term HRV runner against the scripted library: where 5-minute segments close, which
// segments are kept, the NN intervals in milliseconds, which period a segment belongs to, that
// each period is handed only its own segments, and what stays empty when nothing can be analysed.
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/HolterDataManager.h>

#include "HrvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enginetest::kHour;

struct LongCall {
    std::vector<int32_t> intervals;
    std::vector<int32_t> counts;
};

class HrvLongTermTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        enginetest::SetDayWindow(28800000, 79200000);
        enginetest::OpenHrvCase(256, 12 * kHour);
    }
    void TearDown() override
    {
        enginetest::CloseHrvCase();
        enginetest::SetDayWindow(28800000, 79200000);
        for (auto* v : {Whole(), Day(), Night()})
            v->Clear();
        ScriptedLibraryTest::TearDown();
    }
    static CHolterVectorData<HCCHRV_Out_Parameter>* Whole()
    {
        return CHolterDataManager::GetInstance()->GetHRVAllTimeRst();
    }
    static CHolterVectorData<HCCHRV_Out_Parameter>* Day()
    {
        return CHolterDataManager::GetInstance()->GetHRVDayTimeRst();
    }
    static CHolterVectorData<HCCHRV_Out_Parameter>* Night()
    {
        return CHolterDataManager::GetInstance()->GetHRVNeightTimeRst();
    }
    // Call `index` of HCCHRVAnalyse as the scripted library kept it.
    LongCall Call(int index)
    {
        std::vector<int32_t> nn(200000), segments(1000);
        int segmentCount = 0;
        const int n = fake.Function<int (*)(int, int32_t*, int, int32_t*, int, int*)>("FakeZipLongHrvCall")(
            index, nn.data(), static_cast<int>(nn.size()), segments.data(), static_cast<int>(segments.size()),
            &segmentCount);
        if (n < 0)
            return {};
        nn.resize(static_cast<size_t>(n));
        segments.resize(static_cast<size_t>(segmentCount));
        return {nn, segments};
    }
    static long Run(CHolterHRVAnalyse& runner)
    {
        runner.InitParam();
        return runner.Analyse();
    }
};

}  // namespace

TEST_F(HrvLongTermTest, SegmentsCloseAtTheFirstBeatPastFiveMinutesAndNeed125Intervals)
{
    // 600 samples apart at 256 Hz: 128 beats a segment. The first segment holds the intervals
    // of beats 1..128 (beat 129 closes it and belongs to the next). Ventricular beats early in
    // it take intervals away: V at 1 and 2 leaves 125, V at 1 and 3 leaves 124.
    struct Case {
        std::vector<int> ventricular;
        std::vector<int> counts;  // of the kept segments
    };
    const Case cases[] = {
        {{}, {128, 128, 128, 128}},
        {{1, 2}, {125, 128, 128, 128}},
        {{1, 3}, {128, 128, 128}},
    };
    for (const Case& c : cases) {
        enginetest::Beats()->Clear();
        for (int i = 0; i < 4 * 128 + 10; ++i) {
            bool v = false;
            for (int k : c.ventricular)
                v = v || k == i;
            enginetest::AddBeat(600 * i, 600, v ? TEMPLATE_V : TEMPLATE_N);
        }
        CHolterHRVAnalyse runner;
        ASSERT_EQ(Run(runner), 0);
        // Four closed segments; the fifth is still open at the end and dropped.
        EXPECT_EQ(runner.GetWhole().Counts, std::vector<int>(c.counts.begin(), c.counts.end()));
        ASSERT_EQ(Whole()->GetSize(), 1);
        HCCHRV_Out_Parameter* record = nullptr;
        Whole()->GetAt(0, nullptr, &record);
        int total = 0;
        for (int n : c.counts)
            total += n;
        EXPECT_EQ(record->SDNN, static_cast<float>(total));  // what the library was given
        EXPECT_EQ(runner.GetWhole().Intervals.front(), 2343);  // 600 samples at 256 Hz
    }
}

TEST_F(HrvLongTermTest, IntervalsAreWholeMillisecondsBetweenTwoNormalBeats)
{
    // RR 205 samples at 256 Hz is 800.78 ms: 800. N, V, N: neither the V nor the N after it
    // gives an interval.
    int r = 0;
    for (int i = 0; i < 450; ++i, r += 205)
        enginetest::AddBeat(r, 205, i == 10 ? TEMPLATE_V : TEMPLATE_N);
    CHolterHRVAnalyse runner;
    Run(runner);
    ASSERT_FALSE(runner.GetWhole().Counts.empty());
    // The first segment closes at the first beat after the one at or past 76800 (beat 375):
    // beats 1..375 give 375 intervals, less the V and the beat after it.
    EXPECT_EQ(runner.GetWhole().Counts[0], 373);
    for (int nn : runner.GetWhole().Intervals)
        ASSERT_EQ(nn, 800);
}

TEST_F(HrvLongTermTest, ThirtyMinutesGiveFiveSegments)
{
    // One beat a second: each segment holds 300 intervals; the sixth would close only at a
    // beat after the recording's end.
    enginetest::AddNormalBeats(0, 1800, 256);
    CHolterHRVAnalyse runner;
    Run(runner);
    EXPECT_EQ(runner.GetWhole().Counts, std::vector<int>(5, 300));
}

TEST_F(HrvLongTermTest, EachPeriodIsHandedOnlyItsOwnSegments)
{
    // Segments of 128 beats 600 samples apart last 300 s. With the day from 22:00 to 08:00
    // (across midnight) a recording starting at 21:50 has two night segments (21:50, 21:55)
    // and then day segments from 22:00 on; with the usual day (08:00 to 22:00) it is the
    // other way round.
    struct Case {
        int32_t begin, end;
        int64_t start;
        std::vector<int> day, night;  // the segment counts each period is handed
    };
    const Case cases[] = {
        {79200000, 28800000, 21 * kHour + 50 * 60000, {128, 128}, {128, 128}},
        {79200000, 28800000, 23 * kHour, {128, 128, 128, 128}, {}},
        {28800000, 79200000, 21 * kHour + 50 * 60000, {128, 128}, {128, 128}},
        {28800000, 79200000, 23 * kHour, {}, {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        enginetest::SetDayWindow(c.begin, c.end);
        enginetest::OpenHrvCase(256, c.start);
        enginetest::Beats()->Clear();
        fake.Function<void (*)()>("FakeZipReset")();
        for (int i = 0; i < 4 * 128 + 10; ++i)
            enginetest::AddBeat(600 * i, 600, TEMPLATE_N);
        CHolterHRVAnalyse runner;
        Run(runner);
        EXPECT_EQ(runner.GetDay().Counts, c.day);
        EXPECT_EQ(runner.GetNight().Counts, c.night);
        // The library sees whole, day and night in this order, each only when it has segments.
        int call = 0;
        EXPECT_EQ(Call(call++).counts, std::vector<int32_t>(4, 128));
        if (!c.day.empty())
            EXPECT_EQ(Call(call++).counts, std::vector<int32_t>(c.day.begin(), c.day.end()));
        if (!c.night.empty())
            EXPECT_EQ(Call(call++).counts, std::vector<int32_t>(c.night.begin(), c.night.end()));
        EXPECT_EQ(Calls("HCCHRVAnalyse"), call);
        EXPECT_EQ(Day()->GetSize(), c.day.empty() ? 0 : 1);
        EXPECT_EQ(Night()->GetSize(), c.night.empty() ? 0 : 1);
    }
}

TEST_F(HrvLongTermTest, IsDayFollowsTheWindowAndItsStrictEdges)
{
    struct Case {
        int32_t begin, end;
        int64_t at;
        bool day;
    };
    const Case cases[] = {
        {28800000, 79200000, 8 * kHour, false},         {28800000, 79200000, 8 * kHour + 1000, true},
        {28800000, 79200000, 22 * kHour, false},        {28800000, 79200000, 21 * kHour, true},
        {79200000, 28800000, 23 * kHour, true},         {79200000, 28800000, 22 * kHour, true},
        {79200000, 28800000, 8 * kHour, true},          {79200000, 28800000, 12 * kHour, false},
    };
    for (const Case& c : cases) {
        enginetest::SetDayWindow(c.begin, c.end);
        enginetest::OpenHrvCase(256, c.at);
        CHolterHRVAnalyse runner;
        runner.InitParam();
        EXPECT_EQ(runner.IsDay(0), c.day) << c.begin << " " << c.at;
    }
    // Samples count from the recording's start at the case's rate: 256 x 3600 is an hour on.
    enginetest::SetDayWindow(28800000, 79200000);
    enginetest::OpenHrvCase(256, 7 * kHour);
    CHolterHRVAnalyse runner;
    runner.InitParam();
    EXPECT_FALSE(runner.IsDay(256 * 1800));
    EXPECT_TRUE(runner.IsDay(256 * 3601));
}

TEST_F(HrvLongTermTest, NothingToAnalyseLeavesTheVectorsEmpty)
{
    struct Case {
        const char* what;
        int beats;
        int answer;
    };
    const Case cases[] = {
        {"shorter than five minutes", 127, 0},
        {"the library answers -1", 600, -1},
        {"the library answers 2", 600, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enginetest::Beats()->Clear();
        fake.Function<void (*)()>("FakeZipReset")();
        Script("HCCHRVAnalyse", c.answer);
        for (auto* v : {Whole(), Day(), Night()})
            v->Add(HCCHRV_Out_Parameter{});
        enginetest::AddNormalBeats(0, c.beats, 600);
        CHolterHRVAnalyse runner;
        Run(runner);
        EXPECT_EQ(Whole()->GetSize(), 0);
        EXPECT_EQ(Day()->GetSize(), 0);
        EXPECT_EQ(Night()->GetSize(), 0);
    }
}

TEST_F(HrvLongTermTest, WithoutTheLibraryNothingIsStoredAndTheRunStillEnds)
{
    const fs::path empty = home / "no-library";
    fs::create_directories(empty);
    holter_base::SetAlgorithmLibraryFolder(empty);
    Whole()->Add(HCCHRV_Out_Parameter{});
    enginetest::AddNormalBeats(0, 600, 600);
    CHolterHRVAnalyse runner;
    runner.SetProgressFnCallBack(&enginetest::RecordProgress);
    Run(runner);
    EXPECT_EQ(Whole()->GetSize(), 0);
    ASSERT_FALSE(enginetest::Reports().empty());
    EXPECT_EQ(enginetest::Reports().back().state, kHolterStepFinished);
    EXPECT_EQ(enginetest::Reports().back().percent, 100);
    // One report per percentage: rising, never repeated.
    for (size_t i = 1; i < enginetest::Reports().size(); ++i)
        EXPECT_GT(enginetest::Reports()[i].percent, enginetest::Reports()[i - 1].percent);
}
