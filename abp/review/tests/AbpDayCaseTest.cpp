// The day-long case of the ABP review tests, opened as the review opens it: the converted
// readings are the recorder's, each successful reading's cuff deflation gives its stored values
// at its stored positions, and the data manager's statistics are the reference computation's.
#include <AbpDayCase.h>
#include <AbpReference.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The data manager and the settings are process-wide singletons, so each test starts from default
// settings and a newly written case, and leaves the manager empty. A fatal failure in SetUp skips
// the test body, but TearDown still runs.
class AbpDayCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings come before the case is opened. The statistics test stores its own threshold
        // and count mode and leaves the last pair behind, which would otherwise reach the next
        // test.
        CEnvSingleton::Instance()->SetCfgABPAna(SAbpAnalysisArgu{});
        CEnvSingleton::Instance()->SetCfgABPSys(SAbpSystemSetting{});
        folder = abpday::NewAbpCaseFolder("daycase");
        ASSERT_FALSE(folder.empty()) << "the tests run with a private data folder";
        day = abpday::WriteAbpDay(folder);
        ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    }
    void TearDown() override
    {
        // The manager lets go of the case before its folder is deleted. The error code overload
        // keeps a failed removal from throwing out of TearDown.
        CAbpDataMgr::GetInstance()->ReleaseData();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    abpday::AbpDayCase day;
};

TEST_F(AbpDayCaseTest, ConvertsToTheRecordersReadings)
{
    const std::vector<SAbpBpInfo>& r = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    // Fatal, because the positions kept in the day index this vector below.
    ASSERT_EQ(r.size(), day.measures.size());
    EXPECT_EQ(r.size(), 78u);
    EXPECT_TRUE(fs::exists(day.resultPath));
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    EXPECT_EQ(info.Record.RstFilePath, day.resultPath.string());
    EXPECT_EQ(info.Patient.Name, "张三");
    EXPECT_EQ(info.Record.TimeLenth, 86400);
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    EXPECT_EQ(a.DayTimeStart, 7 * 3600);
    EXPECT_EQ(a.NightTimeStart, 22 * 3600);

    // Paired by position with the day's failed readings: the first must have status 2, the second
    // 5, and so on.
    const int statusOf[4] = {2, 5, 18, 9};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r[day.failed[k]].status, statusOf[k]);
    EXPECT_EQ(r[day.manual].status, 16);
    EXPECT_EQ(r[day.excluded[0]].exclusion, 112);
    EXPECT_EQ(r[day.excluded[1]].exclusion, 128);
    EXPECT_EQ(r[day.excluded[2]].exclusion, 240);
    EXPECT_EQ(r[day.deleted].exclusion, 2);
    // The comparison adds 1 for each non-zero mark, so this counts marked readings whatever the
    // mark's value.
    int marks = 0;
    for (const SAbpBpInfo& x : r)
        marks += x.printMark != 0;
    EXPECT_EQ(marks, 7);
    EXPECT_GT(r[day.sysAbove200].sys, 200);
    EXPECT_LT(r[day.sysBelow90].sys, 90);
    EXPECT_LT(r[day.sysBelow90].dia, 60);
    EXPECT_LT(r[day.sysBelow90].heartRate, 30);
    EXPECT_GT(r[day.rateAbove240].heartRate, 240);
    const int limits[3][2] = {{140, 90}, {130, 80}, {90, 60}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r[day.atLimits[k]].sys, limits[k][0]) << k;
        EXPECT_EQ(r[day.atLimits[k]].dia, limits[k][1]) << k;
    }
}

TEST_F(AbpDayCaseTest, DeflationsGiveTheStoredValuesAtTheStoredPositions)
{
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    // A copy, so that the stored readings stay the yardstick while the copies below are
    // recomputed.
    std::vector<SAbpBpInfo> r = mgr->GetAbpBpInfo();
    int recomputed = 0, moved = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Readings with status 0 or 16 carry values to check. The four failed ones (2, 5, 18, 9)
        // are skipped.
        if (r[i].status != 0 && r[i].status != 16)
            continue;
        std::vector<unsigned char> pressure;
        ASSERT_EQ(mgr->GetPressureData(pressure, static_cast<int>(i)), 0);
        // Only the last position is bounded, because the next two checks put the other two before
        // it. A negative index becomes huge in the cast and fails here too.
        ASSERT_LT(static_cast<std::size_t>(r[i].diaIndex), pressure.size()) << i;
        EXPECT_LT(r[i].sysIndex, r[i].mapIndex) << i;
        EXPECT_LT(r[i].mapIndex, r[i].diaIndex) << i;
        // Samples are bytes counted from the reading's base: a sample of 100 on a base of 40 means
        // 140. The sum is made in int, so it doesn't wrap at 255.
        EXPECT_EQ(r[i].sys, pressure[r[i].sysIndex] + r[i].pressureBase) << i;
        EXPECT_EQ(r[i].map, pressure[r[i].mapIndex] + r[i].pressureBase) << i;
        EXPECT_EQ(r[i].dia, pressure[r[i].diaIndex] + r[i].pressureBase) << i;
        // Recomputing with the default shares finds the same positions (the rates the search
        // accepts: 31 to 300).
        std::vector<SAbpBpInfo> copy = r;
        if (r[i].heartRate >= 31 && r[i].heartRate <= 300) {
            ASSERT_EQ(mgr->AbpOscilloItemBp(copy, static_cast<int>(i), 45, 68), 0) << i;
            // Comparing bytes covers the whole record: the search must give the same positions and
            // values and change no other field.
            EXPECT_EQ(std::memcmp(&copy[i], &r[i], sizeof r[i]), 0) << i;
            ++recomputed;
        } else {
            EXPECT_EQ(mgr->AbpOscilloItemBp(copy, static_cast<int>(i), 45, 68), 1) << i;
        }
        // A larger systolic share ends the search nearer the largest oscillation.
        copy = r;
        if (mgr->AbpOscilloItemBp(copy, static_cast<int>(i), 70, 68) == 0) {
            EXPECT_GE(copy[i].sysIndex, r[i].sysIndex) << i;
            // Equal positions are allowed for a single reading, but a search that ignored the
            // share would give equality everywhere. Counting real moves rules that out.
            moved += copy[i].sysIndex > r[i].sysIndex;
        }
    }
    EXPECT_EQ(recomputed, 78 - 4 - 1) << "all but the failed ones and the one at 28 bpm";
    EXPECT_GT(moved, 60);
}

TEST_F(AbpDayCaseTest, ManagerStatisticsAreTheReferences)
{
    // Both thresholds are combined with both count modes, so neither setting is tested under only
    // one value of the other.
    for (const auto& [threshold, byCount] : {std::pair{1, 0}, {0, 0}, {1, 1}, {0, 1}}) {
        SAbpSystemSetting s;
        CEnvSingleton::Instance()->GetCfgABPSys(s);
        s.AllDayThreshold = threshold;
        s.AnalysisByCount = byCount;
        CEnvSingleton::Instance()->SetCfgABPSys(s);
        CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
        // The new settings count only after a recalculation, so this comes before any result is
        // fetched.
        ASSERT_EQ(mgr->ReCalcAll(), 0);
        const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
        int count = 0;
        const SAbpStatistics* stats = mgr->GetAbpStatistics(count);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(std::memcmp(&stats[k], &ref.stats[k], sizeof ref.stats[k]), 0)
                << "record " << k << " threshold " << threshold << " by count " << byCount << ": mean "
                << stats[k].mean << "/" << ref.stats[k].mean << " load " << stats[k].load << "/" << ref.stats[k].load;
        SAbpSummaryResult summary = mgr->GetAbpSummaryResult();
        // Bytes are compared without tolerance, so the reference has to round its floats exactly
        // as the manager does.
        EXPECT_EQ(std::memcmp(&summary, &ref.summary, sizeof summary), 0) << threshold << "/" << byCount;
        const std::vector<SAbpStdDeviation>& sd = mgr->GetAbpStdDeviation();
        ASSERT_EQ(sd.size(), ref.deviations.size());
        for (std::size_t k = 0; k < sd.size(); ++k)
            EXPECT_EQ(std::memcmp(&sd[k], &ref.deviations[k], sizeof sd[k]), 0) << k;
        const std::vector<SAbpBpInfo>& r = mgr->GetAbpBpInfo();
        for (std::size_t i = 0; i < r.size(); ++i)
            EXPECT_EQ(std::memcmp(&r[i], &ref.readings[i], sizeof r[i]), 0) << i;
    }
    // The day has the profile it is written for: a dipper with loads above zero.
    const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
    // Uses the settings of the last pass, threshold 0 by count. Values above zero show that the
    // comparisons didn't merely match empty results; 0.10 is a night fall of 10 percent.
    EXPECT_GT(ref.summary.sysNightFall, 0.10f);
    EXPECT_GT(ref.Stat(2, 1).load, 0.0f);
    EXPECT_GT(ref.Stat(3, 1).load, 0.0f);
    EXPECT_GT(ref.summary.sysOverLimitCount, 0);
    EXPECT_GT(ref.summary.sysChangeOverLimitCount, 0);
}

}  // namespace
