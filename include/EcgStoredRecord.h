// Blocks of the stored ECG record and of every record-library call.
//
// A stored record is, in this order: SEcgRecordHeader (88 bytes), the examination record
// (tagECGCheckList, 2560), the patient record (tagECGPatient, 2568), SEcgWaveSettings (120) and a
// body by record type (samples, template block, beat list, results). All integers little-endian.
//
// SEcgWaveSettings describes samples in memory too. The 32-bit record held the two sample-buffer
// pointers at +112 and +116; here those are 4-byte slots (0, never read) and the live buffers are
// the companion fields after the 120-byte image.
#pragma once

#include <EcgCheckList.h>
#include <EcgResult.h>

#include <cstddef>
#include <cstdint>

struct SEcgRecordHeader {
    uint32_t FormatWord;   // +0  device adapters set 0x04000000
    uint32_t RecordSize;   // +4  StoredRecordSize when the record was last parsed
    uint32_t RecordType;   // +8  EcgRecordType
    uint32_t Crc;          // +12 CRC of the 88 header bytes computed with this field 0
    uint8_t VcgFlag;       // +16 5 when a type-1 record carries the VCG result block
    uint8_t Reserved17[7];
    char Model[16];        // +24 device model text, NUL-terminated (for example "Mirel-WQ")
    char Maker[16];        // +40 maker text, NUL-terminated
    uint8_t Reserved56[32];
};

static_assert(sizeof(SEcgRecordHeader) == 88);
static_assert(offsetof(SEcgRecordHeader, Crc) == 12);
static_assert(offsetof(SEcgRecordHeader, VcgFlag) == 16);
static_assert(offsetof(SEcgRecordHeader, Model) == 24);
static_assert(offsetof(SEcgRecordHeader, Maker) == 40);

struct SEcgWaveSettings {
    // ---- the 120-byte image ----
    uint32_t Resolution;       // +0   A/D counts per millivolt (device value)
    uint16_t LeadSet;          // +4   lead-set code; the lead count follows from it
    uint16_t SampleRate;       // +6   Hz
    uint8_t ExtraLeads[16];    // +8   lead numbers of leads 13..18 (6 used; 12 V7 ... 24 Z)
    uint8_t RhythmLeads[3];    // +24  lead numbers of a rhythm recording's channels, 255 = absent
    uint8_t Reserved27[5];
    uint8_t Notch;             // +32  0 off, 1 50 Hz, 2 60 Hz (WQ/JZ: their own codes)
    uint8_t LowPass;           // +33  0..6: 250, 25, 35, 75, 100, 150, 250 Hz
    uint8_t HighPass;          // +34  0..6: 0.05, 0.01, 0.02, 0.02, 0.35, 0.5, 0.8 Hz
    uint8_t FilterCode4;       // +35  passed to the analysis record unchanged
    uint8_t Reserved36[3];
    uint8_t DeviceFlags;       // +39  raw device flag byte (WQ family)
    uint8_t LeadBytes[60];     // +40  per-lead device bytes (18 used)
    int16_t DeviceWord;        // +100 passed to the analysis record unchanged
    int16_t DeviceWord2;       // +102 read from Zubra records only
    int32_t SampleCount;       // +104 N: samples per lead
    uint32_t TemplateCount;    // +108 M: samples per lead of the second (template) block, 0 = none
    uint32_t SamplesSlot;      // +112 pointer slot of the 32-bit record; 0 here
    uint32_t TemplatesSlot;    // +116 pointer slot; 0 here
    // ---- in-memory companions (not part of the image) ----
    int16_t* Samples;          // lead-major samples, L x N; owned by the caller
    int16_t* Templates;        // lead-major second block, L x M; owned by the caller
};

inline constexpr std::size_t kEcgWaveSettingsImageSize = 120;

// Number of leads a lead-set code (SEcgWaveSettings::LeadSet) stands for: 1, 2, 5 = 15 leads,
// 3 = 16, 4 = 18, 6 and 11 = 3, 7 = 1, any other code 12.
constexpr int EcgLeadCountOfLeadSet(int leadSet)
{
    switch (leadSet) {
    case 1: case 2: case 5: return 15;
    case 3: return 16;
    case 4: return 18;
    case 6: case 11: return 3;
    case 7: return 1;
    default: return 12;
    }
}

static_assert(offsetof(SEcgWaveSettings, LeadSet) == 4);
static_assert(offsetof(SEcgWaveSettings, SampleRate) == 6);
static_assert(offsetof(SEcgWaveSettings, ExtraLeads) == 8);
static_assert(offsetof(SEcgWaveSettings, RhythmLeads) == 24);
static_assert(offsetof(SEcgWaveSettings, Notch) == 32);
static_assert(offsetof(SEcgWaveSettings, LowPass) == 33);
static_assert(offsetof(SEcgWaveSettings, HighPass) == 34);
static_assert(offsetof(SEcgWaveSettings, FilterCode4) == 35);
static_assert(offsetof(SEcgWaveSettings, DeviceFlags) == 39);
static_assert(offsetof(SEcgWaveSettings, LeadBytes) == 40);
static_assert(offsetof(SEcgWaveSettings, DeviceWord) == 100);
static_assert(offsetof(SEcgWaveSettings, DeviceWord2) == 102);
static_assert(offsetof(SEcgWaveSettings, SampleCount) == 104);
static_assert(offsetof(SEcgWaveSettings, TemplateCount) == 108);
static_assert(offsetof(SEcgWaveSettings, SamplesSlot) == 112);
static_assert(offsetof(SEcgWaveSettings, TemplatesSlot) + 4 == kEcgWaveSettingsImageSize);
static_assert(offsetof(SEcgWaveSettings, Samples) >= kEcgWaveSettingsImageSize);

// Rhythm block of RR and HRV records (11172 bytes). Device adapters fill the first 3720 bytes
// and the two words after them; the rest is reserved.
struct SEcgRhythmBlock {
    uint8_t Data[3720];
    int16_t Word3720;
    int16_t Word3722;
    uint8_t Reserved3724[11172 - 3724];
};

static_assert(sizeof(SEcgRhythmBlock) == 11172);
static_assert(offsetof(SEcgRhythmBlock, Word3722) == 3722);

// Offsets of the fixed blocks inside a stored record.
inline constexpr uint32_t kStoredExamOffset = 88;
inline constexpr uint32_t kStoredPatientOffset = 2648;
inline constexpr uint32_t kStoredWaveOffset = 5216;
inline constexpr uint32_t kStoredBodyOffset = 5336;
inline constexpr uint32_t kStoredRhythmSamplesOffset = 16508;  // RR/HRV samples after the rhythm block
inline constexpr uint32_t kVcgResultSize = 432;
inline constexpr uint32_t kStoredResultPartsSize = 260 + 128 + 32 + 4;  // measurements .. P

static_assert(kStoredExamOffset == sizeof(SEcgRecordHeader));
static_assert(kStoredPatientOffset == kStoredExamOffset + sizeof(tagECGCheckList));
static_assert(kStoredWaveOffset == kStoredPatientOffset + sizeof(tagECGPatient));
static_assert(kStoredBodyOffset == kStoredWaveOffset + kEcgWaveSettingsImageSize);
static_assert(kStoredRhythmSamplesOffset == kStoredBodyOffset + sizeof(SEcgRhythmBlock));
