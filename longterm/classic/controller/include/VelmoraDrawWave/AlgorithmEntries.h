// The entries of the algorithm library VelmoraZip that the older data controller binds by name
// at construction (names of HolterEngine/AlgorithmEntries.h, types of
// HolterEngine/AlgorithmRecords.h). Each is null when the library or the entry is missing.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>

namespace classic {

struct AlgorithmEntries {
    holter_alg::AutoPowerSpectrumFn autoPowerSpectrum = nullptr;  // frequency-domain ECG
    holter_alg::RFFn rf = nullptr;
    holter_alg::PhaseFrequencyFn phaseFrequency = nullptr;
    holter_alg::XcorrFn xcorr = nullptr;
    holter_alg::PIHFn pih = nullptr;
    holter_alg::HolterHrtFn holterHrt = nullptr;                  // heart-rate turbulence
    holter_alg::HolterSingleHrtFn holterSingleHrt = nullptr;      // bound, not called
    holter_alg::HrtAlgorithmFn hrtAlgorithm = nullptr;            // bound, not called
    holter_alg::BeatClassifyFn beatClassify = nullptr;            // template classification
    holter_alg::BeatReClassifyFn beatReClassify = nullptr;        // template matching
    holter_alg::BeatReClassifyFn reClassPVC = nullptr;            // never bound
    holter_alg::CalSTFn calST = nullptr;                          // ST measurement
    holter_alg::QrsdetHolterFn qrsdetHolter = nullptr;            // beat detection
    holter_alg::FreeQrsMemoryFn freeQrsMemory = nullptr;
    holter_alg::HCCHRVAnalyseFn hcchrvAnalyse = nullptr;          // long-term HRV
    holter_alg::HHRVAnalyseFn hhrvAnalyse = nullptr;              // short-term HRV
    holter_alg::HPaceClassFn hPaceClass = nullptr;                // pacing
    holter_alg::QTSynDetectFn qtSynDetect = nullptr;              // QT
    holter_alg::RhymthoutFn rhymthout = nullptr;                  // rhythm events
    holter_alg::MixdmlstChooseLeadFn mixdmlstChooseLead = nullptr;  // automatic lead choice
    holter_alg::HighPassFilterHolterFn highPassFilterHolter = nullptr;
    holter_alg::BeatDetAnalyHolterFn beatDetAnalyHolterDLL = nullptr;  // combined detection
    holter_alg::FreeQrsMemoryFn freeQrsMemoryV2 = nullptr;
};

}  // namespace classic
