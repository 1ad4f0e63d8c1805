// Runs one test program with a private, empty home of its own (data, configuration, home and
// temporary folders), so that test cases running side by side never share files and no test
// reaches the real home folder. Usage: quenta-test-home <folder for homes> <program> [arguments...]
//
// ctest starts every test case through it (the test programs' CROSSCOMPILING_EMULATOR), some
// four thousand times a run: it makes the folders, starts the program and removes the folders
// itself, without a shell and the commands a script would start for each step.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A new folder from a mkdtemp pattern; empty when it cannot be made.
std::string MakeUniqueFolder(const std::string& pattern)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "quenta-test-home: cannot make %s: %s\n", pattern.c_str(), std::strerror(errno));
        return {};
    }
    return name.data();
}

void RemoveFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quenta-test-home <folder for homes> <program> [arguments...]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::string home = MakeUniqueFolder(std::string(argv[1]) + "/run.XXXXXX");
    if (home.empty())
        return 1;
    // A temporary folder of its own too, removed with the home: what a test leaves there goes. It
    // stays short (under /tmp), as record fields and socket names that hold a temporary path expect.
    const std::string temporary = MakeUniqueFolder("/tmp/quenta-test.XXXXXX");
    if (temporary.empty()) {
        RemoveFolder(home);
        return 1;
    }
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The allocator asks for transparent huge pages for its large blocks: report pages drawn at the
    // printer's 600 dpi are 140 MB images, and taking them in 4 KB pages cost the report tests a
    // third of their processor time (the image-drawn pages) in page faults. Nothing else changes.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string hugePages = "glibc.malloc.hugetlb=1";
    setenv("GLIBC_TUNABLES", tunables && *tunables ? (std::string(tunables) + ":" + hugePages).c_str() : hugePages.c_str(), 1);

    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "quenta-test-home: cannot start %s: %s\n", argv[2], std::strerror(errno));
        RemoveFolder(home);
        RemoveFolder(temporary);
        return 1;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "quenta-test-home: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    const int waitError = errno;
    RemoveFolder(home);
    RemoveFolder(temporary);
    if (ended < 0) {
        std::fprintf(stderr, "quenta-test-home: lost %s: %s\n", argv[2], std::strerror(waitError));
        return 1;
    }
    // The program's own exit status; a program ended by a signal gives 128 + the signal, as a shell
    // reports it.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}
