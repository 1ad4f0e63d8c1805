// The recording reader on small recordings written by the tests: decimation boundaries and the
// peak-keeping rule, window positions, lead lists, strip starts, scaling, the low-pass step
// (through a stand-in library that logs its calls), print strips, the TWA read, the SAECG mix
// and the template-job split.
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <HolterRecording/ReaderMath.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterResults.h>
#include <platform/Library.h>
#include <platform/Threads.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RecordReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::path(std::getenv("XDG_DATA_HOME"));
        fs::create_directories(home);
        holter_base::SetAlgorithmLibraryFolder(FAKE_LOWPASS_DIR);
        // The test opens the same library itself to reach the functions that reset and return the
        // call log.
        fake = platform::Library("VelmoraZip", FAKE_LOWPASS_DIR);
        ASSERT_TRUE(fake.IsOpen()) << fake.LastError();
        // The log lives in the library and outlasts a single test, so it starts empty here.
        fake.Function<void (*)()>("FakeLowPassReset")();
        SetLowPass(0);
        // 127 dpi: 5 px/mm.
        CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(127, 127);
        // The default case has twelve channels at 256 Hz and 328 AD units per mV, so 1 mV at gain
        // 1 is 10 mm, or 50 px.
        SetOpenCase(12, 256, 328);
        reader = std::make_unique<CHolterEcgRecordReader>();
    }
    void TearDown() override
    {
        // The reader goes before the file, because it is bound to the file object by pointer.
        reader.reset();
        file.reset();
        holter_base::SetAlgorithmLibraryFolder({});
    }
    static void SetLowPass(int code)
    {
        SFilterCfg filter;
        filter.LowPassFilter = code;
        CEnvSingleton::Instance()->SetFilterCfg(filter);
    }
    // Changes the open case only. The reader's own wave description is set by Write, so a test can
    // make the two disagree, as the TWA test does.
    static void SetOpenCase(int channels, int rate, int adGain)
    {
        SRecordInfo record;
        record.LeadType = static_cast<int16_t>(channels);
        record.SampleRate = rate;
        record.ADGain = adGain;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    // Writes `frames` frames of `channels` channels, sample(frame, channel) each, and binds the
    // reader to the file with that lead type and rate.
    void Write(int channels, int64_t frames, const std::function<int16_t(int64_t, int)>& sample, int rate = 256)
    {
        // Samples are interleaved: channel c of frame f sits at f * channels + c.
        std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples[static_cast<size_t>(f * channels + c)] = sample(f, c);
        WriteBytes(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
        // Only lead type and rate are replaced; the AD gain used in the scaling comes from the
        // open case.
        SWaveInfo wave;
        wave.LeadType = channels;
        wave.SampleRate = static_cast<int16_t>(rate);
        reader->SetWaveInfo(wave);
    }
    void WriteBytes(const char* bytes, size_t count)
    {
        // The old file object is closed before the path is truncated and rewritten. Until
        // SetFileInterface below, the reader is still bound to the destroyed object and must not
        // be used.
        file.reset();
        const fs::path path = home / "recording.dat";
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // it is opened for reading.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes, static_cast<std::streamsize>(count));
        file = std::make_unique<CHolterRecordingBase>(path.string(), true);
        reader->SetFileInterface(file.get());
    }
    // A beat on every frame 0..frames-1 (type 1 on odd frames).
    void BeatsEverywhere(int64_t frames)
    {
        // With 0 frames this only binds the container, still empty, which lets a test add its own
        // beats afterwards.
        for (int f = 0; f < frames; ++f) {
            tagDecResult beat;
            beat.R = f;
            beat.TemplateType = f % 2;
            beats.AddKey(f, beat);
        }
        reader->SetQRSResultPtr(&beats);
    }
    // Beats {R, template type}, bound to the reader.
    void AddBeats(const std::vector<std::pair<int, int>>& list)
    {
        // The container is not emptied first, so repeated calls add to the beats already there.
        for (const auto& [r, type] : list) {
            tagDecResult beat;
            beat.R = r;
            beat.TemplateType = type;
            beats.AddKey(r, beat);
        }
        reader->SetQRSResultPtr(&beats);
    }
    // Returns the logged filter calls as four words each: channel, input sample, low-pass code and
    // rate. The buffer has room for 100 000 calls and is cut to those made, so an empty result
    // means the filter was not called.
    std::vector<int32_t> FilterLog()
    {
        std::vector<int32_t> words(400000);
        const int calls = fake.Function<int (*)(int32_t*, int)>("FakeLowPassCalls")(words.data(), 400000);
        words.resize(static_cast<size_t>(calls) * 4);
        return words;
    }

    fs::path home;
    platform::Library fake;
    std::unique_ptr<CHolterRecordingBase> file;
    std::unique_ptr<CHolterEcgRecordReader> reader;
    CHolterMapData<tagDecResult> beats;
};

// Each channel holds its frame index, which stays exact up to frame 32767; the tests using it
// write at most 3000 frames.
int16_t FrameNumber(int64_t f, int) { return static_cast<int16_t>(f); }

}  // namespace

TEST(RecordReaderMath, DecimationBoundaries)
{
    struct Case {
        int64_t frames;
        int points;
        std::vector<int64_t> first;  // boundaries of points 1, 2, ...
    };
    // For 3600 frames into 1000 points the quotients are 3.6, 7.2 and 10.8, rounded up to 4, 8 and
    // 11, and the first drops to 3. With fewer frames than points several points share one
    // boundary: 0.2, 0.3 and 0.4 all round up to 1.
    const Case cases[] = {
        {1000, 250, {3, 8, 12, 16, 20}},      // ceil(4k), the first one less
        {3600, 1000, {3, 8, 11, 15, 18}},     // 3.6 frames a point
        {100, 1000, {0, 1, 1, 1, 1}},         // fewer frames than points
        {1280, 1000, {1, 3, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames into " << c.points << " points");
        for (size_t k = 0; k < c.first.size(); ++k)
            EXPECT_EQ(holter_reader::DecimationBoundary(static_cast<int64_t>(k) + 1, c.frames, c.points), c.first[k]);
        // The last boundary is the frame count itself: never reached.
        EXPECT_EQ(holter_reader::DecimationBoundary(c.points, c.frames, c.points), c.frames);
    }
}

TEST(RecordReaderMath, OneWavePointSampleFollowsItsFiveRules)
{
    // a and b are the previous maximum and minimum, c and d the current ones. The function returns
    // one of the first three, never d itself.
    struct Case {
        const char* rule;
        int16_t a, b, c, d, expected;
    };
    // Two rows traced: (10, 2, 20, 5) has 20 above 10 and larger than 5, so the previous minimum 2
    // is shown. (30, -20, 50, -60) exceeds 30, but 60 is larger than 50, so the previous maximum
    // 30 stays.
    const Case cases[] = {
        {"1: first point shows the current maximum", 0, 0, 37, -5, 37},
        {"2: rising above a positive interval", 10, 2, 20, 5, 2},
        {"2: not above", 10, 2, 8, 5, 10},
        {"2: above but the minimum is larger in size", 10, 2, 20, -30, 10},
        {"3: deep minimum, current minimum not deeper", 5, -20, 3, -10, -20},
        {"3: current minimum deeper, maximum larger", 5, -20, 40, -30, 5},
        {"3: current minimum deeper and larger", 5, -20, 10, -30, -20},
        {"4: shallow minimum, maximum not exceeded", 30, -20, 25, -40, 30},
        {"4: maximum exceeded, larger than the minimum", 30, -20, 50, -40, -20},
        {"4: maximum exceeded, minimum larger", 30, -20, 50, -60, 30},
        {"5: non-positive maximum, minimum not deeper", -5, -20, 0, -10, -20},
        {"5: minimum deeper, maximum larger", -5, -20, 40, -30, -5},
        {"5: minimum deeper and larger", -5, -20, 10, -30, -20},
        {"5: zero maximum with a minimum", 0, -3, 4, -1, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHolterEcgRecordReader::OneWavePointSample(c.a, c.b, c.c, c.d), c.expected) << c.rule;
}

TEST(RecordReaderMath, PixelScaling)
{
    struct Case {
        int v;
        float gain;
        double pxPerMm;
        int adGain;
        int16_t expected;
    };
    // The first row is 328 * 1.0 * 10 * 4 / 328 = 40. For the held rows 32767 * 4 * 10 * 10 / 200
    // = 65534, about twice the 16-bit limit.
    const Case cases[] = {
        {328, 1.0f, 4.0, 328, 40},          // 1 mV at gain 1.0 spans 10 mm
        {-328, 0.5f, 4.0, 328, -20},
        {100, 1.0f, 4.0, 328, 12},          // 12.19 truncated
        {-100, 1.0f, 4.0, 328, -12},        // toward zero
        {32767, 4.0f, 10.0, 200, 32767},    // held to the 16-bit range
        {-32768, 4.0f, 10.0, 200, -32768},
        {500, 1.0f, 4.0, 0, 0},             // no AD gain: no height
    };
    for (const Case& c : cases)
        EXPECT_EQ(holter_reader::ScaleToPixels(c.v, c.gain, c.pxPerMm, c.adGain), c.expected) << c.v;
}

TEST(RecordReaderMath, TemplateJobSplit)
{
    struct Case {
        int positions, processors, jobs, perJob;
    };
    // Fewer than 51 positions make one job. 51 on 4 processors make 2 * 4 = 8 jobs of ceil(51 / 8)
    // = 7, the last one holding 2. With 40 processors the 80 jobs are held to 64.
    const Case cases[] = {{50, 4, 1, 50}, {51, 4, 8, 7}, {51, 1, 2, 26}, {1000, 40, 64, 16}, {0, 4, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.positions << " positions, " << c.processors << " processors");
        std::vector<int> r(static_cast<size_t>(c.positions));
        // The values are distinct, so the joined list shows a lost, doubled or misplaced position.
        for (int i = 0; i < c.positions; ++i)
            r[static_cast<size_t>(i)] = 100 * i;
        std::vector<int> jobs[holter_reader::kMaxTemplateJobs];
        ASSERT_EQ(holter_reader::SplitTemplateJobs(r, c.processors, jobs), c.jobs);
        EXPECT_EQ(static_cast<int>(jobs[0].size()), c.perJob);
        // Only the jobs reported as made are joined; the function does not touch the array entries
        // beyond them.
        std::vector<int> joined;
        for (int j = 0; j < c.jobs; ++j)
            joined.insert(joined.end(), jobs[j].begin(), jobs[j].end());
        EXPECT_EQ(joined, r) << "every position once, in order";
    }
}

TEST_F(RecordReaderTest, WindowPointsCloseAtTheBoundaries)
{
    Write(3, 1000, FrameNumber);
    BeatsEverywhere(1000);
    int first = -1;
    std::vector<SWaveData> out(12);
    reader->ReadMultiWaveData(first, out, {WAVE_I}, 0.0, 1000, 250);
    EXPECT_EQ(first, 0);
    // Point 250 would close at frame 1000, but the last frame is 999. Point 249 closes at 249 * 4
    // = 996, the position checked at the end.
    ASSERT_EQ(out[0].size(), 249u) << "250 points give 249 closed ones";
    // With a beat on every frame a point carries the beat of the frame that closed it.
    const int expected[] = {3, 8, 12, 16, 20};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(out[0][static_cast<size_t>(k)].BeatPos, expected[k]) << k;
        EXPECT_EQ(out[0][static_cast<size_t>(k)].BeatFlag, 1);
        EXPECT_EQ(out[0][static_cast<size_t>(k)].Value1, 10000);
    }
    EXPECT_EQ(out[0].back().BeatPos, 996);
}

TEST_F(RecordReaderTest, WindowStartsAtTheFrameOfItsPosition)
{
    // 24 002 bytes of 12 channels: 1000 whole frames and a spare byte pair.
    std::vector<int16_t> samples(12001);
    // Sample i belongs to frame i / 12, so the file ends with a single sample of an incomplete
    // frame 1000.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i / 12);
    WriteBytes(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    BeatsEverywhere(1001);
    struct Case {
        double position;
        int first;
    };
    // The position is a share of the file's bytes, cut down to a whole frame of 24 bytes. For
    // 0.9995 that is 23 990 / 24 = 999.6, so frame 999; 1.0 gives 24 002 / 24, so frame 1000.
    // Negative positions are held at 0.
    const Case cases[] = {{0.5, 500}, {0.0, 0}, {0.25, 250}, {0.9995, 999}, {1.0, 1000}, {-2.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        int first = -1;
        // Each wave starts with three points, so an untouched wave could not pass for an emptied
        // one.
        std::vector<SWaveData> out(12, SWaveData(3));
        reader->ReadMultiWaveData(first, out, {WAVE_I}, c.position, 4, 4);
        EXPECT_EQ(first, c.first);
        EXPECT_TRUE(out[1].empty()) << "every wave is emptied";
        // From frame 997 on fewer than four whole frames remain, and the number of points is no
        // longer three. Four frames into four points close at frames 0, 2 and 3, so the first
        // point carries the window's first frame.
        if (c.first < 997) {
            ASSERT_EQ(out[0].size(), 3u);
            EXPECT_EQ(out[0][0].BeatPos, c.first);
        }
    }
}

TEST_F(RecordReaderTest, LeadListEndsAtTheFirstLeadOutsideTheRange)
{
    Write(12, 100, [](int64_t, int c) { return static_cast<int16_t>(100 * (c + 1)); });
    int first = 0;
    std::vector<SWaveData> out(12);
    // Lead 15 does not exist among twelve channels and ends the list, so aVR behind it is not read
    // even though it is valid.
    reader->ReadMultiWaveData(first, out, {WAVE_III, static_cast<EWaveType>(15), WAVE_AVR}, 0.0, 100, 10);
    EXPECT_EQ(out[2].size(), 9u);
    EXPECT_TRUE(out[3].empty()) << "the list stops at 15";
    // 300 units at 5 px/mm over 328 units per mV: 45.7 px.
    EXPECT_EQ(out[2][0].Value, 45);

    // A lead the caller's vector has no wave for is skipped.
    std::vector<SWaveData> small(3);
    // V6 is a valid lead of the recording but lies beyond a vector of three. Unlike a lead outside
    // the range it does not end the list, and III after it is still read.
    reader->ReadMultiWaveData(first, small, {WAVE_V6, WAVE_III}, 0.0, 100, 10);
    EXPECT_EQ(small[2].size(), 9u);
}

TEST_F(RecordReaderTest, ShortWindowRunsOverTheFramesRead)
{
    Write(3, 100, [](int64_t, int) { return int16_t{328}; });
    int first = 0;
    std::vector<SWaveData> out(3);
    // From the second point on, point k closes at frame 2k. Point 49 closes at 98, while point 50
    // would need frame 100, which was not read.
    reader->ReadMultiWaveData(first, out, {WAVE_I}, 0.0, 200, 100);
    // Points close at frames 1, 4, 6, 8, ... of the 200 asked for; the loop ends with the 100 read.
    EXPECT_EQ(out[0].size(), 49u);
    EXPECT_EQ(out[0][0].Value, 50);
}

TEST_F(RecordReaderTest, EmptyFileLeavesTheOutputsUntouched)
{
    WriteBytes("", 0);
    BeatsEverywhere(10);
    // The outputs start with recognisable values, 77, two points and a count of 4, so that any
    // write by a read without data would show.
    int first = 77;
    std::vector<SWaveData> waves(3, SWaveData(2));
    reader->ReadMultiWaveData(first, waves, {WAVE_I}, 0.5, 100, 10);
    EXPECT_EQ(first, 77);
    EXPECT_EQ(waves[0].size(), 2u);
    reader->ReadMultiWaveData(waves, WAVE_I, {5}, 1000, 10, 1.0, false, 0.3f);
    EXPECT_EQ(waves.size(), 3u);
    int16_t buffer[4] = {};
    int count = 4;
    reader->ReadTwaWaveData(buffer, WAVE_I, 0, count);
    EXPECT_EQ(count, 4);
    std::vector<tagWaveData*> strips;
    std::vector<int16_t> maxima, minima;
    // The return value is 0 after a successful print read as well, so the empty extremes are what
    // shows that nothing was read.
    EXPECT_EQ(reader->ReadPrintWaveData(strips, maxima, minima, {WAVE_I}, 0, 10, false), 0);
    EXPECT_TRUE(maxima.empty());
}

TEST_F(RecordReaderTest, CentredStripStartsBeforeItsR)
{
    Write(3, 3000, FrameNumber);
    BeatsEverywhere(3000);
    struct Case {
        int r;
        bool centred;
        int start;
    };
    // 1000 ms at 256 Hz are 256 frames, and 0.3 of them, 76.8, lie before R: 1000 - 76.8 = 923.2,
    // so frame 923. For R at 50 the start would be negative and is held at 0. Without centring the
    // strip begins at R itself.
    const Case cases[] = {{1000, true, 923}, {50, true, 0}, {1000, false, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        std::vector<SWaveData> out(5);
        // 1000 ms at 256 Hz into 256 points: the first point closes at frame 0, the second at 2.
        reader->ReadMultiWaveData(out, WAVE_II, {c.r}, 1000, 256, 1.0, c.centred, 0.3f);
        ASSERT_EQ(out.size(), 1u) << "the strips replace the output";
        ASSERT_EQ(out[0].size(), 255u);
        EXPECT_EQ(out[0][0].BeatPos, c.start);
        EXPECT_EQ(out[0][1].BeatPos, c.start + 2);
    }
}

TEST_F(RecordReaderTest, StripScalesWithTheCallersGainAndReadsPastTheEndAsZeros)
{
    Write(3, 300, [](int64_t, int) { return int16_t{328}; });
    std::vector<SWaveData> out;
    // The second strip begins at frame 250 of 300, so only its first 50 frames exist.
    reader->ReadMultiWaveData(out, WAVE_I, {200, 250}, 1000, 256, 2.0, false, 0.3f);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0][0].Value, 100) << "1 mV at gain 2.0 and 5 px/mm";
    EXPECT_EQ(out[0][0].BeatFlag, 0) << "no beat container bound";
    ASSERT_EQ(out[1].size(), 255u);
    // Point 48 closes at strip frame 49, file frame 299, the last real one. Point 51 closes at
    // file frame 302.
    EXPECT_EQ(out[1][48].Value, 100);
    EXPECT_EQ(out[1][51].Value, 0) << "frames past the end are zero samples";
}

TEST_F(RecordReaderTest, LowPassFollowsTheFilterSetting)
{
    Write(3, 20, [](int64_t f, int c) { return static_cast<int16_t>(10 * f + c); }, 500);
    int first = 0;
    std::vector<SWaveData> out(3);
    reader->ReadMultiWaveData(first, out, {WAVE_II}, 0.0, 20, 20);
    std::vector<SWaveData> strips;
    // 40 ms at 500 Hz are 20 frames, so strip and window cover the same frames.
    reader->ReadMultiWaveData(strips, WAVE_II, {0}, 40, 20, 1.0, false, 0.0f);
    EXPECT_TRUE(FilterLog().empty()) << "low-pass code 0: the filter is never called";

    // The reader already exists when the code changes, so it must follow the setting at each read
    // and not keep the one from its construction.
    SetLowPass(2);
    reader->ReadMultiWaveData(first, out, {WAVE_II}, 0.0, 20, 20);
    std::vector<int32_t> log = FilterLog();
    ASSERT_EQ(log.size(), 20u * 3 * 4) << "the window filters every channel of every frame";
    // The input word is 10 * frame + channel, distinct for every call, so it proves both the order
    // of the calls and that the raw sample went in.
    for (int i = 0; i < 60; ++i) {
        const int frame = i / 3, channel = i % 3;
        EXPECT_EQ(log[static_cast<size_t>(i) * 4], channel);
        EXPECT_EQ(log[static_cast<size_t>(i) * 4 + 1], 10 * frame + channel) << "in frame order";
        EXPECT_EQ(log[static_cast<size_t>(i) * 4 + 2], 2);
        EXPECT_EQ(log[static_cast<size_t>(i) * 4 + 3], 500);
    }
    // The first point shows lead II of frame 0: 1 unit, 1000 added by the stand-in.
    EXPECT_EQ(out[1][0].Value, holter_reader::ScaleToPixels(1001, 1.0f, 127 / 25.4, 328));

    // Without the reset the log would still hold the window's 60 calls and the count for the strip
    // would be wrong.
    fake.Function<void (*)()>("FakeLowPassReset")();
    reader->ReadMultiWaveData(strips, WAVE_II, {0}, 40, 20, 1.0, false, 0.0f);
    log = FilterLog();
    ASSERT_EQ(log.size(), 20u * 4) << "the strip filters only its lead";
    // Lead II is channel 1.
    EXPECT_EQ(log[0], 1);
}

TEST_F(RecordReaderTest, MissingLibraryLeavesSamplesUnfiltered)
{
    holter_base::SetAlgorithmLibraryFolder(home / "no-library");
    CHolterEcgRecordReader bare;
    SetLowPass(2);
    Write(3, 10, [](int64_t, int) { return int16_t{328}; });
    // Write binds only the fixture's reader, so this one needs its own file and wave description.
    bare.SetFileInterface(file.get());
    SWaveInfo wave;
    wave.LeadType = 3;
    bare.SetWaveInfo(wave);
    std::vector<SWaveData> out;
    bare.ReadMultiWaveData(out, WAVE_I, {0}, 1000, 5, 1.0, false, 0.0f);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0][0].Value, 50);
}

TEST_F(RecordReaderTest, MapReaderKeysUndecimatedStripsByR)
{
    // Write tells only the reader about three channels; here the open case gets the same layout,
    // so both sources agree.
    SetOpenCase(3, 256, 328);
    Write(3, 1000, [](int64_t f, int c) { return static_cast<int16_t>(c == 1 ? 328 * (f % 2) : 0); });
    // Key 1 is there beforehand to show that old entries are dropped.
    std::map<int, std::vector<int16_t>> out{{1, {1}}};
    // Here 100 is the number of frames, not milliseconds: each strip has exactly 100 samples, and
    // 0.25 of them lie before R. For R at 10 the start 10 - 25 is held at frame 0.
    reader->ReadMultiWaveData(out, WAVE_II, {500, 10}, 100, nullptr, 0.25f);
    ASSERT_EQ(out.size(), 2u) << "the map is cleared first";
    ASSERT_EQ(out[500].size(), 100u);
    // Starts at 500 - 25 = 475 (odd: 1 mV = 50 px), then alternates.
    EXPECT_EQ(out[500][0], 50);
    EXPECT_EQ(out[500][1], 0);
    EXPECT_EQ(out[10][0], 0) << "from frame 0";
    EXPECT_EQ(out[10][1], 50);
}

TEST_F(RecordReaderTest, SingleLeadPrintAveragesGroups)
{
    struct Case {
        const char* what;
        int rate, frames, start;
        bool leadIn;
        int points;
        int16_t firstValue, lastValue;
    };
    // Lead 0 falls by one unit a frame from 4000.
    const Case cases[] = {
        {"1024 frames at 256 Hz", 256, 1024, 0, false, 256, 3998, 2978},  // (4000+3999+3998+3997)/4 = 3998.5
        {"a last partial group averages what it has", 256, 1026, 0, false, 257, 3998, 2975},
        {"lead-in from 1000", 256, 8, 1000, true, 2, 3766, 3762},  // starts at 232
        {"lead-in never before frame 0", 256, 8, 100, true, 2, 3998, 3994},
        {"1000 Hz: groups of 15", 1000, 30, 0, false, 2, 3993, 3978},
        {"below 64 Hz: no points", 32, 100, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(3, 5000, [](int64_t f, int) { return static_cast<int16_t>(4000 - f); }, c.rate);
        std::vector<tagWaveData> strip(2000);
        // The count goes in as frames and comes back as points. The strip belongs to the caller
        // and needs room for all of them.
        int maximum = 0, minimum = 0, count = c.frames;
        reader->ReadPrintWaveData(strip.data(), maximum, minimum, WAVE_I, c.start, count, c.leadIn);
        ASSERT_EQ(count, c.points);
        if (c.points == 0)
            continue;
        // Values are averaged AD units, not pixel heights.
        EXPECT_EQ(strip[0].Value, c.firstValue);
        EXPECT_EQ(strip[static_cast<size_t>(count) - 1].Value, c.lastValue);
        EXPECT_EQ(maximum, c.firstValue) << "a falling strip: the first point is the maximum";
        EXPECT_EQ(minimum, c.lastValue) << "and the last the minimum";
        EXPECT_EQ(strip[0].Value1, 10000) << "the further heights stay as the caller set them";
    }
}

TEST_F(RecordReaderTest, MultiLeadPrintKeepsEverySample)
{
    Write(3, 2000, [](int64_t f, int c) { return static_cast<int16_t>(c == 0 ? f : -f); });
    // Binds an empty container; the beat added next is still seen, because the reader refers to
    // the container itself.
    BeatsEverywhere(0);
    tagDecResult beat;
    beat.R = 240;
    beats.AddKey(240, beat);
    std::vector<tagWaveData> lead0(10), lead1(10);
    // A mark in a field that the print read must leave alone.
    lead0[0].Value2 = 7;
    std::vector<tagWaveData*> strips{lead0.data(), lead1.data()};
    // The 99 already in the list shows that extremes are appended and earlier ones kept.
    std::vector<int16_t> maxima{99}, minima;
    // Three leads are asked for but only two strips given. The third still appends -10000 and
    // 10000, so entry i of the extremes keeps belonging to lead i.
    EXPECT_EQ(reader->ReadPrintWaveData(strips, maxima, minima, {WAVE_I, WAVE_II, WAVE_III}, 1000, 10, true), 0);
    EXPECT_EQ(lead0[0].Value, 232) << "three seconds earlier";
    EXPECT_EQ(lead0[0].Value2, 7);
    EXPECT_EQ(lead1[9].Value, -241);
    // The strip starts at 1000 - 3 * 256 = 232, so index 8 is frame 240, where the only beat lies.
    EXPECT_EQ(lead0[8].BeatFlag, 1);
    EXPECT_EQ(lead0[8].BeatPos, 240);
    EXPECT_EQ(lead0[7].BeatFlag, 0);
    EXPECT_EQ(maxima, (std::vector<int16_t>{99, 241, -232, -10000})) << "a lead without a strip keeps its place";
    EXPECT_EQ(minima, (std::vector<int16_t>{232, -241, 10000}));

    maxima.clear();
    minima.clear();
    reader->ReadPrintWaveData(strips, maxima, minima, {WAVE_I}, 100, 4, true);
    EXPECT_EQ(lead0[0].Value, 0) << "never before frame 0";
}

TEST_F(RecordReaderTest, TwaReadTakesTheOpenCasesLayout)
{
    SetOpenCase(3, 256, 328);
    // The reader was told twelve channels; the TWA read takes the open case's three.
    Write(3, 100, [](int64_t f, int c) { return static_cast<int16_t>(c == 1 ? f : 0); });
    // Bound after Write, because Write sets the reader to three channels.
    SWaveInfo twelve;
    reader->SetWaveInfo(twelve);
    struct Case {
        int start, count, delivered;
        int16_t first;
    };
    // A negative start is held at 0 and the full count is still delivered. From 90 only 10 of the
    // 100 frames are left, and a start past the end delivers none.
    const Case cases[] = {{10, 20, 20, 10}, {0, 5, 5, 0}, {-30, 5, 5, 0}, {90, 20, 10, 90}, {200, 20, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::vector<int16_t> buffer(static_cast<size_t>(c.count), -1);
        int count = c.count;
        // The count is both the number asked for and the number delivered; the buffer must hold
        // the number asked for.
        reader->ReadTwaWaveData(buffer.data(), WAVE_II, c.start, count);
        EXPECT_EQ(count, c.delivered);
        if (c.delivered > 0) {
            EXPECT_EQ(buffer[0], c.first);
        }
    }
}

TEST_F(RecordReaderTest, SaecgMixesTheEightLeads)
{
    // Frame 0: I alone, frame 1: V1 alone, frame 2: III alone; 3 frames a second.
    Write(12, 3, [](int64_t f, int c) {
        // Each frame has 1000 units on one channel only, so the three results are that lead's
        // weights times 1000.
        const int lead[] = {0, 6, 2};
        return static_cast<int16_t>(c == lead[f] ? 1000 : 0);
    }, 3);
    std::vector<int> x{5}, y, z, index{1}, normal;
    reader->GetSAECGXYZLeadData(x, y, z, index, normal, 0, 1);
    EXPECT_EQ(x, (std::vector<int>{160, -170, 0}));
    EXPECT_EQ(y, (std::vector<int>{-230, 60, 0}));
    EXPECT_EQ(z, (std::vector<int>{20, -230, 0}));
    EXPECT_TRUE(index.empty()) << "no beat container: no beat index";
}

TEST_F(RecordReaderTest, SaecgWindowIndexesItsBeats)
{
    Write(12, 5000, [](int64_t, int c) { return static_cast<int16_t>(c == 0 ? 100 : 0); }, 1000);
    AddBeats({{1500, 0}, {1700, 1}, {3500, 0}});
    std::vector<int> x, y, z, index, normal;
    // The start is a frame and the length is in seconds, so the window is frames 1000 to 2999 and
    // the beat at 3500 falls outside.
    reader->GetSAECGXYZLeadData(x, y, z, index, normal, 1000, 2);
    ASSERT_EQ(x.size(), 2000u);
    EXPECT_EQ(y.size(), 2000u);
    EXPECT_EQ(z.size(), 2000u);
    EXPECT_EQ(x[0], 16);
    // Positions are relative to the window, 1500 - 1000 = 500, and template type 0 counts as
    // normal while type 1 does not.
    EXPECT_EQ(index, (std::vector<int>{500, 700}));
    EXPECT_EQ(normal, (std::vector<int>{1, 0}));

    // Past the end of the file: zero samples.
    reader->GetSAECGXYZLeadData(x, y, z, index, normal, 4000, 2);
    ASSERT_EQ(x.size(), 2000u);
    // Frame 4999 is the last in the file and sits at index 999. The result still has its full 2000
    // samples.
    EXPECT_EQ(x[999], 16);
    EXPECT_EQ(x[1000], 0);
}

TEST_F(RecordReaderTest, BrevanModeKeepsTheLastTenMinutes)
{
    // 1200 s of X, Y, Z at 1000 Hz: 7 200 000 bytes; X holds the second of the frame.
    const int64_t frames = 1'200'000;
    // The seconds run only to 1199, which fits 16 bits where the frame index would not. Y and Z
    // hold their channel numbers 1 and 2.
    Write(3, frames, [](int64_t f, int c) { return static_cast<int16_t>(c == 0 ? f / 1000 : c); }, 1000);
    AddBeats({{10, 0}, {20, 2}, {30, 0}});
    std::vector<int> x, y, z, index{4}, normal;
    reader->GetBrevanSAECGXYZLeadData(x, y, z, index, normal, 1000);
    // Ten minutes at 1000 Hz are 600 000 frames, half of the recording, so the read begins at
    // frame 600 000.
    ASSERT_EQ(x.size(), 600'000u);
    EXPECT_EQ(x.front(), 600) << "from the 600th second on";
    EXPECT_EQ(x.back(), 1199);
    EXPECT_EQ(y.front(), 1);
    EXPECT_EQ(z.back(), 2);
    EXPECT_TRUE(index.empty());
    // The flags cover every bound beat, although all three lie before the ten minutes kept, and no
    // index is given for them.
    EXPECT_EQ(normal, (std::vector<int>{1, 0, 1}));

    reader->GetBrevanSAECGXYZLeadData(x, y, z, index, normal, 0);
    EXPECT_TRUE(x.empty()) << "no rate: nothing";
}

TEST_F(RecordReaderTest, TemplateJobsFollowTheProcessorCount)
{
    std::vector<int> r(51);
    // 50 positions are the most that still go into a single job; the next call passes one more.
    reader->BeginLoadTemplateWaveData(WAVE_I, std::vector<int>(r.begin(), r.begin() + 50), 3, nullptr);
    EXPECT_EQ(reader->GetTemplateJobCount(), 1);
    reader->BeginLoadTemplateWaveData(WAVE_I, r, 3, nullptr);
    // The expectation follows the machine the test runs on, two jobs per processor and at most 64.
    EXPECT_EQ(reader->GetTemplateJobCount(), std::min(2 * platform::ProcessorCount(), 64));
    // A null argument is accepted and ends at once with 0.
    EXPECT_EQ(CHolterEcgRecordReader::LoadTemplatWaveDataThreadProc(nullptr), 0);
}

TEST_F(RecordReaderTest, CopyKeepsTheBindings)
{
    Write(3, 100, [](int64_t, int) { return int16_t{328}; });
    // The copy reads through the same file object, which the fixture still owns and which must
    // outlive all the readers here.
    CHolterEcgRecordReader copy(*reader);
    std::vector<SWaveData> out;
    copy.ReadMultiWaveData(out, WAVE_I, {0}, 100, 5, 1.0, false, 0.0f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][0].Value, 50);
    CHolterEcgRecordReader assigned;
    // The target was default constructed and has no file of its own, so a height of 50 can only
    // come from bindings taken over by the assignment.
    assigned = copy;
    assigned.ReadMultiWaveData(out, WAVE_I, {0}, 100, 5, 1.0, false, 0.0f);
    EXPECT_EQ(out[0][0].Value, 50);
}

TEST(RecordReaderInstance, IsOneReader)
{
    // Callers bind file and beats through Instance() and read through it later, which works only
    // if each call returns the same object.
    EXPECT_EQ(&CHolterEcgRecordReader::Instance(), &CHolterEcgRecordReader::Instance());
}
