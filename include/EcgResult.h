// The diagnosis result of an examination, tagECGResult.
//
// The record is an 876-byte image laid out as the 32-bit system had it (measurements at 16,
// statements at 276 ...), followed by the in-memory pointers. The image keeps 4-byte slots where
// the 32-bit record held pointers (+4 diagnosis text, +12 feature text, +440 per-beat buffer);
// in this build the slots are always 0 and the live pointers are the companion fields after the
// image (Diagnosis, Feature, BeatParams). Code never reads a pointer out of a slot.
//
// The same record is the results block of the stored ECG record (SEcgResults): a stored
// record's beat list (count, then 16-bit values ending with a 0) is the UTF-16 diagnosis text
// with DiagnosisLength as its count; the 16-pair statement table of the stored record is
// Statements followed by MoreStatements; the Minnesota block, the per-beat record count and the
// VCG result block follow. (The analysis blocks 1 to 4 of the 876-byte record are
// MoreStatements, MinnesotaCodes, MinnesotaReserved..BeatParamsSlot and VcgResult.)
//
// Ownership: the record and the buffers it points to belong to the caller. Before a result is
// fetched the caller points Diagnosis at 3072 and Feature at 1024 UTF-16 units (or null).
#pragma once

#include <RestEcgRecord.h>

#include <cstddef>
#include <cstdint>

// The measurement table of a result: the analysis' GLOBALPAR (260 bytes, same layout) under the
// names the result record uses. Intervals in ms; 9999 marks a value that was not measured.
struct tagECGMeasurements {
    int16_t Rate;               // +0   heart rate, beats per minute
    int16_t PRInterval;         // +2
    int32_t RRInterval;         // +4   median RR interval, samples
    int16_t PDuration;          // +8   (the device adapters store 9999)
    int16_t QRSDuration;        // +10
    int16_t QTInterval;         // +12
    int16_t QTcInterval;        // +14
    uint16_t QrsPositions[59];  // +16  QRS positions in detection order, 0 after the last
    uint8_t Reserved134[82];
    uint16_t QrsCount;          // +216 number of positions at +16 (exported as "Rnumber")
    int16_t PAxes;              // +218 degrees; 9999 when not measured
    int16_t QRSAxes;            // +220
    int16_t TAxes;              // +222
    float RV5;                  // +224 mV
    float SV1;                  // +228 mV
    int32_t PWaveDuration;      // +232
    int32_t Fiducials[6];       // +236 P onset, P end, QRS onset, QRS end, T onset, T end
};

static_assert(sizeof(tagECGMeasurements) == sizeof(GLOBALPAR));
static_assert(offsetof(tagECGMeasurements, RRInterval) == offsetof(GLOBALPAR, RrMedian));
static_assert(offsetof(tagECGMeasurements, QRSDuration) == offsetof(GLOBALPAR, QrsDuration));
static_assert(offsetof(tagECGMeasurements, QTcInterval) == offsetof(GLOBALPAR, QtcInterval));
static_assert(offsetof(tagECGMeasurements, QrsPositions) == offsetof(GLOBALPAR, QrsPositions));
static_assert(offsetof(tagECGMeasurements, QrsCount) == offsetof(GLOBALPAR, QrsCount));
static_assert(offsetof(tagECGMeasurements, PAxes) == offsetof(GLOBALPAR, PAxis));
static_assert(offsetof(tagECGMeasurements, TAxes) == offsetof(GLOBALPAR, TAxis));
static_assert(offsetof(tagECGMeasurements, RV5) == offsetof(GLOBALPAR, RV5));
static_assert(offsetof(tagECGMeasurements, SV1) == offsetof(GLOBALPAR, SV1));
static_assert(offsetof(tagECGMeasurements, PWaveDuration) == offsetof(GLOBALPAR, PDuration));
static_assert(offsetof(tagECGMeasurements, Fiducials) == offsetof(GLOBALPAR, Fiducials));

// One interpretation statement: statement code and its value (0, a lead mask or a grade).
struct EcgStatementPair {
    int32_t Code;
    int32_t Value;
};
static_assert(sizeof(EcgStatementPair) == sizeof(RESTECG_STATEMENT));

inline constexpr int32_t kEcgDiagnosisCapacity = 3072;  // UTF-16 units with the terminator
inline constexpr int32_t kEcgFeatureCapacity = 1024;    // UTF-16 units with the terminator
inline constexpr int32_t kEcgBeatParamCapacity = 120;   // per-beat records the workstation provides

struct tagECGResult {
    // ---- the 876-byte image ----
    int32_t DiagnosisLength;         // +0   UTF-16 units of the diagnosis text (stored record: beat count K)
    uint32_t DiagnosisSlot;          // +4   pointer slot of the 32-bit record; 0 here
    int32_t FeatureLength;           // +8   UTF-16 units of the feature text (not kept in stored records)
    uint32_t FeatureSlot;            // +12  pointer slot; 0 here
    tagECGMeasurements Measurements; // +16  measurement table (layout of GLOBALPAR)
    EcgStatementPair Statements[10]; // +276 the analysis statements (code 0 ends the list)
    EcgStatementPair MoreStatements[6];  // +356 pairs 11..16 of the stored statement table
    uint16_t MinnesotaCodes[10];     // +404 ten Minnesota codes
    uint8_t MinnesotaReserved[12];   // +424 rest of the 32-byte Minnesota block
    int32_t BeatParamCount;          // +436 number of per-beat records P
    uint32_t BeatParamsSlot;         // +440 pointer slot; 0 here
    uint8_t VcgResult[432];          // +444 VCG loop parameters (VCGPARA_OUT), carried unchanged
    // ---- in-memory companions (not part of the image) ----
    char16_t* Diagnosis;             // caller's diagnosis buffer (kEcgDiagnosisCapacity units) or null
    char16_t* Feature;               // caller's feature buffer (kEcgFeatureCapacity units) or null
    EVERYBEATPAR* BeatParams;        // caller's per-beat buffer (kEcgBeatParamCapacity records) or null
};

// Size of the fixed image (everything before the in-memory pointers).
inline constexpr std::size_t kEcgResultImageSize = 876;

static_assert(offsetof(tagECGResult, DiagnosisSlot) == 4);
static_assert(offsetof(tagECGResult, FeatureLength) == 8);
static_assert(offsetof(tagECGResult, FeatureSlot) == 12);
static_assert(offsetof(tagECGResult, Measurements) == 16);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, Rate) == 16);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, PRInterval) == 18);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, RRInterval) == 20);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, PDuration) == 24);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, QRSDuration) == 26);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, QTInterval) == 28);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, QTcInterval) == 30);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, QrsCount) == 232);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, PAxes) == 234);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, QRSAxes) == 236);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, TAxes) == 238);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, RV5) == 240);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, SV1) == 244);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(tagECGMeasurements, Fiducials) == 252);
static_assert(offsetof(tagECGResult, Statements) == 276);
static_assert(offsetof(tagECGResult, MoreStatements) == 356);
static_assert(offsetof(tagECGResult, MinnesotaCodes) == 404);
static_assert(offsetof(tagECGResult, MinnesotaReserved) == 424);
static_assert(offsetof(tagECGResult, BeatParamCount) == 436);
static_assert(offsetof(tagECGResult, BeatParamsSlot) == 440);
static_assert(offsetof(tagECGResult, VcgResult) == 444);
static_assert(offsetof(tagECGResult, VcgResult) + sizeof(tagECGResult::VcgResult) == kEcgResultImageSize);
static_assert(offsetof(tagECGResult, Diagnosis) >= kEcgResultImageSize);

// The results block of the stored ECG record is the diagnosis result record.
using SEcgResults = tagECGResult;
