// Beat acceptance of the signal-averaged ECG: the beat windows, template learning and the
// circular correlation that decides which beats match the dominant beat shape.
#pragma once

#include <SaecgCalc/SaecgRecords.h>

#include <cstdint>

namespace saecgcalc {

inline constexpr int kTemplateSlots = 8;
// Correlations are per ten thousand.
inline constexpr int32_t kCorrIdentical = 10000;
inline constexpr int32_t kLearnMatch = 9900;   // a beat joins a template class above this
inline constexpr int32_t kAcceptMatch = 9500;  // a beat is averaged at or above this in all leads

// ms * rate / 1000 samples, truncated.
int32_t SamplesOf(int32_t ms, int32_t rate);

// Window geometry at one sampling rate (samples).
struct BeatGeometry {
    int32_t preR = 120;          // window start before the R wave: 120 ms
    int32_t windowLength = 800;  // averaging window: 800 ms
    int32_t corrLength = 280;    // correlation length: 280 ms
};
BeatGeometry GeometryAt(int32_t rate);

// True when beat `beat`'s window (windowLength samples from its R - preR) lies inside the leads.
bool WindowInside(const SAECG_IN& in, int32_t beat, const BeatGeometry& g);
// Start of beat `beat`'s window in lead `lead` (the window must lie inside the leads).
const int32_t* BeatWindow(const SAECG_IN& in, int32_t lead, int32_t beat, const BeatGeometry& g);
// The first beat whose R lies beyond preR and whose window lies inside the leads, flagged 1 when
// `flaggedOnly`; -1 when there is none.
int32_t FirstUsableBeat(const SAECG_IN& in, bool flaggedOnly, const BeatGeometry& g);

// Similarity of a[0..n-1] and b[0..n-1] per ten thousand: the largest circular
// cross-correlation over all lags, normalised by the two energies about the integer means; 0
// when no lag correlates positively, 10000 when either signal is constant, 0 when n is not
// positive. Sums are 64-bit (deviations are held within +-2^26 so that no sum can overflow).
int32_t Corr(const int32_t* a, const int32_t* b, int32_t n);

// Maximum of a rows x cols table (row-major) into out = {maximum, row, column}. Ties go to the
// highest position, except that element 0 wins every tie it is part of. Returns 0, or -1 for
// rows < 1, cols < 1 or a null pointer (out untouched).
int32_t MaxinArray(int32_t* out, const int32_t* values, int32_t rows, int32_t cols);

// Exponential average with weight 1/8 for the new beat: t = (b >> 3) + ((7 t) >> 3), shifts
// arithmetic.
void UpdateBeat(int32_t* t, const int32_t* b, int32_t n);

// The template classes of one lead.
struct TemplateBank {
    int32_t slots[kTemplateSlots][kSaecgCapacity] = {};
    int32_t counts[kTemplateSlots] = {};
    int32_t classCount = 0;
};

// Offers one beat (its window, `length` values) to the lead's classes: every class it matches
// above 9900 over corrLength values learns it and counts it; a beat matching none opens a new
// class while fewer than eight are in use.
void LearnBeat(TemplateBank& bank, const int32_t* beat, int32_t length, int32_t corrLength);

// Learns the templates of X, Y and Z from the beats first .. first + 9 (those that exist and whose
// windows lie inside the leads) and leaves each lead's most frequent class in slot 0, with one
// class in use. Beat `first` must be usable.
void ConfirmTemplet(const SAECG_IN& in, int32_t first, const BeatGeometry& g, TemplateBank banks[3]);

// Flags (sets to 1) each usable beat from `first` to beatCount - 2 whose first corrLength window
// values match slot 0 of every lead's bank by at least 9500.
void FlagMatchingBeats(const SAECG_IN& in, int32_t first, const BeatGeometry& g, const TemplateBank banks[3]);

}  // namespace saecgcalc
