/*
 * Accepts files dropped on a case list and loads the first one into a case record.
 * RegisterListDropTarget ties a list to a handler, Drop passes the file names to it, and
 * DropCaseFile does the loading and hands the record to the wave-test function.
 */
#include <WorkstationPages/FileDrop.h>

#include <WorkstationCases/ItCaseRecord.h>

#include <QMimeData>
#include <QWidget>

#include <system_error>

namespace workstation::pages {

namespace ui = platform::ui;

int CDropTarget::DragEnter(const QMimeData&, const QPoint&)
{
    return ui::DROPEFFECT_LINK_VALUE;
}

int CDropTarget::DragOver(const QMimeData&, const QPoint&)
{
    return ui::DROPEFFECT_LINK_VALUE;
}

// True means that files were present, even with no handler set.
bool CDropTarget::Drop(const QMimeData& data, const QPoint&)
{
    const QStringList files = ui::DroppedFiles(data);
    if (files.isEmpty())
        return false;
    if (handler_)
        handler_->OnDropFile(files);
    return true;
}

void RegisterListDropTarget(QWidget* list, IFileDropHandler* handler)
{
    if (list)
        ui::RegisterDropTarget(list, std::make_shared<CDropTarget>(handler));
}

bool DropCaseFile(const QStringList& files, CItCaseRecord& record,
                  const std::function<void(CItCaseRecord&)>& openWaveTest)
{
    if (files.isEmpty())
        return false;
    const std::filesystem::path path = files.front().toStdString();
    // With an error_code the test does not throw: a path that cannot be examined counts as no
    // directory and goes on to LoadFile.
    std::error_code error;
    if (files.front().isEmpty() || std::filesystem::is_directory(path, error))
        return false;
    const int loaded = record.LoadFile(path);
    if (loaded == 0 && record.Check.CheckItem == 8)
        return false;
    if (openWaveTest)
        openWaveTest(record);
    return true;
}

}  // namespace workstation::pages
