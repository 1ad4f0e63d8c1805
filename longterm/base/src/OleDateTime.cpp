// OLE automation dates with a status.
#include <HolterBase/OleDateTime.h>

#include "Internal.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace holterbase {

// The OLE range of the original date type: 0100-01-01 to 9999-12-31 23:59:59.
constexpr double kMinOle = -657434.0;
// Exclusive bound: 9999-12-31 is day 2958465, so each time of that last day still passes the check
// in OleToLinearSeconds.
constexpr double kMaxOle = 2958466.0;

// Gives whole seconds from 1899-12-30 00:00 on an even time line, where later moments always have
// larger numbers. On false, seconds is left unset, so callers must test the result first. NaN and
// infinity are refused up front because casting them to an integer is undefined.
bool OleToLinearSeconds(double date, int64_t& seconds) {
    if (!std::isfinite(date) || date < kMinOle || date >= kMaxOle) return false;
    // The day part counts toward zero and the fraction is the time of that day, also for
    // negative dates: -1.25 is day -1 at 06:00, i.e. linear day -0.75.
    const double whole = std::trunc(date);
    const double fraction = std::fabs(date - whole);
    // For -1.25 this is -86400 + 21600 = -64800. Rounding to the nearest second may carry into the
    // next day: a fraction of 0.999999 becomes 86400, which is the next midnight.
    seconds = static_cast<int64_t>(whole) * 86400 + std::llround(fraction * 86400.0);
    return true;
}

// Reverse step to OleToLinearSeconds: for a negative day the time of day is subtracted, so day -1
// at 06:00 becomes -1.25, not -0.75.
double LinearMsToOle(int64_t days, int64_t msOfDay) {
    const double fraction = static_cast<double>(msOfDay) / 86400000.0;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// Writes date only on success. The fields are checked first, so the day count is computed for real
// calendar dates only.
bool FieldsToOle(int year, int month, int day, int hour, int minute, int second, double& date) {
    if (year < 100 || year > 9999 || !platform::IsValidDate(year, month, day)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    const int64_t days = platform::DaysFromCivil(year, month, day);
    date = LinearMsToOle(days, (hour * 3600LL + minute * 60LL + second) * 1000LL);
    return true;
}

}  // namespace holterbase

using holterbase::FloorDiv;
using holterbase::FloorMod;

// An out-of-range value stays in m_dt and only the status marks it, whereas SetDateTime resets the
// value to 0.0.
COleDateTime::COleDateTime(double date) : m_dt(date), m_status(valid) {
    int64_t s;
    if (!holterbase::OleToLinearSeconds(date, s)) m_status = invalid;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime() {
    const platform::SystemTime now = platform::LocalNow();
    return COleDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

// Returns 0 on success and 1 on failure, so the result must not be read as a bool.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    double date = 0.0;
    if (!holterbase::FieldsToOle(year, month, day, hour, minute, second, date)) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    m_dt = date;
    m_status = valid;
    return 0;
}

// The caller's time is written only when the conversion succeeds. Floor division keeps the time of
// day positive before 1899-12-30: -64800 seconds gives day -1 and 21600, which is 06:00.
bool COleDateTime::GetAsSystemTime(platform::SystemTime& time) const {
    int64_t seconds;
    if (m_status != valid || !holterbase::OleToLinearSeconds(m_dt, seconds)) return false;
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t sod = FloorMod(seconds, 86400);
    platform::SystemTime t;
    platform::CivilFromDays(days, t.year, t.month, t.day);
    // Sunday is 0, so day 0 gives 6 and day 1 gives 0.
    t.dayOfWeek = static_cast<int>(FloorMod(days + 6, 7));  // 1899-12-30 was a Saturday
    t.hour = static_cast<int>(sod / 3600);
    t.minute = static_cast<int>(sod / 60 % 60);
    t.second = static_cast<int>(sod % 60);
    t.milliseconds = 0;
    time = t;
    return true;
}

int COleDateTime::GetYear() const { platform::SystemTime t; return GetAsSystemTime(t) ? t.year : -1; }
int COleDateTime::GetMonth() const { platform::SystemTime t; return GetAsSystemTime(t) ? t.month : -1; }
int COleDateTime::GetDay() const { platform::SystemTime t; return GetAsSystemTime(t) ? t.day : -1; }
int COleDateTime::GetHour() const { platform::SystemTime t; return GetAsSystemTime(t) ? t.hour : -1; }
int COleDateTime::GetMinute() const { platform::SystemTime t; return GetAsSystemTime(t) ? t.minute : -1; }
int COleDateTime::GetSecond() const { platform::SystemTime t; return GetAsSystemTime(t) ? t.second : -1; }
// Shifts the weekday to 1 for Sunday through 7 for Saturday, which keeps it apart from the -1 for
// an invalid date.
int COleDateTime::GetDayOfWeek() const {
    platform::SystemTime t;
    return GetAsSystemTime(t) ? t.dayOfWeek + 1 : -1;
}

std::string COleDateTime::Format(std::string_view format) const {
    platform::SystemTime t;
    if (format.empty() || !GetAsSystemTime(t)) return {};
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_wday = t.dayOfWeek;
    // Counted from 0, as tm expects: 1 February gives 31.
    tm.tm_yday = static_cast<int>(platform::DaysFromCivil(t.year, t.month, t.day) -
                                  platform::DaysFromCivil(t.year, 1, 1));
    tm.tm_isdst = 0;
    const std::string fmt(format);
    std::vector<char> buffer(64 + fmt.size() * 4);
    // strftime returns 0 both for a buffer that is too small and for text that is really empty, as
    // "%p" can be in some locales. Hence the buffer grows fourfold per try, and the fixed number
    // of tries ends the loop for the empty case.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::size_t n = std::strftime(buffer.data(), buffer.size(), fmt.c_str(), &tm);
        if (n > 0) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
    return {};
}
