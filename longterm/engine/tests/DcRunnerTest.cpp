// The deceleration-capacity runner against the scripted library: the RR series in
// milliseconds, which intervals count as normal-to-normal, the eight half windows with the
// anchors each record owns, zero records when the library lacks dc, and the anchor waves.
#include <HolterEngine/HolterDCAnalyse.h>

#include <HolterBase/Kinds.h>

#include "ScriptedLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DcRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void TearDown() override
    {
        CHolterDataManager::GetInstance()->GetDCRst()->clear();
        CHolterDataManager::GetInstance()->GetACRst()->clear();
        ScriptedLibraryTest::TearDown();
    }
    static void AddBeat(int r, int rr, int type)
    {
        tagDecResult beat;
        beat.R = r;
        beat.RR = rr;
        beat.TemplateType = type;
        enginetest::Beats()->AddKey(r, beat);
    }
    static HolterDCACMap& DC() { return *CHolterDataManager::GetInstance()->GetDCRst(); }
    static HolterDCACMap& AC() { return *CHolterDataManager::GetInstance()->GetACRst(); }
    static std::vector<int> Keys(const HolterDCACMap& map)
    {
        std::vector<int> keys;
        for (const auto& entry : map)
            keys.push_back(entry.first);
        return keys;
    }
    const std::vector<int> kHalfWindows{5, 10, 15, 20, 25, 30, 35, 40};
};

}  // namespace

TEST_F(DcRunnerTest, RRIsTruncatedToMillisecondsAtTheCaseRate)
{
    // With no case open the rate is 256 Hz. An interval longer than int16 holds stays at its
    // largest value instead of wrapping to a negative one.
    struct Case {
        int samples;
        int16_t ms;
    };
    const Case cases[] = {{230, 898}, {256, 1000}, {1, 3}, {0, 0}, {255, 996}, {10240, 32767}};
    int r = 0;
    for (const Case& c : cases)
        AddBeat(r += 1000, c.samples, TEMPLATE_N);
    CHolterDCAnalyse runner;
    runner.InitParam();
    ASSERT_EQ(runner.GetRRSeries().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(runner.GetRRSeries()[i], cases[i].ms) << cases[i].samples;
}

TEST_F(DcRunnerTest, OnlyIntervalsBetweenTwoNormalBeatsAreAnalysed)
{
    // N N V N N: the first beat has no predecessor, the V and the beat after it are not between
    // two normal beats; the second and fifth intervals remain.
    const int types[] = {TEMPLATE_N, TEMPLATE_N, TEMPLATE_V, TEMPLATE_N, TEMPLATE_N};
    const int rrs[] = {200, 210, 150, 300, 230};
    for (int i = 0; i < 5; ++i)
        AddBeat(1000 * (i + 1), rrs[i], types[i]);
    CHolterDCAnalyse runner;
    runner.InitParam();
    ASSERT_EQ(runner.Analyse(), 0);
    EXPECT_EQ(runner.GetNNCount(), 2);
    EXPECT_EQ(runner.GetNNSeries()[0], 820);  // 210 samples
    EXPECT_EQ(runner.GetNNSeries()[1], 898);  // 230 samples
    EXPECT_EQ(Calls("dc"), 8);
    EXPECT_EQ(Calls("ac"), 8);

    ASSERT_EQ(Keys(DC()), kHalfWindows);
    ASSERT_EQ(Keys(AC()), kHalfWindows);
    for (int half : kHalfWindows) {
        const SDCACResult& dc = DC().at(half);
        const SDCACResult& ac = AC().at(half);
        // The function sees the window 2L + 1 and the NN series, and writes its anchors into
        // the record's own array.
        EXPECT_FLOAT_EQ(dc.Result.capacity, static_cast<float>(2 * half + 1));
        EXPECT_FLOAT_EQ(ac.Result.capacity, -static_cast<float>(2 * half + 1));
        EXPECT_EQ(dc.Result.anchorCount, 2);
        EXPECT_FLOAT_EQ(dc.Result.curve[0], 820.0f);
        EXPECT_FLOAT_EQ(dc.Result.curve[1], 898.0f);
        EXPECT_EQ(dc.Anchors, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(ac.Anchors, (std::vector<int32_t>{0, 1}));
        EXPECT_NE(dc.Anchors.data(), ac.Anchors.data());
    }

    // A second run replaces the results wholly.
    enginetest::Beats()->Clear();
    runner.InitParam();
    runner.Analyse();
    EXPECT_EQ(runner.GetNNCount(), 0);
    ASSERT_EQ(Keys(DC()), kHalfWindows);
    EXPECT_EQ(DC().at(5).Result.anchorCount, 0);
    EXPECT_TRUE(DC().at(5).Anchors.empty());
    EXPECT_EQ(fake.Function<int (*)(const char*)>("FakeZipLastArgument")("dc"), 0) << "dc is still asked with no intervals";
}

TEST_F(DcRunnerTest, WithoutDcTheEightRecordsStayZero)
{
    holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_PARTIAL_DIR);
    for (int i = 0; i < 4; ++i)
        AddBeat(1000 * (i + 1), 256, TEMPLATE_N);
    CHolterDCAnalyse runner;
    runner.InitParam();
    ASSERT_EQ(runner.Analyse(), 0);
    EXPECT_EQ(runner.GetNNCount(), 3);
    ASSERT_EQ(Keys(DC()), kHalfWindows);
    ASSERT_EQ(Keys(AC()), kHalfWindows);
    for (int half : kHalfWindows) {
        EXPECT_EQ(DC().at(half).Result.anchorCount, 0);
        EXPECT_FLOAT_EQ(DC().at(half).Result.capacity, 0.0f);
        EXPECT_EQ(DC().at(half).Anchors, (std::vector<int32_t>(3, 0)));
        EXPECT_EQ(AC().at(half).Result.anchorCount, 3);
    }
}

TEST_F(DcRunnerTest, AnchorWavesCopyTheSeriesAroundEachAnchor)
{
    // Series 1..10 with a zero at index 5; half width 2, rows of 5 preset to -1.
    const int16_t series[] = {1, 2, 3, 4, 5, 0, 7, 8, 9, 10};
    SDCACResult result;
    result.Result.anchorCount = 4;
    result.Anchors = {1, 4, 1, 9};  // the third anchor lies before its own position: skipped
    std::vector<std::vector<int32_t>> rows(4, std::vector<int32_t>(5, -1));
    std::vector<int32_t*> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    CHolterDCAnalyse::GetCurrAnchorPointsWave(pointers.data(), 2, 10, result, series);
    EXPECT_EQ(rows[0], (std::vector<int32_t>{-1, 1, 2, 3, 4})) << "nothing before the series is read";
    EXPECT_EQ(rows[1], (std::vector<int32_t>{3, 4, 5, -1, 7})) << "a zero leaves the entry";
    EXPECT_EQ(rows[2], (std::vector<int32_t>(5, -1)));
    EXPECT_EQ(rows[3], (std::vector<int32_t>{8, 9, 10, -1, -1})) << "nothing past the length is read";

    // Missing rows or series, or more anchors claimed than stored, read nothing they lack.
    CHolterDCAnalyse::GetCurrAnchorPointsWave(nullptr, 2, 10, result, series);
    CHolterDCAnalyse::GetCurrAnchorPointsWave(pointers.data(), 2, 10, result, nullptr);
    result.Result.anchorCount = 100;
    CHolterDCAnalyse::GetCurrAnchorPointsWave(pointers.data(), 2, 10, result, series);
    EXPECT_EQ(rows[1], (std::vector<int32_t>{3, 4, 5, -1, 7}));
}
