// The drawing the HRV pages share: the text grid, the power spectrum with its band colours and
// axis rule, the deduplicated scatter marks with their quadrant counts, the parameter table and
// the per-segment curves and histograms.
#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSettings.h>

#include <platform/ui/DeviceContext.h>

#include "PageParts.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr COLORREF kHrvPaintBlack = RGB(0, 0, 0);
constexpr COLORREF kHrvPaintRed = RGB(0xFF, 0, 0);
constexpr COLORREF kSkyBlue = RGB(0x87, 0xCE, 0xFA);
// The pages write the same value as the literal 37 in their TrendChartFonts.
constexpr uint32_t kHrvPaintCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

QString Q(const std::string& text)
{
    // fromStdString reads the bytes as UTF-8, so the texts must be in that encoding.
    return QString::fromStdString(text);
}

// The spectrum's band colour of frequency f: the first limit it lies below.
COLORREF BandColour(float f, const SCfgHRV& bands)
{
    // SpectrumBand has to return 0 to 3, as its result indexes this table directly.
    constexpr COLORREF colours[4] = {RGB(0xFF, 0, 0), RGB(0xFF, 0xFF, 0), RGB(0, 0, 0xFF), RGB(0, 0xFF, 0)};
    return colours[SpectrumBand(f, bands)];
}

}  // namespace

// Picks a round axis top above the largest power: 9 gives 10, 9.2 rounds up to 10 and gives 100,
// 250 gives 300. An exact hundred moves to the next one, so 300 gives 400 and the peak stays below
// the frame.
int SpectrumAxisMax(float largest)
{
    const int c = static_cast<int>(std::ceil(largest));
    if (c <= 9) return 10;
    if (c <= 99) return 100;
    return c / 100 * 100 + 100;
}

// The frequency range is fixed at 0 to 0.5 in steps of 0.1, and callers build their horizontal
// scale on it. The power axis has five steps, so a largest power of 250 gives a top of 300 and a
// step of 60.
ChartAxes SpectrumAxes(float largest)
{
    ChartAxes axes;
    axes.XFlags = 1;
    axes.XMin = 0;
    axes.XMax = 0.5f;
    axes.XStep = 0.1f;
    const int top = SpectrumAxisMax(largest);
    axes.YMin = 0;
    axes.YMax = static_cast<float>(top);
    axes.YStep = static_cast<float>(top) / 5;
    axes.XTitle = Rc(43553);
    axes.YTitle = "PSD(ms*ms)";
    return axes;
}

// Draws texts[0] as a title above a grid filled column by column from the remaining texts. Returns
// kTableNotDrawn when there are no texts, no columns or no device context.
int CReportPainter::DrawGridTable(const RECT& rect, const std::vector<std::string>& texts, int columns,
                                  const LogFont* titleFont, const LogFont* cellFont, bool fill)
{
    const int n = static_cast<int>(texts.size());
    if (n == 0 || columns <= 0 || m_pDC == nullptr) return kTableNotDrawn;
    CDC* dc = m_pDC;
    const int rows = GridTableRows(n, columns);
    // The title takes one row height of its own, hence rows + 1.
    const int h = (rect.bottom - rect.top) / (rows + 1);
    const int w = (rect.right - rect.left) / columns;
    // Shades the first grid row and the first column. This comes before the text and rules, which
    // the fill would otherwise cover.
    if (fill) {
        dc->FillSolidRect(RECT{rect.left, rect.top + h, rect.right, rect.top + 2 * h}, kSkyBlue);
        dc->FillSolidRect(RECT{rect.left, rect.top + h, rect.left + w, rect.bottom}, kSkyBlue);
    }
    const LogFont oldFont = dc->CurrentFont();
    if (titleFont != nullptr) dc->SelectFont(*titleFont);
    RECT title{rect.left, rect.top, rect.right, rect.top + h};
    dc->DrawText(Q(texts[0]), title, kHrvPaintCentred | DT_NOPREFIX);

    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kHrvPaintBlack});
    if (cellFont != nullptr) dc->SelectFont(*cellFont);
    for (int c = 0; c < columns; ++c) {
        const int x = rect.left + c * w;
        dc->MoveTo(x, rect.top + h);
        dc->LineTo(x, rect.bottom);
        for (int i = 0; i < rows; ++i) {
            RECT cell{x, rect.top + h + i * h, x + w, rect.top + h + (i + 1) * h};
            // The texts run down each column in turn: with 4 rows, column 1 and row 2 read
            // texts[7].
            dc->DrawText(Q(texts[static_cast<size_t>(1 + c * rows + i)]), cell, kHrvPaintCentred | DT_NOPREFIX);
        }
    }
    for (int k = 0; k < rows; ++k) {
        dc->MoveTo(rect.left, rect.top + h + k * h);
        dc->LineTo(rect.right, rect.top + h + k * h);
    }
    // The closing rules use the rectangle's own edges, because integer division can leave the
    // cells short: a width of 100 in 3 columns gives cells of 33 that end at 99.
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    dc->MoveTo(rect.right, rect.top + h);
    dc->LineTo(rect.right, rect.bottom);
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    return 0;
}

// Joins the points with straight lines in pen. With fill, each step first drops a vertical stroke
// from its left point to the baseline in the colour of the frequency band. At least two points are
// needed.
long CReportPainter::DrawSpectrumCurve(const RECT& plot, const float* freq, const float* power, int count, float sx,
                                       float sy, const LogPen& pen, bool fill)
{
    if (freq == nullptr || power == nullptr || count <= 1 || m_pDC == nullptr) return 0;
    CDC* dc = m_pDC;
    SCfgHRV bands;
    report_data::Accessor()->GetHRVConfig(bands);
    const int bandWidth = PenWidth(1.5);
    auto point = [&](int i) {
        const float x = static_cast<float>(plot.left) + freq[i] * sx;
        // Powers above the axis top are flattened onto the top edge instead of running out of the
        // plot.
        const float y = std::max(static_cast<float>(plot.bottom) - power[i] * sy, static_cast<float>(plot.top));
        return POINT{static_cast<int>(x), static_cast<int>(y)};
    };
    const LogPen oldPen = dc->SelectPen(pen);
    POINT previous = point(0);
    for (int i = 1; i < count; ++i) {
        const POINT current = point(i);
        if (fill) {
            // The colour follows the frequency of the step's right-hand point, although the stroke
            // stands at the left-hand one.
            dc->SelectPen(LogPen{PS_SOLID, bandWidth, BandColour(freq[i], bands)});
            dc->MoveTo(previous.x, previous.y);
            dc->LineTo(previous.x, plot.bottom);
            dc->SelectPen(pen);
        }
        dc->MoveTo(previous.x, previous.y);
        dc->LineTo(current.x, current.y);
        previous = current;
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Draws each point as a short horizontal dash, at most once per value pair. marks is carried from
// series to series by the caller, so a pair already drawn by an earlier series is skipped as well.
// Returns 1 for an empty series.
long CReportPainter::DrawScatterPoints(const RECT& plot, const std::vector<SRRPeriod>& series, int xmin, int ymin,
                                       float sx, float sy, std::vector<uint8_t>& marks, int* counters, bool colour)
{
    if (series.empty()) return 1;
    if (m_pDC == nullptr) return 0;
    CDC* dc = m_pDC;
    // Only the first call adds the zeroed cells; later calls find the size already right and keep
    // the earlier marks.
    marks.resize(static_cast<size_t>(kScatterSide) * kScatterSide, 0);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(2.5), colour ? kHrvPaintRed : RGB(0, 0, 0)});
    const int d = Px(3);
    for (const SRRPeriod& p : series) {
        // Counting comes before the range and duplicate tests, so the quadrant shares include
        // repeated points and points that are not drawn.
        if (counters != nullptr) {
            const int quadrant = ScatterQuadrant(p.x, p.y);
            if (quadrant >= 0) ++counters[quadrant];
        }
        const int dx = p.x - xmin;
        const int dy = p.y - ymin;
        // Keeps the index into marks within bounds. Points exactly on the minimum are left out
        // too: with xmin = -1000, x = -1000 gives dx = 0 and is skipped.
        if (dx <= 0 || dy <= 0 || dx >= kScatterSide || dy >= kScatterSide) continue;
        const int px = plot.left + static_cast<int>(static_cast<float>(dx) * sx);
        const int py = plot.bottom - static_cast<int>(static_cast<float>(dy) * sy);
        if (px < plot.left || px > plot.right || py < plot.top || py > plot.bottom) continue;
        uint8_t& mark = marks[static_cast<size_t>(dx) * kScatterSide + static_cast<size_t>(dy)];
        if (mark != 0) continue;
        mark = 1;
        dc->MoveTo(px - d, py);
        dc->LineTo(px + d, py);
    }
    dc->SelectPen(oldPen);
    return 0;
}

long CReportPainter::DrawScatterPair(RECT rr, RECT diff, const ScatterPairCharts& charts, const LogFont* titleFont,
                                     const LogFont* labelFont, const LogBrush* brush)
{
    if (m_pDC == nullptr) return 0;
    std::vector<uint8_t> marks;
    const ChartAxes rrAxes = SquareAxes(0, 2000, charts.RRStep, "RR(n)ms", "RR(n+1)ms");
    DrawChartAxes(&rr, Rc(charts.RRTitle), &rrAxes, titleFont, labelFont, brush, charts.RRSquare);
    for (const std::vector<SRRPeriod>* series : charts.RRSeries)
        if (series != nullptr)
            DrawScatterPoints(rr, *series, 0, 0, static_cast<float>(rr.right - rr.left) / 2000,
                              static_cast<float>(rr.bottom - rr.top) / 2000, marks, nullptr, charts.Colour);

    // The two charts use the same cells for different values, so the RR marks must be cleared or
    // they would suppress points of the difference chart.
    marks.assign(marks.size(), 0);
    const ChartAxes diffAxes = SquareAxes(-1000, 1000, charts.DiffStep, "RR(n)-RR(n-1)ms", "RR(n+1)-RR(n)ms");
    DrawChartAxes(&diff, Rc(charts.DiffTitle), &diffAxes, titleFont, labelFont, brush, 1);
    // The counts add up over the three difference series, so the labels can only be drawn after
    // the last of them.
    int counters[4] = {0, 0, 0, 0};
    for (const std::vector<SRRPeriod>* series : charts.DiffSeries)
        if (series != nullptr)
            DrawScatterPoints(diff, *series, -1000, -1000, static_cast<float>(diff.right - diff.left) / 2000,
                              static_cast<float>(diff.bottom - diff.top) / 2000, marks, counters, charts.Colour);
    DrawQuadrantLabels(diff, counters);
    return 0;
}

// Writes each quadrant's share into its own corner. The counter order runs clockwise from the top
// left, A, B, D, C, and so differs from the letters.
long CReportPainter::DrawQuadrantLabels(const RECT& plot, const int* counters)
{
    if (counters == nullptr || m_pDC == nullptr) return 0;
    CDC* dc = m_pDC;
    // No counted point reads 0.00 % rather than a share of 0 / 0.
    auto above = [&](int i, const char* label) { return QuadrantLabel(QuadrantShare(counters, i), label, true); };
    auto below = [&](int i, const char* label) { return QuadrantLabel(QuadrantShare(counters, i), label, false); };
    RECT r{plot.left + Px(20), plot.top + Px(20), plot.right - Px(20), plot.bottom - Px(20)};
    PageFont font(dc, 5, false);
    const LogFont oldFont = dc->SelectFont(*font.Get());
    RECT a = r;
    dc->DrawText(Q(above(0, "A(-,+)")), a, DT_LEFT | DT_NOPREFIX);
    RECT b = r;
    dc->DrawText(Q(above(1, "B(+,+)")), b, DT_RIGHT | DT_NOPREFIX);
    const std::string dText = below(2, "D(+,-)");
    RECT measured = r;
    dc->DrawText(Q(dText), measured, DT_RIGHT | DT_CALCRECT | DT_NOPREFIX);
    // The strip for the lower labels is as tall as the measured D text; C is placed in the same
    // strip on the left.
    r.top = r.bottom - (measured.bottom - measured.top);
    RECT dRect = r;
    dc->DrawText(Q(dText), dRect, DT_RIGHT | DT_BOTTOM | DT_NOPREFIX);
    RECT cRect = r;
    dc->DrawText(Q(below(3, "C(-,-)")), cRect, DT_LEFT | DT_BOTTOM | DT_NOPREFIX);
    dc->SelectFont(oldFont);
    return 0;
}

long CReportPainter::DrawHRVTable(const RECT& block, int columns, const std::vector<std::string>& texts,
                                  int withConclusion)
{
    if (m_pDC == nullptr) return 0;
    PageFont title(m_pDC, 6, false);
    PageFont cell(m_pDC, 4, false);
    const LogBrush brush{BS_SOLID, kHrvPaintBlack, 0};
    // k is the height kept free below the table. For a block 1000 high at scale 1, a conclusion
    // gives k = 450, a table from 30 to 580 and a box from 610 to 1000; without one the table runs
    // to 980.
    const int k = withConclusion != 0 ? static_cast<int>(0.45 * (block.bottom - block.top)) : Px(50);
    const RECT table{block.left, block.top + Px(30), block.right, block.bottom + Px(30) - k};
    DrawGridTable(table, texts, columns, title.Get(), cell.Get(), false);
    if (withConclusion != 0) {
        const RECT box{block.left, table.bottom + Px(30), block.right, block.bottom};
        DrawConclusionBox(&box, "", "", title.Get(), cell.Get(), &brush, 0);
    }
    return 0;
}

// Draws one value per five minutes as a connected curve, starting startMinute into the band.
// Returns 1 when there are no values; a single value leaves no line.
long CReportPainter::DrawSegmentCurve(const RECT& band, int minValue, int maxValue, const std::vector<float>& values,
                                      int startMinute)
{
    if (values.empty()) return 1;
    if (m_pDC == nullptr || band.bottom <= band.top || maxValue == minValue) return 0;
    CDC* dc = m_pDC;
    // The band's width stands for 25 hours, so a recording of 24 hours still fits when it starts
    // partway through the first hour. At a width of 1500 one minute is 1 unit and each value moves
    // 5.
    const float perMinute = static_cast<float>(band.right - band.left) / 25 / 60;
    const float unitsPerPixel = static_cast<float>(maxValue - minValue) / static_cast<float>(band.bottom - band.top);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kHrvPaintBlack});
    float x = static_cast<float>(band.left) + static_cast<float>(startMinute) * perMinute;
    for (size_t i = 0; i < values.size(); ++i) {
        int y = band.bottom - static_cast<int>((values[i] - static_cast<float>(minValue)) / unitsPerPixel);
        // Values outside the range stay on the band's edge and cannot run into the neighbouring
        // bands.
        y = std::clamp(y, static_cast<int>(band.top), static_cast<int>(band.bottom));
        if (i == 0) {
            dc->MoveTo(static_cast<int>(x), y);
            continue;
        }
        // x is summed as a float and cut to an integer only for drawing, so the steps do not lose
        // a fraction each time.
        x += 5 * perMinute;
        dc->LineTo(static_cast<int>(x), y);
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Draws the interval histogram on the left and the difference histogram on the right.
// wholeRecording only selects the axes; the caller has to pass maps that match it.
long CReportPainter::DrawRRHistograms(const CPrintInfo* pInfo, const RECT& block, const std::map<int, int>& intervals,
                                      const std::map<int, int>& differences, int wholeRecording)
{
    if (m_pDC == nullptr) return 0;
    const int w = (block.right - block.left - Px(30)) / 2;
    RECT left{block.left, block.top, block.left + w, block.bottom};
    RECT right{block.left + w + Px(30), block.top, block.left + Px(30) + 2 * w, block.bottom};
    const LogBrush bar{BS_SOLID, ReportDrawsInColour(pInfo) ? kHrvPaintRed : kHrvPaintBlack, 0};
    PageFont title(m_pDC, 5, false);
    PageFont ticks(m_pDC, 3, false);

    const auto [nn, diff] = RRHistogramAxes(wholeRecording != 0);
    DrawChartAxes(&left, Rc(49575), &nn, title.Get(), ticks.Get(), &bar, 0);
    // Width per millisecond times kRRTickMs gives the width of one bar. The last argument converts
    // the axis minimum from milliseconds to steps of 1/128 second, so 250 becomes 32.
    DrawHistogramBars(static_cast<float>(left.right - left.left) / (nn.XMax - nn.XMin) * kRRTickMs, &left, intervals,
                      static_cast<float>(left.bottom - left.top) / (nn.YMax - nn.YMin), &bar, nn.XMin * 128 / 1000);

    DrawChartAxes(&right, Rc(49578), &diff, title.Get(), ticks.Get(), &bar, 0);
    DrawHistogramBars(static_cast<float>(right.right - right.left) / (diff.XMax - diff.XMin) * kRRTickMs, &right,
                      differences, static_cast<float>(right.bottom - right.top) / (diff.YMax - diff.YMin), &bar, 0);
    return 0;
}
