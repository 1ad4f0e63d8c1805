// The rounded group box.
#include <HolterWidgets/XPGroupBox.h>
#include <HolterWidgets/ReviewFace.h>

#include <platform/ui/DeviceContext.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

using platform::ui::DeviceContext;
using platform::ui::LogBrush;
using platform::ui::LogFont;
using platform::ui::LogPen;

namespace {

constexpr COLORREF kButtonFace = RGB(240, 240, 240);

// The font description of a widget font on a device of `dpiY`.
LogFont DescribeFont(const QFont& font, int dpiY) {
    LogFont description;
    // A QFont set in points reports a pixel size of -1, so its height is worked out from the
    // points and the device's resolution. In the GDI convention a negative height means the
    // character height, not the cell height.
    if (font.pixelSize() > 0)
        description.Height = -font.pixelSize();
    else
        description.Height = platform::ui::FontHeightForPoints(font.pointSizeF(), dpiY);
    description.Weight = font.weight();
    description.Italic = font.italic();
    description.Underline = font.underline();
    description.StrikeOut = font.strikeOut();
    description.Face = font.family();
    return description;
}

}  // namespace

// Holds two fonts: `description` is what most font setters change, `captionFont` is what gets
// measured and drawn. ReconstructFont copies the first over the second.
struct CXPGroupBox::Impl {
    QString caption;
    COLORREF borderColour = RGB(161, 165, 168);
    COLORREF captionBackground = RGB(255, 255, 255);
    COLORREF bodyBackground = kButtonFace;
    COLORREF captionTextColour = RGB(7, 63, 140);
    int style = XPGB_FRAME;
    int alignment = 0;
    LogFont description;
    LogFont captionFont;
};

CXPGroupBox::CXPGroupBox(QWidget* parent) : QGroupBox(parent), d(std::make_unique<Impl>()) {
    // Starts from the widget's own font, so a box on which no font setter is called draws its
    // caption in that font.
    d->description = DescribeFont(font(), logicalDpiY());
    ReconstructFont();
}

CXPGroupBox::~CXPGroupBox() = default;

CXPGroupBox& CXPGroupBox::SetBorderColor(COLORREF colour) {
    d->borderColour = colour;
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetCatptionTextColor(COLORREF colour) {
    d->captionTextColour = colour;
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetBackgroundColor(COLORREF caption, COLORREF body) {
    d->captionBackground = caption;
    d->bodyBackground = body;
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetBackgroundColor(COLORREF colour) { return SetBackgroundColor(colour, colour); }

CXPGroupBox& CXPGroupBox::SetXPGroupStyle(XPGroupBoxStyle style) {
    d->style = style;
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetText(const QString& text) {
    // The blanks keep the frame line off the letters and are part of what GetCaption returns. An
    // empty text becomes two blanks, which counts as a caption, so the title is not used in its
    // place.
    d->caption = QLatin1Char(' ') + text + QLatin1Char(' ');
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontBold(int bold) {
    // Any weight set before, such as a medium one, is replaced by bold or normal.
    d->description.Weight = bold ? platform::ui::FW_BOLD : platform::ui::FW_NORMAL;
    ReconstructFont();
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontName(const QString& face, unsigned char) {
    d->description.Face = face;
    ReconstructFont();
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontUnderline(int underline) {
    d->description.Underline = underline != 0;
    ReconstructFont();
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontItalic(int italic) {
    d->description.Italic = italic != 0;
    ReconstructFont();
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontSize(int points) {
    d->description.Height = platform::ui::FontHeightForPoints(points, logicalDpiY());
    ReconstructFont();
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontSizeByPoint(int points) {
    // Built afresh from the size, the current weight and the review face; italic, underline and
    // the face in `description` are not taken over. Only `captionFont` changes, so a later call
    // that runs ReconstructFont, such as SetFontBold, replaces this font. Call this one last.
    LogFont font;
    font.Height = platform::ui::FontHeightForPoints(points, logicalDpiY());
    font.Weight = d->description.Weight;
    font.Face = holterwidgets::ReviewFace();
    d->captionFont = font;
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFont(const LogFont& font) {
    d->description = font;
    ReconstructFont();
    UpdateSurface();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetAlignment(uint32_t alignment) {
    // 1 centres the caption and 2 sets it right; any other value falls back to 0, left.
    d->alignment = (alignment == 1 || alignment == 2) ? int(alignment) : 0;
    UpdateSurface();
    return *this;
}

void CXPGroupBox::ReconstructFont() { d->captionFont = d->description; }

// Shows a changed setting: a visible box is repainted at once, then its area in the parent is
// marked for redrawing, because the frame style leaves the body unfilled and the parent shows
// through. geometry() is in the parent's coordinates, as the parent's update() expects.
void CXPGroupBox::UpdateSurface() {
    if (isVisible()) repaint();
    if (QWidget* owner = parentWidget()) {
        owner->update(geometry());
    } else {
        update();
    }
}

int CXPGroupBox::GetAlignment() const { return d->alignment; }
int CXPGroupBox::GetXPGroupStyle() const { return d->style; }
QString CXPGroupBox::GetCaption() const { return d->caption; }
COLORREF CXPGroupBox::GetBorderColor() const { return d->borderColour; }
const LogFont& CXPGroupBox::GetCaptionFont() const { return d->captionFont; }

// Tells how wide the caption is and how much room it has, without painting. It falls back to the
// title as paintEvent does, but stores nothing.
CXPGroupBox::CaptionFit CXPGroupBox::MeasureCaption() const {
    const QString caption =
        d->caption.isEmpty() && !title().isEmpty() ? QLatin1Char(' ') + title() + QLatin1Char(' ') : d->caption;
    // The paint leaves one pixel free on each side, so a width of 2 or less has no room for a
    // caption.
    if (caption.isEmpty() || width() <= 2) return {};
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Gives the scratch image the widget's resolution, so that text measures as it does on the
    // widget. An inch is 0.0254 m: 96 dots per inch become 3780 per metre after rounding.
    scratch.setDotsPerMeterX(int(logicalDpiX() / 0.0254 + 0.5));
    scratch.setDotsPerMeterY(int(logicalDpiY() / 0.0254 + 0.5));
    DeviceContext dc(&scratch);
    if (!dc.IsValid()) return {};
    dc.SelectFont(d->captionFont);
    // The paint's insets: 10 pixels into the frame line, 2 into the caption band; none centred.
    const int inset = d->alignment == 1 ? 0 : (d->style == XPGB_FRAME ? 10 : 2);
    // A box 200 wide with a left caption has 188 pixels of room in the frame style and 196 in the
    // band style; centred it has 198. A box narrower than its insets gives 0, not a negative room.
    return CaptionFit{int(dc.GetTextExtent(caption).cx), std::max(0, width() - 2 - inset)};
}

void CXPGroupBox::paintEvent(QPaintEvent*) {
    DeviceContext dc(this);
    if (!dc.IsValid()) return;
    // One pixel stays free on every side: a box of 200 x 100 is drawn within 1, 1, 199, 99.
    const RECT client{1, 1, width() - 1, height() - 1};
    const LogFont previousFont = dc.SelectFont(d->captionFont);
    // The title is taken over as the caption at the first paint that finds none; from then on the
    // stored caption is the one drawn.
    if (d->caption.isEmpty() && !title().isEmpty()) d->caption = QLatin1Char(' ') + title() + QLatin1Char(' ');
    const SIZE extent = d->caption.isEmpty() ? SIZE{0, 0} : dc.GetTextExtent(d->caption);
    const int w = extent.cx, h = extent.cy;

    RECT captionRect{};
    const LogPen border{platform::ui::PS_SOLID, 1, d->borderColour};
    if (d->style == XPGB_FRAME) {
        // With a client area from 1 to 199 and a caption 60 wide, the left edge is 11 for left, 70
        // for centred and 129 for right.
        const int left = d->alignment == 1   ? client.left + (client.right - client.left - w) / 2
                         : d->alignment == 2 ? client.right - 10 - w
                                             : client.left + 10;
        captionRect = RECT{left, client.top, left + w, client.top + h};
        const LogPen oldPen = dc.SelectPen(border);
        const LogBrush oldBrush = dc.SelectBrush(LogBrush{platform::ui::BS_NULL, 0, 0});
        // The top line runs through the middle of the caption: at a text height of 16 it lies at y
        // 9. The null brush leaves the body as it was.
        dc.RoundRect(client.left, client.top + h / 2, client.right, client.bottom, 10, 10);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        // The clip comes after the frame, which it would otherwise cut down to the caption. The
        // fill then wipes the piece of line behind the text.
        dc.IntersectClipRect(captionRect);
        dc.FillSolidRect(captionRect, d->captionBackground);
    } else {
        const LogPen oldPen = dc.SelectPen(border);
        const LogBrush oldBrush = dc.SelectBrush(LogBrush{platform::ui::BS_SOLID, d->captionBackground, 0});
        // The whole box is first filled in the caption colour, then the body is laid over its
        // lower part, so the band is what remains on top. At a text height of 16 the body starts
        // at y 21, leaving 2 pixels above and below the text.
        dc.RoundRect(client.left, client.top, client.right, client.bottom, 10, 10);
        dc.SelectBrush(LogBrush{platform::ui::BS_SOLID, d->bodyBackground, 0});
        dc.Rectangle(client.left, client.top + h + 4, client.right, client.bottom);
        // `oldBrush` dates from before both selections, so this one call brings back the caller's
        // brush.
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        const int left = d->alignment == 1   ? client.left + (client.right - client.left - w) / 2
                         : d->alignment == 2 ? client.right - 2 - w
                                             : client.left + 2;
        captionRect = RECT{left, client.top + 2, left + w, client.top + 2 + h};
    }

    const COLORREF oldColour = dc.SetTextColor(d->captionTextColour);
    const int oldMode = dc.SetBkMode(platform::ui::TRANSPARENT);
    // No flag for horizontal alignment is needed, as captionRect already starts where the
    // alignment puts the text.
    dc.DrawText(d->caption, captionRect,
                platform::ui::DT_SINGLELINE | platform::ui::DT_VCENTER | platform::ui::DT_NOCLIP);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectFont(previousFont);
}
