// The skinned push button.
#include <HolterWidgets/VelmoraBTN.h>

#include "SkinBitmaps.h"
#include "SkinPainter.h"

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/DeviceContext.h>

#include <QButtonGroup>
#include <QMouseEvent>

using platform::ui::DeviceContext;
using platform::ui::LogFont;

namespace {
constexpr int kStateNormal = 0;
constexpr int kStateHover = 1;
constexpr int kStatePressed = 2;
constexpr int kStateDisabled = 3;
const QString kCaptionFace = QStringLiteral("微软雅黑");
}  // namespace

struct CVelmoraBTN::Impl {
    int clickDown = 1;
    LogFont font;
    QString caption;
    int state = kStateNormal;
    int leftCap = 4;
    int rightCap = 4;
    int kind = VELMORA_BTN_PUSH;
    int style = 2;
    holterwidgets::SkinBitmaps bitmaps;
    CVelmoraBmpManage loader;
    int showSeparator = 1;
    int gapFromLeft = 16;
    COLORREF swatchColour = 0;
    COLORREF swatchTextColour = 0;
    int pressFlag = 0;
    int selectFlag = 0;
};

CVelmoraBTN::CVelmoraBTN(QWidget* parent) : QAbstractButton(parent), d(std::make_unique<Impl>()) {
    d->font = holterwidgets::CaptionFont(10, platform::ui::FW_NORMAL, kCaptionFace, logicalDpiY());
    // Every movement over the button counts (the state follows the mouse, held or not).
    setMouseTracking(true);
}

CVelmoraBTN::~CVelmoraBTN() = default;

void CVelmoraBTN::SetType(int kind) {
    d->kind = (kind >= VELMORA_BTN_PUSH && kind <= VELMORA_BTN_PUSH_NO_RELEASE) ? kind : VELMORA_BTN_PUSH;
}
void CVelmoraBTN::SetStyle(int style) { d->style = style; }
void CVelmoraBTN::SetBmpFormat(int left, int right) {
    d->leftCap = left;
    d->rightCap = right;
}
void CVelmoraBTN::SetButtonState(int state) { d->state = state; }
void CVelmoraBTN::SetClickDown(int clickDown) { d->clickDown = clickDown; }
void CVelmoraBTN::SetGapFromLeft(int gap) { d->gapFromLeft = gap; }
void CVelmoraBTN::SetSelectButton(int select) { d->selectFlag = select; }

void CVelmoraBTN::SetText(const QString& caption) {
    d->caption = caption;
    update();
}
void CVelmoraBTN::SetBtnColor(COLORREF colour) {
    d->swatchColour = colour;
    update();
}
void CVelmoraBTN::SetTextColor(COLORREF colour) {
    d->swatchTextColour = colour;
    update();
}
void CVelmoraBTN::SetPressFlag(int press) {
    d->pressFlag = press;
    update();
}
void CVelmoraBTN::SetFontSize(int points, int weight, const QString& face) {
    d->font = holterwidgets::CaptionFont(points, weight, face, logicalDpiY());
}

void CVelmoraBTN::SetOneBmp(int state, const QString& file, int kind) { d->bitmaps.Load(d->loader, state, file, kind); }
void CVelmoraBTN::SetOneBmp(int state, const QImage& bitmap, int kind) { d->bitmaps.Set(state, bitmap, kind); }
void CVelmoraBTN::ReSetBmp() { d->bitmaps.Reset(); }
void CVelmoraBTN::UpdateRect() { update(); }
void CVelmoraBTN::OnDestroy() { ReSetBmp(); }

int CVelmoraBTN::GetCheck() const { return d->state == kStatePressed ? 1 : 0; }
SIZE CVelmoraBTN::MeasureItem() const { return SIZE{100, 20}; }
int CVelmoraBTN::GetButtonState() const { return d->state; }
int CVelmoraBTN::GetType() const { return d->kind; }
int CVelmoraBTN::GetStyle() const { return d->style; }
int CVelmoraBTN::GetLeftCap() const { return d->leftCap; }
int CVelmoraBTN::GetRightCap() const { return d->rightCap; }
bool CVelmoraBTN::IsSeparatorShown() const { return d->showSeparator != 0; }
QString CVelmoraBTN::GetCaption() const { return d->caption; }
CVelmoraBmpManage& CVelmoraBTN::BmpManage() { return d->loader; }
QSize CVelmoraBTN::sizeHint() const { return QSize(100, 20); }
const LogFont& CVelmoraBTN::CaptionFont() const { return d->font; }
QImage CVelmoraBTN::Background(int state) const {
    return state >= 0 && state < 4 ? d->bitmaps.backgrounds[size_t(state)] : QImage();
}
QImage CVelmoraBTN::Icon(int state) const { return state >= 0 && state < 4 ? d->bitmaps.icons[size_t(state)] : QImage(); }

bool CVelmoraBTN::OnControlMessage(uint32_t message, uintptr_t, intptr_t, intptr_t& result) {
    result = 0;
    switch (message) {
    case WM_VELMORA_TOGGLE_SEPARATOR:
        d->showSeparator = d->showSeparator ? 0 : 1;
        update();
        return true;
    case WM_VELMORA_UNCHECK:
        if (d->kind == VELMORA_BTN_RADIO) {
            d->state = kStateNormal;
            update();
        }
        return true;
    default: return false;
    }
}

// --- mouse ---

void CVelmoraBTN::OnMouseMove() {
    if (d->state == kStateHover) return;
    d->state = kStateHover;
    update();
}

void CVelmoraBTN::enterEvent(QEnterEvent* event) {
    OnMouseMove();
    QAbstractButton::enterEvent(event);
}

void CVelmoraBTN::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove();
    QAbstractButton::mouseMoveEvent(event);
}

void CVelmoraBTN::leaveEvent(QEvent* event) {
    if (d->state == kStateHover) d->state = kStateNormal;
    update();
    QAbstractButton::leaveEvent(event);
}

void CVelmoraBTN::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        switch (d->kind) {
        case VELMORA_BTN_CHECK: d->state = kStatePressed; break;
        case VELMORA_BTN_RADIO: setChecked(true); break;
        default:
            d->state = kStatePressed;
            SendControlMessage(PreviousGroupButton(this), WM_VELMORA_TOGGLE_SEPARATOR);
            break;
        }
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CVelmoraBTN::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && d->kind == VELMORA_BTN_PUSH) {
        d->state = kStateHover;
        SendControlMessage(PreviousGroupButton(this), WM_VELMORA_TOGGLE_SEPARATOR);
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// --- checking ---

void CVelmoraBTN::checkStateSet() {
    // Checking sets the pressed state whatever was asked; a radio button unchecks its group.
    d->state = kStatePressed;
    if (d->kind == VELMORA_BTN_RADIO && group()) {
        for (QAbstractButton* other : group()->buttons())
            if (other != this) SendControlMessage(other, WM_VELMORA_UNCHECK);
    }
    update();
}

void CVelmoraBTN::nextCheckState() {}

// --- painting ---

void CVelmoraBTN::paintEvent(QPaintEvent*) {
    holterwidgets::PaintOffscreen(this, [this](DeviceContext& dc, const RECT& rect) { DrawItem(dc, rect); });
}

void CVelmoraBTN::DrawItem(DeviceContext& dc, const RECT& rect) {
    if (d->caption.isEmpty()) d->caption = text();
    if (!isEnabled()) d->state = kStateDisabled;
    DrawBmpButton(dc, rect);
}

bool CVelmoraBTN::DrawBmpButton(DeviceContext& dc, const RECT& rect) {
    switch (d->kind) {
    case VELMORA_BTN_CHECK: DrawBmpCheck(dc, rect, Icon(d->state)); break;
    case VELMORA_BTN_RADIO: DrawBmpRadio(dc, rect, Icon(d->state)); break;
    case VELMORA_BTN_PUSH_NO_RELEASE: break;
    default:
        if (d->style >= 0 && d->style <= 4)
            DrawBmpPressButton(dc, rect);
        else if (d->style == 6)
            DrawColorBtn(dc, rect);
        break;
    }
    return true;
}

bool CVelmoraBTN::DrawBmpCheck(DeviceContext&, const RECT&, const QImage&) { return true; }
bool CVelmoraBTN::DrawBmpRadio(DeviceContext&, const RECT&, const QImage&) { return true; }

bool CVelmoraBTN::DrawBmpPressButton(DeviceContext& dc, const RECT& rect) {
    if (!holterwidgets::DrawSlicedBackground(d->loader, dc, rect, Background(d->state), d->leftCap, d->rightCap))
        return false;
    const LogFont previous = dc.SelectFont(d->font);
    holterwidgets::FaceParts parts;
    parts.style = d->style;
    parts.icon = Icon(d->state);
    parts.separator = d->bitmaps.separator;
    parts.drawSeparator = d->state != kStatePressed && d->showSeparator;
    parts.gapFromLeft = d->gapFromLeft;
    RECT textRect = rect;
    if (!holterwidgets::DrawIconForStyle(d->loader, dc, rect, parts, d->caption, textRect)) {
        dc.SelectFont(previous);
        return false;
    }
    COLORREF colour = 0;
    bool shift = false;
    if (d->selectFlag) {
        colour = RGB(255, 255, 255);
    } else if (d->clickDown && d->state == kStatePressed) {
        colour = CEnvSingleton::Instance()->GetSoftWareTheme() == THEME_1 ? RGB(255, 255, 255) : 0;
        shift = true;
    }
    holterwidgets::DrawCaption(dc, textRect, d->caption, colour, shift);
    dc.SelectFont(previous);
    return true;
}

void CVelmoraBTN::DrawColorBtn(DeviceContext& dc, const RECT& rect) {
    holterwidgets::DrawSwatch(dc, rect, d->swatchColour, d->swatchTextColour, d->font, text(),
                              d->state == kStateHover, d->state == kStatePressed || d->pressFlag);
}
