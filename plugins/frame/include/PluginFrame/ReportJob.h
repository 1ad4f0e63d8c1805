// One printed report page of a plug-in dialog through the print host: the preview bar in its
// report shape, the frame, the printer set up for the paper and orientation, the page drawn with
// the printing flag set.
#pragma once

#include <PluginFrame/PluginDialog.h>

#include <GdiTypes.h>

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace platform::ui {
class DeviceContext;
}

namespace plugin {

// Draws the report on `dc` over the printable page `page` (device pixels from 0, 0).
using ReportPageFn = std::function<void(platform::ui::DeviceContext& dc, RECT page)>;

// Prints the one-page report of `owner` at once (through the print dialog) or shows it in the
// preview frame titled `title`, on the paper of `paperCode`, landscape unless `landscape` is false.
void StartReportJob(QWidget* owner, bool atOnce, const QString& title, int paperCode, ReportPageFn drawPage,
                    bool landscape = true);

// The plug-in's texts by their keys.
QHash<QString, QString> TextsByKey(const PluginState& state);

}  // namespace plugin
