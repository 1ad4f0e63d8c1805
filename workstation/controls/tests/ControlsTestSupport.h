// Shared pieces of the controls' tests: a hand-driven animator clock, recorders of kit events and
// message boxes, and the folder for pictures of the controls (build/artefacts/workstation/).
#pragma once

#include <WorkstationControls/Animator.h>

#include <platform/ui/Events.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <ArtefactPng.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace controlstest {

namespace ui = platform::ui;

// While it lives, every animator reads `now` (milliseconds).
struct ManualClock {
    uint32_t now = 1000;
    ManualClock()
    {
        workstation::SetAnimatorClock([this] { return now; });
    }
    ~ManualClock() { workstation::SetAnimatorClock({}); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
};

// Records every kit event a control fires (without consuming it, unless told to).
struct EventLog {
    std::vector<platform::ui::KitEvent> events;
    int consumeId = 0;
    explicit EventLog(QObject* control)
    {
        platform::ui::Subscribe(control, 0, [this](const platform::ui::KitEvent& e) {
            events.push_back(e);
            return e.id == consumeId;
        });
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& e : events) ids.push_back(e.id);
        return ids;
    }
    int Count(int id) const
    {
        int n = 0;
        for (const auto& e : events) n += e.id == id ? 1 : 0;
        return n;
    }
};


class RecordingHost : public ui::HostDialog {
public:
    explicit RecordingHost(const QString& layout) : ui::HostDialog(layout) {}
    bool OnEvent(const ui::KitEvent& event) override
    {
        events.push_back(event);
        return true;
    }
    std::vector<int> EventIds() const
    {
        std::vector<int> ids;
        for (const auto& e : events)
            ids.push_back(e.id);
        return ids;
    }
    std::vector<ui::KitEvent> events;
};

// Records the kit message boxes instead of showing them; ends with the test.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        previous_ = ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back(request);
            return ui::IDOK;
        });
    }
    ~MessageBoxRecorder() { ui::SetMessageBoxHook(previous_); }
    std::vector<ui::MessageBoxRequest> boxes;

private:
    ui::MessageBoxHook previous_;
};

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Where the pictures of the controls go: build/artefacts/workstation/<file>.
inline QString ArtefactPath(const QString& file)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + file;
}

// Saves a picture of a control under build/artefacts/workstation/.
inline bool SaveArtefact(const QImage& image, const QString& name) { return image.save(ArtefactPath(name)); }

// Saves a grab of `widget` as build/artefacts/workstation/<name>.png; returns the file path.
inline QString SaveGrab(QWidget* widget, const QString& name)
{
    const QString path = ArtefactPath(name + QStringLiteral(".png"));
    artefact::SavePng(widget->grab().toImage(), path);
    return path;
}

}  // namespace controlstest
