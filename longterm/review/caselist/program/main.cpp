// HolterCaseList: runs the long-term case list as a host outside the module does: constructs the
// main window without a parent, runs it modally and destroys it. The exit code is the window's.
// The texts are the program folder's language files, chosen as the module's entry object does.
#include <HolterView/VelmoraEcgLabDlg.h>
#include <HolterView/ProgramLanguage.h>

#include <HolterBase/EnvSingleton.h>

#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>

int main(int argc, char** argv)
{
    platform::ui::KitApplication app(argc, argv);
    // The list's own language setting governs its windows; the workstation's governs the module
    // it hosts.
    CEnvSingleton::Instance()->KeepOwnLanguage();
    holter_view::UseProgramLanguage();
    int code = 0;
    {
        CVelmoraEcgLabDlg window(nullptr);
        code = window.DoModal();
    }
    return code == platform::ui::IDCANCEL || code == platform::ui::IDOK ? 0 : code;
}
