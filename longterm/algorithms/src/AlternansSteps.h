// Timing constants and the moving-average step of the alternans analysis.
#pragma once

#include <cstdint>

namespace velmora::twa {

// Durations at the sample rate fs, rounded to the nearest sample: (ms x fs + 500) / 1000.
struct Timing {
    int fs;
    int ms60, ms100, ms220, ms320, ms40;
    int episode;  // 15 s
    explicit Timing(int rate)
        : fs(rate), ms60(Ms(60, rate)), ms100(Ms(100, rate)), ms220(Ms(220, rate)), ms320(Ms(320, rate)),
          ms40(Ms(40, rate)), episode(15 * rate)
    {
    }
    static int Ms(int ms, int rate) { return (ms * rate + 500) / 1000; }
};

// Moves *average toward `deviation` (a sample minus its beat's baseline) by the difference
// shifted right by three (floor of d / 8); a shifted difference of 32 or more either way leaves
// the average and returns true (an outlier).
inline bool MovingAverageStep(int32_t deviation, int32_t* average)
{
    const int32_t d = (deviation - *average) >> 3;
    if (d >= 32 || d <= -32)
        return true;
    *average += d;
    return false;
}

}  // namespace velmora::twa
