// The device-record intake wired into the main window: the request layer's device inputs go to
// the case-file manager, the main window starts them when it comes up and hands every complete
// record (TCP and serial alike) to the manager, and a failed result upload of the
// special-analysis step is shown in a message box.
#pragma once

namespace workstation {

// Sets the main window's device hooks and the manager's inputs and error box (program start-up).
void InstallDeviceIntake();
// Clears the hooks and releases the inputs, while the worker pool and the receive buffers they
// use still exist (before the program returns from its start-up function).
void RemoveDeviceIntake();

}  // namespace workstation
