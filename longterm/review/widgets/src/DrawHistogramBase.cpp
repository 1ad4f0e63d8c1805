/*
 * Draws the axes, tick marks, value labels and grid lines around a histogram, on screen and on a
 * printer. The public overloads differ in the number types of their axes. They turn step and scale
 * into a distance between ticks, wrap the label text in a function of the tick number k, and pass
 * both to ScreenAxes, Grid or PrintAxes. The screen calls take a ready scale and leave the
 * rectangle alone, while the print calls derive the scale from the value range and shrink the
 * caller's rectangle to the plot area.
 */
#include <HolterWidgets/DrawHistogramBase.h>

#include "WavePaint.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace platform::ui;

namespace {

constexpr COLORREF kAxisColour = RGB(0, 40, 99);
constexpr COLORREF kGridColour = RGB(180, 180, 180);
// In pixels. Ticks on paper use the caller's unit instead.
constexpr int kHistogramTickLength = 3;

using Label = std::function<QString(int k)>;

// Rounds like the system's MulDiv: a x b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Multiplied in 64 bits, so two large int values do not overflow before the division.
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = std::llabs(static_cast<int64_t>(c)) / 2;
    // Integer division cuts off the fraction, so half the divisor is added first: 8 x 600 / 72 is
    // 66.67, and (4800 + 36) / 72 gives 67.
    const int64_t rounded = ((product < 0) != (c < 0)) ? (product - half) / c : (product + half) / c;
    return static_cast<int>(rounded);
}

// A scaled step that advances: finite and positive. Other steps give no ticks (an endless
// run of ticks at one place otherwise).
bool Advances(double scaledStep) { return std::isfinite(scaledStep) && scaledStep > 0.0; }

// More ticks than a rectangle can show apart only come from steps below a pixel: stop there.
int TickLimit(const RECT& rc) { return 2 * (std::abs(rc.right - rc.left) + std::abs(rc.bottom - rc.top)) + 16; }

QString Whole(int v) { return QString::asprintf("%d", v); }
// asprintf ignores the locale, so the labels have a decimal point in every language. Steps finer
// than 0.1 can repeat a label: 0.05 and 0.10 both read 0.1.
QString Tenths(double v) { return QString::asprintf("%.1f", v); }

Label TimeLabels(const CVelmoraDateTime& start, int stepSeconds)
{
    // Taken as a plain number and captured by value, so the returned function does not depend on
    // the caller's start object.
    const int64_t origin = start.GetDateTime();
    return [origin, stepSeconds](int k) {
        // Widened before multiplying, because the milliseconds outgrow an int: 25 steps of one day
        // are 2,160,000,000. With a start of 08:30 and a step of 3600, k = 2 reads 10:30.
        const int64_t at = CVelmoraDateTime::AddMilliSecond(origin, static_cast<int64_t>(k) * stepSeconds * 1000);
        return QString::fromStdString(CVelmoraDateTime(at, 0).Format("%H:%M", nullptr));
    };
}

void ScreenAxes(DeviceContext* dc, const RECT& rc, double xScaledStep, const Label& xLabel, double yScaledStep,
                const Label& yLabel)
{
    if (dc == nullptr)
        return;
    wave_paint::PenScope pen(dc, PS_SOLID, 1, kAxisColour);
    // Bounds both loops even when the scaled step is a tiny fraction of a pixel.
    const int limit = TickLimit(rc);

    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.right, rc.bottom);
    if (Advances(xScaledStep)) {
        // The scaled step is added up in floating point: ticks do not drift from rounding.
        float position = 0.0f;
        // Starts at 1, so the origin gets no tick or label on the x axis. The y axis below does
        // label its origin.
        for (int k = 1; k <= limit; ++k) {
            position += static_cast<float>(xScaledStep);
            // Only the position is cut to whole pixels, not the step: 12.5 gives offsets 12, 25
            // and 37, where a step cut to 12 would give 12, 24 and 36.
            const int x = rc.left + static_cast<int>(position);
            // The tick is drawn at x + 1, so this keeps it at least one pixel inside the right
            // end.
            if (x > rc.right - 2)
                break;
            dc->MoveTo(x + 1, rc.bottom);
            dc->LineTo(x + 1, rc.bottom + kHistogramTickLength);
            // A box 40 pixels wide, centred on the tick. Labels run into each other when the ticks
            // are closer than their texts are wide.
            RECT box{x - 20, rc.bottom + kHistogramTickLength, x + 20, rc.bottom + 20};
            dc->DrawText(xLabel(k), box, DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
    }

    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.left, rc.top);
    if (Advances(yScaledStep)) {
        for (int k = 0; k <= limit; ++k) {
            // Screen y grows downwards, so values rise by subtracting. With the bottom at 200 and
            // a scaled step of 30, k = 2 lies at y = 140.
            const int y = rc.bottom - static_cast<int>(k * yScaledStep);
            if (y < rc.top + 2)
                break;
            dc->MoveTo(rc.left, y - 1);
            dc->LineTo(rc.left - kHistogramTickLength, y - 1);
            // 20 pixels high around the tick, with the text set against the tick's left end.
            RECT box{rc.left - 30, y - 10, rc.left - kHistogramTickLength, y + 10};
            dc->DrawText(yLabel(k), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void Grid(DeviceContext* dc, const RECT& rc, double xScaledStep, double yScaledStep)
{
    if (dc == nullptr)
        return;
    wave_paint::PenScope pen(dc, PS_DOT, 1, kGridColour);
    const int limit = TickLimit(rc);
    if (Advances(xScaledStep))
        for (int k = 1; k <= limit; ++k) {
            const int x = rc.left + static_cast<int>(k * xScaledStep);
            if (x > rc.right)
                break;
            dc->MoveTo(x, rc.bottom);
            dc->LineTo(x, rc.top);
        }
    if (Advances(yScaledStep))
        for (int k = 1; k <= limit; ++k) {
            // With the step and scale given to the axes, the lines fall in with the labelled
            // values.
            const int y = rc.bottom - static_cast<int>(k * yScaledStep);
            if (y < rc.top)
                break;
            dc->MoveTo(rc.left, y);
            dc->LineTo(rc.right, y);
        }
}

// Width and height of a one-line text in the current font.
SIZE Measure(DeviceContext* dc, const QString& text)
{
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only writes the needed size into r. The font must already be
    // selected, as PrintAxes does before it measures.
    dc->DrawText(text, r, DT_CALCRECT | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The printed axes. xSpan and ySpan are the value ranges the plot area covers; a range that is
// not positive gives the axis lines only.
void PrintAxes(DeviceContext* dc, RECT& rc, int u, double xSpan, double xStep, const Label& xLabel, double ySpan,
               double yStep, const Label& yLabel)
{
    // The margins make room for ticks and labels. With u = 10, a rectangle 0, 0, 1000, 500 becomes
    // 60, 10, 990, 470. The caller gets this plot area back, even without a device context, and
    // passing the same rectangle again would shrink it a second time.
    rc.left += 6 * u;
    rc.top += u;
    rc.right -= u;
    rc.bottom -= 3 * u;
    if (dc == nullptr)
        return;

    LogFont font;
    // 8 points in device pixels, so the text keeps its size on paper at any resolution: 67 pixels
    // at 600 dpi.
    font.Height = MulDiv(8, dc->GetDeviceCaps(LOGPIXELSX), 72);
    font.Weight = FW_NORMAL;
    font.Face = QStringLiteral("Arial");
    // The previous font is kept because the device context belongs to the caller.
    const LogFont oldFont = dc->SelectFont(font);
    {
        // The inner block ends the pen's scope before the old font is selected back.
        wave_paint::PenScope pen(dc, PS_SOLID, 1, RGB(0, 0, 0));
        const int limit = TickLimit(rc);
        // Pixels per value. A day of 86400 seconds on 960 pixels makes a step of 3600 seconds 40
        // pixels wide. A scale of 0 fails Advances below, so no tick is drawn and nothing is
        // divided by zero.
        const double xScale = xSpan > 0.0 ? (rc.right - rc.left) / xSpan : 0.0;
        const double yScale = ySpan > 0.0 ? (rc.bottom - rc.top) / ySpan : 0.0;

        dc->MoveTo(rc.left, rc.bottom);
        dc->LineTo(rc.right, rc.bottom);
        if (Advances(xStep * xScale))
            for (int k = 1; k <= limit; ++k) {
                const int x = rc.left + static_cast<int>(k * xStep * xScale);
                if (x > rc.right - 2)
                    break;
                dc->MoveTo(x + 1, rc.bottom);
                dc->LineTo(x + 1, rc.bottom + u);
                const QString text = xLabel(k);
                // Each label is measured, since its size in pixels depends on the printer's
                // resolution and fixed boxes as on screen would not fit.
                const SIZE size = Measure(dc, text);
                RECT box{x - size.cx / 2, rc.bottom + u, x + size.cx / 2, rc.bottom + 2 * u + size.cy};
                dc->DrawText(text, box, DT_CENTER | DT_TOP | DT_SINGLELINE);
            }

        dc->MoveTo(rc.left, rc.bottom);
        dc->LineTo(rc.left, rc.top);
        if (Advances(yStep * yScale))
            for (int k = 1; k <= limit; ++k) {
                const int y = rc.bottom - static_cast<int>(k * yStep * yScale);
                if (y < rc.top + 2)
                    break;
                dc->MoveTo(rc.left, y - 1);
                dc->LineTo(rc.left - u, y - 1);
                const QString text = yLabel(k);
                const SIZE size = Measure(dc, text);
                // The box ends at y, so the label stands above its tick: with y = 300 and a text
                // 20 high it covers 280 to 300.
                RECT box{rc.left - size.cx - u, y - size.cy, rc.left - u, y};
                dc->DrawText(text, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
    }
    // Reached on every path that selected the new font.
    dc->SelectFont(oldFont);
}

}  // namespace

CDrawHistogramBase::CDrawHistogramBase() = default;
CDrawHistogramBase::~CDrawHistogramBase() = default;

CDrawHistogramBase* CDrawHistogramBase::GetInstance()
{
    // One shared object, built at the first call. Callers must not delete it.
    static CDrawHistogramBase instance;
    return &instance;
}

// ---- screen axes ----

void CDrawHistogramBase::DrawCoordinate(CDC* dc, RECT& rc, const CVelmoraDateTime& start, int xStepSeconds,
                                        float xPixelsPerSecond, int yStart, int /*yEnd*/, int yStep, float yScale)
{
    // 3600 seconds at 0.01 pixels per second put the ticks 36 pixels apart. They stop at the edge
    // of the rectangle and not at an end value.
    ScreenAxes(dc, rc, static_cast<float>(xStepSeconds) * xPixelsPerSecond, TimeLabels(start, xStepSeconds),
               static_cast<double>(yStep) * yScale, [=](int k) { return Whole(yStart + k * yStep); });
}

void CDrawHistogramBase::DrawCoordinate(CDC* dc, RECT& rc, float xStart, float /*xEnd*/, float xStep, float xScale,
                                        int yStart, int /*yEnd*/, int yStep, float yScale)
{
    // The label functions capture start and step by value and compute each value from k, so the
    // text does not depend on the pixel rounding of the tick.
    ScreenAxes(dc, rc, xStep * xScale, [=](int k) { return Tenths(xStart + static_cast<float>(k) * xStep); },
               static_cast<double>(yStep) * yScale, [=](int k) { return Whole(yStart + k * yStep); });
}

void CDrawHistogramBase::DrawCoordinate(CDC* dc, RECT& rc, float xStart, float /*xEnd*/, float xStep, float xScale,
                                        float yStart, float /*yEnd*/, float yStep, float yScale)
{
    ScreenAxes(dc, rc, xStep * xScale, [=](int k) { return Tenths(xStart + static_cast<float>(k) * xStep); },
               static_cast<double>(yStep) * yScale,
               [=](int k) { return Tenths(yStart + static_cast<float>(k) * yStep); });
}

void CDrawHistogramBase::DrawCoordinate(CDC* dc, RECT& rc, int xStart, int /*xEnd*/, int xStep, float xScale,
                                        int yStart, int /*yEnd*/, int yStep, float yScale)
{
    ScreenAxes(dc, rc, static_cast<float>(xStep) * xScale, [=](int k) { return Whole(xStart + k * xStep); },
               static_cast<double>(yStep) * yScale, [=](int k) { return Whole(yStart + k * yStep); });
}

// ---- grid ----

void CDrawHistogramBase::DrawGridLine(CDC* dc, RECT& rc, float xStep, float xScale, int yStep, float yScale)
{
    // Multiplied as double, which also brings the whole-number and fractional overloads to the
    // same Grid call.
    Grid(dc, rc, static_cast<double>(xStep) * xScale, static_cast<double>(yStep) * yScale);
}

void CDrawHistogramBase::DrawGridLine(CDC* dc, RECT& rc, int xStep, float xScale, int yStep, float yScale)
{
    Grid(dc, rc, static_cast<double>(xStep) * xScale, static_cast<double>(yStep) * yScale);
}

void CDrawHistogramBase::DrawGridLine(CDC* dc, RECT& rc, float xStep, float xScale, float yStep, float yScale)
{
    Grid(dc, rc, static_cast<double>(xStep) * xScale, static_cast<double>(yStep) * yScale);
}

// ---- printed axes ----

void CDrawHistogramBase::PrintCoordinate(CDC* dc, RECT& rc, const CVelmoraDateTime& start, int xStepSeconds, int unit,
                                         int yMin, int yMax, int yStep)
{
    // The width stands for exactly one day, whatever the start time. The y range is subtracted as
    // double, so extreme int limits cannot overflow, and equal limits leave only the axis line.
    PrintAxes(dc, rc, unit, 86400.0, xStepSeconds, TimeLabels(start, xStepSeconds), static_cast<double>(yMax) - yMin,
              yStep, [=](int k) { return Whole(yMin + k * yStep); });
}

void CDrawHistogramBase::PrintCoordinate(CDC* dc, RECT& rc, float xMin, float xMax, float xStep, int unit, int yMin,
                                         int yMax, int yStep)
{
    // From 0 to 2 with a step of 0.5 on 900 pixels, the ticks fall at 225, 450 and 675. The one
    // for the maximum would lie on the right edge and is left out.
    PrintAxes(dc, rc, unit, static_cast<double>(xMax) - xMin, xStep,
              [=](int k) { return Tenths(xMin + static_cast<float>(k) * xStep); }, static_cast<double>(yMax) - yMin,
              yStep, [=](int k) { return Whole(yMin + k * yStep); });
}

void CDrawHistogramBase::PrintCoordinate(CDC* dc, RECT& rc, float xMin, float xMax, float xStep, int unit, float yMin,
                                         float yMax, float yStep)
{
    PrintAxes(dc, rc, unit, static_cast<double>(xMax) - xMin, xStep,
              [=](int k) { return Tenths(xMin + static_cast<float>(k) * xStep); }, static_cast<double>(yMax) - yMin,
              yStep, [=](int k) { return Tenths(yMin + static_cast<float>(k) * yStep); });
}

void CDrawHistogramBase::PrintCoordinate(CDC* dc, RECT& rc, int xMin, int xMax, int xStep, int unit, int yMin,
                                         int yMax, int yStep)
{
    PrintAxes(dc, rc, unit, static_cast<double>(xMax) - xMin, xStep, [=](int k) { return Whole(xMin + k * xStep); },
              static_cast<double>(yMax) - yMin, yStep, [=](int k) { return Whole(yMin + k * yStep); });
}

// ---- printer helpers ----

long CDrawHistogramBase::GetPrintFont(CDC* dc, LogFont& font, int points, int bold, int escapement,
                                      const wchar_t* face)
{
    // Reset first, so nothing from the caller's earlier use of the font remains. The font is only
    // filled in here, and selecting it is up to the caller.
    font = LogFont();
    // Without a device context 96 dpi is assumed: 9 points become 12 pixels.
    font.Height = MulDiv(points, dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : 96, 72);
    font.Escapement = escapement;
    font.Weight = bold != 0 ? FW_BOLD : FW_NORMAL;
    // A null face gives an empty name, so no particular typeface is asked for.
    font.Face = face != nullptr ? QString::fromWCharArray(face) : QString();
    return 0;
}

float CDrawHistogramBase::GetLoMetric(CDC* dc)
{
    if (dc == nullptr)
        return 0.0f;
    // An inch has 254 tenths of a millimetre, so this is the number of pixels per 0.1 mm: about
    // 2.36 at 600 dpi. Without a device context the result is 0, which callers must not divide by.
    return static_cast<float>(dc->GetDeviceCaps(LOGPIXELSX) / 254.0);
}
