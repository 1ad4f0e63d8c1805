// ECG paper grid, value curve and the unit conversions of the painter.
#include "DrawBase.h"

#include <platform/ui/DeviceContext.h>

#include <QPen>

#include <cmath>
#include <vector>

namespace ecgcanvas {

using platform::ui::ColorFromColorref;

// Strokes the ECG grid and a value curve as batches of line segments, and converts between sample
// counts and painter units. Both drawing methods open a Paint on the object and return 0 with
// nothing drawn if that fails. The grid step and both conversions share the factor 10 * s_ for one
// millimetre of paper, so a change to it in one place pulls traces and grid apart.
CDrawWave::~CDrawWave() = default;

int CDrawWave::PaperGrid(RECT rect, int minorWidth, COLORREF minorColour, int dottedMajor, int minorStyle,
                         int majorWidth, COLORREF majorColour, int squareSize) {
    Paint p(*this);
    if (!p) return 0;
    const float s = s_;
    QPen minor(ColorFromColorref(minorColour), double(minorWidth * s));
    minor.setCapStyle(Qt::FlatCap);
    QPen major(ColorFromColorref(majorColour), double(majorWidth * s));
    major.setCapStyle(Qt::FlatCap);
    const float left = float(rect.left), top = float(rect.top);
    // The far edges are pulled in by one major pen width, because the closing strokes are centred
    // on right and bottom and would otherwise spill out of rect.
    const float boxWidth = float(rect.right - rect.left) - float(majorWidth) * s;
    const float boxHeight = float(rect.bottom - rect.top) - float(majorWidth) * s;
    const float right = left + boxWidth, bottom = top + boxHeight;
    const float q = 10.0f * s * float(squareSize);
    // With a zero or negative step, x would stay below right and the loops over k would not end.
    if (q <= 0) return 0;

    std::vector<QLineF> lines;
    // 0 gives solid minor lines and 1 dotted ones; another value leaves just the major grid.
    if (minorStyle == 0) {
        for (int k = 0;; ++k) {
            const float x = left + float(k) * q;
            if (!(x < right)) break;
            // Multiples of five belong to the major pass: with q = 10 the minor lines lie at 10,
            // 20, 30 and 40, the major ones at 0 and 50.
            if (k % 5) lines.emplace_back(x, top, x, bottom);
        }
        for (int k = 0;; ++k) {
            const float y = top + float(k) * q;
            if (!(y < bottom)) break;
            if (k % 5) lines.emplace_back(left, y, right, y);
        }
        p->setPen(minor);
        p->drawLines(lines.data(), int(lines.size()));
    } else if (minorStyle == 1) {
        // Every five squares hold four 0.5 mm dashes: a dotted pen s + 1 wide whose pattern, in
        // pen widths, is d g d g d g d 2g.
        const float penWidth = s + 1.0f;
        // Qt measures dash patterns in pen widths. With s = 1 and q = 10 the pen is 2 wide, dash
        // is 2.5 (5 units) and gap is 3 (6 units), so one period is 4 * 5 + 5 * 6 = 50 units,
        // exactly five squares.
        const float dash = 5.0f * s / penWidth;
        const float gap = (5.0f * q - 20.0f * s) / 5.0f / penWidth;
        QPen dotted(ColorFromColorref(minorColour), double(penWidth));
        dotted.setCapStyle(Qt::FlatCap);
        dotted.setDashPattern({dash, gap, dash, gap, dash, gap, dash, 2 * gap});
        const float y0 = top + float(majorWidth) * s + gap;
        for (int k = 0;; ++k) {
            const float x = left + float(k) * q;
            if (!(x < right)) break;
            if (k % 5) lines.emplace_back(x, y0, x, bottom);
        }
        p->setPen(dotted);
        p->drawLines(lines.data(), int(lines.size()));
    }

    lines.clear();
    const float big = 5.0f * q;
    for (int k = 0;; ++k) {
        const float x = left + float(k) * big;
        if (!(x < right)) break;
        lines.emplace_back(x, top, x, bottom);
    }
    for (int k = 0;; ++k) {
        const float y = top + float(k) * big;
        if (!(y < bottom)) break;
        lines.emplace_back(left, y, right, y);
    }
    // The loops stop short of the far edges, so these two lines close the frame even when the size
    // is no multiple of five squares.
    lines.emplace_back(left, bottom, right, bottom);
    lines.emplace_back(right, top, right, bottom);
    if (dottedMajor) major.setStyle(Qt::DotLine);
    p->setPen(major);
    p->drawLines(lines.data(), int(lines.size()));
    return 0;
}

// The width is divided by count, so n below count fills just the left part of rect. The value
// minimum lies on zeroY and maximum on rect.top; values beyond them are not clamped.
int CDrawWave::ValueCurve(RECT rect, int zeroY, const int16_t* values, int count, int n, int maximum,
                          int minimum) {
    if (count <= 1 || n <= 0 || count < n)
        return Refuse("DrawValueCurve", kCanvasRefused, "value counts out of range (count <= 1, n <= 0 or count < n)");
    // Both bounds are cut to 16 bits, as in the scaling below: a maximum of 40000 becomes -25536.
    // Refusing equal bounds keeps the divisor of dy from being zero.
    if (int16_t(minimum) >= int16_t(maximum))
        return Refuse("DrawValueCurve", kCanvasRefused, "minimum not below maximum");
    if (!values) return Refuse("DrawValueCurve", kCanvasRefused, "no values");
    Paint p(*this);
    if (!p) return 0;
    p->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black, double(2.0f * s_));
    p->setPen(pen);
    const float dx = float(rect.right - rect.left) / float(count);
    const float dy = float(zeroY - rect.top) / float(int16_t(maximum) - int16_t(minimum));
    const int lo = int16_t(minimum);
    std::vector<QLineF> lines;
    lines.reserve(size_t(n));
    for (int i = 1; i < n; ++i) {
        const float x = float(rect.left) + float(i) * dx;
        if (x > float(rect.right)) break;
        lines.emplace_back(x - dx, float(zeroY) - float(values[i - 1] - lo) * dy, x,
                           float(zeroY) - float(values[i] - lo) * dy);
    }
    p->drawLines(lines.data(), int(lines.size()));
    return 0;
}

// With s_ = 1, speed 25 and rate 500 a sample takes 0.5 units, so 1050 units with margin hold
// (1050 - 50) / 0.5 = 2000 samples. A width below the margin gives a negative count, which the
// callers have to handle.
int CDrawWave::PixelToValueImpl(float pixels, int rate, float speed, int withMargin) const {
    const float perSample = 10.0f * s_ * speed / float(rate);
    if (!(perSample > 0)) return 0;
    return int((pixels - (withMargin ? 5.0f * 10.0f * s_ : 0.0f)) / perSample);
}

float CDrawWave::ValueToPixelsImpl(int samples, int rate, float speed) const {
    if (rate == 0) return 0;
    return 10.0f * s_ * float(samples) * speed / float(rate);
}

}  // namespace ecgcanvas
