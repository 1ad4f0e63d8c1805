// Mouse input for the overlay tests: a left-button press, move or release sent straight to a
// window (through its event filter, as the platform would deliver it), and a whole band drawn.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace overlaytest {

inline void Mouse(QWidget* w, QEvent::Type type, QPoint p)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void Band(QWidget* w, QPoint from, QPoint to)
{
    Mouse(w, QEvent::MouseButtonPress, from);
    Mouse(w, QEvent::MouseMove, to);
    Mouse(w, QEvent::MouseButtonRelease, to);
}

}  // namespace overlaytest
