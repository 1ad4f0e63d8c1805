// The window loop behind CQtdCalc::DetectQTPosition, with the window analysis as a parameter so
// that tests can script it.
#pragma once

#include <EcgRecord.h>

namespace qtd {

// Analyses the window of 10000 frames at `startFrame`; 1 when it wrote a beat table, else 0.
using WindowAnalysis = int (*)(ECGRECORD* record, int startFrame);

inline constexpr int kWindowFrames = 10000;
inline constexpr int kWindowStep = 7000;

int FindMatch(const int* values, int first, int last, int target);

void CollectQtPositions(ECGRECORD* record, WindowAnalysis analyse, int* onsets, int* onsetCount, int* ends,
                        int* endCount, int capacity);

}  // namespace qtd
