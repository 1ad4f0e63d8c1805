/*
 * Gives each object its own folder and points XDG_DATA_HOME at it until destruction, which
 * restores the earlier value; nested objects must therefore end in reverse order.
 */
#include "TestHome.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

TestHome::TestHome(bool createIniFolder) {
    static int counter = 0;
    m_root = fs::temp_directory_path() /
             ("holterbase-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // A process id can be reused, so a folder left by an aborted run may already exist.
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    if (createIniFolder) fs::create_directories(IniFolder());
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    ::setenv("XDG_DATA_HOME", m_root.c_str(), 1);
}

TestHome::~TestHome() {
    if (m_hadPrevious) ::setenv("XDG_DATA_HOME", m_previous.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void TestHome::WriteFile(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string TestHome::ReadFile(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
