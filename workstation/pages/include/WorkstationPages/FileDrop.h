// Files dragged onto a case list: the list's drop target hands the dropped file paths to the
// page (offers the link effect; a drag that carries no file list is not for it and the page is
// not called), and the pages' common drop handling opens a dropped record for a wave test.
#pragma once

#include <platform/ui/DropTarget.h>

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

class QWidget;

namespace workstation {
class CItCaseRecord;
}

namespace workstation::pages {

class IFileDropHandler {
public:
    virtual ~IFileDropHandler() = default;
    // The local paths of a drop, in order (never empty).
    virtual void OnDropFile(const QStringList& files) = 0;
};

class CDropTarget : public platform::ui::DropTarget {
public:
    explicit CDropTarget(IFileDropHandler* handler) : handler_(handler) {}
    int DragEnter(const QMimeData& data, const QPoint& point) override;
    int DragOver(const QMimeData& data, const QPoint& point) override;
    bool Drop(const QMimeData& data, const QPoint& point) override;

private:
    IFileDropHandler* handler_;  // not owned; may be null
};

// Registers a drop target for `list` that hands its drops to `handler`.
void RegisterListDropTarget(QWidget* list, IFileDropHandler* handler);

// The pages' common drop: the first path counts; nothing happens for a folder. The file is loaded into `record`; when it does not load, or its examination kind is
// other than 8, `openWaveTest` runs on the record. Returns whether it ran.
bool DropCaseFile(const QStringList& files, CItCaseRecord& record,
                  const std::function<void(CItCaseRecord&)>& openWaveTest);

}  // namespace workstation::pages
