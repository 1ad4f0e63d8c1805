// The percent animator and its clock.
#include <WorkstationControls/Animator.h>

#include <chrono>
#include <utility>

namespace workstation {

namespace {

AnimatorClock& ClockOverride()
{
    static AnimatorClock clock;
    return clock;
}

}  // namespace

void SetAnimatorClock(AnimatorClock clock)
{
    ClockOverride() = std::move(clock);
}

uint32_t AnimatorNow()
{
    if (const AnimatorClock& clock = ClockOverride()) return clock();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The tick count wraps like the original's 32-bit millisecond counter.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

SAnimator::~SAnimator() = default;

void SAnimator::OnAnimatorState(int percent)
{
    if (callback_) callback_(percent, userValue_);
}

void SAnimator::SetAnimatorCallback(Callback callback, int userValue)
{
    callback_ = std::move(callback);
    userValue_ = userValue;
}

void SAnimator::StartAnimator(uint32_t durationMs)
{
    if (duration_ != 0) {
        duration_ = 0;
        OnAnimatorState(-1);
    }
    start_ = AnimatorNow();
    duration_ = durationMs;
    OnAnimatorState(0);
    if (durationMs == 0) OnAnimatorState(100);  // no time to animate: arrive at once
}

bool SAnimator::NextAnimatorFrame()
{
    if (duration_ == 0) return false;
    const uint32_t elapsed = AnimatorNow() - start_;  // unsigned: survives a wrap of the tick count
    if (elapsed < duration_) {
        OnAnimatorState(static_cast<int>(uint64_t{elapsed} * 100 / duration_));
        return duration_ != 0;  // the step may have started or ended an animation
    }
    duration_ = 0;
    OnAnimatorState(100);
    return duration_ != 0;
}

}  // namespace workstation
