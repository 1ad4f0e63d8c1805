// The older build's settings groups as views of the one long-term settings store (CEnvSingleton).
// The older analysis, arrhythmia and ST groups hold fewer fields than the store's; a Get copies
// the store's values of those fields, a Set writes them into the store's group and keeps its
// further fields. The HRV and pacing groups have the store's layout and are the store's records.
//
// There is one store, so its defaults hold for both builds where the older build's differed
// (analysis leads 1 and 10 without an ini, arrhythmia pause 2.0 s and long RR 1.5 s, ST points
// 80 and 108, pacing analysis off).
#pragma once

#include <VelmoraDrawWave/VelmoraDrawWaveExport.h>

#include <HolterBase/EnvSettings.h>

#include <cstdint>

namespace classic {

struct SCfgAna {
    int32_t Channel1 = WAVE_V2;  // first analysis lead (0-based channel)
    int32_t Channel2 = WAVE_II;  // second analysis lead
    int32_t QTFormula = 0;       // QT correction formula number
};

struct SCfgArrhythmia {
    int32_t SupAhead = 20;       // percent of prematurity
    int32_t RRChange = 15;       // percent
    float Arrest = 2.0f;         // seconds
    int32_t SlowHR = 50;         // beats per minute
    int32_t FastHR = 120;        // beats per minute
    float LongRRPeriod = 1.5f;   // seconds
    int32_t RRNum = 8;           // beats
    int32_t VTHR = 100;          // beats per minute
    int32_t VTHB = 3;            // beats
    int32_t AFSensitive = 1;
};

struct SCfgST {
    float Down = -1.0f;          // tenths of a millivolt
    float Up = 2.0f;
    int32_t MinTime = 60;        // seconds
    int32_t GapTime = 180;       // seconds
    int32_t BasePoint = 80;
    int32_t MeasuerPoint = 108;
};

using SCfgHRV = ::SCfgHRV;
using SCfgPace = ::SCfgPace;

// The one converter between the older groups and the store's.
VELMORADRAWWAVE_EXPORT SCfgAna ToOlder(const ::SCfgAna& store);
VELMORADRAWWAVE_EXPORT SCfgArrhythmia ToOlder(const ::SCfgArrhythmia& store);
VELMORADRAWWAVE_EXPORT SCfgST ToOlder(const ::SCfgST& store);
VELMORADRAWWAVE_EXPORT void IntoStore(const SCfgAna& older, ::SCfgAna& store);
VELMORADRAWWAVE_EXPORT void IntoStore(const SCfgArrhythmia& older, ::SCfgArrhythmia& store);
VELMORADRAWWAVE_EXPORT void IntoStore(const SCfgST& older, ::SCfgST& store);

// The store's current groups as the older build sees them, and the older build's changes (in
// memory; SaveCfgAna also writes the store's analysis group to its ini).
VELMORADRAWWAVE_EXPORT void GetCfgAna(SCfgAna& cfg);
VELMORADRAWWAVE_EXPORT void SetCfgAna(const SCfgAna& cfg);
VELMORADRAWWAVE_EXPORT void SaveCfgAna(const SCfgAna& cfg);
VELMORADRAWWAVE_EXPORT void GetCfgArrhythmia(SCfgArrhythmia& cfg);
VELMORADRAWWAVE_EXPORT void SetCfgArrhythmia(const SCfgArrhythmia& cfg);
VELMORADRAWWAVE_EXPORT void GetCfgST(SCfgST& cfg);
VELMORADRAWWAVE_EXPORT void SetCfgST(const SCfgST& cfg);

}  // namespace classic
