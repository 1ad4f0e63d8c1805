// The heart-rate pages of the image-drawing page set.
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include "PageParts.h"
#include "PlusPage.h"
#include <HolterReport/PlusPages.h>

using namespace report_page;

namespace report_plus {

// Draws three heart-rate pages as images: an hourly table split in two, a beat table with a trend
// chart, and a six-band day graph with its table. The CPrintManager entry points hand a body
// function to DrawTitledPlusPage, which first runs OpenPlusPage to draw the title and the page
// frame. The frame call takes the page by reference and the body is laid out in the rectangle it
// leaves, so the frame must come first. Lengths are multiples of m_scale, pixels per 0.1 mm, so 30
// * s is 3 mm.
void OpenPlusPage(CReportPainterPlus& painter, QRectF& page, const CPrintInfo* pInfo, unsigned titleId)
{
    const std::string title =
        report_data::Accessor()->GetHospitalName() + "\n" + Rc(titleId) + AnalysisDaySuffix();
    painter.DrawPageFrame(page, title, pInfo, kFramePatientBlock);
}

// Gives each table one half of the body, less 30 * s, so that a gap stays below it.
void Draw24HHRateBody(CReportPainterPlus& painter, const QRectF& body)
{
    const float s = painter.m_scale;
    const TextStyle style(25 * s, 20 * s, true);
    const double H = body.height();
    const double tableHeight = H / 2 - 30 * s;

    const QRectF upper(body.x(), body.y(), body.width(), tableHeight);
    // One id per column: the layout groups 1 + 1 + 1 + 6 make 9 columns, so the list holds 9 ids.
    // The lower table's list differs in the seventh id alone, 49625 instead of 49624.
    const std::vector<std::string> subUpper =
        Texts({49557, 49617, 49618, 49621, 49622, 49623, 49624, 49626, 49627});
    painter.DrawReportTable(upper, HourTableLayout({1, 1, 1, 6}), style, Texts({0, 0, 49614, 49615}), &subUpper,
                            kTableHourlyUpper);

    const QRectF lower(body.x(), body.y() + H / 2, body.width(), tableHeight);
    const std::vector<std::string> subLower =
        Texts({49557, 49617, 49618, 49621, 49622, 49623, 49625, 49626, 49627});
    painter.DrawReportTable(lower, HourTableLayout({1, 1, 1, 6}), style, Texts({0, 0, 49614, 49616}), &subLower,
                            kTableHourlyLower);
}

// The table is drawn before the hour records are checked, so a case without hours still gets its
// table and loses just the chart.
void DrawHeartBeatBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const float s = painter.m_scale;
    const double H = body.height();
    const QRectF table(body.x(), body.y(), body.width(), 0.65 * H - 30 * s);
    // Counts and beats of both event groups (their lowest and highest rates and durations are
    // left to the direct-drawn page).
    const std::vector<std::string> sub = Texts({49557, 49621, 49618, 49635, 49634, 49635, 49634});
    painter.DrawReportTable(table, HourTableLayout({1, 1, 1, 2, 2}), TextStyle(28 * s, 25 * s, true),
                            Texts({0, 49631, 49614, 49632, 49633}), &sub, kTableHeartBeat);

    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return;
    const QRectF chart(body.x(), body.y() + 0.65 * H, body.width(), H - 0.65 * H);
    int weights[1] = {1};
    int gridLines[1] = {8};
    // A low/high pair for the single band. It equals the first band's pair in Draw24HGraphBody, so
    // keep the two in step if the pages should stay comparable.
    int ranges[2] = {0, 270};
    const TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 1, gridLines, ranges,
                                  ReportDrawsInColour(pInfo)};
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    painter.DrawTrendChart(chart, layout, TextStyle(25 * s, 15 * s, false), {JoinBandTitle(Rc(kHeartRateBandTitle))},
                           start.c_str(), kChartHeartBeat);
}

// Without hour records the whole body stays empty, table included, unlike in DrawHeartBeatBody.
void Draw24HGraphBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo)
{
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return;
    const float s = painter.m_scale;
    const double H = body.height();
    const QRectF chart(body.x(), body.y(), body.width(), H / 2 - 20 * s);
    // The three arrays run in step, band by band: six weights, six grid counts and six low/high
    // pairs. A new band has to be added to each of them, to the count 6 and to the titles.
    int weights[6] = {2, 1, 1, 1, 1, 1};
    int gridLines[6] = {8, 4, 5, 7, 7, 7};
    int ranges[12] = {0, 270, 0, 1000, 0, 12, -4, 4, -4, 4, -4, 4};
    const TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 6, gridLines, ranges,
                                  ReportDrawsInColour(pInfo)};
    IHolterReportData* data = report_data::Accessor();
    const std::vector<std::string> titles = GraphBandTitles();
    // Grid counts 4 and 5, of the second and third bands. The offset ranges + 2 skips the first
    // band's pair, so the histogram call starts at the matching pairs, 0 to 1000 and 0 to 12.
    const int barGridLines[2] = {gridLines[1], gridLines[2]};
    data->GetHistogram(ranges + 2, barGridLines);
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    painter.DrawTrendChart(chart, layout, TextStyle(25 * s, 15 * s, false), titles, start.c_str(), kChart24HGraph);

    // The chart's rectangle moved down by half the body: same size, with 20 * s left free below
    // both.
    const QRectF table = chart.translated(0, H / 2);
    const std::vector<std::string> sub = GraphTableSubHeaders();
    const std::vector<std::string> headers = GraphTableHeaders();
    painter.DrawReportTable(table, HourTableLayout({1, 1, 1, 5, 5, 1, 3}), TextStyle(28 * s, 20 * s, true), headers,
                            &sub, kTable24HGraph);
}

}  // namespace report_plus

// The result is 0 whether the page was drawn or DrawPlusPage turned down the arguments, so it
// tells the caller nothing about success.
long CPrintManager::Print24HHRate(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitle24HHRate,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::Draw24HHRateBody(painter, body);
                                            });
}

long CPrintManager::PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(
        pDC, pInfo, kTitleHeartBeat,
        [&](CReportPainterPlus& painter, const QRectF& body) { report_plus::DrawHeartBeatBody(painter, body, pInfo); });
}

long CPrintManager::Print24HGraph(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(
        pDC, pInfo, kTitle24HGraph,
        [&](CReportPainterPlus& painter, const QRectF& body) { report_plus::Draw24HGraphBody(painter, body, pInfo); });
}
