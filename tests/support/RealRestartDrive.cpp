// real-restart-drive: the real-restart helper's input and probe from the command line, for trying
// a step by hand on a program started under scripts/under-window-manager.sh with QUENTA_UI_PROBE.
//   real-restart-drive <display> <probe socket> widgets|windows
//   real-restart-drive <display> <probe socket> click|dblclick|press|release <x> <y>
//   real-restart-drive <display> <probe socket> key <name> | type <text>
#include "RealRestart.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: real-restart-drive <display> <probe socket> <command> [arguments]\n";
        return 2;
    }
    realrestart::Desktop desktop{std::string(argv[1])};
    realrestart::Home* none = nullptr;
    (void)none;
    const std::string command = argv[3];
    const auto number = [&](int i) { return argc > i ? std::atoi(argv[i]) : 0; };
    if (command == "widgets" || command == "windows") {
        static realrestart::Home home;
        realrestart::Program program(desktop, home, "none");
        program.Attach(argv[2]);
        const auto answer = program.Ask(command);
        std::cout << answer.value_or("(no answer)\n");
        return answer ? 0 : 1;
    }
    if (!desktop.Error().empty()) {
        std::cerr << desktop.Error() << "\n";
        return 1;
    }
    if (command == "click") desktop.Click(number(4), number(5));
    else if (command == "dblclick") desktop.DoubleClick(number(4), number(5));
    else if (command == "press") desktop.Press(number(4), number(5));
    else if (command == "release") desktop.Release(number(4), number(5));
    else if (command == "move") desktop.MoveTo(number(4), number(5));
    else if (command == "key" && argc > 4) desktop.Key(argv[4]);
    else if (command == "type" && argc > 4) desktop.Type(argv[4]);
    else return 2;
    return 0;
}
