// The long-term date-time value: layout, normalisation, origins and the conversions.
#include <HolterBase/VelmoraDateTime.h>

#include <gtest/gtest.h>

#include <platform/Time.h>

#include <cstdlib>
#include <ctime>

namespace {

// Goes through the OLE conversion, so expectations built with it depend on that conversion; the
// literal value in the layout test and the platform day numbers in the round-trip test check it
// independently.
int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(y, mo, d, h, mi, s));
}

// Sets TZ for one test and restores it afterwards.
class ScopedTimeZone {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer hold it afterwards. tzset makes the C library take up the new zone.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
            m_had = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Unsets TZ if it was unset before; setting it to an empty string would be a different state.
    // The second tzset is needed so that later tests do not keep this zone's rules.
    ~ScopedTimeZone() {
        if (m_had) ::setenv("TZ", m_old.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_old;
    // Tells a TZ that was set but empty from one that was not set at all; m_old is empty in both
    // cases.
    bool m_had = false;
};

}  // namespace

TEST(VelmoraDateTime, LayoutIsDaysHighAndMillisecondsLow) {
    const int64_t t = At(2016, 8, 19, 12);
    // 42601 · 2^32 + 43200000: the day number in the upper 32 bits, noon in milliseconds in the
    // lower.
    EXPECT_EQ(t, 182969944976896LL);
    EXPECT_EQ(CVelmoraDateTime::DaysOf(t), 42601);
    EXPECT_EQ(CVelmoraDateTime::MsOf(t), 43200000);
    EXPECT_EQ(CVelmoraDateTime::StringToTime("2016-08-19 12:00:00"), t);
    // Day 0 is the OLE origin, so the value 0 is a real midnight as well as the result that failed
    // conversions give.
    EXPECT_EQ(At(1899, 12, 30), 0);
}

TEST(VelmoraDateTime, AddingMillisecondsCarriesDays) {
    const int64_t midnight = At(2016, 8, 19);
    // Stepping back from midnight borrows a day: the millisecond part becomes 86399999 and never
    // goes negative.
    const int64_t before = CVelmoraDateTime::AddMilliSecond(midnight, -1);
    EXPECT_EQ(CVelmoraDateTime::DaysOf(before), 42600);
    EXPECT_EQ(CVelmoraDateTime::MsOf(before), 86399999);

    const int64_t a = CVelmoraDateTime::AddMilliSecond(At(2020, 1, 1, 23, 59, 59), 500);
    const int64_t b = CVelmoraDateTime::AddMilliSecond(At(2020, 1, 2), 250);
    // SpanTime is second minus first: from 23:59:59.500 to 00:00:00.250 of the next day is 750 ms,
    // although the millisecond part alone falls.
    EXPECT_EQ(CVelmoraDateTime::SpanTime(a, b), 750);
    EXPECT_EQ(CVelmoraDateTime::SpanTime(b, a), -750);

    // Large offsets carry exactly like a whole-day division, both ways.
    for (int64_t n : {int64_t{1} << 40, -(int64_t{1} << 40), int64_t{86400000} * 3650 + 7, int64_t{-86400001}}) {
        const int64_t r = CVelmoraDateTime::AddMilliSecond(midnight, n);
        EXPECT_EQ(CVelmoraDateTime::SpanTime(midnight, r), n) << n;
        // The remainder stays in 0..86399999 for negative offsets too: -86400001 from midnight is
        // two days back plus 86399999 ms.
        EXPECT_GE(CVelmoraDateTime::MsOf(r), 0);
        EXPECT_LT(CVelmoraDateTime::MsOf(r), 86400000);
    }
}

TEST(VelmoraDateTime, OffsetsRememberTheirOrigin) {
    const int64_t t = At(2021, 3, 4, 5, 6, 7);
    const CVelmoraDateTime base(t, 5000);
    // The new time is the base moved by the difference of the tick counts, 8000 - 5000 = 3000 ms.
    // Both then share the origin t - 5000, the time at tick 0.
    const CVelmoraDateTime made(base, 8000);
    EXPECT_EQ(CVelmoraDateTime::SpanTime(base.GetDateTime(), made.GetDateTime()), 3000);
    EXPECT_EQ(made.GetTickCount(), 8000);

    const CVelmoraDateTime copy(made);  // the copy keeps the value
    EXPECT_EQ(copy.GetDateTime(), made.GetDateTime());
    EXPECT_EQ(copy.GetTickCount(), 8000);

    CVelmoraDateTime assigned(0, 0);
    // Only the origin is taken over. The target keeps its own tick count 0, so it reads t - 5000
    // and not the t + 3000 of the source.
    assigned = made;  // assignment keeps the origin
    EXPECT_EQ(assigned.GetDateTime(), CVelmoraDateTime::AddMilliSecond(t, -5000));
    EXPECT_EQ(assigned.GetTickCount(), 0);

    CVelmoraDateTime moving(t, 0);
    // Moves the tick count along with the time, so the origin stays at t.
    moving.AddMilliSecond(-1500);
    EXPECT_EQ(CVelmoraDateTime::SpanTime(t, moving.GetDateTime()), -1500);
    EXPECT_EQ(moving.GetTickCount(), -1500);
}

TEST(VelmoraDateTime, FormatsDateAndMilliseconds) {
    const CVelmoraDateTime zero(0, 0);
    // A zero time formats as empty text, not as 1899-12-30.
    EXPECT_EQ(zero.Format("%Y-%m-%d", ".%03d"), "");
    EXPECT_EQ(CVelmoraDateTime::TimeToString(0, "%Y"), "");
    const CVelmoraDateTime v(CVelmoraDateTime::AddMilliSecond(At(2016, 8, 19, 8, 5, 9), 45), 0);
    EXPECT_EQ(v.Format("%Y-%m-%d %H:%M:%S", nullptr), "2016-08-19 08:05:09");
    // The millisecond pattern is applied separately and its result appended; the Windows length
    // modifier I64 has to work here as well as lld.
    EXPECT_EQ(v.Format("%Y-%m-%d %H:%M:%S", ".%03I64d"), "2016-08-19 08:05:09.045");
    EXPECT_EQ(v.Format("%H:%M", " %lld ms %s"), "08:05 45 ms %s") << "only one integer is ever read";
    COleDateTime ole;
    // Starts at a value the conversion cannot give, so the check shows that it was written.
    int64_t ms = -1;
    ASSERT_TRUE(v.GetOleDateTime(&ole, ms));
    EXPECT_EQ(ms, 45);
    EXPECT_EQ(ole.GetSecond(), 9);
    EXPECT_FALSE(CVelmoraDateTime::GetOleDateTime(nullptr, ms, v.GetDateTime()));
}

TEST(VelmoraDateTime, WorkstationPackedFormsRoundTrip) {
    const int64_t t = At(2016, 8, 19, 8, 5, 9);
    uint64_t packed = 1;
    // The packed form holds whole seconds: the 999 ms are dropped, not rounded up, and the way
    // back gives t itself.
    ASSERT_TRUE(CVelmoraDateTime::HolterTm2ECGTm(packed, CVelmoraDateTime::AddMilliSecond(t, 999)));
    EXPECT_EQ(packed >> 32, 132122643u);  // 2016·65536 + 8·256 + 19
    EXPECT_EQ(packed & 0xFFFFFFFFu, 525577u);  // 8·65536 + 5·256 + 9
    int64_t back = 1;
    ASSERT_TRUE(CVelmoraDateTime::ECGTm2HolterTm(back, packed));
    EXPECT_EQ(back, t);

    // Zero maps to zero in both directions and counts as success, unlike an impossible date.
    ASSERT_TRUE(CVelmoraDateTime::HolterTm2ECGTm(packed, 0));
    EXPECT_EQ(packed, 0u);
    ASSERT_TRUE(CVelmoraDateTime::ECGTm2HolterTm(back, 0));
    EXPECT_EQ(back, 0);
    // February 30 is no date: reported, not turned into some other day.
    const uint64_t bad = (uint64_t{2021u * 65536 + 2 * 256 + 30} << 32);
    EXPECT_FALSE(CVelmoraDateTime::ECGTm2HolterTm(back, bad));
    EXPECT_EQ(back, 0);

    platform::SystemTime st;
    CVelmoraDateTime::MakeSTime(uint64_t{132122643} << 32 | 525577u, st);
    // The third field is the weekday, counted from Sunday as 0: 2016-08-19 was a Friday, 5.
    EXPECT_EQ(st, (platform::SystemTime{2016, 8, 5, 19, 8, 5, 9, 0}));

    // A birthday is only the 32-bit date part, year · 65536 + month · 256 + day. An impossible
    // date becomes an invalid OLE date, and that packs to 0xFFFFFFFF.
    EXPECT_EQ(CVelmoraDateTime::OleToBirthDay(CVelmoraDateTime::BirthDayToOle(1990u * 65536 + 5 * 256 + 20)),
              1990u * 65536 + 5 * 256 + 20);
    EXPECT_FALSE(CVelmoraDateTime::BirthDayToOle(1990u * 65536 + 13 * 256 + 1).IsValid());
    EXPECT_EQ(CVelmoraDateTime::OleToBirthDay(CVelmoraDateTime::BirthDayToOle(1990u * 65536 + 2 * 256 + 30)),
              0xFFFFFFFFu);

    // The year is stored low byte first: 0xE4, 0x07 is 0x07E4 = 2020. Month, day, hour, minute and
    // second take one byte each.
    SMachineTime machine{{0xE4, 0x07, 7, 4, 10, 20, 30}};  // 2020-07-04 10:20:30
    EXPECT_EQ(CVelmoraDateTime::MachineTimeToVelmoraTime(machine), At(2020, 7, 4, 10, 20, 30));
    machine.bytes[2] = 13;
    EXPECT_EQ(CVelmoraDateTime::MachineTimeToVelmoraTime(machine), 0);
}

TEST(VelmoraDateTime, AgesAndWeekdays) {
    const uint64_t birth = uint64_t{1990u * 65536 + 5 * 256 + 20} << 32;
    EXPECT_EQ(CVelmoraDateTime::AgeDayToYear(birth, 11009), 30);  // 2020-07-10
    // Day 10958 is the 30th birthday: 30 · 365 plus the 8 leap days from 1992 to 2020. One day
    // less still gives 29.
    EXPECT_EQ(CVelmoraDateTime::AgeDayToYear(birth, 10957), 29);  // 2020-05-19
    EXPECT_EQ(CVelmoraDateTime::AgeDayToYear(birth, 10958), 30);  // 2020-05-20
    // An age of 0 days, like a missing birth date, gives -1 rather than 0 years.
    EXPECT_EQ(CVelmoraDateTime::AgeDayToYear(birth, 0), -1);
    EXPECT_EQ(CVelmoraDateTime::AgeDayToYear(0, 100), -1);

    // The clock time of the birth does not count: 08:00 gives the same whole number of days as
    // midnight would.
    EXPECT_EQ(CVelmoraDateTime::YearToAgeDay(At(1990, 5, 20, 8), 30), 10958);
    EXPECT_EQ(CVelmoraDateTime::YearToAgeDay(At(2000, 2, 29), 1), 365);  // to 2001-02-28
    // Four years on, February 29 exists again, so the span is the full 4 · 365 + 1 days.
    EXPECT_EQ(CVelmoraDateTime::YearToAgeDay(At(2000, 2, 29), 4), 1461);
    EXPECT_EQ(CVelmoraDateTime::YearToAgeDay(At(2000, 2, 29), 0), 0);

    EXPECT_EQ(CVelmoraDateTime::DayOfWeek(2024, 2, 29), 4);
    EXPECT_EQ(CVelmoraDateTime::DayOfWeek(2000, 1, 1), 6);
    // The range takes in 1900 and 2100, which are not leap years, and 2000, which is.
    for (int64_t day = platform::DaysFromCivil(1899, 1, 1); day <= platform::DaysFromCivil(2100, 12, 31); ++day) {
        int y, m, d;
        platform::CivilFromDays(day, y, m, d);
        ASSERT_EQ(CVelmoraDateTime::DayOfWeek(y, m, d), platform::DayOfWeek(y, m, d)) << y << "-" << m << "-" << d;
    }
}

TEST(VelmoraDateTime, TextTimesUseTheirLayouts) {
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // The daylight flag is 0: 10:00 is taken as standard time (UTC+1) even in July.
    EXPECT_EQ(CVelmoraDateTime::ConvertTime("7-4-2020 10:00:00", HOLTER_TIME_MDY_HMS), 1593853200);
    EXPECT_EQ(CVelmoraDateTime::ConvertTime("2020-7-4 10:00:00", HOLTER_TIME_YMD_HMS), 1593853200);
    // Without a clock time the text means local midnight, ten hours before the value above.
    EXPECT_EQ(CVelmoraDateTime::ConvertTime("2020-7-4", HOLTER_TIME_YMD), 1593817200);
    // A layout number that is not handled gives 0.
    EXPECT_EQ(CVelmoraDateTime::ConvertTime("7-4-2020 10:00:00", 5), 0);

    std::string text;
    // The way back does apply daylight saving, so in summer 10:00 returns as 11:00; text and time
    // do not round-trip here. Numbers are written without leading zeros.
    CVelmoraDateTime::ConvertTime(1593853200, HOLTER_TIME_YMD_HMS, text);
    EXPECT_EQ(text, "2020-7-4 11:0:0") << "local time, daylight saving applied";
    CVelmoraDateTime::ConvertTime(1593853200, HOLTER_TIME_MDY_HMS, text);
    EXPECT_EQ(text, "7-4-2020 11:0:0");
    CVelmoraDateTime::ConvertTime(1593853200, HOLTER_TIME_YMD_HM, text);
    EXPECT_EQ(text, "2020-7-4 11:0");
    char small[6] = "xxxxx";
    // Five characters and the terminator fit into the six bytes; the call returns 1 although the
    // text was cut.
    EXPECT_EQ(CVelmoraDateTime::ConvertTime(1593853200, HOLTER_TIME_YMD, small, 6), 1);
    EXPECT_STREQ(small, "2020-") << "cut to the buffer";

    EXPECT_EQ(CVelmoraDateTime::StringToTime("2020-7-4"), 0) << "shorter than 11 characters";
    // Exactly 11 characters, the shortest text accepted; the missing minutes and seconds count as
    // 0.
    EXPECT_EQ(CVelmoraDateTime::StringToTime("2020-7-4 10"), At(2020, 7, 4, 10));
    EXPECT_EQ(CVelmoraDateTime::StringToTime("2021-02-30 10:00:00"), 0) << "no such date";
}

// Every day from 1899 to 2100 (negative day numbers included) at several clock times goes
// through every conversion and comes back unchanged.
TEST(VelmoraDateTime, RoundTripsFrom1899To2100) {
    const int clock[][3] = {{0, 0, 0}, {6, 0, 0}, {12, 30, 15}, {23, 59, 59}};
    const int64_t first = platform::DaysFromCivil(1899, 1, 1), last = platform::DaysFromCivil(2100, 12, 31);
    // Makes sure the sweep really covers negative day numbers, where truncating instead of
    // flooring would show.
    ASSERT_LT(first, 0);
    for (int64_t day = first; day <= last; ++day) {
        int y, mo, d;
        platform::CivilFromDays(day, y, mo, d);
        for (const auto& c : clock) {
            const COleDateTime ole(y, mo, d, c[0], c[1], c[2]);
            ASSERT_TRUE(ole.IsValid());
            const int64_t t = CVelmoraDateTime::OleTimeConvertToVelmoraTime(ole);
            // The platform's day numbers have the same origin, so they can be compared directly.
            ASSERT_EQ(CVelmoraDateTime::DaysOf(t), day) << y << "-" << mo << "-" << d;
            ASSERT_EQ(CVelmoraDateTime::MsOf(t), (c[0] * 3600 + c[1] * 60 + c[2]) * 1000);

            COleDateTime back;
            int64_t ms = -1;
            ASSERT_TRUE(CVelmoraDateTime::GetOleDateTime(&back, ms, t));
            ASSERT_EQ(ms, 0);
            ASSERT_EQ(back.GetYear(), y);
            ASSERT_EQ(back.GetMonth(), mo);
            ASSERT_EQ(back.GetDay(), d);
            ASSERT_EQ(back.GetHour(), c[0]);
            ASSERT_EQ(back.GetMinute(), c[1]);
            ASSERT_EQ(back.GetSecond(), c[2]);
            ASSERT_EQ(CVelmoraDateTime::OleTimeConvertToVelmoraTime(back), t);

            uint64_t packed;
            int64_t fromPacked;
            // 1899-12-30 00:00:00 is the value 0, which also stands for no time. Its conversion
            // may report either result, and the packed and text round trips are left out because
            // zero formats as empty text.
            ASSERT_TRUE(CVelmoraDateTime::HolterTm2ECGTm(packed, t) || t == 0);
            if (t != 0) {
                ASSERT_TRUE(CVelmoraDateTime::ECGTm2HolterTm(fromPacked, packed));
                ASSERT_EQ(fromPacked, t);
                ASSERT_EQ(CVelmoraDateTime::StringToTime(CVelmoraDateTime::TimeToString(t, "%Y-%m-%d %H:%M:%S")), t);
            }
        }
    }
}

TEST(VelmoraDateTime, DatesBefore1900KeepTheirOwnDay) {
    // OLE -1.25 is 1899-12-29 06:00: day -1, not day 0.
    const int64_t t = CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(-1.25));
    // In an OLE date the fraction counts forward from midnight even when the number is negative:
    // -1.25 is day -1 plus a quarter day, 06:00. Plain flooring would give day -2.
    EXPECT_EQ(CVelmoraDateTime::DaysOf(t), -1);
    EXPECT_EQ(CVelmoraDateTime::MsOf(t), 6 * 3600000);
    COleDateTime back;
    int64_t ms;
    ASSERT_TRUE(CVelmoraDateTime::GetOleDateTime(&back, ms, t));
    EXPECT_DOUBLE_EQ(back.m_dt, -1.25);
    // A date rounds to the nearest second, carrying into the next day.
    const double almostMidnight = -2.0 - (86399.6 / 86400.0);  // 1899-12-28 23:59:59.6
    const int64_t r = CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(almostMidnight));
    // 86399.6 s rounds to 86400, a full day, so day -2 carries to midnight of day -1.
    EXPECT_EQ(CVelmoraDateTime::DaysOf(r), -1);
    EXPECT_EQ(CVelmoraDateTime::MsOf(r), 0);
    EXPECT_EQ(CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(1.0e9)), 0) << "outside the OLE range";
}
