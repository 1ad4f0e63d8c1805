// The records of the T-wave alternans measurement: the input handed to the algorithm library
// and the result record the result store keeps (its nine arrays are allocated by the TWA
// runner). They are the library's own records; where its header is not on the path they are
// declared here in the same layout.
#pragma once

#include <HolterEngine/HolterEngineExport.h>

#include <cstdint>

#if __has_include(<VelmoraZip/Alternans.h>)
#include <VelmoraZip/Alternans.h>
#else
struct TwaInput {
    int16_t SampleRate = 0;            // Hz, 1..1280
    const int16_t* Samples = nullptr;  // the lead; element 0 at the R position of beat 0
    const int16_t* BeatType = nullptr; // per beat: template type
    const int16_t* BeatAux = nullptr;  // per beat: RR interval
    int32_t SampleCount = 0;           // samples from beat 0's R position
    int32_t BeatCount = 0;             // 120..600
    const int32_t* RPos = nullptr;     // R positions, ascending
};

struct out_twa_res {
    int16_t Status;
    int16_t Reserved0;
    int16_t BeatTotal;
    int16_t Episodes;
    int16_t FirstPair;
    int16_t LastBeat;
    int16_t Pairs;
    int16_t TWindow;
    int16_t AltMaxCopy;
    int16_t AltMaxIndex;
    int16_t AltMax;
    int16_t AltMin;
    int16_t AltMean;
    int16_t AltSD;
    int16_t Noise;
    int16_t Reserved1;
    int32_t TPeakMax;
    int32_t TPeakMin;
    int16_t EvenExtreme;
    int16_t OddMinimum;
    int16_t* EvenLen;   // [12]
    int16_t* OddLen;    // [12]
    int16_t* EvenWave;  // [12 x 1280]
    int16_t* OddWave;   // [12 x 1280]
    int16_t* TPeak;     // [600] per beat
    int16_t* BeatFlag;  // [600] per beat: 1 used in an accepted pair
    int32_t* QrsStart;  // [600]
    int32_t* TEnd;      // [600]
    int32_t* TPeakPos;  // [600]
};
#endif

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
