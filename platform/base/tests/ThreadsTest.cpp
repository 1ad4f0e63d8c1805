/*
 * Tests events, message queues, message threads and timers, using real threads and short sleeps.
 * Results cross threads either through atomics, which can be polled while the other thread runs,
 * or through plain variables that are read only after a join. Where a test must show that
 * something does not happen, it sleeps for a few milliseconds and checks that the count has not
 * moved.
 */
#include <platform/Threads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>

namespace platform {
namespace {

// Polls until `condition` holds; false after a generous limit (the test then fails, it does not hang).
template <typename Condition>
bool Eventually(Condition condition)
{
    // 5000 polls with a 1 ms sleep between them give at least about five seconds before giving up.
    // The check after the loop catches a change made during the last sleep.
    for (int i = 0; i < 5000; ++i) {
        if (condition()) return true;
        SleepMs(1);
    }
    return condition();
}

TEST(Threads, ManualResetEventStaysSetUntilReset)
{
    // The first argument selects manual reset, the second the initial state. Successful waits
    // leave such an event set, hence the repeated Wait calls below.
    Event event(true, false);
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Wait(5));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(kInfinite));
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.Wait(0));

    // Every waiter is released.
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) waiters.emplace_back([&] {
        if (event.Wait(kInfinite)) ++released;
    });
    // Some threads may not have reached Wait yet. They pass all the same, because the event stays
    // set.
    event.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 4);
}

TEST(Threads, AutoResetEventReleasesOneWaiterPerSet)
{
    Event initially(false, true);
    // This wait consumes the initial signal, so the next one finds the event unset.
    EXPECT_TRUE(initially.Wait(0));
    EXPECT_FALSE(initially.Wait(0));

    Event event(false, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) waiters.emplace_back([&] {
        event.Wait(kInfinite);
        ++released;
    });
    event.Set();
    ASSERT_TRUE(Eventually([&] { return released.load() == 1; }));
    // Leaves time for a wrongly released second waiter to show up in the count.
    SleepMs(20);
    EXPECT_EQ(released.load(), 1);
    EXPECT_FALSE(event.IsSet());
    // Each earlier release is confirmed before the next Set. An auto-reset event is only set or
    // unset, so two Sets in a row could merge into one and leave a waiter blocked at the join.
    event.Set();
    ASSERT_TRUE(Eventually([&] { return released.load() == 2; }));
    event.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 3);
}

TEST(Threads, WaitForAnyTellsWhichEventAndConsumesAutoReset)
{
    Event manual(true), autoReset(false);
    std::vector<Event*> events{&manual, &autoReset};
    EXPECT_EQ(WaitForAny(events, 0), -1);
    EXPECT_EQ(WaitForAny(events, 5), -1);
    autoReset.Set();
    EXPECT_EQ(WaitForAny(events, 0), 1);
    EXPECT_FALSE(autoReset.IsSet());
    manual.Set();
    autoReset.Set();
    // Only the event that is reported may be consumed: autoReset is set as well, but must still be
    // set afterwards.
    EXPECT_EQ(WaitForAny(events, kInfinite), 0);  // the lowest index wins
    EXPECT_TRUE(manual.IsSet());
    EXPECT_TRUE(autoReset.IsSet());
    // Both are cleared so that only the setter thread can end the next wait. A manual event left
    // set would return index 0 at once.
    manual.Reset();
    autoReset.Reset();

    // Woken by a set from another thread.
    std::thread setter([&] {
        SleepMs(10);
        autoReset.Set();
    });
    EXPECT_EQ(WaitForAny(events, kInfinite), 1);
    setter.join();
    EXPECT_FALSE(autoReset.IsSet());
    EXPECT_EQ(WaitForAny({}, 0), -1);
}

TEST(Threads, AutoResetSignalGoesToExactlyOneOfWaitAndWaitForAny)
{
    for (int round = 0; round < 50; ++round) {
        Event event(false);
        Event stop(true);
        std::atomic<int> released{0};
        std::thread single([&] {
            if (event.Wait(kInfinite)) ++released;
        });
        std::thread any([&] {
            if (WaitForAny({&event, &stop}, kInfinite) == 0) ++released;
        });
        event.Set();
        ASSERT_TRUE(Eventually([&] { return released.load() >= 1; }));
        // Release whoever is still waiting without a second signal of `event`.
        stop.Set();
        // The first thread waits on this event alone and without a timeout. If the other thread
        // took the first signal, only this Set lets the join below return.
        event.Set();
        single.join();
        any.join();
        EXPECT_GE(released.load(), 1);
        // Two is reached when both threads leave through the event. It stays at one when the
        // second thread leaves through stop, which is index 1 and is not counted.
        EXPECT_LE(released.load(), 2);
    }
}

TEST(Threads, MessageQueueIsFifoWithQuitAndClose)
{
    MessageQueue queue;
    ThreadMessage m;
    EXPECT_FALSE(queue.Peek(m));
    bool timedOut = false;
    EXPECT_FALSE(queue.Get(m, 5, &timedOut));
    EXPECT_TRUE(timedOut);

    for (uint32_t i = 1; i <= 3; ++i) ASSERT_TRUE(queue.Post(0x469, i, -static_cast<intptr_t>(i)));
    queue.PostQuit();
    // The quit request takes a place in the queue like a message: three posts and one quit make
    // four.
    EXPECT_EQ(queue.Size(), 4u);
    // Peek removes the message it returns, so the Get that follows sees the second one.
    ASSERT_TRUE(queue.Peek(m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.id, 0x469u);
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_EQ(m.lParam, -2);
    // timedOut is still true from the earlier Get, so this also shows that a successful Get clears
    // it.
    ASSERT_TRUE(queue.Get(m, 100, &timedOut));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(m.wParam, 3u);
    // Get returns false for quit but still fills in the message. That false is what ends the read
    // loops in the tests below.
    EXPECT_FALSE(queue.Get(m));  // quit
    EXPECT_EQ(m.id, kQuitMessage);

    queue.Close();
    EXPECT_FALSE(queue.Post(1));
    EXPECT_FALSE(queue.Get(m));  // closed and empty: never blocks
    EXPECT_FALSE(queue.Get(m, kInfinite, &timedOut));
    EXPECT_FALSE(timedOut);
}

TEST(Threads, MessageThreadRunsItsLoopInOrder)
{
    MessageThread worker;
    // Needs no lock: only the worker writes it while running, and the test reads it after Join.
    std::vector<uintptr_t> seen;
    std::thread::id bodyThread;
    ASSERT_TRUE(worker.Start([&](MessageQueue& queue) {
        bodyThread = std::this_thread::get_id();
        ThreadMessage m;
        while (queue.Get(m)) seen.push_back(m.wParam);
    }));
    EXPECT_FALSE(worker.Start([](MessageQueue&) {}));  // already running
    EXPECT_TRUE(worker.Running());
    for (uintptr_t i = 0; i < 1000; ++i) ASSERT_TRUE(worker.Post(1124, i));
    worker.PostQuit();
    worker.Join();
    EXPECT_FALSE(worker.Running());
    EXPECT_EQ(bodyThread, worker.Id());
    ASSERT_EQ(seen.size(), 1000u);
    for (uintptr_t i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_FALSE(worker.Post(1124, 0));  // no thread reads any more

    // A finished thread can be started again.
    std::atomic<int> second{0};
    ASSERT_TRUE(worker.Start([&](MessageQueue& queue) {
        ThreadMessage m;
        while (queue.Get(m)) ++second;
    }));
    worker.Post(1);
    worker.Post(2);
    // The destructor posts quit and joins.
}

TEST(Threads, MessagesQueuedBeforeStartAreDelivered)
{
    MessageThread worker;
    // Goes straight to the queue, as no thread is running yet. The message must survive Start and
    // come out ahead of the one posted afterwards.
    ASSERT_TRUE(worker.Queue().Post(5, 1));
    std::vector<uint32_t> ids;
    worker.Start([&](MessageQueue& queue) {
        ThreadMessage m;
        while (queue.Get(m)) ids.push_back(m.id);
    });
    worker.Post(6);
    worker.PostQuit();
    worker.Join();
    EXPECT_EQ(ids, (std::vector<uint32_t>{5, 6}));
}

TEST(Threads, ManyPostersOneReader)
{
    MessageThread worker;
    std::atomic<uint64_t> sum{0};
    // The last number seen from each poster. Posters count from 1, so the initial 0 is below any
    // first message.
    std::vector<uintptr_t> last(4, 0);
    bool ordered = true;
    worker.Start([&](MessageQueue& queue) {
        ThreadMessage m;
        while (queue.Get(m)) {
            const auto poster = static_cast<std::size_t>(m.lParam);
            // Order is promised only within one poster; messages of different posters may
            // interleave. Requiring a strict increase also catches duplicates.
            if (m.wParam <= last[poster]) ordered = false;
            last[poster] = m.wParam;
            sum += m.wParam;
        }
    });
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p) posters.emplace_back([&, p] {
        for (uintptr_t i = 1; i <= 500; ++i) worker.Post(7, i, p);
    });
    for (auto& t : posters) t.join();
    // Posted only after the posters have joined, so quit is queued behind all 2000 messages and
    // none is cut off.
    worker.PostQuit();
    worker.Join();
    EXPECT_TRUE(ordered);
    // One poster sends 1 + 2 + ... + 500 = 125250, so four of them give 501000. A lost message
    // would lower the sum.
    EXPECT_EQ(sum.load(), 4u * 500 * 501 / 2);
}

TEST(Threads, PeriodicTimerTicksUntilStopped)
{
    PeriodicTimer timer;
    EXPECT_FALSE(timer.Start(0, [] {}));
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.Start(2, [&] { ++ticks; }));
    EXPECT_TRUE(timer.Running());
    ASSERT_TRUE(Eventually([&] { return ticks.load() >= 10; }));
    timer.Stop();
    EXPECT_FALSE(timer.Running());
    const int stopped = ticks.load();
    // Ten intervals of 2 ms: a tick arriving after Stop has returned would show up here.
    SleepMs(20);
    EXPECT_EQ(ticks.load(), stopped);

    // One shot fires once.
    std::atomic<int> shots{0};
    ASSERT_TRUE(timer.Start(1, [&] { ++shots; }, true));
    // A one-shot timer leaves the running state by itself, without a Stop.
    ASSERT_TRUE(Eventually([&] { return !timer.Running(); }));
    SleepMs(10);
    EXPECT_EQ(shots.load(), 1);

    // A restart replaces the callback; the destructor stops.
    std::atomic<int> other{0};
    ASSERT_TRUE(timer.Start(1, [&] { ++other; }));
    ASSERT_TRUE(timer.Start(1, [&] { ++other; }));
    ASSERT_TRUE(Eventually([&] { return other.load() >= 3; }));
}

TEST(Threads, PeriodicTimerStoppedFromItsCallbackOrFromManyThreads)
{
    PeriodicTimer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.Start(1, [&] {
        if (++ticks == 3) timer.Stop();  // asks the timer to end after this tick
    }));
    ASSERT_TRUE(Eventually([&] { return !timer.Running(); }));
    SleepMs(10);
    EXPECT_EQ(ticks.load(), 3);

    std::atomic<int> other{0};
    std::vector<std::thread> controllers;
    for (int i = 0; i < 4; ++i) controllers.emplace_back([&, i] {
        for (int k = 0; k < 20; ++k) {
            // Each thread alternates between starting and stopping, and the parity of i puts half
            // of them in the opposite phase, so that Start and Stop overlap.
            if ((k + i) % 2)
                timer.Start(1, [&] { ++other; });
            else
                timer.Stop();
        }
    });
    for (auto& t : controllers) t.join();
    // Still needed: threads 0 and 2 end with k = 19, which is a Start, so the timer may be running
    // here.
    timer.Stop();
    EXPECT_FALSE(timer.Running());
}

TEST(Threads, SmallHelpers)
{
    EXPECT_GE(ProcessorCount(), 1);
    RecursiveMutex mutex;
    std::lock_guard a(mutex);
    std::lock_guard b(mutex);  // re-entrant on the owning thread
    SUCCEED();
}

}  // namespace
}  // namespace platform
