// The distribution charts of an ABP case: a histogram of SYS, DIA, MAP or HR, a pie of the shares
// above, within and below the limits with its legend, and a scatter diagram with its regression
// line. Range colours: red above the upper limit, green within, yellow below.
#pragma once

#include <VelmoraAbpMajor/AbpDrawBase.h>

#include <VelmoraAbpDataMgr/AbpRecords.h>

#include <map>
#include <vector>

inline constexpr COLORREF kAbpAboveColour = RGB(198, 40, 40);
inline constexpr COLORREF kAbpNormalColour = RGB(46, 169, 46);
inline constexpr COLORREF kAbpBelowColour = RGB(216, 201, 40);
inline constexpr COLORREF kAbpTitleColour = RGB(7, 63, 140);

class VELMORAABPMAJOR_EXPORT CAbpDrawHisto : public CAbpDrawBase {
public:
    // kind 0 SYS, 1 DIA, 2 MAP, 3 HR (others as 0); the map from bin start to percent.
    void DrawHistogram(CDC* dc, CRect area, int kind, const std::map<int, int>& bins, int maxPercent);
    void DrawHistogramAxes(CRect plot, CDC* dc, int xFrom, int xTo, float pxPerUnit, int yMax, int yStep,
                           float pxPerPercent);
    void DrawHistogramBars(CDC* dc, CRect plot, int xFrom, float pxPerUnit, float pxPerPercent,
                           const std::map<int, int>& bins, int lowThreshold, int highThreshold);
};

class VELMORAABPMAJOR_EXPORT CAbpDrawPie : public CAbpDrawBase {
public:
    void DrawPie(CDC* dc, CRect area, float abovePercent, float normalPercent, float belowPercent);
    // upper2 and lower2 are -1 for a single limit.
    void DrawPieLegend(CRect area, CDC* dc, const QString& title, int upper, int lower, int upper2, int lower2);
    // The point of the circle of `square` at `degrees` (0 at the top, clockwise); at three fifths
    // of the radius when toLabel.
    POINT GetPiePoint(CRect square, int degrees, bool toLabel);

    double angleScale = 3.1415926535;
    int32_t fontSize = 14;
};

class VELMORAABPMAJOR_EXPORT CAbpDrawPoint : public CAbpDrawBase {
public:
    // kind 0 PS, 1 PD, 2 PS-PD, 3 PS-HR (others as 0).
    void DrawScatter(CDC* dc, CRect area, int kind, const std::vector<SPointData>& points, bool drawLine,
                     float slope, float intercept);
    void DrawScatterAxes(CRect plot, CDC* dc, int xMax, float pxPerUnitX, int yMax, float pxPerUnitY);
    void DrawScatterPoints(const std::vector<SPointData>& points, CRect plot, CDC* dc, float pxPerUnitX,
                           float pxPerUnitY, bool drawLine, float slope, float intercept);

    int32_t radius = 2;
};
