// The worker pool of the long-term libraries. A job is a plain function taking one untyped
// pointer; jobs are handed to the pool threads in strict turn (round-robin) through the
// threads' message queues, and each thread runs its jobs in the order they were posted to it.
// The pool reports nothing back: callers that must wait for a job arrange that themselves.
#pragma once

#include <HolterBase/Export.h>

#include <cstdint>
#include <memory>

// The thread message that carries a job: wParam = the job function, lParam = its argument.
inline constexpr uint32_t kThreadPoolJobMessage = 1124;  // WM_USER + 100

using ThreadPoolJob = long (*)(void*);

class HOLTERBASE_EXPORT CThreadManager {
public:
    static constexpr int kMaxThreads = 64;

    // The pool, created on first use; it lives until the library is unloaded (its
    // destructor stops the threads).
    static CThreadManager* GetInstance();

    // Starts the threads: a count below 1 means twice the number of processors, at most 64.
    // A pool that is already running keeps its threads and returns their number (a second
    // start never leaves threads behind). Returns the number of threads running.
    long RunThreadPool(int count);
    // The two answers of posting and quitting; the callers compare with these numbers.
    static constexpr long kPoolDone = 0;
    static constexpr long kPoolRefused = -1;

    // Queues one job on the thread of the current turn and advances the turn: kPoolDone, or
    // kPoolRefused when the pool is not running (the job is then not run). A null job is taken
    // and ignored.
    long PostThreadPool(ThreadPoolJob job, void* argument);
    // Stops every thread after the jobs already queued to it and waits for all of them.
    // Returns kPoolDone, or kPoolRefused (and stops nothing) when called from a job of the pool.
    long QuitThreadPool();
    // The number of threads running (0 before the start and after stopping).
    long GetThreadPool();

    ~CThreadManager();
    CThreadManager(const CThreadManager&) = delete;
    CThreadManager& operator=(const CThreadManager&) = delete;

private:
    CThreadManager();
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace holter_base {

// The pool the long-term modules' entry objects start: PoolThreadCount(PoolProcessorCount()).
// The processor count is the machine's unless one is set (for tests; 0 gives the machine's
// back).
HOLTERBASE_EXPORT void SetPoolProcessorCount(int processors);
HOLTERBASE_EXPORT int PoolProcessorCount();
// Twice `processors` plus two, at most 64 (below 1 processor counts as 1).
HOLTERBASE_EXPORT int PoolThreadCount(int processors);

}  // namespace holter_base
