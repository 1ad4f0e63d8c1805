// The Mirel device records and the device data stream, as the acquisition devices write them.
// All little-endian, no pointers; texts single-byte in the legacy code page. The record reader's
// converters and EcgSignal's device readers both read them through these layouts.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

inline constexpr int kMirelMaxFrames = 12000;

// Mirel-KF record (472932 bytes): head, patient and acquisition blocks laid out as ECGRECORD's,
// then leads 1-12 and 13-18 frame-interleaved, 12000 frames each.
struct MIRELKF_RECORD {
    uint8_t head[72];
    uint8_t patient[208];
    uint8_t acquisition[80];            // frameCount (u32) at record offset 292, at most 12000
    uint8_t unused360[39548];
    int16_t samples[kMirelMaxFrames][12];
    int16_t extraSamples[kMirelMaxFrames][6];
    uint8_t unused471908[1024];
};
inline constexpr std::size_t kMirelKfRecordSize = 472932;
inline constexpr std::size_t kMirelKfFrameCountOffset = 292;
static_assert(sizeof(MIRELKF_RECORD) == kMirelKfRecordSize);
static_assert(offsetof(MIRELKF_RECORD, patient) == 72);
static_assert(offsetof(MIRELKF_RECORD, acquisition) == 280);
static_assert(offsetof(MIRELKF_RECORD, samples) == 39908);
static_assert(offsetof(MIRELKF_RECORD, extraSamples) == 327908);
static_assert(offsetof(MIRELKF_RECORD, unused471908) == 471908);

// Mirel-KE record (220444 bytes): a 72-byte head, a short patient and acquisition block, then
// eight leads (I, II, V1..V6) frame-interleaved, 12000 frames.
struct MIRELKE_RECORD {
    uint8_t head[72];
    char patientId[32];
    char recordNumber[32];
    char patientName[32];
    uint8_t sex;
    uint8_t age;
    uint8_t reserved170[2];
    uint32_t birthDate;
    uint16_t height;
    uint16_t weight;
    uint32_t bloodPressure;
    uint8_t race;
    uint8_t patientFlag;
    uint8_t medication[4];              // ECGRECORD medication bytes at record offsets 219-222
    uint8_t symptom[4];                 // ECGRECORD symptom bytes at record offsets 239-242
    uint16_t patientWord;
    uint8_t reserved196[8];
    float millivoltsPerUnit;
    uint16_t acquisitionWord1;
    uint16_t sampleRate;
    uint8_t filterCode;
    uint8_t acquisitionWord2;
    uint8_t reserved214[2];
    uint32_t frameCount;                // at most 12000
    uint16_t templateCount;             // template frames at templates (at most 1000)
    uint16_t acquisitionWord3;
    uint16_t acquisitionWord4;
    uint8_t acquisitionBytes[3];        // ECGRECORD acquisitionBytes second, third, first
    uint8_t reserved229[3191];
    int16_t samples[kMirelMaxFrames][8];
    int16_t templates[1000][12];
    uint8_t reserved219420[1024];
};
inline constexpr std::size_t kMirelKeRecordSize = 220444;
inline constexpr std::size_t kMirelKeTemplateFrames = 1000;
static_assert(sizeof(MIRELKE_RECORD) == kMirelKeRecordSize);
static_assert(offsetof(MIRELKE_RECORD, patientId) == 72);
static_assert(offsetof(MIRELKE_RECORD, recordNumber) == 104);
static_assert(offsetof(MIRELKE_RECORD, patientName) == 136);
static_assert(offsetof(MIRELKE_RECORD, sex) == 168);
static_assert(offsetof(MIRELKE_RECORD, birthDate) == 172);
static_assert(offsetof(MIRELKE_RECORD, height) == 176);
static_assert(offsetof(MIRELKE_RECORD, bloodPressure) == 180);
static_assert(offsetof(MIRELKE_RECORD, race) == 184);
static_assert(offsetof(MIRELKE_RECORD, medication) == 186);
static_assert(offsetof(MIRELKE_RECORD, symptom) == 190);
static_assert(offsetof(MIRELKE_RECORD, patientWord) == 194);
static_assert(offsetof(MIRELKE_RECORD, millivoltsPerUnit) == 204);
static_assert(offsetof(MIRELKE_RECORD, acquisitionWord1) == 208);
static_assert(offsetof(MIRELKE_RECORD, sampleRate) == 210);
static_assert(offsetof(MIRELKE_RECORD, filterCode) == 212);
static_assert(offsetof(MIRELKE_RECORD, frameCount) == 216);
static_assert(offsetof(MIRELKE_RECORD, templateCount) == 220);
static_assert(offsetof(MIRELKE_RECORD, acquisitionWord4) == 224);
static_assert(offsetof(MIRELKE_RECORD, acquisitionBytes) == 226);
static_assert(offsetof(MIRELKE_RECORD, samples) == 3420);
static_assert(offsetof(MIRELKE_RECORD, templates) == 195420);
static_assert(offsetof(MIRELKE_RECORD, reserved219420) == 219420);

// The device data stream (191352 bytes): a six-byte signature, eight channels one after another,
// twelve one-beat templates, patient texts and the device's measurements.
inline constexpr int kDeviceStreamChannelSamples = 10240;
inline constexpr int kDeviceStreamBeatSamples = 1024;
struct DEVICE_STREAM {
    uint8_t signature[4];               // 0xFF, 0x00, 0xAA, 0x55
    char ok[2];                         // "OK"
    uint8_t carried6;
    uint8_t flags;                      // bit 7: the default rate is 960 rather than 800
    int16_t channels[8][kDeviceStreamChannelSamples];   // I, II, V1..V6
    int16_t beats[12][kDeviceStreamBeatSamples];        // I, II, III, aVR, aVL, aVF, V1..V6
    int16_t leadValues[12][56];
    uint8_t carried189768[4];
    uint8_t age;                        // years
    uint8_t sex;
    char patientId[32];
    char patientName[32];
    char patientText[32 + 826];
    int16_t measurements[64];
    int16_t furtherValues[256];
    char recordNumber[14];
    uint16_t sampleRate;                // 800, 960 or 1000; anything else is the default rate
};
inline constexpr std::size_t kDeviceStreamSize = 191352;
static_assert(sizeof(DEVICE_STREAM) == kDeviceStreamSize);
static_assert(offsetof(DEVICE_STREAM, channels) == 8);
static_assert(offsetof(DEVICE_STREAM, beats) == 163848);
static_assert(offsetof(DEVICE_STREAM, leadValues) == 188424);
static_assert(offsetof(DEVICE_STREAM, age) == 189772);
static_assert(offsetof(DEVICE_STREAM, sex) == 189773);
static_assert(offsetof(DEVICE_STREAM, patientId) == 189774);
static_assert(offsetof(DEVICE_STREAM, patientName) == 189806);
static_assert(offsetof(DEVICE_STREAM, patientText) == 189838);
static_assert(offsetof(DEVICE_STREAM, measurements) == 190696);
static_assert(offsetof(DEVICE_STREAM, furtherValues) == 190824);
static_assert(offsetof(DEVICE_STREAM, recordNumber) == 191336);
static_assert(offsetof(DEVICE_STREAM, sampleRate) == 191350);

#pragma pack(pop)
