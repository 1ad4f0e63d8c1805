// The percent animator: its step sequence under a hand-driven clock.
#include <WorkstationControls/Animator.h>

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using controlstest::ManualClock;
using workstation::SAnimator;

// Overriding the step method records every percent in order, including the one sent by
// StartAnimator itself.
struct Recorder : SAnimator {
    std::vector<int> steps;
    void OnAnimatorState(int percent) override { steps.push_back(percent); }
};

TEST(Animator, SlideOf200MsStartsAtZeroRisesAndArrivesOnce)
{
    ManualClock clock;
    Recorder a;
    a.StartAnimator(200);
    // Runs on to 300 ms on purpose: the ten frames after arrival must add no step.
    for (int t = 0; t <= 300; t += 10) {
        clock.now = 1000 + static_cast<uint32_t>(t);
        a.NextAnimatorFrame();
    }
    ASSERT_GE(a.steps.size(), 3u);
    EXPECT_EQ(a.steps.front(), 0);
    EXPECT_EQ(a.steps.back(), 100);
    EXPECT_EQ(std::count(a.steps.begin(), a.steps.end(), 100), 1);
    for (size_t i = 1; i < a.steps.size(); ++i) EXPECT_LE(a.steps[i - 1], a.steps[i]) << i;
    // 0 at the start, then one frame per 10 ms: 0, 5, 10, ... 95, 100.
    EXPECT_EQ(a.steps.size(), 1u + 21u);
    // Step 0 comes from the start and step 1 from the frame at 0 ms, so the first visible
    // progress, 10 × 100 / 200 = 5, is step 2.
    EXPECT_EQ(a.steps[2], 5);
    EXPECT_FALSE(a.IsAnimatorRunning());
}

TEST(Animator, NewStartCutsARunningAnimationShort)
{
    ManualClock clock;
    Recorder a;
    a.StartAnimator(200);
    clock.now += 50;
    a.NextAnimatorFrame();
    a.StartAnimator(200);
    // 50 of 200 ms is 25 percent. The second start first reports -1 for the animation it cuts off,
    // then its own 0.
    EXPECT_EQ(a.steps, (std::vector<int>{0, 25, -1, 0}));
    // The new animation counts from its own start.
    clock.now += 100;
    a.NextAnimatorFrame();
    // 100 of 200 ms since the second start is 50; counted from the first start it would be 75.
    EXPECT_EQ(a.steps.back(), 50);
}

TEST(Animator, StartAfterArrivalIsNotACut)
{
    ManualClock clock;
    Recorder a;
    a.StartAnimator(10);
    clock.now += 10;
    a.NextAnimatorFrame();
    a.StartAnimator(10);
    // The first run had reached 100, so no -1 stands between it and the next 0.
    EXPECT_EQ(a.steps, (std::vector<int>{0, 100, 0}));
}

// Each case starts at one tick count and takes a single frame at another. In the wrapped case 26 ×
// 100 / 200 gives 13. In the long one, 99999999 × 100 does not fit 32 bits, so a 32-bit product
// would give a wrong percent.
TEST(Animator, FramePercentIsElapsedTimesHundredOverDurationInUnsignedTime)
{
    struct Case {
        uint32_t start;
        uint32_t now;
        uint32_t duration;
        int percent;
    };
    const Case cases[] = {
        {1000, 1000, 200, 0},
        {1000, 1199, 200, 99},          // the fraction is dropped
        {1000, 1200, 200, 100},         // elapsed reaching the duration arrives
        {1000, 5000, 200, 100},         // a late frame arrives too
        {0xFFFFFFF0u, 0x0000000Au, 200, 13},  // the tick count wrapped: 26 ms elapsed
        {7, 7 + 99999999u, 100000000u, 99},   // no overflow in elapsed × 100
        {1000, 1001, 3, 33},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        // The start time must be set before StartAnimator, which takes it as the origin of the
        // elapsed time.
        clock.now = c.start;
        Recorder a;
        a.StartAnimator(c.duration);
        clock.now = c.now;
        a.NextAnimatorFrame();
        // One step from the start and one from the frame; the second is the one under test.
        ASSERT_EQ(a.steps.size(), 2u);
        EXPECT_EQ(a.steps[1], c.percent) << c.start << " " << c.now << " " << c.duration;
    }
}

TEST(Animator, ZeroDurationArrivesAtOnceAndFramesDoNothing)
{
    ManualClock clock;
    Recorder a;
    a.StartAnimator(0);
    EXPECT_EQ(a.steps, (std::vector<int>{0, 100}));
    // Arrival came within StartAnimator, so the animator is no longer running and the frame
    // reports false.
    EXPECT_FALSE(a.NextAnimatorFrame());
    EXPECT_EQ(a.steps.size(), 2u);
}

TEST(Animator, BaseStepCallsTheCallbackWithTheUserValue)
{
    ManualClock clock;
    SAnimator a;
    std::vector<std::pair<int, int>> calls;
    a.StartAnimator(100);  // no callback yet: nothing to call
    a.SetAnimatorCallback([&calls](int p, int user) { calls.emplace_back(p, user); }, 42);
    clock.now += 100;
    a.NextAnimatorFrame();
    // The step of 0 went by before a callback was set and is not made up later, so only the
    // arrival is seen, with 42 passed through.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{100, 42}}));
}

}  // namespace
