// The HRV pages of the image-drawing page set: the time-domain and frequency-domain pages (whole
// recording and one five-minute segment), the nonlinear page of one segment, the statistics list of the five-minute segments and
// the sleep-risk table.
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/ReportPainter.h>

#include "ChartGeometry.h"
#include "PageParts.h"
#include "PlusPage.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

using namespace report_page;

namespace {

// These two titles are defined here and not with the kTitle constants the other page methods use;
// each goes to DrawTitledPlusPage as the title id of one page.
constexpr unsigned kPlusHrvTitleStatistics = 49528;
constexpr unsigned kPlusHrvTitleSleepRisk = 49660;
// Both column widths are in unscaled page units and are multiplied by the painter's m_scale before
// use, so at scale 2 the title column takes 400 and the scale column 100.
constexpr float kPlusHrvTitleColumn = 200;
constexpr float kPlusHrvScaleColumn = 50;

// The banded trend chart of the time-domain pages (title column 200, scale column 50); the band
// rectangles right of the scale column are returned top to bottom.
std::vector<QRectF> DrawBands(CReportPainterPlus& painter, const QRectF& chart, std::vector<int> weights,
                              std::vector<int> gridLines, std::vector<int> ranges,
                              const std::vector<std::string>& titles, const std::string& start, unsigned kind,
                              const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    const int count = static_cast<int>(weights.size());
    // The layout keeps raw pointers into weights, gridLines and ranges. These are by-value
    // parameters, so they stay alive until the function returns; storing the layout any longer
    // would leave it dangling. Ranges holds two numbers for each band, minimum then maximum, while
    // weights and gridLines hold one.
    const TrendChartLayout layout{static_cast<int>(kPlusHrvTitleColumn * s), static_cast<int>(kPlusHrvScaleColumn * s),
                                  weights.data(), count, gridLines.data(), ranges.data(), ReportDrawsInColour(pInfo)};
    painter.DrawTrendChart(chart, layout, TextStyle(25 * s, 15 * s, false), titles, start.c_str(), kind);
    // The chart's own band split, over the grid it keeps above its hour axis.
    int startHour = -1, startMinute = -1;
    // Only the hour is used further on: it goes into the grid height, which has to match the
    // height the chart itself used or the returned bands would not line up with the drawn ones.
    report_chart::TrendStart(start.c_str(), startHour, startMinute);
    const std::vector<float> heights = report_chart::BandHeights(
        weights.data(), count, report_chart::PlusTrendGridHeight(static_cast<float>(chart.height()), startHour, s),
        false);
    // The bands start right of both fixed columns, so a curve drawn into one covers only the time
    // area of the chart.
    const double left = chart.left() + layout.TitleWidth + layout.ScaleWidth;
    std::vector<QRectF> bands;
    double top = chart.top();
    // The heights are stacked without gaps, each band starting where the one above ended, so the
    // result has one rectangle per height in the order of the weights.
    for (float h : heights) {
        bands.emplace_back(left, top, chart.right() - left, h);
        top += h;
    }
    return bands;
}

// The heart-rate band of the segment pages over the top `share` of the body, when the case has
// hour records (false, nothing drawn, without them); `block` receives the band's rectangle.
bool DrawHeartRateBlock(CReportPainterPlus& painter, const QRectF& body, double share, unsigned kind, QRectF& block,
                        const CPrintInfo* pInfo)
{
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return false;
    // The rectangle is assigned only after the check for hour records, so on a false return the
    // caller's block is unchanged and must not be used for placing anything below it.
    block = QRectF(body.left(), body.top(), body.width(), share * body.height());
    // A single band with weight 1, six grid lines and the range 0 to 210. The returned band
    // rectangle is dropped because callers stack their next block from the bottom of the whole
    // chart block.
    DrawBands(painter, block, {1}, {6}, {0, 210}, {JoinBandTitle(Rc(kHeartRateBandTitle))}, HourStart(hours, nullptr),
              kind, pInfo);
    return true;
}

}  // namespace

namespace report_plus {

// Plots a series with one value every five minutes into a band that spans 25 hours. In a band 1500
// wide a minute is 1 unit, so with startMinute 30 the first point lies 30 right of the edge and
// the following ones 5 apart. startMinute shifts the whole curve to line it up with a chart whose
// axis begins on the hour.
void DrawSegmentCurve(CReportPainterPlus& painter, const QRectF& band, int minValue, int maxValue,
                      const std::vector<float>& values, int startMinute)
{
    QPainter* g = painter.Graphics();
    // An equal minimum and maximum would divide by zero below, and a band without height would
    // give std::clamp bounds that are not in rising order.
    if (g == nullptr || values.empty() || band.height() <= 0 || maxValue == minValue)
        return;
    const double perMinute = band.width() / 25 / 60;
    const double perUnit = band.height() / (maxValue - minValue);
    g->save();
    g->setPen(QPen(QColor(0, 0, 0), painter.m_scale));
    QPointF previous;
    double x = band.left() + startMinute * perMinute;
    for (size_t i = 0; i < values.size(); ++i) {
        // Values outside the range are flattened onto the band's edge and do not run into the
        // neighbouring band. With a range of 0 to 500 and a height of 100, the value 250 lies 50
        // above the bottom, while 600 is held at the top.
        const double y = std::clamp(band.bottom() - (values[i] - minValue) * perUnit, band.top(), band.bottom());
        const QPointF point(x, y);
        // The first value only sets the starting point, so a series with a single value draws
        // nothing.
        if (i > 0)
            g->drawLine(QLineF(previous, point));
        previous = point;
        x += 5 * perMinute;  // one value every five minutes
    }
    g->restore();
}

// Draws the interval histogram on the left and the difference histogram on the right, each half
// the block less a gap of 30 scaled units. wholeRecording only selects the axes; the caller has to
// pass the maps that belong to that choice.
void DrawRRHistograms(CReportPainterPlus& painter, const CPrintInfo* pInfo, const QRectF& block,
                      const std::map<int, int>& intervals, const std::map<int, int>& differences, bool wholeRecording)
{
    const float s = painter.m_scale;
    const double w = (block.width() - 30 * s) / 2;
    const QColor bar = ReportDrawsInColour(pInfo) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0);
    const TextStyle style(25 * s, 20 * s, false);
    const auto [nn, diff] = RRHistogramAxes(wholeRecording);
    QRectF left(block.left(), block.top(), w, block.height());
    // The axes must be drawn before the scales are worked out: the rectangle handed to
    // DrawChartAxes becomes the plot area, and the bar width and height factors are measured from
    // it afterwards.
    painter.DrawChartAxes(left, Rc(49575), nn, style, 0);
    // One bar is as wide as kRRTickMs on the x axis. The last argument is the start of the axis
    // rescaled by 128/1000, so an XMin of 250 is passed as 32; the difference chart starts at 0
    // and needs no such conversion.
    painter.DrawHistogramBars(static_cast<float>(left.width() / (nn.XMax - nn.XMin)) * kRRTickMs, left, intervals,
                              static_cast<float>(left.height() / (nn.YMax - nn.YMin)), bar, nn.XMin * 128 / 1000);
    QRectF right(block.left() + w + 30 * s, block.top(), w, block.height());
    painter.DrawChartAxes(right, Rc(49578), diff, style, 0);
    painter.DrawHistogramBars(static_cast<float>(right.width() / (diff.XMax - diff.XMin)) * kRRTickMs, right,
                              differences, static_cast<float>(right.height() / (diff.YMax - diff.YMin)), bar, 0);
}

// Draws a title strip over a ruled grid. texts[0] is the title and the rest fills the grid column
// by column, so with 4 rows the cell in column 1, row 2 (both from 0) is texts[1 + 4 + 2], which
// is texts[7]. The list therefore has to hold at least 1 + rows * columns entries. Returns
// kTableNotDrawn without drawing when the list, the column count or the painter is unusable,
// otherwise 0.
int DrawGridTable(CReportPainterPlus& painter, const QRectF& rect, const std::vector<std::string>& texts, int columns,
                  const QFont& titleFont, const QFont& cellFont)
{
    QPainter* g = painter.Graphics();
    const int n = static_cast<int>(texts.size());
    if (n == 0 || columns <= 0 || g == nullptr)
        return CReportPainter::kTableNotDrawn;
    const int rows = GridTableRows(n, columns);
    // The title takes one strip of the same height as a row, hence rows + 1.
    const double h = rect.height() / (rows + 1);
    const double w = rect.width() / columns;
    const QColor black(0, 0, 0);
    const int centred = static_cast<int>(Qt::AlignCenter);
    painter.DrawString(texts[0], QRectF(rect.left(), rect.top(), rect.width(), h), titleFont, &centred, &black);
    g->save();
    g->setPen(QPen(black, painter.m_scale));
    for (int c = 0; c < columns; ++c) {
        const double x = rect.left() + c * w;
        // The column lines start below the title strip, leaving the title unruled on its sides.
        // This loop draws the left edge of each column, so the right edge of the table is drawn
        // separately at the end.
        g->drawLine(QLineF(x, rect.top() + h, x, rect.bottom()));
        for (int i = 0; i < rows; ++i)
            painter.DrawString(texts[static_cast<size_t>(1 + c * rows + i)],
                               QRectF(x, rect.top() + h * (i + 1), w, h), cellFont, &centred, &black);
    }
    // Draws the top edge of each row; the bottom edge of the last row follows as a line of its
    // own, taken from the rectangle.
    for (int k = 0; k < rows; ++k)
        g->drawLine(QLineF(rect.left(), rect.top() + h * (k + 1), rect.right(), rect.top() + h * (k + 1)));
    g->drawLine(QLineF(rect.left(), rect.bottom(), rect.right(), rect.bottom()));
    g->drawLine(QLineF(rect.right(), rect.top() + h, rect.right(), rect.bottom()));
    g->restore();
    return 0;
}

// Places a grid table in a block, with a conclusion box below it on request. Without the box, 50
// scaled units are taken off the height, 30 above the table and 20 below. With it the table gets
// 55 percent of the block: at scale 1 and a height of 400 the table runs from 30 to 250 and the
// box from 280 to 400.
void DrawHRVTable(CReportPainterPlus& painter, const QRectF& block, int columns, const std::vector<std::string>& texts,
                  bool withConclusion)
{
    const float s = painter.m_scale;
    const QFont title = report_pages::GenericFont(28 * s, true);
    const QFont cell = report_pages::GenericFont(25 * s, false);
    const double k = withConclusion ? 0.45 * block.height() : 50 * s;
    const QRectF table(block.left(), block.top() + 30 * s, block.width(), block.height() - k);
    DrawGridTable(painter, table, texts, columns, title, cell);
    if (withConclusion) {
        const double top = table.bottom() + 30 * s;
        painter.DrawConclusionBox(QRectF(block.left(), top, block.width(), block.bottom() - top), "", "", title, cell,
                                  0);
    }
}

// Stacks the whole-recording page: trend bands on the upper half, histograms on the next 30
// percent, and the table on what is left after two gaps of 10 scaled units. Without hour records
// the entire body stays empty, histograms and table included, because the start time of the trend
// comes from those records.
void DrawTimeDomainBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return;
    const float s = painter.m_scale;
    const double H = body.height();
    int startMinute = 0;
    const std::string start = HourStart(hours, &startMinute);
    const QRectF block1(body.left(), body.top(), body.width(), 0.5 * H);
    // The weights, grid lines, range pairs and titles are parallel lists with one entry, or one
    // pair, per band; a band added to one has to be added to all of them.
    const std::vector<QRectF> bands = DrawBands(
        painter, block1, {1, 1, 1, 1}, {6, 3, 3, 3}, {0, 210, 0, 500, 0, 500, 0, 100},
        {JoinBandTitle(Rc(kHeartRateBandTitle)), "SDNN\r\n(ms)", "RMSSD\r\n(ms)", "pNN50\r\n(%)"}, start,
        kChartHRVTimeDomain, pInfo);
    IHolterReportData* data = report_data::Accessor();
    std::vector<float> values;
    // The entries follow the order of the bands below the heart-rate band. The second number
    // repeats the upper limit given to that band above and must change with it, or the curve would
    // no longer match its printed scale.
    const std::pair<long (IHolterReportData::*)(std::vector<float>&), int> curves[3] = {
        {&IHolterReportData::GetSDNN, 500}, {&IHolterReportData::GetRMSSD, 500}, {&IHolterReportData::GetpNN50, 100}};
    // Band 0 is the heart-rate band, so curve i goes into band i + 1. The size check stops the
    // loop if the chart was split into fewer bands than there are curves.
    for (int i = 0; i < 3 && i + 1 < static_cast<int>(bands.size()); ++i) {
        // The vector is shared by the three getters and is emptied so that no values of the
        // previous curve can remain in it.
        values.clear();
        (data->*curves[i].first)(values);
        DrawSegmentCurve(painter, bands[static_cast<size_t>(i + 1)], 0, curves[i].second, values, startMinute);
    }
    const QRectF block2(body.left(), block1.bottom() + 10 * s, body.width(), 0.3 * H);
    DrawRRHistograms(painter, pInfo, block2, data->GetNNIntvalData(), data->GetNNDiffirenceData(), true);
    const double top3 = block2.bottom() + 10 * s;
    std::vector<std::string> texts;
    // The segment pages pass a segment index here; -1 asks for the figures of the whole recording.
    data->GetTimeDomain(texts, -1);
    DrawHRVTable(painter, QRectF(body.left(), top3, body.width(), body.bottom() - top3), 10, texts, false);
}

// The segment counterpart: heart rate on the top third, histograms directly below it, then the
// table with a conclusion box. Only GetTimeDomain is given the segment index. The two histogram
// getters take none, so the data they return must already be that of the wanted segment.
void DrawTimeDomainSegmentBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo, int segment)
{
    QRectF block1;
    if (!DrawHeartRateBlock(painter, body, 0.33, kChartHRVTimeDomain, block1, pInfo))
        return;
    const float s = painter.m_scale;
    const double H = body.height();
    IHolterReportData* data = report_data::Accessor();
    const QRectF block2(body.left(), block1.bottom(), body.width(), 0.33 * H);
    DrawRRHistograms(painter, pInfo, block2, data->GetSrtNNIntvalData(), data->GetSrtNNDiffirenceData(), false);
    const double top3 = block2.bottom() + 10 * s;
    std::vector<std::string> texts;
    data->GetTimeDomain(texts, segment);
    DrawHRVTable(painter, QRectF(body.left(), top3, body.width(), body.bottom() - top3), 10, texts, true);
}

// Draws a line through count samples, scaled by sx and sy from the lower left corner of the plot.
// With fill set, a vertical stroke goes down from the curve at each sample except the last,
// coloured by frequency band; closely spaced strokes read as a filled area.
void DrawSpectrumCurve(CReportPainterPlus& painter, const QRectF& plot, const float* freq, const float* power,
                       int count, float sx, float sy, const QPen& pen, bool fill)
{
    QPainter* g = painter.Graphics();
    if (g == nullptr || freq == nullptr || power == nullptr || count <= 1)
        return;
    SCfgHRV bands;
    report_data::Accessor()->GetHRVConfig(bands);
    const QColor colours[4] = {QColor(0xFF, 0, 0), QColor(0xFF, 0xFF, 0), QColor(0, 0, 0xFF), QColor(0, 0x80, 0)};
    auto point = [&](int i) {
        // Only the upper side is limited: powers above the axis are held at the top edge of the
        // plot. Horizontally the caller's sx has to keep the frequencies inside.
        return QPointF(plot.left() + freq[i] * sx, std::max(plot.bottom() - power[i] * sy, plot.top()));
    };
    g->save();
    QPointF previous = point(0);
    for (int i = 1; i < count; ++i) {
        const QPointF current = point(i);
        if (fill) {
            // The index from SpectrumBand goes straight into a table of four colours, so it has to
            // stay within 0 to 3.
            g->setPen(QPen(colours[SpectrumBand(freq[i], bands)], 1.5 * painter.m_scale));
            g->drawLine(QLineF(previous, QPointF(previous.x(), plot.bottom())));
        }
        // The pen has to be set again for each piece because the fill stroke before it has
        // replaced it.
        g->setPen(pen);
        g->drawLine(QLineF(previous, current));
        previous = current;
    }
    g->restore();
}

// Draws each point as a small cross and, when counters is given, tallies its quadrant. The
// counters are added to and not reset, so several series can share them; the caller has to zero
// them first.
void DrawScatterPoints(CReportPainterPlus& painter, const QRectF& plot, const std::vector<SRRPeriod>& series,
                       int xmin, int ymin, float sx, float sy, float* counters, bool colour)
{
    QPainter* g = painter.Graphics();
    if (g == nullptr || series.empty())
        return;
    const float s = painter.m_scale;
    const double d = 5 * s;
    g->save();
    g->setPen(QPen(colour ? QColor(0xFF, 0, 0) : QColor(0, 0, 0), 1.5 * s));
    for (const SRRPeriod& p : series) {
        // Counting comes before the range check, so points too far out to be drawn still enter the
        // quadrant shares. A negative quadrant means the point belongs to none and is left out of
        // the tally.
        if (counters != nullptr) {
            const int quadrant = ScatterQuadrant(p.x, p.y);
            if (quadrant >= 0)
                counters[quadrant] += 1;
        }
        // Places the point relative to the axis minimum. With xmin -1000 and sx 0.25, an x of 200
        // lies 1200 * 0.25 = 300 right of the left edge.
        const double px = plot.left() + static_cast<double>(p.x - xmin) * sx;
        const double py = plot.bottom() - static_cast<double>(p.y - ymin) * sy;
        // Tests the centre only, so a cross on the border may reach past the plot by half its
        // width.
        if (px < plot.left() || px > plot.right() || py < plot.top() || py > plot.bottom())
            continue;
        g->drawLine(QLineF(px - d, py, px + d, py));
        g->drawLine(QLineF(px, py - d, px, py + d));
    }
    g->restore();
}

void DrawQuadrantLabels(CReportPainterPlus& painter, const QRectF& plot, const float* counters, const QFont& font)
{
    const float s = painter.m_scale;
    // All four labels are drawn into this same inset rectangle; the alignment flags alone push
    // each one into its corner.
    const QRectF r = plot.adjusted(20 * s, 20 * s, -20 * s, -20 * s);
    const QColor black(0, 0, 0);
    // The position in this list is the index into counters, so the order has to match the
    // numbering of ScatterQuadrant. That is why D, the lower right, stands before C.
    const struct {
        const char* name;
        bool above;
        int align;
    } labels[4] = {{"A(-,+)", true, static_cast<int>(Qt::AlignLeft | Qt::AlignTop)},
                   {"B(+,+)", true, static_cast<int>(Qt::AlignRight | Qt::AlignTop)},
                   {"D(+,-)", false, static_cast<int>(Qt::AlignRight | Qt::AlignBottom)},
                   {"C(-,-)", false, static_cast<int>(Qt::AlignLeft | Qt::AlignBottom)}};
    for (int i = 0; i < 4; ++i) {
        const int format = labels[i].align;
        painter.DrawString(QuadrantLabel(QuadrantShare(counters, i), labels[i].name, labels[i].above), r, font, &format,
                           &black);
    }
}

// Draws the interval plot and the difference plot side by side. The rectangles are taken by value
// because DrawChartAxes narrows them to the plot area, which the scales are then computed from.
// Null entries in the series lists are skipped.
void DrawScatterPair(CReportPainterPlus& painter, QRectF rr, QRectF diff, const ScatterPairCharts& charts,
                     const TextStyle& style)
{
    const ChartAxes rrAxes = SquareAxes(0, 2000, charts.RRStep, "RR(n)ms", "RR(n+1)ms");
    painter.DrawChartAxes(rr, Rc(charts.RRTitle), rrAxes, style, charts.RRSquare);
    for (const std::vector<SRRPeriod>* series : charts.RRSeries)
        if (series != nullptr)
            DrawScatterPoints(painter, rr, *series, 0, 0, static_cast<float>(rr.width() / 2000),
                              static_cast<float>(rr.height() / 2000), nullptr, charts.Colour);
    // This axis runs from -1000 to 1000, so its span is 2000 like that of the interval plot. The
    // minimum and the divisor passed to DrawScatterPoints repeat these limits and have to be
    // changed together with them.
    const ChartAxes diffAxes = SquareAxes(-1000, 1000, charts.DiffStep, "RR(n)-RR(n-1)ms", "RR(n+1)-RR(n)ms");
    painter.DrawChartAxes(diff, Rc(charts.DiffTitle), diffAxes, style, 1);
    // One set of counters collects all the difference series, so the labels can only be drawn
    // after the loop and give shares of the combined points.
    float counters[4] = {0, 0, 0, 0};
    for (const std::vector<SRRPeriod>* series : charts.DiffSeries)
        if (series != nullptr)
            DrawScatterPoints(painter, diff, *series, -1000, -1000, static_cast<float>(diff.width() / 2000),
                              static_cast<float>(diff.height() / 2000), counters, charts.Colour);
    QFont font = style.First;
    font.setBold(false);
    // The label size lies midway between the two chart fonts, so 25 and 15 give 20. The lower
    // limit of 1 matters because Qt reports a point size of -1 for fonts set in pixels and does
    // not accept sizes of zero or less.
    font.setPointSizeF(std::max((style.First.pointSizeF() + style.Second.pointSizeF()) / 2, 1.0));
    DrawQuadrantLabels(painter, diff, counters, font);
}

namespace {

// One spectrum chart: axes from the largest power, then the curve; the plot area is returned.
QRectF DrawSpectrumChart(CReportPainterPlus& painter, QRectF chart, unsigned title, const HHRV_Spectrum_para& spectrum,
                         const TextStyle& style, bool fill, float xScale = -1)
{
    const ChartAxes axes = SpectrumAxes(spectrum.PSDMax);
    painter.DrawChartAxes(chart, Rc(title), axes, style, 0);
    // The default scale of twice the plot width puts frequency 0.5 on the right edge and 0.15 at
    // 30 percent of the width. A positive xScale replaces it, which lets two charts share one
    // scale.
    const float sx = xScale > 0 ? xScale : 2.0f * static_cast<float>(chart.width());
    const float sy = static_cast<float>(chart.height()) / axes.YMax;
    // The count is capped at kHrvSpectrumPoints so that a larger stored Count cannot make the
    // curve read further.
    DrawSpectrumCurve(painter, chart, spectrum.Freq, spectrum.PSD, std::min(spectrum.Count, kHrvSpectrumPoints), sx, sy,
                      QPen(QColor(0, 0, 0), 2 * painter.m_scale), fill);
    return chart;
}

}  // namespace

// Two spectra above two scatter plots fill 70 percent of the body, and the table takes the next 15
// percent. At scale 1 and a height of 1000, u is 640 / 6, so the rows run from 0 to 320 and from
// 350 to 670, and the table block from 700 to 850.
void DrawFrequencyBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    IHolterReportData* data = report_data::Accessor();
    const double H = body.height();
    const QRectF block(body.left(), body.top(), body.width(), 0.7 * H);
    const double g = 30 * s;
    const double w = (block.width() - g) / 2;
    const double u = (block.height() - 2 * g) / 6;
    const TextStyle style(25 * s, 15 * s, false);
    const HHRV_Out_Parameter* total = data->GetTotalResult();
    const double L = block.left(), T = block.top();
    DrawSpectrumChart(painter, QRectF(L, T, w, 3 * u), kFirstSpectrumTitle, total->Fredomain.Welch, style, false);
    DrawSpectrumChart(painter, QRectF(L + w + g, T, w, 3 * u), kSecondSpectrumTitle, total->Fredomain.AR, style,
                      false);
    ScatterPairCharts charts;
    charts.RRTitle = 49590;
    charts.DiffTitle = 49592;
    charts.RRSquare = 1;  // both plots square in the image set
    // Only addresses are stored, so the series held by the data object have to stay unchanged
    // until DrawScatterPair has returned.
    charts.RRSeries = {&data->GetRRPeriod_N(), &data->GetRRPeriod_V(), &data->GetRRPeriod_S()};
    charts.DiffSeries = {&data->GetRRDiff_N(), &data->GetRRDiff_V(), &data->GetRRDiff_S()};
    charts.Colour = ReportDrawsInColour(pInfo);
    DrawScatterPair(painter, QRectF(L, T + 3 * u + g, w, 3 * u), QRectF(L + w + g, T + 3 * u + g, w, 3 * u), charts,
                    style);
    std::vector<std::string> texts;
    data->GetFreqDomain(texts);
    DrawHRVTable(painter, QRectF(body.left(), block.bottom(), body.width(), 0.15 * H), 9, texts, false);
}

// The three blocks take 30, 35 and 35 percent of the body. The two gaps between them are taken off
// the last block, so it still ends exactly at the bottom of the body.
void DrawFrequencySegmentBody(CReportPainterPlus& painter, const QRectF& body, int segment, const CPrintInfo* pInfo)
{
    QRectF block1;
    if (!DrawHeartRateBlock(painter, body, 0.3, kChartHRVSegment, block1, pInfo))
        return;
    const float s = painter.m_scale;
    const double H = body.height();
    const double gap = 30 * s;
    const QRectF block2(body.left(), block1.bottom() + gap, body.width(), 0.35 * H);
    IHolterReportData* data = report_data::Accessor();
    bool valid = false;
    const HHRV_Fredomain_para* result = data->GetFredomainResult(valid, segment);
    // Without a valid result only the two spectra are left out; the tables and the conclusion box
    // are still drawn, and their positions do not depend on it.
    if (result != nullptr && valid) {
        const TextStyle style(25 * s, 15 * s, false);
        const double w = (block2.width() - 50 * s) / 2;
        // Both curves take the x scale of the left plot.
        const QRectF left = DrawSpectrumChart(painter, QRectF(block2.left(), block2.top(), w, block2.height()),
                                              kFirstSpectrumTitle, result->Welch, style, true);
        DrawSpectrumChart(painter, QRectF(block2.left() + w + 50 * s, block2.top(), w, block2.height()),
                          kSecondSpectrumTitle, result->AR, style, true, 2.0f * static_cast<float>(left.width()));
    }
    const QRectF block3(body.left(), block2.bottom() + gap, body.width(), 0.35 * H - 2 * gap);
    std::vector<std::string> first, second;
    data->GetFreqDomain(first, second, segment);
    const QFont title = report_pages::GenericFont(28 * s, true);
    const QFont cell = report_pages::GenericFont(25 * s, false);
    const double m = 10 * s;
    // The 20 margins divide into 5 left, 10 between the tables and 5 right. With a width of 1000
    // at scale 1 each table is 400 wide, at 50 to 450 and 550 to 950.
    const double t = (block3.width() - 20 * m) / 2;
    const double top = block3.top() + 3 * m;
    const double height = 0.65 * block3.height();
    DrawGridTable(painter, QRectF(block3.left() + 5 * m, top, t, height), first, 3, title, cell);
    DrawGridTable(painter, QRectF(block3.left() + 15 * m + t, top, t, height), second, 3, title, cell);
    // The tables start 3 margins down and are 0.65 of the block high, so 5 margins here leave a
    // gap of 2 between them and the box.
    const double boxTop = block3.top() + 0.65 * block3.height() + 5 * m;
    painter.DrawConclusionBox(QRectF(block3.left(), boxTop, block3.width(), block3.bottom() - boxTop), "", "", title,
                              cell, 0);
}

// Draws the measured points as open circles and two straight lines over them. The stored values
// are plotted as they are, with no logarithm taken here.
void DrawDFAChart(CReportPainterPlus& painter, QRectF plot, const TextStyle& style, const HHRV_Nonlinear_para& result,
                  bool colour)
{
    const ChartAxes axes = DFAAxes(result);
    painter.DrawChartAxes(plot, Rc(49572), axes, style, 0);
    QPainter* g = painter.Graphics();
    // An empty axis range would divide by zero in the scales below; in that case the axes stay on
    // the page without points or lines.
    if (g == nullptr || axes.XMax <= axes.XMin || axes.YMax <= axes.YMin)
        return;
    const double sx = plot.width() / (axes.XMax - axes.XMin);
    const double sy = plot.height() / (axes.YMax - axes.YMin);
    auto at = [&](float x, float y) {
        return QPointF(plot.left() + (x - axes.XMin) * sx, plot.bottom() - (y - axes.YMin) * sy);
    };
    const float s = painter.m_scale;
    g->save();
    g->setPen(QPen(QColor(0, 0, 0), 2 * s));
    g->setBrush(Qt::NoBrush);
    // Limits the stored count to 0 to kDfaSizes, so a bad count can neither read past that many
    // points nor run the loop with a negative bound.
    const int k = std::clamp(result.DFA_Count, 0, kDfaSizes);
    for (int i = 0; i < k; ++i)
        g->drawEllipse(at(result.DFA_LogN[i], result.DFA_LogF[i]), 5 * s, 5 * s);
    for (int line = 0; line < 2; ++line) {
        // Each line takes four floats, both x values first and then both y values, so its ends are
        // (l[0], l[2]) and (l[1], l[3]). The second line starts at element 4.
        const float* l = result.DFA_Lines + 4 * line;
        QColor ink;
        // Returns the line as one or more strokes and sets ink on the way, so this call has to
        // come before the pen is made.
        const std::vector<QLineF> strokes = DFALineStrokes(line, at(l[0], l[2]), at(l[1], l[3]), colour, s, ink);
        g->setPen(QPen(ink, 2 * s));
        for (const QLineF& stroke : strokes)
            g->drawLine(stroke);
    }
    g->restore();
}

// The scatter plots take the upper three fifths of the middle block, with the DFA chart and the
// table side by side below. At scale 1 and a height of 1000 the middle block runs from 280 to 900,
// the DFA chart and the table both from 652 to 870, and the conclusion box from 900 to 1000.
void DrawNonlinearBody(CReportPainterPlus& painter, const QRectF& body, int segment, const CPrintInfo* pInfo)
{
    QRectF block1;
    if (!DrawHeartRateBlock(painter, body, 0.25, kChartHRVSegment, block1, pInfo))
        return;
    const float s = painter.m_scale;
    const double H = body.height();
    const double gap = 30 * s;
    const QRectF block2(body.left(), block1.bottom() + gap, body.width(), 0.65 * H - gap);
    IHolterReportData* data = report_data::Accessor();
    const TextStyle style(25 * s, 15 * s, false);
    const double w = (block2.width() - gap) / 2;
    const double v = block2.height() / 5;
    const double L = block2.left(), T = block2.top();
    ScatterPairCharts charts;
    charts.RRTitle = 49590;
    charts.DiffTitle = 49592;
    charts.RRSquare = 1;
    // The order of the series differs from the difference list below without effect: all are drawn
    // in the same colour, and the quadrant counters are plain sums.
    charts.RRSeries = {&data->GetSrtRRPeriod_N(), &data->GetSrtRRPeriod_S(), &data->GetSrtRRPeriod_V()};
    charts.DiffSeries = {&data->GetSrtRRDiff_N(), &data->GetSrtRRDiff_V(), &data->GetSrtRRDiff_S()};
    charts.Colour = ReportDrawsInColour(pInfo);
    DrawScatterPair(painter, QRectF(L, T, w, 3 * v - gap), QRectF(L + w + gap, T, w, 3 * v - gap), charts, style);
    bool valid = false;
    const HHRV_Nonlinear_para* result = data->GetNonlinearData(valid, segment);
    // An invalid result leaves only the DFA chart's place empty; the parameter table beside it is
    // drawn in any case.
    if (result != nullptr && valid)
        DrawDFAChart(painter, QRectF(L, T + 3 * v, w, 2 * v - gap), style, *result, ReportDrawsInColour(pInfo));

    std::vector<std::string> texts;
    data->GetNonlinearParam(texts, segment);
    const QFont title = report_pages::GenericFont(28 * s, true);
    const QFont cell = report_pages::GenericFont(25 * s, false);
    // Starts one gap right of the middle and gives up the same gap in width, so the table ends
    // flush with the right edge of the body.
    const QRectF table(L + body.width() / 2 + gap, T + 0.6 * block2.height(), body.width() / 2 - gap,
                       0.4 * block2.height() - gap);
    DrawGridTable(painter, table, texts, 3, title, cell);
    const double boxTop = table.bottom() + gap;
    painter.DrawConclusionBox(QRectF(body.left(), boxTop, body.width(), body.bottom() - boxTop), "", "", title, cell,
                              0);
}

void DrawHRVStatisticsBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    const QRectF table = body.adjusted(0, 10 * s, 0, -10 * s);
    // Kept in a local variable because the table call takes the sub-headers by pointer, which has
    // to stay valid while the table is drawn.
    const std::vector<std::string> sub = HRVStatisticsSubHeaders();
    painter.DrawReportTable(table, HRVStatisticsLayout(), TextStyle(20 * s, 16 * s, true), HRVStatisticsHeaders(), &sub,
                            kTableHRVStatistics, HRVStatisticsPageIndex(pInfo));
}

// Draws the title strip and four text columns with ruled cells. After the title the texts run
// column by column, so with 10 rows the cell in column 2, row 3 (both from 0) is texts[24]. The
// list has to hold at least 1 + 4 * n entries for the n that RiskTableRows returns.
void DrawRiskTable(CReportPainterPlus& painter, const QRectF& table, const std::vector<std::string>& texts,
                   const QFont& titleFont, const QFont& cellFont)
{
    QPainter* g = painter.Graphics();
    if (g == nullptr || texts.empty())
        return;
    const float s = painter.m_scale;
    const int n = RiskTableRows(texts.size());
    const double r = table.height() / (n + 1);
    const double e = table.width() / 5;
    const QColor black(0, 0, 0);
    const int centred = static_cast<int>(Qt::AlignCenter);
    // Bottom alignment sets the text directly on the rule that some cells have along their lower
    // edge.
    const int bottom = static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom);
    painter.DrawString(texts[0], QRectF(table.x(), table.y(), table.width(), r), titleFont, &centred, &black);
    g->save();
    g->setPen(QPen(black, s));
    for (int c = 0; c < 4; ++c) {
        // Column bounds are given in fifths of the table width, so columns can differ in width. In
        // a table 500 wide, a column from 1 to 3 would span 100 to 300, and after the margin of 20
        // on each side its cells run from 120 to 280.
        const auto [first, last] = RiskColumnFifths(c);
        const double left = table.x() + first * e + 20 * s;
        const double width = (last - first) * e - 40 * s;
        for (int i = 0; i < n; ++i) {
            const QRectF cell(left, table.y() + r * (i + 1), width, r);
            painter.DrawString(texts[static_cast<size_t>(c * n + i + 1)], cell, cellFont, &bottom, &black);
            if (RiskCellRuled(c, i))
                g->drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }
    g->restore();
}

// Frames the upper four fifths of the body, puts the risk table inside with a margin of 10 scaled
// units, and places the conclusion box below. At scale 1 and a height of 1000 the frame ends at
// 800 and the box runs from 830 to 990. With no texts, the frame and the box are still drawn.
void DrawSleepRiskBody(CReportPainterPlus& painter, const QRectF& body)
{
    QPainter* g = painter.Graphics();
    if (g == nullptr)
        return;
    const float s = painter.m_scale;
    std::vector<std::string> texts;
    report_data::Accessor()->GetSleepParam(texts);
    const QFont title = report_pages::GenericFont(28 * s, true);
    const QFont cells = report_pages::GenericFont(28 * s, false);
    const QRectF frame(body.x(), body.y(), body.width(), 4 * body.height() / 5);
    g->save();
    g->setPen(QPen(QColor(0, 0, 0), s));
    g->setBrush(Qt::NoBrush);
    g->drawRect(frame);
    g->restore();
    DrawRiskTable(painter, frame.adjusted(10 * s, 10 * s, -10 * s, -10 * s), texts, title, cells);
    const double top = frame.bottom() + 30 * s;
    const QRectF box(body.x(), top, body.width(), body.bottom() - 10 * s - top);
    painter.DrawConclusionBox(box, "", "", title, cells, 0);
}

}  // namespace report_plus

// The page methods differ only in title and body. The body callback returns nothing, so a body
// that stops early for lack of hour records does not itself report that; the result is whatever
// DrawTitledPlusPage returns. The callback captures by reference and is valid only during this
// call.
long CPrintManager::PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleTDWhole,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawTimeDomainBody(painter, body, pInfo);
                                            });
}

// The overload with a segment index draws one five-minute segment; the index is passed on
// unchecked to the getters that take it.
long CPrintManager::PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int segment)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleTDSegment,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawTimeDomainSegmentBody(painter, body, pInfo, segment);
                                            });
}

long CPrintManager::PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleFDWhole,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawFrequencyBody(painter, body, pInfo);
                                            });
}

long CPrintManager::PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int segment)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleFDSegment,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawFrequencySegmentBody(painter, body, segment, pInfo);
                                            });
}

long CPrintManager::PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int segment)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleNonlinear,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawNonlinearBody(painter, body, segment, pInfo);
                                            });
}

// Which part of the list is printed follows from pInfo, through HRVStatisticsPageIndex, so one
// call draws one page of it.
long CPrintManager::PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kPlusHrvTitleStatistics,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawHRVStatisticsBody(painter, body, pInfo);
                                            });
}

// The body takes no pInfo because nothing on this page depends on the colour setting or the page
// number.
long CPrintManager::PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kPlusHrvTitleSleepRisk,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawSleepRiskBody(painter, body);
                                            });
}
