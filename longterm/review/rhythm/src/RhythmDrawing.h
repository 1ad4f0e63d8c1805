// Drawing helpers shared by the rhythm views: the chart face, the caption fonts and the pens.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/UiText.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>

#include <QString>

namespace rhythm {

using holter_ui::Text;

inline const QString kChartFace = holterwidgets::ReviewFace();
inline constexpr COLORREF kPageColour = RGB(0xF5, 0xF6, 0xFA);
inline constexpr COLORREF kAxisColour = RGB(0x00, 0x28, 0x63);
inline constexpr COLORREF kGridColour = RGB(0xB4, 0xB4, 0xB4);
inline constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(0xFF, 0, 0);

// The chart face at `points` points on the device.
inline platform::ui::LogFont PointFont(const platform::ui::DeviceContext& dc, double points, int weight = 400)
{
    platform::ui::LogFont font;
    font.Height = platform::ui::FontHeightForPoints(points, dc.GetDeviceCaps(platform::ui::LOGPIXELSY));
    font.Weight = weight;
    font.Face = kChartFace;
    return font;
}

// The bold chart face `pixels` high; `upright` false turns it by 90 degrees (text written
// upwards, as the face's vertical form drew it).
inline platform::ui::LogFont CaptionFont(int pixels, bool upright = true)
{
    platform::ui::LogFont font;
    font.Height = pixels;
    font.Weight = platform::ui::FW_BOLD;
    font.Escapement = upright ? 0 : 900;
    font.Face = kChartFace;
    return font;
}

inline platform::ui::LogPen Pen(int style, COLORREF colour)
{
    return platform::ui::LogPen{style, 1, colour};
}

}  // namespace rhythm
