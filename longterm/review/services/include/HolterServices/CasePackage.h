// The case package of the review module: its pieces live in HolterPackages (shared with the
// older review build); the rate conversion's frame averaging is the module's own.
#pragma once

#include <HolterPackages/CasePackage.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace holter_view {

// Averages each run of `factor` frames of `leads` int16 samples into one frame (sum in 32 bits,
// divided by the run's frame count toward zero); the last run may be shorter. A trailing
// partial frame is dropped.
void AverageFrames(const int16_t* in, size_t frames, int leads, int factor, std::vector<int16_t>& out);

}  // namespace holter_view
