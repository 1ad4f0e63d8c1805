/*
 * Pairs reference and detected beats by time and then compares their ventricular labels, filling a
 * two-by-two count from which the three rates are taken. Pairing ignores the labels, so a wrong
 * label cannot push a detection to another beat. Detections left without a reference beat are not
 * counted here. Both lists must be in ascending order of sample.
 */
#include "Ec57Veb.h"

#include <cmath>
#include <cstdlib>

namespace ec57 {

namespace {
double Percent(int64_t a, int64_t n) { return n > 0 ? 100.0 * static_cast<double>(a) / static_cast<double>(n) : 0.0; }
}  // namespace

double VebScore::Sensitivity() const { return Percent(truePositives, truePositives + falseNegatives); }
double VebScore::PositivePredictivity() const { return Percent(truePositives, truePositives + falsePositives); }
// The share of counted non-ventricular beats that were called ventricular: 2 false positives and
// 198 true negatives give 1 percent.
double VebScore::FalsePositiveRate() const { return Percent(falsePositives, falsePositives + trueNegatives); }

VebScore ScoreVeb(const std::vector<LabelledBeat>& reference, const std::vector<LabelledBeat>& detected, double rateHz,
                  double matchWindowS, double leadInS, const std::vector<Stretch>& unreadable)
{
    VebScore score;
    const auto window = static_cast<int64_t>(std::llround(matchWindowS * rateHz));
    const auto start = static_cast<int64_t>(std::llround(leadInS * rateHz));
    std::vector<char> paired(detected.size(), 0);
    size_t first = 0;
    for (const LabelledBeat& ref : reference) {
        if (ref.sample < start || InStretches(unreadable, ref.sample))
            continue;
        while (first < detected.size() && detected[first].sample < ref.sample - window)
            ++first;
        size_t best = detected.size();
        int64_t bestDistance = window + 1;
        for (size_t q = first; q < detected.size() && detected[q].sample <= ref.sample + window; ++q) {
            const int64_t distance = std::llabs(detected[q].sample - ref.sample);
            if (!paired[q] && distance < bestDistance) {
                bestDistance = distance;
                best = q;
            }
        }
        // A missed beat counts against the detector only when it is ventricular; any other missed
        // beat changes no count.
        if (best == detected.size()) {
            if (ref.ventricular)
                ++score.falseNegatives;
            continue;
        }
        // Marked before the labels are looked at, so an excluded beat also uses up its detection,
        // and no later beat can claim it.
        paired[best] = 1;
        const bool v = detected[best].ventricular;
        if (ref.ventricular)
            ++(v ? score.truePositives : score.falseNegatives);
        else if (!ref.excluded)
            ++(v ? score.falsePositives : score.trueNegatives);
    }
    return score;
}

}  // namespace ec57
