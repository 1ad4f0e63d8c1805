// The heart rate of an event from its mean RR interval, shared by the engine's event runner,
// edits and statistics and by the older long-term build's event analyses.
#pragma once

#include <cmath>

namespace holter_engine {

// Heart rate (bpm) of a mean RR in samples: ceiling of rate x 60 / RR in single precision,
// capped at `cap`; 0 for an RR that is not positive.
inline int HeartRateOfRR(int rate, int meanRR, int cap)
{
    if (meanRR <= 0)
        return 0;
    const int hr = static_cast<int>(std::ceil(static_cast<float>(rate * 60) / static_cast<float>(meanRR)));
    return hr > cap ? cap : hr;
}

}  // namespace holter_engine
