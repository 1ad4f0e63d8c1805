// Filtering and the time-domain late-potential measures of the averaged beat: the fourth-order
// high-pass run forward up to the R wave and backward from the window end to it, the filtered
// QRS onset and offset, LAS40, RMS40, the noise level and the verdict.
#pragma once

#include <SaecgCalc/SaecgRecords.h>

#include <cstdint>

namespace saecgcalc {

// Coefficients of a fourth-order section: y = (b . x - a[1..4] . y) / a0.
struct HighPassSet {
    double a[5];  // feedback a0..a4
    double b[5];  // feed-forward b0..b4
};
// highPassType 2: the 40 Hz set; any other value: the 25 Hz set (cut-offs at 1000 Hz, -3 dB).
const HighPassSet& HighPassSetOf(int32_t highPassType);

// One pass of the high-pass; a new filter (or Reset) starts with a zero history.
class HighPassFilter {
public:
    explicit HighPassFilter(const HighPassSet& set) : set_(set) {}
    void Reset();
    double Step(double x);

private:
    const HighPassSet& set_;
    double x_[5] = {};  // x(n) .. x(n-4)
    double y_[4] = {};  // y(n-1) .. y(n-4)
};

// Filters x[0 .. split-1] forward and x[count-1] down to x[split] backward, each pass from a
// zero history on the pass's first value taken as its level (so a baseline offset does not
// ring), in place. Returns 0, or -1 when x is null or split lies outside 0..count.
int32_t BiFilter(double* x, int32_t count, int32_t split, const HighPassSet& set);

// Mean and population standard deviation of v[first .. last]; -1 when v is null or the range is
// empty or leaves 0 .. kSaecgCapacity - 1.
double MeanofArray(const double* v, int32_t first, int32_t last);
double STD(const double* v, int32_t first, int32_t last);

// The measures below read the averaged beats and the curves of `out` and the window geometry.
struct MeasureContext {
    const SAECG_OUT& out;
    int32_t sampleRate;
    int32_t countsPerMillivolt;
    int32_t preR;
    int32_t windowLength;
};

// Mean of the three leads' standard deviations over 60..100 ms after R in the unfiltered
// averages, divided by the square root of the beats averaged (which must be positive).
double GetNosieLevel(const MeasureContext& c);
// Filtered QRS onset: the first 5 ms run from 70 ms before R whose mean magnitude exceeds the
// mean + 3 SD of the magnitude 110 to 70 ms before R; 70 ms before R when none does.
int32_t GetFQRSOnset(const MeasureContext& c);
// Filtered QRS offset: searching back from 150 ms after R, the first 5 ms run whose mean exceeds
// the mean + 3 SD of the magnitude 150 to 190 ms after R; 150 ms after R when none does.
int32_t GetVLPOffset(const MeasureContext& c);
// The first index from R on where the filtered vector magnitude is below 40 uV; R when none.
int32_t GetVLPOnset(const MeasureContext& c);
// Samples at or below 40 uV from lowAmplitudeStart up to the QRS end, in ms (0 when the QRS
// ends before the magnitude first falls below 40 uV).
int32_t GetLAS40(const MeasureContext& c, int32_t lowAmplitudeStart, int32_t fqrsEnd);
// Root mean square of the filtered vector magnitude over fqrsEnd - 40 ms .. fqrsEnd, sample units.
double GetRMS40(const MeasureContext& c, int32_t fqrsEnd);

// The late-potential verdict: 1 when RMS40 is below 20 uV and LAS40 exceeds 38 ms or the
// filtered QRS lasts more than 114 ms. rms40 in sample units, las40 in ms, fqrsDuration in
// samples; the units are converted with the rate and countsPerMillivolt (both positive).
int32_t LatePotentialVerdict(double rms40, int32_t las40, int32_t fqrsDuration, int32_t sampleRate,
                             int32_t countsPerMillivolt);

}  // namespace saecgcalc
