// Test support: the reference script runner.
#include "ReferenceScript.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace hrvtest {

namespace fs = std::filesystem;

Values Reference(const std::string& mode, const std::vector<int>& input)
{
    static std::atomic<int> calls{0};
    const fs::path dir = fs::temp_directory_path() /
                         ("hrv_reference_" + std::to_string(::getpid()) + "_" + std::to_string(calls++));
    fs::create_directories(dir);
    const fs::path in = dir / "in.txt";
    const fs::path out = dir / "out.txt";
    {
        std::ofstream f(in);
        for (int v : input)
            f << v << '\n';
    }
    const std::string script = std::string(QUENTA_SOURCE_DIR) + "/longterm/algorithms/tests/hrv_reference.py";
    std::vector<std::string> args = {QUENTA_PYTHON3, script, mode, in.string(), out.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Values values;
    if (::posix_spawn(&pid, QUENTA_PYTHON3, nullptr, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << QUENTA_PYTHON3;
        return values;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the reference script failed (python3 with numpy and scipy is needed)";
        return values;
    }
    std::ifstream f(out);
    std::string name;
    double value = 0.0;
    while (f >> name >> value)
        values[name] = value;
    fs::remove_all(dir);
    return values;
}

}  // namespace hrvtest
