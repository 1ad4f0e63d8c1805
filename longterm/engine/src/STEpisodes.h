// The ST episode search of the ST statistics: per channel, the runs of beats whose ST level
// lies at or beyond a threshold (elevation or depression), kept when long enough and merged
// when close enough. Kept apart from the statistics step so it can be driven by plain beats.
#pragma once

#include <HolterResults.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace holter_engine {

// The ST settings in the units the user sets: thresholds in 0.1 mV steps of the level scale
// (the search compares with ten times them), times in seconds.
struct STEpisodeSettings {
    double Down = -1.0;
    double Up = 2.0;
    int MinTime = 60;
    int GapTime = 180;
    int MaxHrThreshold = 300;
};

inline constexpr int kSTElevation = 30;
inline constexpr int kSTDepression = 31;

using STEpisodeLists = std::array<std::vector<SSTEvent>, kHolterMaxLeads>;

// Finds the episodes of the first `channels` channels (at most 12) in `beats` (R order).
// `progress` (may be empty) gets the search's own percentages: 0-50 over the beats, 50-80
// over the channels' merging. A beat whose level turns straight from elevation to depression
// (or back) ends the running episode at the beat before and starts the other at this one.
// Levels of exactly 0 never take part in an episode, whatever the thresholds.
STEpisodeLists FindSTEpisodes(std::span<const tagDecResult> beats, int sampleRate, int channels,
                              const STEpisodeSettings& settings,
                              const std::function<void(int)>& progress = {});

}  // namespace holter_engine
