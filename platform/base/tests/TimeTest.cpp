/*
 * Tests the conversion between calendar times and OLE dates, the day arithmetic beneath it, and
 * the clocks. An OLE date is a double whose whole part counts days from 1899-12-30 and whose
 * fraction is the time of day. Most tests build their expected value with Make and compare whole
 * SystemTime values, while a sweep over two centuries checks that both directions undo each other.
 */
#include <platform/Time.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Does not validate, so the tests can also build impossible dates with it. The weekday is computed
// to keep expected values complete.
SystemTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    SystemTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.milliseconds = ms;
    t.dayOfWeek = DayOfWeek(y, mo, d);
    return t;
}

TEST(Time, WorkedOleDates)
{
    // The fraction counts forward from midnight even when the number is negative: -1.25 is day -1,
    // 1899-12-29, plus a quarter day, so 06:00 and not 18:00 of the day before.
    const struct {
        double ole;
        SystemTime time;
    } cases[] = {
        {0.0, Make(1899, 12, 30)},
        {1.0, Make(1899, 12, 31)},
        {2.0, Make(1900, 1, 1)},
        {60.0, Make(1900, 2, 28)},
        {61.0, Make(1900, 3, 1)},  // no 1900-02-29 in this count
        {36526.0, Make(2000, 1, 1)},
        {45658.5, Make(2025, 1, 1, 12)},
        {0.25, Make(1899, 12, 30, 6)},
        {-1.0, Make(1899, 12, 29)},
        {-1.25, Make(1899, 12, 29, 6)},
        {-2.75, Make(1899, 12, 28, 18)},
        {-657434.0, Make(100, 1, 1)},
        {2958465.0, Make(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ole);
        SystemTime t;
        ASSERT_TRUE(OleDateToSystemTime(c.ole, t));
        EXPECT_EQ(t, c.time);
        double ole = 0;
        ASSERT_TRUE(SystemTimeToOleDate(c.time, ole));
        // Exact comparison works because the fractions used here, quarters and halves, have exact
        // binary forms.
        EXPECT_EQ(ole, c.ole);
    }
}

TEST(Time, HalfDayEitherSideOfZeroIsTheSameTime)
{
    SystemTime a, b;
    // The whole part is zero for both signs, so day 0 is the one day whose times have two
    // encodings.
    ASSERT_TRUE(OleDateToSystemTime(-0.5, a));
    ASSERT_TRUE(OleDateToSystemTime(0.5, b));
    EXPECT_EQ(a, Make(1899, 12, 30, 12));
    EXPECT_EQ(a, b);
}

TEST(Time, RoundsToTheMillisecond)
{
    SystemTime t;
    // 12:00:00.0004 rounds down, 23:59:59.9996 rounds up to the next midnight.
    ASSERT_TRUE(OleDateToSystemTime(45658.5 + 0.0004 / 86400.0, t));
    EXPECT_EQ(t, Make(2025, 1, 1, 12));
    ASSERT_TRUE(OleDateToSystemTime(45658.0 + (86400.0 - 0.0004) / 86400.0, t));
    EXPECT_EQ(t, Make(2025, 1, 2));
    ASSERT_TRUE(OleDateToSystemTime(45658.0 + 1.2346 / 86400.0, t));
    EXPECT_EQ(t, Make(2025, 1, 1, 0, 0, 1, 235));
    // Before day 0 a rounded-up time also moves to the next calendar day.
    ASSERT_TRUE(OleDateToSystemTime(-(1.0 + (86400.0 - 0.0004) / 86400.0), t));
    // The input is close to -2 but its whole part is -1, 1899-12-29. Rounding up to midnight gives
    // 12-30, so the number jumps from nearly -2 to 0.
    EXPECT_EQ(t, Make(1899, 12, 30));
}

TEST(Time, RoundTripsEveryDayAndManyTimes)
{
    // Every day of 1899..2100 at a time of day that changes from day to day.
    const int64_t first = DaysFromCivil(1899, 1, 1), last = DaysFromCivil(2100, 12, 31);
    for (int64_t day = first; day <= last; ++day) {
        SystemTime t;
        CivilFromDays(day, t.year, t.month, t.day);
        t.dayOfWeek = DayOfWeek(t.year, t.month, t.day);
        // Moves the time on by 7919 seconds per day, wrapped to the 86400000 ms of a day.
        const int64_t ms = (day * 7919 * 1000 + 123) % 86400000;
        // The remainder takes the sign of the day, so it is negative before 1899-12-30. Day -1
        // gives -7918877, which becomes 78481123, or 21:48:01.123.
        const int64_t tod = ms < 0 ? ms + 86400000 : ms;
        t.hour = static_cast<int>(tod / 3600000);
        t.minute = static_cast<int>(tod / 60000 % 60);
        t.second = static_cast<int>(tod / 1000 % 60);
        t.milliseconds = static_cast<int>(tod % 1000);
        double ole = 0;
        ASSERT_TRUE(SystemTimeToOleDate(t, ole)) << day;
        if (day < 0) {
            ASSERT_LT(ole, 0.0);
        }
        SystemTime back;
        ASSERT_TRUE(OleDateToSystemTime(ole, back)) << day;
        ASSERT_EQ(back, t) << day;
        ASSERT_EQ(DaysFromCivil(t.year, t.month, t.day), day);
    }
}

TEST(Time, InvalidInputIsRefused)
{
    // Fields just past their limits must be refused, not carried over: hour 24 does not become the
    // next day. Years 99 and 10000 lie just outside the supported range.
    const SystemTime bad[] = {
        Make(2025, 13, 1), Make(2025, 0, 1),          Make(2025, 2, 30),        Make(2023, 2, 29),
        Make(1900, 2, 29), Make(99, 12, 31),          Make(10000, 1, 1),        Make(2025, 1, 0),
        Make(2025, 1, 1, 24), Make(2025, 1, 1, 0, 60), Make(2025, 1, 1, 0, 0, 60), Make(2025, 1, 1, 0, 0, 0, 1000),
        Make(2025, 1, 1, -1),
    };
    for (const auto& t : bad) {
        double ole = 123.0;
        EXPECT_FALSE(SystemTimeToOleDate(t, ole)) << t.year << "-" << t.month << "-" << t.day << " " << t.hour;
    }
    double ole = 0;
    EXPECT_TRUE(SystemTimeToOleDate(Make(2024, 2, 29), ole));

    // The first two values are one day beyond the limits accepted in WorkedOleDates.
    for (double value : {-657435.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        SystemTime t;
        EXPECT_FALSE(OleDateToSystemTime(value, t)) << value;
    }
}

TEST(Time, CalendarHelpers)
{
    EXPECT_EQ(DaysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 25569);
    EXPECT_EQ(DayOfWeek(1899, 12, 30), 6);  // Saturday
    EXPECT_EQ(DayOfWeek(2025, 1, 1), 3);    // Wednesday
    EXPECT_EQ(DayOfWeek(1800, 1, 1), 3);
    int y, m, d;
    CivilFromDays(-36522, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18000101);
    // 2000 is a leap year because it divides by 400; 2100 divides only by 100 and is not.
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(2100, 2, 29));
    EXPECT_FALSE(IsValidDate(2025, 4, 31));
}

TEST(Time, ClocksMove)
{
    const SystemTime now = LocalNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_EQ(now.dayOfWeek, DayOfWeek(now.year, now.month, now.day));
    double ole = 0;
    EXPECT_TRUE(SystemTimeToOleDate(now, ole));
    const uint64_t a = TickCount64();
    const uint64_t b = TickCount64();
    EXPECT_LE(a, b);
    const uint32_t tick = TickCount();
    // Unsigned 32-bit subtraction gives the right distance even if the counter wraps between the
    // two reads: 5 - 0xFFFFFFFB is 10.
    EXPECT_LE(static_cast<uint32_t>(TickCount64()) - tick, 1000u);
}

}  // namespace
}  // namespace platform
