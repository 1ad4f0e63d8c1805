// The font description shared by the review's painters and the report pages, and its one size
// rule: a size code picks a size in tenths of a point from a fixed table, the bold byte gives the
// semibold weight and the vertical byte text running top to bottom. Device fonts are made from
// it by the drawing code (platform/ui's device context), which asks UserFontForm for the numbers.
#pragma once

#include <HolterBase/Export.h>

#include <cstdint>

// A font description: bold flag, vertical flag, size code (0..9), face name (UTF-16, up to 32
// characters with the terminating zero).
struct tagUserFont {
    uint8_t Bold = 0;
    uint8_t Vertical = 0;
    int32_t Size = 0;
    char16_t Face[32] = {};
};

namespace holterbase {

// Size codes and their sizes in tenths of a point: 5, 5.5, 6.5, 7.5, 9, 10.5, 11.5, 14, 16, 22 pt.
inline constexpr int kUserFontSizes = 10;
inline constexpr int kUserFontWeightBold = 600;     // semibold
inline constexpr int kUserFontWeightRegular = 0;    // the device's default weight
inline constexpr int kUserFontVerticalEscapement = 2700;  // tenths of a degree

// Tenths of a point of a size code. A code outside 0..9 takes the nearest end of the table.
HOLTERBASE_EXPORT int UserFontTenthsOfPoint(int sizeCode);

// The numbers of a device font made from a description on a device of `dpiY` logical pixels per
// inch vertically: Height = -(MulDiv(tenths, dpiY, 72) / 10) (character height in device pixels),
// Weight 600 when bold else 0, Escapement 2700 when vertical else 0.
struct SUserFontForm {
    int Height = 0;
    int Weight = 0;
    int Escapement = 0;
};
HOLTERBASE_EXPORT SUserFontForm UserFontForm(const tagUserFont& font, int dpiY);

}  // namespace holterbase
