// The three heart-rate pages of the direct-drawing page set: the 24-hour heart-rate page (two
// hour-by-hour tables), the heart-beat page (bradycardia and tachycardia by the hour over a
// heart-rate trend) and the 24-hour graph page (heart-rate trend, hourly beat bars and ST trends
// over the hour-by-hour table).
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/MyFont.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/LanguageLocale.h>

#include <platform/ui/DeviceContext.h>

#include "PageParts.h"

using namespace platform::ui;
using namespace report_page;

// Builds the layout for an hour-by-hour table with one summary row. Each number serves both as a
// column's relative width and as its count of sub-columns: {1, 1, 1, 6} gives 4 columns and 9
// sub-columns. Callers must pass as many headers as there are numbers, and as many sub-headers as
// their sum.
TableLayout HourTableLayout(std::initializer_list<int> widths)
{
    TableLayout layout;
    layout.SummaryRows = 1;
    layout.BodyRows = kTableHourRows;
    layout.ColumnWidths.assign(widths);
    layout.SubColumns.assign(widths);
    layout.ColumnCount = static_cast<int>(widths.size());
    layout.SubColumnCount = 0;
    for (int w : widths)
        layout.SubColumnCount += w;
    return layout;
}

// Draws two tables of the same shape, one in each half of the body. They differ in the table kind,
// in the title of the wide column and in one of its six sub-headers.
long CHolterReportGDI::Print24HHRate(CDC* pDC, CPrintInfo* pInfo)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitle24HHRate, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    PageFont header(pDC, 5, true);
    PageFont body(pDC, 4, false);
    const TableFonts fonts{header.Get(), body.Get(), 0, 37};

    const RECT upper{B.left, B.top, B.right, B.top + H / 2};
    TableLayout layout = HourTableLayout({1, 1, 1, 6});
    const std::vector<std::string> subUpper =
        Texts({49557, 49617, 49618, 49621, 49622, 49623, 49624, 49626, 49627});
    painter.DrawReportTable(upper, layout, fonts, Texts({0, 0, 49614, 49615}), &subUpper, kTableHourlyUpper, 0);

    // The first table rewrote the layout's widths: a fresh layout for the second one.
    const RECT lower{upper.left, upper.top + H / 2, upper.right, upper.bottom + H / 2};
    layout = HourTableLayout({1, 1, 1, 6});
    const std::vector<std::string> subLower =
        Texts({49557, 49617, 49618, 49621, 49622, 49623, 49625, 49626, 49627});
    painter.DrawReportTable(lower, layout, fonts, Texts({0, 0, 49614, 49616}), &subLower, kTableHourlyLower, 0);
    return 0;
}

// Puts the hourly table in the upper 65 per cent of the body, less a gap, and a single-band
// heart-rate trend in the rest.
long CHolterReportGDI::PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleHeartBeat, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    const RECT table{B.left, B.top, B.right, static_cast<int>(B.top + 0.65 * H) - painter.Px(30)};
    {
        PageFont header(pDC, 6, true);
        PageFont body(pDC, 5, false);
        const TableFonts fonts{header.Get(), body.Get(), 0, 37};
        // The two wide columns carry four sub-columns each, so sub needs 3 + 4 + 4 = 11 texts.
        TableLayout layout = HourTableLayout({1, 1, 1, 4, 4});
        const std::vector<std::string> sub =
            Texts({49557, 49621, 49618, 49635, 49634, 49619, 49669, 49635, 49634, 49620, 49669});
        painter.DrawReportTable(table, layout, fonts, Texts({0, 49631, 49614, 49632, 49633}), &sub,
                                kTableHeartBeat, 0);
    }

    const int moved = static_cast<int>(0.65 * H);
    RECT chart{table.left, table.top + moved, table.right, 0};
    // This works out to the body's bottom edge, give or take the truncation to whole units. With
    // B.top = 100 and H = 1000, the chart top is 750 and the bottom 1000 + 750 - 650 = 1100.
    chart.bottom = static_cast<int>(B.bottom - B.top + chart.top - 0.65 * H);
    int weights[1] = {1};
    int gridLines[1] = {8};
    int ranges[2] = {0, 270};
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 1, gridLines, ranges,
                            ReportDrawsInColour(pInfo)};
    PageFont title(pDC, 6, true);
    PageFont scale(pDC, 5, false);
    const TrendChartFonts chartFonts{title.Get(), scale.Get(), 37};
    const std::vector<std::string> titles{JoinBandTitle(Rc(kHeartRateBandTitle))};

    const std::vector<SHourHRInfo*> hours = HourRecords();
    // The chart's start time is read from the first hour, and front() on an empty vector is
    // undefined. Without hours the trend is left out and the table above remains.
    if (!hours.empty()) {
        const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
        painter.DrawTrendChart(&chart, &layout, &chartFonts, titles, start.c_str(), kChartHeartBeat, -1);
    }
    return 0;
}

// Draws six trend bands in the upper half and the hourly table in the lower half. The weights,
// grid lines, range pairs and titles are parallel lists in band order, so adding or moving a band
// means changing each of them and the count of 6.
long CHolterReportGDI::Print24HGraph(CDC* pDC, CPrintInfo* pInfo)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitle24HGraph, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    RECT chart{B.left, B.top, B.right, B.top + H / 2 - painter.Px(20)};
    // The weights add up to 7, so the heart-rate band has twice the share of each other band.
    int weights[6] = {2, 1, 1, 1, 1, 1};
    int gridLines[6] = {8, 4, 5, 7, 7, 7};
    int ranges[12] = {0, 270, 0, 1000, 0, 12, -4, 4, -4, 4, -4, 4};
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 6, gridLines, ranges,
                            ReportDrawsInColour(pInfo)};

    IHolterReportData* data = report_data::Accessor();
    const std::vector<std::string> titles = GraphBandTitles();

    const std::vector<SHourHRInfo*> hours = HourRecords();
    // Leaving here keeps just the page frame: unlike the heart-beat page, this one skips its table
    // as well when there are no hours.
    if (hours.empty())
        return 0;
    const int barGridLines[2] = {gridLines[1], gridLines[2]};
    // ranges + 2 is the pair of the second band, followed by that of the third, and barGridLines
    // holds the grid-line counts of the same two bands. The call must come before DrawTrendChart
    // because layout refers to the ranges array, so limits written there reach the chart.
    data->GetHistogram(ranges + 2, barGridLines);

    {
        PageFont title(pDC, 4, false);
        PageFont scale(pDC, 1, false);
        const TrendChartFonts chartFonts{title.Get(), scale.Get(), 37};
        const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
        painter.DrawTrendChart(&chart, &layout, &chartFonts, titles, start.c_str(), kChart24HGraph, -1);
    }

    // The table is the chart's rectangle moved down by half the body, so it has the same gap
    // beneath it. With H = 1000 and Px(20) = 20, a chart at 0-480 gives a table at 500-980.
    const RECT table{chart.left, chart.top + H / 2, chart.right, chart.bottom + H / 2};
    PageFont header(pDC, 5, true);
    PageFont body(pDC, 3, false);
    const TableFonts fonts{header.Get(), body.Get(), 0, 37};
    // The widths add up to 17 sub-columns, which is the number of texts GraphTableSubHeaders has
    // to supply.
    TableLayout tableLayout = HourTableLayout({1, 1, 1, 5, 5, 1, 3});
    const std::vector<std::string> sub = GraphTableSubHeaders();
    const std::vector<std::string> headers = GraphTableHeaders();
    painter.DrawReportTable(table, tableLayout, fonts, headers, &sub, kTable24HGraph, 0);
    return 0;
}
