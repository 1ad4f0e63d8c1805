// The steps of the oscillometric analysis that its tests look at.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::abp {

// The oscillation filter over samples[0..n-1] padded with 18 copies of the first and of the last
// sample: e receives the n + 36 outputs, e[j] belonging to wave position j - 35.
void OscillationFilter(const int16_t* samples, int n, std::vector<int32_t>* e);

// Window of about 80 % of a beat interval, samples.
int64_t PulseWindow(int32_t sampleRate, int32_t pulseRate);

}  // namespace velmora::abp
