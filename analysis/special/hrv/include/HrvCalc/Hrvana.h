// HrvCalc: short-term heart-rate variability of one series of RR intervals. `CHrvana::Fun_HRV`
// runs the whole analysis (time domain, triangular measures, spline resampling to about 4 Hz,
// optional detrending, Welch and autoregressive spectra with their band powers, and the nonlinear
// measures with the detrended-fluctuation plot data); `CHrvana::CalcTDHist` builds the RR and
// heart-rate histograms of the report.
//
// The library keeps its working arrays and its last result in library-wide storage of fixed size:
// one analysis runs at a time per process, on the caller's thread, and every `CHrvana` object
// shares that state. Nothing is allocated during an analysis.
#pragma once

#include <HrvCalc/HrvCalcExport.h>

#include <cstdint>

// Result of `Fun_HRV`: 39 four-byte fields in this order (float unless int32_t).
struct HRV_parameter {
    float meanRR;     // ms, mean of the input intervals
    float SDNN;       // ms, sample standard deviation of the time-domain RR series
    float meanHR;     // beats/min, mean of 60000 / RR
    float STDHR;      // beats/min, sample standard deviation of the time-domain HR series
    float RMSSD;      // ms, root mean square of the successive differences
    float SDSD;       // ms, sample standard deviation of the successive differences
    int32_t NN50;     // successive input differences above 50 ms
    int32_t NN20;     // successive input differences above 20 ms
    float pNN50;      // %, NN50 / n x 100
    float pNN20;      // %, NN20 / n x 100
    float triIndex;   // HRV triangular index
    float TINN;       // ms, triangular interpolation width
    float fftTP;      // ms^2, Welch total power below 0.4 Hz
    float fftVLF;     // ms^2, below 0.04 Hz
    float fftLF;      // ms^2, 0.04 to below 0.15 Hz
    float fftHF;      // ms^2, 0.15 to below 0.4 Hz
    float fftLFHF;    // LF / HF
    float fftLFnorm;  // %, LF / (TP - VLF) x 100
    float fftHFnorm;  // %, HF / (TP - VLF) x 100
    float arTP;       // the same seven from the autoregressive spectrum
    float arVLF;
    float arLF;
    float arHF;
    float arLFHF;
    float arLFnorm;
    float arHFnorm;
    float SD1;        // ms, Poincare short-axis deviation
    float SD2;        // ms, Poincare long-axis deviation
    float Parea;      // 3.14159 x sqrt(SD1 x SD2)
    float Lmean;      // points, mean diagonal line length of the recurrence plot
    int32_t LMax;     // points, longest diagonal line
    float REC;        // %, recurrence rate
    float DET;        // %, determinism
    float ShanEn;     // Shannon entropy of the line lengths
    float ApEn;       // approximate entropy
    float SampEn;     // sample entropy
    float alpha1;     // short-term fluctuation exponent (box sizes 4 to 12)
    float alpha2;     // long-term fluctuation exponent (box sizes 13 to 64)
    float CorrD;      // correlation dimension
};
static_assert(sizeof(HRV_parameter) == 39 * 4);

// Output of `CalcTDHist`.
struct HIST_para {
    float rrEdges[20];      // ms, RR bin edges; entries 0 to 16 are written
    float hrEdges[20];      // beats/min, heart-rate bin edges; entries 0 to 16 are written
    int16_t rrCounts[20];   // RR bin counts; entries 0 to 15 at most are written
    int16_t hrCounts[20];   // heart-rate bin counts
    int32_t reserved[10];   // neither read nor written by the library
    int32_t binCount;       // 15 (0 after a refused call)
};
static_assert(sizeof(HIST_para) == 20 * 4 * 2 + 20 * 2 * 2 + 10 * 4 + 4);

// Detrended-fluctuation plot data, filled by `Fun_HRV` when it computes the nonlinear measures.
// Entries 61 to 99 of the four arrays are never written.
struct DFA_para {
    float logN1[100];  // log10 of the box sizes 4..12 in entries 0..8, zeros in 9..60
    float logF1[100];  // log10 F(s) (F in seconds) for the same boxes
    float fit1First;   // the fitted line's value at logN1[0]
    float fit1Last;    // the fitted line's value at logN1[8]
    float logN2[100];  // log10 of the box sizes 13..64 in entries 0..51, zeros in 52..60
    float logF2[100];
    float fit2First;   // fitted value at logN2[0]
    float fit2Last;    // fitted value at logN2[51]
    int32_t count1;    // 9 (0 when the series is too short or shows no fluctuation)
    int32_t count2;    // 52 (likewise 0)
};
static_assert(sizeof(DFA_para) == 4 * 100 * 4 + 4 * 4 + 2 * 4);

// Result of one template-matching pass of the entropy measures.
struct C_nlapara {
    float phi;        // mean natural logarithm of the fraction of templates matching a template
    float matchRate;  // mean fraction of the other templates that match
};

class HRVCALC_EXPORT CHrvana {
public:
    // Input limits of the analysis (fixed storage).
    static constexpr int kMaxIntervals = 1800;
    static constexpr int kMinIntervals = 3;      // the spline needs three knots
    static constexpr float kMaxSpanSeconds = 450.0f;
    static constexpr int kSpectrumPoints = 257;  // k / 512 Hz for k = 0 .. 256

    CHrvana() = default;
    CHrvana(const CHrvana&) = default;
    CHrvana& operator=(const CHrvana&) = default;
    virtual ~CHrvana();

    // Analyses `n` RR intervals (ms, each above 0). `detrendKind`: 0 none, 1 to 3 polynomial
    // order, 4 smoothness priors. `keepFlag` non-zero keeps mean RR, mean HR, NN50, NN20, pNN50,
    // pNN20, the nonlinear fields and the `dfa` record of the previous full analysis, provided
    // that analysis was of the same series; for another series they are computed afresh.
    // `trend` (room for 1800 ints) receives the rounded trend of the resampled RR series and
    // `trendCount` the grid size when `detrendKind` is 1 to 4; `welchPsd` and `arPsd` (257 floats
    // each) the one-sided spectra at k/512 Hz in ms^2/Hz; `dfa` the fluctuation plot data when the
    // nonlinear measures run. A null output pointer is not written.
    // Refused (every field 0, no caller buffer written, the library's state unchanged): `rr` null,
    // n below 3 or above 1800, an interval of 0 ms or less, a span of the first n - 1 intervals of
    // 450 s or more, `detrendKind` outside 0..4. Fields that cannot be defined for the series
    // (a ratio over zero power, an entropy without matches, the fluctuation exponents of fewer
    // than 64 intervals, recurrence measures without recurrent points or lines) are 0.
    HRV_parameter Fun_HRV(short* rr, int n, int detrendKind, short keepFlag, int* trend, int* trendCount,
                          float* welchPsd, float* arPsd, DFA_para* dfa);

    // RR and heart-rate histograms of 15 equal-width bins between the smallest and largest value.
    // The caller's series is not changed. Refused (edges, counts and `binCount` set to 0) when
    // `rr` is null, n lies outside 1..1800 or an interval is 0 ms or less; `hist` null: nothing.
    void CalcTDHist(short* rr, int n, HIST_para* hist);

protected:
    HRV_parameter Fun_hrvanalysis(short* rr, int n, int detrendKind, short keepFlag, int* trend, int* trendCount,
                                  float* welchPsd, float* arPsd, DFA_para* dfa);

    // Time domain, triangular measures and histograms.
    void fun_timedomain_0(int n, short* rr, float* hr);
    void fun_timedomain_1(int n, float* rr, float* hr);
    float fun_TINN(float* x, int n, float* index);
    float fun_smean(short* x, int n);
    float fun_fmean(float* x, int n);
    float fun_sstd(short* x, int n);
    float fun_fstd(float* x, int n);
    void fun_datahist(short* x, int n, int bins, float* edges, short* counts);
    void fun_dfloathist(float* x, int n, int bins, float* edges, short* counts);
    void fun_sort(short* x, int n);
    void fun_fsort(float* x, int n);

    // Resampling, detrending and spectra.
    int fun_relen(int n, short* rr, float* t);
    void fun_resample(float* y, float* x, float* out, float* xi, int n, int m);
    float fun_f(float* x, float* y, int i, int j);
    void fun_curvefit(float* x, float* y, int n, float* a, int m);
    void fun_detrend0(float* x, float* y, float* out, int n, int order, int* trend, int* trendCount, int withTrend);
    void fun_detrend(float* y, float* out, int n, int* trend, int* trendCount, int withTrend);
    void fun_fft(float* re, float* im, int n);
    void pwelch(float* x, int n, int L, float* freq, float* psd);
    void fun_pwelch(float* x, int n, int b, float* out);
    void burg(float* x, int n, float* a, float* power);
    void psd(float* a, float power, float* psdOut, float* freq, int count);
    void fun_ar(float* x, int n, float* out);

    // Nonlinear measures.
    void fun_HRV_nonlinear(short* rr, int n, DFA_para* dfa);
    void fun_Poincare(short* rr, int n);
    C_nlapara fun_C(int m, float r, short* x, int n);
    void fun_entropy(short* rr, int n);
    void polyfit1(float* x, float* y, int n, float* c);
    float fun_Fn(int s, float* y, int n);
    void fun_DFA(short* rr, int n, DFA_para* dfa);
    void fun_RPA(short* rr, int n);
    void fun_CorrelationD(short* rr, int n);
};
