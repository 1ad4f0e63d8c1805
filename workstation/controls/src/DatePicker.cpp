// The date picker: its box and drop button, the drop-down with the calendar, and the edit of
// drop-down mode 0.
#include <WorkstationControls/DatePicker.h>

#include <WorkstationControls/Calendar.h>

#include "StyleText.h"

#include <platform/ui/Animation.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>

namespace workstation {

namespace ui = platform::ui;

namespace {

// Width of the built-in drop button (used when no button skin is set).
constexpr int kBuiltInButtonWidth = 16;
// The border of the box (the kit's default margin of the class).
constexpr int kBorder = 1;
// The box's text starts this far right of the text rectangle.
constexpr int kTextShift = 5;

// Applied attribute by attribute in the ECGDatePicker constructor, so a later "calendarstyle" text
// replaces just the attributes it names and leaves the rest of these defaults standing.
const char kDefaultCalendarStyle[] = "inset='5,0,5,0' colorBkgnd='#FFFFFF'";

// Starts at the widget itself and climbs the parent chain to the nearest host. The dynamic_cast is
// needed because a QWidget pointer does not tell whether the object is also a HostBase. A null
// start or a chain without a host gives null, which the caller has to test.
ui::HostBase* HostAbove(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* host = dynamic_cast<ui::HostBase*>(w))
            return host;
    }
    return nullptr;
}

// The built-in drop button: a shaded square with a downward triangle.
void PaintBuiltInButton(QPainter& painter, const QRect& r, int state)
{
    // Indexed by state: 0 normal, 1 hover, 2 open. The clamp below keeps a value outside that
    // range from reading past the array.
    static const QColor kFaces[3] = {QColor(0xF0, 0xF0, 0xF0), QColor(0xE0, 0xEC, 0xF8), QColor(0xC8, 0xDC, 0xF0)};
    painter.fillRect(r, kFaces[std::clamp(state, 0, 2)]);
    // QRectF gives the true middle, while QRect::center() works in whole pixels. For a button at
    // 0,0 of 16 x 20 the centre is (8, 10), and the triangle runs from (4, 8) to (12, 8) and down
    // to (8, 12).
    const QPointF c = QRectF(r).center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 2);
    arrow.closeSubpath();
    // Antialiasing is switched on for the arrow alone; the restore gives the caller its painter
    // back with the old hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, QColor(0x40, 0x40, 0x40));
    painter.restore();
}

}  // namespace

// ---- the edit of mode 0 ----

ECGDatePickerEdit::ECGDatePickerEdit(ECGDatePickerBase* owner) : QLineEdit(owner), owner_(owner)
{
    // The picker paints the border around the whole box, so a frame here would show up as a second
    // one.
    setFrame(false);
}

// The edit covers part of the picker, and the picker gets no mouse moves while the pointer is over
// it. The edit therefore passes the position on, mapped to the picker's coordinates, or a hovered
// button would keep its highlight.
void ECGDatePickerEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    owner_->TrackButtonHover(owner_->mapFromGlobal(QCursor::pos()));
}

// The pointer may have gone onto the button or right out of the picker. The leave event carries no
// position, so the cursor is asked, and TrackButtonHover sorts out both cases.
void ECGDatePickerEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    owner_->TrackButtonHover(owner_->mapFromGlobal(QCursor::pos()));
}

void ECGDatePickerEdit::mouseMoveEvent(QMouseEvent* event)
{
    QLineEdit::mouseMoveEvent(event);
    owner_->TrackButtonHover(mapTo(owner_, event->position().toPoint()));
}

// Down and Escape belong to the picker: Down opens the drop-down, and Escape is accepted there
// without touching the text. The line edit handles the other keys itself.
void ECGDatePickerEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Escape) {
        owner_->keyPressEvent(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- the drop-down window ----

ECGDropDownWnd_DatePicker::ECGDropDownWnd_DatePicker(ECGDatePickerBase* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(owner)
{
    setObjectName(QStringLiteral("datepicker_dropdown"));
    // The pop-up appears without taking activation from the window that holds the picker.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The content is put into this inner widget's layout, not into the window's own. ECGDatePicker
    // adds its calendar here when the drop-down opens and takes it out again before the window is
    // deleted.
    root_ = new QWidget(this);
    root_->setObjectName(QStringLiteral("datepicker_dropdown_root"));
    box->addWidget(root_);
    auto* rootBox = new QVBoxLayout(root_);
    rootBox->setContentsMargins(0, 0, 0, 0);
    rootBox->setSpacing(0);
}

ECGDropDownWnd_DatePicker::~ECGDropDownWnd_DatePicker() = default;

// Ends the drop-down from code. close() leads to closeEvent, which reports to the owner, so the
// picker has already let go of this window when the call returns. A second call after the end does
// nothing.
void ECGDropDownWnd_DatePicker::EndDropDown(int code)
{
    if (ended_)
        return;
    // Stored before close(), because closeEvent reads it and turns a code of 0 into IDCANCEL.
    endCode_ = code;
    close();
}

void ECGDropDownWnd_DatePicker::closeEvent(QCloseEvent* event)
{
    // Escape and a click outside close the pop-up without a result: cancelled.
    if (!ended_) {
        // Set before the owner is told, so a close that comes in during DropDownClosed does not
        // report a second time.
        ended_ = true;
        if (endCode_ == 0)
            endCode_ = ui::IDCANCEL;
        owner_->DropDownClosed(this);
    }
    QWidget::closeEvent(event);
}

// ---- the picker's base ----

ECGDatePickerBase::ECGDatePickerBase(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

// A derived class that overrides OnDestroyDropDown has to call CloseForDestruction in its own
// destructor, since virtual calls made from here no longer reach it. After such a call this one
// finds no drop-down and returns.
ECGDatePickerBase::~ECGDatePickerBase() { CloseForDestruction(); }

void ECGDatePickerBase::CloseForDestruction()
{
    // Raised before the close, since OnDestroyDropDown runs inside EndDropDown and checks it to
    // skip focus changes and repaints.
    destroying_ = true;
    if (!dropDown_)
        return;
    // A local copy is needed: DropDownClosed sets dropDown_ to null during EndDropDown.
    ECGDropDownWnd_DatePicker* dropDown = dropDown_;
    dropDown->EndDropDown(ui::IDCANCEL);
    // DropDownClosed has only queued a deferred delete, which would leave the window to outlive
    // this call. Deleting it now is allowed, as Qt drops the events still posted to a deleted
    // object.
    delete dropDown;
}

// Mode 0 owns a real edit control, while paintEvent draws the text itself in mode 1. Setting mode
// 0 again keeps the existing edit and its text; a change to another mode deletes the edit.
void ECGDatePickerBase::SetDropDownMode(int mode)
{
    dropDownMode_ = mode;
    if (mode == 0 && !edit_) {
        edit_ = new ECGDatePickerEdit(this);
        edit_->setObjectName(QStringLiteral("datepicker_edit"));
        ui::SetControlId(edit_, kDatePickerEditId);
        edit_->setTextMargins(5, 0, 5, 0);
        // The style text was kept by SetAttribute, so "editstyle" also works when it is set before
        // the edit exists.
        for (const auto& [name, value] : ParseStyleText(editStyle_))
            ApplyPlainStyleAttribute(edit_, name, value);
        // Filled before the events are connected, so this initial text is not reported as a
        // change.
        edit_->setText(windowText_);
        // Its text changes are reported as the picker's.
        ui::ConnectEvents(edit_);
        ui::Subscribe(edit_, ui::EventId::EditNotify, [this](const ui::KitEvent& event) {
            ui::FireEvent(this, event);
            return true;
        });
        LayoutEdit();
        // A child created after its parent is already visible stays hidden until it is shown
        // explicitly.
        edit_->show();
    } else if (mode != 0 && edit_) {
        delete edit_;
        edit_ = nullptr;
    }
    update();
}

QString ECGDatePickerBase::GetWindowText() const
{
    return edit_ && dropDownMode_ == 0 ? edit_->text() : QString();
}

// The text is stored in each mode, so an edit created later by SetDropDownMode starts with it.
void ECGDatePickerBase::SetWindowText(const QString& text)
{
    windowText_ = text;
    if (dropDownMode_ == 0 && edit_)
        edit_->setText(text);
    update();
}

// Returns whether the attribute was known and its value usable. A numeric attribute whose text
// does not parse returns false and leaves the field as it was.
bool ECGDatePickerBase::SetAttribute(const QString& name, const QString& value)
{
    bool ok = false;
    const int number = ui::ParseAttributeInt(value, &ok);
    if (IsAttribute(name, "dropDown")) {
        if (ok)
            SetDropDownMode(number);
        return ok;
    }
    if (IsAttribute(name, "dropHeight")) {
        // A height of 0 leaves the size to the content, because DropDown takes the larger of this
        // value and DropDownContentHeight().
        if (ok)
            dropHeight_ = std::max(0, number);
        return ok;
    }
    if (IsAttribute(name, "animateTime")) {
        if (ok)
            animateTime_ = number;
        return ok;
    }
    if (IsAttribute(name, "btnSkin")) {
        // The skin is copied, so the picker keeps no pointer into the skin store. A name that is
        // not found clears the previous skin and brings back the built-in button. The button's
        // width may differ either way, so the edit is laid out again.
        const ui::Skin* skin = ui::FindSkin(value);
        buttonSkin_ = skin ? std::optional<ui::Skin>(*skin) : std::nullopt;
        LayoutEdit();
        update();
        return skin != nullptr;
    }
    if (IsAttribute(name, "inset")) {
        inset_ = ParseMarginsText(value);
        LayoutEdit();
        update();
        return true;
    }
    if (IsAttribute(name, "colorBkgnd")) {
        const QColor color = ui::ParseAttributeColor(value);
        if (color.isValid())
            background_ = color;
        update();
        return color.isValid();
    }
    if (IsAttribute(name, "editstyle")) {
        editStyle_ = value;
        if (edit_) {
            for (const auto& [key, v] : ParseStyleText(value))
                ApplyPlainStyleAttribute(edit_, key, v);
        }
        return true;
    }
    return false;
}

QRect ECGDatePickerBase::ButtonRect() const
{
    const QRect client = rect().marginsRemoved(QMargins(kBorder, kBorder, kBorder, kBorder));
    const int width = buttonSkin_ ? buttonSkin_->StateSize().width() : kBuiltInButtonWidth;
    // QRect::right() is the last pixel inside, hence the + 1. For a picker of 100 x 24 the client
    // area covers x 1 to 98, and a 16 pixel button starts at 98 + 1 - 16 = 83 and fills the client
    // height.
    return QRect(client.right() + 1 - width, client.top(), width, client.height());
}

QRect ECGDatePickerBase::TextRect() const
{
    QRect r = rect().marginsRemoved(QMargins(kBorder, kBorder, kBorder, kBorder)).marginsRemoved(inset_);
    // The right edge is taken from the button, so with a button starting at x 83 the text area
    // ends at 82.
    r.setRight(ButtonRect().left() - 1);
    return r;
}

// Has to run after each change of size, inset or button skin, since the three together fix the
// room left for the edit. At 100 x 24 without inset and with the built-in button, the edit starts
// at x 1 and is 98 - 16 = 82 wide. A box too small for its insets gives a size of 0, not a
// negative one.
void ECGDatePickerBase::LayoutEdit()
{
    if (!edit_)
        return;
    const QRect client = rect().marginsRemoved(QMargins(kBorder, kBorder, kBorder, kBorder));
    edit_->setGeometry(client.left() + inset_.left(), client.top() + inset_.top(),
                       std::max(0, client.width() - inset_.left() - inset_.right() - ButtonRect().width()),
                       std::max(0, client.height() - inset_.top() - inset_.bottom()));
}

void ECGDatePickerBase::resizeEvent(QResizeEvent* event)
{
    LayoutEdit();
    QWidget::resizeEvent(event);
}

void ECGDatePickerBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    // drawRect with a one pixel pen reaches one pixel beyond the rectangle's width and height, so
    // without the adjustment the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (dropDownMode_ == 1) {
        const QRect text = TextRect().translated(kTextShift, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, DisplayText());
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = TextRect();
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    const int state = buttonState_ == kButtonOpen ? 2 : (buttonState_ == kButtonHover ? 1 : 0);
    const QRect button = ButtonRect();
    if (buttonSkin_) {
        const QPixmap frame = buttonSkin_->State(state);
        if (!frame.isNull())
            painter.drawPixmap(button, frame);
    } else {
        PaintBuiltInButton(painter, button, state);
    }
}

void ECGDatePickerBase::SetButtonState(int state)
{
    if (buttonState_ == state)
        return;
    buttonState_ = state;
    update(ButtonRect());
}

// Switches between normal and hover. While the drop-down is open the button keeps its open look,
// so the pointer is ignored until dropDown_ is null again.
void ECGDatePickerBase::TrackButtonHover(QPoint point)
{
    if (dropDown_)
        return;
    // A skin wider than the picker pushes the button's rectangle past the left edge; the second
    // test leaves that outer part out.
    if (ButtonRect().contains(point) && rect().contains(point))
        SetButtonState(kButtonHover);
    else if (buttonState_ == kButtonHover)
        SetButtonState(kButtonNormal);
}

void ECGDatePickerBase::mouseMoveEvent(QMouseEvent* event)
{
    TrackButtonHover(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void ECGDatePickerBase::leaveEvent(QEvent* event)
{
    if (!dropDown_ && buttonState_ == kButtonHover)
        SetButtonState(kButtonNormal);
    QWidget::leaveEvent(event);
}

void ECGDatePickerBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Focus is taken before the pop-up opens, so in mode 0 the edit already has it through
    // focusInEvent.
    setFocus(Qt::MouseFocusReason);
    DropDown();
}

void ECGDatePickerBase::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Down) {
        DropDown();
        return;
    }
    // Typing goes to the edit in mode 0; other keys are taken and do nothing.
    if (edit_ && dropDownMode_ == 0 && !event->text().isEmpty() && event->key() != Qt::Key_Escape)
        QApplication::sendEvent(edit_, event);
}

void ECGDatePickerBase::focusInEvent(QFocusEvent* event)
{
    // With an edit present the picker is just a way in: the focus moves on at once with its
    // original reason.
    if (edit_) {
        edit_->setFocus(event->reason());
        return;
    }
    QWidget::focusInEvent(event);
    update();
}

void ECGDatePickerBase::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
    // Opening the pop-up moves the keys into it; that is not a loss of focus.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (dropDown_)
        CloseUp(ui::IDCANCEL);
}

void ECGDatePickerBase::DropDown()
{
    if (dropDown_)
        return;
    auto* dropDown = new ECGDropDownWnd_DatePicker(this);
    // The content sets the minimum: with a dropHeight of 150 and a calendar 200 high, the window
    // is 200 high.
    const int height = std::max(dropHeight_, DropDownContentHeight());
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    QRect area(box.left(), box.bottom() + 1, box.width(), height);
    // The screen that shows the window decides where the bottom is.
    const QScreen* screen = window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // A box from y 1000 to 1023 and a height of 200 give an area from 1024 to 1223. On a screen
    // whose last row is 1079 that does not fit, so the area moves up to end at 999, directly above
    // the box. Without a screen it stays below.
    const bool below = !screen || area.bottom() <= screen->geometry().bottom();
    if (!below)
        area.moveBottom(box.top() - 1);
    dropDown->setGeometry(area);
    // Set before the hook and before the window shows: hover tracking, IsDropDownOpen and
    // DropDownClosed go by this pointer.
    dropDown_ = dropDown;
    OnCreateDropDown(dropDown);
    // An animation slides away from the box, downwards when the window is below it and upwards
    // when it is above.
    if (animateTime_ < 1)
        dropDown->show();
    else
        ui::StartWindowAnimation(dropDown, animateTime_, ui::AW_SLIDE | (below ? ui::AW_VER_POSITIVE : ui::AW_VER_NEGATIVE));
}

void ECGDatePickerBase::CloseUp(int code)
{
    if (ECGDropDownWnd_DatePicker* dropDown = dropDown_)
        dropDown->EndDropDown(code);
}

void ECGDatePickerBase::OnCreateDropDown(ECGDropDownWnd_DatePicker*) { SetButtonState(kButtonOpen); }

void ECGDatePickerBase::OnDestroyDropDown(ECGDropDownWnd_DatePicker*)
{
    buttonState_ = kButtonNormal;
    // While the picker goes (perhaps with its whole window) nothing is given focus or redrawn.
    if (destroying_)
        return;
    // The edit gets the keys back with its whole text selected, so the next typing replaces it.
    if (edit_ && dropDownMode_ == 0) {
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->selectAll();
    }
    buttonState_ = kButtonNormal;
    // The pointer may still rest on the button. This works because DropDownClosed has cleared
    // dropDown_ by now; otherwise the tracking would return at once.
    TrackButtonHover(mapFromGlobal(QCursor::pos()));
    update();
}

void ECGDatePickerBase::DropDownClosed(ECGDropDownWnd_DatePicker* dropDown)
{
    if (dropDown != dropDown_)
        return;
    // Cleared before the hook, which counts on the picker being closed. The hook in turn runs
    // before the window is queued for deletion, so it can still take its content out.
    dropDown_ = nullptr;
    OnDestroyDropDown(dropDown);
    // The window may be closing from inside one of its own events (a day click of the
    // calendar it held): it goes once control is back in the event loop.
    dropDown->hide();
    dropDown->deleteLater();
}

// ---- the date picker ----

ECGDatePicker::ECGDatePicker(QWidget* parent) : ECGDatePickerBase(parent)
{
    // The factory is asked first, by class name. If it yields nothing or something that is not an
    // ECGCalendar, the result is deleted, which is harmless for null, and a calendar is made
    // directly. From here to the destructor calendar_ is therefore not null.
    QWidget* made = ui::CreateControl(QStringLiteral("ecgCalendar"), this);
    calendar_ = qobject_cast<ECGCalendar*>(made);
    if (!calendar_) {
        delete made;
        calendar_ = new ECGCalendar(this);
    }
    calendar_->setParent(this);
    calendar_->setObjectName(QStringLiteral("datepicker_calendar"));
    calendar_->hide();
    ui::SetControlId(calendar_, kDatePickerCalendarId);
    ApplyCalendarStyle(QString::fromLatin1(kDefaultCalendarStyle));
    calendar_->SetAttribute(QStringLiteral("hotTrack"), QStringLiteral("1"));
    ui::Subscribe(calendar_, 0, [this](const ui::KitEvent& event) { return OnCalendarEvent(event); });
}

ECGDatePicker::~ECGDatePicker()
{
    // The calendar goes with the picker; it is not put back into a window that is going.
    delete calendar_;
    // Null tells OnDestroyDropDown that there is no calendar to take back. The close follows here,
    // while this class's override can still be reached.
    calendar_ = nullptr;
    CloseForDestruction();
}

void ECGDatePicker::ApplyCalendarStyle(const QString& style)
{
    for (const auto& [name, value] : ParseStyleText(style))
        calendar_->SetAttribute(name, value);
}

bool ECGDatePicker::SetAttribute(const QString& name, const QString& value)
{
    if (IsAttribute(name, "calendarstyle")) {
        ApplyCalendarStyle(value);
        return true;
    }
    const bool known = ECGDatePickerBase::SetAttribute(name, value);
    // The base fills a new edit from its stored window text, but this class's date lives in the
    // calendar, so the edit is given the calendar's text afterwards.
    if (known && IsAttribute(name, "dropDown") && Edit())
        Edit()->setText(calendar_->DateText());
    return known;
}

QString ECGDatePicker::GetWindowText() const { return calendar_->DateText(); }

QString ECGDatePicker::DisplayText() const { return calendar_->DateText(); }

void ECGDatePicker::SetToday()
{
    const QDate today = Today();
    // Without a valid current date the calendar is given 0 for year, month and day.
    if (today.isValid())
        calendar_->SetDate(today.year(), today.month(), today.day(), true);
    else
        calendar_->SetDate(0, 0, 0, true);
    update();
}

int ECGDatePicker::DropDownContentHeight() const { return calendar_->height(); }

void ECGDatePicker::OnCreateDropDown(ECGDropDownWnd_DatePicker* dropDown)
{
    ECGDatePickerBase::OnCreateDropDown(dropDown);
    // The one calendar moves between picker and drop-down: adding it to the layout makes the root
    // its parent. It was hidden while the picker held it, so it has to be shown again.
    dropDown->Root()->layout()->addWidget(calendar_);
    calendar_->show();
    // This focus reason matches the exception in focusOutEvent; with another one the picker could
    // take the move as a loss of focus and close the drop-down it is opening.
    calendar_->setFocus(Qt::PopupFocusReason);
}

// Takes the calendar back before the window is deleted. As a child of the drop-down's root it
// would be destroyed together with it, and calendar_ would point to freed memory.
void ECGDatePicker::OnDestroyDropDown(ECGDropDownWnd_DatePicker* dropDown)
{
    if (!calendar_) {
        ECGDatePickerBase::OnDestroyDropDown(dropDown);
        return;
    }
    if (QLayout* layout = dropDown->Root()->layout())
        layout->removeWidget(calendar_);
    calendar_->hide();
    calendar_->setParent(this);
    calendar_->hide();
    ECGDatePickerBase::OnDestroyDropDown(dropDown);
}

// Picking a day closes the drop-down first and still passes the event on: once CloseUp has run,
// IsDropDownOpen() is false, the block for the open state is skipped and the host receives the
// event. IDCANCEL as the code makes no difference to the picker, since DropDownClosed does not
// read it.
bool ECGDatePicker::OnCalendarEvent(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::CalendarSelDay) {
        // The calendar stores the new day after this event, so the date comes from the event.
        SetWindowText(workstation::DateText(event.date.year(), event.date.month(), event.date.day()));
        CloseUp(ui::IDCANCEL);
        clearFocus();
    } else if (event.id == EventCalendarEndSelDay) {
        CloseUp(ui::IDCANCEL);
        clearFocus();
    }
    if (IsDropDownOpen() && event.senderId == kDatePickerCalendarId) {
        // While the drop-down is open, selection changes stop here and a command closes it.
        // Neither reaches the host.
        if (event.id == ui::EventId::ListBoxSelChanged)
            return true;
        if (event.id == ui::EventId::Command) {
            CloseUp(ui::IDCANCEL);
            return true;
        }
    }
    // Everything else goes on to the picker's window as the calendar's event.
    if (ui::HostBase* host = HostAbove(this))
        host->DispatchEvent(event);
    return true;
}

}  // namespace workstation
