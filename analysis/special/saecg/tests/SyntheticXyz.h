// Synthetic orthogonal leads for the signal-averaged ECG tests and benchmarks: identical beats
// every 800 ms made of smooth QRS waves in X, Y and Z, with a little deterministic noise, and
// either a sharp QRS end or a low-amplitude 80 Hz tail just after it (a late potential).
#pragma once

#include <SaecgCalc/SaecgRecords.h>

#include <cstdint>
#include <vector>

namespace saecgtest {

enum class QrsEnd { Sharp, LateTail };

struct SyntheticXyz {
    int32_t rate = 1000;
    int32_t countsPerMillivolt = 1000;
    int32_t stride = 0;              // samples per lead
    std::vector<int32_t> samples;    // X, then Y, then Z
    std::vector<int32_t> r;          // R positions
    std::vector<int32_t> flags;      // one per beat, cleared
};

// `beats` beats at `rate` Hz and `countsPerMillivolt`; `baseline` (uV) is added to every sample.
// The late tail is 80 Hz over R + 36 .. R + 76 ms, 20 uV in the vector magnitude.
SyntheticXyz MakeXyz(int32_t rate, int32_t countsPerMillivolt, int beats, QrsEnd end, int32_t baselineMicrovolts = 0);

// The analysis input over the leads, beats and flags of `x` (high-pass type 0).
saecgcalc::SAECG_IN InputOf(SyntheticXyz& x);

}  // namespace saecgtest
