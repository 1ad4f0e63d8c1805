// Rhythm events of a whole recording: pauses, long RR intervals, supraventricular and
// ventricular singles, pairs, runs, bigeminy and trigeminy, tachycardias, R-on-T beats,
// tachycardia and bradycardia episodes, heart-rate windows and atrial fibrillation episodes,
// all found from the classified beat list. The pattern and detector state is library-global:
// one list at a time in the process.
#pragma once

#include <VelmoraZip/Export.h>

#include <bit>
#include <cstddef>
#include <cstdint>

// One beat of the input list (nine words, ascending R order).
struct SRhythmBeat {
    int32_t rr = 0;       // 0: RR interval before the beat, samples
    int32_t type = 0;     // 1: 0 normal, 1 ventricular, 2 supraventricular; other values are neither
    int32_t word2 = 0;    // 2: not read
    int32_t word3 = 0;    // 3: 0; a positive value lets word 8 veto the second pattern set
    int32_t newBeat = 1;  // 4: 1 for a new beat; other values update the newest beat
    int32_t word5 = 0;    // 5: pause-timing allowance (spare mode only)
    int32_t word6 = 0;    // 6: not read
    int32_t rate = 0;     // 7: sample rate, Hz
    int32_t rr2 = 0;      // 8: RR interval again
};
static_assert(sizeof(SRhythmBeat) == 36);
static_assert(offsetof(SRhythmBeat, rate) == 28);

// One event or heart-rate window (four words).
struct SRhythmEvent {
    int32_t begin = 0;  // first beat index
    int32_t end = 0;    // last beat index
    int32_t code = 0;   // event code (below)
    int32_t word3 = 0;  // heart-rate windows: mean RR in samples, -1 when not usable; untouched for events
};
static_assert(sizeof(SRhythmEvent) == 16);

// Event codes.
enum ERhythmCode : int32_t {
    kRhythmPause = 5,
    kRhythmLongRR = 6,
    kRhythmHrWindow = 7,
    kRhythmSvSingle = 20,
    kRhythmSvPair = 21,
    kRhythmSvBigeminy = 22,
    kRhythmSvTrigeminy = 23,
    kRhythmSvTachycardia = 24,
    kRhythmAtrialFibrillation = 25,
    kRhythmVSingle = 30,
    kRhythmVPair = 31,
    kRhythmVRun = 32,
    kRhythmVBigeminy = 33,
    kRhythmVTrigeminy = 34,
    kRhythmVTachycardia = 35,
    kRhythmRonT = 36,
    kRhythmTachycardia = 40,
    kRhythmBradycardia = 41,
};

// The 22 event limits of the arrhythmia settings, read by position. Float limits travel as their
// 32-bit patterns (SetFloat/GetFloat).
struct SEventLmt {
    int32_t T[22] = {120, 50, 100, 15, std::bit_cast<int32_t>(2.0f), std::bit_cast<int32_t>(2.5f),
                     std::bit_cast<int32_t>(2.0f), 10, 5, 3, 40, 140, 30, 8, 1, 0, 0, 0, 0, 0, 0, 0};

    static int32_t FloatBits(float v) { return std::bit_cast<int32_t>(v); }
    static float BitsFloat(int32_t bits) { return std::bit_cast<float>(bits); }
};
static_assert(sizeof(SEventLmt) == 88);

// Positions of the named limits.
enum ERhythmLimit : int {
    kLmtFastHR = 0,
    kLmtSlowHR = 1,
    kLmtVTHR = 2,
    kLmtRRChange = 3,
    kLmtLongRRPeriod = 4,  // float seconds
    kLmtArrest = 5,        // float seconds
    kLmtVtBeats = 8,
    kLmtVTHB = 9,
    kLmtRRNum = 13,
    kLmtAFSensitive = 14,
};

// Result bits of the first pattern set.
inline constexpr uint32_t kFirstPause = 0x2;
inline constexpr uint32_t kFirstSvTachycardia = 0x1000;
inline constexpr uint32_t kFirstSvTrigeminy = 0x2000;
inline constexpr uint32_t kFirstSvBigeminy = 0x4000;
inline constexpr uint32_t kFirstVTachycardia = 0x80000;
inline constexpr uint32_t kFirstVTrigeminy = 0x200000;
inline constexpr uint32_t kFirstVBigeminy = 0x400000;
inline constexpr uint32_t kFirstBradycardia = 0x20000000;
inline constexpr uint32_t kFirstTachycardia = 0x40000000;
// Result bits of the second pattern set.
inline constexpr uint32_t kSecondLongRR = 0x20;
inline constexpr uint32_t kSecondPauseStart = 0x4000;
inline constexpr uint32_t kSecondPauseLong = 0x8000;
inline constexpr uint32_t kSecondSvSingle = 0x100000;
inline constexpr uint32_t kSecondSvPair = 0x200000;
inline constexpr uint32_t kSecondVSingle = 0x4000000;
inline constexpr uint32_t kSecondRonT = 0x20000000;
inline constexpr uint32_t kSecondVPair = 0x40000000;
inline constexpr uint32_t kSecondVRun = 0x80000000u;

// Control record of the atrial fibrillation detector. Words 0 and 1 are real pointers (the
// record travels only inside the process).
struct SAfControl {
    const int32_t* rrMs = nullptr;  // 0: set by the detector: current RR, ms
    const int32_t* type = nullptr;  // 1: set by the detector: current beat type
    int32_t sensitivity = 1;        // 2: 0 low, 1 middle, 2 high, -1 keeps the previous threshold
    int32_t one = 1;                // 3: not read
    int32_t firstOfPhase = 0;       // 4: set by the detector
    int32_t beats = 0;              // 5: number of beats n
    int32_t events = 0;             // 6: events already in the array; new ones are appended
};

// Turns the beat list into events. `out` must hold 2 x n records: events from record 0 on (at
// most n of them), heart-rate windows at records n + i. Returns the number of events (rhythm
// events, then atrial fibrillation episodes); 0 for a reset call, for n < 1, and when a beat's
// rate or FastHR, SlowHR or VTHR is not positive.
VELMORAZIP_C_EXPORT int rhymthout(SRhythmEvent* out, const SRhythmBeat* beats, int n, SEventLmt limits, int reset);

// Pattern tests of one beat. words[0] receives the first set, words[1] the second. Returns 1
// when either word is not 0. A rate or rate limit that is not positive gives 0 with both words 0.
VELMORAZIP_C_EXPORT int Mycodeout(uint32_t* words, SRhythmBeat beat, SEventLmt limits, int notFirst, int spare);

// Writes the version mark '#' (no terminator); returns 1.
VELMORAZIP_C_EXPORT int GetRyhmVersion(char* version);

// Atrial fibrillation episodes of a beat list (code 25), appended at control->events. The event
// array must hold at least n records; episodes beyond record n - 1 are not written. Returns the
// event count after appending (control->events when n < 1 or the rate of beat 0 is not positive).
VELMORAZIP_C_EXPORT int Az_AFdetect(SRhythmEvent* events, const SRhythmBeat* beats, SAfControl* control);
