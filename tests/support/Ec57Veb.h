// Ventricular ectopic beat scoring in the manner of ANSI/AAMI EC57: reference and detected
// beats are paired as for QRS detection (nearest unpaired detection within 150 ms, first five
// minutes left out); among the paired beats, a reference VEB labelled ventricular is a true
// positive, a reference VEB labelled otherwise a false negative, and a reference non-VEB
// labelled ventricular a false positive. Reference fusion and unclassifiable beats are not
// counted as non-VEBs. An unpaired reference VEB is a false negative. Reference beats in the
// stretches the reference marks unreadable are not scored.
#pragma once

#include "Ec57.h"

#include <cstdint>
#include <vector>

namespace ec57 {

struct LabelledBeat {
    int64_t sample = 0;
    bool ventricular = false;
    bool excluded = false;  // reference only: fusion or unclassifiable, never a false positive
};

struct VebScore {
    int64_t truePositives = 0;
    int64_t falseNegatives = 0;
    int64_t falsePositives = 0;
    int64_t trueNegatives = 0;  // paired reference non-VEBs labelled otherwise
    double Sensitivity() const;
    double PositivePredictivity() const;
    double FalsePositiveRate() const;  // percent of the paired reference non-VEBs
};

VebScore ScoreVeb(const std::vector<LabelledBeat>& reference, const std::vector<LabelledBeat>& detected, double rateHz,
                  double matchWindowS = 0.150, double leadInS = 300.0, const std::vector<Stretch>& unreadable = {});

}  // namespace ec57
