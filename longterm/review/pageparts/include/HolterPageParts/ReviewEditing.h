// What the review pages' editing shares: a menu command entry that carries its id, the
// event-type sub-menus (twelve categories of the built-in types, then the user's own types) and
// the insertion of a plain event over a range of beats.
#pragma once

#include <QString>

class QAction;
class QMenu;

namespace holter_review {

// An entry of `menu` with `caption` whose data is the command id.
QAction* AddMenuCommand(QMenu& menu, const QString& caption, unsigned id);
// Twelve category sub-menus of the built-in event types (commands 36201-36246; ST elevation and
// depression share 36215) and, when the user has event types of his own, a separator and a
// sub-menu of them (6050 + key).
void AddEventTypeMenus(QMenu& menu);
// An event {type, a, b} inserted with its heart rate worked out by the engine: the fastest and
// slowest heart-rate types as their own record (the engine reads them as such), every other
// type as an arrhythmia event.
void InsertPlainEvent(int type, int a, int b);

}  // namespace holter_review
