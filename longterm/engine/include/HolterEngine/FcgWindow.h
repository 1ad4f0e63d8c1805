// The frequency-domain cardiogram of one window: the window read and the six calls of the
// algorithm library's frequency-domain functions that fill an SFCG record. The engine's FCG
// runner and the older data controller both take it, each with its own scale factors.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterEngineExport.h>

#include <HolterResults.h>

#include <cstdint>
#include <string>

namespace holter_engine {

// The five functions (each may be null: its part is emptied).
struct FcgEntries {
    holter_alg::AutoPowerSpectrumFn autoPowerSpectrum = nullptr;
    holter_alg::RFFn rf = nullptr;
    holter_alg::PhaseFrequencyFn phaseFrequency = nullptr;
    holter_alg::XcorrFn xcorr = nullptr;
    holter_alg::PIHFn pih = nullptr;
};

// Factors applied to the values of the impulse response and of the two power spectra.
struct FcgScales {
    float pih = 1.0f;
    float spectrum1 = 1.0f;  // the spectrum of the second lead (mode 2)
    float spectrum2 = 1.0f;  // the spectrum of the first lead (mode 1)
};

// What the window read.
struct FcgWindowRead {
    int frames = 0;  // 0: nothing was read and the record keeps its content
    int firstLead = 0;
    int secondLead = 0;
};

inline constexpr int kFcgWindowSeconds = 20;
// The leads the window reads (channel numbers from 0); a recording with fewer channels gives
// its last channel for a missing one.
inline constexpr int kFcgFirstLead = 1;
inline constexpr int kFcgSecondLead = 10;

// Reads 20 s of `channels`-channel frames of the recording at `path` from frame `first` (a
// window running past the end reads the frames there are) and fills the six parts of `out` in
// order: impulse response (first, second lead), phase, power spectrum of the second lead (mode
// 2), of the first (mode 1), coherence, cross-correlation. Nothing is read (and `out` is kept)
// when the file cannot be opened, `first` is negative or past the last frame, or the rate is
// not positive.
HOLTERENGINE_EXPORT FcgWindowRead CalcFCG(const std::string& path, int channels, int64_t first, int rate,
                                          int adGain, const FcgEntries& entries, const FcgScales& scales,
                                          SFCG& out);

}  // namespace holter_engine
