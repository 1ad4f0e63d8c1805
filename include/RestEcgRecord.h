// The resting-analysis record: the flat block a caller builds, hands to RestEcgAnalysis and reads
// the results back from, with its result blocks GLOBALPAR, LEADRESULTPAR and EVERYBEATPAR.
// Every offset is part of the interface between separately built modules, so each is asserted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QuentaExport.h"

#pragma pack(push, 1)

// Global measurements of one analysis (260 bytes). Intervals in ms, positions in samples of the
// analysed window; 9999 marks a value that was not measured.
struct GLOBALPAR {
    uint16_t HeartRate;        // beats per minute
    uint16_t PrInterval;       // ms, 9999 when the P wave is missing or unusable
    int32_t RrMedian;          // samples
    uint16_t Reserved8;        // left 0 by the analysis (builders may store a P duration here)
    uint16_t QrsDuration;      // ms
    uint16_t QtInterval;       // ms
    uint16_t QtcInterval;      // ms
    uint16_t QrsPositions[59]; // samples of the analysed window, detection order, 0 after the last
    uint8_t Reserved134[82];
    uint16_t QrsCount;         // number of positions stored in QrsPositions
    int16_t PAxis;             // degrees, 9999 when unusable
    int16_t QrsAxis;           // degrees
    int16_t TAxis;             // degrees
    float RV5;                 // mV
    float SV1;                 // mV
    int32_t PDuration;         // ms
    int32_t Fiducials[6];      // P onset, P end, QRS onset, QRS end, T onset, T end (median-beat window)
};
static_assert(sizeof(GLOBALPAR) == 260);
static_assert(offsetof(GLOBALPAR, PrInterval) == 2);
static_assert(offsetof(GLOBALPAR, RrMedian) == 4);
static_assert(offsetof(GLOBALPAR, QrsDuration) == 10);
static_assert(offsetof(GLOBALPAR, QtcInterval) == 14);
static_assert(offsetof(GLOBALPAR, QrsPositions) == 16);
static_assert(offsetof(GLOBALPAR, QrsCount) == 216);
static_assert(offsetof(GLOBALPAR, PAxis) == 218);
static_assert(offsetof(GLOBALPAR, QrsAxis) == 220);
static_assert(offsetof(GLOBALPAR, TAxis) == 222);
static_assert(offsetof(GLOBALPAR, RV5) == 224);
static_assert(offsetof(GLOBALPAR, SV1) == 228);
static_assert(offsetof(GLOBALPAR, PDuration) == 232);
static_assert(offsetof(GLOBALPAR, Fiducials) == 236);

// Per-lead wave results (228 bytes, 57 four-byte words). Amplitudes in µV as f32, positions in
// samples of the median-beat window, durations in ms.
struct LEADRESULTPAR {
    float P1Amplitude;         // word 0
    int32_t P1PeakPosition;
    int32_t P1Start;
    int32_t P1End;
    int32_t P1Duration;
    float P2Amplitude;         // word 5
    int32_t P2PeakPosition;
    int32_t P2Start;
    int32_t P2End;
    int32_t P2Duration;
    float QAmplitude;          // word 10
    int32_t Reserved11[3];
    int32_t QDuration;
    float RAmplitude;          // word 15
    int32_t Reserved16[3];
    int32_t RDuration;
    float R2Amplitude;         // word 20 (R')
    int32_t Reserved21[3];
    int32_t R2Duration;
    float SAmplitude;          // word 25
    int32_t Reserved26[3];
    int32_t SDuration;
    float S2Amplitude;         // word 30 (S')
    int32_t Reserved31[3];
    int32_t S2Duration;
    float T1Amplitude;         // word 35
    int32_t T1AmplitudePosition;
    int32_t TOnset;
    int32_t T1End;
    int32_t T1Duration;        // left 0 by the analysis
    float T2Amplitude;         // word 40
    int32_t T2AmplitudePosition;
    int32_t T2Start;
    int32_t TEnd;
    int32_t T2Duration;        // left 0 by the analysis
    float TAmplitude;          // word 45: T amplitude above the T level
    int32_t Reserved46;
    uint16_t QrsOnset;         // word 47, low half
    uint16_t QrsEnd;           // word 47, high half
    int32_t Reserved48[2];
    int32_t RPeakTime;         // word 50, ms
    int32_t QrsArea;           // µV·ms / 1000
    float QrsBaseline;         // sample units
    float StAtJ;               // word 53, µV
    float StAtJ16;
    float StAtJ8;
    int32_t Reserved56;
};
static_assert(sizeof(LEADRESULTPAR) == 228);
static_assert(offsetof(LEADRESULTPAR, QAmplitude) == 4 * 10);
static_assert(offsetof(LEADRESULTPAR, QDuration) == 4 * 14);
static_assert(offsetof(LEADRESULTPAR, RAmplitude) == 4 * 15);
static_assert(offsetof(LEADRESULTPAR, SAmplitude) == 4 * 25);
static_assert(offsetof(LEADRESULTPAR, S2Duration) == 4 * 34);
static_assert(offsetof(LEADRESULTPAR, T1Amplitude) == 4 * 35);
static_assert(offsetof(LEADRESULTPAR, TEnd) == 4 * 43);
static_assert(offsetof(LEADRESULTPAR, TAmplitude) == 4 * 45);
static_assert(offsetof(LEADRESULTPAR, QrsOnset) == 4 * 47);
static_assert(offsetof(LEADRESULTPAR, RPeakTime) == 4 * 50);
static_assert(offsetof(LEADRESULTPAR, StAtJ) == 4 * 53);
static_assert(offsetof(LEADRESULTPAR, Reserved56) == 4 * 56);

// Per-beat parameters (84 bytes). Entry i describes the (i+2)-th detected complex; positions are
// samples of the analysed window.
struct EVERYBEATPAR {
    int32_t Reserved0[2];
    int32_t RrBefore;          // samples
    int32_t RrAfter;           // samples
    int32_t POnset;            // -9999 without a P wave
    int32_t PEnd;              // -9999 without a P wave
    int32_t PAxis;
    int32_t TOnset;
    int32_t TEnd;
    int32_t TAxis;
    int32_t QrsOnset;
    int32_t QrsEnd;
    int32_t QrsAxis;
    int32_t QrsDuration;       // samples
    int32_t Reserved14[7];
};
static_assert(sizeof(EVERYBEATPAR) == 84);
static_assert(offsetof(EVERYBEATPAR, RrBefore) == 8);
static_assert(offsetof(EVERYBEATPAR, QrsDuration) == 52);

// One published statement: a final statement code and 0 or a 12-bit lead mask
// (bit k = lead k in the order I, II, III, aVR, aVL, aVF, V1..V6).
struct RESTECG_STATEMENT {
    int32_t Code;
    int32_t Value;
};
static_assert(sizeof(RESTECG_STATEMENT) == 8);

inline constexpr int kRestEcgMaxLeads = 18;
inline constexpr int kRestEcgMedianSamples = 1500;
inline constexpr int kRestEcgStatementCount = 10;
inline constexpr int kRestEcgMinnesotaCount = 10;
inline constexpr int kRestEcgEveryBeatCount = 60;

// The fixed head of the record (everything before the samples). The samples follow at
// kRestEcgSampleOffset, lead-major: lead k holds SampleCount samples at 306980 + 2*k*SampleCount.
struct RESTECG_RECORD {
    uint8_t Head[120];            // carried: type mark, block size, type text, date and time
    uint8_t PatientTexts[128];    // carried
    uint8_t Sex;                  // in: 2 selects the female limits, anything else the male ones
    uint8_t AgeUnit;              // carried
    uint16_t AgeDays;             // in: age in days
    uint8_t PatientFields[1164];  // carried
    uint8_t QtFormula;            // in: QT correction formula selector
    uint8_t SuppressCodes;        // in: 1 removes the suppressed statement codes
    uint8_t PatientRest[318];     // carried
    uint32_t Resolution;          // in: sample counts per millivolt
    uint16_t Wave1740;            // carried
    uint16_t SampleRate;          // in: Hz
    uint16_t Wave1744;            // carried
    uint16_t Wave1746;            // carried
    uint16_t BaselineFilter;      // in: below 4 the analysis removes the baseline itself
    uint16_t Wave1750;            // carried
    uint16_t PaceMode;            // in: pulse detection 0, 1, 2 = sensitivity levels, 3 = off
    uint16_t Wave1754;            // carried
    int32_t SampleCount;          // in: samples per lead in the sample area
    uint16_t MedianSampleCount;   // carried: median-beat samples per lead the caller copies back
    uint8_t Wave1762[4];          // carried
    uint8_t LeadSet;              // in: 1, 2 = 15 leads, 3 = 16, 4 = 18, other = 12
    uint8_t WaveTexts[27];        // carried
    uint16_t StartSample;         // in: first sample of the analysed window
    uint8_t Reserved1796[16];
    GLOBALPAR Global;                                  // out
    uint8_t StoredResult[464];                         // carried
    RESTECG_STATEMENT Statements[kRestEcgStatementCount]; // out: code 0 ends the list
    uint16_t MinnesotaCodes[kRestEcgMinnesotaCount];   // out
    LEADRESULTPAR LeadResults[kRestEcgMaxLeads];       // out
    uint8_t Reserved6740[252980 - 6740];
    int16_t MedianBeats[kRestEcgMaxLeads][kRestEcgMedianSamples]; // out, record's sample scale
};

#pragma pack(pop)

inline constexpr std::size_t kRestEcgSampleOffset = 306980;
inline constexpr std::size_t kRestEcgRecordSizeSmall = 2466980;   // 18 leads x 60000 samples
inline constexpr std::size_t kRestEcgRecordSizeLarge = 11106980;  // 18 leads x 300000 samples
// The most samples per lead the analysis accepts: what the small record holds for 18 leads. The
// analysis cannot tell which of the two sizes it was given, so a larger count is refused rather
// than trusted (no caller passes more).
inline constexpr int32_t kRestEcgMaxSampleCount = 60000;

static_assert(sizeof(RESTECG_RECORD) == kRestEcgSampleOffset);
static_assert(offsetof(RESTECG_RECORD, Sex) == 248);
static_assert(offsetof(RESTECG_RECORD, AgeDays) == 250);
static_assert(offsetof(RESTECG_RECORD, QtFormula) == 1416);
static_assert(offsetof(RESTECG_RECORD, SuppressCodes) == 1417);
static_assert(offsetof(RESTECG_RECORD, Resolution) == 1736);
static_assert(offsetof(RESTECG_RECORD, SampleRate) == 1742);
static_assert(offsetof(RESTECG_RECORD, BaselineFilter) == 1748);
static_assert(offsetof(RESTECG_RECORD, PaceMode) == 1752);
static_assert(offsetof(RESTECG_RECORD, SampleCount) == 1756);
static_assert(offsetof(RESTECG_RECORD, MedianSampleCount) == 1760);
static_assert(offsetof(RESTECG_RECORD, LeadSet) == 1766);
static_assert(offsetof(RESTECG_RECORD, StartSample) == 1794);
static_assert(offsetof(RESTECG_RECORD, Global) == 1812);
static_assert(offsetof(RESTECG_RECORD, StoredResult) == 2072);
static_assert(offsetof(RESTECG_RECORD, Statements) == 2536);
static_assert(offsetof(RESTECG_RECORD, MinnesotaCodes) == 2616);
static_assert(offsetof(RESTECG_RECORD, LeadResults) == 2636);
static_assert(offsetof(RESTECG_RECORD, Reserved6740) == 6740);
static_assert(offsetof(RESTECG_RECORD, MedianBeats) == 252980);

// Samples of lead k of a record whose sample area holds n samples per lead.
inline int16_t* RestEcgLeadSamples(RESTECG_RECORD* record, int lead, int32_t n)
{
    return reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(record) + kRestEcgSampleOffset) +
           static_cast<std::ptrdiff_t>(lead) * n;
}
inline const int16_t* RestEcgLeadSamples(const RESTECG_RECORD* record, int lead, int32_t n)
{
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(record) + kRestEcgSampleOffset) +
           static_cast<std::ptrdiff_t>(lead) * n;
}

// Result codes of RestEcgAnalysis.
inline constexpr int kRestEcgAnalysed = 2;
inline constexpr int kRestEcgTooShort = 0;
inline constexpr int kRestEcgFailed = -1;

// Statement code of a rejected recording and the "not measured" marker.
inline constexpr int32_t kStatementCannotAnalyse = 982;
inline constexpr int kNotMeasured = 9999;

// Entries of EcgInterp, for callers that load it by name.
using RestEcgAnalysisFn = int (*)(RESTECG_RECORD* record, const int32_t* pacingChannel);
using GetEveryBeatParFn = int (*)(EVERYBEATPAR* beats, int* count);
using GetQrsAxisEXTFn = int (*)(const int16_t* leadI, const int16_t* leadIII, int onset, int end, int* axis);
