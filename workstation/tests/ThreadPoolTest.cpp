// The worker pool: round robin, order per worker, nothing lost, busy workers.
#include <WorkstationBackend/ThreadPool.h>

#include <platform/Threads.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace workstation {
namespace {

// What a task records about itself.
struct TaskRun {
    // Position in posting order, counted from 0; in the concurrent test it is the argument's slot,
    // as posting order is not fixed there.
    int sequence;
    int worker;
};

// Shared by the tasks of one test. The lock guards runs, while done is atomic; pool and expected
// are set before the first post and then only read.
struct Recorder {
    CThreadPool* pool = nullptr;
    std::mutex lock;
    std::vector<TaskRun> runs;
    std::atomic<int> done{0};
    platform::Event allDone{true, false};
    int expected = 0;
};

struct TaskArgument {
    Recorder* recorder;
    int sequence;
};

// Stores its record before it counts itself as done, so once allDone is set the list is complete
// and the test reads it without the lock.
int RecordTask(void* argument)
{
    auto* task = static_cast<TaskArgument*>(argument);
    Recorder& recorder = *task->recorder;
    {
        std::lock_guard lock(recorder.lock);
        recorder.runs.push_back({task->sequence, recorder.pool->CurrentWorkerIndex()});
    }
    // The atomic increment gives each task its own count, so exactly one task sees the expected
    // value and sets the event.
    if (++recorder.done == recorder.expected)
        recorder.allDone.Set();
    return 0;
}

TEST(ThreadPool, TasksGoRoundRobinAndRunInOrderPerWorker)
{
    CThreadPool pool;
    ASSERT_EQ(pool.NextWorker(), -1);
    ASSERT_EQ(pool.Start(3), 3);
    // Asking for the next worker does not use up a turn: task 0 below still lands on worker 0.
    EXPECT_EQ(pool.NextWorker(), 0);
    EXPECT_EQ(pool.Start(5), 3) << "a started pool keeps its workers";

    Recorder recorder;
    recorder.pool = &pool;
    recorder.expected = 12;
    // Filled completely before any address is posted, because a growing vector may move its
    // elements.
    std::vector<TaskArgument> arguments;
    for (int i = 0; i < recorder.expected; ++i)
        arguments.push_back({&recorder, i});
    for (TaskArgument& argument : arguments)
        ASSERT_EQ(pool.Post(&RecordTask, &argument), 0);
    ASSERT_TRUE(recorder.allDone.Wait(10000));

    ASSERT_EQ(recorder.runs.size(), 12u) << "nothing lost";
    std::vector<int> lastPerWorker(3, -1);
    // A copy is sorted, as recorder.runs must keep the running order for the FIFO check.
    std::vector<TaskRun> bySequence = recorder.runs;
    std::sort(bySequence.begin(), bySequence.end(), [](const TaskRun& a, const TaskRun& b) { return a.sequence < b.sequence; });
    for (const TaskRun& run : bySequence) {
        // With three workers task 7 belongs to worker 1, and worker 0 gets 0, 3, 6 and 9.
        EXPECT_EQ(run.worker, run.sequence % 3) << "task " << run.sequence;
    }
    for (const TaskRun& run : recorder.runs) {  // in the order they ran
        ASSERT_GE(run.worker, 0);
        EXPECT_GT(run.sequence, lastPerWorker[static_cast<std::size_t>(run.worker)]) << "FIFO per worker";
        lastPerWorker[static_cast<std::size_t>(run.worker)] = run.sequence;
    }
}

struct Gate {
    platform::Event open{true, false};
    platform::Event entered{true, false};
    std::atomic<bool> finished{false};
};

// Signals entered first, so a test can wait until the worker is really occupied. The bounded wait
// keeps a failed test from blocking the worker for good.
int BlockingTask(void* argument)
{
    auto* gate = static_cast<Gate*>(argument);
    gate->entered.Set();
    gate->open.Wait(10000);
    gate->finished = true;
    return 0;
}

int FlagTask(void* argument)
{
    static_cast<platform::Event*>(argument)->Set();
    return 0;
}

TEST(ThreadPool, BusyWorkerDelaysOnlyItsOwnTasks)
{
    CThreadPool pool;
    ASSERT_EQ(pool.Start(2), 2);  // a one-processor machine: two workers
    Gate gate;
    platform::Event second;
    platform::Event third;
    ASSERT_EQ(pool.Post(&BlockingTask, &gate), 0);  // worker 0, blocks
    ASSERT_TRUE(gate.entered.Wait(10000));
    ASSERT_EQ(pool.Post(&FlagTask, &second), 0);    // worker 1, runs at once
    EXPECT_TRUE(second.Wait(10000));
    ASSERT_EQ(pool.Post(&FlagTask, &third), 0);     // worker 0 again, waits behind the blocked task
    // Nothing can signal that a task is not running, so a short wait that times out has to show
    // it.
    EXPECT_FALSE(third.Wait(100));
    gate.open.Set();
    EXPECT_TRUE(third.Wait(10000));
    // The third task ran on the same worker after BlockingTask returned, so the flag is already
    // set here.
    EXPECT_TRUE(gate.finished);
}

TEST(ThreadPool, PostingFailsBeforeStartAndNullTaskIsNoOp)
{
    CThreadPool pool;
    int value = 0;
    // FlagTask would treat the int as an Event, so this post relies on the task not being run.
    EXPECT_EQ(pool.Post(&FlagTask, &value), -1);
    EXPECT_EQ(pool.WorkerCount(), 0);

    ASSERT_EQ(pool.Start(2), 2);
    EXPECT_EQ(pool.Post(nullptr, &value), 0);  // does nothing, but takes its turn
    // The null task used the turn of worker 0.
    EXPECT_EQ(pool.NextWorker(), 1);
    platform::Event ran;
    EXPECT_EQ(pool.Post(&FlagTask, &ran), 0);
    EXPECT_TRUE(ran.Wait(10000));
    EXPECT_EQ(pool.CurrentWorkerIndex(), -1) << "the test thread is not a worker";
}

// Three threads post five tasks each, so the order of turns is open and only completeness is
// checked. Slot p * 5 + i keeps the threads on separate arguments: poster 2 with i = 4 uses slot
// 14.
TEST(ThreadPool, ConcurrentPostersLoseNothing)
{
    CThreadPool pool;
    ASSERT_EQ(pool.Start(3), 3);
    Recorder recorder;
    recorder.pool = &pool;
    constexpr int kPosters = 3;
    constexpr int kPerPoster = 5;
    recorder.expected = kPosters * kPerPoster;
    std::vector<TaskArgument> arguments;
    for (int i = 0; i < recorder.expected; ++i)
        arguments.push_back({&recorder, i});
    std::atomic<int> failures{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kPerPoster; ++i) {
                if (pool.Post(&RecordTask, &arguments[static_cast<std::size_t>(p * kPerPoster + i)]) != 0)
                    ++failures;
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_TRUE(recorder.allDone.Wait(10000));
    std::vector<int> sequences;
    for (const TaskRun& run : recorder.runs)
        sequences.push_back(run.sequence);
    std::sort(sequences.begin(), sequences.end());
    ASSERT_EQ(sequences.size(), static_cast<std::size_t>(recorder.expected));
    // After sorting, position i must hold i; a lost or repeated task would break the row.
    for (int i = 0; i < recorder.expected; ++i)
        EXPECT_EQ(sequences[static_cast<std::size_t>(i)], i) << "every task ran exactly once";
}

TEST(ThreadPool, DefaultSizeIsTwicePerProcessorAtMost64)
{
    CThreadPool pool;
    // Four processors give 8 workers; the smaller value wins once doubling passes the limit.
    EXPECT_EQ(pool.Start(), std::min(2 * platform::ProcessorCount(), kMaxPoolWorkers));
}

TEST(ThreadPool, QueuedTasksRunBeforeThePoolEnds)
{
    // Recorder, arguments and gate are declared outside the pool's block, because tasks still use
    // them while the pool's destructor runs.
    Recorder recorder;
    recorder.expected = 6;
    std::vector<TaskArgument> arguments;
    for (int i = 0; i < recorder.expected; ++i)
        arguments.push_back({&recorder, i});
    Gate gate;
    {
        CThreadPool pool;
        recorder.pool = &pool;
        ASSERT_EQ(pool.Start(2), 2);
        ASSERT_EQ(pool.Post(&BlockingTask, &gate), 0);
        ASSERT_TRUE(gate.entered.Wait(10000));
        // BlockingTask took worker 0, so tasks 0, 2 and 4 go to worker 1 and tasks 1, 3 and 5
        // queue behind the closed gate.
        for (TaskArgument& argument : arguments)
            ASSERT_EQ(pool.Post(&RecordTask, &argument), 0);
        gate.open.Set();
    }  // the destructor lets every queued task run
    EXPECT_EQ(recorder.done.load(), 6);
}

}  // namespace
}  // namespace workstation
