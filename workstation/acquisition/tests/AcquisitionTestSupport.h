// Shared pieces of the acquisition dialogs' tests: running a host dialog modally with actions,
// recording message boxes, and saving window pictures under build/artefacts/workstation/.
#pragma once

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <ArtefactPng.h>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace acqtest {

namespace ui = platform::ui;

// Runs `dialog` modally; `actions` run once its loop is going. Returns the dialog's end code.
inline int RunWith(ui::HostDialog& dialog, std::function<void()> actions)
{
    QTimer::singleShot(0, qApp, std::move(actions));
    return dialog.RunModal(nullptr);
}

// Every message box shown while it lives (answered OK).
struct BoxLog {
    struct Box {
        QString text;
        QString caption;
        unsigned type = 0;
    };
    std::vector<Box> boxes;
    BoxLog()
    {
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back({request.text, request.caption, request.type});
            return ui::IDOK;
        });
    }
    ~BoxLog() { ui::SetMessageBoxHook({}); }
    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;
};

// Saves a grab of `widget` as <artefacts>/<name>.png.
inline QString SaveGrab(QWidget* widget, const QString& name)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    artefact::SavePng(widget->grab().toImage(), path);
    return path;
}

}  // namespace acqtest
