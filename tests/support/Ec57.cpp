/*
 * Pairs detected beats with reference beats in one forward pass over both sorted lists and counts
 * hits, misses and extra detections. The two percentages are worked out from those counts on
 * request. Both lists must ascend, because the search for each reference beat resumes where the
 * last one left off.
 */
#include "Ec57.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>

namespace ec57 {

double Score::Sensitivity() const
{
    const int64_t n = truePositives + falseNegatives;
    return n > 0 ? 100.0 * static_cast<double>(truePositives) / static_cast<double>(n) : 0.0;
}

double Score::PositivePredictivity() const
{
    const int64_t n = truePositives + falsePositives;
    return n > 0 ? 100.0 * static_cast<double>(truePositives) / static_cast<double>(n) : 0.0;
}

bool InStretches(const std::vector<Stretch>& stretches, int64_t sample)
{
    // Finds the first stretch that starts after the sample, so only the one before it can contain
    // the sample. With [100, 200) and [300, 400), sample 200 is tested against the first and falls
    // outside.
    const auto after = std::upper_bound(stretches.begin(), stretches.end(), sample,
                                        [](int64_t s, const Stretch& stretch) { return s < stretch.first; });
    return after != stretches.begin() && sample < std::prev(after)->second;
}

Score ScoreBeats(const std::vector<int64_t>& reference, const std::vector<int64_t>& detected, double rateHz,
                 double matchWindowS, double leadInS, const std::vector<Stretch>& unreadable)
{
    Score score;
    const auto window = static_cast<int64_t>(std::llround(matchWindowS * rateHz));
    const auto start = static_cast<int64_t>(std::llround(leadInS * rateHz));
    std::vector<char> paired(detected.size(), 0);
    size_t first = 0;
    for (const int64_t t : reference) {
        if (t < start || InStretches(unreadable, t))
            continue;
        // These detections are too early for this beat and so for all later ones.
        while (first < detected.size() && detected[first] < t - window)
            ++first;
        size_t best = detected.size();
        // One more than the window, so a detection exactly at its edge still counts. The strict
        // comparison below gives a tie to the earlier detection.
        int64_t bestDistance = window + 1;
        for (size_t q = first; q < detected.size() && detected[q] <= t + window; ++q) {
            const int64_t distance = std::llabs(detected[q] - t);
            if (!paired[q] && distance < bestDistance) {
                bestDistance = distance;
                best = q;
            }
        }
        if (best < detected.size()) {
            paired[best] = 1;
            ++score.truePositives;
        } else {
            ++score.falseNegatives;
        }
    }
    for (size_t q = 0; q < detected.size(); ++q)
        if (detected[q] >= start && !paired[q] && !InStretches(unreadable, detected[q]))
            ++score.falsePositives;
    return score;
}

}  // namespace ec57
