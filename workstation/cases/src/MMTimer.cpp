// Periodic timer of the live acquisition view.
#include <WorkstationCases/MMTimer.h>

namespace workstation {

namespace {
// Runs a procedure periodically through timer_, passing it an id and the caller's pointer. Ids
// come from one counter shared by all timers, so a restarted timer gets a new one.
std::atomic<int> g_nextTimerId{1};
}

CMMTimer::CMMTimer(Procedure procedure) : procedure_(procedure) {}

CMMTimer::~CMMTimer() { Stop(); }

int CMMTimer::Start(uint32_t delayMs, void* userData)
{
    // Starting a running timer returns its present id and ignores the new delay and user data.
    if (state_.load() == kRunning) return timerId_.load();
    if (procedure_ == nullptr || delayMs == 0) return kNoTimer;
    delayMs_ = delayMs;
    userData_ = userData;
    const int id = g_nextTimerId.fetch_add(1);
    const Procedure procedure = procedure_;
    // The lambda carries its own copies, so a tick reads no member of this object.
    if (!timer_.Start(delayMs, [procedure, id, userData] { procedure(id, userData); })) return kNoTimer;
    timerId_.store(id);
    state_.store(kRunning);
    return id;
}

void CMMTimer::Stop()
{
    if (timerId_.load() != kNoTimer) {
        timer_.Stop();
        timerId_.store(kNoTimer);
    }
    state_.store(kStopped);
}

}  // namespace workstation
