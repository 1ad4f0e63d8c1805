// Helpers of the back end's tests: a private temporary folder, whole-file reading, and the state
// record of the stand-in long-term module.
#pragma once

#include "StandInHolter.h"

#include <platform/Library.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace workstation::test {

// A temporary folder of its own, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "backend-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the stand-in module (built into its own folder) saw, and what it is told to answer.
inline StandInHolterState& StandIn()
{
    static platform::Library library("HolterView", HOLTER_STANDIN_FOLDER);
    auto state = library.Function<StandInHolterStateFn>("StandInHolterStateOf");
    if (state == nullptr)
        std::abort();
    return *state();
}

}  // namespace workstation::test
