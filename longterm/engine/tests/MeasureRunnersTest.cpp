// The ST and QT runners against the scripted library: the channels and window handed over,
// the scaling of the results, the user's measuring settings and the QT batches.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterSTAnalyse.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enginetest::Beats;
using enginetest::RecordProgress;
using Report = enginetest::ProgressReport;

// Runs the ST and QT runners over small made-up recordings and beats, then checks both ends: the
// arguments that reached the scripted library and the values written back to the shared beat
// store. AddBeat stores a beat under its R, and MeasureBeat finds it again by that key. Callers
// dereference the pointer MeasureBeat returns without a check, so a beat has to be added before it
// is looked up.
tagDecResult* MeasureBeat(int r)
{
    tagDecResult* beat = nullptr;
    Beats()->FindKey(r, &beat);
    return beat;
}

// A recording whose channel c holds the constant 100 + c.
fs::path WriteChannelRecording(const fs::path& path, int channels, int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(channels) * frames);
    // Samples are interleaved frame by frame, so i % channels is the channel: with 12 channels,
    // sample 13 belongs to channel 1 and holds 101.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(100 + i % channels);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    return path;
}

class MeasureRunnersTest : public enginetest::ScriptedLibraryTest {
protected:
    std::vector<int32_t> LastST()
    {
        std::vector<int32_t> words(32);
        // The count the fake returns trims the buffer, so comparing whole vectors also catches a
        // lead too many.
        words.resize(static_cast<size_t>(fake.Function<int (*)(int32_t*, int)>("FakeZipLastST")(words.data(), 32)));
        return words;
    }
    void AddBeat(int r, int type)
    {
        tagDecResult beat;
        beat.R = r;
        beat.TemplateType = type;
        Beats()->AddKey(r, beat);
    }
};

}  // namespace

TEST_F(MeasureRunnersTest, STRunnerMeasuresTheLeadSetWithTheUsersPoints)
{
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    st.BasePoint = 40;
    st.MeasuerPoint = 120;
    st.ThirdPoint = 80;
    CEnvSingleton::Instance()->SetCfgST(st);

    struct Case {
        int leadType;
        std::vector<int32_t> firsts;  // the first sample of each lead handed over: 100 + channel
    };
    // With twelve leads, eight are handed over: channels 0, 3, 4 and 5 are left out, yet levels
    // for all twelve are expected back.
    const Case cases[] = {{3, {100, 101, 102}}, {12, {101, 102, 106, 107, 108, 109, 110, 111}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leadType);
        Beats()->Clear();
        Script("calST", 1);
        const fs::path file = WriteChannelRecording(home / "st.dat", c.leadType, 256 * 10);
        AddBeat(100, 0);   // its window would start before the recording
        AddBeat(1000, 0);
        AddBeat(2000, 4);  // artifact
        CHolterSTAnalyse runner;
        runner.SetFilePath(file.string());
        runner.InitParam();
        runner.SetLeadType(c.leadType);
        runner.Analyse();

        std::vector<int32_t> expected = {static_cast<int32_t>(c.firsts.size()), 256, 40, 120, 80};
        expected.insert(expected.end(), c.firsts.begin(), c.firsts.end());
        EXPECT_EQ(LastST(), expected);
        // Going on past the lead type checks that unused slots stay 0: with 3 leads, slots 0 to 2
        // hold levels 100, 200, 300 and slopes -10, -20, -30.
        for (int i = 0; i < kHolterMaxLeads; ++i) {
            const bool written = i < c.leadType;
            EXPECT_EQ(MeasureBeat(1000)->STLevel[i], written ? 100 * (i + 1) : 0) << i;
            EXPECT_EQ(MeasureBeat(1000)->STSlope[i], written ? -10 * (i + 1) : 0) << i;
            EXPECT_EQ(MeasureBeat(100)->STLevel[i], 0);
            EXPECT_EQ(MeasureBeat(2000)->STLevel[i], 0);
        }

        // A refused measurement keeps the values; the single-beat measurement writes levels only.
        MeasureBeat(1000)->STLevel[0] = 7;
        // The fake gives lead 0 a slope of -10, so an 8 that survives shows the slopes were not
        // written.
        MeasureBeat(1000)->STSlope[0] = 8;
        Script("calST", -1);
        runner.Analyse();
        EXPECT_EQ(MeasureBeat(1000)->STLevel[0], 7);
        Script("calST", 1);
        runner.AnalysisShortST(1000, 0);
        EXPECT_EQ(MeasureBeat(1000)->STLevel[0], 100);
        EXPECT_EQ(MeasureBeat(1000)->STSlope[0], 8);
    }
}

TEST_F(MeasureRunnersTest, WithoutTheEntryNothingIsMeasured)
{
    holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_PARTIAL_DIR);
    AddBeat(1000, 0);
    CHolterSTAnalyse runner;
    runner.SetProgressFnCallBack(RecordProgress);
    SHolterJob job{&runner, nullptr};
    CHolterAnalyseInterface::ThreadExectuteAnalyse(&job);
    EXPECT_EQ(MeasureBeat(1000)->STLevel[0], 0);
    // The finishing report comes even though nothing was measured, so a caller waiting for the end
    // still gets it.
    EXPECT_EQ(enginetest::Reports(), (std::vector<Report>{{nullptr, 1, 100}}));
}

TEST_F(MeasureRunnersTest, QTRunnerMeasuresBatchesOfEightyWithTheUsersFormula)
{
    SCfgAna analysis;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    analysis.QTFormula = 3;
    CEnvSingleton::Instance()->SetCfgAna(analysis);
    const fs::path file = WriteChannelRecording(home / "qt.dat", 12, 256 * 200);
    // 161 beats make two full batches and one left over; the last, at 48050, still lies inside the
    // 51200 frames.
    for (int i = 0; i < 161; ++i)
        AddBeat(50 + i * 300, i == 5 ? 4 : 0);  // artifacts are measured too
    CHolterQTAnalyse runner;
    runner.SetFilePath(file.string());
    runner.SetProgressFnCallBack(RecordProgress);
    SHolterJob job{&runner, nullptr};
    CHolterAnalyseInterface::ThreadExectuteAnalyse(&job);

    int32_t calls[30] = {};
    ASSERT_EQ(fake.Function<int (*)(int32_t*, int)>("FakeZipQTCalls")(calls, 30), 3);
    // Beats per call, the first beat's R in the window (0.3 s = 76 samples in), the formula.
    EXPECT_EQ(std::vector<int32_t>(calls, calls + 9), (std::vector<int32_t>{80, 76, 3, 80, 76, 3, 1, 76, 3}));
    // QT comes back as the beat's R within its window. Beat 50 lies 76 samples in, so the first
    // window begins 26 samples before the recording; beat 80 opens the second batch and is at 76
    // again.
    EXPECT_EQ(MeasureBeat(50)->QT, 76);
    EXPECT_EQ(MeasureBeat(50 + 79 * 300)->QT, 76 + 79 * 300);
    EXPECT_EQ(MeasureBeat(50 + 80 * 300)->QT, 76);
    EXPECT_EQ(MeasureBeat(50 + 160 * 300)->QTc, 1) << "the last beat is measured in a batch of its own";
    EXPECT_EQ(MeasureBeat(50 + 5 * 300)->QTd, 4);
    // Progress is the share of beats done, cut to a whole percent: 80 of 161 is 49.7, 160 of 161
    // is 99.4. The finishing report follows as a separate one.
    EXPECT_EQ(enginetest::Reports(),
              (std::vector<Report>{{nullptr, 0, 49}, {nullptr, 0, 99}, {nullptr, 0, 100}, {nullptr, 1, 100}}));

    runner.AnalysisShortQT(50 + 7 * 300, 2);
    EXPECT_EQ(MeasureBeat(50 + 7 * 300)->QT, 76);
    EXPECT_EQ(MeasureBeat(50 + 7 * 300)->QTd, 2);
}
