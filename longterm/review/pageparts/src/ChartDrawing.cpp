/*
 * Supplies the drawing pieces shared by the day charts: fonts, caption, axes, grid and selection
 * band, plus the case's start time and sample rate. Positions are built up as fractional pixel
 * sums from a step and a scale, and cut to whole pixels only when drawn. The axes, grid and band
 * helpers put back the pens they select, but DrawCaption leaves its font and colours set for the
 * drawing that follows.
 */
#include <HolterPageParts/ChartDrawing.h>

#include <HolterCases/PatientManager.h>

#include <HolterPageParts/ReviewCharts.h>

#include <algorithm>

using namespace platform::ui;

namespace holter_review::charts {

LogFont PointFont(const DeviceContext& dc, double points, int weight, const QString& face)
{
    LogFont font;
    font.Height = FontHeightForPoints(points, dc.GetDeviceCaps(LOGPIXELSY));
    font.Weight = weight;
    font.Face = face;
    return font;
}

ChartFonts DrawCaption(DeviceContext* dc, const QString& caption, const QString& face)
{
    ChartFonts fonts{PointFont(*dc, 10, FW_SEMIBOLD, face), PointFont(*dc, 8, FW_SEMIBOLD, face), {}};
    // The small font stays selected after the return. The caller gets the previous one in old and
    // needs it to restore the context.
    fonts.old = dc->SelectFont(fonts.small);
    dc->SetTextColor(kBlack);
    dc->SetBkColor(kWhite);
    dc->SetBkMode(OPAQUE);
    dc->TextOut(0, 0, caption);
    return fonts;
}

COLORREF ThemePageColour()
{
    // Both software themes (0 and 1; any other value reads as 0) use the light page colour.
    return kPageColour;
}

QString BeginTimePlus(int64_t ms, const char* format)
{
    CVelmoraDateTime time;
    CPatientManager::GetPatientInInstance()->GetBeginTime(time);
    // A recording begun at 22:15:00 with ms 3600000 and format "%H:%M" gives "23:15".
    time.AddMilliSecond(ms);
    return QString::fromStdString(time.Format(format, nullptr));
}

int CaseSampleRate()
{
    return CPatientManager::GetPatientInInstance()->GetSampleRate();
}

void DrawDayAxes(DeviceContext* dc, RECT f, int xStep, float xScale, int yMin, int yStep, float yScale, bool shifted)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kAxisColour));
    const COLORREF oldText = dc->SetTextColor(kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(f, kWhite);
    dc->MoveTo(f.left, f.bottom);
    dc->LineTo(f.right, f.bottom);

    const bool every = LabelEveryHour(f.right - f.left, dc->GetTextExtent(QStringLiteral("00:00")).cx);
    const float tickStep = static_cast<float>(xStep) * xScale;
    if (tickStep > 0) {
        float sum = 0;
        for (int k = 1;; ++k) {
            // Summing the float step keeps the fraction that a whole-pixel step would lose. With
            // xStep 60 and xScale 0.5 ticks fall every 30 pixels; on a 600 pixel frame the last is
            // at 570, because 600 lies within 5 pixels of the right edge.
            sum += tickStep;
            const int x = f.left + static_cast<int>(sum);
            if (x > f.right - 5)
                break;
            const int tx = shifted ? x + 1 : x;
            dc->MoveTo(tx, f.bottom);
            dc->LineTo(tx, f.bottom + 3);
            // When not every tick is labelled, the odd ones are: 1, 3, 5 and so on.
            if (every || k % 2 == 1) {
                RECT box{x - 20, f.bottom + 3, x + 20, f.bottom + 20};
                // xStep is in minutes, so 60000 turns it into milliseconds; widening k first keeps
                // the product out of int range limits.
                dc->DrawText(BeginTimePlus(static_cast<int64_t>(k) * xStep * 60000, "%H:%M"), box,
                             DT_CENTER | DT_SINGLELINE);
            }
        }
    }

    dc->MoveTo(f.left, f.bottom);
    dc->LineTo(f.left, f.top);
    const std::vector<int> labels = ValueLabels(yMin, yStep, yScale, f.bottom, f.top);
    float sum = 0;
    for (size_t k = 0; k < labels.size(); ++k) {
        const int y = f.bottom - static_cast<int>(sum);
        // The sum advances after y is taken, so the first label sits on the bottom line.
        sum += static_cast<float>(yStep) * yScale;
        const int ty = shifted ? y - 1 : y;
        dc->MoveTo(f.left, ty);
        dc->LineTo(f.left - 3, ty);
        const QString text = QString::asprintf("%d", labels[k]);
        if (shifted) {
            RECT box{f.left - 30, y - 10, f.left - 3, y + 10};
            dc->DrawText(text, box, DT_RIGHT | DT_TOP | DT_SINGLELINE);
        } else {
            RECT box{f.left - 30, y - 10, f.left - 3, y};
            dc->DrawText(text, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectPen(oldPen);
}

void DrawDayGrid(DeviceContext* dc, RECT p, int xStep, float xScale, int yStep, float yScale)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_DOT, kGridColour));
    const float dx = static_cast<float>(xStep) * xScale;
    if (dx > 0) {
        float sum = dx;
        // A step of 2.5 pixels puts lines at 2, 5, 7 and 10. A line exactly on the right edge is
        // still drawn. The check on dx above is what lets this loop end.
        for (int x = p.left + static_cast<int>(sum); x <= p.right; sum += dx, x = p.left + static_cast<int>(sum)) {
            dc->MoveTo(x, p.bottom);
            dc->LineTo(x, p.top);
        }
    }
    const float dy = static_cast<float>(yStep) * yScale;
    if (dy > 0) {
        float sum = dy;
        for (int y = p.bottom - static_cast<int>(sum); y >= p.top; sum += dy, y = p.bottom - static_cast<int>(sum)) {
            dc->MoveTo(p.left, y);
            dc->LineTo(p.right, y);
        }
    }
    dc->SelectPen(oldPen);
}

void DrawDayBand(DeviceContext* dc, RECT p, int x1, int x2)
{
    // A rectangle with equal sides fills nothing, so a band without width is drawn as a line.
    if (x1 == x2) {
        const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kBandColour));
        dc->MoveTo(x1, p.top);
        dc->LineTo(x1, p.bottom);
        dc->SelectPen(oldPen);
        return;
    }
    // The ends may come in either order, as from a drag to the left.
    dc->FillSolidRect(RECT{std::min(x1, x2), p.top, std::max(x1, x2), p.bottom}, kBandColour);
}

}  // namespace holter_review::charts
