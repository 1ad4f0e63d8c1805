// The toggle button: checked on one click, unchecked on the next.
#include <HolterWidgets/QorToggleButton.h>

#include "SkinBitmaps.h"
#include "SkinPainter.h"

#include <platform/ui/DeviceContext.h>

#include <QMouseEvent>

using platform::ui::DeviceContext;
using platform::ui::LogFont;

namespace {
constexpr int kStateNormal = 0;
constexpr int kStateHover = 1;
constexpr int kStatePressed = 2;
constexpr int kStateDisabled = 3;
}  // namespace

struct CQorToggleButton::Impl {
    LogFont font;
    QString caption;
    int state = kStateNormal;
    int leftCap = 4;
    int rightCap = 4;
    int mode = 2;
    holterwidgets::SkinBitmaps bitmaps;
    CVelmoraBmpManage loader;
    int showSeparator = 1;
    int gapFromLeft = 16;
    COLORREF buttonColour = 0;
    COLORREF textColour = 0;
};

CQorToggleButton::CQorToggleButton(QWidget* parent) : QAbstractButton(parent), d(std::make_unique<Impl>()) {
    d->font = holterwidgets::CaptionFont(10, platform::ui::FW_NORMAL, QStringLiteral("微软雅黑"), logicalDpiY());
    setCheckable(true);
    setMouseTracking(true);
}

CQorToggleButton::~CQorToggleButton() = default;

void CQorToggleButton::SetOneBmp(int index, const QString& name, int kind) {
    d->bitmaps.Load(d->loader, index, name, kind);
}
void CQorToggleButton::SetOneBmp(int index, const QImage& bitmap, int kind) { d->bitmaps.Set(index, bitmap, kind); }
void CQorToggleButton::ReSetBmp() { d->bitmaps.Reset(); }
void CQorToggleButton::SetText(const QString& caption) {
    d->caption = caption;
    update();
}
void CQorToggleButton::SetFontSize(int points, int weight, const QString& face) {
    d->font = holterwidgets::CaptionFont(points, weight, face, logicalDpiY());
}
void CQorToggleButton::SetBmpFormat(int left, int right) {
    d->leftCap = left;
    d->rightCap = right;
}
void CQorToggleButton::SetGapFromLeft(int gap) { d->gapFromLeft = gap; }
void CQorToggleButton::SetBtnColor(COLORREF colour) {
    d->buttonColour = colour;
    update();
}
void CQorToggleButton::SetTextColor(COLORREF colour) {
    d->textColour = colour;
    update();
}
void CQorToggleButton::SetStyle(int mode) { d->mode = mode; }
void CQorToggleButton::UpdateRect() { update(); }
SIZE CQorToggleButton::MeasureItem() const { return SIZE{100, 20}; }
int CQorToggleButton::GetButtonState() const { return d->state; }
int CQorToggleButton::GetStyle() const { return d->mode; }
int CQorToggleButton::GetLeftCap() const { return d->leftCap; }
int CQorToggleButton::GetRightCap() const { return d->rightCap; }
bool CQorToggleButton::IsSeparatorShown() const { return d->showSeparator != 0; }
QString CQorToggleButton::GetCaption() const { return d->caption; }
QSize CQorToggleButton::sizeHint() const { return QSize(100, 20); }

bool CQorToggleButton::OnControlMessage(uint32_t message, uintptr_t, intptr_t, intptr_t& result) {
    result = 0;
    if (message != WM_VELMORA_TOGGLE_SEPARATOR) return false;
    d->showSeparator = d->showSeparator ? 0 : 1;
    update();
    return true;
}

// --- mouse ---

void CQorToggleButton::OnMouseMove() {
    if (d->state == kStateHover) return;
    d->state = kStateHover;
    update();
}

void CQorToggleButton::enterEvent(QEnterEvent* event) {
    OnMouseMove();
    QAbstractButton::enterEvent(event);
}

void CQorToggleButton::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove();
    QAbstractButton::mouseMoveEvent(event);
}

void CQorToggleButton::leaveEvent(QEvent* event) {
    if (d->state == kStateHover) d->state = kStateNormal;
    update();
    QAbstractButton::leaveEvent(event);
}

void CQorToggleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        d->state = kStatePressed;
        SendControlMessage(PreviousGroupButton(this), WM_VELMORA_TOGGLE_SEPARATOR);
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CQorToggleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Every release of the left button toggles, as the button holds the mouse while pressed.
        const bool wasChecked = isChecked();
        d->state = wasChecked ? kStateHover : kStatePressed;
        setChecked(!wasChecked);
        SendControlMessage(PreviousGroupButton(this), WM_VELMORA_TOGGLE_SEPARATOR);
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// The release above toggles; a click must not toggle a second time.
void CQorToggleButton::nextCheckState() {}

// --- painting ---

void CQorToggleButton::paintEvent(QPaintEvent*) {
    holterwidgets::PaintOffscreen(this, [this](DeviceContext& dc, const RECT& rect) { DrawItem(dc, rect); });
}

void CQorToggleButton::DrawItem(DeviceContext& dc, const RECT& rect) {
    if (d->caption.isEmpty()) d->caption = text();
    if (!isEnabled()) d->state = kStateDisabled;
    DrawBmpButton(dc, rect);
}

bool CQorToggleButton::DrawBmpButton(DeviceContext& dc, const RECT& rect) {
    if (d->mode >= 0 && d->mode <= 4)
        DrawBmpPressButton(dc, rect);
    else if (d->mode == 6)
        DrawColorBtn(dc, rect);
    return true;
}

bool CQorToggleButton::DrawBmpPressButton(DeviceContext& dc, const RECT& rect) {
    const size_t picture = isChecked() ? size_t(kStatePressed) : size_t(std::clamp(d->state, 0, 3));
    if (!holterwidgets::DrawSlicedBackground(d->loader, dc, rect, d->bitmaps.backgrounds[picture], d->leftCap,
                                             d->rightCap))
        return false;
    const LogFont previous = dc.SelectFont(d->font);
    holterwidgets::FaceParts parts;
    parts.style = d->mode;
    parts.icon = d->bitmaps.icons[picture];
    parts.separator = d->bitmaps.separator;
    parts.drawSeparator = !isChecked() && d->state != kStatePressed && d->showSeparator;
    parts.gapFromLeft = d->gapFromLeft;
    parts.style5EmptiesCaption = true;
    RECT textRect = rect;
    if (!holterwidgets::DrawIconForStyle(d->loader, dc, rect, parts, d->caption, textRect)) {
        dc.SelectFont(previous);
        return false;
    }
    holterwidgets::DrawCaption(dc, textRect, d->caption, 0, d->state == kStatePressed || isChecked());
    dc.SelectFont(previous);
    return true;
}

void CQorToggleButton::DrawColorBtn(DeviceContext& dc, const RECT& rect) {
    const bool pressed = d->state == kStatePressed || isChecked();
    holterwidgets::DrawSwatch(dc, rect, d->buttonColour, d->textColour, d->font, text(),
                              d->state == kStateHover && !isChecked(), pressed);
}
