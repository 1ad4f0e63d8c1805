// Exchange records of the signal-averaged ECG library SaecgCalc (late potentials of the
// orthogonal leads X, Y and Z, and the segment spectra of the spectro-temporal map).
//
// The long-term library carries another signal-averaged ECG whose records have the same names
// and other layouts; these live in the namespace saecgcalc so that a program holding both never
// mixes them. The input records carry native pointers and travel only in memory; the result
// record is copied field by field into the late-potential plug-in's files, so its layout is
// fixed (the offsets are those of the original 32-bit build, which natural alignment repeats).
#pragma once

#include <cstddef>
#include <cstdint>

namespace saecgcalc {

// Values per lead of every result array: an 800 ms window at the highest rate taken, 1280 Hz.
inline constexpr int kSaecgCapacity = 1024;
// The highest sampling rate SAECG_Detect takes (800 ms at 1280 Hz fill the 1024 values).
inline constexpr int kSaecgMaxRate = 1280;

// Averaging and beat-acceptance input (fields in this order).
struct SAECG_IN {
    int32_t* samples;            // leads X, Y, Z one after another: lead k starts at samples + k * leadStride
    int32_t leadStride;          // samples per lead
    int32_t sampleRate;          // Hz; at most kSaecgMaxRate
    int32_t countsPerMillivolt;  // sample units per mV (40 uV = countsPerMillivolt * 0.04 units)
    int32_t beatCount;           // number of R positions
    int32_t* rPositions;         // R-wave sample index within each lead, ascending
    int32_t* acceptFlags;        // one per beat, 1 = average the beat; set by GetBeatAccFlag
    int32_t highPassType;        // 2: 40 Hz high-pass; any other value: 25 Hz
};

// QRS of the unfiltered vector magnitude; indices are positions in the averaging window.
struct SAECG_QRSINFO {
    int32_t duration;  // offset - onset, samples
    int32_t onset;
    int32_t rIndex;    // R position used by the delineation (one past the window's R index)
    int32_t offset;
};
static_assert(sizeof(SAECG_QRSINFO) == 16);

// Result of SAECG_Detect (fields in this order). Positions are indices in the averaging window
// (R at rIndex), durations in samples unless stated, amplitudes in sample units; the caller
// converts with the rate and countsPerMillivolt for display.
struct SAECG_OUT {
    int32_t lateVerdict;        // 1 when late potentials are present, else 0
    SAECG_QRSINFO domQrs;       // QRS of the unfiltered vector magnitude
    int32_t fqrsDuration;       // fqrsOffset - fqrsOnset, samples
    int32_t fqrsOnset;          // filtered QRS onset
    int32_t rIndex;             // R position in the window (120 ms)
    int32_t fqrsOffset;         // filtered QRS offset
    int32_t las40;              // low-amplitude signal duration, ms
    int32_t lowAmplitudeStart;  // first index at or after R where the filtered vector magnitude is below 40 uV
    int32_t fqrsEnd;            // copy of fqrsOffset (end of the LAS40 and RMS40 windows)
    int32_t averagedBeats;      // beats averaged
    double rms40;               // root mean square of the last 40 ms of the filtered QRS, sample units
    double noiseLevel;          // noise of the averages, sample units
    int32_t averageBeat[3][kSaecgCapacity];  // averaged X, Y, Z; the first windowLength values are defined
    // Filtered X, Y, Z; their absolute values; the filtered vector magnitude. The first
    // windowLength values are defined.
    double curves[7][kSaecgCapacity];
};
static_assert(offsetof(SAECG_OUT, domQrs) == 4);
static_assert(offsetof(SAECG_OUT, fqrsDuration) == 20);
static_assert(offsetof(SAECG_OUT, averagedBeats) == 48);
static_assert(offsetof(SAECG_OUT, rms40) == 56);
static_assert(offsetof(SAECG_OUT, noiseLevel) == 64);
static_assert(offsetof(SAECG_OUT, averageBeat) == 72);
static_assert(offsetof(SAECG_OUT, curves) == 72 + 3 * 4 * kSaecgCapacity);
static_assert(sizeof(SAECG_OUT) == 72 + 3 * 4 * kSaecgCapacity + 7 * 8 * kSaecgCapacity);

// Indices of SAECG_OUT::curves.
enum SaecgCurve : int {
    kCurveFilteredX = 0,
    kCurveFilteredY = 1,
    kCurveFilteredZ = 2,
    kCurveAbsX = 3,
    kCurveAbsY = 4,
    kCurveAbsZ = 5,
    kCurveVectorMagnitude = 6,
};

// Input of PowerSpectrum (fields in this order): segment i is the segmentLength values starting
// at data + i * segmentStride (at most 1024 of them are used).
struct SAECG_SPECTRUM_IN {
    const double* data;
    int32_t reserved;        // must not be negative (the caller passes the total span)
    int32_t segmentStride;   // values between segment starts
    int32_t segmentCount;
    int32_t segmentLength;
};

}  // namespace saecgcalc
