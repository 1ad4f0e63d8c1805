// The heart-rate turbulence, deceleration-capacity and frequency-domain cardiogram pages of both
// page sets. The HRT page is drawn whole from what the HRT page of the review module hands over;
// the DC and FCG pages draw the furniture and part of the body and hand back the rectangle the
// calling module page draws its own chart into.
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/StripGeometry.h>

#include "PageParts.h"
#include "PlusPage.h"
#include "StripPages.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>

using namespace platform::ui;
using namespace report_page;

namespace {

// These three title ids serve the direct and the page-image version of each page, so changing one
// retitles the page in both sets.
constexpr unsigned kTitleHRT = 49531;
constexpr unsigned kTitleDC = 49520;
constexpr unsigned kTitleFCG = 49521;
constexpr unsigned kHRTYTitle = 49597;
constexpr unsigned kDCFootnote = 49613;
// Index of the last curve point. The curve loops run i from 1 to kHrtLast and join point i - 1 to
// point i, so they read every point and never step past the end.
constexpr int kHrtLast = kHrtCurvePoints - 1;

// The axes of the two tachogram charts from the caller's six values: x minimum, step, maximum,
// y minimum, step, maximum; whole-number labels, y titled.
ChartAxes HRTAxes(const int* v)
{
    // A null v leaves the ranges at the ChartAxes defaults and sets only the y title, so the
    // caller may pass no axes. A non-null v must hold six ints.
    ChartAxes axes;
    if (v != nullptr) {
        axes.XMin = static_cast<float>(v[0]);
        axes.XStep = static_cast<float>(v[1]);
        axes.XMax = static_cast<float>(v[2]);
        axes.YMin = static_cast<float>(v[3]);
        axes.YStep = static_cast<float>(v[4]);
        axes.YMax = static_cast<float>(v[5]);
    }
    axes.YTitle = Rc(kHRTYTitle);
    return axes;
}

// The tachogram's point mapping inside a plot area.
struct HRTScale {
    // Pixel position of the plot area's left and bottom edges, pixels per x unit and per y unit,
    // and the value that lies on the bottom edge.
    float left, bottom, sx, sy, ymin;
    // Borrowed from the SHRTResult passed to MakeScale, so a scale must not be used after that
    // result is gone.
    const int32_t* values;
    // Point 0 sits on the left edge and each index is one x unit further right. Only the index
    // enters here, so X may be asked for a position without any curve value being read.
    float X(int i) const { return left + static_cast<float>(i) * sx; }
    // Device y grows downwards, so larger values are subtracted from the bottom edge. With bottom
    // 500, ymin 600 and sy 0.5, a value of 800 lands at 500 - 200 * 0.5 = 400.
    float Y(int i) const { return bottom - (static_cast<float>(values[i]) - ymin) * sy; }
};

// Fills scale only when there is a result and both axis ranges are positive; otherwise it returns
// false and leaves scale as it was. A plot 800 wide with x from 0 to 20 gives sx = 40.
bool MakeScale(const ChartAxes& axes, float left, float bottom, float width, float height, const SHRTResult* result,
               HRTScale& scale)
{
    // The range tests keep the divisions below from dividing by zero or turning the chart around.
    if (result == nullptr || axes.XMax <= axes.XMin || axes.YMax <= axes.YMin)
        return false;
    scale = HRTScale{left, bottom, width / (axes.XMax - axes.XMin), height / (axes.YMax - axes.YMin), axes.YMin,
                     result->RRCurve};
    return true;
}

// The TS start index the HRT page hands over (-1 = none).
int SlopeStart(const SHRTResult* result)
{
    // Rounds to the nearest index, away from zero on a half: 4.6 becomes 5.1 and is cut to 5. The
    // negative branch is needed for the "none" mark: -1 becomes -1.5 and is cut to -1, whereas
    // adding 0.5 would give -0.5 and then 0, a real index. The result is dereferenced unchecked,
    // so call this only after MakeScale has accepted it.
    return static_cast<int>(result->SlopeFirst >= 0 ? result->SlopeFirst + 0.5f : result->SlopeFirst - 0.5f);
}

// The format must consume exactly one double. Text beyond 63 characters is cut off by snprintf.
std::string HrtPrintf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The hour records' start (a page without them draws no DC band and hands back no chart area).
std::string HourStartText(const std::vector<SHourHRInfo*>& hours)
{
    // front() requires at least one record. The two DC pages return on an empty list before they
    // call this.
    return report_data::Accessor()->GetTimeStr(hours.front()->Position);
}

std::vector<EWaveType> StripLeads()
{
    std::vector<EWaveType> leads;
    report_data::Accessor()->GetSTLead(false, leads);
    return leads;
}

}  // namespace

// ---- direct drawing ----

long CReportPainter::DrawHRTCharts(const RECT& block, const CPrintInfo* pInfo, const std::string& statement,
                                   const int* axesValues, const SHRTResult* result)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const COLORREF curveColour = ReportDrawsInColour(pInfo) ? RGB(0xFF, 0, 0) : RGB(0, 0, 0);
    const LogPen curvePen{PS_SOLID, PenWidth(3), curveColour};
    const LogPen markerPen{PS_SOLID, PenWidth(2.5), RGB(0, 0xFF, 0)};
    PageFont textFont(dc, 5, false);
    PageFont tickFont(dc, 4, false);
    const ChartAxes axes = HRTAxes(axesValues);
    // Each chart gets half the block less a gap of Px(30) below it. The halving is in whole
    // pixels, so a block 1001 high gives h2 = 500 and one row stays unused at the bottom.
    const int h2 = (block.bottom - block.top) / 2;
    RECT upper{block.left, block.top, block.right, block.top + h2 - Px(30)};
    RECT lower{block.left, block.top + h2, block.right, block.top + 2 * h2 - Px(30)};
    DrawChartAxes(&upper, "", &axes, textFont.Get(), tickFont.Get(), nullptr, 0);
    DrawChartAxes(&lower, "", &axes, textFont.Get(), tickFont.Get(), nullptr, 0);

    // The caller's pen and font are kept here and put back at the end, on the path without a curve
    // as well.
    const LogPen oldPen = dc->SelectPen(curvePen);
    const LogFont oldFont = dc->SelectFont(*textFont.Get());
    auto line = [&](float x0, float y0, float x1, float y1) {
        dc->MoveTo(static_cast<int>(x0), static_cast<int>(y0));
        dc->LineTo(static_cast<int>(x1), static_cast<int>(y1));
    };
    auto text = [&](const std::string& s, RECT r, uint32_t flags) { dc->DrawText(QString::fromStdString(s), r, flags); };
    HRTScale up{}, low{};
    const float uw = static_cast<float>(upper.right - upper.left), uh = static_cast<float>(upper.bottom - upper.top);
    const float lw = static_cast<float>(lower.right - lower.left), lh = static_cast<float>(lower.bottom - lower.top);
    if (MakeScale(axes, static_cast<float>(upper.left), static_cast<float>(upper.bottom), uw, uh, result, up) &&
        MakeScale(axes, static_cast<float>(lower.left), static_cast<float>(lower.bottom), lw, lh, result, low)) {
        for (int i = 1; i <= kHrtLast; ++i)
            line(up.X(i - 1), up.Y(i - 1), up.X(i), up.Y(i));
        // The statement takes the right-hand 35 percent of the upper chart, starting 0.65 of the
        // width from the left.
        text(statement, RECT{upper.left + static_cast<int>(0.65f * uw), upper.top, upper.right, upper.bottom},
             DT_LEFT | DT_TOP | DT_NOPREFIX);
        // Each pass draws a riser at X(i - 1) and then a level run to X(i), so value i fills the
        // interval before its own position. With values 800 and 820 the line jumps to 820 at X(0)
        // and stays there until X(1); value 0 shows only as the foot or head of the first riser.
        for (int i = 1; i <= kHrtLast; ++i) {
            line(low.X(i - 1), low.Y(i - 1), low.X(i - 1), low.Y(i));
            line(low.X(i - 1), low.Y(i), low.X(i), low.Y(i));
        }
        dc->SelectPen(markerPen);
        // A bracket between two levels of the step curve. It leaves step 3 at its right end X(3),
        // runs level to X(9), goes to the height of value 8 and returns to X(7), where step 8
        // begins. Only values 3 and 8 are read; X(9) is just a position.
        const POINT to[4] = {{static_cast<int>(low.X(3)), static_cast<int>(low.Y(3))},
                             {static_cast<int>(low.X(9)), static_cast<int>(low.Y(3))},
                             {static_cast<int>(low.X(9)), static_cast<int>(low.Y(8))},
                             {static_cast<int>(low.X(7)), static_cast<int>(low.Y(8))}};
        dc->Polyline(to, 4);
        // The stored value is in thousandths of a percent: -2500 prints as "TO:-2.50%". The text
        // starts at the bracket's right side, at the level of value 8, and may run to X(15).
        text(HrtPrintf("TO:%.2f%%", result->TurbulenceOnset / 1000.0),
             RECT{to[1].x, to[2].y, static_cast<int>(low.X(15)), lower.bottom}, DT_LEFT | DT_TOP | DT_NOPREFIX);
        int k = SlopeStart(result), e = 0;
        // HRTSlopeLine decides whether a line is drawn and is asked by the page-image version too,
        // so both sets follow one rule. The line is a straight join of two curve points; the
        // figure printed beside it comes from SlopeSecond and is not worked out from the line.
        if (HRTSlopeLine(k, e)) {
            line(low.X(k), low.Y(k), low.X(e), low.Y(e));
            const int x = static_cast<int>(low.X(k)), y = static_cast<int>(low.Y(k));
            const int w = lower.right - lower.left, h = lower.bottom - lower.top;
            const std::string ts = HrtPrintf("TS:%.2f", result->SlopeSecond / 1000.0);
            // A larger pixel y is a smaller value, so this is the rising line. Its label hangs
            // below the start point, clear of the line; for a falling or level one the label ends
            // Px(30) above the start. The chart-sized rectangles only give the text room, and the
            // alignment flags pin it. DT_BOTTOM takes effect only together with DT_SINGLELINE.
            if (low.Y(k) > low.Y(e))
                text(ts, RECT{x, y, x + w, y + h}, DT_LEFT | DT_TOP | DT_NOPREFIX);
            else
                text(ts, RECT{x, y - h - Px(30), x + w, y - Px(30)}, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
    return 0;
}

long CReportPainter::DrawHRTConclusion(const RECT& block)
{
    if (m_pDC == nullptr)
        return 0;
    PageFont heading(m_pDC, 6, false);
    PageFont body(m_pDC, 5, false);
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    return DrawConclusionBox(&block, nullptr, nullptr, heading.Get(), body.Get(), &black, 0);
}

// Splits B from the top: a grid Px(1000) high with the lead strip and time caption inside it, then
// the conclusion box with a margin of Px(20) above and below. B must therefore be taller than
// Px(1040) for the box to have any height.
long CReportPainter::DrawDCStripAndConclusion(const RECT& B, const CPrintInfo* pInfo, int centre, float speed,
                                              float gain)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const RECT S{B.left, B.top, B.right, B.top + Px(1000)};
    DrawGrid(S, pInfo);
    PageFont small(dc, 4, false);
    const LogFont oldFont = dc->SelectFont(*small.Get());
    const QString time = QString::fromStdString(report_data::Accessor()->GetPointTime(centre));
    // DT_CALCRECT draws nothing but overwrites the rectangle it is given, so the measuring works
    // on a copy and S stays intact for the layout below.
    RECT measured = S;
    const int th = dc->DrawText(time, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    RECT timeRect{B.left + Px(20), S.bottom - (th + Px(20)), B.right, S.bottom};
    dc->DrawText(time, timeRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectFont(oldFont);

    const SWaveInfo wave = report_strip::CaseWave();
    // The strip's width divided by the pixels per sample is the number of samples that fit: 1000
    // pixels at 0.5 pixels per sample show 2000. Both the width and the speed thus shift the start
    // for the same centre.
    const int start = report_strip::CentredStripStart(centre, static_cast<float>(S.right - S.left),
                                        report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate));
    // The strip stops where the caption begins. If Px(n) were n and the text 40 high, the leads
    // would get 940 of the 1000 and the caption the last 60, while the grid covers them all.
    DrawLeadStrip(StripLeads(), RECT{S.left, S.top, S.right, S.bottom - (th + Px(20))}, wave, start, speed, gain, 8);

    PageFont heading(dc, 5, true);
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    const RECT box{B.left, S.bottom + Px(20), B.right, B.bottom - Px(20)};
    // Held in a local so that the pointer from c_str() stays valid during the call below.
    const std::string footnote = Rc(kDCFootnote);
    DrawConclusionBox(&box, nullptr, footnote.c_str(), heading.Get(), small.Get(), &black, 0);
    return 0;
}

// Gives 70 percent of the page body to the charts and the rest to the conclusion. With H = 2000
// and Px(n) equal to n, the charts span 30 to 1430 and the conclusion 1460 to 2000. The return
// value is 0 whether or not the page opened, so it tells the caller nothing.
long CHolterReportGDI::PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t* text, int* axes,
                                      const SHRTResult* result)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleHRT, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    // A null text becomes an empty statement. Otherwise the text must end in a zero, because
    // fromUtf16 is given no length.
    const std::string statement = text != nullptr ? QString::fromUtf16(text).toStdString() : std::string();
    const RECT charts{B.left, B.top + painter.Px(30), B.right, B.top + painter.Px(30) + static_cast<int>(0.7 * H)};
    painter.DrawHRTCharts(charts, pInfo, statement, axes, result);
    painter.DrawHRTConclusion(RECT{B.left, B.top + static_cast<int>(0.7 * H) + painter.Px(60), B.right, B.bottom});
    return 0;
}

// Stacks the heart-rate band, the caller's chart area, and the strip with its conclusion. The
// chart rectangle is written only once the page is open and hour records exist, so the caller
// should set it to a known value beforehand. Here the page is opened before the records are
// checked, while the page-image version checks first.
long CHolterReportGDI::PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT& chart, int centre, float speed, float gain)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleDC, painter, B))
        return 0;
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;
    const std::string start = HourStartText(hours);
    RECT band{B.left, B.top, B.right, B.top + painter.Px(300)};
    // One band, hence one weight and one grid-line count, but two range entries for the lower and
    // upper limit. The count of 1 in the layout has to match if a band is added.
    int weights[1] = {1};
    int gridLines[1] = {3};
    int ranges[2] = {0, 160};
    TrendChartLayout layout{painter.Px(200), painter.Px(80), weights, 1, gridLines, ranges, ReportDrawsInColour(pInfo)};
    {
        PageFont title(pDC, 5, false);
        PageFont scale(pDC, 4, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
        painter.DrawTrendChart(&band, &layout, &fonts, {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(),
                               kChartDC, centre);
    }
    // With Px(n) equal to n and B.top at 0, the band takes 0 to 300, the caller's chart 310 to
    // 910, and the strip starts at 920. B.top is moved down so that the last part receives only
    // what remains.
    const int t = B.top + painter.Px(310);
    chart = RECT{B.left, t, B.right, t + painter.Px(600)};
    B.top = t + painter.Px(610);
    painter.DrawDCStripAndConclusion(B, pInfo, centre, speed, gain);
    return 0;
}

long CHolterReportGDI::PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT& body)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleFCG, painter, B))
        return 0;
    // Starts one row below the body's top. The rectangle is left untouched when the page does not
    // open.
    body = RECT{B.left, B.top + 1, B.right, B.bottom};
    return 0;
}

// ---- drawing through the page image ----

long CReportPainterPlus::DrawHRTCharts(const QRectF& block, const CPrintInfo* pInfo, const std::string& statement,
                                       const int* axesValues, const SHRTResult* result)
{
    // The return value is 0 here as on success; m_ok is what records that there was nothing to
    // draw on.
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    const float s = m_scale;
    const TextStyle style(25 * s, 18 * s, true);
    const ChartAxes axes = HRTAxes(axesValues);
    const double h2 = block.height() / 2;
    QRectF upper(block.left(), block.top(), block.width(), h2 - 30 * s);
    QRectF lower(block.left(), block.top() + h2, block.width(), h2 - 30 * s);
    DrawChartAxes(upper, "", axes, style, 0);
    DrawChartAxes(lower, "", axes, style, 0);
    HRTScale up{}, low{};
    // Leaves before g.save(), so save and restore stay paired. The axes are already on the page by
    // then.
    if (!MakeScale(axes, static_cast<float>(upper.left()), static_cast<float>(upper.bottom()),
                   static_cast<float>(upper.width()), static_cast<float>(upper.height()), result, up) ||
        !MakeScale(axes, static_cast<float>(lower.left()), static_cast<float>(lower.bottom()),
                   static_cast<float>(lower.width()), static_cast<float>(lower.height()), result, low))
        return 0;
    QPainter& g = *m_graphics;
    g.save();
    const QPen curve(ReportDrawsInColour(pInfo) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0), 3 * s);
    const QPen marker(QColor(0, 0x80, 0), 2.5 * s);
    const int nearTop = Qt::AlignLeft | Qt::AlignTop;
    const int nearBottom = Qt::AlignLeft | Qt::AlignBottom;
    const QColor black(0, 0, 0);
    g.setPen(curve);
    for (int i = 1; i <= kHrtLast; ++i)
        g.drawLine(QPointF(up.X(i - 1), up.Y(i - 1)), QPointF(up.X(i), up.Y(i)));
    DrawString(statement, QRectF(upper.left() + 0.65 * upper.width(), upper.top(), 0.35 * upper.width(), upper.height()),
               style.First, &nearTop, &black);
    // The same steps as in the direct version, value i filling the interval from X(i - 1) to X(i).
    for (int i = 1; i <= kHrtLast; ++i) {
        g.drawLine(QPointF(low.X(i - 1), low.Y(i - 1)), QPointF(low.X(i - 1), low.Y(i)));
        g.drawLine(QPointF(low.X(i - 1), low.Y(i)), QPointF(low.X(i), low.Y(i)));
    }
    g.setPen(marker);
    const QPointF to[4] = {{low.X(3), low.Y(3)}, {low.X(9), low.Y(3)}, {low.X(9), low.Y(8)}, {low.X(7), low.Y(8)}};
    g.drawPolyline(to, 4);
    // QRectF takes a width and height where RECT takes right and bottom edges, hence the
    // subtractions. The label is six index units wide, from X(9) to X(15).
    DrawString(HrtPrintf("TO:%.2f%%", result->TurbulenceOnset / 1000.0),
               QRectF(to[1].x(), to[2].y(), low.X(15) - to[1].x(), lower.bottom() - to[2].y()), style.First, &nearTop,
               &black);
    int k = SlopeStart(result), e = 0;
    if (HRTSlopeLine(k, e)) {
        // Sets the marker pen again so that the slope line has its colour and width whatever pen
        // is current after DrawString.
        g.setPen(marker);
        g.drawLine(QPointF(low.X(k), low.Y(k)), QPointF(low.X(e), low.Y(e)));
        const std::string ts = HrtPrintf("TS:%.2f", result->SlopeSecond / 1000.0);
        if (low.Y(k) > low.Y(e))
            DrawString(ts, QRectF(low.X(k), low.Y(k), lower.width(), lower.height()), style.First, &nearTop, &black);
        else
            DrawString(ts, QRectF(low.X(k), low.Y(k) - lower.height() - 30 * s, lower.width(), lower.height()),
                       style.First, &nearBottom, &black);
    }
    g.restore();
    return 0;
}

long CReportPainterPlus::DrawHRTConclusion(const QRectF& block)
{
    return DrawConclusionBox(block, std::string(), std::string(), report_pages::GenericFont(28 * m_scale, true),
                             report_pages::GenericFont(25 * m_scale, false), 0);
}

long CReportPainterPlus::DrawDCStripAndConclusion(const QRectF& B, const CPrintInfo* pInfo, int centre, float speed,
                                                  float gain)
{
    const float s = m_scale;
    const QRectF S(B.left(), B.top(), B.width(), 1000 * s);
    DrawGrid(S, pInfo, 2);
    const QFont small = report_pages::GenericFont(25 * s, false);
    const std::string time = report_data::Accessor()->GetPointTime(centre);
    QRectF measured;
    // Called for the size of the text: the bounds come back in measured, and the height alone is
    // used to share the foot of the strip between caption and leads.
    DrawString(time, S, small, nullptr, nullptr, &measured);
    const double th = measured.height();
    const int nearMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    const QColor black(0, 0, 0);
    DrawString(time, QRectF(B.left() + 20 * s, S.bottom() - (th + 20 * s), B.width() - 20 * s, th + 20 * s), small,
               &nearMiddle, &black);
    const SWaveInfo wave = report_strip::CaseWave();
    const int start = report_strip::CentredStripStart(centre, static_cast<float>(S.width()),
                                        report_strip::PixelsPerSample(speed, s, wave.SampleRate));
    DrawLeadStrip(StripLeads(), QRectF(S.left(), S.top(), S.width(), S.height() - (th + 20 * s)), wave, start, speed,
                  gain, 8);
    // The third and fourth values are sizes, so the height is the lower edge less the box's own
    // top. It is positive only if B is taller than 1040 * s.
    const QRectF box(B.left(), S.bottom() + 20 * s, B.width(), B.bottom() - 20 * s - (S.bottom() + 20 * s));
    DrawConclusionBox(box, std::string(), Rc(kDCFootnote), report_pages::GenericFont(25 * s, true),
                      report_pages::GenericFont(20 * s, false), 0);
    return 0;
}

long CPrintManager::PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t* text, int* axes,
                                   const SHRTResult* result)
{
    const std::string statement = text != nullptr ? QString::fromUtf16(text).toStdString() : std::string();
    // The lambda holds references to the parameters and to statement, so it must run before this
    // function returns.
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleHRT, [&](CReportPainterPlus& painter, const QRectF& B) {
        const float s = painter.m_scale;
        const double H = B.height();
        painter.DrawHRTCharts(QRectF(B.left(), B.top() + 30 * s, B.width(), 0.7 * H), pInfo, statement, axes, result);
        // The height makes the box end exactly at the body's bottom: with H = 2000 and s = 1 it
        // starts at 1460 and is 540 high. It stays positive only while H is above 200 * s.
        painter.DrawHRTConclusion(QRectF(B.left(), B.top() + 0.7 * H + 60 * s, B.width(), 0.3 * H - 60 * s));
    });
}

long CPrintManager::PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT& chart, int centre, float speed, float gain)
{
    // Without hour records nothing reaches the page and the caller's chart keeps no area.
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;
    // Without a print info the origin is 0, 0, and the rectangle handed back is then simply in
    // page-image coordinates.
    const RECT origin = pInfo != nullptr ? pInfo->m_rectDraw : RECT{};
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleDC, [&](CReportPainterPlus& painter, const QRectF& body) {
        const float s = painter.m_scale;
        int weights[1] = {1};
        int gridLines[1] = {3};
        int ranges[2] = {0, 160};
        const TrendChartLayout layout{
            static_cast<int>(200 * s), static_cast<int>(50 * s), weights, 1, gridLines, ranges,
            ReportDrawsInColour(pInfo)};
        const std::string start = HourStartText(hours);
        painter.DrawTrendChart(QRectF(body.left(), body.top(), body.width(), 300 * s), layout,
                               TextStyle(25 * s, 15 * s, false), {JoinBandTitle(Rc(kHeartRateBandTitle))},
                               start.c_str(), kChartDC);
        const double t = body.top() + 310 * s;
        // The page image lies at the drawing rectangle's corner on the device.
        chart = RECT{origin.left + static_cast<int>(body.left()), origin.top + static_cast<int>(t),
                     origin.left + static_cast<int>(body.right()), origin.top + static_cast<int>(t + 600 * s)};
        const double top = t + 610 * s;
        painter.DrawDCStripAndConclusion(QRectF(body.left(), top, body.width(), body.bottom() - top), pInfo, centre,
                                         speed, gain);
    });
}

long CPrintManager::PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect)
{
    const RECT origin = pInfo != nullptr ? pInfo->m_rectDraw : RECT{};
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleFCG, [&](CReportPainterPlus&, const QRectF& body) {
        // Drawing inside the lambda uses page-image coordinates, but the caller draws on the
        // device, so the origin is added to all four edges. As in the direct version, the area
        // starts one row below the body's top.
        rect = RECT{origin.left + static_cast<int>(body.left()), origin.top + static_cast<int>(body.top() + 1),
                    origin.left + static_cast<int>(body.right()), origin.top + static_cast<int>(body.bottom())};
    });
}
