// The HRV 3-D spectrum page of the direct-drawing page set: the spectra of every 5-minute segment
// of the day stacked along a rising 24-hour axis in an oblique projection, nearer spectra
// covering what lies behind them.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>

#include <platform/ui/DeviceContext.h>

#include "PageParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr unsigned kHrv3DTitle3D = 49527;
constexpr unsigned kFirstTitle = 49581;
// This code titles the right-hand column, which draws the AR spectra; kFirstTitle goes with the
// Welch column on the left.
constexpr unsigned kSecondTitle = 49585;
// A day of 5-minute segments, and the angle of the time axis (75 degrees with pi as 3.1415).
constexpr int kHrv3DDaySegments = 288;
constexpr float kHrv3DAxisAngle = 1.3089583f;

// The position in the vector is the segment's place on the time axis, counted from the start of
// the recording, and callers dereference each pointer without testing it.
std::vector<HHRV_Out_Parameter*> Hrv3DSegmentResults()
{
    return ContainerRecords(report_data::Accessor()->GetPSDValue());
}

// A nonzero which selects Welch and zero selects AR. The reference points into result, so it lasts
// only as long as that record.
const HHRV_Spectrum_para& Hrv3DSpectrum(const HHRV_Out_Parameter& result, int which)
{
    return which != 0 ? result.Fredomain.Welch : result.Fredomain.AR;
}

}  // namespace

// Draws the front axes and the slanted time axis, then hands the geometry to DrawSpectrumWaterfall
// through its arguments: column keeps the front plot's left and right but the full height of the
// time axis, pair[0] is the rightward lean over the day, and pair[1] is the front plot's height.
long CReportPainter::DrawSpectrum3DAxes(RECT& column, const ChartAxes& axes, const TrendChartFonts& fonts, int pair[2],
                                        const std::string& title, float angle)
{
    CDC* dc = m_pDC;
    if (dc == nullptr) return 0;
    column.top += Px(20);
    column.bottom -= Px(20);
    const LogFont oldFont = dc->CurrentFont();
    if (fonts.TitleFont != nullptr) dc->SelectFont(*fonts.TitleFont);
    RECT titleRect = column;
    dc->DrawText(QString::fromStdString(title), titleRect, DT_CENTER | DT_NOPREFIX);
    RECT measured = column;
    dc->DrawText(QString::fromStdString(title), measured, DT_CENTER | DT_CALCRECT | DT_NOPREFIX);
    // The 400 matches the starting height of the front plot. The baseline of segment 287 lies on
    // column.top, so its curve needs this room above the column.
    column.top += (measured.bottom - measured.top) + Px(400);
    // The column height serves as the slanted length: 1000 units at 75 degrees lean right by about
    // 258.9, stored as 258 in pair[0].
    const float depth = std::cos(angle) * static_cast<float>(column.bottom - column.top);

    RECT plot{column.left, column.bottom - Px(400), column.right - static_cast<int>(depth + Px(100)), column.bottom};
    const LogBrush brush{BS_SOLID, RGB(0, 0, 0), 0};
    DrawChartAxes(&plot, "", &axes, fonts.TitleFont, fonts.ScaleFont, &brush, 0);
    pair[0] = static_cast<int>(depth);
    pair[1] = plot.bottom - plot.top;
    column = RECT{plot.left, column.top, plot.right, plot.bottom};

    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(2), RGB(0, 0, 0)});
    dc->MoveTo(plot.right, plot.bottom);
    dc->LineTo(plot.right + static_cast<int>(std::ceil(depth)), column.top);

    int hour = 0, minute = 0;
    // Both numbers must parse, otherwise the labels start from 00:00; "08-30" gives 8 and 30,
    // while "08" alone resets the hour too.
    if (std::sscanf(report_data::Accessor()->GetBeginTime().c_str(), "%d-%d", &hour, &minute) != 2)
        hour = minute = 0;
    if (fonts.ScaleFont != nullptr) dc->SelectFont(*fonts.ScaleFont);
    const int height = column.bottom - column.top;
    for (int q = 0; q <= 24; ++q) {
        // Multiplying before dividing keeps the rounding error from growing with q: at height
        // 1000, q = 6 gives 250, where 6 * (1000 / 24) would give 246.
        const int y = column.bottom - q * height / 24;
        const int x = plot.right + Px(20) + static_cast<int>(static_cast<float>(q) * depth / 24);
        dc->MoveTo(x - Px(20), y);
        dc->LineTo(x, y);
        RECT label{x, y - height / 24, x + Px(100), y + height / 24};
        dc->DrawText(QString::fromStdString(FormatTextChecked(0, "%02d:%02d", "%02d:%02d", {(hour + q) % 24, minute})),
                     label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    return 0;
}

// Paints from back to front. Each curve piece first whites out the area between itself and the
// baseline behind it, then draws its line. Returns 1 when there are no results.
long CReportPainter::DrawSpectrumWaterfall(const RECT& column, const std::vector<HHRV_Out_Parameter*>& results,
                                           int which, const LogPen& pen, const int pair[2], const ChartAxes& axes)
{
    if (results.empty()) return 1;
    CDC* dc = m_pDC;
    // Both axis spans are divisors below, so an empty or reversed range stops here.
    if (dc == nullptr || axes.XMax <= axes.XMin || axes.YMax <= axes.YMin) return 0;
    // Segments past a day would stand above the column; they are left out.
    const int n = std::min(static_cast<int>(results.size()), kHrv3DDaySegments);
    const float xstep = static_cast<float>(pair[0]) / kHrv3DDaySegments;
    const float ystep = static_cast<float>(column.bottom - column.top) / kHrv3DDaySegments;
    const float sx = static_cast<float>(column.right - column.left) / (axes.XMax - axes.XMin);
    // The power scale uses the front plot's height from pair[1], because column now spans the
    // whole time axis.
    const float sy = static_cast<float>(pair[1]) / (axes.YMax - axes.YMin);
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_SOLID, RGB(0xFF, 0xFF, 0xFF), 0});
    const LogPen oldPen = dc->SelectPen(pen);
    const LogPen noPen{PS_NULL, 0, 0};
    // From the farthest segment to the nearest (segment 0 included), so nearer ones cover.
    for (int l = n - 1; l >= 0; --l) {
        const HHRV_Spectrum_para& s = Hrv3DSpectrum(*results[static_cast<size_t>(l)], which);
        // The cap keeps reads inside the stored points; a count of 1 or less draws nothing, as a
        // piece needs two points.
        const int count = std::min(s.Count, kHrvSpectrumPoints);
        // With a column 576 high, ystep is 2: segment 0 sits 2 above column.bottom and segment 287
        // exactly on column.top.
        const float base = static_cast<float>(column.top) + static_cast<float>(kHrv3DDaySegments - 1 - l) * ystep;
        // This is the baseline of the next farther segment, l + 1.
        const float back = base - ystep;
        const float shift = static_cast<float>(l) * xstep;
        auto x = [&](int j) { return s.Freq[j] * sx + static_cast<float>(column.left) + shift; };
        auto y = [&](int j) { return base - s.PSD[j] * sy; };
        for (int j = 1; j < count; ++j) {
            const float x0 = x(j - 1), y0 = y(j - 1), x1 = x(j), y1 = y(j);
            // The farthest segment has nothing behind it to cover, and a piece whose right end
            // stays at or below the back line is drawn without a mask.
            if (l < n - 1 && y1 < back) {
                POINT hidden[4]{};
                int corners = 0;
                if (y0 >= back) {
                    // Where the piece crosses the back line.
                    const float t = (y0 - back) / (y0 - y1);
                    hidden[corners++] = POINT{static_cast<int>(x0 + t * (x1 - x0)), static_cast<int>(back)};
                } else {
                    hidden[corners++] = POINT{static_cast<int>(x0), static_cast<int>(back)};
                    hidden[corners++] = POINT{static_cast<int>(x0), static_cast<int>(y0)};
                }
                hidden[corners++] = POINT{static_cast<int>(x1), static_cast<int>(y1)};
                hidden[corners++] = POINT{static_cast<int>(x1), static_cast<int>(back)};
                dc->SelectPen(noPen);
                dc->Polygon(hidden, corners);
                dc->SelectPen(pen);
            }
            // The line follows the mask, since the white polygon would otherwise cover it.
            dc->MoveTo(static_cast<int>(x0), static_cast<int>(y0));
            dc->LineTo(static_cast<int>(x1), static_cast<int>(y1));
        }
    }
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    return 0;
}

// Each column has one power scale for its whole stack, so heights compare between segments but not
// between the two columns.
long CReportPainter::DrawSpectrum3D(const RECT& content, const CPrintInfo* pInfo)
{
    const std::vector<HHRV_Out_Parameter*> results = Hrv3DSegmentResults();
    if (results.empty() || m_pDC == nullptr) return 1;
    float max1 = 0, max2 = 0;
    // The maxima run over every result, including those past the 288 that the waterfall draws.
    for (const HHRV_Out_Parameter* r : results) {
        max1 = std::max(max1, r->Fredomain.Welch.PSDMax);
        max2 = std::max(max2, r->Fredomain.AR.PSDMax);
    }
    const LogPen pen{PS_SOLID, PenWidth(1), ReportDrawsInColour(pInfo) ? RGB(0, 0, 0xFF) : RGB(0, 0, 0)};
    PageFont title(m_pDC, 5, false);
    PageFont scale(m_pDC, 4, false);
    const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
    const int middle = content.left + (content.right - content.left) / 2;
    // The largest value, the title and which must describe the same spectrum in each row: max1 and
    // which 1 are Welch, max2 and which 0 are AR.
    const struct {
        RECT column;
        float largest;
        unsigned title;
        int which;
    } columns[] = {{RECT{content.left, content.top, middle, content.bottom}, max1, kFirstTitle, 1},
                   {RECT{middle, content.top, content.right, content.bottom}, max2, kSecondTitle, 0}};
    for (const auto& c : columns) {
        // A working copy, because DrawSpectrum3DAxes rewrites it; the waterfall must then receive
        // that rewritten rectangle together with the filled pair.
        RECT column = c.column;
        const ChartAxes axes = SpectrumAxes(c.largest);
        int pair[2] = {0, 0};
        DrawSpectrum3DAxes(column, axes, fonts, pair, Rc(c.title), kHrv3DAxisAngle);
        DrawSpectrumWaterfall(column, results, c.which, pen, pair, axes);
    }
    return 0;
}

long CHolterReportGDI::PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int fromView)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid()) return 0;
    // Transparent text leaves the drawing beneath the labels visible instead of painting a
    // background box over it.
    pDC->SetBkMode(TRANSPARENT);
    RECT C = pInfo->m_rectDraw;
    painter.DrawPageFrame(C, report_data::Accessor()->GetHospitalName() + "\n" + Rc(kHrv3DTitle3D), pInfo,
                          fromView != 0 ? kFramePatientBlock | kFrameSecondLabel : kFramePatientBlock);
    painter.DrawSpectrum3D(C, pInfo);
    return 0;
}
