// Date and time service of the record library (EcgSignal): packed date-times, texts, OLE day
// arithmetic and patient ages.
//
// A packed value is passed as two 32-bit halves, the time half first:
// date = (year << 16) | (month << 8) | day, time = (hour << 16) | (minute << 8) | second.
// GetTimeConvert returns the library's single instance; callers never delete it.
#pragma once

#include <QuentaExport.h>
#include <platform/Time.h>

#include <cstdint>

class ITimeConvert {
public:
    // Packed date-time (date in the high half) of a calendar time; milliseconds and weekday ignored.
    virtual uint64_t PackSystemTime(const platform::SystemTime& time) = 0;
    // Reads "%d-%d-%d %d:%d:%d": kinds 0..2 as year, month, day, ...; kind 3 as month, day, year, ...
    // Missing numbers stay 0. Returns 0 for any other kind.
    virtual uint64_t ParseText(const char16_t* text, int kind) = 0;
    // Writes the packed value as text by kind (0..6, see the implementation); other kinds write
    // nothing. The text is cut to destSize - 1 units and terminated. Returns 1.
    virtual int FormatText(uint32_t time, uint32_t date, int kind, char16_t* dest, int destSize) = 0;
    // The local date-time now minus `days` (time of day kept). Returns 1, or 0 when the date
    // cannot be formed.
    virtual int DateDaysAgo(int days, platform::SystemTime& out) = 0;
    // Whole days from `first` to `second` (OLE day difference truncated toward zero).
    virtual int DaysBetween(const platform::SystemTime& first, const platform::SystemTime& second) = 0;
    // Months an age of `days` days from the packed start date amounts to.
    virtual int MonthsForDays(uint32_t time, uint32_t date, int days) = 0;
    // Completed years from the packed start date after `days` days; -1 for 0 days or a 0 date.
    virtual int YearsForDays(uint32_t time, uint32_t date, int days) = 0;
    // Days from the date `years` years before today to now.
    virtual int DaysInLastYears(int years) = 0;
    // Days from the date `months` months before today to now (0 for 0 months).
    virtual int DaysInLastMonths(int months) = 0;
    // Calendar time of a packed value (weekday computed, milliseconds 0). Returns 0.
    virtual int UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out) = 0;

protected:
    virtual ~ITimeConvert() = default;
};

// Export of EcgSignal: the library's time converter (never null when the library is loaded).
using GetTimeConvertFn = ITimeConvert* (*)();
