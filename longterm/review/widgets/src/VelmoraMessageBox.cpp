// The skinned message box.
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/UiText.h>

#include <HolterWidgets/VelmoraBTN.h>

#include "SkinPainter.h"

#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Animation.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>

#include <array>

namespace {

// Runs a message box with one, two or three buttons, or a toast that slides into the lower right
// corner and closes itself. The setters only fill Impl, so text, layout and toast mode must be set
// before DoModal. DoModal hands the request to an installed hook, or else runs the base dialog,
// where OnInitDialog fills and places the controls and showEvent starts the closing timer. Buttons
// report their own result through EndDialog, and a box holds one timer at a time, tracked by
// timerId.
constexpr int kCloseDelayMs = 500;
constexpr int kCreatTimerMs = 3000;
constexpr int kSlideInMs = 800;
constexpr int kToastRightGap = 20;
constexpr int kButtonRowGap = 10;  // between the button row and the client bottom

// The function-local static is built on first use, so a hook can be installed even while other
// globals are being constructed. One hook serves all message boxes.
VelmoraMessageBoxHook& Hook() {
    static VelmoraMessageBoxHook hook;
    return hook;
}

using holter_ui::Text;

// An unknown layout value becomes the single OK button, so InitCtrl can treat its default case as
// OK only.
int NormalisedLayout(int layout) {
    return layout == VELMORA_MB_OKCANCEL || layout == VELMORA_MB_YESNOCANCEL ? layout : VELMORA_MB_OK;
}

}  // namespace

// Returns the previous hook so that the caller can put it back later; installing an empty one
// brings the real dialog back.
VelmoraMessageBoxHook SetVelmoraMessageBoxHook(VelmoraMessageBoxHook hook) {
    VelmoraMessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

struct CVelmoraMessageBox::Impl {
    QString message;
    int layout = VELMORA_MB_OK;
    QString caption;
    int showIcon = 1;
    bool toast = false;
    bool timerArmed = false;
    // Zero means that no timer is running; Qt gives running timers nonzero ids.
    int timerId = 0;
    bool shown = false;
};

CVelmoraMessageBox::CVelmoraMessageBox(QWidget* parent)
    : CVelmoraModalBaseDlg(IDD_VELMORA_MESSAGEBOX, parent), d(std::make_unique<Impl>()) {
    d->caption = Text(IDS_VELMORA_MSG_CAPTION);
    SetTitle(d->caption);
    ShowExitBtn(false);
}

CVelmoraMessageBox::CVelmoraMessageBox(const QString& text, const QString& caption, int layout, int showIcon,
                                       QWidget* parent)
    : CVelmoraModalBaseDlg(IDD_VELMORA_MESSAGEBOX, parent), d(std::make_unique<Impl>()) {
    d->message = text;
    d->layout = NormalisedLayout(layout);
    d->showIcon = showIcon;
    d->caption = caption.isEmpty() ? Text(IDS_VELMORA_MSG_EMPTY_CAPTION) : caption;
    SetTitle(d->caption);
    ShowExitBtn(false);
}

CVelmoraMessageBox::~CVelmoraMessageBox() = default;

// With a hook installed the base dialog is not run, and the hook's return value is the result the
// caller sees.
int CVelmoraMessageBox::DoModal() {
    if (const VelmoraMessageBoxHook& hook = Hook()) {
        return hook(VelmoraMessageBoxRequest{d->message, d->caption, d->layout, d->showIcon, d->toast});
    }
    return CVelmoraModalBaseDlg::DoModal();
}

void CVelmoraMessageBox::SetInfo(const QString& text) { d->message = text; }
void CVelmoraMessageBox::SetType(int layout) { d->layout = NormalisedLayout(layout); }
void CVelmoraMessageBox::SetPopTipWndFlag(bool toast) { d->toast = toast; }
// The argument is not read: a call with any value, 0 included, arms the timer that showEvent
// starts for a box that is not a toast.
void CVelmoraMessageBox::SetTimerFlag(int) { d->timerArmed = true; }

// Replaces a running timer instead of adding a second one. If called before the first show,
// showEvent finds timerId set and keeps this delay of 3000 ms instead of starting the one of 500
// ms.
void CVelmoraMessageBox::CreatTimer() {
    if (d->timerId) killTimer(d->timerId);
    d->timerId = startTimer(kCreatTimerMs);
}

QString CVelmoraMessageBox::GetInfo() const { return d->message; }
QString CVelmoraMessageBox::GetCaption() const { return d->caption; }
int CVelmoraMessageBox::GetType() const { return d->layout; }
int CVelmoraMessageBox::GetShowIcon() const { return d->showIcon; }
bool CVelmoraMessageBox::IsToast() const { return d->toast; }

void CVelmoraMessageBox::InitBtn() {}  // the exit button is hidden

void CVelmoraMessageBox::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    InitCtrl();
    connect(FindChildById<QAbstractButton>(IDC_VELMORA_MSG_OK), &QAbstractButton::clicked, this,
            [this] { EndDialog(platform::ui::IDOK); });
    connect(FindChildById<QAbstractButton>(IDC_VELMORA_MSG_CANCEL), &QAbstractButton::clicked, this,
            [this] { EndDialog(platform::ui::IDCANCEL); });
    connect(FindChildById<QAbstractButton>(IDC_VELMORA_MSG_YES), &QAbstractButton::clicked, this,
            [this] { EndDialog(platform::ui::IDYES); });
    connect(FindChildById<QAbstractButton>(IDC_VELMORA_MSG_NO), &QAbstractButton::clicked, this,
            [this] { EndDialog(platform::ui::IDNO); });
    if (d->toast) {
        if (auto* ok = FindChildById<CVelmoraBTN>(IDC_VELMORA_MSG_OK)) ok->SetText(Text(IDS_VELMORA_MSG_TOAST_CLOSE));
        // The lower right corner of the available area (the screen less panels and docks).
        QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // With an available area of 1920 by 1040 at the origin, a toast of 300 by 150 goes to
            // x = 1600, y = 890: 20 pixels from the right edge and flush with the bottom.
            move(area.x() + area.width() - width() - kToastRightGap, area.y() + area.height() - height());
        }
    }
}

void CVelmoraMessageBox::showEvent(QShowEvent* event) {
    CVelmoraModalBaseDlg::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps the animation and
    // the timer to the first one.
    if (d->shown) return;
    d->shown = true;
    if (d->toast) {
        // Slides in, then closes itself half a second later.
        QPointer<CVelmoraMessageBox> self(this);
        platform::ui::StartWindowAnimation(this, kSlideInMs, platform::ui::AW_SLIDE | platform::ui::AW_VER_NEGATIVE,
                                           [self] {
                                               // The box may be deleted before the animation ends,
                                               // and the guarded pointer is null by then.
                                               if (!self) return;
                                               self->update();
                                               if (!self->d->timerId) self->d->timerId = self->startTimer(kCloseDelayMs);
                                           });
    } else if (d->timerArmed && !d->timerId) {
        d->timerId = startTimer(kCloseDelayMs);
    }
}

void CVelmoraMessageBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() != d->timerId) {
        CVelmoraModalBaseDlg::timerEvent(event);
        return;
    }
    // Qt timers repeat, so this one is stopped and its id cleared before the window closes;
    // otherwise it could fire again during closing.
    killTimer(d->timerId);
    d->timerId = 0;
    CloseWindow();
}

// Closing the window counts as OK, in the Yes/No/Cancel layout too; only OnCancel and the Cancel
// button give IDCANCEL.
bool CVelmoraMessageBox::OnClose() {
    EndDialog(platform::ui::IDOK);
    return true;
}

void CVelmoraMessageBox::OnOK() { EndDialog(platform::ui::IDOK); }

void CVelmoraMessageBox::OnCancel() { EndDialog(platform::ui::IDCANCEL); }

void CVelmoraMessageBox::InitCtrl() {
    auto* text = FindChildById<QLabel>(IDC_VELMORA_MSG_TEXT);
    auto* icon = FindChildById<QLabel>(IDC_VELMORA_MSG_ICON);
    if (text) {
        text->setFont(holterwidgets::WidgetFont(10, platform::ui::FW_SEMIBOLD));
        text->setText(d->message);
    }
    if (icon) {
        // Bitmap resource 12510; the platform's warning sign when the program has none.
        const QImage picture = m_bmpManage.GetBmp(12510u);
        if (!picture.isNull()) {
            icon->setPixmap(QPixmap::fromImage(picture));
        } else {
            // The icon is square, so the shorter side of the label sets its size: a label of 32 by
            // 48 gets 32 by 32.
            const int side = std::min(icon->width(), icon->height());
            icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
        }
    }

    const std::array<int, 4> ids = {IDC_VELMORA_MSG_OK, IDC_VELMORA_MSG_CANCEL, IDC_VELMORA_MSG_YES, IDC_VELMORA_MSG_NO};
    std::array<CVelmoraBTN*, 4> buttons{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        CVelmoraBTN* button = FindChildById<CVelmoraBTN>(ids[i]);
        buttons[i] = button;
        if (!button) continue;
        button->SetStyle(2);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, platform::ui::FW_SEMIBOLD, holterwidgets::ReviewFace());
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, LoadSkinBitmap(QStringLiteral("button_%1.bmp").arg(state)), VELMORA_BMP_BACKGROUND);
        // The control id doubles as the id of the button's caption.
        button->SetText(Text(unsigned(ids[i])));
    }
    auto [ok, cancel, yes, no] = buttons;

    const int w = width();
    const int h = height();
    if (d->showIcon == 0) {
        if (icon) icon->hide();
        // This rectangle reaches to 10 pixels above the client bottom and so overlaps the button
        // row; the loop over the labels further down cuts it back.
        if (text) text->setGeometry(30, 80, w - 60, h - 90);
    }
    // The sizer is a button that the chosen layout shows; its size is given to each button placed.
    CVelmoraBTN* sizer = d->layout == VELMORA_MB_YESNOCANCEL ? yes : ok;
    if (!sizer || !ok || !cancel || !yes || !no) return;
    const int bw = sizer->width();
    const int bh = sizer->height();
    const int y = h - kButtonRowGap - bh;
    auto place = [bw, bh, y](CVelmoraBTN* button, int x) {
        button->setGeometry(x, y, bw, bh);
        button->show();
    };
    switch (d->layout) {
    case VELMORA_MB_OKCANCEL: {
        no->hide();
        yes->hide();
        // Equal gaps left, between and right: width 400 with buttons of 80 gives g = 80, so OK
        // stands at 80 and Cancel at 240.
        const int g = (w - 2 * bw) / 3;
        place(ok, g);
        place(cancel, 2 * g + bw);
        break;
    }
    case VELMORA_MB_YESNOCANCEL: {
        ok->hide();
        // Three buttons leave four gaps: width 400 with buttons of 80 gives g = 40, so they stand
        // at 40, 160 and 280.
        const int g = (w - 3 * bw) / 4;
        place(yes, g);
        place(no, 2 * g + bw);
        place(cancel, 3 * g + 2 * bw);
        break;
    }
    default:
        no->hide();
        yes->hide();
        cancel->hide();
        place(ok, (w - bw) / 2);
        break;
    }
    // The text ends above the button row: a label over a button would take its clicks.
    for (QLabel* label : {text, icon}) {
        // With h = 200 and bh = 24 the row starts at y = 166 and the limit is 161. A label at 80
        // with height 110 is cut to 81, so its last pixel line is 160. A label that starts below
        // the limit gets height 0.
        if (label && label->geometry().bottom() >= y - kButtonRowGap / 2)
            label->resize(label->width(), std::max(0, y - kButtonRowGap / 2 - label->y()));
    }
    for (CVelmoraBTN* button : buttons) button->raise();
}
