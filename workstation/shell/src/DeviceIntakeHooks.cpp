// The device-record intake wired into the main window.
#include <WorkstationShell/DeviceIntakeHooks.h>

#include <WorkstationShell/ErrorText.h>
#include <WorkstationShell/MainDlg.h>

#include <WorkstationBackend/DeviceReceivers.h>
#include <WorkstationCases/ItMgrFiles.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>

#include <memory>

namespace workstation {

void InstallDeviceIntake()
{
    CItMgrFiles::GetInstance().SetDeviceReceivers(std::make_unique<CDeviceReceivers>());
    CMainDlg::SetDeviceInputStarter([](CMainDlg& mainWindow) {
        // Both inputs post their complete records to this window; their start failures are
        // the inputs' own matter (the network one is logged).
        const platform::WindowPoster window = platform::ui::MakeWindowPoster(&mainWindow);
        CItMgrFiles& files = CItMgrFiles::GetInstance();
        static_cast<void>(files.StartNetReceiver(window));
        static_cast<void>(files.StartComReceiver(window));
    });
    CMainDlg::SetDeviceRecordReceiver([](const uint8_t* data, uint32_t length) {
        // An unrecognised record is dropped without a message; a processed one needs no answer.
        static_cast<void>(CItMgrFiles::GetInstance().OnDeviceRecordReceived(data, length));
    });
    CItMgrFiles::SetRequestErrorShower([](int code) {
        platform::ui::MessageBox(QApplication::activeWindow(), GetErrorText(code), QStringLiteral("Quenta5.0"),
                                 platform::ui::MB_ICONERROR);
    });
}

void RemoveDeviceIntake()
{
    CItMgrFiles::SetRequestErrorShower({});
    CMainDlg::SetDeviceRecordReceiver({});
    CMainDlg::SetDeviceInputStarter({});
    CItMgrFiles::GetInstance().SetDeviceReceivers(nullptr);
}

}  // namespace workstation
