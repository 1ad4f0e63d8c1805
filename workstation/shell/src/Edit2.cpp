// The edit control that reports Enter.
#include <WorkstationShell/Edit2.h>

#include <platform/ui/Events.h>

#include <QKeyEvent>

namespace workstation {

// Reports Return and keypad Enter as the kit event kEventKeyEnter, sent from this control, and
// leaves other keys to QLineEdit, which does not see those two.
SEdit2::SEdit2(QWidget* parent) : QLineEdit(parent) {}

void SEdit2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        platform::ui::FireEvent(this, kEventKeyEnter);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace workstation
