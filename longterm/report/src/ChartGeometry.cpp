/*
 * Turns chart values and a rectangle into positions: grid lines, value labels, trend lines, bars,
 * curve points, axis ticks and label texts. Nothing is drawn here; results go back as vectors or
 * through callbacks, and no state is kept between calls. The heights from BandHeights feed
 * LayTrendGrid and LayValueLabels, which place lines and values band by band. The trend and hourly
 * functions divide the band's width by kHourColumns and shift their start by the begin minute, so
 * that they can share one grid. Where a function takes `whole`, it selects whole-pixel arithmetic
 * with truncation instead of fractional positions.
 */
#include "ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace report_chart {

namespace {

// Truncates like a conversion to whole pixels when `whole`.
float Cut(double v, bool whole)
{
    // The cast drops the fraction toward zero: 12.9 becomes 12 and -0.5 becomes 0.
    return whole ? static_cast<float>(static_cast<int>(v)) : static_cast<float>(v);
}

}  // namespace

// "8:30" gives 8 and 30. The numbers are not checked against clock limits, so a caller that needs
// a real hour must test the range, as PlusTrendGridHeight does.
bool TrendStart(const char* startTime, int& hour, int& minute)
{
    if (startTime != nullptr && std::sscanf(startTime, "%d:%d", &hour, &minute) == 2)
        return true;
    // sscanf may have stored the hour alone, so both are overwritten and a half-read time cannot
    // pass for a valid one.
    hour = minute = -1;
    return false;
}

// Takes 70 x s off the height when the start hour is a clock hour; the -1 that TrendStart leaves
// on failure keeps the full height.
float PlusTrendGridHeight(float height, int startHour, float s)
{
    return startHour >= 0 && startHour <= 23 ? height - 70 * s : height;
}

// Shares `height` among the bands by weight. Weights 2 and 1 in 100 pixels give 66.7 and 33.3, or
// 66 and 33 when whole: the division comes first, so bands keep their exact ratio and the spare
// pixel stays unused.
std::vector<float> BandHeights(const int* weights, int count, float height, bool whole)
{
    std::vector<float> heights;
    if (weights == nullptr || count <= 0)
        return heights;
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += weights[i];
    for (int i = 0; i < count; ++i) {
        // Weights that add up to nothing still yield one zero per band, which keeps the result's
        // indexes in step with the caller's per-band arrays.
        if (sum <= 0)
            heights.push_back(0);
        else if (whole)
            heights.push_back(static_cast<float>(weights[i] * (static_cast<int>(height) / sum)));
        else
            heights.push_back(height * static_cast<float>(weights[i]) / static_cast<float>(sum));
    }
    return heights;
}

// The left `titleAndScale` pixels stay free of lines. `gridLines` may be null, meaning no value
// lines; otherwise it needs one entry per height.
GridLines LayTrendGrid(const QRectF& grid, float titleAndScale, const std::vector<float>& heights,
                       const int* gridLines, bool whole)
{
    GridLines lines;
    const double plotLeft = grid.left() + titleAndScale;
    const double span = grid.width() - titleAndScale;
    lines.HourWidth = whole ? static_cast<float>(static_cast<int>(span) / kHourColumns)
                            : static_cast<float>(span / kHourColumns);
    // Lines stand only between columns, one fewer than there are columns. In whole pixels the
    // remainder of the width is left over at the right edge.
    for (int k = 1; k < kHourColumns; ++k) {
        const double x = plotLeft + k * static_cast<double>(lines.HourWidth);
        lines.Hours.emplace_back(x, grid.top(), x, grid.bottom());
    }
    double top = grid.top();
    for (size_t i = 0; i < heights.size(); ++i) {
        const double bottom = top + heights[i];
        const int n = gridLines != nullptr ? gridLines[i] : 0;
        if (n > 0) {
            // n lines make n + 1 equal parts, measured up from the band's foot. A band of 100 with
            // 6 lines has whole steps of 14: lines at 14 to 84 above the foot, and the 2 spare
            // pixels widen the top part to 16.
            const double d = whole ? static_cast<int>(heights[i]) / (n + 1) : heights[i] / (n + 1);
            for (int j = 1; j <= n; ++j)
                lines.Values.emplace_back(plotLeft, bottom - j * d, grid.right(), bottom - j * d);
        }
        // The last band gets no separator, since its foot is the end of the stack.
        if (i + 1 < heights.size())
            lines.Separators.emplace_back(plotLeft, bottom, grid.right(), bottom);
        top = bottom;
    }
    return lines;
}

// Calls `label` for the inner grid values from the top down, with the line's y, the line spacing
// and the value. `ranges` holds a low and a high value per band, so it needs twice as many entries
// as `heights`.
void LayValueLabels(float top, const std::vector<float>& heights, const int* gridLines, const int* ranges,
                    const std::function<void(float y, float spacing, int value)>& label)
{
    if (ranges == nullptr)
        return;
    float y = top;
    for (size_t i = 0; i < heights.size(); ++i) {
        const int n = gridLines != nullptr ? gridLines[i] : 0;
        const int lo = ranges[2 * i];
        const int hi = ranges[2 * i + 1];
        if (n > 0) {
            // Integer division: 0 to 210 with 6 lines steps by 30 and labels 180 down to 30, while
            // 0 to 100 with 2 lines steps by 33 and labels 67 and 34.
            const int step = (hi - lo) / (n + 1);
            const float c = heights[i] / static_cast<float>(n + 1);
            for (int k = 1; k <= n; ++k)
                label(y + static_cast<float>(k) * c, c, hi - k * step);
        }
        y += heights[i];
    }
}

// Takes one record per minute, the time coming from the record's place in the vector, so a missing
// minute would shift what follows. Pointers must not be null. A range of zero width returns early,
// as it would divide by zero.
void WalkHRTrend(const QRectF& band, int minimum, int maximum, const std::vector<SHRInfo*>& records,
                 int startMinute, bool whole, const std::function<void(const QLineF&)>& rangeBar,
                 const std::function<void(const QLineF&)>& meanLine)
{
    if (records.empty() || maximum == minimum)
        return;
    const double height = band.height();
    const float p = static_cast<float>(band.width()) / kHourColumns / 60;
    // Maps a rate to a y: with 0 to 210 over 420 pixels, 105 lies 210 above the foot. Rates
    // outside the range are held at the band's edge; std::clamp requires a top not greater than
    // the bottom.
    auto at = [&](int value) {
        double y = 0;
        if (whole)
            y = band.bottom() - static_cast<int>(static_cast<long long>(value - minimum) *
                                                 static_cast<long long>(height) / (maximum - minimum));
        else
            y = band.bottom() - (static_cast<double>(value) - minimum) * height / (maximum - minimum);
        return std::clamp(y, band.top(), band.bottom());
    };
    float x = static_cast<float>(band.left()) + static_cast<float>(startMinute) * p;
    double yPrevious = at(records[0]->MeanHR);
    auto bar = [&](const SHRInfo& r) {
        const double bx = Cut(x, whole);
        rangeBar(QLineF(bx, at(r.MinHR), bx, at(r.MaxHR)));
    };
    // The callbacks alternate: the bar of a minute, then the mean line to the next minute. The
    // last bar follows after the loop, so a single record gives one bar and no line.
    for (size_t j = 1; j < records.size(); ++j) {
        bar(*records[j - 1]);
        const double xPrevious = Cut(x, whole);
        // x stays unrounded and is cut only for output. With half a pixel per minute, truncating x
        // itself would never let it advance.
        x += p;
        const double yNext = at(records[j]->MeanHR);
        meanLine(QLineF(xPrevious, yPrevious, Cut(x, whole), yNext));
        yPrevious = yNext;
    }
    bar(*records.back());
}

// One bar per hour, at most kHourColumns of them; hours without height give no bar, so the result
// can be shorter than `counts`.
std::vector<QRectF> HourBars(const QRectF& band, int lo, int hi, const std::vector<int>& counts, int startMinute,
                             bool whole)
{
    std::vector<QRectF> bars;
    if (hi == lo)
        return bars;
    const double height = band.height();
    const float w = static_cast<float>(band.width()) / kHourColumns;
    // A bar takes 70 % of its column: a column of 40 pixels gives a bar of 28.
    const float v = whole ? static_cast<float>(static_cast<int>(0.7 * w)) : 0.7f * w;
    const float first = whole ? v : w;  // the width the first hour's share is taken of
    for (size_t j = 0; j < counts.size() && j < static_cast<size_t>(kHourColumns); ++j) {
        const int count = counts[j];
        double left = 0, width = 0;
        if (j == 0) {
            // The first hour covers only the minutes from startMinute on. At minute 15 with
            // columns of 40, whole pixels give a left offset of 7 and a width of 21; fractional
            // positions give 10 and 30.
            left = band.left() + Cut(static_cast<float>(startMinute) / 60 * first, whole);
            width = Cut(static_cast<float>(60 - startMinute) / 60 * first, whole);
        } else {
            if (count == 0)
                continue;
            // The whole column width is truncated before multiplying, as LayTrendGrid does, which
            // keeps the bars at its hour lines.
            left = band.left() + (whole ? static_cast<double>(static_cast<int>(j) * static_cast<int>(w))
                                        : static_cast<double>(j) * w);
            width = v;
        }
        // A count of 50 in a range of 0 to 200 over 100 pixels gives 25. The long long product
        // avoids int overflow, and the clamp below fills the band for counts above `hi`.
        double h = whole ? static_cast<double>(static_cast<long long>(count - lo) * static_cast<long long>(height) /
                                               (hi - lo))
                         : (static_cast<double>(count) - lo) * height / (hi - lo);
        h = std::clamp(h, 0.0, height);
        if (h > 0 && width > 0)
            bars.emplace_back(left, band.bottom() - h, width, h);
    }
    return bars;
}

// One point per hour at the left edge of its column; unlike HourBars it keeps zero values, so the
// curve has no gaps.
std::vector<QPointF> HourlyCurvePoints(const QRectF& band, int lo, int hi, const std::vector<int>& values,
                                       int startMinute, bool whole)
{
    std::vector<QPointF> points;
    if (hi == lo)
        return points;
    const double height = band.height();
    const float w = static_cast<float>(band.width()) / kHourColumns;
    for (size_t j = 0; j < values.size() && j < static_cast<size_t>(kHourColumns); ++j) {
        // The first point stands at the begin minute: minute 30 in a column of 40 gives 20. Here
        // the cut follows the multiplication, so hour 10 at a width of 40.6 stands at 406.
        const float offset = j == 0 ? static_cast<float>(startMinute) * w / 60 : static_cast<float>(j) * w;
        const double x = band.left() + Cut(offset, whole);
        const double lift = whole ? static_cast<double>(static_cast<long long>(values[j] - lo) *
                                                        static_cast<long long>(height) / (hi - lo))
                                  : (static_cast<double>(values[j]) - lo) * height / (hi - lo);
        double y = whole ? band.bottom() - static_cast<int>(lift) : band.bottom() - lift;
        points.emplace_back(x, std::clamp(y, band.top(), band.bottom()));
    }
    return points;
}

std::vector<QPointF> STTrendPoints(const QRectF& band, float lo, float hi, int channel,
                                   const std::vector<SHRInfo*>& records, int startMinute, bool whole)
{
    std::vector<QPointF> points;
    // A channel the minute records do not hold (a "none" of the settings) leaves its band empty.
    if (channel < 0 || channel >= kHolterMaxLeads || hi == lo || band.height() <= 0)
        return points;
    points.reserve(records.size());
    const float p = static_cast<float>(band.width()) / kHourColumns / 60;
    // Value per pixel. With -4 to 4 over 64 pixels it is 0.125, so an STLevel of 10, divided by
    // ten to 1.0, lies 40 pixels above the foot.
    const float perPixel = (hi - lo) / static_cast<float>(band.height());
    float x = static_cast<float>(band.left()) + static_cast<float>(startMinute) * p;
    for (const SHRInfo* record : records) {
        const float st = static_cast<float>(record->STLevel[channel]) / 10;
        const double offset = whole ? static_cast<int>((st - lo) / perPixel) : (st - lo) / perPixel;
        const double y = std::clamp(band.bottom() - offset, band.top(), band.bottom());
        points.emplace_back(Cut(x, whole), y);
        x += p;
    }
    return points;
}

// Gives the ticks strictly between the ends. An axis from 500 up to 0 for values 0 to 100 by 20
// has a spacing of 100, with 20 at position 400 and 80 at 100. `spacing` is 0 when there are no
// usable ranges or lengths.
std::vector<AxisTick> AxisTicks(float from, float to, float minimum, float maximum, float step, float& spacing)
{
    std::vector<AxisTick> ticks;
    spacing = 0;
    if (step <= 0 || maximum <= minimum)
        return ticks;
    const float length = std::abs(to - from);
    spacing = length / ((maximum - minimum) / step);
    if (spacing <= 0)
        return ticks;
    const float direction = to < from ? -1.0f : 1.0f;
    // Stopping half a spacing before the end keeps float rounding from adding a tick on the end
    // itself.
    for (int k = 1; static_cast<float>(k) * spacing < length - spacing / 2; ++k)
        ticks.push_back({from + direction * static_cast<float>(k) * spacing, minimum + static_cast<float>(k) * step});
    return ticks;
}

std::string AxisLabel(float value, bool decimals, bool hours)
{
    char text[64];
    // Wraps hours past midnight, so 33 reads as 9; the fraction is dropped even when `decimals` is
    // set.
    if (hours)
        value = static_cast<float>(static_cast<int>(value) % 24);
    if (decimals)
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, "%2d", static_cast<int>(value));
    return text;
}

// The plot's width stands for `longest` and its height for `yMax` beats. Heights are not clamped,
// so a bin with more than `yMax` beats rises above P.
std::vector<QRectF> RRHistogramBars(const QRectF& P, const std::map<int, std::vector<int>>& bins, int yMax,
                                    int longest, int binWidth, bool whole)
{
    std::vector<QRectF> bars;
    if (yMax <= 0 || longest <= 0)
        return bars;
    // 1000 pixels for a longest interval of 2000 and bins of 10 give 5 pixels per bin: bars 3.5
    // wide, or 3 when whole, and bin 80 starts 400 from the left.
    const float bin = static_cast<float>(P.width()) / static_cast<float>(longest) * static_cast<float>(binWidth);
    const double barWidth = Cut(0.7f * bin, whole);
    for (const auto& [index, beats] : bins) {
        const double height =
            whole ? static_cast<double>(static_cast<int>(static_cast<long long>(beats.size()) *
                                                         static_cast<long long>(P.height()) / yMax))
                  : static_cast<double>(beats.size()) * P.height() / yMax;
        // Drops empty bins and, in whole pixels, those too small to show: 1 beat of 1000 over 500
        // pixels truncates to 0.
        if (height <= 0)
            continue;
        const double x = Cut(static_cast<float>(P.left()) + static_cast<float>(index) * bin, whole);
        bars.emplace_back(x, P.bottom() - height, barWidth, height);
    }
    return bars;
}

}  // namespace report_chart
