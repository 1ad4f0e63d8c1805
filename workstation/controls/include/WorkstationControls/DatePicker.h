// The date field of the forms and search panels ("datepicker"): a box showing a date as
// "%d-%02d-%02d" with a drop button at its right edge that opens the calendar in a drop-down
// window. ECGDatePickerBase owns the drop button, the optional edit (drop-down mode 0) and the
// drop-down; ECGDatePicker adds the calendar.
#pragma once

#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace workstation {

class ECGCalendar;
class ECGDatePickerBase;

// Control ids of the parts the picker makes.
inline constexpr int kDatePickerEditId = -1010;
inline constexpr int kDatePickerCalendarId = -2016;

// The edit of drop-down mode 0. The pointer's coming and going also reach the owner (so that
// its button follows the pointer); Down and Escape go to the owner instead of the edit; its text
// changes are reported as the owner's EventId::EditNotify.
class ECGDatePickerEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ECGDatePickerEdit(ECGDatePickerBase* owner);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ECGDatePickerBase* owner_;
};

// The drop-down: a top-most pop-up without frame that holds the mouse and keys while open
// (a click outside it closes it as cancelled, like Escape). Created at opening, destroyed at
// closing; it tells its owner both.
class ECGDropDownWnd_DatePicker : public QWidget {
    Q_OBJECT

public:
    explicit ECGDropDownWnd_DatePicker(ECGDatePickerBase* owner);
    ~ECGDropDownWnd_DatePicker() override;

    // The root its content is laid out in (the calendar while it is open).
    QWidget* Root() const { return root_; }
    // Closes with a result (IDOK or IDCANCEL); the owner hears of it once.
    void EndDropDown(int code);
    int EndCode() const { return endCode_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ECGDatePickerBase* owner_;
    QWidget* root_ = nullptr;
    int endCode_ = 0;
    bool ended_ = false;
};

class ECGDatePickerBase : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    // Button states.
    static constexpr int kButtonNormal = 0;
    static constexpr int kButtonHover = 1;
    static constexpr int kButtonOpen = 2;

    explicit ECGDatePickerBase(QWidget* parent = nullptr);
    ~ECGDatePickerBase() override;

    int ButtonState() const { return buttonState_; }
    int DropDownMode() const { return dropDownMode_; }
    // 0: with an edit; 1 (default): the box only opens the drop-down.
    void SetDropDownMode(int mode);
    ECGDatePickerEdit* Edit() const { return edit_; }
    ECGDropDownWnd_DatePicker* DropDownWindow() const { return dropDown_; }
    bool IsDropDownOpen() const { return dropDown_ != nullptr; }

    // Opens the drop-down below the box, or above it when it would pass the bottom of the screen
    // that shows the window; nothing while it is open.
    void DropDown();
    // Closes an open drop-down with IDOK or IDCANCEL.
    void CloseUp(int code);

    // The text: in mode 0 the edit's, in mode 1 none (the date picker gives its date).
    virtual QString GetWindowText() const;
    // Stores the text as the window's text and, in mode 0, in the edit.
    void SetWindowText(const QString& text);

    // Layout attributes (names without regard to case): dropDown, dropHeight, btnSkin (a skin
    // name), animateTime, inset, colorBkgnd, editstyle ("key='value' ..." for the edit).
    bool SetAttribute(const QString& name, const QString& value) override;

    // The strip at the right edge that the drop button takes, in client co-ordinates.
    QRect ButtonRect() const;

protected:
    // The drop-down owner's notifications: the window exists (not shown yet) / is going away.
    virtual void OnCreateDropDown(ECGDropDownWnd_DatePicker* dropDown);
    virtual void OnDestroyDropDown(ECGDropDownWnd_DatePicker* dropDown);
    // The height the content of the drop-down has now (the drop height is the least).
    virtual int DropDownContentHeight() const { return 0; }
    // The text the box shows in mode 1.
    virtual QString DisplayText() const { return QString(); }
    QRect TextRect() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Closes an open drop-down as cancelled, the edit aside: for the destructors.
    void CloseForDestruction();

private:
    friend class ECGDropDownWnd_DatePicker;
    friend class ECGDatePickerEdit;
    void SetButtonState(int state);
    void TrackButtonHover(QPoint point);
    void DropDownClosed(ECGDropDownWnd_DatePicker* dropDown);
    void LayoutEdit();

    ECGDatePickerEdit* edit_ = nullptr;
    int buttonState_ = kButtonNormal;
    std::optional<platform::ui::Skin> buttonSkin_;
    int dropDownMode_ = 1;
    int dropHeight_ = 200;
    int animateTime_ = 200;  // ms
    QMargins inset_;
    QColor background_{0xFF, 0xFF, 0xFF};
    QString windowText_;
    QString editStyle_;
    bool destroying_ = false;
    QPointer<ECGDropDownWnd_DatePicker> dropDown_;
};

class ECGDatePicker : public ECGDatePickerBase {
    Q_OBJECT

public:
    explicit ECGDatePicker(QWidget* parent = nullptr);
    ~ECGDatePicker() override;

    ECGCalendar* Calendar() const { return calendar_; }
    // The calendar's date, "%d-%02d-%02d".
    QString GetWindowText() const override;
    // Today's local date into the calendar, with notification; repaints.
    void SetToday();

    // Besides the base's: calendarstyle ("key='value' ..." for the calendar).
    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void OnCreateDropDown(ECGDropDownWnd_DatePicker* dropDown) override;
    void OnDestroyDropDown(ECGDropDownWnd_DatePicker* dropDown) override;
    int DropDownContentHeight() const override;
    QString DisplayText() const override;

private:
    bool OnCalendarEvent(const platform::ui::KitEvent& event);
    void ApplyCalendarStyle(const QString& style);

    ECGCalendar* calendar_ = nullptr;
};

}  // namespace workstation
