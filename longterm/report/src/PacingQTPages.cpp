// The pacing page (paced beats by the hour over the RR-interval histogram) and the QT page
// (heart rate, RR and the QT, QTd and QTc triples by the hour over the QT trend chart) of the
// direct-drawing page set.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <platform/ui/DeviceContext.h>

#include "ChartGeometry.h"
#include "PageParts.h"
#include "PlusPage.h"
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>

#include <QPainter>

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr int kTitlePacing = 49507;
constexpr int kTitleQT = 49508;
constexpr int kHistogramTitle = 49573;
constexpr int kHistogramXTitle = 49597;
constexpr int kHistogramYTitle = 49599;

// The histogram's x range in milliseconds and its bin width.
constexpr int kRRLongest = 1800;
constexpr int kRRBinWidth = 20;

// Header and sub-header texts of the pacing table: beats, paced total, the four paced kinds'
// counts and the shares of three, and the heart rate.
std::vector<std::string> PacingHeaders()
{
    // Seven looked-up texts, four percent signs and the heart-rate title make 12 headers, one for
    // each column of the pacing layout.
    std::vector<std::string> headers = Texts({0, 49631, 49643, 0, 0, 0, 0});
    for (int k = 0; k < 4; ++k)
        headers.emplace_back("%");
    headers.push_back(Rc(49614));
    return headers;
}

// Gives 12 texts in the order 3 + 4 + 1 + 3 + 1. FP appears among the counts but not among the
// shares, so the two lists of kinds differ on purpose of the column count and cannot be merged.
std::vector<std::string> PacingSubHeaders()
{
    std::vector<std::string> sub = Texts({49557, 49621, 49631});
    for (const char* kind : {"AP", "VP", "AVP", "FP"})
        sub.emplace_back(kind);
    sub.push_back(Rc(49643));
    for (const char* kind : {"AP", "VP", "AVP"})
        sub.emplace_back(kind);
    sub.push_back(Rc(49618));
    return sub;
}

// Seven headers stand over the layout {1, 1, 1, 1, 3, 3, 3}; the last three each span three
// sub-columns.
std::vector<std::string> QTHeaders()
{
    std::vector<std::string> headers = Texts({0, 49631, 49614});
    for (const char* title : {"RR(ms)", "QT(ms)", "QTd(ms)", "QTc(ms)"})
        headers.emplace_back(title);
    return headers;
}

std::vector<std::string> QTSubHeaders()
{
    // The 13 texts are four for the single columns and then three for each of QT, QTd and QTc.
    return Texts({49557, 49621, 49618, 49618, 49619, 49618, 49620, 49619, 49618, 49620, 49619, 49618, 49620});
}

// The QT chart: heart rate, then the hourly QT, QTc and QTd bands.
std::vector<std::string> QTBandTitles()
{
    // The chart order is QT, QTc, QTd, whereas the table puts QTd before QTc. The ranges arrays of
    // both QT pages follow the chart order, with 0 to 100 for QTd last.
    const std::string unit = Rc(49618);
    return {JoinBandTitle(Rc(kHeartRateBandTitle)), "QT" + unit, "QTc" + unit, "QTd" + unit};
}

// The RR-interval bins (20 ms, bin index -> beats) and the histogram's axes: 0 to 1800 ms every
// 400 ms, beats from 0 to the next hundred above the largest bin plus one hundred in five steps.
ChartAxes RRHistogramAxes(std::map<int, std::vector<int>>& bins, int& yMax)
{
    // Starting from 0 keeps the axis usable without beats: yMax then becomes 200, not 0, and the
    // bars have a valid scale to divide by.
    int largest = 0;
    report_data::Accessor()->GetRRInterval(bins, 0, kRRBinWidth, largest);
    ChartAxes axes;
    axes.XMin = 0;
    axes.XMax = kRRLongest;
    axes.XStep = 400;
    // Integer division drops the part below a hundred before two hundreds are added: 250 gives 400
    // and 300 gives 500. The result is a multiple of 100, so the division by 5 for the step is
    // exact; 400 gives steps of 80.
    yMax = (largest / 100 + 2) * 100;
    axes.YMin = 0;
    axes.YMax = static_cast<float>(yMax);
    axes.YStep = static_cast<float>(yMax / 5);
    axes.XTitle = Rc(kHistogramXTitle);
    axes.YTitle = Rc(kHistogramYTitle);
    return axes;
}

}  // namespace

// Draws the axes first and then the bars inside the rectangle as DrawChartAxes leaves it, since
// that call gets the caller's area by pointer. The yMax that set the axis also scales the bars, so
// both must come from the same RRHistogramAxes call.
long CReportPainter::DrawRRHistogramChart(const CPrintInfo* pInfo, RECT* area)
{
    if (area == nullptr || m_pDC == nullptr)
        return 0;
    CDC* dc = m_pDC;
    PageFont titleFont(dc, 5, false);
    PageFont labelFont(dc, 3, false);

    std::map<int, std::vector<int>> bins;
    int yMax = 0;
    const ChartAxes axes = RRHistogramAxes(bins, yMax);
    const LogBrush axisBrush{BS_SOLID, RGB(0, 0, 0), 0};
    DrawChartAxes(area, Rc(kHistogramTitle), &axes, titleFont.Get(), labelFont.Get(), &axisBrush, 0);
    const RECT& P = *area;

    // Red bars; black only when a real print goes to a printer that does not print in colour.
    const LogBrush bar{BS_SOLID, ReportDrawsInColour(pInfo) ? RGB(0xFF, 0, 0) : RGB(0, 0, 0), 0};
    const QRectF plot(P.left, P.top, P.right - P.left, P.bottom - P.top);
    // The bar edges are computed in floating point and cut to whole device units by the casts.
    // This version passes true as the last argument, while the QPainter version passes false and
    // fills the fractional rectangles directly.
    for (const QRectF& r : report_chart::RRHistogramBars(plot, bins, yMax, kRRLongest, kRRBinWidth, true))
        dc->FillRect(RECT{static_cast<int>(r.left()), static_cast<int>(r.top()), static_cast<int>(r.right()),
                          static_cast<int>(r.bottom())},
                     bar);
    return 0;
}

// Uses the same bins, axes and bar geometry as the CDC version, but draws through m_graphics. The
// area is taken by reference and handed to DrawChartAxes before the bars are placed in it.
long CReportPainterPlus::DrawRRHistogramChart(const CPrintInfo* pInfo, QRectF& area)
{
    const float s = m_scale;
    std::map<int, std::vector<int>> bins;
    int yMax = 0;
    const ChartAxes axes = RRHistogramAxes(bins, yMax);
    DrawChartAxes(area, Rc(kHistogramTitle), axes, TextStyle(25 * s, 20 * s, false), 0);
    if (m_graphics == nullptr) {
        // Both paths return 0, so m_ok is what carries the failure to draw the bars.
        m_ok = false;
        return 0;
    }
    const QColor bar = ReportDrawsInColour(pInfo) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0);
    for (const QRectF& r : report_chart::RRHistogramBars(area, bins, yMax, kRRLongest, kRRBinWidth, false))
        m_graphics->fillRect(r, bar);
    return 0;
}

// Gives the table the upper 65 per cent of the body and the histogram the rest, less a margin of
// 30 scaled units above and below. With s = 1 and a body from 0 to 1000, the table is 0-650 and
// the histogram 680-970.
long CHolterReportGDI::PrintPaceData(CDC* pDC, CPrintInfo* pInfo)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitlePacing, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    const RECT table{B.left, B.top, B.right, static_cast<int>(B.top + 0.65 * H)};
    {
        // The inner scope ends the table's PageFont objects before DrawRRHistogramChart creates
        // its own on the same device context.
        PageFont header(pDC, 5, true);
        PageFont body(pDC, 4, false);
        const TableFonts fonts{header.Get(), body.Get(), 0, 37};
        TableLayout layout = HourTableLayout({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        const std::vector<std::string> sub = PacingSubHeaders();
        painter.DrawReportTable(table, layout, fonts, PacingHeaders(), &sub, kTablePacing, 0);
    }
    RECT histogram{B.left, static_cast<int>(table.bottom + 30 * s), B.right, static_cast<int>(B.bottom - 30 * s)};
    painter.DrawRRHistogramChart(pInfo, &histogram);
    return 0;
}

// Draws the hourly table over the upper 60 per cent, less a gap, and a four-band trend chart below
// it. The table comes before the check for hours, so a recording without hours still gets its
// table.
long CHolterReportGDI::PrintQTReport(CDC* pDC, CPrintInfo* pInfo)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleQT, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    const RECT table{B.left, B.top, B.right, static_cast<int>(B.top + 0.6 * H) - static_cast<int>(30 * s)};
    {
        PageFont header(pDC, 5, true);
        PageFont body(pDC, 4, false);
        const TableFonts fonts{header.Get(), body.Get(), 0, 37};
        TableLayout layout = HourTableLayout({1, 1, 1, 1, 3, 3, 3});
        const std::vector<std::string> sub = QTSubHeaders();
        painter.DrawReportTable(table, layout, fonts, QTHeaders(), &sub, kTableQT, 0);
    }

    const int moved = static_cast<int>(0.6 * H);
    RECT chart{table.left, table.top + moved, table.right, 0};
    // The bottom comes out at the body's own, apart from truncation: with B.top = 0 and H = 1000,
    // the chart top is 600 and the bottom 1000 + 600 - 600 = 1000.
    chart.bottom = static_cast<int>(B.bottom - B.top + chart.top - 0.6 * H);
    int weights[4] = {1, 1, 1, 1};
    int gridLines[4] = {6, 2, 2, 3};
    // One minimum and maximum pair for each band, in the order of QTBandTitles: heart rate, QT,
    // QTc, QTd. DrawQTBody repeats these weights, grid lines and ranges, so a change here belongs
    // there too.
    int ranges[8] = {0, 210, 0, 600, 0, 600, 0, 100};
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 4, gridLines, ranges,
                            ReportDrawsInColour(pInfo)};
    const std::vector<std::string> titles = QTBandTitles();

    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;
    PageFont title(pDC, 5, true);
    PageFont scale(pDC, 3, false);
    const TrendChartFonts chartFonts{title.Get(), scale.Get(), 37};
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    painter.DrawTrendChart(&chart, &layout, &chartFonts, titles, start.c_str(), kChartQT, -1);
    return 0;
}

namespace report_plus {

// Here the gap is taken off the table, where the CDC page takes it off the histogram. With s = 1
// and a body from 0 to 1000, the table is 0-620 and the histogram 650-970.
void DrawPaceDataBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    const double H = body.height();
    const QRectF table(body.x(), body.y(), body.width(), 0.65 * H - 30 * s);
    const std::vector<std::string> sub = PacingSubHeaders();
    painter.DrawReportTable(table, HourTableLayout({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                            TextStyle(25 * s, 20 * s, true), PacingHeaders(), &sub, kTablePacing);
    // The fourth value is a height, not an edge, so the margins above and below are both
    // subtracted: 1000 - 30 - 620 - 30 = 320 in the same example.
    QRectF histogram(body.x(), table.bottom() + 30 * s, body.width(), body.bottom() - 30 * s - table.bottom() - 30 * s);
    painter.DrawRRHistogramChart(pInfo, histogram);
}

// Shares its headers, sub-headers and band titles with PrintQTReport, so both forms of the page
// show the same texts. As there, the table is drawn before the check for hours and the chart is
// skipped when there are none.
void DrawQTBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    const double H = body.height();
    const QRectF table(body.x(), body.y(), body.width(), 0.6 * H - 30 * s);
    const std::vector<std::string> sub = QTSubHeaders();
    painter.DrawReportTable(table, HourTableLayout({1, 1, 1, 1, 3, 3, 3}), TextStyle(25 * s, 20 * s, true),
                            QTHeaders(), &sub, kTableQT);
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return;
    // The edges stay fractional, so the chart ends on the body's bottom without the truncation of
    // the CDC page.
    const QRectF chart(body.x(), body.y() + 0.6 * H, body.width(), H - 0.6 * H);
    int weights[4] = {1, 1, 1, 1};
    int gridLines[4] = {6, 2, 2, 3};
    int ranges[8] = {0, 210, 0, 600, 0, 600, 0, 100};
    const TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 4, gridLines, ranges,
                                  ReportDrawsInColour(pInfo)};
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    painter.DrawTrendChart(chart, layout, TextStyle(25 * s, 15 * s, true), QTBandTitles(), start.c_str(), kChartQT);
}

}  // namespace report_plus

// DrawTitledPlusPage supplies the painter and the body rectangle, and the lambda adds this page's
// content. It captures pInfo by reference, so it must not be kept and run after this method
// returns.
long CPrintManager::PrintPaceData(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitlePacing,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawPaceDataBody(painter, body, pInfo);
                                            });
}

// Works like PrintPaceData, with the QT title and body in place of the pacing ones.
long CPrintManager::PrintQTReport(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleQT, [&](CReportPainterPlus& painter, const QRectF& body) {
        report_plus::DrawQTBody(painter, body, pInfo);
    });
}
