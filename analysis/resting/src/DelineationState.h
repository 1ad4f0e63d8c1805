// Working state of the wave delineation, the composite-lead search and the atrial analysis.
// It is a member of the process-wide RestState, so ResetWorkingState() clears it at the start of
// every analysis together with everything else (no value of an earlier recording survives).
#pragma once

#include <cstdint>

#include "RestEcgRecord.h"

namespace ecginterp {

struct DelineationState {
    // Wavelet details kept per lead: scale 4 of the median beat, scale 6 of the QRS-flattened copy.
    int16_t detail4[kRestEcgMaxLeads][kRestEcgMedianSamples];
    int16_t detail6[kRestEcgMaxLeads][kRestEcgMedianSamples];

    // Composite signals of the median-beat window.
    int16_t qrsComposite[kRestEcgMedianSamples];
    int16_t d6[kRestEcgMedianSamples];
    int16_t d6Copy[kRestEcgMedianSamples];     // read by the atrial analysis
    int16_t p2[kRestEcgMedianSamples];
    int16_t d4[kRestEcgMedianSamples];

    // Composite fiducials beyond onset/end (those live in RestState::composite).
    int32_t qrsPeak;
    int32_t tPeak;
    int32_t pPeak;
    int32_t pWindowStart;
    int32_t pWindowEnd;
    int32_t noP;                 // 1: the P composite peak was too small
    int32_t pFallback;           // 1: the scale-4 fallback delineated the P wave

    // First and last QRS wave peak per lead (scale-4 detail positions).
    int32_t firstPeak[kRestEcgMaxLeads];
    int32_t lastPeak[kRestEcgMaxLeads];
    int32_t leadIIPPositive;     // 1 when the earliest P extremum of lead II is positive

    // Atrial analysis.
    int32_t pCandidateCount;     // 0..3
    int32_t pCandidates[4];      // entries 1..3
    int32_t sinusP;
    int32_t leadIIPArea;
    int32_t dominantCount;
    int32_t otherCount;
    int32_t rrLongest;
    int32_t rrShortest;
    int32_t rrMean;
    float rrVariability;
    int32_t pn;
    int32_t atrialCycleMs;
    int32_t flutter;
    int32_t flutterMs;
    int32_t fibrillation;
    int32_t pAxisCopy;
    int32_t qrsDurationCopy;
    int32_t pPosition[60];
};

}  // namespace ecginterp
