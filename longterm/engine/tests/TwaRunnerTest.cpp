// The T-wave alternans runner against the scripted library: the window checks and their
// statuses, the beats and samples handed over, and the refusals of unreadable windows.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterTWAAnalyse.h>

#include <HolterCases/PatientManager.h>

#include "ScriptedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enginetest::Beats;

class TwaRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        // Three channels; channel 1 holds the frame number modulo 30000.
        file = home / "twa.dat";
        std::vector<int16_t> samples(static_cast<size_t>(3) * kFrames, 0);
        for (int f = 0; f < kFrames; ++f)
            samples[static_cast<size_t>(f) * 3 + 1] = static_cast<int16_t>(f % 30000);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        // The recording reader takes the open case's layout and data file.
        SetOpenCaseFile(file);
    }
    void TearDown() override
    {
        *CPatientManager::GetPatientInInstance() = before;
        ScriptedLibraryTest::TearDown();
    }
    void SetOpenCaseFile(const fs::path& path)
    {
        SRecordInfo record;
        record.LeadType = 3;
        record.SampleRate = 256;
        record.DataFilePath = path.string();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    void AddBeats(int first, int count, int rr)
    {
        for (int i = 0; i < count; ++i) {
            tagDecResult beat;
            beat.R = first + i * rr;
            beat.RR = rr;
            beat.TemplateType = i % 3 == 0 ? 1 : 0;
            Beats()->AddKey(beat.R, beat);
        }
    }
    int Calls() { return ScriptedLibraryTest::Calls("TWAProcInterface"); }
    std::vector<int32_t> LastTwa()
    {
        std::vector<int32_t> words(7);
        fake.Function<void (*)(int32_t*)>("FakeZipLastTwa")(words.data());
        return words;
    }
    // A runner set up as the TWA page does, on lead 1 of the test recording.
    void Prepare(CHolterTWAAnalyse& runner, int rate = 256)
    {
        runner.SetFilePath(file.string());
        runner.InitParam();
        runner.SetLeadType(3);
        runner.SetSampleRate(rate);
        runner.SetSelLeadType(WAVE_II);
    }

    static constexpr int kFrames = 256 * 700;
    fs::path file;
    const CPatientManager before = *CPatientManager::GetPatientInInstance();
};

}  // namespace

TEST_F(TwaRunnerTest, WindowChecksDecideTheStatus)
{
    struct Case {
        const char* what;
        int beats, rr;
        int16_t status;
        bool called;
    };
    const Case cases[] = {
        {"119 beats", 119, 256, 100, false},
        {"120 beats at 60 per minute", 120, 256, 0, true},
        {"202 per minute", 300, 76, 101, false},
        {"199 per minute", 300, 77, 0, true},
        {"31 per minute", 300, 495, 0, true},
        {"30 per minute", 300, 512, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Beats()->Clear();
        fake.Function<void (*)()>("FakeZipReset")();
        AddBeats(1000, c.beats, c.rr);
        CHolterTWAAnalyse runner;
        Prepare(runner);
        runner.SetRPos(990);
        out_twa_res* result = CHolterDataManager::GetInstance()->GetTwaOutRst();
        EXPECT_EQ(result->Status, c.status);
        EXPECT_EQ(Calls(), c.called ? 1 : 0);
    }
}

TEST_F(TwaRunnerTest, TheFirstSixHundredBeatsAndTheirSamplesAreHandedOver)
{
    AddBeats(1000, 900, 256);
    CHolterTWAAnalyse runner;
    Prepare(runner);
    runner.InitParam();  // twice: one set of buffers and result arrays
    runner.SetLeadType(3);
    runner.SetSelLeadType(WAVE_II);
    CHolterDataManager::GetInstance()->GetTwaOutRst()->BeatFlag[1] = 7;  // zeroed before the call
    runner.SetRPos(990);
    // Rate, samples from the first beat's R to the end of 180 s, beats, the sample at that R,
    // its R, its RR, the flag array as the library found it.
    EXPECT_EQ(LastTwa(), (std::vector<int32_t>{256, 256 * 180 - 10, 600, 1000, 1000, 256, 0}));
    out_twa_res* result = CHolterDataManager::GetInstance()->GetTwaOutRst();
    EXPECT_EQ(result->Status, 0);
    EXPECT_EQ(result->BeatFlag[0], 1);
}

TEST_F(TwaRunnerTest, WindowsThatCannotBeComputedLeaveStatusOne)
{
    AddBeats(1000, 300, 256);
    struct Case {
        const char* what;
        int startR;
        int rate;
        bool readable;
    };
    const Case cases[] = {
        {"start after the last beat", 1000 + 300 * 256, 256, true},
        {"recording cannot be read", 990, 256, false},
        {"rate beyond the buffer", 990, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHolterTWAAnalyse runner;
        Prepare(runner, c.rate);
        SetOpenCaseFile(c.readable ? file : file.parent_path() / "missing.dat");
        runner.SetRPos(c.startR);
        EXPECT_EQ(runner.Analyse(), 1);
        EXPECT_EQ(CHolterDataManager::GetInstance()->GetTwaOutRst()->Status, 1);
        EXPECT_EQ(Calls(), 0);
        EXPECT_FALSE(fs::exists(file.parent_path() / "missing.dat")) << "a missing recording is not created";
    }
    {
        CHolterTWAAnalyse runner;
        Prepare(runner);
    }
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetTwaOutRst()->TPeak, nullptr) << "freed with the runner";
}

// The physician's include / exclude choices reach the analysis as beat types: an excluded beat
// is handed over as an artefact, an included one as a normal beat, and the choices outlive
// every recomputation until they are replaced.
TEST_F(TwaRunnerTest, BeatChoicesAreHandedOverAsBeatTypes)
{
    AddBeats(1000, 6, 256);  // types 1 0 0 1 0 0
    struct Case {
        const char* what;
        std::map<int, bool> choices;
        std::vector<int16_t> types;
    };
    const Case cases[] = {
        {"no choices", {}, {1, 0, 0, 1, 0, 0}},
        {"exclude a normal beat", {{1256, false}}, {1, 4, 0, 1, 0, 0}},
        {"include a ventricular beat", {{1768, true}}, {1, 0, 0, 0, 0, 0}},
        {"both, and a choice outside the window", {{1000, true}, {2280, false}, {99, false}}, {0, 0, 0, 1, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHolterTWAAnalyse runner;
        Prepare(runner);
        runner.SetBeatChoices(c.choices);
        std::vector<int16_t> rr(600), type(600, -1);
        std::vector<int> r(600);
        int meanRR = 0, count = 0;
        runner.TwaGetQrsInfo(rr.data(), r.data(), type.data(), meanRR, count, Beats(), Beats()->GetSize(), 990);
        ASSERT_EQ(count, 6);
        EXPECT_EQ(std::vector<int16_t>(type.begin(), type.begin() + 6), c.types);
        runner.SetRPos(990);  // a recomputation keeps them
        EXPECT_EQ(runner.BeatChoices(), c.choices);
    }
}
