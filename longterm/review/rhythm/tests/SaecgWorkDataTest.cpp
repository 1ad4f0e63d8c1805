// The late-potential work data against the scripted algorithm library, on small recordings
// written for each test: the case set-up, the unit conversions and spectra of a detection, the
// notifications, accept-flag changes, screen columns and print samples, and the job queue
// (requests wait behind the running job and collapse; the last request's result is shown; the
// page's detach waits for the job). Also built with QUENTA_SANITIZE=thread.
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterBase/ThreadManager.h>

#include "SaecgTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts the done notifications the work data posts.
struct Notifications {
    std::atomic<int> count{0};
    platform::WindowPoster Poster()
    {
        return [this](uint32_t message, uintptr_t, intptr_t, platform::MessageDrop) {
            if (message == WM_HOLTER_SAECG_DONE)
                ++count;
            return true;
        };
    }
};

// Blocks the pool's only thread until released, so that requests pile up behind it.
struct PoolGate {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, open = false;
    static long Job(void* gate)
    {
        auto* g = static_cast<PoolGate*>(gate);
        std::unique_lock lock(g->lock);
        g->entered = true;
        g->changed.notify_all();
        g->changed.wait(lock, [g] { return g->open; });
        return 0;
    }
    void Close()
    {
        CThreadManager::GetInstance()->PostThreadPool(&PoolGate::Job, this);
        std::unique_lock l(lock);
        changed.wait(l, [this] { return entered; });
    }
    void Open()
    {
        std::lock_guard l(lock);
        open = true;
        changed.notify_all();
    }
};

using saecgtest::AddBeat;
using saecgtest::Beats;
using saecgtest::LateBeats;

class SaecgWorkDataTest : public saecgtest::ScriptedSaecgTest {
protected:
    static void SetUpTestSuite()
    {
        UseScriptedLibrary();
        CThreadManager::GetInstance()->RunThreadPool(1);
    }
    void SetUp() override
    {
        ScriptedSaecgTest::SetUp();
        Data()->AttachPage(notes.Poster());
    }
    void TearDown() override
    {
        Data()->DetachPage();
        ScriptedSaecgTest::TearDown();
    }

    static CSaecgWorkData* Data() { return CSaecgWorkData::Instance(); }

    // A case of the recorder type at the rate over `frames` frames of `channels` channels.
    template <typename Sample>
    void OpenCase(int recorderType, int rate, int channels, int frames, Sample sample, bool lateSwitch = true)
    {
        saecgtest::WriteCase(home / "case.dat", recorderType, rate, channels, frames, sample, lateSwitch);
        Data()->ReadCase();
        Data()->SetSizePerMM(3.7795, 3.7795);
    }
    // Loads the window from minute 0 and waits for the job.
    void LoadAndWait()
    {
        Data()->SetStartMinute(0);
        Data()->WaitIdle();
    }

    Notifications notes;
};

int Flat(int, int) { return 0; }

}  // namespace

TEST_F(SaecgWorkDataTest, CaseSetUpFollowsRecorderTypeAndRate)
{
    struct Case {
        int type, rate;
        int filter, window, rateInUse;
    };
    // The 25 Hz set of the working rate.
    const Case cases[] = {{0, 1024, 6, 819, 1024}, {0, 1000, 0, 800, 1000}, {1, 500, 3, 400, 500},
                          {2, 256, 0, 800, 1000},  {2, 1024, 0, 800, 1000}, {3, 500, 3, 400, 500}};
    for (const Case& c : cases) {
        OpenCase(c.type, c.rate, 3, 10, Flat);
        const SSaecgSetup setup = Data()->Setup();
        EXPECT_EQ(setup.filterCode, c.filter) << c.type << " at " << c.rate;
        EXPECT_EQ(Data()->FilterCode(), c.filter) << c.type << " at " << c.rate;
        EXPECT_EQ(setup.beatWindow, c.window) << c.type << " at " << c.rate;
        EXPECT_EQ(setup.sampleRate, c.rateInUse) << c.type << " at " << c.rate;
    }
}

TEST_F(SaecgWorkDataTest, DetectionConvertsResultsAndComputesSpectraOfTheFilteredBeats)
{
    OpenCase(0, 1024, 12, 20 * 1024, [](int f, int c) { return (f + c) % 50; });
    for (int r = 1000; r < 19000; r += 1000)
        AddBeat(Beats(), r);
    LoadAndWait();

    EXPECT_EQ(notes.count, 1);
    std::vector<int32_t> detection, spectrum;
    LastDetection(detection, spectrum);
    // rate, gain, beats, filter, samples per lead (300 s read, zeros past the recording's end)
    EXPECT_EQ(detection[0], 1024);
    EXPECT_EQ(detection[1], 328);
    EXPECT_EQ(detection[2], 18);
    EXPECT_EQ(detection[3], 6);
    EXPECT_EQ(detection[4], 300 * 1024);
    EXPECT_EQ(Calls("PowerSpectrum"), 3);
    // The last spectrum: the filtered Z beat (first value 3000), window 819, step 2, 25 x 80.
    EXPECT_EQ(spectrum, (std::vector<int32_t>{819, 2, 25, 80, 3000}));

    const auto result = Data()->Result();
    EXPECT_EQ(result->qrsMs, 112);   // 115 samples at 1024 Hz
    EXPECT_EQ(result->las40Ms, 30);  // already in milliseconds
    EXPECT_EQ(result->fqrsMs, 117);
    EXPECT_EQ(result->fOnsetMs, 9);
    EXPECT_EQ(result->fOffsetMs, 126);
    EXPECT_DOUBLE_EQ(result->rms40, 12.5 * 1000 / 328);  // AD units shown in microvolts
    EXPECT_EQ(result->filtered[0], 120);
    EXPECT_EQ(result->standard[0], 115);
    ASSERT_EQ(result->avgX.size(), 819u);
    EXPECT_EQ(result->avgX[0], 1000);  // (int)((float)(328 x 1000) / 328)
    EXPECT_EQ(result->avgY[818], -1000);
    EXPECT_EQ(result->avgZ[5], 2000);
    EXPECT_EQ(result->lowest, -1000);
    EXPECT_EQ(result->magnitude[0], 1000);

    std::vector<double> map(size_t{kSaecgSpectrumRows} * kSaecgSpectrumBins, -1.0);
    Data()->GetSpectrum(map.data(), 1);
    EXPECT_DOUBLE_EQ(map[0], 1000.0 / 328);
    Data()->GetSpectrum(map.data(), 3);
    EXPECT_DOUBLE_EQ(map[0], 3000.0 / 328);
    map.assign(map.size(), -1.0);
    Data()->GetSpectrum(map.data(), 4);
    EXPECT_EQ(map[0], -1.0) << "lead 4 copies nothing";
}

TEST_F(SaecgWorkDataTest, AWindowWithoutBeatsStillNotifies)
{
    OpenCase(0, 1000, 12, 5000, Flat);
    LoadAndWait();
    EXPECT_EQ(notes.count, 1);
    EXPECT_EQ(Calls("SAECG_Detect"), 0);
    EXPECT_TRUE(Data()->Result()->avgX.empty());

    // Late-potential switch off: nothing is loaded or posted.
    OpenCase(0, 1000, 12, 5000, Flat, false);
    LoadAndWait();
    EXPECT_EQ(notes.count, 1);
}

TEST_F(SaecgWorkDataTest, OnlyAChangedAcceptFlagStartsADetection)
{
    OpenCase(0, 1000, 12, 10000, Flat);
    for (int r : {1000, 2000, 3000, 4000})
        AddBeat(Beats(), r, 1000, r == 3000 ? TEMPLATE_V : TEMPLATE_N);
    LoadAndWait();
    ASSERT_EQ(Data()->AcceptFlags(), (std::vector<int>{1, 1, 0, 1}));
    const int detections = Calls("SAECG_Detect");

    EXPECT_FALSE(Data()->IncludeBeat(1990));  // already accepted
    EXPECT_FALSE(Data()->ExcludeBeat(3004));  // already rejected
    Data()->WaitIdle();
    EXPECT_EQ(Calls("SAECG_Detect"), detections);
    EXPECT_EQ(notes.count, 1);

    EXPECT_TRUE(Data()->ExcludeBeat(1600));  // nearest: 2000
    Data()->WaitIdle();
    EXPECT_EQ(Data()->AcceptFlags(), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(Calls("SAECG_Detect"), detections + 1);
    EXPECT_EQ(notes.count, 2);
    // Equal distances pick the later beat: 3500 is 4000 (accepted), 2500 is 3000 (rejected).
    EXPECT_FALSE(Data()->IncludeBeat(3500));
    EXPECT_TRUE(Data()->IncludeBeat(2500));
    Data()->WaitIdle();
    EXPECT_EQ(Data()->AcceptFlags(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(notes.count, 3);
}

TEST_F(SaecgWorkDataTest, ColumnsKeepTheLargestMagnitudeAtTenMillimetresPerMillivolt)
{
    // Recorder type 2: the X, Y and Z channels are read as they are. X: 328 every tenth sample,
    // -328 at sample 5 of each ten; Y: 5 and -5 alternating (a tie: the earlier wins).
    OpenCase(2, 1000, 3, 30, [](int f, int c) {
        if (c == 0)
            return f % 10 == 0 ? 328 : (f % 10 == 5 ? -328 : 1);
        if (c == 1)
            return f % 2 == 0 ? 5 : -5;
        return f;
    });
    AddBeat(LateBeats(), 12, 700, TEMPLATE_V);
    LoadAndWait();
    ASSERT_EQ(Data()->Window()->x.size(), 30u);

    std::vector<SSAECGWave> x, y, z;
    int mx = -1, my = -1, mz = -1;
    Data()->BuildLeadColumns(x, y, z, &mx, &my, &mz, 10, 5, 0);
    ASSERT_EQ(x.size(), 3u) << "only three whole columns in 30 samples";
    EXPECT_EQ(x[0].Value, 37);  // 328 AD at gain 328 and 3.7795 px/mm
    EXPECT_EQ(y[0].Value, 0);
    EXPECT_EQ(z[2].Value, 3);  // 29 x 10 x 3.7795 / 328
    EXPECT_EQ(mx, 37) << "the mean is over the columns made";
    EXPECT_EQ(x[1].BeatMark, 1);
    EXPECT_EQ(x[1].RR, 700);
    EXPECT_EQ(x[1].Template, TEMPLATE_V);
    EXPECT_EQ(x[1].Accepted, 0);
    EXPECT_EQ(x[0].BeatMark, 0);
    EXPECT_EQ(x[2].Position, 29);

    // A start beyond the data leaves the previous columns and means.
    Data()->BuildLeadColumns(x, y, z, &mx, &my, &mz, 10, 5, 30);
    EXPECT_EQ(x.size(), 3u);
    EXPECT_EQ(mx, 37);

    std::vector<SSAECGWave> px(8), py(8), pz(8);
    int maxima[3] = {}, minima[3] = {}, count = 8;
    EXPECT_EQ(Data()->GetPrintWaves(px.data(), py.data(), pz.data(), maxima, minima, &count, 30), -1);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(Data()->GetPrintWaves(px.data(), py.data(), pz.data(), maxima, minima, &count, 25), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(px[0].Value, -328);
    EXPECT_EQ(maxima[0], 1);
    EXPECT_EQ(minima[0], -328);
    EXPECT_EQ(maxima[2], 29);
    EXPECT_EQ(pz[4].Position, 29);
}

TEST_F(SaecgWorkDataTest, RequestsWaitBehindTheRunningJobAndCollapse)
{
    OpenCase(0, 1000, 12, 10000, Flat);
    AddBeat(Beats(), 2000);
    LoadAndWait();
    const int finished = Data()->FinishedJobs();

    PoolGate gate;
    gate.Close();
    for (int code : {6, 7, 8}) {
        Data()->SetFilterCode(code);
        Data()->RequestDetect();
    }
    Data()->SetStartMinute(0);
    Data()->SetFilterCode(7);
    Data()->RequestDetect();
    gate.Open();
    Data()->WaitIdle();

    EXPECT_EQ(Data()->FinishedJobs(), finished + 1) << "five requests collapse into one load";
    EXPECT_EQ(Data()->Result()->filterCode, 7);
    std::vector<int32_t> detection, spectrum;
    LastDetection(detection, spectrum);
    EXPECT_EQ(detection[3], 7);
}

TEST_F(SaecgWorkDataTest, RequestsDuringJobsEndWithTheLastRequestAndDetachWaits)
{
    CThreadManager::GetInstance()->RunThreadPool(4);  // a running pool keeps its one thread
    OpenCase(0, 1000, 12, 20000, [](int f, int c) { return (f * 7 + c) % 300; });
    for (int r = 500; r < 20000; r += 900)
        AddBeat(Beats(), r);
    const int before = Data()->FinishedJobs();
    std::vector<SSAECGWave> x, y, z;
    int mx = 0, my = 0, mz = 0;
    for (int i = 0; i < 40; ++i) {
        if (i % 7 == 0)
            Data()->SetStartMinute(0);
        Data()->SetFilterCode(6 + i % 3);
        Data()->RequestDetect();
        if (i % 2 == 0)
            Data()->ExcludeBeat(500 + 900 * (i % 5));
        else
            Data()->IncludeBeat(500 + 900 * (i % 5));
        Data()->BuildLeadColumns(x, y, z, &mx, &my, &mz, 10, 100, static_cast<unsigned>(i * 10));
        (void)Data()->Result()->avgX.size();
    }
    Data()->SetFilterCode(8);
    Data()->RequestDetect();
    Data()->WaitIdle();
    EXPECT_EQ(Data()->Result()->filterCode, 8);
    EXPECT_EQ(notes.count, Data()->FinishedJobs() - before) << "every job notified once";
    EXPECT_GT(notes.count, 0);

    // Detaching while a load runs waits for it; the block is empty afterwards.
    Data()->SetStartMinute(0);
    Data()->DetachPage();
    EXPECT_TRUE(Data()->Window()->x.empty());
    EXPECT_TRUE(Data()->Result()->avgX.empty());
}
