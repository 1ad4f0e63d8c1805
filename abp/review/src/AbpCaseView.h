// What the ABP painters and printed pages read of the open case record: the recording, its
// start's time of day and the clock time of a reading.
#pragma once

#include <VelmoraAbpDataMgr/AbpRecords.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <CaseRecords.h>

#include <QString>

#include <cstdint>

namespace abpview {

inline SRecordInfo Recording()
{
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    return record;
}

inline SDiagnosisInfo CaseRecord()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info;
}

// The recording start's time of day in whole seconds (0 for an unset start).
inline int StartSecondOfDay(const SRecordInfo& record)
{
    if (record.BeginRecordTime == 0)
        return 0;
    const int64_t ms = CVelmoraDateTime::MsOf(record.BeginRecordTime);
    return static_cast<int>((ms % CVelmoraDateTime::kMsPerDay) / 1000);
}

// A long-term time formatted with strftime codes; empty for time 0.
inline QString FormatTime(int64_t time, const char* format)
{
    return QString::fromStdString(CVelmoraDateTime::TimeToString(time, format));
}

// The clock time of a reading: the recording start plus its hours and minutes.
inline QString ReadingTime(int64_t start, const SAbpBpInfo& r, const char* format = "%m-%d %H:%M")
{
    if (start == 0)
        return {};
    return FormatTime(CVelmoraDateTime::AddMilliSecond(start, int64_t{r.hour} * 3600000 + int64_t{r.minute} * 60000),
                      format);
}

}  // namespace abpview
