// The worker pool: thread counts, strict turn, draining on quit, no leaked threads, and a
// stress run with several posting threads.
#include <HolterBase/ThreadManager.h>

#include <gtest/gtest.h>

#include <platform/Threads.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::size_t TaskCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A thread that has been joined can still be listed for a moment: the kernel wakes the joining
// thread before it removes the ended one from /proc/self/task. The threads of the process once
// such stragglers are gone: the fewest seen over 200 ms.
std::size_t SettledTaskCount() {
    std::size_t fewest = TaskCount();
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        fewest = std::min(fewest, TaskCount());
    }
    return fewest;
}

// The thread count once it has reached `expected`, or what it is after two seconds.
std::size_t TaskCountReaching(std::size_t expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::size_t n = TaskCount();
    while (n != expected && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        n = TaskCount();
    }
    return n;
}

// Stops the pool whatever a test left behind.
struct PoolGuard {
    ~PoolGuard() { CThreadManager::GetInstance()->QuitThreadPool(); }
};

struct Recorder {
    std::mutex mutex;
    std::vector<std::thread::id> runs;  // thread of job i
};
struct RecordedJob {
    Recorder* recorder;
    int index;
};

long RecordThread(void* argument) {
    auto* job = static_cast<RecordedJob*>(argument);
    std::lock_guard lock(job->recorder->mutex);
    job->recorder->runs[static_cast<std::size_t>(job->index)] = std::this_thread::get_id();
    return 0;
}

long Count(void* argument) {
    static_cast<std::atomic<int>*>(argument)->fetch_add(1);
    return 0;
}

}  // namespace

TEST(ThreadManager, CountsFollowTheRequest) {
    PoolGuard guard;
    auto* pool = CThreadManager::GetInstance();
    EXPECT_EQ(pool->GetThreadPool(), 0);
    EXPECT_EQ(pool->PostThreadPool(Count, nullptr), -1) << "not started";

    EXPECT_EQ(pool->RunThreadPool(0), std::min(2 * platform::ProcessorCount(), 64));
    pool->QuitThreadPool();
    EXPECT_EQ(pool->RunThreadPool(100), 64);
    EXPECT_EQ(pool->GetThreadPool(), 64);
    pool->QuitThreadPool();
    EXPECT_EQ(pool->GetThreadPool(), 0);
    EXPECT_EQ(pool->PostThreadPool(Count, nullptr), -1) << "stopped";
}

TEST(ThreadManager, JobsGoToTheThreadsInTurn) {
    PoolGuard guard;
    auto* pool = CThreadManager::GetInstance();
    ASSERT_EQ(pool->RunThreadPool(3), 3);
    Recorder recorder;
    recorder.runs.resize(7);
    std::vector<RecordedJob> jobs;
    for (int i = 0; i < 7; ++i) jobs.push_back({&recorder, i});
    for (auto& job : jobs) ASSERT_EQ(pool->PostThreadPool(RecordThread, &job), 0);
    ASSERT_EQ(pool->PostThreadPool(nullptr, nullptr), 0) << "a null job is taken and ignored";
    pool->QuitThreadPool();

    const auto& r = recorder.runs;
    EXPECT_EQ(r[0], r[3]);
    EXPECT_EQ(r[0], r[6]);
    EXPECT_EQ(r[1], r[4]);
    EXPECT_EQ(r[2], r[5]);
    EXPECT_NE(r[0], r[1]);
    EXPECT_NE(r[1], r[2]);
    EXPECT_NE(r[0], r[2]);
    EXPECT_EQ(std::count(r.begin(), r.end(), std::thread::id()), 0);
}

TEST(ThreadManager, QuitDrainsQueuedJobsAndLeavesNoThreads) {
    PoolGuard guard;
    auto* pool = CThreadManager::GetInstance();
    // A first start and stop, so helper threads of the runtime (a sanitizer's, for one)
    // already exist when the threads are counted.
    pool->RunThreadPool(1);
    pool->QuitThreadPool();
    const std::size_t before = SettledTaskCount();
    ASSERT_EQ(pool->RunThreadPool(4), 4);
    EXPECT_EQ(pool->RunThreadPool(6), 4) << "a second start keeps the running threads";
    EXPECT_EQ(TaskCountReaching(before + 4), before + 4);
    std::atomic<int> counter{0};
    for (int i = 0; i < 100; ++i) ASSERT_EQ(pool->PostThreadPool(Count, &counter), 0);
    EXPECT_EQ(pool->QuitThreadPool(), 0);
    EXPECT_EQ(counter.load(), 100);
    EXPECT_EQ(TaskCountReaching(before), before);
    EXPECT_EQ(pool->QuitThreadPool(), 0) << "a second stop is harmless";
}

namespace {
struct QuitAttempt {
    std::atomic<long> result{0};
    std::atomic<bool> done{false};
};
long QuitFromJob(void* argument) {
    auto* attempt = static_cast<QuitAttempt*>(argument);
    attempt->result = CThreadManager::GetInstance()->QuitThreadPool();
    attempt->done = true;
    return 0;
}
}  // namespace

TEST(ThreadManager, AJobCannotStopThePool) {
    PoolGuard guard;
    auto* pool = CThreadManager::GetInstance();
    ASSERT_EQ(pool->RunThreadPool(2), 2);
    QuitAttempt attempt;
    ASSERT_EQ(pool->PostThreadPool(QuitFromJob, &attempt), 0);
    while (!attempt.done) std::this_thread::yield();
    std::atomic<int> counter{0};
    ASSERT_EQ(pool->PostThreadPool(Count, &counter), 0);
    ASSERT_EQ(pool->PostThreadPool(Count, &counter), 0);
    EXPECT_EQ(pool->QuitThreadPool(), 0);
    EXPECT_EQ(attempt.result.load(), -1);
    EXPECT_EQ(counter.load(), 2);
}

namespace {

constexpr int kPosters = 4;
constexpr int kJobsPerPoster = 25000;

struct StressLog {
    std::mutex mutex;
    // Per worker thread: the (poster, sequence) pairs in the order the worker ran them.
    std::map<std::thread::id, std::vector<std::pair<int, int>>> byWorker;
};

struct StressJob {
    StressLog* log;
    int poster;
    int sequence;
};

long RunStressJob(void* argument) {
    auto* job = static_cast<StressJob*>(argument);
    std::lock_guard lock(job->log->mutex);
    job->log->byWorker[std::this_thread::get_id()].emplace_back(job->poster, job->sequence);
    return 0;
}

}  // namespace

// 100000 jobs from 4 posting threads: none lost, none run twice, and every worker runs the
// jobs of each poster in the order they were posted.
TEST(ThreadManager, ManyPostersLoseNothingAndKeepOrder) {
    PoolGuard guard;
    auto* pool = CThreadManager::GetInstance();
    ASSERT_EQ(pool->RunThreadPool(6), 6);
    StressLog log;
    std::vector<std::vector<StressJob>> jobs(kPosters);
    for (int p = 0; p < kPosters; ++p)
        for (int s = 0; s < kJobsPerPoster; ++s) jobs[p].push_back({&log, p, s});
    std::atomic<int> failures{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (auto& job : jobs[p])
                if (pool->PostThreadPool(RunStressJob, &job) != 0) ++failures;
        });
    for (auto& t : posters) t.join();
    pool->QuitThreadPool();

    EXPECT_EQ(failures.load(), 0);
    std::vector<std::vector<int>> seen(kPosters, std::vector<int>(kJobsPerPoster, 0));
    std::size_t total = 0;
    for (const auto& [worker, runs] : log.byWorker) {
        std::vector<int> last(kPosters, -1);
        for (const auto& [poster, sequence] : runs) {
            ASSERT_GT(sequence, last[poster]) << "order of poster " << poster << " on one worker";
            last[poster] = sequence;
            ++seen[poster][sequence];
        }
        total += runs.size();
    }
    EXPECT_EQ(total, std::size_t{kPosters} * kJobsPerPoster);
    for (int p = 0; p < kPosters; ++p)
        EXPECT_EQ(std::count(seen[p].begin(), seen[p].end(), 1), kJobsPerPoster) << "poster " << p;
    EXPECT_EQ(log.byWorker.size(), 6u);
}
