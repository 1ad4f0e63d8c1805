// The program's edit control "edit2": an edit that reports the Enter key as the kit event
// "on_key_enter" (id 10000500, sender the edit) instead of handling it; every other key edits.
#pragma once

#include <QLineEdit>

namespace workstation {

inline constexpr int kEventKeyEnter = 10000500;

class SEdit2 : public QLineEdit {
    Q_OBJECT

public:
    explicit SEdit2(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace workstation
