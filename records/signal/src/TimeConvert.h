// The time converter behind ITimeConvert. It reads the current time only through its clock,
// so tests can run it at a fixed date.
#pragma once

#include <ITimeConvert.h>

namespace records {

using ClockFn = platform::SystemTime (*)();

class CTimeConvert final : public ITimeConvert {
public:
    explicit CTimeConvert(ClockFn clock = &platform::LocalNow) : clock_(clock) {}
    ~CTimeConvert() override = default;

    uint64_t PackSystemTime(const platform::SystemTime& time) override;
    uint64_t ParseText(const char16_t* text, int kind) override;
    int FormatText(uint32_t time, uint32_t date, int kind, char16_t* dest, int destSize) override;
    int DateDaysAgo(int days, platform::SystemTime& out) override;
    int DaysBetween(const platform::SystemTime& first, const platform::SystemTime& second) override;
    int MonthsForDays(uint32_t time, uint32_t date, int days) override;
    int YearsForDays(uint32_t time, uint32_t date, int days) override;
    int DaysInLastYears(int years) override;
    int DaysInLastMonths(int months) override;
    int UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out) override;

    platform::SystemTime Now() const { return clock_(); }

    // OLE date of a calendar time as a plain signed day count (dates before 1899-12-30 turned
    // from the OLE encoding, whose fraction stays positive, into a linear value). A time the
    // calendar refuses counts as 0.
    static double LinearDays(const platform::SystemTime& time);
    // Calendar time of a linear day count; false when it cannot be formed.
    static bool FromLinearDays(double days, platform::SystemTime& time);

private:
    ClockFn clock_;
};

// Packed halves of a calendar time.
inline uint32_t PackDate(int year, int month, int day)
{
    return (static_cast<uint32_t>(year) << 16) + (static_cast<uint32_t>(month) << 8) + static_cast<uint32_t>(day);
}
inline uint32_t PackTime(int hour, int minute, int second)
{
    return (static_cast<uint32_t>(hour) << 16) + (static_cast<uint32_t>(minute) << 8) + static_cast<uint32_t>(second);
}

}  // namespace records
