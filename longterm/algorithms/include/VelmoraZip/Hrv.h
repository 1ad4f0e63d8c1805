// Heart-rate variability of normal-to-normal (NN) interval series: the long-term time-domain
// parameters of a whole recording cut into 5-minute segments, and the short-term analysis of one
// piece (time domain, triangular interpolation, Welch and autoregressive spectra with band
// powers, Poincare, recurrence quantification, entropies and detrended fluctuation analysis).
// Working records are library-global: one analysis of a family at a time in the process.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

// Long-term time-domain parameters (eight words, stored whole by the engine).
struct HCCHRV_Out_Parameter {
    float SDNN;        // 0: ms, standard deviation of all NN intervals (divisor n - 1)
    float SDANN;       // 1: ms, standard deviation (divisor k - 1) of the k segment means
    float RMSSD;       // 2: ms, root mean square of successive differences (divisor n - 1)
    float SDNN_Index;  // 3: ms, mean of the k segment standard deviations
    float SDSD;        // 4: ms, standard deviation of successive differences (divisor n - 2)
    int32_t NN50;      // 5: successive differences whose magnitude exceeds 50 ms
    float pNN50;       // 6: %, NN50 of the n - 1 differences
    float TriIndex;    // 7: n over the highest count of the 1/128 s histogram
};
static_assert(sizeof(HCCHRV_Out_Parameter) == 32);
static_assert(offsetof(HCCHRV_Out_Parameter, NN50) == 20);

// Time domain of one short-term piece (nine words).
struct HHRV_Timedomain_para {
    float MeanNN;      // ms, mean of the raw intervals
    float SDNN;        // ms, divisor n - 1, of the working series
    float MeanHR;      // 1/min, mean of 60000 / interval over the non-zero intervals, divided by n
    float RMSSD;       // ms
    float SDSD;        // ms, divisor n - 2
    int32_t NN50;      // successive differences with magnitude above 50 ms
    float pNN50;       // %, NN50 x 100 / (n - 1)
    float TriIndex;    // n over the highest histogram count
    int32_t TINN;      // ms, base width of the triangle fitted to the histogram
};
static_assert(sizeof(HHRV_Timedomain_para) == 36);

inline constexpr int kHrvSpectrumPoints = 513;  // one-sided points of the 1024-point transform

// One spectrum (Welch or autoregressive) with its band powers.
struct HHRV_Spectrum_para {
    float TP;                         // ms^2, 0 Hz to the HF upper limit
    float VLF;                        // ms^2, 0 Hz to the VLF upper limit
    float LF;                         // ms^2, VLF upper limit to LF upper limit
    float HF;                         // ms^2, LF upper limit to HF upper limit
    float LF_HF;                      // LF / HF
    float LFnorm;                     // %, 100 LF / (TP - VLF)
    float HFnorm;                     // %, 100 HF / (TP - VLF)
    float PSD[kHrvSpectrumPoints];    // ms^2/Hz, one-sided density at Freq
    float Freq[kHrvSpectrumPoints];   // Hz, k x fs / 1024
    int32_t Count;                    // leading points up to 0.5 Hz (first index above 0.5 Hz; 513 if none)
    float PSDMax;                     // largest PSD among the first Count points
};
static_assert(sizeof(HHRV_Spectrum_para) == 4140);

// Frequency domain: the Welch block, then the autoregressive block.
struct HHRV_Fredomain_para {
    int32_t FreqCount;          // 513 once a spectrum was computed, else 0
    HHRV_Spectrum_para Welch;
    HHRV_Spectrum_para AR;
};
static_assert(sizeof(HHRV_Fredomain_para) == 8284);

inline constexpr int kDfaSizes = 61;  // box sizes 4..64

// Non-linear measures.
struct HHRV_Nonlinear_para {
    float SD1;                   // ms, Poincare width (divisor n - 2)
    float SD2;                   // ms, Poincare length (divisor n - 2)
    float SD12;                  // 3.14159 x sqrt(SD1 x SD2)
    float RQA_Lmean;             // mean diagonal line length
    int32_t RQA_Lmax;            // longest diagonal line, 1 when there is none
    float RQA_REC;               // %, recurrence rate
    float RQA_DET;               // %, determinism
    float RQA_ShanEn;            // Shannon entropy (natural logarithm) of the line lengths
    float ApEn;                  // approximate entropy, m = 2
    float SampEn;                // sample entropy, m = 2
    float DFA_Alpha1;            // scaling exponent over box sizes 4..12
    float DFA_Alpha2;            // scaling exponent over box sizes 13..64
    int32_t DFA_Count;           // 61 once computed
    float DFA_LogN[kDfaSizes];   // log10 of the box sizes
    float DFA_LogF[kDfaSizes];   // log10 of the fluctuation in seconds
    float DFA_Lines[8];          // log10 4, log10 12, fits there; log10 13, log10 64, fits there
};
static_assert(sizeof(HHRV_Nonlinear_para) == 572);

// The short-term result: time domain, frequency domain, non-linear measures (8892 bytes; the
// engine keeps further words of its own behind it).
struct HHRV_Out_Parameter {
    HHRV_Timedomain_para Timedomain;
    HHRV_Fredomain_para Fredomain;
    HHRV_Nonlinear_para Nonlinear;
};
static_assert(sizeof(HHRV_Out_Parameter) == 8892);
static_assert(offsetof(HHRV_Out_Parameter, Fredomain) == 36);
static_assert(offsetof(HHRV_Out_Parameter, Nonlinear) == 8320);

// Results of both entries.
inline constexpr int kHrvComputed = 1;     // HCCHRVAnalyse: parameters computed; HHRVAnalyse: spectra computed
inline constexpr int kHrvNotComputed = 0;  // nothing (long-term) or no spectra (short-term) computed

// Long-term time-domain HRV. `nn_ms` holds `nn_count` NN intervals in ms, the kept segments
// concatenated in time order; intervals above 6000 ms are set to 6000 in place. `seg_counts`
// holds the number of intervals of each of the `seg_count` segments (a count of 0 marks a
// segment of another period and is left out of SDANN and SDNN_Index). Returns kHrvComputed,
// or kHrvNotComputed with an all-zero record when there are no intervals, all are equal, an
// argument is null or the segment counts are negative or reach past the series. The record is
// written on every path.
VELMORAZIP_C_EXPORT int HCCHRVAnalyse(HCCHRV_Out_Parameter* out, int* nn_ms, int nn_count, const int* seg_counts,
                                      int seg_count);

// Short-term HRV of one piece of `nn_count` NN intervals (ms). Settings out of range are
// replaced: detrending degree 0..3 (else 0), resampling rate 1..4 Hz (else 4), AR order 5..50
// (else 16), band limits 0 <= vlf <= lf <= hf <= 0.5 Hz (else 0.04, 0.15, 0.4 together). The
// non-linear measures are computed when `nonlinear` is not 0. Returns kHrvComputed when the
// spectra were computed (at least 256 intervals), else kHrvNotComputed (all intervals equal:
// only MeanNN and MeanHR set; fewer than 256 intervals: no spectra). The record is written on
// every path; null arguments or a count below 1 give an all-zero record.
VELMORAZIP_C_EXPORT int HHRVAnalyse(HHRV_Out_Parameter* out, int detrend, int rate, int arOrder, float vlf, float lf,
                                    float hf, const int* nn_ms, int nn_count, int nonlinear);
