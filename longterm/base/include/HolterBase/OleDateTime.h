// An OLE automation date: days since 1899-12-30 as a double, the fraction being the time
// of day. Dates before 1899-12-30 keep a negative day part and a positive time fraction
// (-1.25 is 1899-12-29 06:00). Carries a status like the date type of the original
// framework: a date made from fields that form no calendar date is invalid.
#pragma once

#include <HolterBase/Export.h>

#include <platform/Time.h>

#include <string>
#include <string_view>

class HOLTERBASE_EXPORT COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;  // 1899-12-30 00:00, valid
    explicit COleDateTime(double date);
    // Invalid when the fields form no date (years 100..9999, hour 0..23, minute and second 0..59).
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    static COleDateTime GetCurrentTime();  // local time, whole seconds

    // Returns 0 and sets the date, or 1 and marks it invalid.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }

    // Calendar fields rounded to the nearest second; -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday … 7 = Saturday
    // All fields at once (milliseconds 0); false when not valid or out of range.
    bool GetAsSystemTime(platform::SystemTime& time) const;

    // The date with strftime codes (%Y-%m-%d %H:%M:%S …) in the C locale; empty when not valid.
    std::string Format(std::string_view format) const;

    operator double() const { return m_dt; }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};
