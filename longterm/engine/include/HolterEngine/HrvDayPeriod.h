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

}  // namespace holter_engine
