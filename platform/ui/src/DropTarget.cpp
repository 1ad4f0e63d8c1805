// Drop targets per window, as event filters on the window and its viewport.
#include <platform/ui/DropTarget.h>

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace platform::ui {

// Links Qt drag and drop on a widget to a DropTarget object. RegisterDropTarget parents one filter
// object to the window and installs it there and, for a scroll area, on the viewport too. The
// filter turns drag positions into global coordinates, calls the target and translates the
// returned effect into Qt's answer. RevokeDropTarget finds the filter again by its object name and
// removes it. The filter shares ownership of the target, so the target lives at least as long as
// its registration.
DropTarget::~DropTarget() = default;

namespace {

// With several bits set, link wins over copy and copy over move: copy and move together give
// CopyAction. With none of the three, the caller refuses the drag.
Qt::DropAction ToAction(int effect) {
  if (effect & DROPEFFECT_LINK_VALUE) return Qt::LinkAction;
  if (effect & DROPEFFECT_COPY_VALUE) return Qt::CopyAction;
  if (effect & DROPEFFECT_MOVE_VALUE) return Qt::MoveAction;
  return Qt::IgnoreAction;
}

// Sits on the window (and its viewport) and hands the drag events to the target.
class DropFilter : public QObject {
 public:
  DropFilter(QWidget* window, std::shared_ptr<DropTarget> target) : QObject(window), target_(std::move(target)) {
    setObjectName(QStringLiteral("_kit_drop_target"));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !target_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* e = static_cast<QDragMoveEvent*>(event);
        // The position is relative to the watched widget, which may be the window or its viewport;
        // the target gets the same global point either way.
        const QPoint global = widget->mapToGlobal(e->position().toPoint());
        const QMimeData* data = e->mimeData();
        const int effect = !data ? DROPEFFECT_NONE_VALUE
                           : event->type() == QEvent::DragEnter ? target_->DragEnter(*data, global)
                                                                : target_->DragOver(*data, global);
        const Qt::DropAction action = ToAction(effect);
        if (action == Qt::IgnoreAction) {
          e->ignore();
        } else {
          e->setDropAction(action);
          e->accept();
        }
        // Returning true keeps the event from the widget's own drag handling, even when the target
        // refused it.
        return true;
      }
      case QEvent::DragLeave:
        target_->DragLeave();
        return true;
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QPoint global = widget->mapToGlobal(e->position().toPoint());
        if (e->mimeData() && target_->Drop(*e->mimeData(), global)) {
          e->setDropAction(Qt::LinkAction);
          e->accept();
        } else {
          e->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  std::shared_ptr<DropTarget> target_;
};

DropFilter* FilterOf(QWidget* window) {
  for (QObject* child : window->children()) {
    if (child->objectName() == QLatin1String("_kit_drop_target")) {
      // DropFilter declares no Q_OBJECT, so qobject_cast cannot be used on it.
      if (auto* f = dynamic_cast<DropFilter*>(child)) return f;
    }
  }
  return nullptr;
}

}  // namespace

void RevokeDropTarget(QWidget* window) {
  if (!window) return;
  if (DropFilter* old = FilterOf(window)) {
    window->removeEventFilter(old);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) area->viewport()->removeEventFilter(old);
    delete old;
  }
}

void RegisterDropTarget(QWidget* window, std::shared_ptr<DropTarget> target) {
  if (!window) return;
  // Removing the old filter first keeps at most one per window. It also means that a null target
  // simply revokes.
  RevokeDropTarget(window);
  if (!target) return;
  auto* filter = new DropFilter(window, std::move(target));
  window->setAcceptDrops(true);
  window->installEventFilter(filter);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) {
    area->viewport()->setAcceptDrops(true);
    area->viewport()->installEventFilter(filter);
  }
}

// Keeps the order of the URLs and skips those that are not local files: two files and one web link
// give two paths.
QStringList DroppedFiles(const QMimeData& data) {
  QStringList files;
  if (!data.hasUrls()) return files;
  const QList<QUrl> urls = data.urls();
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) files.append(url.toLocalFile());
  }
  return files;
}

}  // namespace platform::ui
