// The short-term HRV runner and the HRV statistics against the scripted library: 5-minute pieces
// and which of them count as valid, the interval limits, gaps in the beats, the histogram keys,
// the Lorenz series of the whole recording, the window and the plot, the day and night windows
// of the means and how they are averaged, and the overview values.
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HolterHRVStatistics.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>

#include "HrvTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enginetest::kHour;

class HrvShortTermTest : public enginetest::ScriptedLibraryTest {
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
        Results()->Clear();
        Valid()->Clear();
        ScriptedLibraryTest::TearDown();
    }
    static CHolterVectorData<HHRV_Out_Parameter>* Results() { return CHolterDataManager::GetInstance()->GetHRVRst(); }
    static CHolterSetData<int>* Valid() { return CHolterDataManager::GetInstance()->GetHRVValidRst(); }
    static CHolterHRVDataManager& Data() { return *CHolterHRVDataManager::GetInstance(); }
    static std::vector<int> ValidIndexes()
    {
        std::vector<int> out;
        for (int i = 0; i < Valid()->GetSize(); ++i) {
            int* value = nullptr;
            if (Valid()->GetAt(i, nullptr, &value))
                out.push_back(*value);
        }
        return out;
    }
    static HHRV_Out_Parameter Result(int i)
    {
        HHRV_Out_Parameter* r = nullptr;
        EXPECT_TRUE(Results()->GetAt(i, nullptr, &r));
        return r != nullptr ? *r : HHRV_Out_Parameter{};
    }
    std::vector<int32_t> LastIntervals()
    {
        std::vector<int32_t> settings(8), nn(4000);
        const int n = fake.Function<int (*)(int32_t*, int32_t*, int)>("FakeZipLastShortHrv")(settings.data(),
                                                                                             nn.data(), 4000);
        nn.resize(static_cast<size_t>(std::max(n, 0)));
        return nn;
    }
    static bool Zero(const HHRV_Out_Parameter& r)
    {
        static const HHRV_Out_Parameter zero{};
        return std::memcmp(&r, &zero, sizeof r) == 0;
    }
};

}  // namespace

TEST_F(HrvShortTermTest, APieceNeeds256UsableIntervals)
{
    // 300 samples apart at 256 Hz (1171 ms): 256 beats a piece, so piece 0 holds the intervals
    // of beats 1..256. A first interval of 51 samples (199 ms) is left out: 255 remain.
    struct Case {
        int firstRR;
        std::vector<int> valid;
    };
    const Case cases[] = {{300, {0, 1}}, {51, {1}}};
    for (const Case& c : cases) {
        enginetest::Beats()->Clear();
        for (int i = 0; i < 3 * 256; ++i)
            enginetest::AddBeat(300 * i, i == 1 ? c.firstRR : 300, TEMPLATE_N);
        CHolterHRVShortAnalyse runner;
        runner.InitParam();
        ASSERT_EQ(runner.Analyse(), 0);
        // Pieces 0 and 1 closed; piece 2 is open at the end and dropped.
        ASSERT_EQ(Results()->GetSize(), 2);
        EXPECT_EQ(ValidIndexes(), c.valid);
        EXPECT_EQ(Zero(Result(0)), c.valid.front() != 0) << c.firstRR;
        EXPECT_EQ(Result(1).Timedomain.MeanNN, 256.0f);  // the fake's count
    }
    // The settings go to the library as configured.
    std::vector<int32_t> settings(8), nn(1);
    fake.Function<int (*)(int32_t*, int32_t*, int)>("FakeZipLastShortHrv")(settings.data(), nn.data(), 1);
    EXPECT_EQ(settings, (std::vector<int32_t>{0, 4, 16, 40, 150, 400, 256, 1}));
}

TEST_F(HrvShortTermTest, IntervalsOf200And2000MillisecondsAreLeftOut)
{
    // At 1000 Hz an RR of n samples is n ms: intervals of 1000 ms with four limit values.
    enginetest::OpenHrvCase(1000, 12 * kHour);
    const int limits[] = {200, 201, 1999, 2000};
    int r = 0;
    for (int i = 0; i < 400; ++i) {
        const int rr = i >= 1 && i <= 4 ? limits[i - 1] : 1000;
        r += rr;
        enginetest::AddBeat(r, rr, TEMPLATE_N);
    }
    CHolterHRVShortAnalyse runner;
    runner.InitParam();
    runner.Analyse();
    // One piece: it closes at the beat after the one at 300400, so beats 1..299 give 299
    // intervals, two of them out.
    ASSERT_EQ(Calls("HHRVAnalyse"), 1);
    const std::vector<int32_t> nn = LastIntervals();
    ASSERT_EQ(nn.size(), 297u);
    EXPECT_EQ(nn[0], 201);
    EXPECT_EQ(nn[1], 1999);
    EXPECT_EQ(nn[2], 1000);
}

TEST_F(HrvShortTermTest, AGapInTheBeatsGivesZeroRecordsForTheWindowsItSpans)
{
    // Piece 0: beats 300 samples apart up to 76500, then the next beat lies 3 piece lengths on.
    int last = enginetest::AddNormalBeats(0, 256, 300);  // R 0 .. 76500
    last = enginetest::AddNormalBeats(last + 300, 2, 300);  // 76800, 77100
    enginetest::AddNormalBeats(3 * 76800, 300, 300);       // gap: the previous beat is 77100
    CHolterHRVShortAnalyse runner;
    runner.InitParam();
    runner.Analyse();
    // Piece 0 closes at the beat after 76800 (its own record, valid); piece 1 starts at 76800 and
    // closes at the first beat after the gap: (230400 - 76800) / 76800 = 2 lengths, so its record
    // and one zero record follow.
    ASSERT_GE(Results()->GetSize(), 3);
    EXPECT_FALSE(Zero(Result(0)));
    EXPECT_TRUE(Zero(Result(1)));
    EXPECT_TRUE(Zero(Result(2)));
    EXPECT_EQ(ValidIndexes().front(), 0);
}

TEST_F(HrvShortTermTest, WithoutTheAnalysisNoPieceIsValid)
{
    const fs::path empty = home / "no-library";
    fs::create_directories(empty);
    holter_base::SetAlgorithmLibraryFolder(empty);
    enginetest::AddNormalBeats(0, 3 * 256, 300);
    CHolterHRVShortAnalyse runner;
    runner.InitParam();
    ASSERT_EQ(runner.Analyse(), 0);
    EXPECT_EQ(Results()->GetSize(), 2);
    EXPECT_TRUE(ValidIndexes().empty());
    // No valid piece: the means stay zero instead of averaging zero records.
    EXPECT_EQ(Data().GetTotalResult().Timedomain.MeanNN, 0.0f);
}

TEST_F(HrvShortTermTest, AnalyseWithoutInitParamChangesNothing)
{
    Results()->Add(HHRV_Out_Parameter{});
    CHolterHRVShortAnalyse runner;
    EXPECT_EQ(runner.Analyse(), -1);
    EXPECT_EQ(Results()->GetSize(), 1);
}

TEST_F(HrvShortTermTest, HistogramKeysTruncateTowardZero)
{
    enginetest::OpenHrvCase(1000, 12 * kHour);
    // Intervals 800, 795, 800, 808: differences -5, +5, +8. A V resets the chain but not the
    // previous interval: after it, 1000 - 808 = 192.
    const int rrs[] = {800, 800, 795, 800, 808, 700, 700, 1000};
    const int types[] = {TEMPLATE_N, TEMPLATE_N, TEMPLATE_N, TEMPLATE_N, TEMPLATE_N, TEMPLATE_V, TEMPLATE_N,
                         TEMPLATE_N};
    int r = 0;
    for (size_t i = 0; i < std::size(rrs); ++i)
        enginetest::AddBeat(r += rrs[i], rrs[i], types[i]);
    CHolterHRVShortAnalyse runner;
    runner.InitParam();
    runner.CalcNNPeriod();
    const HolterHistogram intervals{{102, 2}, {101, 1}, {103, 1}, {128, 1}};
    const HolterHistogram differences{{128, 2}, {129, 1}, {152, 1}};
    EXPECT_EQ(Data().GetMapNNPeriod(), intervals);
    EXPECT_EQ(Data().GetMapNNDiff(), differences);
    // Noon: all of it is day.
    EXPECT_EQ(Data().GetMapDayNNPeriod(), intervals);
    EXPECT_TRUE(Data().GetMapNightNNPeriod().empty());
    // The window form only looks at its stretch: beats at R 1600 .. 4003.
    runner.CalcNNPeriod(1600, 4003);
    EXPECT_EQ(Data().GetMapSrtNNPeriod(), (HolterHistogram{{101, 1}, {102, 1}, {103, 1}}));
    EXPECT_EQ(Data().GetMapSrtNNDiff(), (HolterHistogram{{128, 1}, {129, 1}}));
    EXPECT_EQ(CHolterHRVShortAnalyse::DifferenceKey(-7), 128);
    EXPECT_EQ(CHolterHRVShortAnalyse::DifferenceKey(-8), 127);
}

TEST_F(HrvShortTermTest, LorenzPointsByClass)
{
    // N N V N N: in the whole recording the triple starting at the V gives the V points; in the
    // window form the triple with the V in the middle does.
    const char kinds[] = "NNVNN";
    const int rrs[] = {256, 256, 128, 384, 256};
    int r = 0;
    for (int i = 0; i < 5; ++i)
        enginetest::AddBeat(r += rrs[i], rrs[i], enginetest::TypeOf(kinds[i]));
    CHolterHRVShortAnalyse runner;
    runner.InitParam();
    runner.CalcLorenzRR();
    const HolterRRSeries& whole = Data().GetWholeSeries();
    EXPECT_TRUE(whole[RR_N].empty());
    ASSERT_EQ(whole[RR_V].size(), 1u);
    EXPECT_EQ(whole[RR_V][0], (SRRPeriod{500, 1500, 640, 1024}));
    EXPECT_EQ(whole[DIFF_V][0], (SRRPeriod{1000, -500, 1024, 1280}));
    EXPECT_EQ(Data().GetDaySeries()[RR_V].size(), 1u);
    EXPECT_TRUE(Data().GetNightSeries()[RR_V].empty());

    runner.CalcLorenzRR(0, 1280);
    const HolterRRSeries& window = Data().GetSrtSeries();
    ASSERT_EQ(window[RR_V].size(), 1u);
    EXPECT_EQ(window[RR_V][0], (SRRPeriod{1000, 500, 512, 640}));
    EXPECT_TRUE(window[RR_N].empty());

    // The plot starts at the second beat: (N V N) gives nothing, (V N N) a V point.
    CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_LORENZ, 1);
    runner.CalcLorenzRRForPlot();
    auto& plot = Data().GetPlotAllRR();
    ASSERT_EQ(plot.size(), 1u);
    EXPECT_EQ(plot[TEMPLATE_V], (std::vector<SRRPeriod>{{500, 1500, 640, 1024}}));
    EXPECT_EQ(CHolterUpdate::GetInstance()->GetAnalysisState(ANALYSIS_LORENZ), 0);
}

TEST_F(HrvShortTermTest, MeansFollowTheDayAndNightWindows)
{
    // 300 valid windows, each with NN50 1: the day and night sums count the windows.
    struct Case {
        int64_t start;
        int day, night;
    };
    const Case cases[] = {
        {10 * kHour, 143 + (300 - 263), 263 - 143},
        {23 * kHour, 275 - 107, 107 + (300 - 275)},
    };
    for (const Case& c : cases) {
        enginetest::OpenHrvCase(256, c.start);
        Results()->Clear();
        Valid()->Clear();
        HHRV_Out_Parameter piece{};
        piece.Timedomain.NN50 = 1;
        for (int k = 0; k < 300; ++k) {
            Results()->Add(piece);
            Valid()->Add(k);
        }
        CHolterHRVShortAnalyse runner;
        runner.InitParam();
        runner.CalcMean();
        EXPECT_EQ(Data().GetDayResult().Timedomain.NN50, c.day) << c.start;
        EXPECT_EQ(Data().GetNightResult().Timedomain.NN50, c.night) << c.start;
        EXPECT_EQ(Data().GetTotalResult().Timedomain.NN50, 300);
    }
}

TEST_F(HrvShortTermTest, MeansAverageTheValidPiecesOnly)
{
    enginetest::OpenHrvCase(256, 12 * kHour);  // the first 120 windows are day
    const struct {
        float meanNN;
        int tinn;
        float psd0, psd1;
        bool valid;
    } pieces[] = {{800, 100, 1, 6, true}, {900, 101, 3, 2, true}, {5000, 999, 50, 50, false}};
    for (int k = 0; k < 3; ++k) {
        HHRV_Out_Parameter r{};
        r.Timedomain.MeanNN = pieces[k].meanNN;
        r.Timedomain.TINN = pieces[k].tinn;
        r.Timedomain.NN50 = 30;
        r.Fredomain.FreqCount = 2;
        r.Fredomain.Welch.PSD[0] = pieces[k].psd0;
        r.Fredomain.Welch.PSD[1] = pieces[k].psd1;
        r.Fredomain.Welch.PSD[2] = 1000;  // beyond the point count: not averaged
        Results()->Add(r);
        if (pieces[k].valid)
            Valid()->Add(k);
    }
    CHolterHRVShortAnalyse runner;
    runner.InitParam();
    runner.CalcMean();
    for (const HHRV_Out_Parameter* r : {&Data().GetDayResult(), &Data().GetTotalResult()}) {
        EXPECT_FLOAT_EQ(r->Timedomain.MeanNN, 850);
        EXPECT_EQ(r->Timedomain.TINN, 100);  // 201 / 2
        EXPECT_EQ(r->Timedomain.NN50, 60);   // a sum
        EXPECT_FLOAT_EQ(r->Fredomain.Welch.PSD[0], 2);
        EXPECT_FLOAT_EQ(r->Fredomain.Welch.PSD[1], 4);
        EXPECT_FLOAT_EQ(r->Fredomain.Welch.PSD[2], 0);
        EXPECT_FLOAT_EQ(r->Fredomain.Welch.PSDMax, 4);
        EXPECT_EQ(r->Fredomain.FreqCount, 2);
    }
    EXPECT_EQ(Data().GetNightResult().Timedomain.MeanNN, 0);
    EXPECT_EQ(Data().GetNightResult().Fredomain.FreqCount, 2);
}

TEST_F(HrvShortTermTest, ARunMarksTheAnalysedCaseFinished)
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    info.CaseId[0] = u'A';
    info.Record.AnalysisTime = 77;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    enginetest::AddNormalBeats(0, 600, 300);
    CHolterHRVShortAnalyse runner;
    runner.SetProgressFnCallBack(&enginetest::RecordProgress);
    runner.InitParam();
    runner.Analyse();
    EXPECT_TRUE(Data().IsFinished());
    EXPECT_TRUE(Data().BeReadyToPrint());
    EXPECT_EQ(enginetest::Reports().back().state, kHolterStepFinished);
    // Another case open: not ready.
    info.Record.AnalysisTime = 78;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    EXPECT_FALSE(Data().BeReadyToPrint());
}

TEST(HrvStatistics, TheLongTermValuesReachTheOverview)
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    SOverViewInfo& overview = *store->GetOverViewInfo();
    overview = SOverViewInfo{};
    overview.HRVNight[1] = 1234;  // an empty night vector leaves it
    store->GetHRVAllTimeRst()->Clear();
    store->GetHRVDayTimeRst()->Clear();
    store->GetHRVNeightTimeRst()->Clear();
    store->GetHRVAllTimeRst()->Add(HCCHRV_Out_Parameter{101.5f, 40.25f, 33.0f, 60.5f, 20.0f, 1234, 7.5f, 21.0f});
    store->GetHRVDayTimeRst()->Add(HCCHRV_Out_Parameter{95.0f, 0, 30.0f, 55.0f, 0, 0, 0, 0});
    CHolterHRVStatistics statistics;
    statistics.InitParam();
    statistics.ExecuteStatistics();
    const SOverviewHrv hrv = HolterOverviewHrv(overview);
    EXPECT_EQ(hrv.Whole.SDNN, 101.5f);
    EXPECT_EQ(hrv.Whole.SDANN, 40.25f);
    EXPECT_EQ(hrv.Whole.NN50, 1234);
    EXPECT_EQ(hrv.Whole.TriIndex, 21.0f);
    EXPECT_EQ(hrv.DaySDNN, 95.0f);
    EXPECT_EQ(hrv.DayRMSSD, 30.0f);
    EXPECT_EQ(hrv.DaySDNNIndex, 55.0f);
    EXPECT_EQ(overview.HRVNight[1], 1234);
    store->GetHRVAllTimeRst()->Clear();
    store->GetHRVDayTimeRst()->Clear();
    overview = SOverViewInfo{};
}
