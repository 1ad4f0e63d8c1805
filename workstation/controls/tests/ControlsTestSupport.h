// Shared pieces of the controls' tests: a hand-driven animator clock, a recorder of kit events
// and the folder for window grabs.
#pragma once

#include <WorkstationControls/Animator.h>

#include <platform/ui/Events.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace controlstest {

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

// Saves a grab of `widget` as build/artefacts/workstation/<name>.png; returns the file path.
inline QString SaveGrab(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

}  // namespace controlstest
