// The three flat records that cross between EcgRecord and the GDT library GdtLink (GDT 2.10
// request and result files). Texts are legacy-code-page bytes, NUL-terminated within the field.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Request and answer texts (625 bytes).
struct SGdtTextFields {
    char NamePrefix[16];       // +0   3100
    char Title[16];            // +16  3104
    char Town[31];             // +32  3106
    char Street[29];           // +63  3107
    uint8_t InsuranceKind;     // +92  3108
    char NativeLanguage[61];   // +93  3628
    char SoftwareVendor[61];   // +154 0102 (of the request)
    char SoftwareName[61];     // +215 0103
    char SoftwareRelease[61];  // +276 0132
    char DeviceCode[7];        // +337 8402
    char TestId[21];           // +344 8410 (of the request)
    char CollectionDate[9];    // +365 8432
    char CollectionTime[7];    // +374 8439
    char ReportArchiveId[61];  // +381 6302
    char ReportFormat[61];     // +442 6303
    char ReportContent[61];    // +503 6304
    char ReportPath[61];       // +564 6305
};

// Record header (39 bytes).
struct SGdtRecordHeader {
    char RecordType[5];        // +0  8000, "6310" ...
    uint8_t Reserved5[6];
    char ReceiverId[9];        // +11 8315
    char SenderId[9];          // +20 8316
    uint8_t CharsetCode;       // +29 9206, 1..3
    char GdtVersion[6];        // +30 9218
    uint8_t Reserved36[3];
};

// Patient data and measurements (296 bytes).
struct SGdtPatientData {
    char Manufacturer[16];     // +0   0102
    uint8_t Reserved16[8];
    char DeviceModel[16];      // +24
    char PatientNumber[32];    // +40  3000
    char FirstName[32];        // +72  3102
    char LastName[32];         // +104 3101
    uint8_t Sex;               // +136 3110: 1 male, 2 female, 0 unknown
    uint8_t AgeUnit;           // +137 3
    uint16_t Age;              // +138
    uint32_t Reserved140;      // +140
    uint32_t BirthDate;        // +144 3103, packed date
    uint16_t Height;           // +148 3622, cm
    uint16_t Weight;           // +150 3623, kg
    uint32_t BloodPressure;    // +152
    char InsuranceNumber[32];  // +156 3105
    char Symptom[20];          // +188 6205
    char ReportDoctor[32];     // +208 8990
    int16_t Rate;              // +240
    int16_t PRInterval;        // +242
    int32_t RRInterval;        // +244
    int16_t PDuration;         // +248
    int16_t QRSDuration;       // +250
    int16_t QTInterval;        // +252
    int16_t QTcInterval;       // +254
    int16_t RNumber;           // +256
    int16_t PAxis;             // +258
    int16_t QRSAxis;           // +260
    int16_t TAxis;             // +262
    float RV5;                 // +264
    float SV1;                 // +268
    int32_t Fiducials[6];      // +272 P on/off, QRS on/off, T on/off
};
#pragma pack(pop)

static_assert(sizeof(SGdtTextFields) == 625);
static_assert(offsetof(SGdtTextFields, InsuranceKind) == 92);
static_assert(offsetof(SGdtTextFields, SoftwareVendor) == 154);
static_assert(offsetof(SGdtTextFields, DeviceCode) == 337);
static_assert(offsetof(SGdtTextFields, TestId) == 344);
static_assert(offsetof(SGdtTextFields, CollectionTime) == 374);
static_assert(offsetof(SGdtTextFields, ReportArchiveId) == 381);
static_assert(offsetof(SGdtTextFields, ReportPath) == 564);
static_assert(sizeof(SGdtRecordHeader) == 39);
static_assert(offsetof(SGdtRecordHeader, ReceiverId) == 11);
static_assert(offsetof(SGdtRecordHeader, SenderId) == 20);
static_assert(offsetof(SGdtRecordHeader, CharsetCode) == 29);
static_assert(offsetof(SGdtRecordHeader, GdtVersion) == 30);
static_assert(sizeof(SGdtPatientData) == 296);
static_assert(offsetof(SGdtPatientData, PatientNumber) == 40);
static_assert(offsetof(SGdtPatientData, Sex) == 136);
static_assert(offsetof(SGdtPatientData, BirthDate) == 144);
static_assert(offsetof(SGdtPatientData, InsuranceNumber) == 156);
static_assert(offsetof(SGdtPatientData, ReportDoctor) == 208);
static_assert(offsetof(SGdtPatientData, Rate) == 240);
static_assert(offsetof(SGdtPatientData, RNumber) == 256);
static_assert(offsetof(SGdtPatientData, RV5) == 264);
static_assert(offsetof(SGdtPatientData, Fiducials) == 272);

// Results of GdtLink's exports (the integers the entries return).
inline constexpr int32_t kGdtDone = 0;              // read or written
inline constexpr int32_t kGdtNoFile = -1;           // cannot open / cannot write
inline constexpr int32_t kGdtNullRecord = 1;        // a record pointer is null
inline constexpr int32_t kGdtNoRecordType = 2;      // load: no request record; save: type not 6300/6310
inline constexpr int32_t kGdtMalformed = 3;         // load: length disagrees with 8100 or a line is malformed
inline constexpr int32_t kGdtBadReceiverId = 3;     // save: receiver id empty or over 8 characters
inline constexpr int32_t kGdtBadSenderId = 4;       // save: sender id empty or over 8 characters

// Exports of GdtLink (paths and ids in the legacy code page).
// LoadGDTFile: -1 cannot open, 1 a record is null, 2 no request record, 3 length disagrees
// with field 8100 (or a line is malformed), 0 read.
using LoadGdtFileFn = int32_t (*)(const char* path, const char* receiverId, const char* senderId,
                                  SGdtPatientData* patient, SGdtRecordHeader* header, SGdtTextFields* texts);
// SaveGDTFile: -1 cannot write, 1 a record is null, 2 record type not 6300/6310, 3 receiver id
// empty or over 8 characters, 4 sender id likewise, 0 written.
using SaveGdtFileFn = int32_t (*)(const char* path, const char* diagnosis, const SGdtPatientData* patient,
                                  const SGdtRecordHeader* header, const SGdtTextFields* texts);
