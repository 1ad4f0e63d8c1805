// Operations of the wave delineation shared by the delineation, the composite-lead search, the
// wave measurement and the atrial analysis; open to the tests.
#pragma once

#include <cstdint>

namespace ecginterp {

inline constexpr int kWaveletBuffer = 1694;

// Quadratic-spline filter bank computed with holes: out holds `scales` rows of 1500 samples,
// row j-1 the detail of scale j. count <= 1500.
int WaveletRows(int count, const int16_t* samples, int16_t* out, int scales);

// Search primitives over [from, to) of a 16-bit signal of 1500 samples.
int FindMaximum(const int16_t* x, int from, int to, int* value, int* position);
int FindMinimum(const int16_t* x, int from, int to, int* value, int* position);
void FindLargestPeak(const int16_t* x, int from, int to, int* value, int* position);
void FindSmallestTrough(const int16_t* x, int from, int to, int* value, int* position);
int SameSign(int a, int b);

// Vote over the twelve standard-lead values (sorted in place); mode 0 P on .. 5 T end.
int32_t VoteFiducialValues(int mode, int16_t* values);
int32_t EstimatePSearchStart(int tEnd, int qrsOnset, int rr);
int32_t MeanPrematureCoupling();

// Per-lead delineation on explicit detail rows (the stage entries read the kept rows).
void DelineateQrsOn(const int16_t* detail4, int lead);
void DelineateTOn(const int16_t* detail6, int count, int qrsOnset, int lead);
int DelineatePOn(const int16_t* detail6, int tEnd, int qrsOnset, int lead);

// T window length in milliseconds for an RR interval of rrMs.
int TWindowMs(int rrMs);

// Wave measurement helpers.
int MedianBaseline(const int16_t* s, int from, int to);
// The isoelectric level just before the QRS onset `qon`: the median over the 10 ms before it.
int BaselineBeforeQrs(const int16_t* s, int qon, int rate);
// A threshold held to one lead's own noise band: `multiple` times the lead's median-beat noise `y`
// (the mean absolute second difference over the 30 ms before the baseline window that ends at the
// QRS onset `qon`), at least 5 uV and never above `ceiling`. A beat without that stretch keeps
// `ceiling`.
int WaveMeasureNoiseBand(const int16_t* y, int qon, int d10, double multiple, int ceiling);
// QRS end after the last QRS peak g from the chord deviation and the slope-angle change over
// [g, qend + D40): the agreed position (moved D10/3 earlier on the filtered beat), else 9999.
int QrsEndFromChordAndSlope(const int16_t* x, int g, int qend, bool raw);

// Global measurements.
int32_t CorrectQt(int qt, int heartRate);
int FrontalAxis(double lead1, double leadOther, bool fromLeadII);
// Per-lead ST levels and slope, P extremes, V1 P terminal area, R peak time, upstroke slope
// levels and QRS amplitude; run at the start of the morphology criteria.
void MeasureStAndP();

// Composite P fallbacks: the second-difference composite of the scale-6 details and the P search
// on it over [start, end) (writes the composite P onset, end and peak).
void BuildPSecondDifference();
void FindPOnSecondDifference(int start, int end);

// Atrial analysis: the P-candidate entry chosen from the first entries of three leads.
int ChoosePCandidate(int a, int b, int c);
// Gate of the per-beat P match at one position (three correlations, threshold 0.88 or 0.92).
bool PMatchGate(double r1, double r2, double r3, double theta);
// f-wave test of a TQ interval (tenth-rate slope values): 1 when it shows fibrillation waves.
int FibrillationWaveTest(const int32_t* y, int n, int rrBefore);
// Beat sequence test before the fibrillation phases: the records' RR intervals, leaving out
// isolated premature beats and the pause after each, lie within `tolerance` (a fraction) of their
// mean. `spread` (may be null) receives their largest relative deviation, -1 when not computed;
// `dominantLeftOut` (may be null) the number of dominant records left out (premature or pause).
bool RegularApartFromPrematureBeats(double tolerance, double* spread, int* dominantLeftOut);
// The records' RR intervals lie within `tolerance` of a base cycle or of twice it (dropped beats),
// with at least four base intervals and one pause.
bool RegularWithPauses(double tolerance);
// The beat sequence is regular apart from isolated premature beats, or regular with dropped beats,
// within the tolerance the atrial analysis uses (15 %): an organised rhythm, never fibrillation.
bool OrganisedRhythm();
// Flutter search on an autocorrelation curve indexed by lag (valid up to maxLag + 1): the first
// lag 15..34 with a peak above 0.32 confirmed by a second peak near twice the lag, else 0.
int FlutterLagOfCurve(const float* curve, int maxLag);
// Confirmation of a flutter lag on the averaged curve (peak above 0.2 and the second-peak test);
// `ventricularCycle` is the mean RR in lag steps (tenth-rate samples), 0 when not known.
bool FlutterConfirmedOnMean(const float* curve, int lag, int maxLag, int ventricularCycle);
// The flutter cycle when the lag found is the ventricular cycle (within a step): the lag near half
// of it where the three leads' curves (II, aVF, V1) each peak above 0.15, else the lag itself.
int FlutterHalfOfVentricularCycle(const float* const curves[3], int lag, int ventricularCycle, int maxLag);
// Atrial waves in a TQ interval (tenth-rate slope values); may set the AV state 2 or 3.
int CountAtrialWaves(const int32_t* y, int n);

}  // namespace ecginterp
