// Oscillometric blood pressure: the sample positions of the systolic, mean and diastolic
// pressures in the cuff-pressure wave of one ambulatory blood-pressure reading. One search serves
// the long-term algorithm library VelmoraZip, the stand-alone library AbpOscillo and the ABP data
// manager, which hands the stored wave reversed (its last sample first), so that the systolic side
// lies at the higher indices.
#pragma once

#include <AbpOscilloSearch/AbpOscilloSearchExport.h>

#include <cstddef>
#include <cstdint>

struct SAbpOscilloInput {
    const int16_t* samples = nullptr;  // the oscillation wave; a -1 can mark its end
    int32_t count = 0;
    int32_t pulseRate = 0;             // beats per minute, 31..300
    int32_t peakIndex = 0;             // near the largest oscillation, 0 < peakIndex < count
    int32_t sampleRate = 0;            // samples per second, above 0
    float diaRatio = 0.0f;             // fraction of the largest oscillation ending the search downwards
    float sysRatio = 0.0f;             // ... upwards
};

inline constexpr int32_t kAbpDone = 0;
inline constexpr int32_t kAbpNullArgument = -1;
inline constexpr int32_t kAbpBadArgument = -2;

enum EAbpPosition { kAbpSystolic = 0, kAbpMean = 1, kAbpDiastolic = 2 };

// Fills out[3] = {sysPos, meanPos, diaPos} (sample indices of the analysed wave) and returns
// kAbpDone; kAbpNullArgument for a null output, input or wave; kAbpBadArgument for count or
// peakIndex out of range, a pulse rate outside 31..300 or a sample rate not above 0. Refusals
// leave the output untouched. A wave of any length is analysed whole.
ABPOSCILLOSEARCH_C_EXPORT int32_t AbpOscillo(int32_t* out, const SAbpOscilloInput* in);
