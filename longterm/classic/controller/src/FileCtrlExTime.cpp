// Time conversion of the older data controller: the long-term helpers' conversions (CGlobe) with
// the controller's begin time and the wave description's rate.
//
// The older build computes the part of a second in double precision, the helpers in single: for
// every rate the 16-bit rate field can hold (1..32767) both truncate to the same millisecond for
// every remainder, so the helpers' conversion serves unchanged.
#include "FileCtrlExState.h"

#include <HolterCases/PatientManager.h>

void CFileCtrlEx::Point2Time(int64_t& time, int index) const
{
    CVelmoraDateTime begin;
    SWaveInfo wave;
    GetBeginTime(begin);
    GetWaveInfo(wave);
    CGlobe::Point2Time(time, begin, index, wave.SampleRate);
}

void CFileCtrlEx::Point2Time(int64_t& time, std::string& text, int index) const
{
    CVelmoraDateTime begin;
    SWaveInfo wave;
    GetBeginTime(begin);
    GetWaveInfo(wave);
    CGlobe::Point2Time(time, text, begin, index, wave.SampleRate);
}

void CFileCtrlEx::Point2Time(std::string& text, int index, const char* format) const
{
    int64_t time = 0;
    Point2Time(time, index);
    // A case of several recording days: positions count from the start of the selected day's
    // recording, which began (day - 1) whole days after the case's begin time.
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    if (open != nullptr && open->GetRecordDayCounts() > 1)
        time = CVelmoraDateTime::AddMilliSecond(
            time, static_cast<int64_t>(open->GetCurrentAnalyDay() - 1) * CVelmoraDateTime::kMsPerDay);
    text = CVelmoraDateTime(time, 0).Format(format, nullptr);
}

void CFileCtrlEx::Time2Point(int& index, int64_t time) const
{
    CVelmoraDateTime begin;
    SWaveInfo wave;
    GetBeginTime(begin);
    GetWaveInfo(wave);
    CGlobe::Time2Point(index, time, begin, wave.SampleRate);
}
