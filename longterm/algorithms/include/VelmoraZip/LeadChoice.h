// Lead choice: the two channels of a long-term recording that show the QRS complexes best,
// from three minutes of every recorded hour.
#pragma once

#include <ChooseLeadParam.h>
#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

inline constexpr int kLeadChoiceMaxChannels = 12;  // the score table's room
inline constexpr int32_t kLeadChosen = 1;
inline constexpr int32_t kLeadNotChosen = -1;


// The record's analyseMinutes and blockMinutes are not read: this chooser ranks three minutes of
// every recorded hour.
// Writes the best and the second-best channel to outLeads[0] and [1] (a one-channel recording
// gives channel 0 twice) and returns kLeadChosen. Returns kLeadNotChosen, output untouched,
// when the file cannot be opened, a pointer is null, the channel count lies outside 1..12 or
// the rate outside 1..100000.
VELMORAZIP_C_EXPORT int32_t ChooseLeadPravk(const CHOOSELEAD_PARAM* param, int32_t* outLeads);
