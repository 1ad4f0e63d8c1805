// Starting other programs through posix_spawn, never through a shell.
#include <platform/Process.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

int SpawnDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    const std::string file = program.string();
    if (file.empty()) return -1;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(file.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return -1;
    // The child starts with a clean signal mask and default handlers, in its own session so
    // it outlives us.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    // A bare name is looked up on PATH; anything with a slash is taken as a path.
    const bool search = file.find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, file.c_str(), nullptr, &attr, argv.data(), environ)
                          : posix_spawn(&pid, file.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return -1;

    // Nobody waits for the child; reap it in the background so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return static_cast<int>(pid);
}

namespace {

DesktopOpener& DesktopOpenerSlot()
{
    static DesktopOpener opener;
    return opener;
}

}  // namespace

DesktopOpener SetDesktopOpener(DesktopOpener opener)
{
    DesktopOpener previous = std::move(DesktopOpenerSlot());
    DesktopOpenerSlot() = std::move(opener);
    return previous;
}

bool OpenWithDesktop(const std::filesystem::path& target)
{
    if (const DesktopOpener& opener = DesktopOpenerSlot()) return opener(target);
    std::string argument = target.string();
    if (argument.empty()) return false;
    // A leading '-' would be read as an option.
    if (argument[0] == '-') argument = "./" + argument;
    return SpawnDetached("xdg-open", {argument}) >= 0;
}

}  // namespace platform
