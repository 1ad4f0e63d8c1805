// A periodic timer for the live acquisition view, on platform/base's high-resolution periodic
// timer: the callback runs on the timer's own thread every `delay` milliseconds with the timer's
// id (so that one procedure can serve several timers) and the user data given at start.
#pragma once

#include <platform/Threads.h>

#include <atomic>
#include <cstdint>

namespace workstation {

class CMMTimer {
public:
    using Procedure = void (*)(int timerId, void* userData);

    // Timer states.
    static constexpr int kRunning = 0;
    static constexpr int kStopped = 2;
    static constexpr int kNoTimer = -1;

    explicit CMMTimer(Procedure procedure);
    ~CMMTimer();  // stops
    CMMTimer(const CMMTimer&) = delete;
    CMMTimer& operator=(const CMMTimer&) = delete;

    // Starts the periodic timer; a running timer keeps going and its id is returned. The id of
    // the new timer (unique in the process), or kNoTimer when it cannot start (a delay of 0, no
    // procedure).
    int Start(uint32_t delayMs, void* userData);
    // Stops the timer; when it returns no further tick runs (never call it from the procedure,
    // which then only asks the timer to end after the current tick).
    void Stop();

    int State() const { return state_.load(); }
    int TimerId() const { return timerId_.load(); }
    uint32_t Delay() const { return delayMs_; }

private:
    Procedure procedure_;
    std::atomic<int> state_{kStopped};
    std::atomic<int> timerId_{kNoTimer};
    uint32_t delayMs_ = 0;
    void* userData_ = nullptr;
    platform::PeriodicTimer timer_;
};

}  // namespace workstation
