// What the skinned push and toggle buttons share.
#include <HolterWidgets/SkinButtonBase.h>
#include <HolterWidgets/ReviewFace.h>

#include "SkinBitmaps.h"
#include "SkinPainter.h"

#include <platform/ui/DeviceContext.h>

#include <QMouseEvent>

#include <algorithm>

using platform::ui::DeviceContext;
using platform::ui::LogFont;

// The look and state behind both kinds of button. Painting writes to it too: the caption, the
// state and the right cap can change while a face is drawn.
struct CSkinButtonBase::Impl {
    LogFont font;
    QString caption;
    int state = VELMORA_STATE_NORMAL;
    int leftCap = 4;
    int rightCap = 4;
    int style = 2;
    holterwidgets::SkinBitmaps bitmaps;
    CVelmoraBmpManage loader;
    int showSeparator = 1;
    int gapFromLeft = 16;
    COLORREF swatchColour = 0;
    COLORREF swatchTextColour = 0;
};

CSkinButtonBase::CSkinButtonBase(QWidget* parent) : QAbstractButton(parent), d(std::make_unique<Impl>()) {
    // The font height is worked out from the resolution at this moment; SetFontSize works it out
    // anew.
    d->font = holterwidgets::CaptionFont(10, platform::ui::FW_NORMAL, holterwidgets::ReviewFace(), logicalDpiY());
    // Without tracking, Qt reports moves only while a mouse button is held, and OnMouseMove could
    // not restore the hover state.
    setMouseTracking(true);
}

CSkinButtonBase::~CSkinButtonBase() = default;

void CSkinButtonBase::SetOneBmp(int state, const QString& file, int kind) {
    d->bitmaps.Load(d->loader, state, file, kind);
}
void CSkinButtonBase::SetOneBmp(int state, const QImage& bitmap, int kind) { d->bitmaps.Set(state, bitmap, kind); }
void CSkinButtonBase::ReSetBmp() { d->bitmaps.Reset(); }
void CSkinButtonBase::SetText(const QString& caption) {
    d->caption = caption;
    // The caption is painted, not the button's own text: screen readers (and the window probe)
    // find it as the accessible name.
    setAccessibleName(caption);
    update();
}
// Takes effect at the next paint, as no repaint is requested here; the same holds for the caps,
// the gap and the style.
void CSkinButtonBase::SetFontSize(int points, int weight, const QString& face) {
    d->font = holterwidgets::CaptionFont(points, weight, face, logicalDpiY());
}
void CSkinButtonBase::SetBmpFormat(int left, int right) {
    d->leftCap = left;
    d->rightCap = right;
}
void CSkinButtonBase::SetGapFromLeft(int gap) { d->gapFromLeft = gap; }
void CSkinButtonBase::SetBtnColor(COLORREF colour) {
    d->swatchColour = colour;
    update();
}
void CSkinButtonBase::SetTextColor(COLORREF colour) {
    d->swatchTextColour = colour;
    update();
}
void CSkinButtonBase::SetStyle(int style) { d->style = style; }
void CSkinButtonBase::UpdateRect() { update(); }
SIZE CSkinButtonBase::MeasureItem() const { return SIZE{100, 20}; }
int CSkinButtonBase::GetButtonState() const { return d->state; }
int CSkinButtonBase::GetStyle() const { return d->style; }
int CSkinButtonBase::GetLeftCap() const { return d->leftCap; }
int CSkinButtonBase::GetRightCap() const { return d->rightCap; }
bool CSkinButtonBase::IsSeparatorShown() const { return d->showSeparator != 0; }
QString CSkinButtonBase::GetCaption() const { return d->caption; }
CVelmoraBmpManage& CSkinButtonBase::BmpManage() { return d->loader; }
QSize CSkinButtonBase::sizeHint() const { return QSize(100, 20); }
// Only stores the state: the mouse handlers of the derived buttons call update() themselves.
void CSkinButtonBase::SetStateValue(int state) { d->state = state; }
const LogFont& CSkinButtonBase::CaptionFont() const { return d->font; }
// A state outside 0..3 gives a null picture, which DrawSlicedBackground answers by drawing
// nothing.
QImage CSkinButtonBase::Background(int state) const {
    return state >= 0 && state < 4 ? d->bitmaps.backgrounds[size_t(state)] : QImage();
}
QImage CSkinButtonBase::Icon(int state) const {
    return state >= 0 && state < 4 ? d->bitmaps.icons[size_t(state)] : QImage();
}

// The message flips the separator instead of setting it, so the sender has to send it in pairs:
// shown, hidden on press, shown again on release.
bool CSkinButtonBase::OnWindowMessage(uint32_t message, uintptr_t, intptr_t, intptr_t& result) {
    result = 0;
    if (message != WM_VELMORA_TOGGLE_SEPARATOR) return false;
    d->showSeparator = d->showSeparator ? 0 : 1;
    update();
    return true;
}

// Asks the preceding button of the group to flip its separator, which borders on this button.
// Press and release must each call it once, or the separator stays the wrong way round.
void CSkinButtonBase::NotifyPreviousOfGroup() {
    platform::ui::SendWindowMessage(PreviousGroupButton(this), WM_VELMORA_TOGGLE_SEPARATOR, 0, 0);
}

// --- mouse ---

void CSkinButtonBase::OnMouseMove() {
    // Moves inside a button already in hover cost no repaint. Any other state is replaced, pressed
    // included.
    if (d->state == VELMORA_STATE_HOVER) return;
    d->state = VELMORA_STATE_HOVER;
    update();
}

void CSkinButtonBase::enterEvent(QEnterEvent* event) {
    OnMouseMove();
    QAbstractButton::enterEvent(event);
}

void CSkinButtonBase::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove();
    QAbstractButton::mouseMoveEvent(event);
}

void CSkinButtonBase::leaveEvent(QEvent* event) {
    // Only hover falls back to normal; a pressed or disabled state outlasts the leave.
    if (d->state == VELMORA_STATE_HOVER) d->state = VELMORA_STATE_NORMAL;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- painting ---

void CSkinButtonBase::paintEvent(QPaintEvent*) {
    holterwidgets::PaintOffscreen(this, [this](DeviceContext& dc, const RECT& rect) { DrawItem(dc, rect); });
}

void CSkinButtonBase::DrawItem(DeviceContext& dc, const RECT& rect) {
    // A button without a caption takes Qt's text at its first paint and keeps it, so a later
    // setText() does not show in the skin face while that caption stands.
    if (d->caption.isEmpty()) d->caption = text();
    // Has to come before DrawBmpButton, which picks the pictures by this state.
    if (!isEnabled()) d->state = VELMORA_STATE_DISABLED;
    DrawBmpButton(dc, rect);
}

// Draws background, icon and caption in that order, each over the one before. `picture` picks the
// background and the icon together; a missing background ends the drawing at once, before the font
// is changed.
bool CSkinButtonBase::DrawSkinFace(DeviceContext& dc, const RECT& rect, int picture, bool drawSeparator,
                                   bool style5EmptiesCaption, COLORREF captionColour, bool shiftCaption) {
    // The caps go in by reference: when the whole bitmap is stretched, the stored right cap
    // becomes 0 and stays so for later paints.
    if (!holterwidgets::DrawSlicedBackground(d->loader, dc, rect, Background(picture), d->leftCap, d->rightCap))
        return false;
    const LogFont previous = dc.SelectFont(d->font);
    holterwidgets::FaceParts parts;
    parts.style = d->style;
    parts.icon = Icon(picture);
    parts.separator = d->bitmaps.separator;
    parts.drawSeparator = drawSeparator && d->showSeparator;
    parts.gapFromLeft = d->gapFromLeft;
    parts.style5EmptiesCaption = style5EmptiesCaption;
    RECT textRect = rect;
    // Gets the stored caption itself, so a style that empties it empties it for GetCaption too.
    // The text rectangle comes back narrowed to what the icon leaves.
    const bool drawn = holterwidgets::DrawIconForStyle(d->loader, dc, rect, parts, d->caption, textRect);
    if (drawn) holterwidgets::DrawCaption(dc, textRect, d->caption, captionColour, shiftCaption);
    dc.SelectFont(previous);
    return drawn;
}

// Compares the width the caption needs with the room the current face leaves for it, by running
// the same layout steps as a paint. An empty result means that no caption would be drawn.
CSkinButtonBase::CaptionFit CSkinButtonBase::MeasureCaption() const {
    // A copy, since the icon step may clear the caption and measuring must not change the button.
    QString caption = d->caption.isEmpty() ? text() : d->caption;
    const int style = d->style;
    if (caption.isEmpty() || width() <= 0 || !((style >= 0 && style <= 4) || style == 6)) return {};
    // Without the background of its state the skin face draws nothing.
    if (style != 6 && Background(d->state).isNull()) return {};
    // A scratch surface of the button's resolution: the icon step may draw on it.
    QImage scratch(width(), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(int(logicalDpiX() / 0.0254 + 0.5));
    scratch.setDotsPerMeterY(int(logicalDpiY() / 0.0254 + 0.5));
    DeviceContext dc(&scratch);
    if (!dc.IsValid()) return {};
    dc.SelectFont(d->font);
    const RECT rect{0, 0, width(), height()};
    RECT textRect = rect;
    if (style != 6) {
        // The colour face draws the window text over the whole button; the skin face first
        // places the icon of the style.
        holterwidgets::FaceParts parts;
        // The separator stays off because it does not move the text rectangle.
        parts.style = style;
        parts.icon = Icon(d->state);
        parts.gapFromLeft = d->gapFromLeft;
        if (!holterwidgets::DrawIconForStyle(d->loader, dc, rect, parts, caption, textRect) || caption.isEmpty())
            return {};
    }
    // DT_CALCRECT overwrites the rectangle it is given, and `textRect` is still needed for the
    // room.
    RECT measure = textRect;
    dc.DrawText(caption, measure, platform::ui::DT_CALCRECT | platform::ui::DT_SINGLELINE);
    // Cuts the text rectangle to the button. In style 3, a caption of 100 pixels on a button 100
    // wide gets the rectangle -20..90, so the room is 90 and the caption counts as too wide.
    const int room = std::min(textRect.right, rect.right) - std::max(textRect.left, rect.left);
    return CaptionFit{int(measure.right - measure.left), std::max(0, room)};
}

// The swatch shows Qt's text(), not the caption kept by SetText.
void CSkinButtonBase::DrawColorFace(DeviceContext& dc, const RECT& rect, bool hover, bool pressed) {
    holterwidgets::DrawSwatch(dc, rect, d->swatchColour, d->swatchTextColour, d->font, text(), hover, pressed);
}
