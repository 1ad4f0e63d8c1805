// The window probe: when the environment names a socket path in QUENTA_UI_PROBE, the program
// answers questions about its visible windows on that local socket, so that a test driving the
// built program from outside (real X input under a window manager) knows where each control is
// and what it shows. It changes nothing in the program and is off without the variable.
#pragma once

class QObject;

namespace platform::ui::detail {

// Starts listening when QUENTA_UI_PROBE is set (once per process); `owner` ends it.
void StartUiProbe(QObject* owner);

}  // namespace platform::ui::detail
