// The points of a lead's wave as the recording reader gives them to the painters: screen waves
// (one point per pixel column) and print strips (one point per sample or per group of samples).
#pragma once

#include <cstdint>
#include <vector>

// One point of a lead. Value is the height in pixels above the strip's zero line (screen waves)
// or in sample units (print strips); Value1..Value3 are further heights drawn at the same x,
// 10000 marking them absent. BeatPos is the R position (frame index) of the beat whose R lies
// on the point, BeatFlag 1 when there is one.
struct tagWaveData {
    int16_t Value = 0;
    int16_t Value1 = 10000;
    int16_t Value2 = 10000;
    int16_t Value3 = 10000;
    int32_t BeatPos = 0;
    uint8_t BeatFlag = 0;
};

using SWavePoint = tagWaveData;

// The screen wave of one lead.
using SWaveData = std::vector<tagWaveData>;

// What the further heights hold when a reader sets them.
inline constexpr int16_t kWavePointAbsent = 10000;

// A screen-wave point: its height, the further heights absent, the beat whose R lies on it.
inline tagWaveData MakeWavePoint(int16_t value, int beatPos, bool beat)
{
    tagWaveData p;
    p.Value = value;
    p.Value1 = p.Value2 = p.Value3 = kWavePointAbsent;
    p.BeatPos = beatPos;
    p.BeatFlag = beat ? 1 : 0;
    return p;
}
