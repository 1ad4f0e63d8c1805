// Call records of the real-time arrhythmia monitor ArrhymiaDetect (library ArrhythmiaWatch):
// result, configuration, sample and threshold records, one call per sample.
//
// The records travel only in memory between our own modules. The 32-bit words keep their
// places; the addresses the monitor hands out or reads (the twelve-lead median beats and ST
// values of the ST mode, the channel list and the current sample) are native pointers: in the
// result record they follow the 19-word image (their word slots stay 0), in the sample record
// they take the last words.
#pragma once

#include <QuentaExport.h>

#include <cstddef>
#include <cstdint>

struct SArrhythmiaResult {
    // ---- the 19-word image (76 bytes) ----
    int32_t HeartRate;            // 0  beats a minute; 9999 when there is none
    int32_t BeatFound;            // 1  1 when a beat was detected with this sample
    int32_t BeatDelay;            // 2  samples from that beat's R peak back to this sample
    int32_t IrregularRate;        // 3  1 when the rate came from an irregular RR set
    int32_t StMeasured;           // 4  1 on the call on which a periodic ST measurement succeeded
    uint32_t MedianBeatsSlot;     // 5  0 here; see MedianBeats
    int32_t StMeasured2;          // 6  same as word 4
    uint32_t LeadOnMask;          // 7  complement of the lead-off mask
    uint32_t StValuesSlot;        // 8  0 here; see StValues
    int32_t AlarmFlag;            // 9  1 when an alarm is reported with this sample
    uint32_t RhythmBits;          // 10 first alarm word
    uint32_t EventBits;           // 11 second alarm word
    int32_t VentricularPerMinute; // 12 ventricular beats in the last minute
    int32_t Reserved13[6];        // 13..18 0
    // ---- in-memory companions ----
    const int32_t* MedianBeats;   // ST mode, on a measuring call: 12 x 500 values, library-owned
    const int32_t* StValues;      // ST mode, on a measuring call: 12 values in µV, library-owned
};
inline constexpr std::size_t kArrhythmiaResultImageSize = 76;
static_assert(offsetof(SArrhythmiaResult, BeatFound) == 4);
static_assert(offsetof(SArrhythmiaResult, LeadOnMask) == 28);
static_assert(offsetof(SArrhythmiaResult, AlarmFlag) == 36);
static_assert(offsetof(SArrhythmiaResult, RhythmBits) == 40);
static_assert(offsetof(SArrhythmiaResult, EventBits) == 44);
static_assert(offsetof(SArrhythmiaResult, Reserved13) + sizeof(int32_t) * 6 == kArrhythmiaResultImageSize);

struct SArrhythmiaConfig {
    int32_t PauseOption = 0;    // 0 pause-timing option of the alarm stage (0 off)
    int32_t Mode = 1;           // 1 working mode: 1 normal, 8 adds the periodic ST measurement
    int32_t MaxHeartRate = 300; // 2 bpm, for the detector
    int32_t MinHeartRate = 15;  // 3 bpm
    int32_t FirstSample = 0;    // 4 1 starts the monitor afresh
    int32_t Relearn = 0;        // 5 1 re-initialises the beat classifier
};
static_assert(sizeof(SArrhythmiaConfig) == 24);

struct SArrhythmiaSample {
    int32_t SampleRate;         // 0  Hz; below 120 the call is refused
    int32_t Gain;               // 1  units per mV; the monitor shifts it down above 3000
    int32_t FullScale;          // 2  0xffffff (not read)
    int32_t One;                // 3  1 (not read)
    int32_t LeadSet;            // 4  lead-set code (not read)
    int32_t Passed;             // 5  passed through (not read)
    int32_t EventMark;          // 6  event mark of this sample
    uint32_t LeadOffMask;       // 7  bit n set when channel n is off
    int32_t LeadCount;          // 8  number of analysed leads (2)
    const int32_t* Channels;    // 9  the analysed channel indexes (LeadCount values)
    const int32_t* Values;      // 10 the current sample: 12 channel values I, II, III, aVR, aVL, aVF, V1..V6
};

struct SArrhythmiaThresholds {
    int32_t TachyRate = 120;        // 0  bpm
    int32_t BradyRate = 50;         // 1  bpm
    int32_t VtRate = 100;           // 2  bpm
    float PauseSeconds = 4.0f;      // 3
    float Pause2Seconds = 2.0f;     // 4
    int32_t FrequentVentricular = 10; // 5 ventricular beats a minute
    int32_t RunBeats = 5;           // 6
    int32_t VtBeats = 6;            // 7
    int32_t SlowVentricularRate = 40; // 8 bpm
    int32_t ExtremeTachyRate = 140; // 9  bpm
    int32_t AsystoleRate = 30;      // 10 bpm
    int32_t Word11 = 100;           // 11 not used
    int32_t Word12 = 5;             // 12 not used
    int32_t Word13 = 5;             // 13 not read
    int32_t IsoelectricMs = 80;     // 14 ms before R
    int32_t StPointMs = 128;        // 15 ms after R
    int32_t StPeriodSeconds = 7;    // 16 3..15, else set to 7
    int32_t Word17 = 2;             // 17 2..8, else set to 2
};
static_assert(sizeof(SArrhythmiaThresholds) == 72);
static_assert(offsetof(SArrhythmiaThresholds, PauseSeconds) == 12);
static_assert(offsetof(SArrhythmiaThresholds, StPeriodSeconds) == 64);

// Monitor bits of the first (rhythm) alarm word.
inline constexpr uint32_t kRhythmAsystole = 2;
inline constexpr uint32_t kRhythmIrregularCount = 4;
inline constexpr uint32_t kRhythmVentricularFibrillation = 0x20000;
// Entry of ArrhythmiaWatch. Returns 1, or -1 when the sample rate is below 120.
using ArrhymiaDetectFn = int (*)(SArrhythmiaResult* result, SArrhythmiaConfig* config, SArrhythmiaSample* sample,
                                 SArrhythmiaThresholds* thresholds);
