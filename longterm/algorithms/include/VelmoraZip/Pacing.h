// Pacing classification: pairs the pacemaker spikes that the recorder marked with the detected
// beats and tells atrial, ventricular and dual-paced beats and the spikes without a beat.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

// Input block (five words; the arrays are the caller's and travel only inside the process).
struct PaceClassInput {
    const int32_t* PacePos = nullptr;  // spike positions, samples, ascending
    int32_t PaceCount = 0;
    const int32_t* BeatPos = nullptr;  // R positions of all beats, samples, ascending
    int32_t BeatCount = 0;
    int32_t SampleRate = 0;            // Hz
};

enum EPaceKind : int32_t {
    kPaceSpikeWithoutBeat = 0,
    kPaceAtrial = 1,
    kPaceVentricular = 2,
    kPaceDual = 3,
};

// One output entry (four words).
struct PaceClassItem {
    int32_t Kind;              // EPaceKind
    int32_t BeatPos;           // R position of the paced beat; kind 0: the beat after the spike, 0 when none
    int32_t AtrialSpike;       // position, 0 when none
    int32_t VentricularSpike;  // position, 0 when none
};
static_assert(sizeof(PaceClassItem) == 16);

inline constexpr int kPaceDone = 1;

// Clears `input->PaceCount` entries of `out` and fills them from the start. Always returns
// kPaceDone (callers judge by the entries); with PaceCount below 1, or null arguments, nothing
// is written.
VELMORAZIP_C_EXPORT int HPaceClass(PaceClassItem* out, const PaceClassInput* input);
