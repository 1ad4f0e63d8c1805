// Exports of EcgInterp, the resting ECG analysis: one 10-second window of a 12- to 18-lead
// recording sampled at 900 to 1200 Hz, analysed into measurements, median beats, per-lead wave
// results, statement pairs and Minnesota codes written back into the caller's record.
// The library keeps its working state process-wide: one analysis at a time, callers serialise.
#pragma once

#include <cstdint>

#include "RestEcgRecord.h"

#define ECGINTERP_EXPORT QUENTA_C_EXPORT

// Analyses the window of `record` (see RestEcgRecord.h for the fields read and written).
// `pacingChannel`: null, or 8 values of a high-rate pacing channel per ECG sample of the window.
// Returns kRestEcgAnalysed (2) on success, kRestEcgTooShort (0) when the record holds fewer samples
// than the window needs, kRestEcgFailed (-1) when the recording cannot be analysed; in both failure
// cases the record carries statement 982.
ECGINTERP_EXPORT int RestEcgAnalysis(RESTECG_RECORD* record, const int32_t* pacingChannel);

// Copies the 60 per-beat entries of the last analysis into `beats` (room for 60) and sets
// `*count` to 60. Returns 1 (0 when a pointer is null).
ECGINTERP_EXPORT int GetEveryBeatPar(EVERYBEATPAR* beats, int* count);

// Frontal QRS axis in whole degrees (-90..270) from lead I and lead III samples over
// [onset, end); the baselines are the means of the 8 samples ending at `onset`. Stores the axis
// through `axis` (when not null) and returns it.
ECGINTERP_EXPORT int GetQrsAxisEXT(const int16_t* leadI, const int16_t* leadIII, int onset, int end, int* axis);
