// The Hamilton-Tompkins style detector shared by the heart-rate export, the whole-record R-wave
// pass and the best-lead chooser. They differ in a few constants and roundings, chosen by the
// variant.
#pragma once

#include <QRS/CalHeartrate.h>

#include <cstdint>

namespace qrs {

// Fixed capacities of the delay lines: exactly what 1200 Hz needs.
inline constexpr int kMaxRate = 1200;
inline constexpr int kDerivCap = 12;
inline constexpr int kLowPassCap = 60;
inline constexpr int kHighPassCap = 150;
inline constexpr int kIntegrateCap = 96;
inline constexpr int kHistoryCap = 559;

struct Variant {
    bool roundedMean;        // mean of 8 = (sum + 4) / 8, else sum / 8
    bool floatThreshold;     // threshold factor multiplied in single precision; the product is a
                             // float here, so it is rounded to single precision before truncation
    bool floorIntegration;   // integration outputs below 10 become 0
    bool halfSecondLearning; // learned maxima every 5 x S(100) samples instead of every second
    int lowPassMs = 25;      // low-pass length L = 2 x S(lowPassMs)
    int highPassMs = 125;    // high-pass length H = S(highPassMs)
    double integrationFactor = 1.0;  // integration window W = trunc(integrationFactor x S(80))
};

inline constexpr Variant kHeartRateVariant{true, false, false, false};
inline constexpr Variant kRWaveVariant{false, true, true, true};
// The best-lead chooser: the R-wave pass with shorter low-pass, longer high-pass and a narrower
// integration window. The high-pass ring bounds its rate at 1091 Hz (S(126) is 138 from 1092 Hz).
inline constexpr Variant kLeadChoiceVariant{false, true, true, true, 24, 126, 0.7};
inline constexpr int kLeadChoiceMaxRate = 1091;

// Timing constants in samples for a rate r (Hz).
struct Timing {
    int rate = 0;
    int s10 = 0, s25 = 0, s80 = 0, s95 = 0, s100 = 0, s125 = 0, s150 = 0, s175 = 0, s195 = 0, s220 = 0,
        s360 = 0, s1500 = 0, s1000 = 0;
    int D = 0, L = 0, H = 0, W = 0, P = 0, FD = 0, DH = 0;
    void Derive(int r, const Variant& v);
};

class Detector {
public:
    explicit Detector(const Variant& v) : v_(v) {}
    // Sets the timing for a rate (1..kMaxRate) and zeroes the peak-position correction.
    void SetRate(int rate) { t_.Derive(rate, v_); correction_ = 0; }
    const Timing& timing() const { return t_; }
    // One detector step; returns the detection delay (0 when no beat was confirmed).
    int Step(int x, bool reset);
    // Height of the candidate peak the last step released (0 when it released none).
    int candidate() const { return candidate_; }

    int rrmean = 0;
    int rr[8] = {};

private:
    int LowPass(int x);
    int HighPass(int x);
    int Derivative(int x, int* ring, int& ptr);
    int Integrate(int x);
    int PeakFinder(int f);
    bool BaselineShiftCheck();
    int Mean8(const int* b) const;
    void Threshold();
    static void Push(int* b, int value);
    void ResetFilters();

    Variant v_;
    Timing t_;
    // Filter chain.
    int lp_[kLowPassCap] = {}; int lpPtr_ = 0; int lpY1_ = 0, lpY2_ = 0;
    int hp_[kHighPassCap] = {}; int hpPtr_ = 0; int hpSum_ = 0;
    int d1_[kDerivCap] = {}; int d1Ptr_ = 0;  // raw-sample derivative
    int d2_[kDerivCap] = {}; int d2Ptr_ = 0;  // filter-chain derivative
    int in_[kIntegrateCap] = {}; int inPtr_ = 0; int inSum_ = 0;
    // Peak finder and hold.
    int peakMax_ = 0, peakCount_ = 0, prevF_ = 0, correction_ = 0;
    int held_ = 0, holdCount_ = 0;
    // Raw-derivative history.
    int hist_[kHistoryCap] = {}; int histIdx_ = 0;
    // Buffers and levels.
    int qrsBuf_[8] = {}, noiseBuf_[8] = {};
    int qmean_ = 0, nmean_ = 0, threshold_ = 0;
    // Learning and background re-learning.
    int learned_ = 0, secCount_ = 0, runMax_ = 0;
    int relearn_[8] = {}; int relearnFill_ = 0;
    // Search-back.
    int sbPeak_ = 0, sbLoc_ = 0, sbLimit_ = 0;
    int count_ = 0, maxDer_ = 0, lastMaxDer_ = 0;
    int candidate_ = 0;
};

// The whole-record passes' bookkeeping around the detector: (re)initialisation on the first call,
// a rate change or after eight seconds without a beat, the heart rate from the mean RR interval,
// the instantaneous rate from the newest one.
class RWaveStream {
public:
    RWaveStream(const Variant& v, int maxRate) : detector_(v), maxRate_(maxRate) {}
    // One sample. Rates below 100 Hz or above the variant's maximum zero the rates and the beat
    // flag and return false. The call that (re)initialises returns false right after the detector
    // step and writes only the delay. Otherwise fills `info` and returns true.
    bool Step(int sample, int sampleRate, QRSINFO* info);
    // Height of the candidate peak released in the last step.
    int candidate() const { return detector_.candidate(); }

private:
    Detector detector_;
    int maxRate_;
    bool reinit_ = true;
    int lastRate_ = 0;
    int beatCount_ = 0;
    int noBeatCount_ = 0;
    int sixtyRate_ = 0;
};

}  // namespace qrs
