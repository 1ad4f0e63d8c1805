// The streaming QRS detector and heart-rate library QRS: one sample of one lead per call; every
// time constant is scaled to the sampling rate when the detector (re)initialises. The detector
// keeps its state inside the library: one stream per process at a time.
#pragma once

#include <QuentaExport.h>

#include <cstdint>

// Result of one call (four 32-bit words, written on every call).
struct QRSINFO {
    int32_t heartRate;       // beats a minute from the mean of the last eight RR intervals, or 0
    int32_t instantRate;     // beats a minute from one stored RR interval, or 0
    int32_t beatDetected;    // 1 when this call confirmed a QRS complex
    int32_t detectionDelay;  // samples from that complex's R wave back to this sample, 0 without one
};
static_assert(sizeof(QRSINFO) == 16);

#define QRS_C_EXPORT QUENTA_C_EXPORT

// Feeds one sample (caller's integer units) at `sampleRate` Hz. Returns 1 when, with nine beats
// counted, the last eight RR intervals are irregular (spread above a fifth of their mean) or
// outside 55..120 beats a minute, else 0. A rate below 100 Hz, or above 1200 Hz (beyond the
// detector's fixed delay lines), zeroes the rates and the beat flag, keeps the delay, returns 0
// and restarts the detector at the next valid call. `info` null: nothing is done, 0.
QRS_C_EXPORT int CalHeartrate(int sample, int sampleRate, QRSINFO* info);

using CalHeartrateFn = int (*)(int sample, int sampleRate, QRSINFO* info);
