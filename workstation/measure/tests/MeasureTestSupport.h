// Test helpers of the measuring tools: an owner window that records the messages it gets, and
// saving window pictures under build/artefacts/workstation/measure/.
#pragma once

#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace measure_test {

struct SMessage {
    uint32_t Message;
    uintptr_t WParam;
    intptr_t LParam;
};

// A kit host that keeps every window message it is sent or posted.
class RecordingOwner : public platform::ui::HostDialog {
public:
    RecordingOwner() : platform::ui::HostDialog(QStringLiteral("LAYOUT:no_layout")) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t&) override {
        messages.push_back({message, wParam, lParam});
        return true;
    }
    int Count(uint32_t message) const {
        int n = 0;
        for (const SMessage& m : messages) n += m.Message == message ? 1 : 0;
        return n;
    }
    std::vector<SMessage> messages;
};

inline void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

inline QString ArtefactPath(const QString& name) {
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    return (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name + QStringLiteral(".png");
}

inline void SaveGrab(QWidget* widget, const QString& name) { widget->grab().save(ArtefactPath(name)); }

}  // namespace measure_test
