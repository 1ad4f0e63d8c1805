// Numbered notifications between the skinned controls, delivered at once on the GUI thread (the
// original's SendMessage between sibling controls). The dialog group of a button is its
// QButtonGroup: the "previous control of the group" is the button before it in the group's
// order, the last one for the first (a button alone in its group is its own previous control).
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>

#include <cstdint>

class QAbstractButton;
class QWidget;

// Toggles the right-edge separator of the receiving button (sent to the previous control of the
// group by a bitmap or toggle button on press and on release).
inline constexpr uint32_t WM_VELMORA_TOGGLE_SEPARATOR = 1160;
// Unchecks a radio-kind bitmap button (sent to the other controls of its group when it is checked).
inline constexpr uint32_t WM_VELMORA_UNCHECK = 0xFF;

// A control that takes numbered notifications.
class HOLTERWIDGETS_EXPORT CControlMessageTarget {
public:
    virtual ~CControlMessageTarget();
    // Returns whether the message was handled; `result` is what SendControlMessage returns.
    virtual bool OnControlMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) = 0;
};

// Delivers the message to a control that takes notifications, or else to a host window
// (platform::ui::SendWindowMessage). Returns the receiver's result; 0 for null, unhandled or
// a receiver of neither kind.
HOLTERWIDGETS_EXPORT intptr_t SendControlMessage(QWidget* control, uint32_t message, uintptr_t wParam = 0,
                                                 intptr_t lParam = 0);

// The previous button of `button`'s group (see above); null when it belongs to none.
HOLTERWIDGETS_EXPORT QAbstractButton* PreviousGroupButton(QAbstractButton* button);
