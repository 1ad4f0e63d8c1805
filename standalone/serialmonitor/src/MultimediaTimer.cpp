// The period-stepping timer of the serial monitor over the platform's periodic timer.
#include <VelmoraSerialPort/MultimediaTimer.h>

#include <platform/Threads.h>

#include <algorithm>
#include <atomic>

namespace serialmon {
namespace {

// Runs a callback periodically or once, at a period that can be halved or doubled within a range.
// The stop and pause flags hold the state, and the timer counts as running only when both are
// false. Start and a period step while running go through CreateEvent, which takes the current
// period, callback and user value. SetProcParameter therefore has to come before Start for the
// callback to be called.
constexpr unsigned kTimerDefaultPeriod = 10;
constexpr unsigned kTimerDefaultMin = 10;
constexpr unsigned kTimerDefaultMax = 2560;
// The platform timer's ids, one per started event.
std::atomic<unsigned> g_timerNextId{1};

}  // namespace

struct CMultimediaTimer::Impl {
    TIMECAPS caps;
    unsigned curDelay = kTimerDefaultPeriod;
    bool stop = true;
    bool pause = true;
    uintptr_t user = 0;
    unsigned resolution = 1;
    TimerCallback callback = nullptr;
    unsigned maxDelay = kTimerDefaultMax;
    unsigned minDelay = kTimerDefaultMin;
    platform::PeriodicTimer timer;

    // The lower bound wins, but the constructor keeps resolution at or below wPeriodMax, so the
    // result respects both limits.
    unsigned Clamp(unsigned value) const { return std::max(resolution, std::min(value, caps.wPeriodMax)); }
};

CMultimediaTimer::CMultimediaTimer() : d(std::make_unique<Impl>())
{
    d->resolution = std::min(std::max(d->caps.wPeriodMin, 1u), d->caps.wPeriodMax);
}

CMultimediaTimer::~CMultimediaTimer()
{
    KillEvent();
}

void CMultimediaTimer::CreateEvent(bool oneShot)
{
    const unsigned id = g_timerNextId.fetch_add(1);
    // The callback and user value are copied into the event, so a later SetProcParameter shows
    // only once a new event is created.
    const TimerCallback callback = d->callback;
    const uintptr_t user = d->user;
    d->timer.Start(
        d->curDelay,
        [callback, user, id] {
            if (callback) callback(id, 0, user, 0, 0);
        },
        oneShot);
}

void CMultimediaTimer::KillEvent()
{
    d->timer.Stop();
}

void CMultimediaTimer::Start(int oneShot)
{
    // A running timer keeps its event; a stopped or paused one gets a new event with a full
    // period.
    if (!d->stop && !d->pause) return;
    CreateEvent(oneShot != 0);
    d->stop = false;
    d->pause = false;
}

void CMultimediaTimer::Start(unsigned period, int oneShot)
{
    d->curDelay = d->Clamp(period);
    Start(oneShot);
}

void CMultimediaTimer::Stop()
{
    KillEvent();
    d->stop = true;
    d->pause = false;
}

void CMultimediaTimer::Pause()
{
    KillEvent();
    // Pausing a stopped timer leaves its flags alone, so it still counts as stopped.
    if (!d->stop) d->pause = true;
}

int CMultimediaTimer::SpeedUp()
{
    return StepPeriod(true);
}

int CMultimediaTimer::SlowDown()
{
    return StepPeriod(false);
}

int CMultimediaTimer::StepPeriod(bool faster)
{
    // SetCurRes and Start clamp to the device limits only, so the period may lie outside the range
    // and is pulled in before stepping.
    d->curDelay = std::clamp(d->curDelay, d->minDelay, d->maxDelay);
    unsigned proposed = d->curDelay;
    if (faster)
        OnSpeedUp(proposed);
    else
        OnSlowDown(proposed);
    // With the default range 10 to 2560, slowing down from 2560 proposes 5120: the step is refused
    // with 0 and the running event continues.
    if (proposed < d->minDelay || proposed > d->maxDelay) return 0;
    d->curDelay = proposed;
    if (!d->stop && !d->pause) {
        // The event took its period when it was created, so a new period needs a new event, which
        // also has a new id.
        KillEvent();
        CreateEvent(false);
    }
    return 1;
}

void CMultimediaTimer::SetRange(unsigned a, unsigned b)
{
    const unsigned smaller = std::min(a, b), larger = std::max(a, b);
    d->minDelay = d->Clamp(smaller);
    // The bounds may come in either order, and the maximum never falls below the minimum, as
    // std::clamp in StepPeriod requires.
    d->maxDelay = std::max(d->minDelay, std::min(larger, d->caps.wPeriodMax));
}

void CMultimediaTimer::GetRange(unsigned& minimum, unsigned& maximum) const
{
    minimum = d->minDelay;
    maximum = d->maxDelay;
}

void CMultimediaTimer::SetCurRes(unsigned period)
{
    d->curDelay = d->Clamp(period);
}

void CMultimediaTimer::SetProcParameter(TimerCallback callback, uintptr_t user)
{
    d->callback = callback;
    d->user = user;
}

bool CMultimediaTimer::IsStart() const
{
    return !d->stop && !d->pause;
}
bool CMultimediaTimer::IsStop() const
{
    return d->stop;
}
bool CMultimediaTimer::IsPause() const
{
    return d->pause;
}

int CMultimediaTimer::GetResState(unsigned period) const
{
    if (period < d->minDelay) return kResBelowRange;
    if (period > d->maxDelay) return kResAboveRange;
    return kResInRange;
}

int CMultimediaTimer::GetResState() const
{
    return GetResState(d->curDelay);
}
unsigned CMultimediaTimer::GetCurRes() const
{
    return d->curDelay;
}
TIMECAPS CMultimediaTimer::timeGetDevCaps() const
{
    return d->caps;
}

void CMultimediaTimer::OnSpeedUp(unsigned& period)
{
    // Integer division drops the remainder: 25 becomes 12, and doubling that gives 24, not 25.
    period /= 2;
}
void CMultimediaTimer::OnSlowDown(unsigned& period)
{
    period *= 2;
}

}  // namespace serialmon
