// The long-term worker pool: round-robin over threads with message queues.
#include <HolterBase/ThreadManager.h>

#include <algorithm>
#include <atomic>

#include <platform/Threads.h>

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct CThreadManager::Impl {
    // Guards the thread set and the turn. Posting holds it only for the queue append, so
    // the turn advances race-free and posts never interleave with a start or a stop.
    std::mutex mutex;
    std::vector<std::unique_ptr<platform::MessageThread>> threads;
    int turn = -1;  // index of the thread that receives the next job; -1 until started
};

namespace {

// The body of every pool thread: take messages in arrival order until the quit message.
void RunPoolThread(platform::MessageQueue& queue) {
    platform::ThreadMessage message;
    while (queue.Get(message)) {
        if (message.id != kThreadPoolJobMessage || message.wParam == 0) continue;
        auto job = reinterpret_cast<ThreadPoolJob>(message.wParam);
        try {
            job(reinterpret_cast<void*>(message.lParam));
        } catch (...) {
            // A failing job must not end the thread: the jobs queued behind it still run.
        }
    }
    queue.Close();
}

}  // namespace

CThreadManager::CThreadManager() : d(std::make_unique<Impl>()) {}

CThreadManager::~CThreadManager() { QuitThreadPool(); }

CThreadManager* CThreadManager::GetInstance() {
    static CThreadManager instance;
    return &instance;
}

long CThreadManager::RunThreadPool(int count) {
    std::lock_guard lock(d->mutex);
    if (!d->threads.empty()) return static_cast<long>(d->threads.size());
    int wanted = count < 1 ? 2 * platform::ProcessorCount() : count;
    if (wanted > kMaxThreads) wanted = kMaxThreads;
    if (wanted < 1) wanted = 1;
    for (int i = 0; i < wanted; ++i) {
        auto thread = std::make_unique<platform::MessageThread>();
        bool started = false;
        try {
            started = thread->Start(RunPoolThread);
        } catch (const std::system_error&) {
            started = false;
        }
        // A thread that cannot be created is left out; the pool runs with those that started.
        if (!started) break;
        d->threads.push_back(std::move(thread));
    }
    // The queues exist as soon as the threads do, so every thread can take jobs now.
    d->turn = d->threads.empty() ? -1 : 0;
    return static_cast<long>(d->threads.size());
}

long CThreadManager::PostThreadPool(ThreadPoolJob job, void* argument) {
    std::lock_guard lock(d->mutex);
    if (d->threads.empty() || d->turn < 0) return kPoolRefused;
    const bool posted = d->threads[static_cast<std::size_t>(d->turn)]->Post(
        kThreadPoolJobMessage, reinterpret_cast<uintptr_t>(job), reinterpret_cast<intptr_t>(argument));
    if (!posted) return kPoolRefused;
    d->turn = (d->turn + 1) % static_cast<int>(d->threads.size());
    return kPoolDone;
}

long CThreadManager::QuitThreadPool() {
    std::vector<std::unique_ptr<platform::MessageThread>> stopping;
    {
        std::lock_guard lock(d->mutex);
        // A job cannot wait for its own thread to end: refused, the pool keeps running.
        for (const auto& thread : d->threads)
            if (thread->Id() == std::this_thread::get_id()) return kPoolRefused;
        stopping.swap(d->threads);
        d->turn = -1;
    }
    // Outside the lock: jobs still draining may post (they get -1) without a deadlock.
    for (auto& thread : stopping) thread->PostQuit();
    for (auto& thread : stopping) thread->Join();
    return kPoolDone;
}

long CThreadManager::GetThreadPool() {
    std::lock_guard lock(d->mutex);
    return static_cast<long>(d->threads.size());
}

namespace holter_base {

namespace {

std::atomic<int> g_poolProcessors{0};

}  // namespace

void SetPoolProcessorCount(int processors) { g_poolProcessors.store(processors); }

int PoolProcessorCount()
{
    const int set = g_poolProcessors.load();
    if (set > 0)
        return set;
    const int machine = platform::ProcessorCount();
    return machine > 0 ? machine : 1;
}

int PoolThreadCount(int processors)
{
    return std::clamp(2 * std::max(processors, 1) + 2, 1, static_cast<int>(CThreadManager::kMaxThreads));
}

}  // namespace holter_base
