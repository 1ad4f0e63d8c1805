// The records of the T-wave alternans measurement: the input handed to the algorithm library
// and the result record the result store keeps (its nine arrays are allocated by the TWA
// runner). They are the algorithm library's own records (its header; the library itself is
// loaded by name).
#pragma once

#include <HolterEngine/HolterEngineExport.h>

#include <cstdint>

#include <VelmoraZip/Alternans.h>

namespace holter_twa {

inline constexpr int kMaxBeats = 600;
inline constexpr int kMinBeats = 120;
inline constexpr int kMaxRate = 1280;
inline constexpr int kWindowSeconds = 180;
inline constexpr int kMaxSamples = kMaxRate * kWindowSeconds;  // 230400
inline constexpr int kEpisodes = 12;
inline constexpr int kRow = 1280;

// Statuses the runner sets itself.
inline constexpr int16_t kStatusNotRun = 1;       // no computation, or the window could not be read
inline constexpr int16_t kStatusTooFewBeats = 100;
inline constexpr int16_t kStatusRateOutOfRange = 101;

// Allocates the nine arrays (zeroed) after freeing earlier ones; the status becomes 1.
HOLTERENGINE_EXPORT void AllocateArrays(out_twa_res& result);
// Frees each array that is set and nulls its pointer.
HOLTERENGINE_EXPORT void FreeArrays(out_twa_res& result);
// Zeroes the nine arrays (those that are set).
HOLTERENGINE_EXPORT void ZeroArrays(out_twa_res& result);

}  // namespace holter_twa
