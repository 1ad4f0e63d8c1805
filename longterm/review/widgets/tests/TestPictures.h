// Pictures and mouse input for the control tests.
#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace testpictures {

// A bitmap whose every column has its own colour (column x: red 8x, green 255 - 8x, blue 37x).
inline QRgb StripeColour(int x) { return qRgb((x * 8) & 0xFF, (255 - x * 8) & 0xFF, (x * 37) & 0xFF); }
inline QImage Striped(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, StripeColour(x));
    return image;
}

inline QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The widget painted onto a transparent picture (no window background): what it leaves
// undrawn stays transparent.
inline QImage Paint(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool FullyTransparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

inline void Send(QWidget& widget, QEvent&& event) { QCoreApplication::sendEvent(&widget, &event); }

inline QPointF Centre(const QWidget& widget) { return QPointF(widget.width() / 2.0, widget.height() / 2.0); }

inline void Enter(QWidget& widget) {
    const QPointF c = Centre(widget);
    Send(widget, QEnterEvent(c, c, c));
}
inline void Leave(QWidget& widget) { Send(widget, QEvent(QEvent::Leave)); }
inline void Press(QWidget& widget) {
    const QPointF c = Centre(widget);
    Send(widget, QMouseEvent(QEvent::MouseButtonPress, c, c, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}
inline void MoveHeld(QWidget& widget) {
    const QPointF c = Centre(widget) + QPointF(1, 0);
    Send(widget, QMouseEvent(QEvent::MouseMove, c, c, Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
}
inline void Release(QWidget& widget) {
    const QPointF c = Centre(widget);
    Send(widget, QMouseEvent(QEvent::MouseButtonRelease, c, c, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

}  // namespace testpictures
