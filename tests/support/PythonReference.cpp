// Test support: the reference script runner.
#include "PythonReference.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

ReferenceValues RunReferenceScript(const std::string& script, const std::vector<std::string>& args,
                                   const std::string& input)
{
    // The process id keeps test processes apart and the counter keeps calls within one process
    // apart, so runs side by side never share a folder.
    static std::atomic<int> calls{0};
    const fs::path dir = fs::temp_directory_path() /
                         ("reference_script_" + std::to_string(::getpid()) + "_" + std::to_string(calls++));
    fs::create_directories(dir);
    const fs::path in = dir / "in.txt";
    const fs::path out = dir / "out.txt";
    std::ofstream(in) << input;
    std::vector<std::string> words = {QUENTA_PYTHON3, script};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back(in.string());
    words.push_back(out.string());
    // These pointers lead into the strings of words, which must not change until the spawn; the
    // null pointer ends the list.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    ReferenceValues values;
    pid_t pid = 0;
    if (::posix_spawn(&pid, QUENTA_PYTHON3, nullptr, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << QUENTA_PYTHON3;
        fs::remove_all(dir);
        return values;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A script ended by a signal has no exit code, so it is told apart first and counts as failed
    // too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the reference script " << script << " failed (python3 with numpy and scipy is needed)";
        fs::remove_all(dir);
        return values;
    }
    std::ifstream f(out);
    std::string name;
    double value = 0.0;
    // Reading stops at the first pair that does not parse, and a name that comes twice keeps its
    // last value.
    while (f >> name >> value)
        values[name] = value;
    fs::remove_all(dir);
    return values;
}

}  // namespace testsupport
