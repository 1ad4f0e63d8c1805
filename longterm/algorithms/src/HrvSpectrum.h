// Spectra of the resampled interval series of the short-term HRV: Welch's averaged periodogram
// over the fixed 1024-point Hann table, the autoregressive (Burg) spectrum, and the band powers
// of each.
#pragma once

#include <VelmoraZip/Hrv.h>

#include <vector>

namespace velmora::hrv {

inline constexpr int kFftSize = 1024;

struct SpectrumSettings {
    int rate = 4;          // resampling rate fs, Hz
    int segment = 1024;    // Welch segment length S, samples (at most 1024, at least 2)
    int order = 16;        // AR model order
    float vlf = 0.04f;     // band upper limits, Hz
    float lf = 0.15f;
    float hf = 0.4f;
};

// Fills the frequency-domain part from `y` (mean removed, at least `segment` points). Throws
// std::bad_alloc when the work memory cannot be had.
void ComputeSpectra(const std::vector<double>& y, const SpectrumSettings& settings, HHRV_Fredomain_para* out);

}  // namespace velmora::hrv
