// The three-lead R-wave detector of the high-frequency analysis: a slope signal summed over three
// leads is compared with the sum of a steep-slope threshold, an integrating threshold and a
// beat-expectation threshold; a one-time restart after four seconds, a search-back for a beat
// missed inside a doubled RR interval, and a refinement of every detection point backwards along
// the slope signal. Working storage is sized from the input; nothing survives a call.
#pragma once

#include <cstdint>
#include <vector>

namespace hfecg {

// Rate-derived constants, in samples at the detector's rate (integer arithmetic).
struct DetectorConstants {
    int s = 0;           // rate x 1024 / 1000
    int k = 0;           // 256000 / rate, the weight of the integrating threshold
    int width = 0;       // the slope averaging width, 4 x ms(10)
    int peakOffset = 0;  // ms(8), the lead peak test's distance
    int ms5 = 0, ms50 = 0, ms100 = 0, ms200 = 0, ms300 = 0, ms350 = 0, ms1200 = 0;
    int ms350Rounded = 0;
    int Ms(int milliseconds) const { return (s * milliseconds) >> 10; }
};
DetectorConstants ConstantsFor(int rate);

// The detections of three leads of n samples at `rate` Hz: entry 0 is 0, entries 1 .. t the
// refined R positions in sample indices (the caller reads them up to the first 0). A rate or a
// length of 0 or less gives {0}.
std::vector<int32_t> DetectThreeLeadBeats(const int16_t* x1, const int16_t* x2, const int16_t* x3, int n, int rate);

}  // namespace hfecg
