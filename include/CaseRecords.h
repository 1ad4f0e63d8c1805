// The records that describe a long-term case: the patient, the two doctors, the recording and
// the whole case, plus the wave description the recording readers use. Plain value types:
// texts are UTF-8 strings owned by the record, fixed text arrays are UTF-16 ending in 0,
// times are the 64-bit long-term time (days since 1899-12-30 in the high 32 bits,
// milliseconds of the day in the low 32 bits; 0 = not set).
#pragma once

#include <cstdint>
#include <string>

struct SPatientInfo {
    int32_t PatientInfoId = -1;      // database id of the patient
    char16_t PatientId[64] = {};     // patient id text (a GUID text once stored)
    std::string Name;                // a case without a name is not stored
    int16_t Spare1 = 0;
    int16_t Sex = 0;                 // 0, 1 or 2
    int16_t Age = 0;                 // years
    int64_t Birthdate = 0;           // long-term time
    int16_t Height = 0;
    int16_t Weight = 0;
    int16_t HeightUnit = 0;
    int16_t WeightUnit = 0;
};

struct SDoctorInfo {
    int32_t DoctorId = -1;           // database id; doctors are matched by it
    std::string DoctorNo;
    std::string DoctorName;
    std::string SignaturePath;       // path of the signature image
};

struct SRecordInfo {
    int32_t RecordInfoId = -1;       // database id of the recording
    int32_t DeviceType = 0;          // recorder type
    int64_t BeginRecordTime = 0;     // start of the recording (long-term time)
    int32_t TimeLenth = 0;           // length of the recording
    int64_t AnalysisTime = 0;        // set when the case has a stored result
    int64_t PrintTime = 0;           // set when the report was printed
    std::string DataFilePath;        // the recording file (file kind 100)
    std::string RstFilePath;         // the result file (file kind 102)
    std::string RstOrgFilePath;      // the second result file (file kind 103)
    int32_t BatteryInfo = 0;
    int16_t LeadType = 12;           // interleaved channels of the recording (3 or 12)
    int32_t SampleRate = 256;        // samples per second per channel
    int32_t ADGain = 328;            // sample units per millivolt
    int16_t PaceSwitch = 0;          // non-zero: the patient has a pacemaker
    int16_t Spare1 = 0;
    int16_t VlpSwitch = 0;
    int16_t DayTimeInterval = 4;
    int16_t NightTimeInterval = 6;
    int16_t MeasureCount = 0;
    int16_t Spare2 = 0;
    int16_t Spare3 = 0;
};

struct SDiagnosisInfo {
    int32_t DiagnosisId = -1;        // database id of the case
    char16_t CaseId[64] = {};        // examination id text; empty: never stored
    std::string PatientNo;           // hospital or case number
    SPatientInfo Patient;
    SDoctorInfo ReportDoctor;
    SDoctorInfo AdviceDoctor;
    SRecordInfo Record;
    std::string FreeText;
    std::string Diagnosis1;          // day 1 (the diagnosis of a one-day case)
    std::string Diagnosis2;
    std::string Diagnosis3;
    std::string ClinicalInfo;        // clinical information / medication
    int32_t DayCount = 1;            // recorded days (1..3)
    int16_t LockFlag = 0;
    int16_t Spare1 = 0;
    int16_t Spare2 = 0;
};

struct SWaveInfo {
    int32_t WaveReserved = 0;        // not used by the readers
    float GainFactor = 1.0f;         // display gain (1.0 = 10 mm per millivolt)
    int16_t SampleRate = 256;        // samples per second per channel
    float PaperSpeed = 25.0f;        // mm/s; not used by the readers
    int32_t LeadType = 12;           // interleaved channels of the recording

    // Takes the lead type, the low 16 bits of the sample rate and gain 1.0 from a recording;
    // the other fields keep their values.
    void FillFrom(const SRecordInfo& record)
    {
        LeadType = record.LeadType;
        SampleRate = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(record.SampleRate) & 0xFFFFu));
        GainFactor = 1.0f;
    }
};
