// The skinned push button.
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QButtonGroup>
#include <QMouseEvent>

using platform::ui::DeviceContext;

// `clickDown` turns on the pressed caption effect, `selectFlag` forces a white caption, and
// `pressFlag` holds the colour face down.
struct CVelmoraBTN::Impl {
    int clickDown = 1;
    int kind = VELMORA_BTN_PUSH;
    int pressFlag = 0;
    int selectFlag = 0;
};

CVelmoraBTN::CVelmoraBTN(QWidget* parent) : CSkinButtonBase(parent), d(std::make_unique<Impl>()) {}

CVelmoraBTN::~CVelmoraBTN() = default;

void CVelmoraBTN::SetType(int kind) {
    // The range test relies on the kinds being numbered in a row from push to push without
    // release; anything outside becomes a push button.
    d->kind = (kind >= VELMORA_BTN_PUSH && kind <= VELMORA_BTN_PUSH_NO_RELEASE) ? kind : VELMORA_BTN_PUSH;
}
// Stores the state only: no repaint, and no unchecking of the group.
void CVelmoraBTN::SetButtonState(int state) { SetStateValue(state); }
void CVelmoraBTN::SetClickDown(int clickDown) { d->clickDown = clickDown; }
void CVelmoraBTN::SetSelectButton(int select) { d->selectFlag = select; }
void CVelmoraBTN::SetPressFlag(int press) {
    d->pressFlag = press;
    update();
}
void CVelmoraBTN::OnDestroy() { ReSetBmp(); }
// Reads the drawing state, not Qt's isChecked(), so hover counts as unchecked.
int CVelmoraBTN::GetCheck() const { return GetButtonState() == VELMORA_STATE_PRESSED ? 1 : 0; }
int CVelmoraBTN::GetType() const { return d->kind; }
// Only the push kind reaches a face that draws a caption, so the others report an empty fit.
CSkinButtonBase::CaptionFit CVelmoraBTN::MeasureCaption() const {
    return d->kind == VELMORA_BTN_PUSH ? CSkinButtonBase::MeasureCaption() : CaptionFit{};
}

bool CVelmoraBTN::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    // Messages other than uncheck go to the base class, which handles the separator.
    if (message != WM_VELMORA_UNCHECK) return CSkinButtonBase::OnWindowMessage(message, wParam, lParam, result);
    result = 0;
    if (d->kind == VELMORA_BTN_RADIO) {
        SetStateValue(VELMORA_STATE_NORMAL);
        update();
    }
    // The message counts as handled for every kind, though only a radio button changes.
    return true;
}

// --- mouse ---

void CVelmoraBTN::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        switch (d->kind) {
        case VELMORA_BTN_CHECK: SetStateValue(VELMORA_STATE_PRESSED); break;
        // Qt's setChecked() calls checkStateSet() even on a button that is not checkable, and that
        // sets the pressed state and unchecks the group.
        case VELMORA_BTN_RADIO: setChecked(true); break;
        default:
            SetStateValue(VELMORA_STATE_PRESSED);
            // Flips the separator of the preceding button; for a push button, the release flips it
            // back.
            NotifyPreviousOfGroup();
            break;
        }
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CVelmoraBTN::mouseReleaseEvent(QMouseEvent* event) {
    // Only the push kind changes on release; the other kinds keep the state they have.
    if (event->button() == Qt::LeftButton && d->kind == VELMORA_BTN_PUSH) {
        SetStateValue(VELMORA_STATE_HOVER);
        NotifyPreviousOfGroup();
        update();
    }
    // Qt emits clicked() from here, so a click handler finds the hover state already set, and a
    // state it sets itself is not overwritten.
    QAbstractButton::mouseReleaseEvent(event);
}

// --- checking ---

void CVelmoraBTN::checkStateSet() {
    // Checking sets the pressed state whatever was asked; a radio button unchecks its group.
    SetStateValue(VELMORA_STATE_PRESSED);
    // A radio button outside a QButtonGroup has nothing to uncheck.
    if (d->kind == VELMORA_BTN_RADIO && group()) {
        for (QAbstractButton* other : group()->buttons())
            if (other != this) platform::ui::SendWindowMessage(other, WM_VELMORA_UNCHECK, 0, 0);
    }
    update();
}

// The button is not checkable in Qt's sense: a click changes nothing but the state above.
void CVelmoraBTN::nextCheckState() {}

// --- painting ---

bool CVelmoraBTN::DrawBmpButton(DeviceContext& dc, const RECT& rect) {
    const int state = GetButtonState();
    switch (d->kind) {
    case VELMORA_BTN_CHECK: DrawBmpCheck(dc, rect, Icon(state)); break;
    case VELMORA_BTN_RADIO: DrawBmpRadio(dc, rect, Icon(state)); break;
    // Draws nothing, so the parent shows through.
    case VELMORA_BTN_PUSH_NO_RELEASE: break;
    default:
        if (GetStyle() >= 0 && GetStyle() <= 4)
            DrawBmpPressButton(dc, rect);
        else if (GetStyle() == 6)
            DrawColorBtn(dc, rect);
        break;
    }
    return true;
}

bool CVelmoraBTN::DrawBmpCheck(DeviceContext&, const RECT&, const QImage&) { return true; }
bool CVelmoraBTN::DrawBmpRadio(DeviceContext&, const RECT&, const QImage&) { return true; }

bool CVelmoraBTN::DrawBmpPressButton(DeviceContext& dc, const RECT& rect) {
    const int state = GetButtonState();
    COLORREF colour = 0;
    bool shift = false;
    // Selection comes first: a selected button keeps its white caption while pressed and does not
    // shift it. Otherwise the pressed caption moves, and it turns white only in THEME_1.
    if (d->selectFlag) {
        colour = RGB(255, 255, 255);
    } else if (d->clickDown && state == VELMORA_STATE_PRESSED) {
        colour = CEnvSingleton::Instance()->GetSoftWareTheme() == THEME_1 ? RGB(255, 255, 255) : 0;
        shift = true;
    }
    // The state picks the pictures directly, and the button's own separator is left out while it
    // is pressed.
    return DrawSkinFace(dc, rect, state, state != VELMORA_STATE_PRESSED, false, colour, shift);
}

void CVelmoraBTN::DrawColorBtn(DeviceContext& dc, const RECT& rect) {
    const int state = GetButtonState();
    // A set press flag gives the pressed look in any state, together with the hover edge when both
    // apply.
    DrawColorFace(dc, rect, state == VELMORA_STATE_HOVER, state == VELMORA_STATE_PRESSED || d->pressFlag);
}
