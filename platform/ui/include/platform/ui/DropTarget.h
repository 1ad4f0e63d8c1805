// Drop targets per window: files (or other data) dragged onto a control of a layout reach the
// target registered for that control. The container keeps its own reference to the target.
#pragma once

#include <platform/ui/Export.h>

#include <QPoint>
#include <QStringList>

#include <memory>

class QMimeData;
class QWidget;

namespace platform::ui {

// Effects, as the callers know them.
inline constexpr int DROPEFFECT_NONE_VALUE = 0;
inline constexpr int DROPEFFECT_COPY_VALUE = 1;
inline constexpr int DROPEFFECT_MOVE_VALUE = 2;
inline constexpr int DROPEFFECT_LINK_VALUE = 4;

class PLATFORM_UI_EXPORT DropTarget {
 public:
  virtual ~DropTarget();
  // Effect offered while the drag is over the window (DROPEFFECT_*_VALUE); NONE refuses it.
  // `point` is in screen co-ordinates.
  virtual int DragEnter(const QMimeData& data, const QPoint& point) = 0;
  virtual int DragOver(const QMimeData& data, const QPoint& point) = 0;
  virtual void DragLeave() {}
  // The drop. Returns false when the data was not for this target.
  virtual bool Drop(const QMimeData& data, const QPoint& point) = 0;
};

// Registers `target` for `window` (and, for a scrolling control such as a list, its viewport),
// replacing an earlier one. A null target revokes it. The registration ends with the window.
PLATFORM_UI_EXPORT void RegisterDropTarget(QWidget* window, std::shared_ptr<DropTarget> target);
PLATFORM_UI_EXPORT void RevokeDropTarget(QWidget* window);

// The local file paths a drag carries (its file URLs), in order; empty when it carries none.
PLATFORM_UI_EXPORT QStringList DroppedFiles(const QMimeData& data);

}  // namespace platform::ui
