// Kit events: what a control reports to the window that hosts it.
//
// The kit turns the signals of the controls of a loaded layout into events with fixed ids
// (the table below) and offers each event first to the handlers subscribed on the sending
// control, then to the host window's OnEvent, then to the host's extra handlers, until one
// of them consumes it. Program controls fire their own ids with FireEvent.
#pragma once

#include <platform/ui/Export.h>

#include <QDate>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;
class QTreeWidgetItem;

namespace platform::ui {

// Event ids. The kit fires the first group itself; the program's controls fire the others.
namespace EventId {
inline constexpr int Command = 10000;            // button, link, check box or radio button clicked
inline constexpr int StateChanged = 8106;        // window state changed (oldState/newState, WndState bits)
inline constexpr int ListBoxSelChanged = 12001;  // list box (QListWidget) row changed (index, oldIndex)
inline constexpr int ListSelChanged = 13001;     // list control (QTableWidget/QTableView) row changed (index)
inline constexpr int ListDblClick = 13003;       // list control double click (index)
inline constexpr int ListRClick = 13004;         // list control right button (index, screenPoint)
inline constexpr int TreeSelChanged = 15001;     // tree (QTreeWidget) current item changed (treeItem, oldTreeItem)
inline constexpr int EditNotify = 16000;         // edit text changed (text; code = 0x0300, EN_CHANGE)
inline constexpr int HeaderClick = 18000;        // header item clicked (index)
inline constexpr int HeaderRClick = 18004;       // header right button (index, screenPoint)
inline constexpr int ComboSelChange = 19000;     // combo box selection changed (index, oldIndex)
inline constexpr int CalendarSelDay = 20000;     // calendar day picked (date, oldDate)
inline constexpr int CalendarSetDate = 20001;    // calendar shown month/date set (date)
inline constexpr int ItemPanelClick = 10007;     // list-view item panel click (index)
inline constexpr int ItemPanelDblClick = 10008;  // list-view item panel double click (index)
inline constexpr int ItemPanelRClick = 10009;    // list-view item panel right click (index, screenPoint)
}  // namespace EventId

// Window state bits carried by StateChanged (bit value 4 = checked).
namespace WndState {
inline constexpr uint32_t Normal = 0;
inline constexpr uint32_t Hover = 1;
inline constexpr uint32_t PushDown = 2;
inline constexpr uint32_t Check = 4;
inline constexpr uint32_t Invisible = 8;
inline constexpr uint32_t Disable = 16;
}  // namespace WndState

// Edit notification code carried by EditNotify in `code`.
inline constexpr int EN_CHANGE_CODE = 0x0300;

struct KitEvent {
  int id = 0;
  QString senderName;          // objectName of the firing control ("" when it has none)
  int senderId = 0;            // control id (layout "id" property or named-id table), 0 when none
  QWidget* sender = nullptr;   // the firing control; valid during dispatch only
  int index = -1;              // row, item, selection or header item; -1 when none
  int oldIndex = -1;           // previous selection where the event carries one
  uint32_t oldState = 0;       // StateChanged: WndState bits before
  uint32_t newState = 0;       // StateChanged: WndState bits after
  int code = 0;                // notification code (EditNotify: EN_CHANGE_CODE) or a program value
  QPoint screenPoint;          // right-button events: the point in screen co-ordinates
  QString text;                // EditNotify: the control's text after the change
  QDate date;                  // calendar events: the new date
  QDate oldDate;               // calendar events: the old date
  QTreeWidgetItem* treeItem = nullptr;     // TreeSelChanged: new current item (may be null)
  QTreeWidgetItem* oldTreeItem = nullptr;  // TreeSelChanged: previous item (may be null)
  QVariant data;               // anything else a program control wants to carry
};

// Something that is offered kit events. Returns true when it consumed the event.
class PLATFORM_UI_EXPORT EventHandler {
 public:
  virtual ~EventHandler();
  virtual bool OnEvent(const KitEvent& event) = 0;
};

using EventCallback = std::function<bool(const KitEvent&)>;

// Fires `event` from `sender`: fills senderName/senderId/sender from the control, then offers
// the event to the control's subscribers, then to the host window above the control (its
// OnEvent, then its extra handlers). Returns true when someone consumed it. A control outside
// any host only reaches its subscribers.
PLATFORM_UI_EXPORT bool FireEvent(QWidget* sender, KitEvent event);
// Shorthand for an event that carries only its id.
PLATFORM_UI_EXPORT bool FireEvent(QWidget* sender, int eventId);

// Subscribes `callback` to events `eventId` fired by `control` (0 = every event of the control).
// Subscribers are offered the event before the host, in subscription order. The subscription
// ends with the control. Returns a token for Unsubscribe.
PLATFORM_UI_EXPORT int Subscribe(QObject* control, int eventId, EventCallback callback);
PLATFORM_UI_EXPORT void Unsubscribe(QObject* control, int token);

// Connects the signals of every control in the subtree of `root` (root included) to kit events.
// Layout loading does this itself; call it for controls a program creates by code. A control is
// connected once, however often this is called.
PLATFORM_UI_EXPORT void ConnectEvents(QWidget* root);

}  // namespace platform::ui
