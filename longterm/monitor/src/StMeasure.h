// The monitor's periodic ST measurement: median beats of the dominant normal template over the
// newest 7500 samples of eight recorded leads, the derived limb leads, and one ST value a lead.
#pragma once

#include <cstdint>
#include <vector>

namespace watch {

struct StBeat {
    int p;      // R index into the 7500-sample window
    int code;   // classifier code
    int templ;  // template number
};

class StMeasure {
public:
    static constexpr int kWindow = 7500;
    static constexpr int kFrame = 500;
    StMeasure();
    // leads: eight windows of kWindow samples (II, III, V1..V6); beats oldest first. Returns true
    // when the measurement succeeded; the outputs are cleared first either way.
    bool Run(const int32_t* const leads[8], const StBeat* beats, int beatCount, int gain, int isoMs, int stMs,
             int gainShift);
    const int32_t* MedianBeats() const { return median_.data(); }
    const int32_t* StValues() const { return st_; }

private:
    std::vector<int32_t> median_;  // 12 x 500
    int32_t st_[12] = {};
    std::vector<int32_t> meas_, align_, work_;
    std::vector<int64_t> ringA_, ringB_;
};

}  // namespace watch
