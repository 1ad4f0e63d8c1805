// The long-term case open in the review module: one per process, read by every long-term
// library (recording readers, engine, report). Saving goes through a CVelmoraDataBaseEx made and
// destroyed by each saving operation. No lock: callers that read while another thread changes the
// open case serialise themselves.
#pragma once

#include <CaseRecords.h>
#include <HolterCases/CaseErrors.h>
#include <HolterCases/HolterCasesExport.h>

#include <HolterBase/VelmoraDateTime.h>

#include <cstdint>
#include <string>
#include <vector>

class HOLTERCASES_EXPORT CPatientManager {
public:
    // The process's open case, made on first use.
    static CPatientManager* GetPatientInInstance();

    CPatientManager();
    CPatientManager(const CPatientManager&) = default;
    CPatientManager& operator=(const CPatientManager& other);

    // --- copies out of the open case ---
    void GetPatientInfo(SPatientInfo& patient) const { patient = m_info.Patient; }
    void GetDiagnosisInfo(SDiagnosisInfo& info) const { info = m_info; }
    void GetRecordInfo(SRecordInfo& record) const { record = m_info.Record; }
    // Lead type, the low 16 bits of the sample rate and gain 1.0; the other fields stay.
    void GetWaveInfo(SWaveInfo& wave) const { wave.FillFrom(m_info.Record); }
    int GetADGain() const { return m_info.Record.ADGain; }
    int GetSampleRate() const { return m_info.Record.SampleRate; }
    int GetLeadType() const { return m_info.Record.LeadType; }
    int GetPaceSwitch() const { return m_info.Record.PaceSwitch; }
    int GetRecordDayCounts() const { return m_info.DayCount; }
    std::string GetDataFilePath() const { return m_info.Record.DataFilePath; }
    std::string GetRstFilePath() const { return m_info.Record.RstFilePath; }
    int64_t GetBeginRecordTime() const { return m_info.Record.BeginRecordTime; }
    int64_t GetAnalysisTime() const { return m_info.Record.AnalysisTime; }
    int GetTimeLenth() const { return m_info.Record.TimeLenth; }
    void GetBatteryInfo(std::vector<int>&) const {}

    // --- the analysed period and the selected day ---
    // The begin time keeps the time value with tick 0.
    void SetBeginTime(const CVelmoraDateTime& time);
    void GetBeginTime(CVelmoraDateTime& time) const;
    void SetCurrentAnalyDay(int day) { m_currentDay = day; }
    // DayCount when it is 1 or less, else the selected day.
    int GetCurrentAnalyDay() const;

    // --- values handed over by the host ---
    void SetClientType(int type) { m_clientType = type; }
    int GetClientType() const { return m_clientType; }
    void SetVerifyFlag(int flag, const std::string& text);
    int GetVeriyFlag() const { return m_verifyFlag; }
    void SetDiagnoseStatus(int status) { m_diagnoseStatus = status; }
    int GetDiagnoseStatus() const { return m_diagnoseStatus; }
    // The verification text (a web address).
    void GetHtmlAddr(std::string& address) const { address = m_verifyText; }
    void SetDataProfilePath(const std::string& path) { m_profilePath = path; }
    std::string GetDataProfilePath() const { return m_profilePath; }
    void SetQuentaUserID(const std::string& id) { m_userId = id; }
    std::string GetQuentaUserID() const { return m_userId; }
    void SetQuentaUserCheckDate(const std::string& date) { m_checkDate = date; }
    std::string GetQuentaCheckDate() const { return m_checkDate; }

    // --- taking over records (the begin time follows a whole case or recording) ---
    void SetDiagnosisInfo(const SDiagnosisInfo& info);
    void SetPatientInfo(const SPatientInfo& patient) { m_info.Patient = patient; }
    void SetRecordInfo(const SRecordInfo& record);
    // Copies number, name and signature path of a doctor into the case's advising and reporting
    // doctor whose DoctorId matches (both may); nothing is stored.
    void UpdateDoctorInfo(const SDoctorInfo& doctor);

    // --- operations that use the case database (results as CVelmoraDataBaseEx) ---
    // Opens the record and stores it. The open case takes the stored CaseId and PatientId.
    int SaveDiagnosisInfo(const SDiagnosisInfo& info);
    int SaveDiagnosisInfo();
    void SavePatientInfo(const SPatientInfo& patient);
    void SaveRecordInfo(const SRecordInfo& record);
    // Opens the record and stores it as an imported case: -1 without a patient name.
    int SaveImportCase(const SDiagnosisInfo& info);
    // Opens the record and turns its per-day paths into case paths; nothing is stored.
    int UpdateDiagnosisInfo(SDiagnosisInfo& info);
    int SetAnalCheck(const SDiagnosisInfo& info, bool analysed);
    int SetAnalCheck(int, bool);
    // Fills the record from the database; the open case does not change.
    void GetOneDiagnosisInfo(SDiagnosisInfo& info);
    // 1 when the record's patient has an examination since the recording began, else 0.
    int DiagnosisCaseExist(SDiagnosisInfo& info);

    // The diagnosis to show: Diagnosis1 for a one-day case; else the text of the day of the
    // data file (its "_N" suffix), the caller's text when that is not day 1 to 3. Stored line
    // breaks ("$&") become CR LF.
    void GetDiagnosis(std::string& text) const;

private:
    int Store();

    SDiagnosisInfo m_info;
    CVelmoraDateTime m_beginTime;
    int32_t m_currentDay = 0;
    int32_t m_clientType = 1;
    int32_t m_verifyFlag = 0;
    int32_t m_diagnoseStatus = 0;
    std::string m_verifyText;
    std::string m_profilePath;
    std::string m_userId;
    std::string m_checkDate;
};
