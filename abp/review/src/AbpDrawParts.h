// Small drawing steps shared by the ABP chart painters and the printed pages.
#pragma once

#include <VelmoraAbpMajor/AbpDrawBase.h>

namespace abpdraw {

// A device position from a computed one, truncated toward zero. Values from a damaged result file
// (NaN, or far beyond any page) are held to a range every later sum still fits in, so that no
// conversion overflows; on a page they lie outside it either way.
inline int Pixel(double v)
{
    constexpr double limit = 1 << 28;
    if (!(v == v))
        return 0;
    return static_cast<int>(v < -limit ? -limit : (v > limit ? limit : v));
}

// Text in a box with DrawText flags; texts are printed as they stand ('&' is no mnemonic).
inline void Text(CDC* dc, const QString& text, RECT box, uint32_t flags)
{
    dc->DrawText(text, box, flags | platform::ui::DT_NOPREFIX);
}

// The single-line size of a text in the current font.
inline SIZE Measure(CDC* dc, const QString& text)
{
    RECT r{0, 0, 0, 0};
    dc->DrawText(text, r, platform::ui::DT_CALCRECT | platform::ui::DT_SINGLELINE | platform::ui::DT_NOPREFIX);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace abpdraw
