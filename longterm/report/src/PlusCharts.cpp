// The trend chart of the image-drawing pages: the direct-drawing chart's bands, grid and content
// with float geometry, anti-aliased lines and centred text.
#include <HolterReport/ReportPainter.h>

#include <HolterReport/DataManager.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <platform/ui/FontFaces.h>

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "ChartGeometry.h"

namespace {

const QColor kPlusChartBlack(0, 0, 0);
const QColor kPlusChartGrey(0x80, 0x80, 0x80);

// One band's line (`points`) with a width-1 pen, the separator under the band when asked for, and
// the band moved down by its height.
void DrawBandLine(QPainter& g, const std::vector<QPointF>& points, QRectF& band, float scale, bool separator)
{
    g.setPen(QPen(kPlusChartBlack, scale));
    // A line needs two points; with fewer nothing is drawn, but the band still moves on below.
    if (points.size() > 1)
        g.drawPolyline(points.data(), static_cast<int>(points.size()));
    if (separator) {
        g.setPen(QPen(kPlusChartBlack, 3 * scale));
        g.drawLine(QLineF(band.left(), band.bottom(), band.right(), band.bottom()));
    }
    // The band is the caller's own rectangle, so after this call it stands where the next curve of
    // the same height belongs.
    band.translate(0, band.height());
}

// Field `field` of every hour record.
std::vector<int> HourColumn(const std::vector<SHourHRInfo*>& records, int field)
{
    std::vector<int> values;
    values.reserve(records.size());
    for (const SHourHRInfo* record : records)
        values.push_back(report_data::HourField(*record, field));
    return values;
}

}  // namespace

// Shortens `grid` in place and fills `heights` with the band heights. Both are set before the
// painter is tested, because DrawTrendChart goes on to place titles, labels and curves by them. A
// missing painter is reported through m_ok, not through the return value.
long CReportPainterPlus::DrawTrendGrid(int bandCount, const int* weights, const int* gridLines, float titleAndScale,
                                       QRectF& grid, unsigned startHour, std::vector<float>& heights, bool colour)
{
    const float s = m_scale;
    // DrawTrendChart casts an unknown start of -1 to unsigned, which becomes a huge value; the
    // test against 23 turns it back into -1 here.
    grid.setHeight(report_chart::PlusTrendGridHeight(static_cast<float>(grid.height()),
                                                     startHour <= 23 ? static_cast<int>(startHour) : -1, s));
    heights = report_chart::BandHeights(weights, bandCount, static_cast<float>(grid.height()), false);
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    const report_chart::GridLines lines =
        report_chart::LayTrendGrid(grid, titleAndScale, heights, gridLines, false);
    QPainter& g = *m_graphics;
    g.save();
    // Dashes and gaps of a sixteenth of an hour (the pattern is in pen widths).
    QPen dashed(TrendGridInk(colour), 2 * s);
    // With an hour 64 wide and s = 1 the pen is 2 wide, so a dash is 64 / 16 / 2 = 2 pen widths,
    // or 4 units. The floor of 0.1 keeps the pattern above zero for very narrow charts.
    const double dash = std::max(lines.HourWidth / 16 / (2 * s), 0.1f);
    dashed.setDashPattern({dash, dash});
    g.setPen(dashed);
    for (const QLineF& line : lines.Hours)
        g.drawLine(line);
    for (const QLineF& line : lines.Values)
        g.drawLine(line);
    g.setPen(QPen(kPlusChartBlack, 3 * s));
    for (const QLineF& line : lines.Separators)
        g.drawLine(line);
    // Without this a brush left set on the painter would fill the frame and cover the lines just
    // drawn.
    g.setBrush(Qt::NoBrush);
    g.drawRect(grid);
    const double plotLeft = grid.left() + titleAndScale;
    g.drawLine(QLineF(plotLeft, grid.top(), plotLeft, grid.bottom()));
    g.restore();
    return 0;
}

// Lays the grid first, since it yields the band heights, then titles, value labels and hour
// labels, and last the curves. `layout.Ranges` holds a minimum and maximum pair per band, with the
// heart rate as pair 0; the curve methods get a pointer past the pairs already used. The results
// of the curve methods are not passed on, so a chart without records keeps its empty grid.
long CReportPainterPlus::DrawTrendChart(const QRectF& chart, const TrendChartLayout& layout, const TextStyle& style,
                                        const std::vector<std::string>& titles, const char* startTime, unsigned kind)
{
    if (layout.Ranges == nullptr || layout.Weights == nullptr || layout.BandCount <= 0)
        return 0;
    int startHour = -1, startMinute = -1;
    report_chart::TrendStart(startTime, startHour, startMinute);
    CHolterVectorData<SHRInfo>* minutes = report_data::Accessor()->GetMinuteRecords();
    CHolterVectorData<SHourHRInfo>* hours = report_data::Accessor()->GetHourRecords();

    const float titleWidth = static_cast<float>(layout.TitleWidth);
    // T is the distance from the chart's left edge to the plot: the title column plus the scale
    // column.
    const float T = titleWidth + static_cast<float>(layout.ScaleWidth);
    // The grid is a copy, so `chart` keeps its full height, and the strip between the two bottoms
    // is left for the hour labels.
    QRectF grid = chart;
    std::vector<float> heights;
    DrawTrendGrid(layout.BandCount, layout.Weights, layout.GridLines, T, grid, static_cast<unsigned>(startHour),
                  heights, layout.Colour);

    // Band titles (their own line breaks kept) and the value labels, centred on their lines.
    const int titleFormat = static_cast<int>(Qt::AlignCenter);
    double y = chart.top();
    for (size_t i = 0; i < heights.size(); ++i) {
        if (i < titles.size())
            DrawString(titles[i], QRectF(chart.left(), y, titleWidth, heights[i]), style.First, &titleFormat,
                       &style.Colour);
        // Moves on for bands without a title too, so a short title list does not shift the later
        // ones.
        y += heights[i];
    }
    report_chart::LayValueLabels(static_cast<float>(chart.top()), heights, layout.GridLines, layout.Ranges,
                                 [&](float line, float c, int value) {
                                     // The cell reaches c above and c below the grid line, which
                                     // puts the number's centre on the line.
                                     const QRectF cell(chart.left() + titleWidth, line - c, layout.ScaleWidth, 2 * c);
                                     DrawString(std::to_string(value), cell, style.Second, &style.Format,
                                                &style.Colour);
                                 });

    // The 25-hour axis from the full hour of the start.
    if (startHour >= 0) {
        const double w = (chart.width() - T) / report_chart::kHourColumns;
        QFont hourFont(platform::ui::GenericSansSerifFace());
        // pointSizeF gives -1 for a font sized in pixels and setPointSizeF needs a positive size,
        // hence the floor of 1.
        hourFont.setPointSizeF(std::max((style.First.pointSizeF() + style.Second.pointSizeF()) / 2, 1.0));
        for (int i = 0; i < report_chart::kHourColumns; ++i) {
            const double x = chart.left() + T + i * w;
            char text[8];
            // The modulo wraps past midnight: a start at 22 gives 22, 23, 00, 01. The cell below
            // is two columns wide, so the text is centred on its hour line.
            std::snprintf(text, sizeof text, "%02d", (startHour + i) % 24);
            DrawString(text, QRectF(x - w, grid.bottom(), 2 * w, chart.bottom() - grid.bottom()), hourFont,
                       &style.Format, &style.Colour);
        }
    }

    // Content.
    const double plotLeft = chart.left() + T;
    // Starts as the heart-rate band. This reads heights[0], which is why a layout without bands is
    // turned away at the top.
    QRectF band(plotLeft, chart.top(), chart.right() - plotLeft, heights[0]);
    const int* ranges = layout.Ranges;
    // The range tests rely on the numeric order of the kind constants, so a new kind placed
    // between two of them gets the heart-rate trend as well.
    const bool knownKind = kind == kChartQT || (kind >= kChartHeartBeat && kind <= kChartST) ||
                           (kind >= kChartHRVTimeDomain && kind <= kChartTWA);
    if (knownKind)
        DrawHRTrend(band, ranges[0], ranges[1], minutes, startMinute);
    // Four bands are needed: the heart rate and three curves. The curves keep the height of the
    // first band, so they match the grid where the bands are equally high.
    if (kind == kChartQT && layout.BandCount >= 4) {
        band.translate(0, heights[0]);
        DrawHourlyCurves(band, ranges + 2, hours, startMinute);
    } else if (kind == kChart24HGraph && layout.BandCount >= 3) {
        band.translate(0, heights[0]);
        // The beat bars and the ST bands after them both use the second band's height.
        band.setHeight(heights[1]);
        DrawHourlyBars(band, ranges + 2, hours, startMinute);
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        std::vector<int> channels(print.ThreeLeads.begin(), print.ThreeLeads.end());
        // Three bands are taken by the heart rate and the two beat classes, so 6 bands leave room
        // for 3 ST channels. The test for at least 3 bands keeps the difference from going
        // negative before the cast to size_t.
        channels.resize(std::min(channels.size(), static_cast<size_t>(layout.BandCount - 3)));
        // Skips three range pairs, six numbers. The trend starts at the position where
        // DrawHourlyBars left `band`.
        DrawSTTrend(band, ranges + 6, channels, minutes, startMinute);
    } else if (kind == kChartST && layout.BandCount >= 2) {
        SWaveInfo wave;
        // Stands as the lead count when there is no current patient to ask.
        wave.LeadType = 12;
        if (CPatientManager* patient = CPatientManager::GetPatientInInstance())
            patient->GetWaveInfo(wave);
        std::vector<int> channels;
        // Stops at the lead count or at the bands left under the heart rate: 12 leads in a chart
        // of 4 bands give channels 0, 1 and 2.
        for (int k = 0; k < wave.LeadType && k < layout.BandCount - 1; ++k)
            channels.push_back(k);
        band.translate(0, heights[0]);
        DrawSTTrend(band, ranges + 2, channels, minutes, startMinute);
    }
    return 0;
}

// Returns 1 when there are no records to draw. A missing painter returns 0 and clears m_ok
// instead, as in the other curve methods.
long CReportPainterPlus::DrawHRTrend(const QRectF& band, int minimum, int maximum, CHolterVectorData<SHRInfo>* minutes,
                                     int startMinute)
{
    const std::vector<SHRInfo*> records = ContainerRecords(minutes);
    if (records.empty())
        return 1;
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.save();
    const QPen mean(kPlusChartBlack, 4 * m_scale);
    const QPen bar(kPlusChartGrey, 1.2 * m_scale);
    // The walk computes the lines and hands them back through two callbacks, first the grey bars,
    // then the mean. Both set their own pen, so bars and mean segments may come in any order.
    report_chart::WalkHRTrend(
        band, minimum, maximum, records, startMinute, false,
        [&](const QLineF& line) {
            g.setPen(bar);
            g.drawLine(line);
        },
        [&](const QLineF& line) {
            g.setPen(mean);
            g.drawLine(line);
        });
    g.restore();
    return 0;
}

// Draws three stacked curves and moves `band` down by its height after each. `ranges` must hold
// six numbers, a minimum and maximum per curve.
long CReportPainterPlus::DrawHourlyCurves(QRectF& band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours,
                                          int startMinute)
{
    if (hours == nullptr)
        return 1;
    if (ranges == nullptr)
        return 0;
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    const std::vector<SHourHRInfo*> records = ContainerRecords(hours);
    const int fields[3] = {31, 34, 37};  // the hour's mean QT, QTc and QTd
    QPainter& g = *m_graphics;
    g.save();
    // The points are computed from `band` before DrawBandLine moves it. The third curve gets no
    // separator, since the grid's frame closes the chart there.
    for (int k = 0; k < 3; ++k)
        DrawBandLine(g,
                     report_chart::HourlyCurvePoints(band, ranges[2 * k], ranges[2 * k + 1],
                                                     HourColumn(records, fields[k]), startMinute, false),
                     band, m_scale, k < 2);
    g.restore();
    return 0;
}

// Draws the two beat classes as stacked bars bands; `ranges` must hold four numbers. `band` is
// changed for the caller, which continues below it.
long CReportPainterPlus::DrawHourlyBars(QRectF& band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours,
                                        int startMinute)
{
    if (hours == nullptr)
        return 1;
    if (ranges == nullptr)
        return 0;
    const std::vector<SHourHRInfo*> records = ContainerRecords(hours);
    const int fields[2] = {2, 3};  // beats of class 1 and class 2
    for (int k = 0; k < 2; ++k) {
        const std::vector<int> counts = HourColumn(records, fields[k]);
        if (m_graphics != nullptr) {
            for (const QRectF& bar :
                 report_chart::HourBars(band, ranges[2 * k], ranges[2 * k + 1], counts, startMinute, false))
                m_graphics->fillRect(bar, kPlusChartBlack);
            if (k == 0) {
                m_graphics->save();
                m_graphics->setPen(QPen(kPlusChartBlack, 3 * m_scale));
                m_graphics->drawLine(QLineF(band.left(), band.bottom(), band.right(), band.bottom()));
                m_graphics->restore();
            }
        } else {
            m_ok = false;
        }
        // Runs without a painter too, so the position handed back is the same whether or not the
        // bars were drawn.
        band.translate(0, band.height());
    }
    return 0;
}

// Draws one band per entry of `channels`, so `ranges` must hold two numbers for each of them.
// Entry k picks the range pair and the position, while channels[k] picks the lead's values in the
// records.
long CReportPainterPlus::DrawSTTrend(QRectF& band, const int* ranges, const std::vector<int>& channels,
                                     CHolterVectorData<SHRInfo>* minutes, int startMinute)
{
    const std::vector<SHRInfo*> records = ContainerRecords(minutes);
    if (records.empty() || channels.empty())
        return 1;
    if (ranges == nullptr)
        return 0;
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.save();
    for (size_t k = 0; k < channels.size(); ++k) {
        // The separator stands between channels: with three channels it follows the first and the
        // second.
        DrawBandLine(g,
                     report_chart::STTrendPoints(band, static_cast<float>(ranges[2 * k]),
                                                 static_cast<float>(ranges[2 * k + 1]), channels[k], records,
                                                 startMinute, false),
                     band, m_scale, k + 1 < channels.size());
    }
    g.restore();
    return 0;
}

// `frame` goes in as the whole chart area and comes out as the bare plot rectangle. Title, axis
// titles and tick labels each cut their strip off it in turn, so a later step sees what the
// earlier ones left, and changing the order moves the plot. Ticks are drawn last, once the
// rectangle is final.
long CReportPainterPlus::DrawChartAxes(QRectF& frame, const std::string& title, const ChartAxes& axes,
                                       const TextStyle& style, int square)
{
    const float s = m_scale;
    const float margin = 20 * s;
    const int near = static_cast<int>(Qt::AlignLeft | Qt::AlignTop);
    // Gives the rectangle DrawString reports for a text, passing no colour. `frame` is captured by
    // reference, so the measure uses its size at that moment.
    auto measure = [&](const std::string& text, const QFont& font) {
        QRectF used;
        DrawString(text, frame, font, &near, nullptr, &used);
        return used;
    };
    const int top = static_cast<int>(Qt::AlignHCenter | Qt::AlignTop);
    DrawString(title, frame, style.First, &top, &style.Colour);
    frame.setTop(frame.top() + measure(title, style.First).height() + margin);
    if (!axes.XTitle.empty()) {
        const int bottom = static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom);
        DrawString(axes.XTitle, frame, style.First, &bottom, &style.Colour);
        frame.setBottom(frame.bottom() - measure(axes.XTitle, style.First).height() - margin);
    }
    if (!axes.YTitle.empty() && m_graphics != nullptr) {
        // Up the left edge, centred on the frame's height.
        const QRectF used = measure(axes.YTitle, style.First);
        m_graphics->save();
        m_graphics->translate(frame.left(), frame.bottom());
        // After the shift to the lower left corner and this turn, x runs up the page and y runs
        // right. The text box is therefore as long as the frame is high, and its height is taken
        // off the frame's left side.
        m_graphics->rotate(-90);
        const int centred = static_cast<int>(Qt::AlignHCenter | Qt::AlignTop);
        DrawString(axes.YTitle, QRectF(0, 0, frame.height(), used.height()), style.First, &centred, &style.Colour);
        m_graphics->restore();
        frame.setLeft(frame.left() + used.height() + margin);
    }

    const bool xDecimals = (axes.XFlags & kAxisDecimals) != 0;
    const bool yDecimals = (axes.YFlags & kAxisDecimals) != 0;
    char sample[64];
    if (xDecimals)
        std::snprintf(sample, sizeof sample, "%.3f", static_cast<double>(axes.XMin + axes.XStep));
    else
        std::snprintf(sample, sizeof sample, "%03d", static_cast<int>(axes.XMin + axes.XStep));
    // The sample's height alone is used here, to reserve the row of x labels.
    const double hx = measure(sample, style.Second).height();
    frame.setBottom(frame.bottom() - hx - margin);
    if (yDecimals)
        std::snprintf(sample, sizeof sample, "%.4f", static_cast<double>(axes.YMax));
    else
        std::snprintf(sample, sizeof sample, "%04d", static_cast<int>(axes.YMax));
    // The Y column is as wide as the top value's label, padded to at least four digits: a maximum
    // of 100 is measured as "0100", one of 10000 as "10000".
    const double wy = measure(sample, style.Second).width();
    frame.setLeft(frame.left() + wy + margin);
    // Cuts the longer side and keeps the upper left corner: 300 x 200 becomes 200 x 200. This has
    // to come before the ticks, which are spaced along the final sides.
    if (square != 0) {
        if (frame.width() < frame.height())
            frame.setHeight(frame.width());
        else
            frame.setWidth(frame.height());
    }
    // Tested after the cuts, so `frame` has already been reduced; without a painter the strip for
    // the Y title is not among them.
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(kPlusChartBlack, 2 * s));
    const int below = static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom);
    // Filled by AxisTicks before the loop body runs, then used as half the width of a label's
    // cell.
    float e = 0;
    for (const report_chart::AxisTick& tick :
         report_chart::AxisTicks(static_cast<float>(frame.left()), static_cast<float>(frame.right()), axes.XMin,
                                 axes.XMax, axes.XStep, e)) {
        DrawString(report_chart::AxisLabel(tick.Value, xDecimals, (axes.XFlags & kAxisHours) != 0),
                   QRectF(tick.At - e, frame.bottom(), 2 * e, hx + margin), style.Second, &below, &style.Colour);
        g.drawLine(QLineF(tick.At, frame.bottom(), tick.At, frame.bottom() + margin));
    }
    const int left = static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    float spacing = 0;
    // Runs from the bottom edge to the top one, because y grows downwards on the page while the
    // values grow upwards.
    for (const report_chart::AxisTick& tick : report_chart::AxisTicks(static_cast<float>(frame.bottom()),
                                                                      static_cast<float>(frame.top()), axes.YMin,
                                                                      axes.YMax, axes.YStep, spacing)) {
        DrawString(report_chart::AxisLabel(tick.Value, yDecimals, false),
                   QRectF(frame.left() - wy - margin, tick.At - spacing, wy, 2 * spacing), style.Second, &left,
                   &style.Colour);
        g.drawLine(QLineF(frame.left(), tick.At, frame.left() - margin, tick.At));
    }
    g.drawLine(QLineF(frame.left(), frame.bottom(), frame.right(), frame.bottom()));
    g.drawLine(QLineF(frame.left(), frame.bottom(), frame.left(), frame.top()));
    g.restore();
    return 0;
}

// Draws a bar per histogram entry inside `plot`. xScale is the distance between neighbouring keys
// and yScale the height of one count; keyOrigin is the key that falls on the left edge.
long CReportPainterPlus::DrawHistogramBars(float xScale, const QRectF& plot, const std::map<int, int>& histogram,
                                           float yScale, const QColor& colour, float keyOrigin)
{
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    // The bar takes 70 % of the key distance, leaving a gap before the next one.
    const double width = 0.7 * static_cast<double>(xScale);
    for (const auto& [key, count] : histogram) {
        double height = static_cast<double>(count) * yScale;
        if (height <= 0)
            continue;
        // A bar higher than the plot is cut at its top edge, so large counts cannot run into the
        // title.
        height = std::min(height, plot.height());
        // With keyOrigin 100 and xScale 2, key 130 starts 60 right of the plot's left edge. Bars
        // starting outside the plot are left out, and the width is not clipped at the right edge.
        const double x = plot.left() + (static_cast<double>(key) - keyOrigin) * xScale;
        if (x < plot.left() || x > plot.right())
            continue;
        m_graphics->fillRect(QRectF(x, plot.bottom() - height, width, height), colour);
    }
    return 0;
}

// R is the space still free and shrinks as parts are placed: heading from the top, border,
// footnote from the bottom, text from the top, then the signature at the bottom of what remains.
// signatureMode 0 puts the signature on the right and 1 in the middle; another value leaves it
// out.
long CReportPainterPlus::DrawConclusionBox(const QRectF& box, const std::string& text, const std::string& footnote,
                                           const QFont& heading, const QFont& body, int signatureMode)
{
    const float s = m_scale;
    QRectF R = box;
    const QColor black = kPlusChartBlack;
    // Works on the current R, so a text has to be measured before R is cut for it.
    auto measure = [&](const std::string& t, const QFont& font, int flags) {
        QRectF used;
        DrawString(t, R, font, &flags, nullptr, &used);
        return used;
    };
    const int top = static_cast<int>(Qt::AlignHCenter | Qt::AlignTop);
    const std::string title = CLoadStringFromRc::LoadRcString(49540);
    DrawString(title, R, heading, &top, &black);
    R.setTop(R.top() + measure(title, heading, top).height() + 10 * s);
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(kPlusChartBlack, s));
    g.setBrush(Qt::NoBrush);
    g.drawRect(R);
    g.restore();
    // Keeps the contents off the border just drawn by the same inset on all four sides.
    R.adjust(10 * s, 10 * s, -10 * s, -10 * s);
    if (!footnote.empty()) {
        const int bottom = static_cast<int>(Qt::AlignLeft | Qt::AlignBottom);
        DrawString(footnote, R, body, &bottom, &black);
        // Raises the bottom by the footnote's height, so the signature line, drawn at R.bottom(),
        // stands above the footnote.
        R.setBottom(R.bottom() - measure(footnote, body, bottom).height());
    }
    if (!text.empty()) {
        const int wrapped = static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        DrawString(text, R, body, &wrapped, &black);
        // Measured with the same wrap flags as the drawing, since the height depends on how many
        // lines the width forces.
        R.setTop(R.top() + measure(text, body, wrapped).height() + 10 * s);
    }
    if (signatureMode != 0 && signatureMode != 1)
        return 0;
    // Caption, then the line and the image above it; from 70 % of the width, or centred.
    const QImage signature = LoadSignatureImage();
    const std::string caption = CLoadStringFromRc::LoadRcString(49538);
    const int single = static_cast<int>(Qt::AlignLeft | Qt::AlignBottom);
    const double captionWidth = measure(caption, heading, single).width();
    // For a free width of 1000 mode 0 spans 700 to 1000 and mode 1 spans 350 to 650, measured from
    // R's left edge.
    const double left = signatureMode == 0 ? R.left() + 0.7 * R.width() : R.left() + 0.35 * R.width();
    const double right = signatureMode == 0 ? R.right() : R.left() + 0.65 * R.width();
    DrawString(caption, QRectF(left, R.top(), right - left, R.height()), heading, &single, &black);
    // A caption wider than its span would start the line past its end; the limit makes the line
    // empty instead, and the image is then skipped for its zero width.
    const double lineLeft = std::min(left + captionWidth, right);
    g.save();
    g.setPen(QPen(kPlusChartBlack, s));
    g.drawLine(QLineF(lineLeft, R.bottom(), right, R.bottom()));
    g.restore();
    // The size is tested because both sides serve as divisors below.
    if (!signature.isNull() && signature.width() > 0 && signature.height() > 0) {
        const double areaWidth = right - lineLeft;
        const double areaHeight = areaWidth / 3;
        double w = areaWidth;
        double h = w * signature.height() / signature.width();
        // Fits the image into an area three times as wide as high without distorting it. In an
        // area of 300 x 100 an image of 400 x 200 would be 150 high at full width, so it becomes
        // 200 x 100 and is moved 50 right to stay centred.
        if (h > areaHeight) {
            h = areaHeight;
            w = h * signature.width() / signature.height();
        }
        if (w > 0 && h > 0)
            g.drawImage(QRectF(lineLeft + (areaWidth - w) / 2, R.bottom() - areaHeight + (areaHeight - h) / 2, w, h),
                        signature);
    }
    return 0;
}
