// Drawing helpers of the review charts: the chart face, the pens and the colours they share,
// and the hour axis with its count or rate labels of the trend and the time-of-day histogram.
#pragma once

#include <GdiTypes.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>

#include <QString>

namespace holter_review::charts {

using holter_ui::Text;

inline const QString kChartFace = holterwidgets::ReviewFace();
inline constexpr COLORREF kPageColour = RGB(238, 246, 252);
inline constexpr COLORREF kAxisColour = RGB(0, 40, 99);
inline constexpr COLORREF kGridColour = RGB(180, 180, 180);
inline constexpr COLORREF kBandColour = RGB(167, 244, 250);
inline constexpr COLORREF kInfoColour = RGB(81, 218, 88);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

// The chart face (or `face`) at `points` points on the device, of `weight`.
platform::ui::LogFont PointFont(const platform::ui::DeviceContext& dc, double points, int weight,
                                const QString& face = kChartFace);
inline platform::ui::LogPen Pen(int style, COLORREF colour)
{
    return platform::ui::LogPen{style, 1, colour};
}
// The day charts' fonts (10 and 8 points, weight 600) of `face`, and the font selected before.
struct ChartFonts {
    platform::ui::LogFont big, small, old;
};
// Selects the 8-point font and draws `caption` at the top left in the device context's default
// colours (black on opaque white).
ChartFonts DrawCaption(platform::ui::DeviceContext* dc, const QString& caption, const QString& face = kChartFace);
// The page colour of the software themes 0 and 1 (the owner sets it for the others).
COLORREF ThemePageColour();
// The recording's begin time plus `ms`, formatted with strftime codes.
QString BeginTimePlus(int64_t ms, const char* format);
// The sample rate of the open case.
int CaseSampleRate();

// The hour axis and value axis of the day charts in the frame (L, T, R, B): the frame filled
// white, the x axis along B with a tick every `xStep` minutes labelled with the begin time plus
// k hours, the y axis along L labelled from yMin every yStep. `shifted` draws the ticks of the
// time-of-day histogram: hour ticks one pixel right, y ticks one pixel up, labels at the top of
// their box.
void DrawDayAxes(platform::ui::DeviceContext* dc, RECT frame, int xStep, float xScale, int yMin, int yStep,
                 float yScale, bool shifted);
// Dotted grid every xStep minutes and yStep values over the plot box.
void DrawDayGrid(platform::ui::DeviceContext* dc, RECT plot, int xStep, float xScale, int yStep, float yScale);
// The selection band between x1 and x2 (a line when equal) over the plot box.
void DrawDayBand(platform::ui::DeviceContext* dc, RECT plot, int x1, int x2);

}  // namespace holter_review::charts
