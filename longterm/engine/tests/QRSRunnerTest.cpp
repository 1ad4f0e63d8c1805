// The beat detection runners against the scripted algorithm library: the mapping of the
// detector's beats into the beat map, refusals, the automatic lead choice, the detection
// settings and the beat matcher.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <HolterEngine/StreamingDetection.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>
#include <VelmoraZip/BeatDetect.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder with the scripted library. The refusal test sets it again for its cases with a
// library, because its last case points the loader at a folder without one.
const fs::path kQrsFullFake = FAKE_ZIP_FULL_DIR;

using enginetest::Beats;
using enginetest::RecordProgress;
using Report = enginetest::ProgressReport;

// Counts the reports that are both finished and at 100 percent. The tests expect exactly one per
// run, so a runner that reports its end twice, or not at all, is noticed.
int FinalReports()
{
    int finals = 0;
    for (const Report& report : enginetest::Reports())
        finals += report.state == kHolterStepFinished && report.percent == 100;
    return finals;
}

// The tests script the library's answers, start a runner by a direct call and then compare three
// things: the beat map, the progress reports and the arguments the library was given.
class QRSRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        // The home folder used on the next line belongs to the base fixture, so the base set-up
        // has to run first.
        ScriptedLibraryTest::SetUp();
        fs::create_directories(home / "TavrinNET");
        CEnvSingleton::Instance()->InitParam();
        SCfgAna analysis;
        CEnvSingleton::Instance()->GetCfgAna(analysis);
        // For a 12-channel recording the tests below expect these two leads to reach the library
        // as indexes 1 and 10.
        analysis.Channel1 = WAVE_II;
        analysis.Channel2 = WAVE_V5;
        // Level 1 of both sensitivities stands for the ratios 0.4 and 0.6, as the ratio test
        // shows.
        analysis.QRSSensitive = 1;
        analysis.TSensitive = 1;
        CEnvSingleton::Instance()->SetCfgAna(analysis);
    }
    void ScriptBeats(const std::vector<SBeatDetItem>& items)
    {
        fake.Function<void (*)(const SBeatDetItem*, int)>("FakeZipScriptBeats")(items.data(),
                                                                               static_cast<int>(items.size()));
    }
    // The arguments of the library's latest detection call: settings, recording description, the
    // two lead indexes and the file path.
    struct Detection {
        SBeatDetParam param;
        SBeatDetFileInfo info;
        int32_t leads[2];
        std::string path;
    };
    Detection LastDetection()
    {
        // Everything starts at zero, so a field the library does not fill reads as 0 and the path
        // as an empty string. The values are those of the latest call, so a test must read them
        // before it starts another run.
        Detection d{};
        char path[512] = {};
        fake.Function<void (*)(SBeatDetParam*, SBeatDetFileInfo*, int32_t*, char*, int)>("FakeZipLastDetection")(
            &d.param, &d.info, d.leads, path, sizeof path);
        d.path = path;
        return d;
    }
    // Reads the settings file from disk, which proves that a value was saved and not merely held
    // in memory. If the file is missing the text is empty, and a search for a key in it then fails
    // the test.
    std::string LabIni()
    {
        std::ifstream in(home / "TavrinNET" / "VelmoraEcgLab.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the full step as the pool job does.
    void RunJob(CHolterAnalyseInterface& runner)
    {
        runner.SetProgressFnCallBack(RecordProgress);
        // The job lives on the stack and the tests look at the results straight after this call,
        // so the run has to be over when the call returns. The address of contextWord comes back
        // in the reports and identifies the job.
        SHolterJob job{&runner, &contextWord};
        CHolterAnalyseInterface::ThreadExectuteAnalyse(&job);
    }

    // Just its address matters here; the tests compare the pointer in the reports and do not use
    // the value.
    int contextWord = 0;
};

// Builds one beat as the library would answer it. Prematurity is a fixed 7 so that the test can
// recognise it in the beat map; selector 0 or 1 names the first or second analysed lead, and
// fields not set here stay zero.
SBeatDetItem Item(int beatClass, int templ, int selector, int r, int rr)
{
    SBeatDetItem item{};
    item.beatClass = beatClass;
    item.templ = templ;
    item.prematurity = 7;
    item.word3 = selector;
    item.rPosition = r;
    item.rr = rr;
    return item;
}

// A recording of `channels` interleaved int16 channels whose channel 1 repeats a 256-sample ramp.
fs::path WriteRampRecording(const fs::path& path, int channels, int frames)
{
    // The file needs at least two channels, because the ramp goes to index f * channels + 1. The
    // other channels stay silent, so a reader that takes the wrong channel sees zeros.
    std::vector<int16_t> samples(static_cast<size_t>(channels) * frames, 0);
    for (int f = 0; f < frames; ++f)
        samples[static_cast<size_t>(f) * channels + 1] = static_cast<int16_t>(f % 256);
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before its path is handed back.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    return path;
}

}  // namespace

TEST_F(QRSRunnerTest, DetectedBeatsBecomeTheBeatMap)
{
    // The three beats differ in class, template and lead selector, so a mix-up of fields shows.
    // The first has an rr of 0.
    ScriptBeats({Item(0, 1, 0, 500, 0), Item(3, 2, 1, 700, 200), Item(8, 1, 0, 910, 210)});
    // The runner is given just the path. The 12 channels, the rate of 256 and the gain of 328
    // checked below are therefore what it uses unasked, and the file is written with 12 channels
    // to fit.
    const fs::path file = WriteRampRecording(home / "rec.dat", 12, 256 * 10);
    CHolterQRSAndTempAnalyse runner;
    runner.SetFilePath(file.string());
    RunJob(runner);

    ASSERT_EQ(Beats()->GetSize(), 3);
    struct Expected {
        int r, rr, type, sub, channel;
    };
    // Classes 0, 3 and 8 become types 0, 6 and 3, and selectors 0 and 1 become the analysed leads
    // 1 and 10. Item(3, 2, 1, 700, 200), for instance, ends as position 700, RR 200, type 6,
    // sub-template 2, channel 10. The rr of 0 arrives as 76, while 200 and 210 pass unchanged.
    const Expected expected[] = {{500, 76, 0, 1, 1}, {700, 200, 6, 2, 10}, {910, 210, 3, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        int key = 0;
        tagDecResult* beat = nullptr;
        ASSERT_TRUE(Beats()->GetAt(i, &key, &beat));
        // The map is keyed by the beat's position, so key and R have to agree.
        EXPECT_EQ(key, expected[i].r);
        EXPECT_EQ(beat->R, expected[i].r);
        EXPECT_EQ(beat->RR, expected[i].rr) << "beat " << i;
        EXPECT_EQ(beat->TemplateType, expected[i].type) << "beat " << i;
        EXPECT_EQ(beat->SubTemplate, expected[i].sub);
        EXPECT_EQ(beat->Prematurity, 7);
        EXPECT_EQ(beat->Channel, expected[i].channel) << "beat " << i;
    }
    const Detection d = LastDetection();
    EXPECT_EQ(d.path, file.string());
    EXPECT_EQ(d.leads[0], 1);
    EXPECT_EQ(d.leads[1], 10);
    EXPECT_EQ(d.info.sampleRate, 256);
    EXPECT_EQ(d.info.channels, 12);
    EXPECT_EQ(d.info.adGain, 328);
    EXPECT_EQ(d.info.leadCount, 2);
    EXPECT_EQ(d.info.rangeStart, 0);
    EXPECT_EQ(d.info.rangeEnd, 256 * 10) << "an unset end is the file's frame count";
    EXPECT_EQ(d.param.preAnalysis, 0);
    // The beats belong to the library and are given back once: no call would leak them, a second
    // would free them again.
    EXPECT_EQ(Calls("FreeBeatMemoryHolter"), 1);
    EXPECT_EQ(enginetest::Reports().front(), (Report{&contextWord, kHolterStepRunning, 50})) << "the library's progress";
    EXPECT_EQ(FinalReports(), 1);
}

TEST_F(QRSRunnerTest, RefusalsAndAMissingLibraryLeaveAnEmptyBeatMap)
{
    struct Case {
        const char* what;
        int answer;
        bool library;
    };
    // The first two cases have the library answer with an error code; in the last one there is no
    // library to load, so its answer of 0 plays no part.
    const Case cases[] = {{"range under five minutes", -1, true}, {"file not opened", -2, true},
                          {"no library", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reports are collected across the loop; without this the second case would count two
        // final reports.
        enginetest::Reports().clear();
        // A beat left from an earlier run. It has to disappear even when detection fails, or old
        // results would pass for those of the new recording.
        tagDecResult stale;
        stale.R = 42;
        Beats()->AddKey(42, stale);
        // A beat is scripted although the call is refused, so the empty map shows that the error
        // code was respected and not that there was nothing to copy.
        ScriptBeats({Item(0, 1, 0, 500, 0)});
        Script("BeatDetAnalyHolterDLL", c.answer);
        holter_base::SetAlgorithmLibraryFolder(c.library ? kQrsFullFake : home / "no-library");
        CHolterQRSAndTempAnalyse runner;
        RunJob(runner);
        EXPECT_TRUE(Beats()->IsEmpty());
        // A failed run still reports its end once, so whoever follows the progress is not left
        // waiting.
        EXPECT_EQ(FinalReports(), 1);
        EXPECT_EQ(enginetest::Reports().back().state, kHolterStepFinished);
    }
}

TEST_F(QRSRunnerTest, PreAnalysisChoosesAndSavesTheLeads)
{
    struct Case {
        const char* what;
        int leadType;
        std::string path;
        int answer;          // of the lead choice
        int chosen[2];       // what it answers
        int expected[2];     // saved and analysed
    };
    // The library's choice counts only with a path and an answer of 1; otherwise 3 channels fall
    // back to {0, 1} and 12 leads to {1, 10}. The pair {5, 6} is never expected, so it would give
    // away a choice taken without a path. Neighbouring cases expect different pairs, so settings
    // left by the case before cannot satisfy the next.
    const Case cases[] = {
        {"3 channels, no path", 3, "", 1, {5, 6}, {0, 1}},
        {"12 leads, no path", 12, "", 1, {5, 6}, {1, 10}},
        {"chosen by the library", 12, "rec.dat", 1, {3, 7}, {3, 7}},
        {"choice failed, 3 channels", 3, "rec.dat", -1, {3, 7}, {0, 1}},
        {"choice failed, 12 leads", 12, "rec.dat", -1, {3, 7}, {1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script("ChooseLeadPravk", c.answer);
        fake.Function<void (*)(int, int)>("FakeZipScriptLeads")(c.chosen[0], c.chosen[1]);
        CHolterQRSAndTempAnalyse runner;
        runner.SetPreanalysisFlag(true);
        runner.SetFilePath(c.path.empty() ? "" : (home / c.path).string());
        runner.InitParam();
        runner.SetLeadType(c.leadType);
        // Analyse is called directly here and not through the job, so the test itself calls
        // InitParam first and sets the lead type after it.
        runner.Analyse();
        const std::string ini = LabIni();
        EXPECT_NE(ini.find("Channel1=" + std::to_string(c.expected[0])), std::string::npos) << ini;
        EXPECT_NE(ini.find("Channel2=" + std::to_string(c.expected[1])), std::string::npos) << ini;
        const Detection d = LastDetection();
        EXPECT_EQ(d.leads[0], c.expected[0]);
        EXPECT_EQ(d.leads[1], c.expected[1]);
        EXPECT_EQ(d.param.preAnalysis, 1);
    }
}

TEST_F(QRSRunnerTest, SensitivitiesPickTheDetectionRatios)
{
    struct Case {
        int qrs, t;
        float qrsRatio, tRatio;
    };
    // Levels 0, 1 and 2 each have their own pair of ratios. Values outside that range, such as 5
    // and 7 or -1 and -3, are treated as level 1 and give 0.4 and 0.6.
    const Case cases[] = {{0, 0, 0.35f, 0.35f}, {1, 1, 0.4f, 0.6f}, {2, 2, 0.6f, 0.8f}, {5, 7, 0.4f, 0.6f},
                          {-1, -3, 0.4f, 0.6f}};
    for (const Case& c : cases) {
        SCfgAna analysis;
        CEnvSingleton::Instance()->GetCfgAna(analysis);
        analysis.QRSSensitive = c.qrs;
        analysis.TSensitive = c.t;
        // A range that is set goes to the library unchanged, unlike the unset end, which becomes
        // the file's frame count.
        analysis.BeginSample = 1000;
        analysis.EndSample = 90000;
        CEnvSingleton::Instance()->SetCfgAna(analysis);
        CHolterQRSAndTempAnalyse runner;
        RunJob(runner);
        const Detection d = LastDetection();
        EXPECT_EQ(d.param.qrsRatio, c.qrsRatio) << c.qrs;
        EXPECT_EQ(d.param.tWaveRatio, c.tRatio) << c.t;
        // These three limits are the same in all the cases: they do not follow the sensitivities.
        EXPECT_EQ(d.param.maxHeartRate, 300);
        EXPECT_EQ(d.param.SupAhead, 20);
        EXPECT_EQ(d.param.RRChange, 15);
        EXPECT_EQ(d.info.rangeStart, 1000);
        EXPECT_EQ(d.info.rangeEnd, 90000);
    }
}

TEST_F(QRSRunnerTest, TemplateMatchFlagsEachBeatInListOrder)
{
    // Channel 1 repeats every 256 samples: windows 256 samples apart are equal.
    const fs::path file = WriteRampRecording(home / "ramp.dat", 3, 256 * 20);
    struct Case {
        const char* what;
        std::vector<int> positions;
        std::vector<int> flags;
    };
    // The reference is at 1000. 1256, 2024 and 744 lie +256, +1024 and -256 samples away, whole
    // ramp periods, and match; 1300 is 300 away and does not.
    const Case cases[] = {
        {"empty list", {}, {}},
        {"matches and misses", {1256, 1300, 2024, 744}, {1, 0, 1, 1}},
        {"window before the first sample reads zeros", {40}, {0}},
        {"window past the end reads zeros", {256 * 20 - 10}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHolterQRSAndTempAnalyse runner;
        runner.SetFilePath(file.string());
        runner.SetLeadType(3);
        // The 9 is already in the list and must survive: the matcher appends its flags and does
        // not clear what the caller has.
        std::vector<int> results{9};
        runner.TemplateMatch(results, 1000, c.positions, WAVE_II);
        std::vector<int> expected{9};
        expected.insert(expected.end(), c.flags.begin(), c.flags.end());
        EXPECT_EQ(results, expected);
    }
}

TEST_F(QRSRunnerTest, StreamingMatcherComparesBeatsOnTheirOwnLeads)
{
    const fs::path file = WriteRampRecording(home / "ramp.dat", 3, 256 * 20);
    // All the positions compared below are whole ramp periods from 1000 (256, 512 and 1024
    // samples), so the waveforms agree and the lead alone decides the flags.
    for (int r : {1000, 1256, 1512}) {
        tagDecResult beat;
        beat.R = r;
        beat.Channel = r == 1512 ? 0 : 1;
        Beats()->AddKey(r, beat);
    }
    CHolterQRSAnalyse runner;
    runner.SetFilePath(file.string());
    runner.SetLeadType(3);
    // With WAVE_ERR the call names no lead, so the matcher takes it from the beats in this list,
    // which must be set beforehand.
    runner.SetQRSRst(Beats());
    std::vector<int> results;
    runner.TemplateMatch(results, 1000, {1256, 1512, 2024}, WAVE_ERR);
    // 1512 lies on another lead; 2024 is no beat, so it counts as lead 0, not the reference's.
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(runner.GetAdvancePAC(nullptr, 0, 0), 0) << "the library does not export it";
}

TEST_F(QRSRunnerTest, StreamingDetectorFeedsTheAveragedLeadsAndKeepsTheBeats)
{
    // Channel 1 repeats a ramp, channel 10 is silent: the detector sees (mean of a ramp pair, 0).
    const fs::path file = WriteRampRecording(home / "stream.dat", 12, 256 * 60);
    CHolterQRSAnalyse runner;
    runner.SetFilePath(file.string());
    runner.SetProgressFnCallBack(RecordProgress);
    SHolterJob job{&runner, &contextWord};
    CHolterAnalyseInterface::ThreadExectuteAnalyse(&job);

    // Beats every 256 recording samples; the two results after the first second are dropped.
    ASSERT_EQ(Beats()->GetSize(), 57);
    int key = 0;
    tagDecResult* beat = nullptr;
    ASSERT_TRUE(Beats()->GetAt(0, &key, &beat));
    EXPECT_EQ(key, 1024);
    EXPECT_EQ(beat->RR, 256);
    // Beats from 1024 to 15360 in steps of 256 make (15360 - 1024) / 256 + 1 = 57.
    ASSERT_TRUE(Beats()->GetAt(56, &key, &beat));
    EXPECT_EQ(key, 256 * 60);
    // The last pair: frames 15358 and 15359 of channel 1 (ramp values 254 and 255) and of
    // channel 10 (0) averaged.
    EXPECT_EQ(fake.Function<int (*)(const char*)>("FakeZipLastArgument")("QrsdetHolter"), 254 * 100000);
    EXPECT_EQ(Calls("FreeQrsMemory"), 1);
    // A minute is read in three chunks of 20 seconds, hence 33, 66 and 100 percent, and then the
    // finish. Comparing the whole list also fixes the order and rules out extra reports.
    const std::vector<Report> expected = {{&contextWord, 0, 33}, {&contextWord, 0, 66}, {&contextWord, 0, 100},
                                          {&contextWord, 1, 100}};
    EXPECT_EQ(enginetest::Reports(), expected);
}

namespace {

// The streaming detection as both builds drive it, with a detector that keeps the pairs it is
// given: the frames p - h .. p + h around each pacing spike (h = rate x 20 / 1000) take the values
// at p - h, block means are integer means, and the chunk callback can end the run.
std::vector<std::pair<int, int>>& StreamedPairs()
{
    // The detector is a plain function pointer and cannot carry a target of its own, so the pairs
    // go to this shared list. It has to be cleared before a run.
    static std::vector<std::pair<int, int>> pairs;
    return pairs;
}

SQrsDetResult KeepPair(int* pair, SQrsDetParam*, int first)
{
    // Calls with a nonzero last argument are not recorded, so the list holds exactly one entry per
    // streamed pair.
    if (first == 0)
        StreamedPairs().emplace_back(pair[0], pair[1]);
    return SQrsDetResult{};
}

TEST(StreamingDetection, PacingSpikesAreBlankedWithTheValuesBeforeThem)
{
    const fs::path file = fs::path(std::getenv("XDG_DATA_HOME")) / "ramp.dat";
    fs::create_directories(file.parent_path());
    // A chunk is 20 seconds, 2000 frames here, so the second spike at 2500 falls in the second
    // chunk and tests the blanking beyond the first.
    const int rate = 100, frames = rate * 30;  // 30 s: two chunks
    {
        // The inner block closes the stream, so the file is complete on disk before the detection
        // opens it.
        std::ofstream out(file, std::ios::binary);
        for (int f = 0; f < frames; ++f) {
            // The second channel is the negative of the first, so swapped or mixed channels show
            // at once.
            const int16_t samples[2] = {static_cast<int16_t>(f % 1000), static_cast<int16_t>(-(f % 1000))};
            out.write(reinterpret_cast<const char*>(samples), sizeof samples);
        }
    }
    SQrsDetParam detector;
    holter_engine::StreamingDetection run;
    run.detect = &KeepPair;
    run.detector = &detector;
    run.path = file.string();
    run.channels = 2;
    run.channel1 = 0;
    run.channel2 = 1;
    run.sampleRate = rate;
    run.pacePositions = {50, 2500};  // h = 2 frames
    StreamedPairs().clear();
    int chunks = 0;
    holter_engine::StreamDetection(
        run, [](int, int) { return true; },
        [&chunks](int64_t, int64_t) {
            ++chunks;
            return true;
        });
    ASSERT_EQ(StreamedPairs().size(), static_cast<size_t>(frames));
    EXPECT_EQ(chunks, 2);
    for (int f = 0; f < frames; ++f) {
        // Frame 50 gives 48 and frame 53 is back to 53; frame 2500 gives 498 in place of 500.
        const bool blanked = (f >= 48 && f <= 52) || (f >= 2498 && f <= 2502);
        const int held = f <= 52 ? 48 : 498;  // 2498 % 1000
        const int expected = blanked ? held : f % 1000;
        ASSERT_EQ(StreamedPairs()[static_cast<size_t>(f)].first, expected) << "frame " << f;
        ASSERT_EQ(StreamedPairs()[static_cast<size_t>(f)].second, -expected) << "frame " << f;
    }

    // Blocks of two frames give their integer mean; a chunk callback answering false ends the run.
    run.pacePositions.clear();
    run.decimation = 2;
    StreamedPairs().clear();
    holter_engine::StreamDetection(run, [](int, int) { return true; }, [](int64_t, int64_t) { return false; });
    ASSERT_EQ(StreamedPairs().size(), static_cast<size_t>(rate * 20 / 2)) << "the first chunk only";
    // Integer division rounds towards zero: (0 - 1) / 2 is 0 and (-2 - 3) / 2 is -2, where
    // rounding down would give -1 and -3.
    EXPECT_EQ(StreamedPairs()[0], std::make_pair(0, 0)) << "(0 + 1) / 2 and (0 - 1) / 2";
    EXPECT_EQ(StreamedPairs()[1], std::make_pair(2, -2)) << "(2 + 3) / 2";
}

}  // namespace
