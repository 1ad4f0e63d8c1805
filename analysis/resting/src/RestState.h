// The working state of the resting analysis. The library serves one analysis at a time and keeps
// all of it in one process-wide object; ResetWorkingState() clears every per-analysis field at
// the start of each analysis, so nothing of an earlier recording reaches the next.
#pragma once

#include <cstdint>

#include "RestEcgRecord.h"
#include "WorkingRecords.h"
#include "DelineationState.h"

namespace ecginterp {

// A 10-second window at the highest accepted rate (1200 Hz).
inline constexpr int kMaxRate = 1200;
inline constexpr int kMinRate = 900;
inline constexpr int kWindowSeconds = 10;
inline constexpr int kMaxWindowSamples = kWindowSeconds * kMaxRate;  // 12000 per lead
inline constexpr int kMaxLeads = kRestEcgMaxLeads;
inline constexpr int kMedianSamples = kRestEcgMedianSamples;
inline constexpr int kQrsSlots = 60;
inline constexpr int kBeatSlots = 60;
inline constexpr int kAnalysisLeads = 3;                 // II, V2, V6 for beat typing
inline constexpr int kAnalysisLeadIndex[kAnalysisLeads] = {1, 7, 11};
inline constexpr int kRhythmStatementSlots = 100;
inline constexpr int kMinnesotaSlots = 160;
inline constexpr int kMorphologyCodeSlots = 450;
inline constexpr int kFinalFlagCount = 300;
inline constexpr int kInterpretationSlotCount = 58;
inline constexpr int kStandardLeads = 12;
inline constexpr int kMaxPulses = 200;

// Markers in the criteria block (elements of the morphology presence array).
inline constexpr int kMarker133Element = 9;    // statement 133, "large disturbance"
inline constexpr int kMarker3Element = 3;      // statement 114, "no signal"; holds 3
inline constexpr int kMarkerAtrialFibrillation = 400;
inline constexpr int kMarkerAtrialFlutter = 401;

// Result of the driver.
inline constexpr int kFlowComplete = 1;
inline constexpr int kFlowStopped = 999;

// Settings taken from the record for one analysis.
struct AnalysisSettings {
    uint32_t resolution = 0;     // counts per mV as stored in the record
    int shift = 0;               // right shift applied to the samples
    double amplitudeScale = 0;   // sample units per µV after the shift
    int rate = 0;                // Hz
    int windowSamples = 0;       // samples per lead analysed
    int leadCount = 12;
    int ageDays = 0;
    int ageYears = 0;
    uint8_t qtFormula = 0;
    uint8_t suppressCodes = 0;
    uint8_t male = 1;
    uint16_t baselineFilter = 0;
    uint16_t paceMode = 0;
};

// Durations in samples: D at the full rate, d at the decimated rate (rate / 4).
struct DurationConstants {
    int rate = 0, decimatedRate = 0, windowSamples = 0;
    // decimated, rounded
    int d10 = 0, d20 = 0, d40 = 0, d50 = 0, d60 = 0, d70 = 0, d80 = 0;
    // decimated, truncated
    int d90 = 0, d100 = 0, d110 = 0, d120 = 0, d130 = 0, d140 = 0, d150 = 0, d250 = 0, d280 = 0,
        d300 = 0, d350 = 0, d400 = 0, d500 = 0, d1500 = 0;
    // full rate, rounded
    int D6 = 0, D8 = 0, D10 = 0, D15 = 0;
    // full rate, truncated
    int D20 = 0, D25 = 0, D30 = 0, D40 = 0, D50 = 0, D60 = 0, D64 = 0, D72 = 0, D80 = 0, D100 = 0,
        D125 = 0, D150 = 0, D200 = 0, D250 = 0, D300 = 0, D1500 = 0;
};

// Interpretation input of the final statement stage.
#pragma pack(push, 1)
struct PatientPart {
    uint32_t ageDays;
    uint8_t male;
    uint8_t ageYears;
    uint16_t reserved[4];
    uint8_t reserved2[2];
};
static_assert(sizeof(PatientPart) == 16);

struct GlobalPart {
    uint16_t heartRate;
    uint16_t pr;          // ms, 0 when above 450 or P unusable
    uint16_t rrMedian;    // samples
    uint16_t qrsDuration;
    uint16_t qt;
    uint16_t qtc;
    uint16_t pAxis;
    uint16_t qrsAxis;
    uint16_t tAxis;
    uint16_t reserved;
    float rV5;            // mV
    float sV1;            // mV
    float atrialPValue;   // V1 P terminal area, mV x ms
};
static_assert(sizeof(GlobalPart) == 32);

struct ConditionFlags {
    uint8_t reserved0;
    uint8_t highNoise;          // statement 134 present
    uint8_t notAnalysable;      // marker 133 or 3
    uint8_t atrialFibrillation; // marker 400, not 401, AV state 0
    uint8_t atrialFlutter;      // marker 401
    uint8_t atrialCode3;        // AV state 3
    uint8_t avState;
    uint8_t reserved7;
};
static_assert(sizeof(ConditionFlags) == 8);

struct BeatRecord {
    int32_t pSign;        // +1 when the beat's P class is 1, else -1
    int32_t ownQrs;       // QRS duration in samples measured on the beat itself (every beat alike)
    int32_t initialLikeness;  // per mille, beats of another shape: first 40 ms of the QRS against the dominant beats'
    int32_t discordance;      // per mille of the measured leads with the T wave opposite the QRS (-1: not measured)
    int32_t shapeLikeness;    // per mille of eight leads whose QRS has the dominant beats' shape (0 for them; -1: not measured)
    int32_t pClass;
    int32_t qrsDuration;
    int32_t pr;
    int32_t rrBefore;
    int32_t dominant;
};
struct BeatPart {
    BeatRecord beats[180];
    int32_t count;
};
static_assert(sizeof(BeatPart) == 7204);

// Per-lead interpretation record (120 bytes): amplitudes in mV, durations in ms.
struct LeadInterp {
    float p1; uint32_t p1d;
    float p2; uint32_t p2d;
    float q; uint32_t qd;
    float r; uint32_t rd;
    float r2; uint32_t r2d;
    float s; uint32_t sd;
    float s2; uint32_t s2d;
    float t1; uint32_t t1d;
    float t2; uint32_t t2d;
    float tAmplitude;
    float tMin;           // written by the final statement stage
    int32_t pol;          // written by the final statement stage
    int32_t p2p;          // written by the final statement stage
    int32_t stageSpare;   // reserved for the final statement stage
    uint16_t qrsOnset;
    uint16_t qrsEnd;
    int32_t rPeakTimeMs;
    int32_t qrsArea;      // µV x ms / 1000
    float stAtJ, stAtJ16, stAtJ8;
    uint8_t delta;
    uint8_t pad[3];
};
static_assert(sizeof(LeadInterp) == 120);
#pragma pack(pop)

// The beat template store of one analysis lead (decimated beat windows of 375 samples).
inline constexpr int kMaxTemplates = 50;
inline constexpr int kBeatWindowDecimated = 375;
struct TemplateStore {
    int32_t count;
    int16_t samples[kMaxTemplates][kBeatWindowDecimated];
    int32_t matchCount[kMaxTemplates];
    int32_t age[kMaxTemplates];
    int32_t current;
};

// Limits of the statement criteria for the current patient.
struct AgeSexLimits {
    float durationScale = 0;      // k
    uint16_t wideS = 0, wideS2 = 0, wideR = 0, shortR = 0, rSum = 0;
    int16_t moderateLeftAxis = 0, abnormalLeftAxis = 0, moderateRightAxis = 0, abnormalRightAxis = 0;
    float rV1 = 0, sV6 = 0;
    uint16_t bradycardiaBase = 0, tachycardiaLimit = 0;
    float prDurationScale = 0;    // second copy of k, for PR limits
};

// One 32-bit value of an age-band row: integer or f32 depending on its position.
union BandValue {
    int32_t i;
    float f;
};

struct RestState {
    AnalysisSettings settings;
    DurationConstants dc;

    // Signals, lead-major, 18 x 12000 samples each.
    int16_t signal[kMaxLeads][kMaxWindowSamples];     // baseline-corrected working signal
    int16_t lowPass[kMaxLeads][kMaxWindowSamples];    // low-pass filtered copy
    int16_t unblanked[kMaxLeads][kMaxWindowSamples];  // before pacing pulses were blanked
    int16_t input[kMaxLeads][kMaxWindowSamples];      // the shifted input copy, never filtered
    int16_t detection[kMaxWindowSamples / 4][3];      // running medians of II, V2, V5, every 4th sample
    int detectionFrames;
    const int32_t* pacingChannel = nullptr;           // caller's, valid during one analysis

    // Pacemaker pulses and rhythm indicators.
    int32_t pulses[kMaxPulses];
    int pulseCount;
    int16_t pulseDiff[4][kMaxWindowSamples];          // lead detector: difference signal of II, V1, V6, I
    int pacingIndicator;
    int pacingType;
    int fibrillationIndicator;
    uint32_t brokenLeads;                             // bit k: lead k is broken (clipped or stepping)
    int32_t noiseLevel[kMaxLeads];
    int quietLeads[3];

    // QRS detection and beat typing.
    uint16_t qrsList[kQrsSlots];    // slot 0 unused, 1..n positions at the full rate
    uint16_t qrsWidths[kQrsSlots];  // QRS ends at the full rate (width = end - onset), slot 0 unused
    int qrsCount;
    int32_t meanRr;                 // samples
    int32_t trailingQrs;            // position of a last complex dropped at the window's end (0: none)
    int32_t trailingLikeness;       // its QRS against the dominant beats' (DominantShapeLikeness; -1: none)
    int32_t beatLabels[kAnalysisLeads][kBeatSlots];
    int32_t dominantTemplate[kAnalysisLeads];
    int mostTemplatesLead;          // analysis lead (0 II, 1 V2, 2 V6) with the most distinct labels
    int mostTemplatesCount;         // its number of distinct labels
    int templateCount;              // distinct labels on that lead after the revision
    int referenceBeat[2];           // first and last beat typed dominant on all three leads (0 none)
    // Per beat: its label on the lead with the most templates before the revision put it with the
    // dominant beats on the summed slope signal; -1 for a beat the revision left as it was.
    int32_t revisedFrom[kBeatSlots];
    int16_t slopeSignal[kMaxWindowSamples];           // label revision: II + V2 - V6 slopes
    TemplateStore templates;
    BEATSEQPAR beatSeq[kAnalysisLeads][kBeatSlots];

    // Median beats: raw, low-passed and (paced recordings) unblanked.
    int16_t medianRaw[kMaxLeads][kMedianSamples];
    int16_t medianLowPass[kMaxLeads][kMedianSamples];
    int16_t medianUnblanked[kMaxLeads][kMedianSamples];
    int16_t medianSmoothed[kMaxLeads][kMedianSamples];  // the delineation's copy of medianLowPass
    int16_t medianFlattened[kMaxLeads][kMedianSamples];
    int32_t medianRr;                                 // samples (also GLOBALPAR RrMedian)
    int16_t collected[kBeatSlots][kMedianSamples];    // dominant-beat windows of the current lead
    int16_t taken[kBeatSlots][kMedianSamples];        // windows that enter the median beat
    int16_t takenUnblanked[kBeatSlots][kMedianSamples];
    int collectedBeat[kBeatSlots];                    // beat number of each collected window
    int collectedCount;
    int16_t collectedRr[kBeatSlots];                  // samples, per collected window
    int32_t alignShift[kMaxLeads][kBeatSlots];        // per lead and collected window (collectedBeat
                                                      // gives the beat of a window)
    int medianMode;                                   // 0 most beats dominant, 1 otherwise
    int16_t medianOut[kMaxLeads][kMedianSamples];     // what goes to the record (stage 15)
    int32_t waveletDetail[kMaxLeads][kMedianSamples];

    // Global fiducials in the median-beat window: P on, P end, QRS on, QRS end, T on, T end.
    int32_t fiducials[6];
    int32_t composite[6];                             // composite-lead fiducials, same order

    // Per-lead wave records.
    LEADQRSPAR leadQrs[kMaxLeads];
    LEADTPAR leadT[kMaxLeads];
    LEADPPAR leadP[kMaxLeads];
    LEADSTPAR leadSt[kMaxLeads];
    LEADRESULTPAR leadResults[kMaxLeads];

    // Measurements and per-beat parameters.
    GLOBALPAR global;
    EVERYBEATPAR everyBeat[kRestEcgEveryBeatCount];
    int avState;
    int32_t v1PTerminalArea;                          // mV x ms, from the global intervals
    DelineationState wave;                            // delineation, composites, atrial analysis


    // Rhythm statement list: count of used entries (entries set to 0 are deleted statements).
    int rhythmStatementCount;
    int rhythmAfIndicator;                            // 50 listed
    int rhythmFlutterIndicator;                       // flutter flag with 36, 52, 80 or 124 listed

    // Interpretation.
    int32_t rhythmStatements[kRhythmStatementSlots];
    int32_t morphologyCodes[kMorphologyCodeSlots];   // the criteria block, markers included
    uint32_t morphologyLeadMasks[291];
    uint16_t finalFlags[kFinalFlagCount];
    int32_t slots[kInterpretationSlotCount];
    int32_t minnesota[kMinnesotaSlots];
    RESTECG_STATEMENT statements[kRestEcgStatementCount];
    uint16_t minnesotaOut[kRestEcgMinnesotaCount];

    // Interpretation input and working copies of the final statement stage.
    BeatPart beatPart;
    // The complex dropped at the window's end, which has no beat record: its interval from the
    // last beat (rrBefore, 0: none) and its QRS shape (shapeLikeness); the other fields stay 0.
    BeatRecord trailingBeat;
    ConditionFlags conditions;
    PatientPart patient;
    GlobalPart globalPart;
    LeadInterp leadInterp[kMaxLeads];
    BandValue ageBand[30];
    AgeSexLimits ageSex;
    int32_t qWaveScores[kStandardLeads];
    uint16_t repol571LeadMask;                        // leads marked by repolarisation rule 571

    // First stage that reported itself unable to run (null when all ran).
    const char* missingStage;
};

// The one working state of the library.
RestState& State();

// A(n): n microvolts in sample units of the working signal.
inline double A(double n) { return n * State().settings.amplitudeScale; }

// Clears every per-analysis field (signals, records, flags, lists, per-beat array, markers).
void ResetWorkingState();

// Records that a stage the analysis needs is not available; the driver stops at its next check.
void StageMissing(const char* name);

}  // namespace ecginterp
