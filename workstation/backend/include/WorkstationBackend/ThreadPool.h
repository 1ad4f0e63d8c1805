// The worker pool that runs the workstation's background work: server and local-database
// requests and the reading of device data. A task is a plain function with one pointer-sized
// argument, posted as thread message 0x469 to one worker's queue; workers are used in turn.
// Each worker runs its tasks in the order they were posted.
#pragma once

#include <cstdint>
#include <memory>

namespace workstation {

// Thread message of a pool task: wParam the task function, lParam its argument. A task message
// without a function does nothing.
inline constexpr uint32_t kPoolTaskMessage = 0x469;

// Results of CThreadPool::Post.
inline constexpr int kPoolTaskPosted = 0;
inline constexpr int kPoolTaskNotPosted = -1;

// Most workers a pool holds.
inline constexpr int kMaxPoolWorkers = 64;

// A task: called with its argument on a worker; the result is ignored.
using PoolTask = int (*)(void* argument);

class CThreadPool {
public:
    // The program's pool (not started until Start).
    static CThreadPool& GetInstance();

    CThreadPool();
    // Stops the workers: each finishes its queued tasks first.
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // Starts twice as many workers as the machine has processors (at most 64) and returns their
    // count; returns once every worker's queue takes messages. A started pool returns its count.
    int Start();
    // Starts `count` workers (1..64). For tests and callers that size the pool themselves.
    int Start(int count);

    // Waits 50 ms for a worker to end (which normally does not happen), then posts the task to
    // the next worker in turn. kPoolTaskPosted, or kPoolTaskNotPosted (pool not started, or that
    // worker ended).
    [[nodiscard]] int Post(PoolTask task, void* argument);

    int WorkerCount() const;
    // Index of the worker the next task goes to; -1 until started.
    int NextWorker() const;
    // Index of the worker running the calling thread, or -1 when it is not a worker of this pool.
    int CurrentWorkerIndex() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workstation
