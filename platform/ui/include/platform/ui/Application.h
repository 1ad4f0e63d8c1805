// The kit's application object: one per process, on the GUI thread.
//
// It creates the QApplication (unless one exists), sets the numeric locale to "C" so that
// numbers in files and reports keep their decimal point whatever the desktop's locale, and
// gives the windows a CJK-capable default font (the original's default face 宋体, 14 px).
#pragma once

#include <memory>

#include <platform/ui/Export.h>

#include <QString>

class QApplication;
class QWidget;

namespace platform::ui {

class PLATFORM_UI_EXPORT KitApplication {
 public:
  // `argc`/`argv` must outlive the object (Qt keeps them). `appName` becomes the
  // application name.
  KitApplication(int& argc, char** argv, const QString& appName = QStringLiteral("SOUIHOST"));
  ~KitApplication();
  KitApplication(const KitApplication&) = delete;
  KitApplication& operator=(const KitApplication&) = delete;

  // The one object, or null before it is built / after it is gone.
  static KitApplication* Instance();
  QApplication* QtApplication() const;

  // Runs the application's own event loop (for programs without a modal host at the top).
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Sets LC_NUMERIC to "C" (KitApplication does it; callable again after anything that
// changed the locale).
PLATFORM_UI_EXPORT void SetNumericLocaleC();

// Ends every running host-dialog modal loop, innermost first, each with `exitCode`, and the
// application's own loop with the same code. Queued: takes effect once control returns to
// the event loop, like a posted quit message.
PLATFORM_UI_EXPORT void QuitModalLoops(int exitCode);
// Whether QuitModalLoops was called (a host dialog run after it returns at once).
PLATFORM_UI_EXPORT bool QuitRequested();
PLATFORM_UI_EXPORT int QuitCode();
// Clears the quit request (tests, and a program that starts over).
PLATFORM_UI_EXPORT void ResetQuitRequest();

// The program's main window: the window a library the program calls (a plug-in) steps aside
// from while it shows its own, whatever the window's class. The program sets it when its main
// window opens; a plug-in's print frame stands in for it while the frame lives and gives it back.
// Null when none is set or the window is gone.
PLATFORM_UI_EXPORT QWidget* ApplicationMainWindow();
// Sets the main window (null clears it); returns the previous one.
PLATFORM_UI_EXPORT QWidget* SetApplicationMainWindow(QWidget* window);

}  // namespace platform::ui
