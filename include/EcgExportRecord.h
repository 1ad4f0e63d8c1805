// The flat export record of one examination (919124 bytes), handed from EcgRecord to the
// annotated-ECG writer library AecgWriter and read by the DICOM writer. Its byte layout is the
// interface between the two libraries and is fixed. Texts are NUL-terminated in the legacy code
// page, cut to their field. Packed dates: year << 16 | month << 8 | day; packed times:
// hour << 16 | minute << 8 | second.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kExportBeatSlots = 18;
inline constexpr std::size_t kExportBeatSamples = 1500;
inline constexpr std::size_t kExportRhythmBytes = 864000;
inline constexpr std::size_t kExportRhythmSamples = kExportRhythmBytes / 2;  // all leads together

#pragma pack(push, 1)
struct SEcgExportRecord {
    uint32_t CheckDate;          // +0    examination date, packed
    uint32_t CheckTime;          // +4    examination time (end of the recording), packed
    char Manufacturer[16];       // +8
    uint8_t Reserved24[8];       // +24
    char DeviceModel[16];        // +32
    char MedicalRecordNo[32];    // +48   subject id
    char FirstName[32];          // +80   given name
    char LastName[32];           // +112  family name
    uint8_t Sex;                 // +144  1 male, 2 female, other unknown
    uint8_t AgeUnit;             // +145  3 (days)
    uint16_t Age;                // +146  days
    uint32_t Reserved148;        // +148
    uint32_t BirthDate;          // +152  packed, 0 unknown
    uint16_t Height;             // +156  as the patient record holds it (tenths of a centimetre)
    uint16_t Weight;             // +158  tenths of a kilogram
    uint32_t BloodPressure;      // +160  systolic << 16 | diastolic, mmHg
    uint8_t Race;                // +164
    uint8_t Reserved165;         // +165
    uint16_t Pacemaker;          // +166
    char HospitalName[64];       // +168
    char AdviceDept[32];         // +232
    char AdviceDoctor[32];       // +264
    char RefPhysician[32];       // +296
    char CollectDoctor[32];      // +328  technician
    char DeviceId[32];           // +360
    char BedNo[32];              // +392
    uint8_t Reserved424[32];     // +424
    char DrugTherapy[512];       // +456
    char PatientNo[32];          // +968
    char DeviceNo[32];           // +1000
    int16_t HeartRate;           // +1032 bpm; 0: no measurements
    int16_t PRInterval;          // +1034 ms
    uint32_t RRInterval;         // +1036 ms
    int16_t PDuration;           // +1040 ms
    int16_t QRSDuration;         // +1042 ms
    int16_t QTInterval;          // +1044 ms
    int16_t QTcInterval;         // +1046 ms
    int16_t PAxis;               // +1048 degrees
    int16_t QRSAxis;             // +1050 degrees
    int16_t TAxis;               // +1052 degrees
    uint8_t Reserved1054[2];     // +1054
    float RV5;                   // +1056 mV
    float SV1;                   // +1060 mV
    int32_t POnset;              // +1064 ms
    int32_t POffset;             // +1068
    int32_t QRSOnset;            // +1072
    int32_t QRSOffset;           // +1076
    int32_t TOnset;              // +1080
    int32_t TOffset;             // +1084
    uint32_t AdcPerMv;           // +1088 sample units per millivolt
    uint16_t SampleRate;         // +1092 Hz
    uint16_t NotchCode;          // +1094 0 off, 1 50 Hz, 2 60 Hz
    uint16_t LowPassCode;        // +1096
    uint16_t HighPassCode;       // +1098
    uint16_t WaveByte35;         // +1100 copied, read by no writer
    uint16_t PaperSpeedCode;     // +1102 never filled (0)
    uint16_t GainCode;           // +1104
    uint8_t LeadSet;             // +1106 0 = 12 leads, 1 = 15 leads, 4 = 18 leads
    uint8_t ExtraLeadCodes[6];   // +1107 lead codes of leads 13 to 18
    uint8_t Reserved1113[3];     // +1113
    uint32_t RhythmSamples;      // +1116 samples per lead of RhythmWave
    uint16_t BeatSamples;        // +1120 samples per lead of BeatWave
    int16_t BeatWave[kExportBeatSlots][kExportBeatSamples];  // +1122
    int16_t RhythmWave[kExportRhythmSamples];                // +55122 lead-major
    uint8_t Reserved919122[2];   // +919122
};
#pragma pack(pop)

static_assert(sizeof(SEcgExportRecord) == 919124);
static_assert(offsetof(SEcgExportRecord, Manufacturer) == 8);
static_assert(offsetof(SEcgExportRecord, DeviceModel) == 32);
static_assert(offsetof(SEcgExportRecord, MedicalRecordNo) == 48);
static_assert(offsetof(SEcgExportRecord, FirstName) == 80);
static_assert(offsetof(SEcgExportRecord, LastName) == 112);
static_assert(offsetof(SEcgExportRecord, Sex) == 144);
static_assert(offsetof(SEcgExportRecord, Age) == 146);
static_assert(offsetof(SEcgExportRecord, BirthDate) == 152);
static_assert(offsetof(SEcgExportRecord, Height) == 156);
static_assert(offsetof(SEcgExportRecord, BloodPressure) == 160);
static_assert(offsetof(SEcgExportRecord, Race) == 164);
static_assert(offsetof(SEcgExportRecord, Pacemaker) == 166);
static_assert(offsetof(SEcgExportRecord, HospitalName) == 168);
static_assert(offsetof(SEcgExportRecord, AdviceDept) == 232);
static_assert(offsetof(SEcgExportRecord, CollectDoctor) == 328);
static_assert(offsetof(SEcgExportRecord, BedNo) == 392);
static_assert(offsetof(SEcgExportRecord, DrugTherapy) == 456);
static_assert(offsetof(SEcgExportRecord, PatientNo) == 968);
static_assert(offsetof(SEcgExportRecord, DeviceNo) == 1000);
static_assert(offsetof(SEcgExportRecord, HeartRate) == 1032);
static_assert(offsetof(SEcgExportRecord, RRInterval) == 1036);
static_assert(offsetof(SEcgExportRecord, PDuration) == 1040);
static_assert(offsetof(SEcgExportRecord, TAxis) == 1052);
static_assert(offsetof(SEcgExportRecord, RV5) == 1056);
static_assert(offsetof(SEcgExportRecord, POnset) == 1064);
static_assert(offsetof(SEcgExportRecord, TOffset) == 1084);
static_assert(offsetof(SEcgExportRecord, AdcPerMv) == 1088);
static_assert(offsetof(SEcgExportRecord, SampleRate) == 1092);
static_assert(offsetof(SEcgExportRecord, NotchCode) == 1094);
static_assert(offsetof(SEcgExportRecord, PaperSpeedCode) == 1102);
static_assert(offsetof(SEcgExportRecord, GainCode) == 1104);
static_assert(offsetof(SEcgExportRecord, LeadSet) == 1106);
static_assert(offsetof(SEcgExportRecord, ExtraLeadCodes) == 1107);
static_assert(offsetof(SEcgExportRecord, RhythmSamples) == 1116);
static_assert(offsetof(SEcgExportRecord, BeatSamples) == 1120);
static_assert(offsetof(SEcgExportRecord, BeatWave) == 1122);
static_assert(offsetof(SEcgExportRecord, RhythmWave) == 55122);

// The annotated-ECG writer entry of AecgWriter: record, encoding selector (0 GB2312,
// 2 windows-1251, other ISO-8859-1), output path and diagnosis text (legacy code page, may be
// null). 0 written, -1 refused or failed (a line naming the check that refused goes to stderr).
inline constexpr int32_t kAecgWritten = 0;
inline constexpr int32_t kAecgRefused = -1;
using AecgWriterFn = int32_t (*)(const SEcgExportRecord* record, int32_t encoding, const char* path,
                                 const char* diagnosis);

// Filter texts of the export files, in hertz, by the filter codes of the wave settings (the
// same meaning the workstation shows in its filter caption). Codes outside give an empty text.
inline constexpr const char* kExportLowPassText[7] = {"250", "25", "35", "75", "100", "150", "250"};
inline constexpr const char* kExportHighPassText[7] = {"0.05", "0.01", "0.02", "0.02", "0.35", "0.5", "0.8"};
inline constexpr const char* kExportNotchText[3] = {"", "50", "60"};

inline const char* ExportFilterText(const char* const* table, unsigned size, unsigned code)
{
    return code < size ? table[code] : "";
}
