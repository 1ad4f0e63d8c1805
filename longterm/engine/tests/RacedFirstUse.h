// First use of a singleton raced from eight threads, again after each release: every thread
// must receive the one object (run under ThreadSanitizer to see the creation is race-free).
#pragma once

#include <gtest/gtest.h>

#include <thread>
#include <vector>

template <typename T>
void ExpectOneObjectFromRacedFirstUse(T* (*getInstance)(), void (*release)())
{
    for (int round = 0; round < 20; ++round) {
        release();
        std::vector<T*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back([&seen, t, getInstance] { seen[t] = getInstance(); });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_NE(seen[0], nullptr);
        for (T* object : seen)
            EXPECT_EQ(object, seen[0]);
        EXPECT_EQ(getInstance(), seen[0]);
    }
}
