// Process-wide state of the window kit (private). The kit serves one GUI thread; everything
// here is touched on that thread only.
#pragma once

#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

class QTimer;

namespace platform::ui {
class HostDialog;
class TimelineHandler;
}

namespace platform::ui::detail {

Q_DECLARE_LOGGING_CATEGORY(lcKit)

struct KitState {
  QHash<QString, ControlFactory> factories;
  NamedIdResolver namedIds;
  RealWindowHandler* realWindows = nullptr;
  QStringList folders;
  std::unique_ptr<QTranslator> translator;
  QString translatorName;
  MessageBoxHook messageBoxHook;
  MenuHook menuHook;
  bool animations = true;
  std::vector<QPointer<HostDialog>> modalStack;  // innermost last
  std::vector<TimelineHandler*> timeline;
  QTimer* timelineTimer = nullptr;  // parented to the application; made on first use
  bool quitRequested = false;
  int quitCode = 0;
};

KitState& State();

// Dynamic property names the kit keeps on controls.
inline constexpr char kIdProperty[] = "kitControlId";
inline constexpr char kConnectedProperty[] = "_kit_connected";

}  // namespace platform::ui::detail
