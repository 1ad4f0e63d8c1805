// ECGRECORD: the flat exchange record of one resting (or short multichannel) examination between
// the workstation, the older resting-analysis entry (restcore), the special-analysis libraries and
// the plug-ins. 10870740 bytes, no pointers, little-endian; the whole image is also the file form.
// Texts are zero-terminated single-byte strings in the legacy code page (no terminator when full).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

inline constexpr int kEcgRecordMaxFrames = 300000;
inline constexpr int kEcgRecordLeads = 12;
inline constexpr int kEcgRecordExtraLeads = 6;
inline constexpr int kEcgRecordMedianFrames = 1500;
inline constexpr int kEcgRecordStatementCount = 50;
inline constexpr int kEcgRecordBeatCount = 120;
inline constexpr int kEcgRecordLeadRecordCount = 18;
inline constexpr uint32_t kEcgRecordKindEcg = 0x45434730;   // "0GCE" on disk
inline constexpr uint32_t kEcgRecordKindVcg = 0x56434730;   // "0GCV" on disk
inline constexpr std::size_t kEcgRecordSize = 10870740;

// One interpretation statement: code and value (a lead mask or 0); code 0 ends the list.
struct ECGRECORD_STATEMENT {
    int32_t code;
    int32_t value;
};
static_assert(sizeof(ECGRECORD_STATEMENT) == 8);

// One entry of the beat table (84 bytes). Positions are frames relative to the start frame of the
// analysis call; 0 or less marks an absent point.
struct ECGRECORD_BEAT {
    int32_t reserved0[2];
    int32_t rrBefore;       // frames
    int32_t rrAfter;        // frames
    int32_t pOnset;         // -9999 without a P wave
    int32_t pEnd;           // -9999 without a P wave
    int32_t analysisValue24;
    int32_t tOnset;
    int32_t tEnd;
    int32_t analysisValue36;
    int32_t qrsOnset;
    int32_t qrsEnd;
    int32_t analysisValue48;
    int32_t qrsWidth;       // frames
    int32_t reserved56[7];
};
static_assert(sizeof(ECGRECORD_BEAT) == 84);
static_assert(offsetof(ECGRECORD_BEAT, rrBefore) == 8);
static_assert(offsetof(ECGRECORD_BEAT, tEnd) == 32);
static_assert(offsetof(ECGRECORD_BEAT, qrsOnset) == 40);
static_assert(offsetof(ECGRECORD_BEAT, qrsWidth) == 52);

// Examination texts (448 bytes).
struct ECGRECORD_TEXTS {
    char outpatientNo[32];
    char hospitalizedNo[32];
    char ward[16];
    char bedNo[16];
    char address[128];
    char phone[16];
    uint8_t reserved240[32];
    char adviceDept[32];
    char adviceDoctor[32];
    char reportDoctor[32];
    char collectDoctor[32];
    char furtherText[32];   // imported into the examination record, shown by no report
    uint8_t reserved432[16];
};
static_assert(sizeof(ECGRECORD_TEXTS) == 448);

struct ECGRECORD {
    // Head.
    uint32_t kind;                  // kEcgRecordKindEcg or kEcgRecordKindVcg; readers do not test it
    uint32_t recordSize;            // kEcgRecordSize
    char deviceName[16];
    uint32_t examDate;              // year << 16 | month << 8 | day
    uint32_t examTime;              // hour << 16 | minute << 8 | second
    char makerName[24];
    uint8_t reserved56[16];

    // Patient.
    char patientId[32];
    char recordNumber[32];
    char patientName[64];           // given name, one blank, family name
    uint8_t sex;                    // 1 male, 0 female, 2 not given
    uint8_t age;                    // in the unit of ageUnit
    uint8_t ageUnit;                // 'Y', 'M', 'W' or 'D'
    uint8_t reserved203;
    uint32_t birthDate;             // packed as examDate, 0 when not given
    uint16_t height;
    uint16_t weight;
    uint32_t bloodPressure;         // carried unchanged
    uint8_t race;
    uint8_t patientFlag;            // carried unchanged
    char medication[20];            // the resting analysis reads byte 1 (record offset 219) as a code
    char symptom[20];
    uint16_t patientWord;           // carried unchanged
    uint16_t ageDays;
    uint16_t pacemaker;             // 1 with a pacemaker
    uint8_t reserved264[16];

    // Acquisition.
    uint32_t countsPerMillivolt;    // sample units per mV
    uint16_t acquisitionWord1;      // carried unchanged
    uint16_t sampleRate;            // Hz
    uint16_t filterWord;            // packed filter settings (EcgFilterWord below)
    uint16_t acquisitionWord2;      // carried unchanged
    uint32_t frameCount;            // frames in samples and extraSamples, at most 300000; compared signed
    uint16_t medianLength;          // samples per lead in the median-beat areas, at most 1500
    uint16_t acquisitionWord3;
    uint16_t acquisitionWord4;
    uint8_t leadSet;                // 0 = the twelve standard leads
    uint8_t extraLeadCodes[6];      // leads 13..18
    uint8_t acquisitionBytes[3];
    uint8_t acquisitionTail[18];
    uint8_t reserved330[30];

    // Results of the resting analysis.
    uint8_t measurements[752];      // global measurements, the analysis' own arrangement
    ECGRECORD_STATEMENT statements[kEcgRecordStatementCount];
    uint16_t analysisFlags[10];     // the resting analysis writes its first ten Minnesota codes here
    uint8_t leadRecords[kEcgRecordLeadRecordCount][228];  // byte 224 is 1 when filled
    int16_t medianBeats[kEcgRecordMedianFrames][kEcgRecordLeads];

    // Samples, frame-interleaved: I, II, III, aVR, aVL, aVF, V1..V6; then leads 13..18.
    int16_t samples[kEcgRecordMaxFrames][kEcgRecordLeads];
    int16_t extraSamples[kEcgRecordMaxFrames][kEcgRecordExtraLeads];

    ECGRECORD_BEAT beatTable[kEcgRecordBeatCount];
    int16_t extraMedianBeats[kEcgRecordMedianFrames][kEcgRecordExtraLeads];
    ECGRECORD_TEXTS texts;
    uint8_t reserved10870164[64];
    uint8_t reserved10870228[512];
};

#pragma pack(pop)

static_assert(sizeof(ECGRECORD) == kEcgRecordSize);
static_assert(offsetof(ECGRECORD, deviceName) == 8);
static_assert(offsetof(ECGRECORD, examDate) == 24);
static_assert(offsetof(ECGRECORD, makerName) == 32);
static_assert(offsetof(ECGRECORD, patientId) == 72);
static_assert(offsetof(ECGRECORD, recordNumber) == 104);
static_assert(offsetof(ECGRECORD, patientName) == 136);
static_assert(offsetof(ECGRECORD, sex) == 200);
static_assert(offsetof(ECGRECORD, age) == 201);
static_assert(offsetof(ECGRECORD, ageUnit) == 202);
static_assert(offsetof(ECGRECORD, birthDate) == 204);
static_assert(offsetof(ECGRECORD, height) == 208);
static_assert(offsetof(ECGRECORD, bloodPressure) == 212);
static_assert(offsetof(ECGRECORD, race) == 216);
static_assert(offsetof(ECGRECORD, medication) == 218);
static_assert(offsetof(ECGRECORD, symptom) == 238);
static_assert(offsetof(ECGRECORD, patientWord) == 258);
static_assert(offsetof(ECGRECORD, ageDays) == 260);
static_assert(offsetof(ECGRECORD, pacemaker) == 262);
static_assert(offsetof(ECGRECORD, countsPerMillivolt) == 280);
static_assert(offsetof(ECGRECORD, sampleRate) == 286);
static_assert(offsetof(ECGRECORD, filterWord) == 288);
static_assert(offsetof(ECGRECORD, frameCount) == 292);
static_assert(offsetof(ECGRECORD, medianLength) == 296);
static_assert(offsetof(ECGRECORD, leadSet) == 302);
static_assert(offsetof(ECGRECORD, extraLeadCodes) == 303);
static_assert(offsetof(ECGRECORD, acquisitionBytes) == 309);
static_assert(offsetof(ECGRECORD, acquisitionTail) == 312);
static_assert(offsetof(ECGRECORD, measurements) == 360);
static_assert(offsetof(ECGRECORD, statements) == 1112);
static_assert(offsetof(ECGRECORD, analysisFlags) == 1512);
static_assert(offsetof(ECGRECORD, leadRecords) == 1532);
static_assert(offsetof(ECGRECORD, medianBeats) == 5636);
static_assert(offsetof(ECGRECORD, samples) == 41636);
static_assert(offsetof(ECGRECORD, extraSamples) == 7241636);
static_assert(offsetof(ECGRECORD, beatTable) == 10841636);
static_assert(offsetof(ECGRECORD, extraMedianBeats) == 10851716);
static_assert(offsetof(ECGRECORD, texts) == 10869716);
static_assert(offsetof(ECGRECORD, reserved10870164) == 10870164);
static_assert(offsetof(ECGRECORD, reserved10870228) == 10870228);

// Offsets inside the 752-byte measurements block as the resting analysis writes them.
inline constexpr std::size_t kEcgMeasHeartRate = 0;     // i16
inline constexpr std::size_t kEcgMeasPr = 2;            // i16, 9999 when not measured
inline constexpr std::size_t kEcgMeasRrMedian = 4;      // i16
inline constexpr std::size_t kEcgMeasQrs = 6;           // i16
inline constexpr std::size_t kEcgMeasQt = 8;            // i16
inline constexpr std::size_t kEcgMeasQtc = 10;          // i16
inline constexpr std::size_t kEcgMeasPAxis = 734;       // i16, 9999 when not measured
inline constexpr std::size_t kEcgMeasQrsAxis = 736;     // i16
inline constexpr std::size_t kEcgMeasTAxis = 738;       // i16
inline constexpr std::size_t kEcgMeasRV5 = 740;         // f32, mV
inline constexpr std::size_t kEcgMeasSV1 = 744;         // f32, mV

// The filter word: bits 0-1 first code, 2-4 second, 5-7 third (stored transposed: 1..3 <-> 4..6),
// 8-15 a further one-byte setting.
struct EcgFilterSettings {
    int first = 0;
    int second = 0;
    int third = 0;
    int further = 0;
};

inline int EcgFilterSwapThird(int v)
{
    if (v >= 1 && v <= 3) {
        return v + 3;
    }
    if (v >= 4 && v <= 6) {
        return v - 3;
    }
    return v;
}

inline uint16_t PackEcgFilterWord(const EcgFilterSettings& s)
{
    return static_cast<uint16_t>((s.first & 3) | ((s.second & 7) << 2) | ((EcgFilterSwapThird(s.third) & 7) << 5) |
                                 ((s.further & 0xFF) << 8));
}

inline EcgFilterSettings UnpackEcgFilterWord(uint16_t w)
{
    EcgFilterSettings s;
    s.first = w & 3;
    s.second = (w >> 2) & 7;
    s.third = EcgFilterSwapThird((w >> 5) & 7);
    s.further = (w >> 8) & 0xFF;
    return s;
}
