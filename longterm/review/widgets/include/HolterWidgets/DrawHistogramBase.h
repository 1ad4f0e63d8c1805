// CDrawHistogramBase: the coordinate frame of every chart of the long-term review (histograms,
// trends, scatter and spectrum plots) and of the blood-pressure and monitor programs: x and y
// axes with ticks and value labels, dotted grid lines, and a print form of the axes for printer
// and PDF devices, plus two printer helpers (a font sized in points, pixels per 0.1 mm).
//
// One process-wide instance without state. A scale is pixels per unit of the axis value. In
// the screen forms the end value of each axis is taken but not used: the axis ends at the
// rectangle's edge. The first x tick stands one step in (no label at the origin); the screen y
// axis is labelled from its start value at the bottom, the printed one from min + step.
#pragma once

#include <HolterBase/VelmoraDateTime.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

class HOLTERWIDGETS_EXPORT CDrawHistogramBase {
public:
    using CDC = platform::ui::DeviceContext;

    static CDrawHistogramBase* GetInstance();
    virtual ~CDrawHistogramBase();
    CDrawHistogramBase(const CDrawHistogramBase&) = delete;
    CDrawHistogramBase& operator=(const CDrawHistogramBase&) = delete;

    // ---- screen axes in the plot area `rc` (current font and text colour for the labels) ----
    // Time axis: labels "%H:%M" of start + k x step seconds.
    virtual void DrawCoordinate(CDC* dc, RECT& rc, const CVelmoraDateTime& start, int xStepSeconds,
                                float xPixelsPerSecond, int yStart, int yEnd, int yStep, float yScale);
    virtual void DrawCoordinate(CDC* dc, RECT& rc, float xStart, float xEnd, float xStep, float xScale, int yStart,
                                int yEnd, int yStep, float yScale);
    virtual void DrawCoordinate(CDC* dc, RECT& rc, float xStart, float xEnd, float xStep, float xScale, float yStart,
                                float yEnd, float yStep, float yScale);
    virtual void DrawCoordinate(CDC* dc, RECT& rc, int xStart, int xEnd, int xStep, float xScale, int yStart, int yEnd,
                                int yStep, float yScale);

    // ---- dotted grid lines over the plot area ----
    virtual void DrawGridLine(CDC* dc, RECT& rc, float xStep, float xScale, int yStep, float yScale);
    virtual void DrawGridLine(CDC* dc, RECT& rc, int xStep, float xScale, int yStep, float yScale);
    virtual void DrawGridLine(CDC* dc, RECT& rc, float xStep, float xScale, float yStep, float yScale);

    // ---- printed axes: `rc` shrinks by (6u, u, u, 3u) and is then the plot area ----
    // u is in device pixels. The time axis always spans 24 hours across the plot area. An empty
    // value range gives the axis lines without ticks.
    virtual void PrintCoordinate(CDC* dc, RECT& rc, const CVelmoraDateTime& start, int xStepSeconds, int unit,
                                 int yMin, int yMax, int yStep);
    virtual void PrintCoordinate(CDC* dc, RECT& rc, float xMin, float xMax, float xStep, int unit, int yMin, int yMax,
                                 int yStep);
    virtual void PrintCoordinate(CDC* dc, RECT& rc, float xMin, float xMax, float xStep, int unit, float yMin,
                                 float yMax, float yStep);
    virtual void PrintCoordinate(CDC* dc, RECT& rc, int xMin, int xMax, int xStep, int unit, int yMin, int yMax,
                                 int yStep);

    // A font of `points` points for the device (cell height MulDiv(points, LOGPIXELSX, 72)),
    // bold (700) or normal (400), with the escapement and face given. Always 0.
    long GetPrintFont(CDC* dc, platform::ui::LogFont& font, int points, int bold, int escapement,
                      const wchar_t* face);
    // Device pixels per 0.1 mm (LOGPIXELSX / 254); 0 without a device.
    float GetLoMetric(CDC* dc);

private:
    CDrawHistogramBase();
};
