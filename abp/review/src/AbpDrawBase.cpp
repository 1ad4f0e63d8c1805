/*
 * Turns points and millimetres into pixels for the chart painters, using the device's horizontal
 * resolution or 96 dpi when there is no context.
 */
#include <VelmoraAbpMajor/AbpDrawBase.h>

#include <cmath>

using namespace platform::ui;

CAbpDrawBase::~CAbpDrawBase() = default;

int CAbpDrawBase::CreateScaledFont(CDC* dc, CFont* font, int points, bool bold, int escapement, const char16_t* face)
{
    if (font == nullptr)
        return 0;
    const int dpi = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : 96;
    // MulDiv: the product over 72, rounded half away from zero.
    const long long product = static_cast<long long>(points) * dpi;
    // 14 points at 96 dpi make 1344, and (1344 + 36) / 72 gives 19 pixels.
    const long long height = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
    *font = LogFont{};
    font->Height = static_cast<int>(height);
    font->Escapement = escapement;
    font->Weight = bold ? FW_BOLD : FW_NORMAL;
    font->Face = face != nullptr ? QString::fromUtf16(face) : QString::fromUtf16(kAbpChartFace);
    return 0;
}

float CAbpDrawBase::GetPixelsPerTenthMm(CDC* dc)
{
    const int dpi = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : 96;
    return static_cast<float>(dpi / 254.0);
}

int CAbpDrawBase::Millimetre(CDC* dc)
{
    // Rounded up to whole pixels: 96 dpi gives 3.78 and so 4, which makes larger distances in mm
    // slightly generous.
    return static_cast<int>(std::ceil(10.0f * GetPixelsPerTenthMm(dc)));
}
