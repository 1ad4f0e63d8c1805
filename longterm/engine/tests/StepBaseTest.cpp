// The runner and statistics bases: binding the algorithm library by name (absent, complete, or
// lacking entries), jobs on the thread pool with their progress reports, and the observer path.
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterStatisticsInterface.h>

#include <HolterBase/AlgorithmLibrary.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFullFake = FAKE_ZIP_FULL_DIR;
const fs::path kPartialFake = FAKE_ZIP_PARTIAL_DIR;

// Every progress record a step hands to its callback.
struct StepBaseReport {
    // Compared by address only and never dereferenced, so any distinct pointer can identify a job.
    void* context;
    int state;
    int percent;
    bool operator==(const StepBaseReport&) const = default;
};

// The lock guards the reports, which a pool thread may append while the test thread reads. The
// condition variable is signalled after each append.
struct ProgressLog {
    std::mutex lock;
    std::condition_variable finished;
    std::vector<StepBaseReport> reports;
};
// One instance for the whole process, because the callback is a plain function. StepFixture::SetUp
// empties it before each test.
ProgressLog g_progress;

long StepBaseRecordProgress(void* record)
{
    const auto* progress = static_cast<const SHolterProgress*>(record);
    std::lock_guard<std::mutex> lock(g_progress.lock);
    // State and Percent are pointers in the progress record, so their values are copied now and
    // the log does not depend on the record outliving this call.
    g_progress.reports.push_back({progress->Context, *progress->State, *progress->Percent});
    g_progress.finished.notify_all();
    return 0;
}

// Returns a copy taken under the lock, so a caller can inspect it while a worker may still be
// appending.
std::vector<StepBaseReport> StepBaseReports()
{
    std::lock_guard<std::mutex> lock(g_progress.lock);
    return g_progress.reports;
}

// Waits for the final report of a job on the pool (bounded, so a lost job fails the test
// instead of hanging it).
bool WaitForFinalReport()
{
    std::unique_lock<std::mutex> lock(g_progress.lock);
    // The predicate is tested under the lock before the first wait, so a final report that arrived
    // earlier is not missed. Without one, the wait gives up after 60 seconds and returns false.
    return g_progress.finished.wait_for(lock, std::chrono::seconds(60), [] {
        for (const StepBaseReport& report : g_progress.reports)
            if (report.state == kHolterStepFinished)
                return true;
        return false;
    });
}

// The reports end with exactly one {context, finished, 100}, and every report carries the
// job's context.
void ExpectOneFinalReport(const std::vector<StepBaseReport>& reports, void* context)
{
    // A failed ASSERT leaves only this helper, not the calling test; it keeps back() below from
    // being called on an empty list.
    ASSERT_FALSE(reports.empty());
    int finals = 0;
    for (const StepBaseReport& report : reports) {
        EXPECT_EQ(report.context, context);
        finals += report.state == kHolterStepFinished;
    }
    EXPECT_EQ(finals, 1);
    // Checking the last element as well as the count rules out a progress report arriving after
    // the final one.
    EXPECT_EQ(reports.back(), (StepBaseReport{context, kHolterStepFinished, 100}));
}

// How the probe's Analyse ends: with its own final report, with an exception before any report, or
// with a plain return after the progress report. The last two leave the final report to the base
// class.
enum class Ending { ReportsItself, Throws, ReportsNothing };

// A minimal analysis step that logs the order of its calls, captures what the base had set by the
// time of InitParam, and opens protected members of the base to the tests.
class ProbeRunner : public CHolterAnalyseInterface {
public:
    using UpdateBeatParaFn = int (*)(int32_t*, int32_t*, const int32_t*, int32_t);

    // The entry is looked up once, at construction, so a test must choose the library folder
    // before it creates a runner.
    ProbeRunner() { m_updateBeatPara = BindAlgorithm<UpdateBeatParaFn>(holter_alg::kUpdateBeatPara); }

    void InitParam() override
    {
        calls.push_back("InitParam");
        beatsAtInit = m_pQRSRst;
        contextAtInit = m_pProgressContext;
    }
    long Analyse() override
    {
        calls.push_back("Analyse");
        if (ending == Ending::Throws)
            throw std::runtime_error("analysis failed");
        // A null map and an empty one are treated alike: the step reports its end, returns 1 and
        // never reaches the library.
        if (m_pQRSRst == nullptr || m_pQRSRst->IsEmpty()) {
            ReportFinished();
            return 1;
        }
        // Sent before the library call, so a run with beats has {running, 50} as its first report
        // even when no library is bound.
        ReportProgress(50);
        // The pointer is null when the library or the entry is absent; answer then keeps its
        // initial -1.
        if (m_updateBeatPara != nullptr) {
            int32_t marks[11] = {}, percents[11] = {}, r[11] = {};  // the library reads eleven of each
            answer = m_updateBeatPara(marks, percents, r, m_pQRSRst->GetSize());
        }
        if (ending == Ending::ReportsItself)
            ReportFinished();
        return 0;
    }

    // The function type is only a placeholder: the pointer is compared with null and never called.
    bool Bound(const char* name) const { return BindAlgorithm<void (*)()>(name) != nullptr; }
    bool HasLibrary() const { return HasAlgorithmLibrary(); }
    std::vector<int> Parameters() const
    {
        return {m_nChannel1, m_nChannel2, m_nRecorderType, m_nLeadType, m_nADGain, m_nSampleRate};
    }

    Ending ending = Ending::ReportsItself;
    std::vector<std::string> calls;
    // A non-null marker that is only compared, never dereferenced. It lets a test tell an
    // InitParam that saw a null map from one that never ran.
    CHolterMapData<tagDecResult>* beatsAtInit = reinterpret_cast<CHolterMapData<tagDecResult>*>(1);
    void* contextAtInit = nullptr;
    int answer = -1;

private:
    UpdateBeatParaFn m_updateBeatPara = nullptr;
};

class ProbeStatistics : public CHolterStatisticsInterface {
public:
    void Update(CHolterDataSubjectInterface*) override { calls.push_back("Update"); }
    void InitParam() override { calls.push_back("InitParam"); }
    void ExecuteStatistics() override { calls.push_back("ExecuteStatistics"); }
    std::vector<std::string> calls;
};

// Gives each test an empty progress log and three beats, at R 256, 512 and 768, keyed by R. The
// beat count of 3 is what the library later receives.
struct StepFixture : ::testing::Test {
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_progress.lock);
        g_progress.reports.clear();
        for (int r = 1; r <= 3; ++r) {
            tagDecResult beat;
            beat.R = r * 256;
            beats.AddKey(beat.R, beat);
        }
    }
    // The folder is a process-wide setting, so it is reset to keep one test's choice from reaching
    // the next.
    void TearDown() override { holter_base::SetAlgorithmLibraryFolder({}); }

    CHolterMapData<tagDecResult> beats;
    int contextWord = 0;
    void* context = &contextWord;
};

const char* const kExported[] = {
    holter_alg::kQrsdetHolter,      holter_alg::kFreeQrsMemory,     holter_alg::kBeatDetAnalyHolterDLL,
    holter_alg::kFreeBeatMemoryHolter, holter_alg::kBeatReClassify, holter_alg::kUpdateBeatPara,
    holter_alg::kChooseLeadPravk,   holter_alg::kRhymthout,         holter_alg::kHPaceClass,
    holter_alg::kQTSynDetect,       holter_alg::kAc,                holter_alg::kHolterHrt,
    holter_alg::kAutoPowerSpectrum, holter_alg::kRF,                holter_alg::kPhaseFrequency,
    holter_alg::kXcorr,             holter_alg::kPIH,               holter_alg::kHCCHRVAnalyse,
    holter_alg::kHHRVAnalyse,       holter_alg::kSAECG_Detect,      holter_alg::kPowerSpectrum,
};
const char* const kLackedByPartial[] = {holter_alg::kCalST, holter_alg::kDc, holter_alg::kTWAProcInterface};
const char* const kNeverExported[] = {holter_alg::kGetAdvancePAC, holter_alg::kBeatClassify,
                                      holter_alg::kMixdmlstChooseLead};

}  // namespace

TEST_F(StepFixture, EntriesAreBoundByNameWhereTheLibraryHasThem)
{
    struct Case {
        const char* library;
        fs::path folder;
        // exported says whether the kExported names bind, lacked whether the kLackedByPartial
        // names do. So lacked is true for the complete library, which does have them.
        bool exported, lacked;
    };
    const fs::path empty = fs::path(std::getenv("XDG_DATA_HOME")) / "no-library";
    fs::create_directories(empty);
    const Case cases[] = {
        {"absent", empty, false, false},
        {"complete", kFullFake, true, true},
        {"partial", kPartialFake, true, false},
    };
    for (const Case& c : cases) {
        holter_base::SetAlgorithmLibraryFolder(c.folder);
        ProbeRunner runner;
        // A library that lacks some entries still counts as present: the partial one gives true
        // here although three names fail to bind.
        EXPECT_EQ(runner.HasLibrary(), c.exported) << c.library;
        for (const char* name : kExported)
            EXPECT_EQ(runner.Bound(name), c.exported) << name << " in the " << c.library << " library";
        for (const char* name : kLackedByPartial)
            EXPECT_EQ(runner.Bound(name), c.lacked) << name << " in the " << c.library << " library";
        for (const char* name : kNeverExported)
            EXPECT_FALSE(runner.Bound(name)) << name << " in the " << c.library << " library";
    }
}

TEST_F(StepFixture, WithoutTheLibraryTheStepProducesNothingAndStillFinishes)
{
    holter_base::SetAlgorithmLibraryFolder(fs::path(std::getenv("XDG_DATA_HOME")) / "no-library");
    ProbeRunner runner;
    runner.SetProgressFnCallBack(StepBaseRecordProgress);
    runner.SetQRSRst(&beats);
    SHolterJob job{&runner, context};
    // Called directly, the job runs on this thread, so its reports are complete on return and no
    // wait is needed.
    EXPECT_EQ(CHolterAnalyseInterface::ThreadExectuteAnalyse(&job), 0);
    EXPECT_EQ(runner.answer, -1) << "no entry was called";
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"InitParam", "Analyse"}));
    ExpectOneFinalReport(StepBaseReports(), context);
}

TEST_F(StepFixture, JobOnThePoolRunsWithTheJobsContextAgainstTheLibrary)
{
    holter_base::SetAlgorithmLibraryFolder(kFullFake);
    // Opening the same file again yields the instance already loaded in the process, so answers
    // scripted through this handle reach the runner and its calls can be counted here.
    platform::Library fake(holter_base::kAlgorithmLibraryName, kFullFake);
    ASSERT_TRUE(fake.IsOpen()) << fake.LastError();
    fake.Function<void (*)(const char*, int)>("FakeZipScript")("UpdateBeatPara", 7);

    ASSERT_GT(CThreadManager::GetInstance()->RunThreadPool(2), 0);
    ProbeRunner runner;
    runner.SetProgressFnCallBack(StepBaseRecordProgress);
    runner.SetQRSRst(&beats);
    SHolterJob job{&runner, context};
    EXPECT_EQ(CHolterAnalyseInterface::ExecuteCallBackProgress(&job), 0);
    // The runner and the job live on this stack, so the test must not go on to its end while a
    // worker is still using them.
    ASSERT_TRUE(WaitForFinalReport());
    // Stopping the pool also restores the state that PoolThatTakesNoJobGivesTheFinalReportAtOnce
    // asserts, a thread pool of 0.
    CThreadManager::GetInstance()->QuitThreadPool();

    EXPECT_EQ(runner.calls, (std::vector<std::string>{"InitParam", "Analyse"}));
    EXPECT_EQ(runner.contextAtInit, context) << "the context is in place before InitParam";
    EXPECT_EQ(runner.answer, 7);
    EXPECT_EQ(fake.Function<int (*)(const char*)>("FakeZipCalls")("UpdateBeatPara"), 1);
    // The last argument of UpdateBeatPara is the size of the beat map, 3 in this fixture.
    EXPECT_EQ(fake.Function<int (*)(const char*)>("FakeZipLastArgument")("UpdateBeatPara"), 3);
    const std::vector<StepBaseReport> reports = StepBaseReports();
    ExpectOneFinalReport(reports, context);
    EXPECT_EQ(reports.front(), (StepBaseReport{context, kHolterStepRunning, 50}));
}

TEST_F(StepFixture, EveryRunEndsWithExactlyOneFinalReport)
{
    holter_base::SetAlgorithmLibraryFolder(kFullFake);
    struct Case {
        const char* path;
        Ending ending;
        bool withBeats;
    };
    const Case cases[] = {
        {"step reports its own end", Ending::ReportsItself, true},
        {"nothing to work on", Ending::ReportsItself, false},
        {"step never reports its end", Ending::ReportsNothing, true},
        {"step throws", Ending::Throws, true},
    };
    for (const Case& c : cases) {
        {
            // All cases share the global log; without this, the final reports of earlier cases
            // would be counted again.
            std::lock_guard<std::mutex> lock(g_progress.lock);
            g_progress.reports.clear();
        }
        CHolterMapData<tagDecResult> none;
        ProbeRunner runner;
        runner.ending = c.ending;
        runner.SetProgressFnCallBack(StepBaseRecordProgress);
        runner.SetQRSRst(c.withBeats ? &beats : &none);
        SHolterJob job{&runner, context};
        // The throwing case must return 0 too: the exception is absorbed by the job function
        // instead of reaching the caller.
        EXPECT_EQ(CHolterAnalyseInterface::ThreadExectuteAnalyse(&job), 0) << c.path;
        SCOPED_TRACE(c.path);
        ExpectOneFinalReport(StepBaseReports(), context);
    }
}

TEST_F(StepFixture, PoolThatTakesNoJobGivesTheFinalReportAtOnce)
{
    ProbeRunner runner;
    runner.SetProgressFnCallBack(StepBaseRecordProgress);
    SHolterJob job{&runner, context};
    // Precondition: with a pool running, the job would be queued and the checks below would race
    // with it.
    ASSERT_EQ(CThreadManager::GetInstance()->GetThreadPool(), 0);
    EXPECT_EQ(CHolterAnalyseInterface::ExecuteCallBackProgress(&job), 0);
    // The step itself never ran, so the final report comes from the base class, on the calling
    // thread.
    EXPECT_TRUE(runner.calls.empty());
    ExpectOneFinalReport(StepBaseReports(), context);
}

TEST_F(StepFixture, UpdateTakesTheBeatMapOnlyFromABeatMap)
{
    ProbeRunner runner;
    CHolterVectorData<int> other;
    other.Attach(&runner);
    beats.Attach(&runner);

    // Set first, so that the null seen after other.Notify() must come from the update and not from
    // a map that was never set.
    runner.SetQRSRst(&beats);
    // A notification from a subject that is not a beat map clears the runner's map, yet InitParam
    // and Analyse still run, the latter taking its path for no beats.
    other.Notify();
    EXPECT_EQ(runner.beatsAtInit, nullptr);

    beats.Notify();
    EXPECT_EQ(runner.beatsAtInit, &beats);
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"InitParam", "Analyse", "InitParam", "Analyse"}));
}

TEST_F(StepFixture, ExtraLibraryReferencesAreReleasedWithTheRunner)
{
    holter_base::SetAlgorithmLibraryFolder(kFullFake);
    const std::string path = platform::Library::PathFor(holter_base::kAlgorithmLibraryName, kFullFake).string();
    {
        ProbeRunner runner;
        // Two loads on top of the one behind the constructor's binding, so the runner has several
        // references to give back.
        runner.LoadAlgDll();
        runner.LoadAlgDll();
        EXPECT_TRUE(runner.Bound(holter_alg::kUpdateBeatPara));
        // RTLD_NOLOAD returns a handle only if the library is already in memory. Success also adds
        // a reference, which the dlclose below must drop or the final check would fail.
        void* held = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(held, nullptr);
        dlclose(held);
    }
    // Null here means the last reference went with the runner. Any other handle left open in the
    // process would also keep the library loaded and fail this check.
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "a reference was left behind";
}

TEST_F(StepFixture, ParametersComeFromTheSettingsAndTheRecordingDefaults)
{
    const fs::path iniFolder = fs::path(std::getenv("XDG_DATA_HOME")) / "TavrinNET";
    fs::create_directories(iniFolder);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the settings are read below.
    std::ofstream(iniFolder / "VelmoraEcgLab.ini") << "[ConfigAnalysis]\nChannel1=3\nChannel2=10\n";
    CEnvSingleton::Instance()->InitParam();  // the host loads the settings at start-up

    ProbeRunner runner;
    // Before GetParamter the channels are still the built-in 7 and 8; the ini values 3 and 10 show
    // up only after it.
    EXPECT_EQ(runner.Parameters(), (std::vector<int>{7, 8, 0, 12, 328, 256}));
    // Values unlike the defaults, to show that GetParamter overwrites them: 2, 3, 100 and 1000
    // become 0, 12, 328 and 256.
    runner.SetRecorderType(2);
    runner.SetLeadType(3);
    runner.SetADGain(100);
    runner.SetSampleRate(1000);
    runner.GetParamter();
    // No open case: the recording record's defaults.
    EXPECT_EQ(runner.Parameters(), (std::vector<int>{3, 10, 0, 12, 328, 256}));
}

TEST_F(StepFixture, StatisticsJobInitialisesBeforeItComputes)
{
    ProbeStatistics quiet;
    SHolterJob job{&quiet, context};
    EXPECT_EQ(CHolterStatisticsInterface::ThreadExectuteAnalyse(&job), 0);
    EXPECT_EQ(quiet.calls, (std::vector<std::string>{"InitParam", "ExecuteStatistics"}));
    EXPECT_TRUE(StepBaseReports().empty()) << "no callback, no reports";

    ProbeStatistics reporting;
    reporting.SetProgressFnCallBack(StepBaseRecordProgress);
    // Only the copy is run, so the single final report below proves that the callback was copied
    // with it.
    ProbeStatistics copy = reporting;  // copies the callback
    SHolterJob copyJob{&copy, context};
    EXPECT_EQ(CHolterStatisticsInterface::ThreadExectuteAnalyse(&copyJob), 0);
    ExpectOneFinalReport(StepBaseReports(), context);

    // A record whose step is of the other kind is not run.
    ProbeRunner runner;
    // Each job function gets a step of the other base class. Both must return 0 without touching
    // the step, so runner has no calls and copy keeps just those of its earlier run.
    SHolterJob wrongKind{&copy, context};
    EXPECT_EQ(CHolterAnalyseInterface::ThreadExectuteAnalyse(&wrongKind), 0);
    SHolterJob wrongKind2{&runner, context};
    EXPECT_EQ(CHolterStatisticsInterface::ThreadExectuteAnalyse(&wrongKind2), 0);
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_EQ(copy.calls, (std::vector<std::string>{"InitParam", "ExecuteStatistics"}));
}
