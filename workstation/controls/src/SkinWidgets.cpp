// The tab's icon window and close button.
#include "SkinWidgets.h"

#include <platform/ui/Values.h>

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

namespace workstation::controls {

Q_LOGGING_CATEGORY(lcControls, "quenta.controls")

bool SkinPlacement::SetAttribute(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("skin"), Qt::CaseInsensitive) == 0) {
        SetSkin(value.trimmed());
        return true;
    }
    if (name.compare(QLatin1String("position"), Qt::CaseInsensitive) == 0) {
        std::optional<KitPosition> pos = ParseKitPosition(value);
        // The value is parsed before anything is stored, so a bad one leaves the previous position
        // in force.
        if (!pos) return false;
        pos_ = std::move(pos);
        return true;
    }
    if (name.compare(QLatin1String("extent"), Qt::CaseInsensitive) == 0) {
        const std::optional<QSize> size = ParseKitSize(value);
        if (!size) return false;
        size_ = size;
        return true;
    }
    return false;
}

void SkinPlacement::SetSkin(const QString& name)
{
    skin_ = name;
    // SkinPlacement is not itself a widget. The cast finds the widget side of an object that
    // derives from both, and gives null for one that has none.
    if (auto* w = dynamic_cast<QWidget*>(this)) w->update();
}

// A given extent wins, even "0,0"; then comes the skin's state size unless it is empty, then the
// fallback.
QSize SkinPlacement::DesiredSize(const QSize& fallback) const
{
    if (size_) return *size_;
    if (const platform::ui::Skin* skin = platform::ui::FindSkin(skin_)) {
        if (!skin->StateSize().isEmpty()) return skin->StateSize();
    }
    return fallback;
}

// Without a position attribute the caller's rectangle is used unchanged, and extent has no effect.
// With "-20,4" and extent "16,16" in a 200 by 30 reference at the origin, the result is 16 by 16
// at (180, 4).
QRect SkinPlacement::PlaceIn(const QRect& reference, const QRect& defaultRect, const QSize& fallback) const
{
    if (!pos_) return defaultRect;
    return ResolveKitPosition(*pos_, reference, DesiredSize(fallback));
}

void ApplyAttributes(SkinPlacement& target, const QList<QPair<QString, QString>>& attributes)
{
    for (const auto& [name, value] : attributes) {
        // A refused attribute is only logged, and the following ones are still applied. When a
        // name is repeated, the last accepted value stays.
        if (!target.SetAttribute(name, value)) qCDebug(lcControls) << "attribute not taken:" << name << value;
    }
}

namespace {

// An unknown skin paints nothing; a known one is stretched over the whole widget. The painter
// opens on the widget itself, so this may be called only from its paintEvent.
void PaintSkin(QWidget* w, const QString& skinName, int state)
{
    const platform::ui::Skin* skin = platform::ui::FindSkin(skinName);
    if (!skin) return;
    QPainter painter(w);
    painter.drawPixmap(w->rect(), skin->State(state));
}

}  // namespace

SkinImage::SkinImage(QWidget* parent) : QWidget(parent) {}

void SkinImage::paintEvent(QPaintEvent*)
{
    PaintSkin(this, SkinName(), 0);
}

void SkinImage::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QWidget, which ignores them so that the parent can handle them.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    event->accept();
}

void SkinImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // A click needs both a left press on this widget and a release inside it; dragging off before
    // letting go cancels it.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    // The callback runs last, when the press has been cleared and the event accepted.
    if (click && onClick) onClick();
}

SkinButton::SkinButton(QWidget* parent) : QAbstractButton(parent)
{
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void SkinButton::paintEvent(QPaintEvent*)
{
    // The order sets the priority: disabled beats pressed, and pressed beats hover. The numbers
    // are the skin's state indexes.
    const int state = !isEnabled() ? 3 : isDown() ? 2 : underMouse() ? 1 : 0;
    if (platform::ui::FindSkin(SkinName())) {
        PaintSkin(this, SkinName(), state);
        return;
    }
    // With no skin found, a cross is drawn 4 pixels inside the edges: on a 20 by 20 button from
    // (4, 4) to (16, 16) and back across.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
}

void SkinButton::enterEvent(QEnterEvent* event)
{
    // The picture depends on underMouse(), so entering needs a repaint. update() only schedules
    // it, so calling it before the base handler does no harm.
    update();
    QAbstractButton::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent* event)
{
    // Drops the hover state from the picture in the same way.
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace workstation::controls
