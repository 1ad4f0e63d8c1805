// The workstation's examination, patient and recorder-settings records.
//
// These records are stored whole inside stored ECG records (examination block at file offset 88,
// patient block at 2648) and exchanged between every module of the system, so their byte layout
// is fixed: fixed-width fields, UTF-16 texts as char16_t arrays, natural alignment. A text[N]
// field holds at most N - 1 characters and a terminating zero. A new record is all zero.
#pragma once

#include <QuentaExport.h>

#include <cstddef>
#include <cstdint>

// Date and time of day in one 64-bit value: the high 32 bits hold the date
// (year << 16) | (month << 8) | day, the low 32 bits the time (hour << 16) | (minute << 8) | second.
// 0 means no date.
using PackedDateTime = uint64_t;

// Kinds of examination recording files (the record type of a stored ECG record).
enum EcgRecordType : int32_t {
    EcgRecordType_Ecg = 1,  // ".ECG" resting ECG
    EcgRecordType_Rr = 2,   // ".RR"  rhythm recording
    EcgRecordType_Vcg = 5,  // ".VCG" vectorcardiogram
    EcgRecordType_Vlp = 6,  // ".VLP" late potentials
    EcgRecordType_Hrv = 7,  // ".HRV" heart-rate variability
};

// The examination record (2560 bytes).
struct tagECGCheckList {
    char16_t ApplicationId[64];     // +0    server id of the application
    uint8_t Pacemaker;              // +128  0 or 1
    uint8_t CheckItem;              // +129  examination type: 0 12-lead, 1 15-lead, 2 12-lead + VCG,
                                    //       3 16-lead, 4 18-lead, 5 VCG, 6 VLP, 7 HRV, 8 rhythm,
                                    //       9 Holter, 10 ABP, 11 3-lead
    uint8_t ApplicationType;        // +130
    uint8_t MedicalType;            // +131
    uint8_t DataSrc;                // +132
    uint8_t PrintStatus;            // +133  0 not printed
    uint8_t Reserved134[2];
    PackedDateTime CollectTime;     // +136  time of acquisition
    PackedDateTime ReportTime;      // +144
    PackedDateTime PrintDate;       // +152
    PackedDateTime AdviceTime;      // +160
    PackedDateTime AppointmentTime; // +168
    uint32_t State;                 // +176  1 checked ... 10 referral
    uint32_t DeviceType;            // +180
    char16_t HospitalizedNo[32];    // +184
    char16_t OutpatientNo[32];      // +248
    char16_t MedicalRecordNo[32];   // +312
    char16_t MedicareNo[32];        // +376
    char16_t Ward[32];              // +440
    char16_t BedNo[32];             // +504
    char16_t PatientNo[32];         // +568
    char16_t HospitalName[64];      // +632
    uint32_t HospitalId;            // +760
    char16_t AdviceDept[32];        // +764
    char16_t AdviceDoctor[32];      // +828
    char16_t ReportDoctor[32];      // +892
    char16_t RefPhysician[32];      // +956
    char16_t CollectDoctor[32];     // +1020
    uint32_t AdviceDoctorID;        // +1084
    char16_t AdviceNo[64];          // +1088
    char16_t DeviceId[64];          // +1216
    char16_t UserDef1[32];          // +1344
    char16_t UserDef2[32];          // +1408
    char16_t UserDef3[32];          // +1472
    char16_t ClinicalInfo[256];     // +1536
    char16_t Remark[128];           // +2048
    char16_t ExtraText[64];         // +2304 text area after Remark; filled from some device records
    PackedDateTime UploadTime;      // +2432
    uint32_t EmergencyLevel;        // +2440
    int16_t DBP;                    // +2444 diastolic blood pressure
    int16_t SBP;                    // +2446 systolic blood pressure
    float BG;                       // +2448 blood glucose
    uint8_t Reserved2452[108];
};

static_assert(sizeof(tagECGCheckList) == 2560);
static_assert(offsetof(tagECGCheckList, Pacemaker) == 128);
static_assert(offsetof(tagECGCheckList, CheckItem) == 129);
static_assert(offsetof(tagECGCheckList, ApplicationType) == 130);
static_assert(offsetof(tagECGCheckList, DataSrc) == 132);
static_assert(offsetof(tagECGCheckList, PrintStatus) == 133);
static_assert(offsetof(tagECGCheckList, CollectTime) == 136);
static_assert(offsetof(tagECGCheckList, ReportTime) == 144);
static_assert(offsetof(tagECGCheckList, PrintDate) == 152);
static_assert(offsetof(tagECGCheckList, AdviceTime) == 160);
static_assert(offsetof(tagECGCheckList, AppointmentTime) == 168);
static_assert(offsetof(tagECGCheckList, State) == 176);
static_assert(offsetof(tagECGCheckList, DeviceType) == 180);
static_assert(offsetof(tagECGCheckList, HospitalizedNo) == 184);
static_assert(offsetof(tagECGCheckList, OutpatientNo) == 248);
static_assert(offsetof(tagECGCheckList, MedicalRecordNo) == 312);
static_assert(offsetof(tagECGCheckList, MedicareNo) == 376);
static_assert(offsetof(tagECGCheckList, Ward) == 440);
static_assert(offsetof(tagECGCheckList, BedNo) == 504);
static_assert(offsetof(tagECGCheckList, PatientNo) == 568);
static_assert(offsetof(tagECGCheckList, HospitalName) == 632);
static_assert(offsetof(tagECGCheckList, HospitalId) == 760);
static_assert(offsetof(tagECGCheckList, AdviceDept) == 764);
static_assert(offsetof(tagECGCheckList, AdviceDoctor) == 828);
static_assert(offsetof(tagECGCheckList, ReportDoctor) == 892);
static_assert(offsetof(tagECGCheckList, RefPhysician) == 956);
static_assert(offsetof(tagECGCheckList, CollectDoctor) == 1020);
static_assert(offsetof(tagECGCheckList, AdviceDoctorID) == 1084);
static_assert(offsetof(tagECGCheckList, AdviceNo) == 1088);
static_assert(offsetof(tagECGCheckList, DeviceId) == 1216);
static_assert(offsetof(tagECGCheckList, UserDef1) == 1344);
static_assert(offsetof(tagECGCheckList, UserDef2) == 1408);
static_assert(offsetof(tagECGCheckList, UserDef3) == 1472);
static_assert(offsetof(tagECGCheckList, ClinicalInfo) == 1536);
static_assert(offsetof(tagECGCheckList, Remark) == 2048);
static_assert(offsetof(tagECGCheckList, ExtraText) == 2304);
static_assert(offsetof(tagECGCheckList, UploadTime) == 2432);
static_assert(offsetof(tagECGCheckList, EmergencyLevel) == 2440);
static_assert(offsetof(tagECGCheckList, DBP) == 2444);
static_assert(offsetof(tagECGCheckList, SBP) == 2446);
static_assert(offsetof(tagECGCheckList, BG) == 2448);

// One row of the case lists: the examination record followed by display fields (3144 bytes).
struct ECGCheckListEx : tagECGCheckList {
    char16_t CollectTimeText[32];      // +2560
    char16_t ReportTimeText[32];       // +2624
    char16_t PrintDateText[32];        // +2688
    char16_t AdviceTimeText[32];       // +2752
    char16_t UploadTimeText[32];       // +2816
    char16_t AppointmentTimeText[32];  // +2880
    char16_t AgeText[32];              // +2944
    char16_t PatientName[64];          // +3008
    uint8_t Sex;                       // +3136 as tagECGPatient::Sex
    uint8_t Reserved3137[7];
};

static_assert(sizeof(ECGCheckListEx) == 3144);
static_assert(sizeof(tagECGCheckList) + 7 * 64 + 128 + 8 == sizeof(ECGCheckListEx),
              "display fields follow the examination record without a gap");

// The patient record (2568 bytes).
struct tagECGPatient {
    char16_t PatientId[64];     // +0
    char16_t IdNum[32];         // +128
    char16_t FirstName[32];     // +192
    char16_t LastName[32];      // +256
    char16_t Address[128];      // +320
    char16_t Email[64];         // +576
    char16_t Nation[32];        // +704
    char16_t IDNo[32];          // +768
    char16_t Phone[16];         // +832
    char16_t DrugTherapy[256];  // +864
    char16_t RiskFactor[256];   // +1376
    char16_t Symptom[256];      // +1888
    char16_t Career[64];        // +2400
    uint8_t Reserved2528[3];
    uint8_t Sex;                // +2531 1 male, 2 female, other values unspecified
    uint32_t Age;               // +2532 age in days
    uint16_t Height;            // +2536 in the unit of HeightUnit (devices: tenths of a centimetre)
    uint16_t Weight;            // +2538 in the unit of WeightUnit (devices: tenths of a kilogram)
    uint8_t Reserved2540[4];
    PackedDateTime Birthdate;   // +2544
    uint32_t BloodPressure;     // +2552 systolic << 16 | diastolic
    uint8_t BloodType;          // +2556
    uint8_t Race;               // +2557
    uint8_t HeightUnit;         // +2558
    uint8_t WeightUnit;         // +2559
    uint8_t Reserved2560[8];
};

static_assert(sizeof(tagECGPatient) == 2568);
static_assert(offsetof(tagECGPatient, IdNum) == 128);
static_assert(offsetof(tagECGPatient, FirstName) == 192);
static_assert(offsetof(tagECGPatient, LastName) == 256);
static_assert(offsetof(tagECGPatient, Address) == 320);
static_assert(offsetof(tagECGPatient, IDNo) == 768);
static_assert(offsetof(tagECGPatient, Phone) == 832);
static_assert(offsetof(tagECGPatient, DrugTherapy) == 864);
static_assert(offsetof(tagECGPatient, Symptom) == 1888);
static_assert(offsetof(tagECGPatient, Sex) == 2531);
static_assert(offsetof(tagECGPatient, Age) == 2532);
static_assert(offsetof(tagECGPatient, Height) == 2536);
static_assert(offsetof(tagECGPatient, Weight) == 2538);
static_assert(offsetof(tagECGPatient, Birthdate) == 2544);
static_assert(offsetof(tagECGPatient, BloodPressure) == 2552);
static_assert(offsetof(tagECGPatient, Race) == 2557);
static_assert(offsetof(tagECGPatient, WeightUnit) == 2559);

// The recorder settings (48 bytes).
struct tagDeviceSet {
    int32_t DeviceSetId;         // +0
    int16_t AnalFlag;            // +4
    int16_t DayCount;            // +6
    PackedDateTime BeginTime;    // +8
    int32_t RecordLength;        // +16
    int16_t LeadType;            // +20
    int16_t SampleRate;          // +22
    int16_t AdGain;              // +24
    int16_t PaceSwitch;          // +26
    int32_t BatteyInfo;          // +28
    int16_t VlpSwitch;           // +32
    uint8_t Reserved34[2];
    int32_t DayTimeInterval;     // +36
    int32_t NightTimeInterval;   // +40
    int32_t MeasureCount;        // +44
};

static_assert(sizeof(tagDeviceSet) == 48);
static_assert(offsetof(tagDeviceSet, BeginTime) == 8);
static_assert(offsetof(tagDeviceSet, RecordLength) == 16);
static_assert(offsetof(tagDeviceSet, LeadType) == 20);
static_assert(offsetof(tagDeviceSet, SampleRate) == 22);
static_assert(offsetof(tagDeviceSet, BatteyInfo) == 28);
static_assert(offsetof(tagDeviceSet, VlpSwitch) == 32);
static_assert(offsetof(tagDeviceSet, DayTimeInterval) == 36);
static_assert(offsetof(tagDeviceSet, MeasureCount) == 44);
