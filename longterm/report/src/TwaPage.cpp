// The T-wave alternans page of both page sets and the TWA frame: under the furniture a heart-rate
// band, the result block (per-beat amplitude trend, averaged beats of the alternating series and
// the result values) and the ECG strip of the analysed lead with the measuring marks of every
// beat, closed by the conclusion box. The frame draws the marked strip alone into any rectangle
// (the TWA page's beat view paints itself with it).
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/StripGeometry.h>

#include "PageParts.h"
#include "PlusPage.h"
#include "StripPages.h"
#include "TwaParts.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <utility>

using namespace platform::ui;
using namespace report_page;
using namespace report_twa;

namespace {

constexpr unsigned kTitleTWA = 49532;
constexpr unsigned kTrendYTitle = 49562;
constexpr unsigned kTrendTitle = 49563;
constexpr unsigned kValuesTitle = 49564;
constexpr unsigned kAveragesTitle = 49559;
constexpr unsigned kLegendQrs = 49560;
constexpr unsigned kLegendT = 49561;
const QColor kMagenta(0xFF, 0, 0xFF);
const QColor kTEndColour(0x95, 0x97, 0xFE);
const QColor kPeakColour(0, 0xFF, 0x06);

std::vector<std::string> ValueNames()
{
    // The ids do not ascend throughout: 49569 stands before 49568. The sequence has to be kept as
    // it is, because ValueLines receives the names by position.
    return Texts({49565, 49566, 49567, 49569, 49568, 49570, 49571});
}

ChartAxes TrendAxes(const TrendRange& range)
{
    ChartAxes axes;
    axes.XMin = 0;
    axes.XMax = kTrendSegments;
    axes.XStep = 20;
    axes.YMin = static_cast<float>(range.Min);
    axes.YMax = static_cast<float>(range.Max);
    // A quarter of the range plus one, cut to a whole number: a range of 0 to 100 gives 26. The
    // added one keeps the step from becoming zero when the range is narrow or empty.
    axes.YStep = static_cast<float>(static_cast<int>((range.Max - range.Min) * 0.25 + 1));
    axes.YTitle = Rc(kTrendYTitle);
    return axes;
}

// The measures one parameter set leads to. DrawTWABody passes the same XStep and YScale to the
// averaged beats and to the strip, so the two can be compared by eye.
struct CaseScales {
    SWaveInfo Wave;
    int AdGain = 0;
    float XStep = 0;  // pixels per sample
    float YScale = 0; // pixels per AD unit
};

// Combines the recording's sample rate and AD gain with the paper speed and gain from the
// parameters. s is the painter's scale, so the same call serves both painters.
CaseScales Scales(const tagTwaParam& p, float s)
{
    CaseScales c;
    IHolterReportData* data = report_data::Accessor();
    data->GetWaveInfo(c.Wave);
    c.AdGain = data->GetADGain();
    c.XStep = report_strip::PixelsPerSample(p.Speed, s, c.Wave.SampleRate);
    c.YScale = report_strip::PixelsPerUnit(p.Gain, s, c.AdGain);
    return c;
}

// The lead's samples of the strip: `count` from the strip start, with their beat marks, and the
// lead's maximum (the value at the wave rectangle's top).
std::vector<tagWaveData> StripWave(const tagTwaParam& p, const SWaveInfo& wave, int count, int& top)
{
    // A single lead is requested, so the results for it sit at index 0 of Points and Maxima.
    const report_strip::StripSamples samples =
        report_strip::ReadStrip({static_cast<EWaveType>(p.Lead)}, wave, p.ViewStart, count);
    top = samples.Maxima.empty() ? 0 : samples.Maxima[0];
    std::vector<tagWaveData> points =
        samples.Points.empty() ? std::vector<tagWaveData>() : samples.Points[0];
    // The callers index the points up to count - 1 without looking at the size. Padding a short
    // read with value-initialised samples keeps those accesses inside the vector, and a negative
    // count becomes an empty one.
    points.resize(static_cast<size_t>(std::max(count, 0)));
    return points;
}

// The extremes of the first lead's first averaged beat.
std::pair<int, int> FirstWaveRange(const out_twa_res& r)
{
    const int n = WaveCount(r.EvenLen, 0);
    // Without a wave the range is 0 to 0. This also keeps minmax_element from running on an empty
    // range, whose end iterators could not be dereferenced.
    if (r.EvenWave == nullptr || n == 0)
        return {0, 0};
    const auto [lo, hi] = std::minmax_element(r.EvenWave, r.EvenWave + n);
    return {*lo, *hi};
}

// The next pair's colours: red + 32, green + 16, blue - 21 (first wave), red + 32, green - 21,
// blue + 16 (second), each kept within a byte.
QColor Shift(const QColor& c, int dr, int dg, int db)
{
    // Starting from blue (0, 0, 255), the first shift gives (32, 16, 234). Starting from green (0,
    // 255, 0), it gives (32, 234, 16). Without the clamp a long series of pairs would leave the
    // range QColor accepts.
    return QColor(std::clamp(c.red() + dr, 0, 255), std::clamp(c.green() + dg, 0, 255),
                  std::clamp(c.blue() + db, 0, 255));
}

COLORREF Ref(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

std::string TwaPrintf(const char* format, int value)
{
    // A 32-bit number needs at most 11 characters and the terminator, so "%d" fits; snprintf would
    // cut anything longer instead of writing past the buffer.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// ---- direct drawing ----

long CReportPainter::DrawShortPolyline(const RECT& origin, const int16_t* samples, int count, int top, float xStep,
                                       float yScale, const LogPen& restore)
{
    // The 1 reports that nothing was drawn. The pen is left as it was in that case, so a caller
    // cannot count on restore having been selected.
    if (count <= 0 || samples == nullptr || m_pDC == nullptr)
        return 1;
    // Each pass draws the segment from sample j - 1 to j, so a single sample draws nothing but
    // still changes the pen. The value top lies on the origin's upper edge and smaller values lie
    // lower: with top 100, sample 60 and yScale 0.5 the point is 20 pixels down.
    for (int j = 1; j < count; ++j) {
        m_pDC->MoveTo(static_cast<int>(origin.left + (j - 1) * xStep),
                      static_cast<int>(origin.top + (top - samples[j - 1]) * yScale));
        m_pDC->LineTo(static_cast<int>(origin.left + j * xStep), static_cast<int>(origin.top + (top - samples[j]) * yScale));
    }
    m_pDC->SelectPen(restore);
    return 0;
}

long CReportPainter::DrawTWAResult(const RECT& block, const CPrintInfo* pInfo, const out_twa_res* r,
                                   const tagTwaParam* p, RECT& middle)
{
    CDC* dc = m_pDC;
    // middle stays untouched on this path. The page starts it as an empty rectangle, which later
    // makes DrawTWABody leave out the averaged beats.
    if (dc == nullptr || r == nullptr || p == nullptr)
        return 0;
    const int W = block.right - block.left;
    // The block is split 35 : 35 : 30 into trend chart, averaged beats and values. For a width of
    // 1000 with Px(30) equal to 30, the chart runs from 0 to 350, middle from 380 to 670 and the
    // values from 700 to 1000.
    RECT chart{block.left, block.top + Px(30), block.left + static_cast<int>(0.35 * W), block.bottom - Px(30)};
    middle = RECT{block.left + static_cast<int>(0.35 * W) + Px(30), block.top + Px(30),
                  block.left + static_cast<int>(0.7 * W) - Px(30), block.bottom - Px(30)};
    const RECT V{block.left + static_cast<int>(0.7 * W), block.top + Px(30), block.right, block.bottom - Px(30)};
    const int adGain = report_data::Accessor()->GetADGain();
    const TrendRange range = MakeTrendRange(*p, adGain);
    PageFont titleFont(dc, 5, false);
    PageFont smallFont(dc, 4, false);
    const ChartAxes axes = TrendAxes(range);
    DrawChartAxes(&chart, Rc(kTrendTitle), &axes, titleFont.Get(), smallFont.Get(), nullptr, 0);

    const LogFont oldFont = dc->SelectFont(*titleFont.Get());
    const QString valuesTitle = QString::fromStdString(Rc(kValuesTitle));
    RECT measured = V;
    // DT_CALCRECT only measures: it changes the rectangle instead of drawing, hence the copy of V.
    // The width later aligns the value lines and the height tells where they start.
    dc->DrawText(valuesTitle, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int tw = measured.right - measured.left, th = measured.bottom - measured.top;
    RECT titleRect = V;
    dc->DrawText(valuesTitle, titleRect, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // A nonzero status keeps the axes and the title but draws no curve and no values. middle is
    // already set by now, so the averaged beats' column can still show its own title.
    if (r->Status != 0) {
        dc->SelectFont(oldFont);
        return 0;
    }
    const COLORREF colour = ReportDrawsInColour(pInfo) ? RGB(0, 0, 0xFF) : RGB(0, 0, 0);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(2), colour});
    const float step = static_cast<float>(chart.right - chart.left) / kTrendSegments;
    // Converts AD units with 1000 / adGain and places the result by its distance from range.Max.
    // With adGain 200, 4 units become 20; in a range of 0 to 100 on a chart 400 high that is 320
    // below the top. A gain of zero counts as amplitude 0 instead of dividing by it.
    auto y = [&](int units) {
        return chart.top + static_cast<int>((range.Max - units * (adGain > 0 ? 1000.0 / adGain : 0.0)) *
                                            (chart.bottom - chart.top) / range.Span());
    };
    const std::vector<std::pair<int, int>> points = TrendPoints(*r);
    // Amplitudes outside the trend range stop at the plot's edge instead of running over the page.
    const int saved = dc->SaveDC();
    // A clip rectangle does not include its right and bottom edges, so one is added to keep points
    // lying exactly on the border visible.
    dc->IntersectClipRect(RECT{chart.left, chart.top, chart.right + 1, chart.bottom + 1});
    for (size_t i = 0; i < points.size(); ++i) {
        const int x = chart.left + static_cast<int>(points[i].first * step);
        if (i == 0)
            dc->MoveTo(x, y(points[i].second));
        else
            dc->LineTo(x, y(points[i].second));
    }
    dc->RestoreDC(saved);
    dc->SelectPen(oldPen);

    dc->SelectFont(*smallFont.Get());
    const std::vector<std::string> lines = ValueLines(*r, *p, adGain, ValueNames());
    // The height left under the title and its gap is shared out as nine rows, whatever the number
    // of lines.
    const int rowHeight = (V.bottom - V.top - th - Px(30)) / 9;
    // The row starts at the left edge of the centred title: with V 300 wide and a title of 100, it
    // begins 100 to the right of V.left. Its right edge is moved by the same amount, so the row
    // keeps the full width of V.
    RECT row{V.left + (V.right - V.left - tw) / 2, V.top + th + Px(30), V.right + (V.right - V.left - tw) / 2,
             V.top + th + Px(30) + rowHeight};
    for (const std::string& line : lines) {
        RECT cell = row;
        dc->DrawText(QString::fromStdString(line), cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        row.top += rowHeight;
        row.bottom += rowHeight;
    }
    dc->SelectFont(oldFont);
    return 0;
}

long CReportPainter::DrawTWAAverageBeats(const RECT& column, const CPrintInfo* pInfo, const out_twa_res* r,
                                         const tagTwaParam* p, float xStep, float yScale, const LogFont* titleFont)
{
    CDC* dc = m_pDC;
    if (dc == nullptr || r == nullptr || p == nullptr)
        return 0;
    // A null titleFont means the title uses the font already selected. oldFont is filled in both
    // cases, so the restore below needs no condition.
    const LogFont oldFont = titleFont != nullptr ? dc->SelectFont(*titleFont) : dc->CurrentFont();
    RECT title = column;
    dc->DrawText(QString::fromStdString(Rc(kAveragesTitle)), title, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectFont(oldFont);
    if (r->Status != 0)
        return 0;
    if (p->Grid)
        DrawGrid(column, pInfo);
    RECT M = column;
    const auto [vmin, vmax] = FirstWaveRange(*r);
    // The slack is the space the first even wave leaves free. In a column 400 high, a range of 200
    // units at 0.5 leaves 300, so the top moves down by 150. A wave larger than the column gives
    // no slack and is drawn from the column's corner at unchanged scale.
    const float vSlack = std::max(0.0f, static_cast<float>(M.bottom - M.top) - (vmax - vmin) * yScale);
    const float hSlack = std::max(0.0f, static_cast<float>(M.right - M.left) - WaveCount(r->EvenLen, 0) * xStep);
    if (vSlack > 0 || hSlack > 0) {
        M.top += static_cast<int>(vSlack) / 2;
        M.bottom -= static_cast<int>(vSlack) / 2;
        M.left += static_cast<int>(hSlack) / 2;
        M.right -= static_cast<int>(hSlack) / 2;
    }
    QColor first(0, 0, 0xFF), second(0, 0xFF, 0);
    const int width = static_cast<int>(2 * m_scale);
    const int n = AveragePairs(*r, *p);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, width, Ref(first)});
    // Each pair draws its even wave in the first colour and its odd wave in the second. All waves
    // share the same left edge and the same vmax, so differences in amplitude between them remain
    // visible.
    for (int i = 0; i < n; ++i) {
        dc->SelectPen(LogPen{PS_SOLID, width, Ref(first)});
        // The waves lie one after another in a flat array with a fixed stride of kWaveRow samples.
        // WaveCount gives how many samples of row i are drawn.
        if (r->EvenWave != nullptr)
            DrawShortPolyline(M, r->EvenWave + i * kWaveRow, WaveCount(r->EvenLen, i), vmax, xStep, yScale,
                              LogPen{PS_SOLID, width, Ref(second)});
        // One pixel of offset keeps two identical curves from covering each other completely.
        M.top += 1;
        dc->SelectPen(LogPen{PS_SOLID, width, Ref(second)});
        if (r->OddWave != nullptr)
            DrawShortPolyline(M, r->OddWave + i * kWaveRow, WaveCount(r->OddLen, i), vmax, xStep, yScale,
                              LogPen{PS_SOLID, width, Ref(second)});
        // With several pairs each next pair moves one more pixel down and takes shifted colours.
        // The new colours take effect through the SelectPen calls at the start of the next pass.
        if (n > 1) {
            M.top += 1;
            first = Shift(first, 32, 16, -21);
            second = Shift(second, 32, -21, 16);
        }
    }
    dc->SelectPen(oldPen);
    return 0;
}

long CReportPainter::DrawTWAWaveAndMarks(const RECT& Wr, const tagWaveData* points, int count, const tagTwaParam* p,
                                         float xStep, float yScale, const out_twa_res* r, int top,
                                         const LogFont* font)
{
    CDC* dc = m_pDC;
    if (dc == nullptr || p == nullptr || count <= 0)
        return 0;
    auto x = [&](int j) { return static_cast<int>(Wr.left + j * xStep); };
    // Reads points[j], so it may only be called with j below count, while the x conversion above
    // works for any index.
    auto y = [&](int j) { return static_cast<int>(Wr.top + (top - points[j].Value) * yScale); };
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(2 * m_scale), RGB(0, 0, 0)});
    dc->MoveTo(x(0), y(0));
    for (int j = 0; j < count; ++j)
        dc->LineTo(x(j + 1), y(j));
    // Without a result the wave is still drawn, just without marks and beat labels.
    if (r != nullptr) {
        const int adGain = report_data::Accessor()->GetADGain();
        const StripMarks marks = CollectMarks(*r, *p, StripBeats(*r, *p), count, xStep,
                                              static_cast<float>(Wr.right - Wr.left), adGain);
        const LogFont oldFont = font != nullptr ? dc->SelectFont(*font) : dc->CurrentFont();
        const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
        const COLORREF colours[3] = {Ref(kMagenta), Ref(kTEndColour), Ref(kPeakColour)};
        int lastQrs = -1, lastTEnd = -1;
        for (const StripMark& m : marks.Marks) {
            // Kind is 1, 2 or 3 and picks magenta, the T-end colour or the peak colour; any other
            // value would index outside the array.
            dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(2 * m_scale), colours[m.Kind - 1]});
            const int cx = x(m.Sample), cy = y(m.Sample);
            // Kinds 1 and 2 become vertical ticks of 25 units up and down, and their sample is
            // remembered for the peak that follows. Kind 3 falls through to a horizontal bar with
            // its value. The logic depends on a beat's ticks coming before its peak in the list.
            if (m.Kind != 3) {
                (m.Kind == 1 ? lastQrs : lastTEnd) = m.Sample;
                dc->MoveTo(cx, cy - Px(25));
                dc->LineTo(cx, cy + Px(25));
                continue;
            }
            dc->MoveTo(cx - Px(25), cy);
            dc->LineTo(cx + Px(25), cy);
            // True when at least one of the remembered marks has a lower value than the peak,
            // meaning the wave rises to it. The number then stands above the bar, otherwise under
            // it. A peak of 120 after a QRS mark at 40 puts the box from cy - Px(50) to cy.
            const bool below = (lastQrs >= 0 && points[lastQrs].Value < points[m.Sample].Value) ||
                               (lastTEnd >= 0 && points[lastTEnd].Value < points[m.Sample].Value);
            const int t = below ? cy - Px(50) : cy;
            RECT box{cx - Px(50), t, cx + Px(50), t + Px(50)};
            dc->DrawText(QString::fromStdString(TwaPrintf("%d", m.MicroVolts)), box,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // Forgetting both marks prevents the next peak from being compared with samples of
            // this beat when its own marks are absent.
            lastQrs = lastTEnd = -1;
        }
        // The labels stand in a box that ends at the wave rectangle's top edge, so the caller has
        // to keep Px(100) free above it. DrawTWAStrip does so by starting the wave Px(150) under
        // the strip's top.
        for (const StripLabel& l : marks.Labels) {
            const int xb = x(l.Sample);
            RECT box{xb - Px(50), Wr.top - Px(100), xb + Px(50), Wr.top};
            dc->DrawText(QString::fromStdString(LabelText(l.Counter)), box,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc->SetTextColor(oldColour);
        dc->SelectFont(oldFont);
    }
    dc->SelectPen(oldPen);
    return 0;
}

long CReportPainter::DrawTWAStrip(const RECT& S, const CPrintInfo* pInfo, const out_twa_res* r, const tagTwaParam* p,
                                  float xStep, float yScale)
{
    CDC* dc = m_pDC;
    if (dc == nullptr || p == nullptr)
        return 1;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(2 * m_scale), RGB(0, 0, 0)});
    // Draws the top edge with a short tick down each side, leaving the frame open at the bottom.
    // The band between the ticks later holds the beat labels.
    dc->MoveTo(S.left, S.top + Px(50));
    dc->LineTo(S.left, S.top);
    dc->LineTo(S.right, S.top);
    dc->MoveTo(S.right, S.top + Px(50));
    dc->LineTo(S.right, S.top);
    dc->SelectPen(oldPen);
    DrawGrid(RECT{S.left, S.top + Px(50), S.right, S.bottom - Px(50)}, pInfo);
    // A start of -1 means there is no window to show: the frame and the grid remain, and the
    // return value 1 tells that the strip has no content.
    if (p->WindowStart == -1)
        return 1;
    PageFont small(dc, 4, false);
    PageFont big(dc, 5, false);
    const LogFont oldFont = dc->SelectFont(*small.Get());
    char speed[64];
    std::snprintf(speed, sizeof speed, "%.1fmm/s %.1fmm/mV", static_cast<double>(p->Speed),
                  static_cast<double>(p->Gain));
    // The text has two lines, the time of the strip start and the speed with the gain.
    // DT_SINGLELINE is therefore missing, since it would ignore the line break.
    RECT info{S.left + Px(30), S.bottom - Px(150), S.right, S.bottom - Px(50)};
    dc->DrawText(QString::fromStdString(report_data::Accessor()->GetPointTime(p->ViewStart) + "\n" + speed), info,
                 DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    // The texts end Px(180) before the right edge. The sample lines are Px(150) long, which leaves
    // a margin of Px(30).
    RECT legend{S.left, S.bottom - Px(150), S.right - Px(180), S.bottom - Px(100)};
    const int textHeight = dc->GetTextExtent(QStringLiteral("A")).cy;
    // The first text sits at the bottom of its box and the second at the top of the next one, so
    // both meet at S.bottom - Px(100). Each line is drawn half a text height away from that edge,
    // level with the middle of its text.
    for (int k = 0; k < 2; ++k) {
        RECT text = legend;
        dc->DrawText(QString::fromStdString(Rc(k == 0 ? kLegendQrs : kLegendT)), text,
                     DT_RIGHT | (k == 0 ? DT_BOTTOM : DT_TOP) | DT_SINGLELINE | DT_NOPREFIX);
        const int ly = k == 0 ? legend.bottom - textHeight / 2 : legend.top + textHeight / 2;
        const LogPen before = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), Ref(k == 0 ? kMagenta : kTEndColour)});
        dc->MoveTo(legend.right, ly);
        dc->LineTo(legend.right + Px(150), ly);
        dc->SelectPen(before);
        legend.top += Px(50);
        legend.bottom += Px(50);
    }
    // Needed here for the wave information only: the steps used for drawing are the ones passed
    // in.
    const CaseScales scales = Scales(*p, m_scale);
    // As many samples as fit the width: 2000 pixels at 0.5 per sample give 4000. A step of zero
    // gives no samples instead of a division by zero, and the wave drawing then returns at once.
    const int count = xStep > 0 ? static_cast<int>((S.right - S.left) / xStep) : 0;
    int top = 0;
    const std::vector<tagWaveData> points = StripWave(*p, scales.Wave, count, top);
    // The lead's maximum lies on the upper edge of this rectangle. The room above it takes the
    // beat counters, the room below takes the speed text and the legend.
    DrawTWAWaveAndMarks(RECT{S.left, S.top + Px(150), S.right, S.bottom - Px(250)}, points.data(), count, p, xStep,
                        yScale, r, top, small.Get());
    dc->SelectFont(*big.Get());
    RECT name{S.left, S.top + Px(50), S.left + Px(100), S.top + Px(100)};
    dc->DrawText(QString::fromStdString(report_data::Accessor()->GetLeadName(static_cast<EWaveType>(p->Lead),
                                                                                 scales.Wave.LeadType)),
                 name, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectFont(oldFont);
    // The labels come from the same points and step as the wave, which keeps them above their
    // beats.
    DrawBeatLabels(RECT{S.left, S.top, S.right, S.top + Px(50)}, points.data(), count, xStep, 7,
                   scales.Wave.SampleRate);
    return 0;
}

long CReportPainter::DrawTWABody(const RECT& D, const RECT& middle, const CPrintInfo* pInfo, const out_twa_res* r,
                                 const tagTwaParam* p)
{
    if (m_pDC == nullptr || p == nullptr)
        return 0;
    const CaseScales scales = Scales(*p, m_scale);
    PageFont title(m_pDC, 5, false);
    PageFont small(m_pDC, 4, false);
    // An empty middle leaves the averaged beats out. This happens for the frame, which passes
    // RECT{}, and on the page when DrawTWAResult returned before setting it.
    if (middle.right > middle.left && middle.bottom > middle.top)
        DrawTWAAverageBeats(middle, pInfo, r, p, scales.XStep, scales.YScale, title.Get());
    // No print information marks the frame: the strip takes the whole area and there is no
    // conclusion box.
    if (pInfo == nullptr) {
        DrawTWAStrip(D, pInfo, r, p, scales.XStep, scales.YScale);
        return 0;
    }
    // The strip gets three quarters of the height. For a body of 1000 with Px(30) equal to 30, the
    // strip ends at 750 and the conclusion box runs from 780 to 970.
    const int split = D.top + static_cast<int>(0.75 * (D.bottom - D.top));
    DrawTWAStrip(RECT{D.left, D.top, D.right, split}, pInfo, r, p, scales.XStep, scales.YScale);
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    const RECT box{D.left, split + Px(30), D.right, D.bottom - Px(30)};
    DrawConclusionBox(&box, nullptr, nullptr, title.Get(), small.Get(), &black, 0);
    return 0;
}

long CHolterReportGDI::PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res* result,
                                      const tagTwaParam* param)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    // OpenPage fills B, from which all positions below are derived, so nothing can be placed when
    // it fails.
    if (!OpenPage(pDC, pInfo, kTitleTWA, painter, B))
        return 0;
    const std::vector<SHourHRInfo*> hours = HourRecords();
    // hours.front() is read below for the start time, so at least one record is required. The page
    // has already been opened at this point.
    if (hours.empty())
        return 0;
    const int H = B.bottom - B.top;
    // For a page height H of 2000 with Px(30) equal to 30, the band covers 0 to 300, the result
    // block 330 to 830 and the body 890 to 1970.
    RECT band{B.left, B.top, B.right, B.top + static_cast<int>(0.15 * H)};
    int weights[1] = {1};
    int gridLines[1] = {4};
    int ranges[2] = {0, 240};
    TrendChartLayout layout{painter.Px(200), painter.Px(80), weights, 1, gridLines, ranges, ReportDrawsInColour(pInfo)};
    {
        PageFont title(pDC, 6, false);
        PageFont scale(pDC, 4, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
        // The text is held in a local because DrawTrendChart receives only its c_str() pointer.
        const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
        painter.DrawTrendChart(&band, &layout, &fonts, {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(),
                               kChartTWA, -1);
    }
    const int bandBottom = B.top + static_cast<int>(0.15 * H);
    // Passed empty to DrawTWAResult, which sets the column for the averaged beats, and then read
    // by DrawTWABody. The two calls cannot change places.
    RECT middle{};
    painter.DrawTWAResult(RECT{B.left, bandBottom + painter.Px(30), B.right,
                               bandBottom + painter.Px(30) + static_cast<int>(0.25 * H)},
                          pInfo, result, param, middle);
    painter.DrawTWABody(RECT{B.left, B.top + static_cast<int>(0.4 * H) + painter.Px(90), B.right,
                             B.bottom - painter.Px(30)},
                        middle, pInfo, result, param);
    return 0;
}

long CHolterReportGDI::DrawTWAFrame(CDC* pDC, const RECT& rect, const out_twa_res* result, const tagTwaParam* param)
{
    if (pDC == nullptr || !pDC->IsValid())
        return 0;
    CReportPainter painter(GetLoMetric(pDC), pDC);
    // With a transparent background, text does not paint a filled box over the grid and the wave.
    pDC->SetBkMode(TRANSPARENT);
    // The empty rectangle and the null print information make DrawTWABody draw the strip alone
    // over the whole of rect.
    painter.DrawTWABody(rect, RECT{}, nullptr, result, param);
    return 0;
}

// ---- drawing through the page image ----

long CReportPainterPlus::DrawShortPolyline(const QRectF& origin, const int16_t* samples, int count, int top,
                                           float xStep, float yScale, const QPen& restore)
{
    if (count <= 0 || samples == nullptr || m_graphics == nullptr)
        return 1;
    // The same mapping as in direct drawing, but without cutting to whole pixels, so the curve
    // keeps fractions of a pixel.
    for (int j = 1; j < count; ++j)
        m_graphics->drawLine(QPointF(origin.left() + (j - 1) * xStep, origin.top() + (top - samples[j - 1]) * yScale),
                             QPointF(origin.left() + j * xStep, origin.top() + (top - samples[j]) * yScale));
    m_graphics->setPen(restore);
    return 0;
}

long CReportPainterPlus::DrawTWAResult(const QRectF& block, const CPrintInfo* pInfo, const out_twa_res* r,
                                       const tagTwaParam* p, QRectF& middle)
{
    if (m_graphics == nullptr || r == nullptr || p == nullptr) {
        // Only a missing drawing surface counts as a failure; a missing result or parameter set
        // leaves the painter in good order.
        m_ok = m_graphics != nullptr;
        return 0;
    }
    const float s = m_scale;
    const double W = block.width();
    // QRectF takes a width and a height, not a right and bottom edge. The 60 * s taken off are the
    // margins of 30 * s at both ends.
    QRectF chart(block.left(), block.top() + 30 * s, 0.35 * W, block.height() - 60 * s);
    middle = QRectF(block.left() + 0.35 * W + 30 * s, block.top() + 30 * s, 0.35 * W - 60 * s, block.height() - 60 * s);
    const QRectF V(block.left() + 0.7 * W, block.top() + 30 * s, 0.3 * W, block.height() - 60 * s);
    const int adGain = report_data::Accessor()->GetADGain();
    const TrendRange range = MakeTrendRange(*p, adGain);
    const TextStyle style(25 * s, 23 * s, true);
    DrawChartAxes(chart, Rc(kTrendTitle), TrendAxes(range), style, 0);
    const QColor black(0, 0, 0);
    const int centreTop = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    QRectF measured;
    // This call passes no format and no colour and takes the text's size back in measured, whose
    // height sets the start of the value rows.
    DrawString(Rc(kValuesTitle), V, style.First, nullptr, nullptr, &measured);
    DrawString(Rc(kValuesTitle), V, style.First, &centreTop, &black);
    if (r->Status != 0)
        return 0;
    QPainter& g = *m_graphics;
    // Everything up to restore() changes the pen and the clip area; both must be gone before the
    // value lines are drawn.
    g.save();
    g.setPen(QPen(ReportDrawsInColour(pInfo) ? QColor(0, 0, 0xFF) : black, 2 * s));
    const double step = chart.width() / kTrendSegments;
    auto y = [&](int units) {
        return chart.top() + (range.Max - units * (adGain > 0 ? 1000.0 / adGain : 0.0)) * chart.height() / range.Span();
    };
    const std::vector<std::pair<int, int>> points = TrendPoints(*r);
    g.setClipRect(chart.adjusted(0, 0, 1, 1), Qt::IntersectClip);
    // Starting at 1 pairs each point with the one before it, so an empty list or a single point
    // draws nothing.
    for (size_t i = 1; i < points.size(); ++i)
        g.drawLine(QPointF(chart.left() + points[i - 1].first * step, y(points[i - 1].second)),
                   QPointF(chart.left() + points[i].first * step, y(points[i].second)));
    g.restore();
    // The lines as one block centred under the title, each left-aligned in its row.
    const std::vector<std::string> lines = ValueLines(*r, *p, adGain, ValueNames());
    // Joined with line breaks, the lines are measured as one block, whose width is that of the
    // longest line.
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    QRectF blockSize;
    DrawString(joined, V, style.Second, nullptr, nullptr, &blockSize);
    const double rowTop = V.top() + measured.height() + 30 * s;
    const double rowHeight = (V.height() - measured.height() - 30 * s) / 9;
    // For V 300 wide and a block of 180, the lines start 60 to the right of V.left. In direct
    // drawing they start at the title's left edge instead.
    const double left = V.left() + (V.width() - blockSize.width()) / 2;
    const int nearMiddle = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    for (size_t i = 0; i < lines.size(); ++i)
        DrawString(lines[i], QRectF(left, rowTop + i * rowHeight, V.right() - left, rowHeight), style.Second,
                   &nearMiddle, &black);
    return 0;
}

long CReportPainterPlus::DrawTWAAverageBeats(const QRectF& column, const CPrintInfo* pInfo, const out_twa_res* r,
                                             const tagTwaParam* p, float xStep, float yScale, const QFont& titleFont)
{
    if (m_graphics == nullptr || r == nullptr || p == nullptr)
        return 0;
    const QColor black(0, 0, 0);
    const int centreTop = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    DrawString(Rc(kAveragesTitle), column, titleFont, &centreTop, &black);
    if (r->Status != 0)
        return 0;
    if (p->Grid)
        DrawGrid(column, pInfo, 2);
    QRectF M = column;
    const auto [vmin, vmax] = FirstWaveRange(*r);
    const double vSlack = std::max(0.0, M.height() - (vmax - vmin) * yScale);
    const double hSlack = std::max(0.0, M.width() - WaveCount(r->EvenLen, 0) * xStep);
    // The slack is cut to an integer before it is halved, so the waves move by whole units: 75.6
    // becomes 75 and then 37.
    if (vSlack > 0 || hSlack > 0)
        M.adjust(static_cast<int>(hSlack) / 2, static_cast<int>(vSlack) / 2, -(static_cast<int>(hSlack) / 2),
                 -(static_cast<int>(vSlack) / 2));
    // The green is darker here than in direct drawing, 0x80 instead of 0xFF. Shifted once, it
    // becomes (32, 107, 16).
    QColor first(0, 0, 0xFF), second(0, 0x80, 0);
    const double width = 2 * m_scale;
    const int n = AveragePairs(*r, *p);
    QPainter& g = *m_graphics;
    g.save();
    for (int i = 0; i < n; ++i) {
        g.setPen(QPen(first, width));
        if (r->EvenWave != nullptr)
            DrawShortPolyline(M, r->EvenWave + i * kWaveRow, WaveCount(r->EvenLen, i), vmax, xStep, yScale,
                              QPen(second, width));
        // translate moves the rectangle without changing its size, and the offsets add up over the
        // pairs because M is never reset.
        M.translate(0, 1);
        g.setPen(QPen(second, width));
        if (r->OddWave != nullptr)
            DrawShortPolyline(M, r->OddWave + i * kWaveRow, WaveCount(r->OddLen, i), vmax, xStep, yScale,
                              QPen(second, width));
        if (n > 1) {
            M.translate(0, 1);
            first = Shift(first, 32, 16, -21);
            second = Shift(second, 32, -21, 16);
        }
    }
    g.restore();
    return 0;
}

long CReportPainterPlus::DrawTWAWaveAndMarks(const QRectF& Wr, const tagWaveData* points, int count,
                                             const tagTwaParam* p, float xStep, float yScale, const out_twa_res* r,
                                             int top, const QFont& font)
{
    if (m_graphics == nullptr || p == nullptr || count <= 0)
        return 0;
    const float s = m_scale;
    auto x = [&](int j) { return Wr.left() + j * xStep; };
    auto y = [&](int j) { return Wr.top() + (top - points[j].Value) * yScale; };
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(QColor(0, 0, 0), 2 * s));
    // The wave is collected and drawn as one polyline, so its segments are joined by the pen and
    // not drawn as separate strokes.
    QPolygonF wave;
    wave << QPointF(x(0), y(0));
    for (int j = 0; j < count; ++j)
        wave << QPointF(x(j + 1), y(j));
    g.drawPolyline(wave);
    if (r != nullptr) {
        const int adGain = report_data::Accessor()->GetADGain();
        const StripMarks marks = CollectMarks(*r, *p, StripBeats(*r, *p), count, xStep,
                                              static_cast<float>(Wr.width()), adGain);
        const QColor colours[3] = {kMagenta, kTEndColour, kPeakColour};
        const QColor black(0, 0, 0);
        const int centred = Qt::AlignCenter | Qt::TextDontClip;
        int lastQrs = -1, lastTEnd = -1;
        // The marks must be taken in list order here too: the two remembered samples decide on
        // which side of the bar a peak's number stands.
        for (const StripMark& m : marks.Marks) {
            g.setPen(QPen(colours[m.Kind - 1], 2 * s));
            const double cx = x(m.Sample), cy = y(m.Sample);
            if (m.Kind != 3) {
                (m.Kind == 1 ? lastQrs : lastTEnd) = m.Sample;
                g.drawLine(QPointF(cx, cy - 25 * s), QPointF(cx, cy + 25 * s));
                continue;
            }
            g.drawLine(QPointF(cx - 25 * s, cy), QPointF(cx + 25 * s, cy));
            const bool below = (lastQrs >= 0 && points[lastQrs].Value < points[m.Sample].Value) ||
                               (lastTEnd >= 0 && points[lastTEnd].Value < points[m.Sample].Value);
            const double t = below ? cy - 50 * s : cy;
            DrawString(TwaPrintf("%d", m.MicroVolts), QRectF(cx - 50 * s, t, 100 * s, 50 * s), font, &centred, &black);
            lastQrs = lastTEnd = -1;
        }
        for (const StripLabel& l : marks.Labels)
            DrawString(LabelText(l.Counter), QRectF(x(l.Sample) - 50 * s, Wr.top() - 100 * s, 100 * s, 100 * s), font,
                       &centred, &black);
    }
    g.restore();
    return 0;
}

long CReportPainterPlus::DrawTWAStrip(const QRectF& S, const CPrintInfo* pInfo, const out_twa_res* r,
                                      const tagTwaParam* p, float xStep, float yScale)
{
    if (m_graphics == nullptr || p == nullptr)
        return 1;
    const float s = m_scale;
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(QColor(0x80, 0x80, 0x80), 2 * s));
    // One open line through four points: up the left tick, along the top edge and down the right
    // tick.
    g.drawPolyline(QPolygonF({QPointF(S.left(), S.top() + 50 * s), S.topLeft(), S.topRight(),
                              QPointF(S.right(), S.top() + 50 * s)}));
    g.restore();
    // On screen (no print information) the grid takes its screen form.
    DrawGrid(QRectF(S.left(), S.top() + 50 * s, S.width(), S.height() - 100 * s), pInfo, pInfo != nullptr ? 2 : 0);
    // The frame and the grid are on the image by now; without a window nothing more is added and 1
    // is returned.
    if (p->WindowStart == -1)
        return 1;
    const TextStyle style(25 * s, 20 * s, true);
    const QColor black(0, 0, 0);
    char speed[64];
    std::snprintf(speed, sizeof speed, "%.1fmm/s %.1fmm/mV", static_cast<double>(p->Speed),
                  static_cast<double>(p->Gain));
    const int nearMiddle = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    DrawString(report_data::Accessor()->GetPointTime(p->ViewStart) + "\n" + speed,
               QRectF(S.left() + 30 * s, S.bottom() - 150 * s, S.width() - 30 * s, 100 * s), style.Second, &nearMiddle,
               &black);
    QRectF legend(S.left(), S.bottom() - 150 * s, S.width() - 180 * s, 50 * s);
    QRectF textSize;
    // Measures the height of a letter, from which the legend lines get their level. The legend
    // rectangle itself is left unchanged by this.
    DrawString("A", legend, style.Second, nullptr, nullptr, &textSize);
    for (int k = 0; k < 2; ++k) {
        const int format = Qt::AlignRight | (k == 0 ? Qt::AlignBottom : Qt::AlignTop) | Qt::TextDontClip;
        DrawString(Rc(k == 0 ? kLegendQrs : kLegendT), legend, style.Second, &format, &black);
        const double ly = k == 0 ? legend.bottom() - textSize.height() / 2 : legend.top() + textSize.height() / 2;
        // The saved state confines the coloured pen to the legend line.
        g.save();
        g.setPen(QPen(k == 0 ? kMagenta : kTEndColour, 2 * s));
        g.drawLine(QPointF(legend.right(), ly), QPointF(legend.right() + 150 * s, ly));
        g.restore();
        legend.translate(0, 50 * s);
    }
    const CaseScales scales = Scales(*p, s);
    const int count = xStep > 0 ? static_cast<int>(S.width() / xStep) : 0;
    int top = 0;
    const std::vector<tagWaveData> points = StripWave(*p, scales.Wave, count, top);
    // The height of S less 400 * s leaves 150 * s above the wave and 250 * s below it, as in
    // direct drawing.
    DrawTWAWaveAndMarks(QRectF(S.left(), S.top() + 150 * s, S.width(), S.height() - 400 * s), points.data(), count, p,
                        xStep, yScale, r, top, style.Second);
    const int centreBottom = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip;
    DrawString(report_data::Accessor()->GetLeadName(static_cast<EWaveType>(p->Lead), scales.Wave.LeadType),
               QRectF(S.left(), S.top() + 50 * s, 100 * s, 50 * s), style.First, &centreBottom, &black);
    DrawBeatLabels(QRectF(S.left(), S.top(), S.width(), 50 * s), points.data(), count, xStep, 7,
                   scales.Wave.SampleRate);
    return 0;
}

long CReportPainterPlus::DrawTWABody(const QRectF& D, const QRectF& middle, const CPrintInfo* pInfo,
                                     const out_twa_res* r, const tagTwaParam* p)
{
    // Only p is checked because Scales dereferences it. The averaged beats and the strip test the
    // drawing surface themselves.
    if (p == nullptr)
        return 0;
    const float s = m_scale;
    const CaseScales scales = Scales(*p, s);
    const TextStyle style(25 * s, 20 * s, true);
    if (middle.width() > 0 && middle.height() > 0)
        DrawTWAAverageBeats(middle, pInfo, r, p, scales.XStep, scales.YScale, style.First);
    if (pInfo == nullptr) {
        DrawTWAStrip(D, pInfo, r, p, scales.XStep, scales.YScale);
        return 0;
    }
    // The strip takes 65 percent of the height here, against 75 in direct drawing. For a body of
    // 1000 at s = 1 it ends at 650 and the conclusion box runs from 680 to 970.
    DrawTWAStrip(QRectF(D.left(), D.top(), D.width(), 0.65 * D.height()), pInfo, r, p, scales.XStep, scales.YScale);
    DrawConclusionBox(QRectF(D.left(), D.top() + 0.65 * D.height() + 30 * s, D.width(), 0.35 * D.height() - 60 * s),
                      std::string(), std::string(), style.First, style.Second, 0);
    return 0;
}

long CPrintManager::PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res* result, const tagTwaParam* param)
{
    // Without hour records nothing reaches the page.
    const std::vector<SHourHRInfo*> hours = HourRecords();
    // Tested before the page is started, unlike in direct drawing, where the page is opened first.
    // The start time inside the lambda relies on this test when it calls hours.front().
    if (hours.empty())
        return 0;
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleTWA, [&](CReportPainterPlus& painter, const QRectF& B) {
        const float s = painter.m_scale;
        const double H = B.height();
        int weights[1] = {1};
        int gridLines[1] = {4};
        int ranges[2] = {0, 240};
        const TrendChartLayout layout{
            static_cast<int>(200 * s), static_cast<int>(50 * s), weights, 1, gridLines, ranges,
            ReportDrawsInColour(pInfo)};
        const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
        painter.DrawTrendChart(QRectF(B.left(), B.top(), B.width(), 0.15 * H), layout, TextStyle(25 * s, 15 * s, false),
                               {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(), kChartTWA);
        // Carries the averaged beats' column from DrawTWAResult to DrawTWABody and stays empty
        // when there is no result or parameter set.
        QRectF middle;
        painter.DrawTWAResult(QRectF(B.left(), B.top() + 0.15 * H + 30 * s, B.width(), 0.25 * H), pInfo, result, param,
                              middle);
        // The body's height is worked out from this top so that it ends 30 * s above the bottom of
        // B.
        const double top = B.top() + 0.4 * H + 90 * s;
        painter.DrawTWABody(QRectF(B.left(), top, B.width(), B.bottom() - 30 * s - top), middle, pInfo, result, param);
    });
}

long CPrintManager::DrawTWAFrame(CDC* pDC, const RECT& rect, const out_twa_res* result, const tagTwaParam* param)
{
    if (pDC == nullptr || !pDC->IsValid())
        return 0;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // An empty or inverted rectangle would give a null image with nothing to paint on.
    if (width <= 0 || height <= 0)
        return 0;
    // The image has the size of the target rectangle but its own origin, so the body is drawn from
    // (0, 0) and rect is used only when the image is put on the target.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(report_pages::kPlusPageDotsPerMeter);
    image.setDotsPerMeterY(report_pages::kPlusPageDotsPerMeter);
    // The scale comes from the target device, not from the image, so the strip has the size it
    // would have if drawn there directly.
    const float scale = GetLoMetric(pDC);
    {
        // The inner block ends this painter's life before the image is moved away, so no painter
        // is still working on it at that point.
        CReportPainterPlus painter(scale, &image, true);
        painter.DrawTWABody(QRectF(0, 0, width, height), QRectF(), nullptr, result, param);
    }
    CReportPainterPlus onTarget(scale, pDC);
    // The image is handed over here and must not be used afterwards.
    onTarget.DrawImage(std::move(image), rect);
    return 0;
}
