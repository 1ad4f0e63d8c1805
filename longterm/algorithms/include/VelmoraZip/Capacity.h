// Deceleration and acceleration capacity of an RR series by phase-rectified signal averaging:
// windows of L accepted intervals centred on every lengthening (dc) or shortening (ac) interval
// are averaged, and the capacity is read off the four central points of the averaged curve.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

inline constexpr int kCapacityMaxWindow = 81;  // curve points the record holds
inline constexpr int kCapacityMinWindow = 4;   // the capacity reads two points before the centre
inline constexpr int kCapacityBins = 50;
inline constexpr int kCapacityRuns = 10;

// Result of dc and ac (zero-filled first). The engine keeps it whole inside its own record.
struct DcAcResult {
    float curve[kCapacityMaxWindow];   // ms, averaged window X[0..L-1]; X[L/2] is the anchor
    int32_t rangeUpper;                // ms, (largest anchor interval / 100 + 1) x 100
    int32_t rangeLower;                // ms, (smallest anchor interval / 100) x 100
    int32_t histogram[kCapacityBins];  // anchor intervals over [rangeLower, rangeUpper)
    int32_t anchorCount;
    float capacity;                    // ms, (X[h+1] + X[h] - X[h-1] - X[h-2]) / 4
    float runTable[kCapacityRuns];     // dc only: runs of k + 1 anchors per 100 intervals (entry 9: ten or more)
};
static_assert(sizeof(DcAcResult) == 81 * 4 + 4 + 4 + 50 * 4 + 4 + 4 + 10 * 4);

// Deceleration (dc) and acceleration (ac) capacity of `count` intervals (ms) with windows of L
// intervals. `anchors` receives, per anchor, the index in rr of the newest interval of its
// window (room for `count` entries). Return `result`; the record stays all zero when count, rr
// or anchors is zero or null, or when L lies outside 4..81.
VELMORAZIP_C_EXPORT DcAcResult* dc(DcAcResult* result, int32_t count, const int16_t* rr, int32_t L, int32_t* anchors);
VELMORAZIP_C_EXPORT DcAcResult* ac(DcAcResult* result, int32_t count, const int16_t* rr, int32_t L, int32_t* anchors);

// Streaming variants with state of their own (kept from library load, never reset): offer one
// interval; 1 when it made the centre of the current window of L an anchor (the L values are
// copied to `window`), else 0. L outside 4..81 or a null window give 0.
VELMORAZIP_C_EXPORT int single_dc(int16_t* window, int16_t rr, int32_t L);
VELMORAZIP_C_EXPORT int single_ac(int16_t* window, int16_t rr, int32_t L);
