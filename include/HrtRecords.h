// The heart-rate turbulence records exchanged between the HRT plug-in and the HrtKernel library:
// the turbulence of one premature beat, the averaged tachogram and the label of one beat.
// Little-endian, packed as listed.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kHrtTachogramPositions = 24;  // entries of each row of the averaged tachogram

#pragma pack(push, 1)

// The turbulence after one qualifying ventricular premature beat.
struct HRTINFO {
    float to;  // turbulence onset, percent
    float ts;  // turbulence slope, ms per RR interval
};

// The averaged turbulence. Position p of a row is the interval p - 3 places after the premature
// beat's coupling interval: 0 to 2 the three intervals before it, 3 the coupling interval, 4 the
// compensatory pause, 5 to 19 the fifteen intervals after the pause.
struct AVERHRTINFO {
    float to;                               // mean of the single turbulence onsets, percent
    float ts;                               // slope of the averaged tachogram, ms per RR interval
    int32_t maxRR[kHrtTachogramPositions];  // largest interval at each position, ms
    int32_t minRR[kHrtTachogramPositions];  // smallest interval at each position, ms
    int32_t meanRR[kHrtTachogramPositions]; // mean interval at each position, ms (rounded)
};

// The label of one beat, in the order of the R positions.
struct HRTWAVEINFO {
    int16_t value;  // the RR interval ending at the beat, ms (0 for the first beat)
    int16_t label;  // 1 ventricular premature beat, 0 normal
};

#pragma pack(pop)

static_assert(sizeof(HRTINFO) == 8);
static_assert(sizeof(AVERHRTINFO) == 296);
static_assert(offsetof(AVERHRTINFO, maxRR) == 8);
static_assert(offsetof(AVERHRTINFO, minRR) == 104);
static_assert(offsetof(AVERHRTINFO, meanRR) == 200);
static_assert(sizeof(HRTWAVEINFO) == 4);
static_assert(offsetof(HRTWAVEINFO, label) == 2);
