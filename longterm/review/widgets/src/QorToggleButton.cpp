// The toggle button: checked on one click, unchecked on the next.
#include <HolterWidgets/QorToggleButton.h>

#include <platform/ui/DeviceContext.h>

#include <QMouseEvent>

using platform::ui::DeviceContext;

CQorToggleButton::CQorToggleButton(QWidget* parent) : CSkinButtonBase(parent) { setCheckable(true); }

CQorToggleButton::~CQorToggleButton() = default;

void CQorToggleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetStateValue(VELMORA_STATE_PRESSED);
        NotifyPreviousOfGroup();
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CQorToggleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Every release of the left button toggles, as the button holds the mouse while pressed.
        const bool wasChecked = isChecked();
        SetStateValue(wasChecked ? VELMORA_STATE_HOVER : VELMORA_STATE_PRESSED);
        setChecked(!wasChecked);
        NotifyPreviousOfGroup();
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// The release above toggles; a click must not toggle a second time.
void CQorToggleButton::nextCheckState() {}

bool CQorToggleButton::DrawBmpButton(DeviceContext& dc, const RECT& rect) {
    if (GetStyle() >= 0 && GetStyle() <= 4)
        DrawBmpPressButton(dc, rect);
    else if (GetStyle() == 6)
        DrawColorBtn(dc, rect);
    return true;
}

bool CQorToggleButton::DrawBmpPressButton(DeviceContext& dc, const RECT& rect) {
    const int state = GetButtonState();
    const bool down = state == VELMORA_STATE_PRESSED || isChecked();
    return DrawSkinFace(dc, rect, isChecked() ? VELMORA_STATE_PRESSED : state, !down, true, 0, down);
}

void CQorToggleButton::DrawColorBtn(DeviceContext& dc, const RECT& rect) {
    const int state = GetButtonState();
    DrawColorFace(dc, rect, state == VELMORA_STATE_HOVER && !isChecked(), state == VELMORA_STATE_PRESSED || isChecked());
}
