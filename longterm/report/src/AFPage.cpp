// The atrial-fibrillation page of the direct-drawing page set: a heart-rate band, the AF share of
// every minute over 25 hours from the recording's begin hour, and the AF conclusion.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>

#include <platform/ui/DeviceContext.h>

#include <cstdio>

#include "PageParts.h"
#include "PlusPage.h"
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>

#include <platform/ui/FontFaces.h>

using namespace platform::ui;
using namespace report_page;

namespace {

// Numbers of the page's texts: Rc turns the chart and conclusion ones into strings, while kTitleAF
// is handed on as a number when a page is opened.
constexpr int kTitleAF = 49523;
constexpr int kMinuteChartTitle = 49574;
constexpr int kMinuteChartXTitle = 49662;
// Used by the CReportPainterPlus chart; the CReportPainter chart takes kMinuteChartXTitle instead.
constexpr int kMinuteChartXTitlePlus = 49597;
constexpr int kMinuteChartYTitle = 49598;
constexpr int kAFConclusion = 49554;

// The hours of the minute chart's axis.
constexpr int kChartHours = 25;

// The conclusion format: up to its first three backslash-separated pieces joined by blank lines.
std::string ConclusionFormat(const std::string& text)
{
    // A text without a backslash is already one complete format and is returned as it stands.
    if (text.find('\\') == std::string::npos)
        return text;
    std::string joined;
    size_t from = 0;
    // A text a\b\c\d becomes a, b and c with a blank line between neighbours, and d is dropped;
    // a\b leaves the loop after b. Empty pieces still get their blank line, so later pieces keep
    // their place.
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

// The minute chart's axes from the recording's begin hour over 25 hours (the begin minute in
// `minute`), shares 0 to 100 % every 20, x titled by `xTitle`.
ChartAxes AFMinuteAxes(unsigned xTitle, int& minute)
{
    int hour = 0;
    minute = 0;
    const std::string begin = report_data::Accessor()->GetBeginTime();
    // "08-30" gives hour 8 and minute 30. sscanf may have stored the hour before it fails on the
    // minute, so both go back to 0 after a failed read or an out-of-range number, and the axis
    // then begins at midnight.
    if (std::sscanf(begin.c_str(), "%2d-%2d", &hour, &minute) != 2 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59) {
        hour = 0;
        minute = 0;
    }
    ChartAxes axes;
    axes.XFlags = kAxisHours;
    axes.XMin = static_cast<float>(hour);
    // Not wrapped at midnight: a begin hour of 8 gives an axis from 8 to 33, which keeps XMax
    // above XMin.
    axes.XMax = static_cast<float>(hour + kChartHours);
    axes.XStep = 1;
    axes.YMin = 0;
    axes.YMax = 100;
    axes.YStep = 20;
    axes.XTitle = Rc(xTitle);
    axes.YTitle = Rc(kMinuteChartYTitle);
    return axes;
}

// The AF conclusion text: AF time, the AF burden of the analysed time and the AF event count.
std::string AFConclusionText(int afSeconds, int afEvents)
{
    // Output arguments that GetAnalyseTime requires; just its return value is used below.
    int hours = 0, minutes = 0, seconds = 0;
    const long analysed = report_data::Accessor()->GetAnalyseTime(hours, minutes, seconds);
    double afTime = 0;
    const bool haveOverview = report_data::Accessor()->GetAFSeconds(afTime);
    // The burden rests on the time from GetAFSeconds, not on the afSeconds argument that gives the
    // printed duration. An AF time of 5400 in 86400 analysed gives 6.25; a failed GetAFSeconds or
    // an analysed time of 0 or less gives 0 instead of a division by zero.
    const double burden = haveOverview && analysed > 0 ? afTime * 100.0 / static_cast<double>(analysed) : 0.0;
    const int af = afSeconds > 0 ? afSeconds : 0;
    // In the literal format "%.0d" prints nothing for 0, so the three leading zeros fill argument
    // places without showing. 5025 s read 01:23:45, and the hours run on past a day: 90000 s read
    // 25:00:00.
    return FormatTextChecked(kAFConclusion, ConclusionFormat(Rc(kAFConclusion)),
                             "%.0d%.0d%.0d%02d:%02d:%02d\n\n%.2f%%\n\n%d",
                             {0, 0, 0, af / 3600, af % 3600 / 60, af % 60, burden, afEvents});
}

}  // namespace

// Draws the axes first and then one histogram over them; `shares` maps to per-mille values, and a
// null device context draws nothing.
long CReportPainter::DrawAFMinuteChart(const CPrintInfo* pInfo, const RECT& block, const std::map<int, int>& shares)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    int minute = 0;
    const ChartAxes axes = AFMinuteAxes(kMinuteChartXTitle, minute);
    PageFont titleFont(dc, 5, false);
    PageFont labelFont(dc, 4, false);
    const LogBrush axisBrush{BS_SOLID, RGB(0, 0, 0), 0};
    // A copy, because DrawChartAxes takes it by address and the code after that call treats P as
    // the plot inside the axes. The scales must therefore be computed after the axes are drawn.
    RECT P = block;
    DrawChartAxes(&P, Rc(kMinuteChartTitle), &axes, titleFont.Get(), labelFont.Get(), &axisBrush, 0);

    // Shares are per mille: 1000 fills the plot. Minute 0 of the recording stands at its clock
    // position within the first hour.
    const float ys = static_cast<float>(P.bottom - P.top) / 10.0f / 100.0f;
    // Pixels per minute, taken before P.left moves, since the narrower rectangle would give too
    // small a scale. A plot 3000 pixels wide gives 2 pixels a minute, so a begin minute of 30
    // shifts the bars right by 60.
    const float xs = static_cast<float>(P.right - P.left) / kChartHours / 60.0f;
    P.left += static_cast<int>(static_cast<float>(minute) * xs);
    const LogBrush bar{BS_SOLID, ReportDrawsInColour(pInfo) ? RGB(0xFF, 0, 0) : RGB(0, 0, 0), 0};
    DrawHistogramBars(xs, &P, shares, ys, &bar, 0);
    return 0;
}

// The same text as the CReportPainterPlus version, from AFConclusionText, so both painters report
// equal figures.
long CReportPainter::DrawAFConclusion(const RECT& block, int afSeconds, int afEvents, int flag)
{
    if (m_pDC == nullptr)
        return 0;
    const std::string text = AFConclusionText(afSeconds, afEvents);
    PageFont heading(m_pDC, 5, false);
    PageFont body(m_pDC, 4, false);
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    // From the whole report no signature; printed alone from the AF event list with one.
    DrawConclusionBox(&block, text.c_str(), nullptr, heading.Get(), body.Get(), &black, flag == 0 ? 2 : 0);
    return 0;
}

// Counterpart of the CReportPainter chart with its own x title and with sizes that follow m_scale.
// Here DrawChartAxes takes P itself, and P again serves as the plot afterwards.
long CReportPainterPlus::DrawAFMinuteChart(const CPrintInfo* pInfo, const QRectF& block,
                                           const std::map<int, int>& shares)
{
    const float s = m_scale;
    int minute = 0;
    const ChartAxes axes = AFMinuteAxes(kMinuteChartXTitlePlus, minute);
    QRectF P = block;
    DrawChartAxes(P, Rc(kMinuteChartTitle), axes, TextStyle(25 * s, 20 * s, true), 0);
    const float ys = static_cast<float>(P.height()) / 10.0f / 100.0f;
    const float xs = static_cast<float>(P.width()) / kChartHours / 60.0f;
    // The begin-minute shift keeps its fraction here, where the CReportPainter chart truncates it
    // to a whole pixel.
    P.setLeft(P.left() + static_cast<double>(minute) * xs);
    const QColor bar = ReportDrawsInColour(pInfo) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0);
    DrawHistogramBars(xs, P, shares, ys, bar, 0);
    return 0;
}

long CReportPainterPlus::DrawAFConclusion(const QRectF& block, int afSeconds, int afEvents, int flag)
{
    QFont heading(platform::ui::GenericSansSerifFace());
    heading.setPointSizeF(28 * m_scale);
    heading.setBold(true);
    QFont body(platform::ui::GenericSansSerifFace());
    body.setPointSizeF(25 * m_scale);
    // From the whole report no signature; printed alone from the AF event list with one in the
    // middle.
    DrawConclusionBox(block, AFConclusionText(afSeconds, afEvents), std::string(), heading, body, flag == 0 ? 2 : 1);
    return 0;
}

namespace report_plus {

// Stacks the heart-rate band, the minute chart and the conclusion from top to bottom in B. Without
// hour records it draws nothing, which also protects the hours.front() call below.
void DrawAFBody(CReportPainterPlus& painter, const QRectF& B, const CPrintInfo* pInfo, const std::map<int, int>& afMap,
                int afSeconds, int afEvents, int flag)
{
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return;
    const float s = painter.m_scale;
    // Blocks of 3.5, 3.5 and 3 units plus two gaps of 30 x scale fill the height exactly. For
    // height 2660 and scale 1 the unit is 260: the blocks start at 0, 940 and 1880, and the last,
    // 780 high, ends at 2660.
    const double u = (B.height() - 60 * s) / 10;
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    int weights[1] = {1};
    // Six lines cut the range 0 to 210 into seven steps of 30, so the values at the lines are
    // round: 30, 60 and on to 180.
    int gridLines[1] = {6};
    int ranges[2] = {0, 210};
    const TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(50 * s), weights, 1, gridLines, ranges,
                                  ReportDrawsInColour(pInfo)};
    painter.DrawTrendChart(QRectF(B.x(), B.y(), B.width(), 3.5 * u), layout, TextStyle(25 * s, 15 * s, false),
                           {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(), kChartAF);
    const double dy = 3.5 * u + 30 * s;
    painter.DrawAFMinuteChart(pInfo, QRectF(B.x(), B.y() + dy, B.width(), 3.5 * u), afMap);
    painter.DrawAFConclusion(QRectF(B.x(), B.y() + 2 * dy, B.width(), 3 * u), afSeconds, afEvents, flag);
}

}  // namespace report_plus

long CPrintManager::PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int afSeconds, int afEvents,
                                  int flag)
{
    // Without hour records nothing reaches the page, not even its furniture.
    if (HourRecords().empty())
        return 0;
    // The lambda refers to this call's arguments, so it may run only before PrintAFReport returns.
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleAF,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawAFBody(painter, body, pInfo, afMap, afSeconds,
                                                                        afEvents, flag);
                                            });
}

// Same arrangement as report_plus::DrawAFBody, but in whole pixels and with a wider second layout
// measure, 80 x scale instead of 50.
long CReportPainter::DrawAFBody(const CPrintInfo* pInfo, const RECT& B, const std::map<int, int>& afMap,
                                int afSeconds, int afEvents, int flag)
{
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty() || m_pDC == nullptr)
        return 0;
    // Three blocks 3 mm apart in ten row units: heart-rate band 3.5, minute chart 3.5, conclusion 3.
    const float s = m_scale;
    const float u = (static_cast<float>(B.bottom - B.top) - 60 * s) / 10;
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    RECT band{B.left, B.top, B.right, B.top + static_cast<int>(3.5f * u)};
    int weights[1] = {1};
    int gridLines[1] = {6};
    int ranges[2] = {0, 210};
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, 1, gridLines, ranges,
                            ReportDrawsInColour(pInfo)};
    {
        // The inner block limits these fonts to the trend chart; the two parts drawn after it
        // create their own.
        PageFont title(m_pDC, 5, false);
        PageFont scale(m_pDC, 4, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
        DrawTrendChart(&band, &layout, &fonts, {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(), kChartAF, -1);
    }
    // Truncated once and then used for both lower blocks, which keeps their spacing equal. Height
    // 2000 at scale 1 gives a unit of 194 and a dy of 709: tops at 709 and 1418, and the 582 of
    // the conclusion end at 2000. With fractions, the last block can end a few pixels above
    // B.bottom.
    const int dy = static_cast<int>(3.5f * u + 30 * s);
    DrawAFMinuteChart(pInfo, RECT{B.left, B.top + dy, B.right, B.top + dy + static_cast<int>(3.5f * u)}, afMap);
    DrawAFConclusion(RECT{B.left, B.top + 2 * dy, B.right, B.top + 2 * dy + static_cast<int>(3 * u)}, afSeconds,
                     afEvents, flag);
    return 0;
}

// OpenPage supplies the body rectangle B, so it must succeed before anything is drawn. The test
// for hour records comes later, inside DrawAFBody, whereas CPrintManager::PrintAFReport makes it
// before starting its page.
long CHolterReportGDI::PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int afSeconds,
                                     int afEvents, int flag)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleAF, painter, B))
        return 0;
    return painter.DrawAFBody(pInfo, B, afMap, afSeconds, afEvents, flag);
}
