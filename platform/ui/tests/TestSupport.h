// Shared pieces of the kit's tests: a program control, a recording host and small helpers.
#pragma once

#include <platform/ui/Kit.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace kittest {

using namespace platform::ui;

// A program control like the wave panel: takes attributes, fires its own event.
class TestWave : public QWidget, public KitControl {
 public:
  explicit TestWave(QWidget* parent) : QWidget(parent) {}
  bool SetAttribute(const QString& name, const QString& value) override {
    attributes[name] = value;
    if (loaded) attributesAfterLoad = true;
    return true;
  }
  void OnLayoutLoaded() override { loaded = true; }
  std::map<QString, QString> attributes;
  bool loaded = false;
  bool attributesAfterLoad = false;
};

// A host dialog that records what reaches it.
class RecordingDialog : public HostDialog {
 public:
  explicit RecordingDialog(const QString& layout, QWidget* parent = nullptr) : HostDialog(layout, parent) {}
  bool OnEvent(const KitEvent& e) override {
    events.push_back(e);
    return consume;
  }
  void OnInitDialog() override {
    ++initCount;
    if (onInit) onInit(*this);
  }
  void OnMenuCommand(int id) override { commands.push_back(id); }
  bool OnClose() override {
    ++closeCount;
    return closeHandled;
  }
  std::vector<KitEvent> events;
  std::vector<int> commands;
  bool consume = true;
  bool closeHandled = false;
  int initCount = 0;
  int closeCount = 0;
  std::function<void(RecordingDialog&)> onInit;
};

// Runs `action` from the event loop as soon as the current modal loop has started.
inline void Later(std::function<void()> action, int delayMs = 0) {
  QTimer::singleShot(delayMs, qApp, std::move(action));
}

// Processes events until `done` holds or `timeoutMs` has passed.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace kittest
