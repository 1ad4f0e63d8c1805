// The HRV time-domain and frequency-domain pages of the direct-drawing page set, each for the
// whole recording and for one 5-minute segment.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <platform/ui/DeviceContext.h>

#include "PageParts.h"

#include <HolterBase/CheckedFormat.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr int kHrvTitleColumn = 200;
constexpr int kHrvScaleColumn = 80;

// The single heart-rate band of the segment pages over `chart`.
void DrawHeartRateBand(CReportPainter& painter, CDC* dc, RECT chart, const std::string& start, int titleCode,
                       int scaleCode, unsigned kind, const CPrintInfo* pInfo)
{
    // The column widths are multiplied by the painter's scale, so they follow the device the
    // painter was built for.
    const float s = painter.m_scale;
    // The layout takes these arrays by address and the chart writes band heights back into
    // weights, so they are local, writable and must outlive the DrawTrendChart call.
    int weights[1] = {1};
    int gridLines[1] = {6};
    int ranges[2] = {0, 210};
    TrendChartLayout layout{
        static_cast<int>(kHrvTitleColumn * s), static_cast<int>(kHrvScaleColumn * s), weights, 1, gridLines, ranges};
    layout.Colour = ReportDrawsInColour(pInfo);
    PageFont title(dc, titleCode, false);
    PageFont scale(dc, scaleCode, false);
    const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
    painter.DrawTrendChart(&chart, &layout, &fonts, {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(), kind, -1);
}

// One spectrum chart: axes from the largest power, then the curve.
void DrawSpectrumChart(CReportPainter& painter, RECT chart, unsigned title, const HHRV_Spectrum_para& spectrum,
                       const LogFont* titleFont, const LogFont* labelFont, const LogPen& pen, bool fill,
                       float xScale = -1)
{
    // The vertical axis comes from this spectrum's own PSDMax, so two charts side by side can have
    // different power scales.
    const ChartAxes axes = SpectrumAxes(spectrum.PSDMax);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    painter.DrawChartAxes(&chart, Rc(title), &axes, titleFont, labelFont, &brush, 0);
    // The frequency axis runs from 0 to 0.5, so twice the plot width is the scale per unit: a plot
    // 600 wide gives 1200, and frequency 0.5 lands on its right edge. A positive xScale replaces
    // this, and the default of -1 selects it. The width is read after DrawChartAxes, which
    // received the rectangle by address.
    const float sx = xScale > 0 ? xScale : 2.0f * static_cast<float>(chart.right - chart.left);
    // YMax is at least 10 even for an empty spectrum, so this division has a nonzero divisor.
    const float sy = static_cast<float>(chart.bottom - chart.top) / axes.YMax;
    painter.DrawSpectrumCurve(chart, spectrum.Freq, spectrum.PSD, std::min(spectrum.Count, kHrvSpectrumPoints), sx, sy,
                              pen, fill);
}

}  // namespace

// Lays out two columns of charts in two rows: the Welch and AR spectra above, the RR and
// RR-difference scatter charts below. It reads whole-recording data only.
long CReportPainter::DrawFrequencyOverview(const RECT& block, const CPrintInfo* pInfo)
{
    if (m_pDC == nullptr) return 0;
    IHolterReportData* data = report_data::Accessor();
    const int L = block.left, T = block.top, R = block.right, B = block.bottom;
    const int g = static_cast<int>(30 * m_scale);
    const int w = (R - L - g) / 2;
    // Each row takes three of these sixths. With a height of 660 and g = 30, u is 100: the spectra
    // cover 0 to 300, the scatter charts 330 to 630, and one gap remains at the foot.
    const int u = (B - 2 * g - T) / 6;
    const LogPen pen{PS_SOLID, PenWidth(2), RGB(0, 0, 0)};
    PageFont title(m_pDC, 5, false);
    PageFont scale(m_pDC, 4, false);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};

    const HHRV_Out_Parameter* total = data->GetTotalResult();
    DrawSpectrumChart(*this, RECT{L, T, L + w, T + 3 * u}, kFirstSpectrumTitle, total->Fredomain.Welch, title.Get(),
                      scale.Get(), pen, false);
    DrawSpectrumChart(*this, RECT{L + w + g, T, L + 2 * w + g, T + 3 * u}, kSecondSpectrumTitle, total->Fredomain.AR,
                      title.Get(), scale.Get(), pen, false);

    ScatterPairCharts charts;
    charts.RRTitle = 49590;
    charts.DiffTitle = 49592;
    // Only the addresses are stored, so the report data must keep these vectors alive until
    // DrawScatterPair returns. The series share one colour and one set of marks, so their order
    // does not change the picture.
    charts.RRSeries = {&data->GetRRPeriod_N(), &data->GetRRPeriod_V(), &data->GetRRPeriod_S()};
    charts.DiffSeries = {&data->GetRRDiff_N(), &data->GetRRDiff_V(), &data->GetRRDiff_S()};
    charts.Colour = ReportDrawsInColour(pInfo);
    DrawScatterPair(RECT{L, T + 3 * u + g, L + w, T + 6 * u + g},
                    RECT{L + w + g, T + 3 * u + g, L + 2 * w + g, T + 6 * u + g}, charts, title.Get(), scale.Get(),
                    &brush);
    return 0;
}

// Draws the Welch spectrum on the left and AR on the right, both with coloured bands under the
// curve. Returns 1 without drawing when the segment has no valid result.
long CReportPainter::DrawSegmentSpectra(const RECT& block, int segment)
{
    bool valid = false;
    const HHRV_Fredomain_para* result = report_data::Accessor()->GetFredomainResult(valid, segment);
    // Both the pointer and the flag must be good before the result is read.
    if (result == nullptr || !valid || m_pDC == nullptr) return 1;
    const LogPen pen{PS_SOLID, PenWidth(2), RGB(0, 0, 0)};
    PageFont title(m_pDC, 5, false);
    PageFont scale(m_pDC, 3, false);
    const int gap = Px(50);
    const int w = (block.right - block.left - gap) / 2;
    RECT left{block.left, block.top, block.left + w, block.bottom};
    // Both curves take the x scale of the left plot.
    RECT leftPlot = left;
    // The left chart is built step by step here instead of through DrawSpectrumChart, because its
    // plot width is needed afterwards for the right-hand chart.
    const ChartAxes probe = SpectrumAxes(result->Welch.PSDMax);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    DrawChartAxes(&leftPlot, Rc(kFirstSpectrumTitle), &probe, title.Get(), scale.Get(), &brush, 0);
    // Must follow DrawChartAxes, which is given leftPlot by address. The same sx then goes to the
    // AR chart, so equal frequency distances have equal widths in both.
    const float sx = 2.0f * static_cast<float>(leftPlot.right - leftPlot.left);
    DrawSpectrumCurve(leftPlot, result->Welch.Freq, result->Welch.PSD,
                      std::min(result->Welch.Count, kHrvSpectrumPoints), sx,
                      static_cast<float>(leftPlot.bottom - leftPlot.top) / probe.YMax, pen, true);
    DrawSpectrumChart(*this, RECT{block.left + w + gap, block.top, block.left + 2 * w + gap, block.bottom},
                      kSecondSpectrumTitle, result->AR, title.Get(), scale.Get(), pen, true, sx);
    return 0;
}

// Places the two tables side by side in the upper part of the block and an untitled conclusion box
// across the full width below them.
long CReportPainter::DrawSpectrumTables(const RECT& block, const std::vector<std::string>& first,
                                        const std::vector<std::string>& second)
{
    if (m_pDC == nullptr) return 0;
    PageFont title(m_pDC, 5, false);
    PageFont cell(m_pDC, 4, false);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    const int m = static_cast<int>(10 * m_scale);
    const int H = block.bottom - block.top;
    // The 20 margins are 5 at each side and 10 between the tables. For a block 1000 wide with m =
    // 10, t is 400: the tables span 50 to 450 and 550 to 950.
    const int t = (block.right - block.left - 20 * m) / 2;
    const int top = block.top + 3 * m;
    const int bottom = top + static_cast<int>(0.65 * H);
    const RECT left{block.left + 5 * m, top, block.left + 5 * m + t, bottom};
    const RECT right{left.right + 10 * m, top, left.right + 10 * m + t, bottom};
    DrawGridTable(left, first, 3, title.Get(), cell.Get(), false);
    DrawGridTable(right, second, 3, title.Get(), cell.Get(), false);
    // The tables end at 3 * m plus 65 % of the height, so starting at 5 * m plus the same 65 %
    // leaves 2 * m between them and the box.
    const RECT box{block.left, block.top + static_cast<int>(0.65 * H) + 5 * m, block.right, block.bottom};
    DrawConclusionBox(&box, "", "", title.Get(), cell.Get(), &brush, 0);
    return 0;
}

// Stacks three blocks: a four-band trend chart in the upper half, the RR histograms in the next 30
// %, and the parameter table in what remains. The trend chart must be drawn first, since the
// curves laid over it depend on the band heights it writes back. Without hour records the page
// ends after its frame.
long CHolterReportGDI::PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT C{};
    if (!OpenPage(pDC, pInfo, kTitleTDWhole, painter, C)) return 0;
    const int H = C.bottom - C.top;
    const RECT block1{C.left, C.top, C.right, static_cast<int>(C.top + H * 0.5)};
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty()) return 0;
    int startMinute = 0;
    const std::string start = HourStart(hours, &startMinute);

    int weights[4] = {1, 1, 1, 1};
    int gridLines[4] = {6, 3, 3, 3};
    // One minimum and maximum per band, in band order. The maxima of the last three, 500, 500 and
    // 100, must agree with those passed to bandCurve, or the curves will not fit the printed
    // scale.
    int ranges[8] = {0, 210, 0, 500, 0, 500, 0, 100};
    TrendChartLayout layout{
        static_cast<int>(kHrvTitleColumn * s), static_cast<int>(kHrvScaleColumn * s), weights, 4, gridLines, ranges};
    layout.Colour = ReportDrawsInColour(pInfo);
    {
        PageFont title(pDC, 5, false);
        PageFont scale(pDC, 4, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
        RECT chart = block1;
        painter.DrawTrendChart(
            &chart, &layout, &fonts,
            {JoinBandTitle(Rc(kHeartRateBandTitle)), "SDNN\r\n(ms)", "RMSSD\r\n(ms)", "pNN50\r\n(%)"}, start.c_str(),
            kChartHRVTimeDomain, -1);
    }
    // The chart has rewritten the weights as the band heights.
    IHolterReportData* data = report_data::Accessor();
    // Starts at the second band, below the heart-rate band, and to the right of the title and
    // scale columns, so that D covers just the plotting area.
    RECT D{block1.left + layout.TitleWidth + layout.ScaleWidth, block1.top + weights[0], block1.right,
           block1.top + weights[0] + weights[1]};
    const LogPen rule{PS_SOLID, painter.PenWidth(3), RGB(0, 0, 0)};
    std::vector<float> values;
    // Fetches one series, draws it in D and moves D down one band. The calls therefore have to
    // follow the order of the bands in the chart.
    auto bandCurve = [&](long (IHolterReportData::*get)(std::vector<float>&), int maximum, bool underline) {
        // The vector is reused between the series, so it is emptied before the getter fills it.
        values.clear();
        (data->*get)(values);
        painter.DrawSegmentCurve(D, 0, maximum, values, startMinute);
        if (underline) {
            const LogPen old = pDC->SelectPen(rule);
            pDC->MoveTo(D.left, D.bottom);
            pDC->LineTo(D.right, D.bottom);
            pDC->SelectPen(old);
        }
        // D moves by its own height, which is that of the second band. This fits the later bands
        // because the last three were given equal weights.
        const int h = D.bottom - D.top;
        D.top += h;
        D.bottom += h;
    };
    bandCurve(&IHolterReportData::GetSDNN, 500, true);
    bandCurve(&IHolterReportData::GetRMSSD, 500, true);
    // The last band gets no rule beneath it; the two before it use the rule as a divider.
    bandCurve(&IHolterReportData::GetpNN50, 100, false);

    const int h1 = block1.bottom - block1.top;
    const RECT block2{block1.left, block1.top + h1 + static_cast<int>(10 * s), block1.right,
                      block1.top + h1 + static_cast<int>(10 * s) + static_cast<int>(0.3 * H)};
    painter.DrawRRHistograms(pInfo, block2, data->GetNNIntvalData(), data->GetNNDiffirenceData(), 1);
    const RECT block3{block2.left, block2.bottom + static_cast<int>(10 * s), block2.right, C.bottom};
    std::vector<std::string> texts;
    // The segment page passes its segment number in this place; the whole-recording page passes
    // -1.
    data->GetTimeDomain(texts, -1);
    painter.DrawHRVTable(block3, 10, texts, 0);
    return 0;
}

// The segment version has a single heart-rate band in the top 30 %, histograms of the same height
// directly below, and a table with a conclusion box in the rest. The histograms come from getters
// that take no segment number; segment only chooses the table texts.
long CHolterReportGDI::PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int segment)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT C{};
    if (!OpenPage(pDC, pInfo, kTitleTDSegment, painter, C)) return 0;
    const int H = C.bottom - C.top;
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty()) return 0;
    const RECT block1{C.left, C.top, C.right, static_cast<int>(C.top + 0.3 * H)};
    DrawHeartRateBand(painter, pDC, block1, HourStart(hours, nullptr), 6, 5, kChartHRVTimeDomain, pInfo);
    IHolterReportData* data = report_data::Accessor();
    const int h1 = block1.bottom - block1.top;
    const RECT block2{block1.left, block1.bottom, block1.right, block1.bottom + h1};
    painter.DrawRRHistograms(pInfo, block2, data->GetSrtNNIntvalData(), data->GetSrtNNDiffirenceData(), 0);
    const RECT block3{block2.left, block2.bottom + static_cast<int>(10 * s), block2.right, C.bottom};
    std::vector<std::string> texts;
    data->GetTimeDomain(texts, segment);
    painter.DrawHRVTable(block3, 10, texts, 1);
    return 0;
}

// The spectra and scatter charts take 70 % of the height and the nine-column table the next 15 %.
// No heart-rate band is drawn, so hour records are not needed here.
long CHolterReportGDI::PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT C{};
    if (!OpenPage(pDC, pInfo, kTitleFDWhole, painter, C)) return 0;
    const int H = C.bottom - C.top;
    const RECT block1{C.left, C.top, C.right, static_cast<int>(C.top + 0.7 * H)};
    painter.DrawFrequencyOverview(block1, pInfo);
    const RECT block2{C.left, block1.bottom, C.right, block1.bottom + static_cast<int>(0.15 * H)};
    std::vector<std::string> texts;
    report_data::Accessor()->GetFreqDomain(texts);
    painter.DrawHRVTable(block2, 9, texts, 0);
    return 0;
}

// Heart-rate band, spectra and tables from top to bottom. The result of DrawSegmentSpectra is not
// examined, so the tables are still drawn for a segment that has no valid spectra.
long CHolterReportGDI::PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int segment)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT C{};
    if (!OpenPage(pDC, pInfo, kTitleFDSegment, painter, C)) return 0;
    const int H = C.bottom - C.top;
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty()) return 0;
    const RECT block1{C.left, C.top, C.right, static_cast<int>(C.top + 0.3 * H)};
    DrawHeartRateBand(painter, pDC, block1, HourStart(hours, nullptr), 5, 3, kChartHRVSegment, pInfo);
    const int h1 = block1.bottom - block1.top;
    const int gap = static_cast<int>(30 * s);
    const RECT block2{block1.left, block1.top + h1 + gap, block1.right,
                      block1.top + h1 + gap + static_cast<int>(0.35 * H)};
    painter.DrawSegmentSpectra(block2, segment);
    // Taking off two gaps makes the block end at the content bottom. For H = 1000 and gap = 30 the
    // blocks are 0 to 300, 330 to 680 and 710 to 1000.
    const RECT block3{block2.left, block2.bottom + gap, block2.right,
                      block2.bottom + gap + static_cast<int>(0.35 * H) - 2 * gap};
    std::vector<std::string> first, second;
    report_data::Accessor()->GetFreqDomain(first, second, segment);
    painter.DrawSpectrumTables(block3, first, second);
    return 0;
}

ChartAxes DFAAxes(const HHRV_Nonlinear_para& result)
{
    // The axes span the points drawn: the first k of the stored values (entries past k are
    // stale or zero and would stretch the axes).
    const int k = std::clamp(result.DFA_Count, 0, kDfaSizes);
    ChartAxes axes;
    axes.XFlags = 1;
    axes.YFlags = 1;
    // With no points the fixed range of -1 to 1 is used, because the first stored value would then
    // not be a result.
    if (k > 0) {
        const auto [xLow, xHigh] = std::minmax_element(result.DFA_LogN, result.DFA_LogN + k);
        const auto [yLow, yHigh] = std::minmax_element(result.DFA_LogF, result.DFA_LogF + k);
        // The margin of 1 on each side keeps the points off the frame and gives a single point a
        // span of 2, so DrawDFAChart can divide by it.
        axes.XMin = *xLow - 1;
        axes.XMax = *xHigh + 1;
        axes.YMin = *yLow - 1;
        axes.YMax = *yHigh + 1;
    } else {
        axes.XMin = axes.YMin = -1;
        axes.XMax = axes.YMax = 1;
    }
    // Four equal steps: values from 1.4 to 4.2 give an axis from 0.4 to 5.2 with a step of 1.2.
    axes.XStep = (axes.XMax - axes.XMin) / 4;
    axes.YStep = (axes.YMax - axes.YMin) / 4;
    axes.XTitle = FormatTextChecked(
        0, "ln(n)(beats)\n%s", "ln(n)(beats)\n%s",
        {FormatTextChecked(0, "DFA:alpha1   %.2f,   DFA:alpha2   %.2f", "DFA:alpha1   %.2f,   DFA:alpha2   %.2f",
                           {static_cast<double>(result.DFA_Alpha1), static_cast<double>(result.DFA_Alpha2)})});
    axes.YTitle = "ln(F(n)";
    return axes;
}

std::vector<QLineF> DFALineStrokes(int line, QPointF from, QPointF to, bool inColour, double perTenthMm,
                                   QColor& colour)
{
    if (inColour) {
        colour = line == 0 ? QColor(0, 0xFF, 0) : QColor(0xFF, 0xFF, 0);
        return {QLineF(from, to)};
    }
    colour = QColor(0, 0, 0);
    const QLineF whole(from, to);
    const double dash = 30 * perTenthMm, gap = 15 * perTenthMm;
    // A dash of zero would keep the loop below from advancing, and a line no longer than one dash
    // has nothing to break up. This also catches a line of zero length before the divisions by
    // length.
    if (line == 0 || dash <= 0 || whole.length() <= dash)
        return {whole};
    std::vector<QLineF> dashes;
    // pointAt takes a fraction of the line. With length 100, dash 30 and gap 15 the dashes are 0
    // to 30, 45 to 75 and 90 to 100; std::min cuts the last one at the end point.
    for (double at = 0; at < whole.length(); at += dash + gap)
        dashes.emplace_back(whole.pointAt(at / whole.length()),
                            whole.pointAt(std::min(at + dash, whole.length()) / whole.length()));
    return dashes;
}

// Plots the stored points as small circles and the two fitted lines over them. The axes should
// come from DFAAxes for the same result, so that the points lie inside the plot.
long CReportPainter::DrawDFAChart(const RECT& rect, const TrendChartFonts& fonts, const ChartAxes& axes,
                                  const HHRV_Nonlinear_para& result, bool colour)
{
    if (m_pDC == nullptr) return 0;
    CDC* dc = m_pDC;
    RECT plot = rect;
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    DrawChartAxes(&plot, Rc(49572), &axes, fonts.TitleFont, fonts.ScaleFont, &brush, 0);
    if (axes.XMax <= axes.XMin || axes.YMax <= axes.YMin) return 0;
    const float sx = static_cast<float>(plot.right - plot.left) / (axes.XMax - axes.XMin);
    const float sy = static_cast<float>(plot.bottom - plot.top) / (axes.YMax - axes.YMin);
    // Maps a value pair to device units; y is subtracted from the bottom because device
    // coordinates grow downwards.
    auto at = [&](float x, float y) {
        return POINT{plot.left + static_cast<int>((x - axes.XMin) * sx),
                     plot.bottom - static_cast<int>((y - axes.YMin) * sy)};
    };
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(2), RGB(0, 0, 0)});
    const int d = Px(5);
    // The same limit as in DFAAxes, so the points drawn are exactly those the axes were fitted to.
    const int k = std::clamp(result.DFA_Count, 0, kDfaSizes);
    for (int i = 0; i < k; ++i) {
        const POINT p = at(result.DFA_LogN[i], result.DFA_LogF[i]);
        dc->Ellipse(p.x - d, p.y - d, p.x + d, p.y + d);
    }
    for (int line = 0; line < 2; ++line) {
        const float* l = result.DFA_Lines + 4 * line;
        const POINT from = at(l[0], l[2]);
        const POINT to = at(l[1], l[3]);
        QColor ink;
        const std::vector<QLineF> strokes =
            DFALineStrokes(line, QPointF(from.x, from.y), QPointF(to.x, to.y), colour, m_scale, ink);
        // ink is set by DFALineStrokes, so the pen can only be made after that call.
        dc->SelectPen(LogPen{PS_SOLID, PenWidth(2), RGB(ink.red(), ink.green(), ink.blue())});
        for (const QLineF& stroke : strokes) {
            dc->MoveTo(static_cast<int>(std::lround(stroke.x1())), static_cast<int>(std::lround(stroke.y1())));
            dc->LineTo(static_cast<int>(std::lround(stroke.x2())), static_cast<int>(std::lround(stroke.y2())));
        }
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Draws the two scatter charts side by side and the DFA chart below the left one. The area below
// the right one stays free for the table that PrintHRVNLReport places there. segment only chooses
// the nonlinear result; the scatter getters take no segment number.
long CReportPainter::DrawNonlinearCharts(const RECT& block, int segment, const CPrintInfo* pInfo)
{
    if (m_pDC == nullptr) return 0;
    IHolterReportData* data = report_data::Accessor();
    const int L = block.left, T = block.top, R = block.right, B = block.bottom;
    const int g = static_cast<int>(30 * m_scale);
    const int w = (R - L - g) / 2;
    const int v = (B - T) / 5;
    PageFont title(m_pDC, 6, false);
    PageFont scale(m_pDC, 5, false);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};

    ScatterPairCharts charts;
    charts.RRTitle = 49590;
    charts.DiffTitle = 49592;
    charts.RRSquare = 1;
    charts.RRSeries = {&data->GetSrtRRPeriod_N(), &data->GetSrtRRPeriod_S(), &data->GetSrtRRPeriod_V()};
    charts.DiffSeries = {&data->GetSrtRRDiff_N(), &data->GetSrtRRDiff_V(), &data->GetSrtRRDiff_S()};
    charts.Colour = ReportDrawsInColour(pInfo);
    DrawScatterPair(RECT{L, T, L + w, T + 3 * v - g}, RECT{L + w + g, T, L + 2 * w + g, T + 3 * v - g}, charts,
                    title.Get(), scale.Get(), &brush);

    bool valid = false;
    const HHRV_Nonlinear_para* result = data->GetNonlinearData(valid, segment);
    // The scatter charts are already drawn at this point, so a segment without a valid result
    // loses only the DFA chart.
    if (result == nullptr || !valid) return 1;
    const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
    DrawDFAChart(RECT{L, T + 3 * v, L + w, T + 5 * v - g}, fonts, DFAAxes(*result), *result,
                 ReportDrawsInColour(pInfo));
    return 0;
}

// The caller chooses both rectangles, so this method does not check that the table and the
// conclusion box stay clear of each other.
long CReportPainter::DrawNonlinearTable(const RECT& table, const RECT& box, int segment)
{
    if (m_pDC == nullptr) return 0;
    std::vector<std::string> texts;
    report_data::Accessor()->GetNonlinearParam(texts, segment);
    PageFont title(m_pDC, 6, false);
    PageFont cell(m_pDC, 5, false);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    DrawGridTable(table, texts, 3, title.Get(), cell.Get(), false);
    DrawConclusionBox(&box, "", "", title.Get(), cell.Get(), &brush, 0);
    return 0;
}

long CHolterReportGDI::PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int segment)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT C{};
    if (!OpenPage(pDC, pInfo, kTitleNonlinear, painter, C)) return 0;
    const int H = C.bottom - C.top;
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty()) return 0;
    const RECT block1{C.left, C.top, C.right, static_cast<int>(C.top + 0.25 * H)};
    DrawHeartRateBand(painter, pDC, block1, HourStart(hours, nullptr), 5, 4, kChartHRVSegment, pInfo);
    const int gap = static_cast<int>(30 * s);
    RECT block2{block1.left, block1.bottom + gap, block1.right, 0};
    // The gap added to the top is taken off again, so the block ends at 90 % of the height. For H
    // = 1000 and gap = 30 it runs from 280 to 900, and the conclusion box takes 900 to 1000.
    block2.bottom = block2.top + static_cast<int>(0.65 * H) - gap;
    painter.DrawNonlinearCharts(block2, segment, pInfo);
    // The factor 0.6 matches the three fifths used for the scatter charts in DrawNonlinearCharts,
    // which lines the table up with the DFA chart. For a block from 280 to 900 both run from 652
    // to 870. Change the two layouts together.
    const RECT table{(block2.left + block2.right) / 2 + gap,
                     block2.top + static_cast<int>(0.6 * (block2.bottom - block2.top)), block2.right,
                     block2.bottom - gap};
    const RECT box{C.left, block2.bottom, C.right, C.bottom};
    painter.DrawNonlinearTable(table, box, segment);
    return 0;
}
