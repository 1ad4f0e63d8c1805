// Events, message queues, message threads and the periodic timer.
#include <platform/Threads.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Every event shares one lock, so WaitForAny can look at several events at once and take an
// auto-reset signal atomically. Events are not on hot paths; one lock keeps this simple.
std::mutex& EventLock()
{
    // Built on first use, so an event used during static initialisation still finds a constructed
    // lock.
    static std::mutex lock;
    return lock;
}

// A wait fixes its end once, so being woken early and sleeping again does not lengthen it.
Clock::time_point DeadlineFor(uint32_t timeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

}  // namespace

// Once the event is built, signalled and anyWaiters are read and changed only under EventLock();
// the event has no lock of its own.
struct Event::Impl {
    bool manualReset = true;
    bool signalled = false;
    std::condition_variable changed;
    // Condition variables of WaitForAny calls currently waiting on this event.
    std::vector<std::condition_variable*> anyWaiters;
};

Event::Event(bool manualReset, bool initiallySet) : d(std::make_shared<Impl>())
{
    d->manualReset = manualReset;
    d->signalled = initiallySet;
}

Event::~Event() = default;

void Event::Set()
{
    std::lock_guard lock(EventLock());
    // Sets do not add up: two of them before a wait release an auto-reset event once, not twice.
    if (d->signalled) return;
    d->signalled = true;
    // A manual-reset signal stays up, so every waiter may pass; an auto-reset signal can be taken
    // by one thread only, so waking one is enough.
    if (d->manualReset)
        d->changed.notify_all();
    else
        d->changed.notify_one();
    // WaitForAny sleeps on its own condition variable, which the notifications above do not reach.
    // For an auto-reset event, whoever gets the lock first takes the signal, and the others find
    // it gone and wait on.
    for (std::condition_variable* waiter : d->anyWaiters) waiter->notify_one();
}

void Event::Reset()
{
    std::lock_guard lock(EventLock());
    // A thread woken by Set tests the flag again under the lock, so a Reset that gets in first
    // sends it back to sleep.
    d->signalled = false;
}

bool Event::Wait(uint32_t timeoutMs)
{
    std::unique_lock lock(EventLock());
    auto ready = [this] { return d->signalled; };
    if (timeoutMs == kInfinite) {
        d->changed.wait(lock, ready);
    } else if (!d->changed.wait_until(lock, DeadlineFor(timeoutMs), ready)) {
        return false;
    }
    // The wait returns with the lock held, so seeing the signal and clearing it are one step and
    // no two threads pass on the same Set.
    if (!d->manualReset) d->signalled = false;
    return true;
}

bool Event::IsSet() const
{
    std::lock_guard lock(EventLock());
    return d->signalled;
}

// Returns the index of the first signalled event, or -1 on timeout. Null entries are skipped but
// keep their place: for {null, A, B} with A and B both set, the result is 1.
int WaitForAny(const std::vector<Event*>& events, uint32_t timeoutMs)
{
    std::unique_lock lock(EventLock());
    auto firstSignalled = [&events]() -> int {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] && events[i]->d->signalled) return static_cast<int>(i);
        return -1;
    };
    // Only the chosen event is consumed; other signalled events keep their signal for a later
    // call.
    auto take = [&events](int index) {
        Event::Impl& e = *events[static_cast<std::size_t>(index)]->d;
        if (!e.manualReset) e.signalled = false;
        return index;
    };
    // An event that is already set is taken before the timeout is looked at, so a timeout of 0
    // works as a poll.
    int index = firstSignalled();
    if (index >= 0) return take(index);
    if (timeoutMs == 0 || events.empty()) {
        if (events.empty() && timeoutMs == kInfinite) {
            // Nothing can ever wake us: like waiting on no handles, fail at once.
            return -1;
        }
        if (events.empty()) {
            // With no events a finite timeout is a plain sleep. The lock goes first, because
            // holding it would stall every other event in the process.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        }
        return -1;
    }

    // Lives on this stack while the events hold its address, so each exit below this point must
    // first take it out of their lists. Adding, notifying and removing all happen under
    // EventLock(), so Set never sees a dead pointer.
    std::condition_variable wake;
    for (Event* e : events)
        if (e) e->d->anyWaiters.push_back(&wake);
    const auto deadline = DeadlineFor(timeoutMs);
    while ((index = firstSignalled()) < 0) {
        if (timeoutMs == kInfinite) {
            wake.wait(lock);
        } else if (wake.wait_until(lock, deadline) == std::cv_status::timeout) {
            // A Set can land after the deadline passes but before this thread has the lock again;
            // the second look keeps that signal from being reported as a timeout.
            index = firstSignalled();
            break;
        }
    }
    for (Event* e : events) {
        if (!e) continue;
        auto& list = e->d->anyWaiters;
        // Erases one entry per list item, which matches the registration loop when the same event
        // is listed twice.
        auto it = std::find(list.begin(), list.end(), &wake);
        if (it != list.end()) list.erase(it);
    }
    return index >= 0 ? take(index) : -1;
}

// --- MessageQueue ------------------------------------------------------------------------

struct MessageQueue::Impl {
    mutable std::mutex lock;
    std::condition_variable arrived;
    std::deque<ThreadMessage> messages;
    // Stops new posts but leaves queued messages readable; nothing sets it back to false.
    bool closed = false;
};

MessageQueue::MessageQueue() : d(std::make_unique<Impl>()) {}
MessageQueue::~MessageQueue() = default;

bool MessageQueue::Post(const ThreadMessage& message)
{
    {
        std::lock_guard lock(d->lock);
        if (d->closed) return false;
        d->messages.push_back(message);
    }
    // Notified after the block releases the lock, so the woken reader does not at once block on
    // it.
    d->arrived.notify_one();
    return true;
}

// Quit queues behind earlier messages, so these are handled first. On a closed queue the post is
// refused, but Get reports the quit itself once the queue is empty.
void MessageQueue::PostQuit() { Post(kQuitMessage); }

bool MessageQueue::Get(ThreadMessage& message)
{
    std::unique_lock lock(d->lock);
    d->arrived.wait(lock, [this] { return !d->messages.empty() || d->closed; });
    if (d->messages.empty()) {  // closed and drained: nothing will ever come
        message = ThreadMessage{kQuitMessage, 0, 0};
        return false;
    }
    message = d->messages.front();
    d->messages.pop_front();
    // The quit message is taken out like the others, so one PostQuit ends the loop of one reader;
    // Close ends them all.
    return message.id != kQuitMessage;
}

// Both a timeout and a quit return false, and only timedOut tells them apart. On a timeout the
// message argument is left untouched.
bool MessageQueue::Get(ThreadMessage& message, uint32_t timeoutMs, bool* timedOut)
{
    if (timedOut) *timedOut = false;
    if (timeoutMs == kInfinite) return Get(message);
    std::unique_lock lock(d->lock);
    if (!d->arrived.wait_until(lock, DeadlineFor(timeoutMs), [this] { return !d->messages.empty() || d->closed; })) {
        if (timedOut) *timedOut = true;
        return false;
    }
    if (d->messages.empty()) {
        message = ThreadMessage{kQuitMessage, 0, 0};
        return false;
    }
    message = d->messages.front();
    d->messages.pop_front();
    return message.id != kQuitMessage;
}

// Removes the message it returns, and returns true for a quit as well, so the caller must check
// the id itself.
bool MessageQueue::Peek(ThreadMessage& message)
{
    std::lock_guard lock(d->lock);
    if (d->messages.empty()) return false;
    message = d->messages.front();
    d->messages.pop_front();
    return true;
}

std::size_t MessageQueue::Size() const
{
    std::lock_guard lock(d->lock);
    return d->messages.size();
}

void MessageQueue::Close()
{
    {
        std::lock_guard lock(d->lock);
        d->closed = true;
    }
    // After closing, every blocked reader has to wake, either to drain what is left or to get the
    // quit.
    d->arrived.notify_all();
}

// --- MessageThread -----------------------------------------------------------------------

struct MessageThread::Impl {
    MessageQueue queue;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<std::thread::id> id{};
    mutable std::mutex lock;  // guards `thread`
};

MessageThread::MessageThread() : d(std::make_unique<Impl>()) {}

MessageThread::~MessageThread()
{
    std::lock_guard lock(d->lock);
    if (d->thread.joinable()) {
        if (d->thread.get_id() == std::this_thread::get_id()) {
            d->thread.detach();
            return;
        }
        // A body that loops on Get ends when it reaches this quit; one that does not read the
        // queue holds up the destructor until it returns by itself.
        d->queue.PostQuit();
        d->thread.join();
    }
}

bool MessageThread::Start(std::function<void(MessageQueue&)> body)
{
    std::lock_guard lock(d->lock);
    if (d->running.load()) return false;
    // The earlier body has ended but its thread was not joined; assigning over a joinable
    // std::thread would terminate the process.
    if (d->thread.joinable()) {
        if (d->thread.get_id() == std::this_thread::get_id()) return false;
        d->thread.join();
        // Messages left from the earlier run (its quit above all) are not for the new one.
        ThreadMessage stale;
        while (d->queue.Peek(stale)) {
        }
    }
    // Set before the thread exists, so a Post right after Start is accepted even if the body has
    // not begun.
    d->running.store(true);
    Impl* impl = d.get();
    d->thread = std::thread([impl, body = std::move(body)] {
        // Stored here and again by Start, because either thread may get there first: the body and
        // the caller of Start both see the right id.
        impl->id.store(std::this_thread::get_id());
        // An exception that left the thread function would terminate the whole process.
        try {
            if (body) body(impl->queue);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "message thread ended by an exception: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "message thread ended by an exception\n");
        }
        impl->running.store(false);
    });
    d->id.store(d->thread.get_id());
    return true;
}

// True means queued, not handled: the body can end between the check and the post.
bool MessageThread::Post(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    if (!d->running.load()) return false;
    return d->queue.Post(id, wParam, lParam);
}

void MessageThread::PostQuit() { d->queue.PostQuit(); }

// Waits without asking the body to end, so post a quit first. On the message thread itself it
// returns at once, as a thread cannot join itself.
void MessageThread::Join()
{
    std::lock_guard lock(d->lock);
    if (d->thread.joinable() && d->thread.get_id() != std::this_thread::get_id()) d->thread.join();
}

bool MessageThread::Running() const { return d->running.load(); }

MessageQueue& MessageThread::Queue() { return d->queue; }

std::thread::id MessageThread::Id() const { return d->id.load(); }

// --- Miscellaneous -----------------------------------------------------------------------

int ProcessorCount()
{
    // sysconf gives -1 on failure and hardware_concurrency may give 0, so the fallbacks end at 1
    // and callers can divide by the result.
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (n >= 1) return static_cast<int>(n);
    const unsigned h = std::thread::hardware_concurrency();
    return h >= 1 ? static_cast<int>(h) : 1;
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// --- PeriodicTimer -----------------------------------------------------------------------

struct PeriodicTimer::Impl {
    std::mutex control;  // serialises Start and Stop from different threads
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<std::thread::id> timerThread{};  // id of the thread that runs the callbacks

    bool OnTimerThread() const { return timerThread.load() == std::this_thread::get_id(); }

    void Run(std::chrono::milliseconds period, std::function<void()> callback, bool oneShot)
    {
        // Stored before the first tick, so a Start or Stop made by the callback is recognised as
        // coming from this thread.
        timerThread.store(std::this_thread::get_id());
        // Ticks are due at start + k * period; a late tick runs at once and the next keeps its
        // place, so the average rate holds.
        auto due = Clock::now() + period;
        std::unique_lock guard(lock);
        while (true) {
            // True means stop was requested, which cuts the wait short; false means the tick is
            // due.
            if (wake.wait_until(guard, due, [this] { return stop; })) break;
            // The callback runs without the lock, because Stop needs it to set the flag, also when
            // the callback itself calls Stop.
            guard.unlock();
            callback();
            guard.lock();
            if (oneShot || stop) break;
            // With a period of 100 ms, a first callback that runs from 100 to 350 makes the ticks
            // of 200 and 300 run back to back, and the tick of 400 is on time again.
            due += period;
        }
        running.store(false);
    }

    // Ends the timer thread and waits for it; the caller holds `control`.
    void StopAndJoin()
    {
        {
            std::lock_guard guard(lock);
            // Changed under the lock, so it cannot slip in between the timer thread's test of the
            // flag and its going to sleep.
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        // The system may give the id of a joined thread to a new one, which would then be taken
        // for the timer thread.
        timerThread.store(std::thread::id{});
        running.store(false);
    }
};

PeriodicTimer::PeriodicTimer() : d(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::Start(uint32_t periodMs, std::function<void()> callback, bool oneShot)
{
    // With a period of 0 the due time would never advance, and calling an empty function throws.
    if (periodMs == 0 || !callback) return false;
    // A restart from inside the callback would have to join the running thread.
    if (d->OnTimerThread()) return false;
    std::lock_guard control(d->control);
    // Starting a running timer replaces it: the old callback has finished before the new thread is
    // created.
    d->StopAndJoin();
    {
        std::lock_guard guard(d->lock);
        // StopAndJoin leaves the flag true even if no thread was running, and the new thread would
        // end without a tick.
        d->stop = false;
    }
    d->running.store(true);
    Impl* impl = d.get();
    d->thread = std::thread([impl, periodMs, callback = std::move(callback), oneShot]() mutable {
        impl->Run(std::chrono::milliseconds(periodMs), std::move(callback), oneShot);
    });
    return true;
}

void PeriodicTimer::Stop()
{
    // From inside the callback the thread cannot join itself: ask it to end after the callback.
    if (d->OnTimerThread()) {
        {
            std::lock_guard guard(d->lock);
            d->stop = true;
        }
        return;
    }
    // From another thread, Stop returns only after a running callback has finished, so the caller
    // must not hold a lock that the callback needs.
    std::lock_guard control(d->control);
    d->StopAndJoin();
}

bool PeriodicTimer::Running() const { return d->running.load(); }

}  // namespace platform
