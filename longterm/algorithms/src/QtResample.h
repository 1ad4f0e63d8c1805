// The 200 Hz working wave of the QT measurement: its length for a beat window of 1.6 s and the
// linear resampler on the common grid of two rates (visible to the library's tests).
#pragma once

#include <VelmoraZip/Export.h>

#include <cstdint>
#include <vector>

namespace velmora::qt {

inline constexpr int kWorkingRate = 200;

// Samples of the 200 Hz wave made from trunc(1.6 x rate) frames: straight resampling above
// 200 Hz, through 100 Hz and doubling (2m - 1 samples) up to 200 Hz.
VELMORAZIP_EXPORT int WorkingSamples(int rate);

// Linear resampling from `rate` to `target` into out (its size is the number of outputs). Input
// sample j stands at grid time (j + 1) x target/g (g the gcd of the rates), output m at
// m x rate/g; output 0 is input 0, an exact hit takes the earlier sample, and positions the input
// does not reach stay 0.
VELMORAZIP_EXPORT void ResampleLinear(const std::vector<int32_t>& in, int rate, int target, std::vector<int32_t>* out);

}  // namespace velmora::qt
