// When the test program is started by hand rather than by CTest, it still gets a private data,
// configuration and home folder before any test runs, so it never touches the real home folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace {

const bool kPrivateHome = [] {
    if (std::getenv("XDG_DATA_HOME") != nullptr && std::getenv("XDG_CONFIG_HOME") != nullptr)
        return false;
    std::string pattern = (std::filesystem::temp_directory_path() / "wsfound-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    ::setenv("HOME", pattern.c_str(), 1);
    return true;
}();

}  // namespace
