// The ventricular-fibrillation test of the monitor, run every two seconds over the newest eight
// seconds of the two analysed leads.
#pragma once

#include <cstdint>
#include <vector>

namespace watch {

class Fibrillation {
public:
    // ring0/ring1: the analysis rings (cap samples, pos = next write position). The first lead's
    // window values are limited to 16 bits in the ring too. gain: units per mV after the shift.
    // Rates whose eight seconds exceed 2400 samples (other than 500 and 600 Hz, which are halved)
    // are not tested: false.
    bool Test(int32_t* ring0, const int32_t* ring1, int cap, int pos, int rate, int gain);

    // The first-lead decision on a prepared window (r samples a second, 8r samples).
    static bool FirstLeadLike(const std::vector<int32_t>& x, int r, int gain);
    // Share per mille of the second lead's seconds 1..7 near its baseline.
    static int SecondLeadNearBaseline(const std::vector<int32_t>& x, int r);
};

}  // namespace watch
