// The ST time-in-band table: per clock hour and channel the summed magnitudes of the ST
// medians of depression episodes, each depression episode's burden, and two summary records
// (per-channel average over the hour records, then the totals) at the end.
#pragma once

#include "STEpisodes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace holter_engine {

// Hour of day (0-23) of position `r`: the recording begins `beginMsOfDay` ms after midnight.
int STHourOf(int64_t beginMsOfDay, int r, int sampleRate);

// Fills `hours` (cleared first) from the episodes and sets each depression episode's burden.
// `beats` in R order; `nearestR` maps a position to the nearest beat's R (or -1).
// A walk starts at the beat nearest the episode's begin with an empty set of levels; a window
// closes at every beat up to the episode's end and, after it, at the first beat more than
// 6 s after the window's start; the median of a closed window goes to the record of its clock
// hour, and the first window whose hour already has a record ends the walk. The level set is
// emptied with every closed window, the last one included, so no episode's levels reach the
// next episode's medians. `progress` gets 80-100 % over the channels.
void FillSTTimeInBand(std::span<const tagDecResult> beats, STEpisodeLists& episodes, int channels,
                      int sampleRate, int64_t beginMsOfDay,
                      const std::function<int(int)>& nearestR, std::vector<STIBHourInfo>& hours,
                      const std::function<void(int)>& progress = {});

}  // namespace holter_engine
