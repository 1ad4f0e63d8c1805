// The HRV statistics list (42 segments a page), the day/night (sleep) page in its report and view
// forms, and the sleep-risk page of the direct-drawing page set.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <platform/ui/DeviceContext.h>

#include "PageParts.h"

using namespace platform::ui;
using namespace report_page;

namespace {

// Text ids that the page functions below hand to OpenSleepPage, which looks the text up with Rc
// and puts it on the line under the hospital name.
constexpr unsigned kHrvSleepTitleStatistics = 49528;
constexpr unsigned kHrvSleepTitleSleepReport = 49529;
constexpr unsigned kHrvSleepTitleSleepView = 49530;
constexpr unsigned kHrvSleepTitleSleepRisk = 49660;
// The bits are 1 + 4 + 32. Under the Win32 rules these names follow, DT_VCENTER works only
// together with DT_SINGLELINE, so the set does not suit text that has to wrap.
constexpr uint32_t kHrvSleepCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

// The page's scale, transparent text and furniture with `flags`; false when it cannot be drawn.
bool OpenSleepPage(CDC* pDC, CPrintInfo* pInfo, unsigned titleId, CReportPainter& painter, RECT& body, int flags)
{
    // The null tests come first so that IsValid is not called through a null pointer. On false,
    // body is left untouched and callers must return without drawing into it.
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid()) return false;
    pDC->SetBkMode(TRANSPARENT);
    body = pInfo->m_rectDraw;
    painter.DrawPageFrame(body, report_data::Accessor()->GetHospitalName() + "\n" + Rc(titleId), pInfo, flags);
    return true;
}


}  // namespace

// Draws six spectra in a grid: the columns are the whole recording, day and night, the upper row
// the Welch estimate and the lower row the AR one. The results and titles arrays share the column
// index, so reorder them together.
long CReportPainter::DrawSleepSpectra(const RECT& block)
{
    if (m_pDC == nullptr) return 0;
    IHolterReportData* data = report_data::Accessor();
    PageFont title(m_pDC, 5, false);
    PageFont labels(m_pDC, 3, false);
    const LogPen pen{PS_SOLID, PenWidth(2), RGB(0, 0, 0)};
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    // Px(30) is taken off each cell, and the loops add it back between columns and twice between
    // rows. With Px(30) = 30 and a block of 1590 by 1060, both w and h are 500: the columns start
    // at 0, 530 and 1060, leaving 30 free on the right, and the rows run 0-500 and 560-1060,
    // ending on the block's bottom edge.
    const int w = (block.right - block.left) / 3 - Px(30);
    const int h = (block.bottom - block.top) / 2 - Px(30);
    const HHRV_Out_Parameter* results[3] = {data->GetTotalResult(), data->GetDayResult(), data->GetNightResult()};
    const unsigned titles[2][3] = {{49582, 49583, 49584}, {49586, 49587, 49588}};
    for (int row = 0; row < 2; ++row) {
        const int top = block.top + row * (h + Px(60));
        for (int k = 0; k < 3; ++k) {
            const HHRV_Spectrum_para& s = row == 0 ? results[k]->Fredomain.Welch : results[k]->Fredomain.AR;
            const int left = block.left + k * (w + Px(30));
            RECT chart{left, top, left + w, top + h};
            // Each chart gets axes from its own PSDMax, so heights have to be read against that
            // chart's scale and not compared by eye with its neighbours.
            const ChartAxes axes = SpectrumAxes(s.PSDMax);
            DrawChartAxes(&chart, Rc(titles[row][k]), &axes, title.Get(), labels.Get(), &brush, 0);
            // The point count is capped at kHrvSpectrumPoints, whatever Count says. The x factor
            // spreads 0.5 frequency units over the chart: at a width of 500 it is 1000, so a
            // frequency of 0.25 lands 250 from the left. Both factors read the rectangle after
            // DrawChartAxes has had a pointer to it, so keep that order.
            DrawSpectrumCurve(chart, s.Freq, s.PSD, std::min(s.Count, kHrvSpectrumPoints),
                              static_cast<float>(chart.right - chart.left) / 0.5f,
                              static_cast<float>(chart.bottom - chart.top) / axes.YMax, pen, false);
        }
    }
    return 0;
}

// Puts the time-domain table in the left half of the block and the frequency-domain table in the
// right half, both filled by one GetSleepParam call. The block is trimmed by Px(30) above and
// Px(20) below.
long CReportPainter::DrawSleepParamTables(const RECT& block)
{
    if (m_pDC == nullptr) return 0;
    PageFont title(m_pDC, 6, false);
    PageFont cells(m_pDC, 3, false);
    std::vector<std::string> timeDomain, frequencyDomain;
    report_data::Accessor()->GetSleepParam(timeDomain, frequencyDomain);
    // Integer halving drops the odd unit: a width of 1001 gives tables at 0-500 and 500-1000.
    const int half = (block.right - block.left) / 2;
    const RECT left{block.left, block.top + Px(30), block.left + half, block.bottom - Px(20)};
    const RECT right{left.left + half, left.top, left.right + half, left.bottom};
    DrawGridTable(left, timeDomain, 5, title.Get(), cells.Get(), true);
    DrawGridTable(right, frequencyDomain, 5, title.Get(), cells.Get(), true);
    return 0;
}

// Stacks four rows of paired charts: day scatter, night scatter, day histograms, night histograms.
// The loop handles day and then night, so each pass fills one scatter row and one histogram row
// that are not next to each other.
long CReportPainter::DrawSleepRRCharts(const RECT& block, const CPrintInfo* pInfo)
{
    if (m_pDC == nullptr) return 0;
    IHolterReportData* data = report_data::Accessor();
    PageFont title(m_pDC, 5, false);
    PageFont labels(m_pDC, 1, false);
    const LogBrush bar{BS_SOLID, ReportDrawsInColour(pInfo) ? RGB(0xFF, 0, 0) : RGB(0, 0, 0), 0};
    const int g = Px(30);
    const int w = (block.right - block.left - g) / 2;
    // Ten height units are shared as 3 + 3 + 2 + 2 once three gaps are removed. With a height of
    // 1090 and g = 30, u is 100 and the rows are 0-300, 330-630, 660-860 and 890-1090. It stays a
    // float so that rounding happens once, when row() makes the edges.
    const float u = static_cast<float>(block.bottom - block.top - 3 * g) / 10;
    const int leftL = block.left, leftR = block.left + w;
    const int rightL = block.left + w + g, rightR = block.left + 2 * w + g;
    auto row = [&](float top, float height) {
        return std::pair<int, int>{block.top + static_cast<int>(top), block.top + static_cast<int>(top + height)};
    };
    // These limits are repeated as plain numbers in the bar scales below: 1300 is 1500 - 200, 2000
    // is the span from -1000 to 1000, and 10000 and 15000 are the tops of the y axes. Change them
    // together or the bars no longer fit their axes.
    const ChartAxes nnAxes = SleepHistogramAxes(200, 1500, 130, 10000, "RR(n)ms", "RR(n+1)ms");
    const ChartAxes nnDiffAxes = SleepHistogramAxes(-1000, 1000, 200, 15000, "RR(n)-RR(n-1)ms", "RR(n+1)-RR(n)ms");

    for (int night = 0; night < 2; ++night) {
        const auto [scatterTop, scatterBottom] = row(night == 0 ? 0 : 3 * u + g, 3 * u);
        const auto [histTop, histBottom] = row(night == 0 ? 6 * u + 2 * g : 8 * u + 3 * g, 2 * u);
        // The loop index selects the data set here too: 0 is day and 1 is night, as in the title
        // and data choices below.
        ScatterPairCharts charts = SleepScatterCharts(night);
        charts.Colour = ReportDrawsInColour(pInfo);
        DrawScatterPair(RECT{leftL, scatterTop, leftR, scatterBottom}, RECT{rightL, scatterTop, rightR, scatterBottom},
                        charts, title.Get(), labels.Get(), &bar);

        RECT nn{leftL, histTop, leftR, histBottom};
        DrawChartAxes(&nn, Rc(night == 0 ? 49576 : 49577), &nnAxes, title.Get(), labels.Get(), &bar, 0);
        // A bin is 7.8125 ms wide, which is 1000 / 128. On a chart 1300 wide one bin therefore
        // takes 7.8125 units. The last argument is the axis start of 200 ms expressed in bins, 200
        // * 128 / 1000 = 25.6.
        DrawHistogramBars(static_cast<float>(nn.right - nn.left) / 1300 * 7.8125f, &nn,
                          night == 0 ? data->GetDayNNIntvalData() : data->GetNightNNIntvalData(),
                          static_cast<float>(nn.bottom - nn.top) / 10000, &bar, 200.0f * 128 / 1000);
        RECT nnDiff{rightL, histTop, rightR, histBottom};
        DrawChartAxes(&nnDiff, Rc(night == 0 ? 49579 : 49580), &nnDiffAxes, title.Get(), labels.Get(), &bar, 0);
        // At 7.8125 ms a bin, the 2000 ms span holds 256 bins. The last argument is 0 here, where
        // the NN histogram passes the 25.6 bins of its axis start.
        DrawHistogramBars(static_cast<float>(nnDiff.right - nnDiff.left) / 2000 * 7.8125f, &nnDiff,
                          night == 0 ? data->GetDayNNDiffirenceData() : data->GetNightNNDiffirenceData(),
                          static_cast<float>(nnDiff.bottom - nnDiff.top) / 15000, &bar, 0);
    }
    return 0;
}

// Lays out texts as a title row followed by four columns of n rows. The strings are stored column
// by column after the title, so the list must hold at least 4 * n + 1 of them for the loops to
// stay inside it.
long CReportPainter::DrawRiskTable(const RECT& table, const std::vector<std::string>& texts, const LogFont* titleFont,
                                   const LogFont* cellFont)
{
    if (m_pDC == nullptr || texts.empty()) return 0;
    CDC* dc = m_pDC;
    const int n = RiskTableRows(texts.size());
    // The extra row is for the title. A height of 700 with n = 6 gives r = 100: the title takes
    // 0-100 and the first body row 100-200. A remainder of the division stays blank at the bottom.
    const int r = (table.bottom - table.top) / (n + 1);
    const int e = (table.right - table.left) / 5;
    // The device context's font and pen are saved here and put back at the end, so the caller's
    // selection survives. A null titleFont or cellFont leaves the font selected at that point in
    // use.
    const LogFont oldFont = dc->CurrentFont();
    if (titleFont != nullptr) dc->SelectFont(*titleFont);
    RECT title{table.left, table.top, table.right, table.top + r};
    dc->DrawText(QString::fromStdString(texts[0]), title, kHrvSleepCentred | DT_NOPREFIX);
    if (cellFont != nullptr) dc->SelectFont(*cellFont);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), RGB(0, 0, 0)});
    for (int c = 0; c < 4; ++c) {
        // Four columns share five equal fifths of the width, so the column edges come from
        // RiskColumnFifths and not from a division by four.
        const auto [first, last] = RiskColumnFifths(c);
        const int left = table.left + first * e;
        const int right = table.left + last * e;
        for (int i = 0; i < n; ++i) {
            // The inset of Px(20) on both sides also shortens the rules drawn along the cell
            // bottoms, which keeps a gap between the rules of neighbouring columns.
            RECT cell{left + Px(20), table.top + r * (i + 1), right - Px(20), table.top + r * (i + 2)};
            // Index 0 is the title, hence the + 1. With n = 6, column 2 and row 3 read texts[16].
            dc->DrawText(QString::fromStdString(texts[static_cast<size_t>(c * n + i + 1)]), cell,
                         kHrvSleepCentred | DT_NOPREFIX);
            if (RiskCellRuled(c, i)) {
                dc->MoveTo(cell.left, cell.bottom);
                dc->LineTo(cell.right, cell.bottom);
            }
        }
    }
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    return 0;
}

// Splits the block into a framed risk table over the upper four fifths and a conclusion box below
// it. With a height of 1000 and Px(40) = 40, the table is 0-800 and the box 840-1000.
long CReportPainter::DrawSleepRiskBody(const RECT& block)
{
    if (m_pDC == nullptr) return 0;
    CDC* dc = m_pDC;
    PageFont large(dc, 6, false);
    PageFont small(dc, 5, false);
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    std::vector<std::string> texts;
    report_data::Accessor()->GetSleepParam(texts);
    const int H = block.bottom - block.top;
    const RECT table{block.left, block.top, block.right, block.top + 4 * H / 5};
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), RGB(0, 0, 0)});
    // The null brush makes Rectangle draw just the outline, without filling the table area. Brush
    // and pen are restored before the table and box are drawn.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(table.left, table.top, table.right, table.bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    DrawRiskTable(table, texts, large.Get(), small.Get());
    const RECT box{block.left, table.bottom + Px(40), block.right, table.bottom + H / 5};
    DrawConclusionBox(&box, "", "", large.Get(), small.Get(), &brush, 0);
    return 0;
}

// Draws one page of the segment list. The page index comes from pInfo and is handed to
// DrawReportTable, so the same layout and headers serve every page.
long CHolterReportGDI::PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenSleepPage(pDC, pInfo, kHrvSleepTitleStatistics, painter, B, kFramePatientBlock)) return 0;
    B.top += painter.Px(10);
    B.bottom -= painter.Px(10);
    PageFont header(pDC, 5, true);
    PageFont body(pDC, 1, false);
    const TableFonts fonts{header.Get(), body.Get(), 0, 37};
    TableLayout layout = HRVStatisticsLayout();
    const std::vector<std::string> headers = HRVStatisticsHeaders();
    const std::vector<std::string> sub = HRVStatisticsSubHeaders();
    const int page = HRVStatisticsPageIndex(pInfo);
    painter.DrawReportTable(B, layout, fonts, headers, &sub, kTableHRVStatistics, page);
    return 0;
}

// A nonzero mode draws the spectra over the parameter tables, while mode 0 draws the RR charts
// over the whole body and adds the second label to the frame. The title, flags and body must keep
// following the same test of mode. The result is 0 whether or not the page could be drawn.
long CHolterReportGDI::PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int mode)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    const int flags = mode != 0 ? kFramePatientBlock : kFramePatientBlock | kFrameSecondLabel;
    if (!OpenSleepPage(pDC, pInfo, mode != 0 ? kHrvSleepTitleSleepReport : kHrvSleepTitleSleepView, painter, B, flags)) return 0;
    if (mode == 0) {
        painter.DrawSleepRRCharts(B, pInfo);
        return 0;
    }
    // The spectra get the upper 60 per cent: a body from 0 to 1000 splits at 600. Both blocks use
    // the same edge, so they meet without overlapping.
    const int split = static_cast<int>(B.top + 0.6 * (B.bottom - B.top));
    painter.DrawSleepSpectra(RECT{B.left, B.top, B.right, split});
    painter.DrawSleepParamTables(RECT{B.left, split, B.right, B.bottom});
    return 0;
}

// Opens the page first because B stays an empty rectangle until OpenSleepPage has succeeded.
long CHolterReportGDI::PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenSleepPage(pDC, pInfo, kHrvSleepTitleSleepRisk, painter, B, kFramePatientBlock)) return 0;
    painter.DrawSleepRiskBody(B);
    return 0;
}
