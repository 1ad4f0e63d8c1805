// What the module-window tests on the review kit's case share: the type of a beat in the engine
// the delivery of posted window messages and a modal run with a guard against a hang.
#pragma once

#include <HolterEngine/HolterDataManager.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace realcase {

// The template type of the beat at `r`; -1 when there is none.
inline int TypeAt(int r)
{
    tagDecResult* beat = nullptr;
    return CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat) && beat != nullptr ? beat->TemplateType : -1;
}

// Delivers what is posted, also what the receivers post on.
inline void Deliver()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs `window` modally; a guard ends it after two minutes should the scripted steps never end it.
template <class Window>
void RunGuarded(Window& window)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] { window.EndDialog(-1); });
    guard.start(120000);
    window.DoModal();
}

}  // namespace realcase
