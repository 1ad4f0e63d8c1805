// The pacing page (paced beats by the hour over the RR-interval histogram) and the QT page
// (heart rate, RR and the QT, QTd and QTc triples by the hour over the QT trend chart) of the
// direct-drawing page set.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <platform/ui/DeviceContext.h>

#include "PageParts.h"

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

}  // namespace

long CReportPainter::DrawRRHistogramChart(const CPrintInfo* pInfo, RECT* area)
{
    if (area == nullptr || m_pDC == nullptr)
        return 0;
    CDC* dc = m_pDC;
    PageFont titleFont(dc, 5, false);
    PageFont labelFont(dc, 3, false);

    std::map<int, std::vector<int>> bins;
    int largest = 0;
    CDataManager::GetInstance()->GetRRInterval(bins, 0, kRRBinWidth, largest);

    ChartAxes axes;
    axes.XMin = 0;
    axes.XMax = kRRLongest;
    axes.XStep = 400;
    const int yMax = (largest / 100 + 2) * 100;
    axes.YMin = 0;
    axes.YMax = static_cast<float>(yMax);
    axes.YStep = static_cast<float>(yMax / 5);
    axes.XTitle = Rc(kHistogramXTitle);
    axes.YTitle = Rc(kHistogramYTitle);
    const LogBrush axisBrush{BS_SOLID, RGB(0, 0, 0), 0};
    DrawChartAxes(area, Rc(kHistogramTitle), &axes, titleFont.Get(), labelFont.Get(), &axisBrush, 0);
    const RECT& P = *area;

    // Red bars; black only when a real print goes to a printer that does not print in colour.
    const LogBrush bar{BS_SOLID, ReportDrawsInColour(pInfo) ? RGB(0xFF, 0, 0) : RGB(0, 0, 0), 0};
    const float binWidth = static_cast<float>(P.right - P.left) / static_cast<float>(kRRLongest) * kRRBinWidth;
    const int barWidth = static_cast<int>(0.7f * binWidth);
    for (const auto& [bin, beats] : bins) {
        const int height = static_cast<int>(static_cast<long long>(beats.size()) * (P.bottom - P.top) / yMax);
        if (height <= 0)
            continue;
        const int x = static_cast<int>(static_cast<float>(P.left) + static_cast<float>(bin) * binWidth);
        dc->FillRect(RECT{x, P.bottom - height, x + barWidth, P.bottom}, bar);
    }
    return 0;
}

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
        PageFont header(pDC, 5, true);
        PageFont body(pDC, 4, false);
        const TableFonts fonts{header.Get(), body.Get(), 0, 37};
        TableLayout layout = HourTableLayout({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        std::vector<std::string> headers = Texts({0, 49631, 49643, 0, 0, 0, 0});
        for (int k = 0; k < 4; ++k)
            headers.emplace_back("%");
        headers.push_back(Rc(49614));
        std::vector<std::string> sub = Texts({49557, 49621, 49631});
        for (const char* kind : {"AP", "VP", "AVP", "FP"})
            sub.emplace_back(kind);
        sub.push_back(Rc(49643));
        for (const char* kind : {"AP", "VP", "AVP"})
            sub.emplace_back(kind);
        sub.push_back(Rc(49618));
        painter.DrawReportTable(table, layout, fonts, headers, &sub, kTablePacing, 0);
    }
    RECT histogram{B.left, static_cast<int>(table.bottom + 30 * s), B.right, static_cast<int>(B.bottom - 30 * s)};
    painter.DrawRRHistogramChart(pInfo, &histogram);
    return 0;
}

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
        std::vector<std::string> headers = Texts({0, 49631, 49614});
        for (const char* title : {"RR(ms)", "QT(ms)", "QTd(ms)", "QTc(ms)"})
            headers.emplace_back(title);
        const std::vector<std::string> sub = Texts(
            {49557, 49621, 49618, 49618, 49619, 49618, 49620, 49619, 49618, 49620, 49619, 49618, 49620});
        painter.DrawReportTable(table, layout, fonts, headers, &sub, kTableQT, 0);
    }

    const int moved = static_cast<int>(0.6 * H);
    RECT chart{table.left, table.top + moved, table.right, 0};
    chart.bottom = static_cast<int>(B.bottom - B.top + chart.top - 0.6 * H);
    int weights[4] = {1, 1, 1, 1};
    int gridLines[4] = {6, 2, 2, 3};
    int ranges[8] = {0, 210, 0, 600, 0, 600, 0, 100};
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 4, gridLines, ranges};
    const std::string unit = Rc(49618);
    const std::vector<std::string> titles{JoinBandTitle(Rc(kHeartRateBandTitle)), "QT" + unit, "QTc" + unit,
                                          "QTd" + unit};

    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;
    PageFont title(pDC, 5, true);
    PageFont scale(pDC, 3, false);
    const TrendChartFonts chartFonts{title.Get(), scale.Get(), 37};
    const std::string start = CDataManager::GetInstance()->GetTimeStr(hours.front()->Position);
    painter.DrawTrendChart(&chart, &layout, &chartFonts, titles, start.c_str(), kChartQT, -1);
    return 0;
}
