// Date and time conversion: packed date-times, texts, OLE day arithmetic and patient ages.
#include "TimeConvert.h"

#include <platform/Text.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace records {

namespace {

// Values at or below -0.5 s are OLE dates before 1899-12-30 in the OLE encoding.
constexpr double kNegativeBound = -0.5 / 86400.0;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 answers 31 before the table is indexed, so the clamp in
    // DaysInLastMonths would leave a day up to 31 as it is.
    if (month < 1 || month > 12) return 31;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days the age arithmetic requires before a start month counts: February of a leap year 29,
// April, June, September and November 30, every other month 31.
int MonthNeeds(int year, int month)
{
    if (month == 2 && IsLeap(year)) return 29;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

// Splits the two words that PackDate and PackTime build: the upper 16 bits hold the year or hour,
// then one byte each follows. Date 0x07E8010F gives 2024, 1, 15. The fields are not range checked;
// only the weekday depends on a valid date and is 0 otherwise.
platform::SystemTime Unpack(uint32_t time, uint32_t date)
{
    platform::SystemTime t;
    t.year = static_cast<int>(date >> 16);
    t.month = static_cast<int>((date >> 8) & 0xFF);
    t.day = static_cast<int>(date & 0xFF);
    t.hour = static_cast<int>(time >> 16);
    t.minute = static_cast<int>((time >> 8) & 0xFF);
    t.second = static_cast<int>(time & 0xFF);
    t.milliseconds = 0;
    t.dayOfWeek = platform::IsValidDate(t.year, t.month, t.day) ? platform::DayOfWeek(t.year, t.month, t.day) : 0;
    return t;
}

// Whole days from `from` to `to` (linear day counts), truncated toward zero. The difference is
// taken in milliseconds, so that two equal times of day never leave 0.99999 of a day.
int WholeDays(double from, double to)
{
    const long long ms = std::llround(to * 86400000.0) - std::llround(from * 86400000.0);
    const long long days = ms / 86400000;
    // The count is clamped while still 64 bits wide, since narrowing a larger value to int would
    // change it.
    return days > INT32_MAX ? INT32_MAX : days < INT32_MIN ? INT32_MIN : static_cast<int>(days);
}

}  // namespace

double CTimeConvert::LinearDays(const platform::SystemTime& time)
{
    double v = 0;
    if (!platform::SystemTimeToOleDate(time, v)) v = 0;
    // In the OLE encoding 1899-12-29 06:00 is -1.25: day -1 with a quarter day added forward. Here
    // ceil gives -1, the remainder is -0.25, and the result is -0.75, which can be subtracted and
    // added like any number.
    if (v <= kNegativeBound) {
        const double c = std::ceil(v);
        v = c - (v - c);
    }
    return v;
}

bool CTimeConvert::FromLinearDays(double days, platform::SystemTime& time)
{
    double v = days;
    // Reverses LinearDays: -0.75 has floor -1 and remainder 0.25, which gives the OLE value -1.25
    // again. Both methods must use the same bound, or times close to day 0 would not come back
    // unchanged.
    if (v <= kNegativeBound) {
        const double f = std::floor(v);
        v = f - (v - f);
    }
    return platform::OleDateToSystemTime(v, time);
}

// The date goes in the upper half and the time in the lower, so packed values of valid times
// compare in calendar order. Milliseconds and weekday are dropped.
uint64_t CTimeConvert::PackSystemTime(const platform::SystemTime& time)
{
    const uint64_t date = PackDate(time.year, time.month, time.day);
    const uint64_t tod = PackTime(time.hour, time.minute, time.second);
    return (date << 32) | (tod & 0xFFFFFFFFu);
}

int CTimeConvert::UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out)
{
    out = Unpack(time, date);
    return 0;
}

uint64_t CTimeConvert::ParseText(const char16_t* text, int kind)
{
    if (kind < 0 || kind > 3) return 0;
    const std::string s = text ? platform::Utf16ToUtf8(std::u16string_view(text)) : std::string();
    int n[6] = {0, 0, 0, 0, 0, 0};
    // Reading stops at the first part that does not match, and the remaining fields keep their 0:
    // "2024-02-29 10:30" gets second 0, and a null text packs to 0. Ranges are not checked here.
    std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
    platform::SystemTime t;
    if (kind == 3) {
        t.month = n[0];
        t.day = n[1];
        t.year = n[2];
    } else {
        t.year = n[0];
        t.month = n[1];
        t.day = n[2];
    }
    t.hour = n[3];
    t.minute = n[4];
    t.second = n[5];
    return PackSystemTime(t);
}

int CTimeConvert::FormatText(uint32_t time, uint32_t date, int kind, char16_t* dest, int destSize)
{
    const platform::SystemTime t = Unpack(time, date);
    char buf[96];
    int n = -1;
    switch (kind) {
    case 0: n = std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second); break;
    case 1: n = std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute); break;
    case 2: n = std::snprintf(buf, sizeof buf, "%d-%02d-%02d", t.year, t.month, t.day); break;
    case 3: n = std::snprintf(buf, sizeof buf, "%02d-%02d-%d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second); break;
    case 4: n = std::snprintf(buf, sizeof buf, "%02d-%02d-%d", t.month, t.day, t.year); break;
    case 5: n = std::snprintf(buf, sizeof buf, "%02d-%02d-%d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second); break;
    case 6: n = std::snprintf(buf, sizeof buf, "%02d-%02d-%d", t.day, t.month, t.year); break;
    default: break;
    }
    // An unknown kind leaves n at -1, and dest is then not touched. The return value is 1 on this
    // path as well, so it does not tell whether a text was written.
    if (n < 0 || !dest || destSize <= 0) return 1;
    // One place is kept for the terminator, so a longer text is cut to destSize - 1 characters.
    // Unpacked fields print at most 27 characters, hence n stays within buf.
    const int count = std::min(n, destSize - 1);
    for (int i = 0; i < count; ++i) dest[i] = static_cast<char16_t>(static_cast<unsigned char>(buf[i]));
    dest[count] = 0;
    return 1;
}

// Keeps the present time of day and moves only the day; negative days lead into the future. out is
// written only on success.
int CTimeConvert::DateDaysAgo(int days, platform::SystemTime& out)
{
    platform::SystemTime t;
    if (!FromLinearDays(LinearDays(Now()) - days, t)) return 0;
    out = t;
    return 1;
}

int CTimeConvert::DaysBetween(const platform::SystemTime& first, const platform::SystemTime& second)
{
    return WholeDays(LinearDays(first), LinearDays(second));
}

int CTimeConvert::MonthsForDays(uint32_t time, uint32_t date, int days)
{
    const platform::SystemTime start = Unpack(time, date);
    if (days < 28 || days < MonthNeeds(start.year, start.month)) return 0;
    platform::SystemTime end;
    if (!FromLinearDays(LinearDays(start) + days, end)) return 0;
    int m = end.month - start.month;
    if (end.day > start.day) ++m;
    // A span over the turn of the year has a negative month difference: 15 November 2023 plus 92
    // days is 15 February 2024, so 2 - 11 = -9 becomes 3.
    if (m < 0) m += 12 * (end.year - start.year);
    return m;
}

int CTimeConvert::YearsForDays(uint32_t time, uint32_t date, int days)
{
    if (days == 0 || (time == 0 && date == 0)) return -1;
    const platform::SystemTime start = Unpack(time, date);
    if (!platform::IsValidDate(start.year, start.month, start.day)) return -1;
    int year = 0, month = 0, day = 0;
    platform::CivilFromDays(platform::DaysFromCivil(start.year, start.month, start.day) + days, year, month, day);
    int years = year - start.year;
    // Only completed years count. From 2000-06-15, 7305 days reach 2020-06-15 and give 20, while
    // 7304 days end one day earlier and give 19.
    if (month < start.month || (month == start.month && day < start.day)) --years;
    return years;
}

int CTimeConvert::DaysInLastYears(int years)
{
    const platform::SystemTime now = Now();
    platform::SystemTime then = now;
    then.year = now.year - years;
    // LinearDays turns a refused date into 0, which would make the result the whole day count
    // since 1899-12-30. From 2024-02-29, 30 years back is therefore 1994-02-28, 10958 days ago.
    if (then.month == 2 && then.day == 29 && !IsLeap(then.year)) then.day = 28;
    return WholeDays(LinearDays(then), LinearDays(now));
}

int CTimeConvert::DaysInLastMonths(int months)
{
    if (months == 0) return 0;
    const platform::SystemTime now = Now();
    platform::SystemTime then = now;
    // Months before today, borrowing years: a month value of 0 or below takes 12 more and one
    // year less.
    const long long total = static_cast<long long>(now.year) * 12 + (now.month - 1) - months;
    // Months are counted from year 0 with January as 0. Five months before February 2024: 24288 +
    // 1 - 5 = 24284, which is year 2023 with remainder 8, and the increment below makes that
    // September.
    long long year = total / 12;
    long long month = total % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    ++month;
    then.year = static_cast<int>(year);
    then.month = static_cast<int>(month);
    // A day the earlier month lacks (29 February outside a leap year, 31 April ...) becomes
    // that month's last day.
    then.day = std::min(then.day, DaysInMonth(then.year, then.month));
    return WholeDays(LinearDays(then), LinearDays(now));
}

}  // namespace records
