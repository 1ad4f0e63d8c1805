// Parts of the rhythm statements and the morphology criteria that tests and other stages reach.
#pragma once

#include <cstdint>

namespace ecginterp {

// --- Rhythm statements (RhythmStatements.cpp) ------------------------------------------------
// 1 or 0 on success, negative when there is no beat sequence. Statements appended stay.
int DecideRhythm();
void CleanUpRhythmStatements();
// From record `start` of lead II's beat sequence: the first record that is not dominant and has
// run mark 0; `further` receives the number of consecutive such records after it. -1 when none.
int FindEctopicRun(int start, int* further);
// max(|max - mean|, |min - mean|) / mean with the integer mean; -1 for n < 0, 0 for n = 0.
double RelativeSpread(const int32_t* values, int n);
bool IsWenckebachPattern(const int32_t* rr, const int32_t* pr, int n);
int PrUpperLimit(int heartRate, int ageDays);

// --- Morphology criteria (MorphologyCriteria.cpp) --------------------------------------------
int QrsWaveAmplitude(int selector, int lead);  // µV; selectors 0 R, 1 R', 2 S, 3 S', 4 Q
int QrsWaveDuration(int selector, int lead);
bool MorphologyPresent(int32_t code);
void AssertMorphology(int32_t code);
void WithdrawMorphology(int32_t code);
void EvaluateLeftBundleBlock();           // 512
void EvaluateIncompleteLeftBundleBlock(); // 514
bool RightBundleCore();
void EvaluateRightBundleBlock();          // 515
void EvaluateRightBundleWithLafb();       // 516
void EvaluateRightBundleTypeDelay();      // 518
void EvaluateIncompleteRightBundleBlock();// 5110
void EvaluateMorphologyPreexcitation();   // 521..523
int RightHypertrophyScore();              // asserts 621 at 6 points or more

}  // namespace ecginterp
