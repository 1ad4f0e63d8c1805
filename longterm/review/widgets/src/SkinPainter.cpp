/*
 * Holds the drawing steps the skinned buttons put together into a face. PaintOffscreen supplies a
 * transparent surface and copies it to the widget at the end. On it a skin face runs
 * DrawSlicedBackground, DrawIconForStyle and DrawCaption in that order, the icon step handing the
 * remaining text rectangle to the caption step, while DrawSwatch paints a whole colour face alone.
 * The first two report false when a needed picture is null, and the caller then stops.
 */
#include "SkinPainter.h"
#include <HolterWidgets/ReviewFace.h>

#include <platform/ui/FontFaces.h>

#include <QPainter>
#include <QWidget>

using platform::ui::DeviceContext;
using platform::ui::LogBrush;
using platform::ui::LogFont;
using platform::ui::LogPen;

namespace holterwidgets {

QFont WidgetFont(double points, int weight) {
    QFont font;
    const QStringList families = platform::ui::FontFamiliesFor(holterwidgets::ReviewFace());
    // With no family found, the font keeps Qt's default family.
    if (!families.isEmpty()) font.setFamilies(families);
    font.setPointSizeF(points);
    // A weight below 100, such as 0, becomes 400, and 950 becomes 900; 100 to 900 pass unchanged.
    // The rounding down to tens serves only the comparison.
    font.setWeight(QFont::Weight(weight / 10 * 10 > 900 ? 900 : (weight < 100 ? 400 : weight)));
    return font;
}

namespace {

constexpr COLORREF kButtonShadow = RGB(160, 160, 160);
constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// `right` is exclusive, as in a RECT, and an empty span draws nothing.
void HorizontalLine(DeviceContext& dc, int left, int right, int y, COLORREF colour) {
    if (right > left) dc.FillSolidRect(RECT{left, y, right, y + 1}, colour);
}

void VerticalLine(DeviceContext& dc, int x, int top, int bottom, COLORREF colour) {
    if (bottom > top) dc.FillSolidRect(RECT{x, top, x + 1, bottom}, colour);
}

// An etched edge: a sunken outer line (shadow top-left, highlight bottom-right) and a raised
// inner one (highlight top-left, shadow bottom-right).
void DrawEtchedEdge(DeviceContext& dc, const RECT& r) {
    if (Width(r) < 2 || Height(r) < 2) return;
    // The shadow lines stop one pixel short so that the two far corners belong to the highlight.
    // In a square 0..10, the top shadow covers x 0 to 8 and the right highlight takes x = 9 from y
    // = 0. The inner lines split their corners the same way.
    HorizontalLine(dc, r.left, r.right - 1, r.top, kButtonShadow);
    VerticalLine(dc, r.left, r.top, r.bottom - 1, kButtonShadow);
    HorizontalLine(dc, r.left, r.right, r.bottom - 1, kButtonHighlight);
    VerticalLine(dc, r.right - 1, r.top, r.bottom, kButtonHighlight);
    HorizontalLine(dc, r.left + 1, r.right - 2, r.top + 1, kButtonHighlight);
    VerticalLine(dc, r.left + 1, r.top + 1, r.bottom - 2, kButtonHighlight);
    HorizontalLine(dc, r.left + 1, r.right - 1, r.bottom - 2, kButtonShadow);
    VerticalLine(dc, r.right - 2, r.top + 1, r.bottom - 1, kButtonShadow);
}

// A focus rectangle: every other pixel of the outline inverted.
void DrawFocusRect(DeviceContext& dc, const RECT& r) {
    // Inverting a pixel twice restores it, so the loops below must visit each outline pixel just
    // once.
    if (Width(r) <= 0 || Height(r) <= 0) return;
    auto dot = [&dc](int x, int y) {
        // Taking the parity of x + y lets the dots run on around the corners.
        if (((x + y) & 1) == 0) dc.InvertRect(RECT{x, y, x + 1, y + 1});
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one pixel high, top and bottom are the same row.
        if (r.bottom - 1 != r.top) dot(x, r.bottom - 1);
    }
    // Starts and ends one row inside, as the corners were done with the horizontal edges.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 != r.left) dot(r.right - 1, y);
    }
}

}  // namespace

LogFont CaptionFont(int points, int weight, const QString& face, int dpiY) {
    LogFont font;
    font.Height = platform::ui::FontHeightForPoints(points, dpiY);
    font.Weight = weight;
    font.Face = face;
    return font;
}

void PaintOffscreen(QWidget* widget, const std::function<void(DeviceContext&, const RECT&)>& draw) {
    const QSize size = widget->size();
    if (size.isEmpty()) return;
    QImage buffer(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the clearing is what makes untouched pixels
    // transparent.
    buffer.fill(Qt::transparent);
    // Converts dots per inch to dots per metre, rounded: 96 / 0.0254 + 0.5 gives 3780.
    buffer.setDotsPerMeterX(int(widget->logicalDpiX() / 0.0254 + 0.5));
    buffer.setDotsPerMeterY(int(widget->logicalDpiY() / 0.0254 + 0.5));
    {
        // The inner block ends this context before the buffer is drawn onto the widget.
        DeviceContext memory(&buffer);
        if (!memory.IsValid()) return;
        memory.SetBkMode(platform::ui::TRANSPARENT);
        draw(memory, RECT{0, 0, size.width(), size.height()});
    }
    QPainter painter(widget);
    painter.drawImage(0, 0, buffer);
}

bool DrawSlicedBackground(const CVelmoraBmpManage& loader, DeviceContext& dc, const RECT& rc,
                          const QImage& background, int& leftCap, int& rightCap) {
    if (background.isNull()) return false;
    const SIZE size = loader.GetBmpSize(background);
    // Writes through the reference, so the caller's right cap is changed as well.
    if (leftCap == size.cx || leftCap == -1) {
        rightCap = 0;
        loader.StretchBmp(dc, rc, RECT{0, 0, size.cx, size.cy}, background);
        return true;
    }
    loader.StretchBmp(dc, loader.GetRect(BMP_CUT_LEFT_CAP, rc, leftCap),
                      loader.GetBmpRect(BMP_CUT_LEFT_CAP, background, leftCap), background);
    if (rightCap != 0)
        loader.StretchBmp(dc, loader.GetRect(BMP_CUT_RIGHT_CAP, rc, rightCap),
                          loader.GetBmpRect(BMP_CUT_RIGHT_CAP, background, rightCap), background);
    // With caps of 4 and 4 on a target 100 wide, the middle is 92 pixels, x 4 to 96, all filled
    // from bitmap column 4. A middle of 0 needs no drawing.
    const int middle = Width(rc) - leftCap - rightCap;
    if (middle != 0) {
        const RECT dst{rc.left + leftCap, rc.top, rc.left + leftCap + middle, rc.bottom};
        const RECT src = leftCap != 0 ? loader.GetBmpRect(BMP_CUT_COLUMN, background, leftCap)
                                      : RECT{0, 0, size.cx - rightCap, size.cy};
        loader.StretchBmp(dc, dst, src, background);
    }
    return true;
}

// Both `caption` and `textRect` are changed for the caption step that follows. The styles that
// need an icon test for it before they draw or change anything.
bool DrawIconForStyle(const CVelmoraBmpManage& loader, DeviceContext& dc, const RECT& rc, const FaceParts& parts,
                      QString& caption, RECT& textRect) {
    const QImage& icon = parts.icon;
    const SIZE iconSize = loader.GetBmpSize(icon);
    auto drawIconAt = [&](int x, int y) {
        loader.StretchBmp(dc, RECT{x, y, x + iconSize.cx, y + iconSize.cy}, RECT{0, 0, iconSize.cx, iconSize.cy},
                          icon);
    };
    switch (parts.style) {
    case 0: {
        if (icon.isNull()) return false;
        drawIconAt(rc.left + (Width(rc) - iconSize.cx) / 2, rc.top + 6);
        // The caption gets what is left below the icon: an icon 24 high moves its top to 30.
        textRect.top = rc.top + 6 + iconSize.cy;
        if (parts.drawSeparator && !parts.separator.isNull()) {
            const SIZE line = loader.GetBmpSize(parts.separator);
            // Centres the line vertically: on a button 40 high, a separator of 20 starts at y =
            // 10. It is squeezed or stretched to two pixels wide, whatever its own width.
            const int y = rc.top + (Height(rc) - line.cy) / 2;
            loader.StretchBmp(dc, RECT{rc.right - 2, y, rc.right, y + line.cy}, RECT{0, 0, line.cx, line.cy},
                              parts.separator);
        }
        return true;
    }
    case 1: {
        if (icon.isNull()) return false;
        const int x = rc.left + parts.gapFromLeft;
        drawIconAt(x, rc.top + (Height(rc) - iconSize.cy) / 2);
        // Only the left edge moves: with a gap of 16 and an icon 20 wide, the text starts at 36.
        textRect.left = x + iconSize.cx;
        return true;
    }
    case 3: {
        RECT measure = textRect;
        dc.DrawText(caption, measure, platform::ui::DT_CALCRECT | platform::ui::DT_SINGLELINE);
        const int textWidth = Width(measure);
        // The rectangle is 10 pixels wider than the text and ends 10 before the right edge. For a
        // text of 40 on a button 100 wide it is 40..90, where DrawCaption centres the text with 5
        // on each side.
        textRect = RECT{rc.right - 20 - textWidth, rc.top, rc.right - 10, rc.bottom};
        return true;
    }
    case 4:
        if (icon.isNull()) return false;
        // With an empty caption, DrawCaption returns without drawing.
        caption.clear();
        drawIconAt(rc.left + (Width(rc) - iconSize.cx) / 2, rc.top + (Height(rc) - iconSize.cy) / 2);
        return true;
    case 5:
        if (parts.style5EmptiesCaption) caption.clear();
        return true;
    // Style 2 ends up here: no icon is drawn even if there is one, and the text keeps the whole
    // rectangle.
    default: return true;
    }
}

void DrawCaption(DeviceContext& dc, RECT textRect, const QString& caption, COLORREF colour, bool shift) {
    if (caption.isEmpty()) return;
    dc.SetTextColor(colour);
    if (shift) {
        textRect.left += 1;
        textRect.right += 1;
        textRect.top += 2;
        textRect.bottom += 2;
    }
    // Measured on a copy, as DT_CALCRECT changes the rectangle that the drawing below needs.
    RECT measure = textRect;
    dc.DrawText(caption, measure, platform::ui::DT_CALCRECT | platform::ui::DT_SINGLELINE);
    // Centring a text that is too wide would cut off both ends; left-aligned, its beginning stays
    // readable.
    const bool fits = Width(measure) <= Width(textRect);
    dc.DrawText(caption, textRect,
                (fits ? platform::ui::DT_CENTER : 0u) | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
}

void DrawSwatch(DeviceContext& dc, const RECT& rc, COLORREF fill, COLORREF textColour, const LogFont& font,
                const QString& text, bool hover, bool pressed) {
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{platform::ui::BS_SOLID, fill, 0});
    const LogFont oldFont = dc.SelectFont(font);
    // The frame turns white on a black fill, where a black one would not show.
    const LogPen oldPen = dc.SelectPen(LogPen{platform::ui::PS_SOLID, 1, fill == 0 ? RGB(255, 255, 255) : 0});
    // Rectangle fills with the selected brush and outlines with the selected pen, so both have to
    // be selected before it.
    dc.Rectangle(rc.left, rc.top, rc.right, rc.bottom);
    const int oldMode = dc.SetBkMode(platform::ui::TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(textColour);
    RECT textRect = rc;
    dc.DrawText(text, textRect, platform::ui::DT_CENTER | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    if (hover) DrawEtchedEdge(dc, RECT{rc.left + 3, rc.top + 2, rc.right, rc.bottom});
    if (pressed) {
        DrawEtchedEdge(dc, RECT{rc.left + 3, rc.top + 2, rc.right, rc.bottom});
        // For a swatch of 100 by 20 the steps are 25 and 5, and the focus rectangle covers x
        // 25..75 and y 5..15.
        const int dx = Width(rc) / 4, dy = Height(rc) / 4;
        DrawFocusRect(dc, RECT{rc.left + dx, rc.top + dy, rc.right - dx, rc.bottom - dy});
    }
    // Puts back everything selected above, so the caller goes on with its own settings.
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
}

}  // namespace holterwidgets
