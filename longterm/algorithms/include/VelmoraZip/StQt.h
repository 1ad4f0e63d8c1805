// ST level and slope per beat with 33-beat running medians, and QT, QTc and QT dispersion of a
// batch of beats measured on its most regular normal beat.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

// --- ST measurement --------------------------------------------------------------------------

inline constexpr int kStMedianWindow = 33;  // beats of every running median
inline constexpr int kStOutputLeads = 12;   // I, II, III, aVR, aVL, aVF, V1..V6 in eight-lead mode

inline constexpr int16_t kStMeasured = 1;
inline constexpr int16_t kStBadWindow = -1;
inline constexpr int16_t kStBadLeads = -2;
inline constexpr int16_t kStBadPoints = -3;

// One beat: `count` samples per lead, lead-major, the R position 500 ms after the first sample.
// `leads` is 3 (three-lead recording; 3 output pairs) or 8 (II, III, V1..V6 of a 12-lead
// recording; 12 output pairs, the limb leads derived). `out` receives {level, slope} pairs in
// sample units and sample units per second, each the median of the last 33 beats. The medians
// start over (33 zeros) whenever the sample rate differs from the one in use. Refusals leave
// `out` and the medians untouched: kStBadWindow for a window of 500 ms or less, a rate not
// above 0 or a null pointer; kStBadLeads; kStBadPoints for points outside the window.
VELMORAZIP_C_EXPORT int16_t calST(const int16_t* samples, int16_t count, int16_t leads, int16_t sampleRate,
                                  int16_t isoBeforeMs, int16_t stPointMs, int16_t jPointMs, int16_t* out);

// --- QT dynamics -----------------------------------------------------------------------------

inline constexpr int kQtMaxLeads = 18;
inline constexpr int32_t kQtDone = 0;
inline constexpr int32_t kQtNullPointer = -1;

// QTc formula codes; any other code is Bazett's.
enum EQtCorrection : int32_t {
    kQtcBazett = 0,
    kQtcHodges400 = 1,  // QT + 400 (1 - sqrt(RR))
    kQtcFridericia = 2,
    kQtcFramingham = 3,
    kQtcNone = 4,       // QTc 0
};

// A recording block and the batch of beats in it.
struct QtSynDetectInput {
    const int16_t* samples = nullptr;    // frames of `leads` interleaved channels
    int32_t frames = 0;                  // frames in the block
    int32_t leads = 0;                   // channels per frame, 1..18
    int32_t sampleRate = 0;              // Hz
    const int32_t* rPositions = nullptr; // R positions of the batch, frames from the block start, ascending
    int32_t beatCount = 0;
    const int32_t* beatFlags = nullptr;  // per beat: 0 = may be the measured beat
    int32_t gain = 0;                    // AD units per mV
    int32_t correction = kQtcBazett;     // EQtCorrection
};

// Three arrays of `beatCount` values each; every beat of the batch receives the same values.
struct QtSynDetectOutput {
    int32_t* qt = nullptr;          // ms
    int32_t* qtc = nullptr;         // ms
    int32_t* dispersion = nullptr;  // ms
};

// Measures the batch, or hands out the last batch's values (400, 400, 0 after loading) when it
// cannot be measured: fewer than 5 beats, no usable beat, the measured beat's 1.6 s window not
// inside the block, a rate outside 1..100000 or a lead count outside 1..18. Returns kQtDone,
// or kQtNullPointer (nothing written) for a null record, array or sample pointer.
VELMORAZIP_C_EXPORT int32_t QTSynDetect(QtSynDetectOutput* out, const QtSynDetectInput* in);
VELMORAZIP_C_EXPORT uint8_t GetQTSynDetectVersion();
