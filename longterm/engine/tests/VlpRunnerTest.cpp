// The late-potential runner against the scripted library: filter and window by recorder type
// and rate, the packing of the leads, the unit conversions, the spectra, and that a refused
// detection leaves no figures.
#include <HolterEngine/HolterVLPAnalyse.h>

#include "ScriptedLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class VlpRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    std::unique_ptr<CHolterVLPAnalyse> Runner(int recorderType, int rate)
    {
        auto runner = std::make_unique<CHolterVLPAnalyse>();
        SDiagnosisInfo info;
        info.Record.DeviceType = recorderType;
        runner->SetDiagnosisInof(info);
        runner->SetSampleRate(rate);
        runner->SetADGain(328);
        return runner;
    }
    void Last(std::vector<int32_t>& detection, std::vector<int32_t>& spectrum)
    {
        detection.assign(8, 0);
        spectrum.assign(5, 0);
        fake.Function<void (*)(int32_t*, int32_t*)>("FakeZipLastSaecg")(detection.data(), spectrum.data());
    }
};

}  // namespace

TEST_F(VlpRunnerTest, RecorderTypeAndRateChooseFilterAndWindow)
{
    struct Case {
        int recorderType, rate;
        int filter, window, rateAfter, step;
    };
    // The 25 Hz set of the working rate: a set of another rate would move the cut-off.
    const Case cases[] = {
        {0, 1024, 6, 819, 1024, 2}, {0, 1000, 0, 800, 1000, 2}, {1, 256, 9, 204, 256, 0},
        {1, 500, 3, 400, 500, 1},   {2, 256, 0, 800, 1000, 2},  {5, 500, 3, 400, 500, 1},
    };
    for (const Case& c : cases) {
        auto runner = Runner(c.recorderType, c.rate);
        runner->InitParam();
        EXPECT_EQ(runner->GetFilterType(), c.filter) << c.recorderType << " " << c.rate;
        EXPECT_EQ(runner->GetWindow(), c.window) << c.recorderType << " " << c.rate;
        EXPECT_EQ(runner->GetSampleRate(), c.rateAfter);
        EXPECT_EQ(runner->GetSpectrumStep(), c.step);
    }
}

TEST_F(VlpRunnerTest, ResultsAreConvertedToMicrovoltsAndMilliseconds)
{
    auto runner = Runner(0, 1000);
    EXPECT_EQ(runner->Analyse(), 1) << "no R positions";
    runner->SetRPositions({500, 1500, 2500}, {1, 1});
    runner->SetLeads(std::vector<int>(4000, 11), std::vector<int>(4000, 22), std::vector<int>(4000, 33));
    runner->InitParam();
    ASSERT_EQ(runner->Analyse(), 0);

    std::vector<int32_t> detection, spectrum;
    Last(detection, spectrum);
    EXPECT_EQ(detection, (std::vector<int32_t>{1000, 328, 3, 0, 4000, 11, 22, 33}));
    ASSERT_EQ(runner->GetAveragedX().size(), 800u);
    EXPECT_EQ(runner->GetAveragedX()[0], 1000);
    EXPECT_EQ(runner->GetAveragedY()[799], -1000);
    EXPECT_EQ(runner->GetAveragedZ()[5], 2000);
    EXPECT_EQ(runner->GetVectorMagnitude()[0], 1000);
    EXPECT_EQ(runner->GetLowestValue(), -1000);
    EXPECT_EQ(runner->GetQRSDuration(), 115);
    EXPECT_EQ(runner->GetFilteredQRSDuration(), 120);
    EXPECT_EQ(runner->GetLAS40(), 30);
    EXPECT_EQ(runner->GetFilteredOnset(), 10);
    EXPECT_EQ(runner->GetFilteredOffset(), 130);
    EXPECT_DOUBLE_EQ(runner->GetRMS40(), 12.5);
    EXPECT_TRUE(runner->LatePotentials());
    // The last spectrum is of the filtered Z: step 2 samples, 25 segments of 80.
    EXPECT_EQ(spectrum, (std::vector<int32_t>{800, 2, 25, 80, 3000}));
    EXPECT_EQ(runner->GetSpectrum(0)[0], 1000.0);
    EXPECT_EQ(runner->GetSpectrum(1)[0], 2000.0);

    // At 1024 Hz the QRS of 115 samples is 112 ms; LAS40 comes in milliseconds and stays.
    auto fast = Runner(0, 1024);
    fast->SetRPositions({500}, {1});
    fast->SetLeads(std::vector<int>(2000, 1), std::vector<int>(2000, 1), std::vector<int>(2000, 1));
    fast->InitParam();
    ASSERT_EQ(fast->Analyse(), 0);
    EXPECT_EQ(fast->GetQRSDuration(), 112);
    EXPECT_EQ(fast->GetLAS40(), 30);
    EXPECT_EQ(fast->GetFilteredQRSDuration(), 117);

    // Only the flags changed: the leads packed before are reused.
    runner->SetLeads(std::vector<int>(4000, 7), std::vector<int>(4000, 8), std::vector<int>(4000, 9));
    runner->SetGetBeatFlag(false);
    runner->Analyse();
    Last(detection, spectrum);
    EXPECT_EQ(detection[5], 11);

    // A refused detection converts nothing: no figures of the earlier run remain.
    Script("SAECG_Detect", -1);
    EXPECT_EQ(runner->Analyse(), 1);
    EXPECT_TRUE(runner->GetAveragedX().empty());
    EXPECT_TRUE(runner->GetVectorMagnitude().empty());
}

TEST(VlpConversions, MillisecondsAndMicrovoltsTruncate)
{
    EXPECT_EQ(CHolterVLPAnalyse::Milliseconds(115, 1024), 112);
    EXPECT_EQ(CHolterVLPAnalyse::Milliseconds(115, 1000), 115);
    EXPECT_EQ(CHolterVLPAnalyse::Milliseconds(115, 0), 0);
    EXPECT_EQ(CHolterVLPAnalyse::Microvolts(int32_t{328}, 328), 1000);
    EXPECT_EQ(CHolterVLPAnalyse::Microvolts(int32_t{-1}, 3), -333);
    EXPECT_EQ(CHolterVLPAnalyse::Microvolts(int32_t{5}, 0), 0);
    EXPECT_EQ(CHolterVLPAnalyse::Microvolts(0.6559, 328), 1);
    EXPECT_EQ(CHolterVLPAnalyse::Microvolts(-0.6559, 328), -1);
}
