// Notches and slurs of the QRS complexes of one lead: the moving average, the QRS limits and
// reference point of each beat, and the notch and slur counts of a QRS segment.
#pragma once

#include <cstdint>
#include <vector>

namespace hfecg {

// Rate-derived limits of the notch and slur tests (sampling rate in Hz).
struct NotchSlurLimits {
    double notchMin = 0, notchMax = 0;  // notch spacing, both inclusive (samples)
    double slurMin = 0, slurMax = 0;    // slur spacing, both exclusive (samples)
    int window = 0;                     // QRS search window after the R position (samples)
    int smoothing = 0;                  // moving-average width w (2 (w / 2) + 1 values divided by w)
};
NotchSlurLimits LimitsFor(int rate);

// Largest amplitude step (sample units) of a notch pair or a slur.
inline constexpr double kNotchSlurAmplitude = 82.0;

// S[i] = the sum of X[i - h .. i + h] / w with h = w / 2; near the ends the mean of the samples
// that exist.
std::vector<float> MovingAverage(const std::vector<float>& x, int width);

// Positions (ascending) of the strict local minima and maxima of z.
std::vector<int> Extrema(const std::vector<float>& z);

// Notches of a QRS segment z with extremum positions `extrema` and main deflection at extremum
// position `peak`; `upward` when the main deflection is positive.
int CountNotches(const std::vector<float>& z, const std::vector<int>& extrema, int peak, bool upward,
                 const NotchSlurLimits& limits);

// Slurs of a QRS segment z: inflection pairs without an extremum between them, the right
// spacing and amplitude, whose slope falls by at least 0.3 radians.
int CountSlurs(const std::vector<float>& z, const std::vector<int>& extrema, const NotchSlurLimits& limits);

struct BeatCounts {
    int notches = 0;
    int slurs = 0;
};

// The counts of the beat at R position p of signal x (smoothed s), `lastSample` the last index
// its window may reach. A beat whose smoothed window is flat or whose reference point falls
// before the first sample has no counts.
BeatCounts AnalyseBeat(const std::vector<float>& x, const std::vector<float>& s, int p, int lastSample,
                       const NotchSlurLimits& limits);

}  // namespace hfecg
