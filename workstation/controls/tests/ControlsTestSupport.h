// Small pieces the controls' tests share: a host that records the events reaching it, a
// message-box recorder, and where the pictures of the controls go.
#pragma once

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <functional>
#include <ostream>
#include <vector>

// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace controlstest {

namespace ui = platform::ui;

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

// Saves a picture of a control under build/artefacts/workstation/.
inline bool SaveArtefact(const QImage& image, const QString& name)
{
    const QString dir = QStringLiteral(QUENTA_ARTEFACT_DIR);
    QDir().mkpath(dir);
    return image.save(dir + QLatin1Char('/') + name);
}

}  // namespace controlstest
