// Quenta5.0: the workstation program. The run (window kit, login dialog with the workstation's
// start-up steps, main window, shut-down) is in the shell's start-up.
#include <WorkstationShell/StartUp.h>

int main(int argc, char** argv)
{
    return workstation::RunQuenta(argc, argv);
}
