// Kit events: signals of the controls turned into events, subscriptions on controls, and the
// dispatch to the host window above the sender.
#include <platform/ui/Events.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include "KitState.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>

#include <vector>

namespace platform::ui {

// Turns Qt signals of controls into KitEvent values and delivers them. ConnectEvents walks a
// widget tree, and ConnectOne picks by class which signals to connect; their lambdas fill in an
// event and call FireEvent. FireEvent adds the sender's details, offers the event to the
// subscriptions kept on the control and then, if no callback took it, to the nearest host above. A
// property marks widgets that are already connected or are parts of a compound control, so
// ConnectEvents can run again over the same tree without connecting a control twice.
EventHandler::~EventHandler() = default;

namespace {

// The subscriptions of one control, kept as a child object so that they end with it.
class Subscriptions : public QObject {
 public:
  explicit Subscriptions(QObject* control) : QObject(control) {
    setObjectName(QStringLiteral("_kit_subscriptions"));
  }
  struct Entry {
    int token;
    // 0 matches events of any id; see the filter in FireEvent.
    int eventId;
    EventCallback callback;
  };
  std::vector<Entry> entries;
  // Starts at 1 because Subscribe returns 0 for failure. Tokens count up per control, so a token
  // means something only together with its control.
  int nextToken = 1;
};

// Finds the holder among the direct children by name first, then by type; dynamic_cast is used
// because the class declares no Q_OBJECT. With create set, the result is null only for a null
// control.
Subscriptions* SubscriptionsOf(QObject* control, bool create) {
  if (!control) return nullptr;
  for (QObject* child : control->children()) {
    if (child->objectName() == QLatin1String("_kit_subscriptions")) {
      if (auto* s = dynamic_cast<Subscriptions*>(child)) return s;
    }
  }
  return create ? new Subscriptions(control) : nullptr;
}

// The search starts at the widget itself, so an event sent by a host reaches that same host. It
// follows parentWidget() across window borders, so a child window without a host of its own
// reports to its owner's host.
HostBase* HostAbove(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* host = dynamic_cast<HostBase*>(w)) return host;
  }
  return nullptr;
}

}  // namespace

// Returns true as soon as a callback takes the event, and the host then never sees it. Otherwise
// the result is that of the host's DispatchEvent, or false when there is no host. The sender
// fields are overwritten here, so callers need not fill them.
bool FireEvent(QWidget* sender, KitEvent event) {
  if (!sender) return false;
  event.sender = sender;
  event.senderName = sender->objectName();
  event.senderId = ControlId(sender);
  // A callback may delete the sender. The guard is checked after each callback that declines and
  // again before the parent chain is walked, since both steps would otherwise use a dead widget.
  QPointer<QWidget> guard(sender);
  if (Subscriptions* subs = SubscriptionsOf(sender, false)) {
    // Copy: a callback may subscribe or unsubscribe.
    const std::vector<Subscriptions::Entry> entries = subs->entries;
    for (const auto& entry : entries) {
      if (entry.eventId != 0 && entry.eventId != event.id) continue;
      if (entry.callback && entry.callback(event)) return true;
      if (!guard) return false;
    }
  }
  if (!guard) return false;
  HostBase* host = HostAbove(sender);
  return host ? host->DispatchEvent(event) : false;
}

bool FireEvent(QWidget* sender, int eventId) {
  KitEvent event;
  event.id = eventId;
  return FireEvent(sender, std::move(event));
}

// Returns the token for Unsubscribe, or 0 when the control is null or the callback is empty.
// Callbacks run in the order of subscription, and the first to return true ends the delivery.
int Subscribe(QObject* control, int eventId, EventCallback callback) {
  Subscriptions* subs = SubscriptionsOf(control, true);
  if (!subs || !callback) return 0;
  const int token = subs->nextToken++;
  subs->entries.push_back({token, eventId, std::move(callback)});
  return token;
}

// An unknown token, or a control without subscriptions, is ignored.
void Unsubscribe(QObject* control, int token) {
  Subscriptions* subs = SubscriptionsOf(control, false);
  if (!subs) return;
  std::erase_if(subs->entries, [token](const Subscriptions::Entry& e) { return e.token == token; });
}

namespace {

void MarkConnected(QWidget* w) { w->setProperty(detail::kConnectedProperty, true); }
bool IsConnected(const QWidget* w) { return w->property(detail::kConnectedProperty).toBool(); }

// The parts of Qt's compound controls are not controls of the layout.
void MarkPartsConnected(QWidget* compound) {
  const QList<QWidget*> parts = compound->findChildren<QWidget*>();
  for (QWidget* part : parts) MarkConnected(part);
}

// Used for headers standing alone and for those of tables and trees. The connected flag is tested
// here, so a caller that has already marked the header must clear the flag first.
void ConnectHeader(QHeaderView* header) {
  if (!header || IsConnected(header)) return;
  MarkConnected(header);
  QObject::connect(header, &QHeaderView::sectionClicked, header, [header](int section) {
    KitEvent e;
    e.id = EventId::HeaderClick;
    e.index = section;
    FireEvent(header, e);
  });
  // Qt emits customContextMenuRequested only under the custom policy. A policy chosen on purpose,
  // anything but the default, is left alone.
  if (header->contextMenuPolicy() == Qt::DefaultContextMenu) header->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(header, &QWidget::customContextMenuRequested, header, [header](const QPoint& pos) {
    KitEvent e;
    e.id = EventId::HeaderRClick;
    // This is -1 when the click lies beyond the last section.
    e.index = header->logicalIndexAt(pos);
    // For scroll areas, Qt gives this position in viewport coordinates, so the viewport does the
    // mapping, not the header itself.
    e.screenPoint = header->viewport()->mapToGlobal(pos);
    FireEvent(header, e);
  });
}

// A user's click on a checkable button gives StateChanged first and Command after it, as Qt emits
// toggled before clicked. A change made by setChecked gives StateChanged alone.
void ConnectButton(QAbstractButton* b) {
  if (b->isCheckable()) {
    QObject::connect(b, &QAbstractButton::toggled, b, [b](bool checked) {
      KitEvent e;
      e.id = EventId::StateChanged;
      e.oldState = checked ? WndState::Normal : WndState::Check;
      e.newState = checked ? WndState::Check : WndState::Normal;
      FireEvent(b, e);
    });
  }
  QObject::connect(b, &QAbstractButton::clicked, b, [b] { FireEvent(b, EventId::Command); });
}

void ConnectCombo(QComboBox* c) {
  // The signal carries only the new index, so the previous one is kept as a property, starting
  // with the index at the time of connection. Going from item 0 to item 2 reports oldIndex 0 and
  // index 2.
  c->setProperty("_kit_prev_index", c->currentIndex());
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [c](int index) {
    KitEvent e;
    e.id = EventId::ComboSelChange;
    e.index = index;
    e.oldIndex = c->property("_kit_prev_index").toInt();
    // Stored before the event is fired: a callback may change the index again, and that nested
    // event must see this index as its old one.
    c->setProperty("_kit_prev_index", index);
    FireEvent(c, e);
  });
  QObject::connect(c, &QComboBox::editTextChanged, c, [c](const QString& text) {
    KitEvent e;
    e.id = EventId::EditNotify;
    e.code = EN_CHANGE_CODE;
    e.text = text;
    FireEvent(c, e);
  });
}

void FireEditNotify(QWidget* w, const QString& text) {
  KitEvent e;
  e.id = EventId::EditNotify;
  e.code = EN_CHANGE_CODE;
  e.text = text;
  FireEvent(w, e);
}

// The first row of a selection change's rows, -1 when none.
int FirstRow(const QItemSelection& selection) {
  const QModelIndexList indexes = selection.indexes();
  return indexes.isEmpty() ? -1 : indexes.first().row();
}

// Reports selection changes, double clicks and right clicks by row, with -1 for a click outside
// the rows, and connects the horizontal header. The selection model belongs to the model set at
// this moment, so the table needs its model before ConnectEvents runs.
void ConnectTable(QTableView* t) {
  // Selection, not the current index: a view makes its first row current when it gets the
  // focus, which is not a selection by the user.
  if (QItemSelectionModel* sel = t->selectionModel()) {
    QObject::connect(sel, &QItemSelectionModel::selectionChanged, t,
                     [t](const QItemSelection& selected, const QItemSelection& deselected) {
                       KitEvent e;
                       e.id = EventId::ListSelChanged;
                       e.index = FirstRow(selected);
                       e.oldIndex = FirstRow(deselected);
                       // Nothing new was selected, but other rows may still be. With rows 2 and 5
                       // selected, removing 5 reports index 2 and oldIndex 5; clearing a single
                       // selected row 5 reports index -1 and oldIndex 5.
                       if (e.index < 0) {
                         const QModelIndexList rows = t->selectionModel()->selectedIndexes();
                         e.index = rows.isEmpty() ? -1 : rows.first().row();
                       }
                       // Moving between cells of one row changes the selection but not the row, so
                       // it is not reported.
                       if (e.index == e.oldIndex) return;
                       FireEvent(t, e);
                     });
  }
  QObject::connect(t, &QAbstractItemView::doubleClicked, t, [t](const QModelIndex& index) {
    KitEvent e;
    e.id = EventId::ListDblClick;
    e.index = index.isValid() ? index.row() : -1;
    FireEvent(t, e);
  });
  if (t->contextMenuPolicy() == Qt::DefaultContextMenu) t->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(t, &QWidget::customContextMenuRequested, t, [t](const QPoint& pos) {
    KitEvent e;
    e.id = EventId::ListRClick;
    const QModelIndex index = t->indexAt(pos);
    e.index = index.isValid() ? index.row() : -1;
    e.screenPoint = t->viewport()->mapToGlobal(pos);
    FireEvent(t, e);
  });
  QHeaderView* h = t->horizontalHeader();
  MarkPartsConnected(t);
  // The header has just been marked as a part of the table, and ConnectHeader would return at
  // once. Clearing its flag lets it connect, while the vertical header stays marked and sends no
  // events.
  h->setProperty(detail::kConnectedProperty, false);
  ConnectHeader(h);
}

// The tree item of a QTreeWidget model index: the widget's model keeps the item as the
// index's internal pointer (itemFromIndex is not public).
QTreeWidgetItem* TreeItemOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<QTreeWidgetItem*>(index.internalPointer()) : nullptr;
}

// Works as ConnectTable does, but reports items instead of rows, with a null pointer where the
// table would give -1.
void ConnectTree(QTreeWidget* tree) {
  if (QItemSelectionModel* sel = tree->selectionModel()) {
    QObject::connect(sel, &QItemSelectionModel::selectionChanged, tree,
                     [tree](const QItemSelection& selected, const QItemSelection& deselected) {
                       KitEvent e;
                       e.id = EventId::TreeSelChanged;
                       const QModelIndexList now = selected.indexes();
                       const QModelIndexList before = deselected.indexes();
                       // The selection lists one index per selected column. They share the item of
                       // their row, so the first one is enough.
                       e.treeItem = now.isEmpty() ? nullptr : TreeItemOf(now.first());
                       e.oldTreeItem = before.isEmpty() ? nullptr : TreeItemOf(before.first());
                       if (!e.treeItem) {
                         const QList<QTreeWidgetItem*> items = tree->selectedItems();
                         // An item was deselected while others may remain; the first still
                         // selected becomes the current one.
                         e.treeItem = items.isEmpty() ? nullptr : items.first();
                       }
                       if (e.treeItem == e.oldTreeItem) return;
                       FireEvent(tree, e);
                     });
  }
  QHeaderView* h = tree->header();
  MarkPartsConnected(tree);
  // Cleared for the same reason as in ConnectTable: the header was marked with the other parts a
  // line earlier.
  h->setProperty(detail::kConnectedProperty, false);
  ConnectHeader(h);
}

void ConnectList(QListWidget* list) {
  if (QItemSelectionModel* sel = list->selectionModel()) {
    QObject::connect(sel, &QItemSelectionModel::selectionChanged, list,
                     [list](const QItemSelection& selected, const QItemSelection& deselected) {
                       KitEvent e;
                       e.id = EventId::ListBoxSelChanged;
                       e.index = FirstRow(selected);
                       e.oldIndex = FirstRow(deselected);
                       // As in the table, a pure deselection falls back to a row that is still
                       // selected, or to -1.
                       if (e.index < 0) {
                         const QModelIndexList rows = list->selectionModel()->selectedIndexes();
                         e.index = rows.isEmpty() ? -1 : rows.first().row();
                       }
                       if (e.index == e.oldIndex) return;
                       FireEvent(list, e);
                     });
  }
  MarkPartsConnected(list);
}

void ConnectCalendar(QCalendarWidget* cal) {
  // Like the combo's previous index: the signal has no old value, so the last date is kept here
  // and updated before each event is fired.
  cal->setProperty("_kit_date", cal->selectedDate());
  QObject::connect(cal, &QCalendarWidget::selectionChanged, cal, [cal] {
    KitEvent e;
    e.id = EventId::CalendarSelDay;
    e.oldDate = cal->property("_kit_date").toDate();
    e.date = cal->selectedDate();
    cal->setProperty("_kit_date", e.date);
    FireEvent(cal, e);
  });
  QObject::connect(cal, &QCalendarWidget::currentPageChanged, cal, [cal](int year, int month) {
    KitEvent e;
    e.id = EventId::CalendarSetDate;
    // A page has no day of its own, so the first of the month stands for it: page 3 of 2024 gives
    // 1 March 2024.
    e.date = QDate(year, month, 1);
    FireEvent(cal, e);
  });
  // The calendar is built from buttons, a table and other widgets; marking them keeps
  // ConnectEvents from reporting their clicks and selections as controls of their own.
  MarkPartsConnected(cal);
}

// Connects a widget at most once, by the first class that matches. Widgets of other classes are
// only marked and send nothing from here.
void ConnectOne(QWidget* w) {
  if (IsConnected(w)) return;
  MarkConnected(w);
  if (w->objectName().startsWith(QLatin1String("qt_"))) return;  // Qt's own parts
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    ConnectButton(b);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    ConnectCombo(c);
    // An editable combo holds a line edit. Marking it means that typing is reported once, by the
    // combo through editTextChanged, and not a second time by the inner edit.
    MarkPartsConnected(c);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& text) { FireEditNotify(e, text); });
  } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
    QObject::connect(te, &QTextEdit::textChanged, te, [te] { FireEditNotify(te, te->toPlainText()); });
    MarkPartsConnected(te);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    QObject::connect(pe, &QPlainTextEdit::textChanged, pe, [pe] { FireEditNotify(pe, pe->toPlainText()); });
    MarkPartsConnected(pe);
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    ConnectTree(tree);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    ConnectList(list);
  } else if (auto* table = qobject_cast<QTableView*>(w)) {
    ConnectTable(table);
  } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
    // ConnectHeader makes its own check of the flag that was set at the top of this function, so
    // it has to be cleared again.
    w->setProperty(detail::kConnectedProperty, false);
    ConnectHeader(header);
  } else if (auto* cal = qobject_cast<QCalendarWidget*>(w)) {
    ConnectCalendar(cal);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    QObject::connect(label, &QLabel::linkActivated, label, [label] { FireEvent(label, EventId::Command); });
  } else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QScrollBar*>(w)) {
    // These send no kit events themselves. Marking their parts keeps, for example, the line edit
    // inside a spin box from sending EditNotify.
    MarkPartsConnected(w);
  }
}

}  // namespace

// The root itself is connected before its descendants. findChildren lists a parent ahead of its
// own children, which is why a compound control can mark its parts before the loop reaches them.
void ConnectEvents(QWidget* root) {
  if (!root) return;
  ConnectOne(root);
  // Children in creation order; compound controls mark their parts as they are met.
  const QList<QWidget*> all = root->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (w) ConnectOne(w);
  }
}

}  // namespace platform::ui
