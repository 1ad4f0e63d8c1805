// The open long-term case.
#include <HolterCases/PatientManager.h>

#include <HolterCases/CaseFiles.h>
#include <HolterCases/VelmoraDataBaseEx.h>

// One case is open per process; the instance is made at the first call.
CPatientManager* CPatientManager::GetPatientInInstance()
{
    static CPatientManager instance;
    return &instance;
}

CPatientManager::CPatientManager() = default;

// Copies the begin time with its tick count, while SetBeginTime and the case setters put the tick
// count at 0.
CPatientManager& CPatientManager::operator=(const CPatientManager& other)
{
    if (this == &other)
        return *this;
    m_info = other.m_info;
    m_beginTime.SetDateTime(other.m_beginTime.GetDateTime(), other.m_beginTime.GetTickCount());
    m_currentDay = other.m_currentDay;
    m_clientType = other.m_clientType;
    m_verifyFlag = other.m_verifyFlag;
    m_diagnoseStatus = other.m_diagnoseStatus;
    m_verifyText = other.m_verifyText;
    m_profilePath = other.m_profilePath;
    m_userId = other.m_userId;
    m_checkDate = other.m_checkDate;
    return *this;
}

void CPatientManager::SetBeginTime(const CVelmoraDateTime& time)
{
    m_beginTime.SetDateTime(time.GetDateTime(), 0);
}

void CPatientManager::GetBeginTime(CVelmoraDateTime& time) const
{
    time.SetDateTime(m_beginTime.GetDateTime(), 0);
}

// A case of at most one day answers its own DayCount, so 0 stays 0 and the chosen day is ignored.
int CPatientManager::GetCurrentAnalyDay() const
{
    return m_info.DayCount <= 1 ? m_info.DayCount : m_currentDay;
}

void CPatientManager::SetVerifyFlag(int flag, const std::string& text)
{
    m_verifyFlag = flag;
    m_verifyText = text;
}

// The begin time is a second copy of the record's own, so it must be set whenever m_info or its
// record is replaced.
void CPatientManager::SetDiagnosisInfo(const SDiagnosisInfo& info)
{
    m_info = info;
    m_beginTime.SetDateTime(info.Record.BeginRecordTime, 0);
}

void CPatientManager::SetRecordInfo(const SRecordInfo& record)
{
    m_info.Record = record;
    m_beginTime.SetDateTime(record.BeginRecordTime, 0);
}

// Refreshes the held case only and stores nothing. Both places are looked at, since one doctor may
// have advised and reported.
void CPatientManager::UpdateDoctorInfo(const SDoctorInfo& doctor)
{
    for (SDoctorInfo* own : {&m_info.AdviceDoctor, &m_info.ReportDoctor}) {
        if (own->DoctorId != doctor.DoctorId)
            continue;
        own->DoctorNo = doctor.DoctorNo;
        own->DoctorName = doctor.DoctorName;
        own->SignaturePath = doctor.SignaturePath;
    }
}

// Passes m_info itself, because the save writes the ids of a newly added case into it; the next
// store then modifies that case instead of adding another.
int CPatientManager::Store()
{
    CVelmoraDataBaseEx database;
    return database.SaveDiagnosisInfo(m_info);
}

// The given case becomes the open one before it is stored, and stays so if storing fails.
int CPatientManager::SaveDiagnosisInfo(const SDiagnosisInfo& info)
{
    SetDiagnosisInfo(info);
    return Store();
}

int CPatientManager::SaveDiagnosisInfo()
{
    return Store();
}

void CPatientManager::SavePatientInfo(const SPatientInfo& patient)
{
    m_info.Patient = patient;
    Store();
}

void CPatientManager::SaveRecordInfo(const SRecordInfo& record)
{
    SetRecordInfo(record);
    Store();
}

// The ids of the added case end up in m_info; the caller's info stays as given.
int CPatientManager::SaveImportCase(const SDiagnosisInfo& info)
{
    SetDiagnosisInfo(info);
    CVelmoraDataBaseEx database;
    return database.InsertImportCase(m_info);
}

int CPatientManager::UpdateDiagnosisInfo(SDiagnosisInfo& info)
{
    SetDiagnosisInfo(info);
    CVelmoraDataBaseEx database;
    return database.UpdateDiagnosisInfo(m_info);
}

int CPatientManager::SetAnalCheck(const SDiagnosisInfo& info, bool analysed)
{
    CVelmoraDataBaseEx database;
    return database.SetCheckForAnalData(info, analysed);
}

int CPatientManager::SetAnalCheck(int, bool)
{
    CVelmoraDataBaseEx database;
    return CASE_OK;
}

// info is both the search sample and the result, and keeps its contents when no case is found.
void CPatientManager::GetOneDiagnosisInfo(SDiagnosisInfo& info)
{
    CVelmoraDataBaseEx database;
    database.GetOneDiagnosisInfo(info);
}

// Answers 1 or 0, matching on patient name, patient number and begin time.
int CPatientManager::DiagnosisCaseExist(SDiagnosisInfo& info)
{
    CVelmoraDataBaseEx database;
    return database.CheckExist(info.Patient.Name, info.PatientNo, info.Record.BeginRecordTime);
}

void CPatientManager::GetDiagnosis(std::string& text) const
{
    if (m_info.DayCount < 2) {
        text = m_info.Diagnosis1;
    } else {
        // The day comes from the data file's name: "rec_2.dat" picks the second text. Without a
        // number from 1 to 3, text keeps what the caller put in it.
        switch (HolterDayNumber(m_info.Record.DataFilePath)) {
        case 1: text = m_info.Diagnosis1; break;
        case 2: text = m_info.Diagnosis2; break;
        case 3: text = m_info.Diagnosis3; break;
        default: break;
        }
    }
    // "$&" is the stored line break. The search goes on behind the two characters just put in, so
    // "a$&b" becomes two lines.
    for (size_t at = text.find("$&"); at != std::string::npos; at = text.find("$&", at + 2))
        text.replace(at, 2, "\r\n");
}
