// The wave painters: traces with their calibration pulses and labels, the time ruler, the bar
// code and the marks drawn over a trace.
#include "DrawBase.h"

#include <platform/ui/DeviceContext.h>

#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ecgcanvas {

using platform::ui::ColorFromColorref;

namespace {

QColor Argb(uint32_t argb) {
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

// Texts of the ruler and mark labels are formatted into 8 UTF-16 units with the terminator;
// longer ones are cut to seven.
std::u16string ShortLabel(const QString& text) {
    std::u16string out = text.left(7).toStdU16String();
    return out;
}

// A line with the marks' caps: a filled half ellipse at the start and two chevrons at the end,
// both drawn outward from the line in units of the pen width.
void CappedLine(QPainter* p, QPointF from, QPointF to, float penWidth) {
    p->drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // A line of no length has no direction to turn the caps by, and the division below would be by
    // zero.
    if (len <= 0) return;
    const QPointF u = d / len;                 // along the line, toward its end
    const QPointF n(-u.y(), u.x());            // across
    // Maps cap coordinates to the page: x runs across the line and y along out, both in pen
    // widths. With a pen 2 wide, (10, 20) lands 20 across and 40 outward.
    auto at = [&](QPointF origin, QPointF out, double x, double y) {
        const QPointF across(-out.y(), out.x());
        return origin + across * (x * penWidth) + out * (y * penWidth);
    };
    // Start cap: the pie of the box (-10, -5, 20 x 10) from 0 through 180 degrees, outward.
    QPainterPath pie;
    const QPointF outStart = -u;
    pie.moveTo(at(from, outStart, 0, 0));
    for (int deg = 0; deg <= 180; deg += 15) {
        const double r = deg * M_PI / 180.0;
        pie.lineTo(at(from, outStart, 10 * std::cos(r), 5 * std::sin(r)));
    }
    pie.closeSubpath();
    // The brush and the zero-width pen, which Qt draws as a one-pixel hairline, serve the filled
    // cap alone; the chevrons need the caller's pen back.
    p->save();
    p->setBrush(p->pen().color());
    QPen thin = p->pen();
    thin.setWidthF(0);
    p->setPen(thin);
    p->drawPath(pie);
    p->restore();
    // End cap: (0,0)-(10,20), (0,0)-(-10,20), (0,10)-(10,20), (0,10)-(-10,20).
    const QPointF chevrons[4][2] = {{{0, 0}, {10, 20}}, {{0, 0}, {-10, 20}}, {{0, 10}, {10, 20}}, {{0, 10}, {-10, 20}}};
    (void)n;
    for (const auto& c : chevrons)
        p->drawLine(at(to, u, c[0].x(), c[0].y()), at(to, u, c[1].x(), c[1].y()));
}

}  // namespace

int CDrawWave::Traces(SLeadCell* cells, int count, const SWaveStyle* style, int rate, int unitsPerMv,
                      int startOffset, bool halveChest) {
    // The count is tested before the pointers, so count 0 with a null style is refused as "no
    // cell".
    if (count < 1) return Refuse("DrawLeadTraces", kCanvasRefused, "no cell");
    if (!cells || !style) return Refuse("DrawLeadTraces", kCanvasRefused, "no cells or no style");
    if (rate <= 0 || unitsPerMv == 0) return Refuse("DrawLeadTraces", kCanvasRefused, "no sampling rate or no scale");
    Paint p(*this);
    if (!p) return Refuse("DrawLeadTraces", kCanvasRefused, "no painter");
    p->setRenderHint(QPainter::Antialiasing, true);
    const float mm = Mm();
    const float px = mm * style->Speed / float(rate);
    int result = 0;
    for (int c = 0; c < count; ++c) {
        SLeadCell& cell = cells[c];
        const float gain = (halveChest && c >= 6) ? style->Gain / 2.0f : style->Gain;
        const float py = mm * gain / float(unitsPerMv);
        // Takes the cell's span or the samples that remain, whichever is less. With First 0, Last
        // 1250, SampleCount 5000 and startOffset 4000, n is min(1250, 1000) = 1000. A result of
        // zero or below is caught before drawing.
        const int n = std::min(cell.Last - cell.First, cell.SampleCount - cell.First - startOffset);
        const float x0 = float(cell.First) * px + cell.TraceStart;
        const float y0 = cell.Baseline;
        // Reset for each cell, so the value returned belongs to the last cell alone, and is 0 if
        // that one had no trace to draw. Such a cell still gets its calibration mark and label.
        result = 0;
        if (n > 0 && cell.Samples && cell.First + startOffset >= 0)
            result = DrawTrace(&*p, cell.Samples + startOffset + cell.First, n, x0, y0, px, py, style, cell);
        DrawCalibration(&*p, x0, y0, style->Gain, cell.Continued != 0);
        std::u16string label;
        if (cell.Inverted) label = u"-";
        size_t len = 0;
        while (len < 32 && cell.Name[len]) ++len;
        label.append(cell.Name, len);
        const RECT box{int32_t(x0 + 1), int32_t(cell.Top), int32_t(cell.Right), int32_t(cell.Baseline)};
        TextInRect(&*p, box, label.c_str(), &style->LabelFont, kTextBottom, style->LabelColour, nullptr);
    }
    return result;
}

// Reduces the trace to at most two lines per pixel column: one from its lowest to its highest
// sample, so narrow spikes survive, and one joining its last sample to the next column's first.
// With x0 0 and px 0.25, samples 0 to 3 share column 0 and sample 4 opens column 1. n must be at
// least 1. Returns n if the samples ran out, or a smaller index if cell.Right came first.
int CDrawWave::DrawTrace(QPainter* p, const int16_t* v, int n, float x0, float y0, float px, float py,
                         const SWaveStyle* style, const SLeadCell& cell) {
    const float sign = cell.Inverted ? -1.0f : 1.0f;
    auto X = [&](int i) { return x0 + float(i) * px; };
    auto Y = [&](int i) { return y0 - sign * float(v[i]) * py; };
    // Lines collected per pen: 0 normal, 1 + k emphasis in highlight colour k.
    std::array<std::vector<QLineF>, 6> lines;
    lines[0].reserve(size_t(std::min(n, 1 << 16)) * 2);
    int i = 0;
    float column = std::trunc(x0);
    const float right = cell.Right;
    while (column < right) {
        // Starting at i + 1 takes at least one sample in each pass, so the loop advances even when
        // samples lie more than a pixel apart.
        int j = i + 1;
        int hi = i, lo = i;
        while (j < n && std::trunc(X(j)) == column) {
            if (sign * v[j] > sign * v[hi]) hi = j;
            if (sign * v[j] < sign * v[lo]) lo = j;
            ++j;
        }
        int pen = 0;
        for (int k = 0; k < 5; ++k) {
            // The low word is the first index and the high word the last: 0x00C80064 is 100 to
            // 200, and 0 marks an unused slot. Indices count from the first sample passed in.
            // Where ranges overlap, the lowest slot wins.
            const uint32_t range = uint32_t(cell.Highlights[k]);
            if (!range) continue;
            const int first = int(range & 0xFFFF), last = int(range >> 16);
            if (first <= j && j <= last) {
                pen = 1 + k;
                break;
            }
        }
        std::vector<QLineF>& out = lines[size_t(pen)];
        // Equal indices mean that all samples of the column have the same value. It then needs a
        // level line, or none if it holds a single sample.
        if (hi == lo) {
            if (j - 1 > i) out.emplace_back(X(i), Y(i), X(j - 1), Y(j - 1));
        } else {
            out.emplace_back(X(lo), Y(lo), X(hi), Y(hi));
        }
        if (j >= n) {
            i = j;
            break;
        }
        out.emplace_back(X(j - 1), Y(j - 1), X(j), Y(j));
        column = std::trunc(X(j));
        i = j;
    }
    const float width = float(style->LineWidth) * s_;
    // The normal pen goes first, so the highlighted stretches, drawn twice as wide, lie over it.
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].empty()) continue;
        QPen pen(ColorFromColorref(k == 0 ? style->TraceColour : style->HighlightColours[k - 1]),
                 double(k == 0 ? width : 2 * width));
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLines(lines[k].data(), int(lines[k].size()));
    }
    return i;
}

// Draws the pulse leftward from (x, y), where the trace begins: a foot of h, a plateau of 4 h and
// another foot of h, 5 Mm() in all. Gain 10 makes it 10 Mm() high. A continued cell gets just the
// upright at x.
void CDrawWave::DrawCalibration(QPainter* p, float x, float y, float gain, bool continued) {
    QPen pen(Qt::black, double(2.5f * s_));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    const float H = Mm() * gain;
    if (continued) {
        p->drawLine(QPointF(x, y), QPointF(x, y - H));
        return;
    }
    const float h = Mm() * 5.0f / 6.0f;
    const QPointF points[6] = {{x, y}, {x - h, y}, {x - h, y - H}, {x - 5 * h, y - H}, {x - 5 * h, y}, {x - 6 * h, y}};
    p->drawPolyline(points, 6);
}

int CDrawWave::Ruler(RECT area, int start, int count, float speed, int rate, const SFontSpec* font,
                     COLORREF colour, const char16_t* unit) {
    if (rate <= 0) return 0;
    Paint p(*this);
    if (!p) return 0;
    QPen pen(ColorFromColorref(colour), double(1.5f * s_));
    pen.setCapStyle(Qt::FlatCap);
    const int step = std::max(rate / 10, 1);  // a rate below 10 ticks every sample
    const float px = Mm() * speed / float(rate);
    const float mm = Mm();
    int first = start;
    // Rounds up to a multiple of step on either side of zero, because % keeps the sign of its left
    // operand: with step 50, 130 becomes 150 and -130 becomes -100.
    if (first % step) first += (first > 0 ? step - first % step : -(first % step));
    const QString unitText = unit ? QString::fromUtf16(unit) : QString();
    for (int k = first; k <= start + count; k += step) {
        const float x = float(k - start) * px + float(area.left) + 5.0f * mm;
        if (x > float(area.right)) break;
        p->setPen(pen);
        // Whole seconds get a tick of 5 Mm() and a label whose box ends at the tick, so the text
        // stands to its left; at rate 500 with unit "s", k = 1000 reads "2s". Other ticks are 2
        // Mm() long.
        if (k % rate == 0) {
            p->drawLine(QPointF(x, area.bottom - 5.0f * mm), QPointF(x, area.bottom));
            const std::u16string label = ShortLabel(QString::number(k / rate) + unitText);
            const RECT box{int32_t(x - 15.0f * mm), area.bottom - int32_t(7.0f * mm), int32_t(x), area.bottom};
            TextInRect(&*p, box, label.c_str(), font, kTextRight | kTextTop | kTextNoWrap, colour, nullptr);
        } else {
            p->drawLine(QPointF(x, area.bottom - 0.4f * 5.0f * mm), QPointF(x, area.bottom));
        }
    }
    return 0;
}

// Each character takes one bar width, black for '1' and blank otherwise. The extent is returned
// even without a painter or modules: height plus 1 in the high word, width from origin.x plus one
// spare bar in the low word. With s_ at 1, ten modules give 51 and Mm() + 22, cut to whole pixels.
int CDrawWave::Barcode(POINT origin, const char* modules) {
    const float w = 2.0f * s_, H = 50.0f * s_;
    float x = float(origin.x) + Mm();
    const float y = float(origin.y) + Mm();
    Paint p(*this);
    if (modules) {
        for (const char* c = modules; *c; ++c) {
            if (*c == '1' && p) p->fillRect(QRectF(x, y, w, H), Qt::black);
            x += w;
        }
    }
    return (int(H + 1) << 16) | (int(x + w - float(origin.x)) & 0xFFFF);
}

int CDrawWave::BeatMarks(SLeadCell* cell, int startOffset, float mmPerSample, float mmPerUnit, float half,
                         const int32_t* positions, int count) {
    if (!cell || !positions) return 0;
    Paint p(*this);
    if (!p) return 0;
    QPen pen(Qt::black, double(2.0f * s_));
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    const float sx = Mm() * mmPerSample, sy = Mm() * mmPerUnit, h = Mm() * half;
    const float sign = cell->Inverted ? -1.0f : 1.0f;
    for (int i = 0; i < count; ++i) {
        const int pos = positions[i];
        // The cell shows positions startOffset + First to startOffset + Last: 1000 to 2250 for
        // offset 1000, First 0 and Last 1250. The break below relies on ascending positions; 9999
        // is skipped first so that it cannot end the loop.
        if (pos == 9999 || pos < startOffset + cell->First) continue;
        if (pos > startOffset + cell->Last) break;
        const float x = float(pos - startOffset) * sx + cell->TraceStart;
        // A position past the samples has no value to sit on: the tick is centred on the baseline.
        const float value = (cell->Samples && pos >= 0 && pos < cell->SampleCount) ? float(cell->Samples[pos]) : 0.0f;
        const float y = cell->Baseline - value * sign * sy;
        p->drawLine(QPointF(x, y - h), QPointF(x, y + h));
    }
    return 0;
}

int CDrawWave::QrsMark(float x0, float yc, float mmPerPos, float half, const SFontSpec* font,
                       const COLORREF* colours, int colourStride, const int32_t* positions, int count, bool qrs) {
    if (!positions || !colours) return 0;
    Paint p(*this);
    if (!p) return 0;
    p->setRenderHint(QPainter::Antialiasing, true);
    const float penWidth = 2.0f * s_;
    const float sx = Mm() * mmPerPos, h = Mm() * half;
    const float top = yc - h, bottom = yc + h;
    static const char16_t* const kNames[3] = {u"P", u"QRS", u"T"};
    for (int i = 0; i < count; ++i) {
        // A stride of 0 gives every mark the first colour, a stride of 1 gives each its own.
        const COLORREF colour = colours[size_t(i) * size_t(colourStride)];
        const int pos = positions[i];
        if (pos <= 0 || (qrs && pos == 9999)) continue;
        QPen pen(ColorFromColorref(colour), double(penWidth));
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        const float X = float(pos) * sx + x0;
        CappedLine(&*p, QPointF(X, top), QPointF(X, bottom), penWidth);
        // The first six positions are labelled in pairs: P1, P2, QRS1, QRS2, T1, T2. The limit
        // also keeps i / 2 inside kNames.
        if (qrs && i < 6) {
            const std::u16string label = ShortLabel(QString::fromUtf16(kNames[i / 2]) + QString::number(i % 2 ? 2 : 1));
            const RECT box{int32_t(X) - 50, int32_t(top) - 100, int32_t(X) + 50, int32_t(top)};
            TextInRect(&*p, box, label.c_str(), font, kTextCentre | kTextBottom | kTextNoWrap, colour, nullptr);
        }
    }
    return 0;
}

int CDrawWave::BeatRateMarks(SLeadCell* cell, int startOffset, float mmPerPos, const int32_t* positions,
                             int count, int selected, const SFontSpec* font, COLORREF textColour) {
    if (!cell || !positions) return 0;
    Paint p(*this);
    if (!p) return 0;
    p->setRenderHint(QPainter::Antialiasing, true);
    const QColor cyan = Argb(0xA800FFFF), grey = Argb(0xA8808080);
    const float m = 1.25f * Mm(), sx = Mm() * mmPerPos;
    for (int i = 1; i < count; ++i) {
        if (positions[i] < startOffset) continue;
        const float X = float(positions[i] - startOffset) * sx + cell->TraceStart;
        // The arrow is 4 m, or 5 Mm(), tall, so its tip touches cell->Top unless the clamp at 0
        // pushes it down.
        float l = cell->Top - 5.0f * Mm();
        if (l < 0) l = 0;
        const QPointF arrow[7] = {{X - m, l},         {X - m, l + 2 * m}, {X - 2 * m, l + 2 * m}, {X, l + 4 * m},
                                  {X + 2 * m, l + 2 * m}, {X + m, l + 2 * m}, {X + m, l}};
        p->setPen(Qt::NoPen);
        // selected counts intervals, not positions: 0 picks the mark at positions[1], which ends
        // the first interval.
        p->setBrush(i == selected + 1 ? cyan : grey);
        p->drawPolygon(arrow, 7);
        // Two equal positions would divide by zero, so their arrow stays without a number. The
        // quotient is cut to a whole number: a distance of 800 gives 75, one of 700 gives 85.
        if (positions[i] != positions[i - 1]) {
            const std::u16string text = QString::number(60000 / (positions[i] - positions[i - 1])).toStdU16String();
            const RECT box{0, int32_t(l), int32_t(X - m), int32_t(l + 5.0f * Mm())};
            TextInRect(&*p, box, text.c_str(), font, kTextRight | kTextTop | kTextNoWrap, textColour, nullptr);
        }
    }
    return 0;
}

}  // namespace ecgcanvas
