// FcgCalc: the numerical side of the frequency-domain cardiogram. Two leads of a stored record
// (V5 as x, II as y) are brought to 100 samples per second by taking every (rate / 100)-th sample
// and analysed as averaged power spectra, coherence, phase spectrum, cross-correlation and
// impulse response, each with a few 0/1 findings the plug-in shows as marks.
//
// Every frequency axis runs in steps of 100/512 Hz: the 104 values 0 .. 20.117 Hz are written
// and the first 103 bins (up to 19.92 Hz) are returned. Every lag axis runs in steps of 0.01 s
// over -1.8 .. 1.8 s (361 values).
//
// Refusals: a null pointer, a rate that is not a positive multiple of 100 (the axes would be
// wrong), and too short an input (fewer than 512 decimated samples for the spectra, fewer than
// 181 for the cross-correlation and the impulse response) leave every output as it was, except
// the count, which becomes 0 (when its pointer is not null). Each operation writes its count
// last, so a non-zero count means a complete result.
//
// Nothing but peakIndex is kept between calls; the working buffers live for one call.
#pragma once

#include <EcgRecord.h>
#include <FcgCalc/FcgCalcExport.h>

#include <cstdint>

// The findings of one power spectrum, each 0 or 1.
struct POWERSPECTRUM {
    int32_t firstPeakRatio;    // first significant peak not clearly below the second
    int32_t spacingIrregular;  // the gaps between significant peaks vary (variance above 1 bin^2)
    int32_t firstPeakLow;      // first significant peak below a fiftieth of a 1 mV signal's power
    int32_t harmonicsLow;      // third or fourth significant peak (the harmonics) low
    int32_t laterPeakHigher;   // one of the fifth to tenth significant peaks above the first
    int32_t peaksHigh;         // several of the first four significant peaks above a 1 mV signal's power
};
static_assert(sizeof(POWERSPECTRUM) == 24);

// The findings of one impulse response, each 0 or 1.
struct IMPULSERESPONSE {
    int32_t negativeDominant;  // the deepest valley is larger than the main peak
    int32_t sidePeaksHigh;     // a neighbouring peak above 0.6 of the main peak
    int32_t valleysShallow;    // a valley beside the main peak above 0.3 of it
    int32_t peakBroad;         // three values on one side of the main peak above 0.7 of it
};
static_assert(sizeof(IMPULSERESPONSE) == 16);

// Bins returned by the spectral operations and values written to their frequency buffers.
inline constexpr int kFcgSpectrumBins = 103;
inline constexpr int kFcgFrequencyValues = 104;
// Values of the lag axis (-180 .. 180 decimated samples).
inline constexpr int kFcgLagValues = 361;

class FCGCALC_EXPORT CFcgCalc {
public:
    CFcgCalc() = default;
    CFcgCalc(const CFcgCalc&) = default;
    CFcgCalc& operator=(const CFcgCalc&) = default;
    virtual ~CFcgCalc();

    // Averaged power spectrum of x (n samples at `rate` Hz) in sample units squared:
    // power[0..102], freq[0..103] in Hz, *count = 103, the six findings and peakIndex. `rec` is
    // read for countsPerMillivolt only (the findings compare with a 1 mV signal's power);
    // `scale` is the caller's display scale and changes nothing. leadKind 1 is the V5 lead, 2
    // lead II (they differ in thresholds). A spectrum without local maxima sets the findings to 0
    // and peakIndex to -1.
    void PowerSpectrum(ECGRECORD* rec, int scale, short* x, int n, int rate, int leadKind, float* power,
                       float* freq, int* count, POWERSPECTRUM* findings);

    // Coherence of x and y: |averaged cross spectrum| / sqrt(Pxx Pyy) per bin, written only where
    // Pxx Pyy is not 0. peakIndex ends as y's first significant peak (-1 when y has none);
    // *flag = 1 when the coherence at that bin is below 0.7.
    void RF(ECGRECORD* rec, int scale, short* x, short* y, int n, int rate, float* coherence, float* freq,
            int* count, int* flag);

    // Phase (radians, -pi/2 .. pi/2) of the transfer function from the averaged complex spectrum
    // of y to that of x; *flag = 1 when, from 6 Hz on, the phase spans at least 96 degrees between
    // bins at least 1.43 Hz apart.
    void PhaseFrequency(short* x, short* y, int n, int rate, float* phase, float* freq, int* count, int* flag);

    // Cross-correlation R[k] = mean of x[j + k] y[j] over the overlapping samples, both series
    // less their integer means, for k = -180 .. 180 decimated samples: corr[0..360] (clipped to
    // the int range), lag[0..360] = k / 100 s, *count = 361. A y that lags x by d samples peaks
    // at k = -d.
    void Xcorr(short* x, short* y, int n, int rate, int* corr, float* lag, int* count);

    // Impulse response from y to x over the whole decimated series (zero-padded to a power of
    // two): h[0..360] for lags -1.8 .. 1.8 s, lag[0..360], *count = 361, and the four findings.
    // A y that lags x by d samples gives an impulse at lag -d.
    void PIH(short* x, short* y, int n, int rate, float* h, float* lag, int* count, IMPULSERESPONSE* findings);

    // Raises all n values by |m| when their smallest value m, taken as a 16-bit value, is
    // negative; otherwise changes nothing.
    void UpdateDataFun(int* data, int n);

    // The bin of the first significant peak of the last power spectrum; -1 after construction
    // and after a spectrum without local maxima.
    int32_t peakIndex = -1;
};
