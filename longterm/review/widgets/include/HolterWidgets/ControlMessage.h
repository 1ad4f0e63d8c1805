// Numbered notifications between the skinned controls: kit window messages
// (platform::ui::SendWindowMessage) delivered at once on the GUI thread to controls that take
// them (platform::ui::WindowMessageTarget). The dialog group of a button is its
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

// The previous button of `button`'s group (see above); null when it belongs to none.
HOLTERWIDGETS_EXPORT QAbstractButton* PreviousGroupButton(QAbstractButton* button);
