// The lead-choice QRS detector (its own, restarted for every channel of every block) and the
// rank sort of the lead choice, visible to the library's tests.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstdint>
#include <vector>

namespace velmora::leadchoice {

// Rate-scaled durations in samples: (k x rate + 500) / 1000, with the detector's own forms of
// 10 and 100 ms.
struct VELMORAZIP_EXPORT Durations {
    explicit Durations(int rate);
    static int Ms(int k, int rate) { return static_cast<int>((static_cast<int64_t>(k) * rate + 500) / 1000); }
    int ms10, ms24, ms80, ms95, ms100, ms126, ms150, ms175, ms220, ms360, ms1000, ms1500;
    int window;  // moving-window integration: trunc(0.7 x ms80), at least 1
};

// The heights of the QRS peaks found in x[0..n-1]: a learning pass over the first eight seconds,
// then a detection pass over everything from the start.
VELMORAZIP_EXPORT std::vector<int32_t> QrsHeights(const int32_t* x, int n, int rate);

// Sorts key descending with the first element of every range as the pivot, moving the channel
// numbers along (the order of equal keys follows from that quicksort).
VELMORAZIP_EXPORT void SortDescending(int32_t* key, int32_t* channel, int count);

}  // namespace velmora::leadchoice
