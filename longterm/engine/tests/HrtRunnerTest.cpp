// The heart-rate-turbulence runner against the scripted library: which ventricular beats have
// a window, the RR items handed over, the conversion of the results, and the progress reports.
#include <HolterEngine/HolterHRTAnalyse.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterBase/Kinds.h>

#include "ScriptedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class HrtRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void TearDown() override
    {
        CHolterDataManager::GetInstance()->GetHRTRst()->Clear();
        ScriptedLibraryTest::TearDown();
    }
    // One beat per letter (N normal, V ventricular, S supraventricular), 200 samples apart.
    static void AddBeats(const std::string& kinds)
    {
        int r = 0;
        for (char kind : kinds) {
            tagDecResult beat;
            beat.R = r += 200;
            beat.RR = 200;
            beat.TemplateType = kind == 'V' ? TEMPLATE_V : kind == 'S' ? TEMPLATE_S : TEMPLATE_N;
            enginetest::Beats()->AddKey(beat.R, beat);
        }
    }
    static CHolterMapData<SHRTResult>& Results() { return *CHolterDataManager::GetInstance()->GetHRTRst(); }
};

std::string Normals(int n) { return std::string(static_cast<size_t>(n), 'N'); }

}  // namespace

TEST_F(HrtRunnerTest, AWindowNeedsSixNormalBeatsBeforeAndTwentyAfter)
{
    struct Case {
        std::string beats;
        int windows;
    };
    const Case cases[] = {
        {Normals(5) + "V" + Normals(20), 0},                           // the 6th beat
        {Normals(6) + "V" + Normals(20), 1},                           // the 7th beat
        {Normals(6) + "V" + Normals(19), 0},                           // 19 after it
        {Normals(6) + "V" + Normals(10) + "S" + Normals(10), 0},       // an S among the 20 after
        {"S" + Normals(6) + "V" + Normals(20), 1},                     // an S before the six
        {Normals(6) + "V" + Normals(20) + "S", 1},                     // an S after the twenty
        {Normals(6) + "V" + Normals(6) + "V" + Normals(20), 1},        // a V among the 20 after
    };
    for (const Case& c : cases) {
        enginetest::Beats()->Clear();
        AddBeats(c.beats);
        CHolterHRTAnalyse runner;
        runner.InitParam();
        EXPECT_EQ(runner.Analyse(), 0);
        EXPECT_EQ(runner.GetItems().size(), static_cast<size_t>(27 * c.windows)) << c.beats;
        EXPECT_EQ(Results().GetSize(), c.windows) << c.beats;
    }
}

TEST_F(HrtRunnerTest, ItemsAndResultsAreConverted)
{
    AddBeats(Normals(6) + "V" + Normals(20));
    CHolterHRTAnalyse runner;
    runner.SetProgressFnCallBack(enginetest::RecordProgress);
    runner.InitParam();
    ASSERT_EQ(runner.Analyse(), 0);
    EXPECT_EQ(runner.GetVentricularRPos(), (std::vector<int>{1400}));

    // 200 samples at 256 Hz are 781 ms; the items run from the 6th beat before to the 20th after.
    ASSERT_EQ(runner.GetItems().size(), 27u);
    EXPECT_EQ(runner.GetItems()[0].RPos, 200);
    EXPECT_EQ(runner.GetItems()[6].RPos, 1400);
    EXPECT_EQ(runner.GetItems()[6].BeatType, TEMPLATE_V);
    EXPECT_EQ(runner.GetItems()[26].RPos, 5400);
    for (const HrtRRItem& item : runner.GetItems())
        EXPECT_EQ(item.RRms, 781);
    EXPECT_EQ(Calls("holter_hrt"), 1);

    SHRTResult* result = nullptr;
    ASSERT_TRUE(Results().FindKey(1400, &result));
    EXPECT_EQ(result->R, 1400);
    EXPECT_EQ(result->TurbulenceOnset, -23);  // -0.0234 x 1000, truncated
    EXPECT_EQ(result->RRCurve[0], 781);
    EXPECT_EQ(result->RRCurve[26], 781);
    EXPECT_FLOAT_EQ(result->SlopeFirst, 9.0f);
    EXPECT_EQ(result->SlopeSecond, 2500);
    EXPECT_EQ(result->SlopeThird, 700250);

    using Report = enginetest::ProgressReport;
    EXPECT_EQ(enginetest::Reports(),
              (std::vector<Report>{{nullptr, 0, 10}, {nullptr, 0, 50}, {nullptr, 0, 80}, {nullptr, 0, 100},
                                   {nullptr, 1, 100}}));
}

TEST_F(HrtRunnerTest, ARunReplacesTheMapAndWithoutTheLibraryItStaysEmpty)
{
    AddBeats(Normals(6) + "V" + Normals(20) + "V" + Normals(20));
    {
        CHolterHRTAnalyse runner;
        runner.InitParam();
        runner.Analyse();
        EXPECT_EQ(Results().GetSize(), 2);
        Script("holter_hrt", 1);  // the library accepts only the first window
        runner.Analyse();
        EXPECT_EQ(Results().GetSize(), 1);
    }
    const std::filesystem::path empty = home / "no-library";
    std::filesystem::create_directories(empty);
    holter_base::SetAlgorithmLibraryFolder(empty);
    CHolterHRTAnalyse without;
    without.InitParam();
    EXPECT_EQ(without.Analyse(), 0);
    EXPECT_EQ(Results().GetSize(), 0);
}
