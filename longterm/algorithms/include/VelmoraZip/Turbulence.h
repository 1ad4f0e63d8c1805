// Heart-rate turbulence after ventricular premature beats: acceptance of a 27-beat window around
// the premature beat, turbulence onset and turbulence slope, per window and over the summed
// tachogram of all accepted windows. No state survives a call.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

inline constexpr int kHrtWindow = 27;     // items of one window
inline constexpr int kHrtPremature = 6;   // item of the premature beat (its RR is the coupling interval)

// One beat of a window.
struct HrtRRItem {
    int32_t RPos;      // R position, samples
    int16_t RRms;      // RR interval ending at this beat, ms
    uint8_t BeatType;  // 0 normal; 1 V, 2 S, 3 X, 4 A, 5 J, 6 VE, 7 SE
};
static_assert(sizeof(HrtRRItem) == 8);

// The steepest run of five intervals after the pause.
struct HrtSlope {
    int32_t StartIndex;  // item of the run's first interval, 8..20
    float TS;            // ms per beat
    float Intercept;     // ms
};
static_assert(sizeof(HrtSlope) == 12);

// Output of holter_hrt. The per-window arrays are the caller's, one entry per window (and for
// CurveOut one array of 27 ints per window); they travel only inside the process.
struct HrtOutBlock {
    float AvgTO;                 // %, onset of the summed tachogram (0 without accepted windows)
    HrtSlope AvgSlope;           // slope of the summed tachogram (zero without accepted windows)
    int32_t MaxRR[kHrtWindow];   // ms, largest interval per position over the accepted windows (0: none)
    int32_t MinRR[kHrtWindow];   // ms, smallest interval per position (2000: none)
    int32_t SumRR[kHrtWindow];   // ms, sum per position over the accepted windows
    int32_t* PosOut = nullptr;   // per accepted window: R position of the premature beat
    float* TOOut = nullptr;      // per accepted window: turbulence onset, %
    HrtSlope* SlopeOut = nullptr;
    int32_t** CurveOut = nullptr;  // per accepted window: the caller's array receiving the 27 intervals
};

// Result of hrt_algorithm (32 words).
struct HrtSingleResult {
    int32_t RPos;           // R position of the premature beat
    float TO;               // %
    int32_t StartIndex;
    float TS;               // ms per beat
    float Intercept;        // ms
    int32_t RR[kHrtWindow]; // the window's intervals, ms
};
static_assert(sizeof(HrtSingleResult) == 128);

inline constexpr int kHrtAccepted = 1;
inline constexpr int kHrtRejected = 0;

// Every whole window of the `item_count` items (item_count / 27 windows; a remainder is ignored).
// Returns the number of accepted windows, whose values fill the per-window arrays from index 0.
// Null items or block: 0 with nothing written.
VELMORAZIP_C_EXPORT int holter_hrt(int item_count, const HrtRRItem* items, HrtOutBlock* out);

// Every whole window; each accepted one appends four words to `out`: float TO, int StartIndex,
// float TS, float Intercept. Returns the number of accepted windows.
VELMORAZIP_C_EXPORT int holter_single_hrt(int item_count, const HrtRRItem* items, float* out);

// One window: kHrtAccepted with the result filled, or kHrtRejected with the fixed record (RPos 0,
// TO 0.1, StartIndex 1, TS 0.1, Intercept 1.0, every RR 100).
VELMORAZIP_C_EXPORT int hrt_algorithm(HrtSingleResult* out, const HrtRRItem* window);
