// The new-patient rules: patient type boundaries, the birth-date check around today and the
// late-potential field whose filter bits must never read as late potentials switched on.
#include <HolterHost/NewPatientRules.h>

#include <gtest/gtest.h>

namespace {

// The rows sit on both sides of each boundary: up to 1 year gives 2, from 2 to 14 gives 1, and
// from 15 on gives 0. A negative age falls into the lowest group and isn't reported as an error.
TEST(NewPatientRules, PatientTypeOfAge)
{
    struct Case {
        int age, type;
    };
    for (const Case c : {Case{-1, 2}, Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{14, 1}, Case{15, 0}, Case{250, 0}})
        EXPECT_EQ(PatientTypeOfAge(c.age), c.type) << c.age;
}

// Today itself is not after today. The comparison goes by year, then month, then day: 30 November
// is earlier although 30 is more than 17. No calendar check takes place, so month 13 of the same
// year simply counts as later.
TEST(NewPatientRules, ABirthDateAfterTodayIsRefused)
{
    const SCalendarDate today{2026, 12, 17};
    struct Case {
        SCalendarDate date;
        bool after;
    };
    for (const Case c : {Case{{2026, 12, 17}, false}, Case{{2026, 12, 18}, true}, Case{{2027, 1, 1}, true},
                         Case{{2026, 11, 30}, false}, Case{{1950, 12, 31}, false}, Case{{2026, 13, 0}, true}})
        EXPECT_EQ(IsAfterDay(c.date, today), c.after) << c.date.Year << "-" << c.date.Month << "-" << c.date.Day;
}

// The stored field keeps the low four bits of the input, puts the high-pass choice at bit 4 and
// the notch choice at bit 6. Field 1 with 1 and 1 gives 0x01 + 0x10 + 0x40 = 0x51. Older upper
// bits are dropped: 0x7F31 with 2 and 0 becomes 0x21.
TEST(NewPatientRules, FilterBitsNeverSwitchLatePotentialsOn)
{
    struct Case {
        int16_t field;
        int highPass, notch;
        int16_t stored;
        bool on;
    };
    for (const Case c : {Case{0, 2, 1, 0x60, false}, Case{0, 3, 2, 0xB0, false}, Case{1, 0, 0, 0x01, true},
                         Case{1, 1, 1, 0x51, true}, Case{0x7F31, 2, 0, 0x21, true}, Case{0x0F, 3, 2, 0xBF, true}}) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.highPass << " " << c.notch);
        SFilterCfg filter;
        filter.HighPassFilter = c.highPass;
        filter.TrapFilter = c.notch;
        const int16_t stored = LatePotentialFieldWithFilter(c.field, filter);
        EXPECT_EQ(stored, c.stored);
        // The switch is read back from the stored value, filter bits included, so 0x60 and 0xB0
        // must read as off although they aren't zero.
        EXPECT_EQ(LatePotentialsOn(stored), c.on);
    }
}

}  // namespace
