// The day/night (sleep) page in its report and view forms and the HRV 3-D spectrum page of the
// image-drawing page set.
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/ReportPainter.h>

#include "PageParts.h"
#include "PlusPage.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace report_page;

namespace {

// Draws the day/night page, either as spectra with parameter tables or as RR scatter plots and
// histograms, and a page of spectra stacked over 24 hours. The print methods run inside
// DrawPlusPage: the frame is drawn first, and the body functions divide what it leaves of the
// page. For the stacked page, DrawSpectrum3DAxes must run before DrawSpectrumWaterfall, because it
// narrows the column and fills in the depth and height that place the curves. The records come
// from the shared report data accessor.
constexpr unsigned kPlusSleepTitleSleepReport = 49529;
constexpr unsigned kPlusSleepTitleSleepView = 49530;
constexpr unsigned kPlusSleepTitle3D = 49527;
// Segments in the 24 hours of the time axis: 288 / 24 = 12 per hour, so a segment stands for 5
// minutes.
constexpr int kPlusSleepDaySegments = 288;
// In radians, about 75 degrees. Its cosine, about 0.259, sets how far the time axis leans to the
// right: a column 1000 pixels high leans by about 259.
constexpr float kPlusSleepAxisAngle = 1.3089583f;


// Nonzero picks Welch and 0 picks AR. Callers must pair this value with the matching peak and
// title. The reference points into the result, so it lives no longer than that.
const HHRV_Spectrum_para& PlusSleepSpectrum(const HHRV_Out_Parameter& result, int which)
{
    return which != 0 ? result.Fredomain.Welch : result.Fredomain.AR;
}

std::vector<HHRV_Out_Parameter*> PlusSleepSegmentResults()
{
    return ContainerRecords(report_data::Accessor()->GetPSDValue());
}

}  // namespace

namespace report_plus {

// Two rows of three charts: Welch above, AR below, with the total, day and night results from left
// to right.
void DrawSleepSpectra(CReportPainterPlus& painter, const QRectF& block)
{
    const float s = painter.m_scale;
    IHolterReportData* data = report_data::Accessor();
    const TextStyle style(25 * s, 18 * s, true);
    const QPen pen(QColor(0, 0, 0), 2 * s);
    // The column pitch w + 30 * s is exactly a third of the block. The second row starts at half
    // the height plus 30 * s and is h high, so it ends on the block's bottom edge with a 60 * s
    // gap between the rows.
    const double w = block.width() / 3 - 30 * s;
    const double h = block.height() / 2 - 30 * s;
    const HHRV_Out_Parameter* results[3] = {data->GetTotalResult(), data->GetDayResult(), data->GetNightResult()};
    const unsigned titles[2][3] = {{49582, 49583, 49584}, {49586, 49587, 49588}};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k) {
            const HHRV_Spectrum_para& sp = PlusSleepSpectrum(*results[k], row == 0 ? 1 : 0);
            QRectF chart(block.left() + k * (w + 30 * s), block.top() + row * (h + 60 * s), w, h);
            const ChartAxes axes = SpectrumAxes(sp.PSDMax);
            painter.DrawChartAxes(chart, Rc(titles[row][k]), axes, style, 0);
            // The full width stands for 0.5 in units of Freq, so a value of 0.25 lands in the
            // middle. The smaller of Count and kHrvSpectrumPoints limits how many points are read.
            // The scales are worked out after the axes call, so they follow the rectangle as it is
            // then.
            DrawSpectrumCurve(painter, chart, sp.Freq, sp.PSD, std::min(sp.Count, kHrvSpectrumPoints),
                              static_cast<float>(chart.width() / 0.5), static_cast<float>(chart.height() / axes.YMax),
                              pen, false);
        }
}

void DrawSleepParamTables(CReportPainterPlus& painter, const QRectF& block)
{
    const float s = painter.m_scale;
    std::vector<std::string> timeDomain, frequencyDomain;
    report_data::Accessor()->GetSleepParam(timeDomain, frequencyDomain);
    const QFont title = report_pages::GenericFont(28 * s, true);
    const QFont cells = report_pages::GenericFont(20 * s, false);
    const double half = block.width() / 2;
    // Starts 30 * s below the block's top and, being 50 * s shorter, ends 20 * s above its bottom.
    const QRectF left(block.left(), block.top() + 30 * s, half, block.height() - 50 * s);
    DrawGridTable(painter, left, timeDomain, 5, title, cells);
    DrawGridTable(painter, left.translated(half, 0), frequencyDomain, 5, title, cells);
}

void DrawSleepRRCharts(CReportPainterPlus& painter, const QRectF& block, const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    IHolterReportData* data = report_data::Accessor();
    const TextStyle style(25 * s, 15 * s, true);
    const QColor bar = ReportDrawsInColour(pInfo) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0);
    const double g = 30 * s;
    const double w = (block.width() - g) / 2;
    // The height is ten units and three gaps: two scatter rows of 3 units, then two histogram rows
    // of 2. The night histograms start at 8 * u + 3 * g and so end exactly at the bottom.
    const double u = (block.height() - 3 * g) / 10;
    // The bar scales below repeat these limits as plain numbers: 1300 is 1500 - 200, 2000 is 1000
    // - (-1000), and 10000 and 15000 are the axis tops. Change them together, or the bars no
    // longer fit their axes.
    const ChartAxes nnAxes = SleepHistogramAxes(200, 1500, 130, 10000, "RR(n)ms", "RR(n+1)ms");
    const ChartAxes nnDiffAxes = SleepHistogramAxes(-1000, 1000, 200, 15000, "RR(n)-RR(n-1)ms", "RR(n+1)-RR(n)ms");
    for (int night = 0; night < 2; ++night) {
        const double scatterTop = block.top() + (night == 0 ? 0 : 3 * u + g);
        const double histTop = block.top() + (night == 0 ? 6 * u + 2 * g : 8 * u + 3 * g);
        ScatterPairCharts charts = SleepScatterCharts(night);
        charts.Colour = ReportDrawsInColour(pInfo);
        DrawScatterPair(painter, QRectF(block.left(), scatterTop, w, 3 * u),
                        QRectF(block.left() + w + g, scatterTop, w, 3 * u), charts, style);
        QRectF nn(block.left(), histTop, w, 2 * u);
        painter.DrawChartAxes(nn, Rc(night == 0 ? 49576 : 49577), nnAxes, style, 0);
        // The last argument is the axis start of 200 ms in units of 1/128 second: 200 * 128 / 1000
        // = 25.6.
        painter.DrawHistogramBars(static_cast<float>(nn.width() / 1300 * kRRTickMs), nn,
                                  night == 0 ? data->GetDayNNIntvalData() : data->GetNightNNIntvalData(),
                                  static_cast<float>(nn.height() / 10000), bar, 200.0f * 128 / 1000);
        QRectF nnDiff(block.left() + w + g, histTop, w, 2 * u);
        painter.DrawChartAxes(nnDiff, Rc(night == 0 ? 49579 : 49580), nnDiffAxes, style, 0);
        painter.DrawHistogramBars(static_cast<float>(nnDiff.width() / 2000 * kRRTickMs), nnDiff,
                                  night == 0 ? data->GetDayNNDiffirenceData() : data->GetNightNNDiffirenceData(),
                                  static_cast<float>(nnDiff.height() / 15000), bar, 0);
    }
}

// Draws the title, the front plot's axes and the slanted time axis. On return, column spans the
// plot's width from the time axis's top to the plot's bottom, pair[0] is the total sideways lean
// and pair[1] the height of one spectrum. Without a QPainter, column and pair stay as they were.
void DrawSpectrum3DAxes(CReportPainterPlus& painter, QRectF& column, const ChartAxes& axes, const TextStyle& style,
                        double pair[2], const std::string& title, float angle)
{
    QPainter* g = painter.Graphics();
    if (g == nullptr)
        return;
    const float s = painter.m_scale;
    column.adjust(0, 20 * s, 0, -20 * s);
    const QColor black(0, 0, 0);
    const int centreTop = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    QRectF measured;
    // This call fetches the title's bounding rectangle, whose height decides where the column may
    // start.
    painter.DrawString(title, column, style.First, nullptr, nullptr, &measured);
    painter.DrawString(title, column, style.First, &centreTop, &black);
    // The extra 400 * s is the height given to one spectrum plot. The last segment of a full day
    // has its baseline on the column's top, so its peaks rise into this space instead of into the
    // title.
    column.setTop(column.top() + measured.height() + 400 * s);
    const double depth = std::cos(angle) * column.height();
    // The plot gives up the lean plus 100 * s on the right, which makes room for the slanted axis
    // and its labels.
    QRectF plot(column.left(), column.bottom() - 400 * s, column.width() - (depth + 100 * s), 400 * s);
    painter.DrawChartAxes(plot, "", axes, style, 0);
    pair[0] = depth;
    pair[1] = plot.height();
    column = QRectF(plot.left(), column.top(), plot.width(), plot.bottom() - column.top());

    g->save();
    g->setPen(QPen(black, 2 * s));
    g->drawLine(QPointF(plot.right(), plot.bottom()), QPointF(plot.right() + depth, column.top()));
    int hour = 0, minute = 0;
    // Expects hour and minute joined by a hyphen: "22-30" gives 22 and 30. If either number can't
    // be read, the axis starts at 00:00.
    if (std::sscanf(report_data::Accessor()->GetBeginTime().c_str(), "%d-%d", &hour, &minute) != 2)
        hour = minute = 0;
    const double cell = column.height() / 24;
    const int leftBottom = Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip;
    // 25 ticks, so both ends of the day are marked. They climb along the slanted line: at q = 12 a
    // tick is halfway up and shifted by half the lean.
    for (int q = 0; q <= 24; ++q) {
        const double y = column.bottom() - q * cell;
        const double x = plot.right() + 20 * s + q * depth / 24;
        g->drawLine(QPointF(x - 20 * s, y), QPointF(x, y));
        char text[16];
        // Wraps past midnight: 22 + 5 = 27 gives 03. Adding 24 before the second remainder keeps
        // the hour from going negative.
        std::snprintf(text, sizeof text, "%02d:%02d", ((hour + q) % 24 + 24) % 24, minute);
        painter.DrawString(text, QRectF(x, y - cell, 100 * s, cell), style.Second, &leftBottom, &black);
    }
    g->restore();
}

// Stacks the spectra from back to front, a later segment standing higher and further right. A
// nearer curve hides what is behind it by painting white over it before its own line is drawn; the
// white is dropped again when the page image is put on the target.
void DrawSpectrumWaterfall(CReportPainterPlus& painter, const QRectF& column,
                           const std::vector<HHRV_Out_Parameter*>& results, int which, const QPen& pen,
                           const double pair[2], const ChartAxes& axes)
{
    QPainter* g = painter.Graphics();
    // An empty axis range would make the scales below divide by zero.
    if (g == nullptr || results.empty() || axes.XMax <= axes.XMin || axes.YMax <= axes.YMin)
        return;
    // Segments past a day would stand above the column; they are left out. Segment 0 is drawn.
    const int n = std::min(static_cast<int>(results.size()), kPlusSleepDaySegments);
    const double xstep = pair[0] / kPlusSleepDaySegments;
    const double ystep = column.height() / kPlusSleepDaySegments;
    const double sx = column.width() / (axes.XMax - axes.XMin);
    const double sy = pair[1] / (axes.YMax - axes.YMin);
    g->save();
    // Runs from the latest segment to the first, because a nearer curve has to paint over those
    // already drawn.
    for (int l = n - 1; l >= 0; --l) {
        const HHRV_Spectrum_para& sp = PlusSleepSpectrum(*results[static_cast<size_t>(l)], which);
        const int count = std::min(sp.Count, kHrvSpectrumPoints);
        // Segment 287 has its baseline on the column's top and segment 0 one step above the
        // bottom, so segment 11 is level with the first hourly tick.
        const double base = column.top() + (kPlusSleepDaySegments - 1 - l) * ystep;
        // The baseline of segment l + 1, the one drawn just before.
        const double back = base - ystep;
        const double shift = l * xstep;
        auto point = [&](int j) { return QPointF(sp.Freq[j] * sx + column.left() + shift, base - sp.PSD[j] * sy); };
        for (int j = 1; j < count; ++j) {
            const QPointF p0 = point(j - 1), p1 = point(j);
            // White is needed where the curve rises above the baseline behind it. The segment
            // drawn first has nothing behind it and skips this.
            if (l < n - 1 && p1.y() < back) {
                QPainterPath hidden;
                if (p0.y() >= back) {
                    // Finds where the line crosses the baseline behind, so that the white starts
                    // there. With back = 100, p0.y = 104 and p1.y = 92, t is 4 / 12, a third of
                    // the way. The divisor is above zero, since p0 is on or below that baseline
                    // and p1 above it.
                    const double t = (p0.y() - back) / (p0.y() - p1.y());
                    hidden.moveTo(p0.x() + t * (p1.x() - p0.x()), back);
                } else {
                    hidden.moveTo(p0.x(), back);
                    hidden.lineTo(p0);
                }
                hidden.lineTo(p1);
                hidden.lineTo(p1.x(), back);
                hidden.closeSubpath();
                g->fillPath(hidden, QColor(0xFF, 0xFF, 0xFF));
            }
            g->setPen(pen);
            // Drawn after the fill, which would otherwise cover half of the line's width.
            g->drawLine(p0, p1);
        }
    }
    g->restore();
}

// Puts the Welch spectra in the left half and the AR spectra in the right. With no segment results
// the page keeps just its frame.
void DrawSpectrum3D(CReportPainterPlus& painter, const QRectF& content, const CPrintInfo* pInfo)
{
    const std::vector<HHRV_Out_Parameter*> results = PlusSleepSegmentResults();
    if (results.empty())
        return;
    const float s = painter.m_scale;
    float max1 = 0, max2 = 0;
    for (const HHRV_Out_Parameter* r : results) {
        // The largest peak over the segments gives one common scale per half, so the curves within
        // a half can be compared by height.
        max1 = std::max(max1, r->Fredomain.Welch.PSDMax);
        max2 = std::max(max2, r->Fredomain.AR.PSDMax);
    }
    const QPen pen(ReportDrawsInColour(pInfo) ? QColor(0, 0, 0xFF) : QColor(0, 0, 0), s);
    const TextStyle style(25 * s, 15 * s, false);
    const double half = content.width() / 2;
    const struct {
        QRectF column;
        float largest;
        unsigned title;
        int which;
    } columns[] = {{QRectF(content.left(), content.top(), half, content.height()), max1, kFirstSpectrumTitle, 1},
                   {QRectF(content.left() + half, content.top(), half, content.height()), max2, kSecondSpectrumTitle, 0}};
    for (const auto& c : columns) {
        // A working copy, because DrawSpectrum3DAxes changes the column and the table entry is
        // const.
        QRectF column = c.column;
        const ChartAxes axes = SpectrumAxes(c.largest);
        double pair[2] = {0, 0};
        DrawSpectrum3DAxes(painter, column, axes, style, pair, Rc(c.title), kPlusSleepAxisAngle);
        DrawSpectrumWaterfall(painter, column, results, c.which, pen, pair, axes);
    }
}

}  // namespace report_plus

// A nonzero mode gives spectra over parameter tables, split 60 to 40 in height. Mode 0 gives the
// RR charts on the full page, with another title and the second-label flag added to the frame.
long CPrintManager::PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int mode)
{
    const unsigned title = mode != 0 ? kPlusSleepTitleSleepReport : kPlusSleepTitleSleepView;
    const int flags = mode != 0 ? kFramePatientBlock : kFramePatientBlock | kFrameSecondLabel;
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        painter.DrawPageFrame(page, report_data::Accessor()->GetHospitalName() + "\n" + Rc(title) +
                                        AnalysisDaySuffix(),
                              pInfo, flags);
        if (mode == 0) {
            report_plus::DrawSleepRRCharts(painter, page, pInfo);
            return;
        }
        const double split = 0.6 * page.height();
        report_plus::DrawSleepSpectra(painter, QRectF(page.left(), page.top(), page.width(), split));
        report_plus::DrawSleepParamTables(painter,
                                          QRectF(page.left(), page.top() + split, page.width(), page.height() - split));
    });
}

// fromView changes nothing but the frame flags; the body is the same in both cases.
long CPrintManager::PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int fromView)
{
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        painter.DrawPageFrame(page, report_data::Accessor()->GetHospitalName() + "\n" + Rc(kPlusSleepTitle3D) +
                                        AnalysisDaySuffix(),
                              pInfo, fromView != 0 ? kFramePatientBlock | kFrameSecondLabel : kFramePatientBlock);
        report_plus::DrawSpectrum3D(painter, page, pInfo);
    });
}
