#include <HolterBase/CheckedFormat.h>

#include <gtest/gtest.h>

namespace {

TEST(CheckedFormat, MatchingTextsAreFilledAsPrintfWould)
{
    struct Case {
        const char* format;
        std::string expected;
    } cases[] = {
        {"ST up %.1fmm, %.1f min, %s", "ST up 2.5mm, 3.0 min, V5"},
        {"%5.2f|%-4s|", " 2.50|V5  |"},
        {"100%% %s", "100% V5"},
    };
    EXPECT_EQ(FormatTextChecked(1, cases[0].format, "x", {2.5, 3.0, "V5"}), cases[0].expected);
    EXPECT_EQ(FormatTextChecked(1, cases[1].format, "x", {2.5, "V5"}), cases[1].expected);
    EXPECT_EQ(FormatTextChecked(1, cases[2].format, "x", {"V5"}), cases[2].expected);
    EXPECT_EQ(FormatTextChecked(1, "%d beats, %ld, %03d", "x", {12, 7, 5}), "12 beats, 7, 005");
    EXPECT_EQ(FormatTextChecked(1, "day %d", "x", {2}), "day 2");
}

TEST(CheckedFormat, MismatchingTextsFallBackToTheBuiltInForm)
{
    // Each text would misread the values (or the stack) if given to printf.
    const char* hostile[] = {
        "%s%s",            // strings where numbers are given
        "%d %d %s",        // integer for a double
        "%.1f %.1f",       // one value too few
        "%.1f %.1f %s %s", // one too many
        "%n%.1f %.1f %s",  // writes memory
        "%*d %.1f %s",     // width taken from the values
        "%p %.1f %s",
        "%99999999f %f %s",  // a field of a huge width
        "%.1f %.1f %",     // unfinished conversion
    };
    for (const char* text : hostile) {
        EXPECT_FALSE(FormatMatchesValues(text, {1.5, 2.0, "II"})) << text;
        EXPECT_EQ(FormatTextChecked(49609, text, "%.1f/%.1f/%s", {1.5, 2.0, "II"}), "1.5/2.0/II") << text;
    }
    // Kinds are strict: an integer never fills %f, a double never fills %d.
    EXPECT_FALSE(FormatMatchesValues("%f", {3}));
    EXPECT_FALSE(FormatMatchesValues("%d", {3.0}));
    EXPECT_TRUE(FormatMatchesValues("no values", {}));
}

}  // namespace
