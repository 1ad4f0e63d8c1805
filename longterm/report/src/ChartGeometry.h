// The arithmetic of the banded 24-hour trend chart that both page painters share: band heights,
// the grid's hour and value lines, the value labels, and the points of the heart-rate trend,
// the hourly bars and the ST trends. The direct-drawing painter works in whole pixels (every
// step truncated where it is taken, as the printed report always had it), the image painter
// keeps floats.
#pragma once

#include <QLineF>
#include <QRectF>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <HolterResults.h>

namespace report_chart {

inline constexpr int kHourColumns = 25;  // the hour axis spans 25 hours

// The hour and minute of a trend chart's "HH:MM" start time; false, with both -1, when the text
// is missing or does not parse (the chart then has no hour axis).
bool TrendStart(const char* startTime, int& hour, int& minute);

// The height of the image painter's band grid in a chart area `height` high: 7 mm (70 units of
// the scale `s`) less for the hour axis when the start hour is 0 to 23.
float PlusTrendGridHeight(float height, int startHour, float s);

// The height of every band of a grid `height` high with these relative weights: whole units of
// the summed weights (the rest stays empty at the bottom) when `whole`, else exact shares.
std::vector<float> BandHeights(const int* weights, int count, float height, bool whole);

// The lines of a trend grid whose plot starts `titleAndScale` right of the grid's left edge: the
// 24 inner hour lines, then per band its dashed value lines (`gridLines[i]` of them, evenly
// spaced up from the band's bottom) and the separator under every band but the last.
struct GridLines {
    std::vector<QLineF> Hours;
    std::vector<QLineF> Values;
    std::vector<QLineF> Separators;
    float HourWidth = 0;
};
GridLines LayTrendGrid(const QRectF& grid, float titleAndScale, const std::vector<float>& heights,
                       const int* gridLines, bool whole);

// Every value label of the bands: the band's range split into gridLines + 1 whole steps, the
// label of line k (1..n, from the top) is hi - k x step at y = band top + k x spacing.
void LayValueLabels(float top, const std::vector<float>& heights, const int* gridLines, const int* ranges,
                    const std::function<void(float y, float spacing, int value)>& label);

// The heart-rate trend of per-minute records in `band` (values `minimum` at the bottom,
// `maximum` at the top, limited to the band), one minute step per record from the start minute:
// a range bar of each record's lowest to highest rate and the mean line from each record to
// the next.
void WalkHRTrend(const QRectF& band, int minimum, int maximum, const std::vector<SHRInfo*>& records,
                 int startMinute, bool whole, const std::function<void(const QLineF&)>& rangeBar,
                 const std::function<void(const QLineF&)>& meanLine);

// The bars of one hourly bar band (counts of the hour records, range lo..hi) in `band`, hour j at
// j hour widths from the left; hours after the first without beats get no bar. Whole pixels:
// bars 0.7 of an hour wide, the first, partly recorded hour's bar shortened and moved right by
// its start minute's share of that width. Floats: the first bar spans the recorded part of its
// hour, from the start minute to the hour's end.
std::vector<QRectF> HourBars(const QRectF& band, int lo, int hi, const std::vector<int>& counts, int startMinute,
                             bool whole);

// The hourly curve of one band (values of the first 25 hours, range lo..hi, limited to the band):
// the first hour's point at its start minute's share of the hour width, hour j at j widths.
std::vector<QPointF> HourlyCurvePoints(const QRectF& band, int lo, int hi, const std::vector<int>& values,
                                       int startMinute, bool whole);

// The ST trend line of one channel in `band` (range lo..hi in millimetres): one point a minute.
std::vector<QPointF> STTrendPoints(const QRectF& band, float lo, float hi, int channel,
                                   const std::vector<SHRInfo*>& records, int startMinute, bool whole);

// The ticks of an x-y chart axis running from `from` to `to` (pixels; y axes run upwards, to
// < from) for values min..max every `step`: the tick k (1, 2, ...) stands k spacings from the
// start while it stays more than half a spacing short of the far end; the minimum end gets none.
struct AxisTick {
    float At = 0;
    float Value = 0;
};
std::vector<AxisTick> AxisTicks(float from, float to, float minimum, float maximum, float step, float& spacing);

// The label of an axis value: "%.1f" with decimals, else "%2d"; hour axes take the whole value
// modulo 24.
std::string AxisLabel(float value, bool decimals, bool hours);

// The bars of the RR-interval histogram (bins of `binWidth` ms over 0..`longest` ms, bin index ->
// beats) in the plot `P` whose top stands for `yMax` beats: 0.7 of a bin wide. Whole pixels
// truncate every position and size.
std::vector<QRectF> RRHistogramBars(const QRectF& P, const std::map<int, std::vector<int>>& bins, int yMax,
                                    int longest, int binWidth, bool whole);

}  // namespace report_chart
