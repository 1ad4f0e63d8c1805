// The period-stepping timer: its range rules and its ticks on the platform timer.
#include <VelmoraSerialPort/MultimediaTimer.h>

#include <platform/Threads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace serialmon {
namespace {

// Checks CMultimediaTimer's period arithmetic without starting it, then counts the callbacks it
// makes while running. By default SpeedUp halves the period and SlowDown doubles it; a step that
// would leave the range returns 0 and keeps the period, and a subclass can replace the step. In
// the running test CountTick writes two atomics, which the test polls through WaitForTicks.
TEST(MultimediaTimer, StepsThePeriodOnlyInsideItsRange)
{
  CMultimediaTimer timer;
  unsigned lo = 0, hi = 0;
  timer.GetRange(lo, hi);
  EXPECT_EQ(lo, 10u);
  EXPECT_EQ(hi, 2560u);
  EXPECT_EQ(timer.GetCurRes(), 10u);
  // A timer that has not been started reports both stopped and paused, whereas after Stop it
  // reports stopped only.
  EXPECT_TRUE(timer.IsStop());
  EXPECT_TRUE(timer.IsPause());
  EXPECT_EQ(timer.timeGetDevCaps().wPeriodMin, 1u);
  EXPECT_EQ(timer.timeGetDevCaps().wPeriodMax, 1000000u);

  struct Step {
    const char* what;
    unsigned from;
    bool speedUp;
    int result;
    unsigned after;
  } steps[] = {
      {"5 ms is below the range", 10, true, 0, 10},   {"doubling from 10", 10, false, 1, 20},
      {"5120 is above the range", 2560, false, 0, 2560}, {"halving from 2560", 2560, true, 1, 1280},
      {"a period above the range is clamped first", 4000, true, 1, 1280},
      {"a period below the range is clamped first", 3, false, 1, 20},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    // SetCurRes accepts a period outside the stepping range, and the step pulls it in first: 4000
    // becomes 2560 and halves to 1280, 3 becomes 10 and doubles to 20.
    timer.SetCurRes(s.from);
    EXPECT_EQ(s.speedUp ? timer.SpeedUp() : timer.SlowDown(), s.result);
    EXPECT_EQ(timer.GetCurRes(), s.after);
  }

  // SetRange orders its two bounds and limits each to the device's 1 to 1000000, so two bounds
  // above the maximum collapse into one value.
  struct Range {
    unsigned a, b, lo, hi;
  } ranges[] = {{500, 100, 100, 500}, {0, 5000000, 1, 1000000}, {7, 7, 7, 7}, {3000000, 2000000, 1000000, 1000000}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.a);
    timer.SetRange(r.a, r.b);
    timer.GetRange(lo, hi);
    EXPECT_EQ(lo, r.lo);
    EXPECT_EQ(hi, r.hi);
  }
  timer.SetRange(100, 500);
  EXPECT_EQ(timer.GetResState(99), kResBelowRange);
  EXPECT_EQ(timer.GetResState(501), kResAboveRange);
  EXPECT_EQ(timer.GetResState(100), kResInRange);
  // The stepping range is 100 to 500 here, yet 0 becomes 1, not 100: SetCurRes applies only the
  // device limits.
  timer.SetCurRes(0);
  EXPECT_EQ(timer.GetCurRes(), 1u);
  timer.SetCurRes(2000000);
  EXPECT_EQ(timer.GetCurRes(), 1000000u);
}

// A subclass that changes the step.
class TenMsSteps : public CMultimediaTimer {
 protected:
  void OnSpeedUp(unsigned& period) override { period -= 10; }
  void OnSlowDown(unsigned& period) override { period += 10; }
};

TEST(MultimediaTimer, ASubclassChoosesTheStep)
{
  TenMsSteps timer;
  // 100 goes to 110, back to 100, then to 90; the default steps would give 200, 100 and 50.
  timer.SetCurRes(100);
  EXPECT_EQ(timer.SlowDown(), 1);
  EXPECT_EQ(timer.GetCurRes(), 110u);
  EXPECT_EQ(timer.SpeedUp(), 1);
  EXPECT_EQ(timer.SpeedUp(), 1);
  EXPECT_EQ(timer.GetCurRes(), 90u);
}

std::atomic<int> g_ticks{0};
std::atomic<uintptr_t> g_user{0};
void CountTick(unsigned, unsigned, uintptr_t user, uintptr_t, uintptr_t)
{
  g_user.store(user);
  g_ticks.fetch_add(1);
}

bool WaitForTicks(int count)
{
  // Polls for at most about 10 seconds (2000 * 5 ms), so a loaded machine delays the test instead
  // of failing it at once.
  for (int i = 0; i < 2000 && g_ticks.load() < count; ++i) platform::SleepMs(5);
  return g_ticks.load() >= count;
}

TEST(MultimediaTimer, TicksUntilStoppedAndOnceWhenOneShot)
{
  CMultimediaTimer timer;
  timer.SetProcParameter(&CountTick, 77);
  g_ticks = 0;
  timer.Start(20u, 0);
  EXPECT_TRUE(timer.IsStart());
  ASSERT_TRUE(WaitForTicks(5));
  EXPECT_EQ(g_user.load(), 77u);
  // Stepping while running restarts the timer with the new period; it keeps ticking.
  EXPECT_EQ(timer.SlowDown(), 1);
  const int atStep = g_ticks.load();
  ASSERT_TRUE(WaitForTicks(atStep + 2));
  timer.Pause();
  EXPECT_TRUE(timer.IsPause());
  const int atPause = g_ticks.load();
  // The step doubled the period to 40 ms, so 150 ms would let at least three ticks through if the
  // pause did not hold.
  platform::SleepMs(150);
  EXPECT_EQ(g_ticks.load(), atPause);
  timer.Start(0);
  ASSERT_TRUE(WaitForTicks(atPause + 1));
  timer.Stop();
  EXPECT_TRUE(timer.IsStop());
  EXPECT_FALSE(timer.IsPause());
  const int atStop = g_ticks.load();
  platform::SleepMs(150);
  EXPECT_EQ(g_ticks.load(), atStop);

  g_ticks = 0;
  timer.Start(10u, 1);
  ASSERT_TRUE(WaitForTicks(1));
  // Ten periods of 10 ms, long enough for a repeating timer to show itself by a second tick.
  platform::SleepMs(100);
  EXPECT_EQ(g_ticks.load(), 1);
}

}  // namespace
}  // namespace serialmon
