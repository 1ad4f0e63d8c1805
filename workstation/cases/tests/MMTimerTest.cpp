// The periodic timer: one timer per object, ticks with the timer's id and user data, none after
// Stop has returned.
#include <WorkstationCases/MMTimer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace workstation;

namespace {

struct Ticks {
    std::atomic<int> count{0};
    std::atomic<int> lastId{0};
};

void Tick(int timerId, void* userData)
{
    auto* ticks = static_cast<Ticks*>(userData);
    ticks->lastId.store(timerId);
    ticks->count.fetch_add(1);
}

// Waits (bounded, without judging the time) until `ticks` has seen `n` ticks.
bool WaitForTicks(const Ticks& ticks, int n)
{
    for (int i = 0; i < 2000 && ticks.count.load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ticks.count.load() >= n;
}

}  // namespace

TEST(MMTimer, SecondStartKeepsTheRunningTimerAndStopEndsTheTicks)
{
    Ticks ticks;
    CMMTimer timer(Tick);
    EXPECT_EQ(timer.State(), CMMTimer::kStopped);
    const int id = timer.Start(2, &ticks);
    ASSERT_NE(id, CMMTimer::kNoTimer);
    EXPECT_EQ(timer.State(), CMMTimer::kRunning);
    EXPECT_EQ(timer.Start(50, nullptr), id);
    EXPECT_EQ(timer.Delay(), 2u);
    ASSERT_TRUE(WaitForTicks(ticks, 5));
    EXPECT_EQ(ticks.lastId.load(), id);

    timer.Stop();
    EXPECT_EQ(timer.State(), CMMTimer::kStopped);
    EXPECT_EQ(timer.TimerId(), CMMTimer::kNoTimer);
    const int afterStop = ticks.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks.count.load(), afterStop);

    // A restarted timer has a new id.
    const int again = timer.Start(2, &ticks);
    EXPECT_NE(again, id);
    ASSERT_TRUE(WaitForTicks(ticks, afterStop + 2));
    EXPECT_EQ(ticks.lastId.load(), again);
}

TEST(MMTimer, TimersTellTheirTicksApartAndStopWithoutStartIsHarmless)
{
    Ticks first, second;
    CMMTimer a(Tick), b(Tick);
    const int idA = a.Start(3, &first);
    const int idB = b.Start(3, &second);
    EXPECT_NE(idA, idB);
    ASSERT_TRUE(WaitForTicks(first, 2));
    ASSERT_TRUE(WaitForTicks(second, 2));
    EXPECT_EQ(first.lastId.load(), idA);
    EXPECT_EQ(second.lastId.load(), idB);

    CMMTimer idle(Tick);
    idle.Stop();
    EXPECT_EQ(idle.State(), CMMTimer::kStopped);
    CMMTimer none(nullptr);
    EXPECT_EQ(none.Start(5, nullptr), CMMTimer::kNoTimer);
    EXPECT_EQ(a.Start(0, nullptr), idA);  // running: the delay is not looked at
}
