/*
 * Works out small values for a new patient entry from its arguments alone.
 */
#include <HolterHost/NewPatientRules.h>

#include <tuple>

int PatientTypeOfAge(int age)
{
    if (age <= 1)
        return 2;
    return age <= 14 ? 1 : 0;
}

bool IsAfterDay(const SCalendarDate& date, const SCalendarDate& today)
{
    return std::tie(date.Year, date.Month, date.Day) > std::tie(today.Year, today.Month, today.Day);
}

int16_t LatePotentialFieldWithFilter(int16_t field, const SFilterCfg& filter)
{
    // High-pass 2 and trap 1 give 6, so field 0x31 becomes 0x61.
    const int display = (filter.HighPassFilter + 4 * filter.TrapFilter) & 0x0F;
    return static_cast<int16_t>((field & 0x0F) | (display << 4));
}
