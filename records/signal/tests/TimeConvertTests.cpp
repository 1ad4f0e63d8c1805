// Date and time conversion: packing, texts, OLE day arithmetic (also before 1899-12-30) and ages.
#include "TestSupport.h"

namespace records::test {
namespace {

using TimeConvert = RecordTest;

// The date is the upper half, laid out as year * 65536 + month * 256 + day, and the time is the
// lower half in the same manner. The converter's calls take the time half first.
uint32_t DateHalf(uint64_t packed) { return static_cast<uint32_t>(packed >> 32); }
uint32_t TimeHalf(uint64_t packed) { return static_cast<uint32_t>(packed); }

TEST_F(TimeConvert, PacksAndUnpacksWithWeekday)
{
    const uint64_t packed = time.PackSystemTime(Date(2024, 3, 1, 12, 34, 56));
    EXPECT_EQ(DateHalf(packed), 2024u * 65536 + 3 * 256 + 1);
    EXPECT_EQ(TimeHalf(packed), 12u * 65536 + 34 * 256 + 56);
    platform::SystemTime t;
    // Success is 0 here, whereas FormatText and DateDaysAgo report it as 1.
    EXPECT_EQ(time.UnpackSystemTime(TimeHalf(packed), DateHalf(packed), t), 0);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 34);
    EXPECT_EQ(t.second, 56);
    // The packed value has no weekday in it, so unpacking has to work it out from the date. Sunday
    // counts as 0.
    EXPECT_EQ(t.dayOfWeek, 5);  // Friday
}

TEST_F(TimeConvert, ParsesTextsByKind)
{
    // Kind 3 reads the month first, so this text is 1 March and not 3 January.
    EXPECT_EQ(time.ParseText(u"03-01-2024", 3), time.ParseText(u"2024-03-01", 0));
    EXPECT_EQ(time.ParseText(u"2024-03-01 12:34:56", 1), time.PackSystemTime(Date(2024, 3, 1, 12, 34, 56)));
    EXPECT_EQ(time.ParseText(u"2024-03", 2), time.PackSystemTime(Date(2024, 3, 0)));  // missing numbers stay 0
    EXPECT_EQ(time.ParseText(u"2024-03-01", 4), 0u);
    EXPECT_EQ(time.ParseText(u"2024-03-01", -1), 0u);
}

TEST_F(TimeConvert, FormatsTextsByKind)
{
    const uint64_t packed = time.PackSystemTime(Date(2024, 3, 1, 12, 34, 56));
    const struct {
        int kind;
        std::u16string text;
    } cases[] = {
        {0, u"2024-03-01 12:34:56"}, {1, u"2024-03-01 12:34"},    {2, u"2024-03-01"}, {3, u"03-01-2024 12:34:56"},
        {4, u"03-01-2024"},          {5, u"01-03-2024 12:34:56"}, {6, u"01-03-2024"}, {7, u"untouched"},
    };
    for (const auto& c : cases) {
        // The buffer is filled anew for each kind, so that kind 7, which returns 1 but writes
        // nothing, can be told from a kind that produced text.
        char16_t dest[32] = u"untouched";
        EXPECT_EQ(time.FormatText(TimeHalf(packed), DateHalf(packed), c.kind, dest, 32), 1);
        EXPECT_EQ(std::u16string(dest), c.text) << "kind " << c.kind;
    }
    // The capacity includes the closing 0, so five units leave room for four characters.
    char16_t small[5];
    time.FormatText(TimeHalf(packed), DateHalf(packed), 0, small, 5);
    EXPECT_EQ(std::u16string(small), u"2024");
}

TEST_F(TimeConvert, CountsDaysAlsoBefore1899)
{
    EXPECT_EQ(time.DaysBetween(Date(1899, 12, 30), Date(2024, 3, 1)), 45352);
    // 1899-12-25 12:00 is the OLE value -5.5 (day part -5, fraction forward); 4.5 days before
    // 1899-12-30, truncated to 4, not 5.
    EXPECT_EQ(time.DaysBetween(Date(1899, 12, 25, 12), Date(1899, 12, 30)), 4);
    // The result is cut toward zero in both directions: -4.5 days gives -4, not -5.
    EXPECT_EQ(time.DaysBetween(Date(1899, 12, 30), Date(1899, 12, 25, 12)), -4);
    EXPECT_EQ(time.DaysBetween(Date(1800, 1, 1, 18), Date(1800, 1, 11)), 9);
    // The real distance is 2.5 days. The OLE values are -1.75 and 2.25, and subtracting them
    // directly would give 4, because fractions before 1899-12-30 count forward from the day part.
    EXPECT_EQ(time.DaysBetween(Date(1899, 12, 29, 18), Date(1900, 1, 1, 6)), 2);
    // A calendar time the conversion refuses counts as 1899-12-30.
    EXPECT_EQ(time.DaysBetween(Date(2024, 13, 1), Date(1900, 1, 1)), 2);
}

TEST_F(TimeConvert, DateDaysAgoKeepsTimeOfDayAndCrosses1899)
{
    platform::SystemTime t;
    ASSERT_EQ(time.DateDaysAgo(1, t), 1);
    EXPECT_EQ(t, ([] { auto d = Date(2024, 2, 28, 10); d.dayOfWeek = 3; return d; })());
    // 2024-02-29 10:00 is OLE 45351 + 10/24; 45353 days earlier lies before 1899-12-30.
    ASSERT_EQ(time.DateDaysAgo(45353, t), 1);
    // The day number is 45351 - 45353 = -2, which is 28 December, and 10:00 is kept. Plain
    // subtraction gives about -1.58, which would be read as another day and time.
    EXPECT_EQ(t.year, 1899);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 28);
    EXPECT_EQ(t.hour, 10);
    // This lies some 27000 years back, before year 1, so the call fails.
    EXPECT_EQ(time.DateDaysAgo(10000000, t), 0);
}

TEST_F(TimeConvert, MonthsForDays)
{
    const auto months = [this](int y, int m, int d, int days) {
        return time.MonthsForDays(0, PackDate(y, m, d), days);
    };
    EXPECT_EQ(months(2023, 1, 10, 30), 0);   // January needs 31
    // The 18th is past the starting 10th, so the begun fourth month counts. Landing exactly on the
    // 10th, as in the 31-day case below, adds nothing.
    EXPECT_EQ(months(2023, 11, 10, 100), 4);  // 18 February: -9 + 1 + 12
    EXPECT_EQ(months(2023, 1, 10, 27), 0);
    EXPECT_EQ(months(2024, 1, 10, 31), 1);    // 10 February
    EXPECT_EQ(months(2024, 4, 10, 30), 1);    // April needs 30: 10 May
    EXPECT_EQ(months(2024, 2, 1, 29), 1);     // leap February: 1 March
}

TEST_F(TimeConvert, YearsForDays)
{
    const uint32_t start = PackDate(2000, 6, 15);
    EXPECT_EQ(time.YearsForDays(0, start, 366), 1);
    // 365 days reach 15 June 2001 exactly, since the leap day of 2000 came before the start, and
    // that completes the year.
    EXPECT_EQ(time.YearsForDays(0, start, 365), 1);
    EXPECT_EQ(time.YearsForDays(0, start, 364), 0);
    // Zero days and an empty start date both give -1, which keeps them apart from a real age of 0
    // years.
    EXPECT_EQ(time.YearsForDays(0, start, 0), -1);
    EXPECT_EQ(time.YearsForDays(0, 0, 400), -1);
    // 3653 days lead from 1890 to 2 January 1900, so the count also works across 1899-12-30.
    EXPECT_EQ(time.YearsForDays(0, PackDate(1890, 1, 1), 3653), 10);
}

TEST_F(TimeConvert, DaysInLastYearsAndMonthsFromTheClock)
{
    // The clock stands at 29 February 2024. The year before has no such day, so the count starts
    // on the 28th and is 366.
    EXPECT_EQ(time.DaysInLastYears(1), 366);  // from 2023-02-28
    EXPECT_EQ(time.DaysInLastYears(0), 0);
    EXPECT_EQ(time.DaysInLastYears(4), 1461);
    EXPECT_EQ(time.DaysInLastMonths(0), 0);
    EXPECT_EQ(time.DaysInLastMonths(1), 31);   // 2024-01-29
    EXPECT_EQ(time.DaysInLastMonths(2), 62);   // 2023-12-29
    EXPECT_EQ(time.DaysInLastMonths(12), 366);  // 2023-02-28
    // Fourteen months cross two year ends: 365 days from 2022-12-29 to 2023-12-29, and 62 more to
    // the clock's date.
    EXPECT_EQ(time.DaysInLastMonths(14), 427);  // 2022-12-29
    // The clock is shared by the tests, and SetUp puts it back before the next one runs.
    FixedNow() = Date(2024, 3, 31, 8);
    EXPECT_EQ(time.DaysInLastMonths(1), 31);  // 31 February does not exist: 29 February
}

}  // namespace
}  // namespace records::test
