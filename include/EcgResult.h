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

#include <EcgMeasurements.h>

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kEcgDiagnosisCapacity = 3072;  // UTF-16 units with the terminator
inline constexpr int32_t kEcgFeatureCapacity = 1024;    // UTF-16 units with the terminator
inline constexpr int32_t kEcgBeatParamCapacity = 120;   // per-beat records the workstation provides

struct tagECGResult {
    // ---- the 876-byte image ----
    int32_t DiagnosisLength;         // +0   UTF-16 units of the diagnosis text (stored record: beat count K)
    uint32_t DiagnosisSlot;          // +4   pointer slot of the 32-bit record; 0 here
    int32_t FeatureLength;           // +8   UTF-16 units of the feature text (not kept in stored records)
    uint32_t FeatureSlot;            // +12  pointer slot; 0 here
    GLOBALPAR Measurements;          // +16  measurement table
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
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, Rate) == 16);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, PRInterval) == 18);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, RRInterval) == 20);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, PDuration) == 24);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, QRSDuration) == 26);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, QTInterval) == 28);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, QTcInterval) == 30);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, QrsCount) == 232);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, PAxes) == 234);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, QRSAxes) == 236);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, TAxes) == 238);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, RV5) == 240);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, SV1) == 244);
static_assert(offsetof(tagECGResult, Measurements) + offsetof(GLOBALPAR, Fiducials) == 252);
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
