// The interface the test plug-in's factory hands out.
#pragma once

struct TestCounter {
    virtual ~TestCounter() = default;
    virtual int Add(int amount) = 0;
};

using CreateTestCounterFn = TestCounter* (*)(int start);
using DestroyTestCounterFn = void (*)(TestCounter*);
