// Parts of the beat access object shared by its sources (and reached by the engine's tests).
#pragma once

#include <HolterEngine/HolterDataGetSingleton.h>

#include <platform/Library.h>

#include <cstdint>
#include <string>

namespace holter_engine {

// The recording file of the open case (empty without one).
std::string DataFilePath();

// The display low-pass of the algorithm library.
using LowPassFn = int32_t (*)(int32_t channel, int32_t sample, int32_t mode, int32_t rate);

// Beats that a template-wave load reads into one overlay map.
inline constexpr int kTemplateSingleChunkBeats = 500;

// Chunks of a template-wave load of `positions` beats: 1 up to 500 beats, else twice the
// processor count, never more than the overlay maps that exist (and at least 1).
int TemplateChunkCount(int positions, int processors);

// The processor count the template-wave load plans with: the machine's, unless a test set one
// (0 sets the machine's again).
int TemplateLoadProcessors();
void SetTemplateLoadProcessors(int count);

}  // namespace holter_engine

struct CHolterDataGetSingleton::Library {
    platform::Library library;
    holter_engine::LowPassFn lowPass = nullptr;
};
