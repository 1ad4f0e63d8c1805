// The worker pool over the platform's message threads.
#include <WorkstationBackend/ThreadPool.h>

#include <platform/Threads.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace workstation {

namespace {

// How long a post waits for an ended worker before it takes the next one in turn.
constexpr uint32_t kPostWaitMs = 50;
// Pause between tries of the start-up no-op post.
constexpr uint32_t kStartRetryMs = 10;

}  // namespace

struct CThreadPool::Impl {
    struct Worker {
        platform::MessageThread thread;
        platform::Event ended{true, false};  // set when the worker's loop has returned
    };

    std::mutex startLock;
    // Shared by every posting thread without a lock of its own; a race only sends two tasks to
    // the same worker, which runs them one after the other.
    std::atomic<int> next{-1};
    std::atomic<int> count{0};
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::thread::id> ids;
};

namespace {

void WorkerLoop(platform::MessageQueue& queue, platform::Event& ended)
{
    platform::ThreadMessage message;
    while (queue.Get(message)) {
        if (message.id == kPoolTaskMessage && message.wParam != 0) {
            auto task = reinterpret_cast<PoolTask>(message.wParam);
            task(reinterpret_cast<void*>(message.lParam));
        }
    }
    queue.Close();  // later posts to this worker fail instead of vanishing
    ended.Set();
}

}  // namespace

CThreadPool& CThreadPool::GetInstance()
{
    static CThreadPool pool;
    return pool;
}

CThreadPool::CThreadPool() : d(std::make_unique<Impl>()) {}

CThreadPool::~CThreadPool()
{
    // Each worker gets the quit message behind its queued tasks and is joined.
    for (auto& worker : d->workers) {
        worker->thread.PostQuit();
        worker->thread.Join();
    }
}

int CThreadPool::Start()
{
    return Start(std::min(2 * platform::ProcessorCount(), kMaxPoolWorkers));
}

int CThreadPool::Start(int count)
{
    std::lock_guard lock(d->startLock);
    if (d->count.load() > 0)
        return d->count.load();
    count = std::clamp(count, 1, kMaxPoolWorkers);
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<Impl::Worker>();
        Impl::Worker* self = worker.get();
        if (!worker->thread.Start([self](platform::MessageQueue& queue) { WorkerLoop(queue, self->ended); }))
            break;
        d->ids.push_back(worker->thread.Id());
        d->workers.push_back(std::move(worker));
    }
    // A no-op task to every worker, retried until its queue takes it, so no task posted later
    // can be lost to a worker that is not ready yet.
    for (auto& worker : d->workers) {
        for (int tries = 0; tries < 100 && !worker->thread.Post(kPoolTaskMessage, 0, 0); ++tries)
            platform::SleepMs(kStartRetryMs);
    }
    const int started = static_cast<int>(d->workers.size());
    d->next.store(started > 0 ? 0 : -1);
    d->count.store(started);
    return started;
}

int CThreadPool::Post(PoolTask task, void* argument)
{
    const int count = d->count.load();
    if (count <= 0)
        return kPoolTaskNotPosted;

    // Wait on the workers' "ended" events: a worker that has ended becomes the target (and the
    // post then fails); normally none ends and the full wait passes.
    std::vector<platform::Event*> events;
    events.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        events.push_back(&d->workers[static_cast<std::size_t>(i)]->ended);
    const int ended = platform::WaitForAny(events, kPostWaitMs);
    if (ended >= 0)
        d->next.store(ended);

    int index = d->next.load();
    if (index < 0 || index >= count)
        index = 0;
    const bool posted = d->workers[static_cast<std::size_t>(index)]->thread.Post(
        kPoolTaskMessage, reinterpret_cast<uintptr_t>(task), reinterpret_cast<intptr_t>(argument));
    if (!posted)
        return kPoolTaskNotPosted;
    d->next.store((index + 1) % count);
    return kPoolTaskPosted;
}

int CThreadPool::WorkerCount() const
{
    return d->count.load();
}

int CThreadPool::NextWorker() const
{
    return d->next.load();
}

int CThreadPool::CurrentWorkerIndex() const
{
    const int count = d->count.load();
    const std::thread::id self = std::this_thread::get_id();
    for (int i = 0; i < count; ++i) {
        if (d->ids[static_cast<std::size_t>(i)] == self)
            return i;
    }
    return -1;
}

}  // namespace workstation
