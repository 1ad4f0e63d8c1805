// The long-term date-time value: day number and milliseconds of the day in one int64.
#include <HolterBase/VelmoraDateTime.h>

#include <HolterBase/Globe.h>

#include "Internal.h"

#include <cstdio>
#include <ctime>

using holterbase::FloorDiv;
using holterbase::FloorMod;

namespace {

constexpr int64_t kDateTimeMsPerDay = CVelmoraDateTime::kMsPerDay;

// Time value of a calendar date and clock time; the caller has checked the fields.
int64_t TimeOfFields(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = platform::DaysFromCivil(year, month, day);
    return CVelmoraDateTime::MakeTime(static_cast<int32_t>(days),
                                      static_cast<int32_t>((hour * 3600LL + minute * 60LL + second) * 1000LL));
}

// Runs FieldsToOle only for its range checks, so both date types accept the same years, 100 to
// 9999; the computed value is dropped.
bool ValidFields(int year, int month, int day, int hour, int minute, int second) {
    double unused;
    return holterbase::FieldsToOle(year, month, day, hour, minute, second, unused);
}

int64_t NowInWholeSeconds() {
    const platform::SystemTime now = platform::LocalNow();
    return TimeOfFields(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

// Calendar fields of a time value (milliseconds dropped); false outside years 100..9999.
bool FieldsOfTime(int64_t time, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    const int64_t days = CVelmoraDateTime::DaysOf(time);
    const int64_t ms = CVelmoraDateTime::MsOf(time);
    // The milliseconds must lie within one day before they are split: 3723000 gives 1, 2 and 3 for
    // hour, minute and second. On a false result the output fields may be unset or partly written,
    // so callers must not use them.
    if (ms < 0 || ms >= kDateTimeMsPerDay) return false;
    platform::CivilFromDays(days, year, month, day);
    if (year < 100 || year > 9999) return false;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    return true;
}

}  // namespace

// The tick starts at the system tick count here, while GetCurrentDateTime sets it to 0. Members
// that use the origin, time minus tick, therefore see different origins for the two.
CVelmoraDateTime::CVelmoraDateTime() : m_time(NowInWholeSeconds()), m_tick(CGlobe::GetTickCount()) {}

CVelmoraDateTime::CVelmoraDateTime(int64_t time, int64_t tick) : m_time(time), m_tick(tick) {}

CVelmoraDateTime::CVelmoraDateTime(const CVelmoraDateTime& base, int64_t offset) { SetDateTime(base, offset); }

// Takes over the origin of the other value, its time minus its tick, and not its time. A source at
// 10:00:05 with tick 5000 leaves 10:00:00 with tick 0 here.
CVelmoraDateTime CVelmoraDateTime::operator=(const CVelmoraDateTime& other) {
    // Without this test, assigning a value to itself would move its time back by its tick.
    if (&other != this) {
        m_time = AddMilliSecond(other.m_time, -other.m_tick);
        m_tick = 0;
    }
    return *this;
}

bool CVelmoraDateTime::SetDateTime(int64_t time, int64_t tick) {
    m_time = time;
    m_tick = tick;
    return true;
}

// Places the value at an offset from the origin of base, not from its current time. With base at
// 10:00:05, tick 5000, and offset 8000, the result is 10:00:08 with tick 8000. The origin is
// computed before any member is written, so base may be this same object.
bool CVelmoraDateTime::SetDateTime(const CVelmoraDateTime& base, int64_t offset) {
    const int64_t origin = AddMilliSecond(base.m_time, -base.m_tick);
    m_time = AddMilliSecond(origin, offset);
    m_tick = offset;
    return true;
}

// Changes the time only; m_tick keeps its earlier value. An invalid date sets the time to 0.
bool CVelmoraDateTime::SetDateTime(const COleDateTime& date) {
    m_time = OleTimeConvertToVelmoraTime(date);
    return true;
}

// Time and tick move by the same amount, so the origin that assignment and SetDateTime derive from
// them stays the same.
bool CVelmoraDateTime::AddMilliSecond(int64_t n) {
    m_time = AddMilliSecond(m_time, n);
    m_tick += n;
    return true;
}

CVelmoraDateTime::operator COleDateTime() const {
    COleDateTime date;
    int64_t ms;
    GetOleDateTime(&date, ms, m_time);
    return date;
}

bool CVelmoraDateTime::GetOleDateTime(COleDateTime* out) const {
    int64_t ms;
    return GetOleDateTime(out, ms, m_time);
}

bool CVelmoraDateTime::GetOleDateTime(COleDateTime* out, int64_t& ms) const { return GetOleDateTime(out, ms, m_time); }

// A time of 0 stands for no time and gives empty text. A null dateFormat yields an empty date
// part, so only the milliseconds appear, and a null msFormat leaves those out.
std::string CVelmoraDateTime::Format(const char* dateFormat, const char* msFormat) const {
    if (m_time == 0) return {};
    COleDateTime date;
    int64_t ms = 0;
    GetOleDateTime(&date, ms, m_time);
    std::string text = date.Format(dateFormat ? dateFormat : "");
    if (msFormat) text += holterbase::FormatOneInt(msFormat, ms);
    return text;
}

// Gives 0, the same value Format treats as no time, when the date is invalid. The result has whole
// seconds, since the OLE value is rounded on the way.
int64_t CVelmoraDateTime::OleTimeConvertToVelmoraTime(const COleDateTime& date) {
    int64_t seconds;
    if (date.GetStatus() != COleDateTime::valid || !holterbase::OleToLinearSeconds(date.m_dt, seconds)) return 0;
    // Days are counted on the linear time line (floor), so dates before 1899-12-30 land on
    // their own day rather than one day late.
    return MakeTime(static_cast<int32_t>(FloorDiv(seconds, 86400)),
                    static_cast<int32_t>(FloorMod(seconds, 86400) * 1000));
}

int64_t CVelmoraDateTime::MachineTimeToVelmoraTime(const SMachineTime& machine) {
    // The year is stored low byte first: 0xE8, 0x07 gives 2024. The other fields take one byte
    // each, and an impossible date gives 0.
    const int year = machine.bytes[0] | (machine.bytes[1] << 8);
    const int month = machine.bytes[2], day = machine.bytes[3];
    const int hour = machine.bytes[4], minute = machine.bytes[5], second = machine.bytes[6];
    if (!ValidFields(year, month, day, hour, minute, second)) return 0;
    return TimeOfFields(year, month, day, hour, minute, second);
}

int64_t CVelmoraDateTime::AddMilliSecond(int64_t time, int64_t n) {
    // Whole days and the rest are carried separately, so no offset can overflow.
    int64_t days = DaysOf(time) + FloorDiv(n, kDateTimeMsPerDay);
    int64_t ms = static_cast<int64_t>(MsOf(time)) + FloorMod(n, kDateTimeMsPerDay);
    // The two millisecond parts can add up to almost two days, so a second carry is needed.
    // 23:59:59.500 plus 1000 gives 86400500, which becomes the next day and 500. For n = -1 at
    // midnight, day -1 and 86399999 are added, giving the last millisecond of the day before.
    days += FloorDiv(ms, kDateTimeMsPerDay);
    ms = FloorMod(ms, kDateTimeMsPerDay);
    return MakeTime(static_cast<int32_t>(days), static_cast<int32_t>(ms));
}

// Signed distance from a to b, negative when b is earlier. From 23:59:59 to 00:00:01 the next day
// it is 86400000 + (1000 - 86399000) = 2000.
int64_t CVelmoraDateTime::SpanTime(int64_t a, int64_t b) {
    return (static_cast<int64_t>(DaysOf(b)) - DaysOf(a)) * kDateTimeMsPerDay + (static_cast<int64_t>(MsOf(b)) - MsOf(a));
}

CVelmoraDateTime CVelmoraDateTime::GetCurrentDateTime() { return CVelmoraDateTime(NowInWholeSeconds(), 0); }

// The other overloads and the conversion operator end here. True means only that out was written;
// a time outside the OLE range still returns true, with the status of out set to invalid.
bool CVelmoraDateTime::GetOleDateTime(COleDateTime* out, int64_t& ms, int64_t time) {
    if (!out) return false;
    const int64_t days = DaysOf(time);
    const int64_t msOfDay = MsOf(time);
    // Milliseconds are cut off and handed back separately because COleDateTime rounds to the
    // nearest second: 10:00:00.700 left whole would read as 10:00:01.
    const int64_t wholeSeconds = msOfDay / 1000 * 1000;
    ms = msOfDay - wholeSeconds;
    *out = COleDateTime(holterbase::LinearMsToOle(days, wholeSeconds));
    return true;
}

std::string CVelmoraDateTime::TimeToString(int64_t time, const char* format) {
    if (time == 0) return {};
    return CVelmoraDateTime(time, 0).Format(format, nullptr);
}

int64_t CVelmoraDateTime::StringToTime(const std::string& text) {
    // A bare date such as 2024-01-31 has 10 characters and is refused with 0.
    if (holterbase::Utf16Length(text) < 11) return 0;
    int f[6] = {0, 0, 0, 0, 0, 0};
    holterbase::ScanInts(text, "%d-%d-%d %d:%d:%d", f, 6);
    if (!ValidFields(f[0], f[1], f[2], f[3], f[4], f[5])) return 0;
    return TimeOfFields(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// Returns seconds as time_t counts them, not the day-and-milliseconds value of the other methods.
// The layout only decides the order of the first three numbers. No ValidFields check is made:
// mktime carries excess fields over, so month 13 becomes January of the next year.
int64_t CVelmoraDateTime::ConvertTime(const std::string& text, int layout) {
    if (layout < HOLTER_TIME_YMD_HMS || layout > HOLTER_TIME_MDY_HMS) return 0;
    int f[6] = {0, 0, 0, 0, 0, 0};
    holterbase::ScanInts(text, "%d-%d-%d %d:%d:%d", f, 6);
    std::tm tm{};
    if (layout == HOLTER_TIME_MDY_HMS) {
        tm.tm_mon = f[0] - 1;
        tm.tm_mday = f[1];
        tm.tm_year = f[2] - 1900;
    } else {
        tm.tm_year = f[0] - 1900;
        tm.tm_mon = f[1] - 1;
        tm.tm_mday = f[2];
    }
    tm.tm_hour = f[3];
    tm.tm_min = f[4];
    tm.tm_sec = f[5];
    tm.tm_isdst = 0;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Writes local time with unpadded numbers, such as 2024-1-5 9:3:0. snprintf cuts the text to the
// given length and still terminates it, while an unknown layout leaves the buffer as it was.
int CVelmoraDateTime::ConvertTime(int64_t seconds, int layout, char* buffer, int length) {
    if (!buffer || length <= 0) return 1;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 1;
    const int y = tm.tm_year + 1900, mo = tm.tm_mon + 1;
    const auto size = static_cast<std::size_t>(length);
    switch (layout) {
    case HOLTER_TIME_YMD_HMS:
        std::snprintf(buffer, size, "%d-%d-%d %d:%d:%d", y, mo, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        break;
    case HOLTER_TIME_YMD_HM: std::snprintf(buffer, size, "%d-%d-%d %d:%d", y, mo, tm.tm_mday, tm.tm_hour, tm.tm_min); break;
    case HOLTER_TIME_YMD: std::snprintf(buffer, size, "%d-%d-%d", y, mo, tm.tm_mday); break;
    case HOLTER_TIME_MDY_HMS:
        std::snprintf(buffer, size, "%d-%d-%d %d:%d:%d", mo, tm.tm_mday, y, tm.tm_hour, tm.tm_min, tm.tm_sec);
        break;
    default: break;
    }
    return 1;
}

int CVelmoraDateTime::ConvertTime(int64_t seconds, int layout, std::string& text) {
    // Zeroed so that a time that cannot be converted gives empty text. An unknown layout leaves
    // text unchanged.
    char buffer[32] = {};
    ConvertTime(seconds, layout, buffer, static_cast<int>(sizeof buffer));
    if (layout >= HOLTER_TIME_YMD_HMS && layout <= HOLTER_TIME_MDY_HMS) text = buffer;
    return 1;
}

// The upper 32 bits hold year, month and day, the lower ones hour, minute and second, with 16, 8
// and 8 bits each. 2024-01-31 10:30:05 becomes 0x07E8011F and 0x000A1E05. Milliseconds are lost,
// and on false packed is not written.
bool CVelmoraDateTime::HolterTm2ECGTm(uint64_t& packed, int64_t time) {
    if (time == 0) {
        packed = 0;
        return true;
    }
    int y, mo, d, h, mi, s;
    if (!FieldsOfTime(time, y, mo, d, h, mi, s)) return false;
    const uint64_t high = static_cast<uint64_t>(y) * 65536 + mo * 256 + d;
    const uint64_t low = static_cast<uint64_t>(h) * 65536 + mi * 256 + s;
    packed = (high << 32) | low;
    return true;
}

bool CVelmoraDateTime::ECGTm2HolterTm(int64_t& time, uint64_t packed) {
    // Zero is handled first because its year 0 would fail ValidFields; this way no time converts
    // to no time in both directions.
    if (packed == 0) {
        time = 0;
        return true;
    }
    const uint32_t high = static_cast<uint32_t>(packed >> 32), low = static_cast<uint32_t>(packed);
    const int y = static_cast<int>(high >> 16), mo = (high >> 8) & 0xFF, d = high & 0xFF;
    const int h = static_cast<int>(low >> 16), mi = (low >> 8) & 0xFF, s = low & 0xFF;
    if (!ValidFields(y, mo, d, h, mi, s)) {
        time = 0;
        return false;
    }
    time = TimeOfFields(y, mo, d, h, mi, s);
    return true;
}

// Uses the same layout as the upper half of the 64-bit form. A packed 0 yields an invalid date, as
// year 0 is out of range.
COleDateTime CVelmoraDateTime::BirthDayToOle(uint32_t packed) {
    return COleDateTime(static_cast<int>(packed >> 16), (packed >> 8) & 0xFF, packed & 0xFF, 0, 0, 0);
}

uint32_t CVelmoraDateTime::OleToBirthDay(const COleDateTime& date) {
    platform::SystemTime t;
    // The marker for an invalid date unpacks to year 65535 and month 255, so BirthDayToOle turns
    // it into an invalid date again.
    if (!date.GetAsSystemTime(t)) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(t.year) * 65536 + t.month * 256 + t.day;
}

// Copies the fields without checking them, so the caller must pass a packed value that holds a
// real date.
void CVelmoraDateTime::MakeSTime(uint64_t packed, platform::SystemTime& time) {
    const uint32_t high = static_cast<uint32_t>(packed >> 32), low = static_cast<uint32_t>(packed);
    time.year = static_cast<int>(high >> 16);
    time.month = (high >> 8) & 0xFF;
    time.day = high & 0xFF;
    time.dayOfWeek = DayOfWeek(time.year, time.month, time.day);
    time.hour = static_cast<int>(low >> 16);
    time.minute = (low >> 8) & 0xFF;
    time.second = low & 0xFF;
    time.milliseconds = 0;
}

int CVelmoraDateTime::DayOfWeek(int year, int month, int day) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month == 1 || month == 2) {
        month += 12;
        --year;
    }
    const int c = year / 100, y = year % 100;
    // Zeller's formula with Sunday as 0. For 2024-01-31 the sum is 30 + 36 + 23 + 5 + 5 - 40 = 59,
    // and 59 % 7 = 3, Wednesday. The sum can be negative, as for 2000-03-01: -25 % 7 is -4, which
    // the next line turns into 3.
    const int w = (day - 1 + (26 * (month + 1)) / 10 + y + y / 4 + c / 4 - 2 * c) % 7;
    return w < 0 ? w + 7 : w;
}

// Adds the age in days to the birth date and counts completed calendar years. An age of 0 days
// counts as no age, and the time of day in the lower half is ignored.
long CVelmoraDateTime::AgeDayToYear(uint64_t packedBirth, unsigned ageDays) {
    if (ageDays == 0 || packedBirth == 0) return kNoAge;
    const uint32_t high = static_cast<uint32_t>(packedBirth >> 32);
    const int by = static_cast<int>(high >> 16), bm = (high >> 8) & 0xFF, bd = high & 0xFF;
    if (!platform::IsValidDate(by, bm, bd)) return kNoAge;
    int y, m, d;
    platform::CivilFromDays(platform::DaysFromCivil(by, bm, bd) + ageDays, y, m, d);
    long years = y - by;
    // Takes one year off while the birthday is still ahead: born 2000-02-29, 365 days lead to
    // 2001-02-28 and 0 years, 366 days to 2001-03-01 and 1 year.
    if (m < bm || (m == bm && d < bd)) --years;
    return years;
}

// Expects the day-and-milliseconds value, not the packed birth date AgeDayToYear takes. Counting
// between calendar dates includes the leap days that fall in between.
long CVelmoraDateTime::YearToAgeDay(int64_t birthTime, unsigned years) {
    if (years == 0) return 0;
    const int64_t days = DaysOf(birthTime);
    int y, m, d;
    platform::CivilFromDays(days, y, m, d);
    const int targetYear = y + static_cast<int>(years);
    // 29 February does not exist in each target year, so the day moves to the 28th: born
    // 2000-02-29, one year is 365 days.
    if (m == 2 && d == 29 && !platform::IsValidDate(targetYear, 2, 29)) d = 28;
    return static_cast<long>(platform::DaysFromCivil(targetYear, m, d) - days);
}
