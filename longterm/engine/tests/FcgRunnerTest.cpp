// The frequency-domain cardiogram runner against the scripted library: which bytes of the
// recording the 20-second window reads at the case's rate and channel count, which leads go to
// which function, a start past the end that keeps the record, outputs held to the arrays, and an
// absent library that leaves every part empty.
#include <HolterEngine/HolterFCGAnalyse.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>

#include "ScriptedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sample of frame f, channel c: (f mod 1000) x 16 + c, so every value names its frame and lead.
int16_t SampleAt(int64_t frame, int channel) { return static_cast<int16_t>((frame % 1000) * 16 + channel); }

void WriteRecording(const fs::path& path, int channels, int64_t frames)
{
    std::vector<int16_t> data(static_cast<size_t>(frames * channels));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(f * channels + c)] = SampleAt(f, c);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
}

class FcgRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        *Record() = SFCG{};
        CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(254, 254);  // 10 px/mm
    }
    void TearDown() override
    {
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        *Record() = SFCG{};
        ScriptedLibraryTest::TearDown();
    }
    static SFCG* Record() { return CHolterDataManager::GetInstance()->GetFCGRst(); }
    static void OpenCase(int rate, int channels, int gain)
    {
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = channels;
        record.ADGain = gain;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    int LastArgument(const char* entry)
    {
        return fake.Function<int (*)(const char*)>("FakeZipLastArgument")(entry);
    }
};

}  // namespace

TEST_F(FcgRunnerTest, TwentySecondsOfLeadsOneAndTenAtTheCaseRate)
{
    const fs::path file = home / "fcg12.dat";
    WriteRecording(file, 12, 30000);
    OpenCase(256, 12, 328);
    CHolterFCGAnalyse runner;
    runner.SetFilePath(file.string());
    runner.InitParam();
    ASSERT_EQ(runner.SetRPos(1234), 0);
    // 5120 frames of 24 bytes from byte 24 x 1234.
    EXPECT_EQ(runner.GetFrameCount(), 5120);
    EXPECT_EQ(LastArgument("PIH"), 5120);
    EXPECT_EQ(LastArgument("PhaseFrequency"), 256);
    EXPECT_EQ(LastArgument("AutoPowerSpectrum"), 328);

    const SFCG& r = *Record();
    const float x0 = SampleAt(1234, 1);
    const float y0 = SampleAt(1234, 10);
    // The response is scaled to pixels: 1 / gain 10 x 10 px/mm x 10000.
    ASSERT_EQ(r.PIH.Count, 3);
    EXPECT_FLOAT_EQ(r.PIH.First[0], x0 * 10000.0f);
    EXPECT_FLOAT_EQ(r.PIH.Second[2], static_cast<float>(SampleAt(1236, 10)));
    EXPECT_EQ(r.PIH.Findings[3], 14);
    EXPECT_TRUE(r.PIH.Text.empty());
    EXPECT_FLOAT_EQ(r.PhaseFrequency.First[0], x0 + 0.5f);
    EXPECT_EQ(r.PhaseFrequency.Finding, 21);
    // The first spectrum is lead 10 in mode 2, the second lead 1 in mode 1.
    EXPECT_FLOAT_EQ(r.Spectrum1.First[1], static_cast<float>(SampleAt(1235, 10)));
    EXPECT_FLOAT_EQ(r.Spectrum1.Second[0], 2.0f);
    EXPECT_EQ(r.Spectrum1.Findings[5], 25);
    EXPECT_FLOAT_EQ(r.Spectrum2.First[1], static_cast<float>(SampleAt(1235, 1)));
    EXPECT_EQ(r.Spectrum2.Findings[0], 10);
    EXPECT_FLOAT_EQ(r.RF.First[0], y0);
    EXPECT_EQ(r.RF.Finding, 51);
    EXPECT_FLOAT_EQ(r.Xcorr.First[0], 2 * x0);
    EXPECT_EQ(r.Xcorr.Count, 3);

    // A different gain scales the response accordingly.
    runner.SetWaveGain(20.0f);
    ASSERT_EQ(runner.SetRPos(1234), 0);
    EXPECT_FLOAT_EQ(Record()->PIH.First[0], x0 * 5000.0f);
}

TEST_F(FcgRunnerTest, WindowsAtTheEndAndBeyondIt)
{
    const fs::path file = home / "fcg3.dat";
    WriteRecording(file, 3, 6000);
    // A 3-channel case at 200 Hz: 4000 frames a window, lead 10 does not exist and the last
    // lead stands in for it.
    OpenCase(200, 3, 400);
    CHolterFCGAnalyse runner;
    runner.SetFilePath(file.string());
    runner.InitParam();
    struct Case {
        int start;
        long result;
        int frames;
    };
    const Case cases[] = {{0, 0, 4000}, {5000, 0, 1000}, {5999, 0, 1}, {6000, 1, 0}, {90000, 1, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        *Record() = SFCG{};
        Record()->PIH.Count = -7;  // a record the failed reads must keep
        EXPECT_EQ(runner.SetRPos(c.start), c.result) << c.start;
        EXPECT_EQ(runner.GetFrameCount(), c.frames) << c.start;
        if (c.result == 0) {
            EXPECT_EQ(runner.GetFirstLead(), 1);
            EXPECT_EQ(runner.GetSecondLead(), 2);
            ASSERT_GE(Record()->PIH.Count, 1);
            EXPECT_FLOAT_EQ(Record()->PIH.Second[0], static_cast<float>(SampleAt(c.start, 2))) << c.start;
            EXPECT_EQ(LastArgument("PhaseFrequency"), 200);
            EXPECT_EQ(LastArgument("AutoPowerSpectrum"), 400);
        } else {
            EXPECT_EQ(Record()->PIH.Count, -7) << c.start;
        }
    }
}

TEST_F(FcgRunnerTest, ACountBeyondTheOutputArraysIsHeldToThem)
{
    const fs::path file = home / "fcg12.dat";
    WriteRecording(file, 12, 6000);
    CHolterFCGAnalyse runner;  // no case open: 256 Hz, 12 leads
    runner.SetFilePath(file.string());
    runner.InitParam();
    Script("RF", 1 << 24);
    ASSERT_EQ(runner.SetRPos(0), 0);
    EXPECT_EQ(Record()->RF.Count, 5120);
    EXPECT_EQ(Record()->RF.First.size(), 5120u);
    EXPECT_FLOAT_EQ(Record()->RF.First[0], static_cast<float>(SampleAt(0, 10)));
}

TEST_F(FcgRunnerTest, WithoutTheLibraryEveryPartIsEmptied)
{
    const fs::path file = home / "fcg12.dat";
    WriteRecording(file, 12, 6000);
    const fs::path empty = home / "no-library";
    fs::create_directories(empty);
    holter_base::SetAlgorithmLibraryFolder(empty);
    *Record() = SFCG{};
    Record()->Spectrum1.Count = 9;
    Record()->Spectrum1.First = {1, 2};
    Record()->RF.Finding = 4;
    CHolterFCGAnalyse runner;
    runner.SetFilePath(file.string());
    runner.InitParam();
    ASSERT_EQ(runner.SetRPos(0), 0);
    EXPECT_EQ(Record()->Spectrum1.Count, 0);
    EXPECT_TRUE(Record()->Spectrum1.First.empty());
    EXPECT_EQ(Record()->RF.Finding, 0);
    EXPECT_EQ(Record()->PIH.Count, 0);
    EXPECT_EQ(Record()->Xcorr.Count, 0);
}
