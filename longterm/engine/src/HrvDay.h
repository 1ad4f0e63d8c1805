// Day and night of the HRV analyses: a sample is in the day when its clock time lies inside the
// configured day window (milliseconds after midnight). A window whose begin is not before its end
// runs across midnight.
#pragma once

#include <HolterEngine/HrvDayPeriod.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>

#include <cstdint>

namespace holter_engine {

// The millisecond of the day of a sample counted from the recording's begin time.
inline int32_t SampleMsOfDay(const CVelmoraDateTime& begin, int sample, int rate)
{
    int64_t time = 0;
    CGlobe::Point2Time(time, begin, sample, rate);
    return CVelmoraDateTime::MsOf(time);
}

// The HRV settings with their defaults where no settings are loaded.
SCfgHRV ReadHrvSettings();

}  // namespace holter_engine
