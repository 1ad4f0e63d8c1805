// Whether every value of a long-term HRV record is a number.
#pragma once

#include <VelmoraZip/Hrv.h>

#include <cmath>

namespace enginetest {

inline bool Finite(const HCCHRV_Out_Parameter& r)
{
    for (float v : {r.SDNN, r.SDANN, r.RMSSD, r.SDNN_Index, r.SDSD, r.pNN50, r.TriIndex})
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace enginetest
