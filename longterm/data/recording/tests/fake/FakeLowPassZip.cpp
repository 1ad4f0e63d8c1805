// A stand-in of the algorithm library for the recording reader's tests: its low-pass filter adds
// 1000 to every sample and logs each call (channel, sample, mode, rate), so a test sees which
// samples passed the filter and in which order.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
std::vector<int32_t> g_calls;  // four words per call
}

extern "C" __attribute__((visibility("default"))) int32_t low_pass_filterHolter(int32_t channel, int32_t sample,
                                                                                int32_t mode, int32_t rate)
{
    g_calls.insert(g_calls.end(), {channel, sample, mode, rate});
    return sample + 1000;
}

extern "C" __attribute__((visibility("default"))) void FakeLowPassReset() { g_calls.clear(); }

// Number of calls since the last reset; copies up to `room` words of the log into `words`.
extern "C" __attribute__((visibility("default"))) int FakeLowPassCalls(int32_t* words, int room)
{
    for (int i = 0; i < room && i < static_cast<int>(g_calls.size()); ++i)
        words[i] = g_calls[static_cast<std::size_t>(i)];
    return static_cast<int>(g_calls.size() / 4);
}
