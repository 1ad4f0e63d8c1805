// The login dialog: the first window of the run. Building it runs the workstation's start-up
// steps (data folder, worker pool, log, local case database, interface language, first-start
// statistics). It shows the remembered users, takes user name, password and server address,
// chooses between the consultation server and the local case database, and logs in through the
// request layer (kind 1). After a login it hides itself and runs the main window; when that
// returns it ends the program. A newer client version on the server starts the update program.
#pragma once

#include <WorkstationBackend/ItSession.h>

#include <platform/ui/HostWindow.h>

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace workstation {

class CLoginDlg : public platform::ui::HostDialog, public IRequestProgress {
public:
    // Runs the start-up steps; the window is built when the dialog is first run.
    CLoginDlg();
    ~CLoginDlg() override;

    // Runs the main window modally after a login (the main window's own code sets it); it
    // returns when the main window has ended. Without one the login is logged and the program
    // ends, as it does when the main window ends.
    using MainWindowRunner = std::function<void(CLoginDlg& login)>;
    static void SetMainWindowRunner(MainWindowRunner runner);

    // Kit entries.
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnInitDialog() override;
    bool OnClose() override;
    // The login window does not act on request progress.
    void RequestProgress(int) override {}

    // Shows the login settings; true when the dialog is to log in at once (automatic login).
    bool LoadLoginSettings();
    void OnLogin();
    void SaveLoginSettings(const QString& userName, const QString& password);
    void OnUserSelected();
    void OnUserTextChanged();
    // Hides the window and ends every modal loop with 16: the program ends.
    void CloseAndQuit();

private:
    void StartUpdateProgram();

    QCheckBox* m_rememberPassword = nullptr;  // check_remember_pwd
    QCheckBox* m_autoLogin = nullptr;         // check_auto_login1
    QCheckBox* m_offline = nullptr;           // check_offline_login
    QLineEdit* m_password = nullptr;          // edit_password
    QLineEdit* m_server = nullptr;            // edit_server_ipport
    QComboBox* m_userName = nullptr;          // combo_username
    bool m_loading = false;
    bool m_userEnterHooked = false;                   // the settings are being shown: selection events wait
};

}  // namespace workstation
