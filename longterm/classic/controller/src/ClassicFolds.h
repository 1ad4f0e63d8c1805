// What the older controller's per-minute and hourly tables keep while they walk a span of beats:
// the heart rates, and the QT, corrected QT and QT dispersion of the measured beats.
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>

#include <algorithm>
#include <cstdint>

namespace classic_folds {

// The heart rates of a span; the first usable beat sets both the maximum and the minimum.
struct RateFold {
    float sum = 0.0f;
    float maximum = 0.0f;
    float minimum = 1000.0f;
    int count = 0;

    void Add(float hr)
    {
        ++count;
        sum += hr;
        if (hr > maximum)
            maximum = hr;
        if (hr < minimum)
            minimum = hr;
    }
    int32_t Mean() const { return count > 0 ? static_cast<int32_t>(sum / static_cast<float>(count)) : 0; }
    int32_t Maximum() const { return static_cast<int32_t>(maximum); }
    // 0 when no beat gave a rate.
    int32_t Minimum() const { return 1000.0f - minimum < 0.001f ? 0 : static_cast<int32_t>(minimum); }
};

// QT (0), corrected QT (1) and QT dispersion (2) of a span: the maxima start at `floor`, the
// minima at 10000.
struct QtFold {
    int32_t maximum[3];
    int32_t minimum[3] = {10000, 10000, 10000};
    int64_t sums[3] = {0, 0, 0};
    int count = 0;

    explicit QtFold(int32_t floor) : maximum{floor, floor, floor} {}
    void Add(const classic::SQTResult& qt)
    {
        const int32_t values[3] = {qt.nQT, qt.nQTc, qt.nQTd};
        for (int k = 0; k < 3; ++k) {
            maximum[k] = std::max(maximum[k], values[k]);
            minimum[k] = std::min(minimum[k], values[k]);
            sums[k] += values[k];
        }
        ++count;
    }
    // The integer mean; 0 without values.
    int32_t Mean(int k) const { return count > 0 ? static_cast<int32_t>(sums[k] / count) : 0; }
};

}  // namespace classic_folds
