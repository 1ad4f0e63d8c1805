/*
 * Paints histograms, pies with legends and scatter plots into a given rectangle of a device
 * context. A histogram or scatter plot first takes its margins in millimetres, derives the plot
 * rectangle and the pixels per unit from them, and hands both to one method for the axes and one
 * for the data, so that ticks and data agree. Methods that change pen, brush or font hold a
 * DistributionSelection, which puts the caller's tools back on return. Device y grows downwards,
 * so values are subtracted from the bottom of the plot.
 */
#include <VelmoraAbpMajor/AbpDrawDistribution.h>

#include "AbpDrawParts.h"
#include "AbpReportTexts.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

// Keeps the pen, brush, font and text colour a distribution chart found selected.
class DistributionSelection {
public:
    explicit DistributionSelection(CDC* dc)
        : m_dc(dc), m_pen(dc->SelectPen(LogPen{})), m_brush(dc->SelectBrush(LogBrush{})), m_font(dc->CurrentFont())
    {
        // The current pen and brush could only be read by selecting default ones in their place,
        // so they are selected again at once and the constructor changes nothing.
        dc->SelectPen(m_pen);
        dc->SelectBrush(m_brush);
    }
    ~DistributionSelection()
    {
        m_dc->SelectPen(m_pen);
        m_dc->SelectBrush(m_brush);
        m_dc->SelectFont(m_font);
    }
    // A copy would select the old tools a second time when it ends, possibly in the middle of a
    // drawing.
    DistributionSelection(const DistributionSelection&) = delete;
    DistributionSelection& operator=(const DistributionSelection&) = delete;

private:
    // Not owned; it must stay valid until this object goes out of scope, because the destructor
    // still uses it.
    CDC* m_dc;
    LogPen m_pen;
    LogBrush m_brush;
    LogFont m_font;
};

void DistributionLine(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// A labelled tick under the x axis at x: 2 mm long, its label centred under it, `below` mm deep.
void DistributionXTick(CDC* dc, int x, int axisY, int mm, const QString& label, int below)
{
    DistributionLine(dc, x + 1, axisY, x + 1, axisY + 2 * mm);
    // The measure depends on the selected font, so the axis font has to be selected before any
    // tick is drawn.
    const SIZE size = abpdraw::Measure(dc, label);
    abpdraw::Text(dc, label, RECT{x - size.cx / 2, axisY + 2 * mm, x + size.cx / 2, axisY + below * mm + size.cy},
                     DT_CENTER);
}

// A labelled tick left of the y axis at y: 2 mm long, its label right-aligned before it.
void DistributionYTick(CDC* dc, int axisX, int y, int mm, const QString& label)
{
    DistributionLine(dc, axisX, y - 1, axisX - 2 * mm, y - 1);
    const SIZE size = abpdraw::Measure(dc, label);
    // The box ends at the outer end of the tick and at its height, so the label stands just above
    // the line of the tick.
    abpdraw::Text(dc, label, RECT{axisX - 2 * mm - size.cx, y - size.cy, axisX - 2 * mm, y},
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// The axes' pens: solid black of 1 and 2 pixels.
const LogPen kDistributionThin{PS_SOLID, 1, RGB(0, 0, 0)};
const LogPen kDistributionThick{PS_SOLID, 2, RGB(0, 0, 0)};

// The axes' labels: 12 points, normal weight, black.
void DistributionAxisFont(CAbpDrawBase& painter, CDC* dc)
{
    CFont font;
    painter.CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    dc->SelectFont(font);
    dc->SetTextColor(RGB(0, 0, 0));
}

// A chart's title: 14 points in the title colour, centred in `box`; the 14-point font stays
// selected and the text colour returns to black.
void DistributionTitle(CAbpDrawBase& painter, CDC* dc, const QString& title, RECT box)
{
    CFont font;
    painter.CreateScaledFont(dc, &font, 14, false, 0, kAbpChartFace);
    dc->SelectFont(font);
    dc->SetTextColor(kAbpTitleColour);
    abpdraw::Text(dc, title, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(RGB(0, 0, 0));
}

// The rectangle made square and centred: its longer side shrinks to the shorter one, split evenly.
RECT DistributionSquare(RECT s)
{
    // A rectangle of 300 by 200 loses 50 on the left and becomes 200 wide, which leaves 50 on the
    // right as well. Equal sides pass through the else branch unchanged.
    const int w = s.right - s.left, h = s.bottom - s.top;
    if (w > h) {
        s.left += (w - h) / 2;
        s.right = s.left + h;
    } else {
        s.top += (h - w) / 2;
        s.bottom = s.top + w;
    }
    return s;
}

}  // namespace

// --- histogram ---

void CAbpDrawHisto::DrawHistogram(CDC* dc, CRect area, int kind, const std::map<int, int>& bins, int maxPercent)
{
    using namespace abptexts;
    // xFrom and xTo are the first and last marked values of the x axis; low and high are the
    // limits where the bars change colour.
    struct Kind {
        unsigned title;
        int xFrom, xTo, low, high;
        const char* unit;
    };
    static constexpr Kind kinds[] = {{kSys, 90, 200, 90, 140, "mmHg"},
                                     {kDia, 60, 170, 60, 90, "mmHg"},
                                     {kMap, 70, 180, 70, 140, "mmHg"},
                                     {kHeartRate, 30, 240, 30, 240, "bpm"}};
    // An unknown kind is drawn as systolic instead of reading past the table.
    const Kind& k = kinds[(kind >= 0 && kind <= 3) ? kind : 0];
    // The axis ends at the next multiple of 20 above the tallest bar: 35 gives 40, and 40 gives
    // 60, which keeps room over the bar. The cap holds it at 100, where 100 itself would give 120.
    const int yMax = std::min(100, (maxPercent / 20) * 20 + 20);
    // The axis end is a multiple of 20, so both steps reach it exactly and the top line gets a
    // label.
    const int yStep = yMax <= 50 ? 10 : 20;
    const int mm = Millimetre(dc);

    DistributionSelection keep(dc);
    DistributionTitle(*this, dc, Text(k.title), RECT{area.left, area.bottom - 11 * mm, area.right, area.bottom - 3 * mm});

    // The bottom margin is twice the others because it holds the tick labels and, below them, the
    // title.
    const RECT plot{area.left + 11 * mm, area.top + 11 * mm, area.right - 11 * mm, area.bottom - 22 * mm};
    // This sign and the unit are written in the 14-point font that DistributionTitle leaves
    // selected.
    abpdraw::Text(dc, QStringLiteral("%"), RECT{plot.left - 5 * mm, area.top + mm, plot.left + 10 * mm, plot.top},
                     DT_CENTER);
    abpdraw::Text(dc, QString::fromLatin1(k.unit),
                     RECT{plot.right - 10 * mm, plot.bottom - 5 * mm, plot.right + 5 * mm, plot.bottom}, DT_CENTER);

    const float pxPerPercent = static_cast<float>(plot.bottom - plot.top) / static_cast<float>(yMax);
    // The extra 20 units give one bin of 10 before xFrom and one from xTo on. The systolic axis
    // thus spans 200 - 90 + 20 = 130 units.
    const float pxPerUnit = static_cast<float>(plot.right - plot.left) / static_cast<float>(k.xTo - k.xFrom + 20);
    // The axes come first, so that the bars cover the dashed grid lines and not the other way
    // round.
    DrawHistogramAxes(plot, dc, k.xFrom, k.xTo, pxPerUnit, yMax, yStep, pxPerPercent);
    DrawHistogramBars(dc, plot, k.xFrom, pxPerUnit, pxPerPercent, bins, k.low, k.high);
}

void CAbpDrawHisto::DrawHistogramAxes(CRect plot, CDC* dc, int xFrom, int xTo, float pxPerUnit, int yMax, int yStep,
                                      float pxPerPercent)
{
    const int mm = Millimetre(dc);
    DistributionSelection keep(dc);
    DistributionAxisFont(*this, dc);
    const LogPen dashed{PS_DASH, 1, RGB(0, 0, 0)};

    dc->SelectPen(kDistributionThick);
    DistributionLine(dc, plot.left, plot.bottom, plot.right, plot.bottom);
    dc->SelectPen(kDistributionThin);
    for (int i = 0;; ++i) {
        const int v = xFrom + 10 * i;
        // Values are moved right by one bin: on the systolic axis 90 lies 10 units from the left
        // edge and 200 lies 120 of 130.
        const int x = plot.left + static_cast<int>(pxPerUnit * static_cast<float>(v - xFrom + 10));
        if (x > plot.right - 2 || v > xTo)
            break;
        // Each second mark is labelled, and the first one too, to leave room for the text. The
        // systolic axis reads <90, 100, 120 and so on up to >200; the other marks get a short tick
        // of 1 mm.
        if (i % 2 == 1 || v == xFrom) {
            const QString label = (v == xFrom   ? QStringLiteral("<%1")
                                   : v == xTo ? QStringLiteral(">%1")
                                              : QStringLiteral("%1"))
                                      .arg(v);
            DistributionXTick(dc, x, plot.bottom, mm, label, 3);
        } else {
            DistributionLine(dc, x + 1, plot.bottom, x + 1, plot.bottom + mm);
        }
    }

    dc->SelectPen(kDistributionThick);
    DistributionLine(dc, plot.left, plot.bottom, plot.left, plot.top);
    dc->SelectPen(kDistributionThin);
    for (int k = 1;; ++k) {
        const int u = k * yStep;
        const int y = plot.bottom - static_cast<int>(static_cast<float>(k * yStep) * pxPerPercent);
        // The top line of the axis (u = yMax) lies on plot.top itself and is labelled too.
        if (y < plot.top || u > yMax || yStep <= 0)
            break;
        DistributionYTick(dc, plot.left, y, mm, QString::number(u));
        // The grid line uses the dashed pen, and the thin solid one is selected again for the next
        // tick.
        dc->SelectPen(dashed);
        DistributionLine(dc, plot.left, y - 1, plot.right, y - 1);
        dc->SelectPen(kDistributionThin);
    }
}

void CAbpDrawHisto::DrawHistogramBars(CDC* dc, CRect plot, int xFrom, float pxPerUnit, float pxPerPercent,
                                      const std::map<int, int>& bins, int lowThreshold, int highThreshold)
{
    // Half a millimetre is left free on each side of a bar, 2 pixels at 96 dpi, so neighbouring
    // bars stay apart.
    const int gap = static_cast<int>(std::ceil(5.0f * GetPixelsPerTenthMm(dc)));
    const int width = static_cast<int>(10.0f * pxPerUnit);
    for (const auto& [bin, percent] : bins) {
        // The key is the lower edge of a bin 10 units wide. A bin of 80 on the systolic axis
        // starts at the y axis itself, left of the <90 mark.
        const int x = plot.left + static_cast<int>(pxPerUnit * static_cast<float>(bin - xFrom + 10));
        // The lower limit belongs to the normal range and the upper one does not: with 90 and 140,
        // bin 80 is below, 90 to 130 are normal and 140 is above.
        const COLORREF colour = bin < lowThreshold    ? kAbpBelowColour
                                : bin < highThreshold ? kAbpNormalColour
                                                      : kAbpAboveColour;
        // The bar ends one pixel above plot.bottom, which leaves the axis line visible.
        dc->FillSolidRect(RECT{x + gap, plot.bottom - static_cast<int>(static_cast<float>(percent) * pxPerPercent),
                               x + width - gap, plot.bottom - 1},
                          colour);
    }
}

// --- pie ---

POINT CAbpDrawPie::GetPiePoint(CRect square, int degrees, bool toLabel)
{
    // Brings any angle into 0 to 359: -90 becomes 359 - 89 = 270, 450 becomes 90 and 360 becomes
    // 0. The wider type keeps the negation of the smallest int from overflowing.
    int angle = degrees;
    if (angle < 0)
        angle = 359 - static_cast<int>((-static_cast<long long>(angle) - 1) % 360);
    else if (angle >= 360)
        angle = (angle - 360) % 360;
    const double rad = angleScale * angle / 180.0;
    // Labels sit at three fifths of the radius, inside their sector.
    double r = (square.bottom - square.top) / 2;
    if (toLabel)
        r = r * 3 / 5;
    // Sine for x and cosine for y make the angles run clockwise from the top: 0 is the top point
    // and 90 the right one.
    const int x = static_cast<int>(std::sin(rad) * r + (square.left + square.right) / 2);
    const int y = static_cast<int>((square.top + square.bottom) / 2 - r * std::cos(rad));
    return POINT{x, y};
}

void CAbpDrawPie::DrawPie(CDC* dc, CRect area, float abovePercent, float normalPercent, float belowPercent)
{
    const int inset = static_cast<int>(std::ceil(50.0f * GetPixelsPerTenthMm(dc)));
    const RECT s = DistributionSquare(RECT{area.left + inset, area.top + inset, area.right - inset, area.bottom - inset});

    DistributionSelection keep(dc);
    dc->SelectPen(LogPen{PS_NULL, 0, 0});
    dc->SelectBrush(LogBrush{BS_SOLID, kAbpNormalColour, 0});
    // The whole disc is painted in the normal colour first. The sector angles are whole degrees
    // and need not add up to 360, so a sliver left open shows this colour and not the background.
    dc->Ellipse(s.left, s.top, s.right, s.bottom);
    CFont font;
    CreateScaledFont(dc, &font, fontSize, true, 0, kAbpChartFace);
    dc->SelectFont(font);

    struct Sector {
        float percent;
        int angle;
        COLORREF colour;
    };
    // The sectors follow each other clockwise from the top in this order: above, below, normal. A
    // share of 25 percent becomes 90 degrees.
    const Sector sectors[3] = {
        {abovePercent, abpdraw::Pixel(static_cast<double>(abovePercent) * 360 / 100), kAbpAboveColour},
        {belowPercent, abpdraw::Pixel(static_cast<double>(belowPercent) * 360 / 100), kAbpBelowColour},
        {normalPercent, abpdraw::Pixel(static_cast<double>(normalPercent) * 360 / 100), kAbpNormalColour},
    };
    int start = 0;
    for (const Sector& sector : sectors) {
        // An empty sector has to be skipped here, because its two equal end points would be taken
        // for a full circle below.
        if (sector.angle == 0)
            continue;
        const int end = start + sector.angle;
        const POINT from = GetPiePoint(s, start, false);
        const POINT to = GetPiePoint(s, end, false);
        dc->SelectBrush(LogBrush{BS_SOLID, sector.colour, 0});
        // A share of 100 percent runs from 0 to 360, which GetPiePoint maps to the same point, so
        // the full disc is drawn instead. Otherwise the end point is passed first: like GDI's Pie,
        // the call draws counterclockwise, while the sectors advance clockwise.
        if (from.x == to.x && from.y == to.y)
            dc->Ellipse(s.left, s.top, s.right, s.bottom);
        else
            dc->Pie(s.left, s.top, s.right, s.bottom, to.x, to.y, from.x, from.y);
        start = end;
    }
    dc->SetTextColor(RGB(255, 255, 255));
    // The labels get a second pass, since a sector painted later could otherwise cover the label
    // of an earlier one.
    start = 0;
    // The centring below works from the top left corner of the text. The old alignment is put back
    // by hand because DistributionSelection does not hold it.
    const uint32_t align = dc->SetTextAlign(TA_LEFT | TA_TOP);
    for (const Sector& sector : sectors) {
        if (sector.angle == 0)
            continue;
        // Half the angle is taken off the sector's end to find its middle: a sector from 0 to 90
        // has its label at 45 degrees.
        const POINT at = GetPiePoint(s, start + sector.angle - sector.angle / 2, true);
        const QString label = abptexts::Code("%.1f%%", {static_cast<double>(sector.percent)});
        const SIZE size = dc->GetTextExtent(label);
        dc->TextOut(at.x - size.cx / 2, at.y - size.cy / 2, label);
        start += sector.angle;
    }
    dc->SetTextAlign(align);
}

void CAbpDrawPie::DrawPieLegend(CRect area, CDC* dc, const QString& title, int upper, int lower, int upper2, int lower2)
{
    const int mm = Millimetre(dc);
    DistributionSelection keep(dc);
    CFont font;
    CreateScaledFont(dc, &font, fontSize, false, 0, kAbpChartFace);
    dc->SelectFont(font);
    // Four equal rows: the title and one for each of the three ranges.
    const int h = (area.bottom - area.top) / 4;
    dc->SetTextColor(kAbpTitleColour);
    abpdraw::Text(dc, title, RECT{area.left, area.top, area.right, area.top + h},
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(RGB(0, 0, 0));

    const QString rows[3] = {
        abptexts::Text(abptexts::kNormal),
        upper2 == -1 ? abptexts::Code(" ≥ %d mmHg", {upper}) : abptexts::Code(" ≥ %d/%d mmHg", {upper, upper2}),
        lower2 == -1 ? abptexts::Code(" ≤ %d mmHg", {lower}) : abptexts::Code(" ≤ %d/%d mmHg", {lower, lower2}),
    };
    // Must keep the order of rows, as one index picks both the text and its colour.
    const COLORREF colours[3] = {kAbpNormalColour, kAbpAboveColour, kAbpBelowColour};
    for (int i = 0; i < 3; ++i) {
        const int rowTop = area.top + (i + 1) * h;
        RECT swatch{area.left, rowTop, area.left + 10 * mm, rowTop + 8 * mm};
        // The colour box is 8 mm high and centred in its row, or fills the row when that is lower.
        // With 4 pixels per mm and rows of 50 pixels it is 32 high and starts 9 below the row's
        // top.
        if (8 * mm >= h) {
            swatch.bottom = rowTop + h;
        } else {
            swatch.top = rowTop + (h - 8 * mm) / 2;
            swatch.bottom = swatch.top + 8 * mm;
        }
        dc->FillSolidRect(swatch, colours[i]);
        // The text shares the top and bottom of the colour box, so the two are centred on the same
        // line.
        abpdraw::Text(dc, rows[i], RECT{area.left + 12 * mm, swatch.top, area.right, swatch.bottom},
                         DT_VCENTER | DT_SINGLELINE);
    }
}

// --- scatter ---

void CAbpDrawPoint::DrawScatter(CDC* dc, CRect area, int kind, const std::vector<SPointData>& points, bool drawLine,
                                float slope, float intercept)
{
    using namespace abptexts;
    struct Kind {
        unsigned title;
        const char* x;
        const char* y;
        int xMax, yMax;
    };
    static constexpr Kind kinds[] = {{kPsScatter, "PSi", "PSi+1", 300, 300},
                                     {kPdScatter, "PDi", "PDi+1", 200, 200},
                                     {kPsPdScatter, "PSi", "PDi", 300, 300},
                                     {kPsHrScatter, "HRi", "PSi", 300, 300}};
    // An unknown kind falls back to the first entry.
    const Kind& k = kinds[(kind >= 0 && kind <= 3) ? kind : 0];
    const int mm = Millimetre(dc);

    DistributionSelection keep(dc);
    DistributionTitle(*this, dc, Text(k.title), RECT{area.left, area.top, area.right, area.top + 10 * mm});

    // In each entry of the table both axes end at the same value, so the square plot gives them
    // one scale and a slope of 1 appears at 45 degrees.
    const RECT plot =
        DistributionSquare(RECT{area.left + 10 * mm, area.top + 10 * mm, area.right - 10 * mm, area.bottom - 8 * mm});
    abpdraw::Text(dc, QString::fromLatin1(k.y), RECT{plot.left - 5 * mm, plot.top - 10 * mm, plot.left + 10 * mm,
                                                        plot.top - 2 * mm},
                     DT_CENTER);
    abpdraw::Text(dc, QString::fromLatin1(k.x),
                     RECT{plot.right - 5 * mm, plot.bottom - 5 * mm, plot.right + 5 * mm, plot.bottom}, DT_CENTER);
    // Five pixels are held back so that the largest value falls inside the end of the axis. A plot
    // of 505 pixels and a maximum of 300 give 500 / 300, so a value of 150 lies 250 pixels from
    // the axis.
    const float pxPerUnitX = static_cast<float>(plot.right - plot.left - 5) / static_cast<float>(k.xMax);
    const float pxPerUnitY = static_cast<float>(plot.bottom - plot.top - 5) / static_cast<float>(k.yMax);
    // The axes are drawn before the points, so circles near the edge lie on top of them.
    DrawScatterAxes(plot, dc, k.xMax, pxPerUnitX, k.yMax, pxPerUnitY);
    DrawScatterPoints(points, plot, dc, pxPerUnitX, pxPerUnitY, drawLine, slope, intercept);
}

void CAbpDrawPoint::DrawScatterAxes(CRect plot, CDC* dc, int xMax, float pxPerUnitX, int yMax, float pxPerUnitY)
{
    const int mm = Millimetre(dc);
    DistributionSelection keep(dc);
    DistributionAxisFont(*this, dc);

    dc->SelectPen(kDistributionThick);
    DistributionLine(dc, plot.left, plot.bottom, plot.right, plot.bottom);
    dc->SelectPen(kDistributionThin);
    // Marks stand at each 50, and those at odd k carry a label: 100, 200 and, on the longer axes,
    // 300. There is none at 0.
    for (int k = 0, v = 50; v <= xMax; ++k, v += 50) {
        const int x = plot.left + static_cast<int>(pxPerUnitX * static_cast<float>(v));
        if (k % 2 == 1) {
            DistributionXTick(dc, x, plot.bottom, mm, QString::number(v), 4);
        } else {
            DistributionLine(dc, x + 1, plot.bottom, x + 1, plot.bottom + mm);
        }
    }
    dc->SelectPen(kDistributionThick);
    DistributionLine(dc, plot.left, plot.bottom, plot.left, plot.top);
    dc->SelectPen(kDistributionThin);
    // Same rhythm as on the x axis, with the offset taken from the bottom.
    for (int k = 0, v = 50; v <= yMax; ++k, v += 50) {
        const int y = plot.bottom - static_cast<int>(pxPerUnitY * static_cast<float>(v));
        if (k % 2 == 1) {
            DistributionYTick(dc, plot.left, y, mm, QString::number(v));
        } else {
            DistributionLine(dc, plot.left, y - 1, plot.left - mm, y - 1);
        }
    }
}

void CAbpDrawPoint::DrawScatterPoints(const std::vector<SPointData>& points, CRect plot, CDC* dc, float pxPerUnitX,
                                      float pxPerUnitY, bool drawLine, float slope, float intercept)
{
    DistributionSelection keep(dc);
    dc->SelectPen(LogPen{PS_SOLID, 1, RGB(255, 0, 0)});
    for (const SPointData& p : points) {
        const int cx = abpdraw::Pixel(std::ceil(static_cast<float>(p.x) * pxPerUnitX));
        const int cy = abpdraw::Pixel(std::ceil(static_cast<float>(p.y) * pxPerUnitY));
        // The box around the point, with y turned over; radius is in pixels and does not grow with
        // the device resolution.
        const RECT c{plot.left + cx - radius, plot.bottom - cy - radius, plot.left + cx + radius,
                     plot.bottom - cy + radius};
        // A point is drawn as long as its box touches the plot. With the 505-pixel plot above, a
        // value of 320 lies at 534 and is left out.
        if (c.left <= plot.right && c.top <= plot.bottom && c.right >= plot.left && c.bottom >= plot.top)
            dc->Ellipse(c.left, c.top, c.right, c.bottom);
    }
    // A case without a regression (slope "no value") has no line to draw.
    if (!drawLine || slope == kAbpNoValueF)
        return;
    // The line is drawn from x = 50 to x = 250, and its y values are rounded up to whole units
    // before scaling. A slope of 0.5 and an intercept of 10 give 35 and 135.
    const int y1 = abpdraw::Pixel(std::ceil(slope * 50 + intercept));
    const int y2 = abpdraw::Pixel(std::ceil(slope * 250 + intercept));
    const int yEnd = plot.bottom - abpdraw::Pixel(std::ceil(pxPerUnitY * static_cast<float>(y2)));
    // If the right end would lie at or above the upper edge of the device surface, no line is
    // drawn at all.
    if (yEnd <= 0)
        return;
    dc->SelectPen(LogPen{PS_SOLID, 2, RGB(0, 0, 0)});
    DistributionLine(dc, plot.left + static_cast<int>(std::ceil(pxPerUnitX * 50)),
                     plot.bottom - abpdraw::Pixel(std::ceil(pxPerUnitY * static_cast<float>(y1))),
                     plot.left + static_cast<int>(std::ceil(pxPerUnitX * 250)), yEnd);
}
