// lead_picker: the two leads of a raw multichannel recording best suited to beat analysis. A
// window of `analyseMinutes` at the start of every block of `blockMinutes` is analysed; in each,
// the leads with the tallest QRS peaks collect votes, and among the most-voted leads the two with
// the steadiest peak heights win. Not reentrant: one call per process at a time.
#pragma once

#include <ChooseLeadParam.h>
#include <lead_picker/lead_pickerExport.h>

#include <cstdint>

// Writes the chosen lead indices (0-based, steadiest first) to outLeads[0] and [1]. Returns 1 when
// the last window reached a decision; -1 when it fell back to the pair (channels - 2,
// channels - 1), which is then written. Returns -1 with outLeads untouched when a pointer is null,
// the file cannot be opened, the channel count lies outside 2..12 or the rate outside 1..1091 Hz.
// The file holds interleaved little-endian 16-bit samples without a header; every read is bounded
// by its length (a file shorter than one window is analysed for the frames it has).
LEAD_PICKER_C_EXPORT int32_t ChooseLeadPravk(const CHOOSELEAD_PARAM* param, int32_t* outLeads);
