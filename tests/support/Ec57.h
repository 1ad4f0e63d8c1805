// Beat-by-beat detector scoring in the manner of ANSI/AAMI EC57: each reference beat is paired
// with the nearest unpaired detected beat within the match window (150 ms); the first five
// minutes of the record are left out of both counts, and so are the stretches the reference marks
// unreadable (the standard scores no beat where the annotator could not read the signal). Gives
// sensitivity (Se) and positive predictivity (+P) in percent.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace ec57 {

// A stretch [first, end) of sample positions left out of the scoring.
using Stretch = std::pair<int64_t, int64_t>;

// True when `sample` lies in one of the stretches (in ascending order).
bool InStretches(const std::vector<Stretch>& stretches, int64_t sample);

struct Score {
    int64_t truePositives = 0;
    int64_t falseNegatives = 0;  // reference beats without a detection
    int64_t falsePositives = 0;  // detections without a reference beat
    double Sensitivity() const;            // percent; 0 without reference beats
    double PositivePredictivity() const;   // percent; 0 without detections
};

// reference and detected: sample positions at rateHz, in ascending order. Reference beats and
// unpaired detections inside `unreadable` are not counted.
Score ScoreBeats(const std::vector<int64_t>& reference, const std::vector<int64_t>& detected, double rateHz,
                 double matchWindowS = 0.150, double leadInS = 300.0, const std::vector<Stretch>& unreadable = {});

}  // namespace ec57
