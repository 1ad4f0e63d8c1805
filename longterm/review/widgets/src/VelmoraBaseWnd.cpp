// The window bases: the child page and the skinned modal dialog.
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterWidgets/QorEdit.h>
#include <HolterWidgets/QorToggleButton.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>

#include "SkinPainter.h"

#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

using platform::ui::DeviceContext;
using platform::ui::LogFont;
using platform::ui::LogPen;

namespace {

// Two window bases. The child page fills itself with one colour and keeps Enter and Escape to
// itself. The modal dialog has no system caption: OnInitDialog adds the exit button and the edit
// tooltips, and each paint goes from paintEvent through DrawFrame to DrawTitle, on an off-screen
// image. The setters store into the shared Impl, which painting, resizing and mouse handling read
// later. Escape, the exit button and a close request all end in OnCancel, which closes the dialog
// with IDCANCEL.
constexpr COLORREF kPageBackground = 0xFCF6EE;  // RGB(238, 246, 252), both skin themes
constexpr COLORREF kFrameColour = 0x968060;     // RGB(96, 128, 150)
constexpr int kIconWidth = 42;

// Enter runs `ok`, Escape `cancel`; both keys end there. False for any other key.
template <class Ok, class Cancel>
bool DialogKey(QKeyEvent* event, Ok ok, Cancel cancel) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ok();
    } else if (event->key() == Qt::Key_Escape) {
        cancel();
    } else {
        return false;
    }
    // Accepted even when the callback does nothing, so Qt does not pass the key on to the parent
    // widget.
    event->accept();
    return true;
}

}  // namespace

// The layout name is the id in decimal: 130 gives "130".
QString TemplateLayoutName(unsigned templateId) { return QString::number(templateId); }

// Both window constructors call this. The initialiser of the static runs once per process, so
// later calls register nothing again. The strings are the class names under which the factories
// are found; the parent given to a factory owns the new control, as usual in Qt.
void RegisterHolterWidgetClasses() {
    static const bool registered = [] {
        platform::ui::RegisterControlClass(QStringLiteral("CVelmoraBTN"),
                                           [](QWidget* parent) { return new CVelmoraBTN(parent); });
        platform::ui::RegisterControlClass(QStringLiteral("CQorToggleButton"),
                                           [](QWidget* parent) { return new CQorToggleButton(parent); });
        platform::ui::RegisterControlClass(QStringLiteral("CVelmoraEditEx"),
                                           [](QWidget* parent) { return new CVelmoraEditEx(parent); });
        platform::ui::RegisterControlClass(QStringLiteral("CVelmoraEditTip"),
                                           [](QWidget* parent) { return new CVelmoraEditTip(parent); });
        return true;
    }();
    (void)registered;
}

// --- CVelmoraBaseWnd ---

CVelmoraBaseWnd::CVelmoraBaseWnd(unsigned templateId, QWidget* parent) : QWidget(parent), m_bkColour(kPageBackground) {
    // Comes before the layout load, so that these class names are known if the template uses them.
    RegisterHolterWidgetClasses();
    // Template id 0 means a page without a layout, to be filled by its creator.
    if (templateId != 0) platform::ui::LoadLayoutInto(this, TemplateLayoutName(templateId));
}

CVelmoraBaseWnd::~CVelmoraBaseWnd() = default;

// Asks for no repaint: the colour shows when the page is next painted.
void CVelmoraBaseWnd::SetBKColor(COLORREF colour) { m_bkColour = colour; }

COLORREF CVelmoraBaseWnd::GetBKColor() const { return m_bkColour; }

void CVelmoraBaseWnd::SetTitle(const QString&) {}

// The page handles no message itself: false, with the result argument left untouched.
bool CVelmoraBaseWnd::OnWindowMessage(uint32_t, uintptr_t, intptr_t, intptr_t&) { return false; }

// Does nothing, yet Enter is still used up, because keyPressEvent accepts the key whatever OnOK
// does.
void CVelmoraBaseWnd::OnOK() {}

void CVelmoraBaseWnd::OnCancel() {}

void CVelmoraBaseWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::ColorFromColorref(m_bkColour));
}

void CVelmoraBaseWnd::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape end at the page: they never reach (and close) the window around it.
    if (!DialogKey(event, [this] { OnOK(); }, [this] { OnCancel(); })) QWidget::keyPressEvent(event);
}

// --- CVelmoraModalBaseDlg ---

struct CVelmoraModalBaseDlg::Impl {
    QWidget* parent = nullptr;
    // Becomes null by itself if the button is destroyed, so InitBtn, LoadExitBitmaps and
    // resizeEvent test it before use.
    QPointer<CVelmoraBTN> exitButton;
    CQorToolTipCtrl* toolTip = nullptr;
    QString title;
    // Read in several places: InitBtn creates the button by it, DrawFrame shortens the title bar
    // by it, and resizeEvent moves the button by it.
    bool showExitButton = true;
    bool enableMove = true;
    COLORREF backColour = 0xFFFFFF;
    COLORREF titleTextColour = 0xFFFFFF;
    bool titleIcon = false;
    QString titleIconPath;
    // Set only when the window system did not take over the move; mouseMoveEvent does nothing of
    // its own while it is false.
    bool dragging = false;
    QPoint dragOffset;  // press point relative to the window's top left
};

CVelmoraModalBaseDlg::CVelmoraModalBaseDlg(unsigned templateId, QWidget* parent)
    : platform::ui::HostDialog(TemplateLayoutName(templateId), parent), d(std::make_unique<Impl>()) {
    RegisterHolterWidgetClasses();
    d->parent = parent;
    d->toolTip = new CQorToolTipCtrl(this);
}

CVelmoraModalBaseDlg::~CVelmoraModalBaseDlg() = default;

void CVelmoraModalBaseDlg::SetTitle(const QString& title) {
    d->title = title;
    update();
}

void CVelmoraModalBaseDlg::SetBackColor(COLORREF colour) {
    d->backColour = colour;
    update();
}

void CVelmoraModalBaseDlg::SetTitleTextColor(COLORREF colour) {
    d->titleTextColour = colour;
    update();
}

// Call it before the dialog initialises: InitBtn reads the flag at that point to decide whether a
// button is created.
void CVelmoraModalBaseDlg::ShowExitBtn(bool show) {
    d->showExitButton = show;
    update();
}

void CVelmoraModalBaseDlg::EnableMove(bool enable) { d->enableMove = enable; }

void CVelmoraModalBaseDlg::SetTitleIconFlag(bool flag) { d->titleIcon = flag; }

// A name for LoadSkinBitmap, read at the next title paint and used only while the icon flag is
// set.
void CVelmoraModalBaseDlg::SetTitleIconPath(const QString& path) { d->titleIconPath = path; }

QString CVelmoraModalBaseDlg::GetTitle() const { return d->title; }

bool CVelmoraModalBaseDlg::IsExitBtnShown() const { return d->showExitButton; }

CVelmoraBTN* CVelmoraModalBaseDlg::ExitButton() const { return d->exitButton.data(); }

CQorToolTipCtrl* CVelmoraModalBaseDlg::ToolTip() const { return d->toolTip; }

int CVelmoraModalBaseDlg::DoModal() { return RunModal(d->parent); }

// Has to run before the dialog is visible: changing a window flag makes Qt hide a window that is
// already shown.
void CVelmoraModalBaseDlg::OnInitDialog() {
    // No system caption or sizing frame; the dialog paints its own frame and title bar.
    setWindowFlag(Qt::FramelessWindowHint, true);
    InitBtn();
    InitToolTip();
}

// Takes the same way out as Escape and the exit button, so an end of the dialog is handled in one
// place, OnCancel.
bool CVelmoraModalBaseDlg::OnClose() {
    OnCancel();
    return true;
}

void CVelmoraModalBaseDlg::InitBtn() {
    // A second call keeps the existing button instead of stacking another one on it.
    if (!d->showExitButton || d->exitButton) return;
    auto* button = new CVelmoraBTN(this);
    platform::ui::SetControlId(button, VELMORA_MODAL_EXIT_BTN);
    button->setObjectName(QString::number(VELMORA_MODAL_EXIT_BTN));
    button->SetText(QString());
    button->SetStyle(4);
    button->SetBmpFormat(VELMORA_EXIT_BTN_WIDTH, 0);
    button->setGeometry(width() - VELMORA_EXIT_BTN_WIDTH, 0, VELMORA_EXIT_BTN_WIDTH, VELMORA_TITLE_HEIGHT);
    // Stored before LoadExitBitmaps, which returns at once while this pointer is null.
    d->exitButton = button;
    LoadExitBitmaps();
    connect(button, &QAbstractButton::clicked, this, [this] { OnBnClickedModalExitBtn(); });
    button->show();
    // Puts the button above template controls that reach into the title bar's corner.
    button->raise();
}

void CVelmoraModalBaseDlg::LoadExitBitmaps() {
    if (!d->exitButton) return;
    for (int state = 0; state < 4; ++state) {
        const QImage picture = LoadSkinBitmap(QStringLiteral("Modal_Title_Exit_%1.bmp").arg(state));
        // A missing picture leaves the button's earlier one for that state in place. The states
        // are 0 to 3, so the files run from Modal_Title_Exit_0.bmp to Modal_Title_Exit_3.bmp.
        if (!picture.isNull()) d->exitButton->SetOneBmp(state, picture, VELMORA_BMP_BACKGROUND);
    }
}

void CVelmoraModalBaseDlg::InitToolTip() {
    // The direct children of the dialog and of its layout's root (the template's controls).
    QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The template's controls sit one level deeper, under the layout root, where the direct search
    // on the dialog does not find them.
    if (QWidget* root = Root()) children += root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (auto* edit = qobject_cast<CQorEdit_Regular*>(child)) d->toolTip->AddTool(edit);
    }
    d->toolTip->Activate(true);
    // Copied once: SetBackColor has to come before this for the tips to match the dialog.
    d->toolTip->SetTipBkColor(d->backColour);
}

void CVelmoraModalBaseDlg::OnBnClickedModalExitBtn() { OnCancel(); }

// Enter is used up by keyPressEvent but does not close the dialog.
void CVelmoraModalBaseDlg::OnOK() {}

void CVelmoraModalBaseDlg::OnCancel() { EndDialog(platform::ui::IDCANCEL); }

QImage CVelmoraModalBaseDlg::LoadSkinBitmap(const QString& name) const { return m_bmpManage.GetBmp(name); }

void CVelmoraModalBaseDlg::DrawFrame(DeviceContext& dc, const RECT& rc) {
    // Also needed because the paint buffer starts with undefined pixels; this fill covers the
    // whole of it.
    dc.FillSolidRect(rc, d->backColour);
    const LogPen previous = dc.SelectPen(LogPen{platform::ui::PS_SOLID, 1, kFrameColour});
    dc.MoveTo(rc.left, rc.top);
    dc.LineTo(rc.left, rc.bottom - 1);
    // Right and bottom lie just outside the rectangle, hence the -1: in a 300 by 200 window the
    // lines run along x = 299 and y = 199.
    dc.LineTo(rc.right - 1, rc.bottom - 1);
    dc.LineTo(rc.right - 1, rc.top);
    dc.LineTo(rc.left, rc.top);
    dc.SelectPen(previous);
    RECT title{rc.left + 1, rc.top + 1, rc.right - 1, rc.top + VELMORA_TITLE_HEIGHT};
    // The title ends where the exit button begins, so its picture is not stretched underneath the
    // button.
    if (d->showExitButton) title.right = rc.right - VELMORA_EXIT_BTN_WIDTH;
    DrawTitle(dc, title);
}

void CVelmoraModalBaseDlg::DrawTitle(DeviceContext& dc, const RECT& rc) {
    const QImage title = LoadSkinBitmap(QStringLiteral("title.bmp"));
    // Stands before the null test, so the button gets its pictures even without a title picture.
    // Loading at each title paint takes them from the skin folder in use at that moment.
    if (d->showExitButton) LoadExitBitmaps();
    // Without the title picture nothing of the title bar is drawn.
    if (title.isNull()) return;
    m_bmpManage.StretchBmp(dc, rc, RECT{0, 0, title.width(), title.height()}, title);
    if (d->titleIcon) {
        const QImage icon = LoadSkinBitmap(d->titleIconPath);
        if (!icon.isNull())
            m_bmpManage.StretchBmp(dc, RECT{rc.left, rc.top, rc.left + kIconWidth, rc.bottom},
                                   RECT{0, 0, icon.width(), icon.height()}, icon);
    }
    LogFont font;
    // Turns 12 points into a pixel height for the vertical resolution of this device context.
    font.Height = platform::ui::FontHeightForPoints(12, dc.GetDeviceCaps(platform::ui::LOGPIXELSY));
    font.Weight = platform::ui::FW_SEMIBOLD;
    font.Face = holterwidgets::ReviewFace();
    const LogFont previous = dc.SelectFont(font);
    const int mode = dc.SetBkMode(platform::ui::TRANSPARENT);
    const COLORREF colour = dc.SetTextColor(d->titleTextColour);
    RECT text = rc;
    // The icon's 42 pixels stay reserved even if its picture could not be loaded. With the title
    // starting at x = 1, the text begins at 43 with the icon flag and at 17 without.
    text.left += d->titleIcon ? kIconWidth : 16;
    text.top += 4;
    // DT_VCENTER alone (not single-line): the text starts at the top left.
    dc.DrawText(d->title, text, platform::ui::DT_VCENTER);
    // Colour, mode and font go back to what the caller had selected.
    dc.SetTextColor(colour);
    dc.SetBkMode(mode);
    dc.SelectFont(previous);
}

void CVelmoraModalBaseDlg::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    {
        // The inner block ends the device context before the image is drawn to the window, so
        // nothing still paints on the buffer when it is read.
        DeviceContext dc(&buffer);
        DrawFrame(dc, RECT{0, 0, width(), height()});
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer);
}

void CVelmoraModalBaseDlg::resizeEvent(QResizeEvent* event) {
    platform::ui::HostDialog::resizeEvent(event);
    // Keeps the button in the top right corner at any width.
    if (d->showExitButton && d->exitButton)
        d->exitButton->setGeometry(width() - VELMORA_EXIT_BTN_WIDTH, 0, VELMORA_EXIT_BTN_WIDTH, VELMORA_TITLE_HEIGHT);
}

void CVelmoraModalBaseDlg::keyPressEvent(QKeyEvent* event) {
    if (!DialogKey(event, [this] { OnOK(); }, [this] { OnCancel(); })) platform::ui::HostDialog::keyPressEvent(event);
}

// A press on the title bar moves the window: through the window system when it can, else by
// following the mouse. Only the title bar: a press that reaches the dialog from its body (a
// label, the gap between controls) is never taken for a drag, so a click meant for a button
// near a text is not lost to a move.
void CVelmoraModalBaseDlg::mousePressEvent(QMouseEvent* event) {
    platform::ui::HostDialog::mousePressEvent(event);
    if (!d->enableMove || event->button() != Qt::LeftButton || event->position().y() >= VELMORA_TITLE_HEIGHT) return;
    QWindow* handle = windowHandle();
    // The handle is null until the window has a native counterpart, and startSystemMove returns
    // false where the platform cannot do it; both lead to the manual drag.
    if (!(handle && handle->startSystemMove())) {
        d->dragging = true;
        // A press at (500, 320) on a window at (400, 300) stores (100, 20); a move to (510, 330)
        // then puts the window at (410, 310).
        d->dragOffset = event->globalPosition().toPoint() - pos();
    }
    // Follows the base class call, so whatever that did to the event's accepted state is
    // overridden for a title bar press.
    event->accept();
}

void CVelmoraModalBaseDlg::mouseMoveEvent(QMouseEvent* event) {
    // The button state is tested too, so a release that went elsewhere does not leave the window
    // stuck to the mouse.
    if (d->dragging && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - d->dragOffset);
    platform::ui::HostDialog::mouseMoveEvent(event);
}

void CVelmoraModalBaseDlg::mouseReleaseEvent(QMouseEvent* event) {
    d->dragging = false;
    platform::ui::HostDialog::mouseReleaseEvent(event);
}
