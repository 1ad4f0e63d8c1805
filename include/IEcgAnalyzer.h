// The workstation's one door to the analyses: resting analysis over the workstation's blocks,
// per-beat parameters and QRS axis of the last analysis, the live heart-rate detector and the
// arrhythmia monitor over a whole recording. Made by GetEcgAnalyzer of the library EcgAnalyzer,
// destroyed through Release. No operation throws.
#pragma once

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <EcgStoredRecord.h>
#include <RestEcgRecord.h>

#include <cstddef>
#include <cstdint>

struct QRSINFO;

// What DetectArrhythmia finds over a recording (40 bytes).
struct SArrhythmiaSummary {
    int32_t HeartRate;   // the monitor's heart rate for the last sample (9999 when it has none)
    int32_t BeatCount;   // K
    int32_t MeanRr;      // samples
    int32_t LongestRr;   // samples
    int32_t ShortestRr;  // samples
    int32_t Reserved;
    double RrSd;         // samples
    uint32_t RhythmBits; // monitor rhythm bits, ORed over the recording
    uint32_t EventBits;  // monitor event bits, ORed over the recording
};
static_assert(sizeof(SArrhythmiaSummary) == 40);
static_assert(offsetof(SArrhythmiaSummary, RrSd) == 24);
static_assert(offsetof(SArrhythmiaSummary, RhythmBits) == 32);

class IEcgAnalyzer {
public:
    virtual void Release() = 0;
    // Resting analysis of `leadCount` leads of `wave` from sample `start` (at most 60000 samples),
    // pacemaker pulse detection `paceMode` (0..2 sensitivity, 3 off). `patient` (may be null)
    // gives the sex and age the age- and sex-dependent limits need. Copies the median beats back
    // into wave.Templates, the measurements and the first ten statements into `results`.
    // Returns 0 when the analysis succeeded, else -1 (also when EcgInterp is missing or the start
    // lies outside the recording; nothing is written back then).
    virtual int AnalyseRestEcg(SEcgWaveSettings& wave, int leadCount, tagECGResult& results, int start,
                               int paceMode, const tagECGPatient* patient) = 0;
    // Per-beat records of the last analysis (the workstation passes room for 10080 bytes) and
    // their count; -1 when EcgInterp is missing.
    virtual int GetEveryBeatPar(EVERYBEATPAR* beats, int* count) = 0;
    // QRS axis of lead I / lead III samples over [onset, end); 0 when EcgInterp is missing.
    virtual int GetQrsAxis(const int16_t* leadI, const int16_t* leadIII, int onset, int end) = 0;
    // One live sample (cut to 16 bits) to the QRS and heart-rate detector; its result.
    virtual int CalHeartrate(int sample, int sampleRate, QRSINFO* info) = 0;
    // Runs the arrhythmia monitor over leads 1..3 of the recording; fills `summary`; returns 0.
    virtual int DetectArrhythmia(SArrhythmiaSummary& summary, const SEcgWaveSettings& wave, int unused) = 0;

protected:
    virtual ~IEcgAnalyzer() = default;
};

// Export of EcgAnalyzer: a new analyzer (null when it cannot be made).
using GetEcgAnalyzerFn = IEcgAnalyzer* (*)();
