// The day period of the HRV analyses, shared by both long-term builds: a time of day (ms after
// midnight) is in the day when it lies inside the configured window; a window whose begin is
// not before its end runs across midnight.
#pragma once

#include <cstdint>

namespace holter_engine {

// With begin < end: begin < t < end (both strict); else t >= begin or t <= end.
inline bool IsDayTime(int32_t msOfDay, int32_t begin, int32_t end)
{
    if (begin < end)
        return msOfDay > begin && msOfDay < end;
    return msOfDay >= begin || msOfDay <= end;
}

// One NN interval in ms (integer division); 0 for a rate that is not positive.
inline int NNMilliseconds(int32_t rrSamples, int rate)
{
    return rate > 0 ? static_cast<int>(static_cast<int64_t>(rrSamples) * 1000 / rate) : 0;
}

}  // namespace holter_engine
