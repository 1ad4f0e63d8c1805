// The three printed 24-hour trend charts of an ABP case (heart load, blood-pressure trend and
// hourly averages) over one time axis in hour columns, and the operations they are made of.
// DrawTrendFrame sets the chart's scale; the series, legend, bar and limit operations of the same
// chart read it, so the frame is drawn first.
#pragma once

#include <VelmoraAbpMajor/AbpDrawBase.h>

#include <cstdint>
#include <vector>

// One point of a trend series: seconds since the recording start and the value (mmHg or bpm;
// heart-load products of a pressure and the rate need the full 32 bits).
struct SAbpTrendPoint {
    int32_t seconds = 0;
    int32_t value = 0;
};

// One run of the day or night upper limit, in device pixels.
struct SAbpLimitSegment {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t day = 1;  // 1 day, 0 night
};

class VELMORAABPMAJOR_EXPORT CAbpDrawTrend : public CAbpDrawBase {
public:
    // Frame, hour ticks with their "Dd-h" labels, row labels on both sides, title and units. The
    // right-hand label of row M is M x rightStep / rightDivisor, rounded (1 for a plain axis).
    void DrawTrendFrame(CRect rect, CDC* dc, const QString& title, int firstLabelledRow, int leftStep,
                        int rightStep, const QString& leftUnit, const QString& rightUnit, CPen* framePen,
                        CFont* font, double rightDivisor = 1.0);
    void DrawSeries(const std::vector<SAbpTrendPoint>& series, CDC* dc, CPen* pen);
    void DrawLegend(CDC* dc, const CStringArray& labels, const std::vector<CPen*>& pens, CFont* font);
    void DrawSysDiaBars(const std::vector<SAbpTrendPoint>& sys, CDC* dc, CPen* pen,
                        const std::vector<SAbpTrendPoint>& dia);
    void BuildLimitSegments(std::vector<SAbpLimitSegment>& sys, std::vector<SAbpLimitSegment>& dia);
    void DrawLimitLines(CDC* dc, CPen* pen);
    void BuildHeartLoadSeries(std::vector<SAbpTrendPoint>& sysLoad, std::vector<SAbpTrendPoint>& diaLoad);
    void BuildBpTrendSeries(std::vector<SAbpTrendPoint>& sys, std::vector<SAbpTrendPoint>& map,
                            std::vector<SAbpTrendPoint>& dia, std::vector<SAbpTrendPoint>& hr);
    void BuildHourlySeries(std::vector<SAbpTrendPoint>& sys, std::vector<SAbpTrendPoint>& map,
                           std::vector<SAbpTrendPoint>& dia, std::vector<SAbpTrendPoint>& hr);
    void DrawHeartLoadChart(CRect rect, CDC* dc, CFont* font, CPen* frame, CPen* series1, CPen* series2);
    void DrawBpTrendChart(CRect rect, CDC* dc, CFont* font, CPen* frame, CPen* sys, CPen* map, CPen* dia,
                          CPen* hr, CPen* limit);
    void DrawHourlyTrendChart(CRect rect, CDC* dc, CFont* font, CPen* frame, CPen* sys, CPen* map, CPen* dia,
                              CPen* hr, CPen* limit, CPen* bar);

    // Device position of a time (seconds since the start) and of a value.
    int TimeX(int seconds) const;
    int ValueY(int value) const;

    // The scale the last frame set.
    int32_t pxPerHour = 0;
    int32_t hourLines = 0;
    int32_t pxPerRow = 0;
    int32_t rowLines = 0;
    int32_t valuePerRow = 0;
    int32_t startHour = 0;
    int32_t startMinute = 0;
    int32_t originX = 0;
    int32_t originY = 0;

private:
    int m_mm = 1;  // millimetre of the device of the last frame
};
