// Local time and OLE day numbers (days since 1899-12-30, fraction = time of day).
#pragma once

#include <platform/Export.h>

#include <cstdint>

namespace platform {

// The calendar fields of SYSTEMTIME.
struct SystemTime {
    int year = 0;
    int month = 0;      // 1..12
    int dayOfWeek = 0;  // 0 = Sunday
    int day = 0;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
    bool operator==(const SystemTime&) const = default;
};

// Current local time.
PLATFORM_BASE_EXPORT SystemTime LocalNow();

// SystemTimeToVariantTime: OLE date of a calendar time. Dates before 1899-12-30 have a
// negative day part and a positive time fraction (-1.25 is 1899-12-29 06:00).
// Returns false for an invalid calendar date (month 13, February 30, year < 100 ...).
PLATFORM_BASE_EXPORT bool SystemTimeToOleDate(const SystemTime& time, double& oleDate);
// VariantTimeToSystemTime: calendar time of an OLE date (rounded to the millisecond);
// false outside years 100..9999.
PLATFORM_BASE_EXPORT bool OleDateToSystemTime(double oleDate, SystemTime& time);

// Days since 1899-12-30 of a calendar date (proleptic Gregorian); may be negative.
PLATFORM_BASE_EXPORT int64_t DaysFromCivil(int year, int month, int day);
PLATFORM_BASE_EXPORT void CivilFromDays(int64_t days, int& year, int& month, int& day);
PLATFORM_BASE_EXPORT int DayOfWeek(int year, int month, int day);  // 0 = Sunday
PLATFORM_BASE_EXPORT bool IsValidDate(int year, int month, int day);

// Milliseconds of a monotonic clock (GetTickCount: wraps at 2^32).
PLATFORM_BASE_EXPORT uint32_t TickCount();
// Monotonic milliseconds that never wrap.
PLATFORM_BASE_EXPORT uint64_t TickCount64();

}  // namespace platform
