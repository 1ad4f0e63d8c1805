// The atrial-fibrillation page of the direct-drawing page set: a heart-rate band, the AF share of
// every minute over 25 hours from the recording's begin hour, and the AF conclusion.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>

#include <platform/ui/DeviceContext.h>

#include <cstdio>

#include "PageParts.h"

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr int kTitleAF = 49523;
constexpr int kMinuteChartTitle = 49574;
constexpr int kMinuteChartXTitle = 49662;
constexpr int kMinuteChartYTitle = 49598;
constexpr int kAFConclusion = 49554;

// The hours of the minute chart's axis.
constexpr int kChartHours = 25;

// The conclusion format: up to its first three backslash-separated pieces joined by blank lines.
std::string ConclusionFormat(const std::string& text)
{
    if (text.find('\\') == std::string::npos)
        return text;
    std::string joined;
    size_t from = 0;
    for (int piece = 0; piece < 3; ++piece) {
        const size_t to = text.find('\\', from);
        if (piece > 0)
            joined += "\n\n";
        joined += text.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (to == std::string::npos)
            break;
        from = to + 1;
    }
    return joined;
}

}  // namespace

long CReportPainter::DrawAFMinuteChart(const CPrintInfo* pInfo, const RECT& block, const std::map<int, int>& shares)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    int hour = 0;
    int minute = 0;
    const std::string begin = CDataManager::GetInstance()->GetBeginTime();
    if (std::sscanf(begin.c_str(), "%2d-%2d", &hour, &minute) != 2 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59) {
        hour = 0;
        minute = 0;
    }

    ChartAxes axes;
    axes.XFlags = kAxisHours;
    axes.XMin = static_cast<float>(hour);
    axes.XMax = static_cast<float>(hour + kChartHours);
    axes.XStep = 1;
    axes.YMin = 0;
    axes.YMax = 100;
    axes.YStep = 20;
    axes.XTitle = Rc(kMinuteChartXTitle);
    axes.YTitle = Rc(kMinuteChartYTitle);
    PageFont titleFont(dc, 5, false);
    PageFont labelFont(dc, 4, false);
    const LogBrush axisBrush{BS_SOLID, RGB(0, 0, 0), 0};
    RECT P = block;
    DrawChartAxes(&P, Rc(kMinuteChartTitle), &axes, titleFont.Get(), labelFont.Get(), &axisBrush, 0);

    // Shares are per mille: 1000 fills the plot. Minute 0 of the recording stands at its clock
    // position within the first hour.
    const float ys = static_cast<float>(P.bottom - P.top) / 10.0f / 100.0f;
    const float xs = static_cast<float>(P.right - P.left) / kChartHours / 60.0f;
    P.left += static_cast<int>(static_cast<float>(minute) * xs);
    const LogBrush bar{BS_SOLID, ReportDrawsInColour(pInfo) ? RGB(0xFF, 0, 0) : RGB(0, 0, 0), 0};
    DrawHistogramBars(xs, &P, shares, ys, &bar, 0);
    return 0;
}

long CReportPainter::DrawAFConclusion(const RECT& block, int afSeconds, int afEvents, int flag)
{
    if (m_pDC == nullptr)
        return 0;
    // The share of the analysed time the recording spent in AF, in per cent.
    int hours = 0, minutes = 0, seconds = 0;
    const long analysed = CDataManager::GetInstance()->GetAnalyseTime(hours, minutes, seconds);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    const SOverViewInfo* overview = store != nullptr ? store->GetOverViewInfo() : nullptr;
    const double burden =
        overview != nullptr && analysed > 0 ? overview->AFSeconds * 100.0 / static_cast<double>(analysed) : 0.0;

    const int af = afSeconds > 0 ? afSeconds : 0;
    const std::string text =
        FormatTextChecked(kAFConclusion, ConclusionFormat(Rc(kAFConclusion)),
                          "%.0d%.0d%.0d%02d:%02d:%02d\n\n%.2f%%\n\n%d",
                          {0, 0, 0, af / 3600, af % 3600 / 60, af % 60, burden, afEvents});
    PageFont heading(m_pDC, 5, false);
    PageFont body(m_pDC, 4, false);
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    // From the whole report no signature; printed alone from the AF event list with one.
    DrawConclusionBox(&block, text.c_str(), nullptr, heading.Get(), body.Get(), &black, flag == 0 ? 2 : 0);
    return 0;
}

long CHolterReportGDI::PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int afSeconds,
                                     int afEvents, int flag)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleAF, painter, B))
        return 0;
    const float u = (static_cast<float>(B.bottom - B.top) - 60 * s) / 10;
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;

    const std::string start = CDataManager::GetInstance()->GetTimeStr(hours.front()->Position);
    RECT band{B.left, B.top, B.right, B.top + static_cast<int>(3.5f * u)};
    int weights[1] = {1};
    int gridLines[1] = {6};
    int ranges[2] = {0, 210};
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 1, gridLines, ranges};
    {
        PageFont title(pDC, 5, false);
        PageFont scale(pDC, 4, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
        painter.DrawTrendChart(&band, &layout, &fonts, {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(),
                               kChartAF, -1);
    }
    const int dy = static_cast<int>(3.5f * u + 30 * s);
    painter.DrawAFMinuteChart(pInfo, RECT{B.left, B.top + dy, B.right, B.top + dy + static_cast<int>(3.5f * u)},
                              afMap);
    painter.DrawAFConclusion(RECT{B.left, B.top + 2 * dy, B.right, B.top + 2 * dy + static_cast<int>(3 * u)}, afSeconds,
                             afEvents, flag);
    return 0;
}
