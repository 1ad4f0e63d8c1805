// Threads with message queues, events with timed waits, and locks: what the original built
// from thread messages, Win32 events and critical sections.
#pragma once

#include <platform/Export.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Critical sections are re-entrant on the owning thread.
using RecursiveMutex = std::recursive_mutex;

// Wait time-out meaning "no limit" (INFINITE).
inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// A Win32-style event: manual-reset (stays signalled until Reset) or auto-reset (one waiter
// is released and the event resets). Starts non-signalled unless told otherwise.
class PLATFORM_BASE_EXPORT Event {
public:
    explicit Event(bool manualReset = true, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when signalled within `timeoutMs` (kInfinite waits for ever).
    bool Wait(uint32_t timeoutMs = kInfinite);
    bool IsSet() const;

private:
    friend PLATFORM_BASE_EXPORT int WaitForAny(const std::vector<Event*>&, uint32_t);
    struct Impl;
    std::shared_ptr<Impl> d;
};

// Waits until one of the events is signalled; returns its index, or -1 on time-out.
// An auto-reset event that releases the wait is reset.
PLATFORM_BASE_EXPORT int WaitForAny(const std::vector<Event*>& events, uint32_t timeoutMs);

// A thread message: id plus two pointer-sized parameters (WPARAM/LPARAM).
struct ThreadMessage {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Message id that ends a queue's Get loop (WM_QUIT).
inline constexpr uint32_t kQuitMessage = 0x0012;

// The message queue of one thread: any thread posts, the owner gets in FIFO order.
class PLATFORM_BASE_EXPORT MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Appends a message; false once the queue has been closed.
    bool Post(const ThreadMessage& message);
    bool Post(uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0) { return Post({id, wParam, lParam}); }
    // Posts kQuitMessage.
    void PostQuit();
    // Blocks until a message arrives. Returns false when the message is kQuitMessage (like
    // GetMessage returning 0); the quit message is still stored in `message`.
    bool Get(ThreadMessage& message);
    // Like Get but gives up after `timeoutMs`; false on time-out or quit (`timedOut` tells).
    bool Get(ThreadMessage& message, uint32_t timeoutMs, bool* timedOut);
    // Non-blocking: true when a message was taken.
    bool Peek(ThreadMessage& message);
    std::size_t Size() const;
    // Refuses further posts (after the owner stops reading).
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A thread that owns a message queue and runs `body(queue)` until it returns.
// Join() waits without a time limit; the destructor posts quit and joins.
class PLATFORM_BASE_EXPORT MessageThread {
public:
    MessageThread();
    ~MessageThread();
    MessageThread(const MessageThread&) = delete;
    MessageThread& operator=(const MessageThread&) = delete;

    // Starts the thread; false if already running.
    bool Start(std::function<void(MessageQueue&)> body);
    bool Post(uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0);
    void PostQuit();
    void Join();
    bool Running() const;
    MessageQueue& Queue();
    std::thread::id Id() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Number of processors (GetSystemInfo's dwNumberOfProcessors), at least 1.
PLATFORM_BASE_EXPORT int ProcessorCount();

// Sleep for `ms` milliseconds.
PLATFORM_BASE_EXPORT void SleepMs(uint32_t ms);

// A periodic high-resolution timer on a dedicated thread (multimedia timer). The callback
// runs every `periodMs` on average: the schedule is kept on steady_clock, so a late tick
// does not shift the following ones.
class PLATFORM_BASE_EXPORT PeriodicTimer {
public:
    PeriodicTimer();
    ~PeriodicTimer();  // stops
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;
    // Starts (or restarts) the timer; `oneShot` fires once.
    bool Start(uint32_t periodMs, std::function<void()> callback, bool oneShot = false);
    // Stops and waits for a running callback to finish (never call from the callback).
    void Stop();
    bool Running() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
