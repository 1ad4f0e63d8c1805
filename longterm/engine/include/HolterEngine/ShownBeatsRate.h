#pragma once

// The heart rate a strip of ECG shows: the rate of the beats drawn on it, so that a strip's
// caption agrees with what the reader counts on the paper or the screen.
#include <HolterEngine/HolterEngineExport.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <cstdint>
#include <vector>

// The rate (beats a minute) of the beats whose R positions lie in [first, last] samples:
// (n - 1) RR intervals over the span from the first to the last of them. A single beat gives the
// rate of its own RR interval; no beat (or no sample rate) gives 0.
HOLTERENGINE_EXPORT int ShownBeatsRate(CHolterMapData<tagDecResult>* beats, int sampleRate, int64_t first, int64_t last);
// The same rate of the beats of a strip given as their records in R order (the beats whose R
// lies in the strip's span).
HOLTERENGINE_EXPORT int ShownBeatsRate(const std::vector<tagDecResult>& beats, int sampleRate);
