// Start-up and shut-down of the workstation program.
#pragma once

#include <memory>

class QApplication;

namespace platform::ui {
class KitApplication;
}

namespace workstation {

class CSouiRealWndHandler;

// Registers the program's own control classes with the window kit under the element names the
// layouts use (those that exist in this build).
void RegisterWindowClasses();

// What the program installs on a kit application before its login dialog runs (named ids,
// control classes, the classic windows of the layouts, the pages, the main-window runner, the
// device intake, the language's translator), and removes again in reverse order when it goes.
class CProgramSetup {
public:
    explicit CProgramSetup(QApplication* application);
    ~CProgramSetup();
    CProgramSetup(const CProgramSetup&) = delete;
    CProgramSetup& operator=(const CProgramSetup&) = delete;

private:
    std::unique_ptr<CSouiRealWndHandler> m_realWindows;
};

// The whole run of Quenta5.0: prepares the window kit (application, named ids, control classes,
// translator), runs the login dialog modally (which runs the main window after a login) and
// releases everything in reverse order. Returns the process result.
int RunQuenta(int& argc, char** argv);
// The same run in an application that exists already (RunQuenta's second half; the end-to-end
// tests drive the program through it).
int RunQuentaIn(platform::ui::KitApplication& application);

}  // namespace workstation
