// The fly-out panel "flywnd": a panel that slides between its normal place (where its parent's
// layout or its geometry puts it) and an end place, driven by a toggle child named "switch", by
// the mouse leaving or coming back and by the focus leaving it.
//
// Layout attributes (names without regard to case):
//   posEnd    end place in the position grammar ("x,y" or "x1,y1,x2,y2" inside the parent's
//             client area; N from the left/top, -N from the right/bottom, |N from the centre)
//   offsetEnd end place moved by fractions of the panel's own size: "-0.9524,0" leaves 10 of
//             210 pixels in view
//   AniTime   slide time in ms (default 200)
// A value that cannot be parsed fails its attribute and changes nothing.
//
// Event kEventFlyState (sender the panel) on every slide step: code = the percent (0 at the
// start, rising, 100 on arrival, -1 when a new slide cut it short), index = the panel's state.
#pragma once

#include <WorkstationControls/Animator.h>

#include <platform/ui/Animation.h>
#include <platform/ui/Layout.h>

#include <QWidget>

#include <memory>

namespace workstation {

inline constexpr int kEventFlyState = 10000200;

class SFlyWnd : public QWidget, public SAnimator, public platform::ui::TimelineHandler, public platform::ui::KitControl {
    Q_OBJECT

public:
    explicit SFlyWnd(QWidget* parent = nullptr);
    ~SFlyWnd() override;

    // Starts a slide to the normal (0) or end (1) place; 0 when the panel is already in (or
    // sliding to) that state, else 1.
    int SetFlyState(int state);
    int FlyState() const;
    bool IsAutoHidden() const;
    bool HasArrived() const;
    int AniTime() const;
    // The rectangle of the normal place (the last one the parent's layout gave) and of the end
    // place, in parent co-ordinates.
    QRect NormalRect() const;
    QRect EndRect() const;
    QRect SlideTarget() const;
    // Looks the toggle child "switch" up again (the layout loader does it once).
    void FindSwitch();

    bool SetAttribute(const QString& name, const QString& value) override;
    void OnLayoutLoaded() override;
    void OnNextFrame() override;
    void OnAnimatorState(int percent) override;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnGeometryChanged();
    void MoveSelf(const QRect& rect);
    QRect RectForState() const;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workstation
