/*
 * Paints two charts with made-up heart-rate data into images and offers them as named sheets.
 * Chart prepares the white image, font and plot rectangle and then calls one of the two painters.
 * Each painter derives its pixel scales from the plot rectangle, draws the grid first, then the
 * data, and the axes last, so the axes lie on top. The same scales go to the grid, the data and
 * the axes, which keeps the three aligned.
 */
#include "ChartSheets.h"

#include <HolterBase/VelmoraDateTime.h>
#include <HolterWidgets/DrawHistogramBase.h>
#include <platform/ui/DeviceContext.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace gallery {

namespace {

using namespace platform::ui;

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr RECT kPlot{70, 30, 610, 340};

// A white picture with `paint` drawing on it: labels in 13-pixel Arial, plot area kPlot.
QImage Chart(const std::function<void(DeviceContext&, RECT&)>& paint)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    DeviceContext dc(&image);
    LogFont font;
    font.Height = 13;
    font.Face = QStringLiteral("Arial");
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    // A copy, because `paint` takes the rectangle by non-const reference and kPlot is constant.
    RECT plot = kPlot;
    paint(dc, plot);
    return image;
}

// RR intervals 300..1500 ms in 20 ms bins, most of them near 820 ms, on a count axis 0..500.
void PaintHistogram(DeviceContext& dc, RECT& plot)
{
    // The plot is 540 by 310 pixels, which gives 0.45 pixels per ms and 0.62 pixels per beat.
    const float xScale = static_cast<float>(plot.right - plot.left) / 1200.0f;  // pixels per ms
    const float yScale = static_cast<float>(plot.bottom - plot.top) / 500.0f;   // pixels per beat
    CDrawHistogramBase* axes = CDrawHistogramBase::GetInstance();
    axes->DrawGridLine(&dc, plot, 100, xScale, 100, yScale);
    for (int bin = 300; bin < 1500; bin += 20) {
        // A bell curve taken at the middle of the bin. Bin 800 has its middle at 810, so z is
        // -0.11 and the count 457, below the axis end of 500.
        const double z = (bin + 10 - 820) / 90.0;
        const int count = static_cast<int>(460.0 * std::exp(-z * z / 2.0));
        const int left = plot.left + static_cast<int>((bin - 300) * xScale);
        const int right = plot.left + static_cast<int>((bin + 20 - 300) * xScale);
        // Starting at left + 1 leaves a one-pixel gap between neighbouring bars. Bin 800 spans 295
        // to 304 and is 283 pixels high.
        dc.FillSolidRect(RECT{left + 1, plot.bottom - static_cast<int>(count * yScale), right, plot.bottom},
                         RGB(70, 130, 180));
    }
    axes->DrawCoordinate(&dc, plot, 300, 1500, 100, xScale, 0, 500, 100, yScale);
}

// A heart rate every five minutes over a day from 08:00: slower at night, on a 40..180 axis.
void PaintTrend(DeviceContext& dc, RECT& plot)
{
    // 540 pixels for 86400 seconds is 0.00625 pixels per second, so the two-hour grid step of 7200
    // seconds is 45 pixels wide.
    const float perSecond = static_cast<float>(plot.right - plot.left) / 86400.0f;
    const float yScale = static_cast<float>(plot.bottom - plot.top) / 140.0f;
    const int64_t start = CVelmoraDateTime::StringToTime("2026-12-17 08:00:00");
    CDrawHistogramBase* axes = CDrawHistogramBase::GetInstance();
    axes->DrawGridLine(&dc, plot, 7200.0f, perSecond, 20, yScale);
    std::vector<POINT> trace;
    for (int minute = 0; minute < 24 * 60; minute += 5) {
        // The hour runs on past 24 instead of wrapping; the cosine has a period of 24 hours, so 27
        // counts as 03:00.
        const double hour = 8.0 + minute / 60.0;
        // The cosine peaks at 15:00 and the sine adds a small ripple. The sum stays within 53 to
        // 91 and so inside the axis range.
        const double rate =
            72.0 + 14.0 * std::cos((hour - 15.0) / 24.0 * 2.0 * std::numbers::pi) + 5.0 * std::sin(minute / 47.0);
        // Minute 0 has a rate of about 68.4, which is 62 pixels above the bottom edge and gives y
        // = 278.
        trace.push_back(POINT{plot.left + static_cast<int>(minute * 60 * perSecond),
                              plot.bottom - static_cast<int>((rate - 40.0) * yScale)});
    }
    const LogPen old = dc.SelectPen(LogPen{PS_SOLID, 1, RGB(220, 30, 30)});
    dc.Polyline(trace.data(), static_cast<int>(trace.size()));
    // Puts the earlier pen back so that the red one is not left selected while the axes are drawn.
    dc.SelectPen(old);
    axes->DrawCoordinate(&dc, plot, CVelmoraDateTime(start, 0), 7200, perSecond, 40, 180, 20, yScale);
}

}  // namespace

std::vector<Sheet> ChartSheets()
{
    return {
        {QStringLiteral("CDrawHistogramBase_histogram"), [] { return Chart(PaintHistogram); }},
        {QStringLiteral("CDrawHistogramBase_trend"), [] { return Chart(PaintTrend); }},
    };
}

}  // namespace gallery
