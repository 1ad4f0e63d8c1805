// The owner-drawn flat button.
#include <WorkstationMeasure/FlatButton.h>

#include <platform/ui/DeviceContext.h>

#include <QMouseEvent>
#include <QPalette>

namespace workstation {
namespace {

using platform::ui::ColorrefFromColor;

// A default-constructed QPalette is the application's palette, so colours set on this widget's own
// palette have no effect here. It is read afresh on each call.
COLORREF SystemColour(QPalette::ColorRole role) { return ColorrefFromColor(QPalette().color(role)); }

// The picture with every pixel of `key` made transparent.
QImage WithoutKey(const QImage& image, COLORREF key) {
    // The conversion yields one 32-bit QRgb per pixel, which the scan line cast below relies on.
    // It also leaves the caller's image untouched.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Alpha is masked off on both sides, so a pixel matches on its colour alone; 0 is fully
        // transparent.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (k & 0xFFFFFF)) line[x] = 0;
    }
    return out;
}

}  // namespace

CFlatButton::CFlatButton(const QString& text, const QRect& rect, QWidget* parent, int id)
    : QAbstractButton(parent), id_(id) {
    // Normal and pressed start out equal, so until SetColours is called a press shows only in the
    // swapped frame and the one-pixel shift.
    normalText_ = pressedText_ = SystemColour(QPalette::ButtonText);
    normalBack_ = pressedBack_ = SystemColour(QPalette::Button);
    setText(text);
    setGeometry(rect);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CFlatButton::OnClicked);
    // A child widget created after its parent is already visible stays hidden until it is shown
    // explicitly.
    show();
}

void CFlatButton::SetColours(COLORREF normalText, COLORREF normalBack, COLORREF pressedText, COLORREF pressedBack) {
    normalText_ = normalText;
    normalBack_ = normalBack;
    pressedText_ = pressedText;
    pressedBack_ = pressedBack;
    update();
}

void CFlatButton::SetButtonFont(const platform::ui::LogFont* font) {
    // A null `font` leaves font_ empty, and DrawItem then selects no font of its own.
    font_.reset();
    if (font) font_ = *font;
    update();
}

void CFlatButton::SetBitmap(const QImage& bitmap) {
    bitmap_ = bitmap;
    update();
}

void CFlatButton::SetChecked(bool checked) {
    // This sets the button's own flag, not QAbstractButton's checked state, and emits no Command.
    // In kPush mode the flag does not affect the look.
    checked_ = checked;
    update();
}

bool CFlatButton::IsPressedLook() const { return mode_ == kPush ? isDown() : (isDown() || checked_); }

void CFlatButton::mousePressEvent(QMouseEvent* event) {
    // Focus is taken for a press of any mouse button, before the base class, which acts on the
    // left one only.
    setFocus(Qt::MouseFocusReason);
    QAbstractButton::mousePressEvent(event);
}

void CFlatButton::OnClicked() {
    // The state changes before Command goes out, so a receiver already sees the new look. A click
    // can only set a kLatch button; SetChecked(false) releases it.
    if (mode_ == kToggle) checked_ = !checked_;
    else if (mode_ == kLatch) checked_ = true;
    update();
    Q_EMIT Command(id_);
}

void CFlatButton::DrawBackground(platform::ui::DeviceContext& dc, const RECT& rect) {
    dc.FillSolidRect(rect, IsPressedLook() ? pressedBack_ : normalBack_);
}

void CFlatButton::DrawFrame(platform::ui::DeviceContext& dc, const RECT& rect) {
    const COLORREF light = SystemColour(QPalette::Light), shadow = SystemColour(QPalette::Dark);
    const bool pressed = IsPressedLook();
    // Swapping the two edge colours turns the raised frame into a sunken one.
    const COLORREF topLeft = pressed ? shadow : light, bottomRight = pressed ? light : shadow;
    // The top and left lines stop one pixel short, leaving the top right and bottom left corners
    // to the other colour. In a 100 by 30 rectangle at the origin the top line covers x 0 to 98
    // and the right line x 99.
    dc.FillSolidRect(RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    dc.FillSolidRect(RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    dc.FillSolidRect(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    dc.FillSolidRect(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

void CFlatButton::DrawItem(platform::ui::DeviceContext& dc, const RECT& rect) {
    const bool pressed = IsPressedLook();
    const int shift = pressed ? 1 : 0;
    // The background fills the whole rectangle, border included, so it has to come before the
    // frame.
    DrawBackground(dc, rect);
    DrawFrame(dc, rect);
    RECT textRect = rect;
    if (!bitmap_.isNull()) {
        const QImage picture = WithoutKey(bitmap_, RGB(200, 200, 200));
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        RECT at;
        // A picture that fits is centred: 20 pixels wide in a width of 100 starts at x 40, or 41
        // when pressed. One too large in either direction gets the button less a pixel on each
        // side, whatever its proportions.
        if (picture.width() <= w && picture.height() <= h) {
            const int x = rect.left + (w - picture.width()) / 2 + shift, y = rect.top + (h - picture.height()) / 2 + shift;
            at = RECT{x, y, x + picture.width(), y + picture.height()};
        } else {
            at = RECT{rect.left + 1 + shift, rect.top + 1 + shift, rect.right - 1 + shift, rect.bottom - 1 + shift};
        }
        dc.DrawImage(at, picture);
        // Text beside a picture is left-aligned from the picture's right edge; without one it is
        // centred over the whole button.
        textRect.left = at.right;
    }
    if (text().isEmpty()) return;
    if (font_) dc.SelectFont(*font_);
    dc.SetBkMode(platform::ui::TRANSPARENT);
    const uint32_t flags = platform::ui::DT_SINGLELINE | platform::ui::DT_VCENTER |
                           (bitmap_.isNull() ? platform::ui::DT_CENTER : platform::ui::DT_LEFT);
    // The disabled text is drawn twice, light and then dark one pixel further down and right, so
    // the dark copy lies on top. The colours from SetColours and the pressed shift play no part
    // here.
    if (!isEnabled()) {
        RECT r{textRect.left + 1, textRect.top + 1, textRect.right + 1, textRect.bottom + 1};
        dc.SetTextColor(SystemColour(QPalette::Light));
        dc.DrawText(text(), r, flags);
        r = RECT{textRect.left + 2, textRect.top + 2, textRect.right + 2, textRect.bottom + 2};
        dc.SetTextColor(SystemColour(QPalette::Dark));
        dc.DrawText(text(), r, flags);
        return;
    }
    RECT r{textRect.left + shift, textRect.top + shift, textRect.right + shift, textRect.bottom + shift};
    dc.SetTextColor(pressed ? pressedText_ : normalText_);
    dc.SetBkColor(pressed ? pressedBack_ : normalBack_);
    dc.DrawText(text(), r, flags);
}

void CFlatButton::paintEvent(QPaintEvent*) {
    platform::ui::DeviceContext dc(this);
    if (!dc.IsValid()) return;
    DrawItem(dc, RECT{0, 0, width(), height()});
}

}  // namespace workstation
