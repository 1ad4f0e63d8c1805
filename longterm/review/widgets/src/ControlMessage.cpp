// The previous button of a button group.
#include <HolterWidgets/ControlMessage.h>

#include <QAbstractButton>
#include <QButtonGroup>

// Steps back one place in the order of the group's buttons() list and wraps at the front: with
// three members, index 0 gives (0 + 3 - 1) % 3 = 2, the last one, and a lone button gets itself. A
// null button or one without a group gives null.
QAbstractButton* PreviousGroupButton(QAbstractButton* button) {
    if (!button || !button->group()) return nullptr;
    const QList<QAbstractButton*> members = button->group()->buttons();
    const qsizetype index = members.indexOf(button);
    if (index < 0) return nullptr;
    return members[(index + members.size() - 1) % members.size()];
}
