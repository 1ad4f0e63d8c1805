// Lead choice: the two channels of a long-term recording that show the QRS complexes best,
// from three minutes of every recorded hour.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

inline constexpr int kLeadChoiceMaxChannels = 12;  // the score table's room
inline constexpr int32_t kLeadChosen = 1;
inline constexpr int32_t kLeadNotChosen = -1;

struct CHOOSELEAD_PARAM {
    const char* path = nullptr;  // the raw recording: interleaved signed 16-bit frames, no header
    int32_t unused0 = 5;         // not read (the engine passes 5)
    int32_t unused1 = 120;       // not read (the engine passes 120)
    int32_t sampleRate = 0;      // Hz
    int32_t channels = 0;        // 1..12
};

// Writes the best and the second-best channel to outLeads[0] and [1] (a one-channel recording
// gives channel 0 twice) and returns kLeadChosen. Returns kLeadNotChosen, output untouched,
// when the file cannot be opened, a pointer is null, the channel count lies outside 1..12 or
// the rate outside 1..100000.
VELMORAZIP_C_EXPORT int32_t ChooseLeadPravk(const CHOOSELEAD_PARAM* param, int32_t* outLeads);
