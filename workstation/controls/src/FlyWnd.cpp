// The fly-out panel.
#include <WorkstationControls/FlyWnd.h>

#include "KitPosition.h"

#include <platform/ui/Events.h>
#include <platform/ui/Values.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <optional>

namespace workstation {

namespace {

Q_LOGGING_CATEGORY(lcFly, "quenta.controls.flywnd")

}  // namespace

struct SFlyWnd::Impl {
    std::optional<controls::KitPosition> posEnd;
    std::optional<QPointF> offsetEnd;
    int aniTime = 200;
    int state = 0;
    QRect slideStart;
    QRect slideTarget;
    bool moving = false;
    bool autoHidden = true;
    bool arrived = false;
    QRect normal;                 // where the parent's layout (or the geometry) puts the panel
    std::optional<QRect> placed;  // where the panel last put itself
    QPointer<QAbstractButton> toggle;
};

SFlyWnd::SFlyWnd(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    d->normal = geometry();
    setFocusPolicy(Qt::ClickFocus);
    connect(qApp, &QApplication::focusChanged, this, &SFlyWnd::OnFocusChanged);
}

SFlyWnd::~SFlyWnd()
{
    // Deleting the children below may move the focus; the panel must not hear of it any more.
    disconnect(qApp, nullptr, this, nullptr);
    platform::ui::UnregisterTimelineHandler(this);
}

int SFlyWnd::FlyState() const { return d->state; }
bool SFlyWnd::IsAutoHidden() const { return d->autoHidden; }
bool SFlyWnd::HasArrived() const { return d->arrived; }
int SFlyWnd::AniTime() const { return d->aniTime; }
QRect SFlyWnd::NormalRect() const { return d->normal; }
QRect SFlyWnd::SlideTarget() const { return d->slideTarget; }

QRect SFlyWnd::EndRect() const
{
    QRect r = d->normal;
    if (d->posEnd) {
        const QRect client = parentWidget() ? parentWidget()->contentsRect() : QRect(QPoint(), r.size());
        r = controls::ResolveKitPosition(*d->posEnd, client, d->normal.size());
    }
    if (d->offsetEnd) r = controls::ApplyKitOffset(r, *d->offsetEnd);
    return r;
}

QRect SFlyWnd::RectForState() const
{
    return d->state == 1 ? EndRect() : d->normal;
}

bool SFlyWnd::SetAttribute(const QString& name, const QString& value)
{
    if (controls::IsAttribute(name, "posEnd")) {
        std::optional<controls::KitPosition> pos = controls::ParseKitPosition(value);
        if (!pos) return false;
        d->posEnd = std::move(pos);
    } else if (controls::IsAttribute(name, "offsetEnd")) {
        const std::optional<QPointF> offset = controls::ParseKitOffset(value);
        if (!offset) return false;
        d->offsetEnd = offset;
    } else if (controls::IsAttribute(name, "AniTime")) {
        bool ok = false;
        const int ms = platform::ui::ParseAttributeInt(value, &ok);
        if (!ok) return false;
        d->aniTime = std::max(0, ms);
        return true;
    } else {
        return false;
    }
    // A new end place takes effect at once when the panel rests there.
    if (d->state == 1 && !IsAnimatorRunning()) MoveSelf(EndRect());
    if (IsAnimatorRunning()) d->slideTarget = RectForState();
    return true;
}

void SFlyWnd::OnLayoutLoaded()
{
    FindSwitch();
}

void SFlyWnd::FindSwitch()
{
    if (d->toggle) disconnect(d->toggle, nullptr, this, nullptr);
    d->toggle = findChild<QAbstractButton*>(QStringLiteral("switch"));
    if (!d->toggle) {
        qCDebug(lcFly) << "fly-out panel" << objectName() << "has no toggle named switch";
        return;
    }
    connect(d->toggle, &QAbstractButton::clicked, this, [this] {
        // The toggle drops its hover look before the panel moves away under the pointer.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(d->toggle, &leave);
        SetFlyState(1 - d->state);
        d->autoHidden = d->state == 1;
    });
}

int SFlyWnd::SetFlyState(int state)
{
    if (state == d->state) return 0;
    d->slideStart = geometry();
    d->state = state;
    d->slideTarget = RectForState();
    StartAnimator(static_cast<uint32_t>(d->aniTime));
    if (IsAnimatorRunning()) platform::ui::RegisterTimelineHandler(this);
    if (d->toggle) {
        const QSignalBlocker block(d->toggle);
        d->toggle->setChecked(d->state == 1);
        d->toggle->update();
    }
    return 1;
}

void SFlyWnd::OnNextFrame()
{
    if (!NextAnimatorFrame()) platform::ui::UnregisterTimelineHandler(this);
}

void SFlyWnd::OnAnimatorState(int percent)
{
    if (percent == 100) {
        MoveSelf(d->slideTarget);
        platform::ui::UnregisterTimelineHandler(this);
        d->arrived = true;
    } else {
        d->arrived = false;
        // -1 only says that a new slide took over; it starts from where the panel stands.
        if (percent >= 0) MoveSelf(controls::SlideRect(d->slideStart, d->slideTarget, percent));
    }
    platform::ui::KitEvent e;
    e.id = kEventFlyState;
    e.code = percent;
    e.index = d->state;
    platform::ui::FireEvent(this, e);
}

void SFlyWnd::MoveSelf(const QRect& rect)
{
    d->moving = true;
    d->placed = rect;
    setGeometry(rect);
    d->moving = false;
}

bool SFlyWnd::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) OnGeometryChanged();
    return handled;
}

// A geometry the panel did not give itself comes from the parent's layout (or the program): it
// is the new normal place. While a slide runs it becomes the slide's target instead of a jump;
// at rest at the end the panel goes back to the end place worked out from it.
void SFlyWnd::OnGeometryChanged()
{
    if (d->moving) return;
    const QRect now = geometry();
    if (d->placed && now == *d->placed) return;  // the panel's own placement, reported late
    d->normal = now;
    if (IsAnimatorRunning()) {
        d->slideTarget = RectForState();
        if (d->placed) MoveSelf(*d->placed);
    } else if (d->state == 1) {
        MoveSelf(EndRect());
    } else {
        d->placed.reset();
    }
}

void SFlyWnd::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (d->autoHidden && d->state == 1) {
        SetFlyState(0);
        d->autoHidden = false;
    }
}

void SFlyWnd::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (d->arrived) {
        SetFlyState(1);
        d->autoHidden = true;
    }
}

// The focus left the panel (and everything inside it) for another window of the program.
void SFlyWnd::OnFocusChanged(QWidget* old, QWidget* now)
{
    if (!old || !now) return;
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    if (!wasInside || isInside) return;
    SetFlyState(1);
    d->autoHidden = true;
}

}  // namespace workstation
