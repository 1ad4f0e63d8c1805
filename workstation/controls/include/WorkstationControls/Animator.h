// The percent animator that the program's sliding controls mix in, and its millisecond clock.
//
// An animation runs for a duration in milliseconds. Its step, SAnimator::OnAnimatorState, is
// called with 0 when it starts, with the percent of the elapsed duration on each frame, with 100
// exactly once on its last frame, and with -1 when a new start cuts a running animation short.
// Frames come from the kit timeline (every 10 ms); the owner calls NextAnimatorFrame from its
// OnNextFrame.
#pragma once

#include <cstdint>
#include <functional>

namespace workstation {

// The animators' clock: a millisecond tick count that may wrap around (elapsed times are
// computed in unsigned arithmetic, so a wrap between start and frame does no harm).
using AnimatorClock = std::function<uint32_t()>;
// Replaces the clock of every animator (tests drive it by hand); an empty function restores the
// steady clock.
void SetAnimatorClock(AnimatorClock clock);
uint32_t AnimatorNow();

class SAnimator {
public:
    // Callback of the base step: (percent, user value).
    using Callback = std::function<void(int percent, int userValue)>;

    SAnimator() = default;
    virtual ~SAnimator();
    SAnimator(const SAnimator&) = delete;
    SAnimator& operator=(const SAnimator&) = delete;

    // The step. The base calls the callback with the percent and the user value when one is set;
    // classes that mix the animator in replace it.
    virtual void OnAnimatorState(int percent);

    void SetAnimatorCallback(Callback callback, int userValue = 0);

    // Starts an animation of `durationMs`: a running one is cut short first (step -1), then the
    // start time is now and the step is called with 0. With a duration of 0 the step is called
    // with 100 right after 0 (the animation arrives at once instead of never).
    void StartAnimator(uint32_t durationMs);
    // One frame: while elapsed time is below the duration the step gets elapsed × 100 / duration;
    // otherwise it gets 100 and the animation ends. Does nothing when none runs. Returns whether
    // the animation still runs afterwards.
    bool NextAnimatorFrame();
    // Ends a running animation without another step.
    void StopAnimator() { duration_ = 0; }
    bool IsAnimatorRunning() const { return duration_ != 0; }
    uint32_t AnimatorDuration() const { return duration_; }

private:
    uint32_t start_ = 0;     // ms tick count at the start
    uint32_t duration_ = 0;  // ms; 0 = no animation runs
    int userValue_ = 0;
    Callback callback_;
};

}  // namespace workstation
