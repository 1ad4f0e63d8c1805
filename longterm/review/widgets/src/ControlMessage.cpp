// Numbered notifications between controls, and the previous button of a button group.
#include <HolterWidgets/ControlMessage.h>

#include <platform/ui/HostWindow.h>

#include <QAbstractButton>
#include <QButtonGroup>

CControlMessageTarget::~CControlMessageTarget() = default;

intptr_t SendControlMessage(QWidget* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!control) return 0;
    if (auto* target = dynamic_cast<CControlMessageTarget*>(control)) {
        intptr_t result = 0;
        return target->OnControlMessage(message, wParam, lParam, result) ? result : 0;
    }
    return platform::ui::SendWindowMessage(control, message, wParam, lParam);
}

QAbstractButton* PreviousGroupButton(QAbstractButton* button) {
    if (!button || !button->group()) return nullptr;
    const QList<QAbstractButton*> members = button->group()->buttons();
    const qsizetype index = members.indexOf(button);
    if (index < 0) return nullptr;
    return members[(index + members.size() - 1) % members.size()];
}
