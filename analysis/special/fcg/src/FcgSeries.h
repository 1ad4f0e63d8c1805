// The series arithmetic every frequency-domain operation shares: decimation to 100 samples per
// second, mean removal, the 50 % overlapping 512-sample segments and their spectra, and the
// findings read from a power spectrum and from an impulse response.
#pragma once

#include <FcgCalc/FcgCalc.h>

#include "Fft.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fcg {

inline constexpr int kSegmentLength = 512;
inline constexpr int kSegmentStep = 256;
inline constexpr int kMaxDecimated = 60000;
inline constexpr int kMaxLag = 180;
// The cross-correlation and the impulse response read lags up to 180 decimated samples.
inline constexpr int kMinLagSeries = kMaxLag + 1;

using Series = std::vector<int32_t>;
using SegmentSpectrum = std::array<Complex, kFcgSpectrumBins>;

// Samples per decimated sample for `rate`; 0 when the rate is not a positive multiple of 100.
int DecimationStep(int rate);

// x[0], x[step], x[2 step], ... below n, at most kMaxDecimated of them.
Series Decimate(const short* x, int n, int step);

// The transform length of the impulse response: m when it is a power of two, else the next one.
std::size_t PaddedLength(std::size_t m);

// Subtracts the mean computed in single precision and truncated toward zero (16 bits).
void RemoveFloatMean(Series& s);
// Subtracts the integer mean (64-bit sum divided by the length, truncated).
void RemoveIntegerMean(Series& s);

// Writes the 104 values i x 100 / 512 Hz of the frequency axis.
void WriteFrequencies(float* freq);
// Writes the 361 lags k / 100 s, k = -180 .. 180.
void WriteLags(float* lag);

// The first kFcgSpectrumBins bins of the 512-point transform of every segment (starts 0, 256,
// ... while the segment fits). Empty when the series is shorter than one segment.
std::vector<SegmentSpectrum> SegmentSpectra(const Series& s);

// Averaged power (re^2 + im^2) / 512 of the segment spectra, per bin.
std::array<double, kFcgSpectrumBins> AveragePower(const std::vector<SegmentSpectrum>& spectra);

// The findings of a power spectrum of kFcgSpectrumBins values. `reference` is the power of a
// 1 mV signal in sample units squared; leadKind 1 takes the V5 thresholds, any other value
// those of lead II. Returns the bin of the first significant peak, -1 (and all findings 0) when
// the spectrum has no local maximum.
int SpectrumFindings(const float* power, int leadKind, float reference, POWERSPECTRUM& findings);

// The findings of an impulse response of kFcgLagValues values.
IMPULSERESPONSE ImpulseFindings(const float* h);

}  // namespace fcg
