// The request record of the lead choosers (ChooseLeadPravk of the long-term algorithm library and
// of lead_picker): the raw recording, the analysed span and its layout.
#pragma once

#include <cstdint>

struct CHOOSELEAD_PARAM {
    const char* rawFilePath = nullptr;  // interleaved signed 16-bit frames, no header
    int32_t analyseMinutes = 5;         // minutes analysed at the start of every block
    int32_t blockMinutes = 120;         // block length in minutes
    int32_t sampleRate = 0;             // Hz
    int32_t channels = 0;               // interleaved channels
};
