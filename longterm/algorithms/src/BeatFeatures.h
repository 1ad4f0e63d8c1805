// Library-internal: the beat feature extraction as an object, so that each classifier keeps its
// own constants and work buffer. ExtractBeatFeatures runs on the library's shared instance.
#pragma once

#include <VelmoraZip/BeatDetect.h>

#include <cstdint>
#include <vector>

namespace velmora::beat {

class FeatureExtractor {
public:
    // slopeFloorMv 0 keeps the boundary search's fixed slope floor of 8 units; a positive value
    // sets the floor to that share of a millivolt at the window's AD gain.
    explicit FeatureExtractor(float slopeFloorMv = 0.0f) : slopeFloorMv_(slopeFloorMv) {}

    // Returns 1 or -1..-5; the results go to *out (left alone for -5).
    int Extract(FeatureInput* in, Features* out);

private:
    struct Consts {
        int rate = 0, gain = 0;
        int n = 0, rw = 0, flat = 0, delay = 0, minSlope = 8;
        int m12 = 0, m30 = 0, m40 = 0, m50 = 0, m80 = 0, m100 = 0, m110 = 0, m130 = 0, m250 = 0, m300 = 0,
            m400 = 0;
    };

    void InitConsts(int rate, int gain);
    int Y(int i) const { return (i >= 0 && i < static_cast<int>(y_.size())) ? y_[static_cast<size_t>(i)] : 0; }
    int Slope(int i) const { return Y(i) - Y(i - 1); }
    bool Flat(int i, int w) const;
    int FindFlatStartBack(int p, int w) const;
    int FindFlatEndForward(int p, int w) const;

    float slopeFloorMv_;
    Consts c_;
    std::vector<int32_t> y_;  // the working copy of the window, zeros past its end
};

FeatureExtractor& SharedFeatureExtractor();

}  // namespace velmora::beat
