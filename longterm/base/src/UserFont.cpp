/*
 * Turns a stored font choice into height, weight and escapement values for a given vertical
 * resolution.
 */
#include <HolterBase/UserFont.h>

#include <algorithm>
#include <cstdint>

namespace holterbase {

namespace {

constexpr int kTenths[kUserFontSizes] = {50, 55, 65, 75, 90, 105, 115, 140, 160, 220};

// a x b / c rounded half away from zero, as the Windows MulDiv; 0 for c = 0.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // Widened to 64 bits so that the product of two ints cannot overflow.
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = (c > 0 ? c : -c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

int UserFontTenthsOfPoint(int sizeCode)
{
    // Codes outside the table take the nearest end: -1 gives 50, or 5 points.
    return kTenths[std::clamp(sizeCode, 0, kUserFontSizes - 1)];
}

SUserFontForm UserFontForm(const tagUserFont& font, int dpiY)
{
    SUserFontForm form;
    // Negative, as Windows does for character height without internal leading. Code 4 at 96 dpi:
    // 90 x 96 / 72 = 120, giving -12.
    form.Height = -(MulDiv(UserFontTenthsOfPoint(font.Size), dpiY, 72) / 10);
    form.Weight = font.Bold != 0 ? kUserFontWeightBold : kUserFontWeightRegular;
    form.Escapement = font.Vertical != 0 ? kUserFontVerticalEscapement : 0;
    return form;
}

}  // namespace holterbase
