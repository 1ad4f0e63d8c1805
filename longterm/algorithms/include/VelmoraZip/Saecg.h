// Signal-averaged ECG of the orthogonal leads X, Y and Z (late potentials) and the spectra of
// the frequency-domain ECG. Working buffers, the beat-selection templates and the time base
// are library-global: one analysis of each group at a time in the process.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

inline constexpr int kSaecgPoints = 1600;  // entries of every result array: 800 ms at 2000 Hz
inline constexpr int kSaecgRefused = -1;

// Input of the averaging and the beat selection (fields in this order).
struct SAECG_IN {
    int32_t* samples = nullptr;      // X, Y, Z lead after lead: Y starts `stride` samples after X
    int32_t stride = 0;              // samples per lead
    int32_t sampleRate = 1000;       // 1000, 1024, 500 or 256 Hz
    int32_t gain = 1000;             // AD units per mV
    int32_t beatCount = 0;
    int32_t* rPositions = nullptr;   // R position of each beat, samples from the lead start
    int32_t* acceptFlags = nullptr;  // 1 = the beat is averaged
    int32_t filterCode = 0;          // high-pass set 0..11 (3 x rate index + cut-off index); others act as 0
};

// Result of SAECG_Detect. Positions are sample indices of the beat window, durations in
// samples unless stated; the caller converts for display (x 1000 / rate ms, x 1000 / gain uV).
struct SAECG_OUT {
    int32_t lateVerdict = 0;     // 1 = late potentials present
    int32_t qrsDuration = 0;     // qrsOffset - qrsOnset
    int32_t qrsOnset = 0;        // earliest of the X, Y and Z onsets
    int32_t flatAfterX = 0;      // first flat stretch after the QRS in the X average
    int32_t qrsOffset = 0;       // median of the X, Y and Z offsets
    int32_t fqrsDuration = 0;    // fqrsOffset - fqrsOnset
    int32_t fqrsOnset = 0;       // from the filtered magnitude (qrsOnset when it never rises)
    int32_t rIndex = 0;          // R position inside the window
    int32_t fqrsOffset = 0;
    int32_t las40 = 0;           // milliseconds
    int32_t vlpOnset = 0;        // first position from the R on where the magnitude is below 40 uV
    int32_t fqrsOffsetCopy = 0;
    int32_t acceptedBeats = 0;
    double rms40 = 0;            // AD units
    double noise = 0;            // uV
    int32_t avgX[kSaecgPoints] = {};
    int32_t avgY[kSaecgPoints] = {};
    int32_t avgZ[kSaecgPoints] = {};
    double filtX[kSaecgPoints] = {};
    double filtY[kSaecgPoints] = {};
    double filtZ[kSaecgPoints] = {};
    double absX[kSaecgPoints] = {};
    double absY[kSaecgPoints] = {};
    double absZ[kSaecgPoints] = {};
    double vectorMagnitude[kSaecgPoints] = {};
};
static_assert(offsetof(SAECG_OUT, rms40) == 56);
static_assert(offsetof(SAECG_OUT, avgX) == 72);

// The six findings of an averaged auto spectrum p[0 .. n-1] (mode 1 or 2; A = adValue^2).
VELMORAZIP_EXPORT void SpectrumFindings(const float* p, int n, double adValue, int mode, int32_t findings[6]);

// QRS of one unfiltered average (fields in this order).
struct SAECG_QRSINFO {
    int32_t width = 0;
    int32_t onset = 0;
    int32_t flatAfter = 0;  // start of the first flat stretch after the QRS
    int32_t offset = 0;
};

// Input of PowerSpectrum: `count` segments of `length` doubles, `stride` doubles apart.
struct SPowerSpectrumIn {
    const double* signal = nullptr;  // first segment
    int32_t start = 0;               // must not be negative; not used otherwise
    int32_t stride = 0;
    int32_t count = 0;
    int32_t length = 0;              // at most 1024 are taken; shorter segments are zero-padded
};

// Averages the accepted beats, filters the averages with the bidirectional high-pass and
// measures filtered QRS, LAS40, RMS40, noise and the late-potential verdict. A beat whose
// window (120 ms before to 680 ms after its R) leaves the lead is not averaged. Returns 0, or
// -1 for a rate that is not 1000, 1024, 500 or 256, a gain below 1, or a null pointer (the
// result then keeps its contents).
VELMORAZIP_C_EXPORT int32_t SAECG_Detect(SAECG_OUT* out, SAECG_IN* in);
// Sets the accept flag of the beats that match the dominant template of the first ten beats
// in all three leads (it only sets flags). Returns 0, -1 for a null pointer or a rate that is
// not one of the four.
VELMORAZIP_C_EXPORT int32_t GetBeatAccFlag(SAECG_IN* in);
// 0x1000002.
VELMORAZIP_C_EXPORT int32_t GetSaecgCalcVersion();

// |DFT1024|^2 / 1024 of each segment into one row of 1024 values. Returns 0, -1 for a null
// signal or row pointer or a negative start.
VELMORAZIP_C_EXPORT int32_t PowerSpectrum(const SPowerSpectrumIn* in, double (*rows)[1024]);

// The frequency-domain group over two leads of up to 60 s (longer input is cut). Each returns
// 1, or 0 with zeroed outputs and valid axes when the input is shorter than 8 s (or than one
// 2048-sample segment), and fills n with the number of outputs: bins up to 21 Hz (at most
// 1023) for the spectra, 2L + 1 lags of L = trunc(1.8 x rate) for the lag functions.
VELMORAZIP_C_EXPORT int32_t AutoPowerSpectrum(const int16_t* s, int32_t count, int32_t rate, int32_t adValue,
                                              int32_t mode, float* power, float* freq, int32_t* n,
                                              int32_t findings[6]);
VELMORAZIP_C_EXPORT int32_t RF(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* coherence,
                               float* freq, int32_t* n, int32_t* flag);
VELMORAZIP_C_EXPORT int32_t PhaseFrequency(const int16_t* x, const int16_t* y, int32_t count, int32_t rate,
                                           float* phase, float* freq, int32_t* n, int32_t* flag);
VELMORAZIP_C_EXPORT int32_t PIH(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* response,
                                float* lags, int32_t* n, int32_t findings[4]);
VELMORAZIP_C_EXPORT int32_t Xcorr(const int16_t* x, const int16_t* y, int32_t count, int32_t rate,
                                  int32_t* correlation, float* lags, int32_t* n);

namespace velmora::saecg {

// High-pass coefficient set of a filter code (codes outside 0..11 give set 0): b then a.
struct HighPassSet {
    double b[5];
    double a[5];
};
VELMORAZIP_EXPORT const HighPassSet& HighPass(int filterCode);

// The late-potential verdict in physical units: RMS40 under 20 uV and LAS40 over 38 ms or the
// filtered QRS over 114 ms. rms40 in AD units, las40 in ms, fqrsDuration in samples.
VELMORAZIP_EXPORT int LatePotentialVerdict(double rms40, int las40, int fqrsDuration, int rate, int gain);

// The six findings of an averaged auto spectrum p[0 .. n-1] (mode 1 or 2; A = adValue^2).
VELMORAZIP_EXPORT void SpectrumFindings(const float* p, int n, double adValue, int mode, int32_t findings[6]);

// QRS of one unfiltered average x[0 .. 1599] at the rate.
VELMORAZIP_EXPORT SAECG_QRSINFO DominantQrs(const int32_t* x, int rate);

}  // namespace velmora::saecg
