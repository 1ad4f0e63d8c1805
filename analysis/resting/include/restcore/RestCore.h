// Exports of restcore, the older entry of the resting analysis: it analyses one 10000-frame
// window of a 12-lead ECGRECORD with the same analysis as EcgInterp and writes the results back
// into the record. One analysis at a time (process-wide working state); callers serialise.
// Its RestEcgAnalysis has the name of EcgInterp's but another record and start argument: never
// include this header together with EcgInterp/EcgInterp.h.
#pragma once

#include <cstdint>

#include "EcgRecord.h"
#include "QuentaExport.h"

#define RESTCORE_EXPORT QUENTA_C_EXPORT

// Frames analysed per call.
inline constexpr int kRestCoreWindowFrames = 10000;

// Analyses frames start .. start + 9999 of `record` (samples as stored, countsPerMillivolt,
// sampleRate, filterWord bits 5-6 baseline setting and bits 8-9 pulse detection mode, sex, ageDays,
// byte 219). Writes measurements, statements (up to 50 pairs), the first ten Minnesota codes
// (analysisFlags), the lead records of I..V6 (byte 224 = 1), the median beats of leads 1-12 and the
// beat table. Returns 1 when results were written. Returns 0 when not: a null record, a window
// outside the recording (start < 0, start + 10000 > frameCount, frameCount above the capacity),
// a rate outside 900..1200 Hz, a window of more than 15 s or less than 8 s, or an analysis that
// ended early; the record then holds code 982 first and 9999 at PR (362) and P axis (1094), and
// the beat table of the previous successful call is left as it was.
RESTCORE_EXPORT int RestEcgAnalysis(ECGRECORD* record, int startFrame);

// Frontal QRS axis from lead I and lead III samples over [onset, end), as EcgInterp's.
RESTCORE_EXPORT int GetQrsAxisEXT(const int16_t* leadI, const int16_t* leadIII, int onset, int end, int* axis);
