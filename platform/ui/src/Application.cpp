// The kit's application object, the numeric locale and the quit request.
#include <platform/ui/Application.h>

#include <platform/ui/HostWindow.h>

#include "KitState.h"
#include "UiProbe.h"

#include <QApplication>
#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <clocale>
#include <memory>

namespace platform::ui {

namespace {
KitApplication* g_instance = nullptr;
bool g_appLoopRunning = false;  // KitApplication::Run's loop is running
QPointer<QWidget>& MainWindowSlot() {
  static QPointer<QWidget> window;
  return window;
}
}

struct KitApplication::Impl {
  std::unique_ptr<QApplication> ownApp;
  QApplication* app = nullptr;
};

KitApplication::KitApplication(int& argc, char** argv, const QString& appName) : d(std::make_unique<Impl>()) {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    d->app = existing;
  } else {
    // A web view that a library opened by name shows (after the application exists) needs the
    // OpenGL contexts shared from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    d->ownApp = std::make_unique<QApplication>(argc, argv);
    d->app = d->ownApp.get();
  }
  if (!appName.isEmpty()) QCoreApplication::setApplicationName(appName);
  // QApplication adopts the environment's locale; numbers in files must keep their '.'.
  SetNumericLocaleC();
  // The windows' default face is the original's 宋体 at 14 px: any installed CJK face.
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("SimSun")});
  font.setPixelSize(14);
  QApplication::setFont(font);
  g_instance = this;
  detail::StartUiProbe(d->app);
}

KitApplication::~KitApplication() {
  if (g_instance == this) g_instance = nullptr;
}

KitApplication* KitApplication::Instance() { return g_instance; }

QApplication* KitApplication::QtApplication() const { return d->app; }

int KitApplication::Run() {
  if (QuitRequested()) return QuitCode();
  g_appLoopRunning = true;
  const int code = QApplication::exec();
  g_appLoopRunning = false;
  return code;
}

void SetNumericLocaleC() { std::setlocale(LC_NUMERIC, "C"); }

void QuitModalLoops(int exitCode) {
  auto& state = detail::State();
  state.quitRequested = true;
  state.quitCode = exitCode;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [exitCode] {
        auto& stack = detail::State().modalStack;
        const auto running = stack;  // innermost last
        for (auto it = running.rbegin(); it != running.rend(); ++it) {
          if (*it) (*it)->EndDialog(exitCode);
        }
        // Only the application's own loop: QCoreApplication::exit would also make every later
        // event loop of the thread return at once.
        if (g_appLoopRunning) QCoreApplication::exit(exitCode);
      },
      Qt::QueuedConnection);
}

bool QuitRequested() { return detail::State().quitRequested; }
int QuitCode() { return detail::State().quitCode; }

void ResetQuitRequest() {
  detail::State().quitRequested = false;
  detail::State().quitCode = 0;
}

QWidget* ApplicationMainWindow() { return MainWindowSlot().data(); }

QWidget* SetApplicationMainWindow(QWidget* window) {
  QWidget* previous = MainWindowSlot().data();
  MainWindowSlot() = window;
  return previous;
}

}  // namespace platform::ui
