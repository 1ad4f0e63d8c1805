// The size rule of the shared font description: size codes, the rounding of the device height,
// the weight and the direction.
#include <HolterBase/UserFont.h>

#include <gtest/gtest.h>

namespace {

TEST(UserFont, HeightWeightAndDirectionOfADescription) {
    struct Case {
        int size;
        int dpiY;
        uint8_t bold;
        uint8_t vertical;
        int height;
        int weight;
        int escapement;
    };
    const Case cases[] = {
        {4, 96, 0, 0, -12, 0, 0},        // 9 pt on a screen: 120 tenths of a pixel
        {5, 96, 1, 0, -14, 600, 0},      // 10.5 pt, semibold
        {1, 96, 0, 1, -7, 0, 2700},      // 5.5 pt: 73.3 rounds to 73, then 7 whole pixels
        {1, 65, 0, 0, -5, 0, 0},         // 49.65 rounds up to 50 before the division by ten
        {0, 86, 0, 0, -6, 0, 0},         // 59.72 rounds up to 60
        {9, 600, 1, 1, -183, 600, 2700},  // 22 pt on a printer
        {8, 300, 0, 0, -66, 0, 0},        // 16 pt
        {-3, 96, 0, 0, -6, 0, 0},        // below the table: the smallest size, 5 pt
        {42, 96, 0, 0, -29, 0, 0},       // beyond the table: the largest size, 22 pt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size code " << c.size << " at " << c.dpiY << " dpi");
        tagUserFont font;
        font.Size = c.size;
        font.Bold = c.bold;
        font.Vertical = c.vertical;
        const holterbase::SUserFontForm form = holterbase::UserFontForm(font, c.dpiY);
        EXPECT_EQ(form.Height, c.height);
        EXPECT_EQ(form.Weight, c.weight);
        EXPECT_EQ(form.Escapement, c.escapement);
    }
}

TEST(UserFont, TableOfSizes) {
    const int tenths[] = {50, 55, 65, 75, 90, 105, 115, 140, 160, 220};
    for (int code = 0; code < holterbase::kUserFontSizes; ++code)
        EXPECT_EQ(holterbase::UserFontTenthsOfPoint(code), tenths[code]) << code;
}

}  // namespace
