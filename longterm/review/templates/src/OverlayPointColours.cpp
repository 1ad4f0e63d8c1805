/*
 * Works on beats given as rows of samples: one function colours the amplitudes of each sample
 * column by their distance from the column's mean, the other finds the beats whose samples fall
 * inside a rectangle. Both subtract the beat's baseline first, taking zero where none is given.
 * Neither keeps state between calls.
 */
#include <HolterTemplates/OverlayPointColours.h>

#include <HolterBase/Globe.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kOverlayPointColoursMargin = 1e-5;  // every "<" of the bands holds with this margin

bool Inside(double value, double low, double high)
{
    return value > low + kOverlayPointColoursMargin && value < high - kOverlayPointColoursMargin;
}

}  // namespace

SOverlayPointColours CalcPointColours(const std::vector<std::vector<short>>& beats, const std::vector<short>& baselines)
{
    SOverlayPointColours out;
    if (beats.empty())
        return out;
    // The first beat sets the number of columns; a shorter beat is left out of the columns it does
    // not reach.
    const std::size_t columns = beats.front().size();
    out.Means.reserve(columns);
    out.Deviations.reserve(columns);
    std::vector<int> amplitudes;
    amplitudes.reserve(beats.size());
    for (std::size_t c = 0; c < columns; ++c) {
        amplitudes.clear();
        for (std::size_t b = 0; b < beats.size(); ++b) {
            if (c >= beats[b].size())
                continue;
            const int baseline = b < baselines.size() ? baselines[b] : 0;
            const int amplitude = beats[b][c] - baseline;
            amplitudes.push_back(amplitude);
            out.LargestAmplitude = std::max(out.LargestAmplitude, amplitude);
        }
        const double mean = CGlobe::GetMean(amplitudes);
        const double deviation = CGlobe::GetSTD(amplitudes);
        out.Means.push_back(static_cast<float>(mean));
        out.Deviations.push_back(static_cast<float>(deviation));
        auto& colours = out.Colours[static_cast<int>(c)];
        for (const int a : amplitudes) {
            // With mean 100 and deviation 20, amplitudes between 90 and 110 turn red, those
            // between 80 and 120 yellow and the rest green. With deviation 0 no value lies inside
            // a band, so the column is green.
            if (Inside(a, mean - deviation / 2, mean + deviation / 2))
                colours[a] = RGB(255, 0, 0);
            else if (Inside(a, mean - deviation, mean + deviation))
                colours[a] = RGB(255, 255, 0);
            else
                colours[a] = RGB(0, 255, 0);
        }
    }
    return out;
}

std::vector<int> SelectBeatsInRect(const std::map<int, std::vector<short>>& beats, const std::map<int, short>& baselines,
                                   int left, int middle, int x0, int y0, int x1, int y1)
{
    std::vector<int> selected;
    if (x0 == x1 || y0 == y1)
        return selected;
    const int firstColumn = std::max(0, std::min(x0, x1) - left);
    const int lastColumn = std::max(x0, x1) - left;
    // Screen y grows downwards, so the lower edge gives the smaller amplitude: middle 200 and y
    // from 150 to 180 cover amplitudes 20 to 50.
    const int lowest = middle - std::max(y0, y1);
    const int highest = middle - std::min(y0, y1);
    for (const auto& [r, samples] : beats) {
        const auto base = baselines.find(r);
        const int baseline = base == baselines.end() ? 0 : base->second;
        const int last = std::min(lastColumn, static_cast<int>(samples.size()) - 1);
        for (int c = firstColumn; c <= last; ++c) {
            const int amplitude = samples[static_cast<std::size_t>(c)] - baseline;
            if (amplitude >= lowest && amplitude <= highest) {
                selected.push_back(r);
                // One sample inside is enough, so a beat is reported once, in ascending order of
                // the map's keys.
                break;
            }
        }
    }
    return selected;
}
