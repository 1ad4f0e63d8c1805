// Local time and OLE day numbers.
#include <platform/Time.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

constexpr int64_t kMsPerDay = 86400000;
// Days from 0000-03-01 based civil numbering to 1899-12-30 (see DaysFromCivil).
constexpr int64_t kUnixDaysOfOleEpoch = -25569;  // 1899-12-30 relative to 1970-01-01

// Howard Hinnant's days_from_civil: days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t UnixDays(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last.
    y -= m <= 2;
    // Integer division rounds toward zero; the shift by 399 makes it round down for negative
    // years, so -1 falls in era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The minimum and maximum OLE days of years 100..9999.
constexpr int64_t kMinDay = UnixDays(100, 1, 1) - kUnixDaysOfOleEpoch;
constexpr int64_t kMaxDay = UnixDays(9999, 12, 31) - kUnixDaysOfOleEpoch;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; IsValidDate checks that first.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

int64_t DaysFromCivil(int year, int month, int day)
{
    // The epoch offset is negative, so this adds 25569: 1899-12-30 gives 0 and 1970-01-01 gives
    // 25569.
    return UnixDays(year, month, day) - kUnixDaysOfOleEpoch;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    // The reverse of UnixDays. Day 25569 gives z = 719468, era 4, doe 135080, yoe 369 and doy 306,
    // which comes out as 1970-01-01.
    const int64_t z = days + kUnixDaysOfOleEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, and the year below gets
    // back the one that UnixDays took off.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

int DayOfWeek(int year, int month, int day)
{
    // 1899-12-30 was a Saturday.
    const int64_t days = DaysFromCivil(year, month, day);
    // Sunday is 0, so day 0 gives 6. Adding 7 lifts the negative remainder of earlier days: day -1
    // gives (-1 + 7 + 6) % 7 = 5, a Friday.
    return static_cast<int>(((days % 7) + 7 + 6) % 7);
}

bool IsValidDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= DaysInMonth(year, month);
}

SystemTime LocalNow()
{
    timespec ts{};
    // Seconds and milliseconds come from one reading, so they cannot belong to different moments.
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    const time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &local);
    SystemTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.dayOfWeek = local.tm_wday;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in the minute
    t.milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

bool SystemTimeToOleDate(const SystemTime& time, double& oleDate)
{
    if (time.year < 100 || time.year > 9999 || !IsValidDate(time.year, time.month, time.day)) return false;
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59 || time.milliseconds < 0 || time.milliseconds > 999)
        return false;
    const int64_t days = DaysFromCivil(time.year, time.month, time.day);
    const int64_t ms = ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.milliseconds;
    // 06:00 is 0.25, so on day -1 the result is -1.25 and on day 1 it is 1.25.
    const double fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    // Before day 0 the day part is negative and the time fraction still counts forward.
    oleDate = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return true;
}

bool OleDateToSystemTime(double oleDate, SystemTime& time)
{
    // NaN would pass the range test below, since both comparisons are false for it.
    if (!std::isfinite(oleDate)) return false;
    // Reject far-out values before any integer conversion.
    if (oleDate < static_cast<double>(kMinDay) - 1.0 || oleDate > static_cast<double>(kMaxDay) + 2.0) return false;
    const double dayPart = std::trunc(oleDate);
    int64_t days = static_cast<int64_t>(dayPart);
    // The sign belongs to the day alone: -1.25 is day -1 at 06:00, not 18:00 on day -2.
    const double fraction = std::fabs(oleDate - dayPart);
    int64_t ms = std::llround(fraction * static_cast<double>(kMsPerDay));
    // For example, 1.9999999999 rounds to 86400000 ms and becomes day 2 at 00:00.
    if (ms >= kMsPerDay) {  // rounded up to the next midnight
        ms -= kMsPerDay;
        ++days;
    }
    // The test above is loose, because times on the first day lie below kMinDay and rounding can
    // add a day; the whole day decides here.
    if (days < kMinDay || days > kMaxDay) return false;
    SystemTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7);
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.milliseconds = static_cast<int>(ms % 1000);
    // Written only on success, so a failed call leaves the caller's value as it was.
    time = t;
    return true;
}

// Keeps the low 32 bits, which wrap after about 49.7 days; unsigned subtraction of two counts
// stays right across one wrap.
uint32_t TickCount() { return static_cast<uint32_t>(TickCount64()); }

uint64_t TickCount64()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, but its origin is unspecified,
    // so only differences mean something.
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform
