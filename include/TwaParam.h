// The display and print parameters of the T-wave alternans views: the TWA page fills it, its
// beat view reads it and the report library prints from it.
#pragma once

#include <cstdint>

struct tagTwaParam {
    int32_t WindowStart = 0;     // sample where the analysis window begins; -1 = no window
    int32_t ViewStart = 0;       // first sample the beat view shows
    bool Brief = false;          // only the first beat pair and the first two results
    bool AllNormalBeats = true;  // the beat view also marks normal beats the analysis did not use
    bool Grid = false;           // millimetre grid behind the averaged beats
    float Speed = 25.0f;         // mm/s
    float Gain = 10.0f;          // mm/mV
    int32_t Lead = 0;            // lead index
    int32_t TrendMin = 0;        // TWA trend axis, raw counts
    int32_t TrendMax = 100;
};
