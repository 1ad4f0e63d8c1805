// Internal operations of the stages from signal conditioning to the median beats (conditioning,
// pacemaker pulses, QRS detection, beat templates and typing, pacing type, median beats), open
// to the tests and to the later stages that reuse them (the low-pass filter, the correlation).
#pragma once

#include <cstdint>

namespace ecginterp {

// --- Conditioning.cpp --------------------------------------------------------------------------
void RemoveBaseline(int16_t* lead, int n);                 // in place, 2399-tap triangle subtracted
void RebuildLimbLeads(int16_t* i1, int16_t* i2, int16_t* i3, int16_t* avr, int16_t* avl, int16_t* avf,
                      int n);
void LowPassInPlace(int16_t* s, int length);               // 21-tap triangle, outputs at input index - 10
float LeadNoise(const int16_t* x, int rate);               // sample units, over the first 3 s
int FibrillationTest(const int16_t* x, int rate);          // 1 fibrillation-like, 0 not, 2 flat, -1 short
int16_t RunningMedianAt(const int16_t* x, int i, int w);

// --- PacemakerPulses.cpp -----------------------------------------------------------------------
// Sensitivity of the pulse detectors by mode; false for mode 3 (off) and unknown modes.
bool PulseModeFloor(int mode, int* floorMicrovolts);

// --- QrsDetection.cpp --------------------------------------------------------------------------
// Detection on n frames of the three-channel detection signal at the decimated rate R; fills the
// onset and end lists (60 slots, from slot 1). Returns 0 when nothing or too much was found.
int DetectQrsOnSignal(const int16_t (*x)[3], int n, int R, uint16_t* onsets, uint16_t* ends);
int QrsRrAverage(const int32_t* times, int c);

// --- BeatTemplates.cpp -------------------------------------------------------------------------
int MatchBeatToTemplates(const int16_t* beat, int32_t* templateNumber, int reset);
float CorrelateSegments(const int16_t* x, const int16_t* y, int n);
int32_t TemplateDistance(const int16_t* templ, const int16_t* beat, int* shift);
// Dominant template of one analysis lead (0 II, 1 V2, 2 V6) over beats 1 .. count-1.
int32_t DominantTemplate(int32_t* labels, int count, int lead);

// --- PacingType.cpp ----------------------------------------------------------------------------
int ClassifyPacingOf(int spikeCount, uint16_t* spikes, uint16_t* qrs, int qrsCount, int length, int rate);
int MergeSpikesAndBeats(int qrsCount, int spikeCount, uint16_t* spikes, uint16_t* qrs, int length, int rate,
                        uint16_t (*triplets)[3]);

// --- MedianBeats.cpp ---------------------------------------------------------------------------
int32_t AlignBeat(const int16_t* a, const int16_t* b, int length, int range, int before);
bool ValidateAlignment();
void MedianBeat(int which, int count, int16_t* out);
// Puts into row `rank` of each of the kColumnLanes columns of rows[0 .. count) (count <= 64) the
// value of that rank among the column's values, as a sort of every column would; the other rows
// are left in some order.
inline constexpr int kColumnLanes = 64;
void SelectInColumns(int16_t (*rows)[kColumnLanes], int count, int rank);

}  // namespace ecginterp
