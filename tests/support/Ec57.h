// Beat-by-beat detector scoring in the manner of ANSI/AAMI EC57: each reference beat is paired
// with the nearest unpaired detected beat within the match window (150 ms); the first five
// minutes of the record are left out of both counts. Gives sensitivity (Se) and positive
// predictivity (+P) in percent.
#pragma once

#include <cstdint>
#include <vector>

namespace ec57 {

struct Score {
    int64_t truePositives = 0;
    int64_t falseNegatives = 0;  // reference beats without a detection
    int64_t falsePositives = 0;  // detections without a reference beat
    double Sensitivity() const;            // percent; 0 without reference beats
    double PositivePredictivity() const;   // percent; 0 without detections
};

// reference and detected: sample positions at rateHz, in ascending order.
Score ScoreBeats(const std::vector<int64_t>& reference, const std::vector<int64_t>& detected, double rateHz,
                 double matchWindowS = 0.150, double leadInS = 300.0);

}  // namespace ec57
