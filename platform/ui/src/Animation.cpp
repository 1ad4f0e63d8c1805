// The host-window animation over QPropertyAnimation.
#include <platform/ui/Animation.h>

#include "KitState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {

// The rectangle a window collapses to (hide) or grows from (show).
QRect CollapsedRect(const QRect& full, uint32_t flags) {
  // AW_CENTER wins over the direction flags: with it the result is one pixel at the centre,
  // whatever else is set.
  if (flags & AW_CENTER) return QRect(full.center(), QSize(1, 1));
  QRect r = full;
  // QRect::right() is left + width - 1, so moving one edge onto the opposite one leaves a strip
  // one pixel wide. For x 100 and width 300, the left edge moves to 399 and the width becomes 1. A
  // horizontal and a vertical flag together give a single corner pixel.
  if (flags & AW_HOR_POSITIVE) r.setLeft(full.right());
  if (flags & AW_HOR_NEGATIVE) r.setRight(full.left());
  if (flags & AW_VER_POSITIVE) r.setTop(full.bottom());
  if (flags & AW_VER_NEGATIVE) r.setBottom(full.top());
  // Without a direction flag nothing has moved, so the centre pixel is used; otherwise start and
  // end would be equal and nothing would animate.
  if (r == full) return QRect(full.center(), QSize(1, 1));
  return r;
}

}  // namespace

TimelineHandler::~TimelineHandler() = default;

namespace {

void TimelineTick() {
  auto& timeline = detail::State().timeline;
  const std::vector<TimelineHandler*> handlers = timeline;  // a handler may unregister
  for (TimelineHandler* h : handlers) {
    // The copy may still hold a handler that an earlier one unregistered, and perhaps deleted,
    // during this tick, so the live list decides. A handler added during the tick waits for the
    // next one.
    if (std::find(timeline.begin(), timeline.end(), h) != timeline.end()) h->OnNextFrame();
  }
}

}  // namespace

void RegisterTimelineHandler(TimelineHandler* handler) {
  auto& state = detail::State();
  if (!handler || IsTimelineHandlerRegistered(handler)) return;
  // The list holds bare pointers, so a handler must be unregistered before it is destroyed.
  state.timeline.push_back(handler);
  // Before the application object exists the handler is only stored; the timer is then made by a
  // later registration.
  if (!state.timelineTimer && QCoreApplication::instance()) {
    state.timelineTimer = new QTimer(QCoreApplication::instance());
    state.timelineTimer->setInterval(TIMELINE_INTERVAL_MS);
    state.timelineTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(state.timelineTimer, &QTimer::timeout, state.timelineTimer, &TimelineTick);
    // The application owns the timer and deletes it with itself; clearing the pointer keeps later
    // calls off a deleted timer.
    QObject::connect(state.timelineTimer, &QObject::destroyed, [] { detail::State().timelineTimer = nullptr; });
  }
  if (state.timelineTimer && !state.timelineTimer->isActive()) state.timelineTimer->start();
}

void UnregisterTimelineHandler(TimelineHandler* handler) {
  auto& state = detail::State();
  std::erase(state.timeline, handler);
  if (state.timeline.empty() && state.timelineTimer) state.timelineTimer->stop();
}

bool IsTimelineHandlerRegistered(const TimelineHandler* handler) {
  const auto& timeline = detail::State().timeline;
  return std::find(timeline.begin(), timeline.end(), handler) != timeline.end();
}

void SetAnimationsEnabled(bool enabled) { detail::State().animations = enabled; }

// With a null window, an already hidden one or animations off, `done` runs before this function
// returns. If the window is destroyed during the animation, `done` is not called, because the
// group and the connection go with it.
void StartWindowAnimation(QWidget* window, int durationMs, uint32_t flags, std::function<void()> done) {
  const bool hide = (flags & AW_HIDE) != 0;
  auto finish = [done] {
    if (done) done();
  };
  if (!window) {
    finish();
    return;
  }
  if (hide && !window->isVisible()) {
    finish();
    return;
  }
  if (!detail::State().animations || durationMs <= 0) {
    if (hide) {
      window->hide();
    } else {
      window->show();
    }
    finish();
    return;
  }

  const QRect full = window->geometry();
  const QSize minSize = window->minimumSize();
  const QSize maxSize = window->maximumSize();
  const qreal opacity = window->windowOpacity();
  auto* group = new QParallelAnimationGroup(window);
  if (flags & AW_BLEND) {
    auto* fade = new QPropertyAnimation(window, "windowOpacity", group);
    fade->setDuration(durationMs);
    fade->setStartValue(hide ? opacity : 0.0);
    fade->setEndValue(hide ? 0.0 : opacity);
    group->addAnimation(fade);
  } else {
    // The window's size limits would stop the collapse; they come back at the end.
    window->setMinimumSize(1, 1);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QRect small = CollapsedRect(full, flags);
    auto* geometry = new QPropertyAnimation(window, "geometry", group);
    geometry->setDuration(durationMs);
    geometry->setStartValue(hide ? full : small);
    geometry->setEndValue(hide ? small : full);
    group->addAnimation(geometry);
  }
  if (!hide) window->show();
  QPointer<QWidget> target(window);
  QObject::connect(group, &QAbstractAnimation::finished, window, [target, hide, full, minSize, maxSize, opacity, done] {
    if (target) {
      // Hiding comes first so that the restored size and opacity are not seen; the next show then
      // starts from the full window.
      if (hide) target->hide();
      target->setMinimumSize(minSize);
      target->setMaximumSize(maxSize);
      target->setGeometry(full);
      target->setWindowOpacity(opacity);
    }
    if (done) done();
  });
  group->start(QAbstractAnimation::DeleteWhenStopped);
}

void AnimateWindow(QWidget* window, int durationMs, uint32_t flags) {
  struct Wait {
    bool finished = false;
    QPointer<QEventLoop> loop;
  };
  // Shared with the callback, which can run after this function has returned if the time limit
  // ends the wait first.
  auto wait = std::make_shared<Wait>();
  StartWindowAnimation(window, durationMs, flags, [wait] {
    wait->finished = true;
    if (wait->loop) wait->loop->quit();
  });
  // `done` has already run, so nothing would end the loop early, and the window may be null here.
  if (wait->finished) return;
  QEventLoop loop;
  wait->loop = &loop;
  // An upper limit on the wait: a 200 ms animation is given up after 1200 ms.
  QTimer::singleShot(durationMs + 1000, &loop, &QEventLoop::quit);
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  wait->loop = nullptr;
}

}  // namespace platform::ui
