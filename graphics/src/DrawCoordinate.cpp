// Chart axes of the painter: titles, labelled x and y axes with arrowheads.
#include "DrawBase.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace ecgcanvas {

CDrawCoordinate::~CDrawCoordinate() = default;

// The pen is 0.2 mm wide, and the arrowhead scales with it. The flat cap stops the line exactly at
// its end point, and the head reaches one pen width beyond.
void CDrawCoordinate::DrawAxis(QPainter* p, QPointF from, QPointF to) {
    const float w = 2.0f * s_;
    QPen pen(Qt::black, double(w));
    pen.setCapStyle(Qt::FlatCap);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(pen);
    p->drawLine(from, to);
    // Arrowhead end cap in pen widths: (0,0)-(-1,-1), (0,1)-(-1,-1), (0,1)-(1,-1), (0,0)-(1,-1),
    // with y pointing out of the line's end.
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // A line of no length has no direction, and dividing by len would fail.
    if (len > 0) {
        // u points along the line and n is u turned by a right angle. For a line going straight up
        // with w = 2, at(-1, -1) lies 2 pixels left of the tip and 2 below it.
        const QPointF u = d / len, n(-u.y(), u.x());
        auto at = [&](double x, double y) { return to + n * (x * w) + u * (y * w); };
        const QLineF strokes[4] = {{at(0, 0), at(-1, -1)}, {at(0, 1), at(-1, -1)}, {at(0, 1), at(1, -1)}, {at(0, 0), at(1, -1)}};
        p->drawLines(strokes, 4);
    }
    p->restore();
}

// On entry plot is the whole chart area; on return it is the inner area the labels span. The
// result packs the label spacing, y in the high half and x in the low half. The first title heads
// the chart; the optional second and third name the x and y axes.
int CDrawCoordinate::ChartAxes(RECT* plot, const std::vector<std::u16string>* titles,
                               const std::vector<std::u16string>* xLabels, const std::vector<std::u16string>* yLabels,
                               const SFontSpec* titleFont, const SFontSpec* labelFont) {
    if (!plot || !titles || titles->empty() || !xLabels || !yLabels) return 0;
    Paint p(*this);
    // With no surface to draw on, the measuring and the returned geometry still go ahead.
    QPainter* painter = p ? &*p : nullptr;
    // Zeroed because TextInRect does not write the box for an empty title, whose height then
    // counts as 0.
    RECT titleBox{};
    TextInRect(painter, *plot, (*titles)[0].c_str(), titleFont, kTextNoWrap, COLORREF(-1), &titleBox);
    int W = 0;
    for (const auto& label : *yLabels) {
        if (label.empty()) continue;
        RECT m{};
        TextInRect(painter, *plot, label.c_str(), labelFont, kTextNoWrap, COLORREF(-1), &m);
        W = std::max(W, int(m.right - m.left));
    }
    // The first x label that is not empty stands for the height of them all. It is measured
    // bottom-aligned, so xBottom also marks the lower edge of the label band.
    int xTop = 0, xBottom = 0;
    for (const auto& label : *xLabels) {
        if (label.empty()) continue;
        RECT m{};
        TextInRect(painter, *plot, label.c_str(), labelFont, kTextNoWrap | kTextBottom, COLORREF(-1), &m);
        xTop = m.top;
        xBottom = m.bottom;
        break;
    }
    const int X = xBottom - xTop;
    const int titleHeight = titleBox.bottom - titleBox.top;
    const int oldTop = plot->top;
    // With W = 30, X = 20 and a title height of 25, an area of (0, 0, 600, 400) shrinks to (45,
    // 50, 600, 370). Since left has already moved, the title is centred over the plot and not over
    // the whole area.
    plot->left += int(1.5 * W);
    plot->bottom -= int(1.5 * X);
    plot->top += 2 * titleHeight;
    TextInRect(painter, RECT{plot->left, oldTop, plot->right, oldTop + 2 * titleHeight}, (*titles)[0].c_str(),
               titleFont, kTextCentre | kTextVCentre, 0xFF0000, nullptr);

    const int nx = int(xLabels->size()), ny = int(yLabels->size());
    // Continuing the example, 6 x labels give gx = (600 - 45 - 30) / 5 = 105 and 5 y labels give
    // gy = (370 - 50 - 20) / 4 = 75. The lower bound of 1 avoids dividing by zero for a single
    // label or none.
    const int gx = (plot->right - plot->left - W) / std::max(nx - 1, 1);
    const int gy = (plot->bottom - plot->top - X) / std::max(ny - 1, 1);
    // Half a millimetre in whole pixels, but at least 2: at 96 dpi 1.89 truncates to 1 and is
    // raised to 2.
    const float T = std::max(std::trunc(5.0f * s_), 2.0f);

    if (painter) {
        const int left = plot->left, bottom = plot->bottom, right = plot->right, top = plot->top;
        QPen tick(Qt::black, double(2.0f * s_));
        tick.setCapStyle(Qt::FlatCap);
        // x axis
        DrawAxis(painter, QPointF(left, bottom), QPointF(right, bottom));
        // Each box is two steps wide with its tick at the middle, so the first tick falls on the y
        // axis.
        RECT box{left - gx, bottom, left + gx, xBottom};
        for (const auto& label : *xLabels) {
            const float cx = float(box.left + box.right) / 2.0f;
            painter->setPen(tick);
            painter->drawLine(QPointF(cx, box.top), QPointF(cx, box.top + T));
            TextInRect(painter, box, label.c_str(), labelFont, kTextCentre | kTextVCentre | kTextNoWrap, 0, nullptr);
            box.left += gx;
            box.right += gx;
        }
        if (titles->size() > 1) {
            const RECT end{right - gx, bottom, right + gx, xBottom};
            TextInRect(painter, end, (*titles)[1].c_str(), labelFont, kTextCentre | kTextVCentre | kTextNoWrap, 0, nullptr);
        }
        // y axis
        DrawAxis(painter, QPointF(left, bottom), QPointF(left, top));
        const int labelWidth = int(1.5 * W);
        // The first y label sits level with the x axis, and the boxes move up from there.
        box = RECT{left - labelWidth, bottom - gy, left, bottom + gy};
        for (const auto& label : *yLabels) {
            const float cy = float(box.top + box.bottom) / 2.0f;
            painter->setPen(tick);
            painter->drawLine(QPointF(left - T, cy), QPointF(left, cy));
            TextInRect(painter, box, label.c_str(), labelFont, kTextCentre | kTextVCentre | kTextNoWrap, 0, nullptr);
            box.top -= gy;
            box.bottom -= gy;
        }
        if (titles->size() > 2) {
            const RECT end{left - labelWidth, top - gy, left + labelWidth, top + gy};
            TextInRect(painter, end, (*titles)[2].c_str(), labelFont, kTextCentre | kTextVCentre | kTextNoWrap, 0, nullptr);
        }
    }
    // Takes off the room held back when the steps were computed, so the edges meet the last ticks:
    // 570 = 45 + 5 * 105 and 70 = 370 - 4 * 75 in the example.
    plot->right -= W;
    plot->top += X;
    return (gy << 16) | (gx & 0xFFFF);
}

}  // namespace ecgcanvas
