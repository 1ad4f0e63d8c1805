// Minnesota code classification: the per-lead feature vectors, the rule set and its exclusions.
// The rules work on a plain input record so that they can be checked on measurement sets alone.
#pragma once

#include <cstdint>

namespace ecginterp {

// Features of one standard lead (µV, ms or samples as the measurement records hold them).
struct MinnesotaLead {
    int32_t pr = 0;               // lead QRS onset - P onset, 0 without a P onset
    int32_t pAmplitude = 0;
    int32_t qAmplitude = 0;       // size of a leading Q wave
    int32_t qDuration = 0;
    int32_t rAmplitude = 0;
    int32_t rDuration = 0;
    int32_t r2Amplitude = 0;      // R'
    int32_t sAmplitude = 0;       // negative
    int32_t sDuration = 0;
    int32_t initialR = 0;
    int32_t initialRAmplitude = 0;
    int32_t wPattern = 0;
    int32_t qs = 0;
    int32_t rPeakTime = 0;
    int32_t rPlusS = 0;
    int32_t rMinusS = 0;
    int32_t qrsDuration = 0;
    int32_t stJ = 0;
    int32_t stLate = 0;
    int32_t stSlope = 0;          // 0 horizontal, 1 upward, 2 downward
    int32_t tPattern = 0;
    int32_t tPeak = 0;
    int32_t tAmplitude = 0;       // the T minimum
    int32_t SSize() const { return sAmplitude < 0 ? -sAmplitude : sAmplitude; }
};

enum MinnesotaRhythm : uint32_t {
    kMcSve = 1u << 0,
    kMcVe = 1u << 1,
    kMcArrest = 1u << 2,
    kMcAf = 1u << 3,
    kMcAfl = 1u << 4,
    kMcSvt = 1u << 5,
    kMcSinusTachy = 1u << 6,
    kMcSinusBrady = 1u << 7,
    kMcAvb3 = 1u << 8,
    kMcMobitz2 = 1u << 9,
    kMcWenckebach = 1u << 10,
    kMcWpw = 1u << 11,
};

struct MinnesotaInput {
    MinnesotaLead lead[12];       // I, II, III, aVR, aVL, aVF, V1..V6
    int32_t axis = 0;             // degrees, -179..180
    int32_t heartRate = 0;
    uint32_t rhythm = 0;          // MinnesotaRhythm bits
};

inline constexpr int kMinnesotaTableSlots = 160;

// Builds the input from the analysis state (features, folded axis, rhythm bits).
void PrepareMinnesotaFeatures(MinnesotaInput& in);
// Clears `slots` and runs the rules, code 10 and the exclusions.
void ClassifyMinnesota(const MinnesotaInput& in, int32_t slots[kMinnesotaTableSlots]);
// Slot of a code, -1 for a code outside the table.
int MinnesotaSlot(int32_t code);

}  // namespace ecginterp
